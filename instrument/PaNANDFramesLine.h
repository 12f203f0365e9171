#pragma once

// A NAND flash bus on the wire for the stand-in's channel traffic:
//   nand NAME cle=C ale=C we=C re=C ce=C rb=C [dqs=C] io=C-C rate=R [x16]
//       [ddr] [rev-re] [trea=ns] [tdqsq=ns] frames="..." [gap=min-max]
//       [start=] [repeat=n]
// io= lists the I/O lines, I/O 0 first: 8 of them, 16 with x16. A bus
// cycle takes one period of rate= (cycles per second) in four quarters.
// Frames are written in the tokens of "pa-nand" (PaNANDFrames.h) that the
// wire carries:
//   C / A       the bytes from here on are command / address latches: CLE
//               or ALE high over the cycle, WE# low for its first half and
//               rising in the middle (the latch), I/O holding the byte
//   D / W       the bytes (words, 16-bit, x16 only) from here on are read
//               from the device: RE# low for the first half; the data is
//               on I/O trea= ns after RE# falls (default 0). With ddr two
//               bytes go in a cycle, on the DQS edges a quarter and three
//               quarters in, each on I/O tdqsq= ns after its edge
//   P           (the wire's own) the bytes from here on are written to the
//               device: CLE and ALE low, latched on WE# rising
//   HH / HHHH   a cycle of that byte or word
//   busy=t      R/B# low a cycle after the cycle before it, for t µs (0 to
//               10,000,000, decimals allowed); the cycles after it go on
//               while the device is busy
//   ready       the next cycle waits for R/B# high and one cycle more
//   |           a transaction break: nothing on the wire
// CE# is low over a frame and high in the seeded gaps of whole cycles
// between frames; rev-re drives RE# inverted (the trigger's "Reverse RE#").
// The record forms rnd, ce=, edge, unknown= and endless= are refused.

#include "instrument/TrafficFrameFields.h"

#include <cstdint>
#include <string>
#include <vector>

struct PaNANDLineCycle
{
    enum Kind : uint8_t
    {
        Command,
        Address,
        Written,
        Read,
        Busy,
        Ready,
    };
    Kind kind = Command;
    uint16_t value = 0;
    uint64_t busyNs = 0;
};

// A level change of the wire: at a quarter of the line (counted from its
// start) and ns later, the bits of `mask` take those of `bits`. Bits are
// the roles of PaNANDLine (CLE 0 ... DQS 6, I/O j at 7 + j).
struct PaNANDLineChange
{
    uint64_t quarter = 0;
    uint64_t ns = 0;
    uint32_t mask = 0;
    uint32_t bits = 0;
};

struct PaNANDLine
{
    enum Role
    {
        Cle,
        Ale,
        Re,
        We,
        Ce,
        Rb,
        Dqs,
        Io0,
        Roles = Io0 + 16,
    };
    static constexpr uint64_t kQuarters = 4;

    bool x16 = false;
    bool ddr = false;
    bool reversedRe = false;
    uint64_t treaNs = 0;
    uint64_t tdqsqNs = 0;
    std::vector<std::vector<PaNANDLineCycle>> frames;

    // The keys a nand line takes besides its channels and the serial
    // keys, and the bare words x16, ddr and rev-re.
    static bool TakesKey(const std::string &key);
    // Throws TrafficLineError for a bad value.
    void SetKey(const std::string &key, const std::string &value);
    // Throws when the frames or timings do not fit the line's form.
    void Check(size_t ioLines, bool hasDqs) const;
    // The wire's idle levels (every role's bit).
    uint32_t Idle() const;
    // Appends a frame from `quarter` on: its changes, and its fields as
    // quarters (the samples once the generator places them): "start"
    // (CE# falls), "cmd", "addr" and "wdata" (each latch's WE# rise),
    // "rdata" (each read's RE# fall, or DQS edge with ddr: the data is on
    // I/O trea= or tdqsq= ns later), "busy" and "ready" (R/B# falls and
    // rises) and "end" (CE# rises). Returns the quarter after the frame.
    uint64_t AppendFrame(const std::vector<PaNANDLineCycle> &frame, uint64_t quarter, uint64_t rate,
                         std::vector<PaNANDLineChange> &changes, TrafficFrameFields *where) const;
};

namespace PaNANDFramesLine {

// The frames of a quoted list; false with the reason for a token the wire
// does not carry.
bool ParseFrames(const std::string &quoted, std::vector<std::vector<PaNANDLineCycle>> *frames,
                 std::string *why);

} // namespace PaNANDFramesLine
