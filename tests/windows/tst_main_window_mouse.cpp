// A left press that holds a button always gets its end, through the way the
// window system hands mouse events to the toolkit: also when another mouse
// button went down first where no widget took it, and when a popup opens
// during the hold and takes its release.
#include "window_test_support.h"

#include "main_widget.h"
#include "setting.h"
#include "sim_camera.h"
#include "state_button.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <memory>

namespace {

// A spot of the panel where no control is.
const QPoint free_spot(100, 20);

// The centre of a control, in its window's coordinates.
QPoint centre_of(QWidget &control)
{
    return control.mapTo(control.window(), control.rect().center());
}

// What a plain left press on the button and its hold send, the release
// outside it: the press's work and the ticks, and no click.
QStringList held_then_released_outside(const QString &name)
{
    if (name == "btn_top")
        return {"cc set 11 1", pressed("") + "(\n" + holding("") + ")*"};
    if (name == "btn_tele")
        return {"xu get 13 04", "xu set 13 05", step_line("Tele", "zoom:", 5),
                pressed("Tele") + "(\ncc get 3 -?\\d+\ncc set 3 -?\\d+\n" + holding("Tele") + ")*"};
    return {pressed("3") + "(\n" + holding("3") + ")*"};
}

// The same, the release inside: 3 stores, as Set was clicked before.
QStringList held_then_released_inside(const QString &name)
{
    if (name == "btn_3")
        return {pressed("3"), ticks("3") + "xu set 11 43", released("3")};
    return held_then_ended(name);
}

void right_click(QWidget &window, const QPoint &at)
{
    window_mouse(window, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, at);
    window_mouse(window, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, at);
}

} // namespace

class Tst_Main_Window_Mouse : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void another_button_went_down_first_data();
    void another_button_went_down_first();
    void popup_ends_a_hold_data();
    void popup_ends_a_hold();
    void popup_ends_a_press_in_the_dialog_data();
    void popup_ends_a_press_in_the_dialog();

private:
    // Nothing holds the button, nothing more comes of its hold, and a click
    // on it does what a click does: `click_sends` among its events.
    void nothing_holds_then_click(const QString &name, const QString &click_sends);

    std::unique_ptr<Main_Widget> window;
    std::unique_ptr<Message_Capture> capture;
};

void Tst_Main_Window_Mouse::init()
{
    start_panel(window);
    capture = std::make_unique<Message_Capture>(true);
}

void Tst_Main_Window_Mouse::cleanup()
{
    capture.reset();
    window.reset();
}

void Tst_Main_Window_Mouse::nothing_holds_then_click(const QString &name,
                                                     const QString &click_sends)
{
    auto *held = qobject_cast<State_Button *>(button(*window, name));
    QVERIFY(!held->is_held());
    QVERIFY(!held->isDown());
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
    const QStringList at_end = capture->events();
    QTest::qWait(quiet_msec);
    QCOMPARE(capture->events(), at_end);

    capture->clear();
    QSignalSpy clicks(held, SIGNAL(clicked(bool)));
    QSignalSpy long_clicks(held, SIGNAL(long_clicked()));
    run_step(*window, name);
    verify_ending(last_hold(), clicks.count(), long_clicks.count());
    QVERIFY2(capture->events().contains(click_sends), qPrintable(capture->events().join('\n')));
}

void Tst_Main_Window_Mouse::another_button_went_down_first_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("other");       // the button already down at the left press
    QTest::addColumn<bool>("blocked");    // its press went to the panel under a modal window
    QTest::addColumn<bool>("inside");     // where both buttons come up
    QTest::addColumn<bool>("left_first"); // which of them comes up first

    // The other button's press went where no widget of the panel took it:
    // the desktop, say, of which the toolkit sees nothing.
    for (const char *name : {"btn_top", "btn_tele", "btn_3"}) {
        for (bool inside : {true, false}) {
            for (bool left_first : {true, false}) {
                QTest::addRow("%s, right first, %s up first, up %s", name,
                              left_first ? "left" : "right", inside ? "inside" : "outside")
                    << name << int(Qt::RightButton) << false << inside << left_first;
            }
        }
    }
    QTest::newRow("btn_top, middle first, left up first, up inside")
        << "btn_top" << int(Qt::MiddleButton) << false << true << true;
    QTest::newRow("btn_3, middle first, middle up first, up outside")
        << "btn_3" << int(Qt::MiddleButton) << false << false << false;
    // The panel took it while a modal window blocked it, which then closed.
    QTest::newRow("btn_top, right first on the blocked panel, left up first, up inside")
        << "btn_top" << int(Qt::RightButton) << true << true << true;
    QTest::newRow("btn_tele, right first on the blocked panel, right up first, up outside")
        << "btn_tele" << int(Qt::RightButton) << true << false << false;
}

