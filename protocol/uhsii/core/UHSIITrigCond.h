#pragma once

#include "trigger/core/BitPattern.h"

#include <QString>
#include <QtGlobal>

#include <vector>

// The UHS-II page's six packet trigger conditions. Each record is a view over
// its bytes inside the settings block (their layouts are part of the stored
// block), or, once copied, over a copy of its own that the settings page and
// the dialogs edit and assign back. A record names itself in one short text
// for its button and packs itself into one or two 62-byte entries of the
// device configuration block.
//
// Bytes 0..103 of every record are the in-memory head of the stored form
// (identity and build scratch); they carry no setting, are written zero and
// ignored on load. The scratch of a build lives in the object instead.

// One device entry: a sequence of up to 24 compare bytes (value and mask),
// stored last byte first, that starts with the marker 0x3C / 0xFF.
namespace UHSIITrigPattern {
constexpr int kSize = 62;
constexpr int kLaneWord = 0; // u16: bit 15 set for packets the card sends (lane 1)
constexpr quint16 kCardLane = 0x8000;
constexpr int kMarkerBitmaps = 2; // four bitmaps of 3 bytes: bit n-1 set
constexpr int kMarkerBitmapCount = 4;
constexpr int kMarkerBitmapSize = 3;
constexpr int kValues = 14; // 24 value bytes, the sequence's last byte first
constexpr int kMasks = 38;  // 24 mask bytes in the same order
constexpr int kMaxBytes = 24;
constexpr quint8 kStartMarker = 0x3C;
} // namespace UHSIITrigPattern

// The 12-byte SD trigger setting the SD-TRAN records hold and the legacy SD
// editor reads and writes whole.
namespace LegacySdTrigSetting {
constexpr int kSize = 12;
constexpr int kTokenValue = 0; // 5 bytes: the first 40 frame bits, most significant first
constexpr int kTokenMask = 5;  // 5 bytes: 1 bits take part
constexpr int kTokenBytes = 5;
constexpr int kListIndex = 10; // the entry of the editor's list; 0xFF none chosen
constexpr int kListKind = 11;  // 0 command list, any other value the response list
constexpr quint8 kNoListEntry = 0xFF;

// The name of the chosen entry as the editor's list shows it: the list by
// byte 11, the entry by byte 10, its first entry when byte 10 is no index
// of the list ("Any Command", "SD R1").
QString EntryName(const quint8 *setting);
} // namespace LegacySdTrigSetting

class cUHSII_TrigBuilder
{
public:
    static constexpr int kHeadSize = 104; // identity and scratch of the stored form
    static constexpr int kPatternBytes = 72;
    static constexpr int kMaxSlots = 8;

    virtual ~cUHSII_TrigBuilder() = default;

    // The button text of the condition.
    virtual QString GetTrigText() const = 0;
    // Packs the record into the next free entries (`entries`, `freeEntries`
    // of them, 62 bytes each, laid one after the other) and returns how many
    // it wrote, 0..2; an entry that does not fit is not written.
    virtual int BuildTrigPattern(quint8 *entries, int freeEntries) = 0;
    // Every setting field to its default (the head bytes zero).
    virtual void SetDefault() = 0;
    // After a stored block was loaded: the head bytes zero, and every field
    // a stored block may hold out of range to its default (or, for a value
    // pattern, repaired as RepairPattern says). Settings in range stay.
    virtual void Repair();

    int Size() const { return m_size; }
    const quint8 *Bytes() const { return m_bytes; }

protected:
    // A view over `size` bytes that stay the caller's.
    cUHSII_TrigBuilder(quint8 *bytes, int size);
    // A copy owns its bytes: a copy of the other's.
    cUHSII_TrigBuilder(const cUHSII_TrigBuilder &other);
    // Writes the other's bytes (records of one class, so of one size) into
    // this record's, in the block or in its own copy.
    cUHSII_TrigBuilder &operator=(const cUHSII_TrigBuilder &other);

