// The LIN module through the module table: frame records in bus notation go
// through the decode entry, and the rows, statistics, blocks and filter are
// compared with what the bus traffic means.

#include "ProtocolBusFixture.h"
#include "TestSuites.h"

#include "protocol/core/ByteRecordFields.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/lin/core/LINLayout.h"
#include "protocol/lin/core/cLINFilter.h"
#include "protocol/lin/core/cLINParam.h"
#include "protocol/lin/core/cLINStat.h"

#include <QMutexLocker>
#include <QRandomGenerator>
#include <QtTest>

using namespace LINLayout;
namespace Block = ProtocolConfigBlock;

namespace {
// Bus notation, one record per token: "<" the break (alone, or before a
// byte on the same record), "HH" a valid byte, "!N" the record's status
// code, ">" the end of frame; "HHxN" N byte records; "-" a record with data
// bits but no flag ("-!3": with a status code).
QVector<quint32> Records(const QString &text)
{
    // Fields are separated by blanks and each becomes one or more 32-bit record words. Runs of
    // blanks are skipped, so joining two bus strings with an extra space adds no record.
    QVector<quint32> records;
    for (QString token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The markers are peeled from the outside in: "83!3>" first loses ">", then splits at "!"
        // into byte 83 and code 3. If ">" were still there, toUInt() would get "3>", fail and give
        // code 0.
        const bool brk = token.startsWith(QLatin1Char('<'));
        const bool end = token.endsWith(QLatin1Char('>'));
        token = token.mid(brk ? 1 : 0);
        if (end)
            token.chop(1);
        quint32 code = 0;
        const int bang = token.indexOf(QLatin1Char('!'));
        if (bang >= 0) {
            code = token.mid(bang + 1).toUInt();
            token = token.left(bang);
        }
        // This case is taken before the hex conversion because the word is built by hand: data
        // bits FF and the code, with no valid, break or end flag. "-!3" is therefore a status code
        // that belongs to no byte.
        if (token == QLatin1String("-")) {
            records << (0x00FF | (code << ByteRecordFields::kCodeShift));
            continue;
        }
        int repeat = 1;
        const int x = token.indexOf(QLatin1Char('x'));
        // The count follows the "x" in decimal while the byte before it is hexadecimal: "00x1022"
        // is byte 00 repeated 1022 times.
        if (x > 0) {
            repeat = token.mid(x + 1).toInt();
            token = token.left(x);
        }
        // A lone "<" or ">" has no digits left here, so its word carries the marker with byte 0
        // and no valid flag.
        const bool valid = !token.isEmpty();
        const quint8 byte = quint8(token.toUInt(nullptr, 16));
        // The break goes on the first copy and the end on the last, so "00x1999>" makes 1999
        // records that still belong to one frame. The status code is put on every copy.
        for (int i = 0; i < repeat; ++i)
            records << ByteRecordFields::Word(byte, valid, brk && i == 0, end && i == repeat - 1, code);
    }
    return records;
}

QString Cell(const QVariant &value)
{
    // A cell that was never set and one that holds an empty text both come out empty, so the row
    // comparisons do not tell them apart.
    return value.isNull() ? QString() : value.toString();
}

QString Bytes(const QVariant &value)
{
    // The stored value has one leading byte ahead of the bytes it shows, and mid(1) skips it.
    // longFrames() counts the same extra byte when it checks the size.
    return QString::fromLatin1(value.toByteArray().mid(1).toHex(' ').toUpper());
}

cLINParam *Param(ProtocolBusFixture &f)
{
    // The cast is not checked at run time. It holds only for a fixture built with kReportedId, as
    // the tests here build it.
    return static_cast<cLINParam *>(f.module.Param());
}

cLINFilter *Filter(ProtocolBusFixture &f)
{
    return static_cast<cLINFilter *>(f.module.Filter());
}

// A row as "tick|id|data|checksum|ascii|information|flag" (ticks of the
// default 10 MHz sample rate).
QString RowText(const PAReportRecord &row)
{
    // One tick at 10 MHz is 100 ns, and the division by 100000 turns a row time in picoseconds
    // into ticks. In the expected rows the tick equals the index of a record: in "< 55 97 ..." the
    // break is 0 and the sync byte 1, so the row starts with "1|".
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(row.time / 100000)
        .arg(Cell(row.values[IdField]), Bytes(row.values[DataField]), Bytes(row.values[ChecksumField]),
             Cell(row.values[AsciiField]), Cell(row.values[InformationField]))
        .arg(row.flags);
}

QByteArray ConfigBlock(ProtocolBusFixture &f)
{
    // Builds the block straight from the parameter object, so that configurationBlock() can
    // compare it with what the module table entry delivers.
    QByteArray block;
    Param(f)->BuildConfigBlock(0, &block);
    return block;
}

QString Picked(const QByteArray &block, const QVector<int> &offsets)
{
    // The offsets are not checked against the size here, so the caller must have compared the
    // block's size first.
    QByteArray picked;
    for (int at : offsets)
        picked.append(block[at]);
    return QString::fromLatin1(picked.toHex(' ').toUpper());
}

// The counts of the statistics as "name frames/bytes" per ID row.
QStringList StatTexts(const StatRowList &rows)
{
    QStringList texts;
    for (const PTC_STAT &row : rows) {
        // An ID row shows its frame count after the name and each child as name=count, as in "ID:
        // 0097 1 Data Cnt=3". Count fields that were never set show as -1, which is how the row of
        // an empty capture becomes "ID -1".
        QString text = QStringLiteral("%1 %2").arg(row.Name()).arg(row.transactions);
        for (const PTC_STAT &child : row.children)
            text += QStringLiteral(" %1=%2").arg(child.Name()).arg(child.transactions);
        texts << text;
    }
    return texts;
}

// The statistics object with its rows replaced, as a page restoring the
// rows of an older capture does.
class RestoredStat : public cLINStat
{
public:
    RestoredStat() : cLINStat(nullptr) {}
    void Restore(const StatRowList &rows)
    {
        // The rows are replaced under the statistics' own mutex, the one that guards the working
        // rows.
        QMutexLocker lock(&Mutex());
        WorkingRows() = rows;
    }
    StatRowList Rows()
    {
        StatRowList rows;
        Snapshot(&rows);
        return rows;
    }
};
} // namespace

