// The protocol trigger families on the LA page's trigger menu, as the
// program registers them, a row per family: the controller's calls around
// the family's dialog and the block it sends, the same bytes from a
// reopened dialog, the hidden rebuild and a reopened page (with its port
// mapping), Cancel leaving the record byte for byte, a rate change
// rebuilding the kept block, and the records of pages converted from
// protocol captures.

#include "ModalDriver.h"
#include "StandInControl.h"
#include "TestHome.h"
#include "TestSuites.h"
#include "TriggerRoadFixture.h"

#include "app/kit/VxSpinBox.h"
#include "device/core/DeviceLib.h"
#include "device/core/KDN_LaCapture.h"
#include "waveform/core/vXDataStream.h"
#include "protocol/can/core/CANLayout.h"
#include "protocol/espi/core/ESPILayout.h"
#include "protocol/lin/core/LINLayout.h"
#include "protocol/mdio/core/MDIOLayout.h"
#include "protocol/uart/core/UARTLayout.h"
#include "protocol/usb11/core/USB11Layout.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/core/ProtocolTriggerRecord.h"
#include "trigger/protocol/can/core/CANTriggerLayout.h"
#include "trigger/protocol/can/ui/CAN_Trigger.h"
#include "trigger/protocol/espi/core/ESPITriggerLayout.h"
#include "trigger/protocol/espi/core/ESPITriggerRecord.h"
#include "trigger/protocol/espi/ui/eSPI_ClauseStruct.h"
#include "trigger/protocol/espi/ui/eSPI_TrigObjWidget.h"
#include "trigger/protocol/espi/ui/eSPI_Trigger.h"
#include "trigger/protocol/families/ProtocolTriggerFamilies.h"
#include "trigger/protocol/hidi2c/core/HIDDescriptorTable.h"
#include "trigger/protocol/hidi2c/core/HIDTriggerRecord.h"
#include "trigger/protocol/hidi2c/ui/HIDoverI2C_ClauseStruct.h"
#include "trigger/protocol/hidi2c/ui/HIDoverI2C_TrigObjWidget.h"
#include "trigger/protocol/hidi2c/ui/HIDoverI2C_Trigger.h"
#include "trigger/protocol/i2c/core/I2CTriggerRecord.h"
#include "trigger/protocol/i2c/ui/I2C_Trigger.h"
#include "trigger/protocol/i2s/core/I2STriggerLayout.h"
#include "trigger/protocol/i2s/ui/I2S_Trigger.h"
#include "trigger/protocol/profibus/core/ProfiBusTriggerRecord.h"
#include "trigger/protocol/profibus/ui/ProfiBus_ClauseStruct.h"
#include "trigger/protocol/profibus/ui/ProfiBus_TrigObj.h"
#include "trigger/protocol/profibus/ui/ProfiBus_TrigObjWidget.h"
#include "trigger/protocol/profibus/ui/ProfiBus_Trigger.h"
#include "trigger/protocol/lin/core/LINTriggerLayout.h"
#include "trigger/protocol/lin/ui/LIN_Trigger.h"
#include "trigger/protocol/lpc/core/LPCTriggerLayout.h"
#include "trigger/protocol/lpc/core/LPCTriggerRecord.h"
#include "trigger/protocol/lpc/ui/LPC_ClauseStruct.h"
#include "trigger/protocol/lpc/ui/LPC_TrigObjWidget.h"
#include "trigger/protocol/lpc/ui/LPC_Trigger.h"
#include "trigger/ui/cInputEdit.h"
#include "trigger/protocol/mdio/core/MDIOTriggerLayout.h"
#include "trigger/protocol/mdio/core/MDIOTriggerRecord.h"
#include "trigger/protocol/mdio/ui/MDIO_Trigger.h"
#include "trigger/protocol/uart/core/UARTTriggerLayout.h"
#include "trigger/protocol/uart/ui/UART_ClauseStruct.h"
#include "trigger/protocol/uart/ui/UART_TrigObj.h"
#include "trigger/protocol/uart/ui/UART_TrigObjWidget.h"
#include "trigger/protocol/uart/ui/UART_Trigger.h"
#include "trigger/protocol/spi/core/SPITriggerRecord.h"
#include "trigger/protocol/spi/ui/SPI_Trigger.h"
#include "ProtocolTriggerFixture.h"
#include "trigger/protocol/pmbus/ui/PMBus_Trigger.h"
#include "trigger/protocol/smbus/core/SMBusTriggerRecord.h"
#include "trigger/protocol/smbus/ui/SMBus_TrigObjWidget.h"
#include "trigger/protocol/smbus/ui/SMBus_Trigger.h"
#include "trigger/protocol/spmi/core/SPMITriggerLayout.h"
#include "trigger/protocol/spmi/core/SPMITriggerRecord.h"
#include "trigger/protocol/spmi/ui/SPMI_ClauseStruct.h"
#include "trigger/protocol/spmi/ui/SPMI_TrigObjWidget.h"
#include "trigger/protocol/spmi/ui/SPMI_Trigger.h"
#include "trigger/protocol/svid/core/SVIDTriggerLayout.h"
#include "trigger/protocol/svid/core/SVIDTriggerRecord.h"
#include "trigger/protocol/svid/ui/SVID_ClauseStruct.h"
#include "trigger/protocol/svid/ui/SVID_TrigObjWidget.h"
#include "trigger/protocol/svid/ui/SVID_Trigger.h"
#include "trigger/protocol/svi2/core/SVI2TriggerLayout.h"
#include "trigger/protocol/svi2/core/SVI2TriggerRecord.h"
#include "trigger/protocol/svi2/ui/SVI2_ClauseStruct.h"
#include "trigger/protocol/svi2/ui/SVI2_TrigObjWidget.h"
#include "trigger/protocol/svi2/ui/SVI2_Trigger.h"
#include "trigger/storage/sflash/core/SFlashTriggerLayout.h"
#include "trigger/storage/sflash/core/SFlashTriggerRecord.h"
#include "trigger/storage/sflash/ui/SFlash_ClauseStruct.h"
#include "trigger/storage/sflash/ui/SFlash_TrigObjWidget.h"
#include "trigger/storage/sflash/ui/SFlash_Trigger.h"
#include "trigger/protocol/usbpd/core/USBPDTriggerLayout.h"
#include "trigger/protocol/usbpd/core/USBPDTriggerRecord.h"
#include "trigger/protocol/usbpd/ui/USBPD_ClauseStruct.h"
#include "trigger/protocol/usbpd/ui/USBPD_TrigObjWidget.h"
#include "trigger/protocol/usbpd/ui/USBPD_Trigger.h"
#include "trigger/protocol/ui/ProtocolRateCombo.h"
#include "trigger/protocol/ui/ProtocolTriggerDialog.h"
#include "trigger/protocol/usb11/core/USB11TriggerLayout.h"
#include "trigger/protocol/usb11/core/USB11TriggerRecord.h"
#include "trigger/protocol/usb11/ui/USB11_Trigger.h"
#include "trigger/storage/nand/core/NANDTriggerLayout.h"
#include "trigger/storage/nand/core/NANDTriggerRecord.h"
#include "trigger/storage/nand/ui/NAND_ClauseStruct.h"
#include "trigger/storage/nand/ui/NAND_TrigObjWidget.h"
#include "trigger/storage/nand/ui/NAND_Trigger.h"
#include "trigger/storage/sd/core/SDTriggerLayout.h"
#include "trigger/storage/sd/core/SDTriggerRecord.h"
#include "trigger/storage/sd/ui/SDFrameFieldArea.h"
#include "trigger/storage/sd/ui/SD_ClauseStruct.h"
#include "trigger/storage/sd/ui/SD_TrigObjWidget.h"
#include "trigger/storage/sd/ui/SD_Trigger.h"

#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QtEndian>
#include <QtTest>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using namespace ClauseArea;

