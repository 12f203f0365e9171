// The BiSS-C module through the module table: control frames written as
// CDM/CDS pairs go through the decode entry, and the rows, statistics,
// blocks and filter are compared with what the frames' bits mean.

#include "ProtocolBusFixture.h"
#include "TestSuites.h"

#include "protocol/bissc/core/BissCLayout.h"
#include "protocol/bissc/core/cBissCFilter.h"
#include "protocol/bissc/core/cBissCParam.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "waveform/core/WaveformStore.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace BissCLayout;
namespace Block = ProtocolConfigBlock;

namespace {
// Writes BiSS-C control frames as strings of CDM and CDS bits, turns them into record words and
// sends them through the module that ProtocolBusFixture selects. Access() and Command() compose
// the text of a frame, Words() packs it, and RowText() puts a decoded row back into one line, so
// most tests compare strings. Param() and Filter() reach the module's own blocks for the tests of
// settings, descriptors and filtering. Each test makes its own fixture, so settings do not carry
// over. A row's time divided by this constant is the number of its first record, counted from 1.
constexpr qint64 kPsPerTick = 20000; // 50 MHz

// Records, one pair each: a token "<CDM bits>[/<CDS bits>]" gives one record
// per CDM bit (CDS bits missing at the end are 0); "S" is a start bit (CDM
// 1, CDS 0); "-" a record without a pair; ":eN" after a token puts error
// code N on its last record.
QByteArray Words(const QString &text)
{
    QVector<quint32> records;
    for (QString token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        quint32 error = 0;
        const int e = token.indexOf(QLatin1String(":e"));
        if (e >= 0) {
            // The code is cut to three bits so that it cannot spill into the neighbouring bits of
            // the record.
            error = quint32(token.mid(e + 2).toInt() & 7) << kErrorShift;
            token = token.left(e);
        }
        if (token == QLatin1String("-")) {
            // The record has no valid bit, so the decoder takes no frame bit from it, but it still
            // takes up one tick.
            records << 0;
        } else {
            // The same record as "1/0", so only its position makes it a start bit; Access() uses
            // "1/0" for the pairs to be skipped.
            if (token == QLatin1String("S"))
                token = QStringLiteral("1");
            const QStringList sides = token.split(QLatin1Char('/'));
            const QString cdm = sides[0];
            const QString cds = sides.size() > 1 ? sides[1] : QString();
            // The CDM side sets the number of records. CDS bits beyond its length are dropped, so
            // a frame whose CDS carries the last information needs CDM bits padded up to it.
            for (int i = 0; i < cdm.size(); ++i)
                records << (kValidBit | (cdm[i] == QLatin1Char('1') ? kCdmBit : 0) |
                            (i < cds.size() && cds[i] == QLatin1Char('1') ? kCdsBit : 0));
        }
        // The error belongs to the token's last record, which for a whole frame with ":e2" added
        // is the last record of its last block.
        records.back() |= error;
    }
    return ProtocolBusFixture::Words(records);
}

// Writes the lowest count bits, highest first: Bits(5, 3) is "101". Higher bits are dropped
// without notice.
QString Bits(quint32 value, int count)
{
    QString text;
    for (int i = count - 1; i >= 0; --i)
        text += (value >> i) & 1 ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

// A register access from its start bit, counted as the decoder counts it:
// CDM 1 (CTS), ID, address, CRC 0, two access bits, 0; CDS the IDL in bits
// 1-8, the status in 17-18. Then the data blocks: a read's start bit, byte
// and four bits on CDS; a write's first block its byte on CDM (the first
// bit beside CDS 1) and five bits, a later one a start bit on CDS first;
// the block's last CDM bit is 1 when another follows. `skipped` pairs
// CDM 1 / CDS 0 go before each block.
QString Access(int id, int address, int status, const QByteArray &data = {}, int idl = 0, int skipped = 0)
{
    // The start bit and 18 header bits make 19 records. On CDM these are 1 + 3 + 7 + 4 + 3 bits,
    // on CDS 8 + 8 + 2, so the status falls on the last two.
    QString text = QStringLiteral("S ") + QLatin1Char('1') + Bits(id, 3) + Bits(address, 7) + QStringLiteral("0000") +
                   QStringLiteral("000") + QLatin1Char('/') + Bits(idl, 8) + QStringLiteral("00000000") +
                   Bits(status, 2);
    // Any status but ReadStatus takes the write layout, so data is passed only with a read or a
    // write status; the frames with status 0 and 3 have none.
    const bool read = status == ReadStatus;
    for (int k = 0; k < data.size(); ++k) {
        const quint8 b = quint8(data[k]);
        // The continuation bit is what ends the frame: a read of two bytes has 1 in its first
        // block and 0 in its second.
        const QString more = k + 1 < data.size() ? QStringLiteral("1") : QStringLiteral("0");
        for (int i = 0; i < skipped; ++i)
            text += QStringLiteral(" 1/0");
        // All three forms of a block are 14 records long: here 13 zeros and the continuation bit,
        // while CDS has its start bit and 8 data bits and is filled up with zeros.
        if (read)
            text += QStringLiteral(" 0000000000000") + more + QStringLiteral("/1") + Bits(b, 8);
        else if (k == 0)
            text += QLatin1Char(' ') + Bits(b, 8) + QStringLiteral("00000") + more + QStringLiteral("/1");
        else
            text += QStringLiteral(" 0") + Bits(b, 8) + QStringLiteral("0000") + more + QStringLiteral("/1");
    }
    return text;
}

// A command from its start bit: CDM 0 (CTS), the command, two select bits,
// CRC 0; then "11" (broadcast), "1000000001" with the IDA on CDS bits 17-24
// (addressed) or `tail` as given.
QString Command(int command, int select, const QString &end, int idl = 0, int ida = 0)
{
    // Both sides are 15 bits long up to here, 1 + 8 + 2 + 4 on CDM and 8 + 7 on CDS, so what is
    // added next starts at bit 16 on each.
    QString cdm = QLatin1Char('0') + Bits(command, 8) + Bits(select, 2) + QStringLiteral("0000");
    QString cds = Bits(idl, 8) + QString(7, QLatin1Char('0'));
    if (end == QLatin1String("broadcast")) {
        cdm += QStringLiteral("11");
    } else if (end == QLatin1String("addressed")) {
        cdm += QStringLiteral("1000000001");
        // The single 0 fills bit 16 and puts the IDA on bits 17-24. CDM has ten more bits here and
        // CDS nine; Words() reads the missing last one as 0.
        cds += QLatin1Char('0') + Bits(ida, 8);
    } else {
        cdm += end;
    }
    return QStringLiteral("S ") + cdm + QLatin1Char('/') + cds;
}

// A row as "tick|cts|id|address|status|data|error|information|flag"; "-"
// for an empty value.
QString RowText(const PAReportRecord &row)
{
    // An absent value becomes "-", which keeps a status that was never read apart from status 0.
    const auto cell = [&](int field) {
        return row.values[field].isValid() ? row.values[field].toString() : QStringLiteral("-");
    };
    const QByteArray data = row.values[DataField].toByteArray();
    QString bytes = QStringLiteral("-");
    if (data.size() > 1) {
        // The raw-data pair: kind 2, the bytes, then their attributes.
        const int n = (data.size() - 1) / 2;
        // Seven stored bytes give n = 3: the data is at 1-3 and the attributes at 4-6. An
        // attribute other than 0 adds a mark that no expected row has, so the comparison fails.
        bytes = QString::fromLatin1(data.mid(1, n).toHex(' ').toUpper());
        if (data.mid(1 + n) != QByteArray(n, '\0'))
            bytes += QStringLiteral("!attributes");
    }
    // The address is written in hex, the ID or command in decimal: command 0xC5 appears as 197.
    return QStringList{QString::number(row.time / kPsPerTick),
                       cell(CtsField),
                       cell(IdField),
                       row.values[AddressField].isValid() ? QString::number(row.values[AddressField].toInt(), 16).toUpper()
                                                          : QStringLiteral("-"),
                       cell(StatusField),
                       bytes,
                       cell(ErrorField),
                       cell(InformationField),
                       QString::number(row.flags)}
        .join(QLatin1Char('|'));
}


// The cast is not checked at run time. It holds because each fixture here is built with
// kReportedId, which selects the BiSS-C module; the same goes for Filter().
cBissCParam *Param(ProtocolBusFixture &f)
{
    return static_cast<cBissCParam *>(f.module.Param());
}

cBissCFilter *Filter(ProtocolBusFixture &f)
{
    return static_cast<cBissCFilter *>(f.module.Filter());
}
} // namespace

// QTest runs a slot ending in _data first and then calls its namesake once for each row of the
// table.
class TestBissCModule : public QObject
{
    Q_OBJECT

private slots:
    void decodesFrames_data();
    void decodesFrames();
    void chunkCutsReadTheSame();
    void statistics();
    void configurationBlock_data();
    void configurationBlock();
    void defaultsDescriptorsAndNames();
    void storedParameterFieldsOutOfRange_data();
    void storedParameterFieldsOutOfRange();
    void filter_data();
    void filter();
    void storedFilterBlocks();
    void hostileRecordsKeepRows();
    void waveformLevelsFromBit12();
};

// Start ticks follow from the record counts, 19 for a header and 14 for a data block. After a
// frame of 1100 bytes the next one starts at 1 + 19 + 1100 * 14 = 15420. The last field is 15 for
// a frame without an error text and 0 for one with it.
void TestBissCModule::decodesFrames_data()
{
    QTest::addColumn<QString>("records");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("register read of one byte")
        << Access(3, 0x10, ReadStatus, "\xA5", 0x5A) << QStringList{"1|1|3|10|2|A5|-|IDL = 5A;|15"};
    QTest::newRow("register write of one byte")
        << Access(5, 0x7F, WriteStatus, "\x3C") << QStringList{"1|1|5|7F|1|3C|-|IDL = 00;|15"};
    QTest::newRow("read over three blocks") << Access(0, 0x22, ReadStatus, "\x11\x22\x33")
                                            << QStringList{"1|1|0|22|2|11 22 33|-|IDL = 00;|15"};
    QTest::newRow("write over two blocks, skipped pairs between")
        << Access(1, 0x05, WriteStatus, "\xFF\x80", 0, 2) << QStringList{"1|1|1|5|1|FF 80|-|IDL = 00;|15"};
    // No data block is looked for after status 0: the header fills ticks 1-19, and the second
    // access has its start bit at 20.
    QTest::newRow("status 0 ends after the header")
        << Access(2, 0x40, 0) + " " + Access(2, 0x41, ReadStatus, "\x01")
        << QStringList{"1|1|2|40|0|-|-|IDL = 00;|15", "20|1|2|41|2|01|-|IDL = 00;|15"};
    QTest::newRow("status 3 ends after the header") << Access(2, 0x40, 3) << QStringList{"1|1|2|40|3|-|-|IDL = 00;|15"};
    // Written by hand because Access() leaves the ninth CDS bit 0. With that bit set all nine
    // count, and 1 1011 0101 is 1B5; with it clear the text shows the first eight alone, so 0101
    // 1010 0 is 5A and not B4.
    QTest::newRow("nine-bit IDL: bit 9 set") << "S 100000000000000000/110110101" + QString(9, QLatin1Char('0')) + "00"
                                             << QStringList{"1|1|0|0|0|-|-|IDL = 1B5;|15"};
    QTest::newRow("broadcast command") << Command(0xC5, 2, "broadcast", 0x81)
                                       << QStringList{"1|0|197|2|-|-|-|IDL = 81; Broadcast Command; |15"};
    QTest::newRow("addressed command") << Command(0x0F, 0, "addressed", 0, 0x3C)
                                       << QStringList{"1|0|15|0|-|-|-|IDL = 00; Addressed Command; IDA = 3C;|15"};
    // Neither pattern: closed past frame bit 25 with its error; the frame
    // after it is read from its own start bit.
    QTest::newRow("command with neither end pattern")
        << Command(0x01, 0, "00000000000") + " " + Access(0, 0x10, ReadStatus, "\x42")
        << QStringList{"1|0|1|0|-|-|No end pattern|IDL = 00;|0", "28|1|0|10|2|42|-|IDL = 00;|15"};
    QTest::newRow("error 2 gives its text and flag 0")
        << Access(0, 0x10, ReadStatus, "\x42") + ":e2" << QStringList{"1|1|0|10|2|42|IDA != IDS|IDL = 00;|0"};
    // mid(2) takes off the frame's own "S " so that the start bit can carry code 3. Code 4 comes
    // on the last record and must not replace it.
    QTest::newRow("first error is kept") << "S:e3 " + Access(0, 0x10, ReadStatus, "\x42").mid(2) + ":e4"
                                         << QStringList{"1|1|0|10|2|42|CRC-6|IDL = 00;|0"};
    // The flag stays at 15 as well, so such a code leaves no trace in the row.
    QTest::newRow("codes 5-7 set no text") << Access(0, 0x10, ReadStatus, "\x42") + ":e6"
                                           << QStringList{"1|1|0|10|2|42|-|IDL = 00;|15"};
    // None of the four leading pairs has CDM 1 with CDS 0, so the frame is found at tick 5.
    QTest::newRow("pairs before a start bit are no frame")
        << "0000/1011 " + Access(0, 0x10, ReadStatus, "\x42") << QStringList{"5|1|0|10|2|42|-|IDL = 00;|15"};
    // Put together, the header is 1000 and then 0010000 for address 10, with status 10 in binary
    // at the end of its CDS side. The lone "0/1" is the start bit of the data and 10101010 the
    // byte AA. The gaps must not be counted as frame bits.
    QTest::newRow("records without a pair read the same")
        << "S - 1000 - 00100000000000/00000000000010 - 0/1 - 0000000000000/10101010"
        << QStringList{"1|1|0|10|2|AA|-|IDL = 00;|15"};
    // The 11 bits after the start are CTS, ID and address 1000000, that is 40. The status was not
    // reached, so it is "-" and not 0.
    QTest::newRow("frame still open at the end gives its row") << "S 10001000000"
                                                               << QStringList{"1|1|0|40|-|-|-|IDL = 00;|15"};
    // Over 1024 items: no row, and the next frame is found after it.
    QTest::newRow("frame beyond 1024 items is dropped")
        << Access(0, 0x10, ReadStatus, QByteArray(1100, '\x55')) + " " + Access(1, 0x11, ReadStatus, "\x66")
        << QStringList{QStringLiteral("%1|1|1|11|2|66|-|IDL = 00;|15").arg(1 + 19 + 1100 * 14)};
}

void TestBissCModule::decodesFrames()
{
    QFETCH(QString, records);
    QFETCH(QStringList, rows);
    ProtocolBusFixture f(kReportedId);
    QVERIFY(f.selected);
    f.Run(Words(records));
    // The whole list is compared, so an extra row fails the test just as a missing one does.
    QCOMPARE(RowTexts(f.store, RowText), rows);
}

// Cuts the same words at different places and expects the rows of the uncut run. An open frame's
// bits, data and start time therefore have to survive from one decode call to the next, in a
// header, between data blocks and in a command's tail.
void TestBissCModule::chunkCutsReadTheSame()
{
    const QByteArray words = Words(Access(3, 0x10, ReadStatus, "\xA5\x5A", 0x5A, 1) + " " +
                                   Command(0xC5, 2, "broadcast") + " " + Access(5, 0x7F, WriteStatus, "\x3C\x3D", 0, 2) +
                                   " " + Command(0x0F, 0, "addressed", 0, 0x3C));
    ProtocolBusFixture whole(kReportedId);
    whole.Run(words);
    const QStringList expected = RowTexts(whole.store, RowText);
    // Guards the comparison below: without it, two runs that both decode nothing would agree.
    QCOMPARE(expected.size(), 4);
    for (int chunk : {1, 3, 4, 9, 13}) {
        ProtocolBusFixture f(kReportedId);
        f.RunInChunks(words, chunk);
        QCOMPARE(RowTexts(f.store, RowText), expected);
    }
}

// Each line reads name:transactions/bytes. Address 22 has three accesses, a read of 3 bytes, a
// write of 1 and one with status 0, hence 3/4. Only two of them carried data, hence Data 2/4. The
// 20 bytes for address 05 fall into the "<= 64" class. Addresses keep the order of their first
// access, and the command adds no row.
void TestBissCModule::statistics()
{
    ProtocolBusFixture f(kReportedId);
    f.Run(Words(Access(0, 0x22, ReadStatus, "\x11\x22\x33") + " " + Command(1, 0, "broadcast") + " " +
                Access(0, 0x05, WriteStatus, QByteArray(20, '\x01')) + " " + Access(0, 0x22, WriteStatus, "\x44") +
                " " + Access(0, 0x22, 0)));
    QCOMPARE(StatTreeText(f.Stats()),
             (QStringList{"BiSS-C Bus:-1/-1",
                          "Address: 22:3/4", " Data:2/4", " Length:0/4", " <= 16:0/4", " <= 64:0/0", " <= 256:0/0",
                          " <= 1024:0/0", " > 1024:0/0", "Read:1/3", "Write:1/1",
                          "Address: 05:1/20", " Data:1/20", " Length:0/20", " <= 16:0/0", " <= 64:0/20",
                          " <= 256:0/0", " <= 1024:0/0", " > 1024:0/0", "Read:0/0", "Write:1/20"}));
    const StatRowList rows = f.Stats();
    // The number of different addresses, here 22 and 05.
    QCOMPARE(int(rows[0].secondId), 2);
    QCOMPARE(int(rows[1].id), 2);
    QCOMPARE(int(rows[1].secondId), 2);
    QCOMPARE(rows[1].value, 0x22);
    QCOMPARE(int(rows[1].children[0].secondId), 5);
    QCOMPARE(int(rows[1].children[6].id), 10);
    // A new run starts again from the root.
    f.Run(Words(Command(1, 0, "broadcast")));
    // The run held a command alone, so a bus row without addresses is left and nothing of the
    // first run.
    QCOMPARE(StatTreeText(f.Stats()), QStringList{"BiSS-C Bus:-1/-1"});
}

void TestBissCModule::configurationBlock_data()
{
    QTest::addColumn<int>("ma");
    QTest::addColumn<int>("slo");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("bytes"); // offsets 8-9 and 137-143

    QTest::newRow("defaults") << 0 << 1 << 12 << QByteArray::fromHex("0001D00764000C4080");
    // The channels come out as 07 03 and the length 26 as 1A, the seventh of the nine bytes; the
    // rest equals the default row.
    QTest::newRow("channels 7 and 3, 26 bits") << 7 << 3 << 26 << QByteArray::fromHex("0703D00764001A4080");
    QTest::newRow("255 bits") << 0 << 1 << 255 << QByteArray::fromHex("0001D0076400FF4080");
}

void TestBissCModule::configurationBlock()
{
    QFETCH(int, ma);
    QFETCH(int, slo);
    QFETCH(int, length);
    QFETCH(QByteArray, bytes);
    ProtocolBusFixture f(kReportedId);
    Param(f)->SetChannels(ma, slo);
    Param(f)->SetDataLength(length);
    QByteArray out;
    // The number passed here appears nowhere in the block, since the checks below account for each
    // of its bytes.
    QCOMPARE(ProtocolModule_BuildConfigBlock(&f.module, 0x12349878u, &out), kConfigSize);
    QCOMPARE(out.size(), 638);
    QCOMPARE(out.mid(8, 2) + out.mid(137, 7), bytes);
    // A copy with the known offsets blanked: anything written elsewhere in the block leaves a byte
    // that is not 0.
    QByteArray rest = out;
    for (int i : {8, 9, 137, 138, 139, 140, 141, 142, 143})
        rest[i] = 0;
    QCOMPARE(rest, QByteArray(kConfigSize, '\0'));
}

void TestBissCModule::defaultsDescriptorsAndNames()
{
    ProtocolBusFixture f(kReportedId);
    const quint8 *b = Param(f)->Block();
    QCOMPARE(Block::Read<qint32>(b, 0), 416);
    QCOMPARE(Block::Read<qint32>(b, 4), kReportedId);
    QCOMPARE(int(b[8]), 0);
    QCOMPARE(int(Block::Read<quint16>(b, 10)), 2500);
    QCOMPARE(Block::Read<quint64>(b, 16), quint64(50000000));
    QCOMPARE(int(b[28]), 1);
    QCOMPARE(Block::Read<quint64>(b, 32), ~quint64(0));
    QCOMPARE(Block::Read<quint64>(b, 40), ~quint64(0));
    QCOMPARE(int(b[48] & 0x0F), 1);
    // These four, 6, 0, 1 and 12, are also the values that storedParameterFieldsOutOfRange()
    // expects in place of a bad one.
    QCOMPARE(Block::Read<qint32>(b, 400), 6);
    QCOMPARE(Block::Read<qint32>(b, 404), 0);
    QCOMPARE(Block::Read<qint32>(b, 408), 1);
    QCOMPARE(Block::Read<qint32>(b, 412), 12);

    Param(f)->SetChannels(4, 9);
    // Room for three descriptors of 274 bytes and 8 bytes more. The call is told 822, so the fill
    // value 0x77 has to survive in the last 8.
    QByteArray descriptors(3 * 274 + 8, '\x77');
    char name[6] = {'x', 'x', 'x', 'x', 'y', 'y'};
    QCOMPARE(ProtocolModule_WriteBusDescriptor(&f.module, descriptors.data(), 822, name, 0), 3);
    // The name cell holds four bytes: "BiSS-C" is cut, the bytes after it
    // are untouched.
    QCOMPARE(QByteArray(name), QByteArray("BiS"));
    QCOMPARE(name[4], 'y');
    // 12 << 12 is 0xC000, so the values are 0xC200, 0xC000 and 0xC100. This field is the only one
    // in which the three descriptors differ.
    const quint32 options[] = {(12u << 12) | 0x200u, 12u << 12, (12u << 12) | 0x100u};
    for (int i = 0; i < 3; ++i) {
        const quint8 *d = reinterpret_cast<const quint8 *>(descriptors.constData()) + 274 * i;
        // Starts as zeros, so each offset not written below is expected to be 0 in the descriptor
        // too.
        quint8 e[274] = {};
        e[0] = 1;
        Block::Write<quint32>(e, 1, options[i]);
        Block::Write<quint32>(e, 5, 0x76543210u);
        Block::Write<quint32>(e, 9, 8u);
        e[13] = 1;
        Block::Write<quint16>(e, 14, 1);
        // Offsets 16 and 18 take the MA and SLO channels set above.
        Block::Write<quint16>(e, 16, 4);
        Block::Write<quint16>(e, 18, 9);
        Block::Write<quint16>(e, 272, 2);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(d), 274).toHex(),
                 QByteArray(reinterpret_cast<const char *>(e), 274).toHex());
    }
    QCOMPARE(descriptors.mid(822), QByteArray(8, '\x77'));
    // A buffer shorter than the three: nothing written, the name still is.
    QByteArray shorter(821, '\x77');
    // Wipes the first name, so that "BiS" below can only come from this second call.
    std::memset(name, 'x', 4);
    // One byte too few for three descriptors gives none at all, not the two that would fit.
    QCOMPARE(ProtocolModule_WriteBusDescriptor(&f.module, shorter.data(), shorter.size(), name, 0), 0);
    QCOMPARE(shorter, QByteArray(821, '\x77'));
    QCOMPARE(QByteArray(name), QByteArray("BiS"));

    // The index is the status: 1 is a write, 2 a read, 0 and 3 share a name, and a value beyond
    // the two status bits has an empty one.
    const QStringList names{"Non-implement", "Write", "Read", "Non-implement", ""};
    for (int v = 0; v < names.size(); ++v)
        QCOMPARE(ProtocolModule_CodeName(&f.module, v), names[v]);
    QCOMPARE(ProtocolModule_CodeName(&f.module, -1), QString());
    QCOMPARE(ProtocolModule_FieldCount(&f.module), 8); // the time and seven values
}