// Qt Test runs the private slots in the order declared and calls a slot's _data function first to
// fill its table. No state passes from one test to the next: those that need the module build
// their own ProtocolBusFixture. The column names in a _data function must match the QFETCH names
// in type and spelling, or the test aborts.
class TestLINModule : public QObject
{
    Q_OBJECT
private slots:
    void decodesFrames_data();
    void decodesFrames();
    void longFrames_data();
    void longFrames();
    void chunksCutMidWordGiveTheSameRows();
    void statistics();
    void statisticsOnRestoredRowsOfAnotherShape();
    void configurationBlock_data();
    void configurationBlock();
    void defaultsAndDescriptor_data();
    void defaultsAndDescriptor();
    void storedParameterBlocks_data();
    void storedParameterBlocks();
    void largerBlockChangesNothing();
    void filterEntries_data();
    void filterEntries();
    void filter_data();
    void filter();
    void filterReadsThePreparedBlock();
    void filterBlockOfAnotherSizeIsRefused();
    void hostileRecordsKeepRows();
};

void TestLINModule::decodesFrames_data()
{
    // Version 0 is V1.3, where the last byte of a frame is its checksum. Version 1 is V2.2, where
    // the last byte is dropped and the one before it is the checksum. The identifier cell gives
    // the low six bits of the PID and then the PID: 0x97 & 0x3F is 0x17, hence "17 (97)".
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("bus");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("V1.3 frame") << 0 << "< 55 97 41 42 7C>" << QStringList{"1|17 (97)|41 42|7C|AB||15"};
    // The ASCII text is that of the data the row shows, never the checksum's.
    QTest::newRow("V2.2 drops the last byte") << 1 << "< 55 97 41 42 7C>" << QStringList{"1|17 (97)|41|42|A||15"};
    // The instrument's V2.2 frames carry one byte past the checksum.
    QTest::newRow("V2.2 frame with the byte past the checksum")
        << 1 << "< 55 97 41 42 7C FF>" << QStringList{"1|17 (97)|41 42|7C|AB||15"};
    QTest::newRow("end on a record of its own") << 0 << "< 55 97 41 42 7C >" << QStringList{"1|17 (97)|41 42|7C|AB||15"};
    // The PID is the only byte after the sync byte, so it is also the last byte and fills the
    // checksum cell. In the V2.2 row below, dropping that byte leaves nothing to show.
    QTest::newRow("V1.3 header without response") << 0 << "< 55 97>" << QStringList{"1|17 (97)||97|||15"};
    QTest::newRow("V2.2 header without response gives no row") << 1 << "< 55 97>" << QStringList{};
    QTest::newRow("PID and checksum only") << 0 << "< 55 3C FF>" << QStringList{"1|3c (3c)||FF|||15"};
    // A sync error makes a row of its own ahead of the frame's row. Both carry the same tick, and
    // the frame is still decoded in full.
    QTest::newRow("sync error at the break's time")
        << 0 << "< 55!1 97 41 BE>" << QStringList{"1|||||SYNC error|15", "1|17 (97)|41|BE|A||15"};
    // Errors on single bytes go into the information cell as the byte in hex and the text, while
    // the byte keeps its place in the row.
    QTest::newRow("parity error on the PID")
        << 0 << "< 55 97!2 41 BE>" << QStringList{"1|17 (97)|41|BE|A|[97:Parity error]|15"};
    QTest::newRow("stop-bit error on the PID")
        << 0 << "< 55 97!4 41 BE>" << QStringList{"1|17 (97)|41|BE|A|[97:Stop bit error]|15"};
    QTest::newRow("stop-bit error on a data byte")
        << 0 << "< 55 97 41!4 BE>" << QStringList{"1|17 (97)|41|BE|A|[41:Stop bit error]|15"};
    // The frame keeps its bytes and says it had a checksum error; no second
    // row, and the checksum byte opens no frame of its own.
    QTest::newRow("checksum error keeps the frame")
        << 0 << "< 55 97 41 42 83!3>" << QStringList{"1|17 (97)|41 42|83|AB|CheckSum error|15"};
    QTest::newRow("checksum error then the next frame")
        << 0 << "< 55 97 41 42 83!3> < 55 3C 01 FE>"
        << QStringList{"1|17 (97)|41 42|83|AB|CheckSum error|15", "7|3c (3c)|01|FE|.||15"};
    // The second break is record 5, so the next frame's sync byte, and with it the row, is at tick
    // 6.
    QTest::newRow("a break ends a frame without its end")
        << 0 << "< 55 97 41 BE < 55 3C 01 FE>" << QStringList{"1|17 (97)|41|BE|A||15", "6|3c (3c)|01|FE|.||15"};
    // The V2.2 header makes no row that could show its parity error, so the text waits for the
    // next one. In that row FE is the dropped byte and 01 the checksum, which leaves the data cell
    // empty.
    QTest::newRow("an annotation without a row shows on the next row")
        << 1 << "< 55 97!2> < 55 3C 01 FE>" << QStringList{"4|3c (3c)||01||[97:Parity error]|15"};
    // Neither an end marker nor a following break closes this frame, and the end of the run does
    // not turn it into a row.
    QTest::newRow("frame open at the run's end gives no row") << 0 << "< 55 97 41" << QStringList{};
    QTest::newRow("codes 5 to 7 have no text")
        << 0 << "< 55 97!5 41!6 BE!7>" << QStringList{"1|17 (97)|41|BE|A||15"};
    QTest::newRow("a record without flags is passed over")
        << 0 << "< 55 - 97 41 BE>" << QStringList{"1|17 (97)|41|BE|A||15"};
    QTest::newRow("end without bytes gives no row") << 0 << "< >" << QStringList{};
    QTest::newRow("a checksum error outside a frame leaves its row")
        << 0 << "-!3" << QStringList{"0|||||CheckSum error|15"};
}

