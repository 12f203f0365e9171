// The SMBus trigger and its PMBus variant: event entries as the editors
// store them (address with R/W, command from a typed edit or a list,
// PMBus's extended command, right-aligned data at fixed offsets), the
// command lists and their keep rule, the dialogs' defaults, port and PEC
// choices, Cancel, the block from the record alone, and stored records no
// dialog of this program wrote.

#include "ProtocolTriggerFixture.h"
#include "TestSuites.h"

#include "app/kit/VxSpinBox.h"
#include "app/kit/cEditValueChecker.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/i2c/core/I2CTriggerRecord.h"
#include "trigger/protocol/pmbus/ui/PMBus_ClauseStruct.h"
#include "trigger/protocol/pmbus/ui/PMBus_Trigger.h"
#include "trigger/protocol/smbus/core/SMBusCommandLists.h"
#include "trigger/protocol/smbus/core/SMBusTriggerRecord.h"
#include "trigger/protocol/smbus/ui/SMBus_ClauseStruct.h"
#include "trigger/protocol/smbus/ui/SMBus_TrigObjWidget.h"
#include "trigger/protocol/smbus/ui/SMBus_Trigger.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QtTest>

#include <cstring>
#include <memory>

using namespace ClauseArea;
using ProtocolTriggerFixture::Hex;

namespace {

// FreshRecord passes this on as the record's sample rate; freshRecordOpensWithDefaults expects the
// same number at offset 232 after OK.
constexpr quint64 kRate = 100000000;

// Without an argument this makes an SMBus record; the PMBus tests pass kPMBusType. Tests that want
// the dialog to read planted bytes set kFilled themselves. Without that flag the PMBus dialog
// opens on clock channel 0 even where the record names 7.
TrigRecord FreshRecord(int type = SMBusTriggerRecord::kType)
{
    return ProtocolTriggerFixture::FreshRecord(type, kRate);
}

// Byte 0 of an entry holds the mode in bits 0 and 1 (1 no command, 2 command, 3 extended command)
// and the fixed-offset flag in bit 7. Bytes 1 to 3 are the address with R/W, the command and the
// extended command, and bytes 4 to 6 are their care masks. Byte 7 packs their acknowledges, byte 8
// is offset plus number of data fields. Bytes 9 to 12 are the data, 13 to 16 the data mask, and
// byte 17 the data acknowledges.
QByteArray Entry(const TrigRecord &record, int i)
{
    // Entries lie back to back, so event 3 starts 3 * 18 = 54 bytes past kEntries. The index is
    // not checked here; callers keep it within the eight events.
    return ProtocolTriggerFixture::RecordBytes(record, I2CTriggerRecord::kEntries + 18 * i, 18);
}

// The text colour is the mark the user sees for a rejected value, so the test asks the palette.
// Call it after the text has been set.
bool IsRed(QLineEdit *edit)
{
    return edit->palette().color(QPalette::Text) == cEditValueChecker::InvalidColor();
}

// The editor fields a row sets: address, R/W, its acknowledge, the
// command, its acknowledge, the four data bytes with their acknowledges
// and the offset (-1: any).
struct EditorInput
{
    // The defaults equal an editor's reset state, so a row names just the fields it changes. "XXh"
    // is don't care: it is stored as value 0 under mask 0.
    QString address = QStringLiteral("XXh");
    // Index 0 is "---" (either direction), 1 is Read and 2 is Write. In the acknowledge fields 0
    // is no condition, 1 is ACK and 2 is NACK.
    int status = 0;
    int addressAck = 0;
    QString command = QStringLiteral("XXh");
    int commandAck = 0;
    // Keep four strings here and four numbers in dataAcks: Fill indexes both lists from 0 to 3
    // without looking at their size.
    QStringList data{"XXh", "XXh", "XXh", "XXh"};
    QList<int> dataAcks{0, 0, 0, 0};
    int offset = -1;
};

// Types into the command edit, not the command list, so the dialog has to be on plain SMBus, where
// a fresh record opens. The editor must also still be at "any offset" when a row gives a fixed
// one.
void Fill(SMBus_TrigObjWidget *editor, const EditorInput &in)
{
    editor->AddressValue()->setText(in.address);
    editor->AddressStatus()->setCurrentIndex(in.status);
    editor->AddressAck()->setCurrentIndex(in.addressAck);
    editor->CommandValue()->setText(in.command);
    editor->CommandAck()->setCurrentIndex(in.commandAck);
    for (int k = 0; k < 4; ++k) {
        editor->DataValue(k)->setText(in.data[k]);
        editor->DataAck(k)->setCurrentIndex(in.dataAcks[k]);
    }
    if (in.offset >= 0) {
        // click() emits the clicked signal as a user's press does, whereas setChecked() would not.
        editor->FixedOffset()->click();
        // The spin box clamps what it is given: 255 becomes 251, which the last row of
        // typedEntries_data relies on.
        editor->Offset()->setValue(in.offset);
    }
}

} // namespace

// QTest::addColumn and QFETCH pass EditorInput through the meta-type system. The macro must stand
// at global scope, after the struct and before the first use as a column type.
Q_DECLARE_METATYPE(EditorInput)

class TestSMBusTrigger : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a slot named x_data first and then calls x once per row. The two must agree on
    // column names and types, or QFETCH fails.
    void typedEntries_data();
    void typedEntries();
    void addressIsSevenBits_data();
    void addressIsSevenBits();
    void commandLists_data();
    void commandLists();
    void listChoiceComesBack();
    void listChoiceKeptAcrossLists();
    void storedChoiceBeyondItsList_data();
    void storedChoiceBeyondItsList();
    void storedOffsetAboveTheBox_data();
    void storedOffsetAboveTheBox();
    void freshRecordOpensWithDefaults();
    void portRecordKeepsItsChoice();
    void cancelLeavesTheRecord_data();
    void cancelLeavesTheRecord();
    void blockComesFromTheRecord_data();
    void blockComesFromTheRecord();
    void protocolSettingRecord();
    void recordsNoDialogWrote_data();
    void recordsNoDialogWrote();

    void pmbusEntries_data();
    void pmbusEntries();
    void pmbusExtendedOffIsNotSaved();
    void pmbusGroupCommandComesBack_data();
    void pmbusGroupCommandComesBack();
    void pmbusFreshRecordAndLabels();
};

