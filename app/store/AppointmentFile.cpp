/*
 * Lays out the appointment file as records back to back with no header, each with its fields in a
 * fixed order. WriteAppointment writes a record; ReadAppointment and AppointmentList's own parser
 * read it back. CountToRead chooses how many records a load takes, trusting the settings' count
 * only when the file can back it. ReadAppointmentFileStart reads only as much of the file as those
 * records need. The field order here must match kGapAfter and the 38-byte blank size in
 * AppointmentList.cpp.
 */
#include "store/AppointmentFile.h"

#include <algorithm>

#include "platform/FileSet.h"

namespace brindle {

// Worked: six texts with 2 length bytes each, two floats, seven 16-bit flags and the 32-bit series
// number make 12 + 8 + 14 + 4 = 38 bytes before any text.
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

Bytes EncodeAppointmentFile(const AppointmentList& records) {
    return records.Encode();
}

AppointmentFileContents DecodeAppointmentFile(Bytes data, std::size_t count) {
    AppointmentFileContents result;
    result.Records = AppointmentList::FromFile(std::move(data), count, result.WholeRecords);
    return result;
}

namespace {
// The largest upper bound the store can have (AppointmentCount is 16-bit signed).
constexpr std::size_t kMostRecords = 32767;
}  // namespace

RecordCount CountToRead(bool settingsWhole, std::int16_t settingsCount, const Bytes& data) {
    RecordCount c;
    // A negative count asks for 0 records here and is sent to the file-counting path below.
    const std::size_t asked = settingsCount > 0 ? std::size_t(settingsCount) : 0;
    c.WholeRecords = AppointmentList::WholeRecordsIn(data, asked, false);
    // Worked: a whole settings record asking for 5 over a file of 7 records reads 5; over a file
    // of 3 it falls back to counting.
    if (settingsWhole && settingsCount >= 0 && c.WholeRecords >= asked) {
        // A count smaller than the records the file holds is kept as it is: the records behind
        // it are not the store's.
        c.Count = asked;
        return c;
    }
    c.FromFile = true;
    // Counting stops at the first 38-byte all-zero record, so a blank spare ends the list.
    c.Count = AppointmentList::WholeRecordsIn(data, kMostRecords, true);
    return c;
}

AppointmentFileStart ReadAppointmentFileStart(FileSystem& files,
                                              const std::filesystem::path& folder,
                                              bool settingsWhole, std::int16_t settingsCount) {
    const std::size_t asked = settingsCount > 0 ? std::size_t(settingsCount) : 0;
    // Reads 1 MiB, then 4, 16, 64 and 256 MiB, then the 1 GiB cap, each time from the file's
    // start.
    for (std::size_t most = std::size_t{1} << 20;; most *= 4) {
        most = std::min(most, kMostAppointmentBytes);
        AppointmentFileStart start;
        start.Data = ReadSetMemberStart(files, folder, kAppointmentFileName, most, &start.FileSize);
        if (start.Data.size() < most || most == kMostAppointmentBytes)
            return start;  // all there is, or all that is read
        // The count and the spare behind it, or else the records up to the first blank one.
        if (settingsWhole && settingsCount >= 0 &&
            AppointmentList::ScanRecords(start.Data, asked + 1, false).Ended)
            return start;
        // Otherwise a blank record, or 32768 whole records, inside the piece ends the search. When
        // neither holds, the next, larger piece is read.
        if (AppointmentList::ScanRecords(start.Data, kMostRecords + 1, true).Ended)
            return start;
    }
}

}  // namespace brindle
