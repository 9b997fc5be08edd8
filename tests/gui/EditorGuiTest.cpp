// The appointment editor in the real program, driven with real mouse and keys: a day opened by
// double-click, an appointment written with a clip picked through the file dialog, saved, marked
// and reopened; a weekly series created and deleted; the main video layout from the player.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDate>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "calendar/CalendarDesign.h"
#include "editor/EditorForm.h"
#include "editor/EditorTexts.h"
#include "gui/GuiApp.h"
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

// The text part of an editable list, left of its button.
QPoint TextPart(const Control& c) {
    return QPoint(int(c.Left + c.Width / 3), int(c.Top + c.Height / 2));
}

struct Stored {
    SettingsRecord Settings;
    std::vector<AppointmentRecord> Records;  // the stored ones, without the spare
};

struct EditorInProgram : ::testing::Test {
    void SetUp() override {
        GuiApp();
        ASSERT_TRUE(probe.Connected());
        program.Start();
        auto w = probe.WaitForRole(QStringLiteral("LargeForm"), 10000);
        ASSERT_TRUE(w.has_value());
        calendar = *w;
        ASSERT_TRUE(probe.WaitUntilDrawn(calendar, 5000));
    }

    Stored Read() {
        Stored s;
        if (!std::filesystem::exists(program.Folder() / kSettingsFileName) ||
            !std::filesystem::exists(program.Folder() / kAppointmentFileName))
            return s;
        DecodeSettings(program.ReadFile(kSettingsFileName), s.Settings);
        const std::size_t count =
            static_cast<std::size_t>(std::max<int>(0, s.Settings.AppointmentCount));
        const AppointmentFileContents c =
            DecodeAppointmentFile(program.ReadFile(kAppointmentFileName), count + 1);
        for (std::size_t i = 0; i < count; ++i)
            s.Records.push_back(c.Records.Get(i));
        return s;
    }
    // Which file `name` of the program folder is now: a save puts a new one in its place.
    std::pair<dev_t, ino_t> FileId(const char* name) {
        struct stat st {};
        if (::stat((program.Folder() / name).c_str(), &st) != 0)
            return {0, 0};
        return {st.st_dev, st.st_ino};
    }
    std::vector<std::string> Dates() {
        std::vector<std::string> dates;
        for (const AppointmentRecord& r : Read().Records)
            dates.push_back(r.EventDate);
        return dates;
    }
    // This month's date text of `day`, as the program builds it.
    static std::string DateOf(int day) {
        const QDate today = QDate::currentDate();
        return MakeDateText(day, today.month(), today.year());
    }

    // Double-clicks the day's cell and waits for the editor.
    unsigned long OpenDay(int day) {
        x.DoubleClick(calendar, Centre(design.DaySelect[day - 1]));
        auto w = probe.WaitForRole(QStringLiteral("VideoForm"), 8000);
        EXPECT_TRUE(w.has_value()) << "no editor for day " << day;
        if (w) {
            EXPECT_TRUE(probe.WaitUntilDrawn(*w, 5000));
        }
        return w.value_or(0);
    }
    void ClickControl(unsigned long editor, const Control& c, int button = 1) {
        x.Click(editor, Centre(c), button);
    }
    // Replaces the text of a text box or editable list by typing.
    void TypeInto(unsigned long editor, QPoint at, const std::string& text) {
        x.Click(editor, at);
        x.Key("a", true);
        x.Type(text);
    }
    // Answers the message box now showing with its default button (Return).
    void Confirm() {
        auto box = x.WaitForMessageBox(QStringLiteral("Brindle"), 5000);
        ASSERT_TRUE(box.has_value()) << "no question asked";
        ASSERT_TRUE(probe.WaitUntilDrawn(*box, 5000));
        x.Focus(*box);
        x.Key("Return");
        ASSERT_TRUE(Poll([&] { return !x.FindUntitledRole(QStringLiteral("Brindle")); }, 5000));
    }
    // How many pixels of the marker's colour the day's marker area shows.
    int MarkerPixels(int day) {
        const QImage shot = probe.Grab(calendar);
        const Rect& m = design.Underscore[day - 1];
        const QRect r = QRect(int(m.Left), int(m.Top), int(m.Width), int(m.Height)) & shot.rect();
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x0 = r.left(); x0 <= r.right(); ++x0) {
                const QColor c = shot.pixelColor(x0, y);
                n += (c.red() > 150 && c.green() < 110 && c.blue() < 100) ? 1 : 0;
            }
        }
        return n;
    }

    XProbe probe;
    XInput x;
    ProgramUnderTest program;
    const CalendarDesign& design = DesignFor('L');
    const EditorForm layout;  // where the editor's controls sit
    const ScramblingKeys keys;
    unsigned long calendar = 0;
};

