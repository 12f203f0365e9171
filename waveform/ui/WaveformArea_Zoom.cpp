// WaveformArea: the zoom window, the page's overview strip of up to four
// labels over the whole capture.

#include "waveform/ui/WaveformArea.h"

#include "waveform/core/LabelPalette.h"
#include "waveform/core/WaveformStoreReader.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// The first and last sample times of a non-empty store.
struct CaptureSpan
{
    quint64 first = 0;
    quint64 last = 0;
    // Tells an empty store from a capture whose times are simply 0.
    bool valid = false;
};

// Reads just the first and last records, which relies on the records being in time order. The
// early return keeps row -1 from being read.
CaptureSpan SpanOf(const WaveformStore &store)
{
    CaptureSpan span;
    if (store.IsEmpty())
        return span;
    WaveformStoreReader reader(store);
    span.first = reader.Time(0);
    span.last = reader.Time(reader.Count() - 1);
    span.valid = true;
    return span;
}

} // namespace

// Follows the same order of choice as RenderZoomWindowPixmap: a positive selection means that many
// leading labels, otherwise the selected labels, otherwise the first ones. Change both together,
// or the height will not fit the rows drawn.
int WaveformArea::CalcLabelPopupHeight(int selection) const
{
    const int count = m_model.labels.Count();
    if (selection > 0)
        return std::min({count, selection, MaxPopupRows}) * PopupRowPitch + 6;
    const int selected = std::min(m_model.labels.SelectedCount(), MaxPopupRows);
    if (selected > 0)
        return selected * PopupRowPitch + 6;
    return count > MaxPopupRows ? 70 : count * PopupRowPitch + 6;
}

// Draws through the ordinary DrawRows by lending it a temporary time axis that covers the capture.
// The model's axis is overwritten meanwhile, so any new exit after that point must restore it
// first.
QPixmap WaveformArea::RenderZoomWindowPixmap(int selection, int width, int height)
{
    // Negative sizes become 0, and the return below comes before a painter is opened on a pixmap
    // without pixels.
    QPixmap pixmap(std::max(width, 0), std::max(height, 0));
    if (width <= 0 || height <= 0)
        return pixmap;
    LoadPaintSettings();
    m_model.RefreshSummaryIndex();
    QPainter painter(&pixmap);
    // Row texts never appear in the strip: they go to a painter of their own.
    QPixmap discard(1, 1);
    QPainter texts(&discard);
    texts.setFont(m_areaFont);

    QVector<int> chosen;
    const int count = m_model.labels.Count();
    if (selection > 0) {
        for (int i = 0; i < std::min({count, selection, MaxPopupRows}); ++i)
            chosen.append(i);
    } else {
        for (int i = 0; i < count && chosen.size() < MaxPopupRows; ++i) {
            if (m_model.labels.IsSelected(i))
                chosen.append(i);
        }
        if (chosen.isEmpty()) {
            for (int i = 0; i < std::min(count, MaxPopupRows); ++i)
                chosen.append(i);
        }
    }

    // A copy by value, since the reference on the next line changes the model's own axis.
    const WaveformTimeAxis saved = m_model.axis;
    WaveformTimeAxis &axis = m_model.axis;
    const qint64 records = m_model.store.RecordCount();
    const CaptureSpan span = SpanOf(m_model.store);
    axis.displayStart = 0;
    axis.displayWidth = span.last;
    axis.firstVisibleRow = 0;
    // An empty store would give -1; the lower bound keeps the row range at 0.
    axis.lastVisibleRow = std::max<qint64>(records - 1, 0);
    axis.timeDivIndex = 0;

    // Both corners are inclusive, as in QRect's two-point constructor: (0, 0) to (n - 1, h - 1)
    // covers the full n by h pixels.
    auto fill = [&painter](int x1, int y1, int x2, int y2, const QColor &c) {
        painter.fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), c);
    };
    const int n = width;
    const int h = height;
    // Each fill leaves a one-pixel edge of the one before, which makes a sunken frame: white and
    // light grey at the right and bottom, darker greys at the top and left. The order matters.
    // Black remains from 2 to n - 3, which is n - 4 columns.
    fill(0, 0, n - 1, h - 1, Qt::white);
    fill(0, 0, n - 2, h - 2, QColor(160, 160, 160));
    fill(1, 1, n - 2, h - 2, QColor(227, 227, 227));
    fill(1, 1, n - 3, h - 3, QColor(105, 105, 105));
    fill(2, 2, n - 3, h - 3, Qt::black);

    // The rows span n - 4 columns, on the scale of the view mask and the
    // cursor lines drawn over them.
    const int columns = n - 4;
    axis.SetPixelTable(columns > 0 && span.valid
                           ? WaveformTimeAxis::BuildPixelTable(m_model.store, 0, span.last, columns,
                                                               span.last, 0, records - 1)
                           : std::vector<qint64>());
    for (int k = 0; k < chosen.size(); ++k) {
        const int index = chosen[k];
        const CHINFO &label = m_model.labels.Label(index);
        const int y = PopupRowPitch * k;
        // The clip is 15 pixels high and n - 4 wide, so a row cannot paint over its neighbour or
        // the right frame.
        painter.setClipRect(QRect(QPoint(0, y), QPoint(n - 5, y + 14)));
        painter.setPen(QColor(LabelColor(label.iColorIdx)));
        texts.setPen(QColor(LabelColor(label.iColorIdx)));
        // A last time of 0 would give the axis a width of zero, so such a capture gets the
        // unavailable row, as an empty one does.
        if (m_model.IsLabelDrawable(index) && span.valid && span.last != 0)
            DrawRows(&painter, &texts, index, 0, y, columns, 15, false);
        else
            DrawUnavailableRow(&painter, label, 0, y, columns, 15);
        painter.setClipping(false);
    }
    m_model.axis = saved;
    painter.end();
    return pixmap;
}

