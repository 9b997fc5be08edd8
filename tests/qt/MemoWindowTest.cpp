// The memo's window, offscreen: its labels show a heading as the characters typed (never as
// markup) in the italic face, it is cut to its picture, and a click on a label or the background
// closes the memo as one event.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <memory>
#include <string>

#include "events/Program.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeDesktop.h"
#include "platform/MoviePlayer.h"
#include "qt/MemoWindow.h"
#include "reminders/Memo.h"

namespace brindle::qt {
namespace {

// Like the form host, but Dispatch does not refresh afterwards; the memo tests only count events
// and look at the program's forms.
class MemoHost : public FormHost {
  public:
    void Dispatch(const Handler& handler) override {
        ++Events;
        handler(program_);
    }
    Program& program() { return program_; }
    std::unique_ptr<MoviePlayer> MakePlayer(QWidget*) override { return nullptr; }
    // No calendar window, so no transient parent is set.
    QWidget* CalendarWindow() const override { return nullptr; }
    void ShowMessage(const std::string& text) override { desktop_.ShowMessage(text); }
    std::string ProgramFolder() const override { return program_.ProgramFolder.string(); }
    const MonthState& Month() const override { return program_.Month; }
    bool CalendarTakesFocus() const override { return true; }
    int Events = 0;

  private:
    test::FakeClock clock_;
    test::FakeDesktop desktop_;
    Program program_{"", clock_, desktop_};
};

// Sends a left-button press and release to the window itself at a point in its own coordinates,
// with the global point mapped from it.
void Click(QWidget* window, QPoint at) {
    const QPointF local(at), global(window->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    QCoreApplication::sendEvent(window, &release);
}

// Text that looks like markup or an entity must show exactly as typed, in plain text format,
// italic and of normal weight. The window must also be cut to its picture: the corner (0,0) is
// outside the mask and the centre is inside.
TEST(MemoWindow, HeadingsShowAsPlainTextInTheItalicFace) {
    MemoHost host;
    // The memo form belongs to the program's form list, which outlives the window.
    MemoForm& memo = host.program().forms.Load(std::make_unique<MemoForm>());
    MemoWindow window(host, memo);
    for (const char* heading : {"<img src=x>", "<b>x</b>", "Tom & Jerry"}) {
        memo.MemoHeadlbl.Caption = heading;
        memo.MemoHeadlbl2.Caption = heading;
        window.Refresh();
        for (const char* name : {"MemoHeadlbl", "MemoHeadlbl2"}) {
            auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
            ASSERT_NE(label, nullptr) << name;
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
            EXPECT_EQ(label->text().toStdString(), heading);
            EXPECT_TRUE(label->font().italic());
            EXPECT_EQ(label->font().weight(), QFont::Normal);
        }
    }
    auto* front = window.findChild<QLabel*>(QStringLiteral("MemoHeadlbl"));
    // The front heading sits at x 24 to 304 and y 56 to 80.
    EXPECT_EQ(front->geometry(), QRect(24, 56, 280, 24));
    EXPECT_FALSE(window.mask().isEmpty());
    EXPECT_FALSE(window.mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(window.mask().contains(QPoint(kMemoWidth / 2, kMemoHeight / 2)));
}

TEST(MemoWindow, AClickOnALabelOrTheBackgroundClosesTheMemo) {
    // (40,66) lies inside the front heading's rectangle; the second point is below it, on the
    // background.
    for (const QPoint at : {QPoint(40, 66), QPoint(kMemoWidth / 2, 120)}) {
        MemoHost host;
        Program& p = host.program();
        MemoForm& memo = p.forms.Load(std::make_unique<MemoForm>());
        p.forms.Show(memo, true);
        MemoWindow window(host, memo);
        Click(&window, at);
        // One click closes the memo as a single event, after which no memo is found among the
        // forms.
        EXPECT_EQ(host.Events, 1);
        EXPECT_EQ(FindMemo(p.forms), nullptr);
        p.forms.Collect();
    }
}

}  // namespace
}  // namespace brindle::qt
