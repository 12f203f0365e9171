// The eMMC module's vocabulary and the tables each capture reads: the fixed
// texts, the data kinds and classes a configuration block sets, the
// command-name override file "eMMC.txt" (good and damaged files) and the
// one set per module that a decoder takes.

#include "EMMCParamPokes.h"
#include "TestSuites.h"

#include "app/core/WorkingFolders.h"
#include "protocol/core/ProtocolTrigBlockBuilder.h"
#include "protocol/emmc/core/EMMCCaptureTables.h"
#include "protocol/emmc/core/EMMCLayout.h"
#include "protocol/emmc/core/EMMCTexts.h"
#include "protocol/emmc/core/cEMMCParam.h"
#include "trigger/core/ProtocolTrigBlock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace EMMCLayout;
using namespace EMMCTexts;

namespace {
// An override file: the first line, 128 frame texts "NAME<i>", then the
// given user-command lines.
QByteArray OverrideFile(const QList<QByteArray> &userLines, const char *lineEnd = "\n")
{
    QByteArray text = QByteArray("eMMC command names") + lineEnd;
    for (int i = 0; i < 128; ++i)
        text += "NAME" + QByteArray::number(i) + lineEnd;
    for (const QByteArray &line : userLines)
        text += line + lineEnd;
    return text;
}

// Builds a block and hands back the tables it made and the option part's
// user-command bytes.
std::shared_ptr<const EMMCCaptureTables> Build(const cEMMCParam &param, QByteArray *userBytes = nullptr)
{
    // The build comes first because it is what makes the set that CaptureTables() hands back. A
    // test that changes a setting or the override file has to call Build again to see the effect.
    QByteArray block;
    param.BuildConfigBlock(kRunSelector, &block);
    // The two bytes are the frame bytes of user commands 0 and 1. For commands at 40 and 200 they
    // read 28 c8; a command that is not set leaves FF.
    if (userBytes)
        *userBytes = block.mid(kConfigPartOffset + kPartCommandBytes + 2, 2);
    return param.CaptureTables();
}
} // namespace

// Slots ending in _data supply the rows for the slot of the same name. Apart from the folder and
// the override file, the tests share no state of their own: each makes its own cEMMCParam, because
// replaced names stay with the module that read them.
class TestEMMCCaptureTables : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void frameTexts_data();
    void frameTexts();
    void codeTexts_data();
    void codeTexts();
    void reservedRowMatchesReservedCommandsOnly();
    void cardStatusResponses();
    void fixedTables();

    void dataKindsWithoutOverride_data();
    void dataKindsWithoutOverride();
    void bootAckChoiceMadeAtEveryBuild();

    void overrideFile();
    void overrideUserCommands_data();
    void overrideUserCommands();
    void overrideFileShapes_data();
    void overrideFileShapes();
    void overrideKeptWhenTheFileGoes();
    void overrideLeavesCodeTexts();

    void eachModuleHasItsOwnTables();
    void aTakenSetNeverChanges();

private:
    void WriteOverride(const QByteArray &text);

    // The temporary folder takes the place of the user's documents and is deleted with the test
    // object, so a real eMMC.txt is neither read nor overwritten.
    QTemporaryDir m_documents;
    // Its address is passed to setDocumentsLocationOverride, so it is a member that lasts for the
    // whole run and not a local of initTestCase.
    QString m_folder;
};

void TestEMMCCaptureTables::initTestCase()
{
    // Installed before the first test, since each call of Build goes through BuildConfigBlock.
    ProtocolTrigBlockBuilder::SetEncoder(&ProtocolTrigBlock::Encode);
    QVERIFY(m_documents.isValid());
    m_folder = m_documents.path();
    setDocumentsLocationOverride(&m_folder);
    // QFile::open creates a file but no missing folders, so WriteOverride depends on this path
    // being there.
    QVERIFY(QDir().mkpath(m_folder + "/Zelto/QRN"));
    QCOMPARE(EMMCCaptureTables::OverrideFilePath(), m_folder + "/Zelto/QRN/eMMC.txt");
}

void TestEMMCCaptureTables::cleanupTestCase()
{
    // Taken back while m_folder still exists, so that no pointer to it outlives the test object.
    setDocumentsLocationOverride(nullptr);
}

