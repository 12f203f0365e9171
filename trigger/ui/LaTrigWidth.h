#pragma once

#include "trigger/ui/LaTrigLabelTimeDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The pulse-width trigger (type 4): one label, the value its channels must
// show and a condition on how long the value lasts (one time T1, or between
// or outside T1 and T2). On OK the setting is built by
// BuildWidthTrigSetting: level 0 the value, the width words the times in
// periods with the condition's code.
class LaTrigWidth : public LaTrigLabelTimeDialog
{
    Q_OBJECT

public:
    LaTrigWidth(TrigRecord *record, QWidget *parent = nullptr);

    void SetDialogState(quint8 *state) override;

    QComboBox *cbCondition;
    QLabel *lbTime1;
    QLineEdit *edTimeValue;
    QPushButton *pbTimeUnit;
    QLabel *lbTime2;
    QLineEdit *edTimeValue_2;
    QPushButton *pbTimeUnit_2;

    qint64 T1Ns() const { return m_t1Ns; }
    qint64 T2Ns() const { return m_t2Ns; }
    int T1Unit() const { return m_t1Unit; }
    int T2Unit() const { return m_t2Unit; }
    int Condition() const { return m_condition; }
    // The preview's condition text for the current state.
    QString ConditionText() const;

public slots:
    void on_bnOK_clicked();
    void on_bnDefault_clicked();
    void on_pbTimeUnit_clicked();
    void on_pbTimeUnit_2_clicked();
    void on_cbCondition_currentIndexChanged(int index);
    void ReadWidgets() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ShowState();
    void ResetAll();
    void UpdateUnitText();
    void UpdateTimeFields();
    void UpdatePreview();

    qint64 m_t1Ns = 10000;
    qint64 m_t2Ns = 20000;
    int m_t1Unit = 2;
    int m_t2Unit = 2;
    int m_condition = 0;
};
