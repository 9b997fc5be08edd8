#include "platform/DataHome.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "agenda/AgendaFixture.h"
#include "fakes/TempFolder.h"

namespace brindle {
namespace {

namespace fs = std::filesystem;

TEST(DataHome, TheProgramFolderUnlessTheUserCannotWriteIt) {
    struct Row {
        bool writable;
        bool holdsData;
        std::string xdgDataHome;
        std::string home;
        fs::path expected;
    };
    const std::vector<Row> rows = {
        // An install for one user: beside the program, whatever the environment says.
        {true, false, "/x/data", "/home/ann", "/opt/brindle"},
        {true, true, "", "", "/opt/brindle"},
        // A store already there on a read-only disk is still the store.
        {false, true, "/x/data", "/home/ann", "/opt/brindle"},
        // An install for every user: the user's own data folder.
        {false, false, "/x/data", "/home/ann", "/x/data/brindle"},
        {false, false, "", "/home/ann", "/home/ann/.local/share/brindle"},
        // A relative XDG_DATA_HOME is not a base directory.
        {false, false, "data", "/home/ann", "/home/ann/.local/share/brindle"},
        // Nowhere to put it.
        {false, false, "", "", ""},
    };
    for (const Row& r : rows) {
        const DataHomeChoice c =
            ChooseDataHome("/opt/brindle", r.writable, r.holdsData, r.xdgDataHome, r.home);
        EXPECT_EQ(c.Folder, r.expected) << r.writable << r.holdsData << " " << r.xdgDataHome;
        EXPECT_EQ(c.InProgramFolder, r.expected == "/opt/brindle");
    }
}

TEST(DataHome, AnExplicitFolderWins) {
    test::TempFolder folder;
    EXPECT_EQ(DataHomeFor("/nonexistent", folder.Path() / "mine"), folder.Path() / "mine");
}

// A user who cannot write the program folder (here: the build's, which belongs to root) keeps
// the store in their own data folder, made for them alone, and every command finds it there.
TEST(DataHome, AnotherUsersProgramFolderKeepsTheStoreInTheUsersHome) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a command as another user";
    const fs::path agenda = BRINDLE_AGENDA_EXE;
    struct stat st {};
    ASSERT_EQ(::stat(agenda.parent_path().c_str(), &st), 0);
    if (st.st_uid != 0 || (st.st_mode & S_IWOTH))
        GTEST_SKIP() << "the program folder is not root's alone";
    test::TempFolder home;
    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(::chown(home.Path().c_str(), kNobody, kNobody), 0);
    const std::string ics =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\n"
        "UID:a@test\r\nDTSTAMP:20250101T000000Z\r\nDTSTART;VALUE=DATE:20250306\r\n"
        "SUMMARY:Dentist\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    home.Write("one.ics", Bytes(ics.begin(), ics.end()));
    ASSERT_EQ(::chown((home.Path() / "one.ics").c_str(), kNobody, kNobody), 0);
    const auto asNobody = [&](std::vector<std::string> args) {
        std::vector<std::string> argv = {"setpriv",       "--reuid=65534",
                                         "--regid=65534", "--clear-groups",
                                         "env",           "-u",
                                         "XDG_DATA_HOME", "HOME=" + home.Path().string(),
                                         agenda.string()};
        argv.insert(argv.end(), args.begin(), args.end());
        return test::RunProgram(argv);
    };
    const test::RunResult imported =
        asNobody({"--today", "2025-03-01", "import-ics", (home.Path() / "one.ics").string()});
    ASSERT_EQ(imported.Status, 0) << imported.Err;
    const fs::path data = home.Path() / ".local/share/brindle";
    ASSERT_TRUE(fs::exists(data / "Details.amc"));
    ASSERT_EQ(::stat(data.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_FALSE(fs::exists(agenda.parent_path() / "Brindle.id.new"));
    const test::RunResult listed = asNobody({"--today", "2025-03-01", "list", "10"});
    EXPECT_EQ(listed.Status, 0) << listed.Err;
    EXPECT_NE(listed.Out.find("Dentist"), std::string::npos) << listed.Out;
}

}  // namespace
}  // namespace brindle
