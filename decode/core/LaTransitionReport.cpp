/*
 * Turns a waveform store into a table with one row per change of the chosen labels' channels, or
 * one row per sample. SetSource builds a channel mask from the labels, scans the store once to
 * count the changes and notes a checkpoint at regular row intervals. Display and search go from a
 * row number through SampleOfRow to a sample, and from there through CellTextAt to text. Saving
 * instead walks the samples themselves and detects changes with the same mask. SetSource and Clear
 * wait for running readers before they touch this shared state.
 */
#include "decode/core/LaTransitionReport.h"

#include "app/core/FormatHelpers.h"
#include "waveform/core/WaveformStore.h"
#include "waveform/core/WaveformTextExporter.h"

#include <QColor>
#include <QFile>

#include <cstring>

// Rows are read into 16-byte buffers.
static_assert(WaveformStore::MaxBytesPerRow <= 16, "sample rows fit 16 bytes");

LaTransitionReport::LaTransitionReport(QObject *parent) : ReportTable(parent) {}

// Waiting here, not in a base destructor, matters because MatchRow and WriteReport use members
// that are destroyed as soon as this body ends.
LaTransitionReport::~LaTransitionReport()
{
    WaitForReaders();
}

// Loads the sample's 128 channel bits as two words and keeps the masked ones, so a change on a
// channel outside the report never counts as a transition. The copy relies on little-endian order:
// channel 9 is bit 1 of byte 1 and thus bit 9 of lo.
LaTransitionReport::MaskedRow LaTransitionReport::Masked(qint64 sample) const
{
    quint8 row[16] = {};
    m_store->GetSampleRow(sample, row);
    MaskedRow m;
    std::memcpy(&m.lo, row, 8);
    std::memcpy(&m.hi, row + 8, 8);
    m.lo &= m_maskLo;
    m.hi &= m_maskHi;
    return m;
}

// Rebuilds the whole model between beginResetModel and endResetModel, so each early return has to
// end the reset as well. The row count stays 0 until the scan is complete, which leaves an empty
// report on those paths.
void LaTransitionReport::SetSource(WaveformStore *store, const CHINFO *labels, const int *labelList,
                                   qint64 timeOffsetPs, bool everySample)
{
    WaitForReaders();
    beginResetModel();
    m_columnLabels.clear();
    m_rowCount = m_columnCount = 0;
    m_store = store;
    m_checkpoints.Clear();
    m_columns.clear();
    m_offsetPs = timeOffsetPs;
    m_everySample = everySample;
    m_truncated = false;
    m_maskLo = m_maskHi = 0;
    m_bytesPerRow = store ? qMin<int>(store->BytesPerRow(), 16) : 0;
    {
        QMutexLocker lock(&m_cacheMutex);
        // The cached row belongs to the previous source; if kept, SampleOfRow could continue
        // counting from a sample that means nothing in the new one.
        m_cacheRow = -1;
    }
    if (!store || !labels || !labelList) {
        endResetModel();
        return;
    }
    m_columns << QStringLiteral("Timestamp");
    std::vector<ColumnLabel> chosen;
    for (const int *p = labelList; *p >= 0; ++p) {
        const CHINFO &label = labels[*p];
        // One label without a channel list empties the whole report, not just its own column.
        if (!label.piChList) {
            m_columns.clear();
            endResetModel();
            return;
        }
        ColumnLabel column;
        column.kind = label.iLabelType;
        column.valueType = label.iValueType;
        column.channels = QVector<qint32>(label.piChList, label.piChList + qMax(0, label.iChCount));
        if (label.iLabelType == LABEL_CHANNEL || label.iLabelType == LABEL_BUS) {
            for (int c = 0; c < label.iChCount; ++c) {
                const int ch = label.piChList[c];
                if (ch < 0 || ch >= m_bytesPerRow * 8)
                    continue;
                (ch < 64 ? m_maskLo : m_maskHi) |= quint64(1) << (ch & 63);
            }
        }
        // The length is bounded by 32, so a name that fills its field without a terminator is
        // still read correctly.
        m_columns << QString::fromLocal8Bit(label.szLabelName, int(qstrnlen(label.szLabelName, 32)));
        chosen.push_back(column);
    }
    m_columnCount = m_columns.size();
    m_columnLabels = chosen;

    const qint64 zero = 0;
    // Checkpoint 0 stands for row 0 at sample 0, so checkpoint k holds the sample of row k *
    // CheckpointRows.
    m_checkpoints.Append(&zero);
    const qint64 n = store->RecordCount();
    qint64 changes = 0;
    // With no masked channel nothing can change, so a store with records then gives a single row.
    // With everySample the row number is the sample index and no scan is needed.
    if (n > 0 && (m_maskLo || m_maskHi) && !everySample) {
        MaskedRow kept = Masked(0);
        for (qint64 s = 1; s < n; ++s) {
            const MaskedRow m = Masked(s);
            if (m != kept) {
                ++changes;
                kept = m;
                if (changes % CheckpointRows == 0) {
                    const qint64 at = s;
                    m_checkpoints.Append(&at);
                }
            }
        }
    }
    // Row 0 is the first sample, then one row per change.
    qint64 rows = n > 0 ? changes + 1 : 0;
    if (m_budgetKiB && !everySample) {
        // The limit is the smallest power of two whose 30 bytes per row reach the budget. For 1024
        // KiB, 32768 rows give 960, still below it, so the limit becomes 65536.
        qint64 limit = 1;
        while ((2 * limit * 15) / 1024 < qint64(m_budgetKiB))
            limit *= 2;
        if (rows > limit) {
            m_truncated = true;
            rows = limit;
        }
    }
    m_rowCount = int(qMin<qint64>(everySample ? n : rows, 0x7FFFFFFF));
    endResetModel();
}

