// Shared helpers of the main-window tests: reading debug lines, driving the
// buttons with the mouse or the keyboard, and an ordered record of what the
// simulated camera received between the window's debug lines.
#pragma once

#include <QString>
#include <QStringList>

class QImage;
class QPushButton;
class QSize;
class QWidget;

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
    void clear();
};

// What the simulated camera received since the last clear, one entry per
// request, size probes left out: "xu set 11 43" (selector, payload byte 0 in
// hex), "xu get 13 ff" (reply byte 0), "cc set 11 -1", "pa set 2 3" (property
// id and value in decimal).
QStringList camera_requests();

// The named push button of a window.
QPushButton *button(QWidget &window, const QString &name);

// Long enough for a few holding ticks on a loaded machine, far below the
// 2000 ms of a long click.
const int hold_msec = 350;
// Long enough for several ticks, had the holding timer survived.
const int quiet_msec = 500;

// Takes the window away from the user in one of these ways: "hidden",
// "minimised", "closed" (a close from the window system) or "close button".
void lose_window(QWidget &window, const QString &way);

// Runs one step of a scripted sequence against the window:
//   "btn_set"        click (press and release inside at once)
//   "btn_top@2600"   press, hold for 2600 ms, release inside
//   "btn_3!out"      press, then release outside the button
//   "key:T"          tap a key of the window (T, W, N, F, Up, Down, Left,
//                    Right, 1 to 7); "key:T@2600" holds it
//   "press:X", "release:X" with X a button name or key:K, for overlapping holds
void run_step(QWidget &window, const QString &step);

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
// arrow's empty text, a digit) only write the holding line.
QString ticks(const char *text);

// What a hold of btn_top, btn_tele, btn_near or btn_3 sends from its press to
// its end as a click, with the simulated camera at zoom step 4 and focus step
// 7. `before_end` stands for whatever comes between the last tick and the end.
QStringList held_then_clicked(const QString &name, const QString &before_end = QString());

// Compares events, one per line, with a pattern of the same form: most lines
// are plain text, a "(...)+" part stands for the repeated work of holding ticks.
void compare_events(const QStringList &events, const QStringList &expected);

// The pixels a widget paints itself, without background or children.
QImage own_paint(QWidget &widget);

// What a plain sprite-strip button of the given size paints with a one-frame
// picture from the bundle, to compare a window's button with.
QImage button_with_picture(const QSize &size, const QString &path);
