// The HID over I2C trigger: its event entries as the editor stores them
// (address modes, the descriptor items' right-aligned data and length
// flag), what the descriptor list does to R/W, the descriptor table, the
// default and converted records, the block from the record alone, Cancel,
// and stored records no dialog wrote.

#include "ProtocolTriggerFixture.h"
#include "TestSuites.h"

#include "app/kit/VxSpinBox.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/hidi2c/core/HIDDescriptorTable.h"
#include "trigger/protocol/hidi2c/core/HIDTriggerEvent.h"
#include "trigger/protocol/hidi2c/core/HIDTriggerRecord.h"
#include "trigger/protocol/hidi2c/ui/HIDoverI2C_ClauseStruct.h"
#include "trigger/protocol/hidi2c/ui/HIDoverI2C_TrigObj.h"
#include "trigger/protocol/hidi2c/ui/HIDoverI2C_TrigObjWidget.h"
#include "trigger/protocol/hidi2c/ui/HIDoverI2C_Trigger.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <cstring>

using namespace ClauseArea;
using ProtocolTriggerFixture::Hex;
using ProtocolTriggerFixture::Image;

namespace {

// Rate that FreshRecord puts in the record. A dialog save writes it at byte 232, while
// FillFromProtocolSetting leaves 200000000 there, so the value has to differ from 200000000 for
// the tests to tell the two apart.
constexpr quint64 kRate = 100000000;
// These are positions in the R/W list, where 0 is "---", and not the bus bit. On the wire a read
// is 1 and a write is 0, so address 2Ch becomes 59h for kRead and 58h for kWrite.
constexpr int kRead = 1;
constexpr int kWrite = 2;

TrigRecord FreshRecord()
{
    return ProtocolTriggerFixture::FreshRecord(HIDTriggerRecord::kType, kRate);
}

// Cuts the 18 stored bytes of event i out of the record. Entries lie back to back from kEntries,
// so event 3 starts 54 bytes after it; i must stay within 0 to 7, the eight events a record holds.
QByteArray Entry(const TrigRecord &record, int i)
{
    return ProtocolTriggerFixture::RecordBytes(record, I2CTriggerRecord::kEntries + 18 * i, 18);
}

// Finds a table row by its exact text, so the data rows below can name an item instead of a
// position that shifts when the table changes. Returns -1 when nothing matches; callers have to
// check this before they use the result as a list index.
int DescriptorRow(const char *text)
{
    for (int row = 0; row < HIDDescriptorTable::kCount; ++row) {
        if (qstrcmp(HIDDescriptorTable::Row(row).text, text) == 0)
            return row;
    }
    return -1;
}

} // namespace

// Drives the dialog through its own widgets and then reads the raw record bytes, so a failure
// points at the stored layout and not just at what is displayed. QtTest pairs a slot with the slot
// of the same name plus "_data" and runs it once per row. Tests share no state: each builds its
// own record, opens a dialog on it, edits, ends with OK or Cancel where the outcome matters, and
// compares the record with literal bytes or an earlier copy.
class TestHIDTrigger : public QObject
{
    Q_OBJECT

private slots:
    void eventEntries_data();
    void eventEntries();
    void descriptorChoiceTurnsRead_data();
    void descriptorChoiceTurnsRead();
    void addressModeSwitch_data();
    void addressModeSwitch();
    void descriptorTable();
    void entryKeepsTheDataLeftAligned();
    void defaultAndProtocolRecords();
    void neverSavedRecordOpensWithDefaults();
    void blockComesFromTheRecord_data();
    void blockComesFromTheRecord();
    void cancelLeavesTheRecord();
    void storedChoicesOutsideTheLists_data();
    void storedChoicesOutsideTheLists();
    // The rows, and with them the "fill" and "cut" columns that the test fetches, come from the
    // fixture. Renaming either column there breaks the QFETCH calls below.
    void recordsNoDialogWrote_data() { ProtocolTriggerFixture::AddDamagedRecordRows(); }
    void recordsNoDialogWrote();
};

