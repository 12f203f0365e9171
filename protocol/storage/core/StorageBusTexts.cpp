/*
 * Turns the raw numbers of the storage modules into the text their rows show, and works out a bus
 * clock from two byte times. The functions keep no state: the caller passes in the clock to fall
 * back on and the buffer to fill.
 */
#include "protocol/storage/core/StorageBusTexts.h"

#include "protocol/core/cProtocolParam.h"

namespace StorageBusTexts {

namespace {
QString Scaled(quint64 value, double unit, const char *suffix)
{
    return QStringLiteral("%1%2").arg(double(value) / unit).arg(QLatin1String(suffix));
}
} // namespace

QString FormatTimeOrFrequency(quint64 value, int mode)
{
    if (mode == FrequencyMode) {
        if (value >= 1000000ull)
            return Scaled(value, 1e6, " MHz");
        if (value >= 1000ull)
            return Scaled(value, 1e3, " KHz");
        return Scaled(value, 1.0, " Hz");
    }
    // The time limits are strict while the frequency limits are not: 1000 ps stays "1000ps", yet
    // 1000 Hz becomes "1 KHz".
    if (value > 1000000000000ull)
        return Scaled(value, 1e12, "s");
    if (value > 1000000000ull)
        return Scaled(value, 1e9, "ms");
    if (value > 1000000ull)
        return Scaled(value, 1e6, "us");
    if (value > 1000ull)
        return Scaled(value, 1e3, "ns");
    return Scaled(value, 1.0, "ps");
}

QString CycleCountText(quint64 cycles)
{
    if (cycles > 32000)
        return QStringLiteral("Over 32K cycles");
    return QString::number(cycles);
}

quint64 FrameClock(int byteCount, quint64 firstByteTime, quint64 fifthByteTime, quint64 last)
{
    constexpr quint64 kClocks = 32;
    constexpr quint64 kPsPerSecond = 1000000000000ull;
    if (byteCount < 5 || fifthByteTime <= firstByteTime)
        return last;
    // A span of 160,000 ps gives 32 x 10^12 / 160,000 = 200,000,000 Hz; the product fits 64 bits
    // and the remainder is dropped.
    return kClocks * kPsPerSecond / (fifthByteTime - firstByteTime);
}

bool OptionText(const cProtocolParam &param, int probeFlagsOffset, char *out)
{
    if (!out)
        return false;
    const bool highRate = param.GetSampleRate() > 1999999999ull;
    const bool flag = probeFlagsOffset >= 0 && probeFlagsOffset < param.BlockSize() &&
                      (param.Block()[probeFlagsOffset] & 1) != 0;
    out[0] = highRate && flag ? 2 : 0;
    out[1] = 0;
    return true;
}

} // namespace StorageBusTexts