    // The entry builder BuildTrigPattern runs on its own scratch.
    void ClearPatterns();
    // All 62 bytes zero, the lane word, the start marker and bit 0 of each
    // marker bitmap; the entry takes the first free slot with length 1.
    void BeginPattern(quint8 *entry, int lane);
    void AppendPatternByte(quint8 *entry, quint8 value, quint8 mask);
    // Puts the sequence in its stored order (last byte first) and moves each
    // marker bitmap's bit to the sequence's last position.
    void FinishPattern(quint8 *entry);
    // Bit i of the first n bits (bit 0 of the first byte upwards) goes to bit
    // n - 1 - i.
    static void ReverseBitOrder(quint8 *bits, int n);

    quint8 Byte(int offset) const { return m_bytes[offset]; }
    void SetByte(int offset, quint8 value) { m_bytes[offset] = value; }
    qint32 Int(int offset) const;
    void SetInt(int offset, qint32 value);
    // The value pattern stored at `offset`: its characters and its stored
    // bit count, as they are.
    BitPattern Pattern(int offset) const;
    void SetPattern(int offset, const BitPattern &pattern);
    // Value and care bits of the stored pattern, walking its counted
    // characters: '1' a value bit, anything but 'X' a care bit.
    void PatternBits(int offset, quint32 *value, quint32 *care) const;
    // The four bytes of a 32-bit pattern, bits 31-24 first.
    void AppendPattern32(quint8 *entry, int offset);
    // The pattern's text on a button: hexadecimal where each digit is given
    // or all don't care, else binary.
    QString PatternText(int offset) const;
    // `width` don't-care positions.
    void DefaultPattern(int offset, int width);
    // A stored pattern of fewer positions than its field is lengthened to
    // the field's width with don't cares at its end, as the dialogs open
    // it; one of more positions, or of a count outside 1..64, or with a
    // character other than '0', '1' or 'X' among its positions, becomes all
    // don't care.
    void RepairPattern(int offset, int width);
    // 0 for a stored value outside 0..last.
    void RepairChoice(int offset, int last);
    void ZeroHead();

private:
    int FindSlot(const quint8 *entry) const;

    quint8 *m_bytes;
    int m_size;
    std::vector<quint8> m_own; // a copy's bytes
    quint8 *m_slots[kMaxSlots];
    int m_lengths[kMaxSlots];
};

// What CCMD and DCMD share: the read/write mode, a switch and two value
// patterns at the same places, the second one taking part by the switch.
class cUHSII_CM_RwTrigData : public cUHSII_TrigBuilder
{
public:
    static constexpr int kSize = 256;
    static constexpr int kRwModeOffset = 104; // i32: 0 read, 1 write, 2 either

    QString GetTrigText() const override;
    void SetDefault() override;
    void Repair() override;

    int RwMode() const { return Int(kRwModeOffset); }
    void SetRwMode(int mode) { SetInt(kRwModeOffset, mode); }

protected:
    static constexpr int kSwitchOffset = 108;
    static constexpr int kFirstPatternOffset = 112;
    static constexpr int kSecondPatternOffset = 184;

    // `shownPattern`: the offset of the pattern the text shows.
    cUHSII_CM_RwTrigData(quint8 *bytes, int firstBits, int secondBits, int shownPattern)
        : cUHSII_TrigBuilder(bytes, kSize), m_firstBits(firstBits), m_secondBits(secondBits),
          m_shownPattern(shownPattern)
    {
    }
    cUHSII_CM_RwTrigData(const cUHSII_CM_RwTrigData &) = default;
    cUHSII_CM_RwTrigData &operator=(const cUHSII_CM_RwTrigData &) = default;

    // The R bit (set for writes only) and its care (read only and write only
    // compare it).
    quint8 WriteBit() const;
    quint8 WriteCare() const;

private:
    int m_firstBits;
    int m_secondBits;
    int m_shownPattern;
};

