#include "instrument/PaSDFramesLine.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace PaSDFramesLine {

namespace {

constexpr uint8_t kLongResponseFirst = 0x3F;
constexpr uint8_t kNoCheckByte = 0xFF;
constexpr uint64_t kStatusGap = 2; // clocks from a block's end bit to its CRC status
constexpr size_t kToldBytes = 16;  // "bytes" names the first 16, the longest data pattern

bool WriteCommand(int index)
{
    return index == 24 || index == 25 || index == 26 || index == 27 || index == 42;
}

std::string Trimmed(const std::string &text)
{
    size_t from = 0;
    size_t to = text.size();
    while (from < to && std::isspace(static_cast<unsigned char>(text[from])))
        ++from;
    while (to > from && std::isspace(static_cast<unsigned char>(text[to - 1])))
        --to;
    return text.substr(from, to - from);
}

bool Count(const std::string &digits, uint64_t *value)
{
    if (digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return false;
    *value = std::stoull(digits);
    return *value <= kMaxClocks;
}

} // namespace

bool ParseFrames(const std::string &quoted, bool emmc, std::vector<PaSDLineItem> *items, std::string *why)
{
    std::string text = quoted;
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    std::vector<PaSDLineItem> out;
    std::stringstream stream(text);
    std::string part;
    const char *bus = emmc ? "emmc" : "sd";
    while (std::getline(stream, part, ';')) {
        part = Trimmed(part);
        if (part.empty())
            continue;
        PaSDLineItem item;
        if (part.compare(0, 5, "busy=") == 0 || part.compare(0, 5, "idle=") == 0 || part.compare(0, 5, "stop=") == 0) {
            item.kind = part[0] == 'b'   ? PaSDLineItem::Kind::Busy
                        : part[0] == 'i' ? PaSDLineItem::Kind::Idle
                                         : PaSDLineItem::Kind::Stop;
            if (!Count(part.substr(5), &item.clocks)) {
                *why = std::string(bus) + " item \"" + part + "\": the clocks are 0 to " + std::to_string(kMaxClocks);
                return false;
            }
        } else if (part == "aux=0" || part == "aux=1") {
            item.kind = PaSDLineItem::Kind::Aux;
            item.level = part[4] == '1';
        } else {
            std::string reason;
            const PaTokenForm form = PaStorageFrames::ReadLineToken(part, emmc, &item.token, &reason);
            if (form == PaTokenForm::NotOurs) {
                *why = std::string(bus) + " item \"" + part + "\": not a C, R or D token, busy=, idle=, stop= or aux=";
                return false;
            }
            if (form != PaTokenForm::Read) {
                *why = reason;
                return false;
            }
            if (item.token.kind == PaStorageFrames::LineToken::Kind::Boot) {
                *why = std::string(bus) + " item \"BOOT\": a boot is not on the channel traffic's line";
                return false;
            }
        }
        out.push_back(item);
    }
    if (out.empty()) {
        *why = std::string(bus) + " frames: none given";
        return false;
    }
    *items = out;
    return true;
}

Writer::Writer(const Wire &wire, std::vector<uint16_t> *quarters, std::vector<TrafficFrameFields> *where)
    : wire(wire), quarters(quarters), where(where), idleDat(0xFF)
{
    if (this->wire.hs400) {
        this->wire.width = 8;
        this->wire.ddr = true;
    }
}

void Writer::Clock(bool cmd, uint8_t first, uint8_t second)
{
    const uint16_t common = uint16_t((cmd ? 1u << Cmd : 0) | (aux ? 1u << Aux : 0));
    for (uint64_t q = 0; q < kQuarters; ++q) {
        const bool clk = q == 1 || q == 2;
        const uint8_t dat = q < 2 ? first : second;
        quarters->push_back(uint16_t(common | (clk ? 1u << Clk | 1u << Ds : 0) | uint16_t(dat) << Dat0));
    }
}

void Writer::Command(const PaStorageFrames::LineToken &token, uint64_t gap)
{
    using Kind = PaStorageFrames::LineToken::Kind;
    std::vector<uint8_t> bytes;
    if (token.kind == Kind::Frame) {
        bytes = token.bytes;
    } else {
        // R3 (and R4 on SD) answer with 0x3F and no check bits.
        const bool unchecked = token.kind == Kind::Response &&
                               (token.response == 3 || (!wire.emmc && token.response == 4));
        if (token.kind == Kind::Command) {
            bytes.push_back(uint8_t(0x40 | token.index));
            lastCommand = token.index;
        } else {
            bytes.push_back(token.response == 2 || unchecked ? kLongResponseFirst : uint8_t(lastCommand));
        }
        bytes.insert(bytes.end(), token.bytes.begin(), token.bytes.end());
        if (unchecked)
            bytes.push_back(kNoCheckByte);
        else if (token.kind == Kind::Response && token.response == 2)
            bytes.push_back(uint8_t(PaStorageFrames::Crc7(bytes.data() + 1, bytes.size() - 1) << 1 | 1));
        else
            bytes.push_back(uint8_t(PaStorageFrames::Crc7(bytes.data(), bytes.size()) << 1 | 1));
        if (token.code == 2)
            bytes.back() ^= 0x02;
    }
    if (token.cut >= 0)
        bytes.resize(std::min(bytes.size(), size_t(token.cut)));
    for (uint64_t c = 0; c < gap; ++c)
        Clock(true, idleDat, idleDat);
    TrafficFrameFields fields;
    const uint64_t first = quarters->size() / kQuarters;
    fields.push_back({"start", {first * kQuarters}});
    for (uint8_t byte : bytes) {
        for (int bit = 7; bit >= 0; --bit)
            Clock(((byte >> bit) & 1) != 0, idleDat, idleDat);
    }
    const uint64_t last = quarters->size() / kQuarters - 1;
    fields.push_back({"end", {bytes.empty() ? first * kQuarters : RiseOf(last)}});
    where->push_back(fields);
}

void Writer::Block(const PaStorageFrames::LineToken &token, uint64_t gap)
{
    std::vector<uint8_t> data = token.seeded ? PaStorageFrames::SeededBlock(seededBlocks++, token.length) : token.bytes;
    PaStorageFrames::DatLines lines;
    lines.width = wire.width;
    lines.ddr = wire.ddr;
    std::vector<uint8_t> crc = PaStorageFrames::BlockCrc(data, lines);
    if (token.code == 3 && !crc.empty())
        crc.front() ^= 0x01;
    std::vector<uint8_t> all = data;
    all.insert(all.end(), crc.begin(), crc.end());
    const bool cut = token.cut >= 0;
    if (cut)
        all.resize(std::min(all.size(), size_t(token.cut)));

    const int width = wire.width;
    const uint8_t unused = uint8_t(0xFF & ~((1u << width) - 1));
    std::vector<uint8_t> groups;
    for (uint8_t byte : all) {
        for (int s = 0; s < 8 / width; ++s)
            groups.push_back(uint8_t(((byte >> (8 - width * (s + 1))) & ((1u << width) - 1)) | unused));
    }
    for (uint64_t c = 0; c < gap; ++c)
        Clock(true, idleDat, idleDat);
    TrafficFrameFields fields;
    const uint64_t first = quarters->size() / kQuarters;
    fields.push_back({"start", {first * kQuarters}});
    Clock(true, unused, unused); // the start bit
    const uint64_t dataClock = first + 1;
    const size_t perClock = wire.ddr ? 2 : 1;
    for (size_t g = 0; g < groups.size(); g += perClock) {
        const uint8_t second = perClock == 2 && g + 1 < groups.size() ? groups[g + 1] : groups[g];
        Clock(true, groups[g], second);
    }
    // The edge that reads group g.
    const auto edgeOf = [&](size_t g) {
        const uint64_t clock = dataClock + g / perClock;
        return perClock == 2 && g % 2 ? FallOf(clock) : RiseOf(clock);
    };
    const size_t groupsPerByte = size_t(8 / width);
    TrafficFrameField byteEnds{"bytes", {}};
    for (size_t i = 0; i < std::min({data.size(), all.size(), kToldBytes}); ++i)
        byteEnds.samples.push_back(edgeOf((i + 1) * groupsPerByte - 1));
    fields.push_back(byteEnds);
    if (!cut) {
        fields.push_back({"crc", {groups.empty() ? RiseOf(first) : edgeOf(groups.size() - 1)}});
        Clock(true, idleDat, idleDat); // the end bit
        fields.push_back({"end", {RiseOf(quarters->size() / kQuarters - 1)}});
        if (WriteCommand(lastCommand)) {
            for (uint64_t c = 0; c < kStatusGap; ++c)
                Clock(true, idleDat, idleDat);
            const bool good = token.code != 3;
            const bool status[] = {false, !good, good, !good, true};
            for (bool bit : status) {
                const uint8_t dat = uint8_t(0xFE | (bit ? 1 : 0));
                Clock(true, dat, dat);
            }
            fields.push_back({"status", {RiseOf(quarters->size() / kQuarters - 1)}});
        }
    } else if (!groups.empty()) {
        fields.push_back({"end", {edgeOf(groups.size() - 1)}});
    }
    where->push_back(fields);
}

void Writer::Put(const PaSDLineItem &item, uint64_t gapClocks)
{
    switch (item.kind) {
    case PaSDLineItem::Kind::Busy:
        for (uint64_t c = 0; c < item.clocks; ++c)
            Clock(true, 0xFE, 0xFE);
        return;
    case PaSDLineItem::Kind::Idle:
        for (uint64_t c = 0; c < item.clocks; ++c)
            Clock(true, idleDat, idleDat);
        return;
    case PaSDLineItem::Kind::Stop: {
        const uint16_t rest = uint16_t(1u << Cmd | (aux ? 1u << Aux : 0) | uint16_t(idleDat) << Dat0);
        quarters->insert(quarters->end(), size_t(item.clocks * kQuarters), rest);
        return;
    }
    case PaSDLineItem::Kind::Aux:
        aux = item.level;
        return;
    case PaSDLineItem::Kind::Token:
        break;
    }
    const uint64_t gap = started ? PaStorageFrames::kTokenGap + gapClocks : 1;
    started = true;
    if (item.token.kind == PaStorageFrames::LineToken::Kind::Block)
        Block(item.token, gap);
    else
        Command(item.token, gap);
}

void Writer::Finish()
{
    for (uint64_t c = 0; c < PaStorageFrames::kTokenGap; ++c)
        Clock(true, idleDat, idleDat);
}

} // namespace PaSDFramesLine
