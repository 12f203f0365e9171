#pragma once

#include "protocol/core/StatRowIndex.h"
#include "protocol/core/cProtocolStat.h"

// The USB 1.1 statistics: the bus row, then one row per PID byte in the
// order first seen (packets, bytes after the PID), each with its seven
// field rows. A packet is gathered without the lock and entered when it
// ends (its end of packet, the next start, its drop or the capture's end),
// so the view sees whole packets.
class cUSB11Stat : public cProtocolStat
{
public:
    enum FieldRow
    {
        FrameRow = 0,
        FrameNumberRow = 1,
        AddressRow = 2,
        EndpointRow = 3,
        Crc5Row = 4,
        DataRow = 5,
        Crc16Row = 6,
        FieldRowCount = 7,
    };

    explicit cUSB11Stat(cProtocolModule *owner);

    void ResetRows() override;
    void EndCapture() override;

    // The first valid byte of a packet (its PID) and every later one.
    void CountPacket(quint8 pid);
    void CountByte() { ++m_pendingBytes; }
    // The packet is over: it is entered, and with `fields` (it ended with
    // its end of packet) its field rows count it too.
    void ClosePacket(bool fields);

    int PidRowCount() const { return m_pidRows; }

private:
    // Enters the gathered packet; the caller holds the mutex.
    void Flush(bool fields);
    static StatRowList FieldRows();

    StatRowIndex m_index;
    int m_pidRows = 0;
    bool m_pending = false;
    quint8 m_pendingPid = 0;
    int m_pendingBytes = 0;
};
