#pragma once

#include "protocol/smbus/ui/cSMBusSetDlg.h"

class cPMBusParam;

// The PMBus settings page: SMBus's page over PMBus's parameters, the channel
// widget on top.
class cPMBusSetDlg : public cSMBusSetDlg
{
    Q_OBJECT
public:
    explicit cPMBusSetDlg(cPMBusParam *param, QWidget *parent = nullptr);
};
