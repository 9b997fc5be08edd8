// brindle-agenda publish against a real CalDAV server: Radicale, started on localhost with a
// storage folder of its own, read back with a CalDAV client (python3-caldav).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>

#include "agenda/AgendaFixture.h"
#include "agenda/DavServer.h"
#include "agenda/SampleStore.h"

namespace brindle {
namespace {

using test::AsBytes;
using test::Env;
using test::FreePort;
using test::RunAgenda;
using test::RunProgram;
using test::RunResult;
using test::TempFolder;
using test::WithHeading;

constexpr const char* kRadicale = "/usr/lib/python3/dist-packages/radicale";
constexpr const char* kClient = BRINDLE_AGENDA_TEST_DIR "/caldav_client.py";

// Radicale with two users, ana (password "secret") and bob ("other"), each allowed only their
// own collections, and ana's calendar "brindle".
class Publish : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(kRadicale))
            GTEST_SKIP() << "radicale is not installed (Debian package radicale)";
        port_ = FreePort();
        // Its log (failed logins, say) goes to a file beside its storage.
        std::string why;
        pid_ = test::StartRadicale(server, port_, "ana:secret\nbob:other\n", why);
        ASSERT_GT(pid_, 0) << why;
        ASSERT_EQ(Client({"make", Url("/ana/"), "brindle"}).Status, 0);
    }
    void TearDown() override { test::StopServer(pid_); }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::string Calendar() const { return Url("/ana/brindle/"); }

    RunResult Client(std::vector<std::string> args) {
        args.insert(args.begin(), {BRINDLE_PYTHON, kClient});
        return RunProgram(args);
    }
    RunResult PublishStore() { return RunAgenda(store.Path(), {"publish", Calendar()}); }

    // The calendar holds exactly the store's export, one resource per UID, and the foreign ones.
    void ExpectServerHoldsExport(std::vector<std::string> foreign = {}) {
        const RunResult ics = RunAgenda(store.Path(), {"export-ics"});
        ASSERT_EQ(ics.Status, 0) << ics.Err;
        TempFolder work;
        work.Write("export.ics", AsBytes(ics.Out));
        std::vector<std::string> args = {"compare", Calendar(),
                                         (work.Path() / "export.ics").string()};
        args.insert(args.end(), foreign.begin(), foreign.end());
        const RunResult compared = Client(args);
        EXPECT_EQ(compared.Status, 0) << compared.Out << compared.Err;
    }

    // How many UIDs the store's export holds: one resource each.
    int Uids() {
        const std::string ics = RunAgenda(store.Path(), {"export-ics"}).Out;
        std::set<std::string> uids;
        for (std::size_t at = ics.find("\r\nUID:"); at != std::string::npos;
             at = ics.find("\r\nUID:", at + 1))
            uids.insert(ics.substr(at, ics.find('\r', at + 2) - at));
        return static_cast<int>(uids.size());
    }
    std::string Summary(int created, int changed, int deleted, int unchanged) const {
        return "published to " + Calendar() + ": " + std::to_string(created) + " new, " +
               std::to_string(changed) + " changed, " + std::to_string(deleted) + " deleted, " +
               std::to_string(unchanged) + " unchanged";
    }

    TempFolder server, store;
    Env user{"BRINDLE_CALDAV_USER", "ana"};
    Env password{"BRINDLE_CALDAV_PASSWORD", "secret"};

  private:
    int port_ = 0;
    pid_t pid_ = 0;
};

// A first publish, one with nothing changed, one after an edit and a deletion: each time the
// calendar holds exactly the store, and an event put there by someone else stays.
TEST_F(Publish, PutsTheStoreOnTheCalendarAndFollowsEditsAndDeletions) {
    std::vector<AppointmentRecord> records = test::SampleStore();
    test::WriteStore(store, records, test::kSampleSettings);
    ASSERT_EQ(Client({"add", Calendar(), "someone-elses", "Not from Brindle"}).Status, 0);

    const int uids = Uids();
    RunResult r = PublishStore();
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, Summary(uids, 0, 0, 0) + "\n");
    EXPECT_TRUE(store.Exists("Brindle.publish"));
    ExpectServerHoldsExport({"someone-elses"});

    // The data files written again as they were (a save moves the export's DTSTAMP).
    test::WriteStore(store, records, test::kSampleSettings);
    r = PublishStore();
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, Summary(0, 0, 0, uids) + "\n");

    records = WithHeading(records, "5/03/2025", "Dentist, moved to room 2");
    records.pop_back();  // the appointment in April
    test::WriteStore(store, records, test::kSampleSettings);
    r = PublishStore();
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, Summary(0, 1, 1, uids - 2) + "\n");
    ExpectServerHoldsExport({"someone-elses"});
}

