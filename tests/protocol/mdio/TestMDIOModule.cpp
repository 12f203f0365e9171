// The MDIO module through the module table: frames written in bus notation
// go through the decode entry (whole and cut into chunks), and the rows,
// statistics, blocks and filter are compared with what the frames mean.

#include "ProtocolBusFixture.h"
#include "TestSuites.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/mdio/core/MDIOLayout.h"
#include "protocol/mdio/core/cMDIOFilter.h"
#include "protocol/mdio/core/cMDIOParam.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace MDIOLayout;
namespace Block = ProtocolConfigBlock;

namespace {
// One tick in picoseconds: 1 / 50 MHz is 20 ns, or 20000 ps. RowText() divides by it, so expected
// rows can give small tick numbers instead of times.
constexpr qint64 kPsPerTick = 20000; // 50 MHz

// Bus notation, one firmware record per blank-separated token: "S" a start,
// "E" a frame end, "T" a turnaround error, "HH" a byte; "+" joins parts into
// one record ("S+60", "6D+E").
QByteArray Words(const QString &text)
{
    QByteArray bytes;
    // Repeated blanks make no extra records, so each token stands for exactly one record and one
    // tick.
    for (const QString &token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        quint32 data = 0;
        for (const QString &part : token.split(QLatin1Char('+'))) {
            // The letters are tested before the hexadecimal reading, so a lone "E" is a frame end;
            // the byte 0E has to be written with both digits.
            if (part == QLatin1String("S"))
                data |= kStartBit;
            else if (part == QLatin1String("E"))
                data |= kEndBit;
            else if (part == QLatin1String("T"))
                data |= kTaErrorBit;
            else
                data |= kValidBit | part.toUInt(nullptr, 16);
        }
        // The 1 in the top byte moves time on by one tick per record. A token's position is thus
        // its time: the first token is tick 1, and a frame after one of four records starts at
        // tick 5. The word is stored little-endian whatever the host's order.
        const quint32 word = qToLittleEndian((1u << 24) | data);
        bytes.append(reinterpret_cast<const char *>(&word), 4);
    }
    return bytes;
}

// A frame as its four bytes with a start on the first and an end on the last.
QString Frame(const QString &fourBytes)
{
    // "60 8A 79 6D" becomes "S+60 8A 79 6D+E". Start and end share records with bytes, so a frame
    // stays four ticks long.
    QStringList b = fourBytes.split(QLatin1Char(' '));
    b.first().prepend(QStringLiteral("S+"));
    b.last().append(QStringLiteral("+E"));
    return b.join(QLatin1Char(' '));
}

// A row as "tick|ST|OP|PHY|REG|data|error|flag": PHY as "%02X", data as
// "%04X", "-" for an empty value.
QString RowText(const PAReportRecord &row)
{
    QStringList cells{QString::number(row.time / kPsPerTick)};
    // Relies on the field numbers running without a gap from StField to ErrorField.
    for (int i = StField; i <= ErrorField; ++i) {
        // Emptiness is tested before the number is formatted, because toUInt() on an empty value
        // gives 0. Without the test, a row with no PHY would read "00" like a real PHY 0, and
        // missing data would read "0000".
        const QVariant &v = row.values[i];
        QString text = v.toString();
        if (!text.isEmpty() && i == PhyField)
            text = QString::number(v.toUInt(), 16).toUpper().rightJustified(2, QLatin1Char('0'));
        if (!text.isEmpty() && i == DataField)
            text = QString::number(v.toUInt(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
        cells << (text.isEmpty() ? QStringLiteral("-") : text);
    }
    // The row flag closes the text: 15 on the good rows in the tables below, 0 on rows with an
    // error.
    cells << QString::number(row.flags);
    return cells.join(QLatin1Char('|'));
}

// The cast is unchecked, so the fixture must have been made with kReportedId. The pointer is
// borrowed from the fixture's module.
cMDIOParam *Param(ProtocolBusFixture &f)
{
    return static_cast<cMDIOParam *>(f.module.Param());
}

cMDIOFilter *Filter(ProtocolBusFixture &f)
{
    return static_cast<cMDIOFilter *>(f.module.Filter());
}

// Runs the words whole, and cut into chunks (modes 3, 2 ..., 1, 0) of a few
// sizes; every cut must give the rows of the whole run.
QStringList RunAllWays(const QByteArray &words)
{
    // The whole run is the reference the chunked runs are held against; the caller then compares
    // it with the expected rows. A decoder that lost state at a chunk border would differ here.
    ProtocolBusFixture whole(kReportedId);
    whole.Run(words);
    const QStringList rows = RowTexts(whole.store, RowText);
    // Sizes are whole records of four bytes: 1, 2, 3 and 7 at a time. With 4 bytes, every gap
    // between two records becomes a chunk border.
    for (int chunk : {4, 8, 12, 28}) {
        // A new fixture for each size keeps the rows and the decoder state of one cut out of the
        // next.
        ProtocolBusFixture f(kReportedId);
        f.RunInChunks(words, chunk);
        // The message takes the place of the rows, so the caller's comparison fails and prints the
        // chunk size.
        if (RowTexts(f.store, RowText) != rows)
            return QStringList{QStringLiteral("chunks of %1 bytes read differently").arg(chunk)};
    }
    return rows;
}
} // namespace

class TestMDIOModule : public QObject
{
    Q_OBJECT

private slots:
    void decodesFrames_data();
    void decodesFrames();
    void statistics_data();
    void statistics();
    void configurationBlock_data();
    void configurationBlock();
    void defaultsAndDescriptor();
    void storedParameterFieldsOutOfRange_data();
    void storedParameterFieldsOutOfRange();
    void filter_data();
    void filter();
    void filterBlockSizes_data();
    void filterBlockSizes();
    void hostileRecordsKeepRows();
};

// The first two bytes hold ST (2 bits), OP (2), PHY (5), register or device (5) and turnaround
// (2); the next two are the data. So 60 8A = 01 10 00001 00010 10 is a read of PHY 1, register 2.
void TestMDIOModule::decodesFrames_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<QStringList>("rows");

    // 01 = ST 0b01, OP 0b10 (read), PHY bits 4-1 0; 0x60 = 0110 0000.
    QTest::newRow("clause 22 read of PHY 1, register 2")
        << Frame("60 8A 79 6D") << QStringList{"1|Clause22|Read|01|2|796D|-|15"};
    // The PHY number straddles the two bytes: 52 FE = 01 01 00101 11111 10, so three of its bits
    // come from 52 and two from FE.
    QTest::newRow("clause 22 write, register 1F")
        << Frame("52 FE 12 34") << QStringList{"1|Clause22|Write|05|1F|1234|-|15"};
    // OP is judged within its clause. In Clause 22, 40 (OP 0) reads "Unknown", but 70 (OP 3)
    // leaves the field empty; in Clause 45 the same two codes mean address and read.
    QTest::newRow("clause 22 OP 0 is unknown, OP 3 empty")
        << Frame("40 06 00 01") + " " + Frame("70 06 00 02")
        << QStringList{"1|Clause22|Unknown|00|1|0001|-|15", "5|Clause22|-|00|1|0002|-|15"};
    QTest::newRow("clause 45 address to PMD/PMA")
        << Frame("00 86 00 00") << QStringList{"1|Clause45|Address|01|DEVTYPE: PMD/PMA|0000|-|15"};
    // OP 2 is a read in Clause 22 but a read with increment in Clause 45, where a plain read is OP
    // 3. The second header, 30 96, has device 00101 = 5.
    QTest::newRow("clause 45 read increment and read")
        << Frame("20 86 AB CD") + " " + Frame("30 96 00 01")
        << QStringList{"1|Clause45|Read Inc.|01|DEVTYPE: PMD/PMA|ABCD|-|15",
                       "5|Clause45|Read|01|DEVTYPE: DTE XS|0001|-|15"};
    // 9E holds device 00111 = 7, which has no name in the decoder's list, so the bare number is
    // shown without "DEVTYPE".
    QTest::newRow("clause 45 device 7 shows its number")
        << Frame("10 9E 00 05") << QStringList{"1|Clause45|Write|01|7|0005|-|15"};
    QTest::newRow("ST 2 and 3: no ST text, OP unknown")
        << Frame("A0 8A 00 01") + " " + Frame("F0 8A 00 02")
        << QStringList{"1|-|Unknown|01|2|0001|-|15", "5|-|Unknown|01|2|0002|-|15"};
    // The row takes the time of the start record, tick 1, not that of the first byte at tick 2.
    QTest::newRow("start and end on records of their own")
        << "S 60 8A 79 6D E" << QStringList{"1|Clause22|Read|01|2|796D|-|15"};
    // A short frame shows only what its bytes hold; the last frame's bytes
    // must not reappear.
    QTest::newRow("three bytes after a whole frame")
        << Frame("60 8A 79 6D") + " S+52 FE 12+E"
        << QStringList{"1|Clause22|Read|01|2|796D|-|15", "5|Clause22|Write|05|1F|-|Length|0"};
    // One byte is enough for ST and OP only. The PHY number needs the top bits of the second byte,
    // so the field stays empty instead of showing half a number.
    QTest::newRow("one byte") << Frame("60 8A 79 6D") + " S+52+E"
                              << QStringList{"1|Clause22|Read|01|2|796D|-|15",
                                             "5|Clause22|Write|-|-|-|Length|0"};
    // The first four bytes are still decoded; the extra one changes only the error text and the
    // flag.
    QTest::newRow("five bytes") << "S+60 8A 79 6D 00+E" << QStringList{"1|Clause22|Read|01|2|796D|Length|0"};
    QTest::newRow("end without bytes gives no row")
        << "S E " + Frame("60 8A 79 6D") << QStringList{"3|Clause22|Read|01|2|796D|-|15"};
    // After a turnaround error the header is a row, the data word another.
    QTest::newRow("TA error on byte 2's record")
        << "S+60 8A T+79 6D+E" << QStringList{"1|Clause22|Read|-|-|-|TA|0", "1|-|-|-|-|796D|TA|0"};
    // The bytes before the error make the header row, and the byte on the error's own record
    // already belongs to the rest. That rest is 8A 79 6D, whose last two bytes give 796D. Both
    // rows carry the frame's start time.
    QTest::newRow("TA error on byte 1's record: the rest's last word")
        << "S+60 T+8A 79 6D+E" << QStringList{"1|Clause22|Read|-|-|-|TA|0", "1|-|-|-|-|796D|TA|0"};
    QTest::newRow("second TA error of a frame is not acted on")
        << "S+60 8A T+79 T+6D+E" << QStringList{"1|Clause22|Read|-|-|-|TA|0", "1|-|-|-|-|796D|TA|0"};
    // No byte came before the error, so there is no header row, and the rest 60 8A 79 6D leaves
    // only its last word.
    QTest::newRow("TA error before any byte: the rest is the frame's word")
        << "S T+60 8A 79 6D+E" << QStringList{"1|-|-|-|-|796D|TA|0"};
    QTest::newRow("next frame after a TA frame is whole again")
        << "S+60 8A T+79 6D+E " + Frame("60 8A 00 01")
        << QStringList{"1|Clause22|Read|-|-|-|TA|0", "1|-|-|-|-|796D|TA|0", "5|Clause22|Read|01|2|0001|-|15"};
    // The four records ahead of the frame take ticks 1 to 4 and give no row, which puts the real
    // frame at tick 5.
    QTest::newRow("lone ends, TA bits and bytes outside a frame")
        << "E T 11 22+E " + Frame("60 8A 79 6D") + " E T" << QStringList{"5|Clause22|Read|01|2|796D|-|15"};
    // A row is made when the frame ends, so the two bytes still waiting at the end of the run are
    // dropped.
    QTest::newRow("frame open at the run's end gives no row")
        << Frame("60 8A 79 6D") + " S+60 8A" << QStringList{"1|Clause22|Read|01|2|796D|-|15"};
}

void TestMDIOModule::decodesFrames()
{
    QFETCH(QString, bus);
    QFETCH(QStringList, rows);
    QCOMPARE(RunAllWays(Words(bus)), rows);
}

void TestMDIOModule::statistics_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<QStringList>("expected");

