// The USB 1.1 module through the module table: packet records in bus
// notation go through the decode entry, and the rows, statistics, blocks
// and filter are compared with what the bus traffic means.

#include "ByteRecordNotation.h"
#include "ProtocolBusFixture.h"
#include "TestSuites.h"

#include "protocol/core/ByteRecordFields.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/usb11/core/USB11Layout.h"
#include "protocol/usb11/core/cUSB11Filter.h"
#include "protocol/usb11/core/cUSB11Param.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace USB11Layout;
namespace Block = ProtocolConfigBlock;

namespace {
// One tick of a 200 MHz clock lasts 5 ns. Row times are in picoseconds, so dividing by this gives
// back the record's tick.
constexpr qint64 kPsPerTick = 5000; // 200 MHz

using ByteRecordNotation::Records;

// A cell that was never set prints as nothing, which keeps a missing address apart from address 0.
QString Cell(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// A row as "tick|pid|address|endpoint|data|error|information|flag".
QString RowText(const PAReportRecord &row)
{
    // The cell's first byte is not part of the packet's data; mid(1) below leaves it out.
    const QByteArray data = row.values[DataField].toByteArray();
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
        .arg(row.time / kPsPerTick)
        .arg(row.values[PidField].toInt())
        .arg(Cell(row.values[AddressField]), Cell(row.values[EndpointField]))
        .arg(QString::fromLatin1(data.mid(1).toHex(' ').toUpper()))
        .arg(Cell(row.values[ErrorField]), Cell(row.values[InformationField]))
        .arg(row.flags);
}

// The cast is unchecked and relies on the fixture having selected the USB 1.1 module, so a fixture
// must be built with kReportedId. The same holds for Filter.
cUSB11Param *Param(ProtocolBusFixture &f)
{
    return static_cast<cUSB11Param *>(f.module.Param());
}

cUSB11Filter *Filter(ProtocolBusFixture &f)
{
    return static_cast<cUSB11Filter *>(f.module.Filter());
}

// Builds a new block from the parameters as they stand, so setters have to run before the call.
QByteArray ConfigBlock(ProtocolBusFixture &f)
{
    QByteArray block;
    Param(f)->BuildConfigBlock(0x12349878, &block);
    return block;
}

// Finds the first row of exactly this name, or null. The pointer goes into the list passed in and
// is valid only as long as that list lives unchanged.
const PTC_STAT *FindRow(const StatRowList &rows, const QString &name)
{
    for (const PTC_STAT &row : rows) {
        if (row.Name() == name)
            return &row;
    }
    return nullptr;
}
} // namespace

class TestUSB11Module : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls a slot ending in _data first and then runs the slot of the same name once for
    // each row it added.
    void decodesPackets_data();
    void decodesPackets();
    void longPackets_data();
    void longPackets();
    void chunksCutMidWordGiveTheSameRows();
    void statistics();
    void emptyPacketCountsNothing();
    void configurationBlock_data();
    void configurationBlock();
    void defaultsDescriptorAndNames();
    void storedParameterBlocks_data();
    void storedParameterBlocks();
    void olderBlockWithoutTheUsbPart();
    void filter_data();
    void filter();
    void filterBlockOfAnotherSizeIsRefused();
    void hostileRecordsKeepRows();
};

