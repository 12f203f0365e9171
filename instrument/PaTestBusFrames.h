#pragma once

// TestBus as the stand-in's firmware writes it (the tests' protocol, id
// 1990): one data record per byte, the byte in bits 0-7, the start flag in
// bit 8, the end flag in bit 9 and the error code in bits 10-11 (the TestBus
// decoder does not read them). Markers: "S" puts the start flag on the next
// byte of the run, "E" the end flag on the byte before it; a marker without
// a byte beside it in its run gets a record of its own with byte 00. A byte
// takes 10 bit times (start bit, eight data bits, stop bit), a lone marker
// one. Its configuration block (20 bytes: size, selector, baud rate, RX, TX)
// is refused when its size word or selector is not one of a run's.

#include "instrument/PaFrameRenderer.h"

class PaTestBusFrames : public PaFrameRenderer
{
public:
    static constexpr uint32_t kReportedId = 1990;
    static constexpr uint32_t kStartFlag = 1u << 8;
    static constexpr uint32_t kEndFlag = 1u << 9;
    static constexpr int kErrorShift = 10;
    static constexpr uint64_t kByteBits = 10;

    const char *Bus() const override { return "testbus"; }
    bool DrawsProtocol(uint32_t reportedId) const override { return reportedId == kReportedId; }
    bool IsMarker(const std::string &token) const override { return token == "S" || token == "E"; }
    bool TakesErrorCodes() const override { return true; }
    void Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                std::vector<PaBusRecord> &out) const override;
    bool JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const override;
};
