// The user notes of a waveform area: the comment menu, adding a note from a
// dragged rectangle, showing, colouring, moving to and removing notes, their
// windows and the drawing of their regions. The records are the model's;
// the windows float in the page (the host's CommentParent).

#include "waveform/ui/WaveformArea.h"

#include "waveform/core/CommentRules.h"
#include "waveform/core/LabelPalette.h"
#include "waveform/core/WaveformAreaHost.h"
#include "waveform/core/WaveformStoreReader.h"
#include "waveform/ui/LaUserComment_Pic.h"
#include "waveform/ui/LaUserComment_Text.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>

// Manages user notes as two parallel lists: the records in m_model.comments and the windows in
// m_commentWindows, matched by index. A finished drag appends a record, fills it by kind and
// creates its window; the menu is then rebuilt, with each action carrying the index it acts on.
// Removing a note moves the last one into its slot, so the menu has to be rebuilt after that as
// well. Changes to the notes are announced through sig_DataChange. Region times count from the
// first record's time, which this function supplies, or 0 for an empty store.
quint64 WaveformArea::FirstRecordTime() const
{
    return m_model.store.IsEmpty() ? 0 : WaveformStoreReader(m_model.store).Time(0);
}

// Falls back to the area itself when there is no host or the host names no page, so the result is
// never null. The cast is needed because a const method has to hand out a widget that can become a
// parent.
QWidget *WaveformArea::CommentPage() const
{
    QWidget *page = m_host ? m_host->CommentParent() : nullptr;
    return page ? page : const_cast<WaveformArea *>(this);
}

// Null is a normal answer even for a valid note, since MakeCommentWindow pads the list with null
// entries; callers have to test it.
LaUserComment *WaveformArea::CommentWindow(int index) const
{
    return index >= 0 && index < int(m_commentWindows.size()) ? m_commentWindows[size_t(index)].data() : nullptr;
}

void WaveformArea::onCommentAdd()
{
    auto *action = qobject_cast<QAction *>(sender());
    // Choosing an add entry starts placing, and choosing one again while placing is under way ends
    // it. The kind comes from the action's data: 0 for text, 1 for a picture.
    commentPlacing = commentPlacing == 0 ? 1 : 0;
    m_commentKind = action ? action->data().toInt() : 0;
    setCursor(Qt::CrossCursor);
    update();
}

void WaveformArea::onFinishAddComment()
{
    if (m_model.comments.size() < WaveformAreaModel::MaxComments) {
        const int index = m_model.comments.size();
        const QRect view = ViewRect;
        // Maps a widget x linearly to a time. With displayStart 1000000, displayWidth 500000 and a
        // view 1000 wide, a point 250 pixels into the view gives 1125000. The width is kept at 1
        // or more so that the division holds.
        const auto timeAt = [this, view](int x) {
            const WaveformTimeAxis &axis = m_model.axis;
            const double width = qMax(1, view.width());
            return quint64(double(axis.displayStart) + double(x - view.left()) * double(axis.displayWidth) / width);
        };
        WaveformAreaModel::Comment note;
        note.record = CommentRules::NewRecord(index, m_commentKind, commentStart, commentEnd, timeAt,
                                              FirstRecordTime(), m_labelScrollOffset, rect());
        m_model.comments.append(note);
        // This points into the list itself, so it stays valid only as long as nobody adds or
        // removes notes; the two finishing methods change entries in place.
        COMMENT_INFO *record = &m_model.comments.last().record;
        const QRect windowRect(record->iWindowX, record->iWindowY, record->iWindowWidth, record->iWindowHeight);
        if (m_commentKind == 1)
            onFinishAddCommentPic(record, windowRect, index);
        else
            onFinishAddCommentText(record, windowRect, index);
    }
    onReloadUserCommentMenu();
    emit sig_DataChange();
}

// Completes a text note with an empty text payload of fixed size. The place is moved from area to
// page coordinates before MakeCommentWindow reads it from the record. QWidget::mapTo needs the
// page to be this widget or one of its ancestors.
void WaveformArea::onFinishAddCommentText(LPCOMMENT_INFO pCmt, QRect rect, int iCmtIdx)
{
    // The window's place is the page's.
    const QPoint at = mapTo(CommentPage(), rect.topLeft());
    pCmt->iWindowX = at.x();
    pCmt->iWindowY = at.y();
    CommentRules::SetTitle(*pCmt, tr("Note %1").arg(iCmtIdx + 1));
    m_model.comments[iCmtIdx].payload = CommentRules::TextPayload(QString());
    m_model.comments[iCmtIdx].record.iPayloadSize = COMMENT_INFO::TextPayloadSize;
    MakeCommentWindow(iCmtIdx);
}

