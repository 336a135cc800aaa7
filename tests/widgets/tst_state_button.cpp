#include "state_button.h"

#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {

// One mouse step sent to the button: press or release of a button at a point.
struct Step
{
    bool press;
    Qt::MouseButton button;
    QPoint pos;
};
using Steps = QVector<Step>;

Step press(Qt::MouseButton b, QPoint p = QPoint(10, 10))
{
    return {true, b, p};
}
Step release(Qt::MouseButton b, QPoint p = QPoint(10, 10))
{
    return {false, b, p};
}

// Buttons still down after this step, as a real mouse would report them.
void send(State_Button &button, const Step &step, Qt::MouseButtons &down)
{
    if (step.press)
        down |= step.button;
    else
        down &= ~Qt::MouseButtons(step.button);
    QMouseEvent e(step.press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, step.pos,
                  button.mapToGlobal(step.pos), step.button, down, Qt::NoModifier);
    QApplication::sendEvent(&button, &e);
}

QMouseEvent synthetic(QEvent::Type type)
{
    return QMouseEvent(type, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
}

const QRgb frame_colours[] = {qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(0, 0, 255),
                              qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(128, 64, 0)};
const QRgb marker_colour = qRgb(255, 255, 0);
const QRgb background = qRgb(0, 0, 0);

// A strip of `count` frames, frame i filled with frame_colours[i] and a
// marker pixel at (4,4) so the painted origin can be found.
QPixmap make_strip(int count, int frame_w, int frame_h)
{
    QImage img(count * frame_w, frame_h, QImage::Format_RGB32);
    for (int i = 0; i < count; ++i) {
        QPainter p(&img);
        p.fillRect(i * frame_w, 0, frame_w, frame_h, QColor(frame_colours[i]));
        img.setPixel(i * frame_w + 4, 4, marker_colour);
    }
    return QPixmap::fromImage(img);
}

QImage render(State_Button &button)
{
    QImage img(button.size(), QImage::Format_RGB32);
    img.fill(background);
    button.render(&img);
    return img;
}

int frame_at(const QImage &img, QPoint p)
{
    const QRgb c = img.pixel(p) & 0xffffff;
    for (int i = 0; i < 6; ++i) {
        if ((frame_colours[i] & 0xffffff) == c)
            return i;
    }
    return -1;
}

// The most ticks one 100 ms stream can give over a hold: a loaded machine
// drops ticks but never adds them (coarse timers may fire up to 5% early),
// and two streams would double them.
bool within_one_stream(int ticks, qint64 held_ms)
{
    return ticks <= held_ms / 95 + 1;
}

// Records sender() for every holding() it receives.
class Holding_Receiver : public QObject
{
    Q_OBJECT
public:
    QList<QObject *> senders;
public slots:
    void on_holding() { senders.append(sender()); }
};

// A window that records the mouse presses and releases its children pass on.
class Recording_Window : public QWidget
{
public:
    QList<QPair<QEvent::Type, Qt::MouseButton>> received;

protected:
    void mousePressEvent(QMouseEvent *e) override { received.append({e->type(), e->button()}); }
    void mouseReleaseEvent(QMouseEvent *e) override { received.append({e->type(), e->button()}); }
};

void move(State_Button &button, QPoint pos, Qt::MouseButtons down)
{
    QMouseEvent e(QEvent::MouseMove, pos, button.mapToGlobal(pos), Qt::NoButton, down,
                  Qt::NoModifier);
    QApplication::sendEvent(&button, &e);
}

} // namespace

Q_DECLARE_METATYPE(Steps)

