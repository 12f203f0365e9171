// The SD 3.0 / SDIO module through the module table: SD bus traffic in
// the record notation goes through the decode entry, and the rows,
// statistics, blocks and filter are compared with what the traffic means.

#include "ProtocolBusFixture.h"
#include "SDRecordNotation.h"
#include "TestSuites.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolTrigBlockBuilder.h"
#include "protocol/sd30/core/SD30Layout.h"
#include "protocol/sd30/core/SDTexts.h"
#include "protocol/sd30/core/cSD30Filter.h"
#include "protocol/sd30/core/cSD30Param.h"
#include "protocol/sd30/core/cSD30Stat.h"
#include "protocol/storage/core/StorageBusTexts.h"
#include "trigger/core/ProtocolTrigBlock.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace SD30Layout;
namespace Block = ProtocolConfigBlock;

namespace {
// A null cell and an empty text print alike, so an expected row cannot tell an absent value from a
// blank one.
QString Cell(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// A row as "ns|event|information|error|bus|timing|flags".
QString RowText(const PAReportRecord &row)
{
    // Integer division drops any part of a nanosecond: 40000 prints as 40. The five cells go in
    // through one arg() call, which replaces their markers in a single pass, so a per cent sign
    // inside one cell is not taken as the marker of the next.
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(row.time / 1000)
        .arg(Cell(row.values[EventField]), Cell(row.values[InformationField]), Cell(row.values[ErrorField]),
             Cell(row.values[BusField]), Cell(row.values[TimingField]))
        .arg(row.flags);
}

// The row's data value: form, word, kind, then the bytes.
struct DataValue
{
    // The zero defaults are what DataOf returns for a value too short to hold the six leading
    // bytes.
    quint8 form = 0;
    quint32 word = 0;
    quint8 kind = 0;
    QByteArray bytes;
};

// Splits the stored value into its fixed head and the bytes behind it: byte 0 is the form, bytes 1
// to 4 the word with the highest byte first, byte 5 the kind. A value with exactly six bytes is
// complete and has no payload.
DataValue DataOf(const PAReportRecord &row)
{
    const QByteArray b = row.values[DataField].toByteArray();
    DataValue d;
    // Keeps the indexing below within the array; an empty or null cell ends here too.
    if (b.size() < 6)
        return d;
    d.form = quint8(b[0]);
    // Each char passes through quint8 first. Where char is signed, a byte such as 0x80 would
    // otherwise extend its sign over the higher bytes of the word.
    d.word =
        quint32(quint8(b[1])) << 24 | quint32(quint8(b[2])) << 16 | quint32(quint8(b[3])) << 8 | quint8(b[4]);
    d.kind = quint8(b[5]);
    d.bytes = b.mid(6);
    return d;
}

// The cast is unchecked, so it holds only for a fixture whose module was made with this protocol's
// id. The pointer is to the module's own settings: what a test sets through it is what the next
// run decodes with.
cSD30Param *Param(ProtocolBusFixture &f)
{
    return static_cast<cSD30Param *>(f.module.Param());
}

// A module at 1 GHz (the notation's rate) with the given trigger bytes on.
struct Fixture : ProtocolBusFixture
{
    // The base is constructed first and has created the module by the time the body asks for its
    // settings. onBytes are offsets into the parameter block, each set to 1 after the sample rate
    // is given.
    explicit Fixture(std::initializer_list<int> onBytes = {}) : ProtocolBusFixture(kReportedId)
    {
        Param(*this)->SetSampleRate(SDRecordNotation::kSampleRate);
        for (int offset : onBytes)
            Param(*this)->SetByte(offset, 1);
    }
    // Encodes the notation, decodes it in one run and returns the rows then in the store. Settings
    // must be made before the call. It can be called again on the same fixture, and the result
    // then holds just the rows of the latest run.
    QStringList Rows(const QString &notation)
    {
        Run(SDRecordNotation::Words(notation));
        return RowTexts(store, RowText);
    }
};
} // namespace

// Most tests follow one path: settings go into the parameter block, notation becomes 32-bit words,
// the words go through the module, and the stored rows or the statistics tree are compared as
// text. Each test builds its own Fixture, so no settings pass from one case to another.
// Configuration blocks, descriptors, stored parameters and filters are checked at byte level with
// literal offsets, which makes a moved field show up as a failure.
class TestSD30Module : public QObject
{
    Q_OBJECT
private slots:
    // The program installs the trigger framework's encoder at start.
    void initTestCase() { ProtocolTrigBlockBuilder::SetEncoder(&ProtocolTrigBlock::Encode); }
    // Qt Test runs the slot ending in _data first and then calls the slot of the same name once
    // per row. The names must stay paired, and each QFETCH must use the name and type of a column
    // added there.
    void decodesRows_data();
    void decodesRows();
    void dataValues();
    void chunksCutMidWordGiveTheSameRows();
    void statistics_data();
    void statistics();
    void statisticsTreeRules();
    void supplyRows_data();
    void supplyRows();
    void optionsBelongToTheirModule();
    void defaultsAndNames();
    void configurationBlock_data();
    void configurationBlock();
    void descriptors_data();
    void descriptors();
    void storedParameterBlocks_data();
    void storedParameterBlocks();
    void filter_data();
    void filter();
    void storedFilterListsAreClamped();
    void hostileRecordsKeepRows();
};

// At 50 MHz a clock is 20 ns. Whole command and response tokens start 44 clocks apart here, so
// they stand at 40, 920 and 1800 ns. A block of 520 bytes on four lines takes 520 * 8 / 4 = 1040
// clocks plus a gap of 2, which is 20840 ns: a block at 1800 puts the next start at 22640. The
// last number of a row is 2 for a command, 3 for a response and 4 for data, with 128 added for a
// flagged error.
void TestSD30Module::decodesRows_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QStringList>("rows");

