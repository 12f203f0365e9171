/*
 * Writes and reads a tree of statistics rows, depth first: a row's raw bytes, then its record
 * numbers, then its children as a nested piece, before the next row at the same level. The raw
 * bytes say how many records follow and whether a nested piece does, so WriteRows and ReadRows
 * must agree on both or everything after that row is misread. Reading checks counts, sizes and
 * depth as it goes and hands the caller a list only when the whole tree was read.
 */
#include "papage/core/PAStatisticsPiece.h"

#include "waveform/core/vXDataStream.h"

#include <QByteArray>
#include <QtEndian>

#include <cstring>

namespace
{
void PutRow(const PTC_STAT &row, char *raw)
{
    // Clears the gaps between the fields as well, so equal rows give equal bytes, and byte 67 ends
    // a name that fills all 63 bytes.
    std::memset(raw, 0, PAStatisticsPiece::kRowSize);
    qToLittleEndian<qint16>(row.id, raw + 0);
    qToLittleEndian<qint16>(row.secondId, raw + 2);
    std::memcpy(raw + 4, row.name, 63);
    qToLittleEndian<qint32>(row.value, raw + 68);
    qToLittleEndian<qint32>(row.transactions, raw + 72);
    qToLittleEndian<qint32>(row.bytes, raw + 76);
    // Must follow the same condition as the nested WriteRows call: the reader looks for a nested
    // piece only when this byte is set.
    raw[80] = row.children.empty() ? 0 : 1;
    qToLittleEndian<qint32>(qint32(row.records.size()), raw + 84);
}

bool WriteRows(vXDataStream &out, const StatRowList &rows)
{
    out << qint32(rows.size()) << PAStatisticsPiece::kRowSize;
    char raw[PAStatisticsPiece::kRowSize];
    for (const PTC_STAT &row : rows) {
        PutRow(row, raw);
        out.writeRawData(raw, PAStatisticsPiece::kRowSize);
        for (qint32 record : row.records)
            out << record;
        if (!row.children.empty() && !WriteRows(out, row.children))
            return false;
    }
    return !out.hasError();
}

bool ReadRows(vXDataStream &in, StatRowList *rows, int depth, QString *error)
{
    // The outermost rows are depth 1, so an eighth level is still read and a ninth refused. This
    // bounds the recursion whatever the stream holds.
    if (depth > PAStatisticsPiece::kMaxDepth) {
        *error = PAStatisticsPiece::tr("The statistics rows are nested deeper than %1 levels.")
                     .arg(PAStatisticsPiece::kMaxDepth);
        return false;
    }
    qint32 count = 0, size = 0;
    in >> count >> size;
    if (in.hasError()) {
        *error = PAStatisticsPiece::tr("The statistics rows are cut short.");
        return false;
    }
    // The limit holds for one list of rows, not for the whole tree.
    if (count < 0 || count > PAStatisticsPiece::kMaxRows) {
        *error = PAStatisticsPiece::tr("The statistics piece counts %1 rows.").arg(count);
        return false;
    }
    // An empty list passes with any size, since no row is read with it.
    if (count > 0 && (size <= 0 || size > 0x10000)) {
        *error = PAStatisticsPiece::tr("The statistics rows have a size of %1 bytes.").arg(size);
        return false;
    }
    // At least 92 bytes, so the fixed offsets below stay inside the buffer for a shorter row; a
    // field beyond the stored size reads as 0.
    QByteArray raw(std::max(size, PAStatisticsPiece::kRowSize), 0);
    for (qint32 r = 0; r < count; ++r) {
        raw.fill(0);
        if (in.readRawData(raw.data(), size) != size) {
            *error = PAStatisticsPiece::tr("The statistics rows are cut short.");
            return false;
        }
        const char *b = raw.constData();
        PTC_STAT row;
        row.id = qFromLittleEndian<qint16>(b);
        row.secondId = qFromLittleEndian<qint16>(b + 2);
        bool children = false;
        qint32 records = 0;
        if (size <= 80) {
            // The compact row of older files: a 24-byte name, no records.
            std::memcpy(row.name, b + 4, 24);
            row.value = qFromLittleEndian<qint32>(b + 28);
            row.transactions = qFromLittleEndian<qint32>(b + 32);
            row.bytes = qFromLittleEndian<qint32>(b + 36);
            children = b[40] != 0;
        } else {
            std::memcpy(row.name, b + 4, 63);
            row.value = qFromLittleEndian<qint32>(b + 68);
            row.transactions = qFromLittleEndian<qint32>(b + 72);
            row.bytes = qFromLittleEndian<qint32>(b + 76);
            // Only the exact current size carries a record count. Other long rows mark children in
            // the eight bytes at 80, which a row must have 88 bytes to hold in full.
            if (size == PAStatisticsPiece::kRowSize) {
                children = b[80] != 0;
                records = qFromLittleEndian<qint32>(b + 84);
            } else {
                children = size >= 88 && qFromLittleEndian<quint64>(b + 80) != 0;
            }
        }
        if (records < 0) {
            *error = PAStatisticsPiece::tr("A statistics row counts %1 records.").arg(records);
            return false;
        }
        // The record count has no upper limit of its own; the error check after each number ends
        // the loop when the stream runs out.
        for (qint32 i = 0; i < records; ++i) {
            qint32 number = 0;
            in >> number;
            if (in.hasError()) {
                *error = PAStatisticsPiece::tr("The statistics rows are cut short.");
                return false;
            }
            row.records.append(number);
        }
        if (children && !ReadRows(in, &row.children, depth + 1, error))
            return false;
        rows->push_back(std::move(row));
    }
    return true;
}
} // namespace

bool PAStatisticsPiece::Write(vXDataStream &out, const StatRowList &rows)
{
    return WriteRows(out, rows);
}

bool PAStatisticsPiece::Read(vXDataStream &in, StatRowList *rows, QString *error)
{
    // Rows and message go into locals first: the caller's rows stay untouched on failure, and
    // ReadRows can write its message even when error is null.
    StatRowList read;
    QString why;
    if (!ReadRows(in, &read, 1, &why)) {
        if (error)
            *error = why;
        return false;
    }
    *rows = std::move(read);
    return true;
}