class Test_State_Button : public QObject
{
    Q_OBJECT

private slots:
    void release_protocol_data();
    void release_protocol();
    void click_leaves_checkable_button_unchecked();
    void left_press_from_outside_starts_nothing_data();
    void left_press_from_outside_starts_nothing();
    void other_button_release_lifts_the_button_data();
    void other_button_release_lifts_the_button();
    void long_click_data();
    void long_click();
    void long_click_switched_on_during_hold();
    void pressed_slots_run_inside_the_hold();
    void first_holding_waits_for_the_pressed_slots();
    void hold_is_over_when_the_click_slots_run_data();
    void hold_is_over_when_the_click_slots_run();
    void holding_cadence();
    void short_hold_gives_no_holding();
    void holding_interval_takes_effect_at_next_press();
    void second_press_keeps_one_holding_stream();
    void destroyed_while_held();
    void frame_for_state_data();
    void frame_for_state();
    void frame_position_data();
    void frame_position();
    void strip_over_or_under_face_data();
    void strip_over_or_under_face();
    void strip_from_path();
    void frame_count_below_one_paints_whole_strip();
    void no_focus_frame();
};

void Test_State_Button::release_protocol_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<int>("pressed");
    QTest::addColumn<int>("clicked");

    const QPoint outside(40, 10);
    QTest::newRow("left inside") << Steps{press(Qt::LeftButton), release(Qt::LeftButton)} << 1 << 1;
    QTest::newRow("left released outside")
        << Steps{press(Qt::LeftButton), release(Qt::LeftButton, outside)} << 1 << 0;
    QTest::newRow("left released on last pixel")
        << Steps{press(Qt::LeftButton), release(Qt::LeftButton, QPoint(29, 19))} << 1 << 1;
    QTest::newRow("left released one past the border")
        << Steps{press(Qt::LeftButton), release(Qt::LeftButton, QPoint(30, 19))} << 1 << 0;
    QTest::newRow("right alone") << Steps{press(Qt::RightButton), release(Qt::RightButton)} << 0
                                 << 0;
    QTest::newRow("middle alone") << Steps{press(Qt::MiddleButton), release(Qt::MiddleButton)} << 0
                                  << 0;
    QTest::newRow("release without press") << Steps{release(Qt::LeftButton)} << 0 << 0;
    // The right release ends the hold and clicks; the later left release is silent.
    QTest::newRow("right press during left hold")
        << Steps{press(Qt::LeftButton), press(Qt::RightButton), release(Qt::RightButton),
                 release(Qt::LeftButton)}
        << 1 << 1;
    QTest::newRow("right release outside during left hold")
        << Steps{press(Qt::LeftButton), press(Qt::RightButton), release(Qt::RightButton, outside),
                 release(Qt::LeftButton)}
        << 1 << 0;
    QTest::newRow("two clicks") << Steps{press(Qt::LeftButton), release(Qt::LeftButton),
                                         press(Qt::LeftButton), release(Qt::LeftButton)}
                                << 2 << 2;
}

void Test_State_Button::release_protocol()
{
    QFETCH(Steps, steps);
    QFETCH(int, pressed);
    QFETCH(int, clicked);

    State_Button button;
    button.resize(30, 20);
    QSignalSpy pressed_spy(&button, SIGNAL(pressed()));
    QSignalSpy released_spy(&button, SIGNAL(released()));
    QSignalSpy clicked_spy(&button, SIGNAL(clicked(bool)));
    QSignalSpy long_spy(&button, SIGNAL(long_clicked()));

    Qt::MouseButtons down;
    for (const Step &step : steps)
        send(button, step, down);

    QCOMPARE(pressed_spy.count(), pressed);
    QCOMPARE(clicked_spy.count(), clicked);
    for (const QList<QVariant> &args : qAsConst(clicked_spy))
        QCOMPARE(args.at(0).toBool(), false);
    QCOMPARE(released_spy.count(), 0);
    QCOMPARE(long_spy.count(), 0);
    QVERIFY(!button.isDown());
}

void Test_State_Button::click_leaves_checkable_button_unchecked()
{
    // The button emits the click itself; the base's toggle does not happen.
    State_Button button;
    button.resize(30, 20);
    button.setCheckable(true);
    QSignalSpy toggled_spy(&button, SIGNAL(toggled(bool)));
    QSignalSpy clicked_spy(&button, SIGNAL(clicked(bool)));
    Qt::MouseButtons down;
    send(button, press(Qt::LeftButton), down);
    send(button, release(Qt::LeftButton), down);
    QCOMPARE(clicked_spy.count(), 1);
    QVERIFY(!button.isChecked());
    QCOMPARE(toggled_spy.count(), 0);
}

