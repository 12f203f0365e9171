#pragma once

#include "trigger/core/TrigRecord.h"

#include <QtGlobal>

// One SPI event of the clause program as the record keeps it (entry i at
// 351 + 35 i, its direction at 112 + i and word count at 120 + i): up to
// eight words of the word size with their care masks (word 1 first here;
// the entry's bit streams hold word n in their lowest bits), the
// direction, and the fixed word offset.
struct SPITriggerEvent
{
    enum Direction : quint8
    {
        Mosi = 0,
        MisoDelayed = 1,
        Dual = 2,
        DualDelayed = 3,
    };

    static constexpr int kWords = 8;
    static constexpr int kStreamBits = 128;
    // The entry's end position has 12 bits: the last frame bit an event
    // at a fixed offset can reach.
    static constexpr int kLastBit = 4095;

    quint8 direction = Mosi;
    bool fixedOffset = false;
    quint16 offset = 0; // in words
    quint32 words[kWords] = {};
    quint32 care[kWords] = {};
    int wordSize = 8;

    // The largest fixed offset at a word size: the first word still ends
    // at bit 4095 at the latest.
    static int MaxOffset(int wordSize);
    // Whether word k (0 first) is stored: it lies within the 128 stream
    // bits and, at a fixed offset, ends at bit 4095 at the latest.
    static bool WordFits(int k, int wordSize, bool fixedOffset, int offset);
    // The entry's word count: 1 + the last stored word whose care is not 0.
    int WordCount() const;
    // Writes entry i, its direction and word count (the enable bit is the
    // object's); words that do not fit are not stored.
    void Store(TrigRecord &record, int i) const;
    // Reads entry i at the record's word size (none outside 1-32: no words,
    // offset 0); a direction above 3 reads as MOSI.
    void Load(const TrigRecord &record, int i);
};
