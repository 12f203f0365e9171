// The NAND part list parser: key lines and their values, the part and
// command limits, hostile files, the ten built-in lists and the custom
// file's one path.

#include "TestSuites.h"

#include "app/core/WorkingFolders.h"
#include "protocol/nand/core/NandPartFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <cmath>

namespace {

// A part header that makes a complete part with the given command lines.
QByteArray PartText(const QByteArray &partNo, const QByteArray &commands = "Cmd=RESET, RESET, Y, N, N, FF\n")
{
    // The maker line opens a part and the command lines complete it. A part without commands is
    // dropped by the parser, so a caller that replaces the default has to supply a Cmd line if the
    // part is to be kept.
    return "Manufacturer=Maker\nPartNo=" + partNo + "\n" + commands;
}

// Goes through the parser's overload for an open device, with no file on disk; hostileFiles and
// builtInLists cover the overload that takes a path.
NandPartList ParseText(const QByteArray &text)
{
    NandPartList list;
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    ParseNandPartFile(list, buffer);
    return list;
}

// Part "P" of the given key lines and one command.
NandPartList ParsePartLines(const QByteArray &lines)
{
    // The lines come after "PartNo=P", so a PartNo line among them replaces P if the parser
    // accepts it, and P remains if it does not. The command at the end keeps the part in the list.
    return ParseText(PartText("P", lines + "\nCmd=RESET, RESET, Y, N, N, FF\n"));
}

// Takes byteCount bytes and no more, so one comparison checks both the count and the values.
QByteArray Bytes(const NandCommandRecord &command)
{
    return QByteArray(reinterpret_cast<const char *>(command.bytes), command.byteCount).toHex(' ').toUpper();
}

// The three flags as digits in the order of the line: "100" stands for Y, N, N.
QByteArray Flags(const NandCommandRecord &command)
{
    return QByteArray::number(command.cmdFlag1) + QByteArray::number(command.cmdFlag2) +
           QByteArray::number(command.cmdFlag3);
}

// Empty texts are left out, so the result shows the order of the texts but not their positions:
// "tR, 25, , ," becomes "tR|25".
QByteArray BusyTexts(const NandCommandRecord &command)
{
    QList<QByteArray> texts;
    for (const auto &text : command.busyTexts) {
        if (text[0])
            texts << NandFieldText(text);
    }
    return texts.join('|');
}

} // namespace

// Most tests feed small texts to the parser and compare single fields of the records. The later
// ones read real files: the built-in lists, and the custom file in a temporary documents folder.
class TestNandPartFile : public QObject
{
    Q_OBJECT

private slots:
    void commandLine_data();
    void commandLine();
    void partFields_data();
    void partFields();
    void rowAddressing_data();
    void rowAddressing();
    void partBoundaries();
    void limits();
    void hostileFiles_data();
    void hostileFiles();
    void unreadableFile();
    void builtInLists();
    void vendorTable();
    void customFileSeededOnce();
};