// Works like the text variant, except that a picture note starts with no payload and a size of 0.
void WaveformArea::onFinishAddCommentPic(LPCOMMENT_INFO pCmt, QRect rect, int iCmtIdx)
{
    // The window's place is the page's.
    const QPoint at = mapTo(CommentPage(), rect.topLeft());
    pCmt->iWindowX = at.x();
    pCmt->iWindowY = at.y();
    CommentRules::SetTitle(*pCmt, tr("Picture %1").arg(iCmtIdx + 1));
    m_model.comments[iCmtIdx].payload.clear();
    m_model.comments[iCmtIdx].record.iPayloadSize = 0;
    MakeCommentWindow(iCmtIdx);
}

// Builds the window from the record alone, so kind, geometry and iShown must be set before the
// call. A note whose iShown is 0 gets a window that stays hidden.
LaUserComment *WaveformArea::MakeCommentWindow(int index)
{
    COMMENT_INFO &r = m_model.comments[index].record;
    QWidget *page = CommentPage();
    const QRect geometry(r.iWindowX, r.iWindowY, r.iWindowWidth, r.iWindowHeight);
    LaUserComment *window = r.iKind == 1 ? static_cast<LaUserComment *>(new LaUserComment_Pic(index, geometry, this, page))
                                         : new LaUserComment_Text(index, geometry, this, page);
    if (int(m_commentWindows.size()) <= index)
        m_commentWindows.resize(size_t(index + 1), nullptr);
    m_commentWindows[size_t(index)] = window;
    connect(window, &LaUserComment::sig_DataChanged, this, &WaveformArea::onReloadUserCommentMenu);
    connect(window, &LaUserComment::sig_Edited, this, &WaveformArea::sig_DataChange);
    // Queued, because the removal disposes of the window that sends this signal; it runs only
    // after the window's own handler has returned.
    connect(window, &LaUserComment::sig_CommentDelete, this, &WaveformArea::onDelUserComment,
            Qt::QueuedConnection);
    connect(this, &WaveformArea::sig_DisplayRangeChange, window, &LaUserComment::onWfmAreaTSChanged);
    if (r.iShown)
        window->show();
    window->raise();
    return window;
}

void WaveformArea::onReloadUserCommentMenu()
{
    QMenu *menu = m_commentMenu;
    menu->clear();
    // The same limit as in onFinishAddComment, which checks it again before adding.
    const bool room = m_model.comments.size() < WaveformAreaModel::MaxComments;
    QAction *text = menu->addAction(tr("Add Text Note"), this, &WaveformArea::onCommentAdd);
    text->setData(0);
    text->setEnabled(room);
    QAction *picture = menu->addAction(tr("Add Picture"), this, &WaveformArea::onCommentAdd);
    picture->setData(1);
    picture->setEnabled(room);
    menu->addSeparator();
    for (int i = 0; i < m_model.comments.size(); ++i) {
        const COMMENT_INFO &r = m_model.comments[i].record;
        QMenu *sub = menu->addMenu(CommentRules::Title(r));
        QAction *show = sub->addAction(tr("Show"), this, &WaveformArea::onCommentShowHide);
        show->setCheckable(true);
        show->setChecked(r.iShown != 0);
        // The index is fixed when the menu is built and goes stale once RemoveComment moves a
        // note, hence the rebuild after a removal.
        show->setData(i);
        sub->addAction(tr("Remove"), this, &WaveformArea::onCommentDelete)->setData(i);
        sub->addAction(tr("Move to mark area"), this, &WaveformArea::onCommentGoto)->setData(i);
        onCreateCommentColorSelector(sub->addMenu(tr("Color")), i);
    }
    menu->addSeparator();
    menu->addAction(tr("Remove all notes"), this, &WaveformArea::onDelAllUserComment)
        ->setEnabled(!m_model.comments.isEmpty());
}

void WaveformArea::onCreateCommentColorSelector(QMenu *pMenu, int iIndex)
{
    pMenu->setStyleSheet(QStringLiteral("icon-size: 80px 20px;height: %1px; width: %2px;").arg(432).arg(84));
    for (int k = 0; k < 16; ++k) {
        QPixmap swatch(80, 20);
        swatch.fill(QColor(LabelColor(k)));
        QAction *action = pMenu->addAction(QIcon(swatch), QString());
        // Packs note and colour into one number: note 3 with colour 5 gives 3 + 65536 * 5 =
        // 327683. onCommentColorChange takes it apart with % and /, which works as long as the
        // index stays below 65536.
        action->setData(iIndex + 65536 * k);
    }
    connect(pMenu, &QMenu::triggered, this, &WaveformArea::onCommentColorChange);
}

