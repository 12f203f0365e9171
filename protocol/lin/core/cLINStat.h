#pragma once

#include "protocol/core/StatRowIndex.h"
#include "protocol/core/cProtocolStat.h"

// The LIN statistics: after a reset the placeholder row "ID"; then one row
// per protected identifier in the order first seen ("ID: %04X", frames),
// each with its "Data Cnt" row (bytes received after the PID). A frame is
// gathered without the lock and entered when the next one begins, when it
// ends or at the capture's end, so the view sees whole frames.
class cLINStat : public cProtocolStat
{
public:
    static constexpr qint16 kPlaceholderKind = -1;
    static constexpr qint16 kIdKind = 1;
    static constexpr qint16 kDataCountKind = 2;

    explicit cLINStat(cProtocolModule *owner);

    void ResetRows() override;
    void EndCapture() override;

    void CountFrame(quint8 pid);
    // A byte after the PID of the frame of `pid`; nothing when that frame
    // was never counted.
    void CountByte(quint8 pid);
    // Takes back the last byte of the frame of `pid` (the byte V2.2 drops
    // at the frame's end is no byte of the frame).
    void UncountByte(quint8 pid);
    // The frame is over: what was gathered is entered.
    void CloseFrame();

private:
    // Enters the gathered frame; the caller holds the mutex.
    void Flush();
    // The row of a key, found again when the rows were replaced (restored
    // statistics of an older page); -1 when it has none.
    int RowOf(const StatRowList &rows, quint8 pid);

    StatRowIndex m_index;
    bool m_pending = false;
    quint8 m_pendingPid = 0;
    int m_pendingFrames = 0;
    int m_pendingBytes = 0;
};
