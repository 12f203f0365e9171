/*
 * Pins the two colour tables: every entry is opaque, and chosen entries keep their exact colours.
 */
#include "TestSuites.h"

#include "app/core/ColorTables.h"

#include <QtTest>

class TestColorTables : public QObject
{
    Q_OBJECT

private slots:
    void tablesAreOpaqueAndDistinctWhereTheyDiffer();
};

void TestColorTables::tablesAreOpaqueAndDistinctWhereTheyDiffer()
{
    // Opacity is checked on the raw values because a QColor made from a QRgb ignores its alpha, so
    // the comparisons below could not notice it.
    for (QRgb c : ColorTable16)
        QCOMPARE(qAlpha(c), 255);
    for (QRgb c : ColorTable17)
        QCOMPARE(qAlpha(c), 255);
    QCOMPARE(QColor(ColorTable16[9]), QColor(255, 201, 14));
    QCOMPARE(QColor(ColorTable17[3]), QColor(255, 201, 12));
    QCOMPARE(QColor(ColorTable16[15]), QColor(Qt::black));
    QCOMPARE(QColor(ColorTable17[15]), QColor(Qt::black));
    QCOMPARE(QColor(ColorTable17[16]), QColor(Qt::black));
    QCOMPARE(QColor(ColorTable17[7]), QColor(185, 122, 87));
}

LUMIDEX_TEST_GUILESS_MAIN(TestColorTables)
#include "TestColorTables.moc"