void TestLINModule::decodesFrames()
{
    QFETCH(int, version);
    QFETCH(QString, bus);
    QFETCH(QStringList, rows);
    ProtocolBusFixture f(kReportedId);
    QVERIFY(f.selected);
    // The version has to be set before the run, since the default is V2.2 and most rows of the
    // table expect V1.3.
    Param(f)->SetField(kVersionOffset, version);
    f.Run(ProtocolBusFixture::Words(Records(bus)));
    QCOMPARE(RowTexts(f.store, RowText), rows);
}

void TestLINModule::longFrames_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("bus");
    QTest::addColumn<int>("dataBytes");
    QTest::addColumn<QString>("information");

    // The bound of 1024 counts the PID, the data and the checksum but not the sync byte: 1 + 1022
    // + 1 = 1024.
    QTest::newRow("1024 bytes fit") << 0 << "< 55 97 00x1022 FF>" << 1022 << "";
    // One byte too many: the final FF is not stored, the last stored 00 takes the checksum's
    // place, and 1022 data bytes remain.
    QTest::newRow("1025 bytes overflow") << 0 << "< 55 97 00x1023 FF>" << 1022 << "overflow";
    QTest::newRow("2000 bytes overflow") << 0 << "< 55 97 00x1999>" << 1022 << "overflow";
    // The byte V2.2 drops at the end was never stored.
    QTest::newRow("V2.2 keeps what it stored") << 1 << "< 55 97 00x1999>" << 1022 << "overflow";
    // All 1024 bytes are stored, then V2.2 drops the FF and takes the 00 before it as the
    // checksum, so 1021 data bytes are left. In the overflow case above nothing more is dropped,
    // which leaves 1022.
    QTest::newRow("V2.2 at the bound") << 1 << "< 55 97 00x1022 FF>" << 1021 << "";
}

