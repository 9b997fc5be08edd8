#include "calendar/DayMarkers.h"

#include <chrono>
#include <optional>

#include "Program.h"
#include "calendar/CalendarForm.h"
#include "store/DateText.h"

namespace brindle {

using namespace std::chrono;

void MarkAppointmentDays(Program& program, int month, int year) {
    CalendarForm& w = *program.CalendarWindow;
    for (auto& marker : w.Underscore)
        marker.Visible = false;
    for (const AppointmentRecord& r : program.Store.Appointments) {
        if (r.EventDate.empty())
            continue;
        const DatePieces p = SplitDateText(r.EventDate);
        // A day outside 1-31 has no marker; such a record is never written by the program.
        if (p.Month == month && p.Year == year && p.Day >= 1 && p.Day <= 31) {
            w.Underscore[p.Day - 1].Visible = true;
        }
    }
}

namespace {

// Days from `today` to the date of the pieces; nullopt when the pieces are no calendar date.
std::optional<long> DaysFrom(const sys_days& today, const DatePieces& p) {
    if (p.Month < 1 || p.Month > 12 || p.Day < 1 || p.Day > 31)
        return std::nullopt;
    const year_month_day date{std::chrono::year{p.Year}, month{unsigned(p.Month)},
                              day{unsigned(p.Day)}};
    if (!date.ok())
        return std::nullopt;
    return (sys_days{date} - today).count();
}

}  // namespace

std::int16_t FindNextAppointment(Program& program) {
    NextAppointment& next = program.Next;
    next.NextStartTime.clear();
    next.NextEndTime.clear();
    const sys_days today{program.clock.Now().Date};
    long best = kNextAppointmentHorizonDays;
    std::size_t result = 0;
    const auto& records = program.Store.Appointments;
    auto publishPieces = [&](const DatePieces& p) {
        next.NextDay = static_cast<std::int16_t>(p.Day);
        next.NextMonth = static_cast<std::int16_t>(p.Month);
        next.NextYear = static_cast<std::int16_t>(p.Year);
    };
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string& date = records[i].EventDate;
        if (date.empty() || date == kMainVideoDate)
            continue;
        const DatePieces p = SplitDateText(date);
        publishPieces(p);
        const auto diff = DaysFrom(today, p);
        if (diff && *diff >= 0 && *diff <= best) {
            best = *diff;
            result = i;
        }
    }
    if (!records.empty() && !records[result].EventDate.empty()) {
        publishPieces(SplitDateText(records[result].EventDate));
        next.NextStartTime = records[result].StartTime;
        next.NextEndTime = records[result].EndTime;
    }
    return static_cast<std::int16_t>(result);
}

void RefreshNextAppointment(Program& program) {
    program.Next.NextAppointmentIndex = FindNextAppointment(program);
}

}  // namespace brindle
