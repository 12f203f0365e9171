// The Smart Battery command table: names as the program has always spelt
// them, every value formatter on the values that matter, and data too short
// for the value.

#include "TestSuites.h"

#include "protocol/smbus/core/SmartBatteryTable.h"

#include <QtTest>

using namespace SmartBatteryTable;

// Checks the free functions SbsCommandName and SbsFormatValue against tables of expected text. Qt
// Test runs each slot once per row of the slot with the same name plus _data, so a new command or
// format needs only a new row. Texts are compared character for character, misspellings and
// trailing blanks included, so a tidier spelling in the command table breaks these tests.
class TestSmartBatteryTable : public QObject
{
    Q_OBJECT
private slots:
    void names_data();
    void names();
    void values_data();
    void values();
    void readsOnlyTheBytesGiven();
};

// A reserved code still counts as known. 3F is known and 40 is not, yet an unknown code also fills
// in a text, so names() checks both the result and the text in every row.
void TestSmartBatteryTable::names_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QString>("name");
    QTest::newRow("00") << 0x00 << true << "ManufacturerAcess";
    QTest::newRow("01") << 0x01 << true << "RemaningCapacityAlarm";
    QTest::newRow("09") << 0x09 << true << "Voltage";
    QTest::newRow("16") << 0x16 << true << "BatteryStatus";
    QTest::newRow("1C") << 0x1C << true << "SerialNumber";
    QTest::newRow("1D reserved") << 0x1D << true << "reserved";
    QTest::newRow("29 misspelt") << 0x29 << true << "resreved";
    QTest::newRow("3B misspelt") << 0x3B << true << "resreved";
    QTest::newRow("3A reserved") << 0x3A << true << "reserved";
    QTest::newRow("3F") << 0x3F << true << "OptionalMfgFunction1";
    QTest::newRow("40 unknown") << 0x40 << false << "Unknown Command";
    QTest::newRow("FF unknown") << 0xFF << false << "Unknown Command";
}

void TestSmartBatteryTable::names()
{
    QFETCH(int, code);
    QFETCH(bool, known);
    QFETCH(QString, name);
    QString out;
    QCOMPARE(SbsCommandName(code, &out), known);
    QCOMPARE(out, name);
}