// Shades the strip on both sides of the current view. With width 204, a capture from 0 to 2000 and
// a view of 300 starting at 500, the scale is 0.1, xl is 50 and xr is 80: columns 0 to 49 and 80
// to 199 are shaded.
void WaveformArea::DrawZoomViewMask(QPainter *painter, int width, int height)
{
    const CaptureSpan span = SpanOf(m_model.store);
    // Also rejects a capture with a single time, which would divide by zero below.
    if (!span.valid || span.last <= span.first)
        return;
    const WaveformTimeAxis &axis = m_model.axis;
    const double s = double(width - 4) / double(span.last - span.first);
    const double from = double(axis.displayStart) - double(span.first);
    const int xl = int(std::floor(from * s));
    int xr = int(std::floor((from + double(axis.displayWidth)) * s));
    const QPainter::CompositionMode mode = painter->compositionMode();
    // XOR keeps the traces visible under the shade: black turns into the grey itself, while trace
    // colours change but still differ from it.
    painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const QColor shade(96, 96, 96);
    if (xl - 1 >= 0)
        painter->fillRect(QRect(QPoint(0, 2), QPoint(xl - 1, height - 3)), shade);
    // A view narrower than a column still leaves one column unshaded: with xl and xr both 50,
    // shading resumes at 51.
    const int right = xr == xl ? xr + 1 : xr;
    if (right <= width - 5)
        painter->fillRect(QRect(QPoint(right, 2), QPoint(width - 5, height - 3)), shade);
    // Put back before the markers, which must be plain red and not XORed with what lies below.
    painter->setCompositionMode(mode);
    // A view this narrow is hard to spot, so red blocks 7 pixels wide and 3 high mark its centre
    // at the top and bottom.
    if (xr - xl <= 5) {
        const int c = (xl + xr) / 2;
        painter->fillRect(QRect(QPoint(c - 3, 0), QPoint(c + 3, 2)), Qt::red);
        painter->fillRect(QRect(QPoint(c - 3, height - 3), QPoint(c + 3, height - 1)), Qt::red);
    }
}

void WaveformArea::DrawZoomCursorLines(QPainter *painter, int width, int height)
{
    const CaptureSpan span = SpanOf(m_model.store);
    if (!span.valid || span.last <= span.first)
        return;
    const QPen pen = painter->pen();
    const double scale = double(width - 4) / double(span.last - span.first);
    for (int i = 0; i < CURSOR_INFO::CursorCount; ++i) {
        if (!m_model.cursors.IsValid(i))
            continue;
        const double position = double(m_model.cursors.info.i64CursorPos[i]) - double(span.first);
        // Cursors outside the range are held at the edge instead of vanishing. With width 204 and
        // a scale of 0.1, a cursor at 2000 comes to 202 and is drawn at 200.
        int x = int(std::floor(scale * position + 2));
        if (x <= 1)
            x = 2;
        else if (x > width - 4)
            x = width - 4;
        painter->setPen(QColor(LabelColor(CursorColorIndex[size_t(i)])));
        painter->drawLine(x, 0, x, height - 2);
        QPolygon triangle;
        triangle << QPoint(x, 2) << QPoint(x - 2, 0) << QPoint(x + 3, 0);
        painter->drawPolygon(triangle);
    }
    painter->setPen(pen);
}

