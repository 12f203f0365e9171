// The protocol trigger dialogs opened from a real LA page's trigger menu
// under an X server, saved under build/<flavour>/screens and probed there:
// CAN with a "29 Bits ID + Data" event, I2S Data Match "Not In Range",
// UART an ASCII event beside a 9-bit hex event, USB 1.1 an "In Range"
// address with data at a fixed offset, MDIO a Clause 22 read whose
// register is "Not In Range", eSPI a PUT_VWIRE event in its coloured
// packet rows, SVID a SetVID-Fast to address 2 with ACK and a payload not
// equal, HID over I2C a 10-bit read whose first data byte is a report
// descriptor item, NAND flash an ERASE row "Address In Range" with data
// at an offset, SD/eMMC an event on "CMD 17 - READ_SINGLE_BLOCK" at an
// address, SMBus with "Check PEC" on and an event's SPD command list
// open, SVI2 an SVT packet on the VDDNB current row with the VID at
// most 3Ah, LPC a DMA Read of channel 2 whose channel compares "less or
// equal" with the SIZE list open, USB PD an extended message's payload
// bytes at a fixed position; each with the block the page sent. And the eSPI and SVID
// settings pages' packet triggers, the same editors in their own dialogs,
// and the SD 3.0 page's trigger-object dialog.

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
#include "protocol/espi/core/ESPILayout.h"
#include "protocol/espi/core/cESPIParam.h"
#include "protocol/espi/ui/cESPISetDlg.h"
#include "protocol/espi/ui/eSPI_SingleTrigDlg.h"
#include "page/ui/LaToolBar.h"
#include "protocol/svid/core/cSVIDParam.h"
#include "protocol/svid/ui/SVID_SingleTrigDlg.h"
#include "protocol/svid/ui/cSVIDSetDlg.h"
#include "protocol/sd30/core/cSD30Param.h"
#include "protocol/sd30/ui/cSD30SetDlg.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/core/LaSettingTriggerRoads.h"
#include "trigger/protocol/can/ui/CAN_ClauseStruct.h"
#include "trigger/protocol/can/ui/CAN_TrigObj.h"
#include "trigger/protocol/can/ui/CAN_TrigObjWidget.h"
#include "trigger/protocol/can/ui/CAN_Trigger.h"
#include "trigger/protocol/espi/core/ESPIPacketFields.h"
#include "trigger/protocol/espi/ui/eSPI_ClauseStruct.h"
#include "trigger/protocol/espi/ui/eSPI_TrigObj.h"
#include "trigger/protocol/espi/ui/eSPI_TrigObjWidget.h"
#include "trigger/protocol/espi/ui/eSPI_Trigger.h"
#include "trigger/storage/sflash/ui/SFlash_ClauseStruct.h"
#include "trigger/storage/sflash/ui/SFlash_TrigObjWidget.h"
#include "trigger/storage/sflash/ui/SFlash_Trigger.h"
#include "trigger/ui/cInputEdit.h"
#include "trigger/protocol/families/ProtocolTriggerFamilies.h"
#include "trigger/protocol/hidi2c/ui/HIDoverI2C_ClauseStruct.h"
#include "trigger/protocol/hidi2c/ui/HIDoverI2C_TrigObj.h"
#include "trigger/protocol/hidi2c/ui/HIDoverI2C_TrigObjWidget.h"
#include "trigger/protocol/hidi2c/ui/HIDoverI2C_Trigger.h"
#include "trigger/protocol/usbpd/ui/USBPD_ClauseStruct.h"
#include "trigger/protocol/usbpd/ui/USBPD_TrigObjWidget.h"
#include "trigger/protocol/usbpd/ui/USBPD_Trigger.h"
#include "trigger/protocol/i2s/core/I2STriggerLayout.h"
#include "trigger/protocol/i2s/ui/I2S_Trigger.h"
#include "trigger/protocol/uart/core/UARTTriggerLayout.h"
#include "trigger/protocol/uart/ui/UART_ClauseStruct.h"
#include "trigger/protocol/uart/ui/UART_TrigObj.h"
#include "trigger/protocol/uart/ui/UART_TrigObjWidget.h"
#include "trigger/protocol/uart/ui/UART_Trigger.h"
#include "trigger/protocol/smbus/ui/SMBus_TrigObjWidget.h"
#include "trigger/protocol/smbus/ui/SMBus_Trigger.h"
#include "trigger/protocol/lpc/ui/LPC_ClauseStruct.h"
#include "trigger/protocol/lpc/ui/LPC_TrigObj.h"
#include "trigger/protocol/lpc/ui/LPC_TrigObjWidget.h"
#include "trigger/protocol/lpc/ui/LPC_Trigger.h"
#include "trigger/protocol/svi2/ui/SVI2_ClauseStruct.h"
#include "trigger/protocol/svi2/ui/SVI2_TrigObj.h"
#include "trigger/protocol/svi2/ui/SVI2_TrigObjWidget.h"
#include "trigger/protocol/svi2/ui/SVI2_Trigger.h"
#include "trigger/protocol/svid/ui/SVID_ClauseStruct.h"
#include "trigger/protocol/svid/ui/SVID_TrigObj.h"
#include "trigger/protocol/svid/ui/SVID_TrigObjWidget.h"
#include "trigger/protocol/svid/ui/SVID_Trigger.h"
#include "trigger/protocol/ui/ProtocolRateCombo.h"
#include "trigger/protocol/mdio/ui/MDIO_ClauseStruct.h"
#include "trigger/protocol/mdio/ui/MDIO_TrigObj.h"
#include "trigger/protocol/mdio/ui/MDIO_TrigObjWidget.h"
#include "trigger/protocol/mdio/ui/MDIO_Trigger.h"
#include "trigger/protocol/usb11/ui/USB11_ClauseStruct.h"
#include "trigger/protocol/usb11/ui/USB11_TrigObj.h"
#include "trigger/protocol/usb11/ui/USB11_TrigObjWidget.h"
#include "trigger/protocol/usb11/ui/USB11_Trigger.h"
#include "trigger/storage/nand/ui/NAND_ClauseStruct.h"
#include "trigger/storage/nand/ui/NAND_TrigObj.h"
#include "trigger/storage/nand/ui/NAND_TrigObjWidget.h"
#include "trigger/storage/nand/ui/NAND_Trigger.h"
#include "trigger/storage/sd/core/SDTriggerLayout.h"
#include "trigger/storage/sd/ui/SDFrameFieldArea.h"
#include "trigger/storage/sd/ui/SD_ClauseStruct.h"
#include "trigger/storage/sd/ui/SD_TrigObjDlg.h"
#include "trigger/storage/sd/ui/SD_TrigObjWidget.h"
#include "trigger/storage/sd/ui/SD_Trigger.h"
#include "trigger/ui/LaTrigDialogs.h"
#include "trigger/ui/cInputEdit.h"
#include "trigger/ui/cVxTabCtrl.h"

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The build passes the folder in as a macro. initTestCase makes it before a shot is saved, and the
// tests write fixed file names there, so a rerun replaces the earlier pictures.
const QString kScreens = QStringLiteral(LUMIDEX_SCREENS_DIR);
// These numbers are matched against the data carried by the trigger menu's actions, and some tests
// also compare them with TrigType in the stored record. I2S, UART and SD take theirs from their
// layout headers, while the USB PD and serial flash tests write 24 and 20 in place.
constexpr int kCanTriggerType = 7;
constexpr int kUsbTriggerType = 15;
constexpr int kMdioTriggerType = 11;
constexpr int kEspiTriggerType = 21;
constexpr int kSvidTriggerType = 23;
constexpr int kSvi2TriggerType = 25;
constexpr int kLpcTriggerType = 22;
constexpr int kSmbusTriggerType = 26;
constexpr int kHidTriggerType = 28;
constexpr int kNandTriggerType = 17;