void Test_State_Button::left_press_from_outside_starts_nothing_data()
{
    QTest::addColumn<QPoint>("release_at");
    QTest::addColumn<bool>("long_click");

    // A press that lands elsewhere while this button holds the grab for
    // another mouse button; the pointer may be back on the button when the
    // left button comes up.
    QTest::newRow("released outside") << QPoint(40, 10) << false;
    QTest::newRow("released inside") << QPoint(10, 10) << false;
    QTest::newRow("released inside, long click on") << QPoint(10, 10) << true;
}

void Test_State_Button::left_press_from_outside_starts_nothing()
{
    QFETCH(QPoint, release_at);
    QFETCH(bool, long_click);

    Recording_Window window;
    State_Button button(&window);
    button.resize(30, 20);
    button.set_long_click_enabled(long_click);
    button.set_long_click_time(0);
    QSignalSpy pressed_spy(&button, SIGNAL(pressed()));
    QSignalSpy holding_spy(&button, SIGNAL(holding()));
    QSignalSpy clicked_spy(&button, SIGNAL(clicked(bool)));
    QSignalSpy long_spy(&button, SIGNAL(long_clicked()));

    Qt::MouseButtons down;
    send(button, press(Qt::RightButton), down);
    send(button, press(Qt::LeftButton, QPoint(40, 10)), down);
    QVERIFY(!button.is_held());
    QVERIFY(!button.isDown());
    // Several periods: a holding timer would have ticked by now.
    QTest::qWait(350);
    send(button, release(Qt::LeftButton, release_at), down);
    send(button, release(Qt::RightButton, release_at), down);

    QCOMPARE(pressed_spy.count(), 0);
    QCOMPARE(holding_spy.count(), 0);
    QCOMPARE(clicked_spy.count(), 0);
    QCOMPARE(long_spy.count(), 0);
    QVERIFY(!button.isDown());
    // The press and its release go on to the window, as from a free spot.
    const QList<QPair<QEvent::Type, Qt::MouseButton>> passed_on = {
        {QEvent::MouseButtonPress, Qt::RightButton},
        {QEvent::MouseButtonPress, Qt::LeftButton},
        {QEvent::MouseButtonRelease, Qt::LeftButton},
        {QEvent::MouseButtonRelease, Qt::RightButton}};
    QCOMPARE(window.received, passed_on);

    // The button itself is none the worse: a click on it clicks.
    send(button, press(Qt::LeftButton), down);
    send(button, release(Qt::LeftButton), down);
    QCOMPARE(clicked_spy.count() + long_spy.count(), 1);
}

void Test_State_Button::other_button_release_lifts_the_button_data()
{
    QTest::addColumn<int>("other_code");
    QTest::addColumn<QPoint>("other_released_at");
    QTest::addColumn<int>("clicked");

    QTest::newRow("right released inside") << int(Qt::RightButton) << QPoint(10, 10) << 1;
    QTest::newRow("middle released inside") << int(Qt::MiddleButton) << QPoint(10, 10) << 1;
    QTest::newRow("right released outside") << int(Qt::RightButton) << QPoint(40, 10) << 0;
}

