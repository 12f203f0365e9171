// WaveformArea: channel and bus rows, drawn from the pixel columns' reduction
// (PixelColumnReducer) so that one column costs the same however many
// samples it holds.

#include "waveform/ui/WaveformArea.h"

#include "app/core/FormatHelpers.h"
#include "waveform/core/LabelPalette.h"
#include "waveform/core/PixelColumnReducer.h"
#include "waveform/core/SummarySearch.h"
#include "waveform/core/WaveformStoreReader.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Pixels a pulse-width text keeps from the edges of its pulse.
constexpr int kWidthTextMargin = 4;

// The result serves as the mask for reduction and change searches, so a change on a channel
// outside the label neither splits a segment nor adds a point.
RowBits MaskOf(const CHINFO &label)
{
    RowBits mask;
    for (int i = 0; i < label.iChCount; ++i)
        mask.SetBit(label.piChList[i]);
    return mask;
}

// The k-th entry of the label's list weighs 2^k, so the list's order sets the value: with the list
// {5, 2} and only channel 2 high the result is 2. The sum is a double, so for buses wider than 53
// channels the lowest bits can be rounded away, which a chart's height does not show.
double BusValue(const RowBits &row, const CHINFO &label)
{
    double v = 0;
    for (int k = 0; k < label.iChCount; ++k) {
        if (row.Bit(label.piChList[k]))
            v += std::ldexp(1.0, k);
    }
    return v;
}

// The outlines of a bus row, collected column by column (x never falls)
// and drawn in one call. Horizontal pieces on one y and vertical pieces on
// one x that touch are joined, so that a row of busy columns draws a
// vertical line per column and its two rails instead of a hexagon per
// column; the pixels are the same (1-pixel lines include both ends).
class RowLines
{
public:
    // The ends are put in rising order first, because the joining tests below rely on from <= to.
    // Slanted pieces, such as the corners of a hexagon, go straight to the list and are never
    // joined.
    void Add(int x1, int y1, int x2, int y2)
    {
        if (y1 == y2)
            AddHorizontal(y1, std::min(x1, x2), std::max(x1, x2));
        else if (x1 == x2)
            AddVertical(x1, std::min(y1, y2), std::max(y1, y2));
        else
            m_lines.append(QLine(x1, y1, x2, y2));
    }
    // The runs still open exist only in m_horizontal and m_vertical, so they must be moved to the
    // list before drawing or the last stretch of each rail would be missing. They are not reset
    // here, so an object serves for one row and one call.
    void Draw(QPainter *painter)
    {
        for (const Run &r : m_horizontal)
            m_lines.append(QLine(r.from, r.at, r.to, r.at));
        if (m_vertical.valid)
            m_lines.append(QLine(m_vertical.at, m_vertical.from, m_vertical.at, m_vertical.to));
        painter->drawLines(m_lines);
    }

private:
    // A straight piece: at is the fixed coordinate (y for a horizontal, x for a vertical), and
    // from and to are the inclusive ends along the other axis. valid matters for the single
    // vertical run, which starts out empty.
    struct Run
    {
        int at = 0;
        int from = 0;
        int to = 0;
        bool valid = false;
    };
    void AddHorizontal(int y, int from, int to)
    {
        for (Run &r : m_horizontal) {
            if (r.at != y)
                continue;
            // Both ends are inclusive, so neighbouring pixels count as touching: a run 10..14 and
            // a piece 15..20 become 10..20, while a piece starting at 16 leaves a gap and starts a
            // new run.
            if (from <= r.to + 1 && to >= r.from - 1) {
                r.from = std::min(r.from, from);
                r.to = std::max(r.to, to);
            } else {
                // The finished run is emitted and its slot reused, so the vector holds one entry
                // per y and the linear search stays short.
                m_lines.append(QLine(r.from, y, r.to, y));
                r.from = from;
                r.to = to;
            }
            return;
        }
        m_horizontal.append({y, from, to, true});
    }
    void AddVertical(int x, int from, int to)
    {
        // One open run is enough because x never falls: a piece at another x, or one that leaves a
        // gap, ends the run before it.
        Run &r = m_vertical;
        if (r.valid && r.at == x && from <= r.to + 1 && to >= r.from - 1) {
            r.from = std::min(r.from, from);
            r.to = std::max(r.to, to);
            return;
        }
        if (r.valid)
            m_lines.append(QLine(r.at, r.from, r.at, r.to));
        r = {x, from, to, true};
    }

