#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "agenda/AgendaFixture.h"
#include "platform/FolderLock.h"

namespace brindle {
namespace {

using namespace std::chrono;
using test::AsBytes;
using test::RunAgenda;
using test::RunResult;
using test::StartedProgram;
using test::TempFolder;

std::string Event(const std::string& uid, const std::string& date, const std::string& summary) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nUID:" + uid +
           "\r\nDTSTART;VALUE=DATE:" + date + "\r\nSUMMARY:" + summary +
           "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Waits (a bounded while) until `done` holds.
bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 400; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(25ms);
    }
    return false;
}

// Nothing a crash, a kill or another user leaves under the lock's name keeps an import out:
// only a held lock does.
TEST(StoreLock, NothingLeftUnderTheLocksNameBlocksAnImport) {
    TempFolder work;
    work.Write("in.ics", AsBytes(Event("a", "20250306", "Fair")));
    const std::string file = (work.Path() / "in.ics").string();
    struct Row {
        const char* what;
        std::function<void(const std::filesystem::path& lock)> leave;
    };
    const Row rows[] = {
        {"nothing", [](const std::filesystem::path&) {}},
        {"an empty file", [](const std::filesystem::path& p) { WriteText(p, ""); }},
        {"garbage", [](const std::filesystem::path& p) { WriteText(p, "\x01zz"); }},
        {"this running process, as a start writes it",
         [](const std::filesystem::path& p) {
             WriteText(p, std::to_string(::getpid()) + "\nhost\n");
         }},
        {"an empty folder", [](const std::filesystem::path& p) { ::mkdir(p.c_str(), 0755); }},
        {"a FIFO", [](const std::filesystem::path& p) { ::mkfifo(p.c_str(), 0644); }},
        {"a link to a device",
         [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"a link to nowhere",
         [](const std::filesystem::path& p) { std::filesystem::create_symlink("/nowhere", p); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempFolder store;
        test::WriteStore(store, {});
        row.leave(store.Path() / kFolderLockName);
        const auto start = steady_clock::now();
        const RunResult r = RunAgenda(store.Path(), {"--wait", "5", "import-ics", file});
        EXPECT_EQ(r.Status, 0) << r.Err;
        EXPECT_NE(r.Out.find("imported 1 "), std::string::npos) << r.Out;
        EXPECT_LT(steady_clock::now() - start, 4s);
        EXPECT_FALSE(std::filesystem::exists(
            std::filesystem::symlink_status(store.Path() / kFolderLockName)));
    }
}

// A folder under the lock's name that cannot be removed: nobody can lock the folder, so the
// import goes on and says so.
TEST(StoreLock, AFolderThatCannotBeLockedIsImportedIntoWithANote) {
    TempFolder work, store;
    work.Write("in.ics", AsBytes(Event("a", "20250306", "Fair")));
    test::WriteStore(store, {});
    std::filesystem::create_directories(store.Path() / kFolderLockName / "inside");
    const RunResult r = RunAgenda(store.Path(), {"import-ics", (work.Path() / "in.ics").string()});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(r.Err.find("going on without it"), std::string::npos) << r.Err;
}

// The running program holds the folder's lock, whatever its process is called: an import waits
// for it as long as --wait says, then ends with status 4, naming the holder, and changes nothing.
TEST(StoreLock, AnImportWaitsForTheRunningProgramThenGivesUp) {
    TempFolder work, store;
    work.Write("in.ics", AsBytes(Event("a", "20250306", "Fair")));
    test::WriteStore(store, {});
    const Bytes details = store.Read(kAppointmentFileName);
    const FolderLock running = FolderLock::Take(store.Path(), "", 0ms);
    ASSERT_TRUE(running.Held());
    ASSERT_TRUE(running.Problem().empty()) << running.Problem();
    const auto start = steady_clock::now();
    const RunResult r =
        RunAgenda(store.Path(), {"--wait", "1", "import-ics", (work.Path() / "in.ics").string()});
    EXPECT_GE(steady_clock::now() - start, 1s);
    EXPECT_EQ(r.Status, 4) << r.Err;
    EXPECT_NE(r.Err.find("Brindle (process " + std::to_string(::getpid()) + " on "),
              std::string::npos)
        << r.Err;
    EXPECT_NE(r.Err.find("close Brindle first"), std::string::npos) << r.Err;
    EXPECT_EQ(store.Read(kAppointmentFileName), details);
}

// Two imports at once: the second waits for the first and both appointments are kept. The
// lock is held here while both start, so both must wait, and let go once both say so.
TEST(StoreLock, ImportsOneAfterTheOtherKeepEveryAppointment) {
    TempFolder work, store;
    work.Write("a.ics", AsBytes(Event("a", "20250306", "Fair")));
    work.Write("b.ics", AsBytes(Event("b", "20250307", "Market")));
    test::WriteStore(store, {});
    FolderLock held = FolderLock::Take(store.Path(), "brindle-agenda import-ics", 0ms);
    ASSERT_TRUE(held.Held());
    StartedProgram a(test::AgendaCommand(
        store.Path(), {"--wait", "30", "import-ics", (work.Path() / "a.ics").string()}));
    StartedProgram b(test::AgendaCommand(
        store.Path(), {"--wait", "30", "import-ics", (work.Path() / "b.ics").string()}));
    const std::string waiting =
        "waiting for brindle-agenda import-ics (process " + std::to_string(::getpid());
    EXPECT_TRUE(WaitFor([&] {
        return a.ErrSoFar().find(waiting) != std::string::npos &&
               b.ErrSoFar().find(waiting) != std::string::npos;
    })) << a.ErrSoFar()
        << b.ErrSoFar();
    held.Release();
    const RunResult ra = a.Finish();
    const RunResult rb = b.Finish();
    EXPECT_EQ(ra.Status, 0) << ra.Err;
    EXPECT_EQ(rb.Status, 0) << rb.Err;
    const RunResult listed = RunAgenda(store.Path(), {"--today", "2025-03-01", "list"});
    EXPECT_EQ(listed.Out, "2025-03-06  all day  Fair\n2025-03-07  all day  Market\n");
}

}  // namespace
}  // namespace brindle
