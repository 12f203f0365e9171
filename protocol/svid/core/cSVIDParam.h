#pragma once

#include "protocol/core/ProtocolTrigBlockBuilder.h"
#include "protocol/core/cProtocolParam.h"
#include "protocol/svid/core/SVIDDecoderOptions.h"
#include "protocol/svid/core/SVIDLayout.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The SVID module's parameters: the common header (threshold, sample rate,
// channel masks, the VCC measurement bit) and the protocol part (the three
// channels, the PWM specification and slew rates of one VR or of sixteen,
// the trigger switches, the VCC drop windows and the packet trigger entry).
// From them it builds the 216-byte device configuration block (trigger
// block kind 23, which it keeps), the bus descriptor of the conversion into
// an LA page, and what the decoder reads at a run's start.
class cSVIDParam : public cProtocolParam, public SVIDOptionSource
{
public:
    // Offsets of the 576-byte block.
    enum Offset : int
    {
        kThreshold1Offset = 10,       // int16 mV
        kThreshold2Offset = 12,       // int16 mV, the same value
        kWaveformOffset = 28,         // byte: keep the LA waveform
        kChannelMaskOffset = 32,      // uint64: a bit per channel in use
        kSecondMaskOffset = 40,       // uint64: 0 once the page was confirmed
        kOptionsOffset = 56,          // byte: bit 0 high rate, bit 1 VCC measurement
        kSchmittOffset = 357,         // byte: the threshold widget's Schmitt state
        kGroupThresholdsOffset = 360, // 8 x uint32 mV
        kSClkChannelOffset = 404,     // int32
        kSDataChannelOffset = 408,    // int32
        kAlertChannelOffset = 412,    // int32
        kSpecOffset = 416,            // int32: the single VR's entry 0-12
        kFastSlewOffset = 420,        // int32: fast slew-rate list index
        kSlowSlewOffset = 424,        // int32: slow slew-rate list index 0-3
        kParityTrigOffset = 428,      // byte
        kStopTrigOffset = 429,        // byte
        kVcc1DropTrigOffset = 430,    // byte
        kVcc2DropTrigOffset = 431,    // byte
        kVcc1DetectOffset = 432,      // byte
        kVcc2DetectOffset = 433,      // byte
        kPacketTrigOffset = 434,      // byte
        kVcc1LowOffset = 436,         // int32, 10 mV units
        kVcc1HighOffset = 440,
        kVcc2LowOffset = 444,
        kVcc2HighOffset = 448,
        kPacketEditedOffset = 452,     // byte: the packet trigger was edited
        kMultipleVrOffset = 453,       // byte
        kPackedSpecsOffset = 456,      // 2 x uint32: addresses 0-7, 8-15
        kTrigEntryOffset = 464,        // 8 bytes: the SVID trigger-object entry
        kMultipleSpecsOffset = 504,    // 16 x int32: 0-6 per VR address
        kSampleRateChoiceOffset = 568, // int32: 200, 250, 500 MHz
    };
    enum Signal
    {
        SClkSignal = 0,
        SDataSignal = 1,
        AlertSignal = 2,
    };
    enum Trigger : quint32
    {
        ParityTrigger = 1u << 0,
        StopTrigger = 1u << 1,
        Vcc1DropTrigger = 1u << 2,
        Vcc2DropTrigger = 1u << 3,
        PacketTrigger = 1u << 4,
    };
    // The selector of the monitor run that carries no packet-less object.
    static constexpr quint32 kMonitorSelector = 0x12349876u;
    static constexpr int kSignalCount = 3;
    static constexpr int kMaxChannel = 127;
    static constexpr int kGroupCount = 8;
    static constexpr int kTrigEntrySize = 8;
    static constexpr int kSlowSlewCount = 4;
    static constexpr int kSampleRateCount = 3;
    static constexpr int kDefaultThreshold = 500;
    static constexpr quint64 kDefaultSampleRate = 200000000ull;
    // The VCC windows: defaults and the scales of the range dialog (10 mV).
    struct VccScale
    {
        int defaultLow;
        int defaultHigh;
        int minimum;
        int maximum;
    };
    static const VccScale kVccScales[2];

    cSVIDParam();

    void SetDefaults() override;
    // A stored block keeps its layout; each field no capture could use takes
    // its default (a channel outside 0-127, the single VR's entry outside
    // 0-12, a slew choice outside its list, a sample-rate choice outside
    // 0-2, a VR's entry outside 0-6, a VCC limit outside its scale). An
    // older, smaller block takes the defaults past its end. Null: the
    // defaults.
    bool LoadBlock(const void *stored, qint32 byteCount) override;
    // The 216-byte device block, negated when no trigger is on; the object
    // entry goes in whenever a trigger is, except that the monitor selector
    // takes it only for the packet trigger. 0 when the trigger framework
    // built no block.
    qint32 BuildConfigBlock(quint32 selector, QByteArray *block) const override;
    // The block the last BuildConfigBlock made.
    const QByteArray &LastConfigBlock() const { return m_configBuilder.Buffer(); }
    // The 15 protocol bytes from device block offset 137.
    void ProtocolBytes(quint8 *out) const;
    // The packet trigger entry as the device block carries it (masked).
    void DeviceTrigEntry(quint8 *out) const;

