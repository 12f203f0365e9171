// The waveform section of the page file, the swap data and the text exports
// of the waveform area: the glue between the area's model and the section
// reader, writer, swap and exporter, which do the byte work.

#include "waveform/ui/WaveformArea.h"

#include "app/kit/MessageHelpers.h"
#include "decode/core/LaDecodeHandler.h"
#include "fileio/core/PgvWizardRules.h"
#include "fileio/core/WritePgvFile.h"
#include "fileio/ui/PGVExpWizard.h"
#include "waveform/core/DecoderCatalog.h"
#include "waveform/core/DecoderSettingsSource.h"
#include "waveform/core/WaveformAreaHost.h"
#include "waveform/core/WaveformModelSection.h"
#include "waveform/core/WaveformSwap.h"
#include "waveform/core/WaveformTextExporter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QThread>

#include <algorithm>

namespace {

// Together these set the warning at 100 waits of 50 ms, about 5 seconds.
constexpr int kDrawWaitStepMs = 50;
constexpr int kDrawWaitWarnAfter = 100;

// Progress saturates at 10000: a step of 1000 from 9500 gives 10000, not 10500. A null pointer
// means that nobody follows the progress.
void addProgress(int *progress, int step)
{
    if (progress)
        *progress = std::min(10000, *progress + step);
}

} // namespace

// Marks the data busy first, then polls until the current drawing pass has ended. It returns with
// the gate still busy, so releasing it is left to what follows, as in LoadSwapData. The warning
// appears once and does not end the wait; there is no timeout result.
void WaveformArea::WaitForDrawingPass()
{
    m_model.gate.SetBusy(true);
    int tests = 0;
    bool warned = false;
    while (m_model.gate.IsDrawing()) {
        if (++tests > kDrawWaitWarnAfter && !warned) {
            warned = true;
            // This runs on the file-job thread: the box belongs to the GUI
            // thread, which shows it once the wait dialog lets it.
            QPointer<WaveformArea> self(this);
            // The area may be gone by the time a queued call runs, so the lambda holds a QPointer
            // and falls back to a box without a parent. On the GUI thread the call is direct,
            // because a queued one could not run while this loop blocks the event loop.
            QMetaObject::invokeMethod(
                qApp,
                [self] {
                    QMessageBox::warning(self ? self->window() : nullptr, QStringLiteral("Err"),
                                         tr("Error Wait Time out"));
                },
                QThread::currentThread() == qApp->thread() ? Qt::DirectConnection : Qt::QueuedConnection);
        }
        QThread::msleep(kDrawWaitStepMs);
    }
}

QVector<WaveformSection::Label> WaveformArea::SectionLabels() const
{
    return WaveformModelSection::Make(m_model, SectionLayout(), true).labels;
}

// The order of the values must match the struct's fields. The scroll offset is the part that the
// scrollLabels hook writes back on loading.
WaveformSectionLayout WaveformArea::SectionLayout() const
{
    return WaveformSectionLayout{LabelColumnRect, LabelSplitterRect, m_labelScrollOffset};
}

// The hooks let the section reader change the area's labels without knowing the widget. They
// capture the bare area pointer, so they must not be called after the area is destroyed.
WaveformModelSection::Hooks WaveformArea::SectionHooks()
{
    WaveformModelSection::Hooks hooks;
    // Off the GUI thread: labels change without widgets, which
    // RebuildAfterLoad makes.
    hooks.removeLabels = [this] { RemoveAllLabels(true); };
    hooks.addLabel = [this](CHINFO &label) { return onAddLabel(&label, true); };
    hooks.decoder = [this](int index) -> DecoderSettingsSource * {
        LaDecodeHandler *handler = DecodeHandler(index);
        if (!handler) {
            // Asks for the queued finish connection, so onThreadFinished runs from the area's
            // event loop whichever thread emits.
            handler = MakeDecodeHandler(index, true);
            // Made on the file-job thread, it belongs to the area's.
            if (handler->thread() != thread())
                handler->moveToThread(thread());
        }
        return handler;
    };
    hooks.scrollLabels = [this](int offset) { m_labelScrollOffset = offset; };
    return hooks;
}

WaveformSectionReader::Options WaveformArea::SectionReadOptions(int *progress, const std::atomic<bool> *abort)
{
    WaveformSectionReader::Options options;
    options.progress = progress;
    options.abort = abort;
    // The page hears the record count first and the mode flag is read afterwards, so a change the
    // page makes to it reaches the fresh store. The count is capped before narrowing:
    // 3,000,000,000 records are passed as 2147483647 instead of wrapping to a negative number.
    options.updateStoreMode = [this](WaveformStore &fresh, qint64 records) {
        if (m_host)
            m_host->UpdateStoreMode(int(std::min<qint64>(records, INT32_MAX)));
        fresh.SetFileBackedStore(m_model.fileBackedStore);
    };
    return options;
}

