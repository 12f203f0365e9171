#pragma once

// The stand-in's reading of the SVID trigger block (LA mode 780, 216
// bytes), by its own code, and the SVID bus it decodes from the armed
// sample on (the wire of PaSVIDFramesLine.h).
//
// The block: bytes 8-11 the SCLK, SDATA, ALERT and AUX channels (the
// inverse of the program's mapping; 255: none), the clause program at 48,
// byte 137 the error triggers (bit 1 parity error), then eight 8-byte
// events from 152: +0 bits 0-1 the acknowledge and 2-3 its care, bit 4 the
// ALERT level and 5 its care, bit 6 the AUX level and 7 its care; +1 the
// address in bits 0-3, its care in 4-7; +2 the command in bits 0-4, bit 7
// not equal; +3 the command's care in bits 0-4, bit 7 the master payload
// not equal; +4 and +5 the master payload and its care, +6 and +7 the
// slave payload and its care.
//
// The rules, as the instrument keeps them:
//  - SDATA is latched at each rising edge of SCLK. A frame begins with the
//    start pattern 010 from the idle bus and is read for its 37 bits; a
//    frame under way at the armed sample is not seen (the reader waits for
//    a start). ALERT and AUX are read with the address's last bit; a line
//    the block names no channel for reads high for ALERT, low for AUX.
//  - A field agrees with an event where its bits agree on the cared bits;
//    "not equal" turns that round for a field with a care. An event holds
//    for one sample, the one after the last bit of the last field it cares
//    for, in wire order: address (and the lines), command, master payload,
//    acknowledge, slave payload; an event that cares for none holds after
//    the address.
//  - The parity error triggers by itself after a parity bit (master or
//    slave) that does not make its field's ones even.
//
// The same event reading judges the packet trigger of the SVID module's
// kept configuration block (216 bytes, the same layout) in protocol-
// analyzer runs: when the block's program triggers on its event 0, the
// first record of each transaction the event agrees with carries the
// firmware's trigger flag. The records carry neither ALERT nor AUX there:
// ALERT reads high, AUX low.

#include "instrument/ProtocolBlockMatcher.h"

#include <cstdint>
#include <string>
#include <vector>

// One transaction as far as the bus has carried it: its fields in wire
// order and the levels read with the address's last bit.
struct PaSVIDTransaction
{
    uint8_t address = 0, command = 0, master = 0, ack = 0, slave = 0;
    bool alert = true, aux = false;
    // The bits after the start pattern read so far (34: all of them).
    int bits = 34;
};

// One 8-byte event of the block.
class PaSVIDEntry
{
public:
    void Read(const uint8_t *entry);
    // Whether the fields read so far agree (a field not yet read agrees).
    bool Matches(const PaSVIDTransaction &t) const;
    // The bit count after which the event is judged.
    int LastBit() const { return lastBit; }

private:
    uint8_t ack = 0, ackCare = 0;
    bool alert = false, alertCare = false;
    bool aux = false, auxCare = false;
    uint8_t address = 0, addressCare = 0;
    uint8_t command = 0, commandCare = 0;
    bool commandNotEqual = false;
    uint8_t master = 0, masterCare = 0;
    bool masterNotEqual = false;
    uint8_t slave = 0, slaveCare = 0;
    int lastBit = 0;
};

namespace PaSVIDEvents {
constexpr size_t kOffset = 152;
constexpr size_t kSize = 8;
// The event 0 of a kept configuration block, when its program triggers on
// it; false for a block of another size or a program without it.
bool PacketTrigger(const std::vector<uint8_t> *block, PaSVIDEntry *entry);
} // namespace PaSVIDEvents

class PaSVIDFramesMatcher : public ProtocolBlockMatcher
{
public:
    static constexpr uint32_t kModeId = 780;

    PaSVIDFramesMatcher() : ProtocolBlockMatcher("SVID", 216) {}
    bool Load(const std::vector<uint8_t> &block) override;
    uint32_t Feed(uint64_t sample, uint64_t levels, bool *simpleTrigger) override;

private:
    void Take(bool bit, uint64_t levels);
    uint32_t Field(int first, int count) const;

    int sclk = -1, sdata = -1, alert = -1, aux = -1;
    bool parityTrigger = false;
    PaSVIDEntry events[8];

    bool primed = false;
    bool lastClock = false;
    uint32_t pending = 0;
    bool parityFound = false;
    // Idle: the last three latched bits; in a frame: its bits so far.
    uint32_t shift = 0;
    bool inFrame = false;
    std::vector<bool> bits;
    bool alertLevel = true;
    bool auxLevel = false;
};
