// The stored state-machine program (save, load, refusal of damaged blobs)
// and its compile into the instrument's 2724-byte program.

#include "FakeLaLabels.h"
#include "StateProgramBuilder.h"
#include "TestSuites.h"

#include "trigger/core/EventRscHandler.h"
#include "trigger/core/StateProgramBlob.h"
#include "trigger/core/StateProgramCompiler.h"

#include <QtEndian>
#include <QtTest>

#include <cstring>

namespace {

namespace P = DeviceStateProgram;

using Builder = StateProgramBuilder;

// Wide crosses from channel 31 to 32, where the next group of 32 begins, and Scope lies outside
// the groups at 4096. The label "Nothing" used in events_data() must stay absent from here.
FakeLaLabels PageLabels()
{
    FakeLaLabels labels;
    labels.Add("D3", LaLabelContext::SingleChannel, {3})
        .Add("Bus", LaLabelContext::ParallelBus, {0, 1, 2, 3})
        .Add("Wide", LaLabelContext::ParallelBus, {30, 31, 32, 33})
        .Add("Byte", LaLabelContext::ParallelBus, {0, 1, 2, 3, 4, 5, 6, 7})
        .Add("Ch40", LaLabelContext::SingleChannel, {40})
        .Add("Scope", LaLabelContext::SingleChannel, {4096})
        .AddDecode("Uart", {5, 6});
    return labels;
}

// One compile's outcome, with readers for the little-endian program. The buffer has its full size
// up front because Compile() hands the compiler a raw pointer into it.
struct Compiled
{
    bool ok = false;
    QString error;
    QByteArray program = QByteArray(P::kSize, '\0');

    quint8 Byte(int at) const { return quint8(program[at]); }
    // Bits count from the lowest bit of the byte at `at` and may run past that byte: bit 97 is bit
    // 1 of byte at + 12.
    bool Bit(int at, int bit) const { return (Byte(at + bit / 8) >> (bit % 8)) & 1; }
    quint32 U32(int at) const { return qFromLittleEndian<quint32>(program.constData() + at); }
    quint16 U16(int at) const { return qFromLittleEndian<quint16>(program.constData() + at); }
    quint32 U24(int at) const { return Byte(at) | Byte(at + 1) << 8 | Byte(at + 2) << 16; }
    // A slot is 4 * state + branch position, so slot 4 is state 1's IF and 16 states take 64
    // slots.
    int MaskAt(int slot) const { return P::kBranchMasks + P::kMaskSize * slot; }
    // The event bits (0-97) a slot's mask holds.
    QVector<int> Events(int slot) const
    {
        QVector<int> events;
        // Bits 0-95 are the comparator entries, four groups of 24, and 96 and 97 are the two
        // resources. The OR-join flag lies outside this range, so it does not show up as an event.
        for (int e = 0; e < 98; ++e) {
            if (Bit(MaskAt(slot), e))
                events.append(e);
        }
        return events;
    }
    // `array` is a byte offset into the event table: 24 for values, 408 for care masks, 792 for
    // rising and 1176 for falling edges. Each array has 96 words of 4 bytes, hence the steps of
    // 384; the 24 bytes before them hold the comparison bits.
    quint32 Element(int array, int e) const { return U32(P::kEventTable + array + 4 * e); }
};

// The label page is built once and shared, while each call gets a new EventRscHandler. Failures
// come back in ok and error, so check ok before reading the program.
Compiled Compile(const QByteArray &blob, quint64 rate = 100000000, const LaLabelContext *labels = nullptr)
{
    static FakeLaLabels page = PageLabels();
    EventRscHandler events(labels ? labels : &page);
    Compiled c;
    c.ok = P::Compile(blob, reinterpret_cast<quint8 *>(c.program.data()), rate, events, &c.error);
    return c;
}

} // namespace

Q_DECLARE_METATYPE(QVector<int>)

