#pragma once

// The stand-in's reading of a UART trigger block (LA mode 620, 416 bytes),
// by its own code, and the two lines it decodes from the armed sample on.
//
// The block: byte 8 the Tx channel, byte 9 the Rx channel (the inverse of
// the program's mapping; 255: none), the clause program at 48, byte 137
// the frame choices (bit 3 end of frame, bit 5 start of frame, bit 6
// break), byte 138 bit 3 parity error and bit 7 idle low, 139-141 the
// samples per bit and 142-144 per half bit (21 bits each), 145 the data
// bits less 4 (0-12), 146 the parity (0 none, 1 odd, 2 even, 3 mark,
// 4 space), 147 the stop bits (0-7: 1, 1.5, ... 4.5), then four 67-byte
// events from 148: +0 bit 0 the line (Rx), +1 the bypass count, +2 bits
// 0-4 the word count (1-16; another count never holds) and bit 7 bypass,
// 16 u16 values from +3 and 16 u16 care masks from +35.
//
// The rules, as the instrument keeps them:
//  - A character begins with an edge from the idle level; its bit clock
//    runs from that edge in whole samples per bit, each bit sampled at the
//    half-bit count into it (a start bit back at idle there is a glitch).
//  - A character is taken, and a break seen, at the sample point of its
//    first stop bit; from there on an edge starts the next character. A
//    break is a character whose data, parity and first stop bit are all at
//    the active level; the line is then read again once it is idle. Any
//    other active stop bit is a framing error: the character is dropped.
//  - An event holds for one sample, when the character that completes its
//    words is taken: its words are the last consecutive characters of its
//    line (a break ends a run); with bypass on, the first of them must be
//    the data word right after `bypass` data words that follow a break.
//  - Simple conditions: start of frame at a character's start edge, end
//    of frame where the character is taken, a break where it is seen, a
//    parity error at the parity bit's sample point.

#include "instrument/ProtocolBlockMatcher.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class PaUARTFramesMatcher : public ProtocolBlockMatcher
{
public:
    static constexpr uint32_t kModeId = 620;
    static constexpr int kPortTx = 14;
    static constexpr int kPortRx = 15;

    PaUARTFramesMatcher() : ProtocolBlockMatcher("UART", 416) {}
    bool Load(const std::vector<uint8_t> &block) override;
    uint32_t Feed(uint64_t sample, uint64_t levels, bool *simpleTrigger) override;

private:
    struct Event
    {
        bool rx = false;
        int count = 0;
        bool bypassOn = false;
        int bypass = 0;
        uint16_t values[16] = {};
        uint16_t masks[16] = {};
    };
    struct Line
    {
        int channel = -1;
        enum class Phase
        {
            WaitIdle,
            Idle,
            InChar,
        } phase = Phase::WaitIdle;
        uint64_t edge = 0;
        bool last = true;
        uint32_t value = 0;
        bool allActive = true;
        bool parityBad = false;
        std::deque<uint32_t> words; // the run since the last break, the newest last
        int64_t sinceBreak = -1;    // data words since the last break, -1 before one
    };

    void FeedLine(Line &line, bool rx, uint64_t sample, bool level);
    void Take(Line &line, bool rx);
    void Simple(uint8_t bit, bool errorByte, uint64_t at, const char *why);

    Line lines[2];
    Event events[4];
    uint64_t bitTime = 0;
    uint64_t samplePoint = 0;
    int dataBits = 8;
    int parity = 0;
    int stopHalves = 2;
    bool idleLow = false;
    uint8_t choices = 0;
    uint8_t errors = 0;
    uint32_t holding = 0;
    bool simpleFound = false;
};
