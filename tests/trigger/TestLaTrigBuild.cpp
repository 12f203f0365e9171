// The blocks the single-level, time-out and pulse-width dialogs build, and
// the time, delay and value texts they read.

#include "PackedField.h"
#include "TestSuites.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/core/LaDeviceTrigBlock.h"
#include "trigger/core/LaTrigDialogState.h"
#include "trigger/core/LaTrigSettingBuild.h"

#include <QtTest>

#include <cstring>

// Runs the functions beneath the trigger dialogs without opening one: label values turned into
// channel masks, times turned into period counts, and field texts turned into numbers. The
// table-driven slots take their rows from the slot of the same name ending in _data, and QTEST
// compares with the column it names. Builder tests start from a setting full of junk bytes, so a
// field the builder leaves alone shows up as a wrong value. Refusal tests compare the whole
// setting with a copy taken before the call, because a refused build must leave the caller's
// setting as it was.
Q_DECLARE_METATYPE(QVector<int>)

namespace {

// Gives a setting whose bytes are all the given one. Neither zero nor all ones is used by the
// callers, so a field that must end up 0 or 0xFFFFFFFF has to be written by the builder.
LaTrigSetting Filled(quint8 byte)
{
    LaTrigSetting s;
    std::memset(&s, byte, sizeof s);
    return s;
}

// Compares raw bytes rather than fields, so a change anywhere in the setting counts as a
// difference.
bool Same(const LaTrigSetting &a, const LaTrigSetting &b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

// The slots share no members: each one builds its own setting or buffer, so they can run alone and
// in any order.
class TestLaTrigBuild : public QObject
{
    Q_OBJECT

private slots:
    void labelMasks_data();
    void labelMasks();
    void timeout_data();
    void timeout();
    void timeoutRefused_data();
    void timeoutRefused();
    void width_data();
    void width();
    void widthRefused();
    void timeFields_data();
    void timeFields();
    void delayShown_data();
    void delayShown();
    void hexValue_data();
    void hexValue();
    void dialogStateNames();
};

// The value's bit i goes to the channel at position i of the list, and the care mask gets a bit
// for each usable channel whatever the value's bit is. Channels 0 to 63 lie in the low word, 64 to
// 127 in the high word.
void TestLaTrigBuild::labelMasks_data()
{
    QTest::addColumn<QVector<int>>("channels");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<quint64>("valueLow");
    QTest::addColumn<quint64>("valueHigh");
    QTest::addColumn<quint64>("careLow");
    QTest::addColumn<quint64>("careHigh");
    // 0xA over a 4-channel label: its channels 1 and 3 high.
    QTest::newRow("four channels") << QVector<int>{0, 1, 2, 3} << qint64(0xA) << quint64(0xA) << quint64(0)
                                   << quint64(0xF) << quint64(0);
    // The label's first channel holds the value's least significant bit,
    // wherever it lies.
    QTest::newRow("reversed") << QVector<int>{7, 6} << qint64(1) << quint64(0x80) << quint64(0) << quint64(0xC0)
                              << quint64(0);
    // Channel 100 is bit 100 - 64 = 36 of the high word. The value 3 sets both channels, so value
    // and care are equal.
    QTest::newRow("upper word") << QVector<int>{64, 100} << qint64(3) << quint64(0)
                                << quint64((1ull << 0) | (1ull << 36)) << quint64(0)
                                << quint64((1ull << 0) | (1ull << 36));
    // A negative value's sign reaches channels past the 32nd.
    QTest::newRow("sign widened") << QVector<int>{0, 40} << qint64(-1) << quint64(1 | (1ull << 40)) << quint64(0)
                                  << quint64(1 | (1ull << 40)) << quint64(0);
    // Oscilloscope channels (from 4096) and negative numbers have no bit:
    // they are skipped, the others keep theirs.
    QTest::newRow("outside 0-127") << QVector<int>{4096, 2, -1, 128} << qint64(0xF) << quint64(0x4) << quint64(0)
                                   << quint64(0x4) << quint64(0);
    // With no channels the care mask is empty too, so the value 5 leaves no trace in the result.
    QTest::newRow("no label") << QVector<int>{} << qint64(5) << quint64(0) << quint64(0) << quint64(0)
                              << quint64(0);
}

void TestLaTrigBuild::labelMasks()
{
    QFETCH(QVector<int>, channels);
    QFETCH(qint64, value);
    const LaLevelMasks m = LabelValueMasks(channels, value);
    QTEST(Packed(m.value.low), "valueLow");
    QTEST(Packed(m.value.high), "valueHigh");
    QTEST(Packed(m.care.low), "careLow");
    QTEST(Packed(m.care.high), "careHigh");
}

// The expected counts are the time in periods, cut into pieces of at most 2^31, one piece per
// level from level 1 on. 10000 ns at 200 MHz is 10000 / 5 = 2000 periods, which fits level 1. The
// end bit is that of the last level used, so one counted level gives 1 << 1 = 2.
void TestLaTrigBuild::timeout_data()
{
    QTest::addColumn<quint64>("timeNs");
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<QVector<quint32>>("counts"); // levels 1..k
    QTest::addColumn<int>("endBits");
    QTest::newRow("10 us at 200 MHz") << quint64(10000) << quint64(200000000) << QVector<quint32>{2000} << 2;
    // 1 GHz counts in 4 ns (250 MHz), 1.2 GHz in 3 ns (300 MHz).
    QTest::newRow("1 GHz") << quint64(10000) << quint64(250000000) << QVector<quint32>{2500} << 2;
    // 10000 / 3 is 3333.3, and the fraction of a period is dropped. The rate column holds the
    // counting rate, not the sample rate in the row's name.
    QTest::newRow("1.2 GHz") << quint64(10000) << quint64(300000000) << QVector<quint32>{3333} << 2;
    // 2^31 periods of 5 ns still fit one level; the next row has one period more and spills a
    // count of 1 into level 2, which moves the end bit to 1 << 2 = 4.
    QTest::newRow("exactly 2^31") << quint64(2147483648ull * 5) << quint64(200000000)
                                  << QVector<quint32>{0x80000000u} << 2;
    QTest::newRow("2^31 + 1") << quint64(2147483649ull * 5) << quint64(200000000)
                              << QVector<quint32>{0x80000000u, 1} << 4;
    // Shorter than one period: only level 0, yet the end bit is level 1's.
    QTest::newRow("under a period") << quint64(4) << quint64(200000000) << QVector<quint32>{} << 2;
    // The longest time that fits: levels 1 to 15 are full and the end bit is bit 15. One more
    // period is refused, see timeoutRefused_data.
    QTest::newRow("15 full levels") << quint64(15 * 2147483648ull * 5) << quint64(200000000)
                                    << QVector<quint32>(15, 0x80000000u) << (1 << 15);
}

// Checks the whole chain of levels: level 0 matches the inverse of the label's value, the counted
// levels match the value itself, and the levels after them must be cleared.
void TestLaTrigBuild::timeout()
{
    QFETCH(quint64, timeNs);
    QFETCH(quint64, rate);
    QFETCH(QVector<quint32>, counts);
    // A 4-channel label with 0xA: level 0 the inverse, the others the value.
    const LaLevelMasks masks = LabelValueMasks({0, 1, 2, 3}, 0xA);
    LaTrigSetting s = Filled(0x5A);
    QVERIFY(BuildTimeoutTrigSetting(&s, masks, timeNs, rate));
    QCOMPARE(Packed(s.levelWord[0]), quint16(1));
    // The inverse is taken within the care mask: ~0xA over four channels is 0x5, with no bits set
    // outside the label.
    QCOMPARE(Packed(s.value[0].low), quint64(0x5));
    QCOMPARE(Packed(s.care[0].low), quint64(0xF));
    QCOMPARE(Packed(s.sequenceStart), quint16(1));
    QCOMPARE(Packed(s.thenBits), quint16(1));
    QCOMPARE(Packed(s.timeoutWord), quint16(1));
    // The cast gives the actual value the type of the int column, which QTEST needs for its
    // comparison.
    QTEST(Packed(int(s.sequenceEnd)), "endBits");
    // Bit 63 alone: the width condition in bits 61 and 62 and the width time below them must be
    // clear in a time-out setting.
    QCOMPARE(Packed(s.widthWord1), quint64(0x8000000000000000ull));
    // Levels beyond the counts get an empty word, empty masks and a count of all ones. For the row
    // under a period that includes level 1, although the end bit names it.
    for (int level = 1; level < 16; ++level) {
        const bool written = level <= counts.size();
        QCOMPARE(Packed(s.levelWord[level]), quint16(written ? 1u << level : 0));
        QCOMPARE(Packed(s.levelCount[level]), written ? counts[level - 1] : 0xFFFFFFFFu);
        QCOMPARE(Packed(s.value[level].low), quint64(written ? 0xA : 0));
        QCOMPARE(Packed(s.care[level].low), quint64(written ? 0xF : 0));
    }
    // Level 0 carries no count, so its field holds the same all ones as an unused level.
    QCOMPARE(Packed(s.levelCount[0]), 0xFFFFFFFFu);
}

// Both rows must make the builder return false, one for a time that is too long and one for a
// missing rate.
void TestLaTrigBuild::timeoutRefused_data()
{
    QTest::addColumn<quint64>("timeNs");
    QTest::addColumn<quint64>("rate");
    // One period beyond the row with 15 full levels. It would need a sixteenth counted level, and
    // level 0 is taken by the inverse pattern.
    QTest::newRow("past 15 x 2^31 periods") << quint64((15 * 2147483648ull + 1) * 5) << quint64(200000000);
    // No sample rate yet: no period to count in; the setting stays.
    QTest::newRow("rate 0") << quint64(10000) << quint64(0);
}

// The return value is the caller's sign of a refusal; the byte comparison shows that the builder
// did not write part of the setting before giving up.
void TestLaTrigBuild::timeoutRefused()
{
    QFETCH(quint64, timeNs);
    QFETCH(quint64, rate);
    LaTrigSetting s = Filled(0x33);
    const LaTrigSetting before = s;
    QVERIFY(!BuildTimeoutTrigSetting(&s, LabelValueMasks({0}, 1), timeNs, rate));
    QVERIFY(Same(s, before));
}

// Word 1 is the condition code from bit 61 up with T1 in periods below it, and word 2 is T2 in
// periods. The condition column is the index in the dialog's list, which differs from the code:
// index 0 gives code 2, index 3 gives code 0.
void TestLaTrigBuild::width_data()
{
    QTest::addColumn<int>("condition");
    QTest::addColumn<quint64>("t1");
    QTest::addColumn<quint64>("t2");
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<quint64>("word1");
    QTest::addColumn<quint64>("word2");
    // The codes already shifted to their place in word 1. Code 0 needs no constant, as it adds
    // nothing to the time.
    const quint64 c2 = 2ull << 61, c3 = 3ull << 61, c1 = 1ull << 61;
    // 1000 ns / 5 ns = 200 periods in both words. The T2 of 7777 ns would give 1555, so it would
    // be noticed if it were sent.
    QTest::newRow("Time = 1 us at 200 MHz") << 0 << quint64(1000) << quint64(7777) << quint64(200000000)
                                            << (c2 | 200) << quint64(200);
    QTest::newRow("Time != sends T1 twice") << 1 << quint64(1000) << quint64(7777) << quint64(200000000)
                                            << (c3 | 200) << quint64(200);
    QTest::newRow("Time >") << 2 << quint64(1000) << quint64(0) << quint64(200000000) << (c1 | 200)
                            << quint64(200);
    // Code 0 leaves the bare time in word 1. The 50000 ns of T2 would show as 10000 in word 2.
    QTest::newRow("Time <= ignores T2") << 3 << quint64(1000) << quint64(50000) << quint64(200000000)
                                        << quint64(200) << quint64(200);
    // Conditions 4 and 5 are the ones that send T2: here 2000 ns / 5 ns = 400.
    QTest::newRow("between") << 4 << quint64(1000) << quint64(2000) << quint64(200000000) << (c2 | 200)
                             << quint64(400);
    QTest::newRow("outside at 100 MHz") << 5 << quint64(1000) << quint64(2000) << quint64(100000000)
                                        << (c3 | 100) << quint64(200);
    // 3 ns steps at 300 MHz, truncating.
    QTest::newRow("300 MHz truncates") << 4 << quint64(1000) << quint64(1001) << quint64(300000000)
                                       << (c2 | 333) << quint64(333);
    // The largest T1 that is accepted, 2^36 - 1 periods of 5 ns. T2 is 0 here, so the builder also
    // takes a T2 below T1.
    QTest::newRow("36-bit limit") << 4 << quint64(0xFFFFFFFFFull * 5) << quint64(0) << quint64(200000000)
                                  << (c2 | 0xFFFFFFFFFull) << quint64(0);
}

// Goes the way from the list index through WidthConditionChoice to the built setting, and then on
// to the device block.
void TestLaTrigBuild::width()
{
    QFETCH(int, condition);
    QFETCH(quint64, t1);
    QFETCH(quint64, t2);
    QFETCH(quint64, rate);
    const WidthChoice choice = WidthConditionChoice(condition);
    LaTrigSetting s = Filled(0x77);
    // The builder does not know which conditions use T2. The caller decides by sendsT2 and passes
    // T1 a second time when the condition has one time.
    QVERIFY(BuildWidthTrigSetting(&s, LabelValueMasks({5}, 1), t1, choice.sendsT2 ? t2 : t1, rate, choice.code));
    QTEST(Packed(s.widthWord1), "word1");
    QTEST(Packed(s.widthWord2), "word2");
    QCOMPARE(Packed(s.levelWord[0]), quint16(1));
    QCOMPARE(Packed(s.levelWord[1]), quint16(0));
    QCOMPARE(Packed(s.sequenceStart), quint16(1));
    // Unlike a time-out setting, a width setting has no end bit, no then bit and no time-out word;
    // with the 0x77 fill these zeros must be written.
    QCOMPARE(Packed(s.sequenceEnd), quint16(0));
    QCOMPARE(Packed(s.thenBits), quint16(0));
    QCOMPARE(Packed(s.timeoutWord), quint16(0));
    QCOMPARE(Packed(s.value[0].low), quint64(1) << 5);
    QCOMPARE(Packed(s.care[0].low), quint64(1) << 5);
    QCOMPARE(Packed(s.levelCount[0]), 0xFFFFFFFFu);
    // The block takes the head unchanged.
    LaDeviceTrigBlock block;
    // The width words lie in the head, so the periods counted above reach the block as they are,
    // even though a rate is passed again here.
    BuildLaTrigBlock(s, rate, &block);
    QCOMPARE(std::memcmp(block.head, &s, LaTrigSetting::kHeadSize), 0);
}

// T1 and T2 are checked against the 36-bit limit separately. Each of the first two calls puts one
// of them at 2^36 periods, one more than the count accepted in width_data, and leaves the other at
// 0.
void TestLaTrigBuild::widthRefused()
{
    LaTrigSetting s = Filled(0x11);
    const LaTrigSetting before = s;
    QVERIFY(!BuildWidthTrigSetting(&s, {}, (0xFFFFFFFFFull + 1) * 5, 0, 200000000, 2));
    QVERIFY(!BuildWidthTrigSetting(&s, {}, 0, (0xFFFFFFFFFull + 1) * 5, 200000000, 2));
    QVERIFY(!BuildWidthTrigSetting(&s, {}, 1000, 1000, 0, 2)); // no rate: nothing built
    QVERIFY(Same(s, before));
}

// Units count from 1 here: 1 is ns, 2 is us, 4 is s. The number column tells a text that reads as
// 0 from one that is not a number.
void TestLaTrigBuild::timeFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("unit");
    QTest::addColumn<quint64>("ns");
    QTest::addColumn<bool>("number");
    // Exact decimals: 1.001 us is 1001 ns, not 1000.9999 truncated.
    QTest::newRow("1.001 us") << "1.001" << 2 << quint64(1001) << true;
    QTest::newRow("0.3 us") << "0.3" << 2 << quint64(300) << true;
    QTest::newRow("12.345 us") << "12.345" << 2 << quint64(12345) << true;
    QTest::newRow("1.5 ns truncates") << "1.5" << 1 << quint64(1) << true;
    // 10^11 ns needs more than 32 bits.
    QTest::newRow("100 s") << "100" << 4 << quint64(100000000000ull) << true;
    QTest::newRow("unit 0 reads as ns") << "7" << 0 << quint64(7) << true;
    // Still a number, so the flag stays true while the time is raised to 0.
    QTest::newRow("negative is 0") << "-5" << 2 << quint64(0) << true;
    QTest::newRow("not a number") << "abc" << 2 << quint64(0) << false;
    QTest::newRow("empty") << "" << 2 << quint64(0) << false;
    // A number too large for 64 bits stops at the largest value instead of wrapping round to a
    // short time.
    QTest::newRow("200 characters") << QString(200, '9') << 1 << ~quint64(0) << true;
}

// The call in the first QTEST also sets the flag that the second one checks, so their order
// matters.
void TestLaTrigBuild::timeFields()
{
    QFETCH(QString, text);
    QFETCH(int, unit);
    bool number = false;
    QTEST(TimeFieldNs(text, unit, &number), "ns");
    QTEST(number, "number");
}

// The field shows the largest unit that gives a whole number: 1500000 ps is 1500 ns, not 1.5 us.
// Units count from 0 for ns up to 3 for s, one less than in the time fields.
void TestLaTrigBuild::delayShown_data()
{
    QTest::addColumn<qint64>("ps");
    QTest::addColumn<qint64>("number");
    QTest::addColumn<int>("unit");
    // 0 is a whole number in every unit, so the largest one wins.
    QTest::newRow("0 shows in s") << qint64(0) << qint64(0) << 3;
    QTest::newRow("1500 ns") << qint64(1500000) << qint64(1500) << 0;
    QTest::newRow("2 us") << qint64(2000000) << qint64(2) << 1;
    QTest::newRow("3 s") << qint64(3000000000000) << qint64(3) << 3;
    QTest::newRow("5000 s") << qint64(5000000000000000) << qint64(5000) << 3;
    QTest::newRow("sub-ns part dropped") << qint64(1500) << qint64(1) << 0;
}

// Checks showing and reading back together, since a delay opened and accepted without an edit must
// not drift.
void TestLaTrigBuild::delayShown()
{
    QFETCH(qint64, ps);
    // Both start at -1, which no row expects, so an output that is not written fails the
    // comparison.
    qint64 number = -1;
    int unit = -1;
    DelayFieldShown(ps, &number, &unit);
    QTEST(number, "number");
    QTEST(unit, "unit");
    // What is shown reads back as the whole-ns delay.
    const qint64 back = qint64(DelayFieldPs(QString::number(number), unit));
    // The integer division drops the part below 1 ns: 1500 ps comes back as 1000 ps.
    QCOMPARE(back, ps / 1000 * 1000);
    // Reading takes fractions that showing does not produce: 1.5 us is 1500000 ps. A negative
    // delay reads as 0.
    QCOMPARE(DelayFieldPs("1.5", 1), quint64(1500000));
    QCOMPARE(DelayFieldPs("-1", 1), quint64(0));
}

// The trailing h is optional and may be in either case. Text that cannot be read gives 0, the same
// as a typed 0.
void TestLaTrigBuild::hexValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value");
    QTest::newRow("1ah") << "1ah" << qint64(26);
    QTest::newRow("1AH") << "1AH" << qint64(26);
    QTest::newRow("1a") << "1a" << qint64(26);
    QTest::newRow("h alone") << "h" << qint64(0);
    // Eight digits are taken as a signed 32-bit number, so a value of -1 survives being shown and
    // read again.
    QTest::newRow("shown -1 reads back") << "FFFFFFFFh" << qint64(-1);
    // Nine digits are refused as a whole; keeping the low 32 bits would have given -1.
    QTest::newRow("too wide") << "1FFFFFFFFh" << qint64(0);
    QTest::newRow("garbage") << "xyz" << qint64(0);
}