class TestStateProgram : public QObject
{
    Q_OBJECT

private slots:
    void saveLoadSave();
    void descriptions_data();
    void descriptions();
    void damagedBlobs_data();
    void damagedBlobs();
    void cutAtEveryByte();
    void emptyProgram();
    void qualifiers_data();
    void qualifiers();
    void events_data();
    void events();
    void sharedAndGroupedEntries();
    void groupHoldsTwentyFour();
    void edgePastTheGroups();
    void branchTargetsAndActions();
    void resourceLimits_data();
    void resourceLimits();
    void blockAbove300MHz();
};

// Round trip: build, serialize, parse, serialize again and compare the bytes, so a field that
// Parse() loses shows up as a difference.
void TestStateProgram::saveLoadSave()
{
    // Builder calls append: Branch() goes to the latest state, and Condition() or Resource() to
    // the latest branch, so call order is record order.
    Builder b;
    b.State("start").Branch(0, 1, BranchRecord::kAnd, 5).Condition("Bus", 0, 0xA, 0xF).Condition("D3", 4, 1);
    b.Branch(1, 4096).Resource(ConditionRecord::kResource0);
    b.Branch(2, 0).Resource(ConditionRecord::kAnything);
    b.State("second").Branch(0, 4096, BranchRecord::kDuration, 1000, 0x11).Condition("Uart", 2, 1, 3);
    b.program.resources.value[0] = 123;
    b.program.resources.value[1] = 456;
    b.program.resources.flags = ResourceBlock::kTimer0 | ResourceBlock::kAbove1;
    const QByteArray first = b.Blob();
    // A header of 40 bytes, 2 states of 136, 4 branches of 40 and 5 conditions of 56: 752 bytes.
    QCOMPARE(first.size(), 40 + 136 * 2 + 40 * 4 + 56 * 5);
    StateProgram loaded;
    QString error;
    QVERIFY2(loaded.Parse(first, &error), qPrintable(error));
    QCOMPARE(loaded.Serialize(), first);
    QCOMPARE(StateProgram::Description(loaded.states[1]), QString("second"));
    QCOMPARE(StateProgram::Name(loaded.conditions[4]), QString("Uart"));
}

void TestStateProgram::descriptions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");
    QTest::newRow("200 ASCII bytes") << QString(200, 'd') << 127;
    QTest::newRow("fits") << QString("count edges") << 11;
    // 126 ASCII then a 3-byte character: the character does not fit whole.
    QTest::newRow("cut before a character") << QString(126, 'a') + QString::fromUtf8("\u20ac") << 126;
    // The limit is 127 bytes: 63 characters take 126, and the 64th would need 128, so it is left
    // out whole.
    QTest::newRow("two-byte characters") << QString(100, QChar(0xE9)) << 126;
}

void TestStateProgram::descriptions()
{
    QFETCH(QString, text);
    QFETCH(int, bytes);
    StateRecord s{};
    // The nonzero pattern lets the loop below prove that SetDescription() clears the tail of the
    // field; on a zeroed record, stale bytes would go unnoticed.
    std::memset(&s, 0x55, sizeof s);
    StateProgram::SetDescription(&s, text);
    QCOMPARE(int(qstrnlen(s.description, sizeof s.description)), bytes);
    for (int i = bytes; i < StateRecord::kDescriptionSize; ++i)
        QCOMPARE(int(s.description[i]), 0);
    const QString back = StateProgram::Description(s);
    QVERIFY(text.startsWith(back));
    // A UTF-8 sequence cut in half would decode to the replacement character.
    QVERIFY(!back.contains(QChar::ReplacementCharacter));
}

