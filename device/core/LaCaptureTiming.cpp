/*
 * Backs the controller's clocks and timers with Qt: one shared object serves the time and sleeps,
 * and hands out timers that turn a QTimer timeout into a call of the stored callback.
 */
#include "device/core/LaCaptureTiming.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

namespace {

class QtCaptureTimer : public LaCaptureTimer
{
public:
    QtCaptureTimer()
    {
        // The callback is looked up at each tick, so it may be set or replaced after construction;
        // an empty one makes the tick do nothing.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (callback)
                callback();
        });
    }
    void Start(int intervalMs) override { timer.start(intervalMs); }
    void Stop() override { timer.stop(); }
    bool IsActive() const override { return timer.isActive(); }
    int Interval() const override { return timer.interval(); }
    void SetCallback(std::function<void()> fn) override { callback = std::move(fn); }

private:
    QTimer timer;
    std::function<void()> callback;
};

class SystemTiming : public LaCaptureTiming
{
public:
    SystemTiming() { clock.start(); }
    std::unique_ptr<LaCaptureTimer> CreateTimer() override { return std::make_unique<QtCaptureTimer>(); }
    void Sleep(int ms) override { QThread::msleep(ulong(ms)); }
    // Counts from the construction of this object, so only differences between readings mean
    // something.
    qint64 MonotonicMs() override { return clock.elapsed(); }
    qint64 EpochMs() override { return QDateTime::currentMSecsSinceEpoch(); }

private:
    QElapsedTimer clock;
};

} // namespace

LaCaptureTiming &LaCaptureTiming::System()
{
    static SystemTiming timing;
    return timing;
}
