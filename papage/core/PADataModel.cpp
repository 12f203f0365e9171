/*
 * Presents a capture's record store to Qt views as a table while records are still being added.
 * Column 0 is the time and column f + 1 is record field f. Views see m_shownRows, which trails the
 * store until RefreshRowCount announces new rows. A cell request goes from data to Cell, which
 * takes the mutex and picks the record, and on to FieldText, which forms the text by the column's
 * display kind. Column layouts pass through SetColumnLayout, so names, kinds and the store's
 * columns change together.
 */
#include "papage/core/PADataModel.h"

#include "papage/core/PARecordText.h"
#include "protocol/core/PacketDetailText.h"
#include "protocol/core/ProtocolModuleDispatch.h"

#include <QColor>
#include <QPainter>

namespace
{
const QRgb kRowColours[16] = {
    qRgb(255, 153, 104), qRgb(255, 204, 153), qRgb(255, 255, 153), qRgb(204, 255, 204),
    qRgb(204, 255, 255), qRgb(153, 204, 255), qRgb(204, 153, 255), qRgb(255, 153, 204),
    qRgb(255, 255, 89),  qRgb(172, 255, 172), qRgb(255, 255, 0),   qRgb(0, 255, 0),
    qRgb(0, 255, 255),   qRgb(138, 243, 255), qRgb(225, 51, 51),   qRgb(0, 0, 0),
};
const QRgb kEvenRow = qRgb(208, 238, 238);
const QRgb kOddRow = qRgb(220, 242, 242);

QString AsText(const QVariant &value)
{
    // QVariant's own conversion would read the bytes as UTF-8; Latin-1 maps a byte above 127 to
    // one character.
    if (value.type() == QVariant::ByteArray)
        return QString::fromLatin1(value.toByteArray());
    return value.toString();
}
} // namespace

PADataModel::PADataModel(cProtocolModule *module, const QString &storeFolder, QObject *parent)
    : QAbstractTableModel(parent), m_module(module), m_store(storeFolder)
{
    // The decoder's thread may emit these; the slots run on the model's.
    connect(this, &PADataModel::UpdateUI, this, &PADataModel::RefreshRowCount);
    connect(this, &PADataModel::UpdateDisplayUI, this, &PADataModel::RefreshRows);
    static const char *const icons[4] = {":/icon/res/RptIcon_Trig.png", ":/icon/res/RptIcon_Find.png",
                                         ":/icon/res/RptIcon_Mark.png", ":/icon/res/RptIcon_NoIcon.png"};
    for (int i = 0; i < 4; ++i)
        m_icons[i] = QPixmap(QLatin1String(icons[i]));
}

PADataModel::~PADataModel() = default;

void PADataModel::SetColumns(const QStringList &names, const QVector<qint32> &kinds)
{
    SetColumnLayout(names, MakeColumns(names, kinds), ProtocolModule_DetailField(m_module));
}

PARecordColumns PADataModel::MakeColumns(const QStringList &names, const QVector<qint32> &kinds) const
{
    QVector<PARecordColumns::Column> rows;
    // Index 0 is the time column, hence the <=: one time column plus kFieldCount fields.
    for (int i = 0; i < names.size() && i <= PAReportRecord::kFieldCount; ++i) {
        qint32 kind = i < kinds.size() ? kinds[i] : 0;
        const qint32 display = ProtocolModule_FieldDisplayKind(m_module, i);
        // A column shown as a byte block holds byte blocks: its values are
        // kept (in the store's pages and the page file) in the block form,
        // whatever number kind the table names.
        if ((display == 4 || display == 10) && kind != 2 && kind != 3 && kind != 12)
            kind = 3;
        rows.append({kind, display});
    }
    PARecordColumns columns(rows);
    cProtocolModule *module = m_module;
    // The lambda holds the module pointer and not this model, so the module must stay alive as
    // long as code names are asked for.
    columns.SetCodeNames([module](qint64 value) { return ProtocolModule_CodeName(module, value); });
    return columns;
}