// Words travel low byte first, so the hex of a row reads backwards: "102e" is 0x2E10, or 11792.
// Rows with hasText false expect the empty string that values() starts with.
void TestSmartBatteryTable::values_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("hasText");
    QTest::addColumn<QString>("text");
    QTest::newRow("voltage") << 0x09 << QByteArray::fromHex("102e") << true << "11792 mV";
    QTest::newRow("current negative") << 0x0A << QByteArray::fromHex("9cff") << true << "-100 mA";
    QTest::newRow("current positive") << 0x0A << QByteArray::fromHex("6400") << true << "100 mA";
    QTest::newRow("average current negative") << 0x0B << QByteArray::fromHex("ffff") << true << "-1 mA";
    // These are the bytes of the row before, read without a sign: ffff is -1 for the average
    // current but 65535 here.
    QTest::newRow("charging current is unsigned")
        << 0x14 << QByteArray::fromHex("ffff") << true << "65535 mA";
    QTest::newRow("hex word") << 0x00 << QByteArray::fromHex("ab0c") << true << "0CABh ";
    QTest::newRow("AtRateOK false") << 0x07 << QByteArray::fromHex("0000") << true << "FALSE boolean";
    QTest::newRow("AtRateOK true") << 0x07 << QByteArray::fromHex("0100") << true << "TRUE boolean";
    // The word 0x8081 has bits 0, 7 and 15 set, and their names come out lowest bit first.
    QTest::newRow("battery mode")
        << 0x03 << QByteArray::fromHex("8180") << true
        << "Int_Chg_Ctrller_Supt Cond_Cyc_Request Report_in_10mW/10mWh (Unit:bitflags)";
    QTest::newRow("battery mode none") << 0x03 << QByteArray::fromHex("0000") << true << "(Unit:bitflags)";
    QTest::newRow("status one alarm") << 0x16 << QByteArray::fromHex("0080") << true
                                      << "Alarms{OVER_CHARGED_ALARM }Error{None}(Unit:bitflags)";
    QTest::newRow("status none") << 0x16 << QByteArray::fromHex("0000") << true
                                 << "Error{None}(Unit:bitflags)";
    // The word 0x00C0 sets bits 7 and 6, and here the names run from the high bit down. A group
    // without bits is left out, but Error is written even when there is none.
    QTest::newRow("status two status bits") << 0x16 << QByteArray::fromHex("c000") << true
                                            << "Status{INITIALIZED DISCHARGING }Error{None}(Unit:bitflags)";
    // The word 0x4127 splits into alarm bits 14 and 8, status bit 5 and error code 7 in the low
    // four bits.
    QTest::newRow("status alarms and status, error 7")
        << 0x16 << QByteArray::fromHex("2741") << true
        << "Alarms{TERMINATE_CHARGE_ALARM REMAINING_TIME_ALARM }Status{FULLY_CHARGED "
           "}Error{UnknownError}(Unit:bitflags)";
    QTest::newRow("status error codes 8-15 are reserved")
        << 0x16 << QByteArray::fromHex("0f00") << true << "Error{Reserved}(Unit:bitflags)";
    // In 0x0031 the second nibble, 3, stands for version 1.1 with PEC, and the high byte holds the
    // two scales. So 0x3241 in the next row gives a reserved version 4, Vscale 2 and IPScale 3.
    QTest::newRow("spec info 1.1 with PEC")
        << 0x1A << QByteArray::fromHex("3100") << true
        << "Version 1.1 with optional PEC support  Vscale=0 IPScale=0 unsigned int";
    QTest::newRow("spec info scales, reserved version")
        << 0x1A << QByteArray::fromHex("4132") << true << "Reserved  Vscale=2 IPScale=3 unsigned int";
    // 2016-05-20: (36 << 9) | (5 << 5) | 20
    QTest::newRow("date") << 0x1B << QByteArray::fromHex("b448") << true << "20/5/2016 D/M/Y";
    QTest::newRow("string of five") << 0x20 << QByteArray("ABCDE") << true << "ABCDE";
    QTest::newRow("manufacturer data: none") << 0x23 << QByteArray::fromHex("0102") << false << "";
    QTest::newRow("optional function: none") << 0x3C << QByteArray::fromHex("0102") << false << "";
    QTest::newRow("reserved: none") << 0x1D << QByteArray::fromHex("0102") << false << "";
    QTest::newRow("unknown code: none") << 0x40 << QByteArray::fromHex("0102") << false << "";
    QTest::newRow("a word from one byte: none") << 0x09 << QByteArray::fromHex("10") << false << "";
    QTest::newRow("a status from one byte: none") << 0x16 << QByteArray::fromHex("c0") << false << "";
    QTest::newRow("no bytes: none") << 0x20 << QByteArray() << false << "";
}

void TestSmartBatteryTable::values()
{
    QFETCH(int, code);
    QFETCH(QByteArray, data);
    QFETCH(bool, hasText);
    QFETCH(QString, text);
    // The data sit behind an address and a command byte, as in a packet.
    const QByteArray packet = QByteArray::fromHex("1609") + data;
    QString out;
    // Index 2 skips the header and the count covers the value alone, so a row that is too short
    // has to fail by its count, not by the length of the packet. The code is an argument of its
    // own; the 09 in the header is the same for every row.
    QCOMPARE(SbsFormatValue(code, reinterpret_cast<const quint8 *>(packet.constData()), data.size(), 2, &out),
             hasText);
    QCOMPARE(out, text);
}

void TestSmartBatteryTable::readsOnlyTheBytesGiven()
{
    // A string stops at its count, whatever follows in the packet.
    const quint8 packet[] = {0x17, 'A', 'B', 'C', 'D', 'E', 'F'};
    QString out;
    QVERIFY(SbsFormatValue(0x21, packet, 3, 1, &out));
    QCOMPARE(out, QStringLiteral("ABC"));
    // Null data and a negative start must be refused although the count of 2 would do for a word.
    QVERIFY(!SbsFormatValue(0x09, nullptr, 2, 0, &out));
    QVERIFY(!SbsFormatValue(0x09, packet, 2, -1, &out));
}

LUMIDEX_TEST_APPLESS_MAIN(TestSmartBatteryTable)
#include "TestSmartBatteryTable.moc"
