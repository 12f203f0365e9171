// The HID over I2C module through the module table: firmware records written
// in I2C bus notation go through the decode entry (modes 3, 2, 1 and 0); the
// rows, the statistics, the filter and the blocks are compared with what the
// traffic and the settings mean.

#include "../smbus/SMBusNotation.h"
#include "ProtocolBusFixture.h"
#include "TestSuites.h"

#include "protocol/hidi2c/core/HIDOverI2CLayout.h"
#include "protocol/hidi2c/core/cHIDOverI2CFilter.h"
#include "protocol/hidi2c/core/cHIDOverI2CParam.h"
#include "protocol/hidi2c/core/cPAHIDOverI2C_FWData.h"

#include <QMutexLocker>
#include <QRandomGenerator>
#include <QtTest>

using namespace HIDOverI2CLayout;
namespace Block = ProtocolConfigBlock;

namespace {
// A HID descriptor: 30 bytes, version 1.00, report descriptor of 566 bytes
// at register 2, vendor 1234, product 5678, version 1.05.
const char kDescriptor[] =
    "1E 00 00 01 36 02 02 00 03 00 20 00 04 00 10 00 05 00 06 00 34 12 78 56 05 01 00 00 00 00";

// The length of one record tick in picoseconds, as the decoder has it. Rows divides by it, so the
// expected ticks in the tables are plain record positions.
qint64 PsPerTick(ProtocolBusFixture &f)
{
    return qint64(ProtocolModule_Decoder(&f.module)->PsPerTick());
}

// A row as "tick|status|address|rw|field|information|flag", "-" for an
// empty value.
QStringList Rows(ProtocolBusFixture &f)
{
    const qint64 tick = PsPerTick(f);
    QStringList rows;
    for (const PAReportRecord &row : f.store.records) {
        // A tick of 0 would divide by zero, so the time is then shown undivided. With a tick the
        // number is the record's place in the traffic, counting S, Sr, P and each byte from 0: in
        // "S 54 05 00" the last byte is 3.
        QStringList cells{QString::number(tick ? row.time / tick : row.time)};
        // Relies on the five column values from StatusField to InformationField following one
        // another in the order the text form uses.
        for (int i = StatusField; i <= InformationField; ++i) {
            const QVariant &v = row.values[i];
            // An invalid value and an empty string are different results: the decoder leaves
            // status, address and direction unset on rows that continue a transfer, and "-" keeps
            // that visible in the comparison.
            cells << (v.isValid() ? v.toString() : QStringLiteral("-"));
        }
        cells << QString::number(row.flags);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The cast has no run-time check. It holds because the tests build their fixture with kReportedId,
// which selects the HID over I2C module; with another id it would point at a foreign type.
cHIDOverI2CParam *Param(ProtocolBusFixture &f)
{
    return static_cast<cHIDOverI2CParam *>(f.module.Param());
}

// Like Param, this holds for a fixture built with kReportedId alone. The tests take the filter's
// BlockLock before they change its options.
cHIDOverI2CFilter *Filter(ProtocolBusFixture &f)
{
    return static_cast<cHIDOverI2CFilter *>(f.module.Filter());
}

// Gives read access to what the decoder remembers of the last run, such as the kind of the last
// packet and whether a 10-bit address was seen. Ask after Run, since each run sets these anew.
const cPAHIDOverI2C_FWData *Decoder(ProtocolBusFixture &f)
{
    return static_cast<const cPAHIDOverI2C_FWData *>(ProtocolModule_Decoder(&f.module));
}

// Turns bus notation into the record words the decode entry takes. S, Sr and P are start, repeated
// start and stop, bytes are hex, and "!" after a byte marks it as not acknowledged.
QByteArray Bus(const QString &text)
{
    return ProtocolBusFixture::Words(SMBusRecords(text));
}

// The 548-byte configuration block: zeros but the given bytes.
QByteArray ConfigBlock(std::initializer_list<std::pair<int, int>> bytes)
{
    QByteArray block(548, '\0');
    for (const auto &b : bytes)
        block[b.first] = char(b.second);
    return block;
}

// Builds an expected row in the form Rows gives. The head already holds tick, status, address and
// direction with their separators, so "3|0|2A|3" stands for record 3, start, address 2A, write.
// The flag is added by a second arg() call, so none of the texts may contain a % marker.
QString Row(const char *head, const char *field, const char *information, int flag)
{
    return QStringLiteral("%1|%2|%3|%4")
        .arg(QLatin1String(head), QLatin1String(field), QLatin1String(information))
        .arg(flag);
}
} // namespace

// Each test builds its own fixture, so no decoder, filter or parameter state passes from one test
// to the next. Within a test the usual order is settings, then Run, then Rows, Stats or Shown; a
// second Run starts with an empty row store but keeps the settings.
class TestHIDOverI2CModule : public QObject
{
    Q_OBJECT
private slots:
    void decodesTransfers_data();
    void decodesTransfers();
    void descriptorReadInEveryAddressing_data();
    void descriptorReadInEveryAddressing();
    void inputReportKindFollowsTheTransferBefore();
    void statistics_data();
    void statistics();
    void tenBitFlagStaysInTheDecoder();
    void filter_data();
    void filter();
    void captureNotesAreNotHiddenByDirection();
    void blocks();
    void storedBlocksRepaired_data();
    void storedBlocksRepaired();
    void hostileTrafficKeepsRows();
    void everyPrefixAndCutDescriptor();
};

void TestHIDOverI2CModule::decodesTransfers_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("bus");
    QTest::addColumn<QStringList>("rows");

    // Ticks explain the rows: S is 0, 54 is 1, the register 2 and 3, Sr 4, 55 is 5 and the items
    // begin at 6. The address row takes the register's second byte, 3; an item takes the record
    // after its prefix, so the item at 6 is shown at 7 and C0 at 12 is shown at 13, the stop.
    QTest::newRow("report descriptor read")
        << 0 << "S 54 02 00 Sr 55 05 0D 09 04 A1 01 C0 P"
        << QStringList{Row("3|0|2A|3", "Report Descriptor Address (0002)", "Report Descriptor", 3),
                       Row("7|1|2A|2", "(05 0D)  USAGE_PAGE(Digitizers)", "Report Descriptor", 2),
                       Row("9|-|-|-", "(09 04)  USAGE(Touch Screen)", "Report Descriptor", 2),
                       Row("11|-|-|-", "(A1 01)  COLLECTION(Application)", "Report Descriptor", 2),
                       Row("13|-|-|-", "(C0)  END_COLLECTION", "Report Descriptor", 2)};
    // The low two bits of a prefix give the length of its data, where 3 means four bytes. 06 and
    // 82 thus take two bytes, low byte first: 00 FF becomes FF00, and 02 01 becomes 102 without a
    // leading zero. 85 takes one byte, and ID 0 is shown as reserved.
    QTest::newRow("items with two data bytes, no text, the report ID")
        << 0 << "S 54 02 00 Sr 55 06 00 FF 85 03 85 00 82 02 01 P"
        << QStringList{
               Row("3|0|2A|3", "Report Descriptor Address (0002)", "Report Descriptor", 3),
               Row("7|1|2A|2", "(06 FF00)  USAGE_PAGE(Vendor Defined Page 1)", "Report Descriptor", 2),
               Row("10|-|-|-", "(85 03)  REPORT_ID(03)", "Report Descriptor", 2),
               Row("12|-|-|-", "(85 00)  REPORT_ID(Reserved)", "Report Descriptor", 2),
               Row("14|-|-|-", "(82 102)  INPUT(Dat,Var,Abs,NWrap,Lin,Prf,NNull,NVol,Buf)",
                   "Report Descriptor", 2)};
    // 13h ends in binary 11, so four data bytes follow and read as 4030201. FE opens a long item:
    // its size byte says 2, a tag byte and two data bytes follow, and decoding goes on at the 10
    // behind them, record 16, shown at 17.
    QTest::newRow("unlisted item by its low bits, long item skipped")
        << 0 << "S 54 02 00 Sr 55 13 01 02 03 04 FE 02 10 AA BB 10 C0 P"
        << QStringList{Row("3|0|2A|3", "Report Descriptor Address (0002)", "Report Descriptor", 3),
                       Row("7|1|2A|2", "(13 4030201)  Unknown item(4030201)", "Report Descriptor", 2),
                       Row("17|-|-|-", "(10)  Unknown item", "Report Descriptor", 2),
                       Row("18|-|-|-", "(C0)  END_COLLECTION", "Report Descriptor", 2)};
    // The first word is 001D, not 001E, so the bytes are read as items although the register is
    // 0001. 1D takes one data byte, 00 takes none, and the closing 01 asks for a byte that never
    // comes and gives no row.
    QTest::newRow("a descriptor whose length is not 30 is a report descriptor")
        << 0 << "S 54 01 00 Sr 55 1D 00 00 01 P"
        << QStringList{Row("3|0|2A|3", "Report Descriptor Address (0001)", "Report Descriptor", 3),
                       Row("7|1|2A|2", "(1D 00)  Unknown item(00)", "Report Descriptor", 2),
                       Row("9|-|-|-", "(00)  Unknown item", "Report Descriptor", 2)};
    // 06 needs two data bytes and gets one before the stop, so the item is dropped whole. The item
    // before it stays.
    QTest::newRow("item cut off at the stop")
        << 0 << "S 54 02 00 Sr 55 05 0D 06 00 P"
        << QStringList{Row("3|0|2A|3", "Report Descriptor Address (0002)", "Report Descriptor", 3),
                       Row("7|1|2A|2", "(05 0D)  USAGE_PAGE(Digitizers)", "Report Descriptor", 2)};
    // One byte after the repeated start gives no rows at all: even the address row of the write
    // part is left out.
    QTest::newRow("register read too short for a descriptor")
        << 0 << "S 54 02 00 Sr 55 05 P" << QStringList{};
    // The length field counts itself and the data: 0006 is 2 + 4. Data is shown as 16-bit words,
    // low byte first, so 11 22 becomes 2211, and the row takes the record of the last byte, 9.
    QTest::newRow("output report") << 0 << "S 54 04 00 06 00 11 22 33 44 P"
                                   << QStringList{
                                          Row("3|0|2A|3", "Output Register(0004)", "Output Report", 3),
                                          Row("5|-|-|-", "Length Field(0006)", "Output Report", 3),
                                          Row("9|-|-|-", "2211 4433 ", "Output Report", 3)};
    // The row stops at the last whole pair: 03 04 ends at record 7, and the 05 at record 8 is
    // neither shown nor moves the tick.
    QTest::newRow("input report, the last odd byte not shown")
        << 0 << "S 55 06 00 01 02 03 04 05 P"
        << QStringList{Row("7|0|2A|2", "0006 0201 0403 ", "Input Report", 2)};
    // The command word 0800 holds three values: the low four bits are the report ID (0), the next
    // two the report type (0, reserved), and the low four bits of the high byte the op code (8,
    // SET_POWER).
    QTest::newRow("SET_POWER") << 0 << "S 54 05 00 00 08 P"
                               << QStringList{Row("3|0|2A|3", "Command Register(0005)", "Request", 3),
                                              Row("5|-|-|-", "Command(0800)",
                                                  "Op Code(SET_POWER);Report Type(RESERVED);Report ID(0h)",
                                                  3)};
    QTest::newRow("RESET") << 0 << "S 54 05 00 00 01 P"
                           << QStringList{Row("3|0|2A|3", "Command Register(0005)", "Request", 3),
                                          Row("5|-|-|-", "Command(0100)",
                                              "Op Code(RESET);Report Type(RESERVED);Report ID(0h)", 3)};
    // Command 0212 gives op code 2, type 1 (INPUT) and ID 2. The write ends with the data
    // register; the length field and the report come after the repeated start, so they carry the
    // read flag 2 while the rows before it carry 3.
    QTest::newRow("GET_REPORT: data register, then length and report after the repeated start")
        << 0 << "S 54 05 00 12 02 06 00 Sr 55 04 00 AA BB P"
        << QStringList{
               Row("3|0|2A|3", "Command Register(0005)", "Request", 3),
               Row("5|-|-|-", "Command(0212)", "Op Code(GET_REPORT);Report Type(INPUT);Report ID(2h)", 3),
               Row("7|-|-|-", "Data Register(0006)", "Request", 3),
               Row("11|1|2A|2", "Length Field(0004)", "Request", 2),
               Row("13|-|-|-", "BBAA ", "Input Report", 2)};
    // An ID of Fh in the low four bits of 3F says that the real ID follows in a byte of its own.
    // That byte moves the data register, the length and the report one record further back.
    QTest::newRow("SET_REPORT with a report ID byte")
        << 0 << "S 54 05 00 3F 03 0F 06 00 04 00 AA BB P"
        << QStringList{
               Row("3|0|2A|3", "Command Register(0005)", "Request", 3),
               Row("5|-|-|-", "Command(033F)", "Op Code(SET_REPORT);Report Type(FEATURE);Report ID(Fh)", 3),
               Row("7|-|-|-", "Report ID(0F)", "Request", 3),
               Row("8|-|-|-", "Data Register(0006)", "Request", 3),
               Row("10|-|-|-", "Length Field(0004)", "Request", 3),
               Row("12|-|-|-", "BBAA ", "Input Report", 3)};
    // 0E20 has op code Eh, reserved for vendors, and bits 4 and 5 hold 2, so the type is OUTPUT.
    QTest::newRow("vendor op code") << 0 << "S 54 05 00 20 0E P"
                                    << QStringList{
                                           Row("3|0|2A|3", "Command Register(0005)", "Request", 3),
                                           Row("5|-|-|-", "Command(0E20)",
                                               "Op Code(VENDOR RESERVED);Report Type(OUTPUT);Report ID(0h)",
                                               3)};
    // Four bytes: the length field has no second byte, so no output report.
    QTest::newRow("four-byte write is a command")
        << 0 << "S 54 05 00 01 P" << QStringList{Row("3|0|2A|3", "Command Register(0005)", "Request", 3)};
    QTest::newRow("three-byte write gives no row") << 0 << "S 54 05 00 P" << QStringList{};
    QTest::newRow("address alone gives no row") << 0 << "S 54 P" << QStringList{};
    QTest::newRow("address not acknowledged") << 0 << "S 54! P" << QStringList{};
    QTest::newRow("R/W bit in the address")
        << 1 << "S 55 02 00 01 02 P" << QStringList{Row("5|0|55|2", "0002 0201 ", "Input Report", 2)};
    // Not acknowledged adds 256 to the direction value: 2 for a read becomes 258. The row's flag
    // at the end stays 2.
    QTest::newRow("address NACK in the RW value")
        << 0 << "S 55! 02 00 01 02 P" << QStringList{Row("5|0|2A|258", "0002 0201 ", "Input Report", 2)};
    // The second address byte is the address, not the register.
    QTest::newRow("10-bit command") << 2 << "S F2 34 05 00 00 08 P"
                                    << QStringList{
                                           Row("4|0|134|3", "Command Register(0005)", "Request", 3),
                                           Row("6|-|-|-", "Command(0800)",
                                               "Op Code(SET_POWER);Report Type(RESERVED);Report ID(0h)", 3)};
    QTest::newRow("10-bit output report")
        << 2 << "S F0 12 04 00 04 00 AA BB P"
        << QStringList{Row("4|0|012|3", "Output Register(0004)", "Output Report", 3),
                       Row("6|-|-|-", "Length Field(0004)", "Output Report", 3),
                       Row("8|-|-|-", "BBAA ", "Output Report", 3)};
    // F1 after the repeated start carries just the top two address bits, so the low byte 12 has to
    // be remembered from the write part for the row to show 012.
    QTest::newRow("10-bit report descriptor read shows its own address after Sr")
        << 2 << "S F0 12 02 00 Sr F1 05 0D C0 P"
        << QStringList{Row("4|0|012|3", "Report Descriptor Address (0002)", "Report Descriptor", 3),
                       Row("8|1|012|2", "(05 0D)  USAGE_PAGE(Digitizers)", "Report Descriptor", 2),
                       Row("10|-|-|-", "(C0)  END_COLLECTION", "Report Descriptor", 2)};
    // Mode 0 has no 10-bit addresses, so F1 is read as a 7-bit address with the read bit: F1
    // shifted right by one is 78.
    QTest::newRow("prefix in a 7-bit mode is an address")
        << 0 << "S F1 02 00 01 02 P" << QStringList{Row("5|0|78|2", "0002 0201 ", "Input Report", 2)};
    QTest::newRow("lone 10-bit prefix") << 2 << "S F0 P" << QStringList{};
    // The master code gives no row, and the address after its repeated start opens the transfer:
    // the status is 0, a start, and not 1.
    QTest::newRow("Hs-mode master code, then the transfer")
        << 0 << "S 08! Sr 54 05 00 00 08 P"
        << QStringList{
               Row("5|0|2A|3", "Command Register(0005)", "Request", 3),
               Row("7|-|-|-", "Command(0800)", "Op Code(SET_POWER);Report Type(RESERVED);Report ID(0h)", 3)};
    QTest::newRow("Hs-mode master code alone") << 0 << "S 08! P" << QStringList{};
    // Bytes before the first start belong to no transaction.
    QTest::newRow("a start empties leftover bytes")
        << 0 << "11 22 S 55 02 00 AA BB P" << QStringList{Row("7|0|2A|2", "0002 BBAA ", "Input Report", 2)};
    // The cut transaction has three bytes, 54 05 00, too few for a row. None of them may leak into
    // the read that the second S opens at record 4.
    QTest::newRow("a start inside a transaction begins a new one")
        << 0 << "S 54 05 00 S 55 02 00 AA BB P"
        << QStringList{Row("9|0|2A|2", "0002 BBAA ", "Input Report", 2)};
    QTest::newRow("bytes after a stop are no transaction")
        << 0 << "S 55 02 00 AA BB P 33 44 55 P"
        << QStringList{Row("5|0|2A|2", "0002 BBAA ", "Input Report", 2)};
    QTest::newRow("a transaction the run ends inside writes no row")
        << 0 << "S 55 02 00 AA BB" << QStringList{};
}

void TestHIDOverI2CModule::decodesTransfers()
{
    QFETCH(int, mode);
    QFETCH(QString, bus);
    QFETCH(QStringList, rows);
    ProtocolBusFixture f(kReportedId);
    QVERIFY(f.selected);
    // The addressing has to be set before the run, since it decides whether F2 34 is one 10-bit
    // address or an address with a first data byte, and how many digits are shown.
    Param(f)->SetAddrMode(mode);
    const QByteArray words = Bus(bus);
    f.Run(words);
    QCOMPARE(Rows(f), rows);
    // A capture reaches the decoder in pieces that may end anywhere, so it has to carry an open
    // transaction over from one call to the next. Uneven piece sizes put the borders at different
    // places, and the rows must match those of the single run, ticks included.
    for (int chunk : {1, 3, 4, 7, 12}) {
        f.RunInChunks(words, chunk);
        QCOMPARE(Rows(f), rows);
    }
}

// `first` and `afterSr` are the address as shown before and after the repeated start. They differ
// in mode 1, where the direction bit is part of the value: 54 for the write, 55 for the read.
// `shift` is 1 where a second address byte pushes the later records back by one.
void TestHIDOverI2CModule::descriptorReadInEveryAddressing_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("afterSr");
    QTest::addColumn<int>("shift");
    QTest::newRow("7-bit") << 0 << "S 54"
                           << "2A"
                           << "2A" << 0;
    QTest::newRow("7-bit with R/W") << 1 << "S 54"
                                    << "54"
                                    << "55" << 0;
    QTest::newRow("10-bit mode, 7-bit address") << 2 << "S 54"
                                                << "02A"
                                                << "02A" << 0;
    QTest::newRow("10-bit address") << 2 << "S F0 2A"
                                    << "02A"
                                    << "02A" << 1;
}

