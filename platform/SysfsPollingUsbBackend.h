#pragma once

#include "platform/UsbBackend.h"

class QTimer;

namespace platform {

// Watches a sysfs USB folder by reading it again every interval; for systems
// without a udev daemon (containers). Emits changed() only when the list
// differs from the last reading.
class SysfsPollingUsbBackend : public UsbBackend
{
    Q_OBJECT

public:
    explicit SysfsPollingUsbBackend(const QString &sysfsRoot, int intervalMs = 1000,
                                    QObject *parent = nullptr);

    QList<UsbDeviceId> enumerate() override;
    QString name() const override;

private:
    void poll();

    QString m_root;
    QTimer *m_timer;
    QList<UsbDeviceId> m_lastSeen;
};

} // namespace platform
