/*
 * Reads SVID bus tokens, checks them and renders them as the records of a bus capture. A
 * transaction can be written as five bytes or as one v token, which FrameBytes packs into the same
 * five bytes. ParseBusToken keeps a v token as marker text, and Render unpacks it again with
 * FrameBytes, so both have to accept the same form. JudgeConfigBlock checks a configuration block
 * on its own.
 */
#include "instrument/PaSVIDFrames.h"

#include "instrument/PaBusTokenForms.h"
#include "instrument/PaSVIDFramesMatcher.h"

#include <cctype>

namespace {
constexpr uint32_t kMaxChannel = 127;
constexpr uint8_t kNoChannel = 0xFF;

// Where the fields of a transaction sit in its 36-bit frame value.
constexpr int kAddressShift = 32;
// FrameBytes packs and SvidTransaction unpacks by these same shifts, so a change here moves both.
// The fields do not fill the frame: bits 13-18 and 0-2 stay 0 in a packed one.
constexpr int kCommandShift = 27;
constexpr int kMasterShift = 19;
constexpr int kAckShift = 11;
constexpr int kSlaveShift = 3;
constexpr uint32_t kMaxCommand = 0x1F;
constexpr uint32_t kMaxAck = 3;

// One field of a "v" token: 1 to `digits` hex digits (decimal when `hex` is
// false) up to `max`.
bool SvidField(const std::string &text, size_t digits, bool hex, uint32_t max, uint32_t *value)
{
    if (text.empty() || text.size() > digits)
        return false;
    // Checking the characters first keeps signs, spaces and a 0x prefix out and means std::stoul
    // has digits to convert and cannot throw.
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (hex ? !std::isxdigit(u) : !std::isdigit(u))
            return false;
    }
    *value = static_cast<uint32_t>(std::stoul(text, nullptr, hex ? 16 : 10));
    return *value <= max;
}

// A transaction from the five bytes of its frame.
PaSVIDTransaction SvidTransaction(const std::vector<uint8_t> &bytes)
{
    // Expects five bytes, which Render makes sure of. 13 82 81 01 00 gives the value 138281010
    // hex: address 1, command 07, master 05, acknowledge 2, slave 02.
    uint64_t value = 0;
    for (uint8_t b : bytes)
        value = value << 8 | b;
    // The fifth byte carries the frame's last four bits.
    value = (value >> 8) << 4 | (value & 0x0F);
    PaSVIDTransaction t;
    t.address = uint8_t(value >> kAddressShift & 0x0F);
    t.command = uint8_t(value >> kCommandShift & kMaxCommand);
    // The cast to eight bits drops the address and command that still stand above the payload.
    t.master = uint8_t(value >> kMasterShift);
    t.ack = uint8_t(value >> kAckShift & kMaxAck);
    t.slave = uint8_t(value >> kSlaveShift);
    return t;
}

// The code N of "HH:eN" with N all digits; -1 for any other text.
int SvidErrorCode(const std::string &text)
{
    if (text.size() < 5 || text.size() > 8 || text[2] != ':' || text[3] != 'e' ||
        !std::isxdigit(static_cast<unsigned char>(text[0])) ||
        !std::isxdigit(static_cast<unsigned char>(text[1])))
        return -1;
    // The length limit above leaves at most four digits, so std::stoi cannot overflow.
    for (size_t i = 4; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return -1;
    }
    return std::stoi(text.substr(4));
}
} // namespace

// Null `bytes` or `why` are allowed, which lets the token checks use this as a plain test of the
// form.
bool PaSVIDFrames::FrameBytes(const std::string &text, std::array<uint8_t, kFrameBytes> *bytes,
                              std::string *why)
{
    const auto refuse = [&](const std::string &reason) {
        if (why)
            *why = "svid frame \"" + text + "\": " + reason;
        return false;
    };
    if (text.size() < 2 || text[0] != 'v')
        return refuse("not of the form vA.CC.PP.K.SS");
    // Starts with one empty part and keeps empty ones: "v1..05.2.02" still has five parts and is
    // refused for its command, while a dot at the end makes a sixth part.
    std::vector<std::string> parts(1);
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '.')
            parts.emplace_back();
        else
            parts.back() += text[i];
    }
    if (parts.size() != 5)
        return refuse("five fields vA.CC.PP.K.SS");
    uint32_t address = 0, command = 0, master = 0, ack = 0, slave = 0;
    if (!SvidField(parts[0], 1, true, 0xF, &address))
        return refuse("the VR address is one hex digit");
    if (!SvidField(parts[1], 2, true, kMaxCommand, &command))
        return refuse("the command is hex 00 to 1F");
    if (!SvidField(parts[2], 2, true, 0xFF, &master))
        return refuse("the master payload is one hex byte");
    if (!SvidField(parts[3], 1, false, kMaxAck, &ack))
        return refuse("the acknowledge is 0 to 3");
    if (!SvidField(parts[4], 2, true, 0xFF, &slave))
        return refuse("the slave payload is one hex byte");
    const uint64_t value = uint64_t(address) << kAddressShift | uint64_t(command) << kCommandShift |
                           uint64_t(master) << kMasterShift | uint64_t(ack) << kAckShift |
                           uint64_t(slave) << kSlaveShift;
    if (bytes) {
        (*bytes)[0] = uint8_t(value >> 28);
        (*bytes)[1] = uint8_t(value >> 20);
        (*bytes)[2] = uint8_t(value >> 12);
        (*bytes)[3] = uint8_t(value >> 4);
        (*bytes)[4] = uint8_t(value & 0x0F);
    }
    return true;
}

