/*
 * Turns a quoted list of USB 1.1 tokens into line segments, and a segment into one symbol per bit
 * time. ParseFrames splits the list at ";" and sorts each piece into packets or bare SE0 and idle
 * stretches; AppendSegment writes a segment behind the symbols already there, passing a packet's
 * bits through UsbBitWriter, which holds the line level and the run of 1s. ParseFrames also calls
 * AppendSegment itself, on a scratch vector, to learn whether a packet has a stuff bit to break.
 * AppendSegment needs a packet of at least one byte, which ParseFrames ensures for the segments it
 * returns.
 */
#include "instrument/PaUSB11FramesLine.h"

#include "instrument/PaUSB11Frames.h"
#include "instrument/TrafficTokens.h"

#include <cctype>
#include <sstream>

namespace {

constexpr int kUsbStuffRun = 6;
constexpr int kUsbSyncBits = 8;
constexpr uint64_t kUsbEopSe0Bits = 2;
constexpr size_t kUsbAddressBits = 7;
constexpr size_t kUsbFrameBits = 11;

bool UsbPlainHexByte(const std::string &text, uint32_t *value)
{
    // Length and digits are tested first, so std::stoul gets two hex digits and cannot throw.
    if (text.size() != 2 || !std::isxdigit(static_cast<unsigned char>(text[0])) ||
        !std::isxdigit(static_cast<unsigned char>(text[1])))
        return false;
    *value = uint32_t(std::stoul(text, nullptr, 16));
    return true;
}

bool UsbIdleToken(const std::string &word, uint64_t *bitTimes)
{
    // Twelve characters leave room for seven digits, so std::stoull below cannot overflow; 9999999
    // is the longest idle stretch.
    if (word.compare(0, 5, "IDLE=") != 0 || word.size() == 5 || word.size() > 12)
        return false;
    for (size_t i = 5; i < word.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(word[i])))
            return false;
    }
    *bitTimes = std::stoull(word.substr(5));
    // IDLE=0 is turned down here, and ParseFrames then goes on to try the word as another token.
    return *bitTimes > 0;
}

// NRZI with stuffing from the SYNC on: a 0 changes the line, a 1 keeps it.
class UsbBitWriter
{
public:
    UsbBitWriter(std::vector<PaUSB11Symbol> &symbols, bool breakStuffing)
        : symbols(symbols), breakStuffing(breakStuffing)
    {
    }
    // Adds one bit and the stuff bit it may make due. The stuff bit follows at once, not with the
    // next bit, so a run of 1s that ends the packet still gets its 0 before the end of packet.
    void Put(bool bit)
    {
        if (!bit)
            level = level == PaUSB11Symbol::J ? PaUSB11Symbol::K : PaUSB11Symbol::J;
        symbols.push_back(level);
        ones = bit ? ones + 1 : 0;
        if (ones == kUsbStuffRun) {
            // Only the first stuff point of a packet is broken; later runs of six are stuffed as
            // usual.
            if (breakStuffing && !broken) {
                symbols.push_back(level); // the seventh equal bit
                broken = true;
                stuffAt = symbols.size();
            }
            // The nested call passes a 0, which sets the run back to zero, so the recursion is one
            // level deep.
            Put(false);
        }
    }
    // Whether the packet's stuffing was broken, and after which bit.
    bool Broken() const { return broken; }
    uint64_t StuffAt() const { return stuffAt; }
    PaUSB11Symbol Level() const { return level; }

private:
    // Held by reference, so the caller's vector must outlive the writer.
    std::vector<PaUSB11Symbol> &symbols;
    bool breakStuffing;
    PaUSB11Symbol level = PaUSB11Symbol::J;
    int ones = 0;
    bool broken = false;
    uint64_t stuffAt = 0;
};

} // namespace

