// The UHS-II report builder: the summary and field texts of packet rows
// over a packet stream (native and SD-TRAN rules, the transfer context that
// labels DATA packets), the detail report of single packets, short and
// hostile packets read within their bytes, and details built on other
// threads while the column texts run.

#include "TestSuites.h"

#include "protocol/core/PacketDetailText.h"
#include "protocol/uhsii/core/UHSIIReportText.h"
#include "protocol/uhsii/core/UHSIITexts.h"

#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

// The hex may be spaced into groups, since fromHex skips characters that are not hex digits; "9000
// 4000" gives four bytes.
QByteArray Packet(const QString &hex)
{
    return QByteArray::fromHex(hex.toLatin1());
}

// The bytes in a heap block of exactly their size: a read past the end
// shows in the sanitizer build.
std::unique_ptr<quint8[]> ExactCopy(const QByteArray &bytes, int n)
{
    // The size is never below one, so n = 0 also gives a block, with one byte that no caller may
    // count on.
    std::unique_ptr<quint8[]> copy(new quint8[size_t(qMax(n, 1))]);
    // Where n asks for more than the array holds, the rest is filled with 0xEE, so a text that
    // used those bytes would stand out from one made of zeros.
    for (int i = 0; i < n; ++i)
        copy[size_t(i)] = i < bytes.size() ? quint8(bytes[i]) : 0xEE;
    return copy;
}

// Both column texts of a complete packet, as "summary|field".
QString ColumnPair(UHSIIReportBuilder &builder, const QByteArray &packet)
{
    // ColumnText takes the index of the last byte that has arrived, not a byte count, hence n - 1;
    // DetailText below takes the count itself. The builder keeps the transfer context between
    // calls, so packets must come here in stream order and on the same builder if a later DATA
    // packet is to get its label.
    const int n = int(packet.size());
    const auto bytes = ExactCopy(packet, n);
    QString summary;
    QString field;
    // Both columns are asked for each packet, summary first. The expected addresses of the stream
    // rows hold for this pair of calls, as both run on the builder that holds the context.
    builder.ColumnText(UHSIIReportBuilder::SummaryColumn, bytes.get(), n - 1, summary);
    builder.ColumnText(UHSIIReportBuilder::FieldColumn, bytes.get(), n - 1, field);
    return summary + QLatin1Char('|') + field;
}

// The detail text of one packet from a builder of its own, so nothing that came before can take
// part: the command of a DATA packet has to come in through the key. The returned length is
// checked here once for all callers; a mismatch gives a marker text in place of the report, which
// fails the caller's comparison and shows both numbers.
QString Detail(const QByteArray &packet, quint32 key = 0)
{
    const UHSIIReportBuilder builder;
    const int n = int(packet.size());
    const auto bytes = ExactCopy(packet, n);
    QString text;
    const int length = builder.DetailText(key, bytes.get(), n, text);
    // A wrong length cannot be reported with QCOMPARE from here, as that macro returns without a
    // value and this function gives a QString.
    if (length != text.size())
        return QStringLiteral("<length %1 for a text of %2>").arg(length).arg(text.size());
    return text;
}

// Packets of the streams below (CRC bytes are not checked by the texts).
const char kNativeReadDcmd2lhd[] = "9000 4000 00001000 c1c2";
// The top bit of the argument is clear, so this RES acknowledges; with A000 as the argument the
// same RES is a NACK with ARG_ERR.
const char kNativeAckRes[] = "a000 0000 c1c2";
// A DATA packet carries no address or direction. Whatever its label shows comes from the DCMD and
// RES the builder saw earlier.
const char kNativeData[] = "b000 0102030405060708 c1c2";
// The summary and the start of the field text of a labelled read; the rows append the eight hex
// digits of the address.
const char kDataRead[] = "Read data|Address=";

} // namespace

// Each slot ending in _data fills the table for the test of the same name, which QtTest then runs
// once per row with a fresh QFETCH of the columns. The other slots run once.
class TestUHSIIReportText : public QObject
{
    Q_OBJECT
private slots:
    void columnStreams_data();
    void columnStreams();
    void columnTextsAsBytesArrive_data();
    void columnTextsAsBytesArrive();
    void otherKindsGiveNoText();
    void detailText_data();
    void detailText();
    void detailDumpHighlightsThePacketsCrc();
    void twoLaneDataBlock();
    void shortAndHostilePackets();
    void detailSizeLimit();
    void detailsOnOtherThreads();
};

