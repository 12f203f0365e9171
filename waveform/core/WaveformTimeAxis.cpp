/*
 * Maps between view columns and capture times and keeps the visible range, displayStart plus
 * displayWidth, within the recorded data. Zooming, scrolling and flinging change that range;
 * Refresh then fits it to the store, finds the visible rows and rebuilds the pixel table. Callers
 * therefore need a Refresh after a change before they use the rows or the table. It also sets
 * waveformEnd, which the movement methods use as their limit. Times are unsigned picoseconds, so
 * sums saturate and differences are taken only after a comparison.
 */
#include "waveform/core/WaveformTimeAxis.h"

#include "waveform/core/TimeDivTable.h"
#include "waveform/core/WaveformStore.h"
#include "waveform/core/WaveformStoreReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// As a double this rounds to 2^64, so values from here up do not fit a quint64.
constexpr double MaxTime = 18446744073709551615.0;
constexpr quint64 NoTime = ~quint64(0);

// The test is rearranged so that it cannot wrap itself.
quint64 SaturatingAdd(quint64 a, quint64 b)
{
    return a > NoTime - b ? NoTime : a + b;
}

// A non-negative double as ps, saturating at the largest time.
quint64 ToTime(double t)
{
    // Written as a negation so that NaN also ends up as 0; converting NaN or an out-of-range
    // double to an integer is undefined.
    if (!(t > 0))
        return 0;
    if (t >= MaxTime)
        return NoTime;
    return quint64(t);
}

} // namespace

// The time range is refitted only when the number of view pixels changes; moving both edges by the
// same amount just shifts the mapping.
void WaveformTimeAxis::SetViewColumns(int left, int right)
{
    const int before = ViewPixels();
    m_left = left;
    m_right = right;
    if (ViewPixels() != before)
        FitWidthToTimeDiv();
}

// Keeps displayStart, so the left edge stays and the right edge moves. A width of 0 from the table
// leaves the old range in force.
void WaveformTimeAxis::FitWidthToTimeDiv()
{
    const quint64 width = TimeDivTable::DisplayWidth(timeDivIndex, ViewPixels(), pixelsPerDivision);
    if (width == 0 || width == displayWidth)
        return;
    displayWidth = width;
    rangeChanged = true;
}

// Computes a * b / c, rounded down, without forming a * b, which could overflow for long times.
// For 10 * 7 / 4 it adds 2 * 7 and 14 / 4, giving 17. The product of b and c must fit 64 bits, as
// it does for pixel counts.
quint64 WaveformTimeAxis::MulDiv(quint64 a, quint64 b, quint64 c)
{
    if (c == 0)
        return 0;
    return (a / c) * b + ((a % c) * b) / c;
}

// With the left edge at 100, 800 pixels, a width of 8000 and a start of 50000, x = 300 gives
// 52000. Columns outside the view are extrapolated.
quint64 WaveformTimeAxis::XToTimeStamp(int x) const
{
    const int pixels = ViewPixels();
    if (pixels <= 0)
        return displayStart;
    // The offset is computed in double precision and applied to the exact
    // start, so that the left edge maps to the start itself; times before the
    // capture start read as 0.
    const double offset = double(x - m_left) / double(pixels) * double(displayWidth);
    if (offset >= 0)
        return SaturatingAdd(displayStart, ToTime(offset));
    const quint64 back = ToTime(-offset);
    return back >= displayStart ? 0 : displayStart - back;
}

// Subtracts the smaller time from the larger, because the unsigned difference would wrap
// otherwise. Fractions are cut toward the left edge on both sides of it.
int WaveformTimeAxis::TimeStampToX(quint64 t) const
{
    const int pixels = ViewPixels();
    if (pixels <= 0 || displayWidth == 0)
        return m_left;
    double x;
    if (t >= displayStart)
        x = double(m_left) + std::trunc(double(t - displayStart) / double(displayWidth) * pixels);
    else
        x = double(m_left) - std::trunc(double(displayStart - t) / double(displayWidth) * pixels);
    const double span = double(m_right - m_left);
    // Far-off times are held two view spans plus two pixels outside, so the conversion to int
    // cannot overflow: a view from 100 to 900 allows -1502 to 2502.
    const double lowest = m_left - 2 * span - 2;
    const double highest = m_right + 2 * span + 2;
    return int(std::min(std::max(x, lowest), highest));
}

