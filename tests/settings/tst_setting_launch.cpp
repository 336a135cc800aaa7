// The main window's "Settings" button: the dialog it opens, what it reads
// from the camera to fill it, and what it never sends.
#include "main_widget.h"
#include "setting.h"
#include "settings_test_support.h"
#include "sim_camera.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

#include <functional>

namespace {

// The exact requests, in order, that one launch should produce and nothing more; tests compare
// whole lists, so a read added, dropped or reordered while filling the dialog fails them.
const QStringList launch_reads = {"get brightness", "get contrast", "get saturation",
                                  "get sharpness",  "get gamma",    "get white_balance",
                                  "get powerline",  "get zoom_step"};

// Camera values in launch order: brightness, contrast, saturation,
// sharpness, gamma, white balance, power line, zoom step.
using Values = QVector<int>;

// Writes v straight into the simulated camera in Values order; v must hold at least eight entries,
// and white balance mode defaults to auto.
void set_camera(const Values &v, bool white_balance_auto = true)
{
    sim::CameraState &c = sim::camera();
    c.brightness = v[0];
    c.contrast = v[1];
    c.saturation = v[2];
    c.sharpness = v[3];
    c.gamma = v[4];
    c.whiteBalance = v[5];
    c.whiteBalanceAuto = white_balance_auto;
    c.powerLine = v[6];
    c.zoomStep = static_cast<std::uint8_t>(v[7]);
}

// Clicks "Settings" through the slot, runs `during` on the dialog once it is
// up, then closes it by `how`. Returns whether `how` alone ended the dialog.
bool launch(Main_Widget &window, const std::function<void(Setting &)> &during,
            const QString &how = "btn_close")
{
    // The slot does not return until the dialog closes, so the dialog is driven from a 10 ms timer
    // that fires inside the dialog's own event loop; it must be started before the slot is
    // invoked.
    bool seen = false;
    bool closed_by_how = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Until the Setting dialog is up this is null or another widget, and the tick does
        // nothing.
        auto *dialog = qobject_cast<Setting *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopping first makes `during` and the close run once, although later ticks would still
        // find the dialog.
        poll.stop();
        seen = true;
        if (during)
            during(*dialog);
        // "escape" sends the key to the dialog; any other value is taken as the object name of one
        // of its push buttons.
        if (how == "escape")
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(dialog->findChild<QPushButton *>(how), Qt::LeftButton);
        // Read right after the click and before the fallback, so a dialog closed only by done(-1)
        // still makes launch return false.
        closed_by_how = !dialog->isVisible();
        // Never leave a test hanging in the dialog's loop.
        if (dialog->isVisible())
            dialog->done(-1);
    });
    poll.start();
    // Invoked by name in the same thread, so this is a direct call that blocks until the dialog is
    // gone.
    QMetaObject::invokeMethod(&window, "btn_setting_clicked");
    poll.stop();
    return seen && closed_by_how;
}

// Snapshot of what the dialog showed, taken inside `during`, because the dialog no longer exists
// once launch returns.
struct Shown
{
    // Seven numbers in Values order without power line, which shows only as the frequency text.
    Values values;
    QString frequency;
    bool auto_checked = false;
    bool white_balance_enabled = true;
    // One text per entry of setting_rows, compared with as_text of the seven shown values, so
    // setting_rows must list those rows in the same order.
    QStringList edits;
};

Shown read_dialog(Setting &d)
{
    Shown s;
    s.values = {d.get_brightness(), d.get_contrast(),      d.get_saturation(), d.get_sharpness(),
                d.get_gamma(),      d.get_white_balance(), d.get_zoom()};
    s.frequency = child<QComboBox>(d, "cbo_frequency")->currentText();
    s.auto_checked = d.get_white_balance_auto();
    s.white_balance_enabled = child<QSlider>(d, "slider_white_balance")->isEnabled();
    for (const QString &row : setting_rows)
        s.edits << child<QLineEdit>(d, "edt_" + row)->text();
    return s;
}

QStringList as_text(const Values &v)
{
    QStringList out;
    for (int x : v)
        out << QString::number(x);
    return out;
}

} // namespace

