#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "agenda/AgendaStore.h"
#include "agenda/Output.h"
#include "store/Scrambling.h"

namespace brindle::agenda {

// What the command line asks for.
struct AgendaOptions {
    std::filesystem::path Folder;                      // empty: the executable's folder
    std::optional<std::chrono::year_month_day> Today;  // none: the local date
    bool Json = false;
    bool Floating = false;  // export-ics: times without a zone
    bool Help = false;
    std::string Command;
    std::vector<std::string> Arguments;
    int Month = 0, Year = 0;   // month: the month asked for
    std::optional<long> Days;  // list: how many days, today included; none: all
};

// Raises AgendaError (kExitUsage) for a command line that asks for nothing sensible.
AgendaOptions ParseAgendaOptions(const std::vector<std::string>& args);

// Runs brindle-agenda with the arguments after the program name and returns the exit status.
// Results go to `out`, messages to `err`; only import-ics writes the data files.
int RunAgenda(const std::vector<std::string>& args, Output& out, Output& err);

// The text of --help.
std::string AgendaUsage();

// For the commands of both halves (ICalendarHalf.h).

// Whether a command runs in the iCalendar half.
bool AgendaCommandNeedsICalendar(const std::string& command);

// The program folder the options name, or the executable's.
std::filesystem::path AgendaFolder(const AgendaOptions& options);
// The day the options name, or the local date.
std::chrono::year_month_day AgendaToday(const AgendaOptions& options);

// A command on the loaded store.
struct Job {
    const AgendaOptions& Options;
    const AgendaStore& Store;
    std::chrono::year_month_day Today;
    ScramblingKeys Keys;
    Output& Out;
    Output& Err;
};

// Loads the store of the options' folder, runs `run` on it, reports damage that every command
// notices and a failed output; returns the exit status.
int RunOnStore(const AgendaOptions& options, int (*run)(const Job&), Output& out, Output& err);

// Runs `body` and turns what it raises into a message on `err` and an exit status.
int RunReported(Output& err, const std::function<int()>& body);

// The store's own id, which the UIDs carry; a note about it goes to standard error.
std::string IdOfStore(const Job& job);

}  // namespace brindle::agenda
