// The rules of the "Memory Usage" dialog: the percentage base, the memory of
// a percentage, the channel steps, the transitional channel list and the
// texts, with the bases that are unknown (0) and the counts that are absurd.

#include "TestSuites.h"

#include "lapage/core/LaMemoryConfig.h"

#include <QtTest>

// Works on LaMemoryConfig alone, without the dialog. The tables give one row per rule or limit,
// and the expected numbers are written out so that a change in rounding shows.
class TestLaMemoryConfig : public QObject
{
    Q_OBJECT
private slots:
    // The base is the device memory if known, else the budget, else nothing. Each row gives the
    // opening percentage, whether the slider is fixed, and the bytes for a chosen percentage.
    void memory_data()
    {
        QTest::addColumn<qint64>("deviceMemory");
        QTest::addColumn<qint64>("budgetKiB");
        QTest::addColumn<quint64>("memoryMiB");
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<qint64>("bytes");
        // 250 of 4000 MiB is 6.25 %, cut to 6, and 6 % of the base is 251658240 bytes.
        QTest::newRow("device memory, 250 MiB: 6 %") << qint64(4194304000) << qint64(0) << quint64(250) << 6
                                                     << false << 6 << qint64(251658240);
        // One hundredth of the base, 41943040 bytes, is the least that can be chosen.
        QTest::newRow("0 % counts as 1 %") << qint64(4194304000) << qint64(0) << quint64(250) << 6 << false << 0
                                           << qint64(41943040);
        QTest::newRow("device memory of 2 MiB: fixed at 100 %")
            << qint64(2097152) << qint64(0) << quint64(2) << 100 << true << 100 << qint64(2097152);
        // The budget counts KiB: 1024000 of them are 1048576000 bytes or 1000 MiB, of which 100
        // MiB is 10 %. The slider is fixed here although it does not open at 100.
        QTest::newRow("no device memory: the budget is the base")
            << qint64(0) << qint64(1024000) << quint64(100) << 10 << true << 100 << qint64(1048576000);
        // The chosen 50 % has no effect without a base, and the minimum is not halved either.
        QTest::newRow("no base at all: the 2 MiB minimum")
            << qint64(0) << qint64(0) << quint64(250) << 100 << true << 50 << qint64(2097152);
        // 4000 MiB of a 100 MiB device would be 4000 %, so the percentage is held at 100.
        QTest::newRow("more memory set than there is: 100 %")
            << qint64(104857600) << qint64(0) << quint64(4000) << 100 << false << 100 << qint64(104857600);
    }
    void memory()
    {
        QFETCH(qint64, deviceMemory);
        QFETCH(qint64, budgetKiB);
        QFETCH(quint64, memoryMiB);
        QFETCH(int, percent);
        QFETCH(bool, fixed);
        QFETCH(int, chosen);
        QFETCH(qint64, bytes);
        const LaMemoryConfig config(memoryMiB, 50, 16, 32, 4, deviceMemory, 500000000, budgetKiB);
        QCOMPARE(config.InitialPercent(), percent);
        QCOMPARE(config.MemorySliderFixed(), fixed);
        QCOMPARE(config.SelectedBytes(chosen), bytes);
    }

    // A text that needs an unknown value shows dashes and no made-up number. The time needs both a
    // base and a sample rate, the memory text just the base.
    void unknownBaseShowsDashes()
    {
        const LaMemoryConfig config(250, 50, 16, 32, 4, 0, 0, 0);
        QCOMPARE(config.MemoryText(50), QStringLiteral("---"));
        QCOMPARE(config.MemoryPerChannelText(50, 16), QStringLiteral("---"));
        QCOMPARE(config.RecordableTime(50, 16, false), QStringLiteral("---"));
        // A known base but no sample rate: no time either.
        const LaMemoryConfig noRate(250, 50, 16, 32, 4, 4194304000, 0, 0);
        QCOMPARE(noRate.RecordableTime(50, 16, false), QStringLiteral("---"));
        QVERIFY(noRate.MemoryText(50) != QStringLiteral("---"));
    }

