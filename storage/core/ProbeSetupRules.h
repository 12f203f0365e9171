#pragma once

#include "storage/core/ChannelBudget.h"
#include "storage/core/ChannelRecord.h"
#include "storage/core/cCustNANDData.h"

#include <QString>

// The rules behind the probe setup dialogs, without widgets: how a record
// is shown (which pin carries which line, which rows a slot offers, which
// span text a NAND wiring gives) and how the shown choice is written back.
// The dialogs only move values between these and their controls.

// The eMMC probe's twelve pins (Ch00 to Ch11). A pin's selector holds the
// row of EmmcProbeLines it carries: 0-11 a line, kNoLine "---".
namespace EmmcPins {
constexpr int kPins = 12;
constexpr int kNoLine = 12;
// The analyzer channel of pin k (32 + its slot-B channel).
quint16 PinChannel(int pin);
// The selector rows shown for a record: every pin "---", then each line in
// table order on the pin whose channel it names (a channel below 32 is
// read on slot B); a channel no pin has changes nothing, and of two lines
// on one pin the later wins.
void LoadRows(const ProbeChannelRecord &record, int rows[kPins]);
// Writes the pins back: the twelve lines unconnected, then each pin's line
// on the pin's channel (of two pins on one line the higher wins). The map's
// other entries and the rest of the record stay.
void StoreRows(ProbeChannelRecord &record, const int rows[kPins]);
// The default pin order: Ch00 to Ch11 carry CLK, CMD, DAT0-DAT7, DS, RST_n.
void DefaultRows(int rows[kPins]);
} // namespace EmmcPins

// The SD probe's wiring is fixed: every line unconnected, then the lines of
// SdProbeLines on their channels.
void ApplySdProbeWiring(ProbeChannelRecord &record);

// The LA leads page of a dedicated probe's container: one row per line of
// the probe's table (eMMC for probe kind 1, SD otherwise) up to its "---".
namespace LaLeads {
const ProbeLineRow *Lines(int probeKind);
int LineCount(int probeKind);
// What a row shows for a map value: used unless 255; the channel folded
// into the page's slot (0 for an unused line, which slot B's range lifts
// to 32).
struct Row
{
    bool used;
    int channel;
};
Row Shown(quint16 value, bool slotA);
// All 32 entries unconnected, then each shown line: its channel when used.
// The threshold and the probe slot are the caller's.
void Store(LaChannelRecord &record, int probeKind, const Row rows[]);
} // namespace LaLeads

// The container dialog's first page: a read-only view opens the probe page
// for the eMMC probe and no page (3) for another; else the stored page.
int ContainerStartPage(qint32 storedPage, bool readOnly, int probeKind);
constexpr int kNoContainerPage = 3;

// The I/O channel dialog's rows on each slot.
namespace IoRows {
// The slot-A and slot-B row counts of the budget's primary page; a page
// outside 0-2 offers no row on either slot.
void SlotRows(const ChannelBudget &budget, int *slotA, int *slotB);
// The slot a record opens on with those counts: a slot without rows moves
// to the other; a stored slot other than 1 and 2 reads as slot A.
qint32 OpeningSlot(qint32 storedSlot, int slotARows, int slotBRows);
// Slot B with rows shows only the four lines of the protocol probe.
int OpeningSlotBRows(qint32 slot, int slotBRows);
struct Range
{
    int rows;
    int first;
    int last;
};
// Slot 2: four rows are 40-43, n rows 32 to n + 31; slot 1: 0 to n - 1.
Range RowRange(qint32 slot, int rows);
// Brings the shown rows into the range: a used row outside it gets
// first + i; unused rows stay 255. Entries past the rows are kept.
void FitToRange(LaChannelRecord &record, const Range &range);
} // namespace IoRows

// The NAND channel dialog's rules.
namespace NandWiring {
// The I/O span of a quick-setup wiring of width x8 or x16 from `base`:
// "I/O [A%1:A%2]" on slot A while it fits, "I/O [B%1:B%2]" on slot B,
// "N/A" otherwise.
QString SpanText(bool slotB, bool x8, int base);
// The shift a slot change adds to the channels, by the CLE channel: slot A
// pulls a slot-B wiring down by 32, slot B moves a slot-A wiring onto the
// NAND probe (+36).
int SlotShift(bool toSlotA, int cle);
// The NAND probe's wiring on slot B for the width: CLE to DQS on 44-50
// (x8) or 52-58 (x16). Returns the span text it shows.
QString ApplyProbeControlLines(cCustNANDData &block, bool x16);
// The user-defined mapping's caption: its first two I/O channels.
QString UserDefinedCaption(const cCustNANDData &block, bool slotB);
// The width a stored block opens with: x16 only when it alone is set.
bool OpensAsX16(const cCustNANDData &block);
// Sample rates at which only two chips can be probed.
bool LimitsChipsToTwo(qint64 sampleRate);
} // namespace NandWiring

// The caption of a NAND wiring's button.
QString NandChannelCaption(const cCustNANDData &block);
