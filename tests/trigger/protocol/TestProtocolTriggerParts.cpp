// What the protocol trigger families share: the bit-time counts, the rate
// box, the pattern reader, the device block of a family's layout and the
// setup a protocol-analyzer capture hands its family.

#include "TestSuites.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/core/ProtocolTriggerRecord.h"
#include "trigger/protocol/core/BitTimeCounts.h"
#include "trigger/protocol/core/ProtocolFamilyBlock.h"
#include "trigger/protocol/core/TriggerPatternText.h"
#include "trigger/protocol/ui/ProtocolRateCombo.h"

#include <QLineEdit>
#include <QtEndian>
#include <QtTest>

#include <cstring>

// Each test here is a pair of slots: Qt Test runs the _data slot first to build a table, then
// calls its partner once per row, and QFETCH pulls that row's values by column name. A new case is
// therefore normally just a new row. The rows share no state, since every test builds its own
// objects. The slots must stay private slots and keep their matching names, or Qt Test no longer
// finds or pairs them.
class TestProtocolTriggerParts : public QObject
{
    Q_OBJECT

private slots:
    void bitTimeCounts_data();
    void bitTimeCounts();
    void rateTexts_data();
    void rateTexts();
    void rateBoxPaintsRed_data();
    void rateBoxPaintsRed();
    void patternReader_data();
    void patternReader();
    void familyBlock_data();
    void familyBlock();
    void setupFromTheParameterBlock_data();
    void setupFromTheParameterBlock();
};

void TestProtocolTriggerParts::bitTimeCounts_data()
{
    // Qt Test checks the type of each streamed value against its column, so the ull and u suffixes
    // in the rows are needed for the quint64 and uint columns.
    QTest::addColumn<quint64>("sampleRate");
    QTest::addColumn<quint64>("bitRate");
    QTest::addColumn<int>("field");
    QTest::addColumn<uint>("full");
    QTest::addColumn<uint>("half");
    QTest::addColumn<bool>("fits");
    QTest::newRow("100 MHz, 500 kbit/s") << 100000000ull << 500000ull << 16 << 200u << 100u << true;
    // 100,000,000 / 83,300 is 1200.48 and its half 600.24, so both round down.
    QTest::newRow("100 MHz, 83.3 kbit/s") << 100000000ull << 83300ull << 16 << 1200u << 600u << true;
    // 1000.5 rounds half up; its half 500.25 down.
    QTest::newRow("half up") << 2001ull << 2ull << 16 << 1001u << 500u << true;
    // 72,072 samples per bit: held at 65,535 instead of wrapping to 6,536.
    QTest::newRow("2.4 GHz, 33.3 kbit/s saturates")
        << 2400000000ull << 33300ull << 16 << 65535u << 36036u << false;
    // The exact counts are 1000 and 500. Both exceed 255, so the half count saturates on its own
    // too.
    QTest::newRow("an 8-bit field") << 100000000ull << 100000ull << 8 << 255u << 255u << false;
    // A zero rate on either side gives zero counts that do not fit, so the divisor must be checked
    // before the division.
    QTest::newRow("bit rate 0") << 100000000ull << 0ull << 16 << 0u << 0u << false;
    QTest::newRow("sample rate 0") << 0ull << 500000ull << 16 << 0u << 0u << false;
    // A third of a sample per bit rounds to 0, and a zero count is reported as not fitting
    // although it would go into the field.
    QTest::newRow("faster than the samples") << 100000000ull << 300000000ull << 16 << 0u << 0u << false;
    // 4,000,000,000 is below 2^32 - 1 but above the signed 32-bit maximum, so this row catches a
    // limit or a count held in a signed int.
    QTest::newRow("a 32-bit field") << 4000000000ull << 1ull << 32 << 4000000000u << 2000000000u << true;
}

void TestProtocolTriggerParts::bitTimeCounts()
{
    QFETCH(quint64, sampleRate);
    QFETCH(quint64, bitRate);
    QFETCH(int, field);
    QFETCH(uint, full);
    QFETCH(uint, half);
    QFETCH(bool, fits);
    const BitTimeCounts counts(sampleRate, bitRate, field);
    QCOMPARE(uint(counts.full), full);
    QCOMPARE(uint(counts.half), half);
    QCOMPARE(counts.fits, fits);
}

void TestProtocolTriggerParts::rateTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("rate");
    QTest::addColumn<QString>("shown");
    QTest::newRow("33.30K") << "33.30K" << 33300u << "33.30K";
    QTest::newRow("1M") << "1M" << 1000000u << "1M";
    // The suffix is read in either case but written back as a capital; a whole number gets no
    // decimals, while 1.5M gets two.
    QTest::newRow("typed 125k") << "125k" << 125000u << "125K";
    QTest::newRow("typed 1.5M") << "1.5M" << 1500000u << "1.50M";
    // Text that yields no usable rate reads as 0, and 0 is shown as "< 0.1". The rows below reach
    // the same result through a sign, a value past 32 bits and an exponent beyond a double's
    // range.
    QTest::newRow("no number") << "fast" << 0u << "< 0.1";
    QTest::newRow("negative") << "-500K" << 0u << "< 0.1";
    QTest::newRow("above 2^32 - 1") << "4.3G" << 0u << "< 0.1";
    QTest::newRow("1e999") << "1e999" << 0u << "< 0.1";
}

