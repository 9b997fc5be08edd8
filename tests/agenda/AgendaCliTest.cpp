/*
 * Runs the brindle-agenda executable as a child process against stores written into temporary
 * folders and checks its exit status, standard output and standard error. The AgendaCli fixture
 * writes the sample store and pins today to 2025-03-05; other tests build their own stores.
 * Covered are each read-only command's text and JSON output, the escaping of control characters,
 * finding the store beside the executable, loading the iCalendar library only for the commands
 * that need it, and the status and message for each kind of bad input or unusable data file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "agenda/AgendaFixture.h"
#include "agenda/AgendaStore.h"
#include "agenda/SampleStore.h"
#include "agenda/TextForms.h"

namespace brindle {
namespace {

using test::kSampleSettings;
using test::RunAgenda;
using test::RunProgram;
using test::RunResult;
using test::SampleStore;
using test::TempFolder;
using test::WriteStore;

// Writes the sample store before each test; Run puts --today 2025-03-05 ahead of the row's
// arguments, and since a row's own --today comes later and wins, rows can move the date.
struct AgendaCli : ::testing::Test {
    void SetUp() override { WriteStore(store, SampleStore(), kSampleSettings); }
    RunResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--today", "2025-03-05"});
        return RunAgenda(store.Path(), args);
    }
    TempFolder store;
};

TEST_F(AgendaCli, EachCommandOnASmallStore) {
    const Bytes details = store.Read(kAppointmentFileName);
    const Bytes settings = store.Read(kSettingsFileName);
    struct Row {
        std::vector<std::string> args;
        std::string out;
    };
    const std::string march5 = "2025-03-05  09:00-10:00  Dentist\n";
    // The weekly all-day series appears once for each of its dates; a cancelled appointment is
    // still listed, marked [cancelled].
    const std::string march10to12 =
        "2025-03-10  all day  Kurs: Deutsch für Anfänger\n"
        "2025-03-12  14:00-15:30  [cancelled] 会議 (会議室 3)\n";
    const std::string rest =
        "2025-03-17  all day  Kurs: Deutsch für Anfänger\n"
        "2025-03-24  all day  Kurs: Deutsch für Anfänger\n"
        "2025-04-20  08:00-08:30  Привет, мир 🎉\n";
    // next gives the first appointment from today on, searching 900 days ahead; month lists every
    // day of the month with an appointment, 2025-03-01 included though it lies before today; list
    // N covers today and the N - 1 days after it, so list 8 from 03-05 ends with 03-12 and leaves
    // out 03-17.
    const Row rows[] = {
        {{"next"}, march5},
        {{"--today", "2025-03-06", "next"}, "2025-03-10  all day  Kurs: Deutsch für Anfänger\n"},
        {{"--today", "2025-04-21", "next"}, "no appointment from today to 900 days ahead\n"},
        {{"month", "2025-03"},
         "2025-03-01\n2025-03-05\n2025-03-10\n2025-03-12\n2025-03-17\n2025-03-24\n"},
        {{"month", "2025-04"}, "2025-04-20\n"},
        {{"month", "2025-05"}, ""},
        {{"list"}, march5 + march10to12 + rest},
        {{"list", "8"}, march5 + march10to12},
        {{"list", "1"}, march5},
        {{"--today", "2025-04-21", "list"}, ""},
    };
    for (const Row& row : rows) {
        const RunResult r = Run(row.args);
        EXPECT_EQ(r.Status, 0) << row.args.back() << r.Err;
        EXPECT_EQ(r.Out, row.out) << row.args.back();
        EXPECT_EQ(r.Err, "") << row.args.back();
    }
    // check reports the count of appointments and, on a sound store, exits 0 with no damage found.
    const RunResult check = Run({"check"});
    EXPECT_EQ(check.Status, 0) << check.Out;
    EXPECT_NE(check.Out.find("8 appointments"), std::string::npos) << check.Out;
    EXPECT_NE(check.Out.find("no damage found"), std::string::npos) << check.Out;

    // Nothing is ever written: the files are as they were and nothing was added beside them.
    EXPECT_EQ(store.Read(kAppointmentFileName), details);
    EXPECT_EQ(store.Read(kSettingsFileName), settings);
    // Exactly two entries, the two data files: the commands neither write nor create temporary
    // files in the store.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(store.Path()), {}), 2);
}

// The JSON output, read by Python's json module, says what the lines say.
TEST_F(AgendaCli, JsonOutputParses) {
    // Prints a month object as its month and days, and each appointment of a list or a single
    // object as its fields joined with |; null or an empty list prints nothing.
    const std::string reader =
        "import json, sys\n"
        "d = json.load(sys.stdin)\n"
        "if isinstance(d, dict) and 'days' in d: print(d['month'], d['days'])\n"
        "else:\n"
        "  for e in (d if isinstance(d, list) else [d] if d else []):\n"
        "    print('|'.join(str(e[k]) for k in ('index', 'date', 'allDay', 'start', 'end',"
        " 'cancelled', 'series', 'heading')))\n";
    struct Row {
        std::vector<std::string> args;
        std::string parsed;
    };
    // Index is not the output position: the third appointment listed carries 5.
    const Row rows[] = {
        {{"next"}, "1|2025-03-05|False|09:00|10:00|False|0|Dentist\n"},
        {{"month", "2025-03"}, "2025-03 [1, 5, 10, 12, 17, 24]\n"},
        {{"list", "8"},
         "1|2025-03-05|False|09:00|10:00|False|0|Dentist\n"
         "2|2025-03-10|True|00:00|23:59:59|False|7|Kurs: Deutsch für Anfänger\n"
         "5|2025-03-12|False|14:00|15:30|True|0|会議 (会議室 3)\n"},
        {{"--today", "2030-01-01", "list"}, ""},
        {{"--today", "2030-01-01", "next"}, ""},  // null
    };
    for (const Row& row : rows) {
        std::vector<std::string> args = row.args;
        args.insert(args.begin(), "--json");
        const RunResult r = Run(args);
        ASSERT_EQ(r.Status, 0) << r.Err;
        test::TempFolder scratch;
        scratch.Write("out.json", Bytes(r.Out.begin(), r.Out.end()));
        // The script is passed to sh as $0 and the file as $1, so neither needs quoting, and
        // Python reads the JSON from standard input.
        const RunResult parsed =
            RunProgram({"sh", "-c", std::string(BRINDLE_PYTHON) + " -c \"$0\" < \"$1\"", reader,
                        (scratch.Path() / "out.json").string()});
        EXPECT_EQ(parsed.Status, 0) << r.Out << parsed.Err;
        EXPECT_EQ(parsed.Out, row.parsed) << r.Out;
    }
}

// Headings come out as typed; control characters are escaped in lines and kept in JSON.
TEST(AgendaCliTexts, ControlCharactersAreEscapedInLinesAndKeptInJson) {
    TempFolder store;
    const std::string heading = "Tab\there\nnew \\ line\x01\x7F\xC2\x85 ok ✓";
    WriteStore(
        store,
        {{.StartTime = "09:00", .EndTime = "10:00", .EventDate = "6/03/2025", .Heading = heading}});
    const RunResult line = RunAgenda(store.Path(), {"--today", "2025-03-05", "list"});
    EXPECT_EQ(line.Out,
              "2025-03-06  09:00-10:00  Tab\\there\\nnew \\\\ line\\x01\\x7F\\u0085 ok ✓\n");
    const RunResult json = RunAgenda(store.Path(), {"--today", "2025-03-05", "--json", "next"});
    TempFolder scratch;
    scratch.Write("next.json", Bytes(json.Out.begin(), json.Out.end()));
    // Python exits 0 only if the JSON heading equals the original text passed as an argument, so
    // nothing was escaped or lost.
    const RunResult same = RunProgram({BRINDLE_PYTHON, "-c",
                                       "import json, sys\n"
                                       "e = json.load(open(sys.argv[1], encoding='utf-8'))\n"
                                       "sys.exit(0 if e['heading'] == sys.argv[2] else 1)\n",
                                       (scratch.Path() / "next.json").string(), heading});
    EXPECT_EQ(same.Status, 0) << json.Out << same.Err;
}

// Without --folder the store is the one in the folder the executable sits in.
TEST_F(AgendaCli, TheProgramFolderIsTheExecutablesOwn) {
    TempFolder elsewhere;
    const std::filesystem::path copy = store.Path() / "brindle-agenda";
    std::filesystem::copy_file(BRINDLE_AGENDA_EXE, copy);
    // Run from another working directory, the copy must still find the store beside itself, here
    // the sample store.
    const RunResult r = RunProgram({"sh", "-c", "cd \"$1\" && \"$0\" --today 2025-03-05 next",
                                    copy.string(), elsewhere.Path().string()});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, "2025-03-05  09:00-10:00  Dentist\n");
}

// The common commands load no iCalendar library (nor the ICU it brings), nor does an export
// without series; import-ics, and an export whose series' rules are checked, load it from the
// program's folder, and a copy of the program without it says so.
TEST_F(AgendaCli, OnlyTheCalendarCommandsLoadTheICalendarLibrary) {
    TempFolder work, singles;
    WriteStore(singles, {{.StartTime = "09:00", .EndTime = "10:00", .EventDate = "5/03/2025"}});
    const std::string ics =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\n"
        "BEGIN:VEVENT\r\nUID:a\r\nDTSTAMP:20250101T000000Z\r\n"
        "DTSTART;VALUE=DATE:20250310\r\nSUMMARY:Sale\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n";
    work.Write("sale.ics", Bytes(ics.begin(), ics.end()));
    const std::string file = (work.Path() / "sale.ics").string();
    const std::string folder = store.Path().string();
    const std::string fresh = (work.Path() / "fresh").string();
    struct Row {
        std::vector<std::string> args;
        bool loads;
    };
    // The store with only single appointments has no series rules to check, so its export-ics
    // loads nothing; the sample store's export does.
    const Row rows[] = {
        {{"--folder", folder, "check"}, false},
        {{"--folder", folder, "next"}, false},
        {{"--folder", folder, "month", "2025-03"}, false},
        {{"--folder", folder, "list", "30"}, false},
        {{"--folder", singles.Path().string(), "export-ics"}, false},
        {{"--folder", folder, "export-ics"}, true},
        {{"--folder", fresh, "import-ics", file}, true},
    };
    for (const Row& row : rows) {
        // LD_DEBUG=files makes the glibc dynamic loader log every library it loads to standard
        // error, where the loop looks for the iCalendar and ICU libraries.
        std::vector<std::string> args = {"env", "LD_DEBUG=files", BRINDLE_AGENDA_EXE, "--today",
                                         "2025-03-05"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        const RunResult r = RunProgram(args);
        EXPECT_EQ(r.Status, 0) << row.args.back() << ": " << r.Err.substr(r.Err.size() - 300);
        // Both must appear exactly when the row is expected to load the library, since the
        // iCalendar library brings ICU with it.
        for (const char* library : {"libical.so", "libicuuc.so"}) {
            EXPECT_EQ(r.Err.find(library) != std::string::npos, row.loads)
                << row.args.back() << " and " << library;
        }
    }
    const std::filesystem::path copy = work.Path() / "brindle-agenda";
    std::filesystem::copy_file(BRINDLE_AGENDA_EXE, copy);
    // A copy in a folder without the library: import-ics must fail with the unreadable status and
    // name the missing half.
    const RunResult alone = RunProgram(
        {copy.string(), "--folder", (work.Path() / "other").string(), "import-ics", file});
    EXPECT_EQ(alone.Status, agenda::kExitUnreadable);
    EXPECT_NE(alone.Err.find("cannot load the iCalendar half"), std::string::npos) << alone.Err;
}

TEST(AgendaCliErrors, BadInputGivesAMessageAndAStatus) {
    TempFolder good;
    WriteStore(good, {{.EventDate = "6/03/2025", .Heading = "x"}});
    TempFolder empty;
    TempFolder shortSettings;
    // Three bytes are too few for a settings record, so VOD.amc counts as damaged.
    shortSettings.Write(kSettingsFileName, {0x01, 0x00, 'L'});
    TempFolder noDetails;
    noDetails.Write(kSettingsFileName, EncodeSettings({.SizeLetter = "L", .AppointmentCount = 3}));
    TempFolder shortDetails;
    WriteStore(shortDetails, {{.EventDate = "6/03/2025"}, {.EventDate = "7/03/2025"}});
    Bytes cut = shortDetails.Read(kAppointmentFileName);
    // Cut to 60 bytes, too few for both records the settings count.
    cut.resize(60);
    shortDetails.Write(kAppointmentFileName, cut);
    TempFolder detailsFolder;
    detailsFolder.Write(kSettingsFileName, EncodeSettings({.SizeLetter = "L"}));
    // A folder named Details.amc cannot be read as a file, which gives status 3.
    std::filesystem::create_directory(detailsFolder.Path() / kAppointmentFileName);
    const std::string missing = (good.Path() / "nowhere").string();
    struct Row {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const std::string g = good.Path().string();
    // Status 3 is for a folder or file that is missing or cannot be read, 1 for a damaged store
    // and 2 for bad arguments; each message starts with the program's name.
    const Row rows[] = {
        {{"--folder", missing, "next"}, 3, "does not exist"},
        {{"--folder", g + "/Details.amc", "next"}, 3, "is not a folder"},
        {{"--folder", empty.Path().string(), "list"}, 3, "no VOD.amc"},
        {{"--folder", shortSettings.Path().string(), "list"}, 1, "VOD.amc is damaged"},
        {{"--folder", detailsFolder.Path().string(), "check"}, 3, "Cannot read"},
        {{"--folder", noDetails.Path().string(), "next"}, 1, "Details.amc is missing"},
        {{"--folder", shortDetails.Path().string(), "list"}, 1, "Details.amc is short"},
        {{"--folder", g, "--today", "2025-02-30", "next"}, 2, "'2025-02-30' is no date"},
        {{"--folder", g, "--today", "tomorrow", "next"}, 2, "is no date"},
        {{"--folder", g, "month", "2025-13"}, 2, "'2025-13' is no month"},
        {{"--folder", g, "month"}, 2, "month needs 1 argument"},
        {{"--folder", g, "list", "-3"}, 2, "is no number of days"},
        {{"--folder", g, "list", "x"}, 2, "is no number of days"},
        {{"--folder", g, "list", "1", "2"}, 2, "unexpected argument '2'"},
        {{"--folder", g, "frobnicate"}, 2, "unknown command 'frobnicate'"},
        {{"--folder", g, "--frob", "next"}, 2, "unknown option '--frob'"},
        {{"--folder", g, "--floating", "list"}, 2, "--floating is for export-ics only"},
        {{"--folder", g}, 2, "no command given"},
        {{"--folder", g, "--json", "check"}, 2, "check has no JSON output"},
        {{"--folder"}, 2, "--folder needs a value"},
    };
    for (const Row& row : rows) {
        std::vector<std::string> args = row.args;
        args.insert(args.begin(), BRINDLE_AGENDA_EXE);
        const RunResult r = RunProgram(args);
        EXPECT_EQ(r.Status, row.status) << row.args.back() << ": " << r.Err;
        EXPECT_EQ(r.Err.rfind("brindle-agenda: ", 0), 0u) << row.args.back() << ": " << r.Err;
        EXPECT_NE(r.Err.find(row.message), std::string::npos) << row.args.back() << ": " << r.Err;
    }
    // --help is no error: it exits 0 and prints the usage to standard output.
    const RunResult help = RunProgram({BRINDLE_AGENDA_EXE, "--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_NE(help.Out.find("usage: brindle-agenda"), std::string::npos);
}

// A data file that is no regular file is refused at once with the unreadable-file status: a
// FIFO is never waited on, a device never read.
TEST(AgendaCliErrors, ADataFileThatIsNoRegularFileIsRefused) {
    namespace fs = std::filesystem;
    struct Row {
        const char* what;
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* message;
    };
    // For a folder the expected message is the system's own error text.
    const Row rows[] = {
        {"a FIFO as Details.amc", kAppointmentFileName,
         [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
        {"/dev/zero as Details.amc", kAppointmentFileName,
         [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "not a regular file"},
        {"a FIFO as VOD.amc", kSettingsFileName,
         [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
        {"/dev/zero as VOD.amc", kSettingsFileName,
         [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "not a regular file"},
        {"a folder as VOD.amc", kSettingsFileName,
         [](const fs::path& p) { fs::create_directory(p); }, "Is a directory"},
    };
    for (const Row& row : rows) {
        for (const char* command : {"check", "list"}) {
            TempFolder store;
            WriteStore(store, SampleStore(), kSampleSettings);
            fs::remove(store.Path() / row.name);
            // Each kind of file replaces the sample's own, and is tried with both check and list.
            row.make(store.Path() / row.name);
            // timeout kills the program after 10 seconds, so a read that blocks on the FIFO or
            // never ends on /dev/zero fails the row instead of hanging the suite.
            const RunResult r = RunProgram({"timeout", "-s", "KILL", "10", BRINDLE_AGENDA_EXE,
                                            "--folder", store.Path().string(), command});
            EXPECT_EQ(r.Status, 3) << row.what << ", " << command << ": " << r.Err;
            EXPECT_NE(r.Err.find(row.message), std::string::npos) << row.what << ": " << r.Err;
            EXPECT_EQ(r.Out, "") << row.what;
        }
    }
}

}  // namespace
}  // namespace brindle
