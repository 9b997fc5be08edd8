#include <gtest/gtest.h>

#include <QProcess>

#include "gui/ProgramUnderTest.h"
#include "gui/XProbe.h"

namespace brindle::test {
namespace {

constexpr int kStartMs = 15000;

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
// program's lock turns it away, and once the program has ended the import goes through.
TEST(AgendaImport, WaitsUntilTheRunningBrindleIsClosed) {
    XProbe x;
    if (!x.Connected())
        GTEST_SKIP() << "no X display";
    ProgramUnderTest brindle;
    const std::string ics =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nUID:fair\r\n"
        "DTSTART;VALUE=DATE:20250306\r\nSUMMARY:Fair\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    brindle.WriteFile("fair.ics", Bytes(ics.begin(), ics.end()));
    const QString file = QString::fromStdString((brindle.Folder() / "fair.ics").string());
    brindle.Start();
    ASSERT_TRUE(x.WaitForRole(QStringLiteral("LargeForm"), kStartMs));
    const Bytes details = brindle.ReadFile("Details.amc");

    const AgendaRun refused = Agenda(brindle.Folder(), {QStringLiteral("import-ics"), file});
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

}  // namespace
}  // namespace brindle::test
