// The pieces of our VISA library's settings: VISA search expressions,
// dotted addresses (never wrapped into another host), and the settings
// text with its errors per line.

#include "TestSuites.h"

#include "visa/io/ResourceTable.h"

#include <QtTest>

// Calls the parsing code directly, with no library to load, no scope and no state kept between
// rows, so a failure here points at the parsing itself. It runs without an application object for
// the same reason.
class TestVisaResourceTable : public QObject
{
    Q_OBJECT

private slots:
    void expressions_data();
    void expressions();
    void addresses_data();
    void addresses();
    void settingsText_data();
    void settingsText();
};

// "?" matches any one character and "*" repeats the element before it, zero times included. The
// rows also fix that the whole name has to match and that case does not count.
void TestVisaResourceTable::expressions_data()
{
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("matches");

    QTest::newRow("USB?*INSTR, a USB name") << QByteArray("USB?*INSTR") << QByteArray("USB0::0x1::0x2::S::INSTR") << true;
    QTest::newRow("USB?*INSTR, a serial name") << QByteArray("USB?*INSTR") << QByteArray("ASRL1::INSTR") << false;
    QTest::newRow("USB?*INSTR, USB RAW") << QByteArray("USB?*INSTR") << QByteArray("USB0::0x1::0x2::S::RAW") << false;
    QTest::newRow("?*INSTR, anything") << QByteArray("?*INSTR") << QByteArray("TCPIP0::1.2.3.4::INSTR") << true;
    // "?*" may match nothing at all, so the bare word is accepted.
    QTest::newRow("?*INSTR, INSTR alone") << QByteArray("?*INSTR") << QByteArray("INSTR") << true;
    // The star belongs to the S before it and covers all three of them; it is no wildcard of its
    // own.
    QTest::newRow("a letter repeated") << QByteArray("AS*RL1::INSTR") << QByteArray("ASSSRL1::INSTR") << true;
    QTest::newRow("exact name") << QByteArray("ASRL12::INSTR") << QByteArray("ASRL12::INSTR") << true;
    // After "ASRL1" the expression wants a colon and finds a 2, so port 1 is not mistaken for port
    // 12.
    QTest::newRow("exact name, longer") << QByteArray("ASRL1::INSTR") << QByteArray("ASRL12::INSTR") << false;
    QTest::newRow("any case") << QByteArray("usb?*instr") << QByteArray("USB0::A::INSTR") << true;
}

void TestVisaResourceTable::expressions()
{
    QFETCH(QByteArray, expression);
    QFETCH(QByteArray, name);
    QFETCH(bool, matches);
    QCOMPARE(visaio::MatchesExpression(expression.toStdString(), name.toStdString()), matches);
}

void TestVisaResourceTable::addresses_data()
{
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<bool>("valid");

    QTest::newRow("plain") << QByteArray("192.168.1.3") << true;
    QTest::newRow("zeros and 255") << QByteArray("0.255.0.255") << true;
    // Kept to eight bits, 300 would turn into 44 and the connection would go to another host
    // without notice.
    QTest::newRow("300 is refused, not 44") << QByteArray("192.168.1.300") << false;
    QTest::newRow("256") << QByteArray("256.1.1.1") << false;
    // The number does not fit into 32 bits, so the range check must hold for input that overflows
    // while it is being read.
    QTest::newRow("huge") << QByteArray("1.1.1.99999999999") << false;
    QTest::newRow("negative") << QByteArray("1.-1.1.1") << false;
    QTest::newRow("five parts") << QByteArray("1.2.3.4.5") << false;
    QTest::newRow("empty part") << QByteArray("1..3.4") << false;
    QTest::newRow("empty") << QByteArray("") << false;
}

// The second comparison ties the message to the result: a refused address must come with an error
// text, an accepted one must leave it empty.
void TestVisaResourceTable::addresses()
{
    QFETCH(QByteArray, address);
    QFETCH(bool, valid);
    std::string error;
    QCOMPARE(visaio::ParseIpv4(address.toStdString(), &error), valid);
    QCOMPARE(error.empty(), valid);
}

// Where a text sets no value, or its line is refused, the row expects 5025 as network port and 0
// for the maker's port and refusal.
void TestVisaResourceTable::settingsText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("makerPort");
    QTest::addColumn<int>("refusal");
    QTest::addColumn<QByteArray>("firstError");

    QTest::newRow("empty") << QByteArray() << 0 << 5025 << 0 << 0 << QByteArray();
    QTest::newRow("every section")
        << QByteArray("# the test bench\n[resources]\nUSB0::1::2::3::INSTR = 127.0.0.1:4000\nASRL1::INSTR=127.0.0.2:4001\n"
                      "[tcpip]\nport = 4002\n[maker]\nscope = 127.0.0.1:4003\nrefuse = 7\n")
        << 2 << 4002 << 4003 << 7 << QByteArray();
    QTest::newRow("another host in the table")
        << QByteArray("[resources]\nUSB0::1::2::3::INSTR = 10.0.0.1:4000\n") << 0 << 5025 << 0 << 0
        << QByteArray("line 2: \"10.0.0.1\" is no loopback address");
    QTest::newRow("port 0") << QByteArray("[tcpip]\nport = 0\n") << 0 << 5025 << 0 << 0
                            << QByteArray("line 2: \"0\" is no port");
    QTest::newRow("an octet above 255") << QByteArray("[maker]\nscope = 127.0.0.256:4000\n") << 0 << 5025 << 0 << 0
                                        << QByteArray("line 2: the address 127.0.0.256 has the part 256");
    QTest::newRow("unknown section, later lines still read")
        << QByteArray("[colours]\nred = 1\n[tcpip]\nport = 4100\n") << 0 << 4100 << 0 << 0
        << QByteArray("line 1: unknown section [colours]");
}

void TestVisaResourceTable::settingsText()
{
    QFETCH(QByteArray, text);
    QFETCH(int, entries);
    QFETCH(int, port);
    QFETCH(int, makerPort);
    QFETCH(int, refusal);
    QFETCH(QByteArray, firstError);

    const visaio::ResourceTable table = visaio::ResourceTable::FromText(text.toStdString());
    QCOMPARE(int(table.entries().size()), entries);
    // The host is not mentioned in any of the texts, so the answer is the port that holds for
    // network addresses in general.
    QCOMPARE(table.PortFor("192.168.1.3"), port);
    QCOMPARE(table.MakerScope().port, makerPort);
    QCOMPARE(table.MakerRefusal(), refusal);
    if (firstError.isEmpty()) {
        QVERIFY(table.errors().empty());
    } else {
        // This has to come before front(), which is undefined on an empty list; a failing QVERIFY
        // leaves the function. Only the start of the message is compared, so its wording may go
        // on.
        QVERIFY(!table.errors().empty());
        QVERIFY2(QByteArray::fromStdString(table.errors().front()).startsWith(firstError),
                 table.errors().front().c_str());
    }
}

LUMIDEX_TEST_APPLESS_MAIN(TestVisaResourceTable)
#include "TestVisaResourceTable.moc"
