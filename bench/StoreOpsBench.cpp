#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "BenchStore.h"
#include "platform/FileIo.h"
#include "store/AppointmentFile.h"
#include "store/Deleting.h"
#include "store/Recurrence.h"

namespace brindle::bench {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// What one lookup cost before the store kept its lookup by date: every record's date compared,
// from index 0 to the spare.
std::size_t ScanWholeStore(const AppointmentList& records, std::string_view date) {
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records.EventDate(i) == date)
            return i;
    }
    return records.size();
}

double SecondsOfOneScan(const AppointmentList& records) {
    std::vector<double> runs;
    for (int k = 0; k < 15; ++k) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(ScanWholeStore(records, "1/01/2200"));
        runs.push_back(Seconds(start, Clock::now()));
    }
    return Median(runs);
}

constexpr std::size_t kStoredBefore = 20000;
constexpr int kSeriesLength = 10000;

// A store of 20,000 records (one a day from 1/01/2010) and a daily appointment starting on
// 1/01/2080, after all of them, so every occurrence of its series is a new record.
struct SeriesStore {
    BenchFolder folder;
    test::FakeClock clock;
    test::FakeDesktop desktop;
    Program program{folder.Path(), clock, desktop};
    AppointmentList before;
    SeriesStore() {
        SetBenchClock(clock);
        FillStore(program, kStoredBefore);
        program.Settings.LastSeriesNumber = int(kStoredBefore / 10);
        before = program.Store.Appointments;
    }
    void StartSeries() {
        AppointmentRecord first = before[0];
        first.EventDate = "1/01/2080";
        program.Store.WorkingAppointment = first;
    }
    void Expand() {
        StartSeries();
        ExpandRecurrence(program.Store, program.Settings, kRecurrenceDaily, kSeriesLength);
    }
};

// Storing a daily series of 10,000 occurrences into a store of 20,000 records, against the time
// of one whole-store scan measured in turns with it ("scans": the expansion's time in such scans,
// medians of the runs).
void BM_ExpandDailySeriesOf10000(benchmark::State& state) {
    SeriesStore s;
    std::vector<double> runs, scans;
    for (auto _ : state) {
        s.program.Store.Appointments = s.before;
        scans.push_back(SecondsOfOneScan(s.program.Store.Appointments));
        const auto start = Clock::now();
        s.Expand();
        runs.push_back(Seconds(start, Clock::now()));
        state.SetIterationTime(runs.back());
    }
    if (s.program.Store.Appointments.size() != kStoredBefore + kSeriesLength + 1)
        state.SkipWithError("the series was not stored whole");
    state.counters["one_scan_us"] = Median(scans) * 1e6;
    state.counters["scans"] = Median(runs) / Median(scans);
}
BENCHMARK(BM_ExpandDailySeriesOf10000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Taking that series out of the store again (the removal, without the save that follows), against
// one whole-store scan as above.
void BM_RemoveSeriesOf10000(benchmark::State& state) {
    SeriesStore s;
    s.Expand();
    const AppointmentList expanded = s.program.Store.Appointments;
    const std::int32_t series = s.program.Settings.LastSeriesNumber;
    std::vector<double> runs, scans;
    for (auto _ : state) {
        s.program.Store.Appointments = expanded;
        scans.push_back(SecondsOfOneScan(s.program.Store.Appointments));
        const auto start = Clock::now();
        benchmark::DoNotOptimize(RemoveSeries(s.program.Store, s.program.Settings, series));
        runs.push_back(Seconds(start, Clock::now()));
        state.SetIterationTime(runs.back());
    }
    if (!(s.program.Store.Appointments == s.before))
        state.SkipWithError("the series was not removed exactly");
    state.counters["one_scan_us"] = Median(scans) * 1e6;
    state.counters["scans"] = Median(runs) / Median(scans);
}
BENCHMARK(BM_RemoveSeriesOf10000)->UseManualTime()->Unit(benchmark::kMillisecond);

// "Delete All Occurrences" of that series as a whole: the removal and the save of both files.
void BM_DeleteAllOccurrencesOf10000(benchmark::State& state) {
    SeriesStore s;
    s.Expand();
    const AppointmentList expanded = s.program.Store.Appointments;
    const AppointmentRecord last = s.program.Store.WorkingAppointment;
    for (auto _ : state) {
        state.PauseTiming();
        s.program.Store.Appointments = expanded;
        s.program.Store.WorkingAppointment = last;
        state.ResumeTiming();
        DeleteAllOccurrences(s.program.Store, s.program.Settings, s.program.Data, s.desktop);
    }
    if (!(s.program.Store.Appointments == s.before) || !s.desktop.Messages.empty())
        state.SkipWithError("the series was not removed and saved");
}
BENCHMARK(BM_DeleteAllOccurrencesOf10000)->Unit(benchmark::kMillisecond);

// One save of the full store (32,767 records) over the files of an earlier save, against writing
// and flushing the same number of bytes to a new file in the same folder, measured in turns
// ("plain_write_ms"; "ratio" is save / plain write, medians of the runs).
void BM_SaveFullStoreAgainstPlainWrite(benchmark::State& state) {
    BenchFolder folder;
    test::FakeClock clock;
    test::FakeDesktop desktop;
    Program program{folder.Path(), clock, desktop};
    SetBenchClock(clock);
    FillStore(program);
    SaveAppointments(program.Store, program.Settings, program.Data, desktop);
    const Bytes same = program.Store.Appointments.Encode();
    const auto plain = folder.Path() / "plain.bytes";
    std::vector<double> saves, writes;
    for (auto _ : state) {
        const auto start = Clock::now();
        SaveAppointments(program.Store, program.Settings, program.Data, desktop);
        const auto saved = Clock::now();
        state.SetIterationTime(Seconds(start, saved));
        saves.push_back(Seconds(start, saved));

        std::filesystem::remove(plain);
        const auto begin = Clock::now();
        WriteFileSynced(RealFileSystem(), plain, same);
        writes.push_back(Seconds(begin, Clock::now()));
    }
    if (!desktop.Messages.empty())
        state.SkipWithError("the save reported a failure");
    state.counters["save_ms"] = Median(saves) * 1e3;
    state.counters["plain_write_ms"] = Median(writes) * 1e3;
    state.counters["ratio"] = Median(saves) / Median(writes);
    state.counters["MB"] = double(same.size()) / 1e6;
}
BENCHMARK(BM_SaveFullStoreAgainstPlainWrite)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brindle::bench
