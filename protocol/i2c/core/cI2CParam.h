#pragma once

#include "protocol/core/cProtocolParam.h"
#include "protocol/i2c/core/I2CLayout.h"

// The I2C module's parameters: the common header and the 24 I2C bytes
// (option bit, SCL and SDA channels, addressing mode, 10-bit display flag).
class cI2CParam : public cProtocolParam
{
public:
    cI2CParam();

    void SetDefaults() override;
    qint32 BuildConfigBlock(quint32 selector, QByteArray *block) const override;
    // A stored block whose fields lie outside their ranges keeps the rest:
    // each such field takes its default.
    bool LoadBlock(const void *stored, qint32 byteCount) override;

    // The configuration block (548 bytes, or `blockSize`) of any parameter
    // block that keeps the I2C layout of the port flag, option bit and
    // channel fields (the board-management modules build theirs with it).
    // 0 for a parameter block too short to hold them or a size that has no
    // room for the option byte.
    static qint32 BuildI2CConfigBlock(const quint8 *param, int size, QByteArray *block,
                                      int blockSize = I2CLayout::kConfigSize);

    bool PortFlag() const;
    void SetPortFlag(bool own);
    int SclChannel() const;
    int SdaChannel() const;
    int AddrMode() const;
    void SetSclChannel(int channel);
    void SetSdaChannel(int channel);
    void SetAddrMode(int mode);
    int Threshold() const;
    void SetThreshold(int millivolts);
    void SetTenBitShown(bool shown);

protected:
    void FillBusDescriptor(quint8 *descriptor, char *name) const override;

private:
    quint8 m_block[I2CLayout::kParamSize] = {};
};
