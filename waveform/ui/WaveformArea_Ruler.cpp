// WaveformArea: the time ruler, the cursors, the hover information and the
// drag measurement.

#include "waveform/ui/WaveformArea.h"

#include "app/core/EnvSettings.h"
#include "app/core/FormatHelpers.h"
#include "waveform/core/DecodeRowSource.h"
#include "waveform/core/LabelPalette.h"
#include "waveform/core/PulseMeasure.h"
#include "waveform/core/TimeRulerLayout.h"
#include "waveform/core/WaveformStoreReader.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QPainter>
#include <QPolygon>
#include <QToolTip>

#include <algorithm>

namespace {

const QColor RulerBackground(192, 192, 192);
const QColor GridColour(0, 128, 128);
const QColor MeasureGray(160, 160, 164);

// When the last value tooltip was shown, for all areas of the program.
QElapsedTimer &LastTooltip()
{
    // Created at the first call and not started, so isValid() is false until a tooltip pass has
    // run and the first one is not held back.
    static QElapsedTimer timer;
    return timer;
}

} // namespace

// Puts the background, grid lines and ticks on the widget and the texts on the overlay. The
// overlay's font is switched on the way and left at m_areaFont for whatever is drawn next.
void WaveformArea::DrawTimeRuler(QPainter *widget, QPainter *overlay)
{
    const QRect &r = RulerRect;
    const int spacing = rulerSpacing;
    const int c = r.bottom() - 1;
    const int d = r.height();
    overlay->setFont(m_rulerFont);
    widget->fillRect(QRect(QPoint(r.left(), r.top() - 1), QPoint(r.right() - 1, r.bottom() - 2)),
                     RulerBackground);

    const TimeRulerLayout layout = TimeRulerLayout::Compute(m_model.axis, spacing);
    widget->setPen(QPen(GridColour, 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    for (const TimeRulerLayout::Major &m : layout.majors)
        widget->drawLine(m.x, ViewRect.top(), m.x, ViewRect.bottom());
    for (const TimeRulerLayout::Major &m : layout.majors) {
        // The box is one spacing wide and centred on the grid line, in the ruler's upper half: a
        // spacing of 100 at x = 300 covers 250 to 349.
        const QRect box(QPoint(m.x - spacing / 2, r.top() + 1),
                        QPoint(m.x - spacing / 2 + spacing - 1, r.top() + 1 + (d / 2 - 1) - 1));
        overlay->drawText(box, Qt::AlignCenter, m.text);
    }
    widget->setPen(QPen(Qt::black, 1));
    for (const TimeRulerLayout::Minor &m : layout.minors) {
        const int k = m.step % 4;
        // Ticks grow up from the base line c in three lengths: every fourth step the longest, the
        // step halfway between shorter and the odd ones the shortest. With d = 35 these are 11, 7
        // and 5 pixels.
        const int top = k == 0 ? c - d / 3 : (k == 2 ? c - d / 5 : c - d / 7);
        widget->drawLine(m.x, top, m.x, c);
    }
    if (layout.arrow) {
        const int xt = layout.triggerX;
        QPolygon arrow;
        arrow << QPoint(xt, c) << QPoint(xt - 5, c - 5) << QPoint(xt + 4, c - 4) << QPoint(xt, c);
        widget->setPen(Qt::red);
        widget->setBrush(Qt::red);
        widget->drawPolygon(arrow);
        widget->setBrush(Qt::NoBrush);
    }
    // A capture time of 0 means that none is known, and no text is drawn. Otherwise it is read as
    // milliseconds since the epoch and shown as local time left of the ruler, over the label and
    // channel columns.
    if (m_model.axis.captureTime != 0) {
        overlay->setFont(m_areaFont);
        const QString time = QDateTime::fromMSecsSinceEpoch(qint64(m_model.axis.captureTime))
                                 .toString(QStringLiteral("hh:mm:ss.zzz"));
        overlay->drawText(
            QRect(QPoint(LabelColumnRect.left(), r.top() + 1), QPoint(ChannelColumnRect.right() - 1, c - 1)),
            Qt::AlignLeft | Qt::AlignVCenter, tr("Acquired: ") + time);
    }
    overlay->setFont(m_areaFont);
}

void WaveformArea::DrawCursorTag(QPainter *overlay, int x, int top, int colour, int height)
{
    // The colour is limited to 0..15 before it is used as an index. A height below the image's
    // cuts the tag off at the bottom instead of scaling it.
    const QImage &tag = m_cursorTags[size_t(qBound(0, colour, 15))];
    overlay->drawImage(QPoint(x - 4, top), tag, QRect(0, 0, tag.width(), std::min(height, tag.height())));
}

void WaveformArea::DrawCursors(QPainter *widget, QPainter *overlay, int)
{
    const QColor background = IsPAPage() ? QColor(203, 230, 230) : QColor(200, 229, 255);
    widget->fillRect(HeaderRect, background);
    // The tags' rows of the overlay are cleared; within the header strip, so
    // that the ruler's texts below stay whole.
    overlay->fillRect(QRect(QPoint(HeaderRect.left(), HeaderRect.top()),
                            QPoint(HeaderRect.right(), std::min(HeaderRect.top() + 18, HeaderRect.bottom()))),
                      background);
    overlay->setFont(m_cursorFont);
    const int tagTop = HeaderRect.bottom() - 18;
    // Line and tag are separate flags, so a mark can have one without the other. The order
    // matters: line first, then the tag over it, and the letter last so that it stays readable on
    // the tag.
    for (const WaveformCursors::Mark &m : m_model.cursors.Layout(m_model.axis)) {
        const int colour = CursorColorIndex[size_t(m.index)];
        if (m.line) {
            overlay->setPen(QColor(LabelColor(colour)));
            overlay->drawLine(m.x, RulerRect.top() - 2, m.x, ViewRect.bottom());
        }
        if (m.tag)
            DrawCursorTag(overlay, m.x, tagTop, colour, m.tagHeight);
        if (m.line) {
            const QChar letter(QLatin1Char(char('A' + m.index)));
            // B and D get a box 2 pixels wider than the other letters, which moves the centred
            // letter 1 pixel to the right on the tag.
            const int right = (letter == QLatin1Char('B') || letter == QLatin1Char('D')) ? m.x + 6 : m.x + 4;
            overlay->setPen(QColor(LabelColor(CursorTextColorIndex[size_t(colour)])));
            overlay->drawText(QRect(QPoint(m.x - 4, tagTop), QPoint(right, HeaderRect.bottom() - 1)),
                              Qt::AlignHCenter | Qt::AlignTop, QString(letter));
        }
    }
    overlay->setFont(m_areaFont);
}

// Returns the type of the row at the widget's y and sets index to its label, or returns -1 with
// both outputs at -1 below the last row. A channel row of an expanded bus or decoder reports
// LABEL_CHANNEL, with index still naming the parent label.
int WaveformArea::HitTestLabelRow(int y, int &index, int &channel) const
{
    index = -1;
    channel = -1;
    const int local = y - LabelColumnRect.top();
    const WaveformLabels &labels = m_model.labels;
    for (int i = 0; i < labels.Count(); ++i) {
        const CHINFO &l = labels.Label(i);
        const int top = RowTop(i);
        // The first row whose bottom edge reaches y is taken, which relies on the rows being
        // stacked from top to bottom in index order.
        if (top + l.iHeight - 1 < local)
            continue;
        index = i;
        if (l.iLabelType != LABEL_BUS && l.iLabelType != LABEL_DECODE) {
            channel = l.iChCount > 0 ? l.piChList[0] : -1;
            return l.iLabelType;
        }
        if (!(l.u32Flags & WaveformLabels::FlagExpanded))
            return l.iLabelType;
        const QVector<qint32> list = labels.DrawnChannels(i);
        const int n = list.size();
        if (n == 0)
            return l.iLabelType;
        const int g = (l.iHeight - 2) / (n + 1);
        const int h = l.iHeight - n * g - 2;
        const int o = local - top;
        // A hit in the value part above the channel rows counts as the bus or decoder itself, and
        // channel stays -1.
        if (o <= h)
            return l.iLabelType;
        channel = list[std::min((o - h) / (g + 2), n - 1)];
        return LABEL_CHANNEL;
    }
    return -1;
}

// The outputs are written only on success, so callers must set their own start values or test the
// result.
bool WaveformArea::FindPulseAround(quint64 t, int channel, quint64 &start, quint64 &end, int &level) const
{
    PulseMeasure::Pulse pulse;
    if (!PulseMeasure(m_model.store, m_model.CurrentSummaryIndex()).FindPulseAround(t, channel, pulse))
        return false;
    start = pulse.start;
    end = pulse.end;
    level = pulse.level;
    return true;
}

// Reads the mouse position itself instead of taking it from an event, so each call follows the
// pointer. Over the ruler it shows the time from the trigger; over the rows it shows the pulse,
// bus value or decoded text under the pointer.
void WaveformArea::DrawHoverInfo(QPainter *widget)
{
    if (m_model.gate.IsBusy() || m_model.labels.Count() == 0)
        return;
    const QPoint global = QCursor::pos();
    const QPoint p = mapFromGlobal(global);
    if (!QRect(QPoint(ViewRect.left(), RulerRect.top()), QPoint(RulerRect.right(), ViewRect.bottom()))
             .contains(p))
        return;
    widget->setPen(Qt::red);
    widget->drawLine(p.x(), RulerRect.top(), p.x(), RulerRect.bottom());
    if (p.y() <= RulerRect.bottom()) {
        // Both times are converted before subtracting, because positions before the trigger give
        // negative values and an unsigned difference would wrap.
        const double t = double(XToTimeStamp(p.x())) - double(GetTriggerTimeStamp());
        QToolTip::showText(global, FormatEngineeringValue(t, 12, true), this);
        return;
    }
    const int lastBottom = LabelColumnRect.top() + RowTop(m_model.labels.Count() - 1) +
                           m_model.labels.Label(m_model.labels.Count() - 1).iHeight - 1;
    if (p.y() > lastBottom || m_model.store.IsEmpty() || !m_paint.valueTooltip) {
        QToolTip::hideText();
        return;
    }
    QElapsedTimer &last = LastTooltip();
    // A visible tooltip is kept for 200 ms before it is worked out again, so that frequent
    // repaints neither flicker nor repeat the sample searches.
    if (last.isValid() && last.elapsed() <= 200 && QToolTip::isVisible())
        return;
    const quint64 t = XToTimeStamp(p.x());
    int index = -1, channel = -1;
    QString text;
    switch (HitTestLabelRow(p.y(), index, channel)) {
    case LABEL_CHANNEL: {
        quint64 start = 0, end = 0;
        int level = 0;
        if (FindPulseAround(t, channel, start, end, level))
            text = QStringLiteral("Logic %1 (%2)")
                       .arg(level)
                       .arg(FormatEngineeringValue(double(end - start), 3, false));
        break;
    }
    case LABEL_BUS: {
        WaveformStoreReader reader(m_model.store);
        auto timeAt = [&reader](qint64 i) { return reader.Time(i); };
        // As in DrawSymbolTicks, the index found may be the sample after t. The value on the bus
        // at t is that of the sample at or before it.
        qint64 d = WaveformTimeAxis::FindIndex(timeAt, 0, reader.Count() - 1, t);
        if (d > 0 && timeAt(d) > t)
            --d;
        text = WaveformLabels::BusValueText(reader.Row(d), m_model.labels.Label(index), 0);
        break;
    }
    case LABEL_DECODE:
        if (DecodeRowSource *decoder = m_model.labels.Decoder(index)) {
            // Start and end are the same instant, so the rows asked for are those at the pointer's
            // time. The first one with its text is shown.
            const QList<LA_DECODE_DATA> rows = decoder->BuildVisibleRows(t, t);
            if (!rows.isEmpty())
                text = rows.first().strText;
        }
        break;
    default:
        break;
    }
    if (!text.isEmpty()) {
        QPoint at = global;
        // During a drag measurement the text is placed to the left of the press point, 10 pixels
        // clear of it, because the result box normally opens on its right.
        if (measurement.label >= 0 && measurement.resultValid)
            at.setX(mapToGlobal(measurement.pressPoint).x() - fontMetrics().horizontalAdvance(text) - 10);
        QToolTip::hideText();
        QToolTip::showText(at, text, this);
    }
    // Restarted even when there was no text, so the time counts from the last lookup and not from
    // the last tooltip shown.
    last.start();
}

// Finds the one channel that a measurement started at p refers to and sets its bit in mask. Other
// bits are not cleared, so the caller passes an empty mask. name is filled just for the channel
// rows of an expanded label; a collapsed bus or decoder gives false.
bool WaveformArea::GetMeasureChannel(RowBits &mask, int index, const QPoint &p, QString &name) const
{
    name.clear();
    if (index < 0 || index >= m_model.labels.Count())
        return false;
    const CHINFO &l = m_model.labels.Label(index);
    int channel = -1;
    if (l.iLabelType == LABEL_CHANNEL) {
        if (l.iChCount <= 0)
            return false;
        channel = l.piChList[0];
    } else if ((l.iLabelType == LABEL_BUS || l.iLabelType == LABEL_DECODE) &&
               (l.u32Flags & WaveformLabels::FlagExpanded)) {
        const QVector<qint32> list = m_model.labels.DrawnChannels(index);
        const int n = list.size();
        const int rowHeight = l.iHeight;
        const int h = n > 0 ? (rowHeight - 2) / (n + 1) : 0;
        // Sub-rows lower than a pixel cannot be told apart.
        if (h <= 0)
            return false;
        const int o = p.y() - LabelColumnRect.top() - RowTop(index);
        // Above the channel rows lies the value row, which stands for several channels and so
        // cannot be measured.
        if (o < rowHeight - n * h)
            return false;
        // Counts from the top of the first channel row: with a height of 100, 8 channels and h =
        // 10 these rows start at offset 20, and offset 47 gives (47 + 80 - 100) / 10 = 2.
        const int k = std::min((o + n * h - rowHeight) / h, n - 1);
        channel = list[k];
        DecodeRowSource *decoder = m_model.labels.Decoder(index);
        name = l.iLabelType == LABEL_DECODE && decoder ? decoder->ChannelSignalName(k)
                                                       : ChannelNumberText(channel);
    } else {
        return false;
    }
    mask.SetBit(channel);
    return true;
}

void WaveformArea::DrawMeasureBox(QPainter *widget, QPainter *overlay)
{
    Measurement &m = measurement;
    if (!m.boxShown || m.label < 0 || m.label >= m_model.labels.Count() || m_model.store.IsEmpty())
        return;
    // The drag may go either way, so the times and the corners are sorted before use;
    // CountTransitions gets the earlier time first.
    const quint64 a = std::min(m.startTime, m.currentTime);
    const quint64 b = std::max(m.startTime, m.currentTime);
    const QRect selection(QPoint(std::min(m.pressPoint.x(), m.currentPoint.x()),
                                 std::min(m.pressPoint.y(), m.currentPoint.y())),
                          QPoint(std::max(m.pressPoint.x(), m.currentPoint.x()) - 1,
                                 std::max(m.pressPoint.y(), m.currentPoint.y()) - 1));
    RowBits mask;
    QString channelName;
    const bool measurable = GetMeasureChannel(mask, m.label, m.pressPoint, channelName);
    // The count is kept in measurement and reused by later repaints. Whoever moves an end of the
    // drag has to clear resultValid, or the box keeps showing the old count.
    if (!m.resultValid) {
        m.transitions = 0;
        m.interval = 0;
        if (measurable) {
            const PulseMeasure::Transitions t =
                PulseMeasure(m_model.store, m_model.CurrentSummaryIndex()).CountTransitions(a, b, mask);
            m.transitions = t.count;
            m.interval = t.interval;
        }
        m.resultValid = true;
    }
    QStringList lines;
    QString title = WaveformLabels::NameOf(m_model.labels.Label(m.label));
    if (!channelName.isEmpty())
        title += QLatin1Char('(') + channelName + QLatin1Char(')');
    lines << title;
    // N/A is for rows without a single channel to count. A measurable channel without edges shows
    // 0.
    lines << (m.transitions < 3 && !measurable
                  ? QStringLiteral("Transition=N/A")
                  : QStringLiteral("Transition=") + QString::number(m.transitions));
    // This is the length of the drag itself. The interval from CountTransitions, m.interval, goes
    // into the frequency alone.
    lines << QStringLiteral("Interval=") + FormatEngineeringValue(double(b - a), 3, false);
    // n transitions enclose n - 1 gaps, and a gap is half a period, hence the factor 0.5. With 5
    // transitions over an interval of 4000000 the mean gap is 1000000 and the result is 500000. At
    // least 3 transitions are needed for one full period.
    if (m.transitions >= 3 && m.interval != 0)
        lines << QStringLiteral("Freq.(avg)=") +
                     FormatFrequencyText(1e12 / (double(m.interval) / (m.transitions - 1)) * 0.5, 2);

    const QFontMetrics metrics = overlay->fontMetrics();
    int widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const int fh = metrics.height();
    const int n = lines.size();
    QRect box;
    // The box goes to the right of the press point if its widest line fits in the view, and
    // otherwise under the selection, starting at its left edge.
    if (m.pressPoint.x() + widest + 3 < ViewRect.right())
        box = QRect(QPoint(m.pressPoint.x() + 1, selection.top()),
                    QPoint(m.pressPoint.x() + widest + 2, selection.top() + n * (fh + 1)));
    else
        box = QRect(QPoint(selection.left(), selection.bottom() + 1),
                    QPoint(selection.left() + widest + 1, selection.bottom() + 1 + n * (fh + 1)));
    // XOR changes the pixels under the selection instead of covering them, so the waveform stays
    // visible. The normal mode has to be set again right after, or later drawing with this painter
    // would be combined the same way.
    widget->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    widget->fillRect(selection, MeasureGray);
    widget->setCompositionMode(QPainter::CompositionMode_SourceOver);
    overlay->fillRect(box, QColor(0, 0, 255));
    overlay->setPen(MeasureGray);
    overlay->setBrush(Qt::NoBrush);
    overlay->drawRect(box);
    overlay->setPen(QColor(255, 255, 0));
    // The step of fh + 1 per line matches the height given to box above; the two must change
    // together or the texts leave the box.
    for (int i = 0; i < n; ++i)
        overlay->drawText(QRect(box.left(), box.top() + 1 + i * (fh + 1), box.width(), fh),
                          Qt::AlignLeft | Qt::AlignTop, lines[i]);
}
