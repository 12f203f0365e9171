#include "dso/core/ByteSampleExtremes.h"

#include <algorithm>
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

// The smallest and largest level of offset bytes (byte - 128).
void OffsetByteLevels(const quint8 *samples, qint64 count, int *lowLevel, int *highLevel)
{
    quint8 low = 255;
    quint8 high = 0;
    qint64 i = 0;
#ifdef __SSE2__
    // 64 bytes a round in four pairs of registers: a capture's channels hold
    // millions of samples, and independent pairs keep the unit busy.
    if (count >= 16) {
        __m128i lows[4];
        __m128i highs[4];
        for (int k = 0; k < 4; ++k) {
            lows[k] = _mm_set1_epi8(static_cast<char>(0xFF));
            highs[k] = _mm_setzero_si128();
        }
        for (; i + 64 <= count; i += 64) {
            for (int k = 0; k < 4; ++k) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(samples + i + 16 * k));
                lows[k] = _mm_min_epu8(lows[k], v);
                highs[k] = _mm_max_epu8(highs[k], v);
            }
        }
        for (; i + 16 <= count; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(samples + i));
            lows[0] = _mm_min_epu8(lows[0], v);
            highs[0] = _mm_max_epu8(highs[0], v);
        }
        const __m128i lo = _mm_min_epu8(_mm_min_epu8(lows[0], lows[1]), _mm_min_epu8(lows[2], lows[3]));
        const __m128i hi = _mm_max_epu8(_mm_max_epu8(highs[0], highs[1]), _mm_max_epu8(highs[2], highs[3]));
        alignas(16) quint8 l[16];
        alignas(16) quint8 h[16];
        _mm_store_si128(reinterpret_cast<__m128i *>(l), lo);
        _mm_store_si128(reinterpret_cast<__m128i *>(h), hi);
        for (int k = 0; k < 16; ++k) {
            low = std::min(low, l[k]);
            high = std::max(high, h[k]);
        }
    }
#endif
    for (; i < count; ++i) {
        low = std::min(low, samples[i]);
        high = std::max(high, samples[i]);
    }
    *lowLevel = int(low) - 128;
    *highLevel = int(high) - 128;
}

// The smallest and largest of signed 16-bit levels.
void Signed16Levels(const qint16 *samples, qint64 count, int *lowLevel, int *highLevel)
{
    qint16 low = 32767;
    qint16 high = -32768;
    qint64 i = 0;
#ifdef __SSE2__
    if (count >= 8) {
        __m128i lows[4];
        __m128i highs[4];
        for (int k = 0; k < 4; ++k) {
            lows[k] = _mm_set1_epi16(32767);
            highs[k] = _mm_set1_epi16(-32768);
        }
        for (; i + 32 <= count; i += 32) {
            for (int k = 0; k < 4; ++k) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(samples + i + 8 * k));
                lows[k] = _mm_min_epi16(lows[k], v);
                highs[k] = _mm_max_epi16(highs[k], v);
            }
        }
        for (; i + 8 <= count; i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(samples + i));
            lows[0] = _mm_min_epi16(lows[0], v);
            highs[0] = _mm_max_epi16(highs[0], v);
        }
        const __m128i lo = _mm_min_epi16(_mm_min_epi16(lows[0], lows[1]), _mm_min_epi16(lows[2], lows[3]));
        const __m128i hi = _mm_max_epi16(_mm_max_epi16(highs[0], highs[1]), _mm_max_epi16(highs[2], highs[3]));
        alignas(16) qint16 l[8];
        alignas(16) qint16 h[8];
        _mm_store_si128(reinterpret_cast<__m128i *>(l), lo);
        _mm_store_si128(reinterpret_cast<__m128i *>(h), hi);
        for (int k = 0; k < 8; ++k) {
            low = std::min(low, l[k]);
            high = std::max(high, h[k]);
        }
    }
#endif
    for (; i < count; ++i) {
        low = std::min(low, samples[i]);
        high = std::max(high, samples[i]);
    }
    *lowLevel = low;
    *highLevel = high;
}

} // namespace

void SampleExtremes(const void *samples, qint64 count, DsoSampleKind kind, double levelOffset, double levelScale,
                    qint32 *max, qint32 *min)
{
    *max = 0;
    *min = 0;
    if (!samples || count <= 0)
        return;
    int low = 0;
    int high = 0;
    if (kind == DsoSampleKind::Signed16)
        Signed16Levels(static_cast<const qint16 *>(samples), count, &low, &high);
    else
        OffsetByteLevels(static_cast<const quint8 *>(samples), count, &low, &high);
    double a = (low - levelOffset) * levelScale;
    double b = (high - levelOffset) * levelScale;
    if (a > b)
        std::swap(a, b);
    *max = TruncatedDisplayValue(b);
    *min = TruncatedDisplayValue(a);
}
