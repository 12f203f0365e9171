/*
 * Forwards a waiting dialog's queries to the capture session's worker and its actions to the
 * worker or to callbacks. A query that needs a value presets a local, lets WithWorker's lambda
 * overwrite it and returns it. The lambdas hold that local by reference, so they must run before
 * WithWorker returns. The presets read as a finished capture: reader idle, nothing remaining, no
 * monitor.
 */
#include "papage/core/PASessionWaitSource.h"

#include "device/pa/PACapture.h"
#include "papage/core/PACaptureSession.h"

bool PASessionWaitSource::CaptureRunning() const
{
    // The lambda does nothing: WithWorker's return value is the whole answer.
    return m_session->WithWorker([](PACapture *) {});
}

bool PASessionWaitSource::ReaderIdle() const
{
    // Stays true when the lambda does not run, so a wait for the reader can end.
    bool idle = true;
    m_session->WithWorker([&](PACapture *worker) { idle = worker->ReaderIdle(); });
    return idle;
}

int PASessionWaitSource::ReaderRemainingPercent() const
{
    int percent = 0;
    m_session->WithWorker([&](PACapture *worker) { percent = worker->ReaderRemainingPercent(); });
    return percent;
}

int PASessionWaitSource::WorkFileRemainingPercent(bool flag) const
{
    int percent = 0;
    m_session->WithWorker([&](PACapture *worker) { percent = worker->UnreadPercent(flag); });
    return percent;
}

bool PASessionWaitSource::MonitorActive() const
{
    bool active = false;
    m_session->WithWorker([&](PACapture *worker) { active = worker->IsMonitorActive(); });
    return active;
}

int PASessionWaitSource::MonitorProgress() const
{
    int progress = 0;
    m_session->WithWorker([&](PACapture *worker) { progress = worker->MonitorProgress(); });
    return progress;
}

QString PASessionWaitSource::MonitorStateText() const
{
    QString text;
    m_session->WithWorker([&](PACapture *worker) { text = worker->MonitorStateText(); });
    return text;
}

void PASessionWaitSource::PauseReader()
{
    m_session->WithWorker([](PACapture *worker) { worker->PauseReader(); });
}

void PASessionWaitSource::StopDecoders()
{
    // Calling an empty std::function throws, so an action the page left out is skipped.
    if (m_actions.stopDecoders)
        m_actions.stopDecoders();
}

void PASessionWaitSource::RefreshStatus()
{
    if (m_actions.refreshStatus)
        m_actions.refreshStatus();
}