    // Each entry reads name:frames/data bytes. Two reads with one 16-bit word each give 2/4, and
    // every PHY seen adds a group of nine rows after the bus row.
    const QStringList phy3TwoReads{
        "MDIO Bus:0/0", "PHYADDR: 03:2/4", " PHYADDR:2/0", " Data/Address:0/4", " Data:0/4",
        " Address:0/0", "Read:2/4",        "Write:0/0",    "Address:0/0",       "Read Inc.:0/0",
    };
    QTest::newRow("two reads of PHY 3") << Frame("61 8A 00 01") + " " + Frame("61 8A 00 02") << phy3TwoReads;
    // The word of an address frame counts under " Address", that of the read increment under "
    // Data", so PHY 0 has two bytes in each. 6F 8A is a read of PHY 11111 = 1F and opens the
    // second group.
    QTest::newRow("groups in first-seen order, clause 45 operations")
        << Frame("00 06 00 01") + " " + Frame("20 06 00 02") + " " + Frame("6F 8A 00 03")
        << QStringList{"MDIO Bus:0/0",      "PHYADDR: 00:2/4", " PHYADDR:2/0",    " Data/Address:0/4",
                       " Data:0/2",         " Address:0/2",    "Read:0/0",        "Write:0/0",
                       "Address:1/2",       "Read Inc.:1/2",   "PHYADDR: 1F:1/2", " PHYADDR:1/0",
                       " Data/Address:0/2", " Data:0/2",       " Address:0/0",    "Read:1/2",
                       "Write:0/0",         "Address:0/0",     "Read Inc.:0/0"};
    // A TA frame counts once by its header, and not at all without byte 1;
    // no group of a PHY the data word would make.
    QTest::newRow("TA frames count by their header")
        << "S+61 8A T+79 6D+E S+52 T+FE 12 34+E"
        << QStringList{"MDIO Bus:0/0", "PHYADDR: 03:1/2", " PHYADDR:1/0", " Data/Address:0/2",
                       " Data:0/2",    " Address:0/0",    "Read:1/2",     "Write:0/0",
                       "Address:0/0",  "Read Inc.:0/0"};
    // The single byte 61 does not hold the whole PHY number, so that frame is not counted. The
    // second frame has its header and counts once, but with 0 bytes, since 79 is only half a data
    // word.
    QTest::newRow("short frames count by the header they hold")
        << "S+61+E S+61 8A 79+E"
        << QStringList{"MDIO Bus:0/0", "PHYADDR: 03:1/0", " PHYADDR:1/0", " Data/Address:0/0",
                       " Data:0/0",    " Address:0/0",    "Read:1/0",     "Write:0/0",
                       "Address:0/0",  "Read Inc.:0/0"};
}

