// The DALI module through the module table: frames written in bus notation
// go through the decode entry, and the rows, statistics, blocks and filter
// are compared with what the frames mean.

#include "ProtocolBusFixture.h"
#include "TestSuites.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/dali/core/DALILayout.h"
#include "protocol/dali/core/DALITexts.h"
#include "protocol/dali/core/cDALIFilter.h"
#include "protocol/dali/core/cDALIParam.h"
#include "protocol/dali/core/cPADALI_FWData.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace DALILayout;
namespace Block = ProtocolConfigBlock;

namespace {
constexpr qint64 kPsPerTick = 20000; // 50 MHz

// Bus notation, one firmware record per blank-separated token: a byte "HH"
// (":eN" its error code), "E" an end alone (bit 8), "E2" an end on bit 9;
// "+" joins parts into one record ("90+E"); "@0" before a token: the record
// takes no tick (it has the time of the one before, or 0).
QByteArray Words(const QString &text)
{
    // Each token becomes one four-byte record, so the number of a token, counted from 1, is also
    // its tick as long as no "@0" appears before it. In "01 90+E 04+E" the answer is the third
    // token and its row starts at tick 3.
    QByteArray bytes;
    for (QString token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        quint32 ticks = 1;
        // The prefix has to go before the token is split at "+": "@090+E" becomes zero ticks and
        // "90+E".
        if (token.startsWith(QLatin1String("@0"))) {
            ticks = 0;
            token = token.mid(2);
        }
        quint32 data = 0;
        // The end marks are compared before the hex reading, so "E2" is always an end on bit 9 and
        // cannot stand for the byte E2. The compare is case-sensitive, so a lower-case "e2" would
        // be read as the byte.
        for (const QString &part : token.split(QLatin1Char('+'))) {
            if (part == QLatin1String("E"))
                data |= kEndBit;
            else if (part == QLatin1String("E2"))
                data |= kSecondEndBit;
            else {
                // Only the first two characters are the byte; an error suffix such as in "90:e2"
                // is read separately below. The mask keeps the code to two bits, 0 to 3.
                data |= kValidBit | part.left(2).toUInt(nullptr, 16);
                const int e = part.indexOf(QLatin1String(":e"));
                if (e > 0)
                    data |= quint32(part.mid(e + 2).toInt() & 3) << kErrorShift;
            }
        }
        // The tick count fills the top byte and the data bits lie below it. The conversion fixes
        // the byte order to little-endian whatever machine runs the test.
        const quint32 word = qToLittleEndian((ticks << 24) | data);
        bytes.append(reinterpret_cast<const char *>(&word), 4);
    }
    return bytes;
}

// A row as "tick|data|type|address|description|error|flag"; "-" for an
// empty value, line feeds as "/".
QString RowText(const PAReportRecord &row)
{
    // Row times are in picoseconds, so the division turns 60000 into tick 3.
    QStringList cells{QString::number(row.time / kPsPerTick)};
    // The loop relies on the field numbers from DataField to ErrorField following each other in
    // the order of the printed cells.
    for (int i = DataField; i <= ErrorField; ++i) {
        const QString v = row.values[i].toString();
        cells << (v.isEmpty() ? QStringLiteral("-") : QString(v).replace(QLatin1Char('\n'), QLatin1Char('/')));
    }
    cells << QString::number(row.flags);
    return cells.join(QLatin1Char('|'));
}

// The cast is unchecked, so the fixture must have been made with the DALI module's id. The same
// holds for Filter below.
cDALIParam *Param(ProtocolBusFixture &f)
{
    return static_cast<cDALIParam *>(f.module.Param());
}

cDALIFilter *Filter(ProtocolBusFixture &f)
{
    return static_cast<cDALIFilter *>(f.module.Filter());
}

// Joins three bytes, lowest first: A8 61 00 gives 0x61A8 = 25000. The result is not cut to 18
// bits, so stray bits above them make a compare fail. The casts to quint8 keep bytes from 0x80 up
// from being sign-extended.
quint32 Bits18(const QByteArray &b, int at)
{
    return quint8(b[at]) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16;
}

// The statistics as "top:count[child=count,...]" for the rows that counted.
QStringList StatText(const StatRowList &rows)
{
    // Rows with a zero count are left out, so the expected lists name only what counted, and an
    // empty list means nothing did.
    QStringList out;
    for (const PTC_STAT &top : rows) {
        QStringList children;
        for (const PTC_STAT &child : top.children)
            children << child.Name() + QLatin1Char('=') + QString::number(child.transactions);
        if (top.transactions > 0)
            out << top.Name() + QLatin1Char(':') + QString::number(top.transactions) + QLatin1Char('[') +
                       children.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    return out;
}
} // namespace

// Most slots make a fresh ProtocolBusFixture, feed it records built by Words and compare the
// stored rows as RowText strings. The parameter and filter tests instead reach the module's own
// objects through Param and Filter.
class TestDALIModule : public QObject
{
    Q_OBJECT

private slots:
    void decodesFrames_data();
    void decodesFrames();
    void chunkCutsReadTheSame();
    void tableTexts();
    void statistics_data();
    void statistics();
    void configurationBlock_data();
    void configurationBlock();
    void defaultsAndDescriptor();
    void storedParameterFieldsOutOfRange_data();
    void storedParameterFieldsOutOfRange();
    void filter_data();
    void filter();
    void storedFilterIsClampedOnLoad();
    void hostileRecordsKeepRows();
};

void TestDALIModule::decodesFrames_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<QStringList>("rows");

