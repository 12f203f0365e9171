/*
 * Saves waveform sections to bytes and loads them back, checking both what a good load yields and
 * that a failed one leaves the caller's section and store as they were. Input comes either from
 * the real writer, for round trips and large data, or from a hand-made fixture whose fields can be
 * set to old versions or impossible values. The small cases run over in-memory buffers, while the
 * large ones go through a temporary file and through the different store kinds. Failure cases
 * start from a page with known content, run a load that must fail, then compare that content
 * again. Random data is seeded from the row's parameters, so a failing row can be repeated
 * exactly.
 */
#include "TestSuites.h"

#include "waveform/core/WaveformSectionReader.h"
#include "waveform/core/WaveformSectionWriter.h"

#include "SectionFixture.h"
#include "SectionSamples.h"
#include "StoreFileFaults.h"
#include "StoreKinds.h"
#include "TestHome.h"

#include <QBuffer>
#include <QtTest>

#include <random>

namespace {

// Serialises a section and its store with the real writer. A failure is only logged and whatever
// was written so far is returned, so it shows up in the caller as a load or comparison that fails.
QByteArray writeCurrent(const WaveformSection &s, WaveformStore &store, bool compressed)
{
    QByteArray bytes;
    QBuffer dev(&bytes);
    dev.open(QIODevice::WriteOnly);
    vXDataStream out(&dev);
    out.SetCompressed(compressed);
    WaveformSectionWriter w;
    // Finish() runs only after a successful Write(), and its result counts as part of the write: a
    // stream that cannot be finished is reported like a failed one.
    if (!w.Write(out, s, store) || !out.Finish())
        qWarning("writer failed: %s", qPrintable(w.ErrorString()));
    return bytes;
}

// Loads a section from memory. The bytes are taken by value because QBuffer needs a non-const
// array to work on. The compressed flag must match the one used for writing, since it is set on
// the stream by the caller's word and not detected here.
bool readSection(QByteArray bytes, bool compressed, WaveformSection &s, WaveformStore &store,
                 const WaveformSectionReader::Options &o = {}, QString *error = nullptr)
{
    QBuffer dev(&bytes);
    dev.open(QIODevice::ReadOnly);
    vXDataStream in(&dev);
    in.SetCompressed(compressed);
    WaveformSectionReader r;
    const bool ok = r.Read(in, s, store, o);
    // Copied on success as well as on failure, so callers look at the result first and use the
    // text to explain it.
    if (error)
        *error = r.ErrorString();
    return ok;
}

// A page's state before a load that must not change it.
struct Before
{
    Before()
    {
        // Seven records differ from the four of the default fixture and from the counts the other
        // failing loads use, so a store that was replaced or partly filled shows in the record
        // count alone.
        SectionSamples::fill(store, 7, 64);
        section.labels = {SectionSamples::label(LABEL_CHANNEL, "kept", {9}, false)};
        section.displayStart = 4242;
    }
    // Compares against literals that match the constructor: 64 channels make 8 bytes per row, and
    // record 6, the last of seven, has timestamp 60. A failing QCOMPARE returns only from this
    // helper, not from the test that called it, so tests call it as their last step.
    void verifyUnchanged()
    {
        QCOMPARE(store.RecordCount(), qint64(7));
        QCOMPARE(int(store.BytesPerRow()), 8);
        QCOMPARE(store.TimestampAt(6), quint64(60));
        QCOMPARE(section.labels.size(), 1);
        QCOMPARE(QByteArray(section.labels[0].info.szLabelName), QByteArray("kept"));
        QCOMPARE(section.displayStart, qint64(4242));
    }
    WaveformStore store;
    WaveformSection section;
};

// Room for count records of a store of that many channels, whose geometry
// it sets; the caller fills them.
struct RecordVectors
{
    RecordVectors(WaveformStore &store, int channels, qint64 count)
    {
        // The geometry has to be set before BytesPerRow() is read, because the size of the rows
        // vector depends on it.
        store.SetGeometry(quint16(channels));
        bpr = store.BytesPerRow();
        // Both vectors are sized and zeroed here, so callers write by index: record i has its time
        // at times[i] and its samples at rows[i * bpr] onwards.
        times.resize(static_cast<size_t>(count));
        rows.resize(static_cast<size_t>(count * bpr));
    }
    int bpr = 0;
    std::vector<quint64> times;
    std::vector<quint8> rows;
};

} // namespace

