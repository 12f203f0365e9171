// The SMBus module through the module table: bus traffic in notation goes
// through the decode entry (modes 3, 2, 1, 0) and the rows are compared
// with what the traffic means: Smart Battery and SPD texts, block forms,
// the PEC byte and its verdict, reserved addresses, and damaged traffic.

#include "ProtocolBusFixture.h"
#include "SMBusNotation.h"
#include "TestSuites.h"

#include "papage/core/PADataModel.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/smbus/core/SMBusLayout.h"
#include "protocol/smbus/core/cPASMBus_FWData.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace SMBusLayout;

namespace {
constexpr qint64 kPsPerTick = 100000; // 10 MHz

QString Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// A row as "tick|status|address|rw|command|byte count|data/flags|ascii|pec|
// error|information|flag", "-" for an empty cell; data of more than eight
// bytes as their count.
QString RowText(const PAReportRecord &row)
{
    QStringList cells{QString::number(row.time / kPsPerTick)};
    for (int i = StatusField; i <= InformationField; ++i) {
        const QVariant &v = row.values[i];
        if (!v.isValid())
            cells << QStringLiteral("-");
        else if (i == DataField) {
            const QByteArray pair = v.toByteArray();
            const int n = (pair.size() - 1) / 2;
            cells << (n > 8 ? QStringLiteral("%1 bytes").arg(n)
                            : Hex(pair.mid(1, n)) + QLatin1Char('/') + Hex(pair.mid(1 + n, n)));
        } else if (i == AddressField)
            cells << QString::number(v.toUInt(), 16).toUpper();
        else if (i == AsciiField && v.toString().size() > 8)
            cells << QStringLiteral("%1 chars").arg(v.toString().size());
        else
            cells << v.toString();
    }
    cells << QString::number(row.flags);
    return cells.join(QLatin1Char('|'));
}

void SetField(ProtocolBusFixture &f, int offset, qint32 value)
{
    ProtocolConfigBlock::Write<qint32>(f.module.Param()->Block(), offset, value);
}
} // namespace

class TestSMBusModule : public QObject
{
    Q_OBJECT
private slots:
    void decodesPackets_data();
    void decodesPackets();
    void chunkCutsReadTheSame();
    void pageCellsReadAsDescribed_data();
    void pageCellsReadAsDescribed();
    void spdLearningStaysWithItsDecoder();
    void statisticsAgree();
    void codeNames();
    void hostileRecordsKeepRows();
};

