#pragma once

// USB 1.1 as the stand-in's firmware writes it (id 1760): one data record
// per packet byte with the byte in bits 0-7, end of packet bit 8, start of
// packet bit 9, byte valid bit 10 and an error code in bits 11-13; the
// first byte of a packet carries its start, the end of packet goes on the
// last byte's record or stands alone (seeded). A byte takes 8 bit times.
//
// A packet begins with its kind, the fields in decimal, and the CRCs are
// computed as the bus computes them:
//   SOF <frame>             A5, 11-bit frame number, CRC5
//   IN|OUT|SETUP <addr> <endpoint>   token with CRC5
//   DATA0|DATA1 HH ...      data bytes ("HHxN" repeats), then CRC16
//   ACK|NACK|STALL|PRE      the PID alone
// Bytes before any kind are sent as they stand (an invalid PID, a packet
// of one or two bytes). Malformed on request: "HH:eN" puts error code N
// on the byte's record, BADCRC sends the CRC complemented with code 2
// (CRC5) or 3 (CRC16) on the last byte, NOEOP leaves the end of packet
// out. The configuration block (544 bytes) names D+ and D- in bytes 8
// and 9, the bit time in 137, the speed in 139 and the mode in 140.

#include "instrument/PaFrameRenderer.h"

class PaUSB11Frames : public PaFrameRenderer
{
public:
    // One packet of bus tokens as the bus sends it: the bytes (the PID, a
    // token's fields with their CRC5, a data packet's bytes with their
    // CRC16, or bytes as they stand before any kind), the error code of
    // each byte, and whether the end of packet is left out.
    struct Packet
    {
        std::vector<uint8_t> bytes;
        std::vector<int> codes;
        bool noEop = false;
    };

    static constexpr uint32_t kReportedId = 1760;
    static constexpr uint32_t kEnd = 1u << 8;
    static constexpr uint32_t kStart = 1u << 9;
    static constexpr uint32_t kValid = 1u << 10;
    static constexpr int kCodeShift = 11;

    const char *Bus() const override { return "usb11"; }
    bool DrawsProtocol(uint32_t reportedId) const override { return reportedId == kReportedId; }
    const char *DefaultTraffic() const override;
    bool IsMarker(const std::string &token) const override;
    bool ParseBusToken(const std::string &text, PaToken *token) const override;
    bool TakesErrorCodes() const override { return true; }
    void Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                std::vector<PaBusRecord> &out) const override;
    bool JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const override;

    // The bus's CRCs: CRC5 of the 11 bits of a token, CRC16 of a data
    // packet's bytes, as they go on the wire (least significant bit first).
    static uint8_t Crc5(uint32_t elevenBits);
    static uint16_t Crc16(const std::vector<uint8_t> &bytes);
    // The packets of a token list: a kind starts one; BADCRC and NOEOP
    // mark the packet before them.
    static std::vector<Packet> Packets(const std::vector<PaToken> &busTokens);
};
