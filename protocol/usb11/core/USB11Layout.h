#pragma once

#include <QtGlobal>

// The USB 1.1 module's blocks, row values and codes: id 760 (reported
// 1760), the 416-byte parameter block, the 544-byte device configuration
// block and the 52-byte filter block. Little-endian throughout. The record
// bits are the shared byte record (ByteRecordFields).
namespace USB11Layout {
constexpr int kBaseId = 760;
constexpr int kReportedId = kBaseId + 1000;
// The data-rate detection reads 14 line-state bits.
constexpr int kDetectionWidth = 14;

// Parameter block.
constexpr int kParamSize = 416;
constexpr int kModeCodeOffset = 400;  // u32, always 6
constexpr int kFullSpeedOffset = 404; // u32: 1 full speed, 0 low speed
constexpr int kDpChannelOffset = 408; // u32
constexpr int kDnChannelOffset = 412; // u32
constexpr int kModeCode = 6;
constexpr int kDefaultThreshold = 1600;
constexpr quint64 kFullSpeedSampleRate = 200000000;
constexpr quint64 kLowSpeedSampleRate = 100000000;
constexpr quint32 kFullSpeedRate = 12000000;
constexpr quint32 kLowSpeedRate = 1500000;
// A chosen rate above this is full speed.
constexpr quint32 kFullSpeedAbove = 2000000;
// The full-speed bit time is taken against this rate.
constexpr quint32 kFullSpeedTimeBase = 1500000;
// Channels the stored block may name (the instrument's LA channels).
constexpr int kChannelLimit = 64;

// Configuration block sent with device command 1.
constexpr int kConfigSize = 544;
constexpr int kConfigDpOffset = 8;
constexpr int kConfigDnOffset = 9;
constexpr int kConfigBitTimeOffset = 137;
constexpr int kConfigHalfBitOffset = 138;
constexpr int kConfigSpeedOffset = 139;
constexpr int kConfigModeOffset = 140;

// Filter block.
constexpr int kFilterSize = 52;
constexpr int kEnabledOffset = 4;
constexpr int kHideOffset = 40; // + PID code 0-9, a byte each

// Row values (value i fills column i + 1).
enum Field
{
    PidField = 0,
    AddressField = 1,
    EndpointField = 2,
    DataField = 3,
    ErrorField = 4,
    InformationField = 5,
};

// PID codes of the PID column; 10 and 11 have no PID byte.
enum PidCode
{
    SofCode = 0,
    InCode = 1,
    OutCode = 2,
    SetupCode = 3,
    Data0Code = 4,
    Data1Code = 5,
    AckCode = 6,
    NackCode = 7,
    StallCode = 8,
    PreCode = 9,
    InvalidPidCode = 10,
    EopCode = 11,
    CodeCount = 12,
};
constexpr int kHideFlagCount = 10;

// PID bytes as received.
constexpr quint8 kSofPid = 0xA5;
constexpr quint8 kInPid = 0x69;
constexpr quint8 kOutPid = 0xE1;
constexpr quint8 kSetupPid = 0x2D;
constexpr quint8 kData0Pid = 0xC3;
constexpr quint8 kData1Pid = 0x4B;
constexpr quint8 kAckPid = 0xD2;
constexpr quint8 kNackPid = 0x5A;
constexpr quint8 kStallPid = 0x1E;
constexpr quint8 kPrePid = 0x3C;

// The instrument's error codes 1-5 (6 and 7 carry no text).
enum ErrorCode
{
    NoError = 0,
    PidError = 1,
    Crc5Error = 2,
    Crc16Error = 3,
    EopError = 4,
    BitStuffingError = 5,
};
} // namespace USB11Layout