void TestBissCModule::storedParameterFieldsOutOfRange_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<qint64>("loaded");
    QTest::newRow("MA channel 200") << kMaChannelOffset << 4 << qint64(200) << qint64(0);
    QTest::newRow("SLO channel -1") << kSloChannelOffset << 4 << qint64(-1) << qint64(1);
    QTest::newRow("SLO channel 40 kept") << kSloChannelOffset << 4 << qint64(40) << qint64(40);
    QTest::newRow("length 0") << kLengthOffset << 4 << qint64(0) << qint64(12);
    // 255 is the longest length, as configurationBlock_data() shows; the next value falls back to
    // the default 12 and is not cut to 255.
    QTest::newRow("length 256") << kLengthOffset << 4 << qint64(256) << qint64(12);
    QTest::newRow("length 40 kept") << kLengthOffset << 4 << qint64(40) << qint64(40);
    QTest::newRow("option bit 9") << kOptionBitOffset << 4 << qint64(9) << qint64(6);
    QTest::newRow("sample rate 0") << int(Block::SampleRateOffset) << 8 << qint64(0) << qint64(50000000);
    QTest::newRow("sample rate 300 MHz") << int(Block::SampleRateOffset) << 8 << qint64(300000000)
                                         << qint64(50000000);
}

// Writes the stored value straight into a parameter block, past the setters, and loads that block
// into the module. Loading succeeds even with a bad field: the field gets its default and its
// neighbours stay as stored.
void TestBissCModule::storedParameterFieldsOutOfRange()
{
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(qint64, stored);
    QFETCH(qint64, loaded);
    ProtocolBusFixture f(kReportedId);
    cBissCParam source;
    // None of these is a default, so a load that reset the whole block would show in the checks at
    // the end.
    source.SetThreshold(1800);
    source.SetChannels(5, 6);
    source.SetDataLength(30);
    if (width == 4)
        Block::Write<qint32>(source.Block(), offset, qint32(stored));
    else
        Block::Write<quint64>(source.Block(), offset, quint64(stored));
    QVERIFY(ProtocolModule_LoadParamBlock(&f.module, source.Block(), kParamSize));
    const quint8 *b = Param(f)->Block();
    // Four-byte fields are read as signed, so that a stored -1 could be told from a large channel
    // number.
    QCOMPARE(width == 4 ? qint64(Block::Read<qint32>(b, offset)) : qint64(Block::Read<quint64>(b, offset)), loaded);
    QCOMPARE(Param(f)->Threshold(), 1800);
    // The row that overwrites this field has its result checked above.
    if (offset != kMaChannelOffset)
        QCOMPARE(Param(f)->MaChannel(), 5);
    if (offset != kLengthOffset)
        QCOMPARE(Param(f)->DataLength(), 30);
}

