/*
 * Counts LIN frames and bytes per protected identifier. The decoder's calls gather into pending
 * counters without taking the rows lock, and Flush moves them into the shared rows when the
 * identifier changes, the frame closes or the capture ends. Calls are expected in the order
 * CountFrame, CountByte, an optional UncountByte, then CloseFrame. The index maps an identifier to
 * its row position and is checked against the row before use, because the rows can be replaced
 * from outside.
 */
#include "protocol/lin/core/cLINStat.h"

#include "protocol/lin/core/LINTexts.h"

#include <algorithm>

namespace {
PTC_STAT Row(qint16 kind, const QString &name, qint32 value, qint32 count)
{
    PTC_STAT row;
    row.id = kind;
    row.secondId = 0;
    row.value = value;
    row.SetName(name);
    row.transactions = count;
    row.bytes = -1;
    return row;
}
} // namespace

cLINStat::cLINStat(cProtocolModule *owner) : cProtocolStat(owner)
{
    // Every change of the rows goes through RowsLock: the decoder may hold
    // them for a whole chunk.
    UpdateThroughRowsLock();
    ResetRows();
}

void cLINStat::ResetRows()
{
    RowsLock lock(*this);
    StatRowList &rows = WorkingRows();
    rows.clear();
    rows.push_back(Row(kPlaceholderKind, QStringLiteral("ID"), 0, -1));
    // The index holds row positions, so it must be emptied together with the rows.
    m_index.Clear();
    m_pending = false;
    m_pendingPid = 0;
    m_pendingFrames = 0;
    m_pendingBytes = 0;
}

void cLINStat::CountFrame(quint8 pid)
{
    // A repeated identifier does not flush here; its frames add up in the pending counters until a
    // flush.
    if (m_pending && pid != m_pendingPid) {
        RowsLock lock(*this);
        Flush();
    }
    m_pending = true;
    m_pendingPid = pid;
    ++m_pendingFrames;
}

void cLINStat::CountByte(quint8 pid)
{
    if (m_pending && pid == m_pendingPid) {
        ++m_pendingBytes;
        return;
    }
    // A byte of a frame whose row was entered already (the decoder's key
    // outlives the frame's end only on hostile records).
    RowsLock lock(*this);
    StatRowList &rows = WorkingRows();
    const int at = RowOf(rows, pid);
    if (at < 0)
        return;
    PTC_STAT &row = rows[size_t(at)];
    if (!row.children.empty())
        row.children[0].transactions += 1;
}

void cLINStat::UncountByte(quint8 pid)
{
    // Takes from the pending bytes alone, so it has no effect once CloseFrame has entered the
    // frame.
    if (m_pending && pid == m_pendingPid && m_pendingBytes > 0)
        --m_pendingBytes;
}

void cLINStat::CloseFrame()
{
    if (!m_pending)
        return;
    RowsLock lock(*this);
    Flush();
}

void cLINStat::EndCapture()
{
    CloseFrame();
}

int cLINStat::RowOf(const StatRowList &rows, quint8 pid)
{
    const auto matches = [&](int at) {
        return at >= 0 && size_t(at) < rows.size() && rows[size_t(at)].id == kIdKind &&
               rows[size_t(at)].value == pid;
    };
    int at = m_index.Find(pid);
    if (matches(at))
        return at;
    // Rows of another shape (restored from a page): the index follows them.
    m_index.Clear();
    at = -1;
    // The walk continues past the match so that the index covers the other identifier rows too;
    // for a duplicate the first row is returned.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].id == kIdKind && rows[i].value >= 0 && rows[i].value < 256) {
            m_index.Add(quint64(rows[i].value), int(i));
            if (rows[i].value == pid && at < 0)
                at = int(i);
        }
    }
    return at;
}

void cLINStat::Flush()
{
    m_pending = false;
    const int frames = m_pendingFrames;
    const int bytes = m_pendingBytes;
    m_pendingFrames = m_pendingBytes = 0;
    if (frames == 0)
        return;
    StatRowList &rows = WorkingRows();
    if (!rows.empty() && rows[0].id == kPlaceholderKind)
        rows.clear();
    int at = RowOf(rows, m_pendingPid);
    if (at < 0) {
        at = int(rows.size());
        PTC_STAT row = Row(kIdKind, LINTexts::IdRowName(m_pendingPid), m_pendingPid, 0);
        row.children.push_back(Row(kDataCountKind, QStringLiteral("Data Cnt"), 0, 0));
        row.secondId = 1;
        rows.push_back(row);
        m_index.Add(m_pendingPid, at);
    }
    // Taken after the push_back, which may move the rows and would leave an earlier reference
    // dangling.
    PTC_STAT &row = rows[size_t(at)];
    // A count of -1, as the placeholder row carries, is raised to 0 first: -1 with 2 new frames
    // gives 2, not 1.
    row.transactions = std::max(row.transactions, 0) + frames;
    if (row.children.empty())
        row.children.push_back(Row(kDataCountKind, QStringLiteral("Data Cnt"), 0, 0));
    PTC_STAT &count = row.children[0];
    count.transactions = std::max(count.transactions, 0) + bytes;
}
