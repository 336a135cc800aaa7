// The settings dialog without the camera: construction, row bindings, the
// Auto boxes, closing, shape and dragging. The init flag stays 0 here.
#include "common_button.h"
#include "setting.h"
#include "settings_test_support.h"
#include "ui_setting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QSlider>
#include <QtTest>

namespace {

// Builds the event by hand and delivers it straight to the widget, so the drag test needs no real
// pointer. The global point is mapped to widget coordinates and passed as both the local and the
// window position, which matches for a top-level dialog.
void send_mouse(QWidget *target, QEvent::Type type, const QPoint &global, Qt::MouseButton button,
                Qt::MouseButtons buttons)
{
    const QPoint local = target->mapFromGlobal(global);
    QMouseEvent event(type, local, local, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Debug lines paired with what one value box showed when each was written.
QLineEdit *watched_edit = nullptr;
// Each entry is the logged message, then " | ", then the watched box's text at the moment the
// message was logged.
QStringList lines_with_box;
// Kept so it can be reinstalled after the test and so that messages not recorded here still reach
// it.
QtMessageHandler previous_handler = nullptr;

// Records debug messages only while a box is watched. Every other message, and debug messages when
// no box is watched, goes to the handler that was installed before; if there was none, the message
// is dropped.
void note_line_with_box(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg && watched_edit)
        lines_with_box << message + " | " + watched_edit->text();
    else if (previous_handler)
        previous_handler(type, context, message);
}

} // namespace

class Setting_Dialog_Test : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void meta_object_slots_data();
    void meta_object_slots();
    void row_bindings_data();
    void row_bindings();
    void value_box_is_written_before_the_row_slot_data();
    void value_box_is_written_before_the_row_slot();
    void auto_box_parks_and_restores_data();
    void auto_box_parks_and_restores();
    void row_slots_need_a_sender();
    void closing_data();
    void closing();
    void window_shape_data();
    void window_shape();
    void drag_moves_without_resizing();
};

void Setting_Dialog_Test::construction()
{
    // Any debug line logged while the dialog is built lands in capture, so an empty list means no
    // logging slot ran during construction.
    Debug_Capture capture;
    Setting dialog(nullptr);
    // Filling the frequency list runs no slot.
    QCOMPARE(capture.lines(), QStringList());

    QCOMPARE(dialog.objectName(), QString("Ui_Setting"));
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(dialog.windowFlags() & Qt::Dialog);
    QVERIFY(dialog.testAttribute(Qt::WA_TranslucentBackground));

    // The dialog replaces the form's plain "50"/"60" items with labelled items carrying integer
    // data. get_frequency reports the data of the current item: index 0 gives 50.
    auto *combo = child<QComboBox>(dialog, "cbo_frequency");
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(0), QString("50HZ "));
    QCOMPARE(combo->itemText(1), QString("60HZ "));
    QCOMPARE(combo->itemData(0), QVariant(50));
    QCOMPARE(combo->itemData(1), QVariant(60));
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(dialog.get_frequency(), 50);
    // The combo's item delegate must be a NoFocusDelegate owned by the dialog itself, not by the
    // combo.
    QVERIFY(dynamic_cast<NoFocusDelegate *>(combo->itemDelegate()));
    QCOMPARE(combo->itemDelegate()->parent(), &dialog);

    const QList<QLineEdit *> edits = dialog.findChildren<QLineEdit *>();
    // Seven value boxes, one per row. All of them are read-only, offer no context menu and start
    // at "0".
    QCOMPARE(edits.size(), 7);
    for (QLineEdit *edit : edits) {
        QVERIFY2(edit->isReadOnly(), qPrintable(edit->objectName()));
        QCOMPARE(edit->contextMenuPolicy(), Qt::NoContextMenu);
        QCOMPARE(edit->text(), QString("0"));
    }
    // Right after construction only the white balance Auto box can be used. No box is checked, so
    // no slider has been parked and all sliders stay enabled.
    for (const QString &row : setting_rows) {
        auto *box = child<QCheckBox>(dialog, "chk_" + row);
        QCOMPARE(box->isEnabled(), row == "white_balance");
        QVERIFY(!box->isChecked());
        QVERIFY(child<QSlider>(dialog, "slider_" + row)->isEnabled());
    }
}