void TestEMMCCaptureTables::cleanup()
{
    // Qt Test calls this after every test function and after every data row, so a row starts
    // without the file of the row before. Where no file was written, remove just returns false.
    QFile::remove(EMMCCaptureTables::OverrideFilePath());
}

void TestEMMCCaptureTables::WriteOverride(const QByteArray &text)
{
    // The file object closes, and so flushes, when the helper returns; the text is complete on
    // disk before the Build that follows reads it. A failed check in here marks the test as failed
    // but returns from this helper only.
    QFile file(EMMCCaptureTables::OverrideFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(text), qint64(text.size()));
}

void TestEMMCCaptureTables::frameTexts_data()
{
    // The first byte splits into ranges: 0 to 63 are responses, 64 to 127 commands (81 - 64 =
    // CMD17), 128 stands alone, 129 to 191 are ARESP (129 - 128 = 01) and 192 to 255 ACMD (255 -
    // 192 = 63). The rows sit at the edges of these ranges.
    QTest::addColumn<int>("firstByte");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "RESP00 Reserved";
    QTest::newRow("1 R3") << 1 << "RESP01 R3";
    QTest::newRow("2 R2") << 2 << "RESP02 R2";
    QTest::newRow("5 R1B") << 5 << "RESP05 R1B";
    QTest::newRow("17 R1") << 17 << "RESP17 R1";
    QTest::newRow("39 R4") << 39 << "RESP39 R4";
    QTest::newRow("40 R5") << 40 << "RESP40 R5";
    QTest::newRow("63") << 63 << "RESP63 Reserved";
    QTest::newRow("CMD0") << 64 << "CMD00 GO_IDLE_STATE";
    // The blank at the end is part of the text. Reserved commands have it and reserved responses
    // do not, which is what tells the two apart in reservedRowMatchesReservedCommandsOnly.
    QTest::newRow("CMD11 reserved") << 75 << "CMD11 Reserved ";
    QTest::newRow("CMD17") << 81 << "CMD17 READ_SINGLE_BLOCK";
    QTest::newRow("CMD56") << 120 << "CMD56 GEN_CMD";
    QTest::newRow("CMD63") << 127 << "CMD63 Reserved ";
    QTest::newRow("128") << 128 << "Resp without CMD";
    QTest::newRow("129") << 129 << "ARESP01 Unknown";
    QTest::newRow("191") << 191 << "ARESP63 Unknown";
    QTest::newRow("192") << 192 << "ACMD00 Unknown";
    QTest::newRow("255") << 255 << "ACMD63 Unknown";
    // An index past either end of the table gives an empty text instead of a read outside it.
    QTest::newRow("256") << 256 << "";
    QTest::newRow("-1") << -1 << "";
}

void TestEMMCCaptureTables::frameTexts()
{
    QFETCH(int, firstByte);
    QFETCH(QString, text);
    QCOMPARE(EMMCFrameTexts(firstByte), text);
    // A set that no build has filled already answers with the fixed texts, so an override replaces
    // entries and never has to supply the rest.
    QCOMPARE(EMMCCaptureTables().FrameText(firstByte), text);
}

void TestEMMCCaptureTables::codeTexts_data()
{
    // Codes 0 to 10 are card states, 11 and 12 two forms of CMD0, and from 13 to 140 the frame
    // texts follow, shifted by 13: code 83 is frame text 70, CMD06, and code 140 is frame text
    // 127. The later codes have texts with gaps between them, and a gap gives an empty text.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("Idle") << 0 << "Idle";
    QTest::newRow("Tran") << 4 << "Tran";
    QTest::newRow("Slp") << 10 << "Slp";
    QTest::newRow("11") << 11 << "CMD0 GO_PRE_IDLE_STATE";
    QTest::newRow("12") << 12 << "CMD0 BOOT_INITIATION";
    QTest::newRow("13") << 13 << "RESP00 Reserved";
    QTest::newRow("15") << 15 << "RESP02 R2";
    QTest::newRow("83") << 83 << "CMD06 SWITCH";
    QTest::newRow("140") << 140 << "CMD63 Reserved ";
    QTest::newRow("141") << 141 << "Reserved ";
    // The small b is intended: this text differs from the "R1B" of the frame texts, so the two do
    // not match in a comparison that minds case.
    QTest::newRow("152") << 152 << "R1b";
    QTest::newRow("153") << 153 << "Resp without CMD";
    QTest::newRow("154") << 154 << "";
    QTest::newRow("158") << 158 << "BUSY START";
    QTest::newRow("159") << 159 << "BUSY END";
    QTest::newRow("160") << 160 << "";
    QTest::newRow("255") << 255 << "";
}

