// Peak resident memory of the running panel (folded, idle, shown, events run
// for about a second) beside the bare window of the start-up comparison. Each
// is measured in a child process of its own: this program runs itself again
// with a mode argument and reads the child's peak from its answer.
#include "bare_window.h"
#include "main_widget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <fcntl.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

long statusKb(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
            return std::strtol(line.c_str() + n + 1, nullptr, 10);
    }
    return -1;
}

void runEvents(int msec)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < msec)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The child: builds one window, lets it run, prints "hwm rss" in kB.
int child(const std::string &mode, int argc, char **argv)
{
    // The panel's button lines are not what is measured here.
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    close(null);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QWidget *window = nullptr;
    if (mode == "panel")
        window = new Main_Widget;
    else if (mode == "bare")
        window = new BareWindow(QSize(321, 456)); // the folded panel's size
    if (window)
        window->show();
    runEvents(1000);
    std::printf("%ld %ld %ld %ld %ld\n", statusKb("VmHWM"), statusKb("VmRSS"), statusKb("RssAnon"),
                statusKb("RssFile"), static_cast<long>(mallinfo2().uordblks / 1024));
    std::fflush(stdout);
    delete window;
    return 0;
}

// What a child reports, in kB: its peak and its present resident set, the
// latter split into anonymous and file-backed pages, and the heap in use.
struct Peak
{
    long hwm = -1;
    long rss = -1;
    long anon = -1;
    long file = -1;
    long heap = -1;
};

Peak measure(const char *mode)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        std::string arg = std::string("--child=") + mode;
        char *args[] = {const_cast<char *>("bench_memory"), arg.data(), nullptr};
        execv("/proc/self/exe", args);
        _exit(127);
    }
    close(fds[1]);
    std::string out;
    char buffer[256];
    ssize_t got;
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<std::size_t>(got));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    Peak peak;
    if (std::sscanf(out.c_str(), "%ld %ld %ld %ld %ld", &peak.hwm, &peak.rss, &peak.anon,
                    &peak.file, &peak.heap) != 5)
        return {};
    return peak;
}

// The median of several children, since a process's peak moves a little
// from run to run.
Peak median(const char *mode, int runs)
{
    std::vector<Peak> peaks;
    for (int i = 0; i < runs; ++i)
        peaks.push_back(measure(mode));
    std::sort(peaks.begin(), peaks.end(),
              [](const Peak &a, const Peak &b) { return a.hwm < b.hwm; });
    return peaks[peaks.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--child=", 0) == 0)
            return child(arg.substr(8), argc, argv);
    }
    int runs = 5;
    if (const char *n = getenv("PTZPANEL_BENCH_MEMORY_RUNS"))
        runs = std::max(1, atoi(n));

    const Peak app = median("none", runs);
    const Peak bare = median("bare", runs);
    const Peak panel = median("panel", runs);
    if (app.hwm < 0 || bare.hwm < 0 || panel.hwm < 0) {
        std::printf("memory: a child process failed\n");
        return 1;
    }
    std::printf("peak resident set (VmHWM, median of %d children, after ~1 s of events)\n", runs);
    std::printf("%-22s %10s %10s %10s %10s %10s\n", "process", "VmHWM kB", "VmRSS kB", "anon kB",
                "file kB", "heap kB");
    const auto row = [](const char *name, const Peak &p) {
        std::printf("%-22s %10ld %10ld %10ld %10ld %10ld\n", name, p.hwm, p.rss, p.anon, p.file,
                    p.heap);
    };
    row("application only", app);
    row("bare window", bare);
    row("panel", panel);
    const double ratio = double(panel.hwm) / double(bare.hwm);
    std::printf("\n%-28s %14s %14s %8s %8s\n", "comparison", "program", "baseline", "ratio",
                "goal");
    std::printf("%-28s %11ld kB %11ld kB %8.2f %8s %s\n", "peak resident set", panel.hwm, bare.hwm,
                ratio, "<= 1.25", ratio <= 1.25 ? "met" : "MISSED");
    std::printf("panel above the bare window: %ld kB; bare window above the application: %ld "
                "kB\n",
                panel.hwm - bare.hwm, bare.hwm - app.hwm);
    return 0;
}
