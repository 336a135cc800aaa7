// What the settings dialog sends to the camera for each change, once it has
// been filled the way the main window fills it.
#include "setting.h"
#include "settings_test_support.h"
#include "sim_camera.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

namespace {

// Launch-time camera values that fill() feeds to the white-balance and frequency setters; the
// other rows always get the same fixed values.
struct Start
{
    int white_balance;
    bool white_balance_auto;
    // Mains frequency in hertz, passed to set_frequency; the rows use 50 or 60.
    int hz;
};

// Fills a dialog with the flag off, as the launch does, then switches the
// flag on. The other rows start away from the "&Default" values.
void fill(Setting &dialog, const Start &start)
{
    // The sequences rows that expect nothing for an unchanged value depend on the starting values
    // set below, e.g. brightness 3.
    dialog.setinitflag(0);
    dialog.set_brightness_range(-10, 10);
    dialog.set_contrast_range(1, 32);
    dialog.set_saturation_range(0, 20);
    dialog.set_sharpness_range(0, 10);
    dialog.set_gamma_range(100, 200);
    // Sets the 2800..6500 range that the white-balance rows expect in their requests.
    dialog.set_white_balance_range(2800, 6500);
    dialog.set_zoom_range(0, 10);
    dialog.set_brightness(3);
    dialog.set_contrast(20);
    dialog.set_saturation(10);
    dialog.set_sharpness(2);
    dialog.set_gamma(150);
    dialog.set_white_balance_auto(start.white_balance_auto);
    dialog.set_white_balance(start.white_balance);
    dialog.set_frequency(start.hz);
    dialog.set_zoom(4);
    dialog.setinitflag(1);
}

// Runs one step of a scenario: "check_wb", "uncheck_wb", "default",
// "choose=N" (list index), "set_frequency=HZ", "<row>=V" (value setter),
// "flag=V", and "clear" (forget what was sent and written so far).
void run_step(Setting &dialog, const QString &step, Debug_Capture &capture)
{
    // For "choose=1" name is "choose" and arg is 1; a step without '=' keeps its whole text as
    // name and arg becomes 0.
    const QString name = step.section('=', 0, 0);
    const int arg = step.section('=', 1, 1).toInt();
    auto *wb_box = dialog.findChild<QCheckBox *>("chk_white_balance");
    if (step == "check_wb" || step == "uncheck_wb") {
        // A check step fails unless the box is in the opposite state first; QCOMPARE here returns
        // only from run_step, so callers must test currentTestFailed.
        QCOMPARE(wb_box->isChecked(), step == "uncheck_wb");
        wb_box->click(); // as the user does
    } else if (step == "default") {
        dialog.findChild<QPushButton *>("btn_default")->click();
    } else if (step == "clear") {
        clear_camera_requests();
        capture.clear();
    } else if (name == "choose") {
        dialog.findChild<QComboBox *>("cbo_frequency")->setCurrentIndex(arg);
    } else if (name == "set_frequency") {
        dialog.set_frequency(arg);
    } else if (name == "flag") {
        dialog.setinitflag(arg);
    } else {
        // Any other step names a row whose setter takes the integer, e.g. "brightness=40" calls
        // set_brightness(40).
        static const QMap<QString, void (Setting::*)(int)> setters = {
            {"brightness", &Setting::set_brightness},
            {"contrast", &Setting::set_contrast},
            {"saturation", &Setting::set_saturation},
            {"sharpness", &Setting::set_sharpness},
            {"gamma", &Setting::set_gamma},
            {"white_balance", &Setting::set_white_balance},
            {"zoom", &Setting::set_zoom},
        };
        // An unknown name fails the test with the step text as its message.
        QVERIFY2(setters.contains(name), qPrintable(step));
        (dialog.*setters.value(name))(arg);
    }
}

} // namespace

class Setting_Camera_Test : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void sequences_data();
    void sequences();
    void states_after_white_balance_data();
    void states_after_white_balance();
    void failed_command_keeps_the_dialog_state();
};

// Runs before every data row, so each row starts from a fresh simulated camera with no recorded
// requests.
void Setting_Camera_Test::init()
{
    sim::reset();
    sim::setRealSleep(false);
}

