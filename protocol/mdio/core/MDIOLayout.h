#pragma once

#include <QtGlobal>

// The MDIO module's blocks, record fields and row values: id 690 (reported
// 1690), the 416-byte parameter block, the 374-byte device configuration
// block and the 92-byte filter block. Little-endian throughout.
namespace MDIOLayout {
constexpr int kBaseId = 690;
constexpr int kReportedId = kBaseId + 1000;
// The MDC and MDIO levels sit from bit 12 of a data record.
constexpr int kLineBit = 12;

// Parameter block.
constexpr int kParamSize = 416;
constexpr int kOptionBitOffset = 400; // int32
constexpr int kMdcChannelOffset = 404;
constexpr int kMdioChannelOffset = 408;
constexpr int kBypassOffset = 412; // byte: turnaround errors are not reported
constexpr int kDefaultOptionBit = 6;
constexpr int kMaxOptionBit = 7;
constexpr int kDefaultMdcChannel = 0;
constexpr int kDefaultMdioChannel = 1;
constexpr int kMaxChannel = 127;
constexpr int kDefaultThreshold = 1600;
constexpr quint64 kDefaultSampleRate = 50000000;

// Bus descriptor.
constexpr quint32 kDescriptorWord5 = 0x65543210u;
constexpr quint32 kDescriptorWord9 = 26;

// Configuration block sent with device command 1.
constexpr int kConfigSize = 374;
constexpr int kConfigMdcOffset = 8;
constexpr int kConfigMdioOffset = 9;
constexpr int kConfigOptionOffset = 137;
constexpr quint8 kConfigBypassBit = 0x10;

// Filter block.
constexpr int kFilterSize = 92;
constexpr int kEnabledOffset = 4;
constexpr int kPhyValueOffset = 40;
constexpr int kPhyNotOffset = 44;
constexpr int kPhyOnOffset = 48;
constexpr int kRegValueOffset = 52;
constexpr int kRegNotOffset = 56;
constexpr int kRegOnOffset = 60;
constexpr int kDataValueOffset = 64;
constexpr int kDataNotOffset = 68;
constexpr int kDataOnOffset = 72;
constexpr int kHideWriteOffset = 76;
constexpr int kHideReadOffset = 80;
constexpr int kHideAddressOffset = 84;
constexpr int kHideReadIncOffset = 88;

// Firmware data record.
constexpr quint32 kByteMask = 0xFF;
constexpr quint32 kEndBit = 1u << 8;
constexpr quint32 kStartBit = 1u << 9;
constexpr quint32 kValidBit = 1u << 10;
constexpr quint32 kTaErrorBit = 1u << 11;
constexpr int kFrameBytes = 4;
constexpr int kMaxFrameBytes = 1024;

// Row values (field i is column i + 1).
enum Field
{
    StField = 0,
    OpField = 1,
    PhyField = 2,
    RegField = 3,
    DataField = 4,
    ErrorField = 5,
    InfoField = 6,
};
constexpr quint8 kRowFlagDefault = 15;
constexpr quint8 kRowFlagError = 0;

// Frame start codes (ST).
constexpr int kClause45 = 0;
constexpr int kClause22 = 1;
constexpr int kDeviceTypeCount = 6;

// Statistics: the rows of one PHY group after its PHY row.
enum StatOperation
{
    NoOperation = -1,
    ReadOperation = 0,
    WriteOperation = 1,
    AddressOperation = 2,
    ReadIncOperation = 3,
    OperationCount = 4,
};
constexpr int kGroupRows = 1 + OperationCount;
} // namespace MDIOLayout
