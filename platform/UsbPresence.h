#pragma once

#include "platform/UsbBackend.h"
#include "platform/UsbDeviceId.h"

#include <QList>
#include <QObject>

#include <memory>

namespace platform {

// The USB devices attached to this machine, kept up to date by a backend.
// On each change notification it lists the devices again and reports the
// difference: first every removal, then every arrival, then devicesChanged()
// once. A device that re-enumerates under another identity on the same port
// (a loader that becomes the instrument) is a removal and an arrival.
// Nothing is signalled at construction; attachedDevices() holds the start.
class UsbPresence : public QObject
{
    Q_OBJECT

public:
    // The system's devices: a udev monitor where a udev daemon runs, else
    // polling sysfs every second, else nothing. Never fails.
    explicit UsbPresence(QObject *parent = nullptr);
    UsbPresence(std::unique_ptr<UsbBackend> backend, QObject *parent);
    ~UsbPresence() override;

    QList<UsbDeviceId> attachedDevices() const { return m_devices; }
    bool isAttached(quint16 vendorId, quint16 productId) const;
    bool isVendorAttached(quint16 vendorId) const;
    QString backendName() const;

    // The backend UsbPresence(parent) uses, for the devices under sysfsRoot.
    static std::unique_ptr<UsbBackend> systemBackend(const QString &sysfsRoot);

public slots:
    // Lists the devices again now and reports any difference.
    void rescan();

signals:
    void deviceArrived(platform::UsbDeviceId device);
    void deviceRemoved(platform::UsbDeviceId device);
    void devicesChanged();

private:
    std::unique_ptr<UsbBackend> m_backend;
    QList<UsbDeviceId> m_devices;
};

} // namespace platform
