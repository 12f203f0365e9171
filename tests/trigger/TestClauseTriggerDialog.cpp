/*
 * Every test opens its dialog over the shared record that init() has just cleared, calls the click
 * handlers directly and compares the boxes, labels and links that result. The dialog is not shown,
 * so visibility is asked relative to it. BuildProgram() makes one three-box program and stores it;
 * one test then checks the bytes this leaves in the record and the block, another opens a second
 * dialog on the same record and expects the same boxes. The last test skips the dialog and writes
 * layout words by hand before opening.
 */
#include "TestClauseTrigger.h"
#include "TestSuites.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/ui/ClauseAdvSetting.h"
#include "trigger/ui/cClauseObjBtn.h"
#include "trigger/ui/cCnterObjDlg.h"
#include "trigger/ui/cCounterObj.h"
#include "trigger/ui/cTimerObj.h"
#include "trigger/ui/cTimerObjDlg.h"
#include "trigger/ui/cVxClosableBtn.h"
#include "trigger/ui/cVxTabCtrl.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

#include <cstring>
#include <memory>

using namespace ClauseArea;

// The clause dialog base driven through the test family: the boxes the
// user builds, their links and triggers, the tab area, the advanced page,
// and what a store writes into the record and the block.
class TestClauseTriggerDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void startsWithOneStateThatFires();
    void deletedStateIsTakenAgain();
    void deletingALinkedBoxMakesSelfLinks();
    void addStateStopsAtTheFamilysEvents();
    void counterBoxTitles();
    void blockOfAProgram();
    void storedLayoutLoadsBack();
    void clearResetsTheProgramAndPassCount();
    void damagedLayoutWordsLoadConsistently_data();
    void damagedLayoutWordsLoadConsistently();

private:
    // The dialogs get a pointer to this record, so it has to outlive them; each dialog is local to
    // a test.
    TrigRecord m_record;
    std::unique_ptr<TestClauseTrigger> Open();
    // State 0 -> counter 1 (3 passes) -> state 1, which fires, has timer
    // 1 ">=" 1000 ns and a False link back to state 0.
    void BuildProgram(TestClauseTrigger &dialog);
};

// QtTest runs this before each test function and each data row, so no stored program leaks from
// one to the next.
void TestClauseTriggerDialog::init()
{
    // Zeroing also leaves kFilled unset, which makes the dialog start with its one-state program
    // instead of reading layout words.
    std::memset(&m_record, 0, sizeof m_record);
    // 100 MHz means 10 ns a tick, so the 1000 ns typed in BuildProgram() must come out as 100
    // ticks in the block.
    m_record.SampleRate = 100000000;
}

std::unique_ptr<TestClauseTrigger> TestClauseTriggerDialog::Open()
{
    return std::make_unique<TestClauseTrigger>(&m_record, 32, nullptr);
}

void TestClauseTriggerDialog::startsWithOneStateThatFires()
{
    auto dialog = Open();
    QCOMPARE(dialog->BoxCount(), 1);
    cClauseObjBtn *box = dialog->Box(0);
    QCOMPARE(box->text(), QString("State 1"));
    QVERIFY(box->trigger);
    // A link is the index of the box the False arrow goes to; with one box, 0 is a link to itself.
    QCOMPARE(box->link, 0);
    QCOMPARE(box->BoxObject(0), 0);
    QCOMPARE(dialog->CurrentBox(), 0);
    QCOMPARE(dialog->Tabs()->count(), 1);
    QCOMPARE(dialog->Tabs()->tabText(0), QString("Event 1"));
    QCOMPARE(dialog->ObjectBox()->title(), QString("State 1"));
    // The label counts what can still be added: of eight events one is in use, which leaves seven.
    QCOMPARE(dialog->AddStateButton()->text(), QString("State x 7"));
    QCOMPARE(dialog->AddCounterButton()->text(), QString("Counter x 2"));
}

void TestClauseTriggerDialog::deletedStateIsTakenAgain()
{
    auto dialog = Open();
    dialog->OnBnClickedBnAddstate();
    dialog->OnBnClickedBnAddstate();
    QCOMPARE(dialog->BoxCount(), 3);
    dialog->on_BtnClicked(dialog->Box(1)); // pick the second
    dialog->OnBnClickedBnDelete();
    QCOMPARE(dialog->BoxCount(), 2);
    // A box's index and its state number are separate: the third box moves to index 1 but keeps
    // state 2 and the title "State 3".
    QCOMPARE(dialog->Box(1)->GetBoxState(), 2);
    QCOMPARE(dialog->Box(1)->text(), QString("State 3"));
    dialog->OnBnClickedBnAddstate();
    // The new box goes to the end of the list, yet takes the lowest free state number, 1, and the
    // event object 1 that the deletion gave back.
    QCOMPARE(dialog->Box(2)->GetBoxState(), 1);
    QCOMPARE(dialog->Box(2)->BoxObject(0), 1);
    QCOMPARE(dialog->Box(2)->text(), QString("State 2"));
}

