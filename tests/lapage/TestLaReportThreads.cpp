// The report save and search threads over a generated report: the files of a
// split save each followed by flag 11, a chosen range as one file, a file
// that cannot be written ending the save with its reason, a search's hit,
// miss and stop, and a change of the report that stops a search but waits
// for a save.

#include "TestSuites.h"

#include "decode/core/ReportTable.h"
#include "lapage/core/LaRptSaveThread.h"
#include "lapage/core/LaSearchThread.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>

Q_DECLARE_METATYPE(QVector<int>)

namespace {

// Row r reads "r", "row r"; the writer can be held at a row until released,
// so a test decides when a save or search is under way.
class CountingReport : public ReportTable
{
public:
    explicit CountingReport(int rows) : m_rows(rows) {}
    int RowCount() const override { return m_rows; }
    int ColumnCount() const override { return 2; }
    QString CellText(int row, int column) const override
    {
        // The held row spins here on the reading thread until Release(). The release stays set, so
        // later reads of that row pass straight through. Both flags are atomic because the test's
        // thread reads one and sets the other meanwhile.
        if (m_holdAt >= 0 && row == m_holdAt) {
            m_held = true;
            while (!m_release.load())
                QThread::msleep(1);
        }
        return column == 0 ? QString::number(row) : QStringLiteral("row %1").arg(row);
    }
    int rowCount(const QModelIndex & = QModelIndex()) const override { return m_rows; }
    int columnCount(const QModelIndex & = QModelIndex()) const override { return 2; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(CellText(index.row(), index.column())) : QVariant();
    }
    // What a page's change of the rows does first.
    void Change()
    {
        // The wait has to come before the change: a save still running would otherwise read rows
        // that are already going.
        WaitForReaders();
        m_changed = true;
    }
    // Plain int, not atomic: set it before the reading thread starts.
    void HoldAt(int row) { m_holdAt = row; }
    void Release() { m_release = true; }
    bool Held() const { return m_held.load(); }
    bool changedWhileRead = false;
    bool m_changed = false;

protected:
    bool WriteReport(QIODevice &out, const ReportSaveOptions &options, bool, ReportJob *job,
                     QString *) const override
    {
        // 0 and -1 form an empty range, so nothing is written if SaveRowRange() leaves them
        // untouched.
        int first = 0, last = -1;
        SaveRowRange(options, first, last);
        for (int r = first; r <= last; ++r) {
            // The job may be null, and then the write reports no progress and cannot be stopped.
            // Otherwise the stop is looked at before each row, so a stopped write returns false
            // with the earlier rows already in the device.
            if (job) {
                if (job->Stopped())
                    return false;
                // Counts the row about to be written as done: for rows 10 to 20 the figure runs
                // from 1/11 to 1.
                job->SetProgress(double(r - first + 1) / (last - first + 1));
            }
            // One line per row, so the newlines counted by LineCount() are the rows written.
            // Reading through CellText() is what lets HoldAt() hold a save as well as a search.
            out.write((CellText(r, 0) + QLatin1Char('\n')).toLatin1());
        }
        return true;
    }

private:
    int m_rows;
    int m_holdAt = -1;
    mutable std::atomic<bool> m_held{false};
    std::atomic<bool> m_release{false};
};

int LineCount(const QString &path)
{
    QFile f(path);
    // -1 tells a file that cannot be opened from an empty one, which gives 0.
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return f.readAll().count('\n');
}

bool WaitFor(QThread &thread)
{
    // qWaitFor() keeps this thread's event loop running, so signals queued from the worker arrive
    // during the wait; QThread::wait() would hold them back.
    return QTest::qWaitFor([&] { return thread.isFinished(); }, 20000);
}

} // namespace

