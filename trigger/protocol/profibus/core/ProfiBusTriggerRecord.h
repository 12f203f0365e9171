#pragma once

#include "trigger/core/ProtocolTriggerRecord.h"
#include "trigger/core/TrigRecord.h"
#include "trigger/protocol/core/ProtocolFamilyBlock.h"

#include <QByteArray>
#include <QtGlobal>

// One PROFIBUS event of the clause program as the record keeps it (entry i
// at 338 + 32 i, its delimiter type at 112 + i): the telegram's start
// delimiter, up to five header bytes (DA, SA, FC, DSAP, SSAP) with their
// care masks, and up to eight data units from an offset. Header bytes and
// data units the type does not use keep the values they last had.
struct ProfiBusTrigEvent
{
    enum Type : quint8
    {
        Sd1 = 0,
        Sd2 = 1,
        Sd3 = 2,
        Sd4 = 3,
        Sc = 4,
    };
    static constexpr int kHeaderBytes = 5;
    static constexpr int kDataUnits = 8;

    quint8 type = Sd1;
    quint8 delimiter = 0x10;
    quint8 delimiterMask = 0xFF;
    quint8 headerCount = 0;   // bits 0-2
    quint64 headerValues = 0; // byte k = header byte k
    quint64 headerMasks = 0;
    quint8 dataOffset = 0;
    quint8 dataCount = 0; // 0-8
    bool fixedOffset = false;
    quint8 data[kDataUnits] = {};
    quint8 dataMask[kDataUnits] = {};

    // The delimiter byte and header count of a type (SD1 for one out of range).
    static quint8 DelimiterOf(int type);
    static int HeaderCountOf(int type);
};

// The protocol options of the PROFIBUS trigger: the simple conditions of
// bytes 336-337 (frame choices, errors, parity) and the bit rate.
struct ProfiBusTrigOptions
{
    quint8 frameChoices = 0; // record 336 bits 5-7
    quint8 errorChoices = 0; // record 337 bits 0-7
    quint32 bitRate = 0;
};

// The PROFIBUS trigger record (trigger type 12, LA mode 720) and its
// 399-byte device block, read and written by the dialog, the conversion of
// protocol-analyzer captures and the controller's rebuild alike.
namespace ProfiBusTriggerRecord {

constexpr int kType = 12;
constexpr int kModeId = 720;
constexpr int kBlockSize = 399;
constexpr quint16 kCodeWord = 100;

// Record.
constexpr int kEventTypes = 112;     // byte per event
constexpr int kBitRate = 120;        // u32, host only
constexpr int kChannel = 328;        // u32
constexpr int kSamplesPerBit = 332;  // u16, bits 0-14
constexpr int kSamplesPerHalf = 334; // u16, bits 0-14
constexpr int kFrameChoices = 336;
constexpr int kErrorChoices = 337;
constexpr int kProtocolBytes = 332;
constexpr int kProtocolSize = 6;
constexpr int kEntries = 338;
constexpr int kEntrySize = 32;
constexpr int kEvents = 8;
constexpr int Entry(int i)
{
    return kEntries + kEntrySize * i;
}

// Inside an entry.
constexpr int kEntryDelimiter = 1;
constexpr int kEntryDelimiterMask = 2;
constexpr int kEntryHeaderCount = 3; // bits 0-2
constexpr int kEntryHeader = 4;      // 5 bytes
constexpr int kEntryHeaderMask = 9;  // 5 bytes
constexpr int kEntryDataOffset = 14;
constexpr int kEntryDataFlags = 15; // bits 0-3 count, bit 7 fixed offset
constexpr int kEntryData = 16;      // 8 bytes
constexpr int kEntryDataMask = 24;  // 8 bytes
constexpr quint8 kFixedOffset = 0x80;

// Byte 336.
constexpr quint8 kEndOfFrame = 1u << 5;
constexpr quint8 kStartOfFrame = 1u << 6;
constexpr quint8 kFrameChoiceBits = 0xE0; // bit 7 reserved, kept
// Byte 337.
constexpr quint8 kDaSaError = 1u << 0;
constexpr quint8 kLeError = 1u << 1;
constexpr quint8 kEdError = 1u << 2;
constexpr quint8 kSdError = 1u << 3;
constexpr quint8 kChecksumError = 1u << 4;
constexpr quint8 kParityError = 1u << 5;
constexpr quint8 kOddParity = 1u << 6;

// Block.
constexpr int kBlockSamples = ProtocolBlock::kProtocolBytes;                 // 137
constexpr int kBlockHalf = ProtocolBlock::kProtocolBytes + 2;                // 139
constexpr int kBlockEntries = ProtocolBlock::kProtocolBytes + kProtocolSize; // 143
constexpr int kCountBits = 15;

// The default and converted records.
constexpr quint64 kDefaultSampleRate = 200000000;
constexpr quint32 kDefaultBitRate = 9600;
constexpr quint32 kHeadWord = 0x6508F0;

constexpr ProtocolFamilyLayout kLayout{kBlockSize,    1,        kChannel,           kProtocolBytes,
                                       kProtocolSize, kEntries, kEvents *kEntrySize};
static_assert(kLayout.PackedSize() == kBlockSize, "the PROFIBUS block is its parts");

// Entry i and the type byte of event i (the enable bit is the object's).
// A type above SC is read as SD1, counts above their fields' room are held
// at 5 and 8.
void WriteEvent(TrigRecord &record, int i, const ProfiBusTrigEvent &event);
ProfiBusTrigEvent ReadEvent(const TrigRecord &record, int i);

// Bytes 332-337 and 120: the counts of the record's sample rate and the
// bit rate, bit 15 of each count and the reserved bits kept.
void WriteOptions(TrigRecord &record, const ProfiBusTrigOptions &options);
ProfiBusTrigOptions ReadOptions(const TrigRecord &record);

// Whether the counts of a rate pair fit their 15 bits (a bit rate of 0
// gives counts 0, which do not).
bool CountsFit(quint64 sampleRate, quint32 bitRate);

// The defaults: the record cleared, the head word, 200 MHz, start of frame
// on, channel 0, the counts of 9600 bit/s; the bit rate field 0.
void MakeRateDefault(TrigRecord &record);
// A record from a protocol-analyzer setup: start of frame on, the setup's
// first channel (0 without one) and bit rate, counted at 200 MHz.
void FillFromSetup(TrigRecord &record, const ProtocolTriggerRecord::Setup &setup);

// The 399-byte block of the record. The counts are those of the record's
// current sample rate and stored bit rate (the stored ones may be from
// another rate), saturated; a record without a bit rate keeps its own.
QByteArray BuildBlock(const TrigRecord &record, bool highRate);
void AddRateBytes(const TrigRecord &record, QByteArray &block);

} // namespace ProfiBusTriggerRecord
