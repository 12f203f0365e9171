/*
 * Runs a PACapture worker on its own QThread and acts as its owner. Start builds and wires a fresh
 * pair for each run, Stop picks its steps by mode before asking the worker to end, and the Wait
 * methods poll while pumping events. Some handlers run directly in the emitting thread and set
 * atomic flags, the others arrive through the event loop.
 */
#include "PAPageDouble.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

PAPageDouble::PAPageDouble(int slot, cProtocolModule *module) : m_slot(slot), m_module(module)
{
    Listen(&logger, &monitor);
}

void PAPageDouble::Listen(PALoggerState *loggerState, PAMonitorState *monitorState)
{
    // The windows' stop signals: the logger window's On_Run(false) ends in
    // sig_LoggerStop, the monitor's in sig_MonitorStop.
    connect(loggerState, &PALoggerState::sig_Run, this, [this](bool run) {
        if (!run)
            OnStopCheck();
    });
    connect(monitorState, &PAMonitorState::sig_Run, this, [this](bool run) {
        if (!run)
            OnStopCheck();
    });
    connect(monitorState, &PAMonitorState::sig_MonitorStop, this, &PAPageDouble::OnStopCheck);
}

void PAPageDouble::UseStates(PALoggerState *loggerState, PAMonitorState *monitorState)
{
    // The old states are cut off first, while m_logger and m_monitor still point at them;
    // otherwise their stop signals would still end later runs.
    disconnect(m_logger, nullptr, this, nullptr);
    disconnect(m_monitor, nullptr, this, nullptr);
    m_logger = loggerState;
    m_monitor = monitorState;
    Listen(m_logger, m_monitor);
}

PAPageDouble::~PAPageDouble()
{
    // Direct handlers write to this object from the emitting thread, so a live run is stopped and
    // waited for, up to WaitForEnd's default time.
    if (m_worker && !finished) {
        Stop();
        WaitForEnd();
    }
}

bool PAPageDouble::Start(int mode, const std::function<void(PACapture *)> &beforeStart)
{
    if (m_worker && !finished)
        return false;
    m_mode = mode;
    m_stopping = false;
    finished = false;
    running = false;
    deviceLost = false;
    failures.clear();
    loggerHeaderWritten = false;
    auto *thread = new QThread;
    auto *worker = new PACapture(m_slot, m_module, thread, mode, m_logger, m_monitor);
    worker->moveToThread(thread);
    m_worker = worker;
    connect(thread, &QThread::started, worker, &PACapture::process);
    connect(worker, &PACapture::finished, thread, &QThread::quit);
    connect(worker, &PACapture::finished, worker, &QObject::deleteLater);
    connect(
        worker, &PACapture::finished, this,
        [this]() {
            // Cleared before finished is set, so whoever sees finished true also gets null from
            // Worker().
            m_worker = nullptr;
            finished = true;
        },
        Qt::DirectConnection);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(
        worker, &PACapture::SetRunning, this,
        [this, worker]() {
            running = true;
            ++setRunningCount;
            if (onSetRunning)
                onSetRunning(worker);
        },
        Qt::DirectConnection);
    connect(
        worker, &PACapture::ClearRunning, this,
        [this]() {
            running = false;
            ++clearRunningCount;
        },
        Qt::DirectConnection);
    connect(
        worker, &PACapture::sigUpdateSampleRate, this, [this](quint64 rate) { sampleRate = rate; },
        Qt::DirectConnection);
    // No direct connection here: a signal from the capture thread is queued to this object's
    // thread, so failures, a plain QStringList, is appended to only there and needs the event loop
    // to fill.
    connect(worker, &PACapture::sigDeviceLost, this, [this]() { deviceLost = true; });
    connect(worker, &PACapture::sigRunFailed, this, [this](const QString &why) { failures << why; });
    if (attachModel)
        worker->AttachDataModel(&model, withWaveform ? &waveform : nullptr, &summary);
    if (beforeStart)
        beforeStart(worker);
    thread->start();
    return true;
}

void PAPageDouble::OnStopCheck()
{
    ++stopChecks;
    Stop();
}

void PAPageDouble::Stop(bool drain)
{
    PACapture *worker = m_worker;
    if (!worker || m_stopping)
        return;
    // Set before the steps below, so a stop signal raised during them returns at the check above
    // instead of repeating them.
    m_stopping = true;
    if (m_mode == PACapture::LoggerMode) {
        loggerHeaderWritten = worker->WriteLoggerHeader();
        lastLogPart = m_logger->LastPartName();
        if (!processAfterStop)
            worker->CancelReading();
        worker->OnPauseUIState();
    } else if (m_mode == PACapture::MonitorMode) {
        worker->WaitWhileBusy();
    }
    if (drain)
        worker->RequestDrainStop();
    else
        worker->RequestStop();
}

bool PAPageDouble::WaitForEnd(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    // Pumping events delivers the queued signals; on timeout the result is false and the run goes
    // on.
    while (!finished && timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    // Let the worker's and the thread's deferred deletions run.
    QCoreApplication::processEvents();
    return finished;
}

bool PAPageDouble::WaitForRunning(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!running && !finished && timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    // False also when a short run set and cleared the flag between two polls; setRunningCount
    // still shows it ran.
    return running;
}
