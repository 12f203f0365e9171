/*
 * Gives a bit cell its font, centred text and resting colour, which the mapping widget changes
 * while the mouse is over it.
 */
#include "protocol/nand/ui/cGridLabel.h"

#include <QFont>

cGridLabel::cGridLabel(int sourceIndex, int positionInSource, const QString &text, QWidget *parent)
    : QLabel(text, parent), source(sourceIndex), position(positionInSource)
{
    setFont(QFont(QStringLiteral("Arial"), 10));
    setAlignment(Qt::AlignCenter);
    setStyleSheet(QStringLiteral("background:rgb(250, 250, 250)"));
}

cGridLabel::~cGridLabel() = default;
