// The multi-level dialog: the levels a user arranges and the bytes an OK
// makes of them, the dialog state a reopened dialog shows again, the
// sequence clock, and each level's pattern editor.

#include "LaTrigDialogFixture.h"
#include "PackedField.h"
#include "TestSuites.h"

#include "trigger/core/LaLabelModel.h"
#include "trigger/core/LaTrigSettingBuild.h"
#include "trigger/core/MultiLevelSetting.h"
#include "trigger/ui/LaChannelTrigger.h"
#include "trigger/ui/MultiTrigDiagram.h"
#include "trigger/ui/MultiTrigDlg.h"
#include "trigger/ui/VxPushButton.h"
#include "trigger/ui/WqStateWidget.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

#include <cstring>

using Kind = MultiTrigEntryList::Kind;

namespace {

// Drives the multi-level dialog through its widgets and then reads what OK made of it. The fixture
// supplies the record and labels, and Open prepares a dialog on them. OK writes the dialog state
// into the record's ModeBytes, while the trigger setting, state clock and delay are fetched from
// the dialog with getters. A test that reopens a dialog and needs the setting therefore copies it
// into the record first. Rows and their buttons are addressed by position, editors by condition
// number, and AddSubLevel by the ordinal of the sequence. Condition n is shown as P(n+1).
struct Fixture : LaTrigDialogFixture
{
    Fixture() { EmptyTrigSetting(&record.LaSetting); }

    void Open(MultiTrigDlg &dialog, quint64 rate = 200000000, int clockMode = 0)
    {
        LaTrigDialogFixture::Open(dialog, rate);
        StateClockSetting clock;
        // The clock handed in is filled with 0x5A, so a test can tell whether the dialog passed it
        // through or wrote its own.
        std::memset(&clock, 0x5A, sizeof clock);
        dialog.SetStateClock(clock, clockMode);
    }
};

// The captions of the level rows, top to bottom.
QStringList Captions(const MultiTrigDlg &dialog)
{
    QStringList captions;
    // Size counts positions, and a position need not have a row. RowLabel then gives null and the
    // position is skipped.
    for (int p = 0; p < dialog.Entries().Size(); ++p) {
        if (QLabel *label = dialog.RowLabel(p))
            captions << label->text() + ' ' + dialog.LevelButton(p)->text();
    }
    return captions;
}

// IF P1, Next IF P2, Then IF P3, OR IF P4, as a user adds them.
void AddFourLevels(MultiTrigDlg &dialog)
{
    // A failing QVERIFY returns from this helper and not from the calling test, which goes on with
    // fewer levels.
    QVERIFY(dialog.AddSubLevel(0, Kind::NextIf));
    // The new level goes to the end of sequence 0, so the Then lands behind the Next added before
    // it.
    QVERIFY(dialog.AddSubLevel(0, Kind::ThenIf));
    dialog.bnAddNewOrIf->click();
}

} // namespace

class TestMultiTrigDlg : public QObject
{
    Q_OBJECT

private slots:
    void newRecordOpensAsDefault();
    void sequencesMakeTheHead();
    void reopenedShowsTheLevels();
    void freedConditionIsReused();
    void removingAnIfHandsOnTheSequence_data();
    void removingAnIfHandsOnTheSequence();
    void addAndDeleteLimits();
    void addMenuAddsToItsSequence();
    void channelMenu();
    void sequenceClock_data();
    void sequenceClock();
    void delayField_data();
    void delayField();
    void damagedStates_data();
    void damagedStates();
    void editorWorksOnItsCondition();
    void editorTabIsKept();
    void highRateHasOneRow();
    void diagram();
};

void TestMultiTrigDlg::newRecordOpensAsDefault()
{
    Fixture f;
    // Delay and pass count are set but the record is not confirmed, so the dialog has to show its
    // defaults and ignore both values.
    f.record.TrigDelayPs = 5000000;
    f.record.PassCount = 9;
    MultiTrigDlg dialog(&f.record, 32, false);
    f.Open(dialog);
    QCOMPARE(Captions(dialog), QStringList{"   IF P1"});
    QCOMPARE(dialog.cbSeqCond->currentText(), QString("Sample Clock"));
    QCOMPARE(dialog.bnSeqChannel->text(), QString("CH 0"));
    QCOMPARE(dialog.spPassCount->value(), 0);
    QCOMPARE(dialog.edTrigDelay->text(), QString("0"));
    QCOMPARE(dialog.cbTrigDelayUnit->currentText(), QString("ns"));
    QCOMPARE(dialog.SelectedCondition(), 0);
    // With the sample clock chosen there is no channel to pick, so the button is disabled.
    QVERIFY(!dialog.bnSeqChannel->isEnabled());
}

