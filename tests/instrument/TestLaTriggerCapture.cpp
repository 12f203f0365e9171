// Logic-analyzer trigger captures at the stand-in: blocks and state
// programs built by the program's own builders land where an independent
// brute-force reference of the documented rules finds the first completion
// in the traffic.

#include "DeviceBindingFixture.h"
#include "FakeLaLabels.h"
#include "StandInControl.h"
#include "StateProgramBuilder.h"
#include "TestSuites.h"

#include "device/core/DeviceLib.h"
#include "device/core/FirmwareInfoBlock.h"
#include "instrument/TrafficDescription.h"
#include "instrument/TrafficGenerator.h"
#include "trigger/core/EventRscHandler.h"
#include "trigger/core/LaDeviceTrigBlock.h"
#include "trigger/core/LaTrigSettingBuild.h"
#include "trigger/core/MultiLevelSetting.h"
#include "trigger/core/StateProgramCompiler.h"

#include <QtTest>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// CNT: a byte counting every 16 samples; FAST toggles every sample; SLOW a
// clock of 10 samples; N a random nibble holding 8 samples.
constexpr char kTraffic[] = "counter CNT channels=0-7 every=16\n"
                            "clock FAST channel=8 period=2 high=1\n"
                            "clock SLOW channel=9 period=10 high=5\n"
                            "random N channels=16-19 hold=8\n";
// The reference functions count 10 ns to a sample as a literal (`* 10` for widths, `/ 10` for
// timers and durations), so another rate here needs those changed as well.
constexpr quint64 kRate = 100000000; // 10 ns a sample
// 2 MiB of 32 channels: 512 Ki samples. The memory holds the trigger a
// quarter in plus the fine offsets its status reports (A = 3 steps of the
// rate factor, 1 at this rate, and B = 5 samples): armed there.
constexpr quint64 kArmed = 2 * 1048576 * 8 / 32 / 4 + 3 + 5;

// One condition over channels 0-31, bit n standing for channel n. The bits in `care` must all read
// as in `value`; of the edges named in `rising` and `falling`, one is enough. With both edge masks
// zero it is a pure level.
struct Pattern
{
    quint32 value = 0, care = 0, rising = 0, falling = 0;
};

Pattern Byte(quint32 v)
{
    return {v, 0xFF, 0, 0};
}

// The value moves up to channels 16-19, where the traffic puts N: Nibble(9) is value 0x90000 under
// care 0xF0000.
Pattern Nibble(quint32 v)
{
    return {v << 16, 0xFu << 16, 0, 0};
}

// One run of the trigger: what the controller sends and the reference's
// answer for it.
struct Case
{
    // Sent byte for byte with its own size, so a block of the wrong length can be tried too.
    QByteArray block;
    // Completions to let pass: the trigger belongs to completion number passCount + 1, so 0 takes
    // the first.
    quint32 passCount = 0;
    qint32 delay = 0;
    // When empty, Arm() makes no state mode call at all.
    QByteArray stateClock;
    bool triggerInput = false;
    bool stateMode = false; // paSetStateModeEx 1 with stateClock
    // Gets the rows from the armed sample on, so rows[0] is sample kArmed, and answers with an
    // absolute sample number, or ~0 if the rows hold no completion. Tests that work out their
    // expected sample themselves leave it unset.
    std::function<quint64(const std::vector<SampleRow> &)> reference;
};

class Traffic
{
public:
    Traffic()
    {
        TrafficDescription description;
        std::string error;
        TrafficDescription::Parse(kTraffic, &description, &error);
        generator.Setup(description, kRate, &error);
    }
    // The traffic from the armed sample on, long enough for every case.
    std::vector<SampleRow> FromArmed(quint64 count = 3 << 16) const
    {
        // The default of 196,608 samples spans 48 full cycles of CNT, which repeats every 256 * 16
        // = 4096 samples. That leaves room for pass counts and for the rarer runs of the random
        // nibble.
        std::vector<SampleRow> rows(count);
        generator.Render(kArmed, count, rows.data());
        return rows;
    }

    // The state rows a clock takes (by the test's own rule), from the
    // armed state row on.
    using Takes = std::function<bool(const SampleRow &before, const SampleRow &now)>;
    // State rows are numbered from the start of the traffic, not from the armed sample, so the
    // scan begins at sample 0 and drops the first kArmed rows taken. With a row every 32 samples
    // from sample 16 on, row 131,080 lies at sample 4,194,576. `takes` has to go on matching,
    // because the loop ends only once `count` rows are collected.
    std::vector<SampleRow> StateRowsFromArmed(const Takes &takes, quint64 count = 1 << 16) const
    {
        std::vector<SampleRow> taken;
        std::vector<SampleRow> block(4096);
        SampleRow before;
        quint64 index = 0;
        for (quint64 t = 0; taken.size() < count; t += block.size()) {
            generator.Render(t, block.size(), block.data());
            for (size_t i = 0; i < block.size() && taken.size() < count; ++i) {
                // The order of the tests matters: sample 0 has no predecessor and is passed over,
                // and `index` moves on only for samples the clock takes, which makes it the state
                // row number.
                if ((t + i) > 0 && takes(before, block[i]) && index++ >= kArmed)
                    taken.push_back(block[i]);
                // Updated for every sample, taken or not, since the clock's edges lie between
                // neighbouring samples and not between neighbouring state rows.
                before = block[i];
            }
        }
        return taken;
    }

private:
    TrafficGenerator generator;
};

// Judges row i alone, with row i - 1 consulted just for edges. The value must match on the row
// where the edge arrives: for CNT = 0x37 with SLOW rising, a rise one sample before CNT reaches
// 0x37 does not count.
bool Holds(const Pattern &p, const std::vector<SampleRow> &rows, size_t i)
{
    const quint32 now = quint32(rows[i].lo);
    if ((now & p.care) != (p.value & p.care))
        return false;
    if (!p.rising && !p.falling)
        return true;
    // The first row has nothing before it, so a pattern with an edge cannot hold there, while a
    // pure level can.
    if (i == 0)
        return false;
    const quint32 before = quint32(rows[i - 1].lo);
    return (~before & now & p.rising) || (before & ~now & p.falling);
}

