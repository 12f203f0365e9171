#pragma once

// The stand-in's reading of an MDIO trigger block (LA mode 690, 212 bytes),
// by its own code, and the bus it follows from the armed sample on.
//
// The block: bytes 8 and 9 MDC and MDIO (the inverse of the program's
// mapping; 255: none), the clause program at 48, byte 137 the options
// (bit 0 TA error, bit 3 MDIO latched on the falling edge of MDC, else the
// rising one, bit 5 stop of frame, bit 6 start of frame), byte 138 bits
// 0-6 the preamble length less 1, then eight 9-byte events from 140: +0
// the OP codes accepted (bits 0-3, one per code 00-11; none: any), the ST
// value (bit 4) and whether ST is compared (bit 5); +1 and +2 the PHY
// address, +3 and +4 the register address (bits 0-4 each); +5 and +7 the
// DATA value and care, most significant byte first.
//
// An address is read as the program stores it: the first byte's bits 0-4
// a value, the second byte's bits 0-4 its care mask, the first byte's bit
// 7 negating: the event holds when the frame's address agrees with the
// value on the cared bits, or, negated, when it does not ("In Range" 10h
// to 1Fh sends 10 1F and reads as 10h exactly).
//
// The rules, as the instrument keeps them:
//  - MDIO is read at each latch edge of MDC. A frame begins with the first
//    0 after at least the preamble's count of 1s; its 32 bits are ST, OP,
//    PHYAD, REGAD, TA and DATA, most significant first. After them the
//    bus looks for a preamble again.
//  - An event holds for one sample, the latch edge of the last bit of the
//    last field it compares: OP (nothing but ST and OP), PHYAD, REGAD or
//    DATA (a DATA care bit).
//  - A chosen condition triggers by itself where it is recognised: start
//    of frame at the frame's first bit, stop of frame at its last, a TA
//    error at the second TA bit when that bit is 1.

#include "instrument/ProtocolBlockMatcher.h"

#include <cstdint>
#include <string>
#include <vector>

class PaMDIOBusReader
{
public:
    struct Event
    {
        uint8_t opBits = 0;
        bool compareSt = false;
        uint8_t st = 0;
        uint8_t phy = 0;
        uint8_t phyCare = 0;
        bool phyNegate = false;
        uint8_t reg = 0;
        uint8_t regCare = 0;
        bool regNegate = false;
        uint16_t data = 0;
        uint16_t dataCare = 0;
    };

    // False with the reason for a block it cannot judge.
    bool Load(const std::vector<uint8_t> &block, bool highRate, std::string *why);
    int Mdc() const { return mdc; }
    int Mdio() const { return mdio; }
    // Follows the lines one sample on; the events that hold at it.
    uint32_t Feed(bool mdcLevel, bool mdioLevel);
    bool SimpleFound() const { return simpleFound; }
    const std::string &SimpleCause() const { return simpleCause; }

private:
    void Take(bool bit);
    void Judge(int bitsRead);
    void Condition(uint8_t bit, const char *why);

    int mdc = -1;
    int mdio = -1;
    uint8_t options = 0;
    int preamble = 1;
    Event events[8];

    bool started = false;
    bool lastMdc = false;
    bool inFrame = false;
    int ones = 0;
    int bitsRead = 0;
    uint32_t word = 0; // the frame's bits so far, the first highest
    uint32_t holding = 0;
    bool simpleFound = false;
    std::string simpleCause;
};

// The 690 matcher: the reader above on the block's two channels (0-63).
class PaMDIOFramesMatcher : public ProtocolBlockMatcher
{
public:
    static constexpr uint32_t kModeId = 690;

    PaMDIOFramesMatcher() : ProtocolBlockMatcher("MDIO", 212) {}
    bool Load(const std::vector<uint8_t> &block) override;
    uint32_t Feed(uint64_t sample, uint64_t levels, bool *simpleTrigger) override;
    std::string SimpleKind() const override { return reader.SimpleCause(); }

private:
    PaMDIOBusReader reader;
};
