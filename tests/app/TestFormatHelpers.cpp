/*
 * Pins down the exact text that the formatting and parsing helpers produce. Each table test has a
 * function ending in _data that fills the rows and a partner that fetches one row and compares it.
 * The cases share no state, so they can run in any order. The rows matter most where similar
 * helpers differ, above all in whether digits are rounded or cut.
 */
#include "TestSuites.h"

#include "app/core/FormatHelpers.h"

#include <QtTest>

class TestFormatHelpers : public QObject
{
    Q_OBJECT

private slots:
    void engineeringValue_data();
    void engineeringValue();
    void timeText_data();
    void timeText();
    void timeTextFitsBuffer();
    void timeUnitName();
    void frequencyText_data();
    void frequencyText();
    void voltageText_data();
    void voltageText();
    void hexText_data();
    void hexText();
    void busValue_data();
    void busValue();
    void characterNames();
    void channelNumber_data();
    void channelNumber();
    void elapsedTime_data();
    void elapsedTime();
    void elide_data();
    void elide();
    void elidePath_data();
    void elidePath();
    void parseKiloValue_data();
    void parseKiloValue();
    void containsNoCase_data();
    void containsNoCase();
    void indexOfAnyChar_data();
    void indexOfAnyChar();
    void osVersion5_data();
    void osVersion5();
    void runningKernelVersion();
};

// Input is in picoseconds and each unit is 1000 times the one before. The unit is chosen by the
// size of the value, then the number is rounded to the given digits.
void TestFormatHelpers::engineeringValue_data()
{
    QTest::addColumn<double>("ps");
    QTest::addColumn<int>("digits");
    QTest::addColumn<bool>("trim");
    QTest::addColumn<QString>("text");

    // 1500 ps is 1.5 ns: three digits give 1.500, and trim removes the trailing zeros.
    QTest::newRow("1500, 3") << 1500.0 << 3 << false << "1.500ns";
    QTest::newRow("1500, 3, trim") << 1500.0 << 3 << true << "1.5ns";
    QTest::newRow("2000 whole") << 2000.0 << 3 << false << "2ns";
    QTest::newRow("1234, 1") << 1234.0 << 1 << false << "1.2ns";
    QTest::newRow("12345678, 6, trim") << 12345678.0 << 6 << true << "12.345678us";
    // The unit is settled before rounding: 999.9996 is below 1000, so it stays in ps and becomes
    // 1000ps, not 1ns.
    QTest::newRow("999.9996 rounds up to 1000ps") << 999.9996 << 3 << false << "1000ps";
    // 1999999.6 is already above 1000000, so it is 1.9999996 us and rounds to 2us.
    QTest::newRow("1999999.6 rounds up to 2us") << 1999999.6 << 3 << false << "2us";
    // The sign plays no part in choosing the unit: -1250 is handled as 1250 and gives ns.
    QTest::newRow("-1250") << -1250.0 << 3 << false << "-1.250ns";
    QTest::newRow("-0.25 keeps its sign") << -0.25 << 3 << false << "-0.250ps";
    QTest::newRow("-0.9996 rounds away from zero") << -0.9996 << 3 << false << "-1ps";
    // Seconds are the last unit. 1e14 ps is 100 s, and larger values just get more digits.
    QTest::newRow("1e14 stays in seconds") << 1e14 << 3 << true << "100s";
    QTest::newRow("1e17 no unit above s") << 1e17 << 3 << true << "100000s";
    QTest::newRow("5.0006 half up") << 5.0006 << 3 << false << "5.001ps";
    // Trimming stops at one decimal, so a value barely off a whole number prints as 5.0, while an
    // exact 2000 prints as 2ns.
    QTest::newRow("trim keeps one decimal") << 5.0000001 << 3 << true << "5.0ps";
    // With zero digits the value is still rounded, not cut: 1.6 gives 2 and 1.4 gives 1.
    QTest::newRow("zero digits rounds") << 1600.0 << 0 << false << "2ns";
    QTest::newRow("zero digits rounds down") << 1400.0 << 0 << false << "1ns";
    QTest::newRow("negative digits as zero") << 1400.0 << -3 << false << "1ns";
    QTest::newRow("zero") << 0.0 << 3 << false << "0ps";
}

