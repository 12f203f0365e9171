// The texts of USB PD data objects and extended messages, each built from
// the raw object or bytes of a message.

#include "TestSuites.h"

#include "protocol/usbpd/core/USBPDTexts.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QtTest>

using USBPDTexts::DataMessageState;
using USBPDTexts::ExtendedText;

namespace {
// The rows one extended message yields, its bytes handed in order.
QStringList ExtendedRows(int code, int expected, const QByteArray &bytes)
{
    ExtendedText text;
    text.Begin(code, expected);
    QStringList rows;
    QString row;
    for (int i = 0; i < bytes.size(); ++i)
        if (text.AddByte(quint8(bytes[i]), i, &row))
            rows << row;
    if (text.Finish(&row))
        rows << row;
    return rows;
}

QByteArray Filled(int n, char byte)
{
    return QByteArray(n, byte);
}
} // namespace

class TestUSBPDTexts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dataObject_data();
    void dataObject();
    void vendorDefined_data();
    void vendorDefined();
    void extended_data();
    void extended();
    void extendedTextIsResetByBegin();
    void randomContentStaysInItsTables();
};

void TestUSBPDTexts::initTestCase()
{
    // A decimal comma must never reach a row.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void TestUSBPDTexts::dataObject_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<quint32>("object");
    QTest::addColumn<bool>("rev3");
    QTest::addColumn<QVector<quint32>>("sourceCaps");
    QTest::addColumn<QString>("text");

    const QVector<quint32> none;
    QTest::newRow("fixed source") << 49 << 0x0001912Cu << false << none
                                  << "Fixed supply;Voltage(5.00 V);Maximum Current(3.00 A)";
    QTest::newRow("fixed sink 3.0 fast swap")
        << 52 << 0x0181912Cu << true << none
        << "Fixed supply;3.0A @ 5V;Voltage(5.00 V);Maximum Current(3.00 A)";
    QTest::newRow("fixed sink 2.0") << 52 << 0x0181912Cu << false << none
                                    << "Fixed supply;Voltage(5.00 V);Maximum Current(3.00 A)";
    QTest::newRow("battery pdo")
        << 49 << 0x590190F0u << false << none
        << "Battery;Maximum Voltage(20.00 V);Minimum Voltage(5.00 V);Maximum Allowable Power(60.00 W)";
    QTest::newRow("variable pdo") << 52 << 0x99019096u << true << none
                                  << "Variable Supply (non-Battery);Maximum Voltage(20.00 V);Minimum "
                                     "Voltage(5.00 V);Maximum Current(1.50 A)";
    QTest::newRow("programmable pdo") << 49 << 0xC1A4213Cu << true << none
                                      << "Programmable Power Supply;Maximum Voltage(21.00 V);Minimum "
                                         "Voltage(3.30 V);Maximum Current(3.00 A)";
    QTest::newRow("other augmented pdo") << 49 << 0xD0000123u << true << none << "APDO(D0000123)";

    const QVector<quint32> caps{0x0001912Cu, 0x590190F0u, 0xC1A4213Cu};
    QTest::newRow("request of a fixed pdo")
        << 50 << 0x1004B12Cu << true << caps
        << "Fixed and Variable Request;GiveBackFlag(0);Operating Current(3.00 A);"
           "Maximum/Minimum Operating Current(3.00 A)";
    QTest::newRow("request without capabilities")
        << 50 << 0x2804B0C8u << false << none
        << "Fixed and Variable Request;GiveBackFlag(1);Operating Current(3.00 A);"
           "Maximum/Minimum Operating Current(2.00 A)";
    QTest::newRow("request of a battery pdo") << 50 << 0x2003C0F0u << true << caps
                                              << "Battery Request;GiveBackFlag(0);Operating Power(60.00 "
                                                 "W);Maximum/Minimum Operating Power(60.00 W)";
    QTest::newRow("request of a programmable pdo")
        << 50 << 0x30038428u << true << caps
        << "Programmable Request;Output Voltage(9.00 V);Operating Current(2.00 A)";
    QTest::newRow("request beyond the capabilities")
        << 50 << 0x4004B12Cu << true << caps
        << "Fixed and Variable Request;GiveBackFlag(0);Operating Current(3.00 A);"
           "Maximum/Minimum Operating Current(3.00 A)";

    QTest::newRow("bist counters 2.0") << 51 << 0x20001234u << false << none << "Returned BIST Counters:4660";
    QTest::newRow("bist eye pattern 2.0") << 51 << 0x70000000u << false << none << "BIST Eye Pattern";
    QTest::newRow("bist mode 9 2.0") << 51 << 0x90000000u << false << none << "Reserved";
    QTest::newRow("bist carrier 3.0") << 51 << 0x50000000u << true << none << "BIST Carrier Mode";
    QTest::newRow("bist test data 3.0") << 51 << 0x80000000u << true << none << "BIST Test Data";
    QTest::newRow("bist counters 3.0") << 51 << 0x20001234u << true << none << "Reserved";

    QTest::newRow("battery discharging")
        << 53 << 0x02580600u << true << none << "Battery's SOC(60 WH);Battery Info(Battery is Discharging)";
    QTest::newRow("battery unknown, invalid reference")
        << 53 << 0xFFFF0100u << true << none
        << "Battery's SOC(unknown WH);Battery Info(Invalid Battery reference)";
    QTest::newRow("battery not present")
        << 53 << 0x00070000u << true << none << "Battery's SOC(0.7 WH);Battery Info(Battery not present)";
    QTest::newRow("battery largest charge")
        << 53 << 0xFFFE0200u << true << none << "Battery's SOC(6553.4 WH);Battery Info(Battery is Charging)";
    QTest::newRow("battery status 2.0") << 53 << 0x02580600u << false << none << "Reserved";

    QTest::newRow("alert two events")
        << 54 << 0x06000000u << true << none << "Battery Status Change;OCP event;";
    QTest::newRow("alert last event") << 54 << 0x40000000u << true << none << "OVP event";
    QTest::newRow("alert none") << 54 << 0x00000000u << true << none << "";
    QTest::newRow("alert 2.0") << 54 << 0x06000000u << false << none << "Reserved";
    QTest::newRow("reserved data message") << 55 << 0x12345678u << true << none << "Reserved";
}

