// WaveformArea: the paint routine, the frame, the label rows' dispatch and
// the channel column.

#include "waveform/ui/WaveformArea.h"

#include "app/core/EnvSettings.h"
#include "app/core/FormatHelpers.h"
#include "waveform/core/DecodeRowSource.h"
#include "waveform/core/LabelPalette.h"
#include "waveform/core/TimeDivTable.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

const QColor LaBackground(200, 229, 255);
const QColor PaBackground(203, 230, 230);
const QColor OddStripe(64, 64, 64);
// This is combined by exclusive or, not painted over: black turns into 50, while a channel value
// of 255 drops to 205.
const QColor MarkerDimming(50, 50, 50);
const QColor Frame(140, 140, 140);
const QColor DisabledText(160, 160, 164);

} // namespace

// Paints in two layers. Some output goes straight to the widget and the rest to a transparent
// image that is laid on top at the end, so whatever is drawn on the overlay covers the widget
// layer regardless of the order in DrawArea. The layout is brought up to date first because all
// drawing uses its rectangles.
void WaveformArea::paintEvent(QPaintEvent *)
{
    UpdateLayout(false);
    QImage overlay(size(), QImage::Format_ARGB32_Premultiplied);
    QPainter widget(this);
    QPainter over(&overlay);
    // A new QImage has undefined pixels. Source mode replaces them with transparency, whereas the
    // normal mode would blend a transparent colour and change nothing.
    over.setCompositionMode(QPainter::CompositionMode_Source);
    over.fillRect(overlay.rect(), Qt::transparent);
    over.setCompositionMode(QPainter::CompositionMode_SourceOver);
    DrawArea(&widget, &over);
    // The painter has to finish with the image before the image is drawn.
    over.end();
    widget.drawImage(0, 0, overlay);
}

// Read at the start of every paint, so a changed setting shows with the next repaint. Any number
// other than 0 turns an option on.
void WaveformArea::LoadPaintSettings()
{
    m_paint.logicValues = GetEnvSetting(EnvWaveformDisplayType).toInt() != 0;
    m_paint.channelColours = GetEnvSetting(EnvExpandedWaveformColor).toInt() != 0;
    m_paint.valueTooltip = GetEnvSetting(EnvShowValueTooltip).toInt() != 0;
}

