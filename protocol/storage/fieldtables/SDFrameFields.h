#pragma once

#include <cstdint>

// The field-description tables of the storage buses' frames: every SD/SDIO
// and eMMC command and response (48 or 136 bits), the registers they carry,
// and the SD-TRAN variants of the SD frames (40 or 128 bits). A table is a
// constant array of rows ended by an all-zero row; the trigger editors walk
// it (StorageFieldWalk.h) to lay out one editor per field and to build the
// value/mask pattern of a trigger. No decoder reads them.
//
// Every table, row and list below is constant, defined once for the whole
// program and complete before main(); readers keep pointers for as long as
// they like and tell tables apart by identity.

// The bits of SDFrameFieldEntry::flags.
enum SDFieldFlag : uint32_t
{
    ShowBinary = 0x400,             // base 2 (when flags & 0xC00 == 0x400)
    ShowDecimal = 0x800,            // base 10 (when flags & 0xC00 == 0x800)
    NotMatched = 0x1000,            // left out of the trigger pattern
    HelpShowsEntryName = 0x2000,    // no description: the entry's name is the help
    PresetFromEntryNumber = 0x4000, // no fixedText: preset from the entry name's number
    NoValueMenu = 0x8000,           // typed, no menu
    FixedValue = 0x10000,           // always fixedText, read-only
};

struct SDFrameFieldEntry
{
    const char *label;                  // null ends the table
    const char *shortLabel;             // null: joins the caption of the field before
    int32_t width;                      // bits
    int32_t highBit;                    // frame bit (or the sub-list register's own bit)
    const char *fixedText;              // preset / fixed value, trigger value notation
    const SDFrameFieldEntry *subFields; // the row stands for this sub-list
    const char *const *valueTexts;      // null-terminated value menu
    uint32_t flags;                     // SDFieldFlag bits
    const char *description;            // help text after the label
};

// One entry of a command or response list; a null name ends the list.
struct SDFrameTableRef
{
    const char *name;
    const SDFrameFieldEntry *table;
};

// Shared rows: a table that holds one of them holds its own copy.
constexpr SDFrameFieldEntry StartBitRow{"Start", "S", 1, 47, "0", nullptr, nullptr, 0x18000, nullptr};
constexpr SDFrameFieldEntry HostTxBitRow{"Transmission bit", "T", 1, 46, "1", nullptr, nullptr, 0x18000, nullptr};
constexpr SDFrameFieldEntry AnyTxBitRow{"Transmission bit", "T", 1, 46, nullptr, nullptr, nullptr, 0x8000, nullptr};
constexpr SDFrameFieldEntry CardTxBitRow{"Transmission bit", "T", 1, 46, "0", nullptr, nullptr, 0x18000, nullptr};
constexpr SDFrameFieldEntry CommandIndexRow{"Command Index", "Command", 6, 45, nullptr, nullptr, nullptr, 0x8000, nullptr};
constexpr SDFrameFieldEntry CrcRow{"CRC", "CRC", 7, 7, nullptr, nullptr, nullptr, 0x8000, nullptr};
constexpr SDFrameFieldEntry EndBitRow{"End Bit", "E", 1, 0, "1", nullptr, nullptr, 0x19000, nullptr};
constexpr SDFrameFieldEntry TrigCommandRow{"Command", "Command", 6, 45, nullptr, nullptr, nullptr, 0xE800, nullptr};
constexpr SDFrameFieldEntry FilterCommandRow{"Command",
                                             "Command",
                                             6,
                                             45,
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             0x8800,
                                             "LA will trigger on those Command not in the input list."};
constexpr SDFrameFieldEntry EndOfTableRow{nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, 0, nullptr};

// Value-text lists (null-terminated; the first text is the don't-care entry).
extern const char *const ErrorBitTexts[];
extern const char *const ProtectBitTexts[];
extern const char *const LockBitTexts[];
extern const char *const SuccessBitTexts[];
extern const char *const EccDisableBitTexts[];
extern const char *const AppCmdBitTexts[];
extern const char *const EraseResetBitTexts[];
extern const char *const SdReadBlLenTexts[];
extern const char *const SdCurrentStateTexts[];
extern const char *const ReadyBitTexts[];
extern const char *const TaacUnitTexts[];
extern const char *const TaacValueTexts[];
extern const char *const SdCsdStructureTexts[];
extern const char *const TranSpeedUnitTexts[];
extern const char *const TranSpeedValueTexts[];
extern const char *const VddCurrMinTexts[];
extern const char *const VddCurrMaxTexts[];
extern const char *const IoCurrentStateTexts[];
extern const char *const VoltageAcceptedTexts[];
extern const char *const SwitchModeTexts[];
extern const char *const RdWrBitTexts[];
extern const char *const SpeedClassControlTexts[];
extern const char *const MmcCurrentStateTexts[];
extern const char *const SwitchErrorTexts[];
extern const char *const ExceptionEventTexts[];
extern const char *const MmcCsdStructureTexts[];
extern const char *const MmcReadBlLenTexts[];
extern const char *const MmcEccTexts[];
extern const char *const CbxTexts[];
extern const char *const MdtMonthTexts[];
extern const char *const MdtYearTexts[];
extern const char *const AccessModeTexts[];
extern const char *const DataDirectionTexts[];
extern const char *const PriorityTexts[];

