// Start-up of the main window and the settings launch, each up to the first
// paint of its window, beside a bare window of the same size built in the
// same run.
#include "bare_window.h"
#include "main_widget.h"
#include "ratio_report.h"
#include "setting.h"
#include "sim_camera.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

// Notes the moment the first paint event reaches a watched window. Watching
// the application catches a dialog that exists only inside a slot; that one
// is then closed from its own event loop.
class FirstPaint : public QObject
{
public:
    // Stays null for the settings launch, where the dialog exists only inside the slot and cannot
    // be named beforehand.
    QObject *target = nullptr; // a given window, or any dialog when null
    // When set, the first paint of the watched dialog queues its reject, so a dialog running its
    // own exec loop returns to its launcher right after painting once.
    bool closeDialog = false;
    // Once true, eventFilter ignores every later event, so `at` keeps the first paint's moment;
    // only arm clears it.
    bool seen = false;
    Clock::time_point at;

    // Must be called before each window is shown; it clears `seen` but leaves `at`, which is
    // meaningful only while `seen` is true.
    void arm(QObject *window)
    {
        target = window;
        seen = false;
    }

protected:
    // Always returns false, so the paint still reaches the window: the filter only watches.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (seen || event->type() != QEvent::Paint)
            return false;
        // Installed on the application, the filter also sees paints of child widgets; only
        // top-level windows count, so a button painting does not end the timing.
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || !widget->isWindow())
            return false;
        // With a target, only that window counts; without one, the first top-level QDialog to
        // paint does.
        if (target ? watched != target : !qobject_cast<QDialog *>(watched))
            return false;
        seen = true;
        at = Clock::now();
        // Queued rather than direct, so reject runs from the dialog's event loop after this paint
        // is delivered, not inside the filter.
        if (closeDialog)
            QMetaObject::invokeMethod(watched, "reject", Qt::QueuedConnection);
        return false;
    }
};

// Runs events until the watched window has painted; false after 10 s.
bool waitForPaint(const FirstPaint &filter)
{
    QElapsedTimer timer;
    timer.start();
    while (!filter.seen) {
        // Waits at most 10 ms per pass, so `seen` is checked at least that often and the 10 s
        // limit below is enforced to within about one pass.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (timer.elapsed() > 10000)
            return false;
    }
    return true;
}

void settle()
{
    // Flushes objects whose deletion was deferred during the last iteration, then runs what is
    // left, so the next timed iteration does not pay for them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QSize mainWindowSize()
{
    // Built once, on the first call, by constructing and destroying a whole Main_Widget, so the
    // bare window matches the main window's size.
    static const QSize size = Main_Widget().size();
    return size;
}

// Timing starts before the window is constructed and ends at its first paint. Deletion and
// settling come after, so with manual time they are left out of the measurement.
template <class Window> void firstPaint(benchmark::State &state, Window *(*make)())
{
    FirstPaint filter;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        QWidget *window = make();
        // The filter goes on before show, so the first paint cannot slip past it.
        window->installEventFilter(&filter);
        filter.arm(window);
        window->show();
        // On a 10 s timeout the run is marked failed and stops, but the window is still deleted.
        if (!waitForPaint(filter)) {
            state.SkipWithError("no paint");
            delete window;
            break;
        }
        // In seconds: a first paint 12 ms after start gives 0.012.
        state.SetIterationTime(std::chrono::duration<double>(filter.at - start).count());
        delete window;
        settle();
    }
}

Main_Widget *makeMainWidget()
{
    return new Main_Widget;
}

BareWindow *makeBareWindow()
{
    return new BareWindow(mainWindowSize());
}

void mainWindowProgram(benchmark::State &state)
{
    firstPaint(state, makeMainWidget);
}

void mainWindowBare(benchmark::State &state)
{
    firstPaint(state, makeBareWindow);
}

// The settings launch runs from a shown main window; both sides get one.
struct Host
{
    Main_Widget window;
    FirstPaint windowPaint;
    // Shows the main window and waits for its first paint before any timing. It then removes the
    // filter so later paints of the host do not touch it. The wait's result is not checked.
    Host()
    {
        window.installEventFilter(&windowPaint);
        windowPaint.arm(&window);
        window.show();
        waitForPaint(windowPaint);
        window.removeEventFilter(&windowPaint);
    }
};

QSize settingSize(QWidget *parent)
{
    // Built with the host as parent only to read its size; it is destroyed on return, and the bare
    // side resizes a plain dialog to match.
    Setting dialog(parent);
    return dialog.size();
}

template <class Launch> void dialogPaint(benchmark::State &state, Launch launch)
{
    // Resets the simulated camera before the host window is built, so both sides start from the
    // same camera state.
    sim::reset();
    Host host;
    const QSize size = settingSize(&host.window);
    FirstPaint filter;
    filter.closeDialog = true;
    // Installed on the application because the dialog is created inside launch and is never seen
    // from here.
    qApp->installEventFilter(&filter);
    for (auto _ : state) {
        // A null target accepts any dialog; arming also clears `seen` for this iteration.
        filter.arm(nullptr);
        const Clock::time_point start = Clock::now();
        launch(host.window, size); // returns once the dialog is closed again
        if (!filter.seen) {
            state.SkipWithError("no paint");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(filter.at - start).count());
        // Empties the simulated camera's request record each iteration, on both sides alike, so it
        // does not grow across iterations.
        sim::clearRequests();
        settle();
    }
    qApp->removeEventFilter(&filter);
}

void settingsProgram(benchmark::State &state)
{
    dialogPaint(state, [](Main_Widget &window, const QSize &) {
        // Called by name and synchronously. If Main_Widget has no invokable of that name, nothing
        // opens, and the run fails with "no paint".
        QMetaObject::invokeMethod(&window, "btn_setting_clicked", Qt::DirectConnection);
    });
}

void settingsBare(benchmark::State &state)
{
    dialogPaint(state, [](Main_Widget &window, const QSize &size) {
        QDialog dialog(&window);
        dialog.resize(size);
        dialog.exec();
    });
}

} // namespace

int main(int argc, char **argv)
{
    const int savedStderr = bench::silence_stderr();
    // Falls back to the offscreen platform only when none is chosen, so the benchmark runs without
    // a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    sim::setRealSleep(false);

    // With manual time, each run's name gains "/manual_time", which is why printRatios below uses
    // those names.
    benchmark::RegisterBenchmark("gui/main_window", mainWindowProgram)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("gui/main_window/bare", mainWindowBare)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("gui/settings_launch", settingsProgram)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("gui/settings_launch/bare", settingsBare)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Each goal is the highest acceptable program-to-baseline ratio: the main window may take 1.3
    // times the bare window, and the settings launch 1.5 times the bare dialog.
    reporter.printRatios({
        {"main window to first paint", "gui/main_window/manual_time",
         "gui/main_window/bare/manual_time", 1.3},
        {"settings launch to paint", "gui/settings_launch/manual_time",
         "gui/settings_launch/bare/manual_time", 1.5},
    });
    // Restores the standard error that silence_stderr saved.
    dup2(savedStderr, 2);
    benchmark::Shutdown();
    return 0;
}
