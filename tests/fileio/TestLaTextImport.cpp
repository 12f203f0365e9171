// The four readers of foreign logic-analyzer text: each format's edge cases
// (the rate of "2e-9", DEADBEEF, 0110x and -12, repeated and falling times,
// the last line one sample period long, values masked to their width and
// bits beyond channel 63 left out with a warning), generated sources read
// against a plain reference, and damaged sources, which are refused with a
// reason and leave no page file.

#include "ImportedPage.h"
#include "LaTextFixtures.h"
#include "TestHome.h"
#include "TestSuites.h"

#include "fileio/core/ImportPageBuilder.h"
#include "fileio/core/LaTextImport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace LaTextFixtures;

namespace {

// The numbers reach nothing but the switch in Import, which has one case per reader and no
// default, so a new format needs a value here and a case there. The plain enum becomes usable in
// QFETCH columns through the metatype declaration below.
enum Format
{
    AgilentCsv = 0,
    TlaText = 1,
    DelimitedText = 2,
    OtherLaText = 4
};

// What a test compares after an import, copied out of the builder so that it outlives both the
// builder and the temporary folder, which end with Import.
struct Outcome
{
    bool ok = false;
    QString error;
    // Times in ps and one 64-bit word per row, channel n at bit n, in the same type the reference
    // model returns.
    Expected stored;
    QStringList labels; // "name:first-last"
    QStringList warnings;
    double rate = 0;
};

// Reads text as the given format into a page file of a folder of its own;
// the delimited settings are the wizard's (names on row 2, data after).
Outcome Import(Format format, const QByteArray &text, const ImportSourceRecord &settings = {},
               QString *pagePath = nullptr, QTemporaryDir *keep = nullptr)
{
    // Without keep the folder and the page file are removed when Import returns, and pagePath then
    // names a file that is gone. A test that opens the page afterwards has to pass a folder of its
    // own.
    QTemporaryDir own;
    QTemporaryDir &dir = keep ? *keep : own;
    const QString source = dir.filePath("source.txt");
    QFile file(source);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    // Closing flushes the text to disk; the readers are handed the path and open the file
    // themselves.
    file.close();
    const QString output = dir.filePath("source.VKW");
    ImportPageBuilder builder;
    Outcome o;
    switch (format) {
    case AgilentCsv:
        o.ok = LaTextImport::ReadAgilentCsv(builder, source, output, &o.error);
        break;
    case TlaText:
        o.ok = LaTextImport::ReadTlaExchange(builder, source, output, &o.error);
        break;
    case DelimitedText:
        // The one reader that takes settings; for the other formats the settings argument is
        // ignored.
        o.ok = LaTextImport::ReadDelimitedLaText(builder, source, output, settings, &o.error);
        break;
    case OtherLaText:
        o.ok = LaTextImport::ReadOtherLaText(builder, source, output, &o.error);
        break;
    }
    // A success must show in three places at once: ReadOk() is 1, the page file exists, and the
    // folder holds exactly source and page. A refusal leaves the source alone, so a forgotten
    // working file is noticed too. The message replaces the reader's own reason: cutAtEveryByte
    // looks for its first word, and damage() then misses the reason it expects.
    if (o.ok != (builder.ReadOk() == 1) || o.ok != QFile::exists(output) ||
        QDir(dir.path()).entryList(QDir::Files).size() != (o.ok ? 2 : 1))
        o.error = QStringLiteral("ReadOk, the page file and the folder disagree with the result");
    for (qint64 i = 0; i < builder.RowCount(); ++i) {
        o.stored.timestamps.append(qint64(builder.Store().TimestampAt(i)));
        // Starting from 0 makes any byte the call leaves untouched count as clear channels instead
        // of stack contents.
        quint64 row = 0;
        builder.Store().GetSampleRow(i, reinterpret_cast<quint8 *>(&row));
        // The row comes as bytes with channels 0 to 7 first, so it is decoded as little-endian; on
        // a big-endian machine the raw word would have its bytes reversed.
        o.stored.rows.append(qFromLittleEndian(row));
    }
    // first() and last() need a label with at least one channel; an empty list would assert in a
    // debug build.
    for (const WaveformSection::Label &l : builder.Labels())
        o.labels << QStringLiteral("%1:%2-%3")
                        .arg(l.info.szLabelName)
                        .arg(l.channels.first())
                        .arg(l.channels.last());
    o.warnings = builder.Warnings();
    o.rate = builder.SampleRate();
    if (pagePath)
        *pagePath = output;
    return o;
}

// A negative timeColumn means there is none and every line lasts intervalPs. Otherwise it is the
// column that holds the time, counted from 1: in "A, T, B" the times are in column 2.
ImportSourceRecord DelimitedSettings(char separator, int timeColumn, qint64 intervalPs = 1000)
{
    ImportSourceRecord r;
    // Reset runs before the assignments, so nothing it writes can replace them.
    r.Reset(0);
    r.separator = separator;
    r.dataStartRow = 2;
    r.intervalByHand = timeColumn < 0;
    r.intervalReferenceColumn = timeColumn;
    r.sampleIntervalPs = intervalPs;
    return r;
}

QByteArray AgilentHeader(const QByteArray &columns, int rows, const QByteArray &period = "2e-9")
{
    return "COLUMN \"Time\" TIME DEC EXPONENT=-9\n" + columns + "TIME_SOURCE PERIOD=" + period +
           "\nNUM_ROWS=" + QByteArray::number(rows) + "\nHEADER_END\n";
}

} // namespace

