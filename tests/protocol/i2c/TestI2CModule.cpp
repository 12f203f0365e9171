// The I2C module through the module table: firmware records written in bus
// notation go through the decode entry, and the rows, statistics, blocks and
// filter are compared with what the bus traffic means.

#include "ProtocolBusFixture.h"
#include "TestSuites.h"

#include "protocol/core/BusTextRules.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/i2c/core/I2CLayout.h"
#include "protocol/i2c/core/cI2CFilter.h"
#include "protocol/i2c/core/cI2CParam.h"
#include "protocol/i2c/core/cPAI2C_FWData.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace I2CLayout;
namespace Block = ProtocolConfigBlock;

namespace {
// Drives the I2C module with bus traffic written as text and compares what comes out. Records
// turns the text into firmware words, the fixture runs them through the decoder into its store,
// and RowText, StatRow or the fixture's Shown make the result comparable. Address mode is set
// before a run, because it decides how the rows are formed. Parameter and filter tests work on raw
// blocks by byte offset, and filter edits count only once the filter is prepared.
constexpr qint64 kPsPerTick = 20000; // 50 MHz

// Bus notation, one firmware record per blank-separated token: "S", "Sr",
// "P", a byte "HH" (acknowledged) or "HH!" (not), "HHxN" N such records;
// "+" joins parts into one record ("S+A0", "55+P"); "~" adds stray data
// bits to a record whose valid flag is clear.
QVector<quint32> Records(const QString &text)
{
    QVector<quint32> records;
    for (const QString &token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Parts of one token are ORed into the same word, so their order does not matter: "55+P"
        // and "P+55" give the same record.
        quint32 data = 0;
        int repeat = 1;
        for (QString part : token.split(QLatin1Char('+'))) {
            if (part == QLatin1String("S"))
                data |= kStartBit;
            else if (part == QLatin1String("Sr"))
                data |= kRepeatedStartBit;
            else if (part == QLatin1String("P"))
                data |= kStopBit;
            else if (part == QLatin1String("~"))
                data |= 0x1FF;
            else {
                // The count is cut off before the byte is read: "55x2000" leaves part "55" and
                // repeat 2000. The whole finished word is repeated, including conditions joined
                // with "+".
                const int x = part.indexOf(QLatin1Char('x'));
                if (x > 0) {
                    repeat = part.mid(x + 1).toInt();
                    part = part.left(x);
                }
                // Tested after the count is removed, so "55!x3" would give three NACKed bytes.
                const bool nack = part.endsWith(QLatin1Char('!'));
                // Only the first two characters are read as hex, which drops the "!". "A1!"
                // becomes the valid flag, 0xA1 shifted to its place and the NACK bit.
                data |= kValidBit | (part.left(2).toUInt(nullptr, 16) << kDataShift) | (nack ? kNackBit : 0);
            }
        }
        for (int i = 0; i < repeat; ++i)
            records << data;
    }
    return records;
}

QString Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// A row as "tick|status|address|rw|data/flags|ascii|information|flag".
QString RowText(const PAReportRecord &row)
{
    // Row times are in picoseconds; dividing by the tick length gives small numbers, for example
    // 20000 / 20000 = 1.
    QStringList cells{QString::number(row.time / kPsPerTick)};
    // Relies on the fields from StatusField to InformationField having consecutive numbers in the
    // order of the cells.
    for (int i = StatusField; i <= InformationField; ++i) {
        const QVariant &v = row.values[i];
        // An absent cell prints "-" so that it differs from a cell holding a blank, which the
        // information column often does.
        if (!v.isValid())
            cells << QStringLiteral("-");
        else if (i == DataField) {
            // The value holds one leading byte, then n data bytes, then n flag bytes, so its size
            // is 2n + 1. Five bytes give n = 2 and print as "10 55/00 00"; the leading byte is not
            // shown.
            const QByteArray pair = v.toByteArray();
            const int n = (pair.size() - 1) / 2;
            cells << Hex(pair.mid(1, n)) + QLatin1Char('/') + Hex(pair.mid(1 + n, n));
        } else
            cells << v.toString();
    }
    cells << QString::number(row.flags);
    return cells.join(QLatin1Char('|'));
}

// static_cast makes no check at run time, so this and Filter below may be used only on a fixture
// that was built for the I2C module.
cI2CParam *Param(ProtocolBusFixture &f)
{
    return static_cast<cI2CParam *>(f.module.Param());
}

cI2CFilter *Filter(ProtocolBusFixture &f)
{
    return static_cast<cI2CFilter *>(f.module.Filter());
}

// A statistics row by its path of names below the top list ("7 bit Address:
// 50/Length" is a detail row of that address row).
const PTC_STAT *StatRow(const StatRowList &rows, const QString &path)
{
    // The slash separates the levels, and at most two are used: the top row's name and one name
    // below it.
    const QStringList names = path.split(QLatin1Char('/'));
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].Name() != names[0])
            continue;
        if (names.size() == 1)
            return &rows[i];
        // "Read" and "Write" follow their address row.
        if (names[1] == QLatin1String("Read") || names[1] == QLatin1String("Write"))
            return i + (names[1] == QLatin1String("Read") ? 1 : 2) < rows.size()
                       ? &rows[i + (names[1] == QLatin1String("Read") ? 1 : 2)]
                       : nullptr;
        // Other names are searched among the detail rows. The pointer returned points into the
        // caller's list, which must outlive it.
        for (const PTC_STAT &child : rows[i].children) {
            if (child.Name() == names[1])
                return &child;
        }
    }
    // Null means that the path was not found, so callers check it or rely on a row known to exist.
    return nullptr;
}
} // namespace