void Test_State_Button::other_button_release_lifts_the_button()
{
    QFETCH(int, other_code);
    const auto other = Qt::MouseButton(other_code);
    QFETCH(QPoint, other_released_at);
    QFETCH(int, clicked);

    State_Button button;
    button.resize(30, 20);
    QSignalSpy pressed_spy(&button, SIGNAL(pressed()));
    QSignalSpy released_spy(&button, SIGNAL(released()));
    QSignalSpy holding_spy(&button, SIGNAL(holding()));
    QSignalSpy clicked_spy(&button, SIGNAL(clicked(bool)));

    Qt::MouseButtons down;
    send(button, press(Qt::LeftButton), down);
    send(button, press(other), down);
    send(button, release(other, other_released_at), down);
    // The hold is over, and nothing is left drawn pressed.
    QCOMPARE(clicked_spy.count(), clicked);
    QVERIFY(!button.is_held());
    QVERIFY(!button.isDown());

    // The left button is still down: out and back in puts nothing down again.
    move(button, QPoint(40, 10), down);
    move(button, QPoint(10, 10), down);
    QVERIFY(!button.isDown());
    QTest::qWait(350);
    send(button, release(Qt::LeftButton), down);

    QCOMPARE(pressed_spy.count(), 1);
    QCOMPARE(released_spy.count(), 0);
    QCOMPARE(holding_spy.count(), 0);
    QCOMPARE(clicked_spy.count(), clicked);
    QVERIFY(!button.isDown());
}

void Test_State_Button::long_click_data()
{
    QTest::addColumn<bool>("direct");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<int>("hold_ms");
    QTest::addColumn<bool>("expect_long");

    // Holds are far from the threshold: the exact millisecond is not observable.
    QTest::newRow("well below") << false << true << 2000 << 0 << false;
    QTest::newRow("well above") << false << true << 2000 << 2600 << true;
    QTest::newRow("switched off, long hold") << false << false << 300 << 900 << false;
    QTest::newRow("zero threshold") << false << true << 0 << 0 << true;
    QTest::newRow("key: short") << true << true << 2000 << 0 << false;
    QTest::newRow("key: long") << true << true << 300 << 900 << true;
}

void Test_State_Button::long_click()
{
    QFETCH(bool, direct);
    QFETCH(bool, enabled);
    QFETCH(int, threshold);
    QFETCH(int, hold_ms);
    QFETCH(bool, expect_long);

    // A short click is only owed when the whole press, timed from outside,
    // stayed under the threshold; a press that a busy machine stretched past
    // it proves nothing and is tried again.
    const bool needs_short_hold = enabled && !expect_long;
    for (int tries = 1;; ++tries) {
        State_Button button;
        button.resize(30, 20);
        button.set_long_click_enabled(enabled);
        button.set_long_click_time(threshold);
        QSignalSpy pressed_spy(&button, SIGNAL(pressed()));
        QSignalSpy clicked_spy(&button, SIGNAL(clicked(bool)));
        QSignalSpy long_spy(&button, SIGNAL(long_clicked()));

        // The key handler calls the handlers directly with left-button events at (1,1).
        Qt::MouseButtons down;
        QElapsedTimer clock;
        clock.start();
        if (direct) {
            QMouseEvent e = synthetic(QEvent::MouseButtonPress);
            button.mousePressEvent(&e);
        } else {
            send(button, press(Qt::LeftButton), down);
        }
        if (hold_ms > 0)
            QTest::qWait(hold_ms);
        if (direct) {
            QMouseEvent e = synthetic(QEvent::MouseButtonRelease);
            button.mouseReleaseEvent(&e);
        } else {
            send(button, release(Qt::LeftButton), down);
        }
        const qint64 outer_ms = clock.elapsed();

        QCOMPARE(pressed_spy.count(), 1);
        QVERIFY(!button.isDown());
        if (needs_short_hold && outer_ms >= threshold) {
            QVERIFY2(tries < 5, qPrintable(QStringLiteral("every press took %1 ms or more")
                                               .arg(threshold)));
            continue;
        }
        QCOMPARE(long_spy.count(), expect_long ? 1 : 0);
        QCOMPARE(clicked_spy.count(), expect_long ? 0 : 1);
        break;
    }
}

void Test_State_Button::long_click_switched_on_during_hold()
{
    // No press clock was started: the release is a short click.
    State_Button button;
    button.resize(30, 20);
    button.set_long_click_time(0);
    QSignalSpy clicked_spy(&button, SIGNAL(clicked(bool)));
    QSignalSpy long_spy(&button, SIGNAL(long_clicked()));
    Qt::MouseButtons down;
    send(button, press(Qt::LeftButton), down);
    button.set_long_click_enabled(true);
    send(button, release(Qt::LeftButton), down);
    QCOMPARE(clicked_spy.count(), 1);
    QCOMPARE(long_spy.count(), 0);
}