void TestUSBPDTexts::dataObject()
{
    QFETCH(int, code);
    QFETCH(quint32, object);
    QFETCH(bool, rev3);
    QFETCH(QVector<quint32>, sourceCaps);
    QFETCH(QString, text);

    DataMessageState state;
    state.rev3 = rev3;
    state.sourceCaps = sourceCaps.constData();
    state.capCount = sourceCaps.size();
    QCOMPARE(USBPDTexts::DataObjectText(code, object, state), text);
}

void TestUSBPDTexts::vendorDefined_data()
{
    QTest::addColumn<bool>("rev3");
    QTest::addColumn<QVector<quint32>>("objects");
    QTest::addColumn<QStringList>("texts");

    const QString pdSidAck = "PD SID;Structured VDM;Command Type(Responder ACK)";
    QTest::newRow("passive cable 3.0")
        << true << QVector<quint32>{0xFF008041u, 0x19001234u, 0x00ABCDEFu, 0x56780100u, 0x00082252u}
        << QStringList{
               pdSidAck, "Product Type(Passive Cable); DFP Product Type(PDUSB Host); USB Vendor ID(1234).",
               "XID(ABCDEF)", "USB Product ID(5678); bcdDevice(100).",
               "Type C to Type C;Type C to Plug;Cable Latency(<10ns (~1m));"
               "Cable Termination Type(Both ends Passive, VCONN not required);Maximum VBUS Voltage(30V);"
               "VBus Current Handling Capability(5A);Yes VBus thru cable;"
               "USB Superspeed Signaling Support(USB3.1 Gen1 and Gen2)"};
    QTest::newRow("passive cable 2.0")
        << false << QVector<quint32>{0xFF008041u, 0x19001234u, 0x00ABCDEFu, 0x56780100u, 0x00082252u}
        << QStringList{pdSidAck, "Product Type(Passive Cable); USB Vendor ID(1234).", "XID(ABCDEF)",
                       "USB Product ID(5678); bcdDevice(100).",
                       "Type C to Type C;Type C to Plug;Cable Latency(<10ns (~1m));"
                       "Cable Termination Type(Both ends Passive, VCONN not required);"
                       "SSTX1(Fixed)/SSTX2(Configurable)/SSRX1(Fixed)/SSRX2(Fixed)Support;"
                       "VBus Current Handling Capability(5A);Yes VBus thru cable;"
                       "USB Superspeed Signaling Support(USB3.1 Gen1 and Gen2)"};
    QTest::newRow("alternate mode adapter 3.0")
        << true << QVector<quint32>{0xFF008041u, 0x28001234u, 0x1u, 0x00010002u, 0x49u}
        << QStringList{pdSidAck,
                       "Product Type(Alternate Mode Adapter (AMA)); DFP Product Type(Undefined); USB Vendor "
                       "ID(1234).",
                       "XID(1)", "USB Product ID(1); bcdDevice(2).",
                       "VDO Version(1.0);Vconn Power(2 W);Vconn Required(No);VBus Required(Yes);"
                       "USB Superspeed Signaling Support(USB3.1 Gen1)"};
    QTest::newRow("alternate mode adapter 2.0")
        << false << QVector<quint32>{0xFF008041u, 0x28001234u, 0x1u, 0x00010002u, 0xA49u}
        << QStringList{
               pdSidAck, "Product Type(Alternate Mode Adapter (AMA)); USB Vendor ID(1234).", "XID(1)",
               "USB Product ID(1); bcdDevice(2).",
               "SSTX1(Configurable)/SSTX2(Fixed)/SSRX1(Configurable)/SSRX2(Fixed)Support;Vconn Power(2 W);"
               "Vconn Required(No);VBus Required(Yes);USB Superspeed Signaling Support(USB3.1 Gen1)"};
    QTest::newRow("peripheral product vdo")
        << true << QVector<quint32>{0xFF008041u, 0x10001234u, 0x0u, 0x0u, 0xDEADBEEFu}
        << QStringList{pdSidAck,
                       "Product Type(Peripheral); DFP Product Type(Undefined); USB Vendor ID(1234).",
                       "XID(0)", "USB Product ID(0); bcdDevice(0).", "VDO(DEADBEEF)"};
    QTest::newRow("discover svids") << true << QVector<quint32>{0xFF008042u, 0xFF018087u, 0x12340000u}
                                    << QStringList{pdSidAck, "VDO 1(SVID1:FF01;SVID1:8087)",
                                                   "VDO 2(SVID2:1234;SVID2:0)"};
    QTest::newRow("discover modes")
        << true << QVector<quint32>{0xFF018043u, 0x00000C05u, 0x1u}
        << QStringList{
               "Standard/Vendor ID(FF01);Structured VDM;Command Type(Responder ACK);Command(Discover Modes)",
               "Mode 1(C05)", "Mode 2(1)"};
    QTest::newRow("svid specific command")
        << true << QVector<quint32>{0x12348054u, 0xABu}
        << QStringList{"Standard/Vendor ID(1234);Structured VDM;Command Type(Responder ACK);"
                       "Command(SVID Specific Commands)",
                       "SVID Specific Commands Data(AB)"};
    QTest::newRow("reserved command")
        << true << QVector<quint32>{0x12348049u, 0x1u}
        << QStringList{
               "Standard/Vendor ID(1234);Structured VDM;Command Type(Responder ACK);Command(Reserved)",
               "Reserved Data(1)"};
    QTest::newRow("unstructured") << false << QVector<quint32>{0x1234000Au, 0x55u}
                                  << QStringList{"Vendor ID(1234);Unstructured VDM", "Reserved Data(55)"};
    QTest::newRow("vid unassigned") << true << QVector<quint32>{0x00008004u, 0x1u}
                                    << QStringList{"VID Unassigned;Structured VDM;Command Type(Initiator)",
                                                   "Enter Mode Data(1)"};
}

