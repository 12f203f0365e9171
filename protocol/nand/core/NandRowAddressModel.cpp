/*
 * Turns the textual row-address fields of a part into a map of row-address bits, keeps that map
 * with the field names in the settings, and holds the grid on which the map is edited.
 * BuildDefaultMapping writes names, ranges and map, SourcesOf reads the names back with their bit
 * counts, and StoreMapping writes an edited result into the same places. In the grid a bit has no
 * record of being at home: it is at home when no cell holds its entry. Sources must therefore be
 * added before SetMapping, which leaves out entries that no source covers.
 */
#include "protocol/nand/core/NandRowAddressModel.h"

#include "protocol/nand/core/NandPartFile.h"
#include "protocol/nand/core/cNANDParam.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>

using namespace NANDLayout;

namespace NandRowAddressing {

namespace {

// The read ends at the first zero or at the slot's size, so a slot filled to its last byte does
// not run into the next one.
QByteArray RowFieldText(const cNANDParam &settings, int base, int k)
{
    QByteArray text;
    for (int i = 0; i < kRowFieldTextSize; ++i) {
        const char c = char(settings.Byte(base + kRowFieldTextSize * k + i));
        if (c == 0)
            break;
        text += c;
    }
    return text;
}

void SetRowFieldText(cNANDParam &settings, int base, int k, const QByteArray &text)
{
    // One byte is held back for the terminator, and the loop zeroes the rest of the slot so that a
    // shorter text leaves no tail of a longer one.
    const int length = std::min(int(text.size()), kRowFieldTextSize - 1);
    for (int i = 0; i < kRowFieldTextSize; ++i)
        settings.SetByte(base + kRowFieldTextSize * k + i, i < length ? quint8(text.at(i)) : 0);
}

// A leading plus sign, which toInt accepts, is refused here; a minus sign gets through and is
// caught by the caller's range test. On failure *value is left alone.
bool ReadRangeNumber(const QByteArray &text, int *value)
{
    QByteArray digits = text;
    digits.replace(' ', QByteArray());
    bool ok = false;
    const int v = digits.toInt(&ok, 10);
    if (!ok || digits.startsWith('+'))
        return false;
    *value = v;
    return true;
}

} // namespace

FieldRange ParseFieldRange(const QByteArray &text)
{
    FieldRange range;
    const int open = text.indexOf('[');
    // Each search starts behind the previous hit and a miss passes -1 on, so testing close alone
    // covers all three. For "[15:6]" the hits are 0, 3 and 5, which cut out "15" and "6".
    const int colon = open < 0 ? -1 : text.indexOf(':', open + 1);
    const int close = colon < 0 ? -1 : text.indexOf(']', colon + 1);
    if (close < 0)
        return range;
    int hi = 0;
    int lo = 0;
    if (!ReadRangeNumber(text.mid(open + 1, colon - open - 1), &hi) ||
        !ReadRangeNumber(text.mid(colon + 1, close - colon - 1), &lo))
        return range;
    // A range no map could hold is no field.
    if (hi < 0 || lo < 0 || hi > 63 || lo > 63)
        return range;
    range.hi = hi;
    range.lo = lo;
    // "[5:5]" is a field of one bit, but "[0:0]" stands for a field without bits.
    range.count = (hi == 0 && lo == 0) ? 0 : std::abs(hi - lo) + 1;
    return range;
}

int ClampCycles(int cycles)
{
    return qBound(kMinCycles, cycles, kMaxCycles);
}

void BuildDefaultMapping(cNANDParam &settings, const NandPartRecord &part)
{
    // Zero has to be tested before clamping, because ClampCycles would turn it into 1 instead of
    // 3.
    const int cycles = part.rowAddressCycles == 0 ? 3 : ClampCycles(part.rowAddressCycles);
    settings.SetInt(kRowCyclesOffset, cycles);
    // The texts are stored first and read back below, so the map follows the names and ranges as
    // they were cut to their slots.
    for (int k = 0; k < kRowFields; ++k) {
        SetRowFieldText(settings, kRowFieldNameOffset, k, NandFieldText(part.rowFieldName[k]));
        SetRowFieldText(settings, kRowFieldRangeOffset, k, NandFieldText(part.rowFieldRange[k]));
    }
    std::vector<qint32> map;
    // Starting at -1 makes the first gap equal to the first field's low bit, so a field beginning
    // at bit 0 gets no filler.
    int previousHigh = -1;
    for (int k = 0; k < kRowFields; ++k) {
        if (RowFieldText(settings, kRowFieldNameOffset, k).isEmpty())
            continue;
        const FieldRange r = ParseFieldRange(RowFieldText(settings, kRowFieldRangeOffset, k));
        if (r.count <= 0)
            continue;
        // After "[5:0]", a field "[15:8]" gives 8 - 5 - 1 = 2 unused entries. A field that
        // overlaps or precedes the last one gives a gap of zero or less and is appended directly.
        for (int gap = r.lo - previousHigh - 1; gap > 0 && int(map.size()) < kRowBitMapEntries; --gap)
            map.push_back(-1);
        // Positions count from the most significant bit, so they run downwards here: a field of 6
        // bits adds positions 5 to 0, which puts its bit 0 first.
        for (int p = r.count - 1; p >= 0 && int(map.size()) < kRowBitMapEntries; --p)
            map.push_back(Entry(k, p));
        previousHigh = r.hi;
    }
    // The whole map is written, not just the filled part, so entries of an earlier part cannot
    // survive behind a shorter one.
    for (int i = 0; i < kRowBitMapEntries; ++i)
        settings.SetInt(kRowBitMapOffset + 4 * i, i < int(map.size()) ? map[size_t(i)] : -1);
}

bool MappingEmpty(const cNANDParam &settings)
{
    // Entry 0 is a real bit (source 0, position 0), so a map filled with zeros does not count as
    // empty.
    for (int i = 0; i < kRowBitMapEntries; ++i) {
        if (settings.Int(kRowBitMapOffset + 4 * i) != -1)
            return false;
    }
    return true;
}

std::vector<Source> SourcesOf(const cNANDParam &settings)
{
    std::vector<Source> sources;
    // The stored count of field 0 decides for all fields. Once it is nonzero, a field whose own
    // stored count is 0 is left out even when its range text has bits.
    const bool storedCounts = settings.Int(kRowFieldBitsOffset) != 0;
    bool firstField = false;
    for (int k = 0; k < kRowFields; ++k) {
        const QByteArray name = RowFieldText(settings, kRowFieldNameOffset, k);
        if (name.isEmpty())
            continue;
        const int count = storedCounts
                              ? settings.Int(kRowFieldBitsOffset + 4 * k)
                              : ParseFieldRange(RowFieldText(settings, kRowFieldRangeOffset, k)).count;
        // A field wider than 16 bits is dropped, not cut: "[16:0]" has 17 bits and yields no
        // source.
        if (count <= 0 || count > kMaxBits)
            continue;
        Source s;
        s.name = QString::fromLatin1(name);
        s.prefix = s.name.left(1);
        s.bitCount = count;
        s.field = k;
        sources.push_back(s);
        firstField = firstField || k == 0;
    }
    if (!firstField) {
        const struct
        {
            const char *name;
            const char *prefix;
            int bits;
        } fallback[] = {{"Page", "P", 8}, {"Block", "B", 12}, {"LUN", "L", 1}};
        for (const auto &f : fallback) {
            if (int(sources.size()) >= kMaxSources)
                break;
            sources.push_back(Source{QString::fromLatin1(f.name), QString::fromLatin1(f.prefix), f.bits, -1});
        }
    }
    return sources;
}

void StoreMapping(cNANDParam &settings, const std::vector<qint32> &mapping,
                  const std::vector<Source> &sources)
{
    // The cycle count must already be in the settings. With 3 cycles, entries 0 to 23 are written
    // and entries 24 to 31 keep what they held.
    const int entries = std::min(ClampCycles(settings.Int(kRowCyclesOffset)) * kLines, kRowBitMapEntries);
    for (int i = 0; i < entries; ++i)
        settings.SetInt(kRowBitMapOffset + 4 * i, i < int(mapping.size()) ? mapping[size_t(i)] : -1);
    // Clearing the counts first keeps a slot that gets no source from showing an old one: its name
    // stays, but SourcesOf skips it as long as field 0 has a stored count.
    for (int i = 0; i < kRowFields; ++i)
        settings.SetInt(kRowFieldBitsOffset + 4 * i, 0);
    // Source i goes into slot i whatever its field member says, which keeps the source index
    // inside the map entries equal to the slot number.
    for (int i = 0; i < kRowFields && i < int(sources.size()); ++i) {
        if (sources[size_t(i)].name.isEmpty())
            continue;
        SetRowFieldText(settings, kRowFieldNameOffset, i, sources[size_t(i)].name.toLatin1());
        if (sources[size_t(i)].bitCount != 0)
            settings.SetInt(kRowFieldBitsOffset + 4 * i, sources[size_t(i)].bitCount);
    }
}

QString BitText(const Source &source, int position)
{
    // With 8 bits and prefix "P", position 0 reads "P7" and position 7 reads "P0".
    return source.prefix + QString::number(source.bitCount - position - 1);
}

} // namespace NandRowAddressing

