// The UART / RS-485 module through the module table: character records in
// bus notation go through the decode entry, and the rows, statistics,
// blocks and filter are compared with what the line traffic means.

#include "ProtocolBusFixture.h"
#include "SerialLineNotation.h"
#include "TestSuites.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/uart/core/UARTLayout.h"
#include "protocol/uart/core/cUARTFilter.h"
#include "protocol/uart/core/cUARTParam.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace UARTLayout;
namespace Block = ProtocolConfigBlock;

namespace {
// One tick of the 5 MHz clock lasts 200 ns, or 200000 ps. Row times are in picoseconds, so RowText
// divides by this to get the tick numbers that the expected rows use.
constexpr qint64 kPsPerTick = 200000; // the default 5 MHz

// The last entry is the offset between a character and its field in a record. A token such as
// t#02FF gives the field as it stands and is expected back as 1FF, so the offset is 0x100.
const SerialLineNotation::Bits kBits = {kValidBit, kParityBit, kRxBit, kBreakBit, kFlagBit | 0x41, kCharacterBase};

QByteArray Words(const QString &text)
{
    return SerialLineNotation::Words(text, kBits);
}

// n characters 0x41, 0x42, ... on a line, `gap` ticks of silence apart.
QString Spaced(const char *line, int n, int gap)
{
    QStringList tokens;
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            tokens << QStringLiteral("+%1").arg(gap);
        // Spaced("t", 3, 9000) gives t41 +9000 t42 +9000 t43. A character token takes a tick of
        // its own, so these characters start 9001 ticks apart, at ticks 1, 9002 and 18003.
        tokens << QStringLiteral("%1%2").arg(QLatin1String(line)).arg(0x41 + i, 2, 16);
    }
    return tokens.join(QLatin1Char(' '));
}

// A row as "tick|status|hex|ascii|information|flag", line feeds as "/".
QString RowText(const PAReportRecord &row)
{
    // Status is 0 for a Tx row, 1 for an Rx row and 2 for a break, whose data column holds the
    // line's name. Joining the columns lets a failed comparison show the whole row.
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(row.time / kPsPerTick)
        .arg(row.values[StatusField].toInt())
        .arg(row.values[DataField].toString().replace(QLatin1Char('\n'), QLatin1Char('/')))
        .arg(row.values[AsciiField].toString())
        .arg(row.values[InformationField].toString())
        .arg(row.flags);
}

cUARTParam *Param(ProtocolBusFixture &f)
{
    // The cast is unchecked: it holds as long as the fixture has selected the UART module, whose
    // parameter object is a cUARTParam.
    return static_cast<cUARTParam *>(f.module.Param());
}

// The line-wrap rules: data length (units of 8), idle/break wrap, the
// patterns (-1: off; both given: the two-character pattern).
struct Wrap
{
    // The default 2 gives rows of 16 characters, the same value that a capture start writes into a
    // block without the tag.
    int length = 2;
    bool idleBreak = false;
    // Off is -1 and not 0 because 0x00 is itself a possible pattern character; SetWrap switches a
    // pattern on from 0 upwards.
    int first = -1;
    int second = -1;
};

void SetWrap(cUARTParam *param, const Wrap &wrap)
{
    quint8 *b = param->Block();
    // The tag marks the line-wrap fields as present. Without it the start of a capture would write
    // the defaults over the values set here, as storedBlockForms shows for an untagged block.
    param->SetField(kWrapTagOffset, kWrapTag);
    param->SetField(kDataLengthOffset, wrap.length);
    // The three switches are single bytes, so they are written through the block pointer and not
    // through SetField, which serves the integer fields.
    b[kIdleWrapOffset] = wrap.idleBreak ? 1 : 0;
    b[kPatternOnOffset] = wrap.first >= 0 ? 1 : 0;
    b[kPattern2OnOffset] = wrap.second >= 0 ? 1 : 0;
    // The -1 of an unused pattern is stored as 0, which is inside the character range; its switch
    // byte is what keeps it off.
    param->SetField(kPattern1Offset, std::max(0, wrap.first));
    param->SetField(kPattern2Offset, std::max(0, wrap.second));
}

