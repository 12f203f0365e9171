// The state-machine editor: its condition rows, branch blocks and states,
// the stored program it saves and loads again, the resource display, and the
// conditions it reads at a cursor.

#include "FakeLaLabels.h"
#include "TestSuites.h"

#include "trigger/core/StateProgramBlob.h"
#include "trigger/ui/ClauseDialogAccess.h"
#include "trigger/ui/ClauseSettingDlg.h"
#include "trigger/ui/ClauseState.h"
#include "trigger/ui/IFComponent.h"
#include "trigger/ui/IFContainer.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// A page of "D0" (channel 0), the 4-channel "Bus" (4-7) and the 8-channel
// "Byte" (8-15).
struct Page
{
    // The dialogs are given a pointer to these labels, so each test declares its Page before the
    // dialog; locals are destroyed in reverse order, and the labels then outlive the editor that
    // reads them.
    FakeLaLabels labels;
    Page()
    {
        // The order of the calls is the order of the slots: D0 is selector 0, Bus 1 and Byte 2.
        // The tests write these numbers into their records, so a label added in between would
        // shift them.
        labels.Add("D0", LaLabelContext::SingleChannel, {0})
            .Add("Bus", LaLabelContext::ParallelBus, {4, 5, 6, 7})
            .Add("Byte", LaLabelContext::ParallelBus, {8, 9, 10, 11, 12, 13, 14, 15});
    }
};

// Builds a stored condition as a saved program would hold it. The selector is an index into the
// slot list or one of the special codes such as kAnything; a comparison of 0 is "=", 2 is ">" and
// 4 is an edge. A bit set in care is compared, a clear one is ignored.
ConditionRecord Condition(const QString &name, int selector, int comparison, quint64 value, quint64 care)
{
    ConditionRecord c{};
    StateProgram::SetName(&c, name);
    c.selector = selector;
    c.comparison = comparison;
    c.value = value;
    c.care = care;
    return c;
}

void Refresh()
{
    // The dialog updates its resource display and warning from a posted event, which would
    // normally wait for the event loop. This delivers just that event type, for all receivers, so
    // a test can check the labels right after a change while other posted events stay queued.
    QCoreApplication::sendPostedEvents(nullptr, ClauseDialogAccess::kRefreshEvent);
}

} // namespace

// QtTest runs each private slot as a test, and a slot ending in _data fills the table for the slot
// it is named after. The class has no fields: every test builds its own widgets, so the tests do
// not depend on their order. Some drive bare rows, branches or states without a dialog, others the
// whole editor.
class TestClauseSettingDlg : public QObject
{
    Q_OBJECT

private slots:
    void conditionRecords_data();
    void conditionRecords();
    void missingSlotStaysInTheRow();
    void newBranchRecord();
    void branchJoinActionsAndQualifier();
    void branchRowsAndThenList();
    void branchSummary();
    void stateBranches();
    void stateFoldAndDescription();
    void stateColours();
    void newDialog();
    void stateLimit();
    void eventSlotsRunOut();
    void programRoundTrip();
    void loadedResources();
    void damagedBlobKeepsTheEditor();
    void timerOverflow_data();
    void timerOverflow();
    void returnNeverCloses();
    void conditionsAtCursor();
    void destroyedDialogIsNotReached();
    void buttonsShowTheirIcons_data();
    void buttonsShowTheirIcons();
};

void TestClauseSettingDlg::conditionRecords_data()
{
    // The mode goes straight to the IFComponent constructor and decides the kind of row. Modes
    // from 3 up are expected to show the label that joins a row to the one above it.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("selector");
    QTest::addColumn<int>("comparison");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectorData");
    QTest::addColumn<quint64>("value");
    QTest::addColumn<quint64>("care");
    QTest::addColumn<bool>("valueShown");
    QTest::newRow("new row") << 0 << "Anything" << 0 << "" << ConditionRecord::kAnything << quint64(0) << quint64(0)
                             << false;
    QTest::newRow("else row") << 2 << "Anything" << 0 << "" << ConditionRecord::kAnything << quint64(0) << quint64(0)
                              << false;
    QTest::newRow("timer/counter 1") << 4 << "Timer/Counter 1" << 0 << "" << ConditionRecord::kResource1 << quint64(0)
                                     << quint64(0) << false;
    // Digits the binary number does not reach read 0 and count.
    QTest::newRow("slot of 8, > 1X01b") << 4 << "Byte" << 2 << "1X01b" << 2 << quint64(0x09) << quint64(0xFB)
                                        << true;
    // For an edge the text column picks an entry of the edge combo instead of filling the value
    // field. Falling is stored as value 1 with care 0, and the value field stays hidden.
    QTest::newRow("edge falling") << 3 << "D0" << 4 << "Falling" << 0 << quint64(1) << quint64(0) << false;
    // The digit 2 is not binary, so nothing of the text is used: value and care are both saved as
    // 0. Saving is still expected to succeed, and the field remains visible.
    QTest::newRow("text that does not parse") << 4 << "Bus" << 0 << "1X2b" << 1 << quint64(0) << quint64(0) << true;
}

