#pragma once

#include "protocol/core/cProtocolParam.h"
#include "protocol/i2s/core/I2SLayout.h"

// The I2S module's parameters: the common header and the 56 I2S bytes
// (channels of CLK, WS and Data, the word format and the frequency choice).
class cI2SParam : public cProtocolParam
{
public:
    cI2SParam();

    void SetDefaults() override;
    // The 106-byte block; the selector does not change it.
    qint32 BuildConfigBlock(quint32 selector, QByteArray *block) const override;
    // A stored block whose fields lie outside their lists keeps the rest:
    // each such field takes its default.
    bool LoadBlock(const void *stored, qint32 byteCount) override;

    int Channel(int signal) const; // 0 CLK, 1 WS, 2 Data
    void SetChannel(int signal, int channel);
    // The word size the decoder collects, 1 to 32.
    int DataBits() const;
    int Threshold() const;
    void SetThreshold(int millivolts);

protected:
    void FillBusDescriptor(quint8 *descriptor, char *name) const override;

private:
    quint8 m_block[I2SLayout::kParamSize] = {};
};
