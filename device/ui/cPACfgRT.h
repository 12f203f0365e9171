#pragma once

#include "device/ui/cPACfgCommon.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QRadioButton;
class QSlider;
class VxSpinBox;

// The analyzer's page: repetition, and the stop conditions (number of data
// lines, device memory limit). It offers no PC memory limit: OK always
// stores it off.
class cPACfgRT : public cPACfgCommon
{
    Q_OBJECT

public:
    explicit cPACfgRT(quint8 *block, QWidget *parent = nullptr);

public slots:
    void SettingOK() override;
    void SettingDefault() override;
    void SetDeviceMemoryText(const char *text) override;
    void on_m_cbDeviceRAM_clicked(bool checked);

protected:
    void changeEvent(QEvent *event) override;

private:
    void Retranslate();
    void RepeatClicked(bool on);
    void DeviceRamClicked(bool on);
    void LineNumClicked(bool on);

    QCheckBox *m_cbRepeat;
    VxSpinBox *m_sbRepeat_TimesEd;
    QLabel *m_sbRepeat_TimesTxt;
    QGroupBox *m_gbStop;
    QCheckBox *m_cbLineNum;
    QRadioButton *m_cbLineNum_Max;
    QRadioButton *m_cbLineNum_Min;
    QRadioButton *m_cbLineNum_Cust;
    VxSpinBox *m_cbLineNum_CustEd;
    QCheckBox *m_cbDeviceRAM;
    QSlider *m_DeviceRAM_Slider;
    QProgressBar *m_DeviceRAM_progressBar;
    QString m_memoryText;
};
