#pragma once

#include "protocol/i2c/core/I2CLayout.h"

#include <QtGlobal>

// The blocks, record fields and row values that the SMBus module (id 750,
// reported 1750) and the PMBus module (id 710, reported 1710) share: one
// 424-byte parameter layout with two default sets, the 548-byte device
// configuration block of the I2C family, the 274-byte bus descriptor and the
// 76-byte filter blocks. Little-endian throughout.
namespace SMBusLayout {
constexpr int kSMBusBaseId = 750;
constexpr int kSMBusReportedId = kSMBusBaseId + 1000;
constexpr int kPMBusBaseId = 710;
constexpr int kPMBusReportedId = kPMBusBaseId + 1000;
// The record is I2C's: fields in bits 0-12, bit 13 the instrument's error
// flag, channel levels from bit 14.
constexpr int kLineBit = I2CLayout::kLineBit;
constexpr int kDetectionCode = I2CLayout::kDetectionCode;

// Parameter block.
constexpr int kParamSize = 424;
constexpr int kOptionBitOffset = 400;    // int32: bit number of the config block's option byte
constexpr int kClockChannelOffset = 404; // int32: SMBCLK
constexpr int kDataChannelOffset = 408;  // int32: SMBDAT
constexpr int kAddrModeOffset = 412;     // int32: 0 7-bit, 1 7-bit with R/W in the address
constexpr int kPecOffset = 416;          // int32: 1 = PEC checking on
constexpr int kReservedOffset = 420;     // int32, zero
static_assert(kReservedOffset + 4 == kParamSize, "the protocol part fills the block");

enum AddrMode
{
    SevenBit = 0,
    SevenBitWithRw = 1,
};

constexpr int kDefaultOptionBit = 5;
constexpr int kMaxOptionBit = 7;
constexpr int kMaxChannel = 127;
constexpr int kDefaultThreshold = 1600;
constexpr quint64 kDefaultSampleRate = 10000000;
constexpr int kPortClock = I2CLayout::kPortScl; // the instrument's own port
constexpr int kPortData = I2CLayout::kPortSda;
constexpr quint16 kPortMaskOwnPort = I2CLayout::kPortMaskOwnPort;

// The default sets: SMBus on two logic channels, PMBus on the own port.
struct Defaults
{
    bool ownPort;
    int clockChannel;
    int dataChannel;
    quint16 portMask;
};
constexpr Defaults kSMBusDefaults = {false, 0, 1, 0};
constexpr Defaults kPMBusDefaults = {true, kPortClock, kPortData, kPortMaskOwnPort};

// Device configuration block sent with device command 1: I2C's.
constexpr int kConfigSize = I2CLayout::kConfigSize;
constexpr int kConfigClockOffset = I2CLayout::kConfigSclOffset;
constexpr int kConfigDataOffset = I2CLayout::kConfigSdaOffset;
constexpr int kConfigOptionOffset = I2CLayout::kConfigOptionOffset;

// Bus descriptor of the conversion to an LA page.
constexpr int kDescriptorPortClock = I2CLayout::kDescriptorPortScl;
constexpr int kDescriptorPortData = I2CLayout::kDescriptorPortSda;
constexpr quint32 kSMBusDescriptorModeWithRw = 0x1000; // @1 in addressing mode 1
constexpr quint32 kSMBusDescriptorWord5 = 0x101BA5;
constexpr quint32 kSMBusDescriptorWord9 = 0x643DC;
constexpr quint16 kSMBusDescriptorPecBit = 4; // @14, beside bit 0
constexpr quint16 kSMBusDescriptorTail = 2;   // @272
constexpr quint32 kPMBusDescriptorWord5 = 78352;
constexpr quint32 kPMBusDescriptorWord9 = 765029;
constexpr quint8 kPMBusDescriptorPecBit = 2;    // @14
constexpr quint8 kPMBusDescriptorWithRwBit = 4; // @14
constexpr quint8 kPMBusDescriptorTail = 1;      // @272

// Filter blocks: SMBus and PMBus share the head; the byte conditions after
// the command condition differ (PMBus has no SPD condition).
constexpr int kFilterSize = 76;
constexpr int kEnabledOffset = 4;      // byte
constexpr int kAddressValueOffset = 40; // int32
constexpr int kAddressNotOffset = 44;  // int32
constexpr int kAddressOnOffset = 48;   // byte
constexpr int kCommandValueOffset = 52; // int32
constexpr int kCommandNotOffset = 56;  // int32
constexpr int kHideWriteOffset = 60;   // int32: 3 hides write rows
constexpr int kHideReadOffset = 64;    // int32: 2 hides read rows
constexpr int kCommandOnOffset = 68;   // byte

// Record values (value i is column i + 1).
enum Field
{
    StatusField = 0,
    AddressField = 1,
    RwField = 2,
    CommandField = 3, // SMBus
    ByteCountField = 4,
    DataField = 5,
    AsciiField = 6,
    PecField = 7,
    ErrorField = 8,
    InformationField = 9,
};
// PMBus moves the command text behind its extended command.
constexpr int kPMBusExtendedCommandField = 3;
constexpr int kPMBusCommandField = 4;

// Where one bus's filter block and rows keep what the row test reads.
struct FilterLayout
{
    int hideNotSpdOffset; // byte; -1: the bus has no SPD condition
    int hideValidPecOffset;
    int hideInvalidPecOffset;
    int hideAckedOffset;
    int hideNackedOffset;
    int commandField;
};
constexpr FilterLayout kSMBusFilter = {69, 70, 71, 72, 73, CommandField};
constexpr FilterLayout kPMBusFilter = {-1, 69, 70, 71, 72, kPMBusCommandField};

// The Address value: the address (shifted or not by the addressing mode)
// with the address byte's NACK in bit 24.
constexpr quint32 kAddressNackBit = 1u << 24;
constexpr quint32 kAddressMask = 0xFF;
// SPD EEPROMs answer at 7-bit addresses 50h-5Fh.
constexpr int kSpdFirst = 0x50;
constexpr int kSpdLast = 0x5F;

// Codes of the status and RW columns (the code-name entry's texts).
enum Code
{
    StartCode = 0,
    RepeatStartCode = 1,
    ReadCode = 2,
    WriteCode = 3,
};
constexpr int kRowFlagRead = 2;
constexpr int kRowFlagWrite = 3;
constexpr int kRowFlagError = 0;

// What the decoders write for a failed PEC check: the PEC cell carries the
// mark after its byte, the Error cell the name.
constexpr const char *kPecErrorMark = "(Error)";
constexpr const char *kPecErrorName = "PEC";
// The page's capture note, which the PEC conditions never hide.
constexpr const char *kCaptureStartedText = "Capture Started";
} // namespace SMBusLayout
