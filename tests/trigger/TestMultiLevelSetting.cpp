// The multi-level trigger's head words, the dialog state it keeps, the
// sequence clock and the flag adjusted before sending.

#include "PackedField.h"
#include "TestSuites.h"
#include "trigger/core/MultiLevelSetting.h"
#include "trigger/core/TrigRecord.h"

#include <QtTest>

#include <cstring>

using MultiLevelSetting::Entry;
// Checks the functions that translate a list of levels into what the trigger setting and the saved
// dialog state hold, without opening a dialog. An Entry pairs a kind (If, NextIf or ThenIf) with a
// condition number, and its place in the list is the level's position. SetHead turns such a list
// into words and bit masks, while WriteState and ReadEntries carry it to and from the 128 state
// bytes. The other tests cover the sequence clock, the flag in byte 28 of the block to be sent and
// the channel texts. Declaring the vector as a metatype lets it be a test column.
Q_DECLARE_METATYPE(QVector<Entry>)
using Bytes = QVector<int>;

class TestMultiLevelSetting : public QObject
{
    Q_OBJECT

private slots:
    void head_data();
    void head();
    void storedEntries_data();
    void storedEntries();
    void stateRoundTrip();
    void sequenceClock_data();
    void sequenceClock();
    void adjustFlag_data();
    void adjustFlag();
    void channelTexts();
};

void TestMultiLevelSetting::head_data()
{
    QTest::addColumn<QVector<Entry>>("entries");
    // Word n is 1 shifted left by the condition number of level n, so condition 5 in the first
    // level gives 32 in word 0.
    QTest::addColumn<QVector<int>>("words");
    // In start, then and end, bit n stands for position n in the list, whatever condition that
    // level uses.
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("then");
    QTest::addColumn<int>("end");
    using namespace MultiLevelSetting;
    // Levels 0 and 3 are IFs and open a sequence, so start is 1001b. The Then at level 2 is marked
    // on the level before it, so then is 0010b. The sequences end at levels 2 and 3, so end is
    // 1100b.
    QTest::newRow("IF P1, Next P2, Then P3, OR P4")
        << QVector<Entry>{{If, 0}, {NextIf, 1}, {ThenIf, 2}, {If, 3}} << QVector<int>{1, 2, 4, 8} << 0b1001
        << 0b0010 << 0b1100;
    // Words follow the condition numbers, not the positions.
    QTest::newRow("conditions out of order") << QVector<Entry>{{If, 5}, {ThenIf, 0}} << QVector<int>{32, 1} << 1
                                             << 1 << 2;
    // A lone level both opens and ends its sequence, so the same bit is set in start and end.
    QTest::newRow("one level") << QVector<Entry>{{If, 0}} << QVector<int>{1} << 1 << 0 << 1;
    QTest::newRow("three sequences") << QVector<Entry>{{If, 0}, {If, 1}, {If, 2}} << QVector<int>{1, 2, 4}
                                     << 0b111 << 0 << 0b111;
}

void TestMultiLevelSetting::head()
{
    QFETCH(QVector<Entry>, entries);
    QFETCH(QVector<int>, words);
    LaTrigSetting s;
    EmptyTrigSetting(&s);
    MultiLevelSetting::SetHead(&s, entries);
    // Goes through all 16 words. value(j) gives 0 past the end of the list, so the words of unused
    // levels have to be zero.
    for (int j = 0; j < 16; ++j)
        QCOMPARE(Packed(int(s.levelWord[j])), words.value(j));
    QTEST(Packed(int(s.sequenceStart)), "start");
    QTEST(Packed(int(s.thenBits)), "then");
    QTEST(Packed(int(s.sequenceEnd)), "end");
    // Building the head has to leave this word with just its top bit set, whatever the levels are.
    QCOMPARE(Packed(s.widthWord1), quint64(0x8000000000000000ull));
}

