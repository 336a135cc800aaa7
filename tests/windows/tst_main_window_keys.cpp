// A key that holds a button ends its hold, with the usual stop, also when its
// release can no longer reach the window: the window is deactivated, blocked by
// a modal dialog, minimised, hidden or closed while the key is down.
#include "window_test_support.h"

#include "main_widget.h"
#include "setting.h"
#include "sim_camera.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Long enough for a few holding ticks on a loaded machine, far below the
// 2000 ms of a long click.
const int hold_msec = 350;
// Long enough for several ticks, had the holding timer survived.
const int quiet_msec = 500;

// What a held key sends from its press to the end of its hold, the end being
// a click (the hold is far below the long-click threshold). `between` stands
// for what the way of losing the key adds before the end.
QStringList held_key_events(const QString &key, const QString &between = QString())
{
    const QString tele_tick = "cc get 3 -?\\d+\ncc set 3 -?\\d+\n" + holding("Tele") + "\n";
    const QString near_tick =
        "xu set 17 [0-9a-f]{2}\n" + QStringLiteral("pressed event ---> \"Near\" focus: \\d+\n");
    QStringList out;
    if (key == "Up") {
        out << "cc set 11 1" << pressed("") << "(" + holding("") + "\n)*" + between + "cc set 11 0"
            << released("");
    } else if (key == "T") {
        out << "xu get 13 04" << "xu set 13 05" << step_line("Tele", "zoom:", 5) << pressed("Tele")
            << "(" + tele_tick + ")*" + between + released("Tele");
    } else {
        out << "xu get 17 07" << "xu set 17 08" << step_line("Near", "focus:", 8)
            << "(" + near_tick + ")*" + between + released("Near");
    }
    return out;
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
    void settings_launch_keeps_its_reads_together();

private:
    void show_window();
    // Holds the settings dialog open while `during` runs, then closes it.
    void launch_settings(const std::function<void()> &during);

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
    sim::reset();
    sim::setRealSleep(false);
    sim::camera().zoomStep = 4;
    sim::camera().zoom = 20; // room for the standard zoom's ticks
    sim::camera().focusStep = 7;
    show_window();
    capture = std::make_unique<Message_Capture>(true);
}

void Tst_Main_Window_Keys::cleanup()
{
    capture.reset();
    window.reset();
    other->hide();
}

void Tst_Main_Window_Keys::show_window()
{
    window = std::make_unique<Main_Widget>();
    window->show();
    QApplication::setActiveWindow(window.get());
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

void Tst_Main_Window_Keys::launch_settings(const std::function<void()> &during)
{
    // exec() shows the dialog before its loop runs this.
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<Setting *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = true;
        during();
        dialog->done(0);
    });
    QTest::mouseClick(button(*window, "btn_setting"), Qt::LeftButton);
    QVERIFY(shown);
}

void Tst_Main_Window_Keys::key_hold_ends_when_the_key_is_lost_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("loss");

    const char *losses[] = {"another window activated", "settings dialog", "minimised", "hidden",
                            "closed", "close button"};
    for (const char *loss : losses)
        QTest::addRow("Up, %s", loss) << "Up" << loss;
    QTest::newRow("T, another window activated") << "T" << "another window activated";
    QTest::newRow("T, closed") << "T" << "closed";
    QTest::newRow("N, another window activated") << "N" << "another window activated";
    QTest::newRow("N, minimised") << "N" << "minimised";
}

void Tst_Main_Window_Keys::key_hold_ends_when_the_key_is_lost()
{
    QFETCH(QString, key);
    QFETCH(QString, loss);

    run_step(*window, "press:key:" + key);
    QTest::qWait(hold_msec);

    QString between;
    if (loss == "another window activated") {
        other->show();
        QApplication::setActiveWindow(other.get());
    } else if (loss == "settings dialog") {
        // The dialog's own reads and lines come first: the key's release is
        // handled once the dialog has the keyboard.
        between = "(.*\n)*" + released("Settings") + "\n(.*\n)*xu get 13 [0-9a-f]{2}\n(.*\n)*";
        launch_settings([] {});
    } else if (loss == "minimised") {
        window->showMinimized();
    } else if (loss == "hidden") {
        window->hide();
    } else if (loss == "closed") {
        QVERIFY(window->close());
    } else if (loss == "close button") {
        QTest::mouseClick(button(*window, "btn_close"), Qt::LeftButton);
        QVERIFY(!window->isVisible());
    }

    compare_events(capture->events(), held_key_events(key, between));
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
}

// A mouse press and release on a button that a key holds leave the hold to the
// key: its release still sends the stop.
void Tst_Main_Window_Keys::mouse_release_outside_during_a_key_hold()
{
    QPushButton *top = button(*window, "btn_top");
    QTest::keyPress(window.get(), Qt::Key_Up);
    QTest::mousePress(top, Qt::LeftButton);
    QTest::mouseRelease(top, Qt::LeftButton, Qt::NoModifier, QPoint(-5, -5));
    compare_events(capture->events(),
                   {"cc set 11 1", pressed(""), "(" + holding("") + "\n)*cc set 11 1", pressed("")});
    if (QTest::currentTestFailed())
        return;

    QTest::qWait(hold_msec);
    QTest::keyRelease(window.get(), Qt::Key_Up);
    compare_events(capture->events(), {"cc set 11 1", pressed(""),
                                       "(" + holding("") + "\n)*cc set 11 1", pressed(""),
                                       "(" + holding("") + "\n)*cc set 11 0", released("")});

    const QStringList at_end = capture->events();
    QTest::qWait(quiet_msec);
    QCOMPARE(capture->events(), at_end);
}

// The mouse keeps its own rules: an arrow pressed with the mouse and released
// outside sends no stop, also when the window lost the keyboard meanwhile.
void Tst_Main_Window_Keys::mouse_hold_is_left_alone_by_a_lost_key()
{
    QPushButton *top = button(*window, "btn_top");
    QTest::mousePress(top, Qt::LeftButton);
    other->show();
    QApplication::setActiveWindow(other.get());
    QTest::qWait(hold_msec);
    QTest::mouseRelease(top, Qt::LeftButton, Qt::NoModifier, QPoint(-5, -5));
    compare_events(capture->events(),
                   {"cc set 11 1", pressed(""), "(" + holding("") + "\n)*" + holding("")});
    const QStringList at_end = capture->events();
    QTest::qWait(quiet_msec);
    QCOMPARE(capture->events(), at_end);
    QVERIFY(!camera_requests().contains("cc set 11 0"));
}

// The launch reads the camera undisturbed: the held key's stop comes after
// the eight reads, once the dialog is up, and before anything the user does in
// the dialog.
void Tst_Main_Window_Keys::settings_launch_keeps_its_reads_together()
{
    QStringList inside;
    QTest::keyPress(window.get(), Qt::Key_Up);
    launch_settings([&] { inside = camera_requests(); });
    compare_events(inside, {"cc set 11 1", "(pa get \\d+ -?\\d+\n){7}xu get 13 04", "cc set 11 0"});
}

QTEST_MAIN(Tst_Main_Window_Keys)
#include "tst_main_window_keys.moc"
