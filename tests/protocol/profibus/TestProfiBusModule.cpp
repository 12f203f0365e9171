// The PROFIBUS module through the module table: telegram records in bus
// notation go through the decode entry, and the rows, statistics, blocks
// and filter are compared with what the telegrams mean.

#include "ByteRecordNotation.h"
#include "ProtocolBusFixture.h"
#include "TestSuites.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/profibus/core/ProfiBusLayout.h"
#include "protocol/profibus/core/cProfiBusFilter.h"
#include "protocol/profibus/core/cProfiBusParam.h"
#include "protocol/profibus/core/cProfiBusStat.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace ProfiBusLayout;
namespace Block = ProtocolConfigBlock;
using ByteRecordNotation::Records;

namespace {
// At 10 MHz one sample lasts 100 ns, which is 100000 ps, so dividing a row's time by this gives
// the sample number. In the tables below each notated record takes one sample: the third byte of a
// run that starts with its telegram stands at tick 3.
constexpr qint64 kPsPerTick = 100000; // the default 10 MHz

QString Cell(const QVariant &value)
{
    // A cell that was never set and one set to empty text compare the same, so the tables write
    // both as nothing between two bars.
    return value.isNull() ? QString() : value.toString();
}

// A row as "tick|label|value|error|information|flag".
QString RowText(const PAReportRecord &row)
{
    // The flag at the end is 15 on an ordinary row, 7 on a row whose own check failed (LEr, the
    // repeated SD2, the byte compared with 3C) and 0 on the row that shows a named error.
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(row.time / kPsPerTick)
        .arg(Cell(row.values[LabelField]), Cell(row.values[ValueField]), Cell(row.values[ErrorField]),
             Cell(row.values[InformationField]))
        .arg(row.flags);
}

// The label column of every row, blank-separated.
QString Labels(const PAReportRecordList &store)
{
    QStringList labels;
    for (const PAReportRecord &row : store.records)
        labels << Cell(row.values[LabelField]);
    // Labels such as "SD1 (10)" have a blank inside, so a comma keeps neighbouring labels apart.
    return labels.join(QLatin1Char(','));
}

// The cast is unchecked: it holds only for a fixture built with kReportedId, as the ones in these
// tests are. A fixture for another protocol would make it undefined behaviour. The same goes for
// Filter().
cProfiBusParam *Param(ProtocolBusFixture &f)
{
    return static_cast<cProfiBusParam *>(f.module.Param());
}

cProfiBusFilter *Filter(ProtocolBusFixture &f)
{
    return static_cast<cProfiBusFilter *>(f.module.Filter());
}

// Builds the block through the parameter object itself, while configurationBlock() also goes
// through the module table and compares the two. That test shows the selector does not change the
// result, so callers can leave the default.
QByteArray ConfigBlock(ProtocolBusFixture &f, quint32 selector = 0x12349878)
{
    QByteArray block;
    Param(f)->BuildConfigBlock(selector, &block);
    return block;
}

// Searches one level and returns the first match, so a child such as "Frame" has to be looked up
// in its kind's children. The pointer aims into the list passed in: keep that list in a local
// variable for as long as the row is used.
const PTC_STAT *FindRow(const StatRowList &rows, const QString &name)
{
    for (const PTC_STAT &row : rows) {
        if (row.Name() == name)
            return &row;
    }
    return nullptr;
}

// Gives "transactions/bytes". A missing row becomes "none", so a comparison fails with a readable
// text instead of dereferencing null.
QString Counts(const PTC_STAT *row)
{
    return row ? QStringLiteral("%1/%2").arg(row->transactions).arg(row->bytes) : QStringLiteral("none");
}
} // namespace

// Qt Test runs the private slots, and a slot ending in _data fills the table for the slot of the
// same name. Each test builds its own fixture or statistics object, so no test depends on what
// another left behind.
class TestProfiBusModule : public QObject
{
    Q_OBJECT
private slots:
    void decodesTelegrams_data();
    void decodesTelegrams();
    void longTelegrams_data();
    void longTelegrams();
    void chunksCutMidWordGiveTheSameRows();
    void statistics_data();
    void statistics();
    void restoredRowsOfAnotherShape();
    void configurationBlock_data();
    void configurationBlock();
    void defaultsAndDescriptor();
    void storedParameterBlocks_data();
    void storedParameterBlocks();
    void olderBlockWithoutTheProfiBusPart();
    void filter_data();
    void filter();
    void filterStartsAfreshAtPrepare();
    void filterBlocks();
    void hostileRecordsKeepRows();
};

