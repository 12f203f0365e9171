/*
 * Turns traffic tokens into MDIO bus records, one per frame byte plus separate start and end
 * records where the seeded choices ask for them. Render collects the bytes after a marker and
 * writes the frame out when the next frame marker or the end of the list arrives. Operation
 * markers get their first two bytes packed into a header on the way. JudgeConfigBlock checks the
 * block whose option byte also tells Render whether turnaround errors are shown.
 */
#include "instrument/PaMDIOFrames.h"

#include "instrument/PaBusTokenForms.h"

namespace {
constexpr size_t kMdcByte = 8;
constexpr size_t kMdioByte = 9;
constexpr size_t kOptionByte = 137;
constexpr uint8_t kBypassBit = 0x10;
constexpr uint32_t kMaxChannel = 127;

struct MdioOperation
{
    const char *marker;
    uint8_t st;
    uint8_t op;
};
const MdioOperation kMdioOperations[] = {
    {"R22", 1, 2}, {"W22", 1, 1}, {"A45", 0, 0}, {"W45", 0, 1}, {"RI45", 0, 2}, {"R45", 0, 3},
};

// Returns null for text that names no operation, "F" included; Render then leaves the frame's
// bytes unpacked.
const MdioOperation *MdioOperationOf(const std::string &marker)
{
    for (const MdioOperation &o : kMdioOperations) {
        if (marker == o.marker)
            return &o;
    }
    return nullptr;
}

struct MdioFrameByte
{
    uint8_t value;
    bool ta;
};
} // namespace

bool PaMDIOFrames::IsMarker(const std::string &token) const
{
    return token == "F" || token == "N" || MdioOperationOf(token) != nullptr;
}

bool PaMDIOFrames::ParseBusToken(const std::string &text, PaToken *token) const
{
    return PaBusTokenForms::ParseByteToken(text, false, true, token);
}

void PaMDIOFrames::Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                          std::vector<PaBusRecord> &out) const
{
    // The records depend on the order of the draws, so an added, removed or moved Coin call
    // changes the traffic that follows for the same seed.
    PaBusTokenForms::Choices choices(context.seed);
    // With no block, or one too short to hold the option byte, the bypass counts as off and
    // turnaround errors are drawn.
    const bool bypass = context.config && context.config->size() > kOptionByte &&
                        ((*context.config)[kOptionByte] & kBypassBit);
    bool open = false;
    bool keepOpen = false;
    const MdioOperation *operation = nullptr;
    std::vector<MdioFrameByte> bytes;
    const auto emit = [&]() {
        if (!open)
            return;
        if (operation && bytes.size() >= 2) // PHY and register become the header bytes with TA 10
            PackHeader(operation->st, operation->op, 0x2, &bytes[0].value, &bytes[1].value);
        const size_t first = out.size();
        // An empty frame needs its own start record, having no byte to carry the flag.
        const bool startAlone = bytes.empty() || choices.Coin();
        if (startAlone)
            out.push_back({kStart, kPreambleBits});
        for (size_t i = 0; i < bytes.size(); ++i) {
            uint32_t data = kValid | bytes[i].value;
            uint64_t bits = kByteBits;
            if (i == 0 && !startAlone) {
                data |= kStart;
                // The preamble's time moves to byte 0, which then takes 40 bit times; a four-byte
                // frame totals 64 either way.
                bits += kPreambleBits;
            }
            out.push_back({data, bits});
            if (bytes[i].ta && !bypass) {
                // On the byte's record or on the one before it in the frame.
                const size_t at = out.size() - 1;
                // The test against `first` keeps the flag from landing on the previous frame's
                // record.
                out[at > first && choices.Coin() ? at - 1 : at].data |= kTaError;
            }
        }
        if (!keepOpen) {
            if (!bytes.empty() && choices.Coin())
                out.back().data |= kEnd;
            else
                out.push_back({kEnd, 0});
        }
        open = keepOpen = false;
        operation = nullptr;
        bytes.clear();
    };
    for (const PaToken &token : busTokens) {
        if (token.kind == PaToken::Kind::Byte) {
            // Bytes ahead of the first frame marker are dropped, as no frame is open.
            for (uint32_t i = 0; i < token.repeat && open; ++i)
                bytes.push_back({uint8_t(token.value & 0xFF), token.flagged});
            continue;
        }
        const std::string &m = token.marker;
        // "N" does not close the frame, so bytes after it still join it.
        if (m == "N") {
            keepOpen = true;
            continue;
        }
        emit();
        open = true;
        operation = MdioOperationOf(m);
    }
    // The last frame has no marker after it to write it out.
    emit();
}

// On false, `st` and `op` are left untouched.
bool PaMDIOFrames::OperationCodes(const std::string &marker, uint8_t *st, uint8_t *op)
{
    const MdioOperation *operation = MdioOperationOf(marker);
    if (!operation)
        return false;
    *st = operation->st;
    *op = operation->op;
    return true;
}

// Works in place, so both addresses are read before either byte is overwritten. The five PHY bits
// straddle the bytes, the lowest becoming the second byte's top bit: R22 with PHY 1, register 2
// and turnaround 10 gives 60 8A.
void PaMDIOFrames::PackHeader(uint8_t st, uint8_t op, uint8_t ta, uint8_t *first, uint8_t *second)
{
    const uint8_t phy = *first & 0x1F;
    const uint8_t reg = *second & 0x1F;
    *first = uint8_t((st & 3) << 6 | (op & 3) << 4 | phy >> 1);
    *second = uint8_t((phy & 1) << 7 | reg << 2 | (ta & 3));
}

bool PaMDIOFrames::JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const
{
    const auto refuse = [&](const std::string &reason) {
        if (why)
            *why = "MDIO configuration block: " + reason;
        return false;
    };
    if (block.size() <= kOptionByte)
        return refuse("shorter than its option byte");
    if (block[kMdcByte] > kMaxChannel || block[kMdioByte] > kMaxChannel)
        return refuse("MDC " + std::to_string(block[kMdcByte]) + " / MDIO " +
                      std::to_string(block[kMdioByte]) + " is no channel");
    const uint8_t option = uint8_t(block[kOptionByte] & ~kBypassBit);
    // Apart from the bypass exactly one bit must be set: 0x50 leaves 0x40 and passes, while 0x10
    // leaves 0 and 0xC0 leaves two bits, so both are refused.
    if (option == 0 || (option & (option - 1)) != 0)
        return refuse("option byte " + std::to_string(block[kOptionByte]) +
                      " is not one bit with the bypass");
    return true;
}

const char *PaMDIOFrames::DefaultTraffic() const
{
    // The bus's own exchange: a Clause 22 read and write of PHY 1, a Clause
    // 45 address, read-increment and read of the PMD/PMA of PHY 3, and a
    // read whose turnaround the PHY misses (shown when the bypass is off).
    return "seed 1690\n"
           "pa-mdio M rate=2500000 frames=\"R22 01 02 79 6D; W22 01 00 12 00; A45 03 01 00 00; RI45 03 01 00 "
           "07; "
           "R45 03 01 00 01; F 60 8A 79! 6D\" gap=20-60 repeat=25\n";
}
