// The imported page-file writer: its bytes field by field, the page they
// open as (the store, labels, cursors, three cursor pairs, no measurement
// rows, the rate and the oscilloscope traces), and a write that fails,
// which leaves the old file and no partial one.

#include "FileSizeLimit.h"
#include "ImportedPage.h"
#include "TestSuites.h"

#include "fileio/core/WriteImportedPageFile.h"
#include "waveform/core/WaveformStore.h"
#include "waveform/core/vXDataStream.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

namespace {

// qstrncpy cuts a name that is too long and still ends it with a zero byte. iChCount is taken from
// the list, so the stored count and the channels that follow can't disagree.
WaveformSection::Label MakeLabel(const char *name, qint32 kind, QVector<qint32> channels)
{
    WaveformSection::Label label;
    qstrncpy(label.info.szLabelName, name, sizeof label.info.szLabelName);
    label.info.iLabelType = kind;
    label.info.iChCount = channels.size();
    label.info.iColorIdx = 3;
    label.info.iHeight = 40;
    label.channels = channels;
    return label;
}

// 64 channels make 8 bytes for a record, exactly one quint64, so the geometry must be set before
// the first append. Times run 5, 1005, 2005 and so on. Multiplying by an odd constant modulo 2^64
// gives each record a different row, so a record read from the wrong place shows up.
void FillStore(WaveformStore &store, qint64 records)
{
    store.ResetToRam();
    store.SetGeometry(64);
    for (qint64 i = 0; i < records; ++i) {
        const quint64 row = quint64(i) * 0x9E3779B97F4A7C15ull;
        store.AppendRecord(quint64(i) * 1000 + 5, reinterpret_cast<const quint8 *>(&row));
    }
}

} // namespace

// Each test fills a PageWriteContext on its own stack and passes it to WriteImportedPageFile. One
// then reads the raw fields, one opens the page through ImportedPage, and one makes the write
// fail.
class TestWriteImportedPageFile : public QObject
{
    Q_OBJECT

private slots:
    void headerBytes();
    void opensAsLaPage_data();
    void opensAsLaPage();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
};

