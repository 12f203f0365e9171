#pragma once

// The stand-in's reading of the serial-flash trigger block (LA mode 500,
// 484 bytes; the quick environment sends the same block under mode 320),
// by its own code, and the flash traffic it follows from the armed sample.
//
// The block: bytes 8-18 the SCLK, CS#, SIO0-7 and DQS channels (the inverse
// of the program's mapping; 255: none), the clause program at 48, byte 137
// bits 0-3 the tCLQV position v (tCLQV = (v + 1) x 250 MHz / R ns, R the
// reference rate of the sample rate) and bits 4-5 the CS# glitch choice
// (1 low, 2 high, 3 either), byte 138 bits 0-6 the glitch width in
// samples, byte 139 bits 0-4 tSHSL in reference periods, then eight 43-byte
// entries from 140 (the record's entry layout).
//
// The rules, as the instrument keeps them:
//  - A transaction is a CS# low window; CS# high for fewer samples than
//    tSHSL continues the same one (its cycles go on counting). A window
//    already open at the armed sample is not seen.
//  - In a transaction each SCLK rising edge takes a reading of SIO0-7 (the
//    host's bits, and DTR units on the rising edge), each falling edge one
//    (DTR units on the falling edge), and tCLQV after each falling edge (and
//    after CS# falls, for cycle 0) the device's bits; DQS edges take
//    readings too. Cycles count from 1 at the first rising edge.
//  - A phase of line mode m carries lines(m) bits a cycle (single: host bits
//    on SIO0, device bits on SIO1; else SIO(m-1)..SIO0), most significant
//    first. Line code 0 reads as none; a code of more than one bit is a
//    misfit.
//  - STR (entry byte 2 bit 5 clear): the command is the first 8 / lines
//    cycles against value A under mask A (equal), or against neither A nor
//    B (not equal). The address is the 32 bits of the cycles that end at
//    the cycle count of byte 7, against bytes 8-15. The data bytes end at
//    the count of byte 16, the byte of slot 17 + j (mask 21 + j) j bytes
//    earlier, read in the direction of byte 2 bit 7 (Out: the device's
//    bits). An octal command reading out (byte 1 bit 5) counts its data by
//    DQS rising edges from the data's first: the first compared byte starts
//    at the count of byte 16, the slots the compared bytes last first.
//  - DTR: every edge carries a byte. The address's slots 8-9 (masks 12-13)
//    are the falling-edge bytes ending at the count of byte 7, slots 26-27
//    (30-31) the rising-edge bytes ending at the count of byte 25; the data
//    slots 17-20 rising-edge bytes ending at the count of byte 16, slots
//    35-38 falling-edge bytes ending at the count of byte 34 (DQS edges for
//    an octal command reading out).
//  - Not-equal bits: a phase holds when its masked bits differ. A phase
//    whose masks are all 0 compares nothing; an entry holds for one sample,
//    the one after the reading of the last bit it compares (its command's
//    last bit when nothing else is compared); an entry with no phase holds
//    never.
//  - The glitch choice triggers by itself where CS# ends a low (1) or high
//    (2) pulse shorter than byte 138's samples (3: either).
//  - Misfits: another size, a line code of more than one bit, or a needed
//    channel of 255 (SCLK and CS# always, the SIO lines the events use,
//    DQS for an octal command reading out).
//
// Serial flash shares mode 320 with the NAND trigger in the quick
// environment: its dispatch hands 484-byte blocks to this class.

#include "instrument/ProtocolBlockMatcher.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class PaSFlashFramesMatcher : public ProtocolBlockMatcher
{
public:
    static constexpr uint32_t kModeId = 500;
    static constexpr size_t kBlockSize = 484;

    PaSFlashFramesMatcher() : ProtocolBlockMatcher("serial-flash", kBlockSize) {}
    bool Load(const std::vector<uint8_t> &block) override;
    uint32_t Holding(uint64_t levels) const override;
    uint32_t Feed(uint64_t sample, uint64_t levels, bool *simpleTrigger) override;

private:
    enum Kind
    {
        Rise,
        Fall,
        Device,
        DqsRise,
        DqsFall,
        kKinds,
    };
    struct Reading
    {
        Kind kind;
        int index; // 0-based
    };
    struct Event
    {
        bool used = false;
        bool cmdNot = false;
        bool addrNot = false;
        bool dataNot = false;
        int cmdLines = 0; // 0: no phase
        int addrLines = 0;
        int dataLines = 0;
        bool dtr = false;
        bool dataOut = false;
        bool strobed = false; // octal command reading out: data by DQS
        uint8_t cmd[4] = {};  // value A, mask A, value B, mask B
        int addrEnd = 0;
        int addrEnd2 = 0;
        uint32_t addr = 0;
        uint32_t addrMask = 0;
        uint8_t addrHalf[4] = {}; // DTR: 8, 9, 26, 27
        uint8_t addrHalfMask[4] = {};
        int pos = 0;
        int pos2 = 0;
        uint8_t data[8] = {}; // 17-20, 35-38
        uint8_t dataMask[8] = {};
        std::vector<Reading> lasts;
    };
    struct DeviceRead
    {
        uint64_t at;
        int cycle;
    };

    bool ReadEvent(const uint8_t *entry, Event &e, int i);
    void StartTransaction(uint64_t sample);
    void Take(Kind kind, uint8_t sio);
    bool Available(const Reading &r) const;
    uint8_t At(Kind kind, int index) const;
    // The bits of cycles [from, to) of a stream, lines bits each.
    uint64_t Bits(Kind kind, int from, int to, int lines, bool device) const;
    bool Matches(const Event &e) const;

    int sclk = -1;
    int cs = -1;
    int sio[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int dqs = -1;
    int glitchMode = 0;
    uint64_t glitchSamples = 0;
    uint64_t tshslSamples = 0;
    uint64_t tclqvSamples = 0;
    Event events[8];

    bool primed = false;
    uint64_t last = 0;
    bool inTransaction = false;
    uint64_t lowSince = 0;
    uint64_t highSince = 0;
    bool seenHigh = false;
    bool riseSeen = false;
    bool fallSeen = false;
    std::vector<uint8_t> readings[kKinds];
    std::deque<DeviceRead> deviceReads;
    uint32_t pending = 0;
    uint32_t holdingNow = 0;
};
