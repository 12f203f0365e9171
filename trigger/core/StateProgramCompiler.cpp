/*
 * Translates a stored state-machine blob into the fixed-size byte image of the instrument program
 * and hands that image out as a block. Compile parses the blob, resets the image, gets events for
 * the conditions, and then fills in resource modes, IF qualifiers, branch slots and limits. The
 * reset has to come first, because later steps mostly set single bits and leave unused slots at
 * their defaults. Branches and conditions lie in flat lists without back references, so the loops
 * walk them with running indices in file order.
 */
#include "trigger/core/StateProgramCompiler.h"

#include "trigger/core/EventRscHandler.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

namespace DeviceStateProgram {

namespace {

void SetBit(quint8 *bytes, int bit)
{
    bytes[bit / 8] |= quint8(1u << (bit % 8));
}

void ClearBit(quint8 *bytes, int bit)
{
    bytes[bit / 8] &= quint8(~(1u << (bit % 8)));
}

// Whole sample periods that fit into a time, truncated: 25 ns at 100 MHz (period 10 ns) gives 2. A
// period that is zero, negative, NaN or infinite gives 0.
quint64 Ticks(quint64 ns, double periodNs)
{
    if (!(periodNs > 0) || std::isinf(periodNs))
        return 0;
    const double ticks = std::trunc(double(ns) / periodNs);
    // As a double this limit rounds to 2^64, so anything reaching it saturates; converting such a
    // double to quint64 would be undefined.
    return ticks >= 18446744073709551615.0 ? ~quint64(0) : quint64(ticks);
}

// Stores the low 24 bits, lowest byte first: 0x123456 becomes 56 34 12.
void WriteU24(quint8 *at, quint64 value)
{
    at[0] = quint8(value);
    at[1] = quint8(value >> 8);
    at[2] = quint8(value >> 16);
}

} // namespace

void Reset(quint8 *program)
{
    // Each mask is 13 bytes, or 104 bits, so the join bit 103 is the top bit of its last byte,
    // after the event bits.
    std::memset(program, 0, kSize);
    for (int slot = 0; slot < kSlots; ++slot)
        SetBit(program + kBranchMasks + kMaskSize * slot, kOrJoinBit);
}

bool Compile(const QByteArray &blob, quint8 *program, quint64 sampleRate, EventRscHandler &events, QString *error)
{
    StateProgram stored;
    if (!stored.Parse(blob, error))
        return false;
    Reset(program);

    // Events of every condition, in condition order.
    events.ClearEvents();
    QVector<QVector<int>> conditionEvents(stored.conditions.size());
    for (int j = 0; j < stored.conditions.size(); ++j) {
        if (!events.AllocateConditionEvents(stored.conditions[j], &conditionEvents[j], error))
            return false;
    }
    events.WriteEventTable(program + kEventTable);

    // Sample period in ns (infinite at rate 0, which makes every time 0 ticks).
    const double period = sampleRate ? 1e9 / double(sampleRate) : 0.0;
    const ResourceBlock &res = stored.resources;
    quint8 modes = 0;
    // The sense is inverted here: a mode bit is set when the ">" flag is absent, so flags of 0
    // give modes 0x0C.
    if (!(res.flags & ResourceBlock::kAbove0))
        modes |= 1 << 2;
    if (!(res.flags & (ResourceBlock::kAbove1 | ResourceBlock::kAbove1High)))
        modes |= 1 << 3;
    if (res.flags & ResourceBlock::kTimer0)
        modes |= 1 << 4;
    if (res.flags & ResourceBlock::kTimer1)
        modes |= 1 << 5;
    program[kResourceModes] = modes;

    // IF qualifiers: the k-th IF record belongs to state k (the parse made
    // every state start with exactly one IF).
    int k = 0;
    for (const BranchRecord &branch : stored.branches) {
        if (branch.branchType != BranchRecord::If)
            continue;
        const bool duration = branch.flags & BranchRecord::kDuration;
        // A count qualifier of 0 or 1 adds no requirement and leaves the zeros from Reset in
        // place.
        if (k < StateProgram::kMaxStates && (duration || branch.qualifier > 1)) {
            quint64 value;
            if (duration) {
                value = Ticks(branch.qualifier, period);
            } else {
                // Counts are stored less one, so 5 becomes 4. Bit 4 * k is the slot of the state's
                // first branch, which is its IF.
                value = branch.qualifier - 1;
                SetBit(program + kCountQualifiers, 4 * k);
            }
            WriteU24(program + kQualifiers + 3 * k, value);
            qToLittleEndian<quint16>(quint16(1u << k), program + kQualifierStates);
            qToLittleEndian<quint16>(quint16(duration ? 1 : 0), program + kQualifierMode);
        }
        ++k;
    }
    std::memset(program + kFilled, 0xFF, 13);

    static const struct
    {
        quint64 action;
        int set;
    } kActions[] = {{1, kActionStart0}, {2, kActionStop0},  {4, kActionReset0},
                    {16, kActionStart1}, {32, kActionStop1}, {64, kActionReset1}};
    // g runs over all branches and j over all conditions. Neither restarts per state, and Parse
    // has checked that the counts add up, so both stay inside their lists.
    int g = 0;
    int j = 0;
    for (int i = 0; i < stored.states.size(); ++i) {
        for (int n = 0; n < stored.states[i].branchCount; ++n) {
            const BranchRecord &branch = stored.branches[g++];
            // State 2, branch 1 is slot 9: its mask starts at 68 + 13 * 9 = 185 and its next-state
            // word at 948 + 18 = 966.
            const int slot = 4 * i + n;
            quint8 *mask = program + kBranchMasks + kMaskSize * slot;
            for (int c = 0; c < branch.conditionCount; ++c) {
                for (int event : conditionEvents[j])
                    SetBit(mask, event);
                ++j;
            }
            if (branch.flags & BranchRecord::kAnd)
                ClearBit(mask, kOrJoinBit);
            // A triggering branch goes back to state 0, whose one-hot word is 1, and is marked in
            // the trigger set as well.
            if (branch.then == BranchRecord::kTrigger) {
                qToLittleEndian<quint16>(1, program + kNextStates + 2 * slot);
                SetBit(program + kTriggerSet, slot);
            } else {
                // The next state is one-hot: THEN 5 is written as 0x20. Parse admits only 0 to 15
                // here, so the bit fits the 16-bit word.
                qToLittleEndian<quint16>(quint16(1u << branch.then), program + kNextStates + 2 * slot);
            }
            for (const auto &a : kActions) {
                if (branch.actions & a.action)
                    SetBit(program + a.set, slot);
            }
        }
    }

    for (int r = 0; r < 2; ++r) {
        // A timer's nanoseconds become ticks while a counter's count is used as it is; the low 30
        // bits are stored.
        const quint64 limit = res.IsTimer(r) ? Ticks(res.value[r], period) : res.value[r];
        qToLittleEndian<quint32>(quint32(limit & 0x3FFFFFFFu), program + (r ? kLimit1 : kLimit0));
    }
    return true;
}

QByteArray MakeBlock(const quint8 *program, quint64 sampleRate)
{
    if (sampleRate > kMaxRate)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char *>(program), kSize);
}

} // namespace DeviceStateProgram