    QVector<QLine> m_lines;
    QVector<Run> m_horizontal; // the open run of each y (the rails and the middle)
    Run m_vertical;            // the open run of the current column
};

// A row's x for a time, clamped to the left edge and the data's end.
struct TimeToX
{
    quint64 start;
    quint64 duration;
    int x0;
    int w;
    // The first test also keeps the unsigned subtraction from wrapping for times before start. The
    // right side is not limited here, so callers cap the time or the result. With start 1000,
    // duration 400 and w 200, time 1100 gives x0 + 50.
    int Of(quint64 t) const
    {
        if (t <= start || duration == 0)
            return x0;
        return x0 + int(double(t - start) * double(w) / double(duration));
    }
};

} // namespace

// Walks the columns once, building a single polyline for the widget and writing a text on the
// overlay whenever a segment of constant level ends. s is the column where the current segment
// began and level is the level it holds. The finished polyline is handed to DrawSymbolTicks, which
// reads the edges back from it.
void WaveformArea::DrawChannelRow(QPainter *widget, QPainter *overlay, const CHINFO &label, int x0, int y,
                                  int w, int h, quint64 tickInterval)
{
    const std::vector<qint64> &table = m_model.axis.PixelTable();
    if (w <= 0 || h <= 0 || label.iChCount <= 0 || m_model.store.IsEmpty() || table.empty())
        return;
    const int channel = label.piChList[0];
    RowBits mask;
    mask.SetBit(channel);
    WaveformStoreReader reader(m_model.store);
    PixelColumnReducer columns(reader, m_model.CurrentSummaryIndex(), table, mask);
    const qint64 count = reader.Count();
    if (columns.Columns() == 0 || columns.First(0) >= count)
        return;
    const int yT = y + 2;
    const int yB = y + h - 2;
    auto yOf = [yT, yB](bool level) { return level ? yT : yB; };

    const QFontMetrics metrics = overlay->fontMetrics();
    const bool texts = metrics.height() < h;
    // Segments not wider than this sample text are dismissed before any sample search or
    // formatting, which keeps busy rows cheap.
    const int minimumText = metrics.horizontalAdvance(QStringLiteral("1 s"));
    SummarySearch search(reader, m_model.CurrentSummaryIndex());
    auto segmentText = [&](int s, int i, bool level, bool firstSegment) {
        if (!texts || s + minimumText >= i)
            return;
        const QRect box(QPoint(x0 + s, yT), QPoint(x0 + i - 1, yB - 1));
        QString text;
        if (m_paint.logicValues) {
            text = level ? QStringLiteral("1") : QStringLiteral("0");
        } else {
            // No width is given for the first segment, whose start may lie left of the view, nor
            // for one that ends in the row's last column.
            if (firstSegment || i == w - 1)
                return;
            // The run of this level that ends in column i, found in the samples.
            const qint64 firstOfSegment = columns.First(s);
            // j is a sample inside the segment, next to its end. From there the search runs back
            // to the run's start k and forward to the change e, so the width comes from sample
            // times and not from rounded pixels. Without a later change the pulse has no known end
            // and gets no text.
            const qint64 j = std::max(columns.Next(i - 1) - 1, firstOfSegment);
            const RowBits value = columns.Value(j);
            const qint64 k = search.RunStart(j, firstOfSegment, mask, value);
            const qint64 e = search.FindChange(j, count, mask, value);
            if (e >= count)
                return;
            text = FormatTimeValue(reader.Time(e) - reader.Time(k), true);
            // The unit's s is added only if the longer text still keeps both margins. If the text
            // is 30 pixels wide and 36 with the s, a segment of 40 columns shows it without the s,
            // since 44 would be needed, and one of 37 shows nothing.
            if (metrics.horizontalAdvance(text + QLatin1Char('s')) + 2 * kWidthTextMargin <= i - s)
                text += QLatin1Char('s');
            // A width is drawn only inside its pulse with room to both edges:
            // squeezed between them, the widths of narrow pulses ran into one
            // another ("640 n640 n640 n").
            if (i - s < metrics.horizontalAdvance(text) + 2 * kWidthTextMargin)
                return;
        }
        if (i - s >= metrics.horizontalAdvance(text))
            overlay->drawText(box, Qt::AlignCenter, text);
    };

    QVector<QPoint> path;
    bool level = !columns.Value(columns.First(0)).IsZero();
    path.append(QPoint(x0, yOf(level)));
    int s = 0;
    bool firstSegment = true;
    const int n = std::min(w, columns.Columns());
    int i = 0;
    for (; i < n; ++i) {
        const int x = x0 + i;
        const ColumnState c = columns.Column(i);
        const bool vFirst = !c.first.IsZero();
        const bool vLast = !c.last.IsZero();
        // An edge takes two points on the same x, first on the old level and then on the new one,
        // so the polyline stays square instead of slanting across the column.
        if (vFirst != level)
            path.append(QPoint(x, yOf(level)));
        path.append(QPoint(x, yOf(vFirst)));
        if (c.changed) {
            // A burst inside the column: one vertical line over both rails.
            path.append(QPoint(x, yOf(!vFirst)));
            // The path must leave the column on its last level, since that is the level the next
            // column is compared with.
            path.append(QPoint(x, yOf(vLast)));
        }
        // The text belongs to the segment that ends here, so it is written with the old s and
        // level before both are moved on. The new segment takes the column's last level, which
        // differs from vFirst when the column holds an odd number of changes.
        if (vFirst != level || c.changed) {
            segmentText(s, i, level, firstSegment);
            firstSegment = false;
            level = vLast;
            s = i;
        }
        // No later column can bring a new sample, so the line stops here. i keeps its value and
        // marks the end of the last segment for the text below.
        if (columns.Next(i) == count - 1)
            break;
    }
    // The last segment is not closed by a change, so the loop never wrote its text. Only the logic
    // digit can be given here; a width would need the missing edge. i equals n when the loop ran
    // to its end, hence the limit to n - 1.
    if (m_paint.logicValues && texts) {
        const int end = std::min(i, n - 1);
        const QString text = level ? QStringLiteral("1") : QStringLiteral("0");
        if (s + minimumText < end && end - s >= metrics.horizontalAdvance(text))
            overlay->drawText(QRect(QPoint(x0 + s, yT), QPoint(x0 + end - 1, yB - 1)), Qt::AlignCenter, text);
    }
    widget->setPen(QPen(QColor(LabelColor(label.iColorIdx)), 1));
    widget->drawPolyline(path.constData(), path.size());
    DrawSymbolTicks(widget, path, channel, tickInterval, x0, w);
}