using namespace NandRowAddressing;

int NandRowAddressModel::AddSource(const QString &name, const QString &prefix, int bitCount)
{
    if (SourceCount() >= kMaxSources || bitCount < 1 || bitCount > kMaxBits)
        return -1;
    // A new source goes to the end, so entries already in the grid keep naming the same sources.
    m_sources.push_back(Source{name, prefix, bitCount, -1});
    return SourceCount() - 1;
}

void NandRowAddressModel::DeleteSource(int index)
{
    if (index == -1) {
        m_sources.clear();
    } else if (index >= 0 && index < SourceCount()) {
        m_sources.erase(m_sources.begin() + index);
    } else {
        return;
    }
    // Entries carry the source index, and the sources behind the deleted one have just moved up.
    // Entries left in the cells would name the wrong source, so the whole grid is emptied.
    std::fill(m_cells.begin(), m_cells.end(), -1);
    SelectFirstEmptyCell();
}

QString NandRowAddressModel::SourceName(int i) const
{
    return i >= 0 && i < SourceCount() ? m_sources[size_t(i)].name : QString();
}

int NandRowAddressModel::SourceBitCount(int i) const
{
    return i >= 0 && i < SourceCount() ? m_sources[size_t(i)].bitCount : 0;
}

bool NandRowAddressModel::ValidEntry(qint32 entry) const
{
    // This must come first: -1 shifted right stays -1, which would pass the test against the
    // source count and then index before the vector.
    if (entry < 0)
        return false;
    const int s = SourceOf(entry);
    return s < SourceCount() && PositionOf(entry) < m_sources[size_t(s)].bitCount;
}

