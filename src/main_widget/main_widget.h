// The main control window: a frameless, image-skinned panel that turns clicks,
// holds and key presses into camera commands.
#pragma once

#include <QHash>
#include <QPixmap>
#include <QString>
#include <QVector>
#include <QWidget>

class NcFramelessHelper;
class QCloseEvent;
class QFocusEvent;
class QHideEvent;
class QKeyEvent;
class QObject;
class QPaintEvent;
class QPushButton;
class State_Button;

namespace Ui {
class Ui_Main;
}

class Main_Widget : public QWidget
{
    Q_OBJECT

public:
    explicit Main_Widget(QWidget *parent = nullptr);
    ~Main_Widget() override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    // The order of these slots is the order of the meta-object's table.
    void btn_left_clicked();
    void btn_right_clicked();
    void btn_top_clicked();
    void btn_bottom_clicked();
    void btn_camera_clicked();
    void btn_tele_clicked();
    void btn_wide_clicked();
    void btn_set_clicked();
    void btn_clear_clicked();
    void btn_1_clicked();
    void btn_2_clicked();
    void btn_3_clicked();
    void btn_4_clicked();
    void btn_5_clicked();
    void btn_6_clicked();
    void btn_7_clicked();
    void btn_mirror_clicked();
    void btn_flip_clicked();
    void btn_near_clicked();
    void btn_far_clicked();
    void btn_setting_clicked(); // defined in main_widget_settings.cpp

    void btn_left_long_cliked();
    void btn_right_long_clicked();
    void btn_top_long_clicked();
    void btn_bottom_long_clicked();
    void btn_t_long_cliked();
    void btn_w_long_cliked();
    void btn_n_long_clicked();
    void btn_f_long_clicked();

    void btn_left_pressed();
    void btn_right_pressed();
    void btn_top_pressed();
    void btn_bottom_pressed();
    void btn_camera_pressed();
    void btn_tele_pressed();
    void btn_wide_pressed();
    void btn_set_pressed();
    void btn_clear_pressed();
    void btn_1_pressed();
    void btn_2_pressed();
    void btn_3_pressed();
    void btn_4_pressed();
    void btn_5_pressed();
    void btn_6_pressed();
    void btn_7_pressed();
    void btn_mirror_pressed();
    void btn_flip_pressed();
    void btn_near_pressed();
    void btn_far_pressed();
    void btn_setting_pressed();

    void btn_left_holding();
    void btn_right_holding();
    void btn_top_holding();
    void btn_bottom_holding();
    void btn_camera_holding();
    void btn_tele_holding();
    void btn_wide_holding();
    void btn_set_holding();
    void btn_clear_holding();
    void btn_1_holding();
    void btn_2_holding();
    void btn_3_holding();
    void btn_4_holding();
    void btn_5_holding();
    void btn_6_holding();
    void btn_7_holding();
    void btn_mirror_holding();
    void btn_flip_holding();
    void btn_near_holding();
    void btn_far_holding();
    void btn_setting_holding();

    void btn_close_clicked();
    void btn_min_clicked();
    void btn_logo_clicked();

private:
    void connect_clicked();
    void connect_long_clicked();
    void connect_pressed();
    void connect_holding();

    void set_background(const QString &path);
    void set_expand(bool expand);
    void set_camera_icon(bool on);
    void init_key_map();
    int find_key_hold(const QKeyEvent *event) const;
    bool repeat_from_elsewhere(const QKeyEvent *event);
    bool held_by_key(const QObject *button) const;
    bool held_by_mouse(const State_Button *button) const;
    void end_key_holds();
    void end_mouse_holds();
    void end_holds();
    void stop_moves();
    void reset_preset_mode();
    void do_preset(unsigned char mode, unsigned char preset);

    void btn_released(QPushButton *button);
    void btn_longpress_released(QPushButton *button);
    void test_pressed(QObject *sender);
    void test_holding(QObject *sender);

    Ui::Ui_Main *ui;
    NcFramelessHelper *frameless_helper;
    QPixmap background;
    bool expanded = false;
    bool camera_icon_on;
    QHash<int, State_Button *> key_map;

    // A mapped key that is down and the button its press took. Its release is
    // found by the physical key, which keeps its scan code whatever the
    // modifiers make of its key code by then.
    struct Key_Hold
    {
        quint32 scan_code; // 0 where the platform gives none
        int key;
        State_Button *button;
    };
    static bool same_key(const Key_Hold &entry, const QKeyEvent *event);
    static int find_key(const QVector<Key_Hold> &keys, const QKeyEvent *event);
    // In the order the keys went down.
    QVector<Key_Hold> key_holds;
    // Mapped keys that went down in another window and are repeating here
    // (the keyboard came to this window meanwhile): their repeats are not
    // presses of this window. Only scan_code and key are used.
    QVector<Key_Hold> keys_down_elsewhere;
    // The latest release of a mapped key whose press this window did not
    // take, and its moment (0: none).
    Key_Hold foreign_release = {0, 0, nullptr};
    ulong foreign_release_time = 0;

    // The buttons of the key map that a left press of the mouse holds, as
    // far as their presses and releases have passed this window's filter.
    QVector<const QObject *> mouse_holds;

    // The direction of the pan and tilt this window started and has not
    // stopped: -1, +1, or 0 when the axis is still.
    int pan_moving = 0;
    int tilt_moving = 0;
};
