// The eSPI decoder fed firmware records in bus notation: commands with
// their responses, status and CRCs, wait states, resets, the I/O width that
// a SET_CONFIGURATION selects, virtual wires, the detail rows, the
// statistics, and traffic that breaks the rules. Every run is also fed one
// record per chunk (modes 3, 2 ..., 1, 0) and must read the same.

#include "ESPIDecoderFixture.h"
#include "protocol/core/ProtocolModuleEntry.h"
#include "protocol/espi/core/ESPIPacketDetail.h"
#include "TestSuites.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace ESPILayout;

namespace {
// Writes the statistics as "key:count" pairs, for example "43:1 46:1". std::map iterates in
// ascending key order, so the expected strings in the tables must list their keys ascending too.
// An empty map gives an empty string, which is what the unknown opcode and Alert cases expect. A
// key stored with count 0 would still be printed and fail the comparison.
QString CountText(const std::map<int, int> &counts)
{
    QStringList parts;
    for (const auto &c : counts)
        parts << QStringLiteral("%1:%2").arg(c.first).arg(c.second);
    return parts.join(QLatin1Char(' '));
}

// The eight rows of one accepted status read, shared by the cases below whose odd framing must not
// change the result. The status arrives low byte first, so 0F 03 reads as 030F, binary 0011 0000
// 1111. Bits 9, 8, 3, 2, 1 and 0 are set, which gives six detail rows from the highest bit down.
// Only the command row, which opens the packet, carries a KEY.
const QStringList kGetStatusRows{
    "KEY=1000/FFFF/0/1/0 1=GET_STATUS(25) 8=FB|2",
    "1=ACCEPT(08) 7=30F 8=9B|d",
    "9=(Bit 9) FLASH_NP_FREE|13",
    "9=(Bit 8) FLASH_C_FREE|13",
    "9=(Bit 3) OOB_FREE|13",
    "9=(Bit 2) VWIRE_FREE|13",
    "9=(Bit 1) NP_FREE|13",
    "9=(Bit 0) PC_FREE|13",
};
} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data fills the table for the slot
// of the same name instead of running as a test itself. A new table-driven test therefore needs
// both names to match.
class TestESPIDecoder : public QObject
{
    Q_OBJECT
private slots:
    void decodesTransactions_data();
    void decodesTransactions();
    void packetDetailText_data();
    void packetDetailText();
    void triggerMarksFirstRowWhenEnabled();
    void hostileRecordsKeepRows();
};

