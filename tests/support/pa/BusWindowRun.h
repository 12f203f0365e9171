#pragma once

// A bus of the program run on the stand-in in the program's main window, as
// a user runs it: the window started on a device offering the program's
// buses, a page added through "Add Protocol Analyzer" set to the bus, its
// settings confirmed, its run through the page toolbar's Go and Stop. The
// window fills the screen, so that a screenshot shows what a user sees.

#include "pa/BusCaptureEvidence.h"
#include "pa/PAMainWindowFixture.h"

#include <QGuiApplication>
#include <QScreen>

#include <functional>
#include <memory>

class BusWindowRun
{
public:
    BusWindowRun() = default;
    BusWindowRun(const BusWindowRun &) = delete;
    BusWindowRun &operator=(const BusWindowRun &) = delete;
    ~BusWindowRun()
    {
        m_window.reset();
        if (m_standIn)
            PAMainWindowFixture::Cleanup(*m_standIn);
    }

    // The window with a page of `protocolId` on a device of `model` holding
    // the traffic (BusCaptureEvidence::Prepare sees the page first); the
    // device's calls are logged from the page's connection on. Null with
    // the reason when the window made no such page.
    // `device`: more lines of the device's settings (its probes, say).
    PASubWindow *Open(StandInControl &standIn, int protocolId, const QString &traffic, QString *error,
                      int model = 320, const std::function<void(PASubWindow *)> &prepare = {},
                      const QString &device = {})
    {
        m_standIn = &standIn;
        RegisterProgramProtocolModules();
        if (!PAMainWindowFixture::Prepare(
                m_home, standIn, DecodeSpy::DeviceSettings(1, BusCaptureEvidence::Offers(model) + device), traffic)) {
            *error = QStringLiteral("stand-in: ") + standIn.lastError();
            return nullptr;
        }
        VXNMainWindow::SetPageCreator(VirtualSubWindow::ProtocolAnalyzerPage,
                                      [protocolId](VXNMainWindow *main) {
                                          auto *page = new PASubWindow(main);
                                          page->iProtocolID = protocolId;
                                          return page;
                                      });
        m_window.reset(new VXNMainWindow);
        PAMainWindowFixture::Start(*m_window);
        m_window->setGeometry(QGuiApplication::primaryScreen()->geometry());
        m_window->show();
        standIn.clearLog();
        PASubWindow *page = PAMainWindowFixture::AddPage(*m_window);
        if (!page || page->iVMIndex >= 10 || page->iProtocolID != protocolId) {
            *error = QStringLiteral("the window made no page of protocol %1 on the device").arg(protocolId);
            return nullptr;
        }
        BusCaptureEvidence::Prepare(page, protocolId, prepare);
        return page;
    }

    // Open, then a run until `rows` packet rows arrived; *slot is the
    // page's device.
    PASubWindow *Capture(StandInControl &standIn, int *slot, int protocolId, const QString &traffic,
                         qint64 rows, QString *error, int model = 320,
                         const std::function<void(PASubWindow *)> &prepare = {}, const QString &device = {})
    {
        PASubWindow *page = Open(standIn, protocolId, traffic, error, model, prepare, device);
        if (!page || !BusCaptureEvidence::RunRows(standIn, page, rows, error))
            return nullptr;
        *slot = page->iVMIndex;
        return page;
    }

    VXNMainWindow *Window() const { return m_window.get(); }

private:
    StandInControl *m_standIn = nullptr;
    QScopedPointer<TestHome> m_home;
    std::unique_ptr<VXNMainWindow> m_window;
};
