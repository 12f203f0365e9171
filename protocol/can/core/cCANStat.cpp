/*
 * Builds the tree of statistics rows while frames are decoded. CountFrame finds or creates the
 * rows of a frame and remembers them in m_type and m_idRow; CountByte adds to m_pendingBytes, and
 * Flush enters that sum into the remembered rows. CountFrame must therefore come before the
 * frame's bytes and EndFrame after them. Rows are remembered by list position, so ResetRows has to
 * forget the positions together with the rows.
 */
#include "protocol/can/core/cCANStat.h"

#include "protocol/can/core/CANLayout.h"

using namespace CANLayout;

namespace {
constexpr qint16 kRootId = 1;
constexpr qint16 kCategoryId = 2;
constexpr qint16 kFormatId = 3;
constexpr qint16 kIdentifierId = 4;

PTC_STAT Row(qint16 id, qint16 children, const QString &name, qint32 key, qint32 bytes = 0)
{
    PTC_STAT row;
    row.id = id;
    row.secondId = children;
    row.SetName(name);
    row.value = key;
    row.transactions = 0;
    row.bytes = bytes;
    return row;
}

bool IsRemote(int type)
{
    return type == RemoteBase || type == RemoteExtended;
}
} // namespace

cCANStat::cCANStat(cProtocolModule *owner) : cProtocolStat(owner)
{
    // Every change of the rows goes through RowsLock: the decoder may hold
    // them for a whole chunk.
    UpdateThroughRowsLock();
    ResetRows();
}

void cCANStat::ResetRows()
{
    RowsLock lock(*this);
    StatRowList &rows = WorkingRows();
    rows.clear();
    PTC_STAT root;
    root.id = kRootId;
    root.SetName(QStringLiteral("CAN Bus"));
    rows.push_back(root);
    std::fill(std::begin(m_formatRow), std::end(m_formatRow), -1);
    std::fill(std::begin(m_kindRow), std::end(m_kindRow), -1);
    for (StatRowIndex &index : m_ids)
        index.Clear();
    m_type = -1;
    m_idRow = -1;
    m_pendingBytes = 0;
}

int cCANStat::AddCategory(int type)
{
    StatRowList &rows = WorkingRows();
    // Types 0 and 1 share category 0, and 2 and 3 share category 1, while overload (4) and error
    // (5) keep their number; this is why names 2 and 3 are empty.
    const int kind = IsRemote(type) ? 1 : type >= OverloadFrame ? type : 0;
    static const char *const kNames[] = {"Data Frames", "Remote Frames", "", "", "Overload Frames", "Error Frames"};
    static const qint32 kKeys[] = {6, 7, 0, 0, 4, 5};
    const int at = int(rows.size());
    const bool formats = kind < 2;
    rows.push_back(Row(kCategoryId, formats ? 2 : 0, QString::fromLatin1(kNames[kind]), kKeys[kind]));
    if (formats) {
        const int first = kind == 0 ? DataBase : RemoteBase;
        // Both format rows are made together, even if only one format has been seen. This relies
        // on the extended type being one above its base type.
        m_formatRow[first] = int(rows.size());
        rows.push_back(Row(kFormatId, 0, QStringLiteral("Base Format"), first));
        m_formatRow[first + 1] = int(rows.size());
        rows.push_back(Row(kFormatId, 0, QStringLiteral("Extend Format"), first + 1));
        m_kindRow[first] = m_kindRow[first + 1] = at;
    } else {
        m_kindRow[type] = at;
    }
    rows[0].secondId = qint16(rows[0].secondId + 1);
    return at;
}

void cCANStat::CountFrame(int type, quint32 identifier)
{
    if (type < DataBase || type > ErrorFrame)
        return;
    RowsLock lock(*this);
    // The pending bytes belong to the frame before, so they are entered before m_type and m_idRow
    // move on.
    Flush();
    StatRowList &rows = WorkingRows();
    if (m_kindRow[type] < 0)
        AddCategory(type);
    rows[size_t(m_kindRow[type])].transactions += 1;
    m_type = type;
    m_idRow = -1;
    if (type >= OverloadFrame)
        return;
    // Taken only after AddCategory, whose appends may move the rows in memory.
    PTC_STAT &format = rows[size_t(m_formatRow[type])];
    format.transactions += 1;
    int child = m_ids[type].Find(identifier);
    if (child < 0) {
        child = int(format.children.size());
        // A remote frame carries no data, so its identifier row starts at -1 bytes, a mark that
        // Flush leaves unchanged.
        format.children.push_back(Row(kIdentifierId, 0, QString::asprintf("ID(%X)", identifier), qint32(identifier),
                                      IsRemote(type) ? -1 : 0));
        m_ids[type].Add(identifier, child);
    }
    format.children[size_t(child)].transactions += 1;
    m_idRow = child;
}

void cCANStat::Flush()
{
    const int n = m_pendingBytes;
    // Cleared before the check, so bytes without an identifier row are dropped and not credited to
    // the next frame.
    m_pendingBytes = 0;
    if (n == 0 || m_type < DataBase || m_type > RemoteExtended || m_idRow < 0)
        return;
    StatRowList &rows = WorkingRows();
    PTC_STAT &format = rows[size_t(m_formatRow[m_type])];
    format.bytes += n;
    rows[size_t(m_kindRow[m_type])].bytes += n;
    PTC_STAT &id = format.children[size_t(m_idRow)];
    if (id.bytes >= 0)
        id.bytes += n;
}

void cCANStat::EndFrame()
{
    if (m_pendingBytes == 0)
        return;
    RowsLock lock(*this);
    Flush();
}

void cCANStat::EndCapture()
{
    // A finished capture keeps its rows; only the last frame's bytes are
    // entered.
    EndFrame();
}