namespace {

// Marks in an expected or recorded call list the point where the dialog was open. It is no device
// call: RunMenu inserts it into the log it returns, and kDialogCalls ends with it, so one list
// comparison also proves which calls came before the dialog and which followed it.
constexpr char kDialog[] = "DIALOG";

using DialogStep = std::function<void(QDialog *)>;
using SentCheck = std::function<void(const TrigRecord &, const QByteArray &)>;

// Turns a step written for one dialog class into a step for a plain QDialog, so that rows of
// different families fit in one table. QVERIFY2 returns only from the inner lambda: with another
// dialog open the failure is recorded and the step skipped, yet RunMenu still presses its button,
// so the modal loop ends and the test goes on.
template <typename Dialog> DialogStep On(std::function<void(Dialog *)> step)
{
    return [step](QDialog *dialog) {
        auto *family = qobject_cast<Dialog *>(dialog);
        QVERIFY2(family, "the menu opened another family's dialog");
        step(family);
    };
}

// A NAND decode label's settings: CLE on 40 and the rest after it, x16.
QByteArray NandDecoderSetting()
{
    QByteArray s(1952, '\0');
    quint8 *b = reinterpret_cast<quint8 *>(s.data());
    b[404] = 1;
    // Six consecutive 32-bit words, at offsets 440 to 460, receive 40 to 45. The first is the CLE
    // channel, and the NAND row's Cancel step reads this 40 back from the dialog's CLE box after
    // ImportDecoderSetting.
    for (int k = 0; k < 6; ++k)
        WriteU32(b + 440 + 4 * k, quint32(40 + k));
    WriteU32(b + 1696, 1u << 11);
    return s;
}

// One family on the trigger menu: what the user changes before OK and
// before Cancel, what the sent block must hold, the port mapping a
// re-apply reports, and a channel change the kept block must follow.
struct FamilyRoad
{
    // Serves both as the data row's name and as the key Family() searches for, so it has to be
    // unique: with two equal names the second row would run against the first one's data.
    const char *name;
    // The number given to on_TriggerSetting to open the dialog, and the TrigType the record must
    // carry after OK.
    int type;
    // Goes to ModeCalls to produce the expected mode selection calls. The quick environment tests
    // look for the whole logged number instead, for example 1770 in paSelectProtocol where the
    // eSPI row has 770.
    int modeId;
    // Exact length in bytes of the block, checked against the logged send call, the sent data and
    // the block rebuilt after a rate change. A family that gains or loses a byte must change it
    // here.
    int blockSize;
    const char *title;
    // Argument expected in paEnableExtPin after OK. Only the SMBus row has 1, since its step picks
    // the instrument's I2C port; on a re-apply the same value also decides the first argument of
    // the mapping signal.
    int extPin;
    // Changes made before OK. They should move settings away from the defaults, because the sent
    // check reads these very values back from the block.
    DialogStep beforeOk;
    // Changes made before Cancel, on a dialog opened over a record already saved with OK. None of
    // them may reach the record or the kept block, so the steps mix edits, added states and the
    // Default button.
    DialogStep beforeCancel;
    // Family checks of the saved record and the sent block. A failing QCOMPARE in here leaves only
    // this function, which is why menuSendsTheFamilyBlock asks currentTestFailed() right after
    // calling it.
    SentCheck sent;
    // Second and third arguments expected of sig_UpdateMappingPort on a re-apply are this list and
    // mappedChannel. They are expected even where the port is off: CAN has extPin 0 and still
    // reports "CAN (CH15)" and 15.
    QStringList mappedNames;
    int mappedChannel;
    // Writes channel 6 into the record word that ends up in byte 8 of the block. It also selects
    // rows: a family with a null function here, as I2S has, gets no row in the rate change test.
    std::function<void(TrigRecord &)> channelTo6;
    // Checks of the block rebuilt at 100 MHz after channelTo6.
    std::function<void(const QByteArray &)> at100MHz;
    // I2S: a dialog of its own shape, without a port, whose block does
    // not depend on the rate.
    bool ownShape = false;
};

// The table is built once, on the first call, and is then constant, so the references Family()
// returns stay valid until the program ends. Tests may keep such a reference while they run the
// menu several times.
const std::vector<FamilyRoad> &Families()
{
    static const std::vector<FamilyRoad> rows{
        {"CAN", 7, 640, 359, "CAN Trigger Settings", 0,
         On<CAN_Trigger>([](CAN_Trigger *d) {
             // Condition 5 is bit 5 of the condition byte, 20h, the first byte compared at 137.
             // The rate is typed as text, and at 200 MHz 500K gives 200,000,000 / 500,000 = 400
             // samples, sent low byte first as 90 01, with half a bit, 200, as C8 00.
             d->Condition(5)->setChecked(true);
             d->RateBox()->setEditText("500K");
         }),
         On<CAN_Trigger>([](CAN_Trigger *d) {
             d->Condition(1)->setChecked(true);
             d->LineRadio(1)->click();
             d->RateBox()->setEditText("1M");
         }),
         [](const TrigRecord &record, const QByteArray &sent) {
             // 200 MHz at 500 kbit/s: 400 and 200 samples.
             QCOMPARE(sent.mid(137, 6), QByteArray("\x20\x00\x90\x01\xC8\x00", 6));
             QCOMPARE(record.CodeWord, CANTriggerLayout::kCodeWord);
         },
         {"CAN (CH15)"}, 15, [](TrigRecord &record) { WriteU32(Bytes(record) + CANTriggerLayout::kChannel, 6); },
         [](const QByteArray &block) {
             // The counts follow the rate: 200 and 100 samples.
             QCOMPARE(block.mid(139, 4), QByteArray("\xC8\x00\x64\x00", 4));
         }},
        {"I2C", 8, 600, 299, "I2C Trigger Settings", 0,
         On<I2C_Trigger>([](I2C_Trigger *d) { d->StopBox()->setChecked(true); }),
         On<I2C_Trigger>([](I2C_Trigger *d) {
             // A state is added and everything is then cleared, so Cancel is tried after the state
             // list has both grown and been emptied. The record saved before must still be the
             // same in each byte.
             d->AckBox()->setChecked(true);
             d->OnBnClickedBnAddstate();
             d->OnBnClickedClear();
         }),
         [](const TrigRecord &record, const QByteArray &sent) {
             // A record saved by the dialog has the code word 100, while the converter tests below
             // expect 101 in an I2C record built from a capture.
             QCOMPARE(record.CodeWord, quint16(100));
             QCOMPARE(int(quint8(sent[137])), int(I2CTriggerRecord::kStop));
         },
         {"SCL (CH 14)", "SDA (CH 15)"}, 14, [](TrigRecord &record) { I2CTriggerRecord::SetSclChannel(record, 6); },
         [](const QByteArray &) {}},
        {"HIDoverI2C", 28, 660, 299, "HIDoverI2C Trigger Settings", 0,
         On<HIDoverI2C_Trigger>([](HIDoverI2C_Trigger *d) {
             d->StopBox()->setChecked(true);
             HIDoverI2C_TrigObjWidget *editor = d->HIDClause()->Event(0)->Editor();
             editor->AddressMode()->setCurrentIndex(2);
             // In 10-bit I2C addressing the first byte is 11110b, the two top address bits and the
             // read bit. For a read of 2A5h these are 10b and 1, which gives F5h, and the low
             // eight bits follow as A5h. Both bytes stand next to each other in the block compared
             // from offset 155.
             editor->AddressValue()->setText("2A5h");
             editor->Descriptor()->setCurrentIndex(HIDDescriptorTable::kDescriptorLength);
         }),
         On<HIDoverI2C_Trigger>([](HIDoverI2C_Trigger *d) {
             d->AckBox()->setChecked(true);
             // The channel box is moved as well as the event, since the channels are kept in the
             // same record and a cancelled dialog must leave them alone too.
             d->SdaBox()->setValue(9);
             d->HIDClause()->Event(1)->Editor()->Descriptor()->setCurrentIndex(7);
             d->OnBnClickedBnAddstate();
         }),
         [](const TrigRecord &record, const QByteArray &sent) {
             QCOMPARE(record.CodeWord, HIDTriggerRecord::kCodeWord);
             QCOMPARE(int(quint8(sent[137])), int(I2CTriggerRecord::kStop));
             // A 10-bit read of 2A5h whose first data bytes are the
             // descriptor's length 001Eh.
             QCOMPARE(sent.mid(155, 18).toHex(' '),
                      QByteArray::fromHex("82F5A500FFFF000002 00001E00 0000FFFF 00").toHex(' '));
             QCOMPARE(sent.mid(8, 2), QByteArray("\x00\x01", 2));
         },
         {"SCL (CH 14)", "SDA (CH 15)"}, 14, [](TrigRecord &record) { I2CTriggerRecord::SetSclChannel(record, 6); },
         [](const QByteArray &) {}},
        {"PROFIBUS", 12, 720, 399, "ProfiBus Trigger Settings", 0,
         On<ProfiBus_Trigger>([](ProfiBus_Trigger *d) {
             // Choice 6 is bit 6, the 40h that follows the two sample counts in the block. The
             // converted PROFIBUS record further down is expected to hold the same 40h and to open
             // with this choice checked.
             d->Choice(6)->setChecked(true);
             d->RateBox()->setEditText("500000");
             ProfiBus_TrigObjWidget *editor = d->ProfiBusClause()->Event(0)->Editor();
             editor->TypeBox()->setCurrentIndex(ProfiBusTrigEvent::Sd2);
             editor->SlotEdit(3)->setText("03h");
         }),
         On<ProfiBus_Trigger>([](ProfiBus_Trigger *d) {
             d->Choice(5)->click();
             d->ParityBox()->setCurrentIndex(1);
             d->RateBox()->setEditText("12000000");
             // Default is pressed after the edits, so the dialog has gone through its reset too
             // before Cancel. The kept record must show neither the edits nor the defaults.
             d->DefaultButton()->click();
         }),
         [](const TrigRecord &record, const QByteArray &sent) {
             // 200 MHz at 500 kbit/s: 400 and 200 samples; start of frame.
             QCOMPARE(sent.mid(137, 6), QByteArray("\x90\x01\xC8\x00\x40\x00", 6));
             // 68h is the start delimiter of a PROFIBUS SD2 frame, which the step picked in the
             // type box, and the closing 03 is the value it typed into slot 3.
             QCOMPARE(sent.mid(143, 5), QByteArray("\x00\x68\xFF\x05\x03", 5));
             QCOMPARE(record.CodeWord, ProfiBusTriggerRecord::kCodeWord);
         },
         {}, 0, [](TrigRecord &record) { WriteU32(Bytes(record) + ProfiBusTriggerRecord::kChannel, 6); },
         [](const QByteArray &block) { QCOMPARE(block.mid(137, 4), QByteArray("\xC8\x00\x64\x00", 4)); }},
        {"LIN", 10, 680, 297, "LIN Trigger Settings", 0,
         On<LIN_Trigger>([](LIN_Trigger *d) {
             d->ErrorBox(LINTriggerLayout::kChecksumError)->setChecked(true);
             d->EnhancedRadio()->setChecked(true);
             // The counts of LIN take three bytes each. At 200 MHz a bit of 19,200 bit/s lasts
             // 10,416.7 samples, rounded to 10,417 (28B1h, sent as B1 28 00). The slow rate of 300
             // bit/s in the Cancel step would need 666,667 samples, more than two bytes can hold.
             d->RateBox()->setEditText("19200");
         }),
         On<LIN_Trigger>([](LIN_Trigger *d) {
             d->FrameBox(LINTriggerLayout::kWakeUpFrame)->setChecked(true);
             d->VersionBox()->setCurrentIndex(1);
             d->RateBox()->setEditText("300");
         }),
         [](const TrigRecord &record, const QByteArray &sent) {
             // 200 MHz at 19,200 bit/s: 10,417 and 5,208 samples.
             QCOMPARE(sent.mid(137, 8), QByteArray("\x00\x44\xB1\x28\x00\x58\x14\x00", 8));
             QCOMPARE(record.CodeWord, LINTriggerLayout::kCodeWord);
         },
         {}, -1, [](TrigRecord &record) { WriteU32(Bytes(record) + LINTriggerLayout::kChannel, 6); },
         [](const QByteArray &block) {
             // The counts follow the rate: 5,208 and 2,604 samples.
             QCOMPARE(block.mid(139, 6), QByteArray("\x58\x14\x00\x2C\x0A\x00", 6));
         }},
        // 12 data bits: the event's pattern goes out, and comes back on
        // reopening, at 12 bits.
        {"UART", 14, 620, 416, "UART Trigger Settings", 0,
         On<UART_Trigger>([](UART_Trigger *d) {
             // The box index is the number of data bits less 4: index 8 stands for 12 bits, and 8
             // is what byte 145 of the block carries. The converted UART records hold 4 there and
             // open at "8 bits".
             d->DataBitsBox()->setCurrentIndex(8);
             d->RateBox()->setEditText("115200");
             UART_TrigObjWidget *editor = d->UartClause()->Event(0)->Editor();
             editor->DataSizeBox()->setCurrentIndex(0);
             // Three hex digits fill the 12 data bits. The value crosses two bytes and is sent low
             // byte first, so the check expects BC and then 0A; at 8 data bits the upper digit
             // would have no place.
             editor->DataEdit(0)->setText("ABCh");
         }),
         On<UART_Trigger>([](UART_Trigger *d) {
             d->BreakFrameBox()->setChecked(true);
             d->DataBitsBox()->setCurrentIndex(5);
             d->UartClause()->Event(0)->Editor()->AsciiRadio()->click();
             d->DefaultButton()->click();
         }),
         [](const TrigRecord &record, const QByteArray &sent) {
             // 200 MHz at 115,200 bit/s: 1736 and 868 samples.
             QCOMPARE(sent.mid(139, 6), QByteArray("\xC8\x06\x00\x64\x03\x00", 6));
             QCOMPARE(int(sent[145]), 8);
             QCOMPARE(sent.mid(148, 5), QByteArray("\x00\x00\x01\xBC\x0A", 5));
             QCOMPARE(record.CodeWord, UARTTriggerLayout::kCodeWord);
         },
         {"Tx (CH 14)", "Rx (CH 15)"}, 14,
         [](TrigRecord &record) { WriteU32(Bytes(record) + UARTTriggerLayout::kTxChannel, 6); },
         [](const QByteArray &block) { QCOMPARE(block.mid(139, 6), QByteArray("\x64\x03\x00\xB2\x01\x00", 6)); }},
        {"SPI", 13, 610, 424, "SPI Trigger Settings", 0,
         On<SPI_Trigger>([](SPI_Trigger *d) {
             // The click switches chip select off, and the check on byte 137 covers this together
             // with the falling clock edge. The word size index is the number of bits less 1, so
             // index 11 gives the 12 (0Ch) found at byte 142.
             d->UseCSBox()->click();
             d->WordSize()->setCurrentIndex(11);
             d->ClockMode()->setCurrentIndex(1);
         }),
         On<SPI_Trigger>([](SPI_Trigger *d) {
             d->CSMode()->setCurrentIndex(1);
             d->FrameTime()->setValue(3);
             d->OnBnClickedBnAddstate();
         }),
         [](const TrigRecord &record, const QByteArray &sent) {
             QCOMPARE(record.CodeWord, SPITriggerRecord::kCodeWord);
             // No CS, falling edge; 10 us of guard time; 12-bit words.
             QCOMPARE(sent.mid(137, 7), QByteArray("\x60\x00\x10\x27\x00\x0C\x00", 7));
             // The first byte is the clock's channel and the second that of CS, so the defaults
             // read 1, 0, 2, 3. The guard time before them in the check, 10 27 00, is 10,000: 10
             // us counted in nanoseconds, as sample periods at 200 MHz would make only 2,000.
             QCOMPARE(sent.mid(8, 4), QByteArray("\x01\x00\x02\x03", 4));
         },
         {}, -1, [](TrigRecord &record) { SPITriggerRecord::SetChannel(record, SPITriggerRecord::Clock, 6); },
         [](const QByteArray &) {}},
        {"I2S", 9, 670, 78, "I2S Trigger Settings", 0,
         On<I2S_Trigger>([](I2S_Trigger *d) {
             // These widgets are reached by object name, since the dialog offers no accessor here
             // for them. findChild gives null for an unknown name, so renaming one of them in the
             // dialog still compiles but makes this step crash.
             d->findChild<QComboBox *>("cbMethod")->setCurrentIndex(I2STriggerLayout::Mute);
             d->findChild<QComboBox *>("cbDataBit")->setCurrentIndex(1);
             d->findChild<QLineEdit *>("edDuration")->setText("4");
             d->ChannelBox(2)->setValue(7);
         }),
         On<I2S_Trigger>([](I2S_Trigger *d) {
             d->findChild<QComboBox *>("cbMethod")->setCurrentIndex(I2STriggerLayout::TimingViolation);
             d->findChild<QRadioButton *>("raCustom")->click();
             d->findChild<QLineEdit *>("edHoldTime")->setText("5");
         }),
         [](const TrigRecord &record, const QByteArray &sent) {
             // I2S keeps its own mark that the record was set. The common test asks for kFilled
             // only from the other families, so this line takes its place for I2S.
             QCOMPARE(int(Bytes(record)[I2STriggerLayout::kIsSet]), 1);
             // Mute: a data condition, compare code 4, 16 bits, 4 frames.
             QCOMPARE(sent.mid(48, 1), QByteArray("\x80", 1));
             // The width is sent as the number of bits less 1, so 16 bits appear as 15.
             QCOMPARE(int(sent[51]), 15);
             QCOMPARE(sent.mid(59, 3), QByteArray("\x03\x00\x04", 3));
             QCOMPARE(sent.mid(8, 3), QByteArray("\x00\x01\x07", 3));
         },
         {}, 0, nullptr, nullptr, true},
        {"USB 1.1", 15, 760, 297, "USB 1.1 Trigger Settings", 0,
         On<USB11_Trigger>([](USB11_Trigger *d) {
             d->BusBox(6)->setChecked(true);
             d->ErrorBox(2)->setChecked(true);
             // Index 1 is low speed, 1.5 Mbit/s. At 200 MHz a bit is 133.3 samples and half a bit
             // 66.7, rounded to 133 (85h) and 67 (43h). At 100 MHz they become 67 (43h) and 33
             // (21h), each in a single byte.
             d->SpeedBox()->setCurrentIndex(1);
         }),
         On<USB11_Trigger>([](USB11_Trigger *d) {
             d->BusBox(3)->setChecked(true);
             d->DpBox()->setValue(7);
             d->OnBnClickedBnAddstate();
         }),
         [](const TrigRecord &record, const QByteArray &sent) {
             QCOMPARE(record.CodeWord, USB11TriggerLayout::kCodeWord);
             // 200 MHz: 133 and 67 samples per low-speed bit and half bit;
             // low speed, start of frame, CRC16 error.
             QCOMPARE(sent.mid(137, 5), QByteArray("\x85\x43\x01\x40\x04", 5));
         },
         {}, -1, [](TrigRecord &record) { SetProtocolChannelWord(record, USB11TriggerRecord::Layout(), 0, 6); },
         [](const QByteArray &block) { QCOMPARE(block.mid(137, 3), QByteArray("\x43\x21\x01", 3)); }},
        {"MDIO", 11, 690, 212, "MDIO Trigger Settings", 0,
         On<MDIO_Trigger>([](MDIO_Trigger *d) {
             d->StartBox()->setChecked(true);
             d->TaErrorBox()->setChecked(true);
             d->ClockEdgeBox()->setCurrentIndex(1);
             // The preamble length is sent less 1: 128 bits become 7Fh, the second byte of the
             // comparison.
             d->PreambleBox()->setValue(128);
         }),
         On<MDIO_Trigger>([](MDIO_Trigger *d) {
             d->StopBox()->setChecked(true);
             d->MdcBox()->setValue(7);
             d->OnBnClickedBnAddstate();
         }),
         [](const TrigRecord &record, const QByteArray &sent) {
             QCOMPARE(record.CodeWord, MDIOTriggerLayout::kCodeWord);
             // Start of frame, falling edge, TA error; 128 preamble bits.
             QCOMPARE(sent.mid(137, 3), QByteArray("\x49\x7F\x00", 3));
             QCOMPARE(sent.mid(8, 2), QByteArray("\x00\x01", 2));
         },
         {}, -1, [](TrigRecord &record) { SetProtocolChannelWord(record, MDIOTriggerRecord::Layout(), 0, 6); },
         // Nothing of the block follows the rate.
         [](const QByteArray &block) { QCOMPARE(block.mid(137, 3), QByteArray("\x49\x7F\x00", 3)); }},
        {"NAND Flash", 17, 320, 476, "NAND Flash Trigger Settings", 0,
         On<NAND_Trigger>([](NAND_Trigger *d) {
             d->X16Radio()->click();
             d->RevReCheck()->setChecked(true);
             // The slider counts in 100 ps, so 55 is 5,500 ps. At 200 MHz that is one period of
             // 5,000 ps, and the 500 ps left over is less than an eighth of it (625 ps). At 100
             // MHz no whole period fits, and 5,500 / 1,250 gives four eighths, the 80h in the
             // second byte of the rebuilt block.
             d->TreaSlider()->setValue(55);
             NAND_TrigObjWidget *editor = d->NANDClause()->Event(0)->Editor();
             editor->CommandEdit()->setText("00h");
             // Index 2 is the ">=" comparison. The row typed below as 012345h goes out low byte
             // first, 45 23 01, in the event's bytes from offset 212.
             editor->ConditionBox()->setCurrentIndex(2);
             editor->RowEdit(0)->setText("012345h");
             editor->ColumnCheck()->setChecked(false);
         }),
         // A decode label's settings taken over, then Cancel.
         On<NAND_Trigger>([](NAND_Trigger *d) {
             // A failed import returns from the step before the checks below it, and Cancel is
             // pressed all the same. The CLE box showing 40 proves that the label's settings
             // really were in the dialog, so the unchanged record afterwards means something.
             QVERIFY(d->ImportDecoderSetting(NandDecoderSetting()));
             QCOMPARE(d->ChannelBox(NANDTriggerLayout::CLE)->value(), 40);
             d->OnBnClickedBnAddstate();
         }),
         [](const TrigRecord &record, const QByteArray &sent) {
             QCOMPARE(record.CodeWord, NANDTriggerLayout::kCodeWord);
             // R/B#, DQS, x16, reverse RE#; 5,500 ps at 200 MHz: one period.
             QCOMPARE(sent.mid(137, 4), QByteArray("\xA9\x01\x00\x70", 4));
             QCOMPARE(sent.mid(140, 8), QByteArray("\x70\xFF\x78\x7B\x7B\x7B\x7B\x7B", 8));
             QCOMPARE(sent.mid(8, 7), QByteArray("\x08\x09\x0B\x0A\x0D\x0C\x0E", 7));
             QCOMPARE(int(sent[15 + 15]), 15);
             // Event 0: ">=" 012345h after 00h.
             QCOMPARE(sent.mid(212, 9), QByteArray("\x24\x00\x00\x00\x00\x45\x23\x01\xFF", 9));
         },
         {}, -1, [](TrigRecord &record) { SetProtocolChannelWord(record, NANDTriggerRecord::Layout(), 0, 6); },
         // 5,500 ps at 100 MHz: four eighths of 10,000 ps.
         [](const QByteArray &block) { QCOMPARE(block.mid(137, 3), QByteArray("\xA9\x80\x00", 3)); }},
        {"eSPI", 21, 770, 584, "eSPI Trigger Settings", 0,
         On<eSPI_Trigger>([](eSPI_Trigger *d) {
             d->IoMode()->setCurrentIndex(2);
             d->CrcError()->setChecked(true);
             // Position 2 is 10 ns at 200 MHz. The record has to keep the time and not the count,
             // because the first byte is 2 periods of 5 ns here and must become 1 period of 10 ns
             // after the change to 100 MHz.
             d->Tclqv()->setValue(2);
             d->ESPIClause()->Event(0)->Editor()->CommandBox()->setCurrentIndex(15);
         }),
         On<eSPI_Trigger>([](eSPI_Trigger *d) {
             d->FormatError()->setChecked(true);
             d->ChannelBox(0)->setValue(9);
             d->Tclqv()->setValue(20);
             d->OnBnClickedBnAddstate();
         }),
         [](const TrigRecord &record, const QByteArray &sent) {
             QCOMPARE(record.CodeWord, ESPITriggerLayout::kCodeWord);
             // 10 ns at 200 MHz: two periods; quad, CRC error, stored.
             QCOMPARE(sent.mid(137, 7), QByteArray("\x02\x80\x01\x10\x00\x00\x00", 7));
             // The clock comes first in the block and the chip select second, so the default
             // channels read 1, 0 and then 2 to 6. The converted eSPI cases below start from a
             // list in the opposite order.
             QCOMPARE(sent.mid(8, 7), QByteArray("\x01\x00\x02\x03\x04\x05\x06", 7));
         },
         {}, 0, [](TrigRecord &record) { SetProtocolChannelWord(record, ESPITriggerRecord::Layout(), 0, 6); },
         // 10 ns at 100 MHz: one period.
         [](const QByteArray &block) { QCOMPARE(block.mid(137, 4), QByteArray("\x01\x80\x01\x10", 4)); }},
        {"SDIO/MMC", 16, 340, 504, "SD/eMMC Trigger Settings", 0,
         On<SD_Trigger>([](SD_Trigger *d) {
             // Event 0 on a read of a single block; DDR, 256-byte blocks.
             d->SdClause()->Event(0)->Editor()->Form().cbCmdType->setCurrentIndex(16);
             // DDR and the block length share byte 149 of the block: 256 bytes in units of 16 are
             // 10h, and DDR adds 80h, which gives the 90h checked below. The length is picked by
             // its text, so the check does not depend on the position in the list.
             d->ckDataDDR->setChecked(true);
             d->cbDataLength->setCurrentIndex(d->cbDataLength->findText("256"));
         }),
         On<SD_Trigger>([](SD_Trigger *d) {
             d->raProtocolMMC->click();
             d->raCmdResp->click();
             d->Channel(SD_Trigger::BoxCmd)->setValue(9);
             d->OnBnClickedBnAddstate();
             d->DefaultButton()->click();
         }),
         [](const TrigRecord &record, const QByteArray &sent) {
             QCOMPARE(record.CodeWord, SDTriggerLayout::kCodeWord);
             QCOMPARE(sent.mid(8, 3), QByteArray("\x00\x01\x02", 3));
             // 4-bit code; 10 ms at 200 MHz is 2,000,000 periods, the gap
             // check on, CMD only; 256 bytes in 16-byte units and DDR.
             QCOMPARE(sent.mid(137, 1), QByteArray("\x01", 1));
             // The 10 ms time-out is 200,000,000 x 0.01 = 2,000,000 periods, 1E8480h, sent low
             // byte first in three bytes. The fourth byte, C0h, holds the gap check and the CMD
             // only choice in its two top bits.
             QCOMPARE(sent.mid(140, 4), QByteArray("\x80\x84\x1E\xC0", 4));
             QCOMPARE(sent.mid(148, 2), QByteArray("\x00\x90", 2));
             // Object 0: S 0, T 1, command 17, one care byte.
             QCOMPARE(sent.mid(216, 3), QByteArray("\x00\x01\x51", 3));
             QCOMPARE(sent.mid(235, 2), QByteArray("\xFF\x00", 2));
         },
         {}, -1, [](TrigRecord &record) { SDTriggerRecord::SetChannel(record, SDTriggerLayout::Clk, 6); },
         // 10 ms at 100 MHz: 1,000,000 periods.
         [](const QByteArray &block) { QCOMPARE(block.mid(140, 4), QByteArray("\x40\x42\x0F\xC0", 4)); }},
        {"SVID", 23, 780, 216, "SVID Trigger Settings", 0,
         On<SVID_Trigger>([](SVID_Trigger *d) {
             d->ParityBox()->setChecked(true);
             d->AuxBox()->click();
             SVID_TrigObjWidget *editor = d->SvidClause()->Event(0)->Editor();
             // Address and command are chosen by the data attached to the entries, not by
             // position. findData gives -1 when no entry has the value, which clears the
             // selection, so a changed list shows up as a difference in the event bytes at 152.
             editor->AddressBox()->setCurrentIndex(editor->AddressBox()->findData(2));
             editor->CommandBox()->setCurrentIndex(editor->CommandBox()->findData(1));
         }),
         On<SVID_Trigger>([](SVID_Trigger *d) {
             d->AlertBox()->click();
             d->ChannelBox(1)->setValue(7);
             d->OnBnClickedBnAddstate();
             d->DefaultButton()->click();
         }),
         [](const TrigRecord &record, const QByteArray &sent) {
             QCOMPARE(record.CodeWord, SVIDTriggerLayout::kCodeWord);
             // The parity error; event 0: AUX high, address 2, SetVID-Fast.
             QCOMPARE(sent.mid(137, 5), QByteArray("\x82\x00\x00\xFF\xFF", 5));
             QCOMPARE(sent.mid(152, 4), QByteArray("\xC0\xF2\x01\x1F", 4));
             QCOMPARE(sent.mid(8, 4), QByteArray("\x00\x01\x02\x03", 4));
         },
         {}, 0, [](TrigRecord &record) { SVIDTriggerRecord::SetChannel(record, SVIDTriggerLayout::Sclk, 6); },
         [](const QByteArray &block) { QCOMPARE(block.mid(9, 3), QByteArray("\x01\x02\x03", 3)); }},
        {"USBPD", 24, 790, 320, "USB PD 3.0 Trigger Settings", 0,
         On<USBPD_Trigger>([](USBPD_Trigger *d) {
             d->StartBox()->setChecked(true);
             d->CrcErrorBox()->setChecked(true);
             d->CcBox()->setValue(3);
             // The rate is in kbit/s. At 200 MHz a bit is 333.3 samples, so half a bit is 167 and
             // a quarter 83. 25 us are 5,000 samples, and 5,000 / 83 gives 60 whole quarters. At
             // 100 MHz the quarter rounds up to 42 samples, and 2,500 / 42 leaves 59, not 60.
             d->RateEdit()->setText("600");
             d->PdClause()->Event(0)->Editor()->SopBox()->setCurrentIndex(6);
         }),
         On<USBPD_Trigger>([](USBPD_Trigger *d) {
             d->EndBox()->setChecked(true);
             // Text that is no number is left in the rate field on purpose. Cancel has to close
             // the dialog without reading it, and the saved rate stays.
             d->RateEdit()->setText("abc");
             d->PdClause()->Event(0)->Editor()->HeaderEdit()->setText("8XXXh");
             d->OnBnClickedBnAddstate();
         }),
         [](const TrigRecord &record, const QByteArray &sent) {
             QCOMPARE(record.CodeWord, USBPDTriggerLayout::kCodeWord);
             // 200 MHz at 600 kbit/s: 167 and 83 samples, 60 quarter bits
             // in 25 us; start of frame, the CRC32 error.
             QCOMPARE(sent.mid(137, 7), QByteArray("\xA7\x00\x53\x00\x3C\x40\x01", 7));
             QCOMPARE(int(sent[8]), 3);
             // Event 0: Hard Reset.
             QCOMPARE(sent.mid(144, 6), QByteArray("\x00\x40\x34\x33\xFF\xFF", 6));
         },
         {}, -1, [](TrigRecord &record) { USBPDTriggerRecord::SetCcChannel(record, 6); },
         // The counts follow the rate: 83 and 42 samples, 59 quarter bits.
         [](const QByteArray &block) { QCOMPARE(block.mid(137, 5), QByteArray("\x53\x00\x2A\x00\x3B", 5)); }},
        {"SPMI", 29, 810, 464, "MIPI SPMI Trigger Settings", 0,
         On<SPMI_Trigger>([](SPMI_Trigger *d) {
             d->Check(SPMI_Trigger::TrigSof)->setChecked(true);
             d->Check(SPMI_Trigger::CmdParity)->setChecked(true);
             d->ChannelBox(1)->setValue(4);
             // The time-out is stored as a count of sample periods, 1000 = 03E8h, not as a time.
             // After the change from 200 to 100 MHz the block still holds 1000, which is then 10
             // us where it was 5 us.
             d->TimeoutSlider()->setValue(1000);
             // The device address lands in the low half of the event's second byte, the F5h
             // checked at offset 145.
             d->SpmiClause()->Event(0)->Editor()->DeviceEdit()->setText("5h");
         }),
         On<SPMI_Trigger>([](SPMI_Trigger *d) {
             d->Check(SPMI_Trigger::NonAck)->setChecked(true);
             d->TimeoutSlider()->setValue(7);
             d->OnBnClickedBnAddstate();
         }),
         [](const TrigRecord &record, const QByteArray &sent) {
             QCOMPARE(record.CodeWord, SPMITriggerLayout::kCodeWord);
             // SSC, the command parity error, 1000 sample periods.
             QCOMPARE(sent.mid(137, 4), QByteArray("\x20\x20\xE8\x03", 4));
             QCOMPARE(sent.mid(8, 3), QByteArray("\x00\x04\x02", 3));
             QCOMPARE(sent.mid(144, 2), QByteArray("\x00\xF5", 2));
         },
         {}, 0, [](TrigRecord &record) { SPMITriggerRecord::SetChannel(record, SPMITriggerLayout::Clock, 6); },
         // The time-out is counted in sample periods: the same count.
         [](const QByteArray &block) { QCOMPARE(block.mid(139, 2), QByteArray("\xE8\x03", 2)); }},
        {"Serial Flash", 20, 500, 484, "Serial Flash / SPI NAND Flash Trigger Settings", 0,
         On<SFlash_Trigger>([](SFlash_Trigger *d) {
             // Index 2 is a glitch width of 10 ns: two samples at 200 MHz and one at 100 MHz. The
             // tSHSL time in the same check fills one period of 5 ns but not one of 10 ns, so its
             // byte goes from 1 to 0 when the rate is halved.
             d->GlitchBox()->setCurrentIndex(2);
             SFlash_TrigObjWidget *editor = d->SFlashClause()->Event(0)->Editor();
             editor->CmdModeBox()->setCurrentIndex(4);
             editor->DdrModeBox()->setCurrentIndex(1);
         }),
         On<SFlash_Trigger>([](SFlash_Trigger *d) {
             d->GlitchBox()->setCurrentIndex(3);
             d->ChannelBox(2)->setValue(9);
             d->TclqvSlider()->setValue(12);
             d->SFlashClause()->Event(0)->Editor()->AddrModeBox()->setCurrentIndex(2);
             d->OnBnClickedBnAddstate();
         }),
         [](const TrigRecord &record, const QByteArray &sent) {
             QCOMPARE(record.CodeWord, SFlashTriggerLayout::kCodeWord);
             // 200 MHz: tCLQV 8.75 ns (position 6) and the high glitch, a
             // 10 ns width (two samples), tSHSL one period; event 0 an
             // octal DTR command reading out (the editor's direction).
             QCOMPARE(sent.mid(137, 6), QByteArray("\x26\x02\x01\x08\x30\xA1", 6));
             QCOMPARE(sent.mid(8, 12), QByteArray("\x01\x00\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B", 12));
         },
         {}, 0, [](TrigRecord &record) { SetProtocolChannelWord(record, SFlashTriggerRecord::Layout(), 0, 6); },
         // At 100 MHz the stored picoseconds count again: tCLQV position 3,
         // one sample of glitch, no whole tSHSL period.
         [](const QByteArray &block) { QCOMPARE(block.mid(137, 3), QByteArray("\x23\x01\x00", 3)); }},
        // SMBus on the instrument's I2C port: the pin enabled, the port's
        // channels named on a re-apply.
        {"SMBus", 26, 750, 299, "SMBus Trigger Settings", 1,
         On<SMBus_Trigger>([](SMBus_Trigger *d) {
             // This choice makes SMBus the one row that expects paEnableExtPin with 1, and a
             // re-apply must enable the pin again and report the port as used.
             d->findChild<QRadioButton *>("raI2CPort")->setChecked(true);
             d->PecBox()->setChecked(true);
             d->MainProtocols()->setCurrentIndex(SMBusTriggerRecord::SmartBattery);
             SMBus_TrigObjWidget *editor = d->EventEditor(0);
             // The 7-bit address 0Bh is sent shifted left by one with the read bit below it: 0Bh x
             // 2 + 1 = 17h, the second byte of the event. The third is the command code 09h of
             // Voltage.
             editor->AddressValue()->setText("0Bh");
             editor->AddressStatus()->setCurrentIndex(1);
             editor->CommandList()->setCurrentIndex(editor->CommandList()->findText("Voltage (09h)"));
         }),
         On<SMBus_Trigger>([](SMBus_Trigger *d) {
             d->StopBox()->setChecked(true);
             d->MainProtocols()->setCurrentIndex(SMBusTriggerRecord::Spd);
             d->OnBnClickedBnAddstate();
             d->DefaultButton()->click();
         }),
         [](const TrigRecord &record, const QByteArray &sent) {
             QCOMPARE(record.CodeWord, SMBusTriggerRecord::kCodeWord);
             QCOMPARE(int(Bytes(record)[SMBusTriggerRecord::kMainProtocol]), 1);
             QCOMPARE(int(quint8(sent[138])), 0x80);
             // Event 0: 0Bh read, Voltage.
             QCOMPARE(sent.mid(155, 6), QByteArray("\x02\x17\x09\x00\xFF\xFF", 6));
         },
         {"SMBCLK (CH 14)", "SMBDAT (CH 15)"}, 14, [](TrigRecord &record) { I2CTriggerRecord::SetSclChannel(record, 6); },
         [](const QByteArray &) {}},
        {"PMBus", 27, 710, 299, "PMBus Trigger Settings", 0,
         On<PMBus_Trigger>([](PMBus_Trigger *d) {
             // The packet error check gives 80h in byte 138, as in the SMBus row, and the group
             // command adds 40h, so the sent block must show C0h.
             d->PecGroup()->setChecked(true);
             d->GroupCommand()->setChecked(true);
             SMBus_TrigObjWidget *editor = d->EventEditor(0);
             // Code FFh announces an extended command whose own code follows it. The event
             // therefore carries FF and then the 20h typed two lines below.
             editor->CommandList()->setCurrentIndex(editor->CommandList()->findText("PMBUS_COMMAND_EXT (FFh)"));
             editor->Extended()->click();
             editor->ExtendedValue()->setText("20h");
         }),
         On<PMBus_Trigger>([](PMBus_Trigger *d) {
             d->NackBox()->setChecked(true);
             d->SdaBox()->setValue(9);
             d->OnBnClickedBnAddstate();
         }),
         [](const TrigRecord &record, const QByteArray &sent) {
             // PMBus uses the SMBus record and its code word; the two families differ in TrigType,
             // dialog and mode.
             QCOMPARE(record.CodeWord, SMBusTriggerRecord::kCodeWord);
             QCOMPARE(int(quint8(sent[138])), 0xC0);
             QCOMPARE(sent.mid(155, 7), QByteArray("\x03\x00\xFF\x20\x00\xFF\xFF", 7));
         },
         {"PMBCLK (CH 14)", "PMBDAT (CH 15)"}, 14, [](TrigRecord &record) { I2CTriggerRecord::SetSclChannel(record, 6); },
         [](const QByteArray &) {}},
        {"LPC", 22, 740, 324, "LPC Trigger Settings", 0,
         On<LPC_Trigger>([](LPC_Trigger *d) {
             d->ErrorBox(LPCTriggerLayout::SyncError)->setChecked(true);
             d->EdgeBox()->setCurrentIndex(0);
             LPC_TrigObjWidget *editor = d->LpcClause()->Event(0)->Editor();
             editor->CycleBox()->setCurrentIndex(2);
             editor->ValueEdit(2)->setText("0080h");
             editor->DataEdit(0)->setText("55h");
         }),
         On<LPC_Trigger>([](LPC_Trigger *d) {
             d->AuxBox()->click();
             d->ChannelBox(1)->setValue(7);
             d->LpcClause()->Event(0)->Editor()->RangeButton()->click();
             d->OnBnClickedBnAddstate();
             d->DefaultButton()->click();
         }),
         [](const TrigRecord &record, const QByteArray &sent) {
             QCOMPARE(record.CodeWord, LPCTriggerLayout::kCodeWord);
             // Falling edge, the sync error; event 0: an I/O write of 55h to 0080h.
             QCOMPARE(sent.mid(137, 3), QByteArray("\x41\x01\x00", 3));
             // The address 0080h is sent low byte first in four bytes and followed by FFFFh, as
             // wide as its four hex digits. The data byte 55h is likewise followed by FFh.
             QCOMPARE(sent.mid(140, 23).toHex(' '),
                      QByteArray::fromHex("00 F0 E2 00 00 80000000 FFFF0000 00 01 55000000 FF000000").toHex(' '));
             QCOMPARE(sent.mid(8, 7), QByteArray("\x00\x01\x02\x03\x04\x05\x06", 7));
         },
         {}, 0, [](TrigRecord &record) { SetProtocolChannelWord(record, LPCTriggerRecord::Layout(), 0, 6); },
         [](const QByteArray &block) { QCOMPARE(block.mid(9, 6), QByteArray("\x01\x02\x03\x04\x05\x06", 6)); }},
        {"SVI2", 25, 800, 284, "SVI2 Trigger Settings", 0,
         On<SVI2_Trigger>([](SVI2_Trigger *d) {
             d->SvdErrorBox()->setChecked(true);
             d->AuxBox()->click();
             SVI2_TrigObjWidget *editor = d->Svi2Clause()->Event(0)->Editor();
             // The list has one entry ahead of the codes, so code 3Ah is at index 3Ah + 1. The
             // code itself comes back as the sixth event byte.
             editor->List("cbSVID")->setCurrentIndex(0x3A + 1);
             // Each click moves the comparison on to the next kind, and the third click arrives at
             // "at most". The number of clicks thus depends on where a new event starts and on the
             // order in which the button goes round.
             editor->Button("bnOperSVID")->click();
             editor->Button("bnOperSVID")->click();
             editor->Button("bnOperSVID")->click();
             editor->List("cbPSI0_L")->setCurrentIndex(1);
         }),
         On<SVI2_Trigger>([](SVI2_Trigger *d) {
             d->SvtBox()->click();
             d->ChannelBox(1)->setValue(7);
             d->OnBnClickedBnAddstate();
             d->DefaultButton()->click();
         }),
         [](const TrigRecord &record, const QByteArray &sent) {
             QCOMPARE(record.CodeWord, SVI2TriggerLayout::kCodeWord);
             // SVT used, the SVD error; event 0: AUX high, PSI0_L 0, VID at most 3Ah.
             QCOMPARE(sent.mid(137, 3), QByteArray("\x02\x01\x00", 3));
             QCOMPARE(sent.mid(140, 7).toHex(' '), QByteArray::fromHex("C3000080003AFF").toHex(' '));
             QCOMPARE(sent.mid(8, 4), QByteArray("\x00\x01\x02\x03", 4));
         },
         {}, 0, [](TrigRecord &record) { SetProtocolChannelWord(record, SVI2TriggerRecord::Layout(), SVI2TriggerLayout::Svc, 6); },
         [](const QByteArray &block) { QCOMPARE(block.mid(9, 3), QByteArray("\x01\x02\x03", 3)); }},
    };
    return rows;
}

// Looks a row up by the name that the data function stored. An unknown name is a mistake in the
// test itself, so it stops the program through qFatal instead of failing one row; the return after
// it is there for the compiler.
const FamilyRoad &Family(const QString &name)
{
    for (const FamilyRoad &family : Families()) {
        if (name == QLatin1String(family.name))
            return family;
    }
    qFatal("no family %s", qPrintable(name));
    return Families().front();
}

// Only the name travels as test data, and each test fetches the full row through Family(). With
// rateRows set, families without channelTo6 are left out, as their block has no rate to follow and
// the test would call an empty function.
void AddFamilyRows(bool rateRows = false)
{
    QTest::addColumn<QString>("family");
    for (const FamilyRoad &family : Families()) {
        if (!rateRows || family.channelTo6)
            QTest::newRow(family.name) << QString(family.name);
    }
}

// A page converted from a protocol capture: its protocol mode, parameter
// block and channel list, and the family's checks of the record.
struct ConvertedCase
{
    // Protocol mode as ProtocolTriggerRecord::Build takes it, with the whole number, for example
    // 1600 for I2C, where the menu table has 600.
    int protocolMode = 0;
    // Parameter block of the capture. Several rows pass it cut short, so that reading beyond its
    // end has to give defaults.
    QByteArray settings;
    // The channels in the order of the protocol module's list, which need not be the order of the
    // record's words; SPI and eSPI list their chip select first.
    QVector<int> channels;
    // The record is passed as changeable because the dialogs opened in the checks take a pointer
    // to it, and the USB PD check sets its sample rate.
    std::function<void(TrigRecord &)> check;
};

} // namespace

