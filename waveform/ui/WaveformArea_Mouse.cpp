// WaveformArea: mouse presses, moves and releases: the regions a press
// picks, the drags (time cursors, pan with inertia, column widths, row
// heights, labels, oscilloscope delay and traces, the right-button
// measurement) and the hover cursors.

#include "waveform/ui/WaveformArea.h"

#include "waveform/core/DecodeRowSource.h"
#include "waveform/core/WaveformStoreReader.h"
#include "waveform/ui/ChannelLabel.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

// The event's position rounded to the nearest pixel, halves upward.
QPoint RoundedPoint(const QMouseEvent *e)
{
    const QPointF p = e->localPos();
    return QPoint(qFloor(p.x() + 0.5), qFloor(p.y() + 0.5));
}

// Limits in pixels for the drags in mouseMoveEvent. A size below its minimum is refused, so the
// old size stays, while one above its maximum is cut to the maximum.
constexpr int MinLabelColumn = 75;
constexpr int MinChannelColumn = 35;
constexpr int MaxColumn = 250;
constexpr int MinRowHeight = 25;
constexpr int MaxRowHeight = 700;
constexpr int ExpandedRowPitch = 25;
// Slots of m_cursors that follow the hand pictures: those take 0 to 15 for a grabbed time cursor
// and 16 to 31 for a hovered one, so these three start at 32.
constexpr int UpDownCursor = 32;
constexpr int InsertCursor = 33;
constexpr int CombineCursor = 34;

} // namespace

// Maps a time cursor's index to its hand picture, 0 to 15, with 0 for an index out of range.
// HoverCursorShape adds 16 to reach the hover variant: cursor 0 gives picture 5 when grabbed and
// slot 21 when hovered.
int WaveformArea::CursorHandPicture(int cursor)
{
    static const int table[CURSOR_INFO::CursorCount] = {5,  4,  13, 7, 6,  12, 14, 0,  1,  3, 8, 9, 10,
                                                        11, 15, 5,  4, 13, 7,  2,  12, 14, 0, 1, 3, 8};
    return cursor >= 0 && cursor < CURSOR_INFO::CursorCount ? table[cursor] : 0;
}

// Gives the last pixel line that belongs to the row, inclusive: with the column at 100, RowTop 0
// and height 30 it is 129. The hit tests below compare against this edge with <=.
int WaveformArea::RowBottomInArea(int index) const
{
    return LabelColumnRect.top() + RowTop(index) + m_model.labels.Label(index).iHeight - 1;
}

// Looks at y alone, so a caller must check first that x lies in the region it means. Returns -1
// above, below and between rows.
int WaveformArea::LabelRowAt(int y) const
{
    for (int i = 0; i < m_model.labels.Count(); ++i) {
        const int top = LabelColumnRect.top() + RowTop(i);
        if (y >= top && y <= RowBottomInArea(i))
            return i;
    }
    return -1;
}

// Turns a height into a drop target. For a row from 100 to 129, y up to 104 inserts before it, 105
// to 124 merges with it, and from 125 on the next row's test decides, which gives an insertion
// between the two. Below the last row the result is Count(), meaning append, and merge stays
// false.
int WaveformArea::DropPlaceAt(int y, bool &merge) const
{
    merge = false;
    const int count = m_model.labels.Count();
    for (int i = 0; i < count; ++i) {
        const int top = LabelColumnRect.top() + RowTop(i);
        if (y <= top + 4)
            return i;
        if (y < RowBottomInArea(i) - 4) {
            merge = true;
            return i;
        }
    }
    return count;
}

// Any accepted press first discards the last measurement and the marker. One button's press is
// then ignored while the other holds a measurement or a pan, so these two drags never run
// together.
void WaveformArea::mousePressEvent(QMouseEvent *e)
{
    if (m_model.gate.IsBusy())
        return;
    measurement.boxShown = false;
    measurement.resultValid = false;
    m_model.axis.markerShown = false;
    if (e->button() == Qt::LeftButton && !m_mouse.measurementDrag)
        HandleLeftPress(e);
    else if (e->button() == Qt::RightButton && !m_mouse.pan)
        HandleRightPress(e);
    update();
}

