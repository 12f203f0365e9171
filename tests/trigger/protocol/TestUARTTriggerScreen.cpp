// The UART trigger dialog opened from a real LA page's trigger menu under
// an X server: an ASCII event beside a 9-bit hex event, saved under
// build/<flavour>/screens as trigger-uart.png and probed there.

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
#include "trigger/core/ClauseArea.h"
#include "trigger/core/LaSettingTriggerRoads.h"
#include "trigger/protocol/families/ProtocolTriggerFamilies.h"
#include "trigger/protocol/uart/core/UARTTriggerLayout.h"
#include "trigger/protocol/uart/ui/UART_ClauseStruct.h"
#include "trigger/protocol/uart/ui/UART_TrigObj.h"
#include "trigger/protocol/uart/ui/UART_TrigObjWidget.h"
#include "trigger/protocol/uart/ui/UART_Trigger.h"
#include "trigger/protocol/ui/ProtocolRateCombo.h"
#include "trigger/ui/LaTrigDialogs.h"
#include "trigger/ui/cVxTabCtrl.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const QString kScreens = QStringLiteral(LUMIDEX_SCREENS_DIR);

} // namespace

// One pass drives the dialog as a user would: a handler is armed for the next modal UART dialog,
// the trigger is picked in the page's menu, and the handler fills, photographs and accepts the
// dialog. The checks then run on what the handler left behind and on the record held by the page's
// capture.
class TestUARTTriggerScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }
    void asciiBesideNineBitHex();

private:
    StandInControl m_standIn;
};

void TestUARTTriggerScreen::initTestCase()
{
    // An unset DISPLAY counts as empty too. Skipping here keeps the test function from running at
    // all.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (run through scripts/test.sh)");
    QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString()));
    QVERIFY(QDir().mkpath(kScreens));
    RegisterLaSettingTriggerRoads();
    RegisterLaTrigDialogs();
    RegisterProtocolTriggerFamilies();
}

void TestUARTTriggerScreen::asciiBesideNineBitHex()
{
    // Declared ahead of the page, so it is destroyed after it. The settings are reloaded once the
    // folder exists and before the page is built.
    TestHome home;
    QDir().mkpath(home.settingsFolder());
    ReloadEnvSettings();
    // This point lies outside the 1400 by 860 page, so the pointer does not hover over a control
    // while the pictures are taken.
    QCursor::setPos(1599, 999);
    std::unique_ptr<LaSubWindow> page = MakeInstrumentLaPage(m_standIn, QString(), QStringLiteral("SN-UART"));
    QVERIFY(page);
    page->setGeometry(0, 0, 1400, 860);
    page->show();
    page->pToolBar->setEnabled(true);
    // The menu of the connected instrument's own trigger list.
    page->UpdateToolbarForDevice(true);
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));

    // The handler fills these by reference and they are checked later: a QVERIFY inside it would
    // return from the handler alone, before OK is clicked.
    QImage ascii;
    QImage hex;
    QString title;
    QString hexText;
    bool asciiShown = false;
    bool hexShown = false;
    // Armed before the menu action fires, because the modal dialog has to be driven while that
    // call is still running.
    onNextModalOf<UART_Trigger>([&](UART_Trigger *dialog) {
        title = dialog->windowTitle();
        dialog->DataBitsBox()->setCurrentIndex(5);
        dialog->RateBox()->setEditText("115200");
        dialog->OnBnClickedBnAddevent();
        UART_TrigObjWidget *first = dialog->UartClause()->Event(0)->Editor();
        first->RxRadio()->click();
        first->AsciiRadio()->click();
        first->AsciiEdit()->setText("AT");
        UART_TrigObjWidget *second = dialog->UartClause()->Event(1)->Editor();
        // Reset at 9 bits: every word "XXXh".
        second->ResetFields();
        second->DataSizeBox()->setCurrentIndex(2);
        // The first word is fully given. The second fixes its top digit only, and a 9-bit word has
        // just bit 8 there.
        second->DataEdit(0)->setText("1A5h");
        second->DataEdit(1)->setText("0XXh");
        dialog->move(0, 0);
        dialog->Tabs()->setCurrentIndex(0);
        // Lets the event loop lay out and paint the chosen tab before it is tested and grabbed.
        QTest::qWait(200);
        asciiShown = first->AsciiGroup()->isVisible();
        ascii = dialog->grab().toImage();
        dialog->Tabs()->setCurrentIndex(1);
        QTest::qWait(200);
        hexShown = second->HexGroup()->isVisible() && !second->AsciiGroup()->isVisible();
        // The third word is never typed in, so it must still show the reset text.
        hexText = second->DataEdit(2)->text();
        hex = dialog->grab().toImage();
        dialog->OkButton()->click();
    });
    // The protocol triggers sit in the menu's submenus.
    std::function<bool(QMenu *)> choose = [&](QMenu *menu) {
        // Depth first: the first action whose data matches the trigger type is fired, and true
        // stops the search at each level above.
        for (QAction *action : menu->actions()) {
            if (action->menu() && choose(action->menu()))
                return true;
            if (!action->isSeparator() && !action->menu() &&
                action->data().toInt() == UARTTriggerLayout::kTriggerType) {
                action->trigger();
                return true;
            }
        }
        return false;
    };
    QVERIFY(choose(page->pToolBar->TriggerMenu()));
    QCOMPARE(title, QString("UART Trigger Settings"));
    QVERIFY(!ascii.isNull() && !hex.isNull());
    QVERIFY(asciiShown);
    QVERIFY(hexShown);
    QCOMPARE(hexText, QString("XXXh"));
    QImage both(ascii.width() + hex.width() + 8, qMax(ascii.height(), hex.height()), QImage::Format_RGB32);
    both.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is saved.
        QPainter painter(&both);
        painter.drawImage(0, 0, ascii);
        painter.drawImage(ascii.width() + 8, 0, hex);
    }
    QVERIFY(both.save(kScreens + "/trigger-uart.png"));
    // What the menu sent: the Rx "AT" event and the 9-bit words.
    const TrigRecord &record = page->Capture()->TriggerRecord();
    const quint8 *b = ClauseArea::Bytes(record);
    QCOMPARE(int(b[UARTTriggerLayout::kDataBits]), 5);
    QCOMPARE(int(b[UARTTriggerLayout::Entry(0) + UARTTriggerLayout::kEntryCount]), 2);
    QCOMPARE(ClauseArea::ReadU16(b + UARTTriggerLayout::Entry(1) + UARTTriggerLayout::kEntryValues),
             quint16(0x1A5));
    // Masks are 16 bits wide, so + 2 is the second word's: 0XXh compares bit 8 alone, giving
    // 0x100.
    QCOMPARE(ClauseArea::ReadU16(b + UARTTriggerLayout::Entry(1) + UARTTriggerLayout::kEntryMasks + 2),
             quint16(0x100));
    QCOMPARE(page->Capture()->DeviceTrigBlock().size(), 416);
}

LUMIDEX_TEST_MAIN(TestUARTTriggerScreen)
#include "TestUARTTriggerScreen.moc"
