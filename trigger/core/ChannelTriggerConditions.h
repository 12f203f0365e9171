#pragma once

#include "trigger/core/LaTrigSetting.h"

#include <QRect>
#include <QString>

// The per-channel conditions of one trigger level of an LA trigger setting,
// as the channel trigger buttons edit them: a level (low, high), don't care,
// or an edge (rising, falling, either), kept in the level's four channel
// masks (value, care, rising, falling), and where the buttons of a grid go.
class ChannelTriggerConditions
{
public:
    enum Condition
    {
        Low = 0,
        High = 1,
        Any = 2, // don't care: no bit
        Rising = 3,
        Falling = 4,
        Either = 5,
    };
    static constexpr int kConditionCount = 6;
    static constexpr int kChannels = 128;
    static constexpr int kPodChannels = 32;
    // Pod-B buttons 0..3 stand for no channel.
    static constexpr int kPodBSkipped = 4;
    static constexpr int kColumns = 8;

    static bool IsEdge(int condition) { return condition >= Rising && condition <= Either; }
    // The menu text of a condition ("Low" ... "Either"), untranslated (the
    // channel grid translates it in its own context); empty outside 0-5.
    static const char *MenuText(int condition);

    // The condition of a channel: a level condition wins over edges; Any for
    // a level or channel outside the block.
    static int Read(const LaTrigSetting &setting, int level, int channel);
    // Sets the bits of a condition, never clears one (several grids add into
    // one level); nothing outside the block.
    static void Add(LaTrigSetting &setting, int level, int channel, int condition);
    // Clears the four masks of a level.
    static void ClearLevel(LaTrigSetting &setting, int level);

    // The channel of button `index` of a grid: first + index, or with pod-B
    // mapping first + index - 4; -1 for the pod-B buttons 0..3.
    static int ChannelOfButton(int index, int firstChannel, bool podB);
    // Button names: the channel number ("%1") on the single-level grid, the
    // pod letter and the channel in the pod ("%1%2", from 'B' with pod-B
    // mapping) on the state-machine grid.
    static QString ButtonName(int index, int firstChannel, bool podB, bool podNames);
    // Eight buttons a row, channel 0 at the right end of the top row, in a
    // grid of width x height with the given gaps.
    static QRect ButtonRect(int index, int width, int height, int hGap, int vGap);
};
