#pragma once

#include "protocol/core/StatRowIndex.h"
#include "protocol/core/cProtocolStat.h"

// The PROFIBUS statistics: the bus row, then one row per start delimiter
// in the order first seen (telegrams, bytes), each with its nine field
// rows. A telegram is gathered without the lock and entered when it is
// over (its end, the next telegram's first byte or the capture's end), so
// the view sees whole telegrams; only a telegram that ended with its end
// flag counts in the field rows.
class cProfiBusStat : public cProtocolStat
{
public:
    enum FieldRow
    {
        FrameRow = 0,
        LeRow = 1,
        LerRow = 2,
        DaRow = 3,
        SaRow = 4,
        FcRow = 5,
        DuRow = 6,
        FcsRow = 7,
        EdRow = 8,
        FieldRowCount = 9,
    };

    explicit cProfiBusStat(cProtocolModule *owner);

    void ResetRows() override;
    void EndCapture() override;

    // The first byte of a telegram, and every later one.
    void FirstByte(quint8 byte);
    void NextByte(quint8 startDelimiter, quint8 byte);
    // The telegram ended with its end flag; its rows were emitted.
    void TelegramDone(quint8 startDelimiter);

    int KindRowCount() const { return m_kindRows; }

private:
    // Enters the gathered telegram; the caller holds the mutex.
    void Flush(bool fields);
    // The kind row of a start delimiter, made when there is none.
    PTC_STAT &KindRow(StatRowList &rows, quint8 startDelimiter);
    static StatRowList FieldRows();

    StatRowIndex m_index;
    int m_kindRows = 0;
    bool m_pending = false;
    quint8 m_pendingDelimiter = 0;
    // Counts of the gathered telegram: both counters of the kind row, and
    // the bytes after the start delimiter.
    int m_pendingTelegrams = 0;
    int m_pendingBytes = 0;
    int m_byteCounter = 0;
};
