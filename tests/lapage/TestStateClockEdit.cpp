/*
 * Checks how the state clock editor turns a 36-byte block into rows of level cells and back again.
 * Most tests load a block or the default into an editor, change rows through the references it
 * hands out, and then compare the cells or the bytes of the block it builds. Bytes, MaskByte and
 * RowCells reduce blocks and rows to values that can be compared directly. The block holds edge
 * and qualifier bits per clock, followed by four masks with one byte per clock; each mask byte has
 * one bit per clock line. Each test builds its own objects, so the order of the tests does not
 * matter.
 */
#include "TestSuites.h"

#include "lapage/core/StateClockEdit.h"

#include <QtTest>

#include <cstring>

namespace {

QByteArray Bytes(const StateClockSetting &block)
{
    // Takes the raw memory of the struct, so a comparison covers the position of each field as
    // well as its value. QByteArray makes its own copy here, and the result does not depend on the
    // lifetime of the block.
    return QByteArray(reinterpret_cast<const char *>(&block), StateClockSetting::kSize);
}

// The byte of clock u in mask i.
quint8 MaskByte(const StateClockSetting &block, int mask, int clock)
{
    // The shift brings the byte of the clock to the bottom and the cast drops the rest: clock 2 is
    // bits 16 to 23 of the mask.
    return quint8(block.Mask(mask) >> (8 * clock));
}

QByteArray RowCells(const StateClockRow &row, StateClockRow::Pattern pattern)
{
    QByteArray cells;
    for (int i = 0; i < row.Clocks(); ++i)
        cells += row.Cell(pattern, i);
    return cells;
}

} // namespace

// The state-mode clock rules: loading and storing the 36-byte block row by
// row, the default, the clock count of a page, and blocks that need mending.
class TestStateClockEdit : public QObject
{
    Q_OBJECT

private slots:
    void defaultBlockOnFourClocks();
    void fallingEdgeRowWithQualifier();
    void orPatternSurvivesOnlyWhereChosen();
    void orDetectedOnLoad_data();
    void orDetectedOnLoad();
    void blockWithoutClockOpensWithClock0Rising();
    void ownLineQualifiesWithoutEdge();
    void lockedCellRefusesEdits();
    void clockCount_data();
    void clockCount();
};

void TestStateClockEdit::defaultBlockOnFourClocks()
{
    StateClockEdit edit(4);
    // Loading with true first gives LoadDefault something to undo: SaveRaw must be off again
    // afterwards.
    edit.SetBlock(StateClockSetting{}, true);
    edit.LoadDefault();
    QVERIFY(!edit.SaveRaw());
    const StateClockRow &r0 = edit.Row(0);
    QVERIFY(r0.Enabled());
    QCOMPARE(r0.Condition(), int(StateClockRow::Rising));
    // A row with a rising edge fixes its own line at 1, the level after the edge, and locks that
    // cell against edits.
    QVERIFY(r0.Locked(0));
    QCOMPARE(RowCells(r0, StateClockRow::A), QByteArray("1XXX"));
    QCOMPARE(RowCells(r0, StateClockRow::B), QByteArray("1XXX"));
    QVERIFY(!r0.OrOn());
    for (int u = 1; u < 4; ++u) {
        QVERIFY(!edit.Row(u).Enabled());
        QCOMPARE(RowCells(edit.Row(u), StateClockRow::A), QByteArray("XXXX"));
        QVERIFY(!edit.Row(u).OrOn());
    }
}

void TestStateClockEdit::fallingEdgeRowWithQualifier()
{
    StateClockEdit edit(4);
    edit.LoadDefault();
    // The default enables row 0, which would add its rising edge to the block. Disabled, it leaves
    // no edge bit and its mask bytes are stored as 0xFF.
    edit.Row(0).SetEnabled(false);
    StateClockRow &r2 = edit.Row(2);
    r2.SetEnabled(true);
    r2.SetCondition(StateClockRow::Falling);
    QVERIFY(r2.SetCell(StateClockRow::A, 0, '1'));
    QVERIFY(r2.SetCell(StateClockRow::A, 1, '0'));
    QCOMPARE(RowCells(r2, StateClockRow::A), QByteArray("100X"));
    const StateClockSetting block = edit.Block();

    QByteArray expected(36, '\0');
    // Byte 1 holds the falling edges, one bit per clock: clock 2 gives 1 << 2 = 0x04.
    expected[1] = 0x04;
    for (int mask = 0; mask < 4; ++mask) {
        for (int clock = 0; clock < 4; ++clock)
            expected[4 + 8 * mask + clock] = char(0xFF);
    }
    // Clock 2: line 1 "0" clears its may-be-1 bit, line 0 "1" its may-be-0
    // bit; B follows A without OR.
    expected[4 + 0 * 8 + 2] = char(0xFD);
    expected[4 + 1 * 8 + 2] = char(0xFE);
    expected[4 + 2 * 8 + 2] = char(0xFD);
    expected[4 + 3 * 8 + 2] = char(0xFE);
    QCOMPARE(Bytes(block), expected);
    QVERIFY(edit.AnyEnabled());
}

