/*
 * Runs the text exporter over a small fixed waveform and compares its output, size estimates and
 * value formatting with known texts. A Fixture holds the store, labels and a fake decoder, and
 * makes an exporter over them; a Job then carries the range, rate, flags and control pointers of
 * one export. The Write methods are checked through in-memory buffers and a failing device, and
 * the Save methods through real files, where a stopped or failed export must not damage an earlier
 * one.
 */
#include "TestSuites.h"

#include "waveform/core/WaveformTextExporter.h"

#include "FailDevice.h"
#include "SectionSamples.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A decoder with fixed rows.
class FakeDecoder : public DecodeExportSource
{
public:
    // The rows are expected in the order of their start times, because FirstResultTime reads the
    // first one.
    explicit FakeDecoder(QVector<DecodeExportRow> rows) : m_rows(std::move(rows)) {}
    bool HasResults() const override { return !m_rows.isEmpty(); }
    quint64 FirstResultTime() const override { return m_rows.isEmpty() ? 0 : m_rows[0].startPs; }
    // Puts the cursor back to the first row, so that one decoder can serve several exports.
    void RewindExport() override { m_next = 0; }
    // Copies the row at the cursor and moves on. At the end it returns false and leaves the
    // caller's row as it was.
    bool NextExportRow(DecodeExportRow &row) override
    {
        if (m_next >= m_rows.size())
            return false;
        row = m_rows[m_next++];
        return true;
    }

private:
    QVector<DecodeExportRow> m_rows;
    int m_next = 0;
};

// The small fixture of the expected texts: six records of 16 channels (two
// at the same time; one change only in a channel no label shows), two
// channel labels, a 4-bit bus and a decode label, trigger at 1000 ps.
struct Fixture
{
    // The decoder list runs parallel to the labels, with null for the three that are not decoded.
    // It holds a pointer to this object's own decoder, so a copied Fixture would still point into
    // the first one.
    Fixture()
    {
        store.SetGeometry(16);
        const quint64 ts[] = {0, 1000, 2000, 2000, 5000, 8000};
        // Two bytes a record, channels 0 to 7 in the first. The fourth record (02 01) and the
        // fifth (02 00) differ in channel 8 alone, which no label shows.
        const quint8 rows[] = {0x00, 0x00, 0x01, 0x00, 0x03, 0x00, 0x02, 0x01, 0x02, 0x00, 0x0F, 0x00};
        store.AppendRecords(ts, rows, 6);
        store.MapForReading();
        labels = {SectionSamples::label(LABEL_CHANNEL, "CH-00", {0}, false),
                  SectionSamples::label(LABEL_CHANNEL, "CH-01", {1}, false),
                  SectionSamples::label(LABEL_BUS, "Bus_[3:0]", {0, 1, 2, 3}, false),
                  SectionSamples::label(LABEL_DECODE, "BUS_SPI", {0, 1}, true)};
        labels[2].info.iValueType = 0;
        decoders = {nullptr, nullptr, nullptr, &decoder};
    }
    // The exporter works with a pointer to the fixture's decoder, so the Fixture must outlive it.
    WaveformTextExporter exporter()
    {
        return WaveformTextExporter(store, labels, decoders, 1000, true, 8000);
    }

    WaveformStore store;
    QVector<WaveformSection::Label> labels;
    // The first row starts at 1500 ps, between the records at 1000 and 2000, so decoded text and
    // channel changes do not share their start times.
    FakeDecoder decoder{{{1500, 4000, "ADDR 0x12"}, {4000, 8000, "DATA 0x34"}}};
    QVector<DecodeExportSource *> decoders;
};

// An unreadable file yields a text with its name, so the comparison fails and shows which file is
// missing, where an empty array could match an empty export.
QByteArray expected(const QString &name)
{
    QFile f(QStringLiteral(LUMIDEX_TEST_DATA_DIR "/waveform/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing " + name.toLatin1());
}

} // namespace

class TestWaveformTextExporter : public QObject
{
    Q_OBJECT

private slots:
    void exportsMatchExpectedText_data();
    void exportsMatchExpectedText();
    void hiddenChannelChangesWriteNoLine();
    void optionsShapeTheLines_data();
    void optionsShapeTheLines();
    void stateExportOfThreeRecordsWritesTwoLines();
    void estimates();
    void busValueText_data();
    void busValueText();
    void secondsField_data();
    void secondsField();
    void failedWriteIsReported();
    void failedOrStoppedExportKeepsTheOldFile();
    void keptUnfinishedExportReplacesTheFile();
};

