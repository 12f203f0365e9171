// The channel trigger grid against the bytes of the 1180-byte LA trigger
// setting: conditions to the four masks of a level and back, the one-edge
// rule of the menu, the pod-B buttons, the names and the layout.

#include "TestSuites.h"

#include "trigger/core/ChannelTriggerConditions.h"
#include "trigger/core/LaTrigSetting.h"
#include "trigger/ui/LaChannelTrigger.h"
#include "trigger/ui/LaTrigButton.h"

#include <QDir>
#include <QMenu>
#include <QtEndian>
#include <QtTest>

#include <cstring>

namespace {

using Conditions = ChannelTriggerConditions;

// The 64-bit word of a mask table (value 156, care 412, rising 668,
// falling 924) of a level in the block's bytes.
quint64 Word(const LaTrigSetting &s, int table, int level, int half)
{
    const auto *bytes = reinterpret_cast<const uchar *>(&s);
    return qFromLittleEndian<quint64>(bytes + table + 16 * level + 8 * half);
}

constexpr int kValue = 156, kCare = 412, kRising = 668, kFalling = 924;

LaTrigSetting Blank()
{
    LaTrigSetting s;
    std::memset(&s, 0, sizeof s);
    return s;
}

void Choose(LaChannelTrigger &grid, int button, int condition)
{
    QMetaObject::invokeMethod(grid.Button(button), "clicked");
    grid.ConditionMenu()->hide();
    grid.on_TrigSelected(grid.ConditionMenu()->actions().at(condition));
}

} // namespace