void TestLINModule::longFrames()
{
    QFETCH(int, version);
    QFETCH(QString, bus);
    QFETCH(int, dataBytes);
    QFETCH(QString, information);
    ProtocolBusFixture f(kReportedId);
    Param(f)->SetField(kVersionOffset, version);
    // A short frame is appended to show that an overflow ends with its own frame and leaks neither
    // bytes nor its text into the next row.
    f.Run(ProtocolBusFixture::Words(Records(bus + QStringLiteral(" < 55 3C 01 FE>"))));
    QCOMPARE(f.store.records.size(), size_t(2));
    const PAReportRecord &row = f.store.records[0];
    QCOMPARE(row.values[DataField].toByteArray().size(), 1 + dataBytes);
    QCOMPARE(Cell(row.values[InformationField]), information);
    // The ASCII text has one character for each data byte and is not shortened, even for the
    // longest frame.
    QCOMPARE(row.values[AsciiField].toString().size(), dataBytes);
    // The frame after it is whole.
    QCOMPARE(f.store.records[1].values[IdField].toString(), QStringLiteral("3c (3c)"));
    QCOMPARE(Cell(f.store.records[1].values[InformationField]), QString());
}

void TestLINModule::chunksCutMidWordGiveTheSameRows()
{
    // The bus text mixes the states a cut could lose: a pending byte error, a sync error, a
    // checksum error and a bare header. Five frames give six rows because the sync error has its
    // own.
    const QByteArray words = ProtocolBusFixture::Words(
        Records("< 55 97 41 42 7C> < 55!1 3C 01 FE> < 55 97 41 42 83!3> < 55 97!2 41!4 BE> < 55 97>"));
    ProtocolBusFixture whole(kReportedId);
    Param(whole)->SetField(kVersionOffset, 0);
    whole.Run(words);
    QCOMPARE(whole.store.records.size(), size_t(6));
    // A record is four bytes, so chunks of 4 end on word bounds. 5, 7 and 13 share no factor with
    // 4, so their cuts move through every position within a word.
    for (int chunk : {4, 5, 7, 13}) {
        ProtocolBusFixture cut(kReportedId);
        Param(cut)->SetField(kVersionOffset, 0);
        cut.RunInChunks(words, chunk);
        QCOMPARE(RowTexts(cut.store, RowText), RowTexts(whole.store, RowText));
    }
}

void TestLINModule::statistics()
{
    ProtocolBusFixture f(kReportedId);
    Param(f)->SetField(kVersionOffset, 0);
    // A run without data still leaves one placeholder row, whose counts are -1 and not 0.
    f.Run(QByteArray());
    QCOMPARE(StatTexts(f.Stats()), QStringList{"ID -1"});
    QCOMPARE(f.Stats()[0].bytes, -1);

    f.Run(ProtocolBusFixture::Words(Records("< 55 97 41 42 7C>")));
    // The checksum is counted with the data: 41, 42 and 7C make 3. The row's value is the whole
    // PID, not the six-bit identifier.
    QCOMPARE(StatTexts(f.Stats()), QStringList{"ID: 0097 1 Data Cnt=3"});
    QCOMPARE(f.Stats()[0].value, 0x97);

    // Frames in the order first seen; a frame cut by the run's end counts,
    // a header counts its frame and no bytes.
    f.Run(ProtocolBusFixture::Words(
        Records("< 55 97 41 42 7C> < 55 3C 01 02 03 F9> < 55 97 01 FE> < 55 80> < 55 97 41 42 83!3> < 55 3C 11")));
    // Counts start afresh with each run, so 0097 has 3 frames and not 4. Its bytes are 3 + 2 + 3 =
    // 8, and 003C has 4 from the whole frame and 1 from the cut one.
    QCOMPARE(StatTexts(f.Stats()),
             (QStringList{"ID: 0097 3 Data Cnt=8", "ID: 003C 2 Data Cnt=5", "ID: 0080 1 Data Cnt=0"}));

    // V2.2: the byte the row drops is no byte of the frame; a header counts
    // its frame though it gives no row.
    Param(f)->SetField(kVersionOffset, 1);
    f.Run(ProtocolBusFixture::Words(Records("< 55 97 41 42 7C FF> < 55 97> < 55 3C FF>")));
    QCOMPARE(StatTexts(f.Stats()), (QStringList{"ID: 0097 2 Data Cnt=3", "ID: 003C 1 Data Cnt=0"}));
}

void TestLINModule::statisticsOnRestoredRowsOfAnotherShape()
{
    RestoredStat stat;
    // The first restored row is of a foreign kind and the second is an ID row without the
    // byte-count child. Counting must leave the first alone, find the second by kind and value,
    // and add the missing child.
    PTC_STAT old;
    old.id = 7;
    old.SetName(QStringLiteral("something older"));
    PTC_STAT id;
    id.id = cLINStat::kIdKind;
    id.value = 0x3C;
    id.transactions = 4;
    id.SetName(QStringLiteral("ID: 003C"));
    stat.Restore({old, id});
    stat.CountFrame(0x3C);
    stat.CountByte(0x3C);
    stat.CountByte(0x3C);
    stat.CloseFrame();
    // This frame is still open when EndCapture() is called, and it has to appear with one frame
    // and no bytes.
    stat.CountFrame(0x97);
    stat.EndCapture();
    // The restored count goes on from 4 to 5, and the new PID is appended behind the restored
    // rows.
    QCOMPARE(StatTexts(stat.Rows()),
             (QStringList{"something older -1", "ID: 003C 5 Data Cnt=2", "ID: 0097 1 Data Cnt=0"}));
}