void TestClauseTriggerDialog::deletingALinkedBoxMakesSelfLinks()
{
    auto dialog = Open();
    dialog->OnBnClickedBnAddstate();
    dialog->OnBnClickedBnAddstate();
    QSignalSpy collected(dialog.get(), &VirtualClauseTrig_UI::sig_CollectUIData);
    // Box 2's False arrow to box 1, box 0's to box 2.
    dialog->on_BtnClicked(dialog->Box(2));
    // Clicks work in pairs: the first picks the source box, the second sets that box's False link
    // to the clicked one. Four clicks therefore make two links and two reports.
    dialog->on_BtnClicked(dialog->Box(1));
    dialog->on_BtnClicked(dialog->Box(0));
    dialog->on_BtnClicked(dialog->Box(2));
    QCOMPARE(collected.count(), 2);
    QCOMPARE(dialog->Box(2)->link, 1);
    QCOMPARE(dialog->Box(0)->link, 2);
    dialog->on_BtnCrossClick(dialog->Box(1));
    QCOMPARE(dialog->BoxCount(), 2);
    QCOMPARE(dialog->Box(1)->GetBoxState(), 2);
    QCOMPARE(dialog->Box(1)->link, 1); // was linked to the removed box
    // Links are indices, so removing box 1 has to renumber them: the target at index 2 slides to
    // 1, and the link follows it.
    QCOMPARE(dialog->Box(0)->link, 1); // follows its target's new place
    QCOMPARE(collected.count(), 3);
}

void TestClauseTriggerDialog::addStateStopsAtTheFamilysEvents()
{
    auto dialog = Open();
    // Seven more events in the one box: every event object is in use.
    for (int i = 0; i < 7; ++i)
        dialog->OnBnClickedBnAddevent();
    QCOMPARE(dialog->Box(0)->BoxObjectCount(), 8);
    QCOMPARE(dialog->Tabs()->count(), 8);
    QCOMPARE(dialog->Tabs()->tabText(1), QString("Event 2   "));
    // States run out with the events, not with the boxes: a new state needs an event object of its
    // own, and the single box holds all eight.
    QCOMPARE(dialog->AddStateButton()->text(), QString("State x 0"));
    QVERIFY(!dialog->AddStateButton()->isEnabled());
    // Calling the handlers directly gets past the disabled button, so this checks the limit inside
    // the handlers as well.
    dialog->OnBnClickedBnAddstate();
    dialog->OnBnClickedBnAddevent();
    QCOMPARE(dialog->BoxCount(), 1);
    QCOMPARE(dialog->EventsInUse(), 8);
}

void TestClauseTriggerDialog::counterBoxTitles()
{
    auto dialog = Open();
    dialog->OnBnClickedBnAddcnter();
    dialog->OnBnClickedBnAddcnter();
    QCOMPARE(dialog->Box(2)->text(), QString("Counter 2"));
    QVERIFY(!dialog->AddCounterButton()->isEnabled());
    dialog->MakeCurrent(2);
    QCOMPARE(dialog->ObjectBox()->title(), QString("Counter 2"));
    QCOMPARE(dialog->Tabs()->tabText(0), QString("Counter Setting"));
    // isVisible() would be false for any child of an unshown dialog; isVisibleTo() tells whether
    // the button itself is hidden.
    QVERIFY(!dialog->CornerButton()->isVisibleTo(dialog.get()));
    dialog->OnBnClickedBnAddcnter();
    QCOMPARE(dialog->BoxCount(), 3);
}

