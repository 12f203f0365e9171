/*
 * Carries a run through its life: the constructor opens the capture file and builds the reader,
 * process() programs the device, runs the loop of the mode, waits for the reader and cleans up.
 * Requests from other threads set atomic flags, lift or toggle pauses, and reach the reader
 * through WithReader(), which does nothing once the reader has ended. The reader has to be gone
 * before the capture file is deleted, so process() waits for m_reader to become null before it
 * calls EndRun(). The replay functions at the end use only the decoder and a buffer of their own.
 */
#include "device/pa/PACapture.h"

#include "app/core/FormatHelpers.h"
#include "app/core/WorkingFolders.h"
#include "device/core/CaptureRates.h"
#include "device/core/DeviceLib.h"
#include "device/core/LaDeviceQueries.h"
#include "device/core/TuningParams.h"
#include "device/pa/PACaptureUI.h"
#include "device/pa/PALoggerState.h"
#include "device/pa/PAMonitorState.h"
#include "device/pa/PARunDataModel.h"
#include "device/pa/paFileNonShare.h"
#include "device/pa/paFileShare.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/cPAFWData.h"
#include "waveform/core/vXDataStream.h"

#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <cstring>

namespace {

// Fields of the parameter block that programming the device reads.
namespace Field {
constexpr int ThresholdA = 10;       // uint16 mV: probe groups 0, 2, 3
constexpr int ThresholdB = 12;       // uint16 mV: probe group 1
constexpr int SampleRate = 16;       // uint64 Hz
constexpr int StateChannel = 28;     // uint8: pure LA mode
constexpr int ChannelEnable = 32;    // uint64
constexpr int DdrLow = 48;           // low nibble: DDR parameter 0
constexpr int DdrHigh = 49;          // low nibble: parameter 2, high: parameter 3
constexpr int Options = 56;          // bit 0 high rate, 1 voltage detection, 2 frequency output
constexpr int TuningOn = 57;         // nonzero: the tuning block is sent
constexpr int Tuning = 60;           // 180 bytes
constexpr int Schmitt = 357;         // uint8
constexpr int GroupThresholds = 360; // 8 x int32 mV
} // namespace Field

constexpr int kGroupCount = 8;
constexpr int kChannelBytesFirst = 8;
constexpr int kChannelBytesEnd = 48;
constexpr quint8 kChannelByteShift = 32;
// Block count times block size gives 128 MiB for the analyzer's queue and 8 MiB for the logger's.
constexpr int kAnalyzerQueueBlocks = 4096;
constexpr int kAnalyzerQueueBlockSize = 32768;
constexpr int kLoggerQueueBlocks = 1024;
constexpr int kLoggerQueueBlockSize = 8192;
constexpr int kBlockSizeCode = 4096;
constexpr int kLogNameAttempts = 16;

template <typename T> T Read(const std::vector<quint8> &block, int offset)
{
    return ProtocolConfigBlock::Read<T>(block.data(), offset);
}

} // namespace

PACapture::PACapture(int slot, cProtocolModule *module, QThread *captureThread, int mode, PALoggerState *logger,
                     PAMonitorState *monitor, QObject *parent)
    : QObject(parent), m_logger(logger), m_monitor(monitor), m_slot(slot), m_module(module),
      m_captureThread(captureThread), m_mode(mode >= AnalyzerMode && mode <= MonitorMode ? mode : AnalyzerMode)
{
    // A logger or monitor run without its state has nowhere to report to.
    if ((m_mode == LoggerMode && !m_logger) || (m_mode == MonitorMode && !m_monitor))
        m_mode = AnalyzerMode;
    m_busyPriority = IsOsVersion5() ? QThread::NormalPriority : QThread::HighPriority;
    // This also creates m_reader, even when no file could be opened, so the lines below can rely
    // on a reader and process() can end a failed run in the same way as a good one.
    OpenCaptureFile();
    m_readerThread = new QThread;
    PACaptureUI *reader = m_reader;
    reader->SetBusyPriority(int(m_busyPriority));
    reader->moveToThread(m_readerThread);
    connect(m_readerThread, &QThread::started, reader, &PACaptureUI::processReadAndUI);
    connect(reader, &PACaptureUI::finished, m_readerThread, &QThread::quit);
    connect(reader, &PACaptureUI::finished, reader, &QObject::deleteLater);
    // Direct, so that it runs in the reader's thread: process() keeps the capture thread busy
    // until m_reader is null, and a queued call would wait for an event loop that does not turn.
    // The reader's deleteLater() takes effect only when its own event loop goes on, after this
    // slot has cleared the pointer.
    connect(reader, &PACaptureUI::finished, this, &PACapture::CaptutrUIStopped, Qt::DirectConnection);
    // The thread object goes with deleteLater once it has finished, which a
    // reader that fails at once can do before this worker last sets its
    // priority: mark it gone first (in the finishing thread, before the
    // deletion is posted), under the lock the priority calls take.
    connect(
        m_readerThread, &QThread::finished, this,
        [this] {
            QMutexLocker lock(&m_readerThreadMutex);
            m_readerThreadGone = true;
        },
        Qt::DirectConnection);
    connect(m_readerThread, &QThread::finished, m_readerThread, &QObject::deleteLater);
}