// The expected entry reads in this order: byte 0 has the number of address bytes in its low bits
// and 80h as the descriptor length flag; bytes 1-3 are the address and 4-6 its mask; byte 7 is the
// acknowledge, 10h for ACK and 11h for NACK; byte 8 is the data count; bytes 9-12 are the data and
// 13-16 its mask, both right-aligned; byte 17 stays 0 here.
void TestHIDTrigger::eventEntries_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("rw"); // chosen after the item
    QTest::addColumn<int>("ack");
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("shown");

    // A 10-bit address splits over two bytes: the prefix F0h takes the top two address bits
    // shifted left by one, and the rest follows. For 2A5h the top bits are 2, so F0h + 4 = F4h,
    // then A5h; a read adds 1 and gives F5h.
    QTest::newRow("10-bit 2A5h Write") << 2 << "2A5h"
                                       << "XXh" << kWrite << 0
                                       << Hex("02 F4 A5 00 FF FF 00 00 00 00000000 00000000 00") << "2A5h";
    QTest::newRow("10-bit 2A5h Read") << 2 << "2A5h"
                                      << "XXh" << kRead << 0
                                      << Hex("02 F5 A5 00 FF FF 00 00 00 00000000 00000000 00") << "2A5h";
    // Mask F8h covers just the five prefix bits 11110. The two high address bits, the R/W bit and
    // the whole second byte are left out of the comparison, yet the entry still says two address
    // bytes.
    QTest::newRow("10-bit XXXh ---: the prefix alone")
        << 2 << "XXXh"
        << "XXh" << 0 << 0 << Hex("02 F0 00 00 F8 00 00 00 00 00000000 00000000 00") << "XXXh";
    // A 7-bit address is shifted left to make room for R/W: 2Ch becomes 58h, plus 1 for a read.
    QTest::newRow("7-bit 2Ch Read") << 0 << "2Ch"
                                    << "XXh" << kRead << 0
                                    << Hex("01 59 00 00 FF 00 00 00 00 00000000 00000000 00") << "2Ch";
    QTest::newRow("7-bit 2Ch Write ACK") << 0 << "2Ch"
                                         << "XXh" << kWrite << 1
                                         << Hex("01 58 00 00 FF 00 00 10 00 00000000 00000000 00") << "2Ch";
    // With "---" the mask drops its lowest bit, FEh instead of FFh, so reads and writes both
    // match. The address bits above it are still compared.
    QTest::newRow("7-bit 2Ch --- NACK") << 0 << "2Ch"
                                        << "XXh" << 0 << 2
                                        << Hex("01 58 00 00 FE 00 00 11 00 00000000 00000000 00") << "2Ch";
    QTest::newRow("7-bit XXh ---") << 0 << "XXh"
                                   << "XXh" << 0 << 0
                                   << Hex("01 00 00 00 00 00 00 00 00 00000000 00000000 00") << "XXh";
    // In mode 1 the typed value is the complete byte, R/W included, so 59h is stored unshifted.
    // The list is set to Write on purpose: the stored byte still has its read bit, which shows
    // that the list is ignored here.
    QTest::newRow("7-bit with R/W 59h") << 1 << "59h"
                                        << "XXh" << kWrite << 0
                                        << Hex("01 59 00 00 FF 00 00 00 00 00000000 00000000 00") << "59h";
    // The length 001Eh travels low byte first, so the data is 1E 00 and ends up right-aligned as
    // 00001E00 under mask 0000FFFF. Byte 8 is 2 for the two bytes, and 81h is one address byte
    // plus the length flag.
    QTest::newRow("descriptor length, read")
        << 0 << "2Ch"
        << "wHIDDescLength:30 bytes HID Descriptor (001Eh)" << kRead << 1
        << Hex("81 59 00 00 FF 00 00 10 02 00001E00 0000FFFF 00") << "2Ch";
    QTest::newRow("USAGE_PAGE, 10-bit read")
        << 2 << "2A5h"
        << "USAGE_PAGE (05h)" << kRead << 0 << Hex("02 F5 A5 00 FF FF 00 00 01 00000005 000000FF 00") << "2A5h";
    // A "Write" chosen after the item stays a write: reopened and saved
    // again, nothing turns it into a read.
    QTest::newRow("report item, Write kept")
        << 0 << "2Ch"
        << "DELIMITER (A9h)" << kWrite << 0 << Hex("01 58 00 00 FF 00 00 00 01 000000A9 000000FF 00") << "2Ch";
}

