/*
 * Decodes one LIN line sample by sample and reports which of eight events hold and whether a
 * chosen simple condition has occurred. Load takes the settings out of the trigger block; Feed
 * then passes one level at a time to Bus, which finds breaks, wake-up pulses and byte boundaries.
 * Bus hands finished bytes to Byte and finished stop bits to StopEnd, and these move the frame
 * from sync to identifier to response. Times are compared for equality, so Feed must be given
 * consecutive samples, none left out. Matching events collect in `holding`, while the first simple
 * condition found is kept.
 */
#include "instrument/PaLINTriggerMatcher.h"

#include "instrument/PaLINFrames.h"

#include <algorithm>

namespace {

constexpr size_t kLinChannelByte = 8;
constexpr size_t kLinFrameByte = 137;
constexpr size_t kLinErrorByte = 138;
constexpr size_t kLinSamplesByte = 139;
constexpr size_t kLinHalfByte = 142;
constexpr size_t kLinEvents = 145;
constexpr size_t kLinEventSize = 19;
constexpr uint8_t kLinFrameBits = 0x3E;
constexpr uint8_t kLinErrorBits = 0x7E;
constexpr uint64_t kLinBreakBits = 11;
constexpr uint64_t kLinWakeMin = 4;
constexpr uint64_t kLinIdleBits = 10;
constexpr size_t kLinMaxResponse = 9;
constexpr uint8_t kLinSync = 0x55;

// Two sets of masks share these values: the first five belong to the frame byte, the rest to the
// error byte. A mask therefore means something only together with the byte index passed to Simple.
enum LinBit : uint8_t
{
    kLinWake = 1u << 1,
    kLinData = 1u << 2,
    kLinEnd = 1u << 3,
    kLinSyncFrame = 1u << 4,
    kLinStart = 1u << 5,
    kLinStopError = 1u << 1,
    kLinChecksumError = 1u << 2,
    kLinParityError = 1u << 3,
    kLinSyncError = 1u << 4,
    kLinVersion22 = 1u << 5,
    kLinEnhanced = 1u << 6,
};
enum LinByteIndex
{
    kLinFrames,
    kLinErrors
};

// Reads 19 bits, low byte first, and ignores the upper five bits of the third byte: 10h 27h 00h
// gives 10000.
uint64_t LinCount(const uint8_t *p)
{
    return uint64_t(p[0]) | uint64_t(p[1]) << 8 | uint64_t(p[2] & 7) << 16;
}

} // namespace

bool PaLINTriggerMatcher::Load(const std::vector<uint8_t> &block)
{
    if (!StartLoad(block))
        return false;
    const uint8_t mapped = block[kLinChannelByte];
    if (mapped == 0xFF)
        return Refuse("names no channel (byte 8 is 255)");
    // Feed shifts a 64-bit word by this number, so it has to lie in 0-63.
    channel = BlockChannel(mapped, context.highRate);
    if (channel < 0 || channel >= 64)
        return Refuse("names channel " + std::to_string(channel) + ", beyond the traffic's 0-63");
    frames = block[kLinFrameByte];
    errors = block[kLinErrorByte];
    if ((frames & ~kLinFrameBits) || (errors & ~kLinErrorBits))
        return Refuse("sets bits LIN does not use in bytes 137-138");
    // Bus divides by this count, so zero cannot be let through.
    samplesPerBit = LinCount(&block[kLinSamplesByte]);
    if (samplesPerBit == 0)
        return Refuse("has a zero bit time");
    // Bus compares the sample point with a remainder of samplesPerBit, which is at most
    // samplesPerBit - 1. Without the limit, a larger half-bit count would leave no bit sampled.
    samplePoint = std::min<uint64_t>(LinCount(&block[kLinHalfByte]), samplesPerBit - 1);
    for (size_t i = 0; i < 8; ++i) {
        const uint8_t *e = &block[kLinEvents + kLinEventSize * i];
        Event &event = events[i];
        event.flags = e[0];
        event.id = e[1];
        event.idMask = e[2];
        std::copy(e + 3, e + 11, event.data);
        std::copy(e + 11, e + 19, event.dataMask);
    }
    return true;
}

uint32_t PaLINTriggerMatcher::Feed(uint64_t sample, uint64_t levels, bool *simpleTrigger)
{
    // Cleared for each sample, which is what makes an event hold for one sample only.
    holding = 0;
    Bus(sample, (levels >> channel) & 1u);
    *simpleTrigger = ReportSimple(simpleFound);
    return holding;
}