void TestFormatHelpers::engineeringValue()
{
    QFETCH(double, ps);
    QFETCH(int, digits);
    QFETCH(bool, trim);
    QFETCH(QString, text);

    QCOMPARE(FormatEngineeringValue(ps, digits, trim), text);
    // The fixed form differs only by the blank before the unit.
    QString fixed = text;
    // The pattern finds the run of lower-case letters at the end, which is the unit. For "1.500ns"
    // it starts at index 5, giving "1.500 ns".
    fixed.insert(text.indexOf(QRegularExpression("[a-z]+$")), ' ');
    QCOMPARE(FormatEngineeringValueFixed(ps, digits, trim), fixed);
}

void TestFormatHelpers::timeText_data()
{
    QTest::addColumn<double>("ps");
    QTest::addColumn<QString>("text");

    QTest::newRow("cut, not rounded") << 1234567.0 << "1.234us";
    QTest::newRow("whole") << 999.0 << "999ps";
    QTest::newRow("three decimals") << 1500.0 << "1.500ns";
    QTest::newRow("negative below one") << -500.0 << "-500ps";
    QTest::newRow("negative fraction") << -0.5 << "-0.500ps";
    // 1.9999999 ns stays at 1.999; rounding would have carried it to 2.
    QTest::newRow("cut near whole") << 1999.9999 << "1.999ns";
}

void TestFormatHelpers::timeText()
{
    QFETCH(double, ps);
    QFETCH(QString, text);
    char buffer[64];
    FormatTimeText(ps, buffer, sizeof buffer);
    QCOMPARE(QString::fromLatin1(buffer), text);
}

void TestFormatHelpers::timeTextFitsBuffer()
{
    char buffer[8];
    // The fill makes a write past the given size visible in the bytes behind it.
    memset(buffer, 'x', sizeof buffer);
    // A size of 4 leaves room for three characters and the terminator, so "1.234us" becomes "1.2"
    // and buffer[4] keeps its fill.
    FormatTimeText(1234567.0, buffer, 4);
    QCOMPARE(QByteArray(buffer), QByteArray("1.2"));
    QCOMPARE(buffer[4], 'x');
    // A null buffer or a size of zero must be accepted without writing; there is no result to
    // compare, only a return without a crash.
    FormatTimeText(1.0, nullptr, 10);
    FormatTimeText(1.0, buffer, 0);
}

void TestFormatHelpers::timeUnitName()
{
    // Index 5 is the first one past the units and gives an empty name, as does a negative index.
    const QStringList names = {"ps", "ns", "us", "ms", "s", ""};
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(TimeUnitName(i), names.at(i));
    QCOMPARE(TimeUnitName(-1), QString());
}

void TestFormatHelpers::frequencyText_data()
{
    QTest::addColumn<double>("hz");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("text");

    // Values under 0.1 Hz share one fixed text, negative ones included.
    QTest::newRow("below 0.1") << 0.05 << 2 << "< 0.1Hz";
    QTest::newRow("negative") << -5.0 << 2 << "< 0.1Hz";
    // NaN compares false with any number, so a plain "less than 0.1" test would let it through to
    // the formatting.
    QTest::newRow("NaN") << std::nan("") << 2 << "< 0.1Hz";
    QTest::newRow("50, 0") << 50.0 << 0 << "50Hz";
    // With zero digits the value is cut, so 12.5 gives 12 and 1.9999 KHz gives 1. With one or more
    // digits it is rounded.
    QTest::newRow("12.5 cut") << 12.5 << 0 << "12Hz";
    QTest::newRow("1999.9 cut") << 1999.9 << 0 << "1KHz";
    QTest::newRow("2500, 1") << 2500.0 << 1 << "2.5KHz";
    // 1.95 rounds to 2.0 with one digit, and a result that is whole after rounding loses its
    // decimals.
    QTest::newRow("1950 rounds to whole") << 1950.0 << 1 << "2KHz";
    QTest::newRow("1234567, 2") << 1234567.0 << 2 << "1.23MHz";
    // The unit is chosen before rounding, so this becomes 1000Hz and not 1KHz.
    QTest::newRow("999.999 rounds up") << 999.999 << 2 << "1000Hz";
    // Zeros are dropped only for whole results; 2.40 keeps its last zero.
    QTest::newRow("2.4e9 keeps zeros") << 2.4e9 << 2 << "2.40GHz";
    QTest::newRow("1e12 stays GHz") << 1e12 << 1 << "1000GHz";
    QTest::newRow("whole with digits") << 200e6 << 3 << "200MHz";
    // The lower limit is inclusive: 0.1 itself is printed as a number.
    QTest::newRow("0.1 itself") << 0.1 << 1 << "0.1Hz";
}

