// The main window as built: form, shape, folding, painting, window buttons.
#include "window_test_support.h"

#include "common_button.h"
#include "main_widget.h"
#include "state_button.h"

#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Puts a bundled picture in one fixed pixel format so it can be compared with what the window
// paints; a path missing from the bundle gives a null image, whose 0x0 size then fails the size
// checks in folding().
QImage bundle_image(const QString &path)
{
    return QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

// Each slot builds its own Main_Widget on the stack, so the slots share no state and can run in
// any order or alone.
class Tst_Main_Window_Frame : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void buttons_data();
    void buttons();
    void arrow_strips_data();
    void arrow_strips();
    void folding();
    void close_and_minimise();
};

// The style sheet is compared as exact text, newlines included, so even a reformatting of the
// form's sheet fails this slot.
void Tst_Main_Window_Frame::construction()
{
    Main_Widget window;
    QCOMPARE(window.objectName(), QStringLiteral("Ui_Main"));
    QCOMPARE(window.windowTitle(), QString::fromUtf8("\xe6\x91\x84\xe5\x83\x8f\xe6\x9c\xba"
                                                     "\xe4\xba\x91\xe5\x8f\xb0"));
    QCOMPARE(window.size(), QSize(321, 456));
    QCOMPARE(window.styleSheet(),
             QStringLiteral("#Ui_Main{\nbackground:url(:/img/bg_all.png);\n}\n"));
    QCOMPARE(window.windowType(), Qt::Window);
    // Frameless and translucent: the window draws its own edges from the background picture, and
    // has no title bar whose buttons btn_min and btn_close would duplicate.
    QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(window.testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(!window.testAttribute(Qt::WA_StyledBackground));

    const auto buttons = window.findChildren<QPushButton *>();
    // Matches the 24 rows of buttons_data(): 5 small-text buttons, 4 large-text ones, 7 presets
    // and 8 plain ones.
    QCOMPARE(buttons.size(), 24);
    // QVERIFY2 names the first button that would take the focus.
    for (QPushButton *b : buttons)
        QVERIFY2(b->focusPolicy() == Qt::NoFocus, qPrintable(b->objectName()));

    // The privacy picture starts as "camera on".
    QPushButton *camera = button(window, "btn_camera");
    const QImage on = button_with_picture(camera->size(), ":/img/camera1.png");
    // The two pictures must differ; otherwise the next check would pass whichever state the
    // privacy button started in.
    QVERIFY(on != button_with_picture(camera->size(), ":/img/camera2.png"));
    QCOMPARE(own_paint(*camera), on);

    // The direction pad's circle sits under the buttons.
    auto *circle = window.findChild<QLabel *>("label");
    // Fails here rather than crashing on the null pointer below when the label is gone.
    QVERIFY(circle);
    QCOMPARE(circle->pixmap(Qt::ReturnByValue).toImage(), QPixmap(":/img/circle.png").toImage());

    // No button takes the focus, so the window keeps it for its key map.
    window.show();
    // The window is made active before focus is checked; hasFocus() can only hold because no child
    // button accepts the focus.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(window.hasFocus());
}

void Tst_Main_Window_Frame::buttons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("size");

    // The left and right arrows share one size and the top and bottom arrows the other, so each
    // pair shares a variable.
    const QSize arrow_h(32, 60), arrow_v(70, 31);
    QTest::newRow("mirror") << "btn_mirror"
                            << "10pt"
                            << "Mirror" << QSize(53, 28);
    QTest::newRow("flip") << "btn_flip"
                          << "10pt"
                          << "Flip" << QSize(53, 28);
    QTest::newRow("near") << "btn_near"
                          << "10pt"
                          << "Near" << QSize(53, 28);
    QTest::newRow("far") << "btn_far"
                         << "10pt"
                         << "Far" << QSize(53, 28);
    QTest::newRow("setting") << "btn_setting"
                             << "10pt"
                             << "Settings" << QSize(58, 28);
    QTest::newRow("tele") << "btn_tele"
                          << "14pt"
                          << "Tele" << QSize(105, 28);
    QTest::newRow("wide") << "btn_wide"
                          << "14pt"
                          << "Wide" << QSize(105, 28);
    QTest::newRow("set") << "btn_set"
                         << "14pt"
                         << "Set" << QSize(66, 28);
    QTest::newRow("clear") << "btn_clear"
                           << "14pt"
                           << "Clear" << QSize(66, 28);
    // Rows "preset 1" to "preset 7" map to btn_1 to btn_7, each showing its own digit.
    for (int n = 1; n <= 7; ++n) {
        const QString digit = QString::number(n);
        QTest::newRow(qPrintable("preset " + digit))
            << "btn_" + digit << "14pt" << digit << QSize(66, 28);
    }
    // "plain" marks buttons that are neither of the two text classes and carry no text.
    QTest::newRow("logo") << "btn_logo"
                          << "plain"
                          << "" << QSize(150, 105);
    QTest::newRow("left") << "btn_left"
                          << "plain"
                          << "" << arrow_h;
    QTest::newRow("right") << "btn_right"
                           << "plain"
                           << "" << arrow_h;
    QTest::newRow("top") << "btn_top"
                         << "plain"
                         << "" << arrow_v;
    QTest::newRow("bottom") << "btn_bottom"
                            << "plain"
                            << "" << arrow_v;
    QTest::newRow("camera") << "btn_camera"
                            << "plain"
                            << "" << QSize(48, 45);
    QTest::newRow("min") << "btn_min"
                         << "plain"
                         << "" << QSize(14, 14);
    QTest::newRow("close") << "btn_close"
                           << "plain"
                           << "" << QSize(14, 14);
}

