// WaveformArea: the time cursors' slots and the cursor searches (by time,
// edge, value, decoded text and pulse width) and the Move-to targets.

#include "waveform/ui/WaveformArea.h"

#include "decode/core/LaDecodeHandler.h"
#include "waveform/core/WaveformSearch.h"
#include "waveform/core/WaveformStoreReader.h"

#include <QAction>

namespace {

// Copies the label's raw channel array into a list that the searches can take by value. A label
// with a null array gives an empty list.
QVector<qint32> OwnChannels(const CHINFO &l)
{
    QVector<qint32> list;
    if (l.piChList) {
        for (int k = 0; k < l.iChCount; ++k)
            list.append(l.piChList[k]);
    }
    return list;
}

} // namespace

void WaveformArea::onAddNewCursor()
{
    // At least one pixel, so the division below holds even while the view has no width.
    const int pixels = std::max(1, ViewRect.width());
    // The time covered by 15 pixels: a view of 3000 time units on 600 pixels has 5 per pixel, so
    // the offset is 75.
    const quint64 offset = quint64(double(m_model.axis.displayWidth) / pixels * 15);
    // When no cursor could be added, nothing has changed, so neither the signal nor the repaint
    // follows.
    if (!m_model.cursors.AddNewCursor(m_model.axis.displayStart, offset))
        return;
    emit sig_CursorUpdate(&m_model.cursors.info);
    update();
}

void WaveformArea::onDelCursor(int iCursorIdx)
{
    if (!m_model.cursors.DelCursor(iCursorIdx))
        return;
    emit sig_CursorUpdate(&m_model.cursors.info);
    update();
}

void WaveformArea::onTrigCursorPosChanged(quint64 i64TrigPos, bool fTrigValid)
{
    const bool hasRecords = !m_model.store.IsEmpty();
    // The empty case is tested first because RecordCount() - 1 would not be a valid row there.
    const quint64 last = hasRecords ? m_model.store.TimestampAt(m_model.store.RecordCount() - 1) : 0;
    m_model.cursors.PlaceTriggerCursor(i64TrigPos, fTrigValid, hasRecords, last);
    // An invalid trigger leaves the old time in place, so triggerTime counts only while
    // triggerValid is set.
    if (fTrigValid)
        m_model.axis.triggerTime = i64TrigPos;
    m_model.axis.triggerValid = fTrigValid;
    // The cursor panel shows the trigger cursor's new place.
    emit sig_CursorUpdate(&m_model.cursors.info);
    update();
}

// Common tail of the cursor searches: turns an outcome into a hint, signals and a scroll. The
// outcome travels as an int and is cast back to the enum here, so callers must pass a
// WaveformSearch::Outcome value.
void WaveformArea::FinishSearch(int outcome, int placed, bool ran, int cursor)
{
    switch (WaveformSearch::Outcome(outcome)) {
    case WaveformSearch::Outcome::Invalid:
        return;
    case WaveformSearch::Outcome::Empty:
        ShowHintMessage(tr("Waveform is empty!"));
        emit sig_CursorMoved_WithIdx(cursor);
        return;
    // Running into either end breaks instead of returning, because some cursors may have been
    // placed before the data ran out; they still need the signal and the repaint below.
    case WaveformSearch::Outcome::ReachedEnd:
        ShowHintMessage(tr("Search reached the end of waveform!"));
        break;
    case WaveformSearch::Outcome::ReachedBeginning:
        ShowHintMessage(tr("Search reached the beginning of waveform!"));
        break;
    case WaveformSearch::Outcome::NoSelection:
        ShowHintMessage(tr("No Channel Label Selected!"));
        return;
    case WaveformSearch::Outcome::Done:
        break;
    }
    // With ran false the hint is all that happens. onMoveToAction relies on this to use the
    // messages without reporting a cursor move.
    if (!ran)
        return;
    emit sig_CursorMoved();
    // Scrolls to the first target cursor only if at least one was placed; otherwise the view stays
    // where the user left it.
    if (placed > 0)
        CenterOnTimeStamp(m_model.cursors.Position(cursor), false);
    update();
}

void WaveformArea::onCursorMoveByTime(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight,
                                      quint64 i64Time_ps)
{
    WaveformSearch search(m_model.store, m_model.cursors.info);
    // Unlike the other searches, this one needs no summary index; it gets the end of the waveform
    // and the start of the view instead.
    const WaveformSearch::Result r =
        search.MoveByTime(iRefCursor, iCursor, iCursorCount, fMoveRight, i64Time_ps, m_model.axis.waveformEnd,
                          m_model.axis.displayStart);
    FinishSearch(int(r.outcome), r.placed, r.ran, iCursor);
}

void WaveformArea::onCursorMoveByEdge(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight,
                                      int iChannel, int iEdgeCount, int iEdgeType)
{
    WaveformSearch search(m_model.store, m_model.cursors.info, m_model.CurrentSummaryIndex());
    const WaveformSearch::Result r =
        search.MoveByEdge(iRefCursor, iCursor, iCursorCount, fMoveRight, iChannel, iEdgeCount, iEdgeType);
    FinishSearch(int(r.outcome), r.placed, r.ran, iCursor);
}

void WaveformArea::onCursorMoveByValueMatch(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight,
                                            int iLabel, quint64 i64Value, quint64 i64Mask)
{
    // Checked before Label() is called, since the index comes in through the slot's arguments.
    if (iLabel < 0 || iLabel >= m_model.labels.Count())
        return;
    WaveformSearch search(m_model.store, m_model.cursors.info, m_model.CurrentSummaryIndex());
    const WaveformSearch::Result r =
        search.MoveByValue(iRefCursor, iCursor, iCursorCount, fMoveRight,
                           OwnChannels(m_model.labels.Label(iLabel)), i64Value, i64Mask);
    FinishSearch(int(r.outcome), r.placed, r.ran, iCursor);
}

