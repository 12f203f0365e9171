#pragma once

// Serial NOR / SPI NAND flash on the wire for the stand-in's channel
// traffic:
//   sflash NAME sclk=C cs=C sio=C[,C...] [dqs=C] rate=R [tclqv=NS]
//       frames="<frame>; ..." [start=] [repeat=n]
// sio= names SIO0 first (1, 2, 4 or 8 channels). A frame is one CS# low
// window, its tokens in order:
//   HH[@m]        the command byte on m lines (1, 2, 4, 8; 1 by default)
//   ~             the mirror byte (the command inverted) on the same lines
//   a=HEX[@m]     the address, four bits a digit (2, 4, 6 or 8 digits)
//   d=n           n dummy cycles
//   i=HH ...[@m]  data from the host; o=HH ...[@m] from the device; the
//                 bytes follow as words of their own or after commas, an
//                 @m on any of them for the run
//   dtr           every unit of the frame on a clock edge of its own (both)
//   gap=NS        CS# high before the frame (4 clocks by default)
//   glitch=high:NS  CS# high for NS at that point, the clock held
//   glitch=low:NS   the frame is a CS# low pulse of NS and nothing else
// Bits go most significant first; single-line host bits on SIO0, device
// bits on SIO1, m lines on SIO(m-1)..SIO0. SCLK idles low; a clock is a half
// low then a half high. STR host bits change at the falling edge and are
// sampled at the rising one; device bits change tclqv ns after the falling
// edge (0 by default). DTR units change a quarter clock before their edge
// (rising first). Device units drive DQS with the clock (high at the rising
// edge, low at the falling one). CS# falls half a clock before the first
// cycle and rises half a clock after the last; unused SIO lines idle high.

#include "instrument/TrafficFrameFields.h"

#include <cstdint>
#include <string>
#include <vector>

struct PaSFlashLinePhase
{
    enum Kind
    {
        Command,
        Mirror,
        Address,
        Dummy,
        HostData,
        DeviceData,
        HighGlitch,
    };
    Kind kind = Command;
    int lines = 1;
    std::vector<uint8_t> bytes; // the command, address or data bytes, first sent first
    uint64_t count = 0;         // dummy cycles, or the glitch's ns
};

struct PaSFlashLineFrame
{
    bool dtr = false;
    int64_t gapNs = -1; // -1: four clocks
    uint64_t lowGlitchNs = 0;
    std::vector<PaSFlashLinePhase> phases;
};

// What an sflash line adds: sio=, dqs= (roles 2-9 and 10), tclqv= and
// frames=.
struct PaSFlashLine
{
    uint64_t tclqvPs = 0;
    std::vector<PaSFlashLineFrame> frames;

    static bool TakesKey(const std::string &key);
    // Throws TrafficLineError for a bad value; channels go to `channels`
    // by role.
    void SetKey(const std::string &key, const std::string &value, std::vector<int> &channels);
    // The SIO lines the frames drive: the widest phase, and SIO1 for a
    // device's single-line bytes.
    int LinesUsed() const;
};

namespace PaSFlashFramesLine {

// Roles and level bits: SCLK, CS#, SIO0-7, DQS.
constexpr int kSclk = 0;
constexpr int kCs = 1;
constexpr int kSio0 = 2;
constexpr int kDqs = 10;
constexpr int kRoles = 11;
constexpr uint32_t kIdle = (1u << kCs) | (0xFFu << kSio0);

// The frames of a quoted list; false with the reason for a token the wire
// does not carry.
bool ParseFrames(const std::string &quoted, std::vector<PaSFlashLineFrame> *frames, std::string *why);

// One level change of the line: its time in picoseconds from the frame's
// first instant and the levels from then on.
struct Step
{
    uint64_t ps;
    uint32_t levels;
};

// The frame's steps from `fromPs` on (its gap first), appended in time
// order, and where its fields end, in picoseconds: "start" the CS# fall,
// "cmd", "mirror", "addr" the first instant after their last sampling
// edge, "data" one per byte (host bytes after their last sampling edge;
// device STR bytes after the falling edge opening their last cycle, where
// the device's tCLQV begins; device DTR bytes after their edge), "end" the
// CS# rise. Returns the end of the frame.
uint64_t AppendFrame(const PaSFlashLineFrame &frame, uint64_t clockHz, uint64_t tclqvPs, uint64_t fromPs,
                     std::vector<Step> &steps, TrafficFrameFields *where);

} // namespace PaSFlashFramesLine
