/*
 * Feeds texts and raw digit arrays to the pattern functions and compares the returned flag, the
 * characters and the written text with the rows. QtTest runs a slot once for each row that its
 * _data partner adds, and QFETCH finds columns by name and type, so both functions of a pair must
 * change together. A pattern is a count plus one character per bit, '0', '1' or 'X', with the
 * highest bit first. Functions that fill a char buffer are checked beside those that return a
 * QByteArray, with '?' as filling to show which bytes were left alone. No state passes from one
 * slot to the next.
 */
#include "TestSuites.h"

#include "trigger/core/BitPattern.h"

#include <QtTest>

#include <cstring>

// The protocol dialogs' pattern texts: the parser's terms and joins, its
// decimal saturation and refusals, and the three written forms.
class TestBitPattern : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void emptyTextLeavesThePattern();
    void longTextsAreSafe();
    void format_data();
    void format();
    void formatClampsTheCount_data();
    void formatClampsTheCount();
    void toText_data();
    void toText();
    void fromValueMask_data();
    void fromValueMask();
};

void TestBitPattern::parse_data()
{
    // The width goes to Make as it stands, so rows may give counts outside 1 to 64. The pattern
    // column lists the characters to compare and may be shorter than the width.
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("pattern");

    QTest::newRow("5") << 8 << QByteArray("5") << true << QByteArray("00000101");
    // Without a suffix the text is read as decimal and the x stops it. A refusal fills the pattern
    // with X, so no half-read value stays behind.
    QTest::newRow("0x1F is no decimal") << 8 << QByteArray("0x1F") << false << QByteArray("XXXXXXXX");
    QTest::newRow("1FH") << 8 << QByteArray("1FH") << true << QByteArray("00011111");
    // An X frees a whole digit of its term: four bits in hex, giving XXXX1111 here, and one bit in
    // binary, as in 1X0B below.
    QTest::newRow("XFH") << 8 << QByteArray("XFH") << true << QByteArray("XXXX1111");
    QTest::newRow("1fh") << 8 << QByteArray("1fh") << true << QByteArray("00011111");
    QTest::newRow("101b") << 8 << QByteArray("101b") << true << QByteArray("00000101");
    QTest::newRow("1X0B") << 8 << QByteArray("1X0B") << true << QByteArray("000001X0");
    // A later term is appended on the right: 1H gives 0001, then 2H moves that up four places and
    // adds 0010.
    QTest::newRow("1H 2H") << 8 << QByteArray("1H 2H") << true << QByteArray("00010010");
    QTest::newRow("1B 0B") << 8 << QByteArray("1B 0B") << true << QByteArray("00000010");
    // Terms of different radix join by their own widths: 0001 and 11 make 000111, filled with
    // zeros on the left to eight places.
    QTest::newRow("1H, 11B") << 8 << QByteArray("1H, 11B") << true << QByteArray("00000111");
    QTest::newRow("1H 2H 3H") << 12 << QByteArray("1H 2H 3H") << true << QByteArray("000100100011");
    QTest::newRow("3FH on 6") << 6 << QByteArray("3FH") << true << QByteArray("111111");
    // Six bits are two plus four, so the leading 1 gets two places (01) and the 3 gets four
    // (0011). The F finds no room and is dropped.
    QTest::newRow("13FH on 6") << 6 << QByteArray("13FH") << true << QByteArray("010011");
    QTest::newRow("trailing blank") << 8 << QByteArray("1010B ") << true << QByteArray("00001010");
    // A decimal term ends the reading, so the 3 is not looked at.
    QTest::newRow("after a decimal nothing counts") << 8 << QByteArray("5 3") << true << QByteArray("00000101");
    // The first term is valid, but the 2 is no binary digit. The whole text is refused and the 1
    // already read is wiped to X.
    QTest::newRow("1B 2B") << 8 << QByteArray("1B 2B") << false << QByteArray("XXXXXXXX");
    QTest::newRow("three commas") << 8 << QByteArray(",,,") << true << QByteArray("00000000");
    QTest::newRow("B alone") << 8 << QByteArray("B") << true << QByteArray("00000000");
    // The character that ends the term decides its radix: before an H the B is a digit, while in
    // the next row B is the suffix and A is no binary digit.
    QTest::newRow("1BH is hex") << 8 << QByteArray("1BH") << true << QByteArray("00011011");
    QTest::newRow("AB is bad binary") << 8 << QByteArray("AB") << false << QByteArray("XXXXXXXX");
    // The limit is the signed one, 2147483647 or 2^31 - 1, hence a 0 followed by 31 ones.
    QTest::newRow("decimal saturates") << 32 << QByteArray("99999999999") << true
                                       << QByteArray("01111111111111111111111111111111");
    QTest::newRow("decimal over 32 bits wide") << 40 << QByteArray("1") << true
                                               << QByteArray(39, '0') + '1';
    // Of the six digits 110011 the first four stay and the last 11 is dropped, the same end that
    // surplus hex digits lose.
    QTest::newRow("more binary digits than the width keep the leading ones")
        << 4 << QByteArray("110011B") << true << QByteArray("1100");
    QTest::newRow("a later term past the width adds nothing")
        << 4 << QByteArray("FH 1B") << true << QByteArray("1111");
    // A later term of no digits is a decimal 0, as a first one is.
    QTest::newRow("a sign") << 8 << QByteArray("1B -") << true << QByteArray("00000000");
    // After the H one character is skipped, whatever it is, so the minus vanishes. The 5 then is a
    // decimal term, which replaces the 0001 already read.
    QTest::newRow("a hex term passes over the character after it") << 8 << QByteArray("1H-5") << true
                                                                    << QByteArray("00000101");
    QTest::newRow("a hex term ending the text with a stop") << 8 << QByteArray("1FH.") << true
                                                            << QByteArray("00011111");
    // Counts outside 1 to 64 are refused. For 0 and -1 there is no character to compare, while 65
    // still has all 64 places set to X.
    QTest::newRow("count 0") << 0 << QByteArray("1") << false << QByteArray();
    QTest::newRow("count 65") << 65 << QByteArray("1") << false << QByteArray(64, 'X');
    QTest::newRow("count -1") << -1 << QByteArray("1") << false << QByteArray();
    QTest::newRow("not Latin-1") << 8 << QByteArray("\xC3\xA9") << true << QByteArray("00000000");
    // The trigger conditions' twelve-bit address field and its neighbours.
    QTest::newRow("12: 1010B") << 12 << QByteArray("1010B") << true << QByteArray("000000001010");
    QTest::newRow("12: fFh") << 12 << QByteArray("fFh") << true << QByteArray("000011111111");
    QTest::newRow("12: X3H") << 12 << QByteArray("X3H") << true << QByteArray("0000XXXX0011");
    QTest::newRow("12: 12345H keeps the leading digits") << 12 << QByteArray("12345H") << true
                                                         << QByteArray("000100100011");
    QTest::newRow("12: 1B") << 12 << QByteArray("1B") << true << QByteArray("000000000001");
    QTest::newRow("12: 1BH") << 12 << QByteArray("1BH") << true << QByteArray("000000011011");
    QTest::newRow("12: 1010B, 0011B") << 12 << QByteArray("1010B, 0011B") << true << QByteArray("000010100011");
    // A decimal does not join on the right as the other terms do: it replaces 1010 and leaves 5
    // alone.
    QTest::newRow("12: 1010B 5") << 12 << QByteArray("1010B 5") << true << QByteArray("000000000101");
    QTest::newRow("12: 4095") << 12 << QByteArray("4095") << true << QByteArray("111111111111");
    // 4096 is 2^12, and its single bit lies just above the twelve places.
    QTest::newRow("12: 4096 loses its high bit") << 12 << QByteArray("4096") << true << QByteArray(12, '0');
    QTest::newRow("12: 1012B") << 12 << QByteArray("1012B") << false << QByteArray(12, 'X');
    QTest::newRow("12: 1010B,1012B") << 12 << QByteArray("1010B,1012B") << false << QByteArray(12, 'X');
    QTest::newRow("12: two blanks") << 12 << QByteArray("  ") << true << QByteArray(12, '0');
    QTest::newRow("12: -5") << 12 << QByteArray("-5") << true << QByteArray(12, '0');
    QTest::newRow("10: 3FFH") << 10 << QByteArray("3FFH") << true << QByteArray(10, '1');
    // Ten bits are two plus four plus four: 01, 1111 and 1111. The third F is dropped.
    QTest::newRow("10: 1FFFH") << 10 << QByteArray("1FFFH") << true << QByteArray("0111111111");
    QTest::newRow("4: 10X is no decimal") << 4 << QByteArray("10X") << false << QByteArray("XXXX");
    // This number would fit 32 unsigned bits, so the row shows that saturation starts at the
    // signed limit.
    QTest::newRow("40: 3000000000 saturates") << 40 << QByteArray("3000000000") << true
                                              << QByteArray(9, '0') + QByteArray(31, '1');
}

