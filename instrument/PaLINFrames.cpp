/*
 * Turns the tokens of one LIN frame into timed byte records, and checks the configuration block
 * that shapes them. Render first collects identifier, data and fault markers into a Frame, then
 * writes the records in wire order, since a marker may follow the bytes it alters. The block's
 * format byte decides whether the identifier enters the checksum and whether an idle byte follows
 * it.
 */
#include "instrument/PaLINFrames.h"

#include "instrument/PaBusTokenForms.h"

namespace {
constexpr uint64_t kByteBits = 10;
constexpr uint64_t kBreakBits = 14;
constexpr size_t kChannelByte = 8;
constexpr size_t kFormatByte = 138;
constexpr size_t kSamplesByte = 139;
constexpr size_t kEngineByte = 185;
constexpr uint8_t kEngine = 32;
constexpr uint8_t kFixedBits = 0x1E;
constexpr uint8_t kEnhancedBit = 0x40;
constexpr uint8_t kVersionBit = 0x20;
constexpr uint8_t kSync = 0x55;
constexpr uint8_t kIdle = 0xFF;
constexpr int kSyncCode = 1;
constexpr int kParityCode = 2;
constexpr int kChecksumCode = 3;
constexpr int kStopCode = 4;
constexpr int kChannelLimit = 64;

// Flag needs a branch for each name here; a name without one would be accepted by IsMarker and
// then silently ignored.
const char *const kMarkers[] = {"BADSYNC", "BADPARITY", "BADSUM", "BADSTOP", "HEADER", "NOEND"};

// data and codes run in parallel: each data byte has its status at the same index, and Render
// relies on equal lengths.
struct Frame
{
    bool hasId = false;
    uint8_t id = 0;
    int idCode = 0;
    std::vector<uint8_t> data;
    std::vector<int> codes;
    bool badSync = false;
    bool badParity = false;
    bool badSum = false;
    bool badStop = false;
    bool header = false;
    bool noEnd = false;
};

void Flag(Frame &frame, const std::string &marker)
{
    if (marker == "BADSYNC")
        frame.badSync = true;
    else if (marker == "BADPARITY")
        frame.badParity = true;
    else if (marker == "BADSUM")
        frame.badSum = true;
    else if (marker == "BADSTOP")
        frame.badStop = true;
    else if (marker == "HEADER")
        frame.header = true;
    else if (marker == "NOEND")
        frame.noEnd = true;
}
} // namespace

bool PaLINFrames::IsMarker(const std::string &token) const
{
    for (const char *marker : kMarkers) {
        if (token == marker)
            return true;
    }
    return false;
}

bool PaLINFrames::ParseBusToken(const std::string &text, PaToken *token) const
{
    return PaBusTokenForms::ParseByteToken(text, false, false, token);
}

// For 3C both parity bits come out 0, so it stays 3C; for 3D the first is 1 and the second 0,
// giving 7D. Bits 6 and 7 of the input are dropped.
uint8_t PaLINFrames::Pid(uint8_t id)
{
    const auto bit = [id](int n) { return (id >> n) & 1; };
    const int p0 = bit(0) ^ bit(1) ^ bit(2) ^ bit(4);
    const int p1 = 1 ^ (bit(1) ^ bit(3) ^ bit(4) ^ bit(5));
    return uint8_t((id & 0x3F) | (p0 << 6) | (p1 << 7));
}

uint8_t PaLINFrames::Checksum(const std::vector<uint8_t> &bytes)
{
    uint32_t sum = 0;
    for (uint8_t b : bytes) {
        sum += b;
        // Taking off 0xFF drops the carry and adds it back as 1: F0 + 20 = 110 becomes 11, and the
        // result is its inverse EE. No bytes at all give FF.
        if (sum > 0xFF)
            sum -= 0xFF;
    }
    return uint8_t(~sum & 0xFF);
}

