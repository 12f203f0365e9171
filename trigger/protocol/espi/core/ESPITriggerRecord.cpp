/*
 * Fills and reads the eSPI part of a trigger record and turns the record into its device block. A
 * record starts from MakeDefaultRecord or, with settings to convert, from FillFromProtocolSetting;
 * WriteOptions and ReadOptions then exchange the options with it. Time bytes depend on the sample
 * rate, so BuildDeviceBlock first has the general builder lay out the block and then lets
 * AddRateBytes work them out again for the record's current rate, without changing the record.
 */
#include "trigger/protocol/espi/core/ESPITriggerRecord.h"

#include "protocol/espi/core/ESPITiming.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/espi/core/ESPITriggerLayout.h"

#include <cstring>

using namespace ESPITriggerLayout;

namespace {

// Wipes everything, SampleRate and Flags included, so callers set those afterwards.
void ClearESPIRecord(TrigRecord &record)
{
    std::memset(&record, 0, sizeof record);
    ClauseArea::WriteU32(ClauseArea::Bytes(record), kHeadWord);
}

// Settings that end early read as zeros from there on; the index must not be negative.
quint8 SettingsByte(const QByteArray &settings, int at)
{
    return at < settings.size() ? quint8(settings[at]) : 0;
}

// Whether the record carries timing bytes at all: a default record has
// none until the dialog stores it.
bool HasTiming(const quint8 *b)
{
    // Any non-zero byte is enough, so the mark WriteOptions stores makes this true even when the
    // time and mode bytes are 0.
    for (int at = kProtocolBytes; at < kProtocolBytes + kProtocolSize; ++at) {
        if (b[at])
            return true;
    }
    return false;
}

} // namespace

