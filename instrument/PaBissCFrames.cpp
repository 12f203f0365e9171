#include "instrument/PaBissCFrames.h"

#include "instrument/PaBusTokenForms.h"

#include <cstdlib>

namespace {
constexpr size_t kMaByte = 8;
constexpr size_t kSloByte = 9;
constexpr size_t kLengthByte = 141;
constexpr size_t kOptionByte = 142;
constexpr size_t kMarkByte = 143;
constexpr uint32_t kMaxChannel = 127;

struct Frame
{
    enum Kind
    {
        None,
        Read,
        Write,
        Broadcast,
        Addressed,
    };
    Kind kind = None;
    uint32_t id = 0;
    uint32_t address = 0; // register address, or the command
    uint32_t ida = 0;
    uint32_t idl = 0;
    uint32_t select = 0;
    int status = -1; // -1: the access's own
    int error = 0;
    bool noEnd = false;
    uint32_t pre = 0;
    std::vector<uint8_t> data;
};

bool Number(const std::string &text, int base, uint32_t limit, uint32_t *value)
{
    if (text.empty() || text.size() > 8)
        return false;
    char *end = nullptr;
    const unsigned long v = std::strtoul(text.c_str(), &end, base);
    if (!end || *end || v > limit)
        return false;
    *value = uint32_t(v);
    return true;
}

// The records of one control frame.
class FrameWriter
{
public:
    FrameWriter(PaBusTokenForms::Choices &choices, std::vector<PaBusRecord> &out) : m_choices(choices), m_out(out) {}

    void Pair(uint32_t cdm, uint32_t cds)
    {
        if ((m_choices.Next() & 7) == 0)
            m_out.push_back({0, 0}); // a record without a new pair
        m_out.push_back({PaBissCFrames::kValid | (cdm ? PaBissCFrames::kCdm : 0) | (cds ? PaBissCFrames::kCds : 0), 1});
    }
    // `count` CDM bits of `value`, MSB first, beside CDS bits of `cds`.
    void Bits(uint32_t value, int count, uint32_t cds = 0, int cdsCount = 0)
    {
        for (int i = count - 1; i >= 0; --i)
            Pair((value >> i) & 1, cdsCount > 0 ? (cds >> (cdsCount - 1 - (count - 1 - i))) & 1 : 0);
    }
    void SkippedPairs()
    {
        const uint64_t n = m_choices.Next() % 3;
        for (uint64_t i = 0; i < n; ++i)
            Pair(1, 0);
    }
    void MarkLast(int error)
    {
        if (error && !m_out.empty())
            m_out.back().data |= uint32_t(error & 7) << PaBissCFrames::kErrorShift;
    }

private:
    PaBusTokenForms::Choices &m_choices;
    std::vector<PaBusRecord> &m_out;
};

void RenderFrame(Frame &f, PaBusTokenForms::Choices &choices, std::vector<PaBusRecord> &out)
{
    FrameWriter w(choices, out);
    for (uint32_t i = 0; i < f.pre; ++i)
        w.Pair(0, (choices.Next() >> 40) & 1);
    w.Pair(1, 0); // the start bit
    // CDS bits 1-18 of the header: the IDL (eight or nine bits), then 0.
    const bool nineBits = f.idl > 0xFF;
    const uint32_t idlBits = nineBits ? f.idl : f.idl << 1;
    uint32_t cds[19] = {};
    for (int c = 1; c <= 9; ++c)
        cds[c] = (idlBits >> (9 - c)) & 1;
    const bool access = f.kind == Frame::Read || f.kind == Frame::Write;
    uint32_t header = 0; // CDM bits 1-15
    if (access)
        header = (1u << 10) | (f.id << 7) | f.address;
    else
        header = (f.address << 2) | f.select;
    header = (header << 4) | PaBissCFrames::Crc4(header, 11);
    for (int n = 1; n <= 15; ++n)
        w.Pair((header >> (15 - n)) & 1, cds[n]);
    if (access) {
        const int status = f.status >= 0 ? f.status : f.kind == Frame::Read ? 2 : 1;
        w.Pair(f.kind == Frame::Read ? 1 : 0, 0);
        w.Pair(f.kind == Frame::Write ? 1 : 0, uint32_t(status >> 1) & 1);
        w.Pair(0, uint32_t(status) & 1);
        if (status == 1 || status == 2) {
            if (f.data.empty())
                f.data.push_back(0);
            const bool read = status == 2;
            for (size_t k = 0; k < f.data.size(); ++k) {
                w.SkippedPairs();
                const uint32_t byte = f.data[k];
                const bool more = k + 1 < f.data.size();
                if (read) {
                    w.Pair(0, 1);
                    for (int i = 7; i >= 0; --i)
                        w.Pair(0, (byte >> i) & 1);
                    for (int i = 0; i < 4; ++i)
                        w.Pair(0, 0);
                } else {
                    if (k > 0)
                        w.Pair(0, 1);
                    for (int i = 7; i >= 0; --i)
                        w.Pair((byte >> i) & 1, i == 7 && k == 0 ? 1 : 0);
                    for (int i = 0; i < (k == 0 ? 5 : 4); ++i)
                        w.Pair(0, 0);
                }
                w.Pair(more ? 1 : 0, 0);
            }
        }
    } else if (f.noEnd) {
        for (int n = 16; n <= 26; ++n)
            w.Pair(0, 0);
    } else if (f.kind == Frame::Broadcast) {
        w.Pair(1, 0);
        w.Pair(1, 0);
    } else {
        w.Pair(1, 0);
        for (int i = 7; i >= 0; --i)
            w.Pair(0, (f.ida >> i) & 1);
        w.Pair(1, 0);
    }
    w.MarkLast(f.error);
}
} // namespace

