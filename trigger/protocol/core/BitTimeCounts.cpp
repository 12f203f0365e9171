/*
 * Computes rounded sample counts per bit and per half bit, limited to the width of a field.
 */
#include "trigger/protocol/core/BitTimeCounts.h"

#include <algorithm>
#include <cmath>

namespace {

quint32 SaturatedCount(double quotient, double largest, bool *fits)
{
    const double rounded = std::floor(quotient + 0.5);
    if (!(rounded <= largest)) {
        *fits = false;
        return quint32(largest);
    }
    return quint32(std::max(0.0, rounded));
}

} // namespace

BitTimeCounts::BitTimeCounts(quint64 sampleRate, quint64 bitRate, int fieldBits)
{
    if (bitRate == 0 || sampleRate == 0)
        return;
    const int bits = std::min(32, std::max(1, fieldBits));
    const double largest = double((quint64(1) << bits) - 1);
    const double q = double(sampleRate) / double(bitRate);
    fits = true;
    // 200 MHz at 500 kbit/s gives 400 and 200; an 8-bit field holds 255 and 200, with fits false.
    full = SaturatedCount(q, largest, &fits);
    half = SaturatedCount(q * 0.5, largest, &fits);
    // A quotient below 0.5 rounds to 0 samples, which cannot time a bit.
    if (full == 0)
        fits = false;
}
