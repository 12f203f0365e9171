#pragma once

// Lets the main window make fake pages of both kinds while the object lives,
// in place of the real pages' creators.

#include "FakePage.h"

#include "app/ui/VXNMainWindow.h"

class FakePageCreators
{
public:
    FakePageCreators()
    {
        for (int kind : {int(VirtualSubWindow::LogicAnalyzerPage), int(VirtualSubWindow::ProtocolAnalyzerPage)})
            VXNMainWindow::SetPageCreator(kind,
                                          [kind](VXNMainWindow *window) { return new FakePage(kind, true, window); });
    }
    ~FakePageCreators()
    {
        VXNMainWindow::SetPageCreator(VirtualSubWindow::LogicAnalyzerPage, nullptr);
        VXNMainWindow::SetPageCreator(VirtualSubWindow::ProtocolAnalyzerPage, nullptr);
    }
    FakePageCreators(const FakePageCreators &) = delete;
    FakePageCreators &operator=(const FakePageCreators &) = delete;
};
