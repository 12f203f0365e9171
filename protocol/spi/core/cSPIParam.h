#pragma once

#include "protocol/core/cProtocolParam.h"
#include "protocol/spi/core/SPILayout.h"

// The SPI module's parameters: the common header and the 72 SPI bytes
// (channels of CLK, CS, SDI and SDO, word format, idle time, frequency
// choice and word wrap).
class cSPIParam : public cProtocolParam
{
public:
    cSPIParam();

    void SetDefaults() override;
    qint32 BuildConfigBlock(quint32 selector, QByteArray *block) const override;
    // A stored block whose fields lie outside their lists keeps the rest:
    // each such field takes its default.
    bool LoadBlock(const void *stored, qint32 byteCount) override;

    int Channel(int signal) const; // 0 CLK, 1 CS, 2 SDI, 3 SDO
    void SetChannel(int signal, int channel);
    // The word size the decoder masks with, 4 to 8.
    int DataBits() const;
    // Words per row: 8, or 1024 with word wrap.
    int RowLength() const;
    int Threshold() const;
    void SetThreshold(int millivolts);

protected:
    void FillBusDescriptor(quint8 *descriptor, char *name) const override;

private:
    quint8 m_block[SPILayout::kParamSize] = {};
};
