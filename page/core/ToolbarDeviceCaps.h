#pragma once

#include <QList>
#include <QStringList>
#include <QtGlobal>

// What the page toolbar builds its capture menus from: the capabilities of
// the page's device, gathered by the page when a menu is built.
struct ToolbarDeviceCaps
{
    static constexpr int kMultiLevelTrigger = 2;

    qint64 maxSampleRate = 2400000000;           // for every trigger type but Multi Level
    qint64 maxSampleRateMultiLevel = 1000000000; // for the Multi Level trigger
    qint64 deviceMemorySize = 4000LL * 1048576;  // bytes
    int capabilities = 0;                        // device information item 13
    QList<int> shownProtocols;                   // whose trigger entries are shown
    QList<int> enabledProtocols;                 // whose trigger and quick-setup entries are enabled
    int productLine = 3;                         // 2 and 3: the quick-setup menu lists decoders
    QStringList decoderNames;                    // decoder plug-in display names, in plug-in-name order

    qint64 MaxSampleRate(int triggerType) const
    {
        return triggerType == kMultiLevelTrigger ? maxSampleRateMultiLevel : maxSampleRate;
    }
};
