// startwatch: times how long a program takes to show its first window.
//
// It listens on the X server's root window for new top-level windows, starts
// the program, and takes three readings:
//   map    the first top-level window of the program is mapped (MapNotify);
//   paint  the first drawing into that window (DamageNotify). Qt's windows
//          have no background of their own (back pixmap None), so the server
//          paints nothing into them on mapping: the first damage is the
//          program's own first frame being put into the window;
//   rss    the program's peak resident memory (ru_maxrss from wait4) once it
//          has painted and been left alone for a moment, then ended.
// Times run from just before fork() to the arrival of the X event.
//
//   startwatch [-n ROUNDS] [-w WARMUPS] [-l LAUNCHER] [-v] NAME=PROGRAM...
//       Runs the programs in turn, ROUNDS times, reversing the order every
//       other round so that the first two alternate. Prints medians, and the
//       median of the round-by-round ratios of the first program to each of
//       the others, for map, paint and rss. With -l, each program is started
//       as LAUNCHER PROGRAM (wine64 for Windows programs). With -v, every
//       round's readings are printed too.
//   startwatch --once [-t SECONDS] -- COMMAND [ARGS...]
//       One run of a command line (for strace or valgrind around the
//       program); prints the readings and the painted rectangle.
//
// With no window manager, top-level windows are the root's own children. A
// reparenting window manager moves them into frames of its own: such a
// window counts as mapped once it and its frame both are. Override-redirect
// windows (popups, and the 1x1 helper windows Wine maps) are not the
// program's window.

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

double now()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

struct Reading {
    double mapMs = -1;
    double paintMs = -1;
    long rssKb = -1;
    int paintX = 0, paintY = 0, paintW = 0, paintH = 0;
    int windowW = 0, windowH = 0;
};

class Watcher
{
public:
    Watcher()
    {
        conn = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(conn)) {
            std::fprintf(stderr, "startwatch: cannot connect to the X server (DISPLAY=%s)\n",
                         getenv("DISPLAY") ? getenv("DISPLAY") : "");
            std::exit(2);
        }
        const xcb_query_extension_reply_t *ext = xcb_get_extension_data(conn, &xcb_damage_id);
        if (!ext || !ext->present) {
            std::fprintf(stderr, "startwatch: the X server has no DAMAGE extension\n");
            std::exit(2);
        }
        damageEvent = ext->first_event;
        auto version = xcb_damage_query_version_reply(conn, xcb_damage_query_version(conn, 1, 1), nullptr);
        std::free(version);