    // The suffixes e2, e1 and e3 give the CRC7, end bit and CRC16 errors. With the settings on,
    // the flags become 128 + 2, 128 + 3 and 128 + 4; the case "errors without their flags" has the
    // same texts without the 128.
    QTest::newRow("errors with their flags")
        << "flags C17:0:e2 R1:0:e1 D520:e3"
        << ""
        << QStringList{"40|CMD17 READ_SINGLE_BLOCK||CRC7 error|50 MHz||130",
                       "920|  R1||End bit error||Ncr: 2|131",
                       "1800|    Read, 520 bytes|SC=1 WaitTime:40ns|CRC16 error|4bit|Nac: 46|132"};
    // The base gives the first row after a loss the error colour.
    QTest::newRow("a record after lost data")
        << "C13:0 lost C13:0"
        << "" << QStringList{"40|CMD13 SEND_STATUS|||50 MHz||2", "920|CMD13 SEND_STATUS||||Ncc: 2|128"};
    // The rate is passed as text and read with toULongLong; an empty string leaves the fixture's
    // own rate in place.
    const QString rate2G = QStringLiteral("2000000000");
    // Timings count clocks between tokens. Nac is 46 because it runs from the response's start, 44
    // clocks to its successor's place and 2 more, while WaitTime shows the bare gap of 2 clocks,
    // 40 ns.
    QTest::newRow("read single block on 4 bits at 50 MHz")
        << "C17:00000000 R1:00000900 D520"
        << ""
        << QStringList{"40|CMD17 READ_SINGLE_BLOCK|||50 MHz||2", "920|  R1||||Ncr: 2|3",
                       "1800|    Read, 520 bytes|SC=1 WaitTime:40ns||4bit|Nac: 46|4"};
    // CMD55 with its response makes the next command an application command. The response to that
    // command ends the state, so the last command is CMD13 again.
    QTest::newRow("application command names")
        << "C55:00000000 R1:00000120 C41:40FF8000 R3:C0FF8000 C13:00010000"
        << ""
        << QStringList{"40|CMD55 APP_CMD|||50 MHz||2", "920|  R1||||Ncr: 2|3",
                       "1800|ACMD41 SD_SEND_OP_COND||||Nrc: 2|2", "2680|  R3||||Ncr: 2|3",
                       "3560|CMD13 SEND_STATUS||||Nrc: 2|2"};
    // Without a response to CMD55 the next command stays an ordinary one: 41 prints as the
    // reserved CMD41. The response takes its name from the command too, so it reads R2 here and R3
    // after ACMD41.
    QTest::newRow("CMD55 without its response")
        << "C55:00000000 C41:40FF8000 R3:C0FF8000"
        << ""
        << QStringList{"40|CMD55 APP_CMD|||50 MHz||2", "920|CMD41 Reserved ||||Ncc: 2|2",
                       "1800|  R2||||Ncr: 2|3"};
    // A second CMD55 is itself named as an application command, and its response ends the state.
    // It does not start the state anew, so the command after it prints as CMD00.
    QTest::newRow("CMD55 while the flag is set")
        << "C55:0 R1:0 C55:0 R1:0 C0:0"
        << ""
        << QStringList{"40|CMD55 APP_CMD|||50 MHz||2", "920|  R1||||Ncr: 2|3",
                       "1800|ACMD55 Not exist||||Nrc: 2|2", "2680|  R1||||Ncr: 2|3",
                       "3560|CMD00 GO_IDLE_STATE||||Nrc: 2|2"};
    // The application state ends at a response, not at the first command. ACMD06 has no response
    // here, so the following 13 is still ACMD13; only after its R1 does 13 read as CMD13. The
    // timing label changes as well: Ncc after a command, Nrc after a response.
    QTest::newRow("commands after an application command")
        << "C55:0 R1:0 C6:2 C13:0 R1:0 C13:0"
        << "" << QStringList{"40|CMD55 APP_CMD|||50 MHz||2",
                             "920|  R1||||Ncr: 2|3",
                             "1800|ACMD06 SET_BUS_WIDTH||||Nrc: 2|2",
                             "2680|ACMD13 SD_STATUS||||Ncc: 2|2",
                             "3560|  R1||||Ncr: 2|3",
                             "4440|CMD13 SEND_STATUS||||Nrc: 2|2"};
    // A response to command 0 carries index 0, which is also the text for a response that no
    // command preceded.
    QTest::newRow("response of index 0")
        << "C0:0 R1:0"
        << "" << QStringList{"40|CMD00 GO_IDLE_STATE|||50 MHz||2", "920|Resp without CMD||||Ncr: 2|3"};
    // 40000 idle clocks are 800000 ns, which moves the second command from 920 to 800920. The
    // distance is above 32K clocks, so the timing cell holds a text in place of a count.
    QTest::newRow("idle over 32K cycles")
        << "C13:0 idle=40000 C13:0"
        << ""
        << QStringList{"40|CMD13 SEND_STATUS|||50 MHz||2",
                       "800920|CMD13 SEND_STATUS||||Ncc: Over 32K cycles|2"};
    // DC300 is a block cut after 300 bytes by a stop command, and it yields two rows. The 300
    // bytes take 600 clocks, 12000 ns, so CMD12 starts at 22640 + 12000 = 34640 with no gap. The
    // cut block reports the longest and shortest wait of the transfer: 1044 clocks are 20.88 us
    // and 2 clocks are 40 ns. The bus width is shown on the first block only, as it has not
    // changed.
    QTest::newRow("stop command cuts a read block")
        << "C18:0 R1:0 D520 DC300:0 R1b:0"
        << ""
        << QStringList{"40|CMD18 READ_MULTIPLE_BLOCK|||50 MHz||2",
                       "920|  R1||||Ncr: 2|3",
                       "1800|    Read, 520 bytes|SC=1 WaitTime:40ns||4bit|Nac: 46|4",
                       "22640|    Read, 300 bytes|WaitMax:20.88us Min:40ns|End bit error||Nac: 1044|4",
                       "34640|CMD12 STOP_TRANSMISSION|||||2",
                       "35520|  R1b||||Ncr: 2|3"};
    // The sample rate setting alone removes the data rows; the bus words are the same as at the
    // normal rate.
    QTest::newRow("no data rows at 2 GHz")
        << "C17:0 R1:0 D520" << rate2G
        << QStringList{"40|CMD17 READ_SINGLE_BLOCK|||50 MHz||2", "920|  R1||||Ncr: 2|3"};
    // The CRC16 error goes with its data row. The block still takes its time on the bus: CMD13
    // counts 1044 clocks from the response.
    QTest::newRow("no data errors at 2 GHz either")
        << "C24:0 R1:0 D520:e3 C13:0" << rate2G
        << QStringList{"40|CMD24 WRITE_BLOCK|||50 MHz||2", "920|  R1||||Ncr: 2|3",
                       "22640|CMD13 SEND_STATUS||||Nrc: 1044|2"};
    // Bytes beyond 520 are left out of the row and the block is still reported. A far longer block
    // is dropped altogether, as hostileRecordsKeepRows checks.
    QTest::newRow("600 bytes give a row of 520")
        << "C17:0 R1:0 D600"
        << ""
        << QStringList{"40|CMD17 READ_SINGLE_BLOCK|||50 MHz||2", "920|  R1||||Ncr: 2|3",
                       "1800|    Read, 520 bytes|SC=1 WaitTime:40ns||4bit|Nac: 46|4"};
    QTest::newRow("single block write")
        << "C24:0 R1:0 D520"
        << ""
        << QStringList{"40|CMD24 WRITE_BLOCK|||50 MHz||2", "920|  R1||||Ncr: 2|3",
                       "1800|    Write, 520 bytes|SC=1 WaitTime:40ns||4bit|Nwr: 2|4"};
    QTest::newRow("multiple block write")
        << "C25:0 R1:0 D520 D520"
        << ""
        << QStringList{"40|CMD25 WRITE_MULTIPLE_BLOCK|||50 MHz||2", "920|  R1||||Ncr: 2|3",
                       "1800|    Write, 520 bytes|SC=1 WaitTime:40ns||4bit|Nwr: 2|4",
                       "22640|    Write, 520 bytes|SC=2 WaitTime:20.88us|||Nwr: 1044|4"};
    QTest::newRow("errors without their flags")
        << "C17:0:e2 R1:0:e1 D520:e3"
        << ""
        << QStringList{"40|CMD17 READ_SINGLE_BLOCK||CRC7 error|50 MHz||2",
                       "920|  R1||End bit error||Ncr: 2|3",
                       "1800|    Read, 520 bytes|SC=1 WaitTime:40ns|CRC16 error|4bit|Nac: 46|4"};
    // The clock is shown on the first row and again when it has changed enough. 50 to 25 MHz gives
    // a new text, while the smaller step from 25 to 22 MHz does not, although the start times
    // follow the slower clock.
    QTest::newRow("clock changes") << "C13:0 clock=25000000 C13:0 C13:0 clock=22000000 C13:0"
                                   << ""
                                   << QStringList{"40|CMD13 SEND_STATUS|||50 MHz||2",
                                                  "960|CMD13 SEND_STATUS|||25 MHz|Ncc: 2|2",
                                                  "2720|CMD13 SEND_STATUS||||Ncc: 2|2",
                                                  "4488|CMD13 SEND_STATUS||||Ncc: 2|2"};
    // The token with "/3!" is short but ended, so it gives a row. It is too short to measure the
    // clock by, and the next row therefore shows no new frequency.
    QTest::newRow("short token keeps the clock")
        << "C13:0 C13:0/3! C13:0"
        << ""
        << QStringList{"40|CMD13 SEND_STATUS|||50 MHz||2", "920|CMD13 SEND_STATUS||||Ncc: 2|2",
                       "1320|CMD13 SEND_STATUS||||Ncc: 2|2"};
    // The token without an end leaves no trace: the command after it has no Ncc and shows the
    // clock as the first row of a run does.
    QTest::newRow("unended token gives no row") << "C17:0/3 C13:0"
                                                << "" << QStringList{"420|CMD13 SEND_STATUS|||50 MHz||2"};
    // 100 bytes on four lines are 200 clocks. CMD13 starts at 1800 + 201 * 20 = 5820 ns and counts
    // 203 clocks from the response, so the dropped block still takes up time.
    QTest::newRow("unended block gives no row")
        << "C17:0 R1:0 D520/100 C13:0"
        << ""
        << QStringList{"40|CMD17 READ_SINGLE_BLOCK|||50 MHz||2", "920|  R1||||Ncr: 2|3",
                       "5820|CMD13 SEND_STATUS||||Nrc: 203|2"};
}

