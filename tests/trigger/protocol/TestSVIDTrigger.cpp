// The SVID trigger: the event entries as the editor stores and shows them
// (lists, payload patterns, the not-equal buttons), the error byte, the
// line options and the carried protocol bytes, the block, the default and
// converted records, records no dialog wrote, and the SVID module's packet
// trigger edited by the same object.

#include "ModalDriver.h"
#include "ProtocolTriggerFixture.h"
#include "TestSuites.h"

#include "app/kit/VxSpinBox.h"
#include "protocol/svid/core/cSVIDParam.h"
#include "protocol/svid/ui/SVID_SingleTrigDlg.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/svid/core/SVIDTriggerLayout.h"
#include "trigger/protocol/svid/core/SVIDTriggerRecord.h"
#include "trigger/protocol/svid/ui/SVID_ClauseStruct.h"
#include "trigger/protocol/svid/ui/SVID_SingleTrigEditor.h"
#include "trigger/protocol/svid/ui/SVID_TrigObj.h"
#include "trigger/protocol/svid/ui/SVID_TrigObjWidget.h"
#include "trigger/protocol/svid/ui/SVID_Trigger.h"
#include "trigger/ui/cInputEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <cstring>

using namespace ClauseArea;
using namespace ProtocolTriggerFixture;
namespace L = SVIDTriggerLayout;

namespace {

// Edits SVID triggers through their widgets and compares the stored bytes, the 216-byte device
// block and what a reopened dialog shows. FillSvidEvent() puts texts into an event editor, OK
// turns them into an 8-byte entry of the TrigRecord, and the block is then checked against the
// bytes of that record. Some tests write the record directly instead, to see how a dialog loads
// content it did not save. The last test puts the same editor widget through the packet trigger
// dialog of the SVID module, which stores its entry in a cSVIDParam and needs a registration that
// cleanup() takes back.
constexpr quint64 kRate = 100000000;

TrigRecord SvidRecord(quint64 rate = kRate)
{
    return FreshRecord(L::kTriggerType, rate);
}

// Cuts the 8 bytes of event i out of the record. Byte 0 has ACK, ALERT and AUX; byte 1 the
// address, value in the low half and care in the high half; bytes 2-3 the command and its care;
// 4-5 the master payload and its care; 6-7 the same for the slave. Bit 7 of bytes 2 and 3 holds
// the not-equal flags of command and payload.
QByteArray Entry(const TrigRecord &record, int i)
{
    return RecordBytes(record, L::Entry(i), L::kEntrySize);
}

// What the user sets in one event editor: list items by their text, the
// payload texts, the two not-equal buttons clicked or not.
struct SvidEventTexts
{
    QString address = "XXh Don't care";
    QString command = "XXh Don't care";
    QString alert = "X Don't care";
    QString ack = "X Don't care";
    QString master = "XXh";
    QString slave = "XXh";
    // True stands for one click, which gives "not equal" only if the button starts at "equal", as
    // it does on a fresh record.
    bool notCommand = false;
    bool notPayload = false;
};

void FillSvidEvent(SVID_TrigObjWidget *editor, const SvidEventTexts &t)
{
    // QVERIFY2 returns from the lambda alone. A text without an item marks the test as failed, but
    // the remaining fields are still filled in.
    const auto pick = [](QComboBox *box, const QString &text) {
        const int at = box->findText(text);
        QVERIFY2(at >= 0, qPrintable(text));
        box->setCurrentIndex(at);
    };
    pick(editor->AddressBox(), t.address);
    pick(editor->CommandBox(), t.command);
    pick(editor->AlertBox(), t.alert);
    pick(editor->AckBox(), t.ack);
    editor->MasterPayload()->setText(t.master);
    editor->SlavePayload()->setText(t.slave);
    if (t.notCommand)
        editor->NotCommandButton()->click();
    if (t.notPayload)
        editor->NotPayloadButton()->click();
}

} // namespace

Q_DECLARE_METATYPE(SvidEventTexts)

class TestSVIDTrigger : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls cleanup() after each test function and each data row, passed or failed, so the
    // editor that packetTriggerOfTheModule() registers does not stay behind for a later test.
    void cleanup() { SingleTrigEditors::Register(SVID_SingleTrigDlg::kTriggerKind, nullptr); }

    void eventEntries_data();
    void eventEntries();
    void storedFieldsShowAsCompared_data();
    void storedFieldsShowAsCompared();
    void notEqualButtonsFlipTheirIcons();
    void errorByteOptionsAndCarriedBytes_data();
    void errorByteOptionsAndCarriedBytes();
    void alertOptionRulesTheAlertRows();
    void neverSavedRecordOpensWithDefaults();
    void convertedRecordOpensWithoutDefault();
    void okWithCtrlStoresTheShownProgram();
    void cancelLeavesTheRecord();
    void blockComesFromTheRecord_data();
    void blockComesFromTheRecord();
    void defaultRecordOfAChannelList_data();
    void defaultRecordOfAChannelList();
    void gridLinesFollowTheAuxRow();
    void recordsNoDialogWrote_data();
    void recordsNoDialogWrote();
    void packetTriggerOfTheModule();
};

