#pragma once

#include <QPixmap>
#include <QPushButton>

class QElapsedTimer;
class QTimer;

// Push button that paints one frame of a horizontal sprite strip per visual
// state and replaces the base click with its own release protocol: a release
// inside emits clicked(false) or, with long click on and a long enough hold,
// long_clicked(); while the left button holds it, holding() repeats.
class State_Button : public QPushButton
{
    Q_OBJECT
public:
    explicit State_Button(QWidget *parent = nullptr);
    ~State_Button() override;

    void set_pixmap(const QString &path, int count);
    void set_pixmap(const QPixmap &strip, int count);
    void set_back_pixmap(const QString &path, int count);
    void set_back_pixmap(const QPixmap &strip, int count);

    void set_long_click_enabled(bool enabled);
    void set_long_click_time(int msec);
    void set_holding_interval(int msec);
    void emit_long_clicked();
    // A left press has been taken and no release has ended it yet.
    bool is_held() const { return held; }

    // What a hold comes to when the program ends it, its release never to
    // come (the window goes away, a popup takes the mouse): on, the click or
    // long click that a release inside would give, for a button whose press
    // starts something that only its click stops; off, the button is just
    // let go and emits nothing.
    void set_click_when_let_go(bool on);
    // Ends the current hold that way; nothing without a hold.
    void let_go();

    // Public: the main window's key handler feeds synthetic left-button
    // events at (1,1) straight into these.
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

signals:
    void long_clicked();
    void holding();

protected:
    void enterEvent(QEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    class Popup_Watch;

    void draw_frame();

    QPixmap pixmap;
    int pixmap_mode = 0; // 0 none, 1 over the face, 2 under the face
    int frame_count = 1;
    int state = 0; // 0 normal, 1 hover, 2 pressed
    int frame_width = 0;
    int frame_height = 0;
    bool held = false;
    bool long_click_enabled = false;
    int long_click_time = 3000;
    QElapsedTimer *press_time = nullptr;
    QTimer *holding_timer = nullptr;
    int holding_interval = 100;
    bool click_when_let_go = false;
    // This button took the mouse for its hold (see mousePressEvent).
    bool grabbing = false;
    Popup_Watch *popup_watch = nullptr; // a child, made at the first hold
};
