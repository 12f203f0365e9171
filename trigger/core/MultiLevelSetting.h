#pragma once

#include "trigger/core/LaTrigSetting.h"
#include "trigger/core/StateClockSetting.h"

#include <QString>
#include <QVector>

struct TrigRecord;

// The multi-level trigger's sequence of levels and the bytes it makes:
// the head words of the setting, the dialog-state area it keeps between
// openings, the sequence clock and the flag the controller adjusts before
// sending. The dialog only arranges entries; everything here is testable
// without it.
namespace MultiLevelSetting {

enum Kind { If = 1, NextIf = 2, ThenIf = 3 };
// "Sequence by" choices (index of the dialog's list).
enum SequenceBy { SampleClock = 0, CustomRising = 1, CustomFalling = 2, CustomChanging = 3 };

struct Entry
{
    int kind;      // If (IF or OR IF), NextIf, ThenIf
    int condition; // 0-15: the level index of its masks
    bool operator==(const Entry &o) const { return kind == o.kind && condition == o.condition; }
};

// Dialog-state offsets.
constexpr int kConfirmed = 0;
constexpr int kKinds = 1;
constexpr int kConditions = 17;
constexpr int kSequenceBy = 33;
constexpr int kSequenceChannel = 34;
constexpr int kTabs = 35;

// The levels a stored dialog state lists, in display order. Page files bring
// these bytes back unchecked: entries of another kind, conditions outside
// 0-15, a condition listed twice and a Next/Then level before any IF are
// skipped (an empty list: the dialog opens as Default).
QVector<Entry> ReadEntries(const quint8 *state);
// The state an OK writes: confirmed, the entries, the clock choice and
// channel, and the tab bytes of the conditions in use (others 0).
void WriteState(quint8 *state, const QVector<Entry> &entries, int sequenceBy, int sequenceChannel,
                const quint8 *tabsBefore);

// The head of the setting from the entries: level word j = 1 << condition,
// a start bit per IF, an end bit before each later IF and at the last level,
// a then bit before each Then IF. The masks are the editors' (already at
// level index = condition); nothing else is touched.
void SetHead(LaTrigSetting *setting, const QVector<Entry> &entries);

// The sequence clock of an OK in timing sampling: byte 28 = channel | 0x80
// (0 for "Sample Clock"), the state clock all 0xFF with bytes 2-3 0 and its
// first word the edge choice. Returns the uses-state-clock flag.
bool ApplySequenceClock(LaTrigSetting *setting, StateClockSetting *clock, int sequenceBy, int channel);
// The edge word of a "Sequence by" choice (0 for the sample clock).
quint16 SequenceClockWord(int sequenceBy);

// Before a type-2 block is sent: in state sampling or above 2 GHz the
// sequence clock is off (byte 28 bit 7 cleared); else a custom clock in the
// record's dialog state sets it. A block shorter than 29 bytes is left alone.
void AdjustTrigBlockFlag(quint8 *block, int blockSize, int clockMode, quint64 sampleRate, const TrigRecord &record);

// "CH n" of the channel menu and the pod form "A5"/"B0" of a reload.
QString ChannelMenuText(int channel);
QString PodChannelText(int channel, bool highRate);

} // namespace MultiLevelSetting
