#pragma once

#include <stdexcept>
#include <string_view>

#include "store/AppointmentStore.h"
#include "store/SettingsFile.h"

namespace brindle {

// The recurrence kinds, as the editor's list names them.
inline constexpr const char* kRecurrenceSingle = "Single";
inline constexpr const char* kRecurrenceDaily = "Daily";
inline constexpr const char* kRecurrenceWeekly = "Weekly";
inline constexpr const char* kRecurrenceEveryTwoWeeks = "Every 2 Weeks";
inline constexpr const char* kRecurrenceMonthly = "Monthly";
inline constexpr const char* kRecurrenceYearly = "Yearly";

// What the editor's save tells the user when an appointment (or an occurrence of its series)
// could not be stored: its times did not read as times, an occurrence fell past the calendar's
// last year, or the store was full.
inline constexpr const char* kEntryNotSavedMessage =
    "Please Enter Correct Start and Finish Times or Event Entry will not be Saved.";

// An occurrence of a series would fall outside the calendar (after 31/12/9999), or the first
// date of the series lies outside it.
class OccurrenceOutOfRange : public std::overflow_error {
  public:
    explicit OccurrenceOutOfRange(const std::string& what) : std::overflow_error(what) {}
};

// Every series number has been handed out (LastSeriesNumber is the largest 32-bit number).
class SeriesNumbersUsedUp : public std::overflow_error {
  public:
    SeriesNumbersUsedUp();
};

// Stores WorkingAppointment as a series: a new series number (LastSeriesNumber + 1, which the
// settings keep), then one record per occurrence, each stored by date as StoreWorkingAppointment
// does (replacing whatever record that date held, the main video record never being one of them).
// The first occurrence is WorkingAppointment as it is, on its own date; the others differ from it
// only in their dates:
//   "Daily", "Weekly", "Every 2 Weeks": `count` occurrences in all, each 1, 7 or 14 days after the
//     one before;
//   "Monthly", "Yearly": `count` + 1 occurrences, the i-th i months (years) after the first date,
//     on its day of the month or, when the month is shorter, on the month's last day;
//   any other kind, or a count of 0 or less: the first occurrence only.
// The first date is read from the date text by CarryDate (day/month/year pieces), so a day or
// month out of range carries into the next month or year. WorkingAppointment ends as the last
// occurrence stored. Writes no file and leaves the day markers to the caller.
//
// Raises std::overflow_error when an occurrence cannot be stored: OccurrenceOutOfRange when its
// date lies past the calendar's end, AppointmentStoreFull when the store is full, and
// SeriesNumbersUsedUp (before storing anything). The occurrences stored before the failure stay
// stored (and unsaved); the caller reports kEntryNotSavedMessage.
void ExpandRecurrence(AppointmentStore& store, SettingsRecord& settings, std::string_view kind,
                      int count);

}  // namespace brindle