// In the bus notation < marks a packet's start, > its end and !n an error code on a record.
// Records are numbered from 1 and a row carries the number of its packet's start record: after the
// three records of <2D 00 10> the next packet is at tick 4. The flag is 15 for a row without an
// error text and 0 with one.
void TestUSB11Module::decodesPackets_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<QStringList>("rows");

    // The last byte, 0x10, has the CRC in its top five bits; mirrored it is 0x08, hence CRC5:08.
    QTest::newRow("SETUP token") << "<2D 00 10>" << QStringList{"1|3|0|0|||CRC5:08|15"};
    // The last two bytes of a data packet are its CRC and not data. The second data byte, 06, is
    // the request that gets a name, and only in a DATA0 that follows a SETUP; the next two rows
    // change one of these conditions each.
    QTest::newRow("SETUP then its DATA0 names the request")
        << "<2D 00 10> <C3 80 06 00 01 00 00 40 00 DD 94>"
        << QStringList{"1|3|0|0|||CRC5:08|15", "4|4|||80 06 00 01 00 00 40 00||CRC16:BB29;GetDescriptor|15"};
    QTest::newRow("the same DATA0 after IN names none")
        << "<69 00 10> <C3 80 06 00 01 00 00 40 00 DD 94>"
        << QStringList{"1|1|0|0|||CRC5:08|15", "4|4|||80 06 00 01 00 00 40 00||CRC16:BB29|15"};
    QTest::newRow("DATA1 after SETUP names none")
        << "<2D 00 10> <4B 80 06 DD 94>" << QStringList{"1|3|0|0|||CRC5:08|15", "4|5|||80 06||CRC16:BB29|15"};
    // Request 0D is 13, just above the named range. The row itself stays good, only without a
    // name.
    QTest::newRow("request above 12 adds nothing")
        << "<2D 00 10> <C3 80 0D 00 00>" << QStringList{"1|3|0|0|||CRC5:08|15", "4|4|||80 0D||CRC16:0000|15"};
    // The frame number takes the second byte and the low three bits of the third: 7B with 0 above
    // it is 123.
    QTest::newRow("SOF frame number") << "<A5 7B 10>" << QStringList{"1|0|||||Frame No.:123;CRC5:08|15"};
    // 85 03 is 0x0385: the low seven bits give address 5, the next four give endpoint 7. The
    // endpoint's lowest bit is the top bit of the first byte.
    QTest::newRow("address and endpoint across the bytes")
        << "<E1 85 03>" << QStringList{"1|2|5|7|||CRC5:00|15"};
    QTest::newRow("ACK with an error") << "<D2!4>" << QStringList{"1|6||||EOP||0"};
    QTest::newRow("handshakes and PRE") << "<5A> <1E> <3C>"
                                        << QStringList{"1|7||||||15", "2|8||||||15", "3|9||||||15"};
    // A PID's high half must be the complement of its low half, which 77 is not. The code 10 comes
    // from the PID byte alone; the error text and flag 0 need an error code from the record, as
    // the next row shows.
    QTest::newRow("invalid PID") << "<77 01>" << QStringList{"1|10||||||15"};
    QTest::newRow("invalid PID with the PID error") << "<77!1 01>" << QStringList{"1|10||||PID||0"};
    // Codes 2, 3 and 5 arrive in one packet and the text of code 2 stays. The remaining bytes are
    // still decoded: 01 is data, 02 03 mirrored is 40C0.
    QTest::newRow("first error wins") << "<C3!2 01!3 02 03!5>" << QStringList{"1|4|||01|CRC-5|CRC16:40C0|0"};
    QTest::newRow("codes 6 and 7 set no text") << "<D2!6> <D2!7>" << QStringList{"1|6||||||15", "2|6||||||15"};
    QTest::newRow("bit stuffing") << "<5A!5>" << QStringList{"1|7||||Bit Stuffing||0"};
    QTest::newRow("error after the packet's end belongs to no row")
        << "<D2> -!3 <5A>" << QStringList{"1|6||||||15", "3|7||||||15"};
    QTest::newRow("start and end alone") << "< D2 >" << QStringList{"1|6||||||15"};
    // A start closes the packet still open, so the first one gets its row without an end mark.
    QTest::newRow("two packets without an end between them")
        << "<D2 <5A>" << QStringList{"1|6||||||15", "2|7||||||15"};
    QTest::newRow("packet open at the run's end gives no row") << "<D2> <C3 01" << QStringList{"1|6||||||15"};
    QTest::newRow("bytes outside a packet") << "D2 5A <69 00 10>" << QStringList{"3|1|0|0|||CRC5:08|15"};
    QTest::newRow("a packet without a valid byte gives no row") << "< >" << QStringList{};
    // Packets cut short show only the fields of the bytes that came.
    QTest::newRow("data packet of two bytes") << "<C3 00>" << QStringList{"1|4||||incomplete||0"};
    QTest::newRow("data packet of PID and CRC") << "<C3 00 00>" << QStringList{"1|4|||||CRC16:0000|15"};
    // The address lies wholly in the first byte after the PID and can be shown; the endpoint needs
    // the second byte and stays empty.
    QTest::newRow("token of two bytes") << "<69 05>" << QStringList{"1|1|5|||incomplete||0"};
    QTest::newRow("token of its PID alone") << "<69>" << QStringList{"1|1||||incomplete||0"};
    // Unlike a token's address, the frame number is spread over both bytes, so nothing of it is
    // shown.
    QTest::newRow("SOF of two bytes") << "<A5 7B>" << QStringList{"1|0||||incomplete||0"};
    // An error code from the record takes precedence over the text "incomplete".
    QTest::newRow("a short packet keeps the instrument's error")
        << "<69!4>" << QStringList{"1|1||||EOP||0"};
}

