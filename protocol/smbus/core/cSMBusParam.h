#pragma once

#include "protocol/core/cProtocolParam.h"
#include "protocol/smbus/core/SMBusLayout.h"

// The SMBus module's parameters: the common header and the 24 bytes of the
// bus (option bit, SMBCLK and SMBDAT channels, addressing, PEC checking).
// The PMBus module keeps the same fields at the same places with its own
// defaults (cPMBusParam), so one device block builder serves both.
class cSMBusParam : public cProtocolParam
{
public:
    cSMBusParam();

    void SetDefaults() override;
    // The 548-byte block of the I2C family, channels from 404 and 408.
    qint32 BuildConfigBlock(quint32 selector, QByteArray *block) const override;
    // A stored block keeps its layout; each field no capture could use
    // (addressing or PEC outside 0-1, option bit outside 0-7, a channel
    // outside 0-127) takes its default.
    bool LoadBlock(const void *stored, qint32 byteCount) override;

    int ClockChannel() const;
    int DataChannel() const;
    void SetClockChannel(int channel);
    void SetDataChannel(int channel);
    int AddrMode() const;
    void SetAddrMode(int mode);
    bool PecEnabled() const;
    void SetPecEnabled(bool on);
    int OptionBit() const;
    int Threshold() const;
    void SetThreshold(int millivolts);
    const SMBusLayout::Defaults &DefaultSet() const { return m_defaults; }

protected:
    explicit cSMBusParam(const SMBusLayout::Defaults &defaults);
    void FillBusDescriptor(quint8 *descriptor, char *name) const override;
    // The descriptor's channel cells: the port's pair or the block's channels.
    void FillDescriptorChannels(quint8 *descriptor) const;

private:
    const SMBusLayout::Defaults &m_defaults;
    quint8 m_block[SMBusLayout::kParamSize] = {};
};

class cProtocolModule;

// Entry [4] of the SMBus and PMBus rows: the module's parameter block as the
// 548-byte device configuration block; 0 when the module has no parameters.
qint32 SMBusPMBusModule_BuildConfigBlock(const cProtocolModule *module, QByteArray *block);
