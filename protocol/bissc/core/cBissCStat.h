#pragma once

#include "protocol/core/StatRowIndex.h"
#include "protocol/core/cProtocolStat.h"

// The BiSS-C statistics, a flat list: the root "BiSS-C Bus", then per
// register address, in order of first appearance, its row ("Address: %02X",
// owning "Data", "Length" and the five size rows) followed by its "Read"
// and "Write" rows. The data bytes of an access are gathered without the
// lock and entered when the access ends.
class cBissCStat : public cProtocolStat
{
public:
    explicit cBissCStat(cProtocolModule *owner);

    void ResetRows() override;
    // The address of a register access (its frame bit 11).
    void CountAddress(quint32 address);
    // One data byte of the current access.
    void CountByte(bool read);
    // The end of the current access: its bytes and its length.
    void EndAccess();
    // A capture's end enters the bytes of an access still open.
    void EndCapture() override;

private:
    // The caller holds the mutex.
    void Flush();

    StatRowIndex m_groups; // address -> list position of its row
    int m_current = -1;    // list position of the current address row
    int m_pendingRead = 0;
    int m_pendingWrite = 0;
    int m_accessBytes = 0;
    bool m_firstByte = false;
};
