/*
 * Drives StateAdvSettingDlg through its widgets and checks both what they show and the block they
 * produce. SetSettingBlock fills the rows, clicks and cell edits change the state behind Edit(),
 * and GetSettingBlock reads the result back as a block and a save-raw flag. A case therefore sets
 * a block before it touches the rows; only the row-limit case needs none.
 */
#include "TestSuites.h"

#include "lapage/core/StateClockEdit.h"
#include "lapage/ui/LaStateSetItemDelegate.h"
#include "lapage/ui/StateAdvSettingDlg.h"
#include "lapage/ui/StateSettingUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QtTest>

// The state-mode clock dialog over its rules: rows enabled by their check
// boxes, the forced own cell and its editor, OK refused without a clock,
// Default, and the block that comes out of the widgets.
class TestStateAdvSettingDlg : public QObject
{
    Q_OBJECT

private slots:
    void rowsFollowTheirControls();
    void okNeedsAClock();
    void cellEditorsAndTheBlock();
    void defaultClearsSaveRaw();
    void noMoreRowsThanTheBlockHolds();
};

namespace {
// Looks a button up by object name. An unknown name gives null and the callers click the result at
// once, so the strings must match the names in the dialog.
QPushButton *Button(QWidget *dialog, const char *name)
{
    return dialog->findChild<QPushButton *>(QLatin1String(name));
}
} // namespace

void TestStateAdvSettingDlg::rowsFollowTheirControls()
{
    StateAdvSettingDlg dialog(4);
    dialog.SetSettingBlock(StateClockEdit::DefaultBlock(), false);
    StateSettingUnit *row0 = dialog.Unit(0);
    StateSettingUnit *row1 = dialog.Unit(1);
    QCOMPARE(row0->ClockBox()->text(), QStringLiteral("CK 0"));
    QVERIFY(row0->ClockBox()->isChecked());
    QVERIFY(row0->ConditionBox()->isEnabled());
    QCOMPARE(row0->ConditionBox()->currentData().toInt(), int(StateClockRow::Rising));
    QVERIFY(row0->TableA()->isEnabled());
    QVERIFY(!row0->TableB()->isEnabled());
    // Row 0's own cell is column 0. A rising edge forces it to 1, so it is grey and cannot be
    // edited, while the other clocks' cells start at X.
    QCOMPARE(row0->ModelA()->item(0, 0)->text(), QStringLiteral("1"));
    QVERIFY(!row0->ModelA()->item(0, 0)->isEditable());
    QCOMPARE(row0->ModelA()->item(0, 0)->background().color(), QColor(211, 211, 211));
    QCOMPARE(row0->ModelA()->item(0, 1)->text(), QStringLiteral("X"));
    QCOMPARE(row0->ModelA()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("CK3"));
    QVERIFY(!row1->ClockBox()->isChecked());
    QVERIFY(!row1->ConditionBox()->isEnabled());
    QVERIFY(!row1->OrBox()->isEnabled());

    row0->OrBox()->click();
    QVERIFY(row0->TableB()->isEnabled());
    row0->ConditionBox()->setCurrentIndex(row0->ConditionBox()->findData(int(StateClockRow::Falling)));
    // Changing the edge rewrites the own cell in table B too: falling forces 0.
    QCOMPARE(row0->ModelB()->item(0, 0)->text(), QStringLiteral("0"));
    row0->ConditionBox()->setCurrentIndex(row0->ConditionBox()->findData(int(StateClockRow::NoEdge)));
    // With no edge nothing is forced, so the own cell can be edited again and loses its grey.
    QVERIFY(row0->ModelA()->item(0, 0)->isEditable());
    QCOMPARE(row0->ModelA()->item(0, 0)->background().style(), Qt::NoBrush);
}

void TestStateAdvSettingDlg::okNeedsAClock()
{
    StateAdvSettingDlg dialog(4);
    dialog.SetSettingBlock(StateClockEdit::DefaultBlock(), false);
    // The dialog has to be shown, or the later isVisible check could not tell a refused OK from a
    // closed dialog.
    dialog.show();
    QVERIFY(dialog.InvalidWarning()->isHidden());
    // Unticks the only clock of the default block.
    dialog.Unit(0)->ClockBox()->click();
    QVERIFY(!dialog.InvalidWarning()->isHidden());
    QCOMPARE(dialog.InvalidWarning()->text(), QStringLiteral("Invalid Settings"));
    Button(&dialog, "bnOK")->click();
    QVERIFY(dialog.isVisible());
    // 0 is also QDialog::Rejected, so it takes the visibility check as well to show that the click
    // did nothing.
    QCOMPARE(dialog.result(), 0);
    dialog.Unit(3)->ClockBox()->click();
    QVERIFY(dialog.InvalidWarning()->isHidden());
    Button(&dialog, "bnOK")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    StateClockSetting block{};
    // Starts as the opposite of the expected value, so the check proves that the call wrote it.
    bool saveRaw = true;
    dialog.GetSettingBlock(block, saveRaw);
    // 0x08 is bit 3, for Unit(3). That clock was ticked without choosing an edge, so it lands in
    // Qualified and sets no bit in LatchRising.
    QCOMPARE(int(block.Qualified), 0x08);
    QCOMPARE(int(block.LatchRising), 0);
    QVERIFY(!saveRaw);
}

