// The LPC trigger: the cycle editor's rows by cycle type (fixed fields,
// lists, data bytes and their clocks, the comparison button), the entries
// it stores and shows again, the protocol bytes, AUX, the block, the
// default record, stored values without an item and records no dialog
// wrote.

#include "ProtocolTriggerFixture.h"
#include "TestSuites.h"

#include "app/kit/VxSpinBox.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/core/TriggerPatternText.h"
#include "trigger/protocol/lpc/core/LPCTriggerEvent.h"
#include "trigger/protocol/lpc/core/LPCTriggerLayout.h"
#include "trigger/protocol/lpc/core/LPCTriggerRecord.h"
#include "trigger/protocol/lpc/ui/LPC_ClauseStruct.h"
#include "trigger/protocol/lpc/ui/LPC_TrigObj.h"
#include "trigger/protocol/lpc/ui/LPC_TrigObjWidget.h"
#include "trigger/protocol/lpc/ui/LPC_Trigger.h"
#include "trigger/ui/cInputEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>
#include <QToolButton>
#include <QtTest>

#include <cstring>

using namespace ClauseArea;
using namespace ProtocolTriggerFixture;
namespace L = LPCTriggerLayout;

namespace {

// One sample rate serves the whole file, since none of the LPC checks depends on its value.
constexpr quint64 kRate = 100000000;

TrigRecord LpcRecord()
{
    return FreshRecord(L::kTriggerType, kRate);
}

// Copies the 23 bytes of event i out of the record: flags, START, CT/DIR, SIZE, SYNC, four address
// bytes and four for their mask, offset, data length, then four data bytes and their mask. The
// name hides nothing of L::Entry, which gives the offset and not the bytes.
QByteArray Entry(const TrigRecord &record, int i)
{
    return RecordBytes(record, L::Entry(i), L::kEntrySize);
}

// What the user does in one editor: the cycle type, then texts by grid row
// (1-8; a list row takes the item's text), data bytes, clicks on the
// comparison button, the offset.
struct LpcChoice
{
    // The defaults of this struct describe an untouched editor, so a row of the test data lists
    // only what differs from one.
    QString cycle = "Start of Frame";
    QList<QPair<int, QString>> rows;
    QStringList data;
    // Clicks counted from equal: one gives not equal (0x02 in the flags byte), two greater (0x04),
    // three less or equal (0x06). A fourth would be back at equal.
    int rangeClicks = 0;
    int offset = 0;
    // True makes the offset exact and sets 0x08 in the flags byte; false leaves it as a minimum,
    // shown with a plus sign.
    bool fixed = false;
};

void Choose(LPC_TrigObjWidget *editor, const LpcChoice &c)
{
    // The cycle type has to be chosen first because it decides which rows, lists and edits the
    // editor has. An unknown name gives index -1 and an empty box, which the check after this
    // catches.
    editor->CycleBox()->setCurrentIndex(editor->CycleBox()->findText(c.cycle));
    QCOMPARE(editor->CycleBox()->currentText(), c.cycle);
    for (const auto &row : c.rows) {
        bool listed = false;
        // A text goes to whichever shown list has an item with exactly that text, and the row
        // number is not used then. If no list has it, the text is typed into the row's edit.
        for (QComboBox *list : {editor->SizeList(), editor->MSizeList(), editor->ChannelList()}) {
            const int at = list->findText(row.second);
            // isHidden() is asked rather than isVisible(): the dialog is never shown in these
            // tests, so isVisible() would be false for each list, while isHidden() tells whether
            // the editor itself hid it.
            if (!list->isHidden() && at >= 0) {
                list->setCurrentIndex(at);
                listed = true;
            }
        }
        if (!listed)
            editor->ValueEdit(row.first - 1)->setText(row.second);
    }
    for (int j = 0; j < c.data.size(); ++j)
        editor->DataEdit(j)->setText(c.data[j]);
    for (int n = 0; n < c.rangeClicks; ++n)
        editor->RangeButton()->click();
    editor->FixOffsetBox()->setChecked(c.fixed);
    editor->OffsetSlider()->setValue(c.offset);
}

} // namespace

// Needed so that the struct can be a column of test data and be read back with QFETCH.
Q_DECLARE_METATYPE(LpcChoice)

class TestLPCTrigger : public QObject
{
    Q_OBJECT

private slots:
    void freshDialogShowsTheDefaults();
    void dmaReadRows();
    void sizeChoicesSetTheDataClocks_data();
    void sizeChoicesSetTheDataClocks();
    void eventEntries_data();
    void eventEntries();
    void dataLengthFollowsTheMask_data();
    void dataLengthFollowsTheMask();
    void rangeButtonCycles();
    void offsetLabel();
    void protocolBytes_data();
    void protocolBytes();
    void auxReachesEveryEntry();
    void cancelLeavesTheRecord();
    void blockComesFromTheRecord_data();
    void blockComesFromTheRecord();
    void defaultRecordOfFiveChannels();
    void resourceValuesOutsideTheSignals();
    void storedValuesWithoutAnItem_data();
    void storedValuesWithoutAnItem();
    void recordsNoDialogWrote_data();
    void recordsNoDialogWrote();
};

