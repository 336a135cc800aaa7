// The baseline window: frameless and translucent like the panel, painting one
// pixmap and nothing else.
#pragma once

#include <QPainter>
#include <QPixmap>
#include <QWidget>

class BareWindow : public QWidget
{
public:
    explicit BareWindow(const QSize &size)
    {
        setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
        setAttribute(Qt::WA_TranslucentBackground, true);
        pixmap.load(QStringLiteral(":/img/bg_top.png"));
        resize(size);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, pixmap);
    }

private:
    QPixmap pixmap;
};
