/*
 * Converts the serial-flash thresholds between picoseconds, slider positions and device counts,
 * and creates, upgrades and serialises the record that holds them. The picoseconds are the lasting
 * form: the counts depend on the sample rate, so TimingBytes derives them both when options are
 * stored and when a filled record's device block is built. tCLQV and tSHSL are counted against the
 * reference rate, the glitch width against the sample rate itself. A record in the earlier layout
 * has to go through UpgradeRecord before its entries can be read at the current offsets.
 */
#include "trigger/storage/sflash/core/SFlashTriggerRecord.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/storage/sflash/core/SFlashTriggerEvent.h"
#include "trigger/storage/sflash/core/SFlashTriggerLayout.h"

#include <algorithm>
#include <cstring>

using namespace SFlashTriggerLayout;

namespace {

constexpr quint64 kPsPerSecond = 1000000000000ull;
constexpr quint64 kStandInRate = 200000000ull;
// tCLQV steps are 250 MHz / R ns: 2.5e11 / R ps.
constexpr quint64 kTclqvStepScale = 250000000000ull;
constexpr qint32 kDefaultTclqvPs = 1250;
constexpr qint32 kDefaultTshslPs = 5000;
constexpr qint64 kDefaultTclqvTargetPs = 8750;

// Out-of-range positions stop at the nearest end: with 15 positions, -1 gives 0 and 20 gives 14.
int Held(qint64 v, int positions)
{
    return int(std::clamp<qint64>(v, 0, positions - 1));
}

// Whole periods of `ps` (0 for a negative time).
quint64 Periods(qint64 ps, quint32 periodPs)
{
    return ps <= 0 ? 0 : quint64(ps) / periodPs;
}

} // namespace