void TestEMMCCaptureTables::codeTexts()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(EMMCCodeTexts(code), text);
}

void TestEMMCCaptureTables::reservedRowMatchesReservedCommandsOnly()
{
    // Row 45 is used as a search text, so its trailing blank matters: "RESP00 Reserved" does not
    // contain "Reserved ", while "CMD11 Reserved " does. Without the blank the row would match
    // reserved responses too.
    const QString reserved = QString::fromLatin1(EMMCCommandListTexts[45]);
    QCOMPARE(reserved, QStringLiteral("Reserved "));
    int commands = 0;
    for (int i = 0; i < 256; ++i) {
        if (EMMCFrameTexts(i).contains(reserved)) {
            QVERIFY2(i >= 64 && i < 128, qPrintable(EMMCFrameTexts(i)));
            ++commands;
        }
    }
    // 19 reserved commands out of 64 leave 45 with a name.
    QCOMPARE(commands, 19);
    // Every named command of the frame texts is a row of the list.
    for (int i = 0; i < kNamedCommands; ++i) {
        // The two digits after "CMD" give the command number, and adding 64 gives its frame byte:
        // "CMD17 READ_SINGLE_BLOCK" leads to entry 81. A row must therefore keep its two-digit
        // number at this place.
        const QString row = QString::fromLatin1(EMMCCommandListTexts[i]);
        QCOMPARE(EMMCFrameTexts(64 + row.mid(3, 2).toInt()), row);
    }
    QCOMPARE(QString::fromLatin1(EMMCCommandListTexts[46]), QStringLiteral("Resp without CMD"));
}

void TestEMMCCaptureTables::cardStatusResponses()
{
    // Entries that carry card status contain "R1" (R1B too).
    int r1 = 0;
    // "R1B" contains "R1" as well, so the search finds both kinds and the ending sorts them. The
    // numbers of RESP10 to RESP19 cannot match by accident, because their 1 follows a P.
    int r1b = 0;
    for (int i = 0; i < 64; ++i) {
        const QString &t = EMMCFrameTexts(i);
        if (t.contains(QLatin1String("R1")))
            ++(t.endsWith(QLatin1String("R1B")) ? r1b : r1);
    }
    QCOMPARE(r1, 28);
    QCOMPARE(r1b, 8);
    // One example each of R3, R2, R4, R5 and the reserved kind, along with their neighbours: none
    // may be taken for a response with card status.
    for (int i : {1, 2, 9, 10, 39, 40, 0})
        QVERIFY(!EMMCFrameTexts(i).contains(QLatin1String("R1")));
}

void TestEMMCCaptureTables::fixedTables()
{
    QCOMPARE(QString::fromLatin1(EMMCIndentTexts[2]), QString(4, ' '));
    QCOMPARE(QString::fromLatin1(EMMCIndentTexts[3]), QString(6, ' '));
    // Entries 1 and 5 are the four-line bus without and with DDR, entries 2 and 6 the eight-line
    // bus, where DDR makes it HS400. Entries 3, 4 and 7 have no text, and from 8 on each entry
    // reads HS400.
    const char *const widths[16] = {"1bit",  "4bit",  "8bit",  "",      "",      "4bit DDR", "HS400", "",
                                    "HS400", "HS400", "HS400", "HS400", "HS400", "HS400",    "HS400", "HS400"};
    for (int i = 0; i < 16; ++i)
        QCOMPARE(BusWidthText(i), QString::fromLatin1(widths[i]));
    QCOMPARE(BusWidthText(16), QString());
    QCOMPARE(BusWidthText(-1), QString());
    // The ids follow the order of display and are neither sorted nor without gaps: 10 stands
    // before 8, and 2 is missing. An id is therefore no index into the table.
    const qint16 ids[14] = {1, 3, 5, 6, 7, 10, 8, 12, 14, 16, 17, 18, 19, 20};
    const char *const labels[14] = {"CMD",  "CMD0",  "DATA", "Read", "Write", "Write SC of CMD24", "Write SC of CMD25",
                                    "Read SC of CMD17", "Read SC of CMD18", "ERROR", "CRC7", "CRC16", "Read CRC16",
                                    "Write CRC16"};
    for (int i = 0; i < 14; ++i) {
        QCOMPARE(EMMCStatTemplates[i].id, ids[i]);
        QCOMPARE(QByteArray(EMMCStatTemplates[i].label), QByteArray(labels[i]));
        // Pointers are compared, so the lookup must return the table's own entry and not an equal
        // copy; for an id without an entry it returns null.
        QCOMPARE(StatTemplateOf(ids[i]), &EMMCStatTemplates[i]);
    }
    QVERIFY(!StatTemplateOf(2));
    QCOMPARE(QByteArray(EMMCFilterRespTexts[5]), QByteArray("R1b"));
    QCOMPARE(QByteArray(EMMCFilterDataTexts[0]), QByteArray("Write"));
    QCOMPARE(QByteArray(EMMCFilterCrcTexts[1]), QByteArray("CRC16"));
    QCOMPARE(QByteArray(EMMCFilterOtherTexts[1]), QByteArray("BUSY"));
}