// Qt Test runs each private slot as a test. A slot with the suffix _data runs first and supplies
// the rows, and the slot of the same name without the suffix then runs once per row.
class TestWaveformSectionReader : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before the other slots, so the TestHome exists before any store is made
    // and lives as long as the test object.
    void initTestCase() { m_home = std::make_unique<TestHome>(); }
    void roundTrip_data();
    void roundTrip();
    void olderVersionsLoad_data();
    void olderVersionsLoad();
    void narrowStoredRowsAreWidened();
    void settingsOnlyLeavesTheStoreAlone();
    void storeModeIsAskedBeforeTheRecords();
    void damagedSectionChangesNothing_data();
    void damagedSectionChangesNothing();
    void truncatedAtEveryOffsetChangesNothing_data();
    void truncatedAtEveryOffsetChangesNothing();
    void stoppedLoadChangesNothing();
    void largeLoadsIntoEveryStoreKind_data();
    void largeLoadsIntoEveryStoreKind();
    void refusedAppendFailsTheLoad();
    void blocksSplitRecordsAnywhere_data();
    void blocksSplitRecordsAnywhere();

private:
    std::unique_ptr<TestHome> m_home;
};

// Covers an empty store, a small one, and sizes chosen around the stream's pieces: 131072
// timestamps of 8 bytes are exactly 1 MiB, and 700000 records of 128 channels are 5.6 MB of
// timestamps plus the sample rows.
void TestWaveformSectionReader::roundTrip_data()
{
    QTest::addColumn<bool>("compressed");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("channels");
    QTest::newRow("plain, empty store") << false << 0 << 16;
    QTest::newRow("plain, 8 channels") << false << 50 << 8;
    QTest::newRow("compressed, 32 channels") << true << 1000 << 32;
    QTest::newRow("compressed, one full timestamp piece") << true << 131072 << 16;
    QTest::newRow("compressed, 128 channels across blocks") << true << 700000 << 128;
}

void TestWaveformSectionReader::roundTrip()
{
    QFETCH(bool, compressed);
    QFETCH(int, records);
    QFETCH(int, channels);
    const WaveformSection written = SectionSamples::section();
    WaveformStore source;
    SectionSamples::fill(source, records, quint16(channels));
    const QByteArray bytes = writeCurrent(written, source, compressed);

    WaveformSection read;
    WaveformStore store;
    QString error;
    QVERIFY2(readSection(bytes, compressed, read, store, {}, &error), qPrintable(error));
    // The writer produces version 107, so raising the format version means changing this number,
    // and adding the old one to the list in olderVersionsLoad_data().
    QCOMPARE(read.version, 107);
    SectionSamples::compareSections(read, written);
    SectionSamples::compareStores(store, source);
}

void TestWaveformSectionReader::olderVersionsLoad_data()
{
    QTest::addColumn<int>("version");
    for (int v : {100, 101, 102, 103, 104, 105, 106})
        QTest::newRow(qPrintable(QStringLiteral("version %1").arg(v))) << v;
}

