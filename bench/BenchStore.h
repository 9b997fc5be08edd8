#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "events/Program.h"
#include "events/Settings.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeDesktop.h"
#include "store/AppointmentStore.h"
#include "store/DateText.h"
#include "store/Scrambling.h"

namespace brindle::bench {

// The clock stands at 15 June 2025, 09:00.
inline void SetBenchClock(test::FakeClock& clock) {
    clock.Set(2025, 6, 15, 9);
}

// A program folder under the temporary folder, removed at the end.
class BenchFolder {
  public:
    BenchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "brindle-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The day `i` days after 1 January 2010, as a date text.
inline std::string BenchDate(int i) {
    using namespace std::chrono;
    const year_month_day d{sys_days{year{2010} / 1 / 1} + days{i}};
    return MakeDateText(int(unsigned(d.day())), int(unsigned(d.month())), int(d.year()));
}

// Fills the store to its upper bound with one record per day from 2010 on (reaching past 2099),
// each with a clip path, times, heading and body as the editor stores them.
inline void FillStore(Program& program, std::size_t count = kMaxAppointmentCount) {
    const ScramblingKeys& keys = program.Keys;
    auto& records = program.Store.Appointments;
    records.clear();
    for (std::size_t i = 0; i < count; ++i) {
        AppointmentRecord r;
        r.VideoFile = EncodeText(keys.PathKey, "/home/user/Videos/reminder-clip.mp4");
        r.ClipEnd = 12.5f;
        r.StartTime = "09:00";
        r.EndTime = "10:00";
        r.VideoReminder = 1;
        r.EventDate = BenchDate(int(i));
        r.Heading = EncodeText(keys.TextKey, "Team meeting");
        r.Body = EncodeText(keys.TextKey, "Bring the quarterly figures and the room plan.");
        r.SeriesNumber = int(i / 10);
        records.push_back(r);
    }
    records.push_back(AppointmentRecord{});
    program.Settings.AppointmentCount = static_cast<std::int16_t>(count);
}

}  // namespace brindle::bench
