/*
 * Drives NcFramelessHelper, which moves and resizes an attached frameless window from the mouse
 * events the window receives, using synthetic events sent straight to the window. Each event
 * carries an explicit global position, and the expected geometries are written in those
 * coordinates. Edge_Hit turns a point and a frame into band flags, which decide both the edges a
 * drag resizes and the hover cursor. The edge width is shared by every helper, so cleanup puts it
 * back to 5 after each test. Optional rubber bands preview a move or resize before it is applied
 * and are found as top-level QRubberBand windows.
 */
#include "nc_frameless_helper.h"

#include <QHoverEvent>
#include <QMouseEvent>
#include <QRubberBand>
#include <QtTest>

namespace {

// Sends a mouse event to the window with an explicit global position.
void mouse(QWidget &w, QEvent::Type type, QPoint global, Qt::MouseButton button,
           Qt::MouseButtons buttons)
{
    // The local position is derived from the window geometry so it agrees with the global one,
    // whether or not the window is shown.
    const QPoint local = global - w.geometry().topLeft();
    QMouseEvent e(type, local, local, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

void press(QWidget &w, QPoint g, Qt::MouseButton b = Qt::LeftButton)
{
    mouse(w, QEvent::MouseButtonPress, g, b, b);
}
void drag(QWidget &w, QPoint g, Qt::MouseButtons held = Qt::LeftButton)
{
    mouse(w, QEvent::MouseMove, g, Qt::NoButton, held);
}
void release(QWidget &w, QPoint g, Qt::MouseButton b = Qt::LeftButton)
{
    mouse(w, QEvent::MouseButtonRelease, g, b, Qt::NoButton);
}
void hover(QWidget &w, QPoint g)
{
    // A move with no button held, which reaches the helper because attaching turns on mouse
    // tracking.
    drag(w, g, Qt::NoButton);
}

const int none = -1; // no resize cursor expected

// Returns the first top-level rubber band, or null when none exists; tests use null to see that
// the helper destroyed its band.
QRubberBand *rubber_band()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (QRubberBand *band = qobject_cast<QRubberBand *>(w))
            return band;
    }
    return nullptr;
}

// A frameless top-level window at x = 100, 200 wide, as the band examples use.
struct Fixture
{
    QWidget window{nullptr, Qt::FramelessWindowHint};
    NcFramelessHelper helper;
    Fixture()
    {
        // The frame spans x 100..299 and y 50..199.
        window.setGeometry(100, 50, 200, 150);
        helper.attach_widget(&window);
    }
};

} // namespace

class Test_Frameless_Helper : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void defaults();
    void drag_keeps_the_grip_point_data();
    void drag_keeps_the_grip_point();
    void edge_bands_data();
    void edge_bands();
    void edge_width_setting_data();
    void edge_width_setting();
    void resize_from_edges_data();
    void resize_from_edges();
    void drag_without_its_release_data();
    void drag_without_its_release();
    void double_click_starts_no_drag();
    void right_button_changes_nothing();
    void not_movable_stays_put();
    void leave_unsets_cursor_when_idle();
    void maximised_window_gets_no_resize_cursor();
    void attach_twice_then_detach();
    void destruction_restores_the_widget();
    void rubber_band_previews_data();
    void rubber_band_previews();
};

// Runs after every test function and row; without it a width set by one row would hold for all
// later ones, since the width is shared.
void Test_Frameless_Helper::cleanup()
{
    NcFramelessHelper::set_edge_width(5);
}

void Test_Frameless_Helper::defaults()
{
    QWidget w; // watched widgets must outlive the helper
    NcFramelessHelper helper;
    QVERIFY(helper.is_movable());
    QVERIFY(helper.is_resizable());
    QVERIFY(!helper.has_move_rubber_band());
    QVERIFY(!helper.has_resize_rubber_band());
    QCOMPARE(NcFramelessHelper::edge_width(), 5);

    QVERIFY(!w.hasMouseTracking());
    // Attaching turns on mouse tracking and hover events, so the helper sees moves with no button
    // down.
    helper.attach_widget(&w);
    QVERIFY(w.hasMouseTracking());
    QVERIFY(w.testAttribute(Qt::WA_Hover));
}

