#pragma once

#include "waveform/core/RowBits.h"

#include <QtGlobal>

#include <vector>

class WaveformStore;

// Reads a store's timestamps and rows for the display's searches and column
// scans. A file-backed list is opened for single-element reads for the
// lifetime of the reader and closed again at its end, so one reader spans
// one search or one drawn row. GUI thread; one reader per store at a time.
class WaveformStoreReader
{
public:
    explicit WaveformStoreReader(const WaveformStore &store);
    ~WaveformStoreReader();

    WaveformStoreReader(const WaveformStoreReader &) = delete;
    WaveformStoreReader &operator=(const WaveformStoreReader &) = delete;

    qint64 Count() const { return m_count; }
    int BytesPerRow() const { return m_bytesPerRow; }

    quint64 Time(qint64 index);
    RowBits Row(qint64 index);
    // n rows from first on into dest (n x BytesPerRow bytes).
    void Rows(qint64 first, qint64 n, quint8 *dest);

    // Index of the first sample after `from` up to `end` (exclusive) whose
    // row masked by mask differs from value; end when none does. Reads the
    // rows in batches.
    qint64 FindChange(qint64 from, qint64 end, const RowBits &mask, const RowBits &value);
    // The lowest index k in [lowest, from] such that every sample k .. from
    // has the masked row value (from itself when from - 1 differs).
    qint64 FindRunStart(qint64 from, qint64 lowest, const RowBits &mask, const RowBits &value);

private:
    // Forward: the first of n rows whose masked value differs from value (n
    // when none does); backward: one past the last such row (0 when none).
    template <bool Backward>
    qint64 Mismatch(const quint8 *rows, qint64 n, const RowBits &mask, const RowBits &value) const;

    const WaveformStore &m_store;
    qint64 m_count = 0;
    int m_bytesPerRow = 2;
    bool m_randomTimes = false;
    std::vector<quint8> m_batch;
};
