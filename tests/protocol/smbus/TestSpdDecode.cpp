// The DDR3 SPD byte texts: names of offsets and ranges, every decoder on
// the values that matter, the values learnt from earlier bytes (timebase,
// upper nibbles, manufacturer bank) with zero divisors and bytes in any
// order, and two decoders that learn apart.

#include "TestSuites.h"

#include "protocol/smbus/core/SpdDecode.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {
// Reads "offset=HH" steps in order through one decoder, each as the packet
// of a one-byte read, and returns the text of each step ("-" for none).
QStringList ReadSteps(SpdDecode &spd, const QString &steps)
{
    QStringList texts;
    // The state starts at 0 in each call, while spd keeps what it has learnt, so a second call on
    // the same decoder goes on with its timebase and bank.
    int state = 0;
    for (const QString &step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The offset is decimal and the value hex: "16=69" is byte 16 holding 0x69. Each step
        // needs its "=", because parts[1] is read without a check.
        const QStringList parts = step.split(QLatin1Char('='));
        const int offset = parts[0].toInt();
        const quint8 packet[] = {0xA1, quint8(parts[1].toUInt(nullptr, 16))};
        QString text;
        texts << (spd.FormatValue(state, offset, packet, 1, 1, &text) ? text : QStringLiteral("-"));
    }
    return texts;
}
} // namespace

// Feeds SPD bytes through SpdDecode and compares the texts. Some texts need one byte, others need
// bytes decoded before, and those reach the decoder in two ways: as values kept inside the
// SpdDecode object, and through the caller's state, which holds the first data byte of the last
// packet that had one. That is why single bytes and sequences have separate tables, and why two
// decoders, the state and a random order are tested on their own.
class TestSpdDecode : public QObject
{
    Q_OBJECT
private slots:
    void names_data();
    void names();
    void byteTexts_data();
    void byteTexts();
    void learntValues_data();
    void learntValues();
    void decodersLearnApart();
    void stateCarriesTheFirstDataByte();
    void bytesInAnyOrder();
};

void TestSpdDecode::names_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << 0 << "Number of Bytes Used/SPD Device Size/CRC Coverage";
    QTest::newRow("13 as spelt") << 13 << "Reservd";
    QTest::newRow("38") << 38 << "Fine Offset for Minimum Active to Active/Refresh Delay Time(tRCmin)";
    QTest::newRow("39 reserved range") << 39 << "Reserved";
    QTest::newRow("59") << 59 << "Reserved";
    QTest::newRow("60") << 60 << "Module Type Specific Section";
    QTest::newRow("116") << 116 << "Module Type Specific Section";
    QTest::newRow("118") << 118 << "Module Manufacturer ID Code(MSB)";
    QTest::newRow("122") << 122 << "Module Serial Number";
    QTest::newRow("145") << 145 << "Module Part Number";
    // The name holds U+00A1 and U+00A6 as two separate characters. They are added as QChar because
    // QString reads a narrow literal as UTF-8, where these two bytes alone are not valid text.
    QTest::newRow("150") << 150
                         << QStringLiteral("Manufacturer") + QChar(0xA1) + QChar(0xA6) + "s Specific Data";
    QTest::newRow("176") << 176 << "Open for Customer Use";
    QTest::newRow("255") << 255 << "Open for Customer Use";
}

void TestSpdDecode::names()
{
    QFETCH(int, offset);
    QFETCH(QString, name);
    QCOMPARE(SpdDecode::FieldName(offset), name);
}

