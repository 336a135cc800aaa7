// The key map: keys that press and release the form's buttons, and the end of
// every hold when the window stops receiving the key or the mouse that made it.
#include "main_widget.h"

#include "state_button.h"
#include "ui_main.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

#include <algorithm>

namespace {

// A left release handed straight to the button, inside it, as a key's release
// is.
void release(State_Button *button)
{
    QMouseEvent event(QEvent::MouseButtonRelease, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    button->mouseReleaseEvent(&event);
}

} // namespace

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

// Whether the event comes from the physical key of the entry. Where the
// platform gives no scan code, the key code has to do.
bool Main_Widget::same_key(const Key_Hold &entry, const QKeyEvent *event)
{
    const quint32 scan_code = event->nativeScanCode();
    return scan_code && entry.scan_code ? entry.scan_code == scan_code : entry.key == event->key();
}

// The entry of the event's physical key, or -1.
int Main_Widget::find_key(const QVector<Key_Hold> &keys, const QKeyEvent *event)
{
    for (int i = 0; i < keys.size(); ++i) {
        if (same_key(keys.at(i), event))
            return i;
    }
    return -1;
}

// The hold that the event's physical key began, or -1.
int Main_Widget::find_key_hold(const QKeyEvent *event) const
{
    return find_key(key_holds, event);
}

// Keeps track of the keys that went down in another window and repeat here:
// true for a repeat of one, which is neither a press nor a release of this
// window. Let go or pressed anew, the key is this window's again, whatever
// key code Shift makes of it by then.
bool Main_Widget::repeat_from_elsewhere(const QKeyEvent *event)
{
    const int i = find_key(keys_down_elsewhere, event);
    if (event->isAutoRepeat())
        return i >= 0;
    // A repeat comes as a release and a press of the same moment. The toolkit
    // flags the pair only when both halves have arrived together; on a busy
    // machine a pair can come unflagged, its release already taken as the
    // key's. No hand presses a key again within the millisecond it let go.
    if (event->type() == QEvent::KeyPress && event->timestamp() &&
        event->timestamp() == foreign_release_time && same_key(foreign_release, event)) {
        if (i < 0)
            keys_down_elsewhere.append({event->nativeScanCode(), event->key(), nullptr});
        return true;
    }
    if (i >= 0)
        keys_down_elsewhere.remove(i);
    return false;
}

// A mapped key acts as a left click at (1,1) on its button, handed straight to
// the button's handlers so it follows the same hold and long-click protocol.
void Main_Widget::keyPressEvent(QKeyEvent *event)
{
    const bool from_elsewhere = event->type() == QEvent::KeyPress && repeat_from_elsewhere(event);
    if (event->type() == QEvent::KeyPress && key_map.contains(event->key())) {
        State_Button *button = key_map.value(event->key());
        int held = find_key_hold(event);
        // Repeats of a key that holds its button change nothing, nor do those
        // of a key that went down in another window. A press the toolkit
        // flags as a repeat although its key is neither is a fresh press: the
        // flag can outlive a key released in another window.
        if ((event->isAutoRepeat() && held >= 0) || from_elsewhere)
            return;
        if (held >= 0 && key_holds.at(held).button != button) {
            // The same physical key now means another button: the release
            // of the first was lost, so that hold ends before this one starts.
            key_holds.takeAt(held).button->let_go();
            held = -1;
        }
        if (held < 0)
            key_holds.append({event->nativeScanCode(), event->key(), button});
        if (!button->is_held())
            mouse_holds.removeOne(button);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        button->mousePressEvent(&press);
        return;
    }
    QWidget::keyPressEvent(event);
}

void Main_Widget::keyReleaseEvent(QKeyEvent *event)
{
    if (event->type() == QEvent::KeyRelease) {
        const bool from_elsewhere = repeat_from_elsewhere(event);
        const int held = find_key_hold(event);
        if (held >= 0) {
            // The held key's release ends its hold whatever key code the
            // modifiers or Num Lock have given it since the press; a button
            // that a second key (the keypad's Up beside the arrow) or the
            // mouse holds too waits for that key or the mouse's release.
            if (!event->isAutoRepeat()) {
                State_Button *button = key_holds.takeAt(held).button;
                if (!held_by_key(button) && !held_by_mouse(button))
                    release(button);
            }
            return;
        }
        if (key_map.contains(event->key())) {
            // A release whose press this window did not take. A repeat: the
            // key is still down, and the presses that follow are its repeats.
            if (event->isAutoRepeat()) {
                if (!from_elsewhere)
                    keys_down_elsewhere.append({event->nativeScanCode(), event->key(), nullptr});
                return;
            }
            // Its release: the button gets a release without a hold. A hold
            // that another key or the mouse has on it is left to the release
            // of that key or that mouse.
            foreign_release = {event->nativeScanCode(), event->key(), nullptr};
            foreign_release_time = event->timestamp();
            State_Button *button = key_map.value(event->key());
            if (!button->is_held())
                release(button);
            return;
        }
    }
    QWidget::keyReleaseEvent(event);
}

bool Main_Widget::held_by_key(const QObject *button) const
{
    return std::any_of(key_holds.cbegin(), key_holds.cend(),
                       [button](const Key_Hold &hold) { return hold.button == button; });
}

// A mark outlives a hold that ended without the mouse's release (a popup took
// it), so it counts only while the button is held.
bool Main_Widget::held_by_mouse(const State_Button *button) const
{
    return button->is_held() && mouse_holds.contains(button);
}

// A key whose release will not reach this window any more: otherwise the move,
// zoom or focus it started would go on with nothing held.
void Main_Widget::end_key_holds()
{
    // Whatever is down now comes up elsewhere.
    keys_down_elsewhere.clear();
    foreign_release_time = 0;
    // One at a time: a slot run by a release may end up here again. A hold
    // that the mouse shares goes on until the mouse's release.
    while (!key_holds.isEmpty()) {
        State_Button *button = key_holds.takeFirst().button;
        if (!held_by_mouse(button))
            button->let_go();
    }
}

// The same for a button the mouse holds when the window is hidden, minimised
// or unmapped: the mouse's release will never reach it.
void Main_Widget::end_mouse_holds()
{
    mouse_holds.clear();
    const auto buttons = findChildren<State_Button *>();
    for (State_Button *button : buttons) {
        if (button->window() == this && button->is_held())
            button->let_go();
    }
}

void Main_Widget::end_holds()
{
    end_key_holds();
    end_mouse_holds();
}

// A hold that a key and the mouse share ends at the last of their releases.
// While a key holds a button, a mouse release (outside the button, say) would
// end it without the stop the key promises.
bool Main_Widget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        // A left press on the button itself joins its hold; one that another
        // button's grab hands over from elsewhere starts nothing.
        const auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() == Qt::LeftButton &&
            static_cast<QWidget *>(watched)->rect().contains(press->pos()) &&
            !mouse_holds.contains(watched))
            mouse_holds.append(watched);
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // The first mouse button up ends the mouse's part of the hold.
        mouse_holds.removeOne(watched);
        if (held_by_key(watched))
            return true;
    }
    // Unmapped by someone else (a "show desktop" key, another client): no
    // input reaches the window until it is mapped again.
    if (event->type() == QEvent::Expose && watched == windowHandle() &&
        !windowHandle()->isExposed())
        end_holds();
    return QWidget::eventFilter(watched, event);
}

bool Main_Widget::event(QEvent *event)
{
    // A modal dialog takes the keyboard from here on.
    if (event->type() == QEvent::WindowBlocked)
        end_key_holds();
    // The window handle exists once shown; installing again only moves the
    // filter to the front.
    else if (event->type() == QEvent::Show && windowHandle())
        windowHandle()->installEventFilter(this);
    return QWidget::event(event);
}

void Main_Widget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        end_key_holds();
    else if (event->type() == QEvent::WindowStateChange && isMinimized())
        end_holds();
    QWidget::changeEvent(event);
}

void Main_Widget::focusOutEvent(QFocusEvent *event)
{
    end_key_holds();
    QWidget::focusOutEvent(event);
}

void Main_Widget::hideEvent(QHideEvent *event)
{
    end_holds();
    QWidget::hideEvent(event);
}

// However the window is closed, no hold outlives it, and no pan or tilt that
// it started: once the program has ended nothing could stop the camera.
void Main_Widget::closeEvent(QCloseEvent *event)
{
    end_holds();
    stop_moves();
    QWidget::closeEvent(event);
}
