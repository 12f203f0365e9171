// What the report tables share: the search over cells, the rows a save
// writes, the split into files and the file commit. A small grid of texts
// shows the base on its own; the three LA reports show that every writer
// keeps the old file when the new one cannot be written whole, and that a
// split save gives each part its rows.

#include "StoreFileFaults.h"
#include "TestHome.h"
#include "TestSuites.h"

#include "decode/core/LaDecodeReport.h"
#include "decode/core/LaMeasReport.h"
#include "decode/core/LaTransitionReport.h"
#include "waveform/core/WaveformStore.h"
#include "waveform/core/vXDataStream.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// A report of fixed cells; a row containing "?" cannot be read.
class GridReport : public ReportTable
{
public:
    explicit GridReport(QVector<QStringList> rows) : m_rows(std::move(rows)) {}
    int RowCount() const override { return m_rows.size(); }
    // The first row sets the width for the whole grid; without rows there is no first row to ask,
    // hence the 0.
    int ColumnCount() const override { return m_rows.isEmpty() ? 0 : m_rows.first().size(); }
    // value() gives an empty text for a column past the row's end, but the row index must be
    // valid.
    QString CellText(int row, int column) const override { return m_rows[row].value(column); }
    int rowCount(const QModelIndex & = QModelIndex()) const override { return RowCount(); }
    int columnCount(const QModelIndex & = QModelIndex()) const override { return ColumnCount(); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(CellText(index.row(), index.column())) : QVariant();
    }

protected:
    RowMatch MatchRow(int row, const QString &text, int column, bool onlyColumn, bool backward,
                      int &matched) const override
    {
        // contains() on a string list compares whole cells, so only a cell that is exactly "?"
        // stops the search. The test comes before the base's matching, so no other cell of such a
        // row can be found either.
        if (m_rows[row].contains(QStringLiteral("?")))
            return RowMatch::Stop;
        return ReportTable::MatchRow(row, text, column, onlyColumn, backward, matched);
    }
    bool WriteReport(QIODevice &out, const ReportSaveOptions &options, bool csv, ReportJob *,
                     QString *) const override
    {
        // This start describes an empty range: if SaveRowRange leaves it as it is, the loop runs
        // zero times. Otherwise both ends are inclusive.
        int first = 0, last = -1;
        SaveRowRange(options, first, last);
        for (int r = first; r <= last; ++r)
            out.write(
                (m_rows[r].join(csv ? QLatin1Char(',') : QLatin1Char('\t')) + QLatin1Char('\n')).toLatin1());
        return true;
    }

private:
    QVector<QStringList> m_rows;
};

// The search cases depend on these positions. "alphabet" contains "alpha", row 3 stops a search,
// and the "beta" in row 4 can be reached only from its own side of that row.
const QVector<QStringList> kGrid = {{"0", "alpha", "beta"},
                                    {"1", "gamma", "alphabet"},
                                    {"2", "delta", "x"},
                                    {"3", "?", "alpha"},
                                    {"4", "beta", ""}};

// A file that cannot be opened reads as empty, so callers check separately that the file exists or
// that its save succeeded.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each of the three LA reports over a small source, made fresh.
struct Reports
{
    Reports()
    {
        // Five rows follow the heading line. They mix quoted and plain fields, one quoted field
        // contains the separator, and the last row has no line end.
        text = QByteArray("Clock,Command,Data\r\n"
                          "10,\"Write\",\"12,34\"\r\n"
                          "40,\"Read\",\"5\"\r\n"
                          "77,plain,6\r\n"
                          "130,\"Reset\",\"7\"\r\n"
                          "200,tail,last");
        decode.SetSource(text.data(), false, 1000, 0, false);
        store.SetListKind(WaveformStore::ListKind::Ram);
        store.SetGeometry(16);
        for (quint64 i = 0; i < 40; ++i) {
            // The value changes every third record: i = 0 to 2 give 0, and i = 39 gives 13. That
            // makes 14 runs, and all values fit into the four channels of the label.
            const quint8 row[2] = {quint8(i / 3), 0};
            store.AppendRecord(i * 1000, row);
        }
        store.MapForReading();
        qstrcpy(label.szLabelName, "LOW");
        label.iLabelType = LABEL_BUS;
        // The label points into this object's own array, so the channel list lives as long as the
        // report that uses the label.
        label.piChList = channels;
        label.iChCount = 4;
        transition.SetSource(&store, &label, list, 0, false);
        MeasurementBlock table;
        // Three rows are written to a stream and loaded from it again, since the measurement
        // report takes its table from a stream.
        table.rowCount = 3;
        QByteArray bytes;
        vXDataStream out(&bytes, QIODevice::WriteOnly);
        table.Write(out);
        vXDataStream in(&bytes, QIODevice::ReadOnly);
        meas.Load(in);
    }
    const ReportTable &Of(const QString &kind) const
    {
        // The casts give the branches one common type; the report classes do not convert to each
        // other. A kind other than the first two yields the measurement report.
        return kind == QLatin1String("decode")       ? static_cast<const ReportTable &>(decode)
               : kind == QLatin1String("transition") ? static_cast<const ReportTable &>(transition)
                                                     : static_cast<const ReportTable &>(meas);
    }