// --- level blocks ----------------------------------------------------------

struct Level
{
    Pattern pattern;
    int kind; // MultiLevelSetting::Kind
};

// Turns the test's levels into the bytes of a device block by way of the program's own setting
// builders. A `clockChannel` of -1 leaves the sequence clock out. Conditions are handed out from
// 15 downwards, so at most 16 levels fit.
QByteArray LevelBlock(const QVector<Level> &levels, int clockChannel = -1)
{
    LaTrigSetting s;
    EmptyTrigSetting(&s);
    QVector<MultiLevelSetting::Entry> entries;
    for (int n = 0; n < levels.size(); ++n) {
        // Conditions numbered backwards, so positions and level indices differ.
        const int condition = 15 - n;
        s.value[condition].low = levels[n].pattern.value;
        s.care[condition].low = levels[n].pattern.care;
        s.rising[condition].low = levels[n].pattern.rising;
        s.falling[condition].low = levels[n].pattern.falling;
        entries.append({levels[n].kind, condition});
    }
    MultiLevelSetting::SetHead(&s, entries);
    // The clock has two halves, one in the trigger setting and one in a StateClockSetting. Only
    // the first goes into this block; a caller that needs the second has to produce it with a
    // matching call for the same channel.
    if (clockChannel >= 0) {
        StateClockSetting clock;
        MultiLevelSetting::ApplySequenceClock(&s, &clock, MultiLevelSetting::CustomRising, clockChannel);
    }
    LaDeviceTrigBlock block;
    BuildLaTrigBlock(s, kRate, &block);
    // QByteArray copies the bytes, so the local block may go out of scope.
    return QByteArray(reinterpret_cast<const char *>(&block), sizeof block);
}

// The sequences as lists of levels, tried at every counted sample: a level
// is met at the first sample of a run of it; a Next level at any later
// counted sample, a Then level at the very next one or the sequence starts
// over; any sequence ending is a completion, after which all start over.
quint64 SequenceReference(const std::vector<SampleRow> &rows, const QVector<Level> &levels, quint32 passCount,
                          int clockChannel = -1)
{
    // An If opens a new sequence and the other kinds join the latest one, so the list must begin
    // with an If. The kinds If, Next, Then, If, Next become the sequences {0, 1, 2} and {3, 4},
    // which run side by side as alternatives.
    QVector<QVector<int>> sequences;
    for (int n = 0; n < levels.size(); ++n) {
        if (levels[n].kind == MultiLevelSetting::If)
            sequences.append(QVector<int>());
        sequences.last().append(n);
    }
    // The number of levels each sequence has met so far, which is also the position of the level
    // it waits for; 0 means not started.
    QVector<int> step(sequences.size(), 0);
    // Counted in positions of `counted`, not in samples, so that under a sequence clock "the very
    // next one" means the next clock edge.
    QVector<qint64> lastMet(sequences.size(), -1);
    // Starts out false, so a pure level that already holds at the first counted sample is taken as
    // beginning there.
    QVector<bool> wasHolding(levels.size(), false);
    std::vector<size_t> counted;
    for (size_t i = 0; i < rows.size(); ++i) {
        // With a clock, only samples at which its channel has just risen count. The first row is
        // dropped then, as its edge can't be judged.
        if (clockChannel >= 0 && !(i > 0 && !rows[i - 1].Level(clockChannel) && rows[i].Level(clockChannel)))
            continue;
        counted.push_back(i);
    }
    quint32 completions = 0;
    for (size_t k = 0; k < counted.size(); ++k) {
        // The levels are judged on the counted samples only: edges against
        // the counted sample before.
        std::vector<SampleRow> pair;
        if (k > 0)
            pair.push_back(rows[counted[k - 1]]);
        pair.push_back(rows[counted[k]]);
        QVector<bool> onset(levels.size());
        for (int n = 0; n < levels.size(); ++n) {
            const bool h = Holds(levels[n].pattern, pair, pair.size() - 1);
            // Updated for all levels before any sequence is looked at, so the early `break` after
            // a completion leaves no stale state. Because it is not cleared by a completion, a
            // level that goes on holding must end and begin again before it can be met once more.
            onset[n] = h && !wasHolding[n];
            wasHolding[n] = h;
        }
        for (int q = 0; q < sequences.size(); ++q) {
            const QVector<int> &seq = sequences[q];
            bool done = false;
            if (step[q] > 0) {
                const int n = seq[step[q]];
                const bool then = levels[n].kind == MultiLevelSetting::ThenIf;
                // A Then level met at position k - 1 accepts only position k. A Next level has no
                // such limit and waits as long as it takes.
                if (onset[n] && (!then || qint64(k) == lastMet[q] + 1)) {
                    if (++step[q] == seq.size())
                        done = true;
                    lastMet[q] = qint64(k);
                } else if (then) {
                    // Falls through to the start test below, so the sample that broke the sequence
                    // may itself be the first sample of a new attempt.
                    step[q] = 0;
                }
            }
            // Reached with step 0 only, so a sequence already under way is not restarted by its
            // first level coming round again. A sequence of a single level completes right here.
            if (!done && step[q] == 0 && onset[seq[0]]) {
                step[q] = 1;
                lastMet[q] = qint64(k);
                done = seq.size() == 1;
            }
            if (done) {
                // A completion throws away the partial progress of all the sequences, and the
                // `break` keeps those listed later from starting on this same sample. With
                // passCount 3 this happens three times before the fourth completion is returned.
                step.fill(0);
                if (++completions == passCount + 1)
                    return kArmed + counted[k];
                break;
            }
        }
    }
    return ~quint64(0);
}

