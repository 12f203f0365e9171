#include "dso/core/ByteSampleExtremes.h"

#include <cmath>
#include <utility>

namespace {

qint32 TruncatedDisplayValue(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<qint32>(qBound(-2147483648.0, std::trunc(value), 2147483647.0));
}

} // namespace

void OffsetByteExtremes(const quint8 *samples, qint64 count, double levelOffset, double levelScale,
                        qint32 *max, qint32 *min)
{
    *max = 0;
    *min = 0;
    if (!samples || count <= 0)
        return;
    quint8 low = 255;
    quint8 high = 0;
    for (qint64 i = 0; i < count; ++i) {
        const quint8 b = samples[i];
        low = b < low ? b : low;
        high = b > high ? b : high;
    }
    double a = ((low - 128) - levelOffset) * levelScale;
    double b = ((high - 128) - levelOffset) * levelScale;
    if (a > b)
        std::swap(a, b);
    *max = TruncatedDisplayValue(b);
    *min = TruncatedDisplayValue(a);
}