// In the notation "<" opens a telegram, ">" closes it and "!n" attaches error code n to a byte.
// The FCS of the well-formed telegrams is the byte sum from DA up to the FCS with the carry
// dropped: 02 + 03 + 5D = 62. Ticks count records, including those outside a telegram.
void TestProfiBusModule::decodesTelegrams_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<QStringList>("rows");

    // Shared by three cases below: the plain one, the one whose last row gains an error, and the
    // one that a new start closes.
    const QStringList sd1{"1|SD1 (10)|16||Start Delimiter|15",
                          "2|DA (02)|2|||15",
                          "3|SA (03)|3||Addr 03->02 (Request)|15",
                          "4|FC (5D)|93||SRD high (Send and Request Data with acknowledge)|15",
                          "5|FCS (62)|98|||15",
                          "6|ED (16)|22||End Delimiter|15"};
    QTest::newRow("SD1 gives a row per byte") << "<10 02 03 5D 62 16>" << sd1;
    QTest::newRow("response FC")
        << "<10 02 03 08 0D 16>"
        << QStringList{"1|SD1 (10)|16||Start Delimiter|15", "2|DA (02)|2|||15",
                       "3|SA (03)|3||Addr 03->02 (Response)|15",
                       "4|FC (08)|8||Response FDL/FMA1/2 Data low and Send Data OK)|15", "5|FCS (0D)|13|||15",
                       "6|ED (16)|22||End Delimiter|15"};
    QTest::newRow("request FC 4C")
        << "<10 02 03 4C 51 16>"
        << QStringList{"1|SD1 (10)|16||Start Delimiter|15", "2|DA (02)|2|||15",
                       "3|SA (03)|3||Addr 03->02 (Request)|15",
                       "4|FC (4C)|76||SRD low (Send and Request Data with acknowledge)|15", "5|FCS (51)|81|||15",
                       "6|ED (16)|22||End Delimiter|15"};
    // 45 has bit 6 set, as the request codes 5D and 4C do, yet the SA row names no direction. The
    // suffix depends on the code being found in a list, not on that bit alone.
    QTest::newRow("FC code no list holds")
        << "<10 02 03 45 4A 16>"
        << QStringList{"1|SD1 (10)|16||Start Delimiter|15", "2|DA (02)|2|||15", "3|SA (03)|3||Addr 03->02|15",
                       "4|FC (45)|69|||15", "5|FCS (4A)|74|||15", "6|ED (16)|22||End Delimiter|15"};
    // Codes 7 and 2 come first but yield no name, so code 6 on the fourth byte is the first that
    // counts. Its name and flag 0 go to the ED row, the telegram's last, and not to the byte that
    // carried the code.
    QTest::newRow("first named error on the last row")
        << "<10 02!7 03!2 5D!6 62 16>"
        << QStringList{sd1[0], sd1[1], sd1[2], sd1[3], sd1[4], "6|ED (16)|22|FCS|End Delimiter|0"};
    // The second "<" arrives at tick 7 with no ">" before it. It closes the open telegram, whose
    // sixth byte still gets its ED label, and then opens the SC.
    QTest::newRow("a start while open shows the open telegram with its end row")
        << "<10 02 03 5D 62 16 <E5>" << (QStringList(sd1) << "7|SC (E5)|229|||15");
    // The smallest SD2 with an FC: four header bytes, then DA, SA and FC, which the LE of 3
    // counts, then FCS and ED.
    QTest::newRow("SD2 of nine bytes")
        << "<68 03 03 68 02 03 5D 62 16>"
        << QStringList{"1|SD2 (68)|104||Start Delimiter|15", "2|03|3||DataLen|15", "3|03|3|||15",
                       "4|SD2 (68)|104|||15", "5|DA (02)|2|||15", "6|SA (03)|3||Addr 03->02 (Request)|15",
                       "7|FC (5D)|93||SRD high (Send and Request Data with acknowledge)|15", "8|FCS (62)|98|||15",
                       "9|ED (16)|22||End Delimiter|15"};
    // The two checks are independent: LEr 04 is compared with LE 03, and 69 with the opening 68. A
    // failed check marks its own row with flag 7 and leaves the error column empty, and the bytes
    // after it are still decoded by position.
    QTest::newRow("SD2 checks LEr and the repeated delimiter")
        << "<68 03 04 69 02 03 5D 62 16>"
        << QStringList{"1|SD2 (68)|104||Start Delimiter|15", "2|03|3||DataLen|15",
                       "3|04|4||LEr Error(Not equal to LE)|7", "4|SD2 (69)|105||SD2 Error(Not equal to SD2)|7",
                       "5|DA (02)|2|||15", "6|SA (03)|3||Addr 03->02 (Request)|15",
                       "7|FC (5D)|93||SRD high (Send and Request Data with acknowledge)|15", "8|FCS (62)|98|||15",
                       "9|ED (16)|22||End Delimiter|15"};
    // With a single byte between FC and FCS, that byte (position 7 counting from 0) is compared
    // with 3C instead of being shown as a DSAP. Here 11 differs, so the row has flag 7 and a bare
    // hex label.
    QTest::newRow("SD2 of ten bytes checks position 7")
        << "<68 04 04 68 02 03 5D 11 73 16>"
        << QStringList{"1|SD2 (68)|104||Start Delimiter|15", "2|04|4||DataLen|15", "3|04|4|||15",
                       "4|SD2 (68)|104|||15", "5|DA (02)|2|||15", "6|SA (03)|3||Addr 03->02 (Request)|15",
                       "7|FC (5D)|93||SRD high (Send and Request Data with acknowledge)|15",
                       "8|11|17||Error(Not equal to 3C)|7", "9|FCS (73)|115|||15", "10|ED (16)|22||End Delimiter|15"};
    // Positions 7 and 8 are the DSAP and SSAP, and the data units run from position 9 up to the
    // FCS. DA and SA keep their high bit in the text, as in "81->82". The sum is 1FD, so the FCS
    // is FD.
    QTest::newRow("SD2 with SAPs and data units")
        << "<68 08 08 68 82 81 7D 3C 3E 01 02 FD 16>"
        << QStringList{"1|SD2 (68)|104||Start Delimiter|15", "2|08|8||DataLen|15", "3|08|8|||15",
                       "4|SD2 (68)|104|||15", "5|DA (82)|130|||15", "6|SA (81)|129||Addr 81->82 (Request)|15",
                       "7|FC (7D)|125||SRD high (Send and Request Data with acknowledge)|15", "8|DSAP (3C)|60|||15",
                       "9|SSAP (3E)|62|||15", "10|DU (01)|1|||15", "11|DU (02)|2|||15", "12|FCS (FD)|253|||15",
                       "13|ED (16)|22||End Delimiter|15"};
    // Fixed form of 14 bytes: SD3, DA, SA, FC, eight data units, FCS and ED. The data adds 24 hex
    // to the 62 of the header bytes, which gives the FCS 86.
    QTest::newRow("SD3 with eight data units")
        << "<A2 02 03 5D 01 02 03 04 05 06 07 08 86 16>"
        << QStringList{"1|SD3 (A2)|162||Start Delimiter|15", "2|DA (02)|2|||15",
                       "3|SA (03)|3||Addr 03->02 (Request)|15",
                       "4|FC (5D)|93||SRD high (Send and Request Data with acknowledge)|15", "5|DU (01)|1|||15",
                       "6|DU (02)|2|||15", "7|DU (03)|3|||15", "8|DU (04)|4|||15", "9|DU (05)|5|||15",
                       "10|DU (06)|6|||15", "11|DU (07)|7|||15", "12|DU (08)|8|||15", "13|FCS (86)|134|||15",
                       "14|ED (16)|22||End Delimiter|15"};
    // This form has no FC, so the SA row can give the two addresses but no direction.
    QTest::newRow("SD4 names no request")
        << "<DC 02 03 16>"
        << QStringList{"1|SD4 (DC)|220||Start Delimiter|15", "2|DA (02)|2|||15", "3|SA (03)|3||Addr 03->02|15",
                       "4|ED (16)|22||End Delimiter|15"};
    // In a one-byte telegram the first row is also the last, so the error name lands on the SC row
    // itself.
    QTest::newRow("SC with a parity error") << "<E5!1>" << QStringList{"1|SC (E5)|229|Parity||0"};
    QTest::newRow("code 7 leaves no trace") << "<E5!7>" << QStringList{"1|SC (E5)|229|||15"};
    // The whole telegram collapses into one row without label or value. It is stamped with the
    // last byte, tick 3 here, and keeps flag 15 as long as the instrument reported no named error.
    QTest::newRow("an unknown start delimiter") << "<33 01 02>" << QStringList{"3||||Error SD!!|15"};
    QTest::newRow("an unknown start delimiter with its error")
        << "<33!3 01>" << QStringList{"2|||SD|Error SD!!|0"};
    // The two loose bytes give no rows but still use up ticks 1 and 2, which puts the SC at tick
    // 3. The loose 10 must not be taken for the start of an SD1.
    QTest::newRow("bytes between telegrams are ignored") << "E5 10 <E5>" << QStringList{"3|SC (E5)|229|||15"};
    // The start record carries no byte of its own and takes tick 1, so the delimiter is the first
    // valid byte after the start and not the byte on the start record.
    QTest::newRow("start and end on records of their own") << "< E5 >" << QStringList{"2|SC (E5)|229|||15"};
    QTest::newRow("an error after the end belongs to the next telegram only")
        << "<E5> -!2 <E5>" << QStringList{"1|SC (E5)|229|||15", "3|SC (E5)|229|||15"};
    QTest::newRow("a telegram without a valid byte gives no row") << "< >" << QStringList{};
    // No record closes the second telegram, so its rows come from the end of the run. All four
    // bytes of the SD4 form are there, hence no "incomplete".
    QTest::newRow("a telegram open at the run's end shows what came")
        << "<E5> <DC 02 03 16" << QStringList{"1|SC (E5)|229|||15", "2|SD4 (DC)|220||Start Delimiter|15",
                                             "3|DA (02)|2|||15", "4|SA (03)|3||Addr 03->02|15",
                                             "5|ED (16)|22||End Delimiter|15"};
    // Telegrams cut short show the bytes that came and say so.
    QTest::newRow("SD1 of two bytes")
        << "<10 02>" << QStringList{"1|SD1 (10)|16||Start Delimiter|15", "2|DA (02)|2|incomplete||0"};
    // Three bytes reach the SA but not the FC, so the direction is left out. "incomplete" goes
    // into the error column of the last row that exists and sets its flag to 0.
    QTest::newRow("SD1 without its FC names no request")
        << "<10 02 03>" << QStringList{"1|SD1 (10)|16||Start Delimiter|15", "2|DA (02)|2|||15",
                                      "3|SA (03)|3|incomplete|Addr 03->02|0"};
    // There is one error cell for both messages, and the instrument's error takes precedence: code
    // 5 shows as LE and "incomplete" is not written.
    QTest::newRow("an incomplete telegram keeps the instrument's error")
        << "<10!5 02>" << QStringList{"1|SD1 (10)|16||Start Delimiter|15", "2|DA (02)|2|LE||0"};
    QTest::newRow("SD2 under four bytes")
        << "<68 03>" << QStringList{"1|SD2 (68)|104||Start Delimiter|15", "2|03|3|incomplete|DataLen|0"};
    // The header is whole, but one byte after it is too few to place, so 05 gets a bare hex label
    // instead of DA.
    QTest::newRow("SD2 of five bytes")
        << "<68 01 01 68 05>"
        << QStringList{"1|SD2 (68)|104||Start Delimiter|15", "2|01|1||DataLen|15", "3|01|1|||15",
                       "4|SD2 (68)|104|||15", "5|05|5|incomplete||0"};
    // FCS and ED are taken from the end of the telegram. That leaves two bytes after the header,
    // DA and SA, so 05 is the FCS (02 + 03) and not an FC. The form counts as complete.
    QTest::newRow("SD2 of eight bytes: SA without FC")
        << "<68 02 02 68 02 03 05 16>"
        << QStringList{"1|SD2 (68)|104||Start Delimiter|15", "2|02|2||DataLen|15", "3|02|2|||15",
                       "4|SD2 (68)|104|||15", "5|DA (02)|2|||15", "6|SA (03)|3||Addr 03->02|15",
                       "7|FCS (05)|5|||15", "8|ED (16)|22||End Delimiter|15"};
    QTest::newRow("SD4 of two bytes")
        << "<DC 02>" << QStringList{"1|SD4 (DC)|220||Start Delimiter|15", "2|DA (02)|2|incomplete||0"};
    // SC is one byte long. The extra AA gets a bare hex row with flag 15, so surplus bytes stay
    // visible without counting as an error.
    QTest::newRow("bytes past a fixed form are shown")
        << "<E5 AA>" << QStringList{"1|SC (E5)|229|||15", "2|AA|170|||15"};
}