void TestMultiTrigDlg::sequencesMakeTheHead()
{
    Fixture f;
    MultiTrigDlg dialog(&f.record, 32, false);
    f.Open(dialog);
    AddFourLevels(dialog);
    QCOMPARE(Captions(dialog), (QStringList{"   IF P1", "Next IF P2", "Then IF P3", "OR IF P4"}));
    // P3's pattern from its label table: "Bus" (channels 4-7) at 0001b.
    WqStateWidget *editor = dialog.Editor(2);
    // Tab 1 is the label table. The tab left open is stored with the state, which the check of
    // kTabs + 2 below relies on.
    editor->tabChannelSel->setCurrentIndex(1);
    // The label covers channels 4 to 7, so all four bits are cared for (0xF0) and the last digit
    // of 0001b lands on channel 4 (0x10).
    QVERIFY(editor->LabelModel()->setData(editor->LabelModel()->index(1, LaLabelModel::ValueColumn), "0001b"));
    dialog.bnOK->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    LaTrigSetting got;
    dialog.GetTrigSetting(&got);
    for (int j = 0; j < 4; ++j)
        QCOMPARE(Packed(got.levelWord[j]), quint16(1u << j));
    QCOMPARE(Packed(got.sequenceStart), quint16(0b1001));
    QCOMPARE(Packed(got.thenBits), quint16(0b0010));
    QCOMPARE(Packed(got.sequenceEnd), quint16(0b1100));
    QCOMPARE(Packed(got.care[2].low), quint64(0xF0));
    QCOMPARE(Packed(got.value[2].low), quint64(0x10));
    // P2 was not edited, so the pattern entered for P3 must not show up there.
    QCOMPARE(Packed(got.care[1].low), quint64(0));
    QCOMPARE(int(got.sampleClock), 0);
    const quint8 *state = f.record.ModeBytes;
    QCOMPARE(int(state[MultiLevelSetting::kConfirmed]), 1);
    // Five bytes are compared for four levels, so the zero behind the last kind is checked too.
    // The explicit length is needed because the text holds zero bytes.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(state + MultiLevelSetting::kKinds), 5),
             QByteArray("\x01\x02\x03\x01\x00", 5));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(state + MultiLevelSetting::kConditions), 4),
             QByteArray("\x00\x01\x02\x03", 4));
    // The tab is filed under condition 2, the editor that was switched. The others stay at 0.
    QCOMPARE(int(state[MultiLevelSetting::kTabs + 2]), 1);
    QCOMPARE(int(state[MultiLevelSetting::kTabs + 1]), 0);
}

void TestMultiTrigDlg::reopenedShowsTheLevels()
{
    Fixture f;
    // The first dialog ignores this 7, since the record is not confirmed yet, so its spin box is
    // set as well. The reopened dialog reads it from the record.
    f.record.PassCount = 7;
    {
        MultiTrigDlg dialog(&f.record, 32, false);
        f.Open(dialog);
        AddFourLevels(dialog);
        dialog.spPassCount->setValue(7);
        dialog.bnOK->click();
        // OK has put the levels into ModeBytes. The setting is copied here so that both parts of
        // the record describe the same trigger when it is opened again.
        dialog.GetTrigSetting(&f.record.LaSetting);
    }
    MultiTrigDlg reopened(&f.record, 32, false);
    f.Open(reopened);
    QCOMPARE(Captions(reopened), (QStringList{"   IF P1", "Next IF P2", "Then IF P3", "OR IF P4"}));
    QCOMPARE(reopened.spPassCount->value(), 7);
    // Only the IF rows have an add button, and each adds to its own sequence.
    QVERIFY(reopened.AddButton(0));
    // The Next row has no add button, so AddButton gives null for its position.
    QVERIFY(!reopened.AddButton(1));
    const LaTrigSetting before = f.record.LaSetting;
    reopened.bnOK->click();
    LaTrigSetting again;
    reopened.GetTrigSetting(&again);
    // Compares the whole structure byte by byte: OK without a change has to reproduce the setting
    // exactly, unused levels included.
    QCOMPARE(std::memcmp(&again, &before, sizeof again), 0);
}

