#include "calendar/DayMarkers.h"

#include "calendar/CalendarForm.h"
#include "store/CalendarDates.h"
#include "store/DateText.h"

namespace brindle {

using namespace std::chrono;

std::bitset<31> AppointmentDays(const AppointmentList& records, int month, int year) {
    std::bitset<31> days;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string_view date = records.EventDate(i);
        if (date.empty())
            continue;
        const DatePieces p = SplitDateText(date);
        // A day outside 1-31 has no marker; such a record is never written by the program.
        if (p.Month == month && p.Year == year && p.Day >= 1 && p.Day <= 31)
            days.set(std::size_t(p.Day - 1));
    }
    return days;
}

void MarkAppointmentDays(CalendarForm& w, const AppointmentList& records, int month, int year) {
    const std::bitset<31> days = AppointmentDays(records, month, year);
    for (std::size_t i = 0; i < w.Underscore.size(); ++i)
        w.Underscore[i].Visible = days.test(i);
}

std::optional<long> CalendarDaysFrom(year_month_day today, int d, int m, int y) {
    // Years beyond what a date can hold (a damaged record) are no date either.
    if (y < -32767 || y > 32767 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m))
        return std::nullopt;
    // Counted from the 1st, so that 29 February of a year the calendar gives one where the
    // rest of the world has none (2100, say) counts as far away as 1 March.
    const sys_days first{std::chrono::year{y} / month{unsigned(m)} / 1};
    return (first + days{d - 1} - sys_days{today}).count();
}

namespace {

// Orders dates of the calendar, 29 February 2100 before 1 March 2100 included.
long DateKey(int d, int m, int y) {
    return (long(y) * 100 + m) * 100 + d;
}

}  // namespace

NextAppointment FindNextAppointment(const AppointmentList& records, year_month_day today) {
    NextAppointment next;
    const long todayKey = DateKey(static_cast<int>(static_cast<unsigned>(today.day())),
                                  static_cast<int>(static_cast<unsigned>(today.month())),
                                  static_cast<int>(today.year()));
    long best = DateKey(0, 0, 1000000);
    std::size_t result = 0;
    auto publishPieces = [&](const DatePieces& p) {
        next.NextDay = p.Day;
        next.NextMonth = p.Month;
        next.NextYear = p.Year;
    };
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string_view date = records.EventDate(i);
        if (date.empty() || date == kMainVideoDate)
            continue;
        const DatePieces p = SplitDateText(date);
        publishPieces(p);
        const auto diff = CalendarDaysFrom(today, p.Day, p.Month, p.Year);
        const long key = DateKey(p.Day, p.Month, p.Year);
        if (diff && *diff <= kNextAppointmentHorizonDays && key >= todayKey && key <= best) {
            best = key;
            result = i;
        }
    }
    next.NextAppointmentIndex = static_cast<int>(result);
    if (!records.empty() && !records.EventDate(result).empty()) {
        publishPieces(SplitDateText(records.EventDate(result)));
        next.NextStartTime = records.StartTime(result);
        next.NextEndTime = records.EndTime(result);
    }
    return next;
}

void RefreshNextAppointment(NextAppointment& next, const AppointmentList& records,
                            year_month_day today) {
    next = FindNextAppointment(records, today);
}

}  // namespace brindle