TEST_F(EditorInProgram, AnAppointmentWithAClipIsSavedMarkedAndReopened) {
    QTemporaryDir dir;
    const std::string clip = dir.filePath(QStringLiteral("clip.mpg")).toStdString();
    const std::string make =
        "ffmpeg -loglevel error -y -f lavfi -i "
        "testsrc=size=160x120:rate=25:duration=6 -c:v mpeg1video '" +
        clip + "'";
    ASSERT_EQ(std::system(make.c_str()), 0);
    const int day = 10;
    const std::string date = DateOf(day);
    EXPECT_EQ(MarkerPixels(day), 0);

    unsigned long editor = OpenDay(day);
    ASSERT_NE(editor, 0u);
    EXPECT_EQ(x.Title(editor).toStdString(), EditorDateCaption(date));
    EXPECT_EQ(probe.Geometry(editor).size(), QSize(640, 528));

    TypeInto(editor, Centre(layout.HeadingTxt), "Team <b>meeting</b> caf\xC3\xA9 \xCE\xB1");
    x.Click(editor, Centre(layout.BodyTxt));
    x.Type("Room 4\nbring notes");
    ClickControl(editor, layout.AllDayChk);
    TypeInto(editor, TextPart(layout.TimeCombo), "09:00");
    TypeInto(editor, TextPart(layout.TimeEndCombo), "10:30:15");

    // The clip, through the file dialog: its path typed into the dialog.
    ClickControl(editor, layout.LoadVidButton);
    auto dialog = probe.WaitForRole(QStringLiteral("CommonDiaVideo"), 8000);
    ASSERT_TRUE(dialog.has_value());
    ASSERT_TRUE(probe.WaitUntilDrawn(*dialog, 5000));
    x.Focus(*dialog);
    x.Type(clip + "\n");
    ASSERT_TRUE(probe.WaitUntilGone(QStringLiteral("CommonDiaVideo"), 8000));
    // The clip loads in the calendar window's player, which lies under the editor: nothing on
    // screen tells when, so it is given the time. So is each seek below.
    QThread::msleep(800);

    // Start and end points: the slider moved with the keys, the player following it.
    ClickControl(editor, layout.PositionSlider);
    x.Key("Home");
    x.Key("Right");
    QThread::msleep(600);
    ClickControl(editor, layout.StartPoint);
    x.Click(editor, Centre(layout.PositionSlider));
    x.Key("Home");
    for (int i = 0; i < 4; ++i)
        x.Key("Right");
    QThread::msleep(600);  // the seek, as above
    ClickControl(editor, layout.VideoEndBut);

    ClickControl(editor, layout.cmdSave);
    ASSERT_TRUE(probe.WaitUntilGone(QStringLiteral("VideoForm"), 8000));
    ASSERT_TRUE(Poll([&] { return Read().Records.size() == 1; }, 5000));
    const AppointmentRecord r = Read().Records[0];
    EXPECT_EQ(r.EventDate, date);
    EXPECT_EQ(DecodeText(keys.TextKey, r.Heading), "Team <b>meeting</b> caf\xC3\xA9 \xCE\xB1");
    EXPECT_EQ(DecodeText(keys.TextKey, r.Body), "Room 4\nbring notes");
    EXPECT_EQ(r.StartTime, "09:00");
    EXPECT_EQ(r.EndTime, "10:30:15");
    EXPECT_EQ(r.AllDay, 0);
    EXPECT_EQ(r.VideoReminder, 1);
    EXPECT_EQ(r.SeriesNumber, 0);
    EXPECT_EQ(DecodeText(keys.PathKey, r.VideoFile), clip);
    EXPECT_EQ(r.VideoAspect, 1);
    EXPECT_NEAR(r.ClipStart, 1.0, 0.6);
    EXPECT_NEAR(r.ClipEnd, 4.0, 0.6);
    EXPECT_TRUE(Poll([&] { return MarkerPixels(day) > 10; }, 3000));
    const Bytes saved = program.ReadFile(kAppointmentFileName);
    const auto savedFile = FileId(kAppointmentFileName);

    // Reopened, it shows what was saved: saving it untouched leaves the file as it was.
    editor = OpenDay(day);
    ASSERT_NE(editor, 0u);
    EXPECT_EQ(x.Title(editor).toStdString(),
              EditorDateCaption(date) + "                    Single Event");
    ClickControl(editor, layout.cmdSave);
    ASSERT_TRUE(probe.WaitUntilGone(QStringLiteral("VideoForm"), 8000));
    EXPECT_EQ(FileId(kAppointmentFileName), savedFile) << "the same bytes written again";
    EXPECT_EQ(program.ReadFile(kAppointmentFileName), saved);
}