// Class, text and size of each of the 24 buttons; the skin follows the class.
void Tst_Main_Window_Frame::buttons()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QSize, size);

    Main_Widget window;
    window.show(); // lays out the rows
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPushButton *b = button(window, name);
    // Checked together, the two casts below must come out differently for each kind: a 14pt button
    // must not also cast to Common_Button_2, nor a 10pt one to Common_Button.
    QVERIFY(dynamic_cast<State_Button *>(b));
    QCOMPARE(dynamic_cast<Common_Button *>(b) != nullptr, kind == "14pt");
    QCOMPARE(dynamic_cast<Common_Button_2 *>(b) != nullptr, kind == "10pt");
    if (kind == "14pt")
        QCOMPARE(b->styleSheet(), common_button_style_sheet);
    if (kind == "10pt")
        QCOMPARE(b->styleSheet(), common_button_2_style_sheet);
    if (kind == "plain") {
        // The form skins the logo and the window buttons; the direction pad
        // keeps the sprite button's own transparent face.
        const QHash<QString, QString> form_sheets{
            {"btn_logo",
             "QPushButton { background:transparent; border-image:url(:/img/logo_normal.png) 10 4; "
             "border-width: 10 4;}\nQPushButton:hover{border-image:url(:/img/logo_hover.png) 10 "
             "4; border-width: 10 4; }QPushButton:pressed{ "
             "border-image:url(:/img/logo_pressed.png) 10 4; border-width:10 4;}"},
            {"btn_min",
             "QPushButton { background:transparent;border-image:url(:/img/min_n.png) 0 0; "
             "border-width: 0 0;} \nQPushButton:hover{border-image:url(:/img/min_h.png) 0 0; "
             "border-width: 0 0; } \nQPushButton:pressed{ border-image:url(:/img/min_p.png) 0 "
             "0; border-width:0 0;} "},
            {"btn_close",
             "QPushButton { background:transparent;border-image:url(:/img/close_n.png) 0 0; "
             "border-width: 0 0;} \nQPushButton:hover{border-image:url(:/img/close_h.png) 0 0; "
             "border-width: 0 0; } \nQPushButton:pressed{ border-image:url(:/img/close_p.png) "
             "0 0; border-width:0 0;} "},
        };
        // Any plain button missing from the table, such as the four arrows and the privacy button,
        // must carry only the transparent sheet.
        QCOMPARE(b->styleSheet(),
                 form_sheets.value(name, QStringLiteral("QPushButton{background:transparent;}")));
    }
    QCOMPARE(b->text(), text);
    QCOMPARE(b->size(), size);
}

