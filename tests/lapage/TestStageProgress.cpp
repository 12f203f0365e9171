/*
 * Feeds sequences of (fraction, stage) reports to StageProgress and compares what it shows after
 * each one. The rows share one rule: within a stage the figure never falls, and a change of stage
 * starts afresh.
 */
#include "TestSuites.h"

#include "lapage/core/StageProgress.h"

#include <QtTest>

#include <limits>

// What the progress bar shows of a job's reports.
class TestStageProgress : public QObject
{
    Q_OBJECT

private slots:
    void shown_data();
    void shown();
};

using Reports = QVector<QPair<double, int>>;
// The alias is needed because the comma inside QPair would split the macro's argument.
Q_DECLARE_METATYPE(Reports)
Q_DECLARE_METATYPE(QVector<double>)

void TestStageProgress::shown_data()
{
    QTest::addColumn<Reports>("reports"); // (fraction, stage)
    QTest::addColumn<QVector<double>>("shown");
    QTest::newRow("a stage that only grows")
        << Reports{{0.1, 1}, {0.5, 1}, {1.0, 1}} << QVector<double>{0.1, 0.5, 1.0};
    QTest::newRow("a late lower figure keeps the higher one")
        << Reports{{1.0, 1}, {0.64, 1}, {0.8, 1}} << QVector<double>{1.0, 1.0, 1.0};
    QTest::newRow("a new stage starts from its own figure")
        << Reports{{0.9, 9}, {0.2, 1}, {0.0, 4}} << QVector<double>{0.9, 0.2, 0.0};
    // Going back to stage 1 shows 0.1, not the earlier 0.7: only the current stage's high mark is
    // held.
    QTest::newRow("the same stage again after another one")
        << Reports{{0.7, 1}, {1.0, 2}, {0.1, 1}} << QVector<double>{0.7, 1.0, 0.1};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // -0.5 is raised to 0 and 7.0 cut to 1. NaN shows as 0, and comes with a new stage so that the
    // held 1.0 cannot hide it.
    QTest::newRow("figures outside 0 to 1")
        << Reports{{-0.5, 5}, {7.0, 5}, {nan, 6}} << QVector<double>{0.0, 1.0, 0.0};
}

void TestStageProgress::shown()
{
    QFETCH(Reports, reports);
    QFETCH(QVector<double>, shown);
    StageProgress progress;
    for (int i = 0; i < reports.size(); ++i)
        QCOMPARE(progress.Shown(reports[i].first, reports[i].second), shown[i]);
    // The first row ends at 1.0 in stage 1, so without the reset 0.25 in that stage would still
    // show 1.0.
    progress.Reset();
    QCOMPARE(progress.Shown(0.25, reports.last().second), 0.25);
}

LUMIDEX_TEST_GUILESS_MAIN(TestStageProgress)
#include "TestStageProgress.moc"
