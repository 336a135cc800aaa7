#include "window_test_support.h"

#include "sim_camera.h"
#include "state_button.h"

#include <QDateTime>
#include <QDebug>
#include <QImage>
#include <QKeySequence>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>

namespace {

QtMessageHandler previous_handler = nullptr;
bool record_requests = false;
QStringList captured_lines;
QStringList captured_events;
size_t requests_seen = 0;

QString summarise(const sim::Request &r)
{
    const auto hex = [](unsigned v) {
        return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0'));
    };
    const QString byte0 = r.data.empty() ? QStringLiteral("--") : hex(r.data[0]);
    switch (r.kind) {
    case sim::Request::XuSet:
        return QStringLiteral("xu set %1 %2").arg(hex(r.id), byte0);
    case sim::Request::XuGet:
        return QStringLiteral("xu get %1 %2").arg(hex(r.id), byte0);
    case sim::Request::CcSet:
        return QStringLiteral("cc set %1 %2").arg(r.id).arg(r.value);
    case sim::Request::CcGet:
        return QStringLiteral("cc get %1 %2").arg(r.id).arg(r.value);
    case sim::Request::PaSet:
        return QStringLiteral("pa set %1 %2").arg(r.id).arg(r.value);
    case sim::Request::PaGet:
        return QStringLiteral("pa get %1 %2").arg(r.id).arg(r.value);
    case sim::Request::XuProbe:
        break;
    }
    return QString();
}

void flush_requests()
{
    const auto &all = sim::requests();
    if (all.size() < requests_seen)
        requests_seen = 0; // the record was cleared
    for (; requests_seen < all.size(); ++requests_seen) {
        const QString s = summarise(all[requests_seen]);
        if (!s.isEmpty())
            captured_events << s;
    }
}

// "QDateTime(...)  button released ---> ..." becomes "@ button released ---> ..."
QString event_form(const QString &line)
{
    static const QLatin1String date_start("QDateTime(");
    if (!line.startsWith(date_start))
        return line.trimmed();
    const int end = line.indexOf(QLatin1Char(')'));
    return QStringLiteral("@ ") + line.mid(end + 1).trimmed();
}

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg) {
        previous_handler(type, context, message);
        return;
    }
    captured_lines << message;
    if (record_requests)
        flush_requests();
    captured_events << event_form(message);
}

int key_code(const QString &name)
{
    const QKeySequence seq = QKeySequence::fromString(name);
    return seq.isEmpty() ? 0 : seq[0];
}

void press(QWidget &window, const QString &target)
{
    if (target.startsWith(QLatin1String("key:")))
        QTest::keyPress(&window, Qt::Key(key_code(target.mid(4))));
    else
        QTest::mousePress(button(window, target), Qt::LeftButton);
}

void release(QWidget &window, const QString &target)
{
    if (target.startsWith(QLatin1String("key:")))
        QTest::keyRelease(&window, Qt::Key(key_code(target.mid(4))));
    else
        QTest::mouseRelease(button(window, target), Qt::LeftButton);
}

} // namespace

Message_Capture::Message_Capture(bool with_requests)
{
    record_requests = with_requests;
    clear();
    previous_handler = qInstallMessageHandler(handler);
}

Message_Capture::~Message_Capture()
{
    qInstallMessageHandler(previous_handler);
    record_requests = false;
}

QStringList Message_Capture::lines() const
{
    return captured_lines;
}

QStringList Message_Capture::events()
{
    if (record_requests)
        flush_requests();
    return captured_events;
}

void Message_Capture::clear()
{
    captured_lines.clear();
    captured_events.clear();
    requests_seen = record_requests ? sim::requests().size() : 0;
}

QStringList camera_requests()
{
    QStringList out;
    for (const sim::Request &r : sim::requests()) {
        const QString s = summarise(r);
        if (!s.isEmpty())
            out << s;
    }
    return out;
}

QPushButton *button(QWidget &window, const QString &name)
{
    auto *b = window.findChild<QPushButton *>(name);
    if (!b)
        qFatal("no button %s", qPrintable(name));
    return b;
}

