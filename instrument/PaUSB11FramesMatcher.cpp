/*
 * Decodes a USB 1.1 bus sample by sample and tells which of eight events from a trigger block
 * hold, and whether a chosen bus condition or error has come up. After a successful Load, Feed
 * follows the two lines, restarts the bit timing at each change and hands sampled bits to Commit.
 * Edge moves the phase on line changes, Commit undoes NRZI and stuffing, and Take builds the bytes
 * and fields that are compared with the events. Results leave through holding, which Feed clears
 * on entry, and through Condition, which keeps the first cause.
 */
#include "instrument/PaUSB11FramesMatcher.h"

#include "instrument/PaUSB11Frames.h"

#include <cmath>

namespace {

constexpr size_t kUsbBlockSize = 297;
constexpr size_t kUsbDpByte = 8;
constexpr size_t kUsbDnByte = 9;
constexpr size_t kUsbBitTimeByte = 137;
constexpr size_t kUsbHalfBitByte = 138;
constexpr size_t kUsbSpeedByte = 139;
constexpr size_t kUsbBusByte = 140;
constexpr size_t kUsbErrorByte = 141;
constexpr size_t kUsbEvents = 145;
constexpr size_t kUsbEventSize = 19;
constexpr int kUsbIdleBits = 8;
constexpr int kUsbSyncBits = 8;
constexpr int kUsbStuffRun = 6;
constexpr int kUsbAddressBits = 7;
constexpr int kUsbFrameBits = 11;

// Bit numbers within the block's byte, not masks; Condition shifts a 1 by them.
enum UsbBusBit
{
    kUsbIdleState = 1,
    kUsbBusIdle = 2,
    kUsbSe0 = 3,
    kUsbEndOfFrame = 4,
    kUsbStartOfFrame = 6,
};
enum UsbErrorBit
{
    kUsbBitStuff = 0,
    kUsbEop = 1,
    kUsbCrc16 = 2,
    kUsbCrc5 = 3,
    kUsbPid = 4,
};

std::string UsbHex(uint8_t byte)
{
    static const char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[byte >> 4] + digits[byte & 15];
}

} // namespace

bool PaUSB11BusReader::Load(const std::vector<uint8_t> &block, bool highRate, std::string *why)
{
    const auto refuse = [&](const std::string &reason) {
        if (why)
            *why = "the USB 1.1 trigger block " + reason;
        return false;
    };
    // Eight events of 19 bytes from byte 145 end exactly at 297, so this test also bounds the
    // reads in the event loop.
    if (block.size() != kUsbBlockSize)
        return refuse("has " + std::to_string(block.size()) + " bytes, not 297");
    if (block[kUsbDpByte] == 0xFF)
        return refuse("names no D+ channel (byte 8 is 255)");
    if (block[kUsbDnByte] == 0xFF)
        return refuse("names no D- channel (byte 9 is 255)");
    dp = BlockChannel(block[kUsbDpByte], highRate);
    dn = BlockChannel(block[kUsbDnByte], highRate);
    const uint8_t speed = block[kUsbSpeedByte];
    if (!(speed & 0x03))
        return refuse("names no speed (byte 139 is " + UsbHex(speed) + ")");
    // Full speed wins when both speed bits are set. The block gives low-speed timing, so 80
    // samples per bit become 10 at full speed.
    fullSpeed = speed & 0x02;
    const double divider = fullSpeed ? 8.0 : 1.0;
    bitTime = block[kUsbBitTimeByte] / divider;
    // This also keeps the subtraction below from wrapping under zero.
    if (bitTime < 1.0)
        return refuse("has a zero bit time");
    // With bytes 8 and 4 at full speed the bit time is 1 and the half, 0.5, rounds to 1; the limit
    // brings it down to 0. Left at 1, the read point would fall on the next boundary, where
    // bitIndex has already moved on, and no bit would be read.
    samplePoint = std::min<uint64_t>(uint64_t(std::llround(block[kUsbHalfBitByte] / divider)),
                                     uint64_t(std::llround(bitTime)) - 1);
    bus = block[kUsbBusByte];
    errors = block[kUsbErrorByte];
    for (int i = 0; i < 8; ++i) {
        const uint8_t *e = &block[kUsbEvents + kUsbEventSize * size_t(i)];
        Event &event = events[i];
        event.pid = e[1] & 0x0F;
        event.pidCare = e[1] >> 4;
        event.frame = uint16_t((e[3] | e[4] << 8) & 0x7FF);
        event.frameCare = uint16_t((e[5] | e[6] << 8) & 0x7FF);
        event.address = e[7] & 0x7F;
        event.negate = e[7] & 0x80;
        event.addressCare = e[8] & 0x7F;
        event.position = e[9];
        // Three bits can say up to 7, but data and care hold four bytes.
        event.count = std::min(4, e[10] & 0x07);
        event.fixed = e[10] & 0x80;
        for (int k = 0; k < 4; ++k) {
            event.data[k] = e[11 + k];
            event.care[k] = e[15 + k];
        }
    }
    return true;
}

