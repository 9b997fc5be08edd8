// brindle-agenda sync against real CalDAV servers (Radicale, which offers sync-collection, and
// Xandikos), with the events changed on the server through a CalDAV client (python3-caldav) as
// a phone changes them.
#include <poll.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <sstream>

#include "agenda/AgendaFixture.h"
#include "agenda/AgendaStore.h"
#include "agenda/DavServer.h"
#include "agenda/SampleStore.h"
#include "platform/FolderLock.h"

namespace brindle {
namespace {

using test::Env;
using test::RunAgenda;
using test::RunProgram;
using test::RunResult;
using test::TempFolder;
using test::WithHeading;

constexpr const char* kClient = BRINDLE_AGENDA_TEST_DIR "/caldav_client.py";

enum class Server { Radicale, Xandikos };

// The store's dated appointments as "date heading" lines, in date-text order, texts in the clear.
std::map<std::string, std::string> Appointments(const std::filesystem::path& folder) {
    const agenda::AgendaStore store = agenda::LoadAgendaStore(folder);
    const ScramblingKeys keys;
    std::map<std::string, std::string> out;
    for (std::size_t i = 0; i < store.Count; ++i) {
        const std::string date(store.Records.EventDate(i));
        if (date != kMainVideoDate)
            out[date] = DecodeText(keys.TextKey, std::string(store.Records.Heading(i)));
    }
    return out;
}

class Sync : public ::testing::TestWithParam<Server> {
  protected:
    void SetUp() override {
        port_ = test::FreePort();
        std::string why;
        const std::string log = (server.Path() / "log").string();
        if (GetParam() == Server::Radicale) {
            if (!std::filesystem::exists("/usr/lib/python3/dist-packages/radicale"))
                GTEST_SKIP() << "radicale is not installed (Debian package radicale)";
            pid_ = test::StartRadicale(server, port_, "ana:secret\n", why);
            ASSERT_GT(pid_, 0) << why;
            ASSERT_EQ(Client({"make", Url("/ana/"), "brindle"}).Status, 0);
            calendar_ = Url("/ana/brindle/");
        } else {
            if (!std::filesystem::exists("/usr/bin/xandikos"))
                GTEST_SKIP() << "xandikos is not installed (Debian package xandikos)";
            pid_ = test::StartServer(
                {"/usr/bin/xandikos", "--defaults", "-d", (server.Path() / "data").string(), "-l",
                 "127.0.0.1", "-p", std::to_string(port_)},
                port_, log, why);
            ASSERT_GT(pid_, 0) << why;
            calendar_ = Url("/user/calendars/calendar/");
        }
    }
    void TearDown() override { test::StopServer(pid_); }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    RunResult Client(std::vector<std::string> args) {
        args.insert(args.begin(), {BRINDLE_PYTHON, kClient});
        return RunProgram(args);
    }
    // The calendar as "NAME UID DAY SUMMARY" lines.
    std::string Listed() { return Client({"list", calendar_}).Out; }
    // The resource holding an event on `day` (YYYYMMDD) whose summary starts with `summary`.
    std::string Resource(const std::string& day, const std::string& summary) {
        std::istringstream lines(Listed());
        std::string name, uid, d, rest;
        while (lines >> name >> uid >> d && std::getline(lines, rest)) {
            if (d == day && rest.substr(1).starts_with(summary))
                return calendar_ + name;
        }
        ADD_FAILURE() << "no " << summary << " on " << day << " in\n" << Listed();
        return {};
    }

    RunResult SyncStore(const TempFolder& folder, std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"--today", "2025-03-05", "sync", calendar_};
        args.insert(args.end(), more.begin(), more.end());
        return RunAgenda(folder.Path(), args);
    }
    std::string Summary(int pullNew, int pullChanged, int pullDeleted, int pushNew, int pushChanged,
                        int pushDeleted) const {
        return "synced with " + calendar_ + ": from the server " + std::to_string(pullNew) +
               " new, " + std::to_string(pullChanged) + " changed, " + std::to_string(pullDeleted) +
               " deleted; to the server " + std::to_string(pushNew) + " new, " +
               std::to_string(pushChanged) + " changed, " + std::to_string(pushDeleted) +
               " deleted";
    }
    std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