void Test_Frameless_Helper::drag_keeps_the_grip_point_data()
{
    QTest::addColumn<bool>("resizable");
    QTest::addColumn<QPoint>("grip");

    QTest::newRow("middle") << true << QPoint(200, 120);
    QTest::newRow("middle, resizing off") << false << QPoint(200, 120);
    // With resizing off the edge band is just part of the window.
    QTest::newRow("left band, resizing off") << false << QPoint(102, 120);
    // The corner lies in two bands, yet with resizing off a press there still starts a move.
    QTest::newRow("corner, resizing off") << false << QPoint(100, 50);
}

void Test_Frameless_Helper::drag_keeps_the_grip_point()
{
    QFETCH(bool, resizable);
    QFETCH(QPoint, grip);

    Fixture f;
    f.helper.set_resizable(resizable);
    const QSize size = f.window.size();
    // The window keeps this offset from the pointer: a grip at (200, 120) on a window at (100, 50)
    // gives (100, 70). A drag to (250, 300) then puts the window at (150, 230), and a drag to
    // (-40, 10) puts it at (-140, -60).
    const QPoint offset = grip - f.window.pos();

    press(f.window, grip);
    for (const QPoint p : {QPoint(250, 300), QPoint(-40, 10), QPoint(600, 420)}) {
        drag(f.window, p);
        QCOMPARE(f.window.pos(), p - offset);
        QCOMPARE(f.window.size(), size);
    }
    release(f.window, QPoint(600, 420));
    const QPoint rest = f.window.pos();
    // After the release, a plain move must not move the window any more.
    hover(f.window, QPoint(10, 10));
    QCOMPARE(f.window.pos(), rest);
}

void Test_Frameless_Helper::edge_bands_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("bands");
    QTest::addColumn<int>("cursor");

    // Frame (100,50) 200x150: x bands 100..105 and 295..300, y bands 50..55 and 195..200.
    QTest::newRow("x 99") << QPoint(99, 120) << "" << none;
    QTest::newRow("x 100") << QPoint(100, 120) << "left" << int(Qt::SizeHorCursor);
    QTest::newRow("x 105") << QPoint(105, 120) << "left" << int(Qt::SizeHorCursor);
    QTest::newRow("x 106") << QPoint(106, 120) << "" << none;
    QTest::newRow("x 294") << QPoint(294, 120) << "" << none;
    QTest::newRow("x 295") << QPoint(295, 120) << "right" << int(Qt::SizeHorCursor);
    // The band reaches x 300 although the window's last column is 299: both ends are counted, so a
    // band is the edge width plus one pixel wide, 100..105 on the left.
    QTest::newRow("x 300, past the last column")
        << QPoint(300, 120) << "right" << int(Qt::SizeHorCursor);
    QTest::newRow("x 301") << QPoint(301, 120) << "" << none;
    QTest::newRow("y 55") << QPoint(200, 55) << "top" << int(Qt::SizeVerCursor);
    QTest::newRow("y 56") << QPoint(200, 56) << "" << none;
    QTest::newRow("y 195") << QPoint(200, 195) << "bottom" << int(Qt::SizeVerCursor);
    QTest::newRow("y 200") << QPoint(200, 200) << "bottom" << int(Qt::SizeVerCursor);
    // Corners set both of their edges and the corner flag; top left and bottom right take the
    // falling diagonal cursor, the other two the rising one.
    QTest::newRow("top left") << QPoint(103, 52) << "left top top_left" << int(Qt::SizeFDiagCursor);
    QTest::newRow("bottom right") << QPoint(299, 199) << "right bottom bottom_right"
                                  << int(Qt::SizeFDiagCursor);
    QTest::newRow("top right") << QPoint(297, 50) << "right top top_right"
                               << int(Qt::SizeBDiagCursor);
    QTest::newRow("bottom left") << QPoint(100, 200) << "left bottom bottom_left"
                                 << int(Qt::SizeBDiagCursor);
}

