// The settings form on its own: what setupUi builds on a plain dialog.
#include "settings_test_support.h"
#include "state_button.h"
#include "ui_setting.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QStyle>
#include <QtTest>

namespace {

using Rule = QPair<QString, QStringList>;

// The sheet as the form keeps it: one rule after another, each declaration on
// a line of its own.
QString sheet_text(const QList<Rule> &rules)
{
    // Example: {"QCheckBox", {"spacing: 5px;"}} becomes "QCheckBox {\n    spacing: 5px;\n}". Rules
    // are then joined by single newlines, and the result is compared as exact text, so spacing and
    // order matter.
    QStringList blocks;
    for (const Rule &rule : rules)
        blocks << rule.first + " {\n    " + rule.second.join("\n    ") + "\n}";
    return blocks.join("\n");
}

// Declaration shared by the label, line edit and combo box rules.
const QString arial = "font: 75 10pt \"Arial\";";

// The dialog's sheet, in the exact order the form stores it. style_sheets checks that there are 25
// rules.
QList<Rule> dialog_rules()
{
    return {
        {"#Ui_Setting",
         {"border-image: url(:/img/setting_bg.png) 34 3 4 3;", "border-width: 34 3 4 3;"}},
        {"QLabel", {"color:white;", arial}},
        {"QLineEdit",
         {"color:white;", arial,
          "border-image:url(:/FrameBorder/frameBorderEffect_normalDraw.png) 3 3;",
          "border-width: 3 3;"}},
        {"QLineEdit:hover, QLineEdit:focus",
         {"border-image:url(:/FrameBorder/frameBorderEffect_mouseDownDraw.png) 3 3;",
          "border-width: 3 3;"}},
        {"QComboBox",
         {"color:white;", arial, "border-image:url(:/cmb/combobox_normal.png) 4 4;",
          "border-width: 4 4;", "padding:1 3;"}},
        {"QComboBox:hover, QComboBox:focus",
         {"border-image:url(:/cmb/combobox_hover.png) 4 4;", "border-width: 4 4;"}},
        {"QComboBox:on", {"border-image:url(:/cmb/combobox_push.png) 4 4;", "border-width: 4 4;"}},
        {"QComboBox::drop-down",
         {"subcontrol-origin: padding;", "subcontrol-position: top right;", "width: 22px;",
          "border: none;"}},
        {"QComboBox::down-arrow", {"image:url(:/cmb/inputbtn_normal.png);"}},
        {"QComboBox::drop-down:hover", {"image:url(:/cmb/inputbtn_highlight.png);"}},
        {"QComboBox::down-arrow:on", {"image:url(:/cmb/inputbtn_down.png);"}},
        {"QComboBox QAbstractItemView",
         {"border-image:url(:/cmb/comboboxlist_bkg.png) 3 3;", "border-width: 3 3;"}},
        {"QComboBox QAbstractItemView QHeaderView",
         {"border-image:transparent;", "background:transparent;"}},
        {"QComboBox QAbstractItemView::item", {"min-height:22px;"}},
        {"QCheckBox", {"spacing: 5px;"}},
        {"QCheckBox::indicator", {"width: 15px;", "height: 15px;"}},
        {"QCheckBox::indicator:unchecked", {"image: url(:/CheckButton/checkbox_normal.png);"}},
        {"QCheckBox::indicator:unchecked:hover",
         {"image: url(:/CheckButton/checkbox_hightlight.png);"}},
        {"QCheckBox::indicator:unchecked:pressed",
         {"image: url(:/CheckButton/checkbox_pushed.png);"}},
        {"QCheckBox::indicator:checked", {"image: url(:/CheckButton/checkbox_tick_normal.png);"}},
        {"QCheckBox::indicator:checked:hover",
         {"image: url(:/CheckButton/checkbox_tick_highlight.png);"}},
        {"QCheckBox::indicator:checked:pressed",
         {"image: url(:/CheckButton/checkbox_tick_pushed.png);"}},
        {"QSlider::groove:horizontal",
         {"border-image: url(:/Slider/slider_bg.png) 4 4;", "border-width: 4 4;", "height:7px;"}},
        {"QSlider::handle:horizontal",
         {"border-image: url(:/Slider/slider_butten.png) 4 4;", "border-width: 4 4;", "width:7px;",
          "height:14px;", "margin: -4px -5px;"}},
        {"QSlider::sub-page:horizontal",
         {"border-image: url(:/Slider/slider_now.png) 0 3 0 3;", "border-width: 0 3 0 3 ;",
          "height:7px;"}},
    };
}

// The close button's own sheet, which sets normal, hover and pressed images.
QList<Rule> close_rules()
{
    return {
        {"QPushButton",
         {"background:transparent;", "border-image:url(:/img/close_n.png) 0 0;",
          "border-width: 0 0;"}},
        {"QPushButton:hover", {"border-image:url(:/img/close_h.png) 0 0;", "border-width: 0 0;"}},
        {"QPushButton:pressed", {"border-image:url(:/img/close_p.png) 0 0;", "border-width:0 0;"}},
    };
}

// The form's widgets in the order setupUi creates them.
const QStringList widget_order = {
    "widget",
    "label_10",
    "btn_close",
    "chk_sharpness",
    "slider_sharpness",
    "edt_sharpness",
    "chk_saturation",
    "label_5",
    "edt_saturation",
    "slider_saturation",
    "label_3",
    "label_4",
    "edt_contrast",
    "chk_brightness",
    "slider_contrast",
    "chk_contrast",
    "edt_brightness",
    "slider_brightness",
    "label",
    "label_6",
    "slider_gamma",
    "edt_gamma",
    "chk_gamma",
    "label_7",
    "slider_white_balance",
    "edt_white_balance",
    "chk_white_balance",
    "label_9",
    "slider_zoom",
    "edt_zoom",
    "chk_zoom",
    "label_8",
    "label_2",
    "cbo_frequency",
    "btn_default",
    "btn_ok",
};

// Widgets created with a given parent, in creation order.
QStringList child_widget_names(QObject *parent)
{
    // children() keeps insertion order, so the list follows creation order. Layouts and other
    // non-widget children are skipped.
    QStringList names;
    for (QObject *child : parent->children()) {
        if (child->isWidgetType())
            names << child->objectName();
    }
    return names;
}

struct Form
{
    // The dialog is declared before ui, so it exists when setupUi runs in the constructor. ui only
    // holds pointers into the dialog's children, which the dialog deletes when it is destroyed.
    QDialog dialog;
    Ui::Ui_Setting ui;
    // Every test builds a fresh form, so no widget state carries over between tests.
    Form() { ui.setupUi(&dialog); }
};

} // namespace