void TestEMMCCaptureTables::dataKindsWithoutOverride_data()
{
    // The index is the command number in the low range, so only 24 and 25, the block writes, have
    // class 1. The rows 23 and 26 pin both sides of that pair, and 127, 128, 254 and 255 the
    // places where the kind changes.
    QTest::addColumn<int>("firstByte");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("dataClass");
    QTest::newRow("0 boot ack") << 0 << "Boot ack" << 0;
    QTest::newRow("1") << 1 << "Read" << 0;
    QTest::newRow("17 read") << 17 << "Read" << 0;
    QTest::newRow("23") << 23 << "Read" << 0;
    QTest::newRow("24 write") << 24 << "Write" << 1;
    QTest::newRow("25 write") << 25 << "Write" << 1;
    QTest::newRow("26") << 26 << "Read" << 0;
    QTest::newRow("127") << 127 << "Read" << 0;
    QTest::newRow("128") << 128 << "Data" << 0;
    QTest::newRow("254") << 254 << "Data" << 0;
    QTest::newRow("255") << 255 << "Read" << 0;
}

void TestEMMCCaptureTables::dataKindsWithoutOverride()
{
    QFETCH(int, firstByte);
    QFETCH(QString, kind);
    QFETCH(int, dataClass);
    cEMMCParam param;
    const auto tables = Build(param);
    QCOMPARE(tables->DataKindText(firstByte), kind);
    QCOMPARE(tables->DataClassOf(firstByte), dataClass);
}

void TestEMMCCaptureTables::bootAckChoiceMadeAtEveryBuild()
{
    cEMMCParam param;
    // One module is built again and again with the setting going on, off and on. The second build
    // shows that an earlier "Read" does not stick to entry 0.
    param.SetByte(kNoBootAckOffset, 1);
    QCOMPARE(Build(param)->DataKindText(0), QStringLiteral("Read"));
    param.SetByte(kNoBootAckOffset, 0);
    QCOMPARE(Build(param)->DataKindText(0), QStringLiteral("Boot ack"));
    // With the file, entry 128 also names the boot acknowledge, and the
    // setting turns both into reads.
    WriteOverride(OverrideFile({}));
    // Without the file this entry reads "Data", so the text proves that the file was read in this
    // build.
    QCOMPARE(Build(param)->DataKindText(128), QStringLiteral("Boot ack"));
    param.SetByte(kNoBootAckOffset, 1);
    const auto tables = Build(param);
    QCOMPARE(tables->DataKindText(0), QStringLiteral("Read"));
    QCOMPARE(tables->DataKindText(128), QStringLiteral("Read"));
    // The shared list of names is untouched: turning the acknowledge into a read changes which
    // name an entry of this set uses, not the name itself.
    QCOMPARE(QString::fromLatin1(EMMCDataKindNames[3]), QStringLiteral("Boot ack"));
}

