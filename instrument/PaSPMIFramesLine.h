#pragma once

// MIPI SPMI on the wire for the stand-in's channel traffic: a
//   spmi NAME sclk=C sdata=C rate=R frames="<sequence>; ..." [gap=min-max]
//       [start=sample] [repeat=n]
// line carries command sequences on SCLK and SDATA at R bit/s, laid out by
// SpmiTrafficBuilder (a bit is one clock of two half bits; SDATA is read
// at SCLK's fall). A sequence's words, in bus order:
//   arb        a slave wins the arbitration before the sequence start;
//              arb! an arbitration nobody wins (four master priority zeros
//              after the A-bit and four more after the SR-bit)
//   S.CC       the sequence start condition, then the command frame: slave
//              address S (one hex digit) and command CC (two), odd parity
//   HH         a 9-bit byte frame (address or data, as the command has
//              them), odd parity
//   ack, nack  the slave's acknowledge bit (1) or its refusal (0)
//   park       a bus park cycle; park! one whose SDATA stays high
//   idle=n     SCLK and SDATA held low for n bit times (a stalled bus)
// "!" after a command or byte sends its parity wrong. A command the bus
// does not define (17h-19h, 1Dh-1Fh) is sent as given. Gaps are seeded idle
// bit times after each sequence.

#include "instrument/TrafficFrameFields.h"

#include <cstdint>
#include <string>
#include <vector>

struct PaSPMILineWord
{
    enum class Kind
    {
        Arbitration,
        Command,
        Byte,
        Ack,
        Nack,
        Park,
        Idle,
    };
    Kind kind = Kind::Byte;
    uint32_t value = 0; // the command's address << 8 | command, a byte, idle bit times
    bool parityError = false; // or a broken arbitration or bus park
};

struct PaSPMILineFrame
{
    std::vector<PaSPMILineWord> words;
};

namespace PaSPMIFramesLine {

// The sequences of a quoted list; false with the reason for a word the
// wire does not carry, or a sequence without its command.
bool ParseFrames(const std::string &quoted, std::vector<PaSPMILineFrame> *frames, std::string *why);

// Level changes of SCLK (bit 0) and SDATA (bit 1) from `start` at half
// bits of `half` samples, with seeded gaps; where each sequence's fields
// end (TrafficFrameFields, samples of SCLK falls): "start", "arb" (the
// arbitration's last bit; 0 without one), "ssc" (SDATA's fall of the
// start condition), "command", "data" (each byte frame's parity bit),
// "ack", "park" (each bus park cycle), "end".
struct Changes
{
    std::vector<std::pair<uint64_t, uint32_t>> levels;
    std::vector<TrafficFrameFields> frames;
};
Changes Render(const std::vector<PaSPMILineFrame> &frames, uint64_t start, uint64_t half, int repeat,
               uint64_t gapMin, uint64_t gapMax, uint64_t seed);

} // namespace PaSPMIFramesLine
