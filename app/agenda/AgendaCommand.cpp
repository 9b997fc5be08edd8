/*
 * Runs the brindle-agenda command line. RunAgenda parses the arguments and looks the command up in
 * kCommands. A command with no Run gets the raw arguments through RunICalendarCommand; the others
 * run on a loaded store through RunOnStore. RunReported wraps the whole run: it turns an
 * AgendaError into its own exit status and any other std::exception into kExitUnreadable, each
 * with one message line on the error output. Each command writes into the output's buffer and
 * returns a status, which a damaged store or a failed write can still replace.
 */
#include "agenda/AgendaCommand.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>

#include "agenda/Agenda.h"
#include "agenda/AgendaStore.h"
#include "agenda/EntryFormat.h"
#include "agenda/ICalendar.h"
#include "agenda/ICalendarHalf.h"
#include "agenda/StoreCheck.h"
#include "agenda/StoreIdentity.h"
#include "agenda/TextForms.h"
#include "calendar/DayMarkers.h"
#include "platform/DataHome.h"
#include "store/AppointmentFile.h"
#include "store/Scrambling.h"

namespace brindle::agenda {

using namespace std::chrono;
namespace fs = std::filesystem;

// The text that --help prints on standard output.
std::string AgendaUsage() {
    return "usage: brindle-agenda [--folder DIR] [--today YYYY-MM-DD] [--json] COMMAND\n"
           "\n"
           "Reads Brindle's appointment store (VOD.amc and Details.amc); only import-ics\n"
           "and sync write it.\n"
           "\n"
           "commands:\n"
           "  check          count the appointments and report anything damaged\n"
           "                 (exit status 1 when something is)\n"
           "  next           the appointment the calendar watches: the nearest one from\n"
           "                 today up to 900 days ahead\n"
           "  month YYYY-MM  the days of that month that hold appointments\n"
           "  list [DAYS]    the appointments from today on (DAYS days, today included),\n"
           "                 in date order\n"
           "  export-ics     the whole store as iCalendar (RFC 5545) on standard output,\n"
           "                 times in the system's time zone (TZID and its VTIMEZONE)\n"
           "  import-ics FILE\n"
           "                 brings the events of an iCalendar file into the store (a new\n"
           "                 one when the folder has none); only while Brindle is not\n"
           "                 running on the folder. An event whose date is taken is not\n"
           "                 imported: it is named and the exit status is 1\n"
           "  publish URL    put the store on the CalDAV calendar at URL, one resource per\n"
           "                 appointment; the user name and password come from ~/.netrc or\n"
           "                 BRINDLE_CALDAV_USER and BRINDLE_CALDAV_PASSWORD. What was put\n"
           "                 is recorded in Brindle.publish in the program folder\n"
           "  sync URL       both ways with the CalDAV calendar at URL: what changed on\n"
           "                 the server comes into the store, what changed in the store\n"
           "                 goes up, event by event since the last sync (recorded in\n"
           "                 Brindle.sync); an event changed on both sides is named and\n"
           "                 left as it is on both. Dated appointments only; credentials\n"
           "                 as for publish; only while Brindle is not running on the folder\n"
           "\n"
           "options:\n"
           "  --folder DIR   the folder holding the store (default: the folder of this\n"
           "                 executable, or ~/.local/share/brindle where you cannot write\n"
           "                 that folder, as Brindle itself chooses)\n"
           "  --today DATE   take DATE as today (default: today's local date)\n"
           "  --json         JSON output for next, month and list\n"
           "  --floating     export-ics: local times without a zone, as read in any zone\n"
           "  --help         this text\n"
           "\n"
           "exit status: 0 done, 1 the store is damaged (import-ics: dates were taken),\n"
           "2 wrong command line (import-ics: the file cannot be read), 3 the store cannot\n"
           "be read or written (or the output not written); import-ics, sync: 4 Brindle\n"
           "runs on the folder; publish, sync: 4 the server cannot be reached, 5 user name\n"
           "or password refused (401), 6 not allowed (403), 7 no calendar at URL, 8 changed\n"
           "on the server (412; sync: events named and left alone: changed on both sides,\n"
           "a taken date), 9 another server error\n";
}

namespace {

// Throws and never returns, so callers such as Find can end on it without returning a value. The
// status is always kExitUsage.
[[noreturn]] void Usage(const std::string& message) {
    throw AgendaError(kExitUsage, message + " (see brindle-agenda --help)");
}

// The whole text must be the number. "", "12x" and " 5" give none, as does a value out of long's
// range. from_chars takes a leading minus, so "-3" gives -3, which the list check then refuses.
std::optional<long> WholeNumber(const std::string& text) {
    long value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || r.ec != std::errc{} || r.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

// tm_year counts from 1900 and tm_mon from 0, so tm_year 124 and tm_mon 2 give March 2024.
year_month_day LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return year{local.tm_year + 1900} / month{unsigned(local.tm_mon + 1)} /
           day{unsigned(local.tm_mday)};
}

// Reads the /proc/self/exe link. When it cannot be read, the run stops with kExitUnreadable and
// asks for --folder.
fs::path ExecutableFolder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        throw AgendaError(kExitUnreadable, "cannot find the program folder: " + ec.message() +
                                               "; name it with --folder");
    return self.parent_path();
}

// Reports the count and the size of the appointment file, then one line per finding from
// CheckStore. The status is kExitDamaged when CheckStore reports any problem, and the store is
// left untouched.
int Check(const Job& job) {
    const AgendaStore& s = job.Store;
    std::string& out = job.Out.Buffer();
    out += std::to_string(s.Count) + " appointments in \"" + s.Folder.string() + "\" (" +
           kAppointmentFileName + ": " + std::to_string(s.DetailsSize) + " bytes)\n";
    const StoreFindings findings = CheckStore(s, job.Keys);
    for (const std::string& f : findings.Lines)
        out += "damaged: " + f + "\n";
    if (findings.Total == 0)
        out += "no damage found\n";
    else
        out += std::to_string(findings.Total) + " problems found; nothing was repaired\n";
    return findings.Total == 0 ? kExitOk : kExitDamaged;
}

// Returns kExitOk whether or not an entry exists. With --json and no entry, the output is the word
// null.
int Next(const Job& job) {
    const std::optional<AgendaEntry> next = NextEntry(job.Store, job.Today);
    std::string& out = job.Out.Buffer();
    EntryFormat format(job.Keys);
    if (job.Options.Json) {
        if (next)
            format.Json(out, job.Store.Records, *next);
        else
            out += "null";
        out += '\n';
    } else if (next) {
        format.Line(out, job.Store.Records, *next);
    } else {
        out += "no appointment from today to " + std::to_string(kNextAppointmentHorizonDays) +
               " days ahead\n";
    }
    return kExitOk;
}

int Month(const Job& job) {
    const int m = job.Options.Month;
    const int y = job.Options.Year;
    const std::bitset<31> days = AppointmentDays(job.Store.Records, m, y);
    std::string& out = job.Out.Buffer();
    if (job.Options.Json) {
        out += "{\"month\": \"";
        AppendPadded(out, y, 4);
        out += '-';
        AppendPadded(out, m, 2);
        out += "\", \"days\": [";
        const char* separator = "";
        for (int d = 1; d <= 31; ++d) {
            if (days.test(std::size_t(d - 1))) {
                out += separator;
                AppendNumber(out, d);
                separator = ", ";
            }
        }
        out += "]}\n";
    } else {
        for (int d = 1; d <= 31; ++d) {
            if (days.test(std::size_t(d - 1))) {
                AppendIsoDate(out, {d, m, y});
                out += '\n';
            }
        }
    }
    return kExitOk;
}

// In JSON, the first entry is preceded by a newline and each later one by a comma and a newline.
// An empty list prints "[]" and a full one ends with a newline before "]".
int List(const Job& job) {
    const std::vector<AgendaEntry> entries =
        UpcomingEntries(job.Store, job.Today, job.Options.Days);
    Output& out = job.Out;
    EntryFormat format(job.Keys);
    if (job.Options.Json)
        out << "[";
    const char* separator = "\n";
    for (const AgendaEntry& e : entries) {
        if (job.Options.Json) {
            out.Buffer() += separator;
            format.Json(out.Buffer(), job.Store.Records, e);
            separator = ",\n";
        } else {
            format.Line(out.Buffer(), job.Store.Records, e);
        }
        out.Written();
    }
    if (job.Options.Json)
        out << (entries.empty() ? "]\n" : "\n]\n");
    return kExitOk;
}

// --floating passes a null zone. Otherwise the local system zone is passed by pointer; it lives in
// the optional for the whole call.
int ExportIcs(const Job& job) {
    const std::optional<SystemZone> zone =
        job.Options.Floating ? std::nullopt : std::optional(SystemZone::Local());
    WriteICalendar(job.Store, job.Keys, IdOfStore(job), zone ? &*zone : nullptr, job.Out);
    return kExitOk;
}

// MinArguments and MaxArguments bound the arguments after the command name, and Json says whether
// --json is allowed for the command.
struct CommandInfo {
    const char* Name;
    std::size_t MinArguments, MaxArguments;
    bool Json;
    int (*Run)(const Job&);  // none: a command of the iCalendar half (ICalendarCommands.cpp)
};

constexpr CommandInfo kCommands[] = {
    {"check", 0, 0, false, Check},          {"next", 0, 0, true, Next},
    {"month", 1, 1, true, Month},           {"list", 0, 1, true, List},
    {"export-ics", 0, 0, false, ExportIcs}, {"import-ics", 1, 1, false, nullptr},
    {"publish", 1, 1, false, nullptr},      {"sync", 1, 1, false, nullptr},
};

// Searches the table in order. An unknown name throws a usage error, so any reference this returns
// is a table entry.
const CommandInfo& Find(const std::string& name) {
    for (const CommandInfo& c : kCommands) {
        if (name == c.Name)
            return c;
    }
    Usage("unknown command '" + name + "'");
}

}  // namespace