void TestESPIDecoder::decodesTransactions_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("counts");

    QTest::newRow("status read: 030Fh, first byte low, with its bits")
        << "S 25 C FF | 08 0F 03 C P" << kGetStatusRows << "43:1 46:1";
    // Consecutive wait states fold into one row with their number. The response CRC stays 51, the
    // same as for a zero status without wait states, so the 0F bytes take no part in it. A zero
    // status adds no bit rows.
    QTest::newRow("three wait states, then accept")
        << "S 25 C FF | 0F | 0F | 0F | 08 00 00 C P"
        << QStringList{"KEY=1000/FFFF/0/1/0 1=GET_STATUS(25) 8=FB|2", "1=WAIT_STATE(0F) 9=Wait State x 3|d",
                       "1=ACCEPT(08) 7=0 8=51|d"}
        << "43:1 46:1";
    QTest::newRow("one wait state names no count")
        << "S 25 C FF | 0F | 08 00 00 C P"
        << QStringList{"KEY=1000/FFFF/0/1/0 1=GET_STATUS(25) 8=FB|2", "1=WAIT_STATE(0F)|d",
                       "1=ACCEPT(08) 7=0 8=51|d"}
        << "43:1 46:1";
    // The reset replaces the transaction's rows with a single one, yet the statistics still count
    // the command (43) and its ACCEPT (46) beside the reset itself (10).
    QTest::newRow("reset seen: one row")
        << "S R 25 C FF | 08 00 00 C P" << QStringList{"KEY=FFFF/FFFF/FF/1/0 1=Reset|f"} << "10:1 43:1 46:1";
    // The register value comes least significant byte first, so 00 00 00 04 is 04000000h, where
    // bits 27:26 are 01, Dual I/O. The new width holds from the next transaction on: the fourth
    // part of the key is 1 for the SET_CONFIGURATION itself, 2 for the read and for the RESET
    // after it, and 1 again for the last read. The RESET adds nothing to the counts.
    QTest::newRow("dual I/O after SET_CONFIGURATION, single after RESET")
        << "S 22 00 08 00 00 00 04 C FF | 08 00 00 C P S 25 C FF | 08 00 00 C P S FF P "
           "S 25 C FF | 08 00 00 C P"
        << QStringList{"KEY=1001/FFFF/0/1/8 1=SET_CONFIGURATION(22) 5=0008 6=00 00 00 04 8=1D|2",
                       "2=General Capabilities and Configurations 3=|13",
                       "2=CRC Checking Enable 3=0|13",
                       "2=Response Modifier Enable 3=0|13",
                       "2=Alert Mode 3=0|13",
                       "2=I/O Mode Select 3=Dual I/O(1)|13",
                       "2=I/O Mode Support 3=Single I/O(0)|13",
                       "2=Operating Frequency 3=20MHz(0)|13",
                       "2=Maximum Frequency Supported 3=20MHz(0)|13",
                       "2=Maximum WAIT STATE Allowed 3=16|13",
                       "1=ACCEPT(08) 7=0 8=51|d",
                       "KEY=1000/FFFF/0/2/0 1=GET_STATUS(25) 8=FB|2",
                       "1=ACCEPT(08) 7=0 8=51|d",
                       "KEY=1003/FFFF/FF/2/0 1=RESET(FF)|2",
                       "KEY=1000/FFFF/0/1/0 1=GET_STATUS(25) 8=FB|2",
                       "1=ACCEPT(08) 7=0 8=51|d"}
        << "43:2 44:1 46:3";
    // The count byte is one less than the number of index and data pairs. In each data byte the
    // low four bits are the wire levels and the high four say which of them are valid. 41h has bit
    // 6 set, so the wire of bit 2, SLP_S5#, is valid at 0; SLP_S3# is 1 from bit 0 but not valid.
    // 0Fh has no valid bit at all. The CRC stands on the last pair's row.
    QTest::newRow("virtual wires: count 1 gives two pairs in two rows")
        << "S 04 01 02 41 03 0F C FF | 08 00 00 C P"
        << QStringList{"KEY=1200/FFFF/0/1/0 1=PUT_VWIRE(04) 4=1 6=I = 02, D = 41|2",
                       "2=System Event 2 3=41|13",
                       "2=SLP_S5# 3=0(Valid)|13",
                       "2=SLP_S4# 3=0(Not Valid)|13",
                       "2=SLP_S3# 3=1(Not Valid)|13",
                       "6=I = 03, D = 0F 8=15|2",
                       "2=System Event 3 3=0F|13",
                       "2=OOB_RST_WARN 3=1(Not Valid)|13",
                       "2=PLTRST# 3=1(Not Valid)|13",
                       "2=SUS_STAT# 3=1(Not Valid)|13",
                       "1=ACCEPT(08) 7=0 8=51|d"}
        << "35:1 46:1";
    QTest::newRow("42h: the reserved read, counted nowhere under its opcode")
        << "S 42 00 80 C FF | 08 00 00 C P"
        << QStringList{"KEY=1106/FFFF/0/1/80 1=PUT_IORD_SHORT(reserved)(42) 5=0080 8=D9|2",
                       "1=ACCEPT(08) 7=0 8=51|d"}
        << "46:1";
    // Here the register's value comes with the response, so its field rows follow the ACCEPT row;
    // for a SET_CONFIGURATION they follow the command row. Bit 0 of the value adds the Channel
    // Supported row, which is absent when no channel bit is set, as in the dual I/O case above.
    QTest::newRow("capability register read")
        << "S 21 00 08 C FF | 08 01 00 00 00 00 00 C P"
        << QStringList{"KEY=1002/FFFF/0/1/8 1=GET_CONFIGURATION(21) 5=0008 8=10|2",
                       "1=ACCEPT(08) 6=01 00 00 00 7=0 8=C3|d",
                       "2=General Capabilities and Configurations 3=|13",
                       "2=CRC Checking Enable 3=0|13",
                       "2=Response Modifier Enable 3=0|13",
                       "2=Alert Mode 3=0|13",
                       "2=I/O Mode Select 3=Single I/O(0)|13",
                       "2=I/O Mode Support 3=Single I/O(0)|13",
                       "2=Operating Frequency 3=20MHz(0)|13",
                       "2=Maximum Frequency Supported 3=20MHz(0)|13",
                       "2=Maximum WAIT STATE Allowed 3=16|13",
                       "2=Channel Supported 3=Peripheral Channel(1)|13"}
        << "45:1 46:1";
    QTest::newRow("register 50h is reserved, without fields")
        << "S 21 00 50 C FF | 08 01 00 00 00 00 00 C P"
        << QStringList{"KEY=1002/FFFF/0/1/50 1=GET_CONFIGURATION(21) 5=0050 8=9F|2",
                       "1=ACCEPT(08) 6=01 00 00 00 7=0 8=C3|d", "2=Reserved 3=|13"}
        << "45:1 46:1";
    // The decoder carries state between the two transactions: 81h written to port 66h is
    // remembered as WR_EC, and the byte then written to port 62h is labelled with that command.
    // Both must stay in one run for the second label to appear.
    QTest::newRow("embedded controller: command port, then data port")
        << "S 44 00 66 81 C FF | 08 00 00 C P S 44 00 62 10 C FF | 08 00 00 C P"
        << QStringList{"KEY=1108/FFFF/0/1/66 1=PUT_IOWR_SHORT(44) 5=0066 6=81 8=C6|2",
                       "2=0x81 WR_EC (Write Embedded Controller)|13",
                       "1=ACCEPT(08) 7=0 8=51|d",
                       "KEY=1108/FFFF/0/1/62 1=PUT_IOWR_SHORT(44) 5=0062 6=10 8=6C|2",
                       "1=EC/KBC Result 2=WR_EC (Write Embedded Controller) 3=0x10|13",
                       "1=ACCEPT(08) 7=0 8=51|d"}
        << "25:2 46:2";
    // 1Dh is 0001 1101, so bits 4, 3, 2 and 0 each get a row, and the clear bit 1 gets none.
    QTest::newRow("keyboard controller status read")
        << "S 40 00 64 C FF | 08 1D 00 00 C P"
        << QStringList{"KEY=1104/FFFF/0/1/64 1=PUT_IORD_SHORT(40) 5=0064 8=BD|2",
                       "1=ACCEPT(08) 6=1D 7=0 8=83|d", "5=[4]INH: 1|1f", "5=[3]CMD: 1|1f", "5=[2]FLG: 1|1f",
                       "5=[0]OBF: 1|1f"}
        << "22:1 46:1";
    // The low byte FB is the CRC that the good cases show for opcode 25; A1 above it is the byte
    // that did not match. Decoding goes on, so the command and its response are still counted.
    QTest::newRow("command CRC wrong: both CRCs kept, counted")
        << "S 25 C! FF | 08 00 00 C P"
        << QStringList{"KEY=1000/FFFF/0/1/0 1=GET_STATUS(25) 8=A1FB 9=CRC Error|0", "1=ACCEPT(08) 7=0 8=51|d"}
        << "6:1 43:1 46:1";
    // The codes sit on the opcode byte and on the last status byte, but both texts appear on the
    // response row, joined by a bar. Only the last bar of the expected string separates the row's
    // final number.
    QTest::newRow("firmware errors in Information")
        << "S 25:e2 C FF | 08 00 00:e5 C P"
        << QStringList{"KEY=1000/FFFF/0/1/0 1=GET_STATUS(25) 8=FB|2",
                       "1=ACCEPT(08) 7=0 8=51 9=Status Error|Command OP Code Error|0"}
        << "2:1 4:1 43:1 46:1";
    QTest::newRow("firmware code 4 carries nothing")
        << "S 25:e4 C FF | 08 00 00 C P"
        << QStringList{"KEY=1000/FFFF/0/1/0 1=GET_STATUS(25) 8=FB|2", "1=ACCEPT(08) 7=0 8=51|d"} << "43:1 46:1";
    // With the opcode unknown, no address, CRC or response can be told apart, so all remaining
    // bytes land in one data cell and nothing is counted.
    QTest::newRow("unknown opcode: reserved, the rest trailing")
        << "S 77 12 34 P" << QStringList{"KEY=FFFF/FFFF/FF/1/0 1=Reserved 6=12 34|0"} << "";
    QTest::newRow("Alert row and its key") << "A" << QStringList{"KEY=FFFF/FFFF/FF/1/0 1=Alert|f"} << "";
    QTest::newRow("a start with the end on one record changes nothing")
        << "S 25 C SP FF | 08 0F 03 C P" << kGetStatusRows << "43:1 46:1";
    QTest::newRow("bytes before the first start are dropped")
        << "25 C FF S 25 C FF | 08 0F 03 C P" << kGetStatusRows << "43:1 46:1";
    QTest::newRow("an end without bytes emits nothing")
        << "P S 25 C FF | 08 0F 03 C P" << kGetStatusRows << "43:1 46:1";
    QTest::newRow("a byte on the release record belongs to its transaction")
        << "S 25 C FF | 08 0F 03 C+P" << kGetStatusRows << "43:1 46:1";
    QTest::newRow("a byte on the start record opens the transaction")
        << "S+25 C FF | 08 0F 03 C P" << kGetStatusRows << "43:1 46:1";
    // Only the end of the run may close an open transaction. If the end of a chunk did so too, the
    // record-by-record pass would break this read into pieces.
    QTest::newRow("a transaction open at the run's end is closed")
        << "S 25 C FF | 08 0F 03 C" << kGetStatusRows << "43:1 46:1";
    // Only the low status byte arrived, so the status reads F, bits 9 and 8 have no rows and no
    // CRC is shown. No error is counted.
    QTest::newRow("a transaction that ends early shows what was parsed")
        << "S 25 C FF | 08 0F P"
        << QStringList{"KEY=1000/FFFF/0/1/0 1=GET_STATUS(25) 8=FB|2", "1=ACCEPT(08) 7=F|d",
                       "9=(Bit 3) OOB_FREE|13", "9=(Bit 2) VWIRE_FREE|13", "9=(Bit 1) NP_FREE|13",
                       "9=(Bit 0) PC_FREE|13"}
        << "43:1 46:1";
    // The opcode takes one of the kMaxTransactionBytes bytes, which leaves kMaxTransactionBytes -
    // 1 zeros as data. They are written as kMaxTransactionBytes - 2 times "00 " and a final "00"
    // without the space. The status read behind it must decode normally.
    QTest::newRow("a window past 8 KiB stops there, with a frame length error")
        << "S 77 00x10000 P S 25 C FF | 08 0F 03 C P"
        << (QStringList{QStringLiteral("KEY=FFFF/FFFF/FF/1/0 1=Reserved 6=%1 9=Frame Length Error|0")
                            .arg(QStringLiteral("00 ").repeated(kMaxTransactionBytes - 2) + QStringLiteral("00"))} +
            kGetStatusRows)
        << "5:1 43:1 46:1";
}