void TestClauseSettingDlg::conditionRecords()
{
    QFETCH(int, mode);
    QFETCH(QString, selector);
    QFETCH(int, comparison);
    QFETCH(QString, text);
    QFETCH(int, selectorData);
    QFETCH(quint64, value);
    QFETCH(quint64, care);
    QFETCH(bool, valueShown);
    const QStringList names{"D0", "Bus", "Byte"};
    // Widths run parallel to the names: entry i is the channel count of slot i, so both lists need
    // the same order and length.
    const QVector<int> widths{1, 4, 8};
    IFComponent row(mode, names, widths);
    // isVisible() is true only for a widget that is really on screen, so the row has to be shown
    // before the visibility checks. Tests that never show their widgets use isVisibleTo() instead.
    row.show();
    // An ELSE row is left untouched here; it has to save "Anything" on its own.
    if (mode != IFComponent::ElseRow) {
        row.cbConditionSel->setCurrentIndex(row.cbConditionSel->findText(selector));
        row.cbCmpTypeEdge->setCurrentIndex(comparison);
        if (comparison == ConditionRecord::Edge)
            row.cbEdgeSel->setCurrentIndex(row.cbEdgeSel->findText(text));
        else if (!text.isEmpty())
            row.edT1->setText(text);
    }
    QCOMPARE(row.edT1->isVisible(), valueShown);
    QCOMPARE(row.lbAND->isVisible(), mode >= 3);
    QCOMPARE(row.lbTimerCounterCond->isVisible(), selectorData == ConditionRecord::kResource1);
    QVector<ConditionRecord> records;
    QVERIFY(row.SaveCondition(&records));
    QCOMPARE(records.size(), 1);
    const ConditionRecord &r = records[0];
    QCOMPARE(StateProgram::Name(r), selector);
    QCOMPARE(int(r.selector), selectorData);
    // For a selector above 4095, which is no slot index, the saved comparison is expected to be 0
    // whatever the table says.
    QCOMPARE(int(r.comparison), selectorData <= 4095 ? comparison : 0);
    // For "1X01b" on the 8-channel slot, bits 3 and 0 are 1, which gives value 0x09. The X clears
    // bit 2 of care, so the low digit of care is 0xB, and the four digits not typed count as
    // compared zeros, which makes it 0xFB.
    QCOMPARE(quint64(r.value), value);
    QCOMPARE(quint64(r.care), care);
    // Loaded into a fresh row, the record comes back as it was saved.
    IFComponent again(mode == IFComponent::ElseRow ? mode : IFComponent::AndRow, names, widths);
    again.LoadCondition(r);
    QVector<ConditionRecord> second;
    again.SaveCondition(&second);
    // Comparing the raw bytes also covers fields not checked one by one above, and the bytes
    // behind the end of the name. A row that left any of them different on the second save would
    // fail here.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&second[0]), sizeof(ConditionRecord)),
             QByteArray(reinterpret_cast<const char *>(&r), sizeof(ConditionRecord)));
    if (mode == IFComponent::ElseRow)
        QCOMPARE(row.SummaryText(), QString("<b>ELSE</b>\n"));
}

