// The window's slot table, its connections, the key map and the lines the
// buttons write.
#include "window_test_support.h"

#include "main_widget.h"
#include "sim_camera.h"

#include <QDebug>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// The 74 slots Main_Widget adds on top of QWidget, in the order its meta-object lists them.
// slot_table_of_the_meta_object compares them index by index, so the order here matters there;
// every_slot_reached_once sorts both sides, so there only the set of names counts. The names are
// kept exactly as the slots spell them.
const char *const slot_table[] = {
    "btn_left_clicked",        "btn_right_clicked",      "btn_top_clicked",
    "btn_bottom_clicked",      "btn_camera_clicked",     "btn_tele_clicked",
    "btn_wide_clicked",        "btn_set_clicked",        "btn_clear_clicked",
    "btn_1_clicked",           "btn_2_clicked",          "btn_3_clicked",
    "btn_4_clicked",           "btn_5_clicked",          "btn_6_clicked",
    "btn_7_clicked",           "btn_mirror_clicked",     "btn_flip_clicked",
    "btn_near_clicked",        "btn_far_clicked",        "btn_setting_clicked",
    "btn_left_long_cliked",    "btn_right_long_clicked", "btn_top_long_clicked",
    "btn_bottom_long_clicked", "btn_t_long_cliked",      "btn_w_long_cliked",
    "btn_n_long_clicked",      "btn_f_long_clicked",     "btn_left_pressed",
    "btn_right_pressed",       "btn_top_pressed",        "btn_bottom_pressed",
    "btn_camera_pressed",      "btn_tele_pressed",       "btn_wide_pressed",
    "btn_set_pressed",         "btn_clear_pressed",      "btn_1_pressed",
    "btn_2_pressed",           "btn_3_pressed",          "btn_4_pressed",
    "btn_5_pressed",           "btn_6_pressed",          "btn_7_pressed",
    "btn_mirror_pressed",      "btn_flip_pressed",       "btn_near_pressed",
    "btn_far_pressed",         "btn_setting_pressed",    "btn_left_holding",
    "btn_right_holding",       "btn_top_holding",        "btn_bottom_holding",
    "btn_camera_holding",      "btn_tele_holding",       "btn_wide_holding",
    "btn_set_holding",         "btn_clear_holding",      "btn_1_holding",
    "btn_2_holding",           "btn_3_holding",          "btn_4_holding",
    "btn_5_holding",           "btn_6_holding",          "btn_7_holding",
    "btn_mirror_holding",      "btn_flip_holding",       "btn_near_holding",
    "btn_far_holding",         "btn_setting_holding",    "btn_close_clicked",
    "btn_min_clicked",         "btn_logo_clicked",
};

// The connections from one object to the window, as "signal -> slot", read
// from Qt's own dump of the object's connections.
QStringList connections_to_window(QObject *sender)
{
    // The capture has to exist before the dump is written, because the loop below reads only the
    // lines it gathered while alive.
    Message_Capture capture;
    sender->dumpObjectInfo();
    QStringList found;
    QString signal;
    // Marks whether the parser is in the dump's outgoing section. Receiver lines under "SIGNALS
    // IN" belong to other senders and must not be paired with this object's signals.
    bool out = false;
    // The dump lists a "signal:" line and then one "--> receiver slot" line per connection. Each
    // receiver line is paired with the last signal seen. Only receivers with the window's prefix
    // are kept, so connections to other objects are not counted. The third space-separated field
    // is the slot: "--> Main_Widget::Ui_Main btn_top_pressed()" yields "btn_top_pressed()".
    for (const QString &raw : capture.lines()) {
        const QString line = raw.trimmed();
        if (line == QLatin1String("SIGNALS OUT"))
            out = true;
        else if (line == QLatin1String("SIGNALS IN"))
            out = false;
        else if (out && line.startsWith(QLatin1String("signal: ")))
            signal = line.mid(8);
        else if (out && line.startsWith(QLatin1String("--> Main_Widget::Ui_Main ")))
            found << signal + " -> " + line.section(QLatin1Char(' '), 2);
    }
    // The entries come out in dump order, so callers sort them before comparing.
    return found;
}