// Both passes use one fixture and the same words. The second must give the same counts, not
// doubled ones, so each run has to start from empty rows and statistics.
void TestESPIDecoder::decodesTransactions()
{
    QFETCH(QString, bus);
    QFETCH(QStringList, rows);
    QFETCH(QString, counts);
    const QByteArray words = ESPIWords(bus);
    ESPIDecoderFixture f;
    f.Run(words);
    QCOMPARE(RowTexts(f.store, ESPIRowText), rows);
    QCOMPARE(CountText(f.stat->counts), counts);
    // Record by record, through every mode.
    f.RunInChunks(words, 4);
    QCOMPARE(RowTexts(f.store, ESPIRowText), rows);
    QCOMPARE(CountText(f.stat->counts), counts);
}

void TestESPIDecoder::packetDetailText_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");

    QTest::newRow("status read: its bits to the right")
        << "S 25 C FF | 08 0F 03 C P" << 0
        << "CS: 00\t(Single I/O)\nOP Code: GET_STATUS(25)\nCRC: FB\nResponse: ACCEPT(08)\nStatus: 030F\n"
           "CRC: 9B\n\t(Bit 9) FLASH_NP_FREE\n\t(Bit 8) FLASH_C_FREE\n\t(Bit 3) OOB_FREE\n"
           "\t(Bit 2) VWIRE_FREE\n\t(Bit 1) NP_FREE\n\t(Bit 0) PC_FREE\n";
    QTest::newRow("the packet ends at the next key")
        << "S 25 C FF | 08 00 00 C P S 25 C FF | 08 00 00 C P" << 0
        << "CS: 00\t(Single I/O)\nOP Code: GET_STATUS(25)\nCRC: FB\nResponse: ACCEPT(08)\nStatus: 0000\n"
           "CRC: 51\n";
    // The SET_CONFIGURATION fills rows 0 to 10: its command, nine field rows and the ACCEPT. Row
    // 11 is therefore the GET_CONFIGURATION, whose text names Dual I/O because of the first
    // transaction.
    QTest::newRow("dual I/O; the register's fields below the line")
        << "S 22 00 08 00 00 00 04 C FF | 08 00 00 C P S 21 00 08 C FF | 08 00 00 00 04 00 00 C P" << 11
        << "CS: 00\t(Dual I/O)\nOP Code: GET_CONFIGURATION(21)\nAddress: 0008\nCRC: 10\n"
           "Response: ACCEPT(08)\nData: 00 00 00 04\nStatus: 0000\nCRC: 41\n\n============\n"
           "\tGeneral Capabilities and Configurations\t\n\tCRC Checking Enable\t0\n"
           "\tResponse Modifier Enable\t0\n\tAlert Mode\t0\n\tI/O Mode Select\tDual I/O(1)\n"
           "\tI/O Mode Support\tSingle I/O(0)\n\tOperating Frequency\t20MHz(0)\n"
           "\tMaximum Frequency Supported\t20MHz(0)\n\tMaximum WAIT STATE Allowed\t16\n";
}

