#pragma once

// The I2S bus on the wire for the stand-in's channel traffic:
//   i2s NAME sck=C ws=C sd=C rate=R bits=B frames="<words>; ..." [gap=min-max]
//       [start=sample] [repeat=n]
// rate is the bit clock SCK in Hz and bits the word size (1-32, default
// 16). The words are "pa-i2s" tokens (PaI2SFrames.h): "hhhh" a word (its
// low `bits` bits, most significant first; "xN" N times), "L" / "R" the
// channel of the next word, "nostart" the next word without its word
// select change, "part=N" the next word cut after N bytes' bits. The words
// alternate left, right over the whole line, starting left. Two tokens of
// its own shape the clock of the next word, for timing faults: "period=N"
// its SCK period and "high=N" its SCK high time, in samples (high alone:
// period from the rate; period alone: high half of it).
//
// The wire (the bus's usual form): SCK idles low; a bit begins with SCK
// falling, where SD and WS change, and is taken at SCK rising, (period −
// high) samples later. WS is low for the left channel and high for the
// right and changes one bit before a word's first bit, at the start of the
// last bit of the word before. Each frame of the list (";") begins from
// the idle bus with one lead-in bit (SD low) whose start sets WS for the
// first word; before the line's first frame WS holds the other level. After
// a frame's last bit SCK falls and the bus idles (SCK low, WS held) for a
// seeded gap of bit times. A word of the channel of the word before it
// (two "L" in a row, or "nostart") runs on from it on the wire: a receiver
// hears one word.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct PaI2SLineWord
{
    uint32_t value = 0;
    bool left = true;
    bool noStart = false;
    int parts = -1;      // bytes sent, -1: the whole word
    uint64_t period = 0; // samples; 0: from the rate
    uint64_t high = 0;   // samples; 0: half the period
};

using PaI2SLineFrame = std::vector<PaI2SLineWord>;

// Where one sent word lies: its first bit's start (SCK falling), that
// bit's SCK rise, and the first sample after its last bit.
struct PaI2SWordBits
{
    bool left = true;
    uint32_t value = 0; // the bits sent, right-aligned
    int bits = 0;
    uint64_t start = 0;
    uint64_t firstRise = 0;
    uint64_t end = 0;
};

// A level change of the three lines: bit 0 SCK, 1 WS, 2 SD.
struct PaI2SLevels
{
    uint64_t sample;
    uint32_t levels;
};

namespace PaI2SFramesLine {

constexpr uint32_t kSck = 1u;
constexpr uint32_t kWs = 2u;
constexpr uint32_t kSd = 4u;

// The frames of a quoted word list; false with the reason for a token the
// wire does not carry.
bool ParseFrames(const std::string &quoted, std::vector<PaI2SLineFrame> *frames, std::string *why);

struct Wire
{
    uint64_t start = 0;      // the first sample of the line's first frame
    uint64_t sampleRate = 0; // Hz
    uint64_t bitRate = 0;    // SCK, Hz
    int bits = 16;
    int repeat = 1;
    // The idle bit times after each frame.
    std::function<uint64_t()> gap;
};

// The frames on the wire: the level changes in order (from the idle levels
// SCK low, SD low, WS as told above) and each word's place.
void Render(const std::vector<PaI2SLineFrame> &frames, const Wire &wire, std::vector<PaI2SLevels> *changes,
            std::vector<PaI2SWordBits> *words, uint32_t *idle);

} // namespace PaI2SFramesLine
