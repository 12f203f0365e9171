/*
 * Moves or locates cursors by scanning the store's records outward from a reference cursor. The
 * cursor searches first pass BoundTargets, which makes the unchecked writes in Place possible, and
 * then turn the reference position into a record index through StartRecord or WalkStart. From
 * there they step through rows with a StoreRowBatch, comparing only the bits selected by a row
 * mask, and place a target cursor at each hit until the run is full or the records end.
 * MoveToTarget scans in the same way but only reports a time and leaves the cursors alone.
 */
#include "waveform/core/WaveformSearch.h"

#include "waveform/core/StoreRowBatch.h"
#include "waveform/core/WaveformStore.h"

#include <algorithm>

// The record count and row width are taken once, here. A search object made before the store gains
// records therefore keeps working on the old range, so make a new one after the store changes.
WaveformSearch::WaveformSearch(const WaveformStore &store, CURSOR_INFO &cursors, const SummaryIndex *summary)
    : m_store(store), m_cursors(cursors), m_summary(summary), m_count(store.RecordCount()),
      m_bytesPerRow(store.BytesPerRow())
{
}

bool WaveformSearch::BoundTargets(int ref, int cursor, int &count)
{
    if (ref < 0 || ref >= CURSOR_INFO::CursorCount || cursor < 0 || cursor >= CURSOR_INFO::CursorCount)
        return false;
    // The run is shortened rather than refused: a first target of CursorCount - 2 with a count of
    // 5 leaves 2. A zero or negative count passes through min unchanged and is turned down by the
    // return below.
    count = std::min(count, CURSOR_INFO::CursorCount - cursor);
    return count > 0;
}

// Conditions 0 to 5 compare with t1 alone. Both range tests are strict, so a width equal to a
// limit meets neither: with t1 = 10 and t2 = 20, a width of 15 meets condition 6, 21 meets
// condition 7, and 10 or 20 meets none of the two.
bool WaveformSearch::WidthMatches(int condition, qint64 w, qint64 t1, qint64 t2)
{
    switch (condition) {
    case 0:
        return w > t1;
    case 1:
        return w < t1;
    case 2:
        return w >= t1;
    case 3:
        return w <= t1;
    case 4:
        return w == t1;
    case 5:
        return w != t1;
    case 6:
        return t1 < w && w < t2;
    case 7:
        return w < t1 || w > t2;
    default:
        return false;
    }
}

// Does no range check of its own: cursor + placed stays inside the arrays only because
// BoundTargets has cut count and the callers stop at it.
void WaveformSearch::Place(int cursor, int placed, quint64 t)
{
    m_cursors.i64CursorPos[cursor + placed] = qint64(t);
    m_cursors.fCursorValid[cursor + placed] = 1;
}

// A negative cursor position counts as time 0. The min brings a reference after the last record
// back to that record, but with no records it would give -1, so callers must deal with an empty
// store first.
qint64 WaveformSearch::StartRecord(int ref, quint64 &refTime) const
{
    refTime = quint64(std::max<qint64>(0, m_cursors.i64CursorPos[ref]));
    return std::min(m_store.LowerBound(refTime), m_count - 1);
}

// Bit i of bits stands for the i-th entry of the list, not for channel number i: with channels {5,
// 2}, bits = 1 sets row bit 5 and bits = 2 sets row bit 2. Entries beyond the 64th have no bit to
// select them, and channels outside the stored row are skipped so that no bit is tested that a row
// cannot hold.
RowBits WaveformSearch::LabelMask(const QVector<qint32> &channels, quint64 bits) const
{
    RowBits row;
    const int usable = 8 * m_bytesPerRow;
    for (int i = 0; i < channels.size() && i < 64; ++i) {
        if ((bits >> i) & 1 && channels[i] >= 0 && channels[i] < usable)
            row.SetBit(channels[i]);
    }
    return row;
}