void TestESPIDecoder::packetDetailText()
{
    QFETCH(QString, bus);
    QFETCH(int, row);
    QFETCH(QString, text);
    ESPIDecoderFixture f;
    f.Run(ESPIWords(bus));
    QVERIFY(size_t(row) < f.store.records.size());
    PacketDetailRows rows;
    rows.index = row;
    rows.at = [&f](qint64 i) -> const PAReportRecord * {
        // A null pointer tells the text builder that there is no such row, before the first or
        // past the last. The pointers lead into the fixture's store, which must not change while
        // the text is built.
        return i >= 0 && size_t(i) < f.store.records.size() ? &f.store.records[size_t(i)] : nullptr;
    };
    QCOMPARE(ESPIPacketDetailText(f.store.records[size_t(row)], &rows), text);
    // Without the store only the row itself.
    QVERIFY(ESPIPacketDetailText(f.store.records[size_t(row)], nullptr).startsWith(QLatin1String("CS: 00")));
}

void TestESPIDecoder::triggerMarksFirstRowWhenEnabled()
{
    // T puts the trigger mark on the start record. The CRCs are right, so with CrcTrigger enabled
    // further down, the flag follows from this mark and not from a CRC the decoder found wrong.
    const QByteArray words = ESPIWords("S T 25 C FF | 08 00 00 C P");
    ESPIDecoderFixture f;
    f.Run(words);
    // Without a trigger enabled the mark is no trigger of the user's.
    QCOMPARE(int(f.store.records.at(0).flags), int(kColourCommand));
    // count() looks the key up without creating it, whereas operator[] would insert it with a
    // zero.
    QCOMPARE(f.stat->counts.count(TriggerCountStat), size_t(0));
    f.SetTriggerEnables(CrcTrigger);
    f.Run(words);
    QCOMPARE(int(f.store.records.at(0).flags), int(kColourCommand | kRowTrigger));
    QCOMPARE(int(f.store.records.at(1).flags), int(kColourResponse));
    QCOMPARE(f.stat->counts[TriggerCountStat], 1);
    // The mark is the trigger's, not data lost.
    QCOMPARE(f.decoder->LostCount(), 0);
}

