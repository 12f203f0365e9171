// The locks a decoder holds while it decodes a chunk: readers of the store
// and of the statistics on other threads see whole chunks, the decoding
// thread reads its own count without waiting for itself, and every lock is
// free again between chunks.

#include "TestSuites.h"

#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/ProtocolModuleTable.h"
#include "protocol/core/cPAFWData.h"
#include "protocol/core/cProtocolModule.h"
#include "tests/support/PAReportRecordList.h"
#include "tests/support/testbus/core/TestBusLayout.h"
#include "tests/support/testbus/ui/TestBusModule.h"

#include <QMutex>
#include <QThread>
#include <QtTest>

#include <atomic>

namespace {

constexpr int kWordsPerPacket = 4;

// `packets` TestBus packets of four data records, the first byte of each
// packet cycling through `firstBytes` values.
QVector<quint32> Packets(int packets, int firstBytes = 5)
{
    QVector<quint32> words;
    for (int p = 0; p < packets; ++p) {
        for (int k = 0; k < kWordsPerPacket; ++k) {
            quint32 w = (1u << 24) | quint32(k == 0 ? p % firstBytes : k);
            if (k == 0)
                w |= TestBusLayout::kStartBit;
            if (k == kWordsPerPacket - 1)
                w |= TestBusLayout::kEndBit;
            words << w;
        }
    }
    return words;
}

// A decoder that reads its store's count from inside its step, as a
// decoder that numbers its rows would.
class CountingDecoder : public cPAFWData
{
public:
    explicit CountingDecoder(cProtocolModule *owner) : cPAFWData(owner, 1)
    {
        const FirmwareFieldSpec fields[] = {{&m_byte, 7, 8}, {}};
        SetFieldLayout(fields);
    }
    QVector<qint64> countsSeen;

protected:
    int LineBit() const override { return 12; }
    void ConsumeRecord() override
    {
        PacketRecord().Begin(qint64(Time()));
        PacketRecord().Set(0, int(m_byte));
        AddPacketRecord();
        countsSeen << RecordCount();
    }
    void ClosePacket() override {}

private:
    quint32 m_byte = 0;
};

} // namespace

class TestcPAFWDataChunkLocks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readersSeeWholeChunks();
    void decoderReadsItsOwnCountInsideAChunk();
};

void TestcPAFWDataChunkLocks::initTestCase()
{
    ProtocolModuleTable::RestoreStartUpState();
    QVERIFY(RegisterTestBusModules());
}

void TestcPAFWDataChunkLocks::readersSeeWholeChunks()
{
    constexpr int kChunks = 300;
    constexpr int kPacketsPerChunk = 64;
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, TestBusLayout::kReportedId));
    QMutex modelMutex;
    PAReportRecordList store;
    ProtocolModule_Decoder(&module)->SetOutput(&modelMutex, &store);
    const QVector<quint32> chunk = Packets(kPacketsPerChunk);
    const auto *bytes = reinterpret_cast<const quint8 *>(chunk.constData());

    std::atomic<bool> done{false};
    QThread *decoder = QThread::create([&] {
        for (int c = 0; c < kChunks; ++c)
            ProtocolModule_Decode(&module, bytes, chunk.size() * 4, c == 0 ? 3 : 2);
        ProtocolModule_Decode(&module, nullptr, 0, 0);
        done = true;
    });
    decoder->start();
    int looks = 0;
    int failures = 0;
    QString firstFailure;
    while (!done || looks < 20) {
        // As the page shows counts beside its rows: the model mutex, then
        // the statistics' snapshot (the order the decoder takes them in).
        qint64 count;
        StatRowList rows;
        {
            QMutexLocker lock(&modelMutex);
            count = store.Count();
            QVERIFY(ProtocolModule_StatRows(&module, &rows));
        }
        ++looks;
        const qint32 counted = rows.empty() ? 0 : rows[0].transactions;
        // The rows of whole chunks only, each of them counted; an empty
        // working list (before the first packet) keeps an old snapshot.
        if ((count % kPacketsPerChunk != 0 || (count > 0 && counted != count)) && failures++ == 0)
            firstFailure = QStringLiteral("%1 records, %2 counted").arg(count).arg(counted);
    }
    // A lock left held at a chunk's end would keep the decoder from ending.
    QVERIFY(decoder->wait(30000));
    delete decoder;
    QVERIFY2(failures == 0, qPrintable(firstFailure));
    QCOMPARE(store.Count(), qint64(kChunks) * kPacketsPerChunk);
    // Between chunks nothing is held: both locks are free now.
    QVERIFY(modelMutex.tryLock());
    modelMutex.unlock();
    StatRowList rows;
    QVERIFY(ProtocolModule_StatRows(&module, &rows));
    QCOMPARE(rows.at(0).transactions, kChunks * kPacketsPerChunk);
}

void TestcPAFWDataChunkLocks::decoderReadsItsOwnCountInsideAChunk()
{
    cProtocolModule module;
    auto *decoder = new CountingDecoder(&module);
    module.Adopt(nullptr, decoder, nullptr, nullptr, nullptr);
    QMutex modelMutex;
    PAReportRecordList store;
    decoder->SetOutput(&modelMutex, &store);
    const QVector<quint32> words = {(1u << 24) | 0x11, (1u << 24) | 0x22, (1u << 24) | 0x33};
    const auto *bytes = reinterpret_cast<const quint8 *>(words.constData());
    // On a thread of its own, so a decoder that waited for its own lock
    // fails the test instead of hanging it.
    QThread *run = QThread::create([&] {
        decoder->Decode(bytes, words.size() * 4, 3);
        decoder->Decode(bytes, words.size() * 4, 2);
        decoder->Decode(nullptr, 0, 0);
    });
    run->start();
    QVERIFY(run->wait(10000));
    delete run;
    QCOMPARE(decoder->countsSeen, (QVector<qint64>{1, 2, 3, 4, 5, 6}));
    // Another thread's count waits for the lock and then reads it.
    QCOMPARE(decoder->RecordCount(), qint64(6));
}

LUMIDEX_TEST_GUILESS_MAIN(TestcPAFWDataChunkLocks)
#include "TestcPAFWDataChunkLocks.moc"
