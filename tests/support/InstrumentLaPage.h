#pragma once

// LA pages of the dialog tests: a page bound to a simulated instrument of
// the stand-in, and what the stand-in must receive for the state-mode clock
// example (four clocks, only clock 2 sampling on the falling edge, its A
// cells of lines 0 and 1 set to "1" and "0").

#include "DeviceBindingFixture.h"
#include "StandInControl.h"

#include "device/core/DeviceLib.h"
#include "lapage/ui/LaSubWindow.h"

#include <QByteArray>
#include <QString>

#include <memory>

// A page on simulated instrument 322 (two pods of 32 channels) with the
// given extra [device] settings; null when the stand-in refuses them.
inline std::unique_ptr<LaSubWindow> MakeInstrumentLaPage(StandInControl &standIn, const QString &keys,
                                                         const QString &serial)
{
    DeviceBindingFixture::Restore(standIn);
    if (!standIn.configure("[device]\nmodel = 322\nserial = " + serial + "\n" + keys) || !DeviceLib::Load())
        return nullptr;
    auto page = std::make_unique<LaSubWindow>(nullptr);
    if (!DeviceLib::ConnectDevice(&page->iVMIndex, 0, 0, DeviceLib::ProductLine()))
        return nullptr;
    page->strDeviceSN = serial;
    page->iUsbType = 3;
    page->iProtocolID = 1300;
    page->OnDeviceSelected();
    return page;
}

// Byte 1 = 0x04; clock 2's mask bytes 0xFD (may be 1) and 0xFE (may be 0)
// in A and B; clocks 0, 1 and 3 0xFF in all four masks; clocks 4 to 7 zero.
inline QByteArray ExampleClockBlock()
{
    QByteArray block(36, '\0');
    block[1] = 0x04;
    for (int mask = 0; mask < 4; ++mask) {
        for (int clock = 0; clock < 4; ++clock)
            block[4 + 8 * mask + clock] = char(0xFF);
        block[4 + 8 * mask + 2] = char(mask % 2 == 0 ? 0xFD : 0xFE);
    }
    return block;
}