void TestFormatHelpers::frequencyText()
{
    QFETCH(double, hz);
    QFETCH(int, digits);
    QFETCH(QString, text);
    QCOMPARE(FormatFrequencyText(hz, digits), text);
}

void TestFormatHelpers::voltageText_data()
{
    QTest::addColumn<qint64>("uv");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<qint64>("scaled");

    QTest::newRow("3.3 V") << qint64(3300000) << "V" << qint64(3);
    QTest::newRow("1500 uV") << qint64(1500) << "mV" << qint64(1);
    QTest::newRow("999 uV") << qint64(999) << "uV" << qint64(999);
    // Scaling uses whole-number division, which drops the fraction toward zero: -2500 / 1000 is
    // -2, not -3.
    QTest::newRow("-2500 uV cut toward zero") << qint64(-2500) << "mV" << qint64(-2);
    // 5000000000000 uV is 5000000 V, or 5000 kV; larger values stay in kV.
    QTest::newRow("kV is the last unit") << qint64(5000000000000) << "kV" << qint64(5000);
}

void TestFormatHelpers::voltageText()
{
    QFETCH(qint64, uv);
    QFETCH(QString, unit);
    QFETCH(qint64, scaled);
    // The call returns only the unit and scales its argument in place, so uv has to be a variable,
    // and the next line checks what the call left in it.
    QCOMPARE(FormatVoltageText(uv), unit);
    QCOMPARE(uv, scaled);
}

// The width in bits sets the digit count, one digit for each four bits or part of them: 12 bits
// give 3 digits and 5 bits give 2.
void TestFormatHelpers::hexText_data()
{
    QTest::addColumn<quint64>("value");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("text");

    QTest::newRow("0x1A, 12") << quint64(0x1A) << 12 << "01A";
    // Bits above the width are masked off first: 0x1234 in 8 bits leaves 0x34.
    QTest::newRow("high bits dropped") << quint64(0x1234) << 8 << "34";
    QTest::newRow("width 0") << quint64(5) << 0 << "";
    QTest::newRow("odd width") << quint64(0x1F) << 5 << "1F";
    // Shifting a 64-bit value by 64 or more is undefined in C++, so a mask built by shifting needs
    // a separate path from this width on.
    QTest::newRow("64 bits") << ~quint64(0) << 64 << "FFFFFFFFFFFFFFFF";
    // The padding still follows the width: 72 bits give 18 digits, although the value holds only
    // 64 bits.
    QTest::newRow("wider than 64 bits") << quint64(0xAB) << 72 << "0000000000000000AB";
}

void TestFormatHelpers::hexText()
{
    QFETCH(quint64, value);
    QFETCH(int, bits);
    QFETCH(QString, text);
    QCOMPARE(HexText(value, bits), text);
    // The suffix is added even when there are no digits, so width 0 gives just "h".
    QCOMPARE(HexTextH(value, bits), text + "h");
}

void TestFormatHelpers::busValue_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<quint64>("value");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("text");

    QTest::newRow("character A") << 0 << quint64(0x41) << 4 << 8 << "'A'";
    QTest::newRow("character CR") << 0 << quint64(13) << 4 << 8 << "<CR>";
    // Codes above the ASCII range are shown as lower-case hex in angle brackets.
    QTest::newRow("character 0x8A") << 0 << quint64(0x8A) << 4 << 8 << "<8ah>";
    // 0x141 & 0xFF is 0x41, the letter A, whatever the bus width.
    QTest::newRow("character uses low 8 bits") << 0 << quint64(0x141) << 4 << 16 << "'A'";
    QTest::newRow("binary padded") << 0 << quint64(0x3F) << 3 << 8 << "00111111";
    // Flag 1 converts to Gray code before printing: 4 ^ (4 >> 1) is 4 ^ 2, which is 6.
    QTest::newRow("Gray code of 4") << 1 << quint64(4) << 1 << 8 << "6";
    QTest::newRow("hex padded") << 0 << quint64(0xA) << 0 << 12 << "00A";
    // The width only pads here. HexText would cut the same value to 34.
    QTest::newRow("hex not cut") << 0 << quint64(0x1234) << 0 << 8 << "1234";
    // Octal is not padded to the width: 8 prints as 10.
    QTest::newRow("octal") << 0 << quint64(8) << 2 << 8 << "10";
    QTest::newRow("unknown type") << 0 << quint64(1) << 5 << 8 << "";
}

void TestFormatHelpers::busValue()
{
    QFETCH(int, flags);
    QFETCH(quint64, value);
    QFETCH(int, type);
    QFETCH(int, bits);
    QFETCH(QString, text);
    QCOMPARE(FormatBusValue(flags, value, type, bits), text);
}