class TestLaChannelTrigger : public QObject
{
    Q_OBJECT
private slots:
    void storeSetsTheLevelsBits_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("condition");
        QTest::addColumn<int>("level");
        QTest::addColumn<QVector<quint64>>("words"); // value, care, rising, falling; low then high
        QTest::newRow("low ch 3") << 0 << 3 << 0 << 0 << QVector<quint64>{0, 0, 8, 0, 0, 0, 0, 0};
        QTest::newRow("high ch 3, level 5") << 0 << 3 << 1 << 5 << QVector<quint64>{8, 0, 8, 0, 0, 0, 0, 0};
        QTest::newRow("rising ch 0") << 0 << 0 << 3 << 0 << QVector<quint64>{0, 0, 0, 0, 1, 0, 0, 0};
        QTest::newRow("falling ch 31") << 0 << 31 << 4 << 0
                                       << QVector<quint64>{0, 0, 0, 0, 0, 0, quint64(1) << 31, 0};
        QTest::newRow("either ch 2") << 0 << 2 << 5 << 15 << QVector<quint64>{0, 0, 0, 0, 4, 0, 4, 0};
        // Channel 70 (C6 of the grid from 64) is bit 6 of each second word.
        QTest::newRow("high ch 70") << 64 << 6 << 1 << 0 << QVector<quint64>{0, 64, 0, 64, 0, 0, 0, 0};
        QTest::newRow("rising ch 70") << 64 << 6 << 3 << 0 << QVector<quint64>{0, 0, 0, 0, 0, 64, 0, 0};
    }
    void storeSetsTheLevelsBits()
    {
        QFETCH(int, first);
        QFETCH(int, button);
        QFETCH(int, condition);
        QFETCH(int, level);
        QFETCH(QVector<quint64>, words);
        LaChannelTrigger grid(32, first, false, nullptr);
        Choose(grid, button, condition);
        LaTrigSetting s = Blank();
        grid.StoreToTrigRecord(level, &s, false);
        const int tables[] = {kValue, kCare, kRising, kFalling};
        for (int t = 0; t < 4; ++t) {
            for (int half = 0; half < 2; ++half)
                QCOMPARE(Word(s, tables[t], level, half), words[2 * t + half]);
        }
        // Other levels stay untouched, and the load reads the condition back.
        QCOMPARE(Word(s, kCare, (level + 1) % 16, 0), quint64(0));
        LaChannelTrigger back(32, first, false, nullptr);
        back.LoadFromTrigRecord(level, &s, false);
        QCOMPARE(back.Condition(button), condition);
        if (first == 64)
            QCOMPARE(back.Button(button)->text(), QStringLiteral("C6"));
    }

    void allAnyClearsTheLevel()
    {
        LaTrigSetting s = Blank();
        std::memset(reinterpret_cast<char *>(&s) + kValue, 0xFF, sizeof s - kValue);
        LaChannelTrigger grid(32, false, nullptr);
        grid.StoreToTrigRecord(2, &s, false);
        for (int table : {kValue, kCare, kRising, kFalling}) {
            QCOMPARE(Word(s, table, 2, 0), quint64(0));
            QCOMPARE(Word(s, table, 2, 1), quint64(0));
            QCOMPARE(Word(s, table, 3, 0), ~quint64(0)); // the next level stays
        }
        // A grid from another first channel only adds its bits.
        LaChannelTrigger second(32, 32, false, nullptr);
        second.StoreToTrigRecord(3, &s, false);
        QCOMPARE(Word(s, kCare, 3, 0), ~quint64(0));
    }

    void oneEdgePerGrid()
    {
        LaChannelTrigger grid(32, false, nullptr);
        Choose(grid, 5, Conditions::Falling);
        Choose(grid, 7, Conditions::High);
        Choose(grid, 3, Conditions::Rising);
        QCOMPARE(grid.Condition(3), int(Conditions::Rising));
        QCOMPARE(grid.Condition(5), int(Conditions::Any));
        QCOMPARE(grid.Condition(7), int(Conditions::High));
        // A menu choice without a button is ignored.
        grid.on_TrigBtnClicked(); // not from a button
        QCOMPARE(grid.CurrentButton(), -1);
        grid.on_TrigSelected(grid.ConditionMenu()->actions().at(0));
        QCOMPARE(grid.Condition(3), int(Conditions::Rising));
    }

    void levelWinsOverEdges()
    {
        LaTrigSetting s = Blank();
        Conditions::Add(s, 0, 9, Conditions::High);
        Conditions::Add(s, 0, 9, Conditions::Either);
        QCOMPARE(Conditions::Read(s, 0, 9), int(Conditions::High));
        QCOMPARE(Conditions::Read(s, 16, 9), int(Conditions::Any));  // no such level
        QCOMPARE(Conditions::Read(s, 0, 128), int(Conditions::Any)); // no such channel
    }

    void podBSkipsTheFirstFour()
    {
        LaChannelTrigger grid(32, 0, true, nullptr);
        QCOMPARE(grid.Button(4)->text(), QStringLiteral("B4"));
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(grid.Button(i)->text(), QStringLiteral("B%1").arg(i));
            QVERIFY(!grid.Button(i)->isEnabled());
        }
        Choose(grid, 4, Conditions::High);
        Choose(grid, 0, Conditions::Low); // disabled, but even so never stored
        LaTrigSetting s = Blank();
        grid.StoreToTrigRecord(0, &s, true);
        QCOMPARE(Word(s, kValue, 0, 0), quint64(1)); // button 4 is channel 0
        QCOMPARE(Word(s, kCare, 0, 0), quint64(1));
        Conditions::Add(s, 0, 28, Conditions::Rising);
        LaChannelTrigger back(32, 0, true, nullptr);
        back.Button(0)->iTrigCond = Conditions::Falling;
        back.LoadFromTrigRecord(0, &s, true);
        QCOMPARE(back.Condition(4), int(Conditions::High));
        QCOMPARE(back.Condition(0), int(Conditions::Falling)); // not loaded
        QCOMPARE(back.Condition(31), int(Conditions::Any));   // channel 27
    }

    void layoutAndScreenshot()
    {
        QWidget host;
        host.resize(480, 280);
        auto *grid = new LaChannelTrigger(32, false, &host);
        Choose(*grid, 1, Conditions::High);
        Choose(*grid, 2, Conditions::Low);
        Choose(*grid, 9, Conditions::Low);
        Choose(*grid, 0, Conditions::Rising);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(grid->geometry(), host.rect());
        // Four rows of eight, channel 0 at the right end of the top row.
        const QRect first = grid->Button(0)->geometry();
        QCOMPARE(first.right(), host.width() - 10);
        QCOMPARE(first.top(), 10);
        QVERIFY(grid->Button(7)->geometry().left() < grid->Button(6)->geometry().left());
        QCOMPARE(grid->Button(8)->geometry().right(), first.right());
        QVERIFY(grid->Button(31)->geometry().top() > grid->Button(24)->geometry().top() - 1);
        QCOMPARE(grid->Button(31)->geometry().left(), grid->Button(7)->geometry().left());
        QDir().mkpath(QStringLiteral(LUMIDEX_SCREENS_DIR));
        QVERIFY(host.grab().save(QStringLiteral(LUMIDEX_SCREENS_DIR "/la-channel-trigger.png")));
    }
};

LUMIDEX_TEST_MAIN(TestLaChannelTrigger)
#include "TestLaChannelTrigger.moc"
