// The conversion of the fixed raw forms against a plain reference on random
// samples, in uneven chunks, plus the closing row, state mode with its dump,
// the trigger time and raw data that ends inside a word.

#include "LaReference.h"
#include "StoreFileFaults.h"
#include "StoreKinds.h"
#include "TestHome.h"
#include "TestSuites.h"

#include "device/core/KDNConvertWfmThread.h"
#include "device/core/RawChunkReader.h"
#include "instrument/CaptureMemoryEncoder.h"
#include "waveform/core/WaveformStore.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <random>

namespace {

// Sample period in picoseconds, 1e12 / 200000000. It must agree with the sampleRate that Run puts
// into the job, or the reference times no longer match.
constexpr quint64 kPeriod = 5000; // 200 MHz

using Row = ReferenceRow;

// Random samples that hold each level for a random run (density: the
// chance that a sample changes).
std::vector<SampleRow> Samples(size_t count, double density, quint64 lo, quint64 hi, unsigned seed)
{
    // The caller passes a fixed seed, so a failing case can be run again on the same samples.
    std::mt19937_64 rng(seed);
    std::bernoulli_distribution change(density);
    std::vector<SampleRow> rows(count);
    SampleRow current;
    for (SampleRow &row : rows) {
        // A change draws new random levels, which can by chance equal the old ones; even at
        // density 1.0 two neighbours may therefore be the same. The masks keep channels outside
        // the capture at 0.
        if (change(rng)) {
            current.lo = rng() & lo;
            current.hi = rng() & hi;
        }
        row = current;
    }
    return rows;
}

// Packs samples into the raw bytes that the conversion reads, using the encoder as its
// counterpart.
QByteArray Encode(const std::vector<SampleRow> &rows, CaptureMemoryEncoder::Form form, int channels)
{
    CaptureMemoryEncoder encoder;
    encoder.Setup(form, channels);
    std::vector<uint8_t> out;
    encoder.Encode(rows.data(), rows.size(), out);
    return QByteArray(reinterpret_cast<const char *>(out.data()), int(out.size()));
}

// Random samples of a capture of that many channels (all of them used),
// and the raw form the instrument stores them in.
std::vector<SampleRow> CaptureSamples(int channels, size_t count, double density, unsigned seed)
{
    // Shifting a 64-bit value by 64 is undefined, so 64 channels and up take the full mask
    // directly. For 16 channels the shift gives 0x10000 - 1 = 0xFFFF.
    const quint64 lo = channels >= 64 ? ~quint64(0) : (quint64(1) << channels) - 1;
    const quint64 hi = channels == 128 ? ~quint64(0) : 0;
    return Samples(count, density, lo, hi, seed);
}

// Captures of 8, 16 and 32 channels share the packed form. A test that changes the channel count
// must pass the same count to the encoder and to Run.
CaptureMemoryEncoder::Form FormOf(int channels)
{
    return channels == 128  ? CaptureMemoryEncoder::Form::Blocks128
           : channels == 64 ? CaptureMemoryEncoder::Form::Words64
                            : CaptureMemoryEncoder::Form::Packed;
}

// Builds the expected rows from the samples, never from the raw bytes. The value function says
// which bytes a sample should have in the store, and this is where tests describe moved or dropped
// channels.
QVector<Row> Reference(const std::vector<SampleRow> &samples, bool stateMode,
                       const std::function<QByteArray(const SampleRow &)> &value)
{
    return ReferenceRowsOf(samples, stateMode, kPeriod, value);
}

QByteArray Bytes(quint64 lo, quint64 hi, int n)
{
    SampleRow row;
    row.lo = lo;
    row.hi = hi;
    return RowBytes(row, n);
}

QVector<Row> Stored(WaveformStore &store)
{
    return StoreRows(store);
}

// One conversion with all it needs. The job points at the buffer and the store of this same
// object, so a Run must stay where it was built. Tests adjust the job or the store after
// construction and then call Convert.
struct Run
{
    Run(const QByteArray &raw, int channels, quint64 chunk, quint64 bufferSize = 65536) : buffer(bufferSize)
    {
        job.buffer = buffer.data();
        job.bufferSize = buffer.size();
        job.store = &store;
        job.channelCount = channels;
        job.sampleRate = 200000000;
        // The source reads through a pointer into data, so data is filled first and must not be
        // changed afterwards. As data is declared before source, it also outlives it on
        // destruction.
        data = raw;
        source = std::make_unique<MemoryRawSource>(reinterpret_cast<const quint8 *>(data.constData()),
                                                   quint64(data.size()), chunk);
    }
    void Convert()
    {
        KDNConvertWfmThread thread(job, source.get(), nullptr);
        // The spy has to be connected before the conversion starts, or a trigger signal sent
        // during it would be missed.
        QSignalSpy trigger(&thread, &KDNConvertWfmThread::UpdateTrigPos);
        // Called directly instead of starting the thread, so the conversion has returned before
        // the warning and the signals are read.
        thread.Convert();
        warning = thread.Warning();
        triggers = trigger.count();
        if (triggers)
            triggerValid = trigger.last().at(1).toBool();
        // The tests read rows from the store after this step; triggerTime, which fills a store by
        // hand, makes the same call.
        store.MapForReading();
    }

