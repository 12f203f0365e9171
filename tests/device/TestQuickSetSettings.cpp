/*
 * Checks the two steps that follow a QuickSet choice, both driven by the same option bits. Merge()
 * combines recommended and current settings in place, field by field, and ResultOf() turns the
 * bits into the result number. Both are called as static functions and need neither a dialog nor a
 * device.
 */
#include "TestSuites.h"

#include "device/core/QuickSetSettings.h"

#include <QtTest>

class TestQuickSetSettings : public QObject
{
    Q_OBJECT

private slots:
    void mergeTakesTheChosenSide_data();
    void mergeTakesTheChosenSide();
    void resultOfTheChoice_data();
    void resultOfTheChoice();
};

void TestQuickSetSettings::mergeTakesTheChosenSide_data()
{
    QTest::addColumn<int>("options");
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<qint64>("threshold15");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("trigger");

    // Bit 0x1 picks the recommended rate, 0x2 the thresholds, 0x4 the slot and 0x8 the trigger.
    // 0x10F has all four, so each expected value is the recommended one.
    QTest::newRow("everything recommended") << 0x10F << quint64(2400000000) << qint64(850) << 1 << 16;
    QTest::newRow("only the slot (always set)") << 0x4 << quint64(200000000) << qint64(1600) << 1 << 1;
    // The sum is 0xD: rate, slot and trigger are recommended, and the thresholds stay at the
    // current 1600.
    QTest::newRow("rate and trigger") << 0x4 + 0x1 + 0x8 << quint64(2400000000) << qint64(1600) << 1 << 16;
    QTest::newRow("thresholds only") << 0x4 + 0x2 << quint64(200000000) << qint64(850) << 1 << 1;
    QTest::newRow("without the slot bit the current slot stays")
        << 0 << quint64(200000000) << qint64(1600) << 0 << 1;
}

void TestQuickSetSettings::mergeTakesTheChosenSide()
{
    QFETCH(int, options);
    QFETCH(quint64, rate);
    QFETCH(qint64, threshold15);
    QFETCH(int, slot);
    QFETCH(int, trigger);

    // The two sides differ in each field, so every expected value tells which side it came from.
    QuickSetSettings recommended;
    recommended.sampleRate = 2400000000;
    for (qint64 &t : recommended.thresholds)
        t = 850;
    recommended.triggerType = 16;
    recommended.probeSlot = 1;
    QuickSetSettings current;
    current.sampleRate = 200000000;
    for (qint64 &t : current.thresholds)
        t = 1600;
    current.triggerType = 1;
    current.probeSlot = 0;
    current.transitionalStorage = 1;

    // The first argument is both input and output: fields whose bit is clear are overwritten with
    // the current values.
    QuickSetSettings::Merge(recommended, current, options);
    QCOMPARE(recommended.sampleRate, rate);
    QCOMPARE(recommended.thresholds[0], threshold15);
    // The first and the sixteenth threshold are compared, as one bit has to switch the whole array
    // and not just the first pod.
    QCOMPARE(recommended.thresholds[15], threshold15);
    QCOMPARE(int(recommended.probeSlot), slot);
    QCOMPARE(recommended.triggerType, trigger);
    // The flag is the page's result, never merged.
    QCOMPARE(int(recommended.transitionalStorage), 0);
}

void TestQuickSetSettings::resultOfTheChoice_data()
{
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("result");
    // The result starts at 1. Without 0x100 it gains 4 for append, with it 2 for overwrite, and
    // 0x200 adds 128. The low bits do not count: 0x30F gives 1 + 2 + 128 = 131.
    QTest::newRow("append") << 0x4 << 1 + 4;
    QTest::newRow("overwrite") << 0x104 << 1 + 2;
    QTest::newRow("overwrite with transitional storage") << 0x30F << 1 + 2 + 128;
    QTest::newRow("append with transitional storage") << 0x204 << 1 + 4 + 128;
}

void TestQuickSetSettings::resultOfTheChoice()
{
    QFETCH(int, options);
    QFETCH(int, result);
    QCOMPARE(QuickSetSettings::ResultOf(options), result);
}

LUMIDEX_TEST_APPLESS_MAIN(TestQuickSetSettings)
#include "TestQuickSetSettings.moc"
