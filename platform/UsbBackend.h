#pragma once

#include "platform/UsbDeviceId.h"

#include <QList>
#include <QObject>

namespace platform {

// A source of the attached USB devices. enumerate() lists them now; the
// backend emits changed() when the list may have changed since (it may emit
// without a real change, never stays silent on one it can see).
class UsbBackend : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QList<UsbDeviceId> enumerate() = 0;
    // Short name for diagnostics: "udev", "sysfs polling", "none", "fake".
    virtual QString name() const = 0;

signals:
    void changed();
};

} // namespace platform
