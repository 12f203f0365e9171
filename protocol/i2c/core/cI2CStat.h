#pragma once

#include "protocol/core/StatRowIndex.h"
#include "protocol/core/cProtocolStat.h"

// The I2C statistics: a flat top list whose first row is the bus and then,
// per address in order of first appearance, the address row (with its
// acknowledge and length details) and its "Read" and "Write" rows. Address
// rows are found by form and value, so the 10-bit address 0x050 and the
// 7-bit address 0x50 count apart. Driven by the decoder on the reader
// thread; every change holds the statistics' mutex.
class cI2CStat : public cProtocolStat
{
public:
    // Detail rows of an address row.
    enum Detail
    {
        AckTotal = 0,
        Ack = 1,
        AckAddress = 2,
        AckData = 3,
        Nack = 4,
        NackAddress = 5,
        NackData = 6,
        Length = 7,
        FirstBucket = 8, // "<= 16", "<= 64", "<= 256", "<= 1024", "> 1024"
        DetailCount = 13,
    };

    explicit cI2CStat(cProtocolModule *owner);

    void ResetRows() override;

    // An address byte (the whole byte: address and R/W bit) of the 7-bit or
    // 10-bit form; a new address gets its three rows.
    void CountAddress(quint32 value, bool nack, bool tenBit);
    // Data bytes are gathered without the lock and entered with the next
    // address byte, the transaction's end or the capture's end: the view
    // sees a transaction's bytes once it is over.
    void CountData(bool nack) { ++m_pendingData[nack ? 1 : 0]; }
    // A 10-bit read after a repeated start: counted under the address of the
    // transaction before it, when that address has rows.
    void CountTenBitRead(quint32 doubledAddress, quint8 prefix, bool nack);
    // The bytes of the current piece after its address byte.
    void AddPieceByte() { ++m_pieceBytes; }
    void RestartPiece(int bytes) { m_pieceBytes = bytes; }
    void EndTransaction();
    void EndCapture() override;

    int AddressRowCount() const { return m_addressRows; }

protected:
    // The buses built on I2C's tree name their own root row.
    cI2CStat(cProtocolModule *owner, const char *rootName);

private:
    void CountAddressRow(int row, int direction, bool nack);
    // Enters the gathered data bytes; the caller holds the mutex.
    void FlushData();
    static StatRowList DetailTemplate();

    const char *m_rootName;
    StatRowIndex m_index;
    int m_addressRows = 0;
    int m_current = -1; // top-list position of the current address row
    int m_direction = 0;
    int m_pieceBytes = 0;
    int m_pendingData[2] = {0, 0}; // acknowledged, not acknowledged
};
