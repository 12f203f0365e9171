// Firmware-record decoding: the TestBus decoder, through the module table's
// decode entry, over 1 GB of firmware words in 4 MiB chunks (a packet of 16
// words, so one record per 16 words, appended under the data model's mutex
// into a store that only counts), next to a plain loop that walks the same
// words and extracts the same fields, in the same run. The words are made
// before the clock starts: a pool of 256 MiB, read four times over.
//
// A second pass walks words without packet flags, so the figure shows the
// walk of the decoder base alone (no records, no statistics).
//
// Usage: bench_fwdecode [MB of words, default 1024]
#include "CountingRecordStore.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/ProtocolModuleTable.h"
#include "protocol/core/cPAFWData.h"
#include "protocol/core/cProtocolModule.h"
#include "tests/support/testbus/core/TestBusLayout.h"
#include "tests/support/testbus/ui/TestBusModule.h"
#include "waveform/core/vXListBase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMutex>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr qint64 kChunk = 4 * 1024 * 1024;
constexpr qint64 kPool = 256 * 1024 * 1024;
constexpr int kWordsPerPacket = 16;

std::vector<quint32> Words(qint64 bytes, bool packets = true)
{
    std::vector<quint32> words(size_t(bytes / 4));
    for (size_t i = 0; i < words.size(); ++i) {
        const size_t k = i % kWordsPerPacket;
        quint32 w = (1u << 24) | quint32((i * 7) & 0xFF) | (quint32((i / 3) & 3) << TestBusLayout::kLineBit);
        if (packets && k == 0)
            w |= TestBusLayout::kStartBit;
        if (packets && k == kWordsPerPacket - 1)
            w |= TestBusLayout::kEndBit;
        words[i] = w;
    }
    return words;
}

// The same walk without the framework: time, fields, packets.
qint64 PlainLoop(const std::vector<quint32> &pool, qint64 total, quint64 *checksum)
{
    qint64 packets = 0;
    quint64 ticks = 0;
    quint64 sum = 0;
    bool open = false;
    for (qint64 done = 0; done < total;) {
        const qint64 offset = done % qint64(pool.size() * 4);
        const qint64 n = std::min<qint64>(kChunk, total - done) / 4;
        const quint32 *w = pool.data() + offset / 4;
        for (qint64 i = 0; i < n; ++i) {
            const quint32 word = w[i];
            if (word & 0x80000000u) {
                ticks += word & 0xFFFFFF;
                continue;
            }
            ticks += (word >> 24) & 0x1F;
            if (word & (1u << 29))
                continue;
            const quint32 byte = word & 0xFF;
            const bool start = (word >> 8) & 1;
            const bool end = (word >> 9) & 1;
            if (start)
                open = true;
            if (open)
                sum += byte;
            if (end && open) {
                ++packets;
                open = false;
            }
        }
        done += n * 4;
    }
    *checksum = sum + ticks;
    return packets;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 total = (argc > 1 ? QByteArray(argv[1]).toLongLong() : 1024) * 1024 * 1024;
    ProtocolModuleTable::RestoreStartUpState();
    if (!RegisterTestBusModules()) {
        std::fprintf(stderr, "TestBus cannot be registered\n");
        return 1;
    }
    const std::vector<quint32> pool = Words(std::min(total, kPool));
    const qint64 poolBytes = qint64(pool.size()) * 4;

    cProtocolModule module;
    ProtocolModule_Select(&module, TestBusLayout::kReportedId);
    QMutex mutex;
    CountingRecordStore<> store;
    ProtocolModule_Decoder(&module)->SetOutput(&mutex, &store);
    // One run over `total` bytes of a pool, in 4 MiB chunks; seconds.
    QElapsedTimer clock;
    const auto run = [&](const std::vector<quint32> &words) {
        const auto *bytes = reinterpret_cast<const quint8 *>(words.data());
        clock.restart();
        for (qint64 done = 0; done < total;) {
            const qint64 n = std::min(kChunk, total - done);
            ProtocolModule_Decode(&module, bytes + done % poolBytes, n, done == 0 ? 3 : 2);
            done += n;
        }
        ProtocolModule_Decode(&module, nullptr, 0, 0);
        return clock.nsecsElapsed() / 1e9;
    };
    const double decodeSeconds = run(pool);

    quint64 checksum = 0;
    clock.start();
    const qint64 packets = PlainLoop(pool, total, &checksum);
    const double plainSeconds = clock.nsecsElapsed() / 1e9;

    if (packets != store.count) {
        std::fprintf(stderr, "record counts differ: %lld decoded, %lld plain\n", static_cast<long long>(store.count),
                     static_cast<long long>(packets));
        return 1;
    }
    // The walk alone: the same amount of words without packets.
    const double walkSeconds = run(Words(std::min(total, kPool), false));

    const double words = double(total / 4);
    std::printf("words: %.0f words\n", words);
    std::printf("records: %lld records\n", static_cast<long long>(store.count));
    std::printf("fw decode: %.1f Mwords/s\n", words / decodeSeconds / 1e6);
    std::printf("plain field loop: %.1f Mwords/s (checksum %llu)\n", words / plainSeconds / 1e6,
                static_cast<unsigned long long>(checksum));
    std::printf("fw walk without packets: %.1f Mwords/s\n", words / walkSeconds / 1e6);
    std::printf("ratio fw decode: %.2f\n", plainSeconds / decodeSeconds);
    std::printf("ratio fw walk: %.2f\n", plainSeconds / walkSeconds);
    return 0;
}