void TestUSB11Module::decodesPackets()
{
    QFETCH(QString, bus);
    QFETCH(QStringList, rows);
    ProtocolBusFixture f(kReportedId);
    QVERIFY(f.selected);
    f.Run(ProtocolBusFixture::Words(Records(bus)));
    // Compares the whole list, so an extra row, a missing row or a changed order fails as well.
    QCOMPARE(RowTexts(f.store, RowText), rows);
}

void TestUSB11Module::longPackets_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("dataBytes"); // of the first row

    // PID, 1022 bytes and the last one make 1024, the longest packet that is kept. Without the PID
    // and two CRC bytes 1021 data bytes remain.
    QTest::newRow("1024 bytes, the last on the end record") << "<C3 00x1022 00>" << 1 << 1021;
    // One byte more than the row above, and the packet gives no row at all instead of a shortened
    // one.
    QTest::newRow("1025 bytes are dropped") << "<C3 00x1023 00>" << 0 << 0;
    // PID and 1023 bytes make exactly 1024, so the packet is kept when the next start closes it.
    QTest::newRow("a full packet then a start") << "<C3 00x1023 <D2>" << 2 << 1021;
    // The only row is the ACK, which shows that decoding recovers after a drop. A dataBytes of 0
    // skips the size check.
    QTest::newRow("a dropped packet, then the next") << "<C3 00x1100> <D2>" << 1 << 0;
}

void TestUSB11Module::longPackets()
{
    QFETCH(QString, bus);
    QFETCH(int, rows);
    QFETCH(int, dataBytes);
    ProtocolBusFixture f(kReportedId);
    f.Run(ProtocolBusFixture::Words(Records(bus)));
    QCOMPARE(f.store.records.size(), size_t(rows));
    if (dataBytes > 0)
        QCOMPARE(f.store.records[0].values[DataField].toByteArray().size(), 1 + dataBytes);
}

// The decoder has to carry its state from one call to the next. The odd chunk sizes put cuts at
// odd byte offsets, inside a word as well as inside a packet, and the rows must equal those of a
// single run.
void TestUSB11Module::chunksCutMidWordGiveTheSameRows()
{
    const QByteArray words = ProtocolBusFixture::Words(
        Records("<A5 7B 10> <2D 00 10> <C3 80 06 00 01 00 00 40 00 DD 94> <D2> <77!1 01> <69 05>"));
    ProtocolBusFixture whole(kReportedId);
    whole.Run(words);
    for (int chunk : {4, 5, 7, 13}) {
        ProtocolBusFixture cut(kReportedId);
        cut.RunInChunks(words, chunk);
        QCOMPARE(RowTexts(cut.store, RowText), RowTexts(whole.store, RowText));
    }
}