    QByteArray data;
    std::vector<quint8> buffer;
    KDNConvertWfmThread::Job job;
    WaveformStore store;
    std::unique_ptr<MemoryRawSource> source;
    QString warning;
    int triggers = 0;
    bool triggerValid = false;
};

} // namespace

// Most tests follow one path: random samples are encoded to raw bytes, a Run converts them into
// its store, and the stored rows are compared with rows computed straight from the samples. The
// remaining ones check row counts, warnings or the trigger time.
class TestKDNConvertWfmThread : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_home = std::make_unique<TestHome>(); }
    void againstReference_data();
    void againstReference();
    void protocolChannelMapRoundTrip();
    void highRatePacked();
    void unchangingLevelsGiveTwoRows_data();
    void unchangingLevelsGiveTwoRows();
    void stateModeDumpsEverySample();
    void dumpFileThatCannotBeCreated();
    void rawDataEndingInsideAWord();
    void triggerTime_data();
    void triggerTime();
    void unmappableStoreKeepsTheCaptureAndWarns();
    void largeCapturesIntoFileBackedStores_data();
    void largeCapturesIntoFileBackedStores();
    void storeThatRefusesRowsEndsEmptyAndWarns();

private:
    std::unique_ptr<TestHome> m_home;
};

void TestKDNConvertWfmThread::againstReference_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("triggerKind");
    QTest::addColumn<double>("density");
    QTest::addColumn<quint64>("chunk");
    // The densities give runs of about 1000 samples, about 2 samples, and new levels at each
    // sample. Chunk sizes such as 1001, 777 and 4093 are no multiple of the sample size from 16
    // channels up, so samples are split between two chunks.
    for (double density : {0.001, 0.5, 1.0}) {
        const QString d = QString::number(density);
        QTest::newRow(qPrintable("8 " + d)) << 8 << 0 << density << quint64(1001);
        QTest::newRow(qPrintable("16 " + d)) << 16 << 0 << density << quint64(1000);
        QTest::newRow(qPrintable("32 " + d)) << 32 << 0 << density << quint64(4093);
        QTest::newRow(qPrintable("64 " + d)) << 64 << 0 << density << quint64(65536);
        QTest::newRow(qPrintable("64 protocol " + d)) << 64 << 1 << density << quint64(777);
        QTest::newRow(qPrintable("128 " + d)) << 128 << 0 << density << quint64(1001);
    }
}

void TestKDNConvertWfmThread::againstReference()
{
    QFETCH(int, channels);
    QFETCH(int, triggerKind);
    QFETCH(double, density);
    QFETCH(quint64, chunk);
    const auto samples = CaptureSamples(channels, 20000, density, unsigned(channels + triggerKind));
    Run run(Encode(samples, FormOf(channels), channels), channels, chunk);
    run.job.triggerKind = KDNConvertWfmThread::TriggerKind(triggerKind);
    run.Convert();
    // A stored row has at least 4 bytes, so 8 and 16 channels take as much room as 32. Above that
    // it is one bit per channel: 8 bytes for 64, 16 bytes for 128.
    const int bytes = channels < 32 ? 4 : channels / 8;
    const auto value = [&](const SampleRow &s) {
        // With a protocol trigger the low 32 channels stay and the next 28 move up by four: raw
        // bit 32 lands on 36 and raw bit 59 on 63. Bits 32 to 35 become 0, and the top four raw
        // bits are lost. The encoder was not told about this map, so the expected value has to
        // move the bits.
        if (channels == 64 && triggerKind != 0)
            return Bytes((s.lo & 0xFFFFFFFFull) | (((s.lo >> 32) & 0x0FFFFFFFull) << 36), 0, 8);
        return Bytes(s.lo, s.hi, bytes);
    };
    QCOMPARE(run.store.ChannelCapacity(), quint16(bytes * 8));
    QCOMPARE(Stored(run.store), Reference(samples, false, value));
}