    // The row carries the time of its first byte. The short address is the first byte without its
    // lowest bit, 01 >> 1 = 0, and 0x90 is command 144.
    QTest::newRow("short address query, end with the last byte")
        << "01 90+E" << QStringList{"1|0190|Short Address|0|144_QUERY STATUS|-|9"};
    QTest::newRow("end alone on bit 9 reads the same")
        << "01 90 E2" << QStringList{"1|0190|Short Address|0|144_QUERY STATUS|-|9"};
    // The lines run from the lowest bit up: 0x04 has bit 2 set, so the third line is the 1.
    QTest::newRow("status answer: one line per bit")
        << "01 90+E 04+E"
        << QStringList{"1|0190|Short Address|0|144_QUERY STATUS|-|9", "3|04|-|-|0/0/1/0/0/0/0/0/(0x04h)|-|8"};
    // The lowest bit of the address byte is clear in FE, so the second byte is a power level and
    // not a command number.
    QTest::newRow("broadcast arc power")
        << "FE FE+E" << QStringList{"1|FEFE|Broadcast|all|Arc power level = 254|-|6"};
    // The type shows the whole address byte, 0x85 = 133, while the address column has the group
    // number, (0x85 >> 1) & 15 = 2.
    QTest::newRow("group command") << "85 05+E" << QStringList{"1|8505|Group (133)|2|5_RECALL MAX LEVEL|-|9"};
    // Special commands are numbered from 256 by their odd first bytes: (0xB7 - 0xA1) / 2 = 11
    // gives 267. The data byte 0B holds the address above its lowest bit, 0x0B >> 1 = 5.
    QTest::newRow("program short address shows the address")
        << "B7 0B+E" << QStringList{"1|B70B|Special CMD|-|267_PROGRAM SHORT ADDRESS = 5(05h)|-|13"};
    QTest::newRow("terminate") << "A1 00+E" << QStringList{"1|A100|Special CMD|-|256_TERMINATE = 0(00h)|-|13"};
    QTest::newRow("unknown addressing") << "A0 10+E" << QStringList{"1|A010|Unknown CMD|-|-|-|6"};
    QTest::newRow("level answer") << "01 A0+E FE+E"
                                  << QStringList{"1|01A0|Short Address|0|160_QUERY ACTUAL LEVEL|-|9",
                                                 "3|FE|-|-|level = 254/(0xFEh)|-|8"};
    // An answer has no address of its own and is read by the command before it. 0B fits the
    // pattern with a clear top bit and a set lowest bit; FF in the next row does not.
    QTest::newRow("short address answer in range")
        << "BB 00+E 0B+E"
        << QStringList{"1|BB00|Special CMD|-|269_QUERY SHORT ADDRESS = 0(00h)|-|13",
                       "3|0B|-|-|0AAAAAA1 = 00001011/(0x0Bh)|-|8"};
    QTest::newRow("short address answer out of range")
        << "BB 00+E FF+E"
        << QStringList{"1|BB00|Special CMD|-|269_QUERY SHORT ADDRESS = 0(00h)|-|13", "3|FF|-|-|MASK11111111/(0xFFh)|-|8"};
    QTest::newRow("DTR content answer stays raw")
        << "01 98+E 2A+E"
        << QStringList{"1|0198|Short Address|0|152_QUERY CONTENT DTR|-|9", "3|2A|-|-|Res = 42(0x2Ah)|-|8"};
    QTest::newRow("fade answer stays raw")
        << "01 A5+E 2A+E"
        << QStringList{"1|01A5|Short Address|0|165_QUERY FADE TIME / FADE RATE|-|9", "3|2A|-|-|Res = 42(0x2Ah)|-|8"};
    QTest::newRow("device type with its trailing blank")
        << "01 99+E 06+E"
        << QStringList{"1|0199|Short Address|0|153_QUERY DEVICE TYPE|-|9",
                       "3|06|-|-|device for light-emitting diodes (LED) /(0x06h)|-|8"};
    // The line for the missing text is kept, so the line feed still comes before the hex value.
    QTest::newRow("device type without text: an empty line")
        << "01 99+E 09+E"
        << QStringList{"1|0199|Short Address|0|153_QUERY DEVICE TYPE|-|9", "3|09|-|-|/(0x09h)|-|8"};
    // Only FF is expected as a yes; the next row takes another value, 12, and expects a no.
    QTest::newRow("compare answers yes")
        << "A9 00+E FF+E"
        << QStringList{"1|A900|Special CMD|-|260_COMPARE = 0(00h)|-|13", "3|FF|-|-|YES/(0xFFh)|-|8"};
    QTest::newRow("compare answers no")
        << "A9 00+E 12+E" << QStringList{"1|A900|Special CMD|-|260_COMPARE = 0(00h)|-|13", "3|12|-|-|NO/(0x12h)|-|8"};
    QTest::newRow("group answer")
        << "01 C0+E 85+E"
        << QStringList{"1|01C0|Short Address|0|192_QUERY GROUPS 0-7|-|9",
                       "3|85|-|-|not belonging to group, belonging to group1/(0x85h)|-|8"};
    QTest::newRow("answer after arc power reads command index = level")
        << "00 10+E 07+E"
        << QStringList{"1|0010|Short Address|0|Arc power level = 16|-|9", "3|07|-|-|Res = 7(0x07h)|-|8"};
    QTest::newRow("24-bit device special")
        << "C1 01 FF+E" << QStringList{"1|C101FF|Special CMD|-|INITIALISE (DEVICE) = 255(FFh)|-|13"};
    // The first byte gives the address as in 16-bit frames, 03 >> 1 = 1, but the command is named
    // from the third byte.
    QTest::newRow("24-bit device command") << "03 FE 30+E"
                                           << QStringList{"1|03FE30|Short Address|1|QUERY DEVICE STATUS|-|9"};
    // The middle byte is the instance, 2, and the last is its command, 0x62 = 98.
    QTest::newRow("24-bit instance command")
        << "05 02 62+E" << QStringList{"1|050262|Short Address|2|98_ENABLE INSTANCE = 2|-|9"};
    QTest::newRow("24-bit odd group address is special addressing")
        << "83 61 02+E" << QStringList{"1|836102|Special CMD|-|-|-|13"};
    QTest::newRow("24-bit DTR1/DTR0") << "C7 05 07+E" << QStringList{"1|C70507|Special CMD|-|DTR1 = 5, DTR0 = 7|-|13"};
    // The frame still gives a row, with type and address empty. The opcode 2 has no name here, so
    // only its number and an underscore are shown.
    QTest::newRow("24-bit of no known addressing") << "A0 01 02+E" << QStringList{"1|A00102|-|-|2_ = 1|-|0"};
    // After a 24-bit frame the answer is not read by that frame's command, so the value stays raw.
    // It starts at tick 4 because three records came before it.
    QTest::newRow("answer after a 24-bit frame reads command 0")
        << "03 FE 30+E 07+E"
        << QStringList{"1|03FE30|Short Address|1|QUERY DEVICE STATUS|-|9", "4|07|-|-|Res = 7(0x07h)|-|8"};
    // Both bytes carry error code 2, and its text is added once per byte without a separator. The
    // flag is 6 in place of the 9 the same frame has without errors.
    QTest::newRow("errors concatenate and colour the row")
        << "01:e2 90:e2+E"
        << QStringList{"1|0190|Short Address|0|144_QUERY STATUS|Forward FrameForward Frame|6"};
    // The frame of four bytes is dropped whole, and the next one must start cleanly at tick 5. No
    // usable command precedes the 05, so it is shown raw.
    QTest::newRow("four bytes give no row") << "01 02 03 04+E 05+E" << QStringList{"5|05|-|-|Res = 5(0x05h)|-|8"};
    // The lone end still uses up its tick, which puts the following byte at tick 2.
    QTest::newRow("end without a byte gives no row") << "E 05+E" << QStringList{"2|05|-|-|Res = 5(0x05h)|-|8"};
    QTest::newRow("frame open at the end gives no row") << "01 90+E 02" << QStringList{
        "1|0190|Short Address|0|144_QUERY STATUS|-|9"};
    // The first frame at time 0 is a row (the last row time starts at 0);
    // a second frame starting at the same time is the same frame again.
    QTest::newRow("frame at time 0 and its duplicate")
        << "@001 @090+E @002 @090+E 03 90+E"
        << QStringList{"0|0190|Short Address|0|144_QUERY STATUS|-|9", "1|0390|Short Address|1|144_QUERY STATUS|-|9"};
}

