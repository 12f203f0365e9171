/*
 * Rereads a sysfs USB folder on a timer and signals when the list differs from the stored one.
 */
#include "platform/SysfsPollingUsbBackend.h"

#include "platform/SysfsUsbDevices.h"

#include <QTimer>

namespace platform {

SysfsPollingUsbBackend::SysfsPollingUsbBackend(const QString &sysfsRoot, int intervalMs, QObject *parent)
    : UsbBackend(parent), m_root(sysfsRoot), m_timer(new QTimer(this))
{
    // This reading is the baseline, so devices attached before construction raise no signal.
    m_lastSeen = readSysfsUsbDevices(m_root);
    connect(m_timer, &QTimer::timeout, this, &SysfsPollingUsbBackend::poll);
    m_timer->start(intervalMs);
}

QList<UsbDeviceId> SysfsPollingUsbBackend::enumerate()
{
    // Moves the baseline too: a change first seen here is not signalled by the next poll.
    m_lastSeen = readSysfsUsbDevices(m_root);
    return m_lastSeen;
}

QString SysfsPollingUsbBackend::name() const
{
    return QStringLiteral("sysfs polling");
}

void SysfsPollingUsbBackend::poll()
{
    const QList<UsbDeviceId> now = readSysfsUsbDevices(m_root);
    if (now == m_lastSeen)
        return;
    m_lastSeen = now;
    emit changed();
}

} // namespace platform