// Types into the field of the SD frame whose label is `label`.
void TypeSdField(SDFrameFieldArea &area, const char *label, const QString &text)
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

// Most tests share one path. A handler for the dialog class is armed first, then the menu entry is
// triggered; the modal dialog runs inside that call, so the handler fills it in, takes the shot,
// notes what it saw in locals and clicks OK. Only when the call has returned are the locals and
// the trigger block checked. Widget state has to be read inside the handler, before OK, because a
// closed dialog reports its widgets as not visible. The settings-page tests follow the same path
// but open their dialogs from a button or check box and use their own parameter object.
class TestProtocolTriggerScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    // QtTest calls this after each test, failed ones included, so a page is gone before init sets
    // up a new home and builds the next one.
    void cleanup() { m_page.reset(); }
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }

    void canExtendedIdAndData();
    void i2sNotInRange();
    void uartAsciiBesideNineBitHex();
    void usb11RangeAddressAndFixedData();
    void mdioRegisterNotInRange();
    void espiVirtualWireRows();
    void espiPacketTriggerOfTheSettingsPage();
    void svidSetVidFastNotEqualPayload();
    void svidPacketTriggerOfTheSettingsPage();
    void sdClauseTriggerOnReadSingleBlock();
    void sdTriggerObjectOfTheSD30Page();
    void smbusSpdListOpen();
    void hidTenBitReadOfAReportItem();
    void nandAddressInRangeWithDataOffset();
    void sflashOctalDtrRead();
    void svi2SvtCurrentRows();
    void lpcDmaReadSizeList();
    void usbpdPayloadBytesAtAFixedPosition();

private:
    void ChooseFromMenu(int type);

    QScopedPointer<TestHome> m_home;
    StandInControl m_standIn;
    std::unique_ptr<LaSubWindow> m_page;
};

// A skip or failure here keeps QtTest from running the test functions. The three registrations are
// made once for the process and come before init builds the first page.
void TestProtocolTriggerScreens::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (run through scripts/test.sh)");
    QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString()));
    // mkpath also returns true when the folder already exists, so this fails only if the folder
    // can't be made.
    QVERIFY(QDir().mkpath(kScreens));
    RegisterLaSettingTriggerRoads();
    RegisterLaTrigDialogs();
    RegisterProtocolTriggerFamilies();
}

// Gives each test a home folder and page of its own, so a trigger set in one test doesn't reach
// the next. The order counts: new home, its settings folder, the settings reload, then the page
// that is built under those settings.
void TestProtocolTriggerScreens::init()
{
    m_home.reset(new TestHome);
    QDir().mkpath(m_home->settingsFolder());
    ReloadEnvSettings();
    // The page covers 0,0 to 1400x860, so a pointer at 1599,999 lies outside it and can't leave a
    // hover effect or tooltip on the page in the shots.
    QCursor::setPos(1599, 999);
    m_page = MakeInstrumentLaPage(m_standIn, QString(), QStringLiteral("SN-PTRIG"));
    QVERIFY(m_page);
    m_page->setGeometry(0, 0, 1400, 860);
    m_page->show();
    // The toolbar is enabled by hand because the tests go through its trigger menu.
    m_page->pToolBar->setEnabled(true);
    // As the main window and the connection check do for a page on a
    // connected instrument: the menu lists the device's buses.
    m_page->UpdateToolbarForDevice(true);
    m_page->UpdateConnectionStatus();
    // Waits until the window is really on the screen; the shots and colour counts read screen
    // pixels, not widget state.
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
}

// Searches the trigger menu depth first and fires the first enabled action whose data equals the
// type. The call returns only after the modal dialog has closed, so the caller must have armed its
// handler beforehand; otherwise nothing would click OK.
void TestProtocolTriggerScreens::ChooseFromMenu(int type)
{
    // The protocol triggers may sit in the menu's submenus.
    std::function<bool(QMenu *)> choose = [&](QMenu *menu) {
        for (QAction *action : menu->actions()) {
            if (action->menu() && choose(action->menu()))
                return true;
            // A separator or submenu title is passed over even if its data happens to match. A
            // disabled entry is passed over too, so a trigger the device doesn't offer ends in the
            // failure below and not in a silent no-op.
            if (!action->isSeparator() && !action->menu() && action->data().toInt() == type &&
                action->isEnabled()) {
                action->trigger();
                return true;
            }
        }
        return false;
    };
    if (choose(m_page->pToolBar->TriggerMenu()))
        return;
    // The message names the top-level entries as text/type pairs, which shows whether the type is
    // absent or merely carries another number. Entries inside submenus are not listed.
    QStringList entries;
    for (QAction *action : m_page->pToolBar->TriggerMenu()->actions())
        entries << action->text() + "/" + action->data().toString();
    QFAIL(qPrintable("the trigger menu has no such type: " + entries.join(", ")));
}

void TestProtocolTriggerScreens::canExtendedIdAndData()
{
    QString title;
    bool dataShown = false;
    onNextModalOf<CAN_Trigger>([&](CAN_Trigger *dialog) {
        title = dialog->windowTitle();
        dialog->RateBox()->setEditText("500K");
        CAN_TrigObjWidget *editor = dialog->CanClause()->Event(0)->Editor();
        // findText gives -1 for a text that is not in the list, and setCurrentIndex(-1) clears the
        // choice without an error. A renamed entry would therefore show up only in the later
        // checks. The same holds for the other findText and findData calls in these tests.
        editor->ModeBox()->setCurrentIndex(editor->ModeBox()->findText("29 Bits ID + Data"));
        // 1ABCDEF0h is below 20000000h, so it fits in 29 bits but is far too large for an 11-bit
        // identifier; the mode therefore has to be chosen first.
        editor->IdEdit()->setText("1ABCDEF0h");
        editor->DataEdit(0)->setText("55h");
        editor->DataEdit(1)->setText("AXh");
        // The wait runs the event loop so that the layout and repaint caused by the edits are
        // finished before the screen is read.
        QTest::qWait(300);
        ShootScreen(kScreens + "/trigger-can.png");
        dataShown = editor->DataEdit(0)->isVisible() && editor->DataEdit(0)->isEnabled();
        dialog->OkButton()->click();
    });
    ChooseFromMenu(kCanTriggerType);
    QCOMPARE(title, QString("CAN Trigger Settings"));
    QVERIFY(dataShown);
    QCOMPARE(m_page->Capture()->TriggerRecord().TrigType, kCanTriggerType);
    QCOMPARE(m_page->Capture()->DeviceTrigBlock().size(), 359);
    QCOMPARE(m_standIn.lastBlock("paSendCmd"), m_page->Capture()->DeviceTrigBlock());
    QVERIFY(QFileInfo(kScreens + "/trigger-can.png").size() > 0);
}