// A letter stands for each of the six rows, y shown and n hidden.
void TestBissCModule::filter_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("shown");

    // Rows: read at 10 (status 2), write at 11 (status 1), access at 12 with
    // status 0, access at 13 with status 3, broadcast command, addressed
    // command.
    QTest::newRow("disabled") << "" << "yyyyyy";
    // Status 0 is a real value in a row and must not match the hide fields that are left at 0.
    QTest::newRow("enabled, nothing chosen: status 0 stays") << "on" << "yyyyyy";
    QTest::newRow("addresses 10 13 hidden") << "addr 0 10 13" << "nyynyy";
    // The inverted list hides the accesses at 11, 12 and 13. Commands have no register address and
    // stay.
    QTest::newRow("Not: only 10 and every command") << "addr 1 10" << "ynnnyy";
    QTest::newRow("address filter without addresses") << "addr 0" << "yyyyyy";
    // The address test ends the row test for register accesses.
    QTest::newRow("address filter beside a status") << "addr 0 10 read" << "nyyyyy";
    QTest::newRow("read accesses") << "read" << "nyyyyy";
    QTest::newRow("write accesses") << "write" << "ynyyyy";
    QTest::newRow("Non-implement hides 0 and 3") << "nonimpl" << "yynnyy";
    QTest::newRow("addressed commands") << "addressed" << "yyyyyn";
    QTest::newRow("broadcast commands") << "broadcast" << "yyyyny";
}