void WaveformArea::onCursorMoveByPulseWidth(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight,
                                            int iLabel, int iPulseType, int iCondition, qint64 iT1_ps,
                                            qint64 iT2_ps)
{
    if (iLabel < 0 || iLabel >= m_model.labels.Count())
        return;
    const CHINFO &l = m_model.labels.Label(iLabel);
    WaveformSearch search(m_model.store, m_model.cursors.info, m_model.CurrentSummaryIndex());
    // The flag after the channel list tells the search whether the label is a single channel
    // rather than a group.
    const WaveformSearch::Result r =
        search.MoveByPulseWidth(iRefCursor, iCursor, iCursorCount, fMoveRight, OwnChannels(l),
                                l.iLabelType == LABEL_CHANNEL, iPulseType, iCondition, iT1_ps, iT2_ps);
    FinishSearch(int(r.outcome), r.placed, r.ran, iCursor);
}

// Does its own placing loop, because the decoder and not WaveformSearch finds the text. It
// therefore shows its own hints and sends its own signals, without FinishSearch.
void WaveformArea::onCursorMoveByTextMatch(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight,
                                           int iLabel, QString strText)
{
    // Must pass before the cursor arrays are indexed with these numbers further down.
    if (!WaveformSearch::BoundTargets(iRefCursor, iCursor, iCursorCount))
        return;
    if (m_model.store.IsEmpty()) {
        ShowHintMessage(tr("Waveform is empty!"));
        emit sig_CursorMoved_WithIdx(iCursor);
        return;
    }
    // An index out of range, a label without a decoder and a decoder of another class all end as a
    // null handler, so one test below covers the three.
    auto *handler = iLabel >= 0 && iLabel < m_model.labels.Count()
                        ? dynamic_cast<LaDecodeHandler *>(m_model.labels.Decoder(iLabel))
                        : nullptr;
    if (!handler) {
        ShowHintMessage(tr("Decoder is not available!"));
        emit sig_CursorMoved_WithIdx(iCursor);
        return;
    }
    CURSOR_INFO &c = m_model.cursors.info;
    // The search starts at the reference cursor, and each hit becomes the start of the next
    // search. With iCursor 2 and iCursorCount 3, slots 2, 3 and 4 receive three successive hits.
    qint64 t = c.i64CursorPos[iRefCursor];
    // Declared outside the loop so that each call is handed the same two variables instead of
    // fresh ones.
    int hitIndex = 0;
    bool found = false;
    const QByteArray pattern = strText.toLocal8Bit();
    for (int k = 0; k < iCursorCount; ++k) {
        t = handler->SearchResultText(t, fMoveRight, pattern, hitIndex, found);
        // -1 means no further hit. Cursors placed in earlier passes keep their new positions, and
        // the view centres on the first of them.
        if (t == -1) {
            ShowHintMessage(tr("No more search result in the waveform!"));
            if (k > 0)
                CenterOnTimeStamp(m_model.cursors.Position(iCursor), false);
            return;
        }
        c.i64CursorPos[iCursor + k] = t;
        c.fCursorValid[iCursor + k] = 1;
    }
    emit sig_CursorMoved();
    CenterOnTimeStamp(m_model.cursors.Position(iCursor), false);
    update();
}

// Sets a bit for each channel behind the selected labels. The result says whether any label was
// selected, not whether a bit was set: a selected decode label without a decoder gives true with
// an empty mask.
bool WaveformArea::SelectedLabelChannelMask(RowBits &mask) const
{
    mask = RowBits();
    bool any = false;
    const WaveformLabels &labels = m_model.labels;
    for (int i = 0; i < labels.Count(); ++i) {
        if (!labels.IsSelected(i))
            continue;
        any = true;
        const CHINFO &l = labels.Label(i);
        QVector<qint32> list;
        // Channels and buses carry their own list, while a decode label takes the channels it
        // draws. Other label types count as selected but add no channels.
        if (l.iLabelType == LABEL_CHANNEL || l.iLabelType == LABEL_BUS)
            list = OwnChannels(l);
        else if (l.iLabelType == LABEL_DECODE && labels.Decoder(i))
            list = labels.DrawnChannels(i);
        for (qint32 ch : list) {
            // Keeps the bit inside the stored row: with 2 bytes per row, channels 0 to 15 pass and
            // 16 is dropped.
            if (ch >= 0 && ch < 8 * m_model.store.BytesPerRow())
                mask.SetBit(ch);
        }
    }
    return any;
}

void WaveformArea::onMoveToAction(QAction *pAction)
{
    if (!pAction)
        return;
    RowBits mask;
    const bool any = SelectedLabelChannelMask(mask);
    WaveformSearch search(m_model.store, m_model.cursors.info, m_model.CurrentSummaryIndex());
    const WaveformSearch::Result r = search.MoveToTarget(pAction->data().toInt(), mask, any,
                                                         m_model.axis.triggerValid, m_model.axis.triggerTime);
    // Handled here because FinishSearch would also emit a cursor signal for this outcome, and no
    // cursor takes part in this move.
    if (r.outcome == WaveformSearch::Outcome::Empty) {
        ShowHintMessage(tr("Waveform is empty!"));
        return;
    }
    if (r.outcome != WaveformSearch::Outcome::Done) {
        FinishSearch(int(r.outcome), 0, false, 0);
        return;
    }
    CenterOnTimeStamp(r.target, false);
}