// The two shown columns differ from the typed payloads where the editor rewrites a pattern: a
// binary one comes back as hex, an empty or refused one as "XXh".
void TestSVIDTrigger::eventEntries_data()
{
    QTest::addColumn<SvidEventTexts>("texts");
    QTest::addColumn<bool>("aux");
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("shownMaster");
    QTest::addColumn<QString>("shownSlave");

    SvidEventTexts t;
    QTest::newRow("all don't care") << t << false << Hex("00 00 00 00 00 00 00 00") << "XXh"
                                    << "XXh";
    t.address = "0Fh All Call";
    t.command = "05h SetRegADR";
    t.ack = "2 ACK";
    // Address 0Fh with its care in the high half is FFh. ACK is value 2 in bits 0-1 with care 0Ch
    // in bits 2-3, together 0Eh.
    QTest::newRow("all call, SetRegADR, ACK") << t << false << Hex("0E FF 05 1F 00 00 00 00") << "XXh"
                                              << "XXh";
    // The struct is reused from row to row, so it goes back to "don't care" here; otherwise the
    // address and ACK above would leak into the next row.
    t = SvidEventTexts();
    t.command = "01h SetVID-Fast";
    t.notCommand = true;
    QTest::newRow("command not SetVID-Fast") << t << false << Hex("00 00 81 1F 00 00 00 00") << "XXh"
                                             << "XXh";
    t = SvidEventTexts();
    t.master = "A5h";
    t.notPayload = true;
    // The payload flag is bit 7 of the command care byte, so byte 3 is 80h although no command is
    // compared.
    QTest::newRow("payload not A5h") << t << false << Hex("00 00 00 80 A5 FF 00 00") << "A5h"
                                     << "XXh";
    t = SvidEventTexts();
    t.master = "AXh";
    t.slave = "10100101b";
    // An X in a hex pattern leaves four bits out of the comparison: AXh is value A0h with care
    // F0h. The binary 10100101b is A5h with the full care FFh.
    QTest::newRow("AXh and a binary slave") << t << false << Hex("00 00 00 00 A0 F0 A5 FF") << "AXh"
                                            << "A5h";
    t = SvidEventTexts();
    t.master = "XXh";
    t.slave = "";
    QTest::newRow("emptied slave: don't care") << t << false << Hex("00 00 00 00 00 00 00 00") << "XXh"
                                               << "XXh";
    t.master = "1X0Zb";
    t.slave = "0Eh";
    // The Z is neither a binary digit nor an X. The whole pattern then counts as "don't care"; its
    // readable part is not used.
    QTest::newRow("refused master: don't care") << t << false << Hex("00 00 00 00 00 00 0E FF") << "XXh"
                                                << "0Eh";
    t = SvidEventTexts();
    t.alert = "0 Low";
    t.address = "0Eh";
    t.command = "1Fh";
    QTest::newRow("ALERT low, address 0Eh, vendor command")
        << t << false << Hex("20 FE 1F 1F 00 00 00 00") << "XXh"
        << "XXh";
    // With AUX in use every event asks for AUX high.
    t = SvidEventTexts();
    t.ack = "3 Reject";
    // ACK 3 with its care is 0Fh and AUX high with its care adds C0h, which makes CFh.
    QTest::newRow("AUX in use") << t << true << Hex("CF 00 00 00 00 00 00 00") << "XXh"
                                << "XXh";
}

