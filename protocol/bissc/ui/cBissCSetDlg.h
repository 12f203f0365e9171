#pragma once

#include "protocol/ui/cCommonSetDlg.h"

class QGridLayout;
class QTextEdit;
class cBissCParam;

// The BiSS-C settings page: the MA and SLO channels, the threshold and the
// serial data length. It writes the parameters only in SettingOK.
class cBissCSetDlg : public cCommonSetDlg
{
    Q_OBJECT
public:
    explicit cBissCSetDlg(cBissCParam *param, QWidget *parent = nullptr);

    // The length a typed text stores: a decimal number clamped to 1-255;
    // text that is no number keeps `previous`.
    static int ConfirmedLength(const QString &text, int previous);

public slots:
    void SettingOK() override;
    void SettingDefault() override;

private:
    cBissCParam *m_param;
    QTextEdit *m_EtBitLength;
    QGridLayout *m_ThresGridLayout;
    QGridLayout *m_ChannelGridLayout;
};