// Beside the block, this test checks what the dialog shows for the chosen comparison: the two
// value prefixes are there, the timing group is not, and the entry fields are painted white.
void TestProtocolTriggerScreens::i2sNotInRange()
{
    using namespace I2STriggerLayout;
    QImage shot;
    QString title, prefixA, prefixB;
    // It starts as true so that the later check for false also fails if the handler never ran.
    bool timingShown = true;
    int white = 0;
    onNextModalOf<I2S_Trigger>([&](I2S_Trigger *dialog) {
        title = dialog->windowTitle();
        dialog->findChild<QComboBox *>("cbDataBit")->setCurrentIndex(1);
        // The enum value serves directly as the list index, so the entries of cbCompare have to
        // stay in the order of the enum.
        dialog->findChild<QComboBox *>("cbCompare")->setCurrentIndex(NotInRange);
        dialog->findChild<QLineEdit *>("edPatternA")->setText("F000h");
        dialog->findChild<QLineEdit *>("edPatternB")->setText("1000h");
        dialog->ChannelBox(0)->setValue(4);
        QTest::qWait(300);
        shot = ShootScreen(kScreens + "/trigger-i2s.png");
        QLabel *a = dialog->findChild<QLabel *>("lbPatternA");
        QLabel *b = dialog->findChild<QLabel *>("lbPatternB");
        // A hidden label is recorded as an empty string, so one comparison covers both the wording
        // and the visibility.
        prefixA = a->isVisible() ? a->text() : QString();
        prefixB = b->isVisible() ? b->text() : QString();
        timingShown = dialog->findChild<QWidget *>("gbTimeViolation")->isVisible();
        // The level entries are drawn on the screen as white fields.
        white = CountScreenColour(shot, dialog->findChild<QLineEdit *>("edPatternB"), Qt::white);
        dialog->findChild<QPushButton *>("bnOK")->click();
    });
    ChooseFromMenu(kTriggerType);
    QCOMPARE(title, QString("I2S Trigger Settings"));
    QCOMPARE(prefixA, QString(" Value > "));
    QCOMPARE(prefixB, QString(" OR Value < "));
    QVERIFY(!timingShown);
    // The threshold only tells a painted field from a missing or covered one. An exact count would
    // depend on fonts and style.
    QVERIFY2(white > 100, qPrintable(QString::number(white)));
    const TrigRecord &record = m_page->Capture()->TriggerRecord();
    QCOMPARE(record.TrigType, kTriggerType);
    const QByteArray block = m_page->Capture()->DeviceTrigBlock();
    QCOMPARE(block.size(), kBlockSize);
    // Byte 8 is the channel that was put into the first channel box.
    QCOMPARE(int(block[8]), 4);
    // Not In Range, the bounds in order: 1000h below F000h (negative).
    QCOMPARE(int(block[61]), 5);
    // The 16-bit bounds sit at the top of a 32-bit word stored low byte first: F000h becomes
    // F0000000h and is sent as 00 00 00 F0, while 1000h becomes 10000000h and is sent as 00 00 00
    // 10.
    QCOMPARE(block.mid(62, 4), QByteArray("\x00\x00\x00\xF0", 4));
    QCOMPARE(block.mid(70, 4), QByteArray("\x00\x00\x00\x10", 4));
}

// Two events of different kinds share one dialog here. Each sits on its own tab, so the tabs are
// grabbed one after the other and joined into a single picture.
void TestProtocolTriggerScreens::uartAsciiBesideNineBitHex()
{

    QImage ascii;
    QImage hex;
    QString title;
    QString hexText;
    bool asciiShown = false;
    bool hexShown = false;
    onNextModalOf<UART_Trigger>([&](UART_Trigger *dialog) {
        title = dialog->windowTitle();
        dialog->DataBitsBox()->setCurrentIndex(5);
        dialog->RateBox()->setEditText("115200");
        // The dialog opens with one event. The second must be added before Event(1) is asked for
        // below.
        dialog->OnBnClickedBnAddevent();
        UART_TrigObjWidget *first = dialog->UartClause()->Event(0)->Editor();
        // click() and not setChecked(): only a click emits clicked(), the signal a dialog gets
        // when the user picks the option.
        first->RxRadio()->click();
        first->AsciiRadio()->click();
        first->AsciiEdit()->setText("AT");
        UART_TrigObjWidget *second = dialog->UartClause()->Event(1)->Editor();
        // Reset at 9 bits: every word "XXXh".
        second->ResetFields();
        second->DataSizeBox()->setCurrentIndex(2);
        // The X digits are don't-cares. 1A5h is compared in full, while 0XXh leaves only the top
        // digit to compare; the mask check at the end of the test relies on this.
        second->DataEdit(0)->setText("1A5h");
        second->DataEdit(1)->setText("0XXh");
        dialog->move(0, 0);
        // Only the widgets of the current tab are visible, so each visibility check must follow
        // its own tab switch and the wait after it.
        dialog->Tabs()->setCurrentIndex(0);
        QTest::qWait(200);
        asciiShown = first->AsciiGroup()->isVisible();
        // grab() renders the dialog itself, so unlike the screen shots this picture doesn't depend
        // on what lies above the window.
        ascii = dialog->grab().toImage();
        dialog->Tabs()->setCurrentIndex(1);
        QTest::qWait(200);
        hexShown = second->HexGroup()->isVisible() && !second->AsciiGroup()->isVisible();
        // The third word was never typed into. It must still show the reset pattern, with three
        // digits because of the 9-bit setting.
        hexText = second->DataEdit(2)->text();
        hex = dialog->grab().toImage();
        dialog->OkButton()->click();
    });
    ChooseFromMenu(UARTTriggerLayout::kTriggerType);
    QCOMPARE(title, QString("UART Trigger Settings"));
    QVERIFY(!ascii.isNull() && !hex.isNull());
    QVERIFY(asciiShown);
    QVERIFY(hexShown);
    QCOMPARE(hexText, QString("XXXh"));
    // The pictures stand side by side with a white gap of 8 pixels: the width is both widths plus
    // 8, the height that of the taller one.
    QImage both(ascii.width() + hex.width() + 8, qMax(ascii.height(), hex.height()), QImage::Format_RGB32);
    both.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is saved; a painter has to be finished
        // before its paint device is used elsewhere.
        QPainter painter(&both);
        painter.drawImage(0, 0, ascii);
        painter.drawImage(ascii.width() + 8, 0, hex);
    }
    QVERIFY(both.save(kScreens + "/trigger-uart.png"));
    // What the menu sent: the Rx "AT" event and the 9-bit words.
    const TrigRecord &record = m_page->Capture()->TriggerRecord();
    const quint8 *b = ClauseArea::Bytes(record);
    QCOMPARE(int(b[UARTTriggerLayout::kDataBits]), 5);
    // The count is 2 because "AT" has two characters.
    QCOMPARE(int(b[UARTTriggerLayout::Entry(0) + UARTTriggerLayout::kEntryCount]), 2);
    QCOMPARE(ClauseArea::ReadU16(b + UARTTriggerLayout::Entry(1) + UARTTriggerLayout::kEntryValues),
             quint16(0x1A5));
    // Masks are 16 bits each, so the second word's mask lies 2 bytes further on. For 0XXh it is
    // 100h: the one bit of the top digit is compared, the eight bits under the X digits are not.
    QCOMPARE(ClauseArea::ReadU16(b + UARTTriggerLayout::Entry(1) + UARTTriggerLayout::kEntryMasks + 2),
             quint16(0x100));
    QCOMPARE(m_page->Capture()->DeviceTrigBlock().size(), 416);
}

