// The SD/eMMC trigger dialogs under an X server, saved under
// build/<flavour>/screens and probed there: the clause trigger opened from
// a real LA page's trigger menu with an event on "CMD 17 -
// READ_SINGLE_BLOCK" at an address, and the trigger-object dialog of the
// SD 3.0 settings page on the same command; each with what it stored.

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
#include "protocol/sd30/core/cSD30Param.h"
#include "protocol/sd30/ui/cSD30SetDlg.h"
#include "trigger/core/LaSettingTriggerRoads.h"
#include "trigger/protocol/families/ProtocolTriggerFamilies.h"
#include "trigger/storage/sd/core/SDTriggerLayout.h"
#include "trigger/storage/sd/ui/SDFrameFieldArea.h"
#include "trigger/storage/sd/ui/SD_ClauseStruct.h"
#include "trigger/storage/sd/ui/SD_TrigObjDlg.h"
#include "trigger/storage/sd/ui/SD_TrigObjWidget.h"
#include "trigger/storage/sd/ui/SD_Trigger.h"
#include "trigger/ui/LaTrigDialogs.h"
#include "trigger/ui/cInputEdit.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

namespace {

const QString kScreens = QStringLiteral(LUMIDEX_SCREENS_DIR);

// Types into the first field whose row label equals the label given. QFAIL() returns from this
// helper only, so an unknown label marks the test as failed while the calling handler goes on to
// close its dialog.
void TypeField(SDFrameFieldArea &area, const char *label, const QString &text)
{
    for (int i = 0; i < area.FieldCount(); ++i) {
        if (QByteArray(area.Leaf(i)->row->label) == label) {
            area.Field(i)->setText(text);
            return;
        }
    }
    QFAIL(label);
}

} // namespace

class TestSDTriggerScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup() { m_page.reset(); }
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }

    void clauseTriggerOnReadSingleBlock();
    void triggerObjectOfTheSD30Page();

private:
    QScopedPointer<TestHome> m_home;
    StandInControl m_standIn;
    std::unique_ptr<LaSubWindow> m_page;
};

void TestSDTriggerScreens::initTestCase()
{
    // A skip in initTestCase() skips the test functions too, so none of them tries to open a
    // window without a display.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (run through scripts/test.sh)");
    QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString()));
    QVERIFY(QDir().mkpath(kScreens));
    RegisterLaSettingTriggerRoads();
    RegisterLaTrigDialogs();
    RegisterProtocolTriggerFamilies();
}

void TestSDTriggerScreens::init()
{
    // The order counts: the new home first, then its settings folder, then the reload. The process
    // runs on from one test to the next, so without the reload the settings read under the
    // previous home would still be in force.
    m_home.reset(new TestHome);
    QDir().mkpath(m_home->settingsFolder());
    ReloadEnvSettings();
    // Parks the pointer outside the 1400 x 860 page and the dialogs placed over it, so that no
    // hover effect gets into the screenshots.
    QCursor::setPos(1599, 999);
}

