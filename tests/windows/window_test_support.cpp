/*
 * Helpers for widget tests of a camera control window. They capture qDebug lines, interleaved with
 * the simulated camera's requests, into a list of events. They also drive button and key presses
 * while timing each hold, then check the events against a regular expression built from expected
 * fragments. Message_Capture installs the handler. run_step and run_hold record a Hold_Span per
 * button, and compare_events turns every by_ending() marker into the click or long-click text that
 * the recorded timing allows. All of this state is file-level, so Message_Capture::clear() resets
 * holds and captured text for every caller at once.
 */
#include "window_test_support.h"

#include "main_widget.h"
#include "setting.h"
#include "signal_close.h"
#include "sim_camera.h"
#include "state_button.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QKeySequence>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <csignal>

namespace {

// Non-debug messages are passed on to this handler, and the destructor puts it back.
QtMessageHandler previous_handler = nullptr;
// When set, requests the simulator made are flushed into captured_events before each debug line,
// so their order against the messages is kept.
bool record_requests = false;
QStringList captured_lines;
QStringList captured_events;
// Index in sim::requests() of the first request not yet summarised into captured_events.
size_t requests_seen = 0;

// The last recorded hold of each button, by object name.
QHash<QString, Hold_Span> recorded_holds;
// Span of the latest completed hold that had a button; last_hold() returns it.
Hold_Span last_step_hold;

// Holds that run_step's "press:X" began, by X, until its "release:X".
struct Open_Hold
{
    // A QPointer reads null once the button is deleted, and end_hold then records nothing.
    QPointer<QPushButton> button;
    Hold_Span span;
};
// Keyed by the target text, so pressing the same target again before its release replaces the open
// hold.
QHash<QString, Open_Hold> open_holds;

// Generous: only a failing wait lasts this long.
const int tick_wait_msec = 20000;

// Mark the by_ending() parts of a pattern; private-use characters, which no
// event contains.
const QChar ending_open(0xe000);
const QChar ending_separator(0xe001);
const QChar ending_close(0xe002);

// The clock starts on the first call, so only differences between readings mean anything.
qint64 now_nsec()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.nsecsElapsed();
}

// Turns a request into one event line. Extension-unit kinds print id and first data byte as
// two-digit hex, so id 0x13 with byte 4 gives "xu get 13 04". The cc and pa kinds print id and
// value in decimal. Probes give an empty string, which every caller drops.
QString summarise(const sim::Request &r)
{
    const auto hex = [](unsigned v) {
        return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0'));
    };
    // A request with no data prints "--" instead of a byte.
    const QString byte0 = r.data.empty() ? QStringLiteral("--") : hex(r.data[0]);
    switch (r.kind) {
    case sim::Request::XuSet:
        return QStringLiteral("xu set %1 %2").arg(hex(r.id), byte0);
    case sim::Request::XuGet:
        return QStringLiteral("xu get %1 %2").arg(hex(r.id), byte0);
    case sim::Request::CcSet:
        return QStringLiteral("cc set %1 %2").arg(r.id).arg(r.value);
    case sim::Request::CcGet:
        return QStringLiteral("cc get %1 %2").arg(r.id).arg(r.value);
    case sim::Request::PaSet:
        return QStringLiteral("pa set %1 %2").arg(r.id).arg(r.value);
    case sim::Request::PaGet:
        return QStringLiteral("pa get %1 %2").arg(r.id).arg(r.value);
    case sim::Request::XuProbe:
        break;
    }
    return QString();
}

// Appends the summaries of all requests made since the last flush.
void flush_requests()
{
    const auto &all = sim::requests();
    if (all.size() < requests_seen)
        requests_seen = 0; // the record was cleared
    for (; requests_seen < all.size(); ++requests_seen) {
        const QString s = summarise(all[requests_seen]);
        if (!s.isEmpty())
            captured_events << s;
    }
}

// "QDateTime(...)  button released ---> ..." becomes "@ button released ---> ..."
QString event_form(const QString &line)
{
    // QDebug prints a date as "QDateTime(...)"; cutting up to the first ')' and writing "@ " makes
    // lines comparable whatever the time. Without a ')', indexOf gives -1 and the whole line is
    // kept.
    static const QLatin1String date_start("QDateTime(");
    if (!line.startsWith(date_start))
        return line.trimmed();
    const int end = line.indexOf(QLatin1Char(')'));
    return QStringLiteral("@ ") + line.mid(end + 1).trimmed();
}

