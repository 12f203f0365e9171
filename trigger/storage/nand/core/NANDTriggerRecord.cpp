/*
 * Builds and reads the option part of the NAND trigger record and derives the device block from
 * it. A record starts from MakeDefaultRecord or, for converted analyzer settings, from
 * FillFromProtocolSetting; both wipe it first, while WriteOptions changes an existing one. Timings
 * are kept twice, as picoseconds for the host and as packed bytes that depend on the trigger
 * clock. BuildDeviceBlock therefore works the packed bytes out again from the picoseconds and the
 * record's current sample rate.
 */
#include "trigger/storage/nand/core/NANDTriggerRecord.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/storage/nand/core/NANDTriggerEvent.h"
#include "trigger/storage/nand/core/NANDTriggerLayout.h"

#include <cmath>
#include <cstring>

using namespace NANDTriggerLayout;

namespace {

// The NAND module's parameter block: the fields the conversion reads, by
// their offsets from the start of the block.
namespace Param {
constexpr int kSampleRate = 16;    // u64
constexpr int kSlotFlags = 56;     // bit 0: probe in slot B
constexpr int kTriggerGroup = 406;
constexpr int kTriggerCheck = 407;
constexpr int kTriggerCount = 464; // u32
constexpr int kTriggerBytes = 468; // u32 x 8
constexpr int kTriggerMasks = 500; // u32 x 8
constexpr int kThreeByteRow = 532;
constexpr int kColumnCompared = 533;
constexpr int kDataCompare = 535;
constexpr int kDataOffset = 536;   // u32
constexpr int kDataValues = 544;    // u32 x 4
constexpr int kDataMasks = 560;    // u32 x 4
constexpr int kConfirmed = 576;
constexpr int kBusyCheck = 578;
constexpr int kBusyConfirmed = 579;
constexpr int kBusyTime = 584;     // double
constexpr int kBusyCommands = 592; // u32 x 4
constexpr int kBusyUnit = 624;     // u32: 1 microseconds, else milliseconds
constexpr int kClockPeriod = 632;  // double, ns
constexpr int kSamplePeriod = 640; // double, ns
constexpr int kIoTable = 5284;     // u32 x 16
constexpr int kX16Bus = 5352;         // u32
constexpr int kQuickSetup = 5356;  // u32
constexpr int kFirstIo = 5364;     // u32
constexpr int kControls = 5400;    // u32 x 7: CLE, ALE, RE#, WE#, CE#, R/B#, DQS
constexpr int kRevRe = 5460;
constexpr int kRevDqs = 5461;
constexpr int kRbUnused = 5462;
constexpr int kBusyEntryCommands = 5484; // u32 x 6, four command bytes each
constexpr int kDdrMode = 9820;
constexpr int kTreaStep = 9824;    // u32: (step + 1) x 5 ns
constexpr int kTdqsqStep = 9828;   // u32: (step + 1) x 0.5 ns

constexpr int kMaxTriggerBytes = 7; // a command and at most six address bytes
constexpr double kDefaultBusyTime = 250.0;
constexpr double kDefaultClockPeriod = 4.0;
constexpr double kDefaultSamplePeriod = 1.0;
constexpr int kDefaultTreaStep = 5;
// Control signal k falls back to channel 8 + k, just above the default I/O channels 0-7 of an
// 8-bit bus.
constexpr int kFirstDefaultControl = 8;
constexpr int kSlotB = 32;
} // namespace Param

// Reads of the parameter block that take the module's default for a
// field the block does not reach.
class ParamReader
{
public:
    // Keeps a reference, not a copy, so the block must outlive the reader.
    explicit ParamReader(const QByteArray &block) : m_block(block) {}

    quint8 Byte(int at, quint8 otherwise = 0) const
    {
        return Has(at, 1) ? quint8(m_block[at]) : otherwise;
    }
    quint32 U32(int at, quint32 otherwise = 0) const
    {
        return Has(at, 4) ? ClauseArea::ReadU32(Data() + at) : otherwise;
    }
    quint64 U64(int at, quint64 otherwise = 0) const
    {
        return Has(at, 8) ? ClauseArea::ReadU64(Data() + at) : otherwise;
    }
    double Double(int at, double otherwise) const
    {
        if (!Has(at, 8))
            return otherwise;
        // Copied bytewise because the field need not be aligned for a double inside the byte
        // array.
        double v;
        std::memcpy(&v, Data() + at, sizeof v);
        return v;
    }

private:
    bool Has(int at, int size) const { return at >= 0 && at + size <= m_block.size(); }
    const quint8 *Data() const { return reinterpret_cast<const quint8 *>(m_block.constData()); }

