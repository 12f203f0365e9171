/*
 * Presents the measurement rows as a Qt table model and has stale rows measured on a worker
 * thread. Edits, cursor moves and ScheduleCalc arm one single-shot timer; its timeout runs
 * StartCalcThread, which resolves labels and cursors into an array of records and hands that to a
 * LaMeasThread. The thread's Done signal brings the array back to onCalcFinished, which takes it
 * over and marks the rows calculated. data() shows values once ResultAvailable agrees, and
 * WriteReport takes its text from data() too. Labels, cursor table and store are borrowed
 * pointers, and nothing is calculated until a store is set.
 */
#include "decode/core/LaMeasReport.h"

#include "decode/core/LaMeasThread.h"
#include "waveform/core/WaveformStore.h"
#include "waveform/core/vXDataStream.h"

#include <QColor>
#include <QFile>
#include <QSize>

#include <cstring>

namespace {

// The index is the type code kept in a row and switched on by LaMeasThread, so the order is fixed.
// Codes from 11 up measure between two channels.
const char *const kTypes[16] = {"(None)",
                                "Period Time",
                                "Frequency",
                                "Edge Count",
                                "Cycle Count",
                                "Positive Pulse Count",
                                "Negative Pulse Count",
                                "Positive Duty Cycle",
                                "Negative Duty Cycle",
                                "Positive Pulse Width",
                                "Negative Pulse Width",
                                "Ch to Ch Rise Delay",
                                "Ch to Ch Fall Delay",
                                "Ch Rise to Ch Fall Delay",
                                "Ch Fall to Ch Rise Delay",
                                "Phase Delay"};
const int kWidths[LaMeasReport::kColumnCount] = {270, 120, 120, 120, 120, 150, 150, 150};

void SetName(char (&field)[32], const char *name)
{
    // Clearing the field first leaves no remains of a longer old name behind the terminator, so
    // equal names have equal bytes when setData compares rows with memcmp. qstrncpy cuts at 31
    // characters and adds the 0.
    std::memset(field, 0, sizeof field);
    qstrncpy(field, name, sizeof field);
}

} // namespace

LaMeasReport::LaMeasReport(QObject *parent) : ReportTable(parent)
{
    // Done arrives through a queued connection, and Qt can queue an argument only if its type is
    // registered; without this the results would not be delivered.
    qRegisterMetaType<LA_RUNTIME_MEAS_VAR *>();
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &LaMeasReport::StartCalcThread);
    m_columns << tr("Measurement Type") << tr("Label Name") + " A" << tr("Label Name") + " B" << tr("From")
              << tr("To") << tr("Minimum") << tr("Maximum") << tr("Average");
}

LaMeasReport::~LaMeasReport()
{
    WaitForReaders();
    emit sigForceStop();
}

QString LaMeasReport::TypeText(int type)
{
    return type >= 0 && type < 16 ? QString::fromLatin1(kTypes[type]) : QString();
}

// Keeps the pointers, not copies, so both tables have to stay alive while they are set here. A
// null labels forces the count to 0, which keeps the loops over the labels off the null pointer.
// No timer is armed: the cleared rows wait for ScheduleCalc or another trigger.
void LaMeasReport::SetSampleData(const CHINFO *labels, int labelCount, const quint8 *cursorTable)
{
    WaitForReaders();
    m_labels = labels;
    m_labelCount = labels ? labelCount : 0;
    m_cursors = cursorTable;
    m_table.ClearCalculatedFlags();
}

void LaMeasReport::SetWaveformStore(const WaveformStore *store)
{
    WaitForReaders();
    m_store = store;
    m_table.ClearCalculatedFlags();
}

void LaMeasReport::ScheduleCalc()
{
    // Starting a running timer begins its second anew, so a burst of calls ends in one
    // calculation.
    m_timer.start(1000);
}

void LaMeasReport::AnnounceValues(int row)
{
    emit dataChanged(index(row, 5), index(row, 7));
}

void LaMeasReport::AnnounceAllValues()
{
    if (m_table.rowCount > 0)
        emit dataChanged(index(0, 5), index(m_table.rowCount - 1, 7));
}

