/*
 * Checks a model that shows a window of at most MaxRows() rows of a source model, starting at
 * FirstRow(). The cells of the test source hold their own "row:column", so a cell read through the
 * window names the source row it came from. The tests cover the size of the window, its headers,
 * the signals it passes on and what is left when the source is replaced or deleted.
 */
#include "TestSuites.h"

#include "app/kit/VxLimitItemModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

class TestVxLimitItemModel : public QObject
{
    Q_OBJECT

private slots:
    void withoutSource();
    void window_data();
    void window();
    void headersShowSourceRows();
    void relaysOnlyLayoutChanges();
    void replacingTheSourceDisconnectsTheOld();
    void passesModelTester();

private:
    static QStandardItemModel *makeSource(int rows, int columns, QObject *parent);
};

// The test object is passed as parent, so a source is still freed when a failed QCOMPARE leaves
// the test before its delete.
QStandardItemModel *TestVxLimitItemModel::makeSource(int rows, int columns, QObject *parent)
{
    auto *model = new QStandardItemModel(rows, columns, parent);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            model->setItem(r, c, new QStandardItem(QStringLiteral("%1:%2").arg(r).arg(c)));
    }
    return model;
}

void TestVxLimitItemModel::withoutSource()
{
    VxLimitItemModel model(nullptr);
    QCOMPARE(model.FirstRow(), 0);
    QCOMPARE(model.MaxRows(), 128);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 0);
    QVERIFY(!model.data(model.index(0, 0)).isValid());
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
}

void TestVxLimitItemModel::window_data()
{
    QTest::addColumn<int>("sourceRows");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("maxRows");
    QTest::addColumn<int>("rows");

    QTest::newRow("window inside") << 100 << 10 << 20 << 20;
    // Only 100 - 90 = 10 source rows are left for a window of 20.
    QTest::newRow("window at the end") << 100 << 90 << 20 << 10;
    QTest::newRow("first beyond the end") << 100 << 150 << 20 << 0;
    QTest::newRow("source smaller than window") << 5 << 0 << 20 << 5;
    QTest::newRow("negative window") << 100 << 0 << -3 << 0;
}

void TestVxLimitItemModel::window()
{
    QFETCH(int, sourceRows);
    QFETCH(int, first);
    QFETCH(int, maxRows);
    QFETCH(int, rows);

    QStandardItemModel *source = makeSource(sourceRows, 3, this);
    VxLimitItemModel model(source);
    model.SetFirstRow(first);
    model.SetMaxRows(maxRows);
    QCOMPARE(model.rowCount(), rows);
    QCOMPARE(model.columnCount(), 3);
    // An empty window has no cell to read, so only the counts are checked then.
    if (rows > 0) {
        QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("%1:1").arg(first));
        // For "window at the end" the last cell is in source row 90 + 10 - 1 = 99 and reads
        // "99:2".
        QCOMPARE(model.data(model.index(rows - 1, 2)).toString(),
                 QStringLiteral("%1:2").arg(first + rows - 1));
    }
    delete source;
}

void TestVxLimitItemModel::headersShowSourceRows()
{
    QStandardItemModel *source = makeSource(50, 2, this);
    source->setHorizontalHeaderLabels({"Time", "Data"});
    VxLimitItemModel model(source);
    model.SetFirstRow(40);
    // Row headers are those of the source: window row 0 is source row 40, which QStandardItemModel
    // labels 41 by default.
    QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QString("41"));
    // Sections past the source's end are clamped to its last row.
    QCOMPARE(model.headerData(30, Qt::Vertical).toString(), QString("50"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QString("Data"));
    delete source;
}

void TestVxLimitItemModel::relaysOnlyLayoutChanges()
{
    QStandardItemModel *source = makeSource(10, 1, this);
    VxLimitItemModel model(source);
    QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    emit source->layoutAboutToBeChanged();
    emit source->layoutChanged();
    QCOMPARE(layouts.count(), 1);
    source->appendRow(new QStandardItem("new"));
    QCOMPARE(inserted.count(), 0);
    model.SetFirstRow(2);
    model.SetMaxRows(4);
    // One relayed change and one for each setter make 3, so the appended row brought none.
    QCOMPARE(layouts.count(), 3);
    delete source;
}

void TestVxLimitItemModel::replacingTheSourceDisconnectsTheOld()
{
    QStandardItemModel *first = makeSource(10, 1, this);
    QStandardItemModel *second = makeSource(3, 4, this);
    VxLimitItemModel model(first);
    model.SetSourceModel(second);
    // Spied only after the switch, so that signals SetSourceModel() may emit itself do not count.
    QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
    emit first->layoutChanged();
    QCOMPARE(layouts.count(), 0);
    emit second->layoutChanged();
    QCOMPARE(layouts.count(), 1);
    QCOMPARE(model.columnCount(), 4);
    // A source that goes away leaves an empty window, not a dangling one.
    delete second;
    QCOMPARE(model.rowCount(), 0);
    delete first;
}

void TestVxLimitItemModel::passesModelTester()
{
    QStandardItemModel *source = makeSource(300, 3, this);
    VxLimitItemModel model(source);
    // The tester rechecks the model on its signals, so it has to be attached before the window
    // moves.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.SetMaxRows(25);
    model.SetFirstRow(100);
    // 290 + 25 passes the 300 source rows, so the window shrinks to 10.
    model.SetFirstRow(290);
    delete source;
}

LUMIDEX_TEST_MAIN(TestVxLimitItemModel)
#include "TestVxLimitItemModel.moc"