void TestEMMCCaptureTables::overrideFile()
{
    // Three lines make one user command: frame byte, count index, data class. "40", "8", "1" is
    // frame byte 40 with 512 bytes as a write; "200", "3", "2" is frame byte 200 with 16 bytes as
    // class 2.
    WriteOverride(OverrideFile({"40", "8", "1", "200", "3", "2"}));
    cEMMCParam param;
    QByteArray user;
    const auto tables = Build(param, &user);
    for (int i = 0; i < 128; ++i)
        QCOMPARE(tables->FrameText(i), QStringLiteral("NAME%1").arg(i));
    // The file covers frame texts 0 to 127 only, so the entries above keep the fixed texts.
    QCOMPARE(tables->FrameText(128), QStringLiteral("Resp without CMD"));
    QCOMPARE(tables->FrameText(200), QStringLiteral("ACMD08 Unknown"));
    QCOMPARE(tables->DataKindText(0), QStringLiteral("Boot ack"));
    QCOMPARE(tables->DataKindText(128), QStringLiteral("Boot ack"));
    // The built-in writes at 24 and 25 remain; user commands add to them.
    QCOMPARE(tables->DataKindText(24), QStringLiteral("Write"));
    QCOMPARE(tables->DataClassOf(25), 1);
    QCOMPARE(tables->DataKindText(40), QStringLiteral("Write"));
    QCOMPARE(tables->DataClassOf(40), 1);
    QCOMPARE(tables->DataKindText(200), QStringLiteral("Data"));
    // The class shows that the command took effect here, since "Data" is what entry 200 reads
    // without a file too, but then with class 0.
    QCOMPARE(tables->DataClassOf(200), 2);
    QCOMPARE(tables->UserCommand(0).frameByte, 40);
    QCOMPARE(tables->UserCommand(0).byteCount, 512);
    QCOMPARE(tables->UserCommand(1).frameByte, 200);
    QCOMPARE(tables->UserCommand(1).byteCount, 16);
    QCOMPARE(user.toHex(' '), QByteArray("28 c8"));
}

void TestEMMCCaptureTables::overrideUserCommands_data()
{
    // In the rows a frame byte of -1 means that the command was refused as a whole. Count index 0
    // gives 0 bytes, and the others used in this file give 2 to the power of index + 1: 1 gives 4,
    // 3 gives 16 and 8, the last one accepted, gives 512.
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<int>("frameByte");
    QTest::addColumn<int>("byteCount");
    QTest::addColumn<QString>("kind"); // at the frame byte, when set
    QTest::newRow("read, 4 bytes") << QList<QByteArray>{"100", "1", "0"} << 100 << 4 << "Read";
    QTest::newRow("boot ack class") << QList<QByteArray>{"130", "0", "3"} << 130 << 0 << "Boot ack";
    // A user command may take over entry 0, which then loses its boot acknowledge and reads
    // "Data".
    QTest::newRow("frame byte 0") << QList<QByteArray>{"0", "8", "2"} << 0 << 512 << "Data";
    QTest::newRow("frame byte 255") << QList<QByteArray>{"255", "2", "1"} << 255 << 8 << "Write";
    QTest::newRow("blanks around") << QList<QByteArray>{" 7 ", "\t3", "1 "} << 7 << 16 << "Write";
    // Text that is no number counts as 0 and is not refused: the command is set at frame byte 0
    // with no bytes and class 0, so entry 0 becomes a read.
    QTest::newRow("no number: 0") << QList<QByteArray>{"x", "y", "z"} << 0 << 0 << "Read";
    // The number is checked before it is narrowed to a byte; otherwise 256 would wrap round to the
    // valid frame byte 0.
    QTest::newRow("frame byte 256") << QList<QByteArray>{"256", "1", "0"} << -1 << 0 << "";
    QTest::newRow("frame byte -1") << QList<QByteArray>{"-1", "1", "0"} << -1 << 0 << "";
    QTest::newRow("count index 9") << QList<QByteArray>{"100", "9", "0"} << -1 << 0 << "";
    QTest::newRow("count index -1") << QList<QByteArray>{"100", "-1", "0"} << -1 << 0 << "";
    QTest::newRow("class 4") << QList<QByteArray>{"100", "1", "4"} << -1 << 0 << "";
    QTest::newRow("class -2") << QList<QByteArray>{"100", "1", "-2"} << -1 << 0 << "";
    // Too large for an integer, so it counts as 0 like text does, whereas 256 can be read and is
    // then refused by the range check.
    QTest::newRow("a huge number") << QList<QByteArray>{"99999999999999", "1", "0"} << 0 << 4 << "Read";
    QTest::newRow("lines missing") << QList<QByteArray>{"100", "1"} << -1 << 0 << "";
}

