#pragma once

// The UART lines on the wire for the stand-in's channel traffic:
//   uart NAME channel=T [rx=R] baud=B data="..." | frames="<frame>; ..."
//        [bits=4-16] [parity=none|odd|even|mark|space] [stop=1|1.5|...|4.5]
//        [idle=high|low] [gap=min-max] [start=sample] [repeat=n]
// data= sends each byte on Tx as a frame of its own; frames= carries
// "pa-uart" tokens (PaUARTFrames.h) character for character: "tx" and "rx"
// choose the line of what follows (Tx at the start of each frame), "H" to
// "HHHH" is a character (it must fit the data bits), ":p" sends it with
// the wrong parity bit, "brk" a break. A character is a start bit, the
// data bits least significant first, the parity bit (odd or even over the
// data bits; mark 1, space 0) and the stop bits; a break holds the line at
// its active level for a character and one bit more, then one idle bit.
// The line idles high (low with idle=low, every level inverted). The
// characters of a frame follow each other without a pause; gaps are
// seeded idle bit times after each frame. Both lines run on one time line,
// so a character on one leaves the other idle.

#include "instrument/PaTraffic.h"

#include <cstdint>
#include <string>
#include <vector>

struct PaUARTLineFormat
{
    int dataBits = 8;
    char parity = 'n';  // 'n', 'o', 'e', 'm' (mark) or 's' (space)
    int stopHalves = 2; // stop bits in half bit times
};

struct PaUARTLineChar
{
    bool rx = false;
    bool isBreak = false;
    uint32_t value = 0;
    bool parityError = false;
};

// Where one sent character (or break) lies, in half bit times from the
// line's first: its start bit, the end of its data bits, of its parity bit
// (0 without one) and of its stop bits (a break: the end of its active
// level and of the idle bit after it).
struct PaUARTCharBits
{
    PaUARTLineChar what;
    uint64_t start = 0;
    uint64_t data = 0;
    uint64_t parity = 0;
    uint64_t end = 0;
};

namespace PaUARTFramesLine {

// The characters of a quoted frame list, frame by frame; false with the
// reason for a token the wire does not carry or a character wider than
// the data bits.
bool ParseFrames(const std::string &quoted, int dataBits, std::vector<std::vector<PaUARTLineChar>> *frames,
                 std::string *why);
// A stop= text in half bit times (1, 1.5, ... 4.5); 0 for another text.
int StopHalves(const std::string &text);

// Appends the character to both lines' half bit levels (true = high),
// the other line idle meanwhile; where it lies into `where`.
void AppendChar(const PaUARTLineChar &c, const PaUARTLineFormat &format, bool idleLow, std::vector<bool> &tx,
                std::vector<bool> &rx, PaUARTCharBits *where);

// The parity bit of the data bits of a value.
bool ParityBit(uint32_t value, int dataBits, char parity);

} // namespace PaUARTFramesLine
