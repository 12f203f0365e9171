#pragma once

#include "FakeLaLabels.h"

#include "trigger/core/LaTrigSetting.h"
#include "trigger/core/TrigRecord.h"

#include <cstring>

// A zeroed trigger record and a page of two labels ("D0" on channel 0, the
// 4-channel "Bus" on 4-7), opened in a logic-analyzer trigger dialog in the
// controller's order.
struct LaTrigDialogFixture
{
    TrigRecord record;
    FakeLaLabels labels;

    LaTrigDialogFixture()
    {
        std::memset(&record, 0, sizeof record);
        labels.Add("D0", LaLabelContext::SingleChannel, {0}).Add("Bus", LaLabelContext::ParallelBus, {4, 5, 6, 7});
    }

    template <typename Dialog> void Open(Dialog &dialog, quint64 rate = 200000000)
    {
        dialog.SetLabelContext(&labels);
        dialog.SetSampleRate(rate);
        dialog.SetTrigSetting(record.LaSetting);
        dialog.SetDialogState(record.ModeBytes);
    }
};
