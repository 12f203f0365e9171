// The UHS-II decoder through the module's decode entry: lane traffic in
// the record notation is decoded in one run (modes 3, 0) or in chunks
// (modes 3, 2, 1, 0), and the rows are compared with what the traffic
// means.

#include "TestSuites.h"
#include "UHSIIDecoderFixture.h"

#include "protocol/uhsii/core/cPAUHSII_FWData.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace UHSIILayout;

namespace {
// An expected row is a text of eight parts between bars: the kind on D0, the kind on D1, Event,
// Information, data, range, frequency and a closing number. The data part gives four bytes in hex,
// a slash and the packet's length with its CRC, so 20 10 00 08 plus two CRC bytes ends in /6. This
// row shows both lanes before their first symbol; it comes out when something first arrives.
const QString kNoRow = QStringLiteral("0|0||||-|---|15");
const QString kLidlOnCard = QStringLiteral("0|6||||-|---|15");

// An SD-TRAN DCMD on D0 asking for 2L-HD data: CMD18 (read) or CMD25.
QString TwoLaneCommand(int index)
{
    // 11 is the header of an SD-TRAN DCMD and the 40 in byte 2 is what asks for 2L-HD. The index
    // has to appear as two hex digits, as the notation reads hex bytes: 18 becomes 12 and 25
    // becomes 19.
    return QStringLiteral("h:<11 00 40 %1 00 00 00 00 crc>").arg(index, 2, 16, QLatin1Char('0'));
}

QByteArray Hex(const char *text)
{
    return QByteArray::fromHex(text);
}

QByteArray WithCrc(const QByteArray &bytes)
{
    // The sum runs over the header as well as the payload. It comes from the module's own
    // function, so tests built on this helper prove where the bytes end up, not that the CRC
    // arithmetic is right.
    const quint16 crc =
        UHSII::cPAUHSII_FWData::PacketCrc(reinterpret_cast<const quint8 *>(bytes.constData()), bytes.size());
    // High byte first, the order in which the CRC follows a packet on the lane.
    return bytes + QByteArray(1, char(crc >> 8)) + QByteArray(1, char(crc & 0xFF));
}

QString Spaced(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' '));
}

// The lane named is the partner, not the one that sent the data: halves left alone on D0 are
// reported with D1 in the text.
QString FramingText(int other)
{
    return QStringLiteral("D%1 Error! Data Packet Framing Rule Error in 2L_HD mode!").arg(other);
}
} // namespace

// Qt Test calls a slot once for each row that its _data slot adds, and the column names there must
// match the QFETCH names exactly. Each call builds its own fixture, so neither settings nor
// decoder state pass from one case to the next.
class TestUHSIIDecoder : public QObject
{
    Q_OBJECT
private slots:
    void decodesRows_data();
    void decodesRows();
    void nativeWriteFillsRegisters_data();
    void nativeWriteFillsRegisters();
    void twoLaneData_data();
    void twoLaneData();
    void frequency_data();
    void frequency();
    void statusRows_data();
    void statusRows();
    void countsCommandsWithTheirRows();
    void settingsHoldForTheWholeRun();
    void chunksGiveTheSameRows();
    void hostileWordsGiveBoundedRows();
    void packetDetailRefusesLongPackets();
    void moduleSlotsFilterAndDetailTheRows();
};

