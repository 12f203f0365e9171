#include "protocol/nand/ui/cNANDSetDlg.h"

#include "protocol/core/cProtocolModule.h"
#include "protocol/nand/core/NANDLayout.h"
#include "protocol/nand/core/cNANDParam.h"

cNANDSetDlg::cNANDSetDlg(cNANDParam *param, QWidget *parent) : cCommonSetDlg(parent), m_param(param) {}

void cNANDSetDlg::SettingOK()
{
    if (m_param)
        m_param->SetRowLayoutVersion(NANDLayout::kCurrentRowLayout);
}

cCommonSetDlg *CreateNANDSetDlg(cProtocolModule *module)
{
    return new cNANDSetDlg(module ? dynamic_cast<cNANDParam *>(module->Param()) : nullptr);
}
