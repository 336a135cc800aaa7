// A key that holds a button ends its hold also when its release can no longer
// reach the window: the window is deactivated, blocked by a modal dialog,
// minimised, hidden or closed while the key is down. What the press started
// gets its stop; no other button is clicked.
#include "window_test_support.h"

#include "main_widget.h"
#include "setting.h"
#include "sim_camera.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// The button that a key of the rows holds.
QString held_by(const QString &key)
{
    if (key.size() == 1 && key.at(0).isDigit())
        return "btn_" + key;
    return key == "Up" ? "btn_top" : key == "T" ? "btn_tele" : "btn_near";
}

// Runs one key action as X delivers it, with the physical key's scan code:
//   "down 3/12"          press of key 3 on scan code 12
//   "up #/12"            its release, Shift having made it '#'
//   "down Up/80 kp"      with the keypad modifier; "... repeat" flagged as a repeat
//   "up 3/12 @100"       at the moment 100 (ms of the window system's clock)
//   "wait"               hold for a while
//   "mark"               a line "mark" among the events, to tell before from after
//   "keyboard lost"      the window loses the keyboard focus
void key_action(QWidget &window, const QString &action)
{
    if (action == "wait") {
        QTest::qWait(hold_msec);
        return;
    }
    if (action == "mark") {
        qDebug("mark");
        return;
    }
    if (action == "keyboard lost") {
        QFocusEvent event(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(&window, &event);
        return;
    }
    const QStringList parts = action.split(' ');
    const QStringList key_and_scan = parts.at(1).split('/');
    const int key = key_code(key_and_scan.at(0));
    const quint32 scan_code = key_and_scan.at(1).toUInt();
    const Qt::KeyboardModifiers modifiers =
        parts.contains("kp") ? Qt::KeypadModifier : Qt::NoModifier;
    QKeyEvent event(parts.at(0) == "down" ? QEvent::KeyPress : QEvent::KeyRelease, key, modifiers,
                    scan_code, 0, 0, QString(), parts.contains("repeat"));
    if (parts.last().startsWith('@'))
        event.setTimestamp(parts.last().mid(1).toULong());
    QApplication::sendEvent(&window, &event);
}

} // namespace

class Tst_Main_Window_Keys : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void key_hold_ends_when_the_key_is_lost_data();
    void key_hold_ends_when_the_key_is_lost();
    void mouse_release_outside_during_a_key_hold();
    void mouse_hold_is_left_alone_by_a_lost_key();
    void key_leaves_a_mouse_hold_data();
    void key_leaves_a_mouse_hold();
    void settings_launch_keeps_its_reads_together();
    void hold_follows_the_physical_key_data();
    void hold_follows_the_physical_key();

private:
    // The events so far are `expected`, and nothing of the hold is left: no
    // tick follows, and a click on the button sends `click_expected`.
    void hold_over_then_click(const QStringList &expected, const QString &button,
                              const QStringList &click_expected);

    std::unique_ptr<Main_Widget> window;
    std::unique_ptr<QWidget> other; // another top-level window to activate
    std::unique_ptr<Message_Capture> capture;
};

void Tst_Main_Window_Keys::initTestCase()
{
    // Rows close the window; the test decides when the application ends.
    QApplication::setQuitOnLastWindowClosed(false);
    other = std::make_unique<QWidget>();
    other->resize(100, 100);
}

void Tst_Main_Window_Keys::init()
{
    start_panel(window);
    capture = std::make_unique<Message_Capture>(true);
}

void Tst_Main_Window_Keys::cleanup()
{
    capture.reset();
    window.reset();
    other->hide();
}

void Tst_Main_Window_Keys::hold_over_then_click(const QStringList &expected, const QString &button,
                                                const QStringList &click_expected)
{
    compare_events(capture->events(), expected);
    if (QTest::currentTestFailed())
        return;
    const QStringList at_end = capture->events();
    QTest::qWait(quiet_msec);
    QCOMPARE(capture->events(), at_end);
    capture->clear();
    run_step(*window, button);
    compare_events(capture->events(), click_expected);
}