void TestUHSIIDecoder::decodesRows_data()
{
    QTest::addColumn<QString>("traffic");
    QTest::addColumn<UHSIISettings>("settings");
    QTest::addColumn<QStringList>("rows");

    const UHSIISettings changed{{kUnchangedOffset, 0}};
    // A row describes the pair of kinds that a change ends, so it comes out one change late. The
    // first LIDL gives the empty row, DIDL gives the LIDL row, and DIDL itself stays without a row
    // because nothing follows it.
    QTest::newRow("repeated LIDL on D1, Unchanged: one row")
        << "c:LIDLx3 c:DIDL" << UHSIISettings{} << QStringList{kNoRow, kLidlOnCard};
    // With Unchanged at 0 a repeat on D1 closes a row too: LIDL, LIDL, LIDL, DIDL give the empty
    // row and then three LIDL rows.
    QTest::newRow("repeated LIDL on D1, Unchanged clear: a row per symbol")
        << "c:LIDLx3 c:DIDL" << changed << QStringList{kNoRow, kLidlOnCard, kLidlOnCard, kLidlOnCard};
    QTest::newRow("repeats on D0 never add rows")
        << "h:LIDLx3 h:DIDL" << changed << QStringList{kNoRow, "6|0||||-|---|15"};
    // D0 is taken before D1 within a pair, which fixes the order here: the states 0/0, 6/0, 6/6
    // and 7/6 are each reported as the next lane changes, and the final 7/7 is still open at the
    // end.
    QTest::newRow("both lanes: each lane's change is a row")
        << "b:LIDL b:DIDL" << UHSIISettings{}
        << QStringList{kNoRow, "6|0||||-|---|15", "6|6||||-|---|15", "7|6||||-|---|15"};
    QTest::newRow("halves not present change nothing") << "h:absent c:absent" << changed << QStringList{};
    QTest::newRow("line states and no signal")
        << "c:STBH c:STBL c:LS05 c:nosig c:LIDL" << UHSIISettings{}
        << QStringList{kNoRow, "0|1||||-|---|15", "0|2||||-|---|15", kNoRow};
    QTest::newRow("no signal after a state ends its row")
        << "c:LIDL c:nosig c:nosig" << changed << QStringList{kNoRow, kLidlOnCard, kNoRow};
    // The LIDL after EOP closes nothing, since the packet's row is already out. That LIDL gets its
    // own row when DIDL replaces it.
    QTest::newRow("SOP ends the link state, EOP gives the packet's row, the state after EOP none")
        << "c:LIDL c:<20 10 00 08 crc> c:LIDL c:DIDL" << UHSIISettings{}
        << QStringList{kNoRow, kLidlOnCard, "0|19|ACK||00000000/6|-|---|13", kLidlOnCard};
    // The data part of a command starts with its bytes 2 and 3, here 20 00. The address 00 00 10
    // 00 prints as hex 1000, while the length 00 00 02 00 prints as decimal 512.
    QTest::newRow("native DCMD with length and address")
        << "h:<90 00 20 00 00 00 10 00 00 00 02 00 crc>" << UHSIISettings{}
        << QStringList{kNoRow, "13|0|FD, 512, Block mode, Memory=1000||20000000/14|-|---|3"};
    // The four address bytes are present, yet neither address nor length is shown: the text stops
    // at what byte 2 says. No CRC was appended, so the check fails.
    QTest::newRow("native DCMD cut before its length: text of byte 2, CRC error")
        << "h:<90 00 20 00 00 00 10 00 00 00>" << UHSIISettings{}
        << QStringList{kNoRow, "13|0|FD, Block mode, Memory|CRC Error|20000000/10|-|---|3"};
    QTest::newRow("native DCMD 2L-HD, byte mode, I/O")
        << "h:<90 00 7A 00 00 00 00 AB 00 00 00 08 crc>" << UHSIISettings{}
        << QStringList{kNoRow, "13|0|2L-HD, 8, Byte mode, I/O=AB||7A000000/14|-|---|3"};
    // Byte 2 is 00 here and 20 in the first native case. The packet still carries 00 00 02 00, but
    // no 512 may appear.
    QTest::newRow("native DCMD without LM shows no length")
        << "h:<90 00 00 00 00 00 00 01 00 00 02 00 crc>" << UHSIISettings{}
        << QStringList{kNoRow, "13|0|FD, Block mode, Memory=1||00000000/14|-|---|3"};
    QTest::newRow("SD-TRAN read data, CRC good")
        << "c:<30 10 rnd4 crc>" << UHSIISettings{}
        << QStringList{kNoRow, "0|20| (FD) Read Data||00000000/8|-|---|2"};
    QTest::newRow("SD-TRAN write data, CRC wrong")
        << "h:<30 00 rnd4 crc!>" << UHSIISettings{}
        << QStringList{kNoRow, "20|0| (FD) Write Data|CRC Error|00000000/8|-|---|2"};
    QTest::newRow("log limit 511 still checks the CRC")
        << "c:<30 10 rnd4 crc!>" << UHSIISettings{{kLogDataLengthLimitOffset, 511}}
        << QStringList{kNoRow, "0|20| (FD) Read Data|CRC Error|00000000/8|-|---|2"};
    QTest::newRow("log limit below 511 checks no CRC")
        << "c:<30 10 rnd4 crc!>" << UHSIISettings{{kLogDataLengthLimitOffset, 256}}
        << QStringList{kNoRow, "0|20| (FD) Read Data||00000000/8|-|---|2"};
    // The mark adds 128 to the numbers of the row: 19 becomes 147 and 13 becomes 141. The CRC
    // error has another cause, as these four bytes have no CRC behind them.
    QTest::newRow("an error bit after a special record marks the next data byte")
        << "c:LIDL c:SOP c:20 e c:10 c:00 c:08 c:EOP c:LIDL" << UHSIISettings{}
        << QStringList{kNoRow, kLidlOnCard, "0|147|ACK|CRC Error|00000000/4|-|---|141"};
    // The CRC is good here, so Information stays empty although the kind is marked: the mark and
    // the CRC check do not depend on each other.
    QTest::newRow("a marked packet") << "c:<20 10 00 08 crc>:e" << UHSIISettings{}
                                     << QStringList{kNoRow, "0|147|ACK||00000000/6|-|---|141"};
    // The length shows which raw byte was stored. 00 leaves it at 6 and the CRC good; F7 makes it
    // 7, and as it stands behind the CRC the check then fails.
    QTest::newRow("raw bytes: F7 kept, others ignored")
        << "c:<20 10 00 08 crc r00> c:<20 10 00 08 crc rF7>" << UHSIISettings{}
        << QStringList{kNoRow, "0|19|ACK||00000000/6|-|---|13", "0|19|ACK|CRC Error|00000000/7|-|---|13"};
    // ACK is gone from Event, but the length is still 6 and no CRC error shows, so the bytes
    // around the symbol were kept.
    QTest::newRow("an unknown control symbol clears the texts only")
        << "c:<20 10 00 K7E 08 crc>" << UHSIISettings{} << QStringList{kNoRow, "0|19|||00000000/6|-|---|13"};
    // Bits 4 to 6 of the first byte hold TYP, so 40 is TYP 4. EOP still closes a row, but one with
    // the earlier LIDL and no data.
    QTest::newRow("TYP 4 keeps the lane's kind: no packet row")
        << "c:LIDL c:<40 00 00 00 crc>" << UHSIISettings{} << QStringList{kNoRow, kLidlOnCard, kLidlOnCard};
    QTest::newRow("SD-TRAN message") << "c:<70 10 00 00 crc>" << UHSIISettings{}
                                     << QStringList{kNoRow, "0|21|||00000000/6|-|---|4"};
}

