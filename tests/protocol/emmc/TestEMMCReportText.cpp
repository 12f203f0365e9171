// The eMMC detail text of stored rows: the heading, the frame fields of
// commands and 48-bit responses, the register an R2 or a CMD8 block
// carries as the rows before it name it, the dump with its check bytes
// highlighted, the Courier block; short and malformed rows; the code texts
// of the "Current state" column. Rows are stored as the decoder writes
// them: the Data value is form 3, the word, then the raw bytes.

#include "EMMCRegisterFixtures.h"
#include "TestSuites.h"

#include "protocol/core/PAReportRecord.h"
#include "protocol/core/PacketDetailText.h"
#include "protocol/core/ProtocolModuleEntry.h"
#include "protocol/emmc/core/EMMCFieldTexts.h"
#include "protocol/emmc/core/EMMCLayout.h"
#include "protocol/emmc/core/EMMCReportText.h"

#include <QRegularExpression>
#include <QtTest>

#include <vector>

using namespace EMMCLayout;
using namespace EMMCRegisterFixtures;

namespace {

// A stored row: its Event and its bytes behind the form-3 head.
PAReportRecord Row(const QString &event, const QByteArray &bytes)
{
    PAReportRecord r;
    r.values[EventField] = event;
    // Frame(81, 0x00000A00) is stored as 03h, then 00 00 0A 00, then 01h, then the frame itself
    // from 51h on, so the raw bytes begin at offset 6. The word is bytes 1 to 4 of the frame,
    // filled with zeros when the frame is shorter.
    QByteArray value;
    value.append(char(3));
    value.append(bytes.mid(1, 4).leftJustified(4, '\0'));
    value.append(char(1));
    value.append(bytes);
    r.values[DataField] = value;
    return r;
}

// A 512-byte block and its 8 CRC bytes (4-bit bus).
QByteArray Block(const QByteArray &data)
{
    // leftJustified fills up but doesn't cut, so data may have at most 512 bytes if the CRC is to
    // begin at 512. The result then has 520 bytes.
    QByteArray b = data.leftJustified(512, '\0');
    b.append(QByteArray::fromHex("A1A2A3A4A5A6A7A8"));
    return b;
}

struct Store
{
    std::vector<PAReportRecord> records;

    QString Detail(int i, bool withRows = true) const
    {
        // The rows point into this store, so records must not change during the call. The lookup
        // checks no bounds: the text builder itself has to keep away from indexes below 0. Without
        // rows the builder gets a null pointer and knows only the row shown.
        PacketDetailRows rows;
        rows.index = i;
        rows.at = [this](qint64 k) -> const PAReportRecord * { return &records[size_t(k)]; };
        return BuildEMMCReportText(records[size_t(i)], withRows ? &rows : nullptr);
    }
};

QString Plain(const QString &detail)
{
    return RichTextToPlain(detail);
}

const QString kCmd8 = QStringLiteral("CMD08 SEND_EXT_CSD");
const QString kResp8 = QStringLiteral(" RESP08 R1");
const QString kRead = QStringLiteral("    Read,   512 bytes");

} // namespace

class TestEMMCReportText : public QObject
{
    Q_OBJECT
private slots:
    void headingWithoutDoubleBlanks();
    void meaningByName_data();
    void meaningByName();
    void checkBytesHighlighted_data();
    void checkBytesHighlighted();
    void earlyRowsHaveNoneBefore_data();
    void earlyRowsHaveNoneBefore();
    void shortAndMalformedRows_data();
    void shortAndMalformedRows();
    void codeNames_data();
    void codeNames();
};

void TestEMMCReportText::headingWithoutDoubleBlanks()
{
    Store s;
    s.records = {Row(kRead, Block(QByteArray()))};
    const QString plain = Plain(s.Detail(0));
    // Blanks are removed in pairs: the four in front vanish and the three in the middle leave one.
    // A single leading blank, as in a RESP row, stays.
    QVERIFY2(plain.startsWith(QLatin1String("Read, 512 bytes\n")), qPrintable(plain));
    QVERIFY(s.Detail(0).startsWith(QLatin1String("<pre><span style=\" font-family:'Courier';\">")));
}