void TestEMMCCaptureTables::overrideUserCommands()
{
    QFETCH(QList<QByteArray>, lines);
    QFETCH(int, frameByte);
    QFETCH(int, byteCount);
    QFETCH(QString, kind);
    WriteOverride(OverrideFile(lines));
    cEMMCParam param;
    QByteArray user;
    const auto tables = Build(param, &user);
    QCOMPARE(tables->UserCommand(0).frameByte, frameByte);
    QCOMPARE(tables->UserCommand(0).byteCount, byteCount);
    // The file holds three lines at the most, so the second command stays unset.
    QCOMPARE(tables->UserCommand(1).IsSet(), false);
    // -1 narrows to 0xFF in the block, the same byte as a command set at 255. In the tables,
    // frameByte keeps the two apart.
    QCOMPARE(quint8(user[0]), quint8(frameByte));
    QCOMPARE(quint8(user[1]), quint8(0xFF));
    if (frameByte >= 0)
        QCOMPARE(tables->DataKindText(frameByte), kind);
    // An unset command changes no table: the class of 100 stays a read.
    if (frameByte < 0)
        QCOMPARE(tables->DataClassOf(100), 0);
}

void TestEMMCCaptureTables::overrideFileShapes_data()
{
    // A negative "replaced" marks the row whose exact result is left open; the test returns before
    // it looks at that row's remaining columns.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("replaced"); // frame texts replaced from 0
    QTest::addColumn<QString>("text5"); // frame text 5 afterwards
    QTest::addColumn<int>("user");      // the user commands' frame bytes
    QTest::addColumn<int>("second");
    QTest::newRow("empty") << QByteArray() << 0 << "RESP05 R1B" << -1 << -1;
    QTest::newRow("first line only") << QByteArray("names\n") << 0 << "RESP05 R1B" << -1 << -1;
    QByteArray ten = "names\n";
    for (int i = 0; i < 9; ++i)
        ten += "SHORT" + QByteArray::number(i) + "\n";
    // Nine texts fill the entries 0 to 8. Entry 9 is the first to keep its fixed text, which is
    // what the "replaced" column points at.
    QTest::newRow("nine texts") << ten << 9 << "SHORT5" << -1 << -1;
    QByteArray noEnd = ten;
    // A last line without its line end must still count, so the nine texts are expected as before.
    noEnd.chop(1);
    QTest::newRow("no last line end") << noEnd << 9 << "SHORT5" << -1 << -1;
    QTest::newRow("CRLF") << OverrideFile({"33", "4", "0"}, "\r\n") << 128 << "NAME5" << 33 << -1;
    QByteArray longer = OverrideFile({"33", "4", "0", "44", "4", "0", "55", "4", "0"});
    QTest::newRow("lines past 135 ignored") << longer << 128 << "NAME5" << 33 << 44;
    // 300 characters are cut to 256 and the other 44 are thrown away. Were they taken as a line of
    // their own, every later entry would move by one and entry 5 would read NAME4.
    QByteArray wide = "names\n" + QByteArray(300, 'W') + "\n";
    for (int i = 1; i < 128; ++i)
        wide += "NAME" + QByteArray::number(i) + "\n";
    wide += "33\n4\n0\n";
    QTest::newRow("a long line cut") << wide << 128 << "NAME5" << 33 << -1;
    QByteArray binary(4000, '\0');
    // 37 is odd, so the product runs through all 256 byte values in every 256 steps. The file thus
    // holds zero bytes, line ends and carriage returns in a fixed, repeatable order.
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 37) & 0xFF);
    QTest::newRow("binary") << binary << -1 << "" << -2 << -2;
}

void TestEMMCCaptureTables::overrideFileShapes()
{
    QFETCH(QByteArray, file);
    QFETCH(int, replaced);
    QFETCH(QString, text5);
    QFETCH(int, user);
    QFETCH(int, second);
    WriteOverride(file);
    cEMMCParam param;
    const auto tables = Build(param);
    if (replaced < 0) {
        // Whatever it holds: no text longer than a line, no crash.
        for (int i = 0; i < 256; ++i)
            QVERIFY(tables->FrameText(i).size() <= 256);
        return;
    }
    QCOMPARE(tables->FrameText(5), text5);
    // With nothing replaced this looks at entry 0, so even a file with no texts is checked at its
    // first entry.
    if (replaced < 128)
        QCOMPARE(tables->FrameText(replaced), EMMCFrameTexts(replaced));
    for (int i = 0; i < 128; ++i) {
        QVERIFY(!tables->FrameText(i).endsWith('\r'));
        QVERIFY(tables->FrameText(i).size() <= 256);
    }
    if (file.startsWith("names\nWWW"))
        QCOMPARE(tables->FrameText(0), QString(256, 'W'));
    QCOMPARE(tables->UserCommand(0).frameByte, user);
    QCOMPARE(tables->UserCommand(1).frameByte, second);
}