// The columns are what is typed, the 18 bytes expected after OK, the separate offset byte, and the
// data texts expected on reopening. The last differ from the typed ones where the stored bits have
// a shorter spelling.
void TestSMBusTrigger::typedEntries_data()
{
    QTest::addColumn<EditorInput>("input");
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<int>("offsetByte");
    QTest::addColumn<QStringList>("shownData");

    // With nothing cared for, the entry is still not all zero: byte 0 carries mode 1.
    EditorInput reset;
    QTest::newRow("editor in its reset state")
        << reset << Hex("01 00 00 00 00 00 00 00 00 00000000 00000000 00") << 0
        << QStringList{"XXh", "XXh", "XXh", "XXh"};
    // The address moves up one bit to make room for R/W: 50h becomes A0h, and Write leaves bit 0
    // at 0. Because the direction is cared for, the mask is FFh and not FEh. Byte 7 keeps "cared
    // for" in the high nibble and "is a NACK" in the low one; the address has bit 0 of each, so
    // ACK gives 10h.
    EditorInput write;
    write.address = "50h";
    write.status = 2;
    write.addressAck = 1;
    QTest::newRow("50h Write ACK") << write << Hex("01 A0 00 00 FF 00 00 10 00 00000000 00000000 00") << 0
                                   << reset.data;
    // "---" clears bit 0 of the address mask, hence FEh: the seven address bits count, the
    // direction does not.
    EditorInput anyRw;
    anyRw.address = "50h";
    QTest::newRow("50h ---") << anyRw << Hex("01 A0 00 00 FE 00 00 00 00 00000000 00000000 00") << 0 << reset.data;
    // Read sets bit 0, so 50h gives A1h, and a command turns the mode to 2. The command's
    // acknowledge has bit 1 in both nibbles of byte 7: cared for (20h) and NACK (02h) make 22h.
    EditorInput read;
    read.address = "50h";
    read.status = 1;
    read.command = "09h";
    read.commandAck = 2;
    QTest::newRow("50h Read, typed command 09h NACKed")
        << read << Hex("02 A1 09 00 FF FF 00 22 00 00000000 00000000 00") << 0 << reset.data;
    // Byte 0 is mode 1 with the fixed flag 80h, so 81h. Byte 8 is offset 2 plus two data fields,
    // 04h. The trailing "XXh" fields are not counted, and the two used ones move to the right end:
    // 00001234 under 0000FFFF.
    EditorInput fixed;
    fixed.data = QStringList{"12h", "34h", "XXh", "XXh"};
    fixed.offset = 2;
    QTest::newRow("12h 34h at fixed offset 2")
        << fixed << Hex("81 00 00 00 00 00 00 00 04 00001234 0000FFFF 00") << 2 << fixed.data;
    // The unset second field lies between two set ones, so it counts and stays as a zero byte
    // under mask 00. The acknowledges keep their field numbers while the data move: fields 0, 1
    // and 2 are cared for (70h) and 1 and 2 are NACK (06h), together 76h.
    EditorInput gap;
    gap.data = QStringList{"12h", "XXh", "56h", "XXh"};
    gap.dataAcks = QList<int>{1, 2, 2, 0};
    QTest::newRow("fields 1 and 3: three move, acknowledges stay")
        << gap << Hex("01 00 00 00 00 00 00 00 03 00120056 00FF00FF 76") << 0 << gap.data;
    // With all four fields in use there is no room to shift; byte 8 is 7 + 4 = 0Bh.
    EditorInput four;
    four.data = QStringList{"11h", "22h", "33h", "44h"};
    four.offset = 7;
    QTest::newRow("four fields: nothing moves")
        << four << Hex("81 00 00 00 00 00 00 00 0B 11223344 FFFFFFFF 00") << 7 << four.data;
    // 0011XXXXb is value 30h under mask F0h. The record keeps only those bits, so the binary
    // spelling is lost and the field comes back as 3Xh.
    EditorInput any;
    any.data = QStringList{"12h", "0011XXXXb", "XXh", "XXh"};
    any.dataAcks = QList<int>{1, 0, 0, 0};
    QTest::newRow("any offset, a half-cared nibble")
        << any << Hex("01 00 00 00 00 00 00 00 02 00001230 0000FFF0 10") << 0
        << QStringList{"12h", "3Xh", "XXh", "XXh"};
    // The box stops at 251: count and offset share one byte.
    EditorInput far;
    // 251 + 3 = 254 puts FEh in byte 8. Four fields at 251 would give 255, which still fits the
    // byte.
    far.data = QStringList{"12h", "34h", "56h", "XXh"};
    far.offset = 255;
    QTest::newRow("offset 255 held at 251")
        << far << Hex("81 00 00 00 00 00 00 00 FE 00123456 00FFFFFF 00") << 251 << far.data;
}

// Saves one event through a first dialog, checks the raw bytes, then opens a second dialog on the
// same record. This checks storing and loading separately, so two mistakes that cancel out would
// still show.
void TestSMBusTrigger::typedEntries()
{
    QFETCH(EditorInput, input);
    QFETCH(QByteArray, entry);
    QFETCH(int, offsetByte);
    QFETCH(QStringList, shownData);

    TrigRecord record = FreshRecord();
    {
        // The inner scope destroys the first dialog before the record is read again, so the second
        // one can know nothing but what OK stored.
        SMBus_Trigger dialog(&record, 0, 16);
        Fill(dialog.EventEditor(3), input);
        dialog.OkButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    // Comparing as spaced hex makes a failure message show which byte differs.
    QCOMPARE(Entry(record, 3).toHex(' '), entry.toHex(' '));
    const quint8 *b = Bytes(record);
    // The offset is stored twice: here on its own and inside byte 8 of the entry, where it is
    // added to the field count. The number of fields can be had only from the difference.
    QCOMPARE(int(b[SMBusTriggerRecord::kOffsets + 3]), offsetByte);
    QCOMPARE(int(b[SMBusTriggerRecord::kTypedFlags + 3]), 1);

    SMBus_Trigger again(&record, 0, 16);
    // Event entries begin at block offset 155, so event 3 is at 155 + 54 = 209. The block must
    // carry the entry exactly as the record holds it.
    QCOMPARE(again.BuildDeviceBlock().mid(155 + 3 * 18, 18), entry);
    SMBus_TrigObjWidget *editor = again.EventEditor(3);
    QVERIFY(editor->CommandTyped());
    QCOMPARE(editor->AddressStatus()->currentIndex(), input.status);
    QCOMPARE(editor->AddressAck()->currentIndex(), input.addressAck);
    QCOMPARE(editor->CommandValue()->text(), input.command);
    QCOMPARE(editor->CommandAck()->currentIndex(), input.commandAck);
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(editor->DataValue(k)->text(), shownData[k]);
        QCOMPARE(editor->DataAck(k)->currentIndex(), input.dataAcks[k]);
    }
    QCOMPARE(editor->FixedOffset()->isChecked(), input.offset >= 0);
    QCOMPARE(editor->Offset()->value(), offsetByte);
    // The offset box is usable only under "fixed offset"; with "any offset" it shows 0 and is
    // disabled.
    QCOMPARE(editor->Offset()->isEnabled(), input.offset >= 0);
}