PACapture::PACapture(cProtocolModule *module, PARunDataModel *model, WaveformStore *waveform)
    : m_replayBuffer(size_t(kReadSize)), m_dataModel(model), m_module(module)
{
    // Without a record store the decoder's output for records is left as it is; the waveform store
    // is passed on even when null.
    ProtocolModule_SetOutputs(module, nullptr, waveform, 0);
    if (model && model->RecordStore()) {
        if (cPAFWData *decoder = ProtocolModule_Decoder(module))
            decoder->SetOutput(model->RecordMutex(), model->RecordStore());
    }
}

PACapture::~PACapture()
{
    // A worker deleted without running still owns its reader and thread.
    if (m_readerThread && !m_started) {
        // Before process() nothing has started the thread, so neither object can delete itself
        // through the finished() connections.
        delete m_reader.load();
        delete m_readerThread;
    }
    // After EndRun() this repeats without harm: the file pointer is null, and removing a name that
    // no longer exists only returns false. The file object goes before its file, because Windows
    // does not normally delete a file that is still open.
    QMutexLocker lock(&m_mutex);
    delete m_file;
    m_file = nullptr;
    if (m_removeCaptureFile && !m_captureFileName.isEmpty())
        QFile::remove(m_captureFileName);
}

bool PACapture::IsReady() const
{
    QMutexLocker lock(&m_mutex);
    return m_file != nullptr;
}

QString PACapture::ErrorString() const
{
    QMutexLocker lock(&m_mutex);
    return m_error;
}

QString PACapture::CaptureFileName() const
{
    QMutexLocker lock(&m_mutex);
    return m_file ? m_file->FileName() : QString();
}

// Opens the file for the mode, makes it current, hands it to the reader and only then deletes the
// previous file object. On failure the current file becomes null, m_error holds the reason and the
// result is false.
bool PACapture::OpenCaptureFile()
{
    paFileShareCommon *file = nullptr;
    QString why;
    if (m_mode == LoggerMode) {
        // Only a name that already exists is worth another try; any other failure ends the loop at
        // once. After 16 taken names the last object is still closed, and the check further down
        // turns it into the error text.
        for (int attempt = 0; attempt < kLogNameAttempts; ++attempt) {
            delete file;
            const QString name = m_logger->MakeLogFileName(false);
            file = new paFileNonShare(name, true);
            if (file->IsOpen() || !file->Existed())
                break;
        }
        if (file->IsOpen()) {
            // The place of the settings and the header, filled in when the
            // part is closed.
            const QByteArray reserved(m_logger->HeaderBlockSize(), '\0');
            // The reader never takes the reserved area for records.
            file->SetReadPos(reserved.size());
            if (file->Write(reserved.constData(), reserved.size()) != reserved.size()) {
                // The reason is copied before the file object goes. With file set to null the open
                // check below is skipped, so this text reaches m_error.
                why = file->ErrorString();
                file->FinishAs(QString());
                QFile::remove(file->FileName());
                delete file;
                file = nullptr;
            }
        }
        m_partClosed = false;
    } else {
        // A work file of this run alone: two pages may run at once.
        const QString path = MakeTempFilePath();
        file = new paFileShare(path, !QFileInfo::exists(path));
        m_removeCaptureFile = true;
    }
    if (file && !file->IsOpen()) {
        why = file->ErrorString();
        delete file;
        file = nullptr;
    }
    paFileShareCommon *old = m_file;
    m_file = file;
    // The name is stored only after a successful open. When the first open fails it stays empty,
    // and the clean-up, which tests for that, removes nothing.
    if (file)
        m_captureFileName = file->FileName();
    else
        m_error = (m_mode == LoggerMode ? tr("The log file cannot be created: %1")
                                        : tr("The work file cannot be created: %1"))
                      .arg(why);
    {
        // The first call, from the constructor, creates the reader; a later one gives the existing
        // reader the new file. The lock keeps the reader from being cleared and deleted between
        // the test and the call.
        QMutexLocker lock(&m_readerMutex);
        if (PACaptureUI *reader = m_reader)
            reader->SetCaptureFile(file);
        else
            m_reader = new PACaptureUI(m_slot, m_module, kReadSize, file, m_mode);
    }
    // Last, so that the reader has been given the new file before the old object is destroyed.
    delete old;
    return file != nullptr;
}