class Setting_Launch_Test : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void launch_then_close_data();
    void launch_then_close();
    void dialog_shows_camera_values_data();
    void dialog_shows_camera_values();
    void failed_reads_data();
    void failed_reads();
    void debug_lines_of_a_launch();
    void changes_inside_a_launch_data();
    void changes_inside_a_launch();
    void every_launch_reads_afresh();
    void launch_resets_preset_mode();

private:
    QStringList preset_requests(const QStringList &steps);
};

// Runs before every test function and data row, so faults or device changes from one row do not
// reach the next.
void Setting_Launch_Test::init()
{
    sim::reset();
    sim::setRealSleep(false);
}

void Setting_Launch_Test::launch_then_close_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("close button") << "btn_close";
    QTest::newRow("OK") << "btn_ok";
    QTest::newRow("Escape") << "escape";
}

void Setting_Launch_Test::launch_then_close()
{
    QFETCH(QString, how);
    Main_Widget window;
    // Cleared after the window is built, so only the launch's own requests are compared.
    clear_camera_requests();
    QVERIFY(launch(window, nullptr, how));
    // Whichever way the dialog closes, only the eight reads were made.
    QCOMPARE(camera_requests(), launch_reads);
    // The dialog went with the slot.
    QVERIFY(window.findChildren<Setting *>().isEmpty());
}

void Setting_Launch_Test::dialog_shows_camera_values_data()
{
    QTest::addColumn<Values>("camera");
    QTest::addColumn<bool>("camera_auto");
    QTest::addColumn<Values>("shown");
    QTest::addColumn<QString>("frequency");

    QTest::newRow("camera defaults") << Values{1, 17, 7, 5, 180, 6500, 2, 1} << true
                                     << Values{1, 17, 7, 5, 180, 6500, 1} << "60HZ ";
    QTest::newRow("manual white balance, 50 Hz") << Values{-3, 30, 0, 10, 120, 3000, 1, 6} << false
                                                 << Values{-3, 30, 0, 10, 120, 3000, 6} << "50HZ ";
    QTest::newRow("power line 0 shows 50HZ") << Values{0, 1, 0, 0, 100, 2800, 0, 0} << true
                                             << Values{0, 1, 0, 0, 100, 2800, 0} << "50HZ ";
    // Each field clamps to its own range: brightness 64 shows 10, contrast 0 shows 1, saturation
    // 99 shows 20, sharpness -5 shows 0, gamma 20 shows 100, white balance 9000 shows 6500 and
    // zoom 12 shows 10.
    QTest::newRow("out of range values are clamped")
        << Values{64, 0, 99, -5, 20, 9000, 2, 12} << true << Values{10, 1, 20, 0, 100, 6500, 10}
        << "60HZ ";
}

void Setting_Launch_Test::dialog_shows_camera_values()
{
    QFETCH(Values, camera);
    QFETCH(bool, camera_auto);
    QFETCH(Values, shown);
    QFETCH(QString, frequency);

    Main_Widget window;
    set_camera(camera, camera_auto);
    clear_camera_requests();
    Shown s;
    QVERIFY(launch(window, [&](Setting &d) { s = read_dialog(d); }));
    QCOMPARE(s.values, shown);
    QCOMPARE(s.edits, as_text(shown));
    QCOMPARE(s.frequency, frequency);
    // "Auto" always starts on, whatever mode the camera is in.
    QVERIFY(s.auto_checked);
    // The white balance slider is disabled even in the row where the camera was manual.
    QVERIFY(!s.white_balance_enabled);
    QCOMPARE(camera_requests(), launch_reads);
}