// CM-TRAN CCMD: a register access by I/O address, with or without payload.
class cUHSII_CM_CCMDTrigData : public cUHSII_CM_RwTrigData
{
public:
    static constexpr int kUsePayloadOffset = kSwitchOffset;
    static constexpr int kIoAddressOffset = kFirstPatternOffset; // 12 bits
    static constexpr int kPayloadOffset = kSecondPatternOffset;  // 32 bits
    static constexpr int kIoAddressBits = 12;
    static constexpr int kPayloadBits = 32;

    explicit cUHSII_CM_CCMDTrigData(quint8 *bytes)
        : cUHSII_CM_RwTrigData(bytes, kIoAddressBits, kPayloadBits, kIoAddressOffset)
    {
    }
    cUHSII_CM_CCMDTrigData(const cUHSII_CM_CCMDTrigData &) = default;
    cUHSII_CM_CCMDTrigData &operator=(const cUHSII_CM_CCMDTrigData &) = default;

    int BuildTrigPattern(quint8 *entries, int freeEntries) override;

    bool UsePayload() const { return Byte(kUsePayloadOffset) != 0; }
    void SetUsePayload(bool on) { SetByte(kUsePayloadOffset, on); }
    BitPattern IoAddress() const { return Pattern(kIoAddressOffset); }
    void SetIoAddress(const BitPattern &p) { SetPattern(kIoAddressOffset, p); }
    BitPattern Payload() const { return Pattern(kPayloadOffset); }
    void SetPayload(const BitPattern &p) { SetPattern(kPayloadOffset, p); }
};

// CM-TRAN DCMD: a data command by transfer mode, with or without its data
// address.
class cUHSII_CM_DCMDTrigData : public cUHSII_CM_RwTrigData
{
public:
    static constexpr int kUseDataAddressOffset = kSwitchOffset;
    static constexpr int kTModeOffset = kFirstPatternOffset;        // 4 bits
    static constexpr int kDataAddressOffset = kSecondPatternOffset; // 32 bits
    static constexpr int kTModeBits = 4;
    static constexpr int kDataAddressBits = 32;

    explicit cUHSII_CM_DCMDTrigData(quint8 *bytes)
        : cUHSII_CM_RwTrigData(bytes, kTModeBits, kDataAddressBits, kDataAddressOffset)
    {
    }
    cUHSII_CM_DCMDTrigData(const cUHSII_CM_DCMDTrigData &) = default;
    cUHSII_CM_DCMDTrigData &operator=(const cUHSII_CM_DCMDTrigData &) = default;

    int BuildTrigPattern(quint8 *entries, int freeEntries) override;

    bool UseDataAddress() const { return Byte(kUseDataAddressOffset) != 0; }
    void SetUseDataAddress(bool on) { SetByte(kUseDataAddressOffset, on); }
    BitPattern TMode() const { return Pattern(kTModeOffset); }
    void SetTMode(const BitPattern &p) { SetPattern(kTModeOffset, p); }
    BitPattern DataAddress() const { return Pattern(kDataAddressOffset); }
    void SetDataAddress(const BitPattern &p) { SetPattern(kDataAddressOffset, p); }
};

// CM-TRAN RES: a response with NACK, or without it by I/O address and
// payload.
class cUHSII_CM_RESTrigData : public cUHSII_TrigBuilder
{
public:
    static constexpr int kSize = 256;
    static constexpr int kUsePayloadOffset = 104;
    static constexpr int kNackOffset = 105;
    static constexpr int kIoAddressOffset = 108; // 12 bits
    static constexpr int kPayloadOffset = 180;   // 32 bits
    static constexpr int kIoAddressBits = 12;
    static constexpr int kPayloadBits = 32;