void TestMultiTrigDlg::freedConditionIsReused()
{
    Fixture f;
    MultiTrigDlg dialog(&f.record, 32, false);
    f.Open(dialog);
    QVERIFY(dialog.AddSubLevel(0, Kind::NextIf));
    QVERIFY(dialog.AddSubLevel(0, Kind::NextIf));
    QCOMPARE(Captions(dialog), (QStringList{"   IF P1", "Next IF P2", "Next IF P3"}));
    // The argument is a position. Row 1 holds P2, so condition 1 becomes free and P3 keeps its
    // name instead of moving up.
    dialog.DeleteButton(1)->click();
    QCOMPARE(Captions(dialog), (QStringList{"   IF P1", "Next IF P3"}));
    // Editor takes a condition number. Condition 1 is no longer in use, so there is no editor for
    // it.
    QVERIFY(!dialog.Editor(1));
    // The new level takes the freed condition 1 and not the next unused number, so it reads P2
    // although it stands below P3.
    QVERIFY(dialog.AddSubLevel(0, Kind::ThenIf));
    QCOMPARE(Captions(dialog), (QStringList{"   IF P1", "Next IF P3", "Then IF P2"}));
}

void TestMultiTrigDlg::removingAnIfHandsOnTheSequence_data()
{
    QTest::addColumn<bool>("second");
    QTest::addColumn<QStringList>("after");
    // The levels are IF P1, Then IF P3 and OR IF P2. When P1 goes, P3 becomes the IF of the top
    // sequence and takes its caption.
    QTest::newRow("top sequence") << false << QStringList{"   IF P3", "OR IF P2"};
    // The levels are IF P1, OR IF P2 and Then IF P3. When P2 goes, P3 takes over as the OR IF.
    QTest::newRow("second sequence") << true << QStringList{"   IF P1", "OR IF P3"};
}

void TestMultiTrigDlg::removingAnIfHandsOnTheSequence()
{
    QFETCH(bool, second);
    QFETCH(QStringList, after);
    Fixture f;
    MultiTrigDlg dialog(&f.record, 32, false);
    f.Open(dialog);
    dialog.bnAddNewOrIf->click(); // OR IF P2
    QVERIFY(dialog.AddSubLevel(second ? 1 : 0, Kind::ThenIf)); // P3
    // Condition and sequence ordinal coincide here, because the two IFs were created first and
    // hold conditions 0 and 1.
    const int condition = second ? 1 : 0;
    // The button is found by position, so the condition is translated first. In the first case P2
    // stands at position 2, behind P3.
    dialog.DeleteButton(dialog.Entries().PositionOf(condition))->click();
    QCOMPARE(Captions(dialog), after);
    // The heir opens its sequence at the left margin, still without an add
    // button; the remaining IF keeps its own.
    const int heir = dialog.Entries().PositionOf(2);
    QCOMPARE(dialog.Entries().At(heir).kind, int(Kind::If));
    QVERIFY(!dialog.AddButton(heir));
    dialog.bnOK->click();
    LaTrigSetting got;
    dialog.GetTrigSetting(&got);
    // Both remaining levels are IFs, so each opens and ends its own sequence, and the Then mark of
    // the former pair has to be gone.
    QCOMPARE(Packed(got.sequenceStart), quint16(0b11));
    QCOMPARE(Packed(got.thenBits), quint16(0));
    QCOMPARE(Packed(got.sequenceEnd), quint16(0b11));
}