void Setting_Camera_Test::sequences_data()
{
    QTest::addColumn<int>("white_balance");
    QTest::addColumn<bool>("white_balance_auto");
    QTest::addColumn<int>("hz");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("requests");
    // Requests and lines are compared as whole ordered lists, so an extra or missing entry fails
    // the row.
    QTest::addColumn<QStringList>("lines");

    const QString wb = "set white_balance ";
    const QString wb_auto = "set white_balance auto 6500";
    const QString awb_on = "autowhitebalancechecked( 2 )";
    const QString awb_off = "autowhitebalancechecked( 0 )";
    const QStringList default_lines = {"brightness_changed( 1 )", "contrast_changed( 17 )",
                                       "saturation_changed( 7 )"};
    const QStringList default_rows = {"set brightness 1", "set contrast 17", "set saturation 7",
                                      "set sharpness 5", "set gamma 180"};

    // Checking auto from 5000 is expected to send the range minimum, then the maximum, then the
    // auto request.
    QTest::newRow("check white balance at 5000")
        << 5000 << false << 50 << QStringList{"check_wb"}
        << QStringList{wb + "2800", wb + "6500", wb_auto} << QStringList{awb_on};
    // At 2800 the minimum request is expected to be absent, leaving two.
    QTest::newRow("check white balance at its minimum")
        << 2800 << false << 50 << QStringList{"check_wb"} << QStringList{wb + "6500", wb_auto}
        << QStringList{awb_on};
    QTest::newRow("check white balance at 6500")
        << 6500 << false << 50 << QStringList{"check_wb"}
        << QStringList{wb + "2800", wb + "6500", wb_auto} << QStringList{awb_on};
    // Unchecking auto right after launch is expected to send 2800, 6500 and a second 6500 with no
    // auto flag.
    QTest::newRow("first uncheck after a launch")
        << 5000 << true << 50 << QStringList{"uncheck_wb"}
        << QStringList{wb + "2800", wb + "6500", wb + "6500"} << QStringList{awb_off};
    QTest::newRow("first uncheck after a launch, camera at 2800")
        << 2800 << true << 50 << QStringList{"uncheck_wb"} << QStringList{wb + "6500", wb + "6500"}
        << QStringList{awb_off};
    QTest::newRow("check then uncheck from 5000")
        << 5000 << false << 50 << QStringList{"check_wb", "uncheck_wb"}
        << QStringList{wb + "2800", wb + "6500", wb_auto, wb + "5000", wb + "6500", wb + "6500"}
        << QStringList{awb_on, awb_off};
    // The clear step drops the check's requests, so only the uncheck's are compared; from 6500
    // that is a single 6500 request, against three from 5000 in the row above.
    QTest::newRow("check then uncheck from 6500")
        << 6500 << false << 50 << QStringList{"check_wb", "clear", "uncheck_wb"}
        << QStringList{wb + "6500"} << QStringList{awb_off};
    // Default at 50 Hz is expected to send the five fixed rows, white balance, zoom step 0 and
    // powerline 2, and to log frequency index 1.
    QTest::newRow("default right after a launch")
        << 5000 << true << 50 << QStringList{"default"}
        << default_rows + QStringList{wb + "6500", "set zoom_step 0", "set powerline 2"}
        << default_lines + QStringList{"frequency_changed( 1 )"};
    // A second default sends nothing and logs nothing, since every value already equals its
    // default.
    QTest::newRow("default twice")
        << 5000 << true << 50 << QStringList{"default", "clear", "default"} << QStringList{}
        << QStringList{};
    // At 60 Hz no powerline request or frequency line is expected, and with auto off default turns
    // auto on, sending the same three requests as checking the box.
    QTest::newRow("default with auto off")
        << 4000 << false << 60 << QStringList{"default"}
        << default_rows + QStringList{wb + "2800", wb + "6500", wb_auto, "set zoom_step 0"}
        << default_lines + QStringList{awb_on};
    QTest::newRow("choose 60HZ") << 6500 << true << 50 << QStringList{"choose=1"}
                                 << QStringList{"set powerline 2"}
                                 << QStringList{"frequency_changed( 1 )"};
    QTest::newRow("choose 50HZ") << 6500 << true << 60 << QStringList{"choose=0"}
                                 << QStringList{"set powerline 1"}
                                 << QStringList{"frequency_changed( 0 )"};
    QTest::newRow("frequency already chosen")
        << 6500 << true << 50 << QStringList{"set_frequency=50"} << QStringList{} << QStringList{};
    // 55 matches no list item, so nothing is sent or logged.
    QTest::newRow("frequency no item carries")
        << 6500 << true << 50 << QStringList{"set_frequency=55"} << QStringList{} << QStringList{};
    // Values outside the -10..10 range set by fill are expected to be clamped before they are
    // sent.
    QTest::newRow("brightness 40 clamped to 10")
        << 6500 << true << 50 << QStringList{"brightness=40"} << QStringList{"set brightness 10"}
        << QStringList{"brightness_changed( 10 )"};
    QTest::newRow("brightness -40 clamped to -10")
        << 6500 << true << 50 << QStringList{"brightness=-40"} << QStringList{"set brightness -10"}
        << QStringList{"brightness_changed( -10 )"};
    // 3 is the value fill already set, so nothing is sent.
    QTest::newRow("brightness unchanged")
        << 6500 << true << 50 << QStringList{"brightness=3"} << QStringList{} << QStringList{};
    // Only contrast and saturation are expected to log a line; sharpness, gamma and zoom send
    // without one.
    QTest::newRow("the other rows")
        << 6500 << true << 50
        << QStringList{"contrast=32", "saturation=0", "sharpness=10", "gamma=200", "zoom=10"}
        << QStringList{"set contrast 32", "set saturation 0", "set sharpness 10", "set gamma 200",
                       "set zoom_step 10"}
        << QStringList{"contrast_changed( 32 )", "saturation_changed( 0 )"};
    QTest::newRow("zoom passes its step unchanged")
        << 6500 << true << 50 << QStringList{"zoom=7", "zoom=0"}
        << QStringList{"set zoom_step 7", "set zoom_step 0"} << QStringList{};
    QTest::newRow("white balance slider with auto off")
        << 5000 << false << 50 << QStringList{"white_balance=3100"} << QStringList{wb + "3100"}
        << QStringList{};
    // With the flag at 0 every step still logs, including default's lines and both auto lines, but
    // no request reaches the camera.
    QTest::newRow("flag off sends nothing but writes its lines")
        << 5000 << false << 50
        << QStringList{"flag=0",  "check_wb",    "brightness=5", "choose=1",
                       "default", "sharpness=9", "zoom=2",       "uncheck_wb"}
        << QStringList{}
        << QStringList{awb_on,
                       "brightness_changed( 5 )",
                       "frequency_changed( 1 )",
                       "brightness_changed( 1 )",
                       "contrast_changed( 17 )",
                       "saturation_changed( 7 )",
                       awb_off};
}

