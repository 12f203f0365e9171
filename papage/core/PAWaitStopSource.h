#pragma once

#include <QString>

// What the wait-stop dialog's capture form reads of the capture it waits
// for. The queries are cheap reads that its worker makes from its own
// thread; the actions are the GUI thread's.
class PAWaitStopSource
{
public:
    virtual ~PAWaitStopSource() = default;

    // Any thread.
    virtual bool CaptureRunning() const = 0;
    virtual bool ReaderIdle() const = 0;
    virtual int ReaderRemainingPercent() const = 0;
    virtual int WorkFileRemainingPercent(bool flag) const = 0;
    virtual bool MonitorActive() const = 0;
    virtual int MonitorProgress() const = 0;
    virtual QString MonitorStateText() const = 0;

    // GUI thread.
    // Waveforms are shown and decoders exist: the decoders run after the
    // capture's data, so the bar covers two phases.
    virtual bool TwoPhase() const = 0;
    virtual void PauseReader() = 0;
    virtual void StopDecoders() = 0;
    virtual void RefreshStatus() = 0;
};
