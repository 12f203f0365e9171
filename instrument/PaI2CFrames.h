#pragma once

// I2C as the stand-in's firmware writes it (id 1600): one data record per
// byte with the NACK flag in bit 0, the byte in bits 1-8 and the valid flag
// in bit 12; a stop sets bit 9, a repeated start bit 10, a start bit 11.
// Markers "S", "Sr" and "P"; a byte "HH" is acknowledged, "HH!" is not, and
// "xN" sends it N times. A start goes on the record of the byte after it or
// stands alone, a stop on the record of the byte before it or alone (seeded
// choices, both read the same); a lone start or stop may carry stray data
// bits with the valid flag clear. A byte takes 9 bit times, a condition one.
// Its configuration block (548 bytes) names SCL and SDA in bytes 8 and 9
// (14 and 15: the instrument's own port) and the option bit in byte 137.

#include "instrument/PaFrameRenderer.h"

class PaI2CFrames : public PaFrameRenderer
{
public:
    static constexpr uint32_t kReportedId = 1600;
    static constexpr uint32_t kNack = 1u << 0;
    static constexpr int kByteShift = 1;
    static constexpr uint32_t kStop = 1u << 9;
    static constexpr uint32_t kRepeatedStart = 1u << 10;
    static constexpr uint32_t kStart = 1u << 11;
    static constexpr uint32_t kValid = 1u << 12;
    static constexpr uint64_t kByteBits = 9;

    const char *Bus() const override { return "i2c"; }
    bool DrawsProtocol(uint32_t reportedId) const override { return reportedId == kReportedId; }
    const char *DefaultTraffic() const override;
    bool IsMarker(const std::string &token) const override { return token == "S" || token == "Sr" || token == "P"; }
    bool ParseBusToken(const std::string &text, PaToken *token) const override;
    void Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                std::vector<PaBusRecord> &out) const override;
    bool JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const override;

protected:
    // The judgement of a bus that takes I2C's block at exactly `size` bytes,
    // its reasons named for `bus`.
    bool JudgeSizedConfigBlock(const std::vector<uint8_t> &block, size_t size, const std::string &bus,
                               std::string *why) const;
};
