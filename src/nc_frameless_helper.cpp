/*
 * Lets the left button move attached top-level widgets and drag their edge bands to resize them,
 * optionally previewing the result with a rubber band. NcFramelessHelper keeps one
 * Frameless_Widget_State per attached widget in the shared Frameless_Helper_Data, filters that
 * widget's mouse, hover, leave and hide events, and hands them to its state. A press records which
 * edge bands the pointer hit and its offset from the frame; later moves resize from those bands or
 * move by that offset, and the release ends the drag, applying a shown band's geometry. Between
 * drags, moves and hovers set the resize cursor.
 */
#include "nc_frameless_helper.h"

#include <QHash>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QRect>
#include <QRubberBand>
#include <QWidget>

class Frameless_Widget_State;

// The flags are read on each event, so a change applies from the next one. widget_states owns its
// values, which are deleted on detach and in the helper's destructor.
struct Frameless_Helper_Data
{
    QHash<QWidget *, Frameless_Widget_State *> widget_states;
    bool movable = true;
    bool resizable = true;
    bool resize_rubber_band = false;
    bool move_rubber_band = false;
};

// Drag and cursor bookkeeping for one watched widget.
class Frameless_Widget_State
{
public:
    Frameless_Widget_State(Frameless_Helper_Data *data, QWidget *w);
    ~Frameless_Widget_State();
    Frameless_Widget_State(const Frameless_Widget_State &) = delete;
    Frameless_Widget_State &operator=(const Frameless_Widget_State &) = delete;

    QWidget *widget() const { return watched_widget; }
    void handle_event(QEvent *event);
    void update_rubber_band();

private:
    void on_mouse_press(QMouseEvent *event);
    void on_mouse_release(QMouseEvent *event);
    void on_mouse_move(QMouseEvent *event);
    void on_leave();
    void on_hover_move(QHoverEvent *event);
    void end_drag();
    void move_to(const QPoint &global_pos);
    void resize_to(const QPoint &global_pos);
    void update_cursor(const QPoint &global_pos);

    Frameless_Helper_Data *helper_data;
    QRubberBand *rubber_band = nullptr;
    bool pressed = false;
    QWidget *watched_widget;
    // Pointer minus frame top-left at the press; move_to subtracts it so the grabbed point stays
    // under the cursor.
    QPoint drag_offset;
    // Fixed at the press and cleared when the drag ends, so one set of edges drives the whole
    // resize.
    Edge_Hit press_hit;
    Edge_Hit move_hit;
    // Set once a resize cursor was applied, so the cursor is unset only after the helper changed
    // it.
    bool cursor_changed = false;
};

int NcFramelessHelper::edge_width_value = 5;

// Example with edge width 5 and a frame at x 100, width 400: left is hit for x 100 to 105 and
// right for x 495 to 500; a corner needs a vertical and a horizontal band.
void Edge_Hit::recalculate(const QPoint &global_pos, const QRect &frame)
{
    const int e = NcFramelessHelper::edge_width();
    const int x = global_pos.x();
    const int y = global_pos.y();
    left = frame.x() <= x && x <= frame.x() + e;
    right = frame.x() + frame.width() - e <= x && x <= frame.x() + frame.width();
    top = frame.y() <= y && y <= frame.y() + e;
    bottom = frame.y() + frame.height() - e <= y && y <= frame.y() + frame.height();
    top_left = top && left;
    bottom_left = bottom && left;
    top_right = top && right;
    bottom_right = bottom && right;
    any = left || right || top || bottom;
}

void Edge_Hit::reset()
{
    *this = Edge_Hit();
}

// Mouse tracking delivers MouseMove with no button down and WA_Hover delivers HoverMove; both
// drive the cursor between drags.
Frameless_Widget_State::Frameless_Widget_State(Frameless_Helper_Data *data, QWidget *w)
    : helper_data(data), watched_widget(w)
{
    watched_widget->setMouseTracking(true);
    watched_widget->setAttribute(Qt::WA_Hover, true);
    update_rubber_band();
}

// It dereferences the widget, so the widget must still exist when its state is deleted.
Frameless_Widget_State::~Frameless_Widget_State()
{
    watched_widget->setMouseTracking(false);
    watched_widget->setAttribute(Qt::WA_Hover, false);
    delete rubber_band;
}