void Tst_Main_Window_Keys::key_hold_ends_when_the_key_is_lost_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("loss");

    const char *losses[] = {"another window activated", "settings dialog", "minimised", "hidden",
                            "closed", "close button", "TERM"};
    // The press started a tilt, a zoom or focus steps: the stop goes out.
    for (const char *loss : losses)
        QTest::addRow("Up, %s", loss) << "Up" << loss;
    QTest::newRow("T, another window activated") << "T" << "another window activated";
    QTest::newRow("T, closed") << "T" << "closed";
    QTest::newRow("N, another window activated") << "N" << "another window activated";
    QTest::newRow("N, minimised") << "N" << "minimised";
    // A preset's click is its action: a press never finished recalls nothing.
    for (const char *loss : losses)
        QTest::addRow("3, %s", loss) << "3" << loss;
    QTest::newRow("7, another window activated") << "7" << "another window activated";
}

void Tst_Main_Window_Keys::key_hold_ends_when_the_key_is_lost()
{
    QFETCH(QString, key);
    QFETCH(QString, loss);

    // The loss ends the hold: with the stop of what its press started (as the
    // key's release would have: a click, or a long click should the machine
    // have stretched the hold that far), else with no click at all.
    const bool stops = key.size() > 1 || !key.at(0).isDigit();
    settle();
    Hold_Span span;
    span.press([&] { QTest::keyPress(window.get(), Qt::Key(key_code(key))); });
    QTest::qWait(hold_msec);

    QStringList expected;
    span.end([&] {
        if (loss == "another window activated") {
            other->show();
            QApplication::setActiveWindow(other.get());
        } else if (loss == "settings dialog") {
            // The dialog's own reads and lines come first: the key's hold ends
            // once the dialog has the keyboard.
            const QString launch = released("Settings") + "\n(.*\n)*xu get 13 [0-9a-f]{2}";
            expected = stops ? held_then_ended(held_by(key), "(.*\n)*" + launch + "\n(.*\n)*")
                             : held_then_let_go(held_by(key), "(\n.*)*\n" + launch);
            launch_settings(*window, [](Setting &) {});
        } else {
            lose_window(*window, loss);
        }
    });
    record_hold(held_by(key), span);
    if (expected.isEmpty())
        expected = held_then_let_go(held_by(key));

    compare_events(capture->events(), expected);
    if (QTest::currentTestFailed())
        return;

    // The hold is over: no holding tick follows, and the key's late release,
    // should it arrive, is a release without a hold.
    const QStringList at_end = capture->events();
    QTest::qWait(quiet_msec);
    if (window->isVisible() && !window->isMinimized())
        QApplication::setActiveWindow(window.get());
    run_step(*window, "release:key:" + key);
    QCOMPARE(capture->events(), at_end);

    // Back with the user, the key acts again.
    bring_back(*window);
    QPushButton *held = button(*window, held_by(key));
    QSignalSpy clicks(held, SIGNAL(clicked(bool)));
    QSignalSpy long_clicks(held, SIGNAL(long_clicked()));
    run_step(*window, "key:" + key);
    verify_ending(last_hold(), clicks.count(), long_clicks.count());
}

// A mouse press and release on a button that a key holds leave the hold to the
// key: its release still sends the stop.
void Tst_Main_Window_Keys::mouse_release_outside_during_a_key_hold()
{
    QPushButton *top = button(*window, "btn_top");
    settle();
    // The mouse's press starts the button's clock again.
    Hold_Span span;
    span.press([&] { QTest::keyPress(window.get(), Qt::Key_Up); });
    span.press([&] { QTest::mousePress(top, Qt::LeftButton); });
    QTest::mouseRelease(top, Qt::LeftButton, Qt::NoModifier, QPoint(-5, -5));
    compare_events(capture->events(),
                   {"cc set 11 1", pressed(""), ticks("") + "cc set 11 1", pressed("")});
    if (QTest::currentTestFailed())
        return;

    QTest::qWait(hold_msec);
    span.end([&] { QTest::keyRelease(window.get(), Qt::Key_Up); });
    record_hold("btn_top", span);
    compare_events(capture->events(), {"cc set 11 1", pressed(""), ticks("") + "cc set 11 1",
                                       pressed(""), ticks("") + end_of("btn_top")});

    const QStringList at_end = capture->events();
    QTest::qWait(quiet_msec);
    QCOMPARE(capture->events(), at_end);
}

