#pragma once

#include "protocol/core/StatRowIndex.h"
#include "protocol/core/cProtocolStat.h"

// The UHS-II statistics: the root "UHSII Bus", then " Command Count" (one
// child per SD command of the SD-TRAN packets, "CMD08" or "ACMD41") and
// " Read/Write Count" (one child per direction and transfer length). Each
// child keeps, per occurrence, the index the row of its packet gets in the
// record store (the store's row count at that moment, which the decoder
// hands in after every row it adds). Counters are 32-bit and wrap.
class cUHSIIStat : public cProtocolStat
{
public:
    enum Row
    {
        RootRow = 0,
        CommandGroup = 1,
        DataGroup = 2,
        RowCount = 3,
    };
    // The flags of a counted command.
    enum CommandFlag : quint32
    {
        AppCommand = 1u << 0,
        ReadData = 1u << 1,  // CMD18
        WriteData = 1u << 2, // CMD25
    };
    static constexpr quint32 kNoLength = 0x0FFFFFFF;
    static constexpr qint32 kAppKey = 0x40000000;
    static constexpr quint32 kReadKey = 0x80000000u;

    explicit cUHSIIStat(cProtocolModule *owner);

    // Empties the rows and builds the three rows of a fresh capture.
    void ResetRows() override;

    // A command of an SD-TRAN packet: outside the data stage the command is
    // counted; with ReadData or WriteData the transfer of `transferLen`
    // bytes (kNoLength: no length given) is counted too.
    void AddCommand(quint32 flags, int index, quint32 transferLen, bool dataStage);
    // The store's row count: the index the next row gets.
    void SetRowCount(qint64 count) { m_rowCount = qint32(qMin<qint64>(count, 0x7FFFFFFF)); }
    qint32 RowCountSeen() const { return m_rowCount; }

private:
    bool HasTree();
    void CountChild(Row group, StatRowIndex &index, quint64 searchKey, qint32 key, const QString &name);

    StatRowIndex m_commands;
    StatRowIndex m_transfers;
    qint32 m_rowCount = 0;
};