void PADataModel::SetColumnLayout(const QStringList &names, const PARecordColumns &columns, int detailColumn)
{
    // The reset brackets the whole change, because the column count may differ and views must drop
    // what they kept of the old layout.
    beginResetModel();
    m_names = names;
    m_kinds.clear();
    for (const PARecordColumns::Column &column : columns.Rows())
        m_kinds.append(column.valueKind);
    m_columns = columns;
    m_detailColumn = detailColumn;
    m_store.SetColumns(m_columns);
    endResetModel();
}

int PADataModel::NoteField() const
{
    // The last field whose column keeps texts and bytes, so that a note
    // survives the store's pages and the page file; else the last field.
    const int fields = m_columns.FieldCount();
    // Searching from the end, value kinds 1, 3, 1 give field 1. Without a text or byte column the
    // last field is taken, and with no fields at all 0.
    for (int f = fields - 1; f >= 0; --f) {
        const qint32 kind = m_columns.ValueKind(f);
        if (kind == 2 || kind == 3 || kind == 12)
            return f;
    }
    return std::max(0, fields - 1);
}

void PADataModel::ModuleColumns(QStringList *names, QVector<qint32> *kinds) const
{
    const int n = ProtocolModule_FieldCount(m_module);
    for (int i = 0; i < n; ++i) {
        // Zero-filled for each field, so a name of up to 32 bytes stays terminated and nothing of
        // the previous name remains.
        char name[33] = {};
        ProtocolModule_FieldName(m_module, i, name);
        *names << QString::fromLatin1(name);
        *kinds << ProtocolModule_FieldKind(m_module, i);
    }
}

void PADataModel::TakeModuleColumns()
{
    QStringList names;
    QVector<qint32> kinds;
    ModuleColumns(&names, &kinds);
    SetColumns(names, kinds);
}

// Tells whether the model still has the layout the module would give now. The module's kinds go
// through MakeColumns first: a kind 1 column displayed as 4 is kept as 3, and comparing the raw
// kinds would report a difference that is not there.
bool PADataModel::HasModuleColumns() const
{
    QStringList names;
    QVector<qint32> kinds;
    ModuleColumns(&names, &kinds);
    if (names != m_names)
        return false;
    // The kinds as SetColumns keeps them.
    const PARecordColumns columns = MakeColumns(names, kinds);
    QVector<qint32> kept;
    for (const PARecordColumns::Column &column : columns.Rows())
        kept.append(column.valueKind);
    return kept == m_kinds;
}

qint64 PADataModel::RecordCount()
{
    QMutexLocker lock(&m_mutex);
    return m_store.Count();
}

// The caller holds the mutex, as the capture session does at a start and at each repetition. The
// shown rows drop to 0 here and do not wait for the next RefreshRowCount.
void PADataModel::ClearLocked()
{
    m_store.Clear();
    beginResetModel();
    m_shownRows = 0;
    endResetModel();
}

void PADataModel::RefreshRowCount()
{
    // While live rows are off the views keep their present row count, however far the store grows.
    if (!m_liveRows)
        return;
    // Qt numbers rows with int, so a larger 64-bit count is capped.
    const int count = int(std::min<qint64>(RecordCount(), std::numeric_limits<int>::max()));
    // With 100 rows shown and 150 stored, rows 100 to 149 are announced as inserted and the views
    // keep their state. A smaller count means the store was emptied or refilled, and the model
    // resets. An equal count sends nothing.
    if (count > m_shownRows) {
        beginInsertRows(QModelIndex(), m_shownRows, count - 1);
        m_shownRows = count;
        endInsertRows();
    } else if (count < m_shownRows) {
        beginResetModel();
        m_shownRows = count;
        endResetModel();
    }
}

void PADataModel::RefreshRows(int first, int count)
{
    if (first < 0 || m_shownRows == 0)
        return;
    // Cut to the rows the views know: with 20 shown, a change starting at record 30 gives last =
    // 19 and no signal.
    const int last = std::min(m_shownRows - 1, first + count);
    if (first <= last)
        emit dataChanged(index(first, 0), index(last, std::max(0, columnCount() - 1)));
}

