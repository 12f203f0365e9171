#include "instrument/StateSampler.h"

#include <algorithm>
#include <cstring>

namespace {

uint64_t U64(const std::vector<uint8_t> &block, size_t at)
{
    uint64_t value = 0;
    std::memcpy(&value, block.data() + at, sizeof value);
    return value;
}

constexpr size_t kBlockSize = 36;
constexpr size_t kScanBlock = 4096;

} // namespace

bool StateSampler::Setup(const std::vector<uint8_t> &block)
{
    enabled = false;
    if (block.size() != kBlockSize)
        return false;
    rising = block[0];
    falling = block[1];
    always = block[2];
    a1 = U64(block, 4);
    a0 = U64(block, 12);
    b1 = U64(block, 20);
    b0 = U64(block, 28);
    enabled = (rising | falling | always) != 0;
    return enabled;
}

bool StateSampler::QualifierHolds(int clock, uint64_t lines) const
{
    const auto holds = [&](uint64_t mayBe1, uint64_t mayBe0) {
        for (int i = 0; i < 8; ++i) {
            const int bit = 8 * clock + i;
            const bool one = (lines >> i) & 1;
            if (!((one ? mayBe1 : mayBe0) >> bit & 1))
                return false;
        }
        return true;
    };
    if (holds(a1, a0))
        return true;
    const uint64_t own = uint64_t(0xFF) << (8 * clock);
    return ((b1 | b0) & own) != 0 && holds(b1, b0);
}

bool StateSampler::Takes(const SampleRow *before, const SampleRow &now) const
{
    for (int u = 0; u < 8; ++u) {
        const uint8_t bit = uint8_t(1u << u);
        bool event = (always & bit) != 0;
        if (!event && before && ((rising | falling) & bit)) {
            const bool was = (before->lo >> u) & 1;
            const bool is = (now.lo >> u) & 1;
            event = ((rising & bit) && !was && is) || ((falling & bit) && was && !is);
        }
        if (event && QualifierHolds(u, now.lo & 0xFF))
            return true;
    }
    return false;
}

size_t StateSampler::Next(const TrafficGenerator &generator, Cursor &cursor, size_t count, SampleRow *out,
                          uint64_t *samples) const
{
    std::vector<SampleRow> rows(kScanBlock);
    size_t found = 0;
    uint64_t looked = 0;
    while (found < count && !cursor.stopped) {
        generator.Render(cursor.traffic, kScanBlock, rows.data());
        size_t i = 0;
        for (; i < kScanBlock && found < count; ++i) {
            const uint64_t t = cursor.traffic + i;
            if (Takes(t == 0 ? nullptr : (i == 0 ? &cursor.before : &rows[i - 1]), rows[i])) {
                if (samples)
                    samples[found] = t;
                out[found++] = rows[i];
                cursor.last = rows[i];
                ++cursor.taken;
                looked = 0;
            } else {
                ++looked;
            }
        }
        cursor.before = rows[i - 1];
        cursor.traffic += i;
        cursor.stopped = looked >= kStoppedAfter;
    }
    std::fill(out + found, out + count, cursor.last);
    return found;
}

bool StateSampler::Skip(const TrafficGenerator &generator, Cursor &cursor, uint64_t count) const
{
    std::vector<SampleRow> rows(kScanBlock);
    while (count > 0) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(count, kScanBlock));
        const size_t found = Next(generator, cursor, n, rows.data());
        if (found < n)
            return false;
        count -= n;
    }
    return true;
}