void TestNandPartFile::commandLine_data()
{
    // A full line holds the name, the short name, busy texts in pairs of name and time, three Y/N
    // flags and up to four command bytes in hex. The rows below show how the parser finds its way
    // when items are missing, extra or malformed.
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("shortName");
    QTest::addColumn<QByteArray>("busy");
    QTest::addColumn<QByteArray>("flags");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("page read") << QByteArray("Cmd=PAGE READ, PAGE READ, tR, 25, , , N, N, N, 00, 30")
                               << QByteArray("PAGE READ") << QByteArray("PAGE READ") << QByteArray("tR|25")
                               << QByteArray("000") << QByteArray("00 30");
    QTest::newRow("status") << QByteArray("Cmd=READ STATUS, READ STAT., , , , , Y, N, N, 70")
                            << QByteArray("READ STATUS") << QByteArray("READ STAT.") << QByteArray()
                            << QByteArray("100") << QByteArray("70");
    QTest::newRow("multi plane") << QByteArray(
                                        "Cmd=MULTI PLANE PROGRAM, MP PROG., tDBSY, 1, tPROG, 700, N, Y, N, "
                                        "80, 11, 81, 10")
                                 << QByteArray("MULTI PLANE PROGRAM") << QByteArray("MP PROG.")
                                 << QByteArray("tDBSY|1|tPROG|700") << QByteArray("010")
                                 << QByteArray("80 11 81 10");
    // The busy texts may be missing altogether: an item that is exactly Y or N starts the flags
    // wherever it stands after the short name.
    QTest::newRow("short form") << QByteArray("Cmd=RESET, RESET, Y, N, N, FF") << QByteArray("RESET")
                                << QByteArray("RESET") << QByteArray() << QByteArray("100")
                                << QByteArray("FF");
    // The comma at the end opens one more, empty item, which reads as byte 00.
    QTest::newRow("trailing comma is a byte")
        << QByteArray("Cmd=RESET, RESET, tRST, 500, , , Y, N, N, FF,") << QByteArray("RESET")
        << QByteArray("RESET") << QByteArray("tRST|500") << QByteArray("100") << QByteArray("FF 00");
    // The last item is taken as a byte even though it starts like a flag: "N 31" gives 31h, and
    // the third flag stays 0.
    QTest::newRow("last item always a byte")
        << QByteArray("Cmd=X, X, N, N, N 31") << QByteArray("X") << QByteArray("X") << QByteArray()
        << QByteArray("000") << QByteArray("31");
    QTest::newRow("busy and flags") << QByteArray("Cmd=X, X, tR, 25, , , Y, N, N, 70") << QByteArray("X")
                                    << QByteArray("X") << QByteArray("tR|25") << QByteArray("100")
                                    << QByteArray("70");
    // Small y and n are no flags, so they are kept as busy texts, and the flags start at the
    // capital Y.
    QTest::newRow("flags exact case")
        << QByteArray("Cmd=X, X, y, n, Y, N, N, 70") << QByteArray("X") << QByteArray("X")
        << QByteArray("y|n") << QByteArray("100") << QByteArray("70");
    // The small e is no digit, which leaves 00; 0xE0 gives E0; 1FF is cut to its low byte FF; zz
    // has no digit and gives 00.
    QTest::newRow("hex digits upper case only")
        << QByteArray("Cmd=X, X, N, N, N, e0, 0xE0, 1FF, zz") << QByteArray("X") << QByteArray("X")
        << QByteArray() << QByteArray("000") << QByteArray("00 E0 FF 00");
    // The value starts after the last equals sign of the line, so "A=B=" is dropped and does not
    // become part of the name.
    QTest::newRow("value after last =")
        << QByteArray("Cmd=A=B=PAGE READ, PR, N, N, N, 00") << QByteArray("PAGE READ") << QByteArray("PR")
        << QByteArray() << QByteArray("000") << QByteArray("00");
    // A record has room for four bytes; 05 and 06 are dropped without disturbing the first four.
    QTest::newRow("over four bytes") << QByteArray("Cmd=X, X, N, N, N, 01, 02, 03, 04, 05, 06")
                                     << QByteArray("X") << QByteArray("X") << QByteArray()
                                     << QByteArray("000") << QByteArray("01 02 03 04");
    // Ten busy texts are given and eight kept. The two extra ones are skipped, not stored
    // elsewhere, so the flags and the byte after them are still found.
    QTest::newRow("over eight busy texts")
        << QByteArray("Cmd=X, X, a, b, c, d, e, f, g, h, i, j, Y, N, N, 70") << QByteArray("X")
        << QByteArray("X") << QByteArray("a|b|c|d|e|f|g|h") << QByteArray("100") << QByteArray("70");
    // With a single item the rule that the last one is a byte does not apply: it is the name, and
    // the command has no bytes.
    QTest::newRow("name only") << QByteArray("Cmd=LONE") << QByteArray("LONE") << QByteArray() << QByteArray()
                               << QByteArray("000") << QByteArray();
    // The same text of 100 characters is used as name, short name and busy text, to see that each
    // of the three is cut to 63. It starts with N but is not exactly "N", so it is not read as a
    // flag.
    const QByteArray longName(100, 'N');
    QTest::newRow("texts cut to 63") << QByteArray("Cmd=" + longName + ", " + longName + ", " + longName +
                                                   ", 70")
                                     << QByteArray(63, 'N') << QByteArray(63, 'N') << QByteArray(63, 'N')
                                     << QByteArray("000") << QByteArray("70");
}

void TestNandPartFile::commandLine()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, shortName);
    QFETCH(QByteArray, busy);
    QFETCH(QByteArray, flags);
    QFETCH(QByteArray, bytes);

    // The lines end in CR LF here. A carriage return left on the line would show up in the last
    // item, for instance as "LONE\r" in the row with a name only.
    const NandPartList list = ParseText(PartText("P", line + "\r\n"));
    QCOMPARE(list.partCount, 1);
    // Even a malformed Cmd line has to give one record. The size is checked before front() is
    // used, which would be undefined on an empty vector.
    QCOMPARE(int(list.commands.size()), 1);
    const NandCommandRecord &command = list.commands.front();
    QCOMPARE(NandFieldText(command.name), name);
    QCOMPARE(NandFieldText(command.shortName), shortName);
    QCOMPARE(BusyTexts(command), busy);
    QCOMPARE(Flags(command), flags);
    QCOMPARE(Bytes(command), bytes);
}