TEST_F(EditorInProgram, AWeeklySeriesIsCreatedThenDeletedOneAndAll) {
    unsigned long editor = OpenDay(2);
    ASSERT_NE(editor, 0u);
    TypeInto(editor, Centre(layout.HeadingTxt), "Choir");
    // "Weekly" from the recurrence list, four times.
    // The list opening and closing changes a block of the picture, not just the blinking cursor.
    const auto changedFrom = [&](const QImage& before) {
        const QImage now = probe.Grab(editor);
        int n = 0;
        for (int y = 0; y < now.height() && now.size() == before.size(); ++y) {
            for (int x0 = 0; x0 < now.width(); ++x0)
                n += now.pixel(x0, y) != before.pixel(x0, y) ? 1 : 0;
        }
        return n > 1000;
    };
    // The choice has taken once "Number of Times" is no longer greyed out. On a loaded machine
    // the list may take its keys before it has the keyboard; it is then chosen again.
    const QRect times(int(layout.Text1.Left), int(layout.Text1.Top), int(layout.Text1.Width),
                      int(layout.Text1.Height));
    const QImage timesGreyed = probe.Grab(editor).copy(times);
    const auto timesEnabled = [&] { return probe.Grab(editor).copy(times) != timesGreyed; };
    const auto chooseWeekly = [&] {
        const QImage closed = probe.Grab(editor);
        ClickControl(editor, layout.CmbRecurring);
        if (!Poll([&] { return changedFrom(closed); }, 3000) || !probe.WaitUntilDrawn(editor, 5000))
            return false;
        const QImage open = probe.Grab(editor);
        x.Key("Down");
        x.Key("Down");
        x.Key("Return");
        return Poll([&] { return changedFrom(open); }, 3000) &&
               probe.WaitUntilDrawn(editor, 5000) && Poll(timesEnabled, 2000);
    };
    ASSERT_TRUE(chooseWeekly() || chooseWeekly()) << "\"Weekly\" is not chosen";
    const QImage timesOne = probe.Grab(editor).copy(times);
    // The "1" it holds is taken out key by key: a select-all may come before the click has
    // placed the cursor, and "4" would then make "14".
    x.Click(editor, Centre(layout.Text1));
    x.Key("End");
    for (int i = 0; i < 3; ++i)
        x.Key("BackSpace");
    x.Type("4");
    ASSERT_TRUE(Poll([&] { return probe.Grab(editor).copy(times) != timesOne; }, 3000))
        << "\"4\" is not shown";
    ClickControl(editor, layout.cmdSave);
    ASSERT_TRUE(probe.WaitUntilGone(QStringLiteral("VideoForm"), 8000));
    ASSERT_TRUE(Poll([&] { return Read().Records.size() == 4; }, 5000))
        << Read().Records.size() << " appointments stored";
    const Stored series = Read();
    EXPECT_EQ(Dates(), (std::vector<std::string>{DateOf(2), DateOf(9), DateOf(16), DateOf(23)}));
    for (const AppointmentRecord& r : series.Records)
        EXPECT_EQ(r.SeriesNumber, series.Settings.LastSeriesNumber);
    EXPECT_EQ(series.Settings.LastSeriesNumber, 1);
    EXPECT_TRUE(Poll([&] { return MarkerPixels(16) > 10; }, 3000));

    // One occurrence.
    editor = OpenDay(9);
    ASSERT_NE(editor, 0u);
    EXPECT_EQ(x.Title(editor).toStdString(),
              EditorDateCaption(DateOf(9)) + "                    Recurring Event");
    ClickControl(editor, layout.DeleteButton);
    Confirm();
    ASSERT_TRUE(probe.WaitUntilGone(QStringLiteral("VideoForm"), 8000));
    ASSERT_TRUE(Poll([&] { return Read().Records.size() == 3; }, 5000));
    EXPECT_EQ(Dates(), (std::vector<std::string>{DateOf(2), DateOf(16), DateOf(23)}));
    EXPECT_TRUE(Poll([&] { return MarkerPixels(9) == 0; }, 3000));

    // All the others.
    editor = OpenDay(16);
    ASSERT_NE(editor, 0u);
    ClickControl(editor, layout.DeleteAllBut);
    Confirm();
    ASSERT_TRUE(probe.WaitUntilGone(QStringLiteral("VideoForm"), 8000));
    ASSERT_TRUE(Poll([&] { return Read().Records.empty(); }, 5000));
    EXPECT_EQ(program.ReadFile(kAppointmentFileName).size(), 38u);
    for (int day : {2, 16, 23})
        EXPECT_TRUE(Poll([&] { return MarkerPixels(day) == 0; }, 3000)) << day;
}

