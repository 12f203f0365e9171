#pragma once

#include <QLabel>
#include <QRect>

// One bit cell of the row-address bit mapping widget: the bit at position
// (0 = most significant) of source, shown in its source row at homeRect or
// in a grid cell.
class cGridLabel : public QLabel
{
    Q_OBJECT
public:
    cGridLabel(int source, int position, const QString &text, QWidget *parent);
    ~cGridLabel() override;

    int source = -1;
    int position = -1;
    QRect homeRect; // null until laid out
};