void TestMDIOModule::statistics()
{
    QFETCH(QString, bus);
    QFETCH(QStringList, expected);
    ProtocolBusFixture f(kReportedId);
    f.Run(Words(bus));
    const StatRowList rows = f.Stats();
    QCOMPARE(StatTreeText(rows), expected);
    // The bus row keeps the number of groups. Nineteen rows less the bus row are 18, which at nine
    // a group makes two PHYs.
    QCOMPARE(int(rows[0].secondId), (int(rows.size()) - 1) / kGroupRows);
    // A new run starts from the bus row alone.
    f.Run(Words("S E"));
    // The second run has a start and an end but no bytes, so whatever remained in the table would
    // have to come from the first run.
    QCOMPARE(StatTreeText(f.Stats()), QStringList{"MDIO Bus:0/0"});
}

void TestMDIOModule::configurationBlock_data()
{
    QTest::addColumn<int>("mdc");
    QTest::addColumn<int>("mdio");
    QTest::addColumn<bool>("bypass");
    QTest::addColumn<int>("option");

    // Option bit 6 is set in all three cases, and the bypass adds bit 4: 0x40 + 0x10 = 0x50.
    QTest::newRow("defaults") << 0 << 1 << true << 0x50;
    QTest::newRow("without bypass") << 0 << 1 << false << 0x40;
    QTest::newRow("other channels") << 7 << 33 << true << 0x50;
}