    // Sources stand before the reports that read them. Members are destroyed in reverse order, so
    // each report goes before its text, store, label and list.
    QByteArray text;
    LaDecodeReport decode;
    WaveformStore store;
    qint32 channels[4] = {0, 1, 2, 3};
    CHINFO label{};
    int list[2] = {0, -1};
    LaTransitionReport transition;
    LaMeasReport meas;
};

} // namespace

class TestReportTable : public QObject
{
    Q_OBJECT

private slots:
    void search_data();
    void search();
    void rowRange_data();
    void rowRange();
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
    void splitIntoFiles_data();
    void splitIntoFiles();
    void emptyReportWritesNothing();

private:
    TestHome m_home;
    QTemporaryDir m_dir;
};

void TestReportTable::search_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<int>("column"); // -1: any
    QTest::addColumn<int>("startColumn");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("foundColumn");
    QTest::newRow("first cell that contains") << 0 << -1 << "alpha" << false << -1 << 0 << 0 << 1;
    // Starting at column 2 skips the "alpha" in column 1 of row 0. "beta" does not match, so the
    // next hit is "alphabet" in row 1, column 2.
    QTest::newRow("start column of the first row only") << 0 << -1 << "alpha" << false << -1 << 2 << 1 << 2;
    QTest::newRow("one column") << 0 << -1 << "alpha" << false << 2 << 0 << 1 << 2;
    QTest::newRow("backward from the right") << 2 << -1 << "alpha" << true << -1 << 2 << 1 << 2;
    QTest::newRow("case counts") << 0 << -1 << "ALPHA" << false << -1 << 0 << -1 << -1;
    // Both bounds are row 2, so the "beta" in row 4 lies outside. The next case lifts the bound
    // with -1 and still finds nothing, because row 3 stops it.
    QTest::newRow("up to a row") << 2 << 2 << "beta" << false << -1 << 0 << -1 << -1;
    QTest::newRow("a row that cannot be read ends it") << 2 << -1 << "beta" << false << -1 << 0 << -1 << -1;
    // Row 9 does not exist, so a backward search starts at the last row, 4, where "beta" is in
    // column 1.
    QTest::newRow("from beyond the end") << 9 << -1 << "beta" << true << -1 << 2 << 4 << 1;
}

void TestReportTable::search()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, text);
    QFETCH(bool, backward);
    QFETCH(int, column);
    QFETCH(int, startColumn);
    QFETCH(int, row);
    QFETCH(int, foundColumn);
    GridReport report(kGrid);
    ReportJob job;
    // An impossible value to start with: the range check below passes only if Search has set the
    // progress itself.
    job.SetProgress(-1);
    // The column goes both ways: it carries the wanted column in, or -1 for any, and the found
    // column out. It is therefore set again before the second search.
    int col = column;
    QCOMPARE(report.Search(from, to, text, backward, col, startColumn, &job), row);
    const double progress = job.Progress();
    if (row >= 0)
        QCOMPARE(col, foundColumn);
    QVERIFY(progress >= 0 && progress <= 1);
    // A set stop flag ends the search before the first row.
    ReportJob stop;
    stop.stop = true;
    col = column;
    QCOMPARE(report.Search(from, to, text, backward, col, startColumn, &stop), -1);
}

void TestReportTable::rowRange_data()
{
    QTest::addColumn<bool>("split");
    QTest::addColumn<bool>("range");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("first"); // -1: no rows
    QTest::addColumn<int>("last");
    // With neither split nor range set, from and to are ignored, even though 3 to 1 would be an
    // empty range.
    QTest::newRow("every row") << false << false << 3 << 1 << 0 << 4;
    QTest::newRow("a row range") << false << true << 1 << 3 << 1 << 3;
    // Rows 4 to 7 are cut to the last row, giving 4 to 4. A range wholly beyond the end, such as 6
    // to 9, is not cut but reported as having no rows.
    QTest::newRow("a split part past the end") << true << false << 4 << 7 << 4 << 4;
    QTest::newRow("a range before the start") << false << true << -5 << 1 << 0 << 1;
    QTest::newRow("a range beyond the end") << false << true << 6 << 9 << -1 << -1;
}

void TestReportTable::rowRange()
{
    QFETCH(bool, split);
    QFETCH(bool, range);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, first);
    QFETCH(int, last);
    GridReport report(kGrid);
    ReportSaveOptions options;
    options.splitIntoFiles = split;
    options.saveRange = range;
    options.from = from;
    options.to = to;
    int a = -1, b = -1;
    QCOMPARE(report.SaveRowRange(options, a, b), first >= 0);
    if (first >= 0) {
        QCOMPARE(a, first);
        QCOMPARE(b, last);
    }
}

