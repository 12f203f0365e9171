/*
 * Translates between stored channel data and what the probe setup pages show. The eMMC pin
 * functions turn a line map into a table row per pin and back, the LA functions do the same per
 * bus line, and the row functions choose a slot and fit its channels to a range. The NAND
 * functions derive captions and control-line channels. No state is kept: callers pass in the
 * records and arrays, and 255 marks an unconnected line throughout.
 */
#include "storage/core/ProbeSetupRules.h"

#include <algorithm>

namespace EmmcPins {

// The rows of EmmcProbeLines the pins choose among (every line, no "---").
constexpr int kLineRows = 12;
constexpr quint16 kSlotB = 32;

// Pin 0 gives 32 + 7 = 39, the channel EmmcProbeLines has for CLK. A pin out of range counts as
// unconnected.
quint16 PinChannel(int pin)
{
    return pin >= 0 && pin < kPins ? quint16(kSlotB + EmmcProbePins[pin]) : ProbeLines::kNone;
}

// Inverts the line map by looking for the pin that carries each line's channel. An unconnected
// line matches no pin, and if two lines share a channel, the later table row takes the pin.
void LoadRows(const ProbeChannelRecord &record, int rows[kPins])
{
    std::fill(rows, rows + kPins, kNoLine);
    for (int row = 0; row < kLineRows; ++row) {
        const quint16 line = EmmcProbeLines[row].line;
        quint16 channel = record.u16Map[line];
        // A channel stored relative to the slot is accepted too: 7 is read as 39.
        if (channel < kSlotB)
            channel += kSlotB;
        for (int pin = 0; pin < kPins; ++pin) {
            if (PinChannel(pin) == channel) {
                rows[pin] = row;
                break;
            }
        }
    }
}

// Clears the table's twelve lines before writing, so a line no pin carries ends up unconnected;
// other map entries stay as they are. If two pins name the same line, the higher pin wins.
void StoreRows(ProbeChannelRecord &record, const int rows[kPins])
{
    for (int row = 0; row < kLineRows; ++row)
        record.u16Map[EmmcProbeLines[row].line] = ProbeLines::kNone;
    for (int pin = 0; pin < kPins; ++pin) {
        if (rows[pin] >= 0 && rows[pin] < kLineRows)
            record.u16Map[EmmcProbeLines[rows[pin]].line] = PinChannel(pin);
    }
}

// The rows follow pin order, not the channels in EmmcProbeLines: stored, pin 1 puts CMD on channel
// 38.
void DefaultRows(int rows[kPins])
{
    for (int pin = 0; pin < kPins; ++pin)
        rows[pin] = pin;
}

} // namespace EmmcPins

void ApplySdProbeWiring(ProbeChannelRecord &record)
{
    std::fill(std::begin(record.u16Map), std::end(record.u16Map), ProbeLines::kNone);
    for (const ProbeLineRow *row = SdProbeLines; row->name[0] != '\0'; ++row) {
        // Skipping unconnected rows matters for the "---" row: its line index is 0, so writing it
        // would wipe out the CLK entry.
        if (row->channel != ProbeLines::kNone && row->line < ProbeLines::kMapEntries)
            record.u16Map[row->line] = row->channel;
    }
}

namespace LaLeads {

const ProbeLineRow *Lines(int probeKind)
{
    return probeKind == 1 ? EmmcProbeLines : SdProbeLines;
}

// Stops ahead of the "---" row, giving 12 lines for eMMC and 7 for SD. Store reads that many
// entries from its rows array.
int LineCount(int probeKind)
{
    int count = 0;
    for (const ProbeLineRow *row = Lines(probeKind);
         row->name[0] != '\0' && qstrcmp(row->name, "---") != 0 && count < LaChannelRecord::kMapEntries;
         ++row)
        ++count;
    return count;
}

// Moves a channel to the same position in the shown slot: 40 appears as 8 on slot A, and 8 as 40
// on slot B.
Row Shown(quint16 value, bool slotA)
{
    if (value == ProbeLines::kNone)
        return {false, 0};
    int channel = value;
    if (slotA && channel >= 32)
        channel -= 32;
    else if (!slotA && channel < 32)
        channel += 32;
    return {true, channel};
}

void Store(LaChannelRecord &record, int probeKind, const Row rows[])
{
    std::fill(std::begin(record.u16Map), std::end(record.u16Map), ProbeLines::kNone);
    const ProbeLineRow *lines = Lines(probeKind);
    const int count = LineCount(probeKind);
    for (int i = 0; i < count; ++i) {
        if (lines[i].line < LaChannelRecord::kMapEntries)
            record.u16Map[lines[i].line] = rows[i].used ? quint16(rows[i].channel) : ProbeLines::kNone;
    }
}

} // namespace LaLeads

// Read-only use ignores the stored page; otherwise it is returned unchecked.
int ContainerStartPage(qint32 storedPage, bool readOnly, int probeKind)
{
    if (readOnly)
        return probeKind == 1 ? CustomProbeContainer::ProbePage : kNoContainerPage;
    return storedPage;
}