void TestSMBusTrigger::addressIsSevenBits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("red");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("mask");
    QTest::newRow("50h") << "50h" << false << 0xA0 << 0xFE;
    QTest::newRow("7Fh") << "7Fh" << false << 0xFE << 0xFE;
    // A0h needs eight bits, so the edit turns red. OK still stores the low seven: A0h cut to 7
    // bits is 20h, and shifted up by one it is 40h.
    QTest::newRow("A0h is wider than 7 bits") << "A0h" << true << 0x40 << 0xFE;
    QTest::newRow("binary 1010000b") << "1010000b" << false << 0xA0 << 0xFE;
}

// R/W stays at "---" throughout, which is why each row expects mask FEh. The colour is read before
// OK and the stored bytes after it.
void TestSMBusTrigger::addressIsSevenBits()
{
    QFETCH(QString, text);
    QFETCH(bool, red);
    QFETCH(int, value);
    QFETCH(int, mask);
    TrigRecord record = FreshRecord();
    SMBus_Trigger dialog(&record, 0, 16);
    SMBus_TrigObjWidget *editor = dialog.EventEditor(0);
    editor->AddressValue()->setText(text);
    QCOMPARE(IsRed(editor->AddressValue()), red);
    dialog.OkButton()->click();
    // at() returns a char, which may be signed; without the & 0xFF, A0h could compare as -96.
    QCOMPARE(int(Entry(record, 0).at(1) & 0xFF), value);
    QCOMPARE(int(Entry(record, 0).at(4) & 0xFF), mask);
}

// Index 0 of a list is "XXh", so code c sits at index c + 1 and the counts are one above the
// number of codes: 64 + 1 = 65 for Smart Battery, 256 + 1 = 257 for the others. A probe of 0x1E
// therefore names code 1Dh.
void TestSMBusTrigger::commandLists_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("probe");
    QTest::addColumn<QString>("probed");
    using namespace SMBusCommandLists;
    QTest::newRow("SBS") << SmartBattery() << 65 << "ManufacturerAcess (00h)" << "OptionalMfgFunction1 (3Fh)"
                         << 0x1E << "Reserved Cmd (1Dh)";
    QTest::newRow("DDR4") << Spd(Ddr4) << 257 << "Number of Serial PD Bytes Written/SPD Device Size (00h)"
                          << "Reserved/CRC for SPD Block 1, MSB (FFh)" << 0x78
                          << "Fine Offset for Minimum Activate to Activate Delay Time (tRRD_Smin), different  bank "
                             "group (77h)";
    QTest::newRow("DDR3") << Spd(Ddr3) << 257 << "SPD Device Size/CRC Coverage (00h)" << "Open for Customer Use (FFh)"
                          << 0x28 << "Reserved (27h)";
    QTest::newRow("DDR2") << Spd(Ddr2) << 257 << "Number of SPD Bytes written (00h)" << "Open for customer use (FFh)"
                          << 0x31 << "Thermal Resistance...(30h)";
    QTest::newRow("DDR") << Spd(Ddr) << 257 << "Number of SPD Bytes written (00h)" << "Open for customer use (FFh)"
                         << 0x0A << "SDRAM Cycle at Max.CAS Latency(09h)";
    QTest::newRow("SPD SDRAM") << Spd(SpdSdram) << 257 << "Number of SPD Bytes written (00h)"
                               << "Open for customer use (FFh)" << 0x2A << "Superset Information (29h)";
    QTest::newRow("a sub protocol beyond the lists: DDR4")
        << Spd(7) << 257 << "Number of Serial PD Bytes Written/SPD Device Size (00h)"
        << "Reserved/CRC for SPD Block 1, MSB (FFh)" << 0x06 << "SDRAM Addressing (05h)";
    QTest::newRow("PMBus") << PMBus() << 257 << "PAGE (00h)" << "PMBUS_COMMAND_EXT (FFh)" << 0xD1
                           << "MFR_SPECIFIC_00 (D0h)";
    // The texts are pinned letter for letter, odd spellings included. Other tests here find
    // entries by their text, so changing a spelling in a list breaks those lookups as well.
    QTest::newRow("PMBus misspelt as written") << PMBus() << 257 << "PAGE (00h)" << "PMBUS_COMMAND_EXT (FFh)"
                                               << 0x3B << "FAN_COFIG_1_2 (3Ah)";
    QTest::newRow("PMBus numbered run end") << PMBus() << 257 << "PAGE (00h)" << "PMBUS_COMMAND_EXT (FFh)"
                                            << 0xFE << "MFR_SPECIFIC_45 (FDh)";
}

void TestSMBusTrigger::commandLists()
{
    QFETCH(QStringList, list);
    QFETCH(int, count);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(int, probe);
    QFETCH(QString, probed);
    QCOMPARE(list.size(), count);
    QCOMPARE(list.first(), QString("XXh"));
    QCOMPARE(list.at(1), first);
    QCOMPARE(list.last(), last);
    QCOMPARE(list.at(probe), probed);
    // Every entry k names code k - 1 at its end.
    for (int k = 1; k < list.size(); ++k)
        QVERIFY2(list[k].endsWith(QString("(%1h)").arg(QString::number(k - 1, 16).toUpper().rightJustified(2, '0'))),
                 qPrintable(list[k]));
}

// Follows a list choice through two saves: first a real command, then back to "XXh". The list is
// shown in place of the typed edit once a main protocol other than plain SMBus is chosen.
void TestSMBusTrigger::listChoiceComesBack()
{
    TrigRecord record = FreshRecord();
    {
        SMBus_Trigger dialog(&record, 0, 16);
        dialog.MainProtocols()->setCurrentIndex(SMBusTriggerRecord::SmartBattery);
        SMBus_TrigObjWidget *editor = dialog.EventEditor(1);
        QVERIFY(!editor->CommandTyped());
        QCOMPARE(editor->CommandList()->count(), 65);
        editor->CommandList()->setCurrentIndex(editor->CommandList()->findText("BatteryMode (03h)"));
        dialog.OkButton()->click();
    }
    const quint8 *b = Bytes(record);
    // Mode 2, command 03h, command mask FFh. The address was left at "XXh", so bytes 1 and 4 stay
    // 0.
    QCOMPARE(Entry(record, 1), Hex("02 00 03 00 00 FF 00 00 00 00000000 00000000 00"));
    QCOMPARE(int(b[SMBusTriggerRecord::kTypedFlags + 1]), 0);
    // Two bytes are kept per event, so event 1 is at + 2. The stored number is the code, not the
    // row of the combo box: "BatteryMode (03h)" is row 4 and 3 is saved.
    QCOMPARE(int(ReadU16(b + SMBusTriggerRecord::kListIndices + 2)), 3);
    QCOMPARE(int(b[SMBusTriggerRecord::kMainProtocol]), 1);
    {
        SMBus_Trigger dialog(&record, 0, 16);
        QCOMPARE(dialog.MainProtocols()->currentIndex(), 1);
        SMBus_TrigObjWidget *editor = dialog.EventEditor(1);
        QCOMPARE(editor->CommandList()->currentText(), QString("BatteryMode (03h)"));
        // "XXh" drops the command condition.
        editor->CommandList()->setCurrentIndex(0);
        dialog.OkButton()->click();
    }
    QCOMPARE(Entry(record, 1), Hex("01 00 00 00 00 00 00 00 00 00000000 00000000 00"));
    SMBus_Trigger dialog(&record, 0, 16);
    QCOMPARE(dialog.EventEditor(1)->CommandList()->currentText(), QString("XXh"));
}