// Goes round twice: edit and save, then open the saved record and save once more. The first pass
// checks the entry and the separate per-event bytes, the second that loading and storing are
// inverse to each other.
void TestHIDTrigger::eventEntries()
{
    QFETCH(int, mode);
    QFETCH(QString, address);
    QFETCH(QString, item);
    QFETCH(int, rw);
    QFETCH(int, ack);
    QFETCH(QByteArray, entry);
    QFETCH(QString, shown);

    // Looked up before a dialog exists, so a misspelt item text stops the row here and never
    // reaches setCurrentIndex as -1.
    const int row = DescriptorRow(qPrintable(item));
    QVERIFY(row >= 0);
    TrigRecord record = FreshRecord();
    {
        HIDoverI2C_Trigger dialog(&record, 0, 16);
        HIDoverI2C_TrigObjWidget *editor = dialog.HIDClause()->Event(3)->Editor();
        editor->AddressMode()->setCurrentIndex(mode);
        editor->AddressValue()->setText(address);
        editor->Descriptor()->setCurrentIndex(row);
        // R/W has to be set after the descriptor, because choosing an item switches R/W to Read.
        // In the reverse order the "Write kept" row would end as a read.
        editor->AddressRW()->setCurrentIndex(rw);
        editor->AddressAck()->setCurrentIndex(ack);
        QCOMPARE(editor->AddressRW()->isEnabled(), mode != 1);
        dialog.OkButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QCOMPARE(Entry(record, 3).toHex(' '), entry.toHex(' '));
    const quint8 *b = Bytes(record);
    QCOMPARE(int(b[HIDTriggerRecord::kModeBytes + 3]), mode);
    QCOMPARE(int(b[HIDTriggerRecord::kDescriptorBytes + 3]), row);
    QCOMPARE(int(b[HIDTriggerRecord::kBiasBytes + 3]), 0);
    // The block has the entries from byte 155 on, so event 3 is at 155 + 54 = 209. The temporary
    // dialog has had no edits; its bytes can only come from the saved record.
    QCOMPARE(HIDoverI2C_Trigger(&record, 0, 16).BuildDeviceBlock().mid(155 + 3 * 18, 18), entry);

    // Opened again, the editor shows what was stored; OK again stores the
    // same bytes.
    const TrigRecord saved = record;
    HIDoverI2C_Trigger again(&record, 0, 16);
    HIDoverI2C_TrigObjWidget *editor = again.HIDClause()->Event(3)->Editor();
    QCOMPARE(editor->AddressMode()->currentIndex(), mode);
    QCOMPARE(editor->AddressValue()->text(), shown);
    // Skipped for mode 1, where the list is disabled and the direction sits in the address byte;
    // the position shown in the list then says nothing about the entry.
    if (mode != 1)
        QCOMPARE(editor->AddressRW()->currentIndex(), rw);
    QCOMPARE(editor->AddressAck()->currentIndex(), ack);
    QCOMPARE(editor->Descriptor()->currentIndex(), row);
    again.OkButton()->click();
    QCOMPARE(Image(record), Image(saved));
}

// Each row gives the item picked, the item the list ends on and the R/W position that results. Row
// 2 is a heading and can't stay selected, so picking it lands on row 3.
void TestHIDTrigger::descriptorChoiceTurnsRead_data()
{
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("rw");
    QTest::newRow("XXh leaves R/W") << 0 << 0 << kWrite;
    QTest::newRow("descriptor length") << 1 << 1 << kRead;
    QTest::newRow("the separator moves on to USAGE_PAGE") << 2 << 3 << kRead;
    QTest::newRow("the last report item") << 59 << 59 << kRead;
}

void TestHIDTrigger::descriptorChoiceTurnsRead()
{
    QFETCH(int, chosen);
    QFETCH(int, current);
    QFETCH(int, rw);
    TrigRecord record = FreshRecord();
    HIDoverI2C_Trigger dialog(&record, 0, 16);
    HIDoverI2C_TrigObjWidget *editor = dialog.HIDClause()->Event(0)->Editor();
    // Moving to row 5 and back leaves the list on row 0, and Write is set only afterwards.
    // Whatever the first two choices did to R/W is overwritten, so a Read found at the end was
    // caused by the last choice.
    editor->Descriptor()->setCurrentIndex(5);
    editor->Descriptor()->setCurrentIndex(0);
    editor->AddressRW()->setCurrentIndex(kWrite);
    editor->Descriptor()->setCurrentIndex(chosen);
    QCOMPARE(editor->Descriptor()->currentIndex(), current);
    QCOMPARE(editor->AddressRW()->currentIndex(), rw);
}

// An address of nothing but don't-care digits is rewritten to the width of the new mode, in either
// letter case. One with a value keeps its text, even when it no longer fits: 2A5h is 677, above
// the 127 that 7 bits can hold, so it stays and is marked.
void TestHIDTrigger::addressModeSwitch_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("valid");
    QTest::newRow("10-bit XXXh to 7-bit") << 2 << "XXXh" << 0 << "XXh" << true;
    QTest::newRow("10-bit xxxH to 7-bit with R/W") << 2 << "xxxH" << 1 << "XXh" << true;
    QTest::newRow("7-bit XXh to 10-bit") << 0 << "XXh" << 2 << "XXXh" << true;
    QTest::newRow("2A5h kept, too wide for 7 bits") << 2 << "2A5h" << 0 << "2A5h" << false;
    QTest::newRow("7Fh kept, fits 10 bits") << 0 << "7Fh" << 2 << "7Fh" << true;
}

