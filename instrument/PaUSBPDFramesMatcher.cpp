/*
 * Decodes a sampled CC line against a 320-byte trigger block and reports, sample by sample, which
 * of eight events hold. Load has to succeed first, because it sets the half-bit count that Feed
 * measures by. Feed times level changes into bits, Bit gathers bits into symbols, Symbol pairs
 * nibbles into bytes, and completed fields go to Judge or Simple. Event results return through
 * `holding`, which lasts for one Feed call, while Simple latches the first frame or error trigger
 * it is given.
 */
#include "instrument/PaUSBPDFramesMatcher.h"

#include "instrument/PaUSBPDFrames.h"

namespace {
constexpr size_t kPdBlockSize = 320;
constexpr size_t kPdChannelByte = 8;
constexpr size_t kPdHalfByte = 137;
constexpr size_t kPdSimpleByte = 142;
constexpr size_t kPdErrorByte = 143;
// Eight events of 22 bytes from here end at 320, exactly the block's size, so the size check in
// Load covers every event read.
constexpr size_t kPdEvents = 144;
constexpr size_t kPdEventSize = 22;
constexpr uint8_t kPdStartOfFrame = 1u << 6;
constexpr uint8_t kPdEndOfFrame = 1u << 5;
constexpr uint8_t kPdCrcError = 1u << 0;
constexpr uint8_t kPdSopError = 1u << 1;
constexpr uint8_t kPdEopError = 1u << 2;
constexpr uint8_t kPdChunkError = 1u << 3;
constexpr int kPdPreambleBits = 64;
constexpr size_t kPdMaxChunk = 26;

// Fields in wire order, for judging the events.
enum PdField
{
    // Judge compares these values with >=, so their order must stay the wire order.
    kPdSetField,
    kPdHeaderField,
    kPdExtField,
    kPdDataField,
};

uint16_t PdLe16(const uint8_t *p)
{
    return uint16_t(p[0] | p[1] << 8);
}

// The data value and its mask are stored high byte first, unlike the block's 16-bit fields, which
// PdLe16 reads low byte first.
uint32_t PdBe32(const uint8_t *p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The trigger table's code of a K-code symbol.
uint16_t PdKCode(uint8_t symbol)
{
    switch (symbol) {
    case 24:
        return 0;
    case 17:
        return 1;
    case 6:
        return 2;
    case 7:
        return 3;
    case 25:
        return 4;
    // No known set contains the digit 15, so one foreign symbol among the four is enough to make
    // the set unknown.
    default:
        return 15;
    }
}

bool PdKnownOrderedSet(uint16_t code)
{
    // One hex digit per K-code, the first sent on top: 24, 24, 24, 17 gives 0x0001, which is
    // listed, while 24, 24, 6, 17 gives 0x0021, which is not.
    for (uint16_t known : {0x0001, 0x0022, 0x0202, 0x0442, 0x0421, 0x3334, 0x3032}) {
        if (code == known)
            return true;
    }
    return false;
}

} // namespace

bool PaUSBPDLineReader::Load(const std::vector<uint8_t> &block, bool highRate, std::string *why)
{
    const auto refuse = [&](const std::string &reason) {
        if (why)
            *why = "the USB PD trigger block " + reason;
        return false;
    };
    if (block.size() != kPdBlockSize)
        return refuse("has " + std::to_string(block.size()) + " bytes, not 320");
    if (block[kPdChannelByte] == 0xFF)
        return refuse("names no CC channel (byte 8 is 255)");
    channel = BlockChannel(block[kPdChannelByte], highRate);
    half = PdLe16(&block[kPdHalfByte]) & 0x3FF;
    // With a count of 0, Feed would take any sample without a change as idle.
    if (half == 0)
        return refuse("has a half-bit count of 0");
    simple = block[kPdSimpleByte] & (kPdStartOfFrame | kPdEndOfFrame);
    errors = block[kPdErrorByte] & 0x0F;
    for (size_t i = 0; i < 8; ++i) {
        const uint8_t *e = &block[kPdEvents + kPdEventSize * i];
        Event &ev = events[i];
        const uint16_t word = PdLe16(e);
        // A word of 0x4004 gives position 4 and kind 4, the second data object.
        ev.position = word & 0x1FF;
        ev.kind = (word >> 12) & 7;
        ev.sop = PdLe16(e + 2);
        ev.sopMask = PdLe16(e + 4);
        ev.header = PdLe16(e + 6);
        ev.headerMask = PdLe16(e + 8);
        ev.ext = PdLe16(e + 10);
        ev.extMask = PdLe16(e + 12);
        ev.data = PdBe32(e + 14);
        ev.dataMask = PdBe32(e + 18);
    }
    return true;
}

// The first chosen cause wins and later ones are ignored, so the order of the calls decides which
// cause is reported.
void PaUSBPDLineReader::Simple(bool chosen, uint64_t, const char *cause)
{
    if (!chosen || simpleFound)
        return;
    simpleFound = true;
    simpleCause = cause;
}

uint32_t PaUSBPDLineReader::Feed(uint64_t sample, bool now)
{
    holding = 0;
    // The first sample only sets the reference level; there is no earlier one to compare it with.
    if (!primed) {
        primed = true;
        level = now;
        lastChange = sample;
        return 0;
    }
    const uint64_t since = sample - lastChange;
    if (now == level) {
        // Three half bits without a change: the line is idle.
        if (!idle && since > 3 * uint64_t(half)) {
            // With half = 10 this comes 31 samples after the last change. The flag keeps a long
            // quiet stretch from raising the EOP error again.
            idle = true;
            if (inPacket && !ended)
                Simple(errors & kPdEopError, sample, "EOP error");
            inPacket = false;
        }
        return holding;
    }
    level = now;
    lastChange = sample;
    // The change that leaves idle begins the first preamble bit and completes none, so it only
    // resets the packet state. sopCode needs no reset, as Symbol overwrites it at the first
    // symbol.
    if (idle) {
        idle = false;
        pendingHalf = false;
        bits = 0;
        symbols = 0;
        shift = 0;
        shiftCount = 0;
        inPacket = true;
        ended = false;
        sopValid = false;
        nibble = -1;
        content.clear();
        return holding;
    }
    // More than 1.5 half bits: a whole bit time, a 0.
    if (2 * since > 3 * uint64_t(half)) {
        // With half = 10, a gap of 16 samples or more is a 0 and one of up to 15 is half of a 1. A
        // half still waiting when a long gap comes is dropped.
        pendingHalf = false;
        Bit(false, sample);
    } else if (pendingHalf) {
        pendingHalf = false;
        Bit(true, sample);
    } else {
        pendingHalf = true;
    }
    return holding;
}

void PaUSBPDLineReader::Bit(bool bit, uint64_t sample)
{
    if (!inPacket || ended)
        return;
    // The preamble is counted, not compared with its 0, 1 pattern; symbol alignment rests on this
    // count alone.
    if (bits++ < kPdPreambleBits)
        return;
    // The first bit received lands in bit 0: 0, 0, 0, 1, 1 gives symbol 24.
    shift = uint8_t(shift | (bit ? 1u : 0u) << shiftCount);
    if (++shiftCount < 5)
        return;
    const uint8_t symbol = shift;
    shift = 0;
    shiftCount = 0;
    Symbol(symbol, sample);
}

void PaUSBPDLineReader::Symbol(uint8_t symbol, uint64_t sample)
{
    const int index = symbols++;
    if (index < 4) {
        sopCode = uint16_t(sopCode << 4 | PdKCode(symbol));
        if (index == 0)
            sopCode = PdKCode(symbol);
        if (index == 3) {
            sopValid = PdKnownOrderedSet(sopCode);
            if (!sopValid)
                Simple(errors & kPdSopError, sample, "SOP error");
            else
                Simple(simple & kPdStartOfFrame, sample, "start of frame");
            // Called for an unknown set too, but Judge lets no event hold while sopValid is false.
            holding |= Judge(kPdSetField);
        }
        return;
    }
    if (symbol == PaUSBPDFrames::kEopKCode) {
        EndPacket(sample);
        return;
    }
    const int value = PaUSBPDFrames::Nibble(symbol);
    if (value < 0) {
        Simple(errors & kPdEopError, sample, "EOP error");
        // Bit ignores the rest of an ended packet, so neither the CRC check nor end of frame
        // follows this error.
        ended = true;
        return;
    }
    if (nibble < 0) {
        nibble = value;
        return;
    }
    // The low nibble came first: 4, then 3 gives 0x34.
    const uint8_t byte = uint8_t(nibble | value << 4);
    nibble = -1;
    Byte(byte, sample);
}

void PaUSBPDLineReader::Byte(uint8_t byte, uint64_t)
{
    content.push_back(byte);
    const size_t n = content.size();
    if (n == 2)
        holding |= Judge(kPdHeaderField);
    else if (n == 4 && (content[1] & 0x80))
        holding |= Judge(kPdExtField);
    // Runs for each byte after the header; Judge picks the one at which an event's compare window
    // ends.
    if (n > 2)
        holding |= Judge(kPdDataField);
}

void PaUSBPDLineReader::EndPacket(uint64_t sample)
{
    // Keeps the idle that follows from being reported as an EOP error.
    ended = true;
    // A reset packet has no content and so skips the CRC check.
    if (content.size() >= 4) {
        const size_t body = content.size() - 4;
        const std::vector<uint8_t> message(content.begin(), content.begin() + long(body));
        const uint32_t crc = uint32_t(content[body]) | uint32_t(content[body + 1]) << 8 |
                             uint32_t(content[body + 2]) << 16 | uint32_t(content[body + 3]) << 24;
        // Tested before end of frame, so with both armed a bad packet reports the CRC error as its
        // cause.
        if (crc != PaUSBPDFrames::Crc32(message))
            Simple(errors & kPdCrcError, sample, "CRC32 error");
        // `body` counts both headers: 31 bytes carry 27 data bytes and trigger, 30 carry 26 and do
        // not. Testing body >= 4 first keeps the unsigned subtraction from wrapping.
        if (body >= 4 && (content[1] & 0x80) && (content[3] & 0x80) && body - 4 > kPdMaxChunk)
            Simple(errors & kPdChunkError, sample, "chunked bit error");
    }
    Simple(simple & kPdEndOfFrame, sample, "end of frame");
}

// The events whose last compared field is `field` and that agree with the
// packet so far.
uint32_t PaUSBPDLineReader::Judge(int field)
{
    uint32_t out = 0;
    const size_t n = content.size();
    const bool extended = n >= 2 && (content[1] & 0x80);
    for (int i = 0; i < 8; ++i) {
        const Event &e = events[i];
        const bool data = e.dataMask != 0;
        // An event is judged once its latest masked field is in. With all masks 0 that is the
        // ordered set, and the event holds after any known one.
        const int last = data ? kPdDataField : e.extMask ? kPdExtField : e.headerMask ? kPdHeaderField : kPdSetField;
        if (last != field || !sopValid || (sopCode & e.sopMask) != (e.sop & e.sopMask))
            continue;
        if (field >= kPdHeaderField) {
            const uint16_t header = uint16_t(content[0] | content[1] << 8);
            if ((header & e.headerMask) != (e.header & e.headerMask))
                continue;
        }
        if (field >= kPdExtField && e.extMask) {
            // Data events are judged from the third byte on, when the extended header may still be
            // incomplete.
            if (!extended || n < 4)
                continue;
            const uint16_t ext = uint16_t(content[2] | content[3] << 8);
            if ((ext & e.extMask) != (e.ext & e.extMask))
                continue;
        }
        if (field == kPdDataField) {
            // The bytes of the compare end at the one just read.
            size_t from = 0;
            uint32_t got = 0;
            if (e.kind == 4) {
                // Position 4 is object 1: it needs an object count of at least 2 and is compared
                // when content has 10 bytes, using bytes 6-9. Requiring n == from + 4 also keeps
                // the reads below in range.
                from = 2 + e.position;
                const size_t objects = (content[1] >> 4) & 7;
                if (extended || e.position / 4 >= objects || n != from + 4)
                    continue;
                got = uint32_t(content[from]) | uint32_t(content[from + 1]) << 8 |
                      uint32_t(content[from + 2]) << 16 | uint32_t(content[from + 3]) << 24;
            } else if (e.kind == 1) {
                // Payload starts after both headers, so position 0 is compared at the eighth
                // content byte, with byte 4 as the top byte.
                from = 4 + e.position;
                if (!extended || n != from + 4)
                    continue;
                got = uint32_t(content[from]) << 24 | uint32_t(content[from + 1]) << 16 |
                      uint32_t(content[from + 2]) << 8 | content[from + 3];
            } else {
                continue;
            }
            if ((got & e.dataMask) != (e.data & e.dataMask))
                continue;
        }
        // Bit i stands for event i, so several events can hold at the same sample.
        out |= 1u << i;
    }
    return out;
}