void TestDALIModule::decodesFrames()
{
    QFETCH(QString, bus);
    QFETCH(QStringList, rows);
    // A new fixture for each row keeps the last command and the time of an earlier row from
    // affecting how this one is read.
    ProtocolBusFixture f(kReportedId);
    QVERIFY(f.selected);
    f.Run(Words(bus));
    QCOMPARE(RowTexts(f.store, RowText), rows);
}

void TestDALIModule::chunkCutsReadTheSame()
{
    // The six frames mix ends joined to the last byte, an end alone, an end on bit 9, answers, a
    // 24-bit frame and a byte with an error, so that cuts fall into different states of the
    // decoder.
    const QByteArray words = Words("01 90+E 04+E B7 0B E C1 01 FF+E2 FE FE+E 85:e1 05+E");
    ProtocolBusFixture whole(kReportedId);
    whole.Run(words);
    const QStringList expected = RowTexts(whole.store, RowText);
    QCOMPARE(expected.size(), 6);
    // Records are four bytes long, so 1, 3, 7 and 13 cut through them and 4 delivers one at a
    // time. Both a partial record and an open frame must survive from one call to the next.
    for (int chunk : {1, 3, 4, 7, 13}) {
        ProtocolBusFixture f(kReportedId);
        f.RunInChunks(words, chunk);
        QCOMPARE(RowTexts(f.store, RowText), expected);
    }
}