    TempFolder server, store;
    Env user{"BRINDLE_CALDAV_USER", "ana"};
    Env password{"BRINDLE_CALDAV_PASSWORD", "secret"};
    std::string calendar_;
    int port_ = 0;

  private:
    pid_t pid_ = 0;
};

// The sample store's dated appointments: the dentist, the three courses of a weekly series,
// the cancelled meeting and two singles; five events on the server.
constexpr int kSampleEvents = 5;

// Added, moved, edited and deleted on the phone: each comes into the store; a moved appointment
// is the same appointment (its clip stays, an edit in Brindle goes back to the same event), and
// a client that drops Brindle's own properties loses none of its fields.
TEST_P(Sync, WhatThePhoneChangesComesIntoTheStore) {
    test::WriteStore(store, test::SampleStore(), test::kSampleSettings);
    RunResult r = SyncStore(store);
    ASSERT_EQ(r.Status, 0) << r.Err << r.Out;
    EXPECT_EQ(FirstLine(r.Out), Summary(0, 0, 0, kSampleEvents, 0, 0));
    r = SyncStore(store);
    ASSERT_EQ(r.Status, 0) << r.Err << r.Out;
    EXPECT_EQ(FirstLine(r.Out), Summary(0, 0, 0, 0, 0, 0));

    const std::string dentist = Resource("20250305", "Dentist");
    ASSERT_EQ(Client({"put", calendar_, "phone-1", "20250320", "Haircut"}).Status, 0);
    ASSERT_EQ(Client({"move", dentist, "20250307"}).Status, 0);
    ASSERT_EQ(Client({"plain", Resource("20250301", "Πρόβα"), "Πρόβα, second"}).Status, 0);
    ASSERT_EQ(Client({"remove", Resource("20250420", "Привет")}).Status, 0);
    ASSERT_EQ(Client({"edit", Resource("20250310", "Kurs"), "Kurs B1"}).Status, 0);
    r = SyncStore(store);
    ASSERT_EQ(r.Status, 0) << r.Err << r.Out;
    EXPECT_EQ(FirstLine(r.Out), Summary(1, 3, 1, 0, 0, 0));

    const std::map<std::string, std::string> expected = {
        {"7/03/2025", "Dentist"},          {"10/03/2025", "Kurs B1"},
        {"17/03/2025", "Kurs B1"},         {"24/03/2025", "Kurs B1"},
        {"12/03/2025", "会議 (会議室 3)"}, {"1/03/2025", "Πρόβα, second"},
        {"20/03/2025", "Haircut"}};
    EXPECT_EQ(Appointments(store.Path()), expected);
    const agenda::AgendaStore after = agenda::LoadAgendaStore(store.Path());
    const std::size_t moved = *after.Records.FindDate("7/03/2025");
    const AppointmentRecord dentistNow = after.Records.Get(moved);
    EXPECT_EQ(DecodeText(ScramblingKeys{}.PathKey, dentistNow.VideoFile),
              "/home/ana/Videos/dentist, reminder.mp4");
    EXPECT_EQ(dentistNow.ClipEnd, 20.25f);
    EXPECT_EQ(dentistNow.StartTime, "09:00");
    const std::size_t rehearsal = *after.Records.FindDate("1/03/2025");
    EXPECT_EQ(after.Records.Get(rehearsal).StartTime, "18:00");
    // The series keeps its number.
    EXPECT_EQ(after.Records.Get(*after.Records.FindDate("17/03/2025")).SeriesNumber, 7);

    // Nothing more to do; then an edit in Brindle of the moved appointment goes to its event.
    r = SyncStore(store);
    EXPECT_EQ(FirstLine(r.Out), Summary(0, 0, 0, 0, 0, 0)) << r.Err;
    std::vector<AppointmentRecord> records;
    for (std::size_t i = 0; i < after.Count; ++i) {
        AppointmentRecord rec = after.Records.Get(i);
        if (rec.EventDate == "7/03/2025")
            rec.Heading = EncodeText(ScramblingKeys{}.TextKey, "Dentist at 9");
        records.push_back(rec);
    }
    test::WriteStoredRecords(store, records, agenda::LoadAgendaStore(store.Path()).Settings);
    r = SyncStore(store);
    ASSERT_EQ(r.Status, 0) << r.Err << r.Out;
    EXPECT_EQ(FirstLine(r.Out), Summary(0, 0, 0, 0, 1, 0));
    EXPECT_EQ(Resource("20250307", "Dentist at 9"), dentist);
    EXPECT_EQ(Listed().find("Dentist\n"), std::string::npos) << Listed();
}

// Edits and deletions in Brindle go up; an event changed on both sides, or changed on one and
// deleted on the other, is named and left as it is on both; a date the store has taken is named.
TEST_P(Sync, BrindlesChangesGoUpAndConflictsAreLeftAlone) {
    std::vector<AppointmentRecord> records = test::SampleStore();
    test::WriteStore(store, records, test::kSampleSettings);
    ASSERT_EQ(SyncStore(store).Status, 0);
    const std::string dentist = Resource("20250305", "Dentist");
    const std::string meeting = Resource("20250312", "会議");
    const std::string rehearsal = Resource("20250301", "Πρόβα");

    // Both sides change the dentist; the phone changes the meeting that Brindle deletes; Brindle
    // changes the rehearsal and deletes the April appointment; the phone puts an event on the
    // dentist's day.
    ASSERT_EQ(Client({"edit", dentist, "Dentist, phone"}).Status, 0);
    ASSERT_EQ(Client({"edit", meeting, "Meeting, phone"}).Status, 0);
    ASSERT_EQ(Client({"put", calendar_, "phone-2", "20250305", "Lunch"}).Status, 0);
    records = WithHeading(records, "5/03/2025", "Dentist, desktop");
    records = WithHeading(records, "1/03/2025", "Πρόβα, desktop");
    records.erase(records.begin() + 5);  // the meeting
    records.pop_back();                  // April
    test::WriteStore(store, records, test::kSampleSettings);

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const RunResult r = SyncStore(store);
        EXPECT_EQ(r.Status, 8) << r.Err << r.Out;
        EXPECT_EQ(FirstLine(r.Out),
                  Summary(0, 0, 0, 0, run == 0 ? 1 : 0, run == 0 ? 1 : 0) + "; 3 left alone");
        EXPECT_NE(r.Out.find("changed on the server and changed in the store"), std::string::npos)
            << r.Out;
        EXPECT_NE(r.Out.find("changed on the server and deleted in the store"), std::string::npos)
            << r.Out;
        EXPECT_NE(r.Out.find("(\"Lunch\") falls on 2025-03-05, which is taken by \"Dentist, "
                             "desktop\""),
                  std::string::npos)
            << r.Out;
    }
    const std::string listed = Listed();
    EXPECT_NE(listed.find("Dentist, phone"), std::string::npos) << listed;
    EXPECT_NE(listed.find("Meeting, phone"), std::string::npos) << listed;
    EXPECT_NE(listed.find("Πρόβα, desktop"), std::string::npos) << listed;
    EXPECT_EQ(listed.find("Привет"), std::string::npos) << listed;
    const std::map<std::string, std::string> mine = Appointments(store.Path());
    EXPECT_EQ(mine.at("5/03/2025"), "Dentist, desktop");
    EXPECT_FALSE(mine.contains("12/03/2025"));

