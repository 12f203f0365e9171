/*
 * Keeps a flat list of counter rows, with the bus row at position 0 and a block of consecutive
 * rows appended for each new PHY address. Both counting methods go through PhyRow, which finds or
 * appends the block, and reach an operation's row by its offset from the PHY row. The index stores
 * positions in that list, so the two have to be cleared together.
 */
#include "protocol/mdio/core/cMDIOStat.h"

#include "protocol/mdio/core/MDIOLayout.h"
#include "protocol/mdio/core/MDIOTexts.h"

using namespace MDIOLayout;

namespace {
// Detail rows of a PHY row.
enum MdioDetail
{
    PhyDetail = 0,
    DataAddressDetail = 1,
    DataDetail = 2,
    AddressDetail = 3,
};

PTC_STAT MdioRow(qint16 id, qint16 children, const QString &name, qint32 key)
{
    PTC_STAT row = StatRow_Zeroed(id, name);
    row.secondId = children;
    row.value = key;
    return row;
}

// The rows of an operation after the PHY row, in the order of the group.
const char *const kMdioOperationNames[OperationCount] = {"Read", "Write", "Address", "Read Inc."};
const qint16 kMdioOperationIds[OperationCount] = {3, 4, 5, 6};
} // namespace

cMDIOStat::cMDIOStat(cProtocolModule *owner) : cProtocolStat(owner)
{
    UpdateThroughRowsLock();
    // Inside a constructor this virtual call runs this class's version, so the bus row exists
    // before the first frame is counted.
    ResetRows();
}

void cMDIOStat::ResetRows()
{
    RowsLock lock(*this);
    StatRowList &rows = WorkingRows();
    rows.clear();
    rows.push_back(MdioRow(1, 0, QStringLiteral("MDIO Bus"), 0));
    m_index.Clear();
    m_groups = 0;
}

int cMDIOStat::PhyRow(StatRowList &rows, int phy)
{
    if (rows.empty())
        return -1;
    // Only five bits are kept, so 0x23 would share the row of 0x03.
    const quint64 key = quint64(phy & 0x1F);
    int at = m_index.Find(key);
    if (at >= 0)
        return at;
    // The block starts at the current end of the list: the first PHY takes row 1 and its
    // operations rows 2 to 5, the second PHY starts at row 6.
    at = int(rows.size());
    PTC_STAT head = MdioRow(2, OperationCount, QString::asprintf("PHYADDR: %02X", int(key)), qint32(key));
    head.children = {
        MdioRow(8, 2, QStringLiteral("PHYADDR"), 0),
        MdioRow(8, 2, QStringLiteral("Data/Address"), 0),
        MdioRow(10, 0, QStringLiteral("Data"), 0),
        MdioRow(9, 0, QStringLiteral("Address"), 0),
    };
    rows.push_back(std::move(head));
    for (int i = 0; i < OperationCount; ++i)
        rows.push_back(
            MdioRow(kMdioOperationIds[i], 0, QString::fromLatin1(kMdioOperationNames[i]), qint32(key)));
    m_index.Add(key, at);
    rows[0].secondId = qint16(++m_groups);
    return at;
}

void cMDIOStat::CountFrame(int st, int phy, int op)
{
    RowsLock lock(*this);
    StatRowList &rows = WorkingRows();
    const int at = PhyRow(rows, phy);
    if (at < 0)
        return;
    // PhyRow may have appended rows, so the reference into the list is taken only after it.
    PTC_STAT &head = rows[size_t(at)];
    head.transactions += 1;
    head.children[PhyDetail].transactions = head.transactions;
    const int operation = MDIOTexts::Operation(st, op);
    if (operation != NoOperation)
        rows[size_t(at + 1 + operation)].transactions += 1;
}

void cMDIOStat::CountOperation(int st, int phy, int op)
{
    RowsLock lock(*this);
    StatRowList &rows = WorkingRows();
    const int at = PhyRow(rows, phy);
    if (at < 0)
        return;
    PTC_STAT &head = rows[size_t(at)];
    head.bytes += 2;
    head.children[DataAddressDetail].bytes += 2;
    // OP 0 is the address operation of Clause 45, so its word counts as an address and the word of
    // every other OP as data.
    head.children[(op & 3) == 0 ? AddressDetail : DataDetail].bytes += 2;
    const int operation = MDIOTexts::Operation(st, op);
    if (operation != NoOperation)
        rows[size_t(at + 1 + operation)].bytes += 2;
}