// Draws everything between BeginDrawing and EndDrawing of the gate. There is no early return, and
// one added here would have to call EndDrawing too.
void WaveformArea::DrawArea(QPainter *widget, QPainter *overlay)
{
    LoadPaintSettings();
    // When this is false the waveform data must not be read: the rows are hatched, the channel
    // column stays empty and the measurement box is left out, while the frame, the ruler and the
    // titles are still drawn.
    const bool dataReadable = m_model.gate.BeginDrawing();
    const QColor background = IsPAPage() ? PaBackground : LaBackground;
    if (dataReadable) {
        onDataUpdate();
        m_model.RefreshSummaryIndex();
    }
    overlay->setFont(m_areaFont);
    const int H = HScrollRect.height();
    const int V = VScrollRect.width();

    widget->fillRect(rect(), background);
    // The black area ends short of the right and bottom edges, which leaves background strips as
    // wide as the scroll bars.
    widget->fillRect(QRect(QPoint(0, 0), QPoint(width() - V - 2, height() - H - 2)), Qt::black);

    overlay->setClipRect(
        QRect(QPoint(0, LabelColumnRect.top()), QPoint(width() - 1, LabelColumnRect.bottom())));

    // Stripes over every row slot, also beyond the labels.
    int y = ViewRect.top() - m_labelScrollOffset;
    // Runs to MaxLabels and not to the label count. A slot above the view is not filled but still
    // moves y on, so the parity of i, and with it the striping, stays with the row while
    // scrolling.
    for (int i = 0; i < MaxLabels; ++i) {
        const int h = m_model.labels.Label(i).iHeight;
        if (y + h >= ViewRect.top() && h > 0)
            widget->fillRect(QRect(ViewRect.left(), y, ViewRect.width(), h),
                             i % 2 ? OddStripe : QColor(Qt::black));
        // Rows are one pixel apart: with heights of 30 they start at 0, 31 and 62. The two other
        // loops that walk the rows, below and in DrawChannelColumn, take the same step and must
        // keep to it to stay aligned.
        y += h + 1;
        if (y >= ViewRect.bottom())
            break;
    }

    y = ViewRect.top() - m_labelScrollOffset;
    for (int j = 0; j < m_model.labels.Count() && j < MaxLabels; ++j) {
        const CHINFO &label = m_model.labels.Label(j);
        const int h = label.iHeight;
        if (y + h >= ViewRect.top()) {
            if (dataReadable && m_model.IsLabelDrawable(j)) {
                overlay->setPen(QPen(QColor(LabelColor(label.iColorIdx)), 1));
                // The clip confines a row's waveform to its own slot. It is switched off after
                // each row, since the splitters and the frame are painted with the same painter.
                widget->setClipRect(QRect(QPoint(ViewRect.left(), y), QPoint(ViewRect.right(), y + h - 2)));
                DrawRows(widget, overlay, j, ViewRect.left(), y, ViewRect.width(), h - 2, true);
                widget->setClipping(false);
            } else {
                DrawUnavailableRow(overlay, label, ViewRect.left(), y, ViewRect.width(), h - 2);
            }
        }
        y += h + 1;
        if (y >= ViewRect.bottom())
            break;
    }

    // While a load replaces the labels their channel lists are not to be
    // read: the column stays empty until the data is back.
    if (dataReadable) {
        overlay->setClipRect(QRect(QPoint(ChannelColumnRect.left() + 1, ChannelColumnRect.top()),
                                   QPoint(ChannelColumnRect.right() - 1, ChannelColumnRect.bottom())));
        DrawChannelColumn(overlay);
        overlay->setClipping(false);
    }

    // Painted after the rows so that the splitters cover anything that reached into them.
    widget->fillRect(LabelSplitterRect, background);
    widget->fillRect(ChannelSplitterRect, background);
    widget->fillRect(QRect(QPoint(LabelColumnRect.left(), LabelColumnRect.bottom()),
                           QPoint(ChannelSplitterRect.right() - 1, HScrollRect.bottom() - 1)),
                     background);
    widget->setPen(Qt::black);
    widget->drawLine(1, HScrollRect.top() - 1, width() - 1, HScrollRect.top() - 1);

    // Dim all but a band of 100 pixels around the marker.
    const WaveformTimeAxis &axis = m_model.axis;
    // A marker left of the view is ruled out here because the unsigned subtraction below would
    // wrap, and a width of 0 because it is the divisor.
    if (axis.markerShown && !m_model.store.IsEmpty() && axis.markerTime >= axis.displayStart &&
        axis.displayWidth > 0) {
        const double dx =
            double(axis.markerTime - axis.displayStart) * ViewRect.width() / double(axis.displayWidth);
        // The limit is applied while the value is still a double: a marker far to the right could
        // otherwise exceed the range of int.
        const int xT = int(std::min(double(ViewRect.left()) + dx, double(ViewRect.right() + 100)));
        widget->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        // The clear band runs from xT - 50 to xT + 49. In a view from 200 to 999 with the marker
        // at 440, 200 to 389 and 490 to 999 are dimmed. With the marker at 220 the left part would
        // end at 199, before the view, and is skipped.
        const int leftEnd = std::min(std::max(xT - 50, ViewRect.left()) - 1, ViewRect.right());
        if (leftEnd >= ViewRect.left())
            widget->fillRect(
                QRect(QPoint(ViewRect.left(), ViewRect.top()), QPoint(leftEnd, ViewRect.bottom())),
                MarkerDimming);
        const int rightStart = std::min(xT + 50, ViewRect.right() + 1);
        if (rightStart <= ViewRect.right())
            widget->fillRect(QRect(QPoint(rightStart, ViewRect.top()), ViewRect.bottomRight()),
                             MarkerDimming);
        // Everything drawn on the widget from here on needs normal mode, or it would be combined
        // with the pixels below it.
        widget->setCompositionMode(QPainter::CompositionMode_SourceOver);
    }

    DrawComments(widget);
    overlay->setPen(QPen(Qt::black, 1));
    DrawTimeRuler(widget, overlay);
    DrawCursors(widget, overlay, ViewRect.width());

    const QString timeDiv =
        tr("Time/Div = ") + FormatTimeValue(TimeDivTable::Entry(axis.timeDivIndex), false);
    overlay->setPen(Qt::black);
    overlay->drawText(QRect(QPoint(LabelColumnRect.left(), HeaderRect.top()),
                            QPoint(ChannelColumnRect.right() - 1, RulerRect.top() - 1)),
                      Qt::AlignLeft | Qt::AlignVCenter, timeDiv);
    // The small triangle at the end of the text hints at the menu a press on this corner opens.
    // Presses are ignored while the gate is busy, so it is hidden then.
    if (!m_model.gate.IsBusy()) {
        const int e = LabelColumnRect.left() + overlay->fontMetrics().horizontalAdvance(timeDiv);
        const int x = e + 6;
        QPainterPath triangle;
        triangle.moveTo(x, RulerRect.top() - 6);
        triangle.lineTo(x, RulerRect.top());
        triangle.lineTo(e, RulerRect.top());
        triangle.closeSubpath();
        overlay->fillPath(triangle, Qt::black);
    }

    // The column titles stand in the strip below the columns, level with the horizontal scroll
    // bar.
    overlay->setPen(isEnabled() ? QColor(Qt::black) : DisabledText);
    overlay->setFont(m_areaFont);
    overlay->drawText(QRect(QPoint(LabelColumnRect.left() + 5, LabelColumnRect.bottom()),
                            QPoint(LabelColumnRect.right() + 5, LabelColumnRect.bottom() + H - 1)),
                      Qt::AlignLeft | Qt::AlignVCenter, tr("Label"));
    overlay->drawText(QRect(QPoint(ChannelColumnRect.left() + 5, ChannelColumnRect.bottom()),
                            QPoint(ChannelColumnRect.right() + 5, ChannelColumnRect.bottom() + H - 1)),
                      Qt::AlignLeft | Qt::AlignVCenter, tr("Channel"));

    DrawCommentRect(widget);
    if (measurement.boxShown && dataReadable)
        DrawMeasureBox(widget, overlay);
    DrawHoverInfo(widget);

    widget->setPen(Frame);
    widget->setBrush(Qt::NoBrush);
    // A one pixel pen makes drawRect cover one pixel more than the given size, so the right and
    // bottom lines lie at width() - 2 and height() - 2.
    widget->drawRect(0, 0, width() - 2, height() - 2);
    m_model.gate.EndDrawing();
}

