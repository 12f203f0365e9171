// The page builder of the imports: rows at their running time, labels with
// their channels, kinds and colours, the zoom step of a page's span, the
// oscilloscope channels of its page, the import's own rate in the page,
// a fresh start after a failed attempt, and a page that cannot be written.

#include "ImportedPage.h"
#include "TestHome.h"
#include "TestSuites.h"

#include "app/core/EnvSettings.h"
#include "fileio/core/ImportPageBuilder.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

class TestImportPageBuilder : public QObject
{
    Q_OBJECT

private slots:
    void appendRowRunsTheTime();
    void labels_data();
    void labels();
    void labelTableIsBounded();
    void zoomStep_data();
    void zoomStep();
    void pageCarriesRateTracesAndCursors();
    void resetStartsAfresh();
    void unwritablePath();

private:
    TestHome m_home;
};

// The first argument of AppendRow is a step from the previous row, not an absolute time: steps of
// 0, 10 and 10 give rows at 0, 10 and 20.
void TestImportPageBuilder::appendRowRunsTheTime()
{
    ImportPageBuilder b;
    QVERIFY(b.AppendRow(0, 1) && b.AppendRow(10, 2) && b.AppendRow(10, 0xFFFFFFFFFFFFFFFFull));
    QCOMPARE(b.RowCount(), qint64(3));
    QCOMPARE(b.Store().TimestampAt(0), quint64(0));
    QCOMPARE(b.Store().TimestampAt(1), quint64(10));
    QCOMPARE(b.Store().TimestampAt(2), quint64(20));
    QCOMPARE(b.Store().BytesPerRow(), quint16(8));
    quint8 row[8];
    b.Store().GetSampleRow(1, row);
    // A row is 64 bits with the lowest channels in its first byte. The length is given because the
    // expected bytes contain zeros, which would end a plain string.
    QCOMPARE(QByteArray(reinterpret_cast<char *>(row), 8), QByteArray("\x02\0\0\0\0\0\0\0", 8));
    QCOMPARE(b.LastTime(), qint64(20));

    // A time past 64 bits is refused, not wrapped.
    QVERIFY(!b.AppendRow(std::numeric_limits<qint64>::max(), 0));
    QVERIFY(!b.ErrorString().isEmpty());
    // The refused row leaves nothing behind, so the count is still that of the three good rows.
    QCOMPARE(b.RowCount(), qint64(3));
}

void TestImportPageBuilder::labels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("first");
    QTest::addColumn<bool>("trace");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVector<qint32>>("channels");
    QTest::addColumn<int>("colour");
    QTest::addColumn<QByteArray>("stored");

    QTest::newRow("one channel") << "D0" << 1 << 0 << false << int(LABEL_CHANNEL) << QVector<qint32>{0} << 0
                                 << QByteArray("D0");
    // The bus takes eight channels upwards from the first, 8 to 15, and lists the lowest first.
    QTest::newRow("a bus, its lowest channel bit 0")
        << "BUS" << 8 << 8 << false << int(LABEL_BUS) << QVector<qint32>{8, 9, 10, 11, 12, 13, 14, 15} << 10
        << QByteArray("BUS");
    // Even the plain AddLabel makes an oscilloscope label when the channel is 4096.
    QTest::newRow("a trace by its channel")
        << "A" << 1 << 4096 << false << int(LABEL_DSO) << QVector<qint32>{4096} << 5 << QByteArray("A");
    QTest::newRow("an oscilloscope label") << "SCOPE" << 1 << 4097 << true << int(LABEL_DSO)
                                           << QVector<qint32>{4097} << 6 << QByteArray("SCOPE");
    // The cut leaves room for the terminating zero that the C string comparison in labels() relies
    // on.
    QTest::newRow("a long name is cut to 31 bytes")
        << QString(40, QLatin1Char('n')) << 1 << 3 << false << int(LABEL_CHANNEL) << QVector<qint32>{3} << 4
        << QByteArray(31, 'n');
}

void TestImportPageBuilder::labels()
{
    QFETCH(QString, name);
    QFETCH(int, n);
    QFETCH(int, first);
    QFETCH(bool, trace);
    QFETCH(int, kind);
    QFETCH(QVector<qint32>, channels);
    QFETCH(int, colour);
    QFETCH(QByteArray, stored);

    ImportPageBuilder b;
    // The two calls differ in the volts per division: AddDsoLabel is given 500000, and a label
    // from AddLabel must hold 0.
    QVERIFY(trace ? b.AddDsoLabel(name, n, first, 500000) : b.AddLabel(name, n, first));
    QCOMPARE(b.Labels().size(), 1);
    const WaveformSection::Label &label = b.Labels().first();
    QCOMPARE(QByteArray(label.info.szLabelName), stored);
    QCOMPARE(label.info.iLabelType, kind);
    QCOMPARE(label.info.iChCount, n);
    QCOMPARE(label.channels, channels);
    QCOMPARE(label.info.iColorIdx, colour);
    // The height comes from the user's settings, so it is compared with the setting and not with a
    // fixed number.
    QCOMPARE(label.info.iHeight, GetEnvSetting(EnvDefaultLabelHeight).toInt());
    QCOMPARE(label.info.u64VoltPerDiv, trace ? quint64(500000) : quint64(0));
}

void TestImportPageBuilder::labelTableIsBounded()
{
    ImportPageBuilder b;
    // The remainder keeps the channel within the 64 bits of a row however many labels the table
    // takes.
    for (int i = 0; i < ImportPageBuilder::MaxLabels; ++i)
        QVERIFY(b.AddLabel(QStringLiteral("L%1").arg(i), 1, i % 64));
    QVERIFY(!b.AddLabel("one too many", 1, 0));
    QVERIFY(!b.AddLabel("no channels", 0, 0));
    QCOMPARE(b.Labels().size(), ImportPageBuilder::MaxLabels);
}

