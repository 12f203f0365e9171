#pragma once

#include "protocol/core/cProtocolParam.h"
#include "protocol/mdio/core/MDIOLayout.h"

// The MDIO module's parameters: the common header and the 16 MDIO bytes
// (option bit, MDC and MDIO channels, whether turnaround errors are
// bypassed).
class cMDIOParam : public cProtocolParam
{
public:
    cMDIOParam();

    void SetDefaults() override;
    // The 374-byte block, written by the I2C family's writer: MDC and MDIO
    // channels at 8 and 9, the option byte at 137 with 0x10 for the bypass.
    qint32 BuildConfigBlock(quint32 selector, QByteArray *block) const override;
    // A stored block keeps its layout; each field no capture could use
    // (bypass outside 0-1, option bit outside 0-7, a channel outside 0-127)
    // takes its default.
    bool LoadBlock(const void *stored, qint32 byteCount) override;

    int MdcChannel() const;
    int MdioChannel() const;
    void SetMdcChannel(int channel);
    void SetMdioChannel(int channel);
    bool BypassTaError() const;
    void SetBypassTaError(bool on);
    int OptionBit() const;
    int Threshold() const;
    void SetThreshold(int millivolts);

protected:
    void FillBusDescriptor(quint8 *descriptor, char *name) const override;

private:
    quint8 m_block[MDIOLayout::kParamSize] = {};
};
