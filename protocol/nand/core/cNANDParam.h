#pragma once

#include "protocol/core/cProtocolParam.h"
#include "protocol/nand/core/NANDLayout.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class cCustNANDData;

// The NAND flash module's settings: the common header, the probe and
// secondary-input choice, the trigger condition, the busy-time check, the
// embedded NAND channel block (channels, bus width, part and its timings,
// supply ranges, busy-time table), the device-side data-length filter, the
// three secondary channel records, the chosen part's command texts and its
// row-address layout. The settings page and its dialogs edit the block in
// place; the device configuration block is built from it before every
// capture.
class cNANDParam : public cProtocolParam
{
public:
    cNANDParam();
    // A copy of the whole block: the settings dialogs edit one and write the
    // fields they own back on OK.
    cNANDParam(const cNANDParam &other);
    cNANDParam &operator=(const cNANDParam &other);

    void SetDefaults() override;
    // A stored block of this size or an older smaller one; every field that
    // no capture could run with takes its default (flags other than 0 or 1,
    // indexes, units, periods that are not positive numbers, supply limits
    // outside 0-4.00 V, texts without their terminator, a row map entry
    // outside the fields). False (nothing changed) for a block refused.
    bool LoadBlock(const void *stored, qint32 byteCount) override;
    // The 476-byte device block; negative when nothing is armed to trigger on.
    qint32 BuildConfigBlock(quint32 selector, QByteArray *block) const override;
    bool OptionText(char *out) const override;
    // The secondary input's channel names (two zero bytes without one), then
    // the high-rate flag in the first byte.
    bool WriteProbeChannelText(char *out, int length) const;
    // The NAND descriptor (when the NAND bus is decoded) and the two of a
    // secondary SD or eMMC decode, 274 bytes each, when the buffer holds them
    // all: low 16 bits the NAND count, bits 16 and up the secondary count.
    int WriteBusDescriptor(cProtocolModule *module, void *destination, int length, char *name,
                           int spare) override;
    // The same with the names: "NAND Flash" and "Decode" (16 and 32 bytes
    // each, skipped when null), the secondary decoder's names likewise.
    // Each names buffer holds kDescriptorNamesSize bytes a descriptor: the
    // decoder's name (16 bytes), then the display name (32 bytes).
    static constexpr int kDescriptorNameSize = 16;
    static constexpr int kDescriptorDisplaySize = 32;
    static constexpr int kDescriptorNamesSize = kDescriptorNameSize + kDescriptorDisplaySize;
    quint32 WriteBusDescriptors(void *destination, int length, char *primaryNames,
                                char *secondaryNames) const;
    // The 274-byte NAND descriptor.
    void FillNandDescriptor(quint8 *descriptor) const;

    // The busy-time table's entry i (0-63): command byte, name and limit text.
    QString BusyName(int i) const;
    QString BusyTimeText(int i) const;

    // The parts of the device block.
    QByteArray ProtocolBytes() const;
    QByteArray TriggerObject() const;
    // The channel list entries (CLE ... R/B4#) and their count.
    int ConfigChannels(quint8 *entries) const;
    // The timing byte of a time in ns.
    quint8 TimingByte(double ns) const;
    // The busy-time word: bit 31 and the limit in clocks (bits 0-27,
    // saturating; a time that is not a number or below 0 gives 0); 0 when
    // the busy-time trigger is not on.
    quint32 BusyWord() const;
    // The CMD/ADDR/DATA condition is armed.
    bool ConditionTriggerOn() const;
    // The periods in ns, 4.0 and 1.0 when the stored ones are not positive
    // numbers.
    double ClockPeriod() const;
    double SamplePeriod() const;
    // A supply window's codes for a range in 0.01 V.
    static quint16 VccCode(qint32 limit);

    // The chosen layout of the packet list by byte 14: 'A', 'B' or 'C'.
    static char RowLayoutOf(quint8 version);
    char RowLayout() const { return RowLayoutOf(RowLayoutVersion()); }

