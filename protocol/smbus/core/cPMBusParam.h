#pragma once

#include "protocol/smbus/core/cSMBusParam.h"

// The PMBus module's parameters: SMBus's layout with PMBus's defaults (the
// Extended Port, channels 14 and 15) and PMBus's bus descriptor.
class cPMBusParam : public cSMBusParam
{
public:
    cPMBusParam();

protected:
    void FillBusDescriptor(quint8 *descriptor, char *name) const override;
};