// Decodes the six rows first and sets the filter afterwards, so Shown() judges rows that are
// already stored. The setting is a list of words: "on" matches no branch and merely enables the
// filter, and an empty text leaves it disabled.
void TestBissCModule::filter()
{
    QFETCH(QString, setting);
    QFETCH(QString, shown);
    ProtocolBusFixture f(kReportedId);
    f.Run(Words(Access(0, 0x10, ReadStatus, "\x01") + " " + Access(0, 0x11, WriteStatus, "\x02") + " " +
                Access(0, 0x12, 0) + " " + Access(0, 0x13, 3) + " " + Command(1, 0, "broadcast") + " " +
                Command(2, 0, "addressed", 0, 7)));
    QCOMPARE(f.store.records.size(), 6);
    cBissCFilter *filter = Filter(f);
    const QStringList w = setting.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!w.isEmpty())
        filter->SetEnabled(true);
    for (int i = 0; i < w.size(); ++i) {
        if (w[i] == QLatin1String("addr")) {
            std::vector<quint32> list;
            const bool inverted = w[++i] == QLatin1String("1");
            // Takes two-character words that start with a digit as hex addresses, so "read" ends
            // the list. An address starting with a letter, such as A0, would not be taken.
            while (i + 1 < w.size() && w[i + 1].size() == 2 && w[i + 1][0].isDigit())
                list.push_back(w[++i].toUInt(nullptr, 16));
            filter->SetAddresses(true, inverted, list);
        } else if (w[i] == QLatin1String("read")) {
            filter->SetField(kHideReadOffset, ReadStatus);
        } else if (w[i] == QLatin1String("write")) {
            filter->SetField(kHideWriteOffset, WriteStatus);
        } else if (w[i] == QLatin1String("nonimpl")) {
            // One value stands for both statuses: NonImplementHigh hides status 0 as well as 3.
            filter->SetField(kHideNonImplementOffset, NonImplementHigh);
        } else if (w[i] == QLatin1String("addressed")) {
            filter->SetField(kHideAddressedOffset, 1);
        } else if (w[i] == QLatin1String("broadcast")) {
            filter->SetField(kHideBroadcastOffset, 1);
        }
    }
    QCOMPARE(f.Shown(), shown);
}

