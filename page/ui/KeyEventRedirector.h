#pragma once

#include <QObject>

class QEvent;

// Hands the key presses of the object it watches to whoever listens, and
// swallows them; every other event passes.
class KeyEventRedirector : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void sigKeyEvent(QEvent *event);
};