// Loads the same fixture content in each older version. Fields that a version does not have yet
// must come back with their defaults, and the comparisons with version below mark where each field
// enters the format.
void TestWaveformSectionReader::olderVersionsLoad()
{
    QFETCH(int, version);
    SectionFixture::Params p;
    p.version = version;
    // Up to version 105 rows are 8 bytes wide, so four rows are given here for the fixture's four
    // timestamps. Version 106 keeps the fixture's own 2-byte rows.
    if (version <= 105)
        p.rows = QByteArray::fromHex("0102030405060708"
                                     "1112131415161718"
                                     "2122232425262728"
                                     "3132333435363738");
    WaveformSection s;
    WaveformStore store;
    QString error;
    QVERIFY2(readSection(SectionFixture::write(p), false, s, store, {}, &error), qPrintable(error));
    QCOMPARE(s.version, version);
    // Each threshold names the last version without the field: the trigger is read from 101 on,
    // the decoder's channel count from 102, the scroll offset from 103, notes from 104 and the
    // decoder flags from 105.
    QCOMPARE(s.triggerValid, version > 100);
    QCOMPARE(s.labelScrollOffset, version > 102 ? 7 : 0);
    // No version in this list stores the report label, so it has to be -1 throughout and not 0,
    // which would be a valid label index.
    QCOMPARE(s.reportLabel, -1);
    QCOMPARE(s.comments.size(), version > 103 ? 1 : 0);
    QCOMPARE(s.labels.size(), 3);
    QCOMPARE(s.labels[1].channels, QVector<qint32>({0, 1, 2}));
    QVERIFY(s.labels[2].hasDecoder);
    QCOMPARE(s.labels[2].decoder.i64SampleRate, qint64(200000000));
    QCOMPARE(s.labels[2].decoder.iChannelMap[1], 4);
    QCOMPARE(s.labels[2].decoder.iChannelsUsed, version > 101 ? 2 : 0);
    QCOMPARE(s.labels[2].decoder.u32Flags, version > 104 ? quint32(8) : quint32(0));
    QCOMPARE(s.cursors.i64CursorPos[19], qint64(1000));
    QCOMPARE(store.RecordCount(), qint64(4));
    QCOMPARE(store.TimestampAt(2), quint64(1000));
    if (version <= 105) {
        QCOMPARE(int(store.ChannelCapacity()), 64);
        QCOMPARE(int(store.BytesPerRow()), 8);
        quint8 row[8];
        // Record 2 is the third row of the hex above, 21 to 28. Checking its first and last byte
        // catches a wrong row stride as well as a reversed byte order.
        store.GetSampleRow(2, row);
        QCOMPARE(row[0], quint8(0x21));
        QCOMPARE(row[7], quint8(0x28));
    } else {
        QCOMPARE(int(store.BytesPerRow()), 2);
    }
}

// A section may store 3 bytes per row, a width the store does not keep: it holds 4. Each row has
// to be padded on its own, so that later rows do not shift.
void TestWaveformSectionReader::narrowStoredRowsAreWidened()
{
    SectionFixture::Params p;
    p.bytesPerRow = 3;
    p.rows = QByteArray::fromHex("010203"
                                 "111213"
                                 "212223"
                                 "313233");
    WaveformSection s;
    WaveformStore store;
    QString error;
    QVERIFY2(readSection(SectionFixture::write(p), false, s, store, {}, &error), qPrintable(error));
    QCOMPARE(int(store.BytesPerRow()), 4);
    quint8 row[4];
    store.GetSampleRow(2, row);
    // The stored row 21 22 23 gains a zero byte at the end. Copying the records as one run would
    // put 31 from the next row there.
    QCOMPARE(QByteArray(reinterpret_cast<char *>(row), 4), QByteArray::fromHex("21222300"));
}

// A section marked as settings only replaces the page's section but must leave its records in
// place. verifyUnchanged() does not fit here because the section is meant to change, so only the
// store's count is compared with the old state.
void TestWaveformSectionReader::settingsOnlyLeavesTheStoreAlone()
{
    SectionFixture::Params p;
    p.settingsOnly = true;
    Before before;
    QString error;
    QVERIFY2(readSection(SectionFixture::write(p), false, before.section, before.store, {}, &error),
             qPrintable(error));
    QCOMPARE(before.store.RecordCount(), qint64(7));
    QVERIFY(before.section.settingsOnly);
    QVERIFY(before.section.labels[2].hasDecoder);
    QCOMPARE(before.section.comments.size(), 1);
}

void TestWaveformSectionReader::storeModeIsAskedBeforeTheRecords()
{
    SectionFixture::Params p;
    // Starts at -1 so that a callback that never ran can be told from one that was given zero
    // records.
    qint64 told = -1;
    WaveformSectionReader::Options o;
    // The callback picks the storage while the store is still to be filled, knowing how many
    // records will follow. The kind chosen here must be the one the caller's store has after the
    // load.
    o.updateStoreMode = [&](WaveformStore &fresh, qint64 records) {
        told = records;
        fresh.SetFileBackedStore(true);
    };
    WaveformSection s;
    WaveformStore store;
    QVERIFY(readSection(SectionFixture::write(p), false, s, store, o));
    QCOMPARE(told, qint64(4));
    QCOMPARE(store.Kind(), WaveformStore::FileBackedKind());
    QCOMPARE(store.TimestampAt(3), quint64(5000));
}