namespace IoRows {

void SlotRows(const ChannelBudget &budget, int *slotA, int *slotB)
{
    const int page = budget.primaryPage;
    // An unknown page gives no rows in either slot, and a known one is held to the 32 channels a
    // slot has.
    const bool known = page >= 0 && page < ChannelBudget::kPages;
    *slotA = known ? std::clamp(int(budget.pages[page].slotA), 0, 32) : 0;
    *slotB = known ? std::clamp(int(budget.pages[page].slotB), 0, 32) : 0;
}

qint32 OpeningSlot(qint32 storedSlot, int slotARows, int slotBRows)
{
    qint32 slot =
        storedSlot == ChannelRecordHead::SlotB ? ChannelRecordHead::SlotB : ChannelRecordHead::SlotA;
    // The order decides the case where both slots have no rows: slot A moves to B here, and the
    // next check moves it back to A.
    if (slotARows == 0 && slot == ChannelRecordHead::SlotA)
        slot = ChannelRecordHead::SlotB;
    if (slotBRows == 0 && slot == ChannelRecordHead::SlotB)
        slot = ChannelRecordHead::SlotA;
    return slot;
}

int OpeningSlotBRows(qint32 slot, int slotBRows)
{
    return slot == ChannelRecordHead::SlotB && slotBRows != 0 ? 4 : slotBRows;
}

// Four rows on slot B mean channels 40-43, not 32-35. With zero rows, last falls one below first,
// an empty range.
Range RowRange(qint32 slot, int rows)
{
    rows = std::clamp(rows, 0, int(LaChannelRecord::kMapEntries));
    if (slot == ChannelRecordHead::SlotB)
        return rows == 4 ? Range{rows, 40, 43} : Range{rows, 32, rows + 31};
    return Range{rows, 0, rows - 1};
}

void FitToRange(LaChannelRecord &record, const Range &range)
{
    for (int i = 0; i < range.rows; ++i) {
        quint16 &entry = record.u16Map[i];
        // An entry outside the range falls back to its own position: with 40-43, entry 2 holding
        // 50 becomes 42. Unconnected entries stay so.
        if (entry != ProbeLines::kNone && (entry < range.first || entry > range.last))
            entry = quint16(range.first + i);
    }
}

} // namespace IoRows

namespace NandWiring {

// The base is the lowest I/O channel and the whole span must fit in the slot. On slot B with x8,
// base 36 gives "I/O [B11:B4]" and the highest valid base is 56.
QString SpanText(bool slotB, bool x8, int base)
{
    const int w = x8 ? 7 : 15;
    if (slotB) {
        if (base >= 32 && base <= 63 - w)
            return QStringLiteral("I/O [B%1:B%2]").arg(base + w - 32).arg(base - 32);
    } else if (base >= 0 && base <= 31 - w) {
        return QStringLiteral("I/O [A%1:A%2]").arg(base + w).arg(base);
    }
    return QStringLiteral("N/A");
}

// The shift to slot B is 36, so channel 0 lands on B4, while the way back subtracts 32. A CLE
// channel already in the target slot gives 0.
int SlotShift(bool toSlotA, int cle)
{
    if (toSlotA)
        return cle > 31 ? -32 : 0;
    return cle <= 31 ? 36 : 0;
}

// The control lines take consecutive channels in array order, right above the I/O span in the
// returned text: x8 puts CLE on 44 (B12) and DQS on 50, x16 starts at 52 (B20). The I/O channels
// themselves are not written here.
QString ApplyProbeControlLines(cCustNANDData &block, bool x16)
{
    static const cCustNANDData::IntField lines[] = {
        cCustNANDData::Cle, cCustNANDData::Ale, cCustNANDData::Re, cCustNANDData::We,
        cCustNANDData::Ce1, cCustNANDData::Rb1, cCustNANDData::Dqs};
    const int first = x16 ? 52 : 44;
    for (int i = 0; i < int(sizeof lines / sizeof lines[0]); ++i)
        block.SetInt(lines[i], first + i);
    return x16 ? QStringLiteral("I/O [B19:B4]") : QStringLiteral("I/O [B11:B4]");
}

QString UserDefinedCaption(const cCustNANDData &block, bool slotB)
{
    const bool dq = block.Flag(cCustNANDData::SyncInterface);
    const QString form = dq ? QStringLiteral("DQ0[%1%2] DQ1[%1%3]") : QStringLiteral("I/O0[%1%2] I/O1[%1%3]");
    const int shift = slotB ? 32 : 0;
    // Each arg() fills the lowest-numbered marker left, so the slot letter goes into both places
    // first. Channels 36 and 37 on slot B read "I/O0[B4] I/O1[B5]".
    return form.arg(QLatin1Char(slotB ? 'B' : 'A'))
        .arg(block.IoChannel(0) - shift)
        .arg(block.IoChannel(1) - shift);
}

// x8 wins when both flags are set, and neither flag also means not x16.
bool OpensAsX16(const cCustNANDData &block)
{
    return block.Int(cCustNANDData::X16) != 0 && block.Int(cCustNANDData::X8) == 0;
}

// Only these two exact rates count; one between or above them sets no limit.
bool LimitsChipsToTwo(qint64 sampleRate)
{
    return sampleRate == 2400000000ll || sampleRate == 2000000000ll;
}

} // namespace NandWiring

QString NandChannelCaption(const cCustNANDData &)
{
    return QStringLiteral("NAND channel");
}
