/*
 * Converts one SPI event between its word arrays and its packed record entry. Store finds the word
 * count with WordCount, which relies on WordFits, and packs values and care masks into two
 * parallel bit streams with the last word lowest. Load unpacks them in the same order, using the
 * word size held once in the record for all events. A fixed offset is not stored as such but as
 * the frame bit where the last word ends, so Load works it out again from that position and the
 * word count.
 */
#include "trigger/protocol/spi/core/SPITriggerEvent.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/spi/core/SPITriggerRecord.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr quint8 kFixedBit = 1u << 3;
constexpr quint8 kDualBit = 1u << 4;
constexpr quint8 kDelayedBit = 1u << 5;
constexpr int kValueStream = 3;
constexpr int kCareStream = 19;
constexpr int kStreamBytes = 16;

quint32 SpiWordMask(int bits)
{
    // Shifting a 32-bit value by 32 is undefined, so the full size has its own case. 12 bits give
    // 0xFFF.
    return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
}

// Only sets bits, so the target range must be zero beforehand. Bits run from the lowest up: stream
// position 12 is bit 4 of byte 1.
void PutStreamBits(quint8 *stream, int at, quint32 value, int bits)
{
    for (int k = 0; k < bits; ++k) {
        if ((value >> k) & 1u)
            stream[(at + k) / 8] |= quint8(1u << ((at + k) % 8));
    }
}

quint32 TakeStreamBits(const quint8 *stream, int at, int bits)
{
    quint32 value = 0;
    for (int k = 0; k < bits; ++k)
        value |= quint32((stream[(at + k) / 8] >> ((at + k) % 8)) & 1u) << k;
    return value;
}

} // namespace

int SPITriggerEvent::MaxOffset(int wordSize)
{
    // With 12-bit words this is 4096 / 12 - 1 = 340, whose first word ends at bit 4091.
    return wordSize >= 1 ? (kLastBit + 1) / wordSize - 1 : 0;
}

bool SPITriggerEvent::WordFits(int k, int wordSize, bool fixedOffset, int offset)
{
    // The stream limit cuts long words short: at 32 bits only words 0 to 3 fit.
    if (wordSize < 1 || k < 0 || k >= kWords || (k + 1) * wordSize > kStreamBits)
        return false;
    return !fixedOffset || (offset + k + 1) * wordSize - 1 <= kLastBit;
}

// Searches from the end, so trailing "don't care" words are dropped but gaps are counted: care on
// words 0 and 2 alone gives 3. An unusable word size gives 0.
int SPITriggerEvent::WordCount() const
{
    const int w = SPITriggerRecord::UsableWordSize(wordSize);
    for (int k = kWords - 1; k >= 0; --k) {
        if ((care[k] & SpiWordMask(w)) != 0 && WordFits(k, w, fixedOffset, offset))
            return k + 1;
    }
    return 0;
}

void SPITriggerEvent::Store(TrigRecord &record, int i) const
{
    if (i < 0 || i >= kWords)
        return;
    quint8 *b = ClauseArea::Bytes(record);
    quint8 *e = b + SPITriggerRecord::kEntries + SPITriggerRecord::kEntrySize * i;
    const bool delayed = direction == MisoDelayed || direction == DualDelayed;
    const bool dual = direction == Dual || direction == DualDelayed;
    // Replaces only the offset, dual and delayed bits and keeps the rest of the byte.
    e[0] = quint8((e[0] & ~(kFixedBit | kDualBit | kDelayedBit)) | (delayed ? kDelayedBit : 0) |
                  (dual ? kDualBit : 0) | (fixedOffset ? kFixedBit : 0));
    const int w = SPITriggerRecord::UsableWordSize(wordSize);
    const int n = WordCount();
    // Clears both streams in one go, as the care stream starts right after the 16 value bytes.
    // PutStreamBits depends on it.
    std::memset(e + kValueStream, 0, 2 * kStreamBytes);
    // Word n in the lowest bits, word 1 ending at bit n w - 1.
    for (int k = 0; k < n; ++k) {
        // Three 8-bit words go to bits 16, 8 and 0, the first word highest.
        const int at = (n - 1 - k) * w;
        const quint32 mask = care[k] & SpiWordMask(w);
        PutStreamBits(e + kValueStream, at, words[k] & mask, w);
        PutStreamBits(e + kCareStream, at, mask, w);
    }
    // Offset 2 with three 8-bit words ends at bit (2 + 3) * 8 - 1 = 39. Without a fixed offset or
    // any word the position is 0.
    quint16 end = 0;
    if (w > 0 && fixedOffset && n > 0)
        end = quint16(std::min((offset + n) * w - 1, int(kLastBit)));
    ClauseArea::WriteU16(e + 1, quint16((ClauseArea::ReadU16(e + 1) & 0xF000) | end));
    b[SPITriggerRecord::kDirectionBytes + i] = quint8(direction & 0x1F);
    b[SPITriggerRecord::kWordCountBytes + i] = quint8(n);
}

void SPITriggerEvent::Load(const TrigRecord &record, int i)
{
    if (i < 0 || i >= kWords)
        return;
    const quint8 *b = ClauseArea::Bytes(record);
    const quint8 *e = b + SPITriggerRecord::kEntries + SPITriggerRecord::kEntrySize * i;
    fixedOffset = e[0] & kFixedBit;
    wordSize = SPITriggerRecord::UsableWordSize(b[SPITriggerRecord::kWordSize] & 0x3F);
    const int w = wordSize;
    const int n = std::min<int>(b[SPITriggerRecord::kWordCountBytes + i], kWords);
    std::fill(std::begin(words), std::end(words), 0u);
    std::fill(std::begin(care), std::end(care), 0u);
    // Starts with the last word at bit 0 and moves up. It stops at bit 128 even if the stored
    // count asks for more, and words not reached stay 0.
    for (int k = n - 1, at = 0; w > 0 && k >= 0 && at + w <= kStreamBits; --k, at += w) {
        words[k] = TakeStreamBits(e + kValueStream, at, w);
        care[k] = TakeStreamBits(e + kCareStream, at, w);
    }
    const int end = ClauseArea::ReadU16(e + 1) & 0x0FFF;
    // Reverses the sum in Store: end 39 with three 8-bit words gives 40 / 8 - 3 = 2. An end too
    // small for the word count gives 0 instead of a negative offset.
    offset = w > 0 && fixedOffset && n > 0 ? quint16(std::max(0, (end + 1) / w - n)) : 0;
    direction = b[SPITriggerRecord::kDirectionBytes + i] & 0x1F;
    if (direction > DualDelayed)
        direction = Mosi;
}
