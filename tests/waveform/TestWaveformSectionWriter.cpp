/*
 * Writes sample waveform sections into memory with WaveformSectionWriter and checks the resulting
 * bytes at computed offsets, so a moved, resized or byte-swapped field fails a test. Most tests
 * fill a store, set Options, and pass both to writeSection, which runs the writer over a buffer
 * and returns the bytes. The record count is then found through recordCountOffset, and the checks
 * step on from there through timestamps and rows. Other tests look at the outcome instead: the
 * progress total, the error text, or failure on a bad device or an oversized section.
 */
#include "TestSuites.h"

#include "waveform/core/WaveformSectionWriter.h"

#include "FailDevice.h"
#include "SectionSamples.h"
#include "TestHome.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

// Finish runs only when Write succeeded, and the section counts as written only if both return
// true. Bytes already written come back after a failure too, which lets a test check that a
// refused section left nothing behind.
QByteArray writeSection(const WaveformSection &s, WaveformStore &store,
                        const WaveformSectionWriter::Options &o, bool *ok = nullptr, QString *error = nullptr)
{
    QByteArray bytes;
    QBuffer dev(&bytes);
    dev.open(QIODevice::WriteOnly);
    vXDataStream out(&dev);
    WaveformSectionWriter w;
    const bool done = w.Write(out, s, store, o) && out.Finish();
    if (ok)
        *ok = done;
    if (error)
        *error = w.ErrorString();
    return bytes;
}

qint32 be32(const QByteArray &b, int at)
{
    // Offsets such as 9 or 33 are not aligned for the type; the Qt endian functions accept any
    // address, where a plain pointer cast would not.
    return qFromBigEndian<qint32>(b.constData() + at);
}
qint64 be64(const QByteArray &b, int at)
{
    return qFromBigEndian<qint64>(b.constData() + at);
}
qint32 le32(const QByteArray &b, int at)
{
    return qFromLittleEndian<qint32>(b.constData() + at);
}
quint64 le64(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint64>(b.constData() + at);
}

// Offset of the record count: fixed part, label records, channel lists, cursors.
int recordCountOffset(const WaveformSection &s)
{
    int channels = 0;
    for (const WaveformSection::Label &l : s.labels)
        channels += l.channels.size();
    // A label takes 96 bytes, each listed channel 4, and the cursors 240. A default section
    // without labels gives 102 + 240 = 342. With settingsOnly the same offset holds the reserved
    // word instead of the count.
    return 102 + 96 * s.labels.size() + 4 * channels + 240;
}

} // namespace

class TestWaveformSectionWriter : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls initTestCase before the first test, so the home exists by the time a store or
    // writer is created, and the member keeps it until the test object is destroyed.
    void initTestCase() { m_home = std::make_unique<TestHome>(); }
    void fieldsStandWhereTheFormatSays();
    void settingsOnlyHoldsNoRecords();
    void rangeIncludesTheRecordInForce_data();
    void rangeIncludesTheRecordInForce();
    void unfilteredRowsReplaceTheStoreRows();
    void missingUnfilteredRowsFailTheSave();
    void progressAddsUp();
    void failedDeviceIsReported();
    void unrepresentableSectionIsRefused();

private:
    std::unique_ptr<TestHome> m_home;
};

