#pragma once

// UART / RS-485 as the stand-in's firmware writes it (id 1620): one data
// record per character or break of either line. A character record holds
// 0x100 + the character in bits 0-15 (masked to 16 bits), the valid flag in
// bit 16, a parity error in bit 20 and the line in bit 21 (0 Tx, 1 Rx); a
// break record holds bit 18 and the line. Markers "tx" and "rx" choose the
// line of what follows (Tx at the start of each frame), "brk" sends a break;
// a character is "H" to "HHHH" (masked to the block's data bits), ":p" marks
// its parity error. A character takes its frame in bit times (start, data,
// parity and stop bits of the run's configuration block), a break one
// frame and a stop bit more. The configuration block (782 bytes) names Tx
// and Rx in bytes 8-9 and the format in bytes 145-147.

#include "instrument/PaFrameRenderer.h"

class PaUARTFrames : public PaFrameRenderer
{
public:
    static constexpr uint32_t kReportedId = 1620;
    static constexpr uint32_t kValid = 1u << 16;
    static constexpr uint32_t kBreak = 1u << 18;
    static constexpr uint32_t kParity = 1u << 20;
    static constexpr uint32_t kRx = 1u << 21;

    const char *Bus() const override { return "uart"; }
    bool DrawsProtocol(uint32_t reportedId) const override { return reportedId == kReportedId; }
    const char *DefaultTraffic() const override;
    bool IsMarker(const std::string &token) const override;
    bool ParseBusToken(const std::string &text, PaToken *token) const override;
    void Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                std::vector<PaBusRecord> &out) const override;
    bool JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const override;
};