// Applies the usual list selection rules and prepares the row drag. The drag fields set here are
// read by HandleLeftRelease, which tells a click from a drop by labelDragMoved.
void WaveformArea::SelectPressedRow(int row, Qt::KeyboardModifiers modifiers)
{
    WaveformLabels &labels = m_model.labels;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    // Without a current label there is no anchor for a range, so Shift or Ctrl then acts like a
    // plain press.
    if (labels.CurrentLabel() < 0 || (!shift && !ctrl)) {
        if (!labels.IsSelected(row)) {
            labels.SelectOnly(row);
            labels.SetCurrentLabel(row);
        } else {
            // A plain press on a selected row keeps the whole selection, because it may be the
            // start of dragging several rows. If no move follows, the release clears the selection
            // instead.
            m_mouse.labelDragActive = true;
            m_mouse.labelDragMoved = false;
            m_mouse.pressedLabel = row;
        }
    } else if (ctrl && !shift) {
        m_mouse.labelDragActive = true;
        m_mouse.pressedLabel = row;
        labels.SetSelected(row, !labels.IsSelected(row));
        labels.SetCurrentLabel(row);
    } else {
        m_mouse.labelDragActive = true;
        m_mouse.pressedLabel = row;
        // Shift selects from the current label to the pressed row and deselects the rest. The
        // current label is not moved, so it stays the anchor: with 2 current, pressing 5 selects 2
        // to 5, and pressing 0 next selects 0 to 2.
        const int a = std::min(row, labels.CurrentLabel());
        const int b = std::max(row, labels.CurrentLabel());
        for (int i = 0; i < labels.Count(); ++i)
            labels.SetSelected(i, i >= a && i <= b);
    }
    SyncRowWidgets();
}

// Tests the height handles first, then the boxes inside the row's widget, then the row itself.
// skipDeselect is set where the press has settled the selection, which keeps HandleLeftPress from
// clearing it afterwards.
void WaveformArea::PressInLabelColumn(QMouseEvent *e, const QPoint &p, bool &skipDeselect)
{
    WaveformLabels &labels = m_model.labels;
    const int count = labels.Count();
    for (int i = 0; i < count; ++i) {
        const int bottom = RowBottomInArea(i);
        // The handle is an 11 pixel band around the row's lower edge, 125 to 135 for a bottom of
        // 129. It reaches into the next row, and the first match wins. HoverCursorShape repeats
        // these numbers, so change both together.
        if (bottom - 4 <= p.y() && p.y() <= bottom + 6) {
            m_mouse.rowHeightLabel = i;
            setCursor(Qt::SplitVCursor);
            return;
        }
    }
    const int row = LabelRowAt(p.y());
    if (row >= 0) {
        ChannelLabel *widget = m_rowWidgets[size_t(row)];
        // The widget's hit tests take coordinates relative to the row's own top left corner, so
        // the column origin and the row's offset are taken off.
        const QPoint local = p - LabelColumnRect.topLeft() - QPoint(0, RowTop(row));
        if (widget && widget->HitExpandBox(local)) {
            CHINFO &l = labels.Label(row);
            const bool expand = !(l.u32Flags & WaveformLabels::FlagExpanded) && HasExpandMarker(row);
            if (expand) {
                l.u32Flags |= WaveformLabels::FlagExpanded;
                // A decode row with a decoder counts the channels it really draws, other rows
                // their channel list. One more line is added for the row's summary: a bus of 8
                // channels becomes 9 * 25 = 225 pixels high.
                const int n = l.iLabelType == LABEL_DECODE && labels.Decoder(row)
                                  ? labels.DrawnChannels(row).size()
                                  : l.iChCount;
                l.iHeight = (n + 1) * ExpandedRowPitch;
            } else {
                l.u32Flags &= ~WaveformLabels::FlagExpanded;
                l.iHeight = labels.DefaultLabelHeight();
            }
            LayoutLabelWidgets();
            UpdateScrollBars();
            emit sig_DataChange();
            skipDeselect = true;
            return;
        }
        if (widget && widget->HitSettingsBox(local) && !IsDecoding()) {
            labels.SelectOnly(row);
            labels.SetCurrentLabel(row);
            SyncRowWidgets();
            if (labels.Label(row).iLabelType == LABEL_DECODE)
                onbnProtocolSettingClicked();
            else if (labels.Label(row).iLabelType == LABEL_BUS)
                emit sig_OpenBusSetting(row);
            return;
        }
        // Armed means that the button went down on a row. The next move turns this into a drag,
        // and a release without a move may open the channel settings.
        m_mouse.labelPressArmed = true;
        m_mouse.pressedLabel = row;
    }
    const bool belowRows = count == 0 || p.y() >= RowBottomInArea(count - 1);
    setCursor(belowRows ? Qt::ArrowCursor : Qt::PointingHandCursor);
    if (row >= 0 && !IsPAPage()) {
        SelectPressedRow(row, e->modifiers());
        skipDeselect = true;
    }
}

