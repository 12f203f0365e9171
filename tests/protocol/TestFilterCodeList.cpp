// The code list text of the filter panels: tokens read up to the panel's
// limit (eight BiSS-C addresses, thirty-two NAND commands), hostile text and
// pointers, and the list written back.

#include "TestSuites.h"

#include "protocol/ui/FilterCodeList.h"

#include <QtTest>

#include <vector>

namespace {
// Checks the conversion between a filter panel's text and its array of codes, in both directions.
// Expected lists are compared as two-digit upper-case hex, which the helpers here produce, while
// the input helper writes unpadded lower-case tokens. Reading is run on an array larger than the
// limit so that stray writes show, and its result is then written back as text. The remaining
// tests cover counts beyond the limit and missing pointers.
QString ListText(const quint32 *codes, quint32 count)
{
    QStringList texts;
    for (quint32 i = 0; i < count; ++i)
        texts << QString::asprintf("%02X", codes[i]);
    return texts.join(QLatin1Char(' '));
}

QString Counting(int from, int n)
{
    QStringList tokens;
    for (int i = from; i < from + n; ++i)
        tokens << QString::number(i, 16);
    return tokens.join(QLatin1Char(' '));
}

QString CountingCodes(int from, int n)
{
    QStringList tokens;
    for (int i = from; i < from + n; ++i)
        tokens << QString::asprintf("%02X", i);
    return tokens.join(QLatin1Char(' '));
}
} // namespace

class TestFilterCodeList : public QObject
{
    Q_OBJECT
private slots:
    void readText_data();
    void readText();
    void writeText_data();
    void writeText();
    void nullPointers();
};

void TestFilterCodeList::readText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("list");

    QTest::newRow("two commands") << "70 E0" << 32 << "70 E0";
    QTest::newRow("a one-digit token") << "70 0" << 32 << "70 00";
    QTest::newRow("leading blanks") << "  70" << 32 << "70";
    QTest::newRow("lower case") << "e0 7f" << 32 << "E0 7F";
    QTest::newRow("trailing and doubled blanks") << "10  20 " << 8 << "10 20";
    // Counting(1, 9) is "1 2 ... 9"; the ninth token falls away and "01 ... 08" remains.
    QTest::newRow("nine addresses keep eight") << Counting(1, 9) << 8 << CountingCodes(1, 8);
    QTest::newRow("thirty-three commands keep thirty-two")
        << Counting(0x10, 33) << 32 << CountingCodes(0x10, 32);
    QTest::newRow("thirty-two of thirty-two") << Counting(0x10, 32) << 32 << CountingCodes(0x10, 32);
    QTest::newRow("a three-character run is dropped") << "123 45" << 32 << "45";
    // The third character discards the run so far: "ABC" goes, "D" begins a new token and reads
    // 0D. In the row above, "123" vanishes whole because a blank follows.
    QTest::newRow("after a dropped run a character starts anew") << "ABCD 1" << 32 << "0D 01";
    QTest::newRow("no number reads 0") << "zz 7f" << 32 << "00 7F";
    // Unreadable tokens still take a place in the list as 0; they aren't skipped like overlong
    // runs.
    QTest::newRow("a minus or punctuation reads 0, a plus is a sign") << "-1 +2 ,," << 32 << "00 02 00";
    QTest::newRow("non-Latin characters read 0")
        << QString::fromUtf8("\xe4\xb8\x80 \xc3\xa9 A") << 32 << "00 00 0A";
    // The tab counts as an ordinary character, so "7", tab and "0" form one run of three, which is
    // dropped.
    QTest::newRow("tabs are no blanks") << "7\t0" << 32 << "";
    QTest::newRow("only blanks") << "    " << 32 << "";
    QTest::newRow("empty") << "" << 32 << "";
    QTest::newRow("limit 0 reads nothing") << "70 E0" << 0 << "";
    QTest::newRow("negative limit reads nothing") << "70 E0" << -5 << "";
}

void TestFilterCodeList::readText()
{
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(QString, list);
    // Guard entries past the limit: reading must not write there.
    std::vector<quint32> codes(64, 0xDEADBEEF);
    // No row expects 99 codes, so ReadText must set the count even when it reads nothing.
    quint32 count = 99;
    FilterCodeList::ReadText(text, codes.data(), &count, limit);
    QCOMPARE(ListText(codes.data(), count), list);
    // A negative limit is raised to 0 here, which makes all 64 entries guards.
    for (int i = std::max(limit, 0); i < 64; ++i)
        QCOMPARE(codes[size_t(i)], 0xDEADBEEFu);
    // Shown again: each code followed by a blank.
    QCOMPARE(FilterCodeList::WriteText(codes.data(), &count, limit),
             list.isEmpty() ? QString() : list + QLatin1Char(' '));
}

void TestFilterCodeList::writeText_data()
{
    QTest::addColumn<quint32>("count");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("text");

    QTest::newRow("count within the limit") << 3u << 8 << "00 01 02 ";
    // 4000000000 doesn't fit a signed int. The clamp has to treat it as a huge unsigned count, not
    // as a negative one.
    QTest::newRow("a damaged count is cut to eight") << 4000000000u << 8 << CountingCodes(0, 8) + " ";
    QTest::newRow("a damaged count is cut to thirty-two") << 33u << 32 << CountingCodes(0, 32) + " ";
    QTest::newRow("count 0") << 0u << 32 << "";
    QTest::newRow("limit 0") << 3u << 0 << "";
}

void TestFilterCodeList::writeText()
{
    QFETCH(quint32, count);
    QFETCH(int, limit);
    QFETCH(QString, text);
    std::vector<quint32> codes(64);
    for (size_t i = 0; i < codes.size(); ++i)
        codes[i] = quint32(i);
    QCOMPARE(FilterCodeList::WriteText(codes.data(), &count, limit), text);
}

void TestFilterCodeList::nullPointers()
{
    quint32 count = 7;
    // Without a code array the tokens are still counted, so count goes from 7 to 2.
    FilterCodeList::ReadText(QStringLiteral("70 E0"), nullptr, &count, 32);
    QCOMPARE(count, 2u);
    quint32 codes[2] = {};
    // Two entries suffice despite the limit of 32, as the text holds just two tokens. A null count
    // must not stop the codes from being stored.
    FilterCodeList::ReadText(QStringLiteral("70 E0"), codes, nullptr, 32);
    QCOMPARE(codes[1], 0xE0u);
    QCOMPARE(FilterCodeList::WriteText(nullptr, &count, 32), QString());
    QCOMPARE(FilterCodeList::WriteText(codes, nullptr, 32), QString());
}

LUMIDEX_TEST_GUILESS_MAIN(TestFilterCodeList)
#include "TestFilterCodeList.moc"
