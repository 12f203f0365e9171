// The NAND decoder over bus cycles in the record notation, fed in the
// decode modes 3, 2, 1 and 0: command rows named after the part, status
// and busy texts, commands over several transactions, chip enables, VCC
// readings, erase statistics, and hostile traffic.

#include "TestSuites.h"

#include "NANDDecoderFixture.h"
#include "ProtocolBusFixture.h"

#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/PacketDetailText.h"
#include "protocol/nand/core/NANDLayout.h"
#include "protocol/nand/core/cNANDParam.h"
#include "protocol/nand/core/cNANDFilter.h"

#include <QtTest>

using Edit = std::function<void(NandDecoderSettings &)>;
// Lets QtTest carry a std::function in a data column. A default-built Edit is empty and stands for
// unchanged settings, so rows() tests it before the call; calling an empty std::function throws
// std::bad_function_call.
Q_DECLARE_METATYPE(Edit)

class TestNANDDecoder : public QObject
{
    Q_OBJECT
private slots:
    // QtTest pairs a slot with its data by name: rows_data() fills the table and rows() then runs
    // once for each row of it. Renaming one without the other breaks the pair.
    void rows_data();
    void rows();
    void throughTheModuleRow();
    void detailOfAReopenedPage();
    void eraseStatistics_data();
    void eraseStatistics();
    void settingsTakenAtTheStart();
    void boundedLists_data();
    void boundedLists();
    void hostileWords();
    void packetDetail_data();
    void packetDetail();
};

// Goes through the ProtocolModule_ calls and the module's own parameter block, where most tests
// here drive the decoder directly through NANDDecoderFixture.
void TestNANDDecoder::throughTheModuleRow()
{
    // The program's row: the default part's list names the commands, the
    // module's statistics count them, its filter and detail are the
    // decoder's.
    ProtocolBusFixture bus(NANDLayout::kReportedId);
    QVERIFY(bus.selected);
    // The notation's words are written in ticks of kNandTickRate, so the module gets the same rate
    // before the first word is decoded.
    bus.module.Param()->SetSampleRate(NANDRecordNotation::kNandTickRate);
    const QByteArray words = NANDRecordNotation::Words("C 70 D E0 ; C 60 A 40 A 00 A 00 ; C D0 ; C 3A");
    // All the words go in with one call in mode 3. The empty call in mode 0 ends the run, and rows
    // and statistics are read after that.
    ProtocolModule_Decode(&bus.module, reinterpret_cast<const quint8 *>(words.constData()), words.size(), 3);
    ProtocolModule_Decode(&bus.module, nullptr, 0, 0);
    QStringList names;
    // A record holds a numeric code in its command column, and the text is looked up from it. The
    // blank in front of BLOCK ERASE #2 belongs to the name and sets a following byte off from its
    // first one.
    for (const PAReportRecord &r : bus.store.records)
        names << ProtocolModule_CodeName(&bus.module, r.values[NANDLayout::CommandField].toLongLong());
    QCOMPARE(names, (QStringList{"READ STATUS (70)", "BLOCK ERASE #1(60)", " BLOCK ERASE #2(D0)",
                                 "Unknown Cmd(3A)"}));
    StatRowList rows;
    QVERIFY(bus.module.Stat()->Snapshot(&rows));
    // The sizes are checked before the indexing below, since a failed QCOMPARE leaves the
    // function. Four rows give three children, because 60h and D0h are two rows of one command and
    // are counted together.
    QCOMPARE(rows.size(), size_t(1));
    QCOMPARE(rows[0].Name(), QStringLiteral("NAND Flash"));
    QCOMPARE(rows[0].children.size(), size_t(3));
    QCOMPARE(rows[0].children[1].Name(), QStringLiteral("  BLOCK ERASE(60h-D0h)"));
    QVERIFY(dynamic_cast<cNANDFilter *>(bus.module.Filter()));
}

