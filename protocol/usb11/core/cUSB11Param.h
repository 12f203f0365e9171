#pragma once

#include "protocol/core/cProtocolParam.h"
#include "protocol/usb11/core/USB11Layout.h"

// The USB 1.1 module's parameters: the common header (threshold, sample
// rate, bit rate, channel masks) and the 16 USB bytes (mode code, speed,
// D+ and D- channels).
class cUSB11Param : public cProtocolParam
{
public:
    cUSB11Param();

    void SetDefaults() override;
    qint32 BuildConfigBlock(quint32 selector, QByteArray *block) const override;
    // A stored block keeps its layout; a field no capture could run with
    // (bit rate 0, a channel beyond the instrument's, D+ and D- on one
    // channel, a speed flag other than 0 or 1, another mode code, sample
    // rate 0) takes its default.
    bool LoadBlock(const void *stored, qint32 byteCount) override;

    bool PortFlag() const;
    void SetPortFlag(bool own);
    int DpChannel() const;
    int DnChannel() const;
    void SetDpChannel(int channel);
    void SetDnChannel(int channel);
    bool FullSpeed() const;
    int Threshold() const;
    void SetThreshold(int millivolts);
    // The chosen data rate: the bit rate, the speed flag and the sample
    // rate of that speed (a rate above 2,000,000 bit/s is full speed).
    void SetDataRate(quint32 bitRate);
    // The bit time the configuration block carries, in samples.
    quint32 BitTime() const;

protected:
    void FillBusDescriptor(quint8 *descriptor, char *name) const override;

private:

    quint8 m_block[USB11Layout::kParamSize] = {};
};