void TestMultiTrigDlg::addAndDeleteLimits()
{
    Fixture f;
    MultiTrigDlg dialog(&f.record, 32, false);
    f.Open(dialog);
    // The last remaining level cannot be deleted, so there is at least one IF.
    QVERIFY(!dialog.DeleteButton(0)->isEnabled());
    // Seven clicks bring the number of sequences to eight, with ordinals 0 to 7.
    for (int n = 1; n < 8; ++n)
        dialog.bnAddNewOrIf->click();
    // Eight more levels, Then and Next in turn, all go into sequence 3 and use up the 16
    // conditions.
    for (int n = 8; n < 16; ++n)
        QVERIFY(dialog.AddSubLevel(3, n % 2 ? Kind::NextIf : Kind::ThenIf));
    QCOMPARE(dialog.Entries().UsedCount(), 16);
    QVERIFY(!dialog.bnAddNewOrIf->isEnabled());
    for (int p = 0; p < dialog.Entries().Size(); ++p) {
        // Rows without such a button give null and are passed over.
        if (VxPushButton *add = dialog.AddButton(p))
            QVERIFY(!add->isEnabled());
        if (VxPushButton *remove = dialog.DeleteButton(p))
            QVERIFY(remove->isEnabled());
    }
    // A 17th level has no condition left: nothing changes.
    QVERIFY(!dialog.AddSubLevel(0, Kind::NextIf));
    // The slot is called directly because click() does nothing on a disabled button. The slot
    // itself has to refuse the 17th level.
    dialog.on_bnAddNewOrIf_clicked();
    QCOMPARE(dialog.Entries().UsedCount(), 16);
    dialog.bnOK->click();
    LaTrigSetting got;
    dialog.GetTrigSetting(&got);
    // Sequences 0-3, the eight levels of sequence 3, then sequences 4-7.
    QCOMPARE(Packed(got.sequenceStart), quint16(0xF00F));
    // Sequences 0 to 2 end at bits 0 to 2 (0x0007). Sequence 3 runs from level 3 over levels 4 to
    // 11 and ends at bit 11 (0x0800). Sequences 4 to 7 are single levels at bits 12 to 15
    // (0xF000).
    QCOMPARE(Packed(got.sequenceEnd), quint16(0xF807));
}

void TestMultiTrigDlg::addMenuAddsToItsSequence()
{
    Fixture f;
    MultiTrigDlg dialog(&f.record, 32, false);
    f.Open(dialog);
    dialog.bnAddNewOrIf->click(); // OR IF P2
    dialog.bnAddNewOrIf->click(); // OR IF P3
    // The first sequence goes: the third's add button now serves the second
    // sequence by ordinal, and still adds under P3.
    dialog.DeleteButton(0)->click();
    const int p3 = dialog.Entries().PositionOf(2);
    VxPushButton *add = dialog.AddButton(p3);
    QVERIFY(add);
    // Queued before the click so that it runs from the event loop while the menu is open. It finds
    // the menu as the active popup, picks the second action and closes it. A failed check inside
    // leaves just the lambda, not the test.
    QTimer::singleShot(0, [] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), 2);
        menu->actions().at(1)->trigger(); // "Add Then IF"
        menu->close();
    });
    add->click();
    // The new level stands under P3 and not under P2, and it takes condition 0, which the deleted
    // sequence had freed.
    QCOMPARE(Captions(dialog), (QStringList{"   IF P2", "OR IF P3", "Then IF P1"}));
    // An action without a place adds nothing.
    QAction stale(QStringLiteral("Add Next IF"));
    // The action's data carries the place to add to, and -1 stands for none.
    stale.setData(-1);
    dialog.onActionAddNewSubIf_clicked(&stale);
    QCOMPARE(dialog.Entries().UsedCount(), 3);
}

