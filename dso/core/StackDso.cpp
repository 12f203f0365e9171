/*
 * Finds the smallest and largest raw sample of a channel and stores them as scaled 32-bit extremes
 * for ChannelExtremes to return. Both sample formats share one path, with unsigned bytes first
 * recentred around zero.
 */
#include "dso/core/StackDso.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The raw extremes first (a plain loop the compiler vectorises), the
// scaling only for the two of them: truncation keeps the order of levels.
template <typename T> void RawExtremes(const T *samples, qint64 count, int &lo, int &hi)
{
    // Needs at least one sample; StoreChannelExtremes turns away empty input beforehand.
    T mn = samples[0];
    T mx = samples[0];
    for (qint64 i = 1; i < count; ++i) {
        mn = std::min(mn, samples[i]);
        mx = std::max(mx, samples[i]);
    }
    lo = int(mn);
    hi = int(mx);
}

qint32 ScaledLevel(int level, double levelOffset, double levelScale)
{
    const double v = (double(level) - levelOffset) * levelScale;
    // True only for NaN. This and the two range checks come before the cast, which is undefined
    // for values that do not fit.
    if (!(v == v))
        return 0;
    if (v >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (v <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(v);
}

} // namespace

void StackDso::StoreChannelExtremes(int channel, const void *samples, qint64 count, SampleKind kind,
                                    double levelOffset, double levelScale)
{
    if (channel < 0 || channel >= DsoMaxChannels)
        return;
    if (!samples || count <= 0) {
        ChannelMax[channel] = ChannelMin[channel] = 0;
        return;
    }
    int lo = 0;
    int hi = 0;
    if (kind == SampleKind::Signed16) {
        RawExtremes(static_cast<const qint16 *>(samples), count, lo, hi);
    } else {
        RawExtremes(static_cast<const quint8 *>(samples), count, lo, hi);
        lo -= 128;
        hi -= 128;
    }
    qint32 a = ScaledLevel(lo, levelOffset, levelScale);
    qint32 b = ScaledLevel(hi, levelOffset, levelScale);
    // A negative scale swaps the order: bytes 100 and 200 become -28 and 72, and with offset 2 and
    // scale -10 they give 300 and -700.
    ChannelMax[channel] = std::max(a, b);
    ChannelMin[channel] = std::min(a, b);
}
