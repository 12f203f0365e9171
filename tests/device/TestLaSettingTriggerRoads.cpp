// The roads of the logic-analyzer triggers with an editor through the
// acquisition controller: a re-applied record sends exactly the bytes of its
// setting, the state machine compiles its stored program (none above 300
// MHz, a damaged one keeps the previous block), and an editor's OK or
// cancel is what the controller sends or undoes.

#include "DeviceBindingFixture.h"
#include "PackedField.h"
#include "FakeCaptureTiming.h"
#include "FakeLaCapturePage.h"
#include "ModalDriver.h"
#include "StandInControl.h"
#include "TestSuites.h"

#include "device/core/DeviceLib.h"
#include "device/core/KDN_LaCapture.h"
#include "trigger/core/LaDeviceTrigBlock.h"
#include "trigger/core/LaSettingTriggerRoads.h"
#include "trigger/core/LaTrigSettingBuild.h"
#include "trigger/core/LaTriggerRoad.h"
#include "trigger/core/MultiLevelSetting.h"
#include "trigger/core/StateProgramBlob.h"
#include "trigger/ui/ClauseSettingDlg.h"
#include "trigger/ui/ClauseState.h"
#include "trigger/ui/IFComponent.h"
#include "trigger/ui/IFContainer.h"
#include "trigger/ui/LaTrigDialogs.h"
#include "trigger/ui/LaTrigSingle.h"
#include "trigger/ui/LaTrigTimeout.h"
#include "trigger/ui/LaTrigWidth.h"
#include "trigger/ui/MultiTrigDlg.h"

#include <QComboBox>

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <QSignalSpy>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// Gives the bytes a test expects on the wire. It calls BuildLaTrigBlock() directly, outside the
// controller, and copies the whole struct, so a QCOMPARE against it checks every byte the
// controller sent and not just chosen fields.
QByteArray BlockOf(const LaTrigSetting &setting)
{
    LaDeviceTrigBlock block;
    BuildLaTrigBlock(setting, 0, &block);
    return QByteArray(reinterpret_cast<const char *>(&block), sizeof block);
}

// Serializes the smallest program these tests need: one state with one If branch that triggers on
// one condition, resource 0. The counts tie the flat lists together: the state's branchCount and
// the branch's conditionCount are both 1, matching the single record appended to each list. Keep
// them in step when adding records.
QByteArray ProgramBlob()
{
    StateProgram p;
    p.states.append(StateRecord{});
    BranchRecord b{};
    b.branchType = BranchRecord::If;
    b.then = BranchRecord::kTrigger;
    b.conditionCount = 1;
    p.branches.append(b);
    p.states[0].branchCount = 1;
    ConditionRecord c{};
    c.selector = ConditionRecord::kResource0;
    p.conditions.append(c);
    return p.Serialize();
}

} // namespace

// Lets a LaTrigSetting travel through a test data column, which stores its values as QVariant. The
// macro specialises a Qt template, so it has to stand at global scope, outside the anonymous
// namespace.
Q_DECLARE_METATYPE(LaTrigSetting)

class TestLaSettingTriggerRoads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }

    void reappliedSettingSendsItsBytes_data();
    void reappliedSettingSendsItsBytes();
    void multiLevelRestoresItsClock();
    void stateMachineCompilesItsProgram();
    void stateMachineAbove300MHz();
    void damagedProgramKeepsTheBlock();
    void editorOkAndCancel();
    void dialogThroughTheMenu_data();
    void dialogThroughTheMenu();
    void stateMachineThroughTheMenu();

private:
    StandInControl m_standIn;
    FakeLaCapturePage m_page;
    FakeCaptureTiming m_timing;
    // Holds the addresses of m_page and m_timing, so it is declared after them and destroyed
    // before them.
    std::unique_ptr<KDN_LaCapture> m_capture;
};

void TestLaSettingTriggerRoads::initTestCase()
{
    QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString()));
    RegisterLaSettingTriggerRoads();
}

