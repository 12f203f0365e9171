#pragma once

// CAN as the stand-in's firmware writes it (id 1640): one data record per
// frame byte with the byte in bits 0-7 and the valid flag in bit 10; the
// frame's start sets bit 9 (on the record of its first byte or alone), its
// end bit 8 (on the record of its last byte or alone), seeded choices that
// read the same. Bits 11-14 carry an event: 1-7 an error of the byte (":eN"),
// 8 an overload frame, 9 an error frame (on the frame's first record).
// A frame's bytes: base format b0 = identifier bits 10-6, b1 = bits 5-0 << 2
// with the remote bit (1) and the format bit (0), b2 = 0, b3 = the length
// code; extended format b0-b1 as base with the upper 11 identifier bits and
// both low bits set, b2-b4 the lower 18 bits ((b2 << 10) | (b3 << 2) |
// (b4 >> 3)) with the remote bit at bit 2 of b4, b5 the length code; then the
// data bytes, the CRC-15 (over the bits of the bytes before it, MSB first)
// shifted left by one with its delimiter, high byte first, and a byte whose
// bit 7 is the acknowledge slot (0: acknowledged) and whose other bits are 1.
// Frame tokens: "D:hhh" / "DX:hhhhhhhh" a data frame, "R:hhh" / "RX:..." a
// remote frame (base / extended identifier in hex), then its data bytes;
// "dlc=N" a length code other than the byte count, "nack" no acknowledge,
// "O" / "X" an overload / error frame (its bytes follow, 00 00 without),
// "noend" the frame's end is never reported, "cut=N" the frame ends after N
// bytes. A byte takes 8 bit times.
// Its configuration block (668 bytes) names the channel in byte 8 (00 80 in
// bytes 8-9: the instrument's CAN port), the option bit in byte 137, 0x7F in
// byte 138 and the samples per bit in bytes 139-140.

#include "instrument/PaFrameRenderer.h"

class PaCANFrames : public PaFrameRenderer
{
public:
    static constexpr uint32_t kReportedId = 1640;
    static constexpr uint32_t kEnd = 1u << 8;
    static constexpr uint32_t kStart = 1u << 9;
    static constexpr uint32_t kValid = 1u << 10;
    static constexpr int kEventShift = 11;
    static constexpr uint64_t kByteBits = 8;

    const char *Bus() const override { return "can"; }
    bool DrawsProtocol(uint32_t reportedId) const override { return reportedId == kReportedId; }
    const char *DefaultTraffic() const override;
    bool IsMarker(const std::string &token) const override
    {
        return token == "O" || token == "X" || token == "nack" || token == "noend";
    }
    bool ParseBusToken(const std::string &text, PaToken *token) const override;
    bool TakesErrorCodes() const override { return true; }
    void Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                std::vector<PaBusRecord> &out) const override;
    bool JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const override;

    // The CRC-15 of the bus (polynomial 0x4599) over the bits of `bytes`.
    static uint16_t Crc15(const std::vector<uint8_t> &bytes);
};
