/*
 * Counts how often each character value occurs on each line and keeps the counts as a tree with
 * two top rows. CountCharacters takes the decoder's batches; m_index maps a value to its position
 * among the line's child rows, so index and rows must be cleared and extended together. Resetting
 * and counting both hold the RowsLock while they change the tree.
 */
#include "protocol/uart/core/cUARTStat.h"

cUARTStat::cUARTStat(cProtocolModule *owner) : cProtocolStat(owner)
{
    // Every change of the rows goes through RowsLock: the decoder may hold
    // them for a whole chunk.
    UpdateThroughRowsLock();
    ResetRows();
}

void cUARTStat::ResetRows()
{
    RowsLock lock(*this);
    BuildTree();
}

void cUARTStat::BuildTree()
{
    StatRowList &rows = WorkingRows();
    rows.clear();
    rows.push_back(StatRow_Zeroed(TxRow, QStringLiteral("UART Tx")));
    rows.push_back(StatRow_Zeroed(RxRow, QStringLiteral("UART Rx")));
    // This row takes position 0, so the first value counted on a line lands at position 1.
    for (PTC_STAT &line : rows)
        line.children.push_back(StatRow_Zeroed(ValueRow, QStringLiteral("Data")));
    m_index[0].Clear();
    m_index[1].Clear();
}

bool cUARTStat::HasTree()
{
    const StatRowList &rows = WorkingRows();
    return rows.size() == 2 && rows[0].id == TxRow && rows[1].id == RxRow && !rows[0].children.empty() &&
           !rows[1].children.empty() && rows[0].transactions >= 0 && rows[1].transactions >= 0;
}

void cUARTStat::CountCharacters(const quint32 *entries, int n, quint32 valueMask)
{
    if (!entries || n <= 0)
        return;
    // Above 12 data bits the names have four digits; up to that they have at least two, so 5 reads
    // 05 and 0x123 reads 123.
    const bool wide = valueMask > 0xFFF;
    RowsLock lock(*this);
    // Rows of another shape (restored from elsewhere) cannot take the
    // counts: the tree starts again.
    if (!HasTree())
        BuildTree();
    StatRowList &rows = WorkingRows();
    for (int i = 0; i < n; ++i) {
        const int line = (entries[i] >> 16) & 1;
        const quint32 value = entries[i] & 0xFFFF & valueMask;
        PTC_STAT &top = rows[size_t(line)];
        int position = m_index[line].Find(value);
        if (position < 0) {
            PTC_STAT row = StatRow_Zeroed(ValueRow, QString());
            row.SetName(wide ? QString::asprintf("Data: %04X", value) : QString::asprintf("Data: %02X", value));
            row.value = qint32(value);
            position = int(top.children.size());
            top.children.push_back(row);
            m_index[line].Add(value, position);
            // Only a new value raises the line's transactions, while each character raises its
            // bytes: 41 42 41 gives 2 transactions, 3 bytes and a count of 2 on the row of 41.
            top.transactions += 1;
        }
        top.children[size_t(position)].transactions += 1;
        top.bytes += 1;
    }
}
