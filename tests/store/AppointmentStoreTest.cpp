/*
 * Tests the appointment store against a fake program folder: storing the working appointment,
 * loading and saving the appointment file with the count kept in the settings file, and reporting
 * problems as messages on the fake desktop. The list is expected to hold the counted records plus
 * one blank spare at the end. A save writes the settings file only after the appointment file was
 * saved, and an unreadable load blocks later saves. Table tests build a fresh TestProgram per row,
 * so files and messages do not carry over.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>

#include "events/Settings.h"
#include "fakes/TestProgram.h"
#include "store/AppointmentFile.h"
#include "store/AppointmentStore.h"
#include "store/SettingsFile.h"
#include "store/StoreFixtures.h"

namespace brindle {
namespace {

using test::DateOnlyRecordBytes;
using test::SampleRecord;

// program and store are references into t, so they stay bound to the same objects for the whole
// test.
struct StoreTest : ::testing::Test {
    test::TestProgram t;
    Program& program = t.program;
    AppointmentStore& store = program.Store;

    // Replaces the working appointment with just a date and heading, then stores it. A record with
    // the same date is overwritten; otherwise one is added.
    void Store(const std::string& date, const std::string& heading = "") {
        store.WorkingAppointment = AppointmentRecord{.EventDate = date, .Heading = heading};
        StoreWorkingAppointment(store, program.Settings);
    }
    // A store of `count` records with distinct dates, and its spare.
    void Fill(std::size_t count) {
        store.Appointments.clear();
        for (std::size_t i = 0; i < count; ++i)
            store.Appointments.push_back({.EventDate = "d" + std::to_string(i)});
        store.Appointments.push_back({});
        program.Settings.AppointmentCount = static_cast<std::int16_t>(count);
    }
    // Reads the count from the settings file on disk, so it shows what a save actually wrote.
    std::int16_t StoredCount() {
        SettingsRecord r;
        DecodeSettings(t.folder.Read(kSettingsFileName), r);
        return r.AppointmentCount;
    }
};

// With no files, the store is only the blank spare. Saving it writes 38 zero bytes and a count of
// 0, with no message.
TEST_F(StoreTest, AnEmptyStoreIsOneBlankRecord) {
    LoadAppointments(store, program.Settings, program.Data, t.desktop);
    EXPECT_EQ(store.Appointments, std::vector<AppointmentRecord>(1));
    SaveAppointments(program);
    EXPECT_EQ(t.folder.Read(kAppointmentFileName), Bytes(38, 0));
    EXPECT_EQ(StoredCount(), 0);
    EXPECT_TRUE(t.desktop.Messages.empty());
}

TEST_F(StoreTest, ThreeAppointmentsAreSavedWithTheSpareAndLoadBack) {
    Store("1/03/2024");
    Store("2/03/2024");
    Store("00/00/00");
    // The fourth call matches the second date, so it replaces that heading. The count stays 3, and
    // the spare makes four records.
    Store("2/03/2024", "0A");  // the same date again overwrites
    ASSERT_EQ(program.Settings.AppointmentCount, 3);
    ASSERT_EQ(store.Appointments.size(), 4u);
    SaveAppointments(program);
    Bytes expected = DateOnlyRecordBytes("1/03/2024");
    // The overwritten second record: its date and its heading 0A are the only fields set.
    const Bytes second = {0,   0,   0,   0, 0, 0, 0, 0,   0,   0, 0, 0,   0,   0,   0,   0,   0,
                          0,   0,   0,   0, 0, 0, 0, 0,   0,   9, 0, '2', '/', '0', '3', '/', '2',
                          '0', '2', '4', 0, 0, 2, 0, '0', 'A', 0, 0, 0,   0,   0,   0};
    expected.insert(expected.end(), second.begin(), second.end());
    const Bytes third = DateOnlyRecordBytes("00/00/00");
    expected.insert(expected.end(), third.begin(), third.end());
    expected.insert(expected.end(), 38, 0);
    EXPECT_EQ(t.folder.Read(kAppointmentFileName), expected);
    EXPECT_EQ(StoredCount(), 3);

    test::TestProgram again;
    again.folder.Write(kSettingsFileName, t.folder.Read(kSettingsFileName));
    again.folder.Write(kAppointmentFileName, expected);
    std::string letter;
    ReadSettings(again.program, letter);
    LoadAppointments(again.program.Store, again.program.Settings, again.program.Data,
                     again.desktop);
    EXPECT_EQ(again.program.Store.Appointments, store.Appointments);
    EXPECT_TRUE(t.desktop.Messages.empty());
    EXPECT_TRUE(again.desktop.Messages.empty());
}

// The old file holds one record, the spare and five extra bytes. The new date is three bytes
// shorter, so the records end three bytes earlier. Because the file is overwritten in place and
// not cut, it keeps its size and its last eight bytes.
TEST_F(StoreTest, SaveKeepsTheBytesBehindTheRecords) {
    Bytes old = DateOnlyRecordBytes("1/03/2024");
    old.insert(old.end(), 38, 0);
    const Bytes tail = {'o', 'l', 'd', 0xAA, 0xBB};
    old.insert(old.end(), tail.begin(), tail.end());
    t.folder.Write(kAppointmentFileName, old);
    program.Settings.AppointmentCount = 1;
    LoadAppointments(store, program.Settings, program.Data, t.desktop);
    EXPECT_EQ(store.Appointments[0].EventDate, "1/03/2024");
    EXPECT_EQ(store.Appointments[1], AppointmentRecord{});
    store.Appointments.Set(0, {.EventDate = "1/3/24"});  // three bytes shorter
    SaveAppointments(program);
    const Bytes now = t.folder.Read(kAppointmentFileName);
    ASSERT_EQ(now.size(), old.size());
    EXPECT_EQ(Bytes(now.end() - 8, now.end()), Bytes(old.end() - 8, old.end()));
    EXPECT_EQ(now[26], 6);
}

TEST_F(StoreTest, DamagedInputIsReportedAndLoadsWhatCanBeRead) {
    struct Row {
        const char* what;
        std::int16_t count;
        Bytes file;
        std::size_t expectedSize;
        const char* message;  // a piece of the message, or nullptr for none
    };
    // A count that does not fit the file is corrected so that count + 1 equals the list size, and
    // one message reports it.
    const Row rows[] = {
        // A count the file cannot hold is taken from the file's records.
        {"negative count", -5, DateOnlyRecordBytes("1/03/2024"), 2, "gives -5"},
        {"file shorter than the count", 3, test::kSampleRecordBytes, 2,
         "counts 3 appointments, but the appointment file holds only 1 whole"},
        {"text length past the end", 1, {0x10, 0x00, 'x'}, 1, "holds only 0 whole"},
        {"missing spare is normal", 1, test::kSampleRecordBytes, 2, nullptr},
        {"the largest count on a tiny file", kMaxAppointmentCount, Bytes(38, 0), 1,
         "counts 32767 appointments"},
    };
    for (const Row& row : rows) {
        test::TestProgram p;
        p.folder.Write(kAppointmentFileName, row.file);
        p.program.Settings.AppointmentCount = row.count;
        LoadAppointments(p.program.Store, p.program.Settings, p.program.Data, p.desktop);
        EXPECT_EQ(p.program.Store.Appointments.size(), row.expectedSize) << row.what;
        EXPECT_EQ(std::size_t(p.program.Settings.AppointmentCount) + 1, row.expectedSize)
            << row.what;
        if (!row.message) {
            EXPECT_TRUE(p.desktop.Messages.empty()) << row.what;
            continue;
        }
        ASSERT_EQ(p.desktop.Messages.size(), 1u) << row.what;
        EXPECT_NE(p.desktop.Messages[0].find(row.message), std::string::npos)
            << row.what << ": " << p.desktop.Messages[0];
    }
}

// Dates are compared as exact text, so 01/03/2024 misses 1/03/2024. A miss resets FoundIndex from
// 99 to 0, and the empty date matches only the spare at index 3.
TEST_F(StoreTest, FindsTheFirstRecordOfExactlyThatDate) {
    store.Appointments = AppointmentList{{.EventDate = "1/03/2024", .Heading = "01"},
                                         {.EventDate = "2/03/2024"},
                                         {.EventDate = "1/03/2024", .Heading = "02"},
                                         {}};
    program.Settings.AppointmentCount = 3;
    struct Row {
        const char* date;
        bool found;
        std::int16_t index;
    };
    const Row rows[] = {
        {"1/03/2024", true, 0},  {"2/03/2024", true, 1}, {"01/03/2024", false, 0},
        {"3/03/2024", false, 0}, {"", true, 3},  // only the spare's own empty date
    };
    for (const Row& row : rows) {
        store.FoundIndex = 99;
        store.WorkingAppointment.EventDate = row.date;
        EXPECT_EQ(FindAppointmentForDate(store), row.found) << row.date;
        EXPECT_EQ(store.FoundIndex, row.index) << row.date;
    }
    // With two records of this date, storing overwrites the lower index and adds nothing.
    Store("1/03/2024", "03");
    EXPECT_EQ(store.Appointments[0].Heading, "03") << "the lower index is overwritten";
    EXPECT_EQ(store.Appointments[2].Heading, "02");
    EXPECT_EQ(store.Appointments.size(), 4u);
    EXPECT_EQ(program.Settings.AppointmentCount, 3);
}

// Fill stops one below the bound, so the next new date reaches kMaxAppointmentCount: 32767
// records, or 32768 with the spare. One more new date throws AppointmentStoreFull and leaves the
// list, spare and count unchanged.
TEST_F(StoreTest, TheStoreStopsAtItsUpperBound) {
    Fill(kMaxAppointmentCount - 1);
    Store("last");
    ASSERT_EQ(program.Settings.AppointmentCount, kMaxAppointmentCount);
    ASSERT_EQ(store.Appointments.size(), 32768u);
    store.WorkingAppointment = AppointmentRecord{.EventDate = "one too many"};
    EXPECT_THROW(StoreWorkingAppointment(store, program.Settings), AppointmentStoreFull);
    EXPECT_EQ(store.Appointments.size(), 32768u);
    EXPECT_EQ(store.Appointments.back(), AppointmentRecord{});
    EXPECT_EQ(program.Settings.AppointmentCount, kMaxAppointmentCount);
    Store("last", "FF");  // a date already stored can still be changed
    EXPECT_EQ(store.Appointments[32766].Heading, "FF");
}

TEST_F(StoreTest, AFolderThatCannotBeWrittenIsReportedOnceAndKeepsMemory) {
    // Works for any user: the program folder's path runs through a plain file.
    t.folder.Write("plain", {1});
    // The folder path runs through a plain file, so every write there fails.
    Program blocked(t.folder.Path() / "plain" / "sub", t.clock, t.desktop);
    blocked.Store.WorkingAppointment = SampleRecord();
    StoreWorkingAppointment(blocked.Store, blocked.Settings);
    SaveAppointments(blocked);
    // The second failing save adds no message. The single message names the blocked folder.
    SaveAppointments(blocked);
    ASSERT_EQ(t.desktop.Messages.size(), 1u);
    EXPECT_NE(t.desktop.Messages[0].find((t.folder.Path() / "plain" / "sub").string()),
              std::string::npos);
    EXPECT_EQ(blocked.Store.Appointments[0], SampleRecord());
    EXPECT_EQ(blocked.Settings.AppointmentCount, 1);
}

// A directory at the appointment file's path makes the load fail. The next save is refused with
// did not save, and the settings file stays as written.
TEST_F(StoreTest, AFailedSaveLeavesBothFilesAsTheyWere) {
    const Bytes settings = {0x01, 0x00, 'L', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    t.folder.Write(kSettingsFileName, settings);
    // A folder where the appointment file should be: neither read nor replaced, even by root.
    std::filesystem::create_directory(t.folder.Path() / kAppointmentFileName);
    LoadAppointments(store, program.Settings, program.Data, t.desktop);
    ASSERT_EQ(t.desktop.Messages.size(), 1u);
    EXPECT_NE(t.desktop.Messages[0].find("cannot read"), std::string::npos);
    Store("1/03/2024");
    SaveAppointments(program);
    ASSERT_EQ(t.desktop.Messages.size(), 2u);
    EXPECT_NE(t.desktop.Messages[1].find("did not save"), std::string::npos);
    EXPECT_EQ(t.folder.Read(kSettingsFileName), settings);
    EXPECT_TRUE(std::filesystem::is_directory(t.folder.Path() / kAppointmentFileName));

    store.FileUnreadable = false;  // as if the load had worked: the write itself fails
    SaveAppointments(program);
    ASSERT_EQ(t.desktop.Messages.size(), 3u);
    EXPECT_NE(t.desktop.Messages[2].find("cannot save"), std::string::npos);
    EXPECT_EQ(t.folder.Read(kSettingsFileName), settings) << "settings follow only a saved file";
    EXPECT_EQ(store.Appointments[0].EventDate, "1/03/2024");
}

// A 70000-character heading cannot be encoded, so the save names the record's date and creates
// neither file.
TEST_F(StoreTest, ATextTooLongIsReportedAndNothingIsWritten) {
    Store("1/03/2024", std::string(70000, 'A'));
    SaveAppointments(program);
    ASSERT_EQ(t.desktop.Messages.size(), 1u);
    EXPECT_NE(t.desktop.Messages[0].find("1/03/2024"), std::string::npos);
    EXPECT_FALSE(t.folder.Exists(kAppointmentFileName));
    EXPECT_FALSE(t.folder.Exists(kSettingsFileName));
}

// An appointment file that is no regular file is reported as unreadable and never written
// over; a FIFO is not waited on.
TEST_F(StoreTest, AnAppointmentFileThatIsNoRegularFileIsUnreadable) {
    namespace fs = std::filesystem;
    const fs::path details = t.folder.Path() / kAppointmentFileName;
    // A FIFO would block an open for reading until a writer appears. A symlink to /dev/zero never
    // reaches an end.
    for (const char* kind : {"fifo", "device"}) {
        SCOPED_TRACE(kind);
        fs::remove(details);
        if (kind == std::string("fifo"))
            ASSERT_EQ(::mkfifo(details.c_str(), 0600), 0);
        else
            fs::create_symlink("/dev/zero", details);
        t.desktop.Messages.clear();
        // The load runs on another thread, so a load stuck in open is caught after five seconds
        // instead of hanging the test.
        auto load = std::async(std::launch::async, [&] {
            LoadAppointments(store, program.Settings, program.Data, t.desktop);
        });
        if (load.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // Let the waiting open go before failing.
            const int writer = ::open(details.c_str(), O_WRONLY | O_NONBLOCK);
            load.wait();
            ::close(writer);
            FAIL() << "the load waited on the file";
        }
        EXPECT_TRUE(store.FileUnreadable);
        ASSERT_EQ(t.desktop.Messages.size(), 1u);
        EXPECT_NE(t.desktop.Messages[0].find("not a regular file"), std::string::npos)
            << t.desktop.Messages[0];
        // The save after an unreadable load returns false, and the path keeps its file type.
        EXPECT_FALSE(SaveAppointments(program));
        EXPECT_EQ(fs::symlink_status(details).type(),
                  kind == std::string("fifo") ? fs::file_type::fifo : fs::file_type::symlink);
    }
}

}  // namespace
}  // namespace brindle
