#pragma once

#include "protocol/core/cProtocolParam.h"
#include "protocol/emmc/core/EMMCCaptureTables.h"
#include "protocol/emmc/core/EMMCLayout.h"

#include <QByteArray>
#include <QMutex>

#include <memory>

// The eMMC module's parameters: the common header, the channel map of the
// bus lines, bus width, DDR and HS400, the BOOT options, the supply check,
// the trigger settings, the embedded tuning record and the secondary decode's
// channel records. The settings page edits them; the configuration block
// built from them also makes the command tables and trigger flags of the
// capture that follows (CaptureTables).
class cEMMCParam : public cProtocolParam
{
public:
    cEMMCParam();

    void SetDefaults() override;
    // A stored block keeps its layout; a field no capture could run with
    // (an index, kind or channel outside its values, a supply window
    // outside 0-4.00 V, a tuning word outside 0-7) takes its default, and
    // the line count follows the width.
    bool LoadBlock(const void *stored, qint32 byteCount) override;
    // The 504-byte block for a run selector (Layout: kRunSelector, the two
    // monitor selectors, kProbeCheckSelector); negative when no trigger
    // condition is armed. Also makes the capture's command tables.
    qint32 BuildConfigBlock(quint32 selector, QByteArray *block) const override;
    // The secondary decode's channel names into the page's label buffer
    // (ChannelNameText).
    bool OptionText(char *out) const override;
    // With secondary decode off a zero count (true); else the NAND block's
    // names for the NAND decode, the LA record's for the other choices,
    // false when they do not fit. The first byte then carries the high-rate
    // flag of a protocol probe on slot B. The block is not changed.
    bool ChannelNameText(char *out, int length) const;
    // The CMD bus descriptor (with DAT0 in 3-pin mode), else also the DATA
    // bus descriptor, then the secondary NAND decode's when it is chosen:
    // as many as the destination holds, counted as written (the NAND
    // decode's in the upper 16 bits). "MMC" as the name.
    int WriteBusDescriptor(cProtocolModule *module, void *destination, int length, char *name,
                           int spare) override;

    // The tables and trigger flags the last configuration block made (a
    // build without the override file before the first): the decoder takes
    // them when its capture starts. Any thread.
    std::shared_ptr<const EMMCCaptureTables> CaptureTables() const;

    // The 79-byte option part of the configuration block.
    QByteArray OptionPart() const;

    int BusWidthIndex() const;
    void SetBusWidthIndex(int index);
    bool Ddr() const;
    void SetDdr(bool on);
    bool ThreePin() const;
    bool SlotB() const;
    int Channel(int entry) const;
    void SetChannel(int entry, int channel);
    // The supply check's analog input: 1 A0, 0 A1, -1 none.
    int VccChannel() const;
    void SetVccChannel(int channel);
    int VccLow() const;
    int VccHigh() const;
    void SetVccLimits(int low, int high);
    // 3, 6 or 10 lines for 1, 4 or 8 data bits, one more with 8-bit DDR.
    static int BusLinesOf(int widthIndex, bool ddr);
    // Refills the tuning record's bus fields and channel words from the
    // block and copies its taps into the header.
    void PrepareTuningSetting();

    quint8 Byte(int offset) const;
    void SetByte(int offset, quint8 value);

private:
    struct Armed
    {
        bool command = false;
        bool data = false;
        bool crc7 = false;
        bool crc16 = false;
        bool endBit = false;
        bool extra = false;
        bool vccDrop = false;
    };
    Armed ArmedTriggers() const;
    void FillChannelMap();
    void RefreshDerivedFields();
    void PublishCaptureTables(const EMMCTriggerFlags &flags) const;

    alignas(8) quint8 m_block[EMMCLayout::kParamSize] = {};
    mutable QMutex m_captureMutex;
    mutable std::shared_ptr<const EMMCCaptureTables> m_capture;
};