    // Deleted on the phone while changed in Brindle: left alone too; once the phone deletes
    // the lunch and Brindle the dentist, the rest settles.
    ASSERT_EQ(Client({"remove", Resource("20250305", "Lunch")}).Status, 0);
    ASSERT_EQ(Client({"remove", dentist}).Status, 0);
    ASSERT_EQ(Client({"remove", meeting}).Status, 0);
    RunResult r = SyncStore(store);
    EXPECT_EQ(r.Status, 8) << r.Out;
    EXPECT_NE(r.Out.find("deleted on the server and changed in the store"), std::string::npos)
        << r.Out;
    records.erase(records.begin() + 1);  // the dentist
    test::WriteStore(store, records, test::kSampleSettings);
    r = SyncStore(store);
    EXPECT_EQ(r.Status, 0) << r.Out;
    EXPECT_EQ(FirstLine(r.Out), Summary(0, 0, 0, 0, 0, 0));
    EXPECT_EQ(Appointments(store.Path()).size(), 4u);
}

// Two stores on one calendar: each brings in the other's appointments without putting them up
// again, and an edit in one reaches the other.
TEST_P(Sync, TwoStoresOnOneCalendar) {
    TempFolder second;
    test::WriteStore(store, test::SampleStore(), test::kSampleSettings);
    test::WriteStore(
        second,
        {{.StartTime = "07:00", .EndTime = "07:30", .EventDate = "6/03/2025", .Heading = "Run"}});
    ASSERT_EQ(SyncStore(store).Status, 0);
    RunResult r = SyncStore(second);
    ASSERT_EQ(r.Status, 0) << r.Err << r.Out;
    EXPECT_EQ(FirstLine(r.Out), Summary(kSampleEvents, 0, 0, 1, 0, 0));
    r = SyncStore(store);
    ASSERT_EQ(r.Status, 0) << r.Err << r.Out;
    EXPECT_EQ(FirstLine(r.Out), Summary(1, 0, 0, 0, 0, 0));
    EXPECT_EQ(Appointments(store.Path()), Appointments(second.Path()));
    const std::string listed = Listed();
    EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), kSampleEvents + 1) << listed;

    // The run edited in the first store reaches the second, in the event the second put up.
    std::vector<AppointmentRecord> records = test::SampleStore();
    records.push_back({.StartTime = "07:00",
                       .EndTime = "07:30",
                       .EventDate = "6/03/2025",
                       .Heading = "Run, longer"});
    test::WriteStore(store, records, agenda::LoadAgendaStore(store.Path()).Settings);
    r = SyncStore(store);
    ASSERT_EQ(r.Status, 0) << r.Err << r.Out;
    EXPECT_EQ(FirstLine(r.Out), Summary(0, 0, 0, 0, 1, 0));
    r = SyncStore(second);
    ASSERT_EQ(r.Status, 0) << r.Err << r.Out;
    EXPECT_EQ(FirstLine(r.Out), Summary(0, 1, 0, 0, 0, 0));
    EXPECT_EQ(Appointments(second.Path()).at("6/03/2025"), "Run, longer");
}

