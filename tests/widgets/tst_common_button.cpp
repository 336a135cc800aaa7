/*
 * Checks the two skinned button classes against their style sheets and against the sprite-button
 * protocol they keep, and checks NoFocusDelegate. Shared data rows pair a factory for each class
 * with its sheet and point size, so the same test bodies run on both classes. The test skin's
 * button images are solid colours. Grabbing a button and sampling its centre pixel therefore shows
 * which image the style sheet picked for the current mouse state.
 */
#include "common_button.h"

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QtTest>

#include <functional>

namespace {

// Test skin: the three button images are solid blue, green and red.
const QRgb normal_colour = 0x0000c8;
const QRgb hover_colour = 0x00c800;
const QRgb pressed_colour = 0xc80000;

using Button_Factory = std::function<State_Button *(QWidget *)>;

// Renders the widget and reads its centre pixel, masking off the alpha byte so the value compares
// equal to the 0xRRGGBB colour constants.
QRgb centre(QWidget &w)
{
    const QImage img = w.grab().toImage();
    return img.pixel(img.width() / 2, img.height() / 2) & 0xffffff;
}

} // namespace

// Registers the factory type with Qt's meta-type system, which addColumn and QFETCH need before a
// data row can hold it.
Q_DECLARE_METATYPE(Button_Factory)

class Test_Common_Button : public QObject
{
    Q_OBJECT

private slots:
    void style_sheet_texts();
    void skinned_buttons_data();
    void skinned_buttons();
    void skin_follows_the_mouse_data();
    void skin_follows_the_mouse();
    void delegate_drops_only_the_focus_frame_data();
    void delegate_drops_only_the_focus_frame();

private:
    void add_button_rows();
};

void Test_Common_Button::style_sheet_texts()
{
    const QString expected = QStringLiteral(
        "QPushButton { background:transparent; color:white; font: 75 14pt \"Arial\"; "
        "border-image:url(:/img/btn_normal.png) 4 4; border-width: 4 4;} "
        "QPushButton:hover{border-image:url(:/img/btn_hover.png) 4 4; border-width: 4 4; } "
        "QPushButton:pressed{ border-image:url(:/img/btn_pressed.png) 4 4; border-width:4 4;} ");
    QCOMPARE(common_button_style_sheet, expected);
    // Both sheets are 305 characters long, since "14pt" and "10pt" are the only difference between
    // them.
    QCOMPARE(common_button_style_sheet.size(), 305);
    QCOMPARE(common_button_2_style_sheet.size(), 305);
    QCOMPARE(common_button_2_style_sheet,
             QString(expected).replace(QStringLiteral("14pt"), QStringLiteral("10pt")));
}

void Test_Common_Button::add_button_rows()
{
    QTest::addColumn<Button_Factory>("make");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("point_size");

    // Shared by both _data functions; the factories return the base type, so one fetch and one set
    // of checks serve either class.
    QTest::newRow("Common_Button")
        << Button_Factory([](QWidget *p) -> State_Button * { return new Common_Button(p); })
        << common_button_style_sheet << 14;
    QTest::newRow("Common_Button_2")
        << Button_Factory([](QWidget *p) -> State_Button * { return new Common_Button_2(p); })
        << common_button_2_style_sheet << 10;
}

void Test_Common_Button::skinned_buttons_data()
{
    add_button_rows();
}

void Test_Common_Button::skinned_buttons()
{
    QFETCH(Button_Factory, make);
    QFETCH(QString, sheet);
    QFETCH(int, point_size);

    QWidget parent;
    QObject *button = make(&parent);
    QCOMPARE(button->parent(), &parent);
    QVERIFY(qobject_cast<State_Button *>(button));
    QVERIFY(qobject_cast<QPushButton *>(button));
    // The derived classes report the base class name, so neither adds a meta-object of its own.
    QCOMPARE(button->metaObject()->className(), "State_Button");

    State_Button *b = qobject_cast<State_Button *>(button);
    QCOMPARE(b->styleSheet(), sheet);
    // The sheet's font is applied only once the widget is polished, so the font checks come after
    // this.
    b->ensurePolished();
    QCOMPARE(b->font().pointSize(), point_size);
    QCOMPARE(b->font().family(), QStringLiteral("Arial"));
    // No weight check: Qt 5 reads the sheet's numeric weight on the CSS
    // scale (75 / 8), so the text comes out light rather than bold.
    QCOMPARE(b->palette().color(QPalette::ButtonText), QColor(Qt::white));

    // The skinned buttons keep the sprite button's own protocol.
    b->resize(40, 20);
    QSignalSpy long_spy(b, SIGNAL(long_clicked()));
    b->emit_long_clicked();
    QCOMPARE(long_spy.count(), 1);
}

void Test_Common_Button::skin_follows_the_mouse_data()
{
    add_button_rows();
}

void Test_Common_Button::skin_follows_the_mouse()
{
    QFETCH(Button_Factory, make);

    QWidget window;
    window.resize(200, 100);
    State_Button *button = make(&window);
    // The button covers x 20..99 and y 20..59 of the window, so (150, 80) is off it and local (40,
    // 20) is its centre.
    button->setGeometry(20, 20, 80, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QTest::mouseMove(&window, QPoint(150, 80));
    // QTRY_COMPARE polls because the repaint for a new mouse state does not happen at once.
    QTRY_COMPARE(centre(*button), normal_colour);
    QTest::mouseMove(button, QPoint(40, 20));
    QTRY_COMPARE(centre(*button), hover_colour);
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(40, 20));
    QTRY_COMPARE(centre(*button), pressed_colour);
    // Released outside: the base is no longer down, so the normal image is back.
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(130, 60));
    QVERIFY(!button->isDown());
    QTest::mouseMove(&window, QPoint(150, 80));
    QTRY_COMPARE(centre(*button), normal_colour);
}

void Test_Common_Button::delegate_drops_only_the_focus_frame_data()
{
    QTest::addColumn<bool>("selected");
    QTest::newRow("current item") << false;
    QTest::newRow("current and selected item") << true;
}

void Test_Common_Button::delegate_drops_only_the_focus_frame()
{
    QFETCH(bool, selected);

    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("50Hz")));
    const QModelIndex index = model.index(0, 0);

    // Renders the delegate into a fresh white image so two paints can be compared pixel for pixel;
    // only focus, and selection per row, differ between calls.
    auto paint = [&](const QStyledItemDelegate &delegate, bool focus) {
        QImage img(120, 24, QImage::Format_RGB32);
        img.fill(Qt::white);
        QStyleOptionViewItem option;
        option.rect = img.rect();
        option.palette = QApplication::palette();
        option.font = QApplication::font();
        option.state = QStyle::State_Enabled | QStyle::State_Active;
        if (selected)
            option.state |= QStyle::State_Selected;
        if (focus)
            option.state |= QStyle::State_HasFocus;
        QPainter painter(&img);
        delegate.paint(&painter, option, index);
        return img;
    };

    QStyledItemDelegate plain;
    NoFocusDelegate no_focus;
    // The style draws a focus frame for the plain delegate...
    QVERIFY(paint(plain, true) != paint(plain, false));
    // ...and without that frame, everything else (selection included) is unchanged.
    QCOMPARE(paint(no_focus, true), paint(plain, false));
    QCOMPARE(paint(no_focus, false), paint(plain, false));
}

QTEST_MAIN(Test_Common_Button)
#include "tst_common_button.moc"
