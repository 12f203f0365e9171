/*
 * Drives the measurement table model through its public calls and checks the texts, flags and
 * files it gives back. A report first gets the labels and the cursor table, then a waveform store
 * where results matter; setData picks types, labels and range ends, and StartCalcThread works out
 * the figures until IsBusy turns false. Labels, cursor bytes and store belong to the fixture and
 * are handed over by pointer, so they must outlive the reports that use them.
 */
#include "MeasStore.h"
#include "TestSuites.h"
#include "decode/core/LaMeasReport.h"
#include "waveform/core/vXDataStream.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

class TestLaMeasReport : public QObject
{
    Q_OBJECT

private:
    // The label records hold raw pointers to these two arrays, which is why the arrays live in the
    // fixture beside them and not in initTestCase.
    qint32 m_clk[1] = {0};
    qint32 m_data[1] = {1};
    CHINFO m_labels[2] = {};
    // Cursor table as raw bytes: a flag for each letter from offset 0, then 8-byte times from
    // offset 32. Twenty-six letters end at 32 + 8 * 26 = 240.
    quint8 m_cursors[240] = {};
    WaveformStore m_store;
    QTemporaryDir m_dir;

    // Expects a capital letter. For 'B' the flag goes to byte 1 and the time to bytes 40 to 47;
    // memcpy is used because a byte array promises no alignment for a 64-bit value.
    void SetCursor(char letter, qint64 time)
    {
        m_cursors[letter - 'A'] = 1;
        std::memcpy(m_cursors + 32 + 8 * (letter - 'A'), &time, 8);
    }

private slots:
    void initTestCase()
    {
        qstrcpy(m_labels[0].szLabelName, "CLK");
        m_labels[0].iLabelType = LABEL_CHANNEL;
        m_labels[0].iChCount = 1;
        m_labels[0].piChList = m_clk;
        qstrcpy(m_labels[1].szLabelName, "DATA");
        m_labels[1].iLabelType = LABEL_CHANNEL;
        m_labels[1].iChCount = 1;
        m_labels[1].piChList = m_data;
        // Twenty steps of 1000 ps put edges at 1000, 2000 and so on up to 20000. Cursors at 2500
        // and 8500 then enclose the six edges from 3000 to 8000, a count that
        // testCalculationAndCursorMoves relies on.
        FillMeasStore(m_store, ClockRecords(QVector<quint64>(20, 1000)));
        SetCursor('A', 2500);
        SetCursor('B', 8500);
    }