void TestBissCModule::storedFilterBlocks()
{
    ProtocolBusFixture f(kReportedId);
    // The 8 spare bytes let the last load below pass a larger size without reading past the array.
    quint8 b[kFilterSize + 8] = {};
    Block::Write<qint32>(b, 0, kFilterSize);
    b[kEnabledOffset] = 1;
    b[kAddressOnOffset] = 1;
    Block::Write<qint32>(b, kAddressListOffset, 0x10);
    // The stored count is far beyond the list. Loading limits it to 8 entries, of which the first
    // is 0x10 and the other seven are 0.
    Block::Write<qint32>(b, kAddressCountOffset, 5000);
    QVERIFY(ProtocolModule_LoadFilterBlock(&f.module, b, kFilterSize));
    QCOMPARE(Block::Read<qint32>(Filter(f)->Block(), kAddressCountOffset), 8);
    QCOMPARE(Filter(f)->Addresses().size(), size_t(8));
    f.Run(Words(Access(0, 0x10, ReadStatus, "\x01") + " " + Access(0, 0x11, ReadStatus, "\x02")));
    QCOMPARE(f.Shown(), QStringLiteral("ny"));

    Block::Write<qint32>(b, kAddressCountOffset, -3);
    QVERIFY(ProtocolModule_LoadFilterBlock(&f.module, b, kFilterSize));
    // A negative count gives an empty list, and an address filter without addresses hides nothing,
    // so both rows come back without a new run.
    QCOMPARE(Filter(f)->Addresses().size(), size_t(0));
    QCOMPARE(f.Shown(), QStringLiteral("yy"));

    // Another size: refused, the block as it was.
    const QByteArray before(reinterpret_cast<const char *>(Filter(f)->Block()), kFilterSize);
    Block::Write<qint32>(b, 0, kFilterSize + 8);
    QVERIFY(!ProtocolModule_LoadFilterBlock(&f.module, b, kFilterSize + 8));
    // before holds its own copy of the bytes, so a refused load that had still changed the block
    // would be seen.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(Filter(f)->Block()), kFilterSize), before);
}

