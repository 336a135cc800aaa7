// artpreview: composes both windows from the compiled-in image bundle, laid out with the same
// geometries, layouts and style sheets as the forms, and writes them side by side into one
// picture with a board of every button state.
//
//   artpreview [output.png]      (default /tmp/artwork-preview.png)
//
// Qt's own options apply, e.g. -style windows to see the windows under another widget style.
//
// The windows are stand-ins built from plain Qt widgets, so the tool does not depend on the
// program's own classes and shows the artwork even while those are being changed.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// Builds the shared style sheet for the text buttons, in which a 4-pixel border-image slice of the
// resource images stretches to any button size and the points argument sets the font size.
QString textButtonSheet(int points, const QString &face = QString())
{
    QString sheet =
        QStringLiteral(
            "QPushButton { background:transparent; color:white; font: 75 %1pt \"Arial\"; "
            "border-image:url(:/img/btn_normal.png) 4 4; border-width: 4 4;} "
            "QPushButton:hover{border-image:url(:/img/btn_hover.png) 4 4; border-width: 4 4; } "
            "QPushButton:pressed{ border-image:url(:/img/btn_pressed.png) 4 4; border-width:4 4;} ")
            .arg(points);
    // With face set to "btn_hover", the resting rule turns from btn_normal.png into btn_hover.png,
    // so a still button shows that face; the :hover and :pressed rules keep their own images.
    if (!face.isEmpty()) // show a hover or pressed face at rest
        sheet.replace(QLatin1String("btn_normal"), face);
    return sheet;
}

// Window buttons use whole images with no border slice. For example, name "min" and look "h" give
// :/img/min_h.png; the default look "n" gives the resting image.
QString windowButtonSheet(const QString &name, const QString &look = QStringLiteral("n"))
{
    return QStringLiteral("QPushButton { background:transparent;border-image:url(:/img/%1_%2.png) "
                          "0 0; border-width: 0 0;}")
        .arg(name, look);
}

// The logo uses a 10-pixel vertical and 4-pixel horizontal border slice; look picks the image,
// e.g. "pressed" gives :/img/logo_pressed.png.
QString logoSheet(const QString &look = QStringLiteral("normal"))
{
    return QStringLiteral(
               "QPushButton { background:transparent; border-image:url(:/img/logo_%1.png) "
               "10 4; border-width: 10 4;}")
        .arg(look);
}

// Push button that paints one frame of a sprite strip centred over its face.
class Sprite : public QPushButton
{
public:
    // Frames are taken as equal-width columns of the strip, counted from 0. Without a strip the
    // button shows only what its style sheet draws.
    Sprite(QWidget *parent, const QString &strip = QString(), int frames = 1, int frame = 0)
        : QPushButton(parent), frame_(frame)
    {
        setStyleSheet(QStringLiteral("QPushButton{background:transparent;}"));
        if (!strip.isEmpty()) {
            strip_.load(strip);
            // The integer division drops any remainder, so a 96-pixel strip of 3 frames gives
            // frames 32 pixels wide.
            frameWidth_ = strip_.width() / frames;
        }
    }

protected:
    // The styled button face is drawn first and the strip frame over it, so the frame stays on top
    // of any border image.
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter sp(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        // Clearing the focus state keeps a focus frame out of the captured picture.
        opt.state &= ~QStyle::State_HasFocus;
        sp.drawControl(QStyle::CE_PushButton, opt);
        // A strip that was never given, or that failed to load, leaves only the styled face.
        if (strip_.isNull())
            return;
        QPainter p(this);
        // The frame is centred and may overhang the button. A 32-pixel frame on a 24-pixel button
        // starts at x = (24 - 32) / 2 = -4, and frame 2 reads source columns 64 to 95.
        p.drawPixmap((width() - frameWidth_) / 2, (height() - strip_.height()) / 2, strip_,
                     frameWidth_ * frame_, 0, frameWidth_, strip_.height());
    }

private:
    QPixmap strip_;
    int frameWidth_ = 0;
    // Index of the strip column to draw; it is not checked against the frame count.
    int frame_;
};

