// The waveform section of the page file, the swap data and the text exports
// of the waveform area: the glue between the area's model and the section
// reader, writer, swap and exporter, which do the byte work.

#include "waveform/ui/WaveformArea.h"

#include "decode/core/LaDecodeHandler.h"
#include "lapage/ui/VirtualSubWindow.h"
#include "waveform/core/DecoderCatalog.h"
#include "waveform/core/WaveformSectionReader.h"
#include "waveform/core/WaveformSectionWriter.h"
#include "waveform/core/WaveformSwap.h"
#include "waveform/core/WaveformTextExporter.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QThread>

#include <algorithm>

namespace {

constexpr int kDrawWaitStepMs = 50;
constexpr int kDrawWaitWarnAfter = 100;

void addProgress(int *progress, int step)
{
    if (progress)
        *progress = std::min(10000, *progress + step);
}

} // namespace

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
    QVector<WaveformSection::Label> labels;
    for (int i = 0; i < m_model.labels.Count(); ++i) {
        WaveformSection::Label label;
        label.info = m_model.labels.Label(i);
        label.info.piChList = nullptr;
        const CHINFO &info = m_model.labels.Label(i);
        for (int c = 0; c < info.iChCount && info.piChList; ++c)
            label.channels << info.piChList[c];
        if (const LaDecodeHandler *handler = DecodeHandler(i)) {
            label.hasDecoder = true;
            label.decoder = handler->SettingsBlock();
        }
        labels << label;
    }
    return labels;
}

WaveformSection WaveformArea::MakeSection(bool settingsOnly) const
{
    WaveformSection section;
    const WaveformTimeAxis &axis = m_model.axis;
    section.settingsOnly = settingsOnly;
    section.displayStart = qint64(axis.displayStart);
    section.waveformEnd = qint64(axis.waveformEnd);
    section.displayWidth = qint64(axis.displayWidth);
    section.timeDivIndex = axis.timeDivIndex;
    section.displayValue = axis.storedDisplayValue;
    section.labelColumnRect = LabelColumnRect;
    section.dividerRect = LabelSplitterRect;
    section.triggerTime = qint64(axis.triggerTime);
    section.triggerValid = axis.triggerValid;
    section.dsoDelay = m_model.dsoDelay;
    section.labelScrollOffset = m_labelScrollOffset;
    section.reportLabel = m_model.labels.ReportLabel();
    section.labels = SectionLabels();
    section.cursors = m_model.cursors.info;
    for (const WaveformAreaModel::Comment &c : m_model.comments) {
        WaveformSection::Comment comment;
        comment.record = c.record;
        comment.record.pPayload = nullptr;
        comment.payload = c.payload;
        section.comments << comment;
    }
    return section;
}

void WaveformArea::TakeSection(const WaveformSection &section)
{
    WaveformTimeAxis &axis = m_model.axis;
    axis.displayStart = quint64(section.displayStart);
    axis.waveformEnd = quint64(section.waveformEnd);
    axis.displayWidth = quint64(std::max<qint64>(section.displayWidth, 1));
    axis.timeDivIndex = section.timeDivIndex;
    // The file's width was the saving view's; this view shows the stored
    // time per division over its own pixels.
    axis.FitWidthToTimeDiv();
    axis.storedDisplayValue = section.displayValue;
    axis.triggerTime = quint64(section.triggerTime);
    axis.triggerValid = section.triggerValid;
    m_model.dsoDelay = section.dsoDelay;
    m_labelScrollOffset = std::max(0, section.labelScrollOffset);

    // Off the GUI thread: labels change without widgets, which
    // RebuildAfterLoad makes.
    RemoveAllLabels(true);
    const DecoderCatalog *catalog = m_model.labels.Catalog();
    for (int i = 0; i < section.labels.size(); ++i) {
        const WaveformSection::Label &label = section.labels[i];
        CHINFO info = label.info;
        QVector<qint32> channels = label.channels;
        info.iChCount = channels.size();
        info.piChList = channels.isEmpty() ? nullptr : channels.data();
        // The stored plug-in index is the saving program's; the name counts.
        if (info.iLabelType == LABEL_DECODE)
            info.iDecodeIdx = catalog ? catalog->FindPluginIndex(WaveformLabels::DecodeNameOf(info)) : -1;
        if (!onAddLabel(&info, true))
            continue;
        if (label.hasDecoder) {
            const int index = m_model.labels.Count() - 1;
            LaDecodeHandler *handler = DecodeHandler(index);
            if (!handler) {
                handler = MakeDecodeHandler(index, true);
                // Made on the file-job thread, it belongs to the area's.
                if (handler->thread() != thread())
                    handler->moveToThread(thread());
            }
            handler->ApplySettingsBlock(label.decoder, section.version);
        }
    }
    m_model.labels.SetReportLabel(section.reportLabel);
    m_model.cursors.info = section.cursors;
    m_model.comments.clear();
    for (const WaveformSection::Comment &c : section.comments) {
        WaveformAreaModel::Comment comment;
        comment.record = c.record;
        comment.record.pPayload = nullptr;
        comment.payload = c.payload;
        m_model.comments << comment;
    }
}