// --- width and time-out ----------------------------------------------------

quint64 WidthReference(const std::vector<SampleRow> &rows, const Pattern &p, int code, quint64 t1, quint64 t2)
{
    // Measures each unbroken run of the pattern and answers with the first sample after it, as a
    // width is known only once the run is over. Code 0 is at most t1, 1 more than t1, 2 from t1 to
    // t2 with both ends included, anything else outside them. For 150 to 250 ns a run of 16
    // samples (160 ns) passes and one of 8 (80 ns) does not.
    size_t i = 0;
    while (i < rows.size()) {
        if (!Holds(p, rows, i)) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < rows.size() && Holds(p, rows, end))
            ++end;
        const quint64 w = (end - i) * 10; // ns
        const bool pass = code == 0 ? w <= t1 : code == 1 ? w > t1 : code == 2 ? (w >= t1 && w <= t2)
                                                                               : (w < t1 || w > t2);
        // A run still going at the last row has no known width, so it is not accepted.
        if (pass && end < rows.size())
            return kArmed + end;
        i = end;
    }
    return ~quint64(0);
}

quint64 TimeoutReference(const std::vector<SampleRow> &rows, const Pattern &p, quint64 timeNs)
{
    // Unlike a width, a time-out is due while the pattern still holds, so the answer lies inside
    // the run.
    size_t start = 0;
    bool in = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!Holds(p, rows, i)) {
            in = false;
            continue;
        }
        if (!in) {
            in = true;
            start = i;
        }
        // The current sample is part of the length and the limit must be exceeded: for 200 ns, 20
        // samples are not enough and the answer is the 21st, start + 20.
        if ((i - start + 1) * 10 > timeNs)
            return kArmed + i;
    }
    return ~quint64(0);
}

// --- state programs ---------------------------------------------------------

FakeLaLabels Labels()
{
    // Both the compiler and the reference resolve names through this set. StateReference() takes
    // CNT to be entry 0 and treats every other name as entry 1, so a third label or another order
    // needs a change there.
    FakeLaLabels labels;
    labels.Add("CNT", LaLabelContext::ParallelBus, {0, 1, 2, 3, 4, 5, 6, 7})
        .Add("SLOW", LaLabelContext::SingleChannel, {9});
    return labels;
}

QByteArray StateBlock(const StateProgram &program)
{
    // The handler is given the address of `labels`, so the two are declared in this order and live
    // until the compile is done.
    const FakeLaLabels labels = Labels();
    EventRscHandler events(&labels);
    QByteArray bytes(DeviceStateProgram::kSize, '\0');
    QString error;
    // Compile writes straight into the array, which is sized to kSize beforehand. A failure is
    // logged with the compiler's message, and the buffer is returned as it stands.
    if (!DeviceStateProgram::Compile(program.Serialize(), reinterpret_cast<quint8 *>(bytes.data()), kRate, events,
                                     &error))
        qWarning("%s", qPrintable(error));
    return bytes;
}

