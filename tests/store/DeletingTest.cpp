/*
 * Drives the single and series deletions, and the button handlers that ask before them, against a
 * store saved in a temporary folder. The fixture builds a Program over a fake clock, a fake
 * desktop and a file system that can be made to fail at a chosen call. Saved puts records plus a
 * trailing blank spare into memory and into both files. Remaining, DetailsOf and SettingsOf give
 * what memory and the two files should hold afterwards. Each test compares the records left, the
 * count in the settings, the exact file bytes and the Unsaved flag.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "events/Settings.h"
#include "fakes/FaultyFileSystem.h"
#include "fakes/TestProgram.h"
#include "platform/FileSet.h"
#include "store/AppointmentFile.h"
#include "store/Deleting.h"
#include "store/SettingsFile.h"

namespace brindle {
namespace {

using test::FaultyFileSystem;

// Series defaults to 0, and the heading only tells apart records that share a date.
AppointmentRecord Record(const std::string& date, std::int32_t series = 0,
                         const std::string& heading = "") {
    return {.StartTime = "09:00", .EventDate = date, .Heading = heading, .SeriesNumber = series};
}

struct DeletingTest : ::testing::Test {
    test::TempFolder folder;
    test::FakeClock clock;
    test::FakeDesktop desktop;
    FaultyFileSystem files;
    // Members are built in declaration order, so the folder, clock, desktop and file system exist
    // before the Program that is given them.
    Program program{folder.Path(), clock, desktop, files};
    AppointmentStore& store = program.Store;
    SettingsRecord& settings = program.Settings;

    // The store holds `records` (and the spare), saved in both files.
    void Saved(const std::vector<AppointmentRecord>& records) {
        store.Appointments = AppointmentList(records);
        // The blank spare always ends the list, and AppointmentCount counts only the records
        // before it.
        store.Appointments.push_back({});
        settings.AppointmentCount = static_cast<std::int16_t>(records.size());
        // A fixed value keeps the encoded settings bytes the same in every round.
        settings.LastSeriesNumber = 9;
        ASSERT_TRUE(SaveAppointments(program));
    }
    std::vector<AppointmentRecord> Remaining() const {
        std::vector<AppointmentRecord> out;
        // i + 1 < size stops before the spare.
        for (std::size_t i = 0; i + 1 < store.Appointments.size(); ++i)
            out.push_back(store.Appointments[i]);
        return out;
    }
    // The files exactly as a save of `records` writes them anew.
    Bytes DetailsOf(std::vector<AppointmentRecord> records) const {
        // Encoded from scratch with the spare appended, so these bytes carry nothing of any older
        // file.
        records.push_back({});
        return EncodeAppointmentFile(AppointmentList(records));
    }
    Bytes SettingsOf(std::size_t count) const {
        // A copy of the current settings with only the count changed, so it matches what the
        // deletion itself writes.
        SettingsRecord r = settings;
        r.AppointmentCount = static_cast<std::int16_t>(count);
        return EncodeSettings(r);
    }
};

TEST_F(DeletingTest, DeletingTheOnlyAppointmentLeavesOneBlankRecordInFilesWrittenAnew) {
    Saved({Record("7/03/2024", 0, "4142")});
    // Both files hold more than their records: a deletion writes them anew all the same.
    Bytes details = folder.Read(kAppointmentFileName), vod = folder.Read(kSettingsFileName);
    // Padding after the records in both files; the exact comparisons below show a deletion drops
    // it instead of keeping an old tail.
    details.insert(details.end(), 500, 0xAB);
    vod.insert(vod.end(), 7, 0xCD);
    folder.Write(kAppointmentFileName, details);
    folder.Write(kSettingsFileName, vod);

    store.WorkingAppointment = Record("7/03/2024");
    const DeleteOutcome out = DeleteSingleOccurrence(store, settings, program.Data, desktop);
    EXPECT_EQ(out.Removed, 1);
    EXPECT_EQ(out.MarkerDay, 7);
    EXPECT_TRUE(out.Saved);
    EXPECT_EQ(settings.AppointmentCount, 0);
    EXPECT_EQ(store.Appointments, std::vector<AppointmentRecord>(1));
    // Only the blank spare is left, written as zero bytes, with the padding gone.
    EXPECT_EQ(folder.Read(kAppointmentFileName), Bytes(38, 0));
    EXPECT_EQ(folder.Read(kSettingsFileName), SettingsOf(0));
    EXPECT_FALSE(store.Unsaved);
    EXPECT_TRUE(desktop.Messages.empty());
}

TEST_F(DeletingTest, DeletingAllRemovesEveryRecordOfTheSeriesAndKeepsTheOrderOfTheRest) {
    const std::vector<AppointmentRecord> before = {
        Record("1/03/2024", 0, "01"), Record("3/03/2024", 7),      Record("4/03/2024", 7),
        Record("2/03/2024", 8, "02"), Record("00/00/00", 0, "03"), Record("1/02/2024", 7),
        Record("5/03/2024", 0, "04"), Record("5/04/2024", 7),      Record("6/04/2024", 7),
    };
    Saved(before);
    store.WorkingAppointment = Record("4/03/2024", 7);
    const DeleteOutcome out = DeleteAllOccurrences(store, settings, program.Data, desktop);
    EXPECT_EQ(out.Removed, 5);
    // The marker day is the day of the working date, 4/03/2024.
    EXPECT_EQ(out.MarkerDay, 4);
    EXPECT_TRUE(out.Saved);
    const std::vector<AppointmentRecord> after = {before[0], before[3], before[4], before[6]};
    EXPECT_EQ(Remaining(), after);
    EXPECT_EQ(settings.AppointmentCount, 4);
    EXPECT_EQ(store.Appointments.back(), AppointmentRecord{});
    EXPECT_EQ(folder.Read(kAppointmentFileName), DetailsOf(after));
    EXPECT_EQ(folder.Read(kSettingsFileName), SettingsOf(4));
    // The lookup by date follows the records that moved.
    store.WorkingAppointment.EventDate = "5/03/2024";
    ASSERT_TRUE(FindAppointmentForDate(store));
    EXPECT_EQ(store.FoundIndex, 3);
}

TEST_F(DeletingTest, WhatEachDeletionRemovesAndWhetherItWrites) {
    struct Row {
        const char* what;
        bool all;
        AppointmentRecord working;
        std::vector<int> kept;  // indexes into `before`
        bool written;
        int markerDay;
    };
    const std::vector<AppointmentRecord> before = {
        Record("1/03/2024", 0, "01"), Record("2/03/2024", 4), Record("1/03/2024", 0, "02"),
        Record("00/00/00"),           Record("3/03/2024", 4),
    };
    // Single deletions remove the first record on the working date, so 1/03/2024 drops index 0 and
    // keeps index 2. With series 0, deleting all removes the same one record. A date with no
    // record removes and writes nothing, and the spare's empty date is never matched. Deleting all
    // still writes both files when it removes nothing, and reports the working date's day, 9.
    const Row rows[] = {
        {"one occurrence of a series", false, Record("2/03/2024", 4), {0, 2, 3, 4}, true, 2},
        {"the first of two records of a date", false, Record("1/03/2024"), {1, 2, 3, 4}, true, 1},
        {"the main video record", false, Record("00/00/00"), {0, 1, 2, 4}, true, 0},
        {"a date without a record", false, Record("9/03/2024"), {0, 1, 2, 3, 4}, false, 0},
        {"the spare's empty date", false, Record(""), {0, 1, 2, 3, 4}, false, 0},
        {"all of a series", true, Record("3/03/2024", 4), {0, 2, 3}, true, 3},
        {"all of a single event", true, Record("1/03/2024"), {1, 2, 3, 4}, true, 1},
        {"all of a series no record holds", true, Record("9/03/2024", 6), {0, 1, 2, 3, 4}, true, 9},
        {"all of a single event without a record",
         true,
         Record("9/03/2024"),
         {0, 1, 2, 3, 4},
         true,
         9},
    };
    for (const Row& row : rows) {
        Saved(before);
        // Removing both files after the save lets the existence check below show whether the
        // deletion wrote.
        std::filesystem::remove(folder.Path() / kAppointmentFileName);
        std::filesystem::remove(folder.Path() / kSettingsFileName);
        store.WorkingAppointment = row.working;
        const DeleteOutcome out =
            row.all ? DeleteAllOccurrences(store, settings, program.Data, desktop)
                    : DeleteSingleOccurrence(store, settings, program.Data, desktop);
        std::vector<AppointmentRecord> kept;
        for (int i : row.kept)
            kept.push_back(before[std::size_t(i)]);
        EXPECT_EQ(Remaining(), kept) << row.what;
        EXPECT_EQ(out.Removed, int(before.size() - kept.size())) << row.what;
        EXPECT_EQ(settings.AppointmentCount, std::int16_t(kept.size())) << row.what;
        EXPECT_EQ(out.MarkerDay, row.markerDay) << row.what;
        EXPECT_EQ(out.Saved, row.written) << row.what;
        EXPECT_EQ(folder.Exists(kAppointmentFileName), row.written) << row.what;
        if (row.written) {
            EXPECT_EQ(folder.Read(kAppointmentFileName), DetailsOf(kept)) << row.what;
        }
        // Unsaved ends false both when the files were written and when nothing changed.
        EXPECT_EQ(store.Unsaved, false) << row.what;
    }
    EXPECT_TRUE(desktop.Messages.empty());
}

TEST_F(DeletingTest, TheButtonsAskFirstAndCancelChangesNothing) {
    const std::vector<AppointmentRecord> before = {Record("1/03/2024", 3), Record("2/03/2024", 3),
                                                   Record("3/03/2024")};
    struct Row {
        const char* what;
        bool all;
        bool ok;
        bool latch;
        std::size_t remaining;
    };
    const Row rows[] = {
        {"single, cancelled", false, false, false, 3},
        {"single, OK", false, true, false, 2},
        {"single, OK, latched", false, true, true, 3},
        {"all, cancelled", true, false, false, 3},
        {"all, OK", true, true, false, 1},
    };
    for (const Row& row : rows) {
        Saved(before);
        const Bytes details = folder.Read(kAppointmentFileName);
        const Bytes vod = folder.Read(kSettingsFileName);
        desktop.Confirmations.clear();
        // The fake desktop answers the one OK/Cancel question with the row's choice.
        desktop.OkCancelAnswers = {row.ok};
        store.WorkingAppointment = Record("2/03/2024", 3);
        // DeleteButtonClick takes the latch by reference, so a copy is passed and read back. Per
        // the rows, OK sets it, and a latch already set stops the deletion.
        bool latch = row.latch;
        const DeleteButtonOutcome out =
            row.all ? DeleteAllButClick(store, settings, program.Data, desktop)
                    : DeleteButtonClick(store, settings, program.Data, desktop, latch);
        // Exactly one question is asked per click, and its text depends on the button.
        EXPECT_EQ(desktop.Confirmations,
                  std::vector<std::string>{
                      row.all ? "Are you sure you want to delete all \r\nRepeating events that "
                                "are linked to this Event entry?"
                              : "Are you sure you want to delete this entry?"})
            << row.what;
        EXPECT_EQ(out.Confirmed, row.ok) << row.what;
        EXPECT_EQ(store.Appointments.size(), row.remaining + 1) << row.what;
        // Deleting all removes both series 3 records, leaving 3/03/2024; a single deletion removes
        // only 2/03/2024.
        EXPECT_EQ(out.Deleted.Removed, int(3 - row.remaining)) << row.what;
        if (!row.all) {
            EXPECT_EQ(latch, row.ok || row.latch) << row.what;
        }
        // Whenever nothing was removed, memory and both files stay byte for byte as saved.
        if (row.remaining == 3) {
            EXPECT_EQ(Remaining(), before) << row.what;
            EXPECT_EQ(folder.Read(kAppointmentFileName), details) << row.what;
            EXPECT_EQ(folder.Read(kSettingsFileName), vod) << row.what;
        }
    }
}

// The deletion is saved as one pair: whichever file call fails, the folder holds the old pair,
// reported, or the new one.
TEST_F(DeletingTest, AFailedWriteLeavesTheOldFilesWholeAndSaysSo) {
    const std::vector<AppointmentRecord> before = {Record("1/03/2024", 2), Record("2/03/2024"),
                                                   Record("3/03/2024", 2)};
    const std::vector<AppointmentRecord> after = {before[1]};
    int olds = 0, news = 0;
    // Fails the at-th file call of the deletion's save with ENOSPC, one call further each round,
    // until a round no longer reaches the failing call.
    for (int at = 1;; ++at) {
        // Healed before Saved, so the setup's own save cannot fail.
        files.Heal();
        Saved(before);
        const Bytes oldDetails = folder.Read(kAppointmentFileName);
        const Bytes oldVod = folder.Read(kSettingsFileName);
        desktop.Messages.clear();
        // Messages and StorageWarned are cleared each round so every round starts from the same
        // state.
        program.Data.StorageWarned = false;
        store.WorkingAppointment = Record("3/03/2024", 2);
        files.FailAt(at, FaultyFileSystem::Fault::Error, ENOSPC);
        const DeleteOutcome out = DeleteAllOccurrences(store, settings, program.Data, desktop);
        const bool reached = files.Hit();
        files.Heal();
        // Checked only after FinishInterruptedSave has run on both files with no faults, so a save
        // cut off between the two files must still leave one whole pair.
        FinishInterruptedSave(files, folder.Path(), {kSettingsFileName, kAppointmentFileName});
        EXPECT_EQ(out.Removed, 2) << "call " << at;
        EXPECT_EQ(Remaining(), after) << "memory keeps the deletion, call " << at;
        // Unsaved is the reverse of Saved: an unwritten deletion stays pending in memory.
        EXPECT_EQ(store.Unsaved, !out.Saved) << "call " << at;
        if (out.Saved) {
            ++news;
            EXPECT_TRUE(desktop.Messages.empty()) << "call " << at;
            EXPECT_EQ(folder.Read(kAppointmentFileName), DetailsOf(after)) << "call " << at;
            EXPECT_EQ(folder.Read(kSettingsFileName), SettingsOf(1)) << "call " << at;
        } else {
            ++olds;
            ASSERT_EQ(desktop.Messages.size(), 1u) << "call " << at;
            // The single message carries the system's text for the injected error.
            EXPECT_NE(desktop.Messages[0].find(std::strerror(ENOSPC)), std::string::npos);
            EXPECT_EQ(folder.Read(kAppointmentFileName), oldDetails) << "call " << at;
            EXPECT_EQ(folder.Read(kSettingsFileName), oldVod) << "call " << at;
            // SavedCount still names the three records the old files hold.
            EXPECT_EQ(store.SavedCount, 3) << "call " << at;
            // The next save, once the disk has room, writes the files anew too.
            ASSERT_TRUE(SaveAppointments(program)) << "call " << at;
            EXPECT_EQ(folder.Read(kAppointmentFileName), DetailsOf(after)) << "call " << at;
        }
        // Once the failure was never hit, every file call of the save has been failed once and the
        // loop ends.
        if (!reached)
            break;
    }
    // Many call points must fall back to the old pair, and at least the last round must write the
    // new one.
    EXPECT_GT(olds, 5);
    EXPECT_GT(news, 0);
}

}  // namespace
}  // namespace brindle