// Only debug messages are captured. Pending requests go in first, so a request issued before the
// message is logged comes before it in the events.
void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg) {
        previous_handler(type, context, message);
        return;
    }
    // lines() keeps the raw text, while events get the normalised form.
    captured_lines << message;
    if (record_requests)
        flush_requests();
    captured_events << event_form(message);
}

// A "key:Name" target presses the key on the window; any other target is a button's object name
// and gets a left mouse press.
void press(QWidget &window, const QString &target)
{
    if (target.startsWith(QLatin1String("key:")))
        QTest::keyPress(&window, Qt::Key(key_code(target.mid(4))));
    else
        QTest::mousePress(button(window, target), Qt::LeftButton);
}

void release(QWidget &window, const QString &target)
{
    if (target.startsWith(QLatin1String("key:")))
        QTest::keyRelease(&window, Qt::Key(key_code(target.mid(4))));
    else
        QTest::mouseRelease(button(window, target), Qt::LeftButton);
}

// Every State_Button under the window whose is_held() is true at this moment.
QList<State_Button *> held_buttons(QWidget &window)
{
    QList<State_Button *> held = window.findChildren<State_Button *>();
    held.erase(std::remove_if(held.begin(), held.end(),
                              [](const State_Button *b) { return !b->is_held(); }),
               held.end());
    return held;
}

// Presses the target and returns the button it holds: a key's is the one
// that its press took hold of, null for a key that holds none.
QPushButton *start_hold(QWidget &window, const QString &target)
{
    const bool key = target.startsWith(QLatin1String("key:"));
    // For a key, the buttons already held are noted so that the one its press takes hold of can be
    // told apart afterwards.
    const QList<State_Button *> before = key ? held_buttons(window) : QList<State_Button *>();
    Open_Hold hold;
    // Only the press call is timed, between the two clock readings in timed().
    hold.span.press([&] { press(window, target); });
    if (!key) {
        hold.button = button(window, target);
    } else {
        // If several buttons became held, the last one found is kept; if none did, the button
        // stays null.
        for (State_Button *b : held_buttons(window)) {
            if (!before.contains(b))
                hold.button = b;
        }
    }
    open_holds.insert(target, hold);
    return hold.button;
}

void end_hold(QWidget &window, const QString &target)
{
    // A target that was never pressed yields an empty Open_Hold; its null button makes the
    // function record nothing.
    Open_Hold hold = open_holds.take(target);
    hold.span.end([&] { release(window, target); });
    // Holds without a button, or missing a press or an end, are skipped, since ending() on them
    // would abort the run.
    if (!hold.button || !hold.span.is_complete())
        return;
    record_hold(hold.button->objectName(), hold.span);
    last_step_hold = hold.span;
}

// Names are sorted so the failure text is stable; each line gives the shortest and longest
// possible hold with one decimal.
QString describe_holds()
{
    QStringList names = recorded_holds.keys();
    names.sort();
    QString text;
    for (const QString &name : names) {
        const Hold_Span &span = recorded_holds[name];
        text += QStringLiteral("\n%1 held %2 to %3 ms")
                    .arg(name)
                    .arg(span.shortest_msec(), 0, 'f', 1)
                    .arg(span.longest_msec(), 0, 'f', 1);
    }
    return text;
}