class Setting_Form_Test : public QObject
{
    Q_OBJECT

private slots:
    void dialog_basics();
    void keeps_an_existing_object_name();
    void widgets_created_in_member_order();
    void members_point_at_their_objects();
    void grid_cells_data();
    void grid_cells();
    void layouts();
    void spacers_data();
    void spacers();
    void texts_data();
    void texts();
    void form_combo_items();
    void style_sheets();
    void sheet_takes_effect();
    void tab_order();
    void sizes_after_layout_data();
    void sizes_after_layout();
};

void Setting_Form_Test::dialog_basics()
{
    // The top-level layout installed on the dialog must be the verticalLayout member.
    Form f;
    QCOMPARE(f.dialog.objectName(), QString("Ui_Setting"));
    QCOMPARE(f.dialog.size(), QSize(406, 400));
    QCOMPARE(f.dialog.windowTitle(), QString("Properties"));
    QCOMPARE(f.dialog.layout(), f.ui.verticalLayout);
}

void Setting_Form_Test::keeps_an_existing_object_name()
{
    QDialog dialog;
    dialog.setObjectName("mine");
    Ui::Ui_Setting ui;
    // setupUi sets the dialog's object name only when it has none, so "mine" survives.
    ui.setupUi(&dialog);
    QCOMPARE(dialog.objectName(), QString("mine"));
}

void Setting_Form_Test::widgets_created_in_member_order()
{
    Form f;
    // The title bar's children are parented to widget, not to the dialog, so they are missing from
    // this list.
    QStringList names = child_widget_names(&f.dialog);
    // The title bar's own children come right after it.
    names.removeOne("widget");
    QStringList title = child_widget_names(f.ui.widget);
    // The title children are spliced in right after "widget" to rebuild the single creation order.
    QStringList all = QStringList{"widget"} + title + names;
    QCOMPARE(all, widget_order);
}

