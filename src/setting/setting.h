/*
 * Declares the image-settings dialog: seven rows, each a slider whose value, range and auto box
 * the main window reads and writes through the get_ and set_ accessors, plus a mains-frequency
 * list. Public slots pass row and list changes to the camera; private slots keep each row's value
 * box and auto box in step with its slider.
 */
#pragma once

#include <QDialog>
#include <QPixmap>

class NcFramelessHelper;
class QCheckBox;
class QLineEdit;
class QPaintEvent;
class QResizeEvent;
class QSlider;

namespace Ui {
class Ui_Setting;
}

// Modal image-settings dialog. The main window fills it while the shared init
// flag is 0; once the flag is set, every change goes to the camera at once.
class Setting : public QDialog
{
    Q_OBJECT

public:
    explicit Setting(QWidget *parent);
    ~Setting() override;

    int get_brightness();
    void set_brightness(int value);
    void set_brightness_range(int minimum, int maximum);
    // Checking the box disables the row's slider and parks it; unchecking restores the value it
    // had.
    void set_brightness_auto(bool on);
    bool get_brightness_auto();

    int get_contrast();
    void set_contrast(int value);
    void set_contrast_range(int minimum, int maximum);
    void set_contrast_auto(bool on);
    bool get_contrast_auto();

    int get_saturation();
    void set_saturation(int value);
    void set_saturation_range(int minimum, int maximum);
    void set_saturation_auto(bool on);
    bool get_saturation_auto();

    int get_sharpness();
    void set_sharpness(int value);
    void set_sharpness_range(int minimum, int maximum);
    void set_sharpness_auto(bool on);
    bool get_sharpness_auto();

    int get_gamma();
    void set_gamma(int value);
    void set_gamma_range(int minimum, int maximum);
    void set_gamma_auto(bool on);
    bool get_gamma_auto();

    int get_white_balance();
    void set_white_balance(int value);
    void set_white_balance_range(int minimum, int maximum);
    void set_white_balance_auto(bool on);
    bool get_white_balance_auto();

    int get_zoom();
    void set_zoom(int value);
    void set_zoom_range(int minimum, int maximum);
    void set_zoom_auto(bool on);
    bool get_zoom_auto();

    // Both speak in the item's stored hz, not the list index; set_frequency ignores a value with
    // no item.
    int get_frequency();
    void set_frequency(int hz);

public slots:
    void brightness_changed(int v);
    void contrast_changed(int v);
    void saturation_changed(int v);
    void sharpness_changed(int v);
    void gamma_changed(int v);
    void white_balance_changed(int v);
    void zoom_changed(int v);
    // Receives the list index, not the hz value.
    void frequency_changed(int index);
    // Receives the check state passed by stateChanged.
    void autowhitebalancechecked(int v);
    // Writes a flag shared by every dialog, not one per instance.
    void setinitflag(int v);

private slots:
    void slider_changed(int value);
    void checkbox_changed(int state);
    void btn_default_clicked();
    void btn_ok_clicked();
    void btn_cancel_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void init_dialog();
    void bind_slider(QSlider *slider, QLineEdit *edit, const char *slot);
    void bind_checkbox(QCheckBox *checkbox, QSlider *slider, const char *slot);
    void release_sliders();

    NcFramelessHelper *frameless_helper;
    Ui::Ui_Setting *ui;
    // Rebuilt at each size change; paintEvent draws it and its mask shapes the window.
    QPixmap background;
};