// Replaces each by_ending() part with the end its button's recorded span
// allows; false, with the reason, when a part names a button never recorded.
bool resolve_endings(QString &pattern, QString &error)
{
    // After a replacement the search resumes past the inserted text, so its contents are never
    // scanned as markers.
    for (int open = pattern.indexOf(ending_open); open >= 0;
         open = pattern.indexOf(ending_open, open)) {
        const int close = pattern.indexOf(ending_close, open);
        // The parts are the button name, the click text and the long-click text, in the order
        // by_ending() wrote them.
        const QStringList parts = pattern.mid(open + 1, close - open - 1).split(ending_separator);
        const auto found = recorded_holds.constFind(parts.at(0));
        if (found == recorded_holds.constEnd()) {
            error = QStringLiteral("no hold of %1 was recorded").arg(parts.at(0));
            return false;
        }
        QString choice;
        switch (found->ending()) {
        case Ending::click:
            choice = parts.at(1);
            break;
        case Ending::long_click:
            choice = parts.at(2);
            break;
        case Ending::either:
            // A non-capturing alternation lets the pattern accept either ending without shifting
            // any groups.
            choice = "(?:" + parts.at(1) + "|" + parts.at(2) + ")";
            break;
        }
        // The whole marker, both delimiters included, is replaced.
        pattern.replace(open, close - open + 1, choice);
        open += choice.size();
    }
    return true;
}

// Runs the call between two readings of the clock. Of several calls, the
// earliest start counts for the longest hold, the latest end for the shortest.
void timed(const std::function<void()> &call, qint64 &first_begin, qint64 &last_done)
{
    // The begin reading comes before the call and the done reading after it, so the span covers
    // the whole call.
    const qint64 begin = now_nsec();
    call();
    if (first_begin < 0)
        first_begin = begin;
    last_done = now_nsec();
}

} // namespace

// Parses a portable key name such as "Space" and takes its first key; an unparsable name gives 0.
int key_code(const QString &name)
{
    const QKeySequence seq = QKeySequence::fromString(name);
    return seq.isEmpty() ? 0 : seq[0];
}