// The lock covers only the text and is released before the signal: a directly connected slot may
// call ErrorString(), which takes the same non-recursive mutex. For the same reason a caller must
// not hold m_mutex.
void PACapture::Fail(const QString &reason)
{
    {
        QMutexLocker lock(&m_mutex);
        m_error = reason;
    }
    m_failed = true;
    qWarning().noquote() << "PA run:" << reason;
    emit sigRunFailed(reason);
}

// The caller's timer starts out invalid, so the first call asks the library. After a check at 0
// ms, calls at 40 and 99 ms return true without asking, and the one at 100 ms asks again; a loss
// can therefore go unnoticed for about that long.
bool PACapture::DeviceStillThere(QElapsedTimer &since)
{
    if (since.isValid() && since.elapsed() < 100)
        return true;
    since.start();
    if (DeviceLib::paIsConnectDev(m_slot) >= 0)
        return true;
    // The exchange lets only the first caller that sees the loss log it and emit the signal.
    if (!m_deviceLost.exchange(true)) {
        qWarning("PA run: the device of slot %d is gone", m_slot);
        emit sigDeviceLost();
    }
    return false;
}

void PACapture::SetCapturePriority(QThread::Priority priority)
{
    m_capturePriority = priority;
    // Without a capture thread from the page the priority goes to the thread that makes the call.
    if (QThread *thread = m_captureThread ? m_captureThread : QThread::currentThread())
        thread->setPriority(priority);
}

void PACapture::SetReaderPriority(QThread::Priority priority)
{
    m_readerPriority = priority;
    QMutexLocker lock(&m_readerThreadMutex);
    // Qt sets priorities only on a running thread. The gone mark is tested before the pointer is
    // used, because the thread object may already be deleted by then.
    if (m_readerThread && !m_readerThreadGone && m_readerThread->isRunning())
        m_readerThread->setPriority(priority);
}

void PACapture::PauseReaderAndWait()
{
    WithReader([](PACaptureUI *reader) { reader->Pause().Request(); });
}

void PACapture::ResumeReader()
{
    WithReader([](PACaptureUI *reader) { reader->Pause().Lift(); });
}

void PACapture::StopReaderAfterEnd()
{
    WithReader([](PACaptureUI *reader) {
        // The finish request comes before the pause is lifted, so a reader that wakes from its
        // pause finds the request already there.
        reader->RequestFinish();
        reader->Pause().Lift();
    });
}

