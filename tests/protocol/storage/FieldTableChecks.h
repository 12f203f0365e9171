#pragma once

#include "protocol/storage/fieldtables/SDFrameFields.h"
#include "protocol/storage/fieldtables/StorageFieldWalk.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

// The conventions every field-description table of a list keeps, checked
// once over the whole list: each problem names the entry, the row path and
// the row's label, so that a failure says where to look.

struct FieldTableRules
{
    QVector<int> lengths; // frame lengths a table may have
    QVector<int> topBits; // first highBits a table may have
};

// The SD/SDIO and eMMC lists: 48- and 136-bit frames.
inline FieldTableRules StorageFrameRules()
{
    return {{48, 136}, {47, 135}};
}

// The SD-TRAN lists: 40- and 128-bit frames, numbered from 47 (bits 47 to 8),
// from 39 (the free 40-bit frame) or from 127.
inline FieldTableRules SdTranFrameRules()
{
    return {{40, 128}, {47, 39, 127}};
}

namespace FieldTableCheckDetail {

constexpr int kMaxRows = 256;

inline QString RowName(const SDFrameFieldEntry &row, int index)
{
    return QStringLiteral("row %1 (\"%2\")")
        .arg(index)
        .arg(QString::fromLatin1(row.label ? row.label : "").replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

inline bool IsEndRow(const SDFrameFieldEntry &row)
{
    return !row.label && !row.shortLabel && row.width == 0 && row.highBit == 0 && !row.fixedText &&
           !row.subFields && !row.valueTexts && row.flags == 0 && !row.description;
}

// Row count up to the end row, or -1 when none comes within kMaxRows.
inline int RowCount(const SDFrameFieldEntry *rows)
{
    for (int i = 0; i < kMaxRows; ++i) {
        if (!rows[i].label)
            return i;
    }
    return -1;
}

// A value text's leading token, and the fixed text, must read into the
// field's width in the value notation.
inline void CheckValues(const SDFrameFieldEntry &row, const QString &where, QStringList *problems)
{
    QString error;
    BitPattern bits;
    if (row.fixedText && !ReadFieldValue(row, row.width, row.fixedText, &bits, &error))
        problems->append(where + QStringLiteral(": fixed text: ") + error);
    if (!row.valueTexts)
        return;
    const QByteArray first = row.valueTexts[0] ? row.valueTexts[0] : "";
    if (first != "X (Any)" && first != "Xh (Any)")
        problems->append(where + QStringLiteral(": the menu does not begin with the don't-care entry"));
    for (int i = 1; row.valueTexts[i]; ++i) {
        const QByteArray text = row.valueTexts[i];
        const int blank = text.indexOf(' ');
        if (blank <= 0 || !ReadFieldValue(row, row.width, text.left(blank), &bits, &error))
            problems->append(
                where + QStringLiteral(": menu text \"%1\": %2")
                            .arg(QString::fromLatin1(text), blank <= 0 ? QStringLiteral("no value") : error));
    }
}

// Rows of one table or sub-list: end row, contiguity, widths and values,
// sub-lists in place. Returns the widths added up.
inline int CheckRows(const SDFrameFieldEntry *rows, const QString &where, bool contiguous, int depth,
                     QStringList *problems)
{
    if (depth > 4) {
        problems->append(where + QStringLiteral(": sub-lists nested too deep"));
        return 0;
    }
    const int count = RowCount(rows);
    if (count < 0) {
        problems->append(where + QStringLiteral(": no end row within %1 rows").arg(kMaxRows));
        return 0;
    }
    if (count == 0)
        problems->append(where + QStringLiteral(": empty"));
    else if (!IsEndRow(rows[count]))
        problems->append(where + QStringLiteral(": the end row is not all zero"));
    int total = 0;
    for (int i = 0; i < count; ++i) {
        const SDFrameFieldEntry &row = rows[i];
        const QString at = where + QStringLiteral(" > ") + RowName(row, i);
        if (row.width < 1)
            problems->append(at + QStringLiteral(": width %1").arg(row.width));
        if (contiguous && i > 0 && row.highBit != rows[i - 1].highBit - rows[i - 1].width)
            problems->append(at + QStringLiteral(": begins at bit %1, the row before ends above %2")
                                      .arg(row.highBit)
                                      .arg(rows[i - 1].highBit - rows[i - 1].width));
        if (row.subFields) {
            const int inner = CheckRows(row.subFields, at, true, depth + 1, problems);
            if (inner != row.width)
                problems->append(at +
                                 QStringLiteral(": the sub-list's widths add to %1, the row's width is %2")
                                     .arg(inner)
                                     .arg(row.width));
        } else {
            CheckValues(row, at, problems);
        }
        total += row.width;
    }
    return total;
}

inline void CheckTable(const SDFrameTableRef &entry, const FieldTableRules &rules, QStringList *problems)
{
    const QString where = QString::fromLatin1(entry.name);
    const SDFrameFieldEntry *table = entry.table;
    if (!table || !table->label) {
        problems->append(where + QStringLiteral(": no table"));
        return;
    }
    const bool filter = table == CommandFilterFields;
    const int length = CheckRows(table, where, !filter, 0, problems);
    if (filter ? length != 64 : !rules.lengths.contains(length))
        problems->append(where + QStringLiteral(": the top-level widths add to %1").arg(length));
    if (!rules.topBits.contains(table->highBit))
        problems->append(where + QStringLiteral(": the first highBit is %1").arg(table->highBit));

    const StorageFieldWalk walk = WalkFields(table);
    for (const StorageFieldLeaf &leaf : walk.leaves) {
        const QString at =
            where +
            QStringLiteral(": field \"%1\" at cell %2")
                .arg(QString::fromLatin1(leaf.row->label).replace(QLatin1Char('\n'), QLatin1Char(' ')))
                .arg(leaf.position);
        if (leaf.width >= 1 && leaf.position / 8 != (leaf.position + leaf.width - 1) / 8)
            problems->append(at + QStringLiteral(" crosses an 8-bit line"));
        if (leaf.position % 8 == 0 && !leaf.row->shortLabel)
            problems->append(at + QStringLiteral(" begins a line without a caption"));
    }
}

} // namespace FieldTableCheckDetail

// Every problem of the list's tables (empty: the list keeps the
// conventions); `entries` receives the number of entries before the null
// one. A table several entries share is checked once, under its first name.
inline QStringList CheckFieldTableList(const SDFrameTableRef *list, const FieldTableRules &rules,
                                       int *entries = nullptr)
{
    QStringList problems;
    QSet<const SDFrameFieldEntry *> seen;
    int n = 0;
    for (; list && list[n].name && n < FieldTableCheckDetail::kMaxRows; ++n) {
        if (seen.contains(list[n].table))
            continue;
        seen.insert(list[n].table);
        FieldTableCheckDetail::CheckTable(list[n], rules, &problems);
    }
    if (list && n == FieldTableCheckDetail::kMaxRows)
        problems.append(QStringLiteral("the list has no null entry within %1 entries").arg(n));
    if (entries)
        *entries = n;
    return problems;
}
