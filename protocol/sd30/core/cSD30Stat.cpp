#include "protocol/sd30/core/cSD30Stat.h"

#include "protocol/sd30/core/SDTexts.h"

using namespace SDTexts;

namespace {
PTC_STAT Row(qint16 id)
{
    const StatTemplate *t = StatTemplateOf(id);
    PTC_STAT row;
    row.id = id;
    row.secondId = 0;
    row.SetName(QString::fromLatin1(t ? t->name : ""));
    row.value = 0;
    row.transactions = 0;
    row.bytes = 0;
    return row;
}

// Counters wrap as 32-bit numbers.
void Add(qint32 &counter, quint32 n)
{
    counter = qint32(quint32(counter) + n);
}

void Count(PTC_STAT &row, quint32 bytes)
{
    Add(row.transactions, 1);
    Add(row.bytes, bytes);
}

// The child of a key the index does not know: rows the page restored.
int LinearPosition(const StatRowList &children, qint32 key)
{
    for (size_t c = 0; c < children.size(); ++c) {
        if (children[c].value == key)
            return int(c);
    }
    return -1;
}

int Find(const StatRowIndex &index, const StatRowList &rows, int group, qint32 key)
{
    if (rows.size() <= size_t(group))
        return 0;
    const StatRowList &children = rows[size_t(group)].children;
    int at = index.Find(quint64(quint32(key)));
    if (at < 0)
        at = LinearPosition(children, key);
    return at >= 0 ? at : int(children.size());
}
} // namespace

cSD30Stat::cSD30Stat(cProtocolModule *owner) : cProtocolStat(owner)
{
    UpdateThroughRowsLock();
}

void cSD30Stat::ResetRows()
{
    RowsLock lock(*this);
    WorkingRows().clear();
    BuildTree();
}

void cSD30Stat::BuildTree()
{
    StatRowList &rows = WorkingRows();
    rows.push_back(Row(CmdRow));
    PTC_STAT data = Row(DataRow);
    data.children = {Row(ReadRow), Row(WriteRow)};
    rows.push_back(data);
    rows.push_back(Row(WriteSectorsRow));
    rows.push_back(Row(ReadSectorsRow));
    PTC_STAT error = Row(ErrorRow);
    error.children = {Row(Crc7Row), Row(Crc16Row), Row(ReadCrc16Row), Row(WriteCrc16Row)};
    rows.push_back(error);
    m_commands.Clear();
    m_writeSectors.Clear();
    m_readSectors.Clear();
}

bool cSD30Stat::HasTree()
{
    // Rows restored from a page or emptied carry no tree to count in: the
    // decoder's capture start builds one first.
    const StatRowList &rows = WorkingRows();
    return rows.size() >= size_t(GroupCount) && rows[DataGroup].children.size() == 2 &&
           rows[ErrorGroup].children.size() == 4;
}

void cSD30Stat::CountChild(Group group, StatRowIndex &index, qint16 childId, qint32 key,
                           const char *nameFormat, int nameNumber, quint32 bytes)
{
    PTC_STAT &parent = WorkingRows()[size_t(group)];
    int i = index.Find(quint64(quint32(key)));
    if (i < 0) {
        i = LinearPosition(parent.children, key);
        if (i < 0) {
            // A new child: only then is its name formatted.
            PTC_STAT child = Row(childId);
            child.SetName(QString::asprintf(nameFormat, nameNumber));
            child.value = key;
            i = int(parent.children.size());
            parent.children.push_back(child);
        }
        index.Add(quint64(quint32(key)), i);
    }
    if (group == CmdGroup) {
        Add(parent.transactions, 1);
        Add(parent.children[size_t(i)].transactions, 1);
        return;
    }
    Count(parent, bytes);
    Count(parent.children[size_t(i)], bytes);
}

void cSD30Stat::CountCommand(int code)
{
    RowsLock lock(*this);
    if (HasTree())
        CountChild(CmdGroup, m_commands, CommandChildRow, code, "CMD%02d", code & 63, 0);
}

void cSD30Stat::CountAppCommand(int code)
{
    RowsLock lock(*this);
    if (HasTree())
        CountChild(CmdGroup, m_commands, CommandChildRow, code, "ACMD%02d", code & 63, 0);
}

void cSD30Stat::CountTransfer(int direction, quint32 bytes)
{
    if (direction != 0 && direction != 1)
        return;
    RowsLock lock(*this);
    if (!HasTree())
        return;
    PTC_STAT &data = WorkingRows()[DataGroup];
    Count(data.children[direction == 1 ? 0 : 1], bytes);
    Count(data, bytes);
}

void cSD30Stat::CountReadSectors(quint32 count, quint32 bytes)
{
    RowsLock lock(*this);
    if (HasTree())
        CountChild(ReadSectorsGroup, m_readSectors, ReadSectorsRow, qint32(count), "%d Sectors",
                   qint32(count), bytes);
}

void cSD30Stat::CountWriteSectors(quint32 count, quint32 bytes)
{
    RowsLock lock(*this);
    if (HasTree())
        CountChild(WriteSectorsGroup, m_writeSectors, WriteSectorsRow, qint32(count), "%d Sectors",
                   qint32(count), bytes);
}

void cSD30Stat::CountError(int code, quint8 tokenByte)
{
    if (code != 2 && code != 3)
        return;
    RowsLock lock(*this);
    if (!HasTree())
        return;
    PTC_STAT &error = WorkingRows()[ErrorGroup];
    if (code == 2) {
        Add(error.children[0].transactions, 1);
    } else {
        Add(error.children[1].transactions, 1);
        if (tokenByte == 0x51 || tokenByte == 0x52)
            Add(error.children[2].transactions, 1);
        else if (tokenByte == 0x58 || tokenByte == 0x59)
            Add(error.children[3].transactions, 1);
    }
    Add(error.transactions, 1);
}

int cSD30Stat::FindCommandRow(qint32 key) const
{
    auto *self = const_cast<cSD30Stat *>(this);
    return Find(m_commands, self->WorkingRows(), CmdGroup, key);
}

int cSD30Stat::FindWriteSectorRow(qint32 key) const
{
    auto *self = const_cast<cSD30Stat *>(this);
    return Find(m_writeSectors, self->WorkingRows(), WriteSectorsGroup, key);
}

int cSD30Stat::FindReadSectorRow(qint32 key) const
{
    auto *self = const_cast<cSD30Stat *>(this);
    return Find(m_readSectors, self->WorkingRows(), ReadSectorsGroup, key);
}