void TestLaSettingTriggerRoads::init()
{
    DeviceBindingFixture::Restore(m_standIn);
    m_standIn.configure(QStringLiteral("[device]\nmodel = 320\n"));
    QVERIFY(DeviceLib::Load());
    m_capture.reset(new KDN_LaCapture(&m_page, &m_timing));
    QVERIFY(DeviceLib::ConnectDevice(&m_page.slot, 0, 0, DeviceLib::ProductLine()));
    m_capture->setVMIndex(m_page.slot);
}

void TestLaSettingTriggerRoads::cleanup()
{
    // Editors are registered by type outside the controller, so they would outlive a test.
    // editorOkAndCancel() needs type 1 to start without an editor, and one of its lambdas refers
    // to a local variable that is gone once the test returns. An empty function clears each of the
    // types 1 to 5.
    for (int type = 1; type <= 5; ++type)
        SetLaTriggerEditor(type, LaTriggerEditor());
    m_capture.reset();
}

void TestLaSettingTriggerRoads::reappliedSettingSendsItsBytes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<LaTrigSetting>("setting");
    LaTrigSetting single;
    EmptyTrigSetting(&single);
    single.care[0].low = 0xF0;
    single.value[0].low = 0x30;
    SetSingleLevelHead(&single);
    // The first column goes straight into TrigType: 1 for single level, 4 for pulse width, 5 for
    // time-out. The literal 1 and 4 and 5 must match the int column exactly, since Qt Test checks
    // the type of each value.
    QTest::newRow("single level") << 1 << single;
    LaTrigSetting width;
    QVERIFY(BuildWidthTrigSetting(&width, LabelValueMasks({2, 3}, 1), 1000, 2000, 200000000, 2));
    QTest::newRow("pulse width") << 4 << width;
    LaTrigSetting timeout;
    QVERIFY(BuildTimeoutTrigSetting(&timeout, LabelValueMasks({0}, 1), 10000, 200000000));
    QTest::newRow("time-out") << 5 << timeout;
}

void TestLaSettingTriggerRoads::reappliedSettingSendsItsBytes()
{
    QFETCH(int, type);
    QFETCH(LaTrigSetting, setting);
    // A reference into the controller's own record: writing through it is how these tests stand in
    // for a page that loads a saved setting.
    TrigRecord &record = m_capture->TriggerRecord();
    record.TrigType = type;
    record.LaSetting = setting;
    record.PassCount = 7;
    // Drops the calls already logged, so the block and pass count checked below can only come from
    // this apply.
    m_standIn.clearLog();
    m_capture->ApplyTriggerSettings(true);
    QCOMPARE(record.TrigType, type);
    // Applying must not rewrite the setting it was given. If it did, a saved record would change a
    // little each time it was applied again.
    QCOMPARE(std::memcmp(&record.LaSetting, &setting, sizeof setting), 0);
    QCOMPARE(m_standIn.lastBlock("paSendCmd"), BlockOf(setting));
    QVERIFY(m_standIn.log().contains(QStringLiteral("paSetPassCnt(%1, 7)").arg(m_page.slot)));
}

// The sample clock of a multi-level trigger follows from the record: with the sequence set to
// CustomFalling, applying leaves the rising latch at 0 and the falling latch at 1. Byte 28 of the
// block carries the sampleClock value, 0x80 | 9 = 0x89.
void TestLaSettingTriggerRoads::multiLevelRestoresItsClock()
{
    TrigRecord &record = m_capture->TriggerRecord();
    record.TrigType = 2;
    EmptyTrigSetting(&record.LaSetting);
    MultiLevelSetting::SetHead(&record.LaSetting, {{MultiLevelSetting::If, 0}});
    record.LaSetting.sampleClock = 0x80 | 9;
    record.ModeBytes[MultiLevelSetting::kConfirmed] = 1;
    record.ModeBytes[MultiLevelSetting::kSequenceBy] = MultiLevelSetting::CustomFalling;
    m_capture->ApplyTriggerSettings(true);
    QCOMPARE(int(m_capture->LaTriggerClock().LatchRising), 0);
    QCOMPARE(int(m_capture->LaTriggerClock().LatchFalling), 1);
    // The cast to quint8 is needed because QByteArray yields char; where char is signed, 0x89
    // would read as -119 and never equal the expected 137.
    QCOMPARE(int(quint8(m_capture->DeviceTrigBlock()[28])), 0x89);
    // A rebuild in timing sampling at this rate keeps the sequence clock.
    m_capture->RebuildStateTrigger();
    QCOMPARE(int(quint8(m_capture->DeviceTrigBlock()[28])), 0x89);
}

