/*
 * Feeds report text to LaDecodeReport and checks what comes out by three ways: the Qt model roles,
 * the TXT and CSV writers, and the search. Most tests use the three rows of kText, which init
 * loads again before each test function and data row; the long tests replace them with generated
 * reports. The sample period is 1000 ps throughout, so sample 10 appears as 10ns in the model and
 * as 10000ps in a saved file. Cursor times live in a byte table that the tests fill through
 * SetCursor and hand over in the save options.
 */
#include "TestSuites.h"

#include "decode/core/LaDecodeReport.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

namespace {

// Three rows: codes with colours, "X" codes, no codes; quoted cells with
// commas, escaped quotes and backslashes; the last row without a line end.
const char kText[] = "||000000FFFFFF0000FF00FF00||Clock,Name,Value\r\n"
                     "|@012323|@10,\"A,B\",\"x\\\\y\"\r\n"
                     "|@01XX23|@20,\"q\\\"t\",\"\\\\\"\r\n"
                     "30,plain,\"a\\,b\"";

// A long report, so that a search passes over many blocks of rows and a
// save over many output blocks: row k is "k,aaa,bbb,ccc" unless the
// entries ("row=line") give it another line.
QByteArray ManyRows(int rows, const QStringList &special = {})
{
    // An entry is split at its first equals sign only, so the line itself may contain more of
    // them. The line replaces the whole row and must repeat the sample number, as in
    // "1000=1000,aaa,Needle,ccc".
    QMap<int, QByteArray> lines;
    for (const QString &entry : special)
        lines[entry.section(QLatin1Char('='), 0, 0).toInt()] = entry.section(QLatin1Char('='), 1).toLatin1();
    QByteArray text("Sample,First,Second,Third\r\n");
    // An ordinary row with a six-digit number takes 20 bytes with its line end, so 24 per row
    // leaves room for a few longer special lines.
    text.reserve(rows * 24 + 64);
    for (int k = 0; k < rows; ++k) {
        if (lines.contains(k))
            text += lines[k];
        else
            text += QByteArray::number(k) + ",aaa,bbb,ccc";
        text += "\r\n";
    }
    return text;
}

// A file that cannot be opened gives an empty array, which differs from the text each caller
// expects.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

class TestLaDecodeReport : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // SetSource gets a pointer into these bytes. Members are destroyed in reverse order, so
    // m_report goes first and the buffer outlives it.
    QByteArray m_text{kText};
    LaDecodeReport m_report;
    // One flag byte per letter comes first, then from byte 32 an 8-byte time per letter: 32 + 26 *
    // 8 = 240. init does not clear the table, so a cursor set in one test is still set in the
    // next, and a test must set the ones it relies on.
    quint8 m_cursors[240] = {};

    // Takes capital letters only, as the offset is counted from 'A'. For 'B' the flag is byte 1
    // and the time, in picoseconds, starts at byte 40.
    void SetCursor(char letter, qint64 time)
    {
        m_cursors[letter - 'A'] = 1;
        std::memcpy(m_cursors + 32 + 8 * (letter - 'A'), &time, 8);
    }

private slots:
    void init()
    {
        m_text = QByteArray(kText);
        m_report.SetSource(m_text.data(), true, 1000, 0, false);
    }

