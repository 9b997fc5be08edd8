/*
 * Formats one agenda entry as a text line or as a JSON object. The appointment comes from the
 * record list at the entry's index, and the day from the entry itself. The heading is descrambled
 * with the text key into the member buffer heading_, so calls on one instance share that buffer.
 */
#include "agenda/EntryFormat.h"

#include "agenda/TextForms.h"

namespace brindle::agenda {

void EntryFormat::Line(std::string& out, const AppointmentList& records, const AgendaEntry& entry) {
    const AppointmentView r = records.View(entry.Index);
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
    // Only the heading is descrambled; the start and end times are written as stored.
    DecodeTextInto(keys_.TextKey, r.Heading, heading_);
    AppendLineText(out, heading_);
    out += '\n';
}

void EntryFormat::Json(std::string& out, const AppointmentList& records, const AgendaEntry& entry) {
    const AppointmentView r = records.View(entry.Index);
    out += "{\"index\": ";
    // Goes through long long so the index fits AppendNumber's signed overload.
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
    DecodeTextInto(keys_.TextKey, r.Heading, heading_);
    AppendJsonString(out, heading_);
    out += '}';
}

}  // namespace brindle::agenda