// Applying a type 3 record compiles the stored blob into a 2724-byte block, but the block stays in
// the controller. The log is cleared first so that the loop can prove no paSendCmd call came from
// the apply.
void TestLaSettingTriggerRoads::stateMachineCompilesItsProgram()
{
    TrigRecord &record = m_capture->TriggerRecord();
    record.TrigType = 3;
    m_capture->StateProgramBlob() = ProgramBlob();
    m_standIn.clearLog();
    m_capture->ApplyTriggerSettings(true);
    QCOMPARE(m_capture->DeviceTrigBlock().size(), 2724);
    // The program goes out when the capture starts, not before.
    for (const QString &call : m_standIn.log())
        QVERIFY2(!call.startsWith("paSendCmd"), qPrintable(call));
    // Bit 96 (resource 0) of slot 0's mask.
    QCOMPARE(int(quint8(m_capture->DeviceTrigBlock()[68 + 12])), 0x81);
}

// Changing the rate is enough to drop the compiled block, as no apply stands between
// setSampleRate() and the check. Because type and blob survive, going back to 100 MHz and applying
// once compiles the program again.
void TestLaSettingTriggerRoads::stateMachineAbove300MHz()
{
    TrigRecord &record = m_capture->TriggerRecord();
    record.TrigType = 3;
    m_capture->StateProgramBlob() = ProgramBlob();
    m_capture->ApplyTriggerSettings(true);
    QCOMPARE(m_capture->DeviceTrigBlock().size(), 2724);
    // Attached after the first apply, so the count of exactly one belongs to the rate change
    // alone.
    QSignalSpy warnings(m_capture.get(), &KDN_LaCapture::sig_CaptureWarning);
    m_capture->setSampleRate(400000000);
    // No program at this rate, and no 412-byte block of the unused setting
    // in its place; the record keeps its type and program.
    QVERIFY(m_capture->DeviceTrigBlock().isEmpty());
    QCOMPARE(warnings.count(), 1);
    QVERIFY(warnings[0][0].toString().contains("300 MHz"));
    QCOMPARE(record.TrigType, 3);
    QCOMPARE(m_capture->StateProgramBlob(), ProgramBlob());
    m_capture->setSampleRate(100000000);
    m_capture->ApplyTriggerSettings(true);
    QCOMPARE(m_capture->DeviceTrigBlock().size(), 2724);
}

// Unlike a rate that is too high, which empties the block, a blob that cannot be parsed leaves the
// last good block in place and gives one warning. The damage is a state count of 9 in byte 0 while
// the blob still holds a single state.
void TestLaSettingTriggerRoads::damagedProgramKeepsTheBlock()
{
    TrigRecord &record = m_capture->TriggerRecord();
    record.TrigType = 3;
    m_capture->StateProgramBlob() = ProgramBlob();
    m_capture->ApplyTriggerSettings(true);
    // Kept by value, so it still holds the old bytes when DeviceTrigBlock() is read again after
    // the failed compile.
    const QByteArray before = m_capture->DeviceTrigBlock();
    QByteArray damaged = ProgramBlob();
    damaged[0] = 9; // nine states claimed
    m_capture->StateProgramBlob() = damaged;
    QSignalSpy warnings(m_capture.get(), &KDN_LaCapture::sig_CaptureWarning);
    m_capture->ApplyTriggerSettings(true);
    QCOMPARE(m_capture->DeviceTrigBlock(), before);
    QCOMPARE(warnings.count(), 1);
    QVERIFY2(warnings[0][0].toString().contains("kept as it was"), qPrintable(warnings[0][0].toString()));
}

