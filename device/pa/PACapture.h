#pragma once

#include "device/pa/PARunPause.h"

#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThread>
#include <QVariant>

#include <atomic>
#include <vector>

class ActivitySummaryStore;
class PACaptureUI;
class PALoggerState;
class PAMonitorState;
class PARunDataModel;
class WaveformStore;
class cProtocolModule;
class paFileShareCommon;
class vXDataStream;

// One protocol-analyzer run from start to end. The capture worker lives on
// the capture thread the page gives it: it programs the device from the
// protocol's parameter block, sends the protocol's configuration block, and
// moves the device's data into the capture file: the read queue into a work
// file of its own (analyzer, mode 0), into split log parts (logger, mode 1),
// or the device's memory once it is full or triggered (monitor, mode 2). The
// reader (PACaptureUI) decodes the capture file on a second thread. The two
// meet only in the capture file, whose positions one mutex guards.
//
// The page drives a run (GUI thread): it constructs the worker, moves it to
// a new thread, connects the thread's started() to process() and finished()
// to the thread's quit() and the worker's deleteLater(), attaches its data
// model, and asks for the stop (RequestStop, or RequestDrainStop after a
// limit). A run that cannot start (no capture file, a rate of 0) emits
// sigRunFailed() and finished() without SetRunning(); a device lost during
// the run emits sigDeviceLost(), lets the reader decode what was written and
// ends the run.
//
// The replay form (second constructor) has no thread and no device: it feeds
// raw firmware records from a page file into the decoder.
class PACapture : public QObject
{
    Q_OBJECT

public:
    enum Mode
    {
        AnalyzerMode = 0,
        LoggerMode = 1,
        MonitorMode = 2,
    };
    // Monitor states.
    enum MonitorPhase
    {
        Watching = 0,
        WaitingForDevice = 1,
        Transferring = 2,
        Finishing = 3,
        Done = 4,
    };
    static constexpr quint32 kAnalyzerTag = 0x12349878u;
    static constexpr quint32 kMonitorStopTag = 0x12349876u;
    static constexpr quint32 kMonitorTriggerTag = 0x12349877u;
    static constexpr qint32 kReadSize = 4 * 1024 * 1024;
    static constexpr int kParamBlockCapacity = 40960;

    // A live run. A mode outside 0 to 2 runs as the analyzer.
    PACapture(int slot, cProtocolModule *module, QThread *captureThread, int mode, PALoggerState *logger,
              PAMonitorState *monitor, QObject *parent = nullptr);
    // A replay of stored records into the model's store and the waveform
    // store (either may be null).
    PACapture(cProtocolModule *module, PARunDataModel *model, WaveformStore *waveform);
    ~PACapture() override;

    int Mode() const { return m_mode; }
    // Whether the capture file exists (a run without one transfers nothing).
    bool IsReady() const;
    QString ErrorString() const;
    bool DeviceLost() const { return m_deviceLost; }
    // Bytes written into capture files in this run; bytes of device blocks
    // that were not written (odd tails, lengths beyond the block size).
    qint64 WrittenBytes() const { return m_written; }
    qint64 DroppedBytes() const { return m_dropped; }
    // The run's current capture file (tests).
    QString CaptureFileName() const;
    quint64 SampleRate() const { return m_sampleRate; }

    // Requests from the page.
    void RequestStop();
    void RequestDrainStop();
    // Pauses or resumes the device's read queue. The capture loop makes the
    // call between two blocks: any call on the slot ends the life of the
    // block the loop is writing, so no other thread may make it.
    void SetQueuePaused(bool paused);
    void CancelReading();
    void PauseReader();
    void SetLineLimit(qint32 limit);
    void AttachDataModel(PARunDataModel *model, WaveformStore *waveform, ActivitySummaryStore *summary);
    void WaitWhileBusy();
    // Logger: closes the current part (header, final name). Called by the
    // page at the stop, it first ends the capture loop and waits for it, so
    // the header never overlaps a write. False when there is no part to
    // close or the part was empty.
    bool WriteLoggerHeader();

    // Status (GUI thread and the page's wait-stop thread).
    qint32 UnreadPercent(bool flag);
    qint32 DeviceBufferFill() const;
    // The device's status (item 12) as the capture loop read it last: the
    // buffer's write and read positions (1/65,536 of it) and the full bit;
    // false in monitor mode, before the first signed read and after the
    // run. The loop reads it between two blocks (every 100 ms at most): a
    // call on the slot from another thread would end the life of the block
    // the loop is writing.
    bool LastDeviceStatus(quint16 *write, quint16 *read, bool *full) const;
    bool IsWaveformEmpty() const;
    bool IsMonitorActive() const;
    qint32 MonitorProgress() const { return m_monitorProgress; }
    QString MonitorStateText() const;
    static QString MonitorStateText(int phase);
    // The wait-stop dialog's view of the reader: idle when there is none or
    // it has ended; its remaining part is what the device still holds for
    // it (the buffer fill in percent), 0 in monitor mode or without one.
    bool ReaderIdle() const;
    qint32 ReaderRemainingPercent() const;

