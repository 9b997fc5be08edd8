// Measures a desktop program from outside, on the X display of $DISPLAY (no window manager):
//
//   desktop-probe folder DIR CLIP           writes a program folder whose main video is CLIP,
//                                           looping over the whole file
//   desktop-probe full DIR                  writes a full store into DIR: 32,767 records, one a
//                                           day from 2010 on, each with a heading and a body
//   desktop-probe start W H SETTLE CMD...   runs CMD; prints the milliseconds from exec to the
//                                           first map of a WxH top-level window and to its first
//                                           painted frame (the last change of its pixels before
//                                           they stay the same for half a second), then
//                                           (SETTLE > 0) its resident and private (USS) kB
//                                           SETTLE seconds after the start
//   desktop-probe idle W H SECONDS CMD...   runs CMD, waits for its WxH window and 3 s more, and
//                                           prints the processor time it uses over SECONDS, as
//                                           ms a minute
//   desktop-probe play W H SECONDS CMD...   runs CMD, waits for its WxH window, presses the space
//                                           bar over it, and prints the processor share it uses
//                                           over the next SECONDS
//   desktop-probe cpu SECONDS CMD...        runs CMD and prints its processor share over SECONDS,
//                                           from 2 s after the start
//
// Every command ends CMD (SIGTERM, then SIGKILL) before it exits.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "store/AppointmentFile.h"
#include "store/DateText.h"
#include "store/Scrambling.h"
#include "store/SettingsFile.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void Sleep(double seconds) {
    if (seconds > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
}

long ResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return -1;
}

// Private memory of the process (pages no other process maps), in kB.
long PrivateKb(pid_t pid) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    long total = 0;
    bool found = false;
    while (std::getline(rollup, line)) {
        if (line.rfind("Private_Clean:", 0) == 0 || line.rfind("Private_Dirty:", 0) == 0) {
            total += std::atol(line.c_str() + line.find(':') + 1);
            found = true;
        }
    }
    return found ? total : -1;
}

// A digest of the window's pixels, or 0 when they cannot be read.
std::uint64_t PixelDigest(Display* display, Window window, int width, int height) {
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) {
        return 0;
    }
    std::uint64_t digest = 1469598103934665603ull;
    const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * image->height;
    for (std::size_t i = 0; i < bytes; ++i) {
        digest = (digest ^ static_cast<std::uint8_t>(image->data[i])) * 1099511628211ull;
    }
    XDestroyImage(image);
    return digest;
}

// Seconds from t0 to the last change of the window's pixels, once they have stayed the same for
// `quiet` seconds (or after 20 s).
double PaintedSeconds(Display* display, Window window, int width, int height, Clock::time_point t0,
                      double quiet) {
    std::uint64_t last = PixelDigest(display, window, width, height);
    double changed = Since(t0);
    while (Since(t0) - changed < quiet && Since(t0) < 20) {
        Sleep(0.005);
        const std::uint64_t now = PixelDigest(display, window, width, height);
        if (now != last) {
            last = now;
            changed = Since(t0);
        }
    }
    return changed;
}

// Time on the processor of the process's live threads, in seconds, to the nanosecond (the
// scheduler's own count, finer than the clock ticks of utime and stime).
double RunSeconds(pid_t pid) {
    double total = 0;
    std::error_code ec;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
        std::ifstream stat(task.path() / "schedstat");
        double ns = 0;
        if (stat >> ns) {
            total += ns / 1e9;
        }
    }
    return total;
}

// utime + stime of the process, in seconds.
double CpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14 || i == 15) {
            ticks += std::atof(field.c_str());
        }
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

pid_t Spawn(char** command) {
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(command[0], command);
        _exit(127);
    }
    return pid;
}

void End(pid_t pid) {
    kill(pid, SIGTERM);
    const auto t0 = Clock::now();
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Since(t0) > 5) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return;
        }
        Sleep(0.02);
    }
}

// Runs CMD and waits for the first map of a WxH top-level window: its id, or 0.
Window StartAndWait(Display* display, int width, int height, char** command, pid_t& pid,
                    Clock::time_point& t0, double& mapSeconds) {
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    t0 = Clock::now();
    pid = Spawn(command);
    const int fd = ConnectionNumber(display);
    while (Since(t0) < 60) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify) {
                continue;
            }
            XWindowAttributes a;
            if (XGetWindowAttributes(display, event.xmap.window, &a) && a.width == width &&
                a.height == height) {
                mapSeconds = Since(t0);
                return event.xmap.window;
            }
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "desktop-probe: %s ended before its window showed\n", command[0]);
            return 0;
        }
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        timeval wait{0, 20000};
        select(fd + 1, &set, nullptr, nullptr, &wait);
    }
    std::fprintf(stderr, "desktop-probe: no %dx%d window\n", width, height);
    return 0;
}

void PressSpaceOver(Display* display, Window window, int x, int y) {
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY,
                          &child);
    XTestFakeMotionEvent(display, -1, rootX, rootY, 0);
    const KeyCode space = XKeysymToKeycode(display, XK_space);
    XTestFakeKeyEvent(display, space, True, 30);
    XTestFakeKeyEvent(display, space, False, 30);
    XFlush(display);
}

