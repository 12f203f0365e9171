#include "instrument/CaptureMemoryEncoder.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr uint32_t kGapBit = 1u << 31;
constexpr uint32_t kTriggerBit = 1u << 30;
constexpr uint32_t kSampleBit = 1u << 29;
constexpr uint64_t kMaxGap = 0xFFFFFF;

void PutLe(std::vector<uint8_t> &out, const void *value, size_t n)
{
    const auto *bytes = static_cast<const uint8_t *>(value);
    out.insert(out.end(), bytes, bytes + n);
}

uint32_t Low32(const SampleRow &row, int word)
{
    const uint64_t half = word < 2 ? row.lo : row.hi;
    return static_cast<uint32_t>(word % 2 ? half >> 32 : half);
}
} // namespace

void CaptureMemoryEncoder::Setup(Form newForm, int newChannels, int newSubSamples, int newTickBits,
                                 bool newSampleBit)
{
    sampleBit = newSampleBit;
    protocolMap = false;
    form = newForm;
    channels = std::max(1, std::min(newChannels, 32));
    subSamples = std::max(1, newSubSamples);
    tickBits = newTickBits;
    const int bits = tickBits >= 0 ? 29 - tickBits : 24;
    fieldBits = bits / subSamples;
    partial = 0;
    partialCount = 0;
    first = true;
    lastFields = 0;
    heldTicks = 0;
    group.clear();
    triggerPending = false;
}

int CaptureMemoryEncoder::SampleBytes() const
{
    switch (form) {
    case Form::Packed:
        return std::max(1, channels / 8);
    case Form::Words64:
        return 8;
    case Form::Blocks128:
        return 16;
    default:
        return 4;
    }
}

void CaptureMemoryEncoder::PutWord(std::vector<uint8_t> &out, uint32_t word)
{
    PutLe(out, &word, 4);
}

void CaptureMemoryEncoder::EmitTicks(std::vector<uint8_t> &out, uint64_t ticks)
{
    const uint64_t maxGap = tickBits >= 0 ? 0x1FFFFFFFu : kMaxGap;
    while (ticks > 0) {
        const uint64_t step = std::min(ticks, maxGap);
        PutWord(out, kGapBit | static_cast<uint32_t>(step));
        ticks -= step;
    }
}

void CaptureMemoryEncoder::Encode(const SampleRow *rows, size_t count, std::vector<uint8_t> &out)
{
    const uint32_t fieldMask = fieldBits >= 32 ? 0xFFFFFFFFu : (1u << fieldBits) - 1;
    for (size_t n = 0; n < count; ++n) {
        const SampleRow &row = rows[n];
        switch (form) {
        case Form::Packed: {
            const uint32_t mask = channels >= 32 ? 0xFFFFFFFFu : (1u << channels) - 1;
            const uint32_t value = static_cast<uint32_t>(row.lo) & mask;
            partial = channels >= 32 ? value : (partial << channels) | value;
            if (++partialCount == 32 / channels) {
                PutWord(out, partial);
                partial = 0;
                partialCount = 0;
            }
            break;
        }
        case Form::Words64: {
            const uint64_t lo = protocolMap ? (row.lo & 0xFFFFFFFFull) | (row.lo >> 36 << 32) | (row.hi << 60) : row.lo;
            const uint64_t word = (lo >> 32) | (lo << 32);
            PutLe(out, &word, 8);
            break;
        }
        case Form::Blocks128:
            for (int w = 3; w >= 0; --w) {
                const uint32_t word = Low32(row, w);
                PutWord(out, word);
            }
            break;
        case Form::Transitional: {
            group.push_back(static_cast<uint32_t>(row.lo) & fieldMask);
            if (static_cast<int>(group.size()) < subSamples)
                break;
            uint32_t fields = 0;
            bool steady = true;
            for (uint32_t v : group) {
                fields = (fields << fieldBits) | v;
                steady = steady && v == (lastFields & fieldMask);
            }
            group.clear();
            // Only a word whose every sub-sample repeats the last level may be
            // left out: the reader compares sub-sample by sub-sample.
            if (!first && steady && !triggerPending) {
                ++heldTicks;
                break;
            }
            // The tick field counts base periods since the previous word;
            // what does not fit goes into gap words first.
            const uint64_t tickMax = tickBits >= 0 ? (tickBits ? (1u << tickBits) - 1 : 0) : 31;
            uint64_t ticks = first ? 0 : heldTicks + 1;
            if (ticks > tickMax) {
                EmitTicks(out, ticks - tickMax);
                ticks = tickMax;
            }
            uint32_t word = sampleBit ? kSampleBit : 0;
            if (tickBits >= 0)
                word |= static_cast<uint32_t>(ticks) << (29 - tickBits) | fields;
            else
                word |= static_cast<uint32_t>(ticks) << 24 | fields;
            if (triggerPending) {
                word |= kTriggerBit;
                triggerPending = false;
            }
            PutWord(out, word);
            first = false;
            lastFields = fields;
            heldTicks = 0;
            break;
        }
        }
    }
}

void CaptureMemoryEncoder::Flush(std::vector<uint8_t> &out)
{
    if (form == Form::Transitional && heldTicks > 0) {
        EmitTicks(out, heldTicks);
        heldTicks = 0;
    }
}
