#pragma once

// The stand-in's reading of the I2S trigger block (LA mode 670, 78 bytes),
// by its own code: SCK, WS and SD in bytes 8-10 (the inverse of the
// program's mapping, always of the low numbering; channels 0-63), and the
// settings from 48: byte 48 bit 7 a data condition, bit 5 the timing check
// (neither: the trigger holds at once), byte 51 bits 0-4 the word size − 1,
// bytes 52-57 the ticks of Hold, Setup, Period Max, Period Min, High Duty
// Min and Low Duty Min (a tick is 5 ns, a limit is (t + 1) × 5 ns, 255 off),
// byte 58 bits 0-1 the step (1 rising, 2 falling, 3 glitch, 0 a compare)
// and bits 4-5 the channel (0 left, 3 right, else both), the u16 at 59 the
// frames − 1, byte 61 bits 0-2 the compare code, then level A, mask A,
// level B, mask B (32 bits each, left-aligned).
//
// The bus as it decodes it: a bit is SD at SCK's rising edge. A word begins
// where WS changes: the next rising edge takes the last bit of the word
// under way, the one after it the new word's first (WS low: left, high:
// right). A word is its first `size` bits, most significant first, left-
// aligned in 32 bits (a shorter one is padded with 0); it ends with its
// size-th bit, or with the last bit before the next word begins. A word
// under way at the armed sample is not seen.
//
// The conditions, each judged where a word ends, at the first sample after
// its last bit (SCK's next falling edge):
//  - a compare takes the word as a signed number after masking it with the
//    mask's bits inside the word (a mask with none there, as levels in mV
//    and dB carry, compares the whole word), the levels masked alike: "="
//    0, "!=" 1, "<=" 2, ">=" 3 with level A, 4 from A to B, 5 outside A to
//    B; 6 and 7 never hold. It triggers where the chosen words of the
//    frames − 1 + 1 frames in a row held, a frame being a left word (left),
//    a right word (right) or a left word and the right word after it (both);
//  - a step compares each chosen word with the word of its channel before
//    it: rising, word − before ≥ A; falling, before − word ≥ A; a glitch, a
//    word that stands at least A above or below both its neighbours, known
//    at the end of the word after it;
//  - the timing check, while a word is under way, judges each bit by the
//    limits: at SCK rising its low time, its setup time (from SD's last
//    change) and, from the word's second bit on, the period from the bit
//    before (below Min or above Max); at SCK falling its high time; at an
//    SD change before the next rise its hold time. It triggers at the
//    sample where a limit is found broken.
// The first condition met triggers.

#include "instrument/ProtocolBlockMatcher.h"

class PaI2STriggerMatcher : public ProtocolBlockMatcher
{
public:
    static constexpr uint32_t kModeId = 670;
    static constexpr size_t kBlockSize = 78;

    PaI2STriggerMatcher() : ProtocolBlockMatcher("I2S", kBlockSize) {}
    bool Load(const std::vector<uint8_t> &block) override;
    // I2S has no clause program: no objects.
    int ObjectCount() const override { return 0; }
    uint32_t Feed(uint64_t sample, uint64_t levels, bool *simpleTrigger) override;

private:
    enum Limit
    {
        Hold,
        Setup,
        PeriodMax,
        PeriodMin,
        HighDuty,
        LowDuty,
        kLimits
    };

    bool Below(uint64_t from, uint64_t to, Limit limit) const;
    bool Above(uint64_t from, uint64_t to, Limit limit) const;
    void Rise(uint64_t sample, bool sd);
    void Fall(uint64_t sample);
    void SdChange(uint64_t sample);
    void WordEnded(uint64_t sample);
    bool Compare(uint32_t word) const;
    void Found(uint64_t sample, const std::string &why);

    int channels[3] = {-1, -1, -1};
    bool data = false;
    bool timing = false;
    bool atOnce = false;
    int size = 16;
    uint8_t ticks[kLimits] = {};
    int step = 0;
    int select = 2;
    uint32_t frames = 1;
    int code = 0;
    uint32_t levelA = 0, maskA = 0, levelB = 0, maskB = 0;

    // The decoder.
    bool primed = false;
    bool lastSck = false, lastWs = false, lastSd = false;
    bool wsChanged = false;   // the next rise takes the last bit of the word under way
    bool newWordNext = false; // the rise after it the first of the next word
    bool inWord = false;
    bool wordLeft = true;
    int taken = 0;
    uint32_t shifter = 0;
    bool ended = false; // the word's last bit is taken; it ends at the next fall
    uint64_t lastRise = 0, lastFall = 0, lastSdAt = 0;
    bool fallKnown = false, sdKnown = false;
    bool lastBitOfWord = false; // the last rise took a bit of a word
    bool holdOpen = false;      // SD has not changed since that rise
    bool nextLeft = true;

    // The conditions.
    bool haveBefore[2] = {false, false};
    int32_t before[2] = {0, 0};
    bool haveTwoBefore[2] = {false, false};
    int32_t twoBefore[2] = {0, 0};
    uint32_t held = 0; // frames in a row
    bool leftHeld = false;
    bool leftSeen = false;

    bool found = false;
    uint64_t foundAt = 0;
};
