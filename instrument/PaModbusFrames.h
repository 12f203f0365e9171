#pragma once

// Modbus as the stand-in's firmware writes it (id 1700): one data record
// per character of either line, the character in bits 0-15, the valid flag
// in bit 19, a parity error in bit 20 and the line in bit 21 (0 Tx, the
// request line; 1 Rx, the response line). A frame is its bytes ("HH",
// "HH:p" with a parity error) after a line marker "tx" or "rx" (Tx at the
// start); the form appends what the line carries around them:
//   mode=rtu (default): the bytes, then their CRC-16, low byte first;
//   mode=ascii: ":", two upper-case hex characters per byte, the LRC's two,
//              then CR LF ("cr:p" / "lf:p" mark a parity error on them,
//              "nolf" leaves the LF out);
//   crc=bad: the check is inverted (default crc=good).
// Characters take their frame in bit times (the run's configuration block:
// data bits, parity and stop bits); a second line within one frame starts
// 3.5 characters after the first line's last character.

#include "instrument/PaFrameRenderer.h"

class PaModbusFrames : public PaFrameRenderer
{
public:
    static constexpr uint32_t kReportedId = 1700;
    static constexpr uint32_t kValid = 1u << 19;
    static constexpr uint32_t kParity = 1u << 20;
    static constexpr uint32_t kRx = 1u << 21;

    const char *Bus() const override { return "modbus"; }
    bool DrawsProtocol(uint32_t reportedId) const override { return reportedId == kReportedId; }
    const char *DefaultTraffic() const override;
    bool IsMarker(const std::string &token) const override;
    bool ParseBusToken(const std::string &text, PaToken *token) const override;
    bool BusKey(const std::string &key, const std::string &value, std::string *why) const override;
    void Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                std::vector<PaBusRecord> &out) const override;
    bool JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const override;

    // The Modbus CRC-16 (polynomial 0xA001 reflected, start 0xFFFF).
    static uint16_t Crc16(const std::vector<uint8_t> &bytes);
    // The LRC: the two's complement of the bytes' sum.
    static uint8_t Lrc(const std::vector<uint8_t> &bytes);
};