void TestProfiBusModule::decodesTelegrams()
{
    QFETCH(QString, bus);
    QFETCH(QStringList, rows);
    ProtocolBusFixture f(kReportedId);
    // A fixture that did not select the module would show up further down as a puzzling row
    // mismatch, so this is checked first.
    QVERIFY(f.selected);
    f.Run(ProtocolBusFixture::Words(Records(bus)));
    // Whole lists are compared, so a missing, extra or reordered row fails as well as a wrong
    // cell.
    QCOMPARE(RowTexts(f.store, RowText), rows);
}

// "00x1022" stands for 1022 zero bytes. The cases sit on both sides of the 1024-byte limit of a
// telegram.
void TestProfiBusModule::longTelegrams_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<int>("rows");

    // 68, 1022 zeros and 16 make exactly 1024 bytes. The last one arrives on the end record and
    // must still be stored before the telegram is closed.
    QTest::newRow("1024 bytes, the last on the end record") << "<68 00x1022 16>" << 1024;
    // One zero more makes 1025 bytes. The telegram is dropped whole: it does not appear cut off at
    // 1024.
    QTest::newRow("1025 bytes are dropped") << "<68 00x1023 16>" << 0;
    // The overflow must not outlast its telegram: the SC that follows still gets its row.
    QTest::newRow("a dropped telegram, then the next") << "<68 00x1100> <E5>" << 1;
    // 68 and 1023 zeros fill the limit exactly, and the next start closes the telegram: 1024 rows
    // plus one for the SC.
    QTest::newRow("a full telegram closed by a start") << "<68 00x1023 <E5>" << 1025;
}

