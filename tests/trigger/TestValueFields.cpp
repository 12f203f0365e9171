/*
 * Exercises value entry at two levels. The table-driven checks call EditCheckEntry::IsValid and
 * TimerDelayText's Text and Parse directly, while the others build real line edits, spin boxes and
 * buttons and read back their palette, value or text. In those, data goes both ways: fields are
 * set and RefreshEditor shows them, or the editor is changed and ApplyToCounter or the
 * finished-editing slot carries the value back. Delays are held in whole nanoseconds, and the unit
 * index 0 to 3 means ns, us, ms and S. Each test builds its own objects, so none depends on
 * another having run.
 */
#include "TestSuites.h"

#include "trigger/core/EditCheckEntry.h"
#include "trigger/core/TimerDelayText.h"
#include "trigger/ui/cCnterObjDlg.h"
#include "trigger/ui/cCounterObj.h"
#include "app/kit/cEditValueChecker.h"
#include "trigger/ui/cTimerObj.h"
#include "trigger/ui/cTimerObjDlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

// The value fields of the trigger dialogs: which texts a pattern or range
// edit takes, the colours the checker gives them, and the counter and
// timer editors with their delay texts.
class TestValueFields : public QObject
{
    Q_OBJECT

private slots:
    void patternText_data();
    void patternText();
    void rangeText_data();
    void rangeText();
    void checkerColours();
    void checkerKeepsTheFirstWidth();
    void delayText_data();
    void delayText();
    void parseDelay_data();
    void parseDelay();
    void counterEditor();
    void timerEditorOpens_data();
    void timerEditorOpens();
    void timerUnitCycles();
};

namespace {
// Names the Active group explicitly, so an enabled and a disabled edit are judged by the same
// palette entry.
QColor TextColor(const QLineEdit &edit)
{
    return edit.palette().color(QPalette::Active, QPalette::Text);
}
} // namespace

void TestValueFields::patternText_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // Each text fits eight bits: FFh, eight binary ones and 255 are the same largest value in
    // three notations, and the suffix may be in either case.
    for (const char *t : {"FFh", "ffH", "0FFH", "11111111b", "255", "0"})
        QTest::newRow(qPrintable(QString("8: %1").arg(t))) << 8 << QString(t) << true;
    // 100H and 256 are one past the largest value, and the third text has nine binary digits. FF
    // without a suffix is no decimal. The blank in " 5" is refused here, although
    // ParseValuePattern skips leading blanks.
    for (const char *t : {"100H", "256", "111111111B", "FF", "F F H", " 5", ""})
        QTest::newRow(qPrintable(QString("8: '%1'").arg(t))) << 8 << QString(t) << false;
    // 3FH is 63, the largest six-bit value, and 7FH needs seven bits. X5H passes although two full
    // hex digits span eight bits, so a leading X digit is not held against the width.
    for (const char *t : {"3FH", "X5H", "XB", "1X0B"})
        QTest::newRow(qPrintable(QString("6: %1").arg(t))) << 6 << QString(t) << true;
    for (const char *t : {"7FH", "X"})
        QTest::newRow(qPrintable(QString("6: %1").arg(t))) << 6 << QString(t) << false;
    // Decimal texts stop at 2^31 - 1 even when the edit is 32 bits wide, so 2147483648 is refused
    // although it would fit 32 unsigned bits.
    QTest::newRow("32: 2147483647") << 32 << "2147483647" << true;
    QTest::newRow("32: 2147483648") << 32 << "2147483648" << false;
    QTest::newRow("1: 1") << 1 << "1" << true;
    // A bare x is taken on one bit, while the six-bit rows above refuse it without a suffix.
    QTest::newRow("1: x") << 1 << "x" << true;
    QTest::newRow("1: 1H") << 1 << "1H" << true;
    QTest::newRow("1: 2") << 1 << "2" << false;
    QTest::newRow("1: empty") << 1 << "" << false;
    QTest::newRow("0 bits") << 0 << "0" << false;
    // The value counts and not the number of digits: this is 3, which fits two bits.
    QTest::newRow("leading zeros beyond the width") << 2 << "00000000011B" << true;
    // This check takes a suffix without digits, whereas ParseValuePattern refuses "h" alone, so a
    // text that passes here may still be refused there.
    QTest::newRow("B alone") << 8 << "B" << true;
    QTest::newRow("a sign") << 8 << "-5" << false;
    QTest::newRow("200 characters") << 8 << QString(200, '1') << false;
    QTest::newRow("not Latin-1") << 8 << QString::fromUtf8("\xE2\x82\xAC") << false;
    // 200 still fits the quint8 bitCount, so the entry really sees a width above 64 and not a
    // truncated one.
    QTest::newRow("width beyond 64") << 200 << "1" << false;
}

void TestValueFields::patternText()
{
    QFETCH(int, bits);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    EditCheckEntry entry;
    entry.bitCount = quint8(bits);
    QCOMPARE(entry.IsValid(text), valid);
}

