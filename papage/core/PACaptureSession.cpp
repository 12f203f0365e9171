#include "papage/core/PACaptureSession.h"

#include "device/core/DeviceLib.h"
#include "device/pa/PACapture.h"
#include "device/pa/PALoggerState.h"
#include "papage/core/PADataModel.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/cPAFWData.h"
#include "protocol/core/cProtocolModule.h"
#include "waveform/core/WaveformAreaModel.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <QThread>
#include <QtDebug>

PACaptureSession::PACaptureSession(int slot, cProtocolModule *module, PADataModel *model, PALoggerState *logger,
                                   PAMonitorState *monitor, QObject *parent)
    : QObject(parent), m_slot(slot), m_module(module), m_model(model), m_logger(logger), m_monitor(monitor)
{
}

namespace
{
constexpr int kEndWaitMs = 30000;
} // namespace

PACaptureSession::~PACaptureSession()
{
    {
        QMutexLocker lock(&m_guard->mutex);
        if (PACapture *worker = m_guard->worker) {
            // The worker deletes itself when its thread ends; it must not
            // call back into a session that is gone.
            disconnect(worker, nullptr, this, nullptr);
            worker->RequestStop();
        }
    }
    // The run writes into the page's model and calls on the slot until its
    // thread ends: the page may go only after that.
    if (m_thread && !m_thread->wait(kEndWaitMs))
        qWarning("PA run: the capture thread did not end within %d ms of the page's end", kEndWaitMs);
    m_model->Store().SetLimitHandler({});
}

void PACaptureSession::AppendNote(PADataModel *model, const QString &text)
{
    PAReportRecord note;
    note.time = -1;
    note.flags = 1;
    note.values[model->NoteField()] = QStringLiteral("*** ") + text;
    {
        QMutexLocker lock(model->Mutex());
        // A note is the page's own row: it is kept past the line limit.
        PARecordStore &store = model->Store();
        const qint64 limit = store.Limit();
        if (store.Count() >= limit)
            store.SetLimit(store.Count() + 1);
        store.Append(&note);
        store.SetLimit(limit);
    }
    model->RefreshRowCount();
}

void PACaptureSession::Note(const QString &text)
{
    AppendNote(m_model, text);
}

qint64 PACaptureSession::DecoderLost() const
{
    // The instrument's overflows the decoder read in this part of the run.
    const cPAFWData *decoder = ProtocolModule_Decoder(m_module);
    return decoder ? decoder->LostCount() : 0;
}

qint64 PACaptureSession::PacketCount() const
{
    // The store counts the notes it holds: a page opened from a file has
    // its run's notes too, and no session wrote them.
    const qint64 records = m_model->RecordCount();
    return std::max<qint64>(0, records - m_model->Store().NoteCount());
}

bool PACaptureSession::Start(const PACaptureSettings &settings)
{
    if (m_worker)
        return false;
    m_settings = settings;
    m_limitReached = false;
    m_deviceLost = false;
    m_runFailed = false;
    m_stopping = false;
    m_failure.clear();
    m_counter = 0;
    m_lost = 0;
    m_workerLost = 0;
    m_lastLogPart.clear();
    m_partBeforeRun = m_logger ? m_logger->LastPartName() : QString();
    {
        QMutexLocker lock(m_model->Mutex());
        m_model->ClearLocked();
    }
    PARecordStore &store = m_model->Store();
    store.SetLimit(settings.lineLimit);
    // The decoder's thread tells; the session answers on its own.
    store.SetLimitHandler([this] { QMetaObject::invokeMethod(this, "OnLimit", Qt::QueuedConnection); });

    if (settings.sampleRate > 0)
        DeviceLib::SelectProtocolEx(m_slot, quint32(m_module->SelectedId()), settings.sampleRate,
                                    settings.highRate ? 1 : 0);

    Note(settings.Repeats() ? tr("Repetitive %1 times").arg(m_counter + 1) : tr("Capture Started"));
    if (m_demo)
        Note(tr("Demo mode"));

    auto *thread = new QThread;
    auto *worker = new PACapture(m_slot, m_module, thread, settings.mode, m_logger, m_monitor);
    worker->moveToThread(thread);
    m_worker = worker;
    connect(thread, &QThread::started, worker, &PACapture::process);
    // Direct: the thread ends without the GUI thread's event loop, so the
    // session's end can wait for it.
    connect(worker, &PACapture::finished, thread, &QThread::quit, Qt::DirectConnection);
    m_guard->worker = worker;
    connect(
        worker, &PACapture::finished, worker,
        [guard = m_guard] {
            QMutexLocker lock(&guard->mutex);
            guard->worker = nullptr;
        },
        Qt::DirectConnection);
    m_thread = thread;
    connect(worker, &PACapture::finished, worker, &QObject::deleteLater);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(worker, &PACapture::finished, this, &PACaptureSession::OnFinished, Qt::QueuedConnection);
    connect(
        worker, &PACapture::SetRunning, this,
        [this] {
            m_capturing = true;
            emit Running();
        },
        Qt::QueuedConnection);
    connect(
        worker, &PACapture::ClearRunning, this, [this] { m_capturing = false; }, Qt::QueuedConnection);
    connect(
        worker, &PACapture::sigDataLost, this, [this](qint32 lost) { m_workerLost = lost; }, Qt::QueuedConnection);
    connect(
        worker, &PACapture::sigDeviceLost, this, [this] { m_deviceLost = true; }, Qt::QueuedConnection);
    connect(
        worker, &PACapture::sigRunFailed, this,
        [this](const QString &why) {
            m_runFailed = true;
            m_failure = why;
        },
        Qt::QueuedConnection);
    worker->AttachDataModel(m_model, m_waveform ? &m_waveform->store : nullptr,
                            m_waveform ? &m_waveform->summary : nullptr);
    worker->SetLineLimit(settings.lineLimit);
    thread->start();
    return true;
}

