#pragma once

#include <QByteArray>
#include <QtGlobal>

// What the page reads of the current protocol's parameter block for one
// capture: the operation mode, the repetition, the line limit and the
// device's protocol selection. Values outside their range are clamped.
struct PACaptureSettings
{
    static constexpr qint32 kNoLimit = 69836800; // below the record store's limit
    static constexpr qint32 kMaxLineLimit = 50000000;
    static constexpr qint32 kShortLimit = 10000;

    int mode = 0; // 0 analyzer, 1 logger, 2 monitor
    bool repeat = false;
    qint32 repeatCount = 0; // 0: without end
    bool monitorWaitsForTrigger = false;
    qint32 lineLimit = kNoLimit;
    bool lineLimitEnabled = false;
    quint64 sampleRate = 0;
    bool highRate = false;
    // Logger: the reader decodes the last part after the stop (no "File:"
    // note, the reading is not cancelled).
    bool loggerProcessesAfterStop = false;
    // The capture stops once the process uses this share (percent) of the
    // memory budget; the budget used up stops it always.
    bool memoryLimitEnabled = false;
    qint32 memoryPercent = 50;
    // The capture stops once the device memory holds this share (percent).
    bool deviceMemoryLimitEnabled = false;
    qint32 deviceMemoryLimitPercent = 0;

    static PACaptureSettings FromBlock(const QByteArray &block);
    // A block whose memory share is 0 (never set) gets the limit on at 50 %;
    // true when the block was changed.
    static bool GiveDefaultMemoryShare(QByteArray *block);
    // Disabled: 69,836,800; choice 1: 50,000,000; choice 2: 10,000;
    // otherwise the value, within 1 to 50,000,000.
    static qint32 LineLimit(bool enabled, qint32 choice, qint32 value);
    // Whether the capture repeats at its limit for this mode.
    bool Repeats() const;
};
