#pragma once

#include <QtGlobal>

// The SVID module's record fields, blocks and row values: id 780 (reported
// 1780), the 576-byte parameter block, the 216-byte device configuration
// block, the 274-byte bus descriptor and the 144-byte filter block.
// Little-endian throughout.
namespace SVIDLayout {
constexpr int kBaseId = 780;
constexpr int kReportedId = kBaseId + 1000;

// Firmware data record: the fields in bits 0-14, the line levels from bit
// 16 (SClk, SData, Alert at bits 16-18, declared, not read). The trigger
// mark is the word's bit 30 (the head's bit 28).
constexpr int kLineBit = 16;
constexpr int kLevelCount = 3;
constexpr quint32 kByteMask = 0xFF;     // bits 0-7: one frame byte
constexpr quint32 kAlertBit = 1u << 8;  // the Alert line was asserted
constexpr quint32 kEndBit = 1u << 9;    // the transaction ends here
constexpr quint32 kStartBit = 1u << 10; // a transaction starts here
constexpr quint32 kValidBit = 1u << 11; // bits 0-7 carry a frame byte
constexpr int kErrorShift = 12;         // bits 12-14: the firmware's error code
constexpr quint32 kErrorMask = 7;
constexpr quint32 kSpareBit = 1u << 15; // declared, not read
// Levels, as bit numbers of the record.
enum Level
{
    SClkLevel = 16,
    SDataLevel = 17,
    AlertLevel = 18,
};

// Firmware error codes (the Error cell's texts).
enum ErrorCode
{
    NoError = 0,
    EndPatternError = 1,
    ParityError = 2,
    Vcc1Error = 3,
    Vcc2Error = 4,
};

// A transaction: master frame and VR response in five bytes, the fifth
// carrying only its low four bits. The collector holds 1,024 bytes; a
// frame that fills it stops there and later bytes are dropped until the
// next start.
constexpr int kFrameBytes = 5;
constexpr int kMaxFrameBytes = 1024;
constexpr int kAddressCount = 16;

// Command codes (5 bits).
enum Command
{
    ExtendedCommand = 0x00,
    SetVidFastCommand = 0x01,
    SetVidSlowCommand = 0x02,
    SetVidDecayCommand = 0x03,
    SetPsCommand = 0x04,
    SetRegAdrCommand = 0x05,
    SetRegDatCommand = 0x06,
    GetRegCommand = 0x07,
    TestModeCommand = 0x08,
    SetWpCommand = 0x09,
    FirstVendorCommand = 0x0A,
};
constexpr int kCommandCount = 32;
constexpr int kNamedCommandCount = 0x14;

// Acknowledge codes (2 bits).
enum Ack
{
    ErrorAck = 0,
    NakAck = 1,
    AckAck = 2,
    RejectAck = 3,
};

// PWM specification indices of the decoder (three bits per address); the
// settings page's list has 13 entries, its entries 8-12 packed onto 0-4.
constexpr int kSpecCount = 8;
constexpr int kSettingSpecCount = 13;
constexpr int kMultipleSpecCount = 7;
constexpr int kSpecVR126 = 2; // the × 120 slew rule, the slow selector
constexpr int kSpecIMVP8 = 4; // slow divisor 2

// Blocks.
constexpr int kParamSize = 576;
constexpr int kConfigSize = 216;
constexpr int kConfigBufferSize = 374;
constexpr int kTrigBlockKind = 23;
constexpr int kConfigProtocolBytes = 15;
constexpr int kDescriptorSize = 274;
constexpr int kFilterSize = 144;
constexpr int kMaxConditions = 8;

// Row values (value k is column k + 1 of the packet list).
enum Field
{
    AddressField = 0,
    CommandField = 1,
    MasterPayloadField = 2,
    SlavePayloadField = 3,
    AckField = 4,
    ErrorField = 5,
    InformationField = 6,
};
constexpr int kFieldCount = 7;  // the values
constexpr int kColumnCount = 8; // Timestamp and the values

// Row colours; the trigger icon adds kRowTrigger.
constexpr quint8 kColourDefault = 15;
constexpr quint8 kColourSetVid = 2;
constexpr quint8 kColourRegister = 3;
constexpr quint8 kColourVcc = 4;
constexpr quint8 kColourNoAck = 7;
constexpr quint8 kColourError = 0;
constexpr quint8 kRowTrigger = 0x80;

// A pending VCC row reaches the list on every tenth update.
constexpr int kVccRowEvery = 10;

// The descriptor and bus names.
constexpr const char *kDescriptorLabel = "SVID";
constexpr const char *kTrigDescriptorName = "SVI";
} // namespace SVIDLayout