// Picks exactly one region for the press and records it in m_mouse, where mouseMoveEvent and
// HandleLeftRelease find it. The order of the tests is the priority where regions overlap, so a
// time cursor wins over everything beneath it.
void WaveformArea::HandleLeftPress(QMouseEvent *e)
{
    emit sig_CloseChSetting();
    const QPoint p = RoundedPoint(e);
    // previous starts at the press point so that the first move yields only the distance travelled
    // since the press.
    m_mouse.current = m_mouse.previous = p;
    bool skipDeselect = false;
    const QRect timeDivCorner(QPoint(LabelColumnRect.left(), HeaderRect.top()),
                              QPoint(ChannelColumnRect.right() - 1, RulerRect.top() - 1));

    m_mouse.grabbedCursor = HitTestCursor(p);
    if (m_mouse.grabbedCursor >= 0) {
        if (p.y() < RulerRect.top())
            setCursor(*m_cursors[size_t(CursorHandPicture(m_mouse.grabbedCursor))]);
        else
            setCursor(Qt::SplitHCursor);
    } else if (timeDivCorner.contains(p)) {
        // The menu is rebuilt at each press and may end up empty, in which case nothing pops up.
        BuildTimeDivMenu();
        if (!m_timeDivMenu->actions().isEmpty())
            m_timeDivMenu->popup(mapToGlobal(QPoint(LabelColumnRect.left(), RulerRect.top())));
    } else if (LabelSplitterRect.contains(p)) {
        m_mouse.labelColumnDrag = true;
        setCursor(Qt::SizeHorCursor);
    } else if (LabelColumnRect.contains(p)) {
        PressInLabelColumn(e, p, skipDeselect);
    } else if (ChannelSplitterRect.contains(p)) {
        m_mouse.channelColumnDrag = true;
        setCursor(Qt::SizeHorCursor);
    } else if (commentPlacing != 0) {
        // commentPlacing runs from 1, waiting for the press, to 2, stretching the rectangle, and
        // back to 0 on release. Both corners start at the press point, so the rectangle is defined
        // before the first move.
        if (commentPlacing == 1) {
            commentStart = commentEnd = p;
            commentPlacing = 2;
        }
        setCursor(Qt::CrossCursor);
    } else if ((m_mouse.dsoTraceLabel = HitTestDsoTrace(p)) >= 0) {
        setCursor(*m_cursors[UpDownCursor]);
        if (!IsPAPage()) {
            SelectPressedRow(m_mouse.dsoTraceLabel, e->modifiers());
            skipDeselect = true;
        }
    } else if (RulerRect.contains(p)) {
        emit sig_UpdateTimeStamp(XToTimeStamp(p.x()), true);
    } else if (ViewRect.contains(p)) {
        bool onRow = false;
        for (int i = 0; i < m_model.labels.Count() && !onRow; ++i) {
            const int top = LabelColumnRect.top() + RowTop(i);
            // The outer 4 pixels of a row do not count, so Shift with a press near a row's edge
            // pans like a plain press.
            onRow = p.y() >= top + 4 && p.y() <= RowBottomInArea(i) - 4;
        }
        if (e->modifiers() & Qt::ShiftModifier && onRow)
            m_mouse.dsoDelayDrag = true;
        else
            m_mouse.pan = true;
        setMouseTracking(true);
        setCursor(Qt::ClosedHandCursor);
        // A press catches a view that is still gliding: without stopping both the timer and the
        // fling, the inertia would go on moving the start against the hand.
        m_newtonTimer.stop();
        m_model.axis.StopFling();
        m_mouse.pressPoint = p;
        // The clock and the press point give the release its time and distance, from which
        // StartKineticScroll decides about inertia.
        m_mouse.elapsedAtMove = 0;
        m_panClock.start();
    }

    // A press in either column that neither grabbed a height handle nor settled the selection
    // itself clears the selection, for instance one below the last row.
    if ((LabelColumnRect.contains(p) || ChannelColumnRect.contains(p)) && m_mouse.rowHeightLabel < 0 &&
        !skipDeselect) {
        m_model.labels.DeselectAll();
        m_model.labels.SetCurrentLabel(-1);
        SyncRowWidgets();
    }
    if (IsPAPage())
        m_mouse.labelDragActive = false;
}