// QFETCH needs a metatype to carry the case from the data function to the test. The macro must
// stand at global scope after the complete type, hence its place between the unnamed namespace and
// the class.
Q_DECLARE_METATYPE(ConvertedCase)

class TestProtocolTriggerRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }
    // Runs before each data row, not once per function, so each row starts with a fresh page and
    // capture and no record or kept block carries over from the family before it.
    void init() { QVERIFY(m_road.Start(m_standIn)); }
    void cleanup() { m_road.Stop(); }

    void menuSendsTheFamilyBlock_data() { AddFamilyRows(); }
    void menuSendsTheFamilyBlock();
    void cancelKeepsTheRecordByteForByte_data() { AddFamilyRows(); }
    void cancelKeepsTheRecordByteForByte();
    void reopenedPageSendsTheSameBytes_data() { AddFamilyRows(); }
    void reopenedPageSendsTheSameBytes();
    void rateChangeRebuildsTheKeptBlock_data() { AddFamilyRows(true); }
    void rateChangeRebuildsTheKeptBlock();
    void convertedPagesCarryFilledRecords_data();
    void convertedPagesCarryFilledRecords();
    void espiQuickEnvironmentSendsTheDefaultBlock();
    void nandQuickEnvironmentSendsTheDefaultBlock();
    void sdQuickEnvironmentsSendTheDefaultBlock_data();
    void sdQuickEnvironmentsSendTheDefaultBlock();
    void typeChangeBringsBackTheRecord();
    void typeChangeKeepsEachTypesRecord();
    void sflashQuickEnvironmentSendsTheDefaultBlock();

