#include "instrument/PaCANFrames.h"

#include "instrument/PaBusTokenForms.h"

#include <cstdlib>

namespace {
constexpr size_t kChannelByte = 8;
constexpr size_t kOptionByte = 137;
constexpr size_t kMarkByte = 138;
constexpr size_t kSamplesByte = 139;
constexpr uint32_t kMaxChannel = 127;

struct Frame
{
    enum Kind
    {
        None,
        Data,
        Remote,
        Overload,
        ErrorFrame,
    };
    Kind kind = None;
    bool extended = false;
    uint32_t id = 0;
    int dlc = -1; // -1: the byte count
    std::vector<uint8_t> data;
    std::vector<int> events;
    bool nack = false;
    bool noEnd = false;
    long cut = -1;
};

bool HexNumber(const std::string &text, uint32_t limit, uint32_t *value)
{
    if (text.empty() || text.size() > 8)
        return false;
    char *end = nullptr;
    const unsigned long v = std::strtoul(text.c_str(), &end, 16);
    if (!end || *end || v > limit)
        return false;
    *value = uint32_t(v);
    return true;
}
} // namespace

uint16_t PaCANFrames::Crc15(const std::vector<uint8_t> &bytes)
{
    uint16_t crc = 0;
    for (uint8_t byte : bytes) {
        for (int bit = 7; bit >= 0; --bit) {
            const bool in = ((byte >> bit) & 1) != 0;
            const bool top = (crc & 0x4000) != 0;
            crc = uint16_t((crc << 1) & 0x7FFF);
            if (in != top)
                crc ^= 0x4599;
        }
    }
    return crc;
}

bool PaCANFrames::ParseBusToken(const std::string &text, PaToken *token) const
{
    const auto marker = [&](const std::string &name, uint32_t value) {
        token->kind = PaToken::Kind::Marker;
        token->marker = name;
        token->value = value;
        return true;
    };
    uint32_t value = 0;
    for (const char *kind : {"DX:", "RX:", "D:", "R:"}) {
        const std::string prefix(kind);
        if (text.compare(0, prefix.size(), prefix) == 0) {
            const bool extended = prefix.size() == 3;
            if (!HexNumber(text.substr(prefix.size()), extended ? 0x1FFFFFFF : 0x7FF, &value))
                return false;
            return marker(prefix.substr(0, prefix.size() - 1), value);
        }
    }
    if (text.compare(0, 4, "dlc=") == 0) {
        char *end = nullptr;
        const long n = std::strtol(text.c_str() + 4, &end, 10);
        return end && !*end && n >= 0 && n <= 15 && marker("dlc", uint32_t(n));
    }
    if (text.compare(0, 4, "cut=") == 0) {
        char *end = nullptr;
        const long n = std::strtol(text.c_str() + 4, &end, 10);
        return end && !*end && n >= 0 && n <= (1 << 20) && marker("cut", uint32_t(n));
    }
    return PaBusTokenForms::ParseByteToken(text, false, false, token);
}

