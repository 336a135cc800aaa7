// Presets, privacy, mirror and flip, and the window buttons.
#include "main_widget.h"

#include "camera_control.h"
#include "common_button.h"
#include "state_button.h"
#include "ui_main.h"

namespace {

enum : unsigned char { preset_clear = 0, preset_store = 1, preset_recall = 2 };

// What the next preset button does; most other clicks put it back to recall.
unsigned char preset_mode = preset_recall;

// The states the window last asked the camera for.
bool mirror_on = false;
bool flip_on = false;
bool privacy_on = false;

// Stands for "not read": differs from both privacy states, so a click whose
// read could not reach the camera still sends the state the user asked for
// rather than assuming the camera already has it.
const unsigned char privacy_unknown = 0xff;

} // namespace

void Main_Widget::reset_preset_mode()
{
    preset_mode = preset_recall;
}

void Main_Widget::do_preset(unsigned char mode, unsigned char preset)
{
    switch (mode) {
    case preset_clear:
        ClearPreset(preset);
        break;
    case preset_store:
        SetPreset(preset);
        break;
    case preset_recall:
        CallPreset(preset);
        break;
    default:
        break;
    }
}

void Main_Widget::btn_set_clicked()
{
    preset_mode = preset_store;
    btn_released(ui->btn_set);
}

void Main_Widget::btn_clear_clicked()
{
    preset_mode = preset_clear;
    btn_released(ui->btn_clear);
}

void Main_Widget::btn_1_clicked()
{
    do_preset(preset_mode, 1);
    btn_released(ui->btn_1);
    reset_preset_mode();
}

void Main_Widget::btn_2_clicked()
{
    do_preset(preset_mode, 2);
    btn_released(ui->btn_2);
    reset_preset_mode();
}

void Main_Widget::btn_3_clicked()
{
    do_preset(preset_mode, 3);
    btn_released(ui->btn_3);
    reset_preset_mode();
}

void Main_Widget::btn_4_clicked()
{
    do_preset(preset_mode, 4);
    btn_released(ui->btn_4);
    reset_preset_mode();
}

void Main_Widget::btn_5_clicked()
{
    do_preset(preset_mode, 5);
    btn_released(ui->btn_5);
    reset_preset_mode();
}

void Main_Widget::btn_6_clicked()
{
    do_preset(preset_mode, 6);
    btn_released(ui->btn_6);
    reset_preset_mode();
}

void Main_Widget::btn_7_clicked()
{
    do_preset(preset_mode, 7);
    btn_released(ui->btn_7);
    reset_preset_mode();
}

// The icon and the flag follow the click whatever the camera answers; the
// camera is written only when it is not already in the asked-for state.
void Main_Widget::btn_camera_clicked()
{
    set_camera_icon(!camera_icon_on);
    privacy_on = !privacy_on;
    unsigned char status = privacy_unknown;
    GetPrivacyStatus(&status);
    if (status != (privacy_on ? 1 : 0))
        SetPrivacyStatus(privacy_on ? 1 : 0);
    reset_preset_mode();
}

// The register checks use the interfaces of the last opening, hence the
// explicit OpenDevice. Every write carries both flags.
void Main_Widget::btn_mirror_clicked()
{
    mirror_on = !mirror_on;
    if (!OpenDevice())
        return;
    if (!CheckBridgeFlag())
        return;
    if (CheckSensorId())
        SetMirrorFlip(mirror_on, flip_on);
    btn_released(ui->btn_mirror);
    reset_preset_mode();
}

void Main_Widget::btn_flip_clicked()
{
    flip_on = !flip_on;
    if (!OpenDevice())
        return;
    if (!CheckBridgeFlag())
        return;
    if (CheckSensorId())
        SetMirrorFlip(mirror_on, flip_on);
    btn_released(ui->btn_flip);
    reset_preset_mode();
}

void Main_Widget::btn_close_clicked()
{
    close();
}

void Main_Widget::btn_min_clicked()
{
    showMinimized();
}
