// Store files of any size are read in bounded time and memory: only the records the count names
// and the spare, and no more of the settings file than its largest record.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "agenda/AgendaFixture.h"
#include "agenda/SampleStore.h"

namespace brindle {
namespace {

using namespace std::chrono;
using test::RunAgenda;
using test::RunResult;
using test::TempFolder;

constexpr std::uintmax_t kGigabyte = std::uintmax_t{1} << 30;

// The files grow by a hole (they take no room on the disk): a sound start, then zeros.
TEST(StoreSize, HugeStoreFilesAreReadOnlyAsFarAsTheRecordsReach) {
    struct Row {
        const char* what;
        std::uintmax_t settingsSize, detailsSize;  // 0: as written
        int status;                                // of list and export-ics
        const char* says;                          // on standard error
        const char* checkSays;
    };
    const Row rows[] = {
        {"sound", 0, 0, 0, "", "no damage found"},
        {"a gigabyte of settings", kGigabyte, 0, 1, "more than any settings record",
         "more than any settings record"},
        // Bytes the program never reads: only check speaks of them.
        {"four gigabytes of appointments", 0, 4 * kGigabyte, 0, "", "bytes behind the"},
        {"both", kGigabyte, 4 * kGigabyte, 1, "more than any settings record",
         "more than any settings record"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempFolder store;
        test::WriteStore(store, test::SampleStore(), test::kSampleSettings);
        const RunResult expected = RunAgenda(store.Path(), {"--today", "2025-03-01", "list"});
        ASSERT_EQ(expected.Status, 0) << expected.Err;
        if (row.settingsSize)
            std::filesystem::resize_file(store.Path() / kSettingsFileName, row.settingsSize);
        if (row.detailsSize)
            std::filesystem::resize_file(store.Path() / kAppointmentFileName, row.detailsSize);
        for (const char* command : {"list", "check", "export-ics"}) {
            SCOPED_TRACE(command);
            const auto start = steady_clock::now();
            const RunResult r = RunAgenda(store.Path(), {"--today", "2025-03-01", command});
            EXPECT_LT(steady_clock::now() - start, 5s);
            EXPECT_LT(r.MaxRssKb, 100 * 1024);
            const std::string& says = std::string(command) == "check" ? r.Out : r.Err;
            EXPECT_NE(says.find(std::string(command) == "check" ? row.checkSays : row.says),
                      std::string::npos)
                << says;
            const bool check = std::string(command) == "check";
            const bool sound = std::string(row.checkSays) == "no damage found";
            EXPECT_EQ(r.Status, check ? (sound ? 0 : 1) : row.status) << r.Err;
            if (std::string(command) == "list") {
                EXPECT_EQ(r.Out, expected.Out);  // printed all the same
            }
        }
    }
}

// An appointment file of random bytes: every command that reads it says so and ends with status
// 1, and no import writes into it.
TEST(StoreSize, ARandomAppointmentFileIsReportedByEveryCommand) {
    TempFolder store, work;
    test::WriteStore(store, test::SampleStore(), test::kSampleSettings);
    std::mt19937 random(25);
    Bytes noise(1 << 20);
    for (std::uint8_t& b : noise)
        b = static_cast<std::uint8_t>(random());
    store.Write(kAppointmentFileName, noise);
    work.Write("in.ics", Bytes{});
    const std::string ics =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\n"
        "UID:a\r\nDTSTART;VALUE=DATE:20250306\r\nSUMMARY:Fair\r\n"
        "END:VEVENT\r\nEND:VCALENDAR\r\n";
    work.Write("in.ics", Bytes(ics.begin(), ics.end()));
    struct Row {
        std::vector<std::string> args;
        int status;
    };
    const Row rows[] = {
        {{"next"}, 1},
        {{"month", "2025-03"}, 1},
        {{"list"}, 1},
        {{"export-ics"}, 1},
        {{"import-ics", (work.Path() / "in.ics").string()}, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args[0]);
        std::vector<std::string> args = {"--today", "2025-03-01"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        const RunResult r = RunAgenda(store.Path(), args);
        EXPECT_EQ(r.Status, row.status) << r.Err;
        EXPECT_NE(r.Err.find("damaged store: "), std::string::npos) << r.Err;
        EXPECT_NE(r.Err.find("see brindle-agenda check"), std::string::npos) << r.Err;
        EXPECT_EQ(store.Read(kAppointmentFileName), noise);
    }
}

}  // namespace
}  // namespace brindle