void TestUHSIIDecoder::decodesRows()
{
    QFETCH(QString, traffic);
    QFETCH(UHSIISettings, settings);
    QFETCH(QStringList, rows);
    UHSIIDecoderFixture f(settings);
    QVERIFY(f.selected);
    QCOMPARE(f.Rows(traffic), rows);
}

void TestUHSIIDecoder::nativeWriteFillsRegisters_data()
{
    // Byte 2 holds the write bit (80), PLEN in bits 4 and 5 and the top four address bits; byte 3
    // holds the rest. B0 10 is therefore a write with PLEN 3 at 0x010, and BF FE one at 0xFFE. The
    // lists end in a 0 to prove that the entry after the last stored word stayed empty.
    QTest::addColumn<QString>("traffic");
    QTest::addColumn<int>("address");
    QTest::addColumn<QVector<quint32>>("registers");

    // PLEN 3: four words, then the command is complete and a fifth word
    // goes nowhere.
    QTest::newRow("PLEN 3 at 0x010")
        << "h:<80 00 B0 10 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 AA BB CC DD crc>" << 0x10
        << QVector<quint32>{0x01020304, 0x05060708, 0x090A0B0C, 0x0D0E0F10, 0};
    QTest::newRow("PLEN 1") << "h:<80 00 90 20 11 22 33 44 55 66 77 88 crc>" << 0x20
                            << QVector<quint32>{0x11223344, 0};
    // 30 30 has the same PLEN 3 as the first case but no write bit, so the words that follow must
    // not reach the registers.
    QTest::newRow("a read stores nothing")
        << "h:<80 00 30 30 11 22 33 44 crc>" << 0x30 << QVector<quint32>{0, 0};
    // Entries from 4,096 on are not stored.
    QTest::newRow("at the image's end")
        << "h:<80 00 BF FE 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 crc>" << 0xFFE
        << QVector<quint32>{0x01020304, 0x05060708, 0};
}

