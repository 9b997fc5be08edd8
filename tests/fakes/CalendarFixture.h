#pragma once

#include <gtest/gtest.h>

#include "calendar/CalendarForm.h"
#include "calendar/MonthModel.h"
#include "events/Startup.h"
#include "fakes/TestProgram.h"

namespace brindle::test {

// A Program whose calendar window of the given size is open, as after ShowCalendarWindow.
struct CalendarFixture : ::testing::Test {
    TestProgram t;
    Program& program = t.program;

    CalendarForm& Open(const char* letter = "L") {
        ShowCalendarWindow(program, letter);
        return *program.CalendarWindow;
    }
    CalendarForm& Window() { return *program.CalendarWindow; }
    MonthView View() { return {program.Month, Window(), program.Store.Appointments}; }
    std::chrono::year_month_day Today() { return program.Today(); }
    // Loads a plain form standing for one of the program's other windows.
    Form& LoadOther(const std::string& name) {
        return program.forms.Load(std::make_unique<Form>(name));
    }
};

}  // namespace brindle::test
