// The logic-analyzer page's persistent side: the page body of a page file,
// the settings-only body of the environment, the swap image, the text
// exports, the question when a changed page closes, and the quick set-up.

#include "lapage/ui/LaSubWindow.h"

#include "decode/core/DecoderPluginCatalogue.h"
#include "decode/core/LaMeasReport.h"
#include "device/core/DeviceLib.h"
#include "device/core/KDN_LaCapture.h"
#include "device/core/QuickSetSettings.h"
#include "device/ui/QuickSetConfirmDialog.h"
#include "fileio/ui/BatchConvertDlg.h"
#include "lapage/core/LaPageBody.h"
#include "lapage/core/LaPageBodyFormat.h"
#include "lapage/core/QuickEnvironmentTable.h"
#include "page/ui/LaCursorMeas.h"
#include "waveform/core/vXDataStream.h"
#include "waveform/ui/WaveformArea.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>

// Gives the cursor's position, or -1 when the index is out of range or the cursor is not set. The
// save, export and estimate methods cast the result to quint64, which turns -1 into the all-ones
// value for an open end.
qint64 LaSubWindow::CursorTime(int cursor, bool) const
{
    const CURSOR_INFO &cursors = pWaveformArea->Model().cursors.info;
    // The range tests must stay ahead of the fCursorValid lookup, because they keep the index
    // inside the array.
    if (cursor < 0 || cursor >= CURSOR_INFO::CursorCount || !cursors.fCursorValid[cursor])
        return -1; // all-ones: from the first record / to the last
    // A set cursor left of zero, say at -250, counts as 0. Passed on as a negative number it would
    // turn into a huge time after the cast, and -1 would read as no cursor.
    return std::max<qint64>(cursors.i64CursorPos[cursor], 0);
}

// A swap save writes the store and the capture's extra section and ignores the cursors; any other
// save writes a page body limited to the cursor range. On failure the reason is left in
// strFileError.
bool LaSubWindow::SavePage(vXDataStream &stream, bool swap, bool clearAfter, int fromCursor, int toCursor)
{
    strFileError.clear();
    iJobProgress = 0;
    if (swap) {
        // The store goes away with the swap: the report over it goes first.
        ClearTransitionReportOnPageThread();
        // The && chain stops at the first failure, so the extra section is written only after the
        // swap data succeeded. The stream's own error state is checked last, when both parts have
        // been written.
        const bool ok =
            pWaveformArea->SaveSwapData(stream, clearAfter, &iJobProgress, pLaCapture->IsFilterActive()) &&
            pLaCapture->WriteExtraSection(stream, clearAfter ? 1 : 0, &iJobProgress) >= 0 &&
            !stream.hasError();
        // The waveform area's message takes precedence; the capture's is used only when the area
        // has none.
        if (!ok)
            strFileError =
                pWaveformArea->FileError().isEmpty() ? pLaCapture->ErrorString() : pWaveformArea->FileError();
        return ok;
    }
    LaPageBody::Parts parts = BodyParts();
    LaPageBody::SaveOptions options;
    options.start = quint64(CursorTime(fromCursor, false));
    options.end = quint64(CursorTime(toCursor, true));
    if (pLaCapture->IsFilterActive())
        options.unfilteredRowsPath = UnfilteredRowsPath();
    options.progress = &iJobProgress;
    options.waveformWritten = [this] { PublishProgress(); };
    const bool ok = LaPageBody::Write(stream, parts, options, &strFileError);
    // The general text only fills in when the writer failed without giving a reason, so a more
    // exact message is kept.
    if (!ok && strFileError.isEmpty())
        strFileError = tr("The page could not be written.");
    SetProgress(9500);
    return ok;
}

// Writes the same parts as SavePage but with settingsOnly set. The writer's own error text stays
// in a local variable, and the user gets the general message instead.
bool LaSubWindow::SaveEnvironment(vXDataStream &stream)
{
    strFileError.clear();
    LaPageBody::Parts parts = BodyParts();
    LaPageBody::SaveOptions options;
    options.settingsOnly = true;
    QString error;
    const bool ok = LaPageBody::Write(stream, parts, options, &error);
    if (!ok)
        strFileError = tr("The page settings could not be written.");
    return ok;
}

