#include "device/ui/DeviceLibraryMessages.h"

#include "device/core/DeviceLib.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QThread>

void InstallDeviceLibraryMessageBox()
{
    DeviceLib::SetMissingLibraryHandler([](const QString &text) {
        const auto show = [text] {
            QMessageBox::critical(nullptr, QCoreApplication::applicationName(), text);
        };
        // A file job's worker may reach the binding too: its box belongs to
        // the GUI thread.
        if (QThread::currentThread() == qApp->thread())
            show();
        else
            QMetaObject::invokeMethod(qApp, show, Qt::QueuedConnection);
    });
}
