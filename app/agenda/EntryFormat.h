#pragma once

#include <string>

#include "agenda/Agenda.h"
#include "store/Scrambling.h"

namespace brindle::agenda {

// One line: the day (YYYY-MM-DD), "HH:MM-HH:MM" as stored or "all day", "[cancelled]" for a
// cancelled occurrence, and the heading; texts escaped as AppendLineText does. Ends in "\n".
void AppendEntryLine(std::string& out, const AppointmentList& records, const AgendaEntry& entry,
                     const ScramblingKeys& keys);

// The same as one JSON object: index, date, allDay, start, end, cancelled, series, heading.
void AppendEntryJson(std::string& out, const AppointmentList& records, const AgendaEntry& entry,
                     const ScramblingKeys& keys);

}  // namespace brindle::agenda