bool WaveformArea::onSaveLAW(vXDataStream *pDataStream, bool fSettingOnly, int *pFileProgress,
                             quint64 i64StartTS, quint64 i64EndTS, bool fSWFilter)
{
    m_fileError.clear();
    if (!pDataStream)
        return false;
    WaveformSectionWriter writer;
    WaveformSectionWriter::Options options;
    options.settingsOnly = fSettingOnly;
    options.start = i64StartTS;
    options.end = i64EndTS;
    options.progress = pFileProgress;
    if (fSWFilter) {
        const VirtualSubWindow *page = EnclosingPage();
        options.unfilteredRowsPath = page ? page->UnfilteredRowsPath() : QString();
    }
    if (!writer.Write(*pDataStream, MakeSection(fSettingOnly), m_model.store, options)) {
        m_fileError = writer.ErrorString();
        return false;
    }
    return true;
}

bool WaveformArea::onLoadLAW(vXDataStream *pDataStream, int *pFileLoadProgress,
                             const std::atomic<bool> *pfForceStop)
{
    m_fileError.clear();
    if (!pDataStream)
        return false;
    WaitForDrawingPass();
    addProgress(pFileLoadProgress, 500);
    VirtualSubWindow *page = EnclosingPage();
    WaveformSectionReader reader;
    WaveformSectionReader::Options options;
    options.progress = pFileLoadProgress;
    options.abort = pfForceStop;
    options.updateStoreMode = [this, page](WaveformStore &fresh, qint64 records) {
        if (page)
            page->UpdateStoreMode(int(std::min<qint64>(records, INT32_MAX)));
        fresh.SetFileBackedStore(m_model.fileBackedStore);
    };
    WaveformSection section;
    const bool ok = reader.Read(*pDataStream, section, m_model.store, options);
    if (ok) {
        // The summary follows from the capture controller's finishing step.
        TakeSection(section);
    } else {
        m_fileError = reader.ErrorString();
    }
    m_model.gate.SetBusy(false);
    if (!ok)
        return false;
    HighestTimeDivIndex();
    WaveformTimeAxis &axis = m_model.axis;
    if (!m_model.store.IsEmpty() && axis.highestTimeDivIndex > 0) {
        axis.timeDivIndex = std::min(axis.timeDivIndex, axis.highestTimeDivIndex);
        if (axis.displayStart > axis.waveformEnd)
            axis.displayStart =
                axis.displayWidth > axis.waveformEnd ? 0 : axis.waveformEnd - axis.displayWidth;
    }
    axis.rangeChanged = true;
    addProgress(pFileLoadProgress, 500);
    return true;
}

bool WaveformArea::SaveSwapData(vXDataStream &stream, bool clearAfter, int *progress, bool swFilter)
{
    m_fileError.clear();
    const VirtualSubWindow *page = EnclosingPage();
    const QString unfiltered = swFilter && page ? page->UnfilteredRowsPath() : QString();
    if (!WaveformSwap::SaveSwapData(stream, m_model.store, unfiltered, progress, &m_fileError))
        return false;
    if (clearAfter) {
        // The data stays marked busy until it is swapped in again.
        ClearFromFileJob(true);
    }
    addProgress(progress, 1000);
    return true;
}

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

bool WaveformArea::LoadSwapData(vXDataStream &stream, int *progress)
{
    m_fileError.clear();
    WaitForDrawingPass();
    VirtualSubWindow *page = EnclosingPage();
    const WaveformSwap::StoreModeCallback mode = [this, page](WaveformStore &fresh, qint64 records) {
        if (page)
            page->UpdateStoreMode(int(std::min<qint64>(records, INT32_MAX)));
        fresh.SetFileBackedStore(m_model.fileBackedStore);
    };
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
    QVector<DecodeExportSource *> decoders;
    for (int i = 0; i < m_model.labels.Count(); ++i)
        decoders << DecodeHandler(i);
    return std::make_unique<WaveformTextExporter>(m_model.store, SectionLabels(), decoders,
                                                  qint64(m_model.axis.triggerTime), m_model.axis.triggerValid,
                                                  m_model.axis.waveformEnd);
}

namespace {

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