void TestHIDTrigger::addressModeSwitch()
{
    QFETCH(int, from);
    QFETCH(QString, text);
    QFETCH(int, to);
    QFETCH(QString, after);
    QFETCH(bool, valid);
    TrigRecord record = FreshRecord();
    HIDoverI2C_Trigger dialog(&record, 0, 16);
    HIDoverI2C_TrigObjWidget *editor = dialog.HIDClause()->Event(0)->Editor();
    // The starting mode goes in before the text, so that the second mode change is the only one
    // that can rewrite it.
    editor->AddressMode()->setCurrentIndex(from);
    editor->AddressValue()->setText(text);
    editor->AddressMode()->setCurrentIndex(to);
    QCOMPARE(editor->AddressValue()->text(), after);
    // The checker watches the edit with the new width.
    const QColor colour = editor->AddressValue()->palette().color(QPalette::Text);
    // Pure red text marks an address the current mode can't take. Comparing both ways also fails
    // when a valid address is shown in red.
    QCOMPARE(colour == QColor(255, 0, 0), !valid);
}

// Pins the row positions as well as the contents, since records store an item as its row number:
// inserting or reordering rows would give saved triggers another meaning.
void TestHIDTrigger::descriptorTable()
{
    QCOMPARE(HIDDescriptorTable::kCount, 60);
    QCOMPARE(QString(HIDDescriptorTable::Row(0).text), QString("XXh"));
    QCOMPARE(QString(HIDDescriptorTable::Row(3).text), QString("USAGE_PAGE (05h)"));
    QCOMPARE(QString(HIDDescriptorTable::Row(59).text), QString("DELIMITER (A9h)"));
    QCOMPARE(HIDDescriptorTable::Row(1).mask, 0xFFFFu);
    QVERIFY(HIDDescriptorTable::Row(1).descriptorLength);
    // Every report item compares the prefix byte its text names.
    for (int row = HIDDescriptorTable::kFirstReportItem; row < HIDDescriptorTable::kCount; ++row) {
        const HIDDescriptorItem &item = HIDDescriptorTable::Row(row);
        const QString text = item.text;
        // The prefix is the two hex digits after the last bracket. In "USAGE_PAGE (05h)" the
        // bracket is at index 11, so characters 12 and 13 give 05 and the value is 5.
        const int open = text.lastIndexOf('(');
        QCOMPARE(item.value, text.mid(open + 1, 2).toUInt(nullptr, 16));
        QCOMPARE(item.mask, 0xFFu);
        QVERIFY(!item.descriptorLength);
        QCOMPARE(int(item.bias), 0);
    }
    // Outside the table: the first row.
    QCOMPARE(QString(HIDDescriptorTable::Row(60).text), QString("XXh"));
    QCOMPARE(QString(HIDDescriptorTable::Row(-1).text), QString("XXh"));
    // The editor's list is the table.
    TrigRecord record = FreshRecord();
    HIDoverI2C_Trigger dialog(&record, 0, 16);
    QComboBox *list = dialog.HIDClause()->Event(0)->Editor()->Descriptor();
    QCOMPARE(list->count(), 60);
    QCOMPARE(list->itemText(1), QString("wHIDDescLength:30 bytes HID Descriptor (001Eh)"));
    QCOMPARE(list->itemText(2), QString("--- Report Descriptor ---"));
}