void TestUHSIIDecoder::nativeWriteFillsRegisters()
{
    QFETCH(QString, traffic);
    QFETCH(int, address);
    QFETCH(QVector<quint32>, registers);
    UHSIIDecoderFixture f;
    f.Rows(traffic);
    // For the case at 0xFFE the third lookup asks for entry 0x1000, just past the image, and has
    // to answer 0.
    for (int i = 0; i < registers.size(); ++i)
        QCOMPARE(f.Decoder()->Register(0, address + i), registers[i]);
    // EOP has already given the command's row and nothing follows it, so the last record is that
    // command. This ties the register values to a packet recognised as a native CCMD.
    QCOMPARE(f.store.records.back().values[HostField].toInt(), int(CcmdN));
}

void TestUHSIIDecoder::twoLaneData_data()
{
    QTest::addColumn<QString>("traffic");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("merged");

    // The two halves share no header or payload byte, so a swapped lane or a wrong interleave
    // changes the merged text.
    const QByteArray d0 = WithCrc(Hex("3001A0A1"));
    const QByteArray d1 = WithCrc(Hex("3112B0B1"));
    // In the hd notation the D0 half stands before the bar and the D1 half after it.
    const QString halves = QStringLiteral(" hd:<30 01 A0 A1 crc>|<31 12 B0 B1 crc> b:DIDL");
    const QString k18 =
        QStringLiteral("18|0|CMD18 (READ_MULTIPLE_BLOCK)|ARG=00000000 Increment address|40120000/10|-|---|3");
    const QString k25 = QStringLiteral(
        "18|0|CMD25 (WRITR_MULTIPLE_BLOCK)|ARG=00000000 Increment address|40190000/10|-|---|3");
    // F is D1 for a read, D0 for a write: F0 F1 S0 S1 F2 S2 F3 S3 F4 F5 S4 S5.
    QTest::newRow("CMD18: D1 first") << TwoLaneCommand(18) + halves
                                     << QStringList{kNoRow, k18,
                                                    "20|20| (2L-HD) Read Data||40120001/12|-|---|2"}
                                     << Spaced(d1.mid(0, 2) + d0.mid(0, 2) + d1.mid(2, 1) + d0.mid(2, 1) +
                                               d1.mid(3, 1) + d0.mid(3, 1) + d1.mid(4, 2) + d0.mid(4, 2));
    // Headers go in whole, payload bytes alternate and the CRCs go in whole again: 30 01 31 12 A0
    // B0 A1 B1, then the CRC of D0 and that of D1. The read case above starts with 31 12 30 01 B0
    // A0 instead.
    QTest::newRow("CMD25: D0 first") << TwoLaneCommand(25) + halves
                                     << QStringList{kNoRow, k25,
                                                    "20|20| (2L-HD) Read Data||40190001/12|-|---|2"}
                                     << Spaced(d0.mid(0, 2) + d1.mid(0, 2) + d0.mid(2, 1) + d1.mid(2, 1) +
                                               d0.mid(3, 1) + d1.mid(3, 1) + d0.mid(4, 2) + d1.mid(4, 2));
    // The shorter half sets the length: every byte comes from within both.
    const QByteArray long1 = WithCrc(Hex("3112B0B1B2B3"));
    // Only the first six bytes of the D1 half count. Its B2 B3 therefore land in the place of a
    // CRC, and its real CRC is not in the merged packet.
    QTest::newRow("halves of 6 and 8 bytes merge 12")
        << TwoLaneCommand(18) + " hd:<30 01 A0 A1 crc>|<31 12 B0 B1 B2 B3 crc> b:DIDL"
        << QStringList{kNoRow, k18, "20|20| (2L-HD) Read Data||40120001/12|-|---|2"}
        << Spaced(long1.mid(0, 2) + d0.mid(0, 2) + long1.mid(2, 1) + d0.mid(2, 1) + long1.mid(3, 1) +
                  d0.mid(3, 1) + long1.mid(4, 2) + d0.mid(4, 2));
    // The 3 in raw/3 is the D0 half as received, 30 01 A0. Nothing is merged, so the last column
    // is empty and the byte comparison is skipped.
    QTest::newRow("a half under 4 bytes: one framing-error row for the pair")
        << TwoLaneCommand(18) + " hd:<30 01 A0>|<31 12 B0 B1 crc> b:DIDL"
        << QStringList{kNoRow, k18, "20|20| (2L-HD) Read Data|" + FramingText(1) + "|raw/3|-|---|7"}
        << QString();
    // Neither half may be taken as the partner of the other, as both came on D0. Each gets its own
    // error row with its full 6 bytes.
    QTest::newRow("two halves on D0 without a partner")
        << TwoLaneCommand(18) + " h:<30 01 A0 A1 crc> h:<30 01 A2 A3 crc> h:DIDL"
        << QStringList{kNoRow, k18, "20|0||" + FramingText(1) + "|raw/6|-|---|7",
                       "20|0||" + FramingText(1) + "|raw/6|-|---|7"}
        << QString();
    // Byte 2 of this command is 00 instead of 40, so the data on D1 needs no partner and keeps its
    // own length of 6.
    QTest::newRow("full-duplex data is not merged")
        << "h:<11 00 00 12 00 00 00 00 crc> h:DIDL c:<31 12 B0 B1 crc> c:DIDL"
        << QStringList{kNoRow,
                       "18|0|CMD18 (READ_MULTIPLE_BLOCK)|ARG=00000000 Increment address|00120000/10|-|---|3",
                       "7|0||||-|---|15", "7|20| (FD) Read Data||00120000/6|-|---|2"}
        << QString();
}

