#include "agenda/RecurrenceRule.h"

#include <libical/ical.h>

namespace brindle::agenda {

using namespace std::chrono;

namespace {

// `day` as an iCalendar DATE value.
icaltimetype DateValue(sys_days day) {
    const year_month_day d{day};
    icaltimetype t = icaltime_null_time();
    t.year = static_cast<int>(d.year());
    t.month = static_cast<int>(static_cast<unsigned>(d.month()));
    t.day = static_cast<int>(static_cast<unsigned>(d.day()));
    t.is_date = 1;
    return t;
}

// The rule as libical writes it when it gives exactly `dates`; none otherwise.
std::optional<std::string> Gives(const std::string& rule, const std::vector<sys_days>& dates) {
    icalrecurrencetype recurrence = icalrecurrencetype_from_string(rule.c_str());
    if (recurrence.freq == ICAL_NO_RECURRENCE)
        return std::nullopt;
    icalrecur_iterator* it = icalrecur_iterator_new(recurrence, DateValue(dates.front()));
    if (!it)
        return std::nullopt;
    std::size_t n = 0;
    bool same = true;
    for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t);
         t = icalrecur_iterator_next(it)) {
        if (n >= dates.size() || icaltime_compare_date_only(t, DateValue(dates[n])) != 0) {
            same = false;
            break;
        }
        ++n;
    }
    icalrecur_iterator_free(it);
    if (!same || n != dates.size())
        return std::nullopt;
    char* text = icalrecurrencetype_as_string_r(&recurrence);
    std::optional<std::string> written;
    if (text)
        written = text;
    icalmemory_free_buffer(text);
    return written;
}

}  // namespace

std::optional<std::string> RuleForDays(const std::vector<sys_days>& dates) {
    // libical expands no rule past its last year, 3000.
    if (dates.size() < 2 || year_month_day{dates.back()}.year() > year{3000})
        return std::nullopt;
    const std::string count = ";COUNT=" + std::to_string(dates.size());
    // From the longest step to the shortest: a yearly series is no daily one of 365 days.
    std::vector<std::string> candidates;
    const year_month_day first{dates[0]}, second{dates[1]};
    const int months = (int(second.year()) - int(first.year())) * 12 +
                       int(unsigned(second.month())) - int(unsigned(first.month()));
    const bool lastDay = year_month_day{dates[0] + days{1}}.day() == day{1};
    if (months > 0 && months % 12 == 0) {
        const std::string yearly = "FREQ=YEARLY;INTERVAL=" + std::to_string(months / 12);
        candidates.push_back(yearly + count);
        if (lastDay)
            candidates.push_back(yearly + ";BYMONTH=" + std::to_string(unsigned(first.month())) +
                                 ";BYMONTHDAY=-1" + count);
    }
    if (months > 0) {
        const std::string monthly = "FREQ=MONTHLY;INTERVAL=" + std::to_string(months);
        candidates.push_back(monthly + count);
        if (lastDay)
            candidates.push_back(monthly + ";BYMONTHDAY=-1" + count);
        // From the 29th or 30th, the program passes a shorter month on its last day: the earlier
        // of that day and the last.
        const unsigned firstDay = unsigned(first.day());
        if (firstDay >= 29 && !lastDay)
            candidates.push_back(monthly + ";BYMONTHDAY=" + std::to_string(firstDay) +
                                 ",-1;BYSETPOS=1" + count);
    }
    const long step = (dates[1] - dates[0]).count();
    if (step > 0 && step % 7 == 0)
        candidates.push_back("FREQ=WEEKLY;INTERVAL=" + std::to_string(step / 7) + count);
    else if (step > 0)
        candidates.push_back("FREQ=DAILY;INTERVAL=" + std::to_string(step) + count);
    for (const std::string& rule : candidates) {
        if (std::optional<std::string> written = Gives(rule, dates))
            return written;
    }
    return std::nullopt;
}

}  // namespace brindle::agenda