void LaTransitionReport::Clear()
{
    WaitForReaders();
    beginResetModel();
    m_columnLabels.clear();
    m_rowCount = m_columnCount = 0;
    m_store = nullptr;
    m_checkpoints.Clear();
    m_columns.clear();
    {
        QMutexLocker lock(&m_cacheMutex);
        m_cacheRow = -1;
    }
    endResetModel();
}

// Finds a row by counting changes from the checkpoint before it. Row 25000 starts at checkpoint 2
// with 20000 rows counted; if row 24990 was found last, only ten more changes have to be passed.
qint64 LaTransitionReport::SampleOfRow(int row) const
{
    if (!m_store || row < 0 || row >= m_rowCount)
        return -1;
    if (m_everySample)
        return row;
    const qint64 n = m_store->RecordCount();
    const int k = row / CheckpointRows;
    if (k >= m_checkpoints.Count())
        return -1;
    qint64 from = *const_cast<vXListRAM<qint64> &>(m_checkpoints).At(k);
    int counted = k * CheckpointRows;
    {
        // Continue from the row found last when it lies between.
        QMutexLocker lock(&m_cacheMutex);
        if (m_cacheRow >= counted && m_cacheRow <= row) {
            counted = m_cacheRow;
            from = m_cacheSample;
        }
    }
    if (counted == row)
        return from;
    const qint64 limit =
        k + 1 < m_checkpoints.Count() ? *const_cast<vXListRAM<qint64> &>(m_checkpoints).At(k + 1) + 1 : n;
    MaskedRow kept = Masked(from);
    for (qint64 s = from + 1; s < limit; ++s) {
        const MaskedRow m = Masked(s);
        if (m != kept) {
            kept = m;
            if (++counted == row) {
                QMutexLocker lock(&m_cacheMutex);
                m_cacheRow = row;
                m_cacheSample = s;
                return s;
            }
        }
    }
    return -1;
}