void TestSMBusModule::decodesPackets_data()
{
    QTest::addColumn<bool>("pec");
    QTest::addColumn<int>("addressing");
    QTest::addColumn<QString>("bus");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("read word from the battery")
        << false << 0 << "S 16 09 Sr 17 10 2E P"
        << QStringList{"1|0|B|3|Voltage (09)|-|-|-|-|-| |3", "4|1|B|2|-|-|10 2E/00 00|..|-|-|11792 mV|2"};
    QTest::newRow("read word with PEC")
        << true << 0 << "S 16 09 Sr 17 10 2E PEC P"
        << QStringList{"1|0|B|3|Voltage (09)|-|-|-|-|-| |3", "4|1|B|2|-|-|10 2E/00 00|..|F6|-|11792 mV|2"};
    QTest::newRow("read word with a wrong PEC")
        << true << 0 << "S 16 09 Sr 17 10 2E F7 P"
        << QStringList{"1|0|B|3|Voltage (09)|-|-|-|-|-| |3",
                       "4|1|B|2|-|-|10 2E/00 00|..|F7 (Error)|PEC|11792 mV|0"};
    QTest::newRow("a wrong PEC not acknowledged")
        << true << 0 << "S 16 09 Sr 17 10 2E F7! P"
        << QStringList{"1|0|B|3|Voltage (09)|-|-|-|-|-| |3",
                       "4|1|B|2|-|-|10 2E/00 00|..|F7* (Error)|PEC|11792 mV|0"};
    // Without PEC three bytes after a command read as a block: a count and two bytes.
    QTest::newRow("PEC off: three bytes read back are a block")
        << false << 0 << "S 16 09 Sr 17 10 2E F7 P"
        << QStringList{"1|0|B|3|Voltage (09)|-|-|-|-|-| |3", "4|1|B|2|-|16|2E F7/00 00|..|-|-|63278 mV|2"};
    QTest::newRow("a word from one byte has no value")
        << false << 0 << "S 16 09 Sr 17 10 P"
        << QStringList{"1|0|B|3|Voltage (09)|-|-|-|-|-| |3", "4|1|B|2|-|-|10/00|.|-|-| |2"};
    QTest::newRow("current is signed")
        << false << 0 << "S 16 0A Sr 17 9C FF P"
        << QStringList{"1|0|B|3|Current (0A)|-|-|-|-|-| |3", "4|1|B|2|-|-|9C FF/00 00|..|-|-|-100 mA|2"};
    QTest::newRow("block read of the manufacturer name")
        << false << 0 << "S 16 20 Sr 17 05 41 42 43 44 45 P"
        << QStringList{"1|0|B|3|ManufacturerName (20)|-|-|-|-|-| |3",
                       "4|1|B|2|-|5|41 42 43 44 45/00 00 00 00 00|ABCDE|-|-|ABCDE|2"};
    QTest::newRow("block read with PEC")
        << true << 0 << "S 16 20 Sr 17 05 41 42 43 44 45 PEC P"
        << QStringList{"1|0|B|3|ManufacturerName (20)|-|-|-|-|-| |3",
                       "4|1|B|2|-|5|41 42 43 44 45/00 00 00 00 00|ABCDE|42|-|ABCDE|2"};
    QTest::newRow("write word with PEC to any address")
        << true << 0 << "S 40 10 55 66 PEC P" << QStringList{"1|0|20|3|10|-|55 66/00 00|Uf|41|-| |3"};
    QTest::newRow("write word with PEC, error bit")
        << true << 0 << "S 40 10 55:e 66 41 P" << QStringList{"1|0|20|3|10|-|55 66/00 00|Uf|41|PEC| |0"};
    QTest::newRow("error bit with PEC off shows nothing")
        << false << 0 << "S 40 10 55:e 66 P" << QStringList{"1|0|20|3|10|-|55 66/00 00|Uf|-|-| |3"};
    QTest::newRow("error bit without a stop shows nothing")
        << true << 0 << "S 40 10 55:e 66 41 S 40 P"
        << QStringList{"1|0|20|3|10|-|55 66/00 00|UfA|-|-| |3", "7|0|20|3|-|-|-|-|-|-|-|3"};
    QTest::newRow("PEC on, a write ended at a repeated start keeps its last byte as data")
        << true << 0 << "S 40 10 55 66 Sr 41 01 P"
        << QStringList{"1|0|20|3|10|-|55 66/00 00|Uf|-|-| |3", "6|1|20|2|-|-|-|-|-|-| |2"};
    QTest::newRow("battery status with two alarms: one row a piece")
        << false << 0 << "S 16 16 Sr 17 00 90 P"
        << QStringList{"1|0|B|3|BatteryStatus (16)|-|-|-|-|-| |3",
                       "4|1|B|2|-|-|00 90/00 00|..|-|-|Alarms{OVER_CHARGED_ALARM|2",
                       "4|-|-|2|-|-|-|-|-|-|OVER_TEMP_ALARM|2",
                       "4|-|-|2|-|-|-|-|-|-|}Error{None}(Unit:bitflags)|2"};
    QTest::newRow("battery mode written: pieces of a write")
        << false << 0 << "S 16 03 01 80 P"
        << QStringList{"1|0|B|3|BatteryMode (03)|-|01 80/00 00|..|-|-|Int_Chg_Ctrller_Supt|3",
                       "1|-|-|3|-|-|-|-|-|-|Report_in_10mW/10mWh|3", "1|-|-|3|-|-|-|-|-|-|(Unit:bitflags)|3"};
    QTest::newRow("quick command") << false << 0 << "S 16 P" << QStringList{"1|0|B|3|-|-|-|-|-|-|-|3"};
    QTest::newRow("quick command with PEC")
        << true << 0 << "S 16 P" << QStringList{"1|0|B|3|-|-|-|-|-|-|-|3"};
    QTest::newRow("R/W bit in the address")
        << false << 1 << "S 16 P" << QStringList{"1|0|16|3|-|-|-|-|-|-|-|3"};
    QTest::newRow("address not acknowledged")
        << false << 0 << "S 17! P" << QStringList{"1|0|100000B|2|-|-|-|-|-|-|-|2"};
    QTest::newRow("START byte") << false << 0 << "S 01 55 P"
                                << QStringList{"1|0|0|2|-|-|55/00|U|-|-|START byte|2"};
    QTest::newRow("alert response address")
        << false << 0 << "S 18 01 P" << QStringList{"1|0|C|3|-|-|01/00|.|-|-|SMBus Alert Response Address|3"};
    QTest::newRow("device default address")
        << false << 0 << "S C2 01 P"
        << QStringList{"1|0|61|3|-|-|01/00|.|-|-|SMBus Device Default Address|3"};
    QTest::newRow("SPD byte read") << false << 0 << "S A0 02 Sr A1 0B P"
                                   << QStringList{"1|0|50|3|Key Byte/DRAM Device Type (02)|-|-|-|-|-| |3",
                                                  "4|1|50|2|-|-|0B/00|.|-|-|DDR3 SDRAM|2"};
    QTest::newRow("SPD range without a text")
        << false << 0 << "S A2 3C Sr A3 12 P"
        << QStringList{"1|0|51|3|Module Type Specific Section (3C)|-|-|-|-|-| |3",
                       "4|1|51|2|-|-|12/00|.|-|-| |2"};
    QTest::newRow("block write then a two-byte write after Sr: no byte count read past it")
        << false << 0 << "S 16 01 02 03 04 Sr 16 05 P"
        << QStringList{"1|0|B|3|RemaningCapacityAlarm (01)|2|03 04/00 00|..|-|-|1027 mAh/10mWh|3",
                       "7|1|B|3|AtRateTimeToFull (05)|-|-|-|-|-| |3"};
    QTest::newRow("battery command above 3F")
        << false << 0 << "S 16 41 Sr 17 01 02 P"
        << QStringList{"1|0|B|3|Unknown Command (41)|-|-|-|-|-| |3", "4|1|B|2|-|-|01 02/00 00|..|-|-| |2"};
    QTest::newRow("a packet cut at 1024 bytes, the rest dropped to the next start")
        << false << 0 << "S A1 55x1023 66 77 P 88 S 16 P"
        << QStringList{"1|0|50|2|-|-|1023 bytes|-|-|Length|-|0", "1030|0|B|3|-|-|-|-|-|-|-|3"};
    QTest::newRow("bytes before the first start")
        << false << 0 << "55 66 S 16 P"
        << QStringList{"0|0|2A|2|-|-|66/00|f|-|-| |2", "3|0|B|3|-|-|-|-|-|-|-|3"};
    QTest::newRow("lone stops and repeated starts")
        << false << 0 << "P Sr P Sr S 16 P P" << QStringList{"5|0|B|3|-|-|-|-|-|-|-|3"};
}