// Gives the new height to the dragged row and also to every selected row, whether or not the
// dragged one is among them.
void WaveformArea::ChangeLabelHeight(int label, int height)
{
    WaveformLabels &labels = m_model.labels;
    labels.Label(label).iHeight = height;
    for (int i = 0; i < labels.Count(); ++i) {
        if (labels.IsSelected(i))
            labels.Label(i).iHeight = height;
    }
    LayoutLabelWidgets();
    UpdateScrollBars();
    emit sig_DataChange();
}

// Serves whichever drag the press started. The blocks are independent tests on m_mouse, and most
// of them work with the step since the last move, so previous must be brought up to date only at
// the very end.
void WaveformArea::mouseMoveEvent(QMouseEvent *e)
{
    const QPoint p = RoundedPoint(e);
    MouseState &m = m_mouse;
    m.current = p;
    // The automatic scrolling ends as soon as the pointer is level with the column again.
    if (p.y() >= LabelColumnRect.top() && p.y() <= LabelColumnRect.bottom() && m_vScrollTimer.isActive())
        m_vScrollTimer.stop();
    const int dx = p.x() - m.previous.x();
    const int pixels = std::max(1, ViewRect.width());
    WaveformTimeAxis &axis = m_model.axis;

    if (m.dsoDelayDrag) {
        // Converts pixels to time by the visible width: with 1000000 units across 1000 pixels, a
        // step of 5 pixels adds 5000 to the delay.
        m_model.dsoDelay += qint64(double(dx) * double(axis.displayWidth) / pixels);
        setCursor(Qt::ClosedHandCursor);
        emit sig_UpdateDsoStackInfo(m_model.dsoDelay);
        axis.rangeChanged = true;
        update();
    }
    if (m.pan) {
        // Dragging right shows earlier time, so the step is subtracted. With 1000 units across 500
        // pixels, 10 pixels make 20 units and move the start from 100 to 80. A start of 15 would
        // pass zero, which the unsigned time cannot hold, so it becomes the first sample's time.
        const double dt = double(dx) * double(axis.displayWidth) / pixels;
        const quint64 first = m_model.store.IsEmpty() ? 0 : WaveformStoreReader(m_model.store).Time(0);
        quint64 start;
        if (dt > 0 && dt > double(axis.displayStart))
            start = first;
        else
            start = quint64(std::max(0.0, double(axis.displayStart) - dt));
        // The start may go no further than half a width before the waveform's end, so the end
        // never moves left of the middle: an end of 1000 and a width of 400 allow a start of at
        // most 800. The comparison with half comes first because the unsigned subtraction would
        // wrap on a short waveform.
        const quint64 half = axis.displayWidth / 2;
        if (axis.waveformEnd < half)
            start = first;
        else if (start > axis.waveformEnd - half)
            start = axis.waveformEnd - half;
        if (start != axis.displayStart) {
            axis.displayStart = start;
            axis.rangeChanged = true;
        }
        // Keeps the time of the latest move, so that the release can tell a flick from a hand that
        // rested before letting go.
        m.elapsedAtMove = m_panClock.isValid() ? m_panClock.elapsed() : 0;
        setCursor(Qt::ClosedHandCursor);
        update();
        emit sig_DisplayRangeChange();
    }
    // The count is checked again because the label list may have become shorter since the press.
    if (m.rowHeightLabel >= 0 && m.rowHeightLabel < m_model.labels.Count()) {
        const int height = m_model.labels.Label(m.rowHeightLabel).iHeight + (p.y() - m.previous.y());
        if (height >= MinRowHeight)
            ChangeLabelHeight(m.rowHeightLabel, std::min(height, MaxRowHeight));
    }
    if (m.labelColumnDrag || m.channelColumnDrag) {
        QRect &column = m.labelColumnDrag ? LabelColumnRect : ChannelColumnRect;
        const int width = column.width() + dx;
        if (width >= (m.labelColumnDrag ? MinLabelColumn : MinChannelColumn)) {
            column.setWidth(std::min(width, MaxColumn));
            UpdateLayout(true);
            update();
        }
    }
    if (commentPlacing != 0) {
        if (commentPlacing == 2) {
            commentEnd = p;
            update();
        }
        setCursor(Qt::CrossCursor);
    }
    if (m.grabbedCursor >= 0)
        PlaceCursorSnapped(p, m.grabbedCursor);
    if (m.dsoTraceLabel >= 0) {
        DragDsoOffset(m.dsoTraceLabel, p);
        setCursor(*m_cursors[UpDownCursor]);
    }
    if (m.labelPressArmed) {
        // Any move after an armed press makes it a drag, even when SelectPressedRow did not start
        // one, as with a row that was selected by this very press.
        m.labelDragActive = true;
        m.labelDragMoved = true;
        // Above or below the column the timer scrolls the rows. It is started only when idle,
        // since a restart at each move would keep putting off its next tick.
        if ((p.y() < LabelColumnRect.top() || p.y() > LabelColumnRect.bottom()) && !m_vScrollTimer.isActive())
            m_vScrollTimer.start(100);
        if (p.x() >= LabelColumnRect.left() && p.x() <= LabelColumnRect.right() && !IsDecoding()) {
            bool merge = false;
            // Only merge matters here, for the cursor shape. The release works out the place again
            // from its own position.
            DropPlaceAt(p.y(), merge);
            setCursor(*m_cursors[merge ? CombineCursor : InsertCursor]);
        } else {
            setCursor(Qt::ArrowCursor);
        }
    }
    if (m.measurementDrag) {
        // The measured point is held inside the view, so a pointer that leaves it still measures
        // up to the edge. The old result is marked invalid as it belongs to another span.
        const QPoint clamped(qBound(ViewRect.left(), p.x(), ViewRect.right()),
                             qBound(ViewRect.top(), p.y(), ViewRect.bottom()));
        measurement.currentPoint = clamped;
        measurement.resultValid = false;
        measurement.currentTime = XToTimeStamp(clamped.x());
        measurement.boxShown = true;
        update();
    }
    const bool dragging = m.dsoDelayDrag || m.pan || m.rowHeightLabel >= 0 || m.labelColumnDrag ||
                          m.channelColumnDrag || commentPlacing != 0 || m.grabbedCursor >= 0 ||
                          m.dsoTraceLabel >= 0 || m.labelPressArmed || m.measurementDrag;
    if (!dragging)
        HoverCursorShape(p);

    // The scroll bar and the comment button take mouse events only while the pointer is over them.
    // Elsewhere they let events through to this widget, which needs the moves to notice that the
    // pointer has arrived.
    const bool overBar = HScrollRect.contains(p);
    m_hBar->setAttribute(Qt::WA_TransparentForMouseEvents, !overBar);
    m_hBar->setCursor(Qt::ArrowCursor);
    m_vBar->setCursor(Qt::ArrowCursor);
    const bool overComment = m_commentButton->geometry().contains(p);
    m_commentButton->setAttribute(Qt::WA_TransparentForMouseEvents, !overComment);
    if (overComment)
        setCursor(Qt::PointingHandCursor);
    m.previous = m.current;
}

