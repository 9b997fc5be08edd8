// The entry points of libbrindle-ical.so, the iCalendar half that brindle-agenda loads on demand.
#include <cstring>
#include <string>
#include <vector>

#include "agenda/ICalendarHalf.h"
#include "agenda/RecurrenceRule.h"

using namespace brindle::agenda;

extern "C" __attribute__((visibility("default"))) int brindle_agenda_icalendar_command(
    int argc, const char* const* argv, int outFd, int errFd) {
    const std::vector<std::string> args(argv, argv + argc);
    Output out(outFd);
    Output err(errFd);
    return RunICalendarCommand(args, out, err);
}

extern "C" __attribute__((visibility("default"))) std::size_t brindle_agenda_icalendar_rule(
    const long* days, std::size_t count, char* rule, std::size_t size) {
    try {
        std::vector<std::chrono::sys_days> dates;
        dates.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            dates.emplace_back(std::chrono::days{days[i]});
        const std::optional<std::string> found = RuleForDays(dates);
        if (!found || found->size() + 1 > size)
            return 0;
        std::memcpy(rule, found->c_str(), found->size() + 1);
        return found->size();
    } catch (...) {
        return 0;  // no rule: the dates go out one by one
    }
}
