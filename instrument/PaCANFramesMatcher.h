#pragma once

// The stand-in's reading of a CAN trigger block (LA mode 640, 359 bytes),
// by its own code, and the CAN bus it decodes from the armed sample on.
//
// The block: byte 8 the channel (the inverse of the program's mapping;
// 255: none), the clause program at 48, byte 137 the simple conditions
// (bit 0 overload, 1 error, 2 remote, 3 data frame, 4 end, 5 start of
// frame), byte 138 bit 7 CAN H, bytes 139-140 the samples per bit and
// 141-142 per half bit, then eight 27-byte events from 143: the u16 at +1
// the identifier's bits 0-10 and the compare code in bits 13-15 (001
// 11-bit identifier, 011 29-bit identifier, 100 data, 101 11-bit
// identifier and data, 111 29-bit identifier and data; other codes never
// hold), the u64 at +3 the care mask's bits 0-10 and, in bits 16-33 and
// 40-57, the value's and mask's bits 11-28 (the 18 extension bits), the
// data bytes at +11 and their care masks at +19.
//
// The rules, as the instrument keeps them:
//  - A frame counts only from its start: after arming the bus must first
//    be idle for eleven recessive bits. Bits are sampled at the half-bit
//    count into each bit; every edge starts a bit.
//  - An event holds for one sample, the one after the last bit it compares:
//    the 11-bit identifier of a base frame after its IDE bit, the 29-bit
//    identifier of an extended frame after its last identifier bit; with
//    data (data frames only), after the last data byte with a care bit (the
//    length code when none has one; a byte the frame does not carry never
//    matches).
//  - A chosen simple condition triggers by itself where it is recognised:
//    start of frame at its first sample, end of frame after the seventh
//    end-of-frame bit, data and remote frames once RTR and IDE are known,
//    errors after the bit that breaks a rule (a sixth equal bit, a wrong
//    CRC, a dominant delimiter or end-of-frame bit, a recessive
//    acknowledge slot), an overload frame after its first dominant bit in
//    the intermission. After an error or overload the bus is read again
//    after ten recessive bits.

#include "instrument/ClauseProgram.h"
#include "instrument/DecodedLineMatcher.h"

#include <cstdint>
#include <string>
#include <vector>

class PaCANBusReader
{
public:
    struct Event
    {
        int code = 0; // the compare code, 0-7
        uint32_t idValue = 0;
        uint32_t idMask = 0;
        uint8_t data[8] = {};
        uint8_t dataMask[8] = {};
    };

    // False with the reason for a block it cannot judge.
    bool Load(const std::vector<uint8_t> &block, bool highRate, std::string *why);
    // The channel the block names.
    int Channel() const { return channel; }
    // Follows the line one sample on; the events that hold at it.
    uint32_t Feed(uint64_t sample, bool level);
    // The first simple condition met, and where.
    bool SimpleFound() const { return simpleFound; }
    uint64_t SimpleSample() const { return simpleSample; }
    const std::string &SimpleCause() const { return simpleCause; }

private:
    enum class Phase
    {
        Integrate,
        Idle,
        Stuffed,
        CrcStuff,
        CrcDelimiter,
        Ack,
        AckDelimiter,
        Eof,
        Intermission,
        AfterError,
    };
    void Commit(bool recessive, uint64_t bitStart, uint64_t end);
    void Start(uint64_t bitStart);
    void Take(bool recessive, uint64_t end);
    void Fail(uint64_t end, const char *why);
    void Simple(int bit, uint64_t at, const char *why);
    void CheckEvents(uint64_t end, bool atId, int dataPoint);
    uint32_t Bits(size_t from, int count) const;

    int channel = -1;
    bool lineHigh = false;
    uint8_t conditions = 0;
    uint64_t samplesPerBit = 0;
    uint64_t samplePoint = 0;
    Event events[8];

    bool started = false;
    bool lastLevel = false;
    uint64_t syncAt = 0;
    uint64_t bitIndex = 0;
    bool sampled = false;
    bool sampledRecessive = true;
    uint32_t holding = 0;

    Phase phase = Phase::Integrate;
    int count = 0;
    std::vector<bool> plain; // the frame's bits without stuffing
    bool stuffLast = false;
    int stuffRun = 0;
    bool extended = false;
    bool remote = false;
    size_t dlcEnd = 0;
    size_t dataEnd = 0;

    bool simpleFound = false;
    uint64_t simpleSample = 0;
    std::string simpleCause;
};

// The 640 matcher: the reader above on the block's channel (the CAN
// port's channel 15 when the external pin is on; channels 0-63).
class PaCANFramesMatcher : public DecodedLineMatcher<PaCANBusReader>
{
public:
    static constexpr uint32_t kModeId = 640;
    static constexpr int kPortChannel = 15;

    PaCANFramesMatcher() : DecodedLineMatcher("CAN", 359, kPortChannel) {}
};