// The mouse keeps its own rules: an arrow pressed with the mouse and released
// outside sends no stop, also when the window lost the keyboard meanwhile.
void Tst_Main_Window_Keys::mouse_hold_is_left_alone_by_a_lost_key()
{
    QPushButton *top = button(*window, "btn_top");
    settle();
    QTest::mousePress(top, Qt::LeftButton);
    other->show();
    QApplication::setActiveWindow(other.get());
    keep_holding(*top, hold_msec, 1);
    QTest::mouseRelease(top, Qt::LeftButton, Qt::NoModifier, QPoint(-5, -5));
    compare_events(capture->events(),
                   {"cc set 11 1", pressed(""), ticks("") + holding("")});
    const QStringList at_end = capture->events();
    QTest::qWait(quiet_msec);
    QCOMPARE(capture->events(), at_end);
    QVERIFY(!camera_requests().contains("cc set 11 0"));
}

// A key comes up while the mouse holds its button, its press gone to another
// window, or tapped over the hold, or lost with the keyboard: the mouse's
// hold goes on, and only the mouse's own release ends it, clicking inside,
// doing nothing outside.
void Tst_Main_Window_Keys::key_leaves_a_mouse_hold_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("key_up"); // the key's actions, as key_action() takes them
    QTest::addColumn<bool>("inside");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("then_click"); // what a click on the button sends next

    const QStringList store_3 = {pressed("3"), "xu set 11 43", released("3")};
    const QStringList recall_3 = {pressed("3"), "xu set 11 83", released("3")};
    const QStringList up_3 = {"up 3/12"};
    // With key repeat on, the key's repeats come before its release.
    const QStringList repeats_3 = {"up 3/12 repeat", "down 3/12 repeat", "up 3/12 repeat",
                                   "down 3/12 repeat", "up 3/12"};
    QTest::newRow("3 after Set, released inside")
        << "btn_3" << up_3 << true
        << QStringList{pressed("3"), ticks("3") + "mark\n" + ticks("3") + "xu set 11 43",
                       released("3")}
        << recall_3;
    // No click: Set stays armed for the next one.
    QTest::newRow("3 after Set, released outside")
        << "btn_3" << up_3 << false
        << QStringList{pressed("3"), ticks("3") + "mark(\n" + holding("3") + ")*"} << store_3;
    QTest::newRow("3 after Set, repeating, released outside")
        << "btn_3" << repeats_3 << false
        << QStringList{pressed("3"), ticks("3") + "mark(\n" + holding("3") + ")*"} << store_3;
    const QStringList tilt_click = {"cc set 11 1", pressed(""), end_of("btn_top")};
    QTest::newRow("Up, released inside")
        << "btn_top" << QStringList{"up Up/111"} << true
        << QStringList{"cc set 11 1", pressed(""),
                       ticks("") + "mark\n" + ticks("") + end_of("btn_top")}
        << tilt_click;
    // An arrow let go outside keeps moving, as ever.
    QTest::newRow("Up, released outside")
        << "btn_top" << QStringList{"up Up/111"} << false
        << QStringList{"cc set 11 1", pressed(""), ticks("") + "mark(\n" + holding("") + ")*"}
        << tilt_click;
    // A key tapped over the hold does what a second press does, the tilt
    // starts again and Tele takes another step, and no more.
    const QStringList up_twice = {"cc set 11 1", pressed(""), ticks("") + "cc set 11 1",
                                  pressed("")};
    const QStringList tapped = {"down Up/111", "up Up/111"};
    QTest::newRow("Up tapped, released inside")
        << "btn_top" << tapped << true
        << up_twice + QStringList{ticks("") + "mark\n" + ticks("") + end_of("btn_top")}
        << tilt_click;
    QTest::newRow("Up tapped, released outside")
        << "btn_top" << tapped << false
        << up_twice + QStringList{ticks("") + "mark(\n" + holding("") + ")*"} << tilt_click;
    QTest::newRow("Up pressed, the keyboard lost, then let go")
        << "btn_top" << QStringList{"down Up/111", "keyboard lost", "up Up/111"} << true
        << up_twice + QStringList{ticks("") + "mark\n" + ticks("") + end_of("btn_top")}
        << tilt_click;
    QTest::newRow("T tapped, released inside")
        << "btn_tele" << QStringList{"down T/28", "up T/28"} << true
        << QStringList{"xu get 13 04", "xu set 13 05", step_line("Tele", "zoom:", 5),
                       pressed("Tele"), ticks("Tele") + "xu get 13 05", "xu set 13 06",
                       step_line("Tele", "zoom:", 6), pressed("Tele"),
                       ticks("Tele") + "mark\n" + ticks("Tele") + end_of("btn_tele")}
        << QStringList{"xu get 13 06", "xu set 13 07", step_line("Tele", "zoom:", 7),
                       pressed("Tele"), ticks("Tele") + end_of("btn_tele")};
}