void TestLPCTrigger::freshDialogShowsTheDefaults()
{
    TrigRecord record = LpcRecord();
    LPC_Trigger dialog(&record, 0, 16);
    // The seven signals start on channels 0 to 6 in their order. AUX has its channel as well,
    // although its box stays disabled until AUX is switched on.
    for (int k = 0; k < 7; ++k)
        QCOMPARE(dialog.ChannelBox(k)->value(), k);
    QVERIFY(!dialog.ChannelBox(L::Aux)->isEnabled());
    QVERIFY(!dialog.AuxBox()->isChecked());
    for (int k = 0; k < 7; ++k)
        QVERIFY(!dialog.ErrorBox(k)->isChecked());
    QCOMPARE(dialog.EdgeBox()->currentText(), QString("Rising Edge"));
    QCOMPARE(dialog.BoxCount(), 1);
    for (int i = 0; i < 8; ++i) {
        LPC_TrigObjWidget *editor = dialog.LpcClause()->Event(i)->Editor();
        QCOMPARE(editor->CycleBox()->currentText(), QString("Start of Frame"));
        QCOMPARE(editor->ValueEdit(0)->text(), QString("XXXXb"));
        QVERIFY(editor->OffsetGroup()->isHidden());
        // Start of Frame has no row that can be compared with an address, so the editor answers -1
        // for it.
        QCOMPARE(editor->AddressRow(), -1);
    }
    QVERIFY(!dialog.UsesExtPin());
    QVERIFY(dialog.GetChannelLabels().isEmpty());
    QCOMPARE(dialog.GetTrigChannel(), 0);
}

void TestLPCTrigger::dmaReadRows()
{
    TrigRecord record = LpcRecord();
    LPC_Trigger dialog(&record, 0, 16);
    LPC_TrigObjWidget *editor = dialog.LpcClause()->Event(0)->Editor();
    editor->CycleBox()->setCurrentIndex(5);
    const QStringList names{"START", "CT/DIR", "CHANNEL", "SIZE", "DATA", "TAR", "SYNC"};
    const QStringList clocks{"1", "1", "1", "1", "8", "2", "1"};
    for (int r = 0; r < 7; ++r) {
        // The third row is named by the address label and not by its own name label, which is
        // hidden. That is why the loop passes over it and the label is checked at the end.
        if (r != 2)
            QCOMPARE(editor->NameLabel(r)->text(), names[r]);
        QCOMPARE(editor->ClockLabel(r)->text(), clocks[r]);
    }
    QVERIFY(editor->NameLabel(7)->isHidden());
    // START, CT/DIR and TAR are given by the cycle type, so their edits show a pattern but cannot
    // be changed. The X in 100Xb is a bit that is not compared.
    QCOMPARE(editor->ValueEdit(0)->text(), QString("0000b"));
    QVERIFY(!editor->ValueEdit(0)->isEnabled());
    QCOMPARE(editor->ValueEdit(1)->text(), QString("100Xb"));
    QVERIFY(!editor->ValueEdit(1)->isEnabled());
    QCOMPARE(editor->ValueEdit(5)->text(), QString("XXh"));
    QVERIFY(!editor->ValueEdit(5)->isEnabled());
    QCOMPARE(editor->ValueEdit(6)->text(), QString("Xh"));
    QVERIFY(editor->ValueEdit(6)->isEnabled());
    QCOMPARE(editor->ChannelList()->currentIndex(), 0);
    QCOMPARE(editor->SizeList()->currentIndex(), 0);
    QVERIFY(!editor->ChannelList()->isHidden() && !editor->SizeList()->isHidden());
    QVERIFY(editor->MSizeList()->isHidden());
    // Size is still don't care here, so the longest case applies: 8 clocks of data and all four
    // byte edits open.
    for (int j = 0; j < 4; ++j) {
        QCOMPARE(editor->DataEdit(j)->text(), QString("XXh"));
        QVERIFY(editor->DataEdit(j)->isEnabled());
    }
    // A grid row counted from 1, so 3 is the row with index 2 in the lists above.
    QCOMPARE(editor->AddressRow(), 3);
    QCOMPARE(editor->AddressLabel()->text(), QString("CHANNEL"));
    QVERIFY(editor->NameLabel(2)->isHidden());
}