void PACapture::process()
{
    // 1: the reader starts first, low.
    m_started = true;
    m_readerThread->start();
    QThread::yieldCurrentThread();
    SetReaderPriority(QThread::LowPriority);
    // A stop asked before this thread ran holds (one worker serves one
    // run): the loop then ends at once instead of running unstopped.

    bool programmed = false;
    if (IsReady())
        programmed = ProgramDevice();
    else
        Fail(ErrorString());

    // SetRunning() is emitted only for a programmed device, and ClearRunning() below is tied to
    // the same flag, so the two come in pairs.
    if (programmed) {
        emit sigUpdateSampleRate(m_sampleRate);
        emit SetRunning();
        m_pause.Lift();
        switch (m_mode) {
        case AnalyzerMode:
            RunCaptureLoop(true);
            break;
        case LoggerMode:
            PauseReaderAndWait();
            SetCapturePriority(QThread::NormalPriority);
            m_logger->BeginRun();
            RunCaptureLoop(true);
            break;
        case MonitorMode:
            SetCapturePriority(QThread::NormalPriority);
            m_monitor->BeginRun();
            PauseReaderAndWait();
            // A stop asked during the start has already set m_watchEnded; setting the active flag
            // regardless would undo that request.
            if (!m_watchEnded)
                m_monitoringActive = true;
            RunMonitorLoop();
            break;
        }
    }
    if (!programmed || m_deviceLost || m_failed) {
        // The run ended for a reason of its own: the reader decodes what was
        // written (a log part from its data) and ends.
        if (m_mode == LoggerMode) {
            // CloseLogPart() expects the engine mutex to be held. m_partClosed tells whether the
            // part has been closed already, so that it is not closed twice.
            QMutexLocker lock(&m_mutex);
            if (!m_partClosed)
                CloseLogPart();
        }
        StopReaderAfterEnd();
    }

    // 24: wait for the reader.
    SetCapturePriority(QThread::LowestPriority);
    if (m_reader)
        SetReaderPriority(m_busyPriority);
    // The reader clears this pointer through CaptutrUIStopped() in its own thread. Every way to
    // this point needs to have led the reader to its end, or the wait does not return.
    while (m_reader)
        QThread::msleep(10);
    m_stop = false;
    if (programmed)
        emit ClearRunning();
    QThread::msleep(5);
    // Only now may the file object be deleted, since the reader worked on it until its end.
    EndRun();
    // Counterpart of the 0 that ProgramDevice() sets. A run that was not programmed returned
    // before that call and has nothing to put back.
    if (programmed)
        DeviceLib::paSetWatchDog(m_slot, 1);
    // Last, because the page ties this signal to the thread's quit() and the worker's deletion.
    emit finished();
}

void PACapture::EndRun()
{
    QMutexLocker lock(&m_mutex);
    // The part may have been closed by process() after a loss or by the page at its stop; the
    // header is written here only if it is still open.
    if (m_mode == LoggerMode && m_file && !m_partClosed)
        CloseLogPart();
    delete m_file;
    m_file = nullptr;
    if (m_removeCaptureFile && !m_captureFileName.isEmpty())
        QFile::remove(m_captureFileName);
}

