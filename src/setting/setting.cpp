#include "setting.h"

#include "common_button.h"
#include "nc_frameless_helper.h"
#include "ui_setting.h"

#include <QAbstractItemView>
#include <QBitmap>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QSlider>

namespace {

// The row widgets are siblings under the dialog, so a plain QObject pointer
// in the property stays valid as long as the sender does.
template <typename T> T *widget_property(const QObject *object, const char *name)
{
    return qobject_cast<T *>(object->property(name).value<QObject *>());
}

} // namespace

Setting::Setting(QWidget *parent)
    : QDialog(parent), frameless_helper(nullptr), ui(new Ui::Ui_Setting()), background()
{
    frameless_helper = new NcFramelessHelper(this);
    frameless_helper->set_resizable(false);
    init_dialog();
}

Setting::~Setting()
{
    // The helper is also our child; deleting it first takes it out of the
    // children before QDialog tears them down.
    delete frameless_helper;
    delete ui;
}

void Setting::init_dialog()
{
    // Window flags first: changed on a dialog that already has its widgets,
    // they would restyle every one of them again.
    setWindowFlags(windowFlags() | Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground, true);
    ui->setupUi(this);
    frameless_helper->attach_widget(this);

    // The value boxes only mirror their sliders.
    const QList<QLineEdit *> edits = findChildren<QLineEdit *>();
    for (QLineEdit *edit : edits) {
        edit->setReadOnly(true);
        edit->setContextMenuPolicy(Qt::NoContextMenu);
    }

    ui->cbo_frequency->clear();
    ui->cbo_frequency->addItem(QStringLiteral("50HZ "), 50);
    ui->cbo_frequency->addItem(QStringLiteral("60HZ "), 60);
    ui->cbo_frequency->setItemDelegate(new NoFocusDelegate(this));
    // The list opens from the keyboard too, while the mouse holds a slider.
    ui->cbo_frequency->view()->window()->installEventFilter(this);
    // Connected only now, so filling the list runs no slot.
    connect(ui->cbo_frequency, SIGNAL(currentIndexChanged(int)), this,
            SLOT(frequency_changed(int)));

    bind_slider(ui->slider_brightness, ui->edt_brightness, SLOT(brightness_changed(int)));
    bind_slider(ui->slider_contrast, ui->edt_contrast, SLOT(contrast_changed(int)));
    bind_slider(ui->slider_saturation, ui->edt_saturation, SLOT(saturation_changed(int)));
    bind_slider(ui->slider_sharpness, ui->edt_sharpness, SLOT(sharpness_changed(int)));
    bind_slider(ui->slider_gamma, ui->edt_gamma, SLOT(gamma_changed(int)));
    bind_slider(ui->slider_white_balance, ui->edt_white_balance, SLOT(white_balance_changed(int)));
    bind_slider(ui->slider_zoom, ui->edt_zoom, SLOT(zoom_changed(int)));

    bind_checkbox(ui->chk_brightness, ui->slider_brightness, nullptr);
    bind_checkbox(ui->chk_contrast, ui->slider_contrast, nullptr);
    bind_checkbox(ui->chk_saturation, ui->slider_saturation, nullptr);
    bind_checkbox(ui->chk_sharpness, ui->slider_sharpness, nullptr);
    bind_checkbox(ui->chk_gamma, ui->slider_gamma, nullptr);
    bind_checkbox(ui->chk_zoom, ui->slider_zoom, nullptr);
    bind_checkbox(ui->chk_white_balance, ui->slider_white_balance,
                  SLOT(autowhitebalancechecked(int)));

    connect(ui->btn_default, SIGNAL(clicked()), this, SLOT(btn_default_clicked()));
    connect(ui->btn_ok, SIGNAL(clicked()), this, SLOT(btn_ok_clicked()));
    connect(ui->btn_close, SIGNAL(clicked()), this, SLOT(btn_cancel_clicked()));

    // The camera has an automatic mode for white balance only.
    ui->chk_brightness->setEnabled(false);
    ui->chk_contrast->setEnabled(false);
    ui->chk_saturation->setEnabled(false);
    ui->chk_sharpness->setEnabled(false);
    ui->chk_gamma->setEnabled(false);
    ui->chk_zoom->setEnabled(false);
}

void Setting::bind_slider(QSlider *slider, QLineEdit *edit, const char *slot)
{
    slider->setProperty("edit", QVariant::fromValue<QObject *>(edit));
    connect(slider, SIGNAL(valueChanged(int)), this, SLOT(slider_changed(int)));
    if (slot)
        connect(slider, SIGNAL(valueChanged(int)), this, slot);
}

void Setting::bind_checkbox(QCheckBox *checkbox, QSlider *slider, const char *slot)
{
    checkbox->setProperty("slider", QVariant::fromValue<QObject *>(slider));
    connect(checkbox, SIGNAL(stateChanged(int)), this, SLOT(checkbox_changed(int)));
    if (slot)
        connect(checkbox, SIGNAL(stateChanged(int)), this, slot);
}

void Setting::slider_changed(int value)
{
    QSlider *slider = qobject_cast<QSlider *>(sender());
    if (!slider)
        return;
    if (QLineEdit *edit = widget_property<QLineEdit>(slider, "edit"))
        edit->setText(QString::number(value));
}

void Setting::checkbox_changed(int state)
{
    Q_UNUSED(state); // the box's own checked state decides
    QCheckBox *checkbox = qobject_cast<QCheckBox *>(sender());
    if (!checkbox)
        return;
    QSlider *slider = widget_property<QSlider>(checkbox, "slider");
    if (!slider)
        return;
    const bool checked = checkbox->isChecked();
    slider->setEnabled(!checked);
    if (checked) {
        // Park the slider at its minimum and remember where it stood.
        slider->setProperty("_old_", slider->value());
        slider->setValue(0);
    } else {
        slider->setValue(slider->property("_old_").toInt());
    }
}

// The frequency list's popup takes the mouse, and with it the release of a
// press on a slider's groove: the slider would page on by itself.
bool Setting::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched == ui->cbo_frequency->view()->window())
        release_sliders();
    return QDialog::eventFilter(watched, event);
}

// A slider that holds no press ignores the release.
void Setting::release_sliders()
{
    const QList<QSlider *> sliders = findChildren<QSlider *>();
    for (QSlider *slider : sliders) {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-1, -1), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(slider, &release);
    }
}

void Setting::btn_ok_clicked()
{
    accept();
}

void Setting::btn_cancel_clicked()
{
    close();
}

void Setting::resizeEvent(QResizeEvent *event)
{
    if (event->size() == event->oldSize())
        return;
    const QPixmap image(QStringLiteral(":/img/setting_bg.png"));
    background = image.scaled(event->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    clearMask();
    setMask(background.mask());
}

void Setting::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.drawPixmap(0, 0, background);
}