// Each row is one stream played through one builder, and texts[i] belongs to packets[i]. The first
// hex digit is the packet type: 8, 9, A, B and F are the native CCMD, DCMD, RES, DATA and MSG, and
// 0 to 3 the SD-TRAN forms of the first four.
void TestUHSIIReportText::columnStreams_data()
{
    QTest::addColumn<QStringList>("packets");
    QTest::addColumn<QStringList>("texts"); // "summary|field" per packet

    const QString dcmd = QLatin1String(kNativeReadDcmd2lhd);
    const QString res = QLatin1String(kNativeAckRes);
    const QString data = QLatin1String(kNativeData);
    const QString read = QLatin1String(kDataRead);

    // Argument 4000 has only the 2L-HD bit set: a read, in block mode, without length. Two DATA
    // packets share an address there, so four of them show 1000, 1000, 1001, 1001.
    QTest::newRow("native 2L-HD read: the address moves once per pair")
        << QStringList{dcmd, res, data, data, data, data}
        << QStringList{"Read2L-HD mode, No TLEN, Block Mode, Memory Access|DADR=00001000 Increment address",
                       "RES|",
                       read + "00001000",
                       read + "00001000",
                       read + "00001001",
                       read + "00001001"};
    // Argument 0800 sets the fixed-address bit, so every DATA packet keeps 00001000. The I/O space
    // message takes the place of the mode summary, yet the acknowledged DCMD still labels its
    // data.
    QTest::newRow("native FD fixed address")
        << QStringList{"9000 0800 00001000 c1c2", res, data, data, data}
        << QStringList{"ReadDCMD cannot access I/O space in Version 1.00|DADR=00001000 Fixed address", "RES|",
                       read + "00001000", read + "00001000", read + "00001000"};
    // Argument A000 is the write bit 8000 plus the length bit 2000, so a fourth word follows the
    // address: 00000200 is shown in decimal as 512. Without the 2L-HD bit the address moves with
    // each packet, 10 and then 11.
    QTest::newRow("native FD write with length: one address per packet")
        << QStringList{"9000 a000 00000010 00000200 c1c2", res, data, data}
        << QStringList{
               "WriteFD mode, TLEN, Block Mode, Memory Access|DADR=00000010 TLEN=512 Increment address",
               "RES|", "Write data|Address=00000010", "Write data|Address=00000011"};
    // DATA follows the DCMD directly. Both its texts stay empty, since no RES has come between
    // them to acknowledge the transfer.
    QTest::newRow("native DCMD from a device: no context without a RES")
        << QStringList{"9100 4000 00001000 c1c2", data}
        << QStringList{"Read2L-HD mode, No TLEN, Block Mode, Memory Access|DADR=00001000 Increment address",
                       "|"};
    // Header 9010 reads as DID=0 and SID=1. With the acknowledging RES in between, the first DATA
    // packet gets the start address of the DCMD.
    QTest::newRow("native DCMD from a device: the acknowledged RES gives it")
        << QStringList{"9010 4000 00001000 c1c2", res, data}
        << QStringList{"Read2L-HD mode, No TLEN, Block Mode, Memory Access|DADR=00001000 Increment address",
                       "RES|", read + "00001000"};
    // The RES argument A000 has the NACK bit 8000 set, and the three bits below it hold 2, which
    // is ARG_ERR. The DATA packets after it lose direction and address alike.
    QTest::newRow("native NACK clears the context")
        << QStringList{dcmd, "a000 a000 c1c2", data, data}
        << QStringList{"Read2L-HD mode, No TLEN, Block Mode, Memory Access|DADR=00001000 Increment address",
                       "RES|ARG_ERR", "|", "|"};
    // Argument 9002 is the write bit, a 4-byte payload and register address 002. A register access
    // has no memory address to count from, so the DATA packet shows its direction with an empty
    // field. The field text of a CCMD starts with a line break, which is why the expected text has
    // one after the bar.
    QTest::newRow("native CCMD from the host gives a direction, no address")
        << QStringList{"8000 9002 00000000 c1c2", res, data}
        << QStringList{"Write 4B IOADR=002|\nPHY Capabilities Register", "RES|", "Write data|"};
    // The low twelve bits of the argument are the register address. An address without a name of
    // its own, such as 210 or 020, still gives a text: Reserved.
    QTest::newRow("native CCMD register names")
        << QStringList{"8000 0210 c1c2", "8000 0100 c1c2", "8000 0f00 c1c2", "8000 0203 c1c2",
                       "8000 0020 c1c2"}
        << QStringList{"Read 0B IOADR=210|\nReserved", "Read 0B IOADR=100|\nINT Enable",
                       "Read 0B IOADR=F00|\nVU_REG", "Read 0B IOADR=203|\nENUMERATE",
                       "Read 0B IOADR=020|\nReserved"};
    // The high bits of the third byte pick the category, its low four bits the index, and the
    // fourth byte is the code: 83 07 is an AMSG with index 3 and code 07, and 01 05 is index 1,
    // FCRDY. Index F has no name in its category and reads as Reserved.
    QTest::newRow("native MSG by category")
        << QStringList{"f000 0105 c1c2", "f000 8307 c1c2", "f000 0f00 c1c2"}
        << QStringList{"FCRDY|CODE=05", "AMSG|IDX=3 CODE=07", "Reserved|CODE=00"};
    QTest::newRow("reserved types give no texts")
        << QStringList{"c000 1234 c1c2", "d000 1234 c1c2", "4000 1234 c1c2", "7000 1234 c1c2"}
        << QStringList{"|", "|", "|", "|"};

    QTest::newRow("SD-TRAN CMD8 and its R7")
        << QStringList{"0100 0008 000001aa c1c2", "2010 0008 000001aa c1c2"}
        << QStringList{"CMD08 (SEND_IF_COND)|ARG=000001AA", "R7|RES=000001AA"};
    // In the SD-TRAN argument the low six bits are the command number and bit 0040 marks an
    // application command: 0069 is 40 + 29 hex, so ACMD41. The RES echoes the same code, from
    // which its response type is chosen.
    QTest::newRow("SD-TRAN ACMD41 and its R3")
        << QStringList{"0100 0069 40ff8000 c1c2", "2010 0069 c0ff8000 c1c2"}
        << QStringList{"ACMD41 (SD_APP_OP_COND)|ARG=40FF8000", "R3|RES=C0FF8000"};
    QTest::newRow("SD-TRAN CMD9's R2 has no field text")
        << QStringList{"0100 0009 00010000 c1c2", "2010 0009 400e0032 5b590000 ed5f7f80 0a400000 c1c2"}
        << QStringList{"CMD09 (SEND_CSD)|ARG=00010000", "R2 (CID)|"};
    // 9011 is the NACK bit, error code 1 (COND_ERR) and the echoed command 11 hex, CMD17, whose
    // response is R1. The error name replaces the RES= text even though an argument follows.
    QTest::newRow("SD-TRAN NACK") << QStringList{"2010 9011 00000000 c1c2"} << QStringList{"R1|COND_ERR"};
    // 2012 is the length bit 2000 plus command 12 hex, CMD18. There is no write bit as in a native
    // DCMD, so the direction of the data follows from the command.
    QTest::newRow("SD-TRAN CMD18 with its length: reads, one address per packet")
        << QStringList{"1100 2012 00004000 00000008 c1c2", "2010 0012 00000900 c1c2", "3010 aabb c1c2",
                       "3010 aabb c1c2"}
        << QStringList{"CMD18 (READ_MULTIPLE_BLOCK)|ARG=00004000 TLEN=8 Increment address", "R1|RES=00000900",
                       read + "00004000", read + "00004001"};
    // The length bit and the length word are there as in the row above, but a single-block command
    // leaves TLEN out of the field text.
    QTest::newRow("SD-TRAN CMD17: its length is not shown")
        << QStringList{"1100 2011 00004000 00000008 c1c2"}
        << QStringList{"CMD17 (READ_SINGLE_BLOCK)|ARG=00004000 Increment address"};
    // 4019 is the 2L-HD bit plus command 19 hex, CMD25, so the address moves with every second
    // DATA packet: 100, 100, 101.
    QTest::newRow("SD-TRAN CMD25 in 2L-HD: writes, one address per pair")
        << QStringList{"1100 4019 00000100 c1c2", "2010 0019 00000900 c1c2", "3000 aabb c1c2",
                       "3000 aabb c1c2", "3000 aabb c1c2"}
        << QStringList{"CMD25 (WRITR_MULTIPLE_BLOCK)|ARG=00000100 Increment address", "R1|RES=00000900",
                       "Write data|Address=00000100", "Write data|Address=00000100",
                       "Write data|Address=00000101"};
    QTest::newRow("SD-TRAN fixed address")
        << QStringList{"1100 0812 00004000 c1c2", "2010 0012 00000900 c1c2", "3010 aabb c1c2",
                       "3010 aabb c1c2"}
        << QStringList{"CMD18 (READ_MULTIPLE_BLOCK)|ARG=00004000 Fixed address", "R1|RES=00000900",
                       read + "00004000", read + "00004000"};
    // Header 0100 is a CCMD, not the DCMD 1100 of the rows above. Its argument is shown without an
    // address mode, and an acknowledging RES does not turn it into a transfer, so the DATA packet
    // stays without a label.
    QTest::newRow("SD-TRAN RES after a CCMD gives no context")
        << QStringList{"0100 0012 00004000 c1c2", "2010 0012 00000900 c1c2", "3010 aabb c1c2"}
        << QStringList{"CMD18 (READ_MULTIPLE_BLOCK)|ARG=00004000", "R1|RES=00000900", "|"};
    QTest::newRow("SD-TRAN NACKed DCMD leaves the data unlabelled")
        << QStringList{"1100 0012 00004000 c1c2", "2010 a012 00000000 c1c2", "3010 aabb c1c2"}
        << QStringList{"CMD18 (READ_MULTIPLE_BLOCK)|ARG=00004000 Increment address", "R1|ARG_ERR", "|"};
    // The RES need not be of the same form as the DCMD: a native acknowledgement confirms the
    // pending SD-TRAN CMD24, and its DATA is labelled as a write from 00000200.
    QTest::newRow("native read DCMD, native RES to an SD-TRAN write")
        << QStringList{"1100 0018 00000200 c1c2", res, "3000 aabb c1c2"}
        << QStringList{"CMD24 (WRITE_BLOCK)|ARG=00000200 Increment address", "RES|",
                       "Write data|Address=00000200"};
    // The same argument under the native header F000 reads as FCRDY with code 05; under type 7
    // nothing is decoded.
    QTest::newRow("SD-TRAN MSG gives no texts") << QStringList{"7000 0105 c1c2"} << QStringList{"|"};
}

