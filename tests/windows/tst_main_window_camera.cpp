// What the window sends to the camera, and when it writes its lines, for
// scripted sequences of clicks, holds and key presses.
//
// One window serves the whole run, as in the program: the window's preset
// mode, steps and privacy, mirror and flip states live as long as the process.
#include "window_test_support.h"

#include "main_widget.h"
#include "sim_camera.h"

#include <QImage>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Which picture the privacy button shows: camera1 (off) or camera2 (on).
bool shows_privacy_on(QWidget &window)
{
    QPushButton *camera = button(window, "btn_camera");
    const QImage shown = own_paint(*camera);
    const bool on = shown == button_with_picture(camera->size(), ":/img/camera2.png");
    const bool off = shown == button_with_picture(camera->size(), ":/img/camera1.png");
    if (on == off)
        qFatal("the privacy button shows neither picture");
    return on;
}

} // namespace

class Tst_Main_Window_Camera : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void presets_data();
    void presets();
    void direction_pad_data();
    void direction_pad();
    void zoom_step_data();
    void zoom_step();
    void focus_step_data();
    void focus_step();
    void focus_hold_data();
    void focus_hold();
    void privacy();
    void mirror_and_flip();

private:
    void run(const QStringList &steps);

    std::unique_ptr<Main_Widget> window;
    std::unique_ptr<Message_Capture> capture;
};

void Tst_Main_Window_Camera::initTestCase()
{
    window = std::make_unique<Main_Widget>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void Tst_Main_Window_Camera::init()
{
    sim::reset();
    sim::setRealSleep(false);
    capture.reset(); // one handler at a time
    capture = std::make_unique<Message_Capture>(true);
}

void Tst_Main_Window_Camera::cleanupTestCase()
{
    capture.reset();
    window.reset();
}

void Tst_Main_Window_Camera::run(const QStringList &steps)
{
    for (const QString &step : steps)
        run_step(*window, step);
}

void Tst_Main_Window_Camera::presets_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected"); // the camera's requests

    QTest::newRow("Set 3 stores") << QStringList{"btn_set", "btn_3"} << QStringList{"xu set 11 43"};
    QTest::newRow("Clear 3 clears")
        << QStringList{"btn_clear", "btn_3"} << QStringList{"xu set 11 03"};
    QTest::newRow("3 recalls") << QStringList{"btn_3"} << QStringList{"xu set 11 83"};
    QTest::newRow("key 3 recalls") << QStringList{"key:3"} << QStringList{"xu set 11 83"};
    QTest::newRow("Set, key 5 stores")
        << QStringList{"btn_set", "key:5"} << QStringList{"xu set 11 45"};
    QTest::newRow("Set Set 5 stores once") << QStringList{"btn_set", "btn_set", "btn_5", "btn_5"}
                                           << QStringList{"xu set 11 45", "xu set 11 85"};
    QTest::newRow("Set Clear 4 clears")
        << QStringList{"btn_set", "btn_clear", "btn_4"} << QStringList{"xu set 11 04"};
    QTest::newRow("Clear Set 7 stores")
        << QStringList{"btn_clear", "btn_set", "btn_7"} << QStringList{"xu set 11 47"};
    QTest::newRow("Set, arrow, 4 recalls")
        << QStringList{"btn_set", "btn_left", "btn_4"}
        << QStringList{"cc set 10 -1", "cc set 10 0", "xu set 11 84"};
    QTest::newRow("Set, arrow held 2.6 s, 4 recalls")
        << QStringList{"btn_set", "key:Down@2600", "btn_4"}
        << QStringList{"cc set 11 -1", "cc set 11 0", "xu set 11 84"};
    // A long click on Tele or Near leaves the mode: only a machine that
    // stalls for the long-click time inside a click gets there.
    QTest::newRow("Set, Tele, 4 recalls")
        << QStringList{"btn_set", "btn_tele", "btn_4"}
        << QStringList{"xu get 13 01", "xu set 13 02",
                       by_ending("btn_tele", "xu set 11 84", "xu set 11 44")};
    QTest::newRow("Set, Tele held 2.6 s, 4 stores")
        << QStringList{"btn_set", "btn_tele@2600", "btn_4"}
        << QStringList{"xu get 13 01", "xu set 13 02",
                       "(cc get 3 -?\\d+\ncc set 3 -?\\d+\n)+xu set 11 44"};
    QTest::newRow("Set, Near, 6 recalls")
        << QStringList{"btn_set", "key:N", "btn_6"}
        << QStringList{"xu get 17 00", "xu set 17 01",
                       by_ending("btn_near", "xu set 11 86", "xu set 11 46")};
    QTest::newRow("Clear, logo, 2 recalls")
        << QStringList{"btn_clear", "btn_logo", "btn_2", "btn_logo"} << QStringList{"xu set 11 82"};
    QTest::newRow("3 released outside does nothing")
        << QStringList{"btn_set", "btn_3!out", "btn_1"} << QStringList{"xu set 11 41"};
    QTest::newRow("presses and holds leave the mode")
        << QStringList{"btn_set", "btn_2!out", "btn_clear!out", "btn_camera!out", "btn_2"}
        << QStringList{"xu set 11 42"};
}

