// The SD 3.0 / SDIO detail text of stored rows: the heading, the text the
// row's name (and the row before it) selects, the data text by the
// transfer's command, the dump with its check bytes highlighted, the
// Courier block; and the rows before come from the store.

#include "ProtocolBusFixture.h"
#include "SDRecordNotation.h"
#include "TestSuites.h"

#include "protocol/core/PacketDetailText.h"
#include "protocol/core/ProtocolModuleEntry.h"
#include "protocol/sd30/core/SD30Layout.h"
#include "protocol/sd30/core/SD30ReportText.h"
#include "protocol/sd30/core/SDCommandArgTexts.h"
#include "protocol/sd30/core/SDDataBlockTexts.h"
#include "protocol/sd30/core/SDRegisterTexts.h"
#include "protocol/sd30/core/SDResponseTexts.h"
#include "protocol/sd30/core/cSD30Param.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace SD30Layout;

namespace {
// A CSD v1.0 and a CID as an R2 carries them (bits 127-8; the stand-in's
// notation adds the check byte).
const char kCsd[] = "005E00325B5A83AEFEFBCFFF928040";
// Fifteen bytes, 03h to 42h: with the byte that leads an R2 token and the check byte the notation
// adds, the row holds 17 bytes and the check byte sits at index 16.
const char kCid[] = "035344534433324780123456780142";

// A bus line decoded into the store, one record per transfer, with readers for the records. Row
// numbers count from 0, so for a C9 followed by an R2 the command is row 0 and its response row 1.
struct Run : ProtocolBusFixture
{
    explicit Run(const QString &bus) : ProtocolBusFixture(kReportedId)
    {
        static_cast<cSD30Param *>(module.Param())->SetSampleRate(SDRecordNotation::kSampleRate);
        // The base name is needed here: inside this struct a bare Run means the struct itself, not
        // the base's method.
        ProtocolBusFixture::Run(SDRecordNotation::Words(bus));
    }
    // The detail of stored row i, as the page's table asks for it.
    QString Detail(int i)
    {
        PacketDetailRows rows;
        rows.index = i;
        rows.at = [this](qint64 k) -> const PAReportRecord * { return &store.records[size_t(k)]; };
        const PAReportRecord &record = store.records[size_t(i)];
        QString out;
        ProtocolModule_PacketDetail(&module, record, DataField, &out, int(Word(i)), &rows);
        return out;
    }
    // Drops the six-byte head, from which Word reads bytes 1 to 4; a value of six bytes or fewer
    // gives an empty array.
    QByteArray Bytes(int i) const { return store.records[size_t(i)].values[DataField].toByteArray().mid(6); }
    // Reads the head's bytes 1 to 4, most significant first: 14 00 00 04 gives 14000004h. The
    // value must hold at least five bytes.
    quint32 Word(int i) const
    {
        const QByteArray b = store.records[size_t(i)].values[DataField].toByteArray();
        // Each byte goes through quint8 first, since a signed char of 80h or more would otherwise
        // extend its sign over the higher bytes.
        return quint32(quint8(b[1])) << 24 | quint32(quint8(b[2])) << 16 | quint32(quint8(b[3])) << 8 | quint8(b[4]);
    }
    QString Name(int i) const { return store.records[size_t(i)].values[EventField].toString(); }
};

QString Plain(const QString &detail)
{
    return RichTextToPlain(detail);
}
} // namespace

// The expected lines come from calling the decoders directly, so the tests check which decoder a
// row gets and where its text lands. The rows of cmd53DataByAddress spell their lines out instead.
class TestSD30ReportText : public QObject
{
    Q_OBJECT
private slots:
    void meaningByName_data();
    void meaningByName();
    void dataTextByCommand_data();
    void dataTextByCommand();
    void cmd53DataByAddress_data();
    void cmd53DataByAddress();
    void checkBytesHighlighted_data();
    void checkBytesHighlighted();
    void theRowBeforeComesFromTheStore();
    void hostileRows();
};