// Lets the strip steer the main view. Pressing on the view's own stretch starts a drag, pressing
// elsewhere centres the view there, and the wheel is passed on to wheelEvent. Drag state lives in
// m_zoomDragging and m_zoomLastPoint between calls.
void WaveformArea::ZoomWindowMouseEvent(QEvent *pEvent, int iZoomWidth)
{
    if (!pEvent)
        return;
    WaveformTimeAxis &axis = m_model.axis;
    const CaptureSpan span = SpanOf(m_model.store);
    const int w = iZoomWidth;
    if (pEvent->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(pEvent);
        const QPointF centre = QRectF(ViewRect).center();
        // The position is replaced by the centre of the main view, because a point in the strip
        // has no meaning in the wave area's coordinates.
        QWheelEvent forwarded(centre, mapToGlobal(centre.toPoint()), wheel->pixelDelta(), wheel->angleDelta(),
                              wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted());
        wheelEvent(&forwarded);
        return;
    }
    // Must come before the cast below, which is valid only for mouse events.
    if (pEvent->type() != QEvent::MouseButtonPress && pEvent->type() != QEvent::MouseButtonRelease &&
        pEvent->type() != QEvent::MouseMove)
        return;
    auto *mouse = static_cast<QMouseEvent *>(pEvent);
    const QPoint at(int(std::lround(mouse->localPos().x())), int(std::lround(mouse->localPos().y())));
    const double last = double(span.last);
    const double duration = double(axis.displayWidth);

    if (pEvent->type() == QEvent::MouseButtonPress) {
        if (!span.valid || w <= 0)
            return;
        const double range = double(span.last - span.first);
        int cl = 0, cr = 0;
        if (range > 0) {
            const double from = double(axis.displayStart) - double(span.first);
            cl = int(std::floor(from * (w - 4) / range));
            cr = int(std::floor((from + duration) * (w - 4) / range));
        }
        // Widens a narrow view so it can still be grabbed: columns 50 to 52 accept presses from 47
        // to 55. A capture with no range gets -3 to 3.
        if (cr - cl <= 6) {
            cl -= 3;
            cr += 3;
        }
        if (at.x() >= cl && at.x() <= cr) {
            m_zoomDragging = true;
            m_zoomLastPoint = at;
            QGuiApplication::setOverrideCursor(Qt::ClosedHandCursor);
            return;
        }
        // Time under the pointer. With last 2000, w 200 and x 98, t is 1000; a view of 300 then
        // starts at 850 so that t sits in its middle.
        const double t = last / w * (at.x() + 2);
        double start = 0;
        if (!(at.x() < 0 || t < duration / 2 || last < duration))
            start = t - duration / 2;
        // Stops the view at the end of the capture: with last 2000 and a duration of 300, start is
        // at most 1700.
        if (last >= duration && start > last - duration)
            start = last - duration;
        // Bounded at 0 before the cast, since converting a negative double to an unsigned type is
        // undefined.
        axis.displayStart = quint64(std::max(start, 0.0));
        update();
        return;
    }
    if (pEvent->type() == QEvent::MouseButtonRelease) {
        // Qt stacks override cursors, so one is popped only if a press pushed it; a release after
        // a plain click must not pop another's.
        if (m_zoomDragging) {
            m_zoomDragging = false;
            QGuiApplication::restoreOverrideCursor();
        }
        return;
    }
    if (m_zoomDragging && w > 0) {
        // Moves by the step since the last event, not since the press: 5 pixels at 10 time units
        // each shift the view by 50.
        const double dt = last / w * (at.x() - m_zoomLastPoint.x());
        double start = std::max(0.0, double(axis.displayStart) + dt);
        const double limit = last < duration / 2 ? 0.0 : last - duration / 2;
        start = std::min(start, limit);
        axis.displayStart = quint64(start);
        update();
    }
    // Updated on every move, so the next step is measured from here and no distance is counted
    // twice.
    m_zoomLastPoint = at;
}