void Setting_Launch_Test::failed_reads_data()
{
    QTest::addColumn<int>("call");
    QTest::addColumn<int>("id");
    QTest::addColumn<Values>("camera");
    QTest::addColumn<Values>("shown");
    QTest::addColumn<QString>("frequency");

    // id picks which get call fails, paired with fields as the row names show; a failed field
    // shows the value read just before it, clamped to its own range. Failing id 0 gives brightness
    // 0, and failing id 3 turns contrast 25 into saturation 20.
    const int pa = int(sim::Call::PaGet);
    QTest::newRow("first read fails") << pa << 0 << Values{5, 17, 7, 5, 180, 6500, 2, 1}
                                      << Values{0, 17, 7, 5, 180, 6500, 1} << "60HZ ";
    QTest::newRow("contrast takes brightness") << pa << 1 << Values{5, 17, 7, 5, 180, 6500, 2, 1}
                                               << Values{5, 5, 7, 5, 180, 6500, 1} << "60HZ ";
    QTest::newRow("saturation takes contrast, clamped")
        << pa << 3 << Values{1, 25, 7, 5, 180, 6500, 2, 1} << Values{1, 25, 20, 5, 180, 6500, 1}
        << "60HZ ";
    QTest::newRow("gamma takes sharpness, clamped")
        << pa << 5 << Values{1, 17, 7, 7, 180, 6500, 2, 1} << Values{1, 17, 7, 7, 100, 6500, 1}
        << "60HZ ";
    QTest::newRow("white balance takes gamma, clamped")
        << pa << 7 << Values{1, 17, 7, 5, 150, 6500, 2, 1} << Values{1, 17, 7, 5, 150, 2800, 1}
        << "60HZ ";
    QTest::newRow("power line takes white balance")
        << pa << 13 << Values{1, 17, 7, 5, 150, 6500, 2, 1} << Values{1, 17, 7, 5, 150, 6500, 1}
        << "50HZ ";
    // With no devices the dialog shows these fixed values and "50HZ ", whatever the camera state
    // holds.
    QTest::newRow("camera absent") << -1 << 0 << Values{5, 17, 7, 5, 180, 6500, 2, 1}
                                   << Values{0, 1, 0, 0, 100, 2800, 0} << "50HZ ";
}

void Setting_Launch_Test::failed_reads()
{
    QFETCH(int, call);
    QFETCH(int, id);
    QFETCH(Values, camera);
    QFETCH(Values, shown);
    QFETCH(QString, frequency);

    Main_Widget window;
    set_camera(camera);
    // A negative call removes every device instead of adding a fault.
    if (call < 0)
        sim::installDevices({});
    else
        sim::addFault({sim::Call(call), sim::kFail, id, 0, -1});
    clear_camera_requests();
    Shown s;
    QVERIFY(launch(window, [&](Setting &d) { s = read_dialog(d); }));
    QCOMPARE(s.values, shown);
    QCOMPARE(s.edits, as_text(shown));
    QCOMPARE(s.frequency, frequency);
    // Nothing is sent back, only read.
    for (const QString &r : camera_requests())
        QVERIFY2(r.startsWith("get "), qPrintable(r));
}

void Setting_Launch_Test::debug_lines_of_a_launch()
{
    Main_Widget window;
    set_camera({1, 17, 7, 5, 180, 6500, 2, 1});
    const QString button_text = child<QPushButton>(window, "btn_setting")->text();
    // Created after the window, so lines written while building it are not captured.
    Debug_Capture capture;
    QStringList before_shown;
    QVERIFY(launch(window, [&](Setting &) { before_shown = capture.lines(); }));

    // The released line comes first, before the dialog is up.
    QVERIFY(!before_shown.isEmpty());
    QVERIFY2(before_shown.first().contains(" button released --->"),
             qPrintable(before_shown.first()));
    QVERIFY(before_shown.first().contains(button_text));
    QCOMPARE(before_shown.mid(1),
             (QStringList{"contrast_changed( 1 )", "brightness_changed( 1 )",
                          "contrast_changed( 17 )", "saturation_changed( 7 )",
                          "autowhitebalancechecked( 2 )", "frequency_changed( 1 )"}));
    // Closing writes nothing more.
    QCOMPARE(capture.lines(), before_shown);
}