void TestSD30Module::decodesRows()
{
    QFETCH(QString, bus);
    QFETCH(QString, rate);
    QFETCH(QStringList, rows);
    // "flags": the error flags of the settings on.
    Fixture f;
    // The prefix is a switch of this test and not part of the notation, so its six characters are
    // cut off before the bus text is encoded.
    if (bus.startsWith(QLatin1String("flags "))) {
        for (int offset : {kTriggerOnOffset, kEndBitTriggerOffset, kCrc7TriggerOffset, kCrc16TriggerOffset})
            Param(f)->SetByte(offset, 1);
        bus = bus.mid(6);
    }
    if (!rate.isEmpty())
        Param(f)->SetSampleRate(rate.toULongLong());
    QCOMPARE(f.Rows(bus), rows);
}

void TestSD30Module::dataValues()
{
    // A command's value: its argument as the word, then its bytes; a data
    // block's: the transfer's command (ACMDn as 64 + n), CMD6's mode bit,
    // CMD53's register address and block mode.
    const quint32 cmd53 = 1u << 31 | 1u << 28 | 1u << 27 | 1u << 26 | 0x1ABCDu << 9 | 0x40u;
    Fixture f;
    f.Run(SDRecordNotation::Words(
        QStringLiteral("C17:12345678 R1:00000900 D4 C6:80FFFFF1 R1:0 D4 C53:%1 R5:0 D4 "
                       "C55:0 R1:0 C13:0 R1:0 D4 C55:0 R1:0 C51:0 R1:0 D4")
            .arg(cmd53, 8, 16, QLatin1Char('0'))));
    const auto &rows = f.store.records;
    // Counted first, because the checks below index fixed rows. The command words set up five
    // transfers whose data rows are 2, 5, 8, 13 and 18.
    QCOMPARE(int(rows.size()), 19);
    const DataValue command = DataOf(rows[0]);
    QCOMPARE(int(command.form), int(kWordBlockForm));
    QCOMPARE(command.word, 0x12345678u);
    QCOMPARE(int(command.kind), int(kRawKind));
    // The token's bytes: 0x51 is 0x40 with command 17, then come the four argument bytes, and 01
    // is a CRC field of zero with the end bit set.
    QCOMPARE(command.bytes, QByteArray::fromHex("511234567801"));
    QCOMPARE(DataOf(rows[2]).word, 17u << 24);
    QCOMPARE(DataOf(rows[2]).bytes, QByteArray::fromHex("00010203"));
    // The top byte is the command. Bit 31 of CMD6's argument, set in 80FFFFF1, arrives as bit 15,
    // giving 0x06008000.
    QCOMPARE(DataOf(rows[5]).word, 6u << 24 | 1u << 15);
    // The address fills bits 0 to 16, so block mode fits in bit 17 above it: 0x20000 and 0x1ABCD
    // make 0x3ABCD below the command byte.
    QCOMPARE(DataOf(rows[8]).word, 53u << 24 | 1u << 17 | 0x1ABCDu);
    // 77 is 64 + 13: CMD55 came before, so the block belongs to ACMD13. In the last block 115 is
    // 64 + 51.
    QCOMPARE(DataOf(rows[13]).word, 77u << 24);
    QCOMPARE(DataOf(rows[18]).word, 115u << 24);
}

void TestSD30Module::chunksCutMidWordGiveTheSameRows()
{
    const QByteArray words = SDRecordNotation::Words(QStringLiteral(
        "C18:0 R1:0 D520 D520 DC300:0 R1b:0 vcc1=3379 C55:0 R1:0 C41:0 R3:0 C24:0 R1:0 D520:e3"));
    Fixture f;
    // Supply rows are off by default; reading 1 must be chosen for the vcc1 word to give its row.
    Param(f)->SetVccIndex(1);
    f.Run(words);
    const QStringList whole = RowTexts(f.store, RowText);
    // DC300 counts for two of the fifteen rows, the cut block and its CMD12. The count also guards
    // against comparing two empty lists.
    QCOMPARE(whole.size(), 15);
    // Words are four bytes, so 5 and 7 cut inside a word and need the remainder carried to the
    // next chunk. 64 and 4096 cut between words but inside tokens and blocks, which tests the
    // decoder's own state.
    for (int chunk : {5, 7, 64, 4096}) {
        f.RunInChunks(words, chunk);
        QCOMPARE(RowTexts(f.store, RowText), whole);
    }
}

