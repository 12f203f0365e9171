#pragma once

#include "protocol/core/StatRowIndex.h"
#include "protocol/core/cProtocolStat.h"

// The SD 3.0 / SDIO statistics: five groups by position, "CMD" (one child
// per command and application command), "DATA" ("Read", "Write"), "Write
// SC of CMD25" and "Read SC of CMD18" (one child per block count) and
// "ERROR" ("CRC7", "CRC16", "Read CRC16", "Write CRC16"). Counters are
// 32-bit and wrap; a negative one shows empty.
class cSD30Stat : public cProtocolStat
{
public:
    enum Group
    {
        CmdGroup = 0,
        DataGroup = 1,
        WriteSectorsGroup = 2,
        ReadSectorsGroup = 3,
        ErrorGroup = 4,
        GroupCount = 5,
    };

    explicit cSD30Stat(cProtocolModule *owner);

    // Empties the rows and builds the fresh tree.
    void ResetRows() override;

    // A command token by its token code: 64-127 CMDn, 192-255 ACMDn.
    void CountCommand(int code);
    void CountAppCommand(int code);
    // Direction 1 read, 0 write; any other changes nothing.
    void CountTransfer(int direction, quint32 bytes);
    void CountReadSectors(quint32 count, quint32 bytes);
    void CountWriteSectors(quint32 count, quint32 bytes);
    // Code 2 a CRC7 error, 3 a CRC16 error (split by the token byte into
    // reads of CMD17/CMD18 and writes of CMD24/CMD25); others nothing.
    void CountError(int code, quint8 tokenByte);

    // The position of the child of "CMD" with this key, or the count of
    // its children.
    int FindCommandRow(qint32 key) const;
    int FindWriteSectorRow(qint32 key) const;
    int FindReadSectorRow(qint32 key) const;

private:
    void BuildTree();
    // Counts in the child of `key`, made (named by the format and number)
    // when the group has none yet.
    void CountChild(Group group, StatRowIndex &index, qint16 childId, qint32 key, const char *nameFormat,
                    int nameNumber, quint32 bytes);
    bool HasTree();

    StatRowIndex m_commands;
    StatRowIndex m_writeSectors;
    StatRowIndex m_readSectors;
};
