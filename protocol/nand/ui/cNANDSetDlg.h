#pragma once

#include "protocol/ui/cCommonSetDlg.h"

class cProtocolModule;

// The NAND module's settings page: so far the common page alone, which
// leaves the settings as they are.
class cNANDSetDlg : public cCommonSetDlg
{
public:
    explicit cNANDSetDlg(QWidget *parent = nullptr);

    void SettingOK() override {}
    void SettingDefault() override {}
};

cCommonSetDlg *CreateNANDSetDlg(cProtocolModule *module);
