/*
 * Turns mouse events into a signal; receivers have to use the event during the call, as it does
 * not outlive its dispatch.
 */
#include "page/ui/EventRedirector.h"

#include <QEvent>

bool EventRedirector::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        emit sigMouseEvent(event);
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}
