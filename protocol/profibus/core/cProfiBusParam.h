#pragma once

#include "protocol/core/cProtocolParam.h"
#include "protocol/profibus/core/ProfiBusLayout.h"

// The PROFIBUS module's parameters: the common header (threshold, sample
// rate, baud rate, channel masks, the RS-485 port flag) and the 16 PROFIBUS
// bytes (shift value, channel, start-bit polarity).
class cProfiBusParam : public cProtocolParam
{
public:
    cProfiBusParam();

    void SetDefaults() override;
    qint32 BuildConfigBlock(quint32 selector, QByteArray *block) const override;
    // A stored block keeps its layout; a field no capture could run with
    // (baud rate 0 or beyond the limits, a channel beyond the instrument's,
    // a polarity other than 0 or 1, another shift value, a sample rate the
    // bit time cannot be taken from) takes its default.
    bool LoadBlock(const void *stored, qint32 byteCount) override;

    int Channel() const;
    void SetChannel(int channel);
    int Polarity() const;
    void SetPolarity(int polarity);
    int Threshold() const;
    void SetThreshold(int millivolts);
    // Whether the device has the RS-485 port (bit 0 of the capability word).
    bool Rs485PortOffered() const;
    // The baud rate as the decoder and the block use it: never 0, within
    // the limits.
    qint64 BaudRate() const;
    // Confirms a baud rate: the rate word and ten samples a bit.
    void SetBaudRate(qint64 baud);
    // The bit time the configuration block carries, in samples.
    quint32 BitTime() const;

protected:
    void FillBusDescriptor(quint8 *descriptor, char *name) const override;

private:
    int Field(int offset) const;
    void SetField(int offset, int value);

    quint8 m_block[ProfiBusLayout::kParamSize] = {};
};
