/*
 * Checks a table view that shows a large source through a VxLimitItemModel, which holds just the
 * rows that fit. The view's own scroll bar gives the first source row of the window, while the
 * inner QTableView sees only window rows; CurrentSourceIndex() maps its current cell back to the
 * source. The tests scroll, press keys and select rows, then compare the scroll bar, the window
 * and the source index with one another. VisibleRowCount() is read only after the view has been
 * laid out, since it depends on the height.
 */
#include "TestSuites.h"

#include "app/kit/VxLimitItemModel.h"
#include "app/kit/VxTableView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

namespace {

// Rows formatted on demand, so a million of them cost nothing.
class CountingModel : public QAbstractTableModel
{
public:
    CountingModel(int rows, int columns) : m_rows(rows), m_columns(columns) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // A table has no child rows; a count under a valid parent would turn it into a tree.
        return parent.isValid() ? 0 : m_rows;
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_columns;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return QVariant();
        // The text names the source cell, row 57 column 2 gives "57:2", so a test can tell which
        // row a window cell shows.
        return QStringLiteral("%1:%2").arg(index.row()).arg(index.column());
    }
    // Rows come (or go), announced as a source of the view announces them.
    void SetRows(int rows)
    {
        // The layout signals are used because the window model relays these and not
        // rowsInserted(). The count has to change between the two.
        emit layoutAboutToBeChanged();
        m_rows = rows;
        emit layoutChanged();
    }

private:
    int m_rows;
    int m_columns;
};

} // namespace

class TestVxTableView : public QObject
{
    Q_OBJECT

private slots:
    void millionRowsKeepTheWindowSmall();
    void fewRowsNeedNoScrollBar();
    void scrollToRowBelowTheWindow();
    void upOnTheFirstWindowRowMovesTheWindow();
    void ensureIndexVisibleMovesTheLeast();
    void copyTakesTheCurrentRow();
    void nullModelSwitchesTheMenuOff();
    void rowsOfASourceShownEmptyFillTheWindow();
    void columnWidthsOutlastTheSource_data();
    void columnWidthsOutlastTheSource();

private:
    void showView(VxTableView &view);
};