// Only rows whose From or To names a cursor go stale; a row from Begin to End does not depend on
// the cursors and keeps its result.
void LaMeasReport::InvalidateCursorRows()
{
    WaitForReaders();
    for (int r = 0; r < m_table.rowCount; ++r) {
        MeasRow &row = m_table.rows[r];
        if (row.iFrom != 0 || row.iTo != 0) {
            row.fCalculated = 0;
            AnnounceValues(r);
        }
    }
    m_timer.start(1000);
}

// A result count of 0 makes StartCalcThread measure again even the rows still flagged as
// calculated. m_busy has to be cleared here because a stopped thread emits no Done that would
// clear it.
void LaMeasReport::StopCalc(bool force)
{
    if (!force)
        return;
    m_timer.stop();
    m_results.reset();
    m_resultCount = 0;
    m_busy = false;
    emit sigForceStop();
}

// The first label wins when two share a name. A name that no label bears gives -1, which data()
// paints grey and StartCalcThread turns into channel -1.
int LaMeasReport::LabelIndex(const char *name) const
{
    for (int i = 0; i < m_labelCount; ++i) {
        if (qstrncmp(m_labels[i].szLabelName, name, 32) == 0)
            return i;
    }
    return -1;
}

qint64 LaMeasReport::CursorTime(int value) const
{
    if (!m_cursors || value < 1 || value > 26)
        return 0;
    // Cursor 1 is read from byte 32, cursor 2 from byte 40 and cursor 26 from byte 232. memcpy
    // makes no demand on the alignment of the byte table.
    qint64 t;
    std::memcpy(&t, m_cursors + 32 + 8 * (value - 1), 8);
    return t;
}

void LaMeasReport::StartCalcThread()
{
    m_timer.stop();
    const int rows = m_table.rowCount;
    if (m_busy || rows <= 0 || !m_store)
        return;
    // An empty store has no first and last timestamp to serve as Begin and End.
    if (m_store->IsEmpty()) {
        AnnounceAllValues();
        return;
    }
    auto *records = new LA_RUNTIME_MEAS_VAR[rows];
    const qint64 n = m_store->RecordCount();
    for (int r = 0; r < rows; ++r) {
        const MeasRow &row = m_table.rows[r];
        // A fresh row carries its old result into the new array, since that array replaces the old
        // one as a whole. Type 0 makes the thread pass over it; data() takes the type from the
        // row, so the 0 is not seen there.
        if (row.fCalculated && r < m_resultCount) {
            records[r] = m_results[r];
            records[r].iType = 0;
            continue;
        }
        LA_RUNTIME_MEAS_VAR &v = records[r];
        v.iType = row.iType;
        v.iRow = r;
        // Turns a label name and a bit of that label into a channel number. A record with -1 for a
        // channel its type needs ends without a result.
        const auto channelOf = [this](const char *name, int bit) {
            const int label = LabelIndex(name);
            if (label < 0 || !m_labels[label].piChList || bit < 0 || bit >= m_labels[label].iChCount)
                return -1;
            return int(m_labels[label].piChList[bit]);
        };
        v.iChannelA = channelOf(row.szLabelA, row.iBitA);
        v.iChannelB = channelOf(row.szLabelB, row.iBitB);
        v.u64StartTime = row.iFrom ? quint64(CursorTime(row.iFrom)) : m_store->TimestampAt(0);
        v.u64EndTime = row.iTo ? quint64(CursorTime(row.iTo)) : m_store->TimestampAt(n - 1);
        // Cursors may stand in either order; the thread subtracts start from end as unsigned
        // numbers, so start must not be the larger.
        if (v.u64EndTime < v.u64StartTime)
            std::swap(v.u64StartTime, v.u64EndTime);
    }
    auto *thread = new LaMeasThread;
    // The thread owns the array from here until it emits Done.
    thread->SetRecords(records, rows, m_store);
    connect(thread, &LaMeasThread::Done, this, &LaMeasReport::onCalcFinished, Qt::QueuedConnection);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // Direct, so that the stop reaches the thread object within the emit, without waiting for an
    // event loop.
    connect(this, &LaMeasReport::sigForceStop, thread, &LaMeasThread::onForceStop, Qt::DirectConnection);
    m_busy = true;
    thread->start();
}