void TestUHSIIReportText::columnStreams()
{
    QFETCH(QStringList, packets);
    QFETCH(QStringList, texts);
    // One builder serves the whole stream, as the context built by one packet is what labels the
    // next ones.
    UHSIIReportBuilder builder;
    QStringList shown;
    for (const QString &packet : packets)
        shown << ColumnPair(builder, Packet(packet));
    // The texts are compared as a whole list, so a failure names the first packet that differs.
    QCOMPARE(shown, texts);

    // A new capture starts without the old context.
    builder.ResetContext();
    // Many rows end with a transfer still open. After the first one this DATA packet would show
    // "Read data" with the next address if the reset kept anything.
    QCOMPARE(ColumnPair(builder, Packet(QLatin1String(kNativeData))), QStringLiteral("|"));
}

// Here the texts are asked for before the packet is complete. Each row gives the bytes so far, the
// index of the newest one and the text that must be ready at that moment.
void TestUHSIIReportText::columnTextsAsBytesArrive_data()
{
    QTest::addColumn<QString>("packet");
    QTest::addColumn<int>("count"); // bytes before the one that has just arrived
    // Kind 0 asks for the summary text and kind 2 for the field text.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");

    // The decoder's asking points: the byte at `count` is the last one the
    // builder may read; bytes after it are not there yet.
    QTest::newRow("SD-TRAN CCMD name at byte 3") << "0100 0008" << 3 << 0 << "CMD08 (SEND_IF_COND)";
    QTest::newRow("SD-TRAN CCMD argument at byte 7") << "0100 0008 000001aa" << 7 << 2 << "ARG=000001AA";
    QTest::newRow("SD-TRAN RES at byte 7") << "2010 0008 000001aa" << 7 << 0 << "R7";
    QTest::newRow("SD-TRAN RES argument at byte 7") << "2010 0008 000001aa" << 7 << 2 << "RES=000001AA";
    // 0012 has no length bit, so the field text is already final when the address ends at byte 7.
    QTest::newRow("SD-TRAN DCMD without length at byte 7")
        << "1100 0012 00004000" << 7 << 2 << "ARG=00004000 Increment address";
    // With the length bit 2000 set, the length word takes bytes 8 to 11 and the text needs the
    // last of them: 00000400 is shown as 1024.
    QTest::newRow("SD-TRAN DCMD length at byte 11")
        << "1100 2019 00004000 00000400" << 11 << 2 << "ARG=00004000 TLEN=1024 Increment address";
    // A new builder has no transfer context, so the DATA packet has nothing to show.
    QTest::newRow("SD-TRAN DATA at byte 2") << "3010 aa" << 2 << 2 << "";
    QTest::newRow("native read CCMD at the byte after the argument")
        << "8000 0002 00" << 4 << 0 << "Read 0B IOADR=002";
    QTest::newRow("native MSG at byte 3") << "f000 0105" << 3 << 2 << "CODE=05";
    // Bytes 6 and 7 of the argument have not arrived. They count as zero and must not be fetched,
    // since the block ends after byte 5.
    QTest::newRow("SD-TRAN CCMD argument half there") << "0100 0008 0000" << 5 << 2 << "ARG=00000000";
}