void TestUHSIIDecoder::twoLaneData()
{
    QFETCH(QString, traffic);
    QFETCH(QStringList, rows);
    QFETCH(QString, merged);
    UHSIIDecoderFixture f;
    QCOMPARE(f.Rows(traffic), rows);
    // The stored value has six bytes in front of the packet, which mid(6) drops. Taking the last
    // record is sound because the comparison above has already proved the number of rows.
    if (!merged.isEmpty())
        QCOMPARE(Spaced(f.DataOf(int(f.store.records.size()) - 1).mid(6)), merged);
}

void TestUHSIIDecoder::frequency_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<qint64>("sampleRate");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QStringList>("frequencies");

    // Twelve entries: the reading, ten empty cells, the reading again. An unchanged frequency is
    // thus written on one row in eleven.
    QStringList repeated{"25.02MHz"};
    for (int i = 0; i < 10; ++i)
        repeated << QString();
    repeated << "25.02MHz";
    QTest::newRow("410 at 250 MHz, then ten empty") << "status=410" << qint64(2000000000) << "A" << repeated;
    QStringList fast = repeated;
    fast.first() = fast.last() = "30.02MHz";
    // 300 × 410 / 4096 is 30.029, so the expected 30.02 is cut off and not rounded. At 250 MHz the
    // same sum gives 25.024, where the two would not differ.
    QTest::newRow("410 at 300 MHz") << "status=410" << qint64(2400000000) << "A" << fast;
    // 2458 is 2048 + 410: bit 11 turns the range from A to B, and the frequency must come out as
    // if the bit were not there.
    QTest::newRow("the range bit") << "status=2458" << qint64(2000000000) << "B" << repeated;
    QTest::newRow("no status word") << "" << qint64(2000000000) << "-"
                                    << QStringList(QVector<QString>(12, "---").toList());
}