// A capture with a protocol trigger: the instrument keeps analyzer channel
// n from 36 on in its channel n - 4 and drops 32-35; read back, every other
// analyzer channel is where the traffic put it.
void TestKDNConvertWfmThread::protocolChannelMapRoundTrip()
{
    const auto samples = CaptureSamples(64, 5000, 0.5, 11);
    CaptureMemoryEncoder encoder;
    encoder.Setup(CaptureMemoryEncoder::Form::Words64, 64);
    // The encoder moves the channels down by four here, and the trigger kind set below makes the
    // conversion move them back up.
    encoder.SetProtocolChannelMap(true);
    std::vector<uint8_t> out;
    encoder.Encode(samples.data(), samples.size(), out);
    Run run(QByteArray(reinterpret_cast<const char *>(out.data()), int(out.size())), 64, 4096);
    run.job.triggerKind = KDNConvertWfmThread::TriggerKind(1);
    run.Convert();
    // The two moves cancel out, so the expected value is the original sample with just bits 32 to
    // 35 cleared.
    const auto value = [](const SampleRow &s) { return Bytes(s.lo & ~(quint64(0xF) << 32), 0, 8); };
    QCOMPARE(Stored(run.store), Reference(samples, false, value));
}

void TestKDNConvertWfmThread::highRatePacked()
{
    const auto samples = Samples(4000, 0.2, 0xFFFF, 0, 3);
    Run run(Encode(samples, CaptureMemoryEncoder::Form::Packed, 16), 16, 512);
    // The raw bytes are encoded as for a normal capture; the flag alone makes the conversion place
    // the channels four bits higher, so 0xFFFF is stored as 0xFFFF0.
    run.job.highRate = true;
    run.Convert();
    QCOMPARE(Stored(run.store),
             Reference(samples, false, [](const SampleRow &s) { return Bytes(s.lo << 4, 0, 4); }));
}

void TestKDNConvertWfmThread::unchangingLevelsGiveTwoRows_data()
{
    QTest::addColumn<int>("channels");
    QTest::newRow("16") << 16;
    QTest::newRow("32") << 32;
    QTest::newRow("64") << 64;
    QTest::newRow("128") << 128;
}

void TestKDNConvertWfmThread::unchangingLevelsGiveTwoRows()
{
    QFETCH(int, channels);
    // One repeated byte makes all raw words equal, so no level changes whatever the channel count,
    // and no encoder is needed.
    const QByteArray raw(4096, '\x5A');
    Run run(raw, channels, 1024);
    run.Convert();
    // For 16 channels, 4096 * 8 / 16 = 2048 samples. The first row is at 0 and the closing one at
    // 2048 * 5000 = 10240000 ps, the end of the last sample and not its start.
    const quint64 samples = quint64(raw.size()) * 8 / quint64(channels);
    QCOMPARE(run.store.RecordCount(), qint64(2));
    QCOMPARE(run.store.TimestampAt(0), quint64(0));
    QCOMPARE(run.store.TimestampAt(1), samples * kPeriod);
}

void TestKDNConvertWfmThread::stateModeDumpsEverySample()
{
    QTemporaryDir dir;
    // The low density leaves long runs of equal samples, which would merge in timing mode. State
    // mode must keep a row for each of them.
    const auto samples = Samples(3000, 0.01, 0xFFFF, 0, 11);
    Run run(Encode(samples, CaptureMemoryEncoder::Form::Packed, 16), 16, 999);
    run.job.stateMode = true;
    run.job.dump = true;
    run.job.dumpFolder = dir.path() + QLatin1Char('/');
    run.Convert();
    QVERIFY(run.warning.isEmpty());
    QCOMPARE(Stored(run.store),
             Reference(samples, true, [](const SampleRow &s) { return Bytes(s.lo, 0, 4); }));
    const QStringList files = QDir(dir.path()).entryList({QStringLiteral("State_*.bin")});
    QCOMPARE(files.size(), 1);
    QFile dump(dir.filePath(files.first()));
    QVERIFY(dump.open(QIODevice::ReadOnly));
    const QByteArray bytes = dump.readAll();
    // The dump holds 16-bit samples with the low byte first, so 3000 samples make 6000 bytes and
    // sample i starts at byte 2 * i. The loop compares every 97th sample.
    QCOMPARE(bytes.size(), int(samples.size()) * 2);
    for (size_t i = 0; i < samples.size(); i += 97)
        QCOMPARE(quint16(quint8(bytes[int(2 * i)]) | quint8(bytes[int(2 * i + 1)]) << 8),
                 quint16(samples[i].lo));
}