// Walks through three outcomes of on_TriggerSetting() for type 1. Without an editor the type falls
// back to 0, with an editor returning true its changes are sent, and with one returning false the
// previous setting goes out again.
void TestLaSettingTriggerRoads::editorOkAndCancel()
{
    TrigRecord &record = m_capture->TriggerRecord();
    record.TrigType = 0;
    // No editor: choosing the type is undone like a cancel.
    QSignalSpy info(m_capture.get(), &KDN_LaCapture::sig_UpdateCaptureInfo);
    m_capture->on_TriggerSetting(1, 0);
    QCOMPARE(record.TrigType, 0);
    QVERIFY(info.count() > 0);
    // An editor's OK: its setting and pass count go out.
    LaTrigSetting chosen;
    EmptyTrigSetting(&chosen);
    chosen.care[0].low = 1;
    SetSingleLevelHead(&chosen);
    // An editor reports its result in two ways: it writes into the device's record by reference,
    // and its return value says OK (true) or cancel (false). The lambda captures chosen by
    // reference, so chosen has to live as long as this editor stays registered.
    SetLaTriggerEditor(1, [&chosen](LaTriggerDevice &device, int, QWidget *) {
        device.TriggerRecord().LaSetting = chosen;
        device.TriggerRecord().PassCount = 2;
        return true;
    });
    m_standIn.clearLog();
    m_capture->on_TriggerSetting(1, 0);
    QCOMPARE(record.TrigType, 1);
    QCOMPARE(m_standIn.lastBlock("paSendCmd"), BlockOf(chosen));
    QVERIFY(m_standIn.log().contains(QStringLiteral("paSetPassCnt(%1, 2)").arg(m_page.slot)));
    // The same type cancelled: the unchanged setting is sent again.
    SetLaTriggerEditor(1, [](LaTriggerDevice &, int, QWidget *) { return false; });
    // Clearing the log matters here: the OK step sent the same bytes, and without it the old block
    // would satisfy the check even if the cancel sent nothing.
    m_standIn.clearLog();
    m_capture->on_TriggerSetting(1, 0);
    QCOMPARE(record.TrigType, 1);
    QCOMPARE(m_standIn.lastBlock("paSendCmd"), BlockOf(chosen));
}

void TestLaSettingTriggerRoads::dialogThroughTheMenu_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("title");
    // The constants are cast to int because a value streamed into a row must have the column's
    // exact type. The titles may stay plain literals, since Qt Test turns them into QString.
    QTest::newRow("single level") << int(LaTriggerTypes::kSingleLevel) << "Single Level Trigger Settings";
    QTest::newRow("multi level") << int(LaTriggerTypes::kMultiLevel) << "Multi-Level Trigger Settings";
    QTest::newRow("pulse width") << int(LaTriggerTypes::kPulseWidth) << "Width Trigger Settings";
    QTest::newRow("time-out") << int(LaTriggerTypes::kPatternTimeout) << "Timeout Trigger Settings";
}