// Combines an address range with data bytes tied to a position, then follows both into the stored
// event.
void TestProtocolTriggerScreens::usb11RangeAddressAndFixedData()
{


    QString title;
    QStringList labels;
    bool secondShown = false;
    QStringList positions;
    // It has three states: -1 means the handler never ran, 0 that the hint was hidden and 1 that
    // it was shown. The later comparison with 0 thus rejects a missed dialog as well.
    int hintShown = -1;
    onNextModalOf<USB11_Trigger>([&](USB11_Trigger *dialog) {
        title = dialog->windowTitle();
        dialog->BusBox(6)->setChecked(true);
        dialog->DpBox()->setValue(2);
        dialog->DnBox()->setValue(3);
        USB11_TrigObjWidget *editor = dialog->USBClause()->Event(0)->Editor();
        editor->PidBox()->setCurrentIndex(editor->PidBox()->findText("DATA1"));
        editor->CompareBox()->setCurrentIndex(editor->CompareBox()->findText("In Range"));
        editor->FirstAddress()->setText("02h");
        editor->SecondAddress()->setText("10h");
        // The fixed position is switched on before the offset is set. The four position labels
        // must then count up from the offset: 4, 5, 6, 7.
        editor->FixedOffset()->click();
        editor->Offset()->setValue(4);
        editor->DataValue(0)->setText("AAh");
        // Value 1 is skipped on purpose, so the stored event must show a gap in its mask between
        // two compared bytes.
        editor->DataValue(2)->setText("55h");
        QTest::qWait(300);
        ShootScreen(kScreens + "/trigger-usb11.png");
        labels << editor->FirstAddressLabel()->text() << editor->SecondAddressLabel()->text();
        secondShown = editor->SecondAddress()->isVisible();
        for (int k = 0; k < 4; ++k)
            positions << editor->DataPosition(k)->text();
        hintShown = dialog->RateHint()->isVisible() ? 1 : 0;
        dialog->OkButton()->click();
    });
    ChooseFromMenu(kUsbTriggerType);
    QCOMPARE(title, QString("USB 1.1 Trigger Settings"));
    QCOMPARE(labels, (QStringList{"", "< A <"}));
    QVERIFY(secondShown);
    QCOMPARE(positions, (QStringList{"4", "5", "6", "7"}));
    QCOMPARE(hintShown, 0);
    KDN_LaCapture *capture = m_page->Capture();
    QCOMPARE(capture->TriggerRecord().TrigType, kUsbTriggerType);
    const QByteArray block = m_standIn.lastBlock("paSendCmd");
    QCOMPARE(block.size(), 297);
    QCOMPARE(block, capture->DeviceTrigBlock());
    // Bytes 8 and 9 are the D+ and D- channels as set in the dialog, 2 and 3.
    QCOMPARE(int(quint8(block[8])), 2);
    QCOMPARE(int(quint8(block[9])), 3);
    // Full speed, start of frame and the data flag; event 0 as stored.
    QCOMPARE(block.mid(139, 2), QByteArray("\x02\xC0", 2));
    // Read from the eighth byte on: 02 and 10 are the range ends, 04 the offset; after one more
    // byte come the values AA 00 55 00 and their masks FF 00 FF 00. The untouched positions have
    // mask 00. Both sides are turned into spaced hex so that a mismatch prints readable bytes.
    QCOMPARE(block.mid(145, 19).toHex(' '),
             QByteArray::fromHex("00FB000000000002100483AA005500FF00FF00").toHex(' '));
    QVERIFY(QFileInfo(kScreens + "/trigger-usb11.png").size() > 0);
}

// The register condition lies outside a range, so the row needs its second field and both labels
// have to change with it. The labels show that the limits themselves count as matches: R <= 02h or
// R >= 05h.
void TestProtocolTriggerScreens::mdioRegisterNotInRange()
{
    QString title;
    QStringList labels;
    bool secondShown = false;
    onNextModalOf<MDIO_Trigger>([&](MDIO_Trigger *dialog) {
        title = dialog->windowTitle();
        dialog->StartBox()->setChecked(true);
        dialog->MdcBox()->setValue(2);
        dialog->MdioBox()->setValue(3);
        MDIO_TrigObjWidget *editor = dialog->MDIOClause()->Event(0)->Editor();
        editor->StBox()->setCurrentIndex(editor->StBox()->findText("01 (Clause22)"));
        editor->OpBox()->setCurrentIndex(editor->OpBox()->findText("10 (Read)"));
        editor->FirstEdit(0)->setText("01h");
        // The comparison is set before the values, since the second field belongs to the two-sided
        // conditions.
        editor->CompareBox(1)->setCurrentIndex(editor->CompareBox(1)->findText("Not In Range"));
        editor->FirstEdit(1)->setText("02h");
        editor->SecondEdit(1)->setText("05h");
        editor->DataEdit()->setText("12XXh");
        QTest::qWait(300);
        ShootScreen(kScreens + "/trigger-mdio.png");
        labels << editor->FirstLabel(1)->text() << editor->SecondLabel(1)->text();
        secondShown = editor->SecondEdit(1)->isVisible();
        dialog->OkButton()->click();
    });
    ChooseFromMenu(kMdioTriggerType);
    QCOMPARE(title, QString("MDIO Trigger Settings"));
    QCOMPARE(labels, (QStringList{"R <=", "OR  R >="}));
    QVERIFY(secondShown);
    KDN_LaCapture *capture = m_page->Capture();
    QCOMPARE(capture->TriggerRecord().TrigType, kMdioTriggerType);
    const QByteArray block = m_standIn.lastBlock("paSendCmd");
    QCOMPARE(block.size(), 212);
    QCOMPARE(block, capture->DeviceTrigBlock());
    // Bytes 8 and 9 are the MDC and MDIO channels, 2 and 3.
    QCOMPARE(block.mid(8, 2), QByteArray("\x02\x03", 2));
    // Start of frame, 32 preamble bits; event 0 as stored.
    QCOMPARE(block.mid(137, 3), QByteArray("\x40\x1F\x00", 3));
    // 01 with mask 1F is the first address, five bits wide. 82 05 are the register limits, the
    // first with its top bit set as well. 12 00 with masks FF 00 is the data 12XXh, high byte
    // first.
    QCOMPARE(block.mid(140, 9).toHex(' '), QByteArray::fromHex("34011F82051200FF00").toHex(' '));
    QVERIFY(QFileInfo(kScreens + "/trigger-mdio.png").size() > 0);
}

// Fills a packet row by row and checks two of the coloured field labels on the screen as well as
// the bytes they lead to.
void TestProtocolTriggerScreens::espiVirtualWireRows()
{
    QString title;
    QStringList labels;
    int coloured = 0;
    int repeatedColoured = 0;
    onNextModalOf<eSPI_Trigger>([&](eSPI_Trigger *dialog) {
        title = dialog->windowTitle();
        dialog->IoMode()->setCurrentIndex(2);
        eSPI_TrigObjWidget *editor = dialog->ESPIClause()->Event(0)->Editor();
        editor->AnyOffset()->click();
        editor->CommandBox()->setCurrentIndex(5); // PUT_VWIRE
        editor->ResponseBox()->setCurrentIndex(1); // ACCEPT
        editor->Cells(0)[0]->setText("1");
        editor->Cells(0)[1]->setText("02h");
        // Each digit stands for one bit here. 1XXXXXX1b compares only the outer two, which makes
        // both its value and its mask 81h.
        editor->Cells(0)[2]->setText("1XXXXXX1b");
        // setText from code moves no focus, so the signal the field gives when the user leaves it
        // is sent by hand; the editor then takes the entry as finished.
        emit editor->Cells(0)[2]->sig_KillFocus();
        dialog->move(0, 0);
        QTest::qWait(300);
        const QImage shot = ShootScreen(kScreens + "/trigger-espi.png");
        for (QLabel *label : editor->Labels(0))
            labels << label->text();
        // Labels 1 and 2 are counted in two different colours, so rows that all came out in one
        // colour would fail.
        coloured = CountScreenColour(shot, editor->Labels(0)[1], ESPIPacketFields::LabelColour(2));
        repeatedColoured = CountScreenColour(shot, editor->Labels(0)[2], ESPIPacketFields::LabelColour(3));
        dialog->OkButton()->click();
    });
    ChooseFromMenu(kEspiTriggerType);
    QCOMPARE(title, QString("eSPI Trigger Settings"));
    // The title check above returns from the test if the dialog never opened, so the list is known
    // to be filled when first() and the indexes are used.
    QCOMPARE(labels.first(), QString("Count"));
    QCOMPARE(labels[1], QString("Index (D0)"));
    // After the count, label n carries the name D(n-1), so label 1 is D0 and label 8 is D7.
    QCOMPARE(labels[8], QString("Data (D7)"));
    QVERIFY2(coloured > 50, qPrintable(QString::number(coloured)));
    QVERIFY2(repeatedColoured > 50, qPrintable(QString::number(repeatedColoured)));
    KDN_LaCapture *capture = m_page->Capture();
    QCOMPARE(capture->TriggerRecord().TrigType, kEspiTriggerType);
    const QByteArray block = m_standIn.lastBlock("paSendCmd");
    QCOMPARE(block.size(), 584);
    QCOMPARE(block, capture->DeviceTrigBlock());
    QCOMPARE(int(quint8(block[138])), 0x80); // quad
    // Event 0: PUT_VWIRE, count 1, index 02h, wire data 1XXXXXX1b, ACCEPT.
    QCOMPARE(block.mid(144, 7).toHex(' '), QByteArray::fromHex("0004FF080F0101").toHex(' '));
    // The index 02h and the data 81h are found here, and their masks FF and 81 nine bytes further
    // on.
    QCOMPARE(block.mid(144 + 38, 3).toHex(' '), QByteArray::fromHex("220281").toHex(' '));
    QCOMPARE(block.mid(144 + 47, 2).toHex(' '), QByteArray::fromHex("FF81").toHex(' '));
    QVERIFY(QFileInfo(kScreens + "/trigger-espi.png").size() > 0);
}