// Changing the protocol refills the command list. The choice has to follow the code and not the
// text, since the lists name the same code differently.
void TestSMBusTrigger::listChoiceKeptAcrossLists()
{
    TrigRecord record = FreshRecord();
    SMBus_Trigger dialog(&record, 0, 16);
    // The dialog is never shown, so isVisible() would be false for every child. isHidden() tells
    // whether the widget itself was hidden.
    QVERIFY(dialog.SubProtocols()->isHidden());
    dialog.MainProtocols()->setCurrentIndex(SMBusTriggerRecord::Spd);
    QVERIFY(!dialog.SubProtocols()->isHidden());
    dialog.SubProtocols()->setCurrentIndex(SMBusCommandLists::Ddr3);
    SMBus_TrigObjWidget *editor = dialog.EventEditor(0);
    editor->CommandList()->setCurrentIndex(editor->CommandList()->findText("SDRAM Addressing (05h)"));
    // DDR2 names code 05h its own way; the choice stays on the code.
    dialog.SubProtocols()->setCurrentIndex(SMBusCommandLists::Ddr2);
    QCOMPARE(editor->CommandList()->currentText(), QString("Number of DIMM Ranks (05h)"));
    // Away to SBS and back: the DDR2 list again, the code still chosen.
    dialog.MainProtocols()->setCurrentIndex(SMBusTriggerRecord::SmartBattery);
    QVERIFY(dialog.SubProtocols()->isHidden());
    QCOMPARE(editor->CommandList()->currentText(), QString("AtRateTimeToFull (05h)"));
    dialog.MainProtocols()->setCurrentIndex(SMBusTriggerRecord::Spd);
    QCOMPARE(editor->CommandList()->count(), 257);
    // The first entry differs between DDR4, DDR3 and DDR2, so this catches a return to the default
    // list or to the one chosen earlier.
    QCOMPARE(editor->CommandList()->itemText(1), SMBusCommandLists::Spd(SMBusCommandLists::Ddr2).at(1));
    // Code 05h plus one for the leading "XXh" gives row 6.
    QCOMPARE(editor->CommandList()->currentIndex(), 6);
    // Plain SMBus: the typed edit, "XXh", and no command after OK.
    dialog.MainProtocols()->setCurrentIndex(SMBusTriggerRecord::PlainSMBus);
    QVERIFY(editor->CommandTyped());
    QCOMPARE(editor->CommandValue()->text(), QString("XXh"));
    dialog.OkButton()->click();
    QCOMPARE(Entry(record, 0), Hex("01 00 00 00 00 00 00 00 00 00000000 00000000 00"));
    QCOMPARE(int(Bytes(record)[SMBusTriggerRecord::kTypedFlags]), 1);
}

// Each row plants selector bytes, a mode byte and a command code that need not fit together, and
// says what the dialog should show for them. An unknown main protocol shows as plain SMBus and an
// unknown sub protocol as DDR4, both index 0.
void TestSMBusTrigger::storedChoiceBeyondItsList_data()
{
    QTest::addColumn<int>("main");
    QTest::addColumn<int>("sub");
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("byte0");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("shownMain");
    QTest::addColumn<int>("shownSub");
    QTest::addColumn<QString>("shownCommand");
    // The Smart Battery list ends at 3Fh, so 50h has no row and "XXh" is shown. The next row takes
    // the last code that does have one.
    QTest::newRow("SBS 50h is beyond the Smart Battery list") << 1 << 0 << 0 << 2 << 0x50 << 1 << 0 << "XXh";
    QTest::newRow("SBS 3Fh is its last") << 1 << 0 << 0 << 2 << 0x3F << 1 << 0 << "OptionalMfgFunction1 (3Fh)";
    QTest::newRow("main protocol 3") << 3 << 0 << 0 << 2 << 0x05 << 0 << 0 << "05h";
    QTest::newRow("sub protocol 9") << 2 << 9 << 0 << 2 << 0x05 << 2 << 0 << "SDRAM Addressing (05h)";
    QTest::newRow("typed flag 7 under SMBus") << 0 << 0 << 7 << 2 << 0x41 << 0 << 0 << "41h";
    QTest::newRow("typed flag 7 under SBS: the list") << 1 << 0 << 7 << 2 << 0x09 << 1 << 0 << "Voltage (09h)";
    // 1Ch has 0 in its two mode bits. The command is shown all the same, so the mode does not
    // decide whether a command appears in the list.
    QTest::newRow("mode 0, reserved bits set") << 1 << 0 << 0 << 0x1C << 0x09 << 1 << 0 << "Voltage (09h)";
    QTest::newRow("mode 3 in an SMBus record") << 1 << 0 << 0 << 0x63 << 0x09 << 1 << 0 << "Voltage (09h)";
}

void TestSMBusTrigger::storedChoiceBeyondItsList()
{
    QFETCH(int, main);
    QFETCH(int, sub);
    QFETCH(int, typed);
    QFETCH(int, byte0);
    QFETCH(int, command);
    QFETCH(int, shownMain);
    QFETCH(int, shownSub);
    QFETCH(QString, shownCommand);
    TrigRecord record = FreshRecord();
    I2CTriggerRecord::MakeRateDefaultRecord(record, false);
    // Marks the record as saved, so that the dialog loads the planted bytes. The flag is set after
    // MakeRateDefaultRecord, which rewrites the record.
    record.Flags |= TrigRecord::kFilled;
    quint8 *b = Bytes(record);
    b[SMBusTriggerRecord::kMainProtocol] = quint8(main);
    b[SMBusTriggerRecord::kSubProtocol] = quint8(sub);
    b[SMBusTriggerRecord::kTypedFlags] = quint8(typed);
    quint8 *e = b + I2CTriggerRecord::kEntries;
    e[0] = quint8(byte0);
    e[2] = quint8(command);
    e[5] = 0xFF;
    // The command is stored in two places, the entry and the list index. Both get the same code so
    // that the row tests a code out of range and not a disagreement between them.
    WriteU16(b + SMBusTriggerRecord::kListIndices, quint16(command));
    const TrigRecord before = record;
    SMBus_Trigger dialog(&record, 0, 16);
    QCOMPARE(dialog.MainProtocols()->currentIndex(), shownMain);
    QCOMPARE(dialog.SubProtocols()->currentIndex(), shownSub);
    SMBus_TrigObjWidget *editor = dialog.EventEditor(0);
    // Just one of the two command widgets is in use, and CommandTyped() tells which; the text of
    // the other means nothing here.
    QCOMPARE(editor->CommandTyped() ? editor->CommandValue()->text() : editor->CommandList()->currentText(),
             shownCommand);
    // Nothing is written before OK.
    QVERIFY(std::memcmp(&record, &before, sizeof record) == 0);
    QCOMPARE(dialog.BuildDeviceBlock().mid(155, 18), Entry(before, 0));
    // OK writes what is shown: a command condition when one is shown.
    dialog.OkButton()->click();
    // Masking with 7Fh leaves out the fixed-offset flag but keeps bits 2 to 6, so this also proves
    // that the odd bits of 1Ch and 63h are gone after a save.
    QCOMPARE(int(Entry(record, 0).at(0)) & 0x7F, shownCommand == "XXh" ? 1 : 2);
    QVERIFY(b[SMBusTriggerRecord::kTypedFlags] <= 1);
}