    // The header and module fields.
    quint8 RowLayoutVersion() const { return Byte(NANDLayout::kRowLayoutVersionOffset); }
    void SetRowLayoutVersion(quint8 v) { SetByte(NANDLayout::kRowLayoutVersionOffset, v); }
    bool IncludeWaveform() const { return Flag(NANDLayout::kIncludeWaveformOffset); }
    quint8 ProbeFlags() const { return Byte(NANDLayout::kProbeFlagsOffset); }
    bool ProbeOnSlotB() const { return (ProbeFlags() & NANDLayout::kProbeSlotBBit) != 0; }
    bool DefaultProbe() const { return Flag(NANDLayout::kDefaultProbeOffset); }
    bool SecondaryOn() const { return Flag(NANDLayout::kSecondaryOnOffset); }
    quint32 SecondaryKind() const { return Word(NANDLayout::kSecondaryKindOffset); }
    bool PrimaryOn() const { return Flag(NANDLayout::kPrimaryOnOffset); }
    bool TriggerOn() const { return Flag(NANDLayout::kTriggerOnOffset); }
    bool CmdAddrDataTrigger() const { return Flag(NANDLayout::kCmdAddrDataTriggerOffset); }
    bool TrigConditionSet() const { return Flag(NANDLayout::kTrigConditionSetOffset); }
    // 0-7: the object has room for seven entries.
    int TrigCmdCount() const;
    qint32 TrigCmdCode(int i) const
    {
        return ArrayInt(NANDLayout::kTrigCmdCodesOffset, i, NANDLayout::kTrigCmdSlots);
    }
    qint32 TrigCmdMask(int i) const
    {
        return ArrayInt(NANDLayout::kTrigCmdMasksOffset, i, NANDLayout::kTrigCmdSlots);
    }
    bool TrigDataOffsetOn() const { return Flag(NANDLayout::kTrigDataOffsetOnOffset); }
    qint32 TrigDataCount() const { return Int(NANDLayout::kTrigDataCountOffset); }
    quint32 TrigData(int i) const
    {
        return quint32(ArrayInt(NANDLayout::kTrigDataValuesOffset, i, NANDLayout::kTrigDataWords));
    }
    quint32 TrigDataMask(int i) const
    {
        return quint32(ArrayInt(NANDLayout::kTrigDataMaskOffset, i, NANDLayout::kTrigDataWords));
    }
    bool BusyCheckOn() const { return Flag(NANDLayout::kBusyCheckOnOffset); }
    bool BusyOptionsSet() const { return Flag(NANDLayout::kBusyOptionsSetOffset); }
    double BusyTime() const { return Real(NANDLayout::kBusyTimeOffset); }
    qint32 BusyCmdValue(int i) const
    {
        return ArrayInt(NANDLayout::kBusyCmdValueOffset, i, NANDLayout::kBusyCmdSlots);
    }
    qint32 BusyCmdMask(int i) const
    {
        return ArrayInt(NANDLayout::kBusyCmdMaskOffset, i, NANDLayout::kBusyCmdSlots);
    }
    qint32 BusyTimeUnit() const { return Int(NANDLayout::kBusyTimeUnitOffset); }
    double ClockPeriodNs() const { return Real(NANDLayout::kClockPeriodNsOffset); }
    double SamplePeriodNs() const { return Real(NANDLayout::kSamplePeriodNsOffset); }
    qint32 FilterDataLength() const { return Int(NANDLayout::kFilterDataLengthOffset); }
    bool FilterDataLengthOn() const { return Flag(NANDLayout::kFilterDataLengthOnOffset); }
    bool RemoveReadStatus() const { return Flag(NANDLayout::kRemoveReadStatusOffset); }
    // Command text i (0-255), up to its terminator or 63 characters.
    QString CommandText(int i) const;
    void SetCommandText(int i, const QString &text);
    // The texts from the first on, up to the first empty one (at most 256).
    QStringList CommandTexts() const;
    // 0 or 1-4.
    int RowCycles() const { return Int(NANDLayout::kRowCyclesOffset); }
    qint32 RowBitMap(int i) const;
    QString RowFieldName(int i) const;
    bool RowAddrDetails() const { return Flag(NANDLayout::kRowAddrDetailsOffset); }

