#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

// A repeating timer of the acquisition controller (the 100 ms data-ready
// poll and the scope gate).
class LaCaptureTimer
{
public:
    virtual ~LaCaptureTimer() = default;
    virtual void Start(int intervalMs) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
    virtual int Interval() const = 0;
    // Called on every tick on the controller's thread.
    virtual void SetCallback(std::function<void()> callback) = 0;
};

// The clocks and timers the acquisition controller runs on, so that tests can
// step a capture without waiting in real time. The default one uses QTimer,
// a monotonic clock and a real sleep.
class LaCaptureTiming
{
public:
    virtual ~LaCaptureTiming() = default;
    virtual std::unique_ptr<LaCaptureTimer> CreateTimer() = 0;
    // Holds the calling (GUI) thread: the pause between the trigger block
    // and laRun.
    virtual void Sleep(int ms) = 0;
    // Monotonic milliseconds (the post-trigger clock).
    virtual qint64 MonotonicMs() = 0;
    // Milliseconds since the epoch, UTC (the capture time).
    virtual qint64 EpochMs() = 0;

    // The real clocks; shared by every controller that gets none of its own.
    static LaCaptureTiming &System();
};