void TestClauseTriggerDialog::BuildProgram(TestClauseTrigger &dialog)
{
    // The order of the two calls fixes the box order: index 0 is state 0, index 1 the counter with
    // state 8, index 2 state 1.
    dialog.OnBnClickedBnAddcnter();
    dialog.OnBnClickedBnAddstate();
    // False link from the last state back to the first.
    dialog.on_BtnClicked(dialog.Box(2));
    dialog.on_BtnClicked(dialog.Box(0));
    // Only the last state fires.
    const QRect cross(dialog.TriggerButton()->width() - 8, 4, 1, 1);
    // The click lands 8 pixels from the right edge of the Trigger button, on its cross, and takes
    // the arrow away. A click at (10, 15) is on the body and gives the picked box an arrow, so box
    // 2 is picked first.
    dialog.ClickTrigger(cross.topLeft());
    QVERIFY(!dialog.Box(0)->trigger);
    dialog.on_BtnClicked(dialog.Box(2));
    dialog.ClickTrigger(QPoint(10, 15));
    QVERIFY(dialog.Box(2)->trigger);

    // An X is a bit that is not compared. "XXXXXXX5H" gives value 0x05 with mask 0x0F. In "1X0B"
    // only bit 1 is open and the bits above count as 0, so the value is 0x04 and the mask
    // 0xFFFFFFFD.
    dialog.PatternObject(0)->Editor()->Edit()->setText("XXXXXXX5H");
    dialog.PatternObject(1)->Editor()->Edit()->setText("1X0B");
    // Objects 0 to 7 are events, 8 is the first counter and 10 the first timer. The casts are
    // unchecked, so the number must match the type.
    static_cast<cCounterObj *>(dialog.Clause()->GetTrigObj(8))->Editor()->SpinBox()->setValue(3);
    static_cast<cTimerObj *>(dialog.Clause()->GetTrigObj(10))->Editor()->TimeEdit()->setText("1000");
    // The advanced page edits the current box, so box 2 has to be current before the page opens
    // and the timer is ticked.
    dialog.MakeCurrent(2);
    dialog.onBnClickedAdvSetting();
    QVERIFY(dialog.AdvPage()->isVisibleTo(&dialog));
    dialog.AdvPage()->ckTimer1->click(); // ">=" is the first choice
    QCOMPARE(dialog.Box(2)->Timer1Condition(), kTimerAtLeast);
    dialog.StoreToRecord();
}

void TestClauseTriggerDialog::blockOfAProgram()
{
    auto dialog = Open();
    BuildProgram(*dialog);
    QCOMPARE(m_record.CodeWord, TestClause::kHeaderCode);
    QVERIFY(m_record.Flags & TrigRecord::kFilled);
    const QByteArray block = dialog->BuildDeviceBlock();
    QCOMPARE(block.size(), 201);
    // A plain char may be signed, and 0x91 would then compare as a negative number.
    const auto at = [&block](int i) { return int(quint8(block[i])); };
    QCOMPARE(block.left(48), QByteArray(48, '\0'));
    const int p = 48;
    QCOMPARE(at(p + 3), 0x01);  // state 0: object 0
    QCOMPARE(at(p + 5), 0x02);  // state 1: object 1
    QCOMPARE(at(p + 6), 0x02);  // state 1: timer 1 ">="
    // Nibbles hold the state number plus one, and 0 means none. The low nibble 1 is first state 0;
    // the high nibble 9 is state 8, where state 0 goes next. State 8's own next state is nine
    // nibbles on, in the high half of p + 24: 2, for state 1.
    QCOMPARE(at(p + 20), 0x91); // first state 0; state 0 goes to counter state 8
    QCOMPARE(at(p + 21), 0x00); // state 1 fires: no next state
    QCOMPARE(at(p + 24), 0x20); // counter state 8 goes to state 1
    QCOMPARE(at(p + 26), 0x11); // state 0 waits on itself, state 1's False link to state 0
    QCOMPARE(at(p + 30), 0x09); // counter state 8 waits on itself
    QCOMPARE(at(p + 31), 0x02); // state 1 fires
    QCOMPARE(at(p + 45), 2);    // three passes
    QCOMPARE(at(p + 49), 100);  // 1000 ns at 100 MHz
    QCOMPARE(at(p + 61), 0);    // no second condition resolved
    // Each event takes eight bytes, value then mask, low byte first. Eight events fill bytes 137
    // to 200, and the six unused ones stay zero.
    QCOMPARE(block.mid(137, 8), QByteArray("\x05\0\0\0\x0F\0\0\0", 8));
    QCOMPARE(block.mid(145, 8), QByteArray("\x04\0\0\0\xFD\xFF\xFF\xFF", 8));
    QCOMPARE(block.mid(153), QByteArray(48, '\0'));
    // Layout words 0-2 only.
    const quint8 *b = Bytes(m_record);
    // Bit 31 marks a word in use, the bits from 16 up hold the state and the low 16 bits are the
    // box's object mask. The counter box is 0x80080100: state 8, object 8 as 1 << 8.
    QCOMPARE(ReadU32(b + kLayoutWords), quint32(0x80000001));
    QCOMPARE(ReadU32(b + kLayoutWords + 4), quint32(0x80080100));
    QCOMPARE(ReadU32(b + kLayoutWords + 8), quint32(0x80010002));
    QCOMPARE(ReadU32(b + kLayoutWords + 12), quint32(0));
    QCOMPARE(ReadU64(b + kSecondRate), quint64(100000000));
}

