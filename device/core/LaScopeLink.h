#pragma once

#include <atomic>

// The stacked oscilloscope as the acquisition controller drives it during a
// capture: armed before the logic analyzer starts, waited for and read after
// its data is complete. The oscilloscope side sets one of these on the
// controller; without one a capture runs without an oscilloscope.
class LaScopeLink
{
public:
    virtual ~LaScopeLink() = default;
    virtual bool HasDriver() const = 0;
    virtual bool IsEnabled() const = 0;
    // Arms the oscilloscope (not for a capture started by the trigger input);
    // returns when it is armed or a stop is requested. Without a driver it
    // only releases the channel records.
    virtual void Arm(bool triggerInput, const std::atomic<bool> &stopRequested) = 0;
    // The run state last read; bit 2 = armed or triggered.
    virtual unsigned LastRunState() const = 0;
    // Waits up to about 2 s for data; true when the oscilloscope has some.
    virtual bool WaitData(const std::atomic<bool> &stopRequested) = 0;
    virtual void ReadWaveforms() = 0;
    virtual void RunStop() = 0;
};
