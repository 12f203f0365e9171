#pragma once

#include "trigger/ui/VirtualMultiTrig_UI.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The pattern time-out trigger (type 5): one label, the value its channels
// must show and how long they must show it ("Match Time > "). On OK the
// setting is built by BuildTimeoutTrigSetting: level 0 the inverse of the
// value, the following levels the value held for the time.
class LaTrigTimeout : public VirtualMultiTrig_UI
{
    Q_OBJECT

public:
    LaTrigTimeout(TrigRecord *record, QWidget *parent = nullptr);

    void SetTrigSetting(const LaTrigSetting &setting) override;
    LaTrigSetting *GetTrigSetting(LaTrigSetting *out) override;
    void SetLabelContext(LaLabelContext *labels) override;
    void SetDialogState(quint8 *state) override;

    QComboBox *cbChLabelSel;
    QComboBox *cbChValue;
    QLineEdit *edChValue;
    QLineEdit *edTimeValue;
    QPushButton *pbTimeUnit;
    QLabel *lbTrigPreview;
    QSpinBox *spPassCount;
    QPushButton *bnDefault;
    QPushButton *bnOK;
    QPushButton *bnCancel;

    qint64 Value() const { return m_value; }
    qint64 TimeNs() const { return m_timeNs; }
    int TimeUnit() const { return m_unit; }

public slots:
    void on_bnOK_clicked();
    void on_bnDefault_clicked();
    void on_pbTimeUnit_clicked();
    void on_edChValue_textChanged(const QString &text);
    void ReadWidgets();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ShowState();
    void ResetAll();
    void UpdateUnitText();
    void UpdatePreview();

    QString m_name;
    qint64 m_value = 0;
    qint64 m_timeNs = 10000;
    int m_unit = 2;
    int m_width = 1;
    bool m_updating = false;
};
