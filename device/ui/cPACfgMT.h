#pragma once

#include "device/ui/PACfgModeRows.h"
#include "device/ui/cPACfgCommon.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class VxSpinBox;

// The monitor's page: wait for the stop or for the trigger, the device
// memory share, the trigger position and what happens after the trigger.
// Repetition is not offered (its widgets stay hidden; OK stores it off).
class cPACfgMT : public cPACfgCommon
{
    Q_OBJECT

public:
    explicit cPACfgMT(quint8 *block, QWidget *parent = nullptr);

public slots:
    void SettingOK() override;
    void SettingDefault() override;
    void SetDeviceMemoryText(const char *text) override;
    void on_m_rbWaitForStop_clicked();
    void on_m_rbWaitForTrigger_clicked();
    void on_m_rbTrig_WaitSecond_toggled(bool checked);
    void on_m_cbDeviceRAM_clicked(bool checked);

protected:
    void changeEvent(QEvent *event) override;

private:
    void Retranslate();
    void EnableTriggered(bool on);
    void FillPositions();

    QRadioButton *m_rbWaitForStop;
    QRadioButton *m_rbWaitForTrigger;
    PACfgModeRows m_rows;
    QLabel *m_rbWait4Trig_Label;
    QComboBox *m_cbWait4Trig_List;
    QGroupBox *m_TridStopGrp;
    QRadioButton *m_rbTrig_WaitFull;
    QRadioButton *m_rbTrig_Stop;
    QRadioButton *m_rbTrig_WaitSecond;
    VxSpinBox *m_spTrig_Second;
    QLabel *m_secondsLabel;
};