void Test_Frameless_Helper::edge_bands()
{
    QFETCH(QPoint, point);
    QFETCH(QString, bands);
    QFETCH(int, cursor);

    Edge_Hit hit;
    hit.top = hit.any = true; // recalculate overwrites every field
    hit.recalculate(point, QRect(100, 50, 200, 150));
    const QStringList expected = bands.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QCOMPARE(hit.left, expected.contains("left"));
    QCOMPARE(hit.right, expected.contains("right"));
    QCOMPARE(hit.top, expected.contains("top"));
    QCOMPARE(hit.bottom, expected.contains("bottom"));
    QCOMPARE(hit.top_left, expected.contains("top_left"));
    QCOMPARE(hit.top_right, expected.contains("top_right"));
    QCOMPARE(hit.bottom_left, expected.contains("bottom_left"));
    QCOMPARE(hit.bottom_right, expected.contains("bottom_right"));
    QCOMPARE(hit.any, !expected.isEmpty());

    // The same bands drive the hover cursor, by mouse move and by hover move.
    for (bool hover_event : {false, true}) {
        // A fresh window per pass, so the mouse-move pass leaves no cursor behind for the hover
        // pass.
        Fixture f;
        // The helper never sets this shape itself, so still seeing it later shows the helper left
        // the cursor alone.
        f.window.setCursor(Qt::PointingHandCursor);
        if (hover_event) {
            const QPoint local = point - f.window.pos();
            QHoverEvent e(QEvent::HoverMove, local, local);
            QApplication::sendEvent(&f.window, &e);
        } else {
            hover(f.window, point);
        }
        // Outside every band the helper leaves a cursor it did not set alone.
        const int shown = f.window.cursor().shape();
        QCOMPARE(shown, cursor == none ? int(Qt::PointingHandCursor) : cursor);

        // Moving back into the middle unsets a resize cursor it set.
        hover(f.window, QPoint(200, 120));
        QCOMPARE(int(f.window.cursor().shape()),
                 cursor == none ? int(Qt::PointingHandCursor) : int(Qt::ArrowCursor));
    }

    hit.reset();
    QVERIFY(!hit.any && !hit.left && !hit.right && !hit.top && !hit.bottom && !hit.top_left &&
            !hit.top_right && !hit.bottom_left && !hit.bottom_right);
}

void Test_Frameless_Helper::edge_width_setting_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("x");
    QTest::addColumn<bool>("left");
    QTest::addColumn<bool>("right");

    // -1 is ignored and 5 stays; with width 0 only the edge columns 100 and 300 fall in a band.
    QTest::newRow("-1 ignored, x 105") << -1 << 5 << 105 << true << false;
    QTest::newRow("0, x 100") << 0 << 0 << 100 << true << false;
    QTest::newRow("0, x 101") << 0 << 0 << 101 << false << false;
    QTest::newRow("0, x 299") << 0 << 0 << 299 << false << false;
    QTest::newRow("0, x 300") << 0 << 0 << 300 << false << true;
    QTest::newRow("10, x 110") << 10 << 10 << 110 << true << false;
    // A frame narrower than two bands puts a point in both.
    QTest::newRow("120, x 200") << 120 << 120 << 200 << true << true;
}

void Test_Frameless_Helper::edge_width_setting()
{
    QFETCH(int, requested);
    QFETCH(int, width);
    QFETCH(int, x);
    QFETCH(bool, left);
    QFETCH(bool, right);

    NcFramelessHelper one;
    NcFramelessHelper other;
    one.set_edge_width(requested);
    QCOMPARE(one.edge_width(), width);
    QCOMPARE(other.edge_width(), width); // one width for every helper

    Edge_Hit hit;
    // The point is at y 120, mid-height, so only the left and right bands can hold it.
    hit.recalculate(QPoint(x, 120), QRect(100, 50, 200, 150));
    QCOMPARE(hit.left, left);
    QCOMPARE(hit.right, right);
}