// Generic tables.
extern const SDFrameFieldEntry CommonArgBytes[];
extern const SDFrameFieldEntry UserDefined48Fields[];
extern const SDFrameFieldEntry UserDefined136Fields[];
extern const SDFrameFieldEntry AnyCommandFields[];
extern const SDFrameFieldEntry UserCommandFields[];
extern const SDFrameFieldEntry CommandFilterFields[];

// SD and SDIO: register sub-lists, responses, the command tables SD and eMMC
// share, the SD-only command tables.
extern const SDFrameFieldEntry SdCardStatusHigh[];
extern const SDFrameFieldEntry SdCardStatusLow[];
extern const SDFrameFieldEntry SdCsdHeadFields[];
extern const SDFrameFieldEntry SdCsdV1SizeFields[];
extern const SDFrameFieldEntry SdCsdV2SizeFields[];
extern const SDFrameFieldEntry SdCsdTailFields[];
extern const SDFrameFieldEntry SdCidFields[];
extern const SDFrameFieldEntry SdOcrFields[];
extern const SDFrameFieldEntry SdioOcrFields[];
extern const SDFrameFieldEntry SdR1Fields[];
extern const SDFrameFieldEntry SdR2CsdV1Fields[];
extern const SDFrameFieldEntry SdR2CsdV2Fields[];
extern const SDFrameFieldEntry SdR2CidFields[];
extern const SDFrameFieldEntry SdR3Fields[];
extern const SDFrameFieldEntry SdR4Fields[];
extern const SDFrameFieldEntry SdR5Fields[];
extern const SDFrameFieldEntry SdR6Fields[];
extern const SDFrameFieldEntry SdR7Fields[];
extern const SDFrameFieldEntry CmdStuffArgFields[];
extern const SDFrameFieldEntry CmdReservedArgFields[];
extern const SDFrameFieldEntry CmdBlockLengthFields[];
extern const SDFrameFieldEntry CmdBlockCountFields[];
extern const SDFrameFieldEntry CmdDataAddressFields[];
extern const SDFrameFieldEntry CmdWpAddressFields[];
extern const SDFrameFieldEntry CmdGenCmdFields[];
extern const SDFrameFieldEntry CmdSetDsrFields[];
extern const SDFrameFieldEntry CmdRcaFields[];
extern const SDFrameFieldEntry SdCmd5Fields[];
extern const SDFrameFieldEntry SdCmd6Fields[];
extern const SDFrameFieldEntry SdCmd8Fields[];
extern const SDFrameFieldEntry SdCmd20Fields[];
extern const SDFrameFieldEntry SdCmd52Fields[];
extern const SDFrameFieldEntry SdCmd53Fields[];

// eMMC.
extern const SDFrameFieldEntry MmcDeviceStatusHigh[];
extern const SDFrameFieldEntry MmcDeviceStatusLow[];
extern const SDFrameFieldEntry MmcCsdFields[];
extern const SDFrameFieldEntry MmcCidFields[];
extern const SDFrameFieldEntry MmcOcrFields[];
extern const SDFrameFieldEntry MmcR1Fields[];
extern const SDFrameFieldEntry MmcR2CsdFields[];
extern const SDFrameFieldEntry MmcR2CidFields[];
extern const SDFrameFieldEntry MmcR3Fields[];
extern const SDFrameFieldEntry MmcR4Fields[];
extern const SDFrameFieldEntry MmcR5Fields[];
extern const SDFrameFieldEntry MmcCmd0IdleFields[];
extern const SDFrameFieldEntry MmcCmd0PreIdleFields[];
extern const SDFrameFieldEntry MmcCmd0BootFields[];
extern const SDFrameFieldEntry MmcCmd1Fields[];
extern const SDFrameFieldEntry MmcCmd5Fields[];
extern const SDFrameFieldEntry MmcCmd6Fields[];
extern const SDFrameFieldEntry MmcCmd12Fields[];
extern const SDFrameFieldEntry MmcCmd23Fields[];
extern const SDFrameFieldEntry MmcCmd23PackedFields[];
extern const SDFrameFieldEntry MmcCmd38Fields[];
extern const SDFrameFieldEntry MmcCmd39Fields[];
extern const SDFrameFieldEntry MmcCmd44Fields[];
extern const SDFrameFieldEntry MmcCmd45Fields[];
extern const SDFrameFieldEntry MmcCmd46Fields[];
extern const SDFrameFieldEntry MmcCmd48Fields[];
extern const SDFrameFieldEntry MmcCmd53Fields[];

