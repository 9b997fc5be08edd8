/*
 * Times saving, loading and encoding the full appointment store in a temporary program folder, and
 * looking up and storing one working appointment. Each benchmark builds its own FullStore. The
 * checks after a loop skip with an error, so a wrong result is never reported as a timing.
 */
#include <benchmark/benchmark.h>

#include "BenchStore.h"
#include "store/AppointmentFile.h"

namespace brindle::bench {
namespace {

struct FullStore {
    BenchFolder folder;
    test::FakeClock clock;
    test::FakeDesktop desktop;
    // Declared after folder, clock and desktop because members are built in declaration order, and
    // Program is built from them.
    Program program{folder.Path(), clock, desktop};
    FullStore() {
        SetBenchClock(clock);
        FillStore(program);
    }
};

void BM_SaveAppointments(benchmark::State& state) {
    FullStore s;
    for (auto _ : state)
        SaveAppointments(s.program);
    if (!s.desktop.Messages.empty())
        state.SkipWithError("the save reported a failure");
}
BENCHMARK(BM_SaveAppointments)->Unit(benchmark::kMillisecond);

void BM_LoadAppointments(benchmark::State& state) {
    FullStore s;
    SaveAppointments(s.program);
    const auto saved = s.program.Store.Appointments;
    for (auto _ : state) {
        LoadAppointments(s.program.Store, s.program.Settings, s.program.Data, s.desktop);
        benchmark::DoNotOptimize(s.program.Store.Appointments.size());
    }
    // The list is compared with a copy taken right after the first save, so a load that changed
    // any record makes the run fail.
    if (s.program.Store.Appointments != saved)
        state.SkipWithError("load differs from save");
}
BENCHMARK(BM_LoadAppointments)->Unit(benchmark::kMillisecond);

void BM_EncodeAppointmentFile(benchmark::State& state) {
    FullStore s;
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeAppointmentFile(s.program.Store.Appointments));
}
BENCHMARK(BM_EncodeAppointmentFile)->Unit(benchmark::kMillisecond);

// A date that is not stored: the whole store, spare included, is scanned.
void BM_FindAppointmentForDate_Missing(benchmark::State& state) {
    FullStore s;
    // A date in 2200 lies past every FillStore record, since those run one a day from 2010 to
    // beyond 2099.
    s.program.Store.WorkingAppointment.EventDate = "1/01/2200";
    for (auto _ : state)
        benchmark::DoNotOptimize(FindAppointmentForDate(s.program.Store));
}
BENCHMARK(BM_FindAppointmentForDate_Missing)->Unit(benchmark::kMicrosecond);

// Overwrites the last stored record: a scan to the end and one copy.
void BM_StoreWorkingAppointment_Overwrite(benchmark::State& state) {
    FullStore s;
    s.program.Store.WorkingAppointment = s.program.Store.Appointments[kMaxAppointmentCount - 1];
    for (auto _ : state)
        StoreWorkingAppointment(s.program.Store, s.program.Settings);
}
BENCHMARK(BM_StoreWorkingAppointment_Overwrite)->Unit(benchmark::kMicrosecond);

// Adds the last record a full store can take, then takes it out again.
void BM_StoreWorkingAppointment_Add(benchmark::State& state) {
    FullStore s;
    // Refilling with one record fewer leaves room for exactly one more.
    FillStore(s.program, kMaxAppointmentCount - 1);
    auto& store = s.program.Store;
    store.WorkingAppointment = store.Appointments[0];
    store.WorkingAppointment.EventDate = "1/01/2200";
    for (auto _ : state) {
        StoreWorkingAppointment(store, s.program.Settings);
        // These steps undo the add and put the count back, so every round starts from the same
        // store.
        store.Appointments.resize(store.Appointments.size() - 1);
        store.Appointments.Set(store.Appointments.size() - 1, AppointmentRecord{});
        s.program.Settings.AppointmentCount = kMaxAppointmentCount - 1;
    }
}
BENCHMARK(BM_StoreWorkingAppointment_Add)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brindle::bench
