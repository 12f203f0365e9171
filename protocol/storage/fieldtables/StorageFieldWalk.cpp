/*
 * Turns a field table into a flat list of leaves, and the texts entered for those leaves into
 * value and mask bytes. WalkFields comes first: its leaves carry the cell positions that the
 * preset, menu, caption and pattern functions rely on. Texts travel in leaf order, from
 * FieldPresetTexts through editing to BuildFieldPattern, which reads each matched field with
 * ReadFieldValue and places its bits. The functions keep no state between calls except one
 * constant regular expression, but leaves point into the tables, so a table must outlive its walk.
 */
#include "protocol/storage/fieldtables/StorageFieldWalk.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstring>

namespace StorageFieldWalkDetail {

// Far beyond any frame: only a damaged table reaches these.
constexpr int kMaxDepth = 4;
// Applies to each list separately, not to the walk as a whole.
constexpr int kMaxRows = 256;

// Depth-first walk in which `position` is shared by all levels and moves only when a leaf is
// added. In UserDefined48Fields the COMMON row starts at cell 8, so its sub-fields land at 8, 16,
// 24, 32 and 40, all with topPosition 8.
void WalkRows(const SDFrameFieldEntry *rows, int depth, int topIndex, int topPosition, int *position,
              QVector<StorageFieldLeaf> *leaves)
{
    if (!rows || depth > kMaxDepth)
        return;
    for (int i = 0; i < kMaxRows && rows[i].label; ++i) {
        const SDFrameFieldEntry &row = rows[i];
        const int top = depth == 0 ? i : topIndex;
        const int topAt = depth == 0 ? *position : topPosition;
        // A row with a sub-list adds no leaf and no width of its own; its sub-fields move the
        // position instead.
        if (row.subFields) {
            WalkRows(row.subFields, depth + 1, top, topAt, position, leaves);
            continue;
        }
        leaves->append(StorageFieldLeaf{&row, *position, row.width, top, topAt});
        *position += row.width;
    }
}

bool HasDontCare(const BitPattern &value)
{
    return std::memchr(value.bits, 'X', size_t(value.width)) != nullptr;
}

// A label may hold line breaks for display; error messages need it on one line.
QString FieldName(const SDFrameFieldEntry &row)
{
    return QString::fromLatin1(row.label).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// The value notation's own terms; ParseBitPattern takes a leading sign or
// stray text as a 0 and drops what follows a decimal, so the text is checked
// here before it reads it.
enum class TextKind
{
    Empty,
    AllX,
    Decimal,
    Digits,
    Invalid
};

// Expects upper-case text, as the suffixes and digits are compared with capitals only. Adds up the
// bits of the binary and hexadecimal terms: "1FH 01B" gives 8 + 2 = 10.
TextKind KindOf(const QByteArray &upper, int *bitCount)
{
    *bitCount = 0;
    const QByteArray trimmed = upper.trimmed();
    if (trimmed.isEmpty())
        return TextKind::Empty;
    if (trimmed == "X")
        return TextKind::AllX;
    const QList<QByteArray> terms = trimmed.simplified().replace(',', ' ').split(' ');
    int decimals = 0;
    int count = 0;
    for (const QByteArray &term : terms) {
        // A comma followed by a blank becomes two blanks, which leaves an empty term between them.
        if (term.isEmpty())
            continue;
        ++count;
        const char kind = term.back();
        const QByteArray digits = term.left(term.size() - 1);
        // B is both a suffix and a hexadecimal digit, so the last character decides: "1B" is
        // binary, "1BH" is hexadecimal, and "AB" is neither and ends as Invalid.
        if (kind == 'B' && !digits.isEmpty() &&
            digits.count('0') + digits.count('1') + digits.count('X') == digits.size()) {
            *bitCount += digits.size();
        } else if (kind == 'H' && !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](char c) {
                       return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || c == 'X';
                   })) {
            *bitCount += 4 * digits.size();
        } else if (std::all_of(term.begin(), term.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            ++decimals;
        } else {
            return TextKind::Invalid;
        }
    }
    // A decimal has no bit width of its own, so it cannot be joined to other terms: "17" is
    // accepted, "17 1B" is not.
    if (decimals > 0)
        return count == 1 ? TextKind::Decimal : TextKind::Invalid;
    return TextKind::Digits;
}

// Shifting a 64-bit value by 64 is undefined, hence the separate case. A width of 6 gives 63.
uint64_t FieldMax(int width)
{
    return width >= 64 ? ~uint64_t(0) : (uint64_t(1) << width) - 1;
}

// Index 0 holds the most significant bit: 17 in 6 bits becomes 010001. Bits of v above the width
// are dropped silently, so callers compare with FieldMax first.
BitPattern KnownValue(int width, uint64_t v)
{
    BitPattern p = BitPattern::Make(width);
    for (int i = 0; i < width; ++i) {
        const int bit = width - 1 - i;
        p.bits[i] = bit < 64 && ((v >> bit) & 1) ? '1' : '0';
    }
    return p;
}

// The caller must have checked that the bits fit the pattern. The value 17 in 6 bits at position 2
// sets mask 0x3F and value 0x11 in byte 0.
void PlaceBits(const BitPattern &bits, int position, StorageTriggerPattern *pattern)
{
    for (int k = 0; k < bits.width; ++k) {
        const char c = bits.bits[k];
        // An X leaves the cell as it was, so it does not undo a bit placed earlier; a 0 or 1
        // replaces it.
        if (c == 'X')
            continue;
        const int p = position + k;
        const uint8_t bit = uint8_t(0x80 >> (p % 8));
        pattern->mask[p / 8] |= bit;
        if (c == '1')
            pattern->value[p / 8] |= bit;
        else
            pattern->value[p / 8] &= uint8_t(~bit);
    }
}

} // namespace StorageFieldWalkDetail

