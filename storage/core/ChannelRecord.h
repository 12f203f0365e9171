#pragma once

#include "storage/core/ProbeLineTables.h"

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <type_traits>

// The channel records of the storage probe setup: on which analyzer
// channels (0-31 slot A, 32-63 slot B, 255 not connected) a bus is probed,
// with the list of channel names the LA page gets for it. They live inside
// protocol parameter blocks and so inside page files: little-endian memory
// images with fixed offsets.

// The frame every channel record starts with (4,636 bytes).
struct ChannelRecordHead
{
    static constexpr int kNames = 256;
    static constexpr int kNameSize = 16;
    enum ProbeSlot : qint32
    {
        SlotA = 1,
        SlotB = 2,
    };

    qint32 iNameCount;              // 0: name-list entries
    qint32 iThreshold;              // 4: mV
    qint32 iProbeSlot;              // 8: ProbeSlot (LA records)
    qint16 i16NameChannel[kNames];  // 12: the channel of name-list entry i
    char szName[kNames][kNameSize]; // 524: NUL-terminated, 15 characters at most
    char szTitle[kNameSize];        // 4620: the LA decoder of the list; empty for LA lists
};

// A dedicated SD or eMMC probe's record: the 23-entry line map indexed by
// bus line (ProbeLines::Line).
struct ProbeChannelRecord
{
    ChannelRecordHead head;
    quint16 u16Map[ProbeLines::kMapEntries]; // 4636
    quint8 pad[2];                           // 4682
};

// Plain LA leads on one probe slot: entry i is the channel of I/O i.
struct LaChannelRecord
{
    static constexpr int kMapEntries = 32;
    ChannelRecordHead head;
    quint16 u16Map[kMapEntries]; // 4636
};

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "channel records are stored as little-endian memory images");
static_assert(std::is_standard_layout<ProbeChannelRecord>::value &&
                  std::is_standard_layout<LaChannelRecord>::value,
              "channel records are copied as bytes");
static_assert(offsetof(ChannelRecordHead, iThreshold) == 4 && offsetof(ChannelRecordHead, iProbeSlot) == 8 &&
                  offsetof(ChannelRecordHead, szName) == 524 && offsetof(ChannelRecordHead, szTitle) == 4620,
              "channel record frame layout");
static_assert(sizeof(ChannelRecordHead) == 4636, "channel record frame size");
static_assert(offsetof(ProbeChannelRecord, u16Map) == 4636 && sizeof(ProbeChannelRecord) == 4684,
              "probe channel record layout");
static_assert(offsetof(LaChannelRecord, u16Map) == 4636 && sizeof(LaChannelRecord) == 4700,
              "LA channel record layout");

// One storage probe's custom channel choice (14,088 bytes): the chosen page
// (0 the dedicated probe on slot B, 1 LA leads on slot A, 2 LA leads on
// slot B) and the record of each of the three.
struct CustomProbeContainer
{
    enum Page : qint32
    {
        ProbePage = 0,
        LaSlotAPage = 1,
        LaSlotBPage = 2,
    };
    qint32 iPage;             // 0
    ProbeChannelRecord probe; // 4
    LaChannelRecord laSlotA;  // 4688
    LaChannelRecord laSlotB;  // 9388
};
static_assert(std::is_standard_layout<CustomProbeContainer>::value, "containers are copied as bytes");
static_assert(offsetof(CustomProbeContainer, probe) == 4 && offsetof(CustomProbeContainer, laSlotA) == 4688 &&
                  offsetof(CustomProbeContainer, laSlotB) == 9388 && sizeof(CustomProbeContainer) == 14088,
              "custom probe container layout");

// Empties the name list: entry count 0, title empty; nothing else changes.
void ClearChannelRecord(ChannelRecordHead &head);
void ClearChannelRecord(ProbeChannelRecord &record);
void ClearChannelRecord(LaChannelRecord &record);

// Threshold 1600 mV and the probe slot's map: slot A (probe slot 1)
// channels 0-31, slot B (probe slot 2) channels 32-63, or with fourLines on
// slot B channels 40-43 and the rest unused. Nothing else changes.
void InitProbeChannelMap(LaChannelRecord &record, bool slotB, bool fourLines);

// An empty name list, threshold 1600 mV, slot A with the map 0-31.
void InitLaChannelRecord(LaChannelRecord &record);

// A container's defaults: the probe page chosen, 1600 mV in each of its
// three records; nothing else changes.
void SetDefaultContainer(CustomProbeContainer &container);

// The captions the channel buttons show: "..." when the LA record uses no
// channel, else its first two channels, each as "Ch[A3] " (slot letter and
// channel within the slot); "MMC channel" or "SD channel" for a dedicated
// probe's record.
QString LaChannelCaption(const LaChannelRecord &record);
QString ProbeChannelCaption(bool emmc);

// The channels of a line map as a mask (bit channel mod 64), 255 skipped.
quint64 ChannelMaskOf(const quint16 map[ProbeLines::kMapEntries]);

// Threshold 1600 mV and the line map of the probe's table (SdProbeLines,
// EmmcProbeLines): every line unconnected, then each line the table puts on
// a channel.
void SetDefaultSdChannels(ProbeChannelRecord &record);
void SetDefaultEmmcChannels(ProbeChannelRecord &record);
// The same from any line table ended by its empty row.
void SetDefaultProbeChannels(ProbeChannelRecord &record, const ProbeLineRow *table);
