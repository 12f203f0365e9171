#pragma once

// The stand-in's reading of a PROFIBUS trigger block (LA mode 720, 399
// bytes), by its own code, and the PROFIBUS line it decodes from the armed
// sample on.
//
// The block: byte 8 the channel (the inverse of the program's mapping;
// 255: none), the clause program at 48, bits 0-14 of the u16 at 137 the
// samples per bit and of the u16 at 139 per half bit, byte 141 the frame
// choices (bit 5 end, bit 6 start of a telegram), byte 142 the errors (bit
// 0 DA/SA, 1 LE, 2 ED, 3 SD, 4 check sequence, 5 parity) and the parity
// checked (bit 6: odd, else even), then eight 32-byte events from 143: +1
// the start delimiter and +2 its care mask, bits 0-2 of +3 the header bytes
// compared (DA, SA, FC, DSAP, SSAP in that order) with their values at +4
// and care masks at +9, +14 the first data unit compared, bits 0-3 of +15
// how many and bit 7 a fixed offset, the data units at +16 and their care
// masks at +24.
//
// The rules, as the instrument keeps them:
//  - Characters are eleven bits (start, eight data bits least significant
//    first, parity, stop); each is timed from its start edge and sampled
//    at the half-bit count into each bit. After arming the line must first
//    idle high for eleven bit times.
//  - A telegram's first character is its start delimiter: 10h (SD1: DA SA
//    FC FCS ED), 68h (SD2: LE LEr 68h, then LE bytes DA SA FC DSAP SSAP and
//    data units, FCS ED), A2h (SD3: DA SA FC, eight data units, FCS ED),
//    DCh (SD4: DA SA ED) or E5h (SC, alone). The character after a
//    telegram's last begins the next.
//  - An event holds for one sample, the one after the last character it
//    compares: the start delimiter and the header bytes it counts, and with
//    data units the last of them: at its fixed offset, or (any offset) the
//    first place from the offset on where all of them match. A header byte
//    or data unit the telegram does not carry never matches.
//  - A chosen simple condition triggers by itself where it is recognised:
//    start of a telegram at its first sample, its end after its last
//    character, a parity error after the character, an SD error after an
//    unknown start delimiter (or SD2's repeated one), an LE error after an
//    LEr unlike LE or an LE under 3, a DA/SA error after an SA of 127 (the
//    broadcast address, its extension bit aside), a check-sequence error
//    after an FCS unlike the sum of DA to the last data unit, an ED error
//    after an end delimiter that is not 16h. After an SD or LE error (or a
//    missing stop bit) the line is read again after eleven idle bit times.

#include "instrument/ClauseProgram.h"
#include "instrument/DecodedLineMatcher.h"

#include <cstdint>
#include <string>
#include <vector>

class PaProfiBusLineReader
{
public:
    struct Event
    {
        uint8_t delimiter = 0;
        uint8_t delimiterMask = 0;
        int headerCount = 0;
        uint8_t header[5] = {};
        uint8_t headerMask[5] = {};
        int dataOffset = 0;
        int dataCount = 0;
        bool fixedOffset = false;
        uint8_t data[8] = {};
        uint8_t dataMask[8] = {};
    };

    // False with the reason for a block it cannot judge.
    bool Load(const std::vector<uint8_t> &block, bool highRate, std::string *why);
    int Channel() const { return channel; }
    // Follows the line one sample on; the events that hold at it.
    uint32_t Feed(uint64_t sample, bool level);
    bool SimpleFound() const { return simpleFound; }
    const std::string &SimpleCause() const { return simpleCause; }

private:
    enum class Phase
    {
        WaitIdle,
        Idle,
        InCharacter,
    };
    void BeginCharacter(uint64_t sample);
    void EndCharacter();
    void Take(uint8_t value);
    void Resync();
    void Simple(uint8_t which, const char *why);
    void CheckEvents();
    int HeaderLength() const;
    size_t DataUnits() const;

    int channel = -1;
    uint8_t frameChoices = 0;
    uint8_t errorChoices = 0;
    uint64_t samplesPerBit = 0;
    uint64_t samplePoint = 0;
    Event events[8];

    Phase phase = Phase::WaitIdle;
    bool started = false;
    bool lastLevel = true;
    uint64_t highSince = 0;
    uint64_t characterStart = 0;
    int bitsTaken = 0;
    uint16_t shift = 0;
    uint32_t holding = 0;
    uint8_t held = 0; // the events that held in this telegram

    // The telegram read so far: its characters, the start delimiter first.
    std::vector<uint8_t> telegram;
    size_t expected = 0; // characters in all; 0 until known

    bool simpleFound = false;
    std::string simpleCause;
};

// The 720 matcher: the reader above on the block's channel (0-63).
class PaProfiBusFramesMatcher : public DecodedLineMatcher<PaProfiBusLineReader>
{
public:
    static constexpr uint32_t kModeId = 720;

    PaProfiBusFramesMatcher() : DecodedLineMatcher("PROFIBUS", 399) {}
};