// Walks the tree depth first, a parent before its children, with two blanks of indent for each
// level. The expected lists therefore fix the order of the rows as well as their counts.
QStringList StatLines(const StatRowList &rows, int depth = 0)
{
    QStringList lines;
    for (const PTC_STAT &row : rows) {
        lines << QStringLiteral("%1%2 %3 %4")
                     .arg(QString(2 * depth, QLatin1Char(' ')), row.Name())
                     .arg(row.transactions)
                     .arg(row.bytes);
        lines << StatLines(row.children, depth + 1);
    }
    return lines;
}
} // namespace

// QTest keeps the values of a data column in a QVariant, so Wrap must be a known metatype before
// addColumn and QFETCH use it. The macro specializes a global Qt template and has to stand outside
// the unnamed namespace.
Q_DECLARE_METATYPE(Wrap)

class TestUARTModule : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test finds the data function by its name, the test's name plus _data, and then calls the
    // test once for each row. Renaming one without the other breaks the pair.
    void decodesRows_data();
    void decodesRows();
    void rowsWaitForTheOtherLine();
    void fullRingKeepsEveryRow();
    void statistics_data();
    void statistics();
    void configurationBlock_data();
    void configurationBlock();
    void busDescriptors_data();
    void busDescriptors();
    void storedFieldsOutOfRange_data();
    void storedFieldsOutOfRange();
    void storedBlockForms();
    void filter_data();
    void filter();
    void storedFilterBlocks();
    void hostileRecordsKeepRows();
};