namespace walkdetail = StorageFieldWalkDetail;

StorageFieldWalk WalkFields(const SDFrameFieldEntry *table)
{
    StorageFieldWalk walk;
    walk.table = table;
    if (!table || !table->label)
        return walk;
    walk.topBit = table->highBit;
    // Only top-level widths count here, so a parent's width must equal the sum of its sub-list for
    // the length to agree with the leaf positions.
    for (int i = 0; i < walkdetail::kMaxRows && table[i].label; ++i)
        walk.length += table[i].width;
    int position = 0;
    walkdetail::WalkRows(table, 0, 0, 0, &position, &walk.leaves);
    return walk;
}

int CountFrameFields(const SDFrameFieldEntry *table)
{
    return WalkFields(table).leaves.size();
}

// Frame bits count down while cells count up: in a 48-bit frame the leaf at cell 32 starts at bit
// 47 - 32 = 15.
int LeafFrameBit(const StorageFieldWalk &walk, const StorageFieldLeaf &leaf)
{
    // Only the command filter table is longer than its top bit allows.
    if (walk.length > walk.topBit + 1)
        return leaf.row->highBit;
    return walk.topBit - leaf.position;
}

QByteArray LeafBitsText(const StorageFieldWalk &walk, const StorageFieldLeaf &leaf)
{
    const int hi = LeafFrameBit(walk, leaf);
    if (leaf.width <= 1)
        return '[' + QByteArray::number(hi) + ']';
    return '[' + QByteArray::number(hi) + ':' + QByteArray::number(hi - leaf.width + 1) + ']';
}

int FieldCaptionSpan(const StorageFieldWalk &walk, int leafIndex)
{
    if (leafIndex < 0 || leafIndex >= walk.leaves.size() || !walk.leaves[leafIndex].row->shortLabel)
        return 0;
    int span = walk.leaves[leafIndex].width;
    // Stops at the next leaf with a caption, so captionless leaves belong to the nearest caption
    // before them.
    for (int i = leafIndex + 1; i < walk.leaves.size() && !walk.leaves[i].row->shortLabel; ++i)
        span += walk.leaves[i].width;
    return span;
}

int FieldBase(const StorageFieldLeaf &leaf)
{
    if (leaf.width <= 1)
        return 16;
    // A row with both flags set matches neither case and falls to base 16.
    switch (leaf.row->flags & (ShowBinary | ShowDecimal)) {
    case ShowBinary:
        return 2;
    case ShowDecimal:
        return 10;
    default:
        return 16;
    }
}

bool FieldIsFixed(const SDFrameFieldEntry &row)
{
    return (row.flags & FixedValue) != 0;
}

QByteArray FieldValueText(const StorageFieldLeaf &leaf, const BitPattern &value)
{
    // The bare character reads back correctly: ReadFieldValue takes "0" and "1" as decimals and
    // "X" as don't care.
    if (leaf.width <= 1)
        return QByteArray(1, value.bits[0]);
    int base = FieldBase(leaf);
    if (base == 10 && walkdetail::HasDontCare(value))
        base = 16; // FormatBitPattern goes on to base 2 for a partly-X group
    return FormatBitPattern(value, base);
}

