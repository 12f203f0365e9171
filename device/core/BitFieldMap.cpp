/*
 * Turns a bit layout into steps per group and applies them to raw records. BuildBitFieldMap
 * appends steps and GroupValue ORs their results together. Building does not empty the lists, so a
 * map that is used again has to go through Clear first. The record size is left alone by all
 * three.
 */
#include "device/core/BitFieldMap.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {
// Shifting a 64-bit value by 64 is undefined, hence the separate case.
quint64 MaskOf(int bits)
{
    return bits >= 64 ? ~quint64(0) : (quint64(1) << bits) - 1;
}
} // namespace

void BitFieldMap::Clear()
{
    for (auto &steps : groups) {
        steps.clear();
        steps.shrink_to_fit();
    }
    groupCount = 0;
}

quint64 BitFieldMap::GroupValue(int g, const quint8 *data, int size) const
{
    quint64 value = 0;
    for (const Step &step : groups[g]) {
        quint64 word = 0;
        if (step.offset >= 0 && step.offset < size) {
            quint8 bytes[8] = {};
            std::memcpy(bytes, data + step.offset, size_t(std::min(8, size - step.offset)));
            word = qFromLittleEndian<quint64>(bytes);
        }
        // Shifts outside 0 to 63 are undefined in C++; such a step adds nothing.
        if (step.rightShift < 0 || step.rightShift >= 64 || step.leftShift < 0 || step.leftShift >= 64)
            continue;
        value |= ((word >> step.rightShift) & step.mask) << step.leftShift;
    }
    return value;
}

void BuildBitFieldMap(BitFieldMap *map, int groups, int bits, int startByte, int skipBits, bool adjust,
                      bool highRate)
{
    int word = 0;
    int left = 32;
    const int count = std::min(groups, int(BitFieldMap::kMaxGroups));
    map->groupCount = count;
    for (int g = 0; g < count; ++g) {
        int need = bits;
        while (need > 0) {
            int take = std::min(need, left);
            // With 20-bit groups and no skip, group 1 takes 12 bits (right 0, left 8), then 8 bits
            // of the next word (right 24, left 0).
            BitFieldMap::Step step{startByte + 4 * word, left - take + skipBits, need - take, MaskOf(take)};
            int rest = need - take;
            if (adjust) {
                if ((highRate && groups == 8) || rest >= 32) {
                    step.leftShift = rest + 4;
                } else if (need > 32) {
                    // A 40-bit group at a word start first takes only its top 8 bits (right 24,
                    // left 36); the other 32 follow as 24 and 8 bits.
                    take = need - 32;
                    step = {startByte + 4 * word, left - take + skipBits, 36, MaskOf(take)};
                    rest = 32;
                }
            }
            map->groups[g].push_back(step);
            left -= take;
            if (left <= 0) {
                ++word;
                left = 32 - skipBits;
                // A skip of a whole word or more would never take a bit.
                if (left <= 0)
                    return;
            }
            need = rest;
        }
    }
}
