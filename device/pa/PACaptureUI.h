#pragma once

#include "device/pa/PARunPause.h"

#include <QObject>

#include <atomic>

class ActivitySummaryStore;
class PARunDataModel;
class WaveformStore;
class cProtocolModule;
class paFileShareCommon;

// The reader of a PA run, on a thread of its own: it reads the capture file
// in chunks of the read size and hands each to the protocol module's decode
// (mode 3 for the first chunk, 2 for the next, 1 for those read after a
// stop request, then 0 once without data), holding the module for the run.
// After the run it builds the activity summary of the waveform store.
//
// The flags are atomic; the capture worker changes them from its thread and
// the page's (through PACapture).
class PACaptureUI : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kChunkSleepMs = 20;
    static constexpr qint64 kStoppingSleepMs = 5;

    PACaptureUI(int slot, cProtocolModule *module, qint32 readSize, paFileShareCommon *file, int mode);

    // The capture worker's requests.
    void RequestStop();
    // The run ended by itself (a lost device, a failure): stop, but decode
    // what was written, also when the first pass has not come yet.
    void RequestFinish();
    void RequestCancel() { m_cancel = true; }
    bool StopRequested() const { return m_stop; }
    bool CancelRequested() const { return m_cancel; }
    PARunPause &Pause() { return m_pause; }
    void SetCaptureFile(paFileShareCommon *file) { m_file = file; }
    paFileShareCommon *CaptureFile() const { return m_file; }
    void SetOutputs(PARunDataModel *model, WaveformStore *waveform, ActivitySummaryStore *summary);
    void SetLineLimit(qint32 limit) { m_lineLimit = limit; }
    qint32 LineLimit() const { return m_lineLimit; }
    void SetBusyPriority(int priority) { m_busyPriority = priority; }

    // Reads the device's status (item 12): the buffer fill and the stopped
    // bit; true when the buffer is empty. A status without its signature
    // counts as an empty buffer.
    bool QueryDeviceBuffer();
    qint32 DeviceBufferFill() const { return m_bufferFill; }
    bool DeviceStopped() const { return m_deviceStopped; }
    // The positions and full bit of the last status read; false before the
    // first read with a signature.
    bool LastStatus(quint16 *write, quint16 *read, bool *full) const;
    // The run ended without waveform rows.
    bool NoRows() const { return m_noRows; }
    bool Running() const { return m_running; }

public slots:
    void processReadAndUI();
    void OnPauseState();

signals:
    void finished();
    void sig_CaptureUI_LineLimit();

private:
    const int m_slot;
    cProtocolModule *const m_module;
    const qint32 m_readSize;
    const int m_mode;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_finish{false};
    std::atomic<bool> m_noRows{false};
    std::atomic<bool> m_running{false};
    PARunPause m_pause;
    std::atomic<paFileShareCommon *> m_file;
    PARunDataModel *m_model = nullptr;
    WaveformStore *m_waveform = nullptr;
    ActivitySummaryStore *m_summary = nullptr;
    std::atomic<qint64> m_sleepMs{kChunkSleepMs};
    std::atomic<bool> m_deviceStopped{false};
    std::atomic<qint32> m_bufferFill{0};
    // The last signed status: bit 33 valid, bit 32 full, bits 16-31 the
    // read and 0-15 the write position, one value so a reader sees one read.
    std::atomic<quint64> m_lastStatus{0};
    std::atomic<qint32> m_lineLimit{0};
    int m_busyPriority = 4;
};
