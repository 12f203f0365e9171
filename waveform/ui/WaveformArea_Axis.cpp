// WaveformArea: time axis, zoom, scrolling and the layout of the regions,
// rows and side buttons.

#include "waveform/ui/WaveformArea.h"

#include "app/core/EnvSettings.h"
#include "waveform/core/DecodeRowSource.h"
#include "waveform/core/TimeDivTable.h"
#include "waveform/core/WaveformAreaHost.h"
#include "waveform/core/WaveformStoreReader.h"
#include "waveform/ui/ChannelLabel.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>

// Joins the time axis model, the two scroll bars and the widget's rectangles. Input handlers pass
// requests to m_model.axis and then repaint, several of them only when it reports a change.
// UpdateLayout derives the rectangles from the parent's size, hands the view's columns to the axis
// and then refreshes scroll bars, rows and overlay buttons. Vertical scrolling rests on
// m_labelScrollOffset, a pixel offset that RowTop subtracts, so row widgets and trace hit tests
// move together. Times and sample periods are in picoseconds.
QString WaveformArea::FormatTimeValue(quint64 ps, bool noSeconds)
{
    return WaveformTimeAxis::FormatTimeValue(ps, noSeconds);
}

qint64 WaveformArea::FindTimeStampIndex(qint64 lo, qint64 hi, quint64 t) const
{
    return WaveformTimeAxis::FindTimeStampIndex(m_model.store, lo, hi, t);
}

void WaveformArea::onDataUpdate()
{
    // The axis takes in the store's state before UpdateScrollBars reads it; in the other order the
    // bars would show the range from before the update.
    const WaveformTimeAxis::RefreshResult r = m_model.axis.Refresh(m_model.store);
    m_model.RefreshDsoRange();
    UpdateScrollBars();
    if (r.emitTimeStamp)
        emit sig_UpdateTimeStamp(r.start, false);
}

// Stops a running fling first, since its next tick would move the view away from t again. An empty
// store counts as starting at time 0. With placeCursor set, a free cursor goes to the axis's
// markerTime as it stands after centring, not to t directly, and sig_CursorUpdate follows only if
// one was placed.
void WaveformArea::CenterOnTimeStamp(quint64 t, bool placeCursor)
{
    m_newtonTimer.stop();
    const quint64 first = m_model.store.IsEmpty() ? 0 : WaveformStoreReader(m_model.store).Time(0);
    m_model.axis.CenterOnTimeStamp(t, first);
    if (placeCursor && m_model.cursors.PlaceAtFirstFree(m_model.axis.markerTime))
        emit sig_CursorUpdate(&m_model.cursors.info);
    update();
    emit sig_DisplayRangeChange();
}

void WaveformArea::onSetCenterTimeStamp(quint64 ui64TimeStamp)
{
    CenterOnTimeStamp(ui64TimeStamp, true);
}

// Turns the host's sample rate into a sample period for the axis, which decides whether the zoom
// is possible. A rate of 100000000 gives 1000000000000 / 100000000 = 10000 ps. Nothing is
// repainted or signalled when the axis refuses.
void WaveformArea::ZoomAt(int x, int direction)
{
    WaveformAreaHost *page = m_host;
    if (!page)
        return;
    const qint64 rate = page->GetSampleRate();
    // Without a known rate only the table's end limits zooming in.
    const quint64 period = rate > 0 ? quint64(1000000000000LL / rate) : 0;
    if (!m_model.axis.ZoomAt(x, direction, period, m_model.store, m_model.gate.IsBusy()))
        return;
    update();
    emit sig_DisplayRangeChange();
}

