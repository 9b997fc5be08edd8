// brindle-agenda's side of the iCalendar half: the library is loaded the first time a command or
// check needs it, from the program's own folder only.
#include <dlfcn.h>

#include <filesystem>
#include <string>

#include "agenda/AgendaStore.h"
#include "agenda/ICalendarHalf.h"
#include "agenda/RecurrenceRule.h"

namespace brindle::agenda {

namespace {

struct ICalendarLibrary {
    ICalendarCommandFn Command = nullptr;
    ICalendarRuleFn Rule = nullptr;
};

// Loads the library on the first call and keeps both entry points in a function-local static. If
// the lambda throws, the static stays uninitialised and the next call tries the load again.
const ICalendarLibrary& Library() {
    static const ICalendarLibrary library = [] {
        std::error_code ec;
        // The program's own path comes from /proc/self/exe, so the library is looked for beside
        // the binary, whatever the current folder is.
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
        const std::string path = (self.parent_path() / kICalendarLibrary).string();
        if (ec)
            throw AgendaError(kExitUnreadable, "cannot find the program folder: " + ec.message());
        // RTLD_NOW resolves all of the library's symbols at load time, so unresolved references
        // fail here rather than in the middle of a command. RTLD_LOCAL keeps its symbols out of
        // later lookups.
        void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!lib)
            throw AgendaError(kExitUnreadable,
                              std::string("cannot load the iCalendar half: ") + dlerror());
        ICalendarLibrary l;
        l.Command = reinterpret_cast<ICalendarCommandFn>(dlsym(lib, kICalendarCommandSymbol));
        l.Rule = reinterpret_cast<ICalendarRuleFn>(dlsym(lib, kICalendarRuleSymbol));
        if (!l.Command || !l.Rule)
            throw AgendaError(kExitUnreadable, path + " is no iCalendar half of this program");
        return l;
    }();
    return library;
}

}  // namespace

int RunICalendarCommand(const std::vector<std::string>& args, Output& out, Output& err) {
    const ICalendarLibrary& lib = Library();
    // The library writes to raw descriptors, so a capturing Output (descriptor -1) is refused.
    // Both outputs are flushed first, so text already buffered comes out before the library's.
    if (out.Descriptor() < 0 || err.Descriptor() < 0)
        throw AgendaError(kExitUnreadable, "the iCalendar half writes to files only");
    out.Flush();
    err.Flush();
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    return lib.Command(static_cast<int>(argv.size()), argv.data(), out.Descriptor(),
                       err.Descriptor());
}

// Dates go to the library as day counts since 1970-01-01. A zero return means no rule; otherwise
// the rule is read back from the 256-byte buffer as a C string.
std::optional<std::string> RuleForDays(const std::vector<std::chrono::sys_days>& dates) {
    std::vector<long> days;
    days.reserve(dates.size());
    for (const std::chrono::sys_days d : dates)
        days.push_back(d.time_since_epoch().count());
    char rule[256];
    if (Library().Rule(days.data(), days.size(), rule, sizeof rule) == 0)
        return std::nullopt;
    return std::string(rule);
}

}  // namespace brindle::agenda
