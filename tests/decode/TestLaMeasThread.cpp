/*
 * Feeds small hand-made waveforms to the measurement code and compares the result texts. A record
 * carries the type, the time range and the channels in, and the valid flag and the texts out. Most
 * tests call Calculate directly through Measure; the last one starts the real thread and takes the
 * record array back through Done. Times are in picoseconds.
 */
#include "MeasStore.h"
#include "TestSuites.h"
#include "decode/core/LaMeasThread.h"

#include <QtTest>

namespace {

LA_RUNTIME_MEAS_VAR Record(int type, quint64 start, quint64 end, int a = 0, int b = 1)
{
    LA_RUNTIME_MEAS_VAR r;
    r.iType = type;
    r.u64StartTime = start;
    r.u64EndTime = end;
    r.iChannelA = a;
    r.iChannelB = b;
    return r;
}

// Calculate runs here on the caller's thread, so the result is ready when it returns. The record
// is returned by value, and that copy is made before the local thread object is destroyed.
LA_RUNTIME_MEAS_VAR Measure(const WaveformStore &store, const LA_RUNTIME_MEAS_VAR &in)
{
    auto *records = new LA_RUNTIME_MEAS_VAR[1];
    records[0] = in;
    LaMeasThread thread;
    thread.SetRecords(records, 1, &store);
    thread.Calculate();
    return records[0];
}

} // namespace