void TestMultiTrigDlg::channelMenu()
{
    Fixture f;
    {
        MultiTrigDlg dialog(&f.record, 64, false);
        f.Open(dialog);
        const QList<QAction *> actions = dialog.ChannelMenu()->actions();
        QCOMPARE(actions.size(), 64);
        QCOMPARE(actions.at(31)->text(), QString("CH 31"));
        // The texts restart at CH 0 with action 32, so the text is ambiguous. The data of the
        // action holds the real channel number.
        QCOMPARE(actions.at(32)->text(), QString("CH 0"));
        QCOMPARE(actions.at(40)->data().toInt(), 40);
        QCOMPARE(dialog.bnSeqChannel->menu(), dialog.ChannelMenu());
        // A custom clock has to be chosen first: it enables the button, and with the sample clock
        // the channel would not reach sampleClock.
        dialog.cbSeqCond->setCurrentIndex(MultiLevelSetting::CustomRising);
        QVERIFY(dialog.bnSeqChannel->isEnabled());
        actions.at(40)->trigger();
        QCOMPARE(dialog.bnSeqChannel->text(), QString("CH 8"));
        dialog.bnOK->click();
        dialog.GetTrigSetting(&f.record.LaSetting);
    }
    // Channel 40 with the custom clock flag: 0x28 | 0x80 = 0xA8.
    QCOMPARE(int(f.record.LaSetting.sampleClock), 40 | 0x80);
    MultiTrigDlg reopened(&f.record, 64, false);
    f.Open(reopened);
    // After reopening, the button shows the pod name of the channel, whereas a pick from the menu
    // left CH 8 there. Both stand for channel 40.
    QCOMPARE(reopened.bnSeqChannel->text(), QString("B8"));
    QCOMPARE(reopened.SequenceChannel(), 40);
    QCOMPARE(reopened.cbSeqCond->currentIndex(), int(MultiLevelSetting::CustomRising));
    // Fewer than 32 channels: the menu lists those there are.
    MultiTrigDlg small(&f.record, 16, false);
    QCOMPARE(small.ChannelMenu()->actions().size(), 16);
    MultiTrigDlg highRate(&f.record, 64, true);
    // In high rate mode the menu stops at 32 entries although 64 channels are given.
    QCOMPARE(highRate.ChannelMenu()->actions().size(), 32);
}

void TestMultiTrigDlg::sequenceClock_data()
{
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<int>("clockMode");
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("byte28");
    // The first two bytes of the clock read as one little-endian word. The low byte is 1 when the
    // rising edge counts and the high byte when the falling edge does, so both edges give 0x0101.
    QTest::addColumn<int>("firstWord"); // -1: the state clock handed in
    QTest::newRow("sample clock") << quint64(200000000) << 0 << 0 << true << 0 << 0xFFFF;
    QTest::newRow("rising") << quint64(200000000) << 0 << 1 << true << 0x85 << 0x0001;
    QTest::newRow("falling") << quint64(200000000) << 0 << 2 << true << 0x85 << 0x0100;
    QTest::newRow("changing") << quint64(200000000) << 0 << 3 << true << 0x85 << 0x0101;
    // With state sampling the choice is hidden and the stored one ignored. The clock handed in has
    // to come back untouched.
    QTest::newRow("state sampling") << quint64(200000000) << 1 << 2 << false << 0 << -1;
    // The choice is already hidden at exactly 2 GHz. The stored falling edge is ignored and the
    // result is that of the sample clock.
    QTest::newRow("at 2 GHz") << quint64(2000000000) << 0 << 2 << false << 0 << 0xFFFF;
}

void TestMultiTrigDlg::sequenceClock()
{
    QFETCH(quint64, rate);
    QFETCH(int, clockMode);
    QFETCH(int, choice);
    QFETCH(bool, shown);
    QFETCH(int, byte28);
    QFETCH(int, firstWord);
    Fixture f;
    // A custom clock confirmed earlier, on channel 5.
    f.record.ModeBytes[MultiLevelSetting::kConfirmed] = 1;
    // One IF on condition 0 is enough for a state that the dialog accepts. The condition bytes
    // stay 0.
    f.record.ModeBytes[MultiLevelSetting::kKinds] = 1;
    f.record.ModeBytes[MultiLevelSetting::kSequenceBy] = quint8(choice);
    f.record.ModeBytes[MultiLevelSetting::kSequenceChannel] = 5;
    MultiTrigDlg dialog(&f.record, 32, false);
    f.Open(dialog, rate, clockMode);
    // isHidden tells whether the group itself was hidden, which does not depend on the dialog
    // being shown on screen.
    QCOMPARE(!dialog.gbSequence->isHidden(), shown);
    QCOMPARE(dialog.cbSeqCond->currentIndex(), shown ? choice : 0);
    dialog.bnOK->click();
    LaTrigSetting got;
    dialog.GetTrigSetting(&got);
    QCOMPARE(int(got.sampleClock), byte28);
    StateClockSetting clock;
    const bool clocked = dialog.GetStateClock(&clock);
    // The return value tells whether a custom clock is in use. The structure is checked below in
    // both cases.
    QCOMPARE(clocked, byte28 != 0);
    const quint8 *bytes = reinterpret_cast<const quint8 *>(&clock);
    if (firstWord < 0) {
        // The 0x5A that Open filled in is still there, so the dialog did not write to the clock.
        QCOMPARE(int(bytes[0]), 0x5A);
        QCOMPARE(int(bytes[3]), 0x5A);
    } else {
        QCOMPARE(int(bytes[0] | bytes[1] << 8), firstWord);
        QCOMPARE(int(bytes[2]), 0);
        QCOMPARE(int(bytes[3]), 0);
        QCOMPARE(int(bytes[4]), 0xFF);
    }
}

