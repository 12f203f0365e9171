// The report area's rules without widgets: a time to its row, the decode
// report's column widths, the search column list, the cell a search starts
// at and the name a report save proposes.

#include "TestSuites.h"

#include "lapage/core/LaReportRules.h"

#include <QStandardItemModel>
#include <QtTest>

namespace {

// Column 0 of each row holds its time in the time role; a row whose time is
// negative holds text instead (a cell without a time).
QStandardItemModel *TimedModel(const QVector<qint64> &times, QObject *parent)
{
    // The second column gets a header but no items. The parent frees the model if a failing check
    // leaves a test before its delete.
    auto *model = new QStandardItemModel(times.size(), 2, parent);
    for (int r = 0; r < times.size(); ++r) {
        auto *item = new QStandardItem(QString::number(times[r]));
        // The time goes in as quint64, which converts back to a number; the text in the other
        // branch does not convert, and that is what makes the cell one without a time.
        if (times[r] >= 0)
            item->setData(QVariant::fromValue(quint64(times[r])), LaReportRules::TimeRole);
        else
            item->setData(QStringLiteral("no time"), LaReportRules::TimeRole);
        model->setItem(r, 0, item);
    }
    model->setHorizontalHeaderLabels({QStringLiteral("Time"), QStringLiteral("Data")});
    return model;
}

} // namespace

class TestLaReportRules : public QObject
{
    Q_OBJECT
private slots:
    void findRowByTime_data()
    {
        QTest::addColumn<QVector<qint64>>("times");
        QTest::addColumn<qint64>("t");
        QTest::addColumn<int>("row");
        const QVector<qint64> five{100, 200, 300, 400, 500};
        QTest::newRow("between two rows: the earlier") << five << qint64(250) << 1;
        QTest::newRow("equal to a later row") << five << qint64(400) << 3;
        QTest::newRow("equal to the last row") << five << qint64(500) << 4;
        // A time past the end gives row 3, the row before the last, while 500 itself gives row 4.
        QTest::newRow("after the last row") << five << qint64(900) << 3;
        QTest::newRow("before the first row") << five << qint64(5) << 0;
        QTest::newRow("one row, later time") << QVector<qint64>{100} << qint64(900) << 0;
        QTest::newRow("one row, earlier time") << QVector<qint64>{100} << qint64(1) << 0;
        // Rows 1 and 3 enclose 300, yet the expected result is -1: row 2, the middle of the range
        // 0 to 4, holds text, and no neighbour is taken in its place.
        QTest::newRow("a middle row without a time") << QVector<qint64>{100, 200, -1, 400, 500} << qint64(300)
                                                     << -1;
    }
    void findRowByTime()
    {
        QFETCH(QVector<qint64>, times);
        QFETCH(qint64, t);
        QFETCH(int, row);
        QStandardItemModel *model = TimedModel(times, this);
        // The range is given by its first and last row, both included, so five rows are searched
        // as 0 to 4.
        QCOMPARE(LaReportRules::FindRowByTime(model, 0, model->rowCount() - 1, quint64(t)), row);
        delete model;
    }

    void cellTime()
    {
        QStandardItemModel *model = TimedModel({7, -1}, this);
        quint64 t = 0;
        QVERIFY(LaReportRules::CellTime(model, 0, 0, t));
        QCOMPARE(t, quint64(7));
        QVERIFY(!LaReportRules::CellTime(model, 1, 0, t));  // text does not convert
        QVERIFY(!LaReportRules::CellTime(model, 5, 0, t));  // no such row
        QVERIFY(!LaReportRules::CellTime(nullptr, 0, 0, t)); // no model
        delete model;
    }

    void decodeColumnWidths()
    {
        const int hints[] = {50, 150, 310, 0};
        // A hint is widened by a tenth: 50 gives 55, 150 gives 165 and 310 gives 341. The hint 0
        // and the fifth column, which has no hint, both give 110.
        QCOMPARE(LaReportRules::DecodeColumnWidths(5, hints), (QVector<int>{110, 55, 165, 341, 110}));
        QCOMPARE(LaReportRules::DecodeColumnWidths(2, nullptr), (QVector<int>{110, 110}));
    }