void WaveformArea::HoverCursorShape(const QPoint &p)
{
    const int cursor = HitTestCursor(p);
    if (HitTestDsoTrace(p) >= 0) {
        setCursor(*m_cursors[UpDownCursor]);
    } else if (cursor >= 0) {
        // Above the ruler the cursor's flag gets a hand picture from the second set of 16. Further
        // down the cursor is a line, shown with the split shape.
        if (p.y() < RulerRect.top())
            setCursor(*m_cursors[size_t(CursorHandPicture(cursor)) + 16]);
        else
            setCursor(Qt::SplitHCursor);
    } else if (LabelSplitterRect.contains(p) || ChannelSplitterRect.contains(p)) {
        setCursor(Qt::SizeHorCursor);
    } else if (LabelColumnRect.contains(p)) {
        const int count = m_model.labels.Count();
        bool onHandle = false;
        for (int i = 0; i < count && !onHandle; ++i) {
            const int bottom = RowBottomInArea(i);
            onHandle = bottom - 4 <= p.y() && p.y() <= bottom + 6;
        }
        if (onHandle)
            setCursor(Qt::SplitVCursor);
        else if (count == 0 || p.y() > RowBottomInArea(count - 1) + 6)
            setCursor(Qt::ArrowCursor);
        else
            setCursor(Qt::PointingHandCursor);
    } else if (HScrollRect.contains(p)) {
        setCursor(Qt::ArrowCursor);
    } else if (p.x() <= ViewRect.right() - VScrollRect.width() / 3) {
        // A strip at the view's right edge, a third of the vertical scroll bar's width, keeps the
        // plain arrow: with a bar of 15 pixels it is the last 5.
        if (ViewRect.contains(p)) {
            setCursor(Qt::OpenHandCursor);
            update();
        } else if (RulerRect.contains(p)) {
            update();
            setCursor(Qt::PointingHandCursor);
        } else {
            setCursor(Qt::ArrowCursor);
        }
    } else {
        setCursor(Qt::ArrowCursor);
    }
}