void TestWaveformTextExporter::exportsMatchExpectedText_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("file");
    const int all = WaveformTextExporter::IncludeHeader | WaveformTextExporter::IncludeTime;
    QTest::newRow("transitional") << 0 << all << "export_transitional.txt";
    QTest::newRow("sample") << 1 << all << "export_sample.txt";
    QTest::newRow("state") << 2 << all << "export_state.txt";
    QTest::newRow("sample in seconds")
        << 1 << (all | WaveformTextExporter::TimeInSeconds) << "export_sample_seconds.txt";
}

void TestWaveformTextExporter::exportsMatchExpectedText()
{
    QFETCH(int, kind);
    QFETCH(int, flags);
    QFETCH(QString, file);
    Fixture f;
    WaveformTextExporter e = f.exporter();
    WaveformTextExporter::Job job;
    // 1 GHz puts the samples 1000 ps apart, on the same grid as the fixture's records.
    job.sampleRate = 1000000000;
    job.flags = flags;
    // Starts at -1, a value below any real progress, so the check at the end proves that the
    // export wrote to it.
    int progress = -1;
    job.progress = &progress;
    QByteArray text;
    QBuffer dev(&text);
    dev.open(QIODevice::WriteOnly);
    const bool ok = kind == 0   ? e.WriteTransText(dev, job)
                    : kind == 1 ? e.WriteSampleText(dev, job)
                                : e.WriteStateText(dev, job);
    QVERIFY(ok);
    QCOMPARE(text, expected(file));
    QVERIFY(progress >= 0);
}

void TestWaveformTextExporter::hiddenChannelChangesWriteNoLine()
{
    WaveformStore store;
    store.SetGeometry(16);
    const quint64 ts[] = {0, 10, 20};
    // Channel 0 is 1 in all three records. The second sets channel 15 (80 in the high byte) and
    // the third channel 10 (04), and neither has a label.
    const quint8 rows[] = {0x01, 0x00, 0x01, 0x80, 0x01, 0x04};
    store.AppendRecords(ts, rows, 3);
    store.MapForReading();
    WaveformTextExporter e(store, {SectionSamples::label(LABEL_CHANNEL, "CH-00", {0}, false)}, {}, 0, false,
                           20);
    WaveformTextExporter::Job job;
    job.sampleRate = 100000000000LL;
    job.flags = WaveformTextExporter::IncludeTime;
    QByteArray text;
    QBuffer dev(&text);
    dev.open(QIODevice::WriteOnly);
    QVERIFY(e.WriteTransText(dev, job));
    // One line for three records: the first gives the starting value, and the later ones would
    // repeat it.
    QCOMPARE(text, QByteArray("0,1\r\n"));
}

void TestWaveformTextExporter::optionsShapeTheLines_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QByteArray>("firstLines");
    // The trailing comma is the empty decode field, as the first decoded row starts at 1500 ps,
    // after both lines. The second line is the record 01 00: CH-00 is 1, CH-01 is 0, and the bus
    // reads 1.
    QTest::newRow("no header, no time") << 0 << QByteArray("0,0,0,\r\n1,0,1,\r\n");
    // Times count from the trigger at 1000 ps, so the record at 0 is written as -1000 and the one
    // at 1000 as 0.
    QTest::newRow("time only") << int(WaveformTextExporter::IncludeTime)
                               << QByteArray("-1000,0,0,0,\r\n0,1,0,1,\r\n");
    // Without the time flag the header has no time column either, which keeps its names above the
    // right values.
    QTest::newRow("header without time") << int(WaveformTextExporter::IncludeHeader)
                                         << QByteArray("CH-00,CH-01,Bus_[3:0],BUS_SPI\r\n0,0,0,\r\n");
}

void TestWaveformTextExporter::optionsShapeTheLines()
{
    QFETCH(int, flags);
    QFETCH(QByteArray, firstLines);
    Fixture f;
    WaveformTextExporter e = f.exporter();
    WaveformTextExporter::Job job;
    job.sampleRate = 1000000000;
    job.flags = flags;
    QByteArray text;
    QBuffer dev(&text);
    dev.open(QIODevice::WriteOnly);
    QVERIFY(e.WriteTransText(dev, job));
    QVERIFY2(text.startsWith(firstLines), text.constData());
}