void TestSpdDecode::byteTexts_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("text");
    // 0x92 splits into the low nibble 2 (176 bytes used), bits 4 to 6 with 1 (256 bytes in all)
    // and bit 7, which shortens the CRC range to 0~116.
    QTest::newRow("bytes used") << 0 << 0x92 << "176/256/0~116";
    QTest::newRow("bytes used reserved") << 0 << 0x2F << "Reserved/Reserved/0~125";
    QTest::newRow("revision") << 1 << 0x13 << "Revsion 1.3";
    QTest::newRow("revision undefined") << 1 << 0xFF << "Revision Undefined";
    QTest::newRow("DDR3") << 2 << 0x0B << "DDR3 SDRAM";
    QTest::newRow("device type reserved") << 2 << 0x20 << "Reserved";
    QTest::newRow("module type") << 3 << 0x03 << "SO-DIMM (width = 67.6 mm nom)";
    QTest::newRow("module type reserved") << 3 << 0x0E << "Reserved";
    QTest::newRow("density") << 4 << 0x03 << "Density= 2Gb Bank Addr= 3(8 banks)";
    QTest::newRow("density reserved bank") << 4 << 0x47 << "Density= Reserved Bank Addr= Reserved";
    // 0x21 is 100 001 in binary: the low three bits, 1, give 10 column bits, and the next three,
    // 4, give 16 row bits.
    QTest::newRow("addressing") << 5 << 0x21 << "Col= 10 Bits Row= 16 Bits";
    QTest::newRow("addressing reserved") << 5 << 0x2C << "Col= Reserved Row= Reserved";
    // Bit 0 works the other way round: clear, as in 0x02, it means that 1.5V is operable, while
    // bit 1 has to be set for 1.35V.
    QTest::newRow("voltage") << 6 << 0x02 << "1.5V 1.35V operable";
    QTest::newRow("organization") << 7 << 0x09 << "Width= 8 bits Rank= 2 Ranks";
    QTest::newRow("organization reserved") << 7 << 0x24 << "Width= Reserved Rank= Reserved";
    QTest::newRow("bus width") << 8 << 0x0B << "Primary= 64 bits Extension= 8 bits";
    QTest::newRow("bus width reserved") << 8 << 0x14 << "Primary= Reserved Extension= Reserved";
    // The high nibble is divided by the low one: 5 / 2 = 2.50. In the next row the low nibble is
    // 0, so the text must say so instead of dividing.
    QTest::newRow("fine timebase") << 9 << 0x52 << "Timebase: 2.50 ps";
    QTest::newRow("fine timebase zero divisor") << 9 << 0x50 << "Timebase: Undefined";
    QTest::newRow("dividend") << 10 << 0x01 << "Dividend: 1";
    QTest::newRow("reservd has no text") << 13 << 0x55 << "-";
    // Bit n stands for latency 4 + n, so bits 1 to 6 give 5 to 10. In byte 15 it stands for 12 +
    // n, with bit 7 reserved, and a lone 18 keeps its trailing blank.
    QTest::newRow("CAS low") << 14 << 0x7E << "Actual CAS Latencies supported= 5, 6, 7, 8, 9, 10";
    QTest::newRow("CAS none") << 14 << 0x00 << "Actual CAS Latencies supported= -";
    QTest::newRow("CAS 18 kept") << 15 << 0x40 << "Actual CAS Latencies supported= 18 ";
    QTest::newRow("CAS high") << 15 << 0x83 << "Actual CAS Latencies supported= 12, 13, Reserved";
    QTest::newRow("upper nibbles") << 21 << 0x11 << "11h";
    QTest::newRow("hex") << 24 << 0x0A << "Ah";
    QTest::newRow("optional features") << 30 << 0x82 << "RZQ/7 Supported";
    QTest::newRow("optional features reserved") << 30 << 0x00 << "Reserved";
    QTest::newRow("thermal and refresh")
        << 31 << 0x85
        << "0-95 degree C Supported!2X refresh rate from 85-95 degree C!ASR is supported!PASR is supported!";
    QTest::newRow("thermal sensor") << 32 << 0x80
                                    << "Undefined Thermal Sensor Accuracy!Thermal sensor incorporated!";
    // 0x92 has bit 7 for the non-standard device, 1 in bits 4 to 6 for the single die, and 2 in
    // the low two bits for the single load stack.
    QTest::newRow("SDRAM device type")
        << 33 << 0x92
        << "Signal Loading= Single load stack DieCount= Single die SDRAM Device Type= Non-Standard Device";
    // Year and week are BCD, so the hex digits are read as decimal ones: 0x16 is 2016, not 2022.
    QTest::newRow("year") << 120 << 0x16 << "Year: 2016";
    QTest::newRow("week") << 121 << 0x25 << "Weeks: 25";
    QTest::newRow("range has no text") << 60 << 0x12 << "-";
    QTest::newRow("customer range") << 200 << 0x12 << "-";
}

