#pragma once

#include <QtGlobal>

#include <string>

// One frame or row a serial-line decoder is collecting: when it began, when
// its last character came, its characters as hex and printable text, and
// whether a character had a parity error. A slot may instead stand for a
// line break (UART). The texts keep their room when the slot is cleared, so
// a ring of slots allocates only while rows grow past earlier ones.
struct FrameSlot
{
    quint64 start = 0; // ps
    quint64 last = 0;  // ps, the last character
    int count = 0;
    bool parityError = false;
    bool isBreak = false;
    std::string hex;
    std::string printable;

    void Clear()
    {
        start = 0;
        last = 0;
        count = 0;
        parityError = false;
        isBreak = false;
        hex.clear();
        printable.clear();
    }
};

// The 256 slots of one line: the open slot W receiving characters and the
// oldest slot E not yet emitted. Both wrap from 255 to 0. Beside the slots
// a ring keeps a character held back while the next may complete a pair (a
// two-character pattern, CR LF) and the run of characters received on its
// line since the other line's last one.
class FrameSlotRing
{
public:
    static constexpr int kSlots = 256;

    FrameSlot &Open() { return m_slots[m_write]; }
    const FrameSlot &Open() const { return m_slots[m_write]; }
    FrameSlot &Oldest() { return m_slots[m_emit]; }
    const FrameSlot &Oldest() const { return m_slots[m_emit]; }
    int WriteIndex() const { return m_write; }
    int EmitIndex() const { return m_emit; }
    // Slots between E and W (W not counted).
    int Waiting() const { return (m_write - m_emit) & (kSlots - 1); }
    // True when the next advance of W would land on E: the oldest slot must
    // leave first, or it would be overwritten.
    bool Full() const { return Waiting() == kSlots - 1; }

    void AdvanceOpen() { m_write = (m_write + 1) & (kSlots - 1); }
    // Clears the oldest slot and moves E on.
    void ReleaseOldest()
    {
        m_slots[m_emit].Clear();
        m_emit = (m_emit + 1) & (kSlots - 1);
    }

    // Every slot and index, and the held character.
    void Clear()
    {
        for (FrameSlot &slot : m_slots)
            slot.Clear();
        m_write = 0;
        m_emit = 0;
        m_run = 0;
        ClearHeld();
    }

    int Run() const { return m_run; }
    void SetRun(int run) { m_run = run; }

    bool HasHeld() const { return m_held; }
    quint32 HeldValue() const { return m_heldValue; }
    bool HeldParity() const { return m_heldParity; }
    void Hold(quint32 value, bool parity)
    {
        m_held = true;
        m_heldValue = value;
        m_heldParity = parity;
    }
    void ClearHeld()
    {
        m_held = false;
        m_heldValue = 0;
        m_heldParity = false;
    }

private:
    FrameSlot m_slots[kSlots];
    int m_write = 0;
    int m_emit = 0;
    int m_run = 0;
    bool m_held = false;
    quint32 m_heldValue = 0;
    bool m_heldParity = false;
};