void settle()
{
    // Twice: what the first round delivers (an expose, a polish) posts more.
    for (int i = 0; i < 2; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

void Hold_Span::press(const std::function<void()> &call)
{
    timed(call, press_begin, press_done);
}

void Hold_Span::end(const std::function<void()> &call)
{
    timed(call, end_begin, end_done);
}

bool Hold_Span::is_complete() const
{
    // A span is complete once both press() and end() have run.
    return press_begin >= 0 && end_begin >= 0;
}

double Hold_Span::shortest_msec() const
{
    // The button was surely held from the end of the press call to the start of the release call.
    // The value is clamped at zero in case these overlap.
    return std::max<qint64>(0, end_begin - press_done) / 1e6;
}

double Hold_Span::longest_msec() const
{
    // The widest the hold can have been: from before the press began to after the release
    // finished.
    return (end_done - press_begin) / 1e6;
}

Ending Hold_Span::ending() const
{
    if (!is_complete())
        qFatal("a hold span without its press or its end");
    // The button's clock counts whole milliseconds: it reaches the threshold
    // exactly when the nanoseconds do.
    const qint64 threshold = qint64(long_click_msec) * 1000000;
    // With a 500 ms threshold, a press from 0 to 1 ms and a release from 499.5 to 500.5 ms give a
    // longest hold of 500.5 and a shortest of 498.5. That is neither surely a click nor surely a
    // long click, so the result is either.
    if (end_done - press_begin < threshold)
        return Ending::click;
    if (end_begin - press_done >= threshold)
        return Ending::long_click;
    return Ending::either;
}

// In the either case, the timing only proves that exactly one of the two signals fired.
void verify_ending(const Hold_Span &span, int clicks, int long_clicks)
{
    switch (span.ending()) {
    case Ending::click:
        QCOMPARE(clicks, 1);
        QCOMPARE(long_clicks, 0);
        break;
    case Ending::long_click:
        QCOMPARE(clicks, 0);
        QCOMPARE(long_clicks, 1);
        break;
    case Ending::either:
        QCOMPARE(clicks + long_clicks, 1);
        break;
    }
}

// The spy exists before the wait, so holding() ticks during the wait count. Failing to see enough
// ticks within tick_wait_msec fails the test and returns early.
void keep_holding(QPushButton &button, int msec, int ticks)
{
    QSignalSpy spy(&button, SIGNAL(holding()));
    QVERIFY(spy.isValid());
    QTest::qWait(msec);
    QTRY_VERIFY_WITH_TIMEOUT(spy.count() >= ticks, tick_wait_msec);
}

// Only one span is kept per button, so a later hold replaces the earlier one that by_ending()
// would resolve against.
void record_hold(const QString &button, const Hold_Span &span)
{
    recorded_holds.insert(button, span);
}

Hold_Span last_hold()
{
    return last_step_hold;
}

Message_Capture::Message_Capture(bool with_requests)
{
    // This must come before clear(), which reads it to decide where requests_seen starts.
    record_requests = with_requests;
    clear();
    previous_handler = qInstallMessageHandler(handler);
}

// The captured text stays until the next clear(), so it can still be read after the capture ends.
Message_Capture::~Message_Capture()
{
    qInstallMessageHandler(previous_handler);
    record_requests = false;
}

QStringList Message_Capture::lines() const
{
    return captured_lines;
}

QStringList Message_Capture::events()
{
    // Requests made after the last debug line are otherwise never flushed.
    if (record_requests)
        flush_requests();
    return captured_events;
}

void Message_Capture::clear()
{
    captured_lines.clear();
    captured_events.clear();
    recorded_holds.clear();
    last_step_hold = Hold_Span();
    // Starting at the current size leaves out requests made before the capture began.
    requests_seen = record_requests ? sim::requests().size() : 0;
}

// Summarises the simulator's whole record, independent of any capture, leaving out probes.
QStringList camera_requests()
{
    QStringList out;
    for (const sim::Request &r : sim::requests()) {
        const QString s = summarise(r);
        if (!s.isEmpty())
            out << s;
    }
    return out;
}

QPushButton *button(QWidget &window, const QString &name)
{
    // qFatal ends the run when the child is missing, so callers never receive null.
    auto *b = window.findChild<QPushButton *>(name);
    if (!b)
        qFatal("no button %s", qPrintable(name));
    return b;
}

// Feeds the mouse event to the window handle the way platform input arrives, with both local and
// global positions.
void window_mouse(QWidget &window, QEvent::Type type, Qt::MouseButton button,
                  Qt::MouseButtons buttons, const QPoint &at)
{
    // Far apart in time: no two presses make a double click.
    static int timestamp = 1 << 24;
    // Each event is 10000 ms after the previous one.
    timestamp += 10000;
    qt_handleMouseEvent(window.windowHandle(), at, window.mapToGlobal(at), buttons, button, type,
                        Qt::NoModifier, timestamp);
}

void start_panel(std::unique_ptr<Main_Widget> &window)
{
    // The simulator is reset before the window exists. The step values match the first bytes
    // held_then_ended expects: 04 for zoom and 07 for focus.
    sim::reset();
    sim::setRealSleep(false);
    sim::camera().zoomStep = 4;
    sim::camera().zoom = 20;
    sim::camera().focusStep = 7;
    window = std::make_unique<Main_Widget>();
    bring_back(*window);
}

// Any name other than the listed ways fails the test.
void lose_window(QWidget &window, const QString &way)
{
    if (way == "hidden") {
        window.hide();
    } else if (way == "minimised") {
        window.showMinimized();
    } else if (way == "closed") {
        QVERIFY(window.close());
    } else if (way == "close button") {
        QTest::mouseClick(button(window, "btn_close"), Qt::LeftButton);
        QVERIFY(!window.isVisible());
    } else if (way == "TERM") {
        // Signal_Close must exist before the raise. The test then waits for the window to hide and
        // checks which signal was seen.
        Signal_Close signal_close(&window);
        std::raise(SIGTERM);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), tick_wait_msec);
        QCOMPARE(signal_close.signal_number(), int(SIGTERM));
    } else {
        QFAIL(qPrintable("no such way to lose the window: " + way));
    }
}

// Fails the test if the window does not become active.
void bring_back(QWidget &window)
{
    window.showNormal();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

void launch_settings(QWidget &window, const std::function<void(Setting &)> &during)
{
    // exec() shows the dialog before its loop runs this.
    bool shown = false;
    // A zero timer runs inside the dialog's exec() loop once it is shown. done(0) ends that loop
    // so mouseClick can return. If no Setting dialog is the active modal widget, shown stays false
    // and the test fails.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<Setting *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = true;
        during(*dialog);
        dialog->done(0);
    });
    QTest::mouseClick(button(window, "btn_setting"), Qt::LeftButton);
    QVERIFY(shown);
}