// QTest::addColumn and QFETCH carry values in a QVariant, which needs both types declared as
// metatypes, outside the anonymous namespace and before their first use.
Q_DECLARE_METATYPE(Format)
Q_DECLARE_METATYPE(ImportSourceRecord)

class TestLaTextImport : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in this order and calls the slot of the same name with _data
    // first, so each pair has to keep matching names and columns.
    void parseFieldValue_data();
    void parseFieldValue();
    void edgeCases_data();
    void edgeCases();
    void againstReference_data();
    void againstReference();
    void importedPageOpens();
    void damage_data();
    void damage();
    void cutAtEveryByte();

private:
    // A member of the test object, so it exists before the first slot runs and until the last one
    // has ended.
    TestHome m_home;
};

// The radix column uses the parser's codes: 0 binary, 1 hexadecimal, 2 decimal. The digits column
// tells a field that really says 0 from one with no digits in it, since both give the value 0.
void TestLaTextImport::parseFieldValue_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("radix");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<bool>("digits");

    // The value needs 32 bits and must stay positive in the signed 64-bit result; parsing ends at
    // the comma, so the 12 behind it plays no part.
    QTest::newRow("hexadecimal to the comma") << QByteArray("DEADBEEF,12") << 1 << qint64(0xDEADBEEF) << true;
    QTest::newRow("lower-case hexadecimal") << QByteArray("ff") << 1 << qint64(255) << true;
    // All 64 bits set is a legal sample, which the signed result shows as -1; a parser that limits
    // the value to the signed range would fail here.
    QTest::newRow("64 hexadecimal bits") << QByteArray("FFFFFFFFFFFFFFFF") << 1 << qint64(-1) << true;
    // An unknown bit ends the number instead of spoiling it: 0110 is read as 6 and still counts as
    // having digits.
    QTest::newRow("binary to the x") << QByteArray("0110x") << 0 << qint64(6) << true;
    QTest::newRow("negative decimal") << QByteArray("-12") << 2 << qint64(-12) << true;
    QTest::newRow("blanks and a plus") << QByteArray("  +7;") << 2 << qint64(7) << true;
    QTest::newRow("no digits") << QByteArray("zz") << 1 << qint64(0) << false;
    QTest::newRow("empty field") << QByteArray("") << 2 << qint64(0) << false;
}

void TestLaTextImport::parseFieldValue()
{
    QFETCH(QByteArray, text);
    QFETCH(int, radix);
    QFETCH(qint64, value);
    QFETCH(bool, digits);
    // Starts as the opposite of the expected answer, so the test passes only if the parser writes
    // the flag in both cases.
    bool any = !digits;
    QCOMPARE(LaTextImport::ParseFieldValue(text.constData(), radix, &any), value);
    QCOMPARE(any, digits);
}

