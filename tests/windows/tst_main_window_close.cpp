// Nothing the panel started outlives it: a mouse hold ends when the window is
// hidden, minimised or closed under it, a pan or tilt let go outside its arrow
// is stopped when the window closes, and TERM, INT and HUP close the window as
// its close button does.
#include "window_test_support.h"

#include "main_widget.h"
#include "signal_close.h"
#include "sim_camera.h"

#include <QApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <memory>

namespace {

// The requests a step list leaves, summarised: "cc set 10 0" and so on.
QStringList new_requests(int from)
{
    return camera_requests().mid(from);
}

} // namespace

class Tst_Main_Window_Close : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void mouse_hold_ends_when_the_window_goes_data();
    void mouse_hold_ends_when_the_window_goes();
    void set_then_a_hold_the_window_ends_data();
    void set_then_a_hold_the_window_ends();
    void moves_are_stopped_at_the_close_data();
    void moves_are_stopped_at_the_close();
    void key_and_mouse_holds_at_the_close_data();
    void key_and_mouse_holds_at_the_close();
    void signal_closes_the_window_data();
    void signal_closes_the_window();
    void signal_closes_the_settings_dialog_first();
    void signal_ignored_from_the_start_stays_ignored();

private:
    std::unique_ptr<Main_Widget> window;
    std::unique_ptr<Message_Capture> capture;
};

void Tst_Main_Window_Close::initTestCase()
{
    // Rows close the window; the test decides when the application ends.
    QApplication::setQuitOnLastWindowClosed(false);
}

void Tst_Main_Window_Close::init()
{
    start_panel(window);
    // The bottom row (Near) is only on the unfolded panel.
    QTest::mouseClick(button(*window, "btn_logo"), Qt::LeftButton);
    capture = std::make_unique<Message_Capture>(true);
}

void Tst_Main_Window_Close::cleanup()
{
    capture.reset();
    window.reset();
}

void Tst_Main_Window_Close::mouse_hold_ends_when_the_window_goes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("loss");

    const char *losses[] = {"hidden", "minimised", "closed", "close button", "TERM"};
    // What the press started is stopped ...
    for (const char *loss : losses) {
        QTest::addRow("arrow, %s", loss) << "btn_top" << loss;
        QTest::addRow("Near, %s", loss) << "btn_near" << loss;
    }
    QTest::newRow("left arrow, hidden") << "btn_left" << "hidden";
    QTest::newRow("Tele, minimised") << "btn_tele" << "minimised";
    QTest::newRow("Wide, TERM") << "btn_wide" << "TERM";
    QTest::newRow("Far, closed") << "btn_far" << "closed";
    // ... but a button whose click is its action is not clicked.
    for (const char *loss : losses) {
        QTest::addRow("privacy, %s", loss) << "btn_camera" << loss;
        QTest::addRow("preset 3, %s", loss) << "btn_3" << loss;
    }
    const char *others[] = {"btn_set", "btn_clear", "btn_1", "btn_2",      "btn_4",
                            "btn_5",   "btn_6",     "btn_7", "btn_mirror", "btn_flip"};
    int way = 0;
    for (const char *name : others) {
        const char *loss = losses[way++ % (sizeof losses / sizeof *losses)];
        QTest::addRow("%s, %s", name, loss) << name << loss;
    }
    QTest::newRow("btn_mirror, hidden") << "btn_mirror" << "hidden";
    QTest::newRow("btn_flip, hidden") << "btn_flip" << "hidden";
    // Their click would act on the window itself: re-show it, fold it, open
    // a dialog over it.
    QTest::newRow("minimise button, hidden") << "btn_min" << "hidden";
    QTest::newRow("close button, closed") << "btn_close" << "closed";
    QTest::newRow("logo, hidden") << "btn_logo" << "hidden";
    QTest::newRow("Settings, closed") << "btn_setting" << "closed";
    QTest::newRow("Settings, minimised") << "btn_setting" << "minimised";
    QTest::newRow("Settings, TERM") << "btn_setting" << "TERM";
}