void Test_State_Button::pressed_slots_run_inside_the_hold()
{
    // The pressed() slots already see the pressed frame, and the time they
    // take counts towards the long click.
    State_Button button;
    button.resize(20, 20);
    button.set_pixmap(make_strip(3, 20, 20), 3);
    button.set_long_click_enabled(true);
    button.set_long_click_time(300);
    QSignalSpy clicked_spy(&button, SIGNAL(clicked(bool)));
    QSignalSpy long_spy(&button, SIGNAL(long_clicked()));
    int frame_in_slot = -2;
    QObject::connect(&button, &QPushButton::pressed, [&] {
        frame_in_slot = frame_at(render(button), QPoint(10, 10));
        QThread::msleep(600);
    });

    Qt::MouseButtons down;
    send(button, press(Qt::LeftButton), down);
    send(button, release(Qt::LeftButton), down);
    QCOMPARE(frame_in_slot, 2);
    QCOMPARE(long_spy.count(), 1);
    QCOMPARE(clicked_spy.count(), 0);
}

void Test_State_Button::first_holding_waits_for_the_pressed_slots()
{
    // The holding period starts when the pressed() slots have returned: a
    // slot that outlasts the period does not make holding() due at once. A
    // period started before the slots would be due as they return; load can
    // only lengthen the gap.
    State_Button button;
    button.resize(30, 20);
    button.set_holding_interval(1000);
    QSignalSpy holding_spy(&button, SIGNAL(holding()));
    QElapsedTimer clock;
    clock.start();
    qint64 slot_end_ms = -1;
    qint64 first_holding_ms = -1;
    QObject::connect(&button, &QPushButton::pressed, [&] {
        QThread::msleep(1300);
        slot_end_ms = clock.elapsed();
    });
    QObject::connect(&button, &State_Button::holding, [&] {
        if (first_holding_ms < 0)
            first_holding_ms = clock.elapsed();
    });

    Qt::MouseButtons down;
    send(button, press(Qt::LeftButton), down);
    QVERIFY(holding_spy.wait(10000)); // the stream does start
    send(button, release(Qt::LeftButton), down);
    // Coarse timers may fire up to 5% early, and both readings are whole
    // milliseconds.
    QVERIFY2(first_holding_ms - slot_end_ms >= 948,
             qPrintable(QStringLiteral("first holding() %1 ms after the slots returned")
                            .arg(first_holding_ms - slot_end_ms)));
}

void Test_State_Button::hold_is_over_when_the_click_slots_run_data()
{
    QTest::addColumn<bool>("long_click");
    QTest::newRow("clicked") << false;
    QTest::newRow("long_clicked") << true;
}

void Test_State_Button::hold_is_over_when_the_click_slots_run()
{
    // A click slot that runs an event loop of its own (a modal dialog) gets
    // no holding() from the hold that just ended.
    QFETCH(bool, long_click);
    State_Button button;
    button.resize(30, 20);
    button.set_long_click_enabled(long_click);
    button.set_long_click_time(0);
    QSignalSpy holding_spy(&button, SIGNAL(holding()));
    int holding_in_slot = -1;
    const auto nested_loop = [&] {
        QTest::qWait(600);
        holding_in_slot = holding_spy.count();
    };
    QObject::connect(&button, &QPushButton::clicked, nested_loop);
    QObject::connect(&button, &State_Button::long_clicked, nested_loop);

    Qt::MouseButtons down;
    send(button, press(Qt::LeftButton), down);
    send(button, release(Qt::LeftButton), down);
    QCOMPARE(holding_in_slot, 0);
}

