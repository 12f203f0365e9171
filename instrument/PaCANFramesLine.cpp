/*
 * Turns a quoted frame list into bus bits in two steps: ParseFrames builds one PaCANLineFrame per
 * frame token, and AppendFrame lays a frame out as levels and notes where its fields end.
 * AppendFrame first collects the unstuffed bits with their CRC-15, then passes them through
 * CanBitWriter, which adds stuff bits or breaks the stuffing on request. Field ends are counted in
 * unstuffed bits and translated through a table filled while writing. The caller's bit vector is
 * only appended to and positions count from its beginning, so several frames can follow each other
 * in one vector.
 */
#include "instrument/PaCANFramesLine.h"

#include "instrument/PaCANFrames.h"
#include "instrument/TrafficTokens.h"

#include <cctype>
#include <sstream>

namespace {

constexpr int kStuffRun = 5;
constexpr int kFlagBits = 6;
constexpr int kFlagDelimiterBits = 8;
constexpr int kEofBits = 7;
constexpr int kIntermissionBits = 3;
constexpr int kMaxDataBytes = 8;

// Accepts exactly two hex digits, after dropping everything from the first colon on; `value` is
// written only on success.
bool CanPlainByte(const std::string &text, uint32_t *value)
{
    const size_t colon = text.find(':');
    const std::string digits = text.substr(0, colon);
    if (digits.size() != 2 || !std::isxdigit(static_cast<unsigned char>(digits[0])) ||
        !std::isxdigit(static_cast<unsigned char>(digits[1])))
        return false;
    *value = uint32_t(std::stoul(digits, nullptr, 16));
    return true;
}

// Bits as the transmitter lays them out, stuffing where it is on.
class CanBitWriter
{
public:
    // Holds a reference to the caller's vector, so that must outlive the writer. The run count
    // starts fresh, which is why AppendFrame makes one writer per frame.
    CanBitWriter(std::vector<bool> &bits, bool breakStuffing) : bits(bits), breakStuffing(breakStuffing) {}

    // False once the stuffing was broken (the frame ends there).
    bool Put(bool bit)
    {
        // A due stuff bit is written ahead of the next bit, not right after the fifth equal one. A
        // position taken after Put therefore leaves out a stuff bit that is still to come.
        if (broken || !Stuff())
            return false;
        bits.push_back(bit);
        if (stuffing) {
            run = bit == last && run > 0 ? run + 1 : 1;
            last = bit;
        }
        return true;
    }
    // The stuff bit the last five equal bits of the stuffed part call for.
    bool EndStuffing()
    {
        // A run of five that ends with the last CRC bit has no further Put to trigger its stuff
        // bit, so it is flushed here, before the unstuffed tail of the frame.
        const bool kept = Stuff();
        stuffing = false;
        return kept;
    }
    bool Broken() const { return broken; }

private:
    // After five equal bits: the complement, or (breaking the stuffing) a
    // sixth equal bit that ends the frame.
    bool Stuff()
    {
        if (!stuffing || run != kStuffRun)
            return true;
        if (breakStuffing) {
            bits.push_back(last);
            broken = true;
            return false;
        }
        bits.push_back(!last);
        last = !last;
        // The stuff bit counts as the first of the next run: 00000 is followed by a stuffed 1, and
        // four more 1 bits then call for a stuffed 0.
        run = 1;
        return true;
    }

    std::vector<bool> &bits;
    bool breakStuffing;
    bool stuffing = true;
    bool broken = false;
    bool last = true;
    // Zero until the first bit, so the start value of `last` cannot lengthen the first run.
    int run = 0;
};

} // namespace

