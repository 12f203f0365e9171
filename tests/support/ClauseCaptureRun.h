#pragma once

// An LA capture with a clause trigger block at the stand-in, armed as the
// controller arms it, and its status read until it completes.

#include "device/core/DeviceLib.h"
#include "device/core/FirmwareInfoBlock.h"

#include <QByteArray>

namespace ClauseCaptureRun {

// 100 MHz (or another rate), 16 channels, the trigger a quarter into the
// memory. The slot, or -1 when no instrument connects.
inline int Arm(const QByteArray &block, quint32 mode, quint32 passCount, qint32 delay,
               quint64 sampleRate = 100000000)
{
    int slot = 0;
    if (!DeviceLib::ConnectDevice(&slot, 0, 0, DeviceLib::ProductLine()))
        return -1;
    DeviceLib::paSelectProtocolEx(slot, mode, sampleRate, 0);
    DeviceLib::paSetChWidth(slot, 16);
    DeviceLib::paSetPassCnt(slot, int32_t(passCount));
    DeviceLib::paSetTrigDelay(slot, delay);
    DeviceLib::paSendCmd(slot, 1, block.constData(), int32_t(block.size()));
    DeviceLib::laSetTrigPos(slot, 2, 25);
    DeviceLib::laRun(slot);
    return slot;
}

// Status reads until complete: the reads that showed waiting for the
// trigger, or -1 when it never completes.
inline int RunToEnd(int slot)
{
    int waiting = 0;
    for (int i = 0; i < 200; ++i) {
        FirmwareInfoBlock status{};
        DeviceLib::laReadFWInfo(slot, &status, FirmwareInfoBlock::kSize);
        if (status.CaptureState & FirmwareInfoBlock::kWaitingForTrigger)
            ++waiting;
        if (status.Flags & FirmwareInfoBlock::kCaptureComplete)
            return waiting;
    }
    return -1;
}

} // namespace ClauseCaptureRun