void TestWaveformTextExporter::stateExportOfThreeRecordsWritesTwoLines()
{
    Fixture f;
    WaveformTextExporter e = f.exporter();
    WaveformTextExporter::Job job;
    // No record lies at 2500. The range has to take in the record before it, at 2000, whose value
    // still holds there; with those at 5000 and 8000 that makes three.
    job.start = 2500;
    job.end = 8000;
    job.flags = 0;
    QByteArray text;
    QBuffer dev(&text);
    dev.open(QIODevice::WriteOnly);
    QCOMPARE(f.store.RangeOf(job.start, job.end).count(), qint64(3));
    QVERIFY(e.WriteStateText(dev, job));
    // The state export writes one line fewer than the range has records.
    QCOMPARE(text.count("\r\n"), 2);
}

void TestWaveformTextExporter::estimates()
{
    Fixture f;
    // 13 + (1+3)/4+1 + (1+3)/4+1 + (4+3)/4+1 + (2+3)/4+1 = 21 characters a line.
    WaveformTextExporter e = f.exporter();
    // The largest value for both ends stands for the whole waveform, here six records.
    QCOMPARE(e.EstimateTransFileSize(~quint64(0), ~quint64(0)), quint64(21 * 6));
    // The estimate counts all three records of the range, although the state export writes two
    // lines for them, so it errs on the large side.
    QCOMPARE(e.EstimateStateFileSize(2500, 8000), quint64(21 * 3));
    // 8000 ps at one sample per 1000 ps gives 8 lines. The next case spans 4000 ps at 500 MHz, one
    // sample per 2000 ps, and gives 2.
    QCOMPARE(e.EstimateSampleFileSize(~quint64(0), ~quint64(0), 1000000000), quint64(8 * 21));
    QCOMPARE(e.EstimateSampleFileSize(2000, 6000, 500000000), quint64(2 * 21));
    WaveformTextExporter one(f.store, {SectionSamples::label(LABEL_CHANNEL, "CH-00", {0}, false)}, {}, 0,
                             false, 8000);
    // A single one-channel label leaves 13 + 2 = 15 characters a line.
    QCOMPARE(one.EstimateTransFileSize(~quint64(0), ~quint64(0)), quint64(15 * 6));
}

void TestWaveformTextExporter::busValueText_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("text");
    // Values are stored with the lowest byte first: bc 0a is 0x0ABC, and 12 bits make three hex
    // digits. The digit count follows from the width, so 5 in 8 bits is written as 05.
    QTest::newRow("hex 12 bits") << QByteArray::fromHex("bc0a") << 12 << 0 << "ABC";
    QTest::newRow("hex 8 bits") << QByteArray::fromHex("0500") << 8 << 0 << "05";
    // A width of -1 uses all the bytes passed in, here 16 bits.
    QTest::newRow("hex whole value") << QByteArray::fromHex("3412") << -1 << 0 << "1234";
    QTest::newRow("decimal") << QByteArray::fromHex("ff00") << 8 << 1 << "255";
    // Nine bits fill three octal digits, hence the padding to 007.
    QTest::newRow("octal padded") << QByteArray::fromHex("0700") << 9 << 2 << "007";
    QTest::newRow("binary") << QByteArray::fromHex("0500") << 4 << 3 << "0101";
    QTest::newRow("character") << QByteArray::fromHex("4100") << 8 << 4 << "'A'";
    QTest::newRow("control character") << QByteArray::fromHex("0d00") << 8 << 4 << "<CR>";
    QTest::newRow("space") << QByteArray::fromHex("2000") << 8 << 4 << "<Space>";
    QTest::newRow("delete") << QByteArray::fromHex("7f00") << 8 << 4 << "<DEL>";
    // 0xC8 is 200, outside the ASCII range, so it is written as hex without quotes.
    QTest::newRow("character out of range is hex") << QByteArray::fromHex("c800") << 8 << 4 << "C8";
    // The sign is the top bit of the bus width, not of the byte: 1111 in 4 bits is 15 - 16 = -1,
    // while 0111 in the next case stays 7.
    QTest::newRow("signed") << QByteArray::fromHex("0f00") << 4 << 8 << "-1";
    QTest::newRow("signed positive") << QByteArray::fromHex("0700") << 4 << 8 << "7";
    // At 64 bits the subtraction used for narrower buses would need 2 to the power of 64, which
    // does not fit a 64-bit integer, so this width is an edge case of its own.
    QTest::newRow("signed 64 bits") << QByteArray::fromHex("ffffffffffffffff") << 64 << 8 << "-1";
    QTest::newRow("decimal 64 bits") << QByteArray::fromHex("ffffffffffffffff") << 64 << 1
                                     << "18446744073709551615";
    // 80 bits do not fit a 64-bit integer, so the decimal format gives way to hex, written from
    // the last byte to the first.
    QTest::newRow("wide bus falls back to hex")
        << QByteArray::fromHex("0102030405060708090a") << 80 << 1 << "0A090807060504030201";
    QTest::newRow("unknown format is hex") << QByteArray::fromHex("ab00") << 8 << 6 << "AB";
}

