#pragma once

// DALI as the stand-in's firmware writes it (id 1650): one data record per
// frame byte with the byte in bits 0-7, the valid flag in bit 10 and its
// error code (":eN", 1-3) in bits 11-12; the frame's end sets bit 8 or bit 9
// (seeded), on the record of the last byte or on a record of its own
// (seeded; both read the same).
// Markers: "F" a forward frame, "B" a backward frame (their bytes follow),
// "E" an end record without a byte, "N" the frame keeps no end (it stays
// open), "Z" the frame's records take no bus time (a frame at time 0, or
// two frames at one time). A byte takes 8 bit times, a frame's start bit
// and its end two.
// Its configuration block (318 bytes) names the line's channel in byte 8
// (14: the instrument's RS-485 port), the half- and quarter-bit lengths in
// bytes 137-142 and the mode byte 143 (0x40, or 0x48 for the inverted line).

#include "instrument/PaFrameRenderer.h"

class PaDALIFrames : public PaFrameRenderer
{
public:
    static constexpr uint32_t kReportedId = 1650;
    static constexpr uint32_t kEnd = 1u << 8;
    static constexpr uint32_t kSecondEnd = 1u << 9;
    static constexpr uint32_t kValid = 1u << 10;
    static constexpr int kErrorShift = 11;
    static constexpr uint64_t kByteBits = 8;

    const char *Bus() const override { return "dali"; }
    bool DrawsProtocol(uint32_t reportedId) const override { return reportedId == kReportedId; }
    const char *DefaultTraffic() const override;
    bool IsMarker(const std::string &token) const override
    {
        return token == "F" || token == "B" || token == "E" || token == "N" || token == "Z";
    }
    bool TakesErrorCodes() const override { return true; }
    void Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                std::vector<PaBusRecord> &out) const override;
    bool JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const override;
};