void Setting_Form_Test::members_point_at_their_objects()
{
    Form f;
    // Class names are compared exactly, so a subclass or a plain QPushButton in place of
    // State_Button fails.
    const QList<QPair<QObject *, const char *>> members = {
        {f.ui.verticalLayout, "QVBoxLayout"},
        {f.ui.widget, "QWidget"},
        {f.ui.horizontalLayout_2, "QHBoxLayout"},
        {f.ui.label_10, "QLabel"},
        {f.ui.btn_close, "State_Button"},
        {f.ui.gridLayout, "QGridLayout"},
        {f.ui.chk_sharpness, "QCheckBox"},
        {f.ui.slider_sharpness, "QSlider"},
        {f.ui.edt_sharpness, "QLineEdit"},
        {f.ui.label, "QLabel"},
        {f.ui.label_8, "QLabel"},
        {f.ui.cbo_frequency, "QComboBox"},
        {f.ui.horizontalLayout, "QHBoxLayout"},
        {f.ui.btn_default, "State_Button"},
        {f.ui.btn_ok, "State_Button"},
    };
    for (const auto &m : members) {
        QVERIFY(m.first);
        QCOMPARE(m.first->metaObject()->className(), m.second);
    }
    QCOMPARE(f.ui.btn_close->parentWidget(), f.ui.widget);
    QCOMPARE(f.ui.label_10->parentWidget(), f.ui.widget);
    QCOMPARE(f.ui.btn_ok->parentWidget(), &f.dialog);
    QCOMPARE(f.ui.verticalLayout->objectName(), QString("verticalLayout"));
    QCOMPARE(f.ui.gridLayout->objectName(), QString("gridLayout"));
    QCOMPARE(f.ui.horizontalLayout->objectName(), QString("horizontalLayout"));
    QCOMPARE(f.ui.horizontalLayout_2->objectName(), QString("horizontalLayout_2"));
    // Nested layouts belong to the layout they were added to.
    QCOMPARE(f.ui.gridLayout->parent(), f.ui.verticalLayout);
    QCOMPARE(f.ui.horizontalLayout->parent(), f.ui.verticalLayout);
    QCOMPARE(f.ui.widget->layout(), f.ui.horizontalLayout_2);
}

void Setting_Form_Test::grid_cells_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("alignment");

    // Alignment is stored as an int. 0 means the cell was added without an alignment.
    const int right = Qt::AlignRight;
    // Label name, row name and grid row. Rows 1 to 7 each hold a label in column 0, a slider in 1,
    // a value box in 2 and an Auto box in 3.
    const QList<std::tuple<const char *, const char *, int>> rows = {
        {"label", "brightness", 1},  {"label_3", "contrast", 2}, {"label_4", "saturation", 3},
        {"label_5", "sharpness", 4}, {"label_6", "gamma", 5},    {"label_7", "white_balance", 6},
        {"label_9", "zoom", 7},
    };
    for (const auto &r : rows) {
        const QString row_name = std::get<1>(r);
        const int row = std::get<2>(r);
        // The format gives tags such as "slider_brightness", one per widget.
        QTest::addRow("%s", std::get<0>(r)) << QString(std::get<0>(r)) << row << 0 << right;
        QTest::addRow("slider_%s", std::get<1>(r)) << "slider_" + row_name << row << 1 << 0;
        QTest::addRow("edt_%s", std::get<1>(r)) << "edt_" + row_name << row << 2 << 0;
        QTest::addRow("chk_%s", std::get<1>(r)) << "chk_" + row_name << row << 3 << 0;
    }
    // Row 0 holds only the centred "Auto" header above the boxes; row 8 holds the frequency label
    // and combo.
    QTest::newRow("label_2") << "label_2" << 0 << 3 << int(Qt::AlignHCenter | Qt::AlignVCenter);
    QTest::newRow("label_8") << "label_8" << 8 << 1 << 0;
    QTest::newRow("cbo_frequency") << "cbo_frequency" << 8 << 2 << 0;
}

