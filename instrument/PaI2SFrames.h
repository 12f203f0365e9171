#pragma once

// I2S as the stand-in's firmware writes it (id 1670): one data record per
// byte of a sample word, first bit highest, with the byte in bits 0-7, the
// word's channel in bit 8 (1 left, 0 right) and the valid flag in bit 10;
// the last byte of a word whose size D is no multiple of 8 carries its
// D mod 8 bits right-aligned. The word's start (the WS edge) sets bit 9, on
// the record of its first byte or alone (seeded), which reads the same.
// D comes from byte 51 of the run's configuration block (D - 1, 0-31; 16
// without a block).
// Tokens: a word "h" to "hhhhhhhh" (hex; its low D bits go out, "xN" sends
// it N times); the words of a run alternate left, right, starting left,
// and "L" / "R" set the channel of the next word (the alternation goes on
// from there). Malformed on request: "nostart" the next word goes without
// its start of word (bytes before the first start when it comes first,
// otherwise read as part of the word before), "part=N" the next word stops
// after N of its bytes (a word cut by the next start).
// A byte takes as many bit times as it carries bits, a lone start one.
// Its configuration block (106 bytes) names CLK, WS and Data in bytes 8-10;
// byte 48 holds the format with bit 2 set, byte 51 the data bits minus 1,
// byte 96 the option bit (one bit set).

#include "instrument/PaFrameRenderer.h"

class PaI2SFrames : public PaFrameRenderer
{
public:
    static constexpr uint32_t kReportedId = 1670;
    static constexpr uint32_t kLeft = 1u << 8;
    static constexpr uint32_t kStart = 1u << 9;
    static constexpr uint32_t kValid = 1u << 10;
    static constexpr size_t kBitsByte = 51;

    const char *Bus() const override { return "i2s"; }
    bool DrawsProtocol(uint32_t reportedId) const override { return reportedId == kReportedId; }
    const char *DefaultTraffic() const override;
    bool IsMarker(const std::string &token) const override
    {
        return token == "L" || token == "R" || token == "nostart";
    }
    bool ParseBusToken(const std::string &text, PaToken *token) const override;
    void Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                std::vector<PaBusRecord> &out) const override;
    bool JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const override;

    // The word size of a configuration block: byte 51 plus 1, or 16.
    static int WordBits(const std::vector<uint8_t> *block);
    // The bytes of a word of `bits` bits as they go out, first first.
    static std::vector<uint8_t> WordBytes(uint32_t word, int bits);
};
