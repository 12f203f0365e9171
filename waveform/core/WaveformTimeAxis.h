#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

#include <vector>

class WaveformStore;

// The time axis of a waveform view: which stretch of the capture (display
// start and width, in ps) lies across a view of a given pixel range, the
// zoom steps of the time-per-division table, the scroll-bar mapping, the
// kinetic scroll and the pixel-to-row table that turns drawing into one
// lookup per pixel column. No widget: the waveform area feeds it the view's
// pixel range and the store, and emits its signals from the results.
//
// Times are unsigned ps from the start of the capture. Operations that need
// rows or a non-empty view return without change otherwise.
class WaveformTimeAxis
{
public:
    static constexpr quint64 InitialWidth = 2000000000;     // 2 ms
    static constexpr quint64 InitialWaveformEnd = 67108864; // 0x4000000
    static constexpr int MaxPixelTableColumns = 40959;

    // --- state (public fields of the area's display state) ---
    bool triggerValid = false;
    quint64 triggerTime = 0;
    qint64 firstVisibleRow = 0;
    qint64 lastVisibleRow = 0;
    quint64 displayStart = 0;
    quint64 tableStart = 0;
    quint64 waveformEnd = InitialWaveformEnd;
    quint64 displayWidth = InitialWidth;
    int timeDivIndex = 25;
    int storedDisplayValue = 0; // only saved and loaded with the page
    int highestTimeDivIndex = 0;
    bool markerShown = false;
    quint64 markerTime = 0;
    int pixelsPerDivision = 100;
    quint64 captureTime = 0; // ms since the epoch, 0 when unknown
    quint64 previousStart = 0;
    quint64 previousWidth = 0;
    bool rangeChanged = false;

    // The view's pixel columns (inclusive); the area sets them at each layout.
    // A view of another width keeps its time per division and shows more or
    // less time (FitWidthToTimeDiv).
    void SetViewColumns(int left, int right);
    // The display width of the time/div index over the view's pixels, so
    // that the label, the zoom step and the grid agree; nothing for a view
    // without pixels or an index outside the table. The stored width of a
    // page file or the initial 2 ms fit only a view of 1000 pixels.
    void FitWidthToTimeDiv();
    int ViewLeft() const { return m_left; }
    int ViewRight() const { return m_right; }
    int ViewPixels() const { return m_right - m_left + 1; }

    // Pixel-to-row table: entry i is the row in effect at column i's time;
    // one last entry holds the row count. Empty until built over rows.
    const std::vector<qint64> &PixelTable() const { return m_table; }
    bool HasPixelTable() const { return !m_table.empty(); }
    // A table built elsewhere (the zoom window's, over the whole capture);
    // the next refresh rebuilds the view's own.
    void SetPixelTable(std::vector<qint64> table)
    {
        m_table = std::move(table);
        m_tableStale = true;
    }

    quint64 XToTimeStamp(int x) const;
    int TimeStampToX(quint64 t) const;
    quint64 GetTriggerTimeStamp() const { return triggerValid ? triggerTime : 0; }

    struct RefreshResult
    {
        bool emitTimeStamp = false; // the user moved the view: report the new start
        quint64 start = 0;
    };
    // The refresh at the start of every drawing pass: limits the start to the
    // data, finds the first and last visible rows and rebuilds the pixel table
    // when the range or the view changed.
    RefreshResult Refresh(const WaveformStore &store);

    // Binary search between rows lo and hi for t: the row at t, else hi when
    // lo's time is before t, else lo.
    static qint64 FindTimeStampIndex(const WaveformStore &store, qint64 lo, qint64 hi, quint64 t);
    // The same on raw times (tests and the temporary tables).
    template <typename TimeAt> static qint64 FindIndex(TimeAt timeAt, qint64 lo, qint64 hi, quint64 t);

    // Builds a table of `columns` columns from start across width over the
    // store, as the refresh does; firstRow/lastRow bound the searches.
    static std::vector<qint64> BuildPixelTable(const WaveformStore &store, quint64 start, quint64 width,
                                               int columns, quint64 waveformEnd, qint64 firstRow,
                                               qint64 lastRow);