void lose_window(QWidget &window, const QString &way)
{
    if (way == "hidden") {
        window.hide();
    } else if (way == "minimised") {
        window.showMinimized();
    } else if (way == "closed") {
        QVERIFY(window.close());
    } else if (way == "close button") {
        QTest::mouseClick(button(window, "btn_close"), Qt::LeftButton);
        QVERIFY(!window.isVisible());
    } else {
        QFAIL(qPrintable("no such way to lose the window: " + way));
    }
}

void run_step(QWidget &window, const QString &step)
{
    if (step.startsWith(QLatin1String("press:"))) {
        press(window, step.mid(6));
        return;
    }
    if (step.startsWith(QLatin1String("release:"))) {
        release(window, step.mid(8));
        return;
    }
    if (step.endsWith(QLatin1String("!out"))) {
        QPushButton *b = button(window, step.chopped(4));
        QTest::mousePress(b, Qt::LeftButton);
        QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, QPoint(-5, -5));
        return;
    }
    const int at = step.indexOf(QLatin1Char('@'));
    const QString target = at < 0 ? step : step.left(at);
    press(window, target);
    if (at >= 0)
        QTest::qWait(step.mid(at + 1).toInt());
    release(window, target);
}

QString pressed(const char *text)
{
    return QStringLiteral("@ pressed event ---> \"%1\"").arg(text);
}
QString holding(const char *text)
{
    return QStringLiteral("@ holding ---> \"%1\"").arg(text);
}
QString released(const char *text)
{
    return QStringLiteral("@ button released ---> \"%1\"").arg(text);
}
QString long_click(const char *text)
{
    return QStringLiteral("@ button long click ---> \"%1\"").arg(text);
}
QString step_line(const char *text, const char *what, int value)
{
    return QStringLiteral("pressed event ---> \"%1\" %2 %3").arg(text, what).arg(value);
}

QString ticks(const char *text)
{
    const QString name = QString::fromUtf8(text);
    if (name == "Tele")
        return "(cc get 3 -?\\d+\ncc set 3 -?\\d+\n" + holding(text) + "\n)*";
    if (name == "Near")
        return QStringLiteral(
            "(xu set 17 [0-9a-f]{2}\npressed event ---> \"Near\" focus: \\d+\n)*");
    return "(" + holding(text) + "\n)*";
}

QStringList held_then_clicked(const QString &name, const QString &before_end)
{
    if (name == "btn_top")
        return {"cc set 11 1", pressed(""), ticks("") + before_end + "cc set 11 0", released("")};
    if (name == "btn_tele")
        return {"xu get 13 04", "xu set 13 05", step_line("Tele", "zoom:", 5), pressed("Tele"),
                ticks("Tele") + before_end + released("Tele")};
    if (name == "btn_near")
        return {"xu get 17 07", "xu set 17 08", step_line("Near", "focus:", 8),
                ticks("Near") + before_end + released("Near")};
    if (name == "btn_3")
        return {pressed("3"), ticks("3") + before_end + "xu set 11 83", released("3")};
    qFatal("no hold pattern for %s", qPrintable(name));
    return {};
}

void compare_events(const QStringList &events, const QStringList &expected)
{
    const QString text = events.join('\n');
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(expected.join('\n')));
    QVERIFY2(pattern.isValid(), qPrintable(pattern.errorString()));
    QVERIFY2(pattern.match(text).hasMatch(),
             qPrintable("\ngot:\n" + text + "\nexpected:\n" + expected.join('\n')));
}

QString without_trailing_space(QString text)
{
    // Qt drops the separator after the last item of a message.
    if (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

QString mask_digits(QString text)
{
    static const QRegularExpression number(QStringLiteral("\\d+"));
    return text.replace(number, QStringLiteral("N"));
}

QString masked_button_line(const char *event_text, const QString &button_text)
{
    QString line;
    QDebug(&line) << QDateTime::currentDateTime() << event_text << button_text;
    return mask_digits(without_trailing_space(line));
}

QImage own_paint(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

QImage button_with_picture(const QSize &size, const QString &path)
{
    State_Button reference;
    reference.resize(size);
    reference.set_pixmap(path, 1);
    return own_paint(reference);
}