// The row column is the index of the stored row under test, and decoder is the key meaningByName
// turns into a decoder call. An empty key means the row has no register lines.
void TestSD30ReportText::meaningByName_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("decoder");

    QTest::newRow("a command's argument") << "C17:00001000" << 0 << "argument";
    QTest::newRow("R1 card status") << "C13:AAAA0000 R1:00000900" << 1 << "R1";
    QTest::newRow("R1b card status") << "C7:AAAA0000 R1b:00000700" << 1 << "R1";
    QTest::newRow("R2 after CMD09: CSD") << QStringLiteral("C9:AAAA0000 R2:%1").arg(QLatin1String(kCsd)) << 1 << "CSD";
    QTest::newRow("R2 after CMD02: CID") << QStringLiteral("C2:00000000 R2:%1").arg(QLatin1String(kCid)) << 1 << "CID";
    QTest::newRow("R2 after CMD10: CID") << QStringLiteral("C10:AAAA0000 R2:%1").arg(QLatin1String(kCid)) << 1 << "CID";
    // The same CID bytes as above, but after CMD13: the command before the response is what
    // differs, which shows that the bytes themselves do not select the decoder.
    QTest::newRow("R2 after another command: none") << QStringLiteral("C13:0 R2:%1").arg(QLatin1String(kCid)) << 1 << "";
    QTest::newRow("R3 OCR") << "C55:0 R1:0 C41:40FF8000 R3:C0FF8000" << 3 << "R3";
    QTest::newRow("R4 after CMD05 (named R2)") << "C5:00000000 R4:90FF8000" << 1 << "R4";
    QTest::newRow("R5 after CMD52 (named from 52)") << "C52:80001001 R5:00001001" << 1 << "R5";
    QTest::newRow("R6") << "C3:00000000 R6:AAAA0500" << 1 << "R6";
    QTest::newRow("R7") << "C8:000001AA R7:000001AA" << 1 << "R7";
}

void TestSD30ReportText::meaningByName()
{
    QFETCH(QString, bus);
    QFETCH(int, row);
    QFETCH(QString, decoder);
    Run r(bus);
    // Stops before Bytes and Detail index the store, in case the bus line decoded into fewer rows.
    QVERIFY(int(r.store.records.size()) > row);
    const QByteArray bytes = r.Bytes(row);
    QString expected;
    if (decoder == QLatin1String("argument"))
        expected = SD30CommandArgText(r.Name(row), bytes);
    else if (decoder == QLatin1String("R1"))
        expected = SD30CardStatusText(bytes);
    else if (decoder == QLatin1String("CSD"))
        expected = SD30CsdText(bytes);
    else if (decoder == QLatin1String("CID"))
        expected = SD30CidText(bytes);
    else if (decoder == QLatin1String("R3"))
        expected = SD30OcrText(bytes);
    else if (decoder == QLatin1String("R4"))
        expected = SD30IoOcrText(bytes);
    else if (decoder == QLatin1String("R5"))
        expected = SD30IoRwResponseText(bytes);
    else if (decoder == QLatin1String("R6"))
        expected = SD30RcaResponseText(bytes);
    else if (decoder == QLatin1String("R7"))
        expected = SD30IfCondText(bytes);
    // Catches a key that matches no branch above as well: expected would stay empty and the
    // heading alone would satisfy the comparison below.
    QVERIFY2(decoder.isEmpty() || !expected.isEmpty(), "the decoder has lines for these bytes");
    const QString plain = Plain(r.Detail(row));
    // The heading, then the lines, then the dump.
    QVERIFY2(plain.startsWith(r.Name(row) + QLatin1Char('\n') + expected), qPrintable(plain));
    QVERIFY(plain.contains(QLatin1String("[Raw Data]")));
    QVERIFY(r.Detail(row).startsWith(QLatin1String("<pre>")));
}