void WaveformArea::mouseReleaseEvent(QMouseEvent *e)
{
    if (m_model.gate.IsBusy())
        return;
    if (e->button() == Qt::LeftButton)
        HandleLeftRelease(e);
    else if (e->button() == Qt::RightButton)
        HandleRightRelease(e);
}

// Finishes the drag the press began. Pan and note placing come first, then the simple drags are
// reset, and the label fields are read before they are cleared.
void WaveformArea::HandleLeftRelease(QMouseEvent *e)
{
    const QPoint p = RoundedPoint(e);
    MouseState &m = m_mouse;
    m_vScrollTimer.stop();
    if (m.dsoDelayDrag) {
        m.dsoDelayDrag = false;
        setCursor(Qt::OpenHandCursor);
        m_model.axis.rangeChanged = true;
        emit sig_UpdateDsoStackInfo(m_model.dsoDelay);
    }
    if (m.pan) {
        m.pan = false;
        setCursor(Qt::OpenHandCursor);
        m.current = m.releasePoint = p;
        m.elapsedAtRelease = m_panClock.isValid() ? m_panClock.elapsed() : 0;
        // The signed distance, the total time and the rest since the last move describe the flick:
        // pressed at 100, released at 400 after 150 ms with the last move at 140 ms gives 300
        // pixels, 150 and 10.
        const int distance = m.releasePoint.x() - m.pressPoint.x();
        if (!StartKineticScroll(m.elapsedAtRelease, distance, m.elapsedAtRelease - m.elapsedAtMove))
            return;
    } else if (commentPlacing == 2) {
        // The new note's rectangle runs from commentStart to commentEnd.
        commentEnd = p;
        // Placing ends before the handler runs, so a repaint from here on no longer draws the
        // dashed rectangle.
        commentPlacing = 0;
        onFinishAddComment();
        update();
        setCursor(Qt::OpenHandCursor);
    }
    m.rowHeightLabel = -1;
    m.labelColumnDrag = m.channelColumnDrag = false;
    m.grabbedCursor = -1;
    m.dsoTraceLabel = -1;

    WaveformLabels &labels = m_model.labels;
    if (m.labelDragActive) {
        const bool modifiers = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
        // Without a move this was a click on a selected row, which clears the selection. With
        // Shift or Ctrl held the selection made by the press has to stay.
        if (!m.labelDragMoved) {
            if (m.pressedLabel >= 0 && !modifiers) {
                labels.DeselectAll();
                labels.SetCurrentLabel(-1);
                SyncRowWidgets();
            }
        } else if (p.x() >= LabelColumnRect.left() && p.x() <= LabelColumnRect.right() && !IsDecoding()) {
            bool merge = false;
            // Only x is tested before the drop: a release above the column lands before the first
            // row it meets, and one below the last row appends. Outside the column's width, or
            // while decoding, nothing is moved.
            const int place = DropPlaceAt(p.y(), merge);
            if (merge)
                MergeLabels(place);
            else
                MoveSelectedLabels(place);
        }
        m.labelDragActive = false;
        m.labelDragMoved = false;
        m.pressedLabel = -1;
        setCursor(Qt::ArrowCursor);
    } else if (m.labelPressArmed) {
        // A click that started no drag opens the settings, but only if exactly one row is selected
        // and the button was released on that same row.
        int selected = 0;
        int inside = -1;
        for (int i = 0; i < labels.Count(); ++i) {
            if (!labels.IsSelected(i))
                continue;
            ++selected;
            const int top = LabelColumnRect.top() + RowTop(i);
            if (p.y() >= top && p.y() <= RowBottomInArea(i) && LabelColumnRect.contains(p))
                inside = i;
        }
        if (selected == 1 && inside >= 0 && !IsDecoding())
            emit sig_OpenChannelSetting(inside);
    }
    m.labelPressArmed = false;
}

