#include "protocol/nand/ui/cNANDSetDlg.h"

cNANDSetDlg::cNANDSetDlg(QWidget *parent) : cCommonSetDlg(parent) {}

cCommonSetDlg *CreateNANDSetDlg(cProtocolModule *)
{
    return new cNANDSetDlg;
}
