#pragma once

// Clocks and timers for the acquisition controller that only move when the
// test says so: a tick fires a timer's callback at once, the monotonic clock
// advances by the interval of the timer that ticked, and sleeps are recorded
// (with what the caller wants to know about the moment, e.g. a log length).

#include "device/core/LaCaptureTiming.h"

#include <QList>

#include <functional>
#include <vector>

class FakeCaptureTimer : public LaCaptureTimer
{
public:
    void Start(int intervalMs) override
    {
        interval = intervalMs;
        active = true;
        ++starts;
    }
    void Stop() override { active = false; }
    bool IsActive() const override { return active; }
    int Interval() const override { return interval; }
    void SetCallback(std::function<void()> fn) override { callback = std::move(fn); }

    std::function<void()> callback;
    int interval = 0;
    bool active = false;
    int starts = 0;
};

class FakeCaptureTiming : public LaCaptureTiming
{
public:
    std::unique_ptr<LaCaptureTimer> CreateTimer() override
    {
        auto timer = std::make_unique<FakeCaptureTimer>();
        timers.push_back(timer.get());
        return timer;
    }
    void Sleep(int ms) override
    {
        sleeps.append(ms);
        if (onSleep)
            onSleep(ms);
        now += ms;
    }
    qint64 MonotonicMs() override { return now; }
    qint64 EpochMs() override { return epoch + now; }

    // The controller creates its data-ready timer first, then the scope timer.
    FakeCaptureTimer *DataTimer() const { return timers.size() > 0 ? timers[0] : nullptr; }
    FakeCaptureTimer *ScopeTimer() const { return timers.size() > 1 ? timers[1] : nullptr; }

    // Fires the first active timer (scope gate before data poll); false when
    // none is active.
    bool Tick()
    {
        for (FakeCaptureTimer *timer : {ScopeTimer(), DataTimer()}) {
            if (timer && timer->active) {
                now += timer->interval;
                timer->callback();
                return true;
            }
        }
        return false;
    }

    std::vector<FakeCaptureTimer *> timers;
    QList<int> sleeps;
    std::function<void(int)> onSleep;
    qint64 now = 1000;
    qint64 epoch = 1700000000000;
};