void TestEMMCCaptureTables::overrideKeptWhenTheFileGoes()
{
    cEMMCParam param;
    WriteOverride(OverrideFile({"33", "4", "1"}));
    QCOMPARE(Build(param)->UserCommand(0).frameByte, 33);
    // Removed between two builds of the same module; a new cEMMCParam would not have the names to
    // keep.
    QFile::remove(EMMCCaptureTables::OverrideFilePath());
    QByteArray user;
    const auto tables = Build(param, &user);
    // The names replaced stay until the program ends; the data kinds and
    // classes are those of a build without the file.
    QCOMPARE(tables->FrameText(6), QStringLiteral("NAME6"));
    QCOMPARE(tables->UserCommand(0).frameByte, 33);
    QCOMPARE(quint8(user[0]), quint8(33));
    // The first build made 33 a write through class 1. The command is still set and still goes
    // into the block, but its class is no longer applied.
    QCOMPARE(tables->DataKindText(33), QStringLiteral("Read"));
    QCOMPARE(tables->DataKindText(128), QStringLiteral("Data"));
}

void TestEMMCCaptureTables::overrideLeavesCodeTexts()
{
    // The file repeats the fixed texts except for entry 70, so any other difference would come
    // from reading it. Code 83 is entry 70 shifted by 13, the one place where a leak into the code
    // texts would show.
    QByteArray file = "names\n";
    for (int i = 0; i < 128; ++i)
        file += (i == 70 ? QByteArray("CMD06 MY_SWITCH") : EMMCFrameTexts(i).toLatin1()) + "\n";
    WriteOverride(file);
    cEMMCParam param;
    QCOMPARE(Build(param)->FrameText(70), QStringLiteral("CMD06 MY_SWITCH"));
    QCOMPARE(EMMCCodeTexts(83), QStringLiteral("CMD06 SWITCH"));
    QCOMPARE(EMMCFrameTexts(70), QStringLiteral("CMD06 SWITCH"));
}

void TestEMMCCaptureTables::eachModuleHasItsOwnTables()
{
    cEMMCParam quiet;
    cEMMCParam noAck;
    noAck.SetByte(kNoBootAckOffset, 1);
    // The second module differs in the boot acknowledge setting and in an armed CRC7 trigger, so
    // both the data kinds and the trigger flags would reveal a shared set.
    ApplyPokes(noAck, {{kTriggerOnOffset, 1, 1}, {kCrc7TriggerOffset, 1, 1}});
    const auto first = Build(quiet);
    Build(noAck);
    // The other page's build changes nothing of this page's capture.
    QCOMPARE(quiet.CaptureTables(), first);
    QCOMPARE(quiet.CaptureTables()->DataKindText(0), QStringLiteral("Boot ack"));
    QVERIFY(!quiet.CaptureTables()->TriggerFlags().crc7Armed);
    QCOMPARE(noAck.CaptureTables()->DataKindText(0), QStringLiteral("Read"));
    QVERIFY(noAck.CaptureTables()->TriggerFlags().crc7Armed);
}

void TestEMMCCaptureTables::aTakenSetNeverChanges()
{
    cEMMCParam param;
    // The shared pointer keeps this set alive after the module has moved on to the next one, as a
    // decoder does that is still working through an earlier capture.
    const auto taken = Build(param);
    WriteOverride(OverrideFile({"33", "4", "1"}));
    param.SetByte(kNoBootAckOffset, 1);
    const auto next = Build(param);
    // The build must make a new object; filling the old one again would change names and kinds
    // under whoever holds it.
    QVERIFY(next != taken);
    QCOMPARE(taken->FrameText(70), QStringLiteral("CMD06 SWITCH"));
    QCOMPARE(taken->DataKindText(0), QStringLiteral("Boot ack"));
    QVERIFY(!taken->UserCommand(0).IsSet());
    QCOMPARE(next->FrameText(6), QStringLiteral("NAME6"));
}

LUMIDEX_TEST_MAIN(TestEMMCCaptureTables)
#include "TestEMMCCaptureTables.moc"
