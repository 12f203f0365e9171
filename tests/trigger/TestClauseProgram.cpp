/*
 * Drives the clause program model through a small concrete subclass and looks at the raw record
 * bytes it leaves. Setting up a program means giving objects a state, filling in next, link and
 * the timer and counter tables, and then calling ExchangeRecord with true; a call with false reads
 * the record back into the model. Inside the record a state number is stored plus one, with 0 for
 * none. Layout words are a separate table of 32-bit words, which ClauseBoxLayout::Read turns into
 * boxes. Records start from ZeroRecord, so a test sets just the bytes it is about.
 */
#include "TestSuites.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/core/ClauseBoxLayout.h"
#include "trigger/core/cClauseTrig_Virtual.h"
#include "trigger/core/cTrigObj.h"

#include <QtTest>

#include <cstring>
#include <memory>

// The clause program model: objects and states into the record's clause
// area and back, the second conditions of self-waiting states, the layout
// words and the boxes a record (also a damaged one) gives back.
class TestClauseProgram : public QObject
{
    Q_OBJECT

private slots:
    void storesAndLoadsAProgram();
    void emptyStateLeavesItsEntry();
    void layoutWord_data();
    void layoutWord();
    void linkInto_data();
    void linkInto();
    void resolveGivesTheConditionToTheNextState();
    void foreignNibblesLoadAsNone();
    void boxesOfLayoutWords_data();
    void boxesOfLayoutWords();
    void everyLayoutWordGivesAConsistentProgram();
};

namespace {

using namespace ClauseArea;

// A plain object: its enable bit in record byte 231 (events) or the
// counter/timer places.
class PlainObject : public cTrigObj
{
public:
    PlainObject(int state, int index, int kind) : cTrigObj(state, index, kind) {}
    // One function serves both directions, so that storing and loading use the same places. The
    // index chooses the place and the state plays no part in it.
    bool Exchange(bool save, TrigRecord &record) override
    {
        if (kind == Counter) {
            ExchangeCounter(save, record, index, &count, &enabled);
        } else if (kind == Timer) {
            ExchangeTimer(save, record, index, &delay, &enabled);
        } else {
            // The eight events share this byte, one bit per index. The other seven bits must
            // survive a save, because objects are exchanged one after another.
            quint8 &bits = Bytes(record)[kEventEnable];
            if (save)
                bits = quint8((bits & ~(1u << index)) | (enabled ? 1u << index : 0));
            else
                enabled = bits & (1u << index);
        }
        return true;
    }
    void ShowEditor(const QRect &, QWidget *) override {}
    void CloseEditor() override {}
    void Reset() override { enabled = false; }
    void RefreshEditor() override { ++refreshed; }
    quint32 count = 0;
    quint64 delay = 0;
    // Counts the calls, so a test can tell that loading refreshed the object.
    int refreshed = 0;
};

// Twelve objects in a fixed order: events 0 to 7, counters 8 and 9, timers 10 and 11. Position in
// the list and object index must agree, as the tests use one number for both.
class PlainClause : public cClauseTrig_Virtual
{
public:
    // At first event i stands in state i and the counters in states 8 and 9. Timers belong to no
    // state and have -1.
    explicit PlainClause(const TrigRecord &record) : cClauseTrig_Virtual(record, 12, 8, 12)
    {
        for (int i = 0; i < 8; ++i)
            m_objects.append(new PlainObject(i, i, cTrigObj::EventObject));
        for (int k = 0; k < 2; ++k)
            m_objects.append(new PlainObject(8 + k, 8 + k, cTrigObj::Counter));
        for (int k = 0; k < 2; ++k)
            m_objects.append(new PlainObject(-1, 10 + k, cTrigObj::Timer));
    }
    // The objects are created with new in the constructor and belong to this class.
    ~PlainClause() override { qDeleteAll(m_objects); }
    void SetResourceValue(int, int) override {}
    int GetResourceValue(int) override { return -1; }
    bool ExchangeProtocolBits(bool save) override { return ExchangeRecord(save, Record()); }
    // The cast holds because the constructor puts nothing but PlainObject into the list.
    PlainObject *Object(int i) { return static_cast<PlainObject *>(GetTrigObj(i)); }
};

// The default of 100 MHz makes a tick 10 ns long, which the expected tick counts build on.
TrigRecord ZeroRecord(quint64 rate = 100000000)
{
    TrigRecord r;
    std::memset(&r, 0, sizeof r);
    r.SampleRate = rate;
    return r;
}

// Adds up the three offsets to the flags of condition A: the area in the record, the state in the
// area, the field in the state.
quint16 FlagsA(const TrigRecord &r, int s)
{
    return ReadU16(Bytes(r) + kArea + FullState(s) + kFlagsA);
}

void SetFlagsA(TrigRecord &r, int s, quint16 v)
{
    WriteU16(Bytes(r) + kArea + FullState(s) + kFlagsA, v);
}

} // namespace

