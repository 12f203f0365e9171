/*
 * Keeps the cursors' times and turns them into marks, hits and positions on the time axis. Each
 * slot is a valid flag with a position, and a position counts only while its flag is set. Layout
 * and HitTest both stack the tags of cursors that share an x, the lowest index uppermost, so that
 * a click finds the tag that was drawn. SnapTime only works out a time from a pixel; storing it is
 * left to the caller.
 */
#include "waveform/core/WaveformCursors.h"

#include "waveform/core/WaveformStore.h"
#include "waveform/core/WaveformStoreReader.h"
#include "waveform/core/WaveformTimeAxis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

int WaveformCursors::DrawX(quint64 position, const WaveformTimeAxis &axis)
{
    const int x1 = axis.ViewLeft();
    const int x2 = axis.ViewRight();
    if (position < axis.displayStart || axis.displayWidth == 0)
        return x1;
    // Adding 0.99 before the floor rounds nearly all fractions up: at 500 pixels for 1000 ps, 3 ps
    // into the view is 1.5 + 0.99 and lands on pixel 2. The limits are tested while x is still a
    // double, so a far position cannot overflow the int.
    const double x = std::floor(double(position - axis.displayStart) * double(axis.ViewPixels()) /
                                    double(axis.displayWidth) +
                                0.99 + x1);
    if (x < x1)
        return x1;
    if (x > x2)
        return x2;
    return int(x);
}

QVector<WaveformCursors::Mark> WaveformCursors::Layout(const WaveformTimeAxis &axis) const
{
    int xs[CURSOR_INFO::CursorCount];
    for (int j = 0; j < CURSOR_INFO::CursorCount; ++j)
        xs[j] = DrawX(Position(j), axis);
    QVector<Mark> marks;
    // Runs from the highest index down, so marks painted in list order leave the lowest cursor on
    // top.
    for (int j = CURSOR_INFO::CursorCount - 1; j >= 0; --j) {
        if (!IsValid(j))
            continue;
        Mark m;
        m.index = j;
        m.x = xs[j];
        for (int i = 0; i < CURSOR_INFO::CursorCount; ++i) {
            if (IsValid(i) && xs[i] == m.x) {
                ++m.stacked;
                if (i < j)
                    ++m.below;
            }
        }
        // Cursors on one x share a single line, that of the lowest index.
        m.line = m.below == 0;
        m.tag = m.below < MaxStackedTags;
        if (m.stacked <= 1) {
            m.tagHeight = TagHeight;
        } else {
            const int n = std::min(m.stacked, MaxStackedTags);
            // Tags of one stack get different heights so that each stays visible: of two cursors,
            // the lower index gets TagHeight - MaxStackedTags and the higher the full TagHeight.
            m.tagHeight = TagHeight + 2 * MaxStackedTags * (m.below - n + 1) / n;
        }
        marks.append(m);
    }
    return marks;
}

int WaveformCursors::HitTest(const QPoint &p, int headerBottom, const WaveformTimeAxis &axis) const
{
    auto xOf = [&axis, this](int j) {
        return std::min(std::max(axis.TimeStampToX(Position(j)), axis.ViewLeft()), axis.ViewRight());
    };
    for (int j = 0; j < CURSOR_INFO::CursorCount; ++j) {
        if (!IsValid(j))
            continue;
        const int x = xOf(j);
        if (p.y() <= headerBottom) {
            if (std::abs(p.x() - x) >= 5)
                continue;
            QVector<int> stack;
            for (int i = 0; i < CURSOR_INFO::CursorCount && stack.size() < MaxStackedTags; ++i) {
                if (IsValid(i) && xOf(i) == x)
                    stack.append(i);
            }
            const int n = stack.size();
            // Splits the tag's height into n equal bands from the top, one per stacked cursor.
            // With n = 2, a click in the upper half gives 0 and one in the lower half 1; at
            // headerBottom the result would be n, hence the bound.
            const int k = qBound(0, n * (p.y() - headerBottom + TagHeight) / TagHeight, n - 1);
            return stack[k];
        }
        // Below the header the line itself must be hit, within one pixel. A cursor at the right
        // edge is left out, since cursors later than the view are clamped there too.
        if (x != axis.ViewRight() && std::abs(p.x() - x) < 2)
            return j;
    }
    return -1;
}

bool WaveformCursors::PlaceAtFirstFree(quint64 t)
{
    // Slots are tried in order, so the time is compared with the cursors before the first free
    // slot. False means one of them is already at t or no slot is free.
    for (int j = 0; j < CURSOR_INFO::CursorCount; ++j) {
        if (!IsValid(j)) {
            info.fCursorValid[j] = 1;
            info.i64CursorPos[j] = qint64(t);
            return true;
        }
        if (Position(j) == t)
            return false;
    }
    return false;
}