    void searchColumnEntries()
    {
        QStandardItemModel *model = TimedModel({1}, this);
        // The entry for all columns comes first, with its two trailing spaces, and the header
        // labels follow in column order; without a model that first entry is all there is.
        QCOMPARE(LaReportRules::SearchColumnEntries(model),
                 (QStringList{QStringLiteral("Search All Field  "), QStringLiteral("Time"), QStringLiteral("Data")}));
        QCOMPARE(LaReportRules::SearchColumnEntries(nullptr), QStringList{QStringLiteral("Search All Field  ")});
        delete model;
    }

    void searchStart_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("filter");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("startRow");
        QTest::addColumn<int>("startColumn");
        // A report of 10 rows and 3 columns.
        QTest::newRow("down, next column") << 4 << 0 << -1 << false << 4 << 1;
        QTest::newRow("down, last column wraps") << 4 << 2 << -1 << false << 5 << 0;
        // With a filter column the other cells of row 4 are passed over: the search goes on at row
        // 5, column 0, where filter -1 would give row 4, column 1.
        QTest::newRow("down, filter takes the next row") << 4 << 0 << 1 << false << 5 << 0;
        QTest::newRow("down from the last cell: row count, no hit") << 9 << 2 << -1 << false << 10 << 0;
        // Row 12 with its last column would step to row 13; the result is held to row 9, the last
        // of the ten.
        QTest::newRow("down beyond the row count") << 12 << 2 << -1 << false << 9 << 0;
        QTest::newRow("up, previous column") << 4 << 2 << -1 << true << 4 << 1;
        QTest::newRow("up, first column wraps") << 4 << 0 << -1 << true << 3 << 2;
        // Going up with a filter would lead to row -1; the result stays in row 0, at the last
        // column, 2.
        QTest::newRow("up from row 0 with a filter") << 0 << 1 << 1 << true << 0 << 2;
        QTest::newRow("no current cell, down") << -1 << -1 << -1 << false << 0 << 0;
    }
    void searchStart()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, filter);
        QFETCH(bool, up);
        QFETCH(int, startRow);
        QFETCH(int, startColumn);
        const LaReportRules::Cell cell = LaReportRules::SearchStart(row, column, filter, 3, 10, up);
        QCOMPARE(cell.row, startRow);
        QCOMPARE(cell.column, startColumn);
    }

    void proposedSaveName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("untitled");
        QTest::addColumn<bool>("csv");
        QTest::addColumn<QString>("name");
        QTest::newRow("no full stop") << "/work/page" << false << false << "/work/page.TXT";
        QTest::newRow("no full stop, after a CSV save") << "/work/page" << false << true << "/work/page.CSV";
        QTest::newRow("suffix goes") << "/work/page.VKW" << false << false << "/work/page.TXT";
        // Only a full stop after the last slash starts a suffix, so a.b keeps its name and .TXT is
        // appended.
        QTest::newRow("full stop in a folder stays") << "/work/a.b/page" << false << false
                                                     << "/work/a.b/page.TXT";
        QTest::newRow("folder and suffix") << "/work/a.b/page.VKW" << false << true << "/work/a.b/page.CSV";
        QTest::newRow("untitled: working folder in front") << "Untitled" << true << false << "/w/Untitled.TXT";
    }
    void proposedSaveName()
    {
        QFETCH(QString, path);
        QFETCH(bool, untitled);
        QFETCH(bool, csv);
        QFETCH(QString, name);
        // The working folder is passed for each row, but only an untitled path gets it in front.
        QCOMPARE(LaReportRules::ProposedSaveName(path, untitled, QStringLiteral("/w/"), csv), name);
    }
};

LUMIDEX_TEST_GUILESS_MAIN(TestLaReportRules)
#include "TestLaReportRules.moc"
