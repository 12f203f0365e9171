#include "dso/core/ByteSampleExtremes.h"

#include <cmath>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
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
    qint64 i = 0;
#ifdef __SSE2__
    // Sixteen bytes at a time: a capture's channels hold millions of samples.
    if (count >= 16) {
        __m128i lows = _mm_set1_epi8(static_cast<char>(0xFF));
        __m128i highs = _mm_setzero_si128();
        for (; i + 16 <= count; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(samples + i));
            lows = _mm_min_epu8(lows, v);
            highs = _mm_max_epu8(highs, v);
        }
        alignas(16) quint8 l[16];
        alignas(16) quint8 h[16];
        _mm_store_si128(reinterpret_cast<__m128i *>(l), lows);
        _mm_store_si128(reinterpret_cast<__m128i *>(h), highs);
        for (int k = 0; k < 16; ++k) {
            low = l[k] < low ? l[k] : low;
            high = h[k] > high ? h[k] : high;
        }
    }
#endif
    for (; i < count; ++i) {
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