// In each row offset plus count is 256 (253 + 3, 255 + 1, 252 + 4), so the stored byte 8 is 0.
// Saving brings the offset down to 251 and writes byte 8 anew: 254 (FEh), 252 (FCh) and 255 (FFh).
// Data and masks stay as they were.
void TestSMBusTrigger::storedOffsetAboveTheBox_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QByteArray>("saved");
    // An older program's 253 + 3 wrapped to 0: the data still read right.
    QTest::newRow("253, three bytes, byte 8 wrapped")
        << 253 << Hex("81 00 00 00 00 00 00 00 00 00123456 00FFFFFF 00") << QStringList{"12h", "34h", "56h", "XXh"}
        << Hex("81 00 00 00 00 00 00 00 FE 00123456 00FFFFFF 00");
    QTest::newRow("255, one byte") << 255 << Hex("81 00 00 00 00 00 00 00 00 00000077 000000FF 00")
                                   << QStringList{"77h", "XXh", "XXh", "XXh"}
                                   << Hex("81 00 00 00 00 00 00 00 FC 00000077 000000FF 00");
    QTest::newRow("252, four bytes") << 252 << Hex("81 00 00 00 00 00 00 00 00 11223344 FFFFFFFF 00")
                                     << QStringList{"11h", "22h", "33h", "44h"}
                                     << Hex("81 00 00 00 00 00 00 00 FF 11223344 FFFFFFFF 00");
}

void TestSMBusTrigger::storedOffsetAboveTheBox()
{
    QFETCH(int, offset);
    QFETCH(QByteArray, stored);
    QFETCH(QStringList, shown);
    QFETCH(QByteArray, saved);
    TrigRecord record = FreshRecord();
    I2CTriggerRecord::MakeRateDefaultRecord(record, false);
    record.Flags |= TrigRecord::kFilled;
    quint8 *b = Bytes(record);
    // The entry and its separate offset byte are planted directly because the offset box could not
    // produce values above 251.
    std::memcpy(b + I2CTriggerRecord::kEntries, stored.constData(), 18);
    b[SMBusTriggerRecord::kOffsets] = quint8(offset);
    SMBus_Trigger dialog(&record, 0, 16);
    SMBus_TrigObjWidget *editor = dialog.EventEditor(0);
    for (int k = 0; k < 4; ++k)
        QCOMPARE(editor->DataValue(k)->text(), shown[k]);
    // The box clamps the stored offset as it loads. The record itself changes only with OK, as the
    // last two checks show.
    QCOMPARE(editor->Offset()->value(), I2CTriggerRecord::kMaxOffset);
    dialog.OkButton()->click();
    QCOMPARE(Entry(record, 0).toHex(' '), saved.toHex(' '));
    QCOMPARE(int(b[SMBusTriggerRecord::kOffsets]), I2CTriggerRecord::kMaxOffset);
}

// kFilled is left unset here, so the dialog has to come up with its defaults. After OK the record
// must carry the code word and the flag that mark it as saved.
void TestSMBusTrigger::freshRecordOpensWithDefaults()
{
    TrigRecord record = FreshRecord();
    I2CTriggerRecord::MakeRateDefaultRecord(record, false);
    // MakeRateDefaultRecord rewrites the record, so the sample rate is put back afterwards. OK is
    // expected to write this rate at offset 232, where the rate default leaves 0.
    record.SampleRate = kRate;
    Bytes(record)[338] = 0x80; // Check PEC survives the Default
    SMBus_Trigger dialog(&record, 0, 16);
    for (QCheckBox *box :
         {dialog.StartBox(), dialog.RepeatedStartBox(), dialog.StopBox(), dialog.AckBox(), dialog.NackBox()})
        QVERIFY(!box->isChecked());
    QVERIFY(dialog.PecBox()->isChecked());
    QCOMPARE(dialog.SclBox()->value(), 0);
    QCOMPARE(dialog.SdaBox()->value(), 1);
    QVERIFY(dialog.SclBox()->isEnabled());
    QCOMPARE(dialog.MainProtocols()->currentText(), QString("SMBus"));
    QVERIFY(dialog.SubProtocols()->isHidden());
    for (int i = 0; i < 8; ++i) {
        SMBus_TrigObjWidget *editor = dialog.EventEditor(i);
        QCOMPARE(editor->AddressValue()->text(), QString("XXh"));
        QCOMPARE(editor->AddressStatus()->currentText(), QString("---"));
        QVERIFY(editor->CommandTyped());
    }
    dialog.OkButton()->click();
    const quint8 *b = Bytes(record);
    QCOMPARE(record.CodeWord, SMBusTriggerRecord::kCodeWord);
    QVERIFY(record.Flags & TrigRecord::kFilled);
    // Byte 337 is 0 with the five condition boxes unchecked; the PEC bit lives apart from them, in
    // bit 7 of byte 338.
    QCOMPARE(int(b[337]), 0);
    QCOMPARE(int(b[338]), 0x80);
    QCOMPARE(ReadU64(b + 232), kRate);
    // The labels do not repeat the box values: with the boxes at 0 and 1 they read CH 14 and CH
    // 15, and the trigger channel goes by the label's number.
    QCOMPARE(dialog.GetChannelLabels(), QStringList({"SMBCLK (CH 14)", "SMBDAT (CH 15)"}));
    QCOMPARE(dialog.GetTrigChannel(), 14);
    QVERIFY(!dialog.UsesExtPin());
}

