#pragma once

#include <string>

#include "agenda/Agenda.h"
#include "store/Scrambling.h"

namespace brindle::agenda {

// Writes appointments as lines or JSON objects.
class EntryFormat {
  public:
    explicit EntryFormat(const ScramblingKeys& keys) : keys_(keys) {}

    // One line: the day (YYYY-MM-DD), "HH:MM-HH:MM" as stored or "all day", "[cancelled]" for a
    // cancelled occurrence, and the heading; texts escaped as AppendLineText does. Ends in "\n".
    void Line(std::string& out, const AppointmentList& records, const AgendaEntry& entry);

    // The same as one JSON object: index, date, allDay, start, end, cancelled, series, heading.
    void Json(std::string& out, const AppointmentList& records, const AgendaEntry& entry);

  private:
    const ScramblingKeys& keys_;
    std::string heading_;  // reused for every heading
};

}  // namespace brindle::agenda