// No instrument block is involved. The settings page writes the packet into the parameter object,
// and the test reads it from there.
void TestProtocolTriggerScreens::espiPacketTriggerOfTheSettingsPage()
{
    // The page gets a pointer to param, so param is declared first and outlives the page.
    cESPIParam param;
    cESPISetDlg page(&param);
    page.move(0, 0);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *packet = page.findChild<QCheckBox *>("ckCustTrigger");
    QVERIFY(packet && packet->isEnabled());
    bool editorShown = false;
    // The check box opens the dialog itself, so the handler has to be in place before the click
    // further down.
    onNextModalOf<eSPI_SingleTrigDlg>([&](eSPI_SingleTrigDlg *dialog) {
        dialog->move(40, 40);
        auto *editor = dialog->findChild<eSPI_TrigObjWidget *>();
        QVERIFY(editor);
        editor->CommandBox()->setCurrentIndex(15); // GET_STATUS
        editor->ResponseBox()->setCurrentIndex(1);  // ACCEPT
        editor->Cells(1)[0]->setText("0Fh");
        emit editor->Cells(1)[0]->sig_KillFocus();
        QTest::qWait(300);
        ShootScreen(kScreens + "/espi-packet-trigger.png");
        editorShown = editor->isVisible() && editor->Cells(1)[0]->isVisible();
        dialog->findChild<QPushButton *>("bnOK")->click();
    });
    packet->click();
    QVERIFY(editorShown);
    // The box must still be ticked once the dialog has closed with OK.
    QVERIFY(packet->isChecked());
    const quint8 *block = param.Block();
    // The selection is kept as the list index, 15, and the trigger object holds what that entry
    // stands for: opcode 25h for GET_STATUS, 08h for ACCEPT and the typed 0Fh. A change in the
    // list order would break the first check but not the others.
    QCOMPARE(int(block[ESPILayout::kTrigSelectionsOffset + 1]), 15);
    QCOMPARE(int(block[ESPILayout::kTrigObjectOffset + 1]), 0x25);
    QCOMPARE(int(block[ESPILayout::kTrigObjectOffset + 3]), 0x08);
    QCOMPARE(int(block[ESPILayout::kTrigObjectOffset + 32]), 0x0F);
    QVERIFY(QFileInfo(kScreens + "/espi-packet-trigger.png").size() > 0);
}

// Entries are chosen by their item data and not by their wording, so the captions may change
// without breaking the test.
void TestProtocolTriggerScreens::svidSetVidFastNotEqualPayload()
{
    QString title;
    int gridPixels = 0;
    int rowLines = 0;
    bool alertRowOn = false;
    onNextModalOf<SVID_Trigger>([&](SVID_Trigger *dialog) {
        title = dialog->windowTitle();
        dialog->ParityBox()->setChecked(true);
        SVID_TrigObjWidget *editor = dialog->SvidClause()->Event(0)->Editor();
        editor->AddressBox()->setCurrentIndex(editor->AddressBox()->findData(2));
        editor->CommandBox()->setCurrentIndex(editor->CommandBox()->findData(1));
        editor->AckBox()->setCurrentIndex(editor->AckBox()->findData(2));
        editor->AlertBox()->setCurrentIndex(editor->AlertBox()->findData(1));
        editor->MasterPayload()->setText("7Fh");
        // The button turns the payload condition round: the event matches when the payload is not
        // 7Fh.
        editor->NotPayloadButton()->click();
        dialog->Tabs()->setCurrentIndex(0);
        QTest::qWait(300);
        const QImage shot = ShootScreen(kScreens + "/trigger-svid.png");
        // The grid around the rows is drawn light grey.
        gridPixels = CountScreenColour(shot, editor, QColor(Qt::lightGray));
        rowLines = editor->RowLines().size();
        // On the LA page the alert row can be used. The settings page's own dialog switches the
        // same row off, which the packet trigger test checks.
        alertRowOn = editor->AlertBox()->isVisible() && editor->AlertBox()->isEnabled();
        dialog->OkButton()->click();
    });
    ChooseFromMenu(kSvidTriggerType);
    QCOMPARE(title, QString("SVID Trigger Settings"));
    QVERIFY2(gridPixels > 300, qPrintable(QString::number(gridPixels)));
    QCOMPARE(rowLines, 5);
    QVERIFY(alertRowOn);
    const QByteArray block = m_standIn.lastBlock("paSendCmd");
    QCOMPARE(block.size(), 216);
    QCOMPARE(block, m_page->Capture()->DeviceTrigBlock());
    // The four channels were not touched in the dialog, so these are the values it opens with: 0,
    // 1, 2, 3.
    QCOMPARE(block.mid(8, 4), QByteArray("\x00\x01\x02\x03", 4));
    QCOMPARE(int(quint8(block[137])), 0x82);
    // ACK, ALERT high; address 2; SetVID-Fast; payload not 7Fh.
    QCOMPARE(block.mid(152, 8).toHex(' '), QByteArray::fromHex("3EF2019F7FFF0000").toHex(' '));
    QVERIFY(QFileInfo(kScreens + "/trigger-svid.png").size() > 0);
}

// Covers the tie between two parts of the editor: choosing a descriptor item fills the first data
// byte and also turns the event into a read.
void TestProtocolTriggerScreens::hidTenBitReadOfAReportItem()
{
    QString title;
    bool editorShown = false;
    QString rw;
    onNextModalOf<HIDoverI2C_Trigger>([&](HIDoverI2C_Trigger *dialog) {
        title = dialog->windowTitle();
        dialog->StartBox()->setChecked(true);
        HIDoverI2C_TrigObjWidget *editor = dialog->HIDClause()->Event(0)->Editor();
        editor->AddressMode()->setCurrentIndex(2);
        editor->AddressValue()->setText("2A5h");
        editor->AddressAck()->setCurrentIndex(1);
        editor->Descriptor()->setCurrentIndex(editor->Descriptor()->findText("COLLECTION (A1h)"));
        QTest::qWait(300);
        ShootScreen(kScreens + "/trigger-hid.png");
        editorShown = editor->isVisible() && editor->Descriptor()->isEnabled();
        // Read after the item was chosen. The test never sets the direction itself, so the text
        // shows what the editor did.
        rw = editor->AddressRW()->currentText();
        dialog->OkButton()->click();
    });
    ChooseFromMenu(kHidTriggerType);
    QCOMPARE(title, QString("HIDoverI2C Trigger Settings"));
    QVERIFY(editorShown);
    // Choosing the item made the event a read.
    QCOMPARE(rw, QString("Read"));
    const QByteArray block = m_standIn.lastBlock("paSendCmd");
    QCOMPARE(block.size(), 299);
    QCOMPARE(block, m_page->Capture()->DeviceTrigBlock());
    QCOMPARE(int(quint8(block[137])), 0x20);
    // 10-bit read of 2A5h, ACKed; first data byte A1h.
    QCOMPARE(block.mid(155, 18).toHex(' '), QByteArray::fromHex("02F5A500FFFF001001000000A1000000FF00").toHex(' '));
    QVERIFY(QFileInfo(kScreens + "/trigger-hid.png").size() > 0);
}