// A record made from a port setting locks both channel boxes. Byte 328 holds that choice and OK
// must write it back, or the next dialog would return to the channel boxes.
void TestSMBusTrigger::portRecordKeepsItsChoice()
{
    TrigRecord record = FreshRecord();
    ProtocolTriggerRecord::Setup setup;
    setup.port = true;
    setup.channels = {3, 4};
    I2CTriggerRecord::FillFromProtocolSetting(record, setup);
    record.Flags |= TrigRecord::kFilled;
    {
        SMBus_Trigger dialog(&record, 0, 16);
        QVERIFY(!dialog.SclBox()->isEnabled());
        QVERIFY(!dialog.SdaBox()->isEnabled());
        QVERIFY(dialog.UsesExtPin());
        dialog.OkButton()->click();
    }
    QCOMPARE(int(Bytes(record)[328]), 1);
    // The last argument is 0 here and 16 above; the port choice has to come from the record under
    // both.
    SMBus_Trigger dialog(&record, 0, 0);
    QVERIFY(dialog.UsesExtPin());
}

void TestSMBusTrigger::cancelLeavesTheRecord_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("filled");
    QTest::newRow("SMBus never saved") << SMBusTriggerRecord::kType << false;
    QTest::newRow("SMBus saved") << SMBusTriggerRecord::kType << true;
    QTest::newRow("PMBus saved") << SMBusTriggerRecord::kPMBusType << true;
}

// Fills the record with noise, changes as many widgets as possible and cancels. The comparison
// covers the whole record, so a widget that writes through at once would be caught wherever it
// writes.
void TestSMBusTrigger::cancelLeavesTheRecord()
{
    QFETCH(int, type);
    QFETCH(bool, filled);
    TrigRecord record = FreshRecord(type);
    QRandomGenerator random(26);
    // The first 48 bytes keep what FreshRecord put there; the rest is noise. The fixed seed gives
    // the same bytes on each run, so a failure can be repeated.
    for (int i = 48; i < TrigRecord::kSize; ++i)
        Bytes(record)[i] = quint8(random.generate());
    if (filled)
        record.Flags |= TrigRecord::kFilled;
    const TrigRecord before = record;
    std::unique_ptr<I2CWireDialog> dialog;
    if (type == SMBusTriggerRecord::kType) {
        // The controls special to one dialog are reached through the concrete pointer before the
        // base-class unique_ptr takes it over. What follows needs only the common base.
        auto *smbus = new SMBus_Trigger(&record, 0, 16);
        smbus->MainProtocols()->setCurrentIndex(2);
        smbus->EventEditor(0)->CommandList()->setCurrentIndex(4);
        dialog.reset(smbus);
    } else {
        auto *pmbus = new PMBus_Trigger(&record, 0, 16);
        pmbus->PecGroup()->setChecked(true);
        pmbus->EventEditor(0)->Extended()->click();
        dialog.reset(pmbus);
    }
    dialog->StopBox()->setChecked(true);
    dialog->SclBox()->setValue(9);
    dialog->OnBnClickedBnAddstate();
    dialog->CancelButton()->click();
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QVERIFY(std::memcmp(&record, &before, sizeof record) == 0);
}

void TestSMBusTrigger::blockComesFromTheRecord_data()
{
    QTest::addColumn<bool>("highRate");
    QTest::addColumn<int>("clock");
    QTest::addColumn<int>("data");
    QTest::addColumn<int>("byte8");
    QTest::addColumn<int>("byte9");
    QTest::newRow("high rate 2 and 5") << true << 2 << 5 << 255 << 1;
    QTest::newRow("34 and 40") << false << 34 << 40 << 255 << 36;
    // 300 does not fit in a byte and -1 is no channel. Both block bytes are expected to be 255 for
    // these, not the low eight bits of the words.
    QTest::newRow("words beyond 127") << false << 300 << -1 << 255 << 255;
}

// Runs both dialogs on noise in the settings and expects the block to match the one built from the
// record without a dialog. So opening a dialog must not tidy up what is sent.
void TestSMBusTrigger::blockComesFromTheRecord()
{
    QFETCH(bool, highRate);
    QFETCH(int, clock);
    QFETCH(int, data);
    QFETCH(int, byte8);
    QFETCH(int, byte9);
    for (int type : {SMBusTriggerRecord::kType, SMBusTriggerRecord::kPMBusType}) {
        TrigRecord record = FreshRecord(type);
        I2CTriggerRecord::MakeRateDefaultRecord(record, false);
        record.Flags |= TrigRecord::kFilled;
        I2CTriggerRecord::SetSclChannel(record, clock);
        I2CTriggerRecord::SetSdaChannel(record, data);
        QRandomGenerator random{quint32(type)};
        // Bytes 337 to 498 are 162 bytes, the stretch that is copied unchanged to block offsets
        // 137 to 298. The last of the eight entries ends there: 155 + 8 * 18 = 299.
        for (int i = 337; i < 499; ++i)
            Bytes(record)[i] = quint8(random.generate());
        std::unique_ptr<I2CWireDialog> dialog;
        if (type == SMBusTriggerRecord::kType)
            dialog.reset(new SMBus_Trigger(&record, 0, 0));
        else
            dialog.reset(new PMBus_Trigger(&record, 0, 0));
        dialog->SetHighRateMode(highRate);
        QCOMPARE(dialog->GetDeviceBlockSize(), 299);
        const QByteArray block = dialog->BuildDeviceBlock();
        QCOMPARE(block.size(), 299);
        QCOMPARE(block, I2CTriggerRecord::BuildDeviceBlock(record, highRate));
        QCOMPARE(int(quint8(block[8])), byte8);
        QCOMPARE(int(quint8(block[9])), byte9);
        QCOMPARE(block.mid(137, 162), ProtocolTriggerFixture::RecordBytes(record, 337, 162));
        QCOMPARE(block.left(8), QByteArray(8, '\0'));
    }
}

// Both functions must write a complete record, not just set their own fields. The expected image
// is built by hand from zeros, so a stray byte anywhere in the compared image fails the test.
void TestSMBusTrigger::protocolSettingRecord()
{
    TrigRecord record = FreshRecord();
    SMBus_Trigger dialog(&record, 0, 16);
    TrigRecord made;
    // Starting from A5h bytes shows up places the function leaves alone; on a zeroed record they
    // would pass unnoticed.
    std::memset(&made, 0xA5, sizeof made);
    ProtocolTriggerRecord::Setup setup;
    setup.channels = {3, 4};
    setup.port = true;
    dialog.FillFromProtocolSetting(&made, setup);
    TrigRecord expected;
    std::memset(&expected, 0, sizeof expected);
    quint8 *e = Bytes(expected);
    WriteU32(e, 0x6508F0);
    e[328] = 1;
    e[337] = 0x20;
    WriteU64(e + 232, 200000000ull);
    // The clock and data channels are 32-bit words at 329 and 333, which are not aligned
    // addresses, hence the write helpers instead of a cast.
    WriteU32(e + 329, 3);
    WriteU32(e + 333, 4);
    QCOMPARE(ProtocolTriggerFixture::Image(made).toHex(), ProtocolTriggerFixture::Image(expected).toHex());
    // The rate default: the same head, no second rate, channels 0 and 1.
    dialog.MakeRateDefaultRecord(&made, 1);
    WriteU64(e + 232, 0);
    WriteU32(e + 329, 0);
    WriteU32(e + 333, 1);
    QCOMPARE(ProtocolTriggerFixture::Image(made).toHex(), ProtocolTriggerFixture::Image(expected).toHex());
}