// Each line is name:transactions/bytes, indented by one space for a child row. The fixed groups
// are present even with no traffic; command and sector rows are added when first counted, in that
// order and not sorted.
void TestSD30Module::statistics_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<QStringList>("tree");

    const QStringList idleGroups{"Write SC of CMD25:0/0", "Read SC of CMD18:0/0"};
    const QStringList noErrors{"ERROR:0/0", " CRC7:0/0", " CRC16:0/0", " Read CRC16:0/0", " Write CRC16:0/0"};
    const QStringList noData{"DATA:0/0", " Read:0/0", " Write:0/0"};
    QTest::newRow("a fresh tree") << "" << QStringList{"CMD:0/0"} + noData + idleGroups + noErrors;
    QTest::newRow("commands and application commands")
        << "C55:0 R1:0 C41:0 R3:0 C6:0 R1:0 C55:0 R1:0 C6:2 R1:0"
        << QStringList{"CMD:5/0", " CMD55:2/0", " ACMD41:1/0", " CMD06:1/0", " ACMD06:1/0"} + noData +
               idleGroups + noErrors;
    // A whole block counts 512 bytes, its 520 less the CRC16 of four lines at 2 bytes each. The
    // cut block has no CRC and counts all 300, so the sum is 512 + 512 + 300 = 1324. It also
    // counts as a sector, hence 3.
    QTest::newRow("a multiple block read stopped in its third block")
        << "C18:0 R1:0 D520 D520 DC300:0 R1b:0"
        << QStringList{"CMD:2/0",
                       " CMD18:1/0",
                       " CMD12:1/0",
                       "DATA:3/1324",
                       " Read:3/1324",
                       " Write:0/0",
                       "Write SC of CMD25:0/0",
                       "Read SC of CMD18:1/1324",
                       " 3 Sectors:1/1324"} +
               QStringList{"ERROR:0/0", " CRC7:0/0", " CRC16:0/0", " Read CRC16:0/0", " Write CRC16:0/0"};
    // No stop command closes this write. The end of the run has to enter its two sectors in the
    // table, and must do so once.
    QTest::newRow("a write still open at the run's end counts once")
        << "C25:0 R1:0 D520 D520"
        << QStringList{"CMD:1/0",           " CMD25:1/0",          "DATA:2/1024",
                       " Read:0/0",         " Write:2/1024",       "Write SC of CMD25:1/1024",
                       " 2 Sectors:1/1024", "Read SC of CMD18:0/0"} +
               noErrors;
    // The sector rows group transfers by length: two of 2 sectors hold 4 * 512 = 2048 bytes, one
    // of 3 holds 1536, together the 3584 of the read row.
    QTest::newRow("two reads of one length and one of another")
        << "C18:0 R1:0 D520 D520 C12:0 R1b:0 C18:0 R1:0 D520 D520 C12:0 R1b:0 C18:0 R1:0 D520 D520 D520 "
           "C12:0 R1b:0"
        << QStringList{"CMD:6/0",
                       " CMD18:3/0",
                       " CMD12:3/0",
                       "DATA:7/3584",
                       " Read:7/3584",
                       " Write:0/0",
                       "Write SC of CMD25:0/0",
                       "Read SC of CMD18:3/3584",
                       " 2 Sectors:2/2048",
                       " 3 Sectors:1/1536"} +
               noErrors;
    // The last response has an end bit error, yet the sum stays 3: one CRC7 and two CRC16 errors.
    // Single block transfers enter the data rows but not the sector groups of CMD18 and CMD25.
    QTest::newRow("CRC16 errors split by the transfer's command")
        << "C17:0 R1:0 D520:e3 C24:0 R1:0 D520:e3 C13:0:e2 R1:0:e1"
        << QStringList{"CMD:3/0",     " CMD17:1/0",  " CMD24:1/0",  " CMD13:1/0",
                       "DATA:2/1024", " Read:1/512", " Write:1/512"} +
               idleGroups +
               QStringList{"ERROR:3/0", " CRC7:1/0", " CRC16:2/0", " Read CRC16:1/0", " Write CRC16:1/0"};
}

void TestSD30Module::statistics()
{
    QFETCH(QString, bus);
    QFETCH(QStringList, tree);
    Fixture f;
    f.Run(SDRecordNotation::Words(bus));
    QCOMPARE(StatTreeText(f.Stats()), tree);
}

// Drives the counters directly to reach arguments that bus traffic does not readily produce.
void TestSD30Module::statisticsTreeRules()
{
    Fixture f;
    // An empty run comes first so that the counts below start from the fresh tree.
    f.Run(QByteArray());
    auto *stat = static_cast<cSD30Stat *>(f.module.Stat());
    stat->CountReadSectors(8, 4096);
    stat->CountReadSectors(8, 4096);
    stat->CountReadSectors(1, 512);
    stat->CountTransfer(1, 512);
    // Direction 1 is a read and 0 a write. Any counting for 2 would show in the sums, which stay
    // at the one read of 512 bytes.
    stat->CountTransfer(2, 512);
    // Error 3 is CRC16, and the command byte carries 0x40: 0x52 is CMD18, a read. 0x19 is 25
    // without that bit, so it counts as a CRC16 error but under neither direction. Error 1 is not
    // counted at all.
    stat->CountError(3, 0x52);
    stat->CountError(3, 0x19);
    stat->CountError(1, 0x51);
    QCOMPARE(stat->FindReadSectorRow(1), 1);
    // A length not in the table returns the number of rows, one past the last: 2 here, after the
    // rows for 8 and 1. An empty command table returns 0 in the same way.
    QCOMPARE(stat->FindReadSectorRow(5), 2);
    QCOMPARE(stat->FindCommandRow(64), 0);
    QCOMPARE(StatTreeText(f.Stats()),
             (QStringList{"CMD:0/0", "DATA:1/512", " Read:1/512", " Write:0/0", "Write SC of CMD25:0/0",
                          "Read SC of CMD18:3/8704", " 8 Sectors:2/8192", " 1 Sectors:1/512", "ERROR:2/0",
                          " CRC7:0/0", " CRC16:2/0", " Read CRC16:1/0", " Write CRC16:0/0"}));
    // Counters are 32-bit and wrap.
    stat->CountTransfer(0, 0x7FFFFFFFu);
    stat->CountTransfer(0, 2);
    const StatRowList rows = f.Stats();
    // 0x7FFFFFFF + 2 is 0x80000001, which reads as a negative number in a signed 32-bit field. The
    // transaction count is kept apart and is still 2.
    QVERIFY(rows[1].children[1].bytes < 0);
    QCOMPARE(rows[1].children[1].transactions, 2);
}