void TestProfiBusModule::longTelegrams()
{
    QFETCH(QString, bus);
    QFETCH(int, rows);
    ProtocolBusFixture f(kReportedId);
    f.Run(ProtocolBusFixture::Words(Records(bus)));
    // Only the number of rows is compared; the cells are covered by decodesTelegrams().
    QCOMPARE(f.store.records.size(), size_t(rows));
}

// Feeds the same bytes once in one piece and once in pieces of each size. With 5, 7 or 13 bytes
// the cuts fall at shifting places, so both a partly received word and an open telegram have to
// survive from one call to the next.
void TestProfiBusModule::chunksCutMidWordGiveTheSameRows()
{
    const QByteArray words = ProtocolBusFixture::Words(
        Records("<10 02 03 5D 62 16> <68 08 08 68 82 81 7D 3C 3E 01 02 FD 16> <E5!1> <33 01> <10 02"));
    ProtocolBusFixture whole(kReportedId);
    whole.Run(words);
    // SD1, SD2, SC, the unknown delimiter's single row and the two bytes open at the end add up to
    // 23. Without this check two equally empty stores would pass the comparison below.
    QCOMPARE(whole.store.records.size(), size_t(6 + 13 + 1 + 1 + 2));
    for (int chunk : {4, 5, 7, 13}) {
        ProtocolBusFixture cut(kReportedId);
        cut.RunInChunks(words, chunk);
        QCOMPARE(RowTexts(cut.store, RowText), RowTexts(whole.store, RowText));
    }
}

// Each count is "transactions/bytes". The kind row counts whatever arrived, while its children are
// filled only for a telegram that has both its own end and a fitting form.
void TestProfiBusModule::statistics_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("kindCounts");
    // Children "Frame LE LEr DA SA FC DU FCS ED".
    QTest::addColumn<QString>("children");

    QTest::newRow("two SD1 of six bytes")
        << "<10 02 03 5D 62 16> <10 02 03 5D 62 16>" << "SD1 (10)" << "2/12"
        << "2/12 0/0 0/0 2/2 2/2 2/2 0/0 2/2 2/2";
    // Five bytes do not fill the six-byte form, so no byte can be credited to a field and the
    // children stay at zero.
    QTest::newRow("an SD1 of five bytes counts only its kind")
        << "<10 02 03 5D 16>" << "SD1 (10)" << "1/5" << "0/0 0/0 0/0 0/0 0/0 0/0 0/0 0/0 0/0";
    // The rows of this telegram look complete, but it was closed by the next start and not by an
    // end of its own. The children are therefore not counted, even though all six bytes are
    // present.
    QTest::newRow("an SD1 without its end counts only its kind")
        << "<10 02 03 5D 62 16 <E5>" << "SD1 (10)" << "1/6" << "0/0 0/0 0/0 0/0 0/0 0/0 0/0 0/0 0/0";
    // 68 is also the SD2 delimiter. As the DA of an SD1 it adds one byte and no second
    // transaction.
    QTest::newRow("a data byte 68 counts as a byte")
        << "<10 68 03 5D C8 16>" << "SD1 (10)" << "1/6" << "1/6 0/0 0/0 1/1 1/1 1/1 0/0 1/1 1/1";
    // An SD2 counts two transactions per telegram, on the kind row and on its Frame child, while
    // the single fields count one.
    QTest::newRow("SD2 of nine bytes")
        << "<68 03 03 68 02 03 5D 62 16>" << "SD2 (68)" << "2/9" << "2/9 1/1 1/1 1/1 1/1 1/1 0/0 1/1 1/1";
    // The two SAP bytes have no child of their own. They are part of the 13 bytes on Frame, but
    // the DU child counts just the bytes 01 and 02.
    QTest::newRow("SD2 with two data units")
        << "<68 08 08 68 82 81 7D 3C 3E 01 02 FD 16>" << "SD2 (68)" << "2/13"
        << "2/13 1/1 1/1 1/1 1/1 1/1 2/2 1/1 1/1";
    // For an SD3 the fields add bytes but no transactions, so DA reads 0/1 and DU 0/8. Frame still
    // counts the telegram itself.
    QTest::newRow("SD3 counts bytes of its fields")
        << "<A2 02 03 5D 01 02 03 04 05 06 07 08 86 16>" << "SD3 (A2)" << "1/14"
        << "1/14 0/0 0/0 0/1 0/1 0/1 0/8 0/1 0/1";
    QTest::newRow("SD4") << "<DC 02 03 16>" << "SD4 (DC)" << "1/4" << "1/4 0/0 0/0 1/1 1/1 0/0 0/0 0/0 1/1";
    QTest::newRow("SC") << "<E5> <E5>" << "SC (E5)" << "2/2" << "2/2 0/0 0/0 0/0 0/0 0/0 0/0 0/0 0/0";
    // An unknown delimiter gets a kind row named "SD" without its hex value. Its three bytes are
    // counted there and none in the children.
    QTest::newRow("another byte is named SD") << "<33 01 02>" << "SD" << "1/3"
                                                << "0/0 0/0 0/0 0/0 0/0 0/0 0/0 0/0 0/0";
    // 1101 bytes are sent, but counting stops at the 1024 that fit. The telegram gives no rows,
    // yet it stays in the statistics as one transaction.
    QTest::newRow("a dropped telegram counts its bytes so far")
        << "<10 00x1100>" << "SD1 (10)" << "1/1024" << "0/0 0/0 0/0 0/0 0/0 0/0 0/0 0/0 0/0";
}

// Checks the root row, then one kind row found by name, then that kind's nine children.
void TestProfiBusModule::statistics()
{
    QFETCH(QString, bus);
    QFETCH(QString, kind);
    QFETCH(QString, kindCounts);
    QFETCH(QString, children);
    ProtocolBusFixture f(kReportedId);
    f.Run(ProtocolBusFixture::Words(Records(bus)));
    const StatRowList rows = f.Stats();
    QVERIFY(!rows.empty());
    QCOMPARE(rows[0].Name(), QStringLiteral("ProfiBus"));
    // The root stands for the protocol and has no telegram count of its own, so its transactions
    // hold -1. Its secondId is the number of kind rows below it.
    QCOMPARE(rows[0].transactions, -1);
    QCOMPARE(int(rows[0].secondId), int(rows.size()) - 1);
    const PTC_STAT *row = FindRow(rows, kind);
    // Must come before the children are read, since FindRow returns null for a kind that was not
    // counted.
    QVERIFY(row);
    QCOMPARE(Counts(row), kindCounts);
    QStringList counts;
    // The children are found by name and not by index, so the expected text keeps this order
    // whatever order the list has.
    for (const char *name : {"Frame", "LE", "LEr", "DA", "SA", "FC", "DU", "FCS", "ED"})
        counts << Counts(FindRow(row->children, QString::fromLatin1(name)));
    QCOMPARE(counts.join(QLatin1Char(' ')), children);
}