// Covers the edges between the groups: 31 is the last control code below the blank, 32 has a name
// of its own, 126 is the last character shown in quotes, and 127 is named again.
void TestFormatHelpers::characterNames()
{
    QCOMPARE(FormatBusValue(0, 0, BusValueCharacter, 8), QString("<NUL>"));
    QCOMPARE(FormatBusValue(0, 31, BusValueCharacter, 8), QString("<US>"));
    QCOMPARE(FormatBusValue(0, 32, BusValueCharacter, 8), QString("<Space>"));
    QCOMPARE(FormatBusValue(0, 126, BusValueCharacter, 8), QString("'~'"));
    QCOMPARE(FormatBusValue(0, 127, BusValueCharacter, 8), QString("<DEL>"));
}

void TestFormatHelpers::channelNumber_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "0";
    QTest::newRow("4095") << 4095 << "4095";
    // Numbers from 4096 on are oscilloscope channels counted from 1, so 4096 is CH1 and 4099 is
    // 4099 - 4096 + 1, CH4.
    QTest::newRow("4096") << 4096 << "DSO CH1";
    QTest::newRow("4099") << 4099 << "DSO CH4";
}

void TestFormatHelpers::channelNumber()
{
    QFETCH(int, channel);
    QFETCH(QString, text);
    QCOMPARE(ChannelNumberText(channel), text);
}

void TestFormatHelpers::elapsedTime_data()
{
    QTest::addColumn<qint64>("milliseconds");
    QTest::addColumn<QString>("text");
    // The ll suffix is needed: Qt Test requires the type put into a row to match the column, and a
    // plain 0 would be an int.
    QTest::newRow("zero") << 0ll << "00:00:00";
    QTest::newRow("below a second") << 999ll << "00:00:00";
    QTest::newRow("one of each") << 3661000ll << "01:01:01";
    // The first factor makes the whole sum 64-bit. The last 999 ms are dropped, and the hours may
    // grow past two digits.
    QTest::newRow("hours are not wrapped") << 100ll * 3600000 + 59 * 60000 + 59999 << "100:59:59";
    QTest::newRow("negative") << -5000ll << "00:00:00";
}

void TestFormatHelpers::elapsedTime()
{
    QFETCH(qint64, milliseconds);
    QFETCH(QString, text);
    QCOMPARE(FormatElapsedTime(milliseconds), text);
}

void TestFormatHelpers::elide_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("result");
    // The limit counts the kept characters and not the dots, so a limit of 5 can give 8
    // characters.
    QTest::newRow("cut") << "abcdefgh" << 5 << "abcde...";
    QTest::newRow("fits") << "abcde" << 5 << "abcde";
    // A negative limit acts as zero and leaves only the dots.
    QTest::newRow("negative") << "abc" << -1 << "...";
}

void TestFormatHelpers::elide()
{
    QFETCH(QString, text);
    QFETCH(int, max);
    QFETCH(QString, result);
    QCOMPARE(ElideText(text, max), result);
}

void TestFormatHelpers::elidePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("result");

    const QString longName = "C:/a/b/averyveryverylongfilenamefortest_capture_2016.VKW";
    // The limit covers the kept characters without the dots. "C:/" has 3 and
    // "/Documents/data/capture.VKW" has 27, together 30; adding "/name" would make 35, which is
    // over 32.
    QTest::newRow("folders dropped") << "C:/Users/name/Documents/data/capture.VKW" << 32
                                     << "C:/.../Documents/data/capture.VKW";
    // The file name alone does not fit, so it is cut from the left: 32 less the 3 characters of
    // "C:/" leaves its last 29.
    QTest::newRow("long file name") << longName << 32 << "C:/..." + longName.right(29);
    QTest::newRow("fits") << "/home/u/x.VKW" << 32 << "/home/u/x.VKW";
    QTest::newRow("no slash") << "abcdefghij" << 4 << "...ghij";
    // The part up to the first slash is kept whole even when it is longer than the limit.
    QTest::newRow("head longer than max") << "abcdefgh/ij/kl" << 3 << "abcdefgh/...kl";
}

void TestFormatHelpers::elidePath()
{
    QFETCH(QString, path);
    QFETCH(int, max);
    QFETCH(QString, result);
    QCOMPARE(ElidePathText(path, max), result);
}