void Tst_Main_Window_Keys::key_leaves_a_mouse_hold()
{
    QFETCH(QString, name);
    QFETCH(QStringList, key_up);
    QFETCH(bool, inside);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, then_click);

    run_step(*window, "btn_set");
    capture->clear();
    QPushButton *held = button(*window, name);
    settle();
    Hold_Span span;
    span.press([&] { QTest::mousePress(held, Qt::LeftButton); });
    keep_holding(*held, hold_msec, 1);
    for (const QString &action : key_up) {
        // A key's press starts the button's clock again.
        const auto act = [&] { key_action(*window, action); };
        if (action.startsWith("down "))
            span.press(act);
        else
            act();
    }
    key_action(*window, "mark");
    keep_holding(*held, hold_msec, 1);
    span.end([&] {
        QTest::mouseRelease(held, Qt::LeftButton, Qt::NoModifier,
                            inside ? QPoint(5, 5) : QPoint(-5, -5));
    });
    record_hold(name, span);
    hold_over_then_click(expected, name, then_click);
}

// The launch reads the camera undisturbed: the held key's stop comes after
// the eight reads, once the dialog is up, and before anything the user does in
// the dialog.
void Tst_Main_Window_Keys::settings_launch_keeps_its_reads_together()
{
    QStringList inside;
    QTest::keyPress(window.get(), Qt::Key_Up);
    launch_settings(*window, [&](Setting &) { inside = camera_requests(); });
    compare_events(inside, {"cc set 11 1", "(pa get \\d+ -?\\d+\n){7}xu get 13 04", "cc set 11 0"});
}