void PADataModel::ResetView()
{
    // Makes the views lay out and fetch their cells again without a model reset; the row count is
    // untouched.
    emit layoutAboutToBeChanged();
    emit layoutChanged();
}

int PADataModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_shownRows;
}

int PADataModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_names.size();
}

QVariant PADataModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // Qt declares data() const, while Cell locks the mutex and reads through the store, which
    // needs a non-const model.
    return const_cast<PADataModel *>(this)->Cell(index.row(), index.column(), role);
}

QVariant PADataModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    return section >= 0 && section < m_names.size() ? QVariant(m_names[section]) : QVariant();
}

QColor PADataModel::Background(quint8 flags, int row, bool cellEmpty)
{
    const int code = flags & PAReportRecord::ColourMask;
    // Tested before the colour code: a partly coloured record paints its filled cells, and its
    // empty ones get the plain row colour.
    if ((flags & PAReportRecord::PartialColour) && cellEmpty)
        return QColor(kOddRow);
    // Codes 0 to 14 pick a table colour; 15 means none, and the row takes its stripe.
    if (code < 15)
        return QColor(kRowColours[code]);
    return QColor(row % 2 == 0 ? kEvenRow : kOddRow);
}

// Runs under the mutex that Cell holds, since record refers into the store. Note rows are caught
// before the switch: a text such as "*** Capture Started" in a numeric column would otherwise
// convert to 0.
QString PADataModel::FieldText(const PAReportRecord &record, int field, int role, qint64 index)
{
    const QVariant &value = record.values[field];
    const int display = m_columns.DisplayKind(field);
    // Decoders fill numeric columns with numbers; a text in a row without
    // time is one of the page's note rows, shown as it stands.
    if (record.time == -1 && display != 1 &&
        (value.type() == QVariant::String || value.type() == QVariant::ByteArray))
        return AsText(value);
    switch (display) {
    case 1:
        return AsText(value);
    case 2:
    case 3:
    case 5: {
        // The number is formatted by the column's value kind after its decoration is split off,
        // then the decoration is put back around the text.
        const PARecordText::Number n = PARecordText::SplitNumber(value.toLongLong(), display);
        return PARecordText::Decorate(PARecordText::NumberText(n.value, m_columns.ValueKind(field), true),
                                      n.decoration) +
               QLatin1Char(' ');
    }
    case 4: {
        const PARecordText::Block block = PARecordText::SplitBlock(value.toByteArray());
        if (block.form < 0)
            return QStringLiteral("Exception");
        // Forms 3 and 4 have their detail written by the module; only form 3 passes a detail
        // number, form 4 passes 0. Other forms go on to the raw dump below.
        if (role == DetailRole && (block.form == 3 || block.form == 4)) {
            // The records before it from the store, under the mutex the
            // caller holds: the detail is the same whatever the view hides.
            PacketDetailRows rows;
            rows.index = index;
            // Returns null outside the store. The pointers refer to the store's records, so the
            // module may use them only during this call, while the mutex is held.
            rows.at = [this](qint64 i) -> const PAReportRecord * {
                return i >= 0 && i < m_store.Count() ? m_store.At(i) : nullptr;
            };
            QString out;
            ProtocolModule_PacketDetail(m_module, record, field, &out,
                                        block.form == 3 ? int(block.detailNumber) : 0, index >= 0 ? &rows : nullptr);
            return out;
        }
        // The list cell is kept short: form 4 shows just its first byte. Roles other than display
        // get the HTML dump.
        if (role == Qt::DisplayRole) {
            if (block.form == 5)
                return PARecordText::HexRun(block.data);
            if (block.form == 4)
                return block.data.isEmpty() ? QString() : PARecordText::HexRun(block.data.left(1));
            return PARecordText::HexList(block, 8);
        }
        return HtmlCourierBlock(HexAsciiDumpPlain(block.data, 8, 0, QStringLiteral("[Raw Data]"), true));
    }
    case 9:
        // Only the low byte is looked up: 0x1A5 is named as 0xA5. Display kind 11 looks up the
        // whole value.
        return m_columns.CodeName(value.toLongLong() & 0xFF);
    case 11:
        return m_columns.CodeName(value.toLongLong());
    case 10:
        return value.toByteArray().isEmpty() ? QString() : ProtocolModule_ArrayText(m_module, value.toLongLong());
    default:
        return value.toString();
    }
}

