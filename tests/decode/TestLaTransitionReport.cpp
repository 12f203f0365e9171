/*
 * Builds short sampled waveforms and checks the report that lists the first sample and each later
 * change of the chosen labels. Fill turns a function of the sample number into a store, and
 * SetSource gives the report that store, the label records and a list of label indexes that ends
 * with -1. The tests then read rows back as cells, as sample numbers, through Search or from a
 * saved file. Expected rows follow from the sample function alone, one sample being 1000 ps.
 */
#include "TestSuites.h"

#include "decode/core/LaTransitionReport.h"
#include "waveform/core/WaveformStore.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <vector>

namespace {

// One record per sample, every 1000 ps; row(i) gives channels 0-15.
void Fill(WaveformStore &store, qint64 samples, const std::function<quint16(qint64)> &row)
{
    store.SetListKind(WaveformStore::ListKind::Ram);
    // Sixteen channels mean two bytes for each sample, low byte first: 0xABF0 is stored as F0, AB.
    // AppendRecords gets no row width, so the geometry has to be set before it.
    store.SetGeometry(16);
    std::vector<quint64> times(static_cast<size_t>(samples));
    std::vector<quint8> rows(static_cast<size_t>(samples) * 2);
    for (qint64 i = 0; i < samples; ++i) {
        times[size_t(i)] = quint64(i) * 1000;
        const quint16 r = row(i);
        rows[size_t(2 * i)] = quint8(r & 0xFF);
        rows[size_t(2 * i + 1)] = quint8(r >> 8);
    }
    store.AppendRecords(times.data(), rows.data(), samples);
}

// The records point into the arrays of the same object, so a copy would still refer to the arrays
// of the original. The fixture therefore builds it in place as a member.
struct Labels
{
    qint32 clk[1] = {0};
    qint32 bus[4] = {4, 5, 6, 7};
    qint32 wide[12] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    CHINFO records[4] = {};
    Labels()
    {
        const auto set = [](CHINFO &r, const char *name, int kind, qint32 *list, int count, int type) {
            qstrcpy(r.szLabelName, name);
            r.iLabelType = kind;
            r.piChList = list;
            r.iChCount = count;
            r.iValueType = type;
        };
        set(records[0], "CLK", LABEL_CHANNEL, clk, 1, 0);
        set(records[1], "NIB", LABEL_BUS, bus, 4, 8);
        set(records[2], "WIDE", LABEL_BUS, wide, 12, 0);
        set(records[3], "DEC", LABEL_DECODE, clk, 1, 0);
    }
};

// Opened without the Text flag, so the \r\n line ends reach the comparison unchanged. If the file
// cannot be opened the result is empty.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

class TestLaTransitionReport : public QObject
{
    Q_OBJECT

private:
    Labels m_labels;
    QTemporaryDir m_dir;

private slots:
    void testRowsCountEveryChange_data()
    {
        QTest::addColumn<int>("changes");
        QTest::addColumn<int>("rows");
        QTest::newRow("no change: the first sample") << 0 << 1;
        QTest::newRow("one change: and the change") << 1 << 2;
        QTest::newRow("three changes, the last shown") << 3 << 4;
    }
    void testRowsCountEveryChange()
    {
        QFETCH(int, changes);
        QFETCH(int, rows);
        WaveformStore store;
        // CLK toggles at samples 10, 20, ... (the other channels are noise
        // outside the chosen label).
        Fill(store, 100, [changes](qint64 i) {
            // The number of toggles stops growing at changes: with 3 changes, sample 35 and sample
            // 99 both give 3. Channel 3 flips at every sample and must not add rows, since no
            // chosen label uses it.
            const int toggles = int(qMin<qint64>(i / 10, changes));
            return quint16((toggles & 1) | ((i & 1) << 3));
        });
        LaTransitionReport report;
        const int list[] = {0, -1};
        report.SetSource(&store, m_labels.records, list, 0, false);
        QCOMPARE(report.rowCount(), rows);
        QCOMPARE(report.SampleOfRow(0), qint64(0));
        if (changes > 0)
            QCOMPARE(report.SampleOfRow(rows - 1), qint64(10 * changes));
        QAbstractItemModelTester tester(&report, QAbstractItemModelTester::FailureReportingMode::QtTest);
    }

