// The PMBus module through the module table: firmware records written in bus
// notation (SMBus's) go through the decode entry (modes 3, 2, 1 and 0) and the rows,
// command names, packet error codes and statistics are compared with what
// the bus traffic means.

#include "../smbus/SMBusNotation.h"
#include "ProtocolBusFixture.h"
#include "TestSuites.h"

#include "protocol/smbus/core/SMBusLayout.h"
#include "protocol/smbus/core/cPMBusFilter.h"
#include "protocol/smbus/core/cPMBusParam.h"

#include <QMutexLocker>
#include <QRandomGenerator>
#include <QtTest>

using namespace SMBusLayout;

namespace {
// Divides row times back to ticks in RowText. In the expected rows each record of the bus text
// takes one tick, counted from 1: in "S B4 8B Sr B5" the Sr is the fourth record, so its row
// begins with 4.
constexpr qint64 kPsPerTick = 100000; // 10 MHz

QString Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// A row as "tick|status|address|rw|extended|command|data/acks|ascii|pec|
// error|information|flag", numbers of the Address and Extended Command
// columns in hexadecimal, "-" for an empty value.
QString RowText(const PAReportRecord &row)
{
    // The loop needs the fields from StatusField to InformationField to be consecutive and in
    // column order; with the tick before them and the flag after them a row has twelve cells.
    QStringList cells{QString::number(row.time / kPsPerTick)};
    for (int i = StatusField; i <= InformationField; ++i) {
        const QVariant &v = row.values[i];
        // An absent value and an empty one read differently: no Data value gives "-", while a Data
        // value without bytes gives "/".
        if (!v.isValid())
            cells << QStringLiteral("-");
        else if (i == DataField) {
            // The Data value is one leading byte, n data bytes and then n acknowledge bytes, hence
            // n = (size - 1) / 2. Two data bytes make five in all: the data at 1 and 2, their
            // acknowledge bytes at 3 and 4. A byte that was not acknowledged has 01 there.
            const QByteArray pair = v.toByteArray();
            const int n = (pair.size() - 1) / 2;
            cells << Hex(pair.mid(1, n)) + QLatin1Char('/') + Hex(pair.mid(1 + n, n));
        } else if (i == AddressField || i == kPMBusExtendedCommandField)
            cells << QString::number(v.toUInt(), 16).toUpper();
        else
            cells << v.toString();
    }
    cells << QString::number(row.flags);
    return cells.join(QLatin1Char('|'));
}

// The cast is unchecked, so the fixture must have been made with kPMBusReportedId, as each one
// below is.
cPMBusParam *Param(ProtocolBusFixture &f)
{
    return static_cast<cPMBusParam *>(f.module.Param());
}

// A statistics row by its path below the top list ("7 bit Address: 5A/<= 16").
const PTC_STAT *StatRow(const StatRowList &rows, const QString &path)
{
    // The path is split at each slash, so a row name that contains one cannot be looked up, and
    // parts after the second are ignored. The result points into the caller's list, which has to
    // outlive it; a path without a row gives nullptr.
    const QStringList names = path.split(QLatin1Char('/'));
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].Name() != names[0])
            continue;
        if (names.size() == 1)
            return &rows[i];
        // Read and Write are not children but top rows that follow their address row, at one and
        // two places after it. They are found by position alone, so a change in the order of the
        // top rows has to be made here too.
        if (names[1] == QLatin1String("Read") || names[1] == QLatin1String("Write")) {
            const size_t at = i + (names[1] == QLatin1String("Read") ? 1 : 2);
            return at < rows.size() ? &rows[at] : nullptr;
        }
        for (const PTC_STAT &child : rows[i].children) {
            if (child.Name() == names[1])
                return &child;
        }
    }
    return nullptr;
}
} // namespace