void TestClauseSettingDlg::missingSlotStaysInTheRow()
{
    const QStringList names{"D0"};
    const QVector<int> widths{1};
    IFComponent row(IFComponent::FirstOfIf, names, widths);
    row.LoadCondition(Condition("Gone", 3, 0, 0x5, 0xF));
    QCOMPARE(row.cbConditionSel->currentText(), QString("Gone"));
    // A data value of -1 marks an entry that matches no slot of the current list. The stored
    // selector 3 is not kept; the name alone identifies the lost slot, and the row is saved with
    // selector -1.
    QCOMPARE(row.cbConditionSel->currentData().toInt(), -1);
    QCOMPARE(row.cbConditionSel->currentData(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    QVector<ConditionRecord> records;
    row.SaveCondition(&records);
    QCOMPARE(int(records[0].selector), -1);
    QCOMPARE(StateProgram::Name(records[0]), QString("Gone"));
    // Width 64 for a name outside the list: the value comes back whole.
    QCOMPARE(quint64(records[0].value), quint64(0x5));
    QCOMPARE(quint64(records[0].care), quint64(0xF));
}

void TestClauseSettingDlg::newBranchRecord()
{
    const QStringList names;
    const QVector<int> widths;
    for (int type : {0, 2}) {
        IFContainer block(names, widths, type);
        QVector<BranchRecord> branches;
        QVector<ConditionRecord> conditions;
        // SaveBranch adds one record to the branch list and its rows to the separate condition
        // list; conditionCount is what tells how many of those conditions belong to the branch.
        block.SaveBranch(&branches, &conditions);
        const BranchRecord &b = branches[0];
        QCOMPARE(int(b.conditionCount), 1);
        QCOMPARE(int(b.branchType), type);
        QCOMPARE(quint64(b.actions), quint64(0));
        QCOMPARE(int(b.then), BranchRecord::kTrigger);
        // Unless the branch is set to a duration, the qualifier is an occurrence count, so a new
        // branch fires the first time its condition is met.
        QCOMPARE(quint64(b.qualifier), quint64(1));
        QCOMPARE(int(b.flags), 0x01);
        QCOMPARE(StateProgram::Name(conditions[0]), QString("Anything"));
        // The IF branch always keeps its row.
        QCOMPARE(block.Rows()[0]->bnDel->isVisibleTo(&block), type != 0);
    }
}

void TestClauseSettingDlg::branchJoinActionsAndQualifier()
{
    const QStringList names;
    const QVector<int> widths;
    IFContainer block(names, widths, BranchRecord::If);
    // A new branch already has one row, so two additions make three. Only rows 1 and 2 have a join
    // label to check, as row 0 has nothing before it.
    block.on_bnAddCondition_clicked();
    block.on_bnAddCondition_clicked();
    block.onIfMenuAction(block.IfOptionMenu()->actions().at(1)); // Condition: OR
    QCOMPARE(block.Rows()[1]->lbAND->text(), QString("OR"));
    QCOMPARE(block.Rows()[2]->lbAND->text(), QString("OR"));
    // Start then Stop of timer 0 leaves Stop; Reset goes with either.
    const QList<QAction *> actions = block.ActionMenu()->actions();
    for (int i : {0, 1, 2, 4}) {
        // setChecked() does not emit triggered(), so the test flips the check mark as a user's
        // click would and then calls the handler itself. The handler is what clears the action
        // that excludes the new one.
        actions[i]->setChecked(!actions[i]->isChecked());
        block.onActionMenuTriggered(actions[i]);
    }
    QVERIFY(!actions[0]->isChecked());
    QVERIFY(actions[1]->isChecked());
    QVERIFY(actions[2]->isChecked());
    block.cbOccurSel->setCurrentIndex(1);
    block.spOccurTime->setValue(2.5);
    block.cbOccurTimeUnit->setCurrentIndex(1);
    // Choosing the time option swaps the count field for the time field; the two are never
    // expected together.
    QVERIFY(block.spOccurTime->isVisibleTo(&block));
    QVERIFY(!block.spOccurCnt->isVisibleTo(&block));
    QVector<BranchRecord> branches;
    QVector<ConditionRecord> conditions;
    block.SaveBranch(&branches, &conditions);
    // Stop of resource 0 is bit value 2 and its reset 4. Resource 1 uses the same layout four bits
    // higher, so its stop is 2 << 4 = 32, and the sum is 38.
    QCOMPARE(quint64(branches[0].actions), quint64(2 | 4 | 32));
    // Durations are stored in nanoseconds: 2.5 us becomes 2500.
    QCOMPARE(quint64(branches[0].qualifier), quint64(2500));
    // The flags hold the duration bit alone, because choosing OR has cleared the AND bit that a
    // new branch starts with.
    QCOMPARE(int(branches[0].flags), int(BranchRecord::kDuration));
    QCOMPARE(conditions.size(), 3);
    // Loading 2500 shows 2.5 us, 999 shows 999 ns.
    IFContainer loaded(names, widths, BranchRecord::If);
    QVector<ConditionRecord> copy = conditions;
    loaded.LoadBranch(branches[0], &copy);
    // LoadBranch removes the conditions it reads from the list it is given. That is why the test
    // passes a copy and fills it again before the second load.
    QVERIFY(copy.isEmpty());
    QCOMPARE(loaded.spOccurTime->value(), 2.5);
    QCOMPARE(loaded.cbOccurTimeUnit->currentText(), QString("us"));
    QVERIFY(loaded.JoinedByOr());
    BranchRecord short_ = branches[0];
    short_.qualifier = 999;
    copy = conditions;
    loaded.LoadBranch(short_, &copy);
    QCOMPARE(loaded.spOccurTime->value(), 999.0);
    QCOMPARE(loaded.cbOccurTimeUnit->currentText(), QString("ns"));
    // The action text: resource 0's actions on a line, resource 1's on the next.
    QCOMPARE(block.ActionText(), QString("Decrease Counter 0<b> AND </b>Clear Counter 0\nDecrease Counter 1"));
}

void TestClauseSettingDlg::branchRowsAndThenList()
{
    Page page;
    ClauseSettingDlg dialog(&page.labels, 100000000);
    dialog.on_bnAddState_clicked();
    dialog.on_bnAddState_clicked();
    ClauseState *state = dialog.States()[0];
    IFContainer *elseIf = state->AddBranch(BranchRecord::ElseIf);
    QCOMPARE(elseIf->cbSingleAction->count(), 4); // trigger and states 0-2
    // Entry 0 is the trigger, so entry n + 1 stands for state n: index 3 is State 2, the state
    // deleted next.
    elseIf->cbSingleAction->setCurrentIndex(3);
    // Fewer states than the chosen one: back to the trigger entry.
    dialog.States()[2]->bnDelState->click();
    QCOMPARE(elseIf->cbSingleAction->currentIndex(), 0);
    QCOMPARE(elseIf->cbSingleAction->count(), 3);
    // Deleting the only row of an ELSE IF deletes the branch.
    QSignalSpy gone(elseIf, &IFContainer::sig_DeleteIfContainer);
    elseIf->Rows()[0]->bnDel->click();
    QCOMPARE(gone.count(), 1);
    QCOMPARE(state->Branches().size(), 1);
    // A stored THEN state the list lacks gets its own entry.
    BranchRecord record{};
    // With a count of 0 the branch asks for no conditions, so the empty list passed below is
    // enough.
    record.conditionCount = 0;
    record.then = 9;
    record.flags = BranchRecord::kAnd;
    QVector<ConditionRecord> none;
    state->Branches()[0]->LoadBranch(record, &none);
    QCOMPARE(state->Branches()[0]->cbSingleAction->currentText(), QString("Goto State 9"));
}

void TestClauseSettingDlg::branchSummary()
{
    const QStringList names{"D0"};
    const QVector<int> widths{1};
    IFContainer block(names, widths, BranchRecord::If);
    block.on_bnAddCondition_clicked();
    block.on_bnAddCondition_clicked();
    // The argument is the index of the last row to show, and -1 shows them all. With three rows, 0
    // leaves one and 1 leaves two, each followed by "..." because rows were left out.
    const QString all = block.SummaryText(-1);
    const QString first = block.SummaryText(0);
    const QString two = block.SummaryText(1);
    QVERIFY(first.startsWith("<b>IF</b>\n\tAnything <b>...</b>"));
    QVERIFY(two.startsWith("<b>IF</b>\n\tAnything   <b>AND  </b>Anything <b>...</b>"));
    QVERIFY(all.contains("Anything \n\t<b>AND  </b>Anything \n\t<b>AND  </b>Anything "));
    QVERIFY(!all.contains("..."));
    QVERIFY(all.contains("Triggered"));
}

void TestClauseSettingDlg::stateBranches()
{
    const QStringList names;
    const QVector<int> widths;
    ClauseState state(names, widths, 0);
    QCOMPARE(state.Branches().size(), 1);
    QVERIFY(state.bnAddElseIf->isEnabled());
    QVERIFY(state.bnAddElse->isEnabled());
    state.bnAddElse->click();
    QVERIFY(!state.bnAddElse->isEnabled());
    // The new ELSE IF goes in front of the existing ELSE, not at the end, so the ELSE moves from
    // index 1 to index 2 and remains the last branch.
    state.bnAddElseIf->click();
    QCOMPARE(state.Branches()[1]->Type(), int(BranchRecord::ElseIf));
    QCOMPARE(state.Branches()[2]->Type(), int(BranchRecord::Else));
    // This makes four branches, the IF, two ELSE IFs and the ELSE, at which point neither kind can
    // be added.
    state.bnAddElseIf->click();
    QVERIFY(!state.bnAddElseIf->isEnabled());
    QVERIFY(!state.bnAddElse->isEnabled());
    // The ELSE's row deletes the ELSE: Add Else comes back.
    state.Branches()[3]->Rows()[0]->bnDel->click();
    QCOMPARE(state.Branches().size(), 3);
    QVERIFY(state.bnAddElse->isEnabled());
}

void TestClauseSettingDlg::stateFoldAndDescription()
{
    const QStringList names;
    const QVector<int> widths;
    ClauseState state(names, widths, 0);
    IFContainer *branch = state.Branches()[0];
    for (int i = 0; i < 5; ++i)
        branch->on_bnAddCondition_clicked();
    state.SetFolded(true);
    QVERIFY(state.lbFolderDisplay->isVisibleTo(&state));
    QVERIFY(!branch->isVisibleTo(&state));
    // The branch has six rows, one from the start and five added. The folded label shows the first
    // four and then "...", while the tooltip lists all six. A state short enough to show whole
    // gets no tooltip.
    QCOMPARE(state.lbFolderDisplay->text().count("Anything"), 4);
    QVERIFY(state.lbFolderDisplay->text().contains("<b>...</b>"));
    QCOMPARE(state.lbFolderDisplay->toolTip().count("Anything"), 6);
    ClauseState single(names, widths, 1);
    single.SetFolded(true);
    QVERIFY(single.lbFolderDisplay->toolTip().isEmpty());
    // The description: clicking it edits "Description..."; kept unchanged, it
    // is stored as the description.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(state.lbDescription, &press);
    QCOMPARE(state.edDescription->text(), QString("Description..."));
    // The test calls the end-of-edit handler directly, since no real key press or focus change
    // ends the edit here.
    state.on_DescpEditFinished();
    QVector<StateRecord> states;
    QVector<BranchRecord> branches;
    QVector<ConditionRecord> conditions;
    state.SerializeState(&states, &branches, &conditions);
    QCOMPARE(StateProgram::Description(states[0]), QString("Description..."));
    // An empty stored description loads as "Description..." in both places.
    StateProgram::SetDescription(&states[0], QString());
    single.LoadState(&states, &branches, &conditions);
    QCOMPARE(single.lbDescription->text(), QString("Description..."));
    QCOMPARE(single.edDescription->text(), QString("Description..."));
    // Loading replaces the row the state was built with; if it added to it there would be seven.
    QCOMPARE(single.Branches()[0]->Rows().size(), 6);
}

void TestClauseSettingDlg::stateColours()
{
    QCOMPARE(ClauseState::HeaderColour(0), QColor(239, 228, 176));
    QCOMPARE(ClauseState::HeaderColour(15), QColor(0, 0, 0));
    // Past the palette (only a stored program can number so far): its last entry.
    QCOMPARE(ClauseState::HeaderColour(40), ClauseState::HeaderColour(16));
    // Numbers below the palette are held at its first entry, just as those above it are held at
    // the last.
    QCOMPARE(ClauseState::HeaderColour(-3), ClauseState::HeaderColour(0));
}

void TestClauseSettingDlg::newDialog()
{
    Page page;
    ClauseSettingDlg dialog(&page.labels, 100000000);
    QCOMPARE(dialog.objectName(), QString("ClauseSettingDialog"));
    QCOMPARE(dialog.StateCount(), 1);
    QVERIFY(dialog.raWorkAsTimer[0]->isChecked());
    QVERIFY(dialog.raWorkAsTimer[1]->isChecked());
    QCOMPARE(dialog.cbTimerCondition[0]->currentText(), QString(">"));
    QCOMPARE(dialog.spTimerVal[1]->value(), 0.0);
    // The editor holds at most 16 states and starts with one, which leaves 15. The single
    // "Anything" condition takes no event slot, so all four channel groups still show 24.
    QCOMPARE(dialog.lbState->text(), QString("State x 15"));
    for (int g = 0; g < 4; ++g)
        QCOMPARE(dialog.lbEvPod[g]->text(), QString("Slot %1 x 24").arg(QChar('A' + g)));
    QVERIFY(dialog.lbNoTrigWarning->isHidden());
    QCOMPARE(dialog.EventNames(), (QStringList{"D0", "Bus", "Byte"}));
    // A branch going to a state instead: the warning shows.
    dialog.States()[0]->Branches()[0]->cbSingleAction->setCurrentIndex(1);
    Refresh();
    QVERIFY(!dialog.lbNoTrigWarning->isHidden());
}

void TestClauseSettingDlg::stateLimit()
{
    Page page;
    ClauseSettingDlg dialog(&page.labels, 100000000);
    // Counting starts at 1 because the dialog already has a state; fifteen clicks reach the limit
    // of 16.
    for (int i = 1; i < 16; ++i)
        dialog.bnAddState->click();
    QVERIFY(!dialog.bnAddState->isEnabled());
    dialog.UpdateResourceDisplay();
    QCOMPARE(dialog.lbState->text(), QString("State x 0"));
    QCOMPARE(dialog.lbState->palette().color(QPalette::WindowText), QColor(Qt::red));
    dialog.States()[3]->bnDelState->click();
    QVERIFY(dialog.bnAddState->isEnabled());
    // Deleting a state from the middle must renumber those behind it, so that each label again
    // matches its position in the list.
    for (int i = 0; i < dialog.StateCount(); ++i)
        QCOMPARE(dialog.States()[i]->lbState->text(), QString("State %1").arg(i));
}

void TestClauseSettingDlg::eventSlotsRunOut()
{
    Page page;
    ClauseSettingDlg dialog(&page.labels, 100000000);
    IFContainer *branch = dialog.States()[0]->Branches()[0];
    // The 25 conditions differ in their value, 0 to 24, so no two are alike, and group A has room
    // for 24. The display must stop at 0 and turn red instead of going negative, and group B must
    // not change.
    for (int i = 0; i < 25; ++i) {
        branch->on_bnAddCondition_clicked();
        branch->Rows().last()->LoadCondition(Condition("Byte", 2, 0, quint64(i), 0xFF));
    }
    Refresh();
    QCOMPARE(dialog.lbEvPod[0]->text(), QString("Slot A x 0"));
    QCOMPARE(dialog.lbEvPod[0]->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(dialog.lbEvPod[1]->text(), QString("Slot B x 24"));
}

void TestClauseSettingDlg::programRoundTrip()
{
    Page page;
    QByteArray blob;
    {
        ClauseSettingDlg dialog(&page.labels, 100000000);
        dialog.on_bnAddState_clicked();
        ClauseState *s0 = dialog.States()[0];
        IFContainer *ifBranch = s0->Branches()[0];
        ifBranch->Rows()[0]->LoadCondition(Condition("Bus", 1, 0, 0x5, 0xF));
        ifBranch->on_bnAddCondition_clicked();
        ifBranch->Rows()[1]->LoadCondition(Condition("D0", 0, 4, 2, 0));
        // The combo index is not what gets stored: entry 2 means State 1, and the saved record is
        // checked for the state number 1.
        ifBranch->cbSingleAction->setCurrentIndex(2); // Goto State 1
        ifBranch->spOccurCnt->setValue(5);
        s0->bnAddElse->click();
        s0->bnAddElseIf->click();
        s0->edDescription->setText(QString::fromUtf8("Wait for the bus \xc3\xa9"));
        // (an empty description would come back as the placeholder text)
        dialog.States()[1]->edDescription->setText("Then");
        dialog.raWorkAsCounter[1]->click();
        dialog.spCounterVal[1]->setValue(500);
        dialog.cbTimerCondition[1]->setCurrentIndex(1); // "<"
        dialog.spTimerVal[0]->setValue(1.5);
        dialog.cbTimerUnit[0]->setCurrentIndex(1);
        blob = dialog.SerializeStateProgram();
    }
    StateProgram program;
    QString error;
    QVERIFY2(program.Parse(blob, &error), qPrintable(error));
    QCOMPARE(program.states.size(), 2);
    // State 0 has an IF, an ELSE IF and an ELSE, and State 1 its initial IF. The branches of all
    // states lie in one list in that order, so indexes 0 to 2 belong to State 0.
    QCOMPARE(program.branches.size(), 4);
    QCOMPARE(int(program.branches[1].branchType), int(BranchRecord::ElseIf));
    QCOMPARE(int(program.branches[2].branchType), int(BranchRecord::Else));
    QCOMPARE(int(program.branches[0].then), 1);
    QCOMPARE(quint64(program.branches[0].qualifier), quint64(5));
    // Resource 0 is still a timer with ">", which sets both of its bits. Resource 1 is now a
    // counter with "<", so neither of its bits is set.
    QCOMPARE(int(program.resources.flags), int(ResourceBlock::kTimer0 | ResourceBlock::kAbove0));
    // Timer values are stored in nanoseconds, 1.5 us as 1500, while a counter's value is stored as
    // entered.
    QCOMPARE(quint64(program.resources.value[0]), quint64(1500));
    QCOMPARE(quint64(program.resources.value[1]), quint64(500));
    // Loaded into a new editor and saved: the same bytes.
    ClauseSettingDlg reopened(&page.labels, 100000000);
    QVERIFY(reopened.LoadStateProgram(blob));
    QCOMPARE(reopened.SerializeStateProgram(), blob);
    QCOMPARE(reopened.States()[0]->lbDescription->text(), QString::fromUtf8("Wait for the bus \xc3\xa9"));
    QVERIFY(reopened.raWorkAsCounter[1]->isChecked());
    QVERIFY(!reopened.spTimerVal[1]->isVisibleTo(&reopened));
    QCOMPARE(reopened.spCounterVal[1]->value(), 500);
    // And it compiles, the bus pattern in channel group 0.
    quint8 compiled[2724];
    QVERIFY2(reopened.CompileStateProgram(blob, compiled, &error), qPrintable(error));
}

void TestClauseSettingDlg::loadedResources()
{
    StateProgram program;
    program.states.append(StateRecord{});
    // The counts tie the flat lists together: the state claims one branch and the branch one
    // condition, so they must match the records appended below.
    program.states[0].branchCount = 1;
    BranchRecord b{};
    b.conditionCount = 1;
    b.then = BranchRecord::kTrigger;
    b.flags = BranchRecord::kAnd;
    b.qualifier = 1;
    program.branches.append(b);
    program.conditions.append(Condition("Anything", ConditionRecord::kAnything, 0, 0, 0));
    program.resources.flags = ResourceBlock::kTimer0 | ResourceBlock::kTimer1;
    // This is 5000 s in nanoseconds. Seconds is the unit expected for it, so the number shown goes
    // above 1000, whereas 999 ns below is too small for the next unit and stays in ns.
    program.resources.value[0] = 5000000000000ull;
    program.resources.value[1] = 999;
    Page page;
    ClauseSettingDlg dialog(&page.labels, 100000000);
    QVERIFY(dialog.LoadStateProgram(program.Serialize()));
    QCOMPARE(dialog.spTimerVal[0]->value(), 5000.0);
    QCOMPARE(dialog.cbTimerUnit[0]->currentText(), QString("s"));
    QCOMPARE(dialog.spTimerVal[1]->value(), 999.0);
    QCOMPARE(dialog.cbTimerUnit[1]->currentText(), QString("ns"));
    // With the "above" bit not set, the comparison loads as "<", although a new dialog starts with
    // ">".
    QCOMPARE(dialog.cbTimerCondition[0]->currentText(), QString("<"));
}

void TestClauseSettingDlg::damagedBlobKeepsTheEditor()
{
    Page page;
    ClauseSettingDlg dialog(&page.labels, 100000000);
    dialog.on_bnAddState_clicked();
    const QByteArray before = dialog.SerializeStateProgram();
    QByteArray damaged = before;
    damaged[0] = char(40); // forty states in a blob of two
    QString error;
    QVERIFY(!dialog.LoadStateProgram(damaged, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!dialog.LoadStateProgram(QByteArray(), &error));
    QVERIFY(!dialog.LoadStateProgram(before.left(before.size() - 1), &error));
    // After three refused loads the editor must still save the same bytes. A load therefore has to
    // check the whole blob before it changes any widget.
    QCOMPARE(dialog.SerializeStateProgram(), before);
}

void TestClauseSettingDlg::timerOverflow_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<bool>("red");
    // At 1 GHz a tick is 1 ns, so the two rows are 1,000,000,000 and 2,000,000,000 ticks; the
    // timer's limit lies between them.
    QTest::newRow("1 s at 1 GHz") << 1.0 << false;
    QTest::newRow("2 s at 1 GHz") << 2.0 << true;
}

void TestClauseSettingDlg::timerOverflow()
{
    QFETCH(double, seconds);
    QFETCH(bool, red);
    Page page;
    // The second argument is the sample rate in Hz, which decides how many ticks a time takes up
    // and so when the field turns red.
    ClauseSettingDlg dialog(&page.labels, 1000000000);
    dialog.cbTimerUnit[0]->setCurrentIndex(3);
    dialog.spTimerVal[0]->setValue(seconds);
    QCOMPARE(dialog.spTimerVal[0]->styleSheet().contains("255, 0, 0"), red);
    QVERIFY(dialog.spTimerVal[1]->styleSheet().isEmpty());
}

void TestClauseSettingDlg::returnNeverCloses()
{
    Page page;
    ClauseSettingDlg dialog(&page.labels, 100000000);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &press);
        QVERIFY(dialog.isVisible());
    }
    // accept() would have set the result to 1, so 0 together with a visible window shows that
    // neither key confirmed the dialog.
    QCOMPARE(dialog.result(), 0);
}

void TestClauseSettingDlg::conditionsAtCursor()
{
    Page page;
    // Rows at 0 and 1000: channel 0 high and the bus 0xA, then all low.
    page.labels.times = {0, 1000};
    // Channels are packed with the lowest in bit 0 of the first byte. In 0xA1, bit 0 is D0 = 1 and
    // bits 4 to 7 are Bus = 0xA; the second byte is Byte. The explicit length is needed because a
    // zero byte would otherwise end the string.
    page.labels.rows = {QByteArray("\xA1\x00", 2), QByteArray("\x00\x00", 2)};
    // A row holds until the next one begins, so a cursor at 999 still reads the row at 0, and one
    // at exactly 1000 reads the second row.
    page.labels.cursors.i64CursorPos[1] = 999; // B, before the second row
    page.labels.cursors.i64CursorPos[2] = 1000;
    ClauseSettingDlg dialog(&page.labels, 100000000);
    QVector<ConditionRecord> records;
    QVERIFY(dialog.ConditionsAtCursor(1, &records));
    QCOMPARE(records.size(), 3);
    QCOMPARE(StateProgram::Name(records[1]), QString("Bus"));
    QCOMPARE(quint64(records[0].value), quint64(1));
    QCOMPARE(quint64(records[1].value), quint64(0xA));
    // Care is set for all 64 bits even though Bus has only four channels.
    QCOMPARE(quint64(records[1].care), ~quint64(0));
    records.clear();
    QVERIFY(dialog.ConditionsAtCursor(2, &records));
    QCOMPARE(quint64(records[1].value), quint64(0));
    QVERIFY(!dialog.ConditionsAtCursor(26, &records));
    // Through the branch's cursor menu: one "=" row per label added.
    IFContainer *branch = dialog.States()[0]->Branches()[0];
    QMenu *from = branch->CursorMenu()->actions().at(0)->menu();
    QVERIFY(from);
    QCOMPARE(from->actions().at(1)->text(), QString("Cursor B"));
    branch->onCursorMenuTriggered(from->actions().at(1));
    // The branch keeps its original row at index 0 and gains one for each of the three labels,
    // which puts Bus at index 2.
    QCOMPARE(branch->Rows().size(), 4);
    QCOMPARE(branch->Rows()[2]->cbConditionSel->currentText(), QString("Bus"));
    // An empty page has no sample to read.
    Page empty;
    ClauseSettingDlg none(&empty.labels, 100000000);
    QVERIFY(!none.ConditionsAtCursor(0, &records));
}

void TestClauseSettingDlg::destroyedDialogIsNotReached()
{
    const QStringList names;
    const QVector<int> widths;
    // The row has no parent and is not part of any dialog, yet the lookup finds the dialog that
    // currently exists. The inner scope ends that dialog's life while the row lives on.
    auto row = std::make_unique<IFComponent>(IFComponent::FirstOfIf, names, widths);
    {
        Page page;
        ClauseSettingDlg dialog(&page.labels, 100000000);
        QCOMPARE(ClauseDialogAccess::FindClauseDialog(row.get()), &dialog);
    }
    // The current dialog is gone: nothing reaches it, and nothing crashes.
    QVERIFY(!ClauseDialogAccess::FindClauseDialog(row.get()));
    row->edT1->setText("1");
    // setText() does not emit editingFinished(), so the handler that would look for the dialog is
    // called by hand.
    row->on_edT1_editingFinished();
    QCOMPARE(ClauseDialogAccess::ClauseStateCount(row.get()), 0);
    IFContainer block(names, widths, BranchRecord::If);
    // With no dialog to ask for its states, only the trigger entry remains in the list.
    QCOMPARE(block.cbSingleAction->count(), 1);
    QVERIFY(block.CursorMenu()->actions().isEmpty());
}

// Each button of the state editor that names a picture gets it from the
// resources the trigger library registers (no page or area around it).
using ButtonOf = std::function<QAbstractButton *(ClauseSettingDlg &)>;
// QtTest passes table values through QVariant, which needs the function type registered as a
// metatype.
Q_DECLARE_METATYPE(ButtonOf)

void TestClauseSettingDlg::buttonsShowTheirIcons_data()
{
    QTest::addColumn<ButtonOf>("button");
    // The rows are filled before any dialog exists, so they store functions that find the button
    // later. Those using this helper capture it by value, because it is gone once the data
    // function returns.
    const auto branch = [](ClauseSettingDlg &d) { return d.States()[0]->Branches()[0]; };
    QTest::newRow("Add State") << ButtonOf([](ClauseSettingDlg &d) { return d.bnAddState; });
    QTest::newRow("OK") << ButtonOf([](ClauseSettingDlg &d) { return d.bnOK; });
    QTest::newRow("Add Else") << ButtonOf([](ClauseSettingDlg &d) { return d.States()[0]->bnAddElse; });
    QTest::newRow("Delete State") << ButtonOf([](ClauseSettingDlg &d) { return d.States()[0]->bnDelState; });
    QTest::newRow("IF options") << ButtonOf([branch](ClauseSettingDlg &d) { return branch(d)->bnIFOption; });
    QTest::newRow("cursor value") << ButtonOf([branch](ClauseSettingDlg &d) { return branch(d)->bnGetCursorVal; });
    QTest::newRow("add condition") << ButtonOf([branch](ClauseSettingDlg &d) { return branch(d)->bnAddCondition; });
    QTest::newRow("copy") << ButtonOf([branch](ClauseSettingDlg &d) { return branch(d)->bnCopy; });
    QTest::newRow("paste") << ButtonOf([branch](ClauseSettingDlg &d) { return branch(d)->bnPaste; });
    QTest::newRow("delete condition")
        << ButtonOf([branch](ClauseSettingDlg &d) { return branch(d)->Rows()[0]->bnDel; });
}

void TestClauseSettingDlg::buttonsShowTheirIcons()
{
    QFETCH(ButtonOf, button);
    Page page;
    ClauseSettingDlg dialog(&page.labels, 100000000);
    // The stored functions take element 0 of these lists without checking, so empty lists have to
    // fail here first.
    QVERIFY(!dialog.States().isEmpty() && !dialog.States()[0]->Branches().isEmpty());
    QVERIFY(!dialog.States()[0]->Branches()[0]->Rows().isEmpty());
    QAbstractButton *b = button(dialog);
    QVERIFY(b);
    // An icon made from a missing file need not report itself as null, so the test asks for a real
    // pixmap, which is null when there is no picture to draw.
    QVERIFY2(!b->icon().pixmap(16, 16).isNull(), qPrintable(b->objectName()));
}

LUMIDEX_TEST_MAIN(TestClauseSettingDlg)
#include "TestClauseSettingDlg.moc"
