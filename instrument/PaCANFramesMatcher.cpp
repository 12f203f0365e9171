/*
 * Decodes a sampled CAN line bit by bit and reports where the conditions and events of a trigger
 * block are met. Load unpacks the block; Feed then takes one sample at a time, recovers the bit
 * timing from the edges and hands each finished bit to Commit. Commit runs the frame state machine
 * and drops the stuff bits, and Take collects the remaining bits in `plain` and locates the fields
 * by their count. Simple keeps the first enabled condition that occurs, while CheckEvents sets
 * bits in `holding`, which Feed returns for that one sample.
 */
#include "instrument/PaCANFramesMatcher.h"

#include "instrument/PaCANFramesLine.h"

#include <algorithm>

namespace {

constexpr size_t kCanBlockSize = 359;
constexpr size_t kCanChannelByte = 8;
constexpr size_t kCanConditionByte = 137;
constexpr size_t kCanLineByte = 138;
constexpr size_t kCanSamplesByte = 139;
constexpr size_t kCanHalfByte = 141;
// Eight events of 27 bytes follow from here, which gives the block size: 143 + 8 * 27 = 359.
constexpr size_t kCanEvents = 143;
constexpr size_t kCanEventSize = 27;
constexpr int kCanIdleBits = 11;
constexpr int kCanRecoverBits = 10;
constexpr int kCanEofBits = 7;

// Bit positions in the condition byte; Simple tests them against `conditions`.
enum CanConditionBit
{
    kCanOverload = 0,
    kCanError = 1,
    kCanRemote = 2,
    kCanData = 3,
    kCanEnd = 4,
    kCanStart = 5,
};

// Reads least significant byte first: F4 01 gives 0x01F4 = 500. At most 8 bytes fit the result.
uint64_t CanLe(const uint8_t *p, int bytes)
{
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

bool CanCodeHasId(int code)
{
    return code == 1 || code == 3 || code == 5 || code == 7;
}
bool CanCodeWide(int code)
{
    return code == 3 || code == 7;
}
bool CanCodeHasData(int code)
{
    return code == 4 || code == 5 || code == 7;
}
// Of the eight values a 3-bit code can take, 0, 2 and 6 are unknown here, and CheckEvents skips
// such events.
bool CanCodeKnown(int code)
{
    return CanCodeHasId(code) || CanCodeHasData(code);
}

} // namespace

bool PaCANBusReader::Load(const std::vector<uint8_t> &block, bool highRate, std::string *why)
{
    const auto refuse = [&](const std::string &reason) {
        if (why)
            *why = "the CAN trigger block " + reason;
        return false;
    };
    if (block.size() != kCanBlockSize)
        return refuse("has " + std::to_string(block.size()) + " bytes, not 359");
    const uint8_t mapped = block[kCanChannelByte];
    if (mapped == 0xFF)
        return refuse("names no channel (byte 8 is 255)");
    channel = BlockChannel(mapped, highRate);
    conditions = block[kCanConditionByte] & 0x3F;
    lineHigh = (block[kCanLineByte] & 0x80) != 0;
    samplesPerBit = CanLe(&block[kCanSamplesByte], 2);
    const uint64_t half = CanLe(&block[kCanHalfByte], 2);
    if (samplesPerBit == 0)
        return refuse("has a zero bit time");
    // Kept inside the bit, because Feed would otherwise move on to the next bit before reaching
    // the sample point. The zero check above keeps the subtraction from wrapping.
    samplePoint = std::min<uint64_t>(half, samplesPerBit - 1);
    for (int i = 0; i < 8; ++i) {
        const uint8_t *e = &block[kCanEvents + kCanEventSize * size_t(i)];
        Event &event = events[i];
        const uint16_t id = uint16_t(CanLe(e + 1, 2));
        const uint64_t wide = CanLe(e + 3, 8);
        event.code = id >> 13;
        // The base identifier sits in bits 0-10 and the 18 extension bits above it.
        // PaCANLineFrame::id has them the other way round, with the base part on top; CheckEvents
        // builds its `id` in the order used here.
        event.idValue = uint32_t(id & 0x7FF) | uint32_t(((wide >> 16) & 0x3FFFF) << 11);
        event.idMask = uint32_t(wide & 0x7FF) | uint32_t(((wide >> 40) & 0x3FFFF) << 11);
        std::copy(e + 11, e + 19, event.data);
        std::copy(e + 19, e + 27, event.dataMask);
    }
    return true;
}

uint32_t PaCANBusReader::Bits(size_t from, int bits) const
{
    uint32_t v = 0;
    for (int i = 0; i < bits; ++i)
        v = (v << 1) | (plain[from + size_t(i)] ? 1u : 0u);
    return v;
}

// Expects consecutive sample numbers, as bit boundaries and sample points are found by equality.
// With 100 samples per bit and sample point 50, an edge at 1000 has its bit sampled at 1050 and
// committed at 1100, or at an earlier edge after 1050.
uint32_t PaCANBusReader::Feed(uint64_t sample, bool level)
{
    holding = 0;
    if (!started) {
        started = true;
        lastLevel = level;
        syncAt = sample;
    }
    // Dominant is low on CAN L, high on CAN H.
    const bool recessive = level != lineHigh;
    if (level != lastLevel) {
        lastLevel = level;
        // Commits the bit this edge ends before the start test below, which needs the phase and
        // count that bit leaves behind. A bit cut off before its sample point is dropped.
        if (sampled)
            Commit(sampledRecessive, syncAt + bitIndex * samplesPerBit, sample);
        // Bit timing restarts at every edge, so a small rate difference adds up only between
        // edges.
        syncAt = sample;
        bitIndex = 0;
        sampled = false;
        // A start of frame from the idle bus or in the third intermission
        // bit; one in the first two is an overload (at the bit's end).
        if (!recessive && (phase == Phase::Idle || (phase == Phase::Intermission && count == 2)))
            Start(sample);
    } else if (sample == syncAt + (bitIndex + 1) * samplesPerBit) {
        if (sampled)
            Commit(sampledRecessive, syncAt + bitIndex * samplesPerBit, sample);
        ++bitIndex;
        sampled = false;
    }
    // Comes after the boundary test, so a sample point of 0 reads a bit on the very sample that
    // opens it.
    if (sample == syncAt + bitIndex * samplesPerBit + samplePoint) {
        sampled = true;
        sampledRecessive = recessive;
    }
    return holding;
}

void PaCANBusReader::Simple(int bit, uint64_t at, const char *why)
{
    // The first enabled condition stays; later ones do not replace its sample or cause.
    if (simpleFound || !(conditions & (1u << bit)))
        return;
    simpleFound = true;
    simpleSample = at;
    simpleCause = why;
}

void PaCANBusReader::Start(uint64_t bitStart)
{
    Simple(kCanStart, bitStart, "start of frame");
    phase = Phase::Stuffed;
    plain.clear();
    // No run yet, so the start-of-frame bit begins one of length 1.
    stuffRun = 0;
    stuffLast = true;
    extended = remote = false;
    dlcEnd = dataEnd = 0;
}

void PaCANBusReader::Fail(uint64_t end, const char *why)
{
    Simple(kCanError, end, why);
    // An error frame from the idle bus ends up here too: its first dominant bit starts a frame,
    // and the sixth is a stuff error.
    phase = Phase::AfterError;
    count = 0;
}

void PaCANBusReader::Commit(bool recessive, uint64_t bitStart, uint64_t end)
{
    switch (phase) {
    case Phase::Integrate:
        // The acknowledge delimiter, end of frame and intermission make 1 + 7 + 3 = 11 recessive
        // bits, so listening can begin in mid-frame and the next frame is still caught.
        count = recessive ? count + 1 : 0;
        if (count >= kCanIdleBits)
            phase = Phase::Idle;
        return;
    case Phase::Idle:
        // A start without an edge (the bus was dominant at arming).
        if (!recessive) {
            phase = Phase::Integrate;
            count = 0;
        }
        return;
    case Phase::Stuffed:
    case Phase::CrcStuff:
        // After five equal bits this one must be the complement. It is checked and dropped, never
        // reaching Take, and starts the next run.
        if (stuffRun == 5) {
            if (recessive == stuffLast) {
                Fail(end, "stuff error");
                return;
            }
            stuffLast = recessive;
            stuffRun = 1;
            if (phase == Phase::CrcStuff)
                phase = Phase::CrcDelimiter;
            return;
        }
        // The CRC did not end in a run of five, so no stuff bit follows it and this bit is already
        // the delimiter; it is committed again in that phase.
        if (phase == Phase::CrcStuff) {
            phase = Phase::CrcDelimiter;
            Commit(recessive, bitStart, end);
            return;
        }
        stuffRun = recessive == stuffLast && stuffRun > 0 ? stuffRun + 1 : 1;
        stuffLast = recessive;
        Take(recessive, end);
        return;
    case Phase::CrcDelimiter:
        if (!recessive)
            return Fail(end, "dominant CRC delimiter");
        phase = Phase::Ack;
        return;
    case Phase::Ack:
        if (recessive)
            return Fail(end, "no acknowledge");
        phase = Phase::AckDelimiter;
        return;
    case Phase::AckDelimiter:
        if (!recessive)
            return Fail(end, "dominant acknowledge delimiter");
        phase = Phase::Eof;
        count = 0;
        return;
    case Phase::Eof:
        if (!recessive)
            return Fail(end, "dominant end-of-frame bit");
        if (++count == kCanEofBits) {
            Simple(kCanEnd, end, "end of frame");
            phase = Phase::Intermission;
            count = 0;
        }
        return;
    case Phase::Intermission:
        if (!recessive) {
            if (count < 2) {
                Simple(kCanOverload, end, "overload frame");
                phase = Phase::AfterError;
                count = 0;
                return;
            }
            Start(bitStart);
            // The same bit is committed again, now as the first bit of the new frame.
            Commit(recessive, bitStart, end);
            return;
        }
        if (++count == 3)
            phase = Phase::Idle;
        return;
    case Phase::AfterError:
        // Any dominant bit restarts the count, so the rest of an error flag is waited out.
        count = recessive ? count + 1 : 0;
        if (count >= kCanRecoverBits)
            phase = Phase::Idle;
        return;
    }
}

void PaCANBusReader::Take(bool recessive, uint64_t end)
{
    plain.push_back(recessive);
    const size_t n = plain.size(); // bits so far, the start of frame first
    // The start of frame, 11 identifier bits, the remote bit and the format bit are in. In
    // extended format plain[12] is only the substitute bit, so the remote bit is read later, from
    // plain[32].
    if (n == 14) {
        extended = plain[13];
        if (!extended) {
            remote = plain[12];
            Simple(remote ? kCanRemote : kCanData, end, remote ? "remote frame" : "data frame");
            CheckEvents(end, true, -1);
        }
    }
    if (extended && n == 32)
        CheckEvents(end, true, -1);
    if (extended && n == 33) {
        remote = plain[32];
        Simple(remote ? kCanRemote : kCanData, end, remote ? "remote frame" : "data frame");
    }
    const size_t dlcAt = extended ? 35 : 15;
    if (n == dlcAt + 4) {
        dlcEnd = n;
        const uint32_t dlc = Bits(dlcAt, 4);
        // Length codes above 8 still mean 8 bytes: code 12 in base format gives dlcEnd 19 and
        // dataEnd 83. A remote frame has no data whatever its code.
        dataEnd = dlcEnd + (remote ? 0 : 8 * std::min<uint32_t>(dlc, 8));
        CheckEvents(end, false, 0);
    } else if (dlcEnd && n > dlcEnd && n <= dataEnd && (n - dlcEnd) % 8 == 0) {
        CheckEvents(end, false, int((n - dlcEnd) / 8));
    }
    // Data events have been reported by now, so an event can hold in a frame that then fails its
    // CRC.
    if (dlcEnd && n == dataEnd + 15) {
        std::vector<bool> covered(plain.begin(), plain.begin() + long(dataEnd));
        if (PaCANFramesLine::Crc15Bits(covered) != Bits(dataEnd, 15)) {
            Fail(end, "CRC error");
            return;
        }
        phase = Phase::CrcStuff;
    }
}

// Called with atId true once the identifier is complete, then with dataPoint 0 after the length
// code and k after data byte k.
void PaCANBusReader::CheckEvents(uint64_t end, bool atId, int dataPoint)
{
    const uint32_t base = Bits(1, 11);
    const uint32_t id = extended && plain.size() >= 32 ? base | (Bits(14, 18) << 11) : base;
    for (int i = 0; i < 8; ++i) {
        const Event &e = events[i];
        if (!CanCodeKnown(e.code))
            continue;
        if (CanCodeHasId(e.code)) {
            if (CanCodeWide(e.code) != extended)
                continue;
            const uint32_t mask = CanCodeWide(e.code) ? e.idMask & 0x1FFFFFFF : e.idMask & 0x7FF;
            // Only set mask bits are compared: value 0x120 with mask 0x7F0 accepts identifier
            // 0x123.
            if ((id ^ e.idValue) & mask)
                continue;
        }
        if (!CanCodeHasData(e.code)) {
            if (atId)
                holding |= 1u << i;
            continue;
        }
        if (atId || remote)
            continue;
        // An event is judged once, after the last byte its mask uses: masks FF 00 F0 are checked
        // after the third data byte, with the second ignored. All-zero masks match right after the
        // length code.
        int last = 0;
        for (int k = 0; k < 8; ++k) {
            if (e.dataMask[k])
                last = k + 1;
        }
        if (last != dataPoint)
            continue;
        bool match = true;
        for (int k = 0; k < last; ++k) {
            if ((Bits(dlcEnd + 8 * size_t(k), 8) ^ e.data[k]) & e.dataMask[k])
                match = false;
        }
        if (match)
            holding |= 1u << i;
    }
}
