// Measures a desktop program from outside, on the X display of $DISPLAY (no window manager):
//
//   desktop-probe folder DIR CLIP           writes a program folder whose main video is CLIP,
//                                           looping over the whole file
//   desktop-probe start W H SETTLE CMD...   runs CMD; prints the milliseconds from exec to the
//                                           first map of a WxH top-level window, then (SETTLE > 0)
//                                           its resident kB SETTLE seconds after the start
//   desktop-probe play W H SECONDS CMD...   runs CMD, waits for its WxH window, presses the space
//                                           bar over it, and prints the processor share it uses
//                                           over the next SECONDS
//   desktop-probe cpu SECONDS CMD...        runs CMD and prints its processor share over SECONDS,
//                                           from 2 s after the start
//
// Every command ends CMD (SIGTERM, then SIGKILL) before it exits.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "store/AppointmentFile.h"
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

int Usage() {
    std::fprintf(stderr,
                 "usage: desktop-probe folder DIR CLIP | start W H SETTLE CMD... | "
                 "play W H SECONDS CMD... | cpu SECONDS CMD...\n");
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
    if ((mode != "start" && mode != "play") || argc < 6) {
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
        long rss = -1;
        if (seconds > 0) {
            Sleep(seconds - Since(t0));
            rss = ResidentKb(pid);
        }
        std::printf("map_ms %.1f rss_kB %ld\n", mapSeconds * 1e3, rss);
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
