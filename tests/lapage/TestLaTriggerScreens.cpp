// The logic-analyzer trigger dialogs opened from a real page's trigger menu
// under an X server, saved under build/<flavour>/screens and probed there.

#include "DeviceBindingFixture.h"
#include "InstrumentLaPage.h"
#include "ModalDriver.h"
#include "ScreenShot.h"
#include "StandInControl.h"
#include "TestHome.h"
#include "TestSuites.h"

#include "app/core/EnvSettings.h"
#include "device/core/KDN_LaCapture.h"
#include "lapage/ui/LaSubWindow.h"
#include "page/ui/LaToolBar.h"
#include "trigger/core/LaSettingTriggerRoads.h"
#include "trigger/core/LaTriggerTypes.h"
#include "trigger/core/MultiTrigEntryList.h"
#include "trigger/core/TrigRecord.h"
#include "trigger/ui/ClauseSettingDlg.h"
#include "trigger/ui/ClauseState.h"
#include "trigger/ui/IFComponent.h"
#include "trigger/ui/IFContainer.h"
#include "trigger/ui/LaTrigDialogs.h"
#include "trigger/ui/LaTrigWidth.h"
#include "trigger/ui/MultiTrigDlg.h"
#include "trigger/ui/WqStateWidget.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The folder is fixed at compile time by the build, and initTestCase creates it before a case
// saves a shot there.
const QString kScreens = QStringLiteral(LUMIDEX_SCREENS_DIR);

} // namespace

// Each case registers its modal handler first and opens the dialog second, because the opening
// call comes back only after the handler has clicked bnOK. The handler writes what it saw into
// locals of the case, and the checks read those once the dialog is closed. The locals start out
// empty, zero or false, so a handler that never ran fails the case.
class TestLaTriggerScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }

    void multiLevel();
    void pulseWidth();
    void stateMachine();

private:
    // Picks a trigger type from the page's toolbar menu; the modal driver
    // answers the dialog it opens.
    void ChooseFromMenu(int type);

    QScopedPointer<TestHome> m_home;
    // Declared before m_page, so it is destroyed after the page that was built on it.
    StandInControl m_standIn;
    std::unique_ptr<LaSubWindow> m_page;
};

void TestLaTriggerScreens::initTestCase()
{
    // A skip in initTestCase skips the cases as well, so a run without a display does not count as
    // a failure.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (run through scripts/test.sh)");
    QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString()));
    QVERIFY(QDir().mkpath(kScreens));
    // Both registrations are made once for the whole run, before init builds the first page.
    RegisterLaSettingTriggerRoads();
    RegisterLaTrigDialogs();
}

void TestLaTriggerScreens::init()
{
    m_home.reset(new TestHome);
    QDir().mkpath(m_home->settingsFolder());
    // Must follow the new home and its folder, so that the settings are read from there and not
    // kept from the case before.
    ReloadEnvSettings();
    // Parks the pointer outside the page, which covers x 0 to 1399 and y 0 to 859, so that no
    // hover effect gets into a shot.
    QCursor::setPos(1599, 999);
    m_page = MakeInstrumentLaPage(m_standIn, QString(), QStringLiteral("SN-TRIG"));
    QVERIFY(m_page);
    m_page->setGeometry(0, 0, 1400, 860);
    m_page->show();
    m_page->pToolBar->setEnabled(true);
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
}

void TestLaTriggerScreens::cleanup()
{
    m_page.reset();
}

// Finds the first action whose data equals the type and triggers it, which runs the dialog before
// this returns. QFAIL leaves only this helper: the calling case records the failure and still goes
// on to its own checks.
void TestLaTriggerScreens::ChooseFromMenu(int type)
{
    for (QAction *action : m_page->pToolBar->TriggerMenu()->actions()) {
        // A separator without data would read as 0 and could pass for a type of that value.
        if (!action->isSeparator() && action->data().toInt() == type) {
            action->trigger();
            return;
        }
    }
    QFAIL("the trigger menu has no such type");
}

void TestLaTriggerScreens::multiLevel()
{
    QImage shot;
    QStringList captions;
    int diagramYellow = 0;
    onNextModalOf<MultiTrigDlg>([&](MultiTrigDlg *dialog) {
        dialog->AddSubLevel(0, MultiTrigEntryList::NextIf);
        dialog->AddSubLevel(0, MultiTrigEntryList::ThenIf);
        dialog->bnAddNewOrIf->click();
        // Positions count from 0, so 2 is the "Then IF" row, and the editor fetched next belongs
        // to that same row.
        dialog->SelectCondition(2);
        dialog->Editor(2)->tabChannelSel->setCurrentIndex(1);
        // Lets the event loop repaint the dialog before the screen is read; without it the shot
        // could show the state before the edits.
        QTest::qWait(200);
        shot = ShootScreen(kScreens + "/la-trigger-multilevel.png");
        for (int p = 0; p < dialog->Entries().Size(); ++p) {
            if (QLabel *label = dialog->RowLabel(p))
                captions << label->text().trimmed();
        }
        // Counted while the dialog is still open, since the label tells which part of the shot to
        // look at.
        diagramYellow = CountScreenColour(shot, dialog->lbTrigResult, Qt::yellow);
        dialog->bnOK->click();
    });
    ChooseFromMenu(LaTriggerTypes::kMultiLevel);
    QCOMPARE(captions, (QStringList{"IF", "Next IF", "Then IF", "OR IF"}));
    // Four boxes, their captions, the clock and two trigger arrows.
    QVERIFY(diagramYellow > 400);
    const TrigRecord &record = m_page->Capture()->TriggerRecord();
    QCOMPARE(record.TrigType, int(LaTriggerTypes::kMultiLevel));
    // Bits 0 and 3 line up with the "IF" and "OR IF" rows, which begin a sequence; bits 1 and 2
    // stay clear for "Next IF" and "Then IF", which continue one.
    QCOMPARE(int(record.LaSetting.sequenceStart), 0b1001);
}

