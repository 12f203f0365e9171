// WaveformArea: decoder rows (the results of a decode label's decoder) and
// stacked oscilloscope rows.

#include "waveform/ui/WaveformArea.h"

#include "app/core/FormatHelpers.h"
#include "waveform/core/DecodeRowSource.h"
#include "waveform/core/LabelPalette.h"
#include "waveform/core/WaveformStoreReader.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Draws decoder results and oscilloscope traces into a row's rectangle, with shapes mostly going
// to the painter called widget and text to overlay. DrawExpandedDecodeRow splits a row into the
// decoder's strip, drawn by DrawDecodeRow, and one strip per line. DrawDsoRow validates the
// channel record and sends it by sample format to DrawDsoTrace, which reduces the samples to a few
// points per pixel column over the graticule. Times are mapped linearly from the axis's display
// range to the row's width. Colour words hold red in the lowest byte, then green, then blue.
QColor ColourWord(quint32 word)
{
    return QColor(int(word & 0xFF), int((word >> 8) & 0xFF), int((word >> 16) & 0xFF));
}

const QColor Analyzing(0, 138, 198);
const QColor DarkRed(128, 0, 0);
const QColor GraticuleColour(0, 128, 128);

} // namespace

// Shows one of four things: a busy band, the plugin's own graphics, the result groups, or an error
// band. Results are stored in groups whose length is in the state byte of their first entry, so
// the loop steps from group to group. Groups narrower than a pixel are merged, which limits the
// drawing work when zoomed far out.
void WaveformArea::DrawDecodeRow(QPainter *widget, QPainter *overlay, const CHINFO &label, int x0, int y,
                                 int w, int h, int index)
{
    const WaveformTimeAxis &axis = m_model.axis;
    if (w <= 0 || h <= 0 || axis.displayWidth == 0)
        return;
    const int mid = y + h / 2;
    const qint64 count = m_model.store.RecordCount();
    WaveformStoreReader reader(m_model.store);
    const quint64 start = axis.displayStart;
    const quint64 duration = axis.displayWidth;
    const quint64 lastTime = count > 0 ? reader.Time(count - 1) : 0;
    // Results are drawn only as far as there is data, so a capture that ends inside the view
    // leaves the rest of the row empty.
    const quint64 dataEnd = std::min(lastTime, start + duration);
    auto xOf = [&](quint64 t) {
        // The times are unsigned, so t - start would wrap around for earlier times; these are
        // pinned to the left edge instead.
        if (t <= start)
            return x0;
        return x0 + int(double(t - start) * double(w) / double(duration));
    };
    const int xEnd = xOf(dataEnd);
    const QRect band(QPoint(x0, y), QPoint(xEnd - 1, y + h - 1));
    const QColor colour(LabelColor(label.iColorIdx));

    overlay->setBackgroundMode(Qt::TransparentMode);
    overlay->setPen(Qt::black);
    widget->setPen(colour);
    const QBrush brush = widget->brush();

    DecodeRowSource *decoder = m_model.labels.Decoder(index);
    qint64 first = 0, last = -1;
    const bool found = decoder && decoder->FindResultRange(start, dataEnd, first, last);
    // Busy is tested before the results are used, so a row under analysis shows the band rather
    // than partial results.
    if (decoder && decoder->IsBusy()) {
        widget->fillRect(band, Analyzing);
        overlay->setPen(Qt::yellow);
        overlay->drawText(band, Qt::AlignCenter, tr("Analyzing..."));
        return;
    }
    if (decoder && decoder->HasResults() && found && label.iDecodeIdx >= 0) {
        if (decoder->DrawsOwnRows()) {
            decoder->DrawPluginGraphics(widget, overlay, label, x0, y, w, h, start, start + duration);
            return;
        }
        const quint8 *states = decoder->ResultStateBytes();
        const qint64 results = decoder->ResultCount();
        // An index outside the results reads as 0, which means group length 0 and ends the loops
        // below.
        auto state = [&](qint64 i) { return i >= 0 && i < results && states ? states[i] : quint8(0); };
        // A group that ends with the results lasts to the end of the data
        // (its end would otherwise read as time 0 and the group be lost).
        auto timeOf = [&](qint64 i) {
            return i < results ? decoder->ResultTime(i)
                               : std::max(lastTime, results > 0 ? decoder->ResultTime(results - 1) : 0);
        };
        auto resultX = [&](quint64 t) {
            if (t > dataEnd)
                return xEnd;
            const int x = xOf(t);
            return x < 0 ? x0 + w : x;
        };
        const int mWidth = overlay->fontMetrics().horizontalAdvance(QLatin1Char('M'));
        // The time one pixel into the row. A group ending earlier is skipped without moving a, so
        // the next group drawn also covers it. At 1000 pixels for 1000000 ps, a group ending 400
        // ps after start is merged this way.
        quint64 threshold = start + duration / quint64(w);
        qint64 a = first;
        int gx = x0, ex = x0, lx = x0;
        QPainterPath outline;
        for (qint64 i = first; i <= last;) {
            // A length of 0 would never advance i, so it ends the loop.
            const int u = state(i) & DecodeRowSource::GroupLengthMask;
            if (u == 0)
                break;
            const qint64 next = i + u;
            if (timeOf(next) < threshold) {
                i = next;
                continue;
            }
            // The next block must end at least one pixel past gx, which here still holds the
            // previous block's left edge. With gx 20 pixels into the row, 1000 pixels and 1000000
            // ps, the limit is start + 21000.
            threshold = start + quint64(double(gx - x0 + 1) * double(duration) / double(w));
            bool active = false;
            // Walks through the merged groups from a on to see whether one of them was not idle.
            for (qint64 g = a; g < next;) {
                const int len = state(g) & DecodeRowSource::GroupLengthMask;
                active = active || !(state(g) & DecodeRowSource::IdleBit);
                if (len == 0)
                    break;
                g += len;
            }
            const int xs = resultX(timeOf(a));
            const int xe = resultX(std::max(timeOf(a), timeOf(next)));
            // Neither edge may go back behind what is already drawn, so blocks do not overlap.
            gx = std::max(xs, ex);
            ex = std::max(xe, ex);
            // The last entry decides whether the block is idle. If something active was merged
            // into it, a vertical line keeps that visible.
            if (state(next - 1) & DecodeRowSource::IdleBit) {
                if (active)
                    widget->drawLine(gx, y, gx, y + h);
                widget->drawLine(lx, mid, ex, mid);
                lx = ex;
            } else if (gx != 0 && ex - gx < 5) {
                // Under 5 pixels there is no room for the slanted ends, so a plain black box with
                // the row's outline is drawn.
                widget->drawLine(lx, mid, gx, mid);
                widget->setBrush(Qt::black);
                widget->drawRect(QRect(QPoint(gx, y), QPoint(ex - 1, y + h - 1)));
                lx = ex;
            } else if (gx != 0) {
                LA_DECODE_DATA row;
                decoder->ResultRow(i, row);
                QPolygon box;
                // A hexagon with 2-pixel slants and its points on the middle line. It is filled
                // without a pen first; the polyline then draws the idle line from lx and the
                // outline in one go.
                box << QPoint(gx, mid) << QPoint(gx + 2, y) << QPoint(ex - 2, y) << QPoint(ex, mid)
                    << QPoint(ex - 2, y + h) << QPoint(gx + 2, y + h);
                widget->setBrush(ColourWord(row.u32BackColor));
                widget->setPen(Qt::NoPen);
                widget->drawPolygon(box);
                widget->setPen(colour);
                QPolygon line;
                line << QPoint(lx, mid) << box << QPoint(gx, mid);
                widget->drawPolyline(line);
                lx = ex;
                // Text needs more room than one M. If the whole text does not fit, it is aligned
                // left so that its beginning stays readable.
                if (ex - gx > mWidth) {
                    const QRect textBox(QPoint(gx + 2, y + 1), QPoint(ex - 3, y + h - 1));
                    const bool narrow =
                        textBox.width() < overlay->fontMetrics().horizontalAdvance(row.strText);
                    overlay->setPen(ColourWord(row.u32TextColor));
                    overlay->drawText(textBox, Qt::AlignVCenter | (narrow ? Qt::AlignLeft : Qt::AlignHCenter),
                                      row.strText);
                }
            }
            a = next;
            i = next;
        }
        // Continues the middle line to the end of the data, which also covers trailing groups that
        // were merged but never drawn.
        if (lx != xEnd)
            widget->drawLine(lx, mid, xEnd, mid);
        widget->setBrush(brush);
        return;
    }
    // Reached without usable results. The text tells a capture of fewer than 4 records from a
    // failed analysis; a row with a negative iDecodeIdx gets the band alone.
    widget->fillRect(band, DarkRed);
    if (label.iDecodeIdx >= 0) {
        overlay->setPen(Qt::yellow);
        overlay->drawText(band, Qt::AlignCenter, count < 4 ? tr("No Waveform!!") : tr("Analysis Error!!"));
    }
    widget->setBrush(brush);
}