    // Replay.
    static qint32 BlockCount(quint64 bytes) { return qint32(bytes >> 22) + 1; }
    void BeginReplay();
    bool FeedBlockFromStream(vXDataStream &stream);

public slots:
    void process();
    void RunCaptureLoop(bool fReadData);
    void RunMonitorLoop();
    void RunMonitorLoopEndProc();
    void OnPauseState();
    void OnPauseUIState();
    void CaptutrUIStopped();

signals:
    void finished();
    void SetRunning();
    void ClearRunning();
    void sigUpdateSampleRate(quint64 i64CurSampleRate);
    void sigDeviceLost();
    void sigRunFailed(const QString &reason);
    // Declared for the page's connections; the decoder appends the rows.
    void AddRow(QList<QVariant> *qDataList);
    void AddRowWfm(QList<QVariant> *qWfmList, QList<QVariant> *qDecodeList);
    void BeginAdd();
    void EndAdd();
    void GenPrepareCmd(int iCount);
    void DataChange();
    void sigDataLost(qint32 iDataLost);
    void sig_Capture_LineLimit();

private:
    bool OpenCaptureFile();
    bool ProgramDevice();
    void EndRun();
    // Logger: the header over the current part's reserved area, its final
    // name; the engine mutex is held.
    bool CloseLogPart();
    void Fail(const QString &reason);
    // At most every 100 ms: false once the device is gone.
    bool DeviceStillThere(QElapsedTimer &since);
    void SetCapturePriority(QThread::Priority priority);
    void SetReaderPriority(QThread::Priority priority);
    void PauseReaderAndWait();
    void ResumeReader();
    // The reader's end, when the run ends for a reason of its own.
    void StopReaderAfterEnd();
    // Runs f(reader) under the reader lock when the reader still exists.
    template <typename F> bool WithReader(F f) const;

    // Logger and monitor.
    PALoggerState *m_logger = nullptr;
    PAMonitorState *m_monitor = nullptr;
    // Replay.
    std::vector<quint8> m_replayBuffer;
    int m_replayMode = 3;
    PARunDataModel *m_dataModel = nullptr;

    mutable QMutex m_mutex;       // the capture file pointer
    mutable QMutex m_readerMutex; // the reader pointer, for every thread but the reader's
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_drainStop{false};
    std::atomic<bool> m_queuePauseWanted{false};
    PARunPause m_pause; // the capture loop's pause
    std::atomic<bool> m_monitoringActive{false};
    std::atomic<bool> m_notTransferring{false};
    std::atomic<bool> m_watchEnded{false};
    std::atomic<bool> m_loggerClosing{false};
    std::atomic<bool> m_loopActive{false};
    std::atomic<bool> m_partClosed{false};
    std::atomic<bool> m_deviceLost{false};
    std::atomic<bool> m_failed{false};
    bool m_started = false; // process() ran: the reader and its thread delete themselves

    int m_slot = 10;
    cProtocolModule *m_module = nullptr;
    std::atomic<quint64> m_sampleRate{200000000};
    QString m_captureFileName;
    bool m_removeCaptureFile = false;
    QThread *m_captureThread = nullptr;
    QThread *m_readerThread = nullptr;
    QMutex m_readerThreadMutex;
    bool m_readerThreadGone = false; // finished: deleted or about to be
    std::atomic<PACaptureUI *> m_reader{nullptr};
    paFileShareCommon *m_file = nullptr;
    int m_mode = 0;
    std::atomic<qint32> m_monitorState{0};
    std::atomic<qint32> m_monitorProgress{0};
    QThread::Priority m_busyPriority = QThread::HighPriority;
    QThread::Priority m_capturePriority = QThread::InheritPriority;
    QThread::Priority m_readerPriority = QThread::InheritPriority;
    qint32 m_queueBlockBytes = 0;
    std::atomic<qint64> m_written{0};
    std::atomic<qint64> m_dropped{0};
    QString m_error;
    std::vector<quint8> m_paramBlock;
};

template <typename F> bool PACapture::WithReader(F f) const
{
    QMutexLocker lock(&m_readerMutex);
    PACaptureUI *reader = m_reader;
    if (!reader)
        return false;
    f(reader);
    return true;
}
