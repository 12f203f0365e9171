/*
 * Counts how often each sample value occurs on the right and left channel. Words gather in a
 * pending list, and Flush enters them under one RowsLock, creating a row the first time a value
 * appears. An index per channel maps a value to its position in that channel's child list, so
 * rows, indexes and child counts must change together. ResetRows rebuilds all of them and drops
 * words still pending.
 */
#include "protocol/i2s/core/cI2SStat.h"

namespace {
constexpr qint16 kRightId = 1;
constexpr qint16 kLeftId = 2;
constexpr qint16 kDataId = 3;

PTC_STAT Row(qint16 id, const QString &name, qint32 transactions)
{
    PTC_STAT row;
    row.id = id;
    row.SetName(name);
    row.transactions = transactions;
    return row;
}
} // namespace

cI2SStat::cI2SStat(cProtocolModule *owner) : cProtocolStat(owner)
{
    // Every change of the rows goes through RowsLock: the decoder may hold
    // them for a whole chunk.
    UpdateThroughRowsLock();
    ResetRows();
}

void cI2SStat::ResetRows()
{
    RowsLock lock(*this);
    StatRowList &rows = WorkingRows();
    rows.clear();
    rows.push_back(Row(kRightId, QStringLiteral("Right"), 0));
    rows.push_back(Row(kLeftId, QStringLiteral("Left"), 0));
    // The "Data" row takes position 0 in each child list, so value rows start at position 1 and
    // the child counts start at 1. It is not entered in the index.
    for (PTC_STAT &side : rows)
        side.children.push_back(Row(kDataId, QStringLiteral("Data"), 0));
    // The indexes hold positions in the lists just rebuilt, so old entries would point at rows
    // that no longer exist.
    m_index[0].Clear();
    m_index[1].Clear();
    m_childRows[0] = m_childRows[1] = 1;
    m_pending.clear();
}

void cI2SStat::Flush()
{
    // Returns before the lock is taken, so an empty flush never waits for it.
    if (m_pending.empty())
        return;
    // Random samples make every lookup a cache miss: the index slot of the
    // word some places ahead and the value row of the word nearer ahead are
    // asked for before they are needed.
    constexpr size_t kSlotAhead = 16;
    // Smaller than kSlotAhead, so that the index slot read by Find here was already requested
    // eight words earlier.
    constexpr size_t kRowAhead = 8;
    RowsLock lock(*this);
    StatRowList &rows = WorkingRows();
    const size_t n = m_pending.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + kSlotAhead < n) {
            const Word &ahead = m_pending[i + kSlotAhead];
            m_index[ahead.channel ? 1 : 0].Prefetch(ahead.value);
        }
        if (i + kRowAhead < n && rows.size() >= 2) {
            const Word &ahead = m_pending[i + kRowAhead];
            const int channel = ahead.channel ? 1 : 0;
            const int position = m_index[channel].Find(ahead.value);
            // A value not seen so far has no row yet and nothing to fetch.
            if (position >= 0)
                __builtin_prefetch(&rows[size_t(channel)].children[size_t(position)].transactions);
        }
        Count(m_pending[i]);
    }
    m_pending.clear();
}

int cI2SStat::ChildRows(int channel) const
{
    return channel == 0 || channel == 1 ? m_childRows[channel] : 0;
}

// The side's total rises only for a new value, the value's own row for every word. The
// right-channel words 5, 5, 7 leave "Right" at 2, the row for 5 at 2 and the row for 7 at 1.
void cI2SStat::Count(const Word &word)
{
    const int channel = word.channel ? 1 : 0;
    StatRowList &rows = WorkingRows();
    if (rows.size() < 2)
        return;
    PTC_STAT &top = rows[size_t(channel)];
    int position = m_index[channel].Find(word.value);
    if (position < 0) {
        // The digits are a minimum width: 0x1FF shows as 1FF for a 9-bit word and as 01FF for a
        // 16-bit one.
        const QString name = word.bits <= 9 ? QString::asprintf("Data: %02X", word.value)
                                            : QString::asprintf("Data: %04X", word.value);
        PTC_STAT row = Row(kDataId, name, 0);
        row.value = qint32(word.value);
        // Taken before the push, when the list's size equals the new row's position.
        position = int(top.children.size());
        top.children.push_back(std::move(row));
        m_index[channel].Add(word.value, position);
        m_childRows[channel] += 1;
        top.transactions += 1;
    }
    top.children[size_t(position)].transactions += 1;
}