void LaMeasReport::onCalcFinished(LA_RUNTIME_MEAS_VAR *results, int count)
{
    WaitForReaders();
    // Holds the old array until the function returns, after the views have been told of the new
    // one.
    std::unique_ptr<LA_RUNTIME_MEAS_VAR[]> old(std::move(m_results));
    m_results.reset(results);
    m_resultCount = count;
    m_busy = false;
    for (int r = 0; r < m_table.rowCount && r < count; ++r)
        m_table.rows[r].fCalculated = 1;
    AnnounceAllValues();
}

bool LaMeasReport::ResultAvailable(int row) const
{
    return m_results && row < m_resultCount && row < m_table.rowCount && m_table.rows[row].fCalculated;
}

QString LaMeasReport::CursorText(qint32 value, const char *none) const
{
    if (value == 0)
        return tr(none);
    // 1 + 64 is 'A' and 26 + 64 is 'Z'.
    return tr("Cursor") + QLatin1Char(' ') + QChar(char(value + 64));
}

int LaMeasReport::rowCount(const QModelIndex &parent) const
{
    // One row more than the table holds; data() and flags() give that row nothing and setData
    // leaves it alone.
    return parent.isValid() ? 0 : m_table.rowCount + 1;
}

int LaMeasReport::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant LaMeasReport::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumnCount)
        return m_columns[section];
    return QVariant();
}

Qt::ItemFlags LaMeasReport::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() >= m_table.rowCount)
        return Qt::NoItemFlags;
    const int t = m_table.rows[index.row()].iType;
    switch (index.column()) {
    case 0:
        return Qt::ItemIsEditable | Qt::ItemIsEnabled;
    case 1:
    case 3:
    case 4:
        return t != 0 ? Qt::ItemIsEditable | Qt::ItemIsEnabled : Qt::NoItemFlags;
    case 2:
        // The second label matters to the two-channel types alone.
        return t >= 11 ? Qt::ItemIsEditable | Qt::ItemIsEnabled : Qt::NoItemFlags;
    case 5:
    case 6:
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    default:
        return Qt::NoItemFlags;
    }
}

QVariant LaMeasReport::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_table.rowCount || index.column() >= kColumnCount)
        return QVariant();
    const int r = index.row(), c = index.column();
    const MeasRow &row = m_table.rows[r];
    if (role == Qt::SizeHintRole)
        return QSize(kWidths[c], 0);
    if (role == Qt::DisplayRole || role == SaveTextRole) {
        if (row.iType == 0)
            return c == 0 && role == Qt::DisplayRole ? tr("Click to Add...") : QString();
        switch (c) {
        case 0:
            return TypeText(row.iType);
        case 1:
            // The length is bounded by the field, so a name filling all 32 bytes without a
            // terminator is not read past its end.
            return QString::fromLocal8Bit(row.szLabelA, int(qstrnlen(row.szLabelA, 32)));
        case 2:
            return row.iType >= 11 ? QString::fromLocal8Bit(row.szLabelB, int(qstrnlen(row.szLabelB, 32)))
                                   : QString();
        case 3:
            return CursorText(row.iFrom, "Begin");
        case 4:
            return CursorText(row.iTo, "End");
        default:
            if (ResultAvailable(r)) {
                const LA_RUNTIME_MEAS_VAR &v = m_results[r];
                if (!v.fValid)
                    return QStringLiteral("---");
                return c == 5 ? v.strMin : c == 6 ? v.strMax : v.strAvg;
            }
            // The waiting text is for the screen; a report saved before the result is there gets
            // an empty cell.
            return c == 5 && role == Qt::DisplayRole ? tr("Analyzing") + "..." : QString();
        }
    }
    if (role == Qt::ForegroundRole) {
        if (c == 0 && row.iType == 0)
            return QColor(Qt::gray);
        if (c >= 5)
            return QColor(ResultAvailable(r) ? Qt::black : Qt::gray);
        if (c == 1 && LabelIndex(row.szLabelA) < 0)
            return QColor(Qt::gray);
        if (c == 2 && LabelIndex(row.szLabelB) < 0)
            return QColor(Qt::gray);
        return QColor(Qt::black);
    }
    if (role == PositionRole) {
        // The time at which the extreme value was found, so that a view can go to it.
        if ((c == 5 || c == 6) && row.iType != 0 && ResultAvailable(r) && m_results[r].fValid)
            return c == 5 ? m_results[r].i64MinPos : m_results[r].i64MaxPos;
        return QVariant();
    }
    if (role == EditorValueRole) {
        switch (c) {
        case 0:
            return row.iType;
        case 1:
            return LabelIndex(row.szLabelA);
        case 2:
            return LabelIndex(row.szLabelB);
        case 3:
            return row.iFrom;
        case 4:
            return row.iTo;
        default:
            return QVariant();
        }
    }
    return QVariant();
}

