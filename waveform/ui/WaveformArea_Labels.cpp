// WaveformArea: the label slots and the row widgets that mirror the label
// table of the model.

#include "waveform/ui/WaveformArea.h"

#include "decode/core/LaDecodeHandler.h"
#include "waveform/core/DecodeRowSource.h"
#include "waveform/ui/ChannelLabel.h"

#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

// Label edits are applied to m_model.labels first and then carried over to the row widgets, where
// m_rowWidgets[i] stands for label i. Most additions finish in AfterLabelsChanged, which signals
// the change, calls SyncRowWidgets and updates the scroll bars, while deletions go through
// onDelLabel. With fTemp set, the model changes at once but widgets and decoders are only queued,
// and m_rowsDeferred keeps SyncRowWidgets from touching widgets in the meantime. Deletion is
// refused while a decode runs, so callers cannot count on a label being gone.
ChannelLabel *WaveformArea::MakeRowWidget(int index)
{
    auto *row = new ChannelLabel(m_labelArea);
    row->editable = !IsPAPage();
    m_rowWidgets[size_t(index)] = row;
    row->show();
    return row;
}

// Copies what the row shows out of the model. The widget does not follow the model by itself, so a
// change of name, selection or expansion stays invisible until this runs.
void WaveformArea::RefreshRowWidget(int index)
{
    ChannelLabel *row = m_rowWidgets[size_t(index)];
    if (!row)
        return;
    const CHINFO &l = m_model.labels.Label(index);
    row->SetTexts(WaveformLabels::NameOf(l), WaveformLabels::DecodeNameOf(l));
    row->selected = m_model.labels.IsSelected(index);
    row->expandable = HasExpandMarker(index);
    row->expanded = (l.u32Flags & WaveformLabels::FlagExpanded) != 0;
    row->update();
}

// Brings the widgets to the label count and refreshes them. With 3 labels and 5 widgets, rows 0 to
// 2 are refreshed and widgets 3 and 4 are deleted.
void WaveformArea::SyncRowWidgets()
{
    if (m_rowsDeferred)
        return;
    const int count = m_model.labels.Count();
    for (int i = 0; i < MaxLabels; ++i) {
        if (i < count) {
            if (!m_rowWidgets[size_t(i)])
                MakeRowWidget(i);
            RefreshRowWidget(i);
        } else if (m_rowWidgets[size_t(i)]) {
            delete m_rowWidgets[size_t(i)];
            // Cleared because a null entry is what marks a row as having no widget, here and in
            // onDelLabel.
            m_rowWidgets[size_t(i)] = nullptr;
        }
    }
    LayoutLabelWidgets();
}

// Takes over a decoder that the model has given up: it is either deleted here or kept in
// m_deferredDecoders.
void WaveformArea::ReleaseDecoder(DecodeRowSource *decoder, bool deferred)
{
    if (!decoder)
        return;
    auto *handler = dynamic_cast<LaDecodeHandler *>(decoder);
    // The progress pointer has to be dropped before the decoder goes, or it would point to a
    // deleted handler.
    if (handler == m_progressHandler)
        m_progressHandler = nullptr;
    if (deferred) {
        // Off the GUI thread only the abort flag may be touched; the handler
        // stops and goes when the page is rebuilt on the GUI thread.
        if (handler)
            handler->RequestAbort();
        m_deferredDecoders.push_back(decoder);
    } else {
        delete decoder;
    }
}

bool WaveformArea::onAddLabel(LPCHINFO lpChInfo, bool fTemp)
{
    // A null record or a refusal by the model returns false before any widget or signal is
    // touched.
    if (!lpChInfo || !m_model.labels.AddLabel(*lpChInfo))
        return false;
    if (fTemp) {
        // Off the GUI thread: the widgets follow in RebuildAfterLoad.
        m_rowsDeferred = true;
        return true;
    }
    AfterLabelsChanged(true);
    return true;
}

bool WaveformArea::onAddLabel(LPCHINFO lpChInfo)
{
    return onAddLabel(lpChInfo, false);
}

void WaveformArea::onLabelUpdate(LPCHINFO lpChInfo)
{
    if (!lpChInfo)
        return;
    // Any result other than Applied ends here, so an unchanged record causes no refresh.
    if (m_model.labels.LabelUpdate(*lpChInfo) != WaveformLabels::UpdateResult::Applied)
        return;
    SyncRowWidgets();
    ApplyGlitchFilterMarks();
}