void TestLPCTrigger::sizeChoicesSetTheDataClocks_data()
{
    QTest::addColumn<int>("cycle");
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("dataRow");
    QTest::addColumn<int>("clocks");
    // A byte takes two clocks on the four data lines, so 8 bits need 2 clocks and 32 bits need 8.
    // dataRow is the index of the DATA row, which moves with the cycle type.
    QTest::newRow("8 bits") << 5 << "0000b 8Bits" << 4 << 2;
    QTest::newRow("16 bits") << 5 << "0001b 16Bits" << 4 << 4;
    QTest::newRow("32 bits") << 5 << "0011b 32Bits" << 4 << 8;
    // A size without a defined width is treated like the largest: 8 clocks and four open bytes.
    QTest::newRow("a reserved size") << 6 << "0010b" << 6 << 8;
    QTest::newRow("bus master 16 bits") << 12 << "0001b 16Bits" << 5 << 4;
    QTest::newRow("1 byte") << 7 << "0000b 1Byte" << 6 << 2;
    QTest::newRow("4 bytes") << 8 << "0010b 4Bytes" << 4 << 8;
    // The editor has four data bytes, so from 4 bytes upwards the clocks stay at 8, for 16 and 128
    // bytes alike.
    QTest::newRow("16 bytes") << 7 << "0100b 16Bytes" << 6 << 8;
    QTest::newRow("128 bytes") << 7 << "0111b 128Bytes" << 6 << 8;
}

void TestLPCTrigger::sizeChoicesSetTheDataClocks()
{
    QFETCH(int, cycle);
    QFETCH(QString, item);
    QFETCH(int, dataRow);
    QFETCH(int, clocks);
    TrigRecord record = LpcRecord();
    LPC_Trigger dialog(&record, 0, 16);
    LPC_TrigObjWidget *editor = dialog.LpcClause()->Event(0)->Editor();
    editor->CycleBox()->setCurrentIndex(cycle);
    // Both texts are entered before the size is chosen, so that the choice can close the fourth
    // byte while it holds A5h. Closing an edit must not empty it.
    editor->DataEdit(0)->setText("12h");
    editor->DataEdit(3)->setText("A5h");
    // Cycle types 7 and 8 choose their size from the MSIZE list, the others in this data from the
    // SIZE list.
    QComboBox *list = cycle == 7 || cycle == 8 ? editor->MSizeList() : editor->SizeList();
    list->setCurrentIndex(list->findText(item));
    QCOMPARE(list->currentText(), item);
    QCOMPARE(editor->ClockLabel(dataRow)->text(), QString::number(clocks));
    // Two clocks per byte: with 4 clocks the edits 0 and 1 are open, with 2 clocks only the first.
    for (int j = 0; j < 4; ++j)
        QCOMPARE(editor->DataEdit(j)->isEnabled(), j < clocks / 2);
    // The texts stay.
    QCOMPARE(editor->DataEdit(0)->text(), QString("12h"));
    QCOMPARE(editor->DataEdit(3)->text(), QString("A5h"));
}

