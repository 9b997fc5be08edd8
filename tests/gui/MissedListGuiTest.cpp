#include <gtest/gtest.h>

#include <QDate>
#include <QImage>
#include <QThread>
#include <cstdio>
#include <string>

#include "gui/ProgramUnderTest.h"
#include "gui/Wait.h"
#include "gui/XInput.h"
#include "gui/XProbe.h"
#include "store/AppointmentFile.h"
#include "store/DateText.h"
#include "store/Scrambling.h"
#include "store/SettingsFile.h"

namespace brindle::test {
namespace {

AppointmentRecord MemoOn(const QDate& day, const std::string& heading) {
    AppointmentRecord r;
    r.EventDate = MakeDateText(day.day(), day.month(), day.year());
    r.StartTime = "09:00";
    r.EndTime = "10:00";
    r.MemoReminder = 1;
    r.Heading = EncodeText(ScramblingKeys{}.TextKey, heading);
    return r;
}

// Brindle last watched three days ago at noon; two reminders have passed since. The real program
// lists them in one window when it starts, and the test leaves a picture of it.
TEST(MissedWhileAway, TwoRemindersThatPassedUnseenAreListedInOneWindow) {
    XProbe x;
    XInput input;
    if (!x.Connected())
        GTEST_SKIP() << "no X display";
    ProgramUnderTest program;
    const QDate today = QDate::currentDate();
    const AppointmentList store{MemoOn(today.addDays(-2), "Dentist"),
                                MemoOn(today.addDays(-1), "Team meeting"), AppointmentRecord{}};
    program.WriteFile(kAppointmentFileName, EncodeAppointmentFile(store));
    program.WriteFile(kSettingsFileName, EncodeSettings({"L", 2, 0, 0, 10}));
    const std::string watched =
        today.addDays(-3).toString(QStringLiteral("yyyy-MM-dd")).toStdString() + " 12:00:00\n";
    program.WriteFile("Brindle.watch", Bytes(watched.begin(), watched.end()));
    program.Start();

    const auto list = input.WaitForMessageBox(QStringLiteral("Brindle"), 15000);
    ASSERT_TRUE(list.has_value()) << "no list of missed reminders";
    // Wait until the box is drawn: its text in another colour than its background.
    auto drawn = [](const QImage& image) {
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y) {
            for (int x = 0; x < rgb.width(); ++x) {
                if (rgb.pixel(x, y) != rgb.pixel(0, 0))
                    return true;
            }
        }
        return false;
    };
    QImage shot;
    Poll(
        [&] {
            shot = x.Grab(*list);
            return !shot.isNull() && drawn(shot);
        },
        10000);
    ASSERT_FALSE(shot.isNull());
    const auto file = ScreenshotFolder() / "missed-while-away.png";
    shot.save(QString::fromStdString(file.string()));
    std::printf("[ screenshot ] %s\n", file.string().c_str());
    input.Focus(*list);
    input.Key("Return");
    ASSERT_TRUE(Poll([&] { return !input.FindUntitledRole(QStringLiteral("Brindle")); }, 5000))
        << "the list did not close";
    EXPECT_TRUE(x.WaitForRole(QStringLiteral("LargeForm"), 5000));
    QThread::msleep(1500);  // a few ticks: nothing is listed again, no memo comes up
    EXPECT_FALSE(input.FindUntitledRole(QStringLiteral("Brindle")).has_value());
    EXPECT_FALSE(x.FindByRole(QStringLiteral("frmMemo")).has_value());
}

}  // namespace
}  // namespace brindle::test
