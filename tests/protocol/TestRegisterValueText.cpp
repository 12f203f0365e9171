// Register values and bit fields as the storage modules explain them.

#include "TestSuites.h"

#include "protocol/core/RegisterLineText.h"
#include "protocol/core/RegisterValueText.h"

#include <QtTest>

// Pins down the exact spacing, digits and line breaks of the text that explains register values:
// hex headings, single field values, byte groups, whole field tables and one-line formats. Apart
// from fieldAscii and conditionalRowsFollowTheLastEnumeration, the slots come in pairs, where the
// _data slot fills rows and its partner fetches and compares them. The table tests feed
// hand-written RegisterFieldText arrays, closed by a row with -1 as its bits, to FieldTableText.
// The tests share constant tables but no changing state, so they can run in any order.
class TestRegisterValueText : public QObject
{
    Q_OBJECT

private slots:
    void headings_data();
    void headings();
    void fieldValues_data();
    void fieldValues();
    void fieldAscii();
    void fourByteGroups_data();
    void fourByteGroups();
    void fieldTable_data();
    void fieldTable();
    void conditionalRowsFollowTheLastEnumeration();
    void lineFormatters_data();
    void lineFormatters();
};

// The formatter calls run while the rows are being built, because their signatures differ.
// headings() is then left with two strings to compare.
void TestRegisterValueText::headings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Bits above the heading's width are cut off: 0x12ABCD loses its 12 and prints as ABCDh. Short
    // values are padded with zeros instead, as 12h is in the 24-bit row.
    QTest::newRow("16 bits") << Hex16Text(0x12ABCD) << "[15:0]=ABCDh\n\n";
    QTest::newRow("24 bits") << Hex24Text(0x12) << "[23:0]=000012h\n\n";
    QTest::newRow("32 bits") << Hex32Text(0xFEDCBA98u) << "[31:0]=FEDCBA98h\n\n";
    QTest::newRow("64 bits") << Hex64Text(0x0123456789ABCDEFull, 0) << "[63:32]=01234567h [31:0]=89ABCDEFh\n\n";
    // Group 1 adds 64 to the printed bit numbers and leaves the digits alone, so the same value is
    // now labelled as bits 127 to 64.
    QTest::newRow("64 bits, group 1") << Hex64Text(0x0123456789ABCDEFull, 1)
                                      << "[127:96]=01234567h [95:64]=89ABCDEFh\n\n";
    QTest::newRow("hex text") << RegisterText::HexText(0xAB, 4) << "00AB";
}

void TestRegisterValueText::headings()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void TestRegisterValueText::fieldValues_data()
{
    // QTest checks each streamed value against its column's type and aborts on a mismatch. That is
    // why the rows write quint64(5), as a plain 5 would be an int.
    QTest::addColumn<quint64>("value");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");
    // The value is the field's own, already shifted down to bit 0, and the bit numbers give its
    // width. Bits 7:4 make one hex digit. A lone digit below 10 reads the same in hex and decimal
    // and gets no h, while 10 becomes Ah.
    QTest::newRow("single digit below 10") << quint64(5) << 4 << 7 << 0 << "5";
    QTest::newRow("single digit A") << quint64(10) << 4 << 7 << 0 << "Ah";
    QTest::newRow("12 bits") << quint64(10) << 0 << 11 << 0 << "00Ah";
    // Six bits fill one hex digit and part of a second, so the width is rounded up to two digits
    // and 3 prints as 03h.
    QTest::newRow("unaligned field adds a digit") << quint64(3) << 2 << 7 << 0 << "03h";
    QTest::newRow("decimal") << quint64(1234) << 0 << 15 << 1 << "1234";
    QTest::newRow("64 bits") << ~quint64(0) << 0 << 63 << 0 << "FFFFFFFFFFFFFFFFh";
}

