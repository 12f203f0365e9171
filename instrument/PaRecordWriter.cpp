#include "instrument/PaRecordWriter.h"

#include <algorithm>

namespace {
constexpr int kNarrowTickShift = 24;
constexpr int kField29Bits = 29;
constexpr uint32_t kSpecialKindShift = 12;
constexpr uint32_t kSpecialValueMask = 0xFFF;
} // namespace

void PaRecordWriter::Setup(int bit)
{
    lineBit = std::max(0, bit);
    pending = 0;
    lost = false;
    if (lineBit < kWideLineBit) {
        tickShift = kNarrowTickShift;
        tickMax = 31;
        dataMask = lineBit >= 24 ? 0xFFFFFFu : ((1u << lineBit) - 1u);
    } else if (lineBit < kField29Bits) {
        tickShift = lineBit;
        tickMax = (uint64_t(1) << (kField29Bits - lineBit)) - 1;
        dataMask = (1u << lineBit) - 1u;
    } else {
        tickShift = 0;
        tickMax = (uint64_t(1) << kField29Bits) - 1;
        dataMask = 0;
    }
}

uint32_t PaRecordWriter::LevelBits(uint64_t levels) const
{
    if (Wide())
        return 0;
    uint32_t bits = 0;
    for (int c = 0; lineBit + c < kNarrowTickShift && c < 64; ++c) {
        if ((levels >> c) & 1u)
            bits |= 1u << (lineBit + c);
    }
    return bits;
}

void PaRecordWriter::TimeWords(uint64_t keep, std::vector<uint32_t> &out)
{
    while (pending > keep) {
        const uint64_t ticks = std::min<uint64_t>(pending - keep, kMaxTimeWordTicks);
        out.push_back(kTimeWord | uint32_t(ticks));
        pending -= ticks;
    }
}

void PaRecordWriter::Emit(uint32_t body, std::vector<uint32_t> &out)
{
    TimeWords(tickMax, out);
    uint32_t word = body | uint32_t(pending << tickShift);
    if (lost)
        word |= kLostBit;
    out.push_back(word);
    pending = 0;
    lost = false;
}

void PaRecordWriter::Data(uint32_t protocolBits, uint32_t levelBits, std::vector<uint32_t> &out)
{
    // Levels only live in the narrow form's data field, above the line bit.
    const uint32_t levels = Wide() ? 0 : (levelBits & 0xFFFFFFu & ~dataMask);
    Emit((protocolBits & dataMask) | levels, out);
}

void PaRecordWriter::Special(int kind, uint32_t value, std::vector<uint32_t> &out)
{
    Emit(kSpecialBit | ((uint32_t(kind) & 0xFu) << kSpecialKindShift) | (value & kSpecialValueMask), out);
}

void PaRecordWriter::Raw(uint32_t word, std::vector<uint32_t> &out)
{
    TimeWords(0, out);
    out.push_back(word);
}

void PaRecordWriter::FlushTime(std::vector<uint32_t> &out)
{
    TimeWords(0, out);
}
