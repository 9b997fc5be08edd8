/*
 * Times two calendar scans over a store filled to its upper bound, with the clock at 15 June 2025.
 * One finds the next appointment and the other marks June 2025's appointment days on a large
 * calendar form.
 */
#include <benchmark/benchmark.h>

#include "BenchStore.h"
#include "calendar/CalendarDesign.h"
#include "calendar/CalendarForm.h"
#include "calendar/DayMarkers.h"

namespace brindle::bench {
namespace {

struct FullCalendar {
    test::FakeClock clock;
    test::FakeDesktop desktop;
    Program program{std::filesystem::temp_directory_path(), clock, desktop};
    CalendarForm form{DesignFor('L')};
    FullCalendar() {
        SetBenchClock(clock);
        FillStore(program);
        program.CalendarWindow = &form;
    }
};

void BM_FindNextAppointment(benchmark::State& state) {
    FullCalendar c;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            FindNextAppointment(c.program.Store.Appointments, c.program.Today()));
}
BENCHMARK(BM_FindNextAppointment)->Unit(benchmark::kMillisecond);

void BM_MarkAppointmentDays(benchmark::State& state) {
    FullCalendar c;
    for (auto _ : state)
        MarkAppointmentDays(c.form, c.program.Store.Appointments, 6, 2025);
    // Underscore is checked at index 14 for the 15th. FillStore stores a record for every day from
    // 2010 on, so that day must be marked.
    if (!c.form.Underscore[14].Visible)
        state.SkipWithError("15 June 2025 is not marked");
}
BENCHMARK(BM_MarkAppointmentDays)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brindle::bench