void TestVxTableView::showView(VxTableView &view)
{
    // The size is fixed before showing, so that the row count comes from a height of 300.
    view.resize(500, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Lets pending layout and resize events run before a test reads a row count.
    QCoreApplication::processEvents();
}

void TestVxTableView::millionRowsKeepTheWindowSmall()
{
    const int rows = 1000000;
    CountingModel source(rows, 2);
    VxTableView view;
    showView(view);
    view.setModel(&source);
    QCoreApplication::processEvents();

    const int visible = view.VisibleRowCount();
    QVERIFY(visible > 1);
    QVERIFY(view.WindowModel()->rowCount() <= visible);
    QCOMPARE(view.InnerView()->model()->rowCount(), view.WindowModel()->rowCount());
    QVERIFY(view.ScrollBar()->isVisible());
    // At the largest value the last source row is the last one of the window, hence rows less the
    // visible ones.
    QCOMPARE(view.ScrollBar()->maximum(), rows - visible);
    const int digit = view.fontMetrics().horizontalAdvance('8');
    // The header is sized for the longest row number: 1000000 has 7 digits, plus 30 pixels.
    QCOMPARE(view.InnerVerticalHeader()->width(), digit * 7 + 30);

    view.scrollToBottom();
    QVERIFY(view.WindowModel()->rowCount() <= visible);
    QCOMPARE(view.WindowModel()->FirstRow(), rows - visible);
    const int last = view.WindowModel()->rowCount() - 1;
    QCOMPARE(view.WindowModel()->index(last, 1).data().toString(), QStringLiteral("%1:1").arg(rows - 1));
    // CountingModel has no headerData() of its own, so the default applies and numbers rows from
    // 1: source row 999999 is 1000000.
    QCOMPARE(view.WindowModel()->headerData(last, Qt::Vertical).toInt(), rows);

    view.ScrollBar()->setValue(0);
    QVERIFY(view.WindowModel()->rowCount() <= visible);
    QCOMPARE(view.WindowModel()->index(0, 0).data().toString(), QString("0:0"));
    QCOMPARE(view.WindowModel()->headerData(0, Qt::Vertical).toInt(), 1);
}

void TestVxTableView::fewRowsNeedNoScrollBar()
{
    CountingModel source(5, 2);
    VxTableView view;
    showView(view);
    view.setModel(&source);
    QCoreApplication::processEvents();
    QVERIFY(!view.ScrollBar()->isVisible());
    QCOMPARE(view.WindowModel()->rowCount(), 5);

    view.InnerView()->setCurrentIndex(view.WindowModel()->index(0, 0));
    // The keys act on the whole source, which here fits into the window, so the window stays at
    // row 0.
    QTest::keyClick(view.InnerView(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(view.CurrentSourceIndex().row(), 4);
    QTest::keyClick(view.InnerView(), Qt::Key_PageUp);
    QCOMPARE(view.CurrentSourceIndex().row(), 0);
    QCOMPARE(view.WindowModel()->FirstRow(), 0);
}

void TestVxTableView::scrollToRowBelowTheWindow()
{
    CountingModel source(1000, 2);
    VxTableView view;
    showView(view);
    view.setModel(&source);
    QCoreApplication::processEvents();
    const int visible = view.VisibleRowCount();

    // The row is already in the window: it becomes current and nothing scrolls.
    view.scrollTo(source.index(3, 1));
    QCOMPARE(view.ScrollBar()->value(), 0);
    QCOMPARE(view.CurrentSourceIndex(), source.index(3, 1));

    // With the window at 0, the row numbered visible is the first one below it. It is brought to
    // the top, so the scroll bar takes the row's own number.
    view.scrollTo(source.index(visible, 1));
    QCOMPARE(view.ScrollBar()->value(), visible);
    QCOMPARE(view.InnerView()->currentIndex().row(), 0);
    QCOMPARE(view.CurrentSourceIndex(), source.index(visible, 1));

    // Near the end the window stops at the range and the row lies lower in it.
    view.selectRow(998);
    // Row 998 cannot reach the top, since the window starts at 1000 - visible at the latest.
    QCOMPARE(view.ScrollBar()->value(), view.ScrollBar()->maximum());
    QCOMPARE(view.CurrentSourceIndex().row(), 998);
}

void TestVxTableView::upOnTheFirstWindowRowMovesTheWindow()
{
    CountingModel source(1000, 3);
    VxTableView view;
    showView(view);
    view.setModel(&source);
    QCoreApplication::processEvents();

    view.ScrollBar()->setValue(10);
    view.InnerView()->setCurrentIndex(view.WindowModel()->index(0, 2));
    QCOMPARE(view.CurrentSourceIndex(), source.index(10, 2));
    // On the top window row the key moves the window from 10 to 9 and leaves the current cell on
    // source row 10, which now lies in window row 1.
    QTest::keyClick(view.InnerView(), Qt::Key_Up);
    QCOMPARE(view.ScrollBar()->value(), 9);
    QCOMPARE(view.InnerView()->currentIndex().row(), 1);
    QCOMPARE(view.CurrentSourceIndex(), source.index(10, 2));

    // Down on the last window row moves the window the other way.
    const int lastRow = view.VisibleRowCount() - 1;
    view.InnerView()->setCurrentIndex(view.WindowModel()->index(lastRow, 0));
    QTest::keyClick(view.InnerView(), Qt::Key_Down);
    QCOMPARE(view.ScrollBar()->value(), 10);
    // The window started at 9, so its last row was source row 9 + lastRow, and that stays current
    // after the move to 10.
    QCOMPARE(view.CurrentSourceIndex(), source.index(9 + lastRow, 0));

    // Up inside the window moves the cell, not the window.
    view.InnerView()->setCurrentIndex(view.WindowModel()->index(3, 0));
    QTest::keyClick(view.InnerView(), Qt::Key_Up);
    QCOMPARE(view.ScrollBar()->value(), 10);
    QCOMPARE(view.InnerView()->currentIndex().row(), 2);
}

void TestVxTableView::ensureIndexVisibleMovesTheLeast()
{
    CountingModel source(1000, 1);
    VxTableView view;
    showView(view);
    view.setModel(&source);
    QCoreApplication::processEvents();
    const int visible = view.VisibleRowCount();

    view.ScrollBar()->setValue(100);
    view.EnsureIndexVisible(source.index(100 + visible + 4, 0));
    // At 100 the last row shown is 100 + visible - 1; the target lies 5 further down, so the
    // window moves by just 5.
    QCOMPARE(view.ScrollBar()->value(), 100 + 5);
    QCOMPARE(view.CurrentSourceIndex().row(), 100 + visible + 4);
    view.EnsureIndexVisible(source.index(50, 0));
    // A row above the window is brought to its top.
    QCOMPARE(view.ScrollBar()->value(), 50);
    QCOMPARE(view.CurrentSourceIndex().row(), 50);
}

void TestVxTableView::copyTakesTheCurrentRow()
{
    CountingModel source(100, 3);
    VxTableView view;
    showView(view);
    view.setModel(&source);
    QCoreApplication::processEvents();
    view.selectRow(57);
    QCOMPARE(view.actions().size(), 1);
    QCOMPARE(view.actions().first()->text(), QString("Copy selected row"));
    view.actions().first()->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QString("57:0,57:1,57:2"));

    // Without a current cell the row remembered before the window moved counts.
    view.ScrollBar()->setValue(view.ScrollBar()->maximum());
    view.InnerView()->setCurrentIndex(QModelIndex());
    view.actions().first()->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QString("57:0,57:1,57:2"));
}

void TestVxTableView::nullModelSwitchesTheMenuOff()
{
    CountingModel source(10, 1);
    VxTableView view;
    view.setModel(&source);
    QCOMPARE(view.contextMenuPolicy(), Qt::ActionsContextMenu);
    // The window model outlives a change of source, so a pointer to it stays valid after
    // setModel(nullptr); only its rows go.
    VxLimitItemModel *window = view.WindowModel();
    view.setModel(nullptr);
    QCOMPARE(view.contextMenuPolicy(), Qt::NoContextMenu);
    QCOMPARE(view.WindowModel(), window);
    QCOMPARE(view.actions().size(), 1);
    QCOMPARE(window->rowCount(), 0);
    QVERIFY(!view.CurrentSourceIndex().isValid());
}

void TestVxTableView::rowsOfASourceShownEmptyFillTheWindow()
{
    // A table shown before its first rows (a packet list before its
    // capture): once they come, the window holds as many as fit.
    CountingModel source(0, 2);
    VxTableView view;
    // Set before showing, so the first layout is made with no rows at all.
    view.setModel(&source);
    showView(view);
    source.SetRows(1000);
    QCoreApplication::processEvents();
    const int visible = view.VisibleRowCount();
    QVERIFY(visible > 5);
    QCOMPARE(view.WindowModel()->rowCount(), visible);
    QCOMPARE(view.InnerView()->model()->rowCount(), visible);
    QCOMPARE(view.ScrollBar()->maximum(), 1000 - visible);
}

void TestVxTableView::columnWidthsOutlastTheSource_data()
{
    QTest::addColumn<bool>("letGo");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<int>>("widths");

    // A page lets go of its source while a file job reads the records and
    // takes it back afterwards: the columns keep the widths they had.
    QTest::newRow("let go, the same columns back") << true << 3 << QList<int>{213, 57, 140};
    // Here the first source is replaced without a null model in between.
    QTest::newRow("another source of as many, straight") << false << 3 << QList<int>{213, 57, 140};
    // Other columns (another protocol's) start from the header's default.
    const int plain = QTableView().horizontalHeader()->defaultSectionSize();
    // 4 columns against 3 before: the widths are dropped as a set and not carried over to the
    // first three.
    QTest::newRow("let go, other columns back") << true << 4 << QList<int>{plain, plain, plain, plain};
}

void TestVxTableView::columnWidthsOutlastTheSource()
{
    QFETCH(bool, letGo);
    QFETCH(int, columns);
    QFETCH(QList<int>, widths);
    CountingModel first(100, 3);
    CountingModel second(100, columns);
    VxTableView view;
    view.setModel(&first);
    showView(view);
    view.SetColumnWidth(0, 213);
    view.SetColumnWidth(1, 57);
    view.SetColumnWidth(2, 140);
    if (letGo)
        view.setModel(nullptr);
    view.setModel(&second);
    // Collected first, so that one comparison covers the widths in order.
    QList<int> shown;
    for (int c = 0; c < columns; ++c)
        shown << view.InnerView()->columnWidth(c);
    QCOMPARE(shown, widths);
}

LUMIDEX_TEST_MAIN(TestVxTableView)
#include "TestVxTableView.moc"