void NandRowAddressModel::SetGrid(int rows, int columns)
{
    m_rows = std::max(rows, 0);
    m_columns = std::max(columns, 0);
    m_cells.assign(size_t(m_rows * m_columns), -1);
    // An old selection could lie outside the new grid, so none is kept.
    m_selected = -1;
}

int NandRowAddressModel::CellOf(qint32 entry) const
{
    // The value -1 marks an empty cell, so searching for it would report the first empty cell as
    // the bit's place.
    if (entry < 0)
        return -1;
    const auto it = std::find(m_cells.begin(), m_cells.end(), entry);
    return it == m_cells.end() ? -1 : int(it - m_cells.begin());
}

int NandRowAddressModel::FirstEmptyCell() const
{
    const auto it = std::find(m_cells.begin(), m_cells.end(), -1);
    return it == m_cells.end() ? -1 : int(it - m_cells.begin());
}

void NandRowAddressModel::SetMapping(const std::vector<qint32> &entries)
{
    std::fill(m_cells.begin(), m_cells.end(), -1);
    for (int i = 0; i < CellCount() && i < int(entries.size()); ++i) {
        // A bit named twice stays in the first cell that names it.
        if (ValidEntry(entries[size_t(i)]) && CellOf(entries[size_t(i)]) < 0)
            m_cells[size_t(i)] = entries[size_t(i)];
    }
}

bool NandRowAddressModel::GetMapping(std::vector<qint32> &entries, int n) const
{
    if (n < 1)
        return false;
    entries.assign(size_t(n), -1);
    for (int i = 0; i < n && i < CellCount(); ++i)
        entries[size_t(i)] = m_cells[size_t(i)];
    return true;
}

bool NandRowAddressModel::PlaceBit(int cell, qint32 entry)
{
    if (!ValidCell(cell) || !ValidEntry(entry))
        return false;
    // The old cell is cleared before the new one is written. When both are the same cell, the
    // other order would erase the bit.
    const int from = CellOf(entry);
    if (from >= 0)
        m_cells[size_t(from)] = -1;
    m_cells[size_t(cell)] = entry;
    return true;
}

void NandRowAddressModel::ReturnBit(int cell)
{
    if (ValidCell(cell))
        m_cells[size_t(cell)] = -1;
}

bool NandRowAddressModel::MoveBit(int target, int origin)
{
    if (!ValidCell(target) || !ValidCell(origin) || m_cells[size_t(origin)] < 0)
        return false;
    // A swap keeps each bit in one cell, and with an empty target it simply leaves -1 in origin.
    // Equal cells return true with nothing moved.
    std::swap(m_cells[size_t(target)], m_cells[size_t(origin)]);
    return true;
}

void NandRowAddressModel::ResetMapping()
{
    std::fill(m_cells.begin(), m_cells.end(), -1);
    m_selected = CellCount() > 0 ? 0 : -1;
}

bool NandRowAddressModel::DropSourceBit(qint32 entry, int cell)
{
    // Only a bit still at home can come out of its source row.
    if (!ValidEntry(entry) || CellOf(entry) >= 0)
        return false;
    // Only a negative cell falls back to the selection; a cell past the grid is refused below, as
    // is a drop outside the grid when nothing is selected.
    const int target = cell >= 0 ? cell : m_selected;
    if (!ValidCell(target))
        return false;
    PlaceBit(target, entry);
    // Moving the selection on lets repeated drops outside the grid fill the empty cells in order.
    SelectFirstEmptyCell();
    return true;
}

bool NandRowAddressModel::DropPlacedBit(int origin, int cell)
{
    if (!ValidCell(origin) || m_cells[size_t(origin)] < 0)
        return false;
    // Outside the grid the bit goes home, unlike in DropSourceBit, where the same -1 means the
    // selected cell.
    if (cell < 0) {
        ReturnBit(origin);
    } else if (!MoveBit(cell, origin)) {
        return false;
    }
    SelectFirstEmptyCell();
    return true;
}
