#pragma once

// LIN as the stand-in's firmware writes it (id 1680): one data record per
// received byte with the byte in bits 0-7, end of frame bit 8, the break
// bit 9, byte valid bit 10 and a status code in bits 11-13 (1 sync, 2
// parity, 3 checksum, 4 stop-bit error). A frame is the break (a record of
// its own, 14 bit times), the sync byte 0x55, the protected identifier, the
// data bytes and the checksum, 10 bit times a byte; the end of frame goes
// on the last byte's record or stands alone (seeded).
//
// A frame begins with its identifier (two hex digits, the low 6 bits; the
// parity bits are added: 17 gives 97), then 0-8 data bytes ("HHxN" repeats
// a byte, so "00x2000" makes a frame without bound); the checksum is the
// block's model: classic over the data, enhanced over the PID and the data.
// When the block selects LIN 2.2 the instrument reports one byte (FF, the
// idle line) after the checksum, as the firmware does. Malformed on
// request: "HH:eN" puts status N on the byte's record; BADSYNC sends the
// sync byte as 00 with status 1; BADPARITY flips the PID's parity bits with
// status 2; BADSUM sends the checksum complemented with status 3; BADSTOP
// puts status 4 on the last data byte (the PID without data); HEADER sends
// the header without response (no data, no checksum); NOEND leaves the end
// of frame out. The configuration block (544 bytes) names the channel in
// byte 8, the format in 138 (bit 7 polarity, 6 enhanced checksum, 5 LIN
// 2.2, bits 1-4 set), the samples per bit in 139-141 and the engine in 185.

#include "instrument/PaFrameRenderer.h"

class PaLINFrames : public PaFrameRenderer
{
public:
    static constexpr uint32_t kReportedId = 1680;
    static constexpr uint32_t kEnd = 1u << 8;
    static constexpr uint32_t kBreak = 1u << 9;
    static constexpr uint32_t kValid = 1u << 10;
    static constexpr int kCodeShift = 11;

    const char *Bus() const override { return "lin"; }
    bool DrawsProtocol(uint32_t reportedId) const override { return reportedId == kReportedId; }
    const char *DefaultTraffic() const override;
    bool IsMarker(const std::string &token) const override;
    bool ParseBusToken(const std::string &text, PaToken *token) const override;
    bool TakesErrorCodes() const override { return true; }
    void Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                std::vector<PaBusRecord> &out) const override;
    bool JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const override;

    // The protected identifier of a 6-bit identifier (parity in bits 6, 7).
    static uint8_t Pid(uint8_t id);
    // The checksum of the bytes (the PID first for the enhanced model):
    // the inverted sum with carries added back.
    static uint8_t Checksum(const std::vector<uint8_t> &bytes);
};