void Setting_Form_Test::grid_cells()
{
    QFETCH(QString, name);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, alignment);

    Form f;
    // findChild searches recursively, so the parentWidget check confirms the widget is a direct
    // child of the dialog.
    QWidget *w = f.dialog.findChild<QWidget *>(name);
    QVERIFY(w);
    QCOMPARE(w->parentWidget(), &f.dialog);
    const int index = f.ui.gridLayout->indexOf(w);
    QVERIFY(index >= 0);
    int r, c, rs, cs;
    f.ui.gridLayout->getItemPosition(index, &r, &c, &rs, &cs);
    QCOMPARE(r, row);
    QCOMPARE(c, column);
    QCOMPARE(rs, 1);
    // Every cell spans exactly one row and one column.
    QCOMPARE(cs, 1);
    QCOMPARE(int(f.ui.gridLayout->itemAt(index)->alignment()), alignment);
}

void Setting_Form_Test::layouts()
{
    Form f;
    // The unset bottom margin of the top-level layout is the style's.
    const int style_bottom =
        f.dialog.style()->pixelMetric(QStyle::PM_LayoutBottomMargin, nullptr, &f.dialog);

    QCOMPARE(f.ui.verticalLayout->spacing(), 3);
    QCOMPARE(f.ui.verticalLayout->contentsMargins(), QMargins(3, 0, 0, style_bottom));
    QCOMPARE(f.ui.verticalLayout->count(), 3);
    QCOMPARE(f.ui.verticalLayout->itemAt(0)->widget(), f.ui.widget);
    QCOMPARE(f.ui.verticalLayout->itemAt(1)->layout(), f.ui.gridLayout);
    QCOMPARE(f.ui.verticalLayout->itemAt(2)->layout(), f.ui.horizontalLayout);
    QCOMPARE(f.ui.verticalLayout->stretch(0), 0);
    QCOMPARE(f.ui.verticalLayout->stretch(1), 0);
    // Only the button row stretches, so extra height goes to it rather than to the grid.
    QCOMPARE(f.ui.verticalLayout->stretch(2), 1);

    QCOMPARE(f.ui.horizontalLayout_2->contentsMargins(), QMargins(13, 0, 12, 0));
    QCOMPARE(f.ui.horizontalLayout_2->count(), 3);
    QCOMPARE(f.ui.horizontalLayout_2->itemAt(0)->widget(), f.ui.label_10);
    QCOMPARE(int(f.ui.horizontalLayout_2->itemAt(0)->alignment()),
             int(Qt::AlignLeft | Qt::AlignVCenter));
    QCOMPARE(f.ui.horizontalLayout_2->itemAt(2)->widget(), f.ui.btn_close);
    QCOMPARE(int(f.ui.horizontalLayout_2->itemAt(2)->alignment()), int(Qt::AlignRight));

    QCOMPARE(f.ui.gridLayout->horizontalSpacing(), 16);
    QCOMPARE(f.ui.gridLayout->verticalSpacing(), 9);
    // A nested layout's unset margin falls back to none.
    QCOMPARE(f.ui.gridLayout->contentsMargins(), QMargins(12, 3, 12, 0));

    QCOMPARE(f.ui.horizontalLayout->spacing(), 12);
    // Indices 0 and 3 are spacers around the two buttons.
    QCOMPARE(f.ui.horizontalLayout->contentsMargins(), QMargins(0, 15, 0, 15));
    QCOMPARE(f.ui.horizontalLayout->count(), 4);
    QCOMPARE(f.ui.horizontalLayout->itemAt(1)->widget(), f.ui.btn_default);
    QCOMPARE(f.ui.horizontalLayout->itemAt(2)->widget(), f.ui.btn_ok);
}

void Setting_Form_Test::spacers_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("index");
    QTest::addColumn<QSize>("hint");
    QTest::addColumn<int>("horizontal");

    // Tags must equal the member names, because spacers picks the expected member from the current
    // data tag.
    QTest::newRow("horizontalSpacer")
        << "horizontalLayout_2" << 1 << QSize(40, 34) << int(QSizePolicy::Preferred);
    QTest::newRow("horizontalSpacer_2")
        << "horizontalLayout" << 0 << QSize(18, 20) << int(QSizePolicy::Expanding);
    QTest::newRow("horizontalSpacer_3")
        << "horizontalLayout" << 3 << QSize(35, 20) << int(QSizePolicy::Fixed);
}