// The token is filled in after the code and the frame have both passed, so a refused v token
// leaves it untouched. Error code 0 means no suffix; a written ":e0" is refused.
bool PaSVIDFrames::ParseBusToken(const std::string &text, PaToken *token) const
{
    if (!text.empty() && text[0] == 'v') {
        const size_t colon = text.find(':');
        const std::string frame = text.substr(0, colon);
        int code = 0;
        if (colon != std::string::npos) {
            // The "00" stands in for a byte's two digits, so that ":e2" is read as "00:e2" by the
            // same function.
            code = SvidErrorCode("00" + text.substr(colon));
            if (code < 1 || code > kMaxErrorCode)
                return false;
        }
        if (!FrameBytes(frame, nullptr, nullptr))
            return false;
        token->kind = PaToken::Kind::Marker;
        token->marker = frame;
        token->errorCode = code;
        return true;
    }
    return PaBusTokenForms::ParseByteToken(text, false, false, token);
}

// Gives the reason for a refusal, or an empty string where it has none more exact to offer.
std::string PaSVIDFrames::RefusedToken(const std::string &text) const
{
    std::string why;
    const bool frame = !text.empty() && text[0] == 'v';
    const size_t colon = text.find(':');
    if (frame && !FrameBytes(text.substr(0, colon), nullptr, &why))
        return why;
    // A byte's "HH:eN" or a frame's "...:eN".
    const int code = SvidErrorCode(frame && colon != std::string::npos ? "00" + text.substr(colon) : text);
    // The -1 of a text without an error suffix passes here, as it says nothing about the code.
    if (code == 0 || code > kMaxErrorCode)
        return "svid error codes are 1 to 7 (\"" + text + "\")";
    return {};
}

