#pragma once

// MDIO as the stand-in's firmware writes it (id 1690): one data record per
// frame byte after the preamble, the byte in bits 0-7 with the valid flag in
// bit 10; a frame's start sets bit 9 on a record of its own or on byte 0's,
// its end bit 8 on a record of its own or on the last byte's (both seeded).
// A byte written "HH!" carries the instrument's turnaround error (bit 11) on
// its own record or on the one before it (seeded), unless the kept block's
// option byte 137 has 0x10 (turnaround errors bypassed).
// Markers: an operation with PHY, register or device and two value bytes,
// packed here into ST, OP, the addresses and the turnaround 10: "R22",
// "W22" (Clause 22), "A45", "W45", "RI45", "R45" (Clause 45); "F" and the
// frame's bytes as they are (any count, for frames of other lengths); "N"
// the frame keeps no end (it stays open). A frame takes 64 bit times: the
// 32-bit preamble with byte 0, then 8 bit times a byte.
// Its configuration block (374 bytes) names the MDC and MDIO channels in
// bytes 8 and 9 and the option byte 137 (0x40, with 0x10 for the bypass).

#include "instrument/PaFrameRenderer.h"

class PaMDIOFrames : public PaFrameRenderer
{
public:
    static constexpr uint32_t kReportedId = 1690;
    static constexpr uint32_t kEnd = 1u << 8;
    static constexpr uint32_t kStart = 1u << 9;
    static constexpr uint32_t kValid = 1u << 10;
    static constexpr uint32_t kTaError = 1u << 11;
    static constexpr uint64_t kPreambleBits = 32;
    static constexpr uint64_t kByteBits = 8;

    const char *Bus() const override { return "mdio"; }
    bool DrawsProtocol(uint32_t reportedId) const override { return reportedId == kReportedId; }
    const char *DefaultTraffic() const override;
    bool IsMarker(const std::string &token) const override;
    bool ParseBusToken(const std::string &text, PaToken *token) const override;
    void Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                std::vector<PaBusRecord> &out) const override;
    bool JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const override;

    // The ST and OP codes of an operation marker ("R22": 01 and 10); false
    // for any other text.
    static bool OperationCodes(const std::string &marker, uint8_t *st, uint8_t *op);
    // An operation's first two bytes (PHY, then register or device) as the
    // frame's header: ST, OP, the two addresses and the turnaround `ta`.
    static void PackHeader(uint8_t st, uint8_t op, uint8_t ta, uint8_t *first, uint8_t *second);
};