void Tst_Main_Window_Camera::presets()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    run(steps);
    compare_events(camera_requests(), expected);
}

void Tst_Main_Window_Camera::direction_pad_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected"); // requests and lines in order

    QTest::newRow("up click: start, stop, then the line")
        << QStringList{"btn_top"} << QStringList{"cc set 11 1", pressed(""), end_of("btn_top")};
    QTest::newRow("down key") << QStringList{"key:Down"}
                              << QStringList{"cc set 11 -1", pressed(""), end_of("btn_bottom")};
    QTest::newRow("left click") << QStringList{"btn_left"}
                                << QStringList{"cc set 10 -1", pressed(""), end_of("btn_left")};
    QTest::newRow("right key") << QStringList{"key:Right"}
                               << QStringList{"cc set 10 1", pressed(""), end_of("btn_right")};
    QTest::newRow("left long click: the line, then the stop")
        << QStringList{"btn_left@2600"}
        << QStringList{"cc set 10 -1", pressed(""), "(" + holding("") + "\n)+" + long_click(""),
                       "cc set 10 0"};
    QTest::newRow("released outside: no stop")
        << QStringList{"btn_right!out"} << QStringList{"cc set 10 1", pressed("")};
    QTest::newRow("two axes stop apart")
        << QStringList{"press:key:Up", "press:key:Left", "release:key:Up", "release:key:Left"}
        << QStringList{"cc set 11 1", pressed(""),       "cc set 10 -1",
                       pressed(""),   end_of("btn_top"), end_of("btn_left")};
}

void Tst_Main_Window_Camera::direction_pad()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    run(steps);
    compare_events(capture->events(), expected);
}

void Tst_Main_Window_Camera::zoom_step_data()
{
    QTest::addColumn<int>("camera");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("tele at 9") << 9 << "btn_tele"
                               << QStringList{"xu get 13 09", "xu set 13 0a",
                                              step_line("Tele", "zoom:", 10), pressed("Tele"),
                                              end_of("btn_tele")};
    QTest::newRow("tele at 10") << 10 << "btn_tele"
                                << QStringList{"xu get 13 0a", end_of("btn_tele")};
    QTest::newRow("tele above 10")
        << 12 << "key:T" << QStringList{"xu get 13 0c", end_of("btn_tele")};
    QTest::newRow("wide above 10")
        << 12 << "btn_wide"
        << QStringList{"xu get 13 0c", "xu set 13 0b", step_line("Wide", "zoom:", 11),
                       pressed("Wide"), end_of("btn_wide")};
    QTest::newRow("tele at 0xff (-1)")
        << 0xff << "btn_tele"
        << QStringList{"xu get 13 ff", "xu set 13 00", step_line("Tele", "zoom:", 0),
                       pressed("Tele"), end_of("btn_tele")};
    QTest::newRow("tele at 0x80 (-128)")
        << 0x80 << "btn_tele"
        << QStringList{"xu get 13 80", "xu set 13 81", step_line("Tele", "zoom:", -127),
                       pressed("Tele"), end_of("btn_tele")};
    QTest::newRow("wide at 0xff (-1)")
        << 0xff << "btn_wide" << QStringList{"xu get 13 ff", end_of("btn_wide")};
    QTest::newRow("wide at 0") << 0 << "key:W" << QStringList{"xu get 13 00", end_of("btn_wide")};
    QTest::newRow("wide at 1") << 1 << "btn_wide"
                               << QStringList{"xu get 13 01", "xu set 13 00",
                                              step_line("Wide", "zoom:", 0), pressed("Wide"),
                                              end_of("btn_wide")};
    QTest::newRow("tele held: one step, then the standard zoom per tick")
        << 4 << "btn_tele@650"
        << QStringList{"xu get 13 04", "xu set 13 05", step_line("Tele", "zoom:", 5),
                       pressed("Tele"),
                       "(cc get 3 -?\\d+\ncc set 3 -?\\d+\n" + holding("Tele") + "\n)+" +
                           end_of("btn_tele")};
    QTest::newRow("wide held at 0: no step, zoom out per tick")
        << 0 << "key:W@650"
        << QStringList{"xu get 13 00", "(cc get 3 -?\\d+\ncc set 3 -?\\d+\n" + holding("Wide") +
                                           "\n)+" + end_of("btn_wide")};
    QTest::newRow("tele long click: no release line")
        << 3 << "key:T@2600"
        << QStringList{"xu get 13 03", "xu set 13 04", step_line("Tele", "zoom:", 4),
                       pressed("Tele"),
                       "(cc get 3 -?\\d+\ncc set 3 -?\\d+\n" + holding("Tele") + "\n)+" +
                           long_click("Tele")};
}

