#include "instrument/PaSMBusFrames.h"

uint8_t PaSMBusFrames::Crc8(const uint8_t *bytes, size_t count, uint8_t crc)
{
    for (size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = uint8_t((crc & 0x80) ? (crc << 1) ^ 0x07 : crc << 1);
    }
    return crc;
}

std::vector<PaToken> PaSMBusFrames::WithPecBytes(const std::vector<PaToken> &busTokens)
{
    std::vector<PaToken> tokens;
    tokens.reserve(busTokens.size());
    uint8_t crc = 0;
    for (const PaToken &token : busTokens) {
        if (token.kind == PaToken::Kind::Marker && token.marker == "PEC") {
            PaToken pec;
            pec.kind = PaToken::Kind::Byte;
            pec.value = crc;
            tokens.push_back(pec);
            const uint8_t sent = crc;
            crc = Crc8(&sent, 1, crc);
            continue;
        }
        if (token.kind == PaToken::Kind::Marker && token.marker == "S")
            crc = 0;
        if (token.kind == PaToken::Kind::Byte) {
            const uint8_t byte = uint8_t(token.value);
            for (uint32_t i = 0; i < token.repeat; ++i)
                crc = Crc8(&byte, 1, crc);
        }
        tokens.push_back(token);
        if (token.kind == PaToken::Kind::Marker && token.marker == "P")
            crc = 0;
    }
    return tokens;
}

void PaSMBusFrames::Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                           std::vector<PaBusRecord> &out) const
{
    // I2C draws the bytes once "PEC" became the byte it stands for; the
    // error flags then go onto the byte records in their order (a record of
    // a condition alone never has the valid flag).
    const std::vector<PaToken> tokens = WithPecBytes(busTokens);
    std::vector<bool> flagged; // per byte record
    for (const PaToken &token : tokens) {
        if (token.kind == PaToken::Kind::Byte)
            flagged.insert(flagged.end(), token.repeat, token.errorCode != 0);
    }
    const size_t first = out.size();
    PaI2CFrames::Render(tokens, context, out);
    size_t next = 0;
    for (size_t i = first; i < out.size() && next < flagged.size(); ++i) {
        if (!(out[i].data & kValid))
            continue;
        if (flagged[next++])
            out[i].data |= kPecError;
    }
}

bool PaSMBusFrames::JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const
{
    return JudgeSizedConfigBlock(block, kConfigSize, m_pmbus ? "PMBus" : "SMBus", why);
}

const char *PaSMBusFrames::DefaultTraffic() const
{
    // SMBus: a Smart Battery voltage read with its PEC, an SPD EEPROM byte
    // read, the alert response address nobody answers and a word whose PEC
    // the instrument flags. PMBus: an extended command with PEC, a
    // VOUT_MODE read, a refused address.
    if (m_pmbus)
        return "seed 1710\n"
               "pa-pmbus PSU rate=100000 frames=\"S B4 FF 21 00 10 PEC P; S B4 20 Sr B5 17 PEC P; S B6! P\" "
               "gap=20-200 repeat=25\n";
    return "seed 1750\n"
           "pa-smbus BAT rate=100000 frames=\"S 16 09 Sr 17 10 2E PEC P; S A0 0B Sr A1 11 P; S 18! P; "
           "S 16 0A Sr 17 20 00 F7:e1 P\" gap=20-200 repeat=25\n";
}
