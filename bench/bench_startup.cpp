// Start-up to the first painted frame and peak memory of the real main window (startup_probe)
// against a bare Qt Widgets window (bare_window), each run as its own process, alternately. The
// bare window is also run with one line of text (bare_window --text), which shows how much of the
// difference is the font set-up that any window with text pays.
//
//   bench_startup --probe PATH --bare PATH [--real PATH] [--runs N] [--platform offscreen|xcb]
//
// Per process: the time from fork until it writes "frame" (its first painted frame), the time
// until it has exited, and its peak resident set (ru_maxrss from wait4, that process alone).
// With --real, the real program binary is also started a few times, left running for a second
// and stopped, to show that its peak memory matches the probe's. Prints medians and ratios only.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <algorithm>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

const char *option(int argc, char **argv, const char *name, const char *fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return argv[i + 1];
    return fallback;
}

struct Sample
{
    bool ok = false;
    double firstFrameMs = 0;
    double exitMs = 0;
    double maxRssMb = 0;
};

// Starts `path` (with one optional argument), waits for its "frame" line (or, with
// stopAfterMs > 0, for that long, then stops it with SIGTERM), reaps it and returns its figures.
Sample runOnce(const std::string &path, const char *argument = nullptr, double stopAfterMs = 0)
{
    Sample sample;
    int out[2];
    if (pipe(out) != 0)
        return sample;
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        close(out[0]);
        close(out[1]);
        return sample;
    }
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0)
            dup2(null, STDERR_FILENO);
        execl(path.c_str(), path.c_str(), argument, static_cast<char *>(nullptr));
        _exit(127);
    }
    close(out[1]);

    const double limitMs = stopAfterMs > 0 ? stopAfterMs : 15000;
    std::string text;
    bool framed = false;
    for (;;) {
        const double left = limitMs - msSince(start);
        if (left <= 0)
            break;
        pollfd p {out[0], POLLIN, 0};
        const int r = poll(&p, 1, int(left) + 1);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        char buffer[256];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break; // end of output: the process is ending
        text.append(buffer, std::size_t(n));
        if (!framed && text.find("frame\n") != std::string::npos) {
            framed = true;
            sample.firstFrameMs = msSince(start);
            if (stopAfterMs <= 0)
                break;
        }
    }
    if (stopAfterMs > 0)
        kill(pid, SIGTERM);
    else if (!framed)
        kill(pid, SIGKILL); // hung: this child only

    int status = 0;
    rusage usage {};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) { }
    sample.exitMs = msSince(start);
    close(out[0]);
    sample.maxRssMb = usage.ru_maxrss / 1024.0; // kilobytes on Linux
    if (stopAfterMs > 0)
        sample.ok = WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
    else
        sample.ok = framed && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return sample;
}

struct Series
{
    std::vector<double> frame, exit, rss;
    int failures = 0;
    void add(const Sample &s)
    {
        if (!s.ok) {
            ++failures;
            return;
        }
        frame.push_back(s.firstFrameMs);
        exit.push_back(s.exitMs);
        rss.push_back(s.maxRssMb);
    }
};

} // namespace

int main(int argc, char **argv)
{
    const std::string probe = option(argc, argv, "--probe", "");
    const std::string bare = option(argc, argv, "--bare", "");
    const std::string real = option(argc, argv, "--real", "");
    const int runs = std::max(1, std::atoi(option(argc, argv, "--runs", "30")));
    const std::string platform = option(argc, argv, "--platform", "offscreen");
    if (probe.empty() || bare.empty()) {
        std::fprintf(stderr,
                     "usage: %s --probe PATH --bare PATH [--real PATH] [--runs N] "
                     "[--platform offscreen|xcb]\n",
                     argv[0]);
        return 2;
    }
    setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    if (!getenv("XDG_RUNTIME_DIR") || !*getenv("XDG_RUNTIME_DIR")) {
        const char *tmp = getenv("TMPDIR") && *getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp";
        const std::string dir = std::string(tmp) + "/tintwave-bench-runtime";
        mkdir(dir.c_str(), 0700);
        chmod(dir.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    }
    if (platform == "xcb" && (!getenv("DISPLAY") || !*getenv("DISPLAY"))) {
        std::fprintf(stderr, "bench_startup: --platform xcb needs DISPLAY\n");
        return 2;
    }

    // Warm the file cache and the font cache, then alternate the two programs.
    for (int i = 0; i < 2; ++i) {
        runOnce(bare);
        runOnce(bare, "--text");
        runOnce(probe);
    }
    Series b, t, p;
    for (int i = 0; i < runs; ++i) {
        b.add(runOnce(bare));
        t.add(runOnce(bare, "--text"));
        p.add(runOnce(probe));
    }

    std::printf("Start-up to the first painted frame and peak memory, platform %s%s%s\n",
                platform.c_str(), platform == "xcb" ? ", DISPLAY " : "",
                platform == "xcb" ? getenv("DISPLAY") : "");
    std::printf("%d processes each, alternating; medians (wall time from fork)\n", runs);
    std::printf("%-34s %14s %14s %12s %6s\n", "program", "first frame ms", "exited ms",
                "max RSS MB", "failed");
    const auto row = [](const char *name, const Series &s) {
        std::printf("%-34s %14.1f %14.1f %12.1f %6d\n", name, median(s.frame), median(s.exit),
                    median(s.rss), s.failures);
    };
    row("bare_window (plain QWidget)", b);
    row("bare_window --text (+ one QLabel)", t);
    row("startup_probe (FrmBlend)", p);
    const double frameRatio = median(b.frame) > 0 ? median(p.frame) / median(b.frame) : 0;
    const double exitRatio = median(b.exit) > 0 ? median(p.exit) / median(b.exit) : 0;
    const double rssRatio = median(b.rss) > 0 ? median(p.rss) / median(b.rss) : 0;
    std::printf("%-34s %13.2fx %13.2fx %11.2fx\n", "ratio FrmBlend / bare", frameRatio, exitRatio,
                rssRatio);
    std::printf("goal: at most 1.15x the bare window in time to first frame and in max RSS: time "
                "%s, memory %s\n",
                frameRatio <= 1.15 ? "met" : "MISSED", rssRatio <= 1.15 ? "met" : "MISSED");
    if (median(t.frame) > 0 && median(t.rss) > 0)
        std::printf("%-34s %13.2fx %13.2fx %11.2fx\n", "ratio FrmBlend / bare with text",
                    median(p.frame) / median(t.frame), median(p.exit) / median(t.exit),
                    median(p.rss) / median(t.rss));

    if (!real.empty()) {
        Series r;
        const int realRuns = std::min(runs, 5);
        for (int i = 0; i < realRuns; ++i)
            r.add(runOnce(real, nullptr, 1000));
        std::printf("%-34s %14s %14s %12.1f %6d  (%d runs, stopped after 1 s)\n",
                    "tintwave (real binary)", "-", "-", median(r.rss), r.failures, realRuns);
    }
    std::printf("\n");
    return (b.failures == runs || t.failures == runs || p.failures == runs) ? 1 : 0;
}