void TestSDTriggerScreens::clauseTriggerOnReadSingleBlock()
{
    m_page = MakeInstrumentLaPage(m_standIn, QString(), QStringLiteral("SN-SDTRIG"));
    QVERIFY(m_page);
    m_page->setGeometry(0, 0, 1400, 860);
    m_page->show();
    m_page->pToolBar->setEnabled(true);
    m_page->UpdateToolbarForDevice(true);
    m_page->UpdateConnectionStatus();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    QString title;
    QString shownType;
    int commandCaptionWidth = 0;
    int bitWidth = 0;
    // The handler is set up before on_TriggerSetting() opens the dialog, since that call comes
    // back only once the click on OK has closed it. It copies what it sees into the locals above
    // and leaves the comparing to the test body: a failed QCOMPARE inside the lambda would return
    // from the lambda alone and leave the dialog open.
    onNextModalOf<SD_Trigger>([&](SD_Trigger *dialog) {
        title = dialog->windowTitle();
        dialog->move(20, 20);
        // The event's editor shown as the clause area shows it: the box
        // touched, its tab current.
        dialog->MakeCurrent(0);
        SD_TrigObjWidget *editor = dialog->SdClause()->Event(0)->Editor();
        editor->Form().cbCmdType->setCurrentIndex(
            editor->Form().cbCmdType->findText(QStringLiteral("CMD 17 - READ_SINGLE_BLOCK")));
        SDFrameFieldArea &area = *editor->Form().area;
        TypeField(area, "Data Address[31:24]", QStringLiteral("00h"));
        TypeField(area, "Data Address [7:0]", QStringLiteral("40h"));
        QTest::qWait(300);
        ShootScreen(kScreens + "/trigger-sd.png");
        shownType = editor->Form().cbCmdType->currentText();
        // Row 2 is the command index, which takes six bits of an SD command frame, so its caption
        // must be six bit cells wide. Both widths are read here because the widgets are gone once
        // the dialog closes.
        commandCaptionWidth = area.CaptionOf(2)->width();
        bitWidth = area.BitWidth();
        dialog->OkButton()->click();
    });
    // The stand-in's models list no SD trigger among the menu's protocols;
    // the page's controller runs the entry the menu would.
    m_page->Capture()->on_TriggerSetting(SDTriggerLayout::kTriggerType, 0);
    QCOMPARE(title, QStringLiteral("SD/eMMC Trigger Settings"));
    QCOMPARE(shownType, QStringLiteral("CMD 17 - READ_SINGLE_BLOCK"));
    QVERIFY(bitWidth > 4);
    QCOMPARE(commandCaptionWidth, 6 * bitWidth);
    const QByteArray block = m_standIn.lastBlock("paSendCmd");
    QCOMPARE(block.size(), SDTriggerLayout::kBlockSize);
    QCOMPARE(block, m_page->Capture()->DeviceTrigBlock());
    // Object 0: command 17 at address 00XXXX40h.
    QCOMPARE(block.mid(SDTriggerLayout::kBlockEntries + 2, 5).toHex(' '), QByteArray("51 00 00 00 40"));
    // These five bytes are the mask of the five above: ff for the command and for the two address
    // bytes typed, 00 for the two left alone. In the values, 51h is 40h + 17, the command number
    // under the frame's transmission bit.
    QCOMPARE(block.mid(SDTriggerLayout::kBlockEntries + 19, 5).toHex(' '), QByteArray("ff ff 00 00 ff"));
    QVERIFY(QFileInfo(kScreens + "/trigger-sd.png").size() > 0);
}

void TestSDTriggerScreens::triggerObjectOfTheSD30Page()
{
    cSD30Param param;
    cSD30SetDlg page(&param);
    page.move(0, 0);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *trigOn = page.findChild<QGroupBox *>(QStringLiteral("m_TrigOn"));
    auto *command = page.findChild<QGroupBox *>(QStringLiteral("m_gpTrig_CD"));
    auto *button = page.findChild<QPushButton *>(QStringLiteral("m_btnTrig_CD"));
    // findChild() gives null when no child has that object name, so the three pointers are checked
    // before use.
    QVERIFY(trigOn && command && button);
    trigOn->setChecked(true);
    // QGroupBox::setChecked() emits toggled() but not clicked(), so the signal a user's click
    // would send is emitted by hand. The outer group goes first, then the command group.
    emit trigOn->clicked(true);
    command->setChecked(true);
    emit command->clicked(true);
    QString title;
    QStringList firstTypes;
    bool radiosHidden = false;
    onNextModalOf<SD_TrigObjDlg>([&](SD_TrigObjDlg *dialog) {
        title = dialog->windowTitle();
        dialog->move(60, 60);
        QComboBox *types = dialog->Form().cbCmdType;
        for (int i = 0; i < 3; ++i)
            firstTypes << types->itemText(i);
        // isVisible() is also false for a child of a hidden window, so this reading means
        // something only while the dialog itself is on screen.
        radiosHidden = !dialog->Form().raCmd->isVisible() && !dialog->Form().wdData0Cond->isVisible();
        types->setCurrentIndex(types->findText(QStringLiteral("CMD 17 - READ_SINGLE_BLOCK")));
        TypeField(*dialog->Form().area, "Data Address [7:0]", QStringLiteral("1XXXb"));
        QTest::qWait(300);
        ShootScreen(kScreens + "/sd-trigger-object.png");
        dialog->Button(1)->click();
    });
    // Returns only after the handler above has pressed the dialog's button; the caption checked
    // below is the one set from the command chosen there.
    button->click();
    QCOMPARE(title, QStringLiteral("Trigger Setting"));
    // The list goes from CMD 0 straight to CMD 2; there is no entry for CMD 1 between them.
    QCOMPARE(firstTypes, (QStringList{"Any Command", "CMD 0 - GO_IDLE_STATE", "CMD 2 - ALL_SEND_CID"}));
    QVERIFY(radiosHidden);
    QCOMPARE(button->text(), QStringLiteral("CMD17"));
    QVERIFY(QFileInfo(kScreens + "/sd-trigger-object.png").size() > 0);
}

LUMIDEX_TEST_MAIN(TestSDTriggerScreens)
#include "TestSDTriggerScreens.moc"