// A hyphen right before the digits counts as a sign: "CMD-17" gives "-17", which FieldPresetText
// then refuses as an integer.
QByteArray EntryNumberText(const char *entryName)
{
    if (!entryName)
        return QByteArray();
    // The number as the name writes it, sign, fraction and exponent
    // included, so that "9.5" or "1e3" is not taken for an integer.
    static const QRegularExpression number(QStringLiteral("(-?\\d+(?:[\\.,]\\d+)?(?:[eE][-+]?\\d+)?)"));
    const QRegularExpressionMatch m = number.match(QString::fromLatin1(entryName));
    return m.hasMatch() ? m.captured(1).toLatin1() : QByteArray();
}

QByteArray FieldPresetText(const StorageFieldLeaf &leaf, const char *entryName)
{
    const SDFrameFieldEntry &row = *leaf.row;
    if (row.fixedText)
        return row.fixedText;
    BitPattern preset = BitPattern::Make(leaf.width);
    if (row.flags & PresetFromEntryNumber) {
        const QByteArray number = EntryNumberText(entryName);
        bool integer = !number.isEmpty() &&
                       std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
        // The conversion clears `integer` on overflow, so a number too long for 64 bits leaves the
        // preset all X. For a 6-bit field 17 is used, while 64 exceeds the maximum of 63 and also
        // leaves X.
        const uint64_t v = integer ? number.toULongLong(&integer) : 0;
        if (integer && v <= walkdetail::FieldMax(leaf.width))
            preset = walkdetail::KnownValue(leaf.width, v);
    }
    return FieldValueText(leaf, preset);
}

// Keeps one text per leaf in walk order, the form BuildFieldPattern requires.
QVector<QByteArray> FieldPresetTexts(const StorageFieldWalk &walk, const char *entryName)
{
    QVector<QByteArray> texts;
    texts.reserve(walk.leaves.size());
    for (const StorageFieldLeaf &leaf : walk.leaves)
        texts.append(FieldPresetText(leaf, entryName));
    return texts;
}

QByteArray FieldHelpText(const SDFrameFieldEntry &row, const char *entryName)
{
    QByteArray help = row.label ? row.label : "";
    if (row.description)
        help += QByteArray("\n\n") + row.description;
    else if ((row.flags & HelpShowsEntryName) && entryName)
        help += QByteArray("\n\n") + entryName;
    return help;
}

QList<QByteArray> FieldMenuTexts(const StorageFieldLeaf &leaf)
{
    const SDFrameFieldEntry &row = *leaf.row;
    QList<QByteArray> menu;
    // Tested before the row's own texts, so either flag suppresses those as well.
    if (row.flags & (NoValueMenu | FixedValue))
        return menu;
    if (row.valueTexts) {
        for (int i = 0; row.valueTexts[i]; ++i)
            menu.append(row.valueTexts[i]);
        return menu;
    }
    // Generated menus list every value; a leaf never passes 8 bits, and one
    // wider than 16 gets none rather than a menu no one could scroll.
    if (leaf.width < 1 || leaf.width > 16)
        return menu;
    menu.append(leaf.width <= 2 ? "Xh (Any)" : "XXh (Any)");
    // The width limit of 16 keeps the maximum at 65535, so the counter cannot wrap. A 3-bit field
    // lists 0h to 7h after the Any entry.
    for (uint32_t v = 0; v <= uint32_t(walkdetail::FieldMax(leaf.width)); ++v)
        menu.append(QByteArray::number(v, 16) + 'h');
    return menu;
}

// "XXh (Any)" gives "XXh"; for a single bit "1h" is cut to "1", matching what FieldValueText
// shows.
QByteArray FieldMenuChoiceText(const StorageFieldLeaf &leaf, const QByteArray &menuText)
{
    const int blank = menuText.indexOf(' ');
    QByteArray text = blank < 0 ? menuText : menuText.left(blank);
    if (leaf.width <= 1)
        text.truncate(1);
    return text;
}