// The stored program run directly over its records: conditions on the
// labels' channels, resources as the records say.
quint64 StateReference(const std::vector<SampleRow> &rows, const StateProgram &p, quint32 passCount)
{
    const FakeLaLabels labels = Labels();
    // Branches and conditions lie in flat lists, with only counts in their owners, so running sums
    // give the start of each group. States with 1 and 2 branches start at branches 0 and 1.
    QVector<int> firstBranch;
    int b = 0;
    for (const StateRecord &s : p.states) {
        firstBranch.append(b);
        b += s.branchCount;
    }
    QVector<int> firstCondition;
    int c = 0;
    for (const BranchRecord &br : p.branches) {
        firstCondition.append(c);
        c += br.conditionCount;
    }
    // Judges one condition at row i. `res` holds the resources as the samples before left them,
    // since actions are applied only after a branch has been chosen.
    const auto condition = [&](const ConditionRecord &cond, size_t i, const quint64 *res) {
        if (cond.selector == ConditionRecord::kAnything)
            return true;
        if (cond.selector >= ConditionRecord::kResource0) {
            const int r = cond.selector - ConditionRecord::kResource0;
            const bool above = p.resources.flags & (r ? ResourceBlock::kAbove1 : ResourceBlock::kAbove0);
            // A timer's limit is stored in nanoseconds but `res` counts samples, so 500 becomes
            // 50. A counter's limit is used as it is. Both comparisons are strict: equal to the
            // limit is neither above nor below.
            const quint64 limit = p.resources.IsTimer(r) ? p.resources.value[r] / 10 : p.resources.value[r];
            return above ? res[r] > limit : res[r] < limit;
        }
        const int label = labels.labels[0].name == StateProgram::Name(cond) ? 0 : 1;
        const QVector<int> ch = labels.labels[label].channels;
        // Value 0 accepts a rise only, 1 a fall only, and any other value either edge. Row 0 has
        // no edge.
        if (cond.comparison == ConditionRecord::Edge) {
            const bool was = i > 0 && rows[i - 1].Level(ch[0]);
            const bool is = rows[i].Level(ch[0]);
            return i > 0 && ((cond.value != 1 && !was && is) || (cond.value != 0 && was && !is));
        }
        quint64 word = 0;
        for (int j = 0; j < ch.size(); ++j)
            word |= quint64(rows[i].Level(ch[j])) << j;
        // The care mask is applied to both sides, so ignored bits can't influence the greater and
        // less comparisons either.
        word &= cond.care;
        const quint64 v = cond.value & cond.care;
        switch (cond.comparison) {
        case 0:
            return word == v;
        case 1:
            return word != v;
        case 2:
            return word > v;
        default:
            return word < v;
        }
    };
    int state = 0;
    // A counter's value, or for a timer the samples it has run.
    quint64 res[2] = {0, 0};
    bool running[2] = {false, false};
    // Progress of the first branch's qualifier: `runs` counts separate stretches in which its
    // condition held, `runLength` the samples of the present one, and `held` tells whether the
    // sample before belonged to it.
    quint32 runs = 0;
    quint64 runLength = 0;
    bool held = false;
    quint32 completions = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        int taken = -1;
        const StateRecord &s = p.states[state];
        // Branches are tried in order and the first that holds is taken, so an earlier branch
        // hides later ones on the same sample.
        for (int n = 0; n < s.branchCount && taken < 0; ++n) {
            const int g = firstBranch[state] + n;
            const BranchRecord &br = p.branches[g];
            const bool all = br.flags & BranchRecord::kAnd;
            // The neutral start for each kind of join: true for AND, false for OR. That would make
            // an OR branch without conditions fail, which is why an empty branch is set to hold
            // below.
            bool holds = all;
            for (int k = 0; k < br.conditionCount; ++k) {
                const bool h = condition(p.conditions[firstCondition[g] + k], i, res);
                holds = all ? holds && h : holds || h;
            }
            if (br.conditionCount == 0)
                holds = true;
            // Only a state's first branch is qualified. A qualifier of 3 is met on the first
            // sample of the third separate run; a duration of 120 ns on the 13th sample of one
            // run, 120 / 10 + 1, the first to exceed it.
            if (n == 0 && holds && (br.qualifier > 1 || (br.flags & BranchRecord::kDuration))) {
                runs += held ? 0 : 1;
                runLength = held ? runLength + 1 : 1;
                held = true;
                const bool met = (br.flags & BranchRecord::kDuration) ? runLength == br.qualifier / 10 + 1
                                                                       : runs == br.qualifier && runLength == 1;
                if (met)
                    taken = g;
                // While the first branch's condition holds without meeting its qualifier, the
                // state stays put and its other branches are not tried.
                break;
            }
            // Closes the run when the condition fails, so its next appearance counts as a new one.
            if (n == 0)
                held = holds;
            if (holds)
                taken = g;
        }
        if (taken >= 0) {
            const BranchRecord &br = p.branches[taken];
            for (int r = 0; r < 2; ++r) {
                // Four action bits for each resource, the lower four for resource 0. Bit 4 clears,
                // 1 starts a timer or adds one, 2 stops a timer or takes one away. Clearing comes
                // first, so 0x05 restarts a timer from zero and sets a counter to 1.
                const quint64 a = br.actions >> (4 * r);
                if (a & 4)
                    res[r] = 0;
                if (p.resources.IsTimer(r)) {
                    running[r] = (a & 1) ? true : (a & 2) ? false : running[r];
                } else {
                    res[r] += (a & 1) ? 1 : 0;
                    // A counter at zero stays there, as the value is unsigned and would otherwise
                    // wrap round.
                    res[r] -= (a & 2) && res[r] ? 1 : 0;
                }
            }
            // Taking a branch drops the qualifier's progress, even when it leads back to the same
            // state. A condition that goes on holding is then seen as a fresh run on the next
            // sample.
            runs = 0;
            runLength = 0;
            held = false;
            if (br.then == BranchRecord::kTrigger) {
                if (++completions == passCount + 1)
                    return kArmed + i;
                // A completion that is let pass returns to the first state but leaves counters and
                // timers as they are.
                state = 0;
            } else {
                state = br.then;
            }
        }
        // Running timers advance after the branches, on the starting sample too. Started at sample
        // i, a timer reads 1 at i + 1, so "above 50" is first true at i + 51.
        for (int r = 0; r < 2; ++r)
            res[r] += p.resources.IsTimer(r) && running[r] ? 1 : 0;
    }
    return ~quint64(0);
}

} // namespace

// Needed for these types to serve as columns of the data tables, which hold their values as
// QVariant. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Case)
Q_DECLARE_METATYPE(QVector<Level>)
Q_DECLARE_METATYPE(Traffic::Takes)

class TestLaTriggerCapture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString())); }
    void init();
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }

    void triggersAtTheFirstCompletion_data();
    void triggersAtTheFirstCompletion();
    void misfitBlockRunsUntriggered();
    void triggerInput_data();
    void triggerInput();
    void triggerInputWithoutAnEdgeLeft();
    void stateSamplingRows_data();
    void stateSamplingRows();
    void stateClockThatNeverTakes();

private:
    // Connects, sends the case's settings and starts the capture. Gives the slot, or -1 if the
    // connection fails.
    int Arm(const Case &c);
    // `reads` status reads of a capture that must not complete.
    void ExpectWaiting(int slot, int reads);
    // Runs the capture of c to its end; its trigger must be at `expected`.
    void ExpectTrigger(const Case &c, quint64 expected);
    bool RunToEnd(int slot);

    StandInControl m_standIn;
};

// Qt Test runs this before each data row as well, so traffic that one row has extended with a
// trigger-in line is back to the plain text for the next.
void TestLaTriggerCapture::init()
{
    DeviceBindingFixture::Restore(m_standIn);
    m_standIn.configure(QStringLiteral("[device]\nmodel = 320\n"));
    QVERIFY(m_standIn.setTraffic(QLatin1String(kTraffic)));
    QVERIFY(DeviceLib::Load());
}

int TestLaTriggerCapture::Arm(const Case &c)
{
    int slot = 0;
    if (!DeviceLib::ConnectDevice(&slot, 0, 0, DeviceLib::ProductLine()))
        return -1;
    DeviceLib::paSelectProtocolEx(slot, 1300, kRate, 0);
    DeviceLib::paSetChWidth(slot, 32);
    // The clock block is also sent with mode 0: a sequence clock needs the block while the rows
    // remain timing samples. Mode 1 is what turns on state sampling.
    if (!c.stateClock.isEmpty())
        DeviceLib::paSetStateModeEx(slot, c.stateMode ? 1 : 0, c.stateClock.constData());
    DeviceLib::paSetPassCnt(slot, int32_t(c.passCount));
    DeviceLib::paSetTrigDelay(slot, c.delay);
    DeviceLib::paSetTrigIn(slot, c.triggerInput ? 1 : 0);
    DeviceLib::paSendCmd(slot, 1, c.block.constData(), int32_t(c.block.size()));
    // kArmed is worked out for exactly this setup, 2 MiB of memory over 32 channels with the
    // trigger 25 percent in. A change here or to the channel width moves the armed sample.
    DeviceLib::laSetTrigPos(slot, 2, 25);
    DeviceLib::laRun(slot);
    return slot;
}