// A stored timestamp is the time at which a row ends, not where it begins: with lines at 0, 1 and
// 2 ns the first row ends at 1000 ps, the second at 2000 ps, and the last, having no next line,
// one sample period later at 2000 + 2000 = 4000 ps.
void TestLaTextImport::edgeCases_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<ImportSourceRecord>("settings");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QVector<qint64>>("timestamps");
    QTest::addColumn<QVector<quint64>>("rows");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<int>("warnings");

    const QByteArray hex4 = "COLUMN \"D\" VALUE HEX WIDTH_BITS=4\n";
    const ImportSourceRecord none;
    QTest::newRow("agilent: 2e-9 is 500 MHz, the last line one period long")
        << AgilentCsv << AgilentHeader(hex4, 3) + "0,1\n1,2\n2,3\n"
        << none << 500000000.0 << QVector<qint64>{1000, 2000, 4000} << QVector<quint64>{1, 2, 3}
        << QStringList{"D:0-3"} << 0;
    // The last line lies at 3 ns and the period is 4 ns, so it ends at 7000 ps. The upper-case E
    // must be read like the lower-case one.
    QTest::newRow("agilent: 4E-9 is 250 MHz") << AgilentCsv << AgilentHeader(hex4, 2, "4E-9") + "0,1\n3,2\n"
                                              << none << 250000000.0 << QVector<qint64>{3000, 7000}
                                              << QVector<quint64>{1, 2} << QStringList{"D:0-3"} << 0;
    // Lines at 0, 0, 5 and 5 ns: a line of no length is overwritten by the next one, which leaves
    // value 2 up to 5000 ps and value 4 up to 5000 + 2000 ps.
    QTest::newRow("agilent: one row per time, the last of that time")
        << AgilentCsv << AgilentHeader(hex4, 4) + "0,1\n0,2\n5,3\n5,4\n"
        << none << 500000000.0 << QVector<qint64>{5000, 7000} << QVector<quint64>{2, 4}
        << QStringList{"D:0-3"} << 0;
    // Going from 10 ns back to 5 ns counts as no time at all: value 2 is dropped, time stays at
    // 10000 ps, and value 3 ends one period later at 12000 ps. Stored times therefore never run
    // backwards.
    QTest::newRow("agilent: a falling time replaces the row before")
        << AgilentCsv << AgilentHeader(hex4, 3) + "0,1\n10,2\n5,3\n"
        << none << 500000000.0 << QVector<qint64>{10000, 12000} << QVector<quint64>{1, 3}
        << QStringList{"D:0-3"} << 0;
    // In four bits 1F becomes F, and -12 in eight bits is F4; placed at bits 0 and 4 they give
    // F4F. The second line gives 0 and FF, so FF0.
    QTest::newRow("agilent: values masked to their width, signs too")
        << AgilentCsv
        << AgilentHeader(hex4 + "COLUMN \"S\" VALUE DEC WIDTH_BITS=8\n", 2) + "0,1F,-12\n1,0,255\n"
        << none << 500000000.0 << QVector<qint64>{1000, 3000} << QVector<quint64>{0xF4F, 0xFF0}
        << QStringList{"D:0-3", "S:4-11"} << 0;
    // Column A takes bits 0 to 59, so only the low four bits of B fit at 60 to 63 and C has no
    // room. B appears as a label cut to 60-63, C has no label, and two warnings are expected.
    QTest::newRow("agilent: bits beyond channel 63 left out")
        << AgilentCsv
        << AgilentHeader("COLUMN \"A\" VALUE HEX WIDTH_BITS=60\nCOLUMN \"B\" VALUE HEX WIDTH_BITS=8\n"
                         "COLUMN \"C\" VALUE BIN WIDTH_BITS=1\n",
                         1) +
               "0,1,FF,1\n"
        << none << 500000000.0 << QVector<qint64>{2000} << QVector<quint64>{0xF000000000000001ull}
        << QStringList{"A:0-59", "B:60-63"} << 2;
    // Here each line's time is its distance from the line before. BEEF lasts 0 ns and is replaced
    // by 1234, which ends 1.5 s later; FFFF ends 2 us after that and the last row adds one period
    // of 1000 ps. The Sample column makes no label.
    QTest::newRow("tla: time 0 not stored, 1.5 s, ADDR[15:0](HEX)")
        << TlaText
        << QByteArray("[Vectors]\nSample\tTimestamp\tADDR[15:0](HEX)\n0\t0 ns\tBEEF\n1\t0 ns\t1234\n"
                      "2\t1.5 s\tFFFF\n3\t2 us\t0\n")
        << none << 1000000000.0 << QVector<qint64>{1500000000000, 1500002000000, 1500002001000}
        << QVector<quint64>{0x1234, 0xFFFF, 0} << QStringList{"ADDR:0-15"} << 0;
    // Bits are handed out in column order, whatever index stands in the brackets: CLK at 0, BUS at
    // 1 to 4, CS at 5. The first line is 1 + (A << 1) + (1 << 5) = 35 hexadecimal, the second 5 <<
    // 1 = 0A.
    QTest::newRow("tla: single-bit columns at the bits their values take")
        << TlaText
        << QByteArray(
               "[Vectors]\nTimestamp\tCLK[0](BIN)\tBUS[3:0](HEX)\tCS[1](BIN)\n1 ns\t1\tA\t1\n1 ns\t0\t5\t0\n")
        << none << 1000000000.0 << QVector<qint64>{1000, 2000} << QVector<quint64>{0x35, 0x0A}
        << QStringList{"CLK:0-0", "BUS:1-4", "CS:5-5"} << 0;
    // W alone fills all 64 channels, so X[3:0] is left out whole, with one warning and no label.
    // The only line lasts one period from time 0; its own 5 ps add nothing.
    QTest::newRow("tla: a column above bit 63 is left out")
        << TlaText
        << QByteArray("[Vectors]\nTimestamp\tW[63:0](HEX)\tX[3:0](HEX)\n5 ps\tFFFFFFFFFFFFFFFF\tF\n") << none
        << 1000000000.0 << QVector<qint64>{1000} << QVector<quint64>{~quint64(0)} << QStringList{"W:0-63"}
        << 1;
    // Times are absolute and each carries its unit. The four stars make DATA four channels wide,
    // with the value in the first star's field and the other three empty. The first line is 1 + (A
    // << 1) = 15 hexadecimal; the last ends 5000 ps after 10 us.
    QTest::newRow("other text: CLK, a bus of four, CS; times in ps differences")
        << OtherLaText
        << QByteArray("//header\nA Bar position = 0\n//Channel name: CLK\t|DATA\t*\t*\t*\t*\tCS\t\r\n"
                      "0ns\t1\tA\t\t\t\t0\n2.5ns\t0\t5\t\t\t\t1\n10 us\t1\tF\t\t\t\t1\n")
        << none << 200000000.0 << QVector<qint64>{2500, 10000000, 10005000}
        << QVector<quint64>{0x15, 0x2A, 0x3F} << QStringList{"CLK:0-0", "DATA:1-4", "CS:5-5"} << 0;
    // The first column is bit 0, so 1;0;1 is 5 and 0;1;1 is 6. The two equal lines stay two rows,
    // since each lasts a full 5000 ps; only lines without length disappear.
    QTest::newRow("delimited: names at the start row, a rate by hand")
        << DelimitedText << QByteArray("title\nA;B;C\n1;0;1\n1;0;1\n0;1;1\n")
        << DelimitedSettings(';', -1, 5000) << 200000000.0 << QVector<qint64>{5000, 10000, 15000}
        << QVector<quint64>{5, 5, 6} << QStringList{"A:0-0", "B:1-1", "C:2-2"} << 0;
    // The time column is taken out before bits are assigned, so B follows A at bit 1 although T
    // stands between them. The last row ends one period of 1000 ps after 3 ns.
    QTest::newRow("delimited: times in seconds from column 2")
        << DelimitedText << QByteArray("title\nA\tT\tB\n1\t0\t0\n0\t2e-9\t1\n1\t3E-9\t1\n")
        << DelimitedSettings('\t', 2) << 1000000000.0 << QVector<qint64>{2000, 3000, 4000}
        << QVector<quint64>{1, 2, 3} << QStringList{"A:0-0", "B:1-1"} << 0;
}