private:
    QStringList Log() const { return m_road.Log(m_standIn); }
    // Runs the menu's entry of the family; its dialog is handled by the
    // step, then OK or Cancel. The log marks where the dialog was open.
    QStringList RunMenu(const FamilyRoad &family, const DialogStep &step, bool ok, QString *title = nullptr);
    QStringList Mode(const FamilyRoad &family) const { return TriggerRoadFixture::ModeCalls(family.modeId); }
    // The pin call expected after OK. I2S has no port to choose, so its list is empty and no such
    // call may be logged.
    static QStringList ExtPin(const FamilyRoad &family)
    {
        if (family.ownShape)
            return {};
        return {QStringLiteral("paEnableExtPin(S, %1)").arg(family.extPin)};
    }
    // The calls of the menu up to the dialog: I2S selects its mode after
    // the trigger input, the bus families before it.
    QStringList BeforeDialog(const FamilyRoad &family) const;

    TestHome m_home;
    StandInControl m_standIn;
    TriggerRoadFixture m_road;
    // A reference to the fixture's own pointer, not to the object behind it. It therefore stays
    // right when Start and Stop replace the capture for each row, and a swap through it hands the
    // fixture the other capture. It has to be declared after m_road.
    std::unique_ptr<KDN_LaCapture> &m_capture = m_road.capture;
    std::unique_ptr<FakeLaCapturePage> &m_page = m_road.page;
};

// What the controller logs last before the user can act: two reads of information, then the
// marker. Each family shares these calls, so a further device call before the dialog has to be
// added here.
const QStringList kDialogCalls{"paGetInfo(S, 6, buf)", "paGetInfo(S, 7, buf)", kDialog};