    explicit cUHSII_CM_RESTrigData(quint8 *bytes) : cUHSII_TrigBuilder(bytes, kSize) {}
    cUHSII_CM_RESTrigData(const cUHSII_CM_RESTrigData &) = default;
    cUHSII_CM_RESTrigData &operator=(const cUHSII_CM_RESTrigData &) = default;

    QString GetTrigText() const override;
    int BuildTrigPattern(quint8 *entries, int freeEntries) override;
    void SetDefault() override;
    void Repair() override;

    bool UsePayload() const { return Byte(kUsePayloadOffset) != 0; }
    void SetUsePayload(bool on) { SetByte(kUsePayloadOffset, on); }
    bool Nack() const { return Byte(kNackOffset) != 0; }
    void SetNack(bool on) { SetByte(kNackOffset, on); }
    BitPattern IoAddress() const { return Pattern(kIoAddressOffset); }
    void SetIoAddress(const BitPattern &p) { SetPattern(kIoAddressOffset, p); }
    BitPattern Payload() const { return Pattern(kPayloadOffset); }
    void SetPayload(const BitPattern &p) { SetPattern(kPayloadOffset, p); }
};

// MSG: a message of one kind of the kind table, from the host, the card or
// either.
class cUHSII_MSGTrigData : public cUHSII_TrigBuilder
{
public:
    static constexpr int kSize = 112;
    static constexpr int kErrorKindOffset = 104; // i32: row of the kind table
    static constexpr int kDirectionOffset = 108; // i32: 0 any, 1 from host, 2 from card
    static constexpr int kKindCount = 7;

    // A row of the kind table: the dialog's caption, the button text and the
    // last two bytes of the message pattern.
    struct Kind
    {
        const char *caption;
        const char *text;
        quint8 value4, mask4, value5, mask5;
    };
    static const Kind &KindAt(int index); // row 0 for an index outside the table

    explicit cUHSII_MSGTrigData(quint8 *bytes) : cUHSII_TrigBuilder(bytes, kSize) {}
    cUHSII_MSGTrigData(const cUHSII_MSGTrigData &) = default;
    cUHSII_MSGTrigData &operator=(const cUHSII_MSGTrigData &) = default;

    QString GetTrigText() const override;
    int BuildTrigPattern(quint8 *entries, int freeEntries) override;
    void SetDefault() override;
    void Repair() override;

    int ErrorKind() const { return Int(kErrorKindOffset); }
    void SetErrorKind(int kind) { SetInt(kErrorKindOffset, kind); }
    int Direction() const { return Int(kDirectionOffset); }
    void SetDirection(int direction) { SetInt(kDirectionOffset, direction); }
};

// What the two SD-TRAN records share: the 12-byte legacy SD setting at byte
// 104, edited whole by the legacy SD editor.
class cUHSII_SDLegacyTrigData : public cUHSII_TrigBuilder
{
public:
    static constexpr int kSize = 120;
    static constexpr int kSettingOffset = 104;

    // Bytes 104..115 in order.
    void GetTrigSetting(quint8 *out) const;

    quint8 TokenValue(int i) const { return Byte(kSettingOffset + LegacySdTrigSetting::kTokenValue + i); }
    quint8 TokenMask(int i) const { return Byte(kSettingOffset + LegacySdTrigSetting::kTokenMask + i); }
    quint8 ListIndex() const { return Byte(kSettingOffset + LegacySdTrigSetting::kListIndex); }
    quint8 ListKind() const { return Byte(kSettingOffset + LegacySdTrigSetting::kListKind); }

    void SetDefault() override;
    void Repair() override;

protected:
    cUHSII_SDLegacyTrigData(quint8 *bytes, quint8 listKind)
        : cUHSII_TrigBuilder(bytes, kSize), m_listKind(listKind)
    {
    }
    cUHSII_SDLegacyTrigData(const cUHSII_SDLegacyTrigData &) = default;
    cUHSII_SDLegacyTrigData &operator=(const cUHSII_SDLegacyTrigData &) = default;