void TestValueFields::rangeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // Both bounds belong to the range: 0.1 and 250000 pass, and 250000.5 is out.
    QTest::newRow("lower bound") << "0.1" << true;
    QTest::newRow("upper bound") << "250000" << true;
    QTest::newRow("no number counts 0") << "abc" << false;
    QTest::newRow("above") << "250000.5" << false;
}

void TestValueFields::rangeText()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    EditCheckEntry entry;
    entry.range = true;
    entry.maximum = 250000;
    entry.minimum = 0.1;
    QCOMPARE(entry.IsValid(text), valid);
}

// Black marks a valid text and red an invalid one. An enabled edit is coloured when it is added
// and on each text change shown here; a disabled one is left alone until RecheckAll, which turns
// its valid text grey.
void TestValueFields::checkerColours()
{
    cEditValueChecker checker;
    QLineEdit on("FFh");
    QLineEdit off("zz");
    off.setEnabled(false);
    QPalette palette = off.palette();
    // Setting a role without a group sets it in all groups, including the Active one that
    // TextColor reads. The odd colour cannot be confused with one the checker gives.
    palette.setColor(QPalette::Text, QColor(1, 2, 3));
    off.setPalette(palette);
    checker.AddPatternEdit(&on, 8);
    checker.AddPatternEdit(&off, 8);
    QCOMPARE(TextColor(on), QColor(0, 0, 0));
    QCOMPARE(TextColor(off), QColor(1, 2, 3)); // a disabled edit keeps its colour
    on.setText("100H");
    QCOMPARE(TextColor(on), QColor(255, 0, 0));
    off.setText("FFh"); // by program, while disabled
    QCOMPARE(TextColor(off), QColor(1, 2, 3));
    checker.RecheckAll();
    QCOMPARE(TextColor(off), QColor(128, 128, 128));
    checker.RemoveEdit(&on);
    // The new text is valid, so a checker still connected to the edit would turn it black.
    on.setText("FFh");
    QCOMPARE(TextColor(on), QColor(255, 0, 0)); // no longer watched
    {
        QLineEdit gone("1");
        checker.AddRangeEdit(&gone, 10, 0);
    }
    checker.RecheckAll(); // an edit that went away leaves no entry
}

// 1FH is 31, which needs five bits: invalid at width 4 and valid at width 8. The colour therefore
// tells which width is in force. Adding an edit that is already watched does not change its width;
// it has to be removed and added again.
void TestValueFields::checkerKeepsTheFirstWidth()
{
    cEditValueChecker checker;
    QLineEdit edit("1FH");
    checker.AddPatternEdit(&edit, 4);
    QCOMPARE(TextColor(edit), QColor(255, 0, 0));
    checker.AddPatternEdit(&edit, 8);
    // QLineEdit emits no textChanged when the new text equals the old one, so the text goes to
    // another value and back to force a fresh check.
    edit.setText("1FH ");
    edit.setText("1FH");
    QCOMPARE(TextColor(edit), QColor(255, 0, 0));
    checker.RemoveEdit(&edit);
    checker.AddPatternEdit(&edit, 8);
    checker.RecheckAll();
    QCOMPARE(TextColor(edit), QColor(0, 0, 0));
}

// The number of decimals follows the unit, so that one nanosecond stays visible: none in ns, three
// in us, six in ms and nine in S.
void TestValueFields::delayText_data()
{
    QTest::addColumn<quint64>("delay");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("text");
    QTest::newRow("ms") << quint64(2000000) << 2 << "2.000000";
    QTest::newRow("S") << quint64(2000000) << 3 << "0.002000000";
    QTest::newRow("ns") << quint64(2000000) << 0 << "2000000";
    QTest::newRow("us") << quint64(2000000) << 1 << "2000.000";
    QTest::newRow("above 2^32 in ns") << quint64(3000000001) << 0 << "3000000001";
}

// Ten leading digits are compared for the largest delay because in seconds it has eleven digits
// before the point, so the point does not fall inside the prefix in any unit. Digits further back
// may be lost to rounding.
void TestValueFields::delayText()
{
    QFETCH(quint64, delay);
    QFETCH(int, unit);
    QFETCH(QString, text);
    QCOMPARE(TimerDelayText::Text(delay, unit), text);
    // The largest delay still shows (in double precision) in every unit.
    for (int u = 0; u < 4; ++u)
        QVERIFY(TimerDelayText::Text(18446744073709551615ull, u).startsWith("1844674407"));
}