// The slots of the window reached from other objects, one entry per
// connection.
QStringList incoming_slots(QObject *window)
{
    Message_Capture capture;
    window->dumpObjectInfo();
    QStringList found;
    // Only lines after "SIGNALS IN" are senders reaching this window. Everything before that
    // header is skipped.
    bool in = false;
    // Each "<-- sender slot" line is one connection, and its third field is the window's slot. A
    // slot connected twice therefore appears twice and no longer matches the table, which lists it
    // once.
    for (const QString &raw : capture.lines()) {
        const QString line = raw.trimmed();
        if (line == QLatin1String("SIGNALS IN"))
            in = true;
        else if (in && line.startsWith(QLatin1String("<-- ")))
            found << line.section(QLatin1Char(' '), 2);
    }
    return found;
}

// Builds a zoom or focus line the way QDebug writes it. QDebug prints the char literal bare,
// quotes the QString and puts a space after each item. For "Near" and "focus:" this gives `
// pressed event ---> "Near" focus: 0` plus a trailing space. The trailing space is cut, and the
// digits are masked as the captured lines are, so both sides compare in the same form.
QString masked_step_line(const char *text, const char *what)
{
    QString line;
    QDebug(&line) << " pressed event --->" << QString::fromLatin1(text) << what << 0;
    return mask_digits(without_trailing_space(line));
}

// One button with spies on its pressed, clicked and long-click signals. QSignalSpy is a QObject
// and cannot be copied, so the spies are held through unique_ptr, which lets the struct live in a
// vector.
struct Spied_Button
{
    QPushButton *button;
    std::unique_ptr<QSignalSpy> pressed, clicked, long_clicked;
};

} // namespace

class Tst_Main_Window_Wiring : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before every test function, so the simulated camera restarts, for example
    // after click_lines sets zoomStep.
    void init() { sim::reset(); }

    void slot_table_of_the_meta_object();
    void wiring_data();
    void wiring();
    void every_slot_reached_once();

    void key_map_data();
    void key_map();
    void auto_repeat_is_ignored();

    void click_lines_data();
    void click_lines();
    void hold_lines_data();
    void hold_lines();
};

// Main_Widget must add no properties, enumerators, class info or constructors to QWidget, and must
// add exactly the listed slots.
void Tst_Main_Window_Wiring::slot_table_of_the_meta_object()
{
    const QMetaObject &mo = Main_Widget::staticMetaObject;
    QCOMPARE(mo.className(), "Main_Widget");
    QCOMPARE(mo.superClass(), &QWidget::staticMetaObject);
    QCOMPARE(mo.propertyCount(), QWidget::staticMetaObject.propertyCount());
    QCOMPARE(mo.enumeratorCount(), QWidget::staticMetaObject.enumeratorCount());
    QCOMPARE(mo.classInfoCount(), 0);
    QCOMPARE(mo.constructorCount(), 0);

    // methodOffset is the number of methods inherited from QWidget, so "added" counts only
    // Main_Widget's own methods. An extra signal or slot changes this count, and a signal would
    // also fail the Slot check below.
    const int added = mo.methodCount() - mo.methodOffset();
    QCOMPARE(added, int(std::size(slot_table)));
    for (int i = 0; i < added; ++i) {
        const QMetaMethod m = mo.method(mo.methodOffset() + i);
        QCOMPARE(m.name(), QByteArray(slot_table[i]));
        QCOMPARE(m.methodType(), QMetaMethod::Slot);
        QCOMPARE(m.access(), QMetaMethod::Private);
        QCOMPARE(m.parameterCount(), 0);
        QCOMPARE(m.returnType(), int(QMetaType::Void));
    }
}