// Writes the settings straight into the parameter block by offset, decodes nothing, and asks for
// the detail of a row built by hand.
void TestNANDDecoder::detailOfAReopenedPage()
{
    // A page opened from its file has its settings but no capture: the
    // detail names the row fields from the settings all the same.
    using namespace NANDLayout;
    ProtocolBusFixture bus(kReportedId);
    QVERIFY(bus.selected);
    auto *param = dynamic_cast<cNANDParam *>(bus.module.Param());
    QVERIFY(param);
    param->SetByte(kRowAddrDetailsOffset, 1);
    param->SetInt(kRowCyclesOffset, 2);
    // Each map entry is four bytes: the field number in the high half, the position inside the
    // field in the low half. Two row cycles give 16 bits, so bits 0 to 5 become field 0, positions
    // 0 to 5, and bits 6 to 15 become field 1, positions 0 to 9. Bit 7, for example, is stored as
    // 10001h.
    for (int i = 0; i < 16; ++i)
        param->SetInt(kRowBitMapOffset + 4 * i, i < 6 ? i : (1 << 16) | (i - 6));
    const QByteArray page("Page"), block("Block");
    for (int i = 0; i < page.size(); ++i)
        param->SetByte(kRowFieldNameOffset + i, quint8(page[i]));
    // The names lie in slots of kRowFieldTextSize bytes, and the field number in the map picks the
    // slot. Block is field 1 and so starts one slot further on.
    for (int i = 0; i < block.size(); ++i)
        param->SetByte(kRowFieldNameOffset + kRowFieldTextSize + i, quint8(block[i]));
    PAReportRecord row;
    // 0106h splits by the map above into its low six bits, 06h, and 0106h >> 6 = 4. The second
    // field is ten bits wide, hence the three digits of 004h.
    row.values[cPANAND_FWData::RowValue] = MakeRawDataNumber(3, 0x0106);
    // Six bytes stand in front of the data: 03, the row address as four bytes with the high one
    // first, and 01. The data proper is AA BB.
    QByteArray data = QByteArray::fromHex("030000010601AABB");
    row.values[cPANAND_FWData::DataValue] = data;
    QString detail;
    QVERIFY(ProtocolModule_PacketDetail(&bus.module, row, cPANAND_FWData::DataValue, &detail, 0));
    // The detail is rich text, so it is made plain before the search. The line break in the first
    // two patterns demands that each field starts a line of its own.
    const QString plain = RichTextToPlain(detail);
    QVERIFY2(plain.contains(QLatin1String("\n[5:0]Page = 06h")), qPrintable(plain));
    QVERIFY2(plain.contains(QLatin1String("\n[15:6]Block = 004h")), qPrintable(plain));
    QVERIFY2(plain.contains(QLatin1String("AA BB")), qPrintable(plain));
}

// A tree line is the row's name, a colon and its count, with one blank of indent for each level.
// Further blanks come from the names themselves: BLOCK ERASE brings two of its own and so stands
// behind three. The root carries -1 in place of a count.
void TestNANDDecoder::eraseStatistics_data()
{
    QTest::addColumn<QString>("notation");
    QTest::addColumn<QStringList>("tree");
    // The Block Address row counts different blocks, not erases: three erases on 40h, 40h and 80h
    // give 2 there, while the two rows below it add up to 3.
    QTest::newRow("three erases on two blocks: the command counts 3, the blocks 2 and 1")
        << "C 60 A 40 A 00 A 00 ; C D0 busy=3 ; C 60 A 40 A 00 A 00 ; C D0 ; C 60 A 80 A 00 A 00 ; C D0 ; C 70 "
           "D E0"
        << QStringList{"NAND Flash:-1",      "   BLOCK ERASE(60h-D0h):3", "    Block Address:2",
                       "   000040h:2",       "   000080h:1",              "   READ STATUS(70h):1"};
    // A block is counted for each address given, not for each finished command, so one command
    // leaves 1 on its own row and 2 on block 40h.
    QTest::newRow("a two-plane erase naming one block twice: that block counts 2")
        << "C 60 A 40 A 00 A 00 ; C 60 A 40 A 00 A 00 ; C D0 ; C 70 D E0"
        << QStringList{"NAND Flash:-1", "   TWO-PLANE ERASE(60h-60h-D0h):1", "    Block Address:1", "   000040h:2",
                       "   READ STATUS(70h):1"};
    // Nothing follows the D0 here, so the command has to reach the statistics through the end of
    // the run.
    QTest::newRow("a two-plane erase on two blocks: each counts 1")
        << "C 60 A 40 A 00 A 00 ; C 60 A 80 A 00 A 00 ; C D0"
        << QStringList{"NAND Flash:-1", "   TWO-PLANE ERASE(60h-60h-D0h):1", "    Block Address:2", "   000040h:1",
                       "   000080h:1"};
}