void TestLINModule::configurationBlock_data()
{
    QTest::addColumn<int>("polarity");
    QTest::addColumn<int>("checksum");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("channel");
    QTest::addColumn<qint64>("baud"); // 0: the defaults' rate words
    QTest::addColumn<QString>("bytes"); // 8, 138, 139-141, 142-145, 185

    // Byte 138 is 1E with one bit for each setting: 20 for V2.2, 40 for the enhanced checksum, 80
    // for high polarity; all three make FE. Bytes 139 to 141 hold the samples per bit, low byte
    // first: 10000000 / 9600 is cut to 1041, or 0x411. Bytes 142 to 145 hold half of that, 520 or
    // 0x208.
    QTest::newRow("defaults") << 0 << 0 << 1 << 0 << qint64(0) << "00 3E 11 04 00 08 02 00 00 20";
    QTest::newRow("all zero") << 0 << 0 << 0 << 0 << qint64(0) << "00 1E 11 04 00 08 02 00 00 20";
    QTest::newRow("high input, enhanced, V2.2") << 1 << 1 << 1 << 3 << qint64(0) << "03 FE 11 04 00 08 02 00 00 20";
    // A rate set with SetBaudRate() makes the sample rate ten times the baud rate, so the words
    // become 10 and 5 whatever the rate is. Byte 8 is the channel, 40 or 0x28.
    QTest::newRow("9600 baud from the page") << 0 << 1 << 0 << 40 << qint64(9600) << "28 5E 0A 00 00 05 00 00 00 20";
    QTest::newRow("19200 baud") << 1 << 0 << 0 << 63 << qint64(19200) << "3F 9E 0A 00 00 05 00 00 00 20";
}

void TestLINModule::configurationBlock()
{
    QFETCH(int, polarity);
    QFETCH(int, checksum);
    QFETCH(int, version);
    QFETCH(int, channel);
    QFETCH(qint64, baud);
    QFETCH(QString, bytes);
    ProtocolBusFixture f(kReportedId);
    Param(f)->SetField(kPolarityOffset, polarity);
    Param(f)->SetField(kChecksumOffset, checksum);
    Param(f)->SetField(kVersionOffset, version);
    Param(f)->SetChannel(channel);
    if (baud > 0)
        Param(f)->SetBaudRate(baud);
    QByteArray block;
    // The table entry returns the size of the block it built, and it must give the same bytes as
    // the parameter object's own method.
    QCOMPARE(ProtocolModule_BuildConfigBlock(&f.module, 0, &block), kConfigSize);
    QCOMPARE(block, ConfigBlock(f));
    QCOMPARE(block.size(), kConfigSize);
    const QVector<int> offsets{8, 138, 139, 140, 141, 142, 143, 144, 145, 185};
    QCOMPARE(Picked(block, offsets), bytes);
    // The bytes are added as unsigned values, so nothing can cancel out and a sum of 0 means that
    // each byte outside the listed offsets is zero.
    int others = 0;
    for (int i = 0; i < block.size(); ++i)
        others += offsets.contains(i) ? 0 : quint8(block[i]);
    QCOMPARE(others, 0);
}

void TestLINModule::defaultsAndDescriptor_data()
{
    QTest::addColumn<qint64>("baud");
    QTest::addColumn<int>("checksum");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("options");

    // The position is the rate's place in a list that counts from 1, and 0 stands for a rate not
    // in it. The options start from 0x0081; the enhanced checksum adds 0x2000 and V1.3 adds
    // 0x0002, which together give 0x2083.
    QTest::newRow("defaults") << qint64(9600) << 0 << 1 << 6 << 0x0081;
    QTest::newRow("15000 is not listed") << qint64(15000) << 0 << 1 << 0 << 0x0081;
    QTest::newRow("20000 is the last") << qint64(20000) << 0 << 1 << 9 << 0x0081;
    QTest::newRow("300 is the first") << qint64(300) << 0 << 1 << 1 << 0x0081;
    QTest::newRow("enhanced") << qint64(9600) << 1 << 1 << 6 << 0x2081;
    QTest::newRow("V1.3, enhanced") << qint64(10400) << 1 << 0 << 7 << 0x2083;
}