// Made when either rubber-band flag is on, deleted when both are off; the pointer is nulled so
// later checks see no band.
void Frameless_Widget_State::update_rubber_band()
{
    if (helper_data->resize_rubber_band || helper_data->move_rubber_band) {
        if (!rubber_band)
            rubber_band = new QRubberBand(QRubberBand::Line);
    } else {
        delete rubber_band;
        rubber_band = nullptr;
    }
}

void Frameless_Widget_State::handle_event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        on_mouse_press(static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseButtonRelease:
        on_mouse_release(static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseMove:
        on_mouse_move(static_cast<QMouseEvent *>(event));
        break;
    case QEvent::Leave:
        on_leave();
        break;
    case QEvent::HoverMove:
        on_hover_move(static_cast<QHoverEvent *>(event));
        break;
    case QEvent::Hide:
        end_drag();
        break;
    default:
        break;
    }
}

// The press is recorded whatever the flags, so changing movable or resizable mid-drag takes effect
// on the next move.
void Frameless_Widget_State::on_mouse_press(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    pressed = true;
    const QRect frame = watched_widget->frameGeometry();
    press_hit.recalculate(event->globalPos(), frame);
    drag_offset = event->globalPos() - frame.topLeft();

    if (!rubber_band)
        return;
    // The band previews whichever kind of drag the moves will make.
    const bool resizing = helper_data->resizable && press_hit.any;
    if (resizing ? helper_data->resize_rubber_band : helper_data->move_rubber_band) {
        rubber_band->setGeometry(frame);
        rubber_band->show();
    }
}

// A visible band is applied to the widget only here; end_drag hides it without applying it.
void Frameless_Widget_State::on_mouse_release(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    pressed = false;
    press_hit.reset();
    if (rubber_band && rubber_band->isVisible()) {
        rubber_band->hide();
        watched_widget->setGeometry(rubber_band->geometry());
    }
}

// A drag whose release will not come: the window went away under it, or the
// release went elsewhere (a grab, another window). Nothing moves any more.
void Frameless_Widget_State::end_drag()
{
    pressed = false;
    press_hit.reset();
    if (rubber_band)
        rubber_band->hide();
}

void Frameless_Widget_State::on_mouse_move(QMouseEvent *event)
{
    // A drag lasts only while the left button is down.
    if (pressed && !(event->buttons() & Qt::LeftButton))
        end_drag();
    // end_drag cleared pressed, so a move that ended a drag falls through to the cursor update. A
    // press on a band resizes in preference to moving.
    if (pressed) {
        if (helper_data->resizable && press_hit.any)
            resize_to(event->globalPos());
        else if (helper_data->movable)
            move_to(event->globalPos());
    } else if (helper_data->resizable) {
        update_cursor(event->globalPos());
    }
}

void Frameless_Widget_State::on_leave()
{
    if (!pressed)
        watched_widget->unsetCursor();
}

void Frameless_Widget_State::on_hover_move(QHoverEvent *event)
{
    if (helper_data->resizable)
        update_cursor(watched_widget->mapToGlobal(event->pos()));
}

// Example: a frame at (100, 50) pressed at (130, 60) gives offset (30, 10); a move to (230, 160)
// puts the top-left at (200, 150).
void Frameless_Widget_State::move_to(const QPoint &global_pos)
{
    const QPoint target = global_pos - drag_offset;
    if (helper_data->move_rubber_band && rubber_band)
        rubber_band->move(target);
    else
        watched_widget->move(target);
}

void Frameless_Widget_State::resize_to(const QPoint &global_pos)
{
    const bool use_band = helper_data->resize_rubber_band && rubber_band;
    // With a band, each move builds on the band's last geometry, set to the frame at the press,
    // and the widget stays put until release.
    const QRect base = use_band ? rubber_band->frameGeometry() : watched_widget->frameGeometry();
    int left = base.left();
    int top = base.top();
    int right = base.right();
    int bottom = base.bottom();
    const int min_width = watched_widget->minimumWidth();
    const int min_height = watched_widget->minimumHeight();

    const int x = global_pos.x();
    const int y = global_pos.y();
    // Corners come first: a corner hit also sets both of its sides, and testing a side first would
    // drop the other axis.
    if (press_hit.top_left) {
        left = x;
        top = y;
    } else if (press_hit.bottom_left) {
        left = x;
        bottom = y;
    } else if (press_hit.top_right) {
        right = x;
        top = y;
    } else if (press_hit.bottom_right) {
        right = x;
        bottom = y;
    } else if (press_hit.left) {
        left = x;
    } else if (press_hit.right) {
        right = x;
    } else if (press_hit.top) {
        top = y;
    } else if (press_hit.bottom) {
        bottom = y;
    }

    // A pointer dragged past the opposite edge leaves the geometry unchanged for this move.
    if (left > right || top > bottom)
        return;
    QRect next(QPoint(left, top), QPoint(right, bottom));

    // Too small: the moved edge stays where it was; the size is not clamped.
    if (min_width > next.width()) {
        if (next.left() == base.left())
            next.setRight(base.right());
        else
            next.setLeft(base.left());
    }
    if (min_height > next.height()) {
        if (next.top() == base.top())
            next.setBottom(base.bottom());
        else
            next.setTop(base.top());
    }

    if (use_band)
        rubber_band->setGeometry(next);
    else
        watched_widget->setGeometry(next);
}