// Collects what both saving and loading hand to LaPageBody. The model goes in by address, whereas
// the zoom mode and the cursor block are values that LoadPage has to copy back after a read.
LaPageBody::Parts LaSubWindow::BodyParts() const
{
    LaPageBody::Parts parts;
    parts.zoomMode = i64ZoomMode;
    parts.model = &pWaveformArea->Model();
    parts.layout = pWaveformArea->SectionLayout();
    parts.capture = pLaCapture;
    parts.cursors = pCursorMeas->Block();
    parts.measurements = pMeasReport;
    return parts;
}

// Loads either a swap image or a page body. The swap path sets its reload flag even on failure,
// because the views must be rebuilt empty; the file path sets its flag only after a successful
// read.
bool LaSubWindow::LoadPage(vXDataStream &stream, bool swap)
{
    fLoadAborted = false;
    strFileError.clear();
    iJobProgress = 0;
    if (swap) {
        ClearTransitionReportOnPageThread();
        SetProgress(1000);
        const bool records = pWaveformArea->LoadSwapData(stream, &iJobProgress);
        // The extra section is read only if the records loaded, so the records flag also tells
        // which object holds the error message.
        if (!records || !pLaCapture->ReadExtraSection(stream, &iJobProgress)) {
            strFileError = !records ? pWaveformArea->FileError() : pLaCapture->ErrorString();
            // The swap file was the only copy: a page that could not read it
            // whole shows none of it, and its views are rebuilt empty.
            if (records)
                pWaveformArea->ClearFromFileJob(false);
            pLaCapture->SetDataPresent(false);
            fSwapReloadPending = true;
            return false;
        }
        strDataNotice = pWaveformArea->Store()->MappingNotice();
        SetProgress(9500);
        fSwapReloadPending = true;
        pLaCapture->SetNewData(true);
        pLaCapture->SetDataPresent(true);
        return true;
    }

    LaPageBody::Parts parts = BodyParts();
    LaPageBody::LoadOptions options;
    options.progress = &iJobProgress;
    options.abort = &fLoadAborted;
    options.setProgress = [this](int value) { SetProgress(value); };
    options.markBusy = [this] { pWaveformArea->WaitForDrawingPass(); };
    options.waveformRead = [this] { PublishProgress(); };
    options.storeMode = pWaveformArea->SectionReadOptions(&iJobProgress, &fLoadAborted).updateStoreMode;
    options.hooks = pWaveformArea->SectionHooks();
    options.converted = fConvertedBody;
    qint64 tag = 0;
    // A failed read leaves here before the zoom mode, the cursors and the reload flag are touched;
    // the reason is already in strFileError.
    if (!LaPageBody::Read(stream, parts, options, &tag, &strFileError))
        return false;
    i64ZoomMode = parts.zoomMode;
    pCursorMeas->TakeBlock(parts.cursors);
    fSettingsFormatChanged = LaPageBodyFormat::SettingsFormatChanged(tag);

    // The count is taken before FinishCapturedData, which may drop the store. If 5000 records were
    // read and 0 remain afterwards, the page is marked as truncated; a store that is merely read
    // through its files keeps its count and is not.
    const qint64 records = pWaveformArea->Store()->RecordCount();
    pLaCapture->SetStores(pWaveformArea->Store(), pWaveformArea->Summary());
    SetProgress(9500);
    // A store that cannot be read at all is dropped (the count tells
    // ReloadAfterLoad); one that cannot be mapped whole is read through its
    // files. Either way the user is told why.
    pLaCapture->FinishCapturedData(&strDataNotice);
    fWaveformTruncated = pWaveformArea->Store()->RecordCount() != records;
    pLaCapture->SetNewData(true);
    pLaCapture->SetDataPresent(true);
    fFileReloadPending = true;
    return true;
}

bool LaSubWindow::SaveTransText(const QString &path, int fromCursor, int toCursor, int option)
{
    // The abort flag is the one that loading uses, so it is cleared first; an abort left over from
    // an earlier job would otherwise count against this export.
    fLoadAborted = false;
    iJobProgress = 0;
    const bool ok = pWaveformArea->onSaveTransText(
        path, &iJobProgress, quint64(CursorTime(fromCursor, false)), quint64(CursorTime(toCursor, true)),
        pLaCapture->CurrentSampleRate(), option, &fLoadAborted);
    strFileError = ok ? QString() : pWaveformArea->FileError();
    PublishProgress();
    return ok;
}

