/*
 * Accepts a press after the normal tab handling, which stops it reaching the parent.
 */
#include "trigger/ui/cVxTabCtrl.h"

#include <QMouseEvent>

void cVxTabCtrl::mousePressEvent(QMouseEvent *event)
{
    QTabWidget::mousePressEvent(event);
    event->accept();
}
