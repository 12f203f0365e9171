#include "app/ui/ProgramEntry.h"

#include "app/core/EnvSettings.h"
#include "app/core/LastEnvironmentFile.h"
#include "app/core/SettingsFileCheck.h"
#include "app/core/StaleTempFiles.h"
#include "app/core/WorkingFolders.h"
#include "app/kit/MessageHelpers.h"
#include "app/kit/myStyle.h"
#include "app/ui/ProgramProtocols.h"
#include "app/ui/SingleApplication.h"
#include "app/ui/VXNMainWindow.h"
#include "device/core/DeviceLib.h"
#include "device/ui/DeviceLibraryMessages.h"
#include "lapage/ui/LaSubWindow.h"
#include "papage/ui/PASubWindow.h"
#include "storage/ui/KDN_TunningDlg.h"

#include <QDebug>
#include <QMessageBox>

void InstallTuningDialog(PASubWindow *page)
{
    // The page's tuning button opens the stand-alone tuning dialog on the
    // page's device.
    page->SetTunningDialogHook([](int slot, PASubWindow *owner) {
        KDN_TunningDlg dialog(slot, owner);
        dialog.exec();
    });
}

int RunLumidex(int argc, char **argv)
{
    // High-DPI screens: Qt 5.15's attribute in place of the deprecated
    // QT_DEVICE_PIXEL_RATIO, which would only add a warning to the log.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    int exitCode = 0;
    {
        SingleApplication app(argc, argv);
        installFolderWarningBox();
        InstallDeviceLibraryMessageBox();

        // A damaged environment settings file is moved aside before anything
        // reads it, so the program starts on its defaults.
        const QString envPath = EnvSettingsPath();
        const QString notice = SettingsFileNotice(envPath, CheckSettingsFile(envPath));
        if (!notice.isEmpty()) {
            qWarning().noquote() << notice;
            QMessageBox::warning(nullptr, QStringLiteral("Settings"), notice);
            ReloadEnvSettings();
        }

        InstallProgramProtocols();
        VXNMainWindow::SetPageCreator(VirtualSubWindow::LogicAnalyzerPage,
                                      [](VXNMainWindow *main) { return new LaSubWindow(main); });
        VXNMainWindow::SetPageCreator(VirtualSubWindow::ProtocolAnalyzerPage, [](VXNMainWindow *main) {
            auto *page = new PASubWindow(main);
            InstallTuningDialog(page);
            return page;
        });
        auto *window = new VXNMainWindow;
        QObject::connect(&app, &SingleApplication::sig_LoadFile, window, &VXNMainWindow::onOpenFile);
        QApplication::setWheelScrollLines(1);
        QApplication::setStyle(new myStyle);
        window->setWindowIcon(QIcon(QStringLiteral(":/icon/res/KDN/VK3K/VK3K_AP_ZEK.png")));
        window->hide();

        // Only the program's own leftovers go: files of earlier runs in the
        // system's temporary folder and temporary folders of dead instances.
        removeStaleTempFiles();
        removeStaleTempFolders();

        LastEnvironmentFile last;
        const StartupChoice choice = ChooseStartup(QCoreApplication::arguments(),
                                                   GetEnvSetting(EnvLoadLastEnvironment).toInt() != 0, last);
        window->strStartupFile = choice.file;
        window->fResumeLast = choice.resume;
        window->iResumeIndex = 0;

        if (DeviceLib::Load()) {
            startStartup(window);
            exitCode = app.exec();
            DeviceLib::Unload();
        }
        delete window;
    }
    return exitCode;
}