void TestUSB11Module::statistics()
{
    ProtocolBusFixture f(kReportedId);
    // Contains two packets that never see an end mark: the ACK before the last start and the DATA0
    // still open when the run ends.
    f.Run(ProtocolBusFixture::Words(
        Records("<A5 7B 10> <2D 00 10> <C3 80 06 00 01 00 00 40 00 DD 94> <D2> <A5 7C 10> <77 01> <D2 <C3 01")));
    const StatRowList rows = f.Stats();
    QCOMPARE(rows[0].Name(), QStringLiteral("USB1.1"));
    // Five different PIDs were seen. The bus row gives their number in secondId and has -1 in
    // place of a packet count.
    QCOMPARE(rows[0].secondId, qint16(5));
    QCOMPARE(rows[0].transactions, -1);
    QStringList names;
    for (size_t i = 1; i < rows.size(); ++i)
        names << QStringLiteral("%1 %2 %3").arg(rows[i].Name()).arg(rows[i].transactions).arg(rows[i].bytes);
    // The ACK closed by the next start and the DATA0 open at the end are
    // counted as packets; their fields are not.
    QCOMPARE(names, (QStringList{"SOF(Token) 2 4", "SETUP(Token) 1 2", "DATA0(Data) 2 11", "ACK(Handshake) 2 0",
                                 "Invalid PID:77 1 1"}));
    // Gives "packets/bytes" of a field under a PID row. A missing field gives an empty string, so
    // a result of 0/0 proves that the field is there and has counted nothing.
    const auto field = [&](int row, const char *name) {
        const PTC_STAT *r = FindRow(rows[size_t(row)].children, QString::fromLatin1(name));
        return r ? QStringLiteral("%1/%2").arg(r->transactions).arg(r->bytes) : QString();
    };
    QCOMPARE(field(1, "Frame"), QStringLiteral("2/4"));
    QCOMPARE(field(1, "FrameNumber"), QStringLiteral("2/0"));
    QCOMPARE(field(1, "CRC5"), QStringLiteral("2/0"));
    QCOMPARE(field(2, "Address"), QStringLiteral("1/0"));
    QCOMPARE(field(2, "Endpoint"), QStringLiteral("1/0"));
    QCOMPARE(field(3, "Data"), QStringLiteral("1/8"));
    QCOMPARE(field(3, "CRC16"), QStringLiteral("1/2"));
    // One, although the row above it counts two ACKs: the one cut off by the next start is missing
    // here.
    QCOMPARE(field(4, "Frame"), QStringLiteral("1/0"));
    QCOMPARE(field(5, "Frame"), QStringLiteral("0/0"));
    QCOMPARE(rows[1].children.size(), size_t(7));
}

void TestUSB11Module::emptyPacketCountsNothing()
{
    // A packet with no valid byte leaves the fields of the PID row before it alone.
    ProtocolBusFixture f(kReportedId);
    f.Run(ProtocolBusFixture::Words(Records("<2D 00 10> < > <>")));
    const StatRowList rows = f.Stats();
    // The bus row and SETUP; the two empty packets add no PID row of their own.
    QCOMPARE(rows.size(), size_t(2));
    QCOMPARE(rows[1].transactions, 1);
    QCOMPARE(FindRow(rows[1].children, QStringLiteral("Address"))->transactions, 1);
    QCOMPARE(FindRow(rows[1].children, QStringLiteral("Frame"))->transactions, 1);
}

void TestUSB11Module::configurationBlock_data()
{
    QTest::addColumn<quint32>("rate");
    QTest::addColumn<int>("dp");
    QTest::addColumn<int>("dn");
    QTest::addColumn<QString>("bytes"); // 8 9 137 138 139 140

    // Byte 139 is 3 at full speed and 1 at low speed. 85 and 43 are 133 and 67 in decimal.
    QTest::newRow("defaults, full speed") << 12000000u << 0 << 1 << "00 01 85 43 03 40";
    // 100,000,000 / 1,500,000 is 66.67, cut to 66 or 0x42; byte 138 is half of it, 33 or 0x21.
    QTest::newRow("low speed at 100 MHz") << 1500000u << 0 << 1 << "00 01 42 21 01 40";
    // The limit itself counts as low speed. 100,000,000 / 2,000,000 is 50 or 0x32, and half of it
    // is 25 or 0x19.
    QTest::newRow("2,000,000 bit/s is low speed") << 2000000u << 2 << 3 << "02 03 32 19 01 40";
    // 257 is 0x101 and leaves 01, 300 is 0x12C and leaves 2C.
    QTest::newRow("channels above 255 keep their low byte") << 12000000u << 257 << 300 << "01 2C 85 43 03 40";
}