void TestRegisterValueText::fieldValues()
{
    QFETCH(quint64, value);
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(int, mode);
    QFETCH(QString, expected);
    QCOMPARE(FieldValueText(value, low, high, mode), expected);
}

void TestRegisterValueText::fieldAscii()
{
    // Unlike FieldValueText, this takes the whole register and cuts the field out itself. Bits
    // 39:8 hold the bytes 00 41 42 01, printed from the top one down; 00 and 01 are not printable
    // and become blanks, which keeps one character per byte.
    QCOMPARE(FieldAsciiText(0x00414201ull << 8, 8, 39), QStringLiteral(" AB "));
    QCOMPARE(FieldAsciiText(0x4142ull, 0, 15), QStringLiteral("AB"));
    // 12 bits span two bytes, the top one partly.
    QCOMPARE(FieldAsciiText(0x4142ull, 0, 11), QStringLiteral(" B"));
    // The length is what matters for a full 64-bit field: eight bytes give eight characters,
    // whatever an FFh byte is shown as.
    QCOMPARE(FieldAsciiText(~quint64(0), 0, 63).size(), 8);
}

void TestRegisterValueText::fourByteGroups_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    // The first four bytes stand in brackets as two pairs, and later pairs follow bare, with a
    // blank after each. With exactly four bytes there is no trailing blank, and an odd count
    // leaves the last byte alone in its group.
    QTest::newRow("eight bytes") << 8 << "[0011] [2233] 4455 6677 ";
    QTest::newRow("four bytes") << 4 << "[0011] [2233]";
    QTest::newRow("odd tail") << 7 << "[0011] [2233] 4455 66 ";
    QTest::newRow("fewer than four") << 3 << "[0011] [22]";
}

void TestRegisterValueText::fourByteGroups()
{
    QFETCH(int, count);
    QFETCH(QString, expected);
    const quint8 bytes[8] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
    QCOMPARE(FourByteGroupText(bytes, count), expected);
}

namespace {

// A row starts with its low and high bit and its kind. The fourth number depends on the kind: MODE
// has three texts there, while DEC has 10, which is added to the value. A BitList has two texts
// per bit, clear then set, starting at its lowest bit, so FLAGS bit 5 uses b0 and b1. The row of
// unknown kind 9 must print nothing.
const RegisterFieldText kTable[] = {
    {0, 1, RegisterFieldText::Enumerated, 3, 0, "MODE", {"off", "slow", "fast"}},
    {2, 2, RegisterFieldText::BitList, 1, 0, "EN", {"disabled", "enabled"}},
    {4, 6, RegisterFieldText::BitList, 3, 0, "FLAGS", {"a0", "a1", "b0", "b1", "c0", "c1"}},
    {8, 15, RegisterFieldText::Numeric, 0xFFFF, 0, "COUNT", {"units"}},
    {16, 23, RegisterFieldText::NumericModeBase + 1, 10, 0, "DEC", {nullptr}},
    {24, 31, RegisterFieldText::NumericModeBase + 2, 0, 0, nullptr, {"ascii"}},
    {0, 0, 9, 0, 0, "IGNORED", {"x"}},
    {-1, -1, 0, 0, 0, nullptr, {nullptr}},
};

// The LOST row would print index 0 for the value 1, since bits 7:4 are zero and "a" exists. An
// empty result therefore shows that the kNoCount row before it stops the table, and that the
// heading is dropped too.
const RegisterFieldText kEmptyTable[] = {
    {0, 3, RegisterFieldText::BitList, RegisterFieldText::kNoCount, 0, "ANY", {nullptr}},
    {4, 7, RegisterFieldText::Enumerated, 2, 0, "LOST", {"a", "b"}},
    {-1, -1, 0, 0, 0, nullptr, {nullptr}},
};

// A list whose bit texts would run past the 31 value texts.
const RegisterFieldText kLongList[] = {
    {0, 19, RegisterFieldText::BitList, 20, 0, "WIDE", {"t0", "t1"}},
    {-1, -1, 0, 0, 0, nullptr, {nullptr}},
};

} // namespace