void TestSMBusTrigger::recordsNoDialogWrote_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<quint32>("seed");
    for (int type : {SMBusTriggerRecord::kType, SMBusTriggerRecord::kPMBusType}) {
        QTest::newRow(qPrintable(QString("%1 zero").arg(type))) << type << 0u;
        for (quint32 seed = 1; seed <= 4; ++seed)
            QTest::newRow(qPrintable(QString("%1 random %2").arg(type).arg(seed))) << type << seed;
    }
}

// Opens and saves records with arbitrary contents. Before OK nothing may change; after OK the
// fields must lie in the ranges the editors can show, whatever was stored before.
void TestSMBusTrigger::recordsNoDialogWrote()
{
    QFETCH(int, type);
    QFETCH(quint32, seed);
    TrigRecord record = FreshRecord(type);
    // Seed 0 leaves the fresh record as it is, without noise and without kFilled being set here.
    // The noise covers the flags too, so kFilled is set after it.
    if (seed) {
        QRandomGenerator generator(seed);
        for (int i = 0; i < TrigRecord::kSize; ++i)
            Bytes(record)[i] = quint8(generator.generate());
        record.Flags |= TrigRecord::kFilled;
    }
    const TrigRecord before = record;
    std::unique_ptr<I2CWireDialog> dialog;
    if (type == SMBusTriggerRecord::kType)
        dialog.reset(new SMBus_Trigger(&record, 0, 16));
    else
        dialog.reset(new PMBus_Trigger(&record, 0, 16));
    // Until OK the block is the stored record's, reserved bits and all.
    const QByteArray block = dialog->BuildDeviceBlock();
    QCOMPARE(block.size(), 299);
    QCOMPARE(block.mid(137, 162), ProtocolTriggerFixture::RecordBytes(before, 337, 162));
    QVERIFY(std::memcmp(&record, &before, sizeof record) == 0);
    QVERIFY(dialog->SclBox()->value() >= 0 && dialog->SclBox()->value() <= 15);
    dialog->OkButton()->click();
    const quint8 *b = Bytes(record);
    QCOMPARE(record.CodeWord, quint16(100));
    // A save starts from a cleared clause area (StoreToRecord): what no
    // field names is 0 after it, so bits 5 and 6 of 338 and of each entry's
    // byte 0 are too.
    QCOMPARE(b[338] & 0x7F, type == SMBusTriggerRecord::kType ? 0 : b[338] & 0x40);
    // SMBus and PMBus records keep the eight separate offset bytes in different places; reading
    // the wrong table would compare byte 8 with an unrelated value.
    const int offsets = type == SMBusTriggerRecord::kType ? SMBusTriggerRecord::kOffsets
                                                          : SMBusTriggerRecord::kPMBusOffsets;
    for (int i = 0; i < 8; ++i) {
        const quint8 *e = b + I2CTriggerRecord::kEntries + 18 * i;
        // Bits 0, 1 and 7 may remain: the mode and the fixed-offset flag.
        QCOMPARE(e[0] & 0x7C, 0);
        // Byte 7 uses three bits in each nibble, for address, command and extended command. The
        // fourth, 08h and 80h, has no field and must be 0.
        QCOMPARE(e[7] & 0x88, 0);
        QVERIFY(b[offsets + i] <= I2CTriggerRecord::kMaxOffset);
        // Subtracting the separate offset from byte 8 gives the number of data fields, 0 to 4.
        // With offsets held to 251 the sum cannot pass 255.
        QVERIFY(e[8] - b[offsets + i] >= 0 && e[8] - b[offsets + i] <= 4);
    }
    if (type == SMBusTriggerRecord::kType) {
        QVERIFY(b[SMBusTriggerRecord::kMainProtocol] <= 2);
        QVERIFY(b[SMBusTriggerRecord::kSubProtocol] <= 4);
        for (int i = 0; i < 8; ++i)
            QVERIFY(b[SMBusTriggerRecord::kTypedFlags + i] <= 1);
    }
}

// In byte 7 the extended command has bit 2 of each nibble: ACK is 40h and NACK is 44h. Mode 3 is
// written only if the extended pattern has a cared-for bit.
void TestSMBusTrigger::pmbusEntries_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("commandAck");
    QTest::addColumn<bool>("extended");
    QTest::addColumn<QString>("extendedText");
    QTest::addColumn<int>("extendedAck");
    QTest::addColumn<QByteArray>("entry");
    QTest::newRow("PMBUS_COMMAND_EXT, extended 20h ACK")
        << "PMBUS_COMMAND_EXT (FFh)" << 0 << true << "20h" << 1
        << Hex("03 00 FF 20 00 FF FF 40 00 00000000 00000000 00");
    // An extended "XXh" leaves the mode at 2, yet its acknowledge is still stored: 22h for the
    // command and 44h for the extension make 66h.
    QTest::newRow("extended all don't care, with a command")
        << "VOUT_MODE (20h)" << 2 << true << "XXh" << 2 << Hex("02 00 20 00 00 FF 00 66 00 00000000 00000000 00");
    QTest::newRow("extended all don't care, no command")
        << "XXh" << 0 << true << "XXh" << 0 << Hex("01 00 00 00 00 00 00 00 00 00000000 00000000 00");
    // Mode 3 does not need a command: the command mask stays 00 while the extended value 30h has
    // mask FFh.
    QTest::newRow("XXh with extended 30h") << "XXh" << 0 << true << "30h" << 0
                                           << Hex("03 00 00 30 00 00 FF 00 00 00000000 00000000 00");
    // With the extension switched off, its value, mask and acknowledge are written as 0, so byte 7
    // holds just the command's ACK, 20h.
    QTest::newRow("extended off drops the typed pattern")
        << "PAGE (00h)" << 1 << false << "30h" << 2 << Hex("02 00 00 00 00 FF 00 20 00 00000000 00000000 00");
}

