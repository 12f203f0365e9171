#pragma once

// SPI as the stand-in's firmware writes it (id 1610): one data record per
// word with the SDI word in bits 0-7, the SDO word in bits 8-15 and the
// valid flag in bit 18; a frame start (chip select becoming active) sets
// bit 17. Marker "F"; a word pair "HH/HH" (SDI/SDO), "xN" sends it N times.
// A frame start goes on the record of its first word or stands alone
// (seeded); with a word size below 8 (byte 142 of the run's configuration
// block) the bits above it may carry noise. A word takes its size in bit
// times, a lone frame start one. The configuration block (798 bytes) names
// CLK, CS, SDI and SDO in bytes 8-11 and the word size in byte 142.

#include "instrument/PaFrameRenderer.h"

class PaSPIFrames : public PaFrameRenderer
{
public:
    static constexpr uint32_t kReportedId = 1610;
    static constexpr uint32_t kFrameStart = 1u << 17;
    static constexpr uint32_t kValid = 1u << 18;
    static constexpr size_t kWordSizeByte = 142;

    const char *Bus() const override { return "spi"; }
    bool DrawsProtocol(uint32_t reportedId) const override { return reportedId == kReportedId; }
    const char *DefaultTraffic() const override;
    bool IsMarker(const std::string &token) const override { return token == "F"; }
    bool ParseBusToken(const std::string &text, PaToken *token) const override;
    void Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                std::vector<PaBusRecord> &out) const override;
    bool JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const override;

    // The word size of a configuration block: byte 142 when it is 4 to 8,
    // else 8.
    static int WordSize(const std::vector<uint8_t> *block);
};