void TestLPCTrigger::eventEntries_data()
{
    QTest::addColumn<LpcChoice>("choice");
    QTest::addColumn<QByteArray>("entry");
    LpcChoice c;
    QTest::newRow("start of frame, START don't care") << c << QByteArray(23, '\0');
    c.rows = {{1, "1101b"}};
    // START is kept in one byte, with the mask in the high nibble and the value in the low one:
    // 1101b fully compared is 0xFD. CT/DIR uses the same form, so a value of 0 whose lowest bit is
    // open gives 0xE0.
    QTest::newRow("start of frame 1101b") << c << Hex("00 FD 00 00 00 00000000 00000000 00 00 00000000 00000000");
    c = LpcChoice{"I/O Write", {{3, "0080h"}, {6, "0h"}}, {"55h"}};
    // SYNC 0h becomes 0xF0: all four bits are compared with 0. The data byte is stored first with
    // its mask, and the length byte before it is 1.
    QTest::newRow("I/O write 0080h data 55h")
        << c << Hex("00 F0 E2 00 F0 80000000 FFFF0000 00 01 55000000 FF000000");
    c = LpcChoice{"I/O Read", {{3, "XX12h"}}};
    QTest::newRow("I/O read XX12h") << c << Hex("00 F0 E0 00 00 12000000 FF000000 00 00 00000000 00000000");
    // A short text is filled with zeros on the left: 12h means 0012h and compares all 16 bits,
    // while XX12h in the row above compares only the low 8.
    c = LpcChoice{"I/O Read", {{3, "12h"}}};
    QTest::newRow("I/O read 12h") << c << Hex("00 F0 E0 00 00 12000000 FFFF0000 00 00 00000000 00000000");
    // The address is stored with its lowest byte first, so 000F0000h becomes 00 00 0F 00. Two
    // clicks select greater, 0x04 in the flags.
    c = LpcChoice{"Memory Read", {{3, "000F0000h"}}, {}, 2};
    QTest::newRow("memory read greater than 000F0000h")
        << c << Hex("04 F0 E4 00 00 00000F00 FFFFFFFF 00 00 00000000 00000000");
    // A list left at don't care stores ones in the value and zeros in the mask: 0x0F in the SIZE
    // byte, and FFFFFFFF with mask 00000000 for the channel.
    c = LpcChoice{"DMA Read"};
    QTest::newRow("DMA channel and size don't care")
        << c << Hex("00 F0 E8 0F 00 FFFFFFFF 00000000 00 00 00000000 00000000");
    c = LpcChoice{"DMA Read", {{3, "0000b Channel 0"}, {4, "0011b 32Bits"}}};
    QTest::newRow("DMA channel 0, 32 bits") << c << Hex("00 F0 E8 F3 00 00000000 0F000000 00 00 00000000 00000000");
    // The flags byte is 0x02 for not equal plus 0x08 for the exact offset, which makes 0x0A. The
    // channel is compared in its low four bits only, so its mask is 0F000000.
    c = LpcChoice{"DMA Write", {{3, "0010b Channel 2"}, {4, "0001b 16Bits"}}, {"34h", "12h"}, 1, 3, true};
    QTest::newRow("DMA write channel 2, 16 bits, not equal")
        << c << Hex("0A F0 EA F1 00 02000000 0F000000 03 02 34120000 FFFF0000");
    // The firmware address has seven digits: 123456Xh is value 0x1234560 with mask 0xFFFFFF0,
    // again lowest byte first. The first data byte is open but the second is not, so the length is
    // 2.
    c = LpcChoice{"Firmware Memory Read", {{2, "3h"}, {3, "123456Xh"}, {4, "1111b"}}, {"XXh", "X5h"}, 3, 12};
    QTest::newRow("firmware read, MSIZE 1111b, offset 12+")
        << c << Hex("06 FD F3 FF 00 60452301 F0FFFF0F 0C 02 00050000 000F0000");
    c = LpcChoice{"Bus Master 1 - Memory Write", {{4, "FFFF0000h"}, {5, "0000b 8Bits"}}, {"0Xh"}};
    QTest::newRow("bus master 1 memory write")
        << c << Hex("00 F3 E6 F0 00 0000FFFF FFFFFFFF 00 01 00000000 F0000000");
}