// Chooses the drawing method by label type and state. index goes along to the decode rows, as the
// label itself does not tell them its position in the list.
void WaveformArea::DrawRows(QPainter *widget, QPainter *overlay, int index, int x0, int y, int w, int h,
                            bool expand)
{
    const CHINFO &label = m_model.labels.Label(index);
    // Channel rows and folded bus rows are drawn only with room, data, a pixel table and at least
    // one channel. The expanded, decode and oscilloscope methods are called without this check.
    const bool visible =
        w >= 1 && h > 0 && !m_model.store.IsEmpty() && m_model.axis.HasPixelTable() && label.iChCount > 0;
    // Both the caller's permission and the label's own flag are needed. The expanded form is
    // chosen before the value type, so a chart bus shows its chart only when folded.
    const bool expanded = expand && (label.u32Flags & WaveformLabels::FlagExpanded);
    switch (label.iLabelType) {
    case LABEL_CHANNEL:
        if (visible)
            DrawChannelRow(widget, overlay, label, x0, y, w, h, 0);
        break;
    case LABEL_BUS:
        if (expanded)
            DrawExpandedBusRow(widget, overlay, label, x0, y, w, h);
        else if (visible &&
                 (label.iValueType == VALUE_CHART_UNSIGNED || label.iValueType == VALUE_CHART_SIGNED))
            DrawBusChartRow(widget, overlay, label, x0, y, w, h);
        else if (visible)
            DrawBusRow(widget, overlay, label, x0, y, w, h);
        break;
    case LABEL_DECODE:
        if (expanded)
            DrawExpandedDecodeRow(widget, overlay, label, x0, y, w, h, index);
        else
            DrawDecodeRow(widget, overlay, label, x0, y, w, h, index);
        break;
    case LABEL_DSO:
        DrawDsoRow(widget, overlay, label, x0, y, w, h);
        break;
    default:
        break;
    }
}

void WaveformArea::DrawUnavailableRow(QPainter *painter, const CHINFO &label, int x, int y, int width,
                                      int height)
{
    // Insets the hatching by 2 pixels at top and bottom. A height below 5 leaves an invalid
    // rectangle, and nothing is drawn.
    const QRect r(QPoint(x, y + 2), QPoint(x + width - 1, y + height - 3));
    if (r.isValid())
        painter->fillRect(r, QBrush(QColor(LabelColor(label.iColorIdx)), Qt::Dense5Pattern));
}