// Known options are recognised anywhere on the line. Another word starting with "-" is refused
// only before the command; after it, such a word becomes an argument.
AgendaOptions ParseAgendaOptions(const std::vector<std::string>& args) {
    AgendaOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Consumes the next argument as the option's value, so "--today" as the last word is a
        // usage error.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                Usage(a + " needs a value");
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.Help = true;
        } else if (a == "--json") {
            o.Json = true;
        } else if (a == "--floating") {
            o.Floating = true;
        } else if (a == "--folder") {
            o.Folder = value();
            if (o.Folder.empty())
                Usage("--folder needs a folder");
        } else if (a == "--today") {
            const std::string& text = value();
            o.Today = ParseIsoDate(text);
            if (!o.Today)
                Usage("--today: '" + text + "' is no date; write it as YYYY-MM-DD");
        } else if (a.size() > 1 && a[0] == '-' && o.Command.empty()) {
            Usage("unknown option '" + a + "'");
        } else if (o.Command.empty()) {
            o.Command = a;
        } else {
            o.Arguments.push_back(a);
        }
    }
    // --help returns before any command checks, so "--help bogus" still shows the help.
    if (o.Help)
        return o;
    if (o.Command.empty())
        Usage("no command given");
    const CommandInfo& c = Find(o.Command);
    if (o.Arguments.size() < c.MinArguments)
        Usage(o.Command + " needs " + std::to_string(c.MinArguments) + " argument");
    if (o.Arguments.size() > c.MaxArguments)
        Usage(o.Command + ": unexpected argument '" + o.Arguments[c.MaxArguments] + "'");
    if (o.Json && !c.Json)
        Usage(o.Command + " has no JSON output");
    if (o.Floating && o.Command != "export-ics")
        Usage("--floating is for export-ics only");
    if (o.Command == "month") {
        const std::string& arg = o.Arguments[0];
        // Appending "-01" lets ParseIsoDate check the month. "2024-03" becomes the valid
        // "2024-03-01", while "2024-3" gives a nine-character text and is refused.
        const std::optional<year_month_day> first = ParseIsoDate(arg + "-01");
        if (!first)
            Usage("month: '" + arg + "' is no month; write it as YYYY-MM");
        o.Year = static_cast<int>(first->year());
        o.Month = static_cast<int>(static_cast<unsigned>(first->month()));
    } else if (o.Command == "list" && !o.Arguments.empty()) {
        o.Days = WholeNumber(o.Arguments[0]);
        if (!o.Days || *o.Days < 1)
            Usage("list: '" + o.Arguments[0] + "' is no number of days (1 or more)");
    }
    return o;
}