void TestDALIModule::tableTexts()
{
    using namespace DALITexts;
    // Plain hyphens, trailing blanks and the reserved codes as the tables hold them.
    QCOMPARE(CommandName(201), QStringLiteral("WRITE MEMORY LOCATION - NO REPLY"));
    QCOMPARE(DeviceSpecialName(0x21), QStringLiteral("WRITE MEMORY LOCATION - NO REPLY (DTR1, DTR0, data)"));
    QCOMPARE(CommandName(31), QStringLiteral("GO TO SCENE 15"));
    QCOMPARE(CommandName(191), QStringLiteral("QUERY SCENE 15 LEVEL"));
    QCOMPARE(CommandName(255), QStringLiteral("APPLICATION EXTENDED COMMANDS"));
    // Normal command names end at 255. Codes from 256 up are special commands and have to be asked
    // for through SpecialCommandName.
    QCOMPARE(CommandName(256), QString());
    // A reserved entry has code 0 and still takes its place in the table, so positions must not be
    // used as codes.
    QCOMPARE(SpecialCommandAt(15).code, 0);
    QCOMPARE(SpecialCommandAt(47).code, 287);
    QCOMPARE(SpecialCommandName(272), QStringLiteral("ENABLE DEVICE TYPE"));
    QCOMPARE(DeviceCommandName(0x1A), QStringLiteral("ADD TO DEVICE GROUPS 16-31 ( DTR2:DTR1 )"));
    QCOMPARE(DeviceCommandName(0x49), QString());
    QCOMPARE(InstanceCommandName(0x92), QStringLiteral("QUERY EVENT FILTER 16-23"));
    QCOMPARE(InstanceCommandName(200), QString());
    QCOMPARE(ErrorText(3), QStringLiteral("Backward Frame"));
    // Command indexes beyond the table read as unread answers.
    QCOMPARE(cPADALI_FWData::ResponseText(-1, 0x10), QStringLiteral("Res = 16(0x10h)"));
    // Neither -1 nor 299 may index the table; both fall back to the raw text.
    QCOMPARE(cPADALI_FWData::ResponseText(299, 0x10), QStringLiteral("Res = 16(0x10h)"));
}

