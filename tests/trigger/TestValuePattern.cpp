/*
 * Feeds texts to ParseValuePattern and compares the resulting pattern as a string of 0, 1 and X,
 * highest bit first. A pattern starts from AllDontCare, which also sets the width that the parser
 * fills, and ToValueMask later turns it into two numbers. From that start a refused text ends as
 * all X, while an empty or null text leaves whatever pattern was there. Each case works on local
 * objects, without widgets or shared state.
 */
#include "TestSuites.h"

#include "trigger/core/ValuePattern.h"

#include <QtTest>

#include <cstring>

// The parser of value texts: the notations, their width rules, what it
// rejects, and the value and mask the cursor tool sends from a pattern.
class TestValuePattern : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void emptyTextLeavesThePattern();
    void valueAndMask_data();
    void valueAndMask();
};

void TestValuePattern::parse_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("pattern");

    // The examples of the notation.
    QTest::newRow("1X0B") << 8 << QByteArray("1X0B") << true << QByteArray("000001X0");
    QTest::newRow("XXh") << 8 << QByteArray("XXh") << true << QByteArray("XXXXXXXX");
    QTest::newRow("5A is no decimal") << 8 << QByteArray("5A") << false << QByteArray("XXXXXXXX");
    // 90 is 64 + 16 + 8 + 2, the same bits as 5Ah. Without the suffix, 5A is refused and not
    // guessed to be hex.
    QTest::newRow("90") << 8 << QByteArray("90") << true << QByteArray("01011010");
    // Hex and binary texts are read from the left, and digits that no longer fit are dropped at
    // the end: the 1 stays and the 2 goes.
    QTest::newRow("12H on 4 bits") << 4 << QByteArray("12H") << true << QByteArray("0001");

    QTest::newRow("A5h on 8") << 8 << QByteArray("A5h") << true << QByteArray("10100101");
    QTest::newRow("lower case and leading blanks, commas")
        << 8 << QByteArray(" ,, 1x0b") << true << QByteArray("000001X0");
    QTest::newRow("trailing blanks") << 8 << QByteArray("A5h  ") << true << QByteArray("10100101");
    // Six bits have room for one whole hex digit and two bits more: A supplies the leading 10 and
    // B the full 1011.
    QTest::newRow("hex on a width not of fours") << 6 << QByteArray("ABh") << true << QByteArray("101011");
    QTest::newRow("X digit of a hex value") << 8 << QByteArray("1Xh") << true << QByteArray("0001XXXX");
    QTest::newRow("binary longer than the width keeps its first digits")
        << 4 << QByteArray("110011B") << true << QByteArray("1100");
    // A decimal is cut at the other end than binary and hex texts: 13 is 1101, and its low three
    // bits, 101, remain.
    QTest::newRow("decimal on a narrow width") << 3 << QByteArray("13") << true << QByteArray("101");
    QTest::newRow("largest 32-bit decimal on 40 bits")
        << 40 << QByteArray("4294967295") << true << QByteArray("0000000011111111111111111111111111111111");
    // Groups separated by a comma are strung together: 1010 gives four bits and FFh eight, which
    // fill the twelve.
    QTest::newRow("joined binary and hex groups")
        << 12 << QByteArray("1010b,FFh") << true << QByteArray("101011111111");

    // Rejected: the whole width is don't care.
    QTest::newRow("decimal above 32 bits") << 40 << QByteArray("4294967296") << false
                                           << QByteArray(40, 'X');
    QTest::newRow("binary digit 2") << 8 << QByteArray("12B") << false << QByteArray("XXXXXXXX");
    QTest::newRow("hex digit G") << 8 << QByteArray("1Gh") << false << QByteArray("XXXXXXXX");
    QTest::newRow("no group") << 8 << QByteArray("  , ") << false << QByteArray("XXXXXXXX");
    QTest::newRow("a suffix alone") << 8 << QByteArray("h") << false << QByteArray("XXXXXXXX");
    // The literal is split because a \x escape takes as many hex digits as follow, so an undivided
    // one would swallow the 5.
    QTest::newRow("foreign characters") << 8 << QByteArray("\xC3\xA4" "5h") << false << QByteArray("XXXXXXXX");
    QTest::newRow("text after a decimal") << 8 << QByteArray("12 34") << false << QByteArray("XXXXXXXX");
    QTest::newRow("text after a group") << 8 << QByteArray("A5h zz") << false << QByteArray("XXXXXXXX");
    QTest::newRow("negative decimal") << 8 << QByteArray("-5") << false << QByteArray("XXXXXXXX");
}

