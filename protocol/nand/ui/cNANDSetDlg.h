#pragma once

#include "protocol/ui/cCommonSetDlg.h"

class cNANDParam;
class cProtocolModule;

// The NAND module's settings page: so far the common page alone. Confirming
// it marks the settings as shown with the current packet-list columns, as
// every confirmed NAND page does; nothing else changes.
class cNANDSetDlg : public cCommonSetDlg
{
public:
    explicit cNANDSetDlg(cNANDParam *param, QWidget *parent = nullptr);

    void SettingOK() override;
    void SettingDefault() override {}

private:
    cNANDParam *m_param;
};

cCommonSetDlg *CreateNANDSetDlg(cProtocolModule *module);
