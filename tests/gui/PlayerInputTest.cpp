// The video player's placement, focus and mouse notifications, with real X input (XTest).

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>
#include <ostream>
#include <vector>

#include "GuiApp.h"
#include "qt/player/QtMoviePlayer.h"

// After Qt: Xlib defines macros that clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace brindle::qt {
namespace {

using test::WaitUntil;

// One MouseDown notification as the player reports it: button and shift codes, then the position,
// which the mouse test compares against a point inside the video widget.
struct Press {
    int button;
    int shift;
    double x;
    double y;
};

// Presses and releases X button `xButton` at the screen point, holding the modifier key first.
void ClickOnScreen(QPoint at, unsigned xButton, KeySym modifier) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    // A modifier of 0 gives keycode 0, which skips both the key press and the key release below.
    const KeyCode key = modifier != 0 ? XKeysymToKeycode(display, modifier) : 0;
    XTestFakeMotionEvent(display, -1, at.x(), at.y(), 0);
    if (key != 0) {
        // The modifier goes down before the button and comes up after it, so the button press
        // carries the modifier state.
        XTestFakeKeyEvent(display, key, True, 0);
    }
    XTestFakeButtonEvent(display, xButton, True, 0);
    XTestFakeButtonEvent(display, xButton, False, 10);
    if (key != 0) {
        XTestFakeKeyEvent(display, key, False, 10);
    }
    // Flushing sends the queued fake events to the server before this per-call connection is
    // closed.
    XFlush(display);
    XCloseDisplay(display);
}

class PlayerInputTest : public ::testing::Test {
  protected:
    // Each test gets a fresh 730x600 window with the player on it; Click only counts, while
    // MouseDown records every press. The final pump lets the shown window settle before XTest
    // input or geometry checks reach it.
    void SetUp() override {
        test::GuiApp();
        window_ = std::make_unique<QWidget>();
        window_->setGeometry(40, 40, 730, 600);
        player_ = std::make_unique<QtMoviePlayer>(window_.get());
        player_->On.Click = [this] { ++clicks_; };
        player_->On.MouseDown = [this](int button, int shift, double x, double y) {
            presses_.push_back({button, shift, x, y});
        };
        window_->show();
        ASSERT_TRUE(WaitUntil([&] { return window_->isVisible(); }, 2000));
        test::Pump(200);
    }
    void TearDown() override {
        // The player is destroyed first, while the window it was built on still exists.
        player_.reset();
        window_.reset();
    }

    std::unique_ptr<QWidget> window_;
    std::unique_ptr<QtMoviePlayer> player_;
    int clicks_ = 0;
    std::vector<Press> presses_;
};

// Left and Top read back exactly as set, while the widget gets rounded pixels: 110.667 becomes
// 111, 68.4 becomes 68, and 72.5 becomes 73.
TEST_F(PlayerInputTest, PlacementRoundsForTheWidgetButReadsBackAsSet) {
    player_->SetLeft(106);
    player_->SetTop(110.667);
    player_->ResizeControl(516, 377);
    EXPECT_EQ(player_->Left(), 106.0);
    EXPECT_EQ(player_->Top(), 110.667);
    EXPECT_EQ(player_->VideoWidget()->geometry(), QRect(106, 111, 516, 377));
    EXPECT_EQ(player_->Width(), 516);
    EXPECT_EQ(player_->Height(), 377);

    player_->SetLeft(68.4);
    player_->SetTop(72.5);
    EXPECT_EQ(player_->VideoWidget()->pos(), QPoint(68, 73));
    EXPECT_EQ(player_->Left(), 68.4);
}

// The aspect flag maps false to IgnoreAspectRatio and true to KeepAspectRatio; SetFocus must move
// the window's focus onto the video widget itself.
TEST_F(PlayerInputTest, AspectRatioAndFocusReachTheVideoArea) {
    player_->SetAspectRatio(false);
    EXPECT_FALSE(player_->AspectRatio());
    EXPECT_EQ(player_->VideoWidget()->aspectRatioMode(), Qt::IgnoreAspectRatio);
    player_->SetAspectRatio(true);
    EXPECT_TRUE(player_->AspectRatio());
    EXPECT_EQ(player_->VideoWidget()->aspectRatioMode(), Qt::KeepAspectRatio);

    EXPECT_NE(window_->focusWidget(), player_->VideoWidget());
    player_->SetFocus();
    EXPECT_EQ(window_->focusWidget(), player_->VideoWidget());
}

// xButton is the X button number (1 left, 2 middle, 3 right). button and shift are the expected
// codes: left 1, right 2, middle 4; Shift 1, Control 2, Alt 4. clicks is 1 only for left presses.
struct MouseCase {
    const char* name;
    unsigned xButton;
    KeySym modifier;
    int button;
    int shift;
    int clicks;
};

// ctest lists each case by its name rather than by its bytes.
void PrintTo(const MouseCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayerMouseTest : public PlayerInputTest, public ::testing::WithParamInterface<MouseCase> {};

TEST_P(PlayerMouseTest, PressGivesButtonAndShiftCodesAndLeftClickGivesClick) {
    const MouseCase c = GetParam();
    player_->SetLeft(100);
    player_->SetTop(80);
    player_->ResizeControl(300, 200);
    test::Pump(100);
    const QPoint inside(30, 40);
    ClickOnScreen(player_->VideoWidget()->mapToGlobal(inside), c.xButton, c.modifier);

    // After the first press arrives, a further 150 ms pump lets any duplicate press or late Click
    // land before the counts are checked.
    ASSERT_TRUE(WaitUntil([&] { return !presses_.empty(); }, 2000));
    test::Pump(150);
    ASSERT_EQ(presses_.size(), 1u);
    EXPECT_EQ(presses_[0].button, c.button);
    EXPECT_EQ(presses_[0].shift, c.shift);
    EXPECT_NEAR(presses_[0].x, inside.x(), 1.0);
    EXPECT_NEAR(presses_[0].y, inside.y(), 1.0);
    EXPECT_EQ(clicks_, c.clicks);
}

// The name generator labels each instance with its case name, such as "CtrlRight".
INSTANTIATE_TEST_SUITE_P(Buttons, PlayerMouseTest,
                         ::testing::Values(MouseCase{"Left", 1, 0, 1, 0, 1},
                                           MouseCase{"Right", 3, 0, 2, 0, 0},
                                           MouseCase{"Middle", 2, 0, 4, 0, 0},
                                           MouseCase{"ShiftLeft", 1, XK_Shift_L, 1, 1, 1},
                                           MouseCase{"CtrlRight", 3, XK_Control_L, 2, 2, 0},
                                           MouseCase{"AltLeft", 1, XK_Alt_L, 1, 4, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brindle::qt