void TestClauseProgram::storesAndLoadsAProgram()
{
    // State 0 (objects 0, 1, AND) -> counter state 8 -> state 1 (object 2),
    // which fires; timer 1 condition on state 1, counter 1 reset on state 0.
    PlainClause clause(ZeroRecord());
    // Takes the objects out of the states the constructor gave them. Otherwise events 3 to 7 would
    // still fill states that this program does not use.
    for (int i = 0; i < 12; ++i)
        clause.GetTrigObj(i)->state = -1;
    clause.GetTrigObj(0)->state = 0;
    clause.GetTrigObj(1)->state = 0;
    clause.GetTrigObj(8)->state = 8;
    clause.GetTrigObj(2)->state = 1;
    clause.Object(0)->enabled = true;
    clause.Object(8)->enabled = true;
    clause.Object(8)->count = 2;
    clause.Object(10)->enabled = true;
    clause.Object(10)->delay = 500;
    clause.State(0).next = 8;
    clause.State(0).link = 0;
    clause.State(0).logicAnd = 1;
    clause.State(8).next = 1;
    clause.State(8).link = 0;
    // The state that fires ends the program and has no next. Its link names itself, so it waits on
    // itself.
    clause.State(1).next = -1;
    clause.State(1).link = 1;
    clause.SetStateTrigger(1);
    // This table is indexed by state and holds the timer 1 condition.
    clause.timerConditions[1] = kTimerAtLeast;
    // Here the index is the timer and the bits are the states: bit 0 of entry 0 starts timer 1 in
    // state 0. The counter resets below work the same way.
    clause.timerStarts[0] = 0x001;
    clause.counterResets[0] = 0x001;
    clause.SetStateRange(0, 1);
    TrigRecord &r = clause.Record();
    QVERIFY(clause.ExchangeRecord(true, r));

    const quint8 *area = Bytes(r) + kArea;
    QCOMPARE(int(area[kFirstState]), 1);
    // Objects 0 and 1 are bits 0 and 1, together 0x03.
    QCOMPARE(int(area[FullState(0) + kMaskA]), 0x03);
    // Next is state 8, stored as 9 in bits 4 to 7. The stored bit is set by the save itself and
    // marks the entry as filled.
    QCOMPARE(FlagsA(r, 0), quint16(9 << 4 | kLogicAnd | kStartTimer1 | kStored | kResetCounter1));
    QCOMPARE(int(area[FullState(0) + kLink]), 1);
    QCOMPARE(FlagsA(r, 1), quint16(kTimerAtLeast | kTrigger | kStored)); // the trigger state has no next
    // The counter state has a short entry: low nibble 2 for next state 1, high nibble 1 for link
    // state 0.
    QCOMPARE(int(area[ShortState(0)]), 0x12);
    QCOMPARE(int(area[ShortState(0) + 1]), int(kShortStored));
    QCOMPARE(ReadU32(area + kCounterLoops), quint32(2));
    // 500 ns at 10 ns per tick are 50 ticks, and loading turns them back into 500.
    QCOMPARE(ReadU64(area + kTimerTicks), quint64(50));

    // A second model is built from the stored record, so the values checked below come from its
    // bytes and not from the setup above.
    PlainClause loaded(r);
    QVERIFY(loaded.ExchangeRecord(false, loaded.Record()));
    QCOMPARE(loaded.State(0).next, 8);
    QCOMPARE(loaded.State(0).link, 0);
    QCOMPARE(loaded.State(0).logicAnd, 1);
    QCOMPARE(loaded.State(8).next, 1);
    QVERIFY(loaded.GetStateTrigger(1));
    QVERIFY(!loaded.GetStateTrigger(0));
    QCOMPARE(loaded.timerConditions[1], kTimerAtLeast);
    QCOMPARE(loaded.timerStarts[0], 0x001);
    QCOMPARE(loaded.counterResets[0], 0x001);
    QCOMPARE(loaded.Object(8)->count, quint32(2));
    QCOMPARE(loaded.Object(10)->delay, quint64(500));
    QVERIFY(loaded.Object(0)->enabled);
    // Object 3 is in no state, yet loading refreshes its editor, and does so once.
    QCOMPARE(loaded.Object(3)->refreshed, 1);
}

