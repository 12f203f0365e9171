/*
 * Reads and checks the serial-line settings held in a configuration block. ReadFormat is lenient
 * and keeps the fallback for what it cannot use, while JudgeLineBlock refuses at the first bad
 * byte and gives the reason.
 */
#include "instrument/PaSerialLineForms.h"

namespace PaSerialLineForms {
namespace {
constexpr uint8_t kEngineBit = 0x20;
constexpr uint8_t kMaxChannel = 63;
constexpr uint8_t kPortChannels[2] = {14, 15};
} // namespace

Format ReadFormat(const std::vector<uint8_t> *block, const Format &fallback)
{
    if (!block || block->size() <= kStopBitsByte)
        return fallback;
    // Each setting falls back by itself. Data code 4 gives 8 bits; stop code 1 gives 3 halves, or
    // one and a half stop bits.
    Format format = fallback;
    // A code past 16 bits is none the firmware takes: the fallback's.
    if ((*block)[kDataBitsByte] <= 12)
        format.dataBits = (*block)[kDataBitsByte] + 4;
    format.parity = (*block)[kParityByte] != 0;
    if ((*block)[kStopBitsByte] < 8)
        format.stopHalves = 2 + (*block)[kStopBitsByte];
    return format;
}

bool JudgeLineBlock(const std::vector<uint8_t> &block, const Limits &limits, std::string *why)
{
    const auto refuse = [&](const std::string &reason) {
        if (why)
            *why = std::string(limits.bus) + " configuration block: " + reason;
        return false;
    };
    // Must come first, since the checks below index the block directly.
    if (block.size() <= kEngineByte)
        return refuse("shorter than its engine byte");
    const uint8_t tx = block[kTxByte];
    const uint8_t rx = block[kRxByte];
    const bool port = tx == kPortChannels[0] && rx == kPortChannels[1];
    if (!port && (tx > kMaxChannel || rx > kMaxChannel))
        return refuse("channel bytes 8-9 name no channel");
    if (block[kDataBitsByte] > limits.maxDataCode)
        return refuse("data bits code " + std::to_string(block[kDataBitsByte]) + " outside 0-" +
                      std::to_string(limits.maxDataCode));
    // parityCodes and stopCodes are counts, so 3 allows 0 to 2, whereas maxDataCode is itself the
    // highest code allowed.
    if (block[kParityByte] >= limits.parityCodes)
        return refuse("parity code " + std::to_string(block[kParityByte]) + " outside 0-" +
                      std::to_string(limits.parityCodes - 1));
    if (block[kStopBitsByte] >= limits.stopCodes)
        return refuse("stop bits code " + std::to_string(block[kStopBitsByte]) + " outside 0-" +
                      std::to_string(limits.stopCodes - 1));
    if (block[kEngineByte] != kEngineBit)
        return refuse("engine byte 185 is not the serial-line engine");
    // The three bytes are refused only when all are zero; one nonzero byte is enough to pass.
    if ((block[139] | block[140] | block[141]) == 0)
        return refuse("no samples per bit");
    return true;
}

} // namespace PaSerialLineForms