// A relay to the server that, once told to, cuts every connection when the client has begun
// that many more requests, and then takes no more; or that refuses sync-collection reports.
class CuttingRelay {
  public:
    explicit CuttingRelay(int serverPort) : serverPort_(serverPort) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = test::Loopback(0);
        bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t size = sizeof a;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &size);
        port_ = ntohs(a.sin_port);
        listen(listener_, 8);
        thread_ = std::thread([this] { Run(); });
    }
    ~CuttingRelay() {
        stop_ = true;
        thread_.join();
        for (std::thread& t : connections_)
            t.join();
        close(listener_);
    }
    int Port() const { return port_; }
    // Runs `then` when the client begins its `requests`-th request from now on.
    void AtRequest(int requests, std::function<void()> then) {
        seen_ = 0;
        hookAt_ = requests;
        hook_ = std::move(then);
    }
    // Answers every sync-collection report with 501 Not Implemented, as a server without it does.
    void RefuseSyncReports() { refuseSyncReports_ = true; }
    int Refused() const { return refused_; }
    // Cuts at the `requests`-th request from now on; 0: never.
    void CutAt(int requests) {
        seen_ = 0;
        cutAt_ = requests;
        cut_ = false;
    }

  private:
    void Run() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0)
                continue;
            const int client = accept(listener_, nullptr, nullptr);
            if (cut_) {
                close(client);
                continue;
            }
            connections_.emplace_back([this, client] {
                const int server = socket(AF_INET, SOCK_STREAM, 0);
                sockaddr_in a = test::Loopback(serverPort_);
                if (connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0)
                    Relay(client, server);
                close(server);
                close(client);
            });
        }
    }
    // Passes whole requests on, and the answers back as they come.
    void Relay(int client, int server) {
        char buffer[65536];
        std::string request;  // what the client sent of the requests not yet passed on
        while (!stop_ && !cut_) {
            pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (poll(p, 2, 50) <= 0)
                continue;
            for (int side = 0; side < 2; ++side) {
                if (!(p[side].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                const ssize_t n = read(p[side].fd, buffer, sizeof buffer);
                if (n <= 0)
                    return;
                if (side == 1) {
                    if (write(client, buffer, static_cast<std::size_t>(n)) != n)
                        return;
                    continue;
                }
                request.append(buffer, static_cast<std::size_t>(n));
                while (const std::size_t size = RequestSize(request)) {
                    if (++seen_ == cutAt_)
                        cut_ = true;
                    if (seen_ == hookAt_ && hook_)
                        hook_();
                    if (cut_)
                        return;
                    const std::string_view one(request.data(), size);
                    if (refuseSyncReports_ && one.starts_with("REPORT ") &&
                        one.find("sync-collection") != one.npos) {
                        ++refused_;
                        constexpr std::string_view kNo =
                            "HTTP/1.1 501 Not Implemented\r\nContent-Length: 0\r\n\r\n";
                        if (write(client, kNo.data(), kNo.size()) !=
                            static_cast<ssize_t>(kNo.size()))
                            return;
                    } else if (write(server, one.data(), size) != static_cast<ssize_t>(size)) {
                        return;
                    }
                    request.erase(0, size);
                }
            }
        }
    }

    // The size of the first request of `text` when all of it is there (its body as long as its
    // Content-Length says), else 0.
    static std::size_t RequestSize(const std::string& text) {
        const std::size_t end = text.find("\r\n\r\n");
        if (end == std::string::npos)
            return 0;
        std::size_t length = 0;
        std::string head = text.substr(0, end);
        for (char& c : head)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (const std::size_t at = head.find("\r\ncontent-length:"); at != std::string::npos)
            length = std::stoul(head.substr(at + 17));
        return text.size() >= end + 4 + length ? end + 4 + length : 0;
    }

    int listener_ = -1;
    int port_ = 0;
    int serverPort_ = 0;
    std::atomic<int> seen_{0}, cutAt_{0};
    std::atomic<int> refused_{0}, hookAt_{0};
    std::function<void()> hook_;
    std::atomic<bool> cut_{false}, stop_{false}, refuseSyncReports_{false};
    std::thread thread_;
    std::vector<std::thread> connections_;
};

// A connection cut in the middle ends the run with status 4 and leaves the store and what was
// recorded as one set: the next run finishes the work without a conflict or a second copy.
TEST_P(Sync, AConnectionCutInTheMiddleLosesNothing) {
    CuttingRelay relay(port_);
    const std::string path = calendar_.substr(calendar_.find('/', 7));
    calendar_ = "http://127.0.0.1:" + std::to_string(relay.Port()) + path;
    test::WriteStore(store, test::SampleStore(), test::kSampleSettings);
    ASSERT_EQ(SyncStore(store).Status, 0);
    ASSERT_EQ(Client({"put", calendar_, "phone-3", "20250321", "Walk"}).Status, 0);
    ASSERT_EQ(Client({"edit", Resource("20250305", "Dentist"), "Dentist, phone"}).Status, 0);
    std::vector<AppointmentRecord> records = test::SampleStore();
    records = WithHeading(records, "1/03/2025", "Πρόβα, desktop");
    records = WithHeading(records, "12/03/2025", "会議, desktop");
    records.push_back(
        {.StartTime = "10:00", .EndTime = "11:00", .EventDate = "22/03/2025", .Heading = "Swim"});
    test::WriteStore(store, records, test::kSampleSettings);

    {
        // The store saved by Brindle while sync reads the server: sync saves nothing over it.
        std::vector<AppointmentRecord> saved = records;
        saved.push_back({.StartTime = "09:00",
                         .EndTime = "09:30",
                         .EventDate = "23/03/2025",
                         .Heading = "Saved meanwhile"});
        relay.AtRequest(3, [&] { test::WriteStore(store, saved, test::kSampleSettings); });
        const RunResult r = SyncStore(store);
        EXPECT_EQ(r.Status, 4) << r.Err << r.Out;
        EXPECT_NE(r.Err.find("was changed while sync ran"), std::string::npos) << r.Err;
        EXPECT_EQ(Appointments(store.Path()).at("23/03/2025"), "Saved meanwhile");
        EXPECT_EQ(Appointments(store.Path()).at("5/03/2025"), "Dentist");
        relay.AtRequest(0, {});
    }
    // Cut while reading what changed, and while putting the store's changes up.
    for (const int requests : {2, 5}) {
        SCOPED_TRACE(requests);
        relay.CutAt(requests);
        const RunResult r = SyncStore(store);
        EXPECT_EQ(r.Status, 4) << r.Err << r.Out;
        EXPECT_NE(r.Err.find("cannot reach the server"), std::string::npos) << r.Err;
        EXPECT_FALSE(store.Exists("Brindle.save"));
    }
    relay.CutAt(0);
    const RunResult r = SyncStore(store);
    EXPECT_EQ(r.Status, 0) << r.Err << r.Out;
    const std::map<std::string, std::string> mine = Appointments(store.Path());
    EXPECT_EQ(mine.at("5/03/2025"), "Dentist, phone");
    EXPECT_EQ(mine.at("21/03/2025"), "Walk");
    const std::string listed = Listed();
    for (const char* text :
         {"Πρόβα, desktop", "会議, desktop", "Swim", "Walk", "Dentist, phone", "Saved meanwhile"})
        EXPECT_NE(listed.find(text), std::string::npos) << text << "\n" << listed;
    EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), kSampleEvents + 3) << listed;
    EXPECT_EQ(FirstLine(SyncStore(store).Out), Summary(0, 0, 0, 0, 0, 0));
}

