/*
 * Registers the compiled-in device pictures once per process, after the shell's own resources have
 * been set up.
 */
#include "device/ui/DeviceResources.h"

#include "app/kit/AppResources.h"

#include <QtGlobal>

#include <mutex>

static void registerDevicePictures()
{
    Q_INIT_RESOURCE(device_artwork);
}

void initDeviceResources()
{
    initAppResources();
    static std::once_flag once;
    std::call_once(once, registerDevicePictures);
}
