/*
 * Decodes SCL and SDA sample by sample and reports which of eight trigger events hold. Load must
 * succeed before Feed is used, since scl and sda start at -1 and serve as shift counts. Feed finds
 * edges by comparing with the previous sample and passes finished bytes to ByteDone and
 * acknowledges to AckDone, which call CheckEvents. What CheckEvents puts in pending is handed out
 * by the next Feed, so samples must be fed in order.
 */
#include "instrument/PaI2CTriggerMatcher.h"

namespace {
constexpr size_t kSclByte = 8;
constexpr size_t kSdaByte = 9;
constexpr size_t kSimpleByte = 137;
constexpr size_t kEntries = 155;
constexpr size_t kEntrySize = 18;
constexpr uint8_t kNackCondition = 1u << 1;
constexpr uint8_t kAckCondition = 1u << 2;
constexpr uint8_t kStopCondition = 1u << 3;
constexpr uint8_t kRepeatedStartCondition = 1u << 4;
constexpr uint8_t kStartCondition = 1u << 5;
} // namespace

bool PaI2CTriggerMatcher::Load(const std::vector<uint8_t> &block)
{
    if (!StartLoad(block))
        return false;
    if (context.extPin) {
        scl = kPortScl;
        sda = kPortSda;
    } else {
        scl = BlockChannel(block[kSclByte], context.highRate);
        sda = BlockChannel(block[kSdaByte], context.highRate);
    }
    if (RefuseUnreadable(scl, "SCL") || RefuseUnreadable(sda, "SDA"))
        return false;
    simple = block[kSimpleByte];
    return ReadEvents(block);
}

bool PaI2CTriggerMatcher::ReadEvents(const std::vector<uint8_t> &block)
{
    for (int i = 0; i < 8; ++i) {
        if (!ReadEvent(block.data() + kEntries + kEntrySize * size_t(i), i, events[i]))
            return false;
    }
    return true;
}

bool PaI2CTriggerMatcher::ReadEvent(const uint8_t *e, int i, Event &ev)
{
    (void)i;
    ev = Event();
    ev.addressBytes = (e[0] & 3) == 2 ? 2 : 1;
    ev.fixed = e[0] & 0x80;
    ev.value[0] = e[1];
    ev.value[1] = e[2];
    ev.care[0] = e[4];
    ev.care[1] = e[5];
    ev.addressAckCare = e[7] & 0x70;
    ev.addressNack = e[7] & 0x07;
    int first = 4;
    // The first cared byte fixes the count: care 00 00 FF FF gives first = 2, so dataCount is 2
    // with values from entry bytes 11 and 12. With no care set, first stays 4 and the event judges
    // the address only.
    for (int k = 0; k < 4; ++k) {
        if (e[13 + k] != 0) {
            first = k;
            break;
        }
    }
    ev.dataCount = 4 - first;
    for (int j = 0; j < ev.dataCount; ++j) {
        ev.data[j] = e[9 + first + j];
        ev.dataCare[j] = e[13 + first + j];
    }
    ev.ackCare = uint8_t(e[17] >> 4);
    ev.nack = uint8_t(e[17] & 0x0F);
    // Byte 8 counts up to the last compared data byte: 3 with dataCount 2 gives offset 1, the
    // 0-based place of the first. A negative offset never matches when fixed is set.
    ev.offset = int(e[8]) - ev.dataCount;
    return true;
}

uint32_t PaI2CTriggerMatcher::Holding(uint64_t levels) const
{
    (void)levels;
    return holdingNow;
}

uint32_t PaI2CTriggerMatcher::Feed(uint64_t sample, uint64_t levels, bool *simpleTrigger)
{
    (void)sample;
    const bool sclNow = (levels >> scl) & 1u;
    const bool sdaNow = (levels >> sda) & 1u;
    // Events found on the previous sample hold on this one; pending is then emptied for what this
    // sample finds.
    holdingNow = pending;
    pending = 0;
    bool triggered = pendingSimple;
    if (pendingSimple)
        simpleCause = pendingKind;
    pendingSimple = false;
    const auto simpleNow = [&](const char *kind) {
        if (!triggered)
            simpleCause = kind;
        triggered = true;
    };
    if (!primed) {
        // Nothing before the armed sample: no edge at it.
        primed = true;
    } else if (lastScl && sclNow && lastSda && !sdaNow) {
        // Must be read before inFrame is set below. BusCondition likewise runs before the reset,
        // so an override still sees the previous frame's address and data.
        const bool repeated = inFrame;
        if (const char *kind = BusCondition(repeated ? Condition::RepeatedStart : Condition::Start))
            simpleNow(kind);
        // A repeated start keeps the 10-bit address, because a read that follows sends only its
        // first byte.
        if (!repeated)
            tenBitKnown = false;
        inFrame = true;
        addressPhase = true;
        addressTaken = 0;
        addressDone = false;
        addressNack = false;
        addressAckPending = false;
        bits = 0;
        shifter = 0;
        data.clear();
        dataNack.clear();
        if (simple & (repeated ? kRepeatedStartCondition : kStartCondition))
            simpleNow(repeated ? "repeated start" : "start");
    } else if (lastScl && sclNow && !lastSda && sdaNow) {
        if (inFrame && (simple & kStopCondition))
            simpleNow("stop");
        if (inFrame) {
            if (const char *kind = BusCondition(Condition::Stop))
                simpleNow(kind);
        }
        inFrame = false;
    } else if (!lastScl && sclNow && inFrame) {
        // The SCL rise leading into a stop or repeated start also shifts a bit in; the next start
        // clears it.
        if (bits < 8) {
            shifter = uint8_t(shifter << 1 | (sdaNow ? 1 : 0));
            if (++bits == 8)
                ByteDone(shifter);
        } else {
            bits = 0;
            AckDone(sdaNow);
        }
    }
    lastScl = sclNow;
    lastSda = sdaNow;
    *simpleTrigger = triggered;
    return holdingNow;
}