void TestNandPartFile::partFields_data()
{
    QTest::addColumn<QByteArray>("lines");
    // Names the member of the part record to compare; partFields turns that member into text, so
    // that numbers, flags and names share one column.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    // An exact "N" means 8 bits and other values mean 16. Neither the case nor a blank after the
    // equals sign is forgiven, as the next two rows show.
    QTest::newRow("X16=N 8-bit") << QByteArray("X16=N") << "busWidth"
                                 << "8";
    QTest::newRow("X16=n 16-bit") << QByteArray("X16=n") << "busWidth"
                                  << "16";
    QTest::newRow("X16= N 16-bit") << QByteArray("X16= N") << "busWidth"
                                   << "16";
    QTest::newRow("SyncMode=N") << QByteArray("SyncMode=N") << "sync"
                                << "0";
    // The whole value is compared, not its first letter, so "No" counts as on.
    QTest::newRow("SyncMode=No") << QByteArray("SyncMode=No") << "sync"
                                 << "1";
    QTest::newRow("StartupDDR=Y") << QByteArray("StartupDDR=Y") << "ddr"
                                  << "1";
    QTest::newRow("Diff_DQS=N") << QByteArray("Diff_DQS=N") << "dqs"
                                << "0";
    QTest::newRow("#CE/RB=4") << QByteArray("#CE/RB=4") << "ce"
                              << "4";
    // A count that is not a number reads as 0, and the part is kept.
    QTest::newRow("#CE/RB=x") << QByteArray("#CE/RB=x") << "ce"
                              << "0";
    QTest::newRow("tREA list") << QByteArray("Param_tREA=1, 20, , ,") << "trea"
                               << "1 20 0 0";
    // A number counts when a comma follows it. Without the comma after 20 only the 1 is stored;
    // the same line with commas, one row up, gives both.
    QTest::newRow("tREA without trailing comma") << QByteArray("Param_tREA=1, 20") << "trea"
                                                 << "1 0 0 0";
    // Texts that are no number become 0 and keep their place, so 7.5 stays the third value. "nan"
    // is refused too, although common number parsers accept it.
    QTest::newRow("tREA not numbers") << QByteArray("Param_tREA=2, abc, 7.5, nan,") << "trea"
                                      << "2 0 7.5 0";
    QTest::newRow("tDQSQ") << QByteArray("Param_tDQSQ=1, 0.5, , ,") << "tdqsq"
                           << "1 0.5 0 0";
    // There is room for four values; the fifth and sixth are dropped.
    QTest::newRow("tDQSQ past four") << QByteArray("Param_tDQSQ=1, 2, 3, 4, 5, 6,") << "tdqsq"
                                     << "1 2 3 4";
    // Blanks on both sides are part of the value. Two of the built-in ONFI names end in a blank,
    // and builtInLists compares them with it.
    QTest::newRow("PartNo untrimmed") << QByteArray("PartNo= ONFI 3.1 ") << "partNo"
                                      << " ONFI 3.1 ";
    QTest::newRow("PartNo after last =") << QByteArray("PartNo=a=b") << "partNo"
                                         << "b";
    QTest::newRow("PartNo cut to 63")
        << QByteArray("PartNo=" + QByteArray(80, 'Q')) << "partNo" << QString(63, 'Q');
    // 62 letters and a two-byte character make 64 bytes. A cut at 63 would split the character, so
    // it is dropped whole and 62 bytes remain.
    QTest::newRow("cut keeps whole UTF-8")
        << QByteArray("PartNo=" + QByteArray(62, 'Q') + "\xC3\xA9") << "partNo" << QString(62, 'Q');
    // A key has to start in the first column. The line is ignored, and the P set by PartText
    // stays.
    QTest::newRow("indented key ignored") << QByteArray(" PartNo=Other") << "partNo"
                                          << "P";
    QTest::newRow("keyword case-sensitive") << QByteArray("partno=Other") << "partNo"
                                            << "P";
    // Unlike "PartNo=a=b", a line that holds its own keyword a second time is ignored as a whole.
    QTest::newRow("keyword repeated later") << QByteArray("PartNo=PartNo=Other") << "partNo"
                                            << "P";
}

void TestNandPartFile::partFields()
{
    QFETCH(QByteArray, lines);
    QFETCH(QString, field);
    QFETCH(QString, expected);

    const NandPartList list = ParsePartLines(lines);
    QCOMPARE(list.partCount, 1);
    const NandPartRecord &part = list.parts.front();
    // Taking the array by reference keeps its length of four in the type. The default number
    // format drops needless zeros, so 1.0 is written as 1 and 0.5 as 0.5.
    const auto values = [](const double(&v)[4]) {
        return QStringLiteral("%1 %2 %3 %4").arg(v[0]).arg(v[1]).arg(v[2]).arg(v[3]);
    };
    // Stays empty when the field name matches none of the branches; no row expects an empty text,
    // so a misspelt name fails the comparison.
    QString actual;
    if (field == "busWidth")
        actual = QString::number(part.busWidth);
    else if (field == "sync")
        actual = QString::number(part.syncInterface);
    else if (field == "ddr")
        actual = QString::number(part.startupDdr);
    else if (field == "dqs")
        actual = QString::number(part.diffDqs);
    else if (field == "ce")
        actual = QString::number(part.ceRbCount);
    else if (field == "trea")
        actual = values(part.tReaValues);
    else if (field == "tdqsq")
        actual = values(part.tDqsqValues);
    else if (field == "partNo")
        actual = QString::fromUtf8(NandFieldText(part.partNumber));
    QCOMPARE(actual, expected);
}

