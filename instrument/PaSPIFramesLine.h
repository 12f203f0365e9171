#pragma once

// The SPI bus on the wire for the stand-in's channel traffic: an spi line
// with frames= carries frames of "pa-spi" tokens (PaSPIFrames.h) bit for
// bit instead of its mosi-data bytes:
//   spi NAME sclk=C mosi=C [miso=C] [cs=C] [cs-high] rate=R [mode=0-3]
//       [word=1-32] frames="F 41/00 42/FF; F 43" [gap=min-max] [start=]
//       [repeat=n]
// Each frame of the list begins with its "F"; a word is "V/V" (MOSI/MISO)
// or "V" (MISO 0), V up to eight hexadecimal digits that fit the word size
// (word=, 8 by default), "xN" sends it N times. Words go most significant
// bit first. A frame is the chip select going active (low, or high with
// cs-high; no CS channel: none), per bit a half with the data out and a
// half with the clock's edge in the middle of the bit (the latching edge:
// rising in modes 0 and 3, falling in 1 and 2), a closing half with the
// clock idle and the chip select going inactive. Gaps are seeded idle bit
// times after each frame.

#include <cstdint>
#include <string>
#include <vector>

struct PaSPILineFrame
{
    std::vector<uint32_t> mosi;
    std::vector<uint32_t> miso;
};

// Where the parts of one sent frame lie, as samples (the traffic's half-bit
// steps until the generator places them): the frame's first sample, for
// each word the first sample after the latching edge of its last bit, and
// the sample the chip select goes inactive (the frame's last step).
struct PaSPIFrameBits
{
    uint64_t start = 0;
    std::vector<uint64_t> words;
    uint64_t end = 0;
};

// What an spi line adds for its frames: the keys word= and frames= and the
// bare word cs-high.
struct PaSPILine
{
    int wordBits = 8;
    bool csHigh = false;
    std::vector<PaSPILineFrame> frames;

    static bool TakesKey(const std::string &key);
    // Throws TrafficLineError for a bad value (cs-high takes none).
    void SetKey(const std::string &key, const std::string &value);
    // Throws when a word does not fit the word size.
    void Check() const;
};

namespace PaSPIFramesLine {

// The wire's form of a line: its mode, word size and chip-select level.
struct Form
{
    int mode = 0;
    int wordBits = 8;
    bool csHigh = false;
};

// The frames of a quoted frame list; false with the reason for a token the
// wire does not carry.
bool ParseFrames(const std::string &quoted, std::vector<PaSPILineFrame> *frames, std::string *why);
// False with the reason when a word does not fit the word size (or the
// size is not 1-32).
bool CheckWords(const std::vector<PaSPILineFrame> &frames, int wordBits, std::string *why);

// The levels of the idle bus: bit 0 SCLK, 1 MOSI, 2 MISO, 3 CS (the roles'
// order of the traffic's spi source).
uint32_t IdleLevels(const Form &form);
// Appends the frame's half-bit steps (levels as above) to `halves`, from
// halves.size() on; its parts into `where` as half indexes (a word's end:
// the half after its last latching edge, whose sample the generator
// places one past that edge's).
void AppendFrame(const PaSPILineFrame &frame, const Form &form, std::vector<uint32_t> &halves,
                 PaSPIFrameBits *where);

} // namespace PaSPIFramesLine