// Tokens take one tick each, counted from 1, and +n adds n ticks of silence, so the row times can
// be worked out by hand. The data bits code is the number of bits less 4: 4 means 8 bits, 8 means
// 12 and 12 means 16.
void TestUARTModule::decodesRows_data()
{
    QTest::addColumn<Wrap>("wrap");
    QTest::addColumn<int>("dataBitsCode");
    QTest::addColumn<QString>("bus");
    QTest::addColumn<QStringList>("rows");

    const Wrap plain;
    // The length of 2 units ends the first row at 16 characters, and the 17th opens the next at
    // tick 17. A line feed follows each full group of 8, so the last four characters have none.
    QTest::newRow("20 characters: 16 a row, a line feed after 8")
        << plain << 4 << "t30 t31 t32 t33 t34 t35 t36 t37 t38 t39 t41 t42 t43 t44 t45 t46 t47 t48 t49 t4A"
        << QStringList{"1|0|30 31 32 33 34 35 36 37 /38 39 41 42 43 44 45 46 /|0123456789ABCDEF||2",
                       "17|0|47 48 49 4A |GHIJ||2"};
    // The pattern character begins the new row instead of ending the old one, so 0A stands in
    // front of 43 at tick 3.
    QTest::newRow("single pattern opens its row") << Wrap{2, false, 0x0A, -1} << 4 << "t41 t42 t0A t43"
                                                  << QStringList{"1|0|41 42 |AB||2", "3|0|0A 43 |.C||2"};
    // 0D has to wait for the character after it. When 0A completes the pattern, both open a row
    // stamped tick 3, although 0D itself came at tick 2.
    QTest::newRow("two-character pattern, at the second's time")
        << Wrap{2, false, 0x0D, 0x0A} << 4 << "r41 r0D r0A r42"
        << QStringList{"1|1|41 |A||3", "3|1|0D 0A 42 |..B||3"};
    // 43 does not complete the pattern, so the waiting 0D goes into the open row ahead of it.
    QTest::newRow("first pattern character alone stays in the row")
        << Wrap{2, false, 0x0D, 0x0A} << 4 << "r41 r0D r43" << QStringList{"1|1|41 0D 43 |A.C||3"};
    // The waiting 0D is the eighth character of a row that holds 8. It must count towards the
    // length when it is let go, so that 37 opens the next row at tick 9.
    QTest::newRow("held character before a full row")
        << Wrap{1, false, 0x0D, 0x0A} << 4 << "r30 r31 r32 r33 r34 r35 r36 r0D r37"
        << QStringList{"1|1|30 31 32 33 34 35 36 0D /|0123456.||3", "9|1|37 |7||3"};
    // Starts 9001 ticks apart are 1.8 ms and stay together; 10001 ticks are just over 2 ms and
    // wrap. 44 starts at 1 + 9001 + 9001 + 10001 = 28004.
    QTest::newRow("Tx idle wrap: 1.8 ms stays, 2 ms wraps")
        << Wrap{2, true} << 4 << "t41 +9000 t42 +9000 t43 +10000 t44"
        << QStringList{"1|0|41 42 43 |ABC||2", "28004|0|44 |D||2"};
    QTest::newRow("Tx idle wrap ignores the data length")
        << Wrap{1, true} << 4 << Spaced("t", 10, 9000)
        << QStringList{"1|0|41 42 43 44 45 46 47 48 /49 4A |ABCDEFGHIJ||2"};
    // This is the traffic of the Tx case above on the other line. Here the row still ends after 8
    // characters, and the ninth starts at 1 + 8 x 9001 = 72009.
    QTest::newRow("Rx idle wrap keeps the data length")
        << Wrap{1, true} << 4 << Spaced("r", 10, 9000)
        << QStringList{"1|1|41 42 43 44 45 46 47 48 /|ABCDEFGH||3", "72009|1|49 4A |IJ||3"};
    QTest::newRow("parity error flags the row") << plain << 4 << "t41 t42:p t43"
                                                << QStringList{"1|0|41 42 43 |ABC|Parity Error|7"};
    QTest::newRow("break without the wrap: no row, row goes on")
        << plain << 4 << "t41 tb t42" << QStringList{"1|0|41 42 |AB||2"};
    // The break closes the open row and takes a row at its own tick 2, so 42 has to start again at
    // tick 3.
    QTest::newRow("break with the wrap: a row of its own")
        << Wrap{2, true} << 4 << "t41 tb t42" << QStringList{"1|0|41 |A||2", "2|2|Tx|||15", "3|0|42 |B||2"};
    QTest::newRow("Rx break") << Wrap{2, true} << 4 << "r41 rb" << QStringList{"1|1|41 |A||3", "2|2|Rx|||15"};
    // Each line collects its own row although the characters alternate. The Rx row comes first
    // because it began at tick 1, the Tx row at tick 2.
    QTest::newRow("both lines in start-time order")
        << plain << 4 << "r42 t41 r44 t43" << QStringList{"1|1|42 44 |BD||3", "2|0|41 43 |AC||2"};
    // A record without flags adds no character but still takes its tick, which is why 41 is at
    // tick 2.
    QTest::newRow("records without flags") << plain << 4 << "- t41 -" << QStringList{"2|0|41 |A||2"};
    // A quote shows as two quotes and an asterisk is followed by a blank, while 7F and 01 become
    // dots and a blank stays a blank.
    QTest::newRow("printable forms") << plain << 4 << "t27 t2A t7F t01 t20"
                                     << QStringList{"1|0|27 2A 7F 01 20 |''* .. ||2"};
    // Less the base 0x100 the fields are 0xFF, 0x200 and 0x1041, and 12 bits leave 0x41 of the
    // last. The hex column shows that 41, yet the ASCII column is expected to show a dot.
    QTest::newRow("12 bits: fields beyond the tables")
        << plain << 8 << "t#1FF t#0300 t#1141" << QStringList{"1|0|FF 200 41 |...||2"};
    // All 16 bits are kept here: 0x1141 less 0x100 is 1041, and 0xFFFF less 0x100 is FEFF.
    QTest::newRow("16 bits: a wide character") << plain << 12 << "t#1141 t#FFFF"
                                               << QStringList{"1|0|1041 FEFF |..||2"};
}

void TestUARTModule::decodesRows()
{
    QFETCH(Wrap, wrap);
    QFETCH(int, dataBitsCode);
    QFETCH(QString, bus);
    QFETCH(QStringList, rows);
    ProtocolBusFixture f(kReportedId);
    QVERIFY(f.selected);
    SetWrap(Param(f), wrap);
    Param(f)->SetField(kDataBitsOffset, dataBitsCode);
    f.Run(Words(bus));
    QCOMPARE(RowTexts(f.store, RowText), rows);
    // Chunks cut anywhere, also inside a word, read the same.
    for (int chunk : {1, 3, 8}) {
        // A record word has 4 bytes, so chunks of 1 and 3 split it and chunks of 8 carry two whole
        // words. The runs share one fixture, so a row or held character left over from the
        // previous run would show here too.
        f.RunInChunks(Words(bus), chunk);
        QCOMPARE(RowTexts(f.store, RowText), rows);
    }
}