void Test_Frameless_Helper::resize_from_edges_data()
{
    QTest::addColumn<QPoint>("grip");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("expected");

    // Window (100,50) 200x150, so right edge 299 and bottom edge 199; minimum 120x80.
    QTest::newRow("right wider") << QPoint(298, 120) << QPoint(349, 130)
                                 << QRect(100, 50, 250, 150);
    // The moved edge goes to the pointer's position, not by the drag distance: a right edge at 249
    // gives width 249 - 100 + 1 = 150, and 349 in the row above gives 250.
    QTest::newRow("right narrower")
        << QPoint(298, 120) << QPoint(249, 130) << QRect(100, 50, 150, 150);
    // Below the minimum the moved edge stays where it was; nothing is clamped.
    QTest::newRow("right below minimum")
        << QPoint(298, 120) << QPoint(149, 130) << QRect(100, 50, 200, 150);
    QTest::newRow("left below minimum")
        << QPoint(102, 120) << QPoint(250, 130) << QRect(100, 50, 200, 150);
    // The left edge follows the pointer while the right edge stays at 299, so x 60 gives width
    // 240.
    QTest::newRow("left outward") << QPoint(102, 120) << QPoint(60, 100) << QRect(60, 50, 240, 150);
    QTest::newRow("bottom below minimum")
        << QPoint(200, 198) << QPoint(200, 100) << QRect(100, 50, 200, 150);
    // The top edge moves to y 80 with the bottom kept at 199, which gives height 120.
    QTest::newRow("top down") << QPoint(200, 52) << QPoint(200, 80) << QRect(100, 80, 200, 120);
    QTest::newRow("bottom right corner")
        << QPoint(298, 198) << QPoint(319, 229) << QRect(100, 50, 220, 180);
    QTest::newRow("top left corner")
        << QPoint(101, 51) << QPoint(90, 40) << QRect(90, 40, 210, 160);
    // Each axis is checked on its own: width 150 - 100 + 1 = 51 is under the minimum of 120 and
    // stays 200, while height 180 is applied.
    QTest::newRow("corner, width too small")
        << QPoint(298, 198) << QPoint(150, 229) << QRect(100, 50, 200, 180);
    // Dragging the right edge past the left one gives no valid width, and the frame is left as it
    // was.
    QTest::newRow("past the opposite edge")
        << QPoint(298, 120) << QPoint(50, 120) << QRect(100, 50, 200, 150);
}

void Test_Frameless_Helper::resize_from_edges()
{
    QFETCH(QPoint, grip);
    QFETCH(QPoint, to);
    QFETCH(QRect, expected);

    Fixture f;
    f.window.setMinimumSize(120, 80);
    press(f.window, grip);
    drag(f.window, to);
    QCOMPARE(f.window.geometry(), expected);
    // Without a band, the release applies nothing beyond what the drag already did.
    release(f.window, to);
    QCOMPARE(f.window.geometry(), expected);
}

void Test_Frameless_Helper::drag_without_its_release_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("move_band");

    // The left release went elsewhere (a grab, the window unmapped under it),
    // or the window went away in mid-drag.
    QTest::newRow("move without a button") << "no button" << false;
    QTest::newRow("move with the right button only") << "right button" << false;
    QTest::newRow("hidden") << "hidden" << false;
    QTest::newRow("move without a button, band") << "no button" << true;
    QTest::newRow("hidden, band") << "hidden" << true;
}

void Test_Frameless_Helper::drag_without_its_release()
{
    QFETCH(QString, end);
    QFETCH(bool, move_band);

    Fixture f;
    // With resizing off, the middle press is a move whatever the bands say.
    f.helper.set_resizable(false);
    f.helper.set_move_rubber_band(move_band);
    if (QRubberBand *band = rubber_band())
        band->setWindowFlag(Qt::FramelessWindowHint); // see rubber_band_previews
    // Shown so that hiding it below has an effect.
    f.window.show();
    press(f.window, QPoint(200, 120));
    drag(f.window, QPoint(230, 140));
    // With a move band only the band moves during the drag; without one the window follows the
    // drag to (130, 70).
    const QRect during = move_band ? QRect(100, 50, 200, 150) : QRect(130, 70, 200, 150);
    QCOMPARE(f.window.geometry(), during);

    if (end == "hidden") {
        f.window.hide();
        f.window.show();
    } else {
        // A move that no longer has the left button held ends the drag, as a missed release would.
        drag(f.window, QPoint(260, 170), end == "right button" ? Qt::RightButton : Qt::NoButton);
    }
    // A band of the drag is gone and is not applied; a later move with the
    // left button down, but never pressed on the window, moves nothing.
    if (move_band)
        QVERIFY(!rubber_band()->isVisible());
    drag(f.window, QPoint(290, 190));
    QCOMPARE(f.window.geometry(), during);

    // The next drag works as ever.
    const QPoint grip = during.center();
    press(f.window, grip);
    drag(f.window, grip + QPoint(15, 25));
    release(f.window, grip + QPoint(15, 25));
    QCOMPARE(f.window.geometry(), during.translated(15, 25));
}

