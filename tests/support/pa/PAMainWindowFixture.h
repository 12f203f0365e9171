#pragma once

// The protocol-analyzer page inside the main window on the stand-in, as the
// window suites start it: the stand-in's instrument listed, pages added
// through "Add Protocol Analyzer".

#include "TestHome.h"
#include "tests/device/pa/PARunFixture.h"

#include "app/core/EnvSettings.h"
#include "app/ui/VXNMainWindow.h"
#include "device/core/cDeviceManager.h"
#include "papage/ui/PASubWindow.h"

#include <QMdiSubWindow>

namespace PAMainWindowFixture
{
constexpr char kEndless[] = "seed 5\n"
                            "pa-testbus TB rate=115200 frames=\"S 41 42 43 E; S 10 20 30 40 E\" gap=0-3 repeat=0\n";

inline PASubWindow *PAPageOf(QMdiSubWindow *sub)
{
    return sub ? qobject_cast<PASubWindow *>(sub->widget()) : nullptr;
}

// A window past its first start, the stand-in's instrument listed as the
// hot-plug scan would list it.
inline void Start(VXNMainWindow &window)
{
    window.fFirstStart = false;
    window.OnStartupBuild();
    window.DeviceManager()->queryDevices();
}

inline PASubWindow *AddPage(VXNMainWindow &window)
{
    window.onAddPA_triggered();
    return window.SubWindows().isEmpty() ? nullptr : PAPageOf(window.SubWindows().last());
}

// A fresh home and settings, the stand-in with the given settings and
// traffic, the device library loaded.
inline bool Prepare(QScopedPointer<TestHome> &home, StandInControl &standIn, const QString &settings,
                    const QString &traffic)
{
    home.reset();
    home.reset(new TestHome);
    if (!home->isValid())
        return false;
    ReloadEnvSettings();
    DeviceBindingFixture::Restore(standIn);
    return standIn.configure(settings) && standIn.setTraffic(traffic) && DeviceLib::Load();
}

// The same with the spy protocol and the endless traffic.
inline bool Prepare(QScopedPointer<TestHome> &home, StandInControl &standIn)
{
    return Prepare(home, standIn, DecodeSpy::DeviceSettings(1, QString()), QString::fromLatin1(kEndless));
}

// "Add Protocol Analyzer" makes pages on the spy protocol.
inline void MakeSpyPages()
{
    VXNMainWindow::SetPageCreator(VirtualSubWindow::ProtocolAnalyzerPage, [](VXNMainWindow *main) {
        auto *page = new PASubWindow(main);
        page->iProtocolID = DecodeSpy::kSpyId;
        return page;
    });
}

// After a test: no page creator of the test's, no packet stream left.
inline void Cleanup(StandInControl &standIn)
{
    VXNMainWindow::SetPageCreator(VirtualSubWindow::ProtocolAnalyzerPage, nullptr);
    standIn.setPaStream(QByteArray());
}
} // namespace PAMainWindowFixture
