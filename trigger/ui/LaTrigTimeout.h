#pragma once

#include "trigger/ui/LaTrigLabelTimeDialog.h"

class QLineEdit;
class QPushButton;

// The pattern time-out trigger (type 5): one label, the value its channels
// must show and how long they must show it ("Match Time > "). On OK the
// setting is built by BuildTimeoutTrigSetting: level 0 the inverse of the
// value, the following levels the value held for the time.
class LaTrigTimeout : public LaTrigLabelTimeDialog
{
    Q_OBJECT

public:
    LaTrigTimeout(TrigRecord *record, QWidget *parent = nullptr);

    void SetDialogState(quint8 *state) override;

    QLineEdit *edTimeValue;
    QPushButton *pbTimeUnit;

    qint64 TimeNs() const { return m_timeNs; }
    int TimeUnit() const { return m_unit; }

public slots:
    void on_bnOK_clicked();
    void on_bnDefault_clicked();
    void on_pbTimeUnit_clicked();
    void ReadWidgets() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ShowState();
    void ResetAll();
    void UpdateUnitText();
    void UpdatePreview();

    qint64 m_timeNs = 10000;
    int m_unit = 2;
};