// A null stream fails with m_fileError left empty, as the old message is cleared first. The path
// of the unfiltered rows is set only when the filter flag is given and there is a page; otherwise
// the option keeps its default.
bool WaveformArea::onSaveLAW(vXDataStream *pDataStream, bool fSettingOnly, int *pFileProgress,
                             quint64 i64StartTS, quint64 i64EndTS, bool fSWFilter)
{
    m_fileError.clear();
    if (!pDataStream)
        return false;
    WaveformSectionWriter::Options options;
    options.settingsOnly = fSettingOnly;
    options.start = i64StartTS;
    options.end = i64EndTS;
    options.progress = pFileProgress;
    if (fSWFilter && m_host)
        options.unfilteredRowsPath = m_host->UnfilteredRowsPath();
    return WaveformModelSection::Write(*pDataStream, m_model, SectionLayout(), options, &m_fileError);
}

// Waits for drawing to end before the reader replaces model data that a pass could still be using.
// A null stream is turned down before that wait, so it does not leave the gate busy.
bool WaveformArea::onLoadLAW(vXDataStream *pDataStream, int *pFileLoadProgress,
                             const std::atomic<bool> *pfForceStop)
{
    m_fileError.clear();
    if (!pDataStream)
        return false;
    WaitForDrawingPass();
    return WaveformModelSection::Read(*pDataStream, m_model,
                                      SectionReadOptions(pFileLoadProgress, pfForceStop), SectionHooks(),
                                      &m_fileError);
}

bool WaveformArea::SaveSwapData(vXDataStream &stream, bool clearAfter, int *progress, bool swFilter)
{
    m_fileError.clear();
    const WaveformAreaHost *page = m_host;
    const QString unfiltered = swFilter && page ? page->UnfilteredRowsPath() : QString();
    // A failed save returns before the clearing step, so the waveform in memory is kept when its
    // copy could not be written.
    if (!WaveformSwap::SaveSwapData(stream, m_model.store, unfiltered, progress, &m_fileError))
        return false;
    if (clearAfter) {
        // The data stays marked busy until it is swapped in again.
        ClearFromFileJob(true);
    }
    addProgress(progress, 1000);
    return true;
}

// Handlers were given the addresses of the model's store and summary in BindDecoder, so each is
// told to abort and drop its results before the waveform is cleared. With keepBusy the gate stays
// busy after the return, and LoadSwapData releases it later.
void WaveformArea::ClearFromFileJob(bool keepBusy)
{
    WaitForDrawingPass();
    for (int i = 0; i < m_model.labels.Count(); ++i) {
        if (LaDecodeHandler *handler = DecodeHandler(i)) {
            handler->RequestAbort();
            handler->ClearResults();
        }
    }
    m_model.ClearWaveform(false);
    if (!keepBusy)
        m_model.gate.SetBusy(false);
}

// On failure the whole waveform is cleared, so the summary never describes a store it was not
// built from. The range is marked changed in both cases. The gate is released last, once store and
// summary agree again.
bool WaveformArea::LoadSwapData(vXDataStream &stream, int *progress)
{
    m_fileError.clear();
    WaitForDrawingPass();
    // Only the store-mode callback is taken from the options. It captures the area, not the
    // options object, so it stays usable after that temporary is gone.
    const WaveformSwap::StoreModeCallback mode = SectionReadOptions(progress, nullptr).updateStoreMode;
    // Commits only a store read whole and mapped (or read through its
    // files); the summary follows from it.
    const bool ok = WaveformSwap::LoadSwapData(stream, m_model.store, mode, progress, &m_fileError);
    if (ok)
        m_model.summary.Build(m_model.store);
    else
        m_model.ClearWaveform(false);
    m_model.axis.rangeChanged = true;
    m_model.gate.SetBusy(false);
    return ok;
}

std::unique_ptr<WaveformTextExporter> WaveformArea::MakeExporter()
{
    // Labels without a handler add a null entry, which keeps each decoder at its label's index.
    // With a handler on label 1 only, three labels give null, handler, null.
    QVector<DecodeExportSource *> decoders;
    for (int i = 0; i < m_model.labels.Count(); ++i)
        decoders << DecodeHandler(i);
    return std::make_unique<WaveformTextExporter>(m_model.store, SectionLabels(), decoders,
                                                  qint64(m_model.axis.triggerTime), m_model.axis.triggerValid,
                                                  m_model.axis.waveformEnd);
}

namespace {

// Gathers the arguments shared by the three text exports. The rate changes from unsigned to signed
// here, as the job's field is a qint64.
WaveformTextExporter::Job exportJob(int *progress, quint64 start, quint64 end, quint64 rate, int flags,
                                    const std::atomic<bool> *stop)
{
    WaveformTextExporter::Job job;
    job.progress = progress;
    job.start = start;
    job.end = end;
    job.sampleRate = qint64(rate);
    job.flags = flags;
    job.stop = stop;
    return job;
}

} // namespace