    // Steps double from the minimum up to the maximum: 4, 8, 16, 32 are four steps. The initial
    // one is the first that reaches the given count, so 12 opens at index 2, which is 16.
    void channelSteps_data()
    {
        QTest::addColumn<int>("minChannels");
        QTest::addColumn<int>("maxChannels");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("initial");
        QTest::addColumn<bool>("choice");
        QTest::newRow("4 to 32, handed 12: opens at 16") << 4 << 32 << 12 << 4 << 2 << true;
        QTest::newRow("4 to 32, handed 32") << 4 << 32 << 32 << 4 << 3 << true;
        // 64 lies above the last step, 32, and the result is -1, which a caller must not use as a
        // slider position.
        QTest::newRow("count no step reaches") << 4 << 32 << 64 << 4 << -1 << true;
        QTest::newRow("equal minimum and maximum") << 16 << 16 << 16 << 1 << 0 << false;
        // Doubling from 0 would never get anywhere; from 1 the steps are 1, 2, 4, 8, and 2 is at
        // index 1.
        QTest::newRow("minimum 0 counts as 1") << 0 << 8 << 2 << 4 << 1 << true;
        // Crossed limits leave the single step 16, yet the choice still counts as open, because
        // only equal limits close it.
        QTest::newRow("maximum below minimum") << 16 << 8 << 16 << 1 << 0 << true;
    }
    void channelSteps()
    {
        QFETCH(int, minChannels);
        QFETCH(int, maxChannels);
        QFETCH(int, channels);
        QFETCH(int, steps);
        QFETCH(int, initial);
        QFETCH(bool, choice);
        const LaMemoryConfig config(250, 50, channels, maxChannels, minChannels, 4194304000, 500000000, 0);
        QCOMPARE(config.ChannelStepCount(), steps);
        QCOMPARE(config.InitialChannelStep(), initial);
        QCOMPARE(config.ChannelChoice(), choice);
        // The last step is the minimum doubled steps - 1 times: 4 << 3 is 32. qMax repeats the
        // rule that a minimum of 0 counts as 1, giving 1 << 3 = 8.
        QCOMPARE(config.ChannelsAtStep(steps - 1), qMax(1, minChannels) << (steps - 1));
    }

    void transitionalChannels()
    {
        LaMemoryConfig config(250, 50, 12, 32, 4, 4194304000, 500000000, 0);
        config.SetTransitionalChannels({8, 16, 32});
        // In 8, 16, 32 the first entry to reach 12 is 16, at index 1.
        QCOMPARE(config.InitialTransitionalStep(), 1);
        QCOMPARE(config.TransitionalChannelsAtStep(2), 32);
        // An index past the end of the list yields 0 channels.
        QCOMPARE(config.TransitionalChannelsAtStep(3), 0);
        config.SetTransitionalChannels({4, 8});
        QCOMPARE(config.InitialTransitionalStep(), 1); // none reaches 12: the last
        // Dashes again, though base and sample rate are both known: in transitional mode the time
        // is not given.
        QCOMPARE(config.RecordableTime(50, 16, true), QStringLiteral("---"));
    }

    void trigPosition()
    {
        // 5 is not among the positions offered, so it is raised to the lowest, 10; 70 is in the
        // list and stays. The list ends at 99 and not at 100.
        QCOMPARE(LaMemoryConfig(250, 5, 16, 32, 4, 0, 0, 0).InitialTrigPosition(), 10);
        QCOMPARE(LaMemoryConfig(250, 70, 16, 32, 4, 0, 0, 0).InitialTrigPosition(), 70);
        QCOMPARE(LaMemoryConfig::TriggerPositions(), (QList<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 99}));
    }

    // At most two decimals are kept, and zeros at the end go only after a decimal point, so 2000
    // stays whole. 0.125 is exact in binary and a true tie, which rounds up to 0.13.
    void trimmedNumber_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("1.50") << 1.5 << "1.5";
        QTest::newRow("2.00") << 2.0 << "2";
        QTest::newRow("2000") << 2000.0 << "2000";
        QTest::newRow("0.125") << 0.125 << "0.13";
    }
    void trimmedNumber()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(LaMemoryConfig::TrimmedNumber(value), text);
    }

    void texts()
    {
        // 240 MiB = 1920 Mb, over 16 channels 120 Mb each.
        const LaMemoryConfig config(250, 50, 16, 32, 4, 4194304000, 500000000, 0);
        // Mb here means megabits: 250 MiB times 8 is 2000. This text uses the memory as set, not
        // the rounded 6 % that gives 1920 below.
        QCOMPARE(config.InitialMemoryText(), QStringLiteral("2000 Mb"));
        QCOMPARE(config.MemoryText(6), QStringLiteral("1920 Mb"));
        QCOMPARE(config.MemoryPerChannelText(6, 16), QStringLiteral("120 Mb"));
        QVERIFY(!config.RecordableTime(6, 16, false).isEmpty());
    }
};

// Nothing in these rules needs a widget, so the test runs without a GUI application.
LUMIDEX_TEST_GUILESS_MAIN(TestLaMemoryConfig)
#include "TestLaMemoryConfig.moc"