void TestProtocolTriggerParts::rateTexts()
{
    QFETCH(QString, text);
    QFETCH(uint, rate);
    QFETCH(QString, shown);
    QCOMPARE(uint(ProtocolRateCombo::ReadRate(text)), rate);
    // The shown text is made from the rate that was read, not from the typed text, so this checks
    // the normalised form.
    QCOMPARE(ProtocolRateCombo::RateText(ProtocolRateCombo::ReadRate(text)), shown);
}

void TestProtocolTriggerParts::rateBoxPaintsRed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint64>("sampleRate");
    QTest::addColumn<bool>("red");
    QTest::newRow("fits") << "500K" << 100000000ull << false;
    // BitTimeCounts reports no fit for sample rate 0, yet the box must not turn red: until a
    // sample rate is known, only the text itself can be wrong.
    QTest::newRow("no sample rate yet") << "33.30K" << 0ull << false;
    // 2.4 GHz / 33.3 kbit/s needs 72,072 samples per bit, more than the 16-bit field set in the
    // test can hold.
    QTest::newRow("counts do not fit") << "33.30K" << 2400000000ull << true;
    QTest::newRow("no rate") << "abc" << 100000000ull << true;
    // The value is past 2^32 - 1, so it reads as no rate and is red even without a sample rate.
    QTest::newRow("too large") << "99999999999" << 0ull << true;
}

void TestProtocolTriggerParts::rateBoxPaintsRed()
{
    QFETCH(QString, text);
    QFETCH(quint64, sampleRate);
    QFETCH(bool, red);
    ProtocolRateCombo box;
    box.SetRateItems({33300, 50000, 83300, 100000, 125000, 250000, 400000, 500000, 800000, 1000000});
    QCOMPARE(box.count(), 10);
    QCOMPARE(box.itemText(0), QString("33.30K"));
    QCOMPARE(box.itemText(2), QString("83.30K"));
    QCOMPARE(box.itemText(9), QString("1M"));
    box.SetBitTimeField(sampleRate, 16);
    box.setEditText(text);
    QCOMPARE(box.IsRed(), red);
    // The flag and the painted colour are checked separately, so that they cannot drift apart.
    const QColor colour = box.lineEdit()->palette().color(QPalette::Text);
    QCOMPARE(colour, red ? QColor(255, 0, 0) : QColor(0, 0, 0));
}

void TestProtocolTriggerParts::patternReader_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QByteArray>("pattern");
    QTest::newRow("hexadecimal") << "5Ah" << 8 << QByteArray("01011010");
    QTest::newRow("don't care nibble") << "5Xh" << 8 << QByteArray("0101XXXX");
    // Patterns run from the highest bit to the lowest, and a text shorter than the field is filled
    // with zeros on the left, not with don't cares.
    QTest::newRow("binary") << "1X0b" << 4 << QByteArray("01X0");
    // 2A5h is 0010 1010 0101; the field keeps the low 10 bits and drops the top two.
    QTest::newRow("low bits of a wide digit") << "2A5h" << 10 << QByteArray("1010100101");
    QTest::newRow("emptied") << "" << 8 << QByteArray("XXXXXXXX");
    QTest::newRow("blanks only") << "   " << 8 << QByteArray("XXXXXXXX");
    // A digit or X that the number's base does not allow turns the whole pattern into don't cares,
    // rather than keeping the part that parsed.
    QTest::newRow("a binary digit 2") << "12b" << 8 << QByteArray("XXXXXXXX");
    QTest::newRow("a don't care in a decimal") << "1X" << 8 << QByteArray("XXXXXXXX");
    // Stored as far as it parses: a decimal's stray end is ignored, a long
    // one saturates, a stray character alone reads 0.
    QTest::newRow("decimal with a stray end") << "1Gh" << 8 << QByteArray("00000001");
    QTest::newRow("a stray character") << "Q" << 8 << QByteArray("00000000");
    QTest::newRow("200 characters") << QString(200, QLatin1Char('7')) << 8 << QByteArray("11111111");
}

void TestProtocolTriggerParts::patternReader()
{
    QFETCH(QString, text);
    QFETCH(int, bits);
    QFETCH(QByteArray, pattern);
    const BitPattern read = ReadTriggerPattern(text, bits);
    QCOMPARE(read.Count(), bits);
    // The length is passed explicitly, so the comparison does not depend on a terminator after the
    // last bit.
    QCOMPARE(QByteArray(read.bits, bits), pattern);
}