void TestNANDDecoder::eraseStatistics()
{
    QFETCH(QString, notation);
    QFETCH(QStringList, tree);
    NandDecoderSettings s = NandTestSettings();
    // This command shares its first byte with BLOCK ERASE, so a 60h alone does not tell which of
    // the two it is; the next command byte, 60h or D0h, decides. It is added before the fixture is
    // built from the settings.
    s.commands.push_back(NandTestCommand("TWO-PLANE ERASE", {0x60, 0x60, 0xD0}));
    NANDDecoderFixture f(s);
    f.Rows(notation);
    StatRowList rows;
    f.stat->Snapshot(&rows);
    QStringList out;
    // Lists a row ahead of its children, so the flat list keeps the tree's order. The
    // std::function gives the lambda a name it can call itself by, and it captures itself by
    // reference, which holds as long as it is called inside this scope.
    std::function<void(const StatRowList &, QString)> walk = [&](const StatRowList &list, QString indent) {
        for (const PTC_STAT &r : list) {
            out << indent + r.Name() + ':' + QString::number(r.transactions);
            walk(r.children, indent + ' ');
        }
    };
    walk(rows, QString());
    QCOMPARE(out, tree);
}

// Splits one run over two Decode calls and changes the fixture's settings between them.
void TestNANDDecoder::settingsTakenAtTheStart()
{
    // The page writes the busy options while the run goes on: the run keeps
    // the limits it started with.
    NANDDecoderFixture f;
    const QByteArray words =
        NANDRecordNotation::Words("C 80 A 00 A 00 A 40 A 00 A 00 D AA ; C 10 busy=2.4 ; C 70 D E0");
    // Eight bytes are enough to start the run but far too few to reach the 10h or its busy period,
    // so what the changed settings could affect is decoded after the change.
    const QByteArray first = words.left(8);
    const QByteArray rest = words.mid(8);
    f.decoder->Decode(reinterpret_cast<const quint8 *>(first.constData()), first.size(), 3);
    // Either change would spoil the expected row if the run took it up: without the busy options
    // there is no limit to violate, and with ignoreRb there are no busy rows.
    f.settings.busyOptions.clear();
    f.settings.ignoreRb = true;
    f.decoder->Decode(reinterpret_cast<const quint8 *>(rest.constData()), rest.size(), 1);
    f.decoder->Decode(nullptr, 0, 0);
    QStringList out;
    for (const PAReportRecord &r : f.store.records)
        out << f.RowText(r);
    // The program's 10h is followed by busy from 90 to 2490 ns, 2.40 us against the starting limit
    // of 1 us.
    QVERIFY2(out.contains("2490|1|    BUSY END|||||tPROG = 2.40us Violation(1us)|07"),
             qPrintable(out.join('\n')));
}

