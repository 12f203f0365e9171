#pragma once

#include "waveform/core/LA_DSO_CHANNEL.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>

// The stacked oscilloscope as the acquisition controller drives it during a
// capture: armed before the logic analyzer starts, waited for and read after
// its data is complete. The oscilloscope side sets one of these on the
// controller; without one a capture runs without an oscilloscope.
//
// The link calls the oscilloscope from a thread of its own: every call here
// returns at once, and the controller's 100 ms ticks look at the results.
class LaScopeLink
{
public:
    // What the controller is told when the stacked scope changes (the
    // stacking dialog accepted or cancelled, another page took the scope).
    struct Change
    {
        QString model;        // the description kept for the page file
        int channels = 0;     // oscilloscope channels
        bool records = false; // make that many zero-filled records (else none)
        bool report = false;  // pass model and channels on to the page
    };
    using ChangeHandler = std::function<void(const Change &)>;

    enum class Data
    {
        Waiting,  // the wait or the read still runs
        NotReady, // no data within about 2 s (or given up on a stop)
        Ready     // read: TakeWaveforms has the records
    };

    virtual ~LaScopeLink() = default;
    virtual void SetChangeHandler(ChangeHandler handler) = 0;
    virtual bool HasDriver() const = 0;
    virtual bool IsEnabled() const = 0;
    // Starts an arming (clears the stop request with newCapture): ClearState,
    // and unless the capture is started by the trigger input Arm and the
    // RunState polls until the scope is armed or a stop is requested. While
    // an arming still runs it does nothing.
    virtual void Arm(bool triggerInput, bool newCapture) = 0;
    // The run state last read; bit 2 = armed or triggered.
    virtual unsigned LastRunState() const = 0;
    // True once an arming found the scope no longer answering: the capture
    // runs without it.
    virtual bool IsGone() const = 0;
    // Starts the wait for data (about 2 s) and, when there is some, the read;
    // afterwards tells how it ended.
    virtual Data PollData() = 0;
    // The records of the last read, one per channel, the samples copied into
    // samples (Samples points there). False when the read failed: the
    // channels it did not reach have SampleBytes 0.
    virtual bool TakeWaveforms(QVector<LA_DSO_CHANNEL> &records, QVector<QByteArray> &samples) = 0;
    virtual qint64 SampleRate() const = 0;
    virtual void RunStop() = 0;
    // The user's stop: reaches every wait of the link and of the driver.
    virtual void RequestStop() = 0;
};
