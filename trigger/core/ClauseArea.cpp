/*
 * Gives byte-level access to a trigger record and packs its clause area into the program bytes.
 * Dialog values pass through the exchange functions, which save or load depending on a flag and
 * turn timer delays into ticks of a rate derived from the sample rate. Packing then regroups the
 * bits: the area holds one block per state, while the program mostly holds one byte per flag with
 * a bit for each state. The sample rate must be in the record before a timer is exchanged.
 */
#include "trigger/core/ClauseArea.h"

#include <cmath>
#include <cstring>

namespace ClauseArea {

quint8 *Bytes(TrigRecord &record)
{
    return reinterpret_cast<quint8 *>(&record);
}

const quint8 *Bytes(const TrigRecord &record)
{
    return reinterpret_cast<const quint8 *>(&record);
}

quint16 ReadU16(const quint8 *p)
{
    // Assembling the value from bytes makes it independent of the alignment of p and of the byte
    // order of the host.
    return quint16(p[0] | p[1] << 8);
}

quint32 ReadU32(const quint8 *p)
{
    return quint32(ReadU16(p)) | quint32(ReadU16(p + 2)) << 16;
}

quint64 ReadU64(const quint8 *p)
{
    return quint64(ReadU32(p)) | quint64(ReadU32(p + 4)) << 32;
}

void WriteU16(quint8 *p, quint16 v)
{
    p[0] = quint8(v);
    p[1] = quint8(v >> 8);
}

void WriteU32(quint8 *p, quint32 v)
{
    WriteU16(p, quint16(v));
    WriteU16(p + 2, quint16(v >> 16));
}

void WriteU64(quint8 *p, quint64 v)
{
    WriteU32(p, quint32(v));
    WriteU32(p + 4, quint32(v >> 32));
}

void ResetRecord(TrigRecord &record, bool keepSampleRate)
{
    // Saved first, because the memset clears it along with everything else.
    const quint64 rate = record.SampleRate;
    std::memset(&record, 0, sizeof record);
    if (keepSampleRate)
        record.SampleRate = rate;
    record.RecordSize = quint16(TrigRecord::kSize);
    record.CodeWord = TrigRecord::kResetCode;
}

void SyncRecordRate(bool loading, TrigRecord &record)
{
    if (!loading)
        WriteU64(Bytes(record) + kSecondRate, record.SampleRate);
}

quint64 CounterRate(quint64 sampleRate)
{
    if (sampleRate <= 200000000ull)
        return sampleRate;
    // 500 MHz gives 250 MHz, while 400 MHz gives 300 MHz.
    return sampleRate % 250000000ull == 0 ? 250000000ull : 300000000ull;
}

quint64 TickPeriodNs(quint64 sampleRate)
{
    const quint64 rate = CounterRate(sampleRate);
    if (rate == 0)
        return 0;
    // Rounded down: 300 MHz gives 3 ns and 250 MHz gives 4 ns. A nonzero rate is at most 300 MHz
    // here, so the period is then at least 3 and can be divided by.
    return quint64(std::trunc(1e9 / double(rate)));
}

namespace {

void ExchangeEnable(bool save, TrigRecord &record, int k, bool *enabled)
{
    quint8 &bits = Bytes(record)[kCounterTimerEnable];
    // Only bit k changes; the other bits of the byte are kept. As counter k and timer k share the
    // bit, the one saved last decides it.
    if (save)
        bits = quint8((bits & ~(1u << k)) | (*enabled ? 1u << k : 0));
    else
        *enabled = bits & (1u << k);
}

} // namespace

void ExchangeCounter(bool save, TrigRecord &record, int index, quint32 *count, bool *enabled)
{
    const int k = index - 8;
    // An index outside 8 and 9 leaves the record and the caller's variables as they were.
    if (k < 0 || k > 1 || !count || !enabled)
        return;
    quint8 *p = Bytes(record) + kArea + kCounterLoops + 4 * k;
    if (save)
        WriteU32(p, *count);
    else
        *count = ReadU32(p);
    ExchangeEnable(save, record, k, enabled);
}

void ExchangeTimer(bool save, TrigRecord &record, int index, quint64 *delayNs, bool *enabled)
{
    const int k = index - 10;
    if (k < 0 || k > 1 || !delayNs || !enabled)
        return;
    const quint64 period = TickPeriodNs(record.SampleRate);
    quint8 *p = Bytes(record) + kArea + kTimerTicks + 8 * k;
    // The division drops a remainder: at 400 MHz the period is 3, so 100 ns is stored as 33 ticks
    // and loads as 99 ns. The ticks mean another delay once the sample rate changes.
    if (save)
        WriteU64(p, period ? *delayNs / period : 0);
    else
        *delayNs = period * ReadU64(p);
    ExchangeEnable(save, record, k, enabled);
}

namespace {

int Bit(quint16 flags, int bit)
{
    return (flags >> bit) & 1;
}

} // namespace

// Reads 88 bytes from area and writes 89 to out; the two must not overlap, since out is cleared
// before area is read.
void PackClauseProgram(const quint8 *area, quint8 *out, bool extended)
{
    // The flag bytes below are built up with |=, so they have to start at zero.
    std::memset(out, 0, kProgramSize);
    out[0] = area[0];
    out[1] = area[1];
    out[2] = area[2];

    quint16 flagsA[kFullStates];
    quint16 flagsB[kFullStates];
    quint8 nextA[kStates];
    quint8 link[kStates];
    for (int s = 0; s < kFullStates; ++s) {
        const quint8 *st = area + FullState(s);
        flagsA[s] = ReadU16(st + kFlagsA);
        flagsB[s] = ReadU16(st + kFlagsB);
        nextA[s] = quint8((flagsA[s] >> kNextShift) & 0x0F);
        link[s] = st[kLink] & 0x0F;
        out[3 + 2 * s] = st[kMaskA];
        out[4 + 2 * s] = quint8(flagsA[s] & 0x0F);
        out[61 + 2 * s] = st[kMaskB];
        out[62 + 2 * s] = quint8(flagsB[s] & 0x0F);
        // From here each flag gets its own byte, with state s in bit s. Flags A go to bytes 19 to
        // 39 and flags B to byte 77 and bytes 82 to 86.
        out[19] |= quint8(Bit(flagsA[s], 8) << s);
        out[31] |= quint8(Bit(flagsA[s], 9) << s);
        out[33] |= quint8(Bit(flagsA[s], 14) << s);
        out[35] |= quint8(Bit(flagsA[s], 15) << s);
        out[37] |= quint8(Bit(flagsA[s], 10) << s);
        out[39] |= quint8(Bit(flagsA[s], 11) << s);
        out[77] |= quint8(Bit(flagsB[s], 8) << s);
        out[82] |= quint8(Bit(flagsB[s], 9) << s);
        out[83] |= quint8(Bit(flagsB[s], 14) << s);
        out[84] |= quint8(Bit(flagsB[s], 15) << s);
        out[85] |= quint8(Bit(flagsB[s], 10) << s);
        out[86] |= quint8(Bit(flagsB[s], 11) << s);
    }
    quint8 shortFlags[2];
    for (int k = 0; k < 2; ++k) {
        // A short state has two bytes: the next state and the link share the first, the flags fill
        // the second. Its flags go into the even byte after the one for states 0 to 7, with state
        // 8 in bit 0 and state 9 in bit 1.
        const quint8 *st = area + ShortState(k);
        nextA[8 + k] = st[0] & 0x0F;
        link[8 + k] = st[0] >> 4;
        shortFlags[k] = st[1];
        out[32] |= quint8((shortFlags[k] & 1) << k);
        out[34] |= quint8(((shortFlags[k] >> 5) & 1) << k);
        out[36] |= quint8(((shortFlags[k] >> 6) & 1) << k);
        out[38] |= quint8(((shortFlags[k] >> 1) & 1) << k);
        out[40] |= quint8(((shortFlags[k] >> 2) & 1) << k);
    }
    // The next-state nibbles: the first state's beside state 0's, then two
    // states per byte.
    out[20] = quint8((area[kFirstState] & 0x0F) | nextA[0] << 4);
    // The first-state nibble shifts the pairing by one: byte 21 holds states 1 and 2, byte 24
    // states 7 and 8, and state 9 is left alone in byte 25. The links and the next states of flags
    // B pair from state 0 instead.
    for (int i = 0; i < 4; ++i)
        out[21 + i] = quint8(nextA[1 + 2 * i] | nextA[2 + 2 * i] << 4);
    out[25] = nextA[9];
    for (int i = 0; i < 5; ++i)
        out[26 + i] = quint8(link[2 * i] | link[2 * i + 1] << 4);
    for (int i = 0; i < 4; ++i)
        out[78 + i] = quint8(((flagsB[2 * i] >> kNextShift) & 0x0F) | ((flagsB[2 * i + 1] >> kNextShift) & 0x0F) << 4);

    // The program carries 15 bits of a count, so 32767 is the largest that passes unchanged.
    // Timers pass 48 bits, six bytes each, low byte first.
    const quint32 counter1 = ReadU32(area + kCounterLoops) & 0x7FFF;
    const quint32 counter2 = ReadU32(area + kCounterLoops + 4) & 0x7FFF;
    WriteU16(out + 45, quint16(counter1));
    WriteU16(out + 47, quint16(counter2));
    const quint64 timer1 = ReadU64(area + kTimerTicks);
    const quint64 timer2 = ReadU64(area + kTimerTicks + 8);
    for (int i = 0; i < 6; ++i) {
        out[49 + i] = quint8(timer1 >> (8 * i));
        out[55 + i] = quint8(timer2 >> (8 * i));
    }

    if (extended) {
        out[41] = 0xFF;
        out[42] = 0xFF;
        quint16 stored = 0;
        // State 7 lands in bit 8, which is why this takes a 16-bit word.
        for (int s = 0; s < kFullStates; ++s)
            stored |= quint16(Bit(flagsA[s], 12) << (s + 1));
        WriteU16(out + 43, stored);
        out[87] = 0xFF;
        unsigned b88 = 0;
        for (int s = 0; s < kFullStates; ++s)
            b88 |= unsigned((flagsB[s] >> 12) & 3) << s;
        out[88] = quint8(b88);
    }
}

QByteArray PackClauseProgram(const TrigRecord &record, bool extended)
{
    QByteArray out(kProgramSize, '\0');
    PackClauseProgram(Bytes(record) + kArea, reinterpret_cast<quint8 *>(out.data()), extended);
    return out;
}

} // namespace ClauseArea

quint8 MapTrigChannel(qint32 channel, bool map, bool highRate)
{
    if (!map)
        return quint8(channel);
    if (channel < 0)
        return 0xFF;
    if (highRate)
        return channel < 4 ? 0xFF : quint8(channel - 4);
    if (channel < 32)
        return quint8(channel);
    if (channel < 36)
        return 0xFF;
    // Closes the gap of the four channels: 31 stays 31 and 36 becomes 32.
    return quint8(channel - 4);
}