// Main-window likeness: rows of controls sit in containers at fixed geometries over a background
// image.
class MainMock : public QWidget
{
public:
    // expanded picks the tall background image over the short one, privacy swaps the camera image,
    // and arrowFrame selects the same strip frame for all four direction arrows.
    MainMock(bool expanded, bool privacy, int arrowFrame)
    {
        setObjectName(QStringLiteral("Ui_Main"));
        resize(322, 522);
        setStyleSheet(QStringLiteral("#Ui_Main{\nbackground:url(:/img/bg_all.png);\n}\n"));

        // Each row is a bare container at an absolute position with a horizontal layout. Later
        // code reaches the container again through the layout's parentWidget().
        auto row = [this](QRect geometry, QMargins margins) {
            auto *container = new QWidget(this);
            container->setGeometry(geometry);
            auto *layout = new QHBoxLayout(container);
            layout->setContentsMargins(margins);
            return layout;
        };
        // Spacers that expand horizontally share the free width equally, which centres whatever
        // lies between a pair of them.
        auto spacer = [](int w, int h) {
            return new QSpacerItem(w, h, QSizePolicy::Expanding, QSizePolicy::Minimum);
        };
        // Setting the same minimum and maximum size fixes the button's size, whatever the layout
        // offers.
        auto textButton = [](QWidget *parent, const QString &text, QSize size, int points) {
            auto *b = new QPushButton(text, parent);
            b->setStyleSheet(textButtonSheet(points));
            b->setMinimumSize(size);
            b->setMaximumSize(size);
            return b;
        };

        // The row starts at x = -4 and is 331 wide, so it overhangs both sides of the 322-pixel
        // window.
        QHBoxLayout *bottom = row(QRect(-4, 463, 331, 51), QMargins());
        bottom->addItem(spacer(40, 20));
        // Four 53-pixel buttons and one 58-pixel button sit between two expanding spacers, so
        // together they are centred in the row.
        for (const char *t : {"Mirror", "Flip", "Near", "Far"})
            bottom->addWidget(
                textButton(bottom->parentWidget(), QLatin1String(t), QSize(53, 28), 10));
        bottom->addWidget(
            textButton(bottom->parentWidget(), QStringLiteral("Settings"), QSize(58, 28), 10));
        bottom->addItem(spacer(40, 20));

        QHBoxLayout *logoRow = row(QRect(0, 327, 321, 107), QMargins());
        logoRow->addItem(spacer(40, 20));
        auto *logo = new Sprite(logoRow->parentWidget());
        logo->setMinimumSize(150, 105);
        logo->setStyleSheet(logoSheet());
        logoRow->addWidget(logo);
        logoRow->addItem(spacer(40, 20));

        // The key pad is a four-column grid between two expanding spacers. Tele spans columns 0 to
        // 1 and Wide spans columns 2 to 3.
        QHBoxLayout *keys = row(QRect(-1, 188, 321, 122), QMargins());
        keys->addItem(new QSpacerItem(20, 17, QSizePolicy::Expanding, QSizePolicy::Minimum));
        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(15);
        grid->setVerticalSpacing(2);
        QWidget *pad = keys->parentWidget();
        grid->addWidget(textButton(pad, QStringLiteral("Tele"), QSize(105, 28), 14), 0, 0, 1, 2,
                        Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(textButton(pad, QStringLiteral("Wide"), QSize(105, 28), 14), 0, 2, 1, 2,
                        Qt::AlignRight | Qt::AlignVCenter);
        // Nine keys fill rows 1 to 3, three keys to a row, in reading order.
        const char *cells[] = {"Set", "1", "Clear", "2", "3", "4", "5", "6", "7"};
        for (int i = 0; i < 9; ++i) {
            // Grid position comes from the index. For example, i = 5 (the "4" key) gives row 2 and
            // c = 2, which maps to column 3, aligned right. c = 1 maps to column 1 with a span of
            // 2, so the middle key centres across columns 1 and 2.
            const int r = 1 + i / 3, c = i % 3;
            const Qt::Alignment h = c == 2 ? Qt::AlignRight : Qt::AlignHCenter;
            grid->addWidget(textButton(pad, QLatin1String(cells[i]), QSize(66, 28), 14), r,
                            c == 0 ? 0 : (c == 1 ? 1 : 3), 1, c == 1 ? 2 : 1, h | Qt::AlignVCenter);
        }
        keys->addLayout(grid);
        keys->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

        // The direction pad is a 150 x 150 widget whose children are placed by hand, not by a
        // layout.
        QHBoxLayout *dir = row(QRect(0, 36, 321, 156), QMargins(0, 5, 0, 0));
        dir->addItem(new QSpacerItem(28, 17, QSizePolicy::Expanding, QSizePolicy::Minimum));
        auto *widget = new QWidget(dir->parentWidget());
        widget->setMinimumSize(150, 150);
        auto *label = new QLabel(widget);
        label->setGeometry(7, -6, 141, 151);
        label->setPixmap(QPixmap(QStringLiteral(":/img/circle.png")));
        // The label is the widget's first child. Each Sprite added after it becomes the last
        // child, and that is where the next line stores its target rectangle in property "g".
        new Sprite(widget, QStringLiteral(":/img/arrow_left.png"), 3, arrowFrame);
        widget->children().last()->setProperty("g", QRect(14, 39, 32, 60));
        new Sprite(widget, QStringLiteral(":/img/arrow_right.png"), 3, arrowFrame);
        widget->children().last()->setProperty("g", QRect(108, 39, 32, 60));
        new Sprite(widget, privacy ? QStringLiteral(":/img/camera2.png")
                                   : QStringLiteral(":/img/camera1.png"));
        widget->children().last()->setProperty("g", QRect(53, 46, 48, 45));
        new Sprite(widget, QStringLiteral(":/img/arrow_top.png"), 3, arrowFrame);
        widget->children().last()->setProperty("g", QRect(41, 7, 70, 31));
        new Sprite(widget, QStringLiteral(":/img/arrow_bottom.png"), 3, arrowFrame);
        widget->children().last()->setProperty("g", QRect(41, 100, 70, 31));
        // Only children that carry a "g" rectangle are moved, so the circle label keeps the
        // geometry it was given above.
        for (QObject *o : widget->children())
            if (auto *w = qobject_cast<QWidget *>(o); w && o->property("g").isValid())
                w->setGeometry(o->property("g").toRect());
        dir->addWidget(widget);
        dir->addItem(new QSpacerItem(37, 17, QSizePolicy::Expanding, QSizePolicy::Minimum));

        // The minimize and close buttons are placed directly on the window, outside any row.
        auto *min = new Sprite(this);
        min->setGeometry(253, 16, 14, 14);
        min->setStyleSheet(windowButtonSheet(QStringLiteral("min")));
        auto *close = new Sprite(this);
        close->setGeometry(274, 16, 14, 14);
        close->setStyleSheet(windowButtonSheet(QStringLiteral("close")));

        // The chosen image also decides the final size, because the next line resizes the window
        // to it and overrides the earlier 322 x 522.
        background_.load(expanded ? QStringLiteral(":/img/bg_all.png")
                                  : QStringLiteral(":/img/bg_top.png"));
        resize(background_.size());
        // With a translucent background, the image's transparent pixels stay transparent in the
        // captured picture.
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    // Only the background image is painted here; every control paints itself as a child.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawPixmap(0, 0, background_);
    }

private:
    QPixmap background_;
};

// One sheet styles every control of the settings likeness. Its #Ui_Setting rule matches only a
// widget with that object name. Each control state has its own image, and a nonzero border-width
// stretches the image while keeping its corners.
const char *const kDialogSheet =
    "#Ui_Setting{border-image: url(:/img/setting_bg.png) 34 3 4 3;border-width: 34 3 4 3;}"
    "QLabel{color:white;font: 75 10pt \"Arial\";}"
    "QLineEdit{color:white;font: 75 10pt \"Arial\";"
    "border-image:url(:/FrameBorder/frameBorderEffect_normalDraw.png) 3 3;border-width: 3 3;}"
    "QLineEdit:hover, QLineEdit:focus{"
    "border-image:url(:/FrameBorder/frameBorderEffect_mouseDownDraw.png) 3 3;border-width: 3 3;}"
    "QComboBox{color:white;font: 75 10pt \"Arial\";border-image:url(:/cmb/combobox_normal.png) 4 "
    "4;border-width: 4 4;padding:1 3;}"
    "QComboBox:hover, QComboBox:focus{border-image:url(:/cmb/combobox_hover.png) 4 4;border-width: "
    "4 4;}"
    "QComboBox:on{border-image:url(:/cmb/combobox_push.png) 4 4;border-width: 4 4;}"
    "QComboBox::drop-down{subcontrol-origin: padding;subcontrol-position: top right;width: "
    "22px;border: none;}"
    "QComboBox::down-arrow{image:url(:/cmb/inputbtn_normal.png);}"
    "QComboBox::drop-down:hover{image:url(:/cmb/inputbtn_highlight.png);}"
    "QComboBox::down-arrow:on{image:url(:/cmb/inputbtn_down.png);}"
    "QComboBox QAbstractItemView{border-image:url(:/cmb/comboboxlist_bkg.png) 3 3;border-width: 3 "
    "3;}"
    "QComboBox QAbstractItemView QHeaderView{border-image:transparent;background:transparent;}"
    "QComboBox QAbstractItemView::item{min-height:22px;}"
    "QCheckBox{spacing: 5px;}"
    "QCheckBox::indicator{width: 15px;height: 15px;}"
    "QCheckBox::indicator:unchecked{image: url(:/CheckButton/checkbox_normal.png);}"
    "QCheckBox::indicator:unchecked:hover{image: url(:/CheckButton/checkbox_hightlight.png);}"
    "QCheckBox::indicator:unchecked:pressed{image: url(:/CheckButton/checkbox_pushed.png);}"
    "QCheckBox::indicator:checked{image: url(:/CheckButton/checkbox_tick_normal.png);}"
    "QCheckBox::indicator:checked:hover{image: url(:/CheckButton/checkbox_tick_highlight.png);}"
    "QCheckBox::indicator:checked:pressed{image: url(:/CheckButton/checkbox_tick_pushed.png);}"
    "QSlider::groove:horizontal{border-image: url(:/Slider/slider_bg.png) 4 4;border-width: 4 "
    "4;height:7px;}"
    "QSlider::handle:horizontal{border-image: url(:/Slider/slider_butten.png) 4 4;border-width: 4 "
    "4;width:7px;height:14px;margin: -4px -5px;}"
    "QSlider::sub-page:horizontal{border-image: url(:/Slider/slider_now.png) 0 3 0 3;border-width: "
    "0 3 0 3 ;height:7px;}";

// Settings dialog likeness: a fixed-height title bar, a grid of adjustment rows and a row of
// buttons, stacked in one vertical layout.
class DialogMock : public QDialog
{
public:
    DialogMock()
    {
        // This object name makes the #Ui_Setting rule of kDialogSheet apply to the dialog itself.
        setObjectName(QStringLiteral("Ui_Setting"));
        resize(406, 400);
        setStyleSheet(QLatin1String(kDialogSheet));
        auto *v = new QVBoxLayout(this);
        v->setSpacing(3);
        v->setContentsMargins(3, 0, 0, -1);

        auto *title = new QWidget(this);
        title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        title->setMinimumSize(0, 34);
        // 16777215 is Qt's widget-size maximum. Together with the minimum of 34, only the title's
        // height is fixed.
        title->setMaximumSize(16777215, 34);
        auto *t = new QHBoxLayout(title);
        t->setContentsMargins(13, 0, 12, 0);
        auto *caption = new QLabel(QStringLiteral("Properties"), title);
        caption->setStyleSheet(QStringLiteral("font-weight:bold;"));
        t->addWidget(caption, 0, Qt::AlignLeft | Qt::AlignVCenter);
        t->addItem(new QSpacerItem(40, 34, QSizePolicy::Preferred, QSizePolicy::Minimum));
        auto *close = new Sprite(title);
        close->setFixedSize(14, 14);
        close->setStyleSheet(windowButtonSheet(QStringLiteral("close")));
        t->addWidget(close, 0, Qt::AlignRight);
        v->addWidget(title);

        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(16);
        grid->setVerticalSpacing(9);
        grid->setContentsMargins(12, 3, 12, -1);
        // Row 0 holds only the heading of the check-box column, column 3.
        grid->addWidget(new QLabel(QStringLiteral("Auto"), this), 0, 3, Qt::AlignCenter);
        const char *names[] = {"Brightness", "Contrast",      "Saturation", "Sharpness",
                               "Gamma",      "White Balance", "Zoom"};
        const int values[] = {55, 32, 64, 20, 90, 0, 10};
        // Each of rows 1 to 7 has a label in column 0, a slider in column 1, a number field in
        // column 2 and a check box in column 3. The slider and the field show the same value.
        for (int i = 0; i < 7; ++i) {
            grid->addWidget(new QLabel(QLatin1String(names[i]), this), i + 1, 0, Qt::AlignRight);
            auto *slider = new QSlider(Qt::Horizontal, this);
            slider->setValue(values[i]);
            grid->addWidget(slider, i + 1, 1);
            auto *edit = new QLineEdit(QString::number(values[i]), this);
            edit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            edit->setMinimumSize(0, 24);
            edit->setMaximumSize(60, 16777215);
            grid->addWidget(edit, i + 1, 2);
            auto *box = new QCheckBox(this);
            // Only row 5 (White Balance) has an enabled, checked box and a disabled slider. Every
            // other row has an unchecked, disabled box.
            box->setChecked(i == 5);
            box->setEnabled(i == 5);
            grid->addWidget(box, i + 1, 3);
            if (i == 5)
                slider->setEnabled(false);
        }
        // The two-line frequency label goes in row 8, column 1, right-aligned against the combo
        // box in column 2.
        auto *freq = new QLabel(QStringLiteral("PowerLine Frequency\n(Anti Flicker)"), this);
        freq->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
        grid->addWidget(freq, 8, 1);
        auto *combo = new QComboBox(this);
        combo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        combo->setMinimumSize(70, 26);
        combo->setMaximumSize(70, 16777215);
        combo->addItems({QStringLiteral("50HZ "), QStringLiteral("60HZ ")});
        grid->addWidget(combo, 8, 2);
        v->addLayout(grid);

        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(12);
        buttons->setContentsMargins(-1, 15, -1, 15);
        buttons->addItem(new QSpacerItem(18, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        // The ampersands make D and O keyboard mnemonics, which the style shows underlined.
        for (const char *text : {"&Default", "&OK"}) {
            auto *b = new QPushButton(QLatin1String(text), this);
            b->setStyleSheet(textButtonSheet(10));
            b->setMinimumSize(75, 28);
            buttons->addWidget(b);
        }
        buttons->addItem(new QSpacerItem(35, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
        v->addLayout(buttons);
        // Index 2 is the button row (title 0, grid 1, buttons 2), so that row takes any spare
        // height.
        v->setStretch(2, 1);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    // Draws the background image stretched to the whole dialog, under the style sheet's border
    // image of the same file.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawPixmap(0, 0, QPixmap(QStringLiteral(":/img/setting_bg.png")).scaled(size()));
    }
};

// Renders a widget offscreen into an image with a transparent start.
QImage grab(QWidget &w)
{
    // The widget is shown so that it lays out and polishes its style, but it is not put on a
    // screen.
    w.setAttribute(Qt::WA_DontShowOnScreen);
    w.show();
    // Pending events are processed so that layout and style changes take effect before rendering.
    QApplication::processEvents();
    QImage img(w.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    // no window background: the translucent windows' transparent pixels stay transparent
    w.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

// A board of every state that the windows cannot show at rest.
QImage stateBoard()
{
    // The board lives on the stack; the widgets created with it as parent are deleted when it goes
    // out of scope after grab.
    QWidget board;
    board.setStyleSheet(QStringLiteral("QWidget#board{background:#232830;} QLabel{color:#939eab;"
                                       "font: 8pt \"Arial\";}"));
    // The object name matches the #board rule, so only the board, not its children, gets the dark
    // background; WA_StyledBackground makes a plain QWidget paint it.
    board.setObjectName(QStringLiteral("board"));
    board.setAttribute(Qt::WA_StyledBackground);
    auto *grid = new QGridLayout(&board);
    grid->setSpacing(10);
    // Column 1 + i shows look i, and sprite strips show frame i in that column, so frames 0, 1 and
    // 2 line up under normal, hover and pressed.
    const QString looks[] = {QStringLiteral("normal"), QStringLiteral("hover"),
                             QStringLiteral("pressed")};
    const char *strips[] = {":/img/arrow_top.png", ":/img/arrow_bottom.png", ":/img/arrow_left.png",
                            ":/img/arrow_right.png"};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(looks[i], &board), 0, 1 + i, Qt::AlignCenter);
        auto *tele = new QPushButton(QStringLiteral("Tele"), &board);
        // Look 0 passes an empty face and keeps the sheet unchanged; looks 1 and 2 swap in
        // btn_hover or btn_pressed.
        tele->setStyleSheet(textButtonSheet(14, i ? QStringLiteral("btn_") + looks[i] : QString()));
        tele->setFixedSize(105, 28);
        grid->addWidget(tele, 1, 1 + i);
        auto *clear = new QPushButton(QStringLiteral("Clear"), &board);
        clear->setStyleSheet(
            textButtonSheet(14, i ? QStringLiteral("btn_") + looks[i] : QString()));
        clear->setFixedSize(66, 28);
        grid->addWidget(clear, 2, 1 + i);
        auto *settings = new QPushButton(QStringLiteral("Settings"), &board);
        settings->setStyleSheet(
            textButtonSheet(10, i ? QStringLiteral("btn_") + looks[i] : QString()));
        settings->setFixedSize(58, 28);
        grid->addWidget(settings, 3, 1 + i);
        auto *arrows = new QWidget(&board);
        arrows->setFixedSize(110, 30);
        auto *h = new QHBoxLayout(arrows);
        h->setContentsMargins(0, 0, 0, 0);
        for (const char *s : strips) {
            auto *a = new Sprite(arrows, QLatin1String(s), 3, i);
            a->setFixedSize(24, 24);
            h->addWidget(a);
        }
        grid->addWidget(arrows, 4, 1 + i);
        auto *wbs = new QWidget(&board);
        auto *wh = new QHBoxLayout(wbs);
        wh->setContentsMargins(0, 0, 0, 0);
        for (const QString &name : {QStringLiteral("min"), QStringLiteral("close")}) {
            auto *b = new Sprite(wbs);
            b->setFixedSize(14, 14);
            // left(1) turns "normal", "hover" and "pressed" into n, h and p, the suffixes that
            // windowButtonSheet puts in the file name.
            b->setStyleSheet(windowButtonSheet(name, looks[i].left(1)));
            wh->addWidget(b);
        }
        grid->addWidget(wbs, 5, 1 + i);
        auto *logo = new Sprite(&board);
        logo->setFixedSize(150, 105);
        logo->setStyleSheet(logoSheet(looks[i]));
        grid->addWidget(logo, 6, 1 + i);
        auto *checks = new QWidget(&board);
        auto *ch = new QHBoxLayout(checks);
        ch->setContentsMargins(0, 0, 0, 0);
        // The check-box images are shown as plain pictures, unticked then ticked, so no real check
        // box has to be hovered or pressed.
        const char *boxes[3][2] = {{"checkbox_normal", "checkbox_tick_normal"},
                                   {"checkbox_hightlight", "checkbox_tick_highlight"},
                                   {"checkbox_pushed", "checkbox_tick_pushed"}};
        for (const char *b : boxes[i]) {
            auto *l = new QLabel(checks);
            l->setPixmap(QPixmap(QStringLiteral(":/CheckButton/%1.png").arg(QLatin1String(b))));
            ch->addWidget(l);
        }
        auto *combo = new QLabel(checks);
        const char *faces[] = {"combobox_normal", "combobox_hover", "combobox_push"};
        const char *drops[] = {"inputbtn_normal", "inputbtn_highlight", "inputbtn_down"};
        // The combo box is painted by hand at the dialog's 70 x 26 size. It is built from three
        // slices of the face image: columns 0 to 3, 4 to 124 and 125 to 128, scaled into 4, 62 and
        // 4 pixels, with the height squeezed from 28 to 26.
        QPixmap face(70, 26);
        face.fill(Qt::transparent);
        {
            QPainter p(&face);
            const QPixmap img(QStringLiteral(":/cmb/%1.png").arg(QLatin1String(faces[i])));
            p.drawPixmap(QRect(0, 0, 4, 26), img, QRect(0, 0, 4, 28));
            p.drawPixmap(QRect(4, 0, 62, 26), img, QRect(4, 0, 121, 28));
            p.drawPixmap(QRect(66, 0, 4, 26), img, QRect(125, 0, 4, 28));
            // This matches the sheet: on hover the drop-down area shows the highlight image under
            // the normal arrow, and the pressed column uses the down arrow, as down-arrow:on does.
            if (i == 1)
                p.drawPixmap(47, 2, QPixmap(QStringLiteral(":/cmb/inputbtn_highlight.png")));
            p.drawPixmap(47, 2,
                         QPixmap(QStringLiteral(":/cmb/%1.png")
                                     .arg(QLatin1String(i == 1 ? drops[0] : drops[i]))));
            p.setPen(Qt::white);
            // The font matches the sheet's 10-point weight-75 Arial, and the 40-pixel text box
            // ends at the arrow's x of 47.
            p.setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
            p.drawText(QRect(7, 0, 40, 26), Qt::AlignVCenter, QStringLiteral("50HZ"));
        }
        combo->setPixmap(face);
        ch->addWidget(combo);
        grid->addWidget(checks, 7, 1 + i);
    }
    // Row 8 shows the list background image in its natural size, and beside it the image at the
    // path given by ICON_FILE.
    auto *list = new QLabel(&board);
    list->setPixmap(QPixmap(QStringLiteral(":/cmb/comboboxlist_bkg.png")));
    grid->addWidget(list, 8, 1);
    auto *icon = new QLabel(&board);
    icon->setPixmap(QPixmap(QStringLiteral(ICON_FILE)));
    grid->addWidget(icon, 8, 2);
    return grab(board);
}

} // namespace

// The command line takes one optional output path; the program prints that path on success, and
// reports an error and returns 1 if saving fails.
int main(int argc, char **argv)
{
    // Offscreen rendering is the default, so no display is needed; a platform that is already set
    // is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication removes the Qt options it knows from argv, so argv[1] below is the output path
    // even after, for example, "-style windows".
    QApplication app(argc, argv);
    const QString out =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/artwork-preview.png");

    // Three main-window variants: folded at frame 0, expanded at frame 0, and expanded with the
    // privacy camera and arrows at frame 1.
    MainMock folded(false, false, 0), expanded(true, false, 0), privacy(true, true, 1);
    DialogMock dialog;
    const QImage foldedShot = grab(folded);
    // the direction pad three times enlarged, to judge its alignment pixel by pixel
    const QImage padDetail = foldedShot.copy(78, 36, 166, 156).scaled(498, 468);
    // The shots are laid left to right in this order, top-aligned.
    const QImage shots[] = {foldedShot,   grab(expanded), grab(privacy),
                            grab(dialog), stateBoard(),   padDetail};

    // Widths add up with a gap before each shot and after the last. For example, shots 322 and 406
    // wide give 24 + 346 + 430 = 800. Height is the tallest shot plus a gap above and below.
    const int gap = 24;
    int width = gap, height = 0;
    for (const QImage &s : shots) {
        width += s.width() + gap;
        height = std::max(height, s.height());
    }
    // The image starts uninitialised; the gradient fill below covers every pixel of it.
    QImage sheet(width, height + 2 * gap, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&sheet);
    // a light, busy desktop under the windows, so their outlines and edges show
    QLinearGradient desk(0, 0, width, height);
    desk.setColorAt(0, QColor(0x9a, 0xa8, 0xb8));
    desk.setColorAt(1, QColor(0xd8, 0xd2, 0xc4));
    p.fillRect(sheet.rect(), desk);
    int x = gap;
    // The shots are drawn over the desk with alpha blending, so the windows' transparent corners
    // show the gradient.
    for (const QImage &s : shots) {
        p.drawImage(x, gap, s);
        x += s.width() + gap;
    }
    p.end();
    // The image format is chosen from the file extension of out.
    if (!sheet.save(out)) {
        std::fprintf(stderr, "artpreview: cannot write %s\n", qPrintable(out));
        return 1;
    }
    std::printf("%s\n", qPrintable(out));
    return 0;
}
