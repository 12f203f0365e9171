#include "device/pa/PAMonitorState.h"

#include <QCoreApplication>

PAMonitorState::PAMonitorState(QObject *parent) : QObject(parent) {}

QString PAMonitorState::StateText(int state)
{
    static const char *const kTexts[] = {
        QT_TRANSLATE_NOOP("cPAMonitor", "Preparing..."),
        QT_TRANSLATE_NOOP("cPAMonitor", "Waiting..."),
        QT_TRANSLATE_NOOP("cPAMonitor", "Capturing..."),
        QT_TRANSLATE_NOOP("cPAMonitor", "Post-Trigger..."),
        QT_TRANSLATE_NOOP("cPAMonitor", "Pre-Trigger..."),
        QT_TRANSLATE_NOOP("cPAMonitor", "Device memory full..."),
    };
    if (state < 0 || state >= int(sizeof kTexts / sizeof *kTexts))
        return QString();
    return QCoreApplication::translate("cPAMonitor", kTexts[state]);
}

qint32 PAMonitorState::MemoryFill(quint32 word40, qint32 memoryMiB)
{
    if (memoryMiB <= 0)
        return 0;
    // In 1/10,000 of the memory; 64 bits, so that a full gigabyte fits.
    const quint64 c = quint64(word40) * 160000u / (quint64(memoryMiB) * 1048576u);
    qint32 fill = qint32(qMin<quint64>((c + 5) / 100, 0x7FFFFFFF));
    if (c >= 1 && fill == 0)
        fill = 1;
    return fill;
}

void PAMonitorState::SetProtocolName(const QString &name)
{
    m_protocolName = name;
    const int dot = name.indexOf(QLatin1Char('.'));
    m_prefix = dot < 0 ? name : name.left(dot);
}

void PAMonitorState::SetTriggerInfo(qint32 memoryMiB, qint32 triggerPercent)
{
    m_memoryMiB = memoryMiB;
    m_triggerPercent = triggerPercent;
}

void PAMonitorState::SetWaitMode(qint32 mode, bool repetitive, qint32 count)
{
    m_waitMode = mode;
    if (mode == 1) {
        m_repetitive = repetitive;
        m_repeatCount = count;
    } else {
        m_repetitive = false;
    }
}

void PAMonitorState::SetWaitSeconds(qint32 seconds)
{
    m_waitSeconds = seconds <= 0 ? 1 : qMin(seconds, 300);
}

bool PAMonitorState::WaitsForDeviceStop() const
{
    return !(m_waitMode == 1 && m_action != FillThenStop);
}

void PAMonitorState::BeginRun()
{
    m_startMs = QDateTime::currentMSecsSinceEpoch();
    m_halfSeconds = -1;
    m_memoryFill = 0;
    m_transferred = 0;
    m_lastSeenPointer = 0;
    m_state = Preparing;
    emit sig_Run(true);
}

void PAMonitorState::SetState(qint32 state)
{
    m_state = state;
    if (state != PostTrigger)
        return;
    if (m_action == StopAtOnce) {
        emit sig_Run(false);
    } else if (m_action == WaitThenStop) {
        qint32 idle = -1;
        m_halfSeconds.compare_exchange_strong(idle, 0);
    }
}

qint32 PAMonitorState::TakeActivity()
{
    const qint32 now = m_writePointer;
    const qint32 step = qMin(qAbs(now - m_lastSeenPointer.exchange(now)), 100);
    return step;
}

void PAMonitorState::HalfSecondTick()
{
    qint32 count = m_halfSeconds;
    if (count < 0)
        return;
    ++count;
    if (count / 2 >= m_waitSeconds) {
        m_halfSeconds = -1;
        emit sig_Run(false);
        return;
    }
    m_halfSeconds = count;
}