void TestUHSIIDecoder::frequency()
{
    QFETCH(QString, status);
    QFETCH(qint64, sampleRate);
    QFETCH(QString, range);
    QFETCH(QStringList, frequencies);
    UHSIIDecoderFixture f({{kSampleRateOffset, sampleRate}});
    QString traffic = status;
    // Six pairs are twelve changes and so twelve rows, the length of the expected lists.
    for (int i = 0; i < 6; ++i)
        traffic += " c:LIDL c:DIDL";
    f.Rows(traffic);
    QStringList seen;
    for (const PAReportRecord &row : f.store.records) {
        seen << UHSIICell(row.values[FrequencyField]);
        // The range is stored as a character code, so it goes through QChar; printed as a number,
        // A would read 65.
        QCOMPARE(QString(QChar(row.values[RangeField].toInt())), range);
    }
    QCOMPARE(seen, frequencies);
}

void TestUHSIIDecoder::statusRows_data()
{
    QTest::addColumn<QString>("traffic");
    QTest::addColumn<QStringList>("rows");

    // Supply rows have no lane kinds, so their first two parts are empty and not 0. A reading is
    // in steps of 10 mV: 330 is 3.30 V.
    const QString vdd1 = QStringLiteral("||VDD1=3.30 V|||||15");
    QTest::newRow("the first reading at once") << "vdd1=330" << QStringList{vdd1};
    QTest::newRow("VDD2 from analog kind 2") << "vdd2=180" << QStringList{"||VDD2=1.80 V|||||15"};
    QTest::newRow("20 mV apart: no new text") << "vdd1=330 vdd1=332 c:LIDL" << QStringList{vdd1, kNoRow};
    QTest::newRow("30 mV apart: before the next row")
        << "vdd1=330 vdd1=333 c:LIDL" << QStringList{vdd1, "||VDD1=3.33 V|||||15", kNoRow};
    // 3.40 V waits for the next row, but 330 replaces it before DIDL closes one. The waiting text
    // is then 3.30 V, the one last shown, and is dropped.
    QTest::newRow("a text equal to the last shown is not repeated")
        << "vdd1=330 c:LIDL vdd1=340 vdd1=330 c:DIDL" << QStringList{vdd1, kNoRow, kLidlOnCard};
    // The waiting 3.40 V comes out although no lane row follows: the reading and the 101 status
    // words are 102 special records.
    QTest::newRow("over 100 special records flush by themselves")
        << "vdd1=330 vdd1=340 status=1x101" << QStringList{vdd1, "||VDD1=3.40 V|||||15"};
    // Here the count is exactly 100 and the limit is not passed. The 3.40 V gets no row at all, so
    // the end of the run does not bring out a waiting text.
    QTest::newRow("100 do not") << "vdd1=330 vdd1=340 status=1x99" << QStringList{vdd1};
}

void TestUHSIIDecoder::statusRows()
{
    QFETCH(QString, traffic);
    QFETCH(QStringList, rows);
    UHSIIDecoderFixture f;
    QCOMPARE(f.Rows(traffic), rows);
}

void TestUHSIIDecoder::countsCommandsWithTheirRows()
{
    UHSIIDecoderFixture f;
    // Records: 0 the empty row, 1 and 2 the two CMD8, 3 the LIDL ended by the next SOP, 4 the
    // CMD18. No row stands between the first two packets because no symbol does.
    f.Rows("h:<01 00 00 08 00 00 01 AA crc> h:<01 00 00 08 00 00 01 AA crc> h:LIDL "
           "h:<11 00 20 12 00 00 00 00 00 00 00 08 crc> h:LIDL");
    const StatRowList rows = f.Stats();
    QCOMPARE(int(rows.size()), 3);
    QCOMPARE(rows[1].Name(), QStringLiteral(" Command Count"));
    // Two CMD8 and one CMD18; the parent's figure is the sum over its children.
    QCOMPARE(rows[1].transactions, 3);
    QCOMPARE(rows[1].children.at(0).Name(), QStringLiteral("CMD08"));
    QCOMPARE(rows[1].children.at(0).records, (QVector<qint32>{1, 2}));
    QCOMPARE(rows[1].children.at(1).Name(), QStringLiteral("CMD18"));
    QCOMPARE(rows[2].children.size(), size_t(2));
    QCOMPARE(rows[2].children.at(0).Name(), QStringLiteral("Rd Data"));
    QCOMPARE(rows[2].children.at(1).Name(), QStringLiteral(" Rd Data(TLen= 8)"));
    // Each row index is that of its packet's row.
    QCOMPARE(f.store.records.at(1).values[HostField].toInt(), int(CcmdS));
    // Index 4 and not 3: the idle row before the packet counts as a record too.
    QCOMPARE(rows[2].children.at(1).records, (QVector<qint32>{4}));
    QCOMPARE(f.store.records.at(4).values[HostField].toInt(), int(DcmdS));
}