    // Fields of the embedded channel block.
    const quint8 *Channels() const { return Block() + NANDLayout::kChannelsOffset; }
    cCustNANDData ChannelBlock() const;
    void SetChannelBlock(const cCustNANDData &block);
    qint32 CbInt(int cbOffset) const { return Int(NANDLayout::kChannelsOffset + cbOffset); }
    void SetCbInt(int cbOffset, qint32 v) { SetInt(NANDLayout::kChannelsOffset + cbOffset, v); }
    bool CbFlag(int cbOffset) const { return Flag(NANDLayout::kChannelsOffset + cbOffset); }
    void SetCbFlag(int cbOffset, bool on) { SetByte(NANDLayout::kChannelsOffset + cbOffset, on ? 1 : 0); }
    bool BusX8() const { return CbInt(NANDLayout::kCbBusX8) != 0; }
    bool BusX16() const { return CbInt(NANDLayout::kCbBusX16) != 0; }
    bool QuickSetup() const { return CbInt(NANDLayout::kCbQuickSetup) != 0; }
    qint32 FirstIoChannel() const { return CbInt(NANDLayout::kCbFirstIoChannel); }
    qint32 IoChannel(int i) const;
    bool Ce2On() const { return CbFlag(NANDLayout::kCbCe2On); }
    bool Ce34On() const { return CbFlag(NANDLayout::kCbCe34On); }
    bool ReverseRe() const { return CbFlag(NANDLayout::kCbReverseRe); }
    bool ReverseDqs() const { return CbFlag(NANDLayout::kCbReverseDqs); }
    bool IgnoreRb() const { return CbFlag(NANDLayout::kCbIgnoreRb); }
    bool VccDetectA0() const { return CbFlag(NANDLayout::kCbVccDetectA0); }
    bool VccDetectA1() const { return CbFlag(NANDLayout::kCbVccDetectA1); }
    bool Vcc1DropTrigger() const { return CbFlag(NANDLayout::kCbVcc1DropTrigger); }
    bool Vcc2DropTrigger() const { return CbFlag(NANDLayout::kCbVcc2DropTrigger); }
    // 0.01 V: VCC1 low, high, VCC2 low, high; 0-400.
    qint32 VddRange(int i) const;
    quint8 BusyCommandByte(int i) const;
    bool PartSyncMode() const { return CbFlag(NANDLayout::kCbPartSyncMode); }
    bool StartupDdr() const { return CbFlag(NANDLayout::kCbStartupDdr); }
    qint32 TReaStep() const { return CbInt(NANDLayout::kCbTReaStep); }
    qint32 TDqsqStep() const { return CbInt(NANDLayout::kCbTDqsqStep); }
    // 0-10 (10 the custom part file) and 0-64.
    qint32 VendorIndex() const;
    qint32 PartIndex() const;
    bool SingleRb() const { return CbFlag(NANDLayout::kCbSingleRb); }

    // Any byte, 32-bit word or double of the block; 0 outside it, writes
    // outside it dropped.
    quint8 Byte(int offset) const;
    void SetByte(int offset, quint8 value);
    quint32 Word(int offset) const;
    void SetWord(int offset, quint32 value);
    qint32 Int(int offset) const { return qint32(Word(offset)); }
    void SetInt(int offset, qint32 value) { SetWord(offset, quint32(value)); }
    double Real(int offset) const;
    void SetReal(int offset, double value);
    bool Flag(int offset) const { return Byte(offset) != 0; }
    // Entry i of an array of count 32-bit fields; 0 outside it.
    qint32 ArrayInt(int offset, int i, int count) const;

private:
    // After a stored block: each field outside its values takes its default.
    void RepairStoredFields();

    alignas(8) quint8 m_block[NANDLayout::kParamSize] = {};
};