void TestClauseProgram::emptyStateLeavesItsEntry()
{
    TrigRecord r = ZeroRecord();
    quint8 *st = Bytes(r) + kArea + FullState(5);
    // Values that the save would not produce here, so an overwrite would show.
    st[kMaskA] = 0x77;
    st[kLink] = 0x04;
    PlainClause clause(r);
    for (int i = 0; i < 12; ++i)
        clause.GetTrigObj(i)->state = i == 0 ? 0 : -1;
    // Next and link alone do not make a state count as used. Without an object in it the entry is
    // not written.
    clause.State(5).next = 2;
    clause.State(5).link = 1;
    clause.ExchangeRecord(true, clause.Record());
    const quint8 *after = Bytes(clause.Record()) + kArea + FullState(5);
    QCOMPARE(int(after[kMaskA]), 0x77);
    QCOMPARE(int(after[kLink]), 0x04);
}

void TestClauseProgram::layoutWord_data()
{
    QTest::addColumn<quint32>("word");
    QTest::addColumn<bool>("used");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("mask");
    QTest::newRow("state 2, mask 3") << quint32(0x80020003) << true << 2 << 3;
    // State and mask are handed out here although the result is false, so a caller must go by the
    // returned flag.
    QTest::newRow("timer box state 255") << quint32(0x80FF0400) << false << 255 << 0x400;
    // Without bit 31 the word is not in use and its state and mask are not handed out, even though
    // the bits look valid.
    QTest::newRow("no bit 31") << quint32(0x00020003) << false << -1 << -1;
    QTest::newRow("unused word") << quint32(0xFFFFFFFF) << false << -1 << -1;
}

void TestClauseProgram::layoutWord()
{
    QFETCH(quint32, word);
    QFETCH(bool, used);
    QFETCH(int, state);
    QFETCH(int, mask);
    TrigRecord r = ZeroRecord();
    // Words are four bytes each, so word 1 starts at byte 4 and word 3, used below, at byte 12.
    WriteU32(Bytes(r) + kLayoutWords + 4, word);
    PlainClause clause(r);
    int s = -1;
    int m = -1;
    QCOMPARE(clause.GetLayoutWord(1, &s, &m), used);
    QCOMPARE(s, state);
    QCOMPARE(m, mask);
    // Both arguments are too wide: the state is cut to eight bits, 0x1FE to 0xFE, and the mask to
    // sixteen, 0xFFFF. Uncut, they would run into the neighbouring fields.
    clause.SetLayoutWord(3, true, 0x1FE, 0x3FFFF);
    QCOMPARE(ReadU32(Bytes(clause.Record()) + kLayoutWords + 12), quint32(0x80FEFFFF));
    // An unused word is written as all ones, with bit 31 set too. A reader must therefore compare
    // the whole word and not test that bit alone.
    clause.SetLayoutWord(3, false, 0, 0);
    QCOMPARE(ReadU32(Bytes(clause.Record()) + kLayoutWords + 12), quint32(0xFFFFFFFF));
}

