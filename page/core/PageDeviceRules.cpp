/*
 * Turns a device's model name and sample rate into the numbers a page works with. The rate helpers
 * build on each other: RateQuotient feeds AppendDelayOffset and GetRateFactor, and the latter also
 * needs GetRateShift. Rates of zero or less are caught before they are cast to unsigned.
 * AdjustDelayTable and RowMaskAnd work on raw bytes instead and change nothing but the caller's
 * output.
 */
#include "page/core/PageDeviceRules.h"

#include "device/core/CaptureRates.h"
#include "device/core/TuningParams.h"

#include <QtEndian>

#include <cstring>

namespace PageDeviceRules {

int ModelCode(const QString &modelName, bool queryFailed)
{
    struct Entry
    {
        const char *name;
        int code;
    };
    // The whole name has to match, so "LN4821B+" gives 101 and is not caught by "LN4821B" before
    // it.
    static const Entry kNamed[] = {
        {"LN4821E", 100}, {"LN4821B", 102}, {"LN4821B+", 101}, {"TM7350B", 200}, {"TM7350E", 201}};
    static const Entry kThirdLine[] = {{"JX4821E", 120}, {"JX4821B", 122}, {"JX4821B+", 121}};
    const Entry *begin = queryFailed ? kThirdLine : kNamed;
    const int count =
        queryFailed ? int(sizeof kThirdLine / sizeof *kThirdLine) : int(sizeof kNamed / sizeof *kNamed);
    for (int i = 0; i < count; ++i) {
        if (modelName.compare(QLatin1String(begin[i].name), Qt::CaseInsensitive) == 0)
            return begin[i].code;
    }
    return kNoModelCode;
}

qint64 RateQuotient(qint64 rate)
{
    return rate > 0 ? qint64(CaptureRateFactor(quint64(rate))) : 1;
}

void AppendDelayOffset(qint64 rate, int item19, QList<int> &list, int b)
{
    // The division truncates toward zero: item19 = 5, b = 0 and a quotient of 2 give -3 / 2 = -1.
    list << int((qint64(item19) - b - 8) / RateQuotient(rate));
}

int GetRateShift(qint64 rate)
{
    // Without the leading :: the name would find this function itself and recurse without end.
    return ::GetRateShift(rate > 0 ? quint64(rate) : 0);
}

int GetRateFactor(qint64 rate)
{
    const int shift = GetRateShift(rate);
    // A shift of 2 gives 2 << 2 = 8; a negative shift must not reach the << operator and counts as
    // a step of 1.
    const int step = shift >= 0 ? (2 << shift) : 1;
    return int(RateQuotient(rate)) * step;
}

int GetMaxStateChannels(qint64 rate, bool enabled)
{
    if (!enabled)
        return 0;
    return rate >= qint64(CaptureRates::kHighRate) ? 32 : 64;
}

void AdjustDelayTable(qint32 *out, const qint32 *in, qint64 rate, bool lowRange, bool highRate)
{
    static_assert(kDelayTableWords * 4 == kTuningParamsBytes, "the delay table is the tuning block");
    quint8 block[kTuningParamsBytes];
    // The words pass through a little-endian byte block, whatever the host's byte order. As `in`
    // is read completely before `out` is written, both may be the same table.
    for (int i = 0; i < kDelayTableWords; ++i)
        qToLittleEndian<qint32>(in[i], block + 4 * i);
    AdjustTuningParams(block, block, rate > 0 ? quint64(rate) : 0, lowRange, highRate);
    for (int i = 0; i < kDelayTableWords; ++i)
        out[i] = qFromLittleEndian<qint32>(block + 4 * i);
}

void RowMaskAnd(quint8 *target, const quint8 *mask, int width)
{
    // memcpy lets the word-sized cases work on unaligned pointers; other widths go byte by byte,
    // and a width of 0 changes nothing.
    switch (width) {
    case 2: {
        quint16 a, m;
        std::memcpy(&a, target, 2);
        std::memcpy(&m, mask, 2);
        a &= m;
        std::memcpy(target, &a, 2);
        return;
    }
    case 4: {
        quint32 a, m;
        std::memcpy(&a, target, 4);
        std::memcpy(&m, mask, 4);
        a &= m;
        std::memcpy(target, &a, 4);
        return;
    }
    case 8:
    case 16:
        for (int i = 0; i < width; i += 8) {
            quint64 a, m;
            std::memcpy(&a, target + i, 8);
            std::memcpy(&m, mask + i, 8);
            a &= m;
            std::memcpy(target + i, &a, 8);
        }
        return;
    default:
        for (int i = 0; i < width; ++i)
            target[i] &= mask[i];
    }
}

} // namespace PageDeviceRules
