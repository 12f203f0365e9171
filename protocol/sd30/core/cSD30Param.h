#pragma once

#include "protocol/core/cProtocolParam.h"
#include "protocol/sd30/core/SD30Layout.h"

#include <QByteArray>

// The SD 3.0 / SDIO module's parameters: the common header, the SD lines'
// channel map, bus width, DDR, block length, the card-supply check, the
// trigger settings, the embedded tuning record, the custom probe and the
// secondary NAND channels. The settings page edits them.
class cSD30Param : public cProtocolParam
{
public:
    // What the decoder reads of the parameters at a capture's start; each
    // module has its own (two SD pages never share them).
    struct DecoderOptions
    {
        bool endBitFlag = false;
        bool crc7Flag = false;
        bool crc16Flag = false;
        bool lostFlag = true;
        bool vccCheck = false;
        int vccIndex = -1;
        int vccLow = SD30Layout::kDefaultVccLow;
        int vccHigh = SD30Layout::kDefaultVccHigh;
        bool dataAllowed = true;
        int widthCode = 1;
        bool ddr = false;
    };

    cSD30Param();

    void SetDefaults() override;
    // A stored block keeps its layout; a field no capture could run with
    // (bus width outside 0-2, a supply index outside -1..1, block length
    // 0, a line map entry above 63 other than 255) takes its default and
    // the line count follows the width. The tuning record stays as stored.
    bool LoadBlock(const void *stored, qint32 byteCount) override;
    // 0x12349876 and 0x12349877: the plain block (494 bytes), the first
    // without trigger objects; any other selector the trigger block (504
    // bytes) while a data trigger is on, else the plain one. The length is
    // negative when no trigger condition is on.
    qint32 BuildConfigBlock(quint32 selector, QByteArray *block) const override;
    bool OptionText(char *out) const override;
    // Two descriptors (the CMD bus, the DATA bus) for 548 bytes and more,
    // one for 274 to 547, none below; with the secondary NAND decode and
    // room for all three, the third and 0x10002.
    int WriteBusDescriptor(cProtocolModule *module, void *destination, int length, char *name,
                           int spare) override;

    DecoderOptions Options() const;

    int BusWidthCode() const;
    void SetBusWidthCode(int code);
    bool Ddr() const;
    void SetDdr(bool on);
    int Channel(int entry) const;
    void SetChannel(int entry, int channel);
    int VccIndex() const;
    void SetVccIndex(int index);
    // The limits in order, lower first, in 10 mV.
    int VccLow() const;
    int VccHigh() const;
    void SetVccLimits(int low, int high);
    quint8 Byte(int offset) const;
    void SetByte(int offset, quint8 value);
    // The 79-byte protocol part of the configuration block.
    QByteArray ProtocolPart() const;
    // The settings page's channel words of the lines CLK, CMD and DATA0 to
    // DATA3 (lines 0-5; DATA3's lies past the stored bytes). Setting one with
    // `moveMap` moves the line's map entry to it too and, for CMD and the
    // data lines, the entry of the line's read side with it.
    static constexpr int kPageLines = 6;
    int PageChannel(int line) const;
    void SetPageChannel(int line, int channel, bool moveMap);

private:
    void FillChannelMap();
    void PrepareTuningSetting();
    void RefreshDerivedFields();
    bool TriggerOn() const;
    bool AnyTriggerCondition() const;
    bool DataTriggerOn() const;
    bool CommandTriggerOn() const;

    alignas(8) quint8 m_block[SD30Layout::kParamRoom] = {};
};