void TestUHSIIReportText::columnTextsAsBytesArrive()
{
    QFETCH(QString, packet);
    QFETCH(int, count);
    QFETCH(int, kind);
    QFETCH(QString, text);
    const QByteArray bytes = Packet(packet);
    // The copy ends with the byte at index count, so its size is count + 1; reading any later byte
    // leaves the block.
    const auto exact = ExactCopy(bytes, count + 1);
    UHSIIReportBuilder builder;
    // The string starts out filled, so the comparison also fails if the builder appends to it or
    // leaves it untouched.
    QString shown = QStringLiteral("old text");
    QCOMPARE(builder.ColumnText(kind, exact.get(), count, shown), int(text.size()));
    QCOMPARE(shown, text);
}

// Kinds other than 0 and 2 must clear the string, return 0 and have no effect on the context. The
// second half proves the last point by asking for such kinds in the middle of a native read.
void TestUHSIIReportText::otherKindsGiveNoText()
{
    UHSIIReportBuilder builder;
    const auto bytes = ExactCopy(Packet(QStringLiteral("0100 0008 000001aa c1c2")), 10);
    // Besides the kinds next to the two valid ones, a large and a negative value check that the
    // kind is not used without a range check.
    for (const int kind : {1, 3, 4, 100, -1}) {
        QString text = QStringLiteral("old text");
        QCOMPARE(builder.ColumnText(kind, bytes.get(), 9, text), 0);
        QVERIFY2(text.isEmpty(), qPrintable(QString::number(kind)));
    }
    // A kind that gives no text leaves the context alone.
    QCOMPARE(ColumnPair(builder, Packet(QLatin1String(kNativeReadDcmd2lhd))).section(QLatin1Char('|'), 1),
             QStringLiteral("DADR=00001000 Increment address"));
    QString ignored;
    // These calls pass the bytes of an SD-TRAN CCMD between the DCMD and its RES. If they were
    // taken in as a packet of the stream, the CCMD could displace the pending DCMD and the DATA
    // below would lose its address.
    for (const int kind : {3, 1})
        builder.ColumnText(kind, bytes.get(), 9, ignored);
    // The texts are dropped; the call is made for its effect on the context.
    ColumnPair(builder, Packet(QLatin1String(kNativeAckRes)));
    QCOMPARE(ColumnPair(builder, Packet(QLatin1String(kNativeData))), QLatin1String(kDataRead) + "00001000");
}