uint8_t PaBissCFrames::Crc4(uint32_t bits, int count)
{
    uint8_t crc = 0;
    for (int i = count - 1; i >= 0; --i) {
        const bool in = ((bits >> i) & 1) != 0;
        const bool top = (crc & 0x8) != 0;
        crc = uint8_t((crc << 1) & 0xF);
        if (in != top)
            crc ^= 0x3;
    }
    return uint8_t(~crc & 0xF);
}

bool PaBissCFrames::ParseBusToken(const std::string &text, PaToken *token) const
{
    const auto marker = [&](const std::string &name, uint32_t value) {
        token->kind = PaToken::Kind::Marker;
        token->marker = name;
        token->value = value;
        return true;
    };
    const auto field = [&](size_t from, size_t *next) {
        const size_t colon = text.find(':', from);
        *next = colon == std::string::npos ? text.size() : colon + 1;
        return text.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
    };
    uint32_t a = 0;
    uint32_t b = 0;
    size_t next = 0;
    if (text.size() > 2 && (text[0] == 'R' || text[0] == 'W') && text[1] == ':') {
        const std::string id = field(2, &next);
        if (next >= text.size() || !Number(id, 16, 7, &a) || !Number(text.substr(next), 16, 0x7F, &b))
            return false;
        return marker(text.substr(0, 1), (a << 8) | b);
    }
    if (text.compare(0, 3, "CB:") == 0)
        return Number(text.substr(3), 16, 0xFF, &a) && marker("CB", a);
    if (text.compare(0, 3, "CA:") == 0) {
        const std::string command = field(3, &next);
        if (next >= text.size() || !Number(command, 16, 0xFF, &a) || !Number(text.substr(next), 16, 0xFF, &b))
            return false;
        return marker("CA", (a << 8) | b);
    }
    const struct
    {
        const char *key;
        int base;
        uint32_t low;
        uint32_t high;
    } keys[] = {{"idl=", 16, 0, 0x1FF}, {"cs=", 10, 0, 3}, {"st=", 10, 0, 3}, {"err=", 10, 1, 7},
                {"pre=", 10, 0, 1u << 20}};
    for (const auto &key : keys) {
        const std::string prefix(key.key);
        if (text.compare(0, prefix.size(), prefix) != 0)
            continue;
        if (!Number(text.substr(prefix.size()), key.base, key.high, &a) || a < key.low)
            return false;
        // A nine-bit IDL is told by its last bit, which is 1.
        if (prefix == "idl=" && a > 0xFF && (a & 1) == 0)
            return false;
        return marker(prefix.substr(0, prefix.size() - 1), a);
    }
    return PaBusTokenForms::ParseByteToken(text, false, false, token);
}

void PaBissCFrames::Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                           std::vector<PaBusRecord> &out) const
{
    PaBusTokenForms::Choices choices(context.seed);
    Frame frame;
    Frame settings; // keys given before the frame's kind
    const auto flush = [&]() {
        if (frame.kind != Frame::None)
            RenderFrame(frame, choices, out);
        frame = Frame();
    };
    for (const PaToken &token : busTokens) {
        if (token.kind == PaToken::Kind::Byte) {
            for (uint32_t i = 0; i < token.repeat; ++i)
                frame.data.push_back(uint8_t(token.value));
            continue;
        }
        const std::string &m = token.marker;
        if (m == "R" || m == "W" || m == "CB" || m == "CA") {
            flush();
            frame = settings;
            settings = Frame();
            frame.kind = m == "R" ? Frame::Read : m == "W" ? Frame::Write : m == "CB" ? Frame::Broadcast
                                                                                    : Frame::Addressed;
            frame.id = m.size() == 1 ? token.value >> 8 : 0;
            frame.address = m == "CA" ? token.value >> 8 : token.value & 0xFF;
            frame.ida = m == "CA" ? token.value & 0xFF : 0;
            continue;
        }
        Frame &f = frame.kind == Frame::None ? settings : frame;
        if (m == "idl")
            f.idl = token.value;
        else if (m == "cs")
            f.select = token.value;
        else if (m == "st")
            f.status = int(token.value);
        else if (m == "err")
            f.error = int(token.value);
        else if (m == "pre")
            f.pre = token.value;
        else if (m == "noend")
            f.noEnd = true;
    }
    flush();
}

bool PaBissCFrames::JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const
{
    const auto refuse = [&](const std::string &reason) {
        if (why)
            *why = "BiSS-C configuration block: " + reason;
        return false;
    };
    if (block.size() <= kMarkByte)
        return refuse("shorter than its mode bytes");
    if (block[kMaByte] > kMaxChannel || block[kSloByte] > kMaxChannel)
        return refuse("channel bytes " + std::to_string(block[kMaByte]) + " " + std::to_string(block[kSloByte]) +
                      " name no channel");
    if (block[kMaByte] == block[kSloByte])
        return refuse("MA and SLO share channel " + std::to_string(block[kMaByte]));
    if (block[kLengthByte] == 0)
        return refuse("serial data length 0");
    const uint8_t option = block[kOptionByte];
    if (option == 0 || (option & (option - 1)) != 0)
        return refuse("option byte " + std::to_string(option) + " is not one bit");
    if (block[kMarkByte] != 0x80)
        return refuse("byte 143 is not 0x80");
    return true;
}

const char *PaBissCFrames::DefaultTraffic() const
{
    // The bus's own exchange: a register read and a register write of slave
    // 1, a read whose status says slave 2 has no such register, a read with
    // an error code, and a broadcast command.
    return "seed 1630\n"
           "pa-bissc ENCODER rate=100000 frames=\"R:1:10 12 34; W:1:11 56; st=0 R:2:20; R:1:12 33 err=3; "
           "CB:5\" gap=3-30 repeat=25\n";
}
