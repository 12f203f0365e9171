#pragma once

#include "protocol/can/core/CANLayout.h"
#include "protocol/core/cProtocolParam.h"

// The CAN module's parameters: the common header and the 16 CAN bytes (the
// signal's channel and the option bit of the configuration block).
class cCANParam : public cProtocolParam
{
public:
    cCANParam();

    void SetDefaults() override;
    qint32 BuildConfigBlock(quint32 selector, QByteArray *block) const override;
    // A stored block whose channel or sample rate lies outside its range
    // takes that field's default and keeps the rest.
    bool LoadBlock(const void *stored, qint32 byteCount) override;

    // Whether the instrument offers its CAN port (the capability word the
    // settings store fills).
    bool CanPortOffered() const;
    int Channel() const;
    void SetChannel(int channel);
    int Threshold() const;
    void SetThreshold(int millivolts);

protected:
    void FillBusDescriptor(quint8 *descriptor, char *name) const override;

private:
    quint8 m_block[CANLayout::kParamSize] = {};
};