// The header decides which part of the editor is offered, so the test checks that the payload
// group is visible and the data object group is not.
void TestProtocolTriggerScreens::usbpdPayloadBytesAtAFixedPosition()
{
    QString title;
    bool payloadShown = false;
    QStringList labels;
    onNextModalOf<USBPD_Trigger>([&](USBPD_Trigger *dialog) {
        title = dialog->windowTitle();
        dialog->CcBox()->setValue(3);
        dialog->CrcErrorBox()->setChecked(true);
        USBPD_TrigObjWidget *editor = dialog->PdClause()->Event(0)->Editor();
        editor->SopBox()->setCurrentIndex(1);
        // Bit 15 of a USB PD header marks an extended message. 8XXXh sets it and leaves the lower
        // twelve bits open.
        editor->HeaderEdit()->setText("8XXXh");
        editor->FixPosBox()->click();
        editor->OffsetBox()->setValue(4);
        const QStringList bytes{"12h", "XXh", "X5h", "FFh"};
        for (int k = 0; k < 4; ++k)
            editor->ByteEdit(k)->setText(bytes[k]);
        QTest::qWait(300);
        ShootScreen(kScreens + "/trigger-usbpd.png");
        payloadShown = editor->isVisible() && editor->PayloadGroup()->isVisible() &&
                       !editor->DataObjectGroup()->isVisible();
        // Hidden labels come out as empty strings, so the comparison with 4 to 7 also proves that
        // the labels are visible.
        for (int k = 0; k < 4; ++k)
            labels << (editor->ByteLabel(k)->isVisible() ? editor->ByteLabel(k)->text() : QString());
        dialog->OkButton()->click();
    });
    ChooseFromMenu(24);
    QCOMPARE(title, QString("USB PD 3.0 Trigger Settings"));
    QVERIFY(payloadShown);
    QCOMPARE(labels, (QStringList{"4", "5", "6", "7"}));
    const QByteArray block = m_standIn.lastBlock("paSendCmd");
    QCOMPARE(block.size(), 320);
    QCOMPARE(block, m_page->Capture()->DeviceTrigBlock());
    // Byte 8 is the CC channel. Byte 143 is 01 with the CRC error box as the only one ticked here.
    QCOMPARE(int(quint8(block[8])), 3);
    QCOMPARE(int(quint8(block[143])), 0x01);
    // SOP, an extended header, payload bytes 4-7 as 12 XX X5 FF.
    QCOMPARE(block.mid(144, 22).toHex(' '),
             QByteArray::fromHex("0410 0100 FFFF 0080 00F0 0000 0000 120005FF FF000FFF").toHex(' '));
    QVERIFY(QFileInfo(kScreens + "/trigger-usbpd.png").size() > 0);
}

// The settings page uses the LA page's editor with parts taken away: the aux row is hidden and the
// alert list is disabled.
void TestProtocolTriggerScreens::svidPacketTriggerOfTheSettingsPage()
{
    cSVIDParam param;
    cSVIDSetDlg page(&param);
    page.move(0, 0);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *packet = page.findChild<QCheckBox *>("ckSVIDpacket");
    auto *edit = page.findChild<QToolButton *>("bnSVIDpacket");
    QVERIFY(packet && packet->isEnabled() && edit);
    // Ticking this box opens no dialog, unlike on the eSPI settings page; the tool button beside
    // it does. That is why the handler is armed only after this click.
    packet->click();
    bool auxHidden = false;
    bool alertOff = false;
    onNextModalOf<SVID_SingleTrigDlg>([&](SVID_SingleTrigDlg *dialog) {
        dialog->move(40, 40);
        auto *editor = dialog->findChild<SVID_TrigObjWidget *>();
        QVERIFY(editor);
        editor->AddressBox()->setCurrentIndex(editor->AddressBox()->findData(2));
        editor->CommandBox()->setCurrentIndex(editor->CommandBox()->findData(1));
        editor->AckBox()->setCurrentIndex(editor->AckBox()->findData(2));
        editor->MasterPayload()->setText("A5h");
        QTest::qWait(300);
        ShootScreen(kScreens + "/svid-packet-trigger.png");
        auxHidden = !editor->AuxBox()->isVisible() && editor->AuxHidden();
        alertOff = !editor->AlertBox()->isEnabled();
        dialog->findChild<QPushButton *>("bnOK")->click();
    });
    edit->click();
    QVERIFY(auxHidden);
    QVERIFY(alertOff);
    // The choice is shown on the button itself: command 1 appears as CMD:01h.
    QCOMPARE(edit->text(), QString("CMD:01h"));
    QVERIFY(QFileInfo(kScreens + "/svid-packet-trigger.png").size() > 0);
}

// Combines a row address range with data bytes at an offset, and checks the labels that tell the
// user where the range and the data lie.
void TestProtocolTriggerScreens::nandAddressInRangeWithDataOffset()
{
    QString title;
    QStringList labels;
    bool offsetsShown = false;
    onNextModalOf<NAND_Trigger>([&](NAND_Trigger *dialog) {
        title = dialog->windowTitle();
        dialog->TreaSlider()->setValue(200);
        NAND_TrigObjWidget *editor = dialog->NANDClause()->Event(0)->Editor();
        editor->CommandEdit()->setText("60h");
        editor->ConditionBox()->setCurrentIndex(editor->ConditionBox()->findText("Address In Range"));
        editor->ColumnCheck()->click();
        // The two row values are the lower and the upper end of the range. The label between them
        // reads "<= A <=", so both ends belong to it.
        editor->RowEdit(0)->setText("000100h");
        editor->RowEdit(1)->setText("0003FFh");
        editor->DataGroup()->setChecked(true);
        editor->OffsetSlider()->setValue(8);
        editor->DataEdit(0)->setText("A5h");
        editor->DataEdit(1)->setText("5Xh");
        // The display is refreshed by hand after the values were set from code, before the shot is
        // taken and the labels are read.
        editor->SetUIDisplay();
        QTest::qWait(300);
        ShootScreen(kScreens + "/trigger-nand.png");
        // Offset labels count up from the slider value: with 8 the first shows 8 and the fourth 8
        // + 3 = 11.
        labels << editor->MidLabel()->text() << editor->OffsetLabel(0)->text() << editor->OffsetLabel(3)->text();
        offsetsShown = editor->OffsetLabel(0)->isVisible() && editor->RowEdit(1)->isVisible();
        dialog->OkButton()->click();
    });
    ChooseFromMenu(kNandTriggerType);
    QCOMPARE(title, QString("NAND Flash Trigger Settings"));
    QCOMPARE(labels, (QStringList{"<= A <=", "8", "11"}));
    QVERIFY(offsetsShown);
    KDN_LaCapture *capture = m_page->Capture();
    QCOMPARE(capture->TriggerRecord().TrigType, kNandTriggerType);
    const QByteArray block = m_standIn.lastBlock("paSendCmd");
    QCOMPARE(block.size(), 476);
    QCOMPARE(block, capture->DeviceTrigBlock());
    // Event 0: three row bytes in range after 60h, data A5h 5Xh from 8.
    QCOMPARE(block.mid(212, 17).toHex(' '),
             QByteArray::fromHex("2460000000000100FF000000FF0300400A").toHex(' '));
    QVERIFY(QFileInfo(kScreens + "/trigger-nand.png").size() > 0);
}