// Each row gives traffic that could grow a list without end, the highest number of rows it may
// produce, and a text that at least one row has to contain.
void TestNANDDecoder::boundedLists_data()
{
    QTest::addColumn<QString>("notation");
    QTest::addColumn<int>("rowsAtMost");
    QTest::addColumn<QString>("shown");
    // The number after the dots counts the transaction's cycles with the command byte among them:
    // 18 data cycles elsewhere in this file show as 19. The limit of 32768 is thus the 30h and
    // 32,767 data cycles, and the rest of the 40,000 must fit in the few rows left.
    QString storm = "C 00 A 00 A 00 A 05 A 00 A 00 ; C 30";
    for (int i = 0; i < 40000; ++i)
        storm += " D 5A";
    QTest::newRow("a transaction of 40,000 cycles is closed at the limit")
        << storm << 8 << "|1| PAGE READ #2(30)|||5A5A5A5A..32768|";
    QString latches = "C 90";
    for (int i = 0; i < 200; ++i)
        latches += " A 01";
    QTest::newRow("200 latch cycles in one transaction") << latches << 400 << "|1|READ ID (90)||01|";
    QString unknown;
    // Cycles through twelve opcodes in three runs of four: 3Ah to 3Dh, 8Fh to 92h and E4h to E7h.
    // The products divide as whole numbers: for i = 5 the sum is 3Ah + 2 * 256 / 3 + 1 = 3Ah + AAh
    // + 1 = E5h.
    for (int i = 0; i < 300; ++i)
        unknown += QString::asprintf(" C %02X A 00", 0x3A + (i % 3) * 0x100 / 3 + i / 3 % 4);
    QTest::newRow("300 unknown opcodes") << unknown << 2000 << "Unknown Cmd(3A)";
    // 60h and 3Ah are the first two bytes of the MULTI ERASE that boundedLists() adds, so the
    // decoder holds them while it waits for D0h. The 3,000 status reads in between do not end that
    // wait but pile up behind it.
    QString interleaved = "C 60 A 40 A 00 A 00 ; C 3A";
    for (int i = 0; i < 3000; ++i)
        interleaved += " C 70 D 80";
    interleaved += " C D0";
    // Past the room for held transactions the command is shown unrecognised.
    QTest::newRow("a held command interleaved with endless status reads")
        << interleaved << 20000 << "|1|Unknown Cmd(D0)||||||01";
}

void TestNANDDecoder::boundedLists()
{
    QFETCH(QString, notation);
    QFETCH(int, rowsAtMost);
    QFETCH(QString, shown);
    NandDecoderSettings s = NandTestSettings();
    // With 60h as its first byte, this command leaves a 3Ah that comes without a held 60h unknown,
    // as the row of unknown opcodes expects.
    s.commands.push_back(NandTestCommand("MULTI ERASE", {0x60, 0x3A, 0xD0}));
    NANDDecoderFixture f(s);
    const QStringList rows = f.Rows(notation);
    QVERIFY(!rows.isEmpty());
    QVERIFY2(rows.size() <= rowsAtMost, qPrintable(QString::number(rows.size())));
    // A failure prints the first twelve rows, as a table may run to thousands.
    QVERIFY2(!rows.filter(shown).isEmpty(), qPrintable(rows.mid(0, 12).join('\n')));
    // The names stay readable: an unknown byte shows itself.
    for (const QString &row : rows)
        QVERIFY2(!row.contains("%1"), qPrintable(row));
}

void TestNANDDecoder::hostileWords()
{
    // Seeded random words: any mix of cycles, edges, readings and marks.
    NandDecoderSettings s = NandTestSettings();
    // Turns on the further chip enables, the trigger mark and the removal of status polls, so that
    // the random words also reach the code behind these options.
    s.ce2On = s.ce34On = s.triggerOn = s.removeReadStatus = true;
    NANDDecoderFixture f(s);
    QByteArray words;
    // The fixed seed gives the same words in each run, so a failure can be repeated. The product
    // below wraps modulo 2^32, which is defined for unsigned numbers.
    quint32 seed = 7;
    for (int i = 0; i < 200000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        NANDRecordNotation::NandWord(words, seed);
    }
    f.Run(words);
    // No particular rows can be expected from random words. What counts is that the decoder gets
    // through them and still stores something.
    QVERIFY(f.store.records.size() > 0);
}

void TestNANDDecoder::packetDetail_data()
{
    QTest::addColumn<int>("rowCycles");
    QTest::addColumn<QString>("detail");
    // The detail sets a wider gap after the eighth byte and leaves a blank behind the last one;
    // the comparison is exact, so both belong to the expected text.
    const QString data = "AA BB CC DD EE FF 00 11    22 ";
    QTest::newRow("three cycles: block and page fields")
        << 3 << QString("03 02 01\nRow Address\n[5:0]Page = 01h\n[23:6]Block = 00C08h\n\n" + data);
    // The address value holds three bytes, so the text stays the same as with three cycles
    // although the count is read as 4.
    QTest::newRow("a row-cycle count out of range reads as 4")
        << 9 << QString("03 02 01\nRow Address\n[5:0]Page = 01h\n[23:6]Block = 00C08h\n\n" + data);
}