void TestLPCTrigger::eventEntries()
{
    QFETCH(LpcChoice, choice);
    QFETCH(QByteArray, entry);
    TrigRecord record = LpcRecord();
    {
        // This dialog lives only in the inner block. The one opened afterwards can therefore know
        // the choice from the record alone.
        LPC_Trigger dialog(&record, 0, 16);
        // The last event is used, so an entry written or read at a wrong distance from the first
        // one shows up here.
        Choose(dialog.LpcClause()->Event(7)->Editor(), choice);
        dialog.OkButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QCOMPARE(Entry(record, 7).toHex(' '), entry.toHex(' '));
    LPC_Trigger again(&record, 0, 16);
    // Event 7 is the last entry: block 301-323.
    QCOMPARE(again.BuildDeviceBlock().mid(301, 23).toHex(' '), entry.toHex(' '));
    LPC_TrigObjWidget *editor = again.LpcClause()->Event(7)->Editor();
    QCOMPARE(editor->CycleBox()->currentText(), choice.cycle);
    QCOMPARE(editor->OffsetSlider()->value(), choice.offset);
    QCOMPARE(editor->FixOffsetBox()->isChecked(), choice.fixed);
    // Shown again as stored: lists by item, edits in their form.
    LPC_TrigObjWidget *shown = again.LpcClause()->Event(7)->Editor();
    for (const auto &row : choice.rows) {
        bool listed = false;
        for (QComboBox *list : {shown->SizeList(), shown->MSizeList(), shown->ChannelList()}) {
            if (!list->isHidden() && list->findText(row.second) >= 0) {
                QCOMPARE(list->currentText(), row.second);
                listed = true;
            }
        }
        if (listed)
            continue;
        // An edit shows the stored bits in its own form ("12h" as "0012h").
        const int bits = 4 * shown->ClockLabel(row.first - 1)->text().toInt();
        quint64 value[2] = {};
        quint64 mask[2] = {};
        // Both texts are read with the same width and compared as value and mask, because 12h and
        // 0012h are different texts for the same pattern.
        ReadTriggerPattern(shown->ValueEdit(row.first - 1)->text(), bits).ToValueMask(&value[0], &mask[0]);
        ReadTriggerPattern(row.second, bits).ToValueMask(&value[1], &mask[1]);
        QCOMPARE(value[0], value[1]);
        QCOMPARE(mask[0], mask[1]);
    }
    // Data bytes are compared as texts, so the data rows have to be written in the form the editor
    // shows, such as 0Xh.
    for (int j = 0; j < choice.data.size(); ++j)
        QCOMPARE(shown->DataEdit(j)->text(), choice.data[j]);
}

void TestLPCTrigger::dataLengthFollowsTheMask_data()
{
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<int>("length");
    QTest::newRow("first byte") << 0xFF000000u << 1;
    QTest::newRow("two bytes") << 0xFFFF0000u << 2;
    // The length reaches to the last byte that is compared, not the number of compared bytes: the
    // second byte alone gives 2. The first byte sits in the highest bits of the mask, the fourth
    // in the lowest.
    QTest::newRow("second byte alone") << 0x00FF0000u << 2;
    QTest::newRow("fourth byte") << 0x000000FFu << 4;
    QTest::newRow("none") << 0u << 0;
}

void TestLPCTrigger::dataLengthFollowsTheMask()
{
    QFETCH(quint32, mask);
    QFETCH(int, length);
    LPCTriggerEvent e;
    e.dataMask = mask;
    quint8 entry[23];
    // Filled with 0xF8 so that the upper five bits of the length byte are set beforehand. Encoding
    // may replace only the lower three; a mask over two bytes has to give 0xF8 | 2 = 0xFA.
    std::memset(entry, 0xF8, sizeof entry);
    e.Encode(entry);
    QCOMPARE(int(entry[L::kEntryLength]), 0xF8 | length);
}

void TestLPCTrigger::rangeButtonCycles()
{
    TrigRecord record = LpcRecord();
    LPC_Trigger dialog(&record, 0, 16);
    LPC_TrigObjWidget *editor = dialog.LpcClause()->Event(0)->Editor();
    editor->CycleBox()->setCurrentIndex(1);
    const QStringList icons{":image/res/RVO_NEQ", ":image/res/RVO_GRE", ":image/res/RVO_LEQ", ":image/res/RVO_EQU"};
    QCOMPARE(editor->RangeIcon(), QString(":image/res/RVO_EQU"));
    for (const QString &icon : icons) {
        // One click moves one step, and the fourth returns to equal. The number of clicks in
        // LpcChoice relies on this order.
        editor->RangeButton()->click();
        QCOMPARE(editor->RangeIcon(), icon);
    }
}

void TestLPCTrigger::offsetLabel()
{
    TrigRecord record = LpcRecord();
    LPC_Trigger dialog(&record, 0, 16);
    LPC_TrigObjWidget *editor = dialog.LpcClause()->Event(0)->Editor();
    editor->CycleBox()->setCurrentIndex(7);
    editor->OffsetSlider()->setValue(12);
    // The plus sign means this offset or later. With the exact offset checked the label shows the
    // bare number.
    QCOMPARE(editor->OffsetLabel()->text(), QString("12+"));
    editor->FixOffsetBox()->setChecked(true);
    editor->OffsetSlider()->setValue(13);
    QCOMPARE(editor->OffsetLabel()->text(), QString("13"));
    // The slider ends at 99 and holds a larger value at its end, so 150 is shown as 99.
    editor->OffsetSlider()->setValue(150);
    QCOMPARE(editor->OffsetLabel()->text(), QString("99"));
}

void TestLPCTrigger::protocolBytes_data()
{
    QTest::addColumn<int>("edge");
    QTest::addColumn<QList<int>>("errors");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("saved");
    // In the first byte 0x40 stands for the falling edge and 0x01 is set by each save, which gives
    // 0x41 for falling and 0x01 for rising.
    QTest::newRow("falling edge, no errors") << 0 << QList<int>{} << Hex("00 00 00") << Hex("41 00 00");
    QTest::newRow("rising edge, every error") << 1 << QList<int>{0, 1, 2, 3, 4, 5, 6} << Hex("00 00 00")
                                              << Hex("01 7F 00");
    QTest::newRow("sync and START") << 1 << QList<int>{L::SyncError, L::StartError} << Hex("00 00 00")
                                    << Hex("01 41 00");
    // Not all of the stored bits survive. 0xBE gains 0x40 and 0x01 and loses bit 7, giving 0x7F;
    // the error byte keeps its bit 7 and gains 0x04, giving 0x84; the third byte is saved as 0
    // whatever it held.
    QTest::newRow("reserved bits kept") << 0 << QList<int>{L::SizeError} << Hex("BE 80 5A") << Hex("7F 84 00");
}

void TestLPCTrigger::protocolBytes()
{
    QFETCH(int, edge);
    QFETCH(QList<int>, errors);
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, saved);
    TrigRecord record = LpcRecord();
    // The default record comes first and the three bytes are placed over it, because in the other
    // order it would clear them.
    LPCTriggerRecord::MakeDefaultRecord(record, {0, 1, 2, 3, 4, 5, 6});
    record.SampleRate = kRate;
    std::memcpy(Bytes(record) + 357, stored.constData(), 3);
    LPC_Trigger dialog(&record, 0, 16);
    dialog.EdgeBox()->setCurrentIndex(edge);
    for (int k = 0; k < 7; ++k)
        dialog.ErrorBox(k)->setChecked(errors.contains(k));
    dialog.OkButton()->click();
    QCOMPARE(RecordBytes(record, 357, 3).toHex(' '), saved.toHex(' '));
    // Protocol bytes and entries lie 220 bytes further on in the record than in the block: 357
    // becomes 137, and the first entry at 360 becomes 140.
    QCOMPARE(dialog.BuildDeviceBlock().mid(137, 3).toHex(' '), saved.toHex(' '));
    LPC_Trigger again(&record, 0, 16);
    QCOMPARE(again.EdgeBox()->currentIndex(), edge);
    for (int k = 0; k < 7; ++k)
        QCOMPARE(again.ErrorBox(k)->isChecked(), errors.contains(k));
}