void TestValueFields::parseDelay_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("unit");
    QTest::addColumn<quint64>("delay");
    QTest::newRow("1.5 us") << "1.5" << 1 << quint64(1500);
    // Nanoseconds take whole numbers only: 1.5 is refused and gives 0, not cut to 1. In the larger
    // units a fraction below one nanosecond is cut off instead, as 0.0019 us, or 1.9 ns, becoming
    // 1 shows.
    QTest::newRow("1.5 ns") << "1.5" << 0 << quint64(0);
    QTest::newRow("abc") << "abc" << 1 << quint64(0);
    // Read exactly: a binary fraction would give 1000.
    QTest::newRow("1.001 us") << "1.001" << 1 << quint64(1001);
    QTest::newRow("0.000000007 S") << "0.000000007" << 3 << quint64(7);
    QTest::newRow("2.000000 ms") << "2.000000" << 2 << quint64(2000000);
    // 1000 us are 1000000 ns.
    QTest::newRow("exponent") << "1e3" << 1 << quint64(1000000);
    QTest::newRow("truncated") << "0.0019" << 1 << quint64(1);
    QTest::newRow("negative us") << "-3" << 1 << quint64(0);
    QTest::newRow("negative ns") << "-3" << 0 << quint64(0);
    // About 10^14 seconds are 10^23 ns, beyond the 1.8 * 10^19 a quint64 holds. The result stays
    // at the largest value instead of wrapping to a small delay.
    QTest::newRow("saturates") << "99999999999999" << 3 << quint64(18446744073709551615ull);
    QTest::newRow("blanks around") << " 2.5 " << 1 << quint64(2500);
    // Blanks at the ends are ignored, but any other trailing character voids the whole text; the
    // readable 2.5 in front is not used.
    QTest::newRow("trailing junk") << "2.5x" << 1 << quint64(0);
}

void TestValueFields::parseDelay()
{
    QFETCH(QString, text);
    QFETCH(int, unit);
    QFETCH(quint64, delay);
    QCOMPARE(TimerDelayText::Parse(text, unit), delay);
}

// The spin box shows one more than the stored count: 32767 in the box is stored as 32766, and a
// stored 0 shows as 1. Applying also leaves the counter enabled.
void TestValueFields::counterEditor()
{
    cCounterObj counter(8, 8);
    cCnterObjDlg *editor = counter.Editor();
    QCOMPARE(editor->SpinBox()->value(), 1); // disabled
    editor->SpinBox()->setValue(32767);
    editor->ApplyToCounter();
    QCOMPARE(counter.count, quint32(32766));
    QVERIFY(counter.enabled);
    editor->ResetCount();
    editor->ApplyToCounter();
    QCOMPARE(counter.count, quint32(0));
    counter.count = 0;
    counter.RefreshEditor();
    QCOMPARE(editor->SpinBox()->value(), 1);
    // An over-wide stored count shows as the most the editor takes.
    counter.count = 0x7FFFFFFF;
    // The stored count plus one would be 0x80000000, which an int cannot hold, so the limit has to
    // be applied before the value reaches the spin box.
    counter.RefreshEditor();
    QCOMPARE(editor->SpinBox()->value(), 32767);
}

// A disabled timer opens with 5 ns whatever delay it stores. For an enabled one, 3000000 ns is a
// whole number of milliseconds and opens in ms, while 1500 ns is no whole number of microseconds
// and stays in ns.
void TestValueFields::timerEditorOpens_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<quint64>("delay");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("unit");
    QTest::newRow("disabled") << false << quint64(3000000) << "5" << "ns";
    QTest::newRow("3 ms") << true << quint64(3000000) << "3.000000" << "ms";
    QTest::newRow("1500 ns") << true << quint64(1500) << "1500" << "ns";
}

void TestValueFields::timerEditorOpens()
{
    QFETCH(bool, enabled);
    QFETCH(quint64, delay);
    QFETCH(QString, text);
    QFETCH(QString, unit);
    cTimerObj timer(-1, 10);
    timer.enabled = enabled;
    timer.delay = delay;
    timer.RefreshEditor();
    QCOMPARE(timer.Editor()->TimeEdit()->text(), text);
    QCOMPARE(timer.Editor()->UnitButton()->text(), unit);
}

// Starting at ms, four clicks pass through S, ns and us back to ms. Changing the unit only changes
// how the delay is shown, so it is still 2000000 afterwards.
void TestValueFields::timerUnitCycles()
{
    cTimerObj timer(-1, 10);
    timer.enabled = true;
    timer.delay = 2000000;
    timer.RefreshEditor();
    for (int i = 0; i < 4; ++i)
        timer.Editor()->UnitButton()->click();
    QCOMPARE(timer.Editor()->UnitButton()->text(), QString("ms"));
    QCOMPARE(timer.delay, quint64(2000000));
    QVERIFY(timer.enabled);
    timer.Editor()->UnitButton()->click(); // S
    // setText does not emit editingFinished, so 1.001 is not stored, and the next click shows the
    // old delay in the new unit.
    timer.Editor()->TimeEdit()->setText("1.001");
    timer.Editor()->UnitButton()->click(); // ns: the kept delay, shown again
    QCOMPARE(timer.Editor()->TimeEdit()->text(), QString("2000000"));
    timer.Editor()->TimeEdit()->setText("abc");
    // The slot is called directly because the signal comes from Return or from losing the focus. A
    // text without a number then stores 0.
    timer.Editor()->on_edTime_editingFinished();
    QCOMPARE(timer.delay, quint64(0));
}

LUMIDEX_TEST_MAIN(TestValueFields)
#include "TestValueFields.moc"
