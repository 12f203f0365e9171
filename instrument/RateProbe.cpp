/*
 * Turns generated channel traffic into capture blocks of 32-bit transitional words. Arm sets the
 * traffic generator up and rewinds the cursor, and must run before NextBlock. NextBlock renders
 * rows from the cursor on, writes a word where the levels change, and leaves the cursor at the
 * first sample it did not encode, so that successive blocks join up.
 */
#include "instrument/RateProbe.h"

#include <algorithm>

namespace {
constexpr uint32_t kGapBit = 0x80000000u;
constexpr uint64_t kGapTicks = 0xFFFFFF;
constexpr uint64_t kWordTicks = 31;
constexpr int kTickShift = 24;
constexpr size_t kRenderRows = 4096;
} // namespace

bool RateProbe::Arm(const TrafficDescription &traffic, uint64_t sampleRate, int bit, size_t bytes)
{
    cursor = 0;
    lineBit = bit;
    // Room for the lead-in and at least 16 words, so NextBlock's subtraction cannot wrap below
    // zero.
    blockBytes = std::max(bytes, kLeadInBytes + 64);
    std::string error;
    if (generator.Setup(traffic, sampleRate, &error))
        return true;
    TrafficDescription quiet;
    quiet.seed = traffic.seed;
    generator.Setup(quiet, sampleRate, &error);
    return false;
}

void RateProbe::AppendWord(std::vector<uint8_t> &block, uint32_t word) const
{
    for (int i = 0; i < 4; ++i)
        block.push_back(static_cast<uint8_t>(word >> (8 * i)));
}

uint32_t RateProbe::Levels(const SampleRow &row) const
{
    if (lineBit >= kWideLineBit)
        return 0;
    uint32_t value = 0;
    // Stops below the tick bits: line bit 20 leaves room for channels 0 to 3.
    for (int c = 0; lineBit + c < kTickShift; ++c) {
        if (row.Level(c))
            value |= 1u << (lineBit + c);
    }
    return value;
}

std::vector<uint8_t> RateProbe::NextBlock()
{
    std::vector<uint8_t> block(kLeadInBytes, kLeadInByte);
    block.reserve(blockBytes);
    const size_t wordBudget = (blockBytes - kLeadInBytes) / 4;
    const uint64_t length = generator.SerialLength();
    std::vector<SampleRow> rows(kRenderRows);
    size_t words = 0;
    uint32_t last = 0;
    uint64_t pending = 0; // ticks since the last word
    // Stopping 8 words short leaves room for the gap words after the loop.
    for (uint64_t done = 0; done < kWindowSamples && words + 8 < wordBudget;) {
        // The traffic repeats: render up to its end, then from its start.
        if (length > 0 && cursor >= length)
            cursor = 0;
        size_t n = static_cast<size_t>(std::min<uint64_t>(kRenderRows, kWindowSamples - done));
        if (length > 0)
            n = static_cast<size_t>(std::min<uint64_t>(n, length - cursor));
        generator.Render(cursor, n, rows.data());
        size_t i = 0;
        for (; i < n && words + 8 < wordBudget; ++i) {
            const uint32_t value = Levels(rows[i]);
            if (done + i == 0) {
                // The block starts with the levels as they are.
                AppendWord(block, value);
                ++words;
                last = value;
                continue;
            }
            ++pending;
            if (value == last)
                continue;
            // A level word holds at most 31 ticks, so longer waits go ahead in gap words: a change
            // after 100 ticks gives a gap of 69, then a level word of 31.
            while (pending > kWordTicks) {
                const uint64_t gap = std::min(pending - kWordTicks, kGapTicks);
                AppendWord(block, kGapBit | static_cast<uint32_t>(gap));
                ++words;
                pending -= gap;
            }
            AppendWord(block, static_cast<uint32_t>(pending << kTickShift) | value);
            ++words;
            pending = 0;
            last = value;
        }
        // Counts just the samples encoded: a full block leaves the rest of the rows to the next
        // one.
        cursor += i;
        done += i;
    }
    // The quiet end of the window.
    while (pending > 0) {
        const uint64_t gap = std::min(pending, kGapTicks);
        AppendWord(block, kGapBit | static_cast<uint32_t>(gap));
        pending -= gap;
    }
    return block;
}
