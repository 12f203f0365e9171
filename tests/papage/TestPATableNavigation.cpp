// The packet table's keys and its packet hint.

#include "TestSuites.h"

#include "papage/core/PATableNavigation.h"

#include <QtTest>

// Both tests are data driven: the _data slot fills a table and the slot of the same name runs once
// per row. They call static functions on plain values, so neither a view nor a model is needed.
class TestPATableNavigation : public QObject
{
    Q_OBJECT

private slots:
    // The packet table's keys: the row moves within the table, the first
    // row in view follows only when the row leaves the view.
    void tableKeys_data()
    {
        using Key = PATableNavigation::Key;
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("row");
        // The first row in view, the scroll bar's value; with a page of 10 rows, the rows value to
        // value + 9 are in view.
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("toRow");
        QTest::addColumn<int>("toValue");
        // A page of 10 rows.
        QTest::newRow("down in view") << int(Key::Down) << 3 << 0 << 100 << 4 << 0;
        // Rows 0 to 9 are in view, so row 10 needs the view to start at 10 - 9 = 1.
        QTest::newRow("down off the last row in view") << int(Key::Down) << 9 << 0 << 100 << 10 << 1;
        QTest::newRow("down on the last row") << int(Key::Down) << 99 << 90 << 100 << 99 << 90;
        QTest::newRow("up off the first row in view") << int(Key::Up) << 20 << 20 << 100 << 19 << 19;
        QTest::newRow("up on row 0") << int(Key::Up) << 0 << 0 << 100 << 0 << 0;
        // The first press goes only to the last row in view, 0 + 9; the next row of data shows the
        // press after it, which moves a whole page.
        QTest::newRow("page down in view: the view stays") << int(Key::PageDown) << 3 << 0 << 100 << 9 << 0;
        QTest::newRow("page down from the last row in view") << int(Key::PageDown) << 9 << 0 << 100 << 19 << 10;
        QTest::newRow("page down near the end") << int(Key::PageDown) << 95 << 90 << 100 << 99 << 90;
        QTest::newRow("page up in view: the view stays") << int(Key::PageUp) << 27 << 20 << 100 << 20 << 20;
        QTest::newRow("page up from the first row in view") << int(Key::PageUp) << 20 << 20 << 100 << 10 << 10;
        // 4 - 10 would be negative, so row and value both stop at 0.
        QTest::newRow("page up near the start") << int(Key::PageUp) << 4 << 4 << 100 << 0 << 0;
        // The current row 50 was scrolled out of view; the view moves just far enough to show row
        // 51 as its last row, 51 - 9 = 42.
        QTest::newRow("row out of view comes into view") << int(Key::Down) << 50 << 0 << 100 << 51 << 42;
        // With no current row the move counts from the first row in view: 30 + 1.
        QTest::newRow("no current row") << int(Key::Down) << -1 << 30 << 100 << 31 << 30;
        QTest::newRow("table shorter than a page") << int(Key::PageDown) << 1 << 0 << 4 << 3 << 0;
        // No row can become current, so the result stays -1 and the check for a row in view is
        // left out.
        QTest::newRow("empty table") << int(Key::Down) << -1 << 0 << 0 << -1 << 0;
    }
    void tableKeys()
    {
        QFETCH(int, key);
        QFETCH(int, row);
        QFETCH(int, value);
        QFETCH(int, rows);
        QFETCH(int, toRow);
        QFETCH(int, toValue);
        const PATableNavigation::Place to =
            PATableNavigation::MoveForKey(PATableNavigation::Key(key), {row, value}, 10, rows);
        QCOMPARE(to.row, toRow);
        QCOMPARE(to.value, toValue);
        // The row is in view afterwards.
        if (to.row >= 0)
            QVERIFY(to.row >= to.value && to.row < to.value + 10);
    }

    void hintText_data()
    {
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("hint");
        QStringList thirty;
        for (int i = 1; i <= 30; ++i)
            thirty << QStringLiteral("line %1").arg(i);
        QTest::newRow("30 lines: 20 and ...")
            << thirty.join('\n') << QStringList(thirty.mid(0, 20)).join('\n') + QStringLiteral("\n...");
        // The cut keeps the separator the text came with: a detail joined by <br> gets its "..."
        // after another <br>.
        QTest::newRow("rich text breaks") << thirty.join(QStringLiteral("<br>"))
                                          << QStringList(thirty.mid(0, 20)).join(QStringLiteral("<br>")) +
                                                 QStringLiteral("<br>...");
        // The boundary: exactly 20 lines are neither cut nor marked.
        QTest::newRow("20 lines stay") << QStringList(thirty.mid(0, 20)).join('\n')
                                       << QStringList(thirty.mid(0, 20)).join('\n');
        QTest::newRow("one line") << QStringLiteral("01 02") << QStringLiteral("01 02");
    }
    void hintText()
    {
        QFETCH(QString, detail);
        QFETCH(QString, hint);
        QCOMPARE(PATableNavigation::HintText(detail), hint);
    }
};

LUMIDEX_TEST_APPLESS_MAIN(TestPATableNavigation)
#include "TestPATableNavigation.moc"