void TestSpdDecode::byteTexts()
{
    QFETCH(int, offset);
    QFETCH(int, byte);
    QFETCH(QString, text);
    SpdDecode spd;
    QCOMPARE(ReadSteps(spd, QStringLiteral("%1=%2").arg(offset).arg(byte, 0, 16)).value(0), text);
}

// Only the text of the last step and the bank at the end are compared; the steps before it are
// there to teach the decoder.
void TestSpdDecode::learntValues_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("lastText");
    QTest::addColumn<int>("bank");
    // 1 / 8 gives a timebase of 0.125 ns; 0x0A is 10 units of it, so 1.25 ns per cycle, which is
    // 800 MHz.
    QTest::newRow("timebase then clock") << "10=1 11=8 12=A"
                                         << "DDR3 800 MHz Clock" << 0;
    QTest::newRow("timebase text") << "10=1 11=8"
                                   << "Divisor: 8 Timebase: 0.125 ns" << 0;
    // 0x69 is 105 units of 0.125 ns, so 13.125 ns.
    QTest::newRow("a time") << "10=1 11=8 16=69"
                            << "13.125 ns" << 0;
    QTest::newRow("zero divisor") << "10=1 11=0"
                                  << "Divisor: 0 Timebase: Undefined" << 0;
    QTest::newRow("clock after a zero divisor") << "10=1 11=0 12=A"
                                                << "Undefined" << 0;
    // The frequency is the inverse of the cycle time, so a zero byte needs the same care as a zero
    // timebase.
    QTest::newRow("clock of a zero byte") << "10=1 11=8 12=0"
                                          << "Undefined" << 0;
    QTest::newRow("time before any timebase") << "16=69"
                                              << "Undefined" << 0;
    QTest::newRow("zero dividend") << "10=0 11=8 12=A"
                                   << "Undefined" << 0;
    // Byte 21 holds the upper four bits of two times, the low nibble for byte 22 and the high
    // nibble for byte 23. With 0x21, tRAS is 0x12C, or 300 units and 37.5 ns; tRC in the next row
    // is 0x22C, or 556 units and 69.5 ns.
    QTest::newRow("tRAS with upper nibbles") << "10=1 11=8 21=21 22=2C"
                                             << "37.500 ns" << 0;
    QTest::newRow("tRC with upper nibbles") << "10=1 11=8 21=21 23=2C"
                                            << "69.500 ns" << 0;
    QTest::newRow("tRAS before a timebase") << "21=11 22=2C"
                                            << "Undefined" << 0;
    // The bank is the low seven bits of byte 117 plus one: 0x80 gives 1, and 0x85 gives 6 because
    // bit 7 is parity. Bank 0 means that byte 117 has not been seen.
    QTest::newRow("bank 1 (no continuation)") << "117=80 118=2C"
                                              << "2Ch" << 1;
    QTest::newRow("bank 2") << "117=01 118=98"
                                         << "98h" << 2;
    QTest::newRow("bank 3") << "117=02 118=01"
                            << "1h" << 3;
    QTest::newRow("bank 6, parity bit set") << "117=85 118=01"
                                            << "1h" << 6;
    QTest::newRow("bank 7") << "117=06 118=01"
                                         << "1h" << 7;
    QTest::newRow("manufacturer before byte 117") << "118=01"
                                                  << "1h" << 0;
}