QStringList TestProtocolTriggerRoad::BeforeDialog(const FamilyRoad &family) const
{
    // The order of the two groups is part of the check, since the lists are compared entry by
    // entry. On a re-apply without a dialog I2S selects its mode first like the others, so this
    // swap holds for the menu only.
    const QStringList head = family.ownShape ? TriggerRoadFixture::TrigInOff() + Mode(family)
                                             : Mode(family) + TriggerRoadFixture::TrigInOff();
    return head + TriggerRoadFixture::ModesOn() + kDialogCalls;
}

void TestProtocolTriggerRoad::initTestCase()
{
    QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString()));
    // The registration the program itself uses, done once before any menu call, so that the tests
    // run the registered families and not dialogs wired up by hand.
    RegisterProtocolTriggerFamilies();
}

QStringList TestProtocolTriggerRoad::RunMenu(const FamilyRoad &family, const DialogStep &step, bool ok,
                                             QString *title)
{
    // The log is emptied first, so the returned list holds the calls of this one menu entry and
    // lastBlock() afterwards refers to what it sent.
    m_standIn.clearLog();
    int dialogAt = -1;
    // The handler has to be set before the menu entry is run, because a modal dialog holds up
    // on_TriggerSetting until it is closed. It runs inside that call, so capturing the locals by
    // reference is sound.
    onNextModalOf<QDialog>([&](QDialog *dialog) {
        // The length of the log at this moment is the number of calls made before the dialog
        // opened, and so the place of the marker in the finished list.
        dialogAt = m_standIn.log().size();
        // The title has to be copied while the dialog is open, as the dialog is out of reach once
        // the menu call has returned.
        if (title)
            *title = dialog->windowTitle();
        if (step)
            step(dialog);
        // The button is found by object name and pressed last, after the step. It ends the modal
        // loop, so a step must leave the dialog open.
        dialog->findChild<QPushButton *>(ok ? "bnOK" : "bnCancel")->click();
    });
    m_capture->on_TriggerSetting(family.type, 0);
    QStringList got = Log();
    if (dialogAt >= 0)
        got.insert(dialogAt, QLatin1String(kDialog));
    return got;
}

void TestProtocolTriggerRoad::menuSendsTheFamilyBlock()
{
    QFETCH(QString, family);
    const FamilyRoad &f = Family(family);
    QString title;
    const QStringList got = RunMenu(f, f.beforeOk, true, &title);
    // Comparing the full list proves both that each call is there and that nothing else was sent:
    // the steps up to the dialog, then the pin, then the sending of one block of the family's
    // size.
    QCOMPARE(got, BeforeDialog(f) + ExtPin(f) + TriggerRoadFixture::SendCalls(0, f.blockSize));
    QCOMPARE(title, QString(f.title));
    const TrigRecord &record = m_capture->TriggerRecord();
    QCOMPARE(record.TrigType, f.type);
    // The & binds tighter than the ||, so this reads: either the family keeps its own form of
    // record, or the filled flag is set.
    QVERIFY(f.ownShape || record.Flags & TrigRecord::kFilled);
    const QByteArray sent = m_standIn.lastBlock("paSendCmd");
    QCOMPARE(sent.size(), f.blockSize);
    // The block that went to the device and the one the capture keeps must be the same, since
    // later rebuilds are compared through the kept one.
    QCOMPARE(sent, m_capture->DeviceTrigBlock());
    f.sent(record, sent);
    // Without this the test would carry on after a failed family check and report further
    // differences that only follow from the first.
    if (QTest::currentTestFailed())
        return;
    // A dialog reopened and left with OK, and the hidden rebuild, give
    // the same bytes.
    RunMenu(f, nullptr, true);
    QCOMPARE(m_capture->DeviceTrigBlock(), sent);
    // The argument true asks for the hidden rebuild, while the reopened page test passes false to
    // apply the record in the open. Neither opens a dialog, and both must give the bytes the
    // dialog gave.
    m_capture->ApplyTriggerSettings(true);
    QCOMPARE(m_capture->DeviceTrigBlock(), sent);
}

void TestProtocolTriggerRoad::cancelKeepsTheRecordByteForByte()
{
    QFETCH(QString, family);
    const FamilyRoad &f = Family(family);
    RunMenu(f, nullptr, true);
    // A copy, not a reference: TriggerRecord() refers to the live record, and comparing that with
    // itself after Cancel would prove nothing.
    const TrigRecord before = m_capture->TriggerRecord();
    const QByteArray block = m_capture->DeviceTrigBlock();
    const QStringList got = RunMenu(f, f.beforeCancel, false);
    // A cancelled I2S dialog re-applies the record it left.
    const QStringList reapplied = f.ownShape ? Mode(f) + TriggerRoadFixture::TrigInOff() + TriggerRoadFixture::ModesOn() +
                                                   TriggerRoadFixture::SendCalls(0, f.blockSize)
                                             : QStringList();
    // For the bus families the list ends at the marker, so a cancelled dialog may not make a
    // single further device call.
    QCOMPARE(got, BeforeDialog(f) + reapplied);
    // The whole record is compared as raw bytes over kSize, so a change counts even in a part that
    // no accessor or family check reads.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&m_capture->TriggerRecord()), TrigRecord::kSize),
             QByteArray(reinterpret_cast<const char *>(&before), TrigRecord::kSize));
    QCOMPARE(m_capture->DeviceTrigBlock(), block);
}

void TestProtocolTriggerRoad::reopenedPageSendsTheSameBytes()
{
    QFETCH(QString, family);
    const FamilyRoad &f = Family(family);
    RunMenu(f, f.beforeOk, true);
    // Kept now because the log is cleared below, and lastBlock() is then to give the block of the
    // reopened page.
    const QByteArray sent = m_standIn.lastBlock("paSendCmd");
    // The page reopened: its stored record re-applied without a dialog
    // sends the same bytes and names the port's channels.
    auto reopened = std::make_unique<KDN_LaCapture>(m_page.get(), m_road.timing.get());
    // The new capture takes the slot of the same page, so its calls stand for the same device
    // window as those of the capture before it.
    reopened->setVMIndex(m_page->slot);
    // Only the record is carried over. The new capture has no kept block, so equal bytes prove
    // that the record alone is enough to build it.
    reopened->TriggerRecord() = m_capture->TriggerRecord();
    // The spy has to be connected before the re-apply, because the signal is sent during that call
    // and an earlier one cannot be caught later.
    QSignalSpy mapping(reopened.get(), &KDN_LaCapture::sig_UpdateMappingPort);
    m_standIn.clearLog();
    reopened->ApplyTriggerSettings(false);
    // The re-apply keeps the pin input the record uses (a record on the
    // instrument's port would otherwise never see its bus); the mapping
    // tells the port.
    const QStringList pin = f.ownShape ? QStringList()
                                       : QStringList{QStringLiteral("paEnableExtPin(S, %1)").arg(f.extPin ? 1 : 0)};
    // I2S is compared in the same order as the rest here, mode first and then the trigger input,
    // unlike on the menu. The pin call stands between the trigger input and the modes.
    QCOMPARE(Log(), Mode(f) + TriggerRoadFixture::TrigInOff() + pin + TriggerRoadFixture::ModesOn() +
                        TriggerRoadFixture::SendCalls(0, f.blockSize));
    QCOMPARE(m_standIn.lastBlock("paSendCmd"), sent);
    // Exactly one signal is expected: none would leave the port's names unset, and the arguments
    // below are read from the last one.
    QCOMPARE(mapping.count(), 1);
    QCOMPARE(mapping.last().at(0).toBool(), f.extPin != 0);
    QCOMPARE(mapping.last().at(1).toStringList(), f.mappedNames);
    QCOMPARE(mapping.last().at(2).toInt(), f.mappedChannel);
}

void TestProtocolTriggerRoad::rateChangeRebuildsTheKeptBlock()
{
    QFETCH(QString, family);
    const FamilyRoad &f = Family(family);
    RunMenu(f, f.beforeOk, true);
    // Byte 8 must not be 6 already, or the check for 6 after the change could pass with a block
    // that was never rebuilt.
    QVERIFY(int(quint8(m_capture->DeviceTrigBlock()[8])) != 6);
    // The kept block follows the record when the rate changes, as an LA
    // type's does.
    f.channelTo6(m_capture->TriggerRecord());
    // The record is changed first and the rate second, because the rate change is what makes the
    // capture build its block again. The other way round, the block would still have the old
    // channel.
    m_capture->setSampleRate(100000000);
    const QByteArray block = m_capture->DeviceTrigBlock();
    QCOMPARE(block.size(), f.blockSize);
    QCOMPARE(int(quint8(block[8])), 6);
    f.at100MHz(block);
}