void TestLPCTrigger::auxReachesEveryEntry()
{
    TrigRecord record = LpcRecord();
    {
        LPC_Trigger dialog(&record, 0, 16);
        dialog.AuxBox()->click();
        QVERIFY(dialog.ChannelBox(L::Aux)->isEnabled());
        dialog.OkButton()->click();
    }
    QCOMPARE(int(Bytes(record)[L::kAux]), 1);
    // AUX is one setting for the trigger but is repeated in the top two bits of each entry's flags
    // byte, so a save has to touch all eight entries, also those the user never edited.
    for (int i = 0; i < 8; ++i)
        QCOMPARE(int(Bytes(record)[L::Entry(i)] & 0xC0), 0xC0);
    {
        // The second dialog starts from the saved record, so it first shows that the setting was
        // read back and then that switching it off clears both bits in each entry again.
        LPC_Trigger dialog(&record, 0, 16);
        QVERIFY(dialog.AuxBox()->isChecked());
        QVERIFY(dialog.ChannelBox(L::Aux)->isEnabled());
        dialog.AuxBox()->click();
        dialog.OkButton()->click();
    }
    QCOMPARE(int(Bytes(record)[L::kAux]), 0);
    for (int i = 0; i < 8; ++i)
        QCOMPARE(int(Bytes(record)[L::Entry(i)] & 0xC0), 0);
    // The AUX channel is sent either way.
    LPC_Trigger dialog(&record, 0, 16);
    QCOMPARE(int(quint8(dialog.BuildDeviceBlock()[14])), 6);
}

void TestLPCTrigger::cancelLeavesTheRecord()
{
    // A record that no dialog wrote makes the check stricter: an unwanted clean-up of its contents
    // on opening or cancelling would change the image.
    TrigRecord record = DamagedRecord(L::kTriggerType, kRate, -1, TrigRecord::kSize, 23);
    const QByteArray before = Image(record);
    LPC_Trigger dialog(&record, 0, 16);
    dialog.AuxBox()->click();
    dialog.ErrorBox(0)->click();
    dialog.ChannelBox(0)->setValue(9);
    LPC_TrigObjWidget *editor = dialog.LpcClause()->Event(0)->Editor();
    editor->CycleBox()->setCurrentIndex(3);
    // The comparison button writes the object at once, not the record.
    editor->RangeButton()->click();
    dialog.OnBnClickedBnAddstate();
    dialog.CancelButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(Image(record), before);
}

void TestLPCTrigger::blockComesFromTheRecord_data()
{
    QTest::addColumn<QList<int>>("channels");
    QTest::addColumn<bool>("highRate");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("0-6") << QList<int>{0, 1, 2, 3, 4, 5, 6} << false << Hex("00 01 02 03 04 05 06");
    // High-rate mode takes four off the channel number: 10 becomes 6, 4 becomes 0 and 7 becomes 3.
    // Channels 0 and 3 have no number left and are sent as 0xFF.
    QTest::newRow("high rate") << QList<int>{0, 3, 10, 4, 5, 6, 7} << true << Hex("FF FF 06 00 01 02 03");
}