void TestLINModule::defaultsAndDescriptor()
{
    QFETCH(qint64, baud);
    QFETCH(int, checksum);
    QFETCH(int, version);
    QFETCH(int, position);
    QFETCH(int, options);
    ProtocolBusFixture f(kReportedId);
    // The defaults are read at literal offsets and not through the layout's constants, so a field
    // that moves in the stored block fails here.
    const quint8 *b = Param(f)->Block();
    QCOMPARE(Block::Read<quint32>(b, 0), quint32(kParamSize));
    QCOMPARE(Block::Read<quint32>(b, 4), quint32(kReportedId));
    QCOMPARE(int(b[8]), 0);
    QCOMPARE(Block::Read<quint16>(b, 10), quint16(1600));
    QCOMPARE(Block::Read<quint64>(b, 16), quint64(10000000));
    QCOMPARE(Block::Read<quint32>(b, 24), quint32(9600));
    QCOMPARE(int(b[28]), 1);
    QCOMPARE(Block::Read<quint64>(b, 32), ~quint64(0));
    const QVector<int> fields{400, 404, 408, 412, 416, 420, 424, 428};
    QStringList values;
    for (int at : fields)
        values << QString::number(Block::Read<qint32>(b, at));
    QCOMPARE(values.join(QLatin1Char(' ')), QStringLiteral("5 9600 1 0 0 0 0 0"));
    QCOMPARE(ProtocolModule_CodeName(&f.module, 3), QString());

    Param(f)->SetBaudRate(baud);
    Param(f)->SetField(kChecksumOffset, checksum);
    Param(f)->SetField(kVersionOffset, version);
    Param(f)->SetChannel(42);
    char name[4] = {'x', 'x', 'x', 'x'};
    // One byte less than the descriptor needs: the call returns 0 and leaves the buffer untouched,
    // yet the name is filled in.
    QByteArray shortBuffer(273, '\x55');
    QCOMPARE(ProtocolModule_WriteBusDescriptor(&f.module, shortBuffer.data(), shortBuffer.size(), name, 0), 0);
    QCOMPARE(shortBuffer, QByteArray(273, '\x55'));
    QCOMPARE(QByteArray(name, 4), QByteArray("LIN\0", 4));
    // The buffer starts as 0x55 and the expected bytes as 0, so a byte the call fails to write
    // shows up as a difference.
    QByteArray d(274, '\x55');
    QCOMPARE(ProtocolModule_WriteBusDescriptor(&f.module, d.data(), d.size(), name, 0), 1);
    QByteArray expected(274, '\0');
    expected[0] = 1;
    Block::Write<quint32>(expected.data(), 5, 0x00543210u);
    Block::Write<quint32>(expected.data(), 9, quint32(position));
    expected[13] = 1;
    Block::Write<quint16>(expected.data(), 14, quint16(options));
    Block::Write<quint16>(expected.data(), 16, 42);
    Block::Write<quint16>(expected.data(), 272, 1);
    QCOMPARE(d.toHex(' '), expected.toHex(' '));
}

void TestLINModule::storedParameterBlocks_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<int>("readOffset");
    QTest::addColumn<qint64>("loaded");

    // Each row stores one value in the block, loads it and reads a field back, which may be
    // another one. A baud rate of 0 falls back to 9600, while other rates out of range go to the
    // nearest bound, 300 or 5000000.
    QTest::newRow("baud 0 goes to 9600") << 404 << 4 << qint64(0) << 404 << qint64(9600);
    QTest::newRow("baud 0 repairs the rate word") << 404 << 4 << qint64(0) << 24 << qint64(9600);
    QTest::newRow("baud 0 gives ten samples a bit") << 404 << 4 << qint64(0) << 16 << qint64(96000);
    QTest::newRow("baud below 300") << 404 << 4 << qint64(100) << 404 << qint64(300);
    QTest::newRow("baud above 5,000,000") << 404 << 4 << qint64(6000000) << 24 << qint64(5000000);
    QTest::newRow("600 is kept") << 404 << 4 << qint64(600) << 404 << qint64(600);
    QTest::newRow("channel 64") << 428 << 4 << qint64(64) << 428 << qint64(0);
    QTest::newRow("channel negative") << 428 << 4 << qint64(-1) << 428 << qint64(0);
    QTest::newRow("channel 63 is kept") << 428 << 4 << qint64(63) << 428 << qint64(63);
    // A choice out of range goes back to its default, and for the version that is 1, not 0.
    QTest::newRow("version 2") << 408 << 4 << qint64(2) << 408 << qint64(1);
    QTest::newRow("version 0 is kept") << 408 << 4 << qint64(0) << 408 << qint64(0);
    QTest::newRow("checksum model 5") << 412 << 4 << qint64(5) << 412 << qint64(0);
    QTest::newRow("polarity -1") << 416 << 4 << qint64(-1) << 416 << qint64(0);
    QTest::newRow("mode code") << 400 << 4 << qint64(7) << 400 << qint64(5);
    // A sample rate that is refused does not return to the default 10 MHz but is derived from the
    // baud rate: 9600 * 10 = 96000.
    QTest::newRow("sample rate 0") << 16 << 8 << qint64(0) << 16 << qint64(96000);
    QTest::newRow("sample rate past 200 MHz") << 16 << 8 << qint64(400000000) << 16 << qint64(96000);
    QTest::newRow("rate word 0") << 24 << 4 << qint64(0) << 24 << qint64(9600);
}

