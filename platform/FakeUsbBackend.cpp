/*
 * Serves a device list held in memory, counts how often it is read, and emits changed() after
 * edits unless setDevices() is told to stay silent.
 */
#include "platform/FakeUsbBackend.h"

namespace platform {

QList<UsbDeviceId> FakeUsbBackend::enumerate()
{
    ++m_enumerations;
    return m_devices;
}

void FakeUsbBackend::addDevice(quint16 vendorId, quint16 productId, const QString &sysPath)
{
    m_devices.append(UsbDeviceId{vendorId, productId, sysPath});
    emit changed();
}

void FakeUsbBackend::removeDevice(const QString &sysPath)
{
    // Goes backwards, so a removal shifts no entry still to be checked.
    for (int i = m_devices.size() - 1; i >= 0; --i) {
        if (m_devices.at(i).sysPath == sysPath)
            m_devices.removeAt(i);
    }
    emit changed();
}

void FakeUsbBackend::setDevices(const QList<UsbDeviceId> &devices, bool notify)
{
    m_devices = devices;
    if (notify)
        emit changed();
}

} // namespace platform