void Test_Frameless_Helper::double_click_starts_no_drag()
{
    Fixture f;
    const QPoint grip(200, 120);
    press(f.window, grip);
    release(f.window, grip);
    // The double click comes after a full press and release; the move that follows, with the
    // button held, must leave the window at (100, 50).
    mouse(f.window, QEvent::MouseButtonDblClick, grip, Qt::LeftButton, Qt::LeftButton);
    drag(f.window, QPoint(260, 180));
    QCOMPARE(f.window.pos(), QPoint(100, 50));
}

void Test_Frameless_Helper::right_button_changes_nothing()
{
    Fixture f;
    press(f.window, QPoint(200, 120), Qt::RightButton);
    drag(f.window, QPoint(260, 180), Qt::RightButton);
    QCOMPARE(f.window.pos(), QPoint(100, 50));
    release(f.window, QPoint(260, 180), Qt::RightButton);

    // A right release in the middle of a left drag does not end it.
    press(f.window, QPoint(200, 120));
    // The left drag goes on: a move of (10, 10) takes the window to (110, 60).
    release(f.window, QPoint(200, 120), Qt::RightButton);
    drag(f.window, QPoint(210, 130));
    QCOMPARE(f.window.pos(), QPoint(110, 60));
}

void Test_Frameless_Helper::not_movable_stays_put()
{
    Fixture f;
    f.helper.set_movable(false);
    QVERIFY(!f.helper.is_movable());
    press(f.window, QPoint(200, 120));
    drag(f.window, QPoint(260, 180));
    QCOMPARE(f.window.geometry(), QRect(100, 50, 200, 150));
    release(f.window, QPoint(260, 180));

    // Resizing does not depend on moving.
    press(f.window, QPoint(298, 120));
    // The grip at 298 is in the right band, and the edge moving to 309 widens the window to 210
    // although moving is off.
    drag(f.window, QPoint(309, 120));
    QCOMPARE(f.window.geometry(), QRect(100, 50, 210, 150));
}

void Test_Frameless_Helper::leave_unsets_cursor_when_idle()
{
    Fixture f;
    f.helper.set_resizable(false);
    QVERIFY(!f.helper.is_resizable());
    hover(f.window, QPoint(101, 120));
    QCOMPARE(f.window.cursor().shape(), Qt::ArrowCursor); // no resize cursor with resizing off

    f.window.setCursor(Qt::OpenHandCursor);
    press(f.window, QPoint(200, 120));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&f.window, &leave);
    QCOMPARE(f.window.cursor().shape(), Qt::OpenHandCursor); // kept during a drag
    release(f.window, QPoint(200, 120));
    QApplication::sendEvent(&f.window, &leave);
    // Once the drag is over, a leave sets the arrow, replacing the hand set before.
    QCOMPARE(f.window.cursor().shape(), Qt::ArrowCursor);
}

void Test_Frameless_Helper::maximised_window_gets_no_resize_cursor()
{
    Fixture f;
    hover(f.window, QPoint(101, 120));
    QCOMPARE(f.window.cursor().shape(), Qt::SizeHorCursor);
    f.window.setWindowState(Qt::WindowMaximized);
    QVERIFY(f.window.isMaximized());
    // Uses the maximised frame, wherever the platform put it, and a point just inside its left
    // edge that would otherwise be in the band.
    const QRect frame = f.window.frameGeometry();
    hover(f.window, frame.topLeft() + QPoint(1, frame.height() / 2));
    QCOMPARE(f.window.cursor().shape(), Qt::ArrowCursor);
}

void Test_Frameless_Helper::attach_twice_then_detach()
{
    Fixture f;
    // The same window is attached a second time; the drag of (20, 10) still moves it once, to
    // (120, 60).
    f.helper.attach_widget(&f.window);
    press(f.window, QPoint(200, 120));
    drag(f.window, QPoint(220, 130));
    QCOMPARE(f.window.pos(), QPoint(120, 60));
    release(f.window, QPoint(220, 130));

    // One detach undoes both attaches: no state or filter is left behind.
    f.helper.detach_widget(&f.window);
    QVERIFY(!f.window.hasMouseTracking());
    QVERIFY(!f.window.testAttribute(Qt::WA_Hover));
    press(f.window, QPoint(220, 130));
    drag(f.window, QPoint(300, 300));
    QCOMPARE(f.window.pos(), QPoint(120, 60));
    release(f.window, QPoint(300, 300));

    f.helper.detach_widget(&f.window); // not watched: nothing happens
    QWidget other;
    f.helper.detach_widget(&other);
}