void TestWaveformTextExporter::busValueText()
{
    QFETCH(QByteArray, value);
    QFETCH(int, width);
    QFETCH(int, format);
    QFETCH(QString, text);
    QCOMPARE(WaveformTextExporter::BusValueText(reinterpret_cast<const quint8 *>(value.constData()),
                                                value.size(), width, format),
             text);
}

void TestWaveformTextExporter::secondsField_data()
{
    QTest::addColumn<qint64>("ps");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("one microsecond") << qint64(1000000) << QByteArray("0.000001,");
    QTest::newRow("minus one and a half seconds") << qint64(-1500000000000LL) << QByteArray("-1.5,");
    // Trailing zeros of the fraction are dropped but the point stays, so whole seconds end in a
    // point and the field's comma.
    QTest::newRow("zero") << qint64(0) << QByteArray("0.,");
    QTest::newRow("two seconds") << qint64(2000000000000LL) << QByteArray("2.,");
    QTest::newRow("one picosecond") << qint64(1) << QByteArray("0.000000000001,");
    // The magnitude of this value does not fit a qint64, so negating it as a signed number would
    // overflow.
    QTest::newRow("most negative") << std::numeric_limits<qint64>::min()
                                   << QByteArray("-9223372.036854775808,");
}

void TestWaveformTextExporter::secondsField()
{
    QFETCH(qint64, ps);
    QFETCH(QByteArray, text);
    char buffer[64];
    const int n = WaveformTextExporter::FormatSecondsField(buffer, sizeof buffer, ps);
    QCOMPARE(QByteArray(buffer, n), text);
    // Room for three characters and the terminator. The result is the number of characters stored,
    // not the length the full text would need; it is 3 in every row because the shortest text,
    // such as 0., with its comma, has three.
    char small[4];
    QCOMPARE(WaveformTextExporter::FormatSecondsField(small, sizeof small, ps), 3);
    // This constructor reads up to the terminating zero, so the comparison also depends on the cut
    // text being terminated.
    QCOMPARE(QByteArray(small), text.left(3));
}

void TestWaveformTextExporter::failedWriteIsReported()
{
    Fixture f;
    WaveformTextExporter e = f.exporter();
    WaveformTextExporter::Job job;
    job.sampleRate = 1000000000;
    FailDevice dev(10);
    dev.open(QIODevice::WriteOnly);
    QVERIFY(!e.WriteSampleText(dev, job));
    QVERIFY(!e.ErrorString().isEmpty());
}

void TestWaveformTextExporter::failedOrStoppedExportKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("wave.txt");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("previous export\r\n");
    old.close();
    Fixture f;
    WaveformTextExporter e = f.exporter();
    WaveformTextExporter::Job job;
    job.sampleRate = 1000000000;
    // Stop is set before the export begins, which makes the outcome independent of timing. The job
    // holds pointers to both flags, so they must live until the export returns.
    std::atomic<bool> stop{true}, keep{false};
    job.stop = &stop;
    job.keepUnfinished = &keep;
    // A stopped export is not an error and returns true. With keep false its text is dropped and
    // the earlier file stays.
    QVERIFY(e.SaveSampleText(path, job));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("previous export\r\n"));
    old.close();
    // The stop flag is still set, yet a target in a missing folder has to be reported as a
    // failure.
    QVERIFY(!e.SaveSampleText(dir.filePath("missing/wave.txt"), job));
    QVERIFY(!e.ErrorString().isEmpty());
}

void TestWaveformTextExporter::keptUnfinishedExportReplacesTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("wave.txt");
    Fixture f;
    WaveformTextExporter e = f.exporter();
    WaveformTextExporter::Job job;
    job.sampleRate = 1000000000;
    std::atomic<bool> stop{true}, keep{true};
    job.stop = &stop;
    job.keepUnfinished = &keep;
    QVERIFY(e.SaveTransText(path, job));
    QFile f2(path);
    QVERIFY(f2.open(QIODevice::ReadOnly));
    // The flags were left at their defaults, so this also shows that a job includes the header and
    // the time unless told otherwise.
    QVERIFY(f2.readAll().startsWith("Timestamp,CH-00"));
}

LUMIDEX_TEST_GUILESS_MAIN(TestWaveformTextExporter)
#include "TestWaveformTextExporter.moc"