qint64 WaveformTimeAxis::FindTimeStampIndex(const WaveformStore &store, qint64 lo, qint64 hi, quint64 t)
{
    WaveformStoreReader reader(store);
    return FindIndex([&reader](qint64 i) { return reader.Time(i); }, lo, hi, t);
}

// Gives for each column the record in force at the column's start time. One extra entry at the end
// holds the record count. An empty store or no columns gives an empty table.
std::vector<qint64> WaveformTimeAxis::BuildPixelTable(const WaveformStore &store, quint64 start,
                                                      quint64 width, int columns, quint64 waveformEnd,
                                                      qint64 firstRow, qint64 lastRow)
{
    std::vector<qint64> table;
    const qint64 n = store.RecordCount();
    if (n == 0 || columns <= 0)
        return table;
    WaveformStoreReader reader(store);
    auto timeAt = [&reader](qint64 i) { return reader.Time(i); };
    table.resize(size_t(columns) + 1);
    lastRow = std::min(std::max<qint64>(lastRow, 0), n - 1);
    // Both row limits are clamped to existing records, so stale values cannot index past the
    // store.
    qint64 previous = std::min(std::max<qint64>(firstRow, 0), lastRow);
    for (int i = 0; i < columns; ++i) {
        // Times rise with the column, so each search can begin at the previous column's entry.
        const quint64 t = SaturatingAdd(start, MulDiv(width, quint64(i), quint64(columns)));
        qint64 entry;
        if (t >= waveformEnd) {
            entry = n - 1;
        } else {
            entry = FindIndex(timeAt, previous, std::max(previous, lastRow), t);
            // When the record found does not start exactly at t, the one before it is still in
            // force.
            if (entry != 0 && timeAt(entry) != t)
                --entry;
        }
        table[size_t(i)] = entry;
        previous = entry;
    }
    table[size_t(columns)] = n;
    return table;
}

// The order matters: the start is clamped first, then the rows are searched, then the table is
// built from both. The change flag goes into the result before it is cleared.
WaveformTimeAxis::RefreshResult WaveformTimeAxis::Refresh(const WaveformStore &store)
{
    const qint64 n = store.RecordCount();
    quint64 first = 0;
    quint64 last = NoTime;
    if (n > 0) {
        WaveformStoreReader reader(store);
        first = reader.Time(0);
        last = reader.Time(n - 1);
    }
    displayStart = std::max(displayStart, first);
    // A view wholly behind the data is pulled back so that the last record is at its right edge:
    // with data from 0 to 10000, a width of 3000 and a start of 12000 the start becomes 7000. Data
    // shorter than the view starts at the first record.
    if (last < displayStart)
        displayStart = SaturatingAdd(first, displayWidth) < last ? last - displayWidth : first;
    // Catches moves by methods that change displayStart without setting rangeChanged, such as
    // CenterOnTimeStamp and FlingTick.
    if (displayStart != tableStart)
        rangeChanged = true;
    waveformEnd = n > 0 ? last : 0;

    const int pixels = ViewPixels();
    if (n == 0) {
        firstVisibleRow = 0;
        lastVisibleRow = 0;
        // A table over rows that are gone would index past the store.
        m_table.clear();
        m_tableStale = true;
    } else if (displayStart != previousStart || displayWidth != previousWidth || rangeChanged) {
        WaveformStoreReader reader(store);
        auto timeAt = [&reader](qint64 i) { return reader.Time(i); };
        qint64 row = FindIndex(timeAt, 0, n - 1, displayStart);
        // Steps back to the record that is in force at the left edge, though it began before it.
        if (row != 0 && timeAt(row) != displayStart)
            --row;
        firstVisibleRow = row;
        lastVisibleRow = FindIndex(timeAt, 0, n - 1, SaturatingAdd(displayStart, displayWidth));
        tableStart = displayStart;
        m_tableStale = true;
    }
    // A table has one entry more than the view has pixels, so a different size means it was built
    // for another view width.
    if (n > 0 && (m_tableStale || rangeChanged || m_table.size() != size_t(std::max(pixels, 0)) + 1)) {
        // Wider views keep the table they had.
        if (pixels > 0 && pixels <= MaxPixelTableColumns) {
            m_table = BuildPixelTable(store, displayStart, displayWidth, pixels, waveformEnd, firstVisibleRow,
                                      lastVisibleRow);
            m_tableStale = false;
        }
    }

    RefreshResult result;
    result.emitTimeStamp = rangeChanged;
    result.start = displayStart;
    rangeChanged = false;
    // Remembered for the comparison in the next call, which skips the row searches while the view
    // stands still.
    previousStart = displayStart;
    previousWidth = displayWidth;
    return result;
}

