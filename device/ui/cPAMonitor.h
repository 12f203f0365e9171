#pragma once

#include "device/pa/PAMonitorState.h"

#include <QDialog>
#include <QTimer>

class QLabel;
class QProgressBar;
class QPushButton;

// The run window of a monitor run ("Protocol Monitor"): the run's phase,
// elapsed time, the device memory's fill and the activity of its write
// pointer, twice a second, and a Stop button. Its state (PAMonitorState) is
// what the run engine works on; the window shows itself on the state's
// sig_Run(true), closes on sig_Run(false) or Stop and then emits
// sig_MonitorStop(), which the state also emits when the device memory is
// full.
class cPAMonitor : public QDialog
{
    Q_OBJECT

public:
    explicit cPAMonitor(QWidget *parent = nullptr);

    PAMonitorState *State() { return &m_state; }

public slots:
    void On_Run(bool run);
    void UpdateUI();
    void on_m_btnStop_clicked();

signals:
    void sig_Run(bool run);
    void sig_MonitorStop();

protected:
    void changeEvent(QEvent *event) override;

private:
    void Retranslate();

    PAMonitorState m_state;
    QTimer m_timer;
    QLabel *m_memoryCaption = nullptr;
    QLabel *m_elapsedCaption = nullptr;
    QLabel *m_protocolCaption = nullptr;
    QLabel *m_repeatCaption = nullptr;
    QProgressBar *m_memory = nullptr;
    QLabel *m_elapsed = nullptr;
    QLabel *m_protocol = nullptr;
    QLabel *m_stateLabel = nullptr;
    QLabel *m_repeat = nullptr;
    QProgressBar *m_activity = nullptr;
    QPushButton *m_btnStop = nullptr;
};
