/*
 * Builds the frameless main window from its form and wires the form's buttons to this widget's
 * slots through tables: clicked for every button, pressed and holding for most, and long_clicked
 * for the arrow, zoom and focus buttons. The window's size always follows the background pixmap,
 * and btn_logo switches between the short and full backgrounds. The pressed and holding slots
 * below only write a timestamped diagnostic line naming the button. Construction order matters:
 * window flags first, then setupUi, then the signal tables, the frameless helper, icon, background
 * and key map, and focus is taken from every button last.
 */
#include "main_widget.h"

#include "common_button.h"
#include "nc_frameless_helper.h"
#include "state_button.h"
#include "ui_main.h"

#include <QDateTime>
#include <QDebug>
#include <QPainter>
#include <QPushButton>

namespace {

// The hold time given to every long-click button through set_long_click_time.
const int long_click_msec = 2000;

// One table row: a form button and the SLOT() string of the slot its signal goes to. Being a
// string, a misspelled slot is only found at run time, when connect prints a warning and returns
// false.
struct Connection
{
    QPushButton *button;
    const char *slot;
};

// A long-click row; slot receives the button's long_clicked signal.
struct Long_Click_Button
{
    State_Button *button;
    const char *strip; // arrows only; the other buttons keep their skin
    const char *slot;
};

// A push button's text for the diagnostic lines; every caller hands in one
// of the form's buttons, anything else gets an empty text.
QString button_text(QObject *object)
{
    // qobject_cast yields null for a null object or a non-QPushButton, so a slot called directly,
    // where sender() is null, logs an empty text.
    auto *button = qobject_cast<QPushButton *>(object);
    return button ? button->text() : QString();
}

void write_button_line(const char *event_text, const QString &text)
{
    // One qDebug line: the current date and time, the event text, then the button text in quotes.
    qDebug() << QDateTime::currentDateTime() << event_text << text;
}

} // namespace

// ui is owned by this window and deleted in the destructor; it is not a QObject child.
Main_Widget::Main_Widget(QWidget *parent) : QWidget(parent), ui(new Ui::Ui_Main())
{
    // Frameless and translucent before the form exists: changing the window
    // flags of a widget with children restyles every child, which would
    // double the cost of building the window.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground, true);

    // Creates the btn_* children; every table, set_pixmap and focus call below dereferences them,
    // so all of them must come after this.
    ui->setupUi(this);

    // The four tables connect different signals, so their order among themselves does not change
    // which slot runs for which event.
    connect_clicked();
    connect_long_clicked();
    connect_pressed();
    connect_holding();

    // Created without a parent and freed in the destructor.
    frameless_helper = new NcFramelessHelper;
    frameless_helper->attach_widget(this);
    // The window size comes only from the background pixmap, so the helper must not let the user
    // drag it.
    frameless_helper->set_resizable(false);

    set_camera_icon(true);
    // Loads bg_top and resizes the window to it; the window starts collapsed.
    set_expand(false);
    init_key_map();

    // Keys must reach this window's handlers, never a button.
    const auto buttons = findChildren<QPushButton *>();
    for (QPushButton *button : buttons)
        button->setFocusPolicy(Qt::NoFocus);
    // The window itself takes focus at once, so the first key press reaches its handlers.
    setFocus(Qt::OtherFocusReason);
}

Main_Widget::~Main_Widget()
{
    // A window destroyed without being closed still stops what it started.
    end_holds();
    stop_moves();
    // Frees only the Ui struct; the buttons it points to are children of this widget and are
    // destroyed by QWidget's destructor afterwards.
    delete ui;
    // Created without a parent, so nothing else would free it.
    delete frameless_helper;
}

void Main_Widget::set_background(const QString &path)
{
    // If the image fails to load, the pixmap is null and the window is resized to 0 by 0.
    background.load(path);
    resize(background.width(), background.height());
}

void Main_Widget::set_expand(bool expand)
{
    expanded = expand;
    // bg_top for the collapsed window, bg_all for the expanded one; the window takes whichever
    // size that image has.
    set_background(expand ? QStringLiteral(":/img/bg_all.png")
                          : QStringLiteral(":/img/bg_top.png"));
}

void Main_Widget::set_camera_icon(bool on)
{
    camera_icon_on = on;
    // Index 1 of the camera button's images; update repaints it at once instead of waiting for the
    // next paint.
    ui->btn_camera->set_pixmap(
        on ? QStringLiteral(":/img/camera1.png") : QStringLiteral(":/img/camera2.png"), 1);
    ui->btn_camera->update();
}

void Main_Widget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Draws only the pixmap at the origin; with the translucent background set in the constructor,
    // the pixels the image leaves transparent are not filled in.
    painter.drawPixmap(0, 0, background);
}

void Main_Widget::btn_logo_clicked()
{
    // Each click flips between the two backgrounds and therefore between the two window sizes.
    set_expand(!expanded);
    reset_preset_mode();
}