// QtTest runs the private slots; one ending in _data is not a test itself but supplies the rows of
// its namesake. The class has no data members, so tests share no state and can run in any order or
// alone.
class TestI2CModule : public QObject
{
    Q_OBJECT
private slots:
    void decodesTransactions_data();
    void decodesTransactions();
    void chunkCutsReadTheSame();
    void longTransactionIsCutIntoPieces();
    void statistics_data();
    void statistics();
    void configurationBlock_data();
    void configurationBlock();
    void defaultsAndDescriptor();
    void storedParameterFieldsOutOfRange_data();
    void storedParameterFieldsOutOfRange();
    void filter_data();
    void filter();
    void filterReadsThePreparedCopy();
    void storedFilterCountIsClamped();
    void patternParser_data();
    void patternParser();
    void codeNames();
    void hostileRecordsKeepRows();
};

void TestI2CModule::decodesTransactions_data()
{
    // The columns must have the types that QFETCH names in the test. The bus text is cut at
    // blanks, one tick per record, and a row's tick is the position, counted from 1, of the record
    // that opens it.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("bus");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("tenBitSeen");

    // Traced: A0 >> 1 is address 50, and its low bit 0 makes a write, code 3. Status 0 is Start.
    // The bytes 10 55 are acknowledged, so their flags are 00 00, and they print as "." and "U".
    QTest::newRow("write, 7-bit") << 0 << "S A0 10 55 P" << QStringList{"1|0|50|3|10 55/00 00|.U| |3"} << false;
    QTest::newRow("conditions on the byte records")
        << 0 << "S+A0 10 55+P" << QStringList{"1|0|50|3|10 55/00 00|.U| |3"} << false;
    QTest::newRow("mode 1 shows the R/W bit") << 1 << "S A0 10 55 P" << QStringList{"1|0|A0|3|10 55/00 00|.U| |3"}
                                              << false;
    QTest::newRow("mode 2 pads to three") << 2 << "S A0 10 55 P" << QStringList{"1|0| 50|3|10 55/00 00|.U| |3"}
                                          << false;
    // 0x10 >> 1 is 8, padded with a blank to two places.
    QTest::newRow("address 08 padded") << 0 << "S 10 P" << QStringList{"1|0| 8|3|-|-| |3"} << false;
    QTest::newRow("general call") << 0 << "S 00 06 P" << QStringList{"1|0| 0|3|06/00|.|general call address|3"}
                                  << false;
    // Address 0 with the read bit set is named START byte; with the bit clear it is the general
    // call of the row above.
    QTest::newRow("START byte") << 0 << "S 01 P" << QStringList{"1|0| 0|2|-|-|START byte|2"} << false;
    // 258 is 256 + 2: the address NACK flag in bit 8 on top of the read code. The row's own flags,
    // the last cell, stay 2.
    QTest::newRow("address NACKed: flag in bit 8 of RW")
        << 0 << "S A1! P" << QStringList{"1|0|50|258|-|-| |2"} << false;
    // The second half of the data pair marks the byte that was not acknowledged: 10 has flag 00,
    // 55 has 01.
    QTest::newRow("data NACK flags") << 0 << "S A0 10 55! P" << QStringList{"1|0|50|3|10 55/00 01|.U| |3"}
                                     << false;
    // In mode 2 the prefix supplies the top two address bits: (F6 >> 1) & 3 is 3, and with the
    // next byte 34 the address is 334. Only 12 is left as data.
    QTest::newRow("10-bit write") << 2 << "S F6 34 12 P"
                                  << QStringList{"1|0|334|3|12/00|.|10-bit slave addressing|3"} << true;
    // After the repeated start only the prefix F7 is sent. The low address byte 34 is carried over
    // from the write before it, so DA is already data.
    QTest::newRow("10-bit read after Sr")
        << 2 << "S F6 34 Sr F7 DA DB P"
        << QStringList{"1|0|334|3|-|-|10-bit slave addressing|3", "4|1|334|2|DA DB/00 00|..|10-bit slave addressing|2"}
        << true;
    // The read after the repeated start carries one byte: it is shown.
    QTest::newRow("10-bit read of one byte")
        << 2 << "S F6 34 Sr F7 DA P"
        << QStringList{"1|0|334|3|-|-|10-bit slave addressing|3", "4|1|334|2|DA/00|.|10-bit slave addressing|2"}
        << true;
    // The carried state must not leak: after the stop, A0 is a complete address and 10 is data,
    // not a low address byte.
    QTest::newRow("7-bit after 10-bit keeps one address byte")
        << 2 << "S F6 34 P S A0 10 P"
        << QStringList{"1|0|334|3|-|-|10-bit slave addressing|3", "5|0| 50|3|10/00|.| |3"} << true;
    // A lone prefix has no low address byte: the one-byte form, no 10-bit flag.
    QTest::newRow("lone 10-bit prefix") << 2 << "S F6 P" << QStringList{"1|0| 7B|3|-|-|10-bit slave addressing|3"}
                                        << false;
    // Without the 10-bit mode F6 >> 1 is 7B and 34 is data, ASCII "4". The information text still
    // names the prefix.
    QTest::newRow("prefix in mode 0 is 7-bit") << 0 << "S F6 34 P"
                                               << QStringList{"1|0|7B|3|34/00|4|10-bit slave addressing|3"} << false;
    // With no start seen, the first byte is still read as an address: 55 >> 1 is 2A, and its low
    // bit 1 makes it a read. This row has tick 0, while the next one opens at the third record.
    QTest::newRow("bytes before the first start")
        << 0 << "55 66 S A0 P" << QStringList{"0|0|2A|2|66/00|f| |2", "3|0|50|3|-|-| |3"} << false;
    // The stop adds no row but still takes a tick, so the start is the second record.
    QTest::newRow("stop outside a transaction") << 0 << "P S A0 10 P" << QStringList{"2|0|50|3|10/00|.| |3"}
                                                << false;
    // The repeated start is the fourth record and opens a row of its own with status 1. The blank
    // ASCII cell is byte 20, a printable space.
    QTest::newRow("repeated start closes the row")
        << 0 << "S A0 10 Sr A1 20 P" << QStringList{"1|0|50|3|10/00|.| |3", "4|1|50|2|20/00| | |2"} << false;
    QTest::newRow("run end emits the open transaction")
        << 0 << "S A0 10" << QStringList{"1|0|50|3|10/00|.| |3"} << false;
    QTest::newRow("stray bits without valid are no byte")
        << 0 << "S+~ A0 10 P+~" << QStringList{"1|0|50|3|10/00|.| |3"} << false;
    // The printable range runs from 20 to 7E; the neighbours 1F and 7F on either side become dots.
    QTest::newRow("printable rule") << 0 << "S A0 1F 20 7E 7F P"
                                    << QStringList{"1|0|50|3|1F 20 7E 7F/00 00 00 00|. ~.| |3"} << false;
}

