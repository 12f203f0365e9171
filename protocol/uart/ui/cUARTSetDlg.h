#pragma once

#include "protocol/ui/cSerialLineSetDlg.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSlider;
class cUARTParam;

// The UART / RS-485 settings page: the line (two LA channels or the
// dedicated RS-485 port), the baud rate, the character format, the
// threshold and the line-wrap rules (data length, a one- or two-character
// pattern, idle gaps and breaks).
class cUARTSetDlg : public cSerialLineSetDlg
{
    Q_OBJECT
public:
    explicit cUARTSetDlg(cUARTParam *param, QWidget *parent = nullptr);

public slots:
    void SettingOK() override;
    void SettingDefault() override;
    void on_horizontalSlider_valueChanged(int value);
    void on_lineEdit_Changed(const QString &text);
    void on_lineEdit_2_Changed(const QString &text);
    void on_checkBox_Checked(bool checked);
    void on_groupBox_2_Checked(bool checked);

private:
    static QString HexDigits(QString text);

    cUARTParam *m_param;
    QComboBox *m_cb_DBits;
    QComboBox *m_cb_Parity;
    QComboBox *m_cb_SBits;
    QComboBox *m_cb_Polarity;
    QCheckBox *m_ckIdleBreak;
    QLabel *m_lengthLabel;
    QSlider *m_slider;
    QGroupBox *m_patternGroup;
    QLineEdit *m_pattern1;
    QCheckBox *m_ckPattern2;
    QLineEdit *m_pattern2;
    QGridLayout *m_ThresGridLayout;
    QGridLayout *m_ChannelGridLayout;
    int m_patterns[2] = {0, 0};
};
