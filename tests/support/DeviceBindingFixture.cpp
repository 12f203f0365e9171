#include "DeviceBindingFixture.h"

#include "StandInControl.h"

#include "device/core/DemoMode.h"
#include "device/core/DeviceLib.h"

void DeviceBindingFixture::Restore(StandInControl &standIn)
{
    DeviceLib::Unload();
    for (int slot = 0; slot < DeviceLib::kSlotCount; ++slot)
        DeviceLib::paDisConnectDev(slot, 0);
    SetDemoMode(false);
    DeviceLib::SetLibraryFolder(QString());
    DeviceLib::SetMissingLibraryHandler(nullptr);

    // Only the start-up probe changes the product line: let it see a
    // line-3 instrument once.
    if (DeviceLib::ProductLine() != DeviceLib::kInitialProductLine) {
        standIn.configure(QStringLiteral("[device]\nmodel = 320\n"));
        DeviceLib::Load();
        DeviceLib::Unload();
    }
    standIn.reset();
    standIn.configure(QString());
}