void Main_Widget::connect_clicked()
{
    const Connection connections[] = {
        {ui->btn_left, SLOT(btn_left_clicked())},
        {ui->btn_right, SLOT(btn_right_clicked())},
        {ui->btn_top, SLOT(btn_top_clicked())},
        {ui->btn_bottom, SLOT(btn_bottom_clicked())},
        {ui->btn_tele, SLOT(btn_tele_clicked())},
        {ui->btn_wide, SLOT(btn_wide_clicked())},
        {ui->btn_set, SLOT(btn_set_clicked())},
        {ui->btn_clear, SLOT(btn_clear_clicked())},
        {ui->btn_1, SLOT(btn_1_clicked())},
        {ui->btn_2, SLOT(btn_2_clicked())},
        {ui->btn_3, SLOT(btn_3_clicked())},
        {ui->btn_4, SLOT(btn_4_clicked())},
        {ui->btn_5, SLOT(btn_5_clicked())},
        {ui->btn_6, SLOT(btn_6_clicked())},
        {ui->btn_7, SLOT(btn_7_clicked())},
        {ui->btn_mirror, SLOT(btn_mirror_clicked())},
        {ui->btn_flip, SLOT(btn_flip_clicked())},
        {ui->btn_near, SLOT(btn_near_clicked())},
        {ui->btn_far, SLOT(btn_far_clicked())},
        {ui->btn_setting, SLOT(btn_setting_clicked())},
        {ui->btn_camera, SLOT(btn_camera_clicked())},
        {ui->btn_min, SLOT(btn_min_clicked())},
        {ui->btn_close, SLOT(btn_close_clicked())},
        {ui->btn_logo, SLOT(btn_logo_clicked())},
    };
    for (const Connection &c : connections)
        connect(c.button, SIGNAL(clicked()), this, c.slot);
}

void Main_Widget::connect_long_clicked()
{
    const int msec = long_click_msec;
    const Long_Click_Button buttons[] = {
        {ui->btn_top, ":/img/arrow_top.png", SLOT(btn_top_long_clicked())},
        {ui->btn_bottom, ":/img/arrow_bottom.png", SLOT(btn_bottom_long_clicked())},
        {ui->btn_left, ":/img/arrow_left.png", SLOT(btn_left_long_cliked())},
        {ui->btn_right, ":/img/arrow_right.png", SLOT(btn_right_long_clicked())},
        {ui->btn_tele, nullptr, SLOT(btn_t_long_cliked())},
        {ui->btn_wide, nullptr, SLOT(btn_w_long_cliked())},
        {ui->btn_near, nullptr, SLOT(btn_n_long_clicked())},
        {ui->btn_far, nullptr, SLOT(btn_f_long_clicked())},
    };
    for (const Long_Click_Button &b : buttons) {
        // Only the four arrows get an image at index 3; the zoom and focus rows pass null and keep
        // their skin.
        if (b.strip)
            b.button->set_pixmap(QString::fromLatin1(b.strip), 3);
        b.button->set_long_click_enabled(true);
        b.button->set_long_click_time(msec);
        // The pan, tilt, zoom or focus their press starts runs until their
        // click: a hold that the window ends itself must still stop it. For
        // every other button the click is the action itself (privacy, a
        // preset, a dialog), which a press never let go must not perform.
        b.button->set_click_when_let_go(true);
        connect(b.button, SIGNAL(long_clicked()), this, b.slot);
    }
}

void Main_Widget::connect_pressed()
{
    // btn_min, btn_close and btn_logo are wired for clicked only, so pressing them emits nothing
    // that reaches this window.
    const Connection connections[] = {
        {ui->btn_left, SLOT(btn_left_pressed())},
        {ui->btn_right, SLOT(btn_right_pressed())},
        {ui->btn_top, SLOT(btn_top_pressed())},
        {ui->btn_bottom, SLOT(btn_bottom_pressed())},
        {ui->btn_tele, SLOT(btn_tele_pressed())},
        {ui->btn_wide, SLOT(btn_wide_pressed())},
        {ui->btn_set, SLOT(btn_set_pressed())},
        {ui->btn_clear, SLOT(btn_clear_pressed())},
        {ui->btn_1, SLOT(btn_1_pressed())},
        {ui->btn_2, SLOT(btn_2_pressed())},
        {ui->btn_3, SLOT(btn_3_pressed())},
        {ui->btn_4, SLOT(btn_4_pressed())},
        {ui->btn_5, SLOT(btn_5_pressed())},
        {ui->btn_6, SLOT(btn_6_pressed())},
        {ui->btn_7, SLOT(btn_7_pressed())},
        {ui->btn_mirror, SLOT(btn_mirror_pressed())},
        {ui->btn_flip, SLOT(btn_flip_pressed())},
        {ui->btn_near, SLOT(btn_near_pressed())},
        {ui->btn_far, SLOT(btn_far_pressed())},
        {ui->btn_setting, SLOT(btn_setting_pressed())},
        {ui->btn_camera, SLOT(btn_camera_pressed())},
    };
    for (const Connection &c : connections)
        connect(c.button, SIGNAL(pressed()), this, c.slot);
}