void TestImportPageBuilder::zoomStep_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("step");
    QTest::newRow("0 ps") << qint64(0) << 1;
    // The limit of a step belongs to it: exactly 1000000 ps still gives 19, and one picosecond
    // more gives 20.
    QTest::newRow("1 us") << qint64(1000000) << 19;
    QTest::newRow("just above 1 us") << qint64(1000001) << 20;
    // Spans longer than the scale covers stay at its last step.
    QTest::newRow("beyond the last division") << qint64(60000000000000000) << 51;
}

void TestImportPageBuilder::zoomStep()
{
    QFETCH(qint64, total);
    QFETCH(int, step);
    QCOMPARE(ImportPageBuilder::ZoomStepFor(total), step);
}

void TestImportPageBuilder::pageCarriesRateTracesAndCursors()
{
    QTemporaryDir dir;
    ImportPageBuilder b;
    b.SetSampleRate(250000000);
    QVERIFY(b.AddLabel("CLK", 1, 0));
    // The steps add up, so the rows stand at 4000 and 8000 ps and LastTime() is 8000.
    QVERIFY(b.AppendRow(4000, 1) && b.AppendRow(4000, 0));

    // Three traces make four channel records, the fourth empty; a sample
    // file that cannot be read leaves its trace zero-filled.
    const QVector<double> samples{0.25, -1.5, 3.0};
    QFile file(dir.filePath("1.tmp"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char *>(samples.constData()), 24);
    // Closed here so that all 24 bytes, three doubles, are on disk before WritePage reads the file
    // by its path.
    file.close();
    QVector<ImportPageBuilder::ScopeTrace> traces(3);
    for (int t = 0; t < 3; ++t) {
        // Traces 0 and 2 share one good file, while trace 1 names a file that does not exist.
        traces[t].samplePath = t == 1 ? dir.filePath("missing.tmp") : file.fileName();
        traces[t].sampleCount = 3;
        traces[t].samplePeriodPs = 1000 * (t + 1);
        traces[t].triggerSample = t;
        traces[t].milliVoltsPerLevel = 1000.0;
    }
    const QString path = dir.filePath("page.VKW");
    // The missing sample file must not make the whole page fail.
    QVERIFY2(b.WritePage(path, 4000, b.LastTime(), traces, 7000), qPrintable(b.ErrorString()));

    ImportedPage page;
    QString error;
    QVERIFY2(page.Open(path, &error), qPrintable(error));
    // The rate comes from SetSampleRate. The row spacing of 4000 ps happens to agree with 250 MHz,
    // but the traces' periods do not affect it.
    QCOMPARE(page.capture.Settings().trigRecord.SampleRate, quint64(250000000));
    const LaCaptureSettings &s = page.capture.Settings();
    QCOMPARE(s.scopeChannels.size(), 4);
    QCOMPARE(s.scopeSamples[0], QByteArray(reinterpret_cast<const char *>(samples.constData()), 24));
    // The zeros have the full length of three samples, so the trace keeps its declared size.
    QCOMPARE(s.scopeSamples[1], QByteArray(24, '\0'));
    QCOMPARE(s.scopeChannels[2].SamplePeriodPs, qint64(3000));
    QCOMPARE(s.scopeChannels[2].TriggerSample, 2);
    QCOMPARE(s.scopeChannels[2].SampleFormat, 8);
    QCOMPARE(s.scopeChannels[2].MilliVoltsPerLevel, 1000.0);
    QCOMPARE(s.scopeChannels[3].SampleBytes, 0);
    QCOMPARE(s.scopeChannels[3].SamplePeriodPs, qint64(0));

    const CURSOR_INFO &c = page.model.cursors.info;
    // Five cursors are valid. The first four stand at 5000, 10000, 15000 and 20000 ps; from the
    // fifth on the position is k x 500000000, which gives 2000000000 for k = 4.
    for (int k = 0; k < CURSOR_INFO::CursorCount; ++k) {
        QCOMPARE(int(c.fCursorValid[k]), k < 5 ? 1 : 0);
        QCOMPARE(c.i64CursorPos[k], k < 4 ? qint64(k + 1) * 5000 : qint64(k) * 500000000);
    }
}

void TestImportPageBuilder::resetStartsAfresh()
{
    ImportPageBuilder b;
    QVERIFY(b.AddLabel("OLD", 1, 0));
    QVERIFY(b.AppendRow(10, 1));
    b.AddWarning("left over");
    b.Reset();
    QCOMPARE(b.Labels().size(), 0);
    QCOMPARE(b.RowCount(), qint64(0));
    QCOMPARE(b.LastTime(), qint64(0));
    QVERIFY(b.Warnings().isEmpty());
    QVERIFY(b.AppendRow(5, 2));
    // The running time starts again from 0: had the earlier step of 10 survived, this row would
    // stand at 15.
    QCOMPARE(b.Store().TimestampAt(0), quint64(5));
}

void TestImportPageBuilder::unwritablePath()
{
    QTemporaryDir dir;
    ImportPageBuilder b;
    QVERIFY(b.AppendRow(1, 1));
    const QString path = dir.filePath("no/such/folder/page.VKW");
    QVERIFY(!b.WritePage(path, 1, 1));
    // The message has to name the page that could not be written.
    QVERIFY(b.ErrorString().contains(path));
    QVERIFY(!QFile::exists(path));
    // No missing folder is created on the way and no partial file is left in the directory.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

LUMIDEX_TEST_GUILESS_MAIN(TestImportPageBuilder)
#include "TestImportPageBuilder.moc"
