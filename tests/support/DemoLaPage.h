#pragma once

// A logic-analyzer page bound to demo model 303 (protocol 1300) through the
// instrument stand-in, for the page tests that need a page but no
// instrument: the binding starts afresh, the page has no main window.

#include "DeviceBindingFixture.h"
#include "StandInControl.h"

#include "device/core/DeviceLib.h"
#include "lapage/ui/LaSubWindow.h"

#include <memory>

inline std::unique_ptr<LaSubWindow> MakeDemoLaPage(StandInControl &standIn)
{
    DeviceBindingFixture::Restore(standIn);
    DeviceLib::Load();
    auto page = std::make_unique<LaSubWindow>(nullptr);
    DeviceLib::ConnectDevice(&page->iVMIndex, -1, 303, DeviceLib::ProductLine());
    page->iProtocolID = 1300;
    page->OnDeviceSelected();
    return page;
}