// In each row the data block is the last transfer, and the command before it decides the decoder.
// D with a number asks for a block of that many bytes, while D: spells the bytes out.
void TestSD30ReportText::dataTextByCommand_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<QString>("decoder");

    QTest::newRow("CMD6 switch status") << "C6:80FFFFF1 R1:0 D64" << "switch";
    QTest::newRow("CMD6 check: the other reading") << "C6:00FFFFF1 R1:0 D64" << "switch";
    QTest::newRow("CMD42 lock data") << "C42:0 R1:0 D:080431323334" << "lock";
    QTest::newRow("ACMD13 SD Status") << "C55:0 R1:0 C13:0 R1:0 D64" << "status";
    QTest::newRow("ACMD51 SCR") << "C55:0 R1:0 C51:0 R1:0 D:0235800300000000" << "scr";
    // 14000004h is a read from function 1 in byte mode with incrementing address, starting at 0
    // and counting 4 bytes, which the D4 block supplies.
    QTest::newRow("CMD53 register data") << "C53:14000004 R5:0 D4" << "register";
    QTest::newRow("CMD17: heading and dump only") << "C17:0 R1:0 D512" << "";
}

void TestSD30ReportText::dataTextByCommand()
{
    QFETCH(QString, bus);
    QFETCH(QString, decoder);
    Run r(bus);
    const int row = int(r.store.records.size()) - 1;
    QVERIFY(r.Name(row).contains(QLatin1String("bytes")));
    const QByteArray bytes = r.Bytes(row);
    const quint32 word = r.Word(row);
    QString expected;
    if (decoder == QLatin1String("switch"))
        expected = SD30SwitchStatusText(bytes, word);
    else if (decoder == QLatin1String("lock"))
        expected = SD30LockDataText(bytes);
    else if (decoder == QLatin1String("status"))
        expected = SD30SdStatusText(bytes);
    else if (decoder == QLatin1String("scr"))
        expected = SD30ScrText(bytes);
    else if (decoder == QLatin1String("register"))
        expected = SD30DataRegisterText(word, bytes);
    QVERIFY2(decoder.isEmpty() || !expected.isEmpty(), "the decoder has lines for these bytes");
    const QString plain = Plain(r.Detail(row));
    // The extra line break asks for the blank line that follows the text. With no decoder it has
    // to come right below the heading, so an unwanted line fails the CMD17 row.
    QVERIFY2(plain.startsWith(r.Name(row) + QLatin1Char('\n') + expected + QLatin1Char('\n')), qPrintable(plain));
}

void TestSD30ReportText::cmd53DataByAddress_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<QString>("lines");

    // The register address of the CMD53 argument's bits 25-9 names the rows.
    QTest::newRow("function 0's first registers")
        << "C53:00000002 R5:0 D:3203" << " [000h] CCCR/SDIO Revision= 32h \n [001h] SD Physical Layer Revision= 03h \n";
    // The block's CRC follows the bytes the command counted.
    QTest::newRow("a byte transfer: the bytes its command counts")
        << "C53:00000002 R5:0 D:3203AABBCCDDEEFF0011"
        << " [000h] CCCR/SDIO Revision= 32h \n [001h] SD Physical Layer Revision= 03h \n";
    // 00000401h holds address 2 in bits 25-9 (401h shifted right by 9) and count 1 in bits 8-0, so
    // 02h is the register's value and AAh BBh yield no line.
    QTest::newRow("a byte transfer without its response")
        << "C53:00000401 D:02AABB" << " [002h] I/O Enable= 02h \n";
    // 1C022002h has the block mode bit set and address 110h. Its count of 2 means blocks, and the
    // two bytes fill 110h and 111h.
    QTest::newRow("a function's block size, read in block mode")
        << "C53:1C022002 R5:0 D:0002" << " [110h-111h] FN1 I/O Block Size for Function= 00h 02h \n";
    // 00200007h gives address 01000h and a count of 7. The bytes form one tuple, code 20h with
    // length 04h and four bytes of content, then FFh, which ends the chain.
    QTest::newRow("the card information structure")
        << "C53:00200007 R5:0 D:200496024953FF"
        << " CISTPL_MANFID: manufacturer identification= 20h 04h 96h 02h 49h 53h \n"
           " CISTPL_END: end of the tuple chain\n";
}

void TestSD30ReportText::cmd53DataByAddress()
{
    QFETCH(QString, bus);
    QFETCH(QString, lines);
    Run r(bus);
    const int row = int(r.store.records.size()) - 1;
    const QString plain = Plain(r.Detail(row));
    QVERIFY2(plain.startsWith(r.Name(row) + QLatin1Char('\n') + lines + QLatin1Char('\n')), qPrintable(plain));
}