void Setting_Camera_Test::sequences()
{
    QFETCH(int, white_balance);
    QFETCH(bool, white_balance_auto);
    QFETCH(int, hz);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, requests);
    QFETCH(QStringList, lines);

    Setting dialog(nullptr);
    fill(dialog, {white_balance, white_balance_auto, hz});
    // Created after fill, and the requests are cleared next, so neither the fill's lines nor its
    // requests are compared.
    Debug_Capture capture;
    clear_camera_requests();
    for (const QString &step : steps) {
        run_step(dialog, step, capture);
        // Stops at the first failed step so later steps don't run against a dialog in an
        // unexpected state.
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(camera_requests(), requests);
    QCOMPARE(capture.lines(), lines);
}

void Setting_Camera_Test::states_after_white_balance_data()
{
    QTest::addColumn<int>("white_balance");
    QTest::addColumn<bool>("white_balance_auto");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("slider");
    // The slider's "_old_" property, compared as a QVariant so a type mismatch also fails.
    QTest::addColumn<QVariant>("old");

    // Checking from 5000 moves the slider to 6500 and keeps 5000 in "_old_".
    QTest::newRow("checked") << 5000 << false << QStringList{"check_wb"} << true << 6500
                             << QVariant(5000);
    // After a launch with auto on, "_old_" holds 2800 rather than the launch value 5000.
    QTest::newRow("unchecked after a launch")
        << 5000 << true << QStringList{"uncheck_wb"} << false << 6500 << QVariant(2800);
    QTest::newRow("default keeps the box checked")
        << 5000 << true << QStringList{"default"} << true << 6500 << QVariant(2800);
    // With the flag off the box checks but the slider stays at 2800, while "_old_" still records
    // 5000.
    QTest::newRow("checked with the flag off stays parked")
        << 5000 << false << QStringList{"flag=0", "check_wb"} << true << 2800 << QVariant(5000);
}

void Setting_Camera_Test::states_after_white_balance()
{
    QFETCH(int, white_balance);
    QFETCH(bool, white_balance_auto);
    QFETCH(QStringList, steps);
    QFETCH(bool, checked);
    QFETCH(int, slider);
    QFETCH(QVariant, old);

    Setting dialog(nullptr);
    fill(dialog, {white_balance, white_balance_auto, 50});
    Debug_Capture capture;
    for (const QString &step : steps)
        run_step(dialog, step, capture);
    auto *wb_slider = dialog.findChild<QSlider *>("slider_white_balance");
    QCOMPARE(dialog.get_white_balance_auto(), checked);
    // The slider is expected to be enabled exactly when auto is off.
    QCOMPARE(wb_slider->isEnabled(), !checked);
    QCOMPARE(dialog.get_white_balance(), slider);
    // The edit box must show the same number as the slider.
    QCOMPARE(dialog.findChild<QLineEdit *>("edt_white_balance")->text(), QString::number(slider));
    QCOMPARE(wb_slider->property("_old_"), old);
}

void Setting_Camera_Test::failed_command_keeps_the_dialog_state()
{
    Setting dialog(nullptr);
    fill(dialog, {6500, true, 50});
    // Installs a kFail fault for PaSet calls before any request is recorded.
    sim::addFault({sim::Call::PaSet, sim::kFail, -1, 0, -1});
    Debug_Capture capture;
    clear_camera_requests();
    // Both this set and the list choice below are expected to go out as PaSet requests and be
    // refused.
    dialog.set_brightness(-4);
    dialog.findChild<QComboBox *>("cbo_frequency")->setCurrentIndex(1);
    // The camera refused both; the dialog shows what was asked for.
    QCOMPARE(camera_requests(), (QStringList{"set brightness -4", "set powerline 2"}));
    QCOMPARE(dialog.get_brightness(), -4);
    // Index 1 is expected to map to 60 Hz, as in the "choose 60HZ" row.
    QCOMPARE(dialog.get_frequency(), 60);
    // The refused set left the simulated brightness at its range default.
    QCOMPARE(sim::camera().brightness, sim::ranges::brightness.def);
}

// Generates main, which creates the application object and runs every private slot.
QTEST_MAIN(Setting_Camera_Test)
#include "tst_setting_camera.moc"