// Each row is one packet with the pieces of plain text its report must and must not hold. The
// fragments need not cover the report, but where one spans a line break it also pins that nothing
// stands between the two lines.
void TestUHSIIReportText::detailText_data()
{
    QTest::addColumn<QString>("packet");
    // Tells the builder what a DATA packet cannot say itself. The high half is the command code as
    // in an SD-TRAN argument, so 0x00730000 is 40 + 33 hex, ACMD51; bit 0 set means that two lanes
    // are merged. Rows for other packet types pass 0.
    QTest::addColumn<quint32>("key");
    QTest::addColumn<QStringList>("shown");  // fragments of the text a viewer shows, in order
    QTest::addColumn<QStringList>("absent"); // fragments it must not show

    // Argument 9000 writes 4 bytes to register 000. In the value 00010100 bit 16 is set, which the
    // breakdown names as SD Memory (1).
    QTest::newRow("native CCMD to a configuration register")
        << "8000 9000 00010100 c1c2" << 0u
        << QStringList{"CCMD (Native)\nHeader=[8000] DID=0 SID=0 TID=0",
                       "\nArgument=[9000] Write 4B IOADR=000\nGeneric Capabilities "
                       "Register\n[31:0]=00010100h",
                       "Application Type\n",
                       "[16]=SD Memory (1)",
                       "\nCRC=[C1C2]\n",
                       "[Raw Data]"}
        << QStringList();
    // The size bits of A002 announce two words. The first one in the packet is the low half,
    // [31:0], and the second the high half, [63:32].
    QTest::newRow("native CCMD with a 64-bit configuration value")
        << "8000 a002 00000033 00000021 c1c2" << 0u
        << QStringList{"PHY Capabilities Register", "[63:32]=00000021h [31:0]=00000033h", "N_LSS_SYN"}
        << QStringList();
    QTest::newRow("native CCMD to an INT register: name, no breakdown")
        << "8000 9100 00010100 c1c2" << 0u << QStringList{"IOADR=100\nINT Enable\nCRC=[C1C2]"}
        << QStringList{"[31:0]", "Application Type"};
    // Argument 0000 carries no payload, so there is no value to take apart and the CRC follows the
    // register name directly.
    QTest::newRow("native CCMD of another length: no breakdown")
        << "8000 0000 c1c2" << 0u << QStringList{"Generic Capabilities Register\nCRC=[C1C2]"}
        << QStringList{"[31:0]"};
    QTest::newRow("native CCMD to DEVICE_INIT")
        << "8000 9202 12340000 c1c2" << 0u
        << QStringList{"DEVICE_INIT", "[31:0]=12340000h", "Group Allocated Power = 720 [mW]"}
        << QStringList();
    QTest::newRow("native DCMD without length")
        << "9000 4000 00001000 c1c2" << 0u
        << QStringList{"DCMD (Native)\nHeader=[9000] DID=0 SID=0 TID=0\nArgument=[4000] Read",
                       "\n  2L-HD mode\n  Length is not specified\n  Block mode\n  Increment address",
                       "\nDADR=[00001000] Address=00001000\nCRC=[C1C2]"}
        << QStringList{"TLEN"};
    // Header 9312 splits into DID 3, SID 1 and TID 2. Argument B800 is 8000 write, 2000 length,
    // 1000 byte mode and 0800 fixed address; the missing 4000 makes it FD.
    QTest::newRow("native DCMD with length")
        << "9312 b800 0000abcd 00000200 c1c2" << 0u
        << QStringList{"Header=[9312] DID=3 SID=1 TID=2", "Argument=[B800] Write",
                       "  FD mode\n  Length is specified\n  Byte mode\n  Fixed address",
                       "DADR=[0000ABCD] Address=0000ABCD\nTLEN=[512] Transfer Length=512"}
        << QStringList();
    QTest::newRow("native RES acknowledged")
        << "a000 1002 00000033 c1c2" << 0u
        << QStringList{"RES (Native)", "Argument=[1002] 4B IOADR=002\nPHY Capabilities Register"}
        << QStringList{"ECODE"};
    // The bits below the NACK bit of B002 hold 3, GEN_ERR. A NACK shows its error code in place of
    // the register name.
    QTest::newRow("native RES NACK") << "a000 b002 c1c2" << 0u
                                     << QStringList{"Argument=[B002] 12B IOADR=002\nECODE=GEN_ERR"}
                                     << QStringList{"PHY Capabilities"};
    QTest::newRow("native MSG") << "f000 0105 c1c2" << 0u
                                << QStringList{"MSG (Native)", "Argument[15:0]=0105h", "CTG=LMSG",
                                               "IDX=FCRDY", "CRC=[C1C2]"}
                                << QStringList();
    QTest::newRow("native DATA: header and CRC")
        << "b000 0102 c1c2" << 0u << QStringList{"DATA (Native)\nHeader=[B000] DID=0 SID=0 TID=0\nCRC=[C1C2]"}
        << QStringList{"Data Block"};

    // In 000001AA the low byte is the check pattern and the 1 above it the voltage range 2.7-3.6V.
    QTest::newRow("SD-TRAN CMD8")
        << "0100 0008 000001aa c1c2" << 0u
        << QStringList{"CCMD (SD-TRAN)\nHeader=[0100] DID=1 SID=0 TID=0\nCMD=[0008] CMD08 (SEND_IF_COND)",
                       "\nARG=[000001AA]", "Voltage supplied (VHS)=2.7-3.6V", "Check pattern=AAh",
                       "CRC=[C1C2]"}
        << QStringList{"[31:0]"};
    QTest::newRow("SD-TRAN CMD8's R7") << "2010 0008 000001aa c1c2" << 0u
                                       << QStringList{"RES (SD-TRAN)", "RES=[0008] CMD_ECHO_BACK=0008\nR7",
                                                      "[31:0]=000001AAh", "Voltage accepted=2.7-3.6V"}
                                       << QStringList();
    // Bit 30 of the argument 40FF8000 is set, which is the host's sign that it supports
    // high-capacity cards.
    QTest::newRow("SD-TRAN ACMD41") << "0100 0069 40ff8000 c1c2" << 0u
                                    << QStringList{"CMD=[0069] ACMD41 (SD_APP_OP_COND)", "SDHC or SDXC"}
                                    << QStringList();
    // The CSD version is read from the top two bits of the first payload byte: 40 hex gives 01,
    // version 2.0. The next row differs in this byte alone, 00, and gets the field list of version
    // 1.0.
    QTest::newRow("SD-TRAN CMD9's R2, CSD 2.0")
        << "2010 0009 400e0032 5b590000 ed5f7f80 0a400000 c1c2" << 0u
        << QStringList{"CMD_ECHO_BACK=0009\nR2 (CSD)", "[127:96]=5B590000h [95:64]=400E0032h",
                       "CSD_STRUCTURE (2.0)", "[63:32]=0A400000h [31:0]=ED5F7F80h"}
        << QStringList{"(1.0)", "CID"};
    QTest::newRow("SD-TRAN CMD9's R2, CSD 1.0")
        << "2010 0009 000e0032 5b590000 ed5f7f80 0a400000 c1c2" << 0u
        << QStringList{"R2 (CSD)", "CSD_STRUCTURE (1.0)", "VDD_R_CURR_MIN"} << QStringList{"(2.0)"};
    // An R2 carries either a CSD or a CID. The echoed command decides: 9 gives the CSD, 2 the CID.
    QTest::newRow("SD-TRAN CMD2's R2: the CID")
        << "2010 0002 03534453 44333247 80123456 7801a300 c1c2" << 0u
        << QStringList{"R2 (CID)", "MID", "PNM", "PSN"} << QStringList{"CSD"};
    // Only 4 of the 16 bytes of the register are there, so the breakdown is dropped as a whole and
    // not filled in part.
    QTest::newRow("SD-TRAN R2 cut short: the name alone")
        << "2010 0009 400e0032 c1c2" << 0u << QStringList{"R2 (CSD)\nCRC=[C1C2]"}
        << QStringList{"CSD_STRUCTURE"};
    QTest::newRow("SD-TRAN NACK") << "2010 9011 c1c2" << 0u
                                  << QStringList{"RES=[9011] NACK=1\nECODE=COND_ERR"}
                                  << QStringList{"CMD_ECHO_BACK"};
    QTest::newRow("SD-TRAN DCMD with length")
        << "1100 2012 00004000 00000008 c1c2" << 0u
        << QStringList{"DCMD (SD-TRAN)", "CMD=[2012] CMD18 (READ_MULTIPLE_BLOCK)",
                       "  FD mode\n  Length is specified\n  Block mode\n  Increment address\nARG=[00004000]",
                       "\nTLEN=[8] Transfer Length=8", "Data dddress=00004000h"}
        << QStringList();
    // The 40 in the high byte of 402C is the 2L-HD bit and not the 0040 that marks an application
    // command, so this is CMD44 and not an ACMD.
    QTest::newRow("SD-TRAN CMD44 and CMD25 names")
        << "1100 402c 00000001 c1c2" << 0u << QStringList{"CMD44 (Q_TASK_INFO_A\n"} << QStringList();
    QTest::newRow("SD-TRAN DATA of ACMD51: the SCR")
        << "3010 02b50000 00000000 c1c2" << 0x00730000u
        << QStringList{"DATA (SD-TRAN)\nHeader=[3010] DID=0 SID=1 TID=0\nCMD=ACMD51 (SEND_SCR)",
                       "SCR_STRUCTURE=SCR Version 1.0", "\nCRC=[C1C2]\n", "[Data Block]"}
        << QStringList{"[Raw Data]"};
    // 64 payload bytes are 512 bits, so the labels start at bit 511 and the next chunk begins 64
    // bits lower. The fourth chunk, at 319, is not part of the report.
    QTest::newRow("SD-TRAN DATA of CMD6: three chunks of four")
        << QStringLiteral("3010 %1 c1c2").arg(QStringLiteral("00").repeated(64)) << 0x00060000u
        << QStringList{"[511:480]", "[447:416]", "[383:352]"} << QStringList{"[319:288]"};
    // The bit numbers still start at 511, as they belong to the 64-byte answer of CMD6 and not to
    // the bytes received. Twelve bytes hold the first 64 bits and half of the next 64, and only
    // the first chunk is shown.
    QTest::newRow("SD-TRAN DATA of CMD6 shorter than its list")
        << QStringLiteral("3010 %1 c1c2").arg(QStringLiteral("00").repeated(12)) << 0x00060000u
        << QStringList{"[511:480]", "CRC=[C1C2]"} << QStringList{"[447:416]"};
    QTest::newRow("SD-TRAN DATA of a command without a list")
        << "3010 01020304 c1c2" << 0x00110000u << QStringList{"CMD=CMD17 (READ_SINGLE_BLOCK)\n", "CRC=[C1C2]"}
        << QStringList{"[63:"};
    // The payload is all zeros, which in an R2 would select the version 1.0 list; for the data of
    // CMD27 the list is fixed.
    QTest::newRow("SD-TRAN DATA of CMD27: CSD 2.0 whatever it holds")
        << QStringLiteral("3010 %1 c1c2").arg(QStringLiteral("00").repeated(16)) << 0x001B0000u
        << QStringList{"CSD_STRUCTURE (2.0)"} << QStringList{"(1.0)"};
}