    void testModel()
    {
        LaMeasReport report;
        report.SetSampleData(m_labels, 2, m_cursors);
        QAbstractItemModelTester tester(&report, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(report.rowCount(), 33);
        QCOMPARE(report.columnCount(), 8);
        QCOMPARE(report.headerData(1, Qt::Horizontal).toString(), QString("Label Name A"));
        // The prompt is for the screen. SaveTextRole gives an empty string for the same cell,
        // which keeps the prompt out of a saved report.
        QCOMPARE(report.data(report.index(0, 0)).toString(), QString("Click to Add..."));
        QCOMPARE(report.data(report.index(0, 0), LaMeasReport::SaveTextRole).toString(), QString());
        QCOMPARE(report.flags(report.index(0, 1)), Qt::NoItemFlags);
        QCOMPARE(report.data(report.index(0, 6), Qt::SizeHintRole).toSize(), QSize(150, 0));
    }

    void testChoosingATypeFillsTheLabels()
    {
        LaMeasReport report;
        report.SetSampleData(m_labels, 2, m_cursors);
        // Type 11 compares two channels, so choosing it fills both label columns with the first
        // label and sets the range to the whole buffer.
        QVERIFY(report.setData(report.index(3, 0), 11));
        QCOMPARE(report.data(report.index(3, 0)).toString(), QString("Ch to Ch Rise Delay"));
        QCOMPARE(report.data(report.index(3, 1)).toString(), QString("CLK"));
        QCOMPARE(report.data(report.index(3, 2)).toString(), QString("CLK"));
        QCOMPARE(report.data(report.index(3, 3)).toString(), QString("Begin"));
        QCOMPARE(report.data(report.index(3, 4)).toString(), QString("End"));
        QCOMPARE(report.data(report.index(3, 5)).toString(), QString("Analyzing..."));
        QVERIFY(report.flags(report.index(3, 2)) & Qt::ItemIsEditable);
        // The value written is an index into the label array, so 1 picks DATA. The display text
        // gives the name back, EditorValueRole the index.
        report.setData(report.index(3, 2), 1);
        QCOMPARE(report.data(report.index(3, 2)).toString(), QString("DATA"));
        QCOMPARE(report.data(report.index(3, 2), LaMeasReport::EditorValueRole).toInt(), 1);
        QVERIFY(report.Timer()->isActive());
        QCOMPARE(report.Timer()->interval(), 1500);
    }

    // Writing the value a cell already holds must leave the timer as it is: a stopped one stays
    // stopped, and one started by ScheduleCalc keeps running.
    void testSameValueDoesNotRestartTheTimer()
    {
        LaMeasReport report;
        report.SetSampleData(m_labels, 2, m_cursors);
        report.setData(report.index(0, 0), 3);
        report.Timer()->stop();
        report.setData(report.index(0, 0), 3);
        QVERIFY(!report.Timer()->isActive());
        report.ScheduleCalc();
        report.setData(report.index(0, 0), 3);
        QVERIFY(report.Timer()->isActive());
    }

    void testCalculationAndCursorMoves()
    {
        LaMeasReport report;
        report.SetSampleData(m_labels, 2, m_cursors);
        report.SetWaveformStore(&m_store);
        report.setData(report.index(0, 0), 3); // edge count over the whole buffer
        report.setData(report.index(1, 0), 3);
        report.setData(report.index(1, 3), 1); // from cursor A
        report.setData(report.index(1, 4), 2); // to cursor B
        QCOMPARE(report.data(report.index(1, 3)).toString(), QString("Cursor A"));
        report.StartCalcThread();
        QVERIFY(report.IsBusy());
        // QTRY_VERIFY runs the event loop while it waits, so queued signals from another thread
        // can reach the report. A plain busy loop would hold them up.
        QTRY_VERIFY(!report.IsBusy());
        QCOMPARE(report.data(report.index(0, 7)).toString(), QString("20"));
        QCOMPARE(report.data(report.index(1, 7)).toString(), QString("6"));
        QCOMPARE(report.data(report.index(2, 7)).toString(), QString());
        QCOMPARE(report.data(report.index(0, 7), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));

        // Row 1 has cursors as its range ends and loses its result. Row 0 runs from Begin to End,
        // so its flag and its 20 stay.
        report.InvalidateCursorRows();
        QCOMPARE(report.Row(0).fCalculated, quint8(1));
        QCOMPARE(report.Row(1).fCalculated, quint8(0));
        QCOMPARE(report.data(report.index(1, 5)).toString(), QString("Analyzing..."));
        // The report reads the cursor bytes through the pointer it was given, so the next
        // calculation sees the new time without another SetSampleData. Up to 4500 there are just
        // the edges at 3000 and 4000, hence 2.
        SetCursor('B', 4500);
        report.StartCalcThread();
        QTRY_VERIFY(!report.IsBusy());
        QCOMPARE(report.data(report.index(1, 7)).toString(), QString("2"));
        QCOMPARE(report.data(report.index(0, 7)).toString(), QString("20"));
        // Puts cursor B back, because the other tests share this table.
        SetCursor('B', 8500);
    }

    void testMissingLabelTurnsGray()
    {
        LaMeasReport report;
        report.SetSampleData(m_labels, 2, m_cursors);
        report.SetWaveformStore(&m_store);
        report.setData(report.index(0, 0), 3);
        // The copies point to the same channel lists; just one name differs. The row still asks
        // for CLK, so it turns gray and yields dashes, although channel 0 is there under its new
        // name.
        CHINFO renamed[2] = {m_labels[0], m_labels[1]};
        qstrcpy(renamed[0].szLabelName, "SCL");
        report.SetSampleData(renamed, 2, m_cursors);
        QCOMPARE(report.data(report.index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
        report.StartCalcThread();
        QTRY_VERIFY(!report.IsBusy());
        QCOMPARE(report.data(report.index(0, 5)).toString(), QString("---"));
    }

    void testSaveReport()
    {
        LaMeasReport report;
        report.SetSampleData(m_labels, 2, m_cursors);
        report.setData(report.index(0, 0), 1);
        report.setData(report.index(1, 0), 12);
        const QString path = m_dir.path() + "/m.txt";
        ReportJob job;
        QVERIFY(report.SaveReport(path, &job));
        const double progress = job.Progress();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        // One header line and 32 rows. A line end after the last row would make split return a
        // 34th, empty item.
        QCOMPARE(lines.size(), 33);
        QCOMPARE(lines[0],
                 QByteArray("Measurement Type,Label Name A,Label Name B,From,To,Minimum,Maximum,Average"));
        QCOMPARE(lines[1], QByteArray("Period Time,CLK,,Begin,End,,,"));
        QCOMPARE(lines[2], QByteArray("Ch to Ch Fall Delay,CLK,CLK,Begin,End,,,"));
        for (int i = 3; i < 33; ++i)
            QCOMPARE(lines[i], QByteArray(",,,,,,,"));
        QVERIFY(qAbs(progress - 1.0) < 1e-9);
    }

    // The page-file block as the report reads it: the rows and the row count
    // come from the file only when the block is whole; a loaded table is
    // written back byte for byte.
    void testPageFilePiece_data()
    {
        QTest::addColumn<qint32>("magic");
        QTest::addColumn<qint32>("count");
        // -1: count whole rows; below -1: no rows, and that many bytes cut
        // off the header.
        QTest::addColumn<int>("rowBytes");
        QTest::addColumn<int>("result");
        const qint32 magic = MeasurementBlock::kMagic;
        QTest::newRow("32 rows") << magic << 32 << -1 << int(MeasurementBlock::Loaded);
        QTest::newRow("fewer rows") << magic << 2 << -1 << int(MeasurementBlock::Loaded);
        QTest::newRow("no rows") << magic << 0 << -1 << int(MeasurementBlock::Loaded);
        QTest::newRow("wrong magic") << qint32(1234) << 32 << -1 << int(MeasurementBlock::NoBlock);
        // All forty rows follow the header in this case, so the block is refused for a count above
        // 32 and not for a lack of bytes.
        QTest::newRow("more rows than the table") << magic << 40 << -1 << int(MeasurementBlock::Damaged);
        QTest::newRow("negative count") << magic << -2 << 0 << int(MeasurementBlock::Damaged);
        QTest::newRow("rows cut short") << magic << 2 << 88 + 40 << int(MeasurementBlock::Damaged);
        QTest::newRow("count cut short") << magic << 2 << -6 << int(MeasurementBlock::Damaged);
    }
    void testPageFilePiece()
    {
        QFETCH(qint32, magic);
        QFETCH(qint32, count);
        QFETCH(int, rowBytes);
        QFETCH(int, result);
        LaMeasReport source;
        source.SetSampleData(m_labels, 2, m_cursors);
        source.setData(source.index(0, 0), 5);
        source.setData(source.index(1, 0), 9);
        QByteArray bytes;
        {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            vXDataStream out(&buffer);
            // Save writes the full table itself, so this case checks reader and writer against
            // each other. The hand-made blocks allow counts and lengths that do not match.
            if (magic == MeasurementBlock::kMagic && count == 32) {
                QVERIFY(source.Save(out));
            } else {
                out << magic << count;
                QByteArray rows(rowBytes == -1 ? 88 * qMax(count, 0) : qMax(rowBytes, 0), 0);
                // Copies a row just when it fits whole. With 88 + 40 = 128 bytes row 0 goes in,
                // while row 1 would need 176 and its part stays zero.
                for (int r = 0; r < 2 && 88 * (r + 1) <= rows.size(); ++r)
                    std::memcpy(rows.data() + 88 * r, &source.Row(r), 88);
                out.writeRawData(rows.constData(), rows.size());
            }
        }
        if (rowBytes < -1)
            bytes.chop(-rowBytes); // into the count
        LaMeasReport target;
        // Attached before Load so that it also watches the row count change, for example from 33
        // rows to 3.
        QAbstractItemModelTester tester(&target, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Rows a damaged block must not overwrite.
        target.SetSampleData(m_labels, 2, m_cursors);
        target.setData(target.index(2, 0), 4);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        vXDataStream in(&buffer);
        QString error;
        QCOMPARE(int(target.Load(in, &error)), result);
        QCOMPARE(error.isEmpty(), result != MeasurementBlock::Damaged);
        const bool loaded = result == MeasurementBlock::Loaded;
        const int rows = loaded ? count : 32;
        QCOMPARE(target.Table().rowCount, rows);
        QCOMPARE(target.rowCount(), rows + 1);
        QCOMPARE(target.Row(0).iType, loaded && count >= 2 ? 5 : 0);
        QCOMPARE(target.Row(1).iType, loaded && count >= 2 ? 9 : 0);
        // Rows beyond a shorter table keep what they held; they are not shown.
        QCOMPARE(target.Row(2).iType, loaded && count > 2 ? 0 : 4);
        for (int r = 0; r < 32; ++r)
            QCOMPARE(target.Row(r).fCalculated, quint8(0));
        if (!loaded)
            return;
        QCOMPARE(target.flags(target.index(rows, 0)), Qt::NoItemFlags);
        QByteArray again;
        {
            QBuffer out(&again);
            out.open(QIODevice::WriteOnly);
            vXDataStream stream(&out);
            QVERIFY(target.Save(stream));
        }
        QCOMPARE(again.toHex(), bytes.toHex());
        const QString path = m_dir.path() + "/loaded.txt";
        // With no rows SaveReport returns false, so there is no file to read back. A null job is
        // accepted.
        QCOMPARE(target.SaveReport(path, nullptr), rows > 0);
        if (rows > 0) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll().split('\n').size(), rows + 1);
        }
    }

    void testStopDropsTheResults()
    {
        LaMeasReport report;
        report.SetSampleData(m_labels, 2, m_cursors);
        report.SetWaveformStore(&m_store);
        report.setData(report.index(0, 0), 3);
        report.StartCalcThread();
        QTRY_VERIFY(!report.IsBusy());
        // The calculation is already over here, yet StopCalc(true) still emits the signal once and
        // drops the finished result, so the row shows the waiting text again.
        QSignalSpy stop(&report, &LaMeasReport::sigForceStop);
        report.StopCalc(true);
        QCOMPARE(stop.size(), 1);
        QCOMPARE(report.data(report.index(0, 5)).toString(), QString("Analyzing..."));
    }
};

LUMIDEX_TEST_GUILESS_MAIN(TestLaMeasReport)
#include "TestLaMeasReport.moc"
