#pragma once

// BiSS-C as the stand-in's firmware writes it (id 1630): one data record per
// BiSS frame with the master's control bit (CDM) in bit 1, the slave's (CDS)
// in bit 0 and the valid flag in bit 4; an error code 1-7 goes into bits
// 5-7 of the control frame's last record. A record takes one bit time (the
// line's rate is BiSS frames per second).
// A control frame, bit by bit from its start bit (CDM 1): CDM bit 1 the CTS
// (1 register access, 0 command) and CDS bits 1-8 the IDL (bits 1-9 for an
// IDL above FF, whose last bit is 1).
//   Register access: CDM bits 2-4 the ID, 5-11 the address, 12-15 a CRC-4,
//   16-17 read/write; CDS bits 17-18 the status (2 read, 1 write). A read or
//   write then carries its bytes in 14-bit data blocks (at least one: an
//   access without bytes carries 00): a read's block is the slave's start
//   bit, 8 data bits and 4 more on CDS; a write's first block is 8 data bits
//   on CDM (the first with CDS 1) and 5 more, a later one a start bit (CDS
//   1) and then as the first; the block's last bit (CDM) is 1 when another
//   block follows. Between status and first block, and between blocks, 0-2
//   pairs CDM 1 / CDS 0 are skipped (seeded).
//   Command: CDM bits 2-9 the command, 10-11 two select bits, 12-15 a CRC-4;
//   then CDM 1 1 (broadcast) or 1, eight 0, 1 with the IDA on CDS bits
//   17-24 (addressed).
// Records without a pair (valid 0) are seeded between pairs; both read the
// same.
// Frame tokens: "R:i:aa" / "W:i:aa" a register read / write of ID i (0-7)
// at address aa (hex, up to 7F), its bytes following ("HH", "HHxN");
// "CB:cc" a broadcast command, "CA:cc:ii" an addressed one with IDA ii;
// "idl=h" the IDL (hex, up to 1FF); "cs=n" the select bits (0-3); on
// request "st=n" the status (0-3; 0 and 3 end the access after it),
// "err=n" an error code, "noend" a command with neither end pattern (its
// CDM bits 16-26 are 0), "pre=n" n pairs with CDM 0 before the start bit.
// Its configuration block (638 bytes) names the MA and SLO channels in bytes
// 8 and 9, the serial data length in byte 141, the option bit in byte 142
// and 0x80 in byte 143.

#include "instrument/PaFrameRenderer.h"

class PaBissCFrames : public PaFrameRenderer
{
public:
    static constexpr uint32_t kReportedId = 1630;
    static constexpr uint32_t kCds = 1u << 0;
    static constexpr uint32_t kCdm = 1u << 1;
    static constexpr uint32_t kValid = 1u << 4;
    static constexpr int kErrorShift = 5;

    const char *Bus() const override { return "bissc"; }
    bool DrawsProtocol(uint32_t reportedId) const override { return reportedId == kReportedId; }
    const char *DefaultTraffic() const override;
    bool IsMarker(const std::string &token) const override { return token == "noend"; }
    bool ParseBusToken(const std::string &text, PaToken *token) const override;
    void Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                std::vector<PaBusRecord> &out) const override;
    bool JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const override;

    // The header CRC-4 (x^4 + x + 1, inverted) over `count` bits, MSB first.
    static uint8_t Crc4(uint32_t bits, int count);
};