// The index selects the reading to watch, and -1 none. Reading 1 carries the label A0 and reading
// 0 the label A1. Supply rows have flags 15, or 143 = 128 + 15 outside the limits.
void TestSD30Module::supplyRows_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("check");
    QTest::addColumn<QString>("bus");
    QTest::addColumn<QStringList>("rows");

    // 3379 reads 3.29 V, 4095 3.99 V, 2048 1.99 V, 410 0.4 V; 0.1 s at 50 MHz
    // is 5,000,000 clocks.
    QTest::newRow("first reading, then none while it holds")
        << 1 << false << "vcc1=3379 C13:0 vcc1=3379"
        << QStringList{"0|VCC(A0)=3.29 V|||||15", "40|CMD13 SEND_STATUS|||50 MHz||2"};
    QTest::newRow("the other reading is not looked at") << 1 << false << "vcc0=3379" << QStringList{};
    // The second reading differs but comes at the same time as the first, so it gives no row.
    // 5,000,000 clocks of 20 ns later the change is due.
    QTest::newRow("a change shows after 0.1 s")
        << 1 << false << "vcc1=3379 vcc1=2048 idle=5000000 vcc1=2048"
        << QStringList{"0|VCC(A0)=3.29 V|||||15", "100000000|VCC(A0)=2 V|||||15"};
    QTest::newRow("a steady reading shows once a second")
        << 0 << false << "vcc0=3379 idle=50000000 vcc0=3379"
        << QStringList{"0|VCC(A1)=3.29 V|||||15", "1000000000|VCC(A1)=3.29 V|||||15"};
    // The value did not change, but a reading of 0 waits 0.1 s and not the full second of a steady
    // one.
    QTest::newRow("a reading of 0 counts as changed")
        << 1 << false << "vcc1=0 idle=5000000 vcc1=0"
        << QStringList{"0|VCC(A0)=0 V|||||15", "100000000|VCC(A0)=0 V|||||15"};
    // The reading of 4095 comes too soon after the first row and is held. No new reading follows
    // the idle time; the next command lets the held one out, ahead of the command's own row at the
    // same time. The return to 3.29 V gives its row 840 ns later, without waiting for 0.1 s.
    QTest::newRow("outside the limits: one row on leaving, then one per 0.1 s")
        << 0 << true << "vcc0=410 vcc0=4095 C13:0 C13:0 C13:0 idle=5000000 C13:0 vcc0=3379"
        << QStringList{
               "0|VCC(A1)=0.4 V|||||143",           "40|CMD13 SEND_STATUS|||50 MHz||2",
               "920|CMD13 SEND_STATUS||||Ncc: 2|2", "1800|CMD13 SEND_STATUS||||Ncc: 2|2",
               "100002680|VCC(A1)=3.99 V|||||143",  "100002680|CMD13 SEND_STATUS||||Ncc: Over 32K cycles|2",
               "100003520|VCC(A1)=3.29 V|||||15"};
    QTest::newRow("off") << -1 << true << "vcc0=4095 vcc1=4095" << QStringList{};
}

void TestSD30Module::supplyRows()
{
    QFETCH(int, index);
    QFETCH(bool, check);
    QFETCH(QString, bus);
    QFETCH(QStringList, rows);
    Fixture f;
    Param(f)->SetVccIndex(index);
    // The supply check needs both bytes, the trigger switch and its own.
    if (check) {
        Param(f)->SetByte(kTriggerOnOffset, 1);
        Param(f)->SetByte(kVccDropTriggerOffset, 1);
    }
    QCOMPARE(f.Rows(bus), rows);
}

void TestSD30Module::optionsBelongToTheirModule()
{
    // Two pages of the protocol: what one page's block build sets is not
    // what the other's decoder reads.
    Fixture flagged({kTriggerOnOffset, kCrc7TriggerOffset});
    Fixture plain;
    QByteArray a, b;
    Param(flagged)->BuildConfigBlock(0x12349878u, &a);
    Param(plain)->BuildConfigBlock(0x12349878u, &b);
    QCOMPARE(flagged.Rows(QStringLiteral("C13:0:e2")),
             QStringList{"40|CMD13 SEND_STATUS||CRC7 error|50 MHz||130"});
    QCOMPARE(plain.Rows(QStringLiteral("C13:0:e2")),
             QStringList{"40|CMD13 SEND_STATUS||CRC7 error|50 MHz||2"});
    // The flagged page builds last this time, directly before the plain page decodes. Options kept
    // in storage common to both modules would now turn the plain row's 2 into 130.
    Param(flagged)->BuildConfigBlock(0x12349878u, &a);
    QCOMPARE(plain.Rows(QStringLiteral("C13:0:e2")),
             QStringList{"40|CMD13 SEND_STATUS||CRC7 error|50 MHz||2"});
}

void TestSD30Module::defaultsAndNames()
{
    Fixture f;
    cSD30Param defaults;
    defaults.SetProtocolId(kReportedId);
    const quint8 *b = defaults.Block();
    QCOMPARE(defaults.BlockSize(), kParamSize);
    QCOMPARE(Block::Read<qint32>(b, 0), kParamSize);
    QCOMPARE(Block::Read<quint16>(b, 10), quint16(800));
    QCOMPARE(Block::Read<quint64>(b, 16), 2000000000ull); // capped once a protocol is selected
    QCOMPARE(int(b[28]), 1);
    QCOMPARE(int(b[56]), 2);
    QCOMPARE(int(b[57]), 1);
    QCOMPARE(int(b[240]), 1);
    QCOMPARE(int(b[268]), 1);
    // Channel numbers by line, with 255 for a line that is not connected. The first two are the
    // clock and command channels 50 and 51 that the bus descriptors report.
    const int map[23] = {50, 51, 48, 49, 53,  52,  255, 255, 255, 255, 255, 59,
                         56, 57, 61, 60, 255, 255, 255, 255, 255, 255, 255};
    for (int i = 0; i < 23; ++i)
        QCOMPARE(defaults.Channel(i), map[i]);
    for (int offset : {452, 456, 460})
        QCOMPARE(Block::Read<qint32>(b, offset), 33);
    QCOMPARE(Block::Read<qint32>(b, 464), 4);
    QCOMPARE(Block::Read<qint32>(b, 496), 32);
    QCOMPARE(Block::Read<qint32>(b, 500), -1);
    QCOMPARE(Block::Read<qint32>(b, 504), 1);
    QCOMPARE(Block::Read<quint32>(b, 552), 0x0FFFFFFFu);
    QCOMPARE(Block::Read<qint32>(b, 556), -1);
    QCOMPARE(int(b[572]), 1);
    QCOMPARE(Block::Read<quint16>(b, 582), quint16(6));
    QCOMPARE(Block::Read<qint32>(b, 604), 60);
    QCOMPARE(Block::Read<qint32>(b, 608), 350);
    // The 180 bytes at 60 occur again inside the tuning record, at 616 + 56 = 672. The two copies
    // must agree.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(b) + 60, 180),
             QByteArray(reinterpret_cast<const char *>(b) + 672, 180));
    // The tuning record: SD, 2.4 GHz, the taps of probe variant 3.
    QCOMPARE(Block::Read<quint32>(b, 616), 0u);
    QCOMPARE(Block::Read<quint64>(b, 616 + 32), 2400000000ull);
    // After the record's first 56 bytes and a 4-byte field come entries of 8 bytes, channel first
    // and tap 4 bytes later. Entry 5's tap is thus at 616 + 56 + 4 + 40 + 4 = 720.
    QCOMPARE(Block::Read<quint32>(b, 616 + 56 + 4 + 8 * 5 + 4), 15u); // RESP
    QCOMPARE(Block::Read<quint32>(b, 616 + 56 + 4 + 8 * 7 + 4), 11u); // RdD0
    QCOMPARE(Block::Read<quint32>(b, 616 + 56 + 4 + 8 * 4), 51u);     // CMD's channel
    // The custom probe on slot A, the NAND channels' primary wiring.
    QCOMPARE(Block::Read<qint32>(b, 868 + 4), 1600);
    QCOMPARE(Block::Read<qint32>(b, 868 + 8), 1);
    QCOMPARE(Block::Read<quint16>(b, 868 + 4636 + 2 * 31), quint16(31));
    QCOMPARE(Block::Read<qint32>(b, 5568 + 4), 900);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(b) + 5568 + 9000), QByteArray("Hynix - HY27SF081G2A"));

    // Names.
    QCOMPARE(SDTexts::FrameText(0), QStringLiteral("Resp without CMD"));
    QCOMPARE(SDTexts::FrameText(64), QStringLiteral("CMD00 GO_IDLE_STATE"));
    QCOMPARE(SDTexts::FrameText(191), QStringLiteral("  R3"));
    QCOMPARE(SDTexts::FrameText(63), QStringLiteral("  R2"));
    QCOMPARE(SDTexts::FrameText(255), QStringLiteral("ACMD63 Reserved "));
    QCOMPARE(SDTexts::CommandNameText(20), QStringLiteral("CMD20 SPEED_CLASS_CONTROL"));
    // Command names use 64 + n for ACMDn, so 77 is ACMD13. 128 is past both ranges and gives the
    // reserved text.
    QCOMPARE(SDTexts::CommandNameText(77), QStringLiteral("ACMD13 SD_STATUS"));
    QCOMPARE(SDTexts::CommandNameText(128), QStringLiteral("Reserved "));
    // The module's codes start at 1, so each command is one higher than in CommandNameText: 1 is
    // CMD00 and 65 is ACMD00. 0 and 151 lie outside the table and give an empty string.
    QCOMPARE(ProtocolModule_CodeName(&f.module, 0), QString());
    QCOMPARE(ProtocolModule_CodeName(&f.module, 1), QStringLiteral("CMD00 GO_IDLE_STATE"));
    QCOMPARE(ProtocolModule_CodeName(&f.module, 65), QStringLiteral("ACMD00 Reserved "));
    QCOMPARE(ProtocolModule_CodeName(&f.module, 141), QStringLiteral("Resp without CMD"));
    QCOMPARE(ProtocolModule_CodeName(&f.module, 144), QStringLiteral("Data"));
    QCOMPARE(ProtocolModule_CodeName(&f.module, 150), QStringLiteral("READ_WAIT END"));
    QCOMPARE(ProtocolModule_CodeName(&f.module, 151), QString());
    QCOMPARE(SDTexts::BusWidthText(3), QString());
    QCOMPARE(SDTexts::BusWidthText(6), QStringLiteral("8bit DDR"));
    QCOMPARE(SDTexts::BusWidthText(-1), QString());
    using StorageBusTexts::FormatTimeOrFrequency;
    // The second argument selects the unit, 0 for a time in picoseconds and 1 for a frequency in
    // hertz. The step to the next unit is at 1000, and trailing zeros are dropped: 1500000000 ps
    // is 1.5ms.
    QCOMPARE(FormatTimeOrFrequency(999, 0), QStringLiteral("999ps"));
    QCOMPARE(FormatTimeOrFrequency(40000, 0), QStringLiteral("40ns"));
    QCOMPARE(FormatTimeOrFrequency(20880000, 0), QStringLiteral("20.88us"));
    QCOMPARE(FormatTimeOrFrequency(1500000000, 0), QStringLiteral("1.5ms"));
    QCOMPARE(FormatTimeOrFrequency(2000000000000ull, 0), QStringLiteral("2s"));
    QCOMPARE(FormatTimeOrFrequency(50000000, 1), QStringLiteral("50 MHz"));
    QCOMPARE(FormatTimeOrFrequency(400000, 1), QStringLiteral("400 KHz"));
    QCOMPARE(FormatTimeOrFrequency(999, 1), QStringLiteral("999 Hz"));
}