void TestDALIModule::statistics_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<QStringList>("expected");

    // Children count by command and not by address, so 144 sent to addresses 0 and 1 gives 2. The
    // last frame counts twice, as CMD 5 under its address type and under Error. A0 10 has no known
    // addressing and counts nowhere.
    QTest::newRow("commands by addressing, answers, errors")
        << "01 90+E 04+E 03 90+E FE FE+E 85 05+E B7 0B+E A0 10+E 01:e3 05+E"
        << QStringList{"Short address:3[CMD 144=2,CMD 5=1]", "Group address:1[CMD 5=1]", "Broadcast:1[CMD 254=1]",
                       "Special command:1[CMD 267=1]", "Response:1[0x04h=1]", "Error:1[Error = 0x0105h=1]"};
    // Neither frame appears under an address type; the second is listed only because one of its
    // bytes has an error code.
    QTest::newRow("24-bit frames count only errors")
        << "03 FE 30+E C1 00 00:e1+E" << QStringList{"Error:1[Error = 0xC10000h=1]"};
    QTest::newRow("dropped frames count nothing") << "01 02 03 04+E E" << QStringList{};
}

void TestDALIModule::statistics()
{
    QFETCH(QString, bus);
    QFETCH(QStringList, expected);
    ProtocolBusFixture f(kReportedId);
    f.Run(Words(bus));
    const StatRowList rows = f.Stats();
    // The row count is fixed, so types that never occurred are present with a count of zero.
    QCOMPARE(int(rows.size()), int(PositionCount));
    QCOMPARE(rows[0].Name(), QStringLiteral("Short address"));
    QCOMPARE(rows[5].Name(), QStringLiteral("Error"));
    QCOMPARE(StatText(rows), expected);
    // A second run starts from the six empty rows.
    f.Run(Words("FE FE+E"));
    // Anything left over from the first run would show here as further entries.
    QCOMPARE(StatText(f.Stats()), QStringList{"Broadcast:1[CMD 254=1]"});
}

void TestDALIModule::configurationBlock_data()
{
    QTest::addColumn<bool>("rs485");
    QTest::addColumn<int>("polarity");
    QTest::addColumn<quint64>("sampleRate");
    QTest::addColumn<quint32>("bitRate");
    QTest::addColumn<int>("channel");
    QTest::addColumn<quint32>("half");
    QTest::addColumn<quint32>("quarter");
    QTest::addColumn<int>("mode");

    // One bit lasts 50,000,000 / 1000 = 50000 samples, so half a bit is 25000 and a quarter is
    // 12500.
    QTest::newRow("defaults") << false << 0 << quint64(50000000) << 1000u << 0 << 25000u << 12500u << 0x40;
    // The port has the fixed channel 14, which replaces the selected channel 0 in the block.
    QTest::newRow("RS-485 port") << true << 0 << quint64(50000000) << 1000u << 14 << 25000u << 12500u << 0x40;
    // Inverting the line adds 0x08 to the mode byte and changes nothing else.
    QTest::newRow("inverted line") << false << 1 << quint64(50000000) << 1000u << 0 << 25000u << 12500u << 0x48;
    // The divisions drop the remainder: 1,000,000 / 1200 is 833 samples per bit, so half is 416
    // and a quarter 208.
    QTest::newRow("page rates: 1 MHz, 1200 bit/s") << false << 0 << quint64(1000000) << 1200u << 0 << 416u << 208u
                                                   << 0x40;
}

void TestDALIModule::configurationBlock()
{
    QFETCH(bool, rs485);
    QFETCH(int, polarity);
    QFETCH(quint64, sampleRate);
    QFETCH(quint32, bitRate);
    QFETCH(int, channel);
    QFETCH(quint32, half);
    QFETCH(quint32, quarter);
    QFETCH(int, mode);
    ProtocolBusFixture f(kReportedId);
    cDALIParam *p = Param(f);
    p->SetPortFlag(rs485);
    p->SetPolarity(polarity);
    p->SetSampleRate(sampleRate);
    p->SetDivider(bitRate);
    QByteArray out;
    QCOMPARE(ProtocolModule_BuildConfigBlock(&f.module, 0x12349878u, &out), kConfigSize);
    QCOMPARE(out.size(), kConfigSize);
    QCOMPARE(int(quint8(out[kConfigChannelOffset])), channel);
    QCOMPARE(Bits18(out, kConfigHalfBitOffset), half);
    QCOMPARE(Bits18(out, kConfigQuarterBitOffset), quarter);
    QCOMPARE(int(quint8(out[kConfigModeOffset])), mode);
    // The bytes checked above are blanked: the channel at 8, three bytes each from 137 and 140,
    // and the mode at 143. Whatever remains must be zero, so a value written to a wrong place is
    // found.
    QByteArray rest = out;
    for (int i : {8, 137, 138, 139, 140, 141, 142, 143})
        rest[i] = 0;
    QCOMPARE(rest, QByteArray(kConfigSize, '\0'));
}