void TestMultiTrigDlg::delayField_data()
{
    QTest::addColumn<qint64>("delayPs");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("typedUnit");
    QTest::addColumn<qint64>("storedPs");
    // 2000000 ps is shown as 2 us. The typed 1.5 with unit index 1, again us, gives 1500000 ps.
    QTest::newRow("2 us") << qint64(2000000) << "2" << "us" << "1.5" << 1 << qint64(1500000);
    // 1234000 ps is not a whole number of microseconds, so it is shown as 1234 ns. Unit index 3 is
    // seconds, and 0.1 s is 100000000000 ps.
    QTest::newRow("whole ns") << qint64(1234000) << "1234" << "ns" << "0.1" << 3 << qint64(100000000000);
    // Text that is no number gives a delay of 0 and does not keep the old 3 s.
    QTest::newRow("not a number") << qint64(3000000000000) << "3" << "s" << "abc" << 0 << qint64(0);
    // A negative delay is stored as 0.
    QTest::newRow("negative") << qint64(1000) << "1" << "ns" << "-5" << 0 << qint64(0);
}

void TestMultiTrigDlg::delayField()
{
    QFETCH(qint64, delayPs);
    QFETCH(QString, number);
    QFETCH(QString, unit);
    QFETCH(QString, typed);
    QFETCH(int, typedUnit);
    QFETCH(qint64, storedPs);
    Fixture f;
    // A confirmed record keeps its delay; a new one opens at Default's 0.
    f.record.ModeBytes[MultiLevelSetting::kConfirmed] = 1;
    f.record.ModeBytes[MultiLevelSetting::kKinds] = 1;
    f.record.TrigDelayPs = delayPs;
    MultiTrigDlg dialog(&f.record, 32, false);
    f.Open(dialog);
    QCOMPARE(dialog.edTrigDelay->text(), number);
    QCOMPARE(dialog.cbTrigDelayUnit->currentText(), unit);
    dialog.edTrigDelay->setText(typed);
    dialog.cbTrigDelayUnit->setCurrentIndex(typedUnit);
    dialog.bnOK->click();
    QCOMPARE(qint64(dialog.TrigDelay()), storedPs);
}

void TestMultiTrigDlg::damagedStates_data()
{
    QTest::addColumn<QByteArray>("state");
    QTest::addColumn<QStringList>("captions");
    QByteArray zero(128, '\0');
    zero[0] = 1;
    // The state claims to be confirmed but holds no level, so the dialog falls back to a single IF
    // P1.
    QTest::newRow("confirmed, no levels") << zero << QStringList{"   IF P1"};
    QByteArray random(128, '\0');
    // A fixed seed makes the same bytes on each run, so a failure can be repeated.
    quint32 seed = 12345;
    for (char &c : random) {
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 16);
    }
    // Byte 0 is forced to 1 so that the dialog takes the state as confirmed and reads the random
    // levels.
    random[0] = 1;
    // The captions are a filler for the column, as the test does not compare them for this row.
    QTest::newRow("random bytes") << random << QStringList{"   IF P1"};
    QByteArray doubled(128, '\0');
    doubled[0] = 1;
    // Read in pairs with the conditions: Next on 4 comes before any IF and is dropped, IF on 5
    // stays as P6, Then on 5 repeats a condition, IF on 6 stays as P7, 20 is past 15, and 9 is no
    // kind. Two IFs remain.
    const char kinds[] = {2, 1, 3, 1, 2, 9};
    const char conditions[] = {4, 5, 5, 6, 20, 7};
    for (int i = 0; i < 6; ++i) {
        doubled[MultiLevelSetting::kKinds + i] = kinds[i];
        doubled[MultiLevelSetting::kConditions + i] = conditions[i];
    }
    doubled[MultiLevelSetting::kTabs + 5] = 7; // no such tab
    QTest::newRow("doubled and stray entries") << doubled << QStringList{"   IF P6", "OR IF P7"};
}

