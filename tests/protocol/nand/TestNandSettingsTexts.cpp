// The NAND page's captions from a stored trigger condition and busy-time
// limit, and the pattern texts they and the dialogs share.

#include "TestSuites.h"

#include "protocol/nand/core/NANDLayout.h"
#include "protocol/nand/core/NandSettingsTexts.h"
#include "protocol/nand/core/cNANDParam.h"

#include <QtTest>

using namespace NANDLayout;

namespace {

// Bytes of an address or data field, the first the lowest.
void SetArray(cNANDParam &param, int offset, const QList<int> &values)
{
    // Elements sit 4 bytes apart, one int per address byte or data word: {0x45, 0x23, 0x01} goes
    // to offset, offset + 4 and offset + 8. A list of three leaves the fourth slot as the new
    // param set it.
    for (int i = 0; i < values.size(); ++i)
        param.SetInt(offset + 4 * i, values[i]);
}

} // namespace

// QtTest calls a slot's _data partner first and then runs the slot once per row of the table it
// filled. The two are paired by name, and each QFETCH must repeat the column's name and type, so
// rename or retype both sides together.
class TestNandSettingsTexts : public QObject
{
    Q_OBJECT

private slots:
    void patternTexts_data();
    void patternTexts();
    void readPattern_data();
    void readPattern();
    void triggerSummary_data();
    void triggerSummary();
    void busyTimeText_data();
    void busyTimeText();
};

// The mask picks the notation: a hex digit is shown when its four bits are all cared for, X when
// none is. One digit with a mix, as under mask 0xFE, turns the whole text binary.
void TestNandSettingsTexts::patternTexts_data()
{
    QTest::addColumn<quint64>("value");
    QTest::addColumn<quint64>("mask");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("text");
    QTest::newRow("full byte") << quint64(0x70) << quint64(0xFF) << 8 << "70h";
    QTest::newRow("low nibble free") << quint64(0x70) << quint64(0xF0) << 8 << "7Xh";
    QTest::newRow("one bit free") << quint64(0x70) << quint64(0xFE) << 8 << "0111000Xb";
    QTest::newRow("nothing cared") << quint64(0x5A) << quint64(0) << 8 << "XXh";
    // Value bits without their care bit are not shown.
    QTest::newRow("value outside mask") << quint64(0xFFFF) << quint64(0x00FF) << 16 << "XXFFh";
    QTest::newRow("24-bit row") << quint64(0x0012) << quint64(0xFFFF) << 24 << "XX0012h";
}

void TestNandSettingsTexts::patternTexts()
{
    QFETCH(quint64, value);
    QFETCH(quint64, mask);
    QFETCH(int, bits);
    QFETCH(QString, text);
    QCOMPARE(NandPatternText(value, mask, bits), text);
}

// The reverse direction. A refused text gives value 0 and mask 0, the same as an empty one, so a
// caller sees a pattern that cares for no bit.
void TestNandSettingsTexts::readPattern_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bits");
    QTest::addColumn<quint64>("value");
    QTest::addColumn<quint64>("mask");
    QTest::newRow("hex") << "70h" << 8 << quint64(0x70) << quint64(0xFF);
    QTest::newRow("hex lower case") << "7xh" << 8 << quint64(0x70) << quint64(0xF0);
    QTest::newRow("binary") << "0111000Xb" << 8 << quint64(0x70) << quint64(0xFE);
    QTest::newRow("decimal") << "112" << 8 << quint64(0x70) << quint64(0xFF);
    QTest::newRow("empty") << "" << 8 << quint64(0) << quint64(0);
    QTest::newRow("invalid") << "G1h" << 8 << quint64(0) << quint64(0);
    QTest::newRow("not Latin-1") << QString::fromUtf8("\u00e97h") << 8 << quint64(0) << quint64(0);
    // Far more digits than 16 bits or a quint64 can hold, in decimal here and in binary below;
    // wrapping to some low bits would show as a wrong value.
    QTest::newRow("200 characters") << QString(200, QLatin1Char('1')) << 16 << quint64(0) << quint64(0);
    QTest::newRow("200 binary digits")
        << QString(199, QLatin1Char('1')) + QLatin1Char('b') << 16 << quint64(0) << quint64(0);
    // The leading 7 must not be kept once the G makes the text unreadable.
    QTest::newRow("decimal after a stray digit") << "7Gh" << 8 << quint64(0) << quint64(0);
    // 0x1FF needs nine bits; it is refused, not cut down to 0xFF.
    QTest::newRow("too wide") << "1FFh" << 8 << quint64(0) << quint64(0);
    // Length alone is no reason to refuse: 198 zeros and a 1 still fit 16 bits. The mask is held
    // to the field's width, 0xFFFF, however many digits were given.
    QTest::newRow("200 characters, leading zeros")
        << QString(198, QLatin1Char('0')) + "1b" << 16 << quint64(1) << quint64(0xFFFF);
}