// A server without sync-collection: what changed is found from the listing of the ETags.
TEST_P(Sync, WithoutSyncReportsTheEtagsAreCompared) {
    CuttingRelay relay(port_);
    relay.RefuseSyncReports();
    calendar_ = "http://127.0.0.1:" + std::to_string(relay.Port()) +
                calendar_.substr(calendar_.find('/', 7));
    test::WriteStore(store, test::SampleStore(), test::kSampleSettings);
    RunResult r = SyncStore(store);
    ASSERT_EQ(r.Status, 0) << r.Err << r.Out;
    EXPECT_EQ(FirstLine(r.Out), Summary(0, 0, 0, kSampleEvents, 0, 0));
    ASSERT_EQ(Client({"put", calendar_, "phone-4", "20250326", "Tea"}).Status, 0);
    ASSERT_EQ(Client({"edit", Resource("20250305", "Dentist"), "Dentist, phone"}).Status, 0);
    ASSERT_EQ(Client({"remove", Resource("20250312", "会議")}).Status, 0);
    r = SyncStore(store);
    ASSERT_EQ(r.Status, 0) << r.Err << r.Out;
    EXPECT_EQ(FirstLine(r.Out), Summary(1, 1, 1, 0, 0, 0));
    const std::map<std::string, std::string> mine = Appointments(store.Path());
    EXPECT_EQ(mine.at("26/03/2025"), "Tea");
    EXPECT_EQ(mine.at("5/03/2025"), "Dentist, phone");
    EXPECT_FALSE(mine.contains("12/03/2025"));
    EXPECT_EQ(FirstLine(SyncStore(store).Out), Summary(0, 0, 0, 0, 0, 0));
    EXPECT_GE(relay.Refused(), 3);
}

