/*
 * Turns the quoted text of a traffic line into SVID transactions and each transaction into SCLK
 * and SDATA level steps. ParseFrames borrows the token reader of the record side,
 * PaSVIDFrames::FrameBytes, and unpacks its five bytes into separate fields, so both sides accept
 * the same transaction text. AppendFrame then lays those fields out bit by bit, two steps to a
 * bit, and computes both parity bits itself. The ALERT and AUX levels are fixed for a whole frame.
 */
#include "instrument/PaSVIDFramesLine.h"

#include "instrument/PaSVIDFrames.h"
#include "instrument/TrafficTokens.h"

#include <sstream>

namespace {

// The fields of a transaction token's 36-bit frame value (PaSVIDFrames).
void SvidLineFields(const std::array<uint8_t, PaSVIDFrames::kFrameBytes> &bytes, PaSVIDLineFrame *frame)
{
    // Fields straddle byte borders, so the bytes are joined before they are cut. For v1.02.40.1.80
    // the bytes are 11 20 00 C0 00: command 02 takes the low digit of the first byte and the top
    // bit of the second.
    const uint64_t value = uint64_t(bytes[0]) << 28 | uint64_t(bytes[1]) << 20 | uint64_t(bytes[2]) << 12 |
                           uint64_t(bytes[3]) << 4 | (bytes[4] & 0x0F);
    frame->address = uint8_t((value >> 32) & 0x0F);
    frame->command = uint8_t((value >> 27) & 0x1F);
    frame->master = uint8_t((value >> 19) & 0xFF);
    frame->ack = uint8_t((value >> 11) & 0x03);
    frame->slave = uint8_t((value >> 3) & 0xFF);
}

bool SvidParity(uint32_t bits)
{
    bool parity = false;
    for (; bits; bits >>= 1)
        parity = parity != bool(bits & 1u);
    // True for an odd count of ones, the bit that makes the total even.
    return parity;
}

} // namespace

namespace PaSVIDFramesLine {

bool ParseFrames(const std::string &quoted, std::vector<PaSVIDLineFrame> *frames, std::string *why)
{
    const auto fail = [&](const std::string &reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        return fail("frames must be quoted");
    std::vector<PaSVIDLineFrame> out;
    std::stringstream list(TrafficTokens::Unquoted(quoted));
    std::string part;
    while (std::getline(list, part, ';')) {
        std::stringstream words(part);
        std::string word;
        PaSVIDLineFrame frame;
        bool transaction = false;
        bool any = false;
        while (words >> word) {
            any = true;
            // Skipped because AppendFrame sends both patterns for every frame; "S P" alone still
            // fails below for want of a transaction.
            if (word == "S" || word == "P")
                continue;
            if (word == "A") {
                frame.alert = true;
            } else if (word == "aux=0" || word == "aux=1") {
                frame.aux = word == "aux=1";
            } else if (!word.empty() && word[0] == 'v') {
                if (transaction)
                    return fail("one transaction per frame: \"" + word + "\"");
                const size_t colon = word.find(':');
                std::array<uint8_t, PaSVIDFrames::kFrameBytes> bytes{};
                std::string reason;
                if (!PaSVIDFrames::FrameBytes(word.substr(0, colon), &bytes, &reason))
                    return fail(reason);
                if (colon != std::string::npos) {
                    // One or two digits pass. Only the exact text ":e2" changes the wire; ":e1",
                    // for example, is accepted and has no effect here.
                    const std::string code = word.substr(colon);
                    if (code.size() < 3 || code.compare(0, 2, ":e") != 0 ||
                        code.find_first_not_of("0123456789", 2) != std::string::npos || code.size() > 4)
                        return fail("svid frame \"" + word + "\": an error code is :eN");
                    frame.parityError = code == ":e2";
                }
                SvidLineFields(bytes, &frame);
                transaction = true;
            } else {
                return fail("the svid wire carries transactions, not \"" + word + "\"");
            }
        }
        if (!any)
            return fail("empty frame");
        if (!transaction)
            return fail("a frame without a transaction");
        out.push_back(frame);
    }
    if (out.empty())
        return fail("no frames");
    // Written only after the whole list has parsed, so a failure leaves the caller's vector as it
    // was.
    if (frames)
        *frames = out;
    return true;
}

void AppendFrame(const PaSVIDLineFrame &frame, std::vector<uint32_t> &halves, TrafficFrameFields *where)
{
    // ALERT is active low, so an asserted alert leaves its bit out.
    const uint32_t lines = (frame.alert ? 0u : kAlert) | (frame.aux ? kAux : 0u);
    const uint64_t start = halves.size();
    TrafficFrameFields fields{{"start", {start}}};
    const auto put = [&](uint32_t value, int bits) {
        for (int b = bits - 1; b >= 0; --b) {
            const uint32_t data = (value >> b) & 1u ? kSdata : 0u;
            halves.push_back(lines | data);
            halves.push_back(lines | data | kSclk);
        }
    };
    // The last half pushed is the high-clock half of the field's last bit. In an empty list the
    // start pattern fills halves 0 to 5 and the address 6 to 13, so "address" is 13.
    const auto field = [&](const char *name) { fields.push_back({name, {halves.size() - 1}}); };
    const uint32_t request = uint32_t(frame.address) << 13 | uint32_t(frame.command) << 8 | frame.master;
    const uint32_t answer = uint32_t(frame.ack) << 8 | frame.slave;
    put(0x2, kStartBits);
    put(frame.address, 4);
    field("address");
    put(frame.command, 5);
    field("command");
    put(frame.master, 8);
    field("master");
    // The comparison flips the bit when an error is wanted: a request with three ones sends 1, or
    // 0 with parityError.
    put(SvidParity(request) != frame.parityError ? 1u : 0u, 1);
    field("parity");
    put(0x3, kEndBits);
    put(0, kTurnaroundBits);
    put(frame.ack, 2);
    field("ack");
    put(frame.slave, 8);
    field("slave");
    put(SvidParity(answer) ? 1u : 0u, 1);
    field("slave-parity");
    // The frame closes with SCLK high and SDATA released.
    halves.push_back(lines | kSclk);
    fields.push_back({"end", {halves.size()}});
    if (where)
        *where = fields;
}

} // namespace PaSVIDFramesLine