// Feeds a made-up wheel event, one notch of 120 at the view's centre, straight to wheelEvent, so
// the buttons and the mouse wheel share one zoom path. Any sender other than m_zoomOut zooms in.
void WaveformArea::onZoomBtnClicked()
{
    const int delta = sender() == m_zoomOut ? -120 : 120;
    const QPointF centre = QRectF(ViewRect).center();
    QWheelEvent wheel(centre, mapToGlobal(centre.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    wheelEvent(&wheel);
}

void WaveformArea::onTimeDivMenuClicked(QAction *pAction)
{
    if (!pAction || !m_model.axis.SetTimeDivIndex(pAction->data().toInt()))
        return;
    update();
    emit sig_DisplayRangeChange();
}

// Computes the limit anew on each call and also stores it in the axis, so this getter changes
// state and cannot be const.
int WaveformArea::HighestTimeDivIndex()
{
    m_model.axis.highestTimeDivIndex =
        m_model.axis.ComputeHighestTimeDivIndex(m_model.store, m_model.gate.IsBusy());
    return m_model.axis.highestTimeDivIndex;
}

void WaveformArea::UpdateScrollBars()
{
    const WaveformTimeAxis::ScrollBarState h = m_model.axis.HorizontalScrollBar(m_model.store);
    // The bar is touched only if something differs, and with its signals blocked, so a change made
    // here is not reported as a scroll by the user. The range is set before the value because
    // QScrollBar clamps a value to its current range.
    if (m_hBar->maximum() != h.maximum || m_hBar->minimum() != 0 || m_hBar->pageStep() != 1 ||
        m_hBar->value() != h.position || m_hBar->isEnabled() != h.enabled) {
        const QSignalBlocker block(m_hBar);
        m_hBar->setRange(0, h.maximum);
        m_hBar->setPageStep(1);
        m_hBar->setValue(h.position);
        m_hBar->setEnabled(h.enabled);
    }
    // Each row takes its height plus one pixel of gap, as in RowTop, and 124 further pixels let
    // the last row scroll up from the bottom edge. Three rows of 60 give 3 + 124 + 180 = 307; with
    // a column 200 high the maximum is 107.
    int rows = m_model.labels.Count() + 124;
    for (int i = 0; i < m_model.labels.Count(); ++i)
        rows += m_model.labels.Label(i).iHeight;
    const int maximum = std::max(0, rows - LabelColumnRect.height());
    if (m_vBar->maximum() != maximum || m_vBar->isEnabled() != (maximum > 0)) {
        const QSignalBlocker block(m_vBar);
        m_vBar->setRange(0, maximum);
        m_vBar->setEnabled(maximum > 0);
    }
    PlaceOverlayButtons();
}

void WaveformArea::onHScrollBarDragged(int iValue)
{
    if (m_model.axis.ScrollBarDragged(iValue, m_hBar->maximum(), m_model.store))
        update();
}

void WaveformArea::onHScrollBarAction(int iAction)
{
    if (m_model.axis.ScrollBarAction(iAction, m_model.store))
        update();
}

void WaveformArea::onHScroll(int iValue)
{
    m_model.axis.ScrollBarValue(iValue);
    update();
}

// The tick may itself end the fling, so the timer is stopped after FlingTick, and a final movement
// is still painted and signalled.
void WaveformArea::onNewtonTimer()
{
    const bool moved = m_model.axis.FlingTick(m_model.store);
    if (!m_model.axis.FlingActive())
        m_newtonTimer.stop();
    if (moved) {
        update();
        emit sig_DisplayRangeChange();
    }
}

bool WaveformArea::StartKineticScroll(qint64 msSincePress, int dx, qint64 msSinceLastMove)
{
    if (!m_model.axis.StartFling(msSincePress, dx, msSinceLastMove))
        return false;
    m_newtonTimer.start();
    return true;
}

void WaveformArea::onVScroll(int iValue)
{
    m_labelScrollOffset = iValue;
    LayoutLabelWidgets();
}

// Moves 25 pixels per step, positive steps towards the top: from 100, three steps lead to 25. The
// bar's signals are blocked, so the offset and the row layout have to be updated here.
void WaveformArea::ScrollLabelsBy(int steps)
{
    const int value = qBound(m_vBar->minimum(), m_vBar->value() - 25 * steps, m_vBar->maximum());
    const QSignalBlocker block(m_vBar);
    m_vBar->setValue(value);
    m_labelScrollOffset = value;
    LayoutLabelWidgets();
}

// Scrolls 20 pixels per tick while the mouse pointer is above or below the label column. The bar's
// signals stay on here, unlike in ScrollLabelsBy, because this method does not update the offset
// itself.
void WaveformArea::onVScrollTimer()
{
    const QPoint p = mapFromGlobal(QCursor::pos());
    int step = 0;
    if (p.y() < LabelColumnRect.top())
        step = -20;
    else if (p.y() > LabelColumnRect.bottom())
        step = 20;
    const int value = m_labelScrollOffset + step;
    if (step != 0 && value > m_vBar->minimum() && value < m_vBar->maximum())
        m_vBar->setValue(value);
}

// Counts from the top of the label column, not of the widget, so callers with widget coordinates
// must subtract LabelColumnRect.top() first. With offset 30 and two rows of 60, row 2 starts at
// -30 + 61 + 61 = 92. An index past the end gives the position below the last row.
int WaveformArea::RowTop(int index) const
{
    int top = -m_labelScrollOffset;
    for (int i = 0; i < index && i < m_model.labels.Count(); ++i)
        top += m_model.labels.Label(i).iHeight + 1;
    return top;
}

QRect WaveformArea::RowRect(int index) const
{
    return QRect(0, RowTop(index), LabelColumnRect.width(), m_model.labels.Label(index).iHeight);
}

// A bus can be expanded whatever it holds; a decode row only while a decoder is bound to it and
// FlagsLackBit2 agrees.
bool WaveformArea::HasExpandMarker(int index) const
{
    if (index < 0 || index >= m_model.labels.Count())
        return false;
    const CHINFO &l = m_model.labels.Label(index);
    if (l.iLabelType == LABEL_BUS)
        return true;
    DecodeRowSource *decoder = m_model.labels.Decoder(index);
    return l.iLabelType == LABEL_DECODE && decoder && decoder->FlagsLackBit2();
}

void WaveformArea::LayoutLabelWidgets()
{
    // m_rowWidgets is indexed by label index, so unless m_rowsDeferred is set it needs an entry
    // for each label; an entry may be null. While deferred, only the repaint and the buttons are
    // handled.
    if (!m_rowsDeferred) {
        for (int i = 0; i < m_model.labels.Count(); ++i) {
            if (ChannelLabel *row = m_rowWidgets[size_t(i)]) {
                row->setGeometry(RowRect(i));
                row->expandable = HasExpandMarker(i);
                row->expanded = (m_model.labels.Label(i).u32Flags & WaveformLabels::FlagExpanded) != 0;
                row->update();
            }
        }
    }
    update();
    PlaceOverlayButtons();
}

void WaveformArea::ApplyLabelHeightSetting()
{
    const int height = m_model.labels.DefaultLabelHeight();
    for (int i = 0; i < m_model.labels.Count(); ++i)
        m_model.labels.Label(i).iHeight = height;
    LayoutLabelWidgets();
}

void WaveformArea::PlaceOverlayButtons()
{
    // Buttons that do not exist are skipped. Those already in place are left alone, which keeps
    // the frequent calls from UpdateScrollBars and LayoutLabelWidgets cheap.
    auto place = [](QPushButton *button, int x, int y) {
        if (button && button->pos() != QPoint(x, y))
            button->setGeometry(x, y, ButtonSize, ButtonSize);
    };
    place(m_zoomIn, ViewRect.right() - 34, ViewRect.bottom() - 34);
    place(m_zoomOut, ViewRect.right() - 68, ViewRect.bottom() - 34);
    place(m_delLabel, LabelColumnRect.right() - 34, LabelColumnRect.bottom() - 34);
    place(m_addLabel, LabelColumnRect.right() - 68, LabelColumnRect.bottom() - 34);
}

void WaveformArea::UpdateLayout(bool force)
{
    // The area sits one pixel inside its parent on each side. Without a parent its own size plus 2
    // stands in, so the formulas below hold in both cases.
    const QSize parentSize = parentWidget() ? parentWidget()->size() : size() + QSize(2, 2);
    if (!force && parentSize == m_lastParentSize)
        return;
    m_lastParentSize = parentSize;
    const int P = parentSize.width();
    const int Q = parentSize.height();
    // The strips are laid out for scroll bars of at least 17 pixels: the
    // header holds the 18-pixel cursor tags and the ruler its two text rows.
    const int H = std::max(17, style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_hBar));
    const int V = std::max(17, style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_vBar));
    if (parentWidget())
        setGeometry(1, 1, P - 2, Q - 2);
    AreaRect = QRect(QPoint(1, 1), QPoint(P - 2, Q - 2));
    HeaderRect = QRect(QPoint(1, 1), QPoint(P - 3, H - 1));
    RulerRect = QRect(QPoint(1, H), QPoint(P - 3, 2 * H + 1));
    const int top = 2 * H + 1;
    const int bottom = Q - 3 - H;
    // The two columns keep their widths and get only a new place and height. Each rectangle builds
    // on its left neighbour's right edge, so the order from label column to splitter, channel
    // column and view must stay. With Q = 600 and H = 17, top is 35 and bottom is 580.
    LabelColumnRect = QRect(2, top, LabelColumnRect.width(), bottom - top + 1);
    m_labelArea->setGeometry(LabelColumnRect);
    LabelSplitterRect =
        QRect(QPoint(LabelColumnRect.right() + 1, top), QPoint(LabelColumnRect.right() + 8, bottom));
    ChannelColumnRect = QRect(LabelColumnRect.right() + 8, top, ChannelColumnRect.width(), bottom - top + 1);
    ChannelSplitterRect =
        QRect(QPoint(ChannelColumnRect.right(), top), QPoint(ChannelColumnRect.right() + 7, bottom));
    ViewRect = QRect(QPoint(ChannelColumnRect.right() + 7, top), QPoint(P - 4 - V, bottom));
    HScrollRect = QRect(QPoint(ViewRect.left(), bottom), QPoint(ViewRect.right(), bottom + H - 1));
    VScrollRect = QRect(QPoint(ViewRect.right(), top), QPoint(ViewRect.right() + V - 1, bottom));
    m_hBar->setGeometry(HScrollRect);
    m_vBar->setGeometry(VScrollRect);
    // The axis needs the new columns, and UpdateScrollBars below the new column height, so both
    // come after the rectangles.
    m_model.axis.SetViewColumns(ViewRect.left(), ViewRect.right());

    // The view's right edge is the vertical bar's left edge, so these buttons stand in the zoom-in
    // button's column, stacked upwards from it in steps of 34 pixels.
    const int x = VScrollRect.left() - 34;
    m_commentButton->setGeometry(x, bottom - 68, ButtonSize, ButtonSize);
    if (m_stopDecode)
        m_stopDecode->setGeometry(x, bottom - 102, ButtonSize, ButtonSize);
    if (m_decode)
        m_decode->setGeometry(x, bottom - 136, ButtonSize, ButtonSize);
    UpdateScrollBars();
    LayoutLabelWidgets();
    emit sig_DisplayRangeChange();
}