void TestLaTextImport::edgeCases()
{
    QFETCH(Format, format);
    QFETCH(QByteArray, text);
    QFETCH(ImportSourceRecord, settings);
    QFETCH(double, rate);
    QFETCH(QVector<qint64>, timestamps);
    QFETCH(QVector<quint64>, rows);
    QFETCH(QStringList, labels);
    QFETCH(int, warnings);

    const Outcome o = Import(format, text, settings);
    QVERIFY2(o.ok, qPrintable(o.error));
    QCOMPARE(o.rate, rate);
    QCOMPARE(o.stored.timestamps, timestamps);
    QCOMPARE(o.stored.rows, rows);
    QCOMPARE(o.labels, labels);
    QCOMPARE(o.warnings.size(), warnings);
}

// The delimited format runs twice per seed: 100 is added to the seed to ask for a time column,
// which againstReference reads back as seed > 100. Ordinary seeds must therefore stay at 100 or
// below.
void TestLaTextImport::againstReference_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<quint32>("seed");

    for (quint32 seed : {1u, 2u, 3u}) {
        QTest::addRow("agilent %u", seed) << AgilentCsv << seed;
        QTest::addRow("tla %u", seed) << TlaText << seed;
        QTest::addRow("other text %u", seed) << OtherLaText << seed;
        QTest::addRow("delimited, hand rate %u", seed) << DelimitedText << seed;
        QTest::addRow("delimited, time column %u", seed) << DelimitedText << seed + 100;
    }
}

