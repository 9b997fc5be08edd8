// A damaged settings file beside good appointments, in the real program: the start says once what
// it recovered, a save through the editor keeps every appointment and the main video record, and
// brindle-agenda reads them all afterwards.

#include <gtest/gtest.h>

#include <QDate>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QThread>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "calendar/CalendarDesign.h"
#include "editor/EditorForm.h"
#include "gui/GuiApp.h"
#include "gui/ProgramUnderTest.h"
#include "gui/Wait.h"
#include "gui/XInput.h"
#include "gui/XProbe.h"
#include "store/AppointmentFile.h"
#include "store/AppointmentList.h"
#include "store/DateText.h"
#include "store/Scrambling.h"
#include "store/SettingsFile.h"

namespace brindle::test {
namespace {

struct AgendaRun {
    int Status = -1;
    std::string Out;
};

// The program folder's own brindle-agenda, which reads the store and never writes it.
AgendaRun RunAgenda(const ProgramUnderTest& program, const QStringList& args) {
    QProcess agenda;
    agenda.start(QString::fromStdString((program.Folder() / "brindle-agenda").string()), args);
    AgendaRun r;
    if (!agenda.waitForFinished(10000))
        return r;
    r.Status = agenda.exitCode();
    r.Out = agenda.readAllStandardOutput().toStdString();
    return r;
}

TEST(DamagedSettingsInProgram, AStartAndOneEditorSaveKeepEveryAppointment) {
    GuiApp();
    XProbe probe;
    XInput x;
    ASSERT_TRUE(probe.Connected());
    const ScramblingKeys keys;

    // Three appointments (two of one series) and the main video record with its ToDo list.
    ProgramUnderTest program;
    AppointmentList list(std::vector<AppointmentRecord>{
        {.StartTime = "09:00",
         .EndTime = "10:00",
         .EventDate = "6/03/2025",
         .Heading = EncodeText(keys.TextKey, "Dentist")},
        {.StartTime = "14:00",
         .EndTime = "15:00",
         .EventDate = "7/03/2025",
         .Heading = EncodeText(keys.TextKey, "Choir"),
         .SeriesNumber = 4},
        {.EventDate = kMainVideoDate, .Body = EncodeText(keys.TextKey, "buy stamps")},
        {.StartTime = "14:00",
         .EndTime = "15:00",
         .EventDate = "14/03/2025",
         .Heading = EncodeText(keys.TextKey, "Choir"),
         .SeriesNumber = 4},
        {},  // the spare
    });
    program.WriteFile(kAppointmentFileName, list.Encode());
    std::mt19937 random(15);
    Bytes noise(64);
    for (std::uint8_t& b : noise)
        b = static_cast<std::uint8_t>(random());
    program.WriteFile(kSettingsFileName, noise);

    // The start says once what it recovered.
    program.Start();
    auto box = x.WaitForMessageBox(QStringLiteral("Brindle"), 15000);
    EXPECT_TRUE(box.has_value()) << "the recovery was not told";
    if (box) {
        EXPECT_TRUE(probe.WaitUntilDrawn(*box, 5000));
        probe.Grab(*box).save(
            QString::fromStdString((ScreenshotFolder() / "DamagedSettingsRecovered.png").string()));
        x.Focus(*box);
        x.Key("Return");
        ASSERT_TRUE(Poll([&] { return !x.FindUntitledRole(QStringLiteral("Brindle")); }, 5000));
    }
    auto calendar = probe.WaitForRole(QStringLiteral("LargeForm"), 10000);
    ASSERT_TRUE(calendar.has_value());
    ASSERT_TRUE(probe.WaitUntilDrawn(*calendar, 5000));
    QThread::msleep(1000);  // a span in which a second message must not come
    EXPECT_FALSE(x.FindUntitledRole(QStringLiteral("Brindle"))) << "told more than once";
    EXPECT_EQ(program.ReadFile(std::string(kSettingsFileName) + ".damaged"), noise);

    // One save through the editor: a new appointment on the 10th of this month.
    x.DoubleClick(*calendar, Centre(DesignFor('L').DaySelect[9]));
    auto editor = probe.WaitForRole(QStringLiteral("VideoForm"), 8000);
    ASSERT_TRUE(editor.has_value());
    ASSERT_TRUE(probe.WaitUntilDrawn(*editor, 5000));
    const EditorForm layout;
    x.Click(*editor, Centre(layout.HeadingTxt));
    x.Key("a", true);
    x.Type("Plumber");
    x.Click(*editor, Centre(layout.cmdSave));
    ASSERT_TRUE(probe.WaitUntilGone(QStringLiteral("VideoForm"), 8000));
    EXPECT_TRUE(Poll(
        [&] {
            SettingsRecord s;
            static_cast<void>(DecodeSettings(program.ReadFile(kSettingsFileName), s));
            return s.AppointmentCount == 5;
        },
        5000));
    program.Stop();

    // Every old appointment, the main video record and the new one are read back.
    const AgendaRun check = RunAgenda(program, {QStringLiteral("check")});
    EXPECT_EQ(check.Status, 0) << check.Out;
    const AgendaRun listed = RunAgenda(
        program, {QStringLiteral("--today"), QStringLiteral("2025-01-01"), QStringLiteral("list")});
    ASSERT_EQ(listed.Status, 0);
    const QDate today = QDate::currentDate();
    const std::string plumber =
        QDate(today.year(), today.month(), 10).toString(Qt::ISODate).toStdString() + "  ";
    for (const std::string& line : {std::string("2025-03-06  09:00-10:00  Dentist\n"),
                                    std::string("2025-03-07  14:00-15:00  Choir\n"),
                                    std::string("2025-03-14  14:00-15:00  Choir\n"), plumber}) {
        EXPECT_NE(listed.Out.find(line), std::string::npos) << line << "missing from\n"
                                                            << listed.Out;
    }
    EXPECT_NE(listed.Out.find("Plumber"), std::string::npos) << listed.Out;
    const AgendaRun ics = RunAgenda(program, {QStringLiteral("export-ics")});
    EXPECT_NE(ics.Out.find("X-BRINDLE-KIND:MAIN-VIDEO"), std::string::npos);
    EXPECT_NE(ics.Out.find("buy stamps"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(program.Folder() / "VOD.amc.damaged"));
}

}  // namespace
}  // namespace brindle::test