// Each test makes its own fixture, sets the parameters before the run, turns bus notation into
// firmware words with SMBusRecords and Words, runs them and compares the rows in the fixture's
// store. Qt Test calls the slots itself and feeds a test from the slot of the same name with _data
// added, so the two must be renamed together.
class TestPMBusModule : public QObject
{
    Q_OBJECT
private slots:
    void decodesPackets_data();
    void decodesPackets();
    void commandNames_data();
    void commandNames();
    void outgrownPacketIsShownAndTheRestDropped();
    void statistics_data();
    void statistics();
    void filterOnDecodedRows_data();
    void filterOnDecodedRows();
    void codeNames();
    void hostileRecordsKeepRows();
};

void TestPMBusModule::decodesPackets_data()
{
    // Every row below has to give its values in this order and with these types, since QFETCH gets
    // them by column name and type. In the notation "!" after a byte means not acknowledged, and
    // "+E" sets the instrument's error bit.
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("pec");
    QTest::addColumn<QString>("bus");
    QTest::addColumn<QStringList>("rows");

    // B4 is the address 5A shifted left by one with a clear R/W bit: B4 >> 1 = 5A, and code 3 is
    // Wr. B5 would give the same address with code 2, Rd.
    QTest::newRow("quick command") << 0 << false << "S B4 P" << QStringList{"1|0|5A|3|-|-|-|-|-|-|-|3"};
    QTest::newRow("R/W bit in the address")
        << 1 << false << "S B4 P" << QStringList{"1|0|B4|3|-|-|-|-|-|-|-|3"};
    // The mark is added to the address value: 0x1000000 + 0x5A = 0x100005A.
    QTest::newRow("address not acknowledged: bit 24")
        << 0 << false << "S B5! P" << QStringList{"1|0|100005A|2|-|-|-|-|-|-|-|2"};
    QTest::newRow("send byte") << 0 << false << "S B4 03 P"
                               << QStringList{"1|0|5A|3|-|CLEAR_FAULTS (03)|-|-|-|-|-|3"};
    // A single byte after the address is the command code even with PEC on; taken as a check code
    // it would leave the row without its command.
    QTest::newRow("send byte with PEC on: no PEC column")
        << 0 << true << "S B4 03 P" << QStringList{"1|0|5A|3|-|CLEAR_FAULTS (03)|-|-|-|-|-|3"};
    // FF with more bytes behind it makes the next byte, 21, the extended code, and only 00 10
    // remain as data. The ASCII text covers the code bytes as well: FF 21 00 10 reads ".!..".
    QTest::newRow("extended command with PEC")
        << 0 << true << "S B4 FF 21 00 10 PEC P"
        << QStringList{"1|0|5A|3|21|PMBUS_COMMAND_EXT (FF)|00 10/00 00|.!..|C7|-|-|3"};
    QTest::newRow("extended command without PEC")
        << 0 << false << "S B4 FF 21 00 10 P"
        << QStringList{"1|0|5A|3|21|PMBUS_COMMAND_EXT (FF)|00 10/00 00|.!..|-|-|-|3"};
    // Both bytes are codes, so there is no Data value, yet the ASCII text still shows two
    // characters for FE 05.
    QTest::newRow("manufacturer extended command, code alone")
        << 0 << false << "S B4 FE 05 P"
        << QStringList{"1|0|5A|3|5|MFR_SPECIFIC_COMMAND_EXT (FE)|-|..|-|-|-|3"};
    QTest::newRow("FF as the last byte is a plain command")
        << 0 << false << "S B4 FF P" << QStringList{"1|0|5A|3|-|PMBUS_COMMAND_EXT (FF)|-|-|-|-|-|3"};
    QTest::newRow("write word with PEC")
        << 0 << true << "S B4 21 34 12 PEC P"
        << QStringList{"1|0|5A|3|-|VOUT_COMMAND (21)|34 12/00 00|!4.|3B|-|-|3"};
    // With PEC off the last byte has no special meaning: 3B, the right code for this packet, stays
    // in the data and appears as ";" in the text.
    QTest::newRow("write word without PEC")
        << 0 << false << "S B4 21 34 12 3B P"
        << QStringList{"1|0|5A|3|-|VOUT_COMMAND (21)|34 12 3B/00 00 00|!4.;|-|-|-|3"};
    QTest::newRow("wrong PEC") << 0 << true << "S B4 21 34 12 A4 P"
                               << QStringList{
                                      "1|0|5A|3|-|VOUT_COMMAND (21)|34 12/00 00|!4.|A4 (Error)|PEC|-|0"};
    // The star marks a code that was not acknowledged. A reading host ends a transfer that way, so
    // it is no error and the row keeps the read flag 2.
    QTest::newRow("read word with PEC, the code not acknowledged")
        << 0 << true << "S B4 8B Sr B5 34 12 0C! P"
        << QStringList{"1|0|5A|3|-|READ_VOUT (8B)|-|-|-|-|-|3", "4|1|5A|2|-|-|34 12/00 00|4.|0C*|-|-|2"};
    QTest::newRow("read word with a wrong PEC")
        << 0 << true << "S B4 8B Sr B5 34 12 00! P"
        << QStringList{"1|0|5A|3|-|READ_VOUT (8B)|-|-|-|-|-|3",
                       "4|1|5A|2|-|-|34 12/00 00|4.|00* (Error)|PEC|-|0"};
    // F9 is the code of the read packet alone: the check covers the write too.
    QTest::newRow("the check runs over both packets")
        << 0 << true << "S B4 8B Sr B5 34 12 F9 P"
        << QStringList{"1|0|5A|3|-|READ_VOUT (8B)|-|-|-|-|-|3",
                       "4|1|5A|2|-|-|34 12/00 00|4.|F9 (Error)|PEC|-|0"};
    // The code itself matches, so 3B is shown without "(Error)", but the instrument's bit alone is
    // enough for the PEC error and flag 0.
    QTest::newRow("instrument's error bit with the PEC column")
        << 0 << true << "S B4 21 34 12 PEC+E P"
        << QStringList{"1|0|5A|3|-|VOUT_COMMAND (21)|34 12/00 00|!4.|3B|PEC|-|0"};
    QTest::newRow("instrument's error bit without the PEC column")
        << 0 << false << "S B4 21 34 12+E P"
        << QStringList{"1|0|5A|3|-|VOUT_COMMAND (21)|34 12/00 00|!4.|-|-|-|3"};
    // The next start closes the packet. Its last byte is still taken off the data, which is 34 12
    // and not 34 12 3B, but it is not shown as a PEC.
    QTest::newRow("bus without stops: no PEC column after a start")
        << 0 << true << "S B4 21 34 12 PEC S B4 01 80 PEC"
        << QStringList{"1|0|5A|3|-|VOUT_COMMAND (21)|34 12/00 00|!4.|-|-|-|3",
                       "7|0|5A|3|-|OPERATION (01)|80/00|..|-|-|-|3"};
    // 00 is not the right code, which is 0C for these bytes as in the read cases above, but
    // without a stop the row gets neither "(Error)" nor an error text.
    QTest::newRow("read after Sr without a stop: PEC shown, no verdict")
        << 0 << true << "S B4 8B Sr B5 34 12 00 S B4 P"
        << QStringList{"1|0|5A|3|-|READ_VOUT (8B)|-|-|-|-|-|3", "4|1|5A|2|-|-|34 12/00 00|4.|00|-|-|2",
                       "9|0|5A|3|-|-|-|-|-|-|-|3"};
    // The final 33 appears neither in the data nor as a PEC: it is taken off as the check byte,
    // and the column stays empty.
    QTest::newRow("extended command after Sr without a stop: no PEC column")
        << 0 << true << "S B4 00 Sr B4 FF 21 00 10 33 S B4 P"
        << QStringList{"1|0|5A|3|-|PAGE (00)|-|-|-|-|-|3",
                       "4|1|5A|3|21|PMBUS_COMMAND_EXT (FF)|00 10/00 00|.!..|-|-|-|3",
                       "11|0|5A|3|-|-|-|-|-|-|-|3"};
    QTest::newRow("block write: the count is data")
        << 0 << true << "S B4 A0 02 11 22 PEC P"
        << QStringList{"1|0|5A|3|-|MFR_VIN_MIN (A0)|02 11 22/00 00 00|...\"|CB|-|-|3"};
    // The check byte is taken off the data and nothing is left, so Data is present with no bytes,
    // which RowText prints as "/".
    QTest::newRow("two-byte read with PEC: the PEC byte alone")
        << 0 << true << "S B5 PEC P" << QStringList{"1|0|5A|2|-|-|/|-|-|-|-|2"};
    // Bytes without a start form a packet too: 21 is taken as the address byte, 21 >> 1 = 10 with
    // the low bit set for Rd. Having no start record, the row has time 0.
    QTest::newRow("bytes before the first start")
        << 0 << false << "21 34 S B4 P"
        << QStringList{"0|0|10|2|-|-|34/00|-|-|-|-|2", "3|0|5A|3|-|-|-|-|-|-|-|3"};
    // The stop at tick 3 does not split the row, so 34 and 56 stand together, and it still takes
    // its tick: the start is at 5.
    QTest::newRow("a stop before any start closes nothing")
        << 0 << false << "21 34 P 56 S B4 P"
        << QStringList{"0|0|10|2|-|-|34 56/00 00|4V|-|-|-|2", "5|0|5A|3|-|-|-|-|-|-|-|3"};
    QTest::newRow("lone stop") << 0 << false << "P S B4 10 P P"
                               << QStringList{"2|0|5A|3|-|WRITE_PROTECT (10)|-|-|-|-|-|3"};
    QTest::newRow("Sr with no byte") << 0 << true << "S B4 10 Sr P"
                                     << QStringList{"1|0|5A|3|-|WRITE_PROTECT (10)|-|-|-|-|-|3"};
    QTest::newRow("run end emits the open packet")
        << 0 << false << "S B4 10 80" << QStringList{"1|0|5A|3|-|WRITE_PROTECT (10)|80/00|..|-|-|-|3"};
    QTest::newRow("data acknowledge bits")
        << 0 << false << "S B4 21 34! 12 P"
        << QStringList{"1|0|5A|3|-|VOUT_COMMAND (21)|34 12/01 00|!4.|-|-|-|3"};
}