    const QByteArray &m_block;
};

// A period the settings page wrote: 0, negative or not a number takes the
// module's default.
double SanePeriod(double ns, double otherwise)
{
    // The result is used as a divisor, so 0, infinity and NaN must not get through.
    return std::isfinite(ns) && ns > 0 ? ns : otherwise;
}

quint32 ClampTiming(quint32 ps)
{
    return qMin<quint32>(ps, quint32(kMaxTimingPs));
}

// The converted record's timing byte: whole trigger clock periods and the
// remainder in sample periods; 0 becomes 0x20.
quint8 ConvertedTimingByte(double ns, double clockNs, double sampleNs)
{
    // 30 ns at a 4 ns clock and 1 ns samples is 7.5 periods: 7 whole ones in bits 0-4 and a
    // remainder of 2 samples in bits 5-7, giving 0x47. For 0.5 ns both parts are 0 and the result
    // is 0x20.
    const double x = ns / clockNs;
    double whole = std::floor(x);
    double f = std::floor((x - whole) * clockNs / sampleNs);
    // The remainder has three bits. When a clock period spans more than 8 samples it can reach 8
    // or more; one whole period is then added, and what is left is held to 7.
    if (f >= 8) {
        whole += 1;
        f -= 8;
    }
    const quint8 byte = quint8((quint32(whole) & 31) | (quint32(qBound(0.0, f, 7.0)) << 5));
    return byte ? byte : 0x20;
}

quint32 BusyTicks(double ns, double clockNs)
{
    // 250 ms at a 4 ns clock gives 62,500,000 ticks. A time that is negative, infinite or NaN
    // gives 0, and one too long for the 28-bit field is held at its largest value, so the enable
    // bit above is not disturbed.
    const double ticks = std::floor(ns / clockNs);
    if (!std::isfinite(ticks) || ticks <= 0)
        return 0;
    return ticks >= double(kBusyTicks) ? kBusyTicks : quint32(ticks);
}

void WriteFixedWords(quint8 *b)
{
    ClauseArea::WriteU32(b + kFixed548, kFixedWord);
    ClauseArea::WriteU32(b + kFixed554, kFixedWord);
}

} // namespace

