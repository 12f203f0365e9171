#include "instrument/PaI2CFrames.h"

#include "instrument/PaBusTokenForms.h"

namespace {
constexpr size_t kSclByte = 8;
constexpr size_t kSdaByte = 9;
constexpr size_t kOptionByte = 137;
constexpr uint32_t kMaxChannel = 127;
constexpr uint32_t kDataBits = 0x1FF; // NACK and byte: stray bits a condition record may carry
} // namespace

bool PaI2CFrames::ParseBusToken(const std::string &text, PaToken *token) const
{
    return PaBusTokenForms::ParseByteToken(text, false, true, token);
}

void PaI2CFrames::Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                         std::vector<PaBusRecord> &out) const
{
    PaBusTokenForms::Choices choices(context.seed);
    uint32_t pendingStart = 0;
    bool lastIsByte = false; // the last record of the run is a byte
    const auto alone = [&](uint32_t condition) {
        const uint32_t stray = choices.Coin() ? uint32_t(choices.Next()) & kDataBits : 0;
        out.push_back({condition | stray, 1});
        lastIsByte = false;
    };
    for (const PaToken &token : busTokens) {
        if (token.kind == PaToken::Kind::Byte) {
            for (uint32_t i = 0; i < token.repeat; ++i) {
                uint32_t data = kValid | ((token.value & 0xFF) << kByteShift) | (token.flagged ? kNack : 0);
                if (pendingStart) {
                    if (choices.Coin())
                        data |= pendingStart;
                    else
                        alone(pendingStart);
                    pendingStart = 0;
                }
                out.push_back({data, kByteBits});
                lastIsByte = true;
            }
            continue;
        }
        if (token.marker == "S" || token.marker == "Sr") {
            if (pendingStart)
                alone(pendingStart);
            pendingStart = token.marker == "S" ? kStart : kRepeatedStart;
            lastIsByte = false;
        } else if (token.marker == "P") {
            if (pendingStart) {
                alone(pendingStart);
                pendingStart = 0;
            }
            if (lastIsByte && !out.empty() && choices.Coin())
                out.back().data |= kStop;
            else
                alone(kStop);
            lastIsByte = false;
        }
    }
    if (pendingStart)
        alone(pendingStart);
}

bool PaI2CFrames::JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const
{
    const auto refuse = [&](const std::string &reason) {
        if (why)
            *why = "I2C configuration block: " + reason;
        return false;
    };
    if (block.size() <= kOptionByte)
        return refuse("shorter than its option byte");
    if (block[kSclByte] > kMaxChannel || block[kSdaByte] > kMaxChannel)
        return refuse("SCL " + std::to_string(block[kSclByte]) + " / SDA " + std::to_string(block[kSdaByte]) +
                      " is no channel");
    const uint8_t option = block[kOptionByte];
    if (option == 0 || (option & (option - 1)) != 0)
        return refuse("option byte " + std::to_string(option) + " is not one bit");
    return true;
}

bool PaI2CFrames::JudgeSizedConfigBlock(const std::vector<uint8_t> &block, size_t size, const std::string &bus,
                                        std::string *why) const
{
    if (block.size() != size) {
        if (why)
            *why = bus + " configuration block: " + std::to_string(block.size()) + " bytes, not " +
                   std::to_string(size);
        return false;
    }
    std::string reason;
    if (PaI2CFrames::JudgeConfigBlock(block, &reason))
        return true;
    // I2C's reason, named for this bus.
    const std::string i2c = "I2C";
    if (reason.compare(0, i2c.size(), i2c) == 0)
        reason.replace(0, i2c.size(), bus);
    if (why)
        *why = reason;
    return false;
}

const char *PaI2CFrames::DefaultTraffic() const
{
    // The bus's own exchange: an EEPROM at 50 written and read back (a write,
    // then a register read through a repeated start whose last byte the master
    // does not acknowledge), an address no device answers, a write the device
    // refuses at its data byte, and a write broken off by a start before its
    // stop (I2C has no error frame: those two are its faults).
    return "seed 1600\n"
           "pa-i2c EEPROM rate=100000 frames=\"S A0 00 10 48 69 P; S A0 00 10 Sr A1 48 69! P; S A4! P; "
           "S A0 00 20 55! P; S A0 00 30 S A1 48! P\" gap=20-200 repeat=25\n";
}