void TestMultiTrigDlg::damagedStates()
{
    QFETCH(QByteArray, state);
    QFETCH(QStringList, captions);
    Fixture f;
    std::memcpy(f.record.ModeBytes, state.constData(), 128);
    MultiTrigDlg dialog(&f.record, 32, false);
    f.Open(dialog);
    if (QTest::currentDataTag() != QByteArray("random bytes"))
        QCOMPARE(Captions(dialog), captions);
    // Whatever was read, the levels stand and an OK makes a consistent head.
    const QVector<MultiLevelSetting::Entry> levels = dialog.Entries().Levels();
    QVERIFY(!levels.isEmpty());
    QCOMPARE(levels.first().kind, int(MultiLevelSetting::If));
    dialog.bnOK->click();
    LaTrigSetting got;
    dialog.GetTrigSetting(&got);
    // The first level is an IF, so bit 0 has to be set.
    QVERIFY(Packed(got.sequenceStart) & 1);
    // The shift leaves exactly 1 if the last level ends a sequence and no bit is set beyond it.
    QCOMPARE(Packed(got.sequenceEnd) >> (levels.size() - 1), 1);
    QCOMPARE(int(f.record.ModeBytes[MultiLevelSetting::kConfirmed]), 1);
}

void TestMultiTrigDlg::editorWorksOnItsCondition()
{
    Fixture f;
    // Channels 0 to 3 are cared for, and 0x05 makes them High, Low, High, Low.
    f.record.LaSetting.care[3].low = 0x0F;
    f.record.LaSetting.value[3].low = 0x05;
    quint8 state[128] = {};
    LaTrigSetting setting = f.record.LaSetting;
    // The editor is built without a dialog, for condition 3, which it shows as P4.
    WqStateWidget editor(3, &setting, state, 32, false);
    editor.SetLabelContext(&f.labels);
    QCOMPARE(editor.lbStateNum->text(), QString("P4"));
    QCOMPARE(editor.tabChannelSel->currentIndex(), 0);
    QCOMPARE(editor.ChannelRow(0)->Condition(0), 1); // High
    QCOMPARE(editor.ChannelRow(0)->Condition(1), 0); // Low
    // Channel -> Label -> Channel without changes: the pattern stays.
    editor.tabChannelSel->setCurrentIndex(1);
    // Changing the tab has to carry the pattern into the label model's own setting, where channel
    // 0 of condition 3 still reads High.
    QCOMPARE(LaLabelModel::ConditionCode(editor.LabelModel()->TrigSetting(), 3, 0), 1);
    editor.tabChannelSel->setCurrentIndex(0);
    LaTrigSetting stored;
    EmptyTrigSetting(&stored);
    // The target starts empty, so the zero care word of condition 0 below shows that the editor
    // stores nothing there.
    editor.StoreToSetting(&stored);
    QCOMPARE(Packed(stored.care[3].low), quint64(0x0F));
    QCOMPARE(Packed(stored.value[3].low), quint64(0x05));
    QCOMPARE(Packed(stored.care[0].low), quint64(0));
    // The switch leaves the dialog's setting alone until a store.
    QCOMPARE(std::memcmp(&setting, &f.record.LaSetting, sizeof setting), 0);
    editor.bnDefault->click();
    // Stored into the same target again: after Default the store has to clear the old 0x0F, not
    // merely add bits to it.
    editor.StoreToSetting(&stored);
    QCOMPARE(Packed(stored.care[3].low), quint64(0));
}

