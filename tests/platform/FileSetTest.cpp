/*
 * Checks that saving the two-file appointment store (the settings file carrying the count, and
 * Details.amc carrying the records) always leaves a fresh start with the whole old pair or the
 * whole new one. This holds whether the process ends or a call fails at any point. It also checks
 * that start-up finishes or drops an interrupted save. ReadPair decodes both files straight from
 * their bytes, so the checks do not rest on the program's readers. The SavePair fixture saves
 * records 1..2, keeps those bytes, and adds 3..5 in memory; each trial restores the bytes, injects
 * a fault at one numbered file call, saves, and StartAfresh loads the folder with a separate
 * program.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "events/Events.h"
#include "events/Settings.h"
#include "events/Startup.h"
#include "fakes/CalendarFixture.h"
#include "fakes/FaultyFileSystem.h"
#include "platform/FileSet.h"
#include "store/AppointmentFile.h"

namespace brindle {
namespace {

namespace fs = std::filesystem;
using test::FaultyFileSystem;

// The two files read straight from their layout, without the program's own readers.
struct PairOnDisk {
    // Stays -1 when the settings file is too short for its header, so the record loop below runs
    // zero times.
    int Count = -1;
    // The last one is the empty record stored after the real ones, which Records() also appends.
    std::vector<AppointmentRecord> Records;  // Count + 1 of them
    bool Whole = true;                       // Details.amc held every one of them
};

PairOnDisk ReadPair(const test::TempFolder& folder) {
    PairOnDisk pair;
    const Bytes vod = folder.Read(kSettingsFileName);
    const Bytes details = folder.Read(kAppointmentFileName);
    // A settings file shorter than the two-byte length prefix leaves Count at -1.
    if (vod.size() < 2)
        return pair;
    // Little-endian length of the text ahead of the count; for {1, 0, 'M', 1, 0, ...} letter is 1,
    // so the count sits at bytes 3 and 4 and reads 1.
    const std::size_t letter = vod[0] | (vod[1] << 8);
    if (vod.size() < 4 + letter)
        return pair;
    // Read as signed 16 bits, so the bytes FF FF give -1 rather than 65535.
    pair.Count = static_cast<std::int16_t>(vod[2 + letter] | (vod[3 + letter] << 8));
    std::size_t at = 0;
    // Hands out the next n bytes; on a short file it sets Whole false, jumps to the end and
    // returns null, so every later read comes back as zero or empty and the record loop still
    // finishes.
    auto take = [&](std::size_t n) {
        if (details.size() - at < n || at > details.size()) {
            pair.Whole = false;
            at = details.size();
            return static_cast<const std::uint8_t*>(nullptr);
        }
        const std::uint8_t* p = details.data() + at;
        at += n;
        return p;
    };
    // Little-endian, and 0 once the bytes have run out.
    auto i16 = [&] {
        const std::uint8_t* p = take(2);
        return p ? static_cast<std::int16_t>(p[0] | (p[1] << 8)) : std::int16_t(0);
    };
    auto i32 = [&] {
        // Copies the four bytes in host order, 0 when they have run out.
        const std::uint8_t* p = take(4);
        std::uint32_t v = 0;
        if (p)
            std::memcpy(&v, p, 4);
        return static_cast<std::int32_t>(v);
    };
    // The same four bytes taken as a float, as ClipStart and ClipEnd are stored.
    auto f32 = [&] {
        const std::int32_t v = i32();
        float f;
        std::memcpy(&f, &v, 4);
        return f;
    };
    // An unsigned 16-bit length, then that many bytes, so a length of FF FF means 65535 bytes, not
    // -1.
    auto text = [&] {
        const std::size_t n = static_cast<std::uint16_t>(i16());
        const std::uint8_t* p = take(n);
        return p ? std::string(reinterpret_cast<const char*>(p), n) : std::string();
    };
    // Count + 1 records with their fields in this fixed order; any other layout makes the records
    // compare unequal or sets Whole false.
    for (int i = 0; i <= pair.Count; ++i) {
        AppointmentRecord r;
        r.VideoFile = text();
        r.ClipStart = f32();
        r.ClipEnd = f32();
        r.FullScreen = i16();
        r.VideoAspect = i16();
        r.LoopVideo = i16();
        r.StartTime = text();
        r.EndTime = text();
        r.AllDay = i16();
        r.VideoReminder = i16();
        r.MemoReminder = i16();
        r.EventDate = text();
        r.Cancelled = i16();
        r.Heading = text();
        r.Body = text();
        r.SeriesNumber = i32();
        pair.Records.push_back(r);
    }
    return pair;
}

// Record i differs from every other in ClipEnd, EventDate, Heading, the Body length (40 + i) and
// SeriesNumber, so a pair mixing old and new records fails the comparisons.
AppointmentRecord Appointment(int i) {
    return {.VideoFile = "2F686F6D65",
            .ClipEnd = float(i),
            .StartTime = "09:00",
            .EndTime = "10:30",
            .VideoReminder = 1,
            .EventDate = std::to_string(i) + "/05/2026",
            .Heading = "4869" + std::to_string(i),
            .Body = std::string(size_t(40 + i), 'B'),
            .SeriesNumber = i};
}

// Records from..to plus the trailing empty record; Records(1, 2) has three entries, matching a
// count of 2.
std::vector<AppointmentRecord> Records(int from, int to) {
    std::vector<AppointmentRecord> out;
    for (int i = from; i <= to; ++i)
        out.push_back(Appointment(i));
    out.push_back({});
    return out;
}

// Sorted so that the comparisons do not depend on directory order.
std::vector<std::string> FilesIn(const test::TempFolder& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder.Path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A program whose folder holds a saved store of records 1..2 (the old pair) and whose memory
// holds records 1..5 (the new pair), ready to save through a file layer that fails on demand.
struct SavePair : ::testing::Test {
    // Members are built in declaration order, so program receives the folder, clock, desktop and
    // faulty layer already constructed; every save of this program goes through that faulty layer.
    test::TempFolder folder;
    test::FakeClock clock;
    test::FakeDesktop desktop;
    FaultyFileSystem files;
    Program program{folder.Path(), clock, desktop, files};
    Bytes oldSettings, oldDetails;

    // The first save runs before any fault is set, so the kept bytes are a good old pair; records
    // 3..5 are then only added in memory.
    void SetUp() override {
        for (int i = 1; i <= 2; ++i)
            Add(i);
        ASSERT_TRUE(SaveAppointments(program));
        oldSettings = folder.Read(kSettingsFileName);
        oldDetails = folder.Read(kAppointmentFileName);
        for (int i = 3; i <= 5; ++i)
            Add(i);
    }
    void Add(int i) {
        program.Store.WorkingAppointment = Appointment(i);
        StoreWorkingAppointment(program.Store, program.Settings);
    }
    // Removes every file, including leftovers of the last trial, writes the kept bytes back, and
    // sets SavedCount to 2 so that memory again agrees with the disk.
    void RestoreOldPair() {
        for (const std::string& name : FilesIn(folder))
            fs::remove(folder.Path() / name);
        folder.Write(kSettingsFileName, oldSettings);
        folder.Write(kAppointmentFileName, oldDetails);
        program.Store.SavedCount = 2;
    }
    // A fresh start on the folder, as after a crash: what it finds, checked from the bytes on
    // disk and by the program's own loader.
    PairOnDisk StartAfresh() {
        test::FakeDesktop freshDesktop;
        // Built without the faulty layer, so it reads the folder as a plain start would.
        Program fresh(folder.Path(), clock, freshDesktop);
        RunStartup(fresh);
        const PairOnDisk pair = ReadPair(folder);
        // A start that finds either pair must show no message.
        EXPECT_TRUE(freshDesktop.Messages.empty())
            << (freshDesktop.Messages.empty() ? "" : freshDesktop.Messages[0]);
        EXPECT_TRUE(pair.Whole);
        // The program's loader and the raw bytes must agree.
        EXPECT_EQ(fresh.Store.Appointments, pair.Records);
        // The two data files, and the moment the fresh start watched.
        EXPECT_EQ(FilesIn(folder),
                  (std::vector<std::string>{"Brindle.watch", "Details.amc", "VOD.amc"}));
        fs::remove(folder.Path() / "Brindle.watch");
        fresh.forms.Collect();
        return pair;
    }
};

// Each trial ends the process at file call `at`, counting from 1, inside a forked child, so the
// parent's fault layer and memory stay untouched; the sweep stops at the first `at` the save never
// reaches, where the child exits with 2.
TEST_F(SavePair, AProcessEndedAtAnyFileCallLeavesTheOldPairOrTheNewOne) {
    const auto oldRecords = Records(1, 2), newRecords = Records(1, 5);
    int olds = 0, news = 0, at = 1;
    for (;; ++at) {
        RestoreOldPair();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            files.FailAt(at, FaultyFileSystem::Fault::Exit);
            SaveAppointments(program);
            ::_exit(2);  // the save ran to its end before call `at`
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The injected end is a normal exit, not a signal.
        ASSERT_TRUE(WIFEXITED(status));
        const PairOnDisk pair = StartAfresh();
        // Any outcome other than the old pair must be the new pair exactly.
        if (pair.Count == 2 && pair.Records == oldRecords) {
            ++olds;
        } else {
            EXPECT_EQ(pair.Count, 5) << "ended at call " << at;
            EXPECT_EQ(pair.Records, newRecords) << "ended at call " << at;
            ++news;
        }
        if (WEXITSTATUS(status) == 2)
            break;
    }
    EXPECT_GT(at, 15) << "every call of the save was tried";
    EXPECT_GT(olds, 0);
    EXPECT_GT(news, 1);
    // The last trial, where the save finished, counts in news but held no fault, so the printout
    // leaves it out through at - 1 and news - 1.
    std::printf("process ended at each of %d file calls: %d old pairs, %d new pairs\n", at - 1,
                olds, news - 1);
}

// The same sweep, with the call failing with EIO or ENOSPC instead of ending the process; here the
// program must report the failure and keep memory in line with the disk.
TEST_F(SavePair, AFailedCallAnywhereLeavesTheOldPairOrTheNewOneAndSaysWhichHappened) {
    const auto oldRecords = Records(1, 2), newRecords = Records(1, 5);
    for (int err : {EIO, ENOSPC}) {
        int olds = 0, news = 0, at = 1;
        for (;; ++at) {
            RestoreOldPair();
            desktop.Messages.clear();
            // Cleared along with the messages so that every failed save can warn again; the check
            // below wants exactly one message per failure.
            program.Data.StorageWarned = false;
            files.FailAt(at, FaultyFileSystem::Fault::Error, err);
            const bool saved = SaveAppointments(program);
            // True when the save made at least `at` calls, so the injected failure really
            // happened; otherwise the save ran without a fault and the sweep is over.
            const bool reached = files.Calls() >= at;
            files.Heal();
            // Memory says what the disk holds.
            EXPECT_EQ(program.Store.Unsaved, !saved) << "call " << at;
            // A failed save leaves SavedCount at the old pair's 2; a full save sets it to 5.
            EXPECT_EQ(program.Store.SavedCount, saved ? 5 : 2) << "call " << at;
            EXPECT_EQ(desktop.Messages.size(), saved ? 0u : 1u) << "call " << at;
            const PairOnDisk pair = StartAfresh();
            EXPECT_EQ(pair.Records, saved ? newRecords : oldRecords) << "failed call " << at;
            (saved ? news : olds)++;
            if (!reached)
                break;
        }
        EXPECT_GT(olds, 10) << std::strerror(err);
        EXPECT_GT(news, 1) << std::strerror(err);
        std::printf("%s at each of %d file calls: %d old pairs (reported), %d new pairs\n",
                    std::strerror(err), at - 1, olds, news - 1);
    }
}

// Every write to Details.amc fails for lack of space, as on a full disk.
TEST_F(SavePair, AFullDiskNeverLeavesACountTheFileDoesNotHold) {
    files.FailWhere(
        [](const std::string& call, const std::string& path) {
            return call == "write" && path.find("Details.amc") != std::string::npos;
        },
        ENOSPC);
    EXPECT_FALSE(SaveAppointments(program));
    // Exactly one message, naming the folder and the system's text for ENOSPC.
    ASSERT_EQ(desktop.Messages.size(), 1u);
    EXPECT_NE(desktop.Messages[0].find(folder.Path().string()), std::string::npos);
    EXPECT_NE(desktop.Messages[0].find(std::strerror(ENOSPC)), std::string::npos);
    // The settings save on exit keeps the count the appointment file holds.
    SaveSettings(program);
    // The settings save that follows writes count 2, which is what Details.amc still holds, not
    // the 5 in memory, so the pair on disk stays consistent.
    EXPECT_EQ(ReadPair(folder).Count, 2);
    EXPECT_EQ(folder.Read(kAppointmentFileName), oldDetails);
    EXPECT_EQ(program.Settings.AppointmentCount, 5) << "memory keeps every appointment";
    // No temporary or marker file is left behind.
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"Details.amc", "VOD.amc"}));
}

// Leaves appointment 7 in memory but not on disk, because the save in SetUp meets a full disk;
// each test then exits the program.
struct ExitWithUnsaved : test::CalendarFixture {
    FaultyFileSystem files;
    void SetUp() override {
        // Set first, so that the fixture's program writes through the faulty layer.
        program.Data.Files = &files;
        Open("L");
        program.Store.WorkingAppointment = Appointment(7);
        StoreWorkingAppointment(program.Store, program.Settings);
        files.FailWhere(
            [](const std::string& call, const std::string& path) {
                return call == "write" && path.find("Details.amc") != std::string::npos;
            },
            ENOSPC);
        ASSERT_FALSE(SaveAppointments(program));
    }
};

TEST_F(ExitWithUnsaved, TheUserTriesAgainUntilItWorks) {
    // The first attempt on exit still finds the disk full; space is freed before the second.
    int fullDiskWrites = 1;
    // Only the first matching write fails: fullDiskWrites-- > 0 is true at 1 and false from 0 on.
    files.FailWhere(
        [&](const std::string& call, const std::string& path) {
            return call == "write" && path.find("Details.amc") != std::string::npos &&
                   fullDiskWrites-- > 0;
        },
        ENOSPC);
    t.desktop.TryAgainAnswers = {true, true, true};
    ExitProgram(program);
    // Only two questions are asked although three yes answers are ready, so the exit stops asking
    // once the save works; the first question names the folder.
    ASSERT_EQ(t.desktop.Questions.size(), 2u);
    EXPECT_NE(t.desktop.Questions[0].find(t.folder.Path().string()), std::string::npos);
    // The file now holds appointment 7 and the trailing empty record.
    EXPECT_EQ(ReadPair(t.folder).Records, Records(7, 7));
    EXPECT_FALSE(program.Store.Unsaved);
    // Every form is unloaded by the exit.
    EXPECT_TRUE(program.forms.LoadedNames().empty());
}

// The disk stays full, so the yes answer retries and fails again, and the no answer then leaves
// without saving.
TEST_F(ExitWithUnsaved, LeavingWithoutSavingKeepsTheOldFilesWhole) {
    t.desktop.TryAgainAnswers = {true, false};
    ExitProgram(program);
    EXPECT_EQ(t.desktop.Questions.size(), 2u);
    const PairOnDisk pair = ReadPair(t.folder);
    // Count 0 with only the trailing empty record: the pair from before appointment 7, still
    // intact.
    EXPECT_EQ(pair.Count, 0);
    EXPECT_EQ(pair.Records, std::vector<AppointmentRecord>(1));
    EXPECT_TRUE(program.forms.LoadedNames().empty());
}

// First case: a settings file already holding count 1, an old Details.amc of 38 zero bytes, the
// new Details.amc.new, and the marker listing both file names, one per line.
TEST(StartUp, RemovesOnlyTheProgramsOwnLeftoversAndFinishesACommittedSave) {
    test::TestProgram t;
    const Bytes newDetails = EncodeAppointmentFile(AppointmentList(Records(1, 1)));
    // A save that took effect: the settings were renamed, the appointments not yet.
    t.folder.Write(kSettingsFileName, {1, 0, 'M', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    t.folder.Write(kAppointmentFileName, Bytes(38, 0));
    t.folder.Write("Details.amc.new", newDetails);
    t.folder.Write(kSaveMarkerName, {'V', 'O', 'D', '.', 'a', 'm', 'c', '\n', 'D', 'e',
                                     't', 'a', 'i', 'l', 's', '.', 'a', 'm',  'c', '\n'});
    // Names that start-up treats as its own leftovers, among them tmp- names with a six-character
    // suffix.
    const std::vector<std::string> leftovers = {"Brindle.save.new", "VOD.amc.tmp-AbC123",
                                                "Details.amc.tmp-x9Z0qw"};
    // Look-alikes that must survive: a seven-character tmp- suffix, a .new file of another name,
    // and a backup.
    const std::vector<std::string> others = {"notes.txt", "VOD.amc.tmp-toolong1", "other.new",
                                             "Details.amc.bak"};
    for (const auto& name : leftovers)
        t.folder.Write(name, {1, 2, 3});
    for (const auto& name : others)
        t.folder.Write(name, {4});
    RunStartup(t.program);
    EXPECT_TRUE(t.desktop.Messages.empty());
    // The marker shows that the save took effect, so start-up moves Details.amc.new into place.
    EXPECT_EQ(t.folder.Read(kAppointmentFileName), newDetails);
    EXPECT_EQ(t.program.Store.Appointments, Records(1, 1));
    std::vector<std::string> expected = others;
    expected.insert(expected.end(), {"Brindle.watch", "Details.amc", "VOD.amc"});
    std::sort(expected.begin(), expected.end());
    // The leftovers and the marker are gone, and the look-alikes are kept.
    EXPECT_EQ(FilesIn(t.folder), expected);
    t.program.forms.Collect();

    // Without a marker the ".new" files of an unfinished save are dropped, the old pair kept.
    test::TestProgram u;
    // Second case: count 0 in the settings file and a VOD.amc.new claiming 9 records, with no
    // marker.
    u.folder.Write(kSettingsFileName, {1, 0, 'L', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    u.folder.Write("VOD.amc.new", {1, 0, 'S', 9, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    u.folder.Write("Details.amc.new", newDetails);
    RunStartup(u.program);
    // The old settings file stands: count 0 and the LargeForm window.
    EXPECT_EQ(u.program.Settings.AppointmentCount, 0);
    EXPECT_EQ(u.program.CalendarWindow->Name, "LargeForm");
    // Both .new files are gone and no Details.amc appears.
    EXPECT_EQ(FilesIn(u.folder), (std::vector<std::string>{"Brindle.watch", "VOD.amc"}));
    u.program.forms.Collect();
}

// Start-up on an unchanged store must write nothing; each row changes one thing, and only the file
// it affects may be renamed into place.
TEST(StartUp, WritesOnlyTheFilesWhoseBytesChange) {
    // A store left by a run: two records saved, the program ended.
    test::TestProgram first;
    RunStartup(first.program);
    for (int i = 1; i <= 2; ++i) {
        first.program.Store.WorkingAppointment = Appointment(i);
        StoreWorkingAppointment(first.program.Store, first.program.Settings);
    }
    ASSERT_TRUE(SaveAppointments(first.program));
    ExitProgram(first.program);
    first.program.forms.Collect();
    const fs::path folder = first.folder.Path();
    struct Row {
        const char* what;
        std::function<void()> before;  // what happens to the folder before the start
        std::vector<std::string> renamed;
    };
    const Row rows[] = {
        {"an intact store", [] {}, {}},
        {"the watched moment missing",
         [&] { fs::remove(folder / "Brindle.watch"); },
         {"Brindle.watch"}},
        {"a size letter the start replaces",
         [&] {
             Bytes settings = first.folder.Read(kSettingsFileName);
             // A lowercase size letter, which start-up replaces, so VOD.amc is rewritten.
             settings[2] = 'l';
             first.folder.Write(kSettingsFileName, settings);
         },
         {"VOD.amc"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Read before each row, so that the check below proves Details.amc was not rewritten.
        const Bytes details = first.folder.Read(kAppointmentFileName);
        row.before();
        // Every call that changes the folder, noted without failing it.
        std::vector<std::string> changes, renamed;
        FaultyFileSystem files;
        // The predicate never fails a call and only records the calls that change the folder, so
        // EIO is never returned.
        files.FailWhere(
            [&](const std::string& call, const std::string& path) {
                // Opening a .new file counts as a change, since it creates one.
                if (call == "write" || call == "fsync" || call == "rename" || call == "unlink" ||
                    (call == "open" && path.ends_with(".new")))
                    changes.push_back(call + " " + fs::path(path).filename().string());
                if (call == "rename")
                    renamed.push_back(fs::path(path).filename().string());
                return false;
            },
            EIO);
        test::FakeClock clock;
        test::FakeDesktop desktop;
        Program program(folder, clock, desktop, files);
        RunStartup(program);
        EXPECT_EQ(renamed, row.renamed);
        // With nothing renamed, no write, flush, unlink or .new open may happen either.
        if (row.renamed.empty()) {
            EXPECT_EQ(changes, std::vector<std::string>{});
        }
        EXPECT_EQ(program.Store.Appointments, Records(1, 2));
        EXPECT_EQ(first.folder.Read(kAppointmentFileName), details);
        EXPECT_TRUE(desktop.Messages.empty());
        program.forms.Collect();
    }
}

// The EACCES comes from the file layer, not from folder permissions, so the check holds even when
// the tests run as root.
TEST(StartUp, AFolderNobodyMayWriteIsReportedOnceEvenForRoot) {
    test::TestProgram t;
    // A size letter the start replaces, so that it has something to write.
    const Bytes old = {0x01, 0x00, 'm', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    t.folder.Write(kSettingsFileName, old);
    FaultyFileSystem files;
    // Creating files is refused; reading still works.
    files.FailWhere(
        [](const std::string& call, const std::string& path) {
            return call == "open" && path.find(".new") != std::string::npos;
        },
        EACCES);
    t.program.Data.Files = &files;
    RunStartup(t.program);
    SaveSettings(t.program);
    // Both the start-up and the later settings save fail, yet the user is told only once, with the
    // folder and the system's text for EACCES.
    ASSERT_EQ(t.desktop.Messages.size(), 1u);
    EXPECT_NE(t.desktop.Messages[0].find(t.folder.Path().string()), std::string::npos);
    EXPECT_NE(t.desktop.Messages[0].find(std::strerror(EACCES)), std::string::npos);
    // The old bytes stay untouched.
    EXPECT_EQ(t.folder.Read(kSettingsFileName), old);
    EXPECT_EQ(t.program.CalendarWindow->Name, "LargeForm");
    files.Heal();
    // Once the layer is healed, the next settings save writes the replaced letter L with count 0.
    SaveSettings(t.program);
    EXPECT_EQ(t.folder.Read(kSettingsFileName), Bytes({1, 0, 'L', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}))
        << "written once the folder may be written";
    t.program.forms.Collect();
}

}  // namespace
}  // namespace brindle
