#pragma once

#include <QObject>

class QEvent;

// Hands the mouse presses, releases, moves and wheel turns of the object it
// watches to whoever listens, and swallows them; every other event passes.
class EventRedirector : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void sigMouseEvent(QEvent *event);
};
