#pragma once

// SVID as the stand-in's firmware writes it (id 1780): one data record per
// frame byte, the byte in bits 0-7 with the valid flag in bit 11; bit 10
// marks the record a transaction starts on, bit 9 the one it ends on, bit 8
// the Alert line, bits 12-14 the firmware's error code ("HH:eN", 1 end
// pattern, 2 parity, 3 and 4 the VCC checks, 5-7 without a text). Bit 15 is
// not the decoder's: records carry it seeded. The SClk, SData and Alert
// levels lie from the line bit 16 on.
//
// Tokens of a frame:
//   S              a start, on the record of the byte after it or alone
//                  (seeded; a lone one may carry stray byte bits with the
//                  valid flag clear)
//   P              an end, on the record of the byte before it or alone
//                  (seeded, likewise)
//   vA.CC.PP.K.SS  the five bytes of a transaction from its fields: VR
//                  address A (one hex digit), command CC (hex, up to 1F),
//                  master payload PP (hex), acknowledge K (0-3) and slave
//                  payload SS (hex), at bits 35-32, 31-27, 26-19, 12-11 and
//                  10-3 of the 36-bit frame value, the other bits 0; the
//                  fifth byte carries bits 3-0; "...:eN" puts error N on the
//                  fifth byte's record
//   A              an Alert record of its own
//   HH, HH:eN, HHxN  bytes as they are (N times)
// The malformed frames a test asks for are written with these: "S 11 B0 P"
// (fewer than five bytes), "S 00x1100 P" (6 to 1,100), a "P" while no frame
// is open (an end without a start) and bytes before any "S" (outside a
// frame). The common "trigger" token also sets the word's bit 30 on the
// record it marks, the firmware's trigger flag; the common analog1=v and
// analog2=v are the VCC1 (A0) and VCC2 (A1) readings (kinds 2 and 3).
//
// Timing follows SClk (rate=): a byte takes 8 clocks, a lone start or end
// its 3-clock pattern, an Alert record one clock.
//
// Its configuration block (216 bytes) names SClk, SData and Alert in bytes
// 8 to 10 and 255 in byte 11. When its program triggers on the event at
// 152, the first record of each five-byte transaction the event agrees
// with (PaSVIDFramesMatcher.h) carries the trigger flag, and the monitor's
// trigger is there.

#include "instrument/PaFrameRenderer.h"

#include <array>

class PaSVIDFrames : public PaFrameRenderer
{
public:
    static constexpr uint32_t kReportedId = 1780;
    static constexpr uint32_t kByteMask = 0xFF;
    static constexpr uint32_t kAlert = 1u << 8;
    static constexpr uint32_t kEnd = 1u << 9;
    static constexpr uint32_t kStart = 1u << 10;
    static constexpr uint32_t kValid = 1u << 11;
    static constexpr int kErrorShift = 12;
    static constexpr uint32_t kSpare = 1u << 15;
    static constexpr int kMaxErrorCode = 7;
    static constexpr uint64_t kByteBits = 8;
    static constexpr uint64_t kPatternBits = 3;
    static constexpr size_t kFrameBytes = 5;
    static constexpr size_t kConfigSize = 216;
    static constexpr size_t kChannelOffset = 8;
    static constexpr size_t kSignalCount = 3;

    // The five bytes of a "vA.CC.PP.K.SS" token; false with the reason (when
    // given) for a text of that form that is malformed, or any other text.
    static bool FrameBytes(const std::string &text, std::array<uint8_t, kFrameBytes> *bytes,
                           std::string *why);

    const char *Bus() const override { return "svid"; }
    bool DrawsProtocol(uint32_t reportedId) const override { return reportedId == kReportedId; }
    const char *DefaultTraffic() const override;
    bool IsMarker(const std::string &token) const override
    {
        return token == "S" || token == "P" || token == "A";
    }
    bool ParseBusToken(const std::string &text, PaToken *token) const override;
    std::string RefusedToken(const std::string &text) const override;
    bool TakesErrorCodes() const override { return true; }
    bool TriggerMarksRecord() const override { return true; }
    void Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                std::vector<PaBusRecord> &out) const override;
    bool JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const override;
};