void TestMDIOModule::configurationBlock()
{
    QFETCH(int, mdc);
    QFETCH(int, mdio);
    QFETCH(bool, bypass);
    QFETCH(int, option);
    ProtocolBusFixture f(kReportedId);
    cMDIOParam *p = Param(f);
    p->SetMdcChannel(mdc);
    p->SetMdioChannel(mdio);
    p->SetBypassTaError(bypass);
    QByteArray out;
    // The number passed in must leave no trace: the expected block is zero except for the two
    // channel bytes and the option byte.
    QCOMPARE(ProtocolModule_BuildConfigBlock(&f.module, 0x12349878u, &out), kConfigSize);
    QByteArray expected(kConfigSize, '\0');
    expected[kConfigMdcOffset] = char(mdc);
    expected[kConfigMdioOffset] = char(mdio);
    expected[kConfigOptionOffset] = char(option);
    QCOMPARE(out, expected);
}

void TestMDIOModule::defaultsAndDescriptor()
{
    ProtocolBusFixture f(kReportedId);
    QVERIFY(f.selected);
    const quint8 *b = Param(f)->Block();
    QCOMPARE(Param(f)->BlockSize(), kParamSize);
    QCOMPARE(Block::Read<qint32>(b, 0), kParamSize);
    QCOMPARE(Block::Read<qint32>(b, 4), kReportedId);
    QCOMPARE(int(b[8]), 0);
    QCOMPARE(int(Block::Read<quint16>(b, 10)), 1600);
    // The same 50 MHz that kPsPerTick is based on; expected ticks would shift if this default
    // changed.
    QCOMPARE(Block::Read<quint64>(b, 16), quint64(50000000));
    QCOMPARE(int(b[28]), 1);
    QCOMPARE(Block::Read<quint64>(b, 32), ~quint64(0));
    QCOMPARE(Block::Read<quint64>(b, 40), ~quint64(0));
    // Only the low four bits are compared; the upper half of this byte is left open.
    QCOMPARE(int(b[48] & 0x0F), 1);
    QCOMPARE(Block::Read<qint32>(b, kOptionBitOffset), 6);
    QCOMPARE(Block::Read<qint32>(b, kMdcChannelOffset), 0);
    QCOMPARE(Block::Read<qint32>(b, kMdioChannelOffset), 1);
    QCOMPARE(int(b[kBypassOffset]), 1);
    // These bytes are read together with the bypass byte as one 32-bit word, so anything but zero
    // here would change the stored setting.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(b) + 413, 3), QByteArray(3, '\0'));

    Param(f)->SetMdcChannel(5);
    // A channel above 255 shows that the descriptor keeps channels in 16 bits. The setter passes
    // 300 on unchanged; the range limit tested further down applies to loaded blocks.
    Param(f)->SetMdioChannel(300);
    // Filled with 0x55 so that a byte the call leaves untouched cannot pass for the zero expected
    // there. The name buffer is filled with x for the same reason.
    QByteArray d(cProtocolParam::kBusDescriptorSize, '\x55');
    char name[4] = {'x', 'x', 'x', 'x'};
    QCOMPARE(ProtocolModule_WriteBusDescriptor(&f.module, d.data(), d.size(), name, 0), 1);
    QByteArray expected(cProtocolParam::kBusDescriptorSize, '\0');
    expected[0] = 1;
    Block::Write<quint32>(expected.data(), 5, 0x65543210u);
    Block::Write<quint32>(expected.data(), 9, 26);
    expected[13] = 1;
    Block::Write<quint16>(expected.data(), 14, 1);
    Block::Write<quint16>(expected.data(), 16, 5);
    Block::Write<quint16>(expected.data(), 18, 300);
    Block::Write<quint16>(expected.data(), 272, 2);
    QCOMPARE(d, expected);
    // The explicit length of 4 brings the closing zero into the comparison.
    QCOMPARE(QByteArray(name, 4), QByteArray("MDI\0", 4));
    // One byte too few is refused as a whole, with 0 returned instead of 1.
    QByteArray shortBuffer(cProtocolParam::kBusDescriptorSize - 1, '\0');
    QCOMPARE(ProtocolModule_WriteBusDescriptor(&f.module, shortBuffer.data(), shortBuffer.size(), name, 0),
             0);
}

