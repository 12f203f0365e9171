#pragma once

// A simulated instrument that offers TestBus: one model-320 device on the
// stand-in whose settings add protocol 1990 (line bit 12), connected into a
// page's slot variable with TestBus selected and made the protocol table's
// current device. The traffic of its captures and rate probes is the test's.

#include "DeviceBindingFixture.h"
#include "StandInControl.h"

#include "device/core/DeviceLib.h"
#include "protocol/core/ProtocolModuleTable.h"
#include "tests/support/testbus/core/TestBusLayout.h"

#include <QString>

namespace TestBusDevice {

inline QString Settings()
{
    return QStringLiteral("[device]\nmodel = 320\nserial = TB-0001\nprotocol = %1, TestBus, %2, %3\n")
        .arg(TestBusLayout::kReportedId)
        .arg(TestBusLayout::kLineBit)
        .arg(TestBusLayout::kConfigBlockSize);
}

// Single-bit pulses of 115,200 baud on channel 0.
inline QString Uart115200(int channel = 0)
{
    return QStringLiteral("uart RX channel=%1 baud=115200 data=\"UUUUUUUUUUUUUUUU\" repeat=200\n").arg(channel);
}

// The stand-in with that device and traffic, the binding loaded; nothing
// connected yet.
inline bool Prepare(StandInControl &standIn, const QString &traffic)
{
    DeviceBindingFixture::Restore(standIn);
    return standIn.configure(Settings()) && standIn.setTraffic(traffic) && DeviceLib::Load();
}

// False when the stand-in cannot be configured or the device not connected;
// `slot` becomes the page's slot variable.
inline bool Connect(StandInControl &standIn, int *slot, const QString &traffic)
{
    if (!Prepare(standIn, traffic))
        return false;
    *slot = DeviceLib::kNoSlot;
    if (!DeviceLib::ConnectDevice(slot, 0, 320, DeviceLib::ProductLine()) ||
        !DeviceLib::SelectProtocol(*slot, TestBusLayout::kReportedId))
        return false;
    ProtocolModuleTable::SetCurrentDevice(*slot);
    return true;
}

} // namespace TestBusDevice
