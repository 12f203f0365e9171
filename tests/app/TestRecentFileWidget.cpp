/*
 * Checks one row of the recent-file list: a path is split into a bold name line and a shortened
 * path line, while the full path stays available for the click signal. The tests build a row, feed
 * it paths or events directly, and read back its labels, style, cursor and signal.
 */
#include "TestSuites.h"

#include "app/core/FormatHelpers.h"
#include "app/ui/RecentFileWidget.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

class TestRecentFileWidget : public QObject
{
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
    void toolTipOnlyFromSetFile();
    void hoverHighlights();
    void onlyTheLeftButtonOpens();
};

void TestRecentFileWidget::lines_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");

    QTest::newRow("backslashes") << "D:\\data\\run1.VKW"
                                 << "run1.VKW";
    QTest::newRow("forward slashes") << "/home/user/captures/run2.VKW"
                                     << "run2.VKW";
    // Once the path has a backslash, the name starts after the last one, so the later forward
    // slash stays in it: "c/d.VKW".
    QTest::newRow("both, backslash wins") << "/a/b\\c/d.VKW"
                                          << "c/d.VKW";
    QTest::newRow("bare name") << "run3.VKW"
                               << "run3.VKW";
    // Well over 32 characters, so the path line has to be shortened, while the name still comes
    // out whole.
    QTest::newRow("long path") << "/home/user/a/rather/deep/folder/of/measurements/2026/board-7/run4.VKW"
                               << "run4.VKW";
}

void TestRecentFileWidget::lines()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    RecentFileWidget row(path);
    QCOMPARE(row.NameLine()->text(), name);
    // The expected text comes from ElidePathText itself, so this shows that the row uses it with a
    // limit of 32; the next check tests the limit on its own.
    QCOMPARE(row.PathLine()->text(), ElidePathText(path, 32));
    QVERIFY(row.PathLine()->text().size() <= 32);
    QCOMPARE(row.NameLine()->styleSheet(), QString("color: green;"));
    QVERIFY(row.NameLine()->font().bold());
    QCOMPARE(row.PathLine()->styleSheet(), QString("color: black;"));
    QCOMPARE(row.FilePath(), path);
}

void TestRecentFileWidget::toolTipOnlyFromSetFile()
{
    RecentFileWidget row("/a/b.VKW");
    // The constructor fills both lines but sets no tool tip; SetFile does.
    QCOMPARE(row.PathLine()->toolTip(), QString());
    row.SetFile("/c/d.VKW");
    QCOMPARE(row.PathLine()->toolTip(), QString("/c/d.VKW"));
    QCOMPARE(row.NameLine()->text(), QString("d.VKW"));
}

void TestRecentFileWidget::hoverHighlights()
{
    RecentFileWidget row("/a/b.VKW");
    QEvent enter(QEvent::Enter);
    // sendEvent returns after the event has been handled, so the style can be read at once and no
    // real pointer is needed.
    QCoreApplication::sendEvent(&row, &enter);
    QCOMPARE(row.styleSheet(), QString("background-color: rgb(172, 202, 201);"));
    QCOMPARE(row.cursor().shape(), Qt::PointingHandCursor);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&row, &leave);
    // Leaving clears the style sheet altogether instead of setting another colour.
    QCOMPARE(row.styleSheet(), QString());
    QCOMPARE(row.cursor().shape(), Qt::ArrowCursor);
}

void TestRecentFileWidget::onlyTheLeftButtonOpens()
{
    RecentFileWidget row("/a/b.VKW");
    row.show();
    QSignalSpy clicked(&row, &RecentFileWidget::sig_ClickedFile);
    QTest::mouseClick(&row, Qt::RightButton);
    QTest::mouseClick(&row, Qt::MiddleButton);
    QCOMPARE(clicked.count(), 0);
    // The click lands on the name label, a child of the row, and must still make the row emit its
    // signal once.
    QTest::mouseClick(row.NameLine(), Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toString(), QString("/a/b.VKW"));
}

LUMIDEX_TEST_MAIN(TestRecentFileWidget)
#include "TestRecentFileWidget.moc"