void TestStateProgram::damagedBlobs_data()
{
    QTest::addColumn<QByteArray>("blob");
    QTest::addColumn<QString>("reason");
    // Two states, three branches and three conditions; the totals expected below build on these
    // counts.
    const auto good = [] {
        Builder b;
        b.State().Branch(0, 1).Condition("D3", 0, 1, 1).Branch(2, 0).Resource(ConditionRecord::kAnything);
        b.State().Branch(0, 4096).Condition("Bus", 0, 3, 3);
        return b;
    };
    // Takes the blob by value, so each row damages its own copy. Offsets 0, 4 and 8 of the header
    // are the state, branch and condition counts.
    const auto poke = [](QByteArray blob, int at, qint32 v) {
        qToLittleEndian<qint32>(v, blob.data() + at);
        return blob;
    };
    const QByteArray blob = good().Blob();
    const int branches = 40 + 136 * 2;
    QTest::newRow("over-counted states") << poke(blob, 0, 3) << "claims";
    QTest::newRow("over-counted conditions") << poke(blob, 8, 4) << "claims";
    QTest::newRow("negative count") << poke(blob, 4, -1) << "negative";
    // The blob is also too short for 17 states, yet the message must name the limit, so that check
    // has to come before the one on size.
    QTest::newRow("17 states") << poke(blob, 0, 17) << "at most 16";
    // State 1 now says 2 branches, which with state 0's 2 makes 4 against the 3 in the header.
    QTest::newRow("branch sum over") << poke(blob, 40 + 136, 2) << "count 4 branches";
    QTest::newRow("5 branches") << poke(blob, 40, 5) << "1 to 4";
    QTest::newRow("no branch") << poke(blob, 40, 0) << "1 to 4";
    // A branch record holds its condition count at offset 0, its type at 4 and its THEN target at
    // 16. State targets run from 0 to 15, and 4096 stands for the trigger.
    QTest::newRow("THEN 16") << poke(blob, branches + 16, 16) << "state 16";
    QTest::newRow("THEN -1") << poke(blob, branches + 16, -1) << "state -1";
    QTest::newRow("branch type 7") << poke(blob, branches + 40 + 4, 7) << "type 7";
    // Types depend on position: 0 (IF) is refused after the first branch and 2 (ELSE) is refused
    // as the first, though both are known types.
    QTest::newRow("IF as second branch") << poke(blob, branches + 40 + 4, 0) << "type 0";
    QTest::newRow("ELSE first") << poke(blob, branches + 4, 2) << "type 2";
    QTest::newRow("condition sum off") << poke(blob, branches, 2) << "count 4 conditions";
    QTest::newRow("empty") << QByteArray() << "cut short";
}

