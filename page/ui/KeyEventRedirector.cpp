/*
 * Turns key presses into a signal and stops them there, while key releases pass on.
 */
#include "page/ui/KeyEventRedirector.h"

#include <QEvent>

bool KeyEventRedirector::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        emit sigKeyEvent(event);
        return true;
    }
    return QObject::eventFilter(watched, event);
}
