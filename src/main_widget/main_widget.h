#pragma once
#include <QWidget>

class Main_Widget : public QWidget
{
    Q_OBJECT
public:
    explicit Main_Widget(QWidget *parent = nullptr) : QWidget(parent) {}
private slots:
    void btn_setting_clicked();
};
