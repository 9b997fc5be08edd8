#include "store/AppointmentFile.h"

namespace brindle {

void WriteAppointment(ByteWriter& out, const AppointmentRecord& r) {
    out.WriteText(r.VideoFile);
    out.WriteFloat(r.ClipStart);
    out.WriteFloat(r.ClipEnd);
    out.WriteInt16(r.FullScreen);
    out.WriteInt16(r.VideoAspect);
    out.WriteInt16(r.LoopVideo);
    out.WriteText(r.StartTime);
    out.WriteText(r.EndTime);
    out.WriteInt16(r.AllDay);
    out.WriteInt16(r.VideoReminder);
    out.WriteInt16(r.MemoReminder);
    out.WriteText(r.EventDate);
    out.WriteInt16(r.Cancelled);
    out.WriteText(r.Heading);
    out.WriteText(r.Body);
    out.WriteInt32(r.SeriesNumber);
}

AppointmentRecord ReadAppointment(ByteReader& in) {
    AppointmentRecord r;
    r.VideoFile = in.ReadText();
    r.ClipStart = in.ReadFloat();
    r.ClipEnd = in.ReadFloat();
    r.FullScreen = in.ReadInt16();
    r.VideoAspect = in.ReadInt16();
    r.LoopVideo = in.ReadInt16();
    r.StartTime = in.ReadText();
    r.EndTime = in.ReadText();
    r.AllDay = in.ReadInt16();
    r.VideoReminder = in.ReadInt16();
    r.MemoReminder = in.ReadInt16();
    r.EventDate = in.ReadText();
    r.Cancelled = in.ReadInt16();
    r.Heading = in.ReadText();
    r.Body = in.ReadText();
    r.SeriesNumber = in.ReadInt32();
    return r;
}

namespace {

std::size_t EncodedSize(const AppointmentRecord& r) {
    return 38 + r.VideoFile.size() + r.StartTime.size() + r.EndTime.size() + r.EventDate.size() +
           r.Heading.size() + r.Body.size();
}

}  // namespace

Bytes EncodeAppointmentFile(const std::vector<AppointmentRecord>& records) {
    std::size_t total = 0;
    for (const AppointmentRecord& r : records)
        total += EncodedSize(r);
    Bytes out;
    out.reserve(total);
    ByteWriter writer(out);
    for (std::size_t i = 0; i < records.size(); ++i) {
        try {
            WriteAppointment(writer, records[i]);
        } catch (const std::length_error&) {
            const std::string& date = records[i].EventDate;
            throw RecordTooLong("The appointment " + (date.empty() ? "" : "of " + date + " ") +
                                "(record " + std::to_string(i) +
                                ") holds a text longer than 65,535 characters, which the "
                                "appointment file cannot store.");
        }
    }
    return out;
}

AppointmentFileContents DecodeAppointmentFile(const Bytes& data, std::size_t count) {
    AppointmentFileContents result;
    result.Records.resize(count);
    ByteReader reader(data);
    for (std::size_t i = 0; i < count && !reader.AtEnd(); ++i) {
        result.Records[i] = ReadAppointment(reader);
        if (reader.Position() <= data.size())
            result.WholeRecords = i + 1;
    }
    return result;
}

}  // namespace brindle