// Collects the configuration and parameter blocks from the protocol, sets up the device from the
// parameters, sends the configuration block and last starts the run or the read queue. It fails
// only for a rate of 0, before the first call on the device.
bool PACapture::ProgramDevice()
{
    // 3: the configuration block.
    quint32 tag = kAnalyzerTag;
    if (m_mode == MonitorMode)
        tag = m_monitor->WaitMode() == 0 ? kMonitorStopTag : kMonitorTriggerTag;
    QByteArray config;
    // The absolute value of the result is the block's size, and a negative sign matters only in
    // monitor mode with wait mode 1, where it means no trigger. With 43 bytes in the array and a
    // result of -40, 40 bytes are kept; a result of 0 leaves the array whole.
    const qint32 r = ProtocolModule_BuildConfigBlock(m_module, tag, &config);
    // The builder's array may run past the block (UHS-II's holds three more
    // bytes); the device takes the bytes its size names.
    if (r != 0 && qAbs(r) < config.size())
        config.truncate(qAbs(r));
    if (m_monitor)
        m_monitor->SetNoTrigger(false);
    const bool noTrigger = m_mode == MonitorMode && m_monitor->WaitMode() == 1 && r < 0;
    if (m_mode == MonitorMode)
        m_monitor->SetNoTrigger(noTrigger);

    // 4: the parameter block.
    m_paramBlock.assign(size_t(kParamBlockCapacity), 0);
    ProtocolModule_GetParamBlock(m_module, m_paramBlock.data(), kParamBlockCapacity);
    const quint64 rate = Read<quint64>(m_paramBlock, Field::SampleRate);
    if (rate == 0) {
        Fail(tr("The protocol's sample rate is 0 Hz: the run cannot start."));
        return false;
    }
    const quint8 options = m_paramBlock[Field::Options];
    const bool highRate = (options & 1) != 0;
    const int slot = m_slot;

    // 5, 6.
    DeviceLib::paSetSchmittEnable(slot, m_paramBlock[Field::Schmitt]);
    DeviceLib::paSetGlitchFilter(slot, nullptr, 0, 0);
    m_sampleRate = rate;
    DeviceLib::paSetSampleRate(slot, rate);

    // 7: at 2 GHz and more with the high-rate option the channel bytes of
    // the configuration block are 32 lower; a block shorter than the 40
    // bytes has only those it holds.
    if (rate >= CaptureRates::kHighRate && highRate) {
        // Changes the array that step 20 sends, so it has to come before it. The subtraction wraps
        // within a byte: 40 becomes 8, and 10 becomes 234.
        for (int i = kChannelBytesFirst; i < kChannelBytesEnd && i < config.size(); ++i)
            config[i] = char(quint8(config[i]) - kChannelByteShift);
    }

    // 8: thresholds.
    if (m_paramBlock[Field::Schmitt]) {
        for (int i = 0; i < kGroupCount; ++i)
            DeviceLib::paSetLAThresholdEx(slot, Read<qint32>(m_paramBlock, Field::GroupThresholds + 4 * i), i);
    } else {
        const qint32 a = Read<quint16>(m_paramBlock, Field::ThresholdA);
        const qint32 b = Read<quint16>(m_paramBlock, Field::ThresholdB);
        DeviceLib::paSetLAThresholdEx(slot, a, 0);
        DeviceLib::paSetLAThresholdEx(slot, b, 1);
        DeviceLib::paSetLAThresholdEx(slot, a, 2);
        DeviceLib::paSetLAThresholdEx(slot, a, 3);
    }

    // 9.
    DeviceLib::paSetPassCnt(slot, 0);
    DeviceLib::paSetTrigDelay(slot, 0);
    DeviceLib::paSendCmd(slot, 6, nullptr, 0);
    DeviceLib::paEnableExtPin(slot, 0);

    // 10: the channel mask.
    const quint64 c = Read<quint64>(m_paramBlock, Field::ChannelEnable);
    // At the high rate the whole mask moves down by 4, so bit 4 becomes bit 0. Otherwise the low
    // 32 bits stay, bits 32 to 35 are dropped and the bits from 36 up move down by 4: 0x1000000001
    // becomes 0x100000001.
    const quint64 mask = (highRate && double(rate) >= 2e9) ? (c >> 4)
                                                           : ((c & 0xFFFFFFFFull) | ((c >> 4) & ~0xFFFFFFFFull));
    DeviceLib::paSetChMaskLo(slot, mask);
    DeviceLib::paSetChMaskHi(slot, 0);

    // 11 to 13: DDR parameters.
    DeviceLib::paSetDDRParam(slot, 0, m_paramBlock[Field::DdrLow] & 0x0F);
    // A byte of 0x53 gives parameter 2 the value 3 and parameter 3 the value 5. Both are written
    // again below, so they end as the rate's shift and 0.
    DeviceLib::paSetDDRParam(slot, 2, m_paramBlock[Field::DdrHigh] & 0x0F);
    DeviceLib::paSetDDRParam(slot, 3, m_paramBlock[Field::DdrHigh] >> 4);
    DeviceLib::paSetDDRParam(slot, 3, 0);
    LaDeviceQueries::LoadDeviceInfo19(slot);
    DeviceLib::paSetDDRParam(slot, 2, GetRateShift(rate));

    // 14 to 16.
    DeviceLib::paEnablePureLAMode(slot, m_paramBlock[Field::StateChannel] != 0);
    DeviceLib::paEnableLAMode(slot, 0);
    // Options of 6 switch both voltage detection and frequency output on, with the high-rate
    // option off.
    DeviceLib::paSetVoltDetect(slot, (options >> 1) & 1);
    DeviceLib::paSetFreqOut(slot, (options >> 2) & 1);
    DeviceLib::paSetStateMode(slot, 1, 3);
    DeviceLib::paSetStateMode(slot, 0, 2);
    DeviceLib::paSetBlockSize(slot, kBlockSizeCode);
    DeviceLib::paSetTimeOutValue(slot, 0);
    DeviceLib::paSetPassCnt(slot, 0);

    // 17, 18: tuning.
    if (m_paramBlock[Field::TuningOn]) {
        quint8 tuning[kTuningParamsBytes];
        DeviceLib::paTuningParam(slot, 0,
                                 AdjustTuningParams(tuning, m_paramBlock.data() + Field::Tuning, rate, true, highRate));
    }
    DeviceLib::paSetWatchDog(slot, 0);

    // 19: the trigger.
    if (m_mode == MonitorMode) {
        // Replaces the value step 11 gave parameter 0: it ends as 1 without a trigger and as 0
        // with one.
        DeviceLib::paSetDDRParam(slot, 0, 0);
        DeviceLib::paSetPassCnt(slot, 0);
        DeviceLib::laSetTrigState(slot, 1);
        if (noTrigger) {
            DeviceLib::paSetDDRParam(slot, 0, 1);
            DeviceLib::laSetTrigState(slot, 0);
        } else {
            // A negative memory size is raised to 0, as the unsigned conversion would turn it into
            // a huge one. Wait mode 0 has no trigger percentage of its own and uses 99.
            DeviceLib::laSetTrigPos(slot, quint32(qMax(0, m_monitor->MemoryMiB())),
                                    m_monitor->WaitMode() != 0 ? m_monitor->TriggerPercent() : 99);
        }
        m_monitorProgress = 0;
    } else {
        DeviceLib::laSetTrigState(slot, 0);
    }

    // 20: the configuration block, with the size the builder gave.
    DeviceLib::paSendCmd(slot, 1, config.isEmpty() ? nullptr : config.constData(), config.size());

    // 21.
    if (m_mode == MonitorMode) {
        // The monitor starts the device here and sets up no read queue, so m_queueBlockBytes keeps
        // its 0. The other modes store the block size together with the queue they set up.
        DeviceLib::laRun(slot);
        FirmwareInfoBlock info;
        DeviceLib::CheckFirmwareInfo(slot, &info);
    } else if (m_mode == AnalyzerMode) {
        m_queueBlockBytes = kAnalyzerQueueBlockSize;
        DeviceLib::paInitReadQueue(slot, kAnalyzerQueueBlocks, kAnalyzerQueueBlockSize);
    } else {
        m_queueBlockBytes = kLoggerQueueBlockSize;
        DeviceLib::paInitReadQueue(slot, kLoggerQueueBlocks, kLoggerQueueBlockSize);
    }
    return true;
}