// The length is negative when no trigger is set and positive when one is; its absolute value is
// the block size. onBytes are parameter offsets, where 520 is the trigger switch, while the
// offsets in the last column are positions in the built block.
void TestSD30Module::configurationBlock_data()
{
    QTest::addColumn<QVector<int>>("onBytes");
    QTest::addColumn<int>("vccIndex");
    QTest::addColumn<quint32>("selector");
    QTest::addColumn<int>("length");
    // {offset, byte} pairs of the block.
    QTest::addColumn<QVector<int>>("bytes");

    const quint32 run = 0x12349878u;
    const QVector<int> defaults{
        8,   46,  9,   47,   10,  44, 11,  45, 12,  49,   13,  48, 14,  255,  19,  55,   23,  56,   30,  255,
        47,  255, 137, 0x51, 148, 0,  149, 32, 150, 27,   153, 42, 154, 6,    157, 30,   158, 0,    161, 0x40,
        162, 17,  165, 25,   166, 0,  200, 0,  202, 0xFF, 206, 0,  208, 0xFF, 212, 0xFF, 213, 0x7F, 216, 0};
    QTest::newRow("defaults: no trigger") << QVector<int>{} << -1 << run << -494 << defaults;
    QTest::newRow("monitor without trigger") << QVector<int>{} << -1 << 0x12349876u << -494 << defaults;
    // The data trigger makes the block 10 bytes longer, 504 in place of 494. In the monitor form
    // below, the same settings give the shorter block, still with a positive length.
    QTest::newRow("data trigger") << QVector<int>{520, 560, 566} << -1 << run << 504
                                  << QVector<int>{8,  46,   30,  255,  47,  255,  89,  0xFF,
                                                  90, 0xFF, 135, 0xFF, 137, 0x51, 216, 0x40};
    QTest::newRow("data trigger in monitor mode builds the plain block")
        << QVector<int>{520, 560, 566} << -1 << 0x12349876u << 494 << QVector<int>{89, 0, 137, 0x51, 216, 0};
    QTest::newRow("command trigger carries its objects")
        << QVector<int>{520, 560, 561} << -1 << run << 494 << QVector<int>{216, 0x40};
    QTest::newRow("command trigger, first monitor form: no objects")
        << QVector<int>{520, 560, 561} << -1 << 0x12349876u << 494 << QVector<int>{216, 0};
    // The three switches fill the three low bits of byte 148, so all of them together give 7.
    // Without 520 the byte stays 0, whatever they hold.
    QTest::newRow("CRC triggers") << QVector<int>{520, 569, 570, 571} << -1 << run << 494
                                  << QVector<int>{148, 7};
    QTest::newRow("CRC triggers without the trigger switch")
        << QVector<int>{569, 570, 571} << -1 << run << -494 << QVector<int>{148, 0};
    // Byte 200 to 203 keep their default range of 0 and 0xFF bytes; the limits move in bytes 206
    // to 209.
    QTest::newRow("supply check on reading 1")
        << QVector<int>{520, 573} << 1 << run << 494
        << QVector<int>{200, 0,    201, 0,    202, 0xFF, 203, 0xFF, 204, 0,    205, 0,
                        206, 0x66, 207, 0x26, 208, 0xFF, 209, 0xDF, 210, 0xFF, 211, 0xFF};
    // DDR adds the top bit to byte 149: the default 32 is 0x20, and with 0x80 it becomes 0xA0.
    QTest::newRow("DDR") << QVector<int>{468} << -1 << run << -494 << QVector<int>{149, 0xA0, 8, 46};
}