void TestClauseProgram::linkInto_data()
{
    QTest::addColumn<quint16>("targetA");
    QTest::addColumn<quint8>("targetMaskB");
    QTest::addColumn<bool>("linked");
    QTest::newRow("free target") << quint16(0) << quint8(0) << true;
    QTest::newRow("target has a condition B") << quint16(0) << quint8(0x10) << false;
    // The target must have neither a mask B nor a timer 1 condition of its own. The timer 2
    // condition sits two bits higher and does not count.
    QTest::newRow("target has a timer 1 condition") << quint16(kTimerBelow) << quint8(0) << false;
    QTest::newRow("a timer 2 condition does not stop it") << quint16(kTimerBelow << 2) << quint8(0) << true;
}

void TestClauseProgram::linkInto()
{
    QFETCH(quint16, targetA);
    QFETCH(quint8, targetMaskB);
    QFETCH(bool, linked);
    TrigRecord r = ZeroRecord();
    quint8 *area = Bytes(r) + kArea;
    area[FullState(1) + kMaskA] = 0x06;
    // The source's next nibble is 3, state 2, which differs from the target. The result shows that
    // this nibble is not copied along.
    SetFlagsA(r, 1, quint16(0x000E | kLogicAnd | kTrigger | kStartTimer2 | kResetCounter2 | 3 << 4));
    SetFlagsA(r, 3, targetA);
    area[FullState(3) + kMaskB] = targetMaskB;
    // Gives the target a trigger bit in condition B beforehand, which must be there afterwards in
    // both outcomes.
    WriteU16(area + FullState(3) + kFlagsB, kTrigger);
    cTrigState s;
    s.index = 1;
    s.next = 3;
    s.LinkInto(3, r);
    // A refused link leaves mask and flags B just as they were; nothing is copied halfway.
    if (!linked) {
        QCOMPARE(int(area[FullState(3) + kMaskB]), int(targetMaskB));
        QCOMPARE(ReadU16(area + FullState(3) + kFlagsB), quint16(kTrigger));
        return;
    }
    // Condition A of state 1 has become condition B of state 3, so state 3 now also reacts to
    // objects 1 and 2.
    QCOMPARE(int(area[FullState(3) + kMaskB]), 0x06);
    // Timer bits, AND, starts and resets come along; its own trigger bit
    // stays; next is the target itself; stored bits set.
    QCOMPARE(ReadU16(area + FullState(3) + kFlagsB),
             quint16(0x000E | kLogicAnd | kStartTimer2 | kResetCounter2 | kTrigger | 4 << 4 | kStored));
}

void TestClauseProgram::resolveGivesTheConditionToTheNextState()
{
    PlainClause clause(ZeroRecord());
    TrigRecord &r = clause.Record();
    Bytes(r)[kArea + FullState(0) + kMaskA] = 0x01;
    // State 0 waits on itself and leads to state 1, so state 1 receives its condition as a second
    // one.
    clause.State(0).next = 1;
    clause.State(0).link = 0; // waits on itself
    clause.State(1).link = 2;
    clause.State(2).next = 3;
    clause.State(2).link = 0; // does not wait on itself
    clause.State(3).link = 3;
    clause.ResolveStateLinks(r);
    QCOMPARE(int(Bytes(r)[kArea + FullState(1) + kMaskB]), 0x01);
    QCOMPARE(int(Bytes(r)[kArea + FullState(3) + kMaskB]), 0);
}

void TestClauseProgram::foreignNibblesLoadAsNone()
{
    TrigRecord r = ZeroRecord();
    quint8 *area = Bytes(r) + kArea;
    // Nibble F would be state 14, but states end at 9. Such a value loads as -1, so it cannot
    // become an index out of range.
    SetFlagsA(r, 0, 0xF << 4);          // next 14
    area[FullState(0) + kLink] = 0x0B;  // link 10
    // The two nibbles are judged apart: A is state 9, the last valid one, while C would be state
    // 11 and becomes -1.
    area[ShortState(1)] = 0xCA;         // next 9, link 11
    PlainClause clause(r);
    clause.ExchangeRecord(false, clause.Record());
    QCOMPARE(clause.State(0).next, -1);
    QCOMPARE(clause.State(0).link, -1);
    QCOMPARE(clause.State(9).next, 9);
    QCOMPARE(clause.State(9).link, -1);
}