// Keeps the first chosen condition and its cause; later ones change nothing. Where two can arise
// at the same sample, the order of the calls decides which cause is kept.
void PaLINTriggerMatcher::Simple(int byteIndex, uint8_t bit, uint64_t t, const char *why)
{
    (void)t;
    const uint8_t chosen = byteIndex == kLinFrames ? frames : errors;
    if (simpleFound || !(chosen & bit))
        return;
    simpleFound = true;
    simpleCause = why;
}

void PaLINTriggerMatcher::Bus(uint64_t t, bool level)
{
    if (!started) {
        // With the line low at arming, the start of that stretch is unknown. No fall is recorded
        // for it, so its end counts neither as a break nor as a wake-up pulse.
        started = true;
        lastLevel = level;
        // The line high at arming: recessive from here on, as far as the
        // reader knows.
        riseKnown = level;
        lastRise = t;
        fallBetweenFrames = false;
    }
    const bool fell = lastLevel && !level;
    const bool rose = !lastLevel && level;
    lastLevel = level;

    // A stop bit's end first: the next start bit may fall before it, once
    // the stop bit was sampled.
    if (inFrame && stopPending && t == stopEndAt) {
        stopPending = false;
        StopEnd(t);
    }
    if (inFrame && inByte) {
        const uint64_t into = t - byteStart;
        // Nine bit times are the start bit and eight data bits. This comes before the sampling
        // below because with a sample point of 0 the stop bit is sampled at this same instant and
        // clears inByte. Byte may also drop the frame, hence the second test of inFrame.
        if (inByte && into == 9 * samplesPerBit)
            Byte(t, value);
        if (inFrame && inByte && into % samplesPerBit == samplePoint && into / samplesPerBit <= 9) {
            const uint64_t bit = into / samplesPerBit;
            if (bit == 0 && level) {
                inByte = false; // a glitch, no start bit
            } else if (bit >= 1 && bit <= 8) {
                value = uint8_t(value | (level ? 1u << (bit - 1) : 0u));
            } else if (bit == 9) {
                stopRecessive = level;
                inByte = false;
                stopPending = true;
                stopEndAt = byteStart + 10 * samplesPerBit;
                waitFrom = stopEndAt;
            }
        }
    }
    if (inFrame && !inByte) {
        if (fell) {
            inByte = true;
            byteStart = t;
            value = 0;
            stopRecessive = true;
        } else if (!stopPending && t == waitFrom + kLinIdleBits * samplesPerBit) {
            if (slot == Slot::Response)
                EndByIdle(t);
            else
                inFrame = false;
        }
    }

    if (fell) {
        fallAt = t;
        // A fall inside a frame is not marked, so a low stretch that began there cannot pass for a
        // break, even if the frame is dropped before the line rises.
        fallBetweenFrames = !inFrame;
        idleBeforeFall = riseKnown && t - lastRise >= kLinIdleBits * samplesPerBit;
    }
    if (rose) {
        if (!inFrame && fallBetweenFrames) {
            // At 100 samples per bit, a low run of 1300 samples is a break, and one of 800 is a
            // wake-up pulse if the line had been high for at least 1000 before it.
            const uint64_t run = t - fallAt;
            if (run >= kLinBreakBits * samplesPerBit) {
                Simple(kLinFrames, kLinStart, t, "start of frame");
                inFrame = true;
                inByte = false;
                stopPending = false;
                slot = Slot::Sync;
                waitFrom = t;
            } else if (idleBeforeFall && run >= kLinWakeMin * samplesPerBit) {
                Simple(kLinFrames, kLinWake, t, "wake-up frame");
            }
        }
        // Updated after the run has been judged, so that the next fall measures its idle time from
        // this edge.
        lastRise = t;
        riseKnown = true;
        fallBetweenFrames = false;
    }
}

// Without flag bit 0 any identifier matches. With it, the whole received byte is compared under
// the mask, parity bits included.
bool PaLINTriggerMatcher::IdMatches(const Event &e) const
{
    return !(e.flags & 1u) || ((pid ^ e.id) & e.idMask) == 0;
}

size_t PaLINTriggerMatcher::IdentifierLength() const
{
    const uint8_t id = pid & 0x3F;
    return id < 0x20 ? 2 : id < 0x30 ? 4 : 8;
}