void TestSD30Module::configurationBlock()
{
    QFETCH(QVector<int>, onBytes);
    QFETCH(int, vccIndex);
    QFETCH(quint32, selector);
    QFETCH(int, length);
    QFETCH(QVector<int>, bytes);
    Fixture f;
    cSD30Param *p = Param(f);
    for (int offset : onBytes)
        p->SetByte(offset, 1);
    p->SetVccIndex(vccIndex);
    p->SetByte(kDataTrigAreaOffset + 3, 1); // a first state: the packed program is not all zero
    // A marker to follow through the build: byte 216 of the block is 0x40 where the trigger
    // objects are carried over and 0 where they are left out.
    p->SetByte(kTrigObjectsOffset, 0x40);
    QByteArray block;
    QCOMPARE(int(ProtocolModule_BuildConfigBlock(&f.module, selector, &block)), length);
    // Checked before the loop, which reads the block at offsets given by the table.
    QCOMPARE(block.size(), qAbs(length));
    for (int i = 0; i + 1 < bytes.size(); i += 2)
        QVERIFY2(quint8(block[bytes[i]]) == bytes[i + 1], qPrintable(QStringLiteral("byte %1 is %2, not %3")
                                                                         .arg(bytes[i])
                                                                         .arg(quint8(block[bytes[i]]))
                                                                         .arg(bytes[i + 1])));
}

// A descriptor takes 274 bytes, so two need 548 and three 822. The low half of the result counts
// the bus descriptors and the high half the NAND one: 0x10002 is two and one. One byte short of a
// whole descriptor leaves that descriptor out.
void TestSD30Module::descriptors_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("nand");
    QTest::addColumn<int>("result");

    QTest::newRow("two fit") << 548 << false << 2;
    QTest::newRow("one fits") << 547 << false << 1;
    QTest::newRow("exactly one") << 274 << false << 1;
    QTest::newRow("none fits") << 273 << false << 0;
    QTest::newRow("three with the NAND decode") << 822 << true << 0x10002;
    QTest::newRow("the NAND decode without room for it") << 821 << true << 2;
}

void TestSD30Module::descriptors()
{
    QFETCH(int, length);
    QFETCH(bool, nand);
    QFETCH(int, result);
    Fixture f;
    Param(f)->SetByte(kSecondaryOnOffset, nand ? 1 : 0);
    // The buffer has room for three descriptors whatever length is passed, so a write past that
    // length lands in the 0x5A filling and is seen below.
    QByteArray out(822, char(0x5A));
    char name[4] = {};
    QCOMPARE(ProtocolModule_WriteBusDescriptor(&f.module, out.data(), length, name, 0), result);
    QCOMPARE(QByteArray(name), QByteArray("SDI"));
    // Adds both halves of the result: 0x10002 gives 3.
    const int written = (result & 0xFFFF) + (result >> 16);
    // Nothing past the descriptors written.
    QCOMPARE(out.mid(written * 274), QByteArray(822 - written * 274, char(0x5A)));
    if (written >= 2) {
        const quint8 *d = reinterpret_cast<const quint8 *>(out.constData());
        // The first descriptor lists clock 50 and command 51, the second the clock and four data
        // lines. 0xFFFF ends each list.
        QCOMPARE(Block::Read<quint16>(d, 16), quint16(50));
        QCOMPARE(Block::Read<quint16>(d, 18), quint16(51));
        QCOMPARE(Block::Read<quint16>(d, 20), quint16(0xFFFF));
        QCOMPARE(Block::Read<quint16>(d + 274, 14), quint16(0x0B));
        const quint16 data[] = {50, 48, 49, 53, 52, 0xFFFF};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(Block::Read<quint16>(d + 274, 16 + 2 * i), data[i]);
    }
}

// Each case stores one 32-bit value in a block, loads it and reads a field back. Out-of-range
// values return to their defaults and valid ones stay, including fields derived from them.
void TestSD30Module::storedParameterBlocks_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<int>("readOffset");
    QTest::addColumn<qint64>("loaded");

    QTest::newRow("bus width 7") << 504 << qint64(7) << 504 << qint64(1);
    QTest::newRow("bus width 2 stays") << 504 << qint64(2) << 504 << qint64(2);
    QTest::newRow("the line count follows the width") << 504 << qint64(2) << 582 << qint64(10);
    QTest::newRow("supply index 5") << 500 << qint64(5) << 500 << qint64(-1);
    QTest::newRow("supply index 1 stays") << 500 << qint64(1) << 500 << qint64(1);
    QTest::newRow("block length 0") << 496 << qint64(0) << 496 << qint64(32);
    // Two 16-bit channels share the stored word. Only the invalid 100 in the low half is replaced
    // by 50; the 51 in the high half stays. 255 in the next case means unconnected and is
    // accepted.
    QTest::newRow("channel 100 on CLK takes CLK's default")
        << 400 << qint64(100 | (51 << 16)) << 400 << qint64(50 | (51 << 16));
    QTest::newRow("unconnected lines stay") << 400 << qint64(0x00FF00FF) << 400 << qint64(0x00FF00FF);
    // The channels start at 400 with two bytes each, so the high half of the word at 408 is the
    // sixth, at 410. Its 41 must also appear at 15816.
    QTest::newRow("the page's sixth channel word follows DAT3")
        << 408 << qint64(40 | (41 << 16)) << 15816 << qint64(41);
}

void TestSD30Module::storedParameterBlocks()
{
    QFETCH(int, offset);
    QFETCH(qint64, stored);
    QFETCH(int, readOffset);
    QFETCH(qint64, loaded);
    Fixture f;
    // LoadedField's result is wider than this field, so the neighbouring bytes are masked off
    // before the comparison.
    if (readOffset == kLineCountOffset) {
        // The line count is 16-bit.
        QCOMPARE(f.LoadedField(offset, 4, stored, readOffset) & 0xFFFF, loaded);
        return;
    }
    QCOMPARE(f.LoadedField(offset, 4, stored, readOffset), loaded);
}

// The last column has one letter per row, y for shown and n for hidden: a list entry hides the
// rows it matches. Commands match from the start of the name, or "CMD13 " would also hit "ACMD13
// SD_STATUS". The trailing space ends the number.
void TestSD30Module::filter_data()
{
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QStringList>("responses");
    QTest::addColumn<QStringList>("data");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<QStringList>("others");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("shown");

    // The rows: CMD13, R1, CMD55, R1, ACMD13, R1, CMD55, R1, ACMD06, R1,
    // CMD12, R1b, CMD17, R1, a read block with a CRC16 error, CMD14
    // Reserved, a supply row.
    const QStringList none;
    QTest::newRow("CMD13 hides CMD13 and not ACMD13")
        << QStringList{"CMD13 "} << none << none << none << none << true << "nyyyyyyyyyyyyyyyy";
    QTest::newRow("ACMD13") << QStringList{"ACMD13 "} << none << none << none << none << true
                            << "yyyynyyyyyyyyyyyy";
    QTest::newRow("the panel's ACMD6 names ACMD06 rows")
        << QStringList{"ACMD6 "} << none << none << none << none << true << "yyyyyyyynyyyyyyyy";
    // The traffic has index 6 only as an application command, so this entry hides nothing.
    QTest::newRow("CMD06 does not hide ACMD06")
        << QStringList{"CMD06 "} << none << none << none << none << true << "yyyyyyyyyyyyyyyyy";
    QTest::newRow("Reserved") << QStringList{"Reserved "} << none << none << none << none << true
                              << "yyyyyyyyyyyyyyyny";
    QTest::newRow("R1 is not R1b") << none << QStringList{"R1"} << none << none << none << true
                                   << "ynynynynynyyynyyy";
    QTest::newRow("R1b") << none << QStringList{"R1b"} << none << none << none << true << "yyyyyyyyyyynyyyyy";
    QTest::newRow("Read blocks, not READ commands")
        << none << none << QStringList{"Read"} << none << none << true << "yyyyyyyyyyyyyynyy";
    QTest::newRow("CRC16 errors") << none << none << none << QStringList{"CRC16"} << none << true
                                  << "yyyyyyyyyyyyyynyy";
    QTest::newRow("supply rows") << none << none << none << none << QStringList{"VCC", "BUSY"} << true
                                 << "yyyyyyyyyyyyyyyyn";
    QTest::newRow("enabled with every list empty")
        << none << none << none << none << none << true << "yyyyyyyyyyyyyyyyy";
    QTest::newRow("entries while off")
        << QStringList{"CMD13 "} << QStringList{"R1"} << none << none << none << false << "yyyyyyyyyyyyyyyyy";
}