// Checks the drawn frame as well as the block, because the width of a field's caption has to
// follow the number of its bits.
void TestProtocolTriggerScreens::sdClauseTriggerOnReadSingleBlock()
{
    QString title;
    QString shownType;
    int commandCaptionWidth = 0;
    int bitWidth = 0;
    onNextModalOf<SD_Trigger>([&](SD_Trigger *dialog) {
        title = dialog->windowTitle();
        dialog->move(20, 20);
        // The event's editor shown as the clause area shows it: the box
        // touched, its tab current.
        dialog->MakeCurrent(0);
        SD_TrigObjWidget *editor = dialog->SdClause()->Event(0)->Editor();
        // The command comes first, since the address fields are then looked up by label in the
        // frame that is showing.
        editor->Form().cbCmdType->setCurrentIndex(
            editor->Form().cbCmdType->findText(QStringLiteral("CMD 17 - READ_SINGLE_BLOCK")));
        SDFrameFieldArea &area = *editor->Form().area;
        // The two labels are spaced differently before the bracket. They have to be typed as the
        // frame has them, or TypeSdField finds no field.
        TypeSdField(area, "Data Address[31:24]", QStringLiteral("00h"));
        TypeSdField(area, "Data Address [7:0]", QStringLiteral("40h"));
        QTest::qWait(300);
        ShootScreen(kScreens + "/trigger-sd.png");
        shownType = editor->Form().cbCmdType->currentText();
        commandCaptionWidth = area.CaptionOf(2)->width();
        bitWidth = area.BitWidth();
        dialog->OkButton()->click();
    });
    // The stand-in's models list no SD trigger among the menu's protocols;
    // the page's controller runs the entry the menu would.
    m_page->Capture()->on_TriggerSetting(SDTriggerLayout::kTriggerType, 0);
    QCOMPARE(title, QStringLiteral("SD/eMMC Trigger Settings"));
    QCOMPARE(shownType, QStringLiteral("CMD 17 - READ_SINGLE_BLOCK"));
    // Without this lower limit a width of 0 would pass the next check, as 0 equals 6 times 0.
    QVERIFY(bitWidth > 4);
    // The command index of an SD frame has 6 bits, so its caption must be exactly six bit cells
    // wide.
    QCOMPARE(commandCaptionWidth, 6 * bitWidth);
    const QByteArray block = m_standIn.lastBlock("paSendCmd");
    QCOMPARE(block.size(), SDTriggerLayout::kBlockSize);
    QCOMPARE(block, m_page->Capture()->DeviceTrigBlock());
    // Object 0: command 17 at address 00XXXX40h.
    QCOMPARE(block.mid(SDTriggerLayout::kBlockEntries + 2, 5).toHex(' '), QByteArray("51 00 00 00 40"));
    // The masks lie 17 bytes after the values. The two middle address bytes were never typed, so
    // their masks are 00 and any value there matches.
    QCOMPARE(block.mid(SDTriggerLayout::kBlockEntries + 19, 5).toHex(' '), QByteArray("ff ff 00 00 ff"));
    QVERIFY(QFileInfo(kScreens + "/trigger-sd.png").size() > 0);
}

// Opens the trigger object dialog from the SD 3.0 settings page and checks that it offers the SD
// command list without the choices used only in the clause editor.
void TestProtocolTriggerScreens::sdTriggerObjectOfTheSD30Page()
{
    cSD30Param param;
    cSD30SetDlg page(&param);
    page.move(0, 0);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *trigOn = page.findChild<QGroupBox *>(QStringLiteral("m_TrigOn"));
    auto *command = page.findChild<QGroupBox *>(QStringLiteral("m_gpTrig_CD"));
    auto *button = page.findChild<QPushButton *>(QStringLiteral("m_btnTrig_CD"));
    QVERIFY(trigOn && command && button);
    trigOn->setChecked(true);
    // setChecked on a group box emits toggled but not clicked, so the signal of a real click is
    // sent by hand. The same is done for the command group below.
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
        // The first three entries are enough to identify the list: it goes from CMD 0 straight to
        // CMD 2.
        for (int i = 0; i < 3; ++i)
            firstTypes << types->itemText(i);
        radiosHidden = !dialog->Form().raCmd->isVisible() && !dialog->Form().wdData0Cond->isVisible();
        types->setCurrentIndex(types->findText(QStringLiteral("CMD 17 - READ_SINGLE_BLOCK")));
        TypeSdField(*dialog->Form().area, "Data Address [7:0]", QStringLiteral("1XXXb"));
        QTest::qWait(300);
        ShootScreen(kScreens + "/sd-trigger-object.png");
        // This button accepts the dialog; the text on the page's own button shows afterwards that
        // the choice was taken over.
        dialog->Button(1)->click();
    });
    button->click();
    QCOMPARE(title, QStringLiteral("Trigger Setting"));
    QCOMPARE(firstTypes, (QStringList{"Any Command", "CMD 0 - GO_IDLE_STATE", "CMD 2 - ALL_SEND_CID"}));
    QVERIFY(radiosHidden);
    QCOMPARE(button->text(), QStringLiteral("CMD17"));
    QVERIFY(QFileInfo(kScreens + "/sd-trigger-object.png").size() > 0);
}

// Sets command, address and data each to the octal entry of its own list, with double transfer
// rate for the command, and checks that the two controls belonging to that rate are visible.
void TestProtocolTriggerScreens::sflashOctalDtrRead()
{
    QString title;
    bool dtrShown = false;
    onNextModalOf<SFlash_Trigger>([&](SFlash_Trigger *dialog) {
        title = dialog->windowTitle();
        dialog->GlitchBox()->setCurrentIndex(1);
        SFlash_TrigObjWidget *editor = dialog->SFlashClause()->Event(0)->Editor();
        editor->CmdModeBox()->setCurrentIndex(4);
        editor->DdrModeBox()->setCurrentIndex(1);
        editor->MirrorBox()->setChecked(true);
        editor->CmdEdit(0)->setText("EEh");
        editor->AddrModeBox()->setCurrentIndex(4);
        editor->WidthButton(3)->click();
        // The width button is clicked before the address is typed, so that the field can take all
        // eight digits.
        editor->AddrEdit()->setText("00400000h");
        editor->DummyBox()->setValue(20);
        editor->DataModeBox()->setCurrentIndex(4);
        editor->OffsetBox()->setValue(2);
        editor->DataEdit(0)->setText("5Ah");
        editor->DataEdit(1)->setText("A5h");
        QTest::qWait(300);
        ShootScreen(kScreens + "/trigger-sflash.png");
        dtrShown = editor->DdrModeBox()->isVisible() && editor->MirrorBox()->isVisible();
        dialog->OkButton()->click();
    });
    // The menu lists the serial buses only: the storage analyzers' quick
    // environment sets this type, and the page's trigger setting opens it.
    m_page->Capture()->on_TriggerSetting(20, 0);
    QCOMPARE(title, QString("Serial Flash / SPI NAND Flash Trigger Settings"));
    QVERIFY(dtrShown);
    KDN_LaCapture *capture = m_page->Capture();
    QCOMPARE(capture->TriggerRecord().TrigType, 20);
    const QByteArray block = m_standIn.lastBlock("paSendCmd");
    QCOMPARE(block.size(), 484);
    QCOMPARE(block, capture->DeviceTrigBlock());
    // Event 0: octal address, octal DTR command reading out, octal data.
    QCOMPARE(block.mid(140, 5), QByteArray("\x80\x30\xF0\xEE\xFF", 5));
    QVERIFY(QFileInfo(kScreens + "/trigger-sflash.png").size() > 0);
}