void TestNandPartFile::rowAddressing_data()
{
    // The number of row address cycles follows from the high bit in the range: up to 15 the row
    // fits in two bytes, from 16 on it takes three.
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<int>("cycles");
    QTest::addColumn<QByteArray>("fields");

    QTest::newRow("two cycles") << QByteArray("Row_Addressing=Page, [5:0]\nRow_Addressing=Block, [15:6]") << 2
                                << QByteArray("Page[5:0] Block[15:6]");
    // Bit 16 is the first one outside two address bytes, one past the row above.
    QTest::newRow("16 gives three") << QByteArray("Row_Addressing=Page, [5:0]\nRow_Addressing=Block, [16:6]")
                                    << 3 << QByteArray("Page[5:0] Block[16:6]");
    // Bit 20 in the first line would give three cycles, but the later [15:6] replaces that result.
    // The field with the highest bit therefore has to come last in a list.
    QTest::newRow("last line decides")
        << QByteArray("Row_Addressing=LUN, [20:20]\nRow_Addressing=Block, [15:6]") << 2
        << QByteArray("LUN[20:20] Block[15:6]");
    // Blanks between the digits are passed over when the number is read, 20 here, while the stored
    // text keeps them.
    QTest::newRow("blanks in number")
        << QByteArray("Row_Addressing=LUN, [ 2 0 :20]") << 3 << QByteArray("LUN[ 2 0 :20]");
    // The name and the range are the last two items of the line, whatever comes before them.
    QTest::newRow("earlier items dropped")
        << QByteArray("Row_Addressing=x, y, Page, [5:0]") << 2 << QByteArray("Page[5:0]");
    // A last line whose range cannot be read gives three cycles, even though [5:0] before it would
    // give two by itself. Its text is stored all the same.
    QTest::newRow("no [ stays three") << QByteArray("Row_Addressing=Page, [5:0]\nRow_Addressing=Block, 15:6")
                                      << 3 << QByteArray("Page[5:0] Block15:6");
    QTest::newRow("no : stays three") << QByteArray("Row_Addressing=Page, [5:0]\nRow_Addressing=Block, [15]")
                                      << 3 << QByteArray("Page[5:0] Block[15]");
    QTest::newRow("no number stays three")
        << QByteArray("Row_Addressing=Block, [x:6]") << 3 << QByteArray("Block[x:6]");
    // A single item is the range, and the name stays empty.
    QTest::newRow("range only") << QByteArray("Row_Addressing=[7:0]") << 2 << QByteArray("[7:0]");
    // The name is cut after the letter O. The range is five characters and ten blanks long before
    // the x, so the cut at 15 removes just the x.
    QTest::newRow("texts cut to 15") << QByteArray("Row_Addressing=ABCDEFGHIJKLMNOPQRS, [5:0]          x")
                                     << 2 << QByteArray("ABCDEFGHIJKLMNO[5:0]          ");
    // Eight fields fit. The ninth line has the high bit 30, which would raise the cycles to three
    // if it were read; two cycles show that the line is skipped completely, not just left out of
    // the fields.
    QByteArray nine;
    for (int i = 0; i < 9; ++i)
        nine += "Row_Addressing=F" + QByteArray::number(i) + ", [" + QByteArray::number(i == 8 ? 30 : i) +
                ":0]\n";
    QTest::newRow("ninth line ignored")
        << nine << 2
        << QByteArray("F0[0:0] F1[1:0] F2[2:0] F3[3:0] F4[4:0] F5[5:0] F6[6:0] "
                      "F7[7:0]");
}

void TestNandPartFile::rowAddressing()
{
    QFETCH(QByteArray, lines);
    QFETCH(int, cycles);
    QFETCH(QByteArray, fields);

    const NandPartList list = ParsePartLines(lines);
    QCOMPARE(list.partCount, 1);
    const NandPartRecord &part = list.parts.front();
    QCOMPARE(part.rowAddressCycles, cycles);
    QList<QByteArray> written;
    // Goes over all the field slots and not just the expected ones, so a leftover text in a later
    // slot would be seen. A slot counts as used when either its name or its range is set.
    for (int i = 0; i < NandPartRecord::kMaxRowFields; ++i) {
        if (part.rowFieldName[i][0] || part.rowFieldRange[i][0])
            written << NandFieldText(part.rowFieldName[i]) + NandFieldText(part.rowFieldRange[i]);
    }
    QCOMPARE(written.join(' '), fields);
}