void PaLINFrames::Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                         std::vector<PaBusRecord> &out) const
{
    // The renderer sees one frame's tokens at a time.
    Frame frame;
    for (const PaToken &token : busTokens) {
        if (token.kind == PaToken::Kind::Marker) {
            Flag(frame, token.marker);
            continue;
        }
        // The first token that is no marker is the identifier; its repeat count is not used.
        if (!frame.hasId) {
            frame.hasId = true;
            frame.id = uint8_t(token.value & 0x3F);
            frame.idCode = token.errorCode;
            continue;
        }
        for (uint32_t i = 0; i < token.repeat; ++i) {
            frame.data.push_back(uint8_t(token.value));
            frame.codes.push_back(token.errorCode);
        }
    }
    // A frame of markers alone writes nothing, not even a break.
    if (!frame.hasId)
        return;

    const std::vector<uint8_t> *config = context.config;
    // Without a block that reaches the format byte the frame is rendered with the classic checksum
    // and no idle byte.
    const uint8_t format = config && config->size() > kFormatByte ? (*config)[kFormatByte] : kFixedBits;
    const bool enhanced = (format & kEnhancedBit) != 0;
    const bool version22 = (format & kVersionBit) != 0;

    // The sync byte 55 with status 0 becomes 0x455: valid bit 10 plus the byte. The status is cut
    // to its three bits so it can not spill upward.
    const auto record = [&out](uint8_t byte, int code, uint64_t bits) {
        out.push_back({kValid | byte | (uint32_t(code & 7) << kCodeShift), bits});
    };
    out.push_back({kBreak, kBreakBits});
    if (frame.badSync)
        record(0x00, kSyncCode, kByteBits);
    else
        record(kSync, 0, kByteBits);
    uint8_t pid = Pid(frame.id);
    int pidCode = frame.idCode;
    // Both parity bits flip, so 97 is sent as 57, and status 2 replaces any status given on the
    // identifier's token.
    if (frame.badParity) {
        pid ^= 0xC0;
        pidCode = kParityCode;
    }
    // Comes after the parity case, so with both markers and no data byte sent the identifier
    // carries status 4.
    if (frame.badStop && (frame.header || frame.data.empty()))
        pidCode = kStopCode;
    record(pid, pidCode, kByteBits);
    if (!frame.header) {
        if (frame.badStop && !frame.codes.empty())
            frame.codes.back() = kStopCode;
        for (size_t i = 0; i < frame.data.size(); ++i)
            record(frame.data[i], frame.codes[i], kByteBits);
        std::vector<uint8_t> summed;
        // The identifier as sent is summed, flipped parity included, so BADPARITY alone does not
        // also make the checksum wrong.
        if (enhanced)
            summed.push_back(pid);
        summed.insert(summed.end(), frame.data.begin(), frame.data.end());
        uint8_t checksum = Checksum(summed);
        if (frame.badSum)
            checksum = uint8_t(~checksum);
        record(checksum, frame.badSum ? kChecksumCode : 0, kByteBits);
        if (version22)
            record(kIdle, 0, kByteBits);
    }
    if (frame.noEnd)
        return;
    PaBusTokenForms::Choices choices(context.seed);
    // The break is already in the list, so there is always a last record. That may be the
    // identifier, the checksum or the idle byte.
    if (choices.Coin())
        out.back().data |= kEnd;
    else
        out.push_back({kEnd, 1});
}

bool PaLINFrames::JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const
{
    const auto refuse = [&](const std::string &reason) {
        if (why)
            *why = "LIN configuration block: " + reason;
        return false;
    };
    // This must come first: the engine byte is the highest index read below, so 186 bytes cover
    // every later access.
    if (block.size() <= kEngineByte)
        return refuse("shorter than its engine byte");
    if (block[kChannelByte] >= kChannelLimit)
        return refuse("channel " + std::to_string(block[kChannelByte]) + " is no LA channel");
    // Bit 0 takes part in the test and must be clear: 7E passes, 1F is refused. Bits 5 to 7 are
    // free.
    if ((block[kFormatByte] & 0x1F) != kFixedBits)
        return refuse("format byte " + std::to_string(block[kFormatByte]) + " lacks its fixed bits");
    // 24 bits, low byte first: the bytes 10 27 00 (hex) mean 10000 samples per bit.
    const uint32_t samples =
        uint32_t(block[kSamplesByte]) | uint32_t(block[kSamplesByte + 1]) << 8 | uint32_t(block[kSamplesByte + 2]) << 16;
    if (samples == 0)
        return refuse("samples per bit 0");
    if (block[kEngineByte] != kEngine)
        return refuse("engine byte " + std::to_string(block[kEngineByte]) + " is not 32");
    return true;
}

const char *PaLINFrames::DefaultTraffic() const
{
    // The bus's own exchange: a master request (a write, identifier 3C), a
    // slave response (a read, 3D), a header no slave answers (LIN 2.2 shows
    // no row for it) and a frame whose identifier's parity is wrong.
    return "seed 1680\n"
           "pa-lin BODY rate=19200 frames=\"3C 01 02 03 04 05 06 07 08; 3D 11 12 13 14 15 16 17 18; "
           "23 HEADER; 17 41 42 BADPARITY\" gap=20-200 repeat=25\n";
}