// The shot is taken while the command list is open, to show the names that the chosen protocol
// gives to the command codes.
void TestProtocolTriggerScreens::smbusSpdListOpen()
{
    QString title;
    int listEntries = 0;
    bool popupShown = false;
    onNextModalOf<SMBus_Trigger>([&](SMBus_Trigger *dialog) {
        title = dialog->windowTitle();
        dialog->PecBox()->setChecked(true);
        dialog->MainProtocols()->setCurrentIndex(dialog->MainProtocols()->findText("SPD"));
        // The second list is searched only after SPD was chosen in the first, because its entries
        // depend on that choice. The command names looked up further down depend on both.
        dialog->SubProtocols()->setCurrentIndex(dialog->SubProtocols()->findText("DDR3"));
        SMBus_TrigObjWidget *editor = dialog->EventEditor(0);
        editor->AddressValue()->setText("50h");
        editor->AddressStatus()->setCurrentIndex(editor->AddressStatus()->findText("Read"));
        QComboBox *list = editor->CommandList();
        list->setCurrentIndex(list->findText("SDRAM Addressing (05h)"));
        dialog->move(0, 0);
        list->showPopup();
        QTest::qWait(300);
        popupShown = list->view()->isVisible();
        listEntries = list->count();
        ShootScreen(kScreens + "/trigger-smbus.png");
        // The open list is a window of its own above the dialog, so it is closed before OK is
        // clicked.
        list->hidePopup();
        dialog->OkButton()->click();
    });
    ChooseFromMenu(kSmbusTriggerType);
    QCOMPARE(title, QString("SMBus Trigger Settings"));
    QVERIFY(popupShown);
    // One entry for each of the 256 values of a command byte, plus one more.
    QCOMPARE(listEntries, 257);
    const QByteArray block = m_standIn.lastBlock("paSendCmd");
    QCOMPARE(block.size(), 299);
    QCOMPARE(block, m_page->Capture()->DeviceTrigBlock());
    QCOMPARE(int(quint8(block[138])), 0x80);
    // Event 0: 50h read, SDRAM Addressing (05h).
    QCOMPARE(block.mid(155, 6).toHex(' '), QByteArray::fromHex("02A10500FFFF").toHex(' '));
    QVERIFY(QFileInfo(kScreens + "/trigger-smbus.png").size() > 0);
}

// The choice in the two SVT lists renames the rows below them, so the test reads the labels and
// not only the stored values.
void TestProtocolTriggerScreens::svi2SvtCurrentRows()
{
    QString title;
    QString first;
    QString second;
    bool svtGroupOn = false;
    onNextModalOf<SVI2_Trigger>([&](SVI2_Trigger *dialog) {
        title = dialog->windowTitle();
        dialog->SvtErrorBox()->setChecked(true);
        SVI2_TrigObjWidget *editor = dialog->Svi2Clause()->Event(0)->Editor();
        // These lists have one entry ahead of the codes, so code n is at index n + 1. The block
        // below proves it: index 3Bh is stored as 3A.
        editor->List("cbSVID")->setCurrentIndex(0x3A + 1);
        // The operator button steps to the next comparison with each click; three clicks lead to
        // "at most". The current row further down takes two clicks to reach "greater than".
        for (int n = 0; n < 3; ++n)
            editor->Button("bnOperSVID")->click();
        editor->List("cbSVT1")->setCurrentIndex(1);
        editor->List("cbSVT0")->setCurrentIndex(2);
        editor->List("cbVDDVolt")->setCurrentIndex(0x1A0 + 1);
        editor->List("cbVDDNBVolt")->setCurrentIndex(0x80 + 1);
        editor->Button("bnOperVDDNB")->click();
        editor->Button("bnOperVDDNB")->click();
        dialog->Tabs()->setCurrentIndex(0);
        QTest::qWait(300);
        ShootScreen(kScreens + "/trigger-svi2.png");
        // The label reached through VddLabel has to read "VDDNB Voltage" here. The row keeps its
        // widget but shows another quantity once the SVT type is set.
        first = editor->VddLabel()->text();
        second = editor->VddnbLabel()->text();
        svtGroupOn = editor->SvtGroup()->isVisible() && editor->SvtGroup()->isEnabled();
        dialog->OkButton()->click();
    });
    ChooseFromMenu(kSvi2TriggerType);
    QCOMPARE(title, QString("SVI2 Trigger Settings"));
    QCOMPARE(first, QString("VDDNB Voltage"));
    QCOMPARE(second, QString("VDDNB Current"));
    QVERIFY(svtGroupOn);
    const QByteArray block = m_standIn.lastBlock("paSendCmd");
    QCOMPARE(block.size(), 284);
    QCOMPARE(block, m_page->Capture()->DeviceTrigBlock());
    QCOMPARE(block.mid(137, 2).toHex(' '), QByteArray::fromHex("0202").toHex(' '));
    // VID at most 3Ah; VDDNB current greater than 80h beside a voltage.
    QCOMPARE(block.mid(140, 18).toHex(' '),
             QByteArray::fromHex("03 0000 0000 3A FF 01 01 03 A001 FF01 8000 FF01").toHex(' '));
    QVERIFY(QFileInfo(kScreens + "/trigger-svi2.png").size() > 0);
}

// Picks a DMA cycle with a limited channel and a 16-bit size, and takes the shot with the size
// list open.
void TestProtocolTriggerScreens::lpcDmaReadSizeList()
{
    QString title;
    QString icon;
    int dataClocks = 0;
    bool listShown = false;
    onNextModalOf<LPC_Trigger>([&](LPC_Trigger *dialog) {
        title = dialog->windowTitle();
        dialog->ErrorBox(0)->setChecked(true);
        LPC_TrigObjWidget *editor = dialog->LpcClause()->Event(0)->Editor();
        editor->CycleBox()->setCurrentIndex(5);
        // The first entry is not a channel number, so index 3 stands for channel 2, as the block
        // confirms.
        editor->ChannelList()->setCurrentIndex(3);
        editor->SizeList()->setCurrentIndex(2);
        editor->DataEdit(0)->setText("34h");
        editor->DataEdit(1)->setText("12h");
        // Each click steps to the next comparison, and the third reaches "less or equal". The icon
        // name read below is how the test sees which one is set.
        for (int n = 0; n < 3; ++n)
            editor->RangeButton()->click();
        dialog->Tabs()->setCurrentIndex(0);
        QTest::qWait(300);
        editor->SizeList()->showPopup();
        QTest::qWait(300);
        ShootScreen(kScreens + "/trigger-lpc.png");
        listShown = editor->SizeList()->view()->isVisible();
        // The list has to be closed before OK, as it lies above the dialog in a window of its own.
        editor->SizeList()->hidePopup();
        icon = editor->RangeIcon();
        // LPC moves four bits per clock, so 16 data bits take 16 / 4 = 4 clocks. The label must
        // have followed the size that was chosen.
        dataClocks = editor->ClockLabel(4)->text().toInt();
        dialog->OkButton()->click();
    });
    ChooseFromMenu(kLpcTriggerType);
    QCOMPARE(title, QString("LPC Trigger Settings"));
    QCOMPARE(icon, QString(":image/res/RVO_LEQ"));
    QCOMPARE(dataClocks, 4);
    QVERIFY(listShown);
    const QByteArray block = m_standIn.lastBlock("paSendCmd");
    QCOMPARE(block.size(), 324);
    QCOMPARE(block, m_page->Capture()->DeviceTrigBlock());
    QCOMPARE(block.mid(137, 2).toHex(' '), QByteArray::fromHex("0101").toHex(' '));
    // DMA Read of channel 2 at most, 16 bits, data 34h 12h.
    QCOMPARE(block.mid(140, 23).toHex(' '),
             QByteArray::fromHex("06 F0 E8 F1 00 02000000 0F000000 00 02 34120000 FFFF0000").toHex(' '));
    QVERIFY(QFileInfo(kScreens + "/trigger-lpc.png").size() > 0);
}

// The test class is declared in this source file, so the moc output has to be included here, after
// the class, for its slots and signals to be linked in.
LUMIDEX_TEST_MAIN(TestProtocolTriggerScreens)
#include "TestProtocolTriggerScreens.moc"