bool LaMeasReport::setData(const QModelIndex &index, const QVariant &value, int)
{
    if (!index.isValid() || index.row() >= m_table.rowCount)
        return true;
    WaitForReaders();
    // An edit that changes nothing must not start a calculation, but must not cancel a pending one
    // either, so the timer's state is kept before it is stopped.
    const bool wasRunning = m_timer.isActive();
    m_timer.stop();
    MeasRow &row = m_table.rows[index.row()];
    const MeasRow before = row;
    const int v = value.toInt();
    switch (index.column()) {
    case 0:
        // A row that gets its first type starts with the first label on both sides, so it names an
        // existing label at once.
        if (row.iType == 0 && v != 0 && m_labelCount > 0) {
            SetName(row.szLabelA, m_labels[0].szLabelName);
            SetName(row.szLabelB, m_labels[0].szLabelName);
        }
        row.iType = qBound(0, v, 15);
        break;
    case 1:
    case 2: {
        // An index of -1, as EditorValueRole gives for an unknown label, becomes 65535 and fails
        // the range test, so the name stays as it was.
        const int label = int(quint16(v));
        if (label < m_labelCount)
            SetName(index.column() == 1 ? row.szLabelA : row.szLabelB, m_labels[label].szLabelName);
        break;
    }
    case 3:
        row.iFrom = qBound(0, v, 26);
        break;
    case 4:
        row.iTo = qBound(0, v, 26);
        break;
    default:
        break;
    }
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), kColumnCount - 1));
    const bool changed = std::memcmp(&before, &row, 84) != 0;
    if (changed) {
        row.fCalculated = 0;
        emit sig_RowEdited();
    }
    if (!changed && !wasRunning)
        return true;
    m_timer.start(1500);
    return true;
}

bool LaMeasReport::Save(vXDataStream &out) const
{
    return m_table.Write(out);
}

MeasurementBlock::ReadResult LaMeasReport::Load(vXDataStream &in, QString *error)
{
    // The row count may change, and every row loses its results: the views
    // start over.
    WaitForReaders();
    // The flags are cleared by the read and no timer is armed, so the caller has to ask for a
    // calculation.
    beginResetModel();
    const MeasurementBlock::ReadResult result = m_table.Read(in, error);
    endResetModel();
    return result;
}

QString LaMeasReport::CellText(int row, int column) const
{
    return data(index(row, column), SaveTextRole).toString();
}

bool LaMeasReport::WriteReport(QIODevice &file, const ReportSaveOptions &options, bool, ReportJob *job,
                               QString *) const
{
    int first = 0, last = -1;
    SaveRowRange(options, first, last);
    // The text is gathered in memory and written in one go, so a stopped job leaves before
    // anything reaches the device.
    QByteArray out = m_columns.join(QLatin1Char(',')).toLocal8Bit() + "\n";
    const int rows = last - first + 1;
    for (int r = first; r <= last; ++r) {
        if (job) {
            if (job->Stopped())
                return false;
            job->SetProgress(double(r - first + 1) / rows);
        }
        QStringList cells;
        for (int c = 0; c < kColumnCount; ++c)
            cells << CellText(r, c);
        out += cells.join(QLatin1Char(',')).toLocal8Bit();
        // Line ends separate the rows; the last row has none after it.
        if (r < last)
            out += "\n";
    }
    return file.write(out) == out.size();
}