void TestFormatHelpers::parseKiloValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value");

    QTest::newRow("1.5K") << "1.5K" << qint64(1500);
    QTest::newRow("2m") << "2m" << qint64(2000000);
    // The result is a whole number and the fraction is dropped after scaling.
    QTest::newRow("0.3 cut") << "0.3" << qint64(0);
    QTest::newRow("blanks and G") << "  3 GHz" << qint64(3000000000);
    // The letters are looked for in a fixed order, not in the order typed, so K decides although M
    // comes first.
    QTest::newRow("K wins over M") << "1 MK" << qint64(1000);
    QTest::newRow("exponent") << "1e3" << qint64(1000);
    // An e counts as an exponent only when digits follow. Here the number is 2, and the K then
    // scales it to 2000.
    QTest::newRow("exponent without digits") << "2eK" << qint64(2000);
    QTest::newRow("negative") << "-2.5k" << qint64(-2500);
    QTest::newRow("no number") << "kbps" << qint64(0);
    // Converting a double that is too large to an integer is undefined in C++, so the limit has to
    // be applied before the conversion.
    QTest::newRow("oversized saturates") << "1e30G" << std::numeric_limits<qint64>::max();
}

void TestFormatHelpers::parseKiloValue()
{
    QFETCH(QString, text);
    QFETCH(qint64, value);
    QCOMPARE(ParseKiloValue(text), value);
}

void TestFormatHelpers::containsNoCase_data()
{
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("found");

    // The match starts at the second a. After the first try fails at its third character, the
    // search has to resume one place on, not behind the characters already compared.
    QTest::newRow("aaab / AAB") << QByteArray("aaab") << QByteArray("AAB") << 4 << true;
    // Only the first 3 characters count, so the b that completes the pattern is out of reach.
    QTest::newRow("not in the counted part") << QByteArray("aaab") << QByteArray("AAB") << 3 << false;
    // '[' and '{' differ by the same single bit as upper and lower case, so folding by that bit
    // alone would wrongly match them.
    QTest::newRow("only letters fold") << QByteArray("[x]") << QByteArray("{X}") << 3 << false;
    QTest::newRow("longer pattern") << QByteArray("ab") << QByteArray("abc") << 2 << false;
}

void TestFormatHelpers::containsNoCase()
{
    QFETCH(QByteArray, buffer);
    QFETCH(QByteArray, pattern);
    QFETCH(int, length);
    QFETCH(bool, found);
    QCOMPARE(ContainsNoCase(buffer.constData(), pattern.constData(), length, pattern.size()), found);
}

void TestFormatHelpers::indexOfAnyChar_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("set");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("index");

    QTest::newRow("first") << "12x4y" << QByteArray("xy") << 0 << 2;
    // The search begins at start, but the result is counted from the beginning of the text: 4, not
    // 1.
    QTest::newRow("from start") << "12x4y" << QByteArray("xy") << 3 << 4;
    QTest::newRow("none") << "1234" << QByteArray("xy") << 0 << -1;
    QTest::newRow("start past end") << "x" << QByteArray("x") << 5 << -1;
    // A negative start is taken as 0, while one past the end finds nothing.
    QTest::newRow("negative start") << "x" << QByteArray("x") << -3 << 0;
    QTest::newRow("empty set") << "x" << QByteArray() << 0 << -1;
}

void TestFormatHelpers::indexOfAnyChar()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, set);
    QFETCH(int, start);
    QFETCH(int, index);
    QCOMPARE(IndexOfAnyChar(text, set.constData(), start), index);
}

void TestFormatHelpers::osVersion5_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("is5");
    QTest::newRow("6.1.7601") << "6.1.7601" << false;
    QTest::newRow("5.1.2600") << "5.1.2600" << true;
    // The check looks for a 5 anywhere in the text, not only in the major number.
    QTest::newRow("5 anywhere") << "6.1.15" << true;
    QTest::newRow("empty") << "" << false;
}

void TestFormatHelpers::osVersion5()
{
    QFETCH(QString, version);
    QFETCH(bool, is5);
    QCOMPARE(IsOsVersion5(version), is5);
}

void TestFormatHelpers::runningKernelVersion()
{
    const QString text = KernelVersionText();
    // The pattern is anchored at both ends, so the text must be three numbers without a suffix. A
    // failure prints the text that was found.
    QVERIFY2(QRegularExpression("^\\d+\\.\\d+\\.\\d+$").match(text).hasMatch(), qPrintable(text));
    QVERIFY(!IsOsVersion5());
}

LUMIDEX_TEST_GUILESS_MAIN(TestFormatHelpers)
#include "TestFormatHelpers.moc"