// Runs one row: the markup around the report is checked on the rich text, the fragments on the
// plain text, so that the rows do not depend on colours and tags.
void TestUHSIIReportText::detailText()
{
    QFETCH(QString, packet);
    QFETCH(quint32, key);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, absent);
    const QString html = Detail(Packet(packet), key);
    QVERIFY2(html.startsWith(QLatin1String("<pre><span style=\" font-family:'Courier';\">")),
             qPrintable(html));
    QVERIFY(html.endsWith(QLatin1String("</span></pre>")));
    const QString plain = RichTextToPlain(html);
    int from = 0;
    for (const QString &fragment : shown) {
        const int at = plain.indexOf(fragment, from);
        QVERIFY2(
            at >= 0,
            qPrintable(QStringLiteral("'%1' missing after %2 in:\n%3").arg(fragment).arg(from).arg(plain)));
        // The search goes on behind the fragment just found. This enforces the order and keeps one
        // place in the text from satisfying two fragments.
        from = at + fragment.size();
    }
    // The absent fragments are looked for in the whole text, wherever they might stand.
    for (const QString &fragment : absent)
        QVERIFY2(!plain.contains(fragment), qPrintable(QStringLiteral("'%1' in:\n%2").arg(fragment, plain)));
}

void TestUHSIIReportText::detailDumpHighlightsThePacketsCrc()
{
    // Each report gets the highlights of its own packet's CRC, however
    // long the packet before it was.
    const QByteArray longPacket = Packet(QStringLiteral("0100 0008 000001aa 00000000 00000000 c1c2"));
    const QByteArray shortPacket = Packet(QStringLiteral("0100 0008 000001aa c1c2"));
    // The packets have 18, 10 and 18 bytes. Detail makes a new builder for each, so only something
    // that outlives a builder could carry the highlights of one length over to the next.
    for (const QByteArray &packet : {longPacket, shortPacket, longPacket}) {
        const int n = int(packet.size());
        const RichText dump =
            HexAsciiDump(packet, 8, 0, QStringLiteral("[Raw Data]"), true, UHSIITexts::RawDataHighlights(n));
        // The comparison is made on the rich text, because the highlights exist only in the
        // markup; the plain text would match with the CRC marked in the wrong place.
        QVERIFY(Detail(packet).contains(dump.html));
    }
    // The highlight of the CRC is the background the CRC line has.
    QVERIFY(Detail(shortPacket).contains(QLatin1String("E0FFE0")));
}

void TestUHSIIReportText::twoLaneDataBlock()
{
    // Two 8-byte halves merged: both headers, payload alternating, then
    // each lane's CRC.
    const QByteArray merged = Packet(QStringLiteral("3010 3010 a0b0 a1b1 a2b2 a3b3 c1c2 d1d2"));
    // Key 0x00120001 is command 12 hex, CMD18, with the two-lane bit set.
    const QString plain = RichTextToPlain(Detail(merged, 0x00120001));
    QVERIFY2(plain.contains(
                 QLatin1String("Header=[3010][3010] DID=0 SID=1 TID=0\nCMD=CMD18 (READ_MULTIPLE_BLOCK)")),
             qPrintable(plain));
    // Of the 16 bytes, 12 and 13 are the CRC of the first lane and 14 and 15 that of the second.
    QVERIFY(plain.contains(QLatin1String("\nCRC=[C1C2][D1D2]\n")));
    // The block is the payload alone, L - 8 bytes.
    const QString block = plain.mid(plain.indexOf(QLatin1String("[Data Block]")));
    // With 4 header and 4 CRC bytes taken off, 8 of the 16 remain. endsWith also proves that
    // neither CRC follows them in the dump.
    QVERIFY2(block.endsWith(QLatin1String("\n0h A0 B0 A1 B1 A2 B2 A3 B3  ........\n")), qPrintable(block));

    // The same bytes on one lane: one CRC, the block from byte 2.
    const QString oneLane = RichTextToPlain(Detail(merged, 0x00120000));
    QVERIFY(oneLane.contains(QLatin1String("Header=[3010] DID=0 SID=1 TID=0")));
    QVERIFY(oneLane.contains(QLatin1String("\nCRC=[D1D2]\n")));
}

