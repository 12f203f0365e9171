#pragma once

#include "device/core/GlitchFilterSetting.h"
#include "device/core/LaDeviceQueries.h"
#include "device/core/SwFilterSetting.h"
#include "trigger/core/StateClockSetting.h"

#include <QtGlobal>

class LaLabelContext;
class QObject;
class QWidget;

// What the memory dialog of the page shows and what the controller takes
// back from it after it was accepted.
struct LaMemoryChoice
{
    // Shown.
    int currentMiB = 250;
    qint64 trigPosition = 50;
    int channelCount = 16;
    int maxChannels = 64;
    int minChannels = 16;
    qint64 deviceMemory = 0;
    quint64 sampleRate = 0;
    int transitionalWidth = 0;
    bool transitional = false;
    bool highRatePodB = false; // rate at least 2 GHz with pod-B mapping
    // Taken back (the dialog starts them from the values above).
    qint64 memoryBytes = 0; // at least 2 MiB
    bool podB = false;
};

// The logic-analyzer page as its acquisition controller sees it: the page's
// device information, the page dialogs the configuration slots open, and
// the memory budget. Reports go the other way, through the controller's
// signals. The device queries default to the page's slot.
class LaCapturePage
{
public:
    virtual ~LaCapturePage() = default;

    // The page's device slot (10 = none) and its copy of the device's model
    // information item 5 (0 for a demo model: the capture is not polled).
    virtual int PageSlot() const = 0;
    virtual int ModelInfo5() const = 0;

    virtual int GetPodCount() const { return LaDeviceQueries::PodCount(PageSlot()); }
    virtual int GetChannelsPerPod() const { return LaDeviceQueries::ChannelsPerPod(PageSlot()); }
    virtual qint64 GetMaxSampleRate(int triggerType) const
    {
        return LaDeviceQueries::MaxSampleRate(PageSlot(), triggerType);
    }
    virtual qint64 GetDeviceMemorySize() const { return LaDeviceQueries::DeviceMemorySize(PageSlot()); }
    virtual void GetChannelLimitsForRate(qint64 rate, int &maximum, int &minimum) const
    {
        LaDeviceQueries::ChannelLimitsForRate(PageSlot(), rate, maximum, minimum);
    }
    virtual void LoadDeviceInfo19(int slot) { LaDeviceQueries::LoadDeviceInfo19(slot); }
    virtual int TransitionalChannelWidth(qint64 rate) const
    {
        return LaDeviceQueries::TransitionalChannelWidth(rate);
    }

    // The page's waveform area (label context of the trigger dialogs) and the
    // parent of the dialogs the controller opens.
    virtual LaLabelContext *LabelContext() { return nullptr; }
    virtual QWidget *DialogParent() { return nullptr; }

    // Page dialogs; each returns true when the user accepted it. A page
    // without the dialog returns false, which leaves everything as it was.
    virtual bool RunMemoryDialog(QWidget *parent, LaMemoryChoice &choice) { return false; }
    // The stacking dialog over the page's stacking link, which takes its
    // outcome.
    virtual bool RunDsoStackDialog() { return false; }
    virtual bool RunStateAdvancedDialog(int channels, StateClockSetting &setting, bool &saveRaw)
    {
        return false;
    }
    virtual bool RunGlitchFilterDialog(QWidget *parent, GlitchFilterSetting &setting, quint64 baseRate,
                                       int channels)
    {
        return false;
    }
    // Edits the enables, the width and the unit; true only when something
    // changed.
    virtual bool RunSWGlitchFilterDialog(QWidget *parent, SwFilterSetting &setting, int channels)
    {
        return false;
    }

    // The largest block the page may allocate now, in bytes (the memory
    // budget); negative when the page keeps no budget.
    virtual qint64 MemoryBudgetBytes() { return -1; }
};