// A value out of range is replaced by the field's default, not moved to the nearest limit: option
// bit 8 becomes 6 rather than 7, and MDIO channel -3 becomes 1 rather than 0. The rows marked as
// kept sit on a limit of the range.
void TestMDIOModule::storedParameterFieldsOutOfRange_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<qint64>("loaded");

    QTest::newRow("option bit 8") << kOptionBitOffset << qint64(8) << qint64(6);
    QTest::newRow("option bit -1") << kOptionBitOffset << qint64(-1) << qint64(6);
    QTest::newRow("option bit 7 kept") << kOptionBitOffset << qint64(7) << qint64(7);
    QTest::newRow("MDC channel 128") << kMdcChannelOffset << qint64(128) << qint64(0);
    QTest::newRow("MDIO channel -3") << kMdioChannelOffset << qint64(-3) << qint64(1);
    QTest::newRow("MDIO channel 127 kept") << kMdioChannelOffset << qint64(127) << qint64(127);
    // The bypass byte is read as a 32-bit word with the zero bytes after it.
    QTest::newRow("bypass 2") << kBypassOffset << qint64(2) << qint64(1);
    QTest::newRow("bypass 0 kept") << kBypassOffset << qint64(0) << qint64(0);
}

void TestMDIOModule::storedParameterFieldsOutOfRange()
{
    QFETCH(int, offset);
    QFETCH(qint64, stored);
    QFETCH(qint64, loaded);
    ProtocolBusFixture f(kReportedId);
    QCOMPARE(f.LoadedField(offset, 4, stored, offset), loaded);
    // The other fields keep what the block held.
    QCOMPARE(Param(f)->Threshold(), 1600);
}

