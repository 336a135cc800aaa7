#pragma once

#include "state_button.h"

#include <QString>
#include <QStyledItemDelegate>

// Shared skins: white bold Arial at 14 pt and at 10 pt on the bundle's
// nine-slice button images. Built before main, never changed.
extern const QString common_button_style_sheet;
extern const QString common_button_2_style_sheet;

// No Q_OBJECT on purpose: these report State_Button's meta-object.
class Common_Button : public State_Button
{
public:
    explicit Common_Button(QWidget *parent = nullptr);
    ~Common_Button() override;
};

class Common_Button_2 : public State_Button
{
public:
    explicit Common_Button_2(QWidget *parent = nullptr);
    ~Common_Button_2() override;
};

// Paints items as the base does, minus the focus rectangle.
class NoFocusDelegate : public QStyledItemDelegate
{
public:
    explicit NoFocusDelegate(QObject *parent = nullptr);
    ~NoFocusDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};