void TestUHSIIReportText::shortAndHostilePackets()
{
    // Every type code and both lane forms over packets of 0 to 24 bytes of
    // hostile contents (all ones, extension counts and pointers that lie
    // beyond the block), each in a block of exactly its size.
    const quint32 keys[] = {0, 0x00300001, 0x00300000, 0x00060000, 0x00090000, 0xFFFFFFFF};
    for (int type = 0; type < 16; ++type) {
        for (int n = 0; n <= 24; ++n) {
            for (const quint8 fill : {quint8(0x00), quint8(0xFF), quint8(0x05)}) {
                QByteArray packet(n, char(fill));
                // The type goes into the high half of the first byte; an empty packet has no byte
                // to put it in.
                if (n > 0)
                    packet[0] = char(type << 4);
                for (const quint32 key : keys) {
                    const QString html = Detail(packet, key);
                    // Even a single byte must give a report. Only the empty packet gives an empty
                    // text.
                    QVERIFY2(n == 0 ? html.isEmpty() : html.startsWith(QLatin1String("<pre>")),
                             qPrintable(QStringLiteral("type %1, %2 bytes").arg(type).arg(n)));
                }
                // A new builder for each packet, which then grows byte by byte as in a live
                // capture. The texts are not compared: the calls are here to run over every
                // length, each on a block that ends at the newest byte.
                UHSIIReportBuilder builder;
                for (int count = 0; count < n; ++count) {
                    const auto exact = ExactCopy(packet, count + 1);
                    QString text;
                    builder.ColumnText(UHSIIReportBuilder::SummaryColumn, exact.get(), count, text);
                    builder.ColumnText(UHSIIReportBuilder::FieldColumn, exact.get(), count, text);
                }
            }
        }
    }
    // Null bytes read as none.
    UHSIIReportBuilder builder;
    QString text = QStringLiteral("old");
    QCOMPARE(builder.DetailText(0, nullptr, 12, text), 0);
    QVERIFY(text.isEmpty());
    builder.ColumnText(UHSIIReportBuilder::FieldColumn, nullptr, 7, text);
    // Every byte counts as zero, and a packet of zeros is of type 0, an SD-TRAN CCMD, with the
    // argument 00000000 in bytes 4 to 7.
    QCOMPARE(text, QStringLiteral("ARG=00000000"));

    // An extension-register block whose descriptor points at itself, and
    // one that names more extensions than its first pointer leads to.
    QByteArray block(2 + 16 + 2 * 47 + 2, '\0');
    block[0] = char(0x30);
    block[1] = char(0x10);
    block[2 + 4] = char(9); // nine extensions
    // Writes the manufacturer name and the next pointer of the descriptor at payload offset `at`;
    // the 2 skips the packet header. The pointer is stored low byte first. An empty name writes
    // nothing, so a name from an earlier call stays in the block.
    const auto descriptor = [&](int at, int next, const char *name) {
        for (int i = 0; name[i]; ++i)
            block[2 + at + 6 + i] = name[i];
        block[2 + at + 40] = char(next & 0xFF);
        block[2 + at + 41] = char(next >> 8);
    };
    // A next pointer of 0 ends the chain after one extension, although the count above says nine.
    // The name consists of characters that have a meaning in HTML.
    descriptor(16, 0, "<b>&");
    block[2 + 16] = char(0x34); // SFC 4660, little-endian
    block[2 + 17] = char(0x12);
    block[2 + 16 + 2] = char(2);  // FCC
    block[2 + 16 + 22] = char(7); // PFC
    block[2 + 16 + 24] = 'P';     // FN
    block[2 + 16 + 42] = char(1); // register sets
    const QString html = Detail(block, 0x00300000);
    // The name comes from the card and goes into rich text, so it has to be escaped or it would
    // act as markup.
    QVERIFY(html.contains(QLatin1String("= &lt;b&gt;&amp;\n")));
    QString plain = RichTextToPlain(html);
    // The numbers in brackets are payload offsets in hex: the descriptor starts at 16, 010h, and
    // the PFC at 16 + 22 = 38, 026h.
    QVERIFY2(plain.contains(QLatin1String("[010h] Ext1 Standard Function Code(SFC) = 4660\n"
                                          "[012h] Ext1 Function Capability Code(FCC) = 2\n"
                                          "[014h] Ext1 Function Manufacturer Code(FMC) = 0\n")),
             qPrintable(plain));
    QVERIFY(plain.contains(QLatin1String("[026h] Ext1 Particular Function Code(PFC) = 7\n"
                                         "[028h] Ext1 Function Name(FN) = P\n")));
    QVERIFY(plain.contains(QLatin1String("[03Ah] Number of Register Sets = 1\n")));
    QVERIFY(plain.contains(QLatin1String("Ext1 Function Manufacturer Name(FMN) = <b>&\n")));
    QVERIFY(plain.contains(QLatin1String("[038h] Pointer to Next Extenstion = 0\n")));
    QVERIFY(plain.contains(QLatin1String("Power Management Register[23:0]=")));
    QVERIFY(!plain.contains(QLatin1String("Ext2")));
    descriptor(16, 16, "");
    plain = RichTextToPlain(Detail(block, 0x00300000));
    // The descriptor names itself as the next one. It must be shown once, not repeated until the
    // count of nine is used up.
    QCOMPARE(plain.count(QLatin1String("Standard Function Code")), 1);
    descriptor(16, 60, "");
    plain = RichTextToPlain(Detail(block, 0x00300000));
    // 60 is 3C hex, a second descriptor inside the payload. Its own next pointer, at 100 and 101,
    // is still zero, so the chain ends there and no Ext3 appears.
    QVERIFY2(plain.contains(QLatin1String("[03Ch] Ext2 Standard Function Code(SFC)")), qPrintable(plain));
    QVERIFY(!plain.contains(QLatin1String("Ext3")));
}