// Each target is one step from the target before it, not from the reference. Once a step would
// cross the limit, s becomes 0 and the remaining targets stack up there: from 70 with s = 20 and
// upper = 100, three targets land on 90, 100 and 100. The outcome is still Done.
WaveformSearch::Result WaveformSearch::MoveByTime(int ref, int cursor, int count, bool right, quint64 s,
                                                  quint64 upper, quint64 displayStart)
{
    Result result;
    if (!BoundTargets(ref, cursor, count))
        return result;
    const quint64 lower = m_count > 0 ? m_store.TimestampAt(0) : displayStart;
    quint64 c = quint64(std::max<qint64>(0, m_cursors.i64CursorPos[ref]));
    for (int k = 0; k < count; ++k) {
        if (right) {
            // The second test catches a sum that wraps around 64 bits, which would otherwise look
            // like a small, valid time.
            if (c + s > upper || c + s < c) {
                c = upper;
                s = 0;
            } else {
                c += s;
            }
        } else {
            if (c < lower + s) {
                c = lower;
                s = 0;
            } else {
                c -= s;
            }
        }
        Place(cursor, k, c);
    }
    result.outcome = Outcome::Done;
    result.placed = count;
    result.ran = true;
    return result;
}

// Visits only the records where the channel's level changes and counts those that match edgeType.
// Every edgeCount-th match receives a target, so with edgeCount = 3 the third and sixth matches
// are placed. Record f, where the walk begins, is never a match itself.
WaveformSearch::Result WaveformSearch::MoveByEdge(int ref, int cursor, int count, bool right, int channel,
                                                  int edgeCount, int edgeType)
{
    Result result;
    if (!BoundTargets(ref, cursor, count))
        return result;
    if (m_count == 0) {
        result.outcome = Outcome::Empty;
        return result;
    }
    edgeCount = std::max(1, edgeCount);
    quint64 r = 0;
    const qint64 f = StartRecord(ref, r);
    const qint64 n = m_count;
    if (right && m_store.TimestampAt(f) <= r && f >= n - 1) {
        result.outcome = Outcome::ReachedEnd;
        return result;
    }
    if (!right && m_store.TimestampAt(f) >= r && f == 0) {
        result.outcome = Outcome::ReachedBeginning;
        return result;
    }

    // A channel outside the row leaves the mask empty; each level then reads as 0 and no edge can
    // match.
    RowBits bit;
    if (channel >= 0 && channel < 8 * m_bytesPerRow)
        bit.SetBit(channel);
    StoreRowBatch rows(m_store, !right, m_summary);
    auto level = [&bit](const RowBits &row) { return (row & bit).IsZero() ? 0 : 1; };
    auto bitsOf = [&bit](int v) { return v ? bit : RowBits(); };

    int prev = level(rows.At(std::min(f + 1, n - 1)));
    // The level at which a match is recognised. Moving right, a rising edge shows on arrival at 1
    // and a falling one on arrival at 0. Moving left, both kinds are recognised on arrival at a
    // change to 0, and the record to place is then chosen from last.
    const int target = edgeType == RisingEdge && right ? 1 : 0;
    qint64 last[2] = {-1, -1};
    int remaining = edgeCount;
    result.ran = true;
    // One record at which the channel changes; false once every target is
    // placed.
    auto visit = [&](qint64 o, int v) {
        if (o != f)
            last[v] = o;
        if (v != prev && o != f && (edgeType == AnyEdge || v == target)) {
            qint64 w = o;
            // Moving left, a rising edge is placed only when the next change below it is met. With
            // levels 0,1,0,1,1,1 in records 0 to 5 and f = 4, visiting record 3 sets last[1] = 3;
            // visiting record 2 then yields 3 for a rising or any edge, and 2 for a falling edge.
            if (!right)
                w = edgeType == AnyEdge ? last[1 - v] : edgeType == RisingEdge ? last[1] : last[0];
            // The order matters: a match without a usable record (-1) must not use up one of the
            // remaining edges.
            if (w != -1 && --remaining == 0) {
                Place(cursor, result.placed++, rows.Time(w));
                if (result.placed == count)
                    return false;
                remaining = edgeCount;
            }
        }
        prev = v;
        return true;
    };
    int v = level(rows.At(f));
    bool finished = false;
    if (right) {
        // Record f only sets the level; then every change after it.
        prev = v;
        for (qint64 o = rows.FindChange(f + 1, true, bit, bitsOf(v)); o >= 0 && !finished;
             o = rows.FindChange(o + 1, true, bit, bitsOf(v))) {
            v = 1 - v;
            finished = !visit(o, v);
        }
    } else {
        // Moving left only the records whose level differs from the record
        // before them count: record k + 1 when record k is the first below
        // it of another level. Record 0 has none before it.
        for (qint64 k = rows.FindChange(f - 1, false, bit, bitsOf(v)); k >= 0 && !finished;
             k = rows.FindChange(k - 1, false, bit, bitsOf(v))) {
            finished = !visit(k + 1, v);
            v = 1 - v;
        }
    }
    result.outcome = finished ? Outcome::Done : right ? Outcome::ReachedEnd : Outcome::ReachedBeginning;
    return result;
}