// What the store cannot hold is named: a repeating event one of whose days is taken does not
// come in at all, and an event with attendees is not replaced by the store's version.
TEST_P(Sync, WhatTheStoreCannotHoldIsNamed) {
    test::WriteStore(store, test::SampleStore(), test::kSampleSettings);
    ASSERT_EQ(SyncStore(store).Status, 0);
    const std::string head =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//phone//EN\r\nBEGIN:VEVENT\r\n"
        "DTSTAMP:20250101T000000Z\r\n";
    const std::string tail = "END:VEVENT\r\nEND:VCALENDAR\r\n";
    ASSERT_EQ(Client({"save", calendar_,
                      head +
                          "UID:weekly-x\r\nDTSTART:20250303T080000\r\nDTEND:20250303T090000\r\n"
                          "RRULE:FREQ=WEEKLY;COUNT=3\r\nSUMMARY:Yoga\r\n" +
                          tail})
                  .Status,
              0);
    ASSERT_EQ(Client({"save", calendar_,
                      head +
                          "UID:meeting-x\r\nDTSTART:20250325T100000\r\nDTEND:20250325T110000\r\n"
                          "SUMMARY:Review\r\nORGANIZER:mailto:bo@example.org\r\n"
                          "LOCATION:Room 1\r\nX-PHONE-COLOUR:red\r\nSEQUENCE:1\r\n"
                          "ATTENDEE:mailto:ana@example.org\r\n" +
                          tail})
                  .Status,
              0);
    RunResult r = SyncStore(store);
    EXPECT_EQ(r.Status, 8) << r.Err << r.Out;
    EXPECT_EQ(FirstLine(r.Out), Summary(1, 0, 0, 0, 0, 0) + "; 1 left alone");
    EXPECT_NE(r.Out.find("(\"Yoga\") falls on 2025-03-10, which is taken by \"Kurs"),
              std::string::npos)
        << r.Out;
    std::map<std::string, std::string> mine = Appointments(store.Path());
    EXPECT_FALSE(mine.contains("3/03/2025"));
    EXPECT_EQ(mine.at("25/03/2025"), "Review");

    // Brindle's edit of the meeting stays in the store.
    const agenda::AgendaStore now = agenda::LoadAgendaStore(store.Path());
    std::vector<AppointmentRecord> records;
    for (std::size_t i = 0; i < now.Count; ++i) {
        AppointmentRecord rec = now.Records.Get(i);
        if (rec.EventDate == "25/03/2025")
            rec.Heading = EncodeText(ScramblingKeys{}.TextKey, "Review, moved to room 2");
        records.push_back(rec);
    }
    test::WriteStoredRecords(store, records, now.Settings);
    r = SyncStore(store);
    EXPECT_EQ(r.Status, 8) << r.Err << r.Out;
    EXPECT_NE(r.Out.find("\"meeting-x.ics\" on the server holds LOCATION, an organizer, attendees, "
                         "which the store cannot keep"),
              std::string::npos)
        << r.Out;
    EXPECT_NE(Listed().find("meeting-x 20250325 Review\n"), std::string::npos) << Listed();
    EXPECT_EQ(Appointments(store.Path()).at("25/03/2025"), "Review, moved to room 2");
}