// The three public exports differ only in kind: 0 writes transitions, 1 samples, and any other
// value states. A success also clears the error text left by an earlier file operation.
bool WaveformArea::SaveText(int kind, const QString &fileName, int *progress, quint64 start, quint64 end,
                            quint64 rate, int flags, const std::atomic<bool> *stop)
{
    auto exporter = MakeExporter();
    const WaveformTextExporter::Job job = exportJob(progress, start, end, rate, flags, stop);
    const bool ok = kind == 0   ? exporter->SaveTransText(fileName, job)
                    : kind == 1 ? exporter->SaveSampleText(fileName, job)
                                : exporter->SaveStateText(fileName, job);
    m_fileError = ok ? QString() : exporter->ErrorString();
    return ok;
}

bool WaveformArea::onSaveTransText(const QString &strFileName, int *piProgress, quint64 i64StartTS,
                                   quint64 i64EndTS, quint64 i64SampleRate, int iFlag,
                                   const std::atomic<bool> *pfForceStop)
{
    return SaveText(0, strFileName, piProgress, i64StartTS, i64EndTS, i64SampleRate, iFlag, pfForceStop);
}

bool WaveformArea::onSaveSampleText(const QString &strFileName, int *piProgress, quint64 i64StartTS,
                                    quint64 i64EndTS, quint64 i64SampleRate, int iFlag,
                                    const std::atomic<bool> *pfForceStop)
{
    return SaveText(1, strFileName, piProgress, i64StartTS, i64EndTS, i64SampleRate, iFlag, pfForceStop);
}

bool WaveformArea::onSaveStateText(const QString &strFileName, int *piProgress, quint64 i64StartTS,
                                   quint64 i64EndTS, quint64 i64SampleRate, int iFlag,
                                   const std::atomic<bool> *pfForceStop)
{
    return SaveText(2, strFileName, piProgress, i64StartTS, i64EndTS, i64SampleRate, iFlag, pfForceStop);
}

// The unnamed last parameter, in the rate's place, is ignored; of the three estimates only the
// sample one uses it. MakeExporter is not const, hence the cast. Each estimate builds a new
// exporter, with its label and decoder lists.
quint64 WaveformArea::GetEstimateTransFileSize(quint64 i64StartTS, quint64 i64EndTS, quint64) const
{
    return const_cast<WaveformArea *>(this)->MakeExporter()->EstimateTransFileSize(i64StartTS, i64EndTS);
}

quint64 WaveformArea::GetEstimateSampleFileSize(quint64 i64StartTS, quint64 i64EndTS,
                                                quint64 i64SampleRate) const
{
    return const_cast<WaveformArea *>(this)->MakeExporter()->EstimateSampleFileSize(i64StartTS, i64EndTS,
                                                                                    qint64(i64SampleRate));
}

quint64 WaveformArea::GetEstimateStateFileSize(quint64 i64StartTS, quint64 i64EndTS, quint64) const
{
    return const_cast<WaveformArea *>(this)->MakeExporter()->EstimateStateFileSize(i64StartTS, i64EndTS);
}

// The sample rate and the store are checked before the wizard opens, so the user is not led
// through it for an export that cannot be made. The conversion ratio is worked out from the real
// sample rate, the chosen work frequency and the wizard's direction setting.
void WaveformArea::onbnSaveAsPGVFileClicked()
{
    if (!m_host)
        return;
    const qint64 sampleRate = m_host->GetSampleRate();
    if (sampleRate <= 0) {
        ShowHintMessage(tr("Sample Rate can't be Zero!"));
        return;
    }
    if (m_model.store.IsEmpty()) {
        ShowHintMessage(tr("Waveform is empty!"));
        return;
    }
    PGVExpWizard wizard(quint64(sampleRate), CursorInfo(), this);
    if (wizard.exec() != QDialog::Accepted)
        return;

    PgvExportParams params;
    params.rangeStart = wizard.GetRangeStart();
    params.rangeEnd = wizard.GetRangeEnd();
    params.workFrequency = wizard.GetWorkFrequency();
    params.convertRatio =
        PgvWizardRules::ConvertRatio(quint64(sampleRate), params.workFrequency, wizard.IsSlowerSpeedConvert());
    params.dataBits = 16;
    params.memoryLimit = wizard.GetPgMemoryLimit();
    params.idleThreshold = wizard.GetIdleLoopThreshold();
    params.repeat = wizard.IsRepeatOutput();

    // Override cursors form a stack, so each set needs its restore. It is restored before the
    // result is examined, so the warning box does not open under a wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    const bool written = WritePgvFile(wizard.GetFileName(), m_model.store, params, &error);
    QApplication::restoreOverrideCursor();
    // Nothing in the range is no failure: the file is simply not made. A
    // file that could not be written whole is: the user hears why.
    if (!written && !error.isEmpty()) {
        QMessageBox *box = OpenWarningBox(this, tr("Save As PGV File"), error);
        box->setObjectName(QStringLiteral("PgvSaveFailed"));
    }
}
