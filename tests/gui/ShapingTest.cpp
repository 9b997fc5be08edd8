/*
 * Runs the calendar program inside the test's own process through a program host, on a copy of the
 * program folder, and checks what the window shows. Each test starts the host, gets the form's
 * window through WindowOf, and fails at once if the start fails or no window is found. The first
 * test checks that the Transparent flag sets and clears the window's shape mask, and that setting
 * it again restores the same mask. The second test checks that named day and selector areas carry
 * a bitmap cursor.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "calendar/CalendarForm.h"
#include "gui/GuiApp.h"
#include "gui/ProgramUnderTest.h"
#include "qt/FormWindow.h"
#include "qt/ProgramHost.h"

namespace brindle::test {
namespace {

// The shaping switch of the calendar window, in the program's own process.
TEST(Shaping, TransparentOffShowsTheWindowUncutAndOnCutsItAgain) {
    GuiApp();
    ProgramUnderTest copy;  // a program folder of our own, with the design data
    qt::ProgramHost host(QString::fromStdString(copy.Folder().string()), nullptr);
    ASSERT_TRUE(host.Start());
    CalendarForm& form = *host.program().CalendarWindow;
    QWidget* window = host.WindowOf(form);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowRole(), QStringLiteral("LargeForm"));
    EXPECT_EQ(window->objectName(), QStringLiteral("LargeForm"));

    // The first mask is kept so that the one made when the flag is set again can be compared with
    // it; the corner (0, 0) lies outside the cut shape and (365, 300) inside it.
    const QRegion cut = window->mask();
    EXPECT_FALSE(cut.isEmpty());
    EXPECT_FALSE(cut.contains(QPoint(0, 0)));
    EXPECT_TRUE(cut.contains(QPoint(365, 300)));

    // The mask is read right after each Dispatch, so the test expects the window to be reshaped by
    // the time Dispatch returns.
    host.Dispatch([](Program& p) { p.CalendarWindow->Formette1.Transparent = false; });
    EXPECT_TRUE(window->mask().isEmpty());
    host.Dispatch([](Program& p) { p.CalendarWindow->Formette1.Transparent = true; });
    EXPECT_EQ(window->mask(), cut);
}

TEST(Shaping, DayCellsAndSelectorsShowTheSelectorsCursor) {
    GuiApp();
    ProgramUnderTest copy;
    qt::ProgramHost host(QString::fromStdString(copy.Folder().string()), nullptr);
    ASSERT_TRUE(host.Start());
    QWidget* window = host.WindowOf(*host.program().CalendarWindow);
    ASSERT_NE(window, nullptr);
    for (const QString& name :
         {QStringLiteral("DaySelect0"), QStringLiteral("DaySelect30"),
          QStringLiteral("ImgMonthSelect"), QStringLiteral("ImgSelectYear")}) {
        auto* area = window->findChild<QWidget*>(name);
        ASSERT_NE(area, nullptr) << name.toStdString();
        // Qt::BitmapCursor is the shape Qt reports for a cursor built from an image rather than a
        // standard shape.
        EXPECT_EQ(area->cursor().shape(), Qt::BitmapCursor) << name.toStdString();
    }
}

}  // namespace
}  // namespace brindle::test
