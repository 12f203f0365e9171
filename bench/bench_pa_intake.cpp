// PA analyzer intake: a run of the run engine on the instrument stand-in,
// whose read queue hands a pre-made stream of TestBus records (one word
// each, packets of 16) at full speed; the capture loop writes the work file,
// the reader decodes it into a store that only counts (set on the decoder,
// no data model attached, so the reader does not pace itself for a page).
// The figure runs from the start of the run to the last packet counted,
// next to a memcpy of the same words in the same run. A second run of
// packets of 4,096 records shows the engine with little of the decoder's
// cost per packet. RssAnon: what the process grows by during the first run,
// per record.
//
// Usage: bench_pa_intake [work folder] [millions of records, default 50]
//        (default work folder: the system's temporary folder)
#include "BenchWorkFolder.h"
#include "CountingRecordStore.h"

#include "DecodeSpy.h"
#include "PAPageDouble.h"
#include "StandInControl.h"

#include "device/core/DeviceLib.h"
#include "platform/LocalDrives.h"
#include "platform/MemoryStatus.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/cPAFWData.h"
#include "protocol/core/cProtocolModule.h"
#include "tests/support/testbus/core/TestBusLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QtEndian>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kWordsPerPacket = 4096; // records are made in whole packets of both passes

QByteArray Words(qint64 records, int wordsPerPacket)
{
    QByteArray words;
    words.resize(int(records * 4));
    for (qint64 i = 0; i < records; ++i) {
        quint32 w = (1u << 24) | quint32((i * 7) & 0xFF);
        if (i % wordsPerPacket == 0)
            w |= TestBusLayout::kStartBit;
        if (i % wordsPerPacket == wordsPerPacket - 1)
            w |= TestBusLayout::kEndBit;
        qToLittleEndian<quint32>(w, words.data() + 4 * i);
    }
    return words;
}

struct Pass
{
    bool ok = false;
    double seconds = 0;
    double rssGrowth = 0;
};

// One analyzer run over a stream of `records` words in packets of
// `wordsPerPacket`, from its start to the last packet counted.
Pass RunPass(StandInControl &standIn, int slot, qint64 records, int wordsPerPacket)
{
    Pass pass;
    {
        // Made before the clock starts; the stand-in keeps its copy.
        const QByteArray words = Words(records, wordsPerPacket);
        standIn.setPaStream(words);
    }
    platform::trimProcessMemory();
    cProtocolModule module;
    if (!ProtocolModule_Select(&module, TestBusLayout::kReportedId)) {
        std::fprintf(stderr, "TestBus cannot be selected\n");
        return pass;
    }
    CountingRecordStore<std::atomic<qint64>> store;
    QMutex mutex;
    ProtocolModule_Decoder(&module)->SetOutput(&mutex, &store);
    PAPageDouble page(slot, &module);
    page.attachModel = false;
    const qint64 packets = records / wordsPerPacket;
    const quint64 rssBefore = platform::processAnonResidentBytes();
    QElapsedTimer clock;
    clock.start();
    if (!page.Start(0)) {
        std::fprintf(stderr, "the run does not start\n");
        return pass;
    }
    quint64 rssPeak = rssBefore;
    while (store.count < packets && !page.finished) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        rssPeak = qMax(rssPeak, platform::processAnonResidentBytes());
        QThread::msleep(2);
    }
    pass.seconds = clock.nsecsElapsed() / 1e9;
    rssPeak = qMax(rssPeak, platform::processAnonResidentBytes());
    page.Stop();
    page.WaitForEnd();
    standIn.setPaStream(QByteArray());
    if (store.count != packets) {
        std::fprintf(stderr, "counted %lld packets of %lld\n", static_cast<long long>(store.count.load()),
                     static_cast<long long>(packets));
        return pass;
    }
    pass.rssGrowth = double(rssPeak - qMin(rssPeak, rssBefore));
    pass.ok = true;
    return pass;
}

} // namespace

int main(int argc, char *argv[])
{
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const qint64 millions = argc > 2 ? QByteArray(argv[2]).toLongLong() : 50;
    if (millions <= 0 || millions > 500) {
        std::fprintf(stderr, "millions of records: 1 to 500\n");
        return 2;
    }
    const qint64 records = millions * 1000000 / kWordsPerPacket * kWordsPerPacket;
    const qint64 bytes = records * 4;
    // The work file, and room beside it.
    const qint64 needed = bytes + (256ll << 20);
    const qint64 free = platform::freeBytesAt(base);
    if (free < needed) {
        std::printf("pa intake: skipped, needs %.1f GB free in %s, %.1f GB are\n", needed / 1e9, qPrintable(base),
                    free / 1e9);
        return 1;
    }
    BenchWorkFolder home(base, QStringLiteral("bench-pa-intake"));
    if (!home.isValid())
        return 1;
    QCoreApplication app(argc, argv);
    std::printf("work folder: %s, %.1f GB free\n", qPrintable(home.path()), platform::freeBytesAt(home.path()) / 1e9);

    StandInControl standIn(QStringLiteral(LUMIDEX_BIN_DIR) + QStringLiteral("/lib") +
                           QStringLiteral(LUMIDEX_DEVICE_LIB_NAME) + QStringLiteral(".so"));
    if (!standIn.isValid() || !DecodeSpy::Register()) {
        std::fprintf(stderr, "no stand-in: %s\n", qPrintable(standIn.errorString()));
        return 1;
    }
    DeviceLib::SetLibraryFolder(QStringLiteral(LUMIDEX_BIN_DIR));
    if (!standIn.configure(DecodeSpy::DeviceSettings()) || !DeviceLib::Load()) {
        std::fprintf(stderr, "the stand-in cannot be set up: %s\n", qPrintable(standIn.lastError()));
        return 1;
    }
    int slot = DeviceLib::kNoSlot;
    if (!DeviceLib::ConnectDevice(&slot, 0, 320, DeviceLib::ProductLine()) ||
        !DeviceLib::SelectProtocol(slot, TestBusLayout::kReportedId)) {
        std::fprintf(stderr, "no TestBus device\n");
        return 1;
    }

    // The memcpy of the same words, in this run.
    double copySeconds = 0;
    {
        QByteArray from = Words(records, 16);
        QByteArray to(from.size(), '\0');
        QElapsedTimer clock;
        clock.start();
        std::memcpy(to.data(), from.constData(), size_t(from.size()));
        copySeconds = clock.nsecsElapsed() / 1e9;
        if (qFromLittleEndian<quint32>(to.constData() + to.size() - 4) != qFromLittleEndian<quint32>(from.constData() + from.size() - 4))
            return 1;
    }
    platform::trimProcessMemory();

    const Pass shortPackets = RunPass(standIn, slot, records, 16);
    if (!shortPackets.ok)
        return 1;
    const Pass longPackets = RunPass(standIn, slot, records, 4096);
    if (!longPackets.ok)
        return 1;

    const double mb = bytes / 1e6;
    std::printf("records: %lld records\n", static_cast<long long>(records));
    std::printf("pa intake: %.1f MB/s\n", mb / shortPackets.seconds);
    std::printf("pa intake of long packets: %.1f MB/s\n", mb / longPackets.seconds);
    std::printf("memcpy: %.1f MB/s\n", mb / copySeconds);
    std::printf("ratio pa intake: %.3f\n", copySeconds / shortPackets.seconds);
    std::printf("ratio pa intake of long packets: %.3f\n", copySeconds / longPackets.seconds);
    std::printf("pa memory per record: %.3f bytes\n", shortPackets.rssGrowth / double(records));
    DeviceLib::Unload();
    return 0;
}
