/*
 * Derives a bit rate from the spacing of a channel's edges. The raw words first go through a
 * converter into the caller's store, which is then read row by row for level changes. Similar
 * distances share a bin that holds their running mean, and after sorting, the shortest one with
 * enough entries is taken as one bit time.
 */
#include "protocol/core/DataRateEstimate.h"

#include "device/core/CaptureRates.h"
#include "device/core/VK3KWqWaveConverter.h"
#include "waveform/core/WaveformStore.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kBins = 50;
constexpr qint64 kMinimumSamples = 10;
constexpr int kMaxEdges = 20000;
constexpr int kDominanceDivisor = 20;

// A count of 0 marks a free bin.
struct Bin
{
    quint64 distance = 0;
    quint64 count = 0;
};

} // namespace

int EstimateDataRate(int lineBit, WaveformStore *store, const quint8 *words, qint64 bytes, int channel,
                     quint64 rate)
{
    if (!store || !words || bytes <= 0 || rate == 0)
        return -1;
    VK3KWqWaveConverter converter;
    converter.Setup(int(CaptureRateFactor(rate)), quint32(std::max(0, lineBit)), store, rate, -1);
    if (!converter.ConvertBlock(words, quint64(bytes), store, rate))
        return -1;
    const qint64 samples = store->RecordCount();
    const int rowBytes = store->BytesPerRow();
    if (samples <= kMinimumSamples || channel < 0 || channel >= rowBytes * 8)
        return -1;

    quint8 row[WaveformStore::MaxBytesPerRow] = {};
    const auto level = [&](qint64 i) {
        store->GetSampleRow(i, row);
        return (row[channel / 8] >> (channel % 8)) & 1;
    };
    std::array<Bin, kBins> bins{};
    // The first distance runs from the first record, not from an edge, so it may be no whole
    // pulse.
    quint64 reference = store->TimestampAt(0);
    int previous = level(0);
    int edges = 0;
    for (qint64 i = 1; i < samples && edges < kMaxEdges; ++i) {
        const int current = level(i);
        if (current == previous)
            continue;
        previous = current;
        const quint64 time = store->TimestampAt(i);
        const quint64 distance = time - reference;
        if (distance != 0) {
            // Bins fill from the front, so a free bin means that no earlier one matched. Once all
            // are taken, a distance that fits none is dropped, though its edge still counts.
            for (Bin &bin : bins) {
                if (bin.count == 0) {
                    bin.distance = distance;
                    bin.count = 1;
                    break;
                }
                const double ratio = double(bin.distance) / double(distance);
                if (ratio > 0.8 && ratio < 1.2) {
                    // A mean of 1000 over 3 entries becomes 1025 when 1100 joins: (1100 + 3000) /
                    // 4.
                    bin.distance = (distance + bin.distance * bin.count) / (bin.count + 1);
                    ++bin.count;
                    break;
                }
            }
        }
        ++edges;
        reference = time;
    }
    std::sort(bins.begin(), bins.end(), [](const Bin &a, const Bin &b) {
        // Empty bins go last.
        if ((a.count == 0) != (b.count == 0))
            return a.count != 0;
        return a.distance < b.distance;
    });
    for (const Bin &bin : bins) {
        // With 100 edges a bin needs at least 6 entries; below 20 edges a single one is enough.
        // Distances are in ps: 8680000 gives 115207, rounded to 115200.
        if (bin.count > quint64(edges / kDominanceDivisor) && bin.distance > 0)
            return int((50 + quint64(1e12 / double(bin.distance))) / 100 * 100);
    }
    return -1;
}
