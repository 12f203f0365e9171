#pragma once

#include <QWidget>

class cTimerObj;
class QLineEdit;
class QPushButton;

// The editor of a timer: its delay, typed in the unit of the unit button
// ("ns", "us", "ms", "S", cycled by clicking); the hints are fixed texts.
class cTimerObjDlg : public QWidget
{
    Q_OBJECT

public:
    cTimerObjDlg(cTimerObj *timer, QWidget *parent = nullptr);

    void ShowDelay();
    quint64 ReadDelay() const;
    void ResetDelay();
    void LoadFromTimer();
    int Unit() const { return m_unit; }
    quint64 Delay() const { return m_delay; }
    QLineEdit *TimeEdit() const { return m_edit; }
    QPushButton *UnitButton() const { return m_unitButton; }

public slots:
    void on_edTime_editingFinished();
    void onTimeUnitClicked();
    void OnBnClickedOk();

private:
    cTimerObj *m_timer;
    int m_unit = 0;
    quint64 m_delay = 5;
    QLineEdit *m_edit;
    QPushButton *m_unitButton;
};
