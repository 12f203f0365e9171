// The page's logger and monitor runs with their windows, the probe check
// before a start, and the capture's buffering and device-memory bars.
#include "papage/ui/PASubWindow.h"

#include "device/core/DeviceInfoItems.h"
#include "device/core/DeviceLib.h"
#include "device/pa/PACapture.h"
#include "device/pa/PALoggerState.h"
#include "device/pa/PAMonitorState.h"
#include "device/pa/PARunModeSettings.h"
#include "device/ui/cPALogger.h"
#include "device/ui/cPAMonitor.h"
#include "page/ui/YesNoQuestion.h"
#include "papage/core/PAPageStatus.h"
#include "papage/core/PAProbeCheck.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/cProtocolSettingStore.h"
#include "storage/core/ExpectedProbeKinds.h"

#include <QMdiSubWindow>
#include <QMessageBox>
#include <QProgressBar>
#include <QStatusBar>

namespace
{
constexpr qint64 kMiB = 1048576;
// The capture memory a device reports when it does not answer.
constexpr qint32 kDefaultMemoryMiB = 4000;
// Status-bar position of the bars: after the elapsed-time label.
constexpr int kBarsIndex = 4;

QProgressBar *MakeBar(QWidget *parent, const QString &name, const QString &style)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(name);
    bar->setRange(0, 100);
    bar->setFixedWidth(150);
    bar->setStyleSheet(style);
    bar->setTextVisible(true);
    bar->hide();
    return bar;
}
} // namespace

void PASubWindow::BuildRunWindows()
{
    m_loggerWindow = new cPALogger(this);
    m_monitorWindow = new cPAMonitor(this);
    m_logger = m_loggerWindow->State();
    m_monitor = m_monitorWindow->State();
    // The windows' Stop (and the monitor's full memory) end the capture as
    // the toolbar's stop does; the page's stop check may come twice.
    connect(m_loggerWindow, &cPALogger::sig_LoggerStop, this, &PASubWindow::onCaptureStopCheck);
    connect(m_monitorWindow, &cPAMonitor::sig_MonitorStop, this, &PASubWindow::onCaptureStopCheck);
    // The storage protocols say from their block's probe fields which
    // probe each slot needs; every other protocol expects none.
    m_expectedProbe = &ExpectedProbeKindOfBlock;
}

void PASubWindow::BuildCaptureBars()
{
    m_bufferingBar = MakeBar(this, QStringLiteral("bufferingBar"), QStringLiteral("background:rgb(153, 204, 255);"));
    m_deviceMemoryBar = MakeBar(this, QStringLiteral("deviceMemoryBar"), QString());
    statusBar()->insertWidget(kBarsIndex, m_bufferingBar);
    statusBar()->insertWidget(kBarsIndex + 1, m_deviceMemoryBar);
}

void PASubWindow::PrepareMonitor(const QByteArray &block)
{
    const int index = m_settings ? m_settings->IndexOf(iProtocolID) : -1;
    m_monitor->SetProtocolId(iProtocolID);
    m_monitor->SetProtocolName(index >= 0 ? m_settings->NameAt(index) : QString::number(iProtocolID));
    int32_t mib = kDefaultMemoryMiB;
    if (!DeviceLib::GetInfoWord(iVMIndex, int(DeviceInfoItem::MemoryMiB), &mib) || mib <= 0)
        mib = kDefaultMemoryMiB;
    const qint64 deviceBytes = qint64(mib) * kMiB;
    m_monitor->SetDeviceMemoryBytes(deviceBytes);
    if (block.size() < ProtocolConfigBlock::kHeaderSize)
        return;
    namespace Run = PARunModeSettings;
    const char *b = block.constData();
    m_monitor->SetTriggerInfo(Run::MonitorMemoryMiB(b, quint64(deviceBytes)), Run::Int(b, Run::MonTriggerPosPercent));
    m_monitor->SetWaitMode(Run::Int(b, Run::MonWaitMode), Run::Flag(b, Run::MonRepetitive),
                           Run::Int(b, Run::MonRepeatCount));
    m_monitor->SetTriggeredAction(Run::Int(b, Run::MonTriggeredAction));
    m_monitor->SetWaitSeconds(Run::Int(b, Run::MonWaitSeconds));
}

void PASubWindow::StopRunWindows()
{
    // Each window's On_Run(false) emits its stop once, when it was shown;
    // the session's stop has closed the logger's part already.
    if (m_captureMode == PACapture::LoggerMode)
        m_loggerWindow->On_Run(false);
    else if (m_captureMode == PACapture::MonitorMode)
        m_monitorWindow->On_Run(false);
}

void PASubWindow::OnLogClosed(const QString &part)
{
    // The records of a logger run belong to its log file: the page is
    // saved beside it.
    strFilePath = PAPageStatus::PageFileNameOfLog(part);
    fUntitled = false;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->setWindowTitle(GetWindowTitle());
}