        root = xcb_setup_roots_iterator(xcb_get_setup(conn)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(conn, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(conn);
    }

    ~Watcher() { xcb_disconnect(conn); }

    // Starts the command, waits for its first window's map and paint, lets
    // it settle for settleMs, ends it and returns the readings.
    Reading run(char *const argv[], double timeoutS, int settleMs)
    {
        drain();
        Reading r;
        std::map<xcb_window_t, bool> windows; // window -> has a damage object
        std::map<xcb_window_t, xcb_window_t> frameOf; // window -> the frame it was moved into
        std::set<xcb_window_t> frames, mapped;
        xcb_window_t target = XCB_NONE;

        const double start = now();
        const pid_t pid = fork();
        if (pid < 0) {
            std::perror("fork");
            std::exit(2);
        }
        if (pid == 0) {
            setpgid(0, 0);
            execvp(argv[0], argv);
            std::perror(argv[0]);
            _exit(127);
        }
        setpgid(pid, pid);

        const int fd = xcb_get_file_descriptor(conn);
        double paintedAt = -1;
        bool exited = false;
        int status = 0;
        rusage usage{};
        while (true) {
            const double t = now();
            if (paintedAt >= 0 && (t - paintedAt) * 1000 >= settleMs)
                break;
            if (t - start > timeoutS) {
                std::fprintf(stderr, "startwatch: %s showed no painted window within %.0f s\n", argv[0], timeoutS);
                break;
            }
            if (wait4(pid, &status, WNOHANG, &usage) == pid) {
                exited = true;
                std::fprintf(stderr, "startwatch: %s ended before painting\n", argv[0]);
                break;
            }
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, 5);
            while (xcb_generic_event_t *e = xcb_poll_for_event(conn)) {
                const double at = now();
                const uint8_t type = e->response_type & 0x7f;
                if (type == XCB_CREATE_NOTIFY) {
                    auto *c = reinterpret_cast<xcb_create_notify_event_t *>(e);
                    if (c->parent == root && !windows.count(c->window)) {
                        const xcb_damage_damage_t d = xcb_generate_id(conn);
                        xcb_damage_create(conn, d, c->window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                        if (!c->override_redirect) {
                            // Its own map, should a window manager move it
                            // out of the root's sight.
                            const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                            xcb_change_window_attributes(conn, c->window, XCB_CW_EVENT_MASK, &mask);
                        }
                        xcb_flush(conn);
                        windows[c->window] = true;
                    }
                } else if (type == XCB_REPARENT_NOTIFY) {
                    auto *p = reinterpret_cast<xcb_reparent_notify_event_t *>(e);
                    if (windows.count(p->window) && p->parent != root) {
                        frameOf[p->window] = p->parent;
                        frames.insert(p->parent);
                    }
                } else if (type == XCB_MAP_NOTIFY) {
                    auto *m = reinterpret_cast<xcb_map_notify_event_t *>(e);
                    mapped.insert(m->window);
                    xcb_window_t shown = XCB_NONE;
                    if (frames.count(m->window)) {
                        for (const auto &[window, frame] : frameOf)
                            if (frame == m->window && mapped.count(window))
                                shown = window;
                    } else if (windows.count(m->window) && !m->override_redirect) {
                        const auto framed = frameOf.find(m->window);
                        if (framed == frameOf.end() || mapped.count(framed->second))
                            shown = m->window;
                    }
                    if (target == XCB_NONE && shown != XCB_NONE) {
                        target = shown;
                        r.mapMs = (at - start) * 1000;
                    }
                } else if (type == damageEvent + XCB_DAMAGE_NOTIFY) {
                    auto *d = reinterpret_cast<xcb_damage_notify_event_t *>(e);
                    if (target != XCB_NONE && d->drawable == target && paintedAt < 0) {
                        paintedAt = at;
                        r.paintMs = (at - start) * 1000;
                        r.paintX = d->area.x;
                        r.paintY = d->area.y;
                        r.paintW = d->area.width;
                        r.paintH = d->area.height;
                        r.windowW = d->geometry.width;
                        r.windowH = d->geometry.height;
                    }
                }
                std::free(e);
            }
        }
        if (!exited) {
            kill(-pid, SIGTERM);
            if (wait4(pid, &status, 0, &usage) < 0)
                std::perror("wait4");
        }
        r.rssKb = usage.ru_maxrss;
        drain();
        return r;
    }

private:
    // Forgets the events of earlier runs.
    void drain()
    {
        xcb_aux_sync();
        while (xcb_generic_event_t *e = xcb_poll_for_event(conn))
            std::free(e);
    }
    void xcb_aux_sync()
    {
        std::free(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), nullptr));
    }

    xcb_connection_t *conn = nullptr;
    xcb_window_t root = XCB_NONE;
    uint8_t damageEvent = 0;
};

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Program {
    std::string name;
    std::string path;
    std::vector<Reading> readings;
};

int usage()
{
    std::fprintf(stderr,
                 "usage: startwatch [-n ROUNDS] [-w WARMUPS] [-l LAUNCHER] [-v] NAME=PROGRAM NAME=PROGRAM...\n"
                 "       startwatch --once [-t SECONDS] -- COMMAND [ARGS...]\n");
    return 2;
}