void WaveformArea::DrawExpandedDecodeRow(QPainter *widget, QPainter *overlay, const CHINFO &label, int x0,
                                         int y, int w, int h, int index)
{
    DecodeRowSource *decoder = m_model.labels.Decoder(index);
    // The decoder's lines; a protocol capture's bus whose decoder is not
    // bound still shows the lines its setting names.
    const QVector<qint32> lines = m_model.labels.DrawnChannels(index);
    if (lines.isEmpty())
        return;
    const qint32 *map = lines.constData();
    const int n = lines.size();
    // The row is shared by n lines and the decoder, less 2 pixels of gap. For h = 100 and n = 3, f
    // is 98 / 4 = 24, the decoder gets 100 - 72 - 2 = 26, and the lines start at y + 28, 52 and
    // 76, ending exactly at y + 100.
    const int f = (h - 2) / (n + 1);
    DrawDecodeRow(widget, overlay, label, x0, y, w, h - n * f - 2, index);
    const qint64 rate = decoder ? decoder->SampleRate() : 0;
    const qint32 symbol = decoder ? decoder->SymbolLength() : 0;
    // The duration of one symbol in ps: a rate of 100000000 and 8 samples give 10000 * 8 = 80000.
    // Without a decoder, or with an unknown rate or length, it is 0.
    const quint64 interval = rate > 0 && symbol > 0 ? quint64(1000000000000LL / rate) * quint64(symbol) : 0;
    // A row too low for its lines still shows the decoder strip drawn above.
    if (f <= 0)
        return;
    const QPen pen = overlay->pen();
    for (int k = 0; k < n; ++k) {
        qint32 channel = map[k];
        const CHINFO one = ChannelRowOf(label, channel, overlay);
        const int top = y + h - n * f + k * f;
        if (IsChannelPresent(channel))
            DrawChannelRow(widget, overlay, one, x0, top, w, f, interval);
        else
            DrawUnavailableRow(overlay, one, x0, top, w, f);
    }
    overlay->setPen(pen);
}

