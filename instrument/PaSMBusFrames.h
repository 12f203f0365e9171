#pragma once

// SMBus (id 1750) and PMBus (id 1710) as the stand-in's firmware writes them:
// I2C's records and tokens ("S", "Sr", "P", "HH", "HH!", "HHxN"), with the
// instrument's PEC error flag in bit 13 ("HH:e1" sets it on the byte's
// record) and the marker "PEC", which sends the CRC-8 (x^8 + x^2 + x + 1,
// initial 0) of the transaction's bytes so far: from its start, both
// packets of a combined transaction, the address bytes included. A wrong
// PEC is written as a plain byte. Both take I2C's 548-byte configuration
// block (SMBCLK and SMBDAT in bytes 8 and 9, the option bit in byte 137).

#include "instrument/PaI2CFrames.h"

class PaSMBusFrames : public PaI2CFrames
{
public:
    static constexpr uint32_t kSMBusReportedId = 1750;
    static constexpr uint32_t kPMBusReportedId = 1710;
    static constexpr uint32_t kPecError = 1u << 13;
    static constexpr size_t kConfigSize = 548;

    // `pmbus`: the PMBus form ("pa-pmbus", id 1710), else SMBus's.
    explicit PaSMBusFrames(bool pmbus) : m_pmbus(pmbus) {}

    const char *Bus() const override { return m_pmbus ? "pmbus" : "smbus"; }
    bool DrawsProtocol(uint32_t reportedId) const override
    {
        return reportedId == (m_pmbus ? kPMBusReportedId : kSMBusReportedId);
    }
    const char *DefaultTraffic() const override;
    bool IsMarker(const std::string &token) const override
    {
        return token == "PEC" || PaI2CFrames::IsMarker(token);
    }
    bool TakesErrorCodes() const override { return true; }
    void Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                std::vector<PaBusRecord> &out) const override;
    bool JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const override;

    // The tokens with each "PEC" marker turned into the byte it stands for
    // (the CRC-8 since the last "S" or "P"); the stand-in's i2c line sends
    // them so.
    static std::vector<PaToken> WithPecBytes(const std::vector<PaToken> &busTokens);
    // The CRC-8 of SMBus's packet error code over `count` bytes, from `crc`.
    static uint8_t Crc8(const uint8_t *bytes, size_t count, uint8_t crc = 0);

private:
    bool m_pmbus;
};