void TestLPCTrigger::blockComesFromTheRecord()
{
    QFETCH(QList<int>, channels);
    QFETCH(bool, highRate);
    QFETCH(QByteArray, bytes);
    TrigRecord record = LpcRecord();
    quint8 *b = Bytes(record);
    // The record is written directly and no control is used, so what the block contains can come
    // only from the record.
    for (int k = 0; k < 7; ++k)
        SetProtocolChannelWord(record, LPCTriggerRecord::Layout(), k, channels[k]);
    std::memset(b + L::Entry(7), 0xFF, L::kEntrySize);
    b[357] = 0x41;
    b[358] = 0x7F;
    // The cycle type of event 0 is kept outside its entry. The entry itself stays zero and is sent
    // as zero, which shows that the block copies the stored entry and does not rebuild it from the
    // type.
    b[112] = 9;
    LPC_Trigger dialog(&record, 0, 0);
    dialog.SetHighRateMode(highRate);
    const QByteArray block = dialog.BuildDeviceBlock();
    QCOMPARE(block.size(), 324);
    QCOMPARE(block.mid(8, 7).toHex(' '), bytes.toHex(' '));
    // Bytes 15 to 47 follow the seven channel bytes and must stay 0.
    QCOMPARE(block.mid(15, 33), QByteArray(33, '\0'));
    QCOMPARE(block.mid(137, 3).toHex(' '), Hex("41 7F 00").toHex(' '));
    // The first seven entries, 7 × 23 = 161 bytes from 140 to 300. The eighth ends at 323, the
    // last byte of the block.
    QCOMPARE(block.mid(140, 161), QByteArray(161, '\0'));
    QCOMPARE(block.mid(301, 23), QByteArray(23, '\xFF'));
}

void TestLPCTrigger::defaultRecordOfFiveChannels()
{
    // The record starts full of 0xFF, so each byte that has to be 0 afterwards must really have
    // been written by the default record.
    TrigRecord record = DamagedRecord(L::kTriggerType, kRate, 0xFF, TrigRecord::kSize, 1);
    LPC_Trigger dialog(&record, 0, 16);
    dialog.MakeDefaultRecord(&record, {10, 11, 12, 13, 14}, 5);
    const quint8 *b = Bytes(record);
    QCOMPARE(ReadU32(b), L::kHeadWord);
    QCOMPARE(record.Flags, TrigRecord::kFilled);
    // Five channels are given for seven signals; the last two fall back to channel 0. Each takes
    // four bytes, lowest first.
    QCOMPARE(RecordBytes(record, 329, 28).toHex(' '),
             Hex("0A000000 0B000000 0C000000 0D000000 0E000000 00000000 00000000").toHex(' '));
    // Three protocol bytes and eight entries: 3 + 8 × 23 = 187.
    QCOMPARE(RecordBytes(record, 357, 187), QByteArray(187, '\0'));
    QCOMPARE(int(b[120]), 0);
    QCOMPARE(RecordBytes(record, 243, 8).toHex(' '), Hex("01 01 0002 00 00 00 01").toHex(' '));
    QCOMPARE(ReadU32(b + 48), 0x80000001u);
    QCOMPARE(ReadU32(b + 108), 0xFFFFFFFFu);
    // A default record has 0 in its first protocol byte. Bit 0, seen in the protocol byte checks,
    // appears only once a dialog has saved it.
    QCOMPARE(LPCTriggerRecord::BuildDeviceBlock(record, false).mid(137, 3), QByteArray(3, '\0'));
}

void TestLPCTrigger::resourceValuesOutsideTheSignals()
{
    TrigRecord record = LpcRecord();
    LPC_Trigger dialog(&record, 0, 16);
    LPC_ClauseStruct *clause = dialog.LpcClause();
    // 6 is the last signal. Setting 7 must change nothing in the clause's own record, and reading
    // it gives -1, so no neighbouring field is touched by an index that is too large.
    clause->SetResourceValue(6, 9);
    QCOMPARE(clause->GetResourceValue(6), 9);
    const QByteArray before = Image(clause->Record());
    clause->SetResourceValue(7, 5);
    QCOMPARE(Image(clause->Record()), before);
    QCOMPARE(clause->GetResourceValue(7), -1);
}