void TestHIDOverI2CModule::descriptorReadInEveryAddressing()
{
    QFETCH(int, mode);
    QFETCH(QString, head);
    QFETCH(QString, first);
    QFETCH(QString, afterSr);
    QFETCH(int, shift);
    ProtocolBusFixture f(kReportedId);
    Param(f)->SetAddrMode(mode);
    // With a 10-bit address the read repeats the prefix alone. F1 is the prefix with top address
    // bits 00 and the read bit set, matching the F0 in the head.
    const QString readAddress = shift ? QStringLiteral("F1") : QStringLiteral("55");
    const QByteArray words = Bus(head + QStringLiteral(" 01 00 Sr ") + readAddress + QLatin1Char(' ') +
                                 QLatin1String(kDescriptor) + QStringLiteral(" P"));
    const struct
    {
        const char *field;
        const char *information;
    } fields[] = {
        {"wHIDDescLength(001E)", "30 bytes HID Descriptor"},
        {"bcdVersion(0100)", "Compliant with Version 1.00"},
        {"wReportDescLength(0236)", "566 bytes Report Descriptor"},
        {"wReportDescRegister(0002)", "Identifier to read Report Descriptor"},
        {"wInputRegister(0003)", "Identifier to read Input Report"},
        {"wMaxInputLength(0020)", "32 bytes length field of Input Report"},
        {"wOutputRegister(0004)", "Identifier to read Output Report"},
        {"wMaxOutputLength(0010)", "16 bytes length field of Output Report"},
        {"wCommandRegister(0005)", "Identifier for Command Register"},
        {"wDataRegister(0006)", "Identifier for Data Register"},
        {"wVendorID(1234)", "Vendor ID 0x1234"},
        {"wProductID(5678)", "Device ID 5678"},
        {"wVersionID(0105)", "Version 1.05"},
        {"RESERVED(00000000)", "RESERVED"},
    };
    QStringList rows{
        QStringLiteral("%1|0|%2|3|HID Descriptor Address (0001)|HID Descriptor|3").arg(3 + shift).arg(first)};
    // Thirteen fields of two bytes and a last one of four make up the 30 bytes. Field i is shown
    // at its second byte, 7 + 2 * i, so the vendor ID (i = 10) has tick 27, or 28 with a second
    // address byte. The first field alone carries status, address and direction.
    for (int i = 0; i < int(std::size(fields)); ++i) {
        const QString head = i == 0 ? QStringLiteral("1|%1|2").arg(afterSr) : QStringLiteral("-|-|-");
        rows << QStringLiteral("%1|%2|%3|%4|2")
                    .arg(7 + shift + 2 * i)
                    .arg(head, QLatin1String(fields[i].field), QLatin1String(fields[i].information));
    }
    f.Run(words);
    QCOMPARE(Rows(f), rows);
    f.RunInChunks(words, 5);
    QCOMPARE(Rows(f), rows);
    QCOMPARE(Decoder(f)->PacketKind(), int(HidDescriptorRead));
}