bool PASubWindow::SampleRateAllowsStart()
{
    // The run programs the device from the module's block; without a rate
    // it refuses to start, so Go says so instead of doing nothing.
    QByteArray block(cProtocolSettingStore::kParamBufferSize, '\0');
    const int size = ProtocolModule_GetParamBlock(m_module.get(), block.data(), block.size());
    if (size < ProtocolConfigBlock::SampleRateOffset + int(sizeof(quint64)) ||
        ProtocolConfigBlock::Read<quint64>(block.constData(), ProtocolConfigBlock::SampleRateOffset) != 0)
        return true;
    QMessageBox box(QMessageBox::Warning, tr("Warning"),
                    tr("The sample rate of the protocol's settings is 0 Hz: the capture cannot start. Set a "
                       "sample rate in the protocol's settings."),
                    QMessageBox::Ok, this);
    box.exec();
    return false;
}

bool PASubWindow::ProbeCheckAllowsStart()
{
    const QByteArray block = m_settings ? m_settings->ParamBlock(iProtocolID) : QByteArray();
    PAProbeCheck check(true, iVMIndex, int(DeviceLib::ProductLine()));
    if (block.size() >= ProtocolConfigBlock::kMinimumSize) {
        const char *b = block.constData();
        const quint64 rate = ProtocolConfigBlock::Read<quint64>(b, ProtocolConfigBlock::SampleRateOffset);
        const bool highRate = (ProtocolConfigBlock::Read<quint8>(b, ProtocolConfigBlock::HighRateOffset) & 1) &&
                              rate >= ProtocolConfigBlock::kHighRateThreshold;
        check.SetContext(rate, iProtocolID, highRate,
                         ProtocolConfigBlock::Read<quint8>(b, ProtocolConfigBlock::IncludeWaveformOffset) != 0);
        // Ports 0 and 1 take the block's two thresholds.
        const int thresholds[2] = {ProtocolConfigBlock::Read<qint16>(b, ProtocolConfigBlock::Threshold1Offset),
                                   ProtocolConfigBlock::Read<qint16>(b, ProtocolConfigBlock::Threshold2Offset)};
        for (int port = 0; port < 2; ++port)
            check.SetExpectedProbe(port, m_expectedProbe ? m_expectedProbe(iProtocolID, port, block) : -1,
                                   thresholds[port]);
    }
    QByteArray config;
    ProtocolModule_BuildConfigBlock(m_module.get(), PACapture::kAnalyzerTag, &config);
    check.SetConfigBlock(config);
    if (check.Check())
        return true;
    QString reason;
    switch (check.Code()) {
    case PAProbeCheck::ChannelOutOfRange:
        reason = tr("Selected channel number out of range.");
        break;
    case PAProbeCheck::ThresholdOutOfRange:
        reason = tr("Threshold setting out of range.");
        break;
    default:
        reason = check.Message();
        break;
    }
    return YesNoQuestion::Ask(this, tr("Warning"), reason + QLatin1Char('\n') + tr("Do you wish to continue?"));
}

void PASubWindow::UpdateCaptureBars()
{
    // The worker is deleted on its own thread when the run ends: its
    // figures are read under the session's guard, never through a pointer
    // kept past it. The status is the one the capture loop read last: the
    // page makes no call on the slot while the run reads its queue.
    int fill = 0;
    quint16 write = 0, read = 0;
    bool full = false;
    bool statusRead = false;
    const bool alive = m_session->WithWorker([&](PACapture *worker) {
        fill = qBound(0, worker->DeviceBufferFill(), 100);
        statusRead = worker->LastDeviceStatus(&write, &read, &full);
    });
    const bool capturing = alive && m_session->IsCapturing();
    m_bufferingBar->setEnabled(iVMIndex < 10);
    if (capturing && m_captureMode != PACapture::LoggerMode) {
        m_bufferingBar->setValue(fill);
        m_bufferingBar->setFormat(PAPageStatus::BufferingText(fill));
        m_bufferingBar->show();
    } else {
        if (iVMIndex >= 10)
            m_bufferingBar->reset();
        m_bufferingBar->hide();
    }

    // A logger that is idle (its window closed) shows no device memory;
    // during a logger run the bar follows every second tick.
    if (!capturing || m_captureMode == PACapture::MonitorMode ||
        (m_captureMode == PACapture::LoggerMode && !m_loggerWindow->isVisible())) {
        m_deviceMemoryBar->hide();
        return;
    }
    if (m_captureMode == PACapture::LoggerMode && (m_barTicks++ % 2) != 0)
        return;
    if (!statusRead)
        return;
    const PAPageStatus::DeviceMemoryBar bar = PAPageStatus::DeviceMemoryBarOf(write, read, full);
    m_deviceMemoryBar->setValue(bar.value);
    m_deviceMemoryBar->setFormat(bar.text);
    m_deviceMemoryBar->setStyleSheet(bar.style);
    m_deviceMemoryBar->show();
    if (m_memoryStopAsked)
        return;
    if (bar.full) {
        m_memoryStopAsked = true;
        if (m_captureMode == PACapture::LoggerMode)
            m_loggerWindow->On_Run(false);
        onCaptureStopCheck();
    } else if (m_deviceMemoryLimit >= 0 && bar.fill >= m_deviceMemoryLimit) {
        m_memoryStopAsked = true;
        m_session->StopOrRepeat();
    }
}
