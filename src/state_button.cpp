#include "state_button.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>

// Looks out for a popup while the button is held: a popup takes the mouse
// and the keyboard, so the hold's release would go to it.
class State_Button::Popup_Watch : public QObject
{
public:
    explicit Popup_Watch(State_Button *button) : QObject(button), button(button) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->windowType() == Qt::Popup)
            button->let_go();
        return false;
    }

private:
    State_Button *button;
};

State_Button::State_Button(QWidget *parent) : QPushButton(parent)
{
    setStyleSheet(QStringLiteral("QPushButton{background:transparent;}"));
}

State_Button::~State_Button()
{
    if (grabbing)
        releaseMouse();
    delete popup_watch;
    delete holding_timer;
    delete press_time;
}

void State_Button::set_pixmap(const QString &path, int count)
{
    QPixmap strip;
    strip.load(path); // a path that does not load leaves an empty strip
    set_pixmap(strip, count);
}

void State_Button::set_pixmap(const QPixmap &strip, int count)
{
    // Fewer than one frame would divide by zero; a whole strip is one frame.
    if (count < 1)
        count = 1;
    pixmap_mode = 1;
    pixmap = strip;
    frame_count = count;
    frame_width = strip.width() / count;
    frame_height = strip.height();
}

void State_Button::set_back_pixmap(const QString &path, int count)
{
    set_pixmap(path, count);
    pixmap_mode = 2;
}

void State_Button::set_back_pixmap(const QPixmap &strip, int count)
{
    set_pixmap(strip, count);
    pixmap_mode = 2;
}

void State_Button::set_long_click_enabled(bool enabled)
{
    long_click_enabled = enabled;
}

void State_Button::set_long_click_time(int msec)
{
    long_click_time = msec;
}

void State_Button::set_holding_interval(int msec)
{
    holding_interval = msec;
}

void State_Button::emit_long_clicked()
{
    emit long_clicked();
}

void State_Button::set_click_when_let_go(bool on)
{
    click_when_let_go = on;
}

void State_Button::let_go()
{
    if (!held)
        return;
    QMouseEvent release(QEvent::MouseButtonRelease,
                        click_when_let_go ? QPointF(1, 1) : QPointF(-1, -1), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    mouseReleaseEvent(&release);
}

void State_Button::mousePressEvent(QMouseEvent *e)
{
    // A left press that lands elsewhere reaches this button only through a
    // grab it holds for another mouse button. It is not a press of this
    // button: the base ignores it too, so it goes on to the window.
    if (e->button() == Qt::LeftButton && !rect().contains(e->pos())) {
        QPushButton::mousePressEvent(e);
        return;
    }

    if (e->button() == Qt::LeftButton) {
        held = true;
        state = 2;
        if (long_click_enabled) {
            delete press_time;
            press_time = new QElapsedTimer;
            press_time->start();
        }
        // The toolkit follows a press, its moves and its release, only when
        // it was the first mouse button down. Another button went down
        // first, where none of our widgets took it (the desktop, a window
        // the dialog blocked): the hold takes the mouse, or its release would
        // never reach it.
        if ((e->buttons() & ~Qt::LeftButton) && !QWidget::mouseGrabber()) {
            grabMouse();
            grabbing = true;
        }
        if (!popup_watch)
            popup_watch = new Popup_Watch(this);
        QCoreApplication::instance()->installEventFilter(popup_watch);
        update();
    }

    QPushButton::mousePressEvent(e);

    // Any press during a hold restarts the period; at most one timer runs.
    if (held) {
        delete holding_timer;
        holding_timer = new QTimer;
        connect(holding_timer, SIGNAL(timeout()), this, SIGNAL(holding()));
        holding_timer->start(holding_interval);
    }
}

void State_Button::mouseReleaseEvent(QMouseEvent *e)
{
    const bool ended_hold = held;
    bool inside = false;
    if (held) {
        held = false;
        inside = rect().contains(e->pos());
        state = 0;
        update();
        if (grabbing) {
            grabbing = false;
            releaseMouse();
        }
        QCoreApplication::instance()->removeEventFilter(popup_watch);
    }

    // The base only gets a release outside the button, so it just lifts the
    // button and never emits released() or clicked() itself. A hold ended by
    // another mouse button's release lifts it as the left's would: otherwise
    // the base, still pressed, would put it down again and emit pressed()
    // when the pointer comes back in with the left button down.
    const Qt::MouseButton lifted = ended_hold ? Qt::LeftButton : e->button();
    QMouseEvent outside(e->type(), QPointF(-1, -1), lifted, e->buttons(), e->modifiers());
    QPushButton::mouseReleaseEvent(&outside);
    // A release that ended no hold of this button belongs to whoever took
    // its press: the window, for a press this button let pass.
    e->setAccepted(ended_hold);

    delete holding_timer;
    holding_timer = nullptr;

    // Long click switched on during a hold leaves no press clock: that
    // release counts as a short click.
    const bool long_click =
        long_click_enabled && press_time && press_time->elapsed() >= long_click_time;
    delete press_time;
    press_time = nullptr;

    if (!inside)
        return;
    if (long_click)
        emit long_clicked();
    else
        emit clicked(false);
}

void State_Button::enterEvent(QEvent *e)
{
    state = 1;
    update();
    QWidget::enterEvent(e);
}

void State_Button::leaveEvent(QEvent *e)
{
    state = 0;
    update();
    QWidget::leaveEvent(e);
}

void State_Button::paintEvent(QPaintEvent *)
{
    if (pixmap_mode == 2)
        draw_frame();
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.state &= ~QStyle::State_HasFocus;
        painter.drawControl(QStyle::CE_PushButton, option);
    }
    if (pixmap_mode == 1)
        draw_frame();
}

void State_Button::draw_frame()
{
    int index = state;
    if (!isEnabled())
        index = 3;
    else if (isChecked())
        index = frame_count > 4 ? 4 : 1;
    if (index >= frame_count)
        index = 0;

    QPainter painter(this);
    painter.drawPixmap((width() - frame_width) / 2, (height() - frame_height) / 2, pixmap,
                       frame_width * index, 0, frame_width, frame_height);
}