class TestLaMeasThread : public QObject
{
    Q_OBJECT

private slots:
    void testClockCounts_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("average");
        QTest::newRow("edge count") << 3 << "20";
        // Ten rising edges enclose nine full periods, so cycles come out one lower than pulses.
        QTest::newRow("cycle count") << 4 << "9";
        QTest::newRow("positive pulse count") << 5 << "10";
        QTest::newRow("negative pulse count") << 6 << "10";
    }
    void testClockCounts()
    {
        QFETCH(int, type);
        QFETCH(QString, average);
        WaveformStore store;
        // 10 rising and 10 falling edges at 1000, 2000, ... 20000 ps.
        FillMeasStore(store, ClockRecords(QVector<quint64>(20, 1000)));
        const LA_RUNTIME_MEAS_VAR r = Measure(store, Record(type, 500, 20500));
        QCOMPARE(r.fValid, quint8(1));
        QCOMPARE(r.strAvg, average);
        // A count is a single figure: it goes into the average, and the minimum stays at dashes.
        QCOMPARE(r.strMin, QString("---"));
    }

    void testPulseBeforeTheRange()
    {
        WaveformStore store;
        // High from 0 to 3000, low to 5000, high to 6000, low after.
        FillMeasStore(store, {{0, 1}, {3000, 0}, {5000, 1}, {6000, 0}, {10000, 0}});
        // The first pulse began before the range, so its width is not measured. The pulse from
        // 5000 to 6000 remains, which gives 1ns and the position 5000.
        const LA_RUNTIME_MEAS_VAR width = Measure(store, Record(9, 1000, 9000));
        QCOMPARE(width.fValid, quint8(1));
        QCOMPARE(width.strAvg, QString("1ns"));
        QCOMPARE(width.strMax, QString("1ns"));
        QCOMPARE(width.i64MaxPos, qint64(5000));
        // Counting differs from measuring: the pulse that ends at 3000 inside the range counts
        // although its start lies outside, so the result is 2.
        const LA_RUNTIME_MEAS_VAR count = Measure(store, Record(5, 1000, 9000));
        QCOMPARE(count.strAvg, QString("2"));
    }

    void testAlternatingPeriods()
    {
        WaveformStore store;
        QVector<quint64> halves;
        for (int i = 0; i < 6; ++i)
            halves << 500000 << 500000 << 625000 << 625000;
        // Two halves of 500000 make a period of 1us, two of 625000 one of 1.250us. The expected
        // limits depend on where a cycle is cut: half a cycle later each period would be 500000 +
        // 625000, or 1.125us. The highest frequency belongs to the shortest period.
        FillMeasStore(store, ClockRecords(halves));
        const LA_RUNTIME_MEAS_VAR f =
            Measure(store, Record(2, 1, store.TimestampAt(store.RecordCount() - 1)));
        QCOMPARE(f.fValid, quint8(1));
        QCOMPARE(f.strMax, QString("1MHz"));
        QCOMPARE(f.strMin, QString("800KHz"));
        const LA_RUNTIME_MEAS_VAR p =
            Measure(store, Record(1, 1, store.TimestampAt(store.RecordCount() - 1)));
        QCOMPARE(p.strMin, QString("1us"));
        QCOMPARE(p.strMax, QString("1.250us"));
    }

    void testDutyCycle()
    {
        WaveformStore store;
        QVector<quint64> halves;
        for (int i = 0; i < 5; ++i)
            halves << 250 << 750;
        FillMeasStore(store, ClockRecords(halves));
        // Low for 250 ps, high for 750 ps.
        const LA_RUNTIME_MEAS_VAR r = Measure(store, Record(7, 1, 5500));
        QCOMPARE(r.fValid, quint8(1));
        QCOMPARE(r.strAvg, QString("75%"));
        const LA_RUNTIME_MEAS_VAR n = Measure(store, Record(8, 1, 5500));
        QCOMPARE(n.strAvg, QString("25%"));
    }

    void testDelays_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("maximum");
        // A rises at 1000 and 5000, B rises at 1000 (with A) and 5300; A falls
        // at 3000 and B falls at 3400.
        QTest::newRow("rise to rise, one simultaneous") << 11 << "0ps"
                                                        << "300ps";
        QTest::newRow("fall to fall") << 12 << "400ps"
                                      << "400ps";
        QTest::newRow("rise to fall") << 13 << "2.400ns"
                                      << "2.400ns";
    }
    void testDelays()
    {
        QFETCH(int, type);
        QFETCH(QString, minimum);
        QFETCH(QString, maximum);
        WaveformStore store;
        // Bit 0 is channel A and bit 1 is channel B. For rise to fall, A at 1000 pairs with B at
        // 3400, giving 2.400ns; the rise at 5000 finds no later fall of B and adds nothing.
        FillMeasStore(store, {{0, 0}, {1000, 3}, {3000, 2}, {3400, 0}, {5000, 1}, {5300, 3}, {8000, 3}});
        const LA_RUNTIME_MEAS_VAR r = Measure(store, Record(type, 500, 7000));
        QCOMPARE(r.fValid, quint8(1));
        QCOMPARE(r.strMin, minimum);
        QCOMPARE(r.strMax, maximum);
    }

    void testNoChangeIsNotValid_data()
    {
        QTest::addColumn<int>("type");
        for (int t = 1; t <= 15; ++t)
            QTest::newRow(qPrintable(QString::number(t))) << t;
    }
    void testNoChangeIsNotValid()
    {
        QFETCH(int, type);
        WaveformStore store;
        FillMeasStore(store, {{0, 0}, {1000, 0}, {5000, 0}});
        LA_RUNTIME_MEAS_VAR in = Record(type, 0, 5000);
        // The marker shows that a record without a result keeps its old texts. This holds for the
        // counting types too: a flat channel gives an invalid record, not a count of 0.
        in.strMin = "untouched";
        const LA_RUNTIME_MEAS_VAR r = Measure(store, in);
        QCOMPARE(r.fValid, quint8(0));
        QCOMPARE(r.strMin, QString("untouched"));
    }

    void testMissingLabelGivesNothing()
    {
        WaveformStore store;
        FillMeasStore(store, ClockRecords(QVector<quint64>(6, 1000)));
        // Type 3 on channel 0 of such a waveform gives 6, so it is the channel number, -1 or 40,
        // that makes these records invalid.
        QCOMPARE(Measure(store, Record(3, 0, 9000, -1)).fValid, quint8(0));
        QCOMPARE(Measure(store, Record(3, 0, 9000, 40)).fValid, quint8(0));
    }

    void testThreadHandsTheRecordsBack()
    {
        WaveformStore store;
        FillMeasStore(store, ClockRecords(QVector<quint64>(6, 1000)));
        auto *records = new LA_RUNTIME_MEAS_VAR[2];
        records[0] = Record(3, 0, 9000);
        records[1] = Record(0, 0, 9000);
        auto *thread = new LaMeasThread;
        thread->SetRecords(records, 2, &store);
        LA_RUNTIME_MEAS_VAR *got = nullptr;
        int count = 0;
        // With this object as context the lambda runs in the test's own thread, from the event
        // loop that QTRY_VERIFY keeps going, so got and count need no lock.
        connect(thread, &LaMeasThread::Done, this, [&](LA_RUNTIME_MEAS_VAR *r, int n) {
            got = r;
            count = n;
        });
        connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        thread->start();
        QTRY_VERIFY(got);
        // The record with type 0 is handed back as well; the array keeps its length and order.
        QCOMPARE(count, 2);
        QCOMPARE(got[0].strAvg, QString("6"));
        // Whoever receives Done owns the array, which was made with new[] and so needs delete[].
        delete[] got;
    }
};

LUMIDEX_TEST_GUILESS_MAIN(TestLaMeasThread)
#include "TestLaMeasThread.moc"