    // Largest useful time/div index for the store: -1 for a view without
    // width, 0 while busy or empty.
    int ComputeHighestTimeDivIndex(const WaveformStore &store, bool dataBusy) const;

    // One zoom step about pixel x: direction < 0 out, > 0 in. samplePeriodPs
    // limits zooming in (0: only the table's end). True when the view changed.
    bool ZoomAt(int x, int direction, quint64 samplePeriodPs, const WaveformStore &store, bool dataBusy);
    // Sets the index keeping the view's centre. False for an index outside
    // the table.
    bool SetTimeDivIndex(int index);

    // Shows the span between t1 and t2 centred, at the finest time/div whose
    // view still spans it and no finer than a hundredth of the sample period
    // allows. The index stays inside the table. False without a view.
    bool ZoomToRange(quint64 t1, quint64 t2, quint64 samplePeriodPs);
    // The time/div menu: every third index up to highest, and highest itself,
    // whose time is above a hundredth of the sample period and above 10 ns.
    static QVector<int> TimeDivMenuIndexes(int highest, quint64 samplePeriodPs);

    // Brings t into view and, with mark, marks it (the view dims all but the
    // marked place until the next press or wheel).
    void CenterOnTimeStamp(quint64 t, quint64 firstTime, bool mark = true);

    // Horizontal scroll bar: one unit is one display width.
    struct ScrollBarState
    {
        int maximum = 0;
        int position = 0;
        bool enabled = false;
    };
    ScrollBarState HorizontalScrollBar(const WaveformStore &store) const;
    bool ScrollBarDragged(int value, int barMaximum, const WaveformStore &store);
    // QAbstractSlider actions 1..6 (single step add/sub, page add/sub, to
    // minimum, to maximum).
    bool ScrollBarAction(int action, const WaveformStore &store);
    void ScrollBarValue(int value);

    // Kinetic scroll after a hand pan. StartFling: false (nothing to do) for
    // a pan shorter than 100 ms or 100 pixels or paused more than 200 ms
    // before the release.
    bool StartFling(qint64 msSincePress, int dx, qint64 msSinceLastMove);
    bool FlingActive() const { return m_flingActive; }
    void StopFling() { m_flingActive = false; }
    // One 50 ms tick: true when the view moved. Stops itself at the ends.
    bool FlingTick(const WaveformStore &store);

    // "1.5 us", "1000 ns", "2000 s"; noSeconds drops the "s".
    static QString FormatTimeValue(quint64 ps, bool noSeconds);
    // The same with up to `decimals` decimals (FormatTimeValue has two),
    // trailing zeros dropped.
    static QString FormatTimeValue(quint64 ps, bool noSeconds, int decimals);
    // The most decimals that still mean something for a time in the unit
    // FormatTimeValue gives it: down to a picosecond.
    static int MaxTimeDecimals(quint64 ps);

    // Exact a x b / c for the pixel arithmetic (b and c are pixel counts).
    static quint64 MulDiv(quint64 a, quint64 b, quint64 c);

private:
    void LimitStart(quint64 first, quint64 end);

    int m_left = 0;
    int m_right = -1;
    std::vector<qint64> m_table;
    bool m_tableStale = true;

    bool m_flingActive = false;
    bool m_flingForward = false;
    double m_flingSpeed = 0;
    double m_flingRate = 0;
    double m_flingDecrement = 0;
};

template <typename TimeAt> qint64 WaveformTimeAxis::FindIndex(TimeAt timeAt, qint64 lo, qint64 hi, quint64 t)
{
    while (hi > lo + 1) {
        const qint64 mid = lo + (hi - lo) / 2;
        const quint64 m = timeAt(mid);
        if (t < m)
            hi = mid;
        else if (t > m)
            lo = mid;
        else
            return mid;
    }
    return timeAt(lo) < t ? hi : lo;
}
