#pragma once

#include "trigger/core/StateProgramBlob.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class EventRscHandler;

// The 2724-byte program the instrument runs for the state-machine trigger,
// compiled from the stored program. A branch slot is 4 s + b (branch b of
// state s); the 64-bit sets hold the slot's bit.
namespace DeviceStateProgram {

constexpr int kSize = 2724;
constexpr int kResourceModes = 50;
constexpr int kQualifierStates = 51;
constexpr int kQualifierMode = 53;
constexpr int kFilled = 55; // 13 bytes 0xFF
constexpr int kBranchMasks = 68;
constexpr int kMaskSize = 13;
constexpr int kOrJoinBit = 103;
constexpr int kQualifiers = 900;
constexpr int kNextStates = 948;
constexpr int kTriggerSet = 1076;
constexpr int kActionReset0 = 1100;
constexpr int kActionStart0 = 1108;
constexpr int kActionStop0 = 1116;
constexpr int kActionReset1 = 1124;
constexpr int kActionStart1 = 1132;
constexpr int kActionStop1 = 1140;
constexpr int kCountQualifiers = 1148;
constexpr int kLimit0 = 1156;
constexpr int kLimit1 = 1160;
constexpr int kEventTable = 1164;
constexpr int kSlots = 64;
// Above this rate the instrument has no state machine.
constexpr quint64 kMaxRate = 300000000ull;

// All 0, then the OR-join bit of every branch mask.
void Reset(quint8 *program);

// Fills the program from a stored blob at the sample rate. The blob is read
// as StateProgram::Parse reads it (a damaged one is refused); conditions on
// labels are turned into events by the handler. False, with a reason, when
// the blob is refused or the events do not fit; the program may then hold a
// partial result, so callers keep their previous block.
bool Compile(const QByteArray &blob, quint8 *program, quint64 sampleRate, EventRscHandler &events, QString *error);

// The block sent with command 1: a copy of the program, or empty above
// 300 MHz, where the instrument has no state machine.
QByteArray MakeBlock(const quint8 *program, quint64 sampleRate);

} // namespace DeviceStateProgram
