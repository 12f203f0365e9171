// The status tick's checks of a running capture beyond the device's: the PC
// memory and the working folder's drive.
#include "papage/ui/PASubWindow.h"

#include "app/core/WorkingFolders.h"
#include "app/core/cMemManager.h"
#include "device/pa/PACapture.h"
#include "device/ui/cPALogger.h"
#include "page/core/PageShell.h"

#include <QStorageInfo>

cMemManager *PASubWindow::PageMemoryManager() const
{
    return pShell ? pShell->MemoryManager() : nullptr;
}

qint64 PASubWindow::FreeBytesOfWorkingFolder() const
{
    const QString folder = GetWorkingDirectory();
    if (m_freeBytes)
        return m_freeBytes(folder);
    const QStorageInfo drive(folder);
    return drive.isValid() && drive.isReady() ? drive.bytesAvailable() : -1;
}

void PASubWindow::CheckCaptureMemory()
{
    if (m_memoryStopAsked || !m_session->IsCapturing())
        return;
    PACaptureLimits::Memory memory;
    if (m_memoryFigures) {
        memory = m_memoryFigures();
    } else if (const cMemManager *manager = PageMemoryManager()) {
        memory.known = manager->IsMemoryKnown();
        memory.usagePercent = manager->usagePercent();
    }
    if (!PACaptureLimits::MemoryStops(memory, m_memoryLimitEnabled, m_memoryPercent))
        return;
    // A stop request: the capture repeats when its settings say so.
    m_memoryStopAsked = true;
    m_session->StopOrRepeat();
}

void PASubWindow::CheckCaptureDisk()
{
    if (m_memoryStopAsked || !m_session->IsCapturing())
        return;
    if (!PACaptureLimits::DiskLow(FreeBytesOfWorkingFolder()))
        return;
    // Nothing more can be written: the capture stops, whatever repeats.
    m_memoryStopAsked = true;
    if (m_captureMode == PACapture::LoggerMode)
        m_loggerWindow->On_Run(false);
    onCaptureStopCheck();
}