namespace {
// The statistics with rows put in from outside, as a page restores the rows
// a stored page kept (whatever shape they were saved in).
class RestoredStat : public cProfiBusStat
{
public:
    RestoredStat() : cProfiBusStat(nullptr) {}
    // Appends behind the rows already there, so the root stays at index 0 and the first restored
    // row becomes index 1. The lock is held for the whole insert because WorkingRows() hands out a
    // reference to the list itself.
    void Restore(const StatRowList &rows)
    {
        QMutexLocker lock(&Mutex());
        StatRowList &working = WorkingRows();
        working.insert(working.end(), rows.begin(), rows.end());
    }
    StatRowList Rows()
    {
        StatRowList rows;
        Snapshot(&rows);
        return rows;
    }
};
} // namespace

// Calls the statistics directly, without a decoder, in the order they expect: FirstByte, a
// NextByte for each further byte, then TelegramDone.
void TestProfiBusModule::restoredRowsOfAnotherShape()
{
    RestoredStat stat;
    PTC_STAT odd = StatRow_Zeroed(2, QStringLiteral("SD1 (10)"));
    odd.value = 0x10;
    // A row that the statistics create has a child for each field. With just this one, code that
    // reached for children by index would run past the end of the list.
    odd.children.push_back(StatRow_Zeroed(3, QStringLiteral("Frame")));
    PTC_STAT junk = StatRow_Zeroed(9, QStringLiteral("junk"));
    // The value is that of an SC but the name is not. An SC must not be counted here, so a
    // matching value alone does not make a row the right one.
    junk.value = 0xE5;
    stat.Restore({odd, junk});
    // An SD1 finds the restored row and counts there, leaving its one child
    // alone; an SC gets a row of its own beside the junk row.
    stat.FirstByte(0x10);
    // Together with the first byte this makes six, the full SD1 form, so TelegramDone would count
    // the children if the row had the usual ones.
    for (quint8 b : {0x02, 0x03, 0x5D, 0x62, 0x16})
        stat.NextByte(0x10, b);
    stat.TelegramDone(0x10);
    stat.FirstByte(0xE5);
    stat.TelegramDone(0xE5);
    const StatRowList rows = stat.Rows();
    // The root, the two restored rows and the new SC row; the SD1 added none. The size is checked
    // before the fixed indexes are used.
    QCOMPARE(rows.size(), size_t(4));
    QCOMPARE(Counts(&rows[1]), QStringLiteral("1/6"));
    QCOMPARE(rows[1].children.size(), size_t(1));
    QCOMPARE(Counts(&rows[1].children[0]), QStringLiteral("0/0"));
    QCOMPARE(rows[3].Name(), QStringLiteral("SC (E5)"));
    QCOMPARE(Counts(&rows[3]), QStringLiteral("1/1"));
    QCOMPARE(Counts(FindRow(rows[3].children, QStringLiteral("Frame"))), QStringLiteral("1/1"));
    // A new run starts the tree afresh.
    stat.ResetRows();
    // One row is left, the root; the restored rows are gone too.
    QCOMPARE(stat.Rows().size(), size_t(1));
}

// The last column lists the bytes that may be other than zero. 137 and 138 hold the samples per
// bit and 139 and 140 half of that, low byte first: 10 MHz at 9600 baud gives 1041 (0411 hex) and
// 520 (0208 hex).
void TestProfiBusModule::configurationBlock_data()
{
    QTest::addColumn<qint64>("baud"); // 0: the defaults as they stand
    QTest::addColumn<bool>("port");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("polarity");
    QTest::addColumn<QString>("bytes"); // 8 9 137 138 139 140 141 142

    // The default block keeps 10 MHz at 9600 baud: 1041 samples a bit.
    QTest::newRow("defaults") << qint64(0) << false << 0 << 1 << "00 00 11 04 08 02 40 80";
    // The same baud rate as the defaults, but setting it also moves the sample rate to ten samples
    // a bit, so the bit time drops from 1041 to 10 and its half to 5.
    QTest::newRow("9600 as the page stores it") << qint64(9600) << false << 0 << 1 << "00 00 0A 00 05 00 40 80";
    QTest::newRow("187500") << qint64(187500) << false << 5 << 1 << "05 00 0A 00 05 00 40 80";
    // An odd bit time is halved downwards: 11 gives 5.
    QTest::newRow("3 Mbaud gives 11") << qint64(3000000) << false << 0 << 1 << "00 00 0B 00 05 00 40 80";
    QTest::newRow("12 Mbaud gives 16") << qint64(12000000) << false << 0 << 1 << "00 00 10 00 08 00 40 80";
    // Channel 14 appears as 0E in byte 8, and the port flag sets byte 9 to 0F. Neither touches the
    // timing bytes.
    QTest::newRow("RS-485 port") << qint64(9600) << true << 14 << 1 << "0E 0F 0A 00 05 00 40 80";
    QTest::newRow("start bit low") << qint64(9600) << false << 3 << 0 << "03 00 0A 00 05 00 40 00";
}

void TestProfiBusModule::configurationBlock()
{
    QFETCH(qint64, baud);
    QFETCH(bool, port);
    QFETCH(int, channel);
    QFETCH(int, polarity);
    QFETCH(QString, bytes);
    ProtocolBusFixture f(kReportedId);
    // Zero means that SetBaudRate is not called at all. Calling it even with 9600 would replace
    // the default 10 MHz sample rate.
    if (baud > 0)
        Param(f)->SetBaudRate(baud);
    Param(f)->SetPortFlag(port);
    Param(f)->SetChannel(channel);
    Param(f)->SetPolarity(polarity);
    QByteArray block;
    QCOMPARE(ProtocolModule_BuildConfigBlock(&f.module, 0x12349878, &block), kConfigSize);
    QCOMPARE(block.size(), kConfigSize);
    QByteArray picked;
    // The eight listed positions are collected and each other byte must be zero, so a field
    // written to a wrong offset is reported with its position.
    for (int at = 0; at < block.size(); ++at) {
        if (at == 8 || at == 9 || (at >= 137 && at <= 142))
            picked.append(block[at]);
        else
            QVERIFY2(block[at] == char(0), qPrintable(QStringLiteral("byte %1").arg(at)));
    }
    QCOMPARE(QString::fromLatin1(picked.toHex(' ').toUpper()), bytes);
    // Whatever the run selector, the same block.
    for (quint32 selector : {0u, 0x12349876u, 0x12349877u, 0xFFFFFFFFu})
        QCOMPARE(ConfigBlock(f, selector), block);
}