void TestDALIModule::defaultsAndDescriptor()
{
    ProtocolBusFixture f(kReportedId);
    const quint8 *b = Param(f)->Block();
    // The block begins with its own size, followed by the module id.
    QCOMPARE(Block::Read<qint32>(b, 0), kParamSize);
    QCOMPARE(Block::Read<qint32>(b, 4), kReportedId);
    QCOMPARE(int(b[8]), 0);
    QCOMPARE(int(Block::Read<qint16>(b, 10)), 1600);
    QCOMPARE(Block::Read<quint64>(b, 16), quint64(50000000));
    QCOMPARE(Block::Read<quint32>(b, 24), 1000u);
    QCOMPARE(int(b[28]), 1);
    QCOMPARE(Block::Read<quint64>(b, 32), ~quint64(0));
    QCOMPARE(Block::Read<quint64>(b, 40), ~quint64(0));
    QCOMPARE(int(b[48] & 0x0F), 1);
    QCOMPARE(Block::Read<qint32>(b, kModeBitOffset), 6);
    QCOMPARE(Block::Read<qint32>(b, kPolarityOffset), 0);
    QCOMPARE(Block::Read<qint32>(b, kChannelOffset), 0);
    QCOMPARE(Block::Read<qint32>(b, kShownRateOffset), 1000);
    // The effective rate is the sample rate divided by the bit rate, 50,000,000 / 1000.
    QCOMPARE(Param(f)->EffectiveRate(), quint64(50000));

    Param(f)->SetChannel(5);
    // Eight spare bytes filled with 0xEE lie behind the part handed over; the first of them must
    // be unchanged after the call.
    quint8 descriptor[cProtocolParam::kBusDescriptorSize + 8];
    std::memset(descriptor, 0xEE, sizeof(descriptor));
    char name[8];
    std::memset(name, 0x55, sizeof(name));
    QCOMPARE(ProtocolModule_WriteBusDescriptor(&f.module, descriptor, cProtocolParam::kBusDescriptorSize, name, 0), 1);
    QCOMPARE(int(descriptor[0]), 1);
    QCOMPARE(Block::Read<quint32>(descriptor, 1), 5u);
    QCOMPARE(Block::Read<quint64>(descriptor, 5), quint64(0x08AD6538));
    QCOMPARE(int(descriptor[13]), 1);
    QCOMPARE(Block::Read<quint16>(descriptor, 14), quint16(17));
    QCOMPARE(Block::Read<quint16>(descriptor, 16), quint16(5));
    QCOMPARE(Block::Read<quint16>(descriptor, 272), quint16(1));
    QCOMPARE(int(descriptor[cProtocolParam::kBusDescriptorSize]), 0xEE);
    // The name cell holds four bytes: the bus name is cut, its end kept.
    QCOMPARE(QByteArray(name), QByteArray("DAL"));
    // The first byte behind the four-byte name cell must still have the filler value, which shows
    // that the longer name was not written past the cell.
    QCOMPARE(int(quint8(name[4])), 0x55);
    Param(f)->SetPortFlag(true);
    // The last field checked above lies at 272 and takes two bytes, so a buffer of 273 cannot hold
    // it and the call returns 0.
    QCOMPARE(ProtocolModule_WriteBusDescriptor(&f.module, descriptor, 273, name, 0), 0);
    QCOMPARE(ProtocolModule_WriteBusDescriptor(&f.module, descriptor, cProtocolParam::kBusDescriptorSize, name, 0), 1);
    // The port's channel 14 takes the place of channel 5, as it does in the configuration block.
    QCOMPARE(Block::Read<quint16>(descriptor, 16), quint16(14));
    QCOMPARE(ProtocolModule_CodeName(&f.module, 3), QString());
}