TEST_F(EditorInProgram, RightClickOnThePlayerOpensTheMainVideoLayout) {
    x.Click(calendar, Centre(design.Player), 1);  // the left button opens nothing
    QThread::msleep(500);  // a span in which a right click would have opened it
    EXPECT_FALSE(probe.FindByRole(QStringLiteral("VideoForm")).has_value());

    x.Click(calendar, Centre(design.Player), 3);
    auto editor = probe.WaitForRole(QStringLiteral("VideoForm"), 8000);
    ASSERT_TRUE(editor.has_value());
    ASSERT_TRUE(probe.WaitUntilDrawn(*editor, 5000));
    EXPECT_EQ(x.Title(*editor), QStringLiteral("Main Video Controls and ToDo List"));
    EXPECT_EQ(probe.Geometry(*editor).size(), QSize(640, 253));
    // Smaller than the full editor, and centred on the screen all the same (a window manager's
    // frame may shift it a little).
    const QPoint middle = probe.Geometry(*editor).center();
    EXPECT_NEAR(middle.x(), probe.ScreenRect().center().x(), 30);
    EXPECT_NEAR(middle.y(), probe.ScreenRect().center().y(), 30);
    probe.Grab(*editor).save(
        QString::fromStdString((ScreenshotFolder() / "editor-main-video.png").string()));

    // The ToDo list is saved as the main video record's body.
    EditorForm reduced;
    UseMainVideoLayout(reduced);
    x.Click(*editor, Centre(reduced.BodyTxt));
    x.Type("milk\neggs");
    x.Click(*editor, Centre(reduced.cmdSave));
    ASSERT_TRUE(probe.WaitUntilGone(QStringLiteral("VideoForm"), 8000));
    ASSERT_TRUE(Poll([&] { return Read().Records.size() == 1; }, 5000));
    const AppointmentRecord r = Read().Records[0];
    EXPECT_EQ(r.EventDate, "00/00/00");
    EXPECT_EQ(DecodeText(keys.TextKey, r.Body), "milk\neggs");
}

