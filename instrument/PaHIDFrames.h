#pragma once

// HID over I2C (id 1660) as the stand-in's firmware writes it: I2C's records
// and tokens ("S", "Sr", "P", "HH", "HH!", "HHxN"; "S 54 01 00 Sr 55 1E 00
// 00 01 ... P" a HID descriptor read, "S 08! Sr ..." a transfer after an
// Hs-mode master code) and I2C's 548-byte configuration block, of which
// the run keeps nothing but that exact size.

#include "instrument/PaI2CFrames.h"

class PaHIDFrames : public PaI2CFrames
{
public:
    static constexpr uint32_t kHIDReportedId = 1660;
    static constexpr size_t kConfigSize = 548;

    const char *Bus() const override { return "hid"; }
    bool DrawsProtocol(uint32_t reportedId) const override { return reportedId == kHIDReportedId; }
    const char *DefaultTraffic() const override;
    bool JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const override;
};
