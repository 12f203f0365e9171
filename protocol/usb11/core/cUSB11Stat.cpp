/*
 * Tallies packets into a tree of rows: row 0 is the bus, and behind it sits a row for each
 * different PID byte with its field rows as children. CountPacket opens a packet, CountByte grows
 * it, and ClosePacket, EndCapture or the next CountPacket hands it to Flush, which finds or adds
 * the row and raises the counters. The pending members belong to the caller of these methods,
 * while the rows are changed under RowsLock.
 */
#include "protocol/usb11/core/cUSB11Stat.h"

#include "protocol/usb11/core/USB11Layout.h"
#include "protocol/usb11/core/USB11Names.h"

#include <algorithm>

using namespace USB11Layout;

namespace {
constexpr qint16 kBusKind = 1;
constexpr qint16 kPidKind = 2;

// The count seeds both counters, so the bus row starts with -1 in each and a PID or field row with
// 0.
PTC_STAT Row(qint16 kind, const char *name, qint32 count)
{
    PTC_STAT row;
    row.id = kind;
    row.secondId = 0;
    row.SetName(QString::fromLatin1(name));
    row.transactions = count;
    row.bytes = count;
    return row;
}
} // namespace

cUSB11Stat::cUSB11Stat(cProtocolModule *owner) : cProtocolStat(owner)
{
    // Every change of the rows goes through RowsLock: the decoder may hold
    // them for a whole chunk.
    UpdateThroughRowsLock();
    ResetRows();
}

StatRowList cUSB11Stat::FieldRows()
{
    // The order has to match the FieldRow enum, because Flush reaches these rows by position.
    return {Row(13, "Frame", 0), Row(13, "FrameNumber", 0), Row(14, "Address", 0), Row(15, "Endpoint", 0),
            Row(16, "CRC5", 0),  Row(17, "Data", 0),        Row(18, "CRC16", 0)};
}

void cUSB11Stat::ResetRows()
{
    RowsLock lock(*this);
    StatRowList &rows = WorkingRows();
    rows.clear();
    rows.push_back(Row(kBusKind, "USB1.1", -1));
    // The index stores positions in the rows, so it must be emptied together with them.
    m_index.Clear();
    m_pidRows = 0;
    m_pending = false;
    m_pendingPid = 0;
    m_pendingBytes = 0;
}

void cUSB11Stat::CountPacket(quint8 pid)
{
    if (m_pending) {
        // A packet the decoder did not close: entered without its fields.
        RowsLock lock(*this);
        Flush(false);
    }
    m_pending = true;
    m_pendingPid = pid;
    // The PID itself is not counted; CountByte adds the bytes behind it.
    m_pendingBytes = 0;
}

void cUSB11Stat::ClosePacket(bool fields)
{
    if (!m_pending)
        return; // no valid byte: nothing to count
    RowsLock lock(*this);
    Flush(fields);
}

void cUSB11Stat::EndCapture()
{
    if (!m_pending)
        return;
    RowsLock lock(*this);
    Flush(false);
}

void cUSB11Stat::Flush(bool fields)
{
    m_pending = false;
    StatRowList &rows = WorkingRows();
    if (rows.empty())
        return;
    const quint8 pid = m_pendingPid;
    int at = m_index.Find(pid);
    if (at < 0) {
        at = int(rows.size());
        PTC_STAT row = Row(kPidKind, "", 0);
        row.SetName(USB11Names::PidRowName(pid));
        row.value = pid;
        row.secondId = FieldRowCount;
        row.children = FieldRows();
        rows.push_back(row);
        m_index.Add(pid, at);
        ++m_pidRows;
        // The bus row's secondId shows how many PID rows exist.
        rows[0].secondId = qint16(m_pidRows);
    }
    // Taken after the possible push_back, since growing the list may move its rows.
    PTC_STAT &row = rows[size_t(at)];
    row.transactions += 1;
    row.bytes += m_pendingBytes;
    if (!fields || row.children.size() != FieldRowCount)
        return;
    StatRowList &f = row.children;
    const auto frame = [&] {
        f[FrameRow].transactions += 1;
        // A copy of the running total that was just raised, not a second sum.
        f[FrameRow].bytes = row.bytes;
    };
    switch (pid) {
    case kSofPid:
        frame();
        f[FrameNumberRow].transactions += 1;
        f[Crc5Row].transactions += 1;
        break;
    case kInPid:
    case kOutPid:
    case kSetupPid:
        frame();
        f[AddressRow].transactions += 1;
        f[EndpointRow].transactions += 1;
        f[Crc5Row].transactions += 1;
        break;
    // With 10 bytes after the PID, Data gains 8 and CRC16 gains 2.
    case kData0Pid:
    case kData1Pid:
        frame();
        f[DataRow].transactions += 1;
        // The bytes between PID and CRC16; a packet cut short has none.
        f[DataRow].bytes += std::max(0, m_pendingBytes - 2);
        f[Crc16Row].transactions += 1;
        f[Crc16Row].bytes += 2;
        break;
    case kStallPid:
    case kPrePid:
    case kNackPid:
    case kAckPid:
        f[FrameRow].transactions += 1;
        break;
    default:
        break;
    }
}