bool AgendaCommandNeedsICalendar(const std::string& command) {
    // An unknown command throws here as a usage error instead of returning false.
    return Find(command).Run == nullptr;
}

fs::path AgendaFolder(const AgendaOptions& options) {
    // Without --folder, the folder comes from DataHomeFor applied to the executable's own folder.
    return options.Folder.empty() ? DataHomeFor(ExecutableFolder()) : options.Folder;
}

year_month_day AgendaToday(const AgendaOptions& options) {
    return options.Today ? *options.Today : LocalToday();
}

// A note from StoreIdentity goes to the error output, but the identity is still returned and used.
std::string IdOfStore(const Job& job) {
    std::string note;
    std::string id = StoreIdentity(job.Store.Folder, note);
    if (!note.empty())
        job.Err << "brindle-agenda: " << note << "\n";
    return id;
}

// Loading the store can throw; RunReported catches that. The "check" command skips the short-file
// damage test because it reports damage itself.
int RunOnStore(const AgendaOptions& options, int (*run)(const Job&), Output& out, Output& err) {
    const AgendaStore store = LoadAgendaStore(AgendaFolder(options));
    const Job job{options, store, AgendaToday(options), {}, out, err};
    const bool isCheck = options.Command == "check";
    const std::string damage = isCheck ? std::string() : ShortFileDamage(store);
    int status = run(job);
    // Found damage replaces the command's own status with kExitDamaged, but the command's output
    // is still flushed.
    if (!damage.empty()) {
        err << "brindle-agenda: damaged store: " << damage << " (see brindle-agenda check)\n";
        status = kExitDamaged;
    }
    out.Flush();
    // A failed flush overrides every other status with kExitUnreadable. errno is read right after
    // the flush so that it reports that failure.
    if (out.Failed()) {
        err << "brindle-agenda: cannot write the output: " << std::strerror(errno) << "\n";
        return kExitUnreadable;
    }
    return status;
}

// An AgendaError carries its own exit status, and any other std::exception maps to
// kExitUnreadable. Exceptions not derived from std::exception are not caught here.
int RunReported(Output& err, const std::function<int()>& body) {
    try {
        return body();
    } catch (const AgendaError& e) {
        err << "brindle-agenda: " << e.what() << "\n";
        return e.Status;
    } catch (const std::exception& e) {
        err << "brindle-agenda: " << e.what() << "\n";
        return kExitUnreadable;
    }
}

int RunAgenda(const std::vector<std::string>& args, Output& out, Output& err) {
    return RunReported(err, [&] {
        const AgendaOptions options = ParseAgendaOptions(args);
        if (options.Help) {
            out << AgendaUsage();
            return kExitOk;
        }
        const CommandInfo& command = Find(options.Command);
        // The iCalendar half receives the raw arguments and reads them itself.
        if (!command.Run)
            return RunICalendarCommand(args, out, err);
        return RunOnStore(options, command.Run, out, err);
    });
}

}  // namespace brindle::agenda