void TestLaTextImport::againstReference()
{
    QFETCH(Format, format);
    QFETCH(quint32, seed);

    // Enough lines that rows cross the reader's blocks.
    const int lineCount = 60000;
    QVector<Column> columns;
    if (format == DelimitedText) {
        // Twelve columns of one bit each, because the delimited reader gives every column a single
        // channel.
        for (int c = 0; c < 12; ++c)
            columns.append({"CH" + QByteArray::number(c), 1, Decimal});
    } else {
        // A seeded generator gives the same width, 20 to 49 bits, on every run. WIDE begins at bit
        // 26, so a width above 38 reaches past channel 63. DATA is decimal for Agilent to put both
        // number bases into one file.
        QRandomGenerator random(seed);
        columns = {{"CLK", 1, Binary},
                   {"ADDR", 16, Hexadecimal},
                   {"DATA", 8, format == AgilentCsv ? Decimal : Hexadecimal},
                   {"CS", 1, Hexadecimal},
                   {"WIDE", int(20 + random.bounded(30)), Hexadecimal}};
    }
    const Lines lines = RandomLines(seed, lineCount, columns);
    // The vector starts out as zeros, and entry 0 stays 0 for absolute times, where the first line
    // has no line before it.
    QVector<qint64> intervals(lineCount);
    QVector<quint64> rows(lineCount);
    for (int i = 0; i < lineCount; ++i)
        rows[i] = RowOf(lines, i);

    QByteArray text;
    ImportSourceRecord settings;
    qint64 period = 0;
    const bool timeColumn = seed > 100;
    switch (format) {
    case AgilentCsv:
        text = LaTextFixtures::Agilent(lines, -9, "2e-9");
        period = 2000;
        for (int i = 1; i < lineCount; ++i)
            intervals[i] = (lines.times[i] - lines.times[i - 1]) * 1000;
        break;
    case TlaText:
        text = LaTextFixtures::Tla(lines);
        period = 1000;
        // The TLA text states distances, so the random times are the intervals themselves; the
        // formats with absolute times need the difference of neighbouring lines.
        for (int i = 0; i < lineCount; ++i)
            intervals[i] = lines.times[i] * 1000;
        break;
    case OtherLaText:
        text = LaTextFixtures::OtherText(lines);
        period = 5000;
        for (int i = 1; i < lineCount; ++i)
            intervals[i] = (lines.times[i] - lines.times[i - 1]) * 1000;
        break;
    case DelimitedText:
        text = LaTextFixtures::Delimited(lines, ',', timeColumn);
        // The interval of 3000 ps is handed over in both cases, but with a time column the
        // expected period is 1000 ps, so a reader that mixed the two up would be caught at the
        // last row.
        settings = DelimitedSettings(',', timeColumn ? 1 : -1, 3000);
        period = timeColumn ? 1000 : 3000;
        for (int i = 1; i < lineCount; ++i)
            intervals[i] = timeColumn ? (lines.times[i] - lines.times[i - 1]) * 1000 : 3000;
        break;
    }
    // Guards the test itself: the readers refuse a line over 1000000 bytes as longer than a block,
    // so only a text above that size is sure to be read in more than one.
    QVERIFY(text.size() > 1000000);
    const Expected expected = Reference(intervals, rows, period);
    const Outcome o = Import(format, text, settings);
    QVERIFY2(o.ok, qPrintable(o.error));
    // Comparing the sizes first turns a lost or extra row into a plain message about the count.
    QCOMPARE(o.stored.timestamps.size(), expected.timestamps.size());
    QCOMPARE(o.stored.timestamps, expected.timestamps);
    QCOMPARE(o.stored.rows, expected.rows);
}