void WaveformArea::DrawDsoRow(QPainter *widget, QPainter *overlay, const CHINFO &label, int x0, int y, int w,
                              int h)
{
    if (w <= 0 || h <= 0 || label.iChCount <= 0)
        return;
    const int record = label.piChList[0] - WaveformAreaModel::FirstDsoChannel;
    const LA_DSO_CHANNEL *channels = m_model.DsoChannels();
    const bool valid = channels && record >= 0 && record < m_model.DsoChannelCount();
    const LA_DSO_CHANNEL *r = valid ? &channels[record] : nullptr;
    const int format = r ? r->SampleFormat : 0;
    // Format 0 (old waveform files' kinds 4 and above 7) holds offset 8-bit
    // samples like 2 to 7.
    const bool known = format >= 0 && format <= 8;
    // A record whose offsets and scale are all zero counts as not filled in, like one without
    // samples.
    if (!r || (r->LevelOffset == 0 && r->OffsetMilliVolts == 0 && r->MilliVoltsPerLevel == 0) ||
        !r->Samples || WaveformAreaModel::DsoSampleCount(*r) <= 0 || !known) {
        DrawUnavailableRow(overlay, label, x0, y, w, h);
        const QString text = tr("No Waveform!!");
        const QFontMetrics metrics = overlay->fontMetrics();
        QRect box(0, 0, metrics.horizontalAdvance(text) + 10, metrics.height());
        box.moveCenter(QRect(x0, y, w, h).center());
        overlay->fillRect(box, Qt::black);
        overlay->drawText(QRect(QPoint(x0, y), QPoint(x0 + w - 1, y + h - 1)), Qt::AlignCenter, text);
        return;
    }
    if (format == 1)
        DrawDsoTrace16(widget, overlay, label, x0, y, w, h);
    else if (format == 8)
        DrawDsoTraceDouble(widget, overlay, label, x0, y, w, h);
    else
        DrawDsoTrace(widget, overlay, label, x0, y, w, h, *r);
}