void TestSMBusTrigger::pmbusEntries()
{
    QFETCH(QString, command);
    QFETCH(int, commandAck);
    QFETCH(bool, extended);
    QFETCH(QString, extendedText);
    QFETCH(int, extendedAck);
    QFETCH(QByteArray, entry);
    TrigRecord record = FreshRecord(SMBusTriggerRecord::kPMBusType);
    {
        PMBus_Trigger dialog(&record, 0, 16);
        SMBus_TrigObjWidget *editor = dialog.EventEditor(5);
        QVERIFY(!editor->CommandTyped());
        QCOMPARE(editor->CommandList()->count(), 257);
        editor->CommandList()->setCurrentIndex(editor->CommandList()->findText(command));
        editor->CommandAck()->setCurrentIndex(commandAck);
        if (extended)
            editor->Extended()->click();
        // Setting text from code works on a disabled edit as well, which is how the last row gets
        // a pattern into a field that is switched off.
        editor->ExtendedValue()->setText(extendedText);
        editor->ExtendedAck()->setCurrentIndex(extendedAck);
        dialog.OkButton()->click();
    }
    QCOMPARE(Entry(record, 5).toHex(' '), entry.toHex(' '));
    // The check box has its own flag per event. It cannot be inferred from the mode, since an
    // extension of "XXh" is saved with mode 1 or 2 and must still come back checked.
    QCOMPARE(int(Bytes(record)[SMBusTriggerRecord::kExtendedFlags + 5]), extended ? 1 : 0);
    PMBus_Trigger dialog(&record, 0, 16);
    SMBus_TrigObjWidget *editor = dialog.EventEditor(5);
    QCOMPARE(editor->CommandList()->currentText(), command);
    QCOMPARE(editor->Extended()->isChecked(), extended);
    QCOMPARE(editor->ExtendedValue()->isEnabled(), extended);
    QCOMPARE(editor->ExtendedAck()->isEnabled(), extended);
    if (extended) {
        QCOMPARE(editor->ExtendedValue()->text(), extendedText);
        QCOMPARE(editor->ExtendedAck()->currentIndex(), extendedAck);
    }
}

// Switches the extension on, types a pattern and switches it off again. The leftover text must not
// reach the record, while the address entered afterwards must.
void TestSMBusTrigger::pmbusExtendedOffIsNotSaved()
{
    TrigRecord record = FreshRecord(SMBusTriggerRecord::kPMBusType);
    PMBus_Trigger dialog(&record, 0, 16);
    SMBus_TrigObjWidget *editor = dialog.EventEditor(0);
    QVERIFY(!editor->ExtendedValue()->isEnabled());
    editor->Extended()->click();
    QVERIFY(editor->ExtendedValue()->isEnabled());
    editor->ExtendedValue()->setText("30h");
    editor->Extended()->click();
    QVERIFY(!editor->ExtendedValue()->isEnabled());
    QVERIFY(!editor->ExtendedAck()->isEnabled());
    editor->AddressValue()->setText("50h");
    editor->AddressStatus()->setCurrentIndex(1);
    dialog.OkButton()->click();
    // 50h with Read is A1h under mask FFh; bytes 3 and 6 are 0 although "30h" was typed.
    QCOMPARE(Entry(record, 0), Hex("01 A1 00 00 FF 00 00 00 00 00000000 00000000 00"));
    QCOMPARE(int(Bytes(record)[SMBusTriggerRecord::kExtendedFlags]), 0);
}

// In byte 338 bit 7 is Check PEC and bit 6 is Group Command, so both together give C0h. The two
// are independent: 40h stands for a group choice kept while PEC checking is off.
void TestSMBusTrigger::pmbusGroupCommandComesBack_data()
{
    QTest::addColumn<bool>("pec");
    QTest::addColumn<bool>("group");
    QTest::addColumn<int>("byte338");
    QTest::newRow("Check PEC with Group Command") << true << true << 0xC0;
    QTest::newRow("Check PEC alone") << true << false << 0x80;
    QTest::newRow("group choice kept under an unchecked group") << false << true << 0x40;
    QTest::newRow("neither") << false << false << 0x00;
}

void TestSMBusTrigger::pmbusGroupCommandComesBack()
{
    QFETCH(bool, pec);
    QFETCH(bool, group);
    QFETCH(int, byte338);
    TrigRecord record = FreshRecord(SMBusTriggerRecord::kPMBusType);
    {
        PMBus_Trigger dialog(&record, 0, 16);
        // The radio choice is set after the group box and also while that is unchecked, because
        // the record keeps the choice in that state too.
        dialog.PecGroup()->setChecked(pec);
        (group ? dialog.GroupCommand() : dialog.NoGroupCommand())->setChecked(true);
        dialog.OkButton()->click();
    }
    QCOMPARE(int(Bytes(record)[338]), byte338);
    // OK without a change keeps both.
    for (int round = 0; round < 2; ++round) {
        PMBus_Trigger dialog(&record, 0, 16);
        QCOMPARE(dialog.PecGroup()->isChecked(), pec);
        QCOMPARE(dialog.GroupCommand()->isChecked(), group);
        QCOMPARE(dialog.NoGroupCommand()->isChecked(), !group);
        // Record byte 338 is block byte 138, so PEC and group choice reach the block by the same
        // plain copy as the entries.
        QCOMPARE(int(quint8(dialog.BuildDeviceBlock()[138])), byte338);
        dialog.OkButton()->click();
        QCOMPARE(int(Bytes(record)[338]), byte338);
    }
}

// The record names clock channel 7 but was never saved, so the dialog must ignore it and show
// channels 0 and 1.
void TestSMBusTrigger::pmbusFreshRecordAndLabels()
{
    TrigRecord record = FreshRecord(SMBusTriggerRecord::kPMBusType);
    I2CTriggerRecord::SetSclChannel(record, 7);
    PMBus_Trigger dialog(&record, 0, 16);
    QCOMPARE(dialog.SclBox()->value(), 0);
    QCOMPARE(dialog.SdaBox()->value(), 1);
    QVERIFY(!dialog.PecGroup()->isChecked());
    QVERIFY(dialog.NoGroupCommand()->isChecked());
    QVERIFY(!dialog.GroupCommand()->isChecked());
    for (QCheckBox *box :
         {dialog.StartBox(), dialog.RepeatedStartBox(), dialog.StopBox(), dialog.AckBox(), dialog.NackBox()})
        QVERIFY(!box->isChecked());
    QCOMPARE(dialog.EventEditor(0)->CommandList()->currentText(), QString("XXh"));
    QCOMPARE(dialog.GetChannelLabels(), QStringList({"PMBCLK (CH 14)", "PMBDAT (CH 15)"}));
    QCOMPARE(dialog.GetTrigChannel(), 14);
}

// The test class with Q_OBJECT is defined in this .cpp, so the moc output included below has to be
// compiled with it; without it the class's meta-object would be undefined at link time.
LUMIDEX_TEST_MAIN(TestSMBusTrigger)
#include "TestSMBusTrigger.moc"
