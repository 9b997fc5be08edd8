#pragma once

#include <string>
#include <string_view>

#include "agenda/AgendaStore.h"
#include "agenda/Output.h"
#include "agenda/SystemZone.h"
#include "store/Scrambling.h"

namespace brindle::agenda {

// The whole store as one iCalendar object (RFC 5545), CRLF line ends, folded at 75 octets,
// written one record at a time. Every appointment is a VEVENT: all-day ones with DATE values,
// timed ones in `zone` (TZID, with the zone's VTIMEZONE for the years the store spans, before
// the events) or, without a zone, as floating local times; the body as DESCRIPTION, cancelled ones
// with STATUS:CANCELLED, each reminder a VALARM. The records of one series that agree in everything
// but their dates are one VEVENT: with an RRULE when a rule gives exactly their days, else with
// RDATEs; a record of the series that differs from them is an override of its day (RECURRENCE-ID).
// The main video record ("00/00/00") is a VJOURNAL marked X-BRINDLE-KIND:MAIN-VIDEO whose
// DESCRIPTION is the ToDo list; a record whose date names no day is a VJOURNAL marked UNDATED.
// Every field of every record also goes out as it is stored, as an X-BRINDLE- property (a series'
// VEVENT repeats X-BRINDLE-INDEX and X-BRINDLE-EVENT-DATE once per record, in date order), and so
// do the settings; a text that iCalendar cannot carry exactly (no UTF-8, control characters)
// also goes out in its stored scrambled form.
// UIDs are "brindle-<store id>-" and the day (YYYYMMDD), "series-<number>", "main-video" or
// "record-<index>", so that two stores never share one and a store always exports the same.
// The same store gives the same bytes.
std::string ICalendarText(const AgendaStore& store, const ScramblingKeys& keys,
                          std::string_view storeId, const SystemZone* zone);

// The same, written to `out` as it goes.
void WriteICalendar(const AgendaStore& store, const ScramblingKeys& keys, std::string_view storeId,
                    const SystemZone* zone, Output& out);

// `text` as iCalendar can carry it in a TEXT value: control characters other than tab and line
// feed left out (CR LF and a lone CR become one line feed), bytes that are no UTF-8 replaced by
// U+FFFD. Tells whether a reader gets the text back exactly.
bool IcsText(std::string_view text, std::string& out);

// One TEXT property as the export writes it: escaped, folded into lines of at most 75 octets
// (never inside a UTF-8 sequence), each ended by CRLF.
std::string IcsPropertyText(std::string_view name, std::string_view text);

}  // namespace brindle::agenda