void WaveformArea::onDelLabel(int iIndex, bool fTemp)
{
    // A bad index or a running decode makes this a silent no-op. RecallLabelSlot notices it by
    // comparing the label count before and after.
    if (iIndex < 0 || iIndex >= MaxLabels || iIndex >= m_model.labels.Count() || IsDecoding())
        return;
    // The report title has to be read before the label is deleted, because afterwards the index
    // names another label or none.
    if (m_model.labels.Decoder(iIndex) && !fTemp)
        emit sig_UpdateDecodeReport(m_model.labels.ReportTitle(iIndex), nullptr, nullptr);
    ReleaseDecoder(m_model.labels.DelLabel(iIndex), fTemp);
    // The widget that goes is the last one, whichever label was removed. Deleting label 1 of 5
    // leaves a count of 4, so widget 4 is dropped and the sync below refills widgets 1 to 3 with
    // the former labels 2 to 4.
    const int last = m_model.labels.Count();
    if (ChannelLabel *row = m_rowWidgets[size_t(last)]) {
        m_rowWidgets[size_t(last)] = nullptr;
        // A widget may be deleted only on the GUI thread, so the deferred path just queues it.
        if (fTemp)
            m_deferredDeletions.push_back(row);
        else
            delete row;
    }
    if (fTemp) {
        m_rowsDeferred = true;
        return;
    }
    SyncRowWidgets();
    UpdateScrollBars();
    // The page file stores the labels: a removal is an edit (a load's
    // removals, with fTemp, are not).
    emit sig_DataChange();
}

void WaveformArea::onDelLabel(int iIndex)
{
    onDelLabel(iIndex, false);
}

void WaveformArea::RemoveAllLabels(bool fTemp)
{
    // Going from back to front keeps the indexes still to be visited valid.
    for (int i = m_model.labels.Count() - 1; i >= 0; --i)
        onDelLabel(i, fTemp);
}

void WaveformArea::ResetLabelCount()
{
    m_model.labels.ResetLabelCount();
}

// Common end of the adding methods. They call it even when the model refused the label; showLast
// is then false and the view does not scroll. In a batch the refresh still runs and just the
// scrolling is left out.
void WaveformArea::AfterLabelsChanged(bool showLast)
{
    emit sig_DataChange();
    SyncRowWidgets();
    UpdateScrollBars();
    // The scroll target is the end of the range less the height of the new row: a maximum of 400
    // and a height of 40 give 360, and a short range is held at 0.
    const int count = m_model.labels.Count();
    // A new row at the end is scrolled into view.
    if (showLast && count > 0 && !IsPAPage() && !m_model.labels.batch)
        m_vBar->setValue(std::max(0, m_vBar->maximum() - m_model.labels.Label(count - 1).iHeight));
    update();
}

bool WaveformArea::onAddDefaultLabel(bool fFocus)
{
    const bool added = m_model.labels.AddDefaultLabel(fFocus);
    AfterLabelsChanged(added);
    return added;
}

bool WaveformArea::onAddDefaultLabel()
{
    return onAddDefaultLabel(true);
}

bool WaveformArea::onAddDefaultParallelBus(bool fFocus)
{
    const bool added = m_model.labels.AddDefaultParallelBus(fFocus);
    AfterLabelsChanged(added);
    return added;
}

bool WaveformArea::onAddDefaultParallelBus()
{
    return onAddDefaultParallelBus(true);
}

bool WaveformArea::onAddSpecifiedLabel(int iCh, QString strLabelName)
{
    const bool added = m_model.labels.AddSpecifiedLabel(iCh, strLabelName);
    AfterLabelsChanged(added);
    return added;
}

bool WaveformArea::onAddDefaultProtocol(QString strDecodeName)
{
    const bool added = m_model.labels.AddDefaultProtocol(strDecodeName);
    AfterLabelsChanged(added);
    // The new decode label's channels are chosen in its setting popup; a
    // quick set-up gives them itself.
    if (added && !m_model.labels.quickSetup && !IsPAPage())
        emit sig_OpenChannelSetting(m_model.labels.Count() - 1);
    return added;
}

// Deletes the selected labels without asking. With no selection, a single label also goes without
// a question, while two or more need a confirmation.
void WaveformArea::onDeleteBnClicked()
{
    if (IsDecoding())
        return;
    const QVector<int> selected = GetSelectedLabelIndexes();
    if (!selected.isEmpty()) {
        // Back to front, as a deletion shifts the labels behind it: with 1 and 3 selected, 3 goes
        // first and 1 still names the same label.
        for (int k = selected.size() - 1; k >= 0; --k)
            onDelLabel(selected[k]);
        return;
    }
    const int count = m_model.labels.Count();
    if (count == 1) {
        onDelLabel(0);
        return;
    }
    if (count < 2)
        return;
    if (!AskDeleteAllLabels())
        return;
    m_model.labels.batch = true;
    for (int i = count - 1; i >= 0; --i) {
        // The batch flag is dropped just before the last deletion, so the final refresh runs as an
        // ordinary one.
        if (i == 0)
            m_model.labels.batch = false;
        onDelLabel(i);
    }
}