void TestLaTriggerCapture::ExpectWaiting(int slot, int reads)
{
    // A failing QVERIFY leaves only this helper, not the test that called it, so callers check
    // QTest::currentTestFailed() before they go on.
    for (int i = 0; i < reads; ++i) {
        FirmwareInfoBlock status{};
        DeviceLib::laReadFWInfo(slot, &status, FirmwareInfoBlock::kSize);
        QVERIFY(!(status.Flags & FirmwareInfoBlock::kCaptureComplete));
    }
}

void TestLaTriggerCapture::ExpectTrigger(const Case &c, quint64 expected)
{
    const int slot = Arm(c);
    QVERIFY(slot >= 0);
    QVERIFY(RunToEnd(slot));
    quint64 sample = 0;
    QString cause;
    QVERIFY(m_standIn.triggerInfo(slot, &sample, &cause));
    // Checked before the sample, because a capture that ends without a trigger reports a sample
    // too, and that could match by chance.
    QVERIFY2(!cause.startsWith("untriggered"), qPrintable(cause));
    // Under state sampling both numbers count state rows instead of timing samples.
    QCOMPARE(sample, expected);
}

bool TestLaTriggerCapture::RunToEnd(int slot)
{
    // The bound turns a capture that never completes into a failed test instead of a hang.
    for (int i = 0; i < 200; ++i) {
        FirmwareInfoBlock status{};
        DeviceLib::laReadFWInfo(slot, &status, FirmwareInfoBlock::kSize);
        if (status.Flags & FirmwareInfoBlock::kCaptureComplete)
            return true;
    }
    return false;
}

