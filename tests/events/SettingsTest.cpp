/*
 * Tests the settings record's byte encoding and decoding, then saving it to VOD.amc in a real
 * folder. The codec tests need no program. The SettingsOnDisk tests use a TestProgram whose folder
 * is a directory on disk, plus a large calendar form built outside the program's form list and set
 * as the current window, so SaveSettings takes its size letter from that form. The disk tests
 * cover bytes kept past the record, a missing file, a folder without write rights and a folder
 * path that cannot exist.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "calendar/CalendarDesign.h"
#include "calendar/CalendarForm.h"
#include "events/Settings.h"
#include "fakes/TestProgram.h"
#include "store/AppointmentStore.h"
#include "store/SettingsFile.h"

namespace brindle {
namespace {

using test::TestProgram;

TEST(SettingsFile, EncodesTheRecordByteForByte) {
    // The fields follow a length for the letters in a fixed order; the second record checks that
    // negative values fit the same widths.
    const SettingsRecord r{"M", 4, 2, 1, 20};
    EXPECT_EQ(EncodeSettings(r), (Bytes{0x01, 0x00, 0x4D, 0x04, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01,
                                        0x00, 0x14, 0x00}));
    const SettingsRecord negative{"S", -1, -2, 0, 0};
    EXPECT_EQ(EncodeSettings(negative),
              (Bytes{0x01, 0x00, 'S', 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}));
}

TEST(SettingsFile, DecodesShortAndDamagedFiles) {
    struct Row {
        const char* what;
        Bytes data;
        SettingsRecord expected;
    };
    // The rows show that a length running past the data drops the letters as well, that bytes
    // after the record are ignored, and that a number cut short is left unread.
    const Row rows[] = {
        {"empty file", {}, {"", 7, 7, 7, 7}},
        {"one byte", {0x01}, {"", 7, 7, 7, 7}},
        {"letter only", {0x01, 0x00, 'S'}, {"S", 7, 7, 7, 7}},
        {"length past the end", {0x05, 0x00, 'S'}, {"", 7, 7, 7, 7}},
        {"half a number", {0x01, 0x00, 'L', 0x03}, {"L", 7, 7, 7, 7}},
        {"cut in the series", {0x01, 0x00, 'L', 0x03, 0x00, 0x09, 0x00}, {"L", 3, 7, 7, 7}},
        {"two letters",
         {0x02, 0x00, 'L', 'M', 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x1E, 0x00},
         {"LM", 1, 2, 1, 30}},
        {"longer than the record",
         {0x01, 0x00, 'M', 0x04, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x14, 0x00, 0xAA, 0xBB},
         {"M", 4, 2, 1, 20}},
    };
    for (const Row& row : rows) {
        // Numbers the file does not hold keep what the record held before.
        SettingsRecord r{"x", 7, 7, 7, 7};
        DecodeSettings(row.data, r);
        EXPECT_EQ(r, row.expected) << row.what;
    }
}

struct SettingsOnDisk : ::testing::Test {
    TestProgram t;
    // Built from the large design but never loaded into the program's forms; each test points
    // CalendarWindow at it so a save writes 'L'.
    CalendarForm large{DesignFor('L')};
};

TEST_F(SettingsOnDisk, SaveKeepsTheBytesBehindTheRecord) {
    // Seven bytes follow the 13-byte record and must survive the save.
    Bytes old = {0x01, 0x00, 'S', 1, 0, 2, 0, 0, 0, 0, 0, 10, 0, 1, 2, 3, 4, 5, 6, 7};
    t.folder.Write("VOD.amc", old);
    std::string letter;
    ReadSettings(t.program, letter);
    EXPECT_EQ(letter, "S");
    EXPECT_EQ(t.program.Settings, (SettingsRecord{"S", 1, 2, 0, 10}));
    t.folder.Write("Details.amc", Bytes(38, 0));
    LoadAppointments(t.program.Store, t.program.Settings, t.program.Data, t.desktop);
    t.program.CalendarWindow = &large;
    t.program.Settings.SnoozeMinutes = 30;
    SaveSettings(t.program);
    const Bytes now = t.folder.Read("VOD.amc");
    ASSERT_EQ(now.size(), 20u);
    // The letter comes from the current window, not from the S that was read.
    EXPECT_EQ(now[2], 'L');
    // The snooze minutes are written from memory.
    EXPECT_EQ(now[11], 30);
    EXPECT_EQ(Bytes(now.begin() + 13, now.end()), Bytes(old.begin() + 13, old.end()));
}

TEST_F(SettingsOnDisk, MissingFileReadsEmptyAndLeavesNoTemporaryFiles) {
    std::string letter = "junk";
    ReadSettings(t.program, letter);
    EXPECT_EQ(letter, "");
    LoadAppointments(t.program.Store, t.program.Settings, t.program.Data, t.desktop);
    t.program.CalendarWindow = &large;
    SaveSettings(t.program);
    EXPECT_EQ(t.folder.Read("VOD.amc"), (Bytes{0x01, 0x00, 0x4C, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Only VOD.amc may remain, so the save leaves no temporary file behind.
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(t.folder.Path())) {
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(SettingsOnDisk, UnwritableFolderIsReportedOnceAndTheOldFileSurvives) {
    const Bytes old = {0x01, 0x00, 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    t.folder.Write("VOD.amc", old);
    ::chmod(t.folder.Path().c_str(), 0500);
    // Skip where folder permissions are not enforced, as under root.
    if (::access(t.folder.Path().c_str(), W_OK) == 0) {
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }
    t.program.CalendarWindow = &large;
    SaveSettings(t.program);
    // The second failing save must add no second message.
    SaveSettings(t.program);
    ASSERT_EQ(t.desktop.Messages.size(), 1u);
    EXPECT_NE(t.desktop.Messages[0].find(t.folder.Path().string()), std::string::npos);
    // The letter is still taken in memory although the write failed.
    EXPECT_EQ(t.program.Settings.SizeLetter, "L");
    ::chmod(t.folder.Path().c_str(), 0700);
    EXPECT_EQ(t.folder.Read("VOD.amc"), old);
    SaveSettings(t.program);
    EXPECT_EQ(t.folder.Read("VOD.amc")[2], 'L');
}

TEST_F(SettingsOnDisk, AFolderThatIsAFileIsReportedWithoutLosingMemory) {
    // Works for any user: the program folder's path runs through a plain file.
    t.folder.Write("plain", {1});
    // The program folder lies below a plain file, so it can never be created.
    Program program(t.folder.Path() / "plain" / "sub", t.clock, t.desktop);
    program.CalendarWindow = &large;
    program.Settings.AppointmentCount = 3;
    SaveSettings(program);
    ASSERT_EQ(t.desktop.Messages.size(), 1u);
    EXPECT_NE(t.desktop.Messages[0].find("cannot save"), std::string::npos);
    EXPECT_EQ(program.Settings.AppointmentCount, 3);
}

}  // namespace
}  // namespace brindle