// Pins the byte offsets of the parameter block and of the bus descriptor. Stored blocks are read
// by these offsets, so moving a field would change the meaning of blocks that are already stored.
void TestProfiBusModule::defaultsAndDescriptor()
{
    ProtocolBusFixture f(kReportedId);
    const quint8 *b = Param(f)->Block();
    QCOMPARE(Block::Read<quint32>(b, 0), quint32(kParamSize));
    QCOMPARE(Block::Read<quint32>(b, 4), quint32(kReportedId));
    QCOMPARE(int(b[8]), 0);
    QCOMPARE(Block::Read<quint16>(b, 10), quint16(1600));
    QCOMPARE(Block::Read<quint64>(b, 16), quint64(10000000));
    QCOMPARE(Block::Read<quint32>(b, 24), quint32(9600));
    QCOMPARE(int(b[28]), 1);
    QCOMPARE(Block::Read<qint32>(b, 400), 6);
    QCOMPARE(Block::Read<qint32>(b, 404), 0);
    QCOMPARE(Block::Read<qint32>(b, 408), 0);
    QCOMPARE(Block::Read<qint32>(b, 412), 1);

    char name[4] = {'x', 'x', 'x', 'x'};
    // One byte short of the 274 the descriptor takes. The call must return 0 and leave the 55
    // filling as it was: nothing is written in part.
    QByteArray shortBuffer(273, '\x55');
    QCOMPARE(ProtocolModule_WriteBusDescriptor(&f.module, shortBuffer.data(), shortBuffer.size(), name, 0), 0);
    QCOMPARE(shortBuffer, QByteArray(273, '\x55'));
    // "ProfiBus" into the four-byte name cell: three letters and the zero.
    QCOMPARE(QByteArray(name, 4), QByteArray("Pro\0", 4));
    // Filled with 55 so that the zeros expected from 18 to 271 prove that the call wrote them.
    QByteArray d(274, '\x55');
    QCOMPARE(ProtocolModule_WriteBusDescriptor(&f.module, d.data(), d.size(), name, 0), 1);
    QCOMPARE(int(d[0]), 1);
    QCOMPARE(Block::Read<quint32>(d.constData(), 1), 0x54321000u);
    QCOMPARE(Block::Read<quint32>(d.constData(), 5), 0x4CBA9876u);
    QCOMPARE(Block::Read<quint32>(d.constData(), 9), 9600u);
    QCOMPARE(int(d[13]), 1);
    QCOMPARE(Block::Read<quint16>(d.constData(), 14), quint16(1));
    QCOMPARE(Block::Read<quint16>(d.constData(), 16), quint16(0));
    QCOMPARE(Block::Read<quint16>(d.constData(), 272), quint16(1));
    QCOMPARE(d.mid(18, 254), QByteArray(254, '\0'));

    Param(f)->SetPolarity(0);
    Param(f)->SetPortFlag(true);
    ProtocolModule_WriteBusDescriptor(&f.module, d.data(), d.size(), name, 0);
    // Compared with the first descriptor, bit 30 of this word is cleared (4C becomes 0C in the top
    // byte) and the word at 16 goes from 0 to 12. Polarity and port flag were changed together, so
    // this does not show which one causes which.
    QCOMPARE(Block::Read<quint32>(d.constData(), 5), 0x0CBA9876u);
    QCOMPARE(Block::Read<quint16>(d.constData(), 16), quint16(12));

    // The module has no code names, not even for 10, which is the SD1 delimiter.
    QCOMPARE(ProtocolModule_CodeName(&f.module, 0), QString());
    QCOMPARE(ProtocolModule_CodeName(&f.module, 0x10), QString());
}

// Each row stores one number in an otherwise default block and names the field to read after
// loading. The two can differ, since correcting the baud rate also changes the sample rate at
// offset 16.
void TestProfiBusModule::storedParameterBlocks_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<int>("readOffset");
    QTest::addColumn<int>("readWidth");
    QTest::addColumn<qint64>("loaded");

    QTest::newRow("baud 0 goes to 9600") << 24 << 4 << qint64(0) << 24 << 4 << qint64(9600);
    // The sample rate follows the corrected baud rate: ten times 9600 is 96000. The 10 MHz that
    // the block still held is not kept.
    QTest::newRow("baud 0 takes ten samples a bit") << 24 << 4 << qint64(0) << 16 << 8 << qint64(96000);
    // Too high a baud rate is limited to the maximum and not reset to 9600, and the sample rate
    // becomes ten times the limit, 200 MHz.
    QTest::newRow("baud beyond 20,000,000") << 24 << 4 << qint64(30000000) << 24 << 4 << qint64(20000000);
    QTest::newRow("baud beyond the limit takes 200 MHz") << 24 << 4 << qint64(30000000) << 16 << 8
                                                         << qint64(200000000);
    QTest::newRow("a good baud is kept") << 24 << 4 << qint64(187500) << 24 << 4 << qint64(187500);
    // Channels run from 0 to 63. A number outside goes to 0 and is not cut to the nearest end.
    QTest::newRow("channel 64") << 404 << 4 << qint64(64) << 404 << 4 << qint64(0);
    QTest::newRow("channel negative") << 404 << 4 << qint64(-1) << 404 << 4 << qint64(0);
    QTest::newRow("channel 63 is kept") << 404 << 4 << qint64(63) << 404 << 4 << qint64(63);
    QTest::newRow("polarity 2") << 412 << 4 << qint64(2) << 412 << 4 << qint64(1);
    QTest::newRow("polarity low is kept") << 412 << 4 << qint64(0) << 412 << 4 << qint64(0);
    // The stored number is not taken over: 9 comes back as 6, the default.
    QTest::newRow("shift value") << 400 << 4 << qint64(9) << 400 << 4 << qint64(6);
    QTest::newRow("sample rate 0") << 16 << 8 << qint64(0) << 16 << 8 << qint64(96000);
    // Unlike the baud rate, a sample rate that is too high is not limited to 200 MHz. It falls
    // back to ten samples a bit at the block's 9600 baud.
    QTest::newRow("sample rate beyond 200 MHz") << 16 << 8 << qint64(400000000) << 16 << 8 << qint64(96000);
    QTest::newRow("the default 10 MHz is kept") << 16 << 8 << qint64(10000000) << 16 << 8 << qint64(10000000);
}