quint64 WaveformCursors::TimeAtPixel(const WaveformTimeAxis &axis, int x)
{
    const int pixels = axis.ViewPixels();
    // Pixels at or left of the view give its start, which also keeps the unsigned difference below
    // from wrapping. There is no limit on the right, so x + 5 may give a time past the view.
    if (x <= axis.ViewLeft() || pixels <= 0)
        return axis.displayStart;
    return axis.displayStart +
           WaveformTimeAxis::MulDiv(axis.displayWidth, quint64(x - axis.ViewLeft()), quint64(pixels));
}

quint64 WaveformCursors::SnapTime(const WaveformStore &store, const WaveformTimeAxis &axis, int x,
                                  const RowBits &mask)
{
    const quint64 t = TimeAtPixel(axis, x);
    const qint64 n = store.RecordCount();
    if (n == 0)
        return t;
    // Channels beyond the stored row width never change.
    RowBits width;
    for (int c = 0; c < store.BytesPerRow() * 8; ++c)
        width.SetBit(c);
    const RowBits m = mask & width;

    WaveformStoreReader reader(store);
    auto timeAt = [&reader](qint64 i) { return reader.Time(i); };
    const quint64 tLeft = TimeAtPixel(axis, x - 5);
    const quint64 tRight = TimeAtPixel(axis, x + 5);
    const qint64 rowLeft = WaveformTimeAxis::FindIndex(timeAt, 0, n - 1, tLeft);
    const qint64 rowRight = WaveformTimeAxis::FindIndex(timeAt, 0, n - 1, tRight);
    qint64 rowAt = WaveformTimeAxis::FindIndex(timeAt, 0, n - 1, t);
    // Steps back to the row in force at t, the last one that does not lie after it.
    if (rowAt > 0 && timeAt(rowAt) > t)
        --rowAt;

    // (Starting at row 0 when the data ends before x - 5 would find the same
    // change, the last one, after reading the whole store.)
    const qint64 from = std::max<qint64>(rowLeft - 1, 0);
    // The range is one row wider on each side; the extra row on the left gives the first candidate
    // a predecessor to compare with.
    const qint64 to = std::min(rowRight + 1, n - 1);
    auto distance = [t](quint64 a) { return a > t ? a - t : t - a; };
    quint64 best = timeAt(rowAt);
    RowBits previous = reader.Row(from) & m;
    for (qint64 j = from + 1; j <= to; ++j) {
        const RowBits v = reader.Row(j) & m;
        if (v != previous) {
            const quint64 change = timeAt(j);
            // On equal distance the earlier candidate stays. The search starts from the row at t,
            // so a change has to be nearer than that row to replace it.
            if (distance(change) < distance(best))
                best = change;
            previous = v;
        }
    }
    // Rows can lie far apart, so the winner may be many pixels away; beyond 5 pixels the plain
    // time under x is returned.
    return std::abs(axis.TimeStampToX(best) - x) <= 5 ? best : t;
}

bool WaveformCursors::AddNewCursor(quint64 displayStart, quint64 offsetPs)
{
    for (int k = 0; k < CURSOR_INFO::CursorCount; ++k) {
        if (info.fCursorValid[k])
            continue;
        // Slot k - 1 is valid here, because the loop only gets past valid slots. With cursor 1 at
        // 5000 and an offset of 200, cursor 2 is placed at 5200.
        const quint64 base = k == 0 ? displayStart : Position(k - 1);
        info.i64CursorPos[k] = qint64(base + offsetPs);
        info.fCursorValid[k] = 1;
        return true;
    }
    return false;
}

bool WaveformCursors::DelCursor(int index)
{
    if (index < 0 || index >= CURSOR_INFO::CursorCount || !info.fCursorValid[index])
        return false;
    // Only the flag is cleared; the old position stays in the slot until it is written again.
    info.fCursorValid[index] = 0;
    return true;
}

void WaveformCursors::PlaceTriggerCursor(quint64 t, bool valid, bool hasRecords, quint64 lastTime)
{
    // The trigger cursor becomes valid in each case: at t for a valid trigger, else at the last
    // record's time, and without records at the position it already had.
    info.fCursorValid[CURSOR_INFO::TriggerCursor] = 1;
    if (valid)
        info.i64CursorPos[CURSOR_INFO::TriggerCursor] = qint64(t);
    else if (hasRecords)
        info.i64CursorPos[CURSOR_INFO::TriggerCursor] = qint64(lastTime);
}
