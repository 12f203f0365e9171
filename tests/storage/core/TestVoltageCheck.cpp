/*
 * Checks that two limits, given in hundredths of a volt, turn into the expected 16-bit codes and
 * control word, and that such values print as short volt labels. Qt Test calls each _data function
 * first, then runs the matching test once per row.
 */
#include "TestSuites.h"

#include "storage/core/VoltageCheck.h"

#include <QtTest>

class TestVoltageCheck : public QObject
{
    Q_OBJECT

private slots:
    void codes_data();
    void codes();
    void labels_data();
    void labels();
};

void TestVoltageCheck::codes_data()
{
    QTest::addColumn<int>("firstLimit");
    QTest::addColumn<int>("secondLimit");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<quint32>("control");
    // 1024 counts per volt, left-aligned in 16 bits.
    QTest::newRow("1.80 V and 3.50 V") << 180 << 350 << true << 0x7330 << 0xE000 << quint32(10000);
    QTest::newRow("0 V") << 0 << 0 << true << 0 << 0 << quint32(10000);
    // 4.00 V is 4096 counts: one more than 12 bits hold.
    QTest::newRow("4.00 V saturates") << 400 << 399 << true << 0xFFF0 << 0xFF50 << quint32(10000);
    // The fraction of a count is dropped: 60 * 1024 / 100 = 614.4 becomes 614, which is 0x266, or
    // 0x2660 once shifted left by four bits.
    QTest::newRow("5.00 V saturates") << 500 << 60 << true << 0xFFF0 << 0x2660 << quint32(10000);
    QTest::newRow("largest limit") << 65535 << 0 << true << 0xFFF0 << 0 << quint32(10000);
    QTest::newRow("disabled keeps the control word") << 180 << 350 << false << 0xFFFF << 0 << quint32(4321);
}

void TestVoltageCheck::codes()
{
    QFETCH(int, firstLimit);
    QFETCH(int, secondLimit);
    QFETCH(bool, enabled);
    // Start values that no row expects for the codes, so an output left unwritten fails; 4321 is
    // what the disabled row wants to find again.
    quint16 first = 0x1111;
    quint16 second = 0x2222;
    quint32 control = 4321;
    QVERIFY(
        BuildVoltageCheckCodes(first, second, control, quint16(firstLimit), quint16(secondLimit), enabled));
    QTEST(int(first), "first");
    QTEST(int(second), "second");
    QTEST(control, "control");
}

void TestVoltageCheck::labels_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("150") << 150 << "1.5 V";
    QTest::newRow("200") << 200 << "2 V";
    QTest::newRow("275") << 275 << "2.75 V";
    QTest::newRow("0") << 0 << "0 V";
    QTest::newRow("60") << 60 << "0.6 V";
    QTest::newRow("5") << 5 << "0.05 V";
    QTest::newRow("500") << 500 << "5 V";
}

void TestVoltageCheck::labels()
{
    QFETCH(int, value);
    // Both functions must give the same text, trailing zeros dropped.
    QTEST(VoltageLabel(value), "text");
    QTEST(FormatVddLimitText(value), "text");
}

LUMIDEX_TEST_GUILESS_MAIN(TestVoltageCheck)
#include "TestVoltageCheck.moc"
