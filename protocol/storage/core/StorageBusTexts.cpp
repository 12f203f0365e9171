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