void TestPMBusModule::decodesPackets()
{
    QFETCH(int, mode);
    QFETCH(bool, pec);
    QFETCH(QString, bus);
    QFETCH(QStringList, rows);
    ProtocolBusFixture f(kPMBusReportedId);
    // Has to hold before Param is used, whose cast relies on the PMBus module being selected.
    QVERIFY(f.selected);
    Param(f)->SetAddrMode(mode);
    Param(f)->SetPecEnabled(pec);
    const QByteArray words = ProtocolBusFixture::Words(SMBusRecords(bus));
    f.Run(words);
    QCOMPARE(RowTexts(f.store, RowText), rows);
    // Chunks cut anywhere, through modes 3, 2, 1 and 0, read the same.
    for (int chunk : {1, 3, 4, 7, 12}) {
        // The same fixture runs again for each size, so the comparison also needs every run to
        // begin with no rows and no open packet left from the one before.
        f.RunInChunks(words, chunk);
        QCOMPARE(RowTexts(f.store, RowText), rows);
    }
}

void TestPMBusModule::commandNames_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("00") << 0x00 << "PAGE (00)";
    QTest::newRow("07 reserved") << 0x07 << "Reserved (07)";
    QTest::newRow("1A") << 0x1A << "QUERT (1A)";
    QTest::newRow("3A") << 0x3A << "FAN_COFIG_1_2 (3A)";
    QTest::newRow("67") << 0x67 << "Reserved (Was Used In Rev. 1.0) (67)";
    QTest::newRow("74") << 0x74 << "Reserved (Test Output OR-ing) (74)";
    QTest::newRow("AF") << 0xAF << "Reserved (AF)";
    QTest::newRow("B0") << 0xB0 << "USER_DATA_00 (B0)";
    QTest::newRow("BF") << 0xBF << "USER_DATA_15 (BF)";
    QTest::newRow("C2") << 0xC2 << "MFR_MAX_TEMP_3 (C2)";
    QTest::newRow("D0") << 0xD0 << "MFR_SPECIFIC_00 (D0)";
    QTest::newRow("FD") << 0xFD << "MFR_SPECIFIC_45 (FD)";
    // The code is the last byte of its packet here, so FE gets its plain name and is not followed
    // by an extended code.
    QTest::newRow("FE") << 0xFE << "MFR_SPECIFIC_COMMAND_EXT (FE)";
}