void TestI2CModule::decodesTransactions()
{
    QFETCH(int, mode);
    QFETCH(QString, bus);
    QFETCH(QStringList, rows);
    QFETCH(bool, tenBitSeen);
    ProtocolBusFixture f(kReportedId);
    // A fixture that did not select the module must stop the test here, before Param casts its
    // parameters.
    QVERIFY(f.selected);
    Param(f)->SetAddrMode(mode);
    const QByteArray words = ProtocolBusFixture::Words(Records(bus));
    f.Run(words);
    QCOMPARE(RowTexts(f.store, RowText), rows);
    // The filter's 10-bit condition follows the rows of this capture.
    const auto *decoder = static_cast<const cPAI2C_FWData *>(f.module.Decoder());
    QCOMPARE(decoder->TenBitSeen(), tenBitSeen);
}

void TestI2CModule::chunkCutsReadTheSame()
{
    ProtocolBusFixture f(kReportedId);
    Param(f)->SetAddrMode(TenBit);
    // The traffic mixes a byte before the first start, a 10-bit read that needs its earlier
    // address, a 7-bit write and a NACK, so different kinds of carried state meet a cut.
    const QByteArray words = ProtocolBusFixture::Words(Records("55 S F6 34 Sr F7 DA DB P S A0 10 55 P S A1! P"));
    f.Run(words);
    const QStringList whole = RowTexts(f.store, RowText);
    // The same fixture is run again each time, so equal rows also require that nothing of an
    // earlier run remains. The result must depend on the bytes alone, not on how they are divided.
    for (int chunk : {1, 3, 4, 7, 12}) {
        f.RunInChunks(words, chunk);
        QCOMPARE(RowTexts(f.store, RowText), whole);
    }
}

