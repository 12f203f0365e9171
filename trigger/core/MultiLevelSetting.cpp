/*
 * Converts an ordered list of levels to and from the bytes that keep and send it. ReadEntries and
 * WriteState share one byte layout for the dialog state, while SetHead and ApplySequenceClock put
 * the list and the clock choice into the trigger setting. AdjustTrigBlockFlag works on an encoded
 * block and takes the clock choice from the record's stored bytes. The functions keep no state
 * between calls.
 */
#include "trigger/core/MultiLevelSetting.h"

#include "trigger/core/TrigRecord.h"

#include <cstring>

namespace MultiLevelSetting {

QVector<Entry> ReadEntries(const quint8 *state)
{
    QVector<Entry> entries;
    quint32 used = 0;
    for (int i = 0; i < LaTrigSetting::kLevels; ++i) {
        const int kind = state[kKinds + i];
        const int condition = state[kConditions + i];
        // The range test stands before the shift, so the bit test only ever sees a condition below
        // kLevels.
        if (kind < If || kind > ThenIf || condition >= LaTrigSetting::kLevels || (used >> condition) & 1)
            continue;
        if (kind != If && entries.isEmpty())
            continue;
        used |= 1u << condition;
        entries.append({kind, condition});
    }
    return entries;
}

void WriteState(quint8 *state, const QVector<Entry> &entries, int sequenceBy, int sequenceChannel,
                const quint8 *tabsBefore)
{
    // Saved before the memset, because tabsBefore may point into the 128 bytes of state that it
    // clears.
    quint8 tabs[LaTrigSetting::kLevels];
    std::memcpy(tabs, tabsBefore, sizeof tabs);
    std::memset(state, 0, 128);
    state[kConfirmed] = 1;
    for (int i = 0; i < entries.size() && i < LaTrigSetting::kLevels; ++i) {
        state[kKinds + i] = quint8(entries[i].kind);
        state[kConditions + i] = quint8(entries[i].condition);
        state[kTabs + entries[i].condition] = tabs[entries[i].condition];
    }
    state[kSequenceBy] = quint8(sequenceBy);
    state[kSequenceChannel] = quint8(sequenceChannel);
}

// Bits are only ORed in and words past the last level stay as they were, so the head must start
// out cleared. Example: If 2, ThenIf 0, If 5 gives level words 0x04, 0x01, 0x20, start bits 0b101,
// end bits 0b110 and then bits 0b001.
void SetHead(LaTrigSetting *setting, const QVector<Entry> &entries)
{
    int j = 0;
    for (const Entry &entry : entries) {
        if (j >= LaTrigSetting::kLevels)
            break;
        setting->levelWord[j] = quint16(1u << entry.condition);
        if (entry.kind == If) {
            setting->sequenceStart |= quint16(1u << j);
            if (j > 0)
                setting->sequenceEnd |= quint16(1u << (j - 1));
        } else if (entry.kind == ThenIf && j > 0) {
            setting->thenBits |= quint16(1u << (j - 1));
        }
        ++j;
    }
    if (j > 0)
        setting->sequenceEnd |= quint16(1u << (j - 1));
}

quint16 SequenceClockWord(int sequenceBy)
{
    switch (sequenceBy) {
    case CustomRising:
        return 0x0001;
    case CustomFalling:
        return 0x0100;
    case CustomChanging:
        return 0x0101;
    default:
        return 0;
    }
}

bool ApplySequenceClock(LaTrigSetting *setting, StateClockSetting *clock, int sequenceBy, int channel)
{
    // With the sample clock both latch bytes keep this 0xFF. CustomRising on channel 5 gives
    // sampleClock 0x85, LatchRising 1 and LatchFalling 0.
    std::memset(clock, 0xFF, sizeof *clock);
    clock->Qualified = 0;
    clock->Reserved = 0;
    const quint16 word = SequenceClockWord(sequenceBy);
    if (word) {
        setting->sampleClock = quint8(channel | 0x80);
        clock->LatchRising = quint8(word & 0xFF);
        clock->LatchFalling = quint8(word >> 8);
    } else {
        setting->sampleClock = 0;
    }
    return setting->sampleClock & 0x80;
}

void AdjustTrigBlockFlag(quint8 *block, int blockSize, int clockMode, quint64 sampleRate, const TrigRecord &record)
{
    if (!block || blockSize <= 28)
        return;
    // Exactly 2 GHz still allows a custom clock. If one is allowed but the stored choice is 0, the
    // bit keeps its value.
    if (clockMode != 0 || sampleRate > 2000000000ull)
        block[28] &= 0x7F;
    else if (record.ModeBytes[kSequenceBy] != 0)
        block[28] |= 0x80;
}

QString ChannelMenuText(int channel)
{
    return QStringLiteral("CH %1").arg(channel % 32);
}

QString PodChannelText(int channel, bool highRate)
{
    // Channel 37 lies in pod 37 / 32 = 1 and reads "B5"; at the high rate the letter moves on by
    // one, to "C5".
    return QString(QChar('A' + channel / 32 + (highRate ? 1 : 0))) + QString::number(channel % 32);
}

} // namespace MultiLevelSetting
