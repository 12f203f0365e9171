/*
 * Reduces one channel's samples to two display integers. SampleExtremes picks the lane type for
 * the sample form, SampleRange scans the raw samples with it, and TruncatedDisplayValue turns each
 * scaled end into an integer. The scan is one template, so bytes and 16-bit levels share the SSE2
 * loops and the scalar tail, which does the whole scan where SSE2 is not compiled in. Nothing is
 * kept between calls.
 */
#include "dso/core/ByteSampleExtremes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <utility>

namespace {

// NaN and infinity become 0. The bound comes before the cast because converting an out-of-range
// double to qint32 is undefined: 3e9 gives 2147483647, and -2.7 gives -2.
qint32 TruncatedDisplayValue(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<qint32>(qBound(-2147483648.0, std::trunc(value), 2147483647.0));
}

// The lanes of one sample form for the scan below: unsigned bytes or
// signed 16-bit levels, with their SSE2 minimum and maximum.
struct UnsignedByteLanes
{
    using Sample = quint8;
    static constexpr Sample kLowest = 0;
    static constexpr Sample kHighest = 255;
#ifdef __SSE2__
    static __m128i Min(__m128i a, __m128i b) { return _mm_min_epu8(a, b); }
    static __m128i Max(__m128i a, __m128i b) { return _mm_max_epu8(a, b); }
    static __m128i Fill(Sample v) { return _mm_set1_epi8(static_cast<char>(v)); }
#endif
};

struct Signed16Lanes
{
    using Sample = qint16;
    static constexpr Sample kLowest = -32768;
    static constexpr Sample kHighest = 32767;
#ifdef __SSE2__
    static __m128i Min(__m128i a, __m128i b) { return _mm_min_epi16(a, b); }
    static __m128i Max(__m128i a, __m128i b) { return _mm_max_epi16(a, b); }
    static __m128i Fill(Sample v) { return _mm_set1_epi16(v); }
#endif
};

// The smallest and largest sample of count samples.
template <typename Lanes>
void SampleRange(const typename Lanes::Sample *samples, qint64 count, int *lowest, int *highest)
{
    using Sample = typename Lanes::Sample;
    // Each end starts at the opposite limit so that the first sample replaces both. With a count
    // of 0 they would come out crossed, so the caller returns before that.
    Sample low = Lanes::kHighest;
    Sample high = Lanes::kLowest;
    qint64 i = 0;
#ifdef __SSE2__
    // Four registers of 16 bytes a round: a capture's channels hold
    // millions of samples, and independent pairs keep the unit busy.
    constexpr qint64 kPerRegister = 16 / sizeof(Sample);
    if (count >= kPerRegister) {
        __m128i lows[4];
        __m128i highs[4];
        for (int k = 0; k < 4; ++k) {
            lows[k] = Lanes::Fill(Lanes::kHighest);
            highs[k] = Lanes::Fill(Lanes::kLowest);
        }
        // Of 100 byte samples this loop takes 64, the single-register loop takes 32 in two rounds,
        // and the scalar tail takes the last 4.
        for (; i + 4 * kPerRegister <= count; i += 4 * kPerRegister) {
            for (int k = 0; k < 4; ++k) {
                const __m128i v =
                    _mm_loadu_si128(reinterpret_cast<const __m128i *>(samples + i + kPerRegister * k));
                lows[k] = Lanes::Min(lows[k], v);
                highs[k] = Lanes::Max(highs[k], v);
            }
        }
        for (; i + kPerRegister <= count; i += kPerRegister) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(samples + i));
            lows[0] = Lanes::Min(lows[0], v);
            highs[0] = Lanes::Max(highs[0], v);
        }
        // Registers that no round reached still hold their fill values, which cannot win a minimum
        // or maximum, so merging all four is right even when only the first was used.
        const __m128i lo = Lanes::Min(Lanes::Min(lows[0], lows[1]), Lanes::Min(lows[2], lows[3]));
        const __m128i hi = Lanes::Max(Lanes::Max(highs[0], highs[1]), Lanes::Max(highs[2], highs[3]));
        alignas(16) Sample l[kPerRegister];
        alignas(16) Sample h[kPerRegister];
        _mm_store_si128(reinterpret_cast<__m128i *>(l), lo);
        _mm_store_si128(reinterpret_cast<__m128i *>(h), hi);
        for (qint64 k = 0; k < kPerRegister; ++k) {
            low = std::min(low, l[k]);
            high = std::max(high, h[k]);
        }
    }
#endif
    // A driver's stride may put 16-bit samples at an odd address: read
    // them byte-wise.
    for (; i < count; ++i) {
        Sample v;
        std::memcpy(&v, samples + i, sizeof v);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    *lowest = low;
    *highest = high;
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
    if (kind == DsoSampleKind::Signed16) {
        SampleRange<Signed16Lanes>(static_cast<const qint16 *>(samples), count, &low, &high);
    } else {
        // Offset bytes: level = byte - 128.
        SampleRange<UnsignedByteLanes>(static_cast<const quint8 *>(samples), count, &low, &high);
        low -= 128;
        high -= 128;
    }
    double a = (low - levelOffset) * levelScale;
    double b = (high - levelOffset) * levelScale;
    // A negative scale reverses the order: bytes 100 to 200 are levels -28 to 72, and offset 0
    // with scale -2 gives a = 56 and b = -144.
    if (a > b)
        std::swap(a, b);
    *max = TruncatedDisplayValue(b);
    *min = TruncatedDisplayValue(a);
}