// The toolbar's choice of a type runs its dialog modally; each dialog is
// filled through its own widgets.
void TestLaSettingTriggerRoads::dialogThroughTheMenu()
{
    QFETCH(int, type);
    QFETCH(QString, title);
    RegisterLaTrigDialogs();
    TrigRecord &record = m_capture->TriggerRecord();
    record.TrigType = 0;
    // OK: the record gets the dialog's setting and pass count, the
    // controller sends them.
    QString shownTitle;
    // The handler must be set up before on_TriggerSetting(), which does not return until the
    // dialog is closed. The title is copied out and compared afterwards, because a failing
    // QCOMPARE inside the lambda would leave only the lambda.
    onNextModalOf<VirtualMultiTrig_UI>([&shownTitle](VirtualMultiTrig_UI *dialog) {
        shownTitle = dialog->windowTitle();
        if (auto *single = qobject_cast<LaTrigSingle *>(dialog)) {
            single->edTrigDelay->setText("2");
            single->cbTrigDelayUnit->setCurrentIndex(1); // us
            single->spPassCount->setValue(4);
            single->bnOK->click();
        } else if (auto *multi = qobject_cast<MultiTrigDlg *>(dialog)) {
            // One click is enough for the expected result: the dialog already has a first level,
            // and the click adds the second.
            multi->bnAddNewOrIf->click();
            multi->spPassCount->setValue(4);
            multi->bnOK->click();
        } else if (auto *width = qobject_cast<LaTrigWidth *>(dialog)) {
            // Entry 4 has to be the "between" condition, checked below as WidthBetween. It is the
            // one that needs both times, here 1 and 2.
            width->cbCondition->setCurrentIndex(4);
            width->edTimeValue->setText("1");
            width->edTimeValue_2->setText("2");
            width->spPassCount->setValue(4);
            width->bnOK->click();
        } else if (auto *timeout = qobject_cast<LaTrigTimeout *>(dialog)) {
            timeout->edTimeValue->setText("10");
            timeout->spPassCount->setValue(4);
            timeout->bnOK->click();
        } else {
            // Any other dialog is closed at once, so the test goes on to fail in its checks and
            // does not wait in the modal loop.
            dialog->reject();
        }
    });
    m_standIn.clearLog();
    m_capture->on_TriggerSetting(type, 0);
    QCOMPARE(shownTitle, title);
    QCOMPARE(record.TrigType, type);
    QCOMPARE(record.PassCount, 4u);
    if (type == LaTriggerTypes::kSingleLevel) {
        QCOMPARE(Packed(record.LaSetting.levelWord[0]), quint16(1));
        QCOMPARE(Packed(record.LaSetting.sequenceEnd), quint16(1));
        // The 2 typed with unit us comes back in picoseconds: 2 x 1000000 = 2000000.
        QCOMPARE(qint64(record.TrigDelayPs), qint64(2000000));
    } else if (type == LaTriggerTypes::kMultiLevel) {
        // IF P1 OR IF P2: two one-level sequences.
        QCOMPARE(Packed(record.LaSetting.levelWord[1]), quint16(2));
        QCOMPARE(Packed(record.LaSetting.sequenceStart), quint16(0b11));
        QCOMPARE(Packed(record.LaSetting.sequenceEnd), quint16(0b11));
        QCOMPARE(int(record.ModeBytes[MultiLevelSetting::kConfirmed]), 1);
    } else if (type == LaTriggerTypes::kPulseWidth) {
        QCOMPARE(Packed(record.LaSetting.widthWord1) >> LaTrigSetting::kWidthConditionShift,
                 quint64(LaTrigSetting::WidthBetween));
        // T1 1 us and T2 2 us, in periods of whatever rate the page runs at.
        const quint64 p1 = Packed(record.LaSetting.widthWord1) & LaTrigSetting::kWidthTimeMask;
        // Without this check the next comparison would also hold for two zero times, as 2 x 0 = 0.
        // The mask has already removed the condition bits that share widthWord1 with T1.
        QVERIFY(p1 > 0);
        QCOMPARE(Packed(record.LaSetting.widthWord2), 2 * p1);
    } else {
        QCOMPARE(Packed(record.LaSetting.timeoutWord), quint16(1));
    }
    QCOMPARE(m_standIn.lastBlock("paSendCmd"), BlockOf(record.LaSetting));
    QVERIFY(m_standIn.log().contains(QStringLiteral("paSetPassCnt(%1, 4)").arg(m_page.slot)));
    const QByteArray sent = m_standIn.lastBlock("paSendCmd");
    // Static storage keeps the record off the stack; it is overwritten in each row before it is
    // read.
    static TrigRecord saved;
    saved = record;
    // Cancelling a new type restores the old one and tells the page.
    record.TrigType = 0;
    m_capture->ApplyTriggerSettings(true);
    QSignalSpy info(m_capture.get(), &KDN_LaCapture::sig_UpdateCaptureInfo);
    onNextModalOf<VirtualMultiTrig_UI>([](VirtualMultiTrig_UI *dialog) { dialog->reject(); });
    m_capture->on_TriggerSetting(type, 0);
    QCOMPARE(record.TrigType, 0);
    QVERIFY(info.count() > 0);
    // A page reopened with the saved record sends the same bytes.
    KDN_LaCapture reopened(&m_page, &m_timing);
    reopened.setVMIndex(m_page.slot);
    reopened.TriggerRecord() = saved;
    m_standIn.clearLog();
    reopened.ApplyTriggerSettings(true);
    QCOMPARE(m_standIn.lastBlock("paSendCmd"), sent);
}