// Returns f unadjusted beside start because MoveByValue needs both. With records at 10, 20 and 30
// and the reference at 20, f is 1 and the walk starts at record 2 moving right or record 0 moving
// left, so that the record under the cursor is not found again.
bool WaveformSearch::WalkStart(int ref, bool right, qint64 &f, qint64 &start, Result &result) const
{
    if (m_count == 0) {
        result.outcome = Outcome::Empty;
        return false;
    }
    quint64 r = 0;
    f = StartRecord(ref, r);
    const quint64 tf = m_store.TimestampAt(f);
    start = f;
    if (right) {
        if (tf <= r) {
            if (f >= m_count - 1) {
                result.outcome = Outcome::ReachedEnd;
                return false;
            }
            start = f + 1;
        }
    } else if (tf >= r) {
        if (f == 0) {
            result.outcome = Outcome::ReachedBeginning;
            return false;
        }
        if (tf == r)
            start = f - 1;
    }
    return true;
}

// Places a target where the walk enters a run of the wanted value. Moving right that is the run's
// earliest record, moving left its latest. For values 3,7,7,2,7 walked right from record 0 with 7
// wanted, the hits are records 1 and 4; record 2 only continues a run.
WaveformSearch::Result WaveformSearch::MoveByValue(int ref, int cursor, int count, bool right,
                                                   const QVector<qint32> &channels, quint64 value,
                                                   quint64 maskBits)
{
    Result result;
    if (!BoundTargets(ref, cursor, count))
        return result;
    qint64 f = 0, start = 0;
    if (!WalkStart(ref, right, f, start, result))
        return result;
    const RowBits mask = LabelMask(channels, maskBits);
    const RowBits wanted = LabelMask(channels, value);
    StoreRowBatch rows(m_store, !right, m_summary);
    const RowBits before = rows.At(std::min(f + 1, m_count - 1)) & mask;
    result.ran = true;
    // A hit is the first record of a run of the wanted value in the walk:
    // from one such record the walk goes on past its run, so that the
    // records of other values in between (and, with the summary, whole
    // blocks that never hold the value) are only scanned.
    const qint64 step = right ? 1 : -1;
    qint64 o = rows.FindEqual(start, right, mask, wanted);
    while (o >= 0) {
        // Only the start record's predecessor is not a record of the walk.
        if (o != start || before != wanted) {
            Place(cursor, result.placed++, rows.Time(o));
            if (result.placed == count) {
                result.outcome = Outcome::Done;
                return result;
            }
        }
        // First leave the current run, then look for the value again. Searching for the value
        // straight from o + step would report each further record of the same run as a hit.
        o = rows.FindChange(o + step, right, mask, wanted);
        if (o >= 0)
            o = rows.FindEqual(o, right, mask, wanted);
    }
    result.outcome = right ? Outcome::ReachedEnd : Outcome::ReachedBeginning;
    return result;
}

