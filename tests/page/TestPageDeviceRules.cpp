/*
 * Checks the PageDeviceRules calculations with fixed inputs and expected results, without a page
 * or a device. Qt Test runs a slot once for each row that the slot of the same name ending in
 * _data has filled in, so the columns added there must match the names and types that QFETCH
 * reads. The delay table test has no rows: it calls the function several times on one pair of
 * buffers, so its steps depend on their order.
 */
#include "TestSuites.h"

#include "page/core/PageDeviceRules.h"

#include <QtTest>

// The page's arithmetic on device values.
class TestPageDeviceRules : public QObject
{
    Q_OBJECT

private slots:
    void modelCodes_data();
    void modelCodes();
    void rateArithmetic_data();
    void rateArithmetic();
    void delayTable();
    void rowMask_data();
    void rowMask();
};

void TestPageDeviceRules::modelCodes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("queryFailed");
    QTest::addColumn<int>("code");
    QTest::newRow("first name") << "LN4821E" << false << 100;
    QTest::newRow("case ignored") << "ln4821b+" << false << 101;
    // "LN4821B" is the start of "LN4821B+", so this row and the one above make sure that the two
    // names keep their own codes, 102 and 101.
    QTest::newRow("B before B+") << "LN4821B" << false << 102;
    QTest::newRow("second family") << "TM7350E" << false << 201;
    QTest::newRow("unknown") << "VK3203" << false << -200;
    QTest::newRow("third line only when the query failed") << "JX4821B" << false << -200;
    // The same name gives -200 in the row above: queryFailed decides which set of names is
    // recognised.
    QTest::newRow("third line") << "JX4821B" << true << 122;
    QTest::newRow("third line plus") << "jx4821b+" << true << 121;
    QTest::newRow("named line when the query failed") << "LN4821E" << true << -200;
}

void TestPageDeviceRules::modelCodes()
{
    QFETCH(QString, name);
    QFETCH(bool, queryFailed);
    QFETCH(int, code);
    QCOMPARE(PageDeviceRules::ModelCode(name, queryFailed), code);
}

void TestPageDeviceRules::rateArithmetic_data()
{
    QTest::addColumn<qint64>("rate");
    QTest::addColumn<int>("shift");
    QTest::addColumn<int>("factor");
    QTest::addColumn<int>("offset"); // AppendDelayOffset(rate, 1000, b = 0)
    // In these rows the offset is 62 shifted left by the shift column: 62 << 4 = 992 here, 62 << 0
    // = 62 at 4 GHz.
    QTest::newRow("200 MHz") << qint64(200000000) << 4 << 32 << 992;
    QTest::newRow("250 MHz") << qint64(250000000) << 4 << 32 << 992;
    // Between 200 and 300 MHz and no multiple of 250 MHz: rate / 300 MHz is
    // 0, taken as 1 so that the offset divides.
    QTest::newRow("225 MHz") << qint64(225000000) << 4 << 32 << 992;
    QTest::newRow("500 MHz") << qint64(500000000) << 3 << 32 << 496;
    QTest::newRow("1 GHz") << qint64(1000000000) << 2 << 32 << 248;
    QTest::newRow("2.4 GHz") << qint64(2400000000) << 1 << 32 << 124;
    QTest::newRow("4 GHz") << qint64(4000000000) << 0 << 32 << 62;
}

void TestPageDeviceRules::rateArithmetic()
{
    QFETCH(qint64, rate);
    QFETCH(int, shift);
    QFETCH(int, factor);
    QFETCH(int, offset);
    QCOMPARE(PageDeviceRules::GetRateShift(rate), shift);
    QCOMPARE(PageDeviceRules::GetRateFactor(rate), factor);
    // The 7 shows that the offset is added behind what the list already holds.
    QList<int> list{7};
    PageDeviceRules::AppendDelayOffset(rate, 1000, list, 0);
    QCOMPARE(list, (QList<int>{7, offset}));
    QCOMPARE(PageDeviceRules::GetMaxStateChannels(rate, false), 0);
    // The limit halves from 2 GHz on, so the 2.4 and 4 GHz rows expect 32 and the slower ones 64.
    QCOMPARE(PageDeviceRules::GetMaxStateChannels(rate, true), rate >= 2000000000 ? 32 : 64);
}

void TestPageDeviceRules::delayTable()
{
    qint32 in[PageDeviceRules::kDelayTableWords];
    for (int i = 0; i < PageDeviceRules::kDelayTableWords; ++i)
        in[i] = 0x1200 + (i % 2 ? 40 : 10); // odd words: low byte 40, even: 10
    qint32 out[PageDeviceRules::kDelayTableWords];
    // High rate: every tested word whose low byte is 4 to 254 is lowered.
    PageDeviceRules::AdjustDelayTable(out, in, 2400000000, false, true);
    QCOMPARE(out[1], in[1] - 4);   // byte 4
    QCOMPARE(out[3], in[3] - 4);   // byte 12
    // Its low byte is 10, inside 4 to 254, so it is the word's position that spares it.
    QCOMPARE(out[2], in[2]);       // byte 8 is not tested
    QCOMPARE(out[41], in[41] - 4); // byte 164 (k = 10)
    QCOMPARE(out[44], in[44]);
    // Low range below 2 GHz: only low bytes of 36 and more.
    PageDeviceRules::AdjustDelayTable(out, in, 1000000000, true, true);
    QCOMPARE(out[1], in[1] - 4);
    in[5] = 0x1210; // low byte 16
    PageDeviceRules::AdjustDelayTable(out, in, 1000000000, true, false);
    // 16 is below the 36 that the low range asks for, so the word stays as it is.
    QCOMPARE(out[5], in[5]);
    // Neither flag: a copy.
    PageDeviceRules::AdjustDelayTable(out, in, 1000000000, false, true);
    QVERIFY(std::equal(out, out + PageDeviceRules::kDelayTableWords, in));
}

void TestPageDeviceRules::rowMask_data()
{
    QTest::addColumn<int>("width");
    for (int width : {1, 2, 3, 4, 8, 16, 12})
        QTest::addRow("%d bytes", width) << width;
}

void TestPageDeviceRules::rowMask()
{
    QFETCH(int, width);
    quint8 target[16];
    quint8 mask[16];
    quint8 expected[16];
    // No mask byte has its whole high nibble set, while each target byte has. An AND therefore
    // changes each byte it touches, for example 0xF0 & 0x3C = 0x30, and both a missed byte and a
    // write past width show up.
    for (int i = 0; i < 16; ++i) {
        target[i] = quint8(0xF0 | i);
        mask[i] = quint8(0x3C + i * 7);
        // Worked out before the call, because RowMaskAnd changes target in place.
        expected[i] = i < width ? quint8(target[i] & mask[i]) : target[i];
    }
    PageDeviceRules::RowMaskAnd(target, mask, width);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(target), 16),
             QByteArray(reinterpret_cast<char *>(expected), 16));
}

LUMIDEX_TEST_MAIN(TestPageDeviceRules)
#include "TestPageDeviceRules.moc"
