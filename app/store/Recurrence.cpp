/*
 * Expands an edited appointment into a series of records. ExpandRecurrence takes a new series
 * number from the settings and stores the working appointment. It then rewrites that appointment's
 * date for each following occurrence and stores it again. SteppingOf turns the kind and count into
 * a step and a number of followers, and CalendarDates does the date arithmetic.
 */
#include "store/Recurrence.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "store/CalendarDates.h"
#include "store/DateText.h"

namespace brindle {

SeriesNumbersUsedUp::SeriesNumbersUsedUp()
    : std::overflow_error("Every series number has been handed out: the settings give " +
                          std::to_string(std::numeric_limits<std::int32_t>::max()) +
                          " as the last one.") {}

namespace {

// How a kind steps from one occurrence to the next, and how many occurrences follow the first.
struct Stepping {
    int Days = 0;    // 1, 7, 14: from the previous occurrence
    // Counting from the first date stops a clamped day from drifting: monthly from 31/01/2024
    // gives 29/02/2024, then 31/03/2024 rather than 29/03.
    int Months = 0;  // 1, 12: i times this from the first date
    // The number of occurrences after the first: count - 1 for day steps, count for month steps.
    int Following = 0;
};

Stepping SteppingOf(std::string_view kind, int count) {
    if (kind == kRecurrenceDaily)
        return {1, 0, count - 1};
    if (kind == kRecurrenceWeekly)
        return {7, 0, count - 1};
    if (kind == kRecurrenceEveryTwoWeeks)
        return {14, 0, count - 1};
    if (kind == kRecurrenceMonthly)
        return {0, 1, count};
    if (kind == kRecurrenceYearly)
        return {0, 12, count};
    return {};
}

}  // namespace

void ExpandRecurrence(AppointmentStore& store, SettingsRecord& settings, std::string_view kind,
                      int count) {
    // The check comes before the increment, so the number never wraps and nothing is stored when
    // it throws.
    if (settings.LastSeriesNumber == std::numeric_limits<std::int32_t>::max())
        throw SeriesNumbersUsedUp();
    settings.LastSeriesNumber += 1;
    const std::int32_t series = settings.LastSeriesNumber;
    AppointmentRecord& working = store.WorkingAppointment;
    working.SeriesNumber = series;
    // The first occurrence is stored before its date is parsed, so a first date outside the
    // calendar throws with that record already stored.
    StoreWorkingAppointment(store, settings);

    const Stepping step = SteppingOf(kind, count);
    if (step.Following <= 0)
        return;
    const DatePieces pieces = SplitDateText(working.EventDate);
    const std::optional<CalendarDate> first = CarryDate(pieces.Year, pieces.Month, pieces.Day);
    if (!first)
        throw OccurrenceOutOfRange("The first date of the series, " + working.EventDate +
                                   ", lies outside the calendar.");
    CalendarDate date = *first;
    for (int i = 1; i <= step.Following; ++i) {
        const std::optional<CalendarDate> next =
            step.Days ? AddDays(date, step.Days) : AddMonthsClamped(*first, 1LL * i * step.Months);
        if (!next)
            throw OccurrenceOutOfRange("Occurrence " + std::to_string(i + 1) +
                                       " of the series would fall after 31/12/" +
                                       std::to_string(kLastCalendarYear) + ".");
        date = *next;
        working.EventDate = DateTextOf(date);
        working.SeriesNumber = series;
        StoreWorkingAppointment(store, settings);
    }
}

}  // namespace brindle
