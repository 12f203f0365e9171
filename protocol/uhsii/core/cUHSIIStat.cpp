#include "protocol/uhsii/core/cUHSIIStat.h"

#include "protocol/storage/core/StorageStatTree.h"

namespace {
constexpr qint16 kRootId = 2;
constexpr qint16 kCommandGroupId = 3;
constexpr qint16 kDataGroupId = 4;

// The rows a fresh capture starts with, ended by an id of -1.
struct UHSIIStatTemplate
{
    qint16 id;
    const char *name;
    qint32 count;
};
const UHSIIStatTemplate kUHSIIStatRows[] = {
    {kRootId, "UHSII Bus", -1},
    {kCommandGroupId, " Command Count", 0},
    {kDataGroupId, " Read/Write Count", 0},
    {-1, "", 0},
};

PTC_STAT UHSIIStatRow(const UHSIIStatTemplate &t)
{
    PTC_STAT row = StorageStatTree::Row(t.id, t.name);
    row.transactions = t.count;
    row.bytes = -1;
    return row;
}
} // namespace

cUHSIIStat::cUHSIIStat(cProtocolModule *owner) : cProtocolStat(owner)
{
    UpdateThroughRowsLock();
}

void cUHSIIStat::ResetRows()
{
    RowsLock lock(*this);
    StatRowList &rows = WorkingRows();
    rows.clear();
    for (const UHSIIStatTemplate *t = kUHSIIStatRows; t->id != -1; ++t)
        rows.push_back(UHSIIStatRow(*t));
    m_commands.Clear();
    m_transfers.Clear();
}

bool cUHSIIStat::HasTree()
{
    // Rows a page restored are not counted in: the capture start builds a
    // tree of its own first.
    const StatRowList &rows = WorkingRows();
    return rows.size() == size_t(RowCount) && rows[CommandGroup].id == kCommandGroupId &&
           rows[DataGroup].id == kDataGroupId;
}

void cUHSIIStat::CountChild(Row group, StatRowIndex &index, quint64 searchKey, qint32 key,
                            const QString &name)
{
    PTC_STAT &parent = WorkingRows()[size_t(group)];
    int at = index.Find(searchKey);
    if (at < 0 || size_t(at) >= parent.children.size()) {
        PTC_STAT child;
        child.SetName(name);
        child.value = key;
        child.transactions = 0;
        at = int(parent.children.size());
        parent.children.push_back(child);
        index.Add(searchKey, at);
    }
    PTC_STAT &child = parent.children[size_t(at)];
    StorageStatTree::Add(child.transactions, 1);
    child.records.append(m_rowCount);
    StorageStatTree::Add(parent.transactions, 1);
}

void cUHSIIStat::AddCommand(quint32 flags, int index, quint32 transferLen, bool dataStage)
{
    RowsLock lock(*this);
    if (!HasTree())
        return;
    const bool app = flags & AppCommand;
    index &= 63;
    if (!dataStage) {
        const qint32 key = index + (app ? kAppKey : 0);
        CountChild(CommandGroup, m_commands, quint64(quint32(key)), key,
                   QString::asprintf(app ? "ACMD%02d" : "CMD%02d", index));
    }
    const bool read = flags & ReadData;
    if (!read && !(flags & WriteData))
        return;
    // The stored key is what a later occurrence is searched with; the
    // index keeps the three parts apart, so a length with high bits set
    // never meets another direction's row.
    const qint32 key = qint32(transferLen + (read ? kReadKey : 0u) + (app ? quint32(kAppKey) : 0u));
    const quint64 searchKey = quint64(transferLen) | (read ? 1ull << 32 : 0) | (app ? 1ull << 33 : 0);
    const char *direction = read ? "Rd" : "Wr";
    const QString name =
        transferLen == kNoLength
            ? QStringLiteral("%1 Data").arg(QLatin1String(direction))
            : QStringLiteral(" %1 Data(TLen= %2)").arg(QLatin1String(direction)).arg(transferLen);
    CountChild(DataGroup, m_transfers, searchKey, key, name);
}