    void testModel()
    {
        // The tester stays attached until the function returns, so it also watches the model while
        // Clear empties it.
        QAbstractItemModelTester tester(&m_report, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(m_report.rowCount(), 3);
        QCOMPARE(m_report.columnCount(), 3);
        // The text names this column Clock, but the model shows it as Sample; the saved headers
        // below do the same.
        QCOMPARE(m_report.headerData(0, Qt::Horizontal).toString(), QString("Sample"));
        QCOMPARE(m_report.headerData(2, Qt::Horizontal).toString(), QString("Value"));
        QCOMPARE(m_report.headerData(0, Qt::Vertical).toInt(), 1);
        m_report.Clear();
        QCOMPARE(m_report.rowCount(), 0);
    }

    void testCells_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("time of the sample") << 0 << 0 << "10ns";
        QTest::newRow("quoted comma") << 0 << 1 << "A,B";
        QTest::newRow("backslash pair and one") << 0 << 2 << "x\\y";
        QTest::newRow("escaped quote") << 1 << 1 << "q\"t";
        QTest::newRow("two backslashes give one") << 1 << 2 << "\\";
        QTest::newRow("plain cell") << 2 << 1 << "plain";
        QTest::newRow("backslash before a comma") << 2 << 2 << "a,b";
    }
    void testCells()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        QCOMPARE(m_report.data(m_report.index(row, column)).toString(), text);
    }

    void testRolesAndColours()
    {
        // The code pair for this cell is 23: entry 2 of the colour header, 0000FF, is the text
        // colour and entry 3, 00FF00, the background. 0000FF is expected as red, so the digits run
        // blue, green, red.
        QCOMPARE(m_report.data(m_report.index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
        QCOMPARE(m_report.data(m_report.index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(0, 255, 0));
        // The XX pair names no entry, so the cell falls back to a white background; a row without
        // codes gets black text in the same way.
        QCOMPARE(m_report.data(m_report.index(1, 1), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
        QCOMPARE(m_report.data(m_report.index(2, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
        // 129 is Qt::AlignLeft (1) plus Qt::AlignVCenter (128).
        QCOMPARE(m_report.data(m_report.index(0, 0), Qt::TextAlignmentRole).toInt(), 129);
        QCOMPARE(m_report.data(m_report.index(1, 0), LaDecodeReport::SampleRole).toLongLong(), 20LL);
        QCOMPARE(m_report.data(m_report.index(1, 0), LaDecodeReport::TimeRole).toLongLong(), 20000LL);
        // Only the time column has a time; the other columns answer -1, which a caller must not
        // take for a position.
        QCOMPARE(m_report.data(m_report.index(1, 1), LaDecodeReport::TimeRole).toLongLong(), -1LL);
    }

    void testHeaderForms_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("afterColours");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("last");
        QTest::newRow("no colour header")
            << QByteArray("Clock,A,B\r\n1,\"x\",\"y\"\r\n") << false << 3 << 1 << "B";
        // The empty name is dropped instead of making a blank column, so three fields in the
        // header give two columns and B becomes the last.
        QTest::newRow("empty name between commas")
            << QByteArray("Clock,,B\r\n1,x\r\n") << false << 2 << 1 << "B";
        QTest::newRow("trailing empty line adds no row")
            << QByteArray("Clock,A\r\n1,x\r\n2,y\r\n") << false << 2 << 2 << "A";
        QTest::newRow("bare line feeds") << QByteArray("Clock,A\n1,x\n2,y") << false << 2 << 2 << "A";
    }
    void testHeaderForms()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, afterColours);
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(QString, last);
        m_report.SetSource(text.data(), afterColours, 1000, 0, true);
        QCOMPARE(m_report.columnCount(), columns);
        QCOMPARE(m_report.rowCount(), rows);
        QCOMPARE(m_report.headerData(columns - 1, Qt::Horizontal).toString(), last);
        // None of these texts has a colour header, so the default background must appear even
        // though init had loaded a report with colours.
        QCOMPARE(m_report.data(m_report.index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    }

    void testNullText()
    {
        // A null source is a valid empty report. Saving it must return false before a file is
        // created, and the job pointer may be null.
        m_report.SetSource(nullptr, true, 1000, 0, false);
        QCOMPARE(m_report.rowCount(), 0);
        ReportSaveOptions options;
        QVERIFY(!m_report.SaveAsTxt(m_dir.path() + "/none.txt", options, nullptr));
        QVERIFY(!QFile::exists(m_dir.path() + "/none.txt"));
    }

    void testWriters_data()
    {
        QTest::addColumn<bool>("csv");
        QTest::addColumn<int>("range"); // 0 all, 1 rows 1..1, 2 cursors A..B, 3 columns from 1
        QTest::addColumn<QByteArray>("expected");
        // The TXT writer drops the backslashes of a pair altogether, so the cell the model shows
        // as x\y is saved as xy, and the cell of two backslashes as an empty pair of quotes. The
        // last row has no line end because the source has none.
        QTest::newRow("txt") << false << 0
                             << QByteArray(
                                    "Sample,Name,Value\r\n10000ps,\"A,B\",\"xy\"\r\n20000ps,\"q\"t\",\"\"\r\n"
                                    "30000ps,plain,\"a,b\"");
        // A CSV cell is written as ="..." with inner quotes doubled, except that a cell containing
        // a comma gets plain quotes. Each data row ends in a comma and a bare line feed, while the
        // header has no trailing comma.
        QTest::newRow("csv") << true << 0
                             << QByteArray(
                                    "Sample,Name,Value\n=\"10000ps\",\"A,B\",=\"x\\y\",\n"
                                    "=\"20000ps\",=\"q\"\"t\",=\"\\\",\n=\"30000ps\",=\"plain\",\"a,b\",\n");
        QTest::newRow("txt rows") << false << 1
                                  << QByteArray("Sample,Name,Value\r\n20000ps,\"q\"t\",\"\"\r\n");
        // Cursor A at 15000 ps leaves out the row at 10000 ps, and B at 30000 ps lies exactly on
        // the last row, which is still saved.
        QTest::newRow("csv cursors") << true << 2
                                     << QByteArray("Sample,Name,Value\n=\"20000ps\",=\"q\"\"t\",=\"\\\",\n"
                                                   "=\"30000ps\",=\"plain\",\"a,b\",\n");
        // Leaving out the time column keeps its separator in the TXT data rows, so they begin with
        // a comma although the header does not. The CSV rows in the next case have no such leading
        // comma.
        QTest::newRow("txt from column 1") << false << 3
                                           << QByteArray("Name,Value\r\n,\"A,B\",\"xy\"\r\n,\"q\"t\",\"\"\r\n"
                                                         ",plain,\"a,b\"");
        QTest::newRow("csv from column 1")
            << true << 3
            << QByteArray("Name,Value\n\"A,B\",=\"x\\y\",\n=\"q\"\"t\",=\"\\\",\n"
                          "=\"plain\",\"a,b\",\n");
    }
    void testWriters()
    {
        QFETCH(bool, csv);
        QFETCH(int, range);
        QFETCH(QByteArray, expected);
        ReportSaveOptions options;
        options.cursorTable = m_cursors;
        SetCursor('A', 15000);
        SetCursor('B', 30000);
        if (range == 1) {
            options.saveRange = true;
            options.rangeKind = 1;
            options.from = options.to = 1;
        } else if (range == 2) {
            options.saveRange = true;
            // With kind 0, from and to hold cursor letters, which are looked up in cursorTable;
            // with kind 1 they are row indexes counted from 0, both ends included.
            options.rangeKind = 0;
            options.from = 'A';
            options.to = 'B';
        } else if (range == 3) {
            options.columnFrom = 1;
        }
        const QString path = m_dir.path() + (csv ? "/r.csv" : "/r.txt");
        ReportJob job;
        QVERIFY(csv ? m_report.SaveAsCsv(path, options, &job) : m_report.SaveAsTxt(path, options, &job));
        const double progress = job.Progress();
        QCOMPARE(ReadAll(path), expected);
        QVERIFY(progress > 0);
    }

    void testRangeFromBufferStart()
    {
        ReportSaveOptions options;
        options.cursorTable = m_cursors;
        SetCursor('B', 20000);
        options.saveRange = true;
        options.rangeKind = 0;
        // Zero in place of a letter means the start of the buffer, so the range begins at row 0.
        // Cursor B at 20000 ps falls on sample 20, which is row 1.
        options.from = 0;
        options.to = 'B';
        int first = -1, last = -1;
        QVERIFY(m_report.SaveRowRange(options, first, last));
        QCOMPARE(first, 0);
        QCOMPARE(last, 1);
    }

    void testNoHeader()
    {
        ReportSaveOptions options;
        options.noHeader = true;
        options.saveRange = true;
        // rangeKind keeps its default here, and the expected text shows that 2 is then taken as a
        // row index.
        options.from = options.to = 2;
        const QString path = m_dir.path() + "/n.txt";
        QVERIFY(m_report.SaveAsTxt(path, options, nullptr));
        QCOMPARE(ReadAll(path), QByteArray("30000ps,plain,\"a,b\""));
    }

    void testSearch_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("backward");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("startColumn");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("foundColumn");
        // The match is made on the text as shown, since "20n" occurs only in "20ns" and the raw
        // line has just 20.
        QTest::newRow("time column") << 0 << "20n" << false << -1 << 0 << 1 << 0;
        QTest::newRow("without case") << 0 << "PLAIN" << false << -1 << 0 << 2 << 1;
        // A backward search begins before the given row: row 2 itself holds "a,b" in its last
        // column, yet the answer is "A,B" in row 0.
        QTest::newRow("backward over earlier rows") << 2 << "a,b" << true << -1 << 0 << 0 << 1;
        // Column 2 is the only one searched and "plain" stands in column 1, so there is no hit.
        // The found column is not compared when the row is -1.
        QTest::newRow("one column only") << 0 << "plain" << false << 2 << 0 << -1 << 2;
        // Starting at column 1 skips the time cell of row 0, the only cell that contains "10n".
        QTest::newRow("start column of the first row") << 0 << "10n" << false << -1 << 1 << -1 << -1;
    }
    void testSearch()
    {
        QFETCH(int, from);
        QFETCH(QString, text);
        QFETCH(bool, backward);
        QFETCH(int, column);
        QFETCH(int, startColumn);
        QFETCH(int, row);
        QFETCH(int, foundColumn);
        ReportJob job;
        // Goes in as the column to search, with -1 for all, and comes back as the column of the
        // hit, so it needs a variable of its own that is read after the call.
        int col = column;
        QCOMPARE(m_report.Search(from, -1, text, backward, col, startColumn, &job), row);
        if (row >= 0)
            QCOMPARE(col, foundColumn);
    }

    // The search finds its text in the raw lines in bulk; each row it names
    // is asked whether one of its cells holds it, so neither a raw hit that
    // is no cell's nor a row the cells cannot be split in is passed over.
    void testSearchLongReport_data()
    {
        QTest::addColumn<QStringList>("special");
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("backward");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("foundColumn");
        const QStringList two{"1000=1000,aaa,Needle,ccc", "150000=150000,aaa,bbb,xNEEDLEx"};
        QTest::newRow("far hit forward") << two << 2000 << "needle" << false << -1 << 150000 << 3;
        QTest::newRow("far hit backward") << two << 199999 << "needle" << true << -1 << 150000 << 3;
        QTest::newRow("backward past a hit") << two << 149999 << "nEEDLE" << true << -1 << 1000 << 2;
        QTest::newRow("one column: a hit in another is none") << two << 2000 << "needle" << false << 2 << -1 << -1;
        QTest::newRow("one column: its own hit") << two << 0 << "needle" << false << 2 << 1000 << 2;
        // Each row contains "aaa,bbb", so the raw text matches 200000 times and the cell test has
        // to reject every one.
        QTest::newRow("text across two cells is no hit") << QStringList() << 0 << "a,bbb" << false << -1 << -1 << -1;
        QTest::newRow("codes are no cell") << QStringList{"5000=|@NEEDLE|@5000,aaa,bbb,ccc"} << 0 << "needle"
                                           << false << -1 << -1 << -1;
        // Row 100000 has one separator where four columns need three. A forward search stops there
        // with -1 and does not reach the needle in row 150000.
        QTest::newRow("a row without separators ends the search")
            << QStringList{"100000=100000,aaa", "150000=150000,needle,bbb,ccc"} << 0 << "needle" << false << -1
            << -1 << -1;
        // The same two rows searched backward: the needle is met before the broken row, so the hit
        // counts.
        QTest::newRow("a broken row beyond the hit")
            << QStringList{"100000=100000,aaa", "150000=150000,needle,bbb,ccc"} << 199999 << "needle" << true
            << -1 << 150000 << 1;
        QTest::newRow("a quoted cell split by the row test")
            << QStringList{"150000=150000,\"x,needle\",bbb,ccc"} << 0 << "needle" << false << -1 << 150000 << 1;
        QTest::newRow("a long row short of separators")
            << QStringList{"100000=100000,aaaaaaaaaaaaaaaaaaaaaaaaaaaa", "150000=150000,needle,bbb,ccc"} << 0
            << "needle" << false << -1 << -1 << -1;
        // Its commas are enough, but two are in the quoted cell (and both
        // quotes lie in whole blocks of 16 bytes).
        QTest::newRow("a quoted cell far into a long row hides missing separators")
            << QStringList{"100000=100000                    ,\"a,b,c\"zzzzzzzzzzzzzz", "150000=150000,needle,bbb,ccc"} << 0
            << "needle" << false << -1 << -1 << -1;
        QTest::newRow("a hit in the last row") << QStringList{"199999=199999,aaa,bbb,needle"} << 0 << "needle"
                                               << false << -1 << 199999 << 3;
        QTest::newRow("a hit in the first row backward") << QStringList{"0=0,needle,bbb,ccc"} << 199999
                                                         << "needle" << true << -1 << 0 << 1;
    }
    void testSearchLongReport()
    {
        QFETCH(QStringList, special);
        QFETCH(int, from);
        QFETCH(QString, text);
        QFETCH(bool, backward);
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(int, foundColumn);
        QByteArray report = ManyRows(200000, special);
        m_report.SetSource(report.data(), false, 1000, 0, false);
        QCOMPARE(m_report.rowCount(), 200000);
        ReportJob job;
        int col = column;
        QCOMPARE(m_report.Search(from, -1, text, backward, col, 0, &job), row);
        if (row >= 0)
            QCOMPARE(col, foundColumn);
        // The model is emptied while the local buffer it was given still exists.
        m_report.Clear();
    }

    // A save far longer than one output block: every row whole and in order.
    void testLongSave()
    {
        const int rows = 300000;
        // The special row covers each CSV form amid plain rows: a quoted comma, an escaped quote
        // that must come out doubled, and a pair of backslashes that becomes one.
        QByteArray report = ManyRows(rows, {"7=7,\"a,b\",c\\\"d,e\\\\f"});
        m_report.SetSource(report.data(), false, 1000, 0, false);
        // The expected file is built independently of the writer and comes to about 11 MB, so a
        // row lost, doubled or cut where two output blocks meet makes the comparison fail.
        QByteArray csv("Sample,First,Second,Third\n");
        for (int k = 0; k < rows; ++k) {
            if (k == 7)
                csv += "=\"7000ps\",\"a,b\",=\"c\"\"d\",=\"e\\f\",\n";
            else
                csv += "=\"" + QByteArray::number(qint64(k) * 1000) + "ps\",=\"aaa\",=\"bbb\",=\"ccc\",\n";
        }
        ReportSaveOptions options;
        options.Reset();
        const QString path = m_dir.path() + "/long.csv";
        ReportJob job;
        QVERIFY(m_report.SaveAsCsv(path, options, &job));
        QCOMPARE(ReadAll(path), csv);
        QCOMPARE(job.Progress(), 1.0);
        m_report.Clear();
    }

    void testSearchStops()
    {
        ReportJob stopped;
        // The flag is set before the search begins. Without it the same call would find "plain" in
        // row 2, so -1 can only come from the stop.
        stopped.stop = true;
        int col = -1;
        QCOMPARE(m_report.Search(0, -1, "plain", false, col, 0, &stopped), -1);
    }
};

LUMIDEX_TEST_GUILESS_MAIN(TestLaDecodeReport)
#include "TestLaDecodeReport.moc"
