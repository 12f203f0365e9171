// The packet table of a PA page: the data model's cells, the table rows
// over a hide-items pass, the CSV/TXT export and the packet search.

#include "TestSuites.h"

#include "papage/core/PADataModel.h"
#include "papage/core/PAPacketTable.h"
#include "papage/core/PASearch.h"
#include "page/ui/LaPageResources.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <memory>
#include <vector>

namespace
{
// Time, Name (text), Data (block, the detail column), Byte (kind 6 shown as
// display kind 3), Count (decimal).
PARecordColumns Columns()
{
    // The first entry is the time column and has no slot in a record's values: column c reads
    // values[c - 1], so "Data" in column 2 is values[1].
    return PARecordColumns({{1, 0}, {2, 1}, {3, 4}, {6, 3}, {1, 2}});
}
const QStringList kNames = {"Time", "Name", "Data", "Byte", "Count"};

// Builds one packet record. A null name or block leaves its value unset, while an empty but
// non-null one is stored; the cells test needs both cases, since an unset name has no display
// value and a block of no bytes shows "Exception".
PAReportRecord Packet(qint64 time, const QString &name, const QByteArray &block, int byte, int count)
{
    PAReportRecord r;
    r.time = time;
    r.flags = 0x0F;
    if (!name.isNull())
        r.values[0] = name;
    if (!block.isNull())
        r.values[1] = block;
    r.values[2] = byte;
    r.values[3] = count;
    return r;
}

// A table over its own model. The members' order matters: table takes the model's address, so
// model has to be constructed first and destroyed last.
struct Fixture
{
    explicit Fixture(const QString &folder) : model(nullptr, folder), table(&model)
    {
        // The 2 names "Data" as the detail column, the one that the exports write out by its
        // detail text instead of its cell text.
        model.SetColumnLayout(kNames, Columns(), 2);
    }
    void Add(const PAReportRecord &r)
    {
        {
            // The store is changed only under the model's mutex. The inner scope releases it
            // before the row count is refreshed.
            QMutexLocker lock(model.Mutex());
            model.Store().Append(&r);
        }
        model.RefreshRowCount();
    }
    PADataModel model;
    PAPacketTable table;
};

// Puts the form byte in front of the decoded bytes: Block("A0") is 01 A0, and Block("ABCD", 4) is
// 04 AB CD.
QByteArray Block(const QByteArray &hex, int form = 1)
{
    return QByteArray(1, char(form)) + QByteArray::fromHex(hex);
}

// Polls for at most 500 rounds of 5 ms, about 2.5 s plus the time spent on events. Events are
// processed in each round so that queued signals arrive. The condition is evaluated once more at
// the end, so it has to give the same answer when asked again.
bool WaitFor(const std::function<bool()> &condition)
{
    for (int i = 0; i < 500 && !condition(); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    return condition();
}
} // namespace

class TestPAPacketTable : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests: the models get it as their folder and the exports write into it, so the
    // tests use different file names. It is removed with the test object.
    QTemporaryDir m_dir;

private slots:
    void cells_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("note row time") << 0 << 0 << QVariant(QString());
        QTest::newRow("note text") << 0 << 1 << QVariant(QStringLiteral("*** Capture Started"));
        // The record before is a note without a time of its own, so the distance is a bare 0;
        // between two timed packets a zero distance reads 0.00ns.
        QTest::newRow("first timed row after note") << 1 << 0 << QVariant(QStringLiteral("0.000.003.500 0"));
        QTest::newRow("equal times") << 2 << 0 << QVariant(QStringLiteral("0.000.003.500 0.00ns"));
        // 1000 lies before the preceding 3500000. Such a cell gives no value at all, not a
        // negative distance.
        QTest::newRow("backwards time") << 3 << 0 << QVariant();
        QTest::newRow("nine bytes") << 1 << 2 << QVariant(QStringLiteral("01 02 03 04 05 06 07 08..."));
        // The value is 0x0341: its low byte prints as 41 and the bits above it bring the
        // decoration. A plain 0x41 prints as "41 ".
        QTest::newRow("decorated byte") << 1 << 3 << QVariant(QStringLiteral("[41* "));
        QTest::newRow("decimal") << 1 << 4 << QVariant(QStringLiteral("7 "));
        QTest::newRow("empty block") << 2 << 2 << QVariant(QStringLiteral("Exception"));
        QTest::newRow("empty field") << 2 << 1 << QVariant();
        QTest::newRow("form 4 first byte") << 3 << 2 << QVariant(QStringLiteral("AB"));
    }
    void cells()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QVariant, expected);
        Fixture f(m_dir.path());
        PAReportRecord note;
        // A time of -1 goes with a note row, whose time cell stays empty.
        note.time = -1;
        note.flags = 1;
        note.values[0] = QStringLiteral("*** Capture Started");
        f.Add(note);
        f.Add(Packet(3500000, QStringLiteral("one"), Block("010203040506070809"), 0x0341, 7));
        f.Add(Packet(3500000, QString(), QByteArray(""), 1, 1));
        f.Add(Packet(1000, QStringLiteral("x"), Block("ABCD", 4), 1, 1));
        // Created after the records are added, so that its checks run over a filled table; what it
        // finds is reported as a test failure.
        QAbstractItemModelTester tester(&f.table, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(f.table.data(f.table.index(row, column), Qt::DisplayRole), expected);
    }

    void coloursAndDetail()
    {
        Fixture f(m_dir.path());
        PAReportRecord r = Packet(10, QStringLiteral("a"), Block("A0"), 1, 1);
        r.flags = 0x1F; // default colours, partial
        // The same record twice: the colours of rows 0 and 1 can then differ only by the row's
        // parity.
        f.Add(r);
        f.Add(r);
        r.flags = 0x03;
        f.Add(r);
        auto colour = [&](int row, int column) {
            return f.table.data(f.table.index(row, column), Qt::BackgroundRole).value<QColor>();
        };
        QCOMPARE(colour(0, 1), QColor(208, 238, 238)); // even row, filled cell
        QCOMPARE(colour(0, 0), QColor(220, 242, 242)); // its time cell
        QCOMPARE(colour(1, 1), QColor(220, 242, 242)); // odd row
        QCOMPARE(colour(2, 0), QColor(204, 255, 204)); // code 3 everywhere
        // TimeRole hands out the record's raw time, not the formatted text of the cell.
        QCOMPARE(f.table.data(f.table.index(0, 0), PADataModel::TimeRole).toULongLong(), 10ull);
        QVERIFY(f.table.data(f.table.index(0, 2), PADataModel::DetailRole).toString().contains("[Raw Data]"));
    }

    void rowMarksAreDrawn_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("marked");
        QTest::newRow("no mark") << 0x04 << false;
        // 0x84 is the 0x04 of the row above plus the bit 0x80, so that bit alone decides about the
        // mark.
        QTest::newRow("the row after a trigger") << 0x84 << true;
    }
    void rowMarksAreDrawn()
    {
        // The marks of the time column are pictures of their own: a mark
        // whose picture is missing leaves an empty gap before the time.
        QFETCH(int, flags);
        QFETCH(bool, marked);
        initLaPageResources();
        Fixture f(m_dir.path());
        PAReportRecord r = Packet(10, QStringLiteral("a"), Block("A0"), 1, 1);
        r.flags = quint8(flags);
        f.Add(r);
        const QVariant decoration = f.table.data(f.table.index(0, 0), Qt::DecorationRole);
        // A valid variant that holds a null pixmap counts as no mark, which is how a missing
        // picture would show itself.
        QCOMPARE(decoration.isValid() && !decoration.value<QPixmap>().isNull(), marked);
        if (!marked)
            return;
        const QImage picture = decoration.value<QPixmap>().toImage();
        // Counts the pixels that are not fully transparent among the 256 of a 16 by 16 mark; a
        // picture that loads but is blank fails too.
        int painted = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x)
                painted += qAlpha(picture.pixel(x, y)) > 0 ? 1 : 0;
        }
        QVERIFY2(painted > 20, qPrintable(QString::number(painted)));
    }

    void hidePassShowsPassingRecords()
    {
        Fixture f(m_dir.path());
        for (int i = 0; i < 50; ++i)
            f.Add(Packet(i, QStringLiteral("p%1").arg(i), Block("00"), i, i));
        // Connected before the pass starts, so that an early signal is not missed.
        QSignalSpy caughtUp(&f.table, &PAPacketTable::HidePassCaughtUp);
        // The test is asked for record 0 as well (a filter that follows
        // the rows in order needs it), though record 0 shows whatever it says.
        auto asked = std::make_shared<std::vector<qint64>>();
        // The filter holds its own reference to the list, so the list lives as long as the filter
        // does, even past this function. Count equals the record number here, so the list tells
        // which records were asked for.
        f.table.StartHidePass([asked](const PAReportRecord &r) {
            asked->push_back(r.values[3].toInt());
            return r.values[3].toInt() % 10 == 5;
        });
        QVERIFY(WaitFor([&] { return f.table.HidePassExamined() == 50; }));
        QCOMPARE(asked->size(), size_t(50));
        QCOMPARE(asked->front(), qint64(0));
        QVERIFY(WaitFor([&] { return caughtUp.count() > 0; }));
        // The examined count only tells how far the pass has come. The rows are read after this
        // poll here, and after a Refresh further down.
        QVERIFY(f.table.PollHidePass());
        // Record 0 always shows, then 5, 15, ...
        QCOMPARE(f.table.RowCount(), 6);
        QCOMPARE(f.table.RecordOfRow(0), qint64(0));
        QCOMPARE(f.table.RecordOfRow(2), qint64(15));
        // Rows 0 to 5 are records 0, 5, 15, 25, 35 and 45. A hidden record such as 44 has no row
        // and gives -1.
        QCOMPARE(f.table.RowOfRecord(45), 5);
        QCOMPARE(f.table.RowOfRecord(44), -1);
        QCOMPARE(f.table.CellText(1, 1), QStringLiteral("p5"));

        // Records that arrive later are examined after a wake.
        for (int i = 50; i < 60; ++i)
            f.Add(Packet(i, QStringLiteral("p%1").arg(i), Block("00"), i, i));
        f.table.WakeHidePass();
        QVERIFY(WaitFor([&] { return f.table.HidePassExamined() == 60; }));
        f.table.Refresh();
        // Of records 50 to 59 only 55 passes, which makes the seventh row.
        QCOMPARE(f.table.RowCount(), 7);

        f.table.StopHidePass();
        QVERIFY(f.table.ShowsAll());
        QCOMPARE(f.table.RowCount(), 60);
    }

    // Two forms of cell. Without a comma the text becomes ="...", which keeps a spreadsheet from
    // turning 007 into 7. With a comma it becomes a plain quoted cell with inner quotes doubled;
    // there a leading = or @ gets an apostrophe, because quotes alone do not stop a spreadsheet
    // from evaluating it.
    void csvCells_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("cell");
        QTest::newRow("leading zeros kept") << "007" << QByteArray("=\"007\"");
        QTest::newRow("comma pair with quotes") << "a\"b\",c" << QByteArray("\"a\"\"b\"\",c\"");
        QTest::newRow("formula in quotes") << "=1+2,3" << QByteArray("\"'=1+2,3\"");
        QTest::newRow("at sign in quotes") << "@x,y" << QByteArray("\"'@x,y\"");
        QTest::newRow("formula as text literal") << "=cmd" << QByteArray("=\"=cmd\"");
        QTest::newRow("empty") << "" << QByteArray("=\"\"");
    }
    void csvCells()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, cell);
        QCOMPARE(PAPacketTable::CsvCell(text), cell);
    }

    void exportWritesShownRows()
    {
        Fixture f(m_dir.path());
        for (int i = 0; i < 6; ++i)
            f.Add(Packet(i * 1000000, QStringLiteral("n,%1").arg(i), Block("0A"), 0x41, i));
        // Record 0 shows in any case, so the table's rows 0 to 3 are records 0, 1, 3 and 5. The
        // range below counts these rows, not the records.
        f.table.StartHidePass([](const PAReportRecord &r) { return r.values[3].toInt() % 2 == 1; });
        QVERIFY(WaitFor([&] { return f.table.HidePassExamined() == 6; }));
        f.table.Refresh();
        ReportSaveOptions options;
        options.saveRange = true;
        options.from = 1;
        options.to = 2;
        const QString path = m_dir.filePath("rows.csv");
        QString error;
        ReportJob progress;
        QVERIFY2(f.table.SaveAsCsv(path, options, &progress, &error), qPrintable(error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Lines end in "\r\n", so after this split each piece but the first starts with "\n". The
        // header, two rows and the lone "\n" at the end make the four pieces checked below.
        const QList<QByteArray> lines = file.readAll().split('\r');
        QCOMPARE(lines[0], QByteArray("Time,Name,Data,Byte,Count,"));
        // Rows 1 and 2 of the table are records 1 and 3; the data column
        // is the detail column, exported by its detail text.
        QVERIFY(lines[1].startsWith("\n=\"0.000.001.000 1.00us\",\"n,1\","));
        QVERIFY(lines[1].contains("[Raw Data]"));
        // The distance is taken from record 2, although it is hidden: 3000000 - 2000000 is 1.00us.
        // From record 1, the row shown above, it would be 2.00us.
        QVERIFY(lines[2].startsWith("\n=\"0.000.003.000 1.00us\",\"n,3\","));
        QVERIFY(lines[2].endsWith(",=\"41 \",=\"3 \""));
        QCOMPARE(lines.size(), 4);

        // TXT: the texts as they stand; a failing folder keeps no file and says why.
        const QString txt = m_dir.filePath("rows.txt");
        QVERIFY(f.table.SaveAsTxt(txt, ReportSaveOptions(), &progress, &error));
        QFile plain(txt);
        QVERIFY(plain.open(QIODevice::ReadOnly));
        QVERIFY(plain.readAll().contains(",n,5,"));
        QVERIFY(!f.table.SaveAsTxt(m_dir.filePath("missing/rows.txt"), ReportSaveOptions(), &progress, &error));
        QVERIFY(!error.isEmpty());
    }

    // The detail column goes out as the detail pane shows it: the dump's
    // text without its markup and entities. In CSV its line breaks stay
    // inside the cell's quotes; in TXT every line break of a cell becomes a
    // blank, so that each row is one line.
    void exportWritesTheDetailAsThePaneShowsIt()
    {
        Fixture f(m_dir.path());
        f.Add(Packet(1000000, QStringLiteral("one"), Block("0A"), 0x41, 1));
        f.Add(Packet(2000000, QStringLiteral("b, \"c\""), Block("5C6E3C2622410D0A"), 0x42, 2));
        f.Add(Packet(3000000, QStringLiteral("two\nlines"), Block("000102030405060708090A0B0C0D0E0F10"), 0x43, 3));
        f.table.Refresh();
        // A real text edit serves as the reference: it turns the detail's HTML into plain text,
        // and the export has to arrive at the same characters.
        QTextEdit pane;
        QStringList csvRows{QStringLiteral("Time,Name,Data,Byte,Count,")};
        QStringList txtRows = csvRows;
        for (int row = 0; row < f.table.RowCount(); ++row) {
            pane.setHtml(f.table.data(f.table.index(row, 2), PADataModel::DetailRole).toString());
            const QString detail = pane.toPlainText();
            QVERIFY(detail.contains(QStringLiteral("[Raw Data]")) && detail.contains(QLatin1Char('\n')));
            QStringList csv, txt;
            for (int column = 0; column < 5; ++column) {
                const QString text = column == 2 ? detail : f.table.CellText(row, column);
                csv << QString::fromLatin1(PAPacketTable::CsvCell(text));
                // Works on a copy, since replace() changes the string in place.
                txt << QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
            }
            csvRows << csv.join(QLatin1Char(','));
            txtRows << txt.join(QLatin1Char(','));
        }
        ReportJob progress;
        QString error;
        // A failed save or open gives an empty string, which cannot match the expected text, so
        // the comparisons below catch it.
        const auto written = [&](bool csv) {
            const QString path = m_dir.filePath(csv ? "detail.csv" : "detail.txt");
            const bool saved = csv ? f.table.SaveAsCsv(path, ReportSaveOptions(), &progress, &error)
                                   : f.table.SaveAsTxt(path, ReportSaveOptions(), &progress, &error);
            QFile file(path);
            return saved && file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
        };
        QCOMPARE(written(true), csvRows.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        const QString txt = written(false);
        QCOMPARE(txt, txtRows.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        // One line end for the header and one for each of the three packets: no line break from a
        // detail text or from the name "two\nlines" is left.
        QCOMPARE(txt.count(QLatin1Char('\n')), 4);
    }

    void search()
    {
        Fixture f(m_dir.path());
        f.Add(Packet(1, QStringLiteral("abc"), Block("A0"), 1, 1));
        f.Add(Packet(2, QStringLiteral("xyz"), Block("A1"), 1, 1));
        f.Add(Packet(3, QStringLiteral("zz"), Block("A0"), 1, 1));
        f.table.Refresh();
        // Atomic, so that the callback may run on another thread than the reads here. The start
        // value -2 is no row, so a 0 afterwards proves that the callback ran.
        std::atomic<int> first{-2};
        PASearch search(&f.table, [&](int row) { first = row; });
        QString text;
        QCOMPARE(search.StateText(&text), PASearch::NoText);

        // Field 0 is not the time column alone: "abc" stands only in Name and is found. Fields 1
        // and 2 below are Name and Data. WaitIdle comes before any result is read, as the search
        // may still be under way.
        search.Start(QStringLiteral("abc"), 0);
        search.WaitIdle();
        QCOMPARE(search.HitCount(), 1);
        QCOMPARE(first.load(), 0);
        QCOMPARE(search.StateText(&text), PASearch::Found);
        QCOMPARE(text, QStringLiteral("'abc' 1 Packet  found"));
        int row = -1;
        QVERIFY(!search.FindNext(0, &row)); // after the last hit: nothing, and says so
        QVERIFY(search.FindPrevious(0, &row)); // before the first: wraps to the last
        QCOMPARE(row, 0);

        // A block field wants a hexadecimal byte pattern.
        search.Start(QStringLiteral("A0"), 2);
        search.WaitIdle();
        QCOMPARE(search.HitCount(), 2);
        // The search for the next hit starts after the given row, so the hit in row 0 itself is
        // passed over and row 2 comes back.
        QVERIFY(search.FindNext(0, &row));
        QCOMPARE(row, 2);
        // The pattern's digits are matched in upper case only, so a0 misses the blocks that A0
        // finds.
        search.Start(QStringLiteral("a0"), 2);
        search.WaitIdle();
        QCOMPARE(search.StateText(&text), PASearch::NotFound);
        QCOMPARE(text, QStringLiteral("Search text 'a0' not found!"));

        // Later records are searched from the first new row, the old hits kept.
        search.Start(QStringLiteral("z"), 1);
        search.WaitIdle();
        // Hits are rows, not occurrences: "zz" counts once beside "xyz".
        QCOMPARE(search.HitCount(), 2);
        f.Add(Packet(4, QStringLiteral("zed"), Block("00"), 1, 1));
        f.table.Refresh();
        // Woken after the Refresh, when the table already has the new row to search.
        search.Wake();
        search.WaitIdle();
        QCOMPARE(search.HitCount(), 3);
        QVERIFY(search.StateText(&text) == PASearch::Found && text.endsWith("3 Packets found"));
        QVERIFY(search.IsHit(3));

        // A filtered search skips what the filter hides.
        f.table.StartHidePass([](const PAReportRecord &r) { return r.time != 3; });
        QVERIFY(WaitFor([&] { return f.table.HidePassExamined() == 4; }));
        f.table.Refresh();
        // A Wake would keep the old hits, but the filter has moved the rows: "zed" was row 3 and
        // is now row 2. The search has to begin anew.
        search.Restart();
        search.WaitIdle();
        QCOMPARE(search.HitCount(), 2); // "xyz" and "zed", rows 1 and 2
        QVERIFY(search.FindNext(1, &row));
        QCOMPARE(row, 2);
        f.table.StopHidePass();
    }
};

// The moc include after this is needed because a class with Q_OBJECT is defined in a .cpp file.
LUMIDEX_TEST_MAIN(TestPAPacketTable)
#include "TestPAPacketTable.moc"
