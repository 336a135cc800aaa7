#pragma once

#include <QObject>

class QPoint;
class QRect;
class QWidget;

struct Frameless_Helper_Data;

// Where a point falls against a frame's edge bands. Bounds are inclusive, so
// each band is edge width + 1 positions wide.
struct Edge_Hit
{
    bool any = false;
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;
    bool top_left = false;
    bool bottom_left = false;
    bool top_right = false;
    bool bottom_right = false;

    void recalculate(const QPoint &global_pos, const QRect &frame);
    void reset();
};

// Event filter that lets frameless top-level windows be dragged with the left
// button and, when resizable, resized from their edge bands.
class NcFramelessHelper : public QObject
{
public:
    explicit NcFramelessHelper(QObject *parent = nullptr);
    ~NcFramelessHelper() override;

    bool eventFilter(QObject *obj, QEvent *event) override;

    void attach_widget(QWidget *w);
    void detach_widget(QWidget *w);

    void set_movable(bool movable);
    bool is_movable() const;
    void set_resizable(bool resizable);
    bool is_resizable() const;
    void set_move_rubber_band(bool on);
    bool has_move_rubber_band() const;
    void set_resize_rubber_band(bool on);
    bool has_resize_rubber_band() const;

    // One edge width for every helper; negative values are ignored.
    static void set_edge_width(int width);
    static int edge_width();

private:
    Frameless_Helper_Data *d;
    static int edge_width_value;
};
