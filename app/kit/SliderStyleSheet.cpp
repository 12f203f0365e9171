/*
 * Replaces the widget's whole style sheet, with the groove rule or, for plain, an empty string
 * that drops the earlier sheet; null does nothing.
 */
#include "app/kit/SliderStyleSheet.h"

#include <QWidget>

void SliderStyleSheet(QWidget *widget, bool plain)
{
    if (!widget)
        return;
    widget->setStyleSheet(plain ? QString()
                                : QStringLiteral("QSlider::groove:horizontal {                 border: 1px solid "
                                                 "#999999;height: 8px; background: qlineargradient(x1:0, y1:0, "
                                                 "x2:0, y2:1, stop:0 #B1B1B1, stop:1 #c4c4c4); margin: 2px 0;     }"));
}