void TestDALIModule::storedParameterFieldsOutOfRange_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<qint64>("loaded");

    // Polarity knows only 0 and 1; a value on either side falls back to 0.
    QTest::newRow("polarity 2") << kPolarityOffset << 4 << qint64(2) << qint64(0);
    QTest::newRow("polarity -1") << kPolarityOffset << 4 << qint64(-1) << qint64(0);
    // A channel out of range goes back to the default 0 and is not moved to the nearest valid
    // channel.
    QTest::newRow("channel 128") << kChannelOffset << 4 << qint64(128) << qint64(0);
    QTest::newRow("channel -3") << kChannelOffset << 4 << qint64(-3) << qint64(0);
    QTest::newRow("sample rate 0") << int(Block::SampleRateOffset) << 8 << qint64(0) << qint64(50000000);
    // A rate that is too high is likewise replaced by the 50 MHz default and not cut to a limit.
    QTest::newRow("sample rate 250 MHz") << int(Block::SampleRateOffset) << 8 << qint64(250000000)
                                         << qint64(50000000);
    // The counterpart to the rows above: a valid value must pass through loading unchanged.
    QTest::newRow("polarity 1 is kept") << kPolarityOffset << 4 << qint64(1) << qint64(1);
}

void TestDALIModule::storedParameterFieldsOutOfRange()
{
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(qint64, stored);
    QFETCH(qint64, loaded);
    ProtocolBusFixture f(kReportedId);
    cDALIParam source;
    // Values that differ from the defaults show that loading repairs only the bad field and does
    // not reset the whole block.
    source.SetChannel(7);
    source.SetThreshold(2500);
    // In the channel rows the stored channel is the bad field, so polarity takes over as the one
    // that must be kept.
    if (offset == kChannelOffset)
        source.SetPolarity(1);
    // The value is written straight into the block, so that the setters play no part and only the
    // loading code deals with it.
    quint8 *b = source.Block();
    if (width == 4)
        Block::Write<qint32>(b, offset, qint32(stored));
    else
        Block::Write<quint64>(b, offset, quint64(stored));
    QVERIFY(ProtocolModule_LoadParamBlock(&f.module, b, kParamSize));
    const quint8 *after = Param(f)->Block();
    QCOMPARE(width == 4 ? qint64(Block::Read<qint32>(after, offset)) : qint64(Block::Read<quint64>(after, offset)),
             loaded);
    // The other fields are kept.
    QCOMPARE(Param(f)->Threshold(), 2500);
    if (offset != kChannelOffset)
        QCOMPARE(Param(f)->Channel(), 7);
    else
        QCOMPARE(Param(f)->Polarity(), 1);
}

void TestDALIModule::filter_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("shown");

    // Rows: short 144, answer, 24-bit unknown addressing, group 5, broadcast
    // arc 254, special 267, 24-bit instance opcode 160 to short address 2.
    QTest::newRow("disabled") << "" << "yyyyyyy";
    // The first number is the kind, whose set bits mark absent bounds. With 7 only the low address
    // is left, so 85, FE and B7 are hidden and the 0 given as high address does not count. The
    // 24-bit frame starting with A0 stays.
    QTest::newRow("address from 0x80 up") << "cond 7 80 0 0 0" << "yyynnny";
    QTest::newRow("command 160 also hides instance opcode 160") << "cmd 160" << "yyyyyyn";
    QTest::newRow("commands 144 and 267") << "cmd 144 267" << "nyyyyny";
    // Hiding by type also takes the 24-bit frame to short address 2, since its type is the same.
    QTest::newRow("short addresses") << "hide 0" << "nyyyyyn";
    QTest::newRow("groups") << "hide 1" << "yyynyyy";
    QTest::newRow("broadcast") << "hide 2" << "yyyynyy";
    QTest::newRow("special") << "hide 3" << "yyyyyny";
    // Two rows have no type, the answer and the 24-bit frame of unknown addressing, and both go.
    QTest::newRow("empty type") << "hide 4" << "ynnyyyy";
    // Kind 0 uses all four bounds, and both address and data must match. Only 01 90 does.
    QTest::newRow("address 00-10 and data 90 exactly") << "cond 0 0 10 90 90" << "nyyyyyy";
    QTest::newRow("a kind with every bound absent holds for nothing") << "cond 15 0 0 0 0" << "yyyyyyy";
}

