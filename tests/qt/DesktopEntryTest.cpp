/*
 * Checks the text of the desktop entry made for a program path, and the autostart command that
 * writes that text into the user's autostart folder and removes it again. The first test looks
 * only at the Exec line. The second test runs the command against a temporary config folder.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fakes/ScopedEnv.h"
#include "fakes/TempFolder.h"
#include "qt/DesktopEntry.h"

namespace brindle::qt {
namespace {

// Returns what follows "Exec=" on the first line that starts with it, or an empty string if no
// line does; rfind with position 0 is a prefix test.
std::string ExecLine(const std::string& entry) {
    std::istringstream in(entry);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Exec=", 0) == 0)
            return line.substr(5);
    }
    return {};
}

TEST(DesktopEntry, QuotesTheProgramPathAsDesktopEntriesRequire) {
    struct Row {
        const char* path;
        const char* exec;
    };
    // The whole path is put in double quotes. Inside them, $, ` and " each get a backslash, which
    // shows as two because backslashes are doubled again; a literal backslash shows as four, and %
    // becomes %%.
    const Row rows[] = {
        {"/home/ann/.local/bin/brindle", R"("/home/ann/.local/bin/brindle")"},
        {"/opt/my apps/brindle", R"("/opt/my apps/brindle")"},
        {"/a$b/`c`/\"d\"/100%/brindle", R"("/a\\$b/\\`c\\`/\\"d\\"/100%%/brindle")"},
        {"/back\\slash/brindle", R"("/back\\\\slash/brindle")"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ExecLine(DesktopEntryText(r.path)), r.exec) << r.path;
}

TEST(DesktopEntry, AutostartOnWritesTheEntryAndOffRemovesIt) {
    test::TempFolder home;
    // Points the config home at the temporary folder, so the entry lands in
    // <temp>/autostart/brindle.desktop.
    const test::ScopedEnv config("XDG_CONFIG_HOME", home.Path().string());
    std::string out, err;
    EXPECT_EQ(RunAutostartCommand("on", "/opt/brindle/brindle", out, err), 0) << err;
    const auto entry = home.Path() / "autostart" / "brindle.desktop";
    ASSERT_TRUE(std::filesystem::exists(entry));
    std::ifstream in(entry);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), DesktopEntryText("/opt/brindle/brindle"));
    // Turning autostart on when the entry already exists must still succeed.
    EXPECT_EQ(RunAutostartCommand("on", "/opt/brindle/brindle", out, err), 0) << "again";
    EXPECT_EQ(RunAutostartCommand("off", "", out, err), 0) << err;
    EXPECT_FALSE(std::filesystem::exists(entry));
    // Turning it off again, with no entry left, also returns 0; "off" needs no program path.
    EXPECT_EQ(RunAutostartCommand("off", "", out, err), 0) << "already off";
    // An unknown word returns 2 and writes a usage text to err.
    EXPECT_EQ(RunAutostartCommand("maybe", "", out, err), 2);
    EXPECT_NE(err.find("--autostart on|off"), std::string::npos);
}

}  // namespace
}  // namespace brindle::qt
