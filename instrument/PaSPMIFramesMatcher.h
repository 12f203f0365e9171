#pragma once

// The stand-in's reading of the SPMI trigger block (LA mode 810, 464
// bytes), by its own code, and the SPMI bus it decodes from the armed
// sample on (the wire of PaSPMIFramesLine.h).
//
// The block: bytes 8 and 9 the SCLK and SDATA channels (the inverse of the
// program's mapping; 255: none), byte 10 the aux channel (not read), the
// clause program at 48, byte 137 option byte A (bit 2 no response, 3 bus
// time-out, 5 SSC, 7 data frame), 138 the error triggers (bit 1 non ACK, 3
// data frame parity, 4 data address parity, 5 command parity), 139-140
// the bus time-out in sample periods (bits 0-14), then eight 40-byte
// events from 144: +1 the slave address in bits 0-3 and its mask in 4-7,
// +2/+3 the command and its mask, +4/+6 the data address and its mask,
// +8 sixteen data bytes and +24 their masks.
//
// The rules, as the instrument keeps them:
//  - SDATA is read at each fall of SCLK. A sequence starts where SDATA
//    rises and falls again while SCLK stays low (the sequence start
//    condition); any sequence under way ends there. Bits before the first
//    start are not read.
//  - A sequence is its command frame (slave address, command, odd parity)
//    and then, by the command: Extended Register Write 00h-0Fh and Read
//    20h-2Fh one address frame, Write Long 30h-37h and Read Long 38h-3Fh
//    two (high byte first), with the count's bits + 1 data frames;
//    Register Write 40h-5Fh and Read 60h-7Fh one data frame and the
//    address in the command's bits 0-4; Register 0 Write 80h-FFh and
//    Reset, Sleep, Shutdown and Wakeup (10h-13h) none. Of Authenticate,
//    Master Read and Write, Transfer Bus Ownership and the Device
//    Descriptor Block reads (14h-16h, 1Ah-1Ch) the command frame alone is
//    read: nothing more until the next sequence start. Frames are 8 bits
//    and odd parity. Writes end with the slave's acknowledge bit and a bus
//    park bit; reads have a bus park bit before their data and after it;
//    other commands a bus park bit.
//  - An event holds for one sample, the SCLK fall of the last bit (the
//    parity bit) of the last field it compares, in bus order: command
//    frame (address and command), the address frames (the data address;
//    after the command frame where the command carries it), the data frame
//    of the last data byte with a mask. A data byte the sequence does not
//    carry never holds.
//  - The chosen triggers hold by themselves: SSC at SDATA's fall of the
//    start; data frame after the first data frame's parity bit; a parity
//    error after the parity bit of the command, an address or a data
//    frame; non ACK after an acknowledge bit of 0; no response after a
//    read data frame of nine 0 bits (the slave did not drive the bus,
//    which no parity error is then); bus time-out where SCLK has not
//    changed for more than the time-out's sample periods inside a
//    sequence (a time-out of 0 never).
//  - Bus park / bus handover: a bus park cycle whose SDATA is not low at
//    its fall (the driver did not park the bus before handing it over):
//    the park of a read before its data and after it, the one after a
//    write's acknowledge bit or a command without frames.
//  - Command frame format: a command frame carrying a command the bus
//    does not define (17h-19h, 1Dh-1Fh), at its parity bit; an event on
//    the command frame alone may still hold there. Nothing more is read
//    until the next sequence start.
//  - Arbitration: outside a sequence, SDATA rising while SCLK is low and
//    then an SCLK rise (not an SDATA fall) is a bus request. Its bits, one
//    a fall: the request clock, the bus park bit, the C-bit (1: three
//    master id bits follow), the A-bit; A-bit 1: nine slave arbitration
//    bits and the arbitration is won; A-bit 0: up to four master priority
//    bits, won at the first 1; four zeros: the SR-bit (1: nine slave
//    arbitration bits, won) and up to four more master priority bits;
//    four more zeros end it without a winner, which is the arbitration
//    format error (at the fall of the last zero). With "Arbitration OFF"
//    (option byte A bit 0) no arbitration is followed.

#include "instrument/ProtocolBlockMatcher.h"

#include <cstdint>
#include <string>
#include <vector>

class PaSPMIFramesMatcher : public ProtocolBlockMatcher
{
public:
    static constexpr uint32_t kModeId = 810;

    PaSPMIFramesMatcher() : ProtocolBlockMatcher("SPMI", 464) {}
    bool Load(const std::vector<uint8_t> &block) override;
    uint32_t Feed(uint64_t sample, uint64_t levels, bool *simpleTrigger) override;

private:
    struct Event
    {
        uint8_t device = 0, deviceMask = 0;
        uint8_t command = 0, commandMask = 0;
        uint16_t address = 0, addressMask = 0;
        uint8_t data[16] = {};
        uint8_t dataMask[16] = {};
    };
    enum Step
    {
        CommandFrame,
        AddressFrames,
        ReadPark,
        DataFrames,
        AckBit,
        LastPark,
        Done,
    };
    void Start();
    void Bit(bool bit);
    void Frame(uint32_t nine);
    void Found(bool chosen, const char *cause);
    uint32_t Judge(int field);
    void NextStep();
    void ArbitrationBit(bool bit);

    int sclk = -1, sdata = -1;
    uint8_t optionA = 0, optionB = 0;
    uint64_t timeout = 0;
    Event events[8];

    bool primed = false;
    bool clock = false, data = false;
    bool riseWhileLow = false;
    uint64_t lastClockEdge = 0;
    bool inSequence = false;
    Step step = Done;
    enum Arbitration
    {
        NoArbitration,
        RequestClock,
        RequestPark,
        CBit,
        MasterId,
        ABit,
        SlaveBits,
        MasterBits,
        SrBit,
        LastMasterBits,
    };
    Arbitration arbitration = NoArbitration;
    int arbitrationBits = 0;
    // After an undefined command its frames are unknown: nothing is read
    // until the next sequence start.
    bool unreadTail = false;
    int bitCount = 0;
    uint32_t shift = 0;
    uint8_t slave = 0, command = 0;
    bool write = false, read = false;
    int addressFrames = 0, addressSeen = 0;
    int dataFrames = 0, dataSeen = 0;
    uint16_t address = 0;
    uint8_t bytes[16] = {};
    uint32_t holding = 0;
    bool found = false;
};