void TestLINModule::storedParameterBlocks()
{
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(qint64, stored);
    QFETCH(int, readOffset);
    QFETCH(qint64, loaded);
    ProtocolBusFixture f(kReportedId);
    QCOMPARE(f.LoadedField(offset, width, stored, readOffset), loaded);
    // The block keeps its layout: size and id stay.
    const quint8 *b = Param(f)->Block();
    QCOMPARE(Block::Read<qint32>(b, 0), kParamSize);
    QCOMPARE(Block::Read<qint32>(b, 4), kReportedId);
}

void TestLINModule::largerBlockChangesNothing()
{
    // The rate words too: a refused block leaves the block as it was.
    ProtocolBusFixture f(kReportedId);
    // 19200 is not the default, so a refused load that reset the block would be noticed as well as
    // one that copied part of it.
    Param(f)->SetBaudRate(19200);
    QByteArray before(kParamSize, '\0');
    Param(f)->GetBlock(before.data(), before.size());
    QByteArray larger(kParamSize + 16, '\x7F');
    std::memcpy(larger.data(), before.constData(), size_t(kParamSize));
    // The size field is made to agree with the real length, so the refusal rests on the length
    // alone. The valid rate of 600 would show if any of the block were taken over.
    Block::Write<qint32>(larger.data(), 0, larger.size());
    Block::Write<qint32>(larger.data(), kBaudOffset, 600);
    QVERIFY(!ProtocolModule_LoadParamBlock(&f.module, larger.constData(), larger.size()));
    QByteArray after(kParamSize, '\0');
    Param(f)->GetBlock(after.data(), after.size());
    QCOMPARE(after.toHex(' '), before.toHex(' '));

    // A block whose size field claims more than it holds is refused too.
    QVERIFY(!ProtocolModule_LoadParamBlock(&f.module, before.constData(), 200));
    Param(f)->GetBlock(after.data(), after.size());
    QCOMPARE(after.toHex(' '), before.toHex(' '));
}

void TestLINModule::filterEntries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");

    // Only the first two characters count and both must be hex digits. "3c5zz" therefore gives 3C,
    // while "0x3c" fails at its "x".
    QTest::newRow("lower case") << "3c" << true << 0x3C;
    QTest::newRow("upper case") << "3C" << true << 0x3C;
    QTest::newRow("later characters ignored") << "3c5zz" << true << 0x3C;
    QTest::newRow("ff") << "ff" << true << 0xFF;
    QTest::newRow("one character") << "3" << false << 0;
    QTest::newRow("no hex digit") << "3G" << false << 0;
    QTest::newRow("blank first") << " 3" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("0x prefix") << "0x3c" << false << 0;
}

void TestLINModule::filterEntries()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    // The value starts at 0 and must still be 0 after a refused entry.
    quint8 parsed = 0;
    QCOMPARE(cLINFilter::ParseEntry(text, &parsed), valid);
    QCOMPARE(int(parsed), value);
}

void TestLINModule::filter_data()
{
    QTest::addColumn<int>("hideId");
    QTest::addColumn<int>("hidePid");
    QTest::addColumn<int>("hideData");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("shown");

    // Rows: 17 (97) data 41 42; 3c (3c) data BE, checksum 41; 3c (7c) data 41.
    QTest::newRow("identifier 3c hides 3c (3c) and 3c (7c)") << 0x3C << -1 << -1 << true << "ynn";
    QTest::newRow("PID 97") << -1 << 0x97 << -1 << true << "nyy";
    QTest::newRow("PID 7c") << -1 << 0x7C << -1 << true << "yyn";
    QTest::newRow("data 41, the checksum not tested") << -1 << -1 << 0x41 << true << "nyn";
    QTest::newRow("data BE") << -1 << -1 << 0xBE << true << "yny";
    // One matching entry is enough to hide a row: 17 hides the first, BE the second, and the third
    // matches neither.
    QTest::newRow("identifier and data") << 0x17 << -1 << 0xBE << true << "nny";
    QTest::newRow("not enabled shows all") << 0x3C << 0x97 << 0x41 << false << "yyy";
    QTest::newRow("enabled without a flag") << -1 << -1 << -1 << true << "yyy";
}