void TestLaTriggerCapture::triggersAtTheFirstCompletion_data()
{
    QTest::addColumn<Case>("run");
    using namespace MultiLevelSetting;
    // Builds the block and the reference from the same list of levels, so the two can't drift
    // apart within a row.
    const auto levels = [](QVector<Level> l, quint32 passes = 0, qint32 delay = 0, int clock = -1) {
        Case c;
        c.block = LevelBlock(l, clock);
        c.passCount = passes;
        c.delay = delay;
        if (clock >= 0) {
            StateClockSetting s;
            LaTrigSetting unused;
            // Produces the other half of the sequence clock that LevelBlock() keeps to itself;
            // here the trigger setting is the part thrown away. `stateMode` stays false, so the
            // capture still records every sample.
            ApplySequenceClock(&unused, &s, CustomRising, clock);
            c.stateClock = QByteArray(reinterpret_cast<const char *>(&s), sizeof s);
        }
        // Captured by value, because the stored row runs this long after the arguments are gone.
        c.reference = [l, passes, delay, clock](const std::vector<SampleRow> &rows) {
            return SequenceReference(rows, l, passes, clock) + quint64(delay);
        };
        return c;
    };
    // CNT stays at 0x37 for 16 samples and SLOW rises every 10, so each visit to the value brings
    // one or two matches. A pass count may therefore be used up within fewer visits than its
    // number suggests.
    Pattern edge = Byte(0x37);
    edge.rising = 1u << 9;
    QTest::newRow("edge") << levels({{edge, If}});
    QTest::newRow("pass count 3") << levels({{edge, If}}, 3);
    QTest::newRow("delay") << levels({{edge, If}}, 0, 25);
    Pattern low = Byte(0x20);
    low.care |= 1u << 8; // FAST low
    const Pattern fastHigh{1u << 8, 1u << 8, 0, 0};
    QTest::newRow("Next, Then, OR") << levels(
        {{Byte(0x10), If}, {low, NextIf}, {fastHigh, ThenIf}, {Byte(0x55), If}, {Nibble(9), NextIf}});
    // Completes only on a visit where SLOW rises once during 0x30. With two rises there, the
    // second finds no 0x31 and the Then level sends the sequence back to its start.
    QTest::newRow("sequence clock") << levels({{Byte(0x30), If}, {Byte(0x31), ThenIf}}, 0, 0, 9);

    // Type 0 and the quick environment's block.
    {
        Case c;
        LaTrigSetting s;
        ResetTrigSettingBlock(&s);
        LaDeviceTrigBlock block;
        BuildLaTrigBlock(s, kRate, &block);
        c.block = QByteArray(reinterpret_cast<const char *>(&block), sizeof block);
        c.reference = [](const std::vector<SampleRow> &) { return kArmed; };
        // The row stores a copy, so `c`, `s` and `block` can be filled again for the next one.
        QTest::newRow("type 0 at once") << c;
        QuickEnvironmentTrigSetting(&s);
        BuildLaTrigBlock(s, kRate, &block);
        c.block = QByteArray(reinterpret_cast<const char *>(&block), sizeof block);
        c.reference = [](const std::vector<SampleRow> &rows) {
            // Begins at 1, as a rise needs a sample before it.
            for (size_t i = 1; i < rows.size(); ++i) {
                if (!rows[i - 1].Level(0) && rows[i].Level(0))
                    return kArmed + i;
            }
            return ~quint64(0);
        };
        QTest::newRow("quick environment") << c;
    }

    // Widths of the nibble's runs (multiples of 80 ns).
    const struct
    {
        const char *name;
        int condition;
        quint64 t1, t2;
    } widths[] = {{"Time =", 0, 160, 0},        {"Time !=", 1, 80, 0},  {"Time >", 2, 200, 0},
                  {"Time <=", 3, 80, 0},        {"between", 4, 150, 250}, {"outside", 5, 100, 500}};
    for (const auto &w : widths) {
        const WidthChoice choice = WidthConditionChoice(w.condition);
        // Conditions that send a single time pass it in both places. With equal bounds, code 2
        // accepts exactly that width: 160 ns is 16 samples.
        const quint64 t2 = choice.sendsT2 ? w.t2 : w.t1;
        LaTrigSetting s;
        LaLevelMasks masks = LabelValueMasks({16, 17, 18, 19}, 6);
        QVERIFY(BuildWidthTrigSetting(&s, masks, w.t1, t2, kRate, choice.code));
        LaDeviceTrigBlock block;
        BuildLaTrigBlock(s, kRate, &block);
        Case c;
        c.block = QByteArray(reinterpret_cast<const char *>(&block), sizeof block);
        const int code = int(choice.code);
        const quint64 t1 = w.t1;
        c.reference = [code, t1, t2](const std::vector<SampleRow> &rows) {
            return WidthReference(rows, Nibble(6), code, t1, t2);
        };
        QTest::newRow(w.name) << c;
    }
    {
        LaTrigSetting s;
        // The nibble is drawn anew every 8 samples, so exceeding 200 ns takes the value 3 at least
        // three times in a row.
        QVERIFY(BuildTimeoutTrigSetting(&s, LabelValueMasks({16, 17, 18, 19}, 3), 200, kRate));
        LaDeviceTrigBlock block;
        BuildLaTrigBlock(s, kRate, &block);
        Case c;
        c.block = QByteArray(reinterpret_cast<const char *>(&block), sizeof block);
        c.reference = [](const std::vector<SampleRow> &rows) { return TimeoutReference(rows, Nibble(3), 200); };
        QTest::newRow("time-out") << c;
    }

    const auto state = [](const StateProgram &p, quint32 passes = 0) {
        Case c;
        c.block = StateBlock(p);
        c.passCount = passes;
        c.reference = [p, passes](const std::vector<SampleRow> &rows) { return StateReference(rows, p, passes); };
        return c;
    };
    StateProgramBuilder qualified;
    // The third separate run of 0x40 is asked for. CNT comes back to a value every 4096 samples,
    // so it begins 8192 samples after the first.
    qualified.State().Branch(0, 1, 0, 3).Condition("CNT", 0, 0x40, 0xFF);
    qualified.State().Branch(0, 4096).Condition("SLOW", 4, 0, 0).Branch(2, 1).Condition("", 0, 0, 0, 65536);
    QTest::newRow("state machine with qualifier") << state(qualified.program);
    StateProgramBuilder present;
    // Values above 0xF0 last 15 * 16 = 240 samples. The first completion restarts the measurement,
    // so the one asked for by pass count 1 follows 13 samples later in the same stretch.
    present.State().Branch(0, 4096, BranchRecord::kDuration, 120).Condition("CNT", 2, 0xF0, 0xFF);
    QTest::newRow("present longer") << state(present.program, 1);
    StateProgramBuilder counter;
    // The counting branch comes first and is taken on each sample of 0x10, which hides the limit
    // test even after the count has passed 2. The trigger thus falls on the first sample of 0x11.
    counter.State().Branch(0, 0, 0, 1, 0x01).Condition("CNT", 0, 0x10, 0xFF);
    counter.Branch(1, 4096).Condition("", 0, 0, 0, ConditionRecord::kResource0);
    counter.program.resources.value[0] = 2;
    counter.program.resources.flags = ResourceBlock::kAbove0;
    QTest::newRow("counter") << state(counter.program);
    StateProgramBuilder timer;
    // Clears and starts the timer on the first sample of 0x22 and moves on, so the trigger is due
    // 51 samples later.
    timer.State().Branch(0, 1, 0, 1, 0x01 | 0x04).Condition("CNT", 0, 0x22, 0xFF);
    timer.State().Branch(0, 4096).Condition("", 0, 0, 0, ConditionRecord::kResource0);
    timer.program.resources.value[0] = 500; // ns: 50 samples
    timer.program.resources.flags = ResourceBlock::kTimer0 | ResourceBlock::kAbove0;
    QTest::newRow("timer") << state(timer.program);
}

void TestLaTriggerCapture::triggersAtTheFirstCompletion()
{
    QFETCH(Case, run);
    // Shared by all rows; rendering leaves it unchanged, so it needs setting up just once.
    static const Traffic traffic;
    const quint64 expected = run.reference(traffic.FromArmed());
    // ~0 is the references' sign for "none". Without this check a row whose traffic never
    // completes would fail later with a misleading sample number.
    QVERIFY2(expected != ~quint64(0), "the reference finds no completion in the traffic");
    ExpectTrigger(run, expected);
}

void TestLaTriggerCapture::misfitBlockRunsUntriggered()
{
    Case c;
    // All-zero bytes of a length that fits neither kind of block. The capture is expected to run
    // to its end all the same, with the armed sample reported as its position.
    c.block = QByteArray(100, '\0');
    const int slot = Arm(c);
    QVERIFY(slot >= 0);
    QVERIFY(RunToEnd(slot));
    quint64 sample = 0;
    QString cause;
    QVERIFY(m_standIn.triggerInfo(slot, &sample, &cause));
    QCOMPARE(sample, kArmed);
    QVERIFY2(cause.contains("neither 412 nor 2724"), qPrintable(cause));
}