// Returns a copy, so the caller can go on using the record after the mutex is released.
PAReportRecord PADataModel::CopyRecord(qint64 record)
{
    QMutexLocker lock(&m_mutex);
    return m_store.Copy(record);
}

QVariant PADataModel::Cell(qint64 recordIndex, int column, int role, int viewRow, bool found)
{
    QMutexLocker lock(&m_mutex);
    // Checked against the store and not m_shownRows, because a view can still ask for a row whose
    // record has been cleared.
    if (recordIndex < 0 || recordIndex >= m_store.Count() || column < 0)
        return QVariant();
    const PAReportRecord &record = *m_store.At(recordIndex);
    switch (role) {
    case Qt::DisplayRole:
    case TimeRole:
    case DetailRole:
    case ExportRole: {
        if (column == 0) {
            const qint64 t = record.time;
            // Comes before the note test, so a caller gets the raw number even for a note: -1
            // arrives as 18446744073709551615.
            if (role == TimeRole)
                return quint64(t);
            if (t == -1)
                return QString();
            if (recordIndex == 0)
                return PARecordText::TimestampText(t);
            const qint64 previous = m_store.At(recordIndex - 1)->time;
            const QString delta = PARecordText::DeltaText(previous, t);
            // An empty delta leaves the whole cell empty, timestamp included.
            if (delta.isEmpty())
                return QVariant();
            return PARecordText::TimestampText(t) + delta;
        }
        const int field = column - 1;
        if (field >= PAReportRecord::kFieldCount || !record.values[field].isValid())
            return QVariant();
        return FieldText(*m_store.At(recordIndex), field, role, recordIndex);
    }
    case Qt::DecorationRole: {
        if (column != 0)
            return QPixmap();
        quint8 flags = record.flags;
        if (found)
            flags |= PAReportRecord::FindIcon;
        // The icon bits lie above the low four, so a value up to 15 has nothing to draw. The find
        // bit was added to a local copy, which leaves the stored record unchanged.
        if (flags <= 15)
            return QVariant();
        QPixmap picture(48, 16);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        int x = 0;
        const quint8 bits[3] = {PAReportRecord::TriggerIcon, PAReportRecord::FindIcon, PAReportRecord::MarkIcon};
        // Set icons close up to the left in a fixed order: trigger and mark alone land at 0 and
        // 16, and the blank icon fills 32.
        for (int i = 0; i < 3; ++i) {
            if (flags & bits[i]) {
                painter.drawPixmap(x, 0, m_icons[i]);
                x += 16;
            }
        }
        for (; x < 48; x += 16)
            painter.drawPixmap(x, 0, m_icons[3]);
        return picture;
    }
    case Qt::TextAlignmentRole: {
        if (column == 0)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        // m_kinds is indexed by column, time included, so no 1 is subtracted here as it is for
        // record fields.
        const int kind = column < m_kinds.size() ? m_kinds[column] : 0;
        if (kind == 2 || kind == 3 || kind == 10)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        if (kind == 1)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignCenter);
    }
    case Qt::BackgroundRole: {
        // The time column counts as empty, so a partial colour skips it. The two range tests also
        // keep values[] from being indexed outside its fields.
        const bool empty = column == 0 || column - 1 >= PAReportRecord::kFieldCount ||
                           !record.values[column - 1].isValid();
        // A view that hides records passes its own row, which keeps the stripes alternating;
        // otherwise the record index serves.
        return Background(record.flags, viewRow >= 0 ? viewRow : int(recordIndex), empty);
    }
    default:
        return QVariant();
    }
}
