#pragma once

// eSPI (id 1770) as the stand-in's firmware writes it: one data record per
// byte of a chip-select window, the byte in bits 0-7 with the valid flag in
// bit 10; bit 9 marks the record on which CS# was asserted, bit 8 its
// release, bit 11 the Reset# signal, bits 12-14 the firmware's error code
// ("HH:eN", 1-7) and bit 15 the Alert signal.
// Tokens: "S" asserts CS# (a record of its own or on the first byte,
// seeded), "P" releases it (a record of its own), "SP" does both on one
// record, "C" sends the CRC-8 of the bytes since "S" or the last "|" (the
// response's span), "C!" a wrong one, "A" an Alert record, "R" a record with
// the Reset# bit; "HH" and "HHxN" bytes. The common "trigger" token also
// sets the word's bit 30 on the record it marks, the firmware's trigger
// flag. A byte takes 8 / io clock times (bus key io=1|2|4, Single I/O by
// default); a marker record one. Its configuration block is 584 bytes with
// the 18 channel bytes from byte 8. With its packet trigger on (byte 138
// bit 0) and its program triggering on the object at 144, the first record
// of each transaction the object agrees with (PaESPIFramesMatcher.h) carries
// the trigger flag, and the monitor's trigger is there.

#include "instrument/PaFrameRenderer.h"

class PaESPIFrames : public PaFrameRenderer
{
public:
    static constexpr uint32_t kReportedId = 1770;
    static constexpr uint32_t kEnd = 1u << 8;
    static constexpr uint32_t kStart = 1u << 9;
    static constexpr uint32_t kValid = 1u << 10;
    static constexpr uint32_t kReset = 1u << 11;
    static constexpr int kErrorShift = 12;
    static constexpr uint32_t kAlert = 1u << 15;
    static constexpr size_t kConfigSize = 584;
    static constexpr size_t kChannelOffset = 8;
    static constexpr size_t kChannelCount = 18;

    const char *Bus() const override { return "espi"; }
    bool DrawsProtocol(uint32_t reportedId) const override { return reportedId == kReportedId; }
    const char *DefaultTraffic() const override;
    bool IsMarker(const std::string &token) const override;
    bool ParseBusToken(const std::string &text, PaToken *token) const override;
    bool TakesErrorCodes() const override { return true; }
    bool TriggerMarksRecord() const override { return true; }
    bool BusKey(const std::string &key, const std::string &value, std::string *why) const override;
    void Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                std::vector<PaBusRecord> &out) const override;
    bool JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const override;
};