// SD-TRAN (the SD frames as the UHS-II SD trigger describes them).
extern const SDFrameFieldEntry UhsSdR1Fields[];
extern const SDFrameFieldEntry UhsSdR2CidFields[];
extern const SDFrameFieldEntry UhsSdR2CsdV1Fields[];
extern const SDFrameFieldEntry UhsSdR2CsdV2Fields[];
extern const SDFrameFieldEntry UhsSdR3Fields[];
extern const SDFrameFieldEntry UhsSdR4Fields[];
extern const SDFrameFieldEntry UhsSdR5Fields[];
extern const SDFrameFieldEntry UhsSdR6Fields[];
extern const SDFrameFieldEntry UhsSdR7Fields[];
extern const SDFrameFieldEntry UhsCmdStuffArgFields[];
extern const SDFrameFieldEntry UhsCmdReservedArgFields[];
extern const SDFrameFieldEntry UhsCmdBlockLengthFields[];
extern const SDFrameFieldEntry UhsCmdBlockCountFields[];
extern const SDFrameFieldEntry UhsCmdDataAddressFields[];
extern const SDFrameFieldEntry UhsCmdGenCmdFields[];
extern const SDFrameFieldEntry UhsCmdRcaFields[];
extern const SDFrameFieldEntry UhsSdCmd5Fields[];
extern const SDFrameFieldEntry UhsSdCmd6Fields[];
extern const SDFrameFieldEntry UhsSdCmd8Fields[];
extern const SDFrameFieldEntry UhsSdCmd20Fields[];
extern const SDFrameFieldEntry UhsSdCmd52Fields[];
extern const SDFrameFieldEntry UhsSdCmd53Fields[];
extern const SDFrameFieldEntry UhsAnyCommandFields[];
extern const SDFrameFieldEntry UhsUserCommandFields[];
extern const SDFrameFieldEntry UhsAcmdStuffArgFields[];
extern const SDFrameFieldEntry UhsAcmd23Fields[];
extern const SDFrameFieldEntry UhsAcmd41Fields[];
extern const SDFrameFieldEntry UhsCommonArgBytes[];
extern const SDFrameFieldEntry UhsUserDefined40Fields[];
extern const SDFrameFieldEntry UhsUserDefined128Fields[];

// The lists the user picks from.
extern const SDFrameTableRef SdCommandTables[];      // 37 entries
extern const SDFrameTableRef SdResponseTables[];     // 12
extern const SDFrameTableRef MmcCommandTables[];     // 51
extern const SDFrameTableRef MmcResponseTables[];    // 9
extern const SDFrameTableRef UhsSdCommandTables[];   // 34
extern const SDFrameTableRef UhsSdResponseTables[];  // 11

// SD-TRAN rows: the 40-bit frames replace the start bit by a fixed reserved
// 0 and the transmission bit by the APP bit; R2 ends with a fixed reserved 1.
constexpr char UhsAppBitHelp[] =
    "Indicator for application command. APP = 1 means application command, otherwise regular command.";
constexpr SDFrameFieldEntry UhsReservedTopBitRow{"reserved", "r", 1, 47, "0", nullptr, nullptr, 0x18000, nullptr};
constexpr SDFrameFieldEntry UhsAppZeroRow{"APP", "A", 1, 46, "0", nullptr, nullptr, 0x18000, UhsAppBitHelp};
constexpr SDFrameFieldEntry UhsAppOneRow{"APP", "A", 1, 46, "1", nullptr, nullptr, 0x18000, UhsAppBitHelp};
constexpr SDFrameFieldEntry UhsAppAnyRow{"APP", "A", 1, 46, "X", nullptr, nullptr, 0x8000, UhsAppBitHelp};
constexpr SDFrameFieldEntry UhsReservedLowBitRow{"reserved", "r", 1, 0, "1", nullptr, nullptr, 0x19000, nullptr};