// The first dialog goes out of scope before the second is opened, so what the second shows can
// come from the record alone. The two buttons are compared as flags, the other fields as texts.
void TestSVIDTrigger::eventEntries()
{
    QFETCH(SvidEventTexts, texts);
    QFETCH(bool, aux);
    QFETCH(QByteArray, entry);
    QFETCH(QString, shownMaster);
    QFETCH(QString, shownSlave);

    TrigRecord record = SvidRecord();
    {
        SVID_Trigger dialog(&record, 0, 16);
        if (aux)
            dialog.AuxBox()->click();
        FillSvidEvent(dialog.SvidClause()->Event(7)->Editor(), texts);
        dialog.OkButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QCOMPARE(Entry(record, 7).toHex(' '), entry.toHex(' '));
    SVID_Trigger again(&record, 0, 16);
    // Event 7 is the last entry: block 208-215.
    QCOMPARE(again.BuildDeviceBlock().mid(208, 8).toHex(' '), entry.toHex(' '));
    SVID_TrigObjWidget *editor = again.SvidClause()->Event(7)->Editor();
    QCOMPARE(editor->AddressBox()->currentText(), texts.address);
    QCOMPARE(editor->CommandBox()->currentText(), texts.command);
    QCOMPARE(editor->AlertBox()->currentText(), texts.alert);
    QCOMPARE(editor->AckBox()->currentText(), texts.ack);
    QCOMPARE(editor->MasterPayload()->text(), shownMaster);
    QCOMPARE(editor->SlavePayload()->text(), shownSlave);
    QCOMPARE(editor->CommandNotEqual(), texts.notCommand);
    QCOMPARE(editor->PayloadNotEqual(), texts.notPayload);
}

// Rows give an entry, the address and ACK texts it must show, and the entry after OK. In the
// first, 06h is ACK value 2 with one of its two care bits; that is enough to show "2 ACK", and the
// save makes it 0Eh.
void TestSVIDTrigger::storedFieldsShowAsCompared_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("ack");
    QTest::addColumn<QByteArray>("saved");
    // A care of some bits shows the field compared; a save writes them all.
    QTest::newRow("ACK care 01") << Hex("06 00 00 00 00 00 00 00") << "XXh Don't care"
                                 << "2 ACK" << Hex("0E 00 00 00 00 00 00 00");
    QTest::newRow("address care 0, value 5") << Hex("00 05 00 00 00 00 00 00") << "XXh Don't care"
                                             << "X Don't care" << Hex("00 00 00 00 00 00 00 00");
    // The care 8h covers one of the four address bits, yet the address shows as compared, and 8Fh
    // is saved as FFh.
    QTest::newRow("address 15, care 1000b") << Hex("00 8F 00 00 00 00 00 00") << "0Fh All Call"
                                            << "X Don't care" << Hex("00 FF 00 00 00 00 00 00");
    // AUX stored high with the option off: the save follows the option.
    QTest::newRow("AUX stored, option off") << Hex("C0 00 00 00 00 00 00 00") << "XXh Don't care"
                                            << "X Don't care" << Hex("00 00 00 00 00 00 00 00");
}

// The entry is put into a filled default record, because a never saved record opens with defaults
// and the stored entry would not be shown.
void TestSVIDTrigger::storedFieldsShowAsCompared()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, address);
    QFETCH(QString, ack);
    QFETCH(QByteArray, saved);
    TrigRecord record = SvidRecord();
    SVIDTriggerRecord::MakeDefaultRecord(record, {0, 1, 2, 3});
    record.SampleRate = kRate;
    std::memcpy(Bytes(record) + L::Entry(0), stored.constData(), size_t(stored.size()));
    Bytes(record)[kEventEnable] = 1;
    SVID_Trigger dialog(&record, 0, 16);
    SVID_TrigObjWidget *editor = dialog.SvidClause()->Event(0)->Editor();
    QCOMPARE(editor->AddressBox()->currentText(), address);
    QCOMPARE(editor->AckBox()->currentText(), ack);
    dialog.OkButton()->click();
    QCOMPARE(Entry(record, 0).toHex(' '), saved.toHex(' '));
}

void TestSVIDTrigger::notEqualButtonsFlipTheirIcons()
{
    TrigRecord record = SvidRecord();
    SVID_Trigger dialog(&record, 0, 16);
    SVID_TrigObjWidget *editor = dialog.SvidClause()->Event(2)->Editor();
    QToolButton *command = editor->NotCommandButton();
    QToolButton *payload = editor->NotPayloadButton();
    QCOMPARE(SVID_TrigObjWidget::IconPath(command), QString(":image/res/RVO_EQU"));
    command->click();
    QCOMPARE(SVID_TrigObjWidget::IconPath(command), QString(":image/res/RVO_NEQ"));
    QCOMPARE(SVID_TrigObjWidget::IconPath(payload), QString(":image/res/RVO_EQU"));
    command->click();
    QCOMPARE(SVID_TrigObjWidget::IconPath(command), QString(":image/res/RVO_EQU"));
    command->click();
    payload->click();
    dialog.OkButton()->click();
    // Neither a command nor a payload is chosen, yet both flags are kept: the two bytes hold bit 7
    // alone, with no command value and no command care.
    QCOMPARE(int(Bytes(record)[L::Entry(2) + L::kEntryCommand]), 0x80);
    QCOMPARE(int(Bytes(record)[L::Entry(2) + L::kEntryCommandCare]), 0x80);
    // Default clears both.
    SVID_Trigger again(&record, 0, 16);
    SVID_TrigObjWidget *shown = again.SvidClause()->Event(2)->Editor();
    QCOMPARE(SVID_TrigObjWidget::IconPath(shown->NotPayloadButton()), QString(":image/res/RVO_NEQ"));
    again.DefaultButton()->click();
    QCOMPARE(SVID_TrigObjWidget::IconPath(shown->NotCommandButton()), QString(":image/res/RVO_EQU"));
    QCOMPARE(SVID_TrigObjWidget::IconPath(shown->NotPayloadButton()), QString(":image/res/RVO_EQU"));
}