void TestI2CModule::longTransactionIsCutIntoPieces()
{
    ProtocolBusFixture f(kReportedId);
    // One read of 2000 data bytes in a single transaction: 896 + 896 + 208.
    f.Run(ProtocolBusFixture::Words(Records("S A1 55x2000 P")));
    QCOMPARE(int(f.store.records.size()), 3);
    const int sizes[] = {896, 896, 208}; // data bytes: address + 896, then 896, then the rest
    for (int i = 0; i < 3; ++i) {
        const PAReportRecord &row = f.store.records[size_t(i)];
        QCOMPARE((row.values[DataField].toByteArray().size() - 1) / 2, sizes[i]);
        QCOMPARE(row.values[AsciiField].toString(), QString(sizes[i], QLatin1Char('U')));
        QCOMPARE(row.values[RwField].toInt(), int(ReadCode));
        QCOMPARE(row.flags, quint8(ReadCode));
        // Only the first piece carries status, address and information. The read code is repeated
        // in each piece, so later ones can still be told from writes.
        QCOMPARE(row.values[StatusField].isValid(), i == 0);
        QCOMPARE(row.values[AddressField].isValid(), i == 0);
        QCOMPARE(row.values[InformationField].isValid(), i == 0);
    }
    // A piece starts at the byte that opens it.
    QCOMPARE(f.store.records[1].time, (1 + 897 + 1) * kPsPerTick);
    // The length statistics count the last piece.
    const StatRowList stats = f.Stats();
    // The detail rows and the address row count differently: Length sees one transaction of 208
    // bytes, which falls under "<= 256", while the address row adds up all 2000.
    const PTC_STAT *length = StatRow(stats, "7 bit Address: 50/Length");
    QVERIFY(length);
    QCOMPARE(length->transactions, 1);
    QCOMPARE(length->bytes, 208);
    QCOMPARE(StatRow(stats, "7 bit Address: 50/<= 256")->transactions, 1);
    QCOMPARE(StatRow(stats, "7 bit Address: 50")->bytes, 2000);
}

void TestI2CModule::statistics_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("bus");
    // path=transactions/bytes
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("topRows");

    // The address byte is not counted in the bytes, so 10 55 gives 2, but it is counted as an
    // acknowledge, so ACK is 3. Four top rows are the bus row plus address, Read and Write.
    QTest::newRow("write") << 0 << "S A0 10 55 P"
                           << QStringList{"I2C Bus=-1/-1", "7 bit Address: 50=1/2", "7 bit Address: 50/Write=1/2",
                                          "7 bit Address: 50/Read=0/0", "7 bit Address: 50/ACK=3/3",
                                          "7 bit Address: 50/Acknowledgement=3/3", "7 bit Address: 50/Length=1/2",
                                          "7 bit Address: 50/<= 16=1/2"}
                           << 4;
    // A transaction without data counts as one read of 0 bytes and adds nothing to the Length row.
    QTest::newRow("address NACK") << 0 << "S A1! P"
                                  << QStringList{"7 bit Address: 50=1/0", "7 bit Address: 50/Read=1/0",
                                                 "7 bit Address: 50/NACK=1/1", "7 bit Address: 50/Length=0/0"}
                                  << 4;
    // "Acknowledgement" is the sum of "ACK" and "NACK" in both counters,
    // whichever byte came last.
    QTest::newRow("acknowledgement sums") << 0 << "S A0 10 55! P S A1! P S A0 20 P"
                                          << QStringList{"7 bit Address: 50/ACK=4/4", "7 bit Address: 50/NACK=2/2",
                                                         "7 bit Address: 50/Acknowledgement=6/6"}
                                          << 4;
    // Both halves are booked under 334: the write brings only the address, so 1/0, and the read
    // brings DA DB, so 1/2.
    QTest::newRow("10-bit read after Sr counts under its address")
        << 2 << "S F6 34 Sr F7 DA DB P"
        << QStringList{"10 bit Address: 334=2/2", "10 bit Address: 334/Write=1/0", "10 bit Address: 334/Read=1/2"}
        << 4;
    // The same number in the two forms is two addresses.
    QTest::newRow("10-bit 050 and 7-bit 50 apart")
        << 2 << "S F0 50 P S A0 P"
        << QStringList{"I2C Bus=-1/-1", "10 bit Address: 050=1/0", "7 bit Address: 50=1/0"} << 7;
    // No write came before, so there is no low address byte to complete F7. Nothing is counted and
    // only the bus row remains.
    QTest::newRow("10-bit read without rows counts nothing")
        << 2 << "Sr F7 DA P" << QStringList{"I2C Bus=-1/-1"} << 1;
}

