#include "papage/core/PAPacketTable.h"

#include "papage/core/PADataModel.h"
#include "papage/core/PARecordMatch.h"
#include "protocol/core/PacketDetailText.h"

#include <QIODevice>
#include <QMutexLocker>
#include <QStorageInfo>
#include <QStringList>
#include <QFileDevice>
#include <QFileInfo>

#include <algorithm>

namespace
{
// Below this the export stops: the rest of the drive is the system's.
constexpr qint64 kExportFreeBytes = 0xA00000;
} // namespace

PAPacketTable::PAPacketTable(PADataModel *model, QObject *parent) : ReportTable(parent), m_model(model)
{
    connect(model, &QAbstractItemModel::rowsInserted, this, &PAPacketTable::Refresh);
    connect(model, &QAbstractItemModel::modelReset, this, &PAPacketTable::Refresh);
    connect(model, &QAbstractItemModel::layoutChanged, this, &PAPacketTable::Refresh);
    connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &from, const QModelIndex &to) {
        if (ShowsAll() && m_rows > 0)
            emit dataChanged(index(std::min(from.row(), m_rows - 1), 0),
                             index(std::min(to.row(), m_rows - 1), std::max(0, ColumnCount() - 1)));
    });
    connect(model, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
    // The rows follow a pass that has caught up by themselves: after a
    // capture no timer polls the pass, and a table that waited for one
    // stayed empty.
    connect(this, &PAPacketTable::HidePassCaughtUp, this, &PAPacketTable::Refresh);
    m_rows = model->rowCount();
}

PAPacketTable::~PAPacketTable()
{
    std::atomic_store(&m_pass, std::shared_ptr<PAHidePass>());
}

int PAPacketTable::TargetRows() const
{
    const std::shared_ptr<PAHidePass> pass = Pass();
    if (!pass)
        return m_model->rowCount();
    QMutexLocker lock(m_model->Mutex());
    return int(pass->ShownRowsLocked().size());
}

void PAPacketTable::Refresh()
{
    const int target = TargetRows();
    if (target == m_rows)
        return;
    if (target > m_rows) {
        beginInsertRows(QModelIndex(), m_rows, target - 1);
        m_rows = target;
        endInsertRows();
    } else {
        beginResetModel();
        m_rows = target;
        endResetModel();
    }
    // The packet table's view shows a window over this model and hears of
    // new rows only as a layout change: without one a capture's rows stayed
    // out of the table until the capture ended.
    emit layoutAboutToBeChanged();
    emit layoutChanged();
}

qint64 PAPacketTable::RecordOfRow(int row) const
{
    if (row < 0 || row >= m_rows)
        return -1;
    const std::shared_ptr<PAHidePass> pass = Pass();
    if (!pass)
        return row;
    QMutexLocker lock(m_model->Mutex());
    const std::vector<qint32> &shown = pass->ShownRowsLocked();
    return row < int(shown.size()) ? shown[size_t(row)] : -1;
}

int PAPacketTable::RowOfRecord(qint64 record) const
{
    if (record < 0)
        return -1;
    const std::shared_ptr<PAHidePass> pass = Pass();
    if (!pass)
        return record < m_rows ? int(record) : -1;
    QMutexLocker lock(m_model->Mutex());
    const std::vector<qint32> &shown = pass->ShownRowsLocked();
    const auto it = std::lower_bound(shown.begin(), shown.end(), qint32(record));
    if (it == shown.end() || *it != record)
        return -1;
    const int row = int(it - shown.begin());
    return row < m_rows ? row : -1;
}

void PAPacketTable::StartHidePass(PAHidePass::Test test)
{
    std::shared_ptr<PAHidePass> pass = std::make_shared<PAHidePass>(
        &m_model->Store(), m_model->Mutex(), std::move(test),
        [this] { QMetaObject::invokeMethod(this, "HidePassCaughtUp", Qt::QueuedConnection); });
    beginResetModel();
    std::atomic_store(&m_pass, pass);
    m_rows = 0;
    endResetModel();
    pass->Start();
}

void PAPacketTable::StopHidePass()
{
    if (!Pass())
        return;
    beginResetModel();
    std::atomic_store(&m_pass, std::shared_ptr<PAHidePass>());
    m_rows = m_model->rowCount();
    endResetModel();
}

void PAPacketTable::CancelHidePass()
{
    if (const std::shared_ptr<PAHidePass> pass = Pass())
        pass->Stop();
}

void PAPacketTable::WakeHidePass()
{
    if (const std::shared_ptr<PAHidePass> pass = Pass())
        pass->Wake();
}

bool PAPacketTable::PollHidePass()
{
    const std::shared_ptr<PAHidePass> pass = Pass();
    if (!pass || !pass->TakeUpdate())
        return false;
    Refresh();
    return true;
}

int PAPacketTable::ColumnCount() const
{
    return m_model->columnCount();
}

QString PAPacketTable::CellText(int row, int column) const
{
    return m_model->DisplayText(RecordOfRow(row), column);
}