void PaI2CTriggerMatcher::ByteDone(uint8_t byte)
{
    if (!addressPhase) {
        data.push_back(byte);
        dataNack.push_back(false);
        CheckEvents(false);
        return;
    }
    address[addressTaken++] = byte;
    if (addressTaken == 1) {
        // F5 after a repeated start, for example: F5 & F8 is F0, the read bit is set and the high
        // bits are 2, so a stored tenBitHigh of 2 completes the address at once. Otherwise the
        // next byte becomes the second address byte.
        if ((byte & 0xF8) != 0xF0) {
            addressDone = true;
        } else if ((byte & 1) && tenBitKnown && ((byte >> 1) & 3) == tenBitHigh) {
            address[1] = tenBitLow;
            addressTaken = 2;
            addressDone = true;
        }
    } else {
        tenBitHigh = (address[0] >> 1) & 3;
        tenBitLow = byte;
        tenBitKnown = true;
        addressDone = true;
    }
    if (addressDone) {
        addressPhase = false;
        addressAckPending = true;
        CheckEvents(false);
    }
}

void PaI2CTriggerMatcher::AckDone(bool nack)
{
    // Held back one sample, unlike a start or stop, which Feed reports at its edge.
    if ((simple & kAckCondition && !nack) || (simple & kNackCondition && nack)) {
        pendingSimple = true;
        pendingKind = nack ? "NACK" : "ACK";
    }
    if (addressAckPending) {
        addressAckPending = false;
        addressNack = nack;
        CheckEvents(true);
        return;
    }
    // The acknowledge of a 10-bit address's first byte ends here and is not kept.
    if (addressPhase || data.empty())
        return;
    dataNack.back() = nack;
    CheckEvents(true);
}

bool PaI2CTriggerMatcher::AddressMatches(const Event &e, bool ackKnown) const
{
    if (!addressDone || (e.addressBytes == 2 && addressTaken < 2))
        return false;
    for (int k = 0; k < e.addressBytes; ++k) {
        if ((address[k] & e.care[k]) != (e.value[k] & e.care[k]))
            return false;
    }
    return !e.addressAckCare || (ackKnown && addressNack == e.addressNack);
}

bool PaI2CTriggerMatcher::DataMatches(const Event &e, bool atAck) const
{
    const int n = e.dataCount;
    // The window ends at the newest data byte: with 5 bytes read and n = 2 it covers indexes 3 and
    // 4.
    const int last = int(data.size()) - 1;
    const int start = last - n + 1;
    if (start < 0 || (e.fixed && start != e.offset))
        return false;
    for (int j = 0; j < n; ++j) {
        if ((data[size_t(start + j)] & e.dataCare[j]) != (e.data[j] & e.dataCare[j]))
            return false;
        const bool cared = (e.ackCare >> j) & 1u;
        // The newest byte's acknowledge is known only when atAck is set; until then its dataNack
        // entry is just false.
        if (cared && (j < n - 1 || atAck) && dataNack[size_t(start + j)] != bool((e.nack >> j) & 1u))
            return false;
    }
    return true;
}

void PaI2CTriggerMatcher::CheckEvents(bool atAck)
{
    // Called once the address is complete (before and after its
    // acknowledge) and for each data byte (before and after its
    // acknowledge): an event is judged where its last compared bit falls.
    const bool atAddress = data.empty();
    for (int i = 0; i < 8; ++i) {
        const Event &e = events[i];
        bool holds = false;
        // Matching atAck against the care flag picks one of the two calls per byte, so an event is
        // not raised at both.
        if (e.dataCount == 0) {
            holds = atAddress && atAck == e.addressAckCare && AddressMatches(e, atAck);
        } else if (!atAddress) {
            const bool lastAckCared = (e.ackCare >> (e.dataCount - 1)) & 1u;
            holds = atAck == lastAckCared && AddressMatches(e, true) && DataMatches(e, atAck);
        }
        if (holds)
            pending |= 1u << i;
    }
}