void TestI2CModule::statistics()
{
    QFETCH(int, mode);
    QFETCH(QString, bus);
    QFETCH(QStringList, expected);
    QFETCH(int, topRows);
    ProtocolBusFixture f(kReportedId);
    Param(f)->SetAddrMode(mode);
    f.Run(ProtocolBusFixture::Words(Records(bus)));
    const StatRowList stats = f.Stats();
    for (const QString &line : expected) {
        // The last "=" is the separator, since a path may contain one itself: "7 bit Address:
        // 50/<= 16=1/2" must be cut before "1/2".
        const int eq = line.lastIndexOf(QLatin1Char('='));
        const QString path = line.left(eq);
        const QStringList counts = line.mid(eq + 1).split(QLatin1Char('/'));
        const PTC_STAT *row = StatRow(stats, path);
        // Also guards the lines after it, which read through the pointer.
        QVERIFY2(row, qPrintable(path));
        QVERIFY2(row->transactions == counts[0].toInt() && row->bytes == counts[1].toInt(),
                 qPrintable(QStringLiteral("%1: %2/%3").arg(path).arg(row->transactions).arg(row->bytes)));
    }
    QCOMPARE(int(stats.size()), topRows);
    // Each address takes three top rows after the bus row, so 7 rows mean (7 - 1) / 3 = 2
    // addresses.
    QCOMPARE(int(stats[0].secondId), (topRows - 1) / 3);
}

void TestI2CModule::configurationBlock_data()
{
    QTest::addColumn<bool>("port");
    QTest::addColumn<int>("scl");
    QTest::addColumn<int>("sda");
    QTest::addColumn<int>("line8");
    QTest::addColumn<int>("line9");

    QTest::newRow("defaults") << false << 0 << 1 << 0 << 1;
    QTest::newRow("channels 2 and 3") << false << 2 << 3 << 2 << 3;
    QTest::newRow("own port") << true << 2 << 3 << 14 << 15;
}

void TestI2CModule::configurationBlock()
{
    QFETCH(bool, port);
    QFETCH(int, scl);
    QFETCH(int, sda);
    QFETCH(int, line8);
    QFETCH(int, line9);
    ProtocolBusFixture f(kReportedId);
    Param(f)->SetPortFlag(port);
    Param(f)->SetSclChannel(scl);
    Param(f)->SetSdaChannel(sda);
    QByteArray block;
    // The builder returns the block's size, and the parameters must be set before it is called.
    QCOMPARE(ProtocolModule_BuildConfigBlock(&f.module, 0x12349878u, &block), kConfigSize);
    QCOMPARE(block.size(), kConfigSize);
    // Comparing the whole block also shows that bytes other than 8, 9 and 137 stay zero.
    QByteArray expected(kConfigSize, '\0');
    expected[8] = char(line8);
    expected[9] = char(line9);
    expected[137] = char(0x20);
    QCOMPARE(block, expected);
    // The board-management modules build theirs from a block of the same layout.
    QByteArray again;
    // This entry works from the raw parameter bytes without the module, and must agree with it
    // byte for byte.
    QCOMPARE(cI2CParam::BuildI2CConfigBlock(Param(f)->Block(), kParamSize, &again), kConfigSize);
    QCOMPARE(again, expected);
}

void TestI2CModule::defaultsAndDescriptor()
{
    ProtocolBusFixture f(kReportedId);
    const quint8 *b = Param(f)->Block();
    // The block begins with its own size and the module's id, each in 32 bits.
    QCOMPARE(Block::Read<qint32>(b, 0), kParamSize);
    QCOMPARE(Block::Read<qint32>(b, 4), kReportedId);
    QCOMPARE(int(b[8]), 0);
    QCOMPARE(Block::Read<quint16>(b, 10), quint16(1600));
    QCOMPARE(Block::Read<quint16>(b, 12), quint16(1600));
    QCOMPARE(Block::Read<quint64>(b, 16), quint64(50000000));
    QCOMPARE(int(b[28]), 1);
    QCOMPARE(Block::Read<quint16>(b, 30), quint16(0x0FFF));
    QCOMPARE(Block::Read<quint64>(b, 32), ~quint64(0));
    QCOMPARE(Block::Read<quint64>(b, 40), ~quint64(0));
    // Six 32-bit fields in a row, at offsets 400 to 420.
    const qint32 part[] = {5, 0, 1, 0, 4, 0};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(Block::Read<qint32>(b, 400 + 4 * i), part[i]);

    // The modes differ only in the top bits, one bit lower for each mode; the low part 0xE00 is
    // common.
    const quint32 modeWords[] = {0x80000E00u, 0x40000E00u, 0x20000E00u};
    for (int mode = 0; mode < 3; ++mode) {
        Param(f)->SetAddrMode(mode);
        // The fields are packed, for instance 32-bit ones at offsets 1, 5 and 9, so they are read
        // through Block::Read and not through a struct. The last one at 272 takes two bytes and
        // ends exactly at 274.
        quint8 d[274];
        // Room for the three letters and the terminating zero.
        char name[4] = {};
        QCOMPARE(ProtocolModule_WriteBusDescriptor(&f.module, d, sizeof(d), name, 0), 1);
        QCOMPARE(QByteArray(name), QByteArray("I2C"));
        QCOMPARE(int(d[0]), 1);
        QCOMPARE(Block::Read<quint32>(d, 1), modeWords[mode]);
        QCOMPARE(Block::Read<quint32>(d, 5), 0xAB8CF645u);
        QCOMPARE(Block::Read<quint32>(d, 9), 17u);
        QCOMPARE(int(d[13]), 1);
        QCOMPARE(Block::Read<quint16>(d, 14), quint16(1));
        QCOMPARE(Block::Read<quint16>(d, 16), quint16(0));
        QCOMPARE(Block::Read<quint16>(d, 18), quint16(1));
        QCOMPARE(Block::Read<quint16>(d, 272), quint16(2));
    }
    // A short buffer gets nothing, the name still comes.
    quint8 shortBuffer[100] = {};
    char name[4] = {};
    // The return value tells whether the descriptor was written: 1 above, 0 here. The buffer was
    // zeroed first so that a partial write would show.
    QCOMPARE(ProtocolModule_WriteBusDescriptor(&f.module, shortBuffer, sizeof(shortBuffer), name, 0), 0);
    QCOMPARE(QByteArray(name), QByteArray("I2C"));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(shortBuffer), 100), QByteArray(100, '\0'));
}

