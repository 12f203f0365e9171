#pragma once

#include <QtGlobal>

// The NAND flash module's blocks, record bits and row values: id 320
// (reported 1320), the 40,784-byte settings block with the embedded 9,216-byte
// NAND channel block, the 476-byte device configuration block with its 75
// protocol bytes and one 33-byte trigger object, and the 488-byte filter
// block. Little-endian throughout.
namespace NANDLayout {
constexpr int kBaseId = 320;
constexpr int kReportedId = kBaseId + 1000;

// Settings block: the common 400-byte header, then the NAND part.
constexpr int kParamSize = 40784;
constexpr quint64 kDefaultSampleRate = 2400000000ull;
constexpr int kDefaultThreshold = 900;

constexpr int kHeaderByte8Offset = 8;       // u8, 0
constexpr int kThresholdOffset = 10;        // u16 mV, 900
constexpr int kThreshold2Offset = 12;       // u16 mV, 0
constexpr int kRowLayoutVersionOffset = 14; // u8: 33 current; 32 layout B; below, layout A
constexpr quint8 kCurrentRowLayout = 33;
constexpr quint8 kLayoutBVersion = 32;
constexpr int kSampleRateOffset = 16;      // u64 Hz
constexpr int kIncludeWaveformOffset = 28; // u8, 1
constexpr int kChannelMaskOffset = 32;     // u64, all ones
constexpr int kWord40Offset = 40;          // i64, -1
constexpr int kFlagBitsOffset = 48;        // u8: bit 0 set, bits 1-3 clear
constexpr int kProbeFlagsOffset = 56;      // u8: bit 0 NAND probe on slot B; bit 1 a VCC detect channel
constexpr quint8 kProbeSlotBBit = 1u << 0;
constexpr quint8 kVccDetectBit = 1u << 1;
constexpr int kHeaderByte57Offset = 57;     // u8, 0
constexpr int kDefaultProbeOffset = 240;    // u8, 1
constexpr int kCustomProbeOffset = 244;     // u32, 0
constexpr int kSecondaryOnOffset = 248;     // u8
constexpr int kSecondaryKindOffset = 252;   // u32: 0 SD, 1 eMMC, 2 logic analyzer
constexpr int kEmmcChannelPageOffset = 256; // u32
constexpr int kSdChannelPageOffset = 260;   // u32
constexpr int kPrimaryOnOffset = 268;       // u8, 1

enum SecondaryKind
{
    SecondarySd = 0,
    SecondaryEmmc = 1,
    SecondaryLa = 2,
};

constexpr int kNandModeOffset = 400; // u32, always 3
constexpr quint32 kNandMode = 3;
constexpr int kSuppressModelRowChangeOffset = 404; // u8
constexpr int kKeepThresholdOffset = 405;          // u8
constexpr int kTriggerOnOffset = 406;              // u8 "Trigger On"
constexpr int kCmdAddrDataTriggerOffset = 407;     // u8 "CMD/ADDR/DATA"
constexpr int kTrigCmdValueOffset = 408;           // u32
constexpr int kTrigCmdMaskOffset = 412;            // u32
constexpr int kTrigRowAddrOffset = 416;            // 4 x i32
constexpr int kTrigRowAddrMaskOffset = 432;        // 4 x i32
constexpr int kTrigRowAddrBytes = 4;
constexpr int kTrigColAddrOffset = 448;     // 2 x i32
constexpr int kTrigColAddrMaskOffset = 456; // 2 x i32
constexpr int kTrigColAddrBytes = 2;
constexpr int kTrigCmdCountOffset = 464; // i32
constexpr int kTrigCmdCodesOffset = 468; // 8 x i32 (low byte)
constexpr int kTrigCmdMasksOffset = 500; // 8 x i32 (low byte)
constexpr int kTrigCmdSlots = 8;
constexpr int kTrigObjectCmdEntries = 7;     // the object's room
constexpr int kTrigRowAddr3ByteOffset = 532; // u8, 1
constexpr int kTrigColAddrOnOffset = 533;    // u8
constexpr int kTrigAnyCommandOffset = 534;   // u8
constexpr int kTrigDataOffsetOnOffset = 535; // u8
constexpr int kTrigDataOffsetOffset = 536;   // i32
constexpr int kTrigDataCountOffset = 540;    // i32
constexpr int kTrigDataValuesOffset = 544;   // 4 x u32 (low 16 bits)
constexpr int kTrigDataMaskOffset = 560;     // 4 x u32 (low 16 bits)
constexpr int kTrigDataWords = 4;
constexpr int kTrigConditionSetOffset = 576; // u8
constexpr int kBusyCheckOnOffset = 578;      // u8 "Busy time check"
constexpr int kBusyOptionsSetOffset = 579;   // u8
constexpr int kBusyTimeOffset = 584;         // f64, 250.0
constexpr double kDefaultBusyTime = 250.0;
constexpr int kBusyCmdValueOffset = 592; // 4 x i32 (low byte)
constexpr int kBusyCmdMaskOffset = 608;  // 4 x i32
constexpr int kBusyCmdSlots = 4;
constexpr int kBusyTimeUnitOffset = 624;  // i32: 0 ms, 1 us
constexpr int kClockPeriodNsOffset = 632; // f64, 4.0
constexpr double kDefaultClockPeriodNs = 4.0;
constexpr int kSamplePeriodNsOffset = 640; // f64, 1.0
constexpr double kDefaultSamplePeriodNs = 1.0;
constexpr int kChannelsOffset = 648; // 9,216 bytes: cCustNANDData
constexpr int kChannelsSize = 9216;
constexpr int kFilterDataLengthOffset = 9864; // i32, 32766
constexpr int kDefaultFilterDataLength = 32766;
constexpr int kFilterDataLengthOnOffset = 9868;    // u8 "Data Length > "
constexpr int kFilterDataLengthIndexOffset = 9872; // i32, 9
constexpr int kDefaultFilterDataLengthIndex = 9;
constexpr int kLaChannelsOffset = 9876; // 4,700 bytes
constexpr int kLaChannelsSize = 4700;
constexpr int kSdChannelsOffset = 14576; // 4,684 bytes
constexpr int kSdChannelsSize = 4684;
constexpr int kEmmcChannelsOffset = 19260; // 4,684 bytes
constexpr int kEmmcChannelsSize = 4684;
constexpr int kReserved23944Offset = 23944;    // i32, 0
constexpr int kVddLimitCopyOffset = 23948;     // 4 x i32, 0.01 V
constexpr int kCeCountOffset = 23964;          // i32
constexpr int kRemoveReadStatusOffset = 23972; // u8, 1
constexpr int kCommandTextsOffset = 23973;     // 256 x 64 bytes
constexpr int kCommandTexts = 256;
constexpr int kCommandTextSize = 64;
constexpr int kRowCyclesOffset = 40360;     // i32
constexpr int kRowFieldNameOffset = 40364;  // 8 x 16 bytes
constexpr int kRowFieldRangeOffset = 40492; // 8 x 16 bytes
constexpr int kRowFields = 8;
constexpr int kRowFieldTextSize = 16;
constexpr int kRowBitMapOffset = 40620; // 32 x i32, -1 unused
constexpr int kRowBitMapEntries = 32;
constexpr int kRowFieldBitsOffset = 40748;   // 8 x i32
constexpr int kRowAddrDetailsOffset = 40780; // u8 "Set Row Addressing"
constexpr int kMaxRowCycles = 4;

// The supply ranges in 0.01 V: VCC1 low, high, VCC2 low, high.
constexpr int kVddLimits = 4;
constexpr qint32 kDefaultVddRange[kVddLimits] = {270, 360, 170, 195};
constexpr qint32 kMaxVddLimit = 400;

// Fields of the embedded NAND channel block (offsets inside it; add
// kChannelsOffset for the settings block). The block's own fields are named
// by cCustNANDData; these are the ones only this module's settings give.
constexpr int kCbThreshold = 4;    // u16 mV
constexpr int kCbIoChannel = 4636; // 16 x i32
constexpr int kCbIoChannels = 16;
constexpr int kCbBusX8 = 4700;           // i32
constexpr int kCbBusX16 = 4704;          // i32
constexpr int kCbQuickSetup = 4708;      // i32
constexpr int kCbFirstIoChannel = 4716;  // i32
constexpr int kCbQuickSetupText = 4720;  // text
constexpr int kCbControlChannels = 4752; // 7 x i32: CLE, ALE, RE#, WE#, CE#, R/B#, DQS
constexpr int kCbControlCount = 7;
constexpr int kCbCe2On = 4780;            // u8
constexpr int kCbCe2Channels = 4784;      // 4 x i32: CE2#, R/B2#, CE3#, R/B3#
constexpr int kCbCe34On = 4800;           // u8
constexpr int kCbCe4Channels = 4804;      // 2 x i32: CE4#, R/B4#
constexpr int kCbReverseRe = 4812;        // u8
constexpr int kCbReverseDqs = 4813;       // u8
constexpr int kCbIgnoreRb = 4814;         // u8 "Don't care R/B"
constexpr int kCbVccDetectA0 = 4815;      // u8
constexpr int kCbVccDetectA1 = 4816;      // u8
constexpr int kCbVcc1DropTrigger = 4817;  // u8 "VCC1(A0) Drop"
constexpr int kCbVcc2DropTrigger = 4818;  // u8 "VCC2(A1) Drop"
constexpr int kCbVddRange = 4820;         // 4 x i32, 0.01 V
constexpr int kCbBusyCommandBytes = 4836; // 64 bytes
constexpr int kCbBusyCommands = 64;
constexpr int kCbBusyNames = 4900;     // 64 x 32 bytes
constexpr int kCbBusyTimeTexts = 6948; // 64 x 32 bytes
constexpr int kCbBusyTextSize = 32;
constexpr int kCbPartSyncMode = 8996; // u8
constexpr int kCbProbeSlotA = 8998;   // u8, 1
constexpr int kCbPartChosen = 8999;   // u8
constexpr int kCbPartCaption = 9000;  // 64 bytes
constexpr int kCbStartupText = 9064;  // 32 bytes
constexpr int kCbTReaText = 9096;     // 32 bytes
constexpr int kCbTDqsqText = 9128;    // 32 bytes
constexpr int kCbSecondCopies = 9160; // 3 x i32: startupDdr, tReaStep, tDqsqStep
constexpr int kCbStartupDdr = 9172;   // u8
constexpr int kCbTReaStep = 9176;     // i32: tREA = (step + 1) x 5 ns
constexpr int kCbTDqsqStep = 9180;    // i32: tDQSQ = (step + 1) x 0.5 ns
constexpr int kCbVendorIndex = 9184;  // i32: 0-9 built-in lists, 10 custom file
constexpr int kCbPartIndex = 9188;    // i32
constexpr int kCbDiffDqs = 9204;      // u8
constexpr int kCbSingleRb = 9212;     // u8 "Single R/B# "
constexpr qint32 kDefaultTReaStep = 5;
constexpr int kVendorLists = 10; // built-in lists 0-9
constexpr int kCustomVendorIndex = 10;
constexpr int kMaxPartIndex = 64;         // a list holds at most 65 parts
constexpr int kDescriptorPartBits = 0x3F; // six bits of the descriptor
constexpr int kDescriptorVendorBits = 0x0F;

// Device configuration block sent with command 1.
constexpr int kConfigSize = 476;
constexpr int kConfigChannelOffset = 8;
constexpr int kConfigChannelBytes = 40;
constexpr int kConfigProgramOffset = 48;
constexpr int kConfigPartOffset = 137;
constexpr int kConfigPartSize = 75;
constexpr int kConfigObjectOffset = 212;
constexpr int kConfigObjectSize = 33;
constexpr int kTriggerKind = 17;
// Channel list entries.
constexpr int kConfigIoEntry = 7;   // I/O0-15 at 7-22
constexpr int kConfigCe2Entry = 23; // CE2#, R/B2#, then CE3#, R/B3#, CE4#, R/B4#
constexpr int kConfigBaseChannels = 23;
constexpr int kConfigMaxChannels = 29;
constexpr quint8 kNoChannel = 255;

// The protocol bytes (offsets inside their 75 bytes).
constexpr int kPartMode = 0; // bit 0 R/B# observed, 2 SDR, 3-4 DDR, 5 x16, 6 rev. DQS, 7 rev. RE#
constexpr quint8 kModeRbObserved = 1u << 0;
constexpr quint8 kModeSdrStart = 1u << 2;
constexpr quint8 kModeDdrStart = (1u << 3) | (1u << 4);
constexpr quint8 kModeBusX16 = 1u << 5;
constexpr quint8 kModeReverseDqs = 1u << 6;
constexpr quint8 kModeReverseRe = 1u << 7;
constexpr int kPartTRea = 1;
constexpr int kPartTDqsq = 2;
constexpr int kPartFixedCommands = 3; // 0x70, 0xFF, 0x78, 0x7B
constexpr int kPartFixedFF = 7;       // 4 x 0xFF
constexpr int kPartCeBits = 11;       // 0x10, +0x20 ce2On, +0xC0 ce34On
constexpr quint8 kCeBitsBase = 0x10;
constexpr quint8 kCeBitsCe2 = 0x20;
constexpr quint8 kCeBitsCe34 = 0xC0;
constexpr int kPartBusyWord = 12; // u32: bit 31 on, bits 0-27 the limit in clocks
constexpr quint32 kBusyWordOn = 0x80000000u;
constexpr quint32 kBusyWordLimitMask = 0x0FFFFFFFu;
constexpr int kPartBusyCommands = 16; // 4 bytes, then 5 groups of 4 after 4 zero bytes each
constexpr int kPartBusyGroups = 24;   // 24, 32, 40, 48, 56
constexpr int kPartBusyGroupStride = 8;
constexpr int kPartBusyGroupCount = 5;
constexpr int kPartVcc1Window = 60; // 3 x u16: low, high, 0
constexpr int kPartVcc2Window = 66;
constexpr int kPartDataLength = 72; // u16: bits 0-14 the length limit, 0x7FFE none
constexpr quint16 kNoDataLengthLimit = 0x7FFE;

// The trigger object (offsets inside its 33 bytes).
constexpr int kObjCmdCount = 0;
constexpr int kObjCmdCodes = 1;   // 7 bytes
constexpr int kObjCmdMasks = 8;   // 7 bytes
constexpr int kObjDataFlags = 15; // bit 6 data offset given
constexpr quint8 kObjDataOffsetBit = 1u << 6;
constexpr int kObjDataCount = 16;
constexpr int kObjDataValues = 17; // 8 bytes
constexpr int kObjDataMasks = 25;  // 8 bytes
constexpr int kObjDataBytes = 8;

// Bus descriptor of the conversion to an LA page (274 bytes).
constexpr int kDescKind = 0;   // byte 1
constexpr int kDescTiming = 1; // u32
constexpr quint32 kDescTimingBits = 0x04000000u;
constexpr int kDescSignals = 5; // u32
constexpr quint32 kDescSignalBits = 0x00443216u;
constexpr int kDescPart = 9;      // u32
constexpr int kDescByte13 = 13;   // byte 1
constexpr int kDescWord14 = 14;   // u16 7
constexpr int kDescChannels = 16; // u16 x 128
constexpr int kDescMaxChannels = 128;
constexpr int kDescChannelCount = 272; // u16
constexpr quint32 kDescBusX8Bit = 1u << 10;
constexpr quint32 kDescBusX16Bit = 1u << 11;
constexpr quint32 kDescCeSingle = 1u << 12;
constexpr quint32 kDescCe2 = 1u << 13;
constexpr quint32 kDescCe34 = 1u << 14;
constexpr quint32 kDescStartupDdr = 1u << 15;
constexpr quint32 kDescPartSync = 1u << 22;
constexpr quint32 kDescFixedBits = 7u << 23;
constexpr quint32 kDescIgnoreRb = 1u << 29;

// Firmware records: the narrow form, data bits 0-23 and the line bit 24;
// the trigger flag is head bit 28.
constexpr quint32 kIoValueMask = 0xFFFF; // bits 0-15
constexpr int kCycleShift = 16;          // bits 16-17
constexpr quint32 kCycleMask = 3;
enum Cycle
{
    NoCycle = 0,
    Data8Cycle = 1,
    Data16Cycle = 2,
    LatchCycle = 3,
};
constexpr quint32 kTransactionStartBit = 1u << 18;
constexpr quint32 kBusyEdgeBit = 1u << 19;
constexpr int kCeIndexShift = 20; // bits 20-21
constexpr quint32 kCeIndexMask = 3;
constexpr int kVccEventShift = 22; // bits 22-23
constexpr quint32 kVccEventMask = 3;
constexpr int kLineBit = 24;
constexpr int kTriggerHeadBit = 28;

// Row values of the current layout (C): the column table's values.
enum Field
{
    CeField = 0,          // " CE": 0x80000 | mask of the chip enables seen
    CommandField = 1,     // "Command(h)": a code value (NANDFieldName)
    RowField = 2,         // "Row(h)"
    ColumnField = 3,      // "Col./Feature(h)"
    DataField = 4,        // "Data(h)"
    FrequencyField = 5,   // "Frequency"
    InformationField = 6, // "Information"
};
// Layout B (version 32): the values of its columns.
enum FieldB
{
    CommandFieldB = 0,
    RowFieldB = 1,
    ColumnFieldB = 2,
    DataFieldB = 3,
    FrequencyFieldB = 4,
    CeFieldB = 5, // four values 5-8: 'A' seen, ' ' not
    InformationFieldB = 9,
};
constexpr int kLayoutCColumns = 8;
constexpr int kLayoutBColumns = 11;

// Code values of the command and CE columns (NANDFieldName).
constexpr quint32 kCodeUnknownBit = 1u << 16; // text (v & 0xFF) with "%1" = bits 8-15
constexpr quint32 kCodeBusyStartBit = 1u << 17;
constexpr quint32 kCodeBusyEndBit = 1u << 18;
constexpr quint32 kCodeCeBit = 1u << 19; // chip-enable text (v & 0x1F)
constexpr int kCeTexts = 17;

// Filter block.
constexpr int kFilterSize = 488;
constexpr int kFilterActiveOffset = 4;
constexpr int kCmdCodesOffset = 40; // 32 x u32
constexpr int kMaxFilterCmds = 32;
constexpr int kCmdCountOffset = 168;   // u32
constexpr int kCmdNotOffset = 172;     // u32: 1 keep listed, 0 drop listed
constexpr int kCmdOnOffset = 176;      // u8
constexpr int kRowFrom1Offset = 184;   // i64
constexpr int kRowTo1Offset = 192;     // i64
constexpr int kRowNot1Offset = 200;    // u64
constexpr int kRowFrom1OnOffset = 208; // u8
constexpr int kRowTo1OnOffset = 209;   // u8
constexpr int kRowFrom2Offset = 216;
constexpr int kRowTo2Offset = 224;
constexpr int kRowNot2Offset = 232;
constexpr int kRowFrom2OnOffset = 240;
constexpr int kRowTo2OnOffset = 241;
constexpr int kDataCycleOnOffset = 242;         // u8
constexpr int kUnchangedReadStatusOffset = 243; // u8
constexpr int kLastStatusCommandOffset = 244;   // i32 (working)
constexpr int kLastStatusBytesOffset = 248;     // 8 x i32 (working)
constexpr int kLastStatusBytes = 8;
constexpr int kStatusSeenOffset = 280;    // u8 (working)
constexpr int kStatusDroppedOffset = 281; // u8 (working)
constexpr int kBusyFrom1Offset = 320;     // f64 us
constexpr int kBusyFrom1OnOffset = 328;
constexpr int kBusyTo1Offset = 368;
constexpr int kBusyTo1OnOffset = 376;
constexpr int kBusyNot1Offset = 380; // u32
constexpr int kBusyFrom2Offset = 416;
constexpr int kBusyFrom2OnOffset = 424;
constexpr int kBusyTo2Offset = 464;
constexpr int kBusyTo2OnOffset = 472;
constexpr int kBusyNot2Offset = 476;
constexpr int kCeOnOffset = 480; // 4 x u8, CE1-CE4
constexpr int kCeCount = 4;
} // namespace NANDLayout