// What someone changed on the server is never overwritten: an unchanged appointment is not sent
// again, a changed one is refused by its ETag (412) and left alone while the rest is published.
TEST_F(Publish, AnAppointmentChangedOnTheServerIsLeftAlone) {
    std::vector<AppointmentRecord> records = test::SampleStore();
    test::WriteStore(store, records, test::kSampleSettings);
    ASSERT_EQ(PublishStore().Status, 0);
    // The resource of the dentist's appointment, whatever its UID.
    const RunResult ics = RunAgenda(store.Path(), {"export-ics"});
    const std::size_t dentist = ics.Out.find("SUMMARY:Dentist");
    const std::size_t uidAt = ics.Out.rfind("\r\nUID:", dentist);
    ASSERT_NE(uidAt, std::string::npos);
    const std::string uid = ics.Out.substr(uidAt + 6, ics.Out.find('\r', uidAt + 6) - uidAt - 6);
    const std::string resource = Calendar() + uid + ".ics";
    ASSERT_EQ(Client({"edit", resource, "Dentist changed on the phone"}).Status, 0);

    RunResult r = PublishStore();
    EXPECT_EQ(r.Status, 0) << r.Err;

    records = WithHeading(records, "5/03/2025", "Dentist at 9");
    records = WithHeading(records, "1/03/2025", "Πρόβα, second");
    test::WriteStore(store, records, test::kSampleSettings);
    // The other change goes up the first time; the conflict stays until it is resolved.
    const int uids = Uids();
    for (const std::string& summary : {Summary(0, 1, 0, uids - 2), Summary(0, 0, 0, uids - 1)}) {
        r = PublishStore();
        EXPECT_EQ(r.Status, 8) << r.Err;
        EXPECT_EQ(r.Out, summary + ", 1 left alone\n");
        EXPECT_NE(r.Err.find(resource + " was changed on the server"), std::string::npos) << r.Err;
        EXPECT_NE(r.Err.find("412"), std::string::npos) << r.Err;
    }
    // The server holds the store's version of everything but the changed appointment.
    TempFolder work;
    const std::string mine = RunAgenda(store.Path(), {"export-ics"}).Out;
    work.Write("export.ics", AsBytes(mine));
    const RunResult compared =
        Client({"compare", Calendar(), (work.Path() / "export.ics").string()});
    EXPECT_EQ(compared.Status, 1);
    EXPECT_NE(compared.Out.find(uid + ".ics: differs"), std::string::npos) << compared.Out;
    EXPECT_NE(compared.Out.find("Dentist changed on the phone"), std::string::npos);
    EXPECT_EQ(std::count(compared.Out.begin(), compared.Out.end(), '\n'), 3) << compared.Out;

    // Removed on the server, it is put there again.
    ASSERT_EQ(Client({"remove", resource}).Status, 0);
    r = PublishStore();
    EXPECT_EQ(r.Status, 0) << r.Err;
    ExpectServerHoldsExport();
}

// An appointment published and unchanged since, removed on the server by someone: the next
// publish puts it back.
TEST_F(Publish, AnUnchangedResourceRemovedOnTheServerIsPutBack) {
    test::WriteStore(store, test::SampleStore(), test::kSampleSettings);
    ASSERT_EQ(PublishStore().Status, 0);
    const RunResult ics = RunAgenda(store.Path(), {"export-ics"});
    const std::size_t uidAt = ics.Out.find("\r\nUID:");
    ASSERT_NE(uidAt, std::string::npos);
    const std::string uid = ics.Out.substr(uidAt + 6, ics.Out.find('\r', uidAt + 6) - uidAt - 6);
    ASSERT_EQ(Client({"remove", Calendar() + uid + ".ics"}).Status, 0);

    const int uids = Uids();
    const RunResult r = PublishStore();
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, Summary(0, 0, 0, uids - 1) + ", 1 put back\n");
    ExpectServerHoldsExport();
}

// Every failure has its message and exit status; nothing is recorded and no password is shown.
TEST_F(Publish, FailuresHaveTheirOwnExitStatus) {
    test::WriteStore(store, test::SampleStore(), test::kSampleSettings);
    TempFolder home;
    home.Write(".netrc", AsBytes("machine 127.0.0.1 login ana password secret\n"));
    struct Case {
        const char* What;
        std::string Url;
        const char* User;
        const char* Password;
        int Status;
        const char* Says;
    };
    const Case cases[] = {
        {"wrong password", Calendar(), "ana", "not-the-password", 5, "401 Unauthorized"},
        {"someone else's calendar", Calendar(), "bob", "other", 6, "403 Forbidden"},
        {"missing calendar", Url("/ana/nothing/"), "ana", "secret", 7, "404 Not Found"},
        {"no calendar", Url("/ana/"), "ana", "secret", 7, "is no calendar collection"},
        {"nobody listening", "http://127.0.0.1:" + std::to_string(FreePort()) + "/ana/brindle/",
         "ana", "secret", 4, "cannot reach"},
        {"user name in the URL", Url("/ana/brindle/").insert(7, "ana:secret@"), nullptr, nullptr, 2,
         "never on the command line"},
        {"not HTTP", "ftp://127.0.0.1/ana/brindle/", "ana", "secret", 2, "no http://"},
        {"from ~/.netrc", Calendar(), nullptr, nullptr, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Env user{"BRINDLE_CALDAV_USER", c.User};
        Env password{"BRINDLE_CALDAV_PASSWORD", c.Password};
        Env homeFolder{"HOME", home.Path().c_str()};
        const RunResult r = RunAgenda(store.Path(), {"publish", c.Url});
        EXPECT_EQ(r.Status, c.Status) << r.Err;
        EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err;
        EXPECT_EQ(r.Err.find("secret"), std::string::npos) << r.Err;
        EXPECT_EQ(r.Err.find("not-the-password"), std::string::npos) << r.Err;
        EXPECT_EQ(store.Exists("Brindle.publish"), c.Status == 0);
    }
}

}  // namespace
}  // namespace brindle
