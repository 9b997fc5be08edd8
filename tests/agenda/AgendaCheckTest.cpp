#include <gtest/gtest.h>
#include <sys/resource.h>

#include <functional>

#include "agenda/AgendaFixture.h"
#include "agenda/SampleStore.h"
#include "store/DateText.h"

namespace brindle {
namespace {

using test::RunAgenda;
using test::RunResult;
using test::TempFolder;

// One kind of damage in an otherwise sound store (changed in its stored form): check names it,
// exits 1, repairs nothing.
TEST(AgendaCheck, FindsEachKindOfDamage) {
    const AppointmentRecord good{
        .StartTime = "09:00", .EndTime = "10:00", .EventDate = "6/03/2025", .Heading = "Good"};
    using Change = std::function<void(std::vector<AppointmentRecord>&, SettingsRecord&)>;
    auto stored = [](std::function<void(AppointmentRecord&)> f) {
        return [f](std::vector<AppointmentRecord>& r, SettingsRecord&) { f(r[1]); };
    };
    struct Row {
        const char* finding;
        Change change;
    };
    const Row rows[] = {
        {"the heading has an odd number of characters",
         stored([](AppointmentRecord& r) { r.Heading = "ABC"; })},
        {"the body holds 'x', which is no hex digit",
         stored([](AppointmentRecord& r) { r.Body = "0x"; })},
        {"the heading is no UTF-8 text", stored([](AppointmentRecord& r) {
             r.Heading = EncodeText(ScramblingKeys{}.TextKey, "caf\xE9");
         })},
        {"the date is no date", stored([](AppointmentRecord& r) { r.EventDate = "31/02/2025"; })},
        {"the date is not in the stored form '5/03/2025'",
         stored([](AppointmentRecord& r) { r.EventDate = "05/03/2025"; })},
        {"the record has no date", stored([](AppointmentRecord& r) { r.EventDate = ""; })},
        {"the start time '9 o'clock' is no time of day",
         stored([](AppointmentRecord& r) { r.StartTime = "9 o'clock"; })},
        {"the flag AllDay holds 2 instead of 0 or 1",
         stored([](AppointmentRecord& r) { r.AllDay = 2; })},
        {"the series number 9 was never handed out (the last one is 7)",
         stored([](AppointmentRecord& r) { r.SeriesNumber = 9; })},
        {"record 2 ('6/03/2025'): record 1 has the same date",
         [&](std::vector<AppointmentRecord>& r, SettingsRecord&) { r.push_back(r[1]); }},
        {"the window size letter 'X' is none of L, M and S",
         [](std::vector<AppointmentRecord>&, SettingsRecord& s) { s.SizeLetter = "X"; }},
        {"SnoozeMinutes holds 15",
         [](std::vector<AppointmentRecord>&, SettingsRecord& s) { s.SnoozeMinutes = 15; }},
    };
    for (const Row& row : rows) {
        std::vector<AppointmentRecord> records{{.EventDate = "00/00/00"}, test::Scrambled(good)};
        SettingsRecord settings{.SizeLetter = "L", .LastSeriesNumber = 7};
        row.change(records, settings);
        TempFolder store;
        test::WriteStoredRecords(store, records, settings);
        const Bytes details = store.Read(kAppointmentFileName);
        const RunResult r = RunAgenda(store.Path(), {"check"});
        EXPECT_EQ(r.Status, 1) << row.finding << "\n" << r.Out;
        EXPECT_NE(r.Out.find(row.finding), std::string::npos) << row.finding << "\n" << r.Out;
        EXPECT_NE(r.Out.find("1 problems found"), std::string::npos) << r.Out;
        EXPECT_EQ(store.Read(kAppointmentFileName), details);
    }
}

// The length of Details.amc against VOD.amc's count.
TEST(AgendaCheck, FindsAFileShorterOrLongerThanTheCount) {
    const std::vector<AppointmentRecord> two{
        {.StartTime = "09:00", .EndTime = "10:00", .EventDate = "6/03/2025"},
        {.StartTime = "09:00", .EndTime = "10:00", .EventDate = "7/03/2025"}};
    struct Row {
        const char* what;
        std::function<void(TempFolder&)> damage;
        std::string finding;
    };
    const Row rows[] = {
        {"cut inside the second record",
         [](TempFolder& f) {
             Bytes b = f.Read(kAppointmentFileName);
             b.resize(70);
             f.Write(kAppointmentFileName, b);
         },
         "Details.amc is short: it holds 1 whole records of the 2 appointments"},
        {"no appointment file",
         [](TempFolder& f) { std::filesystem::remove(f.Path() / kAppointmentFileName); },
         "Details.amc is missing, but VOD.amc counts 2 appointments"},
        {"a count one too low",
         [](TempFolder& f) {
             f.Write(kSettingsFileName, EncodeSettings({.SizeLetter = "L", .AppointmentCount = 1}));
         },
         "count mismatch: record 1 ('7/03/2025'), the blank spare"},
        {"bytes behind the spare",
         [](TempFolder& f) {
             Bytes b = f.Read(kAppointmentFileName);
             b.insert(b.end(), {1, 2, 3});
             f.Write(kAppointmentFileName, b);
         },
         "count mismatch: Details.amc holds 3 bytes behind the 2 appointments"},
    };
    for (const Row& row : rows) {
        TempFolder store;
        test::WriteStore(store, two);
        row.damage(store);
        const RunResult r = RunAgenda(store.Path(), {"check"});
        EXPECT_EQ(r.Status, 1) << row.what << "\n" << r.Out;
        EXPECT_NE(r.Out.find(row.finding), std::string::npos) << row.what << "\n" << r.Out;
    }
    // The spare may be missing from the file: it reads blank all the same.
    TempFolder store;
    test::WriteStore(store, two);
    Bytes b = store.Read(kAppointmentFileName);
    b.resize(b.size() - 38);
    store.Write(kAppointmentFileName, b);
    EXPECT_EQ(RunAgenda(store.Path(), {"check"}).Status, 0);
}

// The sample store is sound; a large sound store is checked in parts, and damage is still
// found wherever it lies.
TEST(AgendaCheck, ASoundStoreOfAnySizeIsClean) {
    TempFolder store;
    test::WriteStore(store, test::SampleStore(), test::kSampleSettings);
    const RunResult sample = RunAgenda(store.Path(), {"check"});
    EXPECT_EQ(sample.Status, 0) << sample.Out;

    std::vector<AppointmentRecord> many;
    for (int i = 0; i < 20000; ++i) {
        const int day = i % 28 + 1, month = i / 28 % 12 + 1, year = 2000 + i / 336;
        many.push_back({.StartTime = "09:00",
                        .EndTime = "10:00",
                        .EventDate = MakeDateText(day, month, year),
                        .Heading = "Appointment " + std::to_string(i)});
    }
    many[17777].Heading = "\xFF";
    test::WriteStore(store, many);
    const RunResult big = RunAgenda(store.Path(), {"check"});
    EXPECT_EQ(big.Status, 1);
    EXPECT_NE(big.Out.find("20000 appointments"), std::string::npos) << big.Out;
    EXPECT_NE(big.Out.find("record 17777 ('"), std::string::npos) << big.Out;
    EXPECT_NE(big.Out.find("1 problems found"), std::string::npos) << big.Out;
}

// A badly damaged file gives a short report: of each kind of damage the first few findings and
// a count of the rest, long texts quoted by their start only, in little memory.
TEST(AgendaCheck, ABadlyDamagedFileGivesAShortReport) {
    const std::string junk(60000, '\x01');  // written as \x01 each: four times as long
    std::vector<AppointmentRecord> records;
    for (int i = 0; i < 30; ++i)
        records.push_back({.StartTime = junk, .EndTime = junk, .EventDate = junk});
    TempFolder store;
    test::WriteStoredRecords(store, records);
    ASSERT_GT(store.Read(kAppointmentFileName).size(), 5'000'000u);
    const RunResult r = RunAgenda(store.Path(), {"check"});
    rusage used{};
    ::getrusage(RUSAGE_CHILDREN, &used);
    EXPECT_EQ(r.Status, 1);
    EXPECT_LT(r.Out.size(), 8'000u) << r.Out.substr(0, 2000);
    // Every record's date and both times are no date and no time of day: 90 in all.
    EXPECT_NE(r.Out.find("90 problems found"), std::string::npos) << r.Out.substr(0, 2000);
    EXPECT_NE(r.Out.find("25 more dates that are no date (the first 5 are listed)"),
              std::string::npos)
        << r.Out;
    EXPECT_NE(r.Out.find("55 more times that are no time of day"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("record 4 ('\\x01"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("... (60000 characters)"), std::string::npos) << r.Out;
    EXPECT_EQ(r.Out.find("record 5 ("), std::string::npos) << r.Out;
    // The file is read whole once; everything else stays small beside it. (The address
    // sanitizer's shadow memory counts in the peak of an instrumented build.)
#ifndef __SANITIZE_ADDRESS__
    EXPECT_LT(used.ru_maxrss, 40 * 1024) << "KiB at the peak";
#endif
}

}  // namespace
}  // namespace brindle