void TestUSB11Module::configurationBlock()
{
    QFETCH(quint32, rate);
    QFETCH(int, dp);
    QFETCH(int, dn);
    QFETCH(QString, bytes);
    ProtocolBusFixture f(kReportedId);
    Param(f)->SetDataRate(rate);
    Param(f)->SetDpChannel(dp);
    Param(f)->SetDnChannel(dn);
    const QByteArray block = ConfigBlock(f);
    QCOMPARE(block.size(), kConfigSize);
    QByteArray picked;
    for (int at : {8, 9, 137, 138, 139, 140})
        picked.append(block[at]);
    QCOMPARE(QString::fromLatin1(picked.toHex(' ').toUpper()), bytes);
    // Adds up the bytes that have no setting. They are taken as unsigned, so none can cancel
    // another and a sum of 0 means that each one is 0.
    int others = 0;
    for (int i = 0; i < block.size(); ++i)
        others += (i == 8 || i == 9 || (i >= 137 && i <= 140)) ? 0 : quint8(block[i]);
    QCOMPARE(others, 0);

    // A low-speed setting without a bit rate gives no bit time.
    Param(f)->SetDataRate(1500000);
    // Comes after SetDataRate, which has chosen low speed; only the bit rate is then cleared. With
    // no rate to divide by, both timing bytes have to be 0.
    Param(f)->SetDivider(0);
    const QByteArray noRate = ConfigBlock(f);
    QCOMPARE(int(noRate[137]), 0);
    QCOMPARE(int(noRate[138]), 0);
}

void TestUSB11Module::defaultsDescriptorAndNames()
{
    ProtocolBusFixture f(kReportedId);
    // The offsets read here are part of the stored block: 16 is the sample rate, 24 the bit rate,
    // 400 the mode code, 404 the full-speed flag, 408 the D+ and 412 the D- channel.
    const quint8 *b = Param(f)->Block();
    QCOMPARE(Block::Read<quint32>(b, 0), quint32(kParamSize));
    QCOMPARE(Block::Read<quint32>(b, 4), quint32(kReportedId));
    QCOMPARE(Block::Read<quint16>(b, 10), quint16(1600));
    QCOMPARE(Block::Read<quint64>(b, 16), quint64(200000000));
    QCOMPARE(Block::Read<quint32>(b, 24), quint32(12000000));
    QCOMPARE(int(b[28]), 1);
    QCOMPARE(Block::Read<qint32>(b, 400), 6);
    QCOMPARE(Block::Read<qint32>(b, 404), 1);
    QCOMPARE(Block::Read<qint32>(b, 408), 0);
    QCOMPARE(Block::Read<qint32>(b, 412), 1);

    char name[4] = {'x', 'x', 'x', 'x'};
    // One byte short of the 274 needed, as the last field takes bytes 272 and 273. The call
    // returns 0 and leaves the buffer alone, yet still fills in the name.
    QByteArray shortBuffer(273, '\x55');
    QCOMPARE(ProtocolModule_WriteBusDescriptor(&f.module, shortBuffer.data(), shortBuffer.size(), name, 0), 0);
    QCOMPARE(shortBuffer, QByteArray(273, '\x55'));
    QCOMPARE(QByteArray(name, 4), QByteArray("USB\0", 4));
    QByteArray d(274, '\x55');
    QCOMPARE(ProtocolModule_WriteBusDescriptor(&f.module, d.data(), d.size(), name, 0), 1);
    QCOMPARE(int(d[0]), 1);
    QCOMPARE(Block::Read<quint32>(d.constData(), 5), 0x5396BACDu);
    QCOMPARE(Block::Read<quint32>(d.constData(), 9), 0x00872190u);
    QCOMPARE(Block::Read<quint16>(d.constData(), 14), quint16(5));
    QCOMPARE(Block::Read<quint16>(d.constData(), 272), quint16(2));
    // The field at 14 follows the speed: 5 at full speed, 3 at low speed.
    Param(f)->SetDataRate(1500000);
    ProtocolModule_WriteBusDescriptor(&f.module, d.data(), d.size(), name, 0);
    QCOMPARE(Block::Read<quint16>(d.constData(), 14), quint16(3));

    QCOMPARE(ProtocolModule_CodeName(&f.module, 3), QStringLiteral("SETUP(Token)"));
    QCOMPARE(ProtocolModule_CodeName(&f.module, 10), QStringLiteral("Invalid PID!!"));
    // Code 11 has a name although no row uses it, rows ending at InvalidPidCode, which is 10.
    // Codes on either side of the table give an empty string.
    QCOMPARE(ProtocolModule_CodeName(&f.module, 11), QStringLiteral("EOP"));
    QCOMPARE(ProtocolModule_CodeName(&f.module, 12), QString());
    QCOMPARE(ProtocolModule_CodeName(&f.module, -1), QString());
}