// The button's release never comes, so the window ends the hold: with the
// stop of what the press started, and no click of any other button. The real
// release, should it come, finds no hold, and the button works as before.
void Tst_Main_Window_Close::mouse_hold_ends_when_the_window_goes()
{
    QFETCH(QString, name);
    QFETCH(QString, loss);

    QPushButton *held = button(*window, name);
    // The unfolding in init() is still to be painted.
    settle();
    Hold_Span span;
    span.press([&] { QTest::mousePress(held, Qt::LeftButton); });
    QTest::qWait(hold_msec);

    // A dialog opened by the loss would run its loop inside it: this closes
    // it again and tells.
    auto modal_seen = std::make_shared<bool>(false);
    QTimer::singleShot(0, [modal_seen] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            *modal_seen = true;
            modal->close();
        }
    });
    // A real close button cannot be clicked with another button held down;
    // this stands for any close the panel itself makes meanwhile.
    span.end([&] {
        if (loss == "close button")
            button(*window, "btn_close")->click();
        else
            lose_window(*window, loss);
    });
    record_hold(name, span);
    QVERIFY(!*modal_seen);

    compare_events(capture->events(), held_then_let_go(name));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(window->isVisible(), loss == "minimised");
    QVERIFY(!held->isDown());
    const QSize size = window->size();

    const QStringList at_end = capture->events();
    QTest::qWait(quiet_msec);
    QTest::mouseRelease(held, Qt::LeftButton);
    QCOMPARE(capture->events(), at_end);
    QCOMPARE(window->isVisible(), loss == "minimised");
    QCOMPARE(window->size(), size);

    // Nothing is left pressed: back with the user, a click clicks. (The
    // window's own buttons and Settings would take the window away again.)
    if (QStringList{"btn_min", "btn_close", "btn_logo", "btn_setting"}.contains(name))
        return;
    bring_back(*window);
    QSignalSpy clicks(held, SIGNAL(clicked(bool)));
    QSignalSpy long_clicks(held, SIGNAL(long_clicked()));
    run_step(*window, name);
    verify_ending(last_hold(), clicks.count(), long_clicks.count());
}

// Set armed, then a preset held when the window goes: the preset is not
// stored, and the store mode is still there for the click that comes back. An
// arrow held instead ends with its click, which drops the store mode as the
// hand's own release would: the click that comes back recalls.
void Tst_Main_Window_Close::set_then_a_hold_the_window_ends_data()
{
    QTest::addColumn<QString>("hold");
    QTest::addColumn<QString>("loss");
    QTest::addColumn<QString>("preset");  // clicked once the window is back
    QTest::addColumn<QString>("command"); // what that click sends

    QTest::newRow("mouse on 3, hidden") << "btn_3" << "hidden" << "3" << "xu set 11 43";
    QTest::newRow("mouse on 3, TERM") << "btn_3" << "TERM" << "3" << "xu set 11 43";
    QTest::newRow("key 3, minimised") << "key:3" << "minimised" << "3" << "xu set 11 43";
    QTest::newRow("key 6, closed") << "key:6" << "closed" << "6" << "xu set 11 46";
    QTest::newRow("mouse on Up, minimised") << "btn_top" << "minimised" << "3" << "xu set 11 83";
    QTest::newRow("key Left, hidden") << "key:Left" << "hidden" << "3" << "xu set 11 83";
}

void Tst_Main_Window_Close::set_then_a_hold_the_window_ends()
{
    QFETCH(QString, hold);
    QFETCH(QString, loss);
    QFETCH(QString, preset);
    QFETCH(QString, command);

    run_step(*window, "btn_set");
    run_step(*window, "press:" + hold);
    QTest::qWait(hold_msec);
    lose_window(*window, loss);
    QVERIFY(camera_requests().filter("xu set 11").isEmpty());
    // Set's own line, and an arrow's click or long click.
    const bool arrow = hold == "btn_top" || hold == "key:Left";
    QCOMPARE(capture->lines()
                 .filter(QRegularExpression(QStringLiteral("button (released|long click)")))
                 .size(),
             arrow ? 2 : 1);

    bring_back(*window);
    run_step(*window, "btn_" + preset);
    QCOMPARE(camera_requests().filter("xu set 11"), QStringList{command});
}

void Tst_Main_Window_Close::moves_are_stopped_at_the_close_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QStringList>("at_close");

    for (const char *way : {"close", "close button", "destroyed"})
        QTest::addRow("pan left let go outside, %s", way)
            << QStringList{"btn_left!out"} << way << QStringList{"cc set 10 0"};
    QTest::newRow("tilt up and pan right let go outside")
        << QStringList{"btn_top!out", "btn_right!out"} << "close"
        << QStringList{"cc set 10 0", "cc set 11 0"};
    QTest::newRow("down then up let go outside: one stop of the axis")
        << QStringList{"btn_bottom!out", "btn_top!out"} << "close" << QStringList{"cc set 11 0"};
    QTest::newRow("a click on the other arrow of the axis stopped it")
        << QStringList{"btn_left!out", "btn_right"} << "close" << QStringList{};
    QTest::newRow("a long click stopped it")
        << QStringList{"btn_top!out", "btn_bottom@2100"} << "close" << QStringList{};
    QTest::newRow("normal use sends nothing more")
        << QStringList{"btn_top", "key:Left", "btn_3"} << "close button" << QStringList{};
}