void Setting_Launch_Test::changes_inside_a_launch_data()
{
    QTest::addColumn<Values>("camera");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("requests");

    const Values defaults = {1, 17, 7, 5, 180, 6500, 2, 1};
    const Values other = {3, 20, 10, 2, 150, 5000, 1, 4};
    // At camera defaults Default sends only zoom step, the one field that differs: Default sets 0
    // where the camera has 1.
    QTest::newRow("default at camera defaults")
        << defaults << "default" << QStringList{"set zoom_step 0"};
    // Here every field differs, and the sets come in this order, with zoom step before power line.
    QTest::newRow("default elsewhere")
        << other << "default"
        << QStringList{"set brightness 1", "set contrast 17", "set saturation 7",
                       "set sharpness 5",  "set gamma 180",   "set white_balance 6500",
                       "set zoom_step 0",  "set powerline 2"};
    QTest::newRow("first uncheck of Auto")
        << other << "uncheck"
        << QStringList{"set white_balance 2800", "set white_balance 6500",
                       "set white_balance 6500"};
    QTest::newRow("choose 60HZ") << other << "60" << QStringList{"set powerline 2"};
    // 40 is past the top of the brightness range, and the camera receives the clamped 10.
    QTest::newRow("brightness 40") << other << "brightness40" << QStringList{"set brightness 10"};
}

void Setting_Launch_Test::changes_inside_a_launch()
{
    QFETCH(Values, camera);
    QFETCH(QString, action);
    QFETCH(QStringList, requests);

    Main_Widget window;
    set_camera(camera);
    clear_camera_requests();
    QVERIFY(launch(
        window,
        [&](Setting &d) {
            if (action == "default")
                child<QPushButton>(d, "btn_default")->click();
            else if (action == "uncheck")
                child<QCheckBox>(d, "chk_white_balance")->click();
            else if (action == "60")
                child<QComboBox>(d, "cbo_frequency")->setCurrentIndex(1);
            else if (action == "brightness40")
                d.set_brightness(40);
        },
        "btn_ok"));
    // The change requests follow the launch reads, and closing with OK adds none of its own.
    QCOMPARE(camera_requests(), launch_reads + requests);
}

void Setting_Launch_Test::every_launch_reads_afresh()
{
    Main_Widget window;
    set_camera({1, 17, 7, 5, 180, 6500, 2, 1});
    Shown first, second;
    QVERIFY(launch(window, [&](Setting &d) { first = read_dialog(d); }));
    // The camera changes between launches; the second dialog must show the new values, not the
    // first launch's.
    set_camera({-2, 9, 3, 4, 110, 4000, 1, 2});
    clear_camera_requests();
    // The previous launch left the flag on; filling must still send nothing.
    QVERIFY(launch(
        window, [&](Setting &d) { second = read_dialog(d); }, "escape"));
    QCOMPARE(first.values, (Values{1, 17, 7, 5, 180, 6500, 1}));
    QCOMPARE(second.values, (Values{-2, 9, 3, 4, 110, 4000, 2}));
    QCOMPARE(second.frequency, QString("50HZ "));
    QCOMPARE(camera_requests(), launch_reads);
}

QStringList Setting_Launch_Test::preset_requests(const QStringList &steps)
{
    // A fresh window per call, so preset state from one sequence never reaches the next.
    Main_Widget window;
    clear_camera_requests();
    for (const QString &slot : steps) {
        // "settings" runs a whole launch closed by the close button; any other step is invoked as
        // a slot by name.
        if (slot == "settings")
            launch(window, nullptr);
        else
            QMetaObject::invokeMethod(&window, qPrintable(slot));
    }
    // Keeps only preset sets, dropping the launch reads and other requests the steps send.
    QStringList out;
    for (const QString &r : camera_requests()) {
        if (r.startsWith("set preset"))
            out << r;
    }
    return out;
}

void Setting_Launch_Test::launch_resets_preset_mode()
{
    // "Set" then a preset stores; "Set", "Settings", then a preset recalls,
    // as a preset alone does.
    const QStringList store = preset_requests({"btn_set_clicked", "btn_1_clicked"});
    const QStringList recall = preset_requests({"btn_1_clicked"});
    const QStringList after_settings =
        preset_requests({"btn_set_clicked", "settings", "btn_1_clicked"});
    // A lone preset click sends exactly one preset request, and after "Set" it sends something
    // else; the final comparison shows the launch restored the lone-click behaviour.
    QCOMPARE(recall.size(), 1);
    QVERIFY(store != recall);
    QCOMPARE(after_settings, recall);
}

QTEST_MAIN(Setting_Launch_Test)
#include "tst_setting_launch.moc"
