#pragma once

struct TrigRecord;

// One state of a clause program as the dialog builds it, and its exchange
// with the record's clause area: full states 0-7 (condition masks, flags,
// second link), short states 8 and 9 (the counters' states).
class cTrigState
{
public:
    virtual ~cTrigState() = default;

    // Save writes only a state with objects; load reads next and link (a
    // nibble naming no state 0-9 reads as none). The mask is not loaded:
    // the structure rebuilds it from the objects.
    virtual bool Exchange(bool save, TrigRecord &record);
    // Gives this full state's condition A to the full state `target` as its
    // condition B (leading back to `target`), unless the target already has
    // a condition B or a timer 1 condition.
    void LinkInto(int target, TrigRecord &record) const;
    // Counter resets of states 0-9: value bit 0 reset counter 1, bit 8
    // reset counter 2.
    static void WriteOptionBits(const int values[10], TrigRecord &record);
    static void ReadOptionBits(int values[10], const TrigRecord &record);

    bool IsFull() const { return index >= 0 && index < 8; }
    bool IsShort() const { return index == 8 || index == 9; }

    int next = -1;
    int link = -1;
    int index = 0;
    int mask = 0;
    bool trigger = false;
    int logicAnd = 0;
};
