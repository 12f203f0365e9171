#include "device/ui/DeviceLibraryMessages.h"

#include "device/core/DeviceLib.h"

#include <QCoreApplication>
#include <QMessageBox>

void InstallDeviceLibraryMessageBox()
{
    DeviceLib::SetMissingLibraryHandler([](const QString &text) {
        QMessageBox::critical(nullptr, QCoreApplication::applicationName(), text);
    });
}