void TestWriteImportedPageFile::headerBytes()
{
    QTemporaryDir dir;
    WaveformStore store;
    FillStore(store, 3);
    PageWriteContext c;
    c.outputPath = dir.filePath("page.VKW");
    c.store = &store;
    c.labels = {MakeLabel("D0", LABEL_CHANNEL, {0})};
    c.displayStart = 11;
    c.displaySpan = 22;
    c.zoomIndex = 19;
    c.triggerTime = 33;
    c.sampleRate = 500000000;
    double progress = 0;
    QString error;
    QVERIFY2(WriteImportedPageFile(c, &progress, &error), qPrintable(error));
    // A finished write leaves the caller's progress at exactly 5000.
    QCOMPARE(progress, 5000.0);

    QFile file(c.outputPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    vXDataStream in(&file);
    qint32 format = 0;
    in >> format;
    QCOMPARE(format, 5);
    // The format number is read plainly and the rest in compressed mode, so the switch must come
    // after the first read and before the second.
    in.SetCompressed(true);
    QString type, title;
    // The numbers start at values other than the expected ones, so a field that is never read
    // can't pass. The width of each variable belongs to the check as well: a wrong one would shift
    // the fields after it.
    qint32 kind = 0, protocol = -1, last = -1, magic = 0, version = 0, zoom = 0, zero = -1, labels = 0,
           scroll = -1;
    qint64 tag = 0, zoomMode = 0, start = 0, end = 0, span = 0, trigger = 0, delay = -1;
    qint8 settingsOnly = -1, triggerValid = 0;
    QRect column, divider;
    in >> type >> kind >> title >> protocol >> last >> tag >> zoomMode >> magic >> version >> settingsOnly >>
        start >> end >> span >> zoom >> zero >> labels >> column >> divider >> trigger >> delay >>
        triggerValid >> scroll;
    // Checked before the values, because QDataStream gives zeros when it reads past the end, and
    // several fields below are expected to be 0.
    QCOMPARE(in.status(), QDataStream::Ok);
    QCOMPARE(type, QStringLiteral("Linkmaven files01"));
    QCOMPARE(kind, 1);
    QVERIFY(title.isEmpty());
    QCOMPARE(protocol, 300);
    QCOMPARE(last, 0);
    QCOMPARE(tag, qint64(20161206));
    QCOMPARE(zoomMode, qint64(-1));
    QCOMPARE(quint32(magic), 0x62179694u);
    QCOMPARE(version, 106);
    QCOMPARE(settingsOnly, qint8(0));
    QCOMPARE(start, qint64(11));
    // The end time is not set in the context. It is the time of the last of the three records: 2 *
    // 1000 + 5 = 2005.
    QCOMPARE(end, qint64(2005));
    QCOMPARE(span, qint64(22));
    QCOMPARE(zoom, 19);
    QCOMPARE(zero, 0);
    QCOMPARE(labels, 1);
    // Built from corner points, which QRect counts as inside: this column is 100 wide and 150
    // high, and the divider below is 75 wide.
    QCOMPARE(column, QRect(QPoint(0, 0), QPoint(99, 149)));
    QCOMPARE(divider, QRect(QPoint(0, 0), QPoint(74, 149)));
    QCOMPARE(trigger, qint64(33));
    QCOMPARE(delay, qint64(0));
    QCOMPARE(triggerValid, qint8(1));
    QCOMPARE(scroll, 0);
}

void TestWriteImportedPageFile::opensAsLaPage_data()
{
    QTest::addColumn<qint64>("records");
    QTest::addColumn<int>("labels");
    QTest::addColumn<int>("traces");

    QTest::newRow("empty store") << qint64(0) << 2 << 0;
    QTest::newRow("no labels") << qint64(10) << 0 << 0;
    // A count that fills a piece exactly tests the boundary, where no shorter piece follows.
    QTest::newRow("one full piece of timestamps") << qint64(131072) << 3 << 0;
    QTest::newRow("labels, a decode label and two traces") << qint64(500) << 4 << 2;
}

void TestWriteImportedPageFile::opensAsLaPage()
{
    QFETCH(qint64, records);
    QFETCH(int, labels);
    QFETCH(int, traces);

    QTemporaryDir dir;
    WaveformStore store;
    FillStore(store, records);
    PageWriteContext c;
    c.outputPath = dir.filePath("page.VKW");
    c.store = &store;
    const QVector<WaveformSection::Label> all = {
        MakeLabel("CLK", LABEL_CHANNEL, {0}), MakeLabel("DATA", LABEL_BUS, {8, 7, 6, 5, 4, 3, 2, 1}),
        MakeLabel("CS", LABEL_CHANNEL, {9}), MakeLabel("SPI", LABEL_DECODE, {0, 1})};
    // The labels are taken from the front of the list, so the decode label at index 3 is there
    // only when all four are asked for. The test below guards that index.
    c.labels = all.mid(0, labels);
    if (labels > 3) {
        c.labels[3].hasDecoder = true;
        c.labels[3].decoder.iSettings[2] = 77;
    }
    c.cursors = CURSOR_INFO::Initial();
    c.cursors.i64CursorPos[2] = 123456;
    c.displaySpan = 1000000;
    c.zoomIndex = 19;
    c.sampleRate = 250000000;
    for (int t = 0; t < traces; ++t) {
        LA_DSO_CHANNEL record;
        // Clears the fields that are not set below, so no stray stack bytes reach the file.
        std::memset(&record, 0, sizeof record);
        record.MilliVoltsPerLevel = 1000.0;
        record.ProbeFactor = 1;
        // Period and trigger sample differ from trace to trace, 4000 ps and 10 against 8000 ps and
        // 11, so swapped traces would be noticed.
        record.SamplePeriodPs = 4000 * (t + 1);
        record.TriggerSample = 10 + t;
        record.SampleFormat = 8;
        QVector<double> samples{0.5, 1.5 * t, -2.0};
        c.scopeChannels.append(record);
        // Three doubles of 8 bytes make 24. QByteArray copies them, so the vector may go at the
        // end of the loop.
        c.scopeSamples.append(QByteArray(reinterpret_cast<const char *>(samples.constData()), 24));
    }
    double progress = 0;
    QString error;
    QVERIFY2(WriteImportedPageFile(c, &progress, &error), qPrintable(error));

    ImportedPage page;
    QVERIFY2(page.Open(c.outputPath, &error), qPrintable(error));
    QCOMPARE(page.header.fileVersion, 5);
    QCOMPARE(page.header.protocolId, 300);
    QCOMPARE(page.dateTag, qint64(20161206));
    QCOMPARE(page.model.store.RecordCount(), records);
    // Compares the first, middle and last record with the store that was written, for 500 records
    // 0, 250 and 499. An empty store would give 0, 0 and -1, which the check inside skips.
    for (qint64 i : {qint64(0), records / 2, records - 1}) {
        if (i < 0 || records == 0)
            continue;
        QCOMPARE(page.model.store.TimestampAt(i), store.TimestampAt(i));
        quint8 a[8], b[8];
        page.model.store.GetSampleRow(i, a);
        store.GetSampleRow(i, b);
        QCOMPARE(QByteArray(reinterpret_cast<char *>(a), 8), QByteArray(reinterpret_cast<char *>(b), 8));
    }
    QCOMPARE(page.model.labels.Count(), labels);
    for (int i = 0; i < labels; ++i) {
        QCOMPARE(QByteArray(page.model.labels.Label(i).szLabelName),
                 QByteArray(c.labels[i].info.szLabelName));
        QCOMPARE(page.model.labels.Label(i).iChCount, c.labels[i].channels.size());
    }
    QCOMPARE(page.model.cursors.info.i64CursorPos[2], qint64(123456));
    // The context sets no pairs, so the writer supplies them: each cursor with the next one, 0-1,
    // 1-2 and 2-3.
    QCOMPARE(page.parts.cursors.pairCount, 3);
    QCOMPARE(page.parts.cursors.mode, int(CursorMeasBlock::Frequency));
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(page.parts.cursors.cursorA[k], k);
        QCOMPARE(page.parts.cursors.cursorB[k], k + 1);
    }
    // No measurement block: the page keeps the rows a new page has.
    QCOMPARE(page.measurements.RowCount(), LaMeasReport().RowCount());
    QVERIFY(page.atEnd);
    QCOMPARE(page.capture.Settings().trigRecord.SampleRate, quint64(250000000));
    const LaCaptureSettings &settings = page.capture.Settings();
    QCOMPARE(settings.scopeChannels.size(), traces);
    for (int t = 0; t < traces; ++t) {
        QCOMPARE(settings.scopeChannels[t].SamplePeriodPs, qint64(4000 * (t + 1)));
        QCOMPARE(settings.scopeChannels[t].TriggerSample, 10 + t);
        QCOMPARE(settings.scopeSamples[t], c.scopeSamples[t]);
    }
}