void TestMultiLevelSetting::storedEntries_data()
{
    // Kinds at 1-16, conditions at 17-32, as a page file may bring them.
    QTest::addColumn<Bytes>("kinds");
    QTest::addColumn<Bytes>("conditions");
    QTest::addColumn<QVector<Entry>>("entries");
    using namespace MultiLevelSetting;
    QTest::newRow("as written") << Bytes{1, 2, 3, 1} << Bytes{0, 1, 2, 3}
                                << QVector<Entry>{{If, 0}, {NextIf, 1}, {ThenIf, 2}, {If, 3}};
    QTest::newRow("zero state") << Bytes{} << Bytes{} << QVector<Entry>{};
    // A bad kind is skipped and does not end the list: 7, 4 and 0xFF fall out, and the 2 behind
    // them is still read, with condition 4.
    QTest::newRow("kinds outside 1-3") << Bytes{1, 7, 4, 0xFF, 2} << Bytes{0, 1, 2, 3, 4}
                                       << QVector<Entry>{{If, 0}, {NextIf, 4}};
    // Conditions run from 0 to 15, so the entry with 16 is dropped.
    QTest::newRow("condition past 15") << Bytes{1, 2} << Bytes{0, 16} << QVector<Entry>{{If, 0}};
    // The first entry to claim condition 4 keeps it and the second is dropped, because two levels
    // may not share a condition.
    QTest::newRow("doubled condition") << Bytes{1, 2, 3} << Bytes{4, 4, 5}
                                       << QVector<Entry>{{If, 4}, {ThenIf, 5}};
    // A sequence has to open with an IF, so entries ahead of the first one are dropped.
    QTest::newRow("Then before any IF") << Bytes{3, 1, 2} << Bytes{0, 1, 2}
                                        << QVector<Entry>{{If, 1}, {NextIf, 2}};
    // None of the four kinds lies in 1 to 3, so nothing is left.
    QTest::newRow("random") << Bytes{0xA7, 0x13, 0x99, 0xFE} << Bytes{0x42, 0x01, 0x77, 0x08} << QVector<Entry>{};
}

void TestMultiLevelSetting::storedEntries()
{
    QFETCH(Bytes, kinds);
    QFETCH(Bytes, conditions);
    quint8 state[128] = {};
    // The offsets 1 and 17 are written as numbers, so the test also pins the byte layout that
    // stored records rely on.
    for (int i = 0; i < kinds.size(); ++i)
        state[1 + i] = quint8(kinds[i]);
    for (int i = 0; i < conditions.size(); ++i)
        state[17 + i] = quint8(conditions[i]);
    QTEST(MultiLevelSetting::ReadEntries(state), "entries");
}

void TestMultiLevelSetting::stateRoundTrip()
{
    using namespace MultiLevelSetting;
    quint8 state[128];
    // The buffer starts full of 0xEE, so a byte that WriteState failed to set would show. The
    // checks for 0 below, down to byte 127, depend on this.
    std::memset(state, 0xEE, sizeof state);
    quint8 tabs[16] = {};
    // Tabs are indexed by condition number. Condition 3 is in use, so its tab is kept.
    tabs[3] = 1;
    tabs[9] = 1; // not in use: dropped
    const QVector<Entry> entries{{If, 3}, {ThenIf, 0}};
    WriteState(state, entries, CustomFalling, 40, tabs);
    QCOMPARE(int(state[kConfirmed]), 1);
    QCOMPARE(int(state[kKinds]), 1);
    QCOMPARE(int(state[kKinds + 1]), 3);
    // The kind behind the last level is 0, which marks the place as unused.
    QCOMPARE(int(state[kKinds + 2]), 0);
    QCOMPARE(int(state[kConditions]), 3);
    QCOMPARE(int(state[kSequenceBy]), 2);
    QCOMPARE(int(state[kSequenceChannel]), 40);
    QCOMPARE(int(state[kTabs + 3]), 1);
    QCOMPARE(int(state[kTabs + 9]), 0);
    QCOMPARE(int(state[127]), 0);
    QCOMPARE(ReadEntries(state), entries);
}