void TestI2CModule::storedParameterFieldsOutOfRange_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("loaded");

    // Modes 0 to 2 are valid; a value on either side loads as 0.
    QTest::newRow("mode 3") << kAddrModeOffset << 3 << 0;
    QTest::newRow("mode -1") << kAddrModeOffset << -1 << 0;
    QTest::newRow("mode 2 kept") << kAddrModeOffset << 2 << 2;
    // Channels 0 to 127 are valid. A bad one is not clamped to the nearest limit but replaced by
    // that field's own default, 0 for SCL and 1 for SDA.
    QTest::newRow("SCL 128") << kSclChannelOffset << 128 << 0;
    QTest::newRow("SDA -5") << kSdaChannelOffset << -5 << 1;
    QTest::newRow("SDA 127 kept") << kSdaChannelOffset << 127 << 127;
}

void TestI2CModule::storedParameterFieldsOutOfRange()
{
    QFETCH(int, offset);
    QFETCH(int, stored);
    QFETCH(int, loaded);
    ProtocolBusFixture f(kReportedId);
    QByteArray block(kParamSize, '\0');
    // Starts from the module's own block so that its size and id are right and only the changed
    // fields are under test.
    Param(f)->GetBlock(block.data(), block.size());
    Block::Write<qint32>(block.data(), offset, stored);
    // A channel field other than the tested one gets 9, which is no default, so a reset of the
    // whole block would be noticed.
    Block::Write<qint32>(block.data(), kSclChannelOffset == offset ? kSdaChannelOffset : kSclChannelOffset, 9);
    // A block with a bad field is still accepted; the field is repaired on loading.
    QVERIFY(ProtocolModule_LoadParamBlock(&f.module, block.constData(), block.size()));
    QCOMPARE(Block::Read<qint32>(Param(f)->Block(), offset), loaded);
    // The other fields are kept.
    QCOMPARE(Block::Read<qint32>(Param(f)->Block(), kSclChannelOffset == offset ? kSdaChannelOffset : kSclChannelOffset),
             9);
}

namespace {
// Filter settings as "name=value" pairs over the block.
void SetFilter(cI2CFilter *filter, const QString &settings)
{
    // Clears what an earlier call left, so the settings text alone describes the filter.
    filter->ResetBlock();
    quint8 *b = filter->Block();
    filter->SetEnabled(true);
    for (const QString &pair : settings.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString key = pair.section(QLatin1Char('='), 0, 0);
        // Keys such as not7 or off have no "=" and are plain switches whose value is not used.
        const QString value = pair.section(QLatin1Char('='), 1);
        if (key == QLatin1String("a7")) {
            // The value and its on switch are separate fields, and both must be set for the
            // condition to work.
            Block::Write<qint32>(b, kAddr7ValueOffset, qint32(value.toUInt(nullptr, 16)));
            b[kAddr7OnOffset] = 1;
        } else if (key == QLatin1String("a10")) {
            Block::Write<qint32>(b, kAddr10ValueOffset, qint32(value.toUInt(nullptr, 16)));
            b[kAddr10OnOffset] = 1;
        } else if (key == QLatin1String("not7"))
            Block::Write<qint32>(b, kAddr7NotOffset, 1);
        else if (key == QLatin1String("not10"))
            Block::Write<qint32>(b, kAddr10NotOffset, 1);
        else if (key == QLatin1String("data")) {
            // Blanks already separate the settings, so pattern bytes are written with commas and
            // turned back into blanks for the parser: "10,55" becomes "10 55".
            filter->SetPattern(BusTextRules::ParseHexTokens(value.split(QLatin1Char(',')).join(QLatin1Char(' '))));
            b[kDataOnOffset] = 1;
        } else if (key == QLatin1String("notdata"))
            Block::Write<qint32>(b, kDataNotOffset, 1);
        else if (key == QLatin1String("hidewrite"))
            Block::Write<qint32>(b, kHideWriteOffset, 3);
        else if (key == QLatin1String("hideread"))
            Block::Write<qint32>(b, kHideReadOffset, 2);
        else if (key == QLatin1String("hideacked"))
            Block::Write<qint32>(b, kHideAckedOffset, 1);
        else if (key == QLatin1String("hidenacked"))
            Block::Write<qint32>(b, kHideNackedOffset, 1);
        else if (key == QLatin1String("off"))
            filter->SetEnabled(false);
    }
    // Must come last, because the rows are tested against the copy made here and not against the
    // block.
    filter->PrepareFilter();
}
} // namespace

