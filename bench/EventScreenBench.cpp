#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "BenchStore.h"
#include "calendar/DayMarkers.h"
#include "reminders/EventScreen.h"

namespace brindle::bench {
namespace {

struct FullStore {
    test::FakeClock clock;
    test::FakeDesktop desktop;
    Program program{std::filesystem::temp_directory_path(), clock, desktop};
    FullStore(bool shuffled) {
        SetBenchClock(clock);
        FillStore(program);
        desktop.DateFormatValue.Pattern = "d MMM yyyy";
        desktop.DateFormatValue.ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        if (!shuffled)
            return;
        // Dates in no order at all: the most work for any sort.
        auto& list = program.Store.Appointments;
        std::vector<AppointmentRecord> records;
        for (std::size_t i = 0; i < list.size(); ++i)
            records.push_back(list.Get(i));
        std::shuffle(records.begin(), records.end(), std::mt19937(7));
        list = AppointmentList(records);
    }
};

// The event screen's whole text at the full store: the order, the dates and the headings.
void BM_EventScreenText(benchmark::State& state) {
    FullStore s(state.range(0) != 0);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text =
            EventScreenText(s.program.Store.Appointments, s.program.Keys.TextKey, s.program.Today(),
                            s.desktop.ShortDateFormat());
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_EventScreenText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One full-store scan for scale: what choosing the next appointment costs.
void BM_FullStoreScan(benchmark::State& state) {
    FullStore s(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            FindNextAppointment(s.program.Store.Appointments, s.program.Today()));
}
BENCHMARK(BM_FullStoreScan)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brindle::bench