// An input report of length 0 is decoded by what came before it, so the decoder has to keep the
// kind of the last transfer across the stop. Each part runs two transfers in one Run and looks at
// the last row.
void TestHIDOverI2CModule::inputReportKindFollowsTheTransferBefore()
{
    ProtocolBusFixture f(kReportedId);
    // After an output report an empty input report is the answer to a reset.
    f.Run(Bus("S 54 04 00 04 00 AA BB P S 55 00 00 P"));
    QCOMPARE(Rows(f).last(), Row("12|0|2A|2", "Length Field(0000)", "Input Report", 2));
    QCOMPARE(Decoder(f)->PacketKind(), int(EmptyInputReport));
    // After a HID descriptor read it is a plain input report.
    f.Run(Bus(QStringLiteral("S 54 01 00 Sr 55 ") + QLatin1String(kDescriptor) +
              QStringLiteral(" P S 55 00 00 P")));
    // The descriptor read fills records 0 to 36, so the report's second byte is record 40. The
    // same bytes 00 00 that made a length field above are shown as plain report data here.
    QCOMPARE(Rows(f).last(), Row("40|0|2A|2", "0000 ", "Input Report", 2));
    QCOMPARE(Decoder(f)->PacketKind(), int(InputReport));
    // A two-byte read holds no length field: an input report, whatever came before.
    f.Run(Bus("S 54 04 00 04 00 AA BB P S 55 00 P"));
    QCOMPARE(Decoder(f)->PacketKind(), int(InputReport));
}

