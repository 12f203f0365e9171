#pragma once

// Writes firmware records as 32-bit words, the way the PA decoders read
// them (little-endian):
//   time word    bit 31 set, bits 0-23 ticks to add, nothing else;
//   data record  bit 29 clear; bits 0-23 data: the protocol's bits below
//                its line bit, the level of channel c at bit line bit + c;
//   special      bit 29 set, kind in bits 12-15, value in bits 0-11;
//   both         bit 30: data were lost before this record.
// The ticks since the previous word go into bits 24-28 (up to 31; longer
// stretches first get time words). A line bit of 25 or more is the wide
// form: the data are the low S bits, the ticks the bits from S to 28, and no
// level bits fit; from 29 on the whole 29-bit field is ticks.

#include <cstdint>
#include <vector>

class PaRecordWriter
{
public:
    static constexpr uint32_t kTimeWord = 0x80000000u;
    static constexpr uint32_t kLostBit = 0x40000000u;
    static constexpr uint32_t kSpecialBit = 0x20000000u;
    static constexpr uint32_t kMaxTimeWordTicks = 0xFFFFFF;
    static constexpr int kWideLineBit = 25;

    explicit PaRecordWriter(int lineBit = 0) { Setup(lineBit); }
    void Setup(int lineBit);

    int LineBit() const { return lineBit; }
    bool Wide() const { return lineBit >= kWideLineBit; }
    // The bits a record's protocol data may use.
    uint32_t DataMask() const { return dataMask; }
    // The data bits of channels 0 to 63 (bit c of `levels`), where the form
    // has room for them.
    uint32_t LevelBits(uint64_t levels) const;

    // Time passes before the next record.
    void AddTicks(uint64_t ticks) { pending += ticks; }
    uint64_t PendingTicks() const { return pending; }
    // The next record (not a time word) carries the overflow bit.
    void MarkLost() { lost = true; }

    void Data(uint32_t protocolBits, uint32_t levelBits, std::vector<uint32_t> &out);
    // A data record whose data word is 0.
    void Empty(std::vector<uint32_t> &out) { Data(0, 0, out); }
    void Special(int kind, uint32_t value, std::vector<uint32_t> &out);
    // A word as given; the time before it goes into time words first.
    void Raw(uint32_t word, std::vector<uint32_t> &out);
    // The rest of the time as time words (the stream's end).
    void FlushTime(std::vector<uint32_t> &out);

private:
    void Emit(uint32_t body, std::vector<uint32_t> &out);
    void TimeWords(uint64_t keep, std::vector<uint32_t> &out);

    int lineBit = 0;
    int tickShift = 24;
    uint64_t tickMax = 31;
    uint32_t dataMask = 0xFFFFFF;
    uint64_t pending = 0;
    bool lost = false;
};