// Writes to `value` only on success, and `error` may be null.
bool ReadFieldValue(const SDFrameFieldEntry &row, int width, const QByteArray &text, BitPattern *value,
                    QString *error)
{
    const QString where = QStringLiteral("%1 (%2 bits)").arg(walkdetail::FieldName(row)).arg(width);
    auto fail = [&](const QString &why) {
        if (error)
            *error = where + QStringLiteral(": ") + why;
        return false;
    };
    // Also keeps `spare` below from going negative.
    if (width < 1 || width > ValuePattern::kMaxBits)
        return fail(QStringLiteral("no field of this width can be matched"));
    const QByteArray upper = text.toUpper();
    int bitCount = 0;
    switch (walkdetail::KindOf(upper, &bitCount)) {
    case walkdetail::TextKind::Empty:
    case walkdetail::TextKind::AllX:
        *value = BitPattern::Make(width);
        return true;
    case walkdetail::TextKind::Invalid:
        return fail(QStringLiteral("\"%1\" is not a value (decimal digits, 0/1/X and b, or hex/X and h)")
                        .arg(QString::fromLatin1(text)));
    case walkdetail::TextKind::Decimal: {
        bool ok = false;
        const uint64_t v = upper.trimmed().toULongLong(&ok);
        if (!ok || v > walkdetail::FieldMax(width))
            return fail(QStringLiteral("the value %1 does not fit").arg(QString::fromLatin1(text.trimmed())));
        *value = walkdetail::KnownValue(width, v);
        return true;
    }
    case walkdetail::TextKind::Digits:
        break;
    }
    // Checked before parsing, so that every digit has a place in the wide pattern.
    if (bitCount > ValuePattern::kMaxBits)
        return fail(QStringLiteral("\"%1\" has more than %2 bits")
                        .arg(QString::fromLatin1(text.trimmed()))
                        .arg(ValuePattern::kMaxBits));
    // Read at full width, so that a digit beyond the field is seen, not cut.
    BitPattern wide = BitPattern::Make(ValuePattern::kMaxBits);
    if (!ParseBitPattern(wide, upper.constData()))
        return fail(QStringLiteral("\"%1\" cannot be read").arg(QString::fromLatin1(text)));
    const int spare = ValuePattern::kMaxBits - width;
    // Only a 1 above the field is refused; a 0 or X there is padding. In a 6-bit field "3Fh" and
    // "XXh" pass, "FFh" does not.
    if (std::memchr(wide.bits, '1', size_t(spare)))
        return fail(QStringLiteral("the value %1 does not fit").arg(QString::fromLatin1(text.trimmed())));
    *value = BitPattern::Make(width);
    std::memcpy(value->bits, wide.bits + spare, size_t(width));
    return true;
}

// Works in two passes on a local pattern: leaves first, then top-level fixed rows, whose bits
// replace what their sub-fields placed. The local copy is handed over only at the end, so a
// failure halfway cannot leave a mixed result.
bool BuildFieldPattern(const StorageFieldWalk &walk, const QVector<QByteArray> &texts,
                       StorageTriggerPattern *pattern, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (texts.size() != walk.leaves.size())
        return fail(QStringLiteral("%1 value texts for %2 fields").arg(texts.size()).arg(walk.leaves.size()));
    StorageTriggerPattern built;
    constexpr int kCells = StorageTriggerPattern::kBytes * 8;
    for (int i = 0; i < walk.leaves.size(); ++i) {
        const StorageFieldLeaf &leaf = walk.leaves[i];
        const SDFrameFieldEntry &row = *leaf.row;
        // Skipped before its text is read, so an unreadable text in an unmatched field causes no
        // error.
        if (row.flags & NotMatched)
            continue;
        if (leaf.position + leaf.width > kCells)
            return fail(QStringLiteral("%1: the frame is longer than %2 bits")
                            .arg(walkdetail::FieldName(row))
                            .arg(kCells));
        const QByteArray text = FieldIsFixed(row) && row.fixedText ? QByteArray(row.fixedText) : texts[i];
        BitPattern bits;
        if (!ReadFieldValue(row, leaf.width, text, &bits, error))
            return false;
        walkdetail::PlaceBits(bits, leaf.position, &built);
    }
    int position = 0;
    // Positions are recounted from the top-level widths because a row with a sub-list has no leaf
    // of its own.
    for (int i = 0; i < walkdetail::kMaxRows && walk.table && walk.table[i].label; ++i) {
        const SDFrameFieldEntry &row = walk.table[i];
        if (FieldIsFixed(row) && !(row.flags & NotMatched) && row.fixedText) {
            if (position + row.width > kCells)
                return fail(QStringLiteral("%1: the frame is longer than %2 bits")
                                .arg(walkdetail::FieldName(row))
                                .arg(kCells));
            BitPattern bits;
            if (!ReadFieldValue(row, row.width, row.fixedText, &bits, error))
                return false;
            walkdetail::PlaceBits(bits, position, &built);
        }
        // Must run for rows that are not placed too, or later fixed rows would land too early.
        position += row.width;
    }
    // Searches from the last byte back; when every bit is X no mask byte is set and the length
    // stays 0.
    for (int b = StorageTriggerPattern::kBytes; b > 0; --b) {
        if (built.mask[b - 1]) {
            built.length = b;
            break;
        }
    }
    // Compares addresses, not contents, so a copy of the filter table would not be recognised.
    built.filterTable = walk.table == CommandFilterFields;
    *pattern = built;
    return true;
}
