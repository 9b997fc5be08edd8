#pragma once

#include <filesystem>
#include <string>

namespace brindle {

// Where the data files (VOD.amc, Details.amc and the files kept beside them) live.
//
// An install for one user keeps them in the program folder, beside the program. A program
// folder the user cannot write (an install for every user of the machine) keeps them in the
// user's own data folder instead, `$XDG_DATA_HOME/brindle` (`~/.local/share/brindle` when that
// is not set), made on first use for the user alone (mode 0700). A program folder that already
// holds data files keeps using them, so a store on a read-only disk is still shown.
struct DataHomeChoice {
    std::filesystem::path Folder;
    bool InProgramFolder = true;
};

// The rule alone: `programFolderWritable` says whether the user may write the program folder,
// `xdgDataHome` and `home` are the environment's values (empty when unset).
DataHomeChoice ChooseDataHome(const std::filesystem::path& programFolder,
                              bool programFolderWritable, bool programFolderHoldsData,
                              const std::string& xdgDataHome, const std::string& home);

// The rule on the real folder and environment. `explicitFolder` (a --folder option), when not
// empty, wins. The user's data folder is made when it is chosen; raises std::runtime_error
// naming the folder when it cannot be made, or when no home is known to put it in.
std::filesystem::path DataHomeFor(const std::filesystem::path& programFolder,
                                  const std::filesystem::path& explicitFolder = {});

}  // namespace brindle
