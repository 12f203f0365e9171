#pragma once

#include "trigger/core/TrigRecord.h"
#include "trigger/core/cTrigState.h"

#include <QVector>
#include <QtGlobal>

class cTrigObj;

// The clause program behind a clause trigger dialog: its own copy of the
// record, the twelve trigger objects (8 events, 2 counters, 2 timers, made
// by the family), the states, and the per-state options of the advanced
// page. A family derives its <P>_ClauseStruct from it.
class cClauseTrig_Virtual
{
public:
    cClauseTrig_Virtual(const TrigRecord &record, int objectCount, int fullStateCount, int stateCount);
    virtual ~cClauseTrig_Virtual() = default;

    // save: objects, states and options into the record; load: the reverse
    // (the objects refresh their editors).
    virtual bool ExchangeRecord(bool save, TrigRecord &record);
    // The family's channel numbers (record 329 + 4 i of the copy); an
    // index the family does not keep is ignored, or gives -1.
    virtual void SetResourceValue(int index, int value) = 0;
    virtual int GetResourceValue(int index) = 0;
    // save: ExchangeRecord into the copy, the header code, the protocol
    // settings, ResolveStateLinks and the filled flag; load: the reverse.
    virtual bool ExchangeProtocolBits(bool save) = 0;

    // A state that waits on itself gives its condition to the state it
    // leads to, as that state's second condition.
    void ResolveStateLinks(TrigRecord &record);
    void SetStateTrigger(int state);
    bool GetStateTrigger(int state) const;
    void ClearStateTriggers();
    void ClearStateLinks();
    void ClearRecordBody();
    void ClearLayoutWords();
    void SetLayoutWord(int i, bool used, int state, int mask);
    // False for a word that describes no box in use (no bit 31, or the
    // timer boxes' state 255).
    bool GetLayoutWord(int i, int *state, int *mask) const;
    cTrigObj *GetTrigObj(int i) const { return i >= 0 && i < m_objects.size() ? m_objects[i] : nullptr; }
    bool CopyRecordTo(TrigRecord *out) const;
    void SetStateRange(int first, int trigger);
    void SetHeaderCode(quint16 code) { m_headerCode = code; }
    quint16 HeaderCode() const { return m_headerCode; }
    void StoreTimers(TrigRecord &record);

    TrigRecord &Record() { return m_record; }
    const TrigRecord &Record() const { return m_record; }
    cTrigState &State(int i) { return m_states[i]; }
    const cTrigState &State(int i) const { return m_states[i]; }
    int ObjectCount() const { return m_objectCount; }
    int FullStateCount() const { return m_fullStateCount; }
    int StateCount() const { return m_stateCount; }
    int FirstState() const { return m_firstState; }
    int TriggerState() const { return m_triggerState; }

    // Advanced options per state: timer conditions (bits 0-1 timer 1,
    // 8-9 timer 2), timer starts (bit 0, bit 8), counter resets (bit 0,
    // bit 8).
    int timerConditions[8];
    int timerStarts[8];
    int counterResets[10];

protected:
    // The family fills these in its constructor (and deletes them).
    QVector<cTrigObj *> m_objects;

private:
    TrigRecord m_record;
    QVector<cTrigState> m_states;
    quint16 m_headerCode = 0;
    int m_firstState = 0;
    int m_triggerState = 0;
    int m_objectCount;
    int m_fullStateCount;
    int m_stateCount;
};
