/*
 * Starts the program as a separate process on an X display and checks what it shows from outside.
 * It checks which window appears for the stored size letter, its size, centring and cut outline,
 * the tray icon, and the markers painted in the calendar. It also checks what start-up and exit do
 * to the data files. Each test gets a fresh program folder and is skipped when no display is
 * reachable. Windows are found by role through XProbe, and pictures are grabbed again and again
 * until a condition holds, since painting and start-up finish after the window first appears.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDate>
#include <QElapsedTimer>
#include <QImage>
#include <functional>
#include <tuple>

#include "calendar/CalendarDesign.h"
#include "gui/ProgramUnderTest.h"
#include "gui/Wait.h"
#include "gui/XProbe.h"
#include "store/AppointmentFile.h"
#include "store/DateText.h"
#include "store/SettingsFile.h"

namespace brindle::test {
namespace {

constexpr int kStartTimeoutMs = 15000;

// The window shows before start-up has finished: wait for the program to write the file.
Bytes ReadWhenWritten(const ProgramUnderTest& p, const std::string& name) {
    Bytes data;
    Poll(
        [&] {
            data = p.ReadFile(name);
            // 13 bytes is the full settings file the first-start test expects, so a shorter read
            // means the write has not landed yet; after 5 s the last read is returned as it is.
            return data.size() >= 13;
        },
        5000);
    return data;
}

struct RunningProgram : ::testing::Test {
    XProbe x;
    ProgramUnderTest program;

    void SetUp() override {
        if (!x.Connected())
            GTEST_SKIP() << "no X display";
    }

    // Prints the time from start to the window showing as a figure, and gives 0 when the window
    // never appears, which callers assert against.
    unsigned long StartAndFind(const char* form) {
        QElapsedTimer t;
        t.start();
        program.Start();
        auto window = x.WaitForRole(QString::fromLatin1(form), kStartTimeoutMs);
        EXPECT_TRUE(window.has_value()) << form << " did not appear";
        if (window) {
            std::printf("[ figure ] %s shown %lld ms after start\n", form,
                        static_cast<long long>(t.elapsed()));
        }
        return window.value_or(0);
    }

    // Grabs the window until `done` holds for the picture (or 5 s pass); gives the last picture.
    QImage GrabUntil(unsigned long w, const std::function<bool(const QImage&)>& done) {
        QImage img;
        Poll(
            [&] {
                img = x.Grab(w);
                return done(img);
            },
            5000);
        return img;
    }

    // The window once its frame has been painted (the frame's top edge is never black).
    QImage GrabPainted(unsigned long w) {
        return GrabUntil(w, [](const QImage& img) {
            // Samples the pixel four rows down at the middle of the top edge.
            return !img.isNull() && img.pixelColor(img.width() / 2, 4) != QColor(Qt::black);
        });
    }

    // Reds of the "~" markers in a rectangle of the window picture.
    static int MarkerPixels(const QImage& img, const Rect& r) {
        int n = 0;
        // x starts at no less than zero, and both loops stop at the picture's right and bottom
        // edges.
        for (int y = int(r.Top); y < int(r.Top + r.Height) && y < img.height(); ++y) {
            for (int x = std::max(0, int(r.Left)); x < int(r.Left + r.Width) && x < img.width();
                 ++x) {
                const QColor c = img.pixelColor(x, y);
                if (c.red() > 150 && c.green() < 90 && c.blue() < 90)
                    ++n;
            }
        }
        return n;
    }
};

TEST_F(RunningProgram, FirstStartShowsTheLargeWindowCentredShapedAndInTheTray) {
    const unsigned long w = StartAndFind("LargeForm");
    ASSERT_NE(w, 0u);
    const QRect screen = x.ScreenRect();
    const QRect g = x.Geometry(w);
    EXPECT_EQ(g.size(), QSize(730, 600));
    // Centring uses integer halving: on a 1920×1080 screen the top left is ((1920−730)/2,
    // (1080−600)/2) = (595, 240).
    EXPECT_EQ(g.topLeft(), QPoint((screen.width() - 730) / 2, (screen.height() - 600) / 2));

    // Cut to its outline: more than one rectangle, none outside the window, corners cut away.
    const auto shape = x.Shape(w);
    // A plain rectangular window would give a single rectangle.
    EXPECT_GT(shape.size(), 1u);
    QRegion outline;
    for (const QRect& r : shape)
        outline += r;
    EXPECT_TRUE(QRect(0, 0, 730, 600).contains(outline.boundingRect()));
    EXPECT_FALSE(outline.contains(QPoint(0, 0)));
    EXPECT_TRUE(outline.contains(QPoint(365, 300)));

    if (x.TrayHostRunning()) {
        EXPECT_TRUE(Poll([&] { return x.DockedTrayIcons() >= 1; }, 5000));
    }
    // A start with no settings file writes a 13-byte settings file, compared here byte for byte.
    EXPECT_EQ(ReadWhenWritten(program, "VOD.amc"),
              (Bytes{0x01, 0x00, 0x4C, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    GrabPainted(w).save(QString::fromStdString((ScreenshotFolder() / "LargeForm.png").string()));
}

TEST_F(RunningProgram, StoredSizeLetterOpensThatWindow) {
    struct Row {
        const char* letter;
        const char* form;
        QSize size;
    };
    const Row rows[] = {{"S", "SmallForm", {350, 288}}, {"M", "MediumForm", {467, 384}}};
    for (const Row& row : rows) {
        // Each row gets its own program and folder. The settings file given holds only three
        // bytes, with the size letter third, and start-up fills it out to 13 bytes.
        ProgramUnderTest p;
        p.WriteFile("VOD.amc", {0x01, 0x00, std::uint8_t(row.letter[0])});
        QElapsedTimer t;
        t.start();
        p.Start();
        const auto w = x.WaitForRole(QString::fromLatin1(row.form), kStartTimeoutMs);
        ASSERT_TRUE(w.has_value()) << row.form;
        EXPECT_EQ(x.Geometry(*w).size(), row.size);
        EXPECT_GT(x.Shape(*w).size(), 1u);
        GrabPainted(*w).save(QString::fromStdString(
            (ScreenshotFolder() / (std::string(row.form) + ".png")).string()));
        EXPECT_EQ(ReadWhenWritten(p, "VOD.amc").size(), 13u);
        p.Stop();
        // The program is stopped, and its window must close before the next row starts its own.
        EXPECT_TRUE(x.WaitUntilGone(QString::fromLatin1(row.form), 5000));
    }
}

TEST_F(RunningProgram, MarksTheDaysOfAPreparedStoreAndStepsByClicks) {
    const QDate today = QDate::currentDate();
    // Appointments on the 3rd and the 25th of this month, and one next month on the 14th.
    const QDate next = today.addMonths(1);
    // The fourth record is left default, and the settings count 3, the number of dated records, in
    // the same way as the intact-store test below.
    std::vector<AppointmentRecord> records(4);
    records[0].EventDate = MakeDateText(3, today.month(), today.year());
    records[1].EventDate = MakeDateText(25, today.month(), today.year());
    records[2].EventDate = MakeDateText(14, next.month(), next.year());
    SettingsRecord settings{"L", 3, 0, 0, 0};
    program.WriteFile("VOD.amc", EncodeSettings(settings));
    program.WriteFile("Details.amc", EncodeAppointmentFile(records));

    const unsigned long w = StartAndFind("LargeForm");
    ASSERT_NE(w, 0u);
    const CalendarDesign& d = DesignFor('L');
    // Underscore is indexed from 0 for the 1st: [2] is the 3rd, [24] the 25th and [13] the 14th,
    // which must stay unmarked this month.
    const QImage before =
        GrabUntil(w, [&](const QImage& img) { return MarkerPixels(img, d.Underscore[2]) > 10; });
    before.save(QString::fromStdString((ScreenshotFolder() / "LargeForm-marked.png").string()));
    EXPECT_GT(MarkerPixels(before, d.Underscore[2]), 10);
    EXPECT_GT(MarkerPixels(before, d.Underscore[24]), 10);
    EXPECT_EQ(MarkerPixels(before, d.Underscore[13]), 0);

    // Left click on the month name: the next month, with its own marker.
    const Rect& sel = d.ImgMonthSelect;
    // Clicks land in the middle of the month selector; button 1 is the left click and button 3 the
    // right.
    const QPoint onMonth(int(sel.Left + sel.Width / 2), int(sel.Top + sel.Height / 2));
    const QRect monthArea(int(d.ImgMonth.Left), int(d.ImgMonth.Top), int(d.ImgMonth.Width),
                          int(d.ImgMonth.Height));
    x.Click(w, onMonth, 1);
    const QImage stepped = GrabUntil(
        w, [&](const QImage& img) { return img.copy(monthArea) != before.copy(monthArea); });
    EXPECT_NE(stepped.copy(monthArea), before.copy(monthArea));
    // In December the stepped month lies in another year, so then only the change of the month
    // area is checked.
    if (next.year() == today.year()) {
        EXPECT_GT(MarkerPixels(stepped, d.Underscore[13]), 10);
        EXPECT_EQ(MarkerPixels(stepped, d.Underscore[2]), 0);
    }

    // Right click: back to this month, drawn as before.
    x.Click(w, onMonth, 3);
    // Stepping back must restore the month area pixel for pixel, not merely change it again.
    EXPECT_EQ(
        GrabUntil(w,
                  [&](const QImage& img) { return img.copy(monthArea) == before.copy(monthArea); })
            .copy(monthArea),
        before.copy(monthArea));

    // The year selector steps the year; the digits change and come back.
    const Rect& ys = d.ImgSelectYear;
    const QRect yearArea(int(ys.Left), int(ys.Top), int(ys.Width), int(ys.Height));
    const QPoint onYear(int(ys.Left + ys.Width / 2), int(ys.Top + ys.Height / 2));
    x.Click(w, onYear, 1);
    EXPECT_NE(
        GrabUntil(w, [&](const QImage& img) { return img.copy(yearArea) != before.copy(yearArea); })
            .copy(yearArea),
        before.copy(yearArea));
    x.Click(w, onYear, 3);
    EXPECT_EQ(
        GrabUntil(w, [&](const QImage& img) { return img.copy(yearArea) == before.copy(yearArea); })
            .copy(yearArea),
        before.copy(yearArea));
}

TEST_F(RunningProgram, AStartOnAnIntactStoreLeavesItsDataFilesUntouched) {
    // The store a run leaves: two appointments, the settings counting them.
    const std::string today = MakeDateText(QDate::currentDate().day(), QDate::currentDate().month(),
                                           QDate::currentDate().year());
    AppointmentRecord main, one;
    main.EventDate = kMainVideoDate;
    one.EventDate = today;
    one.StartTime = "23:58";
    one.EndTime = "23:59";
    // The default third record is not counted: the settings give 2.
    program.WriteFile("Details.amc", EncodeAppointmentFile({main, one, AppointmentRecord{}}));
    program.WriteFile("VOD.amc", EncodeSettings(SettingsRecord{"L", 2, 0, 0, 0}));
    const std::filesystem::path folder = program.Folder();
    // Each file's identity and last change: a rename gives a new inode, a write a new time.
    auto identity = [&](const char* name) {
        struct stat info {};
        EXPECT_EQ(::stat((folder / name).c_str(), &info), 0) << name;
        // st_mtim holds the modification time to the nanosecond, so even a rewrite with the same
        // bytes within the same second shows.
        return std::tuple(info.st_ino, info.st_mtim.tv_sec, info.st_mtim.tv_nsec, info.st_size);
    };
    const auto settings = identity("VOD.amc");
    const auto details = identity("Details.amc");
    const unsigned long w = StartAndFind("LargeForm");
    ASSERT_NE(w, 0u);
    GrabPainted(w);  // start-up has run to its end
    EXPECT_EQ(identity("VOD.amc"), settings);
    EXPECT_EQ(identity("Details.amc"), details);
    program.Stop();
    EXPECT_EQ(identity("VOD.amc"), settings) << "the exit's save of the same settings";
    EXPECT_EQ(identity("Details.amc"), details);
}

}  // namespace
}  // namespace brindle::test