void WaveformArea::DrawCommentRect(QPainter *widget)
{
    if (commentPlacing != 2)
        return;
    const QPainter::CompositionMode mode = widget->compositionMode();
    // Exclusive or with white inverts the pixels below, which keeps the dashes visible on black
    // and on coloured traces alike.
    widget->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    widget->setPen(QPen(Qt::white, 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    widget->setBrush(Qt::NoBrush);
    // The user may stretch the rectangle up or to the left, which puts the end before the start;
    // normalized() swaps the edges.
    widget->drawRect(QRect(commentStart, commentEnd).normalized());
    widget->setCompositionMode(mode);
}

// Writes each row's channels beside it, walking the rows like DrawArea. A row gets its port name,
// one line per channel when expanded, or a single summary text.
void WaveformArea::DrawChannelColumn(QPainter *overlay)
{
    overlay->setFont(m_channelFont);
    overlay->setBackgroundMode(Qt::TransparentMode);
    const int fontHeight = overlay->fontMetrics().height();
    const bool ownColours = m_paint.channelColours;
    const WaveformLabels &labels = m_model.labels;
    int y = ViewRect.top() - m_labelScrollOffset;
    for (int j = 0; j < labels.Count() && j < MaxLabels; ++j) {
        const CHINFO &label = labels.Label(j);
        const int h = label.iHeight;
        const QRect rowRect(QPoint(ChannelColumnRect.left() + 2, y),
                            QPoint(ChannelColumnRect.right() + 2, y + h - 1));
        const QColor colour(LabelColor(label.iColorIdx));
        if (y + h >= ViewRect.top()) {
            if (label.iLabelType == LABEL_CHANNEL && (label.u32Flags & WaveformLabels::FlagPortOrGray)) {
                // The port names are indexed from the first mapped channel: channel 18 with a
                // first mapped channel of 16 takes name 2. A label without channels gives -1 and
                // stays blank.
                const int k = label.iChCount > 0 ? label.piChList[0] - labels.FirstMappedChannel() : -1;
                if (labels.FirstMappedChannel() >= 0 && k >= 0 && k < labels.PortNames().size()) {
                    overlay->setPen(colour);
                    overlay->drawText(rowRect, Qt::AlignLeft | Qt::AlignVCenter, labels.PortNames().at(k));
                }
            } else {
                overlay->setPen(colour);
                DecodeRowSource *decoder = labels.Decoder(j);
                // A decode label counts as expanded only with a decoder present, and the loop
                // below relies on this when it uses decoder without a test.
                const bool expanded =
                    (label.u32Flags & WaveformLabels::FlagExpanded) &&
                    (label.iLabelType == LABEL_BUS ||
                     (label.iLabelType == LABEL_DECODE && decoder && decoder->FlagsLackBit2()));
                const QVector<qint32> channels = labels.DrawnChannels(j);
                const int n = channels.size();
                // The height is split into one slot per channel and one for the summary line. For
                // a row of 225 pixels and 8 channels, s is 223 / 9 = 24.
                const int s = n > 0 ? (h - 2) / (n + 1) : 0;
                // If the font does not fit into a slot, the row falls back to the single text.
                if (expanded && n > 0 && fontHeight < s) {
                    for (int i = 0; i < n; ++i) {
                        // The slots are stacked up from the bottom, so the remainder of the
                        // division goes to the summary: in the example the first channel starts
                        // 223 - 192 = 31 pixels below the row's top.
                        const int yi = y + h - 2 - n * s + i * s;
                        QString text = ChannelNumberText(channels[i]);
                        if (label.iLabelType == LABEL_DECODE) {
                            // A channel beyond the decoder's names (null) shows
                            // its number; one the decoder leaves unnamed nothing.
                            const QString signal = decoder->ChannelSignalName(i);
                            if (!signal.isNull() && signal.isEmpty())
                                continue;
                            if (!signal.isNull())
                                text = signal + QLatin1Char('-') + text;
                        }
                        if (ownColours)
                            overlay->setPen(QColor(ChannelColor(channels[i])));
                        overlay->drawText(
                            QRect(QPoint(rowRect.left(), yi), QPoint(rowRect.right(), yi + s - 1)),
                            Qt::AlignLeft | Qt::AlignVCenter, text);
                    }
                } else {
                    overlay->drawText(rowRect, Qt::AlignLeft | Qt::AlignVCenter, labels.ChannelColumnText(j));
                }
            }
        }
        y += h + 1;
        if (y >= ViewRect.bottom())
            break;
    }
    // The caller goes on with this painter for the ruler and the Time/Div text and expects the
    // area font there.
    overlay->setFont(m_areaFont);
}
