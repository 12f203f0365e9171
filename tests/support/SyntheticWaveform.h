#pragma once

// Synthetic captures for the waveform display's tests, screenshots and
// benchmarks: stores filled from a row function, and a 32-channel demo
// capture with a clock, a counter bus and serial-looking traffic.

#include "waveform/core/ActivitySummaryStore.h"
#include "waveform/core/WaveformStore.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace SyntheticWaveform {

// Appends `records` records, record i at time i x period with the row
// rowOf(i) (channels 0..31), in chunks; the store is mapped for reading and
// the summary rebuilt.
template <typename RowOf>
bool Fill(WaveformStore &store, ActivitySummaryStore *summary, qint64 records, quint64 period, RowOf rowOf)
{
    store.SetGeometry(32);
    store.Clear();
    constexpr qint64 Chunk = 1 << 16;
    std::vector<quint64> times(static_cast<size_t>(Chunk));
    std::vector<quint8> rows(static_cast<size_t>(Chunk * 4));
    for (qint64 first = 0; first < records; first += Chunk) {
        const qint64 n = std::min(Chunk, records - first);
        for (qint64 k = 0; k < n; ++k) {
            const qint64 i = first + k;
            times[size_t(k)] = quint64(i) * period;
            const quint32 row = rowOf(i);
            for (int b = 0; b < 4; ++b)
                rows[size_t(k * 4 + b)] = quint8(row >> (8 * b));
        }
        if (!store.AppendRecords(times.data(), rows.data(), n))
            return false;
    }
    if (!store.MapForReading())
        return false;
    return !summary || summary->Build(store);
}

// One serial byte frame at 1 us per bit: start bit, 8 data bits (LSB first),
// stop bit; idle high outside frames.
inline int SerialLevel(quint64 t, quint64 frameStart, quint8 byte)
{
    if (t < frameStart)
        return 1;
    const quint64 bit = (t - frameStart) / 1000000;
    if (bit == 0)
        return 0;
    if (bit <= 8)
        return (byte >> (bit - 1)) & 1;
    return 1;
}

// The demo capture over `duration` ps on a 10 ns grid (only changes are
// stored):
//  0      clock, 100 ns period
//  1..8   8-bit counter, counting on the clock's rising edges
//  9      serial TX: a byte every 20 us, 1 us per bit
//  10     serial RX: a reply 8 us after each TX byte
//  11     chip select, low while an SPI transfer runs
//  12..14 SPI clock (bursts of 16 pulses), MOSI, MISO
//  15     a slow enable, toggling every 250 us
//  16..23 8-bit bus counting every 5 us
//  24..31 slow square waves of growing periods (2 us .. 256 us)
inline quint32 DemoRow(quint64 t)
{
    const quint64 ns = t / 1000;
    quint32 row = 0;
    row |= quint32((ns / 50) & 1);
    row |= quint32(((ns / 100) & 0xFF) << 1);

    const quint64 frame = t / 20000000;
    const quint64 frameStart = frame * 20000000 + 1000000;
    const quint8 tx = quint8(0x41 + frame % 26);
    row |= quint32(SerialLevel(t, frameStart, tx)) << 9;
    row |= quint32(SerialLevel(t, frameStart + 8000000, quint8(~tx))) << 10;

    // SPI: a transfer of 16 clocks (200 ns each) every 40 us.
    const quint64 spiStart = (t / 40000000) * 40000000 + 15000000;
    const bool selected = t >= spiStart && t < spiStart + 3400000;
    row |= quint32(selected ? 0 : 1) << 11;
    if (selected && t >= spiStart + 100000 && t < spiStart + 3300000) {
        const quint64 in = t - spiStart - 100000;
        const quint64 pulse = in / 200000;
        row |= quint32((in % 200000) >= 100000 ? 1 : 0) << 12;
        const quint16 mosi = quint16(0xA55A ^ (t / 40000000));
        const quint16 miso = quint16(0x3C00 + (t / 40000000));
        row |= quint32((mosi >> (15 - pulse)) & 1) << 13;
        row |= quint32((miso >> (15 - pulse)) & 1) << 14;
    }
    row |= quint32((t / 250000000) & 1) << 15;
    row |= quint32((t / 5000000) & 0xFF) << 16;
    for (int k = 0; k < 8; ++k)
        row |= quint32((t / (quint64(1000000) << k)) & 1) << (24 + k);
    return row;
}

inline bool FillDemo(WaveformStore &store, ActivitySummaryStore *summary, quint64 duration)
{
    store.SetGeometry(32);
    store.Clear();
    std::vector<quint64> times;
    std::vector<quint8> rows;
    quint32 previous = ~DemoRow(0);
    for (quint64 t = 0; t <= duration; t += 10000) {
        const quint32 row = DemoRow(t);
        if (row == previous && t + 10000 <= duration)
            continue;
        previous = row;
        times.push_back(t);
        for (int b = 0; b < 4; ++b)
            rows.push_back(quint8(row >> (8 * b)));
    }
    if (!store.AppendRecords(times.data(), rows.data(), qint64(times.size())) || !store.MapForReading())
        return false;
    return !summary || summary->Build(store);
}

// The store's records as bytes (timestamp, then row, record after record),
// for comparing two stores whatever their list kinds.
inline QByteArray StoreBytes(const WaveformStore &store)
{
    QByteArray bytes;
    std::vector<quint8> row(store.BytesPerRow());
    for (qint64 i = 0; i < store.RecordCount(); ++i) {
        const quint64 t = store.TimestampAt(i);
        bytes.append(reinterpret_cast<const char *>(&t), 8);
        store.GetSampleRow(i, row.data());
        bytes.append(reinterpret_cast<const char *>(row.data()), int(row.size()));
    }
    return bytes;
}

} // namespace SyntheticWaveform