// Steps are "press:X", "release:X", "X!out", "X@msec", or a bare X for a timed press and release.
void run_step(QWidget &window, const QString &step)
{
    if (step.startsWith(QLatin1String("press:"))) {
        start_hold(window, step.mid(6));
        return;
    }
    if (step.startsWith(QLatin1String("release:"))) {
        end_hold(window, step.mid(8));
        return;
    }
    if (step.endsWith(QLatin1String("!out"))) {
        QPushButton *b = button(window, step.chopped(4));
        QTest::mousePress(b, Qt::LeftButton);
        // Releasing at (-5, -5), outside the button, ends the press without a click. No hold is
        // recorded for it.
        QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, QPoint(-5, -5));
        return;
    }
    const int at = step.indexOf(QLatin1Char('@'));
    if (at >= 0) {
        // A hold for the given milliseconds that expects at least one holding() tick; a
        // non-numeric time reads as 0.
        run_hold(window, step.left(at), step.mid(at + 1).toInt(), 1);
        return;
    }
    start_hold(window, step);
    end_hold(window, step);
}

void run_hold(QWidget &window, const QString &target, int msec, int ticks)
{
    // Posted events are delivered before the hold starts, so they do not fall inside its timing.
    settle();
    if (QPushButton *held = start_hold(window, target))
        keep_holding(*held, msec, ticks);
    else
        QTest::qWait(msec);
    end_hold(window, target);
}

// Expected event lines in their normalised form, with "@ " where the timestamp was cut.
QString pressed(const char *text)
{
    return QStringLiteral("@ pressed event ---> \"%1\"").arg(text);
}
QString holding(const char *text)
{
    return QStringLiteral("@ holding ---> \"%1\"").arg(text);
}
QString released(const char *text)
{
    return QStringLiteral("@ button released ---> \"%1\"").arg(text);
}
QString long_click(const char *text)
{
    return QStringLiteral("@ button long click ---> \"%1\"").arg(text);
}
QString step_line(const char *text, const char *what, int value)
{
    // No "@ " here, matching a logged line that does not start with a date.
    return QStringLiteral("pressed event ---> \"%1\" %2 %3").arg(text, what).arg(value);
}

// Regex for any number of per-tick repeats, zero included, each ending in a newline. Tele and Wide
// read and write cc 3 before each holding line. Near and Far write xu 17 and log the focus step.
// Other buttons log only holding lines.
QString ticks(const char *text)
{
    const QString name = QString::fromUtf8(text);
    if (name == "Tele" || name == "Wide")
        return "(cc get 3 -?\\d+\ncc set 3 -?\\d+\n" + holding(text) + "\n)*";
    if (name == "Near" || name == "Far")
        return "(xu set 17 [0-9a-f]{2}\npressed event ---> \"" + name + "\" focus: \\d+\n)*";
    return "(" + holding(text) + "\n)*";
}

// The marker stays in the pattern until compare_events resolves it, so the button's hold must be
// recorded before that call.
QString by_ending(const QString &button, const QString &click, const QString &long_click)
{
    return ending_open + button + ending_separator + click + ending_separator + long_click +
           ending_close;
}

// Direction buttons send their stop before the released line on a click but after the long-click
// line on a long click. Zoom and focus buttons end with released or long click.
QString end_of(const QString &button)
{
    if (button == "btn_top" || button == "btn_bottom" || button == "btn_left" ||
        button == "btn_right") {
        const QString stop =
            button == "btn_top" || button == "btn_bottom" ? "cc set 11 0" : "cc set 10 0";
        return by_ending(button, stop + "\n" + released(""), long_click("") + "\n" + stop);
    }
    const char *text = button == "btn_tele"   ? "Tele"
                       : button == "btn_wide" ? "Wide"
                       : button == "btn_near" ? "Near"
                       : button == "btn_far"  ? "Far"
                                              : nullptr;
    if (!text)
        qFatal("%s has no long click", qPrintable(button));
    return by_ending(button, released(text), long_click(text));
}