void TestProfiBusModule::storedParameterBlocks()
{
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(qint64, stored);
    QFETCH(int, readOffset);
    QFETCH(int, readWidth);
    QFETCH(qint64, loaded);
    ProtocolBusFixture f(kReportedId);
    QByteArray block(kParamSize, '\0');
    // Starting from the current defaults leaves the field under test as the one difference.
    Param(f)->GetBlock(block.data(), block.size());
    // The width has to match the field: writing eight bytes at a four-byte offset would overwrite
    // the field next to it as well.
    if (width == 8)
        Block::Write<qint64>(block.data(), offset, stored);
    else
        Block::Write<qint32>(block.data(), offset, qint32(stored));
    QVERIFY(ProtocolModule_LoadParamBlock(&f.module, block.constData(), block.size()));
    const quint8 *b = Param(f)->Block();
    QCOMPARE(readWidth == 8 ? Block::Read<qint64>(b, readOffset) : qint64(Block::Read<qint32>(b, readOffset)),
             loaded);
    // Whatever was stored, the block gives the instrument a bit time.
    const QByteArray config = ConfigBlock(f);
    // The bit time comes from dividing the sample rate by the baud rate, so a zero left in either
    // field would show here.
    QVERIFY(Block::Read<quint16>(config.constData(), kConfigBitTimeOffset) > 0);

    // A larger block is refused and changes nothing.
    QByteArray before(kParamSize, '\0');
    // Taken after the first load, because that load may have corrected fields and the block as
    // stored is no longer the reference.
    Param(f)->GetBlock(before.data(), before.size());
    QByteArray larger = block + QByteArray(16, '\x7F');
    // The size field is made to match the new length, so the refusal is due to the size itself and
    // not to a disagreement between the two.
    Block::Write<qint32>(larger.data(), 0, larger.size());
    QVERIFY(!ProtocolModule_LoadParamBlock(&f.module, larger.constData(), larger.size()));
    QByteArray after(kParamSize, '\0');
    Param(f)->GetBlock(after.data(), after.size());
    QCOMPARE(after, before);
}

void TestProfiBusModule::olderBlockWithoutTheProfiBusPart()
{
    // A block of the header alone: the PROFIBUS fields take their defaults
    // (the start bit high, not the zero the missing part would give).
    ProtocolBusFixture f(kReportedId);
    QByteArray block(kParamSize, '\0');
    Param(f)->GetBlock(block.data(), block.size());
    block.resize(Block::kHeaderSize);
    // The size field must name the shortened length, as it would in a block that was stored with
    // the header alone.
    Block::Write<qint32>(block.data(), 0, Block::kHeaderSize);
    QVERIFY(ProtocolModule_LoadParamBlock(&f.module, block.constData(), block.size()));
    QCOMPARE(Param(f)->Polarity(), 1);
    QCOMPARE(Param(f)->Channel(), 0);
    QCOMPARE(Block::Read<qint32>(Param(f)->Block(), 400), 6);
    // The module keeps its own full size and does not take over the smaller one from the loaded
    // block, so the block it hands out next is complete again.
    QCOMPARE(Block::Read<qint32>(Param(f)->Block(), 0), kParamSize);
    const QByteArray config = ConfigBlock(f);
    QVERIFY(Block::Read<quint16>(config.constData(), kConfigBitTimeOffset) > 0);
    // QByteArray holds char, which is signed on many platforms. Without the cast 80 hex could
    // compare as -128.
    QCOMPARE(int(quint8(config[kConfigPolarityOffset])), 0x80);

    // No block at all: the defaults.
    Param(f)->SetChannel(7);
    // The channel was set to 7 just before, so the 0 checked next shows that the call really reset
    // it.
    QVERIFY(ProtocolModule_LoadParamBlock(&f.module, nullptr, 0));
    QCOMPARE(Param(f)->Channel(), 0);
}

// The last column has one letter for each row, y for shown and n for hidden. The case with LE ED
// matters because its bare label "ED" resembles "ED (16)": 4 + 3 + 234 + 2 = 243 rows must stay
// hidden up to the real end, and the SC after them is shown.
void TestProfiBusModule::filter_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<QList<int>>("options");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("shown");

    // SD1 (6 rows), SD2 (9), SC (1), SD4 (4), SD3 (14).
    const QString mixed = QStringLiteral("<10 02 03 5D 62 16> <68 03 03 68 02 03 5D 62 16> <E5> <DC 02 03 16> "
                                         "<A2 02 03 5D 01 02 03 04 05 06 07 08 86 16>");
    const QString sd1(6, QLatin1Char('y')), sd2(9, QLatin1Char('y')), sd4(4, QLatin1Char('y')),
        sd3(14, QLatin1Char('y'));
    const auto hide = [](const QString &s) { return QString(s.size(), QLatin1Char('n')); };
    QTest::newRow("SD2 Packet hides SD2 to ED") << mixed << QList<int>{Sd2Option} << true
                                                << sd1 + hide(sd2) + "y" + sd4 + sd3;
    QTest::newRow("SD1 and SD3 Packet") << mixed << QList<int>{Sd1Option, Sd3Option} << true
                                        << hide(sd1) + sd2 + "y" + sd4 + hide(sd3);
    QTest::newRow("SD4 Packet") << mixed << QList<int>{Sd4Option} << true << sd1 + sd2 + "y" + hide(sd4) + sd3;
    QTest::newRow("SC Packet") << mixed << QList<int>{ScOption} << true << sd1 + sd2 + "n" + sd4 + sd3;
    // A Not option hides the other kinds and leaves its own kind visible: of the 34 rows the nine
    // of the SD2 remain.
    QTest::newRow("Not SD2 keeps only SD2") << mixed << QList<int>{NotSd2Option} << true
                                            << hide(sd1) + sd2 + "n" + hide(sd4) + hide(sd3);
    // Two Not options do not combine. Taken together they would hide all rows, but the SD1 option
    // comes first and its kind stays.
    QTest::newRow("Not SD1 and Not SD2: the first decides") << mixed << QList<int>{NotSd1Option, NotSd2Option}
                                                            << true << sd1 + hide(sd2) + "n" + hide(sd4) + hide(sd3);
    QTest::newRow("Not SC keeps only SC") << mixed << QList<int>{NotScOption} << true
                                          << hide(sd1) + hide(sd2) + "y" + hide(sd4) + hide(sd3);
    QTest::newRow("enabled, nothing set") << mixed << QList<int>{} << true << sd1 + sd2 + "y" + sd4 + sd3;
    // Options have no effect while the enable byte is 0, even when they are set.
    QTest::newRow("not enabled") << mixed << QList<int>{Sd2Option} << false << sd1 + sd2 + "y" + sd4 + sd3;
    // An LE of 0xED is shown as "ED": the telegram does not end there.
    QTest::newRow("an LE shown as ED does not end the telegram")
        << "<68 ED ED 68 02 03 5D 00x234 62 16> <E5>" << QList<int>{Sd2Option} << true
        << QString(243, QLatin1Char('n')) + "y";
    // The first telegram of a run is hidden too: its row is the first asked.
    QTest::newRow("a telegram in row 0") << "<E5> <10 02 03 5D 62 16>" << QList<int>{ScOption, Sd1Option} << true
                                         << "nnnnnnn";
}