    // The chosen list entry's name up to, not including, the first `stop`
    // (all of it without one).
    QString NameUpTo(QChar stop) const;
    void AppendToken(quint8 *entry);

private:
    quint8 m_listKind;
};

// SD-TRAN command: the legacy SD command token on lane 0.
class cUHSII_SD_CMDTrigData : public cUHSII_SDLegacyTrigData
{
public:
    explicit cUHSII_SD_CMDTrigData(quint8 *bytes) : cUHSII_SDLegacyTrigData(bytes, 0) {}
    cUHSII_SD_CMDTrigData(const cUHSII_SD_CMDTrigData &) = default;
    cUHSII_SD_CMDTrigData &operator=(const cUHSII_SD_CMDTrigData &) = default;

    QString GetTrigText() const override;
    int BuildTrigPattern(quint8 *entries, int freeEntries) override;
    // Takes all 12 bytes.
    void SetTrigSetting(const quint8 *setting);
};

// SD-TRAN response: the legacy SD response token on lane 1, or a NACK, as
// the response choice says. The choice (bytes 116..119 of the record) is the
// settings page's and is kept by SetDefault.
class cUHSII_SD_RESTrigData : public cUHSII_SDLegacyTrigData
{
public:
    static constexpr int kResponseChoiceOffset = 116; // i32: 0 none, 1 "NACK=0", 2 "NACK=1"

    explicit cUHSII_SD_RESTrigData(quint8 *bytes) : cUHSII_SDLegacyTrigData(bytes, 1) {}
    cUHSII_SD_RESTrigData(const cUHSII_SD_RESTrigData &) = default;
    cUHSII_SD_RESTrigData &operator=(const cUHSII_SD_RESTrigData &) = default;

    QString GetTrigText() const override;
    int BuildTrigPattern(quint8 *entries, int freeEntries) override;
    void Repair() override;
    // Takes bytes 0..10; the list kind stays the response list.
    void SetTrigSetting(const quint8 *setting);

    int ResponseChoice() const { return Int(kResponseChoiceOffset); }
    void SetResponseChoice(int choice) { SetInt(kResponseChoiceOffset, choice); }
};

// The six records of one settings block, as the settings object uses them.
class UHSIITrigConditions
{
public:
    explicit UHSIITrigConditions(quint8 *block);
    UHSIITrigConditions(const UHSIITrigConditions &) = delete;
    UHSIITrigConditions &operator=(const UHSIITrigConditions &) = delete;

    cUHSII_CM_CCMDTrigData &Ccmd() { return m_ccmd; }
    cUHSII_CM_DCMDTrigData &Dcmd() { return m_dcmd; }
    cUHSII_CM_RESTrigData &Res() { return m_res; }
    cUHSII_MSGTrigData &Msg() { return m_msg; }
    cUHSII_SD_CMDTrigData &SdCommand() { return m_sdCommand; }
    cUHSII_SD_RESTrigData &SdResponse() { return m_sdResponse; }
    // By the index of its enable (UHSIILayout::Condition); null outside 0..5.
    cUHSII_TrigBuilder *At(int condition);

    // The settings' reset: every record's defaults and the response choice 0.
    void SetDefaults();
    // After a stored block was loaded (cUHSII_TrigBuilder::Repair of each).
    void Repair();
    // Packs the enabled records (the block's enable bytes) in the order of
    // their enables, DCMD, CCMD, MSG, RES, SD command, SD response, into the
    // free entries; returns the number of entries written.
    int PackEnabled(quint8 *entries, int freeEntries);

private:
    quint8 *m_block;
    cUHSII_CM_CCMDTrigData m_ccmd;
    cUHSII_CM_DCMDTrigData m_dcmd;
    cUHSII_CM_RESTrigData m_res;
    cUHSII_MSGTrigData m_msg;
    cUHSII_SD_CMDTrigData m_sdCommand;
    cUHSII_SD_RESTrigData m_sdResponse;
};