// Indexes the channel array without a check of its own, so it may be called only after DrawDsoRow
// has validated the record.
void WaveformArea::DrawDsoTrace16(QPainter *widget, QPainter *overlay, const CHINFO &label, int x0, int y,
                                  int w, int h)
{
    const int record = label.piChList[0] - WaveformAreaModel::FirstDsoChannel;
    DrawDsoTrace(widget, overlay, label, x0, y, w, h, m_model.DsoChannels()[record]);
}

void WaveformArea::DrawDsoTraceDouble(QPainter *widget, QPainter *overlay, const CHINFO &label, int x0, int y,
                                      int w, int h)
{
    const int record = label.piChList[0] - WaveformAreaModel::FirstDsoChannel;
    DrawDsoTrace(widget, overlay, label, x0, y, w, h, m_model.DsoChannels()[record]);
}

void WaveformArea::DrawDsoTrace(QPainter *widget, QPainter *overlay, const CHINFO &label, int x0, int y,
                                int w, int h, const LA_DSO_CHANNEL &r)
{
    const WaveformTimeAxis &axis = m_model.axis;
    const int record = label.piChList[0] - WaveformAreaModel::FirstDsoChannel;
    const WaveformAreaModel::DsoRange range = m_model.DsoVisibleRange(record);
    const double period = double(r.SamplePeriodPs);
    // Without a time range, a sample period or visible samples only the graticule is drawn. This
    // comes before the clip is set, so there is none to undo.
    if (axis.displayWidth == 0 || period <= 0 || range.last < range.first) {
        DrawDsoGraticule(widget, overlay, label, x0, y, w, h);
        return;
    }
    widget->setClipRect(QRect(QPoint(x0, y), QPoint(x0 + w - 1, y + h - 1)));
    // Time per pixel column in ps, at least 1 so that the column boundary keeps advancing.
    const double m = std::max(1.0, std::floor(double(axis.displayWidth) / w));
    const double tt = double(axis.triggerTime);
    const double delta = double(m_model.dsoDelay);
    const double before = double(r.TriggerSample - range.first) * period;
    // The time of the first visible sample, counted back from the trigger and not below 0. With
    // trigger sample 1000, first sample 400, period 1000, trigger time 1000000 and no delay, it is
    // 1000000 - 600000 = 400000.
    const double t0 = before - delta > tt ? 0.0 : tt + delta - before;
    auto xOf = [&](double t) {
        if (t < double(axis.displayStart))
            return x0;
        return x0 + int(double(w) * (t - double(axis.displayStart)) / double(axis.displayWidth));
    };

    // Voltage of a raw sample, and its y in a row of 8 divisions.
    const double p = r.ProbeFactor;
    const double d0 = r.LevelOffset, d1 = r.OffsetMilliVolts, d2 = r.MilliVoltsPerLevel, d3 = r.DisplayOffset;
    const double microvolts = label.u64VoltPerDiv == 0 ? 1e6 : double(label.u64VoltPerDiv);
    const int format = r.SampleFormat;
    double perDivision;
    std::function<double(qint64)> volts;
    // perDivision must be in the unit that volts returns. Formats 1 and 8 use microvolts /
    // 1000000, the 8-bit formats microvolts / 1000, so the default of 1000000 becomes 1 or 1000.
    if (format == 1 || format == 8) {
        perDivision = microvolts / 1e6;
        if (format == 1) {
            const qint16 *s = static_cast<const qint16 *>(r.Samples);
            volts = [=](qint64 i) { return p * (d2 * (s[i] - d0) + d1) - d3; };
        } else {
            const double *s = static_cast<const double *>(r.Samples);
            volts = [=](qint64 i) { return p * (d2 * (s[i] - d0) + d1) - d3; };
        }
    } else {
        // Rounded down to an eighth; a setting below 125 would become 0 and lead to a division by
        // zero in yOf, so it falls back to 1000 per division.
        const double eight = std::floor(microvolts / 1000.0 * 8.0);
        perDivision = (eight > 0 ? eight : 8000.0) / 8.0;
        const quint8 *s = static_cast<const quint8 *>(r.Samples);
        // Format 6 adds LevelOffset / 1000 to the voltage offset, while the other 8-bit formats
        // subtract it from the raw level.
        if (format == 6)
            volts = [=](qint64 i) { return p * (d2 * (s[i] - 128.0) + d0 / 1000.0 + d1) - d3; };
        else
            volts = [=](qint64 i) { return p * (d2 * (s[i] - 128.0 - d0) + d1) - d3; };
    }
    const double e = h - 4;
    const double yB = y + h - 2;
    const double offset = label.iDsoOffset / 10.0;
    auto yOf = [&](double v) {
        // The row's 8 divisions span h - 4 pixels. For y = 0, h = 100 and no offset, 0 volts lands
        // at 98 - 48.5 = 49.5, rounded to 50, and one division more at 38.
        return int(
            std::lround(yB - (e * (v + (offset + 4) * perDivision) + 4 * perDivision) / (8 * perDivision)));
    };

    QVector<QPoint> points;
    const qint64 columnsWanted = std::max<qint64>(1, qint64(period * double(range.last - range.first) / m));
    qint64 closed = 0;
    double boundary = t0 + m;
    int columnX = xOf(t0);
    double vFirst = volts(range.first), vMax = vFirst, vMin = vFirst, vPrevious = vFirst;
    for (qint64 i = range.first + 1; i <= range.last && closed < columnsWanted; ++i) {
        const double t = t0 + period * double(i - range.first);
        const double v = volts(i);
        // Samples within one pixel column only widen its range, so a short spike survives however
        // many samples share the column.
        if (t < boundary) {
            vMax = std::max(vMax, v);
            vMin = std::min(vMin, v);
            vPrevious = v;
            continue;
        }
        // First, maximum, minimum and last value, all at the same x: the column becomes a vertical
        // stroke that joins its neighbours at the right heights.
        points << QPoint(columnX, yOf(vFirst)) << QPoint(columnX, yOf(vMax)) << QPoint(columnX, yOf(vMin))
               << QPoint(columnX, yOf(vPrevious));
        ++closed;
        vFirst = vMax = vMin = vPrevious = v;
        boundary += m;
        columnX = xOf(t);
    }
    DrawDsoGraticule(widget, overlay, label, x0, y, w, h);
    // The graticule goes first so the trace lies on top of it, and since it changes the painter's
    // pen, the trace's pen is set only here.
    widget->setPen(QPen(QColor(LabelColor(label.iColorIdx)), 1));
    widget->drawPolyline(points.constData(), points.size());
    widget->setClipping(false);
}