void TestRegisterValueText::fieldTable_data()
{
    QTest::addColumn<quint64>("value");
    QTest::addColumn<QString>("expected");
    // The low byte 26h is 0010 0110: bits 1:0 are 2 (fast), bit 2 is set, and of bits 6:4 just bit
    // 5 is set, listed from the top bit down. Bits 23:16 hold 11h, which is 17, and DEC adds 10 to
    // give 27. The top byte 41h is the letter A.
    QTest::newRow("all kinds") << quint64(0x41110026)
                               << "\nREG[31:0]=41110026h\n\n"
                                  " [1:0] MODE=fast (2)\n"
                                  " [2] EN=enabled (1)\n"
                                  " [6:4] FLAGS\n"
                                  "   [6]=c0 (0)\n"
                                  "   [5]=b1 (1)\n"
                                  "   [4]=a0 (0)\n"
                                  " [15:8] COUNT=units (00h)\n"
                                  " [23:16] DEC=27\n"
                                  " [31:24]=ascii (A)\n";
    // MODE has the texts 0 to 2, so index 3 drops its line, and the rows after it still print. DEC
    // shows 10 because its field is 0, and the zero top byte becomes a blank between the
    // parentheses.
    QTest::newRow("an index past the texts prints nothing") << quint64(3)
                                                           << "\nREG[31:0]=00000003h\n\n"
                                                              " [2] EN=disabled (0)\n"
                                                              " [6:4] FLAGS\n"
                                                              "   [6]=c0 (0)\n"
                                                              "   [5]=b0 (0)\n"
                                                              "   [4]=a0 (0)\n"
                                                              " [15:8] COUNT=units (00h)\n"
                                                              " [23:16] DEC=10\n"
                                                              " [31:24]=ascii ( )\n";
}

// QColor() is an invalid colour, and with it the text comes back without a span around it.
void TestRegisterValueText::fieldTable()
{
    QFETCH(quint64, value);
    QFETCH(QString, expected);
    QCOMPARE(FieldTableText(value, kTable, Register32, QStringLiteral("REG"), 0, QColor()), expected);
}

void TestRegisterValueText::conditionalRowsFollowTheLastEnumeration()
{
    // WLEN and RLEN cover the same bits 7:4. The fifth number of a NumericIf row is the index the
    // enumeration before it must have had, so at most one of the two prints and KIND has to come
    // first.
    const RegisterFieldText table[] = {
        {0, 1, RegisterFieldText::Enumerated, 2, 0, "KIND", {"read", "write"}},
        {4, 7, RegisterFieldText::NumericIf, 0, 1, "WLEN", {nullptr}},
        {4, 7, RegisterFieldText::NumericIf, 0, 0, "RLEN", {nullptr}},
        {-1, -1, 0, 0, 0, nullptr, {nullptr}},
    };
    // The low bits of 0x51 give index 1, so KIND is write and the row matching 1 shows the 5 from
    // bits 7:4. RegisterNoHeading leaves a single line break in front of the rows.
    QCOMPARE(FieldTableText(0x51, table, RegisterNoHeading, QString(), 0, QColor()),
             QStringLiteral("\n [1:0] KIND=write (1)\n [7:4] WLEN=5\n"));
    // An index past the texts leaves the last index, so RLEN (match 0) shows.
    QCOMPARE(FieldTableText(0x53, table, RegisterNoHeading, QString(), 0, QColor()),
             QStringLiteral("\n [7:4] RLEN=5\n"));
    // Group 1 numbers the bits from 64 on; a background colours the heading.
    const QString grouped = FieldTableText(0x51, table, Register64, QString(), 1, QColor(255, 255, 0));
    // The span opens before the leading line break, so the break belongs to the coloured part.
    QVERIFY(grouped.startsWith(QStringLiteral("<span style=\"background-color:#FFFF00;\">\n[127:96]")));
    QVERIFY(grouped.contains(QStringLiteral(" [65:64] KIND=write (1)\n")));
    QVERIFY(FieldTableText(1, kEmptyTable, Register16, QStringLiteral("R"), 0, QColor()).isEmpty());
    // A null table is accepted and treated like one with nothing to print.
    QVERIFY(FieldTableText(1, nullptr, Register16, QStringLiteral("R"), 0, QColor()).isEmpty());
    // Value texts are read no further than the table's 31 (bit k's are at
    // 2k and 2k + 1).
    const QString wide = FieldTableText(0xFFFFF, kLongList, RegisterNoHeading, QString(), 0, QColor());
    // Twenty bits at two texts each would need 40 texts. With all bits set, bit 15 would already
    // ask for index 31, one past the last index 30. Bits without a text print no line, which
    // leaves bit 0 with t1.
    QCOMPARE(wide, QStringLiteral("\n [19:0] WIDE\n   [0]=t1 (1)\n"));
}