void TestNandSettingsTexts::readPattern()
{
    QFETCH(QString, text);
    QFETCH(int, bits);
    QFETCH(quint64, value);
    QFETCH(quint64, mask);
    // Starting from 1 shows that NandReadPattern writes both results on refusal too; outputs left
    // untouched would fail the zero rows.
    quint64 v = 1, m = 1;
    NandReadPattern(text, bits, &v, &m);
    QCOMPARE(v, value);
    QCOMPARE(m, mask);
}

// What counts as set is decided by the masks, not the values: command 00h with mask 0xFF is a
// condition, while zeros in both give none.
void TestNandSettingsTexts::triggerSummary_data()
{
    QTest::addColumn<quint32>("cmdValue");
    QTest::addColumn<quint32>("cmdMask");
    QTest::addColumn<bool>("row3Byte");
    QTest::addColumn<QList<int>>("row");
    QTest::addColumn<QList<int>>("rowMask");
    QTest::addColumn<bool>("colOn");
    QTest::addColumn<QList<int>>("col");
    QTest::addColumn<QList<int>>("colMask");
    QTest::addColumn<bool>("x8");
    QTest::addColumn<QList<int>>("data");
    QTest::addColumn<QList<int>>("dataMask");
    QTest::addColumn<QString>("summary");
    const QList<int> none{0, 0, 0, 0};
    QTest::newRow("command") << 0x00u << 0xFFu << true << none << none << false << none << none << true
                             << none << none << "CMD:00h";
    // 0xF3 frees bits 2 and 3, so 0x70 reads 0111 XX00.
    QTest::newRow("command partly cared") << 0x70u << 0xF3u << true << none << none << false << none << none
                                          << true << none << none << "CMD:0111XX00b";
    // The command hides every other condition.
    QTest::newRow("command over address")
        << 0x60u << 0xFFu << true << QList<int>{0x45, 0x23, 0x01} << QList<int>{0xFF, 0xFF, 0xFF} << false
        << none << none << true << none << none << "CMD:60h";
    // The lowest byte comes first in the list but last in the text: 45 23 01 reads 012345h.
    QTest::newRow("row") << 0u << 0u << true << QList<int>{0x45, 0x23, 0x01} << QList<int>{0xFF, 0xFF, 0xFF}
                         << false << none << none << true << none << none << "ADDR:012345h";
    QTest::newRow("row and column") << 0u << 0u << true << QList<int>{0x45, 0x23, 0x01}
                                    << QList<int>{0xFF, 0xFF, 0xFF} << true << QList<int>{0x00, 0x08}
                                    << QList<int>{0xFF, 0xFF} << true << none << none << "ADDR:0123450800h";
    // Mask 0x0F leaves the upper nibble of the fourth byte free, hence X2 in front of 012345.
    QTest::newRow("4-byte row") << 0u << 0u << false << QList<int>{0x45, 0x23, 0x01, 0x02}
                                << QList<int>{0xFF, 0xFF, 0xFF, 0x0F} << false << none << none << true << none
                                << none << "ADDR:X2012345h";
    QTest::newRow("column only") << 0u << 0u << true << none << none << true << QList<int>{0x00, 0x08}
                                 << QList<int>{0xFF, 0xFF} << true << none << none << "ADDR:XXXXXX0800h";
    // A column that is off counts for nothing, whatever its bytes.
    QTest::newRow("column off") << 0u << 0u << true << none << none << false << QList<int>{0x00, 0x08}
                                << QList<int>{0xFF, 0xFF} << true << none << none << "Any Command";
    QTest::newRow("data x8") << 0u << 0u << true << none << none << false << none << none << true
                             << QList<int>{0xA5, 0, 0, 0} << QList<int>{0xFF, 0, 0, 0}
                             << "DATA:A5h XXh XXh XXh ";
    // Word four with mask 0xFF0F frees the third digit of 1234h, which gives 12X4h. The blank
    // after the last value belongs to the text.
    QTest::newRow("data x16") << 0u << 0u << true << none << none << false << none << none << false
                              << QList<int>{0, 0, 0, 0x1234} << QList<int>{0, 0, 0, 0xFF0F}
                              << "DATA:XXXXh XXXXh XXXXh 12X4h ";
    QTest::newRow("nothing") << 0u << 0u << true << none << none << false << none << none << true << none
                             << none << "Any Command";
}