void TestSMBusModule::decodesPackets()
{
    QFETCH(bool, pec);
    QFETCH(int, addressing);
    QFETCH(QString, bus);
    QFETCH(QStringList, rows);
    ProtocolBusFixture f(kSMBusReportedId);
    QVERIFY(f.selected);
    SetField(f, kPecOffset, pec ? 1 : 0);
    SetField(f, kAddrModeOffset, addressing);
    f.Run(ProtocolBusFixture::Words(SMBusRecords(bus)));
    QCOMPARE(RowTexts(f.store, RowText), rows);
}

void TestSMBusModule::chunkCutsReadTheSame()
{
    ProtocolBusFixture f(kSMBusReportedId);
    SetField(f, kPecOffset, 1);
    const QByteArray words = ProtocolBusFixture::Words(SMBusRecords(
        "55 S 16 09 Sr 17 10 2E PEC P S 16 16 Sr 17 00 90 F7 P S A0 0A 01 P S A0 0B Sr A1 08 P S 18! P"));
    f.Run(words);
    const QStringList whole = RowTexts(f.store, RowText);
    QVERIFY(whole.size() >= 8);
    for (int chunk : {1, 3, 4, 7, 12, 64}) {
        f.RunInChunks(words, chunk);
        QCOMPARE(RowTexts(f.store, RowText), whole);
    }
}

void TestSMBusModule::pageCellsReadAsDescribed_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QList<int>>("flags");
    // The cells of columns 1-10 as the page shows them, joined by "|" (the
    // page writes a blank after an address and a data list).
    QTest::newRow("read word with PEC")
        << "S 16 09 Sr 17 10 2E PEC P"
        << QStringList{"Start|0B |Wr|Voltage (09)|||||| ", "Repeat Start|0B |Rd|||10 2E |..|F6||11792 mV"}
        << QList<int>{3, 2};
    QTest::newRow("a wrong PEC") << "S 16 09 Sr 17 10 2E F7 P"
                                 << QStringList{"Start|0B |Wr|Voltage (09)|||||| ",
                                                "Repeat Start|0B |Rd|||10 2E |..|F7 (Error)|PEC|11792 mV"}
                                 << QList<int>{3, 0};
}

