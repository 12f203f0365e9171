#pragma once

#include <QtGlobal>

#include <vector>

// Sample-rate arithmetic shared by the capture code and its converters.
namespace CaptureRates {
constexpr quint64 kBaseRateLow = 200000000;
constexpr quint64 kBaseRate250 = 250000000;
constexpr quint64 kBaseRate300 = 300000000;
constexpr quint64 kHighRate = 2000000000;

// Whole picoseconds of one period at a rate (0 for a rate of 0).
inline quint64 PeriodPs(quint64 rate)
{
    return rate ? quint64(1e12 / double(rate)) : 0;
}
// Offsets in ps of n sub-samples at a rate: i x (1e12 / rate), truncated.
inline std::vector<quint64> SubSampleOffsets(int n, double rate)
{
    std::vector<quint64> offsets(static_cast<size_t>(n > 0 ? n : 1));
    for (size_t i = 0; i < offsets.size(); ++i)
        offsets[i] = rate > 0 ? quint64(double(i) * (1e12 / rate)) : 0;
    return offsets;
}
} // namespace CaptureRates

// The base rate of a sample rate: the rate itself up to 200 MHz, else
// 250 MHz when it is a multiple of 250 MHz, else 300 MHz.
inline quint64 ClampConverterRate(quint64 rate)
{
    if (rate <= CaptureRates::kBaseRateLow)
        return rate;
    return rate % CaptureRates::kBaseRate250 == 0 ? CaptureRates::kBaseRate250 : CaptureRates::kBaseRate300;
}

// Samples per base-rate period (rate / base rate), at least 1.
inline quint64 CaptureRateFactor(quint64 rate)
{
    const quint64 base = ClampConverterRate(rate);
    const quint64 factor = base ? rate / base : 1;
    return factor ? factor : 1;
}

// 4 minus the number of doublings from 1 that reach rate / base rate: 4 at
// 200 MHz and below, 3 at twice the base rate, 2 at four times, 1 at eight.
inline int GetRateShift(quint64 rate)
{
    const quint64 base = ClampConverterRate(rate);
    const quint64 quotient = base ? rate / base : 1;
    int shift = 4;
    for (quint64 d = 1; d < quotient; d <<= 1)
        --shift;
    return shift;
}