// Each row puts one value into a block at offset, loads it and reads a field back, which may be
// another one: a bit rate of 0 is checked at the rate itself and at the speed flag that depends on
// it.
void TestUSB11Module::storedParameterBlocks_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<int>("readOffset");
    QTest::addColumn<qint64>("loaded");

    QTest::newRow("bit rate 0 goes to the default") << 24 << 4 << qint64(0) << 24 << qint64(12000000);
    QTest::newRow("bit rate 0 takes full speed") << 24 << 4 << qint64(0) << 404 << qint64(1);
    // 64 is the first channel out of range; 63 is kept further down. D+ falls back to 0 and D- to
    // 1.
    QTest::newRow("D+ on channel 64") << 408 << 4 << qint64(64) << 408 << qint64(0);
    QTest::newRow("D- negative") << 412 << 4 << qint64(-3) << 412 << qint64(1);
    QTest::newRow("speed flag 2 follows the rate") << 404 << 4 << qint64(2) << 404 << qint64(1);
    QTest::newRow("mode code") << 400 << 4 << qint64(9) << 400 << qint64(6);
    QTest::newRow("sample rate 0") << 16 << 8 << qint64(0) << 16 << qint64(200000000);
    // D- is on its default channel 1 here, and the two lines may not share a channel, so D+
    // returns to 0.
    QTest::newRow("D+ on the D- channel") << 408 << 4 << qint64(1) << 408 << qint64(0);
    QTest::newRow("a good channel is kept") << 408 << 4 << qint64(63) << 408 << qint64(63);
    QTest::newRow("a low rate is kept") << 24 << 4 << qint64(1500000) << 24 << qint64(1500000);
}

void TestUSB11Module::storedParameterBlocks()
{
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(qint64, stored);
    QFETCH(int, readOffset);
    QFETCH(qint64, loaded);
    ProtocolBusFixture f(kReportedId);
    QCOMPARE(f.LoadedField(offset, width, stored, readOffset), loaded);

    // A larger block is refused and changes nothing.
    QByteArray before(kParamSize, '\0');
    Param(f)->GetBlock(before.data(), before.size());
    QByteArray larger = before + QByteArray(16, '\x7F');
    // The size field is made to match the longer block, so it is the size itself that gets refused
    // and not a contradiction between the two.
    Block::Write<qint32>(larger.data(), 0, larger.size());
    QVERIFY(!Param(f)->LoadBlock(larger.constData(), larger.size()));
    QByteArray after(kParamSize, '\0');
    Param(f)->GetBlock(after.data(), after.size());
    QCOMPARE(after, before);
}

void TestUSB11Module::olderBlockWithoutTheUsbPart()
{
    // A block of the header alone: the USB fields take their defaults, and
    // so does the rate, which the header's update clears.
    ProtocolBusFixture f(kReportedId);
    QByteArray block(kParamSize, '\0');
    Param(f)->GetBlock(block.data(), block.size());
    block.resize(Block::kHeaderSize);
    // The size field has to shrink with the block, so that it describes a complete block of the
    // header alone.
    Block::Write<qint32>(block.data(), 0, Block::kHeaderSize);
    // A rate other than the default, so the 12000000 read back below cannot be this value carried
    // over.
    Block::Write<quint32>(block.data(), 24, 1500000);
    QVERIFY(Param(f)->LoadBlock(block.constData(), block.size()));
    QCOMPARE(Param(f)->DpChannel(), 0);
    QCOMPARE(Param(f)->DnChannel(), 1);
    QCOMPARE(Block::Read<qint32>(Param(f)->Block(), 400), 6);
    QCOMPARE(Param(f)->GetDivider(), 12000000u);
    QCOMPARE(Param(f)->FullSpeed(), true);
    // After the load the block has its full present size again, not the size of the one read in.
    QCOMPARE(Block::Read<qint32>(Param(f)->Block(), 0), kParamSize);
    const QByteArray config = ConfigBlock(f);
    // 133 does not fit a signed char and would read as -123 without the cast; the 3 below needs
    // none.
    QCOMPARE(int(quint8(config[137])), 133);
    QCOMPARE(int(config[139]), 3);
}