void Test_State_Button::holding_cadence()
{
    State_Button button;
    button.resize(30, 20);
    Holding_Receiver receiver;
    QObject::connect(&button, SIGNAL(holding()), &receiver, SLOT(on_holding()));

    Qt::MouseButtons down;
    QElapsedTimer clock;
    clock.start();
    send(button, press(Qt::LeftButton), down);
    QTest::qWait(1000);
    // The stream repeats; a busy machine may take its time to show it.
    QTRY_VERIFY_WITH_TIMEOUT(receiver.senders.size() >= 2, 10000);
    const qint64 held_ms = clock.elapsed();
    send(button, release(Qt::LeftButton), down);
    const int ticks = receiver.senders.size();

    QVERIFY2(within_one_stream(ticks, held_ms),
             qPrintable(QStringLiteral("%1 ticks in %2 ms").arg(ticks).arg(held_ms)));
    for (QObject *s : qAsConst(receiver.senders))
        QCOMPARE(s, static_cast<QObject *>(&button));

    QTest::qWait(350);
    QCOMPARE(receiver.senders.size(), ticks);
}

void Test_State_Button::short_hold_gives_no_holding()
{
    State_Button button;
    button.resize(30, 20);
    QSignalSpy holding_spy(&button, SIGNAL(holding()));
    Qt::MouseButtons down;
    send(button, press(Qt::LeftButton), down);
    send(button, release(Qt::LeftButton, QPoint(40, 40)), down);
    QTest::qWait(400);
    QCOMPARE(holding_spy.count(), 0);
}

void Test_State_Button::holding_interval_takes_effect_at_next_press()
{
    State_Button button;
    button.resize(30, 20);
    QSignalSpy holding_spy(&button, SIGNAL(holding()));
    Qt::MouseButtons down;
    send(button, press(Qt::LeftButton), down);
    button.set_holding_interval(5000); // the running hold keeps its 100 ms period
    // (as long as a busy machine may need, short of the new period's first tick)
    QVERIFY(holding_spy.wait(4500));
    send(button, release(Qt::LeftButton), down);

    holding_spy.clear();
    QElapsedTimer clock;
    clock.start();
    send(button, press(Qt::LeftButton), down);
    QTest::qWait(800);
    const qint64 held_ms = clock.elapsed();
    send(button, release(Qt::LeftButton), down);
    QVERIFY(holding_spy.count() <= held_ms / 4750);
}

void Test_State_Button::second_press_keeps_one_holding_stream()
{
    // A right press during a left hold replaces the timer: one stream only.
    State_Button button;
    button.resize(30, 20);
    QSignalSpy holding_spy(&button, SIGNAL(holding()));
    Qt::MouseButtons down;
    send(button, press(Qt::LeftButton), down);
    QTest::qWait(150);
    holding_spy.clear();
    QElapsedTimer clock;
    clock.start();
    send(button, press(Qt::RightButton), down);
    QTest::qWait(1000);
    QTRY_VERIFY_WITH_TIMEOUT(holding_spy.count() >= 2, 10000);
    const qint64 held_ms = clock.elapsed();
    const int ticks = holding_spy.count();
    QVERIFY2(within_one_stream(ticks, held_ms),
             qPrintable(QStringLiteral("%1 ticks in %2 ms").arg(ticks).arg(held_ms)));

    send(button, release(Qt::RightButton), down);
    QTest::qWait(350);
    QCOMPARE(holding_spy.count(), ticks);
}

void Test_State_Button::destroyed_while_held()
{
    // The owned timer and clock go with the button (the sanitizer build
    // checks for leaks and late timer shots).
    QSignalSpy *spy = nullptr;
    {
        State_Button button;
        button.resize(30, 20);
        button.set_long_click_enabled(true);
        spy = new QSignalSpy(&button, SIGNAL(holding()));
        Qt::MouseButtons down;
        send(button, press(Qt::LeftButton), down);
    }
    QTest::qWait(300);
    QCOMPARE(spy->count(), 0);
    delete spy;
}

enum Condition { Normal, Hover, Pressed, Disabled, Checked, Disabled_Checked };