void TestUARTModule::rowsWaitForTheOtherLine()
{
    // Tx rows leave once the Rx line's empty slot has moved past them in
    // time (its time-out, 10 x 16 x U = about 0.1 s at 9600 baud); the
    // run's end lets every open row go.
    const QString start = QStringLiteral("t41 t41 t41 t41 t41 t41 t41 t41 t41 t41 t41 t41 t41 t41 t41 t41 t41");
    // 17 characters fill one row of 16 and open a second, so a finished row and an open one are
    // both waiting.
    const struct
    {
        // In the first case 19 characters make rows of 16 and 3, and neither leaves early. In the
        // second, 600000 ticks are 0.12 s, past the time-out: the rows of 16 and 1 have left when
        // 42 43 arrive, and these open a third.
        QString bus;
        int beforeEnd;
        int atEnd;
    } cases[] = {
        {start + QStringLiteral(" t42 t43"), 0, 2},
        {start + QStringLiteral(" +600000 t42 t43"), 2, 3},
    };
    for (const auto &c : cases) {
        ProtocolBusFixture f(kReportedId);
        const QByteArray words = Words(c.bus);
        // The decode entry is called directly so that the store can be looked at between the last
        // data and the end of the run. The closing call below carries no data, just the end flag.
        ProtocolModule_Decode(&f.module, reinterpret_cast<const quint8 *>(words.constData()), words.size(),
                              cPAFWData::FirstChunk);
        QCOMPARE(int(f.store.records.size()), c.beforeEnd);
        ProtocolModule_Decode(&f.module, nullptr, 0, cPAFWData::EndOfRun);
        QCOMPARE(int(f.store.records.size()), c.atEnd);
        // The count comparison above returns from the test on a mismatch, so back() is not reached
        // with an empty list.
        QCOMPARE(f.store.records.back().values[DataField].toString(), c.atEnd == 2 ? QStringLiteral("41 42 43 ")
                                                                                   : QStringLiteral("42 43 "));
    }
}

void TestUARTModule::fullRingKeepsEveryRow()
{
    // 300 one-character rows on Rx with nothing on Tx: the ring of 256
    // slots fills before a row may leave; its oldest rows leave first
    // instead of being overwritten.
    ProtocolBusFixture f(kReportedId);
    // With 0A as the single pattern each character opens its own row, so 300 characters need 300
    // slots, 44 more than the ring has.
    SetWrap(Param(f), Wrap{2, false, 0x0A, -1});
    QStringList tokens;
    for (int i = 0; i < 300; ++i)
        tokens << QStringLiteral("r0A");
    f.Run(Words(tokens.join(QLatin1Char(' '))));
    QCOMPARE(int(f.store.records.size()), 300);
    for (int i = 0; i < 300; ++i) {
        // Row i must start at tick i + 1. Checking the times finds a lost, doubled or swapped row,
        // which the equal data of the rows would hide.
        QCOMPARE(f.store.records[size_t(i)].time, qint64(i + 1) * kPsPerTick);
        QCOMPARE(f.store.records[size_t(i)].values[DataField].toString(), QStringLiteral("0A "));
    }
}

void TestUARTModule::statistics_data()
{
    QTest::addColumn<int>("dataBitsCode");
    QTest::addColumn<QString>("bus");
    QTest::addColumn<QStringList>("lines");

    // A line's first number is its count of different values and its second the count of
    // characters: 41 42 41 gives 2 and 3. A value row has its own count first. The plain Data row
    // is there even for a silent line.
    QTest::newRow("values in order of first appearance")
        << 4 << "t41 t42 t41 r00"
        << QStringList{"UART Tx 2 3", "  Data 0 0", "  Data: 41 2 0", "  Data: 42 1 0",
                       "UART Rx 1 1", "  Data 0 0", "  Data: 00 1 0"};
    // 0x2FF less the base 0x100 is 0x1FF, which needs three digits; two is the minimum and not a
    // fixed width.
    QTest::newRow("12 bits: still two digits at least")
        << 8 << "t#02FF" << QStringList{"UART Tx 1 1", "  Data 0 0", "  Data: 1FF 1 0", "UART Rx 0 0", "  Data 0 0"};
    QTest::newRow("16 bits: four digits") << 12 << "r#0141"
                                          << QStringList{"UART Tx 0 0", "  Data 0 0", "UART Rx 1 1", "  Data 0 0",
                                                         "  Data: 0041 1 0"};
    // 0x41 and 0x31 share the low four bits 1, so they fall into one entry with the count 2.
    QTest::newRow("4 bits: counted under the masked value")
        << 0 << "t41 t31" << QStringList{"UART Tx 1 2", "  Data 0 0", "  Data: 01 2 0", "UART Rx 0 0", "  Data 0 0"};
    QTest::newRow("breaks are not characters") << 4 << "tb rb"
                                               << QStringList{"UART Tx 0 0", "  Data 0 0", "UART Rx 0 0", "  Data 0 0"};
}