void TestStateProgram::damagedBlobs()
{
    QFETCH(QByteArray, blob);
    QFETCH(QString, reason);
    // The program already loaded stays as it was.
    Builder b;
    b.State("kept").Branch(0, 0);
    // Parse() runs on a program that already has content, to check that it is all or nothing: a
    // failure partway through must not leave half-loaded records.
    StateProgram program = b.program;
    const QByteArray before = program.Serialize();
    QString error;
    QVERIFY(!program.Parse(blob, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(program.Serialize(), before);
    // The compile refuses it the same way.
    const Compiled c = Compile(blob);
    QVERIFY(!c.ok);
    QCOMPARE(c.error, error);
}

// Cuts a 272-byte blob at each length from 0 to 271, so the cuts fall inside the header, state,
// branch and condition records alike. The full blob must then load, which rules out a parser that
// refuses all input.
void TestStateProgram::cutAtEveryByte()
{
    Builder b;
    b.State("x").Branch(0, 4096).Condition("Bus", 1, 5, 7);
    const QByteArray blob = b.Blob();
    for (int n = 0; n < blob.size(); ++n) {
        StateProgram program;
        QString error;
        QVERIFY2(!program.Parse(blob.left(n), &error), qPrintable(QString::number(n)));
        QVERIFY(!error.isEmpty());
    }
    StateProgram program;
    QVERIFY(program.Parse(blob + QByteArray(7, 'z'), nullptr)); // trailing bytes are not records
}

// A program with no states must still compile: the resource limits are written, and the 64 branch
// slots hold no events and are OR-joined.
void TestStateProgram::emptyProgram()
{
    StateProgram none;
    none.resources.value[0] = 1000; // 1 us at 100 MHz
    none.resources.value[1] = 7;
    none.resources.flags = ResourceBlock::kTimer0;
    const Compiled c = Compile(none.Serialize());
    QVERIFY2(c.ok, qPrintable(c.error));
    // Resource 0 a timer comparing "<", resource 1 a counter comparing "<".
    QCOMPARE(int(c.Byte(P::kResourceModes)), (1 << 2) | (1 << 3) | (1 << 4));
    for (int i = P::kFilled; i < P::kFilled + 13; ++i)
        QCOMPARE(int(c.Byte(i)), 0xFF);
    // 1000 ns at 100 MHz is 1000 / 10 = 100 ticks. Resource 1 has no timer flag, so its 7 is taken
    // as a plain count.
    QCOMPARE(c.U32(P::kLimit0), 100u);
    QCOMPARE(c.U32(P::kLimit1), 7u);
    for (int slot = 0; slot < 64; ++slot) {
        QVERIFY(c.Events(slot).isEmpty());
        QVERIFY(c.Bit(c.MaskAt(slot), P::kOrJoinBit));
    }
    QCOMPARE(c.Byte(0), quint8(0));
    QCOMPARE(c.Byte(P::kQualifierStates), quint8(0));
}

// Occurrence counts are stored less one (5 becomes 4) and set a count bit; durations are
// nanoseconds turned into ticks and leave that bit clear. Counts of 0 and 1 select no qualifier at
// all.
void TestStateProgram::qualifiers_data()
{
    QTest::addColumn<quint8>("flags");
    QTest::addColumn<quint64>("qualifier");
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("countBit");
    QTest::addColumn<int>("selection");
    QTest::newRow("Occur 1 puts none") << quint8(0) << quint64(1) << quint64(100000000) << 0 << false << 0;
    QTest::newRow("Occur 0 puts none") << quint8(0) << quint64(0) << quint64(100000000) << 0 << false << 0;
    QTest::newRow("Occur 5") << quint8(0) << quint64(5) << quint64(100000000) << 4 << true << 2;
    QTest::newRow("Present > 1 us at 100 MHz") << BranchRecord::kDuration << quint64(1000) << quint64(100000000)
                                               << 100 << false << 2;
    // With no rate the time becomes 0 ticks, but the state stays selected, unlike in the two rows
    // that put no qualifier.
    QTest::newRow("rate 0: 0 ticks") << BranchRecord::kDuration << quint64(1000) << quint64(0) << 0 << false << 2;
    // 0x1234568 less one is 0x1234567; the 24-bit field drops the top digit without an error.
    QTest::newRow("24 bits kept") << quint8(0) << quint64(0x1234567 + 1) << quint64(100000000) << 0x234567 << true
                                  << 2;
}

void TestStateProgram::qualifiers()
{
    QFETCH(quint8, flags);
    QFETCH(quint64, qualifier);
    QFETCH(quint64, rate);
    QFETCH(bool, countBit);
    // The qualifier sits on state 1's IF.
    Builder b;
    // State 0 carries no qualifier, so a value written for the wrong state would show. Qualifiers
    // take 3 bytes per state, which puts state 1's at offset 3.
    b.State().Branch(0, 1).Condition("D3", 0, 1, 1);
    b.State().Branch(0, 4096, flags, qualifier).Condition("D3", 0, 0, 1).Branch(1, 0).Condition("D3", 4, 0);
    const Compiled c = Compile(b.Blob(), rate);
    QVERIFY2(c.ok, qPrintable(c.error));
    QTEST(int(c.U24(P::kQualifiers + 3)), "value");
    QCOMPARE(c.U24(P::kQualifiers), 0u);
    // Count bits go by branch slot (4 is state 1's IF), while the selection below goes by state: 2
    // is bit 1.
    QCOMPARE(c.Bit(P::kCountQualifiers, 4), countBit);
    QTEST(int(c.U16(P::kQualifierStates)), "selection");
    QCOMPARE(int(c.U16(P::kQualifierMode)), (flags & BranchRecord::kDuration) ? 1 : 0);
}

// Rows with empty lists are conditions that add no entry, yet they must compile. For comparisons
// 0-3 the expected comparison bits equal the comparison number. For 4, an edge, `value` picks
// rising (0), falling (1) or both (2), and the value and care words stay 0.
void TestStateProgram::events_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("comparison");
    QTest::addColumn<quint64>("value");
    QTest::addColumn<quint64>("care");
    QTest::addColumn<QVector<int>>("events");
    QTest::addColumn<QVector<int>>("words"); // event, value, care, rising, falling
    QTest::addColumn<int>("compare");        // bits 0/1 of the event's comparison
    QTest::newRow("bus equals 0xA") << "Bus" << 0 << quint64(0xA) << quint64(0xF) << QVector<int>{0}
                                    << QVector<int>{0, 0xA, 0xF, 0, 0} << 0;
    QTest::newRow("bus not equal") << "Bus" << 1 << quint64(0x1) << quint64(0x3) << QVector<int>{0}
                                   << QVector<int>{0, 0x1, 0x3, 0, 0} << 1;
    QTest::newRow("bus above") << "Bus" << 2 << quint64(0x1) << quint64(0x3) << QVector<int>{0}
                               << QVector<int>{0, 0x1, 0x3, 0, 0} << 2;
    QTest::newRow("bus below") << "Bus" << 3 << quint64(0x1) << quint64(0x3) << QVector<int>{0}
                               << QVector<int>{0, 0x1, 0x3, 0, 0} << 3;
    // Decode labels compare their decoder's channels.
    QTest::newRow("decoder channels") << "Uart" << 0 << quint64(2) << quint64(3) << QVector<int>{0}
                                      << QVector<int>{0, 1 << 6, 3 << 5, 0, 0} << 0;
    // Channel 40 is bit 8 of group 1 (40 - 32), and that group's entries start at event 24.
    QTest::newRow("edge rising on 40") << "Ch40" << 4 << quint64(0) << quint64(0) << QVector<int>{24}
                                       << QVector<int>{24, 0, 0, 1 << 8, 0} << 0;
    QTest::newRow("edge falling on 40") << "Ch40" << 4 << quint64(1) << quint64(0) << QVector<int>{24}
                                        << QVector<int>{24, 0, 0, 0, 1 << 8} << 0;
    QTest::newRow("edge changing on 40") << "Ch40" << 4 << quint64(2) << quint64(0) << QVector<int>{24}
                                         << QVector<int>{24, 0, 0, 1 << 8, 1 << 8} << 0;
    QTest::newRow("all don't care") << "Bus" << 0 << quint64(0) << quint64(0) << QVector<int>{}
                                    << QVector<int>{} << 0;
    QTest::newRow("label gone") << "Nothing" << 0 << quint64(1) << quint64(1) << QVector<int>{}
                                << QVector<int>{} << 0;
    QTest::newRow("comparison 9") << "Bus" << 9 << quint64(1) << quint64(1) << QVector<int>{} << QVector<int>{}
                                  << 0;
    // An oscilloscope channel has no comparator: the pattern drops it.
    QTest::newRow("scope channel dropped") << "Scope" << 0 << quint64(1) << quint64(1) << QVector<int>{}
                                           << QVector<int>{} << 0;
}

void TestStateProgram::events()
{
    QFETCH(QString, label);
    QFETCH(int, comparison);
    QFETCH(quint64, value);
    QFETCH(quint64, care);
    QFETCH(QVector<int>, words);
    QFETCH(int, compare);
    Builder b;
    b.State().Branch(0, 4096).Condition(label, comparison, value, care);
    const Compiled c = Compile(b.Blob());
    QVERIFY2(c.ok, qPrintable(c.error));
    QTEST(c.Events(0), "events");
    if (words.isEmpty())
        return;
    const int e = words[0];
    QCOMPARE(int(c.Element(24, e)), words[1]);
    QCOMPARE(int(c.Element(408, e)), words[2]);
    QCOMPARE(int(c.Element(792, e)), words[3]);
    QCOMPARE(int(c.Element(1176, e)), words[4]);
    // The comparison is split over two fields of 12 bytes, one bit per entry, with the low bit in
    // the first: "not equal" reads 1 and 0, "above" reads 0 and 1.
    QCOMPARE(int(c.Bit(P::kEventTable, e)) | int(c.Bit(P::kEventTable + 12, e)) << 1, compare);
}

// Entry numbers run on across branches, and each branch's mask points at its entries by event
// number. The two equal conditions share one entry, so five conditions end up as entries 0, 1, 2
// and 24.
void TestStateProgram::sharedAndGroupedEntries()
{
    Builder b;
    b.State().Branch(0, 1, BranchRecord::kAnd).Condition("Bus", 0, 5, 0xF).Condition("Bus", 0, 5, 0xF);
    b.Branch(1, 2).Condition("Bus", 1, 5, 0xF); // "!=": an entry of its own
    // Channels 30-33 span groups 0 and 1: one entry each, in group order.
    b.Branch(1, 3).Condition("Wide", 0, 0xF, 0xF);
    b.Branch(2, 0).Resource(ConditionRecord::kAnything);
    const Compiled c = Compile(b.Blob());
    QVERIFY2(c.ok, qPrintable(c.error));
    QCOMPARE(c.Events(0), (QVector<int>{0}));
    QVERIFY(!c.Bit(c.MaskAt(0), P::kOrJoinBit)); // AND-joined
    QCOMPARE(c.Events(1), (QVector<int>{1}));
    QVERIFY(c.Bit(c.MaskAt(1), P::kOrJoinBit));
    QCOMPARE(c.Events(2), (QVector<int>{2, 24}));
    QCOMPARE(c.Element(24, 2), 3u << 30);
    QCOMPARE(c.Element(24, 24), 3u);
    QCOMPARE(c.Element(408, 24), 3u);
    // ELSE's "Anything" tests nothing: no resource bit.
    QVERIFY(c.Events(3).isEmpty());
}

// Fills group 0 exactly with 24 different values, then tries one more in another group and one
// more in the same group. The limit is per group, so the first must fit and the second must fail
// the compile.
void TestStateProgram::groupHoldsTwentyFour()
{
    Builder b;
    b.State().Branch(0, 4096);
    for (int v = 0; v < 24; ++v)
        b.Condition("Byte", 0, quint64(v), 0xFF);
    const Compiled full = Compile(b.Blob());
    QVERIFY2(full.ok, qPrintable(full.error));
    QCOMPARE(full.Events(0).size(), 24);
    QCOMPARE(full.Element(24, 23), 23u);
    // One more group-1 condition still fits: it is event 24, not 25.
    Builder more = b;
    more.Condition("Ch40", 4, 0);
    const Compiled other = Compile(more.Blob());
    QVERIFY2(other.ok, qPrintable(other.error));
    QVERIFY(other.Events(0).contains(24));
    // A 25th entry in group 0 does not fit.
    b.Condition("Byte", 0, 24, 0xFF);
    const Compiled over = Compile(b.Blob());
    QVERIFY(!over.ok);
    QVERIFY2(over.error.contains("24 different conditions"), qPrintable(over.error));
}

// The pattern on Scope in events_data() is dropped and still compiles, but an edge on the same
// label must fail the compile.
void TestStateProgram::edgePastTheGroups()
{
    Builder b;
    b.State().Branch(0, 4096).Condition("Scope", 4, 0);
    const Compiled c = Compile(b.Blob());
    QVERIFY(!c.ok);
    QVERIFY2(c.error.contains("channel group"), qPrintable(c.error));
}

// Targets are one-hot 16-bit words, one per slot: state 3 gives 1 << 3 = 8 and state 0 gives 1. A
// branch to 4096 also stores 1, so the trigger bit is what tells it from a branch to state 0. In
// the action byte, 0x01, 0x02 and 0x04 start, stop and reset resource 0; 0x10, 0x20 and 0x40 do
// the same for resource 1.
void TestStateProgram::branchTargetsAndActions()
{
    Builder b;
    b.State().Branch(0, 3, 0, 1, 0x01 | 0x20).Resource(ConditionRecord::kResource0);
    b.Branch(1, 4096, 0, 1, 0x04 | 0x40).Resource(ConditionRecord::kResource1);
    b.State().Branch(0, 0, 0, 1, 0x02 | 0x10).Condition("D3", 4, 0);
    const Compiled c = Compile(b.Blob());
    QVERIFY2(c.ok, qPrintable(c.error));
    QCOMPARE(c.U16(P::kNextStates + 0), quint16(8));
    QCOMPARE(c.U16(P::kNextStates + 2), quint16(1));
    QCOMPARE(c.U16(P::kNextStates + 8), quint16(1)); // slot 4: state 1's IF to state 0
    QVERIFY(!c.Bit(P::kTriggerSet, 0));
    QVERIFY(c.Bit(P::kTriggerSet, 1));
    QVERIFY(!c.Bit(P::kTriggerSet, 4));
    QCOMPARE(c.Events(0), (QVector<int>{96}));
    QCOMPARE(c.Events(1), (QVector<int>{97}));
    QVERIFY(c.Bit(P::kActionStart0, 0) && c.Bit(P::kActionStop1, 0));
    QVERIFY(c.Bit(P::kActionReset0, 1) && c.Bit(P::kActionReset1, 1));
    QVERIFY(c.Bit(P::kActionStop0, 4) && c.Bit(P::kActionStart1, 4));
    QVERIFY(!c.Bit(P::kActionStart0, 1) && !c.Bit(P::kActionReset0, 0));
}

// In the modes byte, bits 2 and 3 mean "<" for resources 0 and 1, and an "above" flag clears the
// bit of its resource. Bit 4 marks resource 0 as a timer.
void TestStateProgram::resourceLimits_data()
{
    QTest::addColumn<quint8>("flags");
    QTest::addColumn<quint64>("value0");
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<int>("modes");
    QTest::addColumn<quint32>("limit0");
    QTest::newRow("counter >") << ResourceBlock::kAbove0 << quint64(12) << quint64(100000000) << (1 << 3)
                               << 12u;
    QTest::newRow("timer at 0 Hz") << ResourceBlock::kTimer0 << quint64(5000) << quint64(0)
                                   << ((1 << 2) | (1 << 3) | (1 << 4)) << 0u;
    // 31 one bits go in and the lowest 30 are kept, without an error.
    QTest::newRow("30 bits kept") << quint8(0) << quint64(0x7FFFFFFF) << quint64(100000000)
                                  << ((1 << 2) | (1 << 3)) << 0x3FFFFFFFu;
    QTest::newRow("bit 4 joins bit 3") << ResourceBlock::kAbove1High << quint64(1) << quint64(100000000)
                                       << (1 << 2) << 1u;
}

void TestStateProgram::resourceLimits()
{
    QFETCH(quint8, flags);
    QFETCH(quint64, value0);
    QFETCH(quint64, rate);
    StateProgram p;
    p.resources.flags = flags;
    p.resources.value[0] = value0;
    const Compiled c = Compile(p.Serialize(), rate);
    QVERIFY(c.ok);
    QTEST(int(c.Byte(P::kResourceModes)), "modes");
    QTEST(c.U32(P::kLimit0), "limit0");
}

// 300 MHz is the last rate that yields a block, which equals the program byte for byte; one hertz
// more gives an empty array.
void TestStateProgram::blockAbove300MHz()
{
    QByteArray program(P::kSize, '\0');
    P::Reset(reinterpret_cast<quint8 *>(program.data()));
    const auto *bytes = reinterpret_cast<const quint8 *>(program.constData());
    QCOMPARE(P::MakeBlock(bytes, 300000000), program);
    QVERIFY(P::MakeBlock(bytes, 300000001).isEmpty());
}

LUMIDEX_TEST_APPLESS_MAIN(TestStateProgram)
#include "TestStateProgram.moc"