void TestI2CModule::filter_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("bus");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("shown"); // one letter per row: y shown, n hidden

    // Three rows: a write to 50 with 10 55, a NACKed read of 50 without data, and a write to 51
    // (A2 >> 1) with 10. The letters in the last column follow this order.
    const QString bus = "S A0 10 55 P S A1! P S A2 10 P";
    QTest::newRow("off shows all") << 0 << bus << "a7=50 off" << "yyy";
    QTest::newRow("enabled, no condition") << 0 << bus << "" << "yyy";
    // A condition hides what it matches, and Not turns it round, hiding everything else.
    QTest::newRow("7-bit hides the address") << 0 << bus << "a7=50" << "nny";
    QTest::newRow("7-bit Not hides the others") << 0 << bus << "a7=50 not7" << "yyn";
    QTest::newRow("data pattern hides matches") << 0 << bus << "data=10" << "nyn";
    QTest::newRow("data pattern two bytes") << 0 << bus << "data=10,55" << "nyy";
    // The row with no data and the one with only 10 cannot hold 10 55, so they do not match and
    // Not hides them.
    QTest::newRow("data Not hides shorter rows") << 0 << bus << "data=10,55 notdata" << "ynn";
    QTest::newRow("hide write") << 0 << bus << "hidewrite" << "nyn";
    QTest::newRow("hide read") << 0 << bus << "hideread" << "yny";
    // The address byte's acknowledge rides in bit 8 of the RW value.
    QTest::newRow("hide acked") << 0 << bus << "hideacked" << "nyn";
    QTest::newRow("hide nacked") << 0 << bus << "hidenacked" << "yny";
    // The 10-bit condition has no effect while the capture holds no 10-bit row, even though it is
    // switched on.
    QTest::newRow("10-bit condition before any 10-bit row") << 0 << bus << "a10=50" << "yyy";
    QTest::newRow("10-bit condition") << 2 << "S F6 34 P S A0 P" << "a10=334" << "ny";
    QTest::newRow("10-bit Not") << 2 << "S F6 34 P S A0 P" << "a10=334 not10" << "yn";
    // Once the 10-bit condition applies, the 7-bit one is not used: the row of address 50 stays
    // visible despite a7=50.
    QTest::newRow("10-bit on leaves 7-bit off") << 2 << "S F6 34 P S A0 P" << "a10=334 a7=50" << "ny";
}

void TestI2CModule::filter()
{
    QFETCH(int, mode);
    QFETCH(QString, bus);
    QFETCH(QString, settings);
    QFETCH(QString, shown);
    ProtocolBusFixture f(kReportedId);
    Param(f)->SetAddrMode(mode);
    f.Run(ProtocolBusFixture::Words(Records(bus)));
    // Each letter stands for one row, so a wrong row count is reported here and not as a filter
    // error.
    QCOMPARE(int(f.store.records.size()), shown.size());
    SetFilter(Filter(f), settings);
    QCOMPARE(f.Shown(), shown);
}

void TestI2CModule::filterReadsThePreparedCopy()
{
    ProtocolBusFixture f(kReportedId);
    f.Run(ProtocolBusFixture::Words(Records("S A0 10 P")));
    SetFilter(Filter(f), "a7=50");
    const PAReportRecord row = f.store.records.front();
    // Shows that the condition works first; otherwise the check after the edit would prove
    // nothing.
    QVERIFY(!ProtocolModule_RecordPassesFilter(&f.module, row));
    // An edit of the block after Prepare waits for the next Prepare.
    Filter(f)->Block()[kAddr7OnOffset] = 0;
    QVERIFY(!ProtocolModule_RecordPassesFilter(&f.module, row));
    // Takes over the edited block, in which no condition is on any more, so the same row now
    // passes.
    QVERIFY(ProtocolModule_PrepareFilter(&f.module));
    QVERIFY(ProtocolModule_RecordPassesFilter(&f.module, row));
}