// The fifteen bytes are the error byte and fields of 4, 2, 4, 2 and 2 bytes. The error byte is
// 80h, plus 02h for parity, and takes nothing over from the loaded 7Fh. The last row shows what is
// carried: 5566 at record bytes 350-351 and BBCC at 356-357; the other fields get their fixed
// content.
void TestSVIDTrigger::errorByteOptionsAndCarriedBytes_data()
{
    QTest::addColumn<bool>("parity");
    QTest::addColumn<bool>("alert");
    QTest::addColumn<bool>("aux");
    QTest::addColumn<QByteArray>("loaded");   // 345-359 before
    QTest::addColumn<QByteArray>("expected"); // 345-359 after OK
    const QByteArray zero(15, '\0');
    QTest::newRow("parity error") << true << true << false << zero
                                  << Hex("82 0000FFFF 0000 0000FFFF 0000 0000");
    QTest::newRow("no parity error") << false << true << false << zero
                                     << Hex("80 0000FFFF 0000 0000FFFF 0000 0000");
    // Bytes 4-5 and 10-11 have no control: a save keeps them.
    QTest::newRow("carried bytes kept, fixed ones rewritten")
        << false << false << true << Hex("7F 1122 3344 5566 7788 99AA BBCC DDEE")
        << Hex("80 0000FFFF 5566 0000FFFF BBCC 0000");
}

void TestSVIDTrigger::errorByteOptionsAndCarriedBytes()
{
    QFETCH(bool, parity);
    QFETCH(bool, alert);
    QFETCH(bool, aux);
    QFETCH(QByteArray, loaded);
    QFETCH(QByteArray, expected);
    TrigRecord record = SvidRecord();
    SVIDTriggerRecord::MakeDefaultRecord(record, {0, 1, 2, 3});
    record.SampleRate = kRate;
    std::memcpy(Bytes(record) + L::kErrorByte, loaded.constData(), 15);
    {
        SVID_Trigger dialog(&record, 0, 16);
        dialog.ParityBox()->setChecked(parity);
        // click() toggles, so it may be used only where the box differs from the row. Unlike
        // setChecked() it also emits clicked(), as a user's click does.
        if (dialog.AlertBox()->isChecked() != alert)
            dialog.AlertBox()->click();
        if (dialog.AuxBox()->isChecked() != aux)
            dialog.AuxBox()->click();
        dialog.OkButton()->click();
    }
    QCOMPARE(RecordBytes(record, L::kErrorByte, 15).toHex(' '), expected.toHex(' '));
    QCOMPARE(int(Bytes(record)[L::kAlertOption]), alert ? 1 : 0);
    QCOMPARE(int(Bytes(record)[L::kAuxOption]), aux ? 1 : 0);
    QCOMPARE(record.CodeWord, L::kCodeWord);
    SVID_Trigger again(&record, 0, 16);
    QCOMPARE(again.BuildDeviceBlock().mid(137, 15).toHex(' '), expected.toHex(' '));
    QCOMPARE(again.ParityBox()->isChecked(), parity);
    QCOMPARE(again.AlertBox()->isChecked(), alert);
    QCOMPARE(again.AuxBox()->isChecked(), aux);
    QCOMPARE(again.ChannelBox(L::Alert)->isEnabled(), alert);
    QCOMPARE(again.ChannelBox(L::Aux)->isEnabled(), aux);
    SVID_TrigObjWidget *editor = again.SvidClause()->Event(4)->Editor();
    QCOMPARE(editor->AlertBox()->isEnabled(), alert);
    QCOMPARE(editor->AuxBox()->isEnabled(), aux);
    // isVisibleTo() tells whether the box would show if the editor did, so it gives an answer for
    // a dialog that was never put on screen. The row must stay hidden even when AUX is in use and
    // the box is enabled.
    QVERIFY(!editor->AuxBox()->isVisibleTo(editor));
}

