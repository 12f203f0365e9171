#pragma once

#include "device/ui/PACfgModeRows.h"
#include "device/ui/cPACfgCommon.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;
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
    void LineNumClicked(bool on);

    QGroupBox *m_gbStop;
    PACfgModeRows m_rows;
    QCheckBox *m_cbLineNum;
    QRadioButton *m_cbLineNum_Max;
    QRadioButton *m_cbLineNum_Min;
    QRadioButton *m_cbLineNum_Cust;
    VxSpinBox *m_cbLineNum_CustEd;
};
