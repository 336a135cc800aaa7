// Shared helpers of the main-window tests: reading debug lines, driving the
// buttons with the mouse or the keyboard, and an ordered record of what the
// simulated camera received between the window's debug lines.
#pragma once

#include <QEvent>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>

class QImage;
class QPoint;
class QPushButton;
class QSize;
class QWidget;
class Main_Widget;
class Setting;

// Collects Qt debug messages while alive; other messages go on to the previous
// handler. With `with_requests`, each line is preceded in events() by the
// camera requests that arrived before it, so the order of lines and commands
// can be checked.
class Message_Capture
{
public:
    explicit Message_Capture(bool with_requests = false);
    ~Message_Capture();
    Message_Capture(const Message_Capture &) = delete;
    Message_Capture &operator=(const Message_Capture &) = delete;

    // The debug messages exactly as Qt formatted them.
    QStringList lines() const;
    // Requests and lines in order of arrival: "cc set 11 1" for a request,
    // "@ button released ---> \"Set\"" for a line that starts with a date and
    // time (the date dropped), and the line itself for one without.
    QStringList events();
    // Forgets the lines and events so far, and the recorded holds.
    void clear();
};

// What the simulated camera received since the last clear, one entry per
// request, size probes left out: "xu set 11 43" (selector, payload byte 0 in
// hex), "xu get 13 ff" (reply byte 0), "cc set 11 -1", "pa set 2 3" (property
// id and value in decimal).
QStringList camera_requests();

// The named push button of a window.
QPushButton *button(QWidget &window, const QString &name);

// Hands a mouse event to the toolkit as the window system does, so the
// toolkit picks its receiver (the widget under the pointer, the one that took
// the press, a grabber, a popup), unlike QTest's events for a widget, which
// go straight to it. `buttons` are those down after the event; `at` is in the
// window's coordinates.
void window_mouse(QWidget &window, QEvent::Type type, Qt::MouseButton button,
                  Qt::MouseButtons buttons, const QPoint &at);

// The key code of a key's name as key sequences write it ("T", "Up", "3"), 0
// for none.
int key_code(const QString &name);

// A short hold: a few holding ticks, normally far below the long-click time.
// A loaded machine can stretch any hold, so the tests measure each one.
const int hold_msec = 350;
// Long enough for several ticks, had the holding timer survived.
const int quiet_msec = 500;
// From this much holding on, the arrows, Tele, Wide, Near and Far end their
// hold with a long click instead of a click.
const int long_click_msec = 2000;

// Lets what is pending (posted events, polish, a new window's first paint) run
// now, so that it does not run inside a hold that follows and stretch it.
void settle();

// How a hold ended, as far as its measured span can tell.
enum class Ending { click, long_click, either };

// How long a button can have counted a hold, seen from outside: its own clock
// starts somewhere inside the press call and is read inside the call that
// ends the hold. With several presses (a second key on the same button) or
// several calls that may end it, the span covers whichever counted.
class Hold_Span
{
public:
    void press(const std::function<void()> &call);
    void end(const std::function<void()> &call);
    bool is_complete() const;
    double shortest_msec() const;
    double longest_msec() const;
    // A click if the hold was surely shorter than long_click_msec, a long click
    // if surely not, either when the span straddles it.
    Ending ending() const;

private:
    qint64 press_begin = -1; // nanoseconds on one monotonic clock
    qint64 press_done = -1;
    qint64 end_begin = -1;
    qint64 end_done = -1;
};

// Checks that a button's hold ended once, with the end its span calls for.
void verify_ending(const Hold_Span &span, int clicks, int long_clicks);

// Keeps the button held for at least `msec`, and on until at least `ticks`
// holding ticks have come since the call (a loaded machine may serve the
// timer late). Called right after the press, before the event loop runs.
void keep_holding(QPushButton &button, int msec, int ticks);

// Puts the simulated camera where held_then_ended() expects it (zoom step 4,
// focus step 7, room for the standard zoom's ticks), and a new panel in
// `window`, shown and active.
void start_panel(std::unique_ptr<Main_Widget> &window);

