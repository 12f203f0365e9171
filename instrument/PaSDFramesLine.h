#pragma once

// SD and eMMC on the wire for the stand-in's channel traffic:
//   sd NAME clk=C cmd=C dat=C[,C...] [aux=C] rate=R width=1|4|8 [ddr=1]
//       frames="<item>; ..." [start=sample] [gap=min-max] [repeat=n]
//   emmc NAME ... the same, [ds=C] [hs400=1] (8 lines, DDR, DS running)
// carries the frames of "pa-sd" / "pa-emmc" tokens (PaStorageFrames.h: C,
// R1-R7, D<n>, D:<hex>, "/k", ":eN"; eMMC also F:<hex>) bit for bit on a
// bus clock of R Hz, and items of the wire's own:
//   busy=n   DAT0 held low n clocks (a card busy after a CRC status)
//   idle=n   n clocks with nothing sent
//   stop=n   the clock paused for n clocks' time (CLK low, the other lines
//            at rest)
//   aux=0|1  the AUX line's level from here on (high at first)
// A command is its 48 bits, most significant first (0, 1, the index, the
// argument, CRC7, 1); a response 48 bits (R2 136), as the renderer builds
// them; ":e2" on either flips a bit of its CRC7. A block goes on the data
// lines: a start bit (all lines 0), its bytes and then the CRC16 of every
// line (the per-line CRC16 of BlockCrc; ":e3" flips a bit of it), an end
// bit (all lines 1); a line carries bit L of each group of `width` bits,
// the group's most significant bits first; with DDR a group on each clock
// edge. A block after a write command (CMD24, 25, 26, 27, 42) is answered
// 2 clocks after its end bit by the CRC status on DAT0: 0, 010 (101 after
// ":e3"), 1. Tokens follow each other 2 clocks apart, plus gap= clocks.
//
// A clock is four quarters: CLK is high in quarters 1 and 2; the CMD line
// and the data lines change in quarter 0, the second DDR group in quarter
// 2; so the rising edge reads a command bit and a data group, the falling
// edge the second DDR group.
//
// Frame fields, as the sample of the edge that reads the bit named:
// "start" (a frame's first sample), "end" (its end bit; a block's end bit;
// a cut frame's last bit), "crc" (a block's last CRC16 bit), "status" (the
// CRC status's end bit), "bytes" (the last group of each of the first 16
// data bytes: the longest data pattern).

#include "instrument/PaStorageFrames.h"
#include "instrument/TrafficFrameFields.h"

#include <cstdint>
#include <string>
#include <vector>

struct PaSDLineItem
{
    enum class Kind
    {
        Token,
        Busy,
        Idle,
        Stop,
        Aux,
    };
    Kind kind = Kind::Token;
    PaStorageFrames::LineToken token;
    uint64_t clocks = 0;
    bool level = true;
};

namespace PaSDFramesLine {

// Channel roles, in `channels` order.
enum Role
{
    Clk = 0,
    Cmd = 1,
    Dat0 = 2, // DAT0-DAT7: 2-9
    Aux = 10,
    Ds = 11,
    kRoles = 12,
};

constexpr uint64_t kQuarters = 4;
constexpr uint64_t kMaxClocks = 1u << 24; // busy=, idle= and stop=

// The items of a quoted list; false with the reason for one the wire does
// not carry.
bool ParseFrames(const std::string &quoted, bool emmc, std::vector<PaSDLineItem> *items, std::string *why);

struct Wire
{
    int width = 4;
    bool ddr = false;
    bool emmc = false;
    bool hs400 = false;
};

// The line's quarters from its items (bit r: role r's level) and where
// each frame's fields lie (in quarters; the caller turns them into
// samples). `gapClocks` gives the extra clocks before each token after the
// first.
template <typename Gap>
void Render(const std::vector<PaSDLineItem> &items, const Wire &wire, int repeat, Gap gapClocks,
            std::vector<uint16_t> *quarters, std::vector<TrafficFrameFields> *where);

// The non-template core of Render: one pass of the items.
class Writer
{
public:
    Writer(const Wire &wire, std::vector<uint16_t> *quarters, std::vector<TrafficFrameFields> *where);
    void Put(const PaSDLineItem &item, uint64_t gapClocks);
    void Finish();

private:
    void Clock(bool cmd, uint8_t first, uint8_t second);
    void Command(const PaStorageFrames::LineToken &token, uint64_t gap);
    void Block(const PaStorageFrames::LineToken &token, uint64_t gap);
    uint64_t RiseOf(uint64_t clock) const { return clock * kQuarters + 1; }
    uint64_t FallOf(uint64_t clock) const { return clock * kQuarters + 3; }

    Wire wire;
    std::vector<uint16_t> *quarters;
    std::vector<TrafficFrameFields> *where;
    bool aux = true;
    bool started = false;
    int lastCommand = 0;
    uint64_t seededBlocks = 0;
    uint8_t idleDat;
};

template <typename Gap>
void Render(const std::vector<PaSDLineItem> &items, const Wire &wire, int repeat, Gap gapClocks,
            std::vector<uint16_t> *quarters, std::vector<TrafficFrameFields> *where)
{
    Writer writer(wire, quarters, where);
    for (int r = 0; r < repeat; ++r) {
        for (const PaSDLineItem &item : items)
            writer.Put(item, item.kind == PaSDLineItem::Kind::Token ? gapClocks() : 0);
    }
    writer.Finish();
}

} // namespace PaSDFramesLine
