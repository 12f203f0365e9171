#include "instrument/PaTestBusFrames.h"

#include <cstring>

namespace {
constexpr uint32_t kSelectors[] = {0x12349878u, 0x12349876u, 0x12349877u};
constexpr size_t kBlockSize = 20;

uint32_t Word(const std::vector<uint8_t> &block, size_t offset)
{
    uint32_t value = 0;
    std::memcpy(&value, block.data() + offset, sizeof(value));
    return value;
}
} // namespace

void PaTestBusFrames::Render(const std::vector<PaToken> &busTokens, const PaRenderContext &,
                             std::vector<PaBusRecord> &out) const
{
    bool start = false;
    bool byteBefore = false; // the last record of this run is a byte
    for (const PaToken &token : busTokens) {
        if (token.kind == PaToken::Kind::Byte) {
            PaBusRecord record;
            record.data = (token.value & 0xFF) | (start ? kStartFlag : 0) |
                          ((uint32_t(token.errorCode) & 3u) << kErrorShift);
            record.bits = kByteBits;
            out.push_back(record);
            start = false;
            byteBefore = true;
        } else if (token.marker == "S") {
            if (start)
                out.push_back({kStartFlag, 1}); // two starts in a row: the first stands alone
            start = true;
            byteBefore = false;
        } else if (token.marker == "E") {
            if (byteBefore && !out.empty())
                out.back().data |= kEndFlag;
            else
                out.push_back({kEndFlag | (start ? kStartFlag : 0), 1});
            start = false;
            byteBefore = false;
        }
    }
    if (start)
        out.push_back({kStartFlag, 1});
}

bool PaTestBusFrames::JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const
{
    if (block.size() < kBlockSize) {
        if (why)
            *why = "TestBus configuration block shorter than 20 bytes";
        return false;
    }
    if (Word(block, 0) != block.size()) {
        if (why)
            *why = "TestBus configuration block: size word " + std::to_string(Word(block, 0)) + " for " +
                   std::to_string(block.size()) + " bytes";
        return false;
    }
    const uint32_t selector = Word(block, 4);
    for (uint32_t known : kSelectors) {
        if (selector == known)
            return true;
    }
    if (why)
        *why = "TestBus configuration block: unknown selector " + std::to_string(selector);
    return false;
}