// Establishes when ALERT values are lost: as the option is switched off, and not as it is switched
// on again.
void TestSVIDTrigger::alertOptionRulesTheAlertRows()
{
    TrigRecord record = SvidRecord();
    SVID_Trigger dialog(&record, 0, 16);
    QVERIFY(dialog.AlertBox()->isChecked());
    for (int i = 0; i < 8; ++i)
        dialog.SvidClause()->Event(i)->Editor()->AlertBox()->setCurrentIndex(2);
    dialog.AlertBox()->click();
    QVERIFY(!dialog.ChannelBox(L::Alert)->isEnabled());
    for (int i = 0; i < 8; ++i) {
        SVID_TrigObjWidget *editor = dialog.SvidClause()->Event(i)->Editor();
        QCOMPARE(editor->AlertBox()->currentText(), QString("X Don't care"));
        QVERIFY(!editor->AlertBox()->isEnabled());
        QVERIFY(!editor->AlertLabel()->isEnabled());
    }
    // A disabled list can still be set from code. The value set while the option is off must be
    // there after it is switched on, which shows that switching on resets nothing.
    dialog.SvidClause()->Event(1)->Editor()->AlertBox()->setCurrentIndex(1);
    dialog.AlertBox()->click();
    QVERIFY(dialog.ChannelBox(L::Alert)->isEnabled());
    SVID_TrigObjWidget *editor = dialog.SvidClause()->Event(1)->Editor();
    QVERIFY(editor->AlertBox()->isEnabled());
    QCOMPARE(editor->AlertBox()->currentText(), QString("0 Low"));
    dialog.AlertBox()->click();
    dialog.OkButton()->click();
    // Saved without ALERT: reopened, the rows stay off.
    SVID_Trigger again(&record, 0, 16);
    QVERIFY(!again.ChannelBox(L::Alert)->isEnabled());
    QVERIFY(!again.SvidClause()->Event(1)->Editor()->AlertBox()->isEnabled());
    QCOMPARE(Entry(record, 1).toHex(' '), QByteArray(8, '\0').toHex(' '));
}

// Plants a parity bit at 345, which the defaults must override, and 5Ah at byte 700, outside the
// areas a save writes, which must end as 0. The eight bytes at 40 have to survive the save.
void TestSVIDTrigger::neverSavedRecordOpensWithDefaults()
{
    TrigRecord record = SvidRecord();
    WriteU64(Bytes(record) + 40, 0x1122334455667788ull);
    Bytes(record)[700] = 0x5A;
    Bytes(record)[345] = 0x02;
    SVID_Trigger dialog(&record, 0, 16);
    for (int k = 0; k < 4; ++k)
        QCOMPARE(dialog.ChannelBox(k)->value(), k);
    QVERIFY(dialog.AlertBox()->isChecked());
    QVERIFY(dialog.ChannelBox(L::Alert)->isEnabled());
    QVERIFY(!dialog.AuxBox()->isChecked());
    QVERIFY(!dialog.ChannelBox(L::Aux)->isEnabled());
    QVERIFY(!dialog.ParityBox()->isChecked());
    QCOMPARE(dialog.BoxCount(), 1);
    SVID_TrigObjWidget *editor = dialog.SvidClause()->Event(3)->Editor();
    QCOMPARE(editor->MasterPayload()->text(), QString("XXh"));
    QCOMPARE(editor->SlavePayload()->text(), QString("XXh"));
    QVERIFY(editor->AlertBox()->isEnabled());
    dialog.OkButton()->click();

    const quint8 *b = Bytes(record);
    QCOMPARE(record.CodeWord, L::kCodeWord);
    QVERIFY(record.Flags & TrigRecord::kFilled);
    QCOMPARE(record.TrigType, L::kTriggerType);
    QCOMPARE(ReadU64(b + 40), 0x1122334455667788ull);
    QCOMPARE(ReadU64(b + 232), kRate);
    QCOMPARE(RecordBytes(record, 329, 16), Hex("00000000 01000000 02000000 03000000"));
    QCOMPARE(int(b[112]), 1);
    QCOMPARE(int(b[121]), 0);
    // Bytes from 48 on that lie outside the three written areas must be zero, and the failure
    // message names the index that is not. The last area ends at 424, which is 360 plus eight
    // entries of 8 bytes.
    for (int i = 48; i < TrigRecord::kSize; ++i) {
        const bool written = i < 128 || (i >= 230 && i < 328) || (i >= 329 && i < 424);
        if (!written)
            QVERIFY2(b[i] == 0, qPrintable(QString::number(i)));
    }
}

// Tells a converted page from a never saved record. Here the zeros are shown as they stand, with
// the channels all 0 and ALERT off, where a never saved record would show channels 0-3 and ALERT
// on.
void TestSVIDTrigger::convertedRecordOpensWithoutDefault()
{
    // A page converted from an SVID capture: zero but the type and flags
    // bits 0-1.
    TrigRecord record;
    ProtocolTriggerRecord::Build(&record, 1780, QByteArray(576, '\0'));
    QCOMPARE(record.TrigType, L::kTriggerType);
    QCOMPARE(record.Flags & 3u, 3u);
    const QByteArray before = Image(record);
    SVID_Trigger dialog(&record, 0, 16);
    for (int k = 0; k < 4; ++k)
        QCOMPARE(dialog.ChannelBox(k)->value(), 0);
    QVERIFY(!dialog.AlertBox()->isChecked());
    QVERIFY(!dialog.AuxBox()->isChecked());
    QVERIFY(!dialog.ParityBox()->isChecked());
    QVERIFY(!dialog.ChannelBox(L::Alert)->isEnabled());
    QVERIFY(!dialog.ChannelBox(L::Aux)->isEnabled());
    QCOMPARE(Image(record), before);
    // Both calls get the record by pointer and could fill it in. For a converted page they must
    // leave it byte for byte as it was.
    dialog.FillFromProtocolSetting(&record, ProtocolTriggerRecord::Setup());
    dialog.MakeRateDefaultRecord(&record, 1);
    QCOMPARE(Image(record), before);
}

