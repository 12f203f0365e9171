/*
 * Sets up SMBus's settings page with PMBus's parameters and PEC caption.
 */
#include "protocol/pmbus/ui/cPMBusSetDlg.h"

#include "protocol/smbus/core/cPMBusParam.h"

cPMBusSetDlg::cPMBusSetDlg(cPMBusParam *param, QWidget *parent)
    : cSMBusSetDlg(param, tr("PMBus PEC"), true, parent)
{
    resize(712, 642);
}
