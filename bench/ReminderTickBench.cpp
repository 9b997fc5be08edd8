#include <benchmark/benchmark.h>

#include "BenchStore.h"
#include "calendar/CalendarDesign.h"
#include "calendar/CalendarForm.h"
#include "calendar/DayMarkers.h"
#include "calendar/MonthModel.h"
#include "events/Events.h"

namespace brindle::bench {
namespace {

// One tick of the calendar window's timer (clip end, roll-over, scanner) with nothing due: the
// watched appointment is today's, an hour ahead. Argument: records in the store (0: only the
// spare).
void BM_TickNothingDue(benchmark::State& state) {
    test::FakeClock clock;
    test::FakeDesktop desktop;
    Program program{std::filesystem::temp_directory_path(), clock, desktop};
    CalendarForm form{DesignFor('L')};
    clock.Set(2025, 6, 15, 8);
    if (state.range(0) > 0)
        FillStore(program, static_cast<std::size_t>(state.range(0)));
    program.CalendarWindow = &form;
    GetToday(program.Month, program.Today());
    RefreshNextAppointment(program.Next, program.Store.Appointments, program.Today());
    for (auto _ : state)
        OnCalendarTick(program);
    if (state.range(0) > 0 && (program.Next.NextDay != 15 || program.Reminders.ReminderFired))
        state.SkipWithError("the watched appointment is not today's, or it fired");
}
BENCHMARK(BM_TickNothingDue)->Arg(0)->Arg(8192)->Arg(kMaxAppointmentCount);

}  // namespace
}  // namespace brindle::bench