void TestReportTable::failedWriteKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("diskFull"); // else the folder is missing
    // The part of each tag before the comma is used as a folder name, so both rows of a kind share
    // a folder.
    for (const char *kind : {"decode", "transition", "measurement"}) {
        QTest::addRow("%s, disk full", kind) << QString(kind) << true;
        QTest::addRow("%s, folder missing", kind) << QString(kind) << false;
    }
}

void TestReportTable::failedWriteKeepsTheOldFile()
{
    QFETCH(QString, kind);
    QFETCH(bool, diskFull);
    Reports reports;
    const ReportTable &report = reports.Of(kind);
    const QString folder =
        m_dir.path() + QLatin1Char('/') + QString(QTest::currentDataTag()).section(',', 0, 0);
    QDir().mkpath(folder);
    // Only the folder itself was created above. The "missing" folder below it is not, so the
    // second path cannot be opened for writing.
    const QString path =
        diskFull ? folder + QStringLiteral("/report.csv") : folder + QStringLiteral("/missing/report.csv");
    const QByteArray old("the report saved before\n");
    if (diskFull) {
        // The block closes the file, and so writes out its buffered bytes, before the size limit
        // is set.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    QString error;
    // The result is kept in a variable so that the checks run after the limit's scope has ended.
    bool saved;
    {
        // The file may not grow past the old file's size: the new report's
        // last bytes do not fit.
        DiskFull full(diskFull ? rlim_t(old.size()) : RLIM_INFINITY);
        QVERIFY(full.IsSet());
        saved = report.SaveReportFile(path, ReportSaveOptions(), true, nullptr, &error);
    }
    QVERIFY(!saved);
    QVERIFY2(error.contains(QLatin1String("Cannot write")), qPrintable(error));
    if (diskFull)
        QCOMPARE(ReadAll(path), old);
    else
        QVERIFY(!QFile::exists(path));
    // No temporary file is left beside it.
    QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden).size(), diskFull ? 1 : 0);
    // With room again, the same save succeeds.
    if (diskFull)
        QVERIFY2(report.SaveReportFile(path, ReportSaveOptions(), true, nullptr, &error), qPrintable(error));
}

void TestReportTable::splitIntoFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("linesPerFile");
    QTest::addColumn<int>("files");
    // The number of files is the row count divided by the rows per file, rounded up: 5 rows by 2
    // give 3 files, 3 measurement rows by 2 give 2.
    QTest::newRow("decode report, 2 rows a file") << "decode" << 2 << 3;
    QTest::newRow("decode report, one file") << "decode" << 10 << 1;
    QTest::newRow("transition report, 5 rows a file") << "transition" << 5 << 3;
    QTest::newRow("measurement report, 2 rows a file") << "measurement" << 2 << 2;
}

// Each part holds the rows a row range of the same rows writes.
void TestReportTable::splitIntoFiles()
{
    QFETCH(QString, kind);
    QFETCH(int, linesPerFile);
    QFETCH(int, files);
    Reports reports;
    const ReportTable &report = reports.Of(kind);
    // number() turns the tag's first character into its code, so "decode" with 2 rows gives
    // "split-1002" and with 10 rows "split-10010". Separate folders keep the file count below
    // exact, as the temporary folder is shared by all rows.
    const QString folder = m_dir.path() + QStringLiteral("/split-") +
                           QString::number(QTest::currentDataTag()[0]) + QString::number(linesPerFile);
    QDir().mkpath(folder);
    ReportSaveOptions options;
    options.fileName = folder + QStringLiteral("/report.CSV");
    options.splitIntoFiles = true;
    options.linesPerFile = linesPerFile;
    QString error;
    QVERIFY2(report.SaveReportFiles(options, true, nullptr, &error), qPrintable(error));
    // Counted before the loop, which puts its reference file into the same folder.
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), files);
    for (int i = 0; i < files; ++i) {
        const QString part = MakeSplitFileName(options.fileName, i);
        QVERIFY2(QFile::exists(part), qPrintable(part));
        ReportSaveOptions rows;
        rows.saveRange = true;
        rows.rangeKind = 1;
        // The last part may be shorter. For 5 rows and 2 per file, part 2 would span rows 4 to 5,
        // and qMin brings the end back to row 4.
        rows.from = i * linesPerFile;
        rows.to = qMin((i + 1) * linesPerFile - 1, report.RowCount() - 1);
        const QString reference = folder + QStringLiteral("/reference.csv");
        QVERIFY(report.SaveReportFile(reference, rows, true, nullptr, &error));
        QCOMPARE(ReadAll(part), ReadAll(reference));
        QFile::remove(reference);
    }
}

void TestReportTable::emptyReportWritesNothing()
{
    // A report without rows has nothing to save: the call must fail with a message and must not
    // leave an empty file behind.
    GridReport report({});
    const QString path = m_dir.path() + QStringLiteral("/empty.csv");
    QString error;
    QVERIFY(!report.SaveReportFile(path, ReportSaveOptions(), true, nullptr, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(path));
}

LUMIDEX_TEST_MAIN(TestReportTable)
#include "TestReportTable.moc"