// Marks the symbol boundaries between edges with short vertical ticks. The clock restarts at each
// edge of the drawn path, so rounding does not add up over the row. A tick interval of 0 switches
// the ticks off, as DrawExpandedBusRow does for its channel rows.
void WaveformArea::DrawSymbolTicks(QPainter *widget, const QVector<QPoint> &path, int channel,
                                   quint64 tickInterval, int x0, int w)
{
    const WaveformTimeAxis &axis = m_model.axis;
    if (path.isEmpty() || tickInterval == 0 || axis.displayWidth == 0 ||
        !m_model.CurrentSummaryIndex()->Usable() || m_model.store.IsEmpty())
        return;
    // Pixels per symbol: 800 pixels showing a time of 40000 with an interval of 1000 give 20.
    // Under 4 pixels the ticks would run into one another and are left out.
    const double g = double(w) * double(tickInterval) / double(axis.displayWidth);
    if (g < 4)
        return;
    WaveformStoreReader reader(m_model.store);
    SummarySearch search(reader, m_model.CurrentSummaryIndex());
    RowBits mask;
    mask.SetBit(channel);
    const RowBits first = reader.Row(0) & mask;
    // A channel that never changes has no symbols.
    if (search.FindChange(0, reader.Count(), mask, first) >= reader.Count())
        return;

    // The symbol clock starts at the last change before the view.
    auto timeAt = [&reader](qint64 i) { return reader.Time(i); };
    // The search may give the sample after the view's start, so one step back is taken to get the
    // sample whose level holds at the left edge.
    qint64 d = WaveformTimeAxis::FindIndex(timeAt, 0, reader.Count() - 1, axis.displayStart);
    if (d > 0 && timeAt(d) > axis.displayStart)
        --d;
    const qint64 run = search.RunStart(d, 0, mask, reader.Row(d) & mask);
    // A run that begins at sample 0 begins with the capture and not with an edge, so it gives no
    // phase. Ticks then wait for the first edge in the path.
    bool haveOrigin = run > 0;
    double origin = x0;
    if (haveOrigin) {
        // The change is moved forward by whole intervals, which keeps its phase but leaves less
        // than one symbol to step over. A change at 100, a view from 1050 and an interval of 200
        // give 900, so the origin lies 150 time units left of x0.
        quint64 t = timeAt(run);
        if (t < axis.displayStart)
            t += (axis.displayStart - t) / tickInterval * tickInterval;
        origin =
            x0 - double(axis.displayStart - std::min(t, axis.displayStart)) * w / double(axis.displayWidth);
    }

    QPainterPath ticks;
    // The symbol's width rounded up to whole pixels, within a hundredth: 20.3 gives 21. An
    // edge-to-edge stretch no longer than this holds one symbol and needs no tick.
    const double longest = std::floor(g + 0.99);
    // The first tick lies one symbol after the edge, not on it, and none is set within a pixel of
    // the end, where it would merge with the next edge.
    auto stretch = [&](double from, int end, int yTick) {
        for (double x = from + g; end - x > 1 && x > 0; x += g) {
            ticks.moveTo(x, yTick - 1);
            ticks.lineTo(x, yTick + 1);
        }
    };
    int previousY = path.first().y();
    for (int k = 1; k < path.size(); ++k) {
        const QPoint &p = path[k];
        // A change of y between path points is an edge. The stretch before it is drawn at the old
        // y, and then the clock restarts at the edge's x.
        if (p.y() != previousY) {
            if (haveOrigin && p.x() - origin > longest)
                stretch(origin, p.x(), previousY);
            origin = p.x();
            haveOrigin = true;
            previousY = p.y();
        }
        if (k == path.size() - 1 && haveOrigin)
            stretch(origin, x0 + w, previousY);
    }
    widget->drawPath(ticks);
}

