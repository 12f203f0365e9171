#include "device/pa/PARunPause.h"

#include <QThread>

void PARunPause::Leave()
{
    QMutexLocker lock(&m_mutex);
    m_running = false;
    m_paused = false;
}

bool PARunPause::Point()
{
    if (!m_requested)
        return false;
    QMutexLocker lock(&m_mutex);
    bool waited = false;
    while (m_requested) {
        m_paused = true;
        waited = true;
        m_wake.wait(&m_mutex);
    }
    m_paused = false;
    return waited;
}

void PARunPause::WaitUntilPaused()
{
    while (m_requested && !m_paused && m_running)
        QThread::msleep(2);
}

void PARunPause::Request()
{
    {
        QMutexLocker lock(&m_mutex);
        m_requested = true;
    }
    WaitUntilPaused();
}

void PARunPause::Lift()
{
    QMutexLocker lock(&m_mutex);
    m_requested = false;
    m_wake.wakeAll();
}

void PARunPause::Toggle()
{
    if (m_requested)
        Lift();
    else
        Request();
}
