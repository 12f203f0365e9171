#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <functional>
#include <memory>

// The test function (and data row) that runs now.
inline QByteArray currentTestRun()
{
    return QByteArray(QTest::currentTestFunction()) + '/' + QTest::currentDataTag();
}

// Acts on the next modal window (a dialog or message box run with exec())
// that `wanted` accepts, as soon as it is shown, so tests can answer it like
// a user would. Other modal windows (a splash still up on a slow build) are
// passed over. The action runs once; the driver gives up after about ten
// seconds, or when the test that set it up has ended: its action may write
// into that test's variables, which are gone by then.
inline void onNextModal(
    std::function<void(QWidget *)> action,
    std::function<bool(QWidget *)> wanted = [](QWidget *) { return true; })
{
    auto *timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    const QByteArray owner = currentTestRun();
    QObject::connect(timer, &QTimer::timeout, [timer, tries, action, wanted, owner] {
        if (currentTestRun() != owner) {
            timer->stop();
            timer->deleteLater();
            return;
        }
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
template <typename T> inline void onNextModalOf(std::function<void(T *)> action)
{
    onNextModal([action](QWidget *modal) { action(qobject_cast<T *>(modal)); },
                [](QWidget *modal) { return qobject_cast<T *>(modal) != nullptr; });
}

// Answers the next message box with the button of the given text (the
// mnemonic's "&" aside), or closes it when it has none, and hands back the
// box's text and informative text. Other modal windows on the way (the wait
// dialog of a file job) are left alone.
inline void answerNextBox(const QString &button, QString *text = nullptr, QString *informative = nullptr)
{
    onNextModalOf<QMessageBox>([button, text, informative](QMessageBox *box) {
        if (text)
            *text = box->text();
        if (informative)
            *informative = box->informativeText();
        const QString wanted = QString(button).remove(QLatin1Char('&'));
        for (QAbstractButton *b : box->buttons()) {
            if (QString(b->text()).remove(QLatin1Char('&')) == wanted) {
                b->click();
                return;
            }
        }
        box->close();
    });
}