void TestBitPattern::parse()
{
    QFETCH(int, width);
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    QFETCH(QByteArray, pattern);
    BitPattern p = BitPattern::Make(width);
    QCOMPARE(ParseBitPattern(p, text.constData()), ok);
    // Compares as many characters as the row lists, which is none for the counts 0 and -1.
    QCOMPARE(QByteArray(p.bits, pattern.size()), pattern);
    // The count stays as given, also when it is out of range and the text was refused.
    QCOMPARE(p.Count(), width);
    // PatternTextToBits must agree with ParseBitPattern on the flag and on the whole array,
    // including the places behind the width.
    BitPattern q = BitPattern::Make(width);
    QCOMPARE(PatternTextToBits(q, text.constData()), ok);
    QCOMPARE(QByteArray(q.bits, sizeof q.bits), QByteArray(p.bits, sizeof p.bits));
}

void TestBitPattern::emptyTextLeavesThePattern()
{
    BitPattern p = BitPattern::Make(8);
    // A mixed pattern makes a change visible. An empty or null text also returns false, but unlike
    // a malformed one it does not wipe the digits to X.
    std::memcpy(p.bits, "01X10X10", 8);
    QVERIFY(!ParseBitPattern(p, ""));
    QVERIFY(!ParseBitPattern(p, nullptr));
    QCOMPARE(QByteArray(p.bits, 8), QByteArray("01X10X10"));
}