void TestLaTriggerScreens::pulseWidth()
{
    QImage shot;
    int previewYellow = 0;
    QString condition;
    onNextModalOf<LaTrigWidth>([&](LaTrigWidth *dialog) {
        // Chosen by text, not by position. If the text were missing, findText would give -1, the
        // box would end up with no selection and the comparison of condition below would fail.
        dialog->cbCondition->setCurrentIndex(dialog->cbCondition->findText("T1 < Time < T2"));
        dialog->edTimeValue->setText("1");
        dialog->edTimeValue_2->setText("2.5");
        QTest::qWait(200);
        shot = ShootScreen(kScreens + "/la-trigger-width.png");
        condition = dialog->cbCondition->currentText();
        previewYellow = CountScreenColour(shot, dialog->lbTrigPreview, Qt::yellow);
        dialog->bnOK->click();
    });
    ChooseFromMenu(LaTriggerTypes::kPulseWidth);
    QCOMPARE(condition, QString("T1 < Time < T2"));
    QVERIFY(!shot.isNull());
    // The pulse, both guides and the condition text in the preview.
    QVERIFY(previewYellow > 200);
    QCOMPARE(m_page->Capture()->TriggerRecord().TrigType, int(LaTriggerTypes::kPulseWidth));
}

void TestLaTriggerScreens::stateMachine()
{
    QImage shot;
    int header0 = 0;
    int header1 = 0;
    bool foldedShown = false;
    bool branchesHidden = false;
    onNextModalOf<ClauseSettingDlg>([&](ClauseSettingDlg *dialog) {
        dialog->resize(1200, 700);
        // The second state has to exist before state 0 can choose it as its target.
        dialog->bnAddState->click();
        // State 0: on the bus label's value go to state 1, folded; state 1
        // triggers on the first channel's rising edge after timer 0.
        ClauseState *first = dialog->States()[0];
        IFComponent *row = first->Branches()[0]->Rows()[0];
        row->cbConditionSel->setCurrentIndex(1);
        row->edT1->setText("1");
        first->Branches()[0]->cbSingleAction->setCurrentIndex(2);
        first->AddBranch(BranchRecord::Else);
        // Folding comes after the edits to state 0. The shot should then show lbFolderDisplay in
        // place of the branches, which foldedShown and branchesHidden record.
        first->SetFolded(true);
        IFContainer *second = dialog->States()[1]->Branches()[0];
        second->Rows()[0]->cbConditionSel->setCurrentIndex(1);
        second->Rows()[0]->cbCmpTypeEdge->setCurrentIndex(4);
        second->on_bnAddCondition_clicked();
        // Rows()[1] exists only after the add-condition slot has run.
        second->Rows()[1]->cbConditionSel->setCurrentIndex(second->Rows()[1]->cbConditionSel->findText("Timer/Counter 0"));
        QTest::qWait(300);
        shot = ShootScreen(kScreens + "/la-trigger-state-machine.png");
        // The header colour depends on the state's index, so each label is searched for its own
        // colour.
        header0 = CountScreenColour(shot, first->lbState, ClauseState::HeaderColour(0));
        header1 = CountScreenColour(shot, dialog->States()[1]->lbState, ClauseState::HeaderColour(1));
        foldedShown = first->lbFolderDisplay->isVisible();
        branchesHidden = !first->Branches()[0]->isVisible();
        dialog->bnOK->click();
    });
    // This instrument's menu does not offer the state machine; the page
    // takes the choice from its toolbar as the menu would hand it on.
    emit m_page->pToolBar->sig_TrigTypeSelected(LaTriggerTypes::kStateMachine, 0);
    QVERIFY(header0 > 100);
    QVERIFY(header1 > 100);
    QVERIFY(foldedShown);
    QVERIFY(branchesHidden);
    QCOMPARE(m_page->Capture()->TriggerRecord().TrigType, int(LaTriggerTypes::kStateMachine));
    QCOMPARE(m_page->Capture()->DeviceTrigBlock().size(), 2724);
}

LUMIDEX_TEST_MAIN(TestLaTriggerScreens)
#include "TestLaTriggerScreens.moc"