void Setting_Form_Test::spacers()
{
    QFETCH(QString, layout);
    QFETCH(int, index);
    QFETCH(QSize, hint);
    QFETCH(int, horizontal);

    Form f;
    QLayout *l = f.dialog.findChild<QLayout *>(layout);
    QVERIFY(l);
    QSpacerItem *spacer = l->itemAt(index)->spacerItem();
    QVERIFY(spacer);
    const QString member = QTest::currentDataTag();
    // Picks the member by data tag, so a renamed row tag silently compares against
    // horizontalSpacer_3.
    QSpacerItem *expected = member == "horizontalSpacer"     ? f.ui.horizontalSpacer
                            : member == "horizontalSpacer_2" ? f.ui.horizontalSpacer_2
                                                             : f.ui.horizontalSpacer_3;
    QCOMPARE(spacer, expected);
    QCOMPARE(spacer->sizeHint(), hint);
    QCOMPARE(int(spacer->sizePolicy().horizontalPolicy()), horizontal);
    // All three spacers share the Minimum vertical policy.
    QCOMPARE(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
}

void Setting_Form_Test::texts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    QTest::newRow("label_10") << "label_10"
                              << "Properties";
    QTest::newRow("label") << "label"
                           << "Brightness";
    QTest::newRow("label_3") << "label_3"
                             << "Contrast";
    QTest::newRow("label_4") << "label_4"
                             << "Saturation";
    QTest::newRow("label_5") << "label_5"
                             << "Sharpness";
    QTest::newRow("label_6") << "label_6"
                             << "Gamma";
    QTest::newRow("label_7") << "label_7"
                             << "White Balance";
    QTest::newRow("label_9") << "label_9"
                             << "Zoom";
    QTest::newRow("label_8") << "label_8"
                             << "PowerLine Frequency\n(Anti Flicker)";
    QTest::newRow("label_2") << "label_2"
                             << "Auto";
    // The "&" marks the mnemonic and stays in the text property.
    QTest::newRow("btn_default") << "btn_default"
                                 << "&Default";
    QTest::newRow("btn_ok") << "btn_ok"
                            << "&OK";
    // The close button and Auto boxes carry no text; the close button draws only its sheet's
    // images.
    QTest::newRow("btn_close") << "btn_close"
                               << "";
    for (const QString &row : setting_rows) {
        QTest::addRow("edt_%s", qPrintable(row)) << "edt_" + row << "0";
        QTest::addRow("chk_%s", qPrintable(row)) << "chk_" + row << "";
    }
}

void Setting_Form_Test::texts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);

    Form f;
    // The generic "text" property works for labels, line edits and buttons alike, so one lookup
    // covers every row.
    QObject *o = f.dialog.findChild<QObject *>(name);
    QVERIFY(o);
    QCOMPARE(o->property("text").toString(), text);
}

void Setting_Form_Test::form_combo_items()
{
    Form f;
    QComboBox *c = f.ui.cbo_frequency;
    // Plain "50"/"60" with no item data. The dialog test shows what Setting turns these into.
    QCOMPARE(c->count(), 2);
    QCOMPARE(c->itemText(0), QString("50"));
    QCOMPARE(c->itemText(1), QString("60"));
    QVERIFY(!c->itemData(0).isValid());
    QVERIFY(!c->itemData(1).isValid());
    QCOMPARE(c->currentIndex(), 0);
    // Before the dialog finishes the form, value boxes are still editable.
    QVERIFY(!f.ui.edt_zoom->isReadOnly());
    QVERIFY(!f.ui.chk_zoom->isChecked());
    QVERIFY(f.ui.chk_zoom->isEnabled());
    QCOMPARE(f.ui.slider_zoom->orientation(), Qt::Horizontal);
    QCOMPARE(f.ui.slider_zoom->minimum(), 0);
    // The form's default range is 0 to 99.
    QCOMPARE(f.ui.slider_zoom->maximum(), 99);
}

void Setting_Form_Test::style_sheets()
{
    // Guards the table itself, so a dropped rule fails here rather than as a long text mismatch.
    QCOMPARE(dialog_rules().size(), 25);
    Form f;
    QCOMPARE(f.dialog.styleSheet(), sheet_text(dialog_rules()));
    // The close button's own sheet replaces the transparent one of its class.
    QCOMPARE(f.ui.btn_close->styleSheet(), sheet_text(close_rules()));
    QCOMPARE(f.ui.label_10->styleSheet(), QString("font-weight:bold;"));
    // The two action buttons share one sheet, which sets a 10pt font.
    QCOMPARE(f.ui.btn_ok->styleSheet(), f.ui.btn_default->styleSheet());
    QVERIFY(f.ui.btn_ok->styleSheet().contains("10pt"));
    // Nothing else carries a sheet of its own.
    for (QWidget *w : f.dialog.findChildren<QWidget *>()) {
        if (w == f.ui.btn_close || w == f.ui.label_10 || w == f.ui.btn_ok || w == f.ui.btn_default)
            continue;
        QVERIFY2(w->styleSheet().isEmpty(), qPrintable(w->objectName()));
    }
}