// Finds the first entry, from index 2 up, at which the view reaches the last record's time, and
// allows one step more. The result can equal TimeDivTable::Count, so it must be capped before it
// indexes the table. No usable data gives 0, which ZoomAt takes as no limit.
int WaveformTimeAxis::ComputeHighestTimeDivIndex(const WaveformStore &store, bool dataBusy) const
{
    const int pixels = ViewPixels();
    if (pixels < 0)
        return -1;
    if (dataBusy || store.IsEmpty())
        return 0;
    const quint64 last = WaveformStoreReader(store).Time(store.RecordCount() - 1);
    const double divisions = double(pixels) / double(pixelsPerDivision);
    int index = 2;
    while (index < TimeDivTable::Count - 1 && divisions * double(TimeDivTable::Entry(index)) < double(last))
        ++index;
    return index + 1;
}

// A negative direction zooms out, a positive one in. False means that no step was possible and the
// visible range is unchanged.
bool WaveformTimeAxis::ZoomAt(int x, int direction, quint64 samplePeriodPs, const WaveformStore &store,
                              bool dataBusy)
{
    const int pixels = ViewPixels();
    if (pixels <= 0 || direction == 0)
        return false;
    if (direction < 0) {
        if (timeDivIndex > 46)
            return false;
        // The limit is computed on demand, when it is negative, and kept for later steps.
        if (highestTimeDivIndex < 0)
            highestTimeDivIndex = ComputeHighestTimeDivIndex(store, dataBusy);
        if (highestTimeDivIndex != 0 && highestTimeDivIndex < timeDivIndex)
            return false;
        ++timeDivIndex;
    } else {
        // Zooming in stops once a division is no longer than a hundredth of the sample period: a
        // period of 10000 ps needs an entry above 100 ps.
        if (timeDivIndex <= 0 || samplePeriodPs / 100 >= TimeDivTable::Entry(timeDivIndex))
            return false;
        --timeDivIndex;
    }
    const quint64 newWidth = TimeDivTable::DisplayWidth(timeDivIndex, pixels, pixelsPerDivision);
    // The time under x stays put.
    const quint64 dx = quint64(std::min(std::max(x, m_left), m_right) - m_left);
    // Both are the distance from the left edge to x, before and after. With a start of 1000, x in
    // the middle and a width going from 800 to 1600, the distance grows from 400 to 800 and the
    // start becomes 600, so 1400 stays under x.
    const quint64 before = MulDiv(displayWidth, dx, quint64(pixels));
    const quint64 after = MulDiv(newWidth, dx, quint64(pixels));
    bool negative = false;
    quint64 start;
    if (before >= after) {
        start = SaturatingAdd(displayStart, before - after);
    } else if (displayStart >= after - before) {
        start = displayStart - (after - before);
    } else {
        start = 0;
        // The start would fall before time 0, so the view begins at 0 and the time under x does
        // shift.
        negative = true;
    }
    if (waveformEnd < newWidth || negative)
        start = 0;
    else if (waveformEnd < SaturatingAdd(start, newWidth / 2))
        start = waveformEnd - newWidth / 2;
    displayWidth = newWidth;
    displayStart = start;
    rangeChanged = true;
    return true;
}