// Parts without commands vanish; fields a part omits carry over from the
// part read before; row fields start afresh with every part.
void TestNandPartFile::partBoundaries()
{
    // The first two lines have to be ignored: one has no key, the other an indented one. The
    // middle part has a row line but no command, which is what makes it disappear.
    const NandPartList list =
        ParseText("note line\r\n"
                  " Manufacturer=Ignored\r\n"
                  "Manufacturer=First\r\nPartNo=A\r\nX16=N\r\nParam_tREA=1, 20, , ,\r\n"
                  "Row_Addressing=Page, [5:0]\r\nRow_Addressing=Block, [16:6]\r\n"
                  "Cmd=PAGE READ, PAGE READ, tR, 25, , , N, N, N, 00, 30\r\n"
                  "Cmd=RESET, RESET, Y, N, N, FF\r\n\r\n"
                  "Manufacturer=NoCommands\r\nPartNo=B\r\nRow_Addressing=LUN, [20:20]\r\n"
                  "Manufacturer=Third\r\nPartNo=C\r\n"
                  "Cmd=READ STATUS, READ STAT., , , , , Y, N, N, 70\r\n");
    QCOMPARE(list.partCount, 2);
    QCOMPARE(int(list.parts.size()), 2);
    // The counts belong to the parts that were kept; the dropped part leaves no zero between them.
    QCOMPARE(list.partCommandCounts, (std::vector<int>{2, 1}));
    QCOMPARE(int(list.commands.size()), 3);
    QCOMPARE(NandFieldText(list.parts[0].manufacturer), QByteArray("First"));
    QCOMPARE(NandFieldText(list.parts[1].manufacturer), QByteArray("Third"));
    QCOMPARE(NandFieldText(list.parts[1].partNumber), QByteArray("C"));
    // Carried over from "First" (and the dropped part's row line is gone).
    QCOMPARE(list.parts[1].busWidth, 8);
    QCOMPARE(list.parts[1].tReaValues[1], 20.0);
    QCOMPARE(list.parts[1].rowAddressCycles, 3);
    QCOMPARE(list.parts[1].rowFieldName[0][0], '\0');
    // The commands of all parts lie in one vector, and a part's offset is the sum of the counts
    // before it: 2 for the second part.
    QCOMPARE(list.CommandOffset(1), 2);
    QCOMPARE(NandFieldText(list.commands[size_t(list.CommandOffset(1))].name), QByteArray("READ STATUS"));
    // An index past the last part gives the total number of commands, so a loop starting there
    // finds nothing to read.
    QCOMPARE(list.CommandOffset(5), 3);

    // A second parse into the same list starts from nothing.
    NandPartList reused = list;
    QBuffer buffer;
    buffer.setData(PartText("Z"));
    buffer.open(QIODevice::ReadOnly);
    ParseNandPartFile(reused, buffer);
    QCOMPARE(reused.partCount, 1);
    QCOMPARE(int(reused.commands.size()), 1);
    // Fields carry over from part to part within one parse, but not from the parse before: the
    // list held a width of 8, and the new part, with no X16 line, has 0.
    QCOMPARE(reused.parts[0].busWidth, 0);
}

void TestNandPartFile::limits()
{
    QByteArray text;
    // Parts are numbered from P0, so P64 as the last one kept means 65 parts. The first ones stay
    // and the later ones are dropped together with their commands.
    for (int p = 0; p < 70; ++p)
        text += PartText("P" + QByteArray::number(p));
    NandPartList list = ParseText(text);
    QCOMPARE(list.partCount, NandPartList::kMaxParts);
    QCOMPARE(int(list.commands.size()), NandPartList::kMaxParts);
    QCOMPARE(NandFieldText(list.parts.back().partNumber), QByteArray("P64"));

    QByteArray commands;
    for (int c = 0; c < 300; ++c)
        commands += "Cmd=C" + QByteArray::number(c) + ", C, N, N, N, 00\n";
    // The surplus commands of the first part must not spill into the second. Its RESET therefore
    // has to lie directly behind the last command kept, at index kMaxPartCommands.
    list = ParseText(PartText("Many", commands) + PartText("Next"));
    QCOMPARE(list.partCount, 2);
    QCOMPARE(list.partCommandCounts, (std::vector<int>{NandPartList::kMaxPartCommands, 1}));
    QCOMPARE(int(list.commands.size()), NandPartList::kMaxPartCommands + 1);
    QCOMPARE(NandFieldText(list.commands[size_t(NandPartList::kMaxPartCommands)].name), QByteArray("RESET"));
}