// Puts random records between a complete frame and one of 1500 bytes, which is over the 1024 items
// a row may have. The first frame is closed before the noise begins, so its row must read as if it
// stood alone. The noise may give any rows, and for those only the limits are checked.
void TestBissCModule::hostileRecordsKeepRows()
{
    ProtocolBusFixture f(kReportedId);
    QRandomGenerator random(1630);
    const QString first = Access(3, 0x10, ReadStatus, "\xA5", 0x5A);
    for (int round = 0; round < 20; ++round) {
        const QByteArray words = Words(first) + ProtocolBusFixture::Noise(random, 20000) +
                                 Words(Access(0, 0x20, ReadStatus, QByteArray(1500, '\x77')));
        // The chunk grows by one in each round, which moves every cut to another place in the
        // frames and the noise.
        f.RunInChunks(words, 4096 + round);
        QVERIFY(!f.store.records.empty());
        QCOMPARE(RowText(f.store.records.front()), QStringLiteral("1|1|3|10|2|A5|-|IDL = 5A;|15"));
        for (const PAReportRecord &row : f.store.records) {
            // The kind byte, 1024 data bytes and 1024 attributes make 2049 at most.
            QVERIFY(row.values[DataField].toByteArray().size() <= 1 + 2 * 1024);
            // The status has two bits. A command's row has no status, which reads as 0 here and
            // passes.
            QVERIFY(row.values[StatusField].toInt() <= 3);
        }
    }
}

