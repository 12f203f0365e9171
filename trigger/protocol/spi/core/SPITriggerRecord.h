#pragma once

#include "trigger/core/ProtocolTriggerRecord.h"
#include "trigger/core/TrigRecord.h"
#include "trigger/protocol/core/ProtocolFamilyBlock.h"

#include <QByteArray>
#include <QStringList>

// The SPI trigger's record (trigger type 13, LA mode 610) and its 424-byte
// device block: the clock, chip-select, MOSI and MISO words at 328-340, the
// bus options at 344-350, eight 35-byte event entries at 351 and, host side,
// the direction and word count of each event at 112 + i and 120 + i. Plain
// functions of the record, for the dialog and for any caller that fills or
// sends an SPI trigger without it.
namespace SPITriggerRecord {

constexpr int kType = 13;
constexpr int kModeId = 610;
constexpr int kBlockSize = 424;
constexpr quint16 kCodeWord = 100;
constexpr quint32 kHeadWord = 0x6508F0;

constexpr int kDirectionBytes = 112;
constexpr int kWordCountBytes = 120;
constexpr int kChannelWords = 328; // clock, chip select, MOSI, MISO
constexpr int kBusOptions = 344;
constexpr int kDelay = 345;
constexpr int kGuardTime = 346; // u16, bits 16-17 in byte 348
constexpr int kGuardTimeHigh = 348;
constexpr int kWordSize = 349;
constexpr int kPreset = 350;
constexpr int kEntries = 351;
constexpr int kEntrySize = 35;

// Bits of byte 344.
constexpr quint8 kNoChipSelect = 1u << 5;
constexpr quint8 kFallingEdge = 1u << 6;
constexpr quint8 kChipSelectHigh = 1u << 7;
// Bit of byte 350: made from protocol-analyzer settings or as the default.
constexpr quint8 kPresetBit = 1u << 3;

// The frame guard time is 18 bits of nanoseconds.
constexpr quint32 kMaxGuardTime = (1u << 18) - 1;
constexpr int kDefaultWordSize = 8;
constexpr int kMaxWordSize = 32;

// Signal indexes, the channel words' order.
enum Signal
{
    Clock = 0,
    ChipSelect = 1,
    Mosi = 2,
    Miso = 3,
};

constexpr ProtocolFamilyLayout kLayout{kBlockSize, 4,        kChannelWords, kBusOptions,
                                       7,          kEntries, 8 * kEntrySize};
static_assert(kLayout.PackedSize() == kBlockSize, "SPI block size");

// The bus options the dialog edits (record bytes 344-350).
struct Options
{
    bool noChipSelect = false;
    bool fallingEdge = false;
    bool chipSelectHigh = false;
    quint8 delayCode = 0;  // 0-15
    quint32 guardTime = 0; // ns
    quint8 wordSize = 0;   // bits 0-5 of byte 349 as stored
    bool preset = false;

    // Writes 344-349 as a save does (bits the options do not hold kept,
    // byte 348 whole); a guard time beyond 18 bits is held at 262,143 ns,
    // a word size beyond 6 bits cut to them. Byte 350 is not written.
    void Store(TrigRecord &record) const;
    void Load(const TrigRecord &record);
};

// A stored word size the events can use: 1-32, else 0 (none: no stream
// bits are read).
int UsableWordSize(int stored);

qint32 Channel(const TrigRecord &record, Signal signal);
void SetChannel(TrigRecord &record, Signal signal, qint32 channel);

// The SPI defaults: the record cleared (its sample rate too), the head
// word, word size 8, the preset bit, clock 1, chip select 0, MOSI 2, MISO 3.
void MakeRateDefaultRecord(TrigRecord &record);
// A record from a protocol-analyzer setup: cleared, the head word, word
// size 8, the preset bit, the second rate 200,000,000 and the channels of
// the SPI module's list (CS, SDI, SDO, CLK); a list too short gives the
// default channels.
void FillFromProtocolSetting(TrigRecord &record, const ProtocolTriggerRecord::Setup &setup);
// The block from the record alone.
QByteArray BuildDeviceBlock(const TrigRecord &record, bool highRate);

} // namespace SPITriggerRecord