bool LaSubWindow::SaveSampleText(const QString &path, int fromCursor, int toCursor, int option)
{
    fLoadAborted = false;
    iJobProgress = 0;
    const quint64 start = quint64(CursorTime(fromCursor, false));
    const quint64 end = quint64(CursorTime(toCursor, true));
    const quint64 rate = pLaCapture->CurrentSampleRate();
    // Any clock mode other than timing takes the state export. EstimateSampleTextSize makes the
    // same choice, and the two must stay in step or the estimate would describe the other format.
    const bool ok =
        pLaCapture->ClockMode() != LaClockTiming
            ? pWaveformArea->onSaveStateText(path, &iJobProgress, start, end, rate, option, &fLoadAborted)
            : pWaveformArea->onSaveSampleText(path, &iJobProgress, start, end, rate, option, &fLoadAborted);
    strFileError = ok ? QString() : pWaveformArea->FileError();
    PublishProgress();
    return ok;
}

// Uses the same cursor conversion and sample rate as SaveTransText, so the estimate covers the
// range that would be exported.
qint64 LaSubWindow::EstimateTransTextSize(int fromCursor, int toCursor)
{
    return qint64(pWaveformArea->GetEstimateTransFileSize(quint64(CursorTime(fromCursor, false)),
                                                          quint64(CursorTime(toCursor, true)),
                                                          pLaCapture->CurrentSampleRate()));
}

qint64 LaSubWindow::EstimateSampleTextSize(int fromCursor, int toCursor)
{
    const quint64 start = quint64(CursorTime(fromCursor, false));
    const quint64 end = quint64(CursorTime(toCursor, true));
    const quint64 rate = pLaCapture->CurrentSampleRate();
    return qint64(pLaCapture->ClockMode() != LaClockTiming
                      ? pWaveformArea->GetEstimateStateFileSize(start, end, rate)
                      : pWaveformArea->GetEstimateSampleFileSize(start, end, rate));
}

// The status timer and a running capture are told to stop before the user is asked about saving.
// The event is accepted here only if that question lets the page close.
void LaSubWindow::closeEvent(QCloseEvent *e)
{
    tmStatus.stop();
    if (pLaCapture)
        pLaCapture->RequestStop();
    if (!CloseAfterSaveQuestion(e, UntouchedPageClose::AskName))
        return;
    BudgetKiB();
    e->accept();
}