// Each row takes the default fixture, which loads without error, and changes one thing, so the
// failure can only come from that change. The expected text is a part of the error message, mostly
// the offending number, which proves that the intended check refused the section and not a later
// one.
void TestWaveformSectionReader::damagedSectionChangesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    using SectionFixture::Params;
    // The section is built while the table is filled, so the test itself receives only finished
    // bytes and the expected text.
    auto row = [](const char *name, const QString &expected, auto change) {
        Params p;
        change(p);
        QTest::newRow(name) << SectionFixture::write(p) << expected;
    };
    row("wrong magic", "not a waveform section", [](Params &p) { p.magic = 0x12345678; });
    row("version too new", "version 108", [](Params &p) { p.version = 108; });
    row("version too old", "version 99", [](Params &p) { p.version = 99; });
    row("too many labels", "251 labels", [](Params &p) { p.claimedLabels = 251; });
    row("negative label count", "-1 labels", [](Params &p) { p.claimedLabels = -1; });
    row("negative channel count", "-1 channels", [](Params &p) { p.labels[0].claimedChannels = -1; });
    row("absurd channel count", "1000000 channels", [](Params &p) { p.labels[0].claimedChannels = 1000000; });
    // Counts are read as signed values, so a negative one has to be refused before it is used as a
    // size. 0x7FFFFFFF in the next row passes that check and must fail because the data is too
    // short for it.
    row("negative record count", "-5 records", [](Params &p) { p.claimedRecords = -5; });
    row("record count beyond the data", "ends before", [](Params &p) { p.claimedRecords = 0x7FFFFFFF; });
    row("zero bytes per row", "rows of 0 bytes", [](Params &p) { p.bytesPerRow = 0; });
    row("17 bytes per row", "rows of 17 bytes", [](Params &p) { p.bytesPerRow = 17; });
    row("decreasing timestamps", "decrease at record 2", [](Params &p) {
        // 999 follows 1000 at index 2, counted from zero, which is the number the message has to
        // name.
        p.timestamps = {0, 1000, 999, 5000};
    });
    row("too many notes", "11 notes", [](Params &p) { p.claimedComments = 11; });
    row("negative note count", "-1 notes", [](Params &p) { p.claimedComments = -1; });
    row("foreign note record", "100 bytes", [](Params &p) { p.comments[0].recordSize = 100; });
    row("negative payload", "payload of -4", [](Params &p) { p.comments[0].claimedPayload = -4; });
    // Two checks are told apart by their messages: 5000000 is accepted as a size but exceeds the
    // bytes that are left, while 2000000000 is refused for the size itself.
    row("payload beyond the data", "beyond the data",
        [](Params &p) { p.comments[0].claimedPayload = 5000000; });
    row("absurd payload", "payload of 2000000000",
        [](Params &p) { p.comments[0].claimedPayload = 2000000000; });
    row("decoder channel count", "decoder settings", [](Params &p) { p.decoderChannelsUsed = 300; });
}

void TestWaveformSectionReader::damagedSectionChangesNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    Before before;
    QString error;
    QVERIFY(!readSection(bytes, false, before.section, before.store, {}, &error));
    QVERIFY2(error.contains(expected), qPrintable(error));
    before.verifyUnchanged();
}

void TestWaveformSectionReader::truncatedAtEveryOffsetChangesNothing_data()
{
    QTest::addColumn<bool>("compressed");
    QTest::newRow("plain") << false;
    QTest::newRow("compressed") << true;
}

// Cuts the stream after each possible number of bytes, from none up to one less than all, and
// expects every load to fail with a message.
void TestWaveformSectionReader::truncatedAtEveryOffsetChangesNothing()
{
    QFETCH(bool, compressed);
    WaveformSection s = SectionSamples::section();
    // One load is run per byte of the section, so the work grows with the square of its size. A
    // single note and three records keep it short.
    s.comments.resize(1);
    WaveformStore source;
    SectionSamples::fill(source, 3, 16);
    const QByteArray bytes = writeCurrent(s, source, compressed);
    {
        // The uncut bytes must load first. Otherwise all the cuts below would fail for some other
        // reason and prove nothing.
        WaveformSection whole;
        WaveformStore store;
        QVERIFY(readSection(bytes, compressed, whole, store));
    }
    // One page serves all the cuts, so a change made by any of them is still there for the single
    // check after the loop.
    Before before;
    for (int cut = 0; cut < bytes.size(); ++cut) {
        QString error;
        QVERIFY2(!readSection(bytes.left(cut), compressed, before.section, before.store, {}, &error),
                 qPrintable(QStringLiteral("cut at %1").arg(cut)));
        QVERIFY(!error.isEmpty());
    }
    before.verifyUnchanged();
}

