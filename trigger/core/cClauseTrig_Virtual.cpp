/*
 * Holds the working state of a clause trigger and exchanges it with the clause area of a trigger
 * record. ExchangeRecord drives both directions: objects first, then states, then the flags shared
 * by states, timers and counters. Other methods edit state links, trigger marks and the layout
 * words, which live in the object's own record. The first and trigger states set through
 * SetStateRange take effect when a record is next saved.
 */
#include "trigger/core/cClauseTrig_Virtual.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/core/cTrigObj.h"

#include <algorithm>
#include <cstring>

using namespace ClauseArea;

cClauseTrig_Virtual::cClauseTrig_Virtual(const TrigRecord &record, int objectCount, int fullStateCount,
                                         int stateCount)
    : m_record(record), m_objectCount(objectCount), m_fullStateCount(fullStateCount), m_stateCount(stateCount)
{
    m_states.resize(stateCount);
    // Each state knows its own position in the list.
    for (int i = 0; i < stateCount; ++i)
        m_states[i].index = i;
    std::memset(timerConditions, 0, sizeof timerConditions);
    std::memset(timerStarts, 0, sizeof timerStarts);
    std::memset(counterResets, 0, sizeof counterResets);
}

bool cClauseTrig_Virtual::ExchangeRecord(bool save, TrigRecord &record)
{
    // The masks are rebuilt by OR from the objects below, so bits from an earlier save must go
    // first.
    if (save) {
        for (cTrigState &s : m_states)
            s.mask = 0;
    }
    for (cTrigObj *object : m_objects) {
        if (!object)
            continue;
        object->Exchange(save, record);
        // An object with state -1 belongs to no state and adds nothing. Otherwise its index picks
        // the bit: index 3 sets 0x8.
        if (save && object->state >= 0 && object->state < m_states.size())
            m_states[object->state].mask |= 1 << object->index;
        if (!save)
            object->RefreshEditor();
    }
    // The clause area has room for kStates states, so further ones in the list are not exchanged.
    const int records = std::min(int(m_states.size()), kStates);
    for (int i = 0; i < records; ++i)
        m_states[i].Exchange(save, record);

    quint8 *area = Bytes(record) + kArea;
    if (!save) {
        for (int s = 0; s < records; ++s) {
            // The first kFullStates states have a 16-bit flag word with timer and join bits; the
            // short ones after them exchange only their trigger bit here.
            if (s < kFullStates) {
                const quint16 flags = ReadU16(area + FullState(s) + kFlagsA);
                m_states[s].trigger = flags & kTrigger;
                m_states[s].logicAnd = (flags & kLogicAnd) ? 1 : 0;
                // Both timers share one value per state: timer 1 in the low byte, timer 2 in the
                // byte above. The conditions on the next line are packed the same way.
                timerStarts[s] = ((flags & kStartTimer1) ? 0x001 : 0) | ((flags & kStartTimer2) ? 0x100 : 0);
                timerConditions[s] = (flags & kTimer1CondMask) | ((flags & kTimer2CondMask) >> 2) << 8;
            } else {
                m_states[s].trigger = area[ShortState(s - 8) + 1] & kShortTrigger;
            }
        }
        cTrigState::ReadOptionBits(counterResets, record);
        return true;
    }

    // The first state is stored one-based in the low nibble, so state 0 becomes 1; the high nibble
    // is kept.
    area[kFirstState] = quint8((area[kFirstState] & 0xF0) | ((m_firstState + 1) & 0x0F));
    // The trigger state gets an empty next-state field. This follows the states' own Exchange, so
    // a link written there does not survive in the trigger state.
    if (m_triggerState >= 0 && m_triggerState < kFullStates) {
        quint8 *st = area + FullState(m_triggerState);
        WriteU16(st + kFlagsA, ReadU16(st + kFlagsA) & ~kNextMask);
    } else if (m_triggerState >= kFullStates && m_triggerState < kStates) {
        area[ShortState(m_triggerState - 8)] &= 0xF0;
    }
    for (int s = 0; s < records; ++s) {
        if (s < kFullStates) {
            quint8 *st = area + FullState(s);
            quint16 flags = ReadU16(st + kFlagsA);
            // Only the bits rewritten below are cleared; the rest of the word, including the
            // next-state field, is carried over.
            flags &= ~(kTrigger | kStartTimer1 | kStartTimer2 | kTimer1CondMask | kTimer2CondMask | kLogicAnd);
            if (m_states[s].trigger)
                flags |= kTrigger;
            if (timerStarts[s] & 0x001)
                flags |= kStartTimer1;
            if (timerStarts[s] & 0x100)
                flags |= kStartTimer2;
            // Conditions 0x0201 mean 1 for timer 1 and 2 for timer 2, which pack into 1 | 2 << 2 =
            // 9.
            flags |= quint16(timerConditions[s] & 3) | quint16(((timerConditions[s] >> 8) & 3) << 2);
            if (m_states[s].logicAnd)
                flags |= kLogicAnd;
            WriteU16(st + kFlagsA, flags);
        } else {
            quint8 &b = area[ShortState(s - 8) + 1];
            b = quint8((b & ~kShortTrigger) | (m_states[s].trigger ? kShortTrigger : 0));
        }
    }
    cTrigState::WriteOptionBits(counterResets, record);
    return true;
}

