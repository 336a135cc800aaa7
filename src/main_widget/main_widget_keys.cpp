// The key map: keys that press and release the form's buttons, and the end of
// a key's hold when the window stops receiving that key.
#include "main_widget.h"

#include "state_button.h"
#include "ui_main.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

void Main_Widget::init_key_map()
{
    key_map.insert(Qt::Key_T, ui->btn_tele);
    key_map.insert(Qt::Key_W, ui->btn_wide);
    key_map.insert(Qt::Key_N, ui->btn_near);
    key_map.insert(Qt::Key_F, ui->btn_far);
    key_map.insert(Qt::Key_Up, ui->btn_top);
    key_map.insert(Qt::Key_Down, ui->btn_bottom);
    key_map.insert(Qt::Key_Left, ui->btn_left);
    key_map.insert(Qt::Key_Right, ui->btn_right);
    key_map.insert(Qt::Key_1, ui->btn_1);
    key_map.insert(Qt::Key_2, ui->btn_2);
    key_map.insert(Qt::Key_3, ui->btn_3);
    key_map.insert(Qt::Key_4, ui->btn_4);
    key_map.insert(Qt::Key_5, ui->btn_5);
    key_map.insert(Qt::Key_6, ui->btn_6);
    key_map.insert(Qt::Key_7, ui->btn_7);

    for (State_Button *button : qAsConst(key_map))
        button->installEventFilter(this);
}

// A mapped key acts as a left click at (1,1) on its button, handed straight to
// the button's handlers so it follows the same hold and long-click protocol.
void Main_Widget::keyPressEvent(QKeyEvent *event)
{
    if (event->type() == QEvent::KeyPress && key_map.contains(event->key())) {
        if (event->isAutoRepeat())
            return;
        if (!key_holds.contains(event->key()))
            key_holds.append(event->key());
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        key_map.value(event->key())->mousePressEvent(&press);
        return;
    }
    QWidget::keyPressEvent(event);
}

void Main_Widget::keyReleaseEvent(QKeyEvent *event)
{
    if (event->type() == QEvent::KeyRelease && key_map.contains(event->key())) {
        if (event->isAutoRepeat())
            return;
        key_holds.removeAll(event->key());
        release_key_button(event->key());
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void Main_Widget::release_key_button(int key)
{
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
    key_map.value(key)->mouseReleaseEvent(&release);
}

// A key whose release will not reach this window any more is released now, as
// its own release would have been: otherwise the move, zoom or focus it started
// would go on with nothing held.
void Main_Widget::end_key_holds()
{
    // One at a time: a slot run by a release may end up here again.
    while (!key_holds.isEmpty())
        release_key_button(key_holds.takeFirst());
}

// While a key holds its button, only the key ends that hold: a mouse release
// (outside the button, say) would end it without the stop the key promises.
bool Main_Widget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int key : qAsConst(key_holds)) {
            if (key_map.value(key) == watched)
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool Main_Widget::event(QEvent *event)
{
    // A modal dialog takes the keyboard from here on.
    if (event->type() == QEvent::WindowBlocked)
        end_key_holds();
    return QWidget::event(event);
}

void Main_Widget::changeEvent(QEvent *event)
{
    if ((event->type() == QEvent::ActivationChange && !isActiveWindow()) ||
        (event->type() == QEvent::WindowStateChange && isMinimized()))
        end_key_holds();
    QWidget::changeEvent(event);
}

void Main_Widget::focusOutEvent(QFocusEvent *event)
{
    end_key_holds();
    QWidget::focusOutEvent(event);
}

// Closing hides the window, so a key held at the close is ended here too.
void Main_Widget::hideEvent(QHideEvent *event)
{
    end_key_holds();
    QWidget::hideEvent(event);
}
