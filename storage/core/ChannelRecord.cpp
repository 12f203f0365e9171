/*
 * Sets channel records to their defaults and turns their maps into captions and a channel mask. A
 * map entry holds a channel, 0-31 on slot A and 32-63 on slot B, or 255 when unconnected. Clearing
 * touches only the name list and the default setters leave that list alone, so a full reset takes
 * both, as in InitLaChannelRecord.
 */
#include "storage/core/ChannelRecord.h"

namespace {
constexpr qint32 kProbeThreshold = 1600;
} // namespace

// A zero count is enough to empty the list; old names stay in the arrays unread. Threshold, slot
// and map are kept.
void ClearChannelRecord(ChannelRecordHead &head)
{
    head.iNameCount = 0;
    head.szTitle[0] = '\0';
}

void ClearChannelRecord(ProbeChannelRecord &record)
{
    ClearChannelRecord(record.head);
}

void ClearChannelRecord(LaChannelRecord &record)
{
    ClearChannelRecord(record.head);
}

// fourLines matters only on slot B, where entries 0-3 get channels 40-43 and the rest 255.
// Otherwise entry 5 is channel 5 on slot A or 37 on slot B.
void InitProbeChannelMap(LaChannelRecord &record, bool slotB, bool fourLines)
{
    record.head.iThreshold = kProbeThreshold;
    record.head.iProbeSlot = slotB ? ChannelRecordHead::SlotB : ChannelRecordHead::SlotA;
    for (int i = 0; i < LaChannelRecord::kMapEntries; ++i) {
        if (!slotB)
            record.u16Map[i] = quint16(i);
        else if (!fourLines)
            record.u16Map[i] = quint16(32 + i);
        else
            record.u16Map[i] = i < 4 ? quint16(40 + i) : ProbeLines::kNone;
    }
}

void InitLaChannelRecord(LaChannelRecord &record)
{
    ClearChannelRecord(record);
    InitProbeChannelMap(record, false, false);
}

void SetDefaultContainer(CustomProbeContainer &container)
{
    container.iPage = CustomProbeContainer::ProbePage;
    container.probe.head.iThreshold = kProbeThreshold;
    container.laSlotA.head.iThreshold = kProbeThreshold;
    container.laSlotB.head.iThreshold = kProbeThreshold;
}

// Shows the first two connected entries: channels 3 and 40 give "Ch[A3] Ch[B8] ", trailing space
// included.
QString LaChannelCaption(const LaChannelRecord &record)
{
    QString caption;
    int parts = 0;
    for (int i = 0; i < LaChannelRecord::kMapEntries && parts < 2; ++i) {
        const quint16 channel = record.u16Map[i];
        if (channel == ProbeLines::kNone)
            continue;
        const QLatin1Char slot(channel < 32 ? 'A' : 'B');
        caption += QStringLiteral("Ch[%1%2] ").arg(slot).arg(channel & 31);
        ++parts;
    }
    return parts ? caption : QStringLiteral("...");
}

QString ProbeChannelCaption(bool emmc)
{
    return emmc ? QStringLiteral("MMC channel") : QStringLiteral("SD channel");
}

quint64 ChannelMaskOf(const quint16 map[ProbeLines::kMapEntries])
{
    quint64 mask = 0;
    for (int i = 0; i < ProbeLines::kMapEntries; ++i) {
        // The remainder keeps the shift below 64, as a wider one is undefined. Channels 0 and 33
        // give 0x200000001.
        if (map[i] != ProbeLines::kNone)
            mask |= quint64(1) << (map[i] % 64);
    }
    return mask;
}

void SetDefaultProbeChannels(ProbeChannelRecord &record, const ProbeLineRow *table)
{
    record.head.iThreshold = kProbeThreshold;
    for (quint16 &entry : record.u16Map)
        entry = ProbeLines::kNone;
    // When rows share a line, the last one with a channel wins.
    for (const ProbeLineRow *row = table; row->name[0] != '\0'; ++row) {
        if (row->channel != ProbeLines::kNone && row->line < ProbeLines::kMapEntries)
            record.u16Map[row->line] = row->channel;
    }
}

void SetDefaultSdChannels(ProbeChannelRecord &record)
{
    SetDefaultProbeChannels(record, SdProbeLines);
}

void SetDefaultEmmcChannels(ProbeChannelRecord &record)
{
    SetDefaultProbeChannels(record, EmmcProbeLines);
}