// Each text is a row's name with its two numbers. On the address row they are address bytes and
// data bytes; on Length, Read and Write they are transfers and bytes. The size classes below
// Length split its numbers, so exactly one class is filled when a single transfer was measured.
void TestHIDOverI2CModule::statistics_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("bus");
    QTest::addColumn<QStringList>("tree");
    const QString ack = QStringLiteral(" Acknowledgement:%1/%1\n ACK:%1/%1\n Address:%2/%2\n Data:%3/%3\n"
                                       " NACK:0/0\n Address:0/0\n Data:0/0\n");
    // The 32 data bytes are two for the register and 30 for the descriptor, and with two address
    // bytes 34 were acknowledged. Length counts the part after the repeated start, 30 bytes, which
    // falls into the class up to 64. Read and Write share the 32 out as 30 and 2.
    QTest::newRow("descriptor read: both address bytes, 32 data bytes")
        << 0 << QStringLiteral("S 54 01 00 Sr 55 ") + QLatin1String(kDescriptor) + QStringLiteral(" P")
        << QStringList{"HIDOverI2C Bus:-1/-1",
                       "7 bit Address: 2A:2/32",
                       " Acknowledgement:34/34",
                       " ACK:34/34",
                       " Address:2/2",
                       " Data:32/32",
                       " NACK:0/0",
                       " Address:0/0",
                       " Data:0/0",
                       " Length:1/30",
                       " <= 16:0/0",
                       " <= 64:1/30",
                       " <= 256:0/0",
                       " <= 1024:0/0",
                       " > 1024:0/0",
                       "Read:1/30",
                       "Write:1/2"};
    // Six bytes cross the bus but five are counted: F2 and 34 make one address, then four data
    // bytes. Length takes in the second address byte, which gives 5 where Write gives 4.
    QTest::newRow("10-bit address counted at its second byte") << 2 << "S F2 34 05 00 00 08 P"
                                                               << QStringList{"HIDOverI2C Bus:-1/-1",
                                                                              "10 bit Address: 134:1/4",
                                                                              " Acknowledgement:5/5",
                                                                              " ACK:5/5",
                                                                              " Address:1/1",
                                                                              " Data:4/4",
                                                                              " NACK:0/0",
                                                                              " Address:0/0",
                                                                              " Data:0/0",
                                                                              " Length:1/5",
                                                                              " <= 16:1/5",
                                                                              " <= 64:0/0",
                                                                              " <= 256:0/0",
                                                                              " <= 1024:0/0",
                                                                              " > 1024:0/0",
                                                                              "Read:0/0",
                                                                              "Write:1/4"};
    // The read after the repeated start sends the prefix alone: it counts
    // under the 10-bit address, not as a 7-bit address 78.
    QTest::newRow("10-bit read after Sr") << 2 << "S F2 34 02 00 Sr F3 05 0D P"
                                          << QStringList{"HIDOverI2C Bus:-1/-1",
                                                         "10 bit Address: 134:2/4",
                                                         " Acknowledgement:6/6",
                                                         " ACK:6/6",
                                                         " Address:2/2",
                                                         " Data:4/4",
                                                         " NACK:0/0",
                                                         " Address:0/0",
                                                         " Data:0/0",
                                                         " Length:1/2",
                                                         " <= 16:1/2",
                                                         " <= 64:0/0",
                                                         " <= 256:0/0",
                                                         " <= 1024:0/0",
                                                         " > 1024:0/0",
                                                         "Read:1/2",
                                                         "Write:1/2"};
    // Both addresses have the value 2A. Were they told apart by value alone, the second
    // transaction would add to the first one's rows; the width has to be part of the key. An
    // address without data still counts as a write of 0 bytes.
    QTest::newRow("7-bit address equal to an earlier 10-bit one has its own row")
        << 2 << "S F0 2A P S 54 P"
        << QStringList{"HIDOverI2C Bus:-1/-1",
                       "10 bit Address: 02A:1/0",
                       " Acknowledgement:1/1",
                       " ACK:1/1",
                       " Address:1/1",
                       " Data:0/0",
                       " NACK:0/0",
                       " Address:0/0",
                       " Data:0/0",
                       " Length:1/1",
                       " <= 16:1/1",
                       " <= 64:0/0",
                       " <= 256:0/0",
                       " <= 1024:0/0",
                       " > 1024:0/0",
                       "Read:0/0",
                       "Write:1/0",
                       "7 bit Address: 2A:1/0",
                       " Acknowledgement:1/1",
                       " ACK:1/1",
                       " Address:1/1",
                       " Data:0/0",
                       " NACK:0/0",
                       " Address:0/0",
                       " Data:0/0",
                       " Length:0/0",
                       " <= 16:0/0",
                       " <= 64:0/0",
                       " <= 256:0/0",
                       " <= 1024:0/0",
                       " > 1024:0/0",
                       "Read:0/0",
                       "Write:1/0"};
    QTest::newRow("leftover bytes are not counted") << 0 << "11 22 S 55 02 00 P 33 44 P"
                                                    << QStringList{"HIDOverI2C Bus:-1/-1",
                                                                   "7 bit Address: 2A:1/2",
                                                                   " Acknowledgement:3/3",
                                                                   " ACK:3/3",
                                                                   " Address:1/1",
                                                                   " Data:2/2",
                                                                   " NACK:0/0",
                                                                   " Address:0/0",
                                                                   " Data:0/0",
                                                                   " Length:1/2",
                                                                   " <= 16:1/2",
                                                                   " <= 64:0/0",
                                                                   " <= 256:0/0",
                                                                   " <= 1024:0/0",
                                                                   " > 1024:0/0",
                                                                   "Read:1/2",
                                                                   "Write:0/0"};
    // The master code counts as the address byte it is; the address after
    // the repeated start opens the transfer, whose bytes are its data.
    QTest::newRow("Hs-mode master code, then the transfer") << 0 << "S 08! Sr 54 05 00 00 08 P"
                                                            << QStringList{"HIDOverI2C Bus:-1/-1",
                                                                           "7 bit Address: 04:1/0",
                                                                           " Acknowledgement:1/1",
                                                                           " ACK:0/0",
                                                                           " Address:0/0",
                                                                           " Data:0/0",
                                                                           " NACK:1/1",
                                                                           " Address:1/1",
                                                                           " Data:0/0",
                                                                           " Length:0/0",
                                                                           " <= 16:0/0",
                                                                           " <= 64:0/0",
                                                                           " <= 256:0/0",
                                                                           " <= 1024:0/0",
                                                                           " > 1024:0/0",
                                                                           "Read:0/0",
                                                                           "Write:1/0",
                                                                           "7 bit Address: 2A:1/4",
                                                                           " Acknowledgement:5/5",
                                                                           " ACK:5/5",
                                                                           " Address:1/1",
                                                                           " Data:4/4",
                                                                           " NACK:0/0",
                                                                           " Address:0/0",
                                                                           " Data:0/0",
                                                                           " Length:1/4",
                                                                           " <= 16:1/4",
                                                                           " <= 64:0/0",
                                                                           " <= 256:0/0",
                                                                           " <= 1024:0/0",
                                                                           " > 1024:0/0",
                                                                           "Read:0/0",
                                                                           "Write:1/4"};
    // decodesTransfers expects no row for such traffic, but the bus did carry an address byte. It
    // is counted under NACK, and Length stays 0/0.
    QTest::newRow("a transaction too short for rows still counts") << 0 << "S 54! P"
                                                                   << QStringList{"HIDOverI2C Bus:-1/-1",
                                                                                  "7 bit Address: 2A:1/0",
                                                                                  " Acknowledgement:1/1",
                                                                                  " ACK:0/0",
                                                                                  " Address:0/0",
                                                                                  " Data:0/0",
                                                                                  " NACK:1/1",
                                                                                  " Address:1/1",
                                                                                  " Data:0/0",
                                                                                  " Length:0/0",
                                                                                  " <= 16:0/0",
                                                                                  " <= 64:0/0",
                                                                                  " <= 256:0/0",
                                                                                  " <= 1024:0/0",
                                                                                  " > 1024:0/0",
                                                                                  "Read:0/0",
                                                                                  "Write:1/0"};
    (void)ack;
}

