// The eMMC decoder through the module table: eMMC bus traffic in the
// record notation goes through the decode entry after the configuration
// block of the settings was built, and the rows and statistics are
// compared with what the traffic means.

#include "EMMCRecordNotation.h"
#include "ProtocolBusFixture.h"
#include "TestSuites.h"

#include "protocol/core/ProtocolTrigBlockBuilder.h"
#include "protocol/emmc/core/EMMCLayout.h"
#include "protocol/emmc/core/cEMMCParam.h"
#include "protocol/emmc/core/cPAEMMC_FWData.h"
#include "trigger/core/ProtocolTrigBlock.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace EMMCLayout;

namespace {
// A cell without a value and a cell with an empty text both come out empty, so the expected rows
// cannot tell them apart.
QString Cell(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// A row as "event|information|state|error|bus|clock|flags".
QString RowText(const PAReportRecord &row)
{
    // The last number is the row's flags: 2 for a command, 3 for a response, 4 for a data block,
    // 15 for a summary or supply row. A trigger tag adds 128, so a tagged command reads 130.
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(Cell(row.values[EventField]), Cell(row.values[InformationField]), Cell(row.values[StateField]),
             Cell(row.values[ErrorField]), Cell(row.values[BusField]), Cell(row.values[ClockField]))
        .arg(row.flags);
}

// The offsets of a row's settings and their values.
using Settings = QVector<QPair<int, int>>;

// A module at 2 GHz with the settings given, its configuration block built
// (which leaves the capture's tables and trigger flags) before each run.
struct Fixture : ProtocolBusFixture
{
    explicit Fixture(const Settings &settings = {}) : ProtocolBusFixture(kReportedId)
    {
        // Set before the first run, because the notation's times are counted at this sample rate.
        param = static_cast<cEMMCParam *>(module.Param());
        param->SetSampleRate(EMMCRecordNotation::kSampleRate);
        for (const auto &s : settings) {
            // These settings are 32 bits wide and are written whole; SetByte would change one byte
            // of them and could not hold a value above 255. A wide setting that a new test uses
            // has to be added to this list.
            if (s.first == kVccChannelOffset || s.first == kBusWidthOffset || s.first == kDdrOffset ||
                s.first == kLengthThresholdOffset || s.first == kVccLowOffset || s.first == kVccHighOffset)
                ProtocolConfigBlock::Write<qint32>(param->Block(), s.first, s.second);
            else
                param->SetByte(s.first, quint8(s.second));
        }
    }
    // The order is fixed: settings in the constructor, then the build, then the run. The second
    // argument is the number of CRC bytes sent after a full data block, 8 for a bus of four lines.
    QStringList Rows(const QString &notation, int crcBytes = EMMCRecordNotation::kFourBitCrcBytes)
    {
        QByteArray config;
        // The block itself is not looked at. The call is made for what it leaves in the module,
        // and without it the run would not see the settings.
        ProtocolModule_BuildConfigBlock(&module, kRunSelector, &config);
        Run(EMMCRecordNotation::Words(notation, crcBytes));
        return RowTexts(store, RowText);
    }
    cEMMCParam *param = nullptr;
};

// C is a command, R a response and D a data block; "/300" cuts a block after 300 bytes and ":e3"
// marks the last one with a CRC16 error. The status 00000900 holds the card state in bits 9 to 12:
// 0x900 >> 9 is 4, and 0xB00 >> 9 is 5, the numbers in the state column.
const QString kIssueLine = QStringLiteral(
    "R1:00000900 C17:00000000 R1:00000900 D512 C18:00000800 R1:00000900 D512 D512 D512 D512/300 "
    "C12:00000000 R1b:00000B00 C24:00000000 R1:00000900 D512:e3");

const Settings kCommandTrigger{
    {kTriggerOnOffset, 1}, {kCmdDataTriggerOnOffset, 1}, {kCommandTriggerOffset, 1}};
} // namespace

class TestEMMCDecoder : public QObject
{
    Q_OBJECT
private slots:
    // The program installs the trigger framework's encoder at start.
    void initTestCase() { ProtocolTrigBlockBuilder::SetEncoder(&ProtocolTrigBlock::Encode); }
    void decodesRows_data();
    void decodesRows();
    void rowTimesAndData();
    void chunksCutMidWordGiveTheSameRows();
    void statistics_data();
    void statistics();
    void supplyRows_data();
    void supplyRows();
    void busModes_data();
    void busModes();
    void hostileRecordsKeepRows();
};

void TestEMMCDecoder::decodesRows_data()
{
    // The traffic tests share some habits. The clock appears with the first frame measured and
    // then only on a change, the bus width with the first block of a transfer, and the "SC=" row
    // once the next command closes the transfer. A run that ends on a block therefore has no such
    // row.
    QTest::addColumn<QString>("bus");
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QStringList>("rows");

    // The wait of 40 ns is the two clocks before a frame at 50 MHz, 20 ns each. The last read
    // block, cut after 300 bytes, lacks its end and differs from 512, so it shows two errors and
    // still counts as SC=4.
    QTest::newRow("read, read 4 blocks cut by CMD12, write with a CRC16 error")
        << kIssueLine << Settings{}
        << QStringList{"Resp without CMD||||||3",
                       "CMD17 READ_SINGLE_BLOCK||||50 MHz|Nrc: 2|2",
                       " RESP17 R1||4|||Ncr: 2|3",
                       "    Read,   512 bytes|SC=1 WaitTime:40ns|||4bit|Nac: 2|4",
                       "|SC=1|||||15",
                       "CMD18 READ_MULTIPLE_BLOCK||||||2",
                       " RESP18 R1||4|||Ncr: 2|3",
                       "    Read,   512 bytes|SC=1 WaitTime:40ns|||4bit|Nac: 2|4",
                       "    Read,   512 bytes|SC=2 WaitTime:40ns||||Nac: 2|4",
                       "    Read,   512 bytes|SC=3 WaitTime:40ns||||Nac: 2|4",
                       "    Read,   300 bytes|SC=4 WaitTime:40ns||End bit error Block size error||Nac: 2|4",
                       "|SC=4|||||15",
                       "CMD12 STOP_TRANSMISSION||||||2",
                       " RESP12 R1B||5|||Ncr: 2|3",
                       "CMD24 WRITE_BLOCK|||||Nrc: 2|2",
                       " RESP24 R1||4|||Ncr: 2|3",
                       "    Write,   512 bytes|SC=1 WaitTime:40ns||CRC16 error|4bit|Nwr: 2|4"};
    // Whatever the first frame is, the capture may have begun after its
    // command.
    QTest::newRow("a first command") << "C13:00010000 R1:00000900" << Settings{}
                                     << QStringList{"Resp without CMD||||||2", " RESP13 R1||4|||Ncr: 2|3"};
    // The block's bytes are written out here. CMD17 calls for 512 bytes, so eight whole bytes give
    // a size error but no end bit error.
    QTest::newRow("a short block")
        << "C13:0 C17:0 R1:00000900 D:0001020304050607" << Settings{}
        << QStringList{"Resp without CMD||||||2", "CMD17 READ_SINGLE_BLOCK||||50 MHz|Ncc: 2|2",
                       " RESP17 R1||4|||Ncr: 2|3",
                       "    Read,   8 bytes|SC=1 WaitTime:40ns||Block size error|4bit|Nac: 2|4"};
    // Both frames carry the same error mark; each must show it on its own row, and the response's
    // card state is still read.
    QTest::newRow("CRC7 errors on a command and a response")
        << "C13:0 C13:0:e2 R1:00000900:e2" << Settings{}
        << QStringList{"Resp without CMD||||||2", "CMD13 SEND_STATUS|||CRC7 error|50 MHz|Ncc: 2|2",
                       " RESP13 R1||4|CRC7 error||Ncr: 2|3"};
    // Only the first block of a transfer gives a row; the summary stays.
    QTest::newRow("SC > 1") << "C13:0 C18:0 R1:00000900 D512 D512 D512 C12:0"
                            << Settings{{kMultiBlockOffset, 1}}
                            << QStringList{"Resp without CMD||||||2",
                                           "CMD18 READ_MULTIPLE_BLOCK||||50 MHz|Ncc: 2|2",
                                           " RESP18 R1||4|||Ncr: 2|3",
                                           "    Read,   512 bytes|SC=1 WaitTime:40ns|||4bit|Nac: 2|4",
                                           "|SC=3|||||15",
                                           "CMD12 STOP_TRANSMISSION||||||2"};
    // The idle time of 40000 cycles lies past the limit, so the text replaces the number. The last
    // command follows a response and counts its gap as Nrc, while the one before it follows a
    // command and counts Ncc.
    QTest::newRow("gaps over 32000 cycles, a command after a response")
        << "C13:0 C13:0 idle=40000 R1:00000900 C13:0" << Settings{}
        << QStringList{"Resp without CMD||||||2", "CMD13 SEND_STATUS||||50 MHz|Ncc: 2|2",
                       " RESP13 R1||4|||Ncr: Over 32K cycles|3", "CMD13 SEND_STATUS|||||Nrc: 2|2"};
    // The clock is shown again after a change of more than 20 %.
    QTest::newRow("the clock shown on a change")
        << "C13:0 C13:0 clock=41666666 C13:0 clock=25000000 C13:0" << Settings{}
        << QStringList{"Resp without CMD||||||2", "CMD13 SEND_STATUS||||50 MHz|Ncc: 2|2",
                       "CMD13 SEND_STATUS|||||Ncc: 1|2", "CMD13 SEND_STATUS||||25 MHz|Ncc: 2|2"};
    // A frame of fewer than five bytes measures no clock: the last stands.
    QTest::newRow("a short frame keeps the last clock")
        << "C13:0 C13:0 clock=10000000 C13:0/3! clock=50000000 C13:0" << Settings{}
        << QStringList{"Resp without CMD||||||2", "CMD13 SEND_STATUS||||50 MHz|Ncc: 2|2",
                       "CMD13 SEND_STATUS|||||Ncc: 10|2", "CMD13 SEND_STATUS|||||Ncc: 2|2"};
    // Fewer than four bytes carry no card status.
    QTest::newRow("a short response has no state")
        << "C13:0 C13:0 R1:00000900/3!" << Settings{}
        << QStringList{"Resp without CMD||||||2", "CMD13 SEND_STATUS||||50 MHz|Ncc: 2|2",
                       " RESP13 R1|||||Ncr: 2|3"};
    // The device's trigger mark tags the row of an armed trigger; it is
    // no lost data.
    QTest::newRow("a trigger-marked command, its trigger armed")
        << "C13:0 C13:0:t R1:00000900:t" << kCommandTrigger
        << QStringList{"Resp without CMD||||||2", "CMD13 SEND_STATUS||||50 MHz|Ncc: 2|130",
                       " RESP13 R1||4|||Ncr: 2|3"};
    // The same marked command as in the row before, without the settings: the mark alone adds
    // nothing to the flags.
    QTest::newRow("a trigger-marked command, no trigger armed")
        << "C13:0 C13:0:t" << Settings{}
        << QStringList{"Resp without CMD||||||2", "CMD13 SEND_STATUS||||50 MHz|Ncc: 2|2"};
    // The traffic carries no trigger mark here. The tag, 132 = 4 + 128, comes from the CRC error
    // found in the block together with the armed trigger.
    QTest::newRow("a CRC16 error tags a block when its trigger is armed")
        << "C13:0 C24:0 R1:00000900 D512:e3" << Settings{{kTriggerOnOffset, 1}, {kCrc16TriggerOffset, 1}}
        << QStringList{"Resp without CMD||||||2", "CMD24 WRITE_BLOCK||||50 MHz|Ncc: 2|2",
                       " RESP24 R1||4|||Ncr: 2|3",
                       "    Write,   512 bytes|SC=1 WaitTime:40ns||CRC16 error|4bit|Nwr: 2|132"};
    // The length filter's threshold stands for the bytes of every block.
    QTest::newRow("the data-length filter")
        << "C13:0 C17:0 R1:00000900 D512"
        << Settings{{kLengthFilterOnOffset, 1}, {kLengthThresholdOffset, 64}}
        << QStringList{"Resp without CMD||||||2", "CMD17 READ_SINGLE_BLOCK||||50 MHz|Ncc: 2|2",
                       " RESP17 R1||4|||Ncr: 2|3", "    Read,   64 bytes|SC=1 WaitTime:40ns|||4bit|Nac: 2|4"};
}

void TestEMMCDecoder::decodesRows()
{
    QFETCH(QString, bus);
    QFETCH(Settings, settings);
    QFETCH(QStringList, rows);
    Fixture f(settings);
    QVERIFY(f.selected);
    QCOMPARE(f.Rows(bus), rows);
    // None of the rows may count as lost data, the trigger-marked frames included.
    QCOMPARE(ProtocolModule_Decoder(&f.module)->LostCount(), 0);
}

void TestEMMCDecoder::rowTimesAndData()
{
    Fixture f;
    f.Rows(QStringLiteral("C13:0 C17:12345678 R1:00000900 D512 C13:0"));
    const std::vector<PAReportRecord> &rows = f.store.records;
    // Command 13, command 17, its response, the block, the summary and the closing command 13.
    // That last command is needed: without it there would be no summary row at index 4.
    QCOMPARE(rows.size(), size_t(6));
    // 2 clocks before a frame's start, 8 between its bytes: a command row
    // starts 2 clocks after the last frame's end (40 ns at 50 MHz).
    QCOMPARE(rows[1].time - rows[0].time, qint64((2 + 1 + 5 * 8) * 20000));
    // The command's value: the argument, then the frame's six bytes.
    QCOMPARE(rows[1].values[DataField].toByteArray().toHex(), QByteArray("0312345678015112345678"
                                                                         "01"));
    // A full block shows its 512 bytes and the 8 CRC bytes of four lines.
    const QByteArray block = rows[3].values[DataField].toByteArray();
    // Six bytes lead, as in the command's value, and 520 = 512 + 8 follow. The last data byte is
    // therefore at 6 + 511 = 517, and the CRC bytes fill the end.
    QCOMPARE(block.size(), 1 + 4 + 1 + 520);
    QCOMPARE(block.left(6).toHex(), QByteArray("030020010201"));
    QCOMPARE(quint8(block[6 + 511]), quint8(0xFF));
    QCOMPARE(block.right(8).toHex(), QByteArray("c0c1c2c3c4c5c6c7"));
    // The summary row stands at the start of the transfer's last block.
    QCOMPARE(rows[4].values[InformationField].toString(), QStringLiteral("SC=1"));
    // The transfer has a single block, so its last block is also the one in row 3.
    QCOMPARE(rows[4].time, rows[3].time);
}

void TestEMMCDecoder::chunksCutMidWordGiveTheSameRows()
{
    const QByteArray words = EMMCRecordNotation::Words(kIssueLine);
    Fixture whole;
    const QStringList expected = whole.Rows(kIssueLine);
    // The odd sizes 5 and 1023 cut inside words, at changing places. The decoder has to keep the
    // rest of a word, and the state of a frame, from one chunk to the next.
    for (int chunk : {5, 64, 1023}) {
        Fixture f;
        QByteArray config;
        // RunInChunks is called directly here, not through Rows, so the build has to be made by
        // hand. The new fixture for each size keeps one run's state out of the next.
        ProtocolModule_BuildConfigBlock(&f.module, kRunSelector, &config);
        f.RunInChunks(words, chunk);
        QCOMPARE(RowTexts(f.store, RowText), expected);
    }
}

void TestEMMCDecoder::statistics_data()
{
    // A line reads "label:count/bytes", and one more blank in front means one level deeper.
    // Commands and errors have no bytes and show 0.
    QTest::addColumn<QString>("bus");
    QTest::addColumn<QStringList>("tree");

    // The five reads hold 4 * 512 + 300 = 2348 bytes, and the write brings the total to 2860. For
    // CMD18 the cut block counts as the fourth sector but adds no bytes, so 3 * 512 = 1536 remain.
    // The response at the start belongs to no command and is not counted among the four.
    QTest::newRow("the issue's line") << kIssueLine
                                      << QStringList{"CMD:4/0",
                                                     " CMD17:1/0",
                                                     " CMD18:1/0",
                                                     " CMD12:1/0",
                                                     " CMD24:1/0",
                                                     "DATA:6/2860",
                                                     " Read:5/2348",
                                                     " Write:1/512",
                                                     "Write SC of CMD24:1/512",
                                                     " 1 Sectors:1/512",
                                                     "Write SC of CMD25:0/0",
                                                     "Read SC of CMD17:1/512",
                                                     " 1 Sectors:1/512",
                                                     "Read SC of CMD18:1/1536",
                                                     " 4 Sectors:1/1536",
                                                     "ERROR:1/0",
                                                     " CRC7:0/0",
                                                     " CRC16:1/0",
                                                     " Read CRC16:0/0",
                                                     " Write CRC16:1/0"};
    // Two transfers of 4 and 8 blocks; the run's end counts an open
    // transfer's blocks but the last.
    QTest::newRow("multi-block reads and writes")
        << "C18:0 R1:00000900 D512 D512 D512 D512 C12:0 C18:0 R1:00000900 D512 D512 D512 D512 D512 D512 D512 "
           "D512 C12:0 C25:0 R1:00000900 D512 D512 D512"
        << QStringList{"CMD:5/0",
                       " CMD18:2/0",
                       " CMD12:2/0",
                       " CMD25:1/0",
                       "DATA:15/7680",
                       " Read:12/6144",
                       " Write:3/1536",
                       "Write SC of CMD24:0/0",
                       "Write SC of CMD25:1/1024",
                       " 2 Sectors:1/1024",
                       "Read SC of CMD17:0/0",
                       "Read SC of CMD18:2/6144",
                       " 4 Sectors:1/2048",
                       " 8 Sectors:1/4096",
                       "ERROR:0/0",
                       " CRC7:0/0",
                       " CRC16:0/0",
                       " Read CRC16:0/0",
                       " Write CRC16:0/0"};
    // A run ending one block into a transfer counts no sectors.
    QTest::newRow("a run ending in a transfer's first block") << "C18:0 R1:00000900 D512"
                                                              << QStringList{"CMD:1/0",
                                                                             " CMD18:1/0",
                                                                             "DATA:1/512",
                                                                             " Read:1/512",
                                                                             " Write:0/0",
                                                                             "Write SC of CMD24:0/0",
                                                                             "Write SC of CMD25:0/0",
                                                                             "Read SC of CMD17:0/0",
                                                                             "Read SC of CMD18:0/0",
                                                                             "ERROR:0/0",
                                                                             " CRC7:0/0",
                                                                             " CRC16:0/0",
                                                                             " Read CRC16:0/0",
                                                                             " Write CRC16:0/0"};
    // A frame or block with an error still counts as a command or as data, with all its bytes. The
    // CRC16 errors are split by direction, and their sum with the CRC7 errors gives the 2 at
    // ERROR.
    QTest::newRow("CRC errors") << "C17:0:e2 R1:00000900 D512:e3 C13:0"
                                << QStringList{"CMD:2/0",
                                               " CMD17:1/0",
                                               " CMD13:1/0",
                                               "DATA:1/512",
                                               " Read:1/512",
                                               " Write:0/0",
                                               "Write SC of CMD24:0/0",
                                               "Write SC of CMD25:0/0",
                                               "Read SC of CMD17:1/512",
                                               " 1 Sectors:1/512",
                                               "Read SC of CMD18:0/0",
                                               "ERROR:2/0",
                                               " CRC7:1/0",
                                               " CRC16:1/0",
                                               " Read CRC16:1/0",
                                               " Write CRC16:0/0"};
}

void TestEMMCDecoder::statistics()
{
    QFETCH(QString, bus);
    QFETCH(QStringList, tree);
    Fixture f;
    // The rows are not needed here; the call is made for the run that fills the statistics.
    f.Rows(bus);
    QCOMPARE(StatTreeText(f.Stats()), tree);
}

// In the drop test the tag is 143 = 15 + 128. Its second reading comes a few frames after the
// first, far less than 0.1 s, and so gives no row of its own.
void TestEMMCDecoder::supplyRows_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QStringList>("rows");

