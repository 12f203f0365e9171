#pragma once

#include "waveform/core/vXDataStream.h"

#include <QtGlobal>

#include <cstddef>

// The record of one stacked oscilloscope channel, 72 bytes in both builds:
// the sample pointer has an 8-byte slot so that the layout the drivers fill
// does not move with the pointer size.
struct LA_DSO_CHANNEL
{
    double LevelOffset;        // 0
    double OffsetMilliVolts;   // 8
    double MilliVoltsPerLevel; // 16
    double DisplayOffset;      // 24
    qint32 ProbeFactor;        // 32
    qint16 Reserved;           // 36
    qint16 InputFlags;         // 38: bit 0 bandwidth limited, bit 1 full bandwidth, bits 2+ coupling
    qint32 SampleBytes;        // 40: bytes of sample data, 0 = none
    qint32 TriggerSample;      // 44
    qint64 SamplePeriodPs;     // 48
    union {
        void *Samples; // 56: driver-owned, or owned by a record loaded from a file
        quint64 SamplesSlot;
    };
    qint32 SampleFormat; // 64: the oscilloscope brand (1: 16-bit samples)
    qint32 Padding;      // 68

    // The record's fields in the page file's capture settings, in the order
    // they are stored there; the brand only from section version 106 on. The
    // sample data follows separately.
    void Write(vXDataStream &out, bool withBrand) const;
    // False when the stream failed or a field is out of range (negative
    // sample size). Samples stays null.
    bool Read(vXDataStream &in, bool withBrand);
};

static_assert(sizeof(LA_DSO_CHANNEL) == 72, "oscilloscope channel record size");
static_assert(offsetof(LA_DSO_CHANNEL, ProbeFactor) == 32 && offsetof(LA_DSO_CHANNEL, InputFlags) == 38,
              "oscilloscope channel record layout");
static_assert(offsetof(LA_DSO_CHANNEL, SampleBytes) == 40 && offsetof(LA_DSO_CHANNEL, SamplePeriodPs) == 48,
              "oscilloscope channel record layout");
static_assert(offsetof(LA_DSO_CHANNEL, Samples) == 56 && offsetof(LA_DSO_CHANNEL, SampleFormat) == 64,
              "oscilloscope channel record layout");
