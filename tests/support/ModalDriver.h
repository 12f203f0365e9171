#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Acts on the next modal window (a dialog or message box run with exec())
// that `wanted` accepts, as soon as it is shown, so tests can answer it like
// a user would. Other modal windows (a splash still up on a slow build) are
// passed over. The action runs once; the driver gives up after about ten
// seconds.
inline void onNextModal(std::function<void(QWidget *)> action,
                        std::function<bool(QWidget *)> wanted = [](QWidget *) { return true; })
{
    auto *timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, action, wanted] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && wanted(modal)) {
            timer->stop();
            timer->deleteLater();
            action(modal);
        } else if (++*tries > 1000) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

// The same for the next modal window of class T.
template <typename T>
inline void onNextModalOf(std::function<void(T *)> action)
{
    onNextModal([action](QWidget *modal) { action(qobject_cast<T *>(modal)); },
                [](QWidget *modal) { return qobject_cast<T *>(modal) != nullptr; });
}