void Tst_Main_Window_Wiring::wiring_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("expected");

    // Each row lists the connections one button must have. A null slot name means that signal must
    // have no connection to the window. clicked is always expected, so btn_set gets three entries
    // and btn_min gets only its clicked(bool) one.
    const auto row = [](const char *name, const char *clicked, const char *long_clicked,
                        const char *pressed, const char *holding) {
        // The text matches connections_to_window's "signal -> slot" form. clicked carries its bool
        // argument, while the slots take none.
        QStringList e{QStringLiteral("clicked(bool) -> %1()").arg(clicked)};
        if (long_clicked)
            e << QStringLiteral("long_clicked() -> %1()").arg(long_clicked);
        if (pressed)
            e << QStringLiteral("pressed() -> %1()").arg(pressed);
        if (holding)
            e << QStringLiteral("holding() -> %1()").arg(holding);
        QTest::newRow(name) << QString::fromLatin1(name) << e;
    };
    row("btn_left", "btn_left_clicked", "btn_left_long_cliked", "btn_left_pressed",
        "btn_left_holding");
    row("btn_right", "btn_right_clicked", "btn_right_long_clicked", "btn_right_pressed",
        "btn_right_holding");
    row("btn_top", "btn_top_clicked", "btn_top_long_clicked", "btn_top_pressed", "btn_top_holding");
    row("btn_bottom", "btn_bottom_clicked", "btn_bottom_long_clicked", "btn_bottom_pressed",
        "btn_bottom_holding");
    row("btn_tele", "btn_tele_clicked", "btn_t_long_cliked", "btn_tele_pressed",
        "btn_tele_holding");
    row("btn_wide", "btn_wide_clicked", "btn_w_long_cliked", "btn_wide_pressed",
        "btn_wide_holding");
    row("btn_set", "btn_set_clicked", nullptr, "btn_set_pressed", "btn_set_holding");
    row("btn_clear", "btn_clear_clicked", nullptr, "btn_clear_pressed", "btn_clear_holding");
    row("btn_1", "btn_1_clicked", nullptr, "btn_1_pressed", "btn_1_holding");
    row("btn_2", "btn_2_clicked", nullptr, "btn_2_pressed", "btn_2_holding");
    row("btn_3", "btn_3_clicked", nullptr, "btn_3_pressed", "btn_3_holding");
    row("btn_4", "btn_4_clicked", nullptr, "btn_4_pressed", "btn_4_holding");
    row("btn_5", "btn_5_clicked", nullptr, "btn_5_pressed", "btn_5_holding");
    row("btn_6", "btn_6_clicked", nullptr, "btn_6_pressed", "btn_6_holding");
    row("btn_7", "btn_7_clicked", nullptr, "btn_7_pressed", "btn_7_holding");
    row("btn_mirror", "btn_mirror_clicked", nullptr, "btn_mirror_pressed", "btn_mirror_holding");
    row("btn_flip", "btn_flip_clicked", nullptr, "btn_flip_pressed", "btn_flip_holding");
    row("btn_near", "btn_near_clicked", "btn_n_long_clicked", "btn_near_pressed",
        "btn_near_holding");
    row("btn_far", "btn_far_clicked", "btn_f_long_clicked", "btn_far_pressed", "btn_far_holding");
    row("btn_setting", "btn_setting_clicked", nullptr, "btn_setting_pressed",
        "btn_setting_holding");
    row("btn_camera", "btn_camera_clicked", nullptr, "btn_camera_pressed", "btn_camera_holding");
    // The window's own min, close and logo buttons connect only their click.
    row("btn_min", "btn_min_clicked", nullptr, nullptr, nullptr);
    row("btn_close", "btn_close_clicked", nullptr, nullptr, nullptr);
    row("btn_logo", "btn_logo_clicked", nullptr, nullptr, nullptr);
}

// Each signal of each button reaches its own slot, once.
void Tst_Main_Window_Wiring::wiring()
{
    QFETCH(QString, name);
    QFETCH(QStringList, expected);
    Main_Widget window;
    // Both lists are sorted because the dump gives connections in the order they were made, which
    // the test does not fix.
    QStringList found = connections_to_window(button(window, name));
    found.sort();
    expected.sort();
    QCOMPARE(found, expected);
}

// Every slot of the table must be reached by exactly one connection from any sender. A missing
// slot or a second connection both make the lists differ.
void Tst_Main_Window_Wiring::every_slot_reached_once()
{
    Main_Widget window;
    QStringList found = incoming_slots(&window);
    QStringList expected;
    // The dump lists slots as signatures, so "()" is appended to each table name.
    for (const char *slot : slot_table)
        expected << QString::fromLatin1(slot) + "()";
    found.sort();
    expected.sort();
    QCOMPARE(found, expected);
}