void Frameless_Widget_State::update_cursor(const QPoint &global_pos)
{
    if (watched_widget->isFullScreen() || watched_widget->isMaximized()) {
        if (cursor_changed)
            watched_widget->unsetCursor();
        return;
    }

    move_hit.recalculate(global_pos, watched_widget->frameGeometry());
    Qt::CursorShape shape;
    if (move_hit.top_left || move_hit.bottom_right) {
        shape = Qt::SizeFDiagCursor;
    } else if (move_hit.top_right || move_hit.bottom_left) {
        shape = Qt::SizeBDiagCursor;
    } else if (move_hit.left || move_hit.right) {
        shape = Qt::SizeHorCursor;
    } else if (move_hit.top || move_hit.bottom) {
        shape = Qt::SizeVerCursor;
    } else {
        if (cursor_changed) {
            watched_widget->unsetCursor();
            cursor_changed = false;
        }
        return;
    }
    watched_widget->setCursor(shape);
    cursor_changed = true;
}

NcFramelessHelper::NcFramelessHelper(QObject *parent)
    : QObject(parent), d(new Frameless_Helper_Data)
{
}

NcFramelessHelper::~NcFramelessHelper()
{
    // Keys are copied first because take() removes entries during the loop.
    const QList<QWidget *> widgets = d->widget_states.keys();
    for (QWidget *w : widgets)
        delete d->widget_states.take(w);
    delete d;
}

// Widgets with no state get nothing, since value() yields null for them; returning false lets
// every event reach the widget too.
bool NcFramelessHelper::eventFilter(QObject *obj, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::HoverMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::Leave:
    case QEvent::Hide:
        if (QWidget *w = qobject_cast<QWidget *>(obj)) {
            if (Frameless_Widget_State *state = d->widget_states.value(w))
                state->handle_event(event);
        }
        break;
    default:
        break;
    }
    return false;
}

void NcFramelessHelper::attach_widget(QWidget *w)
{
    // Attaching twice keeps the first state and one filter.
    if (d->widget_states.contains(w))
        return;
    d->widget_states.insert(w, new Frameless_Widget_State(d, w));
    w->installEventFilter(this);
}

void NcFramelessHelper::detach_widget(QWidget *w)
{
    // take() finds and removes in one step; a widget never attached gets null and nothing changes.
    Frameless_Widget_State *state = d->widget_states.take(w);
    if (!state)
        return;
    w->removeEventFilter(this);
    delete state;
}

void NcFramelessHelper::set_movable(bool movable)
{
    d->movable = movable;
}

bool NcFramelessHelper::is_movable() const
{
    return d->movable;
}

void NcFramelessHelper::set_resizable(bool resizable)
{
    d->resizable = resizable;
}

bool NcFramelessHelper::is_resizable() const
{
    return d->resizable;
}

void NcFramelessHelper::set_move_rubber_band(bool on)
{
    d->move_rubber_band = on;
    for (Frameless_Widget_State *state : qAsConst(d->widget_states))
        state->update_rubber_band();
}

bool NcFramelessHelper::has_move_rubber_band() const
{
    return d->move_rubber_band;
}

void NcFramelessHelper::set_resize_rubber_band(bool on)
{
    d->resize_rubber_band = on;
    for (Frameless_Widget_State *state : qAsConst(d->widget_states))
        state->update_rubber_band();
}

bool NcFramelessHelper::has_resize_rubber_band() const
{
    return d->resize_rubber_band;
}

// Static, so every helper sees the new width at its next hit test; zero is accepted.
void NcFramelessHelper::set_edge_width(int width)
{
    if (width >= 0)
        edge_width_value = width;
}

int NcFramelessHelper::edge_width()
{
    return edge_width_value;
}
