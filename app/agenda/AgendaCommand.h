#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "agenda/Output.h"

namespace brindle::agenda {

// What the command line asks for.
struct AgendaOptions {
    std::filesystem::path Folder;                      // empty: the executable's folder
    std::optional<std::chrono::year_month_day> Today;  // none: the local date
    bool Json = false;
    bool Help = false;
    std::string Command;
    std::vector<std::string> Arguments;
    int Month = 0, Year = 0;   // month: the month asked for
    std::optional<long> Days;  // list: how many days, today included; none: all
    // import-ics, publish: how long to wait for another writer of the folder
    std::chrono::seconds Wait{10};
    std::chrono::seconds Timeout{300};  // publish: how long it may take in all
};

// Raises AgendaError (kExitUsage) for a command line that asks for nothing sensible.
AgendaOptions ParseAgendaOptions(const std::vector<std::string>& args);

// Runs brindle-agenda with the arguments after the program name and returns the exit status.
// Results go to `out`, messages to `err`; only import-ics writes the data files.
int RunAgenda(const std::vector<std::string>& args, Output& out, Output& err);

// The text of --help.
std::string AgendaUsage();

}  // namespace brindle::agenda