void TestHIDOverI2CModule::statistics()
{
    QFETCH(int, mode);
    QFETCH(QString, bus);
    QFETCH(QStringList, tree);
    ProtocolBusFixture f(kReportedId);
    Param(f)->SetAddrMode(mode);
    // Running in pieces checks that no byte is counted twice or lost where a transaction crosses a
    // border.
    f.RunInChunks(Bus(bus), 8);
    QCOMPARE(StatTreeText(f.Stats()), tree);
}

// Three runs on one fixture show that the flag belongs to the run: 7-bit traffic leaves it off
// even in 10-bit mode, F0 12 turns it on, and the next 7-bit run clears it.
void TestHIDOverI2CModule::tenBitFlagStaysInTheDecoder()
{
    ProtocolBusFixture f(kReportedId);
    Param(f)->SetAddrMode(I2CLayout::TenBit);
    f.Run(Bus("S 54 05 00 00 08 P"));
    QVERIFY(!Decoder(f)->TenBitSeen());
    f.Run(Bus("S F0 12 05 00 00 08 P"));
    QVERIFY(Decoder(f)->TenBitSeen());
    // The reader thread leaves the parameter block, which the page copies, alone.
    QCOMPARE(Block::Read<qint32>(Param(f)->Block(), I2CLayout::kTenBitShownOffset), 0);
    f.Run(Bus("S 54 05 00 00 08 P"));
    QVERIFY(!Decoder(f)->TenBitSeen());
}