void TestProfiBusModule::filter()
{
    QFETCH(QString, bus);
    QFETCH(QList<int>, options);
    QFETCH(bool, enabled);
    QFETCH(QString, shown);
    ProtocolBusFixture f(kReportedId);
    f.Run(ProtocolBusFixture::Words(Records(bus)));
    // Checked first so that a decoding change shows up as a wrong row count and not as a shifted
    // pattern of letters.
    QCOMPARE(int(f.store.records.size()), shown.size());
    {
        // Options and enable byte are written under one lock, so a reader that takes the same lock
        // sees both or neither. The block ends before Shown() runs the filter.
        QMutexLocker lock(&Filter(f)->BlockLock());
        for (int option : options)
            Filter(f)->SetOption(option, true);
        Filter(f)->Block()[kEnabledOffset] = enabled ? 1 : 0;
    }
    QCOMPARE(f.Shown(), shown);
}

void TestProfiBusModule::filterStartsAfreshAtPrepare()
{
    // A pass that stopped inside a hidden telegram (it had no end row) must
    // not hide the rows of the next pass.
    ProtocolBusFixture f(kReportedId);
    // The last SD1 breaks off after its SA, so the run ends without the ED row that would end the
    // hiding.
    f.Run(ProtocolBusFixture::Words(Records("<E5> <10 02 03 5D 62 16> <E5> <10 02 03")));
    QCOMPARE(Labels(f.store), QStringLiteral("SC (E5),SD1 (10),DA (02),SA (03),FC (5D),FCS (62),ED (16),SC (E5),"
                                             "SD1 (10),DA (02),SA (03)"));
    {
        QMutexLocker lock(&Filter(f)->BlockLock());
        Filter(f)->SetOption(Sd1Option, true);
        Filter(f)->Block()[kEnabledOffset] = 1;
    }
    const QString first = f.Shown();
    QCOMPARE(first, QStringLiteral("ynnnnnnynnn"));
    // Row 0 is an SC and must read y again. If the second pass still took itself to be inside the
    // hidden SD1, it would begin with n.
    QCOMPARE(f.Shown(), first);
}

void TestProfiBusModule::filterBlocks()
{
    ProtocolBusFixture f(kReportedId);
    QByteArray block(kFilterSize, '\0');
    Block::Write<qint32>(block.data(), 0, kFilterSize);
    block[kEnabledOffset] = 1;
    // Each option is one byte at kOptionOffset plus its number.
    block[kOptionOffset + Sd2Option] = 1;
    QVERIFY(ProtocolModule_LoadFilterBlock(&f.module, block.constData(), block.size()));
    QVERIFY(Filter(f)->Option(Sd2Option));
    QByteArray copy(kFilterSize, '\0');
    QCOMPARE(ProtocolModule_GetFilterBlock(&f.module, copy.data(), copy.size()), kFilterSize);
    QCOMPARE(copy, block);

    // Blocks of another size are refused and change nothing.
    for (int size : {kFilterSize - 4, kFilterSize + 4}) {
        // The filling of 01 would switch on each option it reached, so Sd1Option still being off
        // shows that nothing was copied before the refusal.
        QByteArray other(size, '\x01');
        Block::Write<qint32>(other.data(), 0, size);
        QVERIFY(!ProtocolModule_LoadFilterBlock(&f.module, other.constData(), other.size()));
        QVERIFY(Filter(f)->Option(Sd2Option));
        QVERIFY(!Filter(f)->Option(Sd1Option));
    }
    // No block: the filter is cleared.
    QVERIFY(Filter(f)->LoadBlock(nullptr, 0));
    QVERIFY(!Filter(f)->Option(Sd2Option));
    QCOMPARE(int(Filter(f)->Block()[kEnabledOffset]), 0);
    // Clearing resets the options and the enable byte but keeps the size field, so the block can
    // be handed out and loaded again.
    QCOMPARE(Block::Read<qint32>(Filter(f)->Block(), 0), kFilterSize);
}

void TestProfiBusModule::hostileRecordsKeepRows()
{
    // Random words between good telegrams: no crash, each telegram after a
    // start still decodes, and every row is a labelled byte or the
    // unknown-delimiter row.
    QRandomGenerator random(1720);
    ProtocolBusFixture f(kReportedId);
    QByteArray words;
    for (int i = 0; i < 50; ++i) {
        // Up to 63 is passed as the amount of noise, and it may be 0, which puts two good
        // telegrams directly next to each other.
        words += ProtocolBusFixture::Noise(random, random.bounded(64));
        words += ProtocolBusFixture::Words(Records("<E5>"));
    }
    f.Run(words);
    int sc = 0;
    for (const PAReportRecord &row : f.store.records) {
        const QString label = Cell(row.values[LabelField]);
        QVERIFY(!label.isEmpty() || Cell(row.values[InformationField]) == QStringLiteral("Error SD!!"));
        sc += label == QStringLiteral("SC (E5)") ? 1 : 0;
    }
    // Fifty SC telegrams go in. This is a lower bound and not an exact count because the random
    // words can influence the number of SC rows.
    QVERIFY(sc >= 40);
    const StatRowList stats = f.Stats();
    QCOMPARE(stats[0].Name(), QStringLiteral("ProfiBus"));
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header; without it the slots would have no meta-object code.
LUMIDEX_TEST_MAIN(TestProfiBusModule)
#include "TestProfiBusModule.moc"
