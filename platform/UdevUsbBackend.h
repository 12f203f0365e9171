#pragma once

#include "platform/UsbBackend.h"

#include <memory>

class QSocketNotifier;
struct udev;
struct udev_monitor;

namespace platform {

// Hears USB device arrivals and removals from the udev daemon and lists the
// devices from sysfs. Only open() makes one, and only where a udev daemon
// runs: without one the monitor would open but never hear anything.
class UdevUsbBackend : public UsbBackend
{
    Q_OBJECT

public:
    // nullptr, with the reason in *error, where udev cannot be used (not
    // built in, no daemon, no netlink socket).
    static std::unique_ptr<UdevUsbBackend> open(const QString &sysfsRoot, QString *error = nullptr);
    ~UdevUsbBackend() override;

    QList<UsbDeviceId> enumerate() override;
    QString name() const override;

private:
    UdevUsbBackend(const QString &sysfsRoot, struct udev *context, struct udev_monitor *monitor);
    void drainMonitor();

    QString m_root;
    struct udev *m_context;
    struct udev_monitor *m_monitor;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace platform