void TestEMMCReportText::meaningByName_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QList<QByteArray>>("bytes");
    QTest::addColumn<QString>("expected");

    // The first byte of a command is 64 plus its number, 81 for CMD17, while the response carries
    // 17 alone. The status 900h has 4, Tran, in bits 12 to 9, and bit 8 set.
    const QByteArray cmd17 = Frame(81, 0x00000A00);
    const QByteArray r1 = Frame(17, 0x00000900);
    QTest::newRow("CMD17: its argument")
        << QStringList{"CMD17 READ_SINGLE_BLOCK"} << QList<QByteArray>{cmd17} << EMMC::FrameFieldText(cmd17);
    QTest::newRow("R1: its card status") << QStringList{"CMD17 READ_SINGLE_BLOCK", " RESP17 R1"}
                                         << QList<QByteArray>{cmd17, r1} << EMMC::FrameFieldText(r1);
    QTest::newRow("R1B: its card status")
        << QStringList{"CMD06 SWITCH", " RESP06 R1B"} << QList<QByteArray>{Frame(70, 0), Frame(6, 0x00000800)}
        << EMMC::FrameFieldText(Frame(6, 0x00000800));
    QTest::newRow("R3: the OCR") << QStringList{"CMD01 SEND_OP_COND", " RESP01 R3"}
                                 << QList<QByteArray>{Frame(65, 0x40FF8080), Frame(63, 0xC0FF8080)}
                                 << EMMC::FrameFieldText(Frame(63, 0xC0FF8080));
    QTest::newRow("R4") << QStringList{"CMD39 FAST_IO", " RESP39 R4"}
                        << QList<QByteArray>{Frame(103, 0x00010F00), Frame(39, 0x00018F5A)}
                        << EMMC::FrameFieldText(Frame(39, 0x00018F5A));
    QTest::newRow("R5") << QStringList{"CMD40 GO_IRQ_STATE", " RESP40 R5"}
                        << QList<QByteArray>{Frame(104, 0), Frame(40, 0x00020003)}
                        << EMMC::FrameFieldText(Frame(40, 0x00020003));
    QTest::newRow("R2 after CMD09: CSD")
        << QStringList{"CMD09 SEND_CSD", " RESP09 R2"}
        << QList<QByteArray>{Frame(73, 0x00010000), CsdResponse()} << EMMC::CsdText(CsdResponse());
    QTest::newRow("R2 after CMD02: CID")
        << QStringList{"CMD02 ALL_SEND_CID", " RESP02 R2"} << QList<QByteArray>{Frame(66, 0), CidResponse()}
        << EMMC::CidText(CidResponse());
    QTest::newRow("R2 after CMD10: CID")
        << QStringList{"CMD10 SEND_CID", " RESP10 R2"}
        << QList<QByteArray>{Frame(74, 0x00010000), CidResponse()} << EMMC::CidText(CidResponse());
    // The bytes are a whole CID, yet CMD13 doesn't ask for a register, so the dump must follow the
    // heading at once.
    QTest::newRow("R2 after another command: no register")
        << QStringList{"CMD13 SEND_STATUS", " RESP13 R2"} << QList<QByteArray>{Frame(77, 0), CidResponse()}
        << QString();
    // The command is two rows back, with its response between. The stored block has 520 bytes but
    // the expected text is that of the register alone, so the CRC must not be taken for register
    // data.
    QTest::newRow("block two rows after CMD8: EXT_CSD")
        << QStringList{kCmd8, kResp8, kRead}
        << QList<QByteArray>{Frame(72, 0), Frame(8, 0x00000900), Block(ExtCsd())}
        << EMMC::ExtCsdText(ExtCsd());
    QTest::newRow("block after another command: no register")
        << QStringList{"CMD17 READ_SINGLE_BLOCK", " RESP17 R1", kRead}
        << QList<QByteArray>{cmd17, r1, Block(ExtCsd())} << QString();
}

void TestEMMCReportText::meaningByName()
{
    QFETCH(QStringList, events);
    QFETCH(QList<QByteArray>, bytes);
    QFETCH(QString, expected);
    Store s;
    for (int i = 0; i < events.size(); ++i)
        s.records.push_back(Row(events[i], bytes[i]));
    const int last = events.size() - 1;
    QString heading = events[last] + QLatin1String("\n\n");
    heading.remove(QLatin1String("  "));
    const QString plain = Plain(s.Detail(last));
    QVERIFY2(plain.startsWith(heading + expected), qPrintable(plain));
    // The dump (its empty title line first) follows the meaning directly.
    static const QRegularExpression dumpHead(QStringLiteral("^\n\n +0  1  2  3  4  5  6  7   ASCII\n"));
    // Matched directly behind the expected text, the head of the dump proves that no further field
    // line was printed; where the expected text is empty, that there was none at all.
    QVERIFY2(dumpHead.match(plain.mid(heading.size() + expected.size())).hasMatch(), qPrintable(plain));
}

