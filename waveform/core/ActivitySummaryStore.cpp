/*
 * Condenses a WaveformStore into blocks whose OR and AND rows show how each channel behaved: OR 0
 * means low throughout, AND 1 high throughout, and OR 1 with AND 0 both levels. Build fills three
 * parallel lists and copies the store's row geometry, which the readers use to find an entry's
 * bytes.
 */
#include "waveform/core/ActivitySummaryStore.h"

#include "waveform/core/WaveformStore.h"
#include "waveform/core/vXListRAM.h"

#include <algorithm>
#include <vector>

ActivitySummaryStore::ActivitySummaryStore()
    : m_timestamps(std::make_unique<vXListRAM<quint64>>()), m_orRows(std::make_unique<vXListRAM<quint8>>()),
      m_andRows(std::make_unique<vXListRAM<quint8>>())
{
}

ActivitySummaryStore::~ActivitySummaryStore() = default;

// Does no range check of its own, unlike OrBit and AndBit; i should be below EntryCount.
void ActivitySummaryStore::ReadRows(qint64 i, quint8 *orRow, quint8 *andRow) const
{
    m_orRows->CopyOut(i * m_bytesPerRow, orRow, m_bytesPerRow);
    m_andRows->CopyOut(i * m_bytesPerRow, andRow, m_bytesPerRow);
}

static bool RowListBit(vXListBase<quint8> &rows, qint64 i, quint64 channel, quint16 capacity)
{
    // With capacity 16, entry 2 and channel 5 give bit 37: byte 4, bit 5.
    const quint64 byte = (quint64(i) * capacity + channel) >> 3;
    if (i < 0 || channel >= capacity || byte >= quint64(rows.Count()))
        return false;
    return (*rows.Get(qint64(byte)) >> (channel & 7)) & 1;
}

bool ActivitySummaryStore::OrBit(qint64 i, quint64 channel) const
{
    return RowListBit(*m_orRows, i, channel, m_channelCapacity);
}

bool ActivitySummaryStore::AndBit(qint64 i, quint64 channel) const
{
    return RowListBit(*m_andRows, i, channel, m_channelCapacity);
}

void ActivitySummaryStore::Clear()
{
    ++m_generation;
    m_timestamps->Clear();
    m_orRows->Clear();
    m_andRows->Clear();
}

bool ActivitySummaryStore::Build(WaveformStore &store, const std::atomic<bool> *abort)
{
    Clear();
    m_channelCapacity = store.ChannelCapacity();
    m_bytesPerRow = store.BytesPerRow();
    const int bpr = m_bytesPerRow;
    const qint64 count = store.RecordCount();
    std::vector<quint8> rows(static_cast<size_t>(RecordsPerEntry * bpr));
    std::vector<quint8> orRow(static_cast<size_t>(bpr));
    std::vector<quint8> andRow(static_cast<size_t>(bpr));
    for (qint64 first = 0; first < count; first += RecordsPerEntry) {
        if (abort && abort->load(std::memory_order_relaxed)) {
            Clear();
            return false;
        }
        // 25000 records give blocks of 10000, 10000 and 5000.
        const qint64 n = std::min(RecordsPerEntry, count - first);
        store.Rows()->CopyOut(first * bpr, rows.data(), n * bpr);
        // The neutral start values: 0 for OR, all ones for AND.
        std::fill(orRow.begin(), orRow.end(), quint8(0));
        std::fill(andRow.begin(), andRow.end(), quint8(0xFF));
        const quint8 *row = rows.data();
        for (qint64 i = 0; i < n; ++i, row += bpr) {
            for (int b = 0; b < bpr; ++b) {
                orRow[size_t(b)] |= row[b];
                andRow[size_t(b)] &= row[b];
            }
        }
        const quint64 t = store.TimestampAt(first);
        if (!m_timestamps->Append(&t) || !m_orRows->AppendArray(orRow.data(), bpr) ||
            !m_andRows->AppendArray(andRow.data(), bpr)) {
            // A failed append can leave the lists with different lengths; clearing makes them
            // agree again.
            Clear();
            return false;
        }
    }
    return true;
}