WaveformSearch::Result WaveformSearch::MoveByPulseWidth(int ref, int cursor, int count, bool right,
                                                        const QVector<qint32> &channels, bool channelLabel,
                                                        int pulseType, int condition, qint64 t1, qint64 t2)
{
    Result result;
    if (!BoundTargets(ref, cursor, count))
        return result;
    qint64 f = 0, start = 0;
    if (!WalkStart(ref, right, f, start, result))
        return result;
    const RowBits mask = LabelMask(channels, ~quint64(0));
    // With an empty level mask each pulse compares as level 0. That equals the target for
    // AllPulses and LowPulse, so these accept every pulse here, while HighPulse on a label of
    // several channels matches none.
    const RowBits levelMask = pulseType == AllPulses || !channelLabel ? RowBits() : mask;
    const RowBits target = pulseType == HighPulse ? mask : RowBits();
    StoreRowBatch rows(m_store, !right, m_summary);
    RowBits prev = rows.At(start) & mask;
    qint64 lastChange = start;
    result.ran = true;
    // Set in advance, as the scan may simply run out of records; measure replaces it with Done
    // when the last target is placed.
    result.outcome = right ? Outcome::ReachedEnd : Outcome::ReachedBeginning;
    // The pulses of the wanted level, found by the row scan and measured in
    // groups (at the latest at the end of each row batch, so the scan runs
    // at most a batch past the last hit): their timestamps are then read back
    // to back rather than one wait on memory at each change. Only these
    // pulses need timestamps.
    constexpr int Group = 64;
    qint64 ends[2 * Group];
    int pending = 0;
    auto measure = [&]() {
        const int n = pending;
        // Emptied before measuring, because this also runs at batch ends: the same pulses must not
        // be measured twice, and a call with nothing pending just returns true.
        pending = 0;
        for (int k = 0; k < n; ++k) {
            const quint64 tb = rows.Time(ends[2 * k]);
            const quint64 t = rows.Time(ends[2 * k + 1]);
            // Moving left the second time is the earlier one, so the difference is taken in the
            // direction that keeps the unsigned subtraction from wrapping.
            if (!WidthMatches(condition, t >= tb ? qint64(t - tb) : qint64(tb - t), t1, t2))
                continue;
            Place(cursor, result.placed++, t);
            if (result.placed == count) {
                result.outcome = Outcome::Done;
                return false;
            }
        }
        return true;
    };
    rows.ForEachChange(
        start, right, mask, prev,
        [&](qint64 o, const RowBits &cur) {
            // The label changes here: the pulse before ends.
            const RowBits level = (right ? prev : cur) & levelMask;
            prev = cur;
            const qint64 begin = lastChange;
            lastChange = o;
            if (level != target)
                return true;
            ends[2 * pending] = begin;
            ends[2 * pending + 1] = o;
            rows.PrefetchTime(begin);
            rows.PrefetchTime(o);
            // At 64 pulses the array is full and must be measured before another pair is stored. A
            // false result from measure ends the scan.
            return ++pending < Group || measure();
        },
        measure);
    return result;
}

WaveformSearch::Result WaveformSearch::MoveToTarget(int data, const RowBits &selectedMask, bool anySelected,
                                                    bool triggerValid, quint64 triggerTime)
{
    Result result;
    const bool cursorTarget = data >= 4096 && data < 4096 + CURSOR_INFO::CursorCount;
    if (!cursorTarget && (data < 0 || data > 6))
        return result;
    // Applies to every target, cursors and trigger included. Two records are also the least for
    // which the indexes 1 and m_count - 2 below exist.
    if (m_count < 2) {
        result.outcome = Outcome::Empty;
        return result;
    }
    result.outcome = Outcome::Done;
    switch (data) {
    case 0:
        result.target = 0;
        return result;
    case 1:
        result.target = m_store.TimestampAt(1);
        return result;
    case 3:
        result.target = m_store.TimestampAt(m_count - 1);
        return result;
    case 4:
        result.target = m_store.TimestampAt(m_count - 2);
        return result;
    case 6:
        result.target = triggerValid ? triggerTime : 0;
        return result;
    case 2:
    case 5: {
        if (!anySelected) {
            result.outcome = Outcome::NoSelection;
            return result;
        }
        const bool forward = data == 2;
        StoreRowBatch rows(m_store, !forward, m_summary);
        // The first or last record supplies the reference value, and the walk looks for a record
        // that differs from it on the selected channels only.
        const RowBits reference = rows.At(forward ? 0 : m_count - 1) & selectedMask;
        const qint64 found = rows.FindChange(forward ? 1 : m_count - 1, forward, selectedMask, reference);
        if (found < 0)
            result.outcome = forward ? Outcome::ReachedEnd : Outcome::ReachedBeginning;
        else
            result.target = rows.Time(found);
        return result;
    }
    default:
        result.target = quint64(std::max<qint64>(0, m_cursors.i64CursorPos[data - 4096]));
        return result;
    }
}