// Makes the same edit in two records, then presses OK plainly for one and with Ctrl held for the
// other. Bytes 48-327 must agree, and the added state must be there on reopening.
void TestSVIDTrigger::okWithCtrlStoresTheShownProgram()
{
    TrigRecord plain = SvidRecord();
    TrigRecord ctrl = SvidRecord();
    for (TrigRecord *record : {&plain, &ctrl}) {
        SVID_Trigger dialog(record, 0, 16);
        dialog.OnBnClickedBnAddstate();
        // mouseClick() can pass a modifier key with the click, which QAbstractButton::click()
        // cannot.
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton,
                          record == &ctrl ? Qt::ControlModifier : Qt::NoModifier);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QCOMPARE(RecordBytes(ctrl, 48, 280).toHex(' '), RecordBytes(plain, 48, 280).toHex(' '));
    SVID_Trigger reopened(&ctrl, 0, 16);
    QCOMPARE(reopened.BoxCount(), 2);
}

// Leaves two options, a channel, a payload and an added state unsaved. The image predates the
// dialog, so a write made while opening it would be caught too.
void TestSVIDTrigger::cancelLeavesTheRecord()
{
    TrigRecord record = DamagedRecord(L::kTriggerType, kRate, -1, TrigRecord::kSize, 23);
    const QByteArray before = Image(record);
    SVID_Trigger dialog(&record, 0, 16);
    dialog.ParityBox()->click();
    dialog.AuxBox()->click();
    dialog.ChannelBox(0)->setValue(9);
    dialog.SvidClause()->Event(0)->Editor()->MasterPayload()->setText("12h");
    dialog.OnBnClickedBnAddstate();
    dialog.CancelButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(Image(record), before);
}

// High rate takes 4 off a stored channel: 9 gives 05, while 0-3 fall below the range and give FFh.
// At normal rate 0-3 pass as they are, 255, -1 and 33 give FFh, and 40 gives 24h, which is 36.
void TestSVIDTrigger::blockComesFromTheRecord_data()
{
    QTest::addColumn<QList<int>>("channels");
    QTest::addColumn<bool>("highRate");
    QTest::addColumn<QByteArray>("bytes"); // block 8-11
    QTest::newRow("0-3") << QList<int>{0, 1, 2, 3} << false << Hex("00 01 02 03");
    QTest::newRow("0-3 at high rate") << QList<int>{0, 1, 2, 3} << true << Hex("FF FF FF FF");
    QTest::newRow("9 at high rate") << QList<int>{9, 4, 5, 6} << true << Hex("05 00 01 02");
    QTest::newRow("words beyond the channels") << QList<int>{255, -1, 33, 40} << false << Hex("FF FF FF 24");
}

// Builds the block of a dialog that is neither shown nor edited. The record has damaged content,
// so the copied parts are compared with the record itself and not with fixed bytes.
void TestSVIDTrigger::blockComesFromTheRecord()
{
    QFETCH(QList<int>, channels);
    QFETCH(bool, highRate);
    QFETCH(QByteArray, bytes);
    TrigRecord record = DamagedRecord(L::kTriggerType, kRate, -1, TrigRecord::kSize, 780);
    for (int k = 0; k < 4; ++k)
        SVIDTriggerRecord::SetChannel(record, k, channels[k]);
    const QByteArray before = Image(record);
    SVID_Trigger hidden(&record, 0, 0);
    hidden.SetHighRateMode(highRate);
    QCOMPARE(hidden.GetDeviceBlockSize(), 216);
    const QByteArray block = hidden.BuildDeviceBlock();
    QCOMPARE(Image(record), before);
    QCOMPARE(block, SVIDTriggerRecord::BuildDeviceBlock(record, highRate));
    QCOMPARE(block.size(), 216);
    QCOMPARE(block.left(8), QByteArray(8, '\0'));
    QCOMPARE(block.mid(8, 4).toHex(' '), bytes.toHex(' '));
    QCOMPARE(block.mid(12, 36), QByteArray(36, '\0'));
    QCOMPARE(block.mid(137, 15), RecordBytes(record, 345, 15));
    // The eight entries go from record byte 360 to block byte 152 unchanged, without the clean-up
    // of cares that a save does.
    QCOMPARE(block.mid(152, 64), RecordBytes(record, 360, 64));
    QVERIFY(!hidden.UsesExtPin());
    QCOMPARE(hidden.GetTrigChannel(), 0);
    QVERIFY(hidden.GetChannelLabels().isEmpty());
    SVID_ClauseStruct *clause = hidden.SvidClause();
    QCOMPARE(clause->GetResourceValue(4), -1);
    QCOMPARE(clause->GetResourceValue(-1), -1);
    const QByteArray copy = RecordBytes(record, 0, TrigRecord::kSize);
    // Index 4 is outside the four signals and writes nothing, so signal 3 still reads as the
    // stored word, even one like 40 that the channel box could not show. The last check proves
    // that the clause changed its own copy and not the record.
    clause->SetResourceValue(4, 7);
    QCOMPARE(clause->GetResourceValue(3), channels[3]);
    clause->SetResourceValue(3, 7);
    QCOMPARE(clause->GetResourceValue(3), 7);
    QCOMPARE(SVIDTriggerRecord::Channel(record, 4), -1);
    SVIDTriggerRecord::SetChannel(record, 4, 1);
    QCOMPARE(RecordBytes(record, 0, TrigRecord::kSize), copy);
}