uint64_t PaUSB11BusReader::Boundary(uint64_t k) const
{
    // Rounded from the last line change, not added to the boundary before, so the rounding error
    // does not build up: 10.375 samples per bit give 10, 21, 31, 42.
    return syncAt + uint64_t(std::llround(double(k) * bitTime));
}

// Needs consecutive samples: boundaries and read points are met by equality, so a skipped sample
// could lose a bit.
uint32_t PaUSB11BusReader::Feed(uint64_t sample, bool dpLevel, bool dnLevel)
{
    holding = 0;
    now = sample;
    const bool jLevel = fullSpeed ? dpLevel && !dnLevel : dnLevel && !dpLevel;
    // Both lines high are read as J, so going there from J makes no edge.
    const Symbol symbol = !dpLevel && !dnLevel             ? Symbol::Se0
                          : jLevel || (dpLevel && dnLevel) ? Symbol::J
                                                           : Symbol::K;
    if (!started) {
        started = true;
        last = symbol;
        syncAt = sample;
    }
    // The bit before the change is committed first, because Edge may end the packet and its last
    // bit must be in by then. A stretch too short to reach its read point is dropped.
    if (symbol != last) {
        if (sampled)
            Commit(sampledSymbol);
        const Symbol from = last;
        last = symbol;
        syncAt = sample;
        bitIndex = 0;
        sampled = false;
        same = 0;
        Edge(from, symbol);
    } else if (sample == Boundary(bitIndex + 1)) {
        if (sampled)
            Commit(sampledSymbol);
        ++bitIndex;
        sampled = false;
    }
    if (sample == Boundary(bitIndex) + samplePoint) {
        sampled = true;
        sampledSymbol = symbol;
    }
    return holding;
}

void PaUSB11BusReader::Condition(uint8_t byte, int bit, const char *why)
{
    const uint8_t chosen = byte == kUsbBusByte ? bus : errors;
    // The first chosen condition stays the cause, so where two fall on one sample the order of the
    // calls decides.
    if (simpleFound || !(chosen & (1u << bit)))
        return;
    simpleFound = true;
    simpleCause = why;
}

void PaUSB11BusReader::Edge(Symbol from, Symbol to)
{
    // A packet may start as soon as an SE0 has returned to J, without waiting for the eight J bit
    // times of "bus idle".
    const bool idle = phase == Phase::Idle || phase == Phase::AfterSe0;
    if (to == Symbol::K && from == Symbol::J && idle) {
        Condition(kUsbBusByte, kUsbStartOfFrame, "start of frame");
        phase = Phase::Packet;
        // The idle J is the reference for the first bit, so the opening K decodes as a 0.
        previous = Symbol::J;
        ones = 0;
        bits.clear();
        bytes.clear();
        kind = Packet::Other;
        candidates = 0;
        return;
    }
    if (to == Symbol::Se0) {
        if (phase == Phase::Packet) {
            // The length and CRC checks run here, at the first SE0 sample. A packet already in
            // Skip gets none of them, yet it passes through EndOfPacket too, so its return to J
            // still counts as end of frame.
            EndPacket();
            phase = Phase::EndOfPacket;
        } else if (phase == Phase::Skip) {
            phase = Phase::EndOfPacket;
        } else if (idle) {
            Condition(kUsbBusByte, kUsbSe0, "SE0");
            phase = Phase::Se0;
        } else {
            phase = Phase::Se0;
        }
        return;
    }
    if (from == Symbol::Se0 && to == Symbol::J) {
        // Tried before idle state on the same sample, so with both chosen, end of frame becomes
        // the cause.
        if (phase == Phase::EndOfPacket)
            Condition(kUsbBusByte, kUsbEndOfFrame, "end of frame");
        Condition(kUsbBusByte, kUsbIdleState, "idle state");
        phase = Phase::AfterSe0;
        count = 0;
    }
}

