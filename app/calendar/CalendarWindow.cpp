#include "calendar/CalendarWindow.h"

#include <memory>

#include "Program.h"
#include "calendar/CalendarForm.h"
#include "calendar/MonthModel.h"
#include "startup/Startup.h"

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

CalendarForm& LoadCalendarWindow(Program& program, const CalendarDesign& design) {
    CalendarForm& w = program.forms.Load(std::make_unique<CalendarForm>(design));
    const std::string name = w.Name;
    w.OnUnload = [&program, &w, name] {
        w.cSysTray1.InTray = false;
        CloseAllOtherWindows(program, name);
        if (program.CalendarWindow == &w)
            program.CalendarWindow = nullptr;
    };
    if (design.SizeLetter == 'S')
        LayOutSmallMarkers(w);
    for (auto& cell : w.DaySelect)
        cell.MousePointer = w.ImgMonthSelect.MousePointer;
    const ScreenSize screen = program.desktop.Screen();
    w.Top = (screen.Height - w.Height) / 2;
    w.Left = (screen.Width - w.Width) / 2;
    CloseOtherWindows(program, name);
    w.cSysTray1.InTray = true;
    return w;
}

void OnMonthSelectMouseDown(Program& program, int button) {
    StepMonth(program, button);
}

void OnYearSelectMouseDown(Program& program, int button) {
    StepYear(program, button);
}

void OnWindowMouseDown(Program& program, int button) {
    if (button == 2)
        GoToToday(program);
}

void OnCalendarTick(Program& program) {
    if (!program.CalendarWindow)
        return;
    CheckDateRollover(program);
}

}  // namespace brindle