void TestKDNConvertWfmThread::dumpFileThatCannotBeCreated()
{
    const auto samples = Samples(1000, 0.1, 0xFFFF, 0, 5);
    Run run(Encode(samples, CaptureMemoryEncoder::Form::Packed, 16), 16, 1000);
    run.job.stateMode = true;
    run.job.dump = true;
    // Opening a file does not create missing folders, so the dump fails from the start. That must
    // cost only the dump: a warning is left and the rows are still stored, one per sample.
    run.job.dumpFolder = QStringLiteral("/nonexistent-folder/for/the/dump/");
    run.Convert();
    QVERIFY(run.warning.contains(QLatin1String("cannot be created")));
    // Converted all the same.
    QCOMPARE(run.store.RecordCount(), qint64(samples.size()));
}

void TestKDNConvertWfmThread::rawDataEndingInsideAWord()
{
    const auto samples = Samples(500, 0.3, ~quint64(0), 0, 9);
    QByteArray raw = Encode(samples, CaptureMemoryEncoder::Form::Words64, 64);
    // 500 words are 4000 bytes, and these three bring the total to 4003. They don't fill an 8-byte
    // word, so they must add no row and must not move the closing time. The chunk of 333 bytes
    // also splits whole words.
    raw.append("\x01\x02\x03", 3);
    Run run(raw, 64, 333);
    run.Convert();
    QCOMPARE(Stored(run.store),
             Reference(samples, false, [](const SampleRow &s) { return Bytes(s.lo, 0, 8); }));
}

void TestKDNConvertWfmThread::triggerTime_data()
{
    QTest::addColumn<qint64>("a");
    QTest::addColumn<qint64>("b");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<quint64>("time");
    // The time is the first row's timestamp plus a + b periods: 1000 + 105 * 5000 = 526000 ps. A
    // sum of 2000 falls exactly on the last row and still counts; 2001 lies behind it. In the
    // overflow case the sum fits, but its product with the period does not fit in 64 bits.
    QTest::newRow("inside") << qint64(100) << qint64(5) << true << quint64(105 * kPeriod + 1000);
    QTest::newRow("at the end") << qint64(1999) << qint64(1) << true << quint64(2000 * kPeriod + 1000);
    QTest::newRow("after the end") << qint64(2000) << qint64(1) << false << quint64(0);
    QTest::newRow("outside 1-99 %") << qint64(-1) << qint64(-1) << false << quint64(0);
    QTest::newRow("overflow") << qint64(0x7FFFFFFFFFFFFFFF) << qint64(0) << false << quint64(0);
}

void TestKDNConvertWfmThread::triggerTime()
{
    QFETCH(qint64, a);
    QFETCH(qint64, b);
    QFETCH(bool, valid);
    QFETCH(quint64, time);
    WaveformStore store;
    store.SetGeometry(32);
    const quint8 row[4] = {};
    // The first row starts at 1000 rather than 0, so a result that ignored the start of the store
    // would be off by 1000.
    store.AppendRecord(1000, row);
    store.AppendRecord(2000 * kPeriod + 1000, row);
    store.MapForReading();
    quint64 got = 0;
    QCOMPARE(KDNConvertWfmThread::TriggerTime(store, kPeriod, a, b, &got), valid);
    // Without a valid trigger only the return value is compared, not the time.
    if (valid)
        QCOMPARE(got, time);
}

// A capture too large for the address space keeps every record (read
// through the store's files), and the conversion says so.
void TestKDNConvertWfmThread::unmappableStoreKeepsTheCaptureAndWarns()
{
    const auto samples = Samples(20000, 0.5, 0xFFFF, 0, 21);
    Run run(Encode(samples, CaptureMemoryEncoder::Form::Packed, 16), 16, 4096);
    // The store kind is chosen while the store is still empty, before the conversion appends to
    // it.
    QVERIFY(run.store.SetListKind(WaveformStore::ListKind::MapFile));
    // The limit lives until the end of the test, so it covers the conversion, the mapping in Run
    // and the reading of the rows below.
    MapLimit limit(4096);
    run.Convert();
    QVERIFY2(run.warning.contains(QLatin1String("could not be mapped")), qPrintable(run.warning));
    QVERIFY(run.store.ReadsThroughFiles());
    QCOMPARE(Stored(run.store),
             Reference(samples, false, [](const SampleRow &s) { return Bytes(s.lo, 0, 4); }));
}