void TestProtocolTriggerRoad::convertedPagesCarryFilledRecords_data()
{
    QTest::addColumn<ConvertedCase>("page");

    // Makes one row: the inputs of the converter and a check with the expected values. The check
    // captures by value, since it runs later in the test function, when the arguments of this
    // lambda are long gone.
    const auto i2c = [](QByteArray settings, QVector<int> channels, int scl, int sda, int port) {
        ConvertedCase c{1600, settings, channels, nullptr};
        c.check = [=](TrigRecord &record) {
            QCOMPARE(record.TrigType, 8);
            QCOMPARE(record.RecordSize, quint16(2288));
            QCOMPARE(record.CodeWord, quint16(101));
            QCOMPARE(I2CTriggerRecord::SclChannel(record), scl);
            QCOMPARE(I2CTriggerRecord::SdaChannel(record), sda);
            QCOMPARE(int(Bytes(record)[328]), port);
            QCOMPARE(int(Bytes(record)[337]), int(I2CTriggerRecord::kStart));
            QCOMPARE(ReadU64(Bytes(record) + 232), 200000000ull);
            // It opens with its contents, not the defaults.
            I2C_Trigger dialog(&record, 0, 16);
            QVERIFY(dialog.StartBox()->isChecked());
            QCOMPARE(dialog.UsesExtPin(), port != 0);
        };
        return c;
    };
    QByteArray header(548, '\0');
    QTest::newRow("I2C analyzer channels") << i2c(header, {5, 6}, 5, 6, 0);
    QByteArray i2cPort = header;
    // Byte 8 of the parameter block says that the capture used the instrument's own port. The
    // record then has its port flag set, and the dialog reports that it needs the external pin.
    i2cPort[8] = 1;
    QTest::newRow("I2C port") << i2c(i2cPort, {14, 15}, 14, 15, 1);
    // Two shortages at once: four bytes do not reach the port flag at byte 8, so the port counts
    // as off, and one channel is too few for two lines. The list is then not used in part; SCL and
    // SDA take 0 and 1.
    QTest::newRow("I2C list too short") << i2c(i2cPort.left(4), {3}, 0, 1, 0);

    // SMBus and PMBus fill I2C's record under their own types.
    const auto smbus = [](int mode, int type, QByteArray settings, QVector<int> channels, int clock, int data,
                          int port) {
        ConvertedCase c{mode, settings, channels, nullptr};
        c.check = [=](TrigRecord &record) {
            QCOMPARE(int(record.TrigType), type);
            QCOMPARE(record.RecordSize, quint16(2288));
            QCOMPARE(record.CodeWord, quint16(101));
            QCOMPARE(I2CTriggerRecord::SclChannel(record), clock);
            QCOMPARE(I2CTriggerRecord::SdaChannel(record), data);
            QCOMPARE(int(Bytes(record)[328]), port);
            QCOMPARE(int(Bytes(record)[337]), int(I2CTriggerRecord::kStart));
            QCOMPARE(ReadU64(Bytes(record) + 232), 200000000ull);
            // Both dialogs derive from one base, so a single set of checks serves them and only
            // the class opened depends on the type.
            std::unique_ptr<I2CWireDialog> dialog;
            if (type == SMBusTriggerRecord::kType)
                dialog.reset(new SMBus_Trigger(&record, 0, 16));
            else
                dialog.reset(new PMBus_Trigger(&record, 0, 16));
            QVERIFY(dialog->StartBox()->isChecked());
            QCOMPARE(dialog->UsesExtPin(), port != 0);
            QCOMPARE(dialog->SclBox()->value(), clock);
        };
        return c;
    };
    QTest::newRow("SMBus analyzer channels") << smbus(1750, 26, header, {2, 7}, 2, 7, 0);
    QTest::newRow("SMBus port") << smbus(1750, 26, i2cPort, {14, 15}, 14, 15, 1);
    QTest::newRow("PMBus analyzer channels") << smbus(1710, 27, header, {4, 5}, 4, 5, 0);
    // A single channel, 4, is not taken for the clock: as with I2C the pair falls back to 0 and 1
    // as a whole.
    QTest::newRow("PMBus, descriptor of one channel") << smbus(1710, 27, header, {4}, 0, 1, 0);
    QTest::newRow("SMBus, descriptor of no channel") << smbus(1750, 26, header, {}, 0, 1, 0);

    const auto can = [](QByteArray settings, QVector<int> channels, quint32 channel, quint32 bitRate, int port) {
        ConvertedCase c{1640, settings, channels, nullptr};
        c.check = [=](TrigRecord &record) {
            const quint8 *b = Bytes(record);
            QCOMPARE(record.TrigType, 7);
            QCOMPARE(record.RecordSize, quint16(TrigRecord::kSize));
            QCOMPARE(record.SampleRate, quint64(200000000));
            QCOMPARE(ReadU64(b + kSecondRate), quint64(200000000));
            QCOMPARE(int(b[CANTriggerLayout::kConditions]), 0x20);
            QCOMPARE(ReadU32(b + CANTriggerLayout::kChannel), channel);
            QCOMPARE(ReadU32(b + CANTriggerLayout::kBitRate), bitRate);
            QCOMPARE(int(b[CANTriggerLayout::kPortFlag]), port);
            QCOMPARE(int(b[CANTriggerLayout::kProtocolPort]), 0);
            CAN_Trigger dialog(&record, 0, 16, nullptr);
            QVERIFY(dialog.Condition(5)->isChecked());
            QCOMPARE(dialog.RateBox()->Rate(), bitRate);
        };
        return c;
    };
    QByteArray block(CANLayout::kParamSize, '\0');
    // The bit rate is a 32-bit little endian number at offset 24, and the PROFIBUS, LIN, UART and
    // USB 1.1 blocks below are filled at the same place.
    qToLittleEndian<qint32>(250000, block.data() + 24);
    QTest::newRow("CAN analyzer channel") << can(block, {6}, 6u, 250000u, 0);
    QByteArray canPort = block;
    canPort[8] = 1;
    // With the port flag set the list's channel 6 is passed over and the record gets channel 15,
    // the one the CAN row of the menu table names for the port.
    QTest::newRow("CAN port") << can(canPort, {6}, 15u, 250000u, 1);
    // Ten bytes end before the rate at offset 24, so the rate reads 0, and an empty list gives
    // channel 0. The dialog must still open on such a record.
    QTest::newRow("CAN short block, no channels") << can(QByteArray(10, '\0'), {}, 0u, 0u, 0);

    const auto profibus = [](QByteArray settings, QVector<int> channels, quint32 channel, quint32 bitRate,
                             QByteArray counts) {
        ConvertedCase c{1720, settings, channels, nullptr};
        c.check = [=](TrigRecord &record) {
            const quint8 *b = Bytes(record);
            QCOMPARE(record.TrigType, 12);
            QCOMPARE(record.RecordSize, quint16(TrigRecord::kSize));
            QCOMPARE(record.CodeWord, quint16(101));
            QCOMPARE(record.SampleRate, quint64(200000000));
            QCOMPARE(ReadU64(b + kSecondRate), quint64(200000000));
            QCOMPARE(int(b[ProfiBusTriggerRecord::kFrameChoices]), 0x40);
            QCOMPARE(ReadU32(b + ProfiBusTriggerRecord::kChannel), channel);
            QCOMPARE(ReadU32(b + ProfiBusTriggerRecord::kBitRate), bitRate);
            // The sample counts are stored in the record by the conversion itself. For the short
            // block the rate is 0 and all four bytes must be 0, so the conversion must not divide
            // by that rate.
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(b) + ProfiBusTriggerRecord::kSamplesPerBit, 4), counts);
            ProfiBus_Trigger dialog(&record, 0, 16, nullptr);
            QVERIFY(dialog.Choice(6)->isChecked());
            QCOMPARE(dialog.RateBox()->Rate(), bitRate);
        };
        return c;
    };
    const auto lin = [](QByteArray settings, QVector<int> channels, quint32 channel, quint32 bitRate, int errors) {
        ConvertedCase c{1680, settings, channels, nullptr};
        c.check = [=](TrigRecord &record) {
            const quint8 *b = Bytes(record);
            QCOMPARE(record.TrigType, 10);
            QCOMPARE(record.RecordSize, quint16(TrigRecord::kSize));
            QCOMPARE(record.CodeWord, quint16(101));
            QCOMPARE(ReadU64(b + kSecondRate), quint64(200000000));
            QCOMPARE(int(b[LINTriggerLayout::kFrames]), 0x20);
            QCOMPARE(int(b[LINTriggerLayout::kErrors]), errors);
            QCOMPARE(ReadU32(b + LINTriggerLayout::kChannel), channel);
            QCOMPARE(ReadU32(b + LINTriggerLayout::kBitRate), bitRate);
            LIN_Trigger dialog(&record, 0, 16, nullptr);
            QVERIFY(dialog.FrameBox(LINTriggerLayout::kStartOfFrame)->isChecked());
            // The version and the error flag go together: a record with 20h in its error byte
            // opens at index 1, V2.2, and one without it at index 0, V1.3.
            QCOMPARE(dialog.VersionBox()->currentIndex(), errors ? 1 : 0);
            QCOMPARE(dialog.RateBox()->Rate(), bitRate);
        };
        return c;
    };
    QByteArray profibusBlock(760, '\0');
    qToLittleEndian<qint32>(1500000, profibusBlock.data() + 24);
    // The counts of 200 MHz: 133 and 67 samples at 1.5 Mbit/s.
    QTest::newRow("PROFIBUS") << profibus(profibusBlock, {4}, 4u, 1500000u, QByteArray("\x85\x00\x43\x00", 4));
    QTest::newRow("PROFIBUS short block, no channels")
        << profibus(QByteArray(10, '\0'), {}, 0u, 0u, QByteArray(4, '\0'));
    QByteArray linBlock(LINLayout::kParamSize, '\0');
    qToLittleEndian<qint32>(19200, linBlock.data() + 24);
    QByteArray linV22 = linBlock;
    linV22[LINLayout::kVersionOffset] = 1;
    QTest::newRow("LIN V2.2") << lin(linV22, {4}, 4u, 19200u, 0x20);
    QTest::newRow("LIN V1.3") << lin(linBlock, {4}, 4u, 19200u, 0x00);
    // The first 100 bytes still contain the rate at 24 but not the version. The expected 20h shows
    // that an absent version counts as V2.2, while a version byte that is present and 0 means
    // V1.3.
    QTest::newRow("LIN block ending before the version") << lin(linBlock.left(100), {}, 0u, 19200u, 0x20);
    const auto uart = [](QByteArray settings, QVector<int> channels, quint32 tx, quint32 rx, int port,
                         bool idleLow, QByteArray counts) {
        ConvertedCase c{1620, settings, channels, nullptr};
        c.check = [=](TrigRecord &record) {
            const quint8 *b = Bytes(record);
            QCOMPARE(record.TrigType, 14);
            QCOMPARE(record.SampleRate, quint64(200000000));
            QCOMPARE(ReadU32(b + UARTTriggerLayout::kTxChannel), tx);
            QCOMPARE(ReadU32(b + UARTTriggerLayout::kRxChannel), rx);
            QCOMPARE(int(b[UARTTriggerLayout::kPortFlag]), port);
            QCOMPARE(bool(b[UARTTriggerLayout::kErrorIdle] & UARTTriggerLayout::kIdleLow), idleLow);
            QCOMPARE(int(b[UARTTriggerLayout::kDataBits]), 4);
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(b) + UARTTriggerLayout::kBitTime, 6), counts);
            UART_Trigger dialog(&record, 0, 16, false, nullptr);
            QVERIFY(dialog.StartFrameBox()->isChecked());
            QCOMPARE(dialog.IdleBox()->currentIndex(), idleLow ? 1 : 0);
            QCOMPARE(dialog.DataBitsBox()->currentText(), QString("8 bits"));
            // The dialog computes the counts again from rate and sample rate, and they must equal
            // those the conversion stored: 1736 and 868 samples at 115,200 bit/s and 200 MHz.
            QCOMPARE(dialog.BuildDeviceBlock().mid(139, 6), counts);
        };
        return c;
    };
    QByteArray uartBlock(UARTLayout::kParamSize, '\0');
    qToLittleEndian<qint32>(115200, uartBlock.data() + 24);
    // 1 at this offset means that the line idles low. The row whose block is cut right before it
    // expects idle high, with the rate still read.
    uartBlock[UARTLayout::kPolarityOffset] = 1;
    const QByteArray counts115200("\xC8\x06\x00\x64\x03\x00", 6);
    QTest::newRow("UART idle low") << uart(uartBlock, {3, 4}, 3u, 4u, 0, true, counts115200);
    QByteArray uartPort = uartBlock;
    uartPort[8] = 1;
    QTest::newRow("UART port") << uart(uartPort, {14, 15}, 14u, 15u, 1, true, counts115200);
    QTest::newRow("UART block short of the idle level")
        << uart(uartBlock.left(UARTLayout::kPolarityOffset), {3, 4}, 3u, 4u, 0, false, counts115200);
    const auto spi = [](QByteArray settings, QVector<int> channels, QByteArray words) {
        ConvertedCase c{1610, settings, channels, nullptr};
        c.check = [=](TrigRecord &record) {
            QCOMPARE(record.TrigType, 13);
            QCOMPARE(record.RecordSize, quint16(2288));
            QCOMPARE(record.CodeWord, quint16(101));
            // The four channel words start at 328. For the list 4, 5, 6, 7 (CS, SDI, SDO, CLK) the
            // clock word gets 7, CS 4, MOSI 5 and MISO 6. A list of two is not used at all and
            // leaves the defaults 1, 0, 2, 3.
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(Bytes(record)) + 328, 16), words);
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(Bytes(record)) + 344, 7),
                     QByteArray("\x00\x00\x00\x00\x00\x08\x08", 7));
            QCOMPARE(ReadU64(Bytes(record) + kSecondRate), 200000000ull);
            // Preset: it opens with its channels and the other defaults.
            SPI_Trigger dialog(&record, 0, 16);
            QCOMPARE(dialog.ChannelBox(SPITriggerRecord::Clock)->value(), int(quint8(words[0])));
            QCOMPARE(dialog.FrameTime()->value(), 10.0);
            QCOMPARE(dialog.BuildDeviceBlock().size(), 424);
        };
        return c;
    };
    // The module's list is CS, SDI, SDO, CLK; the record's words clock, CS,
    // MOSI, MISO.
    QTest::newRow("SPI analyzer channels")
        << spi(QByteArray(472, '\0'), {4, 5, 6, 7}, QByteArray::fromHex("07000000040000000500000006000000"));
    QTest::newRow("SPI list too short")
        << spi(QByteArray(8, '\0'), {4, 5}, QByteArray::fromHex("01000000000000000200000003000000"));

    const auto i2s = [](QVector<int> channels, QVector<int> words) {
        ConvertedCase c{1670, QByteArray(106, '\0'), channels, nullptr};
        c.check = [=](TrigRecord &record) {
            using namespace I2STriggerLayout;
            QCOMPARE(record.TrigType, 9);
            for (int k = 0; k < 3; ++k)
                QCOMPARE(int(ReadU32(Bytes(record) + kChannels + 4 * k)), words[k]);
            QCOMPARE(int(Bytes(record)[kFlags]), int(kFromProtocolSetup));
            QCOMPARE(int(Bytes(record)[kIsSet]), 1);
            // It opens with its channels, and the block says where it came from.
            I2S_Trigger dialog(&record, 0, 16);
            QCOMPARE(dialog.ChannelBox(1)->value(), words[1]);
            const QByteArray block = dialog.BuildTrigBlock();
            QCOMPARE(block.mid(8, 3), QByteArray(1, char(words[0])) + char(words[1]) + char(words[2]));
            QCOMPARE(int(quint8(block[48])), 0x40);
        };
        return c;
    };
    QTest::newRow("I2S SCK, WS, SD") << i2s({4, 5, 6}, {4, 5, 6});
    // Here a short list is used as far as it goes: 3 becomes the first channel, and the other two
    // keep their defaults 1 and 2. I2C, SPI and MDIO drop a short list whole.
    QTest::newRow("I2S list too short") << i2s({3}, {3, 1, 2});
    const auto usb = [](QByteArray settings, QVector<int> channels, int dp, int dn, int speed, int sentSpeed) {
        ConvertedCase c{1760, settings, channels, nullptr};
        c.check = [=](TrigRecord &record) {
            const quint8 *b = Bytes(record);
            QCOMPARE(record.TrigType, 15);
            QCOMPARE(ReadU32(b), USB11TriggerLayout::kHeadWord);
            QCOMPARE(int(ReadU32(b + USB11TriggerLayout::kDpWord)), dp);
            QCOMPARE(int(ReadU32(b + USB11TriggerLayout::kDnWord)), dn);
            QCOMPARE(int(b[USB11TriggerLayout::kSpeed]), speed);
            QCOMPARE(int(b[USB11TriggerLayout::kBusConditions]), int(USB11TriggerLayout::kStartOfFrame));
            QCOMPARE(ReadU64(b + kSecondRate), quint64(200000000));
            // Never saved: no counts stored; the block has them, and a speed.
            QCOMPARE(int(b[USB11TriggerLayout::kBitTime]), 0);
            // The rate is changed in a copy, so that the dialog below still opens on the record
            // exactly as the conversion left it.
            TrigRecord at100 = record;
            at100.SampleRate = 100000000;
            // The two counts are 67 and 33 in each of the three rows, those of a low-speed bit at
            // 100 MHz. Only the third byte follows the speed, and a stored 0 is sent as 1, low
            // speed.
            QCOMPARE(USB11TriggerRecord::BuildDeviceBlock(at100, false).mid(137, 3),
                     QByteArray("\x43\x21", 2) + char(sentSpeed));
            USB11_Trigger dialog(&record, 0, 16, nullptr);
            QVERIFY(dialog.BusBox(6)->isChecked());
            QCOMPARE(dialog.SpeedBox()->currentIndex(), speed == 2 ? 0 : 1);
            QCOMPARE(dialog.DpBox()->value(), dp);
        };
        return c;
    };
    QByteArray usbBlock(USB11Layout::kParamSize, '\0');
    qToLittleEndian<qint32>(12000000, usbBlock.data() + 24);
    QTest::newRow("USB 1.1 full speed") << usb(usbBlock, {4, 5}, 4, 5, 2, 2);
    // The same array is used again for the next row. The first case keeps its own 12 Mbit/s,
    // because data() detaches a QByteArray that is shared before writing to it.
    qToLittleEndian<qint32>(1500000, usbBlock.data() + 24);
    QTest::newRow("USB 1.1 low speed: by the 1.5 Mbit/s rule") << usb(usbBlock, {4, 5}, 4, 5, 0, 1);
    QTest::newRow("USB 1.1 short block, no channels") << usb(QByteArray(10, '\0'), {}, 0, 1, 0, 1);
    const auto mdio = [](QByteArray settings, QVector<int> channels, int mdc, int mdioChannel) {
        ConvertedCase c{1690, settings, channels, nullptr};
        c.check = [=](TrigRecord &record) {
            const quint8 *b = Bytes(record);
            QCOMPARE(record.TrigType, 11);
            QCOMPARE(record.CodeWord, quint16(101));
            QCOMPARE(int(ReadU32(b + MDIOTriggerLayout::kMdcWord)), mdc);
            QCOMPARE(int(ReadU32(b + MDIOTriggerLayout::kMdioWord)), mdioChannel);
            QCOMPARE(int(b[MDIOTriggerLayout::kOptions]), 0x40);
            QCOMPARE(ReadU64(b + kSecondRate), quint64(200000000));
            MDIO_Trigger dialog(&record, 0, 16, nullptr);
            QVERIFY(dialog.StartBox()->isChecked());
            QCOMPARE(dialog.MdcBox()->value(), mdc);
            QCOMPARE(dialog.MdioBox()->value(), mdioChannel);
            QCOMPARE(dialog.BuildDeviceBlock().mid(8, 2), QByteArray(1, char(mdc)) + char(mdioChannel));
        };
        return c;
    };
    QTest::newRow("MDIO MDC, MDIO") << mdio(QByteArray(MDIOLayout::kParamSize, '\0'), {3, 4}, 3, 4);
    // The single channel 9 is not used; MDC and MDIO take 0 and 1.
    QTest::newRow("MDIO short block, one channel") << mdio(QByteArray(10, '\0'), {9}, 0, 1);

    const auto espi = [](QByteArray settings, QVector<int> channels, QByteArray timing, int tclqv, int command) {
        ConvertedCase c{1770, settings, channels, nullptr};
        c.check = [=](TrigRecord &record) {
            using namespace ESPITriggerLayout;
            const quint8 *b = Bytes(record);
            QCOMPARE(record.TrigType, 21);
            QCOMPARE(ReadU32(b), kHeadWord);
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(b) + kProtocolBytes, 7), timing);
            QCOMPARE(qint32(ReadU32(b + kTclqvWord)), tclqv);
            // The list has CS# first and SCLK second, and the record the other way round. value()
            // gives 0 beyond the end, so the list with only a 3 yields CS# 3 and SCLK 0.
            QCOMPARE(int(ReadU32(b + kFirstChannelWord + 4 * Sclk)), channels.value(1));
            QCOMPARE(int(ReadU32(b + kFirstChannelWord + 4 * Cs)), channels.value(0));
            // A command of -1 stands for a capture without a packet trigger: no event is enabled
            // then, and the editor opens on its first entry.
            QCOMPARE(int(b[kEventEnable]), command >= 0 ? 1 : 0);
            // It opens on the converted condition, without its Default.
            eSPI_Trigger dialog(&record, 0, 16);
            QCOMPARE(dialog.ChannelBox(Sclk)->value(), channels.value(1));
            eSPI_TrigObjWidget *editor = dialog.ESPIClause()->Event(0)->Editor();
            QCOMPARE(editor->CommandBox()->currentIndex(), qMax(0, command));
            QCOMPARE(dialog.BuildDeviceBlock().mid(137, 7), timing);
        };
        return c;
    };
    QByteArray espiBlock(ESPILayout::kParamSize, '\0');
    qToLittleEndian<quint64>(200000000, espiBlock.data() + ESPILayout::kSampleRateOffset);
    // With this bit the time is not read as a number of ns but found by the conversion, 8 ns in
    // this case. At 200 MHz that is one period of 5 ns, and the 3 ns left over are four whole
    // eighths of 0.625 ns, which gives the 41h the row expects.
    espiBlock[ESPILayout::kTclqvOffset] = char(ESPILayout::kAutoTimingBit);
    QByteArray espiCondition = espiBlock;
    espiCondition[ESPILayout::kTriggerEnablesOffset] = char(ESPILayout::PacketTrigger);
    espiCondition[ESPILayout::kTrigSelectionsOffset + 1] = 15; // GET_STATUS
    espiCondition[ESPILayout::kTrigObjectOffset + 1] = 0x25;
    espiCondition[ESPILayout::kTrigObjectOffset + 2] = char(0xFF);
    // 200 MHz: 8 ns one period and four eighths, 20 ns four periods.
    QTest::newRow("eSPI automatic timing with its packet trigger")
        << espi(espiCondition, {0, 1, 2, 3, 4, 5, 6}, QByteArray("\x41\x00\x00\x00\x64\x04\x00", 7), 8, 15);
    // Changed only after espiCondition has taken its copy, so the packet trigger row keeps
    // automatic timing and the later ones get 25 ns, five periods. The block cut at 300 bytes
    // loses this value too and expects 0.
    espiBlock[ESPILayout::kTclqvOffset] = 25;
    QTest::newRow("eSPI 25 ns, SCLK and CS# swapped")
        << espi(espiBlock, {8, 9, 10, 11, 12, 13, 14}, QByteArray("\x05\x00\x00\x00\xFF\x05\x00", 7), 25, -1);
    QTest::newRow("eSPI short block and list")
        << espi(espiBlock.left(300), {3}, QByteArray("\x00\x00\x00\x00\xFF\x00\x00", 7), 0, -1);
    // SVID fills nothing: the record stays as the converter made it and
    // opens so, without the defaults.
    ConvertedCase svid{1780, QByteArray(576, '\xA5'), {4, 5, 6, 7}, nullptr};
    // The block is filled with A5h and the channels are 4 to 7, so anything copied from them would
    // show up as a non-zero byte. The scan starts at 48, after the head of the record, and gives
    // the offset of the first byte that differs.
    svid.check = [](TrigRecord &record) {
        QCOMPARE(record.TrigType, SVIDTriggerLayout::kTriggerType);
        for (int i = 48; i < TrigRecord::kSize; ++i)
            QVERIFY2(Bytes(record)[i] == 0, qPrintable(QString::number(i)));
        SVID_Trigger dialog(&record, 0, 16, nullptr);
        QCOMPARE(dialog.BoxCount(), 0);
        QVERIFY(!dialog.AlertBox()->isChecked());
        QCOMPARE(dialog.ChannelBox(SVIDTriggerLayout::Sdata)->value(), 0);
        QCOMPARE(dialog.BuildDeviceBlock().mid(137, 1), QByteArray(1, '\0'));
    };
    QTest::newRow("SVID: nothing filled") << svid;

    const auto hid = [](QByteArray settings, QVector<int> channels, int scl, int sda, int port) {
        ConvertedCase c{1660, settings, channels, nullptr};
        c.check = [=](TrigRecord &record) {
            const quint8 *b = Bytes(record);
            QCOMPARE(record.TrigType, HIDTriggerRecord::kType);
            QCOMPARE(ReadU32(b), I2CTriggerRecord::kHeadWord);
            QCOMPARE(I2CTriggerRecord::SclChannel(record), scl);
            QCOMPARE(I2CTriggerRecord::SdaChannel(record), sda);
            QCOMPARE(int(b[I2CTriggerRecord::kPortFlag]), port);
            QCOMPARE(int(b[I2CTriggerRecord::kConditions]), int(I2CTriggerRecord::kStart));
            QCOMPARE(ReadU64(b + kSecondRate), 200000000ull);
            // It opens with its contents, not the defaults.
            HIDoverI2C_Trigger dialog(&record, 0, 16);
            QVERIFY(dialog.StartBox()->isChecked());
            QCOMPARE(dialog.UsesExtPin(), port != 0);
            QCOMPARE(dialog.BuildDeviceBlock().mid(8, 2), QByteArray(1, char(scl)) + char(sda));
        };
        return c;
    };
    QByteArray hidHeader(548, '\0');
    QTest::newRow("HID over I2C analyzer channels") << hid(hidHeader, {5, 7}, 5, 7, 0);
    hidHeader[8] = 1;
    QTest::newRow("HID over I2C port") << hid(hidHeader, {14, 15}, 14, 15, 1);
    // The flag at byte 8 is set in the array by now, but the first four bytes leave it out, so the
    // port is expected to be off.
    QTest::newRow("HID over I2C list too short") << hid(hidHeader.left(4), {3}, 0, 1, 0);
    QTest::newRow("HID over I2C without channels") << hid(QByteArray(), {}, 0, 1, 0);

    // USB PD: the CC channel the module's descriptor names (its word at
    // 16, the list's first), the second rate 10 MHz and 300 kbit/s, so
    // that the block decodes at the page's rate.
    const auto usbpd = [](QVector<int> channels, int descriptorCc, int cc) {
        QByteArray descriptor(274, '\0');
        // The channel is read from the descriptor and not from the list: the row without channels
        // still expects the 9 written here.
        descriptor[16] = char(descriptorCc);
        ConvertedCase c{1790, descriptor, channels, nullptr};
        c.check = [=](TrigRecord &record) {
            const quint8 *b = Bytes(record);
            QCOMPARE(record.TrigType, USBPDTriggerLayout::kTriggerType);
            QCOMPARE(ReadU32(b), USBPDTriggerLayout::kHeadWord);
            QCOMPARE(USBPDTriggerRecord::CcChannel(record), cc);
            QCOMPARE(ReadU64(b + kSecondRate), 10000000ull);
            QCOMPARE(ReadU32(b + USBPDTriggerLayout::kDataRate), 300u);
            // The rate is set before the dialog opens, because its block is counted at the
            // record's rate. At 100 MHz and 300 kbit/s half a bit is 167 samples and a quarter 83,
            // and 25 us hold 2,500 / 83 = 30 quarters, 1Eh.
            record.SampleRate = 100000000;
            USBPD_Trigger dialog(&record, 0, 16);
            QVERIFY(dialog.StartBox()->isChecked());
            QCOMPARE(dialog.RateEdit()->text(), QString("300"));
            QCOMPARE(dialog.CcBox()->value(), cc);
            const QByteArray block = dialog.BuildDeviceBlock();
            QCOMPARE(int(block[8]), cc);
            QCOMPARE(block.mid(137, 6), QByteArray("\xA7\x00\x53\x00\x1E\x40", 6));
        };
        return c;
    };
    QTest::newRow("USB PD CC from the descriptor") << usbpd({5}, 5, 5);
    QTest::newRow("USB PD without channels") << usbpd({}, 9, 9);

    // SPMI fills nothing: a cleared record without a rate, whose time-out
    // reads "-" rather than a time of 10^12 / 0.
    ConvertedCase spmi{1810, QByteArray(64, '\x5A'), {3, 4}, nullptr};
    spmi.check = [](TrigRecord &record) {
        QCOMPARE(record.TrigType, SPMITriggerLayout::kTriggerType);
        for (int i = 48; i < TrigRecord::kSize; ++i)
            QVERIFY2(Bytes(record)[i] == 0, qPrintable(QString::number(i)));
        // The record has no sample rate, so a count of periods cannot be turned into a time. The
        // dialog must open all the same, show "-" and still build a block of full length.
        SPMI_Trigger hidden(&record, 0, 0);
        QCOMPARE(hidden.TimeoutLabel()->text(), QString("-"));
        QCOMPARE(hidden.TimeoutSlider()->value(), 0);
        QCOMPARE(hidden.BuildDeviceBlock().size(), 464);
    };
    QTest::newRow("SPMI: nothing filled") << spmi;
    // NAND from its parameter block: slot B, a busy-time check, a PAGE
    // READ condition; a block cut short takes the module's defaults.
    QByteArray nand(9832, '\0');
    // Both helpers write into the array through a reference, without a bounds check. The highest
    // offset used is 9824, whose four bytes end at 9828, within the 9832 allocated.
    const auto put = [&nand](int at, quint32 v) { qToLittleEndian(v, nand.data() + at); };
    const auto putDouble = [&nand](int at, double v) { std::memcpy(nand.data() + at, &v, sizeof v); };
    qToLittleEndian<quint64>(1000000000, nand.data() + 16);
    nand[56] = 1;
    nand[406] = nand[407] = nand[576] = 1;
    put(464, 6);
    // One command byte and five address bytes in bus order: 00h, the column 00 00, then the row 45
    // 23 01, low byte first. The dialog must show them as 00h, 0000h and 012345h.
    const quint8 read[6] = {0x00, 0x00, 0x00, 0x45, 0x23, 0x01};
    for (int i = 0; i < 6; ++i) {
        put(468 + 4 * i, read[i]);
        put(500 + 4 * i, 0xFF);
    }
    nand[532] = 1; // 3-byte rows
    nand[533] = 1;
    nand[578] = nand[579] = 1;
    // This time and the command E0h in the next line come back in the record's first busy entry: 2
    // ms divided by 4 ns are 500,000 periods, stored with the top bit set as the enable.
    putDouble(584, 2.0);
    put(592, 0xE0);
    putDouble(632, 4.0);
    putDouble(640, 1.0);
    put(5348, 1);
    put(5356, 1);
    put(5364, 32);
    // The first of these numbers, 40, must arrive as channel 8, both in the record's first channel
    // word at 328 and in the dialog's CLE box.
    for (int k = 0; k < 7; ++k)
        put(5400 + 4 * k, quint32(40 + k));
    put(9824, 5);
    ConvertedCase nandCase{1320, nand, {}, nullptr};
    nandCase.check = [](TrigRecord &record) {
        using namespace NANDTriggerLayout;
        const quint8 *b = Bytes(record);
        QCOMPARE(record.TrigType, 17);
        QCOMPARE(ReadU32(b), kHeadWord);
        QCOMPARE(ReadU16(b + kEndWord), kEndWordConverted);
        // Busy check: entry 0 enabled, 2 ms in 4 ns periods, after E0h.
        QCOMPARE(ReadU32(b + kBusyEntries), 0x80000000u | 500000u);
        QCOMPARE(int(b[kBusyEntries + 4]), 0xE0);
        QCOMPARE(int(ReadU32(b + 328)), 8);
        QCOMPARE(int(ReadU32(b + 356)), 0);
        // It opens on the converted settings, not the defaults.
        NAND_Trigger dialog(&record, 0, 16, nullptr);
        QCOMPARE(dialog.ChannelBox(CLE)->value(), 8);
        QVERIFY(dialog.BusyTimeCheck()->isChecked());
        NAND_TrigObjWidget *editor = dialog.NANDClause()->Event(0)->Editor();
        QCOMPARE(editor->CommandEdit()->text(), QString("00h"));
        QCOMPARE(editor->RowEdit(0)->text(), QString("012345h"));
        QCOMPARE(editor->ColumnEdit(0)->text(), QString("0000h"));
        const QByteArray block = dialog.BuildDeviceBlock();
        QCOMPARE(block.size(), 476);
        // The event's 17 bytes go into the block as the record has them, from offset 563 to offset
        // 212, so the dialog must not reorder or complete them when it opens on a converted
        // record.
        QCOMPARE(block.mid(212, 17), QByteArray(reinterpret_cast<const char *>(b) + 563, 17));
    };
    QTest::newRow("NAND slot B, busy check, PAGE READ") << nandCase;
    // The first 300 bytes hold none of the settings from offset 406 on. The control channels start
    // at word 328 and, seven words later, the data channels at 356, and both must show the
    // module's defaults, with an event that is set and no busy check.
    ConvertedCase nandShort{1320, nand.left(300), {}, nullptr};
    nandShort.check = [](TrigRecord &record) {
        using namespace NANDTriggerLayout;
        const quint8 *b = Bytes(record);
        QCOMPARE(int(ReadU32(b + 328 + 4 * DQS)), 14);
        QCOMPARE(int(ReadU32(b + 356 + 4 * 7)), 7);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(b) + 563, 3), QByteArray("\x01\xFF\x00", 3));
        QCOMPARE(ReadU32(b + kBusyEntries), 0u);
    };
    QTest::newRow("NAND short block") << nandShort;
    // Serial flash takes the first twelve channels into its default.
    ConvertedCase sflash{1500, QByteArray(64, '\0'), {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 5}, nullptr};
    // The list has thirteen entries, and the last one, 5, must not turn up. The chip select box
    // shows 21, the second entry, since the clock comes first.
    sflash.check = [](TrigRecord &record) {
        QCOMPARE(record.TrigType, SFlashTriggerLayout::kTriggerType);
        for (int k = 0; k < 12; ++k)
            QCOMPARE(ProtocolChannelWord(record, SFlashTriggerRecord::Layout(), k), 20 + k);
        SFlash_Trigger dialog(&record, 0, 32, nullptr);
        QCOMPARE(dialog.ChannelBox(SFlashTriggerLayout::Cs)->value(), 21);
        QCOMPARE(dialog.TclqvSlider()->value(), 0);
        QCOMPARE(dialog.BuildDeviceBlock().mid(140, 3), QByteArray("\x00\x02\x00", 3));
    };
    QTest::newRow("Serial flash: channels") << sflash;
}

