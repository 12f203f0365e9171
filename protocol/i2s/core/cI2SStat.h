#pragma once

#include "protocol/core/StatRowIndex.h"
#include "protocol/core/cProtocolStat.h"

#include <vector>

// The I2S statistics: the rows "Right" and "Left", each counting its
// distinct sample values, with a "Data" row and then one row per value in
// order of first appearance counting that value's words. Words are gathered
// without the lock and entered together (Flush: after each chunk and at the
// run's end), since a word comes every few records.
class cI2SStat : public cProtocolStat
{
public:
    explicit cI2SStat(cProtocolModule *owner);

    void ResetRows() override;
    // One completed word of a channel (0 right, 1 left) of `dataBits` bits.
    void CountWord(int channel, quint32 value, int dataBits)
    {
        m_pending.push_back({value, quint8(channel), quint8(dataBits)});
    }
    // Enters the gathered words.
    void Flush();
    // A finished capture keeps its rows; only the gathered words are entered.
    void EndCapture() override { Flush(); }
    // Rows of a channel's child list ("Data" and the values).
    int ChildRows(int channel) const;

private:
    struct Word
    {
        quint32 value;
        quint8 channel;
        quint8 bits;
    };
    // The caller holds the mutex.
    void Count(const Word &word);

    std::vector<Word> m_pending;
    StatRowIndex m_index[2];
    int m_childRows[2] = {1, 1};
};
