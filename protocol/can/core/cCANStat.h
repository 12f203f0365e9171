#pragma once

#include "protocol/core/StatRowIndex.h"
#include "protocol/core/cProtocolStat.h"

// The CAN statistics: the root "CAN Bus", then one category row per frame
// kind in order of first appearance (data and remote frames followed by
// their "Base Format" and "Extend Format" rows, whose keys are the frame
// types); each format row owns its identifier rows. A frame is counted once,
// when it is classified; its data bytes are gathered without the lock and
// entered when the frame ends.
class cCANStat : public cProtocolStat
{
public:
    explicit cCANStat(cProtocolModule *owner);

    void ResetRows() override;
    // A frame of a type (0-5) and identifier.
    void CountFrame(int type, quint32 identifier);
    // One data byte of the frame counted last.
    void CountByte() { ++m_pendingBytes; }
    // Enters the gathered bytes of the frame counted last.
    void EndFrame();
    void EndCapture() override;

private:
    // The caller holds the mutex.
    void Flush();
    int AddCategory(int type);

    int m_formatRow[4] = {-1, -1, -1, -1}; // list positions of the format rows by type
    int m_kindRow[6] = {-1, -1, -1, -1, -1, -1};
    StatRowIndex m_ids[4];
    int m_type = -1; // the frame counted last
    int m_idRow = -1;
    int m_pendingBytes = 0;
};