// The signals take the first four channels of the list. A fifth, 9 here, is dropped, and signals
// without a channel get 0.
void TestSVIDTrigger::defaultRecordOfAChannelList_data()
{
    QTest::addColumn<QVector<int>>("channels");
    QTest::addColumn<QByteArray>("words");
    QTest::newRow("two channels") << QVector<int>{3, 4} << Hex("03000000 04000000 00000000 00000000");
    QTest::newRow("five channels") << QVector<int>{5, 6, 7, 8, 9}
                                   << Hex("05000000 06000000 07000000 08000000");
    QTest::newRow("none") << QVector<int>{} << QByteArray(16, '\0');
}

void TestSVIDTrigger::defaultRecordOfAChannelList()
{
    QFETCH(QVector<int>, channels);
    QFETCH(QByteArray, words);
    TrigRecord record = DamagedRecord(L::kTriggerType, kRate, 0xFF, TrigRecord::kSize, 1);
    SVID_Trigger dialog(&record, 0, 16);
    dialog.MakeDefaultRecord(&record, channels, channels.size());
    const quint8 *b = Bytes(record);
    QCOMPARE(ReadU32(b), L::kHeadWord);
    QCOMPARE(record.Flags, TrigRecord::kFilled);
    QCOMPARE(int(b[112]), 1);
    QCOMPARE(int(b[121]), 0);
    QCOMPARE(RecordBytes(record, 329, 16).toHex(' '), words.toHex(' '));
    QCOMPARE(ReadU32(b + 48), 0x80000001u);
    for (int w = 1; w < 16; ++w)
        QCOMPARE(ReadU32(b + 48 + 4 * w), 0xFFFFFFFFu);
    QCOMPARE(RecordBytes(record, 240, 12).toHex(' '), Hex("000000 01 01 0002 00 00 00 01 00").toHex(' '));
    int others = 0;
    // Leaves out the areas compared above and adds up the rest, which is 0 only if all those bytes
    // are. The error byte at 345 is part of the rest, so a default record has 00h there and the
    // fixed 80h comes with a save.
    for (int i = 8; i < TrigRecord::kSize; ++i) {
        if (!(i >= 48 && i < 112) && i != 112 && !(i >= 240 && i < 252) && !(i >= 329 && i < 345))
            others += b[i];
    }
    QCOMPARE(others, 0);
    // The default record's block: event 0 fires the trigger.
    const QByteArray block = SVIDTriggerRecord::BuildDeviceBlock(record, false);
    QCOMPARE(block.mid(48, 5).toHex(' '), Hex("000000 01 00").toHex(' '));
}

void TestSVIDTrigger::gridLinesFollowTheAuxRow()
{
    SVID_TrigObj object(0, 0);
    SVID_TrigObjWidget *editor = object.Editor();
    editor->resize(330, 372);
    // The editor is never shown, so its layout has to be activated by hand. Without that the rows
    // would not yet have the positions that belong to the size just set.
    editor->layout()->activate();
    const QVector<int> five = editor->RowLines();
    QCOMPARE(five.size(), 5);
    for (int k = 1; k < five.size(); ++k)
        QVERIFY(five[k] > five[k - 1]);
    object.HideAuxOption();
    QVERIFY(editor->AuxHidden());
    // Without the AUX row the last line goes, and the four lines above must stay where they were.
    QCOMPARE(editor->RowLines(), five.mid(0, 4));
}

void TestSVIDTrigger::recordsNoDialogWrote_data()
{
    AddDamagedRecordRows();
}