void TestValuePattern::parse()
{
    QFETCH(int, width);
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    QFETCH(QByteArray, pattern);
    ValuePattern p = ValuePattern::AllDontCare(width);
    QCOMPARE(ParseValuePattern(p, text.constData()), ok);
    QCOMPARE(p.Text(), pattern);
}

void TestValuePattern::emptyTextLeavesThePattern()
{
    ValuePattern p = ValuePattern::AllDontCare(8);
    // A mixed pattern is set by hand, so that a reset to X or to zeros would be seen. The copy
    // brings no terminator; the width says how many of the characters count.
    std::memcpy(p.bits, "1010XX01", 8);
    QVERIFY(!ParseValuePattern(p, ""));
    QVERIFY(!ParseValuePattern(p, nullptr));
    QCOMPARE(p.Text(), QByteArray("1010XX01"));

    // 65 binary digits on the widest pattern: its first 64 are taken.
    ValuePattern wide = ValuePattern::AllDontCare(64);
    // The 65th digit is the single 0, so dropping a digit from the front instead of the end would
    // leave a 0 in the result.
    const QByteArray digits = QByteArray(64, '1') + "0B";
    QVERIFY(ParseValuePattern(wide, digits.constData()));
    QCOMPARE(wide.Text(), QByteArray(64, '1'));
    // 17 hex digits: the leading 16.
    QVERIFY(ParseValuePattern(wide, "123456789ABCDEF01h"));
    QCOMPARE(wide.Text().left(8), QByteArray("00010010"));

    // A pattern without width refuses every text.
    ValuePattern none = ValuePattern::AllDontCare(8);
    none.width = 0;
    QVERIFY(!ParseValuePattern(none, "1B"));
}

void TestValuePattern::valueAndMask_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<quint64>("value");
    QTest::addColumn<quint64>("mask");
    QTest::newRow("A5h") << 8 << QByteArray("A5h") << quint64(0xA5) << quint64(0xFF);
    // The pattern is 000001X0. The X is bit 1, which is cleared in the mask, leaving 0xFD, and
    // reads 0 in the value, leaving 0x04.
    QTest::newRow("1X0B") << 8 << QByteArray("1X0B") << quint64(0x04) << quint64(0xFD);
    QTest::newRow("all don't care") << 8 << QByteArray("XXh") << quint64(0) << quint64(0);
    QTest::newRow("rejected text matches nothing in particular") << 8 << QByteArray("5A") << quint64(0)
                                                                 << quint64(0);
    QTest::newRow("64 bits") << 64 << QByteArray("FFFFFFFFFFFFFFFEh") << quint64(0xFFFFFFFFFFFFFFFEull)
                             << ~quint64(0);
}

// The parser's result is ignored because one row holds a refused text, whose all-X pattern must
// still give value 0 and mask 0. Both outputs start at 1, so a ToValueMask that left them
// unwritten would fail the zero rows.
void TestValuePattern::valueAndMask()
{
    QFETCH(int, width);
    QFETCH(QByteArray, text);
    QFETCH(quint64, value);
    QFETCH(quint64, mask);
    ValuePattern p = ValuePattern::AllDontCare(width);
    ParseValuePattern(p, text.constData());
    quint64 v = 1;
    quint64 m = 1;
    p.ToValueMask(&v, &m);
    QCOMPARE(v, value);
    QCOMPARE(m, mask);
    // A don't-care bit has to be 0 in the value, or a comparison of masked data with the value
    // could not match.
    QCOMPARE(v & ~m, quint64(0));
}

LUMIDEX_TEST_APPLESS_MAIN(TestValuePattern)
#include "TestValuePattern.moc"