int WriteFolder(const std::string& folder, const std::string& clip) {
    using namespace brindle;
    AppointmentRecord main;
    main.EventDate = kMainVideoDate;
    main.VideoFile = EncodeText(ScramblingKeys{}.PathKey, clip);
    main.ClipStart = 0;
    main.ClipEnd = 3600;  // past the end: the clip loops at its end
    main.LoopVideo = 1;
    main.VideoAspect = 1;
    main.AllDay = 1;
    const auto write = [&](const char* name, const Bytes& bytes) {
        std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out.flush());
    };
    if (!write("VOD.amc", EncodeSettings(SettingsRecord{"L", 1, 0, 0, 0})) ||
        !write("Details.amc", EncodeAppointmentFile({main, AppointmentRecord{}}))) {
        std::fprintf(stderr, "desktop-probe: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}

// A full store: the main video record, 32,766 appointments one a day from 1 January 2010, and
// the blank spare on top.
int WriteFullFolder(const std::string& folder) {
    using namespace brindle;
    const ScramblingKeys keys;
    std::vector<AppointmentRecord> records(1);
    records[0].EventDate = kMainVideoDate;
    records[0].AllDay = 1;
    const std::int16_t count = 32767;
    for (int i = 1; i < count; ++i) {
        using namespace std::chrono;
        const year_month_day d{sys_days{year{2010} / 1 / 1} + days{i - 1}};
        AppointmentRecord r;
        r.VideoFile = EncodeText(keys.PathKey, "/home/user/Videos/reminder-clip.mp4");
        r.StartTime = "09:00";
        r.EndTime = "10:00";
        r.MemoReminder = 1;
        r.EventDate =
            MakeDateText(static_cast<int>(unsigned(d.day())), static_cast<int>(unsigned(d.month())),
                         static_cast<int>(d.year()));
        r.Heading = EncodeText(keys.TextKey, "Appointment " + std::to_string(i));
        r.Body = EncodeText(keys.TextKey,
                            "Bring the papers for meeting number " + std::to_string(i) + ".");
        records.push_back(std::move(r));
    }
    records.emplace_back();
    const auto write = [&](const char* name, const Bytes& bytes) {
        std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out.flush());
    };
    if (!write("VOD.amc", EncodeSettings(SettingsRecord{"L", count, 0, 0, 0})) ||
        !write("Details.amc", EncodeAppointmentFile(AppointmentList(records)))) {
        std::fprintf(stderr, "desktop-probe: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: desktop-probe folder DIR CLIP | full DIR | start W H SETTLE CMD... | "
                 "idle W H SECONDS CMD... | play W H SECONDS CMD... | cpu SECONDS CMD...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return Usage();
    }
    const std::string mode = argv[1];
    if (mode == "folder") {
        return argc == 4 ? WriteFolder(argv[2], argv[3]) : Usage();
    }
    if (mode == "full") {
        return argc == 3 ? WriteFullFolder(argv[2]) : Usage();
    }
    if (mode == "cpu") {
        if (argc < 4) {
            return Usage();
        }
        const double seconds = std::atof(argv[2]);
        const pid_t pid = Spawn(argv + 3);
        Sleep(2);
        const double before = CpuSeconds(pid);
        const auto t0 = Clock::now();
        Sleep(seconds);
        const double used = CpuSeconds(pid) - before;
        const double elapsed = Since(t0);
        End(pid);
        std::printf("cpu_pct %.2f\n", 100.0 * used / elapsed);
        return 0;
    }
    if ((mode != "start" && mode != "play" && mode != "idle") || argc < 6) {
        return Usage();
    }
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    const double seconds = std::atof(argv[4]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "desktop-probe: no display\n");
        return 2;
    }
    pid_t pid = 0;
    Clock::time_point t0;
    double mapSeconds = 0;
    const Window window = StartAndWait(display, width, height, argv + 5, pid, t0, mapSeconds);
    if (!window) {
        End(pid);
        return 1;
    }
    if (mode == "start") {
        const double paintSeconds = PaintedSeconds(display, window, width, height, t0, 0.5);
        long rss = -1;
        long uss = -1;
        if (seconds > 0) {
            Sleep(seconds - Since(t0));
            rss = ResidentKb(pid);
            uss = PrivateKb(pid);
        }
        std::printf("map_ms %.1f paint_ms %.1f rss_kB %ld uss_kB %ld\n", mapSeconds * 1e3,
                    paintSeconds * 1e3, rss, uss);
    } else if (mode == "idle") {
        Sleep(3);
        const double before = RunSeconds(pid);
        const auto start = Clock::now();
        Sleep(seconds);
        const double used = RunSeconds(pid) - before;
        std::printf("idle_ms_per_min %.2f\n", used * 1e3 * 60 / Since(start));
    } else {
        Sleep(2);  // the clip loads after the window shows
        PressSpaceOver(display, window, 20, 300);
        Sleep(1);
        const double before = CpuSeconds(pid);
        const auto start = Clock::now();
        Sleep(seconds);
        const double used = CpuSeconds(pid) - before;
        std::printf("cpu_pct %.2f\n", 100.0 * used / Since(start));
    }
    std::fflush(stdout);
    End(pid);
    XCloseDisplay(display);
    return 0;
}
