#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "store/AppointmentRecord.h"
#include "store/Scrambling.h"
#include "store/SettingsFile.h"

namespace brindle::agenda {

// A calendar file that cannot be read: what() says why, Line is the line (from 1) it stopped at.
class IcsSyntaxError : public std::runtime_error {
  public:
    IcsSyntaxError(int line, const std::string& message)
        : std::runtime_error(message), Line(line) {}
    int Line;
};

// One appointment read from a calendar, as the store keeps it (texts scrambled).
struct ImportedRecord {
    AppointmentRecord Record;
    // Records with the same non-zero key belong to one series. Brindle's own exports give their
    // series numbers (OwnSeries); the occurrences of another calendar's repeating event share a
    // key of their own, counted from 1.
    std::int64_t SeriesKey = 0;
    bool OwnSeries = false;
    std::string Heading;  // in the clear, for messages
};

struct ImportedCalendar {
    std::vector<ImportedRecord> Records;     // Brindle's own in their stored order, then the others
    std::optional<SettingsRecord> Settings;  // the settings a Brindle export carries
    std::vector<std::string> Notes;          // what was changed on the way in, one line each
    std::vector<std::string> NotImported;    // what the file holds that was left out, one line each
};

// Reads an iCalendar text (one VCALENDAR or several). Each VEVENT becomes one record per date:
// SUMMARY the heading, DESCRIPTION the body, DTSTART/DTEND (or DURATION) the date and the start
// and end times in local wall time (zoned times converted to the local zone; DATE values are
// all-day appointments), STATUS:CANCELLED cancelled, a VALARM a memo reminder. RRULE, RDATE and
// EXDATE are expanded (an endless rule up to two years past `today` or its start, whichever is
// later) and overrides (RECURRENCE-ID) replace their occurrence. An event that goes on past its
// first day is kept on its first day, with a note. What Brindle's own export carries in
// X-BRINDLE- properties is restored exactly, the main video record and the settings included.
// Raises IcsSyntaxError for a text that is no calendar, a line libical cannot read, an event
// without DTSTART, an unknown time zone or a date outside the years 1 to 9999.
ImportedCalendar ReadICalendar(std::string_view text, const ScramblingKeys& keys,
                               std::chrono::year_month_day today);

}  // namespace brindle::agenda