// A day and the main video record whose clip has gone: each opening says so, and the editor still
// shows the record, so that Save keeps its texts and boxes.
TEST_F(EditorInProgram, AMissingClipHidesNothingAndSaveKeepsTheRecord) {
    const std::string gone = (program.Folder() / "gone.mpg").string();
    const int day = 12;
    AppointmentRecord dentist{.VideoFile = EncodeText(keys.PathKey, gone),
                              .StartTime = "09:00",
                              .EndTime = "10:00",
                              .AllDay = 0,
                              .VideoReminder = 1,
                              .MemoReminder = 1,
                              .EventDate = DateOf(day),
                              .Cancelled = 1,
                              .Heading = EncodeText(keys.TextKey, "Dentist"),
                              .Body = EncodeText(keys.TextKey, "Bring the card")};
    AppointmentRecord main{.VideoFile = EncodeText(keys.PathKey, gone),
                           .StartTime = "00:00",
                           .EndTime = "23:59:59",
                           .AllDay = 1,
                           .VideoReminder = 1,
                           .EventDate = kMainVideoDate,
                           .Body = EncodeText(keys.TextKey, "milk\neggs")};
    program.Stop();
    program.WriteFile(kSettingsFileName, EncodeSettings(SettingsRecord{"L", 2, 0, 0, 10}));
    program.WriteFile(kAppointmentFileName,
                      EncodeAppointmentFile({dentist, main, AppointmentRecord{}}));
    program.Start();
    Confirm();  // the main video's clip is missing at start-up too
    auto w = probe.WaitForRole(QStringLiteral("LargeForm"), 10000);
    ASSERT_TRUE(w.has_value());
    calendar = *w;
    ASSERT_TRUE(probe.WaitUntilDrawn(calendar, 5000));

    x.DoubleClick(calendar, Centre(design.DaySelect[day - 1]));
    Confirm();  // "The Video File has been moved or is missing."
    auto editor = probe.WaitForRole(QStringLiteral("VideoForm"), 8000);
    ASSERT_TRUE(editor.has_value());
    ASSERT_TRUE(probe.WaitUntilDrawn(*editor, 5000));
    probe.Grab(*editor).save(
        QString::fromStdString((ScreenshotFolder() / "EditorWithMissingClip.png").string()));
    // Saved untouched, the record's bytes are the file's already: it is left as it was.
    auto before = FileId(kAppointmentFileName);
    ClickControl(*editor, layout.cmdSave);
    ASSERT_TRUE(probe.WaitUntilGone(QStringLiteral("VideoForm"), 8000));
    EXPECT_EQ(FileId(kAppointmentFileName), before);

    x.Click(calendar, Centre(design.Player), 3);
    Confirm();
    editor = probe.WaitForRole(QStringLiteral("VideoForm"), 8000);
    ASSERT_TRUE(editor.has_value());
    ASSERT_TRUE(probe.WaitUntilDrawn(*editor, 5000));
    EditorForm reduced;
    UseMainVideoLayout(reduced);
    before = FileId(kAppointmentFileName);
    x.Click(*editor, Centre(reduced.cmdSave));
    ASSERT_TRUE(probe.WaitUntilGone(QStringLiteral("VideoForm"), 8000));
    EXPECT_EQ(FileId(kAppointmentFileName), before);

    // Both saves kept every field, the missing clip's path included.
    const Stored stored = Read();
    EXPECT_EQ(stored.Records, (std::vector<AppointmentRecord>{dentist, main}));
}

}  // namespace
}  // namespace brindle::test