namespace PaUSB11FramesLine {

bool ParseFrames(const std::string &quoted, std::vector<PaUSB11LineSegment> *segments, std::string *why)
{
    const auto fail = [&](const std::string &reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        return fail("frames must be quoted");
    const PaUSB11Frames renderer;
    // Results gather here and are copied out at the end, so a failed parse leaves *segments as it
    // was.
    std::vector<PaUSB11LineSegment> out;
    std::stringstream list(TrafficTokens::Unquoted(quoted));
    std::string text;
    // Nothing between two ";" fails below as an empty frame, but a ";" as the very last character
    // gives no further piece, because std::getline stops there.
    while (std::getline(list, text, ';')) {
        std::istringstream words(text);
        std::string word;
        std::vector<PaToken> tokens;
        std::vector<PaUSB11LineSegment> own;
        bool badStuff = false;
        bool any = false;
        while (words >> word) {
            any = true;
            PaUSB11LineSegment segment;
            PaToken token;
            uint32_t value = 0;
            if (word == "SE0" || UsbIdleToken(word, &segment.bitTimes)) {
                // Together with the own.empty() test below, this keeps packets and bare line
                // states apart: "SE0 IDLE=5" is one segment, while "SE0 55" and "55 SE0" are
                // refused.
                if (!tokens.empty())
                    return fail("\"" + word + "\" stands in a segment of its own");
                segment.kind = word == "SE0" ? PaUSB11LineSegment::Se0 : PaUSB11LineSegment::Idle;
                if (segment.kind == PaUSB11LineSegment::Se0)
                    segment.bitTimes = kSe0BitTimes;
                own.push_back(segment);
            } else if (word == "BADSTUFF") {
                badStuff = true;
            } else if (!own.empty()) {
                return fail("\"" + word + "\" after SE0 or IDLE in one segment");
            } else if (renderer.ParseBusToken(word, &token)) {
                tokens.push_back(token);
            } else if (renderer.IsMarker(word)) {
                token.kind = PaToken::Kind::Marker;
                token.marker = word;
                tokens.push_back(token);
            } else if (UsbPlainHexByte(word, &value)) {
                token.kind = PaToken::Kind::Byte;
                token.value = value;
                tokens.push_back(token);
            } else {
                return fail("unknown USB 1.1 token \"" + word + "\"");
            }
        }
        if (!any)
            return fail("empty frame");
        if (badStuff && tokens.empty())
            return fail("\"BADSTUFF\" needs a packet");
        for (const PaUSB11Frames::Packet &packet : PaUSB11Frames::Packets(tokens)) {
            if (packet.bytes.empty())
                return fail("a packet without bytes");
            PaUSB11LineSegment segment;
            segment.bytes = packet.bytes;
            segment.noEop = packet.noEop;
            out.push_back(segment);
        }
        if (badStuff) {
            // The packet is rendered once into a scratch vector just to see whether its stuffing
            // was broken. A "stuff" position of 0 means it was not: the writer notes the position
            // after adding a symbol, so a real one is at least 1. With several packets in the
            // piece, the last one takes the mark.
            std::vector<PaUSB11Symbol> probe;
            out.back().badStuff = true;
            TrafficFrameFields where;
            AppendSegment(out.back(), probe, &where);
            bool broken = false;
            for (const TrafficFrameField &field : where)
                broken = broken || (field.name == "stuff" && field.samples.front() != 0);
            if (!broken)
                return fail("\"BADSTUFF\" needs a packet with a stuff bit");
        }
        out.insert(out.end(), own.begin(), own.end());
    }
    if (out.empty())
        return fail("no frames");
    if (segments)
        *segments = out;
    return true;
}

void AppendSegment(const PaUSB11LineSegment &segment, std::vector<PaUSB11Symbol> &symbols,
                   TrafficFrameFields *where)
{
    // Positions count from the start of the whole vector, so segments appended one after another
    // share one time axis.
    const uint64_t start = symbols.size();
    if (segment.kind != PaUSB11LineSegment::Packet) {
        const PaUSB11Symbol s =
            segment.kind == PaUSB11LineSegment::Se0 ? PaUSB11Symbol::Se0 : PaUSB11Symbol::J;
        symbols.insert(symbols.end(), size_t(segment.bitTimes), s);
        // The J that closes the SE0 is not part of bitTimes: in an empty vector, ten bit times of
        // SE0 give "end" 10 and eleven symbols.
        if (segment.kind == PaUSB11LineSegment::Se0)
            symbols.push_back(PaUSB11Symbol::J);
        if (where)
            *where = {{"start", {start}}, {"end", {start + segment.bitTimes}}};
        return;
    }
    UsbBitWriter writer(symbols, segment.badStuff);
    // From the idle J, seven 0s and a 1 give K J K J K J K K. They go through the writer because
    // the final 1 already counts towards a run of six.
    for (int b = 0; b < kUsbSyncBits; ++b)
        writer.Put(b == kUsbSyncBits - 1);
    // After each bit from the PID's first on, stuff bits counted.
    std::vector<uint64_t> bitEnds;
    for (uint8_t byte : segment.bytes) {
        for (int b = 0; b < 8; ++b) {
            writer.Put((byte >> b) & 1u);
            // Read after Put, so a stuff bit that follows this bit lies inside its end position.
            bitEnds.push_back(symbols.size());
        }
    }
    std::vector<uint64_t> byteEnds;
    for (size_t k = 7; k < bitEnds.size(); k += 8)
        byteEnds.push_back(bitEnds[k]);
    uint64_t eop = 0;
    uint64_t end = 0;
    if (segment.noEop) {
        // A packet that stops in K needs one J more to release the line before the fixed J bit
        // times. "end" is then the end of the last byte, and "eop" stays 0.
        if (writer.Level() != PaUSB11Symbol::J)
            symbols.push_back(PaUSB11Symbol::J);
        end = byteEnds.back();
        symbols.insert(symbols.end(), size_t(kAfterNoEopBitTimes), PaUSB11Symbol::J);
    } else {
        // A one-byte packet without stuffing in an empty vector has "eop" at 16 and "end" at 18: 8
        // SYNC bits, 8 PID bits and 2 of SE0.
        eop = symbols.size();
        symbols.insert(symbols.end(), size_t(kUsbEopSe0Bits), PaUSB11Symbol::Se0);
        end = symbols.size();
        symbols.push_back(PaUSB11Symbol::J);
    }
    if (!where)
        return;
    *where = {{"start", {start}}, {"pid", {byteEnds.front()}}};
    // The fields a PID gives its packet: a token's address, a frame number.
    const uint8_t pid = segment.bytes.front() & 0x0F;
    // The size tests leave a field out when the packet is too short to hold it. Without stuffing
    // the address ends at start + 23: 8 SYNC, 8 PID and 7 address bits.
    const bool token = pid == 1 || pid == 9 || pid == 13;
    if (token && bitEnds.size() >= 8 + kUsbAddressBits)
        where->push_back({"address", {bitEnds[8 + kUsbAddressBits - 1]}});
    if (pid == 5 && bitEnds.size() >= 8 + kUsbFrameBits)
        where->push_back({"frame", {bitEnds[8 + kUsbFrameBits - 1]}});
    where->push_back({"bytes", byteEnds});
    where->push_back({"stuff", {writer.Broken() ? writer.StuffAt() : 0}});
    where->push_back({"eop", {eop}});
    where->push_back({"end", {end}});
}

} // namespace PaUSB11FramesLine