void TestLaTextImport::importedPageOpens()
{
    QTemporaryDir dir;
    QString path;
    const Lines lines = RandomLines(7, 50, {{"ADDR", 16, Hexadecimal}, {"CS", 1, Binary}});
    // Passing dir keeps the page file alive after Import so that it can be opened here, which
    // checks the written file and not just the builder's memory.
    const Outcome o = Import(AgilentCsv, LaTextFixtures::Agilent(lines), {}, &path, &dir);
    QVERIFY2(o.ok, qPrintable(o.error));
    ImportedPage page;
    QString error;
    QVERIFY2(page.Open(path, &error), qPrintable(error));
    QCOMPARE(page.model.store.RecordCount(), qint64(o.stored.rows.size()));
    QCOMPARE(page.model.labels.Count(), 2);
    QCOMPARE(page.capture.Settings().trigRecord.SampleRate, quint64(500000000));
    QCOMPARE(page.parts.cursors.pairCount, 3);
}

// Each row is damaged in one respect and names a piece of the reason expected, so a source refused
// for some other cause still fails the test.
void TestLaTextImport::damage_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<ImportSourceRecord>("settings");
    QTest::addColumn<QString>("reason");

    const QByteArray hex4 = "COLUMN \"D\" VALUE HEX WIDTH_BITS=4\n";
    const ImportSourceRecord none;
    QTest::newRow("agilent without HEADER_END")
        << AgilentCsv << QByteArray("COLUMN \"T\" TIME\nNUM_ROWS=1\n0\n") << none << "HEADER_END";
    QTest::newRow("agilent without columns")
        << AgilentCsv << QByteArray("NUM_ROWS=1\nHEADER_END\n0\n") << none << "no COLUMN";
    QTest::newRow("agilent without a time column")
        << AgilentCsv << QByteArray("COLUMN \"D\" VALUE HEX WIDTH_BITS=4\nNUM_ROWS=1\nHEADER_END\n1\n")
        << none << "no time column";
    QTest::newRow("agilent with NUM_ROWS 0") << AgilentCsv << AgilentHeader(hex4, 0) + "0,1\n"
                                             << none << "NUM_ROWS";
    QTest::newRow("agilent with a period of 0") << AgilentCsv << AgilentHeader(hex4, 1, "0e-9") + "0,1\n"
                                                << none << "not a time above 0";
    QTest::newRow("agilent with a negative period") << AgilentCsv << AgilentHeader(hex4, 1, "-2e-9") + "0,1\n"
                                                    << none << "not a time above 0";
    QTest::newRow("agilent with a column of no width")
        << AgilentCsv << AgilentHeader("COLUMN \"D\" VALUE HEX\n", 1) + "0,1\n"
        << none << "1 to 64 bits";
    QTest::newRow("agilent with a column over 64 bits")
        << AgilentCsv << AgilentHeader("COLUMN \"D\" VALUE HEX WIDTH_BITS=65\n", 1) + "0,1\n"
        << none << "1 to 64 bits";
    QTest::newRow("agilent with a non-numeric sample") << AgilentCsv << AgilentHeader(hex4, 2) + "0,1\n1,zz\n"
                                                       << none << "Line 7: \"zz\" is not a number";
    QTest::newRow("agilent with a non-numeric time") << AgilentCsv << AgilentHeader(hex4, 2) + "0,1\nx,2\n"
                                                     << none << "is not a number";
    QTest::newRow("agilent with a short row") << AgilentCsv << AgilentHeader(hex4, 2) + "0,1\n1\n"
                                              << none << "holds 1 fields";
    QTest::newRow("agilent cut before its last rows") << AgilentCsv << AgilentHeader(hex4, 5) + "0,1\n1,2\n"
                                                      << none << "ends after 2 of its 5 rows";
    // The header adds its time column to these 129. No data lines follow, so the refusal has to
    // come from reading the header.
    QByteArray many;
    for (int c = 0; c < 129; ++c)
        many += "COLUMN \"S" + QByteArray::number(c) + "\" SAMPLE_NUMBER\n";
    QTest::newRow("agilent with 129 columns")
        << AgilentCsv << AgilentHeader(many, 1) << none << "more than 128 columns";
    QTest::newRow("agilent with a line over a block")
        << AgilentCsv << AgilentHeader(hex4, 2) + "0,1\n1," + QByteArray(1000001, '1') + "\n"
        << none << "longer than 1000000 bytes";
    QTest::newRow("agilent column without a quoted name")
        << AgilentCsv << QByteArray("COLUMN Time TIME\nHEADER_END\n") << none << "no name in quotes";
    QTest::newRow("tla not beginning with [Vectors]")
        << TlaText << QByteArray("Vectors\nTimestamp\n1 ns\n") << none << "[Vectors]";
    QTest::newRow("tla without a Timestamp column")
        << TlaText << QByteArray("[Vectors]\nSample\tD[3:0](HEX)\n0\t1\n") << none << "no Timestamp";
    QTest::newRow("tla with a non-numeric time")
        << TlaText << QByteArray("[Vectors]\nTimestamp\tD[3:0](HEX)\nsoon\t1\n") << none << "is not a number";
    // Timestamp and 128 data columns make 129, one above the limit, so the time column counts
    // towards it as well.
    QTest::newRow("tla with 200 bits of columns in a row of 129")
        << TlaText << "[Vectors]\nTimestamp" + QByteArray("\tD[0](BIN)").repeated(128) + "\n"
        << none << "more than 128 columns";
    QTest::newRow("other text without the bar line")
        << OtherLaText << QByteArray("//Channel name: CLK\t\r\n0ns\t1\n") << none << "A Bar position";
    QTest::newRow("other text with a short row")
        << OtherLaText << QByteArray("A Bar position\n//Channel name: CLK\tCS\t\r\n0ns\t1\n") << none
        << "holds 1 channels";
    QTest::newRow("delimited with the time column beyond the names")
        << DelimitedText << QByteArray("t\nA,B\n0,1\n") << DelimitedSettings(',', 5)
        << "lies beyond the 2 columns";
    QTest::newRow("delimited with a non-numeric time")
        << DelimitedText << QByteArray("t\nT,A\nnow,1\n") << DelimitedSettings(',', 1)
        << "\"now\" is not a number";
    QTest::newRow("delimited shorter than its start row")
        << DelimitedText << QByteArray("t\n") << DelimitedSettings(',', -1) << "ends before its row 2";
    QTest::newRow("delimited with a sample interval of 0")
        << DelimitedText << QByteArray("t\nA\n1\n") << DelimitedSettings(',', -1, 0) << "not above 0";
}