void TestNandPartFile::hostileFiles_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("parts");
    QTest::addColumn<QByteArray>("lastPartNo");
    QTest::addColumn<int>("commands");

    QByteArray binary(70000, '\0');
    // 131 is odd, so each run of 256 bytes holds every byte value once, with line ends and NULs
    // among them.
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 131 + 7) & 0xFF);
    QTest::newRow("binary") << binary << 0 << QByteArray() << 0;
    // The line feed in between puts the maker key in the first column of a line; the part after
    // the noise has to be read normally.
    QTest::newRow("binary then a part") << binary + "\n" + PartText("After") << 1 << QByteArray("After") << 1;
    QTest::newRow("empty") << QByteArray() << 0 << QByteArray() << 0;
    QTest::newRow("no newline at end")
        << QByteArray("Manufacturer=M\nPartNo=P\nCmd=RESET, RESET, Y, N, N, FF") << 1 << QByteArray("P") << 1;
    QTest::newRow("LF and CR LF mixed")
        << QByteArray("Manufacturer=M\r\nPartNo=P\nCmd=RESET, RESET, Y, N, N, FF\r\n") << 1 << QByteArray("P")
        << 1;
    // 3 MiB without a line end, to be read to the end without finding a part.
    QTest::newRow("one huge line") << QByteArray(3 * 1024 * 1024, 'x') << 0 << QByteArray() << 0;
    // A key beyond the cut of an overlong line is still inside that line.
    QByteArray overlong;
    // The padding runs over eleven lengths around 65,536. If the rest of a cut line were taken as
    // a new line, one of them would put "Cmd=" at its start and the command count would rise above
    // 1.
    for (int pad = 65530; pad <= 65540; ++pad)
        overlong += QByteArray(pad, 'y') + "Cmd=Q, Q, N, N, N, 11\n";
    QTest::newRow("keys past an overlong line's cut")
        << PartText("A") + overlong << 1 << QByteArray("A") << 1;
    // After the 200,000 characters, reading has to resume at the next real line, or the maker line
    // of part B would be lost.
    QTest::newRow("huge line between parts")
        << PartText("A") + "PartNo=" + QByteArray(200000, 'y') + "\nManufacturer=B\nPartNo=B\n" +
               "Cmd=RESET, RESET, Y, N, N, FF\n"
        << 2 << QByteArray("B") << 2;
    // In UTF-16 a zero byte follows each letter of these keys, so none of them matches and the
    // file gives no part.
    QTextCodec *utf16 = QTextCodec::codecForName("UTF-16LE");
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFE") + utf16->fromUnicode(QString::fromLatin1(PartText("U")))
                            << 0 << QByteArray() << 0;
    // The length is given because the constructor would otherwise stop at the NUL. The whole text
    // is 48 bytes long, and the value ends at the NUL, leaving "A".
    QTest::newRow("NUL inside value")
        << QByteArray("Manufacturer=M\nPartNo=A\0B\nCmd=X, X, N, N, N, 00\n", 48) << 1 << QByteArray("A")
        << 1;
    // Commands before the first maker line make a part of empty fields.
    QTest::newRow("only separators") << QByteArray("Cmd=,,,,,,,,,,,,,,,,\nManufacturer=\nCmd=\n") << 2
                                     << QByteArray() << 2;
}

void TestNandPartFile::hostileFiles()
{
    QFETCH(QByteArray, text);
    QFETCH(int, parts);
    QFETCH(QByteArray, lastPartNo);
    QFETCH(int, commands);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath("parts.txt"));
    // Opened without text mode, so the bytes reach the disk unchanged. The file is closed before
    // parsing, so that nothing is left in the write buffer.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();

    NandPartList list;
    QVERIFY(ParseNandPartFile(list, file.fileName()));
    QCOMPARE(list.partCount, parts);
    // These checks hold for whatever input: one count for each part, and counts that add up to the
    // commands stored. CommandOffset relies on both.
    QCOMPARE(int(list.partCommandCounts.size()), parts);
    int counted = 0;
    for (int count : list.partCommandCounts)
        counted += count;
    QCOMPARE(int(list.commands.size()), counted);
    QCOMPARE(counted, commands);
    // With no parts there is no last one, and back() on an empty vector is undefined.
    if (parts > 0)
        QCOMPARE(NandFieldText(list.parts.back().partNumber), lastPartNo);
}

void TestNandPartFile::unreadableFile()
{
    QTemporaryDir dir;
    // The list starts with a part in it, to show that a failed read empties it and does not leave
    // the old parts standing.
    NandPartList list = ParseText(PartText("Old"));
    // Has to be announced before the call. QtTest also fails the test if the message does not
    // come, so this checks the warning as well.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("NAND part list .*missing\\.txt.* not read"));
    QVERIFY(!ParseNandPartFile(list, dir.filePath("missing.txt")));
    QCOMPARE(list.partCount, 0);
    QVERIFY(list.parts.empty());
    QVERIFY(list.commands.empty());

    // A folder cannot be read as a list either.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("NAND part list .* not read"));
    // The call may report failure or succeed with nothing read; in both cases the warning has to
    // come and the list has to be empty.
    QVERIFY(!ParseNandPartFile(list, dir.path()) || list.partCount == 0);
    QCOMPARE(list.partCount, 0);
}

