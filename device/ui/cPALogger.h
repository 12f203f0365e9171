#pragma once

#include "device/pa/PALoggerState.h"

#include <QDialog>
#include <QTimer>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The run window of a logger run ("Protocol Logger"): elapsed time, file
// size, transfer rate, the part's name, the disk's use and the protocol,
// refreshed every second, and a Stop button. Its state (PALoggerState) is
// what the run engine works on; the window shows itself when the state
// announces a run (sig_Run(true)) and closes on sig_Run(false) or Stop,
// then emits sig_LoggerStop() for the page's stop handling.
class cPALogger : public QDialog
{
    Q_OBJECT

public:
    explicit cPALogger(QWidget *parent = nullptr);

    PALoggerState *State() { return &m_state; }

public slots:
    void On_Run(bool run);
    void UpdateUI();
    void on_m_btnStop_clicked();

signals:
    // Forwarded from the state; the page may emit it too.
    void sig_Run(bool run);
    void sig_LoggerStop();

protected:
    void changeEvent(QEvent *event) override;

private:
    void Retranslate();

    PALoggerState m_state;
    QTimer m_timer;
    QLabel *m_captions[6] = {};
    QLabel *m_elapsed = nullptr;
    QLabel *m_fileSize = nullptr;
    QLabel *m_rate = nullptr;
    QLabel *m_protocol = nullptr;
    QLineEdit *m_fileName = nullptr;
    QProgressBar *m_disk = nullptr;
    QLabel *m_diskText = nullptr;
    QPushButton *m_btnStop = nullptr;
};