int once(int argc, char **argv)
{
    double timeout = 20;
    int i = 2;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
        if (std::strcmp(argv[i], "-t") == 0 && i + 1 < argc)
            timeout = std::atof(argv[++i]);
    if (i + 1 >= argc)
        return usage();
    Watcher w;
    const Reading r = w.run(argv + i + 1, timeout, 300);
    std::printf("map %.1f ms  paint %.1f ms  rss %ld KiB  painted %dx%d+%d+%d of %dx%d\n", r.mapMs, r.paintMs,
                r.rssKb, r.paintW, r.paintH, r.paintX, r.paintY, r.windowW, r.windowH);
    return r.paintMs < 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--once") == 0)
        return once(argc, argv);

    int rounds = 15;
    int warmups = 2;
    std::string launcher;
    bool verbose = false;
    std::vector<Program> programs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-n") == 0 && i + 1 < argc) {
            rounds = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "-w") == 0 && i + 1 < argc) {
            warmups = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "-l") == 0 && i + 1 < argc) {
            launcher = argv[++i];
        } else if (std::strcmp(argv[i], "-v") == 0) {
            verbose = true;
        } else if (const char *eq = std::strchr(argv[i], '=')) {
            programs.push_back({std::string(argv[i], std::size_t(eq - argv[i])), std::string(eq + 1), {}});
        } else {
            return usage();
        }
    }
    if (programs.size() < 2 || rounds < 1)
        return usage();

    Watcher w;
    const auto runOne = [&](Program &p) {
        char *args[] = {p.path.data(), nullptr};
        char *launched[] = {launcher.data(), p.path.data(), nullptr};
        return w.run(launcher.empty() ? args : launched, 20, 150);
    };
    for (int i = 0; i < warmups; ++i)
        for (Program &p : programs)
            runOne(p);
    for (int round = 0; round < rounds; ++round) {
        std::vector<Program *> order;
        for (Program &p : programs)
            order.push_back(&p);
        if (round % 2)
            std::reverse(order.begin(), order.end());
        for (Program *p : order) {
            p->readings.push_back(runOne(*p));
            const Reading &r = p->readings.back();
            if (verbose)
                std::printf("  round %2d  %-12s map %7.1f ms  paint %7.1f ms  peak %7ld KiB\n", round + 1,
                            p->name.c_str(), r.mapMs, r.paintMs, r.rssKb);
        }
    }

    bool complete = true;
    const auto column = [&](const Program &p, auto get) {
        std::vector<double> v;
        for (const Reading &r : p.readings) {
            if (r.paintMs < 0)
                complete = false;
            v.push_back(get(r));
        }
        return v;
    };
    const auto mapOf = [](const Reading &r) { return r.mapMs; };
    const auto paintOf = [](const Reading &r) { return r.paintMs; };
    const auto rssOf = [](const Reading &r) { return double(r.rssKb); };

    std::printf("start-up, %d rounds (medians)\n", rounds);
    std::printf("  %-12s %10s %10s %10s\n", "program", "map ms", "paint ms", "peak KiB");
    for (const Program &p : programs)
        std::printf("  %-12s %10.1f %10.1f %10.0f\n", p.name.c_str(), median(column(p, mapOf)),
                    median(column(p, paintOf)), median(column(p, rssOf)));
    for (std::size_t j = 0; j + 1 < programs.size(); ++j)
    for (std::size_t k = j + 1; k < programs.size(); ++k) {
        const Program &first = programs[j];
        const Program &other = programs[k];
        std::vector<double> map, paint, rss;
        for (int i = 0; i < rounds; ++i) {
            const Reading &a = first.readings[std::size_t(i)];
            const Reading &b = other.readings[std::size_t(i)];
            map.push_back(a.mapMs / b.mapMs);
            paint.push_back(a.paintMs / b.paintMs);
            rss.push_back(double(a.rssKb) / double(b.rssKb));
        }
        std::printf("  %s / %s, median of the round-by-round ratios: map %.3f  paint %.3f  peak memory %.3f\n",
                    first.name.c_str(), other.name.c_str(), median(map), median(paint), median(rss));
    }
    if (!complete)
        std::printf("  (some runs showed no painted window: see the messages above)\n");
    return complete ? 0 : 1;
}