void TestMDIOModule::filter_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("shown");

    // Rows: C22 read PHY 3 reg 2 796D; C22 write PHY 1 reg 1F 1234; C45
    // address PHY 3 dev 1 0000; C45 read inc. PHY 1 dev 7 796D; C45 read PHY
    // 3 dev 3 0001; the two rows of a TA frame (a read header, then 796D):
    // they hold no PHY, so PHY conditions leave them.
    QTest::newRow("off") << ""
                         << "yyyyyyy";
    QTest::newRow("PHY 3 hidden") << "phy=3"
                                  << "nynynyy";
    // Not turns the condition round: rows with a different PHY are hidden. Rows without a PHY
    // match neither way and stay.
    QTest::newRow("PHY 3 kept with Not") << "phy=3 not"
                                         << "ynynyyy";
    QTest::newRow("register 1F read as hex") << "reg=1F"
                                             << "ynyyyyy";
    // The condition works on the device number, although the row shows "DEVTYPE: PMD/PMA" as text.
    QTest::newRow("device PMD/PMA as 1") << "reg=1"
                                         << "yynyyyy";
    QTest::newRow("device PCS as 3, Not") << "reg=3 not"
                                          << "nnnnyyy";
    QTest::newRow("data 796D hidden") << "data=796D"
                                      << "nyynyyn";
    // The two literals join into one string of seven letters. The sixth row, a failed frame's
    // header, has no data and so stays even under Not.
    QTest::newRow("data 796D kept with Not") << "data=796D not"
                                             << "ynnyny"
                                                "y";
    // OP is filled in on the failed frame's header row, so this setting hides it too, unlike the
    // PHY conditions. The read increment in the fourth row is a separate operation and stays.
    QTest::newRow("reads hidden, both clauses") << "read"
                                                << "nyyynny";
    QTest::newRow("read inc. hidden") << "readinc"
                                      << "yyynyyy";
    QTest::newRow("writes and addresses hidden") << "write address"
                                                 << "ynnyyyy";
    // Conditions add up, one match being enough: register 2 hides the first row, PHY 1 the second
    // and fourth, data 0 the third. The fifth row matches none of them.
    QTest::newRow("PHY, register and data together") << "phy=1 reg=2 data=0"
                                                     << "nnnnyyy";
}

void TestMDIOModule::filter()
{
    QFETCH(QString, setting);
    QFETCH(QString, shown);
    ProtocolBusFixture f(kReportedId);
    f.Run(Words(Frame("61 8A 79 6D") + " " + Frame("50 FE 12 34") + " " + Frame("01 86 00 00") + " " +
                Frame("20 9E 79 6D") + " " + Frame("31 8E 00 01") + " S+62 8A T+79 6D+E"));
    // Six frames give seven rows, as the failed one makes two. Checked first, because each letter
    // of the expected text stands for one row.
    QCOMPARE(int(f.store.records.size()), 7);
    cMDIOFilter *filter = Filter(f);
    {
        // Held while the block is changed, and released at the closing brace before Shown() puts
        // the filter to use.
        QMutexLocker lock(&filter->BlockLock());
        filter->SetEnabled(!setting.isEmpty());
        // One "not" applies to every condition of the setting. The word itself matches no branch
        // of the loop below and is skipped there.
        const bool notFlag = setting.contains(QLatin1String("not"));
        for (const QString &part : setting.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // The text after the equals sign, read as hexadecimal further down; for plain words
            // such as "read" it is empty and unused.
            const QString value = part.section(QLatin1Char('='), 1);
            if (part.startsWith(QLatin1String("phy=")))
                filter->SetCondition(cMDIOFilter::PhyCondition, true, value.toUInt(nullptr, 16), notFlag);
            else if (part.startsWith(QLatin1String("reg=")))
                filter->SetCondition(cMDIOFilter::RegCondition, true, value.toUInt(nullptr, 16), notFlag);
            else if (part.startsWith(QLatin1String("data=")))
                filter->SetCondition(cMDIOFilter::DataCondition, true, value.toUInt(nullptr, 16), notFlag);
            else if (part == QLatin1String("read"))
                filter->SetHide(cMDIOFilter::HideRead, true);
            else if (part == QLatin1String("readinc"))
                filter->SetHide(cMDIOFilter::HideReadInc, true);
            else if (part == QLatin1String("write"))
                filter->SetHide(cMDIOFilter::HideWrite, true);
            else if (part == QLatin1String("address"))
                filter->SetHide(cMDIOFilter::HideAddress, true);
        }
    }
    QCOMPARE(f.Shown(), shown);
}