void TestMultiTrigDlg::editorTabIsKept()
{
    Fixture f;
    {
        MultiTrigDlg dialog(&f.record, 32, false);
        f.Open(dialog);
        dialog.bnAddNewOrIf->click();
        dialog.Editor(1)->tabChannelSel->setCurrentIndex(1);
        dialog.bnOK->click();
    }
    // Indexed by condition, with 1 for the label table. The tab lives in ModeBytes, so reopening
    // works here without copying the setting.
    QCOMPARE(int(f.record.ModeBytes[MultiLevelSetting::kTabs + 1]), 1);
    QCOMPARE(int(f.record.ModeBytes[MultiLevelSetting::kTabs + 0]), 0);
    MultiTrigDlg reopened(&f.record, 32, false);
    f.Open(reopened);
    QCOMPARE(reopened.Editor(1)->tabChannelSel->currentIndex(), 1);
    QCOMPARE(reopened.Editor(0)->tabChannelSel->currentIndex(), 0);
    // Entering a level button shows its editor alone.
    QEvent enter(QEvent::Enter);
    // The event is sent straight to the button, so the test does not depend on a real mouse
    // pointer. The row is looked up by condition, since LevelButton takes a position.
    QApplication::sendEvent(reopened.LevelButton(reopened.Entries().PositionOf(1)), &enter);
    QCOMPARE(reopened.SelectedCondition(), 1);
    QVERIFY(!reopened.Editor(1)->isHidden());
    QVERIFY(reopened.Editor(0)->isHidden());
}

void TestMultiTrigDlg::highRateHasOneRow()
{
    LaTrigSetting setting;
    EmptyTrigSetting(&setting);
    quint8 state[128] = {};
    WqStateWidget wide(0, &setting, state, 128, false);
    // A row covers 32 channels, so 128 channels make four rows.
    QCOMPARE(wide.ChannelRowCount(), 4);
    WqStateWidget highRate(0, &setting, state, 128, true);
    // In high rate mode a single row is left whatever the channel count, which matches the 32
    // entries of the channel menu.
    QCOMPARE(highRate.ChannelRowCount(), 1);
}

void TestMultiTrigDlg::diagram()
{
    // The pairs are kind and condition: IF P1, Next IF P2, Then IF P3, OR IF P4, which makes two
    // sequences, levels 0 to 2 and level 3.
    const QVector<MultiLevelSetting::Entry> levels{{1, 0}, {2, 1}, {3, 2}, {1, 3}};
    const QImage picture = MultiTrigDiagram::Draw(600, levels, 0, QStringLiteral("Sample\nClock")).toImage();
    QCOMPARE(picture.height(), MultiTrigDiagram::kHeight);
    const QVector<int> lefts = MultiTrigDiagram::BoxLefts(levels);
    // Matches pure yellow exactly, so the points tested have to lie on a drawn line or edge and
    // not on a blended pixel.
    const auto yellow = [&picture](int x, int y) { return picture.pixelColor(x, y) == QColor(Qt::yellow); };
    // Row 53 crosses the boxes, so the left edge of each box has to show there.
    for (int left : lefts)
        QVERIFY(yellow(left, 53));
    // The OR IF sequence starts further right than the step between levels.
    QVERIFY(lefts[3] - lefts[2] > lefts[2] - lefts[1]);
    // A Then level is joined to the one before; a Next level is not.
    const auto joined = [&](int from, int to) {
        // Both ends are left out of the scan, so the edges of the two boxes do not count as a
        // joining line.
        for (int x = from + 1; x < to; ++x) {
            if (yellow(x, 53))
                return true;
        }
        return false;
    };
    QVERIFY(joined(lefts[1] + MultiTrigDiagram::kBoxWidth, lefts[2]));
    QVERIFY(!joined(lefts[0] + MultiTrigDiagram::kBoxWidth, lefts[1]));
    // A trigger arrow where each sequence ends.
    QVERIFY(yellow(lefts[2] + MultiTrigDiagram::kBoxWidth, 120));
    QVERIFY(yellow(lefts[3] + MultiTrigDiagram::kBoxWidth, 120));
    // Level 0 is followed by a Next in the same sequence, so no arrow may leave it.
    QVERIFY(!yellow(lefts[0] + MultiTrigDiagram::kBoxWidth, 120));
}

LUMIDEX_TEST_MAIN(TestMultiTrigDlg)
#include "TestMultiTrigDlg.moc"
