#pragma once

#include <QObject>

class PAWaitStopDlg;

// The worker of the wait-and-stop dialog, moved to its own thread: in the
// busy form it runs the dialog's job and waits until the main window says
// that the job has ended.
class PAWaitStopThread : public QObject
{
    Q_OBJECT

public:
    explicit PAWaitStopThread(PAWaitStopDlg *dialog);

signals:
    void finished();
    void sig_EnableCancel(bool enable);
    void sig_UpdateStatusBar();

public slots:
    // Capture form: polls the capture until it has ended (and the decoders
    // after it, when they run).
    void process();
    void processBusy();

private:
    PAWaitStopDlg *m_dialog;
};
