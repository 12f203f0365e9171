#pragma once

#include "trigger/core/TrigRecord.h"

#include <QByteArray>
#include <QtGlobal>

// The clause parts of a TrigRecord that every clause trigger family shares,
// by name: the state layout words of the dialog's boxes, the enable bits,
// the 88-byte clause area (ten states, two counters, two timers) and the
// start of the protocol tail; and the packing of the clause area into the
// 89-byte program the instrument runs. Offsets are record offsets; the
// record is a little-endian byte image.
namespace ClauseArea {

constexpr int kLayoutWords = 48;     // 16 x u32
constexpr int kLayoutWordCount = 16;
constexpr int kLayoutWordsWritten = 12;
constexpr int kLayoutWordsRead = 10;
constexpr int kProtocolArea = 112;  // 118 bytes, the family's
constexpr int kCounterTimerEnable = 230;
constexpr int kEventEnable = 231;
constexpr int kSecondRate = 232;
constexpr int kArea = 240;
constexpr int kAreaSize = 88;
constexpr int kTail = 328;
constexpr int kTailChannels = 329;  // u32 per channel

// Offsets inside the clause area.
constexpr int kFirstState = 3;      // low nibble: first state + 1
constexpr int kFullStates = 8;
constexpr int kStates = 10;
constexpr int kFullStateSize = 7;
constexpr int FullState(int s) { return 4 + kFullStateSize * s; }
constexpr int ShortState(int k) { return 60 + 2 * k; } // k = 0, 1: states 8, 9
constexpr int kCounterLoops = 64;   // 2 x u32
constexpr int kTimerTicks = 72;     // 2 x u64
// Inside a full state.
constexpr int kMaskA = 0, kFlagsA = 1, kMaskB = 3, kFlagsB = 4, kLink = 6;

// State flag bits (flags A and B).
enum StateFlag : quint16 {
    kTimer1CondMask = 0x0003,
    kTimer2CondMask = 0x000C,
    kNextShift = 4,
    kNextMask = 0x00F0,
    kLogicAnd = 1u << 8,
    kTrigger = 1u << 9,
    kStartTimer1 = 1u << 10,
    kStartTimer2 = 1u << 11,
    kStored = 0x3000,
    kResetCounter1 = 1u << 14,
    kResetCounter2 = 1u << 15,
};
// Short state byte 1.
enum ShortFlag : quint8 {
    kShortTrigger = 1u << 0,
    kShortStartTimer1 = 1u << 1,
    kShortStartTimer2 = 1u << 2,
    kShortStored = 0x18,
    kShortResetCounter1 = 1u << 5,
    kShortResetCounter2 = 1u << 6,
};

// Timer conditions of the flags: elapsed at or above the timer, below it.
constexpr int kTimerAtLeast = 2;
constexpr int kTimerBelow = 3;

constexpr int kProgramSize = 89;

quint8 *Bytes(TrigRecord &record);
const quint8 *Bytes(const TrigRecord &record);

quint16 ReadU16(const quint8 *p);
quint32 ReadU32(const quint8 *p);
quint64 ReadU64(const quint8 *p);
void WriteU16(quint8 *p, quint16 v);
void WriteU32(quint8 *p, quint32 v);
void WriteU64(quint8 *p, quint64 v);

// A family's reset of a record: everything zero (the bus families keep the
// sample rate), then size 2288 and code word 101.
void ResetRecord(TrigRecord &record, bool keepSampleRate);

// loading false: the second rate takes the sample rate; true: nothing.
void SyncRecordRate(bool loading, TrigRecord &record);

// The rate the instrument's counters and timers run at for a sample rate,
// and the period of one tick in whole nanoseconds; rate 0 gives period 0
// (no ticks), never a division by zero.
quint64 CounterRate(quint64 sampleRate);
quint64 TickPeriodNs(quint64 sampleRate);

// A counter object's loop count (record 304 + 4 k) and a timer's delay
// (record 312 + 8 k, in ticks of the record's sample rate), with their
// shared enable bit k of byte 230 (counter k and timer k share it; stored
// records rely on that). k = index - 8 for counters, index - 10 for timers;
// other indexes are ignored.
void ExchangeCounter(bool save, TrigRecord &record, int index, quint32 *count, bool *enabled);
void ExchangeTimer(bool save, TrigRecord &record, int index, quint64 *delayNs, bool *enabled);

// Packs the 88-byte clause area into the 89-byte program (extended form:
// the SD data trigger and the SD 3.0 / eMMC configuration paths). Pure bit
// movement; out-of-range nibbles are packed as they stand.
void PackClauseProgram(const quint8 *area, quint8 *out, bool extended = false);
QByteArray PackClauseProgram(const TrigRecord &record, bool extended = false);

} // namespace ClauseArea

// The channel number a device block carries for an analyzer channel. With
// map, the four channels the instrument keeps for itself vanish from the
// numbering: below 4 at high rate, 32 to 35 otherwise (255: not on the
// device). -1 (no channel) gives 255.
quint8 MapTrigChannel(qint32 channel, bool map, bool highRate);
