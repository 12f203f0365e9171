#pragma once

#include "platform/UsbBackend.h"

namespace platform {

// For systems that list no USB devices at all: nothing attached, ever.
class NullUsbBackend : public UsbBackend
{
    Q_OBJECT

public:
    using UsbBackend::UsbBackend;

    QList<UsbDeviceId> enumerate() override { return {}; }
    QString name() const override { return QStringLiteral("none"); }
};

} // namespace platform
