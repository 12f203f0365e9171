#pragma once

#include <QtGlobal>

#include <vector>

// How to pull the channel groups out of a fixed-size raw record: per group a
// list of steps, each taking bits of the little-endian uint64 at a byte
// offset. Bits are taken most significant first within each 32-bit word.
struct BitFieldMap
{
    static constexpr int kMaxGroups = 8;

    struct Step
    {
        qint32 offset;
        qint32 rightShift;
        qint32 leftShift;
        quint64 mask;
    };

    qint32 recordSize = 0;
    qint32 groupCount = 0;
    std::vector<Step> groups[kMaxGroups];

    void Clear();
    // The value of group g of the bytes at data (size bytes available);
    // bytes a step would read beyond size count as zero.
    quint64 GroupValue(int g, const quint8 *data, int size) const;
};

// Lays out G groups of B bits from byte startByte on, skipping K bits at the
// top of every word after the first. With adjust, a group moves up by 4 bits
// (8 groups at high rate), and a group wider than 32 bits keeps its low 32
// bits in bits 0 to 31 and its top bits from bit 36 on.
void BuildBitFieldMap(BitFieldMap *map, int groups, int bits, int startByte, int skipBits, bool adjust,
                      bool highRate);
