#pragma once

// The stand-in's reading of the LPC trigger block (LA mode 740, 324
// bytes), by its own code, and the LPC bus it decodes from the armed
// sample on (the wire of PaLPCFramesLine.h).
//
// The block: bytes 8-14 the LCLK, LFRAME#, LAD[0-3] and AUX channels (the
// inverse of the program's mapping; 255: none), the clause program at 48,
// byte 137 bit 6 the falling clock edge (else rising), byte 138 the error
// triggers (bit 0 SYNC, 1 MSIZE, 2 SIZE, 3 DMA channel, 4 bus-master
// address, 5 CT/DIR, 6 START), then eight 23-byte events from 140: +0 bits
// 1-2 the address comparison (0 equal, 1 not equal, 2 greater, 3 less or
// equal; bit 1 its bit 0), bit 3 fixed offset, bit 6 the AUX level and
// bit 7 its care; +1 START, +2 CT/DIR (IDSEL), +3 SIZE (MSIZE), +4 SYNC,
// each value in bits 0-3 and mask in 4-7; +5 and +9 the address value and
// mask (u32, little-endian; a DMA cycle's channel nibble); +13 the data
// offset; +14 bits 0-2 the data length; +15 and +19 the data value and
// mask (big-endian, the first byte the most significant).
//
// The rules, as the instrument keeps them:
//  - LAD and LFRAME# are latched at the chosen LCLK edge. A clock with
//    LFRAME# low is a START; the cycle's fields follow in the wire's order
//    for its START and CT/DIR. A cycle under way at the armed sample is
//    not seen.
//  - An error ends the cycle where its nibble is latched and, with its
//    trigger on, triggers there: a START other than 0000b, 0010b, 0011b,
//    1101b, 1110b (1111b aborts quietly); CT/DIR above 1011b after START
//    0000b (CT/DIR error) or above 0111b in a bus-master cycle (address
//    error); a DMA channel nibble whose bits 2-0 are 4; SIZE 0010b; an
//    MSIZE other than 0, 1, 2, 4, 7; SYNC 1010b.
//  - A field agrees where its masked bits agree; the address compares its
//    masked bits with the event's by its operator. The data compare the
//    length's first bytes of the event's data, masked, with the cycle's
//    data bytes from the offset (fixed) or from any byte at or after it.
//    AUX, with a care, is read at the clock that completes the event.
//  - An event holds for one sample after the clock that completes the
//    last field it cares for, in the cycle's order (START alone, or no
//    care at all: the START clock); with data, the byte that completes
//    the first agreeing window.

#include "instrument/ProtocolBlockMatcher.h"

#include <cstdint>
#include <string>
#include <vector>

class PaLPCFramesMatcher : public ProtocolBlockMatcher
{
public:
    static constexpr uint32_t kModeId = 740;

    PaLPCFramesMatcher() : ProtocolBlockMatcher("LPC", 324) {}
    bool Load(const std::vector<uint8_t> &block) override;
    uint32_t Feed(uint64_t sample, uint64_t levels, bool *simpleTrigger) override;

    // The fields a cycle's decoder completes, in any cycle's order.
    enum Field
    {
        Start,
        CtDir,
        Address,
        Size,
        Sync,
        Data,
        FieldCount,
    };

private:
    struct Event
    {
        uint8_t value[4] = {}, mask[4] = {}; // START, CT/DIR, SIZE, SYNC
        uint32_t address = 0, addressMask = 0;
        int addressOperator = 0;
        bool fixedOffset = false;
        int offset = 0;
        int length = 0;
        uint8_t data[4] = {}, dataMask[4] = {};
        bool aux = false, auxCare = false;
        bool decided = false;  // in the current cycle
        bool dataSeen = false; // a window of the cycle's data agreed
    };
    void Clock(uint8_t lad, bool frameLow, bool auxLevel);
    void BeginCycle();
    void TakeNibble(uint8_t lad, bool auxLevel);
    void Complete(Field field, bool auxLevel);
    void Fail(int errorBit, const char *what);
    bool Agrees(const Event &e, Field upTo, bool auxLevel) const;
    // The event's data against the window that ends at the last byte read.
    bool WindowAgrees(const Event &e) const;
    Field LastCared(const Event &e) const;
    int Position(Field field) const;

    int lclk = -1, lframe = -1, lad[4] = {-1, -1, -1, -1}, aux = -1;
    bool falling = false;
    uint8_t errorTriggers = 0;
    Event events[8];

    bool primed = false;
    bool lastClock = false;
    uint32_t pending = 0;
    bool errorFound = false;

    // The cycle being read.
    enum class Phase
    {
        Idle,
        Start,
        Fields,
    } phase = Phase::Idle;
    int kind = 0;             // PaLPCFramesLine's 1-16
    bool provisional = false; // kind stands for its group until CT/DIR
    uint8_t start = 0, ctDir = 0, size = 0, sync = 0;
    uint32_t address = 0;
    std::vector<uint8_t> data;
    int dataBytes = 0;
    int step = 0;       // index into the kind's wire
    int stepClocks = 0; // clocks of the current step taken
    uint32_t shift = 0; // nibbles of the current step
};
