#pragma once

#include <QtGlobal>

// The UHS-II module's blocks, record bits and row values: id 330 (reported
// 1330), the 15,520-byte settings block, the 679-byte device configuration
// block with its 47 protocol bytes and 62-byte condition entries, and the
// 84-byte filter block. Little-endian throughout.
namespace UHSIILayout {
constexpr int kBaseId = 330;
constexpr int kReportedId = kBaseId + 1000;

// Settings block: the common 400-byte header, then the UHS-II part.
constexpr int kParamSize = 15520;
constexpr quint64 kDefaultSampleRate = 2000000000ull;
constexpr int kDefaultThreshold = 1600;

constexpr int kHeaderByte8Offset = 8;        // u8, 1
constexpr int kThresholdOffset = 10;         // u16 mV
constexpr int kSampleRateOffset = 16;        // u64 Hz
constexpr int kIncludeWaveformOffset = 28;   // u8, 0: waveform flag of the decoder start
constexpr int kWord32Offset = 32;            // u64, 0
constexpr int kWord40Offset = 40;            // u64, 0
constexpr int kFlagBitsOffset = 48;          // u8: bit 0 set, bits 1-3 clear
constexpr int kModeFlagsOffset = 56;         // u8: bits 0-2 set; bit 0 HighRateMode
constexpr quint8 kHighRateModeBit = 1u << 0;
constexpr int kHeaderByte240Offset = 240;    // u8, 1
constexpr int kHeaderWord244Offset = 244;    // u32, 0
constexpr int kCustomProbeUsedOffset = 248;  // u8
constexpr int kCustomProbeKindOffset = 252;  // u32: 0 NAND channel block, else the custom block
constexpr int kHeaderWord264Offset = 264;    // u32, 50

constexpr int kLogFilterOffset = 400;        // 6 x u8: SYN, BSYN, DIR, LIDL, DIDL, EIDL
constexpr int kLogFilterCount = 6;
constexpr int kChkEraseBusyOffset = 406;     // u8 "CMD38 Busy Period"
constexpr int kTrigPacketTypeErrorOffset = 407;
constexpr int kTrigCrc16ErrorOffset = 408;
constexpr int kChkReadBusyOffset = 409;      // u8 "CMD18 Busy Period"
constexpr int kChkWriteBusyOffset = 410;     // u8 "CMD25 Busy Period"
constexpr int kVdd1DropCopyOffset = 411;
constexpr int kVdd2DropCopyOffset = 412;
constexpr int kTriggerOnOffset = 413;        // u8 "Trigger On"
constexpr int kCondEnableOffset = 414;       // 6 x u8, by condition index
constexpr int kVdd1CheckOffset = 424;        // u8 "VDD1 Drop"
constexpr int kVdd2CheckOffset = 425;        // u8 "VDD2 Drop"
constexpr int kVdd2LowOffset = 428;          // u32, 10 mV
constexpr int kVdd2HighOffset = 432;
constexpr int kVdd1LowOffset = 436;
constexpr int kVdd1HighOffset = 440;
constexpr int kReadBusyValueOffset = 444;    // u32, CMD18
constexpr int kReadBusyUnitOffset = 448;     // u32 unit code 0 ps .. 4 s
constexpr int kWriteBusyValueOffset = 452;   // CMD25
constexpr int kWriteBusyUnitOffset = 456;
constexpr int kEraseBusyValueOffset = 460;   // CMD38
constexpr int kEraseBusyUnitOffset = 464;
constexpr int kLogDataLengthLimitOffset = 468; // u32: 1 << index, or 32767
constexpr int kCustomChannelsOffset = 472;   // 4,704 bytes: custom (LA) channel block
constexpr int kCustomChannelsSize = 4704;
constexpr int kNandChannelsOffset = 5176;    // 9,216 bytes: NAND channel block
constexpr int kNandChannelsSize = 9216;

// The six condition records, in the order of their enables.
enum Condition
{
    DcmdCondition = 0,     // CM-TRAN DCMD
    CcmdCondition = 1,     // CM-TRAN CCMD
    MsgCondition = 2,      // MSG
    ResCondition = 3,      // CM-TRAN RES
    SdCommandCondition = 4,
    SdResponseCondition = 5,
};
constexpr int kConditionCount = 6;
constexpr int kCcmdConditionOffset = 14392;  // 256 bytes
constexpr int kDcmdConditionOffset = 14648;  // 256 bytes
constexpr int kResConditionOffset = 14904;   // 256 bytes
constexpr int kMsgConditionOffset = 15160;   // 112 bytes
constexpr int kSdCommandConditionOffset = 15272;  // 120 bytes
constexpr int kSdResponseConditionOffset = 15392; // 116 bytes
constexpr int kCcmdConditionSize = 256;
constexpr int kDcmdConditionSize = 256;
constexpr int kResConditionSize = 256;
constexpr int kMsgConditionSize = 112;
constexpr int kSdCommandConditionSize = 120;
constexpr int kSdResponseConditionSize = 116;
constexpr int kConditionIdentityBytes = 8;   // carry no setting; zero on write, ignored on load

constexpr int kResponseChoiceOffset = 15508; // u32: 0 "No RES", 1 "NACK=0", 2 "NACK=1"
constexpr int kUnchangedOffset = 15512;      // u8, 1

constexpr quint32 kDefaultVdd2Low = 170;
constexpr quint32 kDefaultVdd2High = 195;
constexpr quint32 kDefaultVdd1Low = 270;
constexpr quint32 kDefaultVdd1High = 360;
constexpr quint32 kDefaultBusyValue = 10;
constexpr quint32 kDefaultBusyUnit = 3; // ms
constexpr quint32 kMaxBusyUnit = 4;
constexpr quint32 kDefaultLogDataLengthLimit = 32767;
constexpr quint32 kMaxBusyCount = 0xFFFFFF;

// Device configuration block sent with command 1.
constexpr int kConfigSize = 679;
constexpr int kConfigArraySize = 682;
constexpr int kConfigChannelOffset = 8;
constexpr int kConfigChannelBytes = 40; // entries 0-9: channels 20-29 mapped, then 255
constexpr int kConfigChannels = 10;
constexpr int kFirstConfigChannel = 20;
constexpr int kConfigProgramOffset = 48;
constexpr int kConfigPartOffset = 137;
constexpr int kConfigPartSize = 47;
constexpr int kConfigEntriesOffset = 184;
constexpr int kConfigEntrySize = 62;
constexpr int kMaxConfigEntries = 7;
constexpr quint32 kMonitorSelector = 0x12349876u;  // no condition entries
constexpr quint32 kMonitorSelector2 = 0x12349878u; // mode bit 4, conditions kept

// The protocol bytes (offsets inside their 47 bytes).
constexpr int kPartMode = 0;             // bits 0-2 set; bit 4 the second monitor variant
constexpr quint8 kPartModeBits = 7;
constexpr quint8 kPartMonitorBit = 1u << 4;
constexpr int kPartChecks = 1;           // bit 0 CMD25, 1 CMD18, 2 CRC16, 3 packet type, 4 CMD38
constexpr quint8 kCheckWriteBusy = 1u << 0;
constexpr quint8 kCheckReadBusy = 1u << 1;
constexpr quint8 kCheckCrc16 = 1u << 2;
constexpr quint8 kCheckPacketType = 1u << 3;
constexpr quint8 kCheckEraseBusy = 1u << 4;
constexpr int kPartReadBusyCount = 2;    // 3 bytes, low first
constexpr int kPartWriteBusyCount = 6;
constexpr int kPartEraseBusyCount = 10;
constexpr int kPartVdd2Low = 13;         // u16 codes, then the control word
constexpr int kPartVdd2High = 15;
constexpr int kPartVdd2Control = 17;
constexpr int kPartVdd1Low = 19;
constexpr int kPartVdd1High = 21;
constexpr int kPartVdd1Control = 23;
constexpr int kPartLengthWord = 25;      // u16: bits 0-14 the log's data-length limit
constexpr int kPartLogFilterWord = 29;   // u16: field i in bits 2i..2i+1
constexpr quint16 kDefaultLogFilterWord = 0x0A80;

// Firmware records: the narrow form, data bits 0-23 and the line bit 24.
// One data word carries one lane's symbol: bits 0-15 as below, bit 16 the
// lane (1 = D1). A symbol on both lanes comes as two words, D0 first, the
// second at tick delta 0.
constexpr quint32 kSymByteMask = 0xFF;   // bits 0-7
constexpr quint32 kFlagRaw = 1u << 8;    // the byte is a raw byte (only 0xF7 kept)
constexpr quint32 kFlagControl = 1u << 9;
constexpr quint32 kFlagLineState = 1u << 10;
constexpr quint32 kFlagLevel = 1u << 11;
constexpr int kLaneCodeShift = 12;       // bits 12-14
constexpr quint32 kLaneCodeMask = 7;
constexpr quint32 kNoSignalLaneCode = 7;
constexpr quint32 kLanePresent = 1u << 15;
constexpr quint32 kLaneBit = 1u << 16;   // 1: the symbol is D1's
constexpr quint8 kRawByte = 0xF7;

// Row kinds of a lane (the row-kind text table's codes).
enum RowKind
{
    NoKind = 0,
    StbH = 1,
    StbL = 2,
    Syn = 3,
    Bsyn = 4,
    Dir = 5,
    Lidl = 6,
    Didl = 7,
    Sdb = 8,
    Edb = 9,
    Sop = 10,
    Eop = 11,
    CcmdN = 12,
    DcmdN = 13,
    ResN = 14,
    DataN = 15,
    MsgN = 16,
    CcmdS = 17,
    DcmdS = 18,
    ResS = 19,
    DataS = 20,
    MsgS = 21,
    TestMode = 22,
    Reserved = 23,
    FramingError = 24, // the decoder's own: a 2L-HD half that broke the framing rule
};
constexpr int kRowKindTexts = 24;
constexpr int kKindErrorMark = 0x80;

// Row values (the column table's values).
enum Field
{
    HostField = 0,        // "Host(D0)": lane 0 kind (+0x80 marked)
    CardField = 1,        // "Card(D1)"
    EventField = 2,
    DataField = 3,        // raw data: byte 3, 4 key bytes, the packet bytes
    InformationField = 4,
    RangeField = 5,
    FrequencyField = 6,
};
constexpr quint8 kDefaultRowFlags = 15;
constexpr quint8 kErrorIconFlag = 0x80;

constexpr int kPacketBufferSize = 20480;
constexpr int kMaxDetailBytes = 10240; // detail text for fewer bytes only
constexpr int kRegisterEntries = 4096;

// Filter block.
constexpr int kFilterSize = 84;
constexpr int kFilterActiveOffset = 4;
constexpr int kLssFilterOnOffset = 40;
constexpr int kLssHideOffset = 41;       // 6 bytes: SYN, BSYN, DIR, LIDL, DIDL, SDB/EDB
constexpr int kLssLaneOffset = 47;       // 6 bytes: 0 either, 1 both, 2 D0, 3 D1
constexpr int kLssSymbols = 6;
constexpr int kCmTranFilterOnOffset = 53;
constexpr int kCmTranHideOffset = 54;    // 8 bytes: CCMD, DCMD, RES, DATA, AMSG, FCREQ, FCRDY, STAT
constexpr int kCmTranEntries = 8;
constexpr int kSdTranFilterOnOffset = 70;
constexpr int kSdTranHideOffset = 71;    // 5 bytes: CCMD, DCMD, RES, DATA, a stored fifth
constexpr int kSdTranEntries = 5;
constexpr int kHideVdd1Offset = 81;
constexpr int kHideVdd2Offset = 82;
constexpr int kHideRepeatsOffset = 83;
} // namespace UHSIILayout
