#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <atomic>

// The monitor of a PA page without its window: the settings the page gives
// it at a run's start, the figures the run engine writes from the capture
// thread (display state, memory fill, write pointer, transferred bytes) and
// the rules the window's half-second tick follows. The figures are single
// atomic values; the texts are set before a run only.
class PAMonitorState : public QObject
{
    Q_OBJECT

public:
    enum DisplayState
    {
        Preparing = 0,
        Waiting = 1,
        Capturing = 2,
        PostTrigger = 3,
        PreTrigger = 4,
        MemoryFull = 5,
    };
    enum TriggeredAction
    {
        FillThenStop = 0,
        StopAtOnce = 1,
        WaitThenStop = 2,
    };

    explicit PAMonitorState(QObject *parent = nullptr);

    // "Preparing..." to "Device memory full..." (translation context
    // "cPAMonitor"); empty outside 0 to 5.
    static QString StateText(int state);
    // The captured share of `memoryMiB` in percent from word 40 (16-byte
    // units), at least 1 once anything is captured; 0 without memory.
    static qint32 MemoryFill(quint32 word40, qint32 memoryMiB);

    void SetProtocolId(qint32 id) { m_protocolId = id; }
    void SetProtocolName(const QString &name);
    void SetTriggerInfo(qint32 memoryMiB, qint32 triggerPercent);
    void SetWaitMode(qint32 mode, bool repetitive, qint32 count);
    void SetTriggeredAction(qint32 action) { m_action = action; }
    // 0 becomes 1, above 300 becomes 300.
    void SetWaitSeconds(qint32 seconds);
    void SetDeviceMemoryBytes(qint64 bytes) { m_deviceMemory = bytes; }

    qint32 ProtocolId() const { return m_protocolId; }
    QString ProtocolName() const { return m_protocolName; }
    QString Prefix() const { return m_prefix; }
    qint32 MemoryMiB() const { return m_memoryMiB; }
    qint32 TriggerPercent() const { return m_triggerPercent; }
    qint32 WaitMode() const { return m_waitMode; }
    bool Repetitive() const { return m_repetitive; }
    qint32 RepeatCount() const { return m_repeatCount; }
    qint32 TriggeredActionValue() const { return m_action; }
    qint32 WaitSeconds() const { return m_waitSeconds; }
    qint64 DeviceMemoryBytes() const { return m_deviceMemory; }
    // True unless it waits for the trigger and stops otherwise than by a
    // full memory.
    bool WaitsForDeviceStop() const;

    // Written by the run engine.
    void BeginRun();
    void SetState(qint32 state);
    void SetWritePointer(qint32 pointer) { m_writePointer = pointer; }
    void SetMemoryFill(qint32 percent) { m_memoryFill = percent; }
    void SetTransferred(qint64 bytes) { m_transferred = bytes; }
    void SetNoTrigger(bool on) { m_noTrigger = on; }

    qint32 State() const { return m_state; }
    qint32 MemoryFillPercent() const { return m_memoryFill; }
    qint32 WritePointer() const { return m_writePointer; }
    qint64 Transferred() const { return m_transferred; }
    bool NoTrigger() const { return m_noTrigger; }
    QDateTime StartDateTime() const { return QDateTime::fromMSecsSinceEpoch(m_startMs); }

    // The window's half-second tick: the activity bar's value (how far the
    // write pointer moved, at most 100), and the wait after the trigger,
    // which ends the run with sig_Run(false) on the tick it runs out.
    qint32 TakeActivity();
    void HalfSecondTick();
    bool Counting() const { return m_halfSeconds >= 0; }

signals:
    void sig_Run(bool run);
    void sig_MonitorStop();

private:
    qint32 m_protocolId = 0;
    QString m_protocolName;
    QString m_prefix;
    std::atomic<qint32> m_memoryMiB{0};
    std::atomic<qint32> m_triggerPercent{50};
    std::atomic<qint32> m_waitMode{1};
    std::atomic<bool> m_repetitive{false};
    std::atomic<qint32> m_repeatCount{0};
    std::atomic<qint32> m_action{0};
    std::atomic<qint32> m_waitSeconds{1};
    std::atomic<qint64> m_deviceMemory{0};
    std::atomic<qint32> m_state{0};
    std::atomic<qint32> m_memoryFill{0};
    std::atomic<qint32> m_writePointer{0};
    std::atomic<qint32> m_lastSeenPointer{0};
    std::atomic<qint64> m_transferred{0};
    std::atomic<bool> m_noTrigger{false};
    std::atomic<qint32> m_halfSeconds{-1};
    std::atomic<qint64> m_startMs{0};
};