void TestUARTModule::statistics()
{
    QFETCH(int, dataBitsCode);
    QFETCH(QString, bus);
    QFETCH(QStringList, lines);
    ProtocolBusFixture f(kReportedId);
    Param(f)->SetField(kDataBitsOffset, dataBitsCode);
    f.Run(Words(bus));
    QCOMPARE(StatLines(f.Stats()), lines);
    // A second run starts its tree again.
    f.Run(Words(bus));
    QCOMPARE(StatLines(f.Stats()), lines);
}

void TestUARTModule::configurationBlock_data()
{
    QTest::addColumn<QVector<int>>("fields"); // offset, value pairs of the parameter block
    QTest::addColumn<QVector<int>>("bytes");  // offset, value pairs of the device block, all others zero

    // 5 MHz / 9600 baud is 520.8 samples a bit, cut to 520 = 0x0208 and stored low byte first from
    // 139. Half of that, 260 = 0x0104, stands from 142.
    const QVector<int> rate = {139, 0x08, 140, 0x02, 142, 0x04, 143, 0x01};
    QTest::newRow("defaults") << QVector<int>{}
                              << (QVector<int>{8, 0, 9, 1, 145, 4, 185, 0x20} + rate);
    // A 1 in byte 8 of the parameter block selects the port, so the device block gets 14 and 15 in
    // place of channels 7 and 9.
    QTest::newRow("dedicated port whatever the channels")
        << QVector<int>{8, 1, kTxChannelOffset, 7, kRxChannelOffset, 9}
        << (QVector<int>{8, 14, 9, 15, 145, 4, 185, 0x20} + rate);
    // Idle low appears as 0x80 in byte 138. The codes for data bits, parity and stop bits go
    // unchanged into bytes 145 to 147, while the rate bytes stay those of the defaults.
    QTest::newRow("idle low, 7E2, channels 3 and 20")
        << QVector<int>{kPolarityOffset, 1, kDataBitsOffset, 3, kParityOffset, 2, kStopBitsOffset, 2,
                        kTxChannelOffset, 3, kRxChannelOffset, 20}
        << (QVector<int>{8, 3, 9, 20, 138, 0x80, 145, 3, 146, 2, 147, 2, 185, 0x20} + rate);
}

void TestUARTModule::configurationBlock()
{
    QFETCH(QVector<int>, fields);
    QFETCH(QVector<int>, bytes);
    ProtocolBusFixture f(kReportedId);
    SerialLineNotation::ApplyFields(Param(f), fields);
    // Every run variant gets the same block.
    for (quint32 selector : {0x12349876u, 0x12349877u, 0x12349878u}) {
        QByteArray block;
        QCOMPARE(ProtocolModule_BuildConfigBlock(&f.module, selector, &block), kConfigSize);
        // Starting from zeros makes the test fail on a nonzero byte outside the listed pairs as
        // well.
        QByteArray expected(kConfigSize, '\0');
        for (int i = 0; i + 1 < bytes.size(); i += 2)
            expected[bytes[i]] = char(bytes[i + 1]);
        QCOMPARE(block.toHex(' '), expected.toHex(' '));
    }
}