void TestLaTriggerCapture::triggerInput_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<quint32>("passCount");
    QTest::addColumn<qint32>("delay");
    QTest::addColumn<quint64>("expected");

    // A block that would trigger on channel 0's first rise: the input
    // ignores it, a misfit block too.
    Pattern rise;
    rise.rising = 1;
    const QByteArray edge = LevelBlock({{rise, MultiLevelSetting::If}});
    // 131,080, so the fixed pulses at 133,000 and above come after arming and those at 1000-2000
    // before it.
    const quint64 a = kArmed;
    QTest::newRow("first pulse after arming") << "pulses=140000-140010" << edge << 0u << 0 << quint64(140000);
    QTest::newRow("pulses before arming do not count")
        << "pulses=1000-2000,150000-150005" << edge << 0u << 0 << quint64(150000);
    QTest::newRow("high across the arming: its edge came earlier")
        << QString("pulses=%1-%2,133000-133001").arg(a - 10).arg(a + 10) << edge << 0u << 0 << quint64(133000);
    // The armed sample itself counts: an edge exactly there triggers, where one 10 samples earlier
    // does not.
    QTest::newRow("edge at the armed sample") << QString("pulses=%1-%2").arg(a).arg(a + 1) << edge << 0u << 0 << a;
    QTest::newRow("delay added") << "pulses=140000-140010" << edge << 0u << 50 << quint64(140050);
    QTest::newRow("pass count not applied") << "pulses=140000-140010,140100-140200" << edge << 3u << 0
                                            << quint64(140000);
    QTest::newRow("misfit block not read") << "pulses=140000-140010" << QByteArray(100, '\0') << 0u << 0
                                           << quint64(140000);
    // Far beyond the armed sample, at 3,276,815, so the search has to carry on over many samples
    // without losing its place.
    QTest::newRow("edge several slices on") << QString("pulses=%1-%2").arg(a + 3 * 1048576 + 7).arg(a + 3 * 1048576 + 9)
                                            << edge << 0u << 0 << quint64(a + 3 * 1048576 + 7);
    QTest::newRow("no line: at once") << QString() << edge << 0u << 0 << a;
    QTest::newRow("no line, delay") << QString() << edge << 0u << 20 << a + 20;
}

void TestLaTriggerCapture::triggerInput()
{
    QFETCH(QString, line);
    QFETCH(QByteArray, block);
    QFETCH(quint32, passCount);
    QFETCH(qint32, delay);
    QFETCH(quint64, expected);
    QString traffic = QLatin1String(kTraffic);
    if (!line.isEmpty())
        traffic += "trigger-in EXT " + line + "\n";
    // Replaces the traffic set by init() and has to come before Arm(), which starts the capture.
    QVERIFY(m_standIn.setTraffic(traffic));
    Case c;
    c.block = block;
    c.passCount = passCount;
    c.delay = delay;
    c.triggerInput = true;
    ExpectTrigger(c, expected);
}

void TestLaTriggerCapture::triggerInputWithoutAnEdgeLeft()
{
    // The one pulse is over long before the armed sample 131,080, so no edge is left to wait for.
    QVERIFY(m_standIn.setTraffic(QLatin1String(kTraffic) + QStringLiteral("trigger-in EXT pulses=10-20\n")));
    Case c;
    c.block = QByteArray(100, '\0');
    c.triggerInput = true;
    const int slot = Arm(c);
    QVERIFY(slot >= 0);
    ExpectWaiting(slot, 20);
    if (QTest::currentTestFailed())
        return;
    // No trigger exists yet, so the query must fail; the outputs are not wanted here.
    QVERIFY(!m_standIn.triggerInfo(slot, nullptr, nullptr));
    // The user's forced trigger still ends it.
    DeviceLib::laSetTrigState(slot, 1);
    QVERIFY(RunToEnd(slot));
    QString cause;
    QVERIFY(m_standIn.triggerInfo(slot, nullptr, &cause));
    QCOMPARE(cause, QStringLiteral("forced"));
}

namespace {

// A state clock block: clocks rising / falling / without an edge (bit u of
// bytes 0-2), A's may-be-1 and may-be-0 masks, B's.
QByteArray ClockBlock(quint8 rising, quint8 falling, quint8 always, quint64 a1 = ~0ull, quint64 a0 = ~0ull,
                      quint64 b1 = 0, quint64 b0 = 0)
{
    // 36 bytes: three bytes of clock bits, one left zero, then four 64-bit masks from offset 4. A
    // line passes a qualifier if the mask for the level it reads has its bit set. By default A
    // lets everything through and B, with both masks empty, nothing.
    QByteArray block(36, '\0');
    block[0] = char(rising);
    block[1] = char(falling);
    block[2] = char(always);
    const quint64 masks[] = {a1, a0, b1, b0};
    std::memcpy(block.data() + 4, masks, sizeof masks);
    return block;
}

bool Bit(const SampleRow &row, int channel)
{
    return (row.lo >> channel) & 1;
}

} // namespace