// Shows the recommended values beside the current ones, merges them by the options chosen, applies
// the result to the capture and then sets up the label rows. Cancelling the dialog changes neither
// settings nor rows.
void LaSubWindow::ApplyQuickSetup(int row, const QString &name, int triggerType, qint64 rate, int probeFlag,
                                  int threshold, const QVector<int> &channels,
                                  const QVector<int> &labelChannels, int channelCount)
{
    // A negative count stands for the length of the channel list. A caller without a list passes
    // its count explicitly, as on_QuickEnvSelLA does.
    if (channelCount < 0)
        channelCount = channels.size();
    QuickSetSettings recommended;
    recommended.sampleRate = quint64(rate);
    for (qint64 &t : recommended.thresholds)
        t = threshold;
    recommended.triggerType = triggerType;
    recommended.probeSlot = quint8(probeFlag);
    KDN_LaCapture::CaptureSummary summary{};
    pLaCapture->GetCaptureSummary(&summary);
    QuickSetSettings current;
    current.sampleRate = summary.sampleRate;
    for (int i = 0; i < QuickSetSettings::kThresholdCount; ++i)
        current.thresholds[i] = qint64(summary.thresholds[i]);
    current.triggerType = summary.triggerType;
    current.probeSlot = summary.podBMapping;
    current.transitionalStorage = summary.transitional;
    // A rate of 0 means the fastest one for this channel count, asked for at least one channel
    // since the count may be 0. It is settled before the dialog opens, so the dialog shows the
    // real rate.
    if (recommended.sampleRate == 0)
        recommended.sampleRate = pLaCapture->MaxSampleRate(std::max(1, channelCount));

    QuickSetConfirmDialog dialog(name, recommended, current, VirtualSubWindow::GetPodCount(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int options = dialog.Options();
    // The options are worked into the recommended set, which supplies the trigger type, rate,
    // probe slot and threshold from here on.
    QuickSetSettings::Merge(recommended, current, options);
    const int result = QuickSetSettings::ResultOf(options);
    pLaCapture->ApplyQuickEnvironment(row, recommended.triggerType, recommended.sampleRate, channelCount,
                                      channels.isEmpty() ? nullptr : &channels, recommended.probeSlot != 0,
                                      int(recommended.thresholds[0]),
                                      (result & QuickSetSettings::ResultTransitional) != 0);
    // This runs ahead of the return for an empty label list, so a set-up that brings no labels can
    // still mark the page as changed.
    OnSettingsMaybeEdited();
    // The labels of the set-up: overwrite replaces the rows, append adds.
    const QVector<int> &labels = labelChannels.isEmpty() ? channels : labelChannels;
    // Leaving before the overwrite step keeps the existing rows when there is nothing to put in
    // their place.
    if (labels.isEmpty())
        return;
    if (result & QuickSetSettings::ResultOverwrite) {
        // Rows go from last to first, because each removal moves the later rows down one index;
        // counting upwards would skip some.
        for (int i = pWaveformArea->Model().labels.Count() - 1; i >= 0; --i)
            pWaveformArea->onDelLabel(i);
    }
    // The names count from 0: a set-up called SPI with three labels adds SPI_0, SPI_1 and SPI_2.
    for (int i = 0; i < labels.size(); ++i)
        pWaveformArea->onAddSpecifiedLabel(labels[i], QStringLiteral("%1_%2").arg(name).arg(i));
    On_DataChange();
}

// An environment or probe that is not in the table is ignored. The trigger type and threshold come
// from the environment, the rate and channels from the probe row.
void LaSubWindow::on_QuickEnvSelDAZ(int environment, int probe)
{
    const QuickEnvironmentTable::Environment *env = QuickEnvironmentTable::Find(environment);
    if (!env)
        return;
    const QuickEnvironmentTable::Probe *row = QuickEnvironmentTable::ProbeOf(*env, probe);
    if (!row)
        return;
    ApplyQuickSetup(env->row, env->name, env->triggerType, row->rate, row->probeFlag, env->thresholdMv,
                    row->channels, row->labelChannels);
}

void LaSubWindow::on_QuickEnvSelLA(QString protocol)
{
    // The decoder's recommended rate, channel count and threshold; without
    // an answer 200 MHz and 1600 mV.
    LaQuickSetRecord record{0, 1600, 200000000};
    // The defaults are set again because a call that fails may already have written part of the
    // record.
    if (!GetPluginQuickSetInfo(protocol, record))
        record = LaQuickSetRecord{0, 1600, 200000000};
    // The record's iCaptureMode is passed as the channel count. Both channel lists are empty, so
    // ApplyQuickSetup changes the settings but no label rows. A negative rate becomes 0, which
    // selects the highest rate there.
    ApplyQuickSetup(0, protocol, 1, qMax<qint64>(0, record.iSampleRateHz), 0, record.iThresholdMv, {}, {},
                    qMax(0, int(record.iCaptureMode)));
}

// Serialises the capture settings into bytes, which KeepSavedState stores as the reference and
// OnSettingsMaybeEdited hands over for comparison. Both must use this same form, or unchanged
// settings would look edited.
QByteArray LaSubWindow::StoredSettings()
{
    QByteArray bytes;
    vXDataStream out(&bytes, QIODevice::WriteOnly);
    pLaCapture->WriteCaptureSettings(out, nullptr, true);
    // The stream is finished before the array is returned, so that the bytes are complete.
    out.Finish();
    return bytes;
}

void LaSubWindow::KeepSavedState()
{
    m_changes.KeepSettings(StoredSettings());
}

// For edits outside the capture settings: no bytes are compared, and m_changes alone decides
// whether the edit counts.
void LaSubWindow::OnPartEdited()
{
    if (m_changes.CountsAsEdit())
        On_DataChange();
}

// May be called after any action that could have touched the settings, since the page is marked as
// changed only if m_changes reports a difference.
void LaSubWindow::OnSettingsMaybeEdited()
{
    if (m_changes.SettingsEdited(StoredSettings()))
        On_DataChange();
}

void LaSubWindow::on_BatchConvert()
{
    BatchConvertDlg dialog(this);
    dialog.exec();
}