    void testCheckpointsBoundTheScan()
    {
        WaveformStore store;
        // Channel 0 changes at every second sample: 25,000 changes.
        Fill(store, 50001, [](qint64 i) { return quint16((i / 2) & 1); });
        LaTransitionReport report;
        const int list[] = {0, -1};
        report.SetSource(&store, m_labels.records, list, 0, false);
        QCOMPARE(report.rowCount(), 25001);
        // Row n lies at sample 2n, so row 15000 is sample 30000 with the value 15000 & 1 = 0 and
        // the time 30000 * 1000 ps. The rows asked for lie far apart and deep in the list.
        QCOMPARE(report.SampleOfRow(10000), qint64(20000));
        QCOMPARE(report.SampleOfRow(15000), qint64(30000));
        QCOMPARE(report.SampleOfRow(25000), qint64(50000));
        QCOMPARE(report.data(report.index(15000, 1)).toString(), QString("0"));
        QCOMPARE(report.data(report.index(15000, 0), LaTransitionReport::TimeRole).toULongLong(),
                 quint64(30000000));
    }

    void testValueTexts()
    {
        WaveformStore store;
        // NIB (4 bits, type 8) reads 15; WIDE (12 bits, type 0) reads 0xABF.
        Fill(store, 4, [](qint64 i) { return i == 0 ? quint16(0) : quint16(0xABF0); });
        LaTransitionReport report;
        const int list[] = {1, 2, 3, -1};
        report.SetSource(&store, m_labels.records, list, 0, false);
        QCOMPARE(report.columnCount(), 4);
        QCOMPARE(report.headerData(0, Qt::Horizontal).toString(), QString("Timestamp"));
        QCOMPARE(report.rowCount(), 2);
        // The same bits read differently by value type: four set bits with type 8 give -1 as a
        // signed number, while type 0 gives hex. The first channel in a list is the lowest bit, so
        // 0xABF0 from channel 4 up reads ABF.
        QCOMPARE(report.data(report.index(1, 1)).toString(), QString("-1"));
        QCOMPARE(report.data(report.index(1, 2)).toString(), QString("ABF"));
        QCOMPARE(report.data(report.index(1, 0)).toString(), QString("1 ns"));
    }

    void testRowLimit()
    {
        WaveformStore store;
        Fill(store, 1000, [](qint64 i) { return quint16(i & 1); });
        LaTransitionReport report;
        report.SetMemoryBudgetKiB(1); // 64 rows
        const int list[] = {0, -1};
        report.SetSource(&store, m_labels.records, list, 0, false);
        QVERIFY(report.IsTruncated());
        QCOMPARE(report.rowCount(), 64);
        // The waveform would fill 1000 rows. The notice takes the last of the 64 places, so row 62
        // is the last one with data.
        QCOMPARE(report.data(report.index(63, 0)).toString(), QString("Max Row Exceeded"));
        QCOMPARE(report.data(report.index(63, 1)).toString(), QString("..."));
        QCOMPARE(report.data(report.index(62, 1)).toString(), QString("0"));
    }