void PaSVIDFrames::Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                          std::vector<PaBusRecord> &out) const
{
    // The choices come from one seeded sequence, so adding, dropping or moving a draw changes the
    // records rendered after it.
    PaBusTokenForms::Choices choices(context.seed);
    bool pendingStart = false;
    bool lastIsByte = false; // the last record of the run is a byte
    const auto spare = [&]() { return choices.Coin() ? kSpare : 0u; };
    // Pushes a record that carries a mark but no valid byte; its value bits are sometimes filled
    // with a random stray.
    const auto alone = [&](uint32_t mark, uint64_t bits) {
        const uint32_t stray = choices.Coin() ? uint32_t(choices.Next()) & kByteMask : 0;
        out.push_back({mark | stray | spare(), bits});
        lastIsByte = false;
    };
    const auto byte = [&](uint8_t value, int errorCode) {
        uint32_t data = kValid | value | uint32_t(errorCode & kMaxErrorCode) << kErrorShift | spare();
        // A start waits for the next record: it is either merged into this byte's record or pushed
        // just before it as a record of its own.
        if (pendingStart) {
            if (choices.Coin())
                data |= kStart;
            else
                alone(kStart, kPatternBits);
            pendingStart = false;
        }
        out.push_back({data, kByteBits});
        lastIsByte = true;
    };
    // Pushes a start that no byte has taken up, so that an S followed by S, P, A or the end of the
    // tokens is not lost.
    const auto start = [&]() {
        if (pendingStart)
            alone(kStart, kPatternBits);
        pendingStart = false;
    };
    // The packet trigger marks the first record of each five-byte
    // transaction its event agrees with.
    PaSVIDEntry entry;
    const bool judged = PaSVIDEvents::PacketTrigger(context.config, &entry);
    size_t first = 0;
    bool inTransaction = false;
    std::vector<uint8_t> sent;
    // Closes the transaction under way. One with fewer or more than five bytes is not compared,
    // and a second call without a new S does nothing.
    const auto judge = [&]() {
        if (judged && inTransaction && sent.size() == kFrameBytes && first < out.size() &&
            entry.Matches(SvidTransaction(sent))) {
            // The monitor's trigger, and the firmware's mark on the record.
            out[first].trigger = true;
            out[first].deviceFlag = true;
        }
        inTransaction = false;
    };
    for (const PaToken &token : busTokens) {
        if (token.kind == PaToken::Kind::Byte) {
            for (uint32_t i = 0; i < token.repeat; ++i) {
                byte(uint8_t(token.value), token.errorCode);
                // Lets a sixth byte in and no more: six is enough to tell that the transaction is
                // too long.
                if (inTransaction && sent.size() <= kFrameBytes)
                    sent.push_back(uint8_t(token.value));
            }
            continue;
        }
        const std::string &m = token.marker;
        if (m == "S") {
            start();
            judge();
            pendingStart = true;
            lastIsByte = false;
            // The next record pushed will be the start, alone or merged, so this index is the
            // transaction's first record. An earlier start still waiting must have been pushed
            // before it is taken.
            first = out.size();
            inTransaction = true;
            sent.clear();
        } else if (m == "P") {
            start();
            judge();
            // The end can be merged into the record before it just where that is a byte. After an
            // alert or a lone start it gets its own record, and no coin is drawn.
            if (lastIsByte && !out.empty() && choices.Coin())
                out.back().data |= kEnd;
            else
                alone(kEnd, kPatternBits);
            lastIsByte = false;
        } else if (m == "A") {
            start();
            // An alert does not close the transaction: the bytes on both sides of it are still
            // judged as one.
            out.push_back({kAlert | spare(), 1});
            lastIsByte = false;
        } else {
            std::array<uint8_t, kFrameBytes> bytes{};
            // A v token brings no start or end of its own, and its error code goes on the fifth
            // byte. A marker that is no frame adds no record.
            if (FrameBytes(m, &bytes, nullptr)) {
                for (size_t i = 0; i < kFrameBytes; ++i) {
                    byte(bytes[i], i + 1 == kFrameBytes ? token.errorCode : 0);
                    if (inTransaction && sent.size() <= kFrameBytes)
                        sent.push_back(bytes[i]);
                }
            }
        }
    }
    // Tokens may end without a P; the last start is then pushed and the last transaction judged
    // here.
    start();
    judge();
}

// The exact size is checked first, as the channel bytes are read by fixed offsets after it.
bool PaSVIDFrames::JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const
{
    const auto refuse = [&](const std::string &reason) {
        if (why)
            *why = "SVID configuration block: " + reason;
        return false;
    };
    if (block.size() != kConfigSize)
        return refuse(std::to_string(block.size()) + " bytes, not " + std::to_string(kConfigSize));
    static const char *const names[kSignalCount] = {"SClk", "SData", "Alert"};
    for (size_t i = 0; i < kSignalCount; ++i) {
        const uint8_t channel = block[kChannelOffset + i];
        // 0 to 127 and 255 pass; 128 to 254 are refused.
        if (channel > kMaxChannel && channel != kNoChannel)
            return refuse(std::string(names[i]) + " channel byte is " + std::to_string(channel));
    }
    const uint8_t fourth = block[kChannelOffset + kSignalCount];
    if (fourth != kNoChannel)
        return refuse("channel byte 3 is " + std::to_string(fourth) + ", not 255");
    return true;
}

// Both spellings of a transaction are used: 11 B0 81 00 00 is the same frame as v1.03.61.2.00. The
// error on the third byte needs the byte spelling, since a v token can put its code on the fifth
// byte alone.
const char *PaSVIDFrames::DefaultTraffic() const
{
    // Two VRs: the first set to 0.73 V and read for its protocol id (VR12.5,
    // so its later VIDs read in 10 mV steps), the second put into a low-power
    // state and refused a SetVID; an Alert, a frame with a parity error, and
    // the two supply readings.
    return "seed 1780\n"
           "pa-svid VR rate=25000000 frames=\"S 11 B0 81 00 00 P; S v1.07.05.2.02 P; S v1.01.61.2.00 P; "
           "S v2.04.01.2.00 P; S v2.01.50.3.00 P; A; S 21 08 28:e2 00 00 P; analog1=1076 analog2=1844\" "
           "gap=20-200 repeat=25\n";
}