    // Channel setting 1 goes with the reading "vcc1" and the label A0, setting 0 with "vcc0" and
    // A1.
    const Settings onA0{{kVccDetectOnOffset, 1}, {kVccChannelOffset, 1}};
    // The voltage text is not rounded to the nearest tenth: 3380 reads 3.3 V, not 3.4 V, and 4000
    // in the drop test reads 3.9 V.
    QString steady = QStringLiteral("vcc1=3380");
    for (int i = 0; i < 23; ++i)
        steady += QStringLiteral(" C13:0");
    QStringList steadyRows{"VCC(A0)=3.3 V||||||15", "Resp without CMD||||||2"};
    // The first of the 23 commands is already in the list, so the loop adds 22. The supply row
    // after i = 20 has 21 packets in front of it, the first command and 20 more; the two that
    // follow are too few for a third one.
    for (int i = 1; i < 23; ++i) {
        steadyRows << QStringLiteral("CMD13 SEND_STATUS||||%1|Ncc: 2|2").arg(i == 1 ? "50 MHz" : "");
        if (i == 20)
            steadyRows << "VCC(A0)=3.3 V||||||15";
    }
    QTest::newRow("a steady supply: a row every 21 packets") << steady << onA0 << steadyRows;
    // After a reading of 0 any reading has changed (once 0.1 s passed).
    QTest::newRow("a reading after 0")
        << "vcc1=0 C13:0 idle=5000000 vcc1=3380 C13:0" << onA0
        << QStringList{"VCC(A0)=0 V||||||15", "Resp without CMD||||||2", "VCC(A0)=3.3 V||||||15",
                       "CMD13 SEND_STATUS||||50 MHz|Ncc: Over 32K cycles|2"};
    // Zero is not taken as a steady value: the same reading again gives a second row, unlike the
    // steady 3380 above.
    QTest::newRow("a reading of 0 after 0")
        << "vcc1=0 C13:0 idle=5000000 vcc1=0 C13:0" << onA0
        << QStringList{"VCC(A0)=0 V||||||15", "Resp without CMD||||||2", "VCC(A0)=0 V||||||15",
                       "CMD13 SEND_STATUS||||50 MHz|Ncc: Over 32K cycles|2"};
    // Choosing a channel is not enough; with detection off, the reading leaves no row.
    QTest::newRow("no detection") << "vcc1=3380 C13:0" << Settings{{kVccChannelOffset, 1}}
                                  << QStringList{"Resp without CMD||||||2"};
    // Outside the window with the drop trigger armed: a tagged row at the
    // reading's record, at most one per 0.1 s.
    QTest::newRow("a drop, its trigger armed")
        << "vcc0=4000 C13:0 vcc0=1000 C13:0"
        << Settings{{kVccDetectOnOffset, 1},
                    {kVccChannelOffset, 0},
                    {kTriggerOnOffset, 1},
                    {kVccDropTriggerOffset, 1}}
        << QStringList{"VCC(A1)=3.9 V||||||143", "Resp without CMD||||||2",
                       "CMD13 SEND_STATUS||||50 MHz|Ncc: 2|2"};
}