void TestUARTModule::busDescriptors_data()
{
    QTest::addColumn<QVector<int>>("fields");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("result");
    QTest::addColumn<quint32>("word1");
    QTest::addColumn<quint32>("word5");
    QTest::addColumn<QVector<int>>("channels"); // of the descriptors written

    // 548 bytes are room for two descriptors of 274 bytes, Tx first and then Rx.
    QTest::newRow("defaults") << QVector<int>{} << 548 << 2 << 9600u << 0x80200000u << QVector<int>{0, 1};
    QTest::newRow("idle low") << QVector<int>{kPolarityOffset, 1} << 548 << 2 << (9600u | 0x40000000u)
                              << 0x80200000u << QVector<int>{0, 1};
    QTest::newRow("8E2") << QVector<int>{kParityOffset, 2, kStopBitsOffset, 2} << 548 << 2 << 9600u << 0x80220040u
                         << QVector<int>{0, 1};
    // The port again replaces the chosen channels, but the descriptors name it 4 and 5, where the
    // device block has 14 and 15.
    QTest::newRow("dedicated port") << QVector<int>{8, 1, kTxChannelOffset, 6} << 548 << 2 << 9600u << 0x80200000u
                                    << QVector<int>{4, 5};
    // One descriptor of 274 bytes fits into 300. The result is still 2, so it must not be taken as
    // the number written; that is what the channels column gives.
    QTest::newRow("300 bytes: Tx only") << QVector<int>{kRxChannelOffset, 9} << 300 << 2 << 9600u << 0x80200000u
                                        << QVector<int>{0};
    // One byte short of a descriptor: the result is 0 and the two word columns are not used.
    QTest::newRow("273 bytes: none") << QVector<int>{} << 273 << 0 << 0u << 0u << QVector<int>{};
}

void TestUARTModule::busDescriptors()
{
    QFETCH(QVector<int>, fields);
    QFETCH(int, length);
    QFETCH(int, result);
    QFETCH(quint32, word1);
    QFETCH(quint32, word5);
    QFETCH(QVector<int>, channels);
    ProtocolBusFixture f(kReportedId);
    SerialLineNotation::ApplyFields(Param(f), fields);
    // The buffer is larger than the longest length under test and filled with 0xEE, and the name
    // cell with 0x55, so that a write past either limit leaves a trace.
    QByteArray buffer(600, char(0xEE));
    char name[8];
    std::memset(name, 0x55, sizeof(name));
    QCOMPARE(ProtocolModule_WriteBusDescriptor(&f.module, buffer.data(), length, name, 0), result);
    // The bus name never passes its 4-byte cell.
    QCOMPARE(QByteArray(name, 4), QByteArray("UAR\0", 4));
    QCOMPARE(quint8(name[4]), quint8(0x55));
    const auto *d = reinterpret_cast<const quint8 *>(buffer.constData());
    for (int i = 0; i < channels.size(); ++i) {
        const quint8 *one = d + 274 * i;
        QCOMPARE(int(one[0]), 1);
        QCOMPARE(Block::Read<quint32>(one, 1), word1);
        QCOMPARE(Block::Read<quint32>(one, 5), word5);
        QCOMPARE(int(one[13]), 1);
        QCOMPARE(Block::Read<quint16>(one, 14), quint16(17));
        QCOMPARE(int(Block::Read<quint16>(one, 16)), channels[i]);
        QCOMPARE(Block::Read<quint16>(one, 272), quint16(1));
    }
    // Nothing is written past what the caller gave.
    QCOMPARE(quint8(buffer[qMax(274 * channels.size(), length)]), quint8(0xEE));
}

void TestUARTModule::storedFieldsOutOfRange_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("loaded");

    // A baud rate of 0 counts as not set and gives the default 9600. Other rates are moved to the
    // nearer limit, 110 or 20000000.
    QTest::newRow("baud 0") << kBaudOffset << 0 << 9600;
    QTest::newRow("baud 100,000,000") << kBaudOffset << 100000000 << 20000000;
    QTest::newRow("baud 50") << kBaudOffset << 50 << 110;
    QTest::newRow("baud 110 kept") << kBaudOffset << 110 << 110;
    // Codes 0 to 12 are valid. Outside them the field goes back to its default 4 and not to the
    // nearest code.
    QTest::newRow("data bits code 13") << kDataBitsOffset << 13 << 4;
    QTest::newRow("data bits code -1") << kDataBitsOffset << -1 << 4;
    QTest::newRow("parity 5") << kParityOffset << 5 << 0;
    QTest::newRow("stop bits 8") << kStopBitsOffset << 8 << 0;
    QTest::newRow("polarity 2") << kPolarityOffset << 2 << 0;
    // Channels run from 0 to 63. The two lines fall back to different defaults, Tx to 0 and Rx to
    // 1, so they do not end up on the same channel.
    QTest::newRow("Tx channel 64") << kTxChannelOffset << 64 << 0;
    QTest::newRow("Rx channel -1") << kRxChannelOffset << -1 << 1;
    QTest::newRow("Rx channel 63 kept") << kRxChannelOffset << 63 << 63;
    QTest::newRow("first pattern 300") << kPattern1Offset << 300 << 0;
    QTest::newRow("second pattern -2") << kPattern2Offset << -2 << 0;
    QTest::newRow("data length 17") << kDataLengthOffset << 17 << 2;
    QTest::newRow("engine 4") << kEngineOffset << 4 << 5;
}