void TestDALIModule::filter()
{
    QFETCH(QString, setting);
    QFETCH(QString, shown);
    ProtocolBusFixture f(kReportedId);
    f.Run(Words("01 90+E 04+E A0 01 02+E 85 05+E FE FE+E B7 0B+E 05 02 A0+E"));
    // The positions in the "shown" strings depend on exactly these seven rows, one letter for
    // each.
    QCOMPARE(f.store.records.size(), 7);
    cDALIFilter *filter = Filter(f);
    const QStringList words = setting.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // An empty setting leaves the filter as the fixture made it, which is the disabled case.
    if (!words.isEmpty()) {
        filter->SetEnabled(true);
        if (words[0] == QLatin1String("cond")) {
            cDALIFilter::Condition c;
            // The kind is written in decimal and the four bounds after it in hex.
            c.kind = quint8(words[1].toInt());
            c.lowAddress = quint8(words[2].toInt(nullptr, 16));
            c.highAddress = quint8(words[3].toInt(nullptr, 16));
            c.lowData = quint8(words[4].toInt(nullptr, 16));
            c.highData = quint8(words[5].toInt(nullptr, 16));
            filter->SetConditions({c});
        } else if (words[0] == QLatin1String("cmd")) {
            std::vector<int> commands;
            for (int i = 1; i < words.size(); ++i)
                commands.push_back(words[i].toInt());
            filter->SetCommands(commands);
        } else {
            filter->SetHideFlag(words[1].toInt(), true);
        }
    }
    // The filter was set after the run, so it acts on rows already stored and needs no second
    // decoding.
    QCOMPARE(f.Shown(), shown);
}

void TestDALIModule::storedFilterIsClampedOnLoad()
{
    ProtocolBusFixture f(kReportedId);
    std::vector<quint8> stored(kFilterSize, 0);
    quint8 *b = stored.data();
    Block::Write<qint32>(b, 0, kFilterSize);
    b[kEnabledOffset] = 1;
    // Both counts claim more entries than the block has room for, so loading must limit them
    // before it reads the lists.
    b[kConditionCountOffset] = 200;
    Block::Write<quint16>(b, kCommandCountOffset, 60000);
    // Valid even numbers alternate with values from 5001 up, so bad entries have to be skipped one
    // by one without ending the list.
    for (int i = 0; i < kCommandListRoom; ++i)
        Block::Write<qint32>(b, kCommandListOffset + 4 * i, i % 2 ? 5000 + i : i);
    Block::Write<qint32>(b, kCommandListOffset, -7);
    QVERIFY(ProtocolModule_LoadFilterBlock(&f.module, b, kFilterSize));
    cDALIFilter *filter = Filter(f);
    QCOMPARE(int(filter->Conditions().size()), kMaxConditions);
    const std::vector<int> commands = filter->Commands();
    // Even numbers 2..287 survive: 143 of them; -7 and the odd 5000s are dropped.
    QCOMPARE(int(commands.size()), 143);
    QCOMPARE(commands.front(), 2);
    QCOMPARE(commands.back(), 286);
    // A block of another size is refused and changes nothing.
    QVERIFY(!ProtocolModule_LoadFilterBlock(&f.module, b, kFilterSize - 1));
    // The refused load must leave the earlier list in place, neither emptied nor partly replaced.
    QCOMPARE(int(filter->Commands().size()), 143);
}

void TestDALIModule::hostileRecordsKeepRows()
{
    ProtocolBusFixture f(kReportedId);
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    QRandomGenerator random(24);
    for (int round = 0; round < 20; ++round) {
        // A good frame leads, so one row is certain whatever the noise gives. After the noise come
        // a frame of six bytes and a run of 3000 bytes before its end, both far too long for a
        // row.
        const QByteArray words = Words("01 90+E") + ProtocolBusFixture::Noise(random, 20000) +
                                 Words(QStringLiteral("01 02 03 04 05 06+E ") + QString(" 11").repeated(3000) + " E");
        // The chunk size grows by one each round, so the cuts fall on all four positions within a
        // record. The fixture is used again, and each run has to start afresh with its first row
        // at tick 1.
        f.RunInChunks(words, 4096 + round);
        QVERIFY(!f.store.records.empty());
        QCOMPARE(RowText(f.store.records.front()), QStringLiteral("1|0190|Short Address|0|144_QUERY STATUS|-|9"));
        for (const PAReportRecord &row : f.store.records) {
            // A row holds one to three bytes at two hex digits each, so other lengths mean that a
            // dropped frame came through.
            const int n = row.values[DataField].toString().size();
            QVERIFY(n == 2 || n == 4 || n == 6);
        }
        QCOMPARE(int(f.Stats().size()), int(PositionCount));
    }
}

LUMIDEX_TEST_GUILESS_MAIN(TestDALIModule)
#include "TestDALIModule.moc"
