#pragma once

#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>

// The channel widget's idle thread: it sleeps in 500 ms steps for as long
// as its run flag stays set (clearing it cuts the step short) and detects
// nothing (the capture's probe check
// is the PA page's). The owner sets the flag before start() and clears it
// to end the thread, so an owner gone before the thread ran still ends it.
class cDetectProbe : public QThread
{
    Q_OBJECT
public:
    static constexpr int kStepMs = 500;

    explicit cDetectProbe(QObject *parent = nullptr) : QThread(parent) {}

    void SetRunning(bool on) { m_run.store(on); }
    bool IsRunFlagSet() const { return m_run.load(); }
    // The priority the thread ran at (read after it started).
    Priority RanAt() const { return Priority(m_ranAt.load()); }

    // Sets the flag, then starts the thread at low priority.
    void StartIdle();
    // Clears the flag and waits, in 10 ms sleeps, until the thread ended.
    void Stop();

protected:
    void run() override;

private:
    std::atomic<bool> m_run{false};
    std::atomic<int> m_ranAt{InheritPriority};
    // Wakes a sleeping step when the flag is cleared.
    std::mutex m_mutex;
    std::condition_variable m_wake;
};
