// One save of the full store (32,767 records) against the crash-safe floor on the same folder:
// write both files beside the old ones, flush each, rename both into place, flush the folder.
// Rounds alternate between the two; the medians and their ratio are printed on one line.
//
//   brindle_save_floor_bench [ROUNDS] [FOLDER]
//
// FOLDER (default: a fresh folder in the temporary folder) must be on the disk to be measured.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../BenchStore.h"
#include "platform/FileIo.h"
#include "store/AppointmentFile.h"

namespace brindle::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The floor: the least any save can do that leaves the old pair or the new pair after a crash.
void FloorSave(const fs::path& folder, const Bytes& settings, const Bytes& details) {
    FileSystem& files = RealFileSystem();
    const std::pair<const char*, const Bytes*> pair[] = {{"floor-VOD.amc", &settings},
                                                         {"floor-Details.amc", &details}};
    for (const auto& [name, data] : pair)
        WriteFileSynced(files, folder / (std::string(name) + ".new"), *data);
    for (const auto& [name, data] : pair) {
        const fs::path to = folder / name;
        if (std::rename((to.string() + ".new").c_str(), to.c_str()) != 0)
            throw std::runtime_error("rename failed");
    }
    SyncFolder(files, folder);
}

int Run(int rounds, const fs::path& where) {
    test::FakeClock clock;
    test::FakeDesktop desktop;
    Program program{where, clock, desktop};
    SetBenchClock(clock);
    FillStore(program);
    // A first save, so that every timed one replaces the files of an earlier one.
    SaveAppointments(program.Store, program.Settings, program.Data, desktop);
    const Bytes settings = EncodeSettings(program.Settings);
    const Bytes details = program.Store.Appointments.Encode();
    FloorSave(where, settings, details);
    std::vector<double> saves, floors;
    auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    for (int i = 0; i < rounds; ++i) {
        const auto a = Clock::now();
        if (!SaveAppointments(program.Store, program.Settings, program.Data, desktop))
            break;
        const auto b = Clock::now();
        FloorSave(where, settings, details);
        const auto c = Clock::now();
        saves.push_back(ms(a, b));
        floors.push_back(ms(b, c));
    }
    if (!desktop.Messages.empty() || saves.empty()) {
        std::fprintf(stderr, "brindle_save_floor_bench: the save failed: %s\n",
                     desktop.Messages.empty() ? "" : desktop.Messages.back().c_str());
        return 1;
    }
    const double save = Median(saves), floor = Median(floors);
    std::printf("save %.1f ms  floor %.1f ms  ratio %.2f\n", save, floor, save / floor);
    return 0;
}

}  // namespace
}  // namespace brindle::bench

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    try {
        if (argc > 2)
            return brindle::bench::Run(rounds, argv[2]);
        brindle::bench::BenchFolder folder;
        return brindle::bench::Run(rounds, folder.Path());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brindle_save_floor_bench: %s\n", e.what());
        return 1;
    }
}