// These formatters take the high bit before the low bit, the reverse of FieldValueText. Equal bits
// shorten the label to a single number, as in [3].
void TestRegisterValueText::lineFormatters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("bit label, one bit") << BitLabelLine(3, 3, QStringLiteral("on")) << " [3]= on\n";
    QTest::newRow("bit label, range") << BitLabelLine(7, 4, QStringLiteral("5")) << " [7:4]= 5\n";
    QTest::newRow("name value") << NameValueLine(9, 8, QStringLiteral("N"), QStringLiteral("2"))
                                << " [9:8] N= 2\n";
    QTest::newRow("bit meaning") << BitMeaningLine(5, QStringLiteral("ready"), 1) << "    [5]= ready (1)\n";
    // The last argument is a suffix put straight after the raw value, so 1 and h give (1h). An
    // empty suffix adds nothing, as the hex raw row shows with (255).
    QTest::newRow("raw") << NameValueRawLine(1, 1, QStringLiteral("F"), QStringLiteral("x"), QStringLiteral("1"),
                                             QStringLiteral("h"))
                         << " [1] F= x (1h)\n";
    // This one ends without a line break, as do the hex raw and the two meaning formats, so a
    // caller can append to the same line.
    QTest::newRow("part") << NameValuePart(1, 0, QStringLiteral("F"), QStringLiteral("x")) << " [1:0] F= x";
    QTest::newRow("binary") << NameBinaryLine(2, 0, QStringLiteral("B"), QStringLiteral("101"))
                            << " [2:0] B= 101b\n";
    QTest::newRow("hex tail") << NameHexTail(7, 0, QStringLiteral("H"), QStringLiteral("FF")) << " [7:0] H= (FFh)\n";
    QTest::newRow("hex raw") << NameHexRaw(7, 0, QStringLiteral("H"), QStringLiteral("FF"), QStringLiteral("255"),
                                           QString())
                             << " [7:0] H= FFh (255)";
    QTest::newRow("meaning") << NameValueMeaning(0, 0, QStringLiteral("M"), QStringLiteral("1"),
                                                 QStringLiteral("set"), QStringLiteral("1"), QStringLiteral("b"))
                             << " [0] M= 1 set (1b)";
    QTest::newRow("binary meaning") << NameBinaryMeaning(1, 0, QStringLiteral("M"), QStringLiteral("10"),
                                                         QStringLiteral("two"), QStringLiteral("2"), QString())
                                    << " [1:0] M= 10b two (2)";
}

void TestRegisterValueText::lineFormatters()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

// The class has Q_OBJECT in a .cpp, so moc's output must be included after it; without that
// include the meta-object would be undefined at link time.
LUMIDEX_TEST_GUILESS_MAIN(TestRegisterValueText)
#include "TestRegisterValueText.moc"