void TestUSB11Module::filter_data()
{
    // Holds row codes, not PID bytes or row positions. The six packets have the codes 0, 3, 4, 6,
    // 10 and 7, so hiding 0 and 6 takes out the first and the fourth: nyynyy.
    QTest::addColumn<QList<int>>("hidden");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("shown");

    // Rows: SOF, SETUP, DATA0, ACK, invalid PID, NACK.
    QTest::newRow("SOF and ACK hidden, invalid PID kept") << QList<int>{0, 6} << true << "nyynyy";
    QTest::newRow("not enabled shows all") << QList<int>{0, 6} << false << "yyyyyy";
    QTest::newRow("data and handshakes") << QList<int>{3, 4, 7} << true << "ynnyyn";
    QTest::newRow("enabled, nothing hidden") << QList<int>{} << true << "yyyyyy";
}

void TestUSB11Module::filter()
{
    QFETCH(QList<int>, hidden);
    QFETCH(bool, enabled);
    QFETCH(QString, shown);
    ProtocolBusFixture f(kReportedId);
    f.Run(ProtocolBusFixture::Words(Records("<A5 7B 10> <2D 00 10> <C3 80 06 DD 94> <D2> <77 01> <5A>")));
    QCOMPARE(f.store.records.size(), size_t(6));
    {
        // The hide flags and the enable byte change under one lock, so a reader that takes the
        // same lock sees them together. The scope releases it before Shown runs.
        QMutexLocker lock(&Filter(f)->BlockLock());
        for (int code : hidden)
            Filter(f)->SetHidden(code, true);
        // Independent of the hide flags: with 0 here the flags stay set but hide nothing.
        Filter(f)->Block()[kEnabledOffset] = enabled ? 1 : 0;
    }
    QCOMPARE(f.Shown(), shown);
}

void TestUSB11Module::filterBlockOfAnotherSizeIsRefused()
{
    ProtocolBusFixture f(kReportedId);
    QByteArray block(kFilterSize, '\0');
    Block::Write<qint32>(block.data(), 0, kFilterSize);
    block[kEnabledOffset] = 1;
    // One byte for each code, at kHideOffset plus the code.
    block[kHideOffset + SofCode] = 1;
    QVERIFY(ProtocolModule_LoadFilterBlock(&f.module, block.constData(), block.size()));
    QVERIFY(Filter(f)->Hidden(SofCode));

    // The block has a correct size field but no hide flag. Had it been loaded, SOF would be
    // visible again, so the last check proves that the refused block left the filter as it was.
    QByteArray other(kFilterSize + 4, '\0');
    Block::Write<qint32>(other.data(), 0, other.size());
    QVERIFY(!ProtocolModule_LoadFilterBlock(&f.module, other.constData(), other.size()));
    QVERIFY(Filter(f)->Hidden(SofCode));
}

void TestUSB11Module::hostileRecordsKeepRows()
{
    // Random words between good packets: no crash, the good packets after a
    // start still decode, and every row is one of the module's codes.
    QRandomGenerator random(1760);
    ProtocolBusFixture f(kReportedId);
    QByteArray words;
    for (int i = 0; i < 50; ++i) {
        words += ProtocolBusFixture::Noise(random, random.bounded(64));
        // The start in <D2> ends whatever the noise left open, so each round gives at least its
        // own ACK row. Noise may add rows, hence at least 50 below and not exactly 50.
        words += ProtocolBusFixture::Words(Records("<D2>"));
    }
    // All rounds go through in one run, so state left behind by one stretch of noise meets the
    // next packet.
    f.Run(words);
    QVERIFY(f.store.records.size() >= 50);
    for (const PAReportRecord &row : f.store.records) {
        const int code = row.values[PidField].toInt();
        QVERIFY(code >= 0 && code <= InvalidPidCode);
    }
}

LUMIDEX_TEST_MAIN(TestUSB11Module)
#include "TestUSB11Module.moc"