bool WaveformArea::AskDeleteAllLabels()
{
    QMessageBox box(QMessageBox::Warning, tr("Warning"), tr("Do you wish to delete all labels?"),
                    QMessageBox::NoButton, this);
    QPushButton *yes = box.addButton(tr("Yes"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(tr("No"), QMessageBox::NoRole);
    yes->setIcon(QIcon(QStringLiteral(":/icon/res/RVO_BTN_OK.png")));
    no->setIcon(QIcon(QStringLiteral(":/icon/res/RVO_BTN_CANCEL.png")));
    yes->setFont(QFont(QStringLiteral("Arial"), 9));
    no->setFont(QFont(QStringLiteral("Arial"), 9));
    box.exec();
    // Closing the box without choosing Yes counts as No.
    return box.clickedButton() == yes;
}

// Option 0 removes the labels that cannot be drawn, 1 the selected ones, and any other value all
// of them. There is no question here, so a caller that wants one must ask first.
void WaveformArea::onDelLabelOptionClicked(int iLabelDelOption)
{
    for (int i = m_model.labels.Count() - 1; i >= 0; --i) {
        bool remove;
        if (iLabelDelOption == 0)
            remove = !m_model.IsLabelDrawable(i);
        else if (iLabelDelOption == 1)
            remove = m_model.labels.IsSelected(i);
        else
            remove = true;
        if (remove)
            onDelLabel(i);
    }
}

void WaveformArea::MoveSelectedLabels(int targetRow)
{
    m_model.labels.MoveSelectedLabels(targetRow);
    // The widgets keep their places and take on the texts and states of the new order.
    SyncRowWidgets();
    emit sig_DataChange();
}

void WaveformArea::onLabelChanged(quint8 *bLabelData)
{
    RemoveAllLabels(false);
    m_model.labels.AddLabelsFromCapture(bLabelData);
    AfterLabelsChanged(false);
}

void WaveformArea::onLabelChangedEx(quint8 *bLabelData, int iDecodeCount, DecodeDataSetting *pSetting,
                                    const char **pszDecodeName, const char **pszDisplayName, bool fDoAnalysis)
{
    RemoveAllLabels(false);
    m_model.labels.AddLabelsFromCaptureEx(bLabelData, iDecodeCount, pSetting, pszDecodeName, pszDisplayName);
    // Cleared before the refresh below, so that code running from there no longer sees a quick
    // set-up.
    if (fDoAnalysis)
        m_model.labels.quickSetup = false;
    AfterLabelsChanged(false);
}

void WaveformArea::onUpdateMappingPort(bool fMapping, QStringList strName, int iChMapBegin)
{
    m_model.labels.UpdateMappingPort(fMapping, strName, iChMapBegin);
    update();
}

void WaveformArea::onUpdatePodBMapping(bool fPodBMapping, bool fLoadFile)
{
    if (m_model.labels.UpdatePodBMapping(fPodBMapping, fLoadFile))
        ShowHintMessage(tr("Channel mapping option changed, hiding preious captured waveform!"));
    update();
}

void WaveformArea::onDsoStackInfoUpdate(QString, int iDsoChNum)
{
    // Only the rows follow the stacked scope; the records they draw are the
    // page's (SetDsoChannels), kept until its next capture.
    if (iDsoChNum > 0) {
        // The old scope rows go before new ones are added, otherwise a repeated update would pile
        // them up. A channel count of zero leaves the rows alone.
        for (int i = m_model.labels.Count() - 1; i >= 0; --i) {
            if (m_model.labels.Label(i).iLabelType == LABEL_DSO)
                onDelLabel(i);
        }
        m_model.labels.AddDsoLabels(iDsoChNum);
        AfterLabelsChanged(true);
    }
    update();
}

bool WaveformArea::StepDsoScale(int index, int steps)
{
    if (!m_model.labels.StepDsoScale(index, steps))
        return false;
    m_model.labels.SelectOnly(index);
    m_model.labels.SetCurrentLabel(index);
    if (!IsPAPage()) {
        // The popup path: the label already holds the new scale, so this finds
        // it unchanged.
        CHINFO copy = m_model.labels.Label(index);
        onLabelUpdate(&copy);
    }
    // Needed even though the scale is already set: the selection has changed, and onLabelUpdate
    // does not sync the rows for an unchanged record.
    SyncRowWidgets();
    update();
    return true;
}

bool WaveformArea::DragDsoOffset(int index, const QPoint &mouse)
{
    if (index < 0 || index >= m_model.labels.Count())
        return false;
    // The last pixel line inside the row, hence the minus one: a top of 100 and a height of 50
    // give 149.
    const int rowBottom = RowTop(index) + m_model.labels.Label(index).iHeight - 1;
    // The mouse position is passed relative to the top of the label column: y 130 with the column
    // starting at 20 becomes 110.
    if (!m_model.labels.DragDsoOffset(index, rowBottom, mouse.y() - LabelColumnRect.top()))
        return false;
    update();
    emit sig_DataChange();
    return true;
}