void TestPMBusModule::commandNames()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    ProtocolBusFixture f(kPMBusReportedId);
    // Two digits padded with a zero, so code 7 is written "07" and stays one byte of the notation.
    f.Run(ProtocolBusFixture::Words(
        SMBusRecords(QStringLiteral("S B4 %1 P").arg(code, 2, 16, QLatin1Char('0')))));
    QCOMPARE(int(f.store.records.size()), 1);
    QCOMPARE(f.store.records.front().values[kPMBusCommandField].toString(), text);
}

void TestPMBusModule::outgrownPacketIsShownAndTheRestDropped()
{
    ProtocolBusFixture f(kPMBusReportedId);
    Param(f)->SetPecEnabled(true);
    // 55x1022 stands for 1022 bytes of 55. With the address and the command code that makes 1024,
    // the most a packet holds, so 66 is the first byte that no longer fits.
    f.Run(ProtocolBusFixture::Words(SMBusRecords("S B4 21 55x1022 66 77 88 P S B4 10 P")));
    QCOMPARE(int(f.store.records.size()), 2);
    const PAReportRecord &cut = f.store.records.front();
    QCOMPARE(cut.values[ErrorField].toString(), QStringLiteral("Length"));
    QCOMPARE(int(cut.flags), kRowFlagError);
    QVERIFY(!cut.values[PecField].isValid());
    // Address, code and the 1022 bytes after them; 66 77 88 dropped.
    const QByteArray pair = cut.values[DataField].toByteArray();
    QCOMPARE((pair.size() - 1) / 2, 1022);
    // Dropped bytes still take their ticks: the start is 1, B4 and 21 are 2 and 3, the 55s run
    // from 4 to 1025, 66 77 88 and the stop end at 1029, and the next start is 1030. The new
    // packet must carry nothing over from the cut one.
    QCOMPARE(RowText(f.store.records.back()), QStringLiteral("1030|0|5A|3|-|WRITE_PROTECT (10)|-|-|-|-|-|3"));
}