void WaveformArea::DrawBusRow(QPainter *widget, QPainter *overlay, const CHINFO &label, int x0, int y, int w,
                              int h)
{
    const std::vector<qint64> &table = m_model.axis.PixelTable();
    if (w <= 0 || h <= 0 || label.iChCount <= 0 || m_model.store.IsEmpty() || table.empty())
        return;
    WaveformStoreReader reader(m_model.store);
    PixelColumnReducer columns(reader, m_model.CurrentSummaryIndex(), table, MaskOf(label));
    const qint64 count = reader.Count();
    if (columns.Columns() == 0 || columns.First(0) >= count)
        return;
    const int yT = y + 2;
    const int yB = y + h - 2;
    const int yM = y + h / 2;
    const QFontMetrics metrics = overlay->fontMetrics();
    const bool texts = metrics.height() < h;
    // The text of value 0 in the label's format gives a rough minimum width, so that narrow
    // segments need no text of their own formatted. drawText still measures the real text before
    // drawing it.
    const int flags = (label.u32Flags & WaveformLabels::FlagPortOrGray) ? BusValueGrayCode : 0;
    const int referenceWidth =
        metrics.horizontalAdvance(FormatBusValue(flags, 0, label.iValueType, label.iChCount));
    auto drawText = [&](int s, int e, const RowBits &value) {
        const QString text = WaveformLabels::BusValueText(value, label, label.iValueType);
        if (e - s >= metrics.horizontalAdvance(text))
            overlay->drawText(QRect(QPoint(x0 + s, yT), QPoint(x0 + e - 1, yB - 1)), Qt::AlignCenter, text);
    };

    RowLines lines;
    // Splits an outline into straight pieces for RowLines; closed adds the piece from the last
    // point back to the first.
    auto shape = [&lines](std::initializer_list<QPoint> points, bool closed) {
        const QPoint *p = points.begin();
        for (size_t k = 1; k < points.size(); ++k)
            lines.Add(p[k - 1].x(), p[k - 1].y(), p[k].x(), p[k].y());
        if (closed)
            lines.Add(p[points.size() - 1].x(), p[points.size() - 1].y(), p[0].x(), p[0].y());
    };
    RowBits value = columns.Value(columns.First(0));
    int s = 0;
    const int n = std::min(w, columns.Columns());
    for (int i = 0; i < n; ++i) {
        const ColumnState c = columns.Column(i);
        // A segment ends where the column starts with another value than the one carried over, or
        // where the value changes inside the column. Both cases close the shape at column i.
        if (c.first != value || c.changed) {
            // The slant of the hexagon's corners: 2 pixels, or half the width for segments under 3
            // columns, so that the two ends cannot cross. A width of 2 gives 1, and a width of 1
            // gives 0, a plain box.
            const int j = i - s < 3 ? (i - s) / 2 : 2;
            if (s > 0)
                shape({{x0 + s + j, yB},
                       {x0 + s, yM},
                       {x0 + s + j, yT},
                       {x0 + i - j, yT},
                       {x0 + i, yM},
                       {x0 + i - j, yB}},
                      true);
            else
                shape({{x0 + j, yT}, {x0 + i - j, yT}, {x0 + i, yM}, {x0 + i - j, yB}, {x0 + j, yB}}, false);
            // Changes inside one column cannot be told apart, so they show as a full-height line.
            // The next segment then carries the column's last value.
            if (c.changed)
                shape({{x0 + i, yB}, {x0 + i, yT}}, false);
            if (s + referenceWidth < i && texts)
                drawText(s, i, value);
            value = c.last;
            s = i;
        }
        if (columns.Next(i) == count - 1)
            break;
    }

    // The open last segment, up to the data's end or the view's.
    const WaveformTimeAxis &axis = m_model.axis;
    const quint64 lastTime = reader.Time(count - 1);
    const quint64 viewEnd = axis.displayStart + axis.displayWidth;
    // x0 is passed as 0 so that e is a column number like s; shape and drawText add the row's x0
    // themselves.
    const TimeToX toX{axis.displayStart, axis.displayWidth, 0, w};
    const int e = toX.Of(std::min(lastTime, viewEnd));
    if (e != s) {
        const int j = e - s < 3 ? (e - s) / 2 : 2;
        // A last segment with the value zero is drawn as one line at mid-height and gets no text.
        if (value.IsZero()) {
            shape({{x0 + s, yM}, {x0 + e, yM}}, false);
        } else {
            // Three cases: data that ends inside the view gets a closing line at its end; a
            // segment that runs on past the view is closed at its left edge and open on the right;
            // one that also began at column 0 is just two rails.
            if (lastTime < viewEnd) {
                shape({{x0 + s, yT}, {x0 + e - j, yT}, {x0 + e - j, yM}, {x0 + e - j, yB}, {x0 + s, yB}},
                      false);
            } else if (s > 0) {
                shape({{x0 + e, yT}, {x0 + s, yT}, {x0 + s, yB}, {x0 + e, yB}}, false);
            } else {
                shape({{x0, yT}, {x0 + e, yT}}, false);
                shape({{x0, yB}, {x0 + e, yB}}, false);
            }
            if (texts)
                drawText(s, e, value);
        }
    }
    widget->setPen(QPen(QColor(LabelColor(label.iColorIdx)), 1));
    lines.Draw(widget);
}