void TestEMMCDecoder::supplyRows()
{
    QFETCH(QString, bus);
    QFETCH(Settings, settings);
    QFETCH(QStringList, rows);
    Fixture f(settings);
    QCOMPARE(f.Rows(bus), rows);
}

void TestEMMCDecoder::busModes_data()
{
    // "sent" is the number of CRC bytes put on the bus after the block, and "shown" the bytes in
    // the cell: 512 plus the smaller of what was sent and what the mode has. A mode has two CRC
    // bytes per line, and DDR doubles them: 4 * 2 * 2 = 16.
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("ddr");
    QTest::addColumn<int>("sent");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("bus");

    // A full block shows its CRC bytes, as many as the mode has.
    QTest::newRow("1 bit") << 0 << 0 << 2 << 514 << "1bit";
    QTest::newRow("4 bits") << 1 << 0 << 8 << 520 << "4bit";
    QTest::newRow("8 bits") << 2 << 0 << 16 << 528 << "8bit";
    QTest::newRow("4 bits DDR") << 1 << 1 << 16 << 528 << "4bit DDR";
    QTest::newRow("8 bits DDR: HS400") << 2 << 1 << 32 << 544 << "HS400";
    // Only the bytes received: CRC bytes cut short, or more than the mode's.
    QTest::newRow("4 bits, 3 CRC bytes") << 1 << 0 << 3 << 515 << "4bit";
    // Eight bytes arrive but one line has two, so the cell ends at 514.
    QTest::newRow("1 bit, 8 CRC bytes") << 0 << 0 << 8 << 514 << "1bit";
}