void TestUARTModule::storedFieldsOutOfRange()
{
    QFETCH(int, offset);
    QFETCH(int, stored);
    QFETCH(int, loaded);
    ProtocolBusFixture f(kReportedId);
    cUARTParam source;
    source.SetField(kWrapTagOffset, kWrapTag);
    // 3 differs from the default 2, so a load that reset the whole block instead of the one bad
    // field would be noticed.
    source.SetField(kDataLengthOffset, 3);
    // This comes after the length above because one data row stores a bad value in that very
    // field, and it has to win.
    source.SetField(offset, stored);
    if (offset == kBaudOffset)
        source.SetDivider(quint32(std::max(0, stored)));
    QVERIFY(ProtocolModule_LoadParamBlock(&f.module, source.Block(), kParamSize));
    QCOMPARE(Param(f)->Field(offset), loaded);
    // The block keeps its layout: the fields beside it are as stored.
    if (offset != kDataLengthOffset)
        QCOMPARE(Param(f)->Field(kDataLengthOffset), 3);
    // The device block always has samples per bit.
    QByteArray block;
    // The hard case is 20000000 baud: 5 MHz gives a quarter of a sample a bit, which plain integer
    // division would send to the device as 0.
    ProtocolModule_BuildConfigBlock(&f.module, 0x12349878u, &block);
    QVERIFY(block.mid(139, 3) != QByteArray(3, char(0)));
}

void TestUARTModule::storedBlockForms()
{
    ProtocolBusFixture f(kReportedId);
    Param(f)->SetField(kBaudOffset, 115200);
    Param(f)->SetDivider(115200);
    Param(f)->SetSampleRate(1152000);

    // A larger block is refused and changes nothing, the header included.
    QByteArray larger(kParamSize + 16, '\0');
    // The header states the block's true size, so the refusal is due to the size itself and not to
    // a header that disagrees with it.
    Block::Write<qint32>(larger.data(), 0, larger.size());
    QVERIFY(!ProtocolModule_LoadParamBlock(&f.module, larger.constData(), larger.size()));
    QCOMPARE(Param(f)->GetDivider(), 115200u);
    QCOMPARE(Param(f)->GetSampleRate(), quint64(1152000));

    // A block of an older version (no line-wrap fields): the first capture
    // start writes their defaults and the tag.
    cUARTParam source;
    source.SetField(kBaudOffset, 19200);
    // Cutting the block at the tag offset leaves out the tag and what follows it; the header below
    // is then set to the shorter length.
    QByteArray older(reinterpret_cast<const char *>(source.Block()), kWrapTagOffset);
    Block::Write<qint32>(older.data(), 0, older.size());
    QVERIFY(ProtocolModule_LoadParamBlock(&f.module, older.constData(), older.size()));
    QCOMPARE(Param(f)->Field(kBaudOffset), 19200);
    // Loading leaves the tag at 0. The defaults appear with the run that follows, so the order of
    // these checks matters.
    QCOMPARE(Param(f)->Field(kWrapTagOffset), 0);
    f.Run(Words("t41"));
    QCOMPARE(Param(f)->Field(kWrapTagOffset), kWrapTag);
    QCOMPARE(Param(f)->Field(kDataLengthOffset), 2);
    QCOMPARE(int(Param(f)->Block()[kIdleWrapOffset]), 0);
    QCOMPARE(int(Param(f)->Block()[kPatternOnOffset]), 0);
}

void TestUARTModule::filter_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("shown"); // Tx row, Rx row, Tx break, Rx break

    // One letter a row, y for shown and n for hidden, in the order in which filter() captures
    // them.
    QTest::newRow("none") << 0 << "yyyy";
    QTest::newRow("Tx hides Tx character rows") << 1 << "nyyy";
    // The two choices are not mirror images: Tx leaves both breaks in view, while Rx hides the Tx
    // break too.
    QTest::newRow("Rx hides Rx rows and every break") << 2 << "ynnn";
}