void TestBitPattern::longTextsAreSafe()
{
    // Only the first 79 characters are read: a 200-character binary text
    // loses its suffix and reads as a (saturated) decimal number.
    QByteArray text(199, '1');
    // The suffix is character 200, far behind the reading limit, so 79 ones without a suffix
    // remain.
    text += 'B';
    BitPattern p = BitPattern::Make(64);
    QVERIFY(ParseBitPattern(p, text.constData()));
    // Saturated at 2^31 - 1 the text gives 33 zeros and 31 ones. Read as binary it would have
    // given 64 ones.
    QCOMPARE(QByteArray(p.bits, 64), QByteArray(33, '0') + QByteArray(31, '1'));
    // Here 78 ones and the B make exactly 79 characters, so the suffix is the last one read and
    // the digits fill all 64 places.
    text = QByteArray(78, '1') + 'B' + QByteArray(121, ' ');
    QVERIFY(ParseBitPattern(p, text.constData()));
    QCOMPARE(QByteArray(p.bits, 64), QByteArray(64, '1'));
}

void TestBitPattern::format_data()
{
    QTest::addColumn<QByteArray>("digits");
    QTest::addColumn<int>("radix");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("binary") << QByteArray("0000X0001111") << 2 << QByteArray("0000X0001111b");
    QTest::newRow("hex with an X group") << QByteArray("0000XXXX1111") << 16 << QByteArray("0XFh");
    // The group 0000 could be written in hex, but 01X0 mixes X with digits and has no hex digit,
    // so the whole pattern falls back to binary.
    QTest::newRow("mixed group forces binary") << QByteArray("000001X0") << 16 << QByteArray("000001X0b");
    QTest::newRow("FX") << QByteArray("1111XXXX") << 16 << QByteArray("FXh");
    QTest::newRow("decimal") << QByteArray("11") << 10 << QByteArray("3");
    // The short first group holds the two highest bits. XX is all X and becomes one X, whereas X0
    // in the next row is mixed.
    QTest::newRow("6 bits XX1111") << QByteArray("XX1111") << 16 << QByteArray("XFh");
    QTest::newRow("6 bits X01111 mixed") << QByteArray("X01111") << 16 << QByteArray("X01111b");
    QTest::newRow("1 bit") << QByteArray("1") << 16 << QByteArray("1h");
    // Of 33 ones the first is left out. The other 32 are written unsigned, unlike in
    // BitPatternToText, which gives -1 for them.
    QTest::newRow("decimal takes the last 32 bits")
        << QByteArray("1") + QByteArray(32, '1') << 10 << QByteArray("4294967295");
    QTest::newRow("decimal counts X as 0") << QByteArray("XXXX0101") << 10 << QByteArray("5");
    QTest::newRow("another radix") << QByteArray("0101") << 8 << QByteArray();
}

void TestBitPattern::format()
{
    QFETCH(QByteArray, digits);
    QFETCH(int, radix);
    QFETCH(QByteArray, text);
    BitPattern p = BitPattern::Make(digits.size());
    std::memcpy(p.bits, digits.constData(), size_t(digits.size()));
    QCOMPARE(FormatBitPattern(p, radix), text);
    char out[80];
    std::memset(out, '?', sizeof out);
    // Ends the filling with a terminator, so that the untouched buffer can be read back as a
    // string of 79 question marks.
    out[79] = 0;
    // The buffer form returns true for an unknown radix as well and leaves the buffer as it was.
    QVERIFY(FormatBitPattern(p, out, radix));
    QCOMPARE(QByteArray(out), text.isEmpty() ? QByteArray(79, '?') : text);
}

