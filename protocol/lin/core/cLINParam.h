#pragma once

#include "protocol/core/SerialBaudRule.h"
#include "protocol/core/cProtocolParam.h"
#include "protocol/lin/core/LINLayout.h"

// The LIN module's parameters: the common header (threshold, sample rate,
// bit rate, channel masks) and the LIN fields (mode code, baud rate,
// version, checksum model, polarity, channel).
class cLINParam : public cProtocolParam
{
public:
    // The baud rates the module takes (the page's notice names them).
    static const SerialBaudRule::Limits kBaudLimits;

    cLINParam();

    void SetDefaults() override;
    qint32 BuildConfigBlock(quint32 selector, QByteArray *block) const override;
    // A stored block keeps its layout; a field no capture could run with
    // (no baud rate or one past the limits, a channel beyond the
    // instrument's, a version, checksum model or polarity other than 0 or
    // 1, another mode code, a sample rate of 0 or past 200 MHz) takes its
    // default. A refused block (larger than this one, damaged) changes
    // nothing.
    bool LoadBlock(const void *stored, qint32 byteCount) override;

    int Channel() const { return Field(LINLayout::kChannelOffset); }
    void SetChannel(int channel) { SetField(LINLayout::kChannelOffset, channel); }
    // The rate the device block and the descriptor use: never 0, always
    // within the limits.
    qint64 BaudRate() const;
    // Confirms a baud rate: the field, the header's rate word and the
    // sample rate (ten samples a bit).
    void SetBaudRate(qint64 baud);
    bool Version22() const { return Field(LINLayout::kVersionOffset) == 1; }
    bool Enhanced() const { return Field(LINLayout::kChecksumOffset) == 1; }
    bool HighInput() const { return Field(LINLayout::kPolarityOffset) == 1; }
    int Threshold() const;
    void SetThreshold(int millivolts);

protected:
    void FillBusDescriptor(quint8 *descriptor, char *name) const override;

private:
    quint8 m_block[LINLayout::kParamSize] = {};
};