// Draws the bus value as a curve with straight lines from point to point. Changes closer than half
// a column to the last drawn point are jumped over by search, so the cost follows the width of the
// row and not the number of changes.
void WaveformArea::DrawBusChartRow(QPainter *widget, QPainter *, const CHINFO &label, int x0, int y, int w,
                                   int h)
{
    const WaveformTimeAxis &axis = m_model.axis;
    if (w <= 0 || h <= 0 || label.iChCount <= 0 || m_model.store.IsEmpty() || axis.displayWidth == 0)
        return;
    const int n = label.iChCount;
    // In floating point: 2^n - 1 does not fit an integer for 64 channels.
    const double fullScale = std::ldexp(1.0, n) - 1.0;
    const int usable = h - 4;
    int baseline = y + h - 2;
    const bool signedChart = label.iValueType == VALUE_CHART_SIGNED;
    if (signedChart)
        baseline -= usable / 2;
    auto yOf = [&](double v) {
        // The upper half of the range is read as two's complement: with 8 channels 200 becomes 200
        // - 255 - 1 = -56. With h = 44 that lies 9 pixels below the middle baseline, while the
        // unsigned chart puts 200 at 31 pixels above the bottom one.
        if (signedChart && v >= std::ldexp(1.0, n - 1))
            v -= fullScale + 1.0;
        return int(std::lround(baseline - v / fullScale * usable));
    };
    WaveformStoreReader reader(m_model.store);
    SummarySearch search(reader, m_model.CurrentSummaryIndex());
    const RowBits mask = MaskOf(label);
    const qint64 count = reader.Count();
    const quint64 lastTime = reader.Time(count - 1);
    const TimeToX toX{axis.displayStart, axis.displayWidth, x0, w};
    const int xEnd = toX.Of(std::min(lastTime, axis.displayStart + axis.displayWidth));
    auto xOf = [&](quint64 t) { return std::min(toX.Of(t), xEnd); };
    auto timeAt = [&reader](qint64 i) { return reader.Time(i); };

    // The axis' rows are limited to existing samples and last is never before first, so the reads
    // below stay inside the store.
    const qint64 first = std::min(std::max<qint64>(axis.firstVisibleRow, 0), count - 1);
    const qint64 last = std::min(std::max<qint64>(axis.lastVisibleRow, first), count - 1);
    QPainterPath path;
    RowBits row = reader.Row(first) & mask;
    path.moveTo(xOf(reader.Time(first)), yOf(BusValue(row, label)));
    // Half a column in time units: a display width of 8000 on 800 pixels gives 5.
    const quint64 half = axis.displayWidth / quint64(w) / 2;
    quint64 accepted = reader.Time(first);
    qint64 j = search.FindChange(first, last + 1, mask, row);
    while (j <= last) {
        const quint64 t = timeAt(j);
        if (t > accepted + half) {
            row = reader.Row(j) & mask;
            path.lineTo(xOf(t), yOf(BusValue(row, label)));
            accepted = t;
            j = search.FindChange(j, last + 1, mask, row);
            continue;
        }
        // Changes within half a column of the last drawn one are skipped: go
        // to the first sample after that half column and on to its change.
        qint64 k = WaveformTimeAxis::FindIndex(timeAt, j, last, accepted + half + 1);
        // The sample found may still lie within the half column. If it is the last visible one
        // there is nothing left to draw; otherwise the next one is taken.
        if (timeAt(k) <= accepted + half) {
            if (k >= last)
                break;
            ++k;
        }
        const RowBits at = reader.Row(k) & mask;
        // Sample k may itself be a change, which a search starting at k with k's own value would
        // miss, so it is compared with its predecessor first.
        j = (reader.Row(k - 1) & mask) != at ? k : search.FindChange(k, last + 1, mask, at);
    }
    widget->setPen(QPen(QColor(LabelColor(label.iColorIdx)), 1));
    widget->setBrush(Qt::NoBrush);
    widget->drawPath(path);
}

