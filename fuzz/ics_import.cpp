// The calendar file reader of brindle-agenda import-ics on any input: it reads a calendar or
// names the line it stopped at; every appointment of another calendar gets a date in the
// stored form and times of day.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "agenda/Agenda.h"
#include "agenda/ICalendarImport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace std::chrono;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const brindle::agenda::ImportedCalendar calendar =
            brindle::agenda::ReadICalendar(text, {}, 2025y / 3 / 1);
        for (const brindle::agenda::ImportedRecord& r : calendar.Records) {
            // Brindle's own records come back as they were stored, whatever they hold; the
            // others get a date in the stored form and times of day.
            if (r.OwnSeries)
                continue;
            const auto date = brindle::agenda::StoredDate(r.Record.EventDate);
            if (!date || !brindle::agenda::InStoredForm(r.Record.EventDate, *date) ||
                !brindle::agenda::TimeOfDay(r.Record.StartTime) ||
                !brindle::agenda::TimeOfDay(r.Record.EndTime))
                __builtin_trap();
        }
    } catch (const brindle::agenda::IcsSyntaxError&) {
        // A file that is no calendar: named by its line, nothing read.
    }
    return 0;
}
