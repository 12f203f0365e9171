#pragma once

// The main window's stacking roads on a simulated instrument: a fresh home,
// the stand-in with one instrument, and LA pages made as the program makes
// them.

#include "DeviceBindingFixture.h"
#include "StandInControl.h"
#include "TestHome.h"

#include "app/core/EnvSettings.h"
#include "app/ui/VXNMainWindow.h"
#include "device/core/DeviceLib.h"
#include "lapage/ui/LaSubWindow.h"

#include <QString>

inline bool PrepareStackingWindow(StandInControl &standIn, TestHome &home)
{
    if (!home.UseSettingsFolderAsWorkingDirectory())
        return false;
    ReloadEnvSettings();
    DeviceBindingFixture::Restore(standIn);
    if (!standIn.configure(QStringLiteral("[device]\nmodel = 320\nserial = SN-STACK\n")) || !DeviceLib::Load())
        return false;
    VXNMainWindow::SetPageCreator(VirtualSubWindow::LogicAnalyzerPage,
                                  [](VXNMainWindow *w) { return new LaSubWindow(w); });
    return true;
}