void TestStateAdvSettingDlg::cellEditorsAndTheBlock()
{
    StateAdvSettingDlg dialog(4);
    dialog.SetSettingBlock(StateClockEdit::DefaultBlock(), false);
    StateSettingUnit *row2 = dialog.Unit(2);
    dialog.Unit(0)->ClockBox()->click();
    row2->ClockBox()->click();
    row2->ConditionBox()->setCurrentIndex(row2->ConditionBox()->findData(int(StateClockRow::Falling)));

    auto *delegate = qobject_cast<LaStateSetItemDelegate *>(row2->TableA()->itemDelegate());
    QVERIFY(delegate);
    QStyleOptionViewItem option;
    QWidget parent;
    // Column 2 is row 2's own cell, forced by the falling edge, so the delegate gives no editor
    // for it.
    QVERIFY(!delegate->createEditor(&parent, option, row2->ModelA()->index(0, 2)));
    for (const auto &cell : {std::make_pair(0, QStringLiteral("1")), std::make_pair(1, QStringLiteral("0"))}) {
        const QModelIndex index = row2->ModelA()->index(0, cell.first);
        QWidget *editor = delegate->createEditor(&parent, option, index);
        auto *combo = qobject_cast<QComboBox *>(editor);
        QVERIFY(combo);
        QCOMPARE(combo->count(), 3);
        delegate->setEditorData(combo, index);
        QCOMPARE(combo->currentText(), QStringLiteral("X"));
        combo->setCurrentText(cell.second);
        delegate->setModelData(combo, row2->ModelA(), index);
        // The editor's parent lives until the end of the case, so each pass frees its own editor.
        delete editor;
    }
    QCOMPARE(dialog.Edit().Row(2).Cell(StateClockRow::A, 0), '1');
    QCOMPARE(dialog.Edit().Row(2).Cell(StateClockRow::A, 1), '0');
    StateClockSetting block{};
    bool saveRaw = false;
    dialog.GetSettingBlock(block, saveRaw);
    // Bit 2 stands for the clock of row 2.
    QCOMPARE(int(block.LatchFalling), 0x04);
    // Row 2's byte starts at bit 16, with one bit per column. Column 1 holds 0, so Mask(0) lacks
    // bit 1: 0xFF becomes 0xFD. Column 0 holds 1, so Mask(1) lacks bit 0 and reads 0xFE.
    QCOMPARE(quint8(block.Mask(0) >> 16), quint8(0xFD));
    QCOMPARE(quint8(block.Mask(1) >> 16), quint8(0xFE));
    // Row 0 is unticked and its cells were left alone, so its byte stays full.
    QCOMPARE(quint8(block.Mask(0)), quint8(0xFF));
    QCOMPARE(block.Mask(0) >> 32, quint64(0));
}

void TestStateAdvSettingDlg::defaultClearsSaveRaw()
{
    StateAdvSettingDlg dialog(2);
    StateClockSetting block = StateClockEdit::DefaultBlock();
    // Moves the latch from clock 0 to clock 1, so that Default has something visible to undo in
    // both rows.
    block.LatchRising = 0x02;
    dialog.SetSettingBlock(block, true);
    QVERIFY(!dialog.NoWaveformWarning()->isHidden());
    QVERIFY(!dialog.Unit(0)->ClockBox()->isChecked());
    // The save-raw choice is not offered: it passes through.
    QVERIFY(dialog.findChild<QCheckBox *>(QStringLiteral("ckSaveRawData"))->isHidden());
    Button(&dialog, "bnDefault")->click();
    QVERIFY(dialog.NoWaveformWarning()->isHidden());
    QVERIFY(dialog.Unit(0)->ClockBox()->isChecked());
    QVERIFY(!dialog.Unit(1)->ClockBox()->isChecked());
    bool saveRaw = true;
    dialog.GetSettingBlock(block, saveRaw);
    QVERIFY(!saveRaw);
}

void TestStateAdvSettingDlg::noMoreRowsThanTheBlockHolds()
{
    StateAdvSettingDlg dialog(16);
    // Sixteen clocks are asked for and eight are kept. Unit(7) is then the last row, Unit(8) gives
    // null, and the tables' columns stop at eight as well.
    QCOMPARE(dialog.Edit().Clocks(), 8);
    QVERIFY(dialog.Unit(7));
    QVERIFY(!dialog.Unit(8));
    QCOMPARE(dialog.Unit(7)->ModelA()->columnCount(), 8);
}

LUMIDEX_TEST_MAIN(TestStateAdvSettingDlg)
#include "TestStateAdvSettingDlg.moc"