void Setting_Dialog_Test::meta_object_slots_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<QByteArray>("parameter");
    QTest::addColumn<int>("access");

    // Access is stored as an int so it compares directly with the int-cast result of
    // QMetaMethod::access.
    const int pub = QMetaMethod::Public;
    const int priv = QMetaMethod::Private;
    // Slots in declaration order. The row index is counted from methodOffset, so reordering the
    // declarations in Setting makes these rows fail.
    const QList<std::tuple<const char *, const char *, int>> table = {
        {"brightness_changed(int)", "v", pub},
        {"contrast_changed(int)", "v", pub},
        {"saturation_changed(int)", "v", pub},
        {"sharpness_changed(int)", "v", pub},
        {"gamma_changed(int)", "v", pub},
        {"white_balance_changed(int)", "v", pub},
        {"zoom_changed(int)", "v", pub},
        {"frequency_changed(int)", "index", pub},
        {"autowhitebalancechecked(int)", "v", pub},
        {"setinitflag(int)", "v", pub},
        {"slider_changed(int)", "value", priv},
        {"checkbox_changed(int)", "state", priv},
        {"btn_default_clicked()", "", priv},
        {"btn_ok_clicked()", "", priv},
        {"btn_cancel_clicked()", "", priv},
    };
    int i = 0;
    for (const auto &s : table) {
        QTest::newRow(std::get<0>(s))
            << i++ << QByteArray(std::get<0>(s)) << QByteArray(std::get<1>(s)) << std::get<2>(s);
    }
}

void Setting_Dialog_Test::meta_object_slots()
{
    QFETCH(int, index);
    QFETCH(QByteArray, signature);
    QFETCH(QByteArray, parameter);
    QFETCH(int, access);

    const QMetaObject &mo = Setting::staticMetaObject;
    QCOMPARE(mo.className(), "Setting");
    QCOMPARE(mo.superClass(), &QDialog::staticMetaObject);
    // Setting adds exactly 15 methods of its own and no properties or enumerators, so a new
    // signal, slot, Q_PROPERTY or Q_ENUM fails here.
    QCOMPARE(mo.methodCount() - mo.methodOffset(), 15);
    QCOMPARE(mo.propertyCount(), mo.propertyOffset());
    QCOMPARE(mo.enumeratorCount(), mo.enumeratorOffset());

    const QMetaMethod m = mo.method(mo.methodOffset() + index);
    QCOMPARE(m.methodSignature(), signature);
    QCOMPARE(m.methodType(), QMetaMethod::Slot);
    QCOMPARE(int(m.access()), access);
    QCOMPARE(m.returnType(), int(QMetaType::Void));
    const QList<QByteArray> names = m.parameterNames();
    // value(0) gives an empty QByteArray for parameterless slots, which matches the "" entries in
    // the table.
    QCOMPARE(names.value(0), parameter);
}

void Setting_Dialog_Test::row_bindings_data()
{
    QTest::addColumn<QString>("row");
    for (const QString &row : setting_rows)
        QTest::newRow(qPrintable(row)) << row;
}

void Setting_Dialog_Test::row_bindings()
{
    QFETCH(QString, row);
    Setting dialog(nullptr);
    auto *slider = child<QSlider>(dialog, "slider_" + row);
    auto *edit = child<QLineEdit>(dialog, "edt_" + row);
    auto *box = child<QCheckBox>(dialog, "chk_" + row);

    // The properties give back the very widgets, whole pointers and all.
    QCOMPARE(slider->property("edit").value<QObject *>(), edit);
    QCOMPARE(box->property("slider").value<QObject *>(), slider);

    slider->setValue(42);
    QCOMPARE(edit->text(), QString("42"));
    // The box still follows the slider while the slider is disabled, as it does when parked by an
    // Auto box.
    slider->setEnabled(false);
    slider->setValue(7);
    QCOMPARE(edit->text(), QString("7"));

    // No change, no rewrite.
    edit->setText("untouched");
    // Setting the same value emits no valueChanged, so the hand-written text must survive; a
    // rewrite here would mean the box is written by some other path.
    slider->setValue(7);
    QCOMPARE(edit->text(), QString("untouched"));
}

void Setting_Dialog_Test::value_box_is_written_before_the_row_slot_data()
{
    QTest::addColumn<QString>("row");
    // The rows whose slots write a line.
    for (const char *row : {"brightness", "contrast", "saturation"})
        QTest::newRow(row) << QString(row);
}