void TestEMMCReportText::checkBytesHighlighted_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");

    // A 48-bit frame has six bytes: the first, four of argument or status, and the check byte at
    // 5. The 17-byte R2 has its check byte at 16.
    QTest::newRow("CMD: byte 5") << "CMD17 READ_SINGLE_BLOCK" << Frame(81, 0) << 5 << 5;
    QTest::newRow("R1: byte 5") << " RESP17 R1" << Frame(17, 0x900) << 5 << 5;
    QTest::newRow("R2 after CMD2: byte 16") << " RESP02 R2" << CidResponse() << 16 << 16;
    QTest::newRow("R2 after CMD9: byte 16") << " RESP09 R2" << CsdResponse() << 16 << 16;
    QTest::newRow("R2 after CMD10: byte 16") << " RESP10 R2" << CidResponse() << 16 << 16;
    // This event name doesn't tell the kind of response, so the length has to decide: 17 bytes put
    // the check byte at 16, the six of the next row put it at 5.
    QTest::newRow("R2 as the first frame: byte 16") << "Resp without CMD" << CidResponse() << 16 << 16;
    QTest::newRow("first frame, 48-bit: byte 5") << "Resp without CMD" << Frame(17, 0) << 5 << 5;
    // The range has room for 32 CRC bytes, 512 to 543, while this block has 8 and ends at 519; the
    // dump has to accept a range that goes past its data.
    QTest::newRow("data block: its CRC bytes") << kRead << Block(QByteArray(512, 'x')) << 512 << 543;
    QTest::newRow("write block: its CRC bytes")
        << "    Write,   512 bytes" << Block(QByteArray()) << 512 << 543;
}

void TestEMMCReportText::checkBytesHighlighted()
{
    QFETCH(QString, event);
    QFETCH(QByteArray, bytes);
    QFETCH(int, first);
    QFETCH(int, last);
    Store s;
    // The row is alone in the store, so the check bytes must be found without the command before
    // it, even for an R2.
    s.records = {Row(event, bytes)};
    DumpRange range;
    range.first = first;
    range.last = last;
    range.text = QColor(224, 113, 21);
    // The expected HTML comes from the same dump function, so the columns, the colour and the
    // range must equal those the text builder uses. A new colour there has to be set here too.
    const RichText dump = HexAsciiDump(bytes, 8, 0, QString(), true, {range});
    QVERIFY2(s.Detail(0).contains(dump.html), "the dump with the check bytes in their colour");
}

void TestEMMCReportText::earlyRowsHaveNoneBefore_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("withRows");
    QTest::newRow("row 0") << 0 << true;
    // An R2 takes its register from the command one row before. That is a CMD08 here, which
    // doesn't give a CSD, so no CSD fields appear although the event itself says RESP09.
    QTest::newRow("row 1: one row before, not two") << 1 << true;
    // A CMD08 does stand two rows before, but without the store the builder can't look back and
    // must give no EXT_CSD fields.
    QTest::newRow("row 2 without the store") << 2 << false;
}

void TestEMMCReportText::earlyRowsHaveNoneBefore()
{
    QFETCH(int, row);
    QFETCH(bool, withRows);
    Store s;
    // Whatever precedes a row as far as it may look: CMD8 two rows before
    // row 2, CMD9 just before each.
    s.records = {Row(kCmd8, Frame(72, 0)), Row(QStringLiteral(" RESP09 R2"), CsdResponse()),
                 Row(QStringLiteral(" RESP09 R2"), CsdResponse())};
    s.records[size_t(row)] =
        Row(row == 1 ? QStringLiteral(" RESP09 R2") : kRead, row == 1 ? CsdResponse() : Block(ExtCsd()));
    const QString plain = Plain(s.Detail(row, withRows));
    QVERIFY2(!plain.contains(QLatin1String("EXT_CSD_REV")), qPrintable(plain));
    QVERIFY2(!plain.contains(QLatin1String("CSD_STRUCTURE")), qPrintable(plain));
}

