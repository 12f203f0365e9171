#pragma once

#include <QtGlobal>

// The LIN module's blocks, row values and codes: id 680 (reported 1680),
// the 432-byte parameter block, the 544-byte device configuration block
// and the 64-byte filter block. Little-endian throughout. The record bits
// are the shared byte record (ByteRecordFields; the start bit is the break).
namespace LINLayout {
constexpr int kBaseId = 680;
constexpr int kReportedId = kBaseId + 1000;
// The data-rate detection reads 14 line-state bits.
constexpr int kDetectionWidth = 14;

// Parameter block.
constexpr int kParamSize = 432;
constexpr int kModeCodeOffset = 400; // u32, always 5
constexpr int kBaudOffset = 404;     // u32
constexpr int kVersionOffset = 408;  // u32: 0 V1.3, 1 V2.2
constexpr int kChecksumOffset = 412; // u32: 0 classic ("Normal"), 1 enhanced
constexpr int kPolarityOffset = 416; // u32: 0 low input, 1 high input
constexpr int kChannelOffset = 428;  // u32
constexpr int kModeCode = 5;
constexpr int kDefaultVersion = 1;
constexpr int kDefaultThreshold = 1600;
constexpr quint64 kDefaultSampleRate = 10000000;
// The instrument's LA channels a stored block may name.
constexpr int kChannelLimit = 64;
// The rates the LIN engine takes: the bus's slowest preset up to the
// fastest the page allows.
constexpr qint64 kLowestBaud = 300;
constexpr qint64 kHighestBaud = 5000000;

// Configuration block sent with device command 1.
constexpr int kConfigSize = 544;
constexpr int kConfigFormatOffset = 138;
constexpr quint8 kFormatFixedBits = 0x1E;
constexpr quint8 kPolarityBit = 0x80;
constexpr quint8 kEnhancedBit = 0x40;
constexpr quint8 kVersionBit = 0x20;

// Bus descriptor words.
constexpr quint32 kDescriptorDecoder = 0x00543210;
constexpr quint16 kDescriptorOptions = 0x0081;
constexpr quint16 kDescriptorEnhanced = 0x2000;
constexpr quint16 kDescriptorV13 = 0x0002;

// Filter block.
constexpr int kFilterSize = 64;
constexpr int kEnabledOffset = 4;
constexpr int kHideIdOffset = 40;
constexpr int kHidePidOffset = 41;
constexpr int kHideDataOffset = 42;
constexpr int kIdValueOffset = 44;
constexpr int kPidValueOffset = 48;
constexpr int kDataValueOffset = 52;

// Row values (value i fills column i + 1).
enum Field
{
    IdField = 0,
    DataField = 1,
    ChecksumField = 2,
    AsciiField = 3,
    InformationField = 4,
};

// The instrument's status codes (5-7 carry no text).
enum StatusCode
{
    NoError = 0,
    SyncError = 1,
    ParityError = 2,
    ChecksumError = 3,
    StopBitError = 4,
};

// The frame buffer; bytes beyond it are counted, not stored.
constexpr int kFrameCapacity = 1024;
constexpr quint8 kSyncByte = 0x55;
} // namespace LINLayout