// A token the server no longer knows (Radicale's sync tokens are gone with its cache): the whole
// calendar is listed again, and only what changed is taken.
TEST_P(Sync, AForgottenTokenListsTheWholeCalendar) {
    if (GetParam() != Server::Radicale)
        GTEST_SKIP() << "the tokens of Radicale's cache";
    test::WriteStore(store, test::SampleStore(), test::kSampleSettings);
    ASSERT_EQ(SyncStore(store).Status, 0);
    std::filesystem::remove_all(server.Path() /
                                "collections/collection-root/ana/brindle/.Radicale.cache");
    ASSERT_EQ(Client({"edit", Resource("20250305", "Dentist"), "Dentist, phone"}).Status, 0);
    ASSERT_EQ(Client({"remove", Resource("20250420", "Привет")}).Status, 0);
    const RunResult r = SyncStore(store);
    EXPECT_EQ(r.Status, 0) << r.Err << r.Out;
    EXPECT_EQ(FirstLine(r.Out), Summary(0, 1, 1, 0, 0, 0));
    EXPECT_EQ(Appointments(store.Path()).at("5/03/2025"), "Dentist, phone");
    EXPECT_EQ(FirstLine(SyncStore(store).Out), Summary(0, 0, 0, 0, 0, 0));
}

// A calendar the store was published to: the events that say what the store says are taken as
// agreed, one changed on the phone since is named until one side gives way.
TEST_P(Sync, AfterPublishTheSameEventsAreLinked) {
    std::vector<AppointmentRecord> records = test::SampleStore();
    test::WriteStore(store, records, test::kSampleSettings);
    ASSERT_EQ(RunAgenda(store.Path(), {"publish", calendar_}).Status, 0);
    ASSERT_EQ(Client({"edit", Resource("20250305", "Dentist"), "Dentist, phone"}).Status, 0);
    RunResult r = SyncStore(store);
    EXPECT_EQ(r.Status, 8) << r.Err << r.Out;
    EXPECT_EQ(FirstLine(r.Out), Summary(0, 0, 0, 0, 0, 0) + "; 1 left alone");
    EXPECT_NE(r.Out.find("-20250305.ics\" is on the server and in the store, and they differ"),
              std::string::npos)
        << r.Out;
    // Deleted in Brindle, the phone's version comes in.
    records.erase(records.begin() + 1);
    test::WriteStore(store, records, test::kSampleSettings);
    r = SyncStore(store);
    EXPECT_EQ(r.Status, 0) << r.Err << r.Out;
    EXPECT_EQ(FirstLine(r.Out), Summary(1, 0, 0, 0, 0, 0));
    EXPECT_EQ(Appointments(store.Path()).at("5/03/2025"), "Dentist, phone");
    EXPECT_EQ(FirstLine(SyncStore(store).Out), Summary(0, 0, 0, 0, 0, 0));
}

// While Brindle holds the folder nothing is synced and nothing is written; the server is not
// even asked.
TEST(SyncLock, RefusesWhileBrindleHoldsTheFolder) {
    TempFolder store;
    test::WriteStore(store, test::SampleStore(), test::kSampleSettings);
    const FolderLock running = FolderLock::Take(store.Path(), "", std::chrono::seconds(0));
    ASSERT_TRUE(running.Held());
    const Bytes details = store.Read(kAppointmentFileName);
    const RunResult r =
        RunAgenda(store.Path(), {"--wait", "1", "sync", "http://127.0.0.1:1/ana/brindle/"});
    EXPECT_EQ(r.Status, 4) << r.Err;
    EXPECT_NE(r.Err.find("close Brindle first; nothing was synced"), std::string::npos) << r.Err;
    EXPECT_EQ(store.Read(kAppointmentFileName), details);
    EXPECT_FALSE(store.Exists("Brindle.sync"));
}

INSTANTIATE_TEST_SUITE_P(Servers, Sync, ::testing::Values(Server::Radicale, Server::Xandikos),
                         [](const auto& info) {
                             return info.param == Server::Radicale ? "Radicale" : "Xandikos";
                         });

}  // namespace
}  // namespace brindle