// The hold ends as a plain left press would: released inside, with its click;
// outside, with none (an arrow goes on moving, a Set clicked before stays
// armed). Once both buttons are up, nothing holds and nothing more comes.
void Tst_Main_Window_Mouse::another_button_went_down_first()
{
    QFETCH(QString, name);
    QFETCH(int, other);
    QFETCH(bool, blocked);
    QFETCH(bool, inside);
    QFETCH(bool, left_first);
    const auto other_button = Qt::MouseButton(other);

    if (name == "btn_3") {
        run_step(*window, "btn_set");
        capture->clear();
    }
    QPushButton *held = button(*window, name);
    const QPoint on = centre_of(*held);
    if (blocked) {
        QWidget modal;
        modal.setWindowModality(Qt::ApplicationModal);
        modal.resize(50, 50);
        modal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&modal));
        window_mouse(*window, QEvent::MouseButtonPress, other_button, other_button, on);
    }

    settle();
    Hold_Span span;
    span.press([&] {
        window_mouse(*window, QEvent::MouseButtonPress, Qt::LeftButton,
                     other_button | Qt::LeftButton, on);
    });
    keep_holding(*held, hold_msec, 1);
    const QPoint up_at = inside ? on : free_spot;
    const Qt::MouseButton first_up = left_first ? Qt::LeftButton : other_button;
    const Qt::MouseButton last_up = left_first ? other_button : Qt::LeftButton;
    span.end([&] { window_mouse(*window, QEvent::MouseButtonRelease, first_up, last_up, up_at); });
    window_mouse(*window, QEvent::MouseButtonRelease, last_up, Qt::NoButton, up_at);
    record_hold(name, span);

    compare_events(capture->events(),
                   inside ? held_then_released_inside(name) : held_then_released_outside(name));
    if (QTest::currentTestFailed())
        return;
    // Let go outside, 3 did not store: Set is still armed.
    const QString click_sends = name == "btn_top"    ? "cc set 11 0"
                                : name == "btn_tele" ? released("Tele")
                                : inside             ? "xu set 11 83"
                                                     : "xu set 11 43";
    nothing_holds_then_click(name, click_sends);
}

void Tst_Main_Window_Mouse::popup_ends_a_hold_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("click_sends"); // what a later click on the button sends

    // What the press started is stopped ...
    QTest::newRow("Up") << "btn_top" << held_then_ended("btn_top") << "cc set 11 0";
    QTest::newRow("Tele") << "btn_tele" << held_then_ended("btn_tele") << released("Tele");
    // ... any other button is let go: a Set clicked before stays armed.
    QTest::newRow("3 after Set") << "btn_3" << held_then_released_outside("btn_3")
                                 << "xu set 11 43";
}

// A popup that opens during a hold takes the mouse, and with it the release:
// the hold ends as the window ends a hold itself, and no later release of any
// button acts on it.
void Tst_Main_Window_Mouse::popup_ends_a_hold()
{
    QFETCH(QString, name);
    QFETCH(QStringList, expected);
    QFETCH(QString, click_sends);

    if (name == "btn_3") {
        run_step(*window, "btn_set");
        capture->clear();
    }
    QPushButton *held = button(*window, name);
    const QPoint on = centre_of(*held);
    settle();
    Hold_Span span;
    span.press([&] {
        window_mouse(*window, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, on);
    });
    keep_holding(*held, hold_msec, 1);
    QMenu popup;
    popup.addAction(QStringLiteral("item"));
    span.end([&] { popup.popup(window->mapToGlobal(free_spot)); });
    record_hold(name, span);
    QVERIFY(popup.isVisible());
    compare_events(capture->events(), expected);
    if (QTest::currentTestFailed())
        return;

    const QStringList at_popup = capture->events();
    window_mouse(*window, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, on);
    popup.close();
    right_click(*window, on);
    QCOMPARE(capture->events(), at_popup);
    nothing_holds_then_click(name, click_sends);
}

void Tst_Main_Window_Mouse::popup_ends_a_press_in_the_dialog_data()
{
    QTest::addColumn<QString>("control");

    QTest::newRow("Default") << "btn_default";
    QTest::newRow("close button") << "btn_close";
    QTest::newRow("gamma slider, left of its handle") << "slider_gamma";
}

// In the dialog the frequency list opens from the keyboard while the mouse
// holds a control: a button held is let go, with no click then or at a later
// release; a slider paged by the press keeps the press's one step.
void Tst_Main_Window_Mouse::popup_ends_a_press_in_the_dialog()
{
    QFETCH(QString, control);

    QStringList sent;
    bool still_open = false;
    launch_settings(*window, [&](Setting &dialog) {
        auto *pressed_control = dialog.findChild<QWidget *>(control);
        auto *list = dialog.findChild<QComboBox *>("cbo_frequency");
        QVERIFY(pressed_control && list);
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const int before = camera_requests().size();
        QPoint at = centre_of(*pressed_control);
        if (auto *slider = qobject_cast<QSlider *>(pressed_control)) {
            // The groove's left end, well left of the handle.
            at = slider->mapTo(&dialog, QPoint(3, slider->height() / 2));
        }

        window_mouse(dialog, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
        QTest::keyClick(list, Qt::Key_F4);
        QVERIFY(list->view()->isVisible());
        if (auto *held = qobject_cast<State_Button *>(pressed_control)) {
            QVERIFY(!held->is_held());
            QVERIFY(!held->isDown());
        }
        // Past the slider's own delay before it pages on by itself.
        QTest::qWait(1000);
        window_mouse(dialog, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
        list->hidePopup();
        right_click(dialog, at);
        QTest::qWait(quiet_msec);
        sent = camera_requests().mid(before);
        still_open = dialog.isVisible();
    });
    if (QTest::currentTestFailed())
        return;

    QVERIFY(still_open);
    if (control == "slider_gamma") {
        QCOMPARE(sent.size(), 1);
        QVERIFY2(sent.at(0).startsWith("pa set 5 "), qPrintable(sent.at(0)));
    } else {
        QCOMPARE(sent, QStringList());
    }
}

QTEST_MAIN(Tst_Main_Window_Mouse)
#include "tst_main_window_mouse.moc"