// Packs the label's channels into a number in list order, the first one as bit 0. For channels 3
// and 9, both high, row[0] bit 3 and row[1] bit 1 become bits 0 and 1, giving 3. A channel outside
// the row width reads as 0.
QString LaTransitionReport::ValueText(const ColumnLabel &label, qint64 sample) const
{
    if (label.kind != LABEL_CHANNEL && label.kind != LABEL_BUS)
        return QString();
    quint8 row[16] = {};
    m_store->GetSampleRow(sample, row);
    const int bits = qMin(label.channels.size(), 64 * 8);
    QByteArray value((bits + 7) / 8, 0);
    for (int i = 0; i < bits; ++i) {
        const int ch = label.channels[i];
        if (ch >= 0 && ch < m_bytesPerRow * 8 && (row[ch >> 3] >> (ch & 7)) & 1)
            value[i / 8] = char(quint8(value[i / 8]) | (1u << (i % 8)));
    }
    return WaveformTextExporter::BusValueText(reinterpret_cast<const quint8 *>(value.constData()),
                                              value.size(), bits, label.valueType);
}

QString LaTransitionReport::CellTextAt(int row, int column, qint64 sample) const
{
    // In a truncated report the last row gives up its data to tell the user that rows are left
    // out.
    if (m_truncated && row == m_rowCount - 1)
        return column == 0 ? tr("Max Row Exceeded") : QStringLiteral("...");
    // The offset is subtracted as a signed number, so samples before it get negative times.
    if (column == 0)
        return FormatEngineeringValueFixed(double(qint64(m_store->TimestampAt(sample)) - m_offsetPs), 9,
                                           false);
    return ValueText(m_columnLabels[size_t(column - 1)], sample);
}

int LaTransitionReport::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int LaTransitionReport::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columnCount;
}

QVariant LaTransitionReport::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_columnCount ? QVariant(m_columns[section]) : QVariant();
    return section + 1;
}

QVariant LaTransitionReport::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rowCount || index.column() >= m_columnCount ||
        !m_store || m_store->IsEmpty())
        return QVariant();
    switch (role) {
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        return QColor(Qt::white);
    case Qt::DisplayRole:
    case TimeRole:
    case TimeRole2: {
        const qint64 sample = SampleOfRow(index.row());
        if (sample < 0)
            return QVariant();
        // The time roles return the raw timestamp, without the offset that the displayed text has
        // subtracted.
        if (role != Qt::DisplayRole)
            return quint64(m_store->TimestampAt(sample));
        return CellTextAt(index.row(), index.column(), sample);
    }
    default:
        return QVariant();
    }
}

QString LaTransitionReport::CellText(int row, int column) const
{
    const qint64 sample = m_store ? SampleOfRow(row) : -1;
    return sample < 0 || column < 0 || column >= m_columnCount ? QString() : CellTextAt(row, column, sample);
}

// Tests the cells from the given column towards the row's end, or towards column 0 when searching
// backward. The comparison is case-sensitive and runs on the displayed text.
ReportTable::RowMatch LaTransitionReport::MatchRow(int row, const QString &text, int column, bool onlyColumn,
                                                   bool backward, int &matched) const
{
    if (!m_store)
        return RowMatch::Stop;
    const qint64 sample = SampleOfRow(row);
    if (sample < 0)
        return RowMatch::None;
    const int step = backward ? -1 : 1;
    for (int c = column; c >= 0 && c < m_columnCount; c += step) {
        if (CellTextAt(row, c, sample).contains(text)) {
            matched = c;
            return RowMatch::Found;
        }
        if (onlyColumn)
            break;
    }
    return RowMatch::None;
}

