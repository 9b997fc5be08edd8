#include "reminders/InfoScreens.h"

#include <algorithm>
#include <memory>

namespace brindle {

namespace {

// The text box sits inside the picture's rounded outline.
constexpr double kInset = 14;
constexpr double kTitleBand = 30;  // the window's caption is drawn above the text box

// With a 260 by 400 form the box sits at (14, 30) and is 232 wide and 356 tall; it is locked on
// every layout.
void LayOut(Form& form, TextBoxControl& box) {
    box.Place({kInset, kTitleBand, form.Width - 2 * kInset, form.Height - kTitleBand - kInset});
    box.Locked = true;
}

}  // namespace

ToDoForm::ToDoForm() : Form(kToDoFormName) {
    Width = kInfoScreenWidth;
    Height = 400;
    LayOut(*this, TxtToDoDisplay);
}

EventDisplayForm::EventDisplayForm() : Form(kEventFormName) {
    Width = kInfoScreenWidth;
    Height = 400;
    LayOut(*this, TxtEventDisplay);
}

ToDoForm* FindToDoScreen(const Forms& forms) {
    return forms.Find<ToDoForm>(kToDoFormName);
}

EventDisplayForm* FindEventScreen(const Forms& forms) {
    return forms.Find<EventDisplayForm>(kEventFormName);
}

// Returning the form already found by name keeps a second call from loading a second copy.
ToDoForm& LoadToDoScreen(Forms& forms) {
    if (ToDoForm* loaded = FindToDoScreen(forms))
        return *loaded;
    return forms.Load(std::make_unique<ToDoForm>());
}

EventDisplayForm& LoadEventScreen(Forms& forms) {
    if (EventDisplayForm* loaded = FindEventScreen(forms))
        return *loaded;
    return forms.Load(std::make_unique<EventDisplayForm>());
}

namespace {

void PlaceBeside(Form& screen, TextBoxControl& text, const Form& calendar, ScreenSize desktop,
                 ScreenSide side) {
    screen.Height = calendar.Height;
    screen.Top = calendar.Top;
    // Must follow the height change above, or the box keeps the old height.
    LayOut(screen, text);

    // With the calendar at Left 300 and Width 400 on a 1024-wide desktop: left is 300 - 6 - 260 =
    // 34, right is 706, and 706 + 260 = 966 fits, so both sides have room.
    const double left = calendar.Left - kInfoScreenGap - screen.Width;
    const double right = calendar.Left + calendar.Width + kInfoScreenGap;
    const bool roomLeft = left >= 0;
    const bool roomRight = right + screen.Width <= desktop.Width;
    // With room on neither side, the left choice goes to 0 and the right choice goes to the
    // desktop's right edge, but never below 0.
    if (side == ScreenSide::Left)
        screen.Left = roomLeft ? left : roomRight ? right : 0;
    else
        screen.Left = roomRight  ? right
                      : roomLeft ? left
                                 : std::max(0.0, desktop.Width - screen.Width);
}

}  // namespace

void PlaceBesideCalendar(ToDoForm& screen, const Form& calendar, ScreenSize desktop,
                         ScreenSide side) {
    PlaceBeside(screen, screen.TxtToDoDisplay, calendar, desktop, side);
}

void PlaceBesideCalendar(EventDisplayForm& screen, const Form& calendar, ScreenSize desktop,
                         ScreenSide side) {
    PlaceBeside(screen, screen.TxtEventDisplay, calendar, desktop, side);
}

}  // namespace brindle
