/*
 * Signals USB changes on udev monitor events, but reads the device list itself from sysfs. With
 * udev built in, open() passes a context and a monitor to the new backend, whose destructor
 * releases them, and a socket notifier runs drainMonitor() when events arrive. Without udev,
 * open() gives a null pointer and a reason.
 */
#include "platform/UdevUsbBackend.h"

#include "platform/SysfsUsbDevices.h"

#include <QSocketNotifier>

#if defined(LUMIDEX_HAVE_UDEV)
#include <libudev.h>
#endif

namespace platform {

#if defined(LUMIDEX_HAVE_UDEV)

std::unique_ptr<UdevUsbBackend> UdevUsbBackend::open(const QString &sysfsRoot, QString *error)
{
    auto refuse = [error](const char *reason) {
        if (error)
            *error = QString::fromLatin1(reason);
        return std::unique_ptr<UdevUsbBackend>();
    };
    struct udev *context = udev_new();
    if (!context)
        return refuse("udev context unavailable");
    struct udev_queue *queue = udev_queue_new(context);
    // The monitor gets its events from the daemon, so without one it could open and yet stay
    // silent. Refusing here lets the caller learn that at once.
    const bool daemonRuns = queue && udev_queue_get_udev_is_active(queue);
    udev_queue_unref(queue);
    if (!daemonRuns) {
        udev_unref(context);
        return refuse("no udev daemon runs");
    }
    struct udev_monitor *monitor = udev_monitor_new_from_netlink(context, "udev");
    // The filter is set before receiving starts, so that events for other subsystems or for USB
    // interfaces do not queue up.
    if (!monitor || udev_monitor_filter_add_match_subsystem_devtype(monitor, "usb", "usb_device") < 0 ||
        udev_monitor_enable_receiving(monitor) < 0 || udev_monitor_get_fd(monitor) < 0) {
        udev_monitor_unref(monitor);
        udev_unref(context);
        return refuse("udev monitor cannot be opened");
    }
    // From here on the backend owns both references.
    return std::unique_ptr<UdevUsbBackend>(new UdevUsbBackend(sysfsRoot, context, monitor));
}

UdevUsbBackend::UdevUsbBackend(const QString &sysfsRoot, struct udev *context, struct udev_monitor *monitor)
    : m_root(sysfsRoot), m_context(context), m_monitor(monitor)
{
    m_notifier = new QSocketNotifier(udev_monitor_get_fd(m_monitor), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UdevUsbBackend::drainMonitor);
}

UdevUsbBackend::~UdevUsbBackend()
{
    // The notifier must go while its descriptor is still open. Left to the QObject parent, it
    // would be deleted only after the monitor had closed the socket.
    delete m_notifier;
    udev_monitor_unref(m_monitor);
    udev_unref(m_context);
}

// Each received device is a reference to release; the loop ends when the queue is empty.
void UdevUsbBackend::drainMonitor()
{
    // The monitor socket does not block. Whatever the events say, one
    // notification suffices: the listener reads the whole list again, which
    // also covers events lost to a full socket buffer.
    while (struct udev_device *device = udev_monitor_receive_device(m_monitor))
        udev_device_unref(device);
    emit changed();
}

#else

// Keeps the same signature, so callers need no condition of their own.
std::unique_ptr<UdevUsbBackend> UdevUsbBackend::open(const QString &, QString *error)
{
    if (error)
        *error = QStringLiteral("built without udev");
    return std::unique_ptr<UdevUsbBackend>();
}

UdevUsbBackend::UdevUsbBackend(const QString &sysfsRoot, struct udev *context, struct udev_monitor *monitor)
    : m_root(sysfsRoot), m_context(context), m_monitor(monitor)
{
}

UdevUsbBackend::~UdevUsbBackend() = default;

void UdevUsbBackend::drainMonitor() {}

#endif

QList<UsbDeviceId> UdevUsbBackend::enumerate()
{
    return readSysfsUsbDevices(m_root);
}

QString UdevUsbBackend::name() const
{
    return QStringLiteral("udev");
}

} // namespace platform