void TestPMBusModule::statistics_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("bus");
    // path=first/second counter
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("topRows");

    // The heading row has no counts and holds -1. For an address the first number counts packets
    // and the second the bytes after the address byte, command code included: 21 34 12 gives 1/3.
    // ACK counts the address byte too, hence 4.
    QTest::newRow("one packet") << 0 << "S B4 21 34 12 P"
                                << QStringList{"PMBus Bus=-1/-1",
                                               "7 bit Address: 5A=1/3",
                                               "7 bit Address: 5A/Write=1/3",
                                               "7 bit Address: 5A/Read=0/0",
                                               "7 bit Address: 5A/ACK=4/4",
                                               "7 bit Address: 5A/Length=1/3",
                                               "7 bit Address: 5A/<= 16=1/3"}
                                << 4;
    QTest::newRow("second packet to the address adds to its rows")
        << 0 << "S B4 21 34 12 P S B4 03 P"
        << QStringList{"7 bit Address: 5A=2/4", "7 bit Address: 5A/Length=2/4"} << 4;
    QTest::newRow("16 data bytes") << 0 << "S B4 55x16 P" << QStringList{"7 bit Address: 5A/<= 16=1/16"} << 4;
    // The limits are inclusive: 16 bytes still belong to "<= 16", and 17 go to the next class and
    // leave the first at 0.
    QTest::newRow("17 data bytes") << 0 << "S B4 55x17 P"
                                   << QStringList{"7 bit Address: 5A/<= 16=0/0",
                                                  "7 bit Address: 5A/<= 64=1/17"}
                                   << 4;
    // The address mode changes only how the table shows an address. B4 and B5 would be two values
    // there, but the statistics join them under 5A.
    QTest::newRow("R/W in the address: read and write share a row")
        << 1 << "S B4 8B Sr B5 34 P"
        << QStringList{"7 bit Address: 5A=2/2", "7 bit Address: 5A/Write=1/1", "7 bit Address: 5A/Read=1/1"}
        << 4;
    // B5 and 10 are not acknowledged and B4 is, so 2 + 1 = 3. The packet that ends at its
    // unacknowledged address does not count in Length, which stays at 1/1.
    QTest::newRow("address not acknowledged")
        << 0 << "S B5! P S B4 10! P"
        << QStringList{"7 bit Address: 5A/NACK=2/2", "7 bit Address: 5A/ACK=1/1",
                       "7 bit Address: 5A/Acknowledgement=3/3", "7 bit Address: 5A/Length=1/1"}
        << 4;
    QTest::newRow("two addresses") << 0 << "S B4 P S 20 P"
                                   << QStringList{"PMBus Bus=-1/-1", "7 bit Address: 10=1/0"} << 7;
}

