#pragma once

#include <string>
#include <string_view>

#include "agenda/AgendaStore.h"
#include "agenda/Output.h"
#include "store/Scrambling.h"

namespace brindle::agenda {

// The whole store as one iCalendar object (RFC 5545), CRLF line ends, folded at 75 octets.
// Every appointment is a VEVENT: all-day ones with DATE values, timed ones with local (floating)
// times, the body as DESCRIPTION, cancelled ones with STATUS:CANCELLED, each reminder a VALARM.
// The main video record ("00/00/00") is a VJOURNAL marked X-BRINDLE-KIND:MAIN-VIDEO whose
// DESCRIPTION is the ToDo list; a record whose date names no day is a VJOURNAL marked UNDATED.
// Every field of every record also goes out as it is stored, as an X-BRINDLE- property, and so
// do the settings; a text that iCalendar cannot carry exactly (no UTF-8, control characters)
// also goes out in its stored scrambled form.
void WriteICalendar(const AgendaStore& store, const ScramblingKeys& keys, Output& out);

// `text` as an iCalendar TEXT value: backslash, semicolon, comma and line breaks escaped,
// other control characters left out, bytes that are no UTF-8 replaced by U+FFFD. Tells whether
// a reader gets the text back exactly (a line break read back is a single LF).
bool AppendIcsText(std::string& out, std::string_view text);

// One content line, folded into lines of at most 75 octets (never inside a UTF-8 sequence),
// each ended by CRLF.
void AppendFoldedLine(std::string& out, std::string_view line);

}  // namespace brindle::agenda