void Test_Frameless_Helper::destruction_restores_the_widget()
{
    QWidget a(nullptr, Qt::FramelessWindowHint);
    QWidget b(nullptr, Qt::FramelessWindowHint);
    a.setMouseTracking(true); // turned off even when it was on before
    {
        NcFramelessHelper helper;
        helper.set_move_rubber_band(true);
        helper.attach_widget(&a);
        helper.attach_widget(&b);
        // The band exists while the helper lives.
        QVERIFY(rubber_band());
    }
    for (QWidget *w : {&a, &b}) {
        QVERIFY(!w->hasMouseTracking());
        QVERIFY(!w->testAttribute(Qt::WA_Hover));
    }
    // Destroying the helper destroys its band as well.
    QVERIFY(!rubber_band());
    a.setGeometry(100, 50, 200, 150);
    press(a, QPoint(200, 120));
    drag(a, QPoint(260, 180));
    // Neither window is watched any more, so the drag moves nothing.
    QCOMPARE(a.pos(), QPoint(100, 50));
}

void Test_Frameless_Helper::rubber_band_previews_data()
{
    QTest::addColumn<bool>("move_band");
    QTest::addColumn<bool>("resize_band");
    QTest::addColumn<QPoint>("grip");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("band_during");
    QTest::addColumn<QRect>("window_during");
    QTest::addColumn<QRect>("after");

    const QRect start(100, 50, 200, 150);
    // The band shows the target frame during the drag, and the window gets that frame only on
    // release.
    QTest::newRow("move with band")
        << true << false << QPoint(200, 120) << QPoint(230, 140) << QRect(130, 70, 200, 150)
        << start << QRect(130, 70, 200, 150);
    // 329 as the new right edge gives width 230 in the band, applied to the window on release.
    QTest::newRow("resize with band")
        << false << true << QPoint(298, 120) << QPoint(329, 120) << QRect(100, 50, 230, 150)
        << start << QRect(100, 50, 230, 150);
    // With only the resize band on, a move drag moves the window itself.
    QTest::newRow("move, resize band only")
        << false << true << QPoint(200, 120) << QPoint(230, 140) << QRect()
        << QRect(130, 70, 200, 150) << QRect(130, 70, 200, 150);
}

void Test_Frameless_Helper::rubber_band_previews()
{
    QFETCH(bool, move_band);
    QFETCH(bool, resize_band);
    QFETCH(QPoint, grip);
    QFETCH(QPoint, to);
    QFETCH(QRect, band_during);
    QFETCH(QRect, window_during);
    QFETCH(QRect, after);

    Fixture f;
    f.helper.set_move_rubber_band(move_band);
    f.helper.set_resize_rubber_band(resize_band);
    QCOMPARE(f.helper.has_move_rubber_band(), move_band);
    QCOMPARE(f.helper.has_resize_rubber_band(), resize_band);
    QRubberBand *band = rubber_band();
    QVERIFY(band);
    // A line-shaped top-level band, hidden until a drag starts.
    QCOMPARE(band->shape(), QRubberBand::Line);
    QVERIFY(!band->isVisible());
    QVERIFY(band->isWindow());
    // The offscreen platform frames even tool windows with 2 pixels, which
    // real window systems do not; take that frame off so geometries compare.
    band->setWindowFlag(Qt::FramelessWindowHint);

    press(f.window, grip);
    drag(f.window, to);
    // An invalid band_during in a row means the band must stay hidden.
    QCOMPARE(band->isVisible(), band_during.isValid());
    if (band_during.isValid())
        QCOMPARE(band->geometry(), band_during);
    QCOMPARE(f.window.geometry(), window_during);
    release(f.window, to);
    QVERIFY(!band->isVisible());
    QCOMPARE(f.window.geometry(), after);

    f.helper.set_move_rubber_band(false);
    f.helper.set_resize_rubber_band(false);
    // Turning both bands off destroys the band window.
    QVERIFY(!rubber_band());
}

QTEST_MAIN(Test_Frameless_Helper)
#include "tst_frameless_helper.moc"