void TestWaveformSectionWriter::fieldsStandWhereTheFormatSays()
{
    const WaveformSection s = SectionSamples::section();
    WaveformStore store;
    SectionSamples::fill(store, 5, 32);
    // The integers of the fixed part are read as big-endian, but label records, channel lists,
    // timestamps and comment records as little-endian. Picking the wrong reader for an offset
    // makes a correct file fail.
    const QByteArray b = writeSection(s, store, {});
    QCOMPARE(quint32(be32(b, 0)), quint32(0x62179694));
    QCOMPARE(be32(b, 4), 107);
    QCOMPARE(b[8], char(0));
    QCOMPARE(be64(b, 9), qint64(123));
    QCOMPARE(be64(b, 17), qint64(99999));
    QCOMPARE(be64(b, 25), qint64(5000000));
    QCOMPARE(be32(b, 33), 17);
    QCOMPARE(be32(b, 37), 3);
    QCOMPARE(be32(b, 41), 4);
    QCOMPARE(be32(b, 45 + 8), 149); // right edge of the label column
    QCOMPARE(be64(b, 77), qint64(4000));
    QCOMPARE(be64(b, 85), qint64(-77));
    QCOMPARE(b[93], char(1));
    QCOMPARE(be32(b, 94), 12);
    QCOMPARE(be32(b, 98), 2);
    // Label records, little-endian, then the channel lists.
    QCOMPARE(le32(b, 102 + 96 + 0), LABEL_BUS);
    QCOMPARE(le32(b, 102 + 96 + 4), 8);
    // Building the QByteArray from a bare pointer stops at the first zero byte, so this compares
    // the text alone and not the padding of its field.
    QCOMPARE(QByteArray(b.constData() + 102 + 2 * 96 + 48), QByteArray("SPMI"));
    QCOMPARE(QByteArray(b.constData() + 102 + 2 * 96 + 64), QByteArray("BUS_SPMI"));
    const int lists = 102 + 4 * 96;
    // The lists stand end to end without separators: one channel of the first label and eight of
    // the bus come first, so the decode label starts at entry 9. Its two channels put the next
    // label at entry 11.
    QCOMPARE(le32(b, lists + 4 * (1 + 8)), 4); // first channel of the decode label
    QCOMPARE(le32(b, lists + 4 * (1 + 8 + 2)), 4096);
    const int r = recordCountOffset(s);
    // The cursor block begins 240 bytes before the count, and its byte 25 belongs to Z when A is
    // 0.
    QCOMPARE(quint8(b[r - 240 + 25]), quint8(1)); // cursor Z shown
    QCOMPARE(be32(b, r), 5);
    QCOMPARE(be32(b, r + 4), 4);
    QCOMPARE(le64(b, r + 8), quint64(0));
    QCOMPARE(le64(b, r + 8 + 8 * 4), quint64(40));
    // Five timestamps take 40 bytes, then rows of 4 bytes follow. Record 4, byte 1 holds 4 * 13 +
    // 1 = 53 by the sample pattern.
    QCOMPARE(quint8(b[r + 8 + 40 + 4 * 4 + 1]), quint8(4 * 13 + 1));
    const int tail = r + 8 + 5 * 8 + 5 * 4;
    QCOMPARE(be32(b, tail), 0);
    // The length 3 is required: without it the array would end at the first zero byte and be
    // empty.
    QCOMPARE(b.mid(tail + 4, 3), QByteArray("\0\0\1", 3));
    const int afterDecoder = tail + 4 + 3 + DecoderSettingsBlock::StoredSize(107);
    QCOMPARE(b[afterDecoder], char(0));
    QCOMPARE(be32(b, afterDecoder + 1), 2);
    QCOMPARE(le32(b, afterDecoder + 5), int(sizeof(COMMENT_INFO)));
    QCOMPARE(le32(b, afterDecoder + 5 + 120), 1024);
    // The exact size catches trailing bytes. The two comment records share 1024 bytes of extra
    // data, the amount announced in the first record.
    QCOMPARE(b.size(), afterDecoder + 5 + 2 * int(sizeof(COMMENT_INFO)) + 1024);
}

void TestWaveformSectionWriter::settingsOnlyHoldsNoRecords()
{
    const WaveformSection s = SectionSamples::section();
    WaveformStore store;
    SectionSamples::fill(store, 5, 16);
    WaveformSectionWriter::Options o;
    o.settingsOnly = true;
    const QByteArray b = writeSection(s, store, o);
    QCOMPARE(b[8], char(1));
    const int r = recordCountOffset(s);
    // Count, row width, timestamps and rows are all left out, not written as an empty list;
    // otherwise the three bytes checked next would stand further on.
    QCOMPARE(be32(b, r), 0); // the reserved word follows the cursors directly
    QCOMPARE(b.mid(r + 4, 3), QByteArray("\0\0\1", 3));
}

void TestWaveformSectionWriter::rangeIncludesTheRecordInForce_data()
{
    QTest::addColumn<quint64>("start");
    QTest::addColumn<quint64>("end");
    QTest::addColumn<int>("records");
    QTest::addColumn<quint64>("firstTime");
    // The ten records stand at times 0, 10, ... 90, and all bits set means no limit. Start 45
    // takes the record at 40, giving 40 to 90, six records. Start 60 falls on a record yet still
    // takes the one before, so 60 to 80 yields 50, 60, 70 and 80.
    QTest::newRow("whole store") << ~quint64(0) << ~quint64(0) << 10 << quint64(0);
    QTest::newRow("start between records") << quint64(45) << ~quint64(0) << 6 << quint64(40);
    QTest::newRow("start before all records") << quint64(1) << quint64(50) << 6 << quint64(0);
    QTest::newRow("cursor range") << quint64(60) << quint64(80) << 4 << quint64(50);
}

