#pragma once

// The stand-in's reading of the SPI trigger block (LA mode 610, 424 bytes),
// by its own code, and the SPI bus it decodes from the armed sample on.
//
// The block: bytes 8-11 the clock, chip-select, MOSI and MISO channels
// (the inverse of the program's mapping; 255: none), the clause program at
// 48, byte 137 the bus options (bit 5 no chip select, 6 data latched on the
// falling edge, 7 chip select active high), byte 138 bits 0-3 the data
// output delay in steps of 25 ns, bytes 139-140 and bits 0-1 of 141 the
// frame guard time in ns, byte 142 bits 0-5 the word size (1-32), then
// eight 35-byte events from 144: byte 0 bit 3 a fixed offset, bit 4 dual
// data, bit 5 MISO read the output delay after the latching edge; bits
// 0-11 of the u16 at +1 the frame bit the pattern ends at (fixed offset);
// the 128-bit value at +3 and care mask at +19, whose bit 0 is the last
// bit the pattern compares (the last word's lowest bit, the last on the
// wire) and whose highest care bit the first.
//
// The rules, as the instrument keeps them:
//  - With chip select a frame is the time it is active; a frame already
//    active at the armed sample is not seen. Without it a frame begins
//    with the first clock edge after the clock was still for the guard
//    time (counted from the armed sample at first) and ends once it is
//    still that long again.
//  - Each latching edge inside a frame takes one bit of MOSI and one of
//    MISO (most significant first). An event compares one stream of the
//    frame's bits: MOSI (no bits 4 and 5), MISO (bit 5), or dual data: two
//    bits a clock, MISO then MOSI (bit 4; with bit 5 MISO taken after the
//    delay). A stream's word boundaries fall every word size bits.
//  - An event with a fixed offset holds where its stream reaches the end
//    position + 1 bits and the last bits match; any offset: at every word
//    boundary where the last bits match. A pattern with no care bit
//    matches at every word boundary. It holds for one sample, the one
//    after the edge (or the delayed read) of the last bit it compares.
//  - SPI has no simple conditions: only the program triggers.

#include "instrument/ProtocolBlockMatcher.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class PaSPIFramesMatcher : public ProtocolBlockMatcher
{
public:
    static constexpr uint32_t kModeId = 610;
    static constexpr size_t kBlockSize = 424;

    PaSPIFramesMatcher() : ProtocolBlockMatcher("SPI", kBlockSize) {}
    bool Load(const std::vector<uint8_t> &block) override;
    uint32_t Holding(uint64_t levels) const override;
    uint32_t Feed(uint64_t sample, uint64_t levels, bool *simpleTrigger) override;

private:
    enum Stream
    {
        MosiStream,
        MisoStream,
        DualStream,
        DualDelayedStream,
        kStreams,
    };
    struct Event
    {
        Stream stream = MosiStream;
        bool fixed = false;
        int end = 0;
        int length = 0; // bits compared: up to the highest care bit
        uint8_t value[16] = {};
        uint8_t care[16] = {};
    };
    struct DelayedRead
    {
        uint64_t at;
        bool mosi;
    };

    void StartFrame();
    void EndFrame();
    void Push(Stream stream, bool bit);
    bool Matches(const Event &e, const std::vector<uint8_t> &bits) const;

    int clock = -1;
    int chipSelect = -1;
    int mosi = -1;
    int miso = -1;
    bool noChipSelect = false;
    bool fallingEdge = false;
    bool chipSelectHigh = false;
    uint64_t delaySamples = 0;
    uint64_t guardSamples = 0;
    int wordSize = 8;
    Event events[8];

    bool primed = false;
    bool lastClock = false;
    bool lastActive = false;
    uint64_t lastEdge = 0;
    bool inFrame = false;
    std::vector<uint8_t> streams[kStreams];
    std::deque<DelayedRead> delayed;
    uint32_t pending = 0;
    uint32_t holdingNow = 0;
};
