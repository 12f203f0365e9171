#pragma once

#include "protocol/ui/cCommonSetDlg.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QSlider;
class cSPIParam;

// The SPI settings page: the four channels, the word format (latch, bits,
// order, chip select), the frequency choice, the word wrap and the
// threshold. The idle-time controls exist but stay hidden, so the page
// always confirms an idle time of 0.
class cSPISetDlg : public cCommonSetDlg
{
    Q_OBJECT
public:
    explicit cSPISetDlg(cSPIParam *param, QWidget *parent = nullptr);

    static int GetIdleValue(int idleNs);
    static int GetIdleUnit(int idleNs);
    int IdleValue() const;

    QComboBox *Combo(const char *objectName) const;
    QSlider *IdleSlider() const { return m_SL_Idle; }
    QPushButton *IdleUnitButton() const { return m_btnIdleUnit; }
    QLabel *IdleValueLabel() const { return m_edIdleValue; }

public slots:
    void SettingOK() override;
    void SettingDefault() override;
    void on_m_btnIdleUnit_clicked();
    void on_m_SL_Idle_valueChanged(int position);

private:
    cSPIParam *m_param;
    QComboBox *m_CB_CLK;
    QComboBox *m_CB_Bits;
    QComboBox *m_CB_MSB;
    QComboBox *m_CB_CS;
    QComboBox *m_CB_Speed;
    QComboBox *m_CB_RpFmt;
    QLabel *m_txtIdle;
    QLabel *m_edIdleValue;
    QPushButton *m_btnIdleUnit;
    QSlider *m_SL_Idle;
    QGridLayout *m_ThresGridLayout;
    QGridLayout *m_ChannelGridLayout;
};