void TestProtocolTriggerRoad::convertedPagesCarryFilledRecords()
{
    QFETCH(ConvertedCase, page);
    TrigRecord record;
    // The converter is called directly, without a page or device, so these cases test the record
    // alone and the dialogs opened on it.
    ProtocolTriggerRecord::Build(&record, page.protocolMode,
                                 ProtocolTriggerRecord::Setup::FromBlock(page.settings, page.channels));
    // Both low flag bits are required of each converted page, also of SVID and SPMI, which fill in
    // nothing else. The dialogs rely on them to open on the contents instead of the defaults.
    QCOMPARE(record.Flags & 3u, 3u);
    page.check(record);
}

void TestProtocolTriggerRoad::espiQuickEnvironmentSendsTheDefaultBlock()
{
    const QVector<int> channels{10, 11, 12, 13, 14, 15, 16};
    m_standIn.clearLog();
    QVERIFY(m_capture->ApplyQuickEnvironment(0, 21, 200000000, 7, &channels, false, 1800, false));
    const QByteArray block = m_capture->DeviceTrigBlock();
    QCOMPARE(block.size(), 584);
    QCOMPARE(block.mid(8, 7), QByteArray("\x0A\x0B\x0C\x0D\x0E\x0F\x10", 7));
    // The default record's one-state program and its zero timing.
    TrigRecord expected;
    // The expected program is built by the family's own default and packed the same way, so the
    // test follows a change of that default and checks only that the quick environment uses it.
    ESPITriggerRecord::MakeDefaultRecord(expected, channels);
    QCOMPARE(block.mid(48, kProgramSize), PackClauseProgram(expected));
    // From the end of the program to the end of the block, 447 bytes, all must be zero, so no
    // timing of the dialog's defaults may slip in.
    QCOMPARE(block.mid(137), QByteArray(584 - 137, '\0'));
    const QStringList log = Log();
    QVERIFY(log.contains(QStringLiteral("paSelectProtocol(S, 1770)")));
    QVERIFY(log.contains(QStringLiteral("paSendCmd(S, 1, [584 bytes], 584)")));
}