void TestClauseTriggerDialog::storedLayoutLoadsBack()
{
    {
        auto dialog = Open();
        BuildProgram(*dialog);
    }
    // The first dialog is gone by now, so whatever this one shows came through the record.
    auto loaded = Open();
    QCOMPARE(loaded->BoxCount(), 3);
    QCOMPARE(loaded->Box(0)->GetBoxState(), 0);
    QCOMPARE(loaded->Box(1)->GetBoxState(), 8);
    QCOMPARE(loaded->Box(2)->GetBoxState(), 1);
    QCOMPARE(loaded->Box(0)->link, 0);
    QCOMPARE(loaded->Box(1)->link, 1);
    QCOMPARE(loaded->Box(2)->link, 0);
    QVERIFY(!loaded->Box(0)->trigger);
    QVERIFY(loaded->Box(2)->trigger);
    QCOMPARE(loaded->Box(2)->Timer1Condition(), kTimerAtLeast);
    QCOMPARE(loaded->PatternObject(0)->Editor()->Edit()->text(), QString("XXXXXXX5h"));
    QCOMPARE(static_cast<cCounterObj *>(loaded->Clause()->GetTrigObj(8))->Editor()->SpinBox()->value(), 3);
    const cTimerObjDlg *timer = static_cast<cTimerObj *>(loaded->Clause()->GetTrigObj(10))->Editor();
    // 1000 ns comes back scaled, as 1.000 in the next larger unit, so text and unit must be
    // compared together.
    QCOMPARE(timer->TimeEdit()->text(), QString("1.000"));
    QCOMPARE(timer->Unit(), 1);
}

void TestClauseTriggerDialog::clearResetsTheProgramAndPassCount()
{
    m_record.PassCount = 7;
    auto dialog = Open();
    dialog->OnBnClickedBnAddstate();
    dialog->OnBnClickedBnAddcnter();
    QSignalSpy collected(dialog.get(), &VirtualClauseTrig_UI::sig_CollectUIData);
    dialog->OnBnClickedClear();
    QCOMPARE(collected.count(), 1);
    // Clear writes to the record at once; nothing has called StoreToRecord() here.
    QCOMPARE(m_record.PassCount, quint32(0));
    QCOMPARE(dialog->BoxCount(), 1);
    QVERIFY(dialog->Box(0)->trigger);
    QCOMPARE(dialog->AddCounterButton()->text(), QString("Counter x 2"));
}

void TestClauseTriggerDialog::damagedLayoutWordsLoadConsistently_data()
{
    QTest::addColumn<QList<quint32>>("words");
    QTest::addColumn<int>("boxes");
    QTest::newRow("state 254") << QList<quint32>{0x80FE0001} << 0;
    QTest::newRow("object 15") << QList<quint32>{0x80008000} << 0;
    // The words name state 0 with object 0, state 9 with object 9, and state 0x31, which is 49 and
    // does not exist. The bad word is dropped and the two good boxes stay.
    QTest::newRow("two good, one bad") << QList<quint32>{0x80000001, 0x80090200, 0x80310004} << 2;
    QTest::newRow("all ones") << QList<quint32>{0xFFFFFFFF} << 0;
}

void TestClauseTriggerDialog::damagedLayoutWordsLoadConsistently()
{
    QFETCH(QList<quint32>, words);
    QFETCH(int, boxes);
    for (int i = 0; i < words.size(); ++i)
        WriteU32(Bytes(m_record) + kLayoutWords + 4 * i, words[i]);
    // Nibbles that name no state, too.
    WriteU16(Bytes(m_record) + kArea + FullState(0) + kFlagsA, 0xF0);
    Bytes(m_record)[kArea + FullState(0) + kLink] = 0x0E;
    // Without this flag the dialog would not read the damaged words at all.
    m_record.Flags |= TrigRecord::kFilled;
    auto dialog = Open();
    // No box: the family starts over with its one-state program.
    QCOMPARE(dialog->BoxCount(), boxes ? boxes : 1);
    int events = 0;
    for (int i = 0; i < dialog->BoxCount(); ++i) {
        const int state = dialog->Box(i)->GetBoxState();
        QVERIFY(state >= 0 && state <= 9);
        QVERIFY(dialog->Box(i)->link >= -1 && dialog->Box(i)->link < dialog->BoxCount());
        // States 8 and 9 are counter boxes, whose object is no event. The sum must equal
        // EventsInUse(), or a dropped word has left an event marked as taken.
        events += state < 8 ? dialog->Box(i)->BoxObjectCount() : 0;
    }
    QCOMPARE(dialog->EventsInUse(), events);
    dialog->StoreToRecord();
    QVERIFY(dialog->BuildDeviceBlock().size() == 201);
}

LUMIDEX_TEST_MAIN(TestClauseTriggerDialog)
#include "TestClauseTriggerDialog.moc"