int WaveformArea::HitTestCursor(const QPoint &p) const
{
    return m_model.cursors.HitTest(p, HeaderRect.bottom(), m_model.axis);
}

// Finds the oscilloscope row whose zero marker is under p. Only the first 10 pixels of the view
// count, where DrawDsoGraticule puts its arrow, and 9 pixels up or down match the arrow's half
// height.
int WaveformArea::HitTestDsoTrace(const QPoint &p) const
{
    if (p.x() < ViewRect.left() || p.x() >= ViewRect.left() + 10)
        return -1;
    const int y = p.y() - LabelColumnRect.top();
    for (int i = 0; i < m_model.labels.Count(); ++i) {
        const CHINFO &l = m_model.labels.Label(i);
        const int top = RowTop(i);
        if (l.iLabelType != LABEL_DSO || y < top || y >= top + l.iHeight)
            continue;
        // The offset counts tenths of a division, and zero lies four divisions above the row's
        // bottom. For a row at 0 that is 80 high with offset 10, zero is 80 - (1 + 4) * 10 = 30.
        const int zero = top + l.iHeight - (l.iDsoOffset / 10 + 4) * (l.iHeight / 8);
        if (std::abs(zero - y) <= 9)
            return i;
    }
    return -1;
}

void WaveformArea::PlaceCursorSnapped(const QPoint &p, int cursor)
{
    if (cursor < 0 || cursor >= CURSOR_INFO::CursorCount)
        return;
    int index = -1, channel = -1;
    quint64 t = WaveformCursors::TimeAtPixel(m_model.axis, p.x());
    // Over a label row the time snaps using that row's channels. Elsewhere, or with an empty
    // store, the plain pixel time stays. The hit test must come first because it fills in index.
    if (!m_model.store.IsEmpty() && HitTestLabelRow(p.y(), index, channel) >= 0)
        t = WaveformCursors::SnapTime(m_model.store, m_model.axis, p.x(),
                                      m_model.labels.ChannelMaskOf(index));
    m_model.cursors.info.i64CursorPos[cursor] = qint64(t);
    m_model.cursors.info.fCursorValid[cursor] = 1;
    emit sig_CursorMoved();
    emit sig_CursorMoved_WithIdx(cursor);
    update();
}
