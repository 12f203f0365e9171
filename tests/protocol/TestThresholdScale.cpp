// The threshold widget's ranges, presets and voltage texts.

#include "TestSuites.h"

#include "protocol/core/ThresholdScale.h"

#include <QtTest>

// Checks the conversion between millivolts and slider positions, along with the range and presets
// of each type. A position counts steps of 10 mV from the offset, so the millivolts are position *
// 10 + offset. SetType picks range, presets and number of decimals, and has to come before
// PositionFor and Text.
class TestThresholdScale : public QObject
{
    Q_OBJECT

private slots:
    void types_data();
    void types();
    void positions_data();
    void positions();
};

void TestThresholdScale::types_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("presets");
    QTest::addColumn<QString>("first");
    // A maximum of 1200 with offset -6000 spans -6 V to +6 V; 600 with offset 0 spans 0 V to 6 V.
    QTest::newRow("construction") << 0 << 1200 << -6000 << 3 << "Vcc 5V (Threshold 1.8V)";
    QTest::newRow("type 1") << 1 << 1200 << -6000 << 6 << "Vcc 5V   (Threshold 1.8V)";
    QTest::newRow("type 2") << 2 << 1200 << -6000 << 6 << "Vcc 5V   (Threshold 1.8V)";
    QTest::newRow("type 3") << 3 << 600 << 0 << 2 << "Vcc 3.3V (Threshold 1.5V)";
    QTest::newRow("type 5") << 5 << 600 << 0 << 6 << "Vcc 5V   (Threshold 1.8V)";
    QTest::newRow("type 4 keeps the construction range") << 4 << 1200 << -6000 << 3 << "Vcc 5V (Threshold 1.8V)";
}

void TestThresholdScale::types()
{
    QFETCH(int, type);
    QFETCH(int, maximum);
    QFETCH(int, offset);
    QFETCH(int, presets);
    QFETCH(QString, first);
    ThresholdScale scale;
    // Type 0 means the scale as constructed, without a SetType call.
    if (type)
        scale.SetType(type);
    QCOMPARE(scale.Maximum(), maximum);
    QCOMPARE(scale.Offset(), offset);
    QCOMPARE(scale.Step(), 10);
    QCOMPARE(scale.Presets().size(), presets);
    QCOMPARE(scale.Presets().first().text, first);
}

void TestThresholdScale::positions_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("millivolts");
    QTest::addColumn<bool>("inRange");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("text");
    QTest::newRow("1800 at construction") << 0 << 1800 << true << 780 << "1.800V";
    // (1605 + 6000) / 10 gives 760, and back again that is 1600 mV, so the odd 5 mV are lost.
    QTest::newRow("1605 under type 1") << 1 << 1605 << true << 760 << "1.60V";
    QTest::newRow("-450 under type 1") << 1 << -450 << true << 555 << "-0.45V";
    QTest::newRow("-6000 under type 1") << 1 << -6000 << true << 0 << "-6.00V";
    QTest::newRow("-100 under type 3") << 3 << -100 << false << 0 << "0.00V";
    QTest::newRow("6010 under type 5") << 5 << 6010 << false << 0 << "0.00V";
    // The offset is added before the division: 5995 / 10 is 599, or -10 mV. Dividing first would
    // give 600.
    QTest::newRow("-5 truncates toward zero") << 0 << -5 << true << 599 << "-0.010V";
}

void TestThresholdScale::positions()
{
    QFETCH(int, type);
    QFETCH(int, millivolts);
    QFETCH(bool, inRange);
    QFETCH(int, position);
    QFETCH(QString, text);
    ThresholdScale scale;
    scale.SetType(type);
    int p = -1;
    QCOMPARE(scale.PositionFor(millivolts, &p), inRange);
    // Out-of-range rows end here, so their position and text columns are not compared.
    if (!inRange)
        return;
    QCOMPARE(p, position);
    QCOMPARE(scale.Text(p), text);
}

LUMIDEX_TEST_GUILESS_MAIN(TestThresholdScale)
#include "TestThresholdScale.moc"