void TestLaTriggerCapture::stateSamplingRows_data()
{
    QTest::addColumn<QByteArray>("clock");
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QString>("line");
    QTest::addColumn<quint32>("passCount");
    QTest::addColumn<qint32>("delay");
    QTest::addColumn<QVector<Level>>("levels");
    QTest::addColumn<bool>("timingRows");
    using Takes = Traffic::Takes;
    QTest::addColumn<Takes>("takes");

    using namespace MultiLevelSetting;
    // CK0 is CNT's bit 0: it rises at every odd count, falls at every even.
    const Takes ck0Rising = [](const SampleRow &b, const SampleRow &n) { return !Bit(b, 0) && Bit(n, 0); };
    const Takes ck0Falling = [](const SampleRow &b, const SampleRow &n) { return Bit(b, 0) && !Bit(n, 0); };
    // CK0 rises on odd counts only, so rows taken on that edge never show an even value; the
    // levels used with it must be odd.
    const QVector<Level> odd37{{Byte(0x37), If}};
    const QVector<Level> sequence{{Byte(0x35), If}, {Byte(0x37), ThenIf}};
    const QByteArray ones = ClockBlock(1, 0, 0);
    auto block = [](const QVector<Level> &l) { return LevelBlock(l); };

    QTest::newRow("CK0 rising") << ones << block(odd37) << QString() << 0u << 0 << odd37 << false << ck0Rising;
    // Then: the very next state row, which is two counts on.
    QTest::newRow("Then on the next state row")
        << ones << block(sequence) << QString() << 0u << 0 << sequence << false << ck0Rising;
    // 0x37 turns up in one of the 128 state rows of each CNT cycle, so the third completion lies
    // 256 rows after the first.
    QTest::newRow("pass count counts state rows")
        << ones << block(odd37) << QString() << 2u << 0 << odd37 << false << ck0Rising;
    QTest::newRow("delay counts state rows")
        << ones << block(odd37) << QString() << 0u << 7 << odd37 << false << ck0Rising;
    // Line 1 may not read 0: even counts 2, 6, 10, ...
    const QVector<Level> even36{{Byte(0x36), If}};
    QTest::newRow("CK0 falling, line 1 = 1")
        << ClockBlock(0, 1, 0, ~0ull, ~0ull & ~2ull) << block(even36) << QString() << 0u << 0 << even36 << false
        << Takes([](const SampleRow &b, const SampleRow &n) { return Bit(b, 0) && !Bit(n, 0) && Bit(n, 1); });
    // A wants line 1 = 1, B line 2 = 0 (bit 0's own cell X in both).
    const QVector<Level> byte32{{Byte(0x32), If}};
    QTest::newRow("either edge, A or B")
        << ClockBlock(1, 1, 0, ~0ull, ~0ull & ~2ull, 0xFBull, 0xFFull) << block(byte32) << QString() << 0u << 0
        << byte32 << false << Takes([](const SampleRow &b, const SampleRow &n) {
               return Bit(b, 0) != Bit(n, 0) && (Bit(n, 1) || !Bit(n, 2));
           });
    // Record while CK0 = 1: every sample of the odd counts.
    QTest::newRow("CK0 = 1 without an edge")
        << ClockBlock(0, 0, 1, ~0ull & ~0ull, ~0ull & ~1ull) << block(odd37) << QString() << 0u << 0 << odd37 << false
        << Takes([](const SampleRow &, const SampleRow &n) { return Bit(n, 0); });
    // Clock 3 (CNT bit 3) rising, clock 0's byte all set but its edge bits clear.
    QTest::newRow("CK3 rising") << ClockBlock(8, 0, 0) << block({{Byte(0x38), If}}) << QString() << 0u << 0
                                << QVector<Level>{{Byte(0x38), If}} << false
                                << Takes([](const SampleRow &b, const SampleRow &n) { return !Bit(b, 3) && Bit(n, 3); });
    // The input's edge at traffic sample 8,000,003: CK0 rises every 32
    // samples from sample 16 on, so the first state row at or after it is
    // row 250,000 (sample 8,000,016).
    QTest::newRow("trigger input") << ones << block(odd37) << QStringLiteral("pulses=8000003-8000100") << 0u << 0
                                   << QVector<Level>() << false << ck0Rising;
    // A level block with its sequence clock takes the clock block as its
    // own: timing rows.
    QTest::newRow("sequence clock keeps timing rows")
        << ones << LevelBlock(odd37, 9) << QString() << 0u << 0 << odd37 << true << ck0Rising;
}

void TestLaTriggerCapture::stateSamplingRows()
{
    QFETCH(QByteArray, clock);
    QFETCH(QByteArray, block);
    QFETCH(QString, line);
    QFETCH(quint32, passCount);
    QFETCH(qint32, delay);
    QFETCH(QVector<Level>, levels);
    QFETCH(bool, timingRows);
    QFETCH(Traffic::Takes, takes);
    static const Traffic traffic;
    quint64 expected = 0;
    if (!line.isEmpty()) {
        QVERIFY(m_standIn.setTraffic(QLatin1String(kTraffic) + "trigger-in EXT " + line + "\n"));
        // Row 250,000 is worked out by hand for the pulse in the data table; another pulse
        // position there needs a new number here.
        expected = 250000 + quint64(delay);
    } else if (timingRows) {
        // Channel 9 has to be the channel the row's block was built with.
        expected = SequenceReference(traffic.FromArmed(), levels, passCount, 9) + quint64(delay);
    } else {
        // The rows passed in are already the ones the clock took, so no clock is applied again,
        // and the answer is a state row number.
        expected = SequenceReference(traffic.StateRowsFromArmed(takes), levels, passCount, -1);
        QVERIFY2(expected != ~quint64(0), "the reference finds no completion in the state rows");
        // Added only after the check, since adding to ~0 would wrap to a small number that looks
        // valid.
        expected += quint64(delay);
    }
    Case c;
    c.block = block;
    c.passCount = passCount;
    c.delay = delay;
    c.stateClock = clock;
    // Set for the timing row as well: there the block's own sequence clock, not the mode, is what
    // keeps the timing samples.
    c.stateMode = true;
    c.triggerInput = !line.isEmpty();
    ExpectTrigger(c, expected);
}

void TestLaTriggerCapture::stateClockThatNeverTakes()
{
    // CK0's qualifier lets line 0 read neither 0 nor 1.
    Case c;
    c.block = LevelBlock({{Byte(0x37), MultiLevelSetting::If}});
    c.stateClock = ClockBlock(1, 0, 0, ~0ull & ~1ull, ~0ull & ~1ull);
    c.stateMode = true;
    const int slot = Arm(c);
    QVERIFY(slot >= 0);
    ExpectWaiting(slot, 5);
    if (QTest::currentTestFailed())
        return;
    // With no state rows there is nothing for a trigger to match, so only forcing it can end the
    // capture.
    DeviceLib::laSetTrigState(slot, 1);
    QVERIFY(RunToEnd(slot));
    // The memory is still delivered whole.
    std::vector<char> memory(2 * 1048576);
    // The return value is the number of bytes read, expected to be the full 2 MiB although the
    // clock took no row.
    QCOMPARE(DeviceLib::laRead(slot, memory.data(), quint32(memory.size())), int32_t(memory.size()));
}

LUMIDEX_TEST_APPLESS_MAIN(TestLaTriggerCapture)
#include "TestLaTriggerCapture.moc"
