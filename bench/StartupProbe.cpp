// startup_probe TIMEOUT_MS TITLE [TITLE...] -- PROGRAM [ARGS...]
//
// Starts PROGRAM on the X display and prints, for each TITLE in turn, the
// milliseconds from just before the start to the X server's MapNotify of a
// top-level window whose name contains it, then the program's resident
// memory (kB) at the last one:
//     TITLE_1_MS ... TITLE_N_MS RSS_KB
// The times come from the X events as they arrive, not from polling. The
// program is then ended (SIGTERM, SIGKILL after 2 s) and reaped, whatever
// happened. Exits 1 when a window did not appear within TIMEOUT_MS or the
// program ended first.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string WindowName(Display* display, Window window)
{
    std::string name;
    XTextProperty property;
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    if (XGetTextProperty(display, window, &property, netName) || XGetWMName(display, window, &property)) {
        if (property.value != nullptr)
            name.assign(reinterpret_cast<const char*>(property.value), property.nitems);
        XFree(property.value);
    }
    return name;
}

long ResidentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

void EndChild(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;  // a window may be gone before its name is read
}

}  // namespace

int main(int argc, char** argv)
{
    int dash = 1;
    while (dash < argc && std::strcmp(argv[dash], "--") != 0)
        ++dash;
    if (argc < 5 || dash < 3 || dash + 1 >= argc) {
        std::fprintf(stderr, "usage: startup_probe TIMEOUT_MS TITLE [TITLE...] -- PROGRAM [ARGS...]\n");
        return 2;
    }
    const auto timeout = std::chrono::milliseconds(std::atol(argv[1]));
    const std::vector<std::string> titles(argv + 2, argv + dash);

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "startup_probe: no X display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    // Top-level windows are children of the root: their maps come as
    // substructure events of the root.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[dash + 1], nullptr, nullptr, argv + dash + 1, environ) != 0) {
        std::perror(argv[dash + 1]);
        return 2;
    }

    struct Mapped {
        Window window;
        long ms;
    };
    std::vector<long> ms;
    std::vector<Mapped> mapped;
    long rss = -1;
    bool failed = false;
    while (ms.size() < titles.size()) {
        const auto left = timeout - (Clock::now() - start);
        if (left <= Clock::duration::zero() || waitpid(pid, nullptr, WNOHANG) == pid) {
            failed = true;
            break;
        }
        if (XPending(display) == 0) {
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, 20);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify) {
            const auto at = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
            mapped.push_back({event.xmap.window, static_cast<long>(at)});
            // Its name may come after the map.
            XSelectInput(display, event.xmap.window, PropertyChangeMask);
        } else if (event.type != PropertyNotify) {
            continue;
        }
        // A window counts from its map, whenever its name matched.
        for (const Mapped& m : mapped) {
            if (ms.size() < titles.size() &&
                WindowName(display, m.window).find(titles[ms.size()]) != std::string::npos) {
                ms.push_back(m.ms);
                rss = ResidentKb(pid);
            }
        }
    }
    EndChild(pid);
    XCloseDisplay(display);
    if (failed) {
        std::fprintf(stderr, "startup_probe: \"%s\" was not shown\n", titles[ms.size()].c_str());
        return 1;
    }
    for (long m : ms)
        std::printf("%ld ", m);
    std::printf("%ld\n", rss);
    return 0;
}
