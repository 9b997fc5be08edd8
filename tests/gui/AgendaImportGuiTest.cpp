#include <gtest/gtest.h>

#include <QProcess>

#include "fakes/TempFolder.h"
#include "gui/ProgramUnderTest.h"
#include "gui/XProbe.h"
#include "platform/FileSet.h"
#include "platform/FolderLock.h"
#include "store/AppointmentFile.h"
#include "store/SettingsFile.h"

namespace brindle::test {
namespace {

constexpr int kStartMs = 15000;

constexpr std::string_view kFair =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nUID:fair\r\n"
    "DTSTART;VALUE=DATE:20250306\r\nSUMMARY:Fair\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

struct AgendaRun {
    int Status = -1;
    QString Out, Err;
};

AgendaRun Agenda(const std::filesystem::path& folder, const QStringList& args) {
    QProcess p;
    p.start(
        QStringLiteral(BRINDLE_BIN_DIR "/brindle-agenda"),
        QStringList{QStringLiteral("--folder"), QString::fromStdString(folder.string())} + args);
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// import-ics writes the data files only while no Brindle runs on the folder: the running
// program's lock keeps it waiting until --wait runs out, and once the program has ended the
// import goes through.
TEST(AgendaImport, WaitsUntilTheRunningBrindleIsClosed) {
    XProbe x;
    if (!x.Connected())
        GTEST_SKIP() << "no X display";
    ProgramUnderTest brindle;
    brindle.WriteFile("fair.ics", Bytes(kFair.begin(), kFair.end()));
    const QString file = QString::fromStdString((brindle.Folder() / "fair.ics").string());
    brindle.Start();
    ASSERT_TRUE(x.WaitForRole(QStringLiteral("LargeForm"), kStartMs));
    const Bytes details = brindle.ReadFile("Details.amc");

    const AgendaRun refused =
        Agenda(brindle.Folder(),
               {QStringLiteral("--wait"), QStringLiteral("1"), QStringLiteral("import-ics"), file});
    EXPECT_EQ(refused.Status, 4) << refused.Err.toStdString();
    EXPECT_TRUE(refused.Err.contains(QStringLiteral("close Brindle first")))
        << refused.Err.toStdString();
    EXPECT_EQ(brindle.ReadFile("Details.amc"), details);

    brindle.Stop();
    const AgendaRun imported = Agenda(brindle.Folder(), {QStringLiteral("import-ics"), file});
    EXPECT_EQ(imported.Status, 0) << imported.Err.toStdString();
    const AgendaRun listed =
        Agenda(brindle.Folder(),
               {QStringLiteral("--today"), QStringLiteral("2025-03-01"), QStringLiteral("list")});
    EXPECT_EQ(listed.Out.toStdString(), "2025-03-06  all day  Fair\n");
}

// A start while an import holds the folder waits for it, saying so, and then loads what the
// import wrote: its exit, which saves the settings and their count, keeps the imported
// appointment. The import is held here at the moment it writes, with the lock it takes.
TEST(AgendaImport, AStartDuringAnImportWaitsForItAndLoadsWhatItWrote) {
    XProbe x;
    if (!x.Connected())
        GTEST_SKIP() << "no X display";
    ProgramUnderTest brindle;
    brindle.WriteFile("fair.ics", Bytes(kFair.begin(), kFair.end()));
    // What the import writes: the store with the fair, made by brindle-agenda beside.
    TempFolder beside;
    const AgendaRun made =
        Agenda(beside.Path(), {QStringLiteral("import-ics"),
                               QString::fromStdString((brindle.Folder() / "fair.ics").string())});
    ASSERT_EQ(made.Status, 0) << made.Err.toStdString();

    brindle.Process().setProcessChannelMode(QProcess::SeparateChannels);
    {
        const FolderLock import = FolderLock::Take(brindle.Folder(), "brindle-agenda import-ics",
                                                   std::chrono::seconds(0));
        ASSERT_TRUE(import.Held());
        brindle.Start();
        QString err;
        for (int i = 0; i < 100 && !err.contains(QStringLiteral("waiting for")); ++i) {
            brindle.Process().waitForReadyRead(100);
            err += QString::fromUtf8(brindle.Process().readAllStandardError());
        }
        EXPECT_TRUE(err.contains(QStringLiteral("waiting for brindle-agenda import-ics")))
            << err.toStdString();
        EXPECT_FALSE(x.WaitForRole(QStringLiteral("LargeForm"), 300));
        SaveFileSet(RealFileSystem(), brindle.Folder(),
                    {{kSettingsFileName, beside.Read(kSettingsFileName)},
                     {kAppointmentFileName, beside.Read(kAppointmentFileName)}});
    }
    ASSERT_TRUE(x.WaitForRole(QStringLiteral("LargeForm"), kStartMs));
    brindle.Stop();
    const AgendaRun listed =
        Agenda(brindle.Folder(),
               {QStringLiteral("--today"), QStringLiteral("2025-03-01"), QStringLiteral("list")});
    EXPECT_EQ(listed.Out.toStdString(), "2025-03-06  all day  Fair\n");
}

}  // namespace
}  // namespace brindle::test