// Opening and building the block may not change the damaged record, and the channel boxes must
// show 0-15 whatever the stored words are. OK then has to write regular entries.
void TestSVIDTrigger::recordsNoDialogWrote()
{
    QFETCH(int, fill);
    QFETCH(int, cut);
    TrigRecord record = DamagedRecord(L::kTriggerType, kRate, fill, cut, 5);
    const QByteArray before = Image(record);
    SVID_Trigger dialog(&record, 0, 16);
    QCOMPARE(dialog.BuildDeviceBlock().size(), 216);
    QCOMPARE(Image(record), before);
    for (int k = 0; k < 4; ++k)
        QVERIFY(dialog.ChannelBox(k)->value() >= 0 && dialog.ChannelBox(k)->value() <= 15);
    dialog.OkButton()->click();
    const quint8 *b = Bytes(record);
    QCOMPARE(record.CodeWord, L::kCodeWord);
    QCOMPARE(int(b[L::kErrorByte] & ~L::kParityError), 0x80);
    QVERIFY(b[L::kAlertOption] <= 1 && b[L::kAuxOption] <= 1);
    for (int i = 0; i < 8; ++i) {
        // The masks below are the ACK care in byte 0, the address care in byte 1 and the five
        // command care bits in byte 3. The payload cares are not held to this rule, because a
        // pattern such as AXh is saved with care F0h.
        const quint8 *e = b + L::Entry(i);
        // The saved cares are all or nothing.
        QVERIFY((e[0] & 0x0C) == 0 || (e[0] & 0x0C) == 0x0C);
        QVERIFY((e[1] & 0xF0) == 0 || (e[1] & 0xF0) == 0xF0);
        QVERIFY((e[3] & 0x1F) == 0 || (e[3] & 0x1F) == 0x1F);
        // Bits 5 and 6 lie between the five command bits and the not-equal flag in bit 7. A save
        // clears them in both bytes.
        QCOMPARE(int(e[2] & 0x60), 0);
        QCOMPARE(int(e[3] & 0x60), 0);
    }
}

// Runs the editor in the module's own dialog, first with OK, which must store the entry, then with
// Cancel, which must not. The 8 bytes have the same form as an entry of the trigger record.
void TestSVIDTrigger::packetTriggerOfTheModule()
{
    SVID_SingleTrigEditor::Register();
    QVERIFY(SVID_SingleTrigDlg::Available());
    cSVIDParam param;
    const QByteArray fresh(reinterpret_cast<const char *>(param.TrigEntry()), 8);
    // Never edited: the editor opens at its defaults, the AUX row hidden
    // and ALERT off (the page never sets the line options).
    onNextModalOf<SVID_SingleTrigDlg>([](SVID_SingleTrigDlg *d) {
        auto *editor = d->findChild<SVID_TrigObjWidget *>();
        QVERIFY(editor);
        QVERIFY(editor->AuxHidden());
        QVERIFY(!editor->AlertBox()->isEnabled());
        QCOMPARE(editor->MasterPayload()->text(), QString("XXh"));
        // findData() looks for the code kept with the item, so the index of the item does not
        // matter. Data 2 is the address that shows as "02h" in the second dialog.
        editor->AddressBox()->setCurrentIndex(editor->AddressBox()->findData(2));
        editor->CommandBox()->setCurrentIndex(editor->CommandBox()->findData(1));
        editor->AckBox()->setCurrentIndex(editor->AckBox()->findData(2));
        editor->MasterPayload()->setText("A5h");
        d->findChild<QPushButton *>("bnOK")->click();
    });
    // Does not return until the dialog is closed, so the handler that fills it in and presses OK
    // has to be set up first.
    QVERIFY(SVID_SingleTrigDlg::EditParam(&param, nullptr));
    QVERIFY(param.PacketEdited());
    const QByteArray stored(reinterpret_cast<const char *>(param.TrigEntry()), 8);
    // Address 2 with its care is F2h, command 1 has care 1Fh, and ACK 2 with its care is 0Eh. Byte
    // 0 has no ALERT or AUX bits, as neither option is in use here.
    QCOMPARE(stored.toHex(' '), Hex("0E F2 01 1F A5 FF 00 00").toHex(' '));

    // Edited before: the stored entry shows; Cancel keeps it.
    onNextModalOf<SVID_SingleTrigDlg>([](SVID_SingleTrigDlg *d) {
        auto *editor = d->findChild<SVID_TrigObjWidget *>();
        QCOMPARE(editor->AddressBox()->currentText(), QString("02h"));
        QCOMPARE(editor->CommandBox()->currentText(), QString("01h SetVID-Fast"));
        QCOMPARE(editor->MasterPayload()->text(), QString("A5h"));
        editor->MasterPayload()->setText("00h");
        d->findChild<QPushButton *>("bnCancel")->click();
    });
    // Cancel makes the call return false, and the 00h typed in the handler must not reach the
    // parameter.
    QVERIFY(!SVID_SingleTrigDlg::EditParam(&param, nullptr));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(param.TrigEntry()), 8), stored);
    Q_UNUSED(fresh);
}

LUMIDEX_TEST_MAIN(TestSVIDTrigger)
#include "TestSVIDTrigger.moc"
