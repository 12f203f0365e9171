#pragma once

#include <QPushButton>

// One channel of a channel trigger grid: its name and a small picture of its
// trigger condition (ChannelTriggerConditions::Condition), drawn from the
// picture strip ":/image/res/Trig.bmp".
class LaTrigButton : public QPushButton
{
    Q_OBJECT
public:
    static constexpr int kCellWidth = 12;
    static constexpr int kCellHeight = 16;
    static constexpr int kDisabledCell = 6;

    explicit LaTrigButton(const QString &text, QWidget *parent = nullptr);

    int iTrigCond = 2;

    // A cell of the strip: column (condition, or kDisabledCell), row 0 the
    // picture, 1 its mask, 2 the menu icon.
    static QImage Cell(int column, int row);

protected:
    void paintEvent(QPaintEvent *event) override;
};