// The size must be exactly 92: one byte more is refused just like one byte less.
void TestMDIOModule::filterBlockSizes_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("taken");

    QTest::newRow("92 bytes") << 92 << true;
    QTest::newRow("91 bytes") << 91 << false;
    QTest::newRow("93 bytes") << 93 << false;
    QTest::newRow("64 bytes") << 64 << false;
}

void TestMDIOModule::filterBlockSizes()
{
    QFETCH(int, size);
    QFETCH(bool, taken);
    ProtocolBusFixture f(kReportedId);
    QCOMPARE(Filter(f)->BlockSize(), kFilterSize);
    // The eight spare bytes keep the buffer larger than the size stated, and the size field agrees
    // with the argument. A refusal therefore rests on the size itself, not on a mismatch between
    // the two.
    QByteArray stored(size + 8, '\0');
    Block::Write<qint32>(stored.data(), 0, size);
    stored[kEnabledOffset] = 1;
    stored[kPhyOnOffset] = 1;
    QCOMPARE(Filter(f)->LoadBlock(stored.constData(), size), taken);
    // After a refusal the enabled byte of the offered block must not have got through, so the
    // filter is still off.
    QCOMPARE(Filter(f)->Enabled(), taken);
    // The filter's own size field stays at kFilterSize whether or not the block was taken.
    QCOMPARE(Block::Read<qint32>(Filter(f)->Block(), 0), kFilterSize);
}

void TestMDIOModule::hostileRecordsKeepRows()
{
    // A fixed seed gives the same 50 rounds on each run, so a failure can be repeated.
    QRandomGenerator random(49);
    const QByteArray frame = Words(Frame("60 8A 79 6D"));
    for (int round = 0; round < 50; ++round) {
        // The good frame goes first, where its row is known; nothing that follows may change or
        // remove it.
        QByteArray words = frame + ProtocolBusFixture::Noise(random, 1 + int(random.bounded(600)));
        // Random records of the four flags and bytes only, then a long frame.
        for (int i = 0; i < 300; ++i) {
            // The limit 0x1000 leaves the low 12 bits random: eight for the byte and four for the
            // flags. Starts, ends and turnaround errors then meet in orders that no real bus would
            // give.
            const quint32 word = qToLittleEndian((1u << 24) | quint32(random.bounded(0x1000)));
            words.append(reinterpret_cast<const char *>(&word), 4);
        }
        QStringList longFrame;
        // A frame of 1100 bytes, far beyond the four a good one has, to test how the decoder holds
        // bytes until the end arrives.
        for (int i = 0; i < 1100; ++i)
            longFrame << QStringLiteral("AA");
        longFrame.first() = QStringLiteral("S+00");
        longFrame.last() += QStringLiteral("+E");
        words += Words(longFrame.join(QLatin1Char(' ')));
        ProtocolBusFixture f(kReportedId);
        // Between 1 and 64 records at a time, 4 to 256 bytes, so chunk borders fall at changing
        // places but never inside a record.
        f.RunInChunks(words, 4 * (1 + int(random.bounded(64))));
        // Has to come before front(), which is undefined on an empty container.
        QVERIFY(!f.store.records.empty());
        QCOMPARE(RowText(f.store.records.front()), QStringLiteral("1|Clause22|Read|01|2|796D|-|15"));
        // The counts depend on the noise, so they are not compared; the call only has to get
        // through whatever the records left behind.
        f.Stats();
    }
}

LUMIDEX_TEST_GUILESS_MAIN(TestMDIOModule)
#include "TestMDIOModule.moc"
