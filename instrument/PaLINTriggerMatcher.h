#pragma once

// The stand-in's reading of a LIN trigger block (LA mode 680, 297 bytes),
// by its own code, and the LIN bus it decodes from the armed sample on.
//
// The block: byte 8 the channel (the inverse of the program's mapping;
// 255: none), the clause program at 48, byte 137 the frame choices (bit 1
// wake-up, 2 data frame, 3 end of frame, 4 sync frame, 5 start of frame),
// byte 138 the error choices (bit 1 stop bit, 2 checksum, 3 parity, 4 sync
// error), bit 5 LIN 2.2 and bit 6 the enhanced checksum (over the
// protected identifier and the data; classic: the data only), 139-141 and
// 142-144 the samples per bit and per half bit (16 bits, then 3), then
// eight 19-byte events from 145: flags (bit 0 identifier compare, 1 data
// compare, 2-4 the data length - 1), the protected identifier and its care
// mask, eight data bytes and their care masks. Bits of 137 and 138 the
// trigger does not use must be 0.
//
// The rules, as the instrument keeps them:
//  - The line is high when recessive. A byte is a falling edge (its start
//    bit), bits sampled at the half-bit count into each bit time from it,
//    eight bits from bit 0, and a stop bit; it is known at the end of its
//    eighth bit, its stop bit at the stop bit's end. The next start bit
//    may fall once the stop bit was sampled.
//  - Between frames a dominant stretch of eleven bit times or more is the
//    break: the frame starts where it ends. One of four to ten bit times
//    after ten recessive bit times is a wake-up pulse, known where it ends.
//  - Then the sync byte (55h), the protected identifier and the response:
//    under LIN 1.3 the identifier's data count (identifiers 00-1F two
//    bytes, 20-2F four, 30-3F eight) and the checksum; under LIN 2.2 the
//    bytes up to ten recessive bit times after a stop bit (at most nine),
//    the last of them the checksum. A response that ends by that idle time
//    (under either version) takes its last byte as the checksum.
//  - An event holds for one sample: without data compare where the
//    identifier is known; with it, where its last compared data byte is
//    known (LIN 2.2: byte "length" of the response as it arrives; LIN 1.3:
//    the last byte with a care bit, one the frame does not carry never
//    matches), the identifier compared too when bit 0 is set.
//  - A chosen simple condition triggers by itself where it is recognised:
//    start of frame at the break's end, wake-up at the pulse's end, sync
//    frame and sync error when the sync byte is known, parity error when
//    the identifier is, data frame when the first response byte is, stop
//    bit error at the end of a dominant stop bit, checksum error and end of
//    frame where the checksum is known to be it (LIN 1.3 by the count: at
//    the checksum byte, the end at its stop bit's end; by the idle time:
//    at its end). After a sync or stop bit error the frame is dropped.

#include "instrument/ProtocolBlockMatcher.h"

#include <cstdint>
#include <string>
#include <vector>

class PaLINTriggerMatcher : public ProtocolBlockMatcher
{
public:
    static constexpr uint32_t kModeId = 680;
    static constexpr size_t kBlockSize = 297;

    PaLINTriggerMatcher() : ProtocolBlockMatcher("LIN", kBlockSize) {}
    bool Load(const std::vector<uint8_t> &block) override;
    uint32_t Feed(uint64_t sample, uint64_t levels, bool *simpleTrigger) override;

private:
    struct Event
    {
        uint8_t flags = 0;
        uint8_t id = 0;
        uint8_t idMask = 0;
        uint8_t data[8] = {};
        uint8_t dataMask[8] = {};
    };
    enum class Slot
    {
        Sync,
        Pid,
        Response,
    };

    void Bus(uint64_t t, bool level);
    void Byte(uint64_t t, uint8_t value);
    void StopEnd(uint64_t t);
    void EndByIdle(uint64_t t);
    void CheckSum(uint64_t t, uint8_t received, size_t dataBytes);
    void DataEvents(uint64_t t);
    void Simple(int byteIndex, uint8_t bit, uint64_t t, const char *why);
    bool IdMatches(const Event &e) const;
    size_t IdentifierLength() const;

    int channel = -1;
    uint8_t frames = 0;
    uint8_t errors = 0;
    uint64_t samplesPerBit = 0;
    uint64_t samplePoint = 0;
    Event events[8];

    bool started = false;
    bool lastLevel = true;
    uint64_t lastRise = 0;
    bool riseKnown = false;
    uint64_t fallAt = 0;
    bool fallBetweenFrames = false;
    bool idleBeforeFall = false;

    bool inFrame = false;
    Slot slot = Slot::Sync;
    bool inByte = false;
    uint64_t byteStart = 0;
    uint8_t value = 0;
    bool stopRecessive = true;
    bool stopPending = false;
    uint64_t stopEndAt = 0;
    uint64_t waitFrom = 0;
    uint8_t pid = 0;
    std::vector<uint8_t> response;
    uint32_t holding = 0;

    bool simpleFound = false;
};