void TestWriteImportedPageFile::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<bool>("fullDisk");
    QTest::newRow("the disk fills up") << true;
    QTest::newRow("the folder does not exist") << false;
}

void TestWriteImportedPageFile::failedWriteKeepsOldFile()
{
    QFETCH(bool, fullDisk);
    QTemporaryDir dir;
    // The missing folder is never made, so that write fails with no old file to keep.
    const QString path = fullDisk ? dir.filePath("page.VKW") : dir.filePath("missing/page.VKW");
    if (fullDisk) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the user's page");
    }
    WaveformStore store;
    // 300000 rows of 8 bytes are 2.4 MB before the times are counted, far more than the 64 KiB
    // allowed below. The write therefore fails after part of the data has gone out, not at the
    // start.
    FillStore(store, 300000);
    PageWriteContext c;
    c.outputPath = path;
    c.store = &store;
    QString error;
    bool written = true;
    {
        // The braces end the limit right after the write, so the checks below run without it.
        FileSizeLimit limit(fullDisk ? 64 * 1024 : -1);
        // Progress may be null when the caller doesn't want it.
        written = WriteImportedPageFile(c, nullptr, &error);
    }
    QVERIFY(!written);
    // The message must name the page the user asked for, whichever way the write failed.
    QVERIFY(error.contains(path));
    if (fullDisk) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("the user's page"));
    }
    // With the full disk only the old page may remain, so a partial file under another name would
    // fail here too. With the missing folder no file may appear.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), fullDisk ? QStringList{"page.VKW"} : QStringList());
}

LUMIDEX_TEST_GUILESS_MAIN(TestWriteImportedPageFile)
#include "TestWriteImportedPageFile.moc"