void TestSMBusModule::pageCellsReadAsDescribed()
{
    QFETCH(QString, bus);
    QFETCH(QStringList, rows);
    QFETCH(QList<int>, flags);
    ProtocolBusFixture f(kSMBusReportedId);
    SetField(f, kPecOffset, 1);
    PADataModel model(&f.module);
    model.TakeModuleColumns();
    ProtocolModule_Decoder(&f.module)->SetOutput(model.Mutex(), &model.Store());
    const QByteArray words = ProtocolBusFixture::Words(SMBusRecords(bus));
    ProtocolModule_Decode(&f.module, reinterpret_cast<const quint8 *>(words.constData()), words.size(),
                          cPAFWData::FirstChunk);
    ProtocolModule_Decode(&f.module, nullptr, 0, cPAFWData::EndOfRun);
    QCOMPARE(model.RecordCount(), qint64(rows.size()));
    QCOMPARE(model.ColumnNames().mid(1), (QStringList{"Status", "Address", "RW", "Command", "Byte Count",
                                                      "Data", "ASCII", "PEC", "Error", "Information"}));
    for (int r = 0; r < rows.size(); ++r) {
        QStringList cells;
        for (int column = 1; column <= 10; ++column)
            cells << model.DisplayText(r, column);
        QCOMPARE(cells.join(QLatin1Char('|')), rows[r]);
        QCOMPARE(int(model.CopyRecord(r).flags), flags[r]);
    }
    // The detail of the read's data: the bytes under their title.
    const QString detail = model.Cell(1, 6, PADataModel::DetailRole).toString();
    QVERIFY2(detail.contains(QLatin1String("[Raw Data]")) && detail.contains(QLatin1String("10 2E")),
             qPrintable(detail));
}

void TestSMBusModule::spdLearningStaysWithItsDecoder()
{
    // The module that read the timebase keeps it for its next capture; a
    // second module has learnt nothing.
    ProtocolBusFixture learnt(kSMBusReportedId);
    ProtocolBusFixture other(kSMBusReportedId);
    learnt.Run(ProtocolBusFixture::Words(SMBusRecords("S A0 0A Sr A1 01 P S A0 0B Sr A1 08 P")));
    QCOMPARE(learnt.store.records.back().values[InformationField].toString(),
             QStringLiteral("Divisor: 8 Timebase: 0.125 ns"));
    const QByteArray clock = ProtocolBusFixture::Words(SMBusRecords("S A0 0C Sr A1 0A P"));
    learnt.Run(clock);
    other.Run(clock);
    QCOMPARE(learnt.store.records.back().values[InformationField].toString(),
             QStringLiteral("DDR3 800 MHz Clock"));
    QCOMPARE(other.store.records.back().values[InformationField].toString(), QStringLiteral("Undefined"));
}

void TestSMBusModule::statisticsAgree()
{
    ProtocolBusFixture f(kSMBusReportedId);
    f.Run(ProtocolBusFixture::Words(SMBusRecords("S 16 09 Sr 17 10 2E P S A1 55x20 P S 17! P")));
    const QStringList tree = StatTreeText(f.Stats());
    // The battery's write and read land in one group.
    QVERIFY2(tree.contains(QStringLiteral("7 bit Address: 0B:3/3")), qPrintable(tree.join('\n')));
    QVERIFY2(tree.contains(QStringLiteral("7 bit Address: 50:1/20")), qPrintable(tree.join('\n')));
    QVERIFY2(tree.contains(QStringLiteral(" <= 64:1/20")), qPrintable(tree.join('\n')));
    QVERIFY2(tree.contains(QStringLiteral(" NACK:1/1")), qPrintable(tree.join('\n')));
}

void TestSMBusModule::codeNames()
{
    ProtocolBusFixture f(kSMBusReportedId);
    const QStringList expected{"Start", "Repeat Start", "Rd", "Wr", "S", "RS", "P", ""};
    for (int code = 0; code < expected.size(); ++code)
        QCOMPARE(ProtocolModule_CodeName(&f.module, code), expected[code]);
}

void TestSMBusModule::hostileRecordsKeepRows()
{
    QRandomGenerator random(4803);
    ProtocolBusFixture f(kSMBusReportedId);
    for (int pec = 0; pec < 2; ++pec) {
        SetField(f, kPecOffset, pec);
        for (int round = 0; round < 20; ++round) {
            f.Run(ProtocolBusFixture::Noise(random, 4000));
            // A long transaction of SPD reads in any order and battery words.
            QString bus;
            for (int i = 0; i < 200; ++i)
                bus += QStringLiteral("S %1 %2 Sr %3 %4 %5 P ")
                           .arg(random.bounded(2) ? "A0" : "16")
                           .arg(random.bounded(256), 2, 16, QLatin1Char('0'))
                           .arg(random.bounded(2) ? "A1" : "17")
                           .arg(random.bounded(256), 2, 16, QLatin1Char('0'))
                           .arg(random.bounded(256), 2, 16, QLatin1Char('0'));
            bus += QStringLiteral("S A1 55x1100 P 55 Sr P E S 16 P");
            f.Run(ProtocolBusFixture::Words(SMBusRecords(bus)));
            QVERIFY(f.store.records.size() >= 400);
            QCOMPARE(RowText(f.store.records.back()),
                     QStringLiteral("%1|0|B|3|-|-|-|-|-|-|-|3").arg(SMBusRecords(bus).size() - 2));
        }
    }
}

LUMIDEX_TEST_MAIN(TestSMBusModule)
#include "TestSMBusModule.moc"
