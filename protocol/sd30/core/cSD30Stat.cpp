/*
 * Keeps the running counts of commands, transfers, block counts and CRC errors as a tree of rows.
 * ResetRows builds the five groups and clears the three key indexes in one locked step; after that
 * each counting method takes the lock, leaves if the tree is not there, and adds to a child and
 * its group together. Children of the command and block count groups are made on first use and
 * found again through an index, while the data and error children are fixed and reached by
 * position. The Find methods look keys up in those same indexes.
 */
#include "protocol/sd30/core/cSD30Stat.h"

#include "protocol/sd30/core/SDTexts.h"
#include "protocol/storage/core/StorageStatTree.h"

using namespace SDTexts;

namespace {
using StorageStatTree::Add;
using StorageStatTree::Count;
using StorageStatTree::Find;

// An id without a template gives a row with an empty name instead of a null dereference.
PTC_STAT Row(qint16 id)
{
    const StatTemplate *t = StatTemplateOf(id);
    return StorageStatTree::Row(id, t ? t->name : "");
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

// The push order has to match the Group enum, because the counting methods use the enum value as
// the row position. Children are filled in before push_back, which copies the row. The indexes are
// cleared with the rows they describe.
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

// The caller holds the rows lock and has seen HasTree succeed. Commands count transactions only,
// so `bytes` goes unused for that group.
void cSD30Stat::CountChild(Group group, StatRowIndex &index, qint16 childId, qint32 key,
                           const char *nameFormat, int nameNumber, quint32 bytes)
{
    PTC_STAT &parent = WorkingRows()[size_t(group)];
    PTC_STAT &child = StorageStatTree::Child(WorkingRows(), group, index, childId, key, nameFormat, nameNumber);
    if (group == CmdGroup) {
        Add(parent.transactions, 1);
        Add(child.transactions, 1);
        return;
    }
    Count(parent, bytes);
    Count(child, bytes);
}

// The whole token code is the key, so CMD17 (64 + 17 = 81) and ACMD17 (192 + 17 = 209) stay
// separate in the one index, although `code & 63` gives 17 for both names.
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
    // Read was built as child 0 and Write as child 1, the reverse of the direction codes.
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
        // Each CRC16 error counts in the general child and, for a known token, in a split child
        // too: 0x51 is 64 + 17, a CMD17 read. The group still grows by one, so it is not the sum
        // of its children.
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