void TestHIDOverI2CModule::filter_data()
{
    QTest::addColumn<QVector<int>>("options");
    QTest::addColumn<QString>("shown");
    // Rows: descriptor read (address row, 14 fields), report descriptor read
    // (address row, 2 items), output report (3 rows), SET_POWER (2 rows).
    const QString none = QString(23, QLatin1Char('y'));
    QTest::newRow("no option") << QVector<int>{} << none;
    // One letter per row, y for shown. The read fields after the first have no direction of their
    // own and follow their transfer: hiding writes drops the address row "n" and keeps the 14
    // fields, then drops one row and keeps two, then drops the five rows of the two writes.
    QTest::newRow("hide write rows") << QVector<int>{kHideWriteOffset}
                                     << QStringLiteral("ny") + QString(13, QLatin1Char('y')) +
                                            QStringLiteral("nyy") + QStringLiteral("nnnnn");
    QTest::newRow("hide read rows") << QVector<int>{kHideReadOffset}
                                    << QStringLiteral("yn") + QString(13, QLatin1Char('n')) +
                                           QStringLiteral("ynn") + QStringLiteral("yyyyy");
    // The address row goes with its descriptor, so 1 + 14 = 15 rows are hidden and 8 stay. The
    // next option hides exactly the other set, as does the pair for report descriptors with 3 rows
    // against 20.
    QTest::newRow("hide HID descriptor rows") << QVector<int>{kHideDescriptorOffset}
                                              << QString(15, QLatin1Char('n')) + QString(8, QLatin1Char('y'));
    QTest::newRow("hide the others") << QVector<int>{kHideNotDescriptorOffset}
                                     << QString(15, QLatin1Char('y')) + QString(8, QLatin1Char('n'));
    QTest::newRow("hide report descriptor rows")
        << QVector<int>{kHideReportDescOffset}
        << QString(15, QLatin1Char('y')) + QStringLiteral("nnn") + QString(5, QLatin1Char('y'));
    QTest::newRow("hide the rows that are not")
        << QVector<int>{kHideNotReportDescOffset}
        << QString(15, QLatin1Char('n')) + QStringLiteral("yyy") + QString(5, QLatin1Char('n'));
}

void TestHIDOverI2CModule::filter()
{
    QFETCH(QVector<int>, options);
    QFETCH(QString, shown);
    ProtocolBusFixture f(kReportedId);
    f.Run(Bus(QStringLiteral("S 54 01 00 Sr 55 ") + QLatin1String(kDescriptor) +
              QStringLiteral(" P S 54 02 00 Sr 55 05 0D C0 P S 54 04 00 04 00 AA BB P S 54 05 00 00 08 P")));
    // The masks go by position, so the row count is checked first: 15 + 3 + 3 + 2 = 23. Otherwise
    // a decoding error would look like a filter error.
    QCOMPARE(int(f.store.records.size()), 23);
    {
        // Enabling and the options are set under one lock, so a reader that takes the same lock
        // sees both changes or neither. The braces release it before Shown runs the filter.
        QMutexLocker lock(&Filter(f)->BlockLock());
        Filter(f)->SetEnabled(true);
        for (int offset : options)
            Filter(f)->SetOption(offset, true);
    }
    QCOMPARE(f.Shown(), shown);
    // A disabled filter shows every row.
    {
        // The options from above stay set; switching the filter off has to be enough to show all
        // 23 rows again.
        QMutexLocker lock(&Filter(f)->BlockLock());
        Filter(f)->SetEnabled(false);
    }
    QCOMPARE(f.Shown(), QString(23, QLatin1Char('y')));
}

