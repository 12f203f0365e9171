#pragma once

#include "trigger/ui/VirtualMultiTrig_UI.h"

class LaChannelTrigger;
class LaLabelModel;
class QComboBox;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;

// The single-level pattern trigger (type 1): level 0 of the setting, given
// channel by channel (the Channel tab's condition buttons) or label by label
// (the Label tab's table), with a trigger delay and a pass count. The
// condition entered on one tab is carried to the other on a tab change.
class LaTrigSingle : public VirtualMultiTrig_UI
{
    Q_OBJECT

public:
    LaTrigSingle(TrigRecord *record, int channels, bool highRate, QWidget *parent = nullptr);

    void SetTrigSetting(const LaTrigSetting &setting) override;
    LaTrigSetting *GetTrigSetting(LaTrigSetting *out) override;
    void SetLabelContext(LaLabelContext *labels) override;
    void SetDialogState(quint8 *state) override;

    QTabWidget *tbSelectType;
    QTableView *tbLabelSetting;
    QLineEdit *edTrigDelay;
    QComboBox *cbTrigDelayUnit;
    QSpinBox *spPassCount;
    QPushButton *bnDefault;
    QPushButton *bnOK;
    QPushButton *bnCancel;

    LaChannelTrigger *ChannelWidget() const { return m_channels; }
    LaLabelModel *LabelModel() const { return m_model; }

public slots:
    void on_tbSelectType_currentChanged(int index);
    void on_tbLabelSetting_clicked(const QModelIndex &index);
    void on_bnOK_clicked();
    void on_bnDefault_clicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FitChannelWidget();

    LaChannelTrigger *m_channels;
    LaLabelModel *m_model = nullptr;
};
