// One pass over the trigger-type table: every type once, its kind and the
// logic-analyzer mode id its trigger runs in.

#include "trigger/core/LaTriggerTypes.h"

#include <QSet>
#include <QtTest>

class TestLaTriggerTypes : public QObject
{
    Q_OBJECT

private slots:
    void everyRow();
    void outsideTheTable();
};

void TestLaTriggerTypes::everyRow()
{
    QSet<int> seen;
    for (int type = 0; type < LaTriggerTypes::kCount; ++type) {
        const LaTriggerTypeRow &row = LaTriggerTypes::Row(type);
        QCOMPARE(row.type, type);
        QVERIFY(!seen.contains(row.type));
        seen.insert(row.type);
        switch (row.kind) {
        case LaTriggerKind::LogicAnalyzer:
            QVERIFY(type <= 6 && type != 3);
            QCOMPARE(row.laModeId, quint32(300));
            QCOMPARE(row.hasDialog, type != 0 && type != 6);
            break;
        case LaTriggerKind::StateMachine:
            QCOMPARE(type, 3);
            break;
        case LaTriggerKind::I2S:
            QCOMPARE(type, 9);
            QCOMPARE(row.laModeId, quint32(670));
            break;
        case LaTriggerKind::Protocol:
            QVERIFY(type >= 7);
            QVERIFY(row.laModeId >= 320 && row.laModeId <= 810);
            QVERIFY(QByteArray(row.titlePrefix).endsWith(' '));
            break;
        case LaTriggerKind::Unused:
            QCOMPARE(type, 18);
            break;
        }
    }
    QCOMPARE(seen.size(), 30);
    QCOMPARE(LaTriggerTypes::Row(16).laModeId, LaTriggerTypes::Row(19).laModeId);
}

void TestLaTriggerTypes::outsideTheTable()
{
    QVERIFY(!LaTriggerTypes::IsValid(30));
    QVERIFY(!LaTriggerTypes::IsValid(-1));
    QCOMPARE(LaTriggerTypes::Row(99).kind, LaTriggerKind::Unused);
}

QTEST_GUILESS_MAIN(TestLaTriggerTypes)
#include "TestLaTriggerTypes.moc"