void PaCANFrames::Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                         std::vector<PaBusRecord> &out) const
{
    PaBusTokenForms::Choices choices(context.seed);
    Frame frame;
    const auto flush = [&]() {
        if (frame.kind == Frame::None)
            return;
        std::vector<uint8_t> bytes;
        std::vector<int> events;
        const auto put = [&](uint8_t b, int event) {
            bytes.push_back(b);
            events.push_back(event);
        };
        if (frame.kind == Frame::Overload || frame.kind == Frame::ErrorFrame) {
            if (frame.data.empty()) {
                frame.data = {0, 0};
                frame.events = {0, 0};
            }
            for (size_t i = 0; i < frame.data.size(); ++i)
                put(frame.data[i], frame.events[i]);
            events[0] = frame.kind == Frame::Overload ? 8 : 9;
        } else {
            const bool remote = frame.kind == Frame::Remote;
            const int dlc = frame.dlc >= 0 ? frame.dlc : int(frame.data.size() & 0x0F);
            const uint32_t base = frame.extended ? frame.id >> 18 : frame.id;
            put(uint8_t((base >> 6) & 0x1F), 0);
            if (frame.extended) {
                const uint32_t low = frame.id & 0x3FFFF;
                put(uint8_t(((base & 0x3F) << 2) | 3), 0);
                put(uint8_t(low >> 10), 0);
                put(uint8_t((low >> 2) & 0xFF), 0);
                put(uint8_t(((low & 3) << 3) | (remote ? 4 : 0)), 0);
            } else {
                put(uint8_t(((base & 0x3F) << 2) | (remote ? 2 : 0)), 0);
                put(0, 0);
            }
            put(uint8_t(dlc), 0);
            for (size_t i = 0; i < frame.data.size(); ++i)
                put(frame.data[i], frame.events[i]);
            const uint16_t crc = uint16_t((Crc15(bytes) << 1) | 1);
            put(uint8_t(crc >> 8), 0);
            put(uint8_t(crc & 0xFF), 0);
            put(uint8_t((frame.nack ? 0x80 : 0) | 0x7F), 0);
        }
        if (frame.cut >= 0 && size_t(frame.cut) < bytes.size()) {
            bytes.resize(size_t(frame.cut));
            events.resize(size_t(frame.cut));
        }
        const bool startAlone = bytes.empty() || choices.Coin();
        if (startAlone)
            out.push_back({kStart | (events.empty() ? 0 : uint32_t(events[0] & 0xF) << kEventShift), 1});
        for (size_t i = 0; i < bytes.size(); ++i) {
            uint32_t data = kValid | bytes[i] | (uint32_t(events[i] & 0xF) << kEventShift);
            if (i == 0 && !startAlone)
                data |= kStart;
            out.push_back({data, kByteBits + (i == 0 && !startAlone ? 1 : 0)});
        }
        if (!frame.noEnd) {
            if (!bytes.empty() && choices.Coin())
                out.back().data |= kEnd;
            else
                out.push_back({kEnd, 1});
        }
        frame = Frame();
    };
    for (const PaToken &token : busTokens) {
        if (token.kind == PaToken::Kind::Byte) {
            for (uint32_t i = 0; i < token.repeat; ++i) {
                frame.data.push_back(uint8_t(token.value));
                frame.events.push_back(token.errorCode);
            }
            continue;
        }
        const std::string &m = token.marker;
        if (m == "D" || m == "DX" || m == "R" || m == "RX" || m == "O" || m == "X") {
            flush();
            frame.kind = m[0] == 'D' ? Frame::Data : m[0] == 'R' ? Frame::Remote : m == "O" ? Frame::Overload
                                                                                          : Frame::ErrorFrame;
            frame.extended = m.size() == 2;
            frame.id = token.value;
        } else if (m == "dlc") {
            frame.dlc = int(token.value);
        } else if (m == "nack") {
            frame.nack = true;
        } else if (m == "noend") {
            frame.noEnd = true;
        } else if (m == "cut") {
            frame.cut = long(token.value);
        }
    }
    flush();
}

bool PaCANFrames::JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const
{
    const auto refuse = [&](const std::string &reason) {
        if (why)
            *why = "CAN configuration block: " + reason;
        return false;
    };
    if (block.size() <= kSamplesByte + 1)
        return refuse("shorter than its bit length");
    const bool port = block[kChannelByte] == 0x00 && block[kChannelByte + 1] == 0x80;
    if (!port && (block[kChannelByte] > kMaxChannel || block[kChannelByte + 1] != 0))
        return refuse("channel bytes " + std::to_string(block[kChannelByte]) + " " +
                      std::to_string(block[kChannelByte + 1]) + " name no channel");
    const uint8_t option = block[kOptionByte];
    if (option == 0 || (option & (option - 1)) != 0)
        return refuse("option byte " + std::to_string(option) + " is not one bit");
    if (block[kMarkByte] != 0x7F)
        return refuse("byte 138 is not 0x7F");
    if ((block[kSamplesByte] | block[kSamplesByte + 1]) == 0)
        return refuse("no samples per bit");
    return true;
}

const char *PaCANFrames::DefaultTraffic() const
{
    // The bus's own exchange: a data frame (a write), a remote frame and the
    // data frame that answers it (a read), a frame no node acknowledges and an
    // error frame.
    return "seed 1640\n"
           "pa-can NODES rate=500000 frames=\"D:123 11 22 33 44; R:124 dlc=4; D:124 55 66 77 88; D:125 01 "
           "nack; "
           "X\" gap=3-30 repeat=25\n";
}