void TestHIDTrigger::entryKeepsTheDataLeftAligned()
{
    // The entry right-aligns; the event the record gives back has its
    // data from byte 0 again, and the bias out of byte 8.
    HIDTriggerEvent event;
    event.data[0] = 0x1E;
    event.dataCare[0] = 0xFF;
    event.data[1] = 0x00;
    event.dataCare[1] = 0xFF;
    event.descriptorLength = true;
    event.bias = 3;
    event.descriptor = 1;
    TrigRecord record = FreshRecord();
    // Slot 7 is the last of the eight entries, so a wrong stride in Store or Load would show up
    // here as misplaced bytes.
    event.Store(record, 7);
    // Byte 8 adds the bias to the data count: 2 cared bytes + 3 = 5. Byte 0 joins the length flag
    // 80h with one address byte, although no address is cared for.
    QCOMPARE(Entry(record, 7), Hex("81 00 00 00 00 00 00 00 05 00001E00 0000FFFF 00"));
    HIDTriggerEvent back;
    back.Load(record, 7);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(back.data), 4), Hex("1E000000"));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(back.dataCare), 4), Hex("FFFF0000"));
    QCOMPARE(int(back.bias), 3);
    QVERIFY(back.descriptorLength);
}

// Covers the records made without the user: the rate default and the one converted from a protocol
// setting. The last part checks the answers that don't depend on a record being saved.
void TestHIDTrigger::defaultAndProtocolRecords()
{
    TrigRecord record = FreshRecord();
    HIDoverI2C_Trigger dialog(&record, 0, 16);
    TrigRecord made = FreshRecord();
    // Filling with a non-zero pattern first proves that MakeRateDefaultRecord writes the whole
    // record; a byte it missed would still read A5h in the comparison below.
    std::memset(&made, 0xA5, sizeof made);
    dialog.MakeRateDefaultRecord(&made, 1);
    QByteArray expected(TrigRecord::kSize, '\0');
    // Little-endian header words: 08F0h is the size 2288 and 0065h the code word 101. The
    // replacement is as long as what it replaces, so the offsets used next don't move.
    expected.replace(0, 4, Hex("F0086500"));
    // Follows from the 1 passed as second argument; the conversion below, whose setup leaves the
    // port choice alone, brings it back to 0.
    expected[328] = 1;
    expected[333] = 1; // SDA channel 1
    expected[337] = 0x20;
    QCOMPARE(Image(made).toHex(), expected.toHex());

    ProtocolTriggerRecord::Setup setup;
    setup.channels = {5, 7};
    dialog.FillFromProtocolSetting(&made, setup);
    QCOMPARE(I2CTriggerRecord::SclChannel(made), 5);
    QCOMPARE(I2CTriggerRecord::SdaChannel(made), 7);
    QCOMPARE(int(Bytes(made)[328]), 0);
    QCOMPARE(int(Bytes(made)[337]), 0x20);
    QCOMPARE(ReadU64(Bytes(made) + 232), 200000000ull);
    QCOMPARE(ReadU32(Bytes(made)), 0x6508F0u);

    // Resource values have no meaning for this clause: reading gives -1, and writing must leave
    // its record untouched.
    QCOMPARE(dialog.HIDClause()->GetResourceValue(2), -1);
    const QByteArray before = Image(dialog.HIDClause()->Record());
    dialog.HIDClause()->SetResourceValue(5, 9);
    QCOMPARE(Image(dialog.HIDClause()->Record()), before);
    // 155 bytes ahead of the entries plus 8 entries of 18 bytes make 299.
    QCOMPARE(dialog.GetDeviceBlockSize(), 299);
    QCOMPARE(dialog.GetTrigChannel(), 14);
    QCOMPARE(dialog.GetChannelLabels(), QStringList({"SCL (CH 14)", "SDA (CH 15)"}));
}

