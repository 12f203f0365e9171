#pragma once

// The protocol-analyzer page's side of a run, as the page drives the run
// engine: it creates the capture thread and worker, wires them the way the
// page does, attaches its data model, starts the run and handles the stop
// in the page's order (logger: the last part closed, the reader released;
// monitor: the watch ended; then the engine's stop). The logger and monitor
// states are its own, and their stop signals reach its stop handling as the
// windows' would. Everything it records can be read from the test's thread.

#include "FakePADataModel.h"

#include "device/pa/PACapture.h"
#include "device/pa/PALoggerState.h"
#include "device/pa/PAMonitorState.h"
#include "waveform/core/ActivitySummaryStore.h"
#include "waveform/core/WaveformStore.h"

#include <QObject>
#include <QStringList>

#include <atomic>
#include <functional>

class cProtocolModule;

class PAPageDouble : public QObject
{
    Q_OBJECT

public:
    PAPageDouble(int slot, cProtocolModule *module);
    ~PAPageDouble() override;

    // Called on the capture thread when the worker reports it is running.
    std::function<void(PACapture *)> onSetRunning;
    // With a waveform store the decoder also builds its LA rows.
    bool withWaveform = false;
    bool attachModel = true;
    // The logger's "process after stop": false cancels the reading of the
    // last part at the stop.
    bool processAfterStop = true;

    // The states the runs use instead of the double's own (a window's).
    void UseStates(PALoggerState *loggerState, PAMonitorState *monitorState);
    PALoggerState &Logger() { return *m_logger; }
    PAMonitorState &Monitor() { return *m_monitor; }

    // Creates and starts a run; `beforeStart` sees the worker before its
    // thread starts. False when a run is still going.
    bool Start(int mode, const std::function<void(PACapture *)> &beforeStart = {});
    // The page's stop handling; drain: the stop after a limit.
    void Stop(bool drain = false);
    // Until the worker has finished (or the time is up).
    bool WaitForEnd(int milliseconds = 60000);
    bool WaitForRunning(int milliseconds = 30000);
    // The worker while it runs, else null.
    PACapture *Worker() const { return m_worker; }

    PALoggerState logger;
    PAMonitorState monitor;
    FakePADataModel model;
    WaveformStore waveform;
    ActivitySummaryStore summary;

    std::atomic<bool> running{false};
    std::atomic<bool> finished{false};
    std::atomic<bool> deviceLost{false};
    std::atomic<int> setRunningCount{0};
    std::atomic<int> clearRunningCount{0};
    std::atomic<int> stopChecks{0};
    std::atomic<quint64> sampleRate{0};
    QStringList failures;
    bool loggerHeaderWritten = false;
    QString lastLogPart;

private:
    void OnStopCheck();
    void Listen(PALoggerState *loggerState, PAMonitorState *monitorState);

    const int m_slot;
    cProtocolModule *const m_module;
    std::atomic<PACapture *> m_worker{nullptr};
    int m_mode = 0;
    bool m_stopping = false;
    PALoggerState *m_logger = &logger;
    PAMonitorState *m_monitor = &monitor;
};
