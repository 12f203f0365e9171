#include "TestSuites.h"

#include "lapage/core/QuickEnvironmentTable.h"

#include <QtTest>

// The quick environments of the LA page: their settings and probe rows.
class TestQuickEnvironmentTable : public QObject
{
    Q_OBJECT

private slots:
    void quickEnvironments();
};

void TestQuickEnvironmentTable::quickEnvironments()
{
    using namespace QuickEnvironmentTable;
    QVERIFY(!Find(5));
    const Environment *nand = Find(23);
    QVERIFY(nand);
    QCOMPARE(nand->name, QStringLiteral("NAND Flash"));
    QCOMPARE(nand->thresholdMv, 800);
    QCOMPARE(nand->triggerType, 17);
    const Probe *first = ProbeOf(*nand, 0);
    QVERIFY(first);
    QCOMPARE(first->rate, qint64(2400000000));
    QCOMPARE(first->channels.size(), 15);
    QCOMPARE(first->labelChannels.first(), 4);
    QCOMPARE(first->labelChannels.last(), 18);
    QVERIFY(!ProbeOf(*nand, 3));
    // Every probe row lists as many label channels as channels, or none.
    for (int id : {0, 22, 23, 24}) {
        const Environment *e = Find(id);
        QVERIFY(e);
        for (const Probe &p : e->probes)
            QVERIFY(p.labelChannels.isEmpty() || p.labelChannels.size() == p.channels.size());
    }
    QCOMPARE(Find(22)->row, 1);
    QCOMPARE(Find(24)->row, 3);
}

LUMIDEX_TEST_MAIN(TestQuickEnvironmentTable)
#include "TestQuickEnvironmentTable.moc"
