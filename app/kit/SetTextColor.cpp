/*
 * Writes one solid brush into the text role of a copy of the widget's palette, then sets that
 * copy; null does nothing.
 */
#include "app/kit/SetTextColor.h"

#include <QPalette>
#include <QWidget>

void SetTextColor(QWidget *widget, const QColor &color)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, QPalette::Text, QBrush(color, Qt::SolidPattern));
    widget->setPalette(palette);
}
