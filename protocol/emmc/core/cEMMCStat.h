#pragma once

#include "protocol/core/StatRowIndex.h"
#include "protocol/core/cProtocolStat.h"

// The eMMC statistics: seven groups by position, "CMD" (one child per
// command by its first byte), "DATA" ("Read", "Write"), "Write SC of
// CMD24", "Write SC of CMD25", "Read SC of CMD17", "Read SC of CMD18" (one
// child per sector count) and "ERROR" ("CRC7", "CRC16", "Read CRC16",
// "Write CRC16"). Counters are 32-bit and wrap.
class cEMMCStat : public cProtocolStat
{
public:
    enum Group
    {
        CmdGroup = 0,
        DataGroup = 1,
        Write24Group = 2,
        Write25Group = 3,
        Read17Group = 4,
        Read18Group = 5,
        ErrorGroup = 6,
        GroupCount = 7,
    };

    explicit cEMMCStat(cProtocolModule *owner);

    // Empties the rows and builds the fresh tree.
    void ResetRows() override;

    // A command frame by its first byte (64-127).
    void AddCommand(int firstByte);
    // A data block of `bytes` bytes of data class 0 (read) or 1 (write);
    // any other class changes nothing.
    void AddData(int dataClass, quint32 bytes);
    // A block after CMD17 / CMD24: one sector of 512 bytes.
    void AddSingleRead();
    void AddSingleWrite();
    // A transfer of CMD18 / CMD25 of `blocks` sectors.
    void AddMultiRead(int blocks, quint32 bytes);
    void AddMultiWrite(int blocks, quint32 bytes);
    // Status 2 a CRC7 error, 3 a CRC16 error, split into reads and writes by
    // the data class of the frame it belongs to; others change nothing.
    void AddCrcError(int status, int dataClass);

    // The position of the child with this key under "CMD", "Write SC of
    // CMD25" or "Read SC of CMD18", or the count of its children.
    int FindCommandRow(qint32 key) const;
    int FindSectorCountRow(qint32 key) const;
    int FindReadSectorCountRow(qint32 key) const;

private:
    void BuildTree();
    bool HasTree();
    void CountSectors(Group group, StatRowIndex &index, qint16 childId, int blocks, quint32 bytes);

    StatRowIndex m_commands;
    StatRowIndex m_write24;
    StatRowIndex m_write25;
    StatRowIndex m_read17;
    StatRowIndex m_read18;
};