void TestUSBPDTexts::vendorDefined()
{
    QFETCH(bool, rev3);
    QFETCH(QVector<quint32>, objects);
    QFETCH(QStringList, texts);

    DataMessageState state;
    state.rev3 = rev3;
    QStringList got;
    for (quint32 object : objects)
        got << USBPDTexts::DataObjectText(63, object, state);
    QCOMPARE(got, texts);
}

void TestUSBPDTexts::extended_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("rows");

    const QByteArray capsExt = QByteArray::fromHex("3412"
                                                   "7856"
                                                   "04030201"
                                                   "0a0b04") +
                               Filled(11, 0) + QByteArray::fromHex("21ff");
    QTest::newRow("source capabilities extended")
        << 81 << 24 << capsExt
        << QStringList{"VID = 1234;PID = 5678;XID = 1020304;FW Ver. = A;HW Ver. = B;"
                       "Voltage Regulation = 90% IoC;150mA/us Load Step;"
                       "Batteries = 2 Hot Swappable Batteries;1 Fixed Batteries"};
    QTest::newRow("source capabilities extended cut short")
        << 81 << 24 << capsExt.left(10)
        << QStringList{"VID = 1234;PID = 5678;XID = 1020304;FW Ver. = A;HW Ver. = B;Incomplete"};
    QTest::newRow("cut inside the first field") << 81 << 24 << capsExt.left(1) << QStringList{"Incomplete"};
    QTest::newRow("status on battery")
        << 82 << 3 << QByteArray::fromHex("190e21")
        << QStringList{
               "Internal Temp = 25 degree C;Present Input =External Power; AC;Internal Power from Battery;"
               "Present Battery Input = Hot Swappable Battery (2);Fixed Battery (1)"};
    QTest::newRow("status without battery")
        << 82 << 3 << QByteArray::fromHex("001221")
        << QStringList{"Internal Temp = Feature not supported;Present Input =External Power; DC;"
                       "Internal Power from non-Battery;Present Battery Input = Reserved"};
    QTest::newRow("status below 2 degrees")
        << 82 << 3 << QByteArray::fromHex("010000")
        << QStringList{"Internal Temp = < 2 degree C;Present Input =Present Battery Input = Reserved"};
    QTest::newRow("battery cap fixed")
        << 83 << 1 << QByteArray::fromHex("02") << QStringList{"Battery Cap Ref = Fixed Battery(2)"};
    QTest::newRow("battery cap hot swappable")
        << 83 << 1 << QByteArray::fromHex("05") << QStringList{"Battery Cap Ref = Hot Swappable Battery(1)"};
    QTest::newRow("battery cap reserved")
        << 83 << 1 << QByteArray::fromHex("09") << QStringList{"Battery Cap Ref = Reserved(9)"};
    QTest::newRow("battery status ref") << 84 << 1 << QByteArray::fromHex("06")
                                        << QStringList{"Battery Status Ref = Hot Swappable Battery(2)"};
    QTest::newRow("battery capabilities")
        << 85 << 9 << QByteArray::fromHex("341278565802ffff02")
        << QStringList{"VID = 1234;PID = 5678;Battery Design Capacity = 60.0 WH;"
                       "Battery Last Full Charge Capacity = last full charge capacity unknown;"
                       "Battery Type =Hot Swappable Battery when set"};
    QTest::newRow("battery capabilities not present")
        << 85 << 9 << QByteArray::fromHex("00000000ffff000001")
        << QStringList{"VID = 0;PID = 0;Battery Design Capacity = design capacity unknown;"
                       "Battery Last Full Charge Capacity = Battery not present;"
                       "Battery Type =Invalid Battery reference"};
    QTest::newRow("manufacturer info of a battery")
        << 86 << 2 << QByteArray::fromHex("0105")
        << QStringList{"Manufacturer Info Target =Battery;Manufacturer Info Ref = Hot Swappable Battery(1)"};
    QTest::newRow("manufacturer info of the port")
        << 86 << 2 << QByteArray::fromHex("0005")
        << QStringList{"Manufacturer Info Target =Port/Cable Plug;Manufacturer Info Ref = Reserved"};
    QTest::newRow("manufacturer string")
        << 87 << 9
        << QByteArray::fromHex("34127856"
                               "41636d01e9")
        << QStringList{QString::fromLatin1("VID = 1234;PID = 5678;Manufacturer String =Acm.\xE9")};
    QTest::newRow("manufacturer string padded")
        << 87 << 6
        << QByteArray::fromHex("34127856"
                               "4163"
                               "0000")
        << QStringList{"VID = 1234;PID = 5678;Manufacturer String =Ac"};
    QTest::newRow("manufacturer string cut short")
        << 87 << 8
        << QByteArray::fromHex("34127856"
                               "4163")
        << QStringList{"VID = 1234;PID = 5678;Manufacturer String =Ac;Incomplete"};
    QTest::newRow("manufacturer without string")
        << 87 << 4 << QByteArray::fromHex("34127856")
        << QStringList{"VID = 1234;PID = 5678;Manufacturer String ="};
    QTest::newRow("manufacturer string up to the limit")
        << 87 << 0 << QByteArray::fromHex("34127856") + Filled(24, 'x')
        << QStringList{"VID = 1234;PID = 5678;Manufacturer String =" + QString(22, 'x')};

    const QString ab = QStringLiteral("ab ");
    QTest::newRow("security request in groups")
        << 88 << 45 << Filled(48, char(0xAB))
        << QStringList{"SRQDB:" + ab.repeated(21), "SRQDB:" + ab.repeated(20), "SRQDB:" + ab.repeated(4)};
    QTest::newRow("security response cut short")
        << 89 << 10 << QByteArray::fromHex("0102030405") << QStringList{"SRPDB:1 2 3 4 5 ;Incomplete"};
    QTest::newRow("firmware update request ends on a group")
        << 90 << 21 << Filled(21, 0x10) << QStringList{"FRQDB:" + QStringLiteral("10 ").repeated(21)};
    QTest::newRow("firmware update response")
        << 91 << 3 << QByteArray::fromHex("000fa0") << QStringList{"FRPDB:0 f a0 "};
    QTest::newRow("reserved extended code")
        << 80 << 4 << QByteArray::fromHex("01020304") << QStringList{"Reserved"};
    QTest::newRow("extended code without handler") << 95 << 0 << QByteArray() << QStringList{"Reserved"};
    QTest::newRow("no bytes at all") << 82 << 3 << QByteArray() << QStringList{};
}

