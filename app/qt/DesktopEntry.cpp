/*
 * Builds the text of the program's desktop entry and, for `brindle --autostart on|off`, writes it
 * to or removes it from the user's autostart folder. DesktopEntryText puts the program path into
 * the Exec line through QuotedExec. AutostartEntryPath chooses the config base from
 * XDG_CONFIG_HOME or HOME. RunAutostartCommand joins the two: it writes a sibling ".new" file,
 * renames it over the entry, and reports on out/err with exit status 0, 1 or 2.
 */
#include "qt/DesktopEntry.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace brindle::qt {

namespace {

// A command word as desktop entries quote it: in double quotes, with \, ", ` and $ escaped.
std::string QuotedExec(const std::string& path) {
    // Example: for the path /opt/a$b the Exec value written is "/opt/a\\$b". A % is doubled, so it
    // is never read as a field code.
    std::string out = "\"";
    for (char c : path) {
        // The string escape (\\ for \) applies before the quoting, so one escaping backslash
        // is written as two, and a literal backslash as four.
        if (c == '\\')
            out += "\\\\\\\\";
        else if (c == '"' || c == '`' || c == '$')
            out += std::string("\\\\") + c;
        else if (c == '%')
            out += "%%";
        else
            out += c;
    }
    return out + "\"";
}

}  // namespace

std::string DesktopEntryText(const std::filesystem::path& program) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Brindle\n"
           "GenericName=Calendar\n"
           "Comment=Reminds you of your appointments with a video clip and a memo\n"
           "Exec=" +
           QuotedExec(program.string()) +
           "\n"
           "Icon=brindle\n"
           "Terminal=false\n"
           "Categories=Office;Calendar;\n";
}

std::filesystem::path AutostartEntryPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    // Only an absolute XDG_CONFIG_HOME is used. An unset, empty or relative one falls back to
    // $HOME/.config. With HOME unset as well, the base is the relative path ".config".
    if (config && *config == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home ? home : "") / ".config";
    }
    return base / "autostart" / "brindle.desktop";
}

int RunAutostartCommand(const std::string& onOrOff, const std::filesystem::path& program,
                        std::string& out, std::string& err) {
    const std::filesystem::path entry = AutostartEntryPath();
    std::error_code ec;
    // "off" is checked before the usage test. Removing an entry that does not exist sets no error,
    // so "off" with no entry still succeeds.
    if (onOrOff == "off") {
        std::filesystem::remove(entry, ec);
        if (ec) {
            err = "Brindle cannot remove \"" + entry.string() + "\": " + ec.message() + "\n";
            return 1;
        }
        out = "Brindle no longer starts at login.\n";
        return 0;
    }
    // Any word other than "on" or "off" gets the usage text and status 2.
    if (onOrOff != "on") {
        err = "Usage: brindle --autostart on|off\n";
        return 2;
    }
    // A failure here stays in ec. The write below then fails too, and the rename is skipped.
    std::filesystem::create_directories(entry.parent_path(), ec);
    const std::filesystem::path temp = entry.string() + ".new";
    {
        // The stream is tested after close, so a failure to open, write or flush is caught. A
        // stream carries no error code, so every such failure is reported as io_error.
        std::ofstream file(temp, std::ios::trunc);
        file << DesktopEntryText(program);
        file.close();
        if (!file)
            ec = std::make_error_code(std::errc::io_error);
    }
    // The rename replaces an existing entry in one step, so the entry holds either the old text or
    // the whole new text, never a partial write.
    if (!ec)
        std::filesystem::rename(temp, entry, ec);
    if (ec) {
        // Removes whatever .new file is left. A temp file that was never made is not an error
        // here.
        std::filesystem::remove(temp);
        err = "Brindle cannot write \"" + entry.string() + "\": " + ec.message() + "\n";
        return 1;
    }
    out = "Brindle starts at login (" + entry.string() + ").\n";
    return 0;
}

}  // namespace brindle::qt
