#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;

// The advanced page of a clause dialog for one state box: the timer
// comparisons the state's condition must also meet, and what a true
// condition does to the counters and timers. Reports every change with one
// signal; the dialog writes it into the program.
class ClauseAdvSetting : public QWidget
{
    Q_OBJECT

public:
    // area: the 88-byte clause area of the dialog's record.
    ClauseAdvSetting(const quint8 *area, int state, quint64 sampleRate, QWidget *parent = nullptr);

    void LoadAdvSetting(const quint8 *area, int state);
    int TickPeriod() const { return m_tickPeriod; }

    QCheckBox *ckTimer1;
    QComboBox *cbTimer1Cond;
    QLabel *lbTimer1Time;
    QCheckBox *ckTimer2;
    QComboBox *cbTimer2Cond;
    QLabel *lbTimer2Time;
    QCheckBox *ckRstCnt1;
    QCheckBox *ckRstCnt2;
    QCheckBox *ckRstTimer1;
    QCheckBox *ckRstTimer2;

signals:
    void sigUpdateAdvSetting(int timer1Condition, int timer2Condition, int options);

private slots:
    void on_ckTimer1_clicked();
    void on_ckTimer2_clicked();
    void on_cbTimer1Cond_currentIndexChanged(int index);
    void on_cbTimer2Cond_currentIndexChanged(int index);
    void OptionClicked();

private:
    void Emit();
    void UpdateControls();
    static void SelectData(QComboBox *box, int data);

    int m_tickPeriod = 0;
    bool m_loading = false;
};