// One run is split by hand so that new settings can arrive between its chunks. Four LIDL in a row
// must still give a single row and the wrong CRC must still be reported, although Unchanged is by
// then 0 and the limit 100. The second run then shows the reverse of both.
void TestUHSIIDecoder::settingsHoldForTheWholeRun()
{
    // The page writes Unchanged and the length limit while a run goes on:
    // the run keeps what its start took.
    UHSIIDecoderFixture f;
    const QByteArray first = UHSIIRecordNotation::Words("c:LIDL");
    const QByteArray rest = UHSIIRecordNotation::Words("c:LIDLx3 c:<30 10 rnd4 crc!> c:DIDL");
    f.Decode(first, cPAFWData::FirstChunk);
    f.Apply({{kUnchangedOffset, 0}, {kLogDataLengthLimitOffset, 100}});
    f.Decode(rest, cPAFWData::LastChunk);
    // The run is closed by a call of its own with no words; the next run takes the settings anew.
    f.Decode(QByteArray(), cPAFWData::EndOfRun);
    QCOMPARE(RowTexts(f.store, UHSIIRowText),
             (QStringList{kNoRow, kLidlOnCard, "0|20| (FD) Read Data|CRC Error|00000000/8|-|---|2"}));
    // The next run takes the new settings.
    QCOMPARE(f.Rows("c:LIDLx3 c:<30 10 rnd4 crc!> c:DIDL"),
             (QStringList{kNoRow, kLidlOnCard, kLidlOnCard, kLidlOnCard,
                          "0|20| (FD) Read Data||00000000/8|-|---|2"}));
}

void TestUHSIIDecoder::chunksGiveTheSameRows()
{
    // The traffic mixes what the decoder has to carry over a chunk border: a waiting supply text,
    // repeated symbols, open packets, a command that governs later data, and a pair of halves.
    const QString traffic = QStringLiteral(
        "vdd1=330 status=410 b:LIDLx4 h:<90 00 20 00 00 00 10 00 00 00 02 00 crc> c:<20 10 00 08 crc> "
        "h:<11 00 40 12 00 00 00 00 crc> hd:<30 01 rnd20 crc>|<31 12 rnd20 crc> b:DIDL c:STBL");
    const QByteArray words = UHSIIRecordNotation::Words(traffic);
    UHSIIDecoderFixture whole;
    const QStringList rows = whole.Rows(traffic);
    // Without this check the comparisons below would also pass if both decoders gave no rows.
    QVERIFY(rows.size() > 6);
    for (int chunk : {4, 7, 64}) {
        // A new decoder for each chunk size, so that leftovers of one run cannot hide a loss in
        // the next.
        UHSIIDecoderFixture cut;
        cut.RunInChunks(words, chunk);
        QCOMPARE(RowTexts(cut.store, UHSIIRowText), rows);
    }
}

void TestUHSIIDecoder::hostileWordsGiveBoundedRows()
{
    // The fixed seed makes the noise the same on each run, so a failure can be repeated.
    QRandomGenerator random(45);
    UHSIIDecoderFixture f({{kUnchangedOffset, 0}});
    // Noise, and a packet far longer than the buffer with a CRC over all of
    // it: the bytes kept are no whole packet, so no CRC is judged.
    QByteArray words = ProtocolBusFixture::Noise(random, 20000);
    words += UHSIIRecordNotation::Words("b:LIDL c:<30 10 rnd20500 crc> c:DIDL");
    f.Run(words);
    QVERIFY(!f.store.records.empty());
    for (const PAReportRecord &row : f.store.records) {
        for (int field : {HostField, CardField}) {
            if (row.values[field].isNull())
                continue;
            // The mark has to go first: a marked kind such as 147 would break the upper bound,
            // though its kind, 19, is valid.
            const int kind = row.values[field].toInt() & ~kKindErrorMark;
            QVERIFY2(kind >= 0 && kind <= FramingError, qPrintable(UHSIIRowText(row)));
        }
        // The largest value is a merged pair: two full buffers and the six bytes in front.
        QVERIFY(row.values[DataField].toByteArray().size() <= 2 * kPacketBufferSize + 6);
    }
    // The DIDL after the long packet adds no row, so the last record is that packet, cut to the
    // buffer's size.
    const PAReportRecord &last = f.store.records.back();
    QCOMPARE(last.values[CardField].toInt(), int(DataS));
    QCOMPARE(last.values[DataField].toByteArray().size(), kPacketBufferSize + 6);
    QCOMPARE(UHSIICell(last.values[InformationField]), QString());
}