void TestNandSettingsTexts::triggerSummary()
{
    QFETCH(quint32, cmdValue);
    QFETCH(quint32, cmdMask);
    QFETCH(bool, row3Byte);
    QFETCH(QList<int>, row);
    QFETCH(QList<int>, rowMask);
    QFETCH(bool, colOn);
    QFETCH(QList<int>, col);
    QFETCH(QList<int>, colMask);
    QFETCH(bool, x8);
    QFETCH(QList<int>, data);
    QFETCH(QList<int>, dataMask);
    QFETCH(QString, summary);

    cNANDParam param;
    param.SetWord(kTrigCmdValueOffset, cmdValue);
    param.SetWord(kTrigCmdMaskOffset, cmdMask);
    param.SetByte(kTrigRowAddr3ByteOffset, row3Byte ? 1 : 0);
    SetArray(param, kTrigRowAddrOffset, row);
    SetArray(param, kTrigRowAddrMaskOffset, rowMask);
    // The column bytes below are stored even with the switch off, which is what lets the "column
    // off" row prove that the switch decides.
    param.SetByte(kTrigColAddrOnOffset, colOn ? 1 : 0);
    SetArray(param, kTrigColAddrOffset, col);
    SetArray(param, kTrigColAddrMaskOffset, colMask);
    param.SetCbInt(kCbBusX8, x8 ? 1 : 0);
    param.SetCbInt(kCbBusX16, x8 ? 0 : 1);
    SetArray(param, kTrigDataValuesOffset, data);
    SetArray(param, kTrigDataMaskOffset, dataMask);
    QCOMPARE(NandTriggerSummary(param), summary);
}

void TestNandSettingsTexts::busyTimeText_data()
{
    QTest::addColumn<double>("time");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("text");
    // Unit 0 is ms and 1 is us. The number is shown in its own unit without conversion, and the
    // leading blank is part of the caption.
    QTest::newRow("defaults") << 250.0 << 0 << " >= 250 ms";
    QTest::newRow("half a microsecond") << 0.5 << 1 << " >= 0.5 us";
    // Six significant digits: 1234567 rounds to 1.23457e+06.
    QTest::newRow("six digits") << 1234567.0 << 1 << " >= 1.23457e+06 us";
}

void TestNandSettingsTexts::busyTimeText()
{
    QFETCH(double, time);
    QFETCH(int, unit);
    QFETCH(QString, text);
    cNANDParam param;
    param.SetReal(kBusyTimeOffset, time);
    param.SetInt(kBusyTimeUnitOffset, unit);
    QCOMPARE(NandBusyTimeText(param), text);
}

LUMIDEX_TEST_GUILESS_MAIN(TestNandSettingsTexts)
#include "TestNandSettingsTexts.moc"