void TestBissCModule::waveformLevelsFromBit12()
{
    // The channels' levels start at bit 12, above the error code: channel 0
    // (MA) at bit 12, channel 1 (SLO) at bit 13.
    ProtocolBusFixture f(kReportedId);
    WaveformStore store;
    ProtocolModule_Decoder(&f.module)->SetOutputs(nullptr, &store, 0);
    // The levels in the three records are 1, 2 and 3, that is MA alone, SLO alone and both. The
    // last one also carries error code 7, whose bits lie just below and must not show up in the
    // levels.
    f.Run(ProtocolBusFixture::Words({kValidBit | kCdmBit | (1u << 12), kValidBit | kCdsBit | (2u << 12),
                                     kValidBit | (7u << kErrorShift) | (3u << 12)}));
    QVERIFY(store.MapForReading());
    QCOMPARE(store.RecordCount(), qint64(3));
    quint8 row[16] = {};
    for (int i = 0; i < 3; ++i) {
        store.GetSampleRow(i, row);
        // Channel 0 is the lowest bit of the first byte, so the rows read 1, 2 and 3.
        QCOMPARE(int(row[0]), i + 1);
    }
}

LUMIDEX_TEST_GUILESS_MAIN(TestBissCModule)
#include "TestBissCModule.moc"
