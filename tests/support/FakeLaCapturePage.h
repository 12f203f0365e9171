#pragma once

// A page double for the acquisition controller: its slot and model
// information item 5, the device queries of the page (through the device
// binding, as a page answers them), and dialogs that answer with what the
// test put in beforehand.

#include "device/core/LaCapturePage.h"

#include <optional>

class FakeLaCapturePage : public LaCapturePage
{
public:
    int PageSlot() const override { return slot; }
    int ModelInfo5() const override { return modelInfo5; }

    bool RunMemoryDialog(QWidget *parent, LaMemoryChoice &choice) override
    {
        ++memoryDialogs;
        shownMemory = choice;
        if (!acceptMemory)
            return false;
        choice.memoryBytes = memoryBytes;
        if (memoryChannels > 0)
            choice.channelCount = memoryChannels;
        choice.transitional = memoryTransitional;
        return true;
    }
    bool RunStateAdvancedDialog(int channels, StateClockSetting &setting, bool &saveRaw) override
    {
        ++stateDialogs;
        if (!acceptState)
            return false;
        setting = stateSetting;
        saveRaw = stateSaveRaw;
        return true;
    }
    bool RunGlitchFilterDialog(QWidget *parent, GlitchFilterSetting &setting, quint64 baseRate,
                               int channels) override
    {
        ++glitchDialogs;
        shownGlitchRate = baseRate;
        if (!acceptGlitch)
            return false;
        setting = glitch;
        return true;
    }
    bool RunSWGlitchFilterDialog(QWidget *parent, SwFilterSetting &setting, int channels) override
    {
        ++swDialogs;
        if (!acceptSw)
            return false;
        setting = sw;
        return true;
    }
    qint64 MemoryBudgetBytes() override { return budget; }
    // The transitional width the page reports while forced (>= -8: what
    // item 19 gives before any instrument answered it), else the real one.
    int TransitionalChannelWidth(qint64 rate) const override
    {
        return forcedTransitionalWidth ? *forcedTransitionalWidth : LaCapturePage::TransitionalChannelWidth(rate);
    }

    int slot = 10;
    std::optional<int> forcedTransitionalWidth;
    int modelInfo5 = 3;
    qint64 budget = -1;

    bool acceptMemory = true;
    qint64 memoryBytes = 2 * 1048576;
    int memoryChannels = 0;
    bool memoryTransitional = false;
    LaMemoryChoice shownMemory;
    int memoryDialogs = 0;

    bool acceptState = false;
    StateClockSetting stateSetting{};
    bool stateSaveRaw = false;
    int stateDialogs = 0;

    bool acceptGlitch = false;
    GlitchFilterSetting glitch{};
    quint64 shownGlitchRate = 0;
    int glitchDialogs = 0;

    bool acceptSw = false;
    SwFilterSetting sw{};
    int swDialogs = 0;
};