// The stop flag is already set when the load starts, which makes the outcome independent of
// timing. The reader is used directly because readSection() does not pass on WasAborted().
void TestWaveformSectionReader::stoppedLoadChangesNothing()
{
    WaveformStore source;
    SectionSamples::fill(source, 1000, 16);
    const QByteArray bytes = writeCurrent(SectionSamples::section(), source, false);
    std::atomic<bool> stop{true};
    WaveformSectionReader::Options o;
    o.abort = &stop;
    Before before;
    QBuffer dev;
    dev.setData(bytes);
    dev.open(QIODevice::ReadOnly);
    vXDataStream in(&dev);
    WaveformSectionReader r;
    QVERIFY(!r.Read(in, before.section, before.store, o));
    QVERIFY(r.WasAborted());
    before.verifyUnchanged();
}

// A stored width of 0 selects the compressed section from the real writer. Any other value selects
// the hand-made one, here 3 stored bytes for a 32-channel store with 4 bytes per row.
void TestWaveformSectionReader::largeLoadsIntoEveryStoreKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("storedBytesPerRow");
    for (const StoreKinds::Kind &k : StoreKinds::All()) {
        const QString name = QString::fromLatin1(k.name);
        QTest::newRow(qPrintable(name + ", 8 channels")) << int(k.kind) << 8 << 0;
        QTest::newRow(qPrintable(name + ", 16 channels")) << int(k.kind) << 16 << 0;
        QTest::newRow(qPrintable(name + ", 128 channels")) << int(k.kind) << 128 << 0;
        QTest::newRow(qPrintable(name + ", 3 stored bytes widened")) << int(k.kind) << 32 << 3;
    }
}

// Random records, more than the reader appends while it reads on, written by
// the writer (block-compressed, read ahead from a file opened for reading
// only) or, for stored rows narrower than the store's, as a hand-made
// section; loaded into each kind of store, they must come back as they were.
void TestWaveformSectionReader::largeLoadsIntoEveryStoreKind()
{
    QFETCH(int, kind);
    QFETCH(int, channels);
    QFETCH(int, storedBytesPerRow);
    const qint64 records = 500000;
    std::mt19937_64 rng(unsigned(kind * 100 + channels + storedBytesPerRow));
    WaveformStore source;
    RecordVectors made(source, channels, records);
    const int bpr = made.bpr;
    std::vector<quint64> &times = made.times;
    std::vector<quint8> &rows = made.rows;
    quint64 t = 0;
    for (qint64 i = 0; i < records; ++i) {
        t += rng() % 3 == 0 ? 0 : rng() % 100000; // equal neighbours are legal
        times[size_t(i)] = t;
    }
    for (quint8 &b : rows)
        b = quint8(rng());
    QByteArray bytes;
    const bool compressed = storedBytesPerRow == 0;
    if (compressed) {
        QVERIFY(source.AppendRecords(times.data(), rows.data(), records));
        QVERIFY(source.MapForReading());
        bytes = writeCurrent(SectionSamples::section(), source, true);
    } else {
        SectionFixture::Params p;
        p.timestamps = times;
        p.bytesPerRow = storedBytesPerRow;
        p.rows.resize(int(records * storedBytesPerRow));
        // Starts as zeros and receives only the stored bytes, so the last byte of each row stays
        // 0, as the reader must leave it. This array and not the random rows is therefore what the
        // source store is given to compare with.
        std::vector<quint8> widened(rows.size(), 0);
        for (qint64 i = 0; i < records; ++i) {
            for (int b = 0; b < storedBytesPerRow; ++b) {
                // The two sides use different strides. With 3 stored bytes, byte 2 of record 1
                // goes to index 5 of the section's rows and comes from index 6 of the store's.
                p.rows[int(i * storedBytesPerRow + b)] = char(rows[size_t(i * bpr + b)]);
                widened[size_t(i * bpr + b)] = rows[size_t(i * bpr + b)];
            }
        }
        bytes = SectionFixture::write(p);
        QVERIFY(source.AppendRecords(times.data(), widened.data(), records));
        QVERIFY(source.MapForReading());
    }

    // The directory is declared before the file, so the file is closed before the directory is
    // removed.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("section.bin")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    vXDataStream in(&file);
    in.SetCompressed(compressed);
    WaveformSectionReader::Options o;
    o.updateStoreMode = [kind](WaveformStore &fresh, qint64) {
        // QVERIFY returns from this callback only. The load goes on, but the failure is recorded
        // for the test.
        QVERIFY(fresh.SetListKind(WaveformStore::ListKind(kind)));
    };
    int progress = 0;
    o.progress = &progress;
    WaveformSection read;
    WaveformStore store;
    WaveformSectionReader r;
    QVERIFY2(r.Read(in, read, store, o), qPrintable(r.ErrorString()));
    QCOMPARE(store.Kind(), WaveformStore::ListKind(kind));
    QVERIFY(store.MapForReading());
    SectionSamples::compareStores(store, source);
    // The total is the same 5000 for each store kind and for both stored forms, so a path that
    // skips or repeats a progress step is noticed.
    QCOMPARE(progress, 500 + 500 + 3000 + 500 + 500);
}

