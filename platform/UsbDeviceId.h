#pragma once

#include <QMetaType>
#include <QString>

namespace platform {

// One attached USB device: its identity and where the system lists it (the
// sysfs folder, which stays the same while the device stays plugged in).
struct UsbDeviceId
{
    quint16 vendorId;
    quint16 productId;
    QString sysPath;
};

inline bool operator==(const UsbDeviceId &a, const UsbDeviceId &b)
{
    return a.vendorId == b.vendorId && a.productId == b.productId && a.sysPath == b.sysPath;
}

inline bool operator!=(const UsbDeviceId &a, const UsbDeviceId &b)
{
    return !(a == b);
}

} // namespace platform

Q_DECLARE_METATYPE(platform::UsbDeviceId)