void Main_Widget::connect_holding()
{
    // The same 21 buttons as the pressed table, each connected to its own holding slot.
    const Connection connections[] = {
        {ui->btn_left, SLOT(btn_left_holding())},
        {ui->btn_right, SLOT(btn_right_holding())},
        {ui->btn_top, SLOT(btn_top_holding())},
        {ui->btn_bottom, SLOT(btn_bottom_holding())},
        {ui->btn_tele, SLOT(btn_tele_holding())},
        {ui->btn_wide, SLOT(btn_wide_holding())},
        {ui->btn_set, SLOT(btn_set_holding())},
        {ui->btn_clear, SLOT(btn_clear_holding())},
        {ui->btn_1, SLOT(btn_1_holding())},
        {ui->btn_2, SLOT(btn_2_holding())},
        {ui->btn_3, SLOT(btn_3_holding())},
        {ui->btn_4, SLOT(btn_4_holding())},
        {ui->btn_5, SLOT(btn_5_holding())},
        {ui->btn_6, SLOT(btn_6_holding())},
        {ui->btn_7, SLOT(btn_7_holding())},
        {ui->btn_mirror, SLOT(btn_mirror_holding())},
        {ui->btn_flip, SLOT(btn_flip_holding())},
        {ui->btn_near, SLOT(btn_near_holding())},
        {ui->btn_far, SLOT(btn_far_holding())},
        {ui->btn_setting, SLOT(btn_setting_holding())},
        {ui->btn_camera, SLOT(btn_camera_holding())},
    };
    for (const Connection &c : connections)
        connect(c.button, SIGNAL(holding()), this, c.slot);
}

void Main_Widget::btn_released(QPushButton *button)
{
    // Logs a release with the button's text; it takes the button as a parameter rather than
    // reading sender().
    write_button_line(" button released --->", button_text(button));
}

void Main_Widget::btn_longpress_released(QPushButton *button)
{
    write_button_line(" button long click --->", button_text(button));
}

void Main_Widget::test_pressed(QObject *sender)
{
    // sender is the object whose signal called the slot, so the line names the button that was
    // pressed.
    write_button_line(" pressed event --->", button_text(sender));
}

void Main_Widget::test_holding(QObject *sender)
{
    write_button_line(" holding --->", button_text(sender));
}

// Buttons whose press or hold only leaves a line.
void Main_Widget::btn_camera_pressed()
{
    test_pressed(sender());
}
void Main_Widget::btn_set_pressed()
{
    test_pressed(sender());
}
void Main_Widget::btn_clear_pressed()
{
    test_pressed(sender());
}
void Main_Widget::btn_1_pressed()
{
    test_pressed(sender());
}
void Main_Widget::btn_2_pressed()
{
    test_pressed(sender());
}
void Main_Widget::btn_3_pressed()
{
    test_pressed(sender());
}
void Main_Widget::btn_4_pressed()
{
    test_pressed(sender());
}
void Main_Widget::btn_5_pressed()
{
    test_pressed(sender());
}
void Main_Widget::btn_6_pressed()
{
    test_pressed(sender());
}
void Main_Widget::btn_7_pressed()
{
    test_pressed(sender());
}
void Main_Widget::btn_mirror_pressed()
{
    test_pressed(sender());
}
void Main_Widget::btn_flip_pressed()
{
    test_pressed(sender());
}
void Main_Widget::btn_setting_pressed()
{
    test_pressed(sender());
}

// The arrow buttons' holding slots log only; nothing in them moves the camera.
void Main_Widget::btn_left_holding()
{
    test_holding(sender());
}
void Main_Widget::btn_right_holding()
{
    test_holding(sender());
}
void Main_Widget::btn_top_holding()
{
    test_holding(sender());
}
void Main_Widget::btn_bottom_holding()
{
    test_holding(sender());
}
void Main_Widget::btn_camera_holding()
{
    test_holding(sender());
}
void Main_Widget::btn_set_holding()
{
    test_holding(sender());
}
void Main_Widget::btn_clear_holding()
{
    test_holding(sender());
}
// The digit slots differ only in which button sender() is, and so in the text that ends the line.
void Main_Widget::btn_1_holding()
{
    test_holding(sender());
}
void Main_Widget::btn_2_holding()
{
    test_holding(sender());
}
void Main_Widget::btn_3_holding()
{
    test_holding(sender());
}
void Main_Widget::btn_4_holding()
{
    test_holding(sender());
}
void Main_Widget::btn_5_holding()
{
    test_holding(sender());
}
void Main_Widget::btn_6_holding()
{
    test_holding(sender());
}
void Main_Widget::btn_7_holding()
{
    test_holding(sender());
}
void Main_Widget::btn_mirror_holding()
{
    test_holding(sender());
}
void Main_Widget::btn_flip_holding()
{
    test_holding(sender());
}
// The last holding slot; like all the others it passes sender() on and writes one line.
void Main_Widget::btn_setting_holding()
{
    test_holding(sender());
}
