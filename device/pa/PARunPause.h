#pragma once

#include <QMutex>
#include <QWaitCondition>

#include <atomic>

// The pause of one of a run's loops (the capture loop or the reader). The
// loop calls Point() at the top of each pass: while a pause is requested it
// marks itself paused and waits. Another thread requests or lifts the pause
// under the mutex, so no wake-up is lost; a request waits, in 2 ms steps,
// until the loop is paused, but never for a loop that is not running.
class PARunPause
{
public:
    // The loop's side.
    void Enter() { m_running = true; }
    void Leave();
    // Waits while a pause is requested; true when it waited.
    bool Point();

    // Another thread's side.
    void Request();
    void Lift();
    // Requests the pause when none is, lifts it otherwise.
    void Toggle();

    bool Requested() const { return m_requested; }
    bool Paused() const { return m_paused; }
    bool Running() const { return m_running; }

private:
    void WaitUntilPaused();

    QMutex m_mutex;
    QWaitCondition m_wake;
    std::atomic<bool> m_requested{false};
    std::atomic<bool> m_paused{false};
    std::atomic<bool> m_running{false};
};