    void testSave_data()
    {
        QTest::addColumn<bool>("csv");
        QTest::addColumn<int>("range"); // 0 all, 1 cursors, 2 columns
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("txt") << false << 0
                             << QByteArray(
                                    "Timestamp,CLK,NIB\r\n0ps,0,0\r\n3000ps,1,0\r\n5000ps,1,1\r\n7000ps,0,1");
        // The CSV form wraps each value as ="...", while the header stays plain. Neither form ends
        // the last row with a line end.
        QTest::newRow("csv") << true << 0
                             << QByteArray(
                                    "Timestamp,CLK,NIB\r\n=\"0ps\",=\"0\",=\"0\"\r\n=\"3000ps\",=\"1\",=\"0\""
                                    "\r\n=\"5000ps\",=\"1\",=\"1\"\r\n=\"7000ps\",=\"0\",=\"1\"");
        // Cursor A at 3500 falls between two changes, and the row in force at that time, from
        // 3000, is included. Cursor B lies exactly on the change at 5000, which is included too.
        QTest::newRow("txt between cursors")
            << false << 1 << QByteArray("Timestamp,CLK,NIB\r\n3000ps,1,0\r\n5000ps,1,1");
        QTest::newRow("txt columns") << false << 2 << QByteArray("CLK,NIB\r\n0,0\r\n1,0\r\n1,1\r\n0,1");
    }
    void testSave()
    {
        QFETCH(bool, csv);
        QFETCH(int, range);
        QFETCH(QByteArray, expected);
        WaveformStore store;
        // CLK rises at 3 and falls at 7, NIB bit 0 rises at 5.
        Fill(store, 10, [](qint64 i) { return quint16((i >= 3 && i < 7 ? 1 : 0) | (i >= 5 ? 0x10 : 0)); });
        LaTransitionReport report;
        const int list[] = {0, 1, -1};
        report.SetSource(&store, m_labels.records, list, 0, false);
        QCOMPARE(report.rowCount(), 4);
        ReportSaveOptions options;
        quint8 cursors[240] = {};
        const qint64 a = 3500, b = 5000;
        cursors[0] = cursors[1] = 1;
        std::memcpy(cursors + 32, &a, 8);
        std::memcpy(cursors + 40, &b, 8);
        options.cursorTable = cursors;
        options.isTransitionReport = true;
        if (range == 1) {
            options.saveRange = true;
            options.rangeKind = 0;
            options.from = 'A';
            options.to = 'B';
        } else if (range == 2) {
            // The columns are given in reverse, 2 to 1, and still come out as CLK,NIB. Column 0 is
            // outside the selection, so the timestamps are missing, and with from and to at 0 no
            // row is cut.
            options.saveRange = true;
            options.columnSelection = true;
            options.columnFrom = 2;
            options.columnTo = 1;
            options.rangeKind = 0;
            options.from = options.to = 0;
        }
        const QString path = m_dir.path() + "/t.txt";
        ReportJob job;
        QVERIFY(report.SaveReport(path, options, csv, &job));
        QCOMPARE(ReadAll(path), expected);
    }

    void testSearch()
    {
        WaveformStore store;
        Fill(store, 10, [](qint64 i) { return quint16(i >= 3 && i < 7 ? 1 : 0); });
        LaTransitionReport report;
        const int list[] = {0, -1};
        report.SetSource(&store, m_labels.records, list, 0, false);
        int column = -1;
        QCOMPARE(report.Search(0, -1, "1", false, column, 1), 1);
        QCOMPARE(column, 1);
        // Search writes the column it found into this variable, so it is set back to -1 first. The
        // second search starts at row 2 and finds row 1 before it; it matches the text on screen,
        // "3 ns", not the "3000ps" of a saved file.
        column = -1;
        QCOMPARE(report.Search(2, -1, "3 ns", true, column, 1), 1);
        QCOMPARE(column, 0);
    }

    void testLabelWithoutChannelsLeavesItEmpty()
    {
        WaveformStore store;
        Fill(store, 10, [](qint64) { return quint16(0); });
        CHINFO broken = m_labels.records[0];
        // The channel count stays at 1 while the list is null. SetSource then leaves the model
        // without rows and even without the timestamp column, and saving returns false.
        broken.piChList = nullptr;
        LaTransitionReport report;
        const int list[] = {0, -1};
        report.SetSource(&store, &broken, list, 0, false);
        QCOMPARE(report.rowCount(), 0);
        QCOMPARE(report.columnCount(), 0);
        QVERIFY(!report.SaveAsTxt(m_dir.path() + "/x.txt", ReportSaveOptions(), nullptr));
    }
};

LUMIDEX_TEST_GUILESS_MAIN(TestLaTransitionReport)
#include "TestLaTransitionReport.moc"