// A record without the filled flag opens on the dialog's own defaults, and these differ from
// MakeRateDefaultRecord: no condition box is checked, so byte 337 is saved as 0 and not as 20h.
void TestHIDTrigger::neverSavedRecordOpensWithDefaults()
{
    TrigRecord record = FreshRecord();
    // A leftover far behind the last entry. OK has to clear it, which the check of byte 700 after
    // the save confirms.
    Bytes(record)[700] = 0x5A;
    {
        HIDoverI2C_Trigger dialog(&record, 0, 16);
        for (QCheckBox *box :
             {dialog.StartBox(), dialog.RepeatedStartBox(), dialog.StopBox(), dialog.AckBox(), dialog.NackBox()})
            QVERIFY(!box->isChecked());
        QCOMPARE(dialog.SclBox()->value(), 0);
        QCOMPARE(dialog.SdaBox()->value(), 1);
        // findChild goes by object name, which is lbSCK although the label reads SCL. Renaming the
        // widget makes the lookup return null, and that pointer is used without a check.
        QVERIFY(dialog.findChild<QLabel *>("lbSCK")->isEnabled());
        QCOMPARE(dialog.findChild<QLabel *>("lbSCK")->text(), QString("SCL"));
        QCOMPARE(dialog.BoxCount(), 1);
        HIDoverI2C_TrigObjWidget *editor = dialog.HIDClause()->Event(0)->Editor();
        QCOMPARE(editor->AddressValue()->text(), QString("XXh"));
        QCOMPARE(editor->Descriptor()->currentIndex(), 0);
        dialog.OkButton()->click();
        QVERIFY(!dialog.UsesExtPin());
    }
    QCOMPARE(record.CodeWord, HIDTriggerRecord::kCodeWord);
    QVERIFY(record.Flags & TrigRecord::kFilled);
    QCOMPARE(ReadU64(Bytes(record) + 232), kRate);
    QCOMPARE(int(Bytes(record)[337]), 0);
    QCOMPARE(int(Bytes(record)[700]), 0);
    QCOMPARE(Entry(record, 0), Hex("01 00 00 00 00 00 00 00 00 00000000 00000000 00"));
}

// Block bytes 8 and 9 are not plain copies of the channels. At the normal rate 32 turns into 255
// and 40 into 36; at the high rate 3 turns into 255 and 9 into 5, both shifted ones being lower by
// 4.
void TestHIDTrigger::blockComesFromTheRecord_data()
{
    QTest::addColumn<int>("scl");
    QTest::addColumn<int>("sda");
    QTest::addColumn<bool>("highRate");
    QTest::addColumn<int>("byte8");
    QTest::addColumn<int>("byte9");
    QTest::newRow("2 and 3") << 2 << 3 << false << 2 << 3;
    QTest::newRow("32 and 40") << 32 << 40 << false << 255 << 36;
    QTest::newRow("high rate: 3 and 9") << 3 << 9 << true << 255 << 5;
    QTest::newRow("high rate: 0 and 1") << 0 << 1 << true << 255 << 255;
}