void TestSD30ReportText::checkBytesHighlighted_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");

    QTest::newRow("a command: its CRC7 byte") << "C17:0" << 0 << 5 << 5;
    QTest::newRow("a 48-bit response: its CRC7 byte") << "C13:0 R1:0" << 1 << 5 << 5;
    QTest::newRow("an R2: byte 16") << QStringLiteral("C9:0 R2:%1").arg(QLatin1String(kCsd)) << 1 << 16 << 16;
    // 512 data bytes, then one 16-bit CRC for each of the four data lines: 4 times 2 gives 8
    // bytes, 512 to 519.
    QTest::newRow("a data block: the CRCs from byte 512") << "C17:0 R1:0 D520" << 2 << 512 << 519;
}

void TestSD30ReportText::checkBytesHighlighted()
{
    QFETCH(QString, bus);
    QFETCH(int, row);
    QFETCH(int, first);
    QFETCH(int, last);
    Run r(bus);
    const QByteArray bytes = r.Bytes(row);
    QVERIFY(bytes.size() > last);
    DumpRange range;
    range.first = first;
    range.last = last;
    range.text = QColor(224, 113, 21);
    // The detail must contain this markup character for character, so the row width, the title and
    // the colour have to equal those the detail text uses.
    const RichText dump = HexAsciiDump(bytes, 8, 0, QStringLiteral("[Raw Data]"), true, {range});
    QVERIFY2(r.Detail(row).contains(dump.html), "the dump with the check bytes in their colour");
}

void TestSD30ReportText::theRowBeforeComesFromTheStore()
{
    Run r(QStringLiteral("C9:AAAA0000 R2:%1").arg(QLatin1String(kCsd)));
    const QString withStore = Plain(r.Detail(1));
    QVERIFY(withStore.contains(SD30CsdText(r.Bytes(1))));
    // Without the store the row above is unknown: no register lines.
    QString bare;
    // A null row source leaves the R2 with no command to go by, although the record and its word
    // are the same as in Detail(1).
    ProtocolModule_PacketDetail(&r.module, r.store.records[1], DataField, &bare, int(r.Word(1)), nullptr);
    QVERIFY(!Plain(bare).contains(SD30CsdText(r.Bytes(1))));
    // The first row has none before it.
    QVERIFY(Plain(r.Detail(0)).startsWith(QLatin1String("CMD09 SEND_CSD\n")));
}

void TestSD30ReportText::hostileRows()
{
    // Rows of no value, of another form, shorter than a form-3 head, with
    // random bytes: a heading and a dump at most, never a crash.
    Run r(QStringLiteral("C13:0"));
    // The fixed seed repeats the same rows on each run, so a failure can be reproduced.
    QRandomGenerator random(42);
    // Names repeat every 4 rounds and the forced first byte every 3, so 12 rounds pair each name
    // with and without it, empty values aside.
    for (int round = 0; round < 200; ++round) {
        PAReportRecord record;
        record.values[EventField] = QStringList{QStringLiteral("  R2"), QStringLiteral("CMD53 IO_RW_EXTENDED"),
                                                QStringLiteral("    Read, 8 bytes"), QStringLiteral("  R1")}
                                        .value(round % 4);
        // The upper bound is exclusive: lengths run from 0 to 39, on both sides of the six-byte
        // head.
        QByteArray value(random.bounded(0, 40), '\0');
        for (char &c : value)
            c = char(random.bounded(256));
        // Sets the form byte so that the rest of the value is random behind a known form; an empty
        // value has no byte to set.
        if (round % 3 == 0 && !value.isEmpty())
            value[0] = char(kWordBlockForm);
        record.values[DataField] = value;
        QString out;
        ProtocolModule_PacketDetail(&r.module, record, DataField, &out, int(random.generate()), nullptr);
        QVERIFY(out.startsWith(QLatin1String("<pre>")));
    }
}

LUMIDEX_TEST_MAIN(TestSD30ReportText)
#include "TestSD30ReportText.moc"