// The state-machine editor from the toolbar: OK stores the program it
// shows, the controller compiles it (sent when the capture starts); a
// cancel keeps the stored program (the controller keeps the type chosen, as
// it does for this editor alone); a reopened page compiles the same program.
void TestLaSettingTriggerRoads::stateMachineThroughTheMenu()
{
    RegisterLaTrigDialogs();
    TrigRecord &record = m_capture->TriggerRecord();
    record.TrigType = 0;
    // With no stored program the editor opens on its default, which already has one state; the
    // click on bnAddState below makes index 1 valid.
    m_capture->StateProgramBlob().clear();
    onNextModalOf<ClauseSettingDlg>([](ClauseSettingDlg *dialog) {
        dialog->bnAddState->click();
        // State 0 goes to state 1 on anything; state 1 triggers on timer 0.
        dialog->States()[0]->Branches()[0]->cbSingleAction->setCurrentIndex(2);
        dialog->States()[1]->Branches()[0]->Rows()[0]->cbConditionSel->setCurrentIndex(
            dialog->States()[1]->Branches()[0]->Rows()[0]->cbConditionSel->findText("Timer/Counter 0"));
        // If the "Timer/Counter 0" text were not in the list, findText() would give -1 and clear
        // the selection; the selector check after parsing would catch that.
        dialog->bnOK->click();
    });
    m_standIn.clearLog();
    m_capture->on_TriggerSetting(LaTriggerTypes::kStateMachine, 0);
    QCOMPARE(record.TrigType, int(LaTriggerTypes::kStateMachine));
    StateProgram stored;
    QString error;
    QVERIFY2(stored.Parse(m_capture->StateProgramBlob(), &error), qPrintable(error));
    QCOMPARE(stored.states.size(), 2);
    QCOMPARE(int(stored.branches[0].then), 1);
    // Conditions of all states lie in one list. State 0's branch supplies entry 0, so the
    // condition of state 1 is entry 1.
    QCOMPARE(int(stored.conditions[1].selector), ConditionRecord::kResource0);
    QCOMPARE(m_capture->DeviceTrigBlock().size(), 2724);
    for (const QString &call : m_standIn.log())
        QVERIFY2(!call.startsWith("paSendCmd"), qPrintable(call));
    const QByteArray compiled = m_capture->DeviceTrigBlock();
    const QByteArray blob = m_capture->StateProgramBlob();
    // The editor opens on the stored program; a cancel changes nothing.
    static TrigRecord saved;
    saved = record;
    // Only the type is reset; the blob stays in the controller. That is how the editor can show
    // two states again when it is reopened below.
    record.TrigType = 0;
    m_capture->ApplyTriggerSettings(true);
    int statesShown = 0;
    onNextModalOf<ClauseSettingDlg>([&statesShown](ClauseSettingDlg *dialog) {
        statesShown = dialog->StateCount();
        dialog->reject();
    });
    m_capture->on_TriggerSetting(LaTriggerTypes::kStateMachine, 0);
    QCOMPARE(statesShown, 2);
    QCOMPARE(record.TrigType, int(LaTriggerTypes::kStateMachine));
    QCOMPARE(m_capture->StateProgramBlob(), blob);
    // The capture start compiles the kept program again.
    m_capture->ApplyTriggerSettings(true);
    QCOMPARE(m_capture->DeviceTrigBlock(), compiled);
    KDN_LaCapture reopened(&m_page, &m_timing);
    reopened.setVMIndex(m_page.slot);
    reopened.TriggerRecord() = saved;
    // The program is set apart from the record, so a reopened page needs both in place before it
    // applies.
    reopened.StateProgramBlob() = blob;
    reopened.ApplyTriggerSettings(true);
    QCOMPARE(reopened.DeviceTrigBlock(), compiled);
}

LUMIDEX_TEST_MAIN(TestLaSettingTriggerRoads)
#include "TestLaSettingTriggerRoads.moc"
