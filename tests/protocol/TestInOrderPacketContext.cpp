#include "TestSuites.h"

#include "protocol/core/InOrderPacketContext.h"

#include <QtTest>

// What a filter carries from a packet's first row to the rows after it.
class TestInOrderPacketContext : public QObject
{
    Q_OBJECT

private slots:
    void follows_data();
    void follows();
};

void TestInOrderPacketContext::follows_data()
{
    // Steps: "b<n>" a first row carrying n, "c" a continuation row, "n" a
    // page note, "r" a new pass. Each continuation row reads what it gets,
    // "-" outside a packet.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("read");
    QTest::newRow("nothing before the first row") << "c c b1 c"
                                                  << "--1";
    QTest::newRow("each first row replaces") << "b1 c b2 c c b3 c"
                                             << "1223";
    QTest::newRow("a page note ends the packet") << "b5 c n c b6 c"
                                                 << "5-6";
    QTest::newRow("a new pass starts outside") << "b7 c r c b8 c"
                                               << "7-8";
}

void TestInOrderPacketContext::follows()
{
    QFETCH(QString, steps);
    QFETCH(QString, read);
    InOrderPacketContext<int> context;
    QString got;
    for (const QString &step : steps.split(QLatin1Char(' '))) {
        if (step.startsWith(QLatin1Char('b'))) {
            context.Begin(step.mid(1).toInt());
            QVERIFY(context.IsOpen());
        } else if (step == QLatin1String("r")) {
            context.Reset();
        } else if (step == QLatin1String("n")) {
            PAReportRecord note;
            note.time = -1;
            QVERIFY(context.EndAtPageNote(note));
        } else {
            PAReportRecord row;
            row.time = 5;
            QVERIFY(!context.EndAtPageNote(row));
            int value = -1;
            got += context.Current(&value) ? QString::number(value) : QStringLiteral("-");
        }
    }
    QCOMPARE(got, read);
}

LUMIDEX_TEST_APPLESS_MAIN(TestInOrderPacketContext)
#include "TestInOrderPacketContext.moc"