// Every built-in list as the program reads it, against the figures the
// lists are made to: parts in order, command lines, the largest part, the
// synchronous parts and the one fully given example part.
void TestNandPartFile::builtInLists()
{
    // In vendor order, like the names below and the index NandPartListPath takes. They add up to
    // the 136 parts checked at the end.
    const int expectedParts[] = {11, 9, 18, 25, 16, 10, 1, 20, 23, 3};
    const char *makers[] = {"Hynix",   "Intel",   "Micron",   "Samsung",  "ST",
                            "Toshiba", "Winbond", "Macronix", "Spansion", "ONFI"};
    int parts = 0, commands = 0, maxCommands = 0, maxBusy = 0, sync = 0;
    for (int vendor = 0; vendor < kCustomNandVendor; ++vendor) {
        const QString path = NandPartListPath(vendor);
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QByteArray raw = file.readAll();
        // As many line feeds as CR LF pairs means that no line ends in a bare line feed.
        QCOMPARE(raw.count('\n'), raw.count("\r\n"));
        QVERIFY(!raw.startsWith("Manufacturer="));

        NandPartList list;
        QVERIFY(ParseNandPartFile(list, path));
        QCOMPARE(list.partCount, expectedParts[vendor]);
        // Counts the lines starting with the key in the raw file, independently of the parser, so
        // a command dropped by a limit or a misread line would show.
        QCOMPARE(raw.count("\nCmd="), qsizetype(list.commands.size()));
        parts += list.partCount;
        commands += int(list.commands.size());
        if (vendor == 8)
            QCOMPARE(int(list.commands.size()), 701);
        for (int k = 0; k < list.partCount; ++k) {
            const NandPartRecord &part = list.parts[size_t(k)];
            // This is the maker as written in the list, which can differ from the name shown:
            // index 8 is Spansion here and Cypress(Spansion) in NandVendorName.
            QCOMPARE(NandFieldText(part.manufacturer), QByteArray(makers[vendor]));
            const int count = list.partCommandCounts[size_t(k)];
            maxCommands = qMax(maxCommands, count);
            int busy = 0;
            for (int c = list.CommandOffset(k); c < list.CommandOffset(k) + count; ++c) {
                const NandCommandRecord &command = list.commands[size_t(c)];
                QVERIFY(command.byteCount >= 1 && command.byteCount <= 4);
                // Texts 0 and 2 are the names of the two busy periods and texts 1 and 3 their
                // times, so a command adds 0, 1 or 2 to its part's count.
                busy += (command.busyTexts[0][0] != 0) + (command.busyTexts[2][0] != 0);
            }
            maxBusy = qMax(maxBusy, busy);
            // A part is synchronous exactly when its first tDQSQ value is not 0, so the two keys
            // of a list have to agree.
            QCOMPARE(part.syncInterface, part.tDqsqValues[0] != 0.0);
            sync += part.syncInterface;
            QVERIFY(part.rowAddressCycles == 2 || part.rowAddressCycles == 3);
            // Also catches a list whose first part has no X16 line, since the width would then
            // still be 0.
            QVERIFY(part.busWidth == 8 || part.busWidth == 16);
        }
    }
    // Totals over the ten lists, with the largest part in commands and in busy periods. A change
    // to a built-in list has to be followed here.
    QCOMPARE(parts, 136);
    QCOMPARE(commands, 2861);
    QCOMPARE(maxCommands, 43);
    QCOMPARE(maxBusy, 39);
    QCOMPARE(sync, 13);

    NandPartList hynix;
    ParseNandPartFile(hynix, NandPartListPath(0));
    QCOMPARE(NandFieldText(hynix.parts.front().partNumber), QByteArray("HY27SF081G2A"));

    NandPartList winbond;
    ParseNandPartFile(winbond, NandPartListPath(6));
    const NandPartRecord &w = winbond.parts.front();
    QCOMPARE(NandFieldText(w.partNumber), QByteArray("W29N01GV"));
    QCOMPARE(w.ceRbCount, 1);
    QCOMPARE(w.busWidth, 8);
    QVERIFY(!w.syncInterface && !w.startupDdr && !w.diffDqs);
    QCOMPARE(w.tReaValues[0], 1.0);
    QCOMPARE(w.tReaValues[1], 20.0);
    QCOMPARE(w.tDqsqValues[0], 0.0);
    // Two cycles follow from the high bit 15 of the Block range checked below.
    QCOMPARE(w.rowAddressCycles, 2);
    QCOMPARE(NandFieldText(w.rowFieldName[1]), QByteArray("Block"));
    QCOMPARE(NandFieldText(w.rowFieldRange[1]), QByteArray("[15:6]"));
    // The count together with the first and the last command shows that the part was read from end
    // to end.
    QCOMPARE(winbond.partCommandCounts.front(), 21);
    QCOMPARE(NandFieldText(winbond.commands.front().name), QByteArray("PAGE READ"));
    QCOMPARE(Bytes(winbond.commands.front()), QByteArray("00 30"));
    QCOMPARE(NandFieldText(winbond.commands.back().name), QByteArray("OTP DATA READ"));
    QCOMPARE(Bytes(winbond.commands.back()), QByteArray("AF 30"));

    NandPartList onfi;
    ParseNandPartFile(onfi, NandPartListPath(9));
    // The first two names end in a blank, which the parser keeps; a comparison without it would
    // fail.
    const QByteArray onfiNames[] = {"ONFI 4.0 ", "ONFI 3.1 ", "ONFI 2.0"};
    const double tdqsq[] = {0.5, 0.85, 1.3};
    for (int k = 0; k < 3; ++k) {
        const NandPartRecord &part = onfi.parts[size_t(k)];
        QCOMPARE(NandFieldText(part.partNumber), onfiNames[k]);
        QVERIFY(part.syncInterface && part.startupDdr);
        // The first two parts have the differential strobe set, the third does not.
        QCOMPARE(part.diffDqs, k < 2);
        QCOMPARE(part.tReaValues[1], 16.0);
        QCOMPARE(part.tDqsqValues[1], tdqsq[k]);
        QCOMPARE(NandFieldText(part.rowFieldRange[2]), QByteArray("[20:20]"));
        // Bit 20 in the third field is beyond two address bytes, hence three cycles.
        QCOMPARE(part.rowAddressCycles, 3);
    }
}