// The last entry joins ticks, before_end and the ending into one fragment, because each tick
// repeat already ends with its own newline. Near and Far log no pressed line.
QStringList held_then_ended(const QString &name, const QString &before_end)
{
    static const QHash<QString, QString> starts = {{"btn_top", "cc set 11 1"},
                                                   {"btn_bottom", "cc set 11 -1"},
                                                   {"btn_left", "cc set 10 -1"},
                                                   {"btn_right", "cc set 10 1"}};
    if (starts.contains(name))
        return {starts.value(name), pressed(""), ticks("") + before_end + end_of(name)};
    if (name == "btn_tele")
        return {"xu get 13 04", "xu set 13 05", step_line("Tele", "zoom:", 5), pressed("Tele"),
                ticks("Tele") + before_end + end_of(name)};
    if (name == "btn_wide")
        return {"xu get 13 04", "xu set 13 03", step_line("Wide", "zoom:", 3), pressed("Wide"),
                ticks("Wide") + before_end + end_of(name)};
    if (name == "btn_near")
        return {"xu get 17 07", "xu set 17 08", step_line("Near", "focus:", 8),
                ticks("Near") + before_end + end_of(name)};
    if (name == "btn_far")
        return {"xu get 17 07", "xu set 17 06", step_line("Far", "focus:", 6),
                ticks("Far") + before_end + end_of(name)};
    if (name == "btn_3")
        return {pressed("3"), ticks("3") + before_end + "xu set 11 83", released("3")};
    qFatal("no hold pattern for %s", qPrintable(name));
    return {};
}

// For buttons that run until released, after is ignored. The others give their pressed line, any
// number of holding lines, then after.
QStringList held_then_let_go(const QString &name, const QString &after)
{
    static const QStringList runs_until_click = {"btn_top",  "btn_bottom", "btn_left", "btn_right",
                                                 "btn_tele", "btn_wide",   "btn_near", "btn_far"};
    if (runs_until_click.contains(name))
        return held_then_ended(name);
    // The window's own buttons have no pressed or holding slots.
    if (name == "btn_min" || name == "btn_close" || name == "btn_logo")
        return {};
    static const QHash<QString, QString> texts = {
        {"btn_camera", ""}, {"btn_set", "Set"},   {"btn_clear", "Clear"}, {"btn_mirror", "Mirror"},
        {"btn_flip", "Flip"}, {"btn_setting", "Settings"}, {"btn_1", "1"}, {"btn_2", "2"},
        {"btn_3", "3"},     {"btn_4", "4"},       {"btn_5", "5"},         {"btn_6", "6"},
        {"btn_7", "7"}};
    if (!texts.contains(name))
        qFatal("no hold pattern for %s", qPrintable(name));
    const QByteArray text = texts.value(name).toUtf8();
    return {pressed(text.constData()) + "(\n" + holding(text.constData()) + ")*" + after};
}

// The joined events must match the whole anchored pattern; on failure the message shows the
// events, the resolved pattern and the recorded holds.
void compare_events(const QStringList &events, const QStringList &expected)
{
    const QString text = events.join('\n');
    QString wanted = expected.join('\n');
    QString error;
    QVERIFY2(resolve_endings(wanted, error), qPrintable(error));
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(wanted));
    QVERIFY2(pattern.isValid(), qPrintable(pattern.errorString()));
    QVERIFY2(pattern.match(text).hasMatch(),
             qPrintable("\ngot:\n" + text + "\nexpected:\n" + wanted + describe_holds()));
}

QString without_trailing_space(QString text)
{
    // Qt drops the separator after the last item of a message.
    if (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// Every run of digits becomes one N, so "12:05" turns into "N:N".
QString mask_digits(QString text)
{
    static const QRegularExpression number(QStringLiteral("\\d+"));
    return text.replace(number, QStringLiteral("N"));
}

// Prints a date and texts the way a button logs its line, then masks the digits so it can be
// compared with a captured line masked the same way.
QString masked_button_line(const char *event_text, const QString &button_text)
{
    QString line;
    QDebug(&line) << QDateTime::currentDateTime() << event_text << button_text;
    return mask_digits(without_trailing_space(line));
}

// Empty render flags leave out the window background and children, so the image holds only the
// widget's own painting over transparency.
QImage own_paint(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// A fresh State_Button of the given size with the picture set, painted on its own to serve as a
// reference image.
QImage button_with_picture(const QSize &size, const QString &path)
{
    State_Button reference;
    reference.resize(size);
    reference.set_pixmap(path, 1);
    return own_paint(reference);
}
