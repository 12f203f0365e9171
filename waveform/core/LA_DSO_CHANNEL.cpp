/*
 * Stores and restores one channel record; both methods must name the fields in the same order,
 * which differs from the memory layout.
 */
#include "waveform/core/LA_DSO_CHANNEL.h"

void LA_DSO_CHANNEL::Write(vXDataStream &out, bool withBrand) const
{
    out << DisplayOffset << MilliVoltsPerLevel << LevelOffset << OffsetMilliVolts << ProbeFactor
        << TriggerSample << SampleBytes << SamplePeriodPs << InputFlags << Reserved;
    if (withBrand)
        out << SampleFormat;
}

bool LA_DSO_CHANNEL::Read(vXDataStream &in, bool withBrand)
{
    *this = LA_DSO_CHANNEL{};
    in >> DisplayOffset >> MilliVoltsPerLevel >> LevelOffset >> OffsetMilliVolts >> ProbeFactor >>
        TriggerSample >> SampleBytes >> SamplePeriodPs >> InputFlags >> Reserved;
    // Without the brand SampleFormat keeps the 0 of the reset above.
    if (withBrand)
        in >> SampleFormat;
    return !in.hasError() && SampleBytes >= 0;
}