void Setting_Dialog_Test::value_box_is_written_before_the_row_slot()
{
    QFETCH(QString, row);
    Setting dialog(nullptr);
    auto *slider = child<QSlider>(dialog, "slider_" + row);
    watched_edit = child<QLineEdit>(dialog, "edt_" + row);
    lines_with_box.clear();
    // The handler is installed only around the single setValue, so every recorded line comes from
    // that change.
    previous_handler = qInstallMessageHandler(note_line_with_box);
    slider->setValue(12);
    // The old handler is restored before QCOMPARE. A failed comparison returns early and would
    // otherwise leave this handler installed for later tests.
    qInstallMessageHandler(previous_handler);
    watched_edit = nullptr;
    // The suffix "12" shows the value box already held the new value when the row slot logged, so
    // the box is written first.
    QCOMPARE(lines_with_box, QStringList{row + "_changed( 12 ) | 12"});
}

void Setting_Dialog_Test::auto_box_parks_and_restores_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("start");

    QTest::newRow("brightness") << "brightness" << -10 << 10 << 4;
    QTest::newRow("contrast") << "contrast" << 1 << 32 << 20;
    QTest::newRow("saturation") << "saturation" << 0 << 20 << 9;
    QTest::newRow("sharpness") << "sharpness" << 0 << 10 << 10;
    QTest::newRow("gamma") << "gamma" << 100 << 200 << 150;
    QTest::newRow("white balance") << "white_balance" << 2800 << 6500 << 5000;
    QTest::newRow("zoom") << "zoom" << 0 << 10 << 3;
    // Here the start equals the parked value, so parking and restoring move nothing.
    QTest::newRow("already at its minimum") << "white_balance" << 2800 << 6500 << 2800;
}

void Setting_Dialog_Test::auto_box_parks_and_restores()
{
    QFETCH(QString, row);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, start);

    Setting dialog(nullptr);
    auto *slider = child<QSlider>(dialog, "slider_" + row);
    auto *edit = child<QLineEdit>(dialog, "edt_" + row);
    auto *box = child<QCheckBox>(dialog, "chk_" + row);
    slider->setRange(minimum, maximum);
    slider->setValue(start);
    edit->setText("before");

    // The slider is parked at 0 as far as its range lets it: its minimum
    // wherever the range lies above 0.
    const int parked = qBound(minimum, 0, maximum);
    QSignalSpy moved(slider, &QSlider::valueChanged);
    box->setChecked(true);
    QVERIFY(!slider->isEnabled());
    QCOMPARE(slider->value(), parked);
    // The value before parking is kept in the slider's "_old_" property and used when the box is
    // unchecked.
    QCOMPARE(slider->property("_old_"), QVariant(start));
    // When start equals parked, setValue emits nothing, so the box keeps "before" and the spy
    // counts no emission.
    QCOMPARE(edit->text(), start == parked ? QString("before") : QString::number(parked));
    QCOMPARE(moved.count(), start == parked ? 0 : 1);

    box->setChecked(false);
    QVERIFY(slider->isEnabled());
    // Unchecking re-enables the slider and restores "_old_". In the already-at-minimum row this is
    // again no change, so the box still shows "before".
    QCOMPARE(slider->value(), start);
    QCOMPARE(edit->text(), start == parked ? QString("before") : QString::number(start));
}

void Setting_Dialog_Test::row_slots_need_a_sender()
{
    // The row slots are invoked directly below, so sender() is null and they must change nothing.
    Setting dialog(nullptr);
    auto *slider = child<QSlider>(dialog, "slider_gamma");
    slider->setValue(30);
    QVERIFY(QMetaObject::invokeMethod(&dialog, "slider_changed", Q_ARG(int, 5)));
    // 2 is Qt::Checked. With no sending box, no slider may be disabled or parked.
    QVERIFY(QMetaObject::invokeMethod(&dialog, "checkbox_changed", Q_ARG(int, 2)));
    for (const QString &row : setting_rows) {
        // Only gamma's box changed, through the real slider signal; the direct calls left every
        // box as it was.
        QCOMPARE(child<QLineEdit>(dialog, "edt_" + row)->text(),
                 row == "gamma" ? QString("30") : QString("0"));
        QVERIFY(child<QSlider>(dialog, "slider_" + row)->isEnabled());
    }
}