void TestI2CModule::storedFilterCountIsClamped()
{
    ProtocolBusFixture f(kReportedId);
    // Counts above the limit load as kMaxPattern and negative ones as 0, so a stored count cannot
    // lead reading outside the pattern.
    for (qint32 stored : {9, 1000, -3}) {
        QByteArray block(kFilterSize, '\0');
        // The block must carry its own size in the first field.
        Block::Write<qint32>(block.data(), 0, kFilterSize);
        block[kEnabledOffset] = 1;
        block[kDataOnOffset] = 1;
        Block::Write<qint32>(block.data(), kPatternCountOffset, stored);
        QVERIFY(ProtocolModule_LoadFilterBlock(&f.module, block.constData(), block.size()));
        QCOMPARE(Block::Read<qint32>(Filter(f)->Block(), kPatternCountOffset), stored < 0 ? 0 : kMaxPattern);
    }
    // Another size is refused and the block kept.
    QByteArray other(100, '\0');
    // The size field agrees with the 100 bytes passed, so the refusal is due to the size itself
    // and not to a mismatch.
    Block::Write<qint32>(other.data(), 0, 100);
    QVERIFY(!ProtocolModule_LoadFilterBlock(&f.module, other.constData(), other.size()));
    QCOMPARE(Block::Read<qint32>(Filter(f)->Block(), 0), kFilterSize);
}

void TestI2CModule::patternParser_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("values");

    QTest::newRow("three lower-case") << "1a 2b 3c" << "1A 2B 3C";
    // The pattern holds eight values; the ninth is dropped without an error.
    QTest::newRow("nine keep eight") << "01 02 03 04 05 06 07 08 09 " << "1 2 3 4 5 6 7 8";
    QTest::newRow("single trailing character") << "7" << "";
    // A single digit counts only if a character follows it: 7 is closed by the blank, while 8 ends
    // the text and is lost. The two digits of 88 in the next row need nothing after them.
    QTest::newRow("7 and 8") << "7 8" << "7";
    QTest::newRow("7 and 88") << "7 88" << "7 88";
    QTest::newRow("ABC alone") << "ABC" << "";
    // Longer runs are not split into bytes: ABCD does not give AB and CD, only the last digit
    // before the blank.
    QTest::newRow("ABCD and a blank") << "ABCD " << "D";
    QTest::newRow("leading blanks") << "  12  34" << "12 34";
    // A token that is no number still takes a place in the pattern, as 0.
    QTest::newRow("no number reads 0") << "ZZ 12" << "0 12";
}

void TestI2CModule::patternParser()
{
    QFETCH(QString, text);
    QFETCH(QString, values);
    QCOMPARE(ProtocolBusFixture::HexList(BusTextRules::ParseHexTokens(text)), values);
}

void TestI2CModule::codeNames()
{
    ProtocolBusFixture f(kReportedId);
    // The position in this list is the code: 0 and 1 are the status values, 2 and 3 the read and
    // write codes used in the rows above.
    const char *names[] = {"Start", "Repeat Start", "Rd", "Wr", "S", "RS", "P"};
    for (int code = 0; code < 7; ++code)
        QCOMPARE(ProtocolModule_CodeName(&f.module, code), QString::fromLatin1(names[code]));
    // The address NACK flag does not change the name.
    QCOMPARE(ProtocolModule_CodeName(&f.module, ReadCode | kAddressNackFlag), QStringLiteral("Rd"));
    // 7 is the first code past the list.
    QVERIFY(ProtocolModule_CodeName(&f.module, 7).isEmpty());
}

void TestI2CModule::hostileRecordsKeepRows()
{
    ProtocolBusFixture f(kReportedId);
    Param(f)->SetAddrMode(TenBit);
    // The fixed seed makes the noise the same on each run, so a failure can be repeated.
    QRandomGenerator random(21);
    for (int round = 0; round < 20; ++round) {
        // The good transaction is closed by its stop before the noise begins, so its row is known
        // exactly whatever follows.
        const QByteArray words =
            ProtocolBusFixture::Words(Records("S A0 10 P")) + ProtocolBusFixture::Noise(random, 20000);
        // The chunk size grows by one each round, from 4096 to 4115, which moves the cuts to other
        // places in the data.
        f.RunInChunks(words, 4096 + round);
        QVERIFY(!f.store.records.empty());
        QCOMPARE(RowText(f.store.records.front()), QStringLiteral("1|0| 50|3|10/00|.| |3"));
        for (const PAReportRecord &row : f.store.records) {
            const QByteArray pair = row.values[DataField].toByteArray();
            // Whatever the noise holds, no row may carry more than 1024 data bytes, a value of at
            // most 2 * 1024 + 1 bytes.
            QVERIFY(pair.isEmpty() || (pair.size() - 1) / 2 <= 1024);
        }
    }
}

LUMIDEX_TEST_GUILESS_MAIN(TestI2CModule)
#include "TestI2CModule.moc"