namespace ESPITriggerRecord {

const ProtocolFamilyLayout &Layout()
{
    static constexpr ProtocolFamilyLayout layout{
        kBlockSize, kSignals, kFirstChannelWord, kProtocolBytes, kProtocolSize, kEntries, kEvents * kEntrySize};
    // 8 entries of 55 bytes are 440, and 144 + 440 = 584.
    static_assert(layout.PackedSize() == kBlockSize, "the eSPI block is its parts");
    static_assert(kBlockEntries == ProtocolBlock::kProtocolBytes + kProtocolSize, "eSPI entries follow the timing");
    static_assert(kEntries == kProtocolBytes + kProtocolSize, "the record's entries follow the timing");
    return layout;
}

// Takes picoseconds, so callers holding nanoseconds multiply by 1000 in 64 bits.
quint8 TimeByte(quint64 sampleRate, qint64 ps)
{
    return ESPITiming::TimeByte(ClauseArea::CounterRate(sampleRate), ps);
}

void WriteOptions(TrigRecord &record, const ESPITrigOptions &options)
{
    quint8 *b = ClauseArea::Bytes(record);
    // Bits outside the five error triggers are kept: a stored 0xC4 with errors 0x21 becomes 0xC0 |
    // 0x21 = 0xE1.
    b[kErrorByte] = quint8((b[kErrorByte] & ~kOwnErrorBits) | (options.errors & kOwnErrorBits));
    quint8 mode = quint8(b[kModeByte] & ~kOwnModeBits);
    // Masking with 3 keeps the I/O mode in its two bits; mode 2 with the Alert pin gives 0x80 |
    // 0x20 = 0xA0.
    mode |= quint8((options.ioMode & 3) << kIoModeShift);
    if (options.alertPin)
        mode |= kAlertPinBit;
    if (options.crcCheckOff)
        mode |= kCrcOffBit;
    b[kModeByte] = mode;
    // Uses the rate already in the record, so SampleRate has to be set before this call.
    b[kTimeByte] = TimeByte(record.SampleRate, qint64(options.tclqvNs) * 1000);
    b[kStoredMark] = kStoredMarkValue;
    // The nanoseconds are kept as well because ReadOptions returns them and AddRateBytes converts
    // them again when the rate has changed.
    ClauseArea::WriteU32(b + kTclqvWord, quint32(qint32(options.tclqvNs)));
}

ESPITrigOptions ReadOptions(const TrigRecord &record)
{
    const quint8 *b = ClauseArea::Bytes(record);
    ESPITrigOptions options;
    options.errors = b[kErrorByte] & kOwnErrorBits;
    options.ioMode = b[kModeByte] >> kIoModeShift;
    options.alertPin = b[kModeByte] & kAlertPinBit;
    options.crcCheckOff = b[kModeByte] & kCrcOffBit;
    options.tclqvNs = qint32(ClauseArea::ReadU32(b + kTclqvWord));
    return options;
}

void MakeDefaultRecord(TrigRecord &record, const QVector<int> &channels)
{
    ClearESPIRecord(record);
    WriteSingleStateProgram(record);
    // A list shorter than the seven signals gives the remaining ones channel 0.
    for (int c = 0; c < kSignals; ++c)
        SetProtocolChannelWord(record, Layout(), c, c < channels.size() ? channels[c] : 0);
    record.Flags |= TrigRecord::kFilled;
}

void FillFromProtocolSetting(TrigRecord &record, const ProtocolTriggerRecord::Setup &setup)
{
    const QByteArray &settings = setup.settings;
    quint64 rate = 0;
    // Lowest byte first; the cast comes before the shift because the upper bytes would not fit in
    // an int.
    for (int k = 0; k < 8; ++k)
        rate |= quint64(SettingsByte(settings, kSettingsRate + k)) << (8 * k);
    ClearESPIRecord(record);
    record.Flags |= TrigRecord::kFilled;
    record.SampleRate = rate;
    quint8 *b = ClauseArea::Bytes(record);

    const quint8 timing = SettingsByte(settings, kSettingsTiming);
    // With automatic timing the low seven bits are ignored and the fixed 8 ns and 20 ns are used.
    if (timing & 0x80) {
        b[kTimeByte] = TimeByte(rate, kAutoTclqvPs);
        b[kTimeByte2] = TimeByte(rate, kAutoSecondPs);
        b[kAutoByte] = ESPITiming::AutoTimingByte(ClauseArea::CounterRate(rate));
        ClauseArea::WriteU32(b + kTclqvWord, quint32(kAutoTclqvNs));
    } else {
        // Seven bits, signed.
        const qint32 ns = (timing & 0x40) ? qint32(timing & 0x7F) - 128 : qint32(timing & 0x7F);
        // 0x05 gives 5 ns, while 0x7D has bit 6 set and gives 125 - 128 = -3 ns.
        b[kTimeByte] = b[kTimeByte2] = TimeByte(rate, qint64(ns) * 1000);
        b[kAutoByte] = kManualAutoByte;
        ClauseArea::WriteU32(b + kTclqvWord, quint32(ns));
    }

    // Only event 0 is filled. The choices are copied unchecked; ESPITriggerEvent::Load does the
    // range check.
    if (SettingsByte(settings, kSettingsFlags) & kSettingsPacketTrigger) {
        b[kCmdCycleChoices] = SettingsByte(settings, kSettingsChoices);
        b[kCommandChoices] = SettingsByte(settings, kSettingsChoices + 1);
        b[kResponseChoices] = SettingsByte(settings, kSettingsChoices + 2);
        b[kRespCycleChoices] = SettingsByte(settings, kSettingsChoices + 3);
        b[ClauseArea::kEventEnable] = 1;
        for (int k = 0; k < kEntrySize; ++k)
            b[kEntries + k] = SettingsByte(settings, kSettingsEntry + k);
    }
    WriteSingleStateProgram(record);

    // The settings list CS# first.
    const auto channel = [&](int k) { return k < setup.channels.size() ? int(setup.channels[k]) : 0; };
    SetProtocolChannelWord(record, Layout(), Sclk, channel(1));
    SetProtocolChannelWord(record, Layout(), Cs, channel(0));
    // From Io0 on, both orders agree, so the index is used directly.
    for (int c = Io0; c < kSignals; ++c)
        SetProtocolChannelWord(record, Layout(), c, channel(c));
    ClauseArea::WriteU64(b + ClauseArea::kSecondRate, rate);
}

void AddRateBytes(const TrigRecord &record, QByteArray &block)
{
    const quint8 *b = ClauseArea::Bytes(record);
    // The size check covers each write below, the highest being 137 + (362 - 357) = 142.
    if (block.size() < kBlockSize || !HasTiming(b))
        return;
    const auto at = [](int recordOffset) { return kBlockProtocol + (recordOffset - kProtocolBytes); };
    const qint32 ns = qint32(ClauseArea::ReadU32(b + kTclqvWord));
    block[at(kTimeByte)] = char(TimeByte(record.SampleRate, qint64(ns) * 1000));
    // Automatic timing (a filled record's 361 other than 255) has its own
    // second bytes; a manual one's 362 follows 357 where the fill set it.
    const quint8 autoByte = b[kAutoByte];
    // Zero matches neither branch, so the second bytes then stay as the builder left them.
    if (autoByte != 0 && autoByte != kManualAutoByte) {
        block[at(kAutoByte)] = char(ESPITiming::AutoTimingByte(ClauseArea::CounterRate(record.SampleRate)));
        block[at(kTimeByte2)] = char(TimeByte(record.SampleRate, kAutoSecondPs));
    } else if (autoByte == kManualAutoByte) {
        // Copies the byte just worked out above, so it has to come after that write.
        block[at(kTimeByte2)] = block[at(kTimeByte)];
    }
}

QByteArray BuildDeviceBlock(const TrigRecord &record, bool highRate)
{
    QByteArray block = BuildProtocolDeviceBlock(record, Layout(), highRate);
    AddRateBytes(record, block);
    return block;
}

} // namespace ESPITriggerRecord