void Test_State_Button::frame_for_state_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("condition");
    QTest::addColumn<int>("frame");

    const char *names[] = {"normal", "hover", "pressed", "disabled", "checked", "disabled+checked"};
    // Rows of frames per condition, by strip length 1 to 5.
    const int table[5][6] = {
        {0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 1, 0}, {0, 1, 2, 0, 1, 0},
        {0, 1, 2, 3, 1, 3}, {0, 1, 2, 3, 4, 3},
    };
    for (int count = 1; count <= 5; ++count) {
        for (int c = Normal; c <= Disabled_Checked; ++c) {
            QTest::addRow("%d frames, %s", count, names[c]) << count << c << table[count - 1][c];
        }
    }
    QTest::newRow("6 frames, checked") << 6 << int(Checked) << 4;
}

void Test_State_Button::frame_for_state()
{
    QFETCH(int, count);
    QFETCH(int, condition);
    QFETCH(int, frame);

    State_Button button;
    button.resize(20, 20);
    button.set_pixmap(make_strip(count, 20, 20), count);

    QEvent enter(QEvent::Enter);
    Qt::MouseButtons down;
    switch (condition) {
    case Hover:
        QApplication::sendEvent(&button, &enter);
        break;
    case Pressed:
        send(button, press(Qt::LeftButton), down);
        break;
    case Disabled:
        button.setEnabled(false);
        break;
    case Checked:
        button.setCheckable(true);
        button.setChecked(true);
        break;
    case Disabled_Checked:
        button.setCheckable(true);
        button.setChecked(true);
        button.setEnabled(false);
        break;
    }
    QCOMPARE(frame_at(render(button), QPoint(10, 10)), frame);

    // Leaving and releasing both bring back the normal frame.
    if (condition == Hover || condition == Pressed) {
        QEvent leave(QEvent::Leave);
        if (condition == Hover)
            QApplication::sendEvent(&button, &leave);
        else
            send(button, release(Qt::LeftButton, QPoint(50, 50)), down);
        QCOMPARE(frame_at(render(button), QPoint(10, 10)), 0);
    }
}

void Test_State_Button::frame_position_data()
{
    QTest::addColumn<QSize>("button_size");
    QTest::addColumn<QSize>("frame_size");
    QTest::addColumn<QPoint>("origin");

    QTest::newRow("smaller frame") << QSize(31, 31) << QSize(20, 20) << QPoint(5, 5);
    QTest::newRow("larger frame") << QSize(31, 31) << QSize(40, 40) << QPoint(-4, -4);
    QTest::newRow("odd gaps") << QSize(30, 21) << QSize(11, 10) << QPoint(9, 5);
    QTest::newRow("mixed") << QSize(31, 20) << QSize(38, 10) << QPoint(-3, 5);
}

void Test_State_Button::frame_position()
{
    QFETCH(QSize, button_size);
    QFETCH(QSize, frame_size);
    QFETCH(QPoint, origin);

    State_Button button;
    button.resize(button_size);
    button.set_pixmap(make_strip(3, frame_size.width(), frame_size.height()), 3);
    const QImage img = render(button);

    // The marker sits at (4,4) inside the frame.
    const QPoint marker = origin + QPoint(4, 4);
    QCOMPARE(img.pixel(marker) & 0xffffff, marker_colour & 0xffffff);
    if (origin.x() > 0) {
        QCOMPARE(frame_at(img, QPoint(origin.x(), marker.y() + 1)), 0);
        QCOMPARE(frame_at(img, QPoint(origin.x() - 1, marker.y() + 1)), -1);
        const int right = origin.x() + frame_size.width();
        QCOMPARE(frame_at(img, QPoint(right - 1, marker.y() + 1)), 0);
        QCOMPARE(frame_at(img, QPoint(right, marker.y() + 1)), -1);
    }
}

void Test_State_Button::strip_over_or_under_face_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("frame_visible");

    QTest::newRow("no strip") << 0 << false;
    QTest::newRow("over the face") << 1 << true;
    QTest::newRow("under the face") << 2 << false;
}

