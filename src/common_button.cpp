#include "common_button.h"

#include <QStyleOptionViewItem>

// The two skins differ only in the text size.
#define COMMON_BUTTON_SHEET(size)                                                                  \
    "QPushButton { background:transparent; color:white; font: 75 " size " \"Arial\"; "             \
    "border-image:url(:/img/btn_normal.png) 4 4; border-width: 4 4;} "                             \
    "QPushButton:hover{border-image:url(:/img/btn_hover.png) 4 4; border-width: 4 4; } "           \
    "QPushButton:pressed{ border-image:url(:/img/btn_pressed.png) 4 4; border-width:4 4;} "

// Both strings live in this one unit so that they are built in this order
// before main and released in the reverse order at exit.
const QString common_button_style_sheet = QString::fromLatin1(COMMON_BUTTON_SHEET("14pt"));
const QString common_button_2_style_sheet = QString::fromLatin1(COMMON_BUTTON_SHEET("10pt"));

#undef COMMON_BUTTON_SHEET

Common_Button::Common_Button(QWidget *parent) : State_Button(parent)
{
    setStyleSheet(common_button_style_sheet);
}

Common_Button::~Common_Button() = default;

Common_Button_2::Common_Button_2(QWidget *parent) : State_Button(parent)
{
    setStyleSheet(common_button_2_style_sheet);
}

Common_Button_2::~Common_Button_2() = default;

NoFocusDelegate::NoFocusDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

NoFocusDelegate::~NoFocusDelegate() = default;

void NoFocusDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    QStyleOptionViewItem copy(option);
    copy.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, copy, index);
}
