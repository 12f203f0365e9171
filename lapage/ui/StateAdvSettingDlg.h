#pragma once

#include "lapage/core/StateClockEdit.h"
#include "trigger/core/StateClockSetting.h"

#include <QDialog>
#include <QVector>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;
class StateSettingUnit;

// "Advanced State Mode Settings (Synchronous Sampling Mode)": which clock
// lines sample, on which edge and under which qualifier patterns; edits a
// copy of the capture's 36-byte clock block. One StateSettingUnit per clock
// over StateClockEdit.
class StateAdvSettingDlg : public QDialog
{
    Q_OBJECT
public:
    // clocks: the page's clock count, clamped to the block's 1..8.
    explicit StateAdvSettingDlg(int clocks, QWidget *parent = nullptr);
    ~StateAdvSettingDlg() override;

    void SetSettingBlock(const StateClockSetting &block, bool saveRaw);
    // The block of the rows and the save-raw-data choice (also returned).
    bool GetSettingBlock(StateClockSetting &block, bool &saveRaw) const;

    const StateClockEdit &Edit() const { return m_edit; }
    StateSettingUnit *Unit(int clock) const { return m_units.value(clock); }
    QLabel *InvalidWarning() const { return m_invalid; }
    QLabel *NoWaveformWarning() const { return m_noWaveform; }

private slots:
    void on_bnDefault_clicked();
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void onSubUnitSettingChanged();
    void on_tbSaveStateInfo_clicked();
    void on_ckSaveRawData_clicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void ShowSaveRaw();

    StateClockEdit m_edit;
    QVector<StateSettingUnit *> m_units;
    QHBoxLayout *m_header = nullptr;
    QCheckBox *m_saveRaw = nullptr;
    QToolButton *m_saveInfo = nullptr;
    QLabel *m_noWaveform = nullptr;
    QLabel *m_invalid = nullptr;
};
