/*
 * Picks the folder for the data files: an explicit folder first, then the program folder when it
 * is writable or already holds VOD.amc or Details.amc. Otherwise it uses an absolute
 * XDG_DATA_HOME, or HOME/.local/share, with "brindle" added, made with mode 0700. ChooseDataHome
 * is the rule without side effects. DataHomeFor feeds it access(), the data-file check and the
 * environment, then makes the private folder.
 */
#include "platform/DataHome.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace brindle {

namespace {

namespace fs = std::filesystem;

constexpr const char* kDataFileNames[] = {"VOD.amc", "Details.amc"};

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool HoldsData(const fs::path& folder) {
    // The error_code overload keeps an unreadable entry from throwing; it counts as absent.
    std::error_code ec;
    for (const char* name : kDataFileNames)
        if (fs::exists(folder / name, ec))
            return true;
    return false;
}

// Makes `folder` and its missing parents; the last one is the user's alone.
void MakePrivateFolder(const fs::path& folder) {
    std::error_code ec;
    // Errors here are ignored: a missing parent makes mkdir below fail with its own reason.
    fs::create_directories(folder.parent_path(), ec);
    // EEXIST is accepted so a later run reuses the folder; the stat below still rejects an
    // existing non-folder.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::runtime_error("Brindle cannot make its data folder \"" + folder.string() +
                                 "\": " + std::strerror(errno));
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw std::runtime_error("Brindle's data folder \"" + folder.string() +
                                 "\" is not a folder");
}

}  // namespace

DataHomeChoice ChooseDataHome(const fs::path& programFolder, bool programFolderWritable,
                              bool programFolderHoldsData, const std::string& xdgDataHome,
                              const std::string& home) {
    if (programFolderWritable || programFolderHoldsData)
        return {programFolder, true};
    // The base-directory convention ignores a relative XDG_DATA_HOME.
    fs::path base;
    // XDG_DATA_HOME="data" is relative and falls through, so with HOME=/home/u the folder is
    // /home/u/.local/share/brindle.
    if (!xdgDataHome.empty() && xdgDataHome.front() == '/')
        base = xdgDataHome;
    else if (!home.empty())
        base = fs::path(home) / ".local" / "share";
    else
        return {{}, false};
    return {base / "brindle", false};
}

fs::path DataHomeFor(const fs::path& programFolder, const fs::path& explicitFolder) {
    if (!explicitFolder.empty())
        return explicitFolder;
    const bool writable = ::access(programFolder.c_str(), W_OK) == 0;
    const DataHomeChoice choice =
        ChooseDataHome(programFolder, writable, !writable && HoldsData(programFolder),
                       Environment("XDG_DATA_HOME"), Environment("HOME"));
    if (choice.InProgramFolder)
        return choice.Folder;
    if (choice.Folder.empty())
        throw std::runtime_error("Brindle cannot write its program folder \"" +
                                 programFolder.string() +
                                 "\" and HOME is not set: name a data folder with --folder");
    MakePrivateFolder(choice.Folder);
    return choice.Folder;
}

}  // namespace brindle