void Setting_Form_Test::sheet_takes_effect()
{
    Form f;
    // Checked after the dialog is shown, so the style sheet has been applied to fonts and
    // palettes.
    f.dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.dialog));
    // The sheet parses: white labels and value boxes at 10 pt, bold caption.
    QCOMPARE(f.ui.label->font().pointSize(), 10);
    QCOMPARE(f.ui.edt_gamma->font().pointSize(), 10);
    QCOMPARE(f.ui.cbo_frequency->font().pointSize(), 10);
    QCOMPARE(f.ui.label_10->font().bold(), true);
    QCOMPARE(f.ui.label->palette().color(QPalette::WindowText), QColor(Qt::white));
}

void Setting_Form_Test::tab_order()
{
    // Expected Tab order: row by row slider, value box, Auto box, then combo and action buttons.
    const QStringList chain = {
        "slider_brightness", "edt_brightness",    "chk_brightness",    "slider_contrast",
        "edt_contrast",      "chk_contrast",      "slider_saturation", "edt_saturation",
        "chk_saturation",    "slider_sharpness",  "edt_sharpness",     "chk_sharpness",
        "slider_gamma",      "edt_gamma",         "chk_gamma",         "slider_white_balance",
        "edt_white_balance", "chk_white_balance", "slider_zoom",       "edt_zoom",
        "chk_zoom",          "cbo_frequency",     "btn_default",       "btn_ok",
    };
    Form f;
    // Walk the focus chain over the widgets that take focus by Tab.
    QStringList walked;
    // Starts at the first slider. Widgets without Tab focus, such as labels, are skipped.
    QWidget *w = f.ui.slider_brightness;
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            walked << w->objectName();
        w = w->nextInFocusChain();
    } while (w != f.ui.slider_brightness && walked.size() < chain.size());
    QCOMPARE(walked, chain);
    // The close button stays out of the form's chain.
    QVERIFY(!walked.contains("btn_close"));
}

// Sizes larger, wider and narrower than the form, to show which sizes stay fixed.
void Setting_Form_Test::sizes_after_layout_data()
{
    QTest::addColumn<QSize>("dialog_size");
    QTest::newRow("form size") << QSize(406, 400);
    QTest::newRow("taller and wider") << QSize(600, 700);
    QTest::newRow("narrower") << QSize(300, 400);
}

void Setting_Form_Test::sizes_after_layout()
{
    QFETCH(QSize, dialog_size);
    Form f;
    f.dialog.resize(dialog_size);
    f.dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.dialog));
    // Forces a layout pass so the geometries read below are current.
    f.dialog.layout()->activate();

    QCOMPARE(f.ui.widget->height(), 34);
    QCOMPARE(f.ui.btn_close->size(), QSize(14, 14));
    // Close button at the right end of the title bar, caption at its left.
    QCOMPARE(f.ui.btn_close->geometry().right(), f.ui.widget->width() - 1 - 12);
    QCOMPARE(f.ui.label_10->x(), 13);
    for (const QString &row : setting_rows) {
        QLineEdit *edit = f.dialog.findChild<QLineEdit *>("edt_" + row);
        QVERIFY(edit->width() <= 60);
        QVERIFY(edit->height() >= 24);
    }
    // The combo keeps exactly 70 pixels at every dialog size tried, while the value boxes only
    // have to stay at or under 60.
    QCOMPARE(f.ui.cbo_frequency->width(), 70);
    QVERIFY(f.ui.cbo_frequency->height() >= 26);
    QVERIFY(f.ui.btn_default->width() >= 75 && f.ui.btn_default->height() >= 28);
    QVERIFY(f.ui.btn_ok->width() >= 75 && f.ui.btn_ok->height() >= 28);
}

QTEST_MAIN(Setting_Form_Test)
#include "tst_setting_form.moc"