void TestHIDTrigger::blockComesFromTheRecord()
{
    QFETCH(int, scl);
    QFETCH(int, sda);
    QFETCH(bool, highRate);
    QFETCH(int, byte8);
    QFETCH(int, byte9);
    TrigRecord record = FreshRecord();
    // The defaults come first because they write the channels and conditions; called later, they
    // would replace the values set on the next lines.
    I2CTriggerRecord::MakeRateDefaultRecord(record, false);
    record.Flags |= TrigRecord::kFilled;
    I2CTriggerRecord::SetSclChannel(record, scl);
    I2CTriggerRecord::SetSdaChannel(record, sda);
    // Marker bytes at two places that no widget is asked to set. Block offsets here are record
    // offsets less 200: 345 appears at 145, and 498, the last byte of the last entry, at 298, the
    // last byte of the block.
    Bytes(record)[345] = 0x42;
    Bytes(record)[498] = 0x24;
    // Zero channels gives a dialog that is never shown. The block must still be complete, so it
    // can't depend on what the channel boxes are able to display.
    HIDoverI2C_Trigger hidden(&record, 0, 0);
    hidden.SetHighRateMode(highRate);
    const QByteArray block = hidden.BuildDeviceBlock();
    QCOMPARE(block.size(), 299);
    QCOMPARE(block, I2CTriggerRecord::BuildDeviceBlock(record, highRate));
    QCOMPARE(int(quint8(block[8])), byte8);
    QCOMPARE(int(quint8(block[9])), byte9);
    QCOMPARE(int(quint8(block[137])), 0x20);
    QCOMPARE(int(quint8(block[145])), 0x42);
    QCOMPARE(int(quint8(block[298])), 0x24);
}

void TestHIDTrigger::cancelLeavesTheRecord()
{
    TrigRecord record = ProtocolTriggerFixture::DamagedRecord(HIDTriggerRecord::kType, kRate, -1, TrigRecord::kSize, 66);
    const TrigRecord before = record;
    HIDoverI2C_Trigger dialog(&record, 0, 16);
    // Inverted instead of set, because the record holds arbitrary bytes and the box may already be
    // checked; this way it is a real edit in either case.
    dialog.StopBox()->setChecked(!dialog.StopBox()->isChecked());
    dialog.SclBox()->setValue(9);
    HIDoverI2C_TrigObjWidget *editor = dialog.HIDClause()->Event(0)->Editor();
    editor->AddressValue()->setText("12h");
    editor->Descriptor()->setCurrentIndex(4);
    dialog.OnBnClickedBnAddstate();
    dialog.CancelButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(Image(record), Image(before));
}

// A mode above 2 or an item past the table falls back to 0. A stored separator moves on to row 3,
// just as it does when picked in the list.
void TestHIDTrigger::storedChoicesOutsideTheLists_data()
{
    QTest::addColumn<int>("storedMode");
    QTest::addColumn<int>("storedItem");
    QTest::addColumn<int>("shownMode");
    QTest::addColumn<int>("shownItem");
    QTest::newRow("mode 3, item 60") << 3 << 60 << 0 << 0;
    QTest::newRow("mode 255, item 255") << 255 << 255 << 0 << 0;
    QTest::newRow("the separator stored") << 1 << 2 << 1 << 3;
}