void Setting_Dialog_Test::closing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("OK button") << "btn_ok" << int(QDialog::Accepted);
    QTest::newRow("close button") << "btn_close" << int(QDialog::Rejected);
    QTest::newRow("Escape") << "escape" << int(QDialog::Rejected);
}

void Setting_Dialog_Test::closing()
{
    QFETCH(QString, how);
    QFETCH(int, result);

    // exec() runs a local event loop, and the zero-delay timer fires only once that loop is
    // running, so the click reaches a visible dialog.
    Setting dialog(nullptr);
    bool acted = false;
    QTimer::singleShot(0, &dialog, [&] {
        acted = true;
        if (how == "escape")
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(child<QPushButton>(dialog, how), Qt::LeftButton);
        // Whatever happened, leave the event loop so a fault fails instead of hanging.
        if (dialog.isVisible())
            dialog.done(-1);
    });
    // Example: the OK button yields QDialog::Accepted (1), while close and Escape yield Rejected
    // (0). The fallback done(-1) makes exec return -1, which fails this comparison.
    QCOMPARE(dialog.exec(), result);
    QVERIFY(acted);
    QVERIFY(!dialog.isVisible());
}

void Setting_Dialog_Test::window_shape_data()
{
    QTest::addColumn<QSize>("size");
    // 406x400 is the size setupUi gives the form.
    QTest::newRow("form size") << QSize(406, 400);
    // The background and the mask follow the dialog's size.
    QTest::newRow("larger") << QSize(600, 500);
}

void Setting_Dialog_Test::window_shape()
{
    QFETCH(QSize, size);
    Setting dialog(nullptr);
    dialog.resize(size);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.size(), size);
    const int right = size.width() - 1;
    const int bottom = size.height() - 1;
    const QPoint middle(size.width() / 2, size.height() / 2);
    // The mask is checked one pixel inside the edges along the middle lines, where the background
    // is opaque, and at two corners, where it is not.
    const QRegion mask = dialog.mask();
    QVERIFY(!mask.isEmpty());
    QVERIFY(mask.contains(middle));
    QVERIFY(mask.contains(QPoint(middle.x(), 1)));
    QVERIFY(mask.contains(QPoint(right, middle.y())));
    QVERIFY(mask.contains(QPoint(middle.x(), bottom)));
    // The background's corners are transparent, so the window has none.
    QVERIFY(!mask.contains(QPoint(0, 0)));
    QVERIFY(!mask.contains(QPoint(right, bottom)));

    // The background is drawn scaled to the dialog.
    const QImage shot = dialog.grab().toImage();
    QCOMPARE(shot.size(), size);
    QCOMPARE(qAlpha(shot.pixel(0, 0)), 0);
    QVERIFY(qAlpha(shot.pixel(middle)) > 0);
    QVERIFY(qAlpha(shot.pixel(right, middle.y())) > 0);
}

void Setting_Dialog_Test::drag_moves_without_resizing()
{
    Setting dialog(nullptr);
    // The dialog is placed away from the screen edge so the pull of 40,30 pixels stays on screen.
    dialog.move(100, 100);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QPoint start_pos = dialog.pos();
    const QSize start_size = dialog.size();

    // Grab it inside the bottom-right edge band, where a resizable helper
    // would resize, and pull.
    const QPoint grab = dialog.frameGeometry().bottomRight() - QPoint(2, 2);
    // The button state sent with the moves is LeftButton, so the dialog sees a drag in progress.
    send_mouse(&dialog, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    send_mouse(&dialog, QEvent::MouseMove, grab + QPoint(20, 10), Qt::NoButton, Qt::LeftButton);
    send_mouse(&dialog, QEvent::MouseMove, grab + QPoint(40, 30), Qt::NoButton, Qt::LeftButton);
    send_mouse(&dialog, QEvent::MouseButtonRelease, grab + QPoint(40, 30), Qt::LeftButton,
               Qt::NoButton);

    QCOMPARE(dialog.size(), start_size);
    // Position follows the total pull of (40, 30), and the size from the start is kept.
    QCOMPARE(dialog.pos(), start_pos + QPoint(40, 30));
}

QTEST_MAIN(Setting_Dialog_Test)
#include "tst_setting_dialog.moc"