void TestKDNConvertWfmThread::largeCapturesIntoFileBackedStores_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("channels");
    QTest::addColumn<bool>("highRate");
    QTest::addColumn<double>("density");
    for (const StoreKinds::Kind &k : StoreKinds::FileBacked()) {
        // Density 1.0 gives close to 700000 rows, one for nearly each sample. At 1 / 4096 only
        // about 170 changes are expected, so long stretches yield no row.
        for (double density : {1.0, 1.0 / 4096}) {
            const QString d = QString::fromLatin1(k.name) + (density == 1.0 ? " full" : " low");
            QTest::newRow(qPrintable("16 " + d)) << int(k.kind) << 16 << false << density;
            QTest::newRow(qPrintable("16 high rate " + d)) << int(k.kind) << 16 << true << density;
            QTest::newRow(qPrintable("32 " + d)) << int(k.kind) << 32 << false << density;
            QTest::newRow(qPrintable("32 high rate " + d)) << int(k.kind) << 32 << true << density;
            QTest::newRow(qPrintable("64 " + d)) << int(k.kind) << 64 << false << density;
            QTest::newRow(qPrintable("128 " + d)) << int(k.kind) << 128 << false << density;
        }
    }
}

// Captures of more rows than the conversion batches at once, so that the
// batches are appended while the next ones are converted, into the stores a
// capture really goes to, from chunks of the read buffer's size.
void TestKDNConvertWfmThread::largeCapturesIntoFileBackedStores()
{
    QFETCH(int, kind);
    QFETCH(int, channels);
    QFETCH(bool, highRate);
    QFETCH(double, density);
    const auto samples = CaptureSamples(channels, 700000, density, unsigned(channels + kind));
    // The chunk size is odd and slightly below the 1048576-byte buffer, so the chunk edges cut
    // through samples here as well.
    Run run(Encode(samples, FormOf(channels), channels), channels, 1000003, 1 << 20);
    QVERIFY(run.store.SetListKind(WaveformStore::ListKind(kind)));
    run.job.highRate = highRate;
    run.Convert();
    QVERIFY2(run.warning.isEmpty(), qPrintable(run.warning));
    const int bytes = channels < 32 ? 4 : channels / 8;
    const auto value = [&](const SampleRow &s) {
        // High rate is tried with 16 and 32 channels only, hence the 4 bytes. With 32 channels the
        // cast drops the top four, which the shift pushes past bit 31.
        return highRate ? Bytes(quint32(s.lo << 4), 0, 4) : Bytes(s.lo, s.hi, bytes);
    };
    QCOMPARE(Stored(run.store), Reference(samples, false, value));
}

// A store whose files fill up while the capture is converted: the capture
// ends with an empty store and the user is told why.
void TestKDNConvertWfmThread::storeThatRefusesRowsEndsEmptyAndWarns()
{
    // With new levels at each sample there are close to 700000 rows, whose levels alone take about
    // 2.8 MB at 4 bytes each.
    const auto samples = Samples(700000, 1.0, 0xFFFF, 0, 31);
    Run run(Encode(samples, CaptureMemoryEncoder::Form::Packed, 16), 16, 1 << 20, 1 << 20);
    QVERIFY(run.store.SetListKind(WaveformStore::ListKind::MapFile));
    {
        // The block keeps the full disk to the conversion alone. IsSet is checked first, since
        // without the limit the conversion would succeed and the test would prove nothing.
        DiskFull full(1 << 20);
        QVERIFY(full.IsSet());
        run.Convert();
    }
    QVERIFY2(run.warning.contains(QLatin1String("cannot take the capture")), qPrintable(run.warning));
    // Rows taken before the failure must not remain, or a cut-off capture would look like a
    // complete one.
    QVERIFY(run.store.IsEmpty());
}

LUMIDEX_TEST_GUILESS_MAIN(TestKDNConvertWfmThread)
#include "TestKDNConvertWfmThread.moc"