void TestUHSIIDecoder::packetDetailRefusesLongPackets()
{
    UHSIIDecoderFixture f;
    QString text = QStringLiteral("old");
    const QByteArray packet(kMaxDetailBytes, '\x30');
    const auto *b = reinterpret_cast<const quint8 *>(packet.constData());
    // The limit itself is already too long and one byte less is accepted. A refusal must leave the
    // caller's text as it was, hence the "old" put in beforehand.
    QVERIFY(!f.Decoder()->PacketDetailText(0, b, kMaxDetailBytes, &text));
    QCOMPARE(text, QStringLiteral("old"));
    QVERIFY(f.Decoder()->PacketDetailText(0, b, kMaxDetailBytes - 1, &text));
    // Values that are no packet value have no detail.
    QVERIFY(!f.Decoder()->PacketDetailText(QByteArray::fromHex("0300"), &text));
    QVERIFY(!f.Decoder()->PacketDetailText(QByteArray(), &text));
}

void TestUHSIIDecoder::moduleSlotsFilterAndDetailTheRows()
{
    UHSIIDecoderFixture f({{kUnchangedOffset, 0}});
    // Seven rows: empty, LIDL three times, DIDL, LIDL, then the response. The final DIDL is still
    // open and has none.
    f.Rows("c:LIDLx3 c:DIDL c:LIDL c:<20 10 00 08 00 00 01 AA crc> c:DIDL");
    QCOMPARE(f.Shown(), QStringLiteral("yyyyyyy"));
    // Repeats hidden: each row is judged against the row handed before.
    QByteArray block(kFilterSize, '\0');
    // The block starts with its own size as a 32-bit number, so it has to be written before the
    // block is loaded.
    ProtocolConfigBlock::Write<qint32>(block.data(), 0, kFilterSize);
    block[kFilterActiveOffset] = 1;
    block[kLssFilterOnOffset] = 1;
    block[kHideRepeatsOffset] = 1;
    QVERIFY(ProtocolModule_LoadFilterBlock(&f.module, block.constData(), block.size()));
    // The second and third LIDL rows repeat their predecessor and go. The LIDL at index 5 stays,
    // because the row before it is DIDL.
    QCOMPARE(f.Shown(), QStringLiteral("yynnyyy"));
    // An 83-byte block is refused and the filter stays as it was.
    QVERIFY(!ProtocolModule_LoadFilterBlock(&f.module, block.constData(), kFilterSize - 1));
    QCOMPARE(f.Shown(), QStringLiteral("yynnyyy"));

    // The packet row's detail, through the module's detail slot; a row
    // without a packet has none.
    const PAReportRecord &packet = f.store.records.back();
    QCOMPARE(packet.values[CardField].toInt(), int(ResS));
    QString detail;
    // The detail belongs to the data cell: the same record asked for its Event cell gives 0, as
    // does the first row, which holds no packet.
    QCOMPARE(ProtocolModule_PacketDetail(&f.module, packet, DataField, &detail, 0), 1);
    QVERIFY(detail.contains(QLatin1String("<pre>")));
    QCOMPARE(ProtocolModule_PacketDetail(&f.module, packet, EventField, &detail, 0), 0);
    QCOMPARE(ProtocolModule_PacketDetail(&f.module, f.store.records.front(), DataField, &detail, 0), 0);
}

// The class is defined in a source file, so moc's output for it has to be included below, after
// the class.
LUMIDEX_TEST_GUILESS_MAIN(TestUHSIIDecoder)
#include "TestUHSIIDecoder.moc"
