/*
 * Checks how the names of split report files are formed and which save options a reset leaves
 * alone. The index goes in front of the last full stop of the file name, or at the end if the name
 * has none.
 */
#include "TestSuites.h"

#include "decode/core/ReportSaveOptions.h"

#include <QtTest>

class TestReportSaveOptions : public QObject
{
    Q_OBJECT

private slots:
    void testSplitFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("part");
        QTest::newRow("first") << "report.CSV" << 0 << "report_0.CSV";
        QTest::newRow("third") << "report.CSV" << 2 << "report_2.CSV";
        QTest::newRow("last full stop") << "/data/a.b/rep.ort.txt" << 1 << "/data/a.b/rep.ort_1.txt";
        QTest::newRow("no full stop") << "report" << 0 << "report_0";
        // The only full stop is in the folder name, so the index goes at the end; a plain search
        // for the last full stop would split the folder "a.b".
        QTest::newRow("full stop in a folder only") << "/data/a.b/report" << 3 << "/data/a.b/report_3";
        QTest::newRow("folder with full stop") << "/data/a.b/report.TXT" << 0 << "/data/a.b/report_0.TXT";
    }
    void testSplitFileName()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(QString, part);
        QCOMPARE(MakeSplitFileName(name, index), part);
    }

    void testResetKeepsNoHeader()
    {
        ReportSaveOptions o;
        o.fileName = "x";
        o.linesPerFile = 5;
        o.from = 3;
        // Set away from its neighbours' treatment on purpose: Reset restores the other changed
        // fields but must leave this one true.
        o.noHeader = true;
        o.Reset();
        QCOMPARE(o.fileName, QString());
        QCOMPARE(o.linesPerFile, 32000);
        QCOMPARE(o.from, -1);
        QCOMPARE(o.rangeKind, 1);
        QVERIFY(o.columnSelectionOffered && o.rangeSelectionOffered);
        QVERIFY(o.noHeader);
    }
};

LUMIDEX_TEST_GUILESS_MAIN(TestReportSaveOptions)
#include "TestReportSaveOptions.moc"