void TestWaveformSectionWriter::rangeIncludesTheRecordInForce()
{
    QFETCH(quint64, start);
    QFETCH(quint64, end);
    QFETCH(int, records);
    QFETCH(quint64, firstTime);
    WaveformSection s;
    WaveformStore store;
    SectionSamples::fill(store, 10, 8);
    WaveformSectionWriter::Options o;
    o.start = start;
    o.end = end;
    const QByteArray b = writeSection(s, store, o);
    const int r = recordCountOffset(s);
    QCOMPARE(be32(b, r), records);
    QCOMPARE(le64(b, r + 8), firstTime);
}

void TestWaveformSectionWriter::unfilteredRowsReplaceTheStoreRows()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("SWFilter.bin");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QByteArray unfiltered;
    for (int i = 0; i < 10; ++i)
        unfiltered += char(0xA0 + i);
    f.write(unfiltered);
    // Closing flushes the file, so the writer finds all ten bytes when it opens the path.
    f.close();
    WaveformSection s;
    WaveformStore store;
    SectionSamples::fill(store, 10, 8);
    WaveformSectionWriter::Options o;
    o.start = 45;
    o.unfilteredRowsPath = path;
    const QByteArray b = writeSection(s, store, o);
    const int r = recordCountOffset(s);
    QCOMPARE(be32(b, r), 6);
    QCOMPARE(le64(b, r + 8), quint64(40));
    // Eight channels make one byte per row. Start 45 drops records 0 to 3, so the row bytes must
    // be 0xA4 to 0xA9: the range applies to the replacement file as well.
    QCOMPARE(b.mid(r + 8 + 6 * 8, 6), unfiltered.mid(4, 6));
}

void TestWaveformSectionWriter::missingUnfilteredRowsFailTheSave()
{
    WaveformSection s;
    WaveformStore store;
    SectionSamples::fill(store, 10, 8);
    WaveformSectionWriter::Options o;
    o.unfilteredRowsPath = QStringLiteral("/nonexistent/SWFilter.bin");
    // Starts as true so that the check proves writeSection reported the failure.
    bool ok = true;
    QString error;
    writeSection(s, store, o, &ok, &error);
    QVERIFY(!ok);
    QVERIFY(error.contains(QStringLiteral("SWFilter.bin")));
}

void TestWaveformSectionWriter::progressAddsUp()
{
    WaveformSection s;
    WaveformStore store;
    SectionSamples::fill(store, 300000, 16);
    int progress = 0;
    WaveformSectionWriter::Options o;
    // Options keeps a pointer, so the counter must outlive the write. The total has to be exactly
    // 5000, whatever the number of records.
    o.progress = &progress;
    writeSection(s, store, o);
    QCOMPARE(progress, 1000 + 3000 + 1000);
}

void TestWaveformSectionWriter::failedDeviceIsReported()
{
    const WaveformSection s = SectionSamples::section();
    WaveformStore store;
    SectionSamples::fill(store, 1000, 16);
    // The 1000 records alone need 10,000 bytes (8 for the time, 2 for the row), so each limit lies
    // before the end of the output. Either Write or Finish may report the failure.
    for (qint64 failAt : {qint64(0), qint64(200), qint64(5000)}) {
        FailDevice dev(failAt);
        dev.open(QIODevice::WriteOnly);
        vXDataStream out(&dev);
        WaveformSectionWriter w;
        QVERIFY(!(w.Write(out, s, store) && out.Finish()));
    }
}

void TestWaveformSectionWriter::unrepresentableSectionIsRefused()
{
    WaveformSection s;
    s.labels.resize(WaveformSection::MaxLabels + 1);
    WaveformStore store;
    bool ok = true;
    QString error;
    const QByteArray b = writeSection(s, store, {}, &ok, &error);
    QVERIFY(!ok);
    // The refusal has to come before the first byte is written, so no partial section is left in
    // the output.
    QVERIFY(b.isEmpty());
    QVERIFY(!error.isEmpty());
    WaveformSection c;
    c.comments.resize(WaveformSection::MaxComments + 1);
    // writeSection sets ok anew, so the false left by the label case cannot satisfy the next
    // check.
    writeSection(c, store, {}, &ok, &error);
    QVERIFY(!ok);
}

LUMIDEX_TEST_GUILESS_MAIN(TestWaveformSectionWriter)
#include "TestWaveformSectionWriter.moc"