// A row with an empty "expected" means no button may react, and the window must leave the key
// event unaccepted.
void Tst_Main_Window_Wiring::key_map_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // empty: no button

    const int none = Qt::NoModifier;
    QTest::newRow("T") << int(Qt::Key_T) << none << "t"
                       << "btn_tele";
    QTest::newRow("Shift+T") << int(Qt::Key_T) << int(Qt::ShiftModifier) << "T"
                             << "btn_tele";
    QTest::newRow("Ctrl+T") << int(Qt::Key_T) << int(Qt::ControlModifier) << "\x14"
                            << "btn_tele";
    QTest::newRow("W") << int(Qt::Key_W) << none << "w"
                       << "btn_wide";
    QTest::newRow("N") << int(Qt::Key_N) << none << "n"
                       << "btn_near";
    QTest::newRow("Alt+F") << int(Qt::Key_F) << int(Qt::AltModifier) << "f"
                           << "btn_far";
    QTest::newRow("Up") << int(Qt::Key_Up) << none << ""
                        << "btn_top";
    QTest::newRow("Down") << int(Qt::Key_Down) << none << ""
                          << "btn_bottom";
    QTest::newRow("Left") << int(Qt::Key_Left) << none << ""
                          << "btn_left";
    QTest::newRow("Right") << int(Qt::Key_Right) << none << ""
                           << "btn_right";
    // Digits 1 to 7 map to btn_1 to btn_7. Qt's codes for the digit keys are consecutive, so for n
    // = 3, Key_0 + n is Key_3, and the row expects "btn_3".
    for (int n = 1; n <= 7; ++n) {
        const QString digit = QString::number(n);
        QTest::newRow(qPrintable(digit)) << int(Qt::Key_0 + n) << none << digit << "btn_" + digit;
    }
    // The keypad modifier must not change which button a digit presses.
    QTest::newRow("keypad 3") << int(Qt::Key_3) << int(Qt::KeypadModifier) << "3"
                              << "btn_3";
    QTest::newRow("keypad 7") << int(Qt::Key_7) << int(Qt::KeypadModifier) << "7"
                              << "btn_7";
    // Digits outside 1 to 7 have no button.
    QTest::newRow("8") << int(Qt::Key_8) << none << "8"
                       << "";
    QTest::newRow("0") << int(Qt::Key_0) << none << "0"
                       << "";
    QTest::newRow("Escape") << int(Qt::Key_Escape) << none << "\x1b"
                            << "";
    QTest::newRow("Enter") << int(Qt::Key_Return) << none << "\r"
                           << "";
    QTest::newRow("Space") << int(Qt::Key_Space) << none << " "
                           << "";
    QTest::newRow("A") << int(Qt::Key_A) << none << "a"
                       << "";
    QTest::newRow("Z") << int(Qt::Key_Z) << none << "z"
                       << "";
}

// A mapped key presses its button and nothing else; any other key is left to
// the default handling, which does not accept it.
void Tst_Main_Window_Wiring::key_map()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    Main_Widget window;
    // Every push button of the window is spied on, so a key that also presses a wrong button is
    // caught, not just a missed press.
    std::vector<Spied_Button> spied;
    for (QPushButton *b : window.findChildren<QPushButton *>()) {
        spied.push_back({b, std::make_unique<QSignalSpy>(b, SIGNAL(pressed())),
                         std::make_unique<QSignalSpy>(b, SIGNAL(clicked(bool))),
                         std::make_unique<QSignalSpy>(b, SIGNAL(long_clicked()))});
    }

    const auto mods = Qt::KeyboardModifiers(modifiers);
    Hold_Span span;
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    // sendEvent delivers at once, so acceptance can be read on the next line. Both press and
    // release must be accepted exactly when the key is mapped.
    span.press([&] { QApplication::sendEvent(&window, &press); });
    QCOMPARE(press.isAccepted(), !expected.isEmpty());
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    span.end([&] { QApplication::sendEvent(&window, &release); });
    QCOMPARE(release.isAccepted(), !expected.isEmpty());

    // Unmapped buttons must show no signal at all. The mapped one must show one press, and its
    // ending is checked against the length the span measured between press and release.
    for (const Spied_Button &s : spied) {
        const QString name = s.button->objectName();
        const bool mapped = name == expected;
        QVERIFY2(s.pressed->count() == (mapped ? 1 : 0), qPrintable(name));
        if (!mapped) {
            QVERIFY2(s.clicked->count() == 0, qPrintable(name));
            QVERIFY2(s.long_clicked->count() == 0, qPrintable(name));
        } else if (span.ending() == Ending::click) {
            QCOMPARE(s.clicked->count(), 1);
            QCOMPARE(s.long_clicked->count(), 0);
        } else {
            // Stalled for the long-click time in between: a long click on an
            // arrow, zoom or focus key, still a click on the others.
            QCOMPARE(s.clicked->count() + s.long_clicked->count(), 1);
        }
        // The click, when there is one, must carry false as its checked argument.
        if (mapped && !s.clicked->isEmpty())
            QCOMPARE(s.clicked->first().value(0).toBool(), false);
    }
}