void TestUARTModule::filter()
{
    QFETCH(int, channel);
    QFETCH(QString, shown);
    ProtocolBusFixture f(kReportedId);
    SetWrap(Param(f), Wrap{2, true});
    // The breaks fall at 2 + 20000 + 1 = 20003 and 20003 + 20000 + 1 = 40004. They become rows
    // because the idle/break wrap is on.
    f.Run(Words("t41 r42 +20000 tb +20000 rb +20000 t43"));
    QCOMPARE(RowTexts(f.store, RowText).mid(0, 4),
             (QStringList{"1|0|41 |A||2", "2|1|42 |B||3", "20003|2|Tx|||15", "40004|2|Rx|||15"}));
    // Drops the row of t43, so that the shown text has just the four letters of the data table.
    f.store.records.resize(4);
    quint8 *b = f.module.Filter()->Block();
    Block::Write<qint32>(b, kFilterChannelOffset, channel);
    b[kEnabledOffset] = channel != 0 ? 1 : 0;
    QCOMPARE(f.Shown(), shown);
    // Switched off, the channel stays but every row shows.
    b[kEnabledOffset] = 0;
    QCOMPARE(f.Shown(), QStringLiteral("yyyy"));
}

void TestUARTModule::storedFilterBlocks()
{
    ProtocolBusFixture f(kReportedId);
    // The pointer is taken once and used after each load, so the test also relies on a load
    // changing the filter in place and not replacing the object.
    cProtocolFilter *filter = f.module.Filter();
    QByteArray block(kFilterSize, '\0');
    Block::Write<qint32>(block.data(), 0, kFilterSize);
    block[kEnabledOffset] = 1;
    Block::Write<qint32>(block.data(), kFilterChannelOffset, 1);
    QVERIFY(ProtocolModule_LoadFilterBlock(&f.module, block.constData(), block.size()));
    QCOMPARE(static_cast<cUARTFilter *>(filter)->FilterChannel(), 1);

    // Another size: not loaded, the current block stays.
    QByteArray other(48, '\0');
    Block::Write<qint32>(other.data(), 0, 48);
    QVERIFY(!ProtocolModule_LoadFilterBlock(&f.module, other.constData(), other.size()));
    QCOMPARE(static_cast<cUARTFilter *>(filter)->FilterChannel(), 1);

    // A channel past the list: the filter is off.
    Block::Write<qint32>(block.data(), kFilterChannelOffset, 7);
    QVERIFY(ProtocolModule_LoadFilterBlock(&f.module, block.constData(), block.size()));
    QCOMPARE(static_cast<cUARTFilter *>(filter)->FilterChannel(), 0);
    QCOMPARE(int(filter->Block()[kEnabledOffset]), 0);
}

void TestUARTModule::hostileRecordsKeepRows()
{
    // Random words (every kind of record, any field) never crash the
    // decoder, and the next run decodes as if none had come.
    ProtocolBusFixture f(kReportedId);
    SetWrap(Param(f), Wrap{1, true, 0x0D, 0x0A});
    // The fixed seed gives the same noise each time, so a failing round can be repeated.
    QRandomGenerator random(1620);
    for (int round = 0; round < 20; ++round) {
        const QByteArray noise = ProtocolBusFixture::Noise(random, 4000);
        // Chunk sizes run from 1 to 64 bytes, so many cuts fall inside a word.
        f.RunInChunks(noise, 1 + random.bounded(64));
        for (const PAReportRecord &row : f.store.records)
            QVERIFY(row.values[StatusField].toInt() >= 0 && row.values[StatusField].toInt() <= 2);
    }
    // The row must start at tick 1 and hold just 41 42: no time, held character or open row of the
    // noise may reach into this run.
    f.Run(Words("t41 t42"));
    QCOMPARE(RowTexts(f.store, RowText), QStringList{"1|0|41 42 |AB||2"});
}

// The Q_OBJECT class is defined in a source file and not in a header, so its moc code has to be
// included below; without it the program would not link.
LUMIDEX_TEST_MAIN(TestUARTModule)
#include "TestUARTModule.moc"