namespace SFlashTriggerRecord {

const ProtocolFamilyLayout &Layout()
{
    static constexpr ProtocolFamilyLayout layout{
        kBlockSize, kSignals, kFirstChannelWord, kTimingBytes, kTimingSize, kEntries, kEvents * kEntrySize};
    static_assert(layout.PackedSize() == kBlockSize, "the serial-flash block is its parts");
    // Twelve 4-byte channel words from 329 end exactly at 377, where the timing bytes begin.
    static_assert(kFirstChannelWord + 4 * kSignals == kTimingBytes, "the timing bytes follow the channels");
    static_assert(kBlockEntries == ProtocolBlock::kProtocolBytes + kTimingSize, "entries follow the timing");
    static_assert(Entry(kEvents) == 724, "the last entry ends at 723");
    return layout;
}

quint64 SampleRateOf(quint64 sampleRate)
{
    return sampleRate ? sampleRate : kStandInRate;
}

quint64 ReferenceRate(quint64 sampleRate)
{
    const quint64 s = SampleRateOf(sampleRate);
    if (s <= kStandInRate)
        return s;
    // Above 200 MHz the remainder decides: 500 MHz counts at 250 MHz, 400 MHz at 300 MHz.
    return s % 250000000ull == 0 ? 250000000ull : 300000000ull;
}

quint32 ReferencePeriodPs(quint64 sampleRate)
{
    return quint32(std::max<quint64>(1, kPsPerSecond / ReferenceRate(sampleRate)));
}

quint32 SamplePeriodPs(quint64 sampleRate)
{
    // The floor of 1 keeps Periods from dividing by zero when a rate above 1 THz would truncate to
    // 0 ps.
    return quint32(std::max<quint64>(1, kPsPerSecond / SampleRateOf(sampleRate)));
}

qint32 TclqvPs(int position, quint64 sampleRate)
{
    const quint64 steps = quint64(Held(position, kTclqvPositions)) + 1;
    // Multiplying before dividing keeps the fraction of a step: at 300 MHz position 2 gives 2500
    // ps, where three truncated steps of 833 ps would give 2499.
    return qint32(steps * kTclqvStepScale / ReferenceRate(sampleRate));
}

int TclqvPosition(qint64 ps, quint64 sampleRate)
{
    // The inverse of TclqvPs: floor((v + 1) K / R) = ps has the one
    // solution v + 1 = ceil(ps R / K), since R < K.
    if (ps <= 0)
        return 0;
    const quint64 scaled = quint64(ps) * ReferenceRate(sampleRate);
    // Rounding up undoes the truncation in TclqvPs: at 300 MHz position 0 is stored as 833 ps, and
    // 833 ps rounds up to one step, position 0 again.
    const qint64 steps = qint64((scaled + kTclqvStepScale - 1) / kTclqvStepScale);
    return Held(steps - 1, kTclqvPositions);
}

int DefaultTclqvPosition(quint64 sampleRate)
{
    // Rounds down, so the step chosen does not exceed 8.75 ns unless position 0 already does: 200
    // MHz gives position 6 (8750 ps), 250 MHz gives position 7 (8000 ps).
    return Held(qint64(quint64(kDefaultTclqvTargetPs) * ReferenceRate(sampleRate) / kTclqvStepScale) - 1,
                kTclqvPositions);
}

qint32 TshslPs(int position, quint64 sampleRate)
{
    return qint32((Held(position, kTshslPositions) + 1) * qint64(ReferencePeriodPs(sampleRate)));
}

int TshslPosition(qint64 ps, quint64 sampleRate)
{
    // Position 0 means one period, hence the minus one; a time shorter than a period gives -1,
    // which Held turns into 0.
    return Held(qint64(Periods(ps, ReferencePeriodPs(sampleRate))) - 1, kTshslPositions);
}

qint32 GlitchWidthPs(int position, quint64 sampleRate)
{
    return qint32((Held(position, kGlitchPositions) + 1) * qint64(SamplePeriodPs(sampleRate)));
}

int GlitchPosition(qint64 ps, quint64 sampleRate)
{
    return Held(qint64(Periods(ps, SamplePeriodPs(sampleRate))) - 1, kGlitchPositions);
}

std::array<quint8, 3> TimingBytes(const SFlashTimingOptions &options, quint64 sampleRate)
{
    std::array<quint8, 3> bytes{};
    // The tCLQV field carries the position, one less than its step count, while the next two bytes
    // carry whole period counts: at 200 MHz a tCLQV of 1250 ps goes as 0, but a tSHSL of 5000 ps
    // goes as 1.
    bytes[0] = quint8((options.optionA ? kOptionA : 0) | (options.optionB ? kOptionB : 0) |
                      (TclqvPosition(options.tclqvPs, sampleRate) & kTclqvCountBits) |
                      ((options.glitchMode & 3) << kGlitchShift));
    bytes[1] = quint8(std::min<quint64>(Periods(options.glitchWidthPs, SamplePeriodPs(sampleRate)),
                                        kGlitchCountBits));
    bytes[2] = quint8(std::min<quint64>(Periods(options.tshslPs, ReferencePeriodPs(sampleRate)),
                                        kTshslCountBits));
    return bytes;
}

void WriteOptions(TrigRecord &record, const SFlashTimingOptions &options)
{
    quint8 *b = ClauseArea::Bytes(record);
    // The counts use the rate the record holds now, so SampleRate has to be set before this call.
    const std::array<quint8, 3> bytes = TimingBytes(options, record.SampleRate);
    std::copy(bytes.begin(), bytes.end(), b + kTimingBytes);
    ClauseArea::WriteU32(b + kTshslPs, quint32(options.tshslPs));
    ClauseArea::WriteU32(b + kTclqvPs, quint32(options.tclqvPs));
    ClauseArea::WriteU32(b + kGlitchWidthPs, quint32(options.glitchWidthPs));
}

SFlashTimingOptions ReadOptions(const TrigRecord &record)
{
    const quint8 *b = ClauseArea::Bytes(record);
    SFlashTimingOptions options;
    const quint8 timing = b[kTimingBytes];
    options.optionA = timing & kOptionA;
    options.optionB = timing & kOptionB;
    options.glitchMode = (timing & kGlitchBits) >> kGlitchShift;
    // The times come from the picosecond fields, not from the counts, which are rounded and tied
    // to the rate they were made at.
    options.tshslPs = qint32(ClauseArea::ReadU32(b + kTshslPs));
    options.tclqvPs = qint32(ClauseArea::ReadU32(b + kTclqvPs));
    options.glitchWidthPs = qint32(ClauseArea::ReadU32(b + kGlitchWidthPs));
    return options;
}

void AddRateBytes(const TrigRecord &record, QByteArray &block)
{
    // A record no dialog stored has no thresholds yet: its bytes go as
    // they stand.
    if (block.size() < kBlockTiming + kTimingSize || !(record.Flags & TrigRecord::kFilled))
        return;
    const std::array<quint8, 3> bytes = TimingBytes(ReadOptions(record), record.SampleRate);
    for (int k = 0; k < kTimingSize; ++k)
        block[kBlockTiming + k] = char(bytes[size_t(k)]);
}

void MakeDefaultRecord(TrigRecord &record, const QVector<int> &channels, int count)
{
    // The controller has set the type, rate and position for the
    // environment before asking; they stay.
    const qint32 type = record.TrigType;
    const quint64 rate = record.SampleRate;
    const qint64 position = record.TrigPosition;
    // Clearing the whole record also clears kFilled, so the three kept values are copied out
    // first.
    std::memset(&record, 0, sizeof record);
    record.TrigType = type;
    record.SampleRate = rate;
    record.TrigPosition = position;
    quint8 *b = ClauseArea::Bytes(record);
    ClauseArea::WriteU32(b, kHeadWord);
    WriteSingleStateProgram(record);
    // A count above the list's length is cut to it, so channels[k] stays in range; signals past it
    // get channel 0.
    const int given = std::clamp(count, 0, int(channels.size()));
    for (int k = 0; k < kSignals; ++k)
        SetProtocolChannelWord(record, Layout(), k, k < given ? channels[k] : 0);
    b[Entry(0) + kEntryCmdMode] = SFlashTriggerEvent::LineCode(1);
    ClauseArea::WriteU32(b + kTclqvPs, quint32(kDefaultTclqvPs));
    ClauseArea::WriteU32(b + kTshslPs, quint32(kDefaultTshslPs));
}

void MakeBlankRecord(TrigRecord &record)
{
    // Nothing is kept here, not even the rate; a rate of 0 is then counted as 200 MHz.
    std::memset(&record, 0, sizeof record);
    ClauseArea::WriteU32(ClauseArea::Bytes(record), kHeadWord);
    record.Flags = TrigRecord::kFilled;
    for (int k = 0; k < kSignals; ++k)
        SetProtocolChannelWord(record, Layout(), k, k);
    WriteSingleStateProgram(record);
}

void FillFromProtocolSetting(TrigRecord &record, const ProtocolTriggerRecord::Setup &setup)
{
    QVector<int> channels;
    for (int k = 0; k < kSignals && k < setup.channels.size(); ++k)
        channels << int(setup.channels[k]);
    MakeDefaultRecord(record, channels, channels.size());
}

void UpgradeRecord(TrigRecord *record)
{
    if (!record || record->CodeWord != kEarlierCodeWord)
        return;
    // The entries grow from 25 to 43 bytes, so new entry 0 would overwrite old entry 1 if
    // converted in place. The old bytes are read from the record while the copy is written.
    TrigRecord copy = *record;
    const quint8 *old = ClauseArea::Bytes(*record);
    quint8 *b = ClauseArea::Bytes(copy);
    std::memset(b + kEntries, 0, size_t(kEvents * kEntrySize));
    for (int i = 0; i < kEvents; ++i) {
        const quint8 *from = old + kEntries + kEarlierEntrySize * i;
        quint8 *to = b + Entry(i);
        std::memcpy(to, from, size_t(kEarlierEntrySize));
        const int d = SFlashTriggerEvent::ModeOfCode(from[kEntryDataMode] & kCodeBits);
        int n = 0;
        if (d) {
            const int lines = SFlashTriggerEvent::Lines(d);
            const int T = 8 / lines;
            const int O = b[kDataOffsets + i];
            const int D = (from[kEntryAddrMode] >> kAddrCodeShift) ? b[kDummyCycles + i] : 0;
            // Takes the address end, dummy cycles and offset away from the stored data position
            // and turns the remaining cycles into bytes. With 4 lines a byte takes 2 cycles:
            // position 32, offset 3, address end 14 and 4 dummy cycles leave 32 - 6 - 14 - 4 = 8
            // cycles, so 4 bytes.
            n = (int(from[kEntryDataPos]) - T * O - int(from[kEntryAddrEnd]) - D) * lines / 8;
        }
        b[kDataCounts + i] = quint8(std::clamp(n, 0, kMaxDataBytes));
    }
    // The new code word makes a second call return at the first test, so converted entries are not
    // converted again.
    copy.CodeWord = kCodeWord;
    *record = copy;
}

QByteArray BuildDeviceBlock(const TrigRecord &record, bool highRate)
{
    // The shared builder makes the block first; AddRateBytes then overwrites its timing bytes in
    // place.
    QByteArray block = BuildProtocolDeviceBlock(record, Layout(), highRate);
    AddRateBytes(record, block);
    return block;
}

} // namespace SFlashTriggerRecord