void WaveformArea::onCommentShowHide()
{
    auto *action = qobject_cast<QAction *>(sender());
    // Without a sending action the index becomes -1 and the range check rejects it.
    const int i = action ? action->data().toInt() : -1;
    if (i < 0 || i >= m_model.comments.size())
        return;
    // Qt has already toggled the checkable action when the slot runs, so isChecked() is the new
    // state. The record changes even if the note has no window.
    m_model.comments[i].record.iShown = action->isChecked() ? 100 : 0;
    if (LaUserComment *window = CommentWindow(i))
        window->setVisible(action->isChecked());
    emit sig_DataChange();
    update();
}

void WaveformArea::onCommentColorChange(QAction *pAction)
{
    const int data = pAction ? pAction->data().toInt() : -1;
    const int i = data % 65536;
    // A missing action gives data -1; testing data < 0 first rejects it before i is used as an
    // index.
    if (data < 0 || i >= m_model.comments.size())
        return;
    m_model.comments[i].record.iColor = data / 65536;
    emit sig_DataChange();
    update();
}

// Centres the view on the middle of the note's region without placing a cursor. With the first
// record at 1000 and a region from 2000 to 6000, the centre is 1000 + 4000 = 5000.
void WaveformArea::onCommentGoto()
{
    auto *action = qobject_cast<QAction *>(sender());
    const int i = action ? action->data().toInt() : -1;
    if (i < 0 || i >= m_model.comments.size())
        return;
    const COMMENT_INFO &r = m_model.comments[i].record;
    // Region times count from the first record; the axis does not.
    CenterOnTimeStamp(FirstRecordTime() + quint64((r.i64RegionStart + r.i64RegionEnd) / 2), false);
}

void WaveformArea::onCommentDelete()
{
    auto *action = qobject_cast<QAction *>(sender());
    const int i = action ? action->data().toInt() : -1;
    if (LaUserComment *window = CommentWindow(i))
        onDelUserComment(window);
    else if (i >= 0 && i < m_model.comments.size())
        RemoveComment(i);
}

// Removes by filling the gap with the last note, so at most one other note changes its index.
// Removing 1 out of 0 to 3 puts note 3 into slot 1. It neither rebuilds the menu nor signals, so
// that removing several notes can do both once at the end.
void WaveformArea::RemoveComment(int index)
{
    if (index < 0 || index >= m_model.comments.size())
        return;
    if (LaUserComment *window = CommentWindow(index)) {
        window->hide();
        // The delete button's click may still be on the stack.
        window->deleteLater();
    }
    const int last = m_model.comments.size() - 1;
    if (index != last) {
        // The last note moves into the freed slot; its window follows it.
        m_model.comments[index] = m_model.comments[last];
        if (int(m_commentWindows.size()) > last) {
            m_commentWindows[size_t(index)] = m_commentWindows[size_t(last)];
            // The window keeps its own index, which has to follow the record or its later edits
            // would reach the wrong note.
            if (m_commentWindows[size_t(index)])
                m_commentWindows[size_t(index)]->SetIndex(index);
        }
    }
    m_model.comments.removeLast();
    if (int(m_commentWindows.size()) > last)
        m_commentWindows.resize(size_t(last));
    else if (int(m_commentWindows.size()) > index && index == last)
        m_commentWindows.resize(size_t(index));
}

// Looks the window up by pointer rather than by a stored index, because the call arrives queued
// and notes may have moved meanwhile. An unknown or null widget changes nothing.
void WaveformArea::onDelUserComment(QWidget *pWidget)
{
    for (int i = 0; i < int(m_commentWindows.size()); ++i) {
        if (pWidget && m_commentWindows[size_t(i)].data() == pWidget) {
            RemoveComment(i);
            onReloadUserCommentMenu();
            emit sig_DataChange();
            update();
            return;
        }
    }
}

void WaveformArea::onDelAllUserComment()
{
    const bool any = !m_model.comments.isEmpty();
    // Removing from the end means no note has to move. The change is signalled once, and only if
    // there was a note.
    while (!m_model.comments.isEmpty())
        RemoveComment(m_model.comments.size() - 1);
    m_commentWindows.clear();
    onReloadUserCommentMenu();
    if (any)
        emit sig_DataChange();
    update();
}

// Draws nothing while the gate is busy or the store is empty. Save and restore confine the clip to
// this method, and the negative scroll offset makes the regions move with the rows. A note without
// a window draws no region.
void WaveformArea::DrawComments(QPainter *widget)
{
    if (m_model.gate.IsBusy() || m_model.store.IsEmpty() || m_model.comments.isEmpty())
        return;
    const WaveformTimeAxis &axis = m_model.axis;
    widget->save();
    widget->setClipRect(ViewRect);
    for (int i = 0; i < m_model.comments.size(); ++i) {
        if (LaUserComment *window = CommentWindow(i))
            window->DrawRegion(widget, axis.displayStart, axis.displayStart + axis.displayWidth,
                               -m_labelScrollOffset, ViewRect);
    }
    widget->restore();
}