void Tst_Main_Window_Camera::zoom_step()
{
    QFETCH(int, camera);
    QFETCH(QString, step);
    QFETCH(QStringList, expected);
    sim::camera().zoomStep = std::uint8_t(camera);
    sim::camera().zoom = 20; // room both ways for the standard zoom
    run_step(*window, step);
    compare_events(capture->events(), expected);
}

void Tst_Main_Window_Camera::focus_step_data()
{
    QTest::addColumn<int>("camera");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("near at 254") << 254 << "btn_near"
                                 << QStringList{"xu get 17 fe", "xu set 17 ff",
                                                step_line("Near", "focus:", 255),
                                                end_of("btn_near")};
    QTest::newRow("near at 255 wraps")
        << 255 << "key:N"
        << QStringList{"xu get 17 ff", "xu set 17 00", step_line("Near", "focus:", 0),
                       end_of("btn_near")};
    QTest::newRow("far at 0 writes 0 again")
        << 0 << "btn_far"
        << QStringList{"xu get 17 00", "xu set 17 00", step_line("Far", "focus:", 0),
                       end_of("btn_far")};
    QTest::newRow("far at 200") << 200 << "key:F"
                                << QStringList{"xu get 17 c8", "xu set 17 c7",
                                               step_line("Far", "focus:", 199), end_of("btn_far")};
}

void Tst_Main_Window_Camera::focus_step()
{
    QFETCH(int, camera);
    QFETCH(QString, step);
    QFETCH(QStringList, expected);
    sim::camera().focusStep = std::uint8_t(camera);
    run_step(*window, step);
    compare_events(capture->events(), expected);
}

void Tst_Main_Window_Camera::focus_hold_data()
{
    QTest::addColumn<int>("camera");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QList<int>>("first_writes"); // the press's write, then the ticks'

    QTest::newRow("near from 7") << 7 << "btn_near" << QList<int>{8, 9};
    QTest::newRow("near from 254 wraps") << 254 << "key:N" << QList<int>{255, 0, 1};
    QTest::newRow("far from 2 stops at 0") << 2 << "btn_far" << QList<int>{1, 0, 0};
}

// The press reads the camera once; the holding ticks step the window's copy
// without reading again, whatever the camera holds meanwhile.
void Tst_Main_Window_Camera::focus_hold()
{
    QFETCH(int, camera);
    QFETCH(QString, target);
    QFETCH(QList<int>, first_writes);
    sim::camera().focusStep = std::uint8_t(camera);
    // Held as long as several ticks take, and on until the checked ones came.
    run_hold(*window, target, 450, first_writes.size() - 1);

    const QStringList requests = camera_requests();
    QVERIFY(requests.size() >= first_writes.size() + 1);
    QCOMPARE(requests.first(), QStringLiteral("xu get 17 %1").arg(camera, 2, 16, QLatin1Char('0')));
    for (int i = 0; i < first_writes.size(); ++i) {
        QCOMPARE(requests.at(i + 1),
                 QStringLiteral("xu set 17 %1").arg(first_writes[i], 2, 16, QLatin1Char('0')));
    }
    for (int i = 1; i < requests.size(); ++i)
        QVERIFY(requests.at(i).startsWith("xu set 17 "));
}

