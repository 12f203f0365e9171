#include "device/core/DeviceLib.h"
#include "device/ui/DeviceLibraryMessages.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("LUMIDEX"));
    window.resize(1024, 700);

    // Without the device runtime library the program cannot start; the
    // binding has told the user so.
    InstallDeviceLibraryMessageBox();
    if (!DeviceLib::Load())
        return 0;

    window.show();
    const int code = app.exec();
    DeviceLib::Unload();
    return code;
}