void PaUSB11BusReader::Commit(Symbol symbol)
{
    ++same;
    switch (phase) {
    case Phase::Integrate:
        // Another symbol starts the count again, so the eight J must come in a row.
        count = symbol == Symbol::J ? count + 1 : 0;
        if (count >= kUsbIdleBits)
            phase = Phase::Idle;
        return;
    case Phase::AfterSe0:
        if (symbol == Symbol::J && ++count == kUsbIdleBits) {
            Condition(kUsbBusByte, kUsbBusIdle, "bus idle");
            phase = Phase::Idle;
        }
        return;
    case Phase::Idle:
    case Phase::EndOfPacket:
    case Phase::Se0:
        return;
    case Phase::Skip:
        // At least eight, not exactly: after a bit stuff error in J the run already stands at 8
        // (the 0 that led to J, six 1s and the seventh), so the next J makes it 9.
        if (symbol == Symbol::J && same >= kUsbIdleBits) {
            Condition(kUsbErrorByte, kUsbEop, "EOP error");
            phase = Phase::Idle;
        }
        return;
    case Phase::Packet:
        break;
    }
    if (symbol == Symbol::Se0)
        return;
    const bool bit = symbol == previous;
    previous = symbol;
    // The bit after six 1s is checked and dropped without reaching Take, so the bit positions
    // there count data only.
    if (ones == kUsbStuffRun) {
        ones = 0;
        if (bit) {
            Condition(kUsbErrorByte, kUsbBitStuff, "bit stuff error");
            phase = Phase::Skip;
        }
        return;
    }
    ones = bit ? ones + 1 : 0;
    Take(bit);
}

void PaUSB11BusReader::Take(bool bit)
{
    bits.push_back(bit);
    const size_t n = bits.size();
    // A wrong SYNC raises no condition by itself; the packet is skipped until an SE0 or a long J.
    if (n <= size_t(kUsbSyncBits)) {
        // 00000001: anything else is no packet.
        if (bit != (n == size_t(kUsbSyncBits)))
            phase = Phase::Skip;
        return;
    }
    const size_t after = n - kUsbSyncBits;
    if (after % 8 == 0) {
        uint8_t byte = 0;
        for (int b = 0; b < 8; ++b)
            byte |= uint8_t(bits[n - 8 + size_t(b)] ? 1u << b : 0u);
        bytes.push_back(byte);
        if (bytes.size() == 1)
            OnPid();
        else
            OnByte();
    }
    // Reads a field from bit 16 on, the first after SYNC and PID, lowest bit first.
    const auto field = [&](int width) {
        uint32_t v = 0;
        for (int b = 0; b < width; ++b)
            v |= bits[kUsbSyncBits + 8 + size_t(b)] ? 1u << b : 0u;
        return v;
    };
    if (kind == Packet::Token && after == size_t(8 + kUsbAddressBits)) {
        const uint32_t address = field(kUsbAddressBits);
        for (int i = 0; i < 8; ++i) {
            const Event &e = events[i];
            // With value 5 and full care the event holds for address 5 alone, or, negated, for
            // each other address. Negated without a care bit it never holds, since then each
            // address agrees.
            const bool agrees = ((address ^ e.address) & e.addressCare) == 0;
            if ((candidates >> i & 1u) && agrees != e.negate)
                holding |= 1u << i;
        }
    }
    if (kind == Packet::StartOfFrame && after == size_t(8 + kUsbFrameBits)) {
        const uint32_t frame = field(kUsbFrameBits);
        for (int i = 0; i < 8; ++i) {
            const Event &e = events[i];
            if ((candidates >> i & 1u) && e.frameCare && ((frame ^ e.frame) & e.frameCare) == 0)
                holding |= 1u << i;
        }
    }
}