// Records that the store's files cannot take: the load fails with the
// store's reason and leaves the page as it was.
void TestWaveformSectionReader::refusedAppendFailsTheLoad()
{
    WaveformStore source;
    SectionSamples::fill(source, 500000, 32);
    const QByteArray bytes = writeCurrent(SectionSamples::section(), source, true);
    Before before;
    WaveformSectionReader::Options o;
    o.updateStoreMode = [](WaveformStore &fresh, qint64) {
        QVERIFY(fresh.SetListKind(WaveformStore::ListKind::MapFile));
    };
    QString error;
    {
        // Lives only in this block, so the checks that follow run after it is gone.
        DiskFull full(1 << 20);
        QVERIFY(full.IsSet());
        QVERIFY(!readSection(bytes, true, before.section, before.store, o, &error));
    }
    QVERIFY2(error.contains(QStringLiteral("Cannot write")), qPrintable(error));
    before.verifyUnchanged();
}

// The reader appends record pieces from the stream's uncompressed block where
// a piece lies whole in it. Blocks that end anywhere in the records (the
// section's bytes written in calls of odd sizes: pieces straddle blocks and
// start off the timestamps' alignment), also damaged in a later block, must
// load as the same bytes read without compression do.
void TestWaveformSectionReader::blocksSplitRecordsAnywhere_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("callBytes");
    QTest::addColumn<QString>("damage");
    for (const StoreKinds::Kind &k : StoreKinds::All()) {
        const QString name = QString::fromLatin1(k.name);
        for (int channels : {16, 128}) {
            // 1500007 is odd, so the call boundaries drift against the 8-byte timestamps and the
            // rows. The 1 MiB calls are the aligned counterpart.
            QTest::newRow(qPrintable(QStringLiteral("%1, %2 channels, odd calls").arg(name).arg(channels)))
                << int(k.kind) << channels << 1500007 << QString();
            QTest::newRow(qPrintable(QStringLiteral("%1, %2 channels, 1 MiB calls").arg(name).arg(channels)))
                << int(k.kind) << channels << (1 << 20) << QString();
        }
    }
    const int mapped = int(WaveformStore::ListKind::MapFile);
    const int paged = int(WaveformStore::ListKind::PagedFile);
    QTest::newRow("mapped, cut in the last block") << mapped << 16 << 1500007 << QStringLiteral("cut");
    QTest::newRow("mapped, timestamps decrease in the second block")
        << mapped << 16 << 1500007 << QStringLiteral("decrease");
    QTest::newRow("paged, timestamps decrease in the second block, large calls")
        << paged << 128 << 4194305 << QStringLiteral("decrease");
}

