/*
 * Checks ComputeChannelBudget and ChannelCountOf against tables of bus kind and rate index. Each
 * _data slot fills the rows, and Qt Test then runs the slot of the same name once per row.
 * budget() takes its channel count from ChannelCountOf, so a wrong count can fail both tests,
 * while channelCount() checks that lookup alone.
 */
#include "TestSuites.h"

#include "storage/core/ChannelBudget.h"

#include <QtTest>

// The channels left for secondary I/O lines per primary page, by bus and
// rate class, and whether a secondary NAND decode fits.
class TestChannelBudget : public QObject
{
    Q_OBJECT

private slots:
    void budget_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("rateIndex");
        QTest::addColumn<QVector<int>>("pairs"); // slot A, slot B for pages 0, 1, 2
        QTest::addColumn<bool>("nand");

        // N is 20, 20, 40, 64 for eMMC and SD, 24, 24, 48, 64 for NAND and UHS-II.
        QTest::newRow("eMMC 2 GHz") << 1 << 0 << QVector<int>{0, 4, 20, 0, 0, 20} << false;
        // A remainder below zero is kept, not clamped: on page 1 slot A takes 32 of 20 channels,
        // so slot B is 20 - 32 = -12.
        QTest::newRow("eMMC 1 GHz") << 1 << 1 << QVector<int>{32, 0, 32, -12, 32, 0} << true;
        QTest::newRow("eMMC 500 MHz") << 1 << 2 << QVector<int>{32, 4, 32, 32, 32, 32} << true;
        QTest::newRow("SD 250 MHz") << 4 << 3 << QVector<int>{32, 4, 32, 32, 32, 32} << true;
        QTest::newRow("NAND 2 GHz") << 2 << 0 << QVector<int>{0, 24, 24, 0, 0, 24} << true;
        QTest::newRow("NAND 1 GHz") << 2 << 1 << QVector<int>{32, -8, 32, -8, 32, -8} << true;
        QTest::newRow("NAND 500 MHz") << 2 << 2 << QVector<int>{32, 32, 32, 32, 32, 32} << true;
        QTest::newRow("UHS-II 2 GHz") << 3 << 0 << QVector<int>{24, 4, 0, 0, 0, 0} << true;
        QTest::newRow("UHS-II 1 GHz") << 3 << 1 << QVector<int>{32, 4, 0, 0, 0, 0} << true;
        QTest::newRow("no kind 2 GHz") << 0 << 0 << QVector<int>{0, 4, 20, 0, 0, 20} << false;
    }
    void budget()
    {
        QFETCH(int, kind);
        QFETCH(int, rateIndex);
        QFETCH(QVector<int>, pairs);
        QFETCH(bool, nand);

        static const quint64 rates[] = {2000000000ull, 1000000000ull, 500000000ull, 250000000ull};
        ChannelBudget budget;
        budget.sampleRate = rates[rateIndex];
        budget.kind = kind;
        // The same index must pick the rate and the count, or the budget mixes two rate classes.
        budget.channels = ChannelCountOf(rateIndex, kind);
        ComputeChannelBudget(budget);
        QVector<int> got;
        // Flattened as A, B per page to match the rows; since the comparison includes the length,
        // six values also mean exactly three pages.
        for (const ChannelBudget::SlotPair &p : budget.pages)
            got << p.slotA << p.slotB;
        QCOMPARE(got, pairs);
        QCOMPARE(budget.nandDecodeAllowed != 0, nand);
    }

    void channelCount_data()
    {
        QTest::addColumn<int>("rateIndex");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("count");
        QTest::newRow("eMMC 250 MHz") << 3 << 1 << 64;
        QTest::newRow("UHS-II 500 MHz") << 2 << 3 << 48;
        QTest::newRow("SD 500 MHz") << 2 << 4 << 40;
        // Index 4 is one past the last rate and -1 lies before the first; both must give 0.
        QTest::newRow("no such rate") << 4 << 1 << 0;
        QTest::newRow("negative rate index") << -1 << 2 << 0;
    }
    void channelCount()
    {
        QFETCH(int, rateIndex);
        QFETCH(int, kind);
        QFETCH(int, count);
        QCOMPARE(ChannelCountOf(rateIndex, kind), count);
    }
};

LUMIDEX_TEST_APPLESS_MAIN(TestChannelBudget)
#include "TestChannelBudget.moc"