void TestStateClockEdit::orPatternSurvivesOnlyWhereChosen()
{
    StateClockEdit edit(2);
    edit.LoadDefault();
    StateClockRow &r0 = edit.Row(0);
    StateClockRow &r1 = edit.Row(1);
    r0.SetOr(true);
    // B is set before A on purpose: with OR on, the later write to A must not overwrite B.
    QVERIFY(r0.SetCell(StateClockRow::B, 1, '0'));
    QVERIFY(r0.SetCell(StateClockRow::A, 1, '1'));
    r1.SetEnabled(true);
    r1.SetCondition(StateClockRow::NoEdge);
    // This 1 in B is lost when the block is built, because row 1 has no OR and its B is taken from
    // A.
    QVERIFY(r1.SetCell(StateClockRow::B, 0, '1'));
    QVERIFY(r1.SetCell(StateClockRow::A, 0, '0'));
    const StateClockSetting block = edit.Block();
    // Row 0 keeps its own B ("0" on line 1 clears B may-be-1 bit 1).
    QCOMPARE(MaskByte(block, 0, 0), quint8(0xFF));
    QCOMPARE(MaskByte(block, 1, 0), quint8(0xFD));
    QCOMPARE(MaskByte(block, 2, 0), quint8(0xFD));
    QCOMPARE(MaskByte(block, 3, 0), quint8(0xFF));
    // Row 1 without OR: B is its A ("0" on line 0).
    QCOMPARE(MaskByte(block, 0, 1), quint8(0xFE));
    QCOMPARE(MaskByte(block, 2, 1), quint8(0xFE));
    QCOMPARE(MaskByte(block, 3, 1), quint8(0xFF));
    // A row without an edge is stored as a qualifier: row 1 sets bit 1, hence 0x02.
    QCOMPARE(int(block.Qualified), 0x02);

    StateClockEdit again(2);
    again.SetBlock(block, false);
    QVERIFY(again.Row(0).OrOn());
    // The leading 1 is the locked line of the rising edge and the 0 is the cell stored in B.
    QCOMPARE(RowCells(again.Row(0), StateClockRow::B), QByteArray("10"));
    QVERIFY(!again.Row(1).OrOn());
    QCOMPARE(Bytes(again.Block()), Bytes(block));
}

void TestStateClockEdit::orDetectedOnLoad_data()
{
    // The four bytes are the masks of clock 0 in block order: A may be 1, A may be 0, B may be 1,
    // B may be 0.
    QTest::addColumn<quint8>("a1");
    QTest::addColumn<quint8>("a0");
    QTest::addColumn<quint8>("b1");
    QTest::addColumn<quint8>("b0");
    QTest::addColumn<bool>("orOn");
    QTest::newRow("B equal to A") << quint8(0xFE) << quint8(0xFF) << quint8(0xFE) << quint8(0xFF) << false;
    // A don't care (both set) against B "1" (only may-be-1): one bit differs.
    QTest::newRow("B differs in a don't-care cell only")
        << quint8(0xFF) << quint8(0xFF) << quint8(0xFF) << quint8(0xFE) << false;
    // Both bits differ on each line here, yet an empty B does not count as an OR pattern.
    QTest::newRow("B without any bit") << quint8(0xFF) << quint8(0xFF) << quint8(0x00) << quint8(0x00) << false;
    QTest::newRow("B opposite to A") << quint8(0xFF) << quint8(0xFE) << quint8(0xFE) << quint8(0xFF) << true;
}

void TestStateClockEdit::orDetectedOnLoad()
{
    QFETCH(quint8, a1);
    QFETCH(quint8, a0);
    QFETCH(quint8, b1);
    QFETCH(quint8, b0);
    QFETCH(bool, orOn);
    StateClockSetting block{};
    block.LatchRising = 0x01;
    block.SetMask(0, a1);
    block.SetMask(1, a0);
    block.SetMask(2, b1);
    block.SetMask(3, b0);
    StateClockEdit edit(4);
    edit.SetBlock(block, false);
    QCOMPARE(edit.Row(0).OrOn(), orOn);
}