void WaveformArea::DrawDsoGraticule(QPainter *widget, QPainter *overlay, const CHINFO &label, int x0, int y,
                                    int w, int h)
{
    const int f = h / 8;
    const int c = y + h / 2;
    widget->setPen(QPen(GraticuleColour, 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    for (int k = -4; k <= 4; ++k)
        widget->drawLine(x0, c + k * f, x0 + w, c + k * f);

    // A setting of 0 means 1000000, the same default as in DrawDsoTrace, so the text and the
    // trace's scale agree.
    qint64 scaled = label.u64VoltPerDiv == 0 ? 1000000 : qint64(label.u64VoltPerDiv);
    const QString unit = FormatVoltageText(scaled);
    const double offset = label.iDsoOffset / 10.0;
    const QString text = QStringLiteral("%1 ").arg(scaled) + unit + QStringLiteral("/Div \nOffset ") +
                         QStringLiteral("%1 Scale ").arg(offset);
    overlay->setFont(m_rulerFont);
    overlay->drawText(QRect(QPoint(x0, y), QPoint(x0 + w - 1, y + h - 1)), Qt::AlignRight | Qt::AlignTop,
                      text);
    // Puts the area's normal font back, since the overlay is shared with the rows drawn
    // afterwards.
    overlay->setFont(m_areaFont);

    const QColor colour(LabelColor(label.iColorIdx));
    // The y of 0 volts: an offset of 10 is one division and moves it up by f. If it falls outside
    // the row, the arrow is pinned to the top or bottom edge and points that way; otherwise it
    // points right at the zero level.
    const double yo = c - offset * f;
    QPolygon arrow;
    if (yo < y)
        arrow << QPoint(x0 + 6, y) << QPoint(x0 + 12, y + 6) << QPoint(x0, y + 6);
    else if (yo > y + h)
        arrow << QPoint(x0 + 6, y + h) << QPoint(x0 + 12, y + h - 6) << QPoint(x0, y + h - 6);
    else
        arrow << QPoint(x0, int(yo) - 9) << QPoint(x0, int(yo) + 9) << QPoint(x0 + 9, int(yo));
    widget->setPen(colour);
    widget->setBrush(colour);
    widget->drawPolygon(arrow);
    widget->setBrush(Qt::NoBrush);
}
