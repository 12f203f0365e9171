// The USB 1.1 trigger dialog opened from a real LA page's trigger menu
// under an X server: a packet event with an "In Range" address and data at
// a fixed offset, saved under build/<flavour>/screens and probed there, and
// the block the page sends after OK.

#include "DeviceBindingFixture.h"
#include "InstrumentLaPage.h"
#include "ModalDriver.h"
#include "ScreenShot.h"
#include "StandInControl.h"
#include "TestHome.h"
#include "TestSuites.h"

#include "app/core/EnvSettings.h"
#include "app/kit/VxSpinBox.h"
#include "device/core/KDN_LaCapture.h"
#include "lapage/ui/LaSubWindow.h"
#include "page/ui/LaToolBar.h"
#include "trigger/core/LaTriggerTypes.h"
#include "trigger/protocol/families/ProtocolTriggerFamilies.h"
#include "trigger/protocol/usb11/ui/USB11_ClauseStruct.h"
#include "trigger/protocol/usb11/ui/USB11_TrigObj.h"
#include "trigger/protocol/usb11/ui/USB11_TrigObjWidget.h"
#include "trigger/protocol/usb11/ui/USB11_Trigger.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

#include <memory>

namespace {

const QString kScreens = QStringLiteral(LUMIDEX_SCREENS_DIR);
// The same number identifies the menu action and appears as TrigType in the capture's record after
// OK.
constexpr int kUsbTriggerType = 15;

} // namespace

class TestUSB11TriggerScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }

    void rangeAddressAndFixedData();

private:
    QScopedPointer<TestHome> m_home;
    StandInControl m_standIn;
};

void TestUSB11TriggerScreen::initTestCase()
{
    // A skip in initTestCase also keeps the test function from running, so a machine without a
    // display does not report a failure.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (run through scripts/test.sh)");
    QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString()));
    QVERIFY(QDir().mkpath(kScreens));
    // The families are registered before a page exists, since the page's menu is what opens the
    // protocol dialog later.
    RegisterProtocolTriggerFamilies();
}

void TestUSB11TriggerScreen::rangeAddressAndFixedData()
{
    m_home.reset(new TestHome);
    // The settings folder has to exist before the settings are reloaded, and both come before the
    // page is created.
    QDir().mkpath(m_home->settingsFolder());
    ReloadEnvSettings();
    // Parks the pointer outside the page, which covers 1400 by 860 from the top left corner, so
    // that it does not hover over the page.
    QCursor::setPos(1599, 999);
    std::unique_ptr<LaSubWindow> page =
        MakeInstrumentLaPage(m_standIn, QString(), QStringLiteral("SN-USB11"));
    QVERIFY(page);
    page->setGeometry(0, 0, 1400, 860);
    page->show();
    page->pToolBar->setEnabled(true);
    // As the main window does for a page on a connected instrument.
    page->UpdateToolbarForDevice(true);
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));

    QAction *usb = nullptr;
    for (QAction *action : page->pToolBar->TriggerMenu()->actions()) {
        // The action is found by its type number, and its text is checked separately below.
        // Separators carry no type and are passed over.
        if (!action->isSeparator() && action->data().toInt() == kUsbTriggerType)
            usb = action;
    }
    // The list of offered entries serves the failure message, which shows what the menu held if
    // the USB entry is absent.
    QStringList offered;
    for (QAction *action : page->pToolBar->TriggerMenu()->actions())
        offered << action->text() + "/" + action->data().toString();
    QVERIFY2(usb, qPrintable(offered.join(", ")));
    QCOMPARE(usb->text(), QString("USB 1.1"));

    // Results are collected here and compared after the dialog has closed. A failing QCOMPARE
    // inside the callback would only return from the callback, before the click on OK, and leave
    // the modal dialog open.
    QString title;
    QStringList labels;
    bool secondShown = false;
    QStringList positions;
    // -1 means the callback never reached this value, which keeps that case apart from a hidden
    // hint (0).
    int hintShown = -1;
    // Set up before the action is triggered, because trigger() does not return until the modal
    // dialog is closed.
    onNextModalOf<USB11_Trigger>([&](USB11_Trigger *dialog) {
        title = dialog->windowTitle();
        dialog->BusBox(6)->setChecked(true);
        dialog->DpBox()->setValue(2);
        dialog->DnBox()->setValue(3);
        USB11_TrigObjWidget *editor = dialog->USBClause()->Event(0)->Editor();
        // findText returns -1 for an unknown entry, which would clear the selection, so the texts
        // must match the box exactly.
        editor->PidBox()->setCurrentIndex(editor->PidBox()->findText("DATA1"));
        editor->CompareBox()->setCurrentIndex(editor->CompareBox()->findText("In Range"));
        editor->FirstAddress()->setText("02h");
        editor->SecondAddress()->setText("10h");
        editor->FixedOffset()->click();
        // The four data positions count up from the offset: 4 gives 4, 5, 6 and 7.
        editor->Offset()->setValue(4);
        editor->DataValue(0)->setText("AAh");
        // Values 1 and 3 are left alone, so the block also shows how unset data bytes are stored.
        editor->DataValue(2)->setText("55h");
        // Runs the event loop for a while so that the changes are painted before the picture is
        // taken.
        QTest::qWait(300);
        ShootScreen(kScreens + "/trigger-usb11.png");
        labels << editor->FirstAddressLabel()->text() << editor->SecondAddressLabel()->text();
        // Visibility must be read while the dialog is open; isVisible is false for children of a
        // closed window.
        secondShown = editor->SecondAddress()->isVisible();
        for (int k = 0; k < 4; ++k)
            positions << editor->DataPosition(k)->text();
        hintShown = dialog->RateHint()->isVisible() ? 1 : 0;
        dialog->OkButton()->click();
    });
    usb->trigger();
    QCOMPARE(title, QString("USB 1.1 Trigger Settings"));
    QCOMPARE(labels, (QStringList{"", "< A <"}));
    QVERIFY(secondShown);
    QCOMPARE(positions, (QStringList{"4", "5", "6", "7"}));
    QCOMPARE(hintShown, 0);
    KDN_LaCapture *capture = page->Capture();
    QCOMPARE(capture->TriggerRecord().TrigType, kUsbTriggerType);
    const QByteArray block = m_standIn.lastBlock("paSendCmd");
    QCOMPARE(block.size(), 297);
    QCOMPARE(block, capture->DeviceTrigBlock());
    // Bytes 8 and 9 carry the D+ and D- channels chosen in the dialog.
    QCOMPARE(int(quint8(block[8])), 2);
    QCOMPARE(int(quint8(block[9])), 3);
    // Full speed, start of frame and the data flag; event 0 as stored.
    QCOMPARE(block.mid(139, 2), QByteArray("\x02\xC0", 2));
    // Both sides are turned into spaced hex text so that a mismatch can be read byte by byte in
    // the log.
    QCOMPARE(block.mid(145, 19).toHex(' '),
             QByteArray::fromHex("00FB000000000002100483AA005500FF00FF00").toHex(' '));
    QVERIFY(QFileInfo(kScreens + "/trigger-usb11.png").size() > 0);
}

LUMIDEX_TEST_MAIN(TestUSB11TriggerScreen)
#include "TestUSB11TriggerScreen.moc"