void TestStateClockEdit::blockWithoutClockOpensWithClock0Rising()
{
    StateClockSetting none{};
    // All mask bits set means don't care throughout, so the block lacks nothing but an enabled
    // clock.
    std::memset(none.MaskBytes, 0xFF, sizeof none.MaskBytes);
    StateClockEdit edit(4);
    edit.SetBlock(none, true);
    QVERIFY(edit.SaveRaw());
    // The editor does not open without a clock: row 0 is switched on with a rising edge in place
    // of the missing one.
    QVERIFY(edit.Row(0).Enabled());
    QCOMPARE(edit.Row(0).Condition(), int(StateClockRow::Rising));
    QVERIFY(!edit.Row(1).Enabled());
    // The block itself was not changed.
    QCOMPARE(int(none.LatchRising), 0);
    // Every row disabled: nothing to accept.
    edit.Row(0).SetEnabled(false);
    QVERIFY(!edit.AnyEnabled());
    const StateClockSetting stored = edit.Block();
    QCOMPARE(int(stored.LatchRising | stored.LatchFalling | stored.Qualified), 0);
    // Clock 3 belongs to the four clocks and keeps 0xFF though disabled. Clock 4 lies beyond them
    // and is written as 0, even though the loaded block had 0xFF there.
    QCOMPARE(MaskByte(stored, 2, 3), quint8(0xFF));
    QCOMPARE(MaskByte(stored, 2, 4), quint8(0x00));
}

void TestStateClockEdit::ownLineQualifiesWithoutEdge()
{
    // "Record when CK0 = 1": clock 0 without an edge, line 0 must read 1.
    StateClockSetting mode1{};
    mode1.Qualified = 1;
    mode1.SetMask(0, ~quint64(0));
    mode1.SetMask(1, ~quint64(1));
    mode1.SetMask(2, ~quint64(0));
    mode1.SetMask(3, ~quint64(1));
    StateClockEdit edit(4);
    edit.SetBlock(mode1, false);
    // With no edge there is no fixed level, so the row's own line is an ordinary cell and its
    // level must survive in the masks.
    QVERIFY(!edit.Row(0).Locked(0));
    QCOMPARE(edit.Row(0).Cell(StateClockRow::A, 0), '1');
    const StateClockSetting stored = edit.Block();
    QCOMPARE(MaskByte(stored, 0, 0), quint8(0xFF));
    QCOMPARE(MaskByte(stored, 1, 0), quint8(0xFE));
    QCOMPARE(MaskByte(stored, 3, 0), quint8(0xFE));
}

void TestStateClockEdit::lockedCellRefusesEdits()
{
    // A row over four clock lines whose own line is 1.
    StateClockRow row(4, 1);
    row.SetEnabled(true);
    row.SetCondition(StateClockRow::Either);
    // Either edge can leave the line at both levels, so the own cell is fixed at X and still
    // refuses an edit.
    QVERIFY(!row.SetCell(StateClockRow::A, 1, '0'));
    QCOMPARE(row.Cell(StateClockRow::A, 1), 'X');
    QVERIFY(!row.SetCell(StateClockRow::A, 0, '2'));
    QVERIFY(!row.SetCell(StateClockRow::A, 4, '1'));
    // An unknown condition is ignored and the previous one stays.
    row.SetCondition(9);
    QCOMPARE(row.Condition(), int(StateClockRow::Either));
    row.SetCondition(StateClockRow::Falling);
    QCOMPARE(row.Cell(StateClockRow::B, 1), '0');
    row.SetCondition(StateClockRow::NoEdge);
    QVERIFY(row.SetCell(StateClockRow::A, 1, '0'));
}

void TestStateClockEdit::clockCount_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("clocks");
    // Zero or a negative channel count falls back to four clocks.
    QTest::newRow("no answer") << 0 << 4;
    QTest::newRow("negative") << -32 << 4;
    QTest::newRow("8 channels") << 8 << 1;
    QTest::newRow("16 channels") << 16 << 1;
    // One clock per 16 channels: 32 / 16 = 2. Fewer than 16 still give 1, and 256 / 16 = 16 is
    // held at 8.
    QTest::newRow("32 channels") << 32 << 2;
    QTest::newRow("2 pods of 32") << 64 << 4;
    QTest::newRow("4 pods of 32") << 128 << 8;
    QTest::newRow("256 channels: no more than the block holds") << 256 << 8;
}

void TestStateClockEdit::clockCount()
{
    QFETCH(int, channels);
    QFETCH(int, clocks);
    QCOMPARE(StateClockEdit::ClockCountForChannels(channels), clocks);
    // The constructor keeps its count within 1 to 8. These two checks do not use the data row and
    // simply run again with each one.
    QCOMPARE(StateClockEdit(16).Clocks(), 8);
    QCOMPARE(StateClockEdit(0).Clocks(), 1);
}

LUMIDEX_TEST_APPLESS_MAIN(TestStateClockEdit)
#include "TestStateClockEdit.moc"