void TestLaTrigBuild::hexValue()
{
    QFETCH(QString, text);
    QTEST(ReadHexValueText(text), "value");
}

// The names lie in fixed 32-byte fields. Reading must stop at the field's end, and writing must
// leave room for the closing NUL.
void TestLaTrigBuild::dialogStateNames()
{
    // A name field without a NUL (a damaged page file) reads to its end.
    char field[32];
    std::memset(field, 'A', sizeof field);
    QCOMPARE(LaTrigDialogState::ReadName(field, 32), QString(32, 'A'));
    // 40 characters are cut to 31, and byte 31 becomes the NUL.
    LaTrigDialogState::WriteName(field, 32, QString(40, 'B'));
    QCOMPARE(LaTrigDialogState::ReadName(field, 32), QString(31, 'B'));
    QCOMPARE(field[31], '\0');
    // The euro sign is stored as one question mark, not as its UTF-8 bytes. The name is shorter
    // than the one before it, so the old letters must not show after it.
    LaTrigDialogState::WriteName(field, 32, QString::fromUtf8("Bus\u20ac"));
    QCOMPARE(LaTrigDialogState::ReadName(field, 32), QString("Bus?"));
}

LUMIDEX_TEST_APPLESS_MAIN(TestLaTrigBuild)
#include "TestLaTrigBuild.moc"