void Tst_Main_Window_Frame::arrow_strips_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("strip");

    QTest::newRow("top") << "btn_top"
                         << ":/img/arrow_top.png";
    QTest::newRow("bottom") << "btn_bottom"
                            << ":/img/arrow_bottom.png";
    QTest::newRow("left") << "btn_left"
                          << ":/img/arrow_left.png";
    QTest::newRow("right") << "btn_right"
                           << ":/img/arrow_right.png";
}

// Each arrow paints its own three-frame strip: normal, then hover.
void Tst_Main_Window_Frame::arrow_strips()
{
    QFETCH(QString, name);
    QFETCH(QString, strip);

    Main_Widget window;
    QPushButton *arrow = button(window, name);
    // A stand-alone State_Button of the arrow's size, given the same strip in 3 frames, paints
    // what the arrow is expected to paint.
    State_Button reference;
    reference.resize(arrow->size());
    reference.set_pixmap(strip, 3);

    const QImage normal = own_paint(reference);
    QCOMPARE(own_paint(*arrow), normal);
    // The same Enter event is sent to both buttons so that both switch to their hover frame.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(arrow, &enter);
    QApplication::sendEvent(&reference, &enter);
    // Proves that hovering changes the picture; without this, the comparison that follows could
    // pass with both buttons still in the normal frame.
    QVERIFY(own_paint(reference) != normal);
    QCOMPARE(own_paint(*arrow), own_paint(reference));
}

void Tst_Main_Window_Frame::folding()
{
    Main_Widget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Unfolding must grow the window downward only: its height goes from 456 to 522, 66 pixels
    // more, while the top-left corner stays put.
    const QPoint top_left = window.pos();
    const QImage folded = bundle_image(":/img/bg_top.png");
    const QImage expanded = bundle_image(":/img/bg_all.png");
    // The two background pictures fix the two heights the window must take.
    QCOMPARE(folded.size(), QSize(321, 456));
    QCOMPARE(expanded.size(), QSize(321, 522));
    QCOMPARE(own_paint(window), folded);

    QPushButton *logo = button(window, "btn_logo");
    // The first click on the logo unfolds the window and the second folds it again, checked by
    // size, by painting and by position.
    QTest::mouseClick(logo, Qt::LeftButton);
    QCOMPARE(window.size(), QSize(321, 522));
    QCOMPARE(own_paint(window), expanded);
    QCOMPARE(window.pos(), top_left);

    QTest::mouseClick(logo, Qt::LeftButton);
    QCOMPARE(window.size(), QSize(321, 456));
    QCOMPARE(own_paint(window), folded);

    // The bottom row lies below the folded window, the logo inside it.
    const QRect folded_rect = window.rect();
    auto *bottom_row = window.findChild<QWidget *>("layoutWidget1");
    // The bottom row lies wholly below y = 456, so folding hides it by cutting the window short,
    // while the logo's row stays inside.
    QVERIFY(!folded_rect.intersects(bottom_row->geometry()));
    QVERIFY(folded_rect.contains(window.findChild<QWidget *>("layoutWidget2")->geometry()));
}

void Tst_Main_Window_Frame::close_and_minimise()
{
    Main_Widget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(button(window, "btn_min"), Qt::LeftButton);
    QVERIFY(window.isMinimized());

    // Restores the window so that the close button is clicked on a normal, shown window.
    window.showNormal();
    QVERIFY(window.isVisible());
    QTest::mouseClick(button(window, "btn_close"), Qt::LeftButton);
    // The stack object outlives the close, so only visibility changes and it can still be read
    // here.
    QVERIFY(!window.isVisible());
}

// QTEST_MAIN creates the application object that every widget above needs, then runs each private
// slot in turn.
QTEST_MAIN(Tst_Main_Window_Frame)
#include "tst_main_window_frame.moc"