// Keeps the centre: a start of 1000 and a width of 400 have it at 1200, so a new width of 1000
// starts at 700. The old width is needed for this, hence it is replaced last.
bool WaveformTimeAxis::SetTimeDivIndex(int index)
{
    if (index < 0 || index >= TimeDivTable::Count)
        return false;
    timeDivIndex = index;
    const quint64 newWidth = TimeDivTable::DisplayWidth(index, ViewPixels(), pixelsPerDivision);
    const quint64 centre = SaturatingAdd(displayStart, displayWidth / 2);
    displayStart = centre >= newWidth / 2 ? centre - newWidth / 2 : 0;
    displayWidth = newWidth;
    rangeChanged = true;
    return true;
}

// The two times may come in either order. The search runs downward from the current entry, so a
// span wider than the present view zooms out by at most one entry.
bool WaveformTimeAxis::ZoomToRange(quint64 t1, quint64 t2, quint64 samplePeriodPs)
{
    const int pixels = ViewPixels();
    if (pixels <= 0 || pixelsPerDivision <= 0)
        return false;
    StopFling();
    const quint64 span = t1 > t2 ? t1 - t2 : t2 - t1;
    const double divisions = double(pixels) / pixelsPerDivision;
    int index = qBound(0, timeDivIndex, TimeDivTable::Count - 1);
    // Down to the first entry whose view is no longer wider than the span,
    // never below the table's first entry.
    while (index >= 0 && double(span) < double(TimeDivTable::Entry(index)) * divisions) {
        if (samplePeriodPs / 100 >= TimeDivTable::Entry(index))
            break;
        --index;
    }
    // Back up one entry, so that the span fits. With ten divisions and neighbouring entries of 200
    // and 500, a span of 3000 stops the loop at 200, whose view of 2000 is too narrow, and 500 is
    // taken.
    index = qBound(0, index + 1, TimeDivTable::Count - 1);
    timeDivIndex = index;
    const quint64 newWidth = quint64(double(TimeDivTable::Entry(index)) * divisions + 0.5);
    // Halves first so that the sum cannot overflow, then adds what the two odd halves lost: 3 and
    // 5 give 1 + 2 + 1 = 4.
    const quint64 mid = t1 / 2 + t2 / 2 + (t1 % 2 + t2 % 2) / 2;
    displayStart = mid < newWidth / 2 ? 0 : mid - newWidth / 2;
    displayWidth = newWidth;
    rangeChanged = true;
    return true;
}

// Offers every third index plus the highest one: 7 yields 0, 3, 6 and 7 before the short entries
// are dropped. A negative highest gives an empty list.
QVector<int> WaveformTimeAxis::TimeDivMenuIndexes(int highest, quint64 samplePeriodPs)
{
    QVector<int> indexes;
    highest = std::min(highest, TimeDivTable::Count - 1);
    for (int i = 0; i <= highest; ++i) {
        if (i % 3 != 0 && i != highest)
            continue;
        const quint64 t = TimeDivTable::Entry(i);
        if (t > samplePeriodPs / 100 && t > 10000)
            indexes.append(i);
    }
    return indexes;
}

// Moves the view only when t is outside it, so a visible time does not make the picture jump. The
// marker is set in both cases.
void WaveformTimeAxis::CenterOnTimeStamp(quint64 t, quint64 firstTime, bool mark)
{
    StopFling();
    t = std::max(t, firstTime);
    if (t < displayStart || t > SaturatingAdd(displayStart, displayWidth)) {
        // Past this test waveformEnd is at least a full width and t at least half of one, so the
        // subtractions below cannot wrap.
        if (waveformEnd < displayWidth || t < displayWidth / 2)
            displayStart = firstTime;
        else if (t > waveformEnd)
            displayStart = waveformEnd - displayWidth / 2;
        else
            displayStart = t - displayWidth / 2;
    }
    if (mark) {
        markerShown = true;
        markerTime = t;
    }
}