void PaUSB11BusReader::OnPid()
{
    const uint8_t pidByte = bytes[0];
    const uint8_t pid = pidByte & 0x0F;
    // The high nibble must be the low one inverted: 0x69 passes, as 9 inverted is 6. A wrong PID
    // raises the condition, but the packet is still read by its low nibble.
    if ((pidByte >> 4) != (~pid & 0x0F))
        Condition(kUsbErrorByte, kUsbPid, "PID error");
    kind = pid == 1 || pid == 9 || pid == 13 ? Packet::Token
           : pid == 5                        ? Packet::StartOfFrame
           : pid == 3 || pid == 11           ? Packet::Data
                                             : Packet::Other;
    candidates = 0;
    for (int i = 0; i < 8; ++i) {
        const Event &e = events[i];
        // A care of 0 accepts any PID, so an event that compares nothing at all holds at each PID
        // byte.
        if ((pid ^ e.pid) & e.pidCare)
            continue;
        const bool address = e.addressCare || e.negate;
        // A packet has one kind, so an event that compares, say, both an address and data never
        // becomes a candidate.
        if ((address && kind != Packet::Token) || (e.frameCare && kind != Packet::StartOfFrame) ||
            (e.count && kind != Packet::Data))
            continue;
        if (address || e.frameCare || e.count)
            candidates |= 1u << i;
        else
            holding |= 1u << i;
    }
}

void PaUSB11BusReader::OnByte()
{
    if (kind != Packet::Data)
        return;
    const int last = int(bytes.size()) - 2; // the data byte just ended, 0 first
    for (int i = 0; i < 8; ++i) {
        const Event &e = events[i];
        if (!(candidates >> i & 1u))
            continue;
        // A free window ends at the newest byte: count 2 after data byte 3 compares bytes 2 and 3.
        // A fixed position 4 with count 2 waits for byte 5. The CRC16 bytes pass through here as
        // well, because the end of the packet is not known yet.
        const int first = e.fixed ? int(e.position) : last - e.count + 1;
        if (first < 0 || first + e.count - 1 != last)
            continue;
        bool match = true;
        for (int k = 0; k < e.count; ++k) {
            if ((bytes[size_t(1 + first + k)] ^ e.data[k]) & e.care[k])
                match = false;
        }
        if (match)
            holding |= 1u << i;
    }
}

void PaUSB11BusReader::EndPacket()
{
    // Fewer than 16 bits hold no PID byte, so there is no kind by which to choose a CRC check.
    if (bits.size() < size_t(kUsbSyncBits) + 8) {
        Condition(kUsbErrorByte, kUsbEop, "EOP error");
        return;
    }
    if ((bits.size() - kUsbSyncBits) % 8 != 0)
        Condition(kUsbErrorByte, kUsbEop, "EOP error");
    if (kind == Packet::Token || kind == Packet::StartOfFrame) {
        // The low 11 bits are the field and the top 5 its CRC: bytes 00 10 give 0x1000, so a field
        // of 0 and a CRC of 2.
        const uint32_t word = bytes.size() == 3 ? uint32_t(bytes[1] | bytes[2] << 8) : 0;
        if (bytes.size() != 3 || PaUSB11Frames::Crc5(word & 0x7FF) != (word >> 11))
            Condition(kUsbErrorByte, kUsbCrc5, "CRC5 error");
    } else if (kind == Packet::Data) {
        const size_t n = bytes.size();
        // n counts the PID, so 3 bytes are an empty data packet with its CRC16. Below 3 the
        // smaller cut makes the range empty instead of reversed; the vector is built before the
        // size is tested.
        const std::vector<uint8_t> data(bytes.begin() + 1, bytes.end() - (n >= 3 ? 2 : long(n) - 1));
        if (n < 3 || PaUSB11Frames::Crc16(data) != uint16_t(bytes[n - 2] | bytes[n - 1] << 8))
            Condition(kUsbErrorByte, kUsbCrc16, "CRC16 error");
    }
}

bool PaUSB11FramesMatcher::Load(const std::vector<uint8_t> &block)
{
    misfit.clear();
    if (!reader.Load(block, context.highRate, &misfit))
        return false;
    // Feed shifts a 64-bit word by these numbers, and a negative shift or one of 64 and more is
    // undefined. Feed must therefore wait for a Load that succeeded.
    for (int channel : {reader.Dp(), reader.Dn()}) {
        if (channel < 0 || channel >= kReadableChannels)
            return Refuse("names channel " + std::to_string(channel) + ", beyond the traffic's 0-63");
    }
    return true;
}

uint32_t PaUSB11FramesMatcher::Feed(uint64_t sample, uint64_t levels, bool *simpleTrigger)
{
    const uint32_t holding = reader.Feed(sample, (levels >> reader.Dp()) & 1u, (levels >> reader.Dn()) & 1u);
    *simpleTrigger = ReportSimple(reader.SimpleFound());
    return holding;
}
