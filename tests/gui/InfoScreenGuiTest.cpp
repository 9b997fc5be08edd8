// The ToDo and event screens in the program's own process, on a real display: shown beside the
// calendar window by "Maximise", cut to their outline, with the store's text as plain text.

#include <gtest/gtest.h>

#include <QAction>
#include <QDate>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "calendar/CalendarForm.h"
#include "events/Program.h"
#include "gui/GuiApp.h"
#include "gui/ProgramUnderTest.h"
#include "qt/CalendarWindowWidget.h"
#include "qt/ProgramHost.h"
#include "store/DateText.h"
#include "store/Scrambling.h"

namespace brindle::test {
namespace {

TEST(InfoScreensOnScreen, MaximiseShowsBothScreensBesideTheCalendarWindow) {
    GuiApp();
    ProgramUnderTest copy;
    qt::ProgramHost host(QString::fromStdString(copy.Folder().string()), nullptr);
    ASSERT_TRUE(host.Start());
    Program& p = host.program();
    auto* calendar = qobject_cast<qt::CalendarWindowWidget*>(host.WindowOf(*p.CalendarWindow));
    ASSERT_NE(calendar, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return calendar->isVisible(); }, 5000));

    const QDate today = QDate::currentDate();
    const QDate soon = today.addDays(3);
    // A later day with one digit (its date is shorter) and a heading longer than the screen.
    const QDate nextMonth = today.addMonths(1);
    const QDate later(nextMonth.year(), nextMonth.month(), 4);
    const QString longHeading =
        QStringLiteral("Annual review with the whole accounts department, second floor");
    host.Dispatch([&](Program& prog) {
        auto add = [&](const std::string& date, const std::string& heading,
                       const std::string& body) {
            AppointmentRecord r;
            r.EventDate = date;
            r.Heading = EncodeText(prog.Keys.TextKey, heading);
            r.Body = EncodeText(prog.Keys.TextKey, body);
            auto& list = prog.Store.Appointments;
            list.Set(list.size() - 1, r);
            list.push_back({});
        };
        add(MakeDateText(soon.day(), soon.month(), soon.year()), "<b>x</b> <img src=x>", "");
        add("00/00/00", "", "Buy milk\r\n<i>Fix bike</i>");
        add(MakeDateText(later.day(), later.month(), later.year()), longHeading.toStdString(), "");
        prog.ShowToDoScreen = true;
        prog.ShowEventScreen = true;
    });
    calendar->TrayMenu()->findChild<QAction*>(QStringLiteral("mnuMaxItem"))->trigger();

    auto top = [](const char* name) -> QWidget* {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String(name) && w->isVisible())
                return w;
        }
        return nullptr;
    };
    ASSERT_TRUE(WaitUntil([&] { return top("frmToDo") && top("frmEventDisplay"); }, 5000));
    QWidget* todo = top("frmToDo");
    QWidget* events = top("frmEventDisplay");
    Pump(300);  // let the window manager (if any) settle them
    const QRect c = calendar->frameGeometry();
    EXPECT_LE(todo->frameGeometry().right(), c.left()) << "ToDo screen left of the calendar";
    EXPECT_GE(events->frameGeometry().left(), c.right()) << "event screen right of it";
    EXPECT_EQ(events->geometry().top(), calendar->geometry().top());
    const QRect screen = calendar->screen()->geometry();
    EXPECT_TRUE(screen.contains(todo->frameGeometry()));
    EXPECT_TRUE(screen.contains(events->frameGeometry()));
    // Shaped: the corners are cut away.
    for (QWidget* w : {todo, events}) {
        EXPECT_FALSE(w->mask().isEmpty());
        EXPECT_FALSE(w->mask().contains(QPoint(0, 0)));
        EXPECT_TRUE(w->mask().contains(w->rect().center()));
    }

    auto* todoText = todo->findChild<QPlainTextEdit*>(QStringLiteral("TxtToDoDisplay"));
    auto* eventText = events->findChild<QPlainTextEdit*>(QStringLiteral("TxtEventDisplay"));
    ASSERT_TRUE(todoText && eventText);
    EXPECT_TRUE(todoText->isReadOnly() && eventText->isReadOnly());
    EXPECT_EQ(todoText->toPlainText(), QStringLiteral("Buy milk\n<i>Fix bike</i>"));
    const QStringList lines = eventText->toPlainText().split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("       Date          Event Heading"));
    EXPECT_EQ(lines[1].trimmed(), QLocale().toString(soon, QLocale::ShortFormat) +
                                      QStringLiteral("     <b>x</b> <img src=x>"));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("     ") + longHeading));
    // Every line readable: the headings start in one column, the column heads stay on one
    // line, a long heading wraps, and nothing lies beyond the right edge.
    EXPECT_EQ(lines[1].indexOf(QStringLiteral("<b>")), lines[2].indexOf(longHeading));
    Pump(100);
    QTextDocument* document = eventText->document();
    EXPECT_EQ(document->findBlockByNumber(0).layout()->lineCount(), 1);
    EXPECT_GT(document->findBlockByNumber(2).layout()->lineCount(), 1);
    EXPECT_EQ(eventText->horizontalScrollBar()->maximum(), 0);
    EXPECT_TRUE(eventText->isVisible());
    EXPECT_GT(eventText->width(), 200);
    EXPECT_GT(eventText->height(), 200);
    todo->grab().save(QString::fromStdString((ScreenshotFolder() / "todo-screen.png").string()));
    events->grab().save(QString::fromStdString((ScreenshotFolder() / "event-screen.png").string()));

    // "Minimise" closes them with every other window.
    calendar->TrayMenu()->findChild<QAction*>(QStringLiteral("mnuMinimiseItem"))->trigger();
    EXPECT_TRUE(WaitUntil([&] { return !top("frmToDo") && !top("frmEventDisplay"); }, 3000));
}

}  // namespace
}  // namespace brindle::test