void PACaptureSession::Stop()
{
    PACapture *worker = m_worker;
    if (!worker || m_stopping)
        return;
    m_stopping = true;
    if (m_settings.mode == PACapture::LoggerMode) {
        // The loop ends before the header goes over the part's start.
        const bool closed = worker->WriteLoggerHeader();
        m_lastLogPart = closed && m_logger ? m_logger->LastPartName() : QString();
        if (!m_settings.loggerProcessesAfterStop) {
            worker->CancelReading();
            if (closed)
                Note(tr("File: %1").arg(m_lastLogPart));
        }
        worker->OnPauseUIState();
        if (closed)
            emit LogClosed(m_lastLogPart);
    } else if (m_settings.mode == PACapture::MonitorMode) {
        worker->WaitWhileBusy();
    }
    if (m_limitReached)
        worker->RequestDrainStop();
    else
        worker->RequestStop();
}

void PACaptureSession::DeviceGone()
{
    m_deviceLost = true;
    Stop();
}

bool PACaptureSession::RepeatCountReached() const
{
    return m_settings.repeatCount != 0 && m_settings.repeatCount == m_counter + 1;
}

void PACaptureSession::OnLimit()
{
    if (!m_worker || m_stopping)
        return;
    m_limitReached = true;
    StopOrRepeat();
}

void PACaptureSession::StopOrRepeat()
{
    if (!m_worker || m_stopping)
        return;
    if (m_settings.Repeats() && !m_deviceLost && !RepeatCountReached() && Repeat())
        return;
    Stop();
}

bool PACaptureSession::Repeat()
{
    PACapture *worker = m_worker;
    const bool analyzer = m_settings.mode == PACapture::AnalyzerMode;
    if (analyzer)
        worker->SetQueuePaused(true);
    worker->OnPauseUIState();
    const bool saved = !m_autoSave || m_autoSave();
    if (saved) {
        ++m_counter;
        m_lost += m_model->Store().RefusedCount() + DecoderLost();
        {
            QMutexLocker lock(m_model->Mutex());
            m_model->ClearLocked();
        }
        ProtocolModule_ResetRun(m_module);
        Note(tr("Repetitive %1 times").arg(m_counter + 1));
        m_limitReached = false;
        emit Repeated(m_counter);
    }
    worker->OnPauseUIState();
    if (analyzer)
        worker->SetQueuePaused(false);
    return saved;
}

void PACaptureSession::OnFinished()
{
    m_worker = nullptr;
    m_capturing = false;
    m_lost += m_model->Store().RefusedCount() + m_workerLost + DecoderLost();
    m_model->RefreshRowCount();
    if (m_settings.mode == PACapture::LoggerMode && m_lastLogPart.isEmpty())
        TakePartClosedByTheRun();
    End how = End::Stopped;
    if (m_runFailed) {
        how = End::Failed;
    } else if (m_deviceLost) {
        how = End::DeviceLost;
        Note(tr("Device Lost!!"));
    } else if (m_diskEnough && !m_diskEnough()) {
        how = End::DiskLow;
        Note(tr("Disk space less then 100MB"));
    } else {
        Note(tr("Capture Stopped"));
    }
    // The last part of a limited or repeated capture is saved as well;
    // a series with a count ends once the count is saved.
    const bool saveDue = how == End::Stopped && (m_limitReached || m_settings.Repeats()) &&
                         !(m_settings.Repeats() && !m_limitReached && m_settings.repeatCount != 0 &&
                           m_settings.repeatCount == m_counter);
    if (saveDue && m_autoSave && m_autoSave())
        ++m_counter;
    m_model->Store().SetLimitHandler({});
    emit Ended(how);
}

void PACaptureSession::TakePartClosedByTheRun()
{
    // The engine closed its part as a stop would (header, ".LOG"); the
    // records of the run belong to that file.
    if (!m_logger)
        return;
    const QString part = m_logger->LastPartName();
    if (part.isEmpty() || part == m_partBeforeRun || !QFileInfo::exists(part))
        return;
    m_lastLogPart = part;
    Note(tr("File: %1").arg(part));
    emit LogClosed(part);
}