void PaLINTriggerMatcher::Byte(uint64_t t, uint8_t byte)
{
    switch (slot) {
    case Slot::Sync:
        if (byte != kLinSync) {
            Simple(kLinErrors, kLinSyncError, t, "sync error");
            inFrame = false;
            return;
        }
        Simple(kLinFrames, kLinSyncFrame, t, "sync frame");
        slot = Slot::Pid;
        return;
    case Slot::Pid:
        pid = byte;
        // A parity error does not end the frame; the identifier is used for the events and the
        // response length as received.
        if ((pid ^ PaLINFrames::Pid(pid & 0x3F)) & 0xC0)
            Simple(kLinErrors, kLinParityError, t, "parity error");
        for (int i = 0; i < 8; ++i) {
            if (!(events[i].flags & 2u) && IdMatches(events[i]))
                holding |= 1u << i;
        }
        slot = Slot::Response;
        response.clear();
        return;
    case Slot::Response: {
        response.push_back(byte);
        const bool version22 = errors & kLinVersion22;
        const size_t k = response.size();
        const size_t dataBytes = version22 ? kLinMaxResponse - 1 : IdentifierLength();
        if (k == 1)
            Simple(kLinFrames, kLinData, t, "data frame");
        // Identifier 10h under LIN 1.3 has two data bytes, so the third byte is the checksum.
        // Under LIN 2.2 only a ninth byte is placed by count; a shorter response's checksum passes
        // through DataEvents like data, until idle time shows it was the last.
        if (k > dataBytes) {
            CheckSum(t, byte, k - 1);
            return;
        }
        DataEvents(t);
        return;
    }
    }
}

void PaLINTriggerMatcher::DataEvents(uint64_t t)
{
    (void)t;
    const bool version22 = errors & kLinVersion22;
    const size_t k = response.size();
    for (int i = 0; i < 8; ++i) {
        const Event &e = events[i];
        if (!(e.flags & 2u) || !IdMatches(e))
            continue;
        size_t last = 0;
        if (version22) {
            // Flags 0Eh ask for data compare with a length field of 3, so the event is judged at
            // the fourth byte.
            last = size_t((e.flags >> 2) & 7) + 1;
        } else {
            // With no care bit set, `last` stays 0, which no response length equals, so the event
            // does not match.
            for (size_t b = 0; b < 8; ++b) {
                if (e.dataMask[b])
                    last = b + 1;
            }
        }
        if (last != k)
            continue;
        bool match = true;
        for (size_t b = 0; b < last; ++b) {
            if ((response[b] ^ e.data[b]) & e.dataMask[b])
                match = false;
        }
        if (match)
            holding |= 1u << i;
    }
}

// `dataBytes` leaves the checksum itself out of the sum. The identifier goes in as received, with
// its parity bits.
void PaLINTriggerMatcher::CheckSum(uint64_t t, uint8_t received, size_t dataBytes)
{
    std::vector<uint8_t> summed;
    if (errors & kLinEnhanced)
        summed.push_back(pid);
    summed.insert(summed.end(), response.begin(), response.begin() + long(dataBytes));
    if (PaLINFrames::Checksum(summed) != received)
        Simple(kLinErrors, kLinChecksumError, t, "checksum error");
}

void PaLINTriggerMatcher::StopEnd(uint64_t t)
{
    if (!stopRecessive) {
        Simple(kLinErrors, kLinStopError, t, "stop bit error");
        inFrame = false;
        return;
    }
    // The stop bits of the sync byte and the identifier end here; the frame goes on.
    if (slot != Slot::Response || response.empty())
        return;
    const bool version22 = errors & kLinVersion22;
    const size_t full = version22 ? kLinMaxResponse : IdentifierLength() + 1;
    if (response.size() >= full) {
        Simple(kLinFrames, kLinEnd, t, "end of frame");
        inFrame = false;
    }
}

// Judges the checksum before reporting the end, so when both are chosen the checksum error is the
// cause that is kept. A header with no response still reports an end of frame.
void PaLINTriggerMatcher::EndByIdle(uint64_t t)
{
    if (!response.empty()) {
        const bool version22 = errors & kLinVersion22;
        const size_t counted = version22 ? kLinMaxResponse : IdentifierLength() + 1;
        // A checksum the count already placed was judged where it came.
        if (response.size() < counted)
            CheckSum(t, response.back(), response.size() - 1);
    }
    Simple(kLinFrames, kLinEnd, t, "end of frame");
    inFrame = false;
}
