#include "main_widget.h"

#include "camera_control.h"
#include "setting.h"
#include "ui_main.h"

void Main_Widget::btn_setting_clicked()
{
    btn_released(ui->btn_setting);
    reset_preset_mode();

    Setting dialog(this);
    dialog.setinitflag(0);

    dialog.set_brightness_range(-10, 10);
    dialog.set_contrast_range(1, 32);
    dialog.set_saturation_range(0, 20);
    dialog.set_sharpness_range(0, 10);
    dialog.set_gamma_range(100, 200);
    dialog.set_white_balance_range(2800, 6500);
    dialog.set_zoom_range(0, 10);

    // One variable for every read: a failed read leaves the previous value,
    // which the next slider clamps into its range. Starting at 0 keeps a failed
    // first read defined.
    int value = 0;
    GetBrightness(&value);
    dialog.set_brightness(value);
    GetContrast(&value);
    dialog.set_contrast(value);
    GetSaturation(&value);
    dialog.set_saturation(value);
    GetSharpness(&value);
    dialog.set_sharpness(value);
    GetGamma(&value);
    dialog.set_gamma(value);

    // Auto white balance always starts on, whatever mode the camera is in.
    dialog.set_white_balance_auto(true);
    GetWhiteBalance(&value);
    dialog.set_white_balance(value);

    GetPowerline(&value);
    dialog.set_frequency(value == 2 ? 60 : 50);

    GetZoomStep(&value);
    dialog.set_zoom(value);

    dialog.setinitflag(1);
    dialog.exec();
}