void TestUHSIIReportText::detailSizeLimit()
{
    // The longest packet that gets a detail: a two-lane block of CMD6 with
    // its field breakdown and a dump of every byte.
    QByteArray packet(UHSIIReportBuilder::kDetailLimit - 1, char(0x5A));
    packet[0] = char(0x30);
    packet[1] = char(0x10);
    packet[2] = char(0x30);
    packet[3] = char(0x10);
    // The packet has two-lane headers, so the key must have bit 0 set; the fill 5A then stands in
    // both CRCs.
    const QString plain = RichTextToPlain(Detail(packet, 0x00060001));
    QVERIFY(plain.contains(QLatin1String("[511:480]")));
    QVERIFY(plain.contains(QLatin1String("\nCRC=[5A5A][5A5A]\n")));
    // 27F0 hex is an offset 10224 bytes into the packet, so the dump was not cut short before it.
    QVERIFY(plain.contains(QLatin1String("27F0")));

    // One byte more brings the size to kDetailLimit itself, which is the first size to be refused:
    // the result is 0 and an emptied string, not a shortened report.
    packet.append(char(0));
    UHSIIReportBuilder builder;
    QString text = QStringLiteral("old");
    const auto exact = ExactCopy(packet, int(packet.size()));
    QCOMPARE(builder.DetailText(0x00060001, exact.get(), int(packet.size()), text), 0);
    QVERIFY(text.isEmpty());
}

void TestUHSIIReportText::detailsOnOtherThreads()
{
    // The page's threads build details while the reader thread runs the
    // column texts on the same builder: the details are those of a quiet
    // builder and the column texts those of a stream without details.
    const QStringList stream{QLatin1String(kNativeReadDcmd2lhd),
                             QLatin1String(kNativeAckRes),
                             QLatin1String(kNativeData),
                             QLatin1String(kNativeData),
                             QStringLiteral("1100 2012 00004000 00000008 c1c2"),
                             QStringLiteral("2010 0012 00000900 c1c2"),
                             QStringLiteral("3010 aabb c1c2")};
    const QByteArray detailPackets[] = {
        Packet(QStringLiteral("2010 0009 400e0032 5b590000 ed5f7f80 0a400000 c1c2")),
        Packet(QStringLiteral("3010 3010 a0b0 a1b1 c1c2 d1d2")),
        Packet(QStringLiteral("8000 a002 00000033 00000021 c1c2")),
    };
    const quint32 detailKeys[] = {0, 0x00120001, 0};
    QStringList expectedDetails;
    // The expected details are built before any thread starts, each from a builder that sees
    // nothing else.
    for (int i = 0; i < 3; ++i)
        expectedDetails << Detail(detailPackets[i], detailKeys[i]);
    QStringList expectedColumns;
    {
        UHSIIReportBuilder quiet;
        for (const QString &packet : stream)
            expectedColumns << ColumnPair(quiet, Packet(packet));
    }

    // Shared by all threads, with fixed roles: the two page threads call only DetailText, while
    // ResetContext and ColumnText are called from this thread alone.
    UHSIIReportBuilder shared;
    std::atomic<bool> stop{false};
    // The page threads only count mismatches. The check itself waits until they have ended, as a
    // QtTest macro inside the lambda would return from the lambda and not from the test.
    std::atomic<int> wrong{0};
    std::atomic<int> built{0};
    std::vector<std::thread> pages;
    for (int t = 0; t < 2; ++t) {
        // t is copied because the loop variable changes and then goes away. The rest is taken by
        // reference, so the threads must be joined before these locals are destroyed.
        pages.emplace_back([&, t] {
            // The loop runs until the column runs are over and at least 20 details have been
            // started in total, so the check means something even if the column runs finish first.
            while (!stop.load() || built.load() < 20) {
                // The counter is shared, and t shifts the choice: for counter value 4, thread 0
                // takes packet 1 and thread 1 packet 2.
                const int i = (built.fetch_add(1) + t) % 3;
                QString text;
                shared.DetailText(detailKeys[i],
                                  reinterpret_cast<const quint8 *>(detailPackets[i].constData()),
                                  int(detailPackets[i].size()), text);
                if (text != expectedDetails[i])
                    wrong.fetch_add(1);
            }
        });
    }
    int columnRuns = 0;
    for (; columnRuns < 200; ++columnRuns) {
        // Each run starts like a new capture, so its texts can be compared with the same expected
        // list.
        shared.ResetContext();
        QStringList shown;
        for (const QString &packet : stream)
            shown << ColumnPair(shared, Packet(packet));
        // Leaves the loop instead of using QCOMPARE, which would return with the threads still
        // running; destroying a thread that has not been joined ends the program. columnRuns then
        // stays below 200 and tells which run failed.
        if (shown != expectedColumns)
            break;
    }
    // The flag has to be set before the joins, or the page threads would never leave their loops.
    stop = true;
    for (std::thread &page : pages)
        page.join();
    QCOMPARE(columnRuns, 200);
    QCOMPARE(wrong.load(), 0);
}

// The moc file is included after this line because the Q_OBJECT class is declared in a source file
// and not in a header; without it the class has no definition of its meta-object and does not
// link.
LUMIDEX_TEST_GUILESS_MAIN(TestUHSIIReportText)
#include "TestUHSIIReportText.moc"