void PACapture::RequestStop()
{
    // The flags are set before the pause is lifted, so a capture loop that wakes up sees the stop.
    // The reader is told as well, and m_stop stays set until process() has seen the reader end.
    m_stop = true;
    if (m_mode == MonitorMode) {
        m_watchEnded = true;
        m_monitoringActive = false;
    }
    m_pause.Lift();
    WithReader([](PACaptureUI *reader) { reader->RequestStop(); });
}

void PACapture::RequestDrainStop()
{
    // As in RequestStop(), the flag comes before the lift, so a paused loop does not wake without
    // a reason to end.
    m_drainStop = true;
    m_pause.Lift();
    if (m_mode == MonitorMode) {
        m_watchEnded = true;
        m_monitoringActive = false;
        WithReader([](PACaptureUI *reader) { reader->RequestStop(); });
    }
    // Analyzer and logger runs: the capture loop stops the reader once the
    // device has given what its buffer held. Stopped now, a reader that
    // catches up before the device's last blocks come would end, and those
    // blocks would be lost.
}

void PACapture::SetQueuePaused(bool paused)
{
    m_queuePauseWanted = paused;
}

void PACapture::CancelReading()
{
    WithReader([](PACaptureUI *reader) { reader->RequestCancel(); });
}

void PACapture::PauseReader()
{
    WithReader([](PACaptureUI *reader) {
        // Paused after its stop the reader would hold the run forever: it
        // reads no more and ends instead.
        if (reader->StopRequested())
            reader->RequestCancel();
        else
            reader->Pause().Request();
    });
}

void PACapture::SetLineLimit(qint32 limit)
{
    WithReader([limit](PACaptureUI *reader) { reader->SetLineLimit(limit); });
}

void PACapture::AttachDataModel(PARunDataModel *model, WaveformStore *waveform, ActivitySummaryStore *summary)
{
    // The model is kept even when the reader has already ended; in that case the outputs are not
    // set anywhere.
    m_dataModel = model;
    WithReader([&](PACaptureUI *reader) { reader->SetOutputs(model, waveform, summary); });
}

// Ends the watch first, then blocks the caller in steps of 10 ms for as long as m_notTransferring
// is true.
void PACapture::WaitWhileBusy()
{
    m_watchEnded = true;
    m_monitoringActive = false;
    while (m_notTransferring)
        QThread::msleep(10);
}

