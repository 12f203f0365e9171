/*
 * Runs the start-up sequence as one blocking slot: preparation, the rest of the delay, one text
 * per device, the build request, then polling until the window has started. The request must
 * precede the polling, which would otherwise wait for a window nobody was asked to build.
 */
#include "app/core/cStartupThread.h"

#include <QElapsedTimer>
#include <QThread>

#include <atomic>

namespace {

std::atomic<int> startupDelayMs{3000};

const int kMaxListed = 10;
const int kPollMs = 10;

} // namespace

cStartupThread::cStartupThread(DeviceList devices, std::function<bool()> windowStarted, QObject *parent)
    : QObject(parent), m_devices(std::move(devices)), m_windowStarted(std::move(windowStarted))
{
}

void cStartupThread::SetStartupDelay(int milliseconds)
{
    startupDelayMs.store(milliseconds);
}

int cStartupThread::StartupDelay()
{
    return startupDelayMs.load();
}

QString cStartupThread::DeviceText(int index, const QString &model, const QString &serial)
{
    return tr("Device#%1 %2-%3").arg(index + 1).arg(model, serial);
}

void cStartupThread::process()
{
    QElapsedTimer clock;
    clock.start();
    if (m_preparation)
        m_preparation();
    // Preparation of 1200 ms leaves 1800 of the default 3000. Longer work is clamped to 0, because
    // a negative rest would become a huge unsigned sleep.
    QThread::msleep(ulong(qMax<qint64>(0, StartupDelay() - clock.elapsed())));
    const int n = m_devices.query ? m_devices.query() : 0;
    const int count = m_devices.count ? m_devices.count() : 0;
    for (int i = 0; i < n; ++i) {
        QString model;
        QString serial;
        if (i < kMaxListed && i <= count) {
            model = m_devices.model(i);
            serial = m_devices.serial(i);
        }
        emit sig_ShowStartupText(DeviceText(i, model, serial));
    }
    emit sig_OnStartupBuild();
    // There is no time limit here: finished() waits until the callback returns true.
    while (!m_windowStarted())
        QThread::msleep(kPollMs);
    emit finished();
}
