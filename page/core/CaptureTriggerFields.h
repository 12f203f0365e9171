#pragma once

#include <QtGlobal>

// The fields of a capture's trigger record (2288 bytes, little-endian, owned
// by the trigger framework) that the toolbar shows; the toolbar never writes
// the record.
struct CaptureTriggerFields
{
    static constexpr int kFlagsOffset = 4;           // uint32
    static constexpr int kTriggerTypeOffset = 28;    // int32; below 0: no type to show
    static constexpr int kSampleRateOffset = 32;     // uint64 Hz
    static constexpr quint32 kRateHiddenFlag = 0x80; // the record's rate is not shown

    qint32 triggerType = -1;
    quint32 flags = 0;
    quint64 sampleRate = 0;

    bool ShowsRate() const { return sampleRate > 0 && !(flags & kRateHiddenFlag); }

    // Reads the fields of the record at `record`; a null record gives no
    // type and no rate.
    static CaptureTriggerFields Read(const void *record);
};
