#pragma once

#include "protocol/core/cProtocolParam.h"
#include "protocol/uhsii/core/UHSIILayout.h"
#include "protocol/uhsii/core/UHSIITrigCond.h"

#include <QByteArray>

// The UHS-II module's settings: the common header, the log filter and the
// data-length limit the instrument applies while it records, the error and
// busy-period checks, the two supply ranges, the six packet trigger
// conditions, and the two channel blocks of the custom probe (the custom LA
// block and the NAND block). The settings page edits the block in place; the
// device configuration block is built from it before every capture.
class cUHSIIParam : public cProtocolParam
{
public:
    cUHSIIParam();

    void SetDefaults() override;
    // A stored block keeps its layout; a field no capture could run with
    // (a flag other than 0 or 1, a unit outside 0-4, a response choice
    // outside 0-2, a data-length limit outside 1-32767, a supply limit
    // outside 0-4.00 V, a sample rate of 0) takes its default, and the
    // condition records are repaired field by field.
    bool LoadBlock(const void *stored, qint32 byteCount) override;
    // The 679-byte device block (the array holds it alone) for a run selector
    // (kMonitorSelector: no condition entries; kMonitorSelector2: the
    // monitor bit); negative when nothing is armed to trigger on.
    qint32 BuildConfigBlock(quint32 selector, QByteArray *block) const override;
    // The custom probe's channel names into the page's label buffer.
    bool OptionText(char *out) const override;
    // Without the custom probe a zero count (true, 0 in the first byte);
    // else the custom LA block's names (CustomProbeKind not 0) or the NAND
    // block's, false when they do not fit; then the first byte carries the
    // high-rate flag (2 at 2,000,000,000 Hz and more in HighRateMode).
    bool WriteProbeChannelText(char *out, int length) const;
    // The NAND decode's descriptor when the custom probe is the NAND block
    // (WriteNandDescriptor); the framework's four-byte bus name is left as
    // the caller filled it, the decoder's names do not fit it.
    int WriteBusDescriptor(cProtocolModule *module, void *destination, int length, char *name,
                           int spare) override;
    // Only when the custom probe is used and is the NAND block: the 274-byte
    // descriptor into `destination` when it holds as many bytes (65536 then,
    // one decoded bus), the decoder's name "Nand Flash" and the display name
    // "NAND Flash" into the buffers given (16 and 32 bytes). 0 otherwise.
    int WriteNandDescriptor(void *destination, int length, char *decoderName, char *displayName) const;

    // A busy limit in units of 256 sample clocks of `sampleRate`: value
    // times 1000^unit picoseconds (a unit above 4 counts as 4), saturating
    // at 0xFFFFFF; a rate of 0 gives 0xFFFFFF.
    static quint32 BusyLimitToCount(quint32 value, quint32 unit, quint64 sampleRate);
    // The 47 protocol bytes of the device block, and the condition entries
    // of a run selector with their count.
    QByteArray ProtocolBytes() const;
    int BuildConditionEntries(quint32 selector, quint8 *entries) const;

    // The fields, named after the settings page's controls.
    bool HighRateMode() const;
    void SetHighRateMode(bool on);
    bool CustomProbeUsed() const;
    quint32 CustomProbeKind() const;
    bool LogFilter(int i) const;
    void SetLogFilter(int i, bool on);
    bool ChkEraseBusy() const { return Flag(UHSIILayout::kChkEraseBusyOffset); }
    bool ChkReadBusy() const { return Flag(UHSIILayout::kChkReadBusyOffset); }
    bool ChkWriteBusy() const { return Flag(UHSIILayout::kChkWriteBusyOffset); }
    bool TrigPacketTypeError() const { return Flag(UHSIILayout::kTrigPacketTypeErrorOffset); }
    bool TrigCrc16Error() const { return Flag(UHSIILayout::kTrigCrc16ErrorOffset); }
    bool TriggerOn() const { return Flag(UHSIILayout::kTriggerOnOffset); }
    bool CondEnable(int i) const;
    void SetCondEnable(int i, bool on);
    bool Vdd1Check() const { return Flag(UHSIILayout::kVdd1CheckOffset); }
    bool Vdd2Check() const { return Flag(UHSIILayout::kVdd2CheckOffset); }
    quint32 Vdd1Low() const { return Word(UHSIILayout::kVdd1LowOffset); }
    quint32 Vdd1High() const { return Word(UHSIILayout::kVdd1HighOffset); }
    quint32 Vdd2Low() const { return Word(UHSIILayout::kVdd2LowOffset); }
    quint32 Vdd2High() const { return Word(UHSIILayout::kVdd2HighOffset); }
    quint32 ReadBusyValue() const { return Word(UHSIILayout::kReadBusyValueOffset); }
    quint32 ReadBusyUnit() const { return Word(UHSIILayout::kReadBusyUnitOffset); }
    quint32 WriteBusyValue() const { return Word(UHSIILayout::kWriteBusyValueOffset); }
    quint32 WriteBusyUnit() const { return Word(UHSIILayout::kWriteBusyUnitOffset); }
    quint32 EraseBusyValue() const { return Word(UHSIILayout::kEraseBusyValueOffset); }
    quint32 EraseBusyUnit() const { return Word(UHSIILayout::kEraseBusyUnitOffset); }
    // 1..32767: the decoder reads it once when its capture starts.
    quint32 LogDataLengthLimit() const;
    // 0 "No RES", 1 "NACK=0", 2 "NACK=1".
    int ResponseChoice() const;
    // Consecutive equal D1 symbols form one row; read once per capture.
    bool Unchanged() const { return Flag(UHSIILayout::kUnchangedOffset); }

    // Any byte or 32-bit word of the block; 0 outside it, writes outside
    // it dropped.
    quint8 Byte(int offset) const;
    void SetByte(int offset, quint8 value);
    quint32 Word(int offset) const;
    void SetWord(int offset, quint32 value);
    bool Flag(int offset) const { return Byte(offset) != 0; }

    // The six condition records over the block.
    UHSIITrigConditions &Conditions() { return m_conditions; }

private:
    alignas(8) quint8 m_block[UHSIILayout::kParamSize] = {};
    // Packing keeps its scratch in the records, not in the block.
    mutable UHSIITrigConditions m_conditions;
};