void TestPMBusModule::statistics()
{
    QFETCH(int, mode);
    QFETCH(QString, bus);
    QFETCH(QStringList, expected);
    QFETCH(int, topRows);
    ProtocolBusFixture f(kPMBusReportedId);
    Param(f)->SetAddrMode(mode);
    f.RunInChunks(ProtocolBusFixture::Words(SMBusRecords(bus)), 8);
    const StatRowList stats = f.Stats();
    for (const QString &line : expected) {
        // The last "=" is the separator, because a path may contain one itself: "<= 16=1/3" cut at
        // the first would lose the name.
        const int eq = line.lastIndexOf(QLatin1Char('='));
        const QString path = line.left(eq);
        const QStringList counts = line.mid(eq + 1).split(QLatin1Char('/'));
        const PTC_STAT *row = StatRow(stats, path);
        QVERIFY2(row, qPrintable(path));
        QVERIFY2(row->transactions == counts[0].toInt() && row->bytes == counts[1].toInt(),
                 qPrintable(QStringLiteral("%1: %2/%3").arg(path).arg(row->transactions).arg(row->bytes)));
    }
    QCOMPARE(int(stats.size()), topRows);
    // The top list is the heading and three rows for each address, and the heading's secondId is
    // the number of addresses: 4 rows give 1, 7 give 2.
    QCOMPARE(int(stats[0].secondId), (topRows - 1) / 3);
}

void TestPMBusModule::filterOnDecodedRows_data()
{
    QTest::addColumn<QString>("condition");
    // One letter a row: "y" shown, "n" hidden. The rows: an extended command
    // with a good PEC, Write Word with a wrong PEC, Read Word (the write,
    // then the read with a good PEC), a call to 5Bh nobody acknowledges.
    QTest::addColumn<QString>("shown");
    QTest::newRow("invalid PEC") << "invalid-pec"
                                 << "ynyyy";
    // Rows without a verdict are neither valid nor invalid, so the write before the read and the
    // unacknowledged call stay visible under both PEC conditions.
    QTest::newRow("valid PEC") << "valid-pec"
                               << "nyyny";
    // The condition looks at the first code byte, FF, and hides the row it names.
    QTest::newRow("extended command's code") << "command FF"
                                             << "nyyyy";
    // Negated, it hides whatever does not have command 21. That includes the first row, whose 21
    // is only the extended code, and the rows that have no command at all.
    QTest::newRow("command code, not") << "command-not 21"
                                       << "nynnn";
    // The address of the hidden row was not acknowledged, and 5B matches it all the same, so that
    // mark does not take part in the comparison.
    QTest::newRow("address") << "address 5B"
                             << "yyyyn";
    QTest::newRow("not acknowledged addresses") << "nacked"
                                                << "yyyyn";
}