void PACapture::OnPauseState()
{
    // Flips the loop's pause and the reader's, each from its own state; OnPauseUIState() flips the
    // reader's alone.
    m_pause.Toggle();
    WithReader([](PACaptureUI *reader) { reader->Pause().Toggle(); });
}

void PACapture::OnPauseUIState()
{
    WithReader([](PACaptureUI *reader) { reader->Pause().Toggle(); });
}

// Runs in the reader's thread. The lock waits for a WithReader() call in progress, so the reader
// is not deleted under it; a function given to WithReader() must therefore not wait for the reader
// to end.
void PACapture::CaptutrUIStopped()
{
    QMutexLocker lock(&m_readerMutex);
    m_reader = nullptr;
}

qint32 PACapture::UnreadPercent(bool flag)
{
    if (!flag)
        return 0;
    QMutexLocker lock(&m_mutex);
    if (!m_file)
        return 0;
    qint64 r = 0;
    qint64 w = 0;
    m_file->Positions(&r, &w);
    // Nothing written would divide by zero, and a reader at or past the write position would make
    // the unsigned difference wrap.
    if (w == 0 || r >= w)
        return 0;
    // Rounds down: 100 read of 400 written gives 75, while 1 unread byte of 1000 gives 0.
    return qint32((quint64(w) - quint64(r)) * 100u / quint64(w));
}

qint32 PACapture::DeviceBufferFill() const
{
    if (m_mode == MonitorMode)
        return 0;
    qint32 fill = 0;
    // The value stays 0 when the reader has ended, because the function is then not run.
    WithReader([&](PACaptureUI *reader) { fill = reader->DeviceBufferFill(); });
    return fill;
}

bool PACapture::LastDeviceStatus(quint16 *write, quint16 *read, bool *full) const
{
    if (m_mode == MonitorMode)
        return false;
    bool known = false;
    WithReader([&](PACaptureUI *reader) { known = reader->LastStatus(write, read, full); });
    return known;
}

bool PACapture::IsWaveformEmpty() const
{
    bool empty = true;
    // A running reader counts as not empty whatever it has decoded so far; its rows are asked for
    // only after it has stopped. Without a reader the answer is true.
    WithReader([&](PACaptureUI *reader) { empty = reader->Running() ? false : reader->NoRows(); });
    return empty;
}

bool PACapture::IsMonitorActive() const
{
    return m_mode == MonitorMode && m_monitorState != Done;
}

QString PACapture::MonitorStateText(int phase)
{
    static const char *const kTexts[] = {"Waiting...", "Data Processing...", "Data Transferring...",
                                         "Data Processing..."};
    // Done (4) and values outside the table give an empty string.
    return phase >= 0 && phase < 4 ? QString::fromLatin1(kTexts[phase]) : QString();
}

QString PACapture::MonitorStateText() const
{
    return MonitorStateText(m_monitorState);
}

bool PACapture::ReaderIdle() const
{
    bool idle = true;
    WithReader([&](PACaptureUI *reader) { idle = !reader->Running(); });
    return idle;
}

qint32 PACapture::ReaderRemainingPercent() const
{
    return DeviceBufferFill();
}

void PACapture::BeginReplay()
{
    // The first call passes mode 3 and no data to open the decoder's run; the blocks that follow
    // go in with mode 2, and mode 0 ends it.
    ProtocolModule_Decode(m_module, nullptr, 0, m_replayMode);
    m_replayMode = 2;
}

// Decodes one block of up to 4 MiB and returns true while more may follow. A live worker has no
// replay buffer and gets false.
bool PACapture::FeedBlockFromStream(vXDataStream &stream)
{
    // After the flush the decoder's run is over.
    if (m_replayBuffer.empty() || m_replayMode == 0)
        return false;
    const int n = stream.readRawData(reinterpret_cast<char *>(m_replayBuffer.data()), kReadSize);
    if (n > 0)
        ProtocolModule_Decode(m_module, m_replayBuffer.data(), n, m_replayMode);
    // A short read marks the end, a failed one included. A stream of 9 MiB gives true twice, then
    // its last 1 MiB is decoded, the decoder is flushed and the result is false; with 8 MiB the
    // third call reads 0 bytes and only flushes.
    if (n != kReadSize) {
        m_replayMode = 0;
        ProtocolModule_Decode(m_module, nullptr, 0, 0);
        return false;
    }
    return true;
}