void TestHIDTrigger::storedChoicesOutsideTheLists()
{
    QFETCH(int, storedMode);
    QFETCH(int, storedItem);
    QFETCH(int, shownMode);
    QFETCH(int, shownItem);
    TrigRecord record = FreshRecord();
    I2CTriggerRecord::MakeRateDefaultRecord(record, false);
    record.Flags |= TrigRecord::kFilled;
    // Points into the record itself and not into a copy, so the checks after OK read through it
    // what the dialog has saved.
    quint8 *b = Bytes(record);
    b[HIDTriggerRecord::kModeBytes] = quint8(storedMode);
    b[HIDTriggerRecord::kDescriptorBytes] = quint8(storedItem);
    quint8 *e = b + I2CTriggerRecord::kEntries;
    // A 7-bit write to 2Ch with its stored data.
    e[0] = 0x01;
    // 2Ch shifted left with the R/W bit clear. Together with mask FFh this is a write, which must
    // still show as Write after the item falls back to row 0.
    e[1] = 0x58;
    e[4] = 0xFF;
    e[8] = 1;
    e[12] = 0x77;
    e[16] = 0xFF;
    const TrigRecord before = record;
    HIDoverI2C_Trigger dialog(&record, 0, 16);
    HIDoverI2C_TrigObjWidget *editor = dialog.HIDClause()->Event(0)->Editor();
    QCOMPARE(editor->AddressMode()->currentIndex(), shownMode);
    QCOMPARE(editor->Descriptor()->currentIndex(), shownItem);
    if (shownMode == 0)
        QCOMPARE(editor->AddressRW()->currentIndex(), kWrite);
    // Nothing is written until OK.
    QCOMPARE(Image(record), Image(before));
    dialog.OkButton()->click();
    QCOMPARE(int(b[HIDTriggerRecord::kModeBytes]), shownMode);
    QCOMPARE(int(b[HIDTriggerRecord::kDescriptorBytes]), shownItem);
    // Row 0 compares no data, so the stored 77h, its mask and the count of 1 are gone after the
    // save, while the address and its direction survive.
    if (shownItem == 0)
        QCOMPARE(Entry(record, 0), Hex("01 58 00 00 FF 00 00 00 00 00000000 00000000 00"));
}

// Opening and building a block must work on arbitrary content without changing it; saving must
// then bring each field back into its range.
void TestHIDTrigger::recordsNoDialogWrote()
{
    QFETCH(int, fill);
    QFETCH(int, cut);
    TrigRecord record = ProtocolTriggerFixture::DamagedRecord(HIDTriggerRecord::kType, kRate, fill, cut, 660);
    const TrigRecord before = record;
    HIDoverI2C_Trigger dialog(&record, 0, 16);
    QCOMPARE(dialog.BuildDeviceBlock().size(), 299);
    QCOMPARE(Image(record), Image(before));
    QVERIFY(dialog.SclBox()->value() >= 0 && dialog.SclBox()->value() <= 15);
    QVERIFY(dialog.SdaBox()->value() >= 0 && dialog.SdaBox()->value() <= 15);
    dialog.OkButton()->click();
    // A save from the dialog stamps code word 100, while MakeRateDefaultRecord stamps 101.
    QCOMPARE(record.CodeWord, quint16(100));
    const quint8 *b = Bytes(record);
    // C1h covers bits 7, 6 and 0, which a save must clear. The five bits left over, 3Eh, are as
    // many as the dialog has condition boxes.
    QCOMPARE(int(b[337] & 0xC1), 0);
    for (int i = 0; i < 8; ++i) {
        QVERIFY(b[HIDTriggerRecord::kModeBytes + i] <= 2);
        QVERIFY(b[HIDTriggerRecord::kDescriptorBytes + i] < 60);
        const quint8 *e = b + I2CTriggerRecord::kEntries + 18 * i;
        // An entry has room for four data bytes, so a larger count could not come from the editor.
        QVERIFY(e[8] <= 4);
        // Only the top flag and the two low bits with the address byte count may be set in byte 0.
        QCOMPARE(int(e[0] & 0x7C), 0);
    }
    QCOMPARE(dialog.BuildDeviceBlock().size(), 299);
}

// The moc include has to stay below, since the Q_OBJECT class is defined in this source file and
// its meta-object code is compiled along with it.
LUMIDEX_TEST_MAIN(TestHIDTrigger)
#include "TestHIDTrigger.moc"
