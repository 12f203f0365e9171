#pragma once

// USB Power Delivery (id 1790) as the stand-in's firmware writes the CC
// line: one data record per 5-bit line symbol, the symbol in bits 0-4, the
// end of packet bit 5, the start of packet bit 6, symbol valid bit 7 and an
// error code in bits 8-10 (1 SOP, 2 EOP, 3 CRC-32, 4 Chunked Bit; 5-7 carry
// no text); the CC level goes above them from bit 11. A symbol takes five
// bit times of `rate=`.
//
// A frame is one packet, opened by its ordered set, whose first K-code
// carries the start bit:
//   SOP SOP' SOP'' SOP'_Debug SOP''_Debug HardReset CableReset
//                 the ordered set by name
//   kA.B.C.D      four K-codes as given (0-31 each), e.g. k24.24.6.17
//   hXXXX         the 16-bit message header
//   dXXXXXXXX     a 32-bit data object
//   xXXXX         the 16-bit extended message header
//   HH            a data byte ("HHxN" sent N times)
//   sN            one raw symbol N (0-31), inside the 4b5b table or not;
//                 it is not part of the CRC
// Headers, objects and bytes go out as 4b5b symbols, low nibble first. A
// packet with message content (h, d, x, HH) is followed by its CRC-32 (the
// bus's, over the content's bytes as sent, least significant byte first);
// every packet ends with its EOP: the end bit on a record of its own, or on
// the record of the EOP symbol (K-code 13), seeded choices that read the
// same. ":eN" on a token (N 1-7) puts error code N on its last symbol's
// record.
// Malformed on request: BADCRC sends the CRC complemented with code 3 on its
// last symbol; NOEOP leaves the EOP out, so the next frame's start falls
// inside the open packet (as does a second ordered set in one frame, which
// opens a new packet without ending the one before); LONG fills the packet
// with 4b5b zeros (symbol 30, not part of the CRC) up to 1,025 symbols
// with its CRC. Tokens before a frame's first ordered set are sent as they
// stand: symbols before any start, without CRC or EOP.
// Common tokens (trigger, raw=, idle=, ...) end the run of bus tokens: a
// packet does not continue across them, so they go before its ordered set.
// The configuration block (590 bytes) names the CC channel in byte 8 and
// the samples per data-rate value in bytes 137-138, half of them (rounded
// up) in 139-140 and 0xC0 in 143.

#include "instrument/PaFrameRenderer.h"

class PaUSBPDFrames : public PaFrameRenderer
{
public:
    static constexpr uint32_t kReportedId = 1790;
    static constexpr uint32_t kSymbolMask = 0x1F;
    static constexpr uint32_t kEnd = 1u << 5;
    static constexpr uint32_t kStart = 1u << 6;
    static constexpr uint32_t kValid = 1u << 7;
    static constexpr int kErrorShift = 8;
    static constexpr uint64_t kSymbolBits = 5;
    static constexpr size_t kConfigSize = 590;
    static constexpr size_t kChannelOffset = 8;
    // What LONG fills a packet to: one symbol more than the firmware's
    // packet buffer holds.
    static constexpr size_t kLongSymbols = 1025;

    const char *Bus() const override { return "usbpd"; }
    bool DrawsProtocol(uint32_t reportedId) const override { return reportedId == kReportedId; }
    const char *DefaultTraffic() const override;
    bool IsMarker(const std::string &token) const override;
    bool ParseBusToken(const std::string &text, PaToken *token) const override;
    std::string RefusedToken(const std::string &text) const override;
    bool TakesErrorCodes() const override { return true; }
    void Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                std::vector<PaBusRecord> &out) const override;
    bool JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const override;

    // The bus's CRC-32 (polynomial 0x04C11DB7, reflected, initial and final
    // all ones) over a message's bytes.
    static uint32_t Crc32(const std::vector<uint8_t> &bytes);
    // The 4b5b symbol of a 4-bit value, and the value of a data symbol (-1
    // for any other symbol).
    static uint8_t Symbol(uint32_t nibble);
    static int Nibble(uint8_t symbol);
    // The EOP K-code.
    static constexpr uint8_t kEopKCode = 13;
};
