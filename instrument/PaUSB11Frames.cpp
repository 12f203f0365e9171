#include "instrument/PaUSB11Frames.h"

#include "instrument/PaBusTokenForms.h"

#include <cctype>

namespace {
constexpr uint64_t kByteBits = 8;
constexpr size_t kDpByte = 8;
constexpr size_t kDnByte = 9;
constexpr size_t kBitTimeByte = 137;
constexpr size_t kSpeedByte = 139;
constexpr size_t kModeByte = 140;
constexpr uint8_t kMode = 64;
constexpr uint32_t kCrc5Code = 2;
constexpr uint32_t kCrc16Code = 3;
// A decimal field token ("0", "123"); its two-digit text read as a byte
// sits in `second`, for a data context.
const char *const kDecimal = "#";

struct Kind
{
    const char *name;
    uint8_t pid;
    int fields; // decimal fields after the kind; -1 data bytes
};
const Kind kKinds[] = {
    {"SOF", 0xA5, 1},    {"IN", 0x69, 2},     {"OUT", 0xE1, 2},   {"SETUP", 0x2D, 2}, {"DATA0", 0xC3, -1},
    {"DATA1", 0x4B, -1}, {"ACK", 0xD2, 0},    {"NACK", 0x5A, 0},  {"STALL", 0x1E, 0}, {"PRE", 0x3C, 0},
};

const Kind *FindKind(const std::string &name)
{
    for (const Kind &kind : kKinds) {
        if (name == kind.name)
            return &kind;
    }
    return nullptr;
}

struct PacketTokens
{
    const Kind *kind = nullptr; // null: bytes as they stand
    std::vector<uint32_t> fields;
    std::vector<uint8_t> bytes;
    std::vector<int> codes;
    bool badCrc = false;
    bool noEop = false;
};
} // namespace

bool PaUSB11Frames::IsMarker(const std::string &token) const
{
    return FindKind(token) || token == "BADCRC" || token == "NOEOP";
}

bool PaUSB11Frames::ParseBusToken(const std::string &text, PaToken *token) const
{
    if (PaBusTokenForms::ParseByteToken(text, false, false, token))
        return true;
    if (text.empty() || text.size() > 4)
        return false;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    token->kind = PaToken::Kind::Byte;
    token->value = uint32_t(std::stoul(text));
    token->second = text.size() == 2 ? uint32_t(std::stoul(text, nullptr, 16)) : token->value & 0xFF;
    token->marker = kDecimal;
    return true;
}

uint8_t PaUSB11Frames::Crc5(uint32_t elevenBits)
{
    uint32_t crc = 0x1F;
    for (int i = 0; i < 11; ++i) {
        const uint32_t bit = (elevenBits >> i) & 1;
        crc = ((crc & 1) ^ bit) ? (crc >> 1) ^ 0x14 : crc >> 1;
    }
    return uint8_t(~crc & 0x1F);
}

