#pragma once

#include "protocol/core/cProtocolParam.h"
#include "protocol/usbpd/core/USBPDLayout.h"

#include <QByteArray>
#include <QtGlobal>

// The USB PD module's parameters: the common header (CC threshold, sample
// rate, data rate) and the 16-byte protocol part (the CC channel, the bit
// of device byte 142, "Show 5b value"). From them it builds the 590-byte
// device configuration block and the bus descriptor of the conversion into
// an LA page.
class cUSBPDParam : public cProtocolParam
{
public:
    cUSBPDParam();

    void SetDefaults() override;
    // A stored block keeps its layout; a CC channel outside 0-127, a data
    // rate outside 2,000 to the sample rate and a bit number outside 0-7
    // each take their default. An older, smaller block takes the defaults
    // past its end. Null: the defaults.
    bool LoadBlock(const void *stored, qint32 byteCount) override;
    // The 590-byte device block; the selector is not read.
    qint32 BuildConfigBlock(quint32 selector, QByteArray *block) const override;

    int CcChannel() const { return Field(USBPDLayout::kCcChannelOffset); }
    // Stores the channel and the header's channel mask (its bit, none for a
    // channel above 63); the second mask is cleared.
    void SetCcChannel(int channel);
    quint32 DataRate() const;
    // Whether a data-rate value is one the device block can be built from
    // at the current sample rate.
    bool DataRateInRange(quint32 value) const { return DataRateInRange(value, GetSampleRate()); }
    // 2,000 (1 Kbps shown) up to the sample rate.
    static bool DataRateInRange(quint32 value, quint64 sampleRate);
    // A value out of range is not stored; false then.
    bool SetDataRate(quint32 value);
    int Threshold() const;
    void SetThreshold(int millivolts);
    bool ShowSymbols() const { return Block()[USBPDLayout::kShow5bOffset] != 0; }
    void SetShowSymbols(bool shown) { Block()[USBPDLayout::kShow5bOffset] = shown ? 1 : 0; }
    int RateBit() const { return Field(USBPDLayout::kBitNumberOffset); }

    // The bytes 137-141 of the device block from a sample rate and a
    // data-rate value: the samples per half bit (kept within 1-65,535),
    // half of them rounded, and 250 over that rounded.
    struct Timing
    {
        quint16 ratio;
        quint16 half;
        quint8 rate;
    };
    static Timing TimingOf(quint64 sampleRate, quint32 dataRate);

protected:
    void FillBusDescriptor(quint8 *descriptor, char *name) const override;

private:
    quint8 m_block[USBPDLayout::kParamSize] = {};
};