// The camera picture shows the state the window asked for; the camera is
// written only when it is not already in that state. The starting state is
// read from the picture, so the test does not depend on earlier clicks.
void Tst_Main_Window_Camera::privacy()
{
    struct Step
    {
        int camera; // -1: no camera attached
        const char *expected;
        bool writes; // the window asks for a write
    };
    bool on = shows_privacy_on(*window);
    if (on) { // start from "off"
        run_step(*window, "btn_camera");
        on = false;
    }
    const Step steps[] = {
        {1, "xu get 16 01", false},              // on, camera already private
        {1, "xu get 16 01\nxu set 16 00", true}, // off
        {2, "xu get 16 02\nxu set 16 01", true}, // on, a value neither on nor off
        {2, "xu get 16 02\nxu set 16 00", true}, // off
        {0, "xu get 16 00\nxu set 16 01", true}, // on
        {0, "xu get 16 00", false},              // off, camera already public
        // on, no camera: nothing was read, so the asked-for state is sent
        // rather than assumed to be in place
        {-1, "", true},
        {-1, "", true},             // off, no camera
        {1, "xu get 16 01", false}, // on
    };
    for (const Step &s : steps) {
        sim::reset();
        sim::setRealSleep(false);
        if (s.camera < 0)
            sim::installDevices({});
        else
            sim::camera().privacy = std::uint8_t(s.camera);
        sim::captureDebugOutput(true);
        capture->clear();
        run_step(*window, "btn_camera");
        on = !on;
        QCOMPARE(camera_requests().join('\n'), QString::fromLatin1(s.expected));
        QCOMPARE(QString::fromStdString(sim::debugOutput()),
                 QString("GetPrivacyStatus!!!\r\n") + (s.writes ? "SetPrivacyStatus!!!\r\n" : ""));
        QCOMPARE(shows_privacy_on(*window), on);
        QCOMPARE(capture->lines().size(), 1); // the press line only
    }

    // A privacy click drops a pending store.
    sim::reset();
    run(QStringList{"btn_set", "btn_camera", "btn_5"});
    QCOMPARE(camera_requests().last(), QStringLiteral("xu set 11 85"));
}

// Without a camera, or with the bridge flag at 0, a click only toggles the
// state it asks for, silently; with a foreign image sensor it writes nothing
// but its line. The first click that passes the checks restates both states.
// Mirror and flip start off: no other test of this run touches them.
void Tst_Main_Window_Camera::mirror_and_flip()
{
    enum Camera { none, bridge_off, foreign_sensor, good };
    struct Step
    {
        Camera camera;
        const char *button;
        int hue; // written to the camera, -1: none
        bool line;
    };
    const Step steps[] = {
        {none, "btn_mirror", -1, false},          // mirror on
        {good, "btn_flip", 3, true},              // flip on: both restated
        {bridge_off, "btn_flip", -1, false},      // flip off
        {foreign_sensor, "btn_mirror", -1, true}, // mirror off
        {good, "btn_mirror", 1, true},            // mirror on, flip still off
        {good, "btn_flip", 3, true},              // flip on
        {good, "btn_mirror", 2, true},            // mirror off
    };
    for (const Step &s : steps) {
        sim::reset();
        sim::setRealSleep(false);
        switch (s.camera) {
        case none:
            sim::installDevices({});
            break;
        case bridge_off:
            sim::camera().bridge[sim::reg::bridgeFlag] = 0;
            break;
        case foreign_sensor:
            sim::camera().sensor[sim::sensor::chipId1] = 0x26;
            break;
        case good:
            break;
        }
        const int hue_before = s.camera == none ? -1 : sim::camera().hue;
        run(QStringList{"btn_logo", "btn_set"}); // unfold; a store is pending
        capture->clear();
        sim::clearRequests();

        run_step(*window, s.button);

        QStringList hue_writes;
        bool registers_read = false;
        for (const QString &r : camera_requests()) {
            if (r.startsWith("pa set 2 "))
                hue_writes << r;
            registers_read |= r.startsWith("xu ");
        }
        QCOMPARE(hue_writes,
                 s.hue < 0 ? QStringList() : QStringList{QStringLiteral("pa set 2 %1").arg(s.hue)});
        if (s.camera != none)
            QCOMPARE(sim::camera().hue, s.hue < 0 ? hue_before : s.hue);
        QCOMPARE(registers_read, s.camera != none);

        const QString text = QString::fromLatin1(s.button) == "btn_mirror" ? "Mirror" : "Flip";
        QStringList lines{QStringLiteral("@ pressed event ---> \"%1\"").arg(text)};
        if (s.line)
            lines << QStringLiteral("@ button released ---> \"%1\"").arg(text);
        QStringList got;
        for (const QString &e : capture->events()) {
            if (e.startsWith('@'))
                got << e;
        }
        QCOMPARE(got, lines);

        // The pending store survives only a click that ended early.
        sim::clearRequests();
        run(QStringList{"btn_1", "btn_logo"});
        if (s.camera != none)
            QCOMPARE(camera_requests().first(), s.line ? "xu set 11 81" : "xu set 11 41");
    }
}

QTEST_MAIN(Tst_Main_Window_Camera)
#include "tst_main_window_camera.moc"