// A note has no direction value, just like the rows that continue a transfer, so a filter that
// carries the last direction forward could hide it with the read rows before it. The time of -1
// and the text mark it as no bus row.
void TestHIDOverI2CModule::captureNotesAreNotHiddenByDirection()
{
    ProtocolBusFixture f(kReportedId);
    f.Run(Bus("S 54 02 00 Sr 55 05 0D C0 P"));
    PAReportRecord note;
    note.time = -1;
    note.flags = 1;
    note.values[InformationField] = QStringLiteral("*** Capture Started");
    f.store.records.push_back(note);
    {
        QMutexLocker lock(&Filter(f)->BlockLock());
        Filter(f)->SetEnabled(true);
        Filter(f)->SetOption(kHideReadOffset, true);
    }
    // The note after the read rows keeps no direction of theirs.
    QCOMPARE(f.Shown(), QStringLiteral("ynny"));
}

// Checks the byte layouts shared with stored settings and with the device: parameter block,
// configuration block, bus descriptor and filter block. Offsets and sizes are written as numbers
// on purpose of comparison, so a shifted field fails here even if reader and writer agree with
// each other.
void TestHIDOverI2CModule::blocks()
{
    ProtocolBusFixture f(kReportedId);
    cHIDOverI2CParam *param = Param(f);
    const quint8 *p = param->Block();
    QCOMPARE(param->BlockSize(), 424);
    QCOMPARE(Block::Read<qint32>(p, 0), 424);
    QCOMPARE(Block::Read<qint32>(p, 4), kReportedId);
    QCOMPARE(int(p[8]), 0);
    QCOMPARE(int(Block::Read<quint16>(p, 10)), 1600);
    QCOMPARE(int(Block::Read<quint16>(p, 12)), 1600);
    QCOMPARE(Block::Read<quint64>(p, 16), quint64(50000000));
    QCOMPARE(int(p[28]), 1);
    QCOMPARE(int(Block::Read<quint16>(p, 30)), 0);
    QCOMPARE(Block::Read<quint64>(p, 32), ~quint64(0));
    QCOMPARE(Block::Read<quint64>(p, 40), ~quint64(0));
    // Six 32-bit fields from offset 400 end at 424, the block's size. The second and third are the
    // clock and data channels, 0 and 1, at 404 and 408; the fourth, at 412, is the addressing
    // mode.
    const int fields[] = {5, 0, 1, 0, 4, 0};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(Block::Read<qint32>(p, 400 + 4 * i), fields[i]);

    QByteArray config;
    QCOMPARE(ProtocolModule_BuildConfigBlock(&f.module, 0x12349878u, &config), 548);
    QCOMPARE(config, ConfigBlock({{9, 1}, {137, 0x20}}));
    // The port flag moves the two channels from 0 and 1 to 14 and 15 in the configuration block;
    // the remaining bytes stay as they were.
    param->SetPortFlag(true);
    QCOMPARE(ProtocolModule_BuildConfigBlock(&f.module, 0x12349878u, &config), 548);
    QCOMPARE(config, ConfigBlock({{8, 14}, {9, 15}, {137, 0x20}}));

    // The word expected at offset 9 of the bus descriptor for addressing modes 0, 1 and 2, in that
    // order.
    const quint32 modeWords[] = {9, 10, 12};
    for (int mode = 0; mode < 3; ++mode) {
        param->SetAddrMode(mode);
        for (bool own : {false, true}) {
            param->SetPortFlag(own);
            // Filled with 55h, so a byte the writer leaves untouched differs from the zeros
            // expected. The call has to write all 274 bytes, not just the fields that have a
            // value.
            QByteArray descriptor(274, '\x55');
            char name[4] = {};
            QCOMPARE(
                ProtocolModule_WriteBusDescriptor(&f.module, descriptor.data(), descriptor.size(), name, 0),
                1);
            QByteArray expected(274, '\0');
            expected[0] = 1;
            Block::Write<quint32>(expected.data(), 5, 0x06ED3415u);
            Block::Write<quint32>(expected.data(), 9, modeWords[mode]);
            expected[13] = 1;
            expected[14] = 1;
            // With the port flag set the bus descriptor names channels 12 and 13, while the
            // configuration block above has 14 and 15. The two numberings differ, so one cannot be
            // copied into the other.
            expected[16] = char(own ? 12 : 0);
            expected[18] = char(own ? 13 : 1);
            expected[272] = 2;
            QCOMPARE(descriptor.toHex(), expected.toHex());
            QCOMPARE(QByteArray(name), QByteArray("HID"));
        }
    }
    // One byte less than the 274 needed: the call returns 0 instead of writing a part.
    QByteArray shortDescriptor(273, '\0');
    char name[4] = {};
    QCOMPARE(
        ProtocolModule_WriteBusDescriptor(&f.module, shortDescriptor.data(), shortDescriptor.size(), name, 0),
        0);

    // The filter block: 64 bytes; a stored block of another size is refused.
    QByteArray filter(64, '\0');
    Block::Write<qint32>(filter.data(), 0, 64);
    filter[4] = 1;
    // The stored value is 2, not 1, and the option still has to read as set.
    Block::Write<qint32>(filter.data(), kHideReadOffset, 2);
    QVERIFY(ProtocolModule_LoadFilterBlock(&f.module, filter.constData(), filter.size()));
    QVERIFY(Filter(f)->Enabled());
    QVERIFY(Filter(f)->Option(kHideReadOffset));
    // Byte 4 of this block is 0, so loading it would switch the filter off. That the filter is
    // still enabled afterwards shows the refused block changed nothing.
    QByteArray other(76, '\0');
    Block::Write<qint32>(other.data(), 0, 76);
    QVERIFY(!ProtocolModule_LoadFilterBlock(&f.module, other.constData(), other.size()));
    QVERIFY(Filter(f)->Enabled());
}