void TestESPIDecoder::hostileRecordsKeepRows()
{
    // Seeded random words, then a status read: no crash, the read decodes.
    QRandomGenerator random(770);
    // One generator runs through all rounds, so each gets different noise, while the fixed seed
    // keeps a failure repeatable. The fixture is new in each round, so no decoder state carries
    // over.
    for (int round = 0; round < 20; ++round) {
        ESPIDecoderFixture f;
        QByteArray words = ProtocolBusFixture::Noise(random, 4000);
        // The leading P closes whatever transaction the noise left open, so the read starts in one
        // of its own.
        words += ESPIWords("P S 25 C FF | 08 0F 03 C P");
        f.Run(words);
        // Needed before the loop below: with fewer rows the unsigned subtraction for its start
        // index would wrap around. The noise may leave any number of rows, so only the last eight
        // are compared.
        QVERIFY(f.store.records.size() >= size_t(kGetStatusRows.size()));
        QStringList tail;
        for (size_t i = f.store.records.size() - size_t(kGetStatusRows.size()); i < f.store.records.size(); ++i)
            tail << ESPIRowText(f.store.records[i]);
        QCOMPARE(tail, kGetStatusRows);
        f.RunInChunks(words, 7);
        QVERIFY(f.store.records.size() >= size_t(kGetStatusRows.size()));
    }
}

LUMIDEX_TEST_MAIN(TestESPIDecoder)
#include "TestESPIDecoder.moc"