void Tst_Main_Window_Close::moves_are_stopped_at_the_close()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, way);
    QFETCH(QStringList, at_close);

    for (const QString &step : steps)
        run_step(*window, step);
    const int before = camera_requests().size();
    const QStringList lines = capture->lines();

    if (way == "close")
        QVERIFY(window->close());
    else if (way == "close button")
        QTest::mouseClick(button(*window, "btn_close"), Qt::LeftButton);
    else
        window.reset();

    QCOMPARE(new_requests(before), at_close);
    QCOMPARE(capture->lines(), lines); // the stops write no line
    QCOMPARE(sim::camera().panMoving, 0);
    QCOMPARE(sim::camera().tiltMoving, 0);

    // Once only.
    window.reset();
    QCOMPARE(new_requests(before), at_close);
}

void Tst_Main_Window_Close::key_and_mouse_holds_at_the_close_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("mouse");
    QTest::addColumn<QStringList>("at_close");

    QTest::newRow("Up and the left arrow")
        << "Up"
        << "btn_left" << QStringList{"cc set 11 0", "cc set 10 0"};
    // Either arrow of an axis stops the axis: each hold ends with its own.
    QTest::newRow("Up and the down arrow")
        << "Up"
        << "btn_bottom" << QStringList{"cc set 11 0", "cc set 11 0"};
    QTest::newRow("N and the right arrow") << "N"
                                           << "btn_right" << QStringList{"cc set 10 0"};
}

// Each hold ends with its own click; no axis gets a stop on top of that.
void Tst_Main_Window_Close::key_and_mouse_holds_at_the_close()
{
    QFETCH(QString, key);
    QFETCH(QString, mouse);
    QFETCH(QStringList, at_close);

    run_step(*window, "press:key:" + key);
    run_step(*window, "press:" + mouse);
    QTest::qWait(hold_msec);
    const int before = camera_requests().size();
    QVERIFY(window->close());

    QStringList stops = new_requests(before).filter(QRegularExpression("^cc set 1[01] "));
    QCOMPARE(stops, at_close);
    QCOMPARE(sim::camera().panMoving, 0);
    QCOMPARE(sim::camera().tiltMoving, 0);

    // The late releases find no hold.
    const int after = camera_requests().size();
    run_step(*window, "release:key:" + key);
    run_step(*window, "release:" + mouse);
    window.reset();
    QCOMPARE(camera_requests().size(), after);
}

void Tst_Main_Window_Close::signal_closes_the_window_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("TERM") << int(SIGTERM);
    QTest::newRow("INT") << int(SIGINT);
    QTest::newRow("HUP") << int(SIGHUP);
}

// The signal closes the window from the event loop: a pan let go outside its
// arrow gets its stop, and the signal is there for the exit status.
void Tst_Main_Window_Close::signal_closes_the_window()
{
    QFETCH(int, number);

    Signal_Close signal_close(window.get());
    run_step(*window, "btn_left!out");
    const int before = camera_requests().size();
    QCOMPARE(signal_close.signal_number(), 0);

    std::raise(number);
    QTRY_VERIFY(!window->isVisible());
    QCOMPARE(new_requests(before), QStringList{"cc set 10 0"});
    QCOMPARE(signal_close.signal_number(), number);
}

void Tst_Main_Window_Close::signal_closes_the_settings_dialog_first()
{
    Signal_Close signal_close(window.get());
    run_step(*window, "press:key:Down");
    QTest::qWait(hold_msec);

    // Inside the dialog's own loop; should the signal not close it, a later
    // timer does, so the test fails instead of hanging.
    QTimer::singleShot(0, [] { std::raise(SIGTERM); });
    QTimer::singleShot(5000, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    QTest::mouseClick(button(*window, "btn_setting"), Qt::LeftButton);

    QVERIFY(!QApplication::activeModalWidget());
    QTRY_VERIFY(!window->isVisible());
    QCOMPARE(signal_close.signal_number(), int(SIGTERM));
    QCOMPARE(sim::camera().tiltMoving, 0);
    QCOMPARE(camera_requests().filter("cc set 11 0").size(), 1);
}

// Started under nohup: HUP was ignored before the panel came up, and stays so.
void Tst_Main_Window_Close::signal_ignored_from_the_start_stays_ignored()
{
    std::signal(SIGHUP, SIG_IGN);
    {
        Signal_Close signal_close(window.get());
        std::raise(SIGHUP);
        QTest::qWait(quiet_msec);
        QVERIFY(window->isVisible());
        QCOMPARE(signal_close.signal_number(), 0);
    }
    struct sigaction action = {};
    QCOMPARE(::sigaction(SIGHUP, nullptr, &action), 0);
    QVERIFY(action.sa_handler == SIG_IGN);
    std::signal(SIGHUP, SIG_DFL);
}

QTEST_MAIN(Tst_Main_Window_Close)
#include "tst_main_window_close.moc"