// Takes the window away from the user in one of these ways: "hidden",
// "minimised", "closed" (a close from the window system), "close button" or
// "TERM" (the signal, which closes it as the close button does).
void lose_window(QWidget &window, const QString &way);

// Brings a window that lose_window() took away back to the user, active.
void bring_back(QWidget &window);

// Clicks the window's Settings button and runs `during` inside the dialog's
// loop, then closes the dialog.
void launch_settings(QWidget &window, const std::function<void(Setting &)> &during);

// Runs one step of a scripted sequence against the window:
//   "btn_set"        click (press and release inside at once)
//   "btn_top@2600"   press, hold for at least 2600 ms and until the first
//                    holding tick, release inside
//   "btn_3!out"      press, then release outside the button
//   "key:T"          tap a key of the window (T, W, N, F, Up, Down, Left,
//                    Right, 1 to 7); "key:T@2600" holds it
//   "press:X", "release:X" with X a button name or key:K, for overlapping holds
// The span of each hold that a release ends is recorded for its button.
void run_step(QWidget &window, const QString &step);

// As run_step's "X@msec", held until at least `ticks` holding ticks have come.
void run_hold(QWidget &window, const QString &target, int msec, int ticks);

// Records the span of a hold of the named button, for by_ending(); run_step
// does it for its own holds. Message_Capture::clear() forgets them all.
void record_hold(const QString &button, const Hold_Span &span);
// The span of the last hold that run_step ended.
Hold_Span last_hold();

// A part of an expected pattern for compare_events() that depends on how the
// last recorded hold of the button ended: `click` or `long_click` as its span
// tells, either of the two when the span cannot tell.
QString by_ending(const QString &button, const QString &click, const QString &long_click);
// The end of a hold of a long-click button, as by_ending(): an arrow's click
// stops and then writes its line, its long click writes first; Tele, Wide,
// Near and Far only write their line.
QString end_of(const QString &button);

// A message written as Qt's debug stream writes the given date and time, event
// text and button text, with every number replaced by 'N' so it can be compared
// with a line written at another moment.
QString masked_button_line(const char *event_text, const QString &button_text);
QString mask_digits(QString text);
// A message built with QDebug on a string, as the message handler receives it.
QString without_trailing_space(QString text);

// Events in the form of Message_Capture::events(): the window's lines with
// their date dropped, and the zoom and focus lines.
QString pressed(const char *text);
QString holding(const char *text);
QString released(const char *text);
QString long_click(const char *text);
QString step_line(const char *text, const char *what, int value);

// A pattern for any number of holding ticks of a button, by its text, with
// what each tick sends: "Tele" zooms, "Near" steps focus, the others (an
// arrow's empty text, a digit) only write the holding line. Wide and Far as
// Tele and Near.
QString ticks(const char *text);

// What a hold of an arrow, btn_tele, btn_wide, btn_near, btn_far or btn_3
// sends from its press to its end, with the simulated camera at zoom step 4
// and focus step 7; the end is the one its recorded span calls for.
// `before_end` stands for whatever comes between the last tick and the end.
QStringList held_then_ended(const QString &name, const QString &before_end = QString());

// What a hold of the named button sends from its press until the window ends
// it itself, with no release from the user: a button whose press started
// something (an arrow, Tele, Wide, Near, Far) ends as held_then_ended() says,
// since its stop must go out; any other has only its pressed and holding
// lines, and no click. `after` stands for what may follow the hold's lines in
// that case, each of its lines behind a line feed.
QStringList held_then_let_go(const QString &name, const QString &after = QString());

// Compares events, one per line, with a pattern of the same form: most lines
// are plain text, a "(...)+" part stands for the repeated work of holding ticks,
// by_ending() parts are resolved from the recorded holds.
void compare_events(const QStringList &events, const QStringList &expected);

// The pixels a widget paints itself, without background or children.
QImage own_paint(QWidget &widget);

// What a plain sprite-strip button of the given size paints with a one-frame
// picture from the bundle, to compare a window's button with.
QImage button_with_picture(const QSize &size, const QString &path);
