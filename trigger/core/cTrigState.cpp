/*
 * Moves a clause program's states between the dialog's model and the packed clause area of the
 * trigger record. Each write replaces just its own fields, so bits stored there by others survive.
 * LinkInto works on bytes already in the record, so the state must have been saved with Exchange
 * first, and WriteOptionBits must also have run if the counter resets are to travel with the
 * condition.
 */
#include "trigger/core/cTrigState.h"

#include "trigger/core/ClauseArea.h"

using namespace ClauseArea;

namespace {

quint8 *Area(TrigRecord &record)
{
    return Bytes(record) + kArea;
}

// Stored nibbles are the state plus one, which leaves 0 for "none": 0 gives -1, 1 gives state 0,
// 10 gives state 9, and 11-15 give -1.
int StateOfNibble(int nibble)
{
    const int state = nibble - 1;
    return state >= 0 && state < kStates ? state : -1;
}

quint8 Nibble(int state)
{
    return quint8((state + 1) & 0x0F);
}

} // namespace

bool cTrigState::Exchange(bool save, TrigRecord &record)
{
    quint8 *area = Area(record);
    if (IsFull()) {
        quint8 *st = area + FullState(index);
        if (save) {
            // A state without objects leaves its record bytes as they are, so old contents stay
            // unless the area was cleared beforehand.
            if (mask == 0)
                return true;
            st[kMaskA] = quint8(mask & 0xFF);
            quint16 flags = ReadU16(st + kFlagsA);
            flags = quint16((flags & ~kNextMask) | Nibble(next) << kNextShift | kStored);
            WriteU16(st + kFlagsA, flags);
            st[kLink] = quint8((st[kLink] & 0xF0) | Nibble(link));
        } else {
            next = StateOfNibble((ReadU16(st + kFlagsA) >> kNextShift) & 0x0F);
            link = StateOfNibble(st[kLink] & 0x0F);
        }
    } else if (IsShort()) {
        quint8 *st = area + ShortState(index - 8);
        if (save) {
            if (mask == 0)
                return true;
            // Both links share one byte: next 2 and link 5 give 0x63, and next 2 without a link
            // gives 0x03.
            st[0] = quint8(Nibble(next) | Nibble(link) << 4);
            st[1] |= kShortStored;
        } else {
            next = StateOfNibble(st[0] & 0x0F);
            link = StateOfNibble(st[0] >> 4);
        }
    }
    return true;
}

void cTrigState::LinkInto(int target, TrigRecord &record) const
{
    if (!IsFull() || target < 0 || target >= kFullStates)
        return;
    quint8 *area = Area(record);
    const quint8 *own = area + FullState(index);
    quint8 *st = area + FullState(target);
    const quint16 targetA = ReadU16(st + kFlagsA);
    // The test reads the record, so once one state's non-zero mask has landed here, a later state
    // linking to the same target changes nothing.
    if ((targetA & kTimer1CondMask) != 0 || st[kMaskB] != 0)
        return;
    st[kMaskB] = own[kMaskA];
    const quint16 ownA = ReadU16(own + kFlagsA);
    const quint16 taken = 0x000F | kLogicAnd | kStartTimer1 | kStartTimer2 | kResetCounter1 | kResetCounter2;
    const quint16 kept = kTrigger | kStored;
    // Condition B takes its logic, timer starts and counter resets from this state's condition A,
    // but keeps the target's own trigger and stored bits. The next field comes from this object,
    // not from the record.
    quint16 flagsB = quint16((ownA & taken) | (ReadU16(st + kFlagsB) & kept));
    flagsB = quint16((flagsB & ~kNextMask) | Nibble(next) << kNextShift | kStored);
    WriteU16(st + kFlagsB, flagsB);
}

void cTrigState::WriteOptionBits(const int values[10], TrigRecord &record)
{
    quint8 *area = Area(record);
    for (int s = 0; s < kStates; ++s) {
        const bool reset1 = values[s] & 0x001;
        const bool reset2 = values[s] & 0x100;
        if (s < kFullStates) {
            quint8 *st = area + FullState(s);
            quint16 flags = ReadU16(st + kFlagsA) & ~(kResetCounter1 | kResetCounter2);
            flags |= (reset1 ? kResetCounter1 : 0) | (reset2 ? kResetCounter2 : 0);
            WriteU16(st + kFlagsA, flags);
        } else {
            quint8 &b = area[ShortState(s - 8) + 1];
            b = quint8((b & ~(kShortResetCounter1 | kShortResetCounter2)) | (reset1 ? kShortResetCounter1 : 0) |
                       (reset2 ? kShortResetCounter2 : 0));
        }
    }
}

void cTrigState::ReadOptionBits(int values[10], const TrigRecord &record)
{
    const quint8 *area = Bytes(record) + kArea;
    for (int s = 0; s < kStates; ++s) {
        if (s < kFullStates) {
            const quint16 flags = ReadU16(area + FullState(s) + kFlagsA);
            values[s] = ((flags & kResetCounter1) ? 0x001 : 0) | ((flags & kResetCounter2) ? 0x100 : 0);
        } else {
            const quint8 b = area[ShortState(s - 8) + 1];
            values[s] = ((b & kShortResetCounter1) ? 0x001 : 0) | ((b & kShortResetCounter2) ? 0x100 : 0);
        }
    }
}