// Values out of range fall back to the field's default, not to the nearest limit: channels run
// from 0 to 127, so clock 128 becomes 0 and data 200 becomes 1. Addressing accepts 0 to 2, and 3
// or -1 becomes 0.
void TestHIDOverI2CModule::storedBlocksRepaired_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<qint64>("loaded");
    QTest::newRow("10-bit addressing kept") << 412 << qint64(2) << qint64(2);
    QTest::newRow("addressing 3") << 412 << qint64(3) << qint64(0);
    QTest::newRow("addressing -1") << 412 << qint64(-1) << qint64(0);
    QTest::newRow("clock channel 127 kept") << 404 << qint64(127) << qint64(127);
    QTest::newRow("clock channel 128") << 404 << qint64(128) << qint64(0);
    QTest::newRow("data channel -5") << 408 << qint64(-5) << qint64(1);
    QTest::newRow("data channel 200") << 408 << qint64(200) << qint64(1);
}

void TestHIDOverI2CModule::storedBlocksRepaired()
{
    QFETCH(int, offset);
    QFETCH(qint64, stored);
    QFETCH(qint64, loaded);
    ProtocolBusFixture f(kReportedId);
    QCOMPARE(f.LoadedField(offset, 4, stored, offset), loaded);
}

void TestHIDOverI2CModule::hostileTrafficKeepsRows()
{
    ProtocolBusFixture f(kReportedId);
    // The fixed seed gives the same noise on each run of the test, so a failure can be repeated.
    QRandomGenerator random(660);
    const QString known = QStringLiteral("Command Register(0005)|Request");
    for (int mode = 0; mode < 3; ++mode) {
        Param(f)->SetAddrMode(mode);
        for (int round = 0; round < 6; ++round) {
            // Random words, Hs codes, lone prefixes, repeated starts anywhere,
            // a transaction past the byte room, then a known command.
            const QByteArray words =
                Bus("S 54 05 00 00 08 P") + ProtocolBusFixture::Noise(random, 20000) +
                Bus("Sr Sr P S 08! Sr Sr F0 Sr P S F1 P S F0 Sr 55 00x1100 P Sr 54 05 00 00 08 P "
                    "S 54 Sr 05 Sr 00 Sr 00 08 P S 54 05 00 00 08 P");
            // The piece size changes with the round, which puts the borders at other places in the
            // traffic each time.
            f.RunInChunks(words, 4096 + round);
            // The command before the noise and the one after it give two rows each, so four is the
            // least possible. What the noise itself decodes to is left open.
            QVERIFY(f.store.records.size() >= 4);
            // Fields 4 and 5 are the field and the information text. Leaving out tick, status,
            // address and direction lets one expected text serve the three addressing modes.
            QCOMPARE(Rows(f).first().section(QLatin1Char('|'), 4, 5), known);
            // The last command gives two rows, its register and its command word, so the register
            // row is the last but one. Finding it there shows that the decoder recovered after the
            // noise and the overlong transaction.
            QCOMPARE(Rows(f).at(int(f.store.records.size()) - 2).section(QLatin1Char('|'), 4, 5), known);
        }
    }
}

void TestHIDOverI2CModule::everyPrefixAndCutDescriptor()
{
    ProtocolBusFixture f(kReportedId);
    const QString known = QStringLiteral(" P S 54 05 00 00 08 P");
    // Every prefix, alone and followed by up to four bytes.
    for (int prefix = 0; prefix < 256; ++prefix) {
        // A short item takes at most four data bytes, so 0 to 4 extra bytes cover each prefix both
        // cut off and complete. FF also opens an item that needs four bytes, so surplus fillers
        // are cut off in turn.
        for (int extra = 0; extra <= 4; ++extra) {
            QString bus = QStringLiteral("S 54 02 00 Sr 55 05 0D %1").arg(prefix, 2, 16, QLatin1Char('0'));
            for (int i = 0; i < extra; ++i)
                bus += QStringLiteral(" FF");
            f.Run(Bus(bus + known));
            const QStringList rows = Rows(f);
            // Four rows are certain whatever the prefix does: the address row, the item 05 0D
            // before it, and the two rows of the command that follows.
            QVERIFY2(rows.size() >= 4, qPrintable(bus));
            QCOMPARE(rows.at(1).section(QLatin1Char('|'), 4, 4),
                     QStringLiteral("(05 0D)  USAGE_PAGE(Digitizers)"));
            QCOMPARE(rows.last().section(QLatin1Char('|'), 4, 4), QStringLiteral("Command(0800)"));
        }
    }
    // A HID descriptor read cut after every byte: whole fields only.
    const QStringList descriptor = QString::fromLatin1(kDescriptor).split(QLatin1Char(' '));
    // n is the number of descriptor bytes read before the stop, from none to all 30.
    for (int n = 0; n <= descriptor.size(); ++n) {
        const QString bus =
            QStringLiteral("S 54 01 00 Sr 55 ") + QStringList(descriptor.mid(0, n)).join(QLatin1Char(' '));
        f.Run(Bus(bus + known));
        const QStringList rows = Rows(f);
        QCOMPARE(rows.last().section(QLatin1Char('|'), 4, 4), QStringLiteral("Command(0800)"));
        // No byte read: a command; one or two: too short; three: a report
        // descriptor item; from four: the descriptor's whole fields.
        const int fields = n <= 26 ? n / 2 : 13 + (n == 30 ? 1 : 0);
        // With n = 3 the bytes are 1E 00 00, one item with two data bytes, so an address row and
        // an item row. With n = 4 there are 1 + 2 rows, with n = 30 there are 1 + 14. The known
        // command adds the 2 in the comparison.
        const int expected = n == 0 ? 1 : n < 3 ? 0 : n == 3 ? 2 : 1 + fields;
        QCOMPARE(rows.size(), expected + 2);
    }
}

LUMIDEX_TEST_GUILESS_MAIN(TestHIDOverI2CModule)
#include "TestHIDOverI2CModule.moc"