class TestLaReportThreads : public QObject
{
    Q_OBJECT
private slots:
    void save_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("split");
        QTest::addColumn<bool>("range");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QVector<int>>("lines");
        QTest::newRow("split 70000 by 32000") << 70000 << true << false << "r.TXT"
                                              << QStringList{"r_0.TXT", "r_1.TXT", "r_2.TXT"}
                                              << QVector<int>{32000, 32000, 6000};
        // Rows 10 to 20 with both ends make 11 lines, and the name gets no number.
        QTest::newRow("a range: one file") << 70000 << false << true << "r.csv" << QStringList{"r.csv"}
                                           << QVector<int>{11};
        QTest::newRow("all rows") << 100 << false << false << "r.TXT" << QStringList{"r.TXT"}
                                  << QVector<int>{100};
    }
    void save()
    {
        QFETCH(int, rows);
        QFETCH(bool, split);
        QFETCH(bool, range);
        QFETCH(QString, name);
        QFETCH(QStringList, files);
        QFETCH(QVector<int>, lines);
        QTemporaryDir dir;
        CountingReport report(rows);
        ReportSaveOptions options;
        options.Reset();
        options.fileName = dir.filePath(name);
        options.splitIntoFiles = split;
        options.saveRange = range;
        options.rangeKind = 1;
        options.from = 10;
        options.to = 20;
        auto *thread = new LaRptSaveThread(this, 2, &report, options);
        QSignalSpy progress(thread, &LaRptSaveThread::sig_UpdateSaveProgress);
        QSignalSpy failed(thread, &LaRptSaveThread::sig_SaveFailed);
        thread->start();
        QVERIFY(WaitFor(*thread));
        QCoreApplication::processEvents();
        QCOMPARE(failed.count(), 0);
        // One flag per file and no other: three for the split save.
        QCOMPARE(progress.count(), files.size());
        for (const QList<QVariant> &flag : progress)
            QCOMPARE(flag.at(1).toInt(), int(LaRptSaveThread::FileWritten));
        // entryList() sorts by name, which puts r_0, r_1 and r_2 in the expected order; an extra
        // file left in the folder would fail the check too.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), files);
        for (int i = 0; i < files.size(); ++i)
            QCOMPARE(LineCount(dir.filePath(files[i])), lines[i]);
        // The finished save has to have given up its hold on the report, or a later change of the
        // rows would go on waiting for it.
        QCOMPARE(report.ReaderCount(), 0);
        delete thread;
    }

    void unwritableFileEndsTheSave()
    {
        QTemporaryDir dir;
        CountingReport report(70000);
        ReportSaveOptions options;
        options.Reset();
        // The second part's name is a folder: it cannot be replaced.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("r_1.TXT")));
        options.fileName = dir.filePath(QStringLiteral("r.TXT"));
        options.splitIntoFiles = true;
        LaRptSaveThread thread(this, 1, &report, options);
        QSignalSpy progress(&thread, &LaRptSaveThread::sig_UpdateSaveProgress);
        QSignalSpy failed(&thread, &LaRptSaveThread::sig_SaveFailed);
        thread.start();
        QVERIFY(WaitFor(thread));
        QCOMPARE(progress.count(), 1); // the first file only
        QCOMPARE(failed.count(), 1);
        // The signal carries the file that failed, by its part name and not by the name asked for,
        // and then the reason.
        QCOMPARE(failed.first().at(0).toString(), dir.filePath(QStringLiteral("r_1.TXT")));
        QVERIFY(!failed.first().at(1).toString().isEmpty());
        QVERIFY(thread.Failed());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("r_2.TXT"))));
    }

    void search_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("startRow");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("backward");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        // The text stands in column 1 only, since column 0 holds the bare number; row 77 is the
        // first match, ahead of rows 770 to 779.
        QTest::newRow("forward hit") << 2 << 0 << "row 77" << false << 77 << 1;
        // From row 500 towards the top the first match is row 77, because rows 770 to 779 lie
        // behind the start.
        QTest::newRow("backward hit") << 1 << 500 << "row 77" << true << 77 << 1;
        QTest::newRow("miss") << 2 << 0 << "nothing" << false << -1 << -1;
        // Row 1000 is one past the last row, 999. The searched text stands in every row, so only
        // the start can cause the miss.
        QTest::newRow("start at the row count: no hit") << 2 << 1000 << "row" << false << -1 << -1;
        // The text stands in row 1, so it is kind 3 that makes the search end without a hit.
        QTest::newRow("measurement report: never searched") << 3 << 0 << "row 1" << false << -1 << -1;
    }
    void search()
    {
        QFETCH(int, kind);
        QFETCH(int, startRow);
        QFETCH(QString, text);
        QFETCH(bool, backward);
        QFETCH(int, row);
        QFETCH(int, column);
        CountingReport report(1000);
        LaSearchThread thread(this, kind, &report, startRow, text, backward, -1, 0);
        QSignalSpy finished(&thread, &LaSearchThread::sigFinished);
        QSignalSpy progress(&thread, &LaSearchThread::sig_UpdateSearchProgress);
        thread.start();
        QVERIFY(WaitFor(thread));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().at(0).toInt(), row);
        if (row >= 0)
            QCOMPARE(finished.first().at(1).toInt(), column);
        QCOMPARE(progress.last().at(1).toInt(), int(LaSearchThread::SearchEnded));
    }

    void stoppedSearchGivesMinusTwo()
    {
        CountingReport report(1000);
        // Row 500 of 1000 keeps the search under way while the stop is given. The stop has to come
        // before Release(), or the search could run to the end and report a miss, -1.
        report.HoldAt(500);
        LaSearchThread thread(this, 2, &report, 0, QStringLiteral("nothing"), false, -1, 0);
        QSignalSpy finished(&thread, &LaSearchThread::sigFinished);
        thread.start();
        QVERIFY(QTest::qWaitFor([&] { return report.Held(); }, 20000));
        thread.onForceStop();
        report.Release();
        QVERIFY(WaitFor(thread));
        QCOMPARE(finished.first().at(0).toInt(), int(LaSearchThread::Stopped));
        QCOMPARE(finished.first().at(1).toInt(), int(LaSearchThread::Stopped));
    }

    // A change of the rows stops a search at once, and waits for a save to
    // end whole before the rows go.
    void changeStopsSearchWaitsForSave()
    {
        {
            CountingReport report(100000);
            LaSearchThread thread(this, 2, &report, 0, QStringLiteral("nothing"), false, -1, 0);
            QSignalSpy finished(&thread, &LaSearchThread::sigFinished);
            thread.start();
            // Called right after start(), so the change may meet the search at any point of its
            // run, or before it has begun reading; it must still finish exactly once.
            report.Change();
            QVERIFY(WaitFor(thread));
            QCOMPARE(report.ReaderCount(), 0);
            QCOMPARE(finished.count(), 1);
        }
        QTemporaryDir dir;
        CountingReport report(2000);
        report.HoldAt(1000);
        ReportSaveOptions options;
        options.Reset();
        options.fileName = dir.filePath(QStringLiteral("r.TXT"));
        LaRptSaveThread thread(this, 2, &report, options);
        thread.start();
        QVERIFY(QTest::qWaitFor([&] { return report.Held(); }, 20000));
        // The change blocks this thread: the save is let go from another one.
        std::unique_ptr<QThread> releaser(QThread::create([&] {
            // The pause gives Change() below time to start waiting, so that the save is still held
            // when it does.
            QThread::msleep(50);
            report.Release();
        }));
        releaser->start();
        report.Change(); // returns once the file is written whole
        QCOMPARE(LineCount(options.fileName), 2000);
        // Change() returns when the report is no longer read, which can be before run() has ended.
        // The thread is waited for because destroying a running QThread aborts the program.
        QVERIFY(thread.wait(20000));
        releaser->wait();
        QVERIFY(report.m_changed);
    }

    void progressTicks()
    {
        CountingReport report(10);
        LaRptSaveThread save(this, 2, &report, ReportSaveOptions());
        QSignalSpy saving(&save, &LaRptSaveThread::sig_UpdateSaveProgress);
        // Neither thread is started here: the slots are called directly, as a timer would, to see
        // which flag they send.
        save.on_UpdateProgress();
        QCOMPARE(saving.first().at(1).toInt(), int(LaRptSaveThread::Saving));
        LaSearchThread search(this, 2, &report, 0, QStringLiteral("x"), false, -1, 0);
        QSignalSpy searching(&search, &LaSearchThread::sig_UpdateSearchProgress);
        search.onUpdateProgressTimer();
        QCOMPARE(searching.first().at(1).toInt(), int(LaSearchThread::Searching));
    }

    void csvByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("csv");
        QTest::newRow("upper") << "a.CSV" << true;
        QTest::newRow("mixed") << "a.Csv" << true;
        QTest::newRow("txt") << "a.txt" << false;
        // Only the ending of the name decides, not text elsewhere in the path.
        QTest::newRow("csv in the folder only") << "/csv/a" << false;
    }
    void csvByName()
    {
        QFETCH(QString, name);
        QFETCH(bool, csv);
        QCOMPARE(LaRptSaveThread::IsCsvName(name), csv);
    }
};

LUMIDEX_TEST_GUILESS_MAIN(TestLaReportThreads)
#include "TestLaReportThreads.moc"