// A hold belongs to the physical key that began it: its release ends the hold
// whatever key code it carries by then, a repeat of it changes nothing, and
// another key's release leaves it alone. After the hold a click on its button
// works as usual.
void Tst_Main_Window_Keys::hold_follows_the_physical_key_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("then_click"); // also the button the key holds
    QTest::addColumn<QStringList>("click_expected");

    const QStringList tilt_click = {"cc set 11 1", pressed(""), end_of("btn_top")};
    const QStringList recall_click = {pressed("3"), "xu set 11 83", released("3")};
    QTest::newRow("3 let go after Shift went down: released as #")
        << QStringList{"down 3/12", "wait", "up #/12"} << held_then_ended("btn_3") << "btn_3"
        << recall_click;
    QTest::newRow("keypad Up, Num Lock switched on meanwhile: released as 8")
        << QStringList{"down Up/80 kp", "wait", "up 8/80 kp"} << held_then_ended("btn_top")
        << "btn_top" << tilt_click;
    QTest::newRow("the other Up key's release leaves the hold")
        << QStringList{"down Up/111", "wait", "up Up/80 kp", "mark", "wait", "up Up/111"}
        << held_then_ended("btn_top", "mark\n" + ticks("")) << "btn_top" << tilt_click;
    QTest::newRow("arrow Up and keypad Up: the button waits for the second")
        << QStringList{"down Up/111", "down Up/80 kp", "wait", "up Up/111", "mark", "wait",
                       "up Up/80 kp"}
        << QStringList{"cc set 11 1", pressed(""), ticks("") + "cc set 11 1", pressed(""),
                       ticks("") + "mark\n" + ticks("") + end_of("btn_top")}
        << "btn_top" << tilt_click;
    QTest::newRow("repeats of the held key change nothing")
        << QStringList{"down Up/111",        "up Up/111 repeat", "down Up/111 repeat", "wait",
                       "up Up/111 repeat",   "down Up/111 repeat", "up Up/111"}
        << held_then_ended("btn_top") << "btn_top" << tilt_click;
    // The toolkit flags a first press as a repeat when the key's last repeat
    // came before a release that reached another window.
    QTest::newRow("a press flagged as a repeat with no hold is a fresh press")
        << QStringList{"down Up/111 repeat", "wait", "up Up/111"} << held_then_ended("btn_top")
        << "btn_top" << tilt_click;
    // A key that went down in another window and repeats here once the
    // window has the keyboard: its repeats are no presses here, and its
    // release releases nothing. The key's next press is a press again, also
    // when flagged as a repeat, as after the keyboard was lost meanwhile.
    const QStringList repeats_in = {"up 3/12 repeat", "down 3/12 repeat", "up 3/12 repeat",
                                    "down 3/12 repeat"};
    QTest::newRow("repeats of a key pressed elsewhere press nothing")
        << repeats_in + QStringList{"wait", "up 3/12"} << QStringList{} << "btn_3" << recall_click;
    QTest::newRow("pressed again after its repeats from elsewhere")
        << repeats_in + QStringList{"up 3/12", "mark", "down 3/12 repeat", "wait", "up 3/12"}
        << QStringList{"mark"} + held_then_ended("btn_3") << "btn_3" << recall_click;
    QTest::newRow("pressed again after its repeats from elsewhere, let go as #")
        << repeats_in + QStringList{"up #/12", "mark", "down 3/12 repeat", "wait", "up 3/12"}
        << QStringList{"mark"} + held_then_ended("btn_3") << "btn_3" << recall_click;
    // On a busy machine the toolkit may leave a repeat's release and press
    // unflagged: they still share their moment, which no tap does.
    QTest::newRow("repeats from elsewhere, some unflagged, press nothing")
        << QStringList{"up 3/12 @100",        "down 3/12 @100", "up 3/12 repeat @140",
                       "down 3/12 repeat @140", "up 3/12 @180",  "down 3/12 @180",
                       "wait",                  "up 3/12 @900"}
        << QStringList{} << "btn_3" << recall_click;
    QTest::newRow("a tap right after a release from elsewhere presses")
        << QStringList{"up 3/12 @100", "mark", "down 3/12 @101", "wait", "up 3/12 @600"}
        << QStringList{"mark"} + held_then_ended("btn_3") << "btn_3" << recall_click;
    QTest::newRow("pressed again after repeating in and the keyboard lost")
        << repeats_in + QStringList{"keyboard lost", "mark", "down 3/12 repeat", "wait", "up 3/12"}
        << QStringList{"mark"} + held_then_ended("btn_3") << "btn_3" << recall_click;
    QTest::newRow("a press without a scan code, its release with one")
        << QStringList{"down 3/0", "wait", "up 3/12"} << held_then_ended("btn_3") << "btn_3"
        << recall_click;
    QTest::newRow("with no scan codes the key code is the key")
        << QStringList{"down 3/0", "wait", "up 3/0"} << held_then_ended("btn_3") << "btn_3"
        << recall_click;
}

void Tst_Main_Window_Keys::hold_follows_the_physical_key()
{
    QFETCH(QStringList, actions);
    QFETCH(QStringList, expected);
    QFETCH(QString, then_click);
    QFETCH(QStringList, click_expected);

    // The span runs from the first press that can have started the button's
    // clock to the last release that can have read it.
    settle();
    Hold_Span span;
    for (const QString &action : actions) {
        const auto act = [&] { key_action(*window, action); };
        if (action.startsWith("down "))
            span.press(act);
        else if (action.startsWith("up "))
            span.end(act);
        else
            act();
    }
    record_hold(then_click, span);
    hold_over_then_click(expected, then_click, click_expected);
}

QTEST_MAIN(Tst_Main_Window_Keys)
#include "tst_main_window_keys.moc"
