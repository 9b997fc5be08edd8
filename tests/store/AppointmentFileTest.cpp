/*
 * Tests the appointment record codec: how a record and a whole file are encoded, how a file is
 * decoded against a promised record count, and how an AppointmentList gives each record both as a
 * copy through Get and as a view through View. Short, damaged and overlong input must still decode
 * to the promised number of records. Whatever cannot be read is left blank.
 */
#include <gtest/gtest.h>

#include "store/AppointmentFile.h"
#include "store/StoreFixtures.h"

namespace brindle {
namespace {

using test::DateOnlyRecordBytes;
using test::kSampleRecordBytes;
using test::SampleRecord;

// A default record encodes as 38 zero bytes, and SampleRecord encodes exactly as
// kSampleRecordBytes.
TEST(AppointmentFile, ARecordIsWrittenByteForByte) {
    Bytes out;
    ByteWriter writer(out);
    WriteAppointment(writer, AppointmentRecord{});
    EXPECT_EQ(out, Bytes(38, 0)) << "a blank record is 38 zero bytes";
    out.clear();
    WriteAppointment(writer, SampleRecord());
    EXPECT_EQ(out, kSampleRecordBytes);
}

// Records are encoded one after another with no header. Decoding with a count of 4 gives back
// every record, the blank fourth included, and all four count as whole.
TEST(AppointmentFile, TheFileIsTheRecordsBackToBack) {
    const std::vector<AppointmentRecord> records = {
        {.EventDate = "1/03/2024"}, {.EventDate = "25/12/2025"}, {.EventDate = "00/00/00"}, {}};
    Bytes expected;
    for (const char* date : {"1/03/2024", "25/12/2025", "00/00/00"}) {
        const Bytes r = DateOnlyRecordBytes(date);
        expected.insert(expected.end(), r.begin(), r.end());
    }
    expected.insert(expected.end(), 38, 0);
    const Bytes file = EncodeAppointmentFile(records);
    EXPECT_EQ(file, expected);
    const AppointmentFileContents back = DecodeAppointmentFile(file, 4);
    EXPECT_EQ(back.Records, records);
    EXPECT_EQ(back.WholeRecords, 4u);
}

TEST(AppointmentFile, ShortLongAndDamagedDataLoadWhatCanBeRead) {
    const Bytes sample = kSampleRecordBytes;
    auto concat = [](Bytes a, const Bytes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The sample cut inside StartTime (its length is read, its characters are missing).
    AppointmentRecord cutInStartTime = SampleRecord();
    // Only the six fields before StartTime survive from the sample. Every field from StartTime on
    // stays blank.
    cutInStartTime.StartTime = cutInStartTime.EndTime = cutInStartTime.EventDate = "";
    cutInStartTime.AllDay = cutInStartTime.VideoReminder = cutInStartTime.MemoReminder = 0;
    cutInStartTime.Cancelled = 0;
    cutInStartTime.Heading = cutInStartTime.Body = "";
    cutInStartTime.SeriesNumber = 0;
    struct Row {
        const char* what;
        Bytes data;
        std::size_t count;
        std::vector<AppointmentRecord> records;
        std::size_t whole;
    };
    // Decoding always returns count records, padding with blank ones. WholeRecords counts only
    // records read to their last byte, so a cut record keeps what it read but is not counted.
    const Row rows[] = {
        {"no file", {}, 1, {{}}, 0},
        {"no file, three promised", {}, 3, {{}, {}, {}}, 0},
        {"one record, two promised", sample, 2, {SampleRecord(), {}}, 1},
        {"cut inside a text", Bytes(sample.begin(), sample.begin() + 20), 1, {cutInStartTime}, 0},
        {"a text length past the end", {0xFF, 0xFF, 'a', 'b', 'c'}, 2, {{}, {}}, 0},
        {"a record less one byte", Bytes(sample.begin(), sample.end() - 1), 1,
         [&] {
             // Only the final byte is missing, so every field but SeriesNumber, the last field
             // read, is kept.
             AppointmentRecord r = SampleRecord();
             r.SeriesNumber = 0;
             return std::vector{r};
         }(),
         0},
        {"records behind the count are ignored",
         concat(concat(sample, Bytes(38, 0)), sample),
         2,
         {SampleRecord(), {}},
         2},
    };
    for (const Row& row : rows) {
        const AppointmentFileContents got = DecodeAppointmentFile(row.data, row.count);
        EXPECT_EQ(got.Records, row.records) << row.what;
        EXPECT_EQ(got.WholeRecords, row.whole) << row.what;
    }
}

// View(i) gives every field Get(i) gives, without copying the texts.
TEST(AppointmentFile, AViewShowsEveryFieldOfTheRecord) {
    AppointmentRecord longText = SampleRecord();
    longText.Body = std::string(70000, 'B');
    AppointmentRecord changed = SampleRecord();
    changed.Heading = "0A0B";
    changed.ClipEnd = -3.25f;
    const Bytes cut(kSampleRecordBytes.begin(), kSampleRecordBytes.end() - 3);
    // Records 0 and 1 come from this decode, and records 2 to 4 are pushed. Set then replaces the
    // sample at index 2, which leaves index 3 holding the 70000-character body.
    AppointmentFileContents file = DecodeAppointmentFile(cut, 2);  // cut short, then blank
    AppointmentList& list = file.Records;
    list.push_back(SampleRecord());
    list.push_back(longText);
    list.push_back({});
    list.Set(2, changed);
    ASSERT_EQ(list.size(), 5u);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const AppointmentView v = list.View(i);
        const AppointmentRecord viewed{std::string(v.VideoFile),
                                       v.ClipStart,
                                       v.ClipEnd,
                                       v.FullScreen,
                                       v.VideoAspect,
                                       v.LoopVideo,
                                       std::string(v.StartTime),
                                       std::string(v.EndTime),
                                       v.AllDay,
                                       v.VideoReminder,
                                       v.MemoReminder,
                                       std::string(v.EventDate),
                                       v.Cancelled,
                                       std::string(v.Heading),
                                       std::string(v.Body),
                                       v.SeriesNumber};
        EXPECT_EQ(viewed, list.Get(i)) << "record " << i;
    }
    EXPECT_EQ(list.View(2).ClipEnd, -3.25f);
    EXPECT_EQ(list.View(3).Body.size(), 70000u);
}

// A 70000-character body cannot be encoded. The RecordTooLong message must name its record by
// EventDate.
TEST(AppointmentFile, ATextTooLongToStoreNamesItsRecord) {
    std::vector<AppointmentRecord> records(2);
    records[0].EventDate = "7/03/2024";
    records[0].Body.assign(70000, 'A');
    try {
        EncodeAppointmentFile(records);
        FAIL() << "expected RecordTooLong";
    } catch (const RecordTooLong& e) {
        EXPECT_NE(std::string(e.what()).find("7/03/2024"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace brindle