void cClauseTrig_Virtual::ResolveStateLinks(TrigRecord &record)
{
    for (int i = 0; i < m_states.size(); ++i) {
        const cTrigState &s = m_states[i];
        const int n = s.next;
        // A link is written only from a state whose link is its own index to an existing state
        // whose link is not. After ClearStateLinks nothing qualifies: state 0 points at itself,
        // and the others have link 0, which is not their index.
        if (n < 0 || s.link != i || n >= m_stateCount || n >= m_states.size() || m_states[n].link == n)
            continue;
        s.LinkInto(n, record);
    }
}

void cClauseTrig_Virtual::SetStateTrigger(int state)
{
    if (state >= 0 && state < m_states.size())
        m_states[state].trigger = true;
}

bool cClauseTrig_Virtual::GetStateTrigger(int state) const
{
    return state >= 0 && state < m_states.size() && m_states[state].trigger;
}

void cClauseTrig_Virtual::ClearStateTriggers()
{
    for (cTrigState &s : m_states)
        s.trigger = false;
}

// Detaches the objects as well, so the next save gives every state an empty mask until objects are
// assigned again.
void cClauseTrig_Virtual::ClearStateLinks()
{
    for (cTrigState &s : m_states) {
        s.next = 0;
        s.link = 0;
        s.logicAnd = 0;
    }
    for (cTrigObj *object : m_objects) {
        if (object)
            object->state = -1;
    }
}

void cClauseTrig_Virtual::ClearRecordBody()
{
    // Clears from the layout words to the end of the record; the fields before them keep their
    // values.
    std::memset(Bytes(m_record) + kLayoutWords, 0, size_t(TrigRecord::kSize - kLayoutWords));
}

void cClauseTrig_Virtual::ClearLayoutWords()
{
    std::memset(Bytes(m_record) + kLayoutWords, 0, size_t(kLayoutWordCount * 4));
}

void cClauseTrig_Virtual::SetLayoutWord(int i, bool used, int state, int mask)
{
    if (i < 0 || i >= kLayoutWordCount)
        return;
    // State 2 with mask 5 is stored as 0x80020005. A state of -1 is cut to 0xFF, which
    // GetLayoutWord reports as no state.
    const quint32 word = used ? (1u << 31) | quint32(state & 0xFF) << 16 | quint32(mask & 0xFFFF) : 0xFFFFFFFFu;
    WriteU32(Bytes(m_record) + kLayoutWords + 4 * i, word);
}

bool cClauseTrig_Virtual::GetLayoutWord(int i, int *state, int *mask) const
{
    if (i < 0 || i >= kLayoutWordCount)
        return false;
    const quint32 word = ReadU32(Bytes(m_record) + kLayoutWords + 4 * i);
    // The unused marker has bit 31 set too, so it needs its own test; a word cleared to 0 fails on
    // the missing bit.
    if (word == 0xFFFFFFFFu || !(word & (1u << 31)))
        return false;
    const int s = int((word >> 16) & 0xFF);
    if (state)
        *state = s;
    if (mask)
        *mask = int(word & 0xFFFF);
    // State 255 returns false, but the state and mask outputs have been filled by then.
    return s != 255;
}

bool cClauseTrig_Virtual::CopyRecordTo(TrigRecord *out) const
{
    if (!out)
        return false;
    *out = m_record;
    return true;
}

void cClauseTrig_Virtual::SetStateRange(int first, int trigger)
{
    m_firstState = first;
    m_triggerState = trigger;
}

// Saves the timer objects alone, leaving state masks, flags and the other objects' data to
// ExchangeRecord.
void cClauseTrig_Virtual::StoreTimers(TrigRecord &record)
{
    for (cTrigObj *object : m_objects) {
        if (object && object->kind == cTrigObj::Timer)
            object->Exchange(true, record);
    }
}