void TestSD30Module::filter()
{
    QFETCH(QStringList, commands);
    QFETCH(QStringList, responses);
    QFETCH(QStringList, data);
    QFETCH(QStringList, errors);
    QFETCH(QStringList, others);
    QFETCH(bool, enabled);
    QFETCH(QString, shown);
    Fixture f;
    Param(f)->SetVccIndex(1);
    f.Run(SDRecordNotation::Words(QStringLiteral("C13:0 R1:0 C55:0 R1:0 C13:0 R1:0 C55:0 R1:0 C6:2 R1:0 "
                                                 "C12:0 R1b:0 C17:0 R1:0 D520:e3 C14:0 vcc1=3379")));
    QCOMPARE(int(f.store.records.size()), 17);
    QByteArray block(kFilterSize, '\0');
    Block::Write<qint32>(block.data(), 0, kFilterSize);
    block[4] = enabled ? 1 : 0;
    // Slots are 16 bytes wide. The entry is copied without its zero byte, which works because the
    // block was zeroed and the entries here are shorter than a slot.
    auto fill = [&block](int offset, int countOffset, const QStringList &entries) {
        for (int i = 0; i < entries.size(); ++i)
            std::memcpy(block.data() + offset + 16 * i, entries[i].toLatin1().constData(),
                        size_t(entries[i].size()));
        Block::Write<qint32>(block.data(), countOffset, entries.size());
    };
    fill(kCommandListOffset, kCommandCountOffset, commands);
    fill(kResponseListOffset, kResponseCountOffset, responses);
    fill(kDataListOffset, kDataCountOffset, data);
    fill(kErrorListOffset, kErrorCountOffset, errors);
    fill(kOthersListOffset, kOthersCountOffset, others);
    // The filter is loaded after the run, so it applies to rows already stored; the records
    // themselves stay.
    QVERIFY(ProtocolModule_LoadFilterBlock(&f.module, block.constData(), block.size()));
    QCOMPARE(f.Shown(), shown);
    // A block of another size is refused and the filter stays.
    QVERIFY(!ProtocolModule_LoadFilterBlock(&f.module, block.constData(), kFilterSize - 4));
    QCOMPARE(f.Shown(), shown);
}

void TestSD30Module::storedFilterListsAreClamped()
{
    QByteArray block(kFilterSize, '\0');
    auto *b = reinterpret_cast<quint8 *>(block.data());
    Block::Write<qint32>(b, 0, kFilterSize);
    b[4] = 1;
    // A count beyond the slots, an entry without its zero byte, empties.
    Block::Write<qint32>(b, kCommandCountOffset, 100000);
    // The first 16 characters fill the slot and leave no zero byte. The reader keeps 15 of them,
    // so the key ends in "STAT" and still matches the full row name from its start.
    std::memcpy(b + kCommandListOffset, "CMD13 SEND_STATUS", 16);
    Block::Write<qint32>(b, kResponseCountOffset, 3);
    Block::Write<qint32>(b, kOthersCountOffset, -4);
    Block::Write<qint32>(b, kDataCountOffset, 3);
    // The third slot, at 2 * 16, behind two empty ones: empty slots are skipped and do not end the
    // list. This entry also shows that the excessive command count does not read on into other
    // lists.
    std::memcpy(b + kDataListOffset + 32, "Write", 5);
    const cSD30Filter::Lists lists = cSD30Filter::ReadLists(b, kFilterSize);
    QCOMPARE(lists.commands.Keys(), QVector<QString>{QStringLiteral("CMD13 SEND_STAT")});
    QVERIFY(lists.responses.isEmpty());
    QVERIFY(lists.others.isEmpty());
    QCOMPARE(lists.data, QVector<QString>{QStringLiteral("Write")});
    QVERIFY(!cSD30Filter::Passes(lists, QStringLiteral("CMD13 SEND_STATUS"), QString()));
    QVERIFY(cSD30Filter::Passes(lists, QStringLiteral("  R1"), QString()));
    QVERIFY(!cSD30Filter::Passes(lists, QStringLiteral("    Write, 520 bytes"), QString()));
    // The counts of the others and error lists stand in the other order.
    Block::Write<qint32>(b, kOthersCountOffset, 5);
    std::memcpy(b + kOthersListOffset, "VCC", 3);
    QCOMPARE(cSD30Filter::ReadLists(b, kFilterSize).others, QVector<QString>{QStringLiteral("VCC")});
    QVERIFY(cSD30Filter::ReadLists(b, kFilterSize).errors.isEmpty());
}

void TestSD30Module::hostileRecordsKeepRows()
{
    Fixture f;
    const QByteArray good = SDRecordNotation::Words(QStringLiteral("C17:0 R1:0 D520 C13:0"));
    f.Run(good);
    const QStringList rows = RowTexts(f.store, RowText);
    QCOMPARE(rows.size(), 4);
    // An over-long token and block are dropped; the rows before stay, and
    // the bus is read again after them.
    const QString longToken = QStringLiteral("R2:") + QString(QStringLiteral("AB")).repeated(1100);
    f.Run(SDRecordNotation::Words(QStringLiteral("C17:0 R1:0 D520 C13:0 ") + longToken +
                                  QStringLiteral(" D1200 C13:0")));
    const QStringList after = RowTexts(f.store, RowText);
    QCOMPARE(after.mid(0, 4), rows);
    QCOMPARE(after.size(), 5);
    // Only the name is compared, as the time and timing cells depend on the length of the dropped
    // traffic.
    QVERIFY(after[4].contains(QStringLiteral("CMD13 SEND_STATUS")));
    // Noise: no crash, the rows before it kept.
    QRandomGenerator random(1340);
    for (int round = 0; round < 20; ++round) {
        f.Run(good + ProtocolBusFixture::Noise(random, 4000));
        QCOMPARE(RowTexts(f.store, RowText).mid(0, 4), rows);
    }
    // Long runs of one repeated word, with no rows to expect: the case passes if decoding returns.
    // The patterns leave bit 28 free, and it is set in each word.
    for (quint32 bits : {0x0FFFFFFFu, 0x0BF80000u | 0xFFu, 0x00700000u}) {
        QByteArray words;
        for (int i = 0; i < 3000; ++i) {
            // The words are stored with the low byte first on any host.
            const quint32 w = qToLittleEndian((1u << 28) | bits);
            words.append(reinterpret_cast<const char *>(&w), 4);
        }
        f.Run(words);
    }
}

LUMIDEX_TEST_MAIN(TestSD30Module)
#include "TestSD30Module.moc"
