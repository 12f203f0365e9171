#pragma once

// PROFIBUS DP as the stand-in's firmware writes it (id 1720): one data
// record per telegram byte with the byte in bits 0-7, the telegram's end
// bit 8, its start bit 9, byte valid bit 10 and an error code in bits
// 11-13; the first byte carries the start, the end goes on the last byte's
// record or stands alone (seeded). A character takes 11 bit times.
//
// A telegram begins with its kind; the frame check sequence (the sum of
// the bytes it covers) and the end delimiter 16 are added:
//   SD1 DA SA FC            10 DA SA FC FCS 16
//   SD2 DA SA FC DU ...     68 LE LE 68 DA SA FC DU ... FCS 16 (LE counted)
//   SD3 DA SA FC DU x8      A2 DA SA FC DU ... FCS 16
//   SD4 DA SA               DC DA SA 16
//   SC                      E5
// Bytes before any kind are sent as they stand (an unknown start
// delimiter, an SD1 of two bytes, an SD2 under four, "HHxN" for telegrams
// over 1024 bytes). Malformed on request: "HH:eN" puts error code N (1-7)
// on the byte's record; BADFCS sends the FCS plus one with code 2, BADSD
// the start delimiter plus one with code 3, BADED the end delimiter 17
// with code 4, BADLE an LEr of LE plus one with code 5, BADSA the SA with
// code 6; NOEND leaves the end flag out. The configuration block (748
// bytes) names the line in byte 8 (14 and 15 on the RS-485 port), the bit
// time in 137-138, half of it in 139-140, 0x40 in 141 and the start bit's
// polarity in bit 7 of 142.

#include "instrument/PaFrameRenderer.h"

class PaProfiBusFrames : public PaFrameRenderer
{
public:
    static constexpr uint32_t kReportedId = 1720;

    const char *Bus() const override { return "profibus"; }
    bool DrawsProtocol(uint32_t reportedId) const override { return reportedId == kReportedId; }
    const char *DefaultTraffic() const override;
    bool IsMarker(const std::string &token) const override;
    bool ParseBusToken(const std::string &text, PaToken *token) const override;
    bool TakesErrorCodes() const override { return true; }
    void Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                std::vector<PaBusRecord> &out) const override;
    bool JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const override;

    // The telegram's bytes with their error codes, as the bus carries them.
    struct Telegram
    {
        std::vector<uint8_t> bytes;
        std::vector<int> codes;
        bool end = true;
    };
    // The telegrams of one run of tokens.
    static std::vector<Telegram> Telegrams(const std::vector<PaToken> &busTokens);
    // The frame check sequence: the sum of the bytes, modulo 256.
    static uint8_t Fcs(const std::vector<uint8_t> &bytes);
};
