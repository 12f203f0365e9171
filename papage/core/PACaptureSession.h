#pragma once

#include "papage/core/PACaptureSettings.h"

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QString>

#include <functional>
#include <memory>

class PACapture;
class PADataModel;
class PALoggerState;
class PAMonitorState;
class QThread;
class WaveformAreaModel;
class cProtocolModule;

// One capture of a PA page on the run engine, without widgets: the note
// rows the page writes into its packet list, the capture thread and worker,
// the line limit kept by the record store (which refuses records past it
// and tells at once), the repetition at the limit with its automatic saves,
// the stop (a drain after a limit, else a plain stop), and a device that
// goes away. Every signal of the worker reaches the session queued: it does
// its work on the GUI thread.
class PACaptureSession : public QObject
{
    Q_OBJECT
public:
    enum class End
    {
        Stopped,   // by the user or a limit
        DiskLow,   // "Disk space less then 100MB"
        DeviceLost,
        Failed,    // the run refused to start; Failure() says why
    };
    Q_ENUM(End)

    PACaptureSession(int slot, cProtocolModule *module, PADataModel *model, PALoggerState *logger,
                     PAMonitorState *monitor, QObject *parent = nullptr);
    ~PACaptureSession() override;

    // The page's automatic save of a repetition or an ended limited
    // capture; called with the counter before it grows. False: the save
    // failed (the series ends).
    void SetAutoSave(std::function<bool()> save) { m_autoSave = std::move(save); }
    // Without a device serial the capture is a demo (a second note row).
    void SetDemo(bool demo) { m_demo = demo; }
    // Whether the drive keeps more than 100 MiB free (the end note).
    void SetDiskCheck(std::function<bool()> enough) { m_diskEnough = std::move(enough); }

    // The page's waveform, which the decoder fills with the line levels of
    // the records when the protocol's settings ask for it (null: none).
    void SetWaveform(WaveformAreaModel *waveform) { m_waveform = waveform; }

    bool Start(const PACaptureSettings &settings);
    // The user's stop. A capture ended by its line limit drains what the
    // device still holds.
    void Stop();
    // The device went away: the capture ends as a user stop would, with
    // the note "Device Lost!!", and a repeated series ends.
    void DeviceGone();
    // A limit the page checks itself (the device memory's share): the
    // capture repeats when its settings say so and the count allows,
    // else it stops.
    void StopOrRepeat();
    // The log part closed at the last logger stop (empty before one).
    QString LastLogPart() const { return m_lastLogPart; }

    bool IsRunning() const { return m_worker != nullptr; }
    bool IsCapturing() const { return m_capturing; }
    PACapture *Worker() const { return m_worker; }
    bool LimitReached() const { return m_limitReached; }
    // The settings of the capture under way, or of the last one.
    const PACaptureSettings &Settings() const { return m_settings; }
    int AutoSaveCounter() const { return m_counter; }
    // Records lost by the run: refused past the line limit, or lost by the
    // instrument before an overflow word.
    qint64 LostCount() const { return m_lost; }
    // The records of the page that are packets: all but its note rows.
    qint64 PacketCount() const;
    QString Failure() const { return m_failure; }

    // Any thread (the wait-stop dialog's polls): calls f with the run's
    // worker while it is alive, under the guard that its end clears first.
    template <typename F> bool WithWorker(F f) const
    {
        QMutexLocker lock(&m_guard->mutex);
        if (!m_guard->worker)
            return false;
        f(m_guard->worker);
        return true;
    }

    // Appends a note row "*** text" (time -1, flag byte 1, the text in the
    // model's note field).
    static void AppendNote(PADataModel *model, const QString &text);

signals:
    void Running();
    void Ended(PACaptureSession::End how);
    void Repeated(int counter);
    // A logger stop closed its last part (the ".LOG" file).
    void LogClosed(const QString &part);

private slots:
    void OnLimit();
    void OnFinished();

private:
    void Note(const QString &text);
    qint64 DecoderLost() const;
    bool Repeat();
    bool RepeatCountReached() const;

    int m_slot;
    cProtocolModule *m_module;
    PADataModel *m_model;
    PALoggerState *m_logger;
    PAMonitorState *m_monitor;
    WaveformAreaModel *m_waveform = nullptr;
    PACaptureSettings m_settings;
    PACapture *m_worker = nullptr;
    // The worker as its own thread sees it: cleared under the mutex when
    // the run ends, before the worker is deleted on that thread, so the
    // session's end can still reach a worker that is not gone.
    struct WorkerGuard
    {
        QMutex mutex;
        PACapture *worker = nullptr;
    };
    std::shared_ptr<WorkerGuard> m_guard = std::make_shared<WorkerGuard>();
    QPointer<QThread> m_thread;
    std::function<bool()> m_autoSave;
    std::function<bool()> m_diskEnough;
    bool m_demo = false;
    bool m_capturing = false;
    bool m_stopping = false;
    bool m_limitReached = false;
    bool m_deviceLost = false;
    bool m_runFailed = false;
    int m_counter = 0;
    qint64 m_lost = 0;
    qint64 m_workerLost = 0;
    QString m_failure;
    QString m_lastLogPart;
    // The logger's last part before this run: a part the run closed by
    // itself (the device went away) is told as a stop's part is.
    QString m_partBeforeRun;
    void TakePartClosedByTheRun();
};
