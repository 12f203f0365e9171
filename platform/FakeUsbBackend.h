#pragma once

#include "platform/UsbBackend.h"

namespace platform {

// A USB backend that tests drive: devices are plugged in and out by calls,
// each of which notifies like a real hot-plug event.
class FakeUsbBackend : public UsbBackend
{
    Q_OBJECT

public:
    using UsbBackend::UsbBackend;

    QList<UsbDeviceId> enumerate() override;
    QString name() const override { return QStringLiteral("fake"); }

    void addDevice(quint16 vendorId, quint16 productId, const QString &sysPath);
    // Removes every device listed under sysPath.
    void removeDevice(const QString &sysPath);
    // Replaces the whole list; notify = false changes it silently, as a
    // backend that missed an event would.
    void setDevices(const QList<UsbDeviceId> &devices, bool notify = true);
    // A notification without a change.
    void notify() { emit changed(); }

    int enumerationCount() const { return m_enumerations; }

private:
    QList<UsbDeviceId> m_devices;
    int m_enumerations = 0;
};

} // namespace platform
