/*
 * Keeps a snapshot of the attached devices and turns the backend's bare "something changed" into
 * named arrivals and removals. The backend's changed() runs rescan(), which compares a new listing
 * with m_devices, replaces it and emits the signals; the queries read only the snapshot and never
 * touch the hardware.
 */
#include "platform/UsbPresence.h"

#include "platform/NullUsbBackend.h"
#include "platform/SysfsPollingUsbBackend.h"
#include "platform/SysfsUsbDevices.h"
#include "platform/UdevUsbBackend.h"

#include <QFileInfo>

namespace platform {

UsbPresence::UsbPresence(QObject *parent) : UsbPresence(systemBackend(defaultUsbSysfsRoot()), parent) {}

UsbPresence::UsbPresence(std::unique_ptr<UsbBackend> backend, QObject *parent)
    : QObject(parent), m_backend(std::move(backend))
{
    qRegisterMetaType<platform::UsbDeviceId>("platform::UsbDeviceId");
    // From here on m_backend is never null, so rescan() and backendName() use it unchecked.
    if (!m_backend)
        m_backend = std::make_unique<NullUsbBackend>();
    connect(m_backend.get(), &UsbBackend::changed, this, &UsbPresence::rescan);
    // Filled directly, since rescan() would report each device already plugged in as an arrival.
    m_devices = m_backend->enumerate();
}

UsbPresence::~UsbPresence() = default;

std::unique_ptr<UsbBackend> UsbPresence::systemBackend(const QString &sysfsRoot)
{
    if (std::unique_ptr<UdevUsbBackend> udev = UdevUsbBackend::open(sysfsRoot))
        return udev;
    if (QFileInfo(sysfsRoot).isDir())
        return std::make_unique<SysfsPollingUsbBackend>(sysfsRoot);
    return std::make_unique<NullUsbBackend>();
}

bool UsbPresence::isAttached(quint16 vendorId, quint16 productId) const
{
    for (const UsbDeviceId &device : m_devices) {
        if (device.vendorId == vendorId && device.productId == productId)
            return true;
    }
    return false;
}

bool UsbPresence::isVendorAttached(quint16 vendorId) const
{
    for (const UsbDeviceId &device : m_devices) {
        if (device.vendorId == vendorId)
            return true;
    }
    return false;
}

QString UsbPresence::backendName() const
{
    return m_backend->name();
}

void UsbPresence::rescan()
{
    const QList<UsbDeviceId> now = m_backend->enumerate();
    QList<UsbDeviceId> removed, arrived;
    // contains() compares sysPath as well as both ids, so a device moved to another port counts as
    // one removal and one arrival.
    for (const UsbDeviceId &device : qAsConst(m_devices)) {
        if (!now.contains(device))
            removed.append(device);
    }
    for (const UsbDeviceId &device : now) {
        if (!m_devices.contains(device))
            arrived.append(device);
    }
    // The new list is in place before any slot runs, so listeners that ask
    // isAttached() see the state the signal reports.
    m_devices = now;
    // The loops run over local lists, so a slot that calls rescan() again cannot alter what is
    // being walked here.
    for (const UsbDeviceId &device : qAsConst(removed))
        emit deviceRemoved(device);
    for (const UsbDeviceId &device : qAsConst(arrived))
        emit deviceArrived(device);
    if (!removed.isEmpty() || !arrived.isEmpty())
        emit devicesChanged();
}

} // namespace platform
