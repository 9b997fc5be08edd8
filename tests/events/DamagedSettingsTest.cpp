#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "events/Settings.h"
#include "events/Startup.h"
#include "fakes/TestProgram.h"
#include "store/AppointmentFile.h"
#include "store/AppointmentStore.h"
#include "store/SettingsFile.h"

namespace brindle {
namespace {

using test::TestProgram;

// Three appointments (two of one series) and the main video record, with the spare; old bytes
// behind the spare as a save that kept them leaves them.
const std::vector<AppointmentRecord> kStored = {
    {.StartTime = "09:00", .EndTime = "10:00", .EventDate = "6/03/2025", .Heading = "4A"},
    {.EventDate = "7/03/2025", .SeriesNumber = 4},
    {.EventDate = "00/00/00", .Body = "1F"},
    {.EventDate = "8/03/2025", .SeriesNumber = 4},
};

Bytes DetailsFile() {
    AppointmentList list(kStored);
    list.push_back({});
    Bytes bytes = list.Encode();
    bytes.insert(bytes.end(), {5, 0, 'o', 'l', 'd'});
    return bytes;
}

Bytes Settings(std::int16_t count, std::int16_t snooze = 20) {
    return EncodeSettings({"M", count, 4, 1, snooze});
}

std::vector<AppointmentRecord> Loaded(const AppointmentStore& store) {
    std::vector<AppointmentRecord> out;
    for (std::size_t i = 0; i + 1 < store.Appointments.size(); ++i)
        out.push_back(store.Appointments.Get(i));
    return out;
}

// Start-up on the folder of `p`, then one save of a new appointment, as the editor does.
void StartAndSaveOnce(TestProgram& p) {
    RunStartup(p.program);
    p.program.Store.WorkingAppointment = {.EventDate = "9/03/2025", .SeriesNumber = 5};
    StoreWorkingAppointment(p.program.Store, p.program.Settings);
    ASSERT_TRUE(SaveAppointments(p.program));
}

TEST(DamagedSettings, NeverCostAnAppointment) {
    std::mt19937 random(15);
    Bytes noise(64);
    for (std::uint8_t& b : noise)
        b = static_cast<std::uint8_t>(random());
    Bytes hugeLetter = Settings(4);
    hugeLetter[0] = 0xFF;
    hugeLetter[1] = 0xFF;
    struct Row {
        const char* what;
        Bytes settings;
        const char* why;      // in the message
        SettingsRecord kept;  // the settings after the start (count and letter aside)
    };
    const Row rows[] = {
        {"empty", {}, "cannot be read", {"", 0, 4, 0, 0}},
        {"one byte", {0x01}, "cannot be read", {"", 0, 4, 0, 0}},
        {"random", noise, "is damaged", {"", 0, 4, 0, 0}},
        {"negative count", Settings(-3), "gives -3 as the number", {"", 0, 4, 1, 20}},
        {"count beyond the records", Settings(9), "counts 9 appointments, but", {"", 0, 4, 1, 20}},
        {"a huge letter length", hugeLetter, "cannot be read", {"", 0, 4, 0, 0}},
        {"a snooze never offered", Settings(-1, 7), "gives -1", {"", 0, 4, 1, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TestProgram p;
        p.folder.Write(kSettingsFileName, row.settings);
        p.folder.Write(kAppointmentFileName, DetailsFile());
        StartAndSaveOnce(p);
        ASSERT_EQ(p.desktop.Messages.size(), 1u);
        EXPECT_NE(p.desktop.Messages[0].find(row.why), std::string::npos) << p.desktop.Messages[0];
        EXPECT_NE(p.desktop.Messages[0].find("it holds 4 appointments"), std::string::npos);
        EXPECT_EQ(p.program.Settings.AutoReturn, row.kept.AutoReturn);
        EXPECT_EQ(p.program.Settings.SnoozeMinutes, row.kept.SnoozeMinutes);
        // A new series never takes the number of a stored one.
        EXPECT_GE(p.program.Settings.LastSeriesNumber, 4);
        // The damaged file is kept beside the new one, unless it held nothing.
        if (row.settings.empty()) {
            EXPECT_FALSE(p.folder.Exists("VOD.amc.damaged"));
        } else {
            EXPECT_EQ(p.folder.Read("VOD.amc.damaged"), row.settings);
            EXPECT_NE(p.desktop.Messages[0].find("VOD.amc.damaged"), std::string::npos);
        }
        // Everything is there for the next start, which has nothing to say.
        TestProgram again;
        for (const char* name : {kSettingsFileName, kAppointmentFileName})
            again.folder.Write(name, p.folder.Read(name));
        EXPECT_EQ(p.folder.Read(kSettingsFileName).size(), 13u);
        RunStartup(again.program);
        EXPECT_TRUE(again.desktop.Messages.empty());
        std::vector<AppointmentRecord> expected = kStored;
        expected.push_back({.EventDate = "9/03/2025", .SeriesNumber = 5});
        EXPECT_EQ(Loaded(again.program.Store), expected);
    }
}

// A settings file larger than any settings record (a whole record, then a gigabyte of zeros, left
// by a fault of the disk) is damaged: only what a record could hold is read, and kept aside.
TEST(DamagedSettings, AFileLargerThanAnyRecordIsReadOnlyAsFarAsARecordReaches) {
    TestProgram p;
    p.folder.Write(kSettingsFileName, Settings(4));
    p.folder.Write(kAppointmentFileName, DetailsFile());
    const std::uintmax_t gigabyte = std::uintmax_t{1} << 30;
    std::filesystem::resize_file(p.folder.Path() / kSettingsFileName, gigabyte);
    StartAndSaveOnce(p);
    ASSERT_EQ(p.desktop.Messages.size(), 1u);
    EXPECT_NE(p.desktop.Messages[0].find("is damaged"), std::string::npos) << p.desktop.Messages[0];
    EXPECT_NE(p.desktop.Messages[0].find("it holds 4 appointments"), std::string::npos);
    EXPECT_NE(p.desktop.Messages[0].find("of " + std::to_string(gigabyte) + " bytes"),
              std::string::npos)
        << p.desktop.Messages[0];
    EXPECT_EQ(std::filesystem::file_size(p.folder.Path() / "VOD.amc.damaged"),
              kMostSettingsBytes + 1);
    EXPECT_EQ(p.folder.Read(kSettingsFileName).size(), 13u);
    std::vector<AppointmentRecord> expected = kStored;
    expected.push_back({.EventDate = "9/03/2025", .SeriesNumber = 5});
    EXPECT_EQ(Loaded(p.program.Store), expected);
}

TEST(DamagedSettings, AnEarlierDamagedCopyIsNeverOverwritten) {
    TestProgram p;
    p.folder.Write("VOD.amc.damaged", {1, 2, 3});
    p.folder.Write("VOD.amc.damaged.1", {4});
    p.folder.Write(kSettingsFileName, {0x01});
    p.folder.Write(kAppointmentFileName, DetailsFile());
    RunStartup(p.program);
    EXPECT_EQ(p.folder.Read("VOD.amc.damaged"), (Bytes{1, 2, 3}));
    EXPECT_EQ(p.folder.Read("VOD.amc.damaged.1"), (Bytes{4}));
    EXPECT_EQ(p.folder.Read("VOD.amc.damaged.2"), (Bytes{0x01}));
    EXPECT_EQ(Loaded(p.program.Store), kStored);
}

TEST(DamagedSettings, AValidCountSmallerThanTheRecordsIsKept) {
    TestProgram p;
    p.folder.Write(kSettingsFileName, Settings(2));
    p.folder.Write(kAppointmentFileName, DetailsFile());
    RunStartup(p.program);
    EXPECT_TRUE(p.desktop.Messages.empty());
    EXPECT_EQ(Loaded(p.program.Store),
              (std::vector<AppointmentRecord>{kStored.begin(), kStored.begin() + 2}));
    EXPECT_FALSE(p.folder.Exists("VOD.amc.damaged"));
    // So is one that only lacks the spare.
    TestProgram noSpare;
    AppointmentList list(kStored);
    noSpare.folder.Write(kAppointmentFileName, list.Encode());
    noSpare.folder.Write(kSettingsFileName, Settings(4));
    RunStartup(noSpare.program);
    EXPECT_TRUE(noSpare.desktop.Messages.empty());
    EXPECT_EQ(Loaded(noSpare.program.Store), kStored);
}

TEST(DamagedSettings, AMissingSettingsFileBesideAppointmentsKeepsThem) {
    TestProgram p;
    p.folder.Write(kAppointmentFileName, DetailsFile());
    RunStartup(p.program);
    ASSERT_EQ(p.desktop.Messages.size(), 1u);
    EXPECT_NE(p.desktop.Messages[0].find("is missing"), std::string::npos);
    EXPECT_EQ(Loaded(p.program.Store), kStored);
    SettingsRecord onDisk;
    EXPECT_TRUE(DecodeSettings(p.folder.Read(kSettingsFileName), onDisk));
    EXPECT_EQ(onDisk.AppointmentCount, 4);
    EXPECT_FALSE(p.folder.Exists("VOD.amc.damaged"));
}

// While the appointment file cannot be read, a damaged settings file is left as it is: nothing
// then knows the count to write in its place.
TEST(DamagedSettings, StaysUntouchedWhileTheAppointmentsCannotBeRead) {
    TestProgram p;
    p.folder.Write(kSettingsFileName, Settings(-3));
    std::filesystem::create_directory(p.folder.Path() / kAppointmentFileName);
    RunStartup(p.program);
    SaveSettings(p.program);
    EXPECT_EQ(p.folder.Read(kSettingsFileName), Settings(-3));
}

// An appointment file holding garbage (control bytes) where texts should be: the start says so
// once, and the first save keeps the file as it was before writing over it; later saves keep no
// more copies.
TEST(DamagedAppointments, AreSaidOnceAndKeptAsTheyWereBeforeTheFirstSave) {
    std::mt19937 random(25);
    Bytes noise(1 << 20);
    for (std::uint8_t& b : noise)
        b = static_cast<std::uint8_t>(random());
    std::vector<AppointmentRecord> garbled = kStored;
    garbled[1].Heading = "\x01\x02 from another file";
    AppointmentList list(garbled);
    list.push_back({});
    struct Row {
        const char* what;
        Bytes details;
    };
    const Row rows[] = {{"a megabyte of random bytes", noise},
                        {"one garbled heading", list.Encode()}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TestProgram p;
        p.folder.Write(kSettingsFileName, Settings(4));
        p.folder.Write(kAppointmentFileName, row.details);
        StartAndSaveOnce(p);
        std::size_t said = 0;
        for (const std::string& m : p.desktop.Messages) {
            if (m.find("Details.amc.damaged") != std::string::npos) {
                ++said;
                EXPECT_NE(m.find("The appointment file"), std::string::npos) << m;
            }
        }
        EXPECT_EQ(said, 1u);
        EXPECT_EQ(p.folder.Read("Details.amc.damaged"), row.details);
        EXPECT_NE(p.folder.Read(kAppointmentFileName), row.details);
        const std::size_t messages = p.desktop.Messages.size();
        ASSERT_TRUE(SaveAppointments(p.program));
        EXPECT_EQ(p.desktop.Messages.size(), messages);
        EXPECT_FALSE(p.folder.Exists("Details.amc.damaged.1"));
    }
}

// A sound appointment file is neither reported nor copied.
TEST(DamagedAppointments, ASoundFileIsNotCopied) {
    TestProgram p;
    p.folder.Write(kSettingsFileName, Settings(4));
    p.folder.Write(kAppointmentFileName, DetailsFile());
    StartAndSaveOnce(p);
    EXPECT_TRUE(p.desktop.Messages.empty());
    EXPECT_FALSE(p.folder.Exists("Details.amc.damaged"));
}

}  // namespace
}  // namespace brindle