void TestEMMCReportText::shortAndMalformedRows_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("a 4-byte command: heading and dump only")
        << QStringList{"CMD17 READ_SINGLE_BLOCK"} << QByteArray::fromHex("0351000000015100000A") << "";
    QTest::newRow("an R2 of 16 bytes after CMD9: no register")
        << QStringList{"CMD09 SEND_CSD", " RESP09 R2"}
        << QByteArray::fromHex("03D0270132") + QByteArray(1, '\1') + CsdResponse().left(16) << "";
    // Fifteen zeros and five more bytes put 01h at 15, 10h at 16 and 00h at 17 to 19. 10h has 1 in
    // bits 5 to 4. The first line is for 17, as bytes 18 and 19 give none.
    QTest::newRow("a 20-byte EXT_CSD: its bytes alone")
        << QStringList{kCmd8, kResp8, kRead}
        << QByteArray::fromHex("030000000001") + QByteArray(15, '\0') + QByteArray::fromHex("0110000000")
        << " [17] PRODUCT_STATE_AWARENESS_ENABLEMENT= (00h)\n [16] SECURE_REMOVAL_TYPE= (10h)\n"
           " [5:4] Configure Secure Removal Type= Information removed by an overwrite, then an erase (1h)\n"
           " [15] CMDQ_MODE_EN= Command queuing enabled (1h)\n";
    QTest::newRow("an empty value") << QStringList{kCmd8, kResp8, kRead} << QByteArray() << "";
    QTest::newRow("a form byte alone") << QStringList{"CMD17 READ_SINGLE_BLOCK"} << QByteArray(1, '\3') << "";
    // After the form byte 01h the raw bytes follow at once, without a word or a second marker: 47h
    // is CMD07, and its argument 00010000h has 1 in the upper half.
    QTest::newRow("another form: the bytes after it")
        << QStringList{"CMD07 SELECT/DESELECT_CARD"} << QByteArray::fromHex("0147000100005B")
        << " [31:16] RCA= 1\n";
}

void TestEMMCReportText::shortAndMalformedRows()
{
    QFETCH(QStringList, events);
    QFETCH(QByteArray, value);
    QFETCH(QString, expected);
    Store s;
    for (const QString &event : events)
        s.records.push_back(Row(event, Frame(72, 0)));
    // The value is written straight into the record because Row adds a whole head and so can't
    // make a cut one.
    s.records.back().values[DataField] = value;
    const int last = int(events.size()) - 1;
    QString heading = events.back() + QLatin1String("\n\n");
    heading.remove(QLatin1String("  "));
    const QString plain = Plain(s.Detail(last));
    QVERIFY2(plain.startsWith(heading + expected), qPrintable(plain));
    // Field lines hold an equals sign and a blank, so none may follow the expected ones. The ASCII
    // column of the dump is searched as well: test bytes that spell these two characters would
    // fail here.
    QVERIFY2(!plain.mid(heading.size() + expected.size()).contains(QLatin1String("= ")), qPrintable(plain));
}

// The codes run through one list: states from 0, two CMD0 forms at 11 and 12, then frame texts
// from 13, so RESP02 is 13 + 2 = 15. 159 is the last with a text; 160 and -1 test both sides of
// the range.
void TestEMMCReportText::codeNames_data()
{
    QTest::addColumn<qint64>("code");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0 Idle") << qint64(0) << "Idle";
    QTest::newRow("4 Tran") << qint64(4) << "Tran";
    QTest::newRow("10 Slp") << qint64(10) << "Slp";
    QTest::newRow("11") << qint64(11) << "CMD0 GO_PRE_IDLE_STATE";
    QTest::newRow("12") << qint64(12) << "CMD0 BOOT_INITIATION";
    QTest::newRow("13: the first frame text") << qint64(13) << "RESP00 Reserved";
    QTest::newRow("15") << qint64(15) << "RESP02 R2";
    QTest::newRow("159") << qint64(159) << "BUSY END";
    QTest::newRow("160: none") << qint64(160) << "";
    QTest::newRow("255: none") << qint64(255) << "";
    QTest::newRow("-1: none") << qint64(-1) << "";
}

void TestEMMCReportText::codeNames()
{
    QFETCH(qint64, code);
    QFETCH(QString, expected);
    QCOMPARE(EMMCFieldName(code), expected);
}

// Q_OBJECT is used in a .cpp file, so the generated moc code has to be included after the class;
// without it the meta-object is undefined at link time.
LUMIDEX_TEST_GUILESS_MAIN(TestEMMCReportText)
#include "TestEMMCReportText.moc"
