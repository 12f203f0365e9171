#pragma once

#include "trigger/core/ProtocolTriggerRecord.h"
#include "trigger/core/TrigRecord.h"
#include "trigger/protocol/core/ProtocolFamilyBlock.h"

#include <QByteArray>
#include <QVector>

// The SD / eMMC protocol fields of the command trigger's clause program
// (record offsets in SDTriggerLayout): what the dialog and the error-check
// dialog edit, the typed times with their units, and the flags the record
// carries about itself.
struct SDTrigOptions
{
    // Units of a typed time: 0 ps (not offered), 1 ns, 2 us, 3 ms, 4 s.
    struct Time
    {
        double value = 5.0;
        int unit = 2;
    };

    // Read from the record only.
    bool valid = false;             // flags bit 0 set and byte 204 zero
    bool filledFromProtocol = false; // flags bit 4

    bool sd = true; // false: eMMC (byte 500 bit 5)
    bool commandPlusResponse = false;
    bool crc7 = false;
    bool crc16 = false;
    bool auxLowCrcOff = false;
    bool auxUsed = false;
    bool ddr = false;
    bool acceptCmd13 = false;
    bool idleAfterCrc = false;
    bool idleAfterCommands = false;
    bool gapCheck = true;
    qint32 hostOdlyPs = 0;
    qint32 cardOdlyPs = 0;
    qint32 dataLength = 512; // bytes, 16-1008 in steps of 16
    qint32 dataWidth = 0;    // 1, 4 or 8 (0: never set, saved as 1)
    qint32 writeList[4] = {17, 18, 24, 25};
    qint32 readList[4] = {17, 18, 24, 25};
    qint32 idleList[4] = {17, 18, 24, 25};
    Time gap{0.0, 1};
    Time idleCrc;
    Time idleCommands;

    // The error checks' defaults (CRC checks, AUX-low, CMD13 and both idle
    // checks off, each list 17, 18, 24, 25, both idle times 5 us).
    void ResetErrorSettings();
};

// One event object's 36-byte entry and its bytes in the record's object
// tables (type index at 112 + i, kind at 120 + i, enable bit i of 231).
struct SDTrigObjEntry
{
    quint8 value[17] = {}; // first frame bit in bit 7 of value[0]
    quint8 care[17] = {};  // 0 = don't care
    int careBytes = 0;     // 0-17: pattern bytes that carry a care bit
    bool data0Used = false;
    bool data0High = false;
    bool filterLayout = false; // the "Filter" layout, last of every type list
    int typeIndex = 0;
    bool sdNibble = true; // the kind byte's high nibble (the protocol-wide flag is in the options)
    bool command = true;
    bool enabled = false;

    // The care-byte count of the mask: the index of its last non-zero byte
    // plus one.
    static int CountCareBytes(const quint8 *care);
};

