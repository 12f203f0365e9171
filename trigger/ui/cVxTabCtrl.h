#pragma once

#include <QTabWidget>

// The tab control that holds the object editors of the selected box; a
// press on its own area goes no further (the dialog behind it must not take
// it as a click on the program).
class cVxTabCtrl : public QTabWidget
{
    Q_OBJECT

public:
    explicit cVxTabCtrl(QWidget *parent = nullptr) : QTabWidget(parent) {}

    int value1 = 0;
    int value2 = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