void TestProtocolTriggerParts::familyBlock_data()
{
    QTest::addColumn<qint32>("first");
    QTest::addColumn<qint32>("second");
    QTest::addColumn<bool>("highRate");
    QTest::addColumn<int>("byte8");
    QTest::addColumn<int>("byte9");
    QTest::newRow("plain") << 3 << 4 << false << 3 << 4;
    // Channels 32 to 35 have no number in the block and become 255, the same mark an out-of-range
    // channel gets. Those from 36 close the gap, so 36 becomes 32.
    QTest::newRow("the instrument's 32-35") << 31 << 34 << false << 31 << 255;
    QTest::newRow("from 36 lowered by 4") << 36 << 40 << false << 32 << 36;
    // At the high rate channel 4 becomes 0, and channel 3, which would fall below zero, becomes
    // 255.
    QTest::newRow("high rate: below 4 gone") << 3 << 4 << true << 255 << 0;
    QTest::newRow("outside 0-127") << -1 << 200 << false << 255 << 255;
}

void TestProtocolTriggerParts::familyBlock()
{
    QFETCH(qint32, first);
    QFETCH(qint32, second);
    QFETCH(bool, highRate);
    QFETCH(int, byte8);
    QFETCH(int, byte9);
    // A layout like I2C's: two words at 329, 18 protocol bytes, 8 x 18 entries.
    constexpr ProtocolFamilyLayout layout{299, 2, 329, 337, 18, 355, 144};
    TrigRecord record;
    quint8 *b = ClauseArea::Bytes(record);
    // Multiplying by an odd number keeps neighbouring bytes distinct and repeats only after 256,
    // so a part copied from a shifted offset shows up in the comparisons.
    for (int i = 0; i < TrigRecord::kSize; ++i)
        b[i] = quint8(i * 7 + 1);
    SetProtocolChannelWord(record, layout, 0, first);
    SetProtocolChannelWord(record, layout, 1, second);
    QCOMPARE(ProtocolChannelWord(record, layout, 1), second);
    // The layout has two channel words, so index 2 is out of range and reads -1 instead of the
    // protocol bytes that follow.
    QCOMPARE(ProtocolChannelWord(record, layout, 2), -1);
    const QByteArray block = BuildProtocolDeviceBlock(record, layout, highRate);
    QCOMPARE(block.size(), 299);
    const auto at = [&](int i) { return int(quint8(block[i])); };
    for (int i = 0; i < 8; ++i)
        QCOMPARE(at(i), 0);
    QCOMPARE(at(8), byte8);
    QCOMPARE(at(9), byte9);
    for (int i = 10; i < 48; ++i)
        QCOMPARE(at(i), 0);
    // The parts lie back to back: 48 + 89 = 137 for the clause program, + 18 = 155 for the
    // protocol bytes, + 144 = 299 for the entries, which is the full block size.
    QCOMPARE(block.mid(48, 89), ClauseArea::PackClauseProgram(record));
    QCOMPARE(block.mid(137, 18), QByteArray(reinterpret_cast<const char *>(b + 337), 18));
    QCOMPARE(block.mid(155, 144), QByteArray(reinterpret_cast<const char *>(b + 355), 144));
    // A layout whose parts outrun its block is cut at the block's end.
    constexpr ProtocolFamilyLayout cut{150, 2, 329, 337, 18, 355, 144};
    // At 150 bytes the cut falls inside the protocol bytes: 13 of the 18 remain and no entries
    // follow.
    QCOMPARE(BuildProtocolDeviceBlock(record, cut, highRate), block.left(150));
}

void TestProtocolTriggerParts::setupFromTheParameterBlock_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QVector<int>>("channels");
    QTest::addColumn<qint32>("bitRate");
    QTest::addColumn<bool>("port");
    QTest::addColumn<int>("channelCount");
    QByteArray header(400, '\0');
    // Byte 8 is read as the port flag and bytes 24 to 27 as a little-endian bit rate; the rest
    // stays zero.
    header[8] = 1;
    qToLittleEndian<qint32>(500000, header.data() + 24);
    QTest::newRow("header") << header << QVector<int>{5, 6} << 500000 << true << 2;
    // Twenty bytes still hold the port flag but not the rate, so each value needs its own length
    // check.
    QTest::newRow("too short for the rate") << header.left(20) << QVector<int>{5} << 0 << true << 1;
    QTest::newRow("empty") << QByteArray() << QVector<int>{} << 0 << false << 0;
    // The list stops at 70000 rather than skipping it, so the valid 2 behind it is dropped as well
    // and one channel is left.
    QTest::newRow("channels beyond 16 bits end the list")
        << header << QVector<int>{1, 70000, 2} << 500000 << true << 1;
}

void TestProtocolTriggerParts::setupFromTheParameterBlock()
{
    QFETCH(QByteArray, block);
    QFETCH(QVector<int>, channels);
    QFETCH(qint32, bitRate);
    QFETCH(bool, port);
    QFETCH(int, channelCount);
    const ProtocolTriggerRecord::Setup setup = ProtocolTriggerRecord::Setup::FromBlock(block, channels);
    QCOMPARE(setup.bitRate, bitRate);
    QCOMPARE(setup.port, port);
    QCOMPARE(setup.channels.size(), channelCount);
    // The block is kept whole and unchanged, even when it is too short to give a rate.
    QCOMPARE(setup.settings, block);
}

LUMIDEX_TEST_MAIN(TestProtocolTriggerParts)
#include "TestProtocolTriggerParts.moc"
