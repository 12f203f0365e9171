#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

class cNANDParam;
struct NandPartRecord;

// The row address of a NAND part split into named fields and spread over the
// I/O lines of its address cycles. A map entry is (source << 16) | position,
// position 0 being the source's most significant bit, or -1 for a cell that
// carries no bit; entry i of the stored map is row-address bit i (cycle
// i / 8, I/O line i % 8).
namespace NandRowAddressing {

constexpr int kMaxSources = 8;
constexpr int kMaxBits = 16; // bits of one source
constexpr int kMinCycles = 1;
constexpr int kMaxCycles = 4; // the stored map holds 4 cycles of 8 lines
constexpr int kLines = 8;

inline qint32 Entry(int source, int position)
{
    return (source << 16) | position;
}
inline int SourceOf(qint32 entry)
{
    return entry >> 16;
}
inline int PositionOf(qint32 entry)
{
    return entry & 0xFFFF;
}

// A field's bit range "[hi:lo]" (blanks ignored, decimal): count is
// |hi - lo| + 1, 0 for a text that lacks a bracket or the colon, a number
// that cannot be read, or "[0:0]".
struct FieldRange
{
    int hi = 0;
    int lo = 0;
    int count = 0;
};
FieldRange ParseFieldRange(const QByteArray &text);

// A cycle count as stored or listed, brought into 1-4 (0 and below: 1).
int ClampCycles(int cycles);

// The part's own layout written into the settings: its cycle count (3 when
// the part gives none, clamped), names and ranges, and the map the ranges
// mean, each field's bit 0 first, unused bits between fields -1.
void BuildDefaultMapping(cNANDParam &settings, const NandPartRecord &part);

// True when the settings hold no map (all 32 entries -1).
bool MappingEmpty(const cNANDParam &settings);

// One field of the widget: its name, the letter before each bit number and
// its bit count (1-16).
struct Source
{
    QString name;
    QString prefix;
    int bitCount = 0;
    int field = -1; // the settings field it came from, -1 for none
};

// The sources the settings describe: each named field with bits (the stored
// counts when the first is set, else the range's), or, when the first field
// has none, Page 8, Block 12 and LUN 1 after them.
std::vector<Source> SourcesOf(const cNANDParam &settings);

// The widget's result written back: the first cycles x 8 map entries from
// mapping, names (cut at their 16-byte field) and bit counts of the sources.
void StoreMapping(cNANDParam &settings, const std::vector<qint32> &mapping,
                  const std::vector<Source> &sources);

// A bit's text: the prefix and its bit number (bitCount - position - 1).
QString BitText(const Source &source, int position);

} // namespace NandRowAddressing

// The grid behind the bit mapping widget: up to eight sources of bit cells
// and rows x columns grid cells, each empty or holding one bit. A bit is
// either at home in its source row or in exactly one cell.
class NandRowAddressModel
{
public:
    using Source = NandRowAddressing::Source;

    // The index of the new source, -1 when eight exist or the count is not
    // 1-16 (nothing added then).
    int AddSource(const QString &name, const QString &prefix, int bitCount);
    // Takes a source and its bits out; later sources move up one place.
    // -1 deletes all; an index past the sources does nothing. The grid is
    // cleared either way.
    void DeleteSource(int index);
    int SourceCount() const { return int(m_sources.size()); }
    const Source &SourceAt(int i) const { return m_sources[size_t(i)]; }
    const std::vector<Source> &Sources() const { return m_sources; }
    QString SourceName(int i) const;
    int SourceBitCount(int i) const;
    bool ValidEntry(qint32 entry) const;

    // A grid of rows x columns, all cells empty.
    void SetGrid(int rows, int columns);
    int Rows() const { return m_rows; }
    int Columns() const { return m_columns; }
    int CellCount() const { return int(m_cells.size()); }
    bool ValidCell(int cell) const { return cell >= 0 && cell < CellCount(); }
    qint32 CellEntry(int cell) const { return ValidCell(cell) ? m_cells[size_t(cell)] : -1; }
    // The cell that holds a bit, -1 when the bit is at home.
    int CellOf(qint32 entry) const;
    bool Full() const { return FirstEmptyCell() < 0; }
    int FirstEmptyCell() const;

    // For each cell, entries[i] placed there; entries naming no bit of these
    // sources leave the cell empty. Bits placed before go home first.
    void SetMapping(const std::vector<qint32> &entries);
    // n entries, cell 0 first (-1 for an empty cell or past the grid); false
    // for n < 1.
    bool GetMapping(std::vector<qint32> &entries, int n) const;
    // The bit in the cell, a bit that held the cell going home and the bit
    // leaving the cell it was in. False (nothing changed) for a cell or bit
    // that does not exist.
    bool PlaceBit(int cell, qint32 entry);
    // The cell's bit goes home.
    void ReturnBit(int cell);
    // The bit of origin into target: swapped with the bit there, if any.
    bool MoveBit(int target, int origin);
    // Every bit home.
    void ResetMapping();

    // The selected empty cell, or -1.
    int SelectedCell() const { return m_selected; }
    void SelectCell(int cell) { m_selected = ValidCell(cell) ? cell : -1; }
    void SelectFirstEmptyCell() { m_selected = FirstEmptyCell(); }

    // A bit dragged out of its source row dropped on cell (-1: outside the
    // grid, then into the selected cell). False when nothing changed.
    bool DropSourceBit(qint32 entry, int cell);
    // A placed bit dragged out of origin dropped on cell (-1: outside the
    // grid, the bit goes home). False when nothing changed.
    bool DropPlacedBit(int origin, int cell);

private:
    std::vector<Source> m_sources;
    std::vector<qint32> m_cells;
    int m_rows = 0;
    int m_columns = 0;
    int m_selected = -1;
};
