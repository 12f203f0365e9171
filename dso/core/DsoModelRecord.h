#pragma once

#include <QtGlobal>

#include <cstddef>

// One 80-byte row of an oscilloscope driver's model table. A table ends
// with a row whose Channels is 0 (named "End").
struct DsoModelRecord
{
    char Name[32];           // zero-terminated
    quint64 Bandwidth;       // Hz
    quint64 MaxSampleRate;   // samples per second
    qint32 MemoryDepth;      // points per channel, the default record length
    qint32 Channels;         // analog channels; 0 ends the table
    qint32 Family;           // the driver's command dialect (VxDso: its record divisor)
    qint32 Words[5];         // driver-specific trailing words
};

static_assert(sizeof(DsoModelRecord) == 80, "a model row is 80 bytes");
static_assert(offsetof(DsoModelRecord, Bandwidth) == 32, "Bandwidth at 32");
static_assert(offsetof(DsoModelRecord, MaxSampleRate) == 40, "MaxSampleRate at 40");
static_assert(offsetof(DsoModelRecord, MemoryDepth) == 48, "MemoryDepth at 48");
static_assert(offsetof(DsoModelRecord, Channels) == 52, "Channels at 52");
static_assert(offsetof(DsoModelRecord, Family) == 56, "Family at 56");
static_assert(offsetof(DsoModelRecord, Words) == 60, "Words at 60");