void Tst_Main_Window_Wiring::auto_repeat_is_ignored()
{
    Main_Widget window;
    QPushButton *tele = button(window, "btn_tele");
    QSignalSpy pressed(tele, SIGNAL(pressed()));
    QSignalSpy clicked(tele, SIGNAL(clicked(bool)));
    QSignalSpy long_clicked(tele, SIGNAL(long_clicked()));

    // Repeats are swallowed: neither a button nor the default handling
    // (which would leave them unaccepted) sees them.
    const auto send = [&window](QEvent::Type type, bool repeat) {
        // The fifth argument sets the event's auto-repeat flag.
        QKeyEvent e(type, Qt::Key_T, Qt::NoModifier, "t", repeat);
        QApplication::sendEvent(&window, &e);
        return e.isAccepted();
    };
    Hold_Span span;
    bool accepted = false;
    span.press([&] { accepted = send(QEvent::KeyPress, false); });
    QVERIFY(accepted);
    // Three release and press pairs mimic key auto-repeat during a hold. Each must be accepted yet
    // produce no click, long click or second press.
    for (int i = 0; i < 3; ++i) {
        QVERIFY(send(QEvent::KeyRelease, true));
        QVERIFY(send(QEvent::KeyPress, true));
    }
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(long_clicked.count(), 0);
    span.end([&] { accepted = send(QEvent::KeyRelease, false); });
    QVERIFY(accepted);
    QCOMPARE(pressed.count(), 1);
    // Only the real release ends the hold, and its click or long click must fit the length the
    // span measured.
    verify_ending(span, clicked.count(), long_clicked.count());
}

void Tst_Main_Window_Wiring::click_lines_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("expected");

    // Patterns of masked lines; a click on a long-click button is a long
    // click only should the machine stall that long inside it.
    const auto line = [](const char *event, const char *t) {
        // compare_events matches patterns, so each literal line is escaped. Its quotes, dots and
        // other regex characters then match only themselves.
        return QRegularExpression::escape(masked_button_line(event, t));
    };
    const auto pressed = [&](const char *t) { return line(" pressed event --->", t); };
    const auto released = [&](const char *t) { return line(" button released --->", t); };
    const auto ended = [&](const char *name, const char *t) {
        return by_ending(name, released(t), line(" button long click --->", t));
    };
    const auto step_line = [](const char *t, const char *what) {
        return QRegularExpression::escape(masked_step_line(t, what));
    };
    QTest::newRow("Set") << "btn_set" << QStringList{pressed("Set"), released("Set")};
    QTest::newRow("key 3") << "key:3" << QStringList{pressed("3"), released("3")};
    QTest::newRow("arrow") << "btn_left" << QStringList{pressed(""), ended("btn_left", "")};
    QTest::newRow("key Down") << "key:Down" << QStringList{pressed(""), ended("btn_bottom", "")};
    QTest::newRow("Near") << "btn_near"
                          << QStringList{step_line("Near", "focus:"), ended("btn_near", "Near")};
    // With zoomStep set to 1 in click_lines, a Wide key press writes its zoom line before the
    // press line.
    QTest::newRow("Wide at 1") << "key:W"
                               << QStringList{step_line("Wide", "zoom:"), pressed("Wide"),
                                              ended("btn_wide", "Wide")};
    // The privacy button writes only its press line; logo and close write nothing at all.
    QTest::newRow("privacy") << "btn_camera" << QStringList{pressed("")};
    QTest::newRow("Set released outside") << "btn_set!out" << QStringList{pressed("Set")};
    QTest::newRow("logo") << "btn_logo" << QStringList{};
    QTest::newRow("close") << "btn_close" << QStringList{};
}