uint16_t PaUSB11Frames::Crc16(const std::vector<uint8_t> &bytes)
{
    uint32_t crc = 0xFFFF;
    for (uint8_t b : bytes) {
        crc ^= b;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return uint16_t(~crc & 0xFFFF);
}

std::vector<PaUSB11Frames::Packet> PaUSB11Frames::Packets(const std::vector<PaToken> &busTokens)
{
    std::vector<PacketTokens> packets;
    for (const PaToken &token : busTokens) {
        if (token.kind == PaToken::Kind::Marker) {
            if (const Kind *kind = FindKind(token.marker)) {
                packets.emplace_back();
                packets.back().kind = kind;
            } else if (!packets.empty()) {
                (token.marker == "BADCRC" ? packets.back().badCrc : packets.back().noEop) = true;
            }
            continue;
        }
        if (packets.empty() || (packets.back().kind && packets.back().kind->fields == 0))
            packets.emplace_back();
        PacketTokens &p = packets.back();
        const bool decimal = token.marker == kDecimal;
        if (p.kind && p.kind->fields > 0 && int(p.fields.size()) < p.kind->fields) {
            p.fields.push_back(token.value);
            if (token.errorCode)
                p.codes.push_back(token.errorCode);
            continue;
        }
        const uint8_t byte = uint8_t(decimal ? token.second : token.value);
        for (uint32_t i = 0; i < token.repeat; ++i) {
            p.bytes.push_back(byte);
            p.codes.push_back(token.errorCode);
        }
    }

    std::vector<Packet> out;
    for (PacketTokens &p : packets) {
        out.emplace_back();
        std::vector<uint8_t> &bytes = out.back().bytes;
        std::vector<int> &codes = out.back().codes;
        out.back().noEop = p.noEop;
        if (!p.kind) {
            bytes = p.bytes;
            codes = p.codes;
        } else {
            bytes.push_back(p.kind->pid);
            codes.push_back(0);
            if (p.kind->fields > 0) {
                uint32_t bits = 0;
                if (p.kind->fields == 1)
                    bits = (p.fields.empty() ? 0 : p.fields[0]) & 0x7FF;
                else
                    bits = ((p.fields.size() > 0 ? p.fields[0] : 0) & 0x7F) |
                           (((p.fields.size() > 1 ? p.fields[1] : 0) & 0xF) << 7);
                uint8_t crc = Crc5(bits);
                if (p.badCrc)
                    crc = uint8_t(~crc & 0x1F);
                const uint32_t word = bits | (uint32_t(crc) << 11);
                bytes.push_back(uint8_t(word));
                bytes.push_back(uint8_t(word >> 8));
                // Codes given on the fields go on the token's bytes.
                codes.push_back(p.codes.size() > 0 ? p.codes[0] : 0);
                codes.push_back(p.codes.size() > 1 ? p.codes[1] : (p.badCrc ? int(kCrc5Code) : 0));
            } else if (p.kind->fields < 0) {
                uint16_t crc = Crc16(p.bytes);
                if (p.badCrc)
                    crc = uint16_t(~crc);
                bytes.insert(bytes.end(), p.bytes.begin(), p.bytes.end());
                codes.insert(codes.end(), p.codes.begin(), p.codes.end());
                bytes.push_back(uint8_t(crc));
                bytes.push_back(uint8_t(crc >> 8));
                codes.push_back(0);
                codes.push_back(p.badCrc ? int(kCrc16Code) : 0);
            }
        }
    }
    return out;
}

void PaUSB11Frames::Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                           std::vector<PaBusRecord> &out) const
{
    PaBusTokenForms::Choices choices(context.seed);
    for (const Packet &p : Packets(busTokens)) {
        const std::vector<uint8_t> &bytes = p.bytes;
        const std::vector<int> &codes = p.codes;
        for (size_t i = 0; i < bytes.size(); ++i) {
            uint32_t data = kValid | bytes[i] | (uint32_t(codes[i] & 7) << kCodeShift);
            if (i == 0)
                data |= kStart;
            out.push_back({data, kByteBits});
        }
        if (bytes.empty() || p.noEop)
            continue;
        if (choices.Coin())
            out.back().data |= kEnd;
        else
            out.push_back({kEnd, 1});
    }
}

bool PaUSB11Frames::JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const
{
    const auto refuse = [&](const std::string &reason) {
        if (why)
            *why = "USB 1.1 configuration block: " + reason;
        return false;
    };
    if (block.size() <= kModeByte)
        return refuse("shorter than its mode byte");
    if (block[kDpByte] == block[kDnByte])
        return refuse("D+ and D- on the same channel " + std::to_string(block[kDpByte]));
    if (block[kBitTimeByte] == 0)
        return refuse("bit time 0");
    if (block[kSpeedByte] != 1 && block[kSpeedByte] != 3)
        return refuse("speed byte " + std::to_string(block[kSpeedByte]) + " is neither 1 nor 3");
    if (block[kModeByte] != kMode)
        return refuse("mode byte " + std::to_string(block[kModeByte]) + " is not 64");
    return true;
}

const char *PaUSB11Frames::DefaultTraffic() const
{
    // The bus's own exchange with device 3: a frame start, a read (IN, the
    // device's data, the host's ACK), a write (OUT, the host's data, the
    // device's ACK), a write the device refuses (NACK), and a data packet
    // whose CRC is wrong.
    return "seed 1760\n"
           "pa-usb11 HOST rate=12000000 frames=\"SOF 100; IN 3 1; DATA1 12 34 56 78; ACK; OUT 3 2; "
           "DATA0 01 02 03 04; ACK; OUT 3 2; DATA1 05 06; NACK; IN 3 1; DATA0 AA BB BADCRC\" gap=2-40 "
           "repeat=25\n";
}