void TestLaTextImport::damage()
{
    QFETCH(Format, format);
    QFETCH(QByteArray, text);
    QFETCH(ImportSourceRecord, settings);
    QFETCH(QString, reason);

    const Outcome o = Import(format, text, settings);
    QVERIFY(!o.ok);
    // Import overwrites the error when a page file or a working file is left behind, so finding
    // the reason here also proves the folder was cleaned up.
    QVERIFY2(o.error.contains(reason), qPrintable(o.error));
}

void TestLaTextImport::cutAtEveryByte()
{
    const Lines lines = RandomLines(11, 6, {{"ADDR", 8, Hexadecimal}, {"CS", 1, Binary}});
    const QByteArray whole = LaTextFixtures::Agilent(lines);
    // The search starts before the newline that ends the text, so it finds the end of the line
    // before; one further is the first byte of the last row.
    const int lastRow = whole.lastIndexOf('\n', whole.size() - 2) + 1;
    for (int cut = 0; cut < whole.size(); ++cut) {
        QTemporaryDir dir;
        QString path;
        const Outcome o = Import(AgilentCsv, whole.left(cut), {}, &path, &dir);
        QVERIFY2(!o.error.startsWith("ReadOk"), qPrintable(QStringLiteral("cut at %1").arg(cut)));
        // Up to this point the last row is missing altogether and NUM_ROWS cannot be met, so a
        // reason is required. Within the last row both answers are allowed, because a shortened
        // number is still a number, but a page that was made has to open.
        if (cut <= lastRow) {
            QVERIFY2(!o.ok && !o.error.isEmpty(), qPrintable(QStringLiteral("cut at %1").arg(cut)));
        } else if (o.ok) {
            ImportedPage page;
            QString error;
            QVERIFY2(page.Open(path, &error), qPrintable(error));
        }
    }
}

// The class with Q_OBJECT is declared in this .cpp, so the moc output has to be included after it;
// without that include the meta-object is undefined at link time.
LUMIDEX_TEST_GUILESS_MAIN(TestLaTextImport)
#include "TestLaTextImport.moc"