CHINFO WaveformArea::ChannelRowOf(const CHINFO &label, qint32 &channel, QPainter *overlay) const
{
    CHINFO one = label;
    one.iLabelType = LABEL_CHANNEL;
    one.iChCount = 1;
    // The copy points at the caller's variable, so channel must outlive the returned label. That
    // is why it comes in by reference. With channel colours on, the overlay's pen is changed as
    // well and the caller has to restore it.
    one.piChList = &channel;
    if (m_paint.channelColours) {
        one.iColorIdx = WaveformLabels::DefaultChannelColor(channel);
        overlay->setPen(QColor(LabelColor(one.iColorIdx)));
    }
    return one;
}

void WaveformArea::DrawExpandedBusRow(QPainter *widget, QPainter *overlay, const CHINFO &label, int x0, int y,
                                      int w, int h)
{
    const int n = label.iChCount;
    if (n <= 0)
        return;
    // The height is split into n channel rows of f and a value row that takes the rest: h = 100
    // with 8 channels gives f = 10 and top = 18. The channel rows then start at y + 20 and end at
    // the row's bottom.
    const int f = (h - 2) / (n + 1);
    const int top = h - n * f - 2;
    const bool visible = w > 0 && !m_model.store.IsEmpty() && m_model.axis.HasPixelTable();
    if (visible) {
        if (label.iValueType == VALUE_CHART_UNSIGNED || label.iValueType == VALUE_CHART_SIGNED)
            DrawBusChartRow(widget, overlay, label, x0, y, w, top);
        else
            DrawBusRow(widget, overlay, label, x0, y, w, top);
    }
    if (!visible || f <= 0)
        return;
    const QPen pen = overlay->pen();
    for (int k = 0; k < n; ++k) {
        qint32 channel = label.piChList[k];
        const CHINFO one = ChannelRowOf(label, channel, overlay);
        DrawChannelRow(widget, overlay, one, x0, y + h - n * f + k * f, w, f, 0);
    }
    overlay->setPen(pen);
}