void TestPMBusModule::filterOnDecodedRows()
{
    QFETCH(QString, condition);
    QFETCH(QString, shown);
    ProtocolBusFixture f(kPMBusReportedId);
    Param(f)->SetPecEnabled(true);
    f.Run(ProtocolBusFixture::Words(
        SMBusRecords("S B4 FF 21 00 10 PEC P S B4 21 34 12 00 P S B4 8B Sr B5 00 19 PEC P S B6! P")));
    auto *filter = static_cast<cPMBusFilter *>(f.module.Filter());
    {
        // The settings are changed under the filter's lock, and the braces release it before Shown
        // is called.
        QMutexLocker lock(&filter->BlockLock());
        const QStringList words = condition.split(QLatin1Char(' '));
        // One-word conditions have no second element, which value() allows for where indexing
        // would not; the number is not used for them.
        const quint32 value = words.value(1).toUInt(nullptr, 16);
        filter->SetEnabled(true);
        if (words[0] == QLatin1String("invalid-pec"))
            filter->SetHideInvalidPec(true);
        else if (words[0] == QLatin1String("valid-pec"))
            filter->SetHideValidPec(true);
        else if (words[0].startsWith(QLatin1String("command")))
            filter->SetCommandCondition(true, value, words[0].endsWith(QLatin1String("not")));
        else if (words[0] == QLatin1String("address"))
            filter->SetAddressCondition(true, value, false);
        else
            filter->SetHideNacked(true);
    }
    // The filter is set after the run, so the test covers rows that are already decoded.
    QCOMPARE(f.Shown(), shown);
}

void TestPMBusModule::codeNames()
{
    ProtocolBusFixture f(kPMBusReportedId);
    const char *names[] = {"Start", "Repeat Start", "Rd", "Wr", "S", "RS", "P"};
    // These numbers are the ones in the expected rows above: "0|5A|3" is Start and Wr, "1|5A|2" is
    // Repeat Start and Rd. A code on either side of the range gives an empty name.
    for (int code = 0; code < 7; ++code)
        QCOMPARE(ProtocolModule_CodeName(&f.module, code), QString::fromLatin1(names[code]));
    QVERIFY(ProtocolModule_CodeName(&f.module, 7).isEmpty());
    QVERIFY(ProtocolModule_CodeName(&f.module, -1).isEmpty());
}

void TestPMBusModule::hostileRecordsKeepRows()
{
    ProtocolBusFixture f(kPMBusReportedId);
    Param(f)->SetPecEnabled(true);
    // The fixed seed repeats the same noise on each run of the test, so a failing round can be
    // reproduced.
    QRandomGenerator random(710);
    const QString first = QStringLiteral("1|0|5A|3|-|VOUT_COMMAND (21)|34 12/00 00|!4.|3B|-|-|3");
    for (int round = 0; round < 20; ++round) {
        // Random words, then lone stops, repeated starts without bytes and
        // the error bit on bytes outside any packet.
        const QByteArray words =
            ProtocolBusFixture::Words(SMBusRecords("S B4 21 34 12 PEC P")) +
            ProtocolBusFixture::Noise(random, 20000) +
            ProtocolBusFixture::Words(SMBusRecords("P P Sr Sr P 55+E Sr+E 00x1100 P S B4 P"));
        // The chunk size grows by one each round, which moves the cuts to other places in the
        // stream.
        f.RunInChunks(words, 4096 + round);
        QVERIFY(!f.store.records.empty());
        QCOMPARE(RowText(f.store.records.front()), first);
        for (const PAReportRecord &row : f.store.records) {
            const QByteArray pair = row.values[DataField].toByteArray();
            QVERIFY(pair.isEmpty() || (pair.size() - 1) / 2 <= 1024);
            // A row without an extended command converts to 0 and passes, so this bounds only the
            // rows that have one.
            QVERIFY(row.values[kPMBusExtendedCommandField].toUInt() <= 0xFF);
        }
        // The tick depends on how the noise was decoded, so it is cut off before the comparison.
        // The rest must be a plain quick command: whatever came before, a stop and a new start
        // bring the decoder back in step.
        QCOMPARE(RowText(f.store.records.back()).section(QLatin1Char('|'), 1),
                 QStringLiteral("0|5A|3|-|-|-|-|-|-|-|3"));
    }
}

LUMIDEX_TEST_GUILESS_MAIN(TestPMBusModule)
#include "TestPMBusModule.moc"