// Builds one plain section, packs those same bytes into blocks with chosen boundaries, and loads
// both forms through the same function. Result, error text and progress must agree, so the plain
// load is the reference even where the load has to fail.
void TestWaveformSectionReader::blocksSplitRecordsAnywhere()
{
    QFETCH(int, kind);
    QFETCH(int, channels);
    QFETCH(int, callBytes);
    QFETCH(QString, damage);
    const qint64 records = 1500000; // 12 MB of timestamps: past the first block
    std::mt19937_64 rng(unsigned(kind * 1000 + channels + callBytes % 997));
    WaveformStore source;
    RecordVectors made(source, channels, records);
    std::vector<quint64> &times = made.times;
    std::vector<quint8> &rows = made.rows;
    quint64 t = 0;
    // Mostly steady, as captures are, so that the blocks compress fast.
    for (qint64 i = 0; i < records; ++i) {
        t += i % 61 == 0 ? rng() % 4096 : 8;
        times[size_t(i)] = t;
    }
    for (size_t b = 0; b < rows.size(); ++b)
        rows[b] = b % 509 == 0 ? quint8(rng()) : quint8(b / 4093);
    // Record 1406250, whose timestamp lies 11.25 MB into the timestamps. By then the reader has
    // already taken in many good records, which must not reach the caller's store.
    const qint64 decreaseAt = records * 15 / 16;
    if (damage == QLatin1String("decrease"))
        times[size_t(decreaseAt)] = times[size_t(decreaseAt - 1)] - 1;
    // The append has to succeed even with the decreasing timestamp: the order is checked by the
    // reader, not by the store.
    QVERIFY(source.AppendRecords(times.data(), rows.data(), records));
    QVERIFY(source.MapForReading());
    const QByteArray plain = writeCurrent(SectionSamples::section(), source, false);

    QByteArray packed;
    {
        QBuffer dev(&packed);
        dev.open(QIODevice::WriteOnly);
        vXDataStream out(&dev);
        out.SetCompressed(true);
        // The writer's own calls would put block ends at places of its choosing. Writing the
        // finished bytes again in fixed steps moves them, and the last call takes only what is
        // left.
        for (int at = 0; at < plain.size(); at += callBytes)
            out.writeRawData(plain.constData() + at, std::min(callBytes, plain.size() - at));
        QVERIFY(out.Finish());
    }
    if (damage == QLatin1String("cut"))
        packed.chop(1000); // inside the last block

    // Returns a bool, so QVERIFY, which returns nothing, cannot be used inside. A file that cannot
    // be written gives false with an empty error, which the checks below do not accept. The
    // temporary directory is gone on return, so the store must not depend on the section's file.
    const auto load = [kind](const QByteArray &bytes, bool compressed, WaveformStore &store, QString *error,
                             int *progress) {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("section.bin")));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
        file.close();
        if (!file.open(QIODevice::ReadOnly))
            return false;
        vXDataStream in(&file);
        in.SetCompressed(compressed);
        WaveformSectionReader::Options o;
        o.updateStoreMode = [kind](WaveformStore &fresh, qint64) {
            fresh.SetListKind(WaveformStore::ListKind(kind));
        };
        o.progress = progress;
        WaveformSection read;
        WaveformSectionReader r;
        const bool ok = r.Read(in, read, store, o);
        *error = r.ErrorString();
        return ok;
    };
    WaveformStore store;
    QString error;
    int progress = 0;
    const bool ok = load(packed, true, store, &error, &progress);
    // Only the packed bytes were cut, so there is no plain load to compare with and the message is
    // checked directly. The store must still be empty although most records were readable.
    if (damage == QLatin1String("cut")) {
        QVERIFY(!ok);
        QCOMPARE(error, QStringLiteral("The waveform data ends before all its records"));
        QCOMPARE(store.RecordCount(), qint64(0));
        return;
    }
    WaveformStore reference;
    QString referenceError;
    int referenceProgress = 0;
    const bool referenceOk = load(plain, false, reference, &referenceError, &referenceProgress);
    QCOMPARE(ok, referenceOk);
    QCOMPARE(error, referenceError);
    QCOMPARE(progress, referenceProgress);
    if (damage == QLatin1String("decrease")) {
        QVERIFY(!ok);
        QCOMPARE(error, QStringLiteral("Timestamps decrease at record %1").arg(decreaseAt));
        QCOMPARE(store.RecordCount(), qint64(0));
        return;
    }
    QVERIFY2(ok, qPrintable(error));
    QCOMPARE(store.Kind(), WaveformStore::ListKind(kind));
    SectionSamples::compareStores(store, source);
    // Comparing with both the source and the plain load separates a fault in unpacking from one
    // that both ways of reading share.
    SectionSamples::compareStores(store, reference);
}

// The test class is declared in a .cpp, so the moc output has to be included after it for the
// Q_OBJECT parts to be defined.
LUMIDEX_TEST_GUILESS_MAIN(TestWaveformSectionReader)
#include "TestWaveformSectionReader.moc"