void TestMultiLevelSetting::sequenceClock_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("byte28");
    QTest::addColumn<int>("rising");
    QTest::addColumn<int>("falling");
    QTest::newRow("sample clock") << 0 << 0 << 0xFF << 0xFF;
    // Byte 28 holds the channel with 0x80 added as the custom clock flag, so channel 5 gives 0x85.
    QTest::newRow("rising") << 1 << (0x80 | 5) << 1 << 0;
    QTest::newRow("falling") << 2 << (0x80 | 5) << 0 << 1;
    QTest::newRow("changing") << 3 << (0x80 | 5) << 1 << 1;
}

void TestMultiLevelSetting::sequenceClock()
{
    QFETCH(int, choice);
    LaTrigSetting s;
    EmptyTrigSetting(&s);
    // The clock starts zeroed, so the latch values 0xFF and 1 checked below were written by the
    // call. With choice 0 both latches are filled although the function returns false.
    StateClockSetting clock{};
    const bool uses = MultiLevelSetting::ApplySequenceClock(&s, &clock, choice, 5);
    QTEST(Packed(int(s.sampleClock)), "byte28");
    QCOMPARE(uses, choice != 0);
    QTEST(int(clock.LatchRising), "rising");
    QTEST(int(clock.LatchFalling), "falling");
    QCOMPARE(int(clock.Qualified), 0);
    QCOMPARE(int(clock.Reserved), 0);
    QCOMPARE(clock.Mask(3), ~quint64(0));
}

void TestMultiLevelSetting::adjustFlag_data()
{
    QTest::addColumn<int>("clockMode");
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<int>("sequenceBy");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    // The limit is inclusive: at exactly 2 GHz the flag 0x80 is added and 0x05 becomes 0x85, while
    // 1 Hz more clears it.
    QTest::newRow("custom clock at exactly 2 GHz") << 0 << quint64(2000000000) << 1 << 0x05 << 0x85;
    QTest::newRow("above 2 GHz clears") << 0 << quint64(2000000001) << 1 << 0x85 << 0x05;
    QTest::newRow("state sampling clears") << 2 << quint64(100000000) << 1 << 0x85 << 0x05;
    // With the sample clock chosen the byte is left as it is, even when the flag is already set.
    QTest::newRow("sample clock leaves it") << 0 << quint64(100000000) << 0 << 0x85 << 0x85;
}

void TestMultiLevelSetting::adjustFlag()
{
    QFETCH(int, clockMode);
    QFETCH(quint64, rate);
    QFETCH(int, sequenceBy);
    QFETCH(int, before);
    // A static record keeps its contents from one data row to the next, so it is cleared before
    // each use.
    static TrigRecord record;
    std::memset(&record, 0, sizeof record);
    record.ModeBytes[MultiLevelSetting::kSequenceBy] = quint8(sequenceBy);
    quint8 block[412] = {};
    block[28] = quint8(before);
    MultiLevelSetting::AdjustTrigBlockFlag(block, sizeof block, clockMode, rate, record);
    QTEST(int(block[28]), "after");
    MultiLevelSetting::AdjustTrigBlockFlag(nullptr, 0, clockMode, rate, record); // no block: nothing
}

void TestMultiLevelSetting::channelTexts()
{
    // The menu numbers restart after 32 channels, so channel 40 reads CH 8. The pod text keeps the
    // two groups apart by letter: 40 is B8 and 5 is A5.
    QCOMPARE(MultiLevelSetting::ChannelMenuText(40), QString("CH 8"));
    QCOMPARE(MultiLevelSetting::PodChannelText(40, false), QString("B8"));
    QCOMPARE(MultiLevelSetting::PodChannelText(5, false), QString("A5"));
    QCOMPARE(MultiLevelSetting::PodChannelText(0, true), QString("B0"));
}

LUMIDEX_TEST_APPLESS_MAIN(TestMultiLevelSetting)
#include "TestMultiLevelSetting.moc"