void TestEMMCDecoder::busModes()
{
    QFETCH(int, width);
    QFETCH(int, ddr);
    QFETCH(int, sent);
    QFETCH(int, shown);
    QFETCH(QString, bus);
    Fixture f({{kBusWidthOffset, width}, {kDdrOffset, ddr}});
    f.Rows(QStringLiteral("C13:0 C17:0 R1:00000900 D512"), sent);
    // There is no command after the block to close the transfer, so no summary row follows and the
    // block is the last of four.
    QCOMPARE(f.store.records.size(), size_t(4));
    const PAReportRecord &block = f.store.records[3];
    QCOMPARE(block.values[BusField].toString(), bus);
    // The 6 stands for the bytes in front of the data, the same as in rowTimesAndData.
    QCOMPARE(block.values[DataField].toByteArray().size(), 6 + shown);
    // The modes without a width have none; past HS400 the table ends.
    QCOMPARE(EMMC::cPAEMMC_FWData::CrcBytes(3), 0);
    // The index is that of the bus width texts, where 12 also reads HS400. It runs from 0 to 15,
    // and an index outside gives 0 CRC bytes.
    QCOMPARE(EMMC::cPAEMMC_FWData::CrcBytes(12), 32);
    QCOMPARE(EMMC::cPAEMMC_FWData::CrcBytes(16), 0);
    QCOMPARE(EMMC::cPAEMMC_FWData::CrcBytes(-1), 0);
}

