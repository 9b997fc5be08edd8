#include "agenda/EntryFormat.h"

#include "agenda/TextForms.h"

namespace brindle::agenda {

void AppendEntryLine(std::string& out, const AppointmentList& records, const AgendaEntry& entry,
                     const ScramblingKeys& keys) {
    const AppointmentRecord r = records.Get(entry.Index);
    AppendIsoDate(out, entry.Date);
    out += "  ";
    if (r.AllDay) {
        out += "all day";
    } else {
        AppendLineText(out, r.StartTime);
        out += '-';
        AppendLineText(out, r.EndTime);
    }
    out += "  ";
    if (r.Cancelled)
        out += "[cancelled] ";
    AppendLineText(out, DecodeText(keys.TextKey, r.Heading));
    out += '\n';
}

void AppendEntryJson(std::string& out, const AppointmentList& records, const AgendaEntry& entry,
                     const ScramblingKeys& keys) {
    const AppointmentRecord r = records.Get(entry.Index);
    out += "{\"index\": ";
    AppendNumber(out, static_cast<long long>(entry.Index));
    out += ", \"date\": \"";
    AppendIsoDate(out, entry.Date);
    out += "\", \"allDay\": ";
    out += r.AllDay ? "true" : "false";
    out += ", \"start\": ";
    AppendJsonString(out, r.StartTime);
    out += ", \"end\": ";
    AppendJsonString(out, r.EndTime);
    out += ", \"cancelled\": ";
    out += r.Cancelled ? "true" : "false";
    out += ", \"series\": ";
    AppendNumber(out, r.SeriesNumber);
    out += ", \"heading\": ";
    AppendJsonString(out, DecodeText(keys.TextKey, r.Heading));
    out += '}';
}

}  // namespace brindle::agenda