void TestClauseProgram::boxesOfLayoutWords_data()
{
    QTest::addColumn<QList<quint32>>("words");
    QTest::addColumn<int>("maxEvents");
    QTest::addColumn<QStringList>("boxes"); // "kind:state:objects"

    // Word 0x80080100 has state 8 and mask bit 8, so it is a counter box with object 8. The boxes
    // come out in the order of the words.
    QTest::newRow("three boxes") << QList<quint32>{0x80000003, 0x80080100, 0x80010004} << 8
                                 << QStringList{"0:0:0,1", "2:8:8", "0:1:2"};
    QTest::newRow("state 200 is no box") << QList<quint32>{0x80000001, 0x80C80002} << 8 << QStringList{"0:0:0"};
    QTest::newRow("an event box for a counter state")
        << QList<quint32>{0x80080001} << 8 << QStringList{};
    QTest::newRow("a counter box for state 3") << QList<quint32>{0x80030100} << 8 << QStringList{};
    // The first word for a state wins, and a later one gives no second box.
    QTest::newRow("a state twice") << QList<quint32>{0x80020001, 0x80020002} << 8 << QStringList{"0:2:0"};
    // Object 1 already belongs to state 2. That leaves the second word without an object, so no
    // box comes of it.
    QTest::newRow("an object twice") << QList<quint32>{0x80020003, 0x80030002} << 8 << QStringList{"0:2:0,1"};
    QTest::newRow("timer objects only") << QList<quint32>{0x80040C00} << 8 << QStringList{};
    // 0xF3 has bits 0, 1, 4, 5, 6 and 7. With five events the objects 5 to 7 do not exist, and 0,
    // 1 and 4 remain.
    QTest::newRow("events beyond the family's") << QList<quint32>{0x800000F3} << 5 << QStringList{"0:0:0,1,4"};
    QTest::newRow("a further counter object is ignored")
        << QList<quint32>{0x80090300} << 8 << QStringList{"2:9:8"};
    // The second word is valid by itself, yet it is not reached, because state 255 stops the
    // reading.
    QTest::newRow("timer box word ends the run") << QList<quint32>{0x80FF0400, 0x80000001} << 8 << QStringList{};
}

void TestClauseProgram::boxesOfLayoutWords()
{
    QFETCH(QList<quint32>, words);
    QFETCH(int, maxEvents);
    QFETCH(QStringList, boxes);
    TrigRecord r = ZeroRecord();
    for (int i = 0; i < words.size(); ++i)
        WriteU32(Bytes(r) + kLayoutWords + 4 * i, words[i]);
    PlainClause clause(r);
    QStringList got;
    // Boxes are turned into text, so that a failing comparison shows kind, state and objects at
    // once.
    for (const ClauseBox &b : ClauseBoxLayout::Read(clause, maxEvents)) {
        QStringList objects;
        for (int o : b.objects)
            objects << QString::number(o);
        got << QString("%1:%2:%3").arg(b.kind).arg(b.state).arg(objects.join(','));
    }
    QCOMPARE(got, boxes);
}

void TestClauseProgram::everyLayoutWordGivesAConsistentProgram()
{
    // Every state 0-255 with every single mask bit: a box only where it
    // fits, never a state or object out of its kind's range.
    for (int state = 0; state < 256; ++state) {
        for (int bit = 0; bit < 16; ++bit) {
            TrigRecord r = ZeroRecord();
            WriteU32(Bytes(r) + kLayoutWords, 0x80000000u | quint32(state) << 16 | 1u << bit);
            PlainClause clause(r);
            const QVector<ClauseBox> boxes = ClauseBoxLayout::Read(clause, 8);
            // Event objects 0 to 7 fit states 0 to 7, and counter objects 8 and 9 fit states 8 and
            // 9. Bits 10 and 11 are timers and bits 12 to 15 no object, so they give no box in any
            // state.
            const bool fits = (bit < 8 && state < 8) || ((bit == 8 || bit == 9) && (state == 8 || state == 9));
            QCOMPARE(boxes.size(), fits ? 1 : 0);
        }
    }
}

LUMIDEX_TEST_APPLESS_MAIN(TestClauseProgram)
#include "TestClauseProgram.moc"