QString PAPacketTable::CopyText(int row) const
{
    if (row < 0 || row >= RowCount())
        return QString();
    QString text;
    for (int column = 0; column < ColumnCount(); ++column)
        text += CellText(row, column) + QStringLiteral(", ");
    return text;
}

int PAPacketTable::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.load();
}

int PAPacketTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount();
}

QVariant PAPacketTable::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const qint64 record = RecordOfRow(index.row());
    if (record < 0)
        return QVariant();
    // The alternating colours follow the rows the view shows.
    const bool found = role == Qt::DecorationRole && index.column() == 0 && m_hitTest && m_hitTest(index.row());
    return m_model->Cell(record, index.column(), role, index.row(), found);
}

QVariant PAPacketTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    return m_model->headerData(section, orientation, role);
}

ReportTable::RowMatch PAPacketTable::MatchRow(int row, const QString &text, int column, bool onlyColumn, bool,
                                              int &matched) const
{
    const qint64 record = RecordOfRow(row);
    if (record < 0)
        return RowMatch::Stop;
    const int field = onlyColumn && column >= 1 ? column : 0;
    const PAReportRecord pattern = PARecordMatch::MakePattern(text, field);
    if (!PARecordMatch::RecordMatches(m_model->CopyRecord(record), pattern, m_model->RecordColumns()))
        return RowMatch::None;
    matched = field;
    return RowMatch::Found;
}

int PAPacketTable::RowForCursorTime(qint64 timePs, bool end) const
{
    // Rows are in time order; the first row at or after the time (or the
    // last at or before it for an end).
    int lo = 0, hi = m_rows;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        const qint64 t = qint64(m_model->Cell(RecordOfRow(mid), 0, PADataModel::TimeRole).toULongLong());
        if (t < timePs)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (end)
        return std::max(0, std::min(lo, m_rows - 1));
    return std::min(lo, std::max(0, m_rows - 1));
}

QByteArray PAPacketTable::CsvCell(const QString &text)
{
    QString cell = text;
    cell.replace(QLatin1Char('"'), QLatin1String("\"\""));
    if (cell.contains(QLatin1Char(','))) {
        static const QString formula = QStringLiteral("=+-@");
        if (!cell.isEmpty() && formula.contains(cell[0]))
            cell.prepend(QLatin1Char('\''));
        return '"' + cell.toLatin1() + '"';
    }
    return "=\"" + cell.toLatin1() + '"';
}

bool PAPacketTable::SaveExportFiles(const ReportSaveOptions &options, bool csv, ReportJob *job,
                                    QString *error) const
{
    SaveWalk walk;
    walk.passOverUnopened = true;
    return SaveReportFiles(options, csv, job, error, &walk);
}

bool PAPacketTable::WriteReport(QIODevice &out, const ReportSaveOptions &options, bool csv, ReportJob *job,
                                QString *error) const
{
    int first = 0, last = -1;
    if (!SaveRowRange(options, first, last))
        return true;
    const int columns = ColumnCount();
    const int detail = m_model->DetailColumn();
    QByteArray line;
    for (int c = 0; c < columns; ++c)
        line += headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toLatin1() + ',';
    line += "\r\n";
    if (out.write(line) != line.size())
        return false;
    const QString folder = [&]() {
        auto *file = qobject_cast<QFileDevice *>(&out);
        return file ? QFileInfo(file->fileName()).absolutePath() : QString();
    }();
    const int total = std::max(1, last - first + 1);
    for (int r = first; r <= last; ++r) {
        const qint64 record = RecordOfRow(r);
        if (record < 0)
            break;
        line.clear();
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                line += ',';
            const int role = c == detail && detail > 0 ? (m_alternativeExport ? PADataModel::ExportRole
                                                                              : PADataModel::DetailRole)
                                                       : int(Qt::DisplayRole);
            QString text = m_model->Cell(record, c, role).toString();
            // The detail as the detail pane shows it, not its markup.
            if (role == PADataModel::DetailRole)
                text = RichTextToPlain(text);
            if (csv) {
                line += CsvCell(text); // line breaks stay inside the quotes
                continue;
            }
            // A row of a text file is one line.
            text.replace(QLatin1String("\r\n"), QLatin1String(" "));
            text.replace(QLatin1Char('\n'), QLatin1Char(' '));
            text.replace(QLatin1Char('\r'), QLatin1Char(' '));
            line += text.toLatin1();
        }
        line += "\r\n";
        if (out.write(line) != line.size())
            return false;
        if ((r - first) % 1000 == 999) {
            if (job) {
                if (job->Stopped())
                    return false;
                job->SetProgress(double(r - first + 1) / total);
            }
            if (!folder.isEmpty()) {
                const QStorageInfo drive(folder);
                if (drive.isValid() && drive.bytesAvailable() < kExportFreeBytes) {
                    if (error)
                        *error = tr("The drive of %1 has less than 10 MB free; the export stopped at row %2.")
                                     .arg(folder)
                                     .arg(r + 1);
                    return false;
                }
            }
        }
    }
    if (job)
        job->SetProgress(1.0);
    return true;
}