void TestNandPartFile::vendorTable()
{
    QCOMPARE(NandVendorName(0), QStringLiteral("Hynix"));
    QCOMPARE(NandVendorName(8), QStringLiteral("Cypress(Spansion)"));
    // Index 10 is the custom list, the last valid one. Indexes on either side of the range give
    // empty texts, both for the name and for the path.
    QCOMPARE(NandVendorName(10), QStringLiteral("Custom"));
    QVERIFY(NandVendorName(-1).isEmpty());
    QVERIFY(NandVendorName(11).isEmpty());
    QCOMPARE(NandPartListPath(8), QStringLiteral(":/Text/res/Text/Spansion.txt"));
    QVERIFY(NandPartListPath(-1).isEmpty());
    QVERIFY(NandPartListPath(11).isEmpty());
    // The lists' older spelling with doubled separators names the same file.
    NandPartList list;
    QVERIFY(ParseNandPartFile(list, QStringLiteral("://Text//res//Text//Winbond.txt")));
    QCOMPARE(list.partCount, 1);
}

// The custom list is the working directory's copy, seeded from the installed
// file when missing and never overwritten after.
void TestNandPartFile::customFileSeededOnce()
{
    QTemporaryDir documents;
    QVERIFY(documents.isValid());
    // Declared before the guard, so it is destroyed after it: the override is taken back while the
    // string it points to still exists.
    const QString location = documents.path();
    setDocumentsLocationOverride(&location);
    // A failed check returns from the test at once; the guard then still resets the override, so
    // that later tests do not work in a deleted folder.
    const auto restore = qScopeGuard([] { setDocumentsLocationOverride(nullptr); });

    const QString working = GetWorkingDirectory() + "VxNFCustom.txt";
    // Makes sure the override took effect before anything is written, so the test does not touch
    // the user's own custom list.
    QVERIFY(working.startsWith(location));
    QFile installed(NandInstalledCustomPartFilePath());
    QVERIFY2(installed.open(QIODevice::ReadOnly), qPrintable(installed.fileName()));
    const QByteArray shipped = installed.readAll();
    // Installed read-only, as a program folder is.
    const QFile::Permissions installedPermissions = installed.permissions();
    // A plain file copy takes over the permissions of its source. With the source read-only, the
    // check for WriteOwner below shows that the seeded copy is made writable for the user.
    QVERIFY(installed.setPermissions(QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther));
    const auto restoreInstalled = qScopeGuard([&] { installed.setPermissions(installedPermissions); });

    // Asking for the path is what seeds the file: when the call returns, the copy can be opened
    // and holds the shipped bytes.
    QCOMPARE(NandPartListPath(kCustomNandVendor), working);
    QFile copy(working);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), shipped);
    copy.close();
    QVERIFY(QFileInfo(working).permissions() & QFile::WriteOwner);
    NandPartList list;
    QVERIFY(ParseNandPartFile(list, working));
    QCOMPARE(list.partCount, 1);
    QCOMPARE(NandFieldText(list.parts.front().manufacturer), QByteArray("Custom"));

    // The user's edits stay.
    QFile edited(working);
    QVERIFY(edited.open(QIODevice::WriteOnly | QIODevice::Truncate));
    edited.write(PartText("Edited"));
    edited.close();
    // The path is asked for again after the edit. Had the file been seeded a second time, the
    // shipped part would be back in place of "Edited".
    QVERIFY(ParseNandPartFile(list, NandCustomPartFilePath()));
    QCOMPARE(list.partCount, 1);
    QCOMPARE(NandFieldText(list.parts.front().partNumber), QByteArray("Edited"));
}

LUMIDEX_TEST_MAIN(TestNandPartFile)
#include "TestNandPartFile.moc"
