// Direction pad, zoom and focus.
#include "main_widget.h"

#include "camera_control.h"
#include "common_button.h"
#include "state_button.h"
#include "ui_main.h"

#include <QDebug>

namespace {

// Extension-unit steps as the press slots last read or wrote them.
int zoom_step = 0;
unsigned char focus_step = 0;

void write_step_line(const QString &text, const char *what, int value)
{
    qDebug() << " pressed event --->" << text << what << value;
}

} // namespace

// A move runs from the press until a click or long click stops its axis; a
// release outside the arrow lets it go on, so the window remembers it for its
// close.
void Main_Widget::btn_left_pressed()
{
    MoveLeftStart();
    pan_moving = -1;
    test_pressed(sender());
}

void Main_Widget::btn_right_pressed()
{
    MoveRightStart();
    pan_moving = 1;
    test_pressed(sender());
}

void Main_Widget::btn_top_pressed()
{
    MoveUpStart();
    tilt_moving = 1;
    test_pressed(sender());
}

void Main_Widget::btn_bottom_pressed()
{
    MoveDownStart();
    tilt_moving = -1;
    test_pressed(sender());
}

void Main_Widget::btn_left_clicked()
{
    MoveLeftStop();
    pan_moving = 0;
    btn_released(ui->btn_left);
    reset_preset_mode();
}

void Main_Widget::btn_right_clicked()
{
    MoveRightStop();
    pan_moving = 0;
    btn_released(ui->btn_right);
    reset_preset_mode();
}

void Main_Widget::btn_top_clicked()
{
    MoveUpStop();
    tilt_moving = 0;
    btn_released(ui->btn_top);
    reset_preset_mode();
}

void Main_Widget::btn_bottom_clicked()
{
    MoveDownStop();
    tilt_moving = 0;
    btn_released(ui->btn_bottom);
    reset_preset_mode();
}

// The long-click slots write their line before the stop.
void Main_Widget::btn_left_long_cliked()
{
    btn_longpress_released(ui->btn_left);
    MoveLeftStop();
    pan_moving = 0;
    reset_preset_mode();
}

void Main_Widget::btn_right_long_clicked()
{
    btn_longpress_released(ui->btn_right);
    MoveRightStop();
    pan_moving = 0;
    reset_preset_mode();
}

void Main_Widget::btn_top_long_clicked()
{
    btn_longpress_released(ui->btn_top);
    MoveUpStop();
    tilt_moving = 0;
    reset_preset_mode();
}

void Main_Widget::btn_bottom_long_clicked()
{
    btn_longpress_released(ui->btn_bottom);
    MoveDownStop();
    tilt_moving = 0;
    reset_preset_mode();
}

// A press takes one extension-unit zoom step within 0..10; the camera's
// reply is trusted as read (signed), so an out-of-range value stays put.
void Main_Widget::btn_tele_pressed()
{
    GetZoomStep(&zoom_step);
    if (zoom_step >= 10)
        return;
    ++zoom_step;
    SetZoomStep(static_cast<unsigned char>(zoom_step));
    write_step_line(ui->btn_tele->text(), "zoom:", zoom_step);
    test_pressed(sender());
}

void Main_Widget::btn_wide_pressed()
{
    GetZoomStep(&zoom_step);
    if (zoom_step <= 0)
        return;
    --zoom_step;
    SetZoomStep(static_cast<unsigned char>(zoom_step));
    write_step_line(ui->btn_wide->text(), "zoom:", zoom_step);
    test_pressed(sender());
}

// Holding zooms continuously through the standard zoom property.
void Main_Widget::btn_tele_holding()
{
    ZoomInc();
    test_holding(sender());
}

void Main_Widget::btn_wide_holding()
{
    ZoomDec();
    test_holding(sender());
}

void Main_Widget::btn_tele_clicked()
{
    btn_released(ui->btn_tele);
    reset_preset_mode();
}

void Main_Widget::btn_wide_clicked()
{
    btn_released(ui->btn_wide);
    reset_preset_mode();
}

void Main_Widget::btn_t_long_cliked()
{
    btn_longpress_released(ui->btn_tele);
}

void Main_Widget::btn_w_long_cliked()
{
    btn_longpress_released(ui->btn_wide);
}

// Focus: the press resynchronises with the camera, the holding ticks step the
// window's copy. Near wraps 255 -> 0 (8-bit arithmetic); far stops at 0.
void Main_Widget::btn_near_pressed()
{
    GetFocusStep(&focus_step);
    btn_near_holding();
}

void Main_Widget::btn_far_pressed()
{
    GetFocusStep(&focus_step);
    btn_far_holding();
}

void Main_Widget::btn_near_holding()
{
    focus_step = static_cast<unsigned char>(focus_step + 1);
    SetFocusStep(focus_step);
    write_step_line(ui->btn_near->text(), "focus:", focus_step);
}

void Main_Widget::btn_far_holding()
{
    if (focus_step > 0)
        --focus_step;
    SetFocusStep(focus_step);
    write_step_line(ui->btn_far->text(), "focus:", focus_step);
}

void Main_Widget::btn_near_clicked()
{
    btn_released(ui->btn_near);
    reset_preset_mode();
}

void Main_Widget::btn_far_clicked()
{
    btn_released(ui->btn_far);
    reset_preset_mode();
}

void Main_Widget::btn_n_long_clicked()
{
    btn_longpress_released(ui->btn_near);
}

void Main_Widget::btn_f_long_clicked()
{
    btn_longpress_released(ui->btn_far);
}

// At the close nothing can stop a move any more: each axis still moving gets
// the stop of the direction it was started in.
void Main_Widget::stop_moves()
{
    if (pan_moving < 0)
        MoveLeftStop();
    else if (pan_moving > 0)
        MoveRightStop();
    if (tilt_moving > 0)
        MoveUpStop();
    else if (tilt_moving < 0)
        MoveDownStop();
    pan_moving = 0;
    tilt_moving = 0;
}