namespace NANDTriggerRecord {

const ProtocolFamilyLayout &Layout()
{
    // The layout is a compile-time constant, so the assertions tie the record and block offsets
    // together during the build: 328 + 160 = 488, 488 + 75 = 563 and 137 + 75 = 212. Changing one
    // size means moving the parts behind it as well.
    static constexpr ProtocolFamilyLayout layout{kBlockSize,     kChannelWordCount, kChannelWords, kProtocolBytes,
                                                 kProtocolSize,  kEntries,          kEvents * kEntrySize};
    static_assert(layout.PackedSize() == kBlockSize, "the NAND block is its parts");
    static_assert(kBlockEntries == ProtocolBlock::kProtocolBytes + kProtocolSize, "NAND entries follow the options");
    static_assert(kEntries == kProtocolBytes + kProtocolSize, "the record's entries follow the options");
    static_assert(kChannelWords + 4 * kChannelWordCount == kProtocolBytes, "the options follow the channels");
    return layout;
}

quint64 TriggerClock(quint64 sampleRate)
{
    return ClauseArea::CounterRate(sampleRate ? sampleRate : 200000000ull);
}

qint64 ClockPeriodPs(quint64 sampleRate)
{
    // Whole picoseconds, rounded down: a 200 MHz trigger clock gives 5000, a 300 MHz one 3333.
    return qint64(1000000000000ull / TriggerClock(sampleRate));
}

quint8 TimingByte(qint64 ps, qint64 periodPs)
{
    if (periodPs <= 0)
        return 0;
    // Whole periods go in bits 0-4 and eighths of a period in bits 5-7. 21000 ps at a period of
    // 5000 is 4 periods and 1000 ps; an eighth is 625 ps, so f is 1 and the byte is 0x24.
    qint64 w = ps / periodPs;
    // Division truncates toward zero; this step makes it round down for negative times, so the
    // remainder is not negative.
    if (ps < 0 && ps % periodPs != 0)
        --w;
    const qint64 eighth = periodPs / 8;
    qint64 f = eighth > 0 ? (ps - w * periodPs) / eighth : 0;
    // The eighth is rounded down too, so a remainder can hold 8 of them. At 3333 ps an eighth is
    // 416, and a remainder of 3332 gives 8, which is carried as one more whole period.
    if (f >= 8) {
        w += f / 8;
        f %= 8;
    }
    return quint8((w & 31) | (f << 5));
}

void PackBusyCommands(const quint8 *commands, const quint8 *enabled, quint8 *out)
{
    // Slots ahead of the first enabled field take that field's command, and later disabled ones
    // repeat the last enabled command. With just fields 2 and 5 enabled, slots 0-4 hold command 2
    // and slots 5-7 hold command 5.
    int first = -1;
    for (int k = 0; k < 8 && first < 0; ++k) {
        if (enabled[k])
            first = k;
    }
    if (first < 0) {
        std::memset(out, 0xFF, 8);
        return;
    }
    quint8 last = commands[first];
    for (int k = 0; k < 8; ++k) {
        if (enabled[k])
            last = commands[k];
        out[k] = last;
    }
}

void UnpackBusyCommands(const quint8 *stored, quint8 *commands, quint8 *enabled)
{
    for (int k = 0; k < 8; ++k) {
        commands[k] = stored[k];
        enabled[k] = 1;
        // A byte that occurred earlier in the list is taken as filler and switched off. The list
        // 70 70 78 78 78 78 78 78 enables fields 0 and 2. Field 0 has nothing before it and is
        // always enabled.
        for (int j = 0; j < k; ++j) {
            if (stored[j] == stored[k])
                enabled[k] = 0;
        }
    }
}

void SetDefaultBusyCommands(quint8 *commands, quint8 *enabled, int count)
{
    static const quint8 kDefault[4] = {0x70, 0xFF, 0x78, 0x7B};
    for (int k = 0; k < count; ++k) {
        // Fields past the fourth are off and show 0x7B, the same byte PackBusyCommands would
        // repeat into them. Both arrays must hold at least count elements.
        commands[k] = k < 4 ? kDefault[k] : 0x7B;
        enabled[k] = k < 4 ? 1 : 0;
    }
}

void ResetBusyTimeEntries(quint8 *entries, int count)
{
    for (int j = 0; j < count; ++j) {
        quint8 *e = entries + kBusyEntrySize * j;
        // Bits 28-30 of the tick word belong to neither the count nor the enable flag and are
        // preserved.
        ClauseArea::WriteU32(e, ClauseArea::ReadU32(e) & ~(kBusyTicks | kBusyEnabled));
        std::memset(e + 4, 0, 4);
    }
}

void WriteOptions(TrigRecord &record, const NANDTrigOptions &options)
{
    quint8 *b = ClauseArea::Bytes(record);
    for (int j = 0; j < kBusyEntryCount; ++j) {
        quint8 *e = b + kBusyEntries + kBusyEntrySize * j;
        std::memcpy(e, options.busyEntries[j], kBusyEntrySize);
        // With the check off just the enable bits are cleared; ticks and commands stay in the
        // record, so the dialog can show them again later.
        if (!options.busyTimeOn)
            ClauseArea::WriteU32(e, ClauseArea::ReadU32(e) & ~kBusyEnabled);
    }
    quint8 o = options.rbNotMonitored ? 0 : kRbMonitored;
    o |= options.optionBit1 ? kOptionBit1 : 0;
    // Exactly one of the two DQS bits is set here. ReadOptions looks at kDqsNotUsed alone.
    o |= options.dqsUsed ? kDqsUsed : kDqsNotUsed;
    o |= options.ddrStartup ? kDdrStartup : 0;
    o |= options.x16 ? kX16 : 0;
    o |= options.reverseDqs ? kReverseDqs : 0;
    o |= options.reverseRe ? kReverseRe : 0;
    b[kOptions] = o;

    quint8 list[8];
    PackBusyCommands(options.busyCommands, options.busyEnabled, list);
    // The list goes to two places. The protocol bytes carry it while the check is on and 0xFF
    // otherwise, whereas the host copy at 122 keeps the commands in both cases, and ReadOptions
    // reads that copy.
    if (options.busyCommandsOn)
        std::memcpy(b + kBusySent, list, 8);
    else
        std::memset(b + kBusySent, 0xFF, 8);
    std::memcpy(b + kBusyList, list, 8);

    // Negative values are raised to 0 before the unsigned cast; they would otherwise turn into
    // huge numbers and end up at the 60000 ps limit.
    const quint32 trea = ClampTiming(quint32(qMax(0, options.treaPs)));
    const quint32 tdqsq = ClampTiming(quint32(qMax(0, options.tdqsqPs)));
    // The record's SampleRate must already be set, as the packed timing bytes below are counted in
    // its clock periods.
    const qint64 period = ClockPeriodPs(record.SampleRate);
    b[kTreaByte] = TimingByte(trea, period);
    b[kTdqsqByte] = TimingByte(tdqsq, period);
    WriteFixedWords(b);
    // The OR sets the low 15 bits and leaves bit 15 as it was.
    ClauseArea::WriteU16(b + kEndWord, ClauseArea::ReadU16(b + kEndWord) | kEndWordSaved);
    ClauseArea::WriteU32(b + kTreaPs, trea);
    ClauseArea::WriteU32(b + kTdqsqPs, tdqsq);
    // Clears just the three switches this function owns. The right-aligned bit has to survive,
    // since NANDTriggerEvent::Load picks the entry layout by it.
    quint8 s = quint8(b[kSwitches] & ~(kSwitchBusyCmds | kSwitchBusyTime | kSwitchQuickSetup));
    s |= options.busyCommandsOn ? kSwitchBusyCmds : 0;
    s |= options.busyTimeOn ? kSwitchBusyTime : 0;
    s |= options.quickSetup ? kSwitchQuickSetup : 0;
    b[kSwitches] = s;
    b[kModeByte] = quint8((b[kModeByte] & kModeKept) | kModeMark);
}

NANDTrigOptions ReadOptions(const TrigRecord &record)
{
    const quint8 *b = ClauseArea::Bytes(record);
    NANDTrigOptions options;
    for (int j = 0; j < kBusyEntryCount; ++j)
        std::memcpy(options.busyEntries[j], b + kBusyEntries + kBusyEntrySize * j, kBusyEntrySize);
    const quint8 o = b[kOptions];
    options.rbNotMonitored = !(o & kRbMonitored);
    options.optionBit1 = o & kOptionBit1;
    options.dqsUsed = !(o & kDqsNotUsed);
    options.ddrStartup = o & kDdrStartup;
    options.x16 = o & kX16;
    options.reverseDqs = o & kReverseDqs;
    options.reverseRe = o & kReverseRe;
    // Timings come from the picosecond words, not from the packed bytes, which are rounded and
    // tied to a clock. The clamp keeps a damaged word within the 0-60000 ps range of the sliders.
    options.treaPs = int(ClampTiming(ClauseArea::ReadU32(b + kTreaPs)));
    options.tdqsqPs = int(ClampTiming(ClauseArea::ReadU32(b + kTdqsqPs)));
    const quint8 s = b[kSwitches];
    options.busyCommandsOn = s & kSwitchBusyCmds;
    options.busyTimeOn = s & kSwitchBusyTime;
    options.quickSetup = s & kSwitchQuickSetup;
    UnpackBusyCommands(b + kBusyList, options.busyCommands, options.busyEnabled);
    return options;
}

void MakeDefaultRecord(TrigRecord &record, const QVector<int> &channels, int count)
{
    std::memset(&record, 0, sizeof record);
    quint8 *b = ClauseArea::Bytes(record);
    ClauseArea::WriteU32(b, kHeadWord);
    WriteSingleStateProgram(record);
    // Limited by the caller's count, the list length and the 40 channel words; a negative count
    // writes none.
    const int n = qBound(0, qMin(count, channels.size()), kChannelWordCount);
    for (int k = 0; k < n; ++k)
        SetProtocolChannelWord(record, Layout(), k, channels[k]);
    b[kOptions] = kRbMonitored | kDqsNotUsed;
    WriteFixedWords(b);
}

void FillFromProtocolSetting(TrigRecord &record, const QByteArray &settings)
{
    using namespace Param;
    const ParamReader p(settings);
    // The record is wiped, so whatever the settings do not supply below is 0.
    std::memset(&record, 0, sizeof record);
    quint8 *b = ClauseArea::Bytes(record);
    ClauseArea::WriteU32(b, kHeadWord);
    record.SampleRate = p.U64(kSampleRate);
    ClauseArea::WriteU64(b + ClauseArea::kSecondRate, record.SampleRate);

    const bool x16 = p.U32(kX16Bus, 0) != 0;
    // The field is inverted, and a block too short to hold it means a 3-byte row.
    const bool fourByteRow = p.Byte(kThreeByteRow, 1) == 0;
    const bool column = p.Byte(kColumnCompared) != 0;
    b[kOptions] = x16 ? kX16 : 0;
    b[kFourByteRows] = fourByteRow ? 1 : 0;
    b[kColumnOn] = column ? 1 : 0;

    // Channels; a probe in slot B numbers its channels from 32.
    const bool slotB = p.Byte(kSlotFlags) & 1;
    const auto channel = [slotB](quint32 c) {
        // Read as signed, so 0xFFFFFFFF becomes -1 and passes unchanged. In slot B channel 35
        // becomes 3, while numbers below 32 stay as they are.
        const qint32 v = qint32(c);
        return slotB && v >= kSlotB ? v - kSlotB : v;
    };
    for (int k = 0; k < kControlSignals; ++k)
        SetProtocolChannelWord(record, Layout(), k, channel(p.U32(kControls + 4 * k, quint32(kFirstDefaultControl + k))));
    const bool quick = p.U32(kQuickSetup, 1) != 0;
    const quint32 firstIo = p.U32(kFirstIo, 0);
    for (int j = 0; j < (x16 ? 16 : 8); ++j) {
        // Quick setup numbers the I/O lines consecutively from the first one; otherwise each line
        // has its own table entry, with its index as the default.
        const quint32 io = quick ? firstIo + quint32(j) : p.U32(kIoTable + 4 * j, quint32(j));
        SetProtocolChannelWord(record, Layout(), IO0 + j, channel(io));
    }
    // The switches are collected here and assigned as a whole near the end, replacing what
    // event.Store sets in the record. The right-aligned bit therefore has to be included from the
    // start.
    quint8 switches = kSwitchBusyCmds | kSwitchRightAligned;
    if (quick)
        switches |= kSwitchQuickSetup;

    if (p.Byte(kRevDqs))
        b[kOptions] |= kReverseDqs;
    if (p.Byte(kRevRe))
        b[kOptions] |= kReverseRe;
    b[kModeByte] = kModeMark;

    // Fills the command bytes of the six entries without enabling them. Entry 0 is overwritten
    // further down if the busy-time check is confirmed.
    for (int j = 0; j < kBusyEntryCount; ++j)
        ClauseArea::WriteU32(b + kBusyEntries + kBusyEntrySize * j + 4, p.U32(kBusyEntryCommands + 4 * j));
    ClauseArea::WriteU16(b + kEndWord, kEndWordConverted);

    // Event 0, right-aligned: the trigger bytes of a confirmed condition
    // (the command, then the column and row bytes low first, which is the
    // address least significant byte first), else any command.
    NANDTriggerEvent event;
    event.fourByteRow = fourByteRow;
    event.columnOn = column;
    quint8 *e = b + Entry(0);
    const bool trigger = p.Byte(kTriggerGroup) && p.Byte(kTriggerCheck) && p.Byte(kConfirmed);
    if (trigger) {
        const int count = int(qMin<quint32>(p.U32(kTriggerCount), quint32(kMaxTriggerBytes)));
        // Storing the still empty event first sets the host bytes for row width, column and
        // condition. Its address and command part is then cleared and filled from the raw trigger
        // bytes.
        event.Store(record, 0);
        std::memset(e, 0, kEntryData);
        if (count > 0) {
            e[kEntryCommand] = quint8(p.U32(kTriggerBytes));
            e[kEntryCommandMask] = quint8(p.U32(kTriggerMasks));
            const int n = count - 1;
            for (int k = 0; k < n; ++k) {
                // Both fields are filled so that they end at their last byte. For a count of 6, n
                // is 5: the values go to entry bytes 3-7 and the masks to bytes 10-14. Count 6 is
                // then n + 1, the form Load expects.
                e[kEntryCommandMask - n + k] = quint8(p.U32(kTriggerBytes + 4 * (k + 1)));
                e[kEntryUpper + kEntryAddressBytes - n + k] = quint8(p.U32(kTriggerMasks + 4 * (k + 1)));
            }
            e[kEntryCount] = quint8(count);
        }
        quint16 words[kDataWords];
        quint16 masks[kDataWords];
        const quint32 width = x16 ? 0xFFFF : 0xFF;
        for (int k = 0; k < kDataWords; ++k) {
            words[k] = quint16(p.U32(kDataValues + 4 * k) & width);
            masks[k] = quint16(p.U32(kDataMasks + 4 * k) & width);
        }
        const int offset = int(qMin<quint32>(p.U32(kDataOffset), quint32(kMaxDataOffset)));
        StoreNANDEventData(e, p.Byte(kDataCompare) != 0, offset, words, masks);
    } else {
        event.Store(record, 0);
        // Store writes a count of 0 for an event that compares nothing. A count of 1 with a
        // command mask of 0 still asks for a command byte but accepts any value, so these bytes
        // are set after Store.
        e[kEntryCount] = 1;
        e[kEntryCommand] = 0xFF;
        e[kEntryCommandMask] = 0;
    }
    b[ClauseArea::kEventEnable] = 1;

    const bool ddr = p.Byte(kDdrMode) != 0;
    if (ddr)
        b[kOptions] |= kDqsUsed | kDdrStartup;
    else
        b[kOptions] |= kDqsNotUsed;
    if (!p.Byte(kRbUnused))
        b[kOptions] |= kRbMonitored;

    const double clockNs = SanePeriod(p.Double(kClockPeriod, kDefaultClockPeriod), kDefaultClockPeriod);
    const double sampleNs = SanePeriod(p.Double(kSamplePeriod, kDefaultSamplePeriod), kDefaultSamplePeriod);
    if (p.Byte(kTriggerGroup) && p.Byte(kBusyCheck) && p.Byte(kBusyConfirmed)) {
        switches |= kSwitchBusyTime;
        const double time = p.Double(kBusyTime, kDefaultBusyTime);
        // An absent unit counts as milliseconds, so a block with neither field gives 250 ms.
        const double ns = time * (p.U32(kBusyUnit) == 1 ? 1000.0 : 1000000.0);
        ClauseArea::WriteU32(b + kBusyEntries, BusyTicks(ns, clockNs) | kBusyEnabled);
        for (int k = 0; k < 4; ++k)
            b[kBusyEntries + 4 + k] = quint8(p.U32(kBusyCommands + 4 * k));
    }
    // These three words leave the same bytes as WriteFixedWords and also clear 552-553 and
    // 558-559.
    ClauseArea::WriteU32(b + kFixed548, kFixedWord);
    ClauseArea::WriteU32(b + 552, 0);
    ClauseArea::WriteU32(b + 556, 0x0000FFFFu);

    // Steps past what the sliders reach are held at 60 ns.
    const quint32 treaStep = qMin<quint32>(p.U32(kTreaStep, kDefaultTreaStep), 11);
    const quint32 tdqsqStep = qMin<quint32>(p.U32(kTdqsqStep, 0), 119);
    const double treaNs = (treaStep + 1) * 5.0;
    const double tdqsqNs = (tdqsqStep + 1) * 0.5;
    ClauseArea::WriteU32(b + kTreaPs, quint32(std::lround(treaNs * 1000)));
    ClauseArea::WriteU32(b + kTdqsqPs, quint32(std::lround(tdqsqNs * 1000)));
    // Packed with the periods from the settings; AddRateBytes later derives the block's bytes from
    // the picosecond words instead.
    b[kTreaByte] = ConvertedTimingByte(treaNs, clockNs, sampleNs);
    b[kTdqsqByte] = ConvertedTimingByte(tdqsqNs, clockNs, sampleNs);

    b[kSwitches] = switches;
    static const quint8 kConvertedBusy[8] = {0x70, 0xFF, 0x78, 0x7B, 0xFF, 0xFF, 0xFF, 0xFF};
    std::memcpy(b + kBusyList, kConvertedBusy, 8);
    std::memcpy(b + kBusySent, kConvertedBusy, 8);
    WriteSingleStateProgram(record);
}

QByteArray BuildDeviceBlock(const TrigRecord &record, bool highRate)
{
    QByteArray block = BuildProtocolDeviceBlock(record, Layout(), highRate);
    AddRateBytes(record, block);
    return block;
}

void AddRateBytes(const TrigRecord &record, QByteArray &block)
{
    // A block shorter than the full layout is left untouched, which also keeps the two writes
    // below in bounds.
    if (block.size() < kBlockSize)
        return;
    const quint8 *b = ClauseArea::Bytes(record);
    const qint64 period = ClockPeriodPs(record.SampleRate);
    // Shifts record offsets to block offsets: 137 - 488 is -351, so record byte 489 is block byte
    // 138.
    const int at = kBlockProtocol - kProtocolBytes;
    block[at + kTreaByte] = char(TimingByte(ClampTiming(ClauseArea::ReadU32(b + kTreaPs)), period));
    block[at + kTdqsqByte] = char(TimingByte(ClampTiming(ClauseArea::ReadU32(b + kTdqsqPs)), period));
}

} // namespace NANDTriggerRecord