// The SD / eMMC command trigger record (type 16, LA mode 340) and its
// 504-byte device block. Plain functions of the record, for the dialog,
// the controller's rebuild, the quick environment and the conversion.
namespace SDTriggerRecord {

// Protocol choices of the dialog before a default record or a fill.
enum Protocol
{
    Unset = -1,
    SD = 0,
    EMMC = 1,
};

// The channel words 0-21 (SDTriggerLayout::Channel) behind the clause
// program's resource values.
const ProtocolFamilyLayout &Layout();
qint32 Channel(const TrigRecord &record, int k); // -1 for k outside 0-21
void SetChannel(TrigRecord &record, int k, qint32 channel);

// The clause program's SD fields into the record after the framework's
// exchange: the stored channel bytes from the working words (DAT1-DAT7 from
// DAT0 for width 0, which is saved as 1), the SD part (times converted at
// the record's rate and kept inside their fields, never below 0; the width
// code of 489 from the width), the typed times, the fixed words. Sets flag
// bit 0. The kind word is the caller's (the clause program's header code).
void WriteOptions(TrigRecord &record, const SDTrigOptions &options);
// The fields back. Times, units, widths and command indexes outside their
// ranges read as defaults. The idle check after a CRC status is bit 31 of
// a record the dialog saved, a non-zero count in any other.
SDTrigOptions ReadOptions(const TrigRecord &record);
// The working channel words from the stored bytes (a load does this before
// the clause program reads them).
void RestoreChannelWords(TrigRecord &record);

// Entry i (0-7) of the record, or the default entry for i outside 0-7.
SDTrigObjEntry ReadObject(const TrigRecord &record, int i);
void WriteObject(TrigRecord &record, int i, const SDTrigObjEntry &entry);

// The default record: cleared, the head word, eMMC when the protocol says
// so, the idle-after-commands check off, gap check on with CMD only, the
// command lists empty (255), one state waiting for object 0 ("any command
// from the host"), channel index k on channels[k] (0 beyond count), the
// fixed words.
void MakeDefaultRecord(TrigRecord &record, const QVector<int> &channels, int count, Protocol protocol);

// The conversion's record from an SD 3.0 (protocol not eMMC) or eMMC
// parameter block: the block's trigger image with its fields mapped in
// when its command trigger is on, else the switch-off record (all zero but
// the channels and the second rate); a block too short to hold the image
// and object 0's type gives the switch-off record.
void FillFromProtocolSetting(TrigRecord &record, const ProtocolTriggerRecord::Setup &setup, bool emmc);
// The eMMC module's setup (protocol 310 or 1310); SD 3.0 otherwise.
bool IsEmmcSetup(const ProtocolTriggerRecord::Setup &setup);
// The ten bus channels of a conversion (CLK, CMD, DAT0-DAT7) as both fills
// take them: the setup's list first; the list a page converts from is its
// module's first descriptor, the CMD bus alone, so a line the list lacks is
// the one the module's channel map gives it (255, none, when the map has
// no line of 0-127 there or the block is not a whole module block).
QVector<quint16> ConversionChannels(const ProtocolTriggerRecord::Setup &setup);
// The entry id of the MMC quick environment, whose card is eMMC.
constexpr int kMmcQuickEntry = 22;
// The fill's mapping of a parameter block's trigger fields into a 616-byte
// image of record bytes 240-855 (the data trigger's fill shares it). False,
// image unchanged, for a block without the fields.
bool MapProtocolFields(quint8 *image, const QByteArray &block, bool emmc);
// The block's command-trigger switch (SD 3.0 561, eMMC 569), or its data
// switch (566, 570) for UsesCmdTrigger: true when the data switch is off.
bool UsesCmdTrigger(const QByteArray &block, bool isSD);

// The tick counts of the SD part (490-491, 492 bits 0-27, 496 bits 0-27,
// 510 bits 0-30, the width code of 489) from the typed values of a record
// the dialog saved, at the record's own rate, written into `part` (79
// bytes laid as record 489-567). Records of another kind word keep theirs.
void WriteRateCounts(const TrigRecord &record, quint8 *part);

// The 504-byte block of the record: mapped channels, the packed clause
// program (not extended), the SD part with its counts at the record's
// rate, the eight entries.
QByteArray BuildDeviceBlock(const TrigRecord &record, bool highRate);

// The one-state block of the bus-timing tuning capture: channels[j] mapped
// for j < count (255 beyond, and for a 255 on the list), the SD part as
// given (79 bytes), the one object entry (36 bytes), the other entries 0.
QByteArray BuildTuningTrigBlock(const quint8 *channels, int count, const quint8 *sdPart, const quint8 *entry,
                                bool highRate);

// Effective rate and periods of the SD part's counts.
quint64 EffectiveRate(quint64 sampleRate);
// Periods of a time (value in unit, clamped to 0-10 s) at a rate: the
// division truncated, less `minus`, kept within 0..max.
quint32 TimeToPeriods(double value, int unit, quint64 sampleRate, int minus, quint32 max);

} // namespace SDTriggerRecord
