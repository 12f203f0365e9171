#pragma once

#include "device/core/GlitchFilterSetting.h"
#include "device/core/SwFilterSetting.h"
#include "trigger/core/StateClockSetting.h"
#include "trigger/core/TrigRecord.h"
#include "trigger/core/TriggerRecordTable.h"
#include "waveform/core/LA_DSO_CHANNEL.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <array>

// The clock modes of a capture (the numbers are those of the page file):
// timing on the internal clock; recording while CK0 is high or low; latching
// on CK0's rising, falling or both edges; the advanced state set-up of its
// own dialog, the only mode that may save the raw data.
enum LaClockMode : qint32
{
    LaClockTiming = 0,
    LaClockWhileHigh = 1,
    LaClockWhileLow = 2,
    LaClockRising = 3,
    LaClockFalling = 4,
    LaClockBothEdges = 5,
    LaClockAdvanced = 6,
};

// The capture settings of a logic-analyzer page as they are saved with it:
// everything of the acquisition controller that the page file keeps.
struct LaCaptureSettings
{
    static constexpr int kThresholdGroups = 16;
    static constexpr int kDeskewChannels = 128;

    LaCaptureSettings();

    qint32 laModeId = 300;
    qint32 channelCount = 16;
    std::array<qint32, kThresholdGroups> thresholds;
    qint64 memorySize = 262144000;
    qint32 clockMode = LaClockTiming; // LaClockMode
    TrigRecord trigRecord;
    QByteArray stateProgram; // state-machine program blob (trigger type 3)
    bool podBMapping = false;
    StateClockSetting stateClock;
    bool saveRaw = false;
    bool schmitt = false;
    GlitchFilterSetting glitch;
    TriggerRecordTable trigTable;
    qint64 captureTime = 0; // ms since the epoch, UTC, of the last arming
    std::array<qint8, kDeskewChannels> deskew;
    bool deskewEnabled = false;
    qint64 scopeSampleRate = 0;
    qint32 reserved = 1;
    // Oscilloscope channel records (an even count, two per pair) and their
    // sample data; Samples of a record points into scopeSamples or at the
    // driver's data.
    QVector<LA_DSO_CHANNEL> scopeChannels;
    QVector<QByteArray> scopeSamples;
    QString scopeDescription;
    SwFilterSetting swFilter;
};