// The maximum is the number of whole view widths in the data, at most 1000000. Data from 0 to
// 10000 with a width of 2500 gives 4, and a start of 5000 gives position 2. Data shorter than one
// width leaves the bar disabled.
WaveformTimeAxis::ScrollBarState WaveformTimeAxis::HorizontalScrollBar(const WaveformStore &store) const
{
    ScrollBarState bar;
    if (store.IsEmpty() || displayWidth == 0)
        return bar;
    const quint64 first = WaveformStoreReader(store).Time(0);
    const quint64 end = waveformEnd;
    if (first < end) {
        bar.maximum = int(std::min<quint64>((end - first) / displayWidth, 1000000));
        const quint64 offset = displayStart > first ? displayStart - first : 0;
        bar.position = int(std::llround(double(offset) / double(end - first) * bar.maximum));
    }
    bar.enabled = bar.maximum > 0;
    return bar;
}

// The latest start puts the end of the data at the view's centre: an end of 10000 and a width of
// 3000 allow 8500.
void WaveformTimeAxis::LimitStart(quint64 first, quint64 end)
{
    const quint64 half = displayWidth / 2;
    if (end < half)
        displayStart = first;
    else if (displayStart >= end - half)
        displayStart = end - half;
}

// Reverses HorizontalScrollBar: position 2 of 4 over data from 0 to 10000 starts at 5000. It needs
// the waveformEnd that Refresh sets and refuses while that is 0.
bool WaveformTimeAxis::ScrollBarDragged(int value, int barMaximum, const WaveformStore &store)
{
    if (store.IsEmpty() || ViewPixels() <= 0 || displayWidth == 0 || waveformEnd == 0)
        return false;
    const quint64 first = WaveformStoreReader(store).Time(0);
    const quint64 end = waveformEnd;
    const double span = end > first ? double(end - first) : 0.0;
    const double fraction = barMaximum > 0 ? double(value) / double(barMaximum) : 0.0;
    displayStart = std::max(first, SaturatingAdd(first, ToTime(fraction * span)));
    LimitStart(first, end);
    rangeChanged = true;
    return true;
}

// Actions 1 and 2 move one step later or earlier, 3 and 4 one view width, 5 and 6 go to the start
// or the end.
bool WaveformTimeAxis::ScrollBarAction(int action, const WaveformStore &store)
{
    const int pixels = ViewPixels();
    if (store.IsEmpty() || pixels <= 0 || displayWidth == 0)
        return false;
    const quint64 first = WaveformStoreReader(store).Time(0);
    const quint64 end = waveformEnd;
    // The step is about one division, its pixels rounded down to a multiple of 4, so 50 pixels
    // count as 48.
    const quint64 step = MulDiv(displayWidth, quint64(pixelsPerDivision / 4 * 4), quint64(pixels));
    quint64 start = displayStart;
    switch (action) {
    case 1:
        start = SaturatingAdd(start, step);
        break;
    case 2:
        start = start > step ? start - step : 0;
        break;
    case 3:
        start = SaturatingAdd(start, displayWidth);
        break;
    case 4:
        start = start > displayWidth ? start - displayWidth : 0;
        break;
    case 5:
        start = first;
        break;
    case 6:
        start = end;
        break;
    default:
        break;
    }
    // Jumping to the end sets the start to the last time; LimitStart then draws it back by half a
    // view.
    displayStart = std::max(start, first);
    LimitStart(first, end);
    rangeChanged = true;
    return true;
}

// One unit is 2^32 ps, about 4.3 ms. The largest int still fits after the shift.
void WaveformTimeAxis::ScrollBarValue(int value)
{
    displayStart = quint64(std::max(value, 0)) << 32;
    // The limits against the data follow at the next refresh; here only the
    // end of the waveform.
    if (waveformEnd < displayWidth)
        displayStart = 0;
    else if (SaturatingAdd(displayStart, displayWidth / 2) > waveformEnd)
        displayStart = waveformEnd - displayWidth / 2;
}

// A drag starts a fling only if it took at least 100 ms, covered at least 100 pixels and moved
// within the last 200 ms. Dragging left moves the view to later times. For -400 pixels in 200 ms
// the speed is 1 and the rate 0.025.
bool WaveformTimeAxis::StartFling(qint64 msSincePress, int dx, qint64 msSinceLastMove)
{
    if (msSincePress < 100 || std::abs(dx) < 100 || msSinceLastMove > 200)
        return false;
    const double v = double(dx) / double(msSincePress);
    m_flingForward = v < 0;
    m_flingSpeed = std::fabs(v) * 0.5;
    m_flingRate = m_flingSpeed * 5.0 / double(msSincePress);
    m_flingDecrement = 0.0005;
    m_flingActive = true;
    return true;
}