void TestLINModule::filter()
{
    QFETCH(int, hideId);
    QFETCH(int, hidePid);
    QFETCH(int, hideData);
    QFETCH(bool, enabled);
    QFETCH(QString, shown);
    ProtocolBusFixture f(kReportedId);
    // The expected letters rest on V1.3. Under V2.2 the last byte of each frame would be dropped,
    // and BE in the second row would be a checksum instead of data.
    Param(f)->SetField(kVersionOffset, 0);
    f.Run(ProtocolBusFixture::Words(Records("< 55 97 41 42 7C> < 55 3C BE 41> < 55 7C 41 BE>")));
    QCOMPARE(f.store.records.size(), size_t(3));
    {
        QMutexLocker lock(&Filter(f)->BlockLock());
        if (hideId >= 0)
            Filter(f)->SetHides(cLINFilter::IdEntry, true, quint32(hideId));
        if (hidePid >= 0)
            Filter(f)->SetHides(cLINFilter::PidEntry, true, quint32(hidePid));
        if (hideData >= 0)
            Filter(f)->SetHides(cLINFilter::DataEntry, true, quint32(hideData));
        Filter(f)->Block()[kEnabledOffset] = enabled ? 1 : 0;
    }
    QCOMPARE(f.Shown(), shown);
}

void TestLINModule::filterReadsThePreparedBlock()
{
    // A panel that changes the block while a hide pass runs does not change
    // the pass's answers.
    ProtocolBusFixture f(kReportedId);
    Param(f)->SetField(kVersionOffset, 0);
    f.Run(ProtocolBusFixture::Words(Records("< 55 97 41 42 7C> < 55 3C BE 41>")));
    {
        QMutexLocker lock(&Filter(f)->BlockLock());
        Filter(f)->SetHides(cLINFilter::PidEntry, true, 0x97);
        Filter(f)->Block()[kEnabledOffset] = 1;
    }
    // This call fixes the settings the following checks use, so it must come after the entries are
    // set. Switching the filter off in the block below does not reach them.
    ProtocolModule_PrepareFilter(&f.module);
    {
        QMutexLocker lock(&Filter(f)->BlockLock());
        Filter(f)->Block()[kEnabledOffset] = 0;
    }
    QVERIFY(!ProtocolModule_RecordPassesFilter(&f.module, f.store.records[0]));
    QVERIFY(ProtocolModule_RecordPassesFilter(&f.module, f.store.records[1]));
    // A row whose identifier text is short passes.
    PAReportRecord shortRow;
    // The text would match the hidden PID 97, but it is shorter than the seven characters of "17
    // (97)", so no value is read from it.
    shortRow.values[IdField] = QStringLiteral("97");
    QVERIFY(ProtocolModule_RecordPassesFilter(&f.module, shortRow));
}

void TestLINModule::filterBlockOfAnotherSizeIsRefused()
{
    ProtocolBusFixture f(kReportedId);
    QByteArray block(kFilterSize, '\0');
    Block::Write<qint32>(block.data(), 0, kFilterSize);
    block[kEnabledOffset] = 1;
    block[kHideIdOffset] = 1;
    Block::Write<quint32>(block.data(), kIdValueOffset, 0x17);
    QVERIFY(ProtocolModule_LoadFilterBlock(&f.module, block.constData(), block.size()));
    QVERIFY(Filter(f)->Hides(cLINFilter::IdEntry));
    QCOMPARE(Filter(f)->Value(cLINFilter::IdEntry), 0x17u);

    // Both blocks state their true size and are otherwise zero. Had one been accepted, the
    // identifier entry set above would be cleared.
    for (int size : {kFilterSize - 4, kFilterSize + 4}) {
        QByteArray other(size, '\0');
        Block::Write<qint32>(other.data(), 0, size);
        QVERIFY(!ProtocolModule_LoadFilterBlock(&f.module, other.constData(), other.size()));
        QVERIFY(Filter(f)->Hides(cLINFilter::IdEntry));
    }
}

void TestLINModule::hostileRecordsKeepRows()
{
    // Random words between good frames: no crash, the frames after a break
    // still decode, and every frame row has its identifier text.
    QRandomGenerator random(1680);
    ProtocolBusFixture f(kReportedId);
    Param(f)->SetField(kVersionOffset, 0);
    QByteArray words;
    for (int i = 0; i < 50; ++i) {
        words += ProtocolBusFixture::Noise(random, random.bounded(64));
        words += ProtocolBusFixture::Words(Records("< 55 3C 01 FE>"));
    }
    f.Run(words);
    int good = 0;
    for (const PAReportRecord &row : f.store.records) {
        const QString id = row.values[IdField].toString();
        // An identifier cell is either empty, as in a row for an error alone, or complete with
        // seven characters, as in "3c (3c)".
        QVERIFY(id.isEmpty() || id.size() == 7);
        if (id == QLatin1String("3c (3c)") && Bytes(row.values[DataField]) == QLatin1String("01"))
            ++good;
    }
    // The test asks for at least 40 of the 50 inserted frames, not for all of them, and prints the
    // number found when it fails.
    QVERIFY2(good >= 40, qPrintable(QString::number(good)));
}

LUMIDEX_TEST_MAIN(TestLINModule)
#include "TestLINModule.moc"