// In the view this starts a measurement, provided there is a row under the pointer. In the label
// column it opens the menu, first selecting the row if it was not selected, so an existing
// multiple selection survives.
void WaveformArea::HandleRightPress(QMouseEvent *e)
{
    const QPoint p = RoundedPoint(e);
    const int row = LabelRowAt(p.y());
    if (ViewRect.contains(p)) {
        if (row < 0)
            return;
        measurement.label = row;
        m_mouse.measurementDrag = true;
        // Start and current time begin equal, which is how HandleRightRelease recognises a press
        // without a move.
        measurement.startTime = measurement.currentTime = XToTimeStamp(p.x());
        measurement.pressPoint = measurement.currentPoint = p;
    } else if (LabelColumnRect.contains(p)) {
        if (row >= 0 && !m_model.labels.IsSelected(row)) {
            m_model.labels.SelectOnly(row);
            m_model.labels.SetCurrentLabel(row);
            SyncRowWidgets();
        }
        ShowContextMenu(p, 0);
    }
}

void WaveformArea::HandleRightRelease(QMouseEvent *e)
{
    const QPoint p = RoundedPoint(e);
    if (measurement.startTime == measurement.currentTime) {
        m_mouse.measurementDrag = false;
        return;
    }
    if (ViewRect.contains(p) && measurement.currentPoint.x() != measurement.pressPoint.x()) {
        // The menu opens below the press point by 3 text lines, or 4 from three transitions on.
        // With a font height of 15 a line is 18 pixels, so 4 lines make 72.
        const int lines = measurement.transitions >= 3 ? 4 : 3;
        const int lineHeight = QFontMetrics(m_areaFont).height() + 3;
        ShowContextMenu(QPoint(p.x(), measurement.pressPoint.y() + lineHeight * lines), 1);
    }
    m_mouse.measurementDrag = false;
}

// Abandons the cursor, trace, size and label drags without applying a drop. A pan, a delay drag,
// an armed label press and a measurement are not touched.
void WaveformArea::EndDrags()
{
    m_mouse.rowHeightLabel = -1;
    m_mouse.labelColumnDrag = m_mouse.channelColumnDrag = false;
    m_mouse.grabbedCursor = -1;
    m_mouse.dsoTraceLabel = -1;
    m_mouse.labelDragActive = false;
    m_mouse.labelDragMoved = false;
    m_mouse.pressedLabel = -1;
}

void WaveformArea::enterEvent(QEvent *e)
{
    // Tracking delivers moves without a button held, which HoverCursorShape depends on.
    if (!m_model.gate.IsBusy())
        setMouseTracking(true);
    QWidget::enterEvent(e);
}

void WaveformArea::leaveEvent(QEvent *e)
{
    const MouseState &m = m_mouse;
    if (!m.pan && m.rowHeightLabel < 0 && !m.labelColumnDrag && m.grabbedCursor < 0)
        setCursor(Qt::ArrowCursor);
    m_hBar->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // Moves still arrive with tracking off while a button is held, so a drag can go on outside the
    // widget.
    setMouseTracking(false);
    update();
    QWidget::leaveEvent(e);
}