// False means the fling is over. The tick that reaches a limit still returns true, because it
// moved the view; the next one returns false.
bool WaveformTimeAxis::FlingTick(const WaveformStore &store)
{
    const int pixels = ViewPixels();
    if (!m_flingActive || pixels <= 0)
        return false;
    // The bracket is a shift in pixels and shrinks by 2.5 per tick. A speed of 1 and a rate of
    // 0.025 start at 126 pixels and give 51 moving ticks before the shift turns negative.
    const double shift = double(displayWidth) / double(pixels) * (m_flingRate * 5000.0 + m_flingSpeed);
    m_flingRate -= m_flingDecrement;
    if (shift < 0) {
        m_flingActive = false;
        return false;
    }
    const quint64 first = store.IsEmpty() ? 0 : WaveformStoreReader(store).Time(0);
    const quint64 end = waveformEnd;
    const quint64 half = displayWidth / 2;
    const quint64 step = ToTime(shift);
    if (m_flingForward)
        displayStart = SaturatingAdd(displayStart, step);
    else
        displayStart = displayStart < step ? first : displayStart - step;
    if (displayStart < first) {
        m_flingActive = false;
        displayStart = first;
    } else if (end >= half && displayStart >= end - half) {
        m_flingActive = false;
        // Stops one picosecond before the latest start, but not before the first record.
        displayStart = std::max(first, end - half > 0 ? end - half - 1 : 0);
    }
    if (end < half) {
        m_flingActive = false;
        displayStart = first;
    }
    return true;
}

QString WaveformTimeAxis::FormatTimeValue(quint64 ps, bool noSeconds)
{
    return FormatTimeValue(ps, noSeconds, 2);
}

// The last decimal is one picosecond in the unit FormatTimeValue picks: 1500000000 ps is shown in
// milliseconds, which have nine. From 1000 s on it is 0, as that method then prints whole seconds.
int WaveformTimeAxis::MaxTimeDecimals(quint64 ps)
{
    // Beyond these the digits would be finer than a picosecond.
    if (ps >= 1000000000000000ULL)
        return 0;
    if (ps >= 1000000000000ULL)
        return 12;
    if (ps >= 1000000000ULL)
        return 9;
    if (ps >= 1000000ULL)
        return 6;
    if (ps >= 1000ULL)
        return 3;
    return 0;
}

QString WaveformTimeAxis::FormatTimeValue(quint64 ps, bool noSeconds, int decimals)
{
    const char *prefix;
    if (ps >= 1000000000000ULL)
        prefix = " ";
    else if (ps >= 1000000000ULL)
        prefix = " m";
    else if (ps >= 1000000ULL)
        prefix = " u";
    else if (ps >= 1000ULL)
        prefix = " n";
    else
        prefix = " p";
    QString unit = QString::fromLatin1(prefix);
    if (!noSeconds)
        unit += QLatin1Char('s');

    // From 1000 s on there is no larger unit, and the loop below would divide once too often for
    // the seconds prefix.
    const bool huge = ps >= 1000000000000000ULL;
    double c;
    if (huge) {
        c = double(ps) / 1e12;
    } else {
        c = double(ps);
        while (c >= 1000.0)
            c /= 1000.0;
    }
    decimals = std::max(0, std::min(decimals, 12));
    double scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    double d = std::floor(c);
    long long e = std::llround((c - d) * scale);
    // Rounding can fill the fraction: 1.996 with two decimals gives 100 hundredths and becomes 2.
    // The unit was chosen before that, so 999999 ps reads "1000 ns".
    if (e >= (long long)scale) {
        d += 1;
        e = 0;
    }
    const QString whole = QString::number(qulonglong(d));
    if (huge || e == 0)
        return whole + unit;
    // The decimals with their leading zeros, less the trailing ones: two
    // decimals give 1.05, 1.5 and 1.5 for 5, 50 hundredths.
    QString fraction = QString::number(e).rightJustified(decimals, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    return whole + QLatin1Char('.') + fraction + unit;
}