void TestLPCTrigger::storedValuesWithoutAnItem_data()
{
    QTest::addColumn<int>("cycleType");
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<int>("savedType");
    // A channel above 15 has no item: don't care shown, the record kept
    // until OK, then saved so.
    QTest::newRow("DMA channel 20h") << 5 << Hex("00 F0 E8 0F 00 20000000 0F000000 00 00 00000000 00000000")
                                     << "XXXXb Don't Care"
                                     << Hex("00 F0 E8 0F 00 FFFFFFFF 00000000 00 00 00000000 00000000") << 5;
    // Stored channel 15 is shown as don't care too, and is saved in the form that item has: value
    // FFFFFFFF and mask 0.
    QTest::newRow("DMA channel 15") << 6 << Hex("00 F0 EA 0F 00 0F000000 0F000000 00 00 00000000 00000000")
                                    << "XXXXb Don't Care"
                                    << Hex("00 F0 EA 0F 00 FFFFFFFF 00000000 00 00 00000000 00000000") << 6;
    // Here 1111b is a real item. The byte 0xFF compares all four bits with 1, unlike 0x0F, whose
    // mask nibble is 0 and which means don't care.
    QTest::newRow("SIZE nibble 15") << 9 << Hex("00 F2 E0 FF 00 00000000 00000000 00 00 00000000 00000000")
                                    << "1111b" << Hex("00 F2 E0 FF 00 00000000 00000000 00 00 00000000 00000000")
                                    << 9;
    // A cycle type outside 0-16 shows Start of Frame and is stored as 0.
    QTest::newRow("cycle type 40") << 40 << Hex("00 F5 00 00 00 00000000 00000000 00 00 00000000 00000000")
                                   << "Start of Frame" << QByteArray(23, '\0') << 0;
    // An offset above 99 shows 99 and is stored so.
    QTest::newRow("offset 150") << 7 << Hex("08 FD 00 0F 00 00000000 00000000 96 00 00000000 00000000") << "99"
                                << Hex("08 FD 00 0F 00 00000000 00000000 63 00 00000000 00000000") << 7;
    // Every operator comes back.
    QTest::newRow("less or equal") << 1 << Hex("06 F0 E0 00 00 00000000 00000000 00 00 00000000 00000000")
                                   << ":image/res/RVO_LEQ"
                                   << Hex("06 F0 E0 00 00 00000000 00000000 00 00 00000000 00000000") << 1;
}

void TestLPCTrigger::storedValuesWithoutAnItem()
{
    QFETCH(int, cycleType);
    QFETCH(QByteArray, entry);
    QFETCH(QString, shown);
    QFETCH(QByteArray, saved);
    QFETCH(int, savedType);
    TrigRecord record = LpcRecord();
    LPCTriggerRecord::MakeDefaultRecord(record, {0, 1, 2, 3, 4, 5, 6});
    record.SampleRate = kRate;
    std::memcpy(Bytes(record) + L::Entry(0), entry.constData(), 23);
    // The cycle types of the eight events are single bytes from 112 on, apart from the entries.
    Bytes(record)[112] = quint8(cycleType);
    const QByteArray before = Image(record);
    LPC_Trigger dialog(&record, 0, 16);
    LPC_TrigObjWidget *editor = dialog.LpcClause()->Event(0)->Editor();
    // Each row changes a different control, so the texts of all the candidates are collected and
    // the expected one has to be among them. On failure the message lists what was shown.
    const QStringList texts{editor->CycleBox()->currentText(), editor->ChannelList()->currentText(),
                            editor->SizeList()->currentText(), editor->OffsetLabel()->text(), editor->RangeIcon()};
    QVERIFY2(texts.contains(shown), qPrintable(texts.join(" | ")));
    // Compared before OK: showing a substitute for a stored value must leave the record as it was.
    QCOMPARE(Image(record), before);
    dialog.OkButton()->click();
    QCOMPARE(Entry(record, 0).toHex(' '), saved.toHex(' '));
    QCOMPARE(int(Bytes(record)[112]), savedType);
}

void TestLPCTrigger::recordsNoDialogWrote_data()
{
    AddDamagedRecordRows();
}

void TestLPCTrigger::recordsNoDialogWrote()
{
    QFETCH(int, fill);
    QFETCH(int, cut);
    TrigRecord record = DamagedRecord(L::kTriggerType, kRate, fill, cut, 5);
    const QByteArray before = Image(record);
    LPC_Trigger dialog(&record, 0, 16);
    // Built while the record is still damaged, the block must have its full 324 bytes and leave
    // the record unchanged.
    QCOMPARE(dialog.BuildDeviceBlock().size(), 324);
    QCOMPARE(Image(record), before);
    for (int k = 0; k < 7; ++k)
        QVERIFY(dialog.ChannelBox(k)->value() >= 0 && dialog.ChannelBox(k)->value() <= 15);
    dialog.OkButton()->click();
    const quint8 *b = Bytes(record);
    QCOMPARE(record.CodeWord, L::kCodeWord);
    // Only the bits a save sets or clears by itself are tested: bit 0 on and bit 7 off. The ones
    // between depend on the edge and on what was stored.
    QCOMPARE(int(b[357] & 0x81), 0x01);
    QVERIFY(b[120] <= 1);
    for (int i = 0; i < 8; ++i) {
        QVERIFY(b[112 + i] <= 16);
        // The saved entry is decoded again, so its offset can be checked against the slider's
        // limit of 99 and its length bits against the length that follows from its own data mask.
        LPCTriggerEvent e;
        e.Load(record, i);
        QVERIFY(e.dataOffset <= 99);
        QCOMPARE(int(b[L::Entry(i) + L::kEntryLength] & 7), e.DataLength());
    }
}

LUMIDEX_TEST_MAIN(TestLPCTrigger)
#include "TestLPCTrigger.moc"