void TestSpdDecode::learntValues()
{
    QFETCH(QString, steps);
    QFETCH(QString, lastText);
    QFETCH(int, bank);
    SpdDecode spd;
    QCOMPARE(ReadSteps(spd, steps).last(), lastText);
    QCOMPARE(spd.ManufacturerBank(), bank);
}

void TestSpdDecode::decodersLearnApart()
{
    SpdDecode first;
    SpdDecode second;
    ReadSteps(first, QStringLiteral("10=1 11=8 117=02"));
    QCOMPARE(first.Timebase(), 0.125);
    QCOMPARE(second.Timebase(), 0.0);
    QCOMPARE(second.ManufacturerBank(), 0);
    // ReadSteps begins with a new state here, so only the timebase kept inside each decoder can
    // make the two texts differ.
    QCOMPARE(ReadSteps(second, QStringLiteral("12=A")).last(), QStringLiteral("Undefined"));
    QCOMPARE(ReadSteps(first, QStringLiteral("12=A")).last(), QStringLiteral("DDR3 800 MHz Clock"));
    first.Reset();
    QCOMPARE(first.Timebase(), 0.0);
    QCOMPARE(first.ManufacturerBank(), 0);
}

void TestSpdDecode::stateCarriesTheFirstDataByte()
{
    // A write of several bytes: the last names the value, the first stays
    // for the packet after it (the dividend of a divisor).
    SpdDecode spd;
    int state = 0;
    const quint8 dividend[] = {0xA0, 0x0A, 0x02, 0x07};
    QString text;
    QVERIFY(spd.FormatValue(state, 10, dividend, 2, 2, &text));
    QCOMPARE(text, QStringLiteral("Dividend: 7"));
    QCOMPARE(state, 2);
    const quint8 divisor[] = {0xA1, 0x10};
    QVERIFY(spd.FormatValue(state, 11, divisor, 1, 1, &text));
    // The divisor works with the carried first byte: 2 / 16 is 0.125, where the 7 shown as the
    // dividend would give 0.4375.
    QCOMPARE(text, QStringLiteral("Divisor: 16 Timebase: 0.125 ns"));
    QCOMPARE(state, 0x10);
    // No data byte: device and module type name the missing byte, the
    // state stays.
    QVERIFY(spd.FormatValue(state, 2, divisor, 0, 2, &text));
    QCOMPARE(text, QStringLiteral("Reserved"));
    QCOMPARE(state, 0x10);
    QVERIFY(spd.FormatValue(state, 3, nullptr, 0, 0, &text));
    QCOMPARE(text, QStringLiteral("Undefined"));
}

void TestSpdDecode::bytesInAnyOrder()
{
    // The fixed seed repeats the same sequence in every run, so a failure can be reproduced. One
    // decoder and one state go through all rounds, which lets values learnt in one round meet any
    // byte later.
    QRandomGenerator random(4802);
    SpdDecode spd;
    int state = 0;
    for (int i = 0; i < 20000; ++i) {
        const quint8 packet[] = {0xA1, quint8(random.bounded(256)), quint8(random.bounded(256))};
        // The upper bound is exclusive, so offsets run from -2 to 259, past both ends of the SPD.
        // The count below is 0 to 2, which stays within the two bytes behind the address.
        const int offset = random.bounded(-2, 260);
        QString text;
        spd.FormatValue(state, offset, packet, random.bounded(0, 3), 1, &text);
        // A floating-point division by zero does not stop the program but prints as inf or nan, so
        // a missed check shows up in the text. The return value is ignored, as both results are
        // valid here.
        QVERIFY(!text.contains(QLatin1String("inf")) && !text.contains(QLatin1String("nan")));
    }
}

LUMIDEX_TEST_APPLESS_MAIN(TestSpdDecode)
#include "TestSpdDecode.moc"