namespace PaCANFramesLine {

uint16_t Crc15Bits(const std::vector<bool> &bits)
{
    // Starting from 0, leading dominant bits leave the register at 0. A first 1 gives 0x4599, and
    // a 0 after it gives 0x0B32 ^ 0x4599 = 0x4EAB.
    uint16_t crc = 0;
    for (bool in : bits) {
        const bool top = (crc & 0x4000) != 0;
        crc = uint16_t((crc << 1) & 0x7FFF);
        if (in != top)
            crc ^= 0x4599;
    }
    return crc;
}

bool ParseFrames(const std::string &quoted, std::vector<PaCANLineFrame> *frames, std::string *why)
{
    const auto fail = [&](const std::string &reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        return fail("frames must be quoted");
    const PaCANFrames renderer;
    // Collected locally, so `*frames` keeps its old content when a token is refused.
    std::vector<PaCANLineFrame> out;
    std::stringstream list(TrafficTokens::Unquoted(quoted));
    std::string segment;
    while (std::getline(list, segment, ';')) {
        std::istringstream words(segment);
        std::string word;
        bool any = false;
        while (words >> word) {
            any = true;
            // The last frame of the whole list, not just of this segment: modifiers and data bytes
            // attach to it, and only a frame token starts a new one.
            PaCANLineFrame *current = out.empty() ? nullptr : &out.back();
            PaToken token;
            uint32_t value = 0;
            if (word == "badcrc" || word == "stuff" || word == "nack") {
                if (!current || current->kind == PaCANLineFrame::Overload ||
                    current->kind == PaCANLineFrame::ErrorFrame)
                    return fail("\"" + word + "\" needs a data or remote frame before it");
                (word == "badcrc"  ? current->badCrc
                 : word == "stuff" ? current->stuffError
                                   : current->nack) = true;
            } else if (word == "O" || word == "X") {
                PaCANLineFrame frame;
                frame.kind = word == "O" ? PaCANLineFrame::Overload : PaCANLineFrame::ErrorFrame;
                out.push_back(frame);
            } else if (CanPlainByte(word, &value)) {
                if (!current || current->kind != PaCANLineFrame::Data)
                    return fail("data byte \"" + word + "\" outside a data frame");
                if (current->data.size() >= kMaxDataBytes)
                    return fail("a data frame carries at most 8 bytes");
                current->data.push_back(uint8_t(value));
            } else if (renderer.ParseBusToken(word, &token) && token.kind == PaToken::Kind::Marker) {
                if (token.marker == "dlc") {
                    if (!current || current->kind == PaCANLineFrame::Overload ||
                        current->kind == PaCANLineFrame::ErrorFrame)
                        return fail("\"" + word + "\" needs a data or remote frame before it");
                    // Kept apart from the data, so "dlc=3" with two data bytes sends code 3 and
                    // two bytes.
                    current->dlc = int(token.value);
                } else if (token.marker == "cut") {
                    return fail("\"" + word + "\" is a record form, not a frame on the wire");
                } else {
                    PaCANLineFrame frame;
                    // The marker's first letter tells data from remote, and a second letter, as in
                    // "DX", means an extended identifier.
                    frame.kind = token.marker[0] == 'D' ? PaCANLineFrame::Data : PaCANLineFrame::Remote;
                    frame.extended = token.marker.size() == 2;
                    frame.id = token.value;
                    out.push_back(frame);
                }
            } else {
                return fail("unknown CAN frame token \"" + word + "\"");
            }
        }
        // Catches a leading or doubled ';'. A trailing one passes, because getline yields no
        // segment after it.
        if (!any)
            return fail("empty frame");
    }
    if (out.empty())
        return fail("no frames");
    if (frames)
        *frames = out;
    return true;
}

void AppendFrame(const PaCANLineFrame &frame, std::vector<bool> &bits, PaCANFrameBits *where)
{
    PaCANFrameBits place;
    place.kind = frame.kind;
    place.extended = frame.extended;
    place.start = bits.size();
    const auto errorFrame = [&] {
        // Six dominant and 8 + 3 recessive bits, 17 in all: an error frame that starts at bit 100
        // has its error at 106 and its end at 117.
        bits.insert(bits.end(), kFlagBits, false);
        bits.insert(bits.end(), kFlagDelimiterBits + kIntermissionBits, true);
    };
    if (frame.kind == PaCANLineFrame::Overload || frame.kind == PaCANLineFrame::ErrorFrame) {
        // From the idle bus the sixth dominant bit breaks the stuffing; in
        // the intermission the first dominant bit is the overload.
        place.error = frame.kind == PaCANLineFrame::ErrorFrame ? place.start + kFlagBits : place.start + 1;
        errorFrame();
        place.end = bits.size();
        if (where)
            *where = place;
        return;
    }
    const bool remote = frame.kind == PaCANLineFrame::Remote;
    const int dlc = frame.dlc >= 0 ? frame.dlc : int(frame.data.size());
    // The unstuffed bits the CRC covers.
    std::vector<bool> plain;
    const auto plainBits = [&](uint32_t value, int count) {
        for (int b = count - 1; b >= 0; --b)
            plain.push_back((value >> b) & 1u);
    };
    plain.push_back(false);
    if (frame.extended) {
        plainBits(frame.id >> 18, 11);
        plain.push_back(true); // SRR
        plain.push_back(true); // IDE
        plainBits(frame.id & 0x3FFFF, 18);
        plain.push_back(remote);
        plainBits(0, 2); // r1, r0
    } else {
        plainBits(frame.id, 11);
        plain.push_back(remote);
        plainBits(0, 2); // IDE, r0
    }
    plainBits(uint32_t(dlc), 4);
    for (uint8_t byte : remote ? std::vector<uint8_t>() : frame.data)
        plainBits(byte, 8);
    uint16_t crc = Crc15Bits(plain);
    // Inverted before stuffing, so the stuff bits fit the CRC actually sent and the wrong CRC is
    // the only rule broken.
    if (frame.badCrc)
        crc ^= 1;
    plainBits(crc, 15);

    // Field ends in unstuffed bit counts, mapped to stuffed positions below.
    const size_t base = 1 + 11;
    size_t ide;
    size_t extension = 0;
    size_t rtr;
    size_t control;
    // Base format gives rtr 13, ide 14, control 19; extended gives ide 14, extension 32, rtr 33,
    // control 39. These must follow the order in which `plain` was filled above.
    if (frame.extended) {
        ide = base + 2;
        extension = ide + 18;
        rtr = extension + 1;
        control = rtr + 2 + 4;
    } else {
        rtr = base + 1;
        ide = rtr + 1;
        control = ide + 1 + 4;
    }
    const size_t dataEnd = control + (remote ? 0 : 8 * frame.data.size());
    const size_t crcEnd = dataEnd + 15;

    CanBitWriter writer(bits, frame.stuffError);
    // endOf[i] is the position in `bits` after i unstuffed bits. With base identifier 0 the first
    // 12 bits are all dominant and take two stuff bits, so endOf[12] is the start plus 14.
    std::vector<uint64_t> endOf(plain.size() + 1, 0);
    endOf[0] = bits.size();
    for (size_t i = 0; i < plain.size(); ++i) {
        if (!writer.Put(plain[i]))
            break;
        endOf[i + 1] = bits.size();
    }
    if (!writer.Broken())
        writer.EndStuffing();
    // Checked after EndStuffing as well, since the first stuff bit may be the one due after the
    // CRC. The field ends stay 0 on this path; only start, error and end are set.
    if (writer.Broken()) {
        place.error = bits.size();
        errorFrame();
        place.end = bits.size();
        if (where)
            *where = place;
        return;
    }
    place.baseId = endOf[base];
    place.ide = endOf[ide];
    place.extensionId = frame.extended ? endOf[extension] : 0;
    place.rtr = endOf[rtr];
    place.dlc = endOf[control];
    for (size_t k = 0; !remote && k < frame.data.size(); ++k)
        place.dataBytes.push_back(endOf[control + 8 * (k + 1)]);
    place.crc = endOf[crcEnd];
    // The earliest broken rule wins: a bad CRC is noted here, and a missing acknowledge below only
    // if no error is set yet.
    if (frame.badCrc)
        place.error = place.crc;
    bits.push_back(true);
    place.crcDelimiter = bits.size();
    bits.push_back(frame.nack);
    place.ack = bits.size();
    if (frame.nack && !place.error)
        place.error = place.ack;
    bits.push_back(true);
    place.ackDelimiter = bits.size();
    bits.insert(bits.end(), kEofBits, true);
    place.eof = bits.size();
    bits.insert(bits.end(), kIntermissionBits, true);
    place.end = bits.size();
    if (where)
        *where = place;
}

} // namespace PaCANFramesLine
