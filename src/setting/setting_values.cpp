/*
 * Implements the row accessors and the slots that pass user changes on to the camera. The
 * accessors only touch the widgets, but each change they make emits the widgets' signals, so the
 * change slots run either way; those reach the camera only while init_flag is nonzero.
 */
#include "setting.h"

#include "camera_control.h"
#include "ui_setting.h"

#include <QDebug>

// Shared by every dialog: 0 while the main window fills one in, so the values
// read from the camera are not written straight back to it.
static int init_flag = 0;

// Each row needs a slider_<row> and a chk_<row> widget; the macro gives it five accessors.
#define SETTING_ROW_ACCESSORS(row)                                                                 \
    int Setting::get_##row()                                                                       \
    {                                                                                              \
        return ui->slider_##row->value();                                                          \
    }                                                                                              \
    void Setting::set_##row(int value)                                                             \
    {                                                                                              \
        ui->slider_##row->setValue(value);                                                         \
    }                                                                                              \
    void Setting::set_##row##_range(int minimum, int maximum)                                      \
    {                                                                                              \
        ui->slider_##row->setMinimum(minimum);                                                     \
        ui->slider_##row->setMaximum(maximum);                                                     \
    }                                                                                              \
    void Setting::set_##row##_auto(bool on)                                                        \
    {                                                                                              \
        ui->chk_##row->setChecked(on);                                                             \
    }                                                                                              \
    bool Setting::get_##row##_auto()                                                               \
    {                                                                                              \
        return ui->chk_##row->isChecked();                                                         \
    }

SETTING_ROW_ACCESSORS(brightness)
SETTING_ROW_ACCESSORS(contrast)
SETTING_ROW_ACCESSORS(saturation)
SETTING_ROW_ACCESSORS(sharpness)
SETTING_ROW_ACCESSORS(gamma)
SETTING_ROW_ACCESSORS(white_balance)
SETTING_ROW_ACCESSORS(zoom)

#undef SETTING_ROW_ACCESSORS

int Setting::get_frequency()
{
    // With no current item the data is invalid and the result is 0.
    return ui->cbo_frequency->currentData(Qt::UserRole).toInt();
}

void Setting::set_frequency(int hz)
{
    // An hz with no matching item returns -1 and leaves the selection as it was.
    const int index =
        ui->cbo_frequency->findData(hz, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index != -1)
        ui->cbo_frequency->setCurrentIndex(index);
}

void Setting::setinitflag(int v)
{
    init_flag = v;
}

void Setting::brightness_changed(int v)
{
    qDebug() << "brightness_changed(" << v << ")";
    if (init_flag)
        SetBrightness(v);
}

void Setting::contrast_changed(int v)
{
    qDebug() << "contrast_changed(" << v << ")";
    if (init_flag)
        SetContrast(v);
}

void Setting::saturation_changed(int v)
{
    qDebug() << "saturation_changed(" << v << ")";
    if (init_flag)
        SetSaturation(v);
}

void Setting::sharpness_changed(int v)
{
    if (init_flag)
        SetSharpness(v);
}

void Setting::gamma_changed(int v)
{
    if (init_flag)
        SetGamma(v);
}

void Setting::white_balance_changed(int v)
{
    if (init_flag)
        SetWhiteBalance(v);
}

void Setting::zoom_changed(int v)
{
    // The slider's range 0 to 10 fits the camera's one-byte step.
    if (init_flag)
        SetZoomStep(static_cast<unsigned char>(v));
}

void Setting::frequency_changed(int index)
{
    qDebug() << "frequency_changed(" << index << ")";
    // Index 1 sends 2; index 0, or -1 for an emptied list, sends 1.
    if (init_flag)
        SetPowerline(index == 1 ? 2 : 1);
}

void Setting::autowhitebalancechecked(int v)
{
    qDebug() << "autowhitebalancechecked(" << v << ")";
    if (!init_flag)
        return;
    // Runs after checkbox_changed, connected earlier, so 6500 replaces both the parked and the
    // restored value as far as the slider's range allows; if the value changes, the slider's own
    // signal already sends it through white_balance_changed before the call below.
    set_white_balance(6500);
    if (v)
        SetWhiteBalanceAuto(6500);
    else
        SetWhiteBalance(6500);
}

// Each setter goes through the widgets' signals, so with the flag set every default also reaches
// the camera; set_frequency(60) selects the item whose data is 60.
void Setting::btn_default_clicked()
{
    set_brightness(1);
    set_contrast(17);
    set_saturation(7);
    set_sharpness(5);
    set_gamma(180);
    set_white_balance_auto(true);
    set_white_balance(6500);
    set_zoom(0);
    set_frequency(60);
}
