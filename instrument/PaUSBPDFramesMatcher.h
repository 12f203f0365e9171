#pragma once

// The stand-in's reading of the USB PD trigger block (LA mode 790, 320
// bytes), by its own code, and the CC line it decodes from the armed
// sample on (the wire of PaUSBPDFramesLine.h).
//
// The block: byte 8 the CC channel (the inverse of the program's mapping;
// 255: none), the clause program at 48, bytes 137-138 the samples of half
// a bit (its low 10 bits; 0 is a block it cannot judge), 139-140 of a
// quarter bit, 141 the 25 µs count (not used here), 142 bit 6 start of
// frame and bit 5 end of frame, 143 the error triggers (bit 0 CRC32, 1 SOP,
// 2 EOP, 3 chunked bit), then eight 22-byte events from 144: +0 bits 0-8
// the position in bytes and 12-14 the compare kind (4 data object, 1
// payload bytes), +2/+4 the ordered set and its mask (K-codes Sync-1 0,
// Sync-2 1, Sync-3 2, RST-1 3, RST-2 4, any other 15; the first in bits
// 12-15), +6/+8 the message header and mask, +10/+12 the extended header
// and mask, +14/+18 the data value and mask, most significant byte first.
//
// The rules, as the instrument keeps them:
//  - BMC: every level change more than 1.5 half bits after the one before
//    ends a 0; two changes within that end a 1. A line without a change for
//    three half bits is idle, and a packet starts at the first change after
//    idle: 64 preamble bits, then 5-bit symbols, least significant bit
//    first.
//  - The first four symbols are the ordered set; the content's symbols are
//    4b5b nibbles, low nibble first, up to the EOP (K-code 13). Content
//    bytes 0-1 are the message header; with its bit 15 set bytes 2-3 are
//    the extended header. A data object k (kind 4, position 4 k) is the
//    little-endian word of the bytes after the header at the position, one
//    the header's object count (bits 12-14) does not carry never holds;
//    payload bytes (kind 1) are the four bytes at the position after the
//    extended header, the first compared with the value's top byte. The
//    last four content bytes before the EOP are the CRC-32.
//  - An event holds for one sample, the one after the last bit of the last
//    field it compares, in wire order: ordered set, header, extended
//    header, data (a data mask of 0 compares no data). Start of frame holds
//    after the ordered set, end of frame after the EOP.
//  - Errors trigger by themselves: a SOP error after an ordered set that is
//    none of the seven; a CRC32 error after the EOP of a packet whose CRC
//    does not fit its content; an EOP error where a symbol that is neither
//    data nor EOP comes, or the line goes idle, before the EOP; a chunked
//    bit error after the EOP of an extended message whose Chunked bit (15)
//    is set and that carries more than 26 data bytes. Hard Reset and Cable
//    Reset end after their ordered set's EOP without content.

#include "instrument/DecodedLineMatcher.h"

#include <cstdint>
#include <string>
#include <vector>

class PaUSBPDLineReader
{
public:
    bool Load(const std::vector<uint8_t> &block, bool highRate, std::string *why);
    int Channel() const { return channel; }
    uint32_t Feed(uint64_t sample, bool level);
    bool SimpleFound() const { return simpleFound; }
    const std::string &SimpleCause() const { return simpleCause; }

private:
    struct Event
    {
        uint16_t position = 0;
        int kind = 0;
        uint16_t sop = 0, sopMask = 0;
        uint16_t header = 0, headerMask = 0;
        uint16_t ext = 0, extMask = 0;
        uint32_t data = 0, dataMask = 0;
    };
    void Bit(bool bit, uint64_t sample);
    void Symbol(uint8_t symbol, uint64_t sample);
    void Byte(uint8_t byte, uint64_t sample);
    void EndPacket(uint64_t sample);
    void Simple(bool chosen, uint64_t sample, const char *cause);
    uint32_t Judge(int field);

    int channel = -1;
    uint32_t half = 0;
    uint8_t simple = 0;
    uint8_t errors = 0;
    Event events[8];

    bool primed = false;
    bool level = false;
    uint64_t lastChange = 0;
    bool idle = true;
    bool pendingHalf = false;
    int bits = 0;
    uint8_t shift = 0;
    int shiftCount = 0;
    int symbols = 0;
    bool inPacket = false;
    bool ended = false;
    uint16_t sopCode = 0;
    bool sopValid = false;
    int nibble = -1;
    std::vector<uint8_t> content;
    uint32_t holding = 0;

    bool simpleFound = false;
    std::string simpleCause;
};

class PaUSBPDFramesMatcher : public DecodedLineMatcher<PaUSBPDLineReader>
{
public:
    static constexpr uint32_t kModeId = 790;

    PaUSBPDFramesMatcher() : DecodedLineMatcher("USB PD", 320) {}
};