    SVIDDecoderOptions DecoderOptions() const override;

    // Channels.
    int Channel(int signal) const;
    void SetChannel(int signal, int channel);
    // The header's masks after the page's OK: the channels' bits (channels
    // 0-63) in the first, the second cleared.
    void StoreChannelMask();

    // Threshold and sample rate.
    int Threshold() const;
    void SetThreshold(int millivolts);
    int GroupThreshold(int group) const;
    void SetGroupThreshold(int group, int millivolts);
    bool Schmitt() const { return Block()[kSchmittOffset] != 0; }
    void SetSchmitt(bool on) { Block()[kSchmittOffset] = on ? 1 : 0; }
    int SampleRateChoice() const { return Field(kSampleRateChoiceOffset); }
    // Stores the choice and the header's rate for it; a choice outside 0-2
    // is not stored.
    void SetSampleRateChoice(int choice);
    static quint64 SampleRateOfChoice(int choice);
    bool HighRate() const { return (Block()[kOptionsOffset] & 1) != 0; }
    bool VccMeasurement() const { return (Block()[kOptionsOffset] & 2) != 0; }

    // The single VR's specification and slew rates.
    int Spec() const { return Field(kSpecOffset); }
    void SetSpec(int entry) { SetField(kSpecOffset, entry); }
    int FastSlewChoice() const { return Field(kFastSlewOffset); }
    void SetFastSlewChoice(int choice) { SetField(kFastSlewOffset, choice); }
    int SlowSlewChoice() const { return Field(kSlowSlewOffset); }
    void SetSlowSlewChoice(int choice) { SetField(kSlowSlewOffset, choice); }
    // The fast slew-rate list of a settings entry: 8 rates from 12 mV/us in
    // steps of 12 for VR12.6 (entry 2), else 9 from 10 in steps of 2.5.
    static int FastSlewChoiceCount(int spec);
    // A list entry's rate in 0.1 mV/us; 0 outside the list.
    static int FastSlewRate(int spec, int choice);
    // The list's text of an entry ("12.5").
    static QString FastSlewText(int spec, int choice);

    // Sixteen VRs.
    bool MultipleVr() const { return Block()[kMultipleVrOffset] != 0; }
    void SetMultipleVr(bool on) { Block()[kMultipleVrOffset] = on ? 1 : 0; }
    int MultipleSpec(int address) const;
    void SetMultipleSpec(int address, int spec);
    // The words at 456 (addresses 0-7) and 460 (8-15).
    quint32 PackedSpecs(int word) const;
    // What OK stores: in multiple-VR mode each VR's entry (the ones at 504 +
    // 4 x address), else the single entry at addresses 0 and 1 and 0
    // elsewhere, packed into the two words.
    void StoreSpecs();
    // Packs eight addresses' indices, the first ending in bits 0-2: from the
    // last address down, the word moves left by 3 and the index is OR-ed
    // in whole, as the words have always been stored (a settings entry of
    // 8-12 reaches into the next address's bits; the decoder then reads
    // address 0's three bits alone).
    static quint32 PackSpecs(const int *indices);

    // Triggers.
    quint32 Triggers() const;
    void SetTriggers(quint32 triggers);
    bool VccDetect(int channel) const;
    void SetVccDetect(int channel, bool on);
    // Also sets or clears header byte 56's bit 1 (A0 or A1 measured).
    void StoreVccMeasurement();
    int VccLow(int channel) const;
    int VccHigh(int channel) const;
    void SetVccRange(int channel, int low, int high);
    bool PacketEdited() const { return Block()[kPacketEditedOffset] != 0; }
    void SetPacketEdited(bool edited) { Block()[kPacketEditedOffset] = edited ? 1 : 0; }
    const quint8 *TrigEntry() const { return Block() + kTrigEntryOffset; }
    void SetTrigEntry(const quint8 *entry);
    // The packet button's text: "CMD:" and the command bits the entry
    // compares (its value under its mask, "X" where the mask is clear), or
    // "CMD:Any" when it compares none.
    QString PacketTriggerText() const;

protected:
    void FillBusDescriptor(quint8 *descriptor, char *name) const override;

private:
    quint8 m_block[SVIDLayout::kParamSize] = {};
    mutable ProtocolTrigBlockBuilder m_configBuilder{SVIDLayout::kBaseId};
};