void TestUSBPDTexts::extended()
{
    QFETCH(int, code);
    QFETCH(int, expected);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, rows);

    QCOMPARE(ExtendedRows(code, expected, bytes), rows);
}

void TestUSBPDTexts::extendedTextIsResetByBegin()
{
    // A message cut short leaves nothing to the next one.
    ExtendedText text;
    QString row;
    text.Begin(82, 3);
    QVERIFY(!text.AddByte(0x19, 0, &row));
    QVERIFY(!text.AddByte(0x08, 1, &row)); // battery input seen, message cut here
    text.Begin(82, 3);
    QVERIFY(!text.AddByte(0x00, 0, &row));
    QVERIFY(!text.AddByte(0x00, 1, &row));
    QVERIFY(text.AddByte(0x21, 2, &row));
    QCOMPARE(row,
             QStringLiteral(
                 "Internal Temp = Feature not supported;Present Input =Present Battery Input = Reserved"));
    QVERIFY(!text.Finish(&row));
    QVERIFY(!text.Finish(&row));
}

void TestUSBPDTexts::randomContentStaysInItsTables()
{
    // Every field value indexes a table of its own width; seeded random
    // objects and bytes (run under the sanitizers too) must find a text.
    QRandomGenerator random(51);
    for (int round = 0; round < 2000; ++round) {
        DataMessageState state;
        state.rev3 = random.bounded(2) != 0;
        const quint32 caps[2] = {random.generate(), random.generate()};
        state.sourceCaps = caps;
        state.capCount = 2;
        const int code = 48 + random.bounded(32);
        for (int i = 0; i < 8; ++i) {
            const QString text = USBPDTexts::DataObjectText(code, random.generate(), state);
            QVERIFY2(!text.isEmpty() || code == USBPDLayout::AlertCode, qPrintable(QString::number(code)));
        }
        ExtendedText extended;
        extended.Begin(80 + random.bounded(32), random.bounded(-4, 300));
        QString row;
        int rows = 0;
        for (int i = 0; i < 300; ++i)
            rows += extended.AddByte(quint8(random.bounded(256)), i, &row) ? 1 : 0;
        rows += extended.Finish(&row) ? 1 : 0;
        QVERIFY(rows <= 260 / 20 + 1);
    }
}

LUMIDEX_TEST_APPLESS_MAIN(TestUSBPDTexts)
#include "TestUSBPDTexts.moc"