void TestEMMCDecoder::hostileRecordsKeepRows()
{
    // Random words, runaway frames and blocks, frames and blocks cut short
    // and CRC bytes missing: no crash, and the exchange after them decodes.
    QRandomGenerator random(44);
    QByteArray words = ProtocolBusFixture::Noise(random, 20000);
    // The frame and block of 1100 bytes are longer than a row can hold, the response and one block
    // have a single byte, and the last block stops after 3 of its 8 CRC bytes.
    words += EMMCRecordNotation::Words(QStringLiteral("D1200/1100 C13:0/1100 R1:0/1 D:00 D512/515"));
    const QString good = QStringLiteral("C13:0 C17:0 R1:00000900 D512");
    words += EMMCRecordNotation::Words(good);
    for (int i = 0; i < 3; ++i) {
        Fixture f;
        QByteArray config;
        ProtocolModule_BuildConfigBlock(&f.module, kRunSelector, &config);
        // The first run takes everything. The second loses the last 7 bytes and so ends within the
        // final block, and the third starts 3 bytes late, which puts the boundaries of the words
        // out of step. For these two the rows are checked for their size only.
        f.Run(i == 0 ? words : i == 1 ? words.left(words.size() - 7) : words.mid(3));
        const QStringList rows = RowTexts(f.store, RowText);
        if (i == 0) {
            QVERIFY(rows.size() >= 3);
            // Whether the clock shows depends on the rate that the damaged traffic left behind, so
            // both forms are accepted. The gap must be right in either case.
            QVERIFY(rows.contains("CMD17 READ_SINGLE_BLOCK|||||Ncc: 2|2") ||
                    rows.contains("CMD17 READ_SINGLE_BLOCK||||50 MHz|Ncc: 2|2"));
            QCOMPARE(rows.last(), QStringLiteral("    Read,   512 bytes|SC=1 WaitTime:40ns|||4bit|Nac: 2|4"));
        }
        for (const PAReportRecord &row : f.store.records)
            QVERIFY(row.values[DataField].toByteArray().size() <= 6 + 1024);
    }
}

LUMIDEX_TEST_MAIN(TestEMMCDecoder)
#include "TestEMMCDecoder.moc"