void TestProtocolTriggerRoad::nandQuickEnvironmentSendsTheDefaultBlock()
{
    // The NAND environment's first probe: pod B at 2.4 GHz.
    const QVector<int> channels{12, 13, 14, 15, 16, 17, 18, 4, 5, 6, 7, 8, 9, 10, 11};
    m_standIn.clearLog();
    QVERIFY(m_capture->ApplyQuickEnvironment(23, 17, 2400000000LL, 15, &channels, true, 800, false));
    const QByteArray block = m_capture->DeviceTrigBlock();
    QCOMPARE(block.size(), 476);
    // Pod B numbers the channels without the instrument's four; the unused
    // words (channel 0) are off the device.
    QCOMPARE(block.mid(8, 16), QByteArray("\x08\x09\x0A\x0B\x0C\x0D\x0E\x00\x01\x02\x03\x04\x05\x06\x07\xFF", 16));
    TrigRecord expected;
    NANDTriggerRecord::MakeDefaultRecord(expected, channels, channels.size());
    QCOMPARE(block.mid(48, kProgramSize), PackClauseProgram(expected));
    // R/B# monitored and DQS not used; the fixed words.
    QCOMPARE(block.mid(137, 3), QByteArray("\x05\x00\x00", 3));
    QCOMPARE(block.mid(137 + 60, 4), QByteArray("\x00\x00\xFF\xFF", 4));
    // All event bytes up to the end, 264 of them, are zero, so the default triggers on no command.
    QCOMPARE(block.mid(212), QByteArray(264, '\0'));
    const QStringList log = Log();
    QVERIFY(log.contains(QStringLiteral("paSelectProtocol(S, 1320)")));
    QVERIFY(log.contains(QStringLiteral("paSendCmd(S, 1, [476 bytes], 476)")));
    QCOMPARE(m_capture->TriggerRecord().TrigType, 17);
}

void TestProtocolTriggerRoad::sdQuickEnvironmentsSendTheDefaultBlock_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("emmc");
    // The two rows differ only in the entry number passed on; type, rate and channels are the
    // same. The entry alone has to decide whether the eMMC flag is set.
    QTest::newRow("MMC: an eMMC card") << int(SDTriggerRecord::kMmcQuickEntry) << true;
    QTest::newRow("SDIO") << 24 << false;
}

// The SD family as the program registers it takes the quick environment's
// entry: the MMC environment's default block is eMMC's.
void TestProtocolTriggerRoad::sdQuickEnvironmentsSendTheDefaultBlock()
{
    QFETCH(int, entry);
    QFETCH(bool, emmc);
    const QVector<int> channels{10, 11, 12, 13, 14, 15};
    m_standIn.clearLog();
    QVERIFY(m_capture->ApplyQuickEnvironment(entry, SDTriggerLayout::kTriggerType, 200000000, 6, &channels, false,
                                             850, false));
    const QByteArray block = m_capture->DeviceTrigBlock();
    QCOMPARE(block.size(), SDTriggerLayout::kBlockSize);
    QCOMPARE(block.mid(8, 6), QByteArray("\x0A\x0B\x0C\x0D\x0E\x0F", 6));
    // The part of the record that begins at kSdPart is placed in the block at kBlockSdPart, so an
    // offset in the record becomes one in the block by adding the difference of the two starts.
    const quint8 errors = quint8(block[SDTriggerLayout::kBlockSdPart + (SDTriggerLayout::kErrorByte -
                                                                         SDTriggerLayout::kSdPart)]);
    QCOMPARE(bool(errors & SDTriggerLayout::kEmmc), emmc);
    QVERIFY(Log().contains(QStringLiteral("paSendCmd(S, 1, [504 bytes], 504)")));
}

void TestProtocolTriggerRoad::typeChangeBringsBackTheRecord()
{
    // SMBus saved, PMBus saved, back to SMBus: its record returns from the
    // table at the rate the page has now, and the dialog opens on it.
    RunMenu(Family("SMBus"), Family("SMBus").beforeOk, true);
    // A copy, because the PMBus run and the return to SMBus both replace the live record.
    const TrigRecord smbus = m_capture->TriggerRecord();
    RunMenu(Family("PMBus"), Family("PMBus").beforeOk, true);
    QCOMPARE(int(m_capture->TriggerRecord().TrigType), 27);
    // The rate changes while PMBus is the current type, so the SMBus record waiting in the table
    // still has the old rate and must take the new one when it returns.
    m_capture->setSampleRate(100000000);
    // The checks of the dialog stand inside the step. If no dialog opened they would never run,
    // and the test could pass without them; this flag proves that they did.
    bool shown = false;
    const QStringList got = RunMenu(Family("SMBus"), On<SMBus_Trigger>([&](SMBus_Trigger *d) {
                                        shown = true;
                                        QVERIFY(d->PecBox()->isChecked());
                                        QCOMPARE(d->MainProtocols()->currentIndex(), 1);
                                        QCOMPARE(d->EventEditor(0)->CommandList()->currentText(),
                                                 QString("Voltage (09h)"));
                                    }),
                                    true);
    QVERIFY(shown);
    const TrigRecord &back = m_capture->TriggerRecord();
    QCOMPARE(int(back.TrigType), 26);
    QCOMPARE(back.SampleRate, quint64(100000000));
    // The 171 bytes from 328 on are the settings. The rates stand before them in the record, the
    // second one at 232, and differ by now, so they are left out.
    QCOMPARE(ProtocolTriggerFixture::RecordBytes(back, 328, 171), ProtocolTriggerFixture::RecordBytes(smbus, 328, 171));
    QCOMPARE(m_standIn.lastBlock("paSendCmd").mid(137), m_capture->DeviceTrigBlock().mid(137));
    QVERIFY(got.contains("paEnableExtPin(S, 1)"));
}

// Each type keeps its record in the table: HID over I2C, then I2C, then
// HID over I2C again at another rate gives back the HID settings and
// block; the table travels in the page's capture settings.
void TestProtocolTriggerRoad::typeChangeKeepsEachTypesRecord()
{
    const FamilyRoad &hid = Family("HIDoverI2C");
    const FamilyRoad &i2c = Family("I2C");
    RunMenu(hid, hid.beforeOk, true);
    const QByteArray hidBlock = m_capture->DeviceTrigBlock();
    RunMenu(i2c, i2c.beforeOk, true);
    QCOMPARE(m_capture->TriggerRecord().TrigType, 8);
    const QByteArray i2cBlock = m_capture->DeviceTrigBlock();
    // Changed while I2C is the current type, so the HID record has to pick the rate up on its way
    // back from the table. Its block is expected unchanged, as nothing in it depends on the rate.
    m_capture->setSampleRate(50000000);
    RunMenu(hid, On<HIDoverI2C_Trigger>([](HIDoverI2C_Trigger *d) {
                QVERIFY(d->StopBox()->isChecked());
                HIDoverI2C_TrigObjWidget *editor = d->HIDClause()->Event(0)->Editor();
                QCOMPARE(editor->AddressValue()->text(), QString("2A5h"));
                QCOMPARE(editor->Descriptor()->currentIndex(), HIDDescriptorTable::kDescriptorLength);
            }),
            true);
    QCOMPARE(m_capture->TriggerRecord().TrigType, 28);
    QCOMPARE(m_capture->TriggerRecord().SampleRate, quint64(50000000));
    QCOMPARE(m_capture->DeviceTrigBlock(), hidBlock);

    QByteArray bytes;
    {
        // The inner scope ends the writing stream before the same array is read by another one
        // below.
        vXDataStream out(&bytes, QIODevice::WriteOnly);
        QVERIFY(m_capture->WriteCaptureSettings(out, nullptr, true));
    }
    auto reopened = std::make_unique<KDN_LaCapture>(m_page.get(), m_road.timing.get());
    reopened->setVMIndex(m_page->slot);
    {
        vXDataStream in(&bytes, QIODevice::ReadOnly);
        QVERIFY(reopened->ReadCaptureSettings(in, nullptr));
    }
    // Both slots are compared, the type in use and the one put aside, since a page that saved only
    // its current record would lose the other type's settings.
    for (int type : {8, 28}) {
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&reopened->Settings().trigTable.Slot(type)),
                            TrigRecord::kSize),
                 QByteArray(reinterpret_cast<const char *>(&m_capture->Settings().trigTable.Slot(type)),
                            TrigRecord::kSize));
    }
    // The reopened page's I2C trigger sends the block it was left with.
    std::swap(m_capture, reopened);
    // After the swap m_capture, and with it the fixture, holds the reopened capture, so RunMenu
    // works on that one, and the earlier capture lives in the local pointer until the test ends.
    RunMenu(i2c, nullptr, true);
    QCOMPARE(m_capture->DeviceTrigBlock(), i2cBlock);
}

void TestProtocolTriggerRoad::sflashQuickEnvironmentSendsTheDefaultBlock()
{
    QVector<int> channels;
    // Channels 4 to 15 in order, so each of the twelve bytes from offset 8 has a value of its own
    // and two lines exchanged in the block would be noticed.
    for (int k = 0; k < 12; ++k)
        channels << 4 + k;
    m_standIn.clearLog();
    QVERIFY(m_capture->ApplyQuickEnvironment(0, 20, 200000000, 12, &channels, false, 1800, false));
    const QByteArray block = m_capture->DeviceTrigBlock();
    QCOMPARE(block.size(), 484);
    QCOMPARE(block.mid(8, 12), QByteArray("\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F", 12));
    TrigRecord expected{};
    SFlashTriggerRecord::MakeDefaultRecord(expected, channels, 12);
    QCOMPARE(block.mid(48, kProgramSize), PackClauseProgram(expected));
    // The default's timing bytes are zero; event 0 a single-line command.
    QCOMPARE(block.mid(137, 6), QByteArray("\x00\x00\x00\x00\x02\x00", 6));
    QVERIFY(Log().contains(QStringLiteral("paSendCmd(S, 1, [484 bytes], 484)")));
}

// Supplies the program's entry point for this class. The generated moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header; without that
// include the class has no meta-object code to link.
LUMIDEX_TEST_MAIN(TestProtocolTriggerRoad)
#include "TestProtocolTriggerRoad.moc"
