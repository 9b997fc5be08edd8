#include "calendar/CalendarWindow.h"

#include <algorithm>
#include <memory>

#include "calendar/CalendarForm.h"
#include "platform/Windows.h"

namespace brindle {

namespace {

// The small window lays its markers out against its day cells when it loads.
void LayOutSmallMarkers(CalendarForm& w) {
    for (int i = 0; i <= 8; ++i) {
        w.Underscore[i].Left = -8;
        w.Underscore[i].Top = w.DaySelect[i].Top + 6;
    }
    for (int i = 9; i <= 21; ++i) {
        w.Underscore[i].Top = w.DaySelect[i].Top + 80.0 / 15;
        w.Underscore[i].Left = w.DaySelect[i].Left - 150.0 / 15;
    }
    for (int i = 22; i <= 30; ++i) {
        w.Underscore[i].Left = 4750.0 / 15;
        w.Underscore[i].Top = w.DaySelect[i].Top + 6;
    }
}

}  // namespace

CalendarForm& LoadCalendarWindow(Forms& forms, Desktop& desktop, CalendarForm*& current,
                                 const CalendarDesign& design,
                                 std::span<const std::string_view> sideScreens) {
    CalendarForm& w = forms.Load(std::make_unique<CalendarForm>(design));
    const std::string name = w.Name;
    w.OnUnload = [&forms, &current, &w, name] {
        w.cSysTray1.InTray = false;
        // A window that another size has replaced closes the others but never its successor.
        for (const std::string& other : forms.LoadedNames()) {
            if (other != name && (current == &w || !current || other != current->Name))
                forms.Unload(other);
        }
        if (current == &w)
            current = nullptr;
    };
    current = &w;
    if (design.SizeLetter == 'S')
        LayOutSmallMarkers(w);
    for (auto& cell : w.DaySelect)
        cell.MousePointer = w.ImgMonthSelect.MousePointer;
    const ScreenSize screen = desktop.Screen();
    // Centred; a window larger than the screen (a high scale factor) starts at the top left of
    // the area left to windows, where its title and its top rows can be reached.
    w.Top = std::max<double>(screen.AvailableTop, (screen.Height - w.Height) / 2);
    w.Left = std::max<double>(screen.AvailableLeft, (screen.Width - w.Width) / 2);
    CloseWindowsBut(forms, name, sideScreens);
    w.cSysTray1.InTray = true;
    return w;
}

std::string CurrentSizeLetter(const CalendarForm* window) {
    if (!window)
        return {};
    return std::string(1, window->Design.SizeLetter);
}

}  // namespace brindle