void TestNANDDecoder::packetDetail()
{
    QFETCH(int, rowCycles);
    QFETCH(QString, detail);
    NandDecoderSettings s;
    s.rowAddrDetails = true;
    s.rowCycles = rowCycles;
    // Field 0 takes the first six entries and field 1 the other eighteen. The positions in the low
    // half count down here, from 5 to 0 and from 17 to 0.
    for (int i = 0; i < 24; ++i)
        s.rowBitMap[size_t(i)] = (i < 6 ? 0 : 1) << 16 | (i < 6 ? 5 - i : 23 - i);
    s.rowFieldNames = QStringList{"Page", "Block"};
    PAReportRecord row;
    // After the leading 05 comes the address 030201h. Its low six bits are 01h, and 030201h >> 6 =
    // C08h, shown with five digits because the field has 18 bits.
    row.values[cPANAND_FWData::RowValue] = QByteArray::fromHex("05030201");
    row.values[cPANAND_FWData::DataValue] = QByteArray::fromHex("030003020101AABBCCDDEEFF001122");
    QCOMPARE(cPANAND_FWData::PacketDetail(s, row, cPANAND_FWData::DataValue), detail);
}

// An expected row reads: time in ns, chip enables, command, row address, column address, data,
// frequency, information, and the colour in hex. The first cycle stands at 10 and a plain cycle
// takes 10 ns, so the times can be worked out from the notation.
void TestNANDDecoder::rows_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("notation");
    QTest::addColumn<QStringList>("rows");

    const Edit none;
    // E0h has bits 7, 6 and 5 set: bit 6 gives RDY and bit 5 ARDY. The rows below show the rest:
    // bit 1 gives Program Fail, bit 0 gives no text, and WP appears for a clear bit 7 once bit 6
    // is set. With bit 6 clear, as in 00h and 80h, there is no text at all.
    QTest::newRow("status E0: RDY then ARDY")
        << none << "C 70 D E0" << QStringList{"10|1|READ STATUS (70)|||E0||RDY;ARDY;|04"};
    QTest::newRow("status C1: RDY alone")
        << none << "C 70 D C1" << QStringList{"10|1|READ STATUS (70)|||C1||RDY;|04"};
    QTest::newRow("status C2: RDY then Program Fail")
        << none << "C 70 D C2" << QStringList{"10|1|READ STATUS (70)|||C2||RDY;Program Fail;|04"};
    QTest::newRow("status 40: WP then RDY")
        << none << "C 70 D 40" << QStringList{"10|1|READ STATUS (70)|||40||WP;RDY;|04"};
    QTest::newRow("status 00: no text")
        << none << "C 70 D 00" << QStringList{"10|1|READ STATUS (70)|||00|||04"};
    // The two reads of 80h come before the ready one, so the count is 2 and the ready read itself
    // is not part of it.
    QTest::newRow("busy polls counted until ready")
        << none << "C 70 D 80 ; C 70 D 80 ; C 70 D C0"
        << QStringList{"10|1|READ STATUS (70)|||80|||04", "30|1|READ STATUS (70)|||80|||04",
                       "50|1|READ STATUS (70)|||C0||RDY;Busy I/O Count:2|04"};
    // The busy time passes even without rows: FFh at 10, busy from 20 to 320, the next command at
    // 330.
    QTest::newRow("a busy period of 0.3 us gives no busy rows")
        << none << "C FF busy=0.3 ; C 70 D E0"
        << QStringList{"10|1|RESET (FF)||||||04", "330|1|READ STATUS (70)|||E0||RDY;ARDY;|04"};
    QTest::newRow("2.4 us over a limit of 1 us: a violation in colour 7")
        << none << "C 80 A 00 A 00 A 40 A 00 A 00 D AA ; C 10 busy=2.4 ; C 70 D E0"
        << QStringList{"10|1|PAGE PROGRAM #1(80)|000040|0000|00000040/AA|||08",
                       "80|1| PAGE PROGRAM #2(10)||||||02", "90|1|    BUSY START||||||0d",
                       "2490|1|    BUSY END|||||tPROG = 2.40us Violation(1us)|07",
                       "2500|1|READ STATUS (70)|||E0||RDY;ARDY;|04"};
    // Entry 2 is the tPROG limit, so this depends on the order in NandTestSettings(). An excess of
    // 0.4 us is not reported, while the erases further down, 3.00 us against 2 us, are.
    QTest::newRow("2.4 us with a limit of 2 us: no violation")
        << Edit([](NandDecoderSettings &s) { s.busyOptions[2].limitUs = 2; })
        << "C 80 A 00 A 00 A 40 A 00 A 00 D AA ; C 10 busy=2.4 ; C 70 D E0"
        << QStringList{"10|1|PAGE PROGRAM #1(80)|000040|0000|00000040/AA|||08",
                       "80|1| PAGE PROGRAM #2(10)||||||02", "90|1|    BUSY START||||||0d",
                       "2490|1|    BUSY END|||||tPROG = 2.40us|0d",
                       "2500|1|READ STATUS (70)|||E0||RDY;ARDY;|04"};
    QTest::newRow("R/B# ignored: no busy rows")
        << Edit([](NandDecoderSettings &s) { s.ignoreRb = true; }) << "C FF busy=5 ; C 70 D E0"
        << QStringList{"10|1|RESET (FF)||||||04", "5030|1|READ STATUS (70)|||E0||RDY;ARDY;|04"};
    // The data after the busy period belongs to the 30h at 70, so that row ends at 25480, later
    // than its BUSY END at 25080. The busy rows have to wait until it is complete to stand behind
    // it.
    QTest::newRow("a 2-byte command over two transactions: #1 and #2 when the 30 arrives")
        << none << "C 00 A 00 A 00 A 05 A 00 A 00 ; C 30 busy=25 rnd40 ; C 70 D E0"
        << QStringList{"10|1|PAGE READ #1(00)|000005|0000||||09",
                       "70|1| PAGE READ #2(30)|||C67E816B..41|102 MHz||03", "80|1|    BUSY START||||||0d",
                       "25080|1|    BUSY END|||||tR = 25.00us|0d",
                       "25490|1|READ STATUS (70)|||E0||RDY;ARDY;|04"};
    QTest::newRow("two chip enables together: each cycle once, CE 1,2")
        << Edit([](NandDecoderSettings &s) { s.ce2On = true; }) << "ce=1,2 C FF ; C 70 D E0"
        << QStringList{"10|1,2|RESET (FF)||||||04", "30|1,2|READ STATUS (70)|||E0||RDY;ARDY;|04"};
    // The supply row takes the time of the row it follows and leaves chip enable and command
    // empty. The notation numbers the inputs the other way round: analog2 is A0 and analog1 is A1.
    QTest::newRow("VCC A0 reading 3124 reads 3.05 V, after the row it follows")
        << none << "C FF analog2=3124 ; C 70 D E0"
        << QStringList{"10|1|RESET (FF)||||||04", "10|||||||VCC(A0)=3.05 V|03",
                       "30|1|READ STATUS (70)|||E0||RDY;ARDY;|04"};
    QTest::newRow("A1 readings skipped when only A0 is watched")
        << Edit([](NandDecoderSettings &s) { s.vccDetectA1 = false; }) << "C FF analog1=3124 ; C 70 D E0"
        << QStringList{"10|1|RESET (FF)||||||04", "30|1|READ STATUS (70)|||E0||RDY;ARDY;|04"};
    QTest::newRow("an unknown command byte names itself")
        << none << "C 3A" << QStringList{"10|1|Unknown Cmd(3A)||||||01"};
    QTest::newRow("data without a command: colour 1")
        << none << "D 11 D 22" << QStringList{"10|1||||1122|||01"};
    QTest::newRow("set features: the interface mode")
        << none << "C EF A 01 D 00 D 00 D 00 D 00"
        << QStringList{"10|1|SET FEATURES (EF)||01|00000000||to Toggle DDR1.0|04"};
    // The mark sets the top bit of the colour byte, so colour 04 becomes 84.
    QTest::newRow("the trigger mark flags the row")
        << Edit([](NandDecoderSettings &s) { s.triggerOn = true; }) << "trig C FF ; C 70 D E0"
        << QStringList{"10|1|RESET (FF)||||||84", "20|1|READ STATUS (70)|||E0||RDY;ARDY;|04"};
    // The second 80h, at 30, is removed but still counted, which is why the ready row says 2. The
    // second C0h, at 70, goes too.
    QTest::newRow("ready polls removed after the first")
        << Edit([](NandDecoderSettings &s) { s.removeReadStatus = true; })
        << "C 70 D 80 ; C 70 D 80 ; C 70 D C0 ; C 70 D C0"
        << QStringList{"10|1|READ STATUS (70)|||80|||04",
                       "50|1|READ STATUS (70)|||C0||RDY;Busy I/O Count:2|04"};
    QTest::newRow("a program between polls: its status ready shown again")
        << Edit([](NandDecoderSettings &s) { s.removeReadStatus = true; })
        << "C 70 D C0 ; C 80 A 00 A 00 A 40 A 00 A 00 D AA ; C 10 ; C 70 D C2"
        << QStringList{"10|1|READ STATUS (70)|||C0||RDY;|04",
                       "30|1|PAGE PROGRAM #1(80)|000040|0000|00000040/AA|||08",
                       "100|1| PAGE PROGRAM #2(10)||||||02", "110|1|READ STATUS (70)|||C2||RDY;Program Fail;|04"};
    // With the shared line the busy time is taken from the polls: from the 10h at 80 to the ready
    // read at 3110 is 3030 ns, shown as 3.03us. The asterisk marks a time gained this way, and its
    // row follows the ready one.
    QTest::newRow("status polling with one R/B# line: the polled busy time")
        << Edit([](NandDecoderSettings &s) { s.singleRb = true; })
        << "C 80 A 00 A 00 A 40 A 00 A 00 D AA ; C 10 ; wait=3 C 70 D 80 ; C 70 D E0"
        << QStringList{"10|1|PAGE PROGRAM #1(80)|000040|0000|00000040/AA|||08",
                       "80|1| PAGE PROGRAM #2(10)||||||02", "3090|1|READ STATUS (70)|||80|||04",
                       "3110|1|READ STATUS (70)|||E0||RDY;ARDY;Busy I/O Count:1|04",
                       "3110|||||||*tPROG = 3.03us|03"};
    // Makes 85h a command of its own and lets a lone 00h be one too, besides being the first byte
    // of a page read.
    const Edit copyBack([](NandDecoderSettings &s) {
        s.commands.push_back(NandTestCommand("RANDOM DATA INPUT", {0x85}));
        s.commands.push_back(NandTestCommand("POINTER A", {0x00}));
    });
    QTest::newRow("random data input: the 85 rows of their own, the 10 ends the program")
        << copyBack << "C 80 A 00 A 00 A 40 A 00 A 00 D AA ; C 85 A 10 A 00 D BB ; C 85 A 20 A 00 D CC ; C 10"
        << QStringList{"10|1|PAGE PROGRAM #1(80)|000040|0000|00000040/AA|||08",
                       "80|1|RANDOM DATA INPUT (85)||0010|BB|||02", "120|1|RANDOM DATA INPUT (85)||0020|CC|||08",
                       "160|1| PAGE PROGRAM #2(10)||||||02"};
    // After 00h the decoder waits for a 30h. The 80h rules that out, and the held byte falls back
    // to the one-byte command POINTER A; without that entry it would be unknown, as in the run
    // that ends inside a command.
    QTest::newRow("a command that does not continue the held one: the held byte read on its own")
        << copyBack << "C 00 A 05 ; C 80 A 00 A 00 A 40 A 00 A 00 D AA ; C 10"
        << QStringList{"10|1|POINTER A (00)||0005||||09", "30|1|PAGE PROGRAM #1(80)|000040|0000|00000040/AA|||08",
                       "100|1| PAGE PROGRAM #2(10)||||||02"};
    QTest::newRow("erases back to back: each with its busy rows")
        << none << "C 60 A 40 A 00 A 00 ; C D0 busy=3 ; C 60 A 80 A 00 A 00 ; C D0 busy=3 ; C 70 D E0"
        << QStringList{"10|1|BLOCK ERASE #1(60)|000040|||||08",
                       "50|1| BLOCK ERASE #2(D0)||||||02",
                       "60|1|    BUSY START||||||0d",
                       "3060|1|    BUSY END|||||tBERS = 3.00us Violation(2us)|07",
                       "3070|1|BLOCK ERASE #1(60)|000080|||||08",
                       "3110|1| BLOCK ERASE #2(D0)||||||02",
                       "3120|1|    BUSY START||||||0d",
                       "6120|1|    BUSY END|||||tBERS = 3.00us Violation(2us)|07",
                       "6130|1|READ STATUS (70)|||E0||RDY;ARDY;|04"};
    // The edges are given one by one so that the busy periods can overlap: chip 1 from 60 to 3130
    // ns, chip 2 from 120 to 4140 ns. Each BUSY END is matched to its own chip's start, and the
    // last status read is on chip 2 because the selection stays until changed.
    QTest::newRow("two chips busy at once: the busy rows in time order")
        << Edit([](NandDecoderSettings &s) { s.ce2On = true; })
        << "ce=1 C 60 A 40 A 00 A 00 ; C D0 edge ; ce=2 C 60 A 80 A 00 A 00 ; C D0 edge ; wait=3 ce=1 edge ; "
           "wait=1 ce=2 edge ; C 70 D E0"
        << QStringList{"10|1|BLOCK ERASE #1(60)|000040|||||08",
                       "50|1| BLOCK ERASE #2(D0)||||||02",
                       "60|1|    BUSY START||||||0d",
                       "70|2|BLOCK ERASE #1(60)|000080|||||08",
                       "110|2| BLOCK ERASE #2(D0)||||||02",
                       "120|2|    BUSY START||||||0d",
                       "3130|1|    BUSY END|||||tBERS = 3.07us Violation(2us)|07",
                       "4140|2|    BUSY END|||||tBERS = 4.02us Violation(2us)|07",
                       "4150|2|READ STATUS (70)|||E0||RDY;ARDY;|04"};
    QTest::newRow("a run ending inside a command shows what was held")
        << none << "C 00 A 01" << QStringList{"10|1|Unknown Cmd(00)||||||01", "10|1|||01||||01"};
    // The 18 data cycles share one time, so their span is zero and no rate can be divided out; the
    // frequency column has to stay empty.
    QTest::newRow("data cycles sharing one time give no frequency")
        << none
        << "C 00 A 00 A 00 A 05 A 00 A 00 ; C 30 D 01 same D 02 same D 03 same D 04 same D 05 same D 06 same "
           "D 07 "
           "same D 08 same D 09 same D 0A same D 0B same D 0C same D 0D same D 0E same D 0F same D 10 same D "
           "11 same "
           "D 12 ; C 70 D E0 ; C 70 D E0"
        << QStringList{
               "10|1|PAGE READ #1(00)|000005|0000||||09", "70|1| PAGE READ #2(30)|||01020304..19|||03",
               "90|1|READ STATUS (70)|||E0||RDY;ARDY;|04", "110|1|READ STATUS (70)|||E0||RDY;ARDY;|04"};
}

void TestNANDDecoder::rows()
{
    QFETCH(Edit, edit);
    QFETCH(QString, notation);
    QFETCH(QStringList, rows);
    NandDecoderSettings s = NandTestSettings();
    if (edit)
        edit(s);
    NANDDecoderFixture f(s);
    // Compares the whole list, so a missing, extra or misplaced row fails as well as a wrong text.
    QCOMPARE(f.Rows(notation), rows);
}

LUMIDEX_TEST_GUILESS_MAIN(TestNANDDecoder)
#include "TestNANDDecoder.moc"