bool LaTransitionReport::WriteReport(QIODevice &file, const ReportSaveOptions &o, bool csv, ReportJob *job,
                                     QString *error) const
{
    if (!m_store) {
        if (error)
            *error = tr("The report has nothing to save.");
        return false;
    }
    const qint64 n = m_store->RecordCount();
    // The default range covers all samples, not m_rowCount rows, so a full save also writes the
    // changes beyond the row limit.
    qint64 first = 0, last = n - 1;
    int firstCol = 0, lastCol = m_columnCount - 1;
    // The rows of a split part are report rows, as those of a row range:
    // both are turned into the samples between the rows' times.
    if (o.splitIntoFiles || o.saveRange) {
        if (o.saveRange && o.columnSelection && o.isTransitionReport && o.columnFrom >= 0 &&
            o.columnTo >= 0) {
            firstCol = qMin(o.columnFrom, o.columnTo);
            lastCol = qMin(qMax(o.columnFrom, o.columnTo), m_columnCount - 1);
        }
        quint64 a, b;
        if (o.splitIntoFiles || o.rangeKind == 1) {
            const qint64 sa = SampleOfRow(qBound(0, o.from, m_rowCount - 1));
            const qint64 sb = SampleOfRow(qBound(0, o.to, m_rowCount - 1));
            a = sa >= 0 ? m_store->TimestampAt(sa) : 0;
            b = sb >= 0 ? m_store->TimestampAt(sb) : m_store->TimestampAt(n - 1);
        } else {
            a = o.from == 0 ? 0 : quint64(o.CursorTime(o.from));
            b = o.to == 0 ? m_store->TimestampAt(n - 1) : quint64(o.CursorTime(o.to));
        }
        const quint64 start = qMin(a, b), end = qMax(a, b);
        first = m_store->LowerBound(start);
        if (first >= n)
            first = n - 1;
        // Steps back to the sample still in force at the start time. With samples at 0, 100, 200
        // and 300 and a range of 150 to 250, first moves from 200 to 100, and last then advances
        // to 300, the first sample at or after the end.
        if (first > 0 && m_store->TimestampAt(first) > start)
            --first;
        last = first;
        while (last < n - 1 && m_store->TimestampAt(last) < end)
            ++last;
    }
    first = qMax<qint64>(0, first);
    last = qMin(last, n - 1);
    QByteArray out;
    QStringList names;
    for (int c = firstCol; c <= lastCol; ++c)
        names << m_columns[c];
    out += names.join(QLatin1Char(',')).toLocal8Bit();
    bool ok = true;
    // Collects text and writes it in blocks of over 4096 bytes. After a failed or short write ok
    // stays false, so later blocks are dropped unwritten and the method returns false.
    const auto flush = [&](bool always) {
        if ((always || out.size() > 4096) && !out.isEmpty()) {
            ok = ok && file.write(out) == out.size();
            out.clear();
        }
    };
    MaskedRow previous;
    for (qint64 s = first; s <= last && s < n; ++s) {
        if (job) {
            if (job->Stopped())
                return false;
            job->SetProgress(double(s - first + 1) / double(last - first + 1));
        }
        const MaskedRow m = Masked(s);
        // The first sample of the range is written even without a change, since previous holds no
        // real sample yet and the reader needs the starting values.
        const bool write = s == first || m_everySample || m != previous;
        previous = m;
        if (!write)
            continue;
        out += "\r\n";
        for (int c = firstCol; c <= lastCol; ++c) {
            if (c > firstCol)
                out += ',';
            if (c == 0) {
                const QByteArray time =
                    QByteArray::number(qint64(m_store->TimestampAt(s)) - m_offsetPs) + "ps";
                // The form ="1500ps" makes a spreadsheet keep the cell as text instead of
                // converting it.
                out += csv ? "=\"" + time + "\"" : time;
            } else {
                // A label that carries no channels leaves its place empty.
                const ColumnLabel &label = m_columnLabels[size_t(c - 1)];
                if (label.kind != LABEL_CHANNEL && label.kind != LABEL_BUS)
                    continue;
                const QByteArray value = ValueText(label, s).toLatin1();
                out += csv ? "=\"" + value + "\"" : value;
            }
        }
        flush(false);
    }
    // Writes the remainder below the block size; a report without rows gets its header line here.
    flush(true);
    return ok;
}