void TestBitPattern::formatClampsTheCount_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("length");
    // A count below 1 is written as one digit plus the suffix b, a count above 64 as 64 digits
    // plus the suffix, so 65 characters.
    QTest::newRow("0") << 0 << 2;
    QTest::newRow("-1") << -1 << 2;
    QTest::newRow("65") << 65 << 65;
    QTest::newRow("200") << 200 << 65;
}

void TestBitPattern::formatClampsTheCount()
{
    QFETCH(int, count);
    QFETCH(int, length);
    BitPattern p = BitPattern::Make(count);
    std::memset(p.bits, '1', sizeof p.bits);
    QCOMPARE(FormatBitPattern(p, 2).size(), length);
    // 64 digits, suffix and terminator need 66 bytes. The eight more would show a write past the
    // end.
    char out[66 + 8];
    std::memset(out, '?', sizeof out);
    FormatBitPattern(p, out, 2);
    QCOMPARE(int(std::strlen(out)), length);
    // The byte right after the terminator must still hold the filling.
    QCOMPARE(out[length + 1], '?');
}

void TestBitPattern::toText_data()
{
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<int>("base");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("XX1111 hex") << QByteArray("XX1111") << 16 << QByteArray("XF");
    QTest::newRow("X01111 mixed stands") << QByteArray("X01111") << 16 << QByteArray("X01111");
    // In decimal too, a group that mixes X with digits keeps the binary digits. FormatBitPattern
    // differs: its decimal form counts an X as 0.
    QTest::newRow("X01111 mixed in decimal") << QByteArray("X01111") << 10 << QByteArray("X01111");
    QTest::newRow("width 1 hex") << QByteArray("1") << 16 << QByteArray("1");
    QTest::newRow("binary has no suffix") << QByteArray("0101") << 2 << QByteArray("0101");
    // Groups are counted from the right: 10 and 1011 give 2 and B.
    QTest::newRow("hex upper case, short first group") << QByteArray("101011") << 16 << QByteArray("2B");
    QTest::newRow("whole-group X in decimal counts 0") << QByteArray("XXXX0011") << 10 << QByteArray("3");
    QTest::newRow("decimal of 32 ones is signed")
        << QByteArray(32, '1') << 10 << QByteArray("-1");
    QTest::newRow("decimal takes the last 32 bits")
        << QByteArray("1") + QByteArray(31, '0') + QByteArray("101") << 10 << QByteArray("5");
    QTest::newRow("another base is empty") << QByteArray("0101") << 8 << QByteArray();
}

void TestBitPattern::toText()
{
    QFETCH(QByteArray, pattern);
    QFETCH(int, base);
    QFETCH(QByteArray, text);
    BitPattern p = BitPattern::Make(pattern.size());
    std::memcpy(p.bits, pattern.constData(), size_t(pattern.size()));
    QCOMPARE(BitPatternToText(p, base), text);
    char out[80];
    std::memset(out, '?', sizeof out);
    QVERIFY(BitPatternToText(p, out, base));
    if (text.isEmpty())
        QCOMPARE(out[0], '?');
    else
        QCOMPARE(QByteArray(out), text);
}

void TestBitPattern::fromValueMask_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("mask");
    QTest::addColumn<QByteArray>("pattern");

    QTest::newRow("all cared") << 8 << 0x5A << 0xFF << QByteArray("01011010");
    QTest::newRow("no care") << 8 << 0xFF << 0x00 << QByteArray("XXXXXXXX");
    QTest::newRow("high nibble free") << 8 << 0x0C << 0x0F << QByteArray("XXXX1100");
    // Value 101 with mask 110: the two upper bits are cared for and give 1 and 0, the lowest mask
    // bit is 0 and gives X.
    QTest::newRow("narrow takes the low bits") << 3 << 0x05 << 0x06 << QByteArray("10X");
}

void TestBitPattern::fromValueMask()
{
    QFETCH(int, width);
    QFETCH(int, value);
    QFETCH(int, mask);
    QFETCH(QByteArray, pattern);
    BitPattern p = BitPattern::Make(width);
    QVERIFY(BitPatternFromValueMask(p, quint8(value), quint8(mask)));
    QCOMPARE(p.Text(), pattern);
}

// The .moc include after this line brings in the meta-object code of the class, which is needed
// because Q_OBJECT stands in a .cpp file.
LUMIDEX_TEST_APPLESS_MAIN(TestBitPattern)
#include "TestBitPattern.moc"