// The lines as Qt writes them: date and time, the event text, the button's
// quoted text; the zoom and focus lines without date.
void Tst_Main_Window_Wiring::click_lines()
{
    QFETCH(QString, step);
    QFETCH(QStringList, expected);

    Main_Widget window;
    // zoomStep is set before the step runs, because the Wide row's expected lines depend on it.
    sim::camera().zoomStep = 1;
    // The capture starts after the window is built, so only lines from the step itself are
    // compared.
    Message_Capture capture;
    run_step(window, step);
    QStringList lines;
    // The date and time in each line change from run to run, and masking the digits lets the lines
    // compare.
    for (const QString &line : capture.lines())
        lines << mask_digits(line);
    compare_events(lines, expected);
}

void Tst_Main_Window_Wiring::hold_lines_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("tick");
    QTest::addColumn<QString>("last");      // at a click; empty: no line at the release
    QTest::addColumn<QString>("long_last"); // at a long click; empty: the button has none

    const QString set = "Set";
    // Set has no long click, so its end is always the release line.
    QTest::newRow("Set beyond 2 s")
        << "btn_set@2600" << masked_button_line(" pressed event --->", set)
        << masked_button_line(" holding --->", set)
        << masked_button_line(" button released --->", set) << "";
    QTest::newRow("Near beyond 2 s")
        << "btn_near@2600" << masked_step_line("Near", "focus:")
        << masked_step_line("Near", "focus:") << masked_button_line(" button released --->", "Near")
        << masked_button_line(" button long click --->", "Near");
    QTest::newRow("arrow key") << "key:Up@450" << masked_button_line(" pressed event --->", "")
                               << masked_button_line(" holding --->", "")
                               << masked_button_line(" button released --->", "")
                               << masked_button_line(" button long click --->", "");
    // All patterns are empty: holding the logo must write no line at all.
    QTest::newRow("logo") << "btn_logo@450"
                          << ""
                          << ""
                          << ""
                          << "";
}

// A hold writes its press line, one line per holding tick, then the line of
// the click or long click, whichever its measured length calls for.
void Tst_Main_Window_Wiring::hold_lines()
{
    QFETCH(QString, step);
    QFETCH(QString, first);
    QFETCH(QString, tick);
    QFETCH(QString, last);
    QFETCH(QString, long_last);

    Main_Widget window;
    Message_Capture capture;
    run_step(window, step);

    QStringList lines;
    for (const QString &line : capture.lines())
        lines << mask_digits(line);
    // An empty first pattern means the step must write nothing.
    if (first.isEmpty()) {
        QCOMPARE(lines, QStringList());
        return;
    }
    // At least a press line, one tick and an end line.
    QVERIFY(lines.size() >= 3);
    QCOMPARE(lines.takeFirst(), first);
    const QString end = lines.takeLast();
    // A button without a long click always ends on the click line. Otherwise the span's measured
    // ending decides. A length too close to the threshold to call accepts either line.
    const Ending ending = long_last.isEmpty() ? Ending::click : last_hold().ending();
    if (ending == Ending::click)
        QCOMPARE(end, last);
    else if (ending == Ending::long_click)
        QCOMPARE(end, long_last);
    else
        QVERIFY2(end == last || end == long_last, qPrintable(end));
    // Every line between the first and the last must be a holding tick.
    for (const QString &line : lines)
        QCOMPARE(line, tick);
    QVERIFY(lines.size() >= 1);
    // One tick per 100 ms at most, over the longest the hold can have lasted.
    QVERIFY2(lines.size() <= last_hold().longest_msec() / 100 + 1,
             qPrintable(QString::number(lines.size())));
}

// QTEST_MAIN supplies main(). The test class declares Q_OBJECT inside this .cpp, so the file's own
// moc output is included here.
QTEST_MAIN(Tst_Main_Window_Wiring)
#include "tst_main_window_wiring.moc"
