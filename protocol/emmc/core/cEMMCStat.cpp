/*
 * Keeps the counts of an eMMC capture as a tree of rows whose groups are found by position.
 * BuildTree lays out the groups and the fixed rows under DATA and ERROR, while the rows per
 * command and per sector count come into being at their first count, through a StatRowIndex for
 * each group. The Add methods take the rows lock, drop the event when HasTree fails, and count in
 * both the child and its group. ResetRows therefore has to run before a capture's first event.
 */
#include "protocol/emmc/core/cEMMCStat.h"

#include "protocol/emmc/core/EMMCTexts.h"
#include "protocol/storage/core/StorageStatTree.h"

using namespace EMMCTexts;

namespace {
// An id without a template still gets a row, with an empty label.
PTC_STAT EMMCStatRow(qint16 id)
{
    const EMMCStatTemplate *t = StatTemplateOf(id);
    return StorageStatTree::Row(id, t ? t->label : "");
}

constexpr quint32 kSectorBytes = 512;
} // namespace

cEMMCStat::cEMMCStat(cProtocolModule *owner) : cProtocolStat(owner)
{
    UpdateThroughRowsLock();
}

void cEMMCStat::ResetRows()
{
    RowsLock lock(*this);
    // BuildTree appends, so rows left here would shift the positions the Group values stand for.
    WorkingRows().clear();
    BuildTree();
}

// The order of the pushes must match the Group enum, since the counting methods index the rows by
// it. The callers hold the rows lock.
void cEMMCStat::BuildTree()
{
    StatRowList &rows = WorkingRows();
    rows.push_back(EMMCStatRow(CmdRow));
    PTC_STAT data = EMMCStatRow(DataRow);
    data.children = {EMMCStatRow(ReadRow), EMMCStatRow(WriteRow)};
    rows.push_back(data);
    rows.push_back(EMMCStatRow(WriteSectors24Row));
    rows.push_back(EMMCStatRow(WriteSectors25Row));
    rows.push_back(EMMCStatRow(ReadSectors17Row));
    rows.push_back(EMMCStatRow(ReadSectors18Row));
    PTC_STAT error = EMMCStatRow(ErrorRow);
    error.children = {EMMCStatRow(Crc7Row), EMMCStatRow(Crc16Row), EMMCStatRow(ReadCrc16Row),
                      EMMCStatRow(WriteCrc16Row)};
    rows.push_back(error);
    // The indexes describe children of the tree just replaced, so they start empty together with
    // the new rows.
    m_commands.Clear();
    m_write24.Clear();
    m_write25.Clear();
    m_read17.Clear();
    m_read18.Clear();
}

// Besides the group count it checks the fixed children, because AddData and AddCrcError index them
// with no check of their own.
bool cEMMCStat::HasTree()
{
    // Rows a page restored carry no tree to count in: the capture start
    // builds one first.
    const StatRowList &rows = WorkingRows();
    return rows.size() >= size_t(GroupCount) && rows[DataGroup].children.size() == 2 &&
           rows[ErrorGroup].children.size() == 4;
}

void cEMMCStat::AddCommand(int firstByte)
{
    RowsLock lock(*this);
    if (!HasTree())
        return;
    StatRowList &rows = WorkingRows();
    // The key is the whole first byte, the label its low six bits: 81 (0x51) gives "CMD17".
    PTC_STAT &child = StorageStatTree::Child(rows, CmdGroup, m_commands, CommandChildRow, firstByte,
                                             "CMD%02d", firstByte & 63);
    StorageStatTree::Add(rows[CmdGroup].transactions, 1);
    StorageStatTree::Add(child.transactions, 1);
}

void cEMMCStat::AddData(int dataClass, quint32 bytes)
{
    if (dataClass != 0 && dataClass != 1)
        return;
    RowsLock lock(*this);
    if (!HasTree())
        return;
    PTC_STAT &data = WorkingRows()[DataGroup];
    StorageStatTree::Count(data.children[size_t(dataClass)], bytes);
    StorageStatTree::Count(data, bytes);
}

// The caller holds the rows lock and has checked HasTree. One call is one transfer: 8 blocks of
// 4096 bytes in all count once under "8 Sectors" and once in the group.
void cEMMCStat::CountSectors(Group group, StatRowIndex &index, qint16 childId, int blocks, quint32 bytes)
{
    StatRowList &rows = WorkingRows();
    PTC_STAT &child = StorageStatTree::Child(rows, group, index, childId, blocks, "%d Sectors", blocks);
    StorageStatTree::Count(rows[size_t(group)], bytes);
    StorageStatTree::Count(child, bytes);
}

void cEMMCStat::AddSingleRead()
{
    RowsLock lock(*this);
    if (HasTree())
        CountSectors(Read17Group, m_read17, ReadSectors17Row, 1, kSectorBytes);
}

void cEMMCStat::AddSingleWrite()
{
    RowsLock lock(*this);
    if (HasTree())
        CountSectors(Write24Group, m_write24, WriteSectors24Row, 1, kSectorBytes);
}

void cEMMCStat::AddMultiRead(int blocks, quint32 bytes)
{
    RowsLock lock(*this);
    if (HasTree())
        CountSectors(Read18Group, m_read18, ReadSectors18Row, blocks, bytes);
}

void cEMMCStat::AddMultiWrite(int blocks, quint32 bytes)
{
    RowsLock lock(*this);
    if (HasTree())
        CountSectors(Write25Group, m_write25, WriteSectors25Row, blocks, bytes);
}

void cEMMCStat::AddCrcError(int status, int dataClass)
{
    if (status != 2 && status != 3)
        return;
    RowsLock lock(*this);
    if (!HasTree())
        return;
    PTC_STAT &error = WorkingRows()[ErrorGroup];
    if (status == 2) {
        StorageStatTree::Add(error.children[0].transactions, 1);
    } else {
        // A CRC16 error of a class other than read or write counts here and in the group but in
        // neither split row, so the two split rows can add up to less than this one.
        StorageStatTree::Add(error.children[1].transactions, 1);
        if (dataClass == 0)
            StorageStatTree::Add(error.children[2].transactions, 1);
        else if (dataClass == 1)
            StorageStatTree::Add(error.children[3].transactions, 1);
    }
    StorageStatTree::Add(error.transactions, 1);
}

int cEMMCStat::FindCommandRow(qint32 key) const
{
    auto *self = const_cast<cEMMCStat *>(this);
    return StorageStatTree::Find(m_commands, self->WorkingRows(), CmdGroup, key);
}

int cEMMCStat::FindSectorCountRow(qint32 key) const
{
    auto *self = const_cast<cEMMCStat *>(this);
    return StorageStatTree::Find(m_write25, self->WorkingRows(), Write25Group, key);
}

int cEMMCStat::FindReadSectorCountRow(qint32 key) const
{
    auto *self = const_cast<cEMMCStat *>(this);
    return StorageStatTree::Find(m_read18, self->WorkingRows(), Read18Group, key);
}