void Test_State_Button::strip_over_or_under_face()
{
    QFETCH(int, mode);
    QFETCH(bool, frame_visible);

    State_Button button;
    button.resize(20, 20);
    button.setStyleSheet(QStringLiteral("QPushButton{background:#808080; border:none;}"));
    if (mode == 1)
        button.set_pixmap(make_strip(3, 20, 20), 3);
    else if (mode == 2)
        button.set_back_pixmap(make_strip(3, 20, 20), 3);
    const QImage img = render(button);
    QCOMPARE(frame_at(img, QPoint(10, 10)), frame_visible ? 0 : -1);
    QCOMPARE(img.pixel(10, 10) & 0xffffff, frame_visible ? frame_colours[0] & 0xffffff : 0x808080);

    // Under a transparent face the back strip shows through.
    if (mode == 2) {
        button.setStyleSheet(QStringLiteral("QPushButton{background:transparent; border:none;}"));
        QCOMPARE(frame_at(render(button), QPoint(10, 10)), 0);
    }
}

void Test_State_Button::strip_from_path()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("strip.png"));
    QVERIFY(make_strip(3, 20, 20).save(path));

    State_Button button;
    button.resize(20, 20);
    button.set_pixmap(path, 3);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&button, &enter);
    QCOMPARE(frame_at(render(button), QPoint(10, 10)), 1);

    // A path that does not load replaces the strip with nothing.
    button.set_pixmap(dir.filePath(QStringLiteral("missing.png")), 3);
    QCOMPARE(frame_at(render(button), QPoint(10, 10)), -1);
    button.setStyleSheet(QStringLiteral("QPushButton{background:transparent; border:none;}"));
    button.set_back_pixmap(path, 3);
    QCOMPARE(frame_at(render(button), QPoint(10, 10)), 1);
}

void Test_State_Button::frame_count_below_one_paints_whole_strip()
{
    for (int count : {0, -2}) {
        State_Button button;
        button.resize(60, 20);
        button.set_pixmap(make_strip(3, 20, 20), count);
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(&button, &enter);
        const QImage img = render(button);
        QCOMPARE(frame_at(img, QPoint(10, 10)), 0);
        QCOMPARE(frame_at(img, QPoint(30, 10)), 1);
        QCOMPARE(frame_at(img, QPoint(50, 10)), 2);
    }
}

void Test_State_Button::no_focus_frame()
{
    // A plain push button in the same style shows a focus frame; ours never does.
    // The Windows style draws focus frames on push buttons (Fusion does not).
    QScopedPointer<QStyle> style(QStyleFactory::create(QStringLiteral("Windows")));
    QVERIFY(style);
    QWidget window;
    window.resize(200, 100);
    QPushButton plain(QStringLiteral("Go"), &window);
    State_Button ours(&window);
    ours.setText(QStringLiteral("Go"));
    for (QPushButton *b : {&plain, static_cast<QPushButton *>(&ours)}) {
        b->setStyle(style.data());
        b->setStyleSheet(QStringLiteral("QPushButton{background:transparent;}"));
        b->setGeometry(b == &plain ? 10 : 110, 10, 60, 30);
    }
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    auto grab_with_focus = [](QPushButton &b, bool focus) {
        if (focus)
            b.setFocus(Qt::TabFocusReason);
        else
            b.clearFocus();
        QTest::qWait(20);
        return b.hasFocus() == focus ? b.grab().toImage() : QImage();
    };
    const QImage plain_unfocused = grab_with_focus(plain, false);
    const QImage plain_focused = grab_with_focus(plain, true);
    const QImage ours_unfocused = grab_with_focus(ours, false);
    const QImage ours_focused = grab_with_focus(ours, true);
    QVERIFY(!plain_focused.isNull() && !ours_focused.isNull());
    QVERIFY(plain_unfocused != plain_focused);
    QCOMPARE(ours_focused, ours_unfocused);
}

QTEST_MAIN(Test_State_Button)
#include "tst_state_button.moc"
