// The USB 1.1 trigger: the event entries as the editor stores them (PID,
// address compares, frame number, data at a fixed position), the
// conditions and speed, the bit-time counts and the block from the
// record's own rate, the converted records, and records no dialog wrote.

#include "ProtocolTriggerFixture.h"
#include "TestSuites.h"

#include "app/kit/VxSpinBox.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/usb11/core/USB11TriggerLayout.h"
#include "trigger/protocol/usb11/core/USB11TriggerRecord.h"
#include "trigger/protocol/usb11/ui/USB11_ClauseStruct.h"
#include "trigger/protocol/usb11/ui/USB11_TrigObj.h"
#include "trigger/protocol/usb11/ui/USB11_TrigObjWidget.h"
#include "trigger/protocol/usb11/ui/USB11_Trigger.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QtTest>

#include <cstring>

using namespace ClauseArea;
namespace L = USB11TriggerLayout;

namespace {

// At 100 MHz a 1.5 Mbit/s bit lasts 66.7 samples and half a bit 33.3, so the saved counts are 67
// and 33, the bytes 43 21 expected further down.
constexpr quint64 kRate = 100000000;

TrigRecord FreshRecord(quint64 rate = kRate)
{
    return ProtocolTriggerFixture::FreshRecord(L::kTriggerType, rate);
}

// Copies the 19 bytes of one event out of the record, so the result does not follow later changes.
// Entries start at record byte 345, which puts entry 7 at 345 + 7 * 19 = 478.
QByteArray Entry(const TrigRecord &record, int i)
{
    return QByteArray(reinterpret_cast<const char *>(Bytes(record)) + L::Entry(i), L::kEntrySize);
}

using ProtocolTriggerFixture::RecordBytes;

using ProtocolTriggerFixture::Hex;

// What a user would enter for one event. The numbers pid and compare are combo box indexes, not
// stored bytes, and the default texts are all don't care, so a row states just the fields it is
// about.
struct EventTexts
{
    int pid = 0;
    int compare = 0;
    QString address1 = "XXh";
    QString address2 = "XXh";
    QString frame = "XXXh";
    QStringList data{"XXh", "XXh", "XXh", "XXh"};
    int offset = -1; // -1: any offset
};

void Fill(USB11_TrigObjWidget *editor, const EventTexts &t)
{
    editor->PidBox()->setCurrentIndex(t.pid);
    editor->CompareBox()->setCurrentIndex(t.compare);
    editor->FirstAddress()->setText(t.address1);
    editor->SecondAddress()->setText(t.address2);
    editor->FrameNumber()->setText(t.frame);
    // A list shorter than four gives empty texts here, because value() returns a default for a
    // missing index.
    for (int k = 0; k < 4; ++k)
        editor->DataValue(k)->setText(t.data.value(k));
    // Fixed offset is chosen before the number is set, in the order a user must follow: the offset
    // box is disabled while any offset is selected.
    if (t.offset >= 0) {
        editor->FixedOffset()->click();
        editor->Offset()->setValue(t.offset);
    } else {
        editor->AnyOffset()->click();
    }
}

} // namespace

// Lets the struct travel through a QtTest data column. The macro has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(EventTexts)

class TestUSB11Trigger : public QObject
{
    Q_OBJECT

private slots:
    // QtTest pairs slots by name: the one ending in _data fills the table, then its partner runs
    // once for each row.
    void eventEntries_data();
    void eventEntries();
    void addressView_data();
    void addressView();
    void dataPositionsFollowTheOffset();
    void conditionsAndSpeed_data();
    void conditionsAndSpeed();
    void bitTimesFromTheRate_data();
    void bitTimesFromTheRate();
    void neverSavedRecordOpensWithDefaults();
    void cancelLeavesTheRecord();
    void blockComesFromTheRecord_data();
    void blockComesFromTheRecord();
    void defaultAndProtocolRecords_data();
    void defaultAndProtocolRecords();
    void recordsNoDialogWrote_data();
    void recordsNoDialogWrote();
    void choicesBeyondTheTablesShowTheFirstItem_data();
    void choicesBeyondTheTablesShowTheFirstItem();
};

// Expected entries are 19 bytes: the PID at 1, the frame number and its mask at 3 and 5, two
// address bytes at 7 and 8, the data position at 9, the data flags at 10, then four data bytes and
// four masks.
void TestUSB11Trigger::eventEntries_data()
{
    QTest::addColumn<EventTexts>("texts");
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("dataFlag");
    QTest::addColumn<QStringList>("shown"); // address 1, address 2, frame, data 1-4

    const QStringList anyShown{"XXh", "XXh", "XXXh", "XXh", "XXh", "XXh", "XXh"};
    EventTexts t;
    // The PID byte carries the USB packet identifier in its low half with F above it: IN is 1001b,
    // so F9, SOF is 0101b, so F5, and PRE is 1100b, so FC. Any stores 0.
    t.pid = 3;
    QTest::newRow("IN") << t << Hex("00 F9 00 0000 0000 00 00 00 00 00000000 00000000") << false << anyShown;
    t.pid = 1;
    QTest::newRow("SOF") << t << Hex("00 F5 00 0000 0000 00 00 00 00 00000000 00000000") << false << anyShown;
    t.pid = 10;
    QTest::newRow("PRE") << t << Hex("00 FC 00 0000 0000 00 00 00 00 00000000 00000000") << false << anyShown;
    t.pid = 0;
    QTest::newRow("Any") << t << Hex("00 00 00 0000 0000 00 00 00 00 00000000 00000000") << false << anyShown;

    t = EventTexts();
    // A single address puts 7F in the second address byte, and the negated compare sets bit 7 of
    // the first: 05 becomes 85. The entry alone does not tell = from >=, nor != from <=, so the
    // compare choice is checked separately in the record.
    t.address1 = "05h";
    QTest::newRow("= 05h") << t << Hex("00 00 00 0000 0000 05 7F 00 00 00000000 00000000") << false
                           << QStringList{"05h", "XXh", "XXXh", "XXh", "XXh", "XXh", "XXh"};
    t.compare = 1;
    QTest::newRow("!= 05h") << t << Hex("00 00 00 0000 0000 85 7F 00 00 00000000 00000000") << false
                            << QStringList{"05h", "XXh", "XXXh", "XXh", "XXh", "XXh", "XXh"};
    t.compare = 2;
    QTest::newRow(">= 05h") << t << Hex("00 00 00 0000 0000 05 7F 00 00 00000000 00000000") << false
                            << QStringList{"05h", "XXh", "XXXh", "XXh", "XXh", "XXh", "XXh"};
    t.compare = 3;
    QTest::newRow("<= 05h") << t << Hex("00 00 00 0000 0000 85 7F 00 00 00000000 00000000") << false
                            << QStringList{"05h", "XXh", "XXXh", "XXh", "XXh", "XXh", "XXh"};
    // The range modes store both bounds, here 02 and 10. Not In Range again sets bit 7 of the
    // first, giving 82.
    t.compare = 4;
    t.address1 = "02h";
    t.address2 = "10h";
    QTest::newRow("In Range 02h-10h") << t << Hex("00 00 00 0000 0000 02 10 00 00 00000000 00000000") << false
                                      << QStringList{"02h", "10h", "XXXh", "XXh", "XXh", "XXh", "XXh"};
    t.compare = 5;
    QTest::newRow("Not In Range 02h-10h")
        << t << Hex("00 00 00 0000 0000 82 10 00 00 00000000 00000000") << false
        << QStringList{"02h", "10h", "XXXh", "XXh", "XXh", "XXh", "XXh"};

    t = EventTexts();
    // Stored low byte first: 123h becomes 23 01, and the mask FF 07 is 7FFh, the 11 bits of a USB
    // frame number.
    t.frame = "123h";
    QTest::newRow("frame 123h") << t << Hex("00 00 00 2301 FF07 00 00 00 00 00000000 00000000") << false
                                << QStringList{"XXh", "XXh", "123h", "XXh", "XXh", "XXh", "XXh"};
    // An emptied field behaves like XXXh: value and mask are both zero, and the reopened editor
    // shows the don't care text again.
    t.frame = "";
    QTest::newRow("frame emptied") << t << Hex("00 00 00 0000 0000 00 00 00 00 00000000 00000000") << false
                                   << anyShown;

    t = EventTexts();
    // Flags 83 combine bit 7 for a fixed position with 3 in the low bits, the place of the last
    // compared value. The don't care between AAh and 55h still counts, but its mask is 00.
    t.data = QStringList{"AAh", "XXh", "55h", "XXh"};
    t.offset = 4;
    QTest::newRow("data at fixed position 4")
        << t << Hex("00 00 00 0000 0000 00 00 04 83 AA005500 FF00FF00") << true
        << QStringList{"XXh", "XXh", "XXXh", "AAh", "XXh", "55h", "XXh"};
    // The second value alone gives 2 in the low bits, because the skipped first place is counted.
    // Bit 7 stays clear and the position byte is 0.
    t.data = QStringList{"XXh", "55h", "XXh", "XXh"};
    t.offset = -1;
    QTest::newRow("data 2 alone, any position")
        << t << Hex("00 00 00 0000 0000 00 00 00 02 00550000 00FF0000") << true
        << QStringList{"XXh", "XXh", "XXXh", "XXh", "55h", "XXh", "XXh"};
    // Z is not a binary digit, so that text is refused and stored like an empty one. Only the
    // first value is compared, hence flags 01.
    t.data = QStringList{"12h", "", "1X0Zb", "XXh"};
    QTest::newRow("emptied and refused data: don't care")
        << t << Hex("00 00 00 0000 0000 00 00 00 01 12000000 FF000000") << true
        << QStringList{"XXh", "XXh", "XXXh", "12h", "XXh", "XXh", "XXh"};
}

// A full round trip for each row: type into the editor, accept, compare the raw record bytes, then
// open a second dialog on the same record and compare both its device block and its texts.
void TestUSB11Trigger::eventEntries()
{
    QFETCH(EventTexts, texts);
    QFETCH(QByteArray, entry);
    QFETCH(bool, dataFlag);
    QFETCH(QStringList, shown);

    TrigRecord record = FreshRecord();
    {
        // The inner scope destroys this dialog before the record is read back, so the second
        // dialog can take its values from nothing but the record.
        USB11_Trigger dialog(&record, 0, 16);
        Fill(dialog.USBClause()->Event(7)->Editor(), texts);
        dialog.OkButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    // Event 7 is the last entry: record 478-496, block 278-296.
    QCOMPARE(Entry(record, 7).toHex(' '), entry.toHex(' '));
    QCOMPARE(int(Bytes(record)[L::kCompareModes + 7]), texts.compare);
    QCOMPARE(int(Bytes(record)[L::kPidChoices + 7]), texts.pid);
    // This bit belongs to the whole record, not to one event, and is set here exactly when the row
    // compares data.
    QCOMPARE(bool(Bytes(record)[L::kBusConditions] & L::kDataCompared), dataFlag);

    USB11_Trigger again(&record, 0, 16);
    QCOMPARE(again.BuildDeviceBlock().mid(278, 19).toHex(' '), entry.toHex(' '));
    USB11_TrigObjWidget *editor = again.USBClause()->Event(7)->Editor();
    QCOMPARE(editor->PidBox()->currentIndex(), texts.pid);
    QCOMPARE(editor->CompareBox()->currentIndex(), texts.compare);
    QCOMPARE(editor->FirstAddress()->text(), shown[0]);
    QCOMPARE(editor->SecondAddress()->text(), shown[1]);
    QCOMPARE(editor->FrameNumber()->text(), shown[2]);
    for (int k = 0; k < 4; ++k)
        QCOMPARE(editor->DataValue(k)->text(), shown[3 + k]);
    QCOMPARE(editor->FixedOffset()->isChecked(), texts.offset >= 0);
    // A row without a fixed offset holds -1, while the box falls back to 0.
    QCOMPARE(editor->Offset()->value(), qMax(0, texts.offset));
}

// The rows come from the shared fixture, which supplies the mode, both label texts and whether the
// second edit shows.
void TestUSB11Trigger::addressView_data()
{
    ProtocolTriggerFixture::AddAddressConditionLabelRows(QStringLiteral("A"));
}

void TestUSB11Trigger::addressView()
{
    QFETCH(int, mode);
    QFETCH(QString, first);
    QFETCH(QString, between);
    QFETCH(bool, secondEdit);
    TrigRecord record = FreshRecord();
    USB11_Trigger dialog(&record, 0, 16);
    USB11_TrigObjWidget *editor = dialog.USBClause()->Event(0)->Editor();
    // A combo box signals only a real change of index. The mode under test is therefore always
    // reached from another one; mode 0, already current in a new dialog, goes through 4 first.
    editor->CompareBox()->setCurrentIndex(mode == 0 ? 4 : 0);
    editor->CompareBox()->setCurrentIndex(mode);
    QCOMPARE(editor->FirstAddressLabel()->text(), first);
    QCOMPARE(editor->SecondAddressLabel()->text(), between);
    // The dialog is never shown, so isVisible() would be false throughout. isVisibleTo() tells
    // whether the widget would appear if the editor did.
    QCOMPARE(editor->FirstAddressLabel()->isVisibleTo(editor), !first.isEmpty());
    QCOMPARE(editor->SecondAddressLabel()->isVisibleTo(editor), !between.isEmpty());
    QVERIFY(editor->FirstAddress()->isVisibleTo(editor));
    QCOMPARE(editor->SecondAddress()->isVisibleTo(editor), secondEdit);
}

void TestUSB11Trigger::dataPositionsFollowTheOffset()
{
    TrigRecord record = FreshRecord();
    USB11_Trigger dialog(&record, 0, 16);
    USB11_TrigObjWidget *editor = dialog.USBClause()->Event(1)->Editor();
    editor->FixedOffset()->click();
    editor->Offset()->setValue(10);
    QVERIFY(editor->Offset()->isEnabled());
    for (int k = 0; k < 4; ++k) {
        // The labels number the four data bytes from the offset on: 10, 11, 12 and 13.
        QCOMPARE(editor->DataPosition(k)->text(), QString::number(10 + k));
        QVERIFY(editor->DataPosition(k)->isVisibleTo(editor));
    }
    editor->DataValue(0)->setText("01h");
    editor->AnyOffset()->click();
    QVERIFY(!editor->Offset()->isEnabled());
    for (int k = 0; k < 4; ++k)
        QVERIFY(!editor->DataPosition(k)->isVisibleTo(editor));
    dialog.OkButton()->click();
    // The position is stored as 0 although the box was set to 10, since any offset was chosen
    // last. The 01 is one compared value with the fixed bit clear.
    QCOMPARE(RecordBytes(record, L::Entry(1) + L::kEntryPosition, 2), Hex("00 01"));
}

// The numbers in the two lists are bit positions, and each sets its bit in the byte after the
// speed byte or the one after that. Bus bits 1, 2, 3, 4 and 6 add up to 02 + 04 + 08 + 10 + 40 =
// 5E. Speed index 0 is stored as 02 and index 1 as 01.
void TestUSB11Trigger::conditionsAndSpeed_data()
{
    QTest::addColumn<QList<int>>("bus");
    QTest::addColumn<QList<int>>("errors");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QByteArray>("bytes"); // 339-341
    QTest::newRow("start of frame and CRC5, full speed")
        << QList<int>{6} << QList<int>{3} << 0 << Hex("02 40 08");
    QTest::newRow("low speed, nothing") << QList<int>{} << QList<int>{} << 1 << Hex("01 00 00");
    QTest::newRow("every bus condition") << QList<int>{1, 2, 3, 4, 6} << QList<int>{} << 0 << Hex("02 5E 00");
    QTest::newRow("every error") << QList<int>{} << QList<int>{0, 1, 2, 3, 4} << 1 << Hex("01 00 1F");
    QTest::newRow("end of frame and bit stuff") << QList<int>{4} << QList<int>{0} << 0 << Hex("02 10 01");
}

void TestUSB11Trigger::conditionsAndSpeed()
{
    QFETCH(QList<int>, bus);
    QFETCH(QList<int>, errors);
    QFETCH(int, speed);
    QFETCH(QByteArray, bytes);
    TrigRecord record = FreshRecord();
    {
        USB11_Trigger dialog(&record, 0, 16);
        for (int bit : bus)
            dialog.BusBox(bit)->setChecked(true);
        for (int bit : errors)
            dialog.ErrorBox(bit)->setChecked(true);
        dialog.SpeedBox()->setCurrentIndex(speed);
        dialog.OkButton()->click();
    }
    QCOMPARE(RecordBytes(record, L::kSpeed, 3).toHex(' '), bytes.toHex(' '));
    // The three bytes between the error byte and the first entry at 345 must stay zero.
    QCOMPARE(RecordBytes(record, 342, 3), Hex("00 00 00"));
    USB11_Trigger again(&record, 0, 16);
    QCOMPARE(again.BuildDeviceBlock().mid(139, 3).toHex(' '), bytes.toHex(' '));
    // Not every bit has a box, so all eight are asked for and a null answer is passed over. This
    // also catches a box that is checked without being in the row.
    for (int bit = 0; bit < 8; ++bit) {
        if (QCheckBox *box = again.BusBox(bit))
            QCOMPARE(box->isChecked(), bus.contains(bit));
        if (QCheckBox *box = again.ErrorBox(bit))
            QCOMPARE(box->isChecked(), errors.contains(bit));
    }
    QCOMPARE(again.SpeedBox()->currentIndex(), speed);
}

// Expected counts are the samples in one bit, and in half a bit, at 1.5 Mbit/s, rounded to the
// nearest whole number and held at 255. For 200 MHz that is 133.3 and 66.7, so 133 and 67. The
// hint goes with a count that had to be held.
void TestUSB11Trigger::bitTimesFromTheRate_data()
{
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<int>("full");
    QTest::addColumn<int>("half");
    QTest::addColumn<bool>("hint");
    QTest::newRow("100 MHz") << quint64(100000000) << 67 << 33 << false;
    QTest::newRow("200 MHz") << quint64(200000000) << 133 << 67 << false;
    QTest::newRow("250 MHz") << quint64(250000000) << 167 << 83 << false;
    // 383,249,999 / 1,500,000 is just under 255.5 and rounds down to 255; one hertz more reaches
    // the next row.
    QTest::newRow("383,249,999 Hz: 255 still fits") << quint64(383249999) << 255 << 128 << false;
    // 255.5 rounds to 256, which a byte would wrap to 0.
    QTest::newRow("383.25 MHz: held at 255") << quint64(383250000) << 255 << 128 << true;
    QTest::newRow("2 GHz: both held") << quint64(2000000000) << 255 << 255 << true;
    // Without a rate both counts are 0, and the hint stays hidden because nothing was cut down.
    QTest::newRow("no rate") << quint64(0) << 0 << 0 << false;
}

void TestUSB11Trigger::bitTimesFromTheRate()
{
    QFETCH(quint64, rate);
    QFETCH(int, full);
    QFETCH(int, half);
    QFETCH(bool, hint);
    TrigRecord record = FreshRecord(rate);
    {
        USB11_Trigger dialog(&record, 0, 16);
        // Asked before OK, so the hint must already be right when the dialog opens.
        QCOMPARE(dialog.RateHint()->isVisibleTo(&dialog), hint);
        dialog.OkButton()->click();
    }
    QCOMPARE(int(Bytes(record)[L::kBitTime]), full);
    QCOMPARE(int(Bytes(record)[L::kHalfBitTime]), half);
    const QByteArray block = USB11TriggerRecord::BuildDeviceBlock(record, false);
    // The block carries the counts at 137 and 138, 200 bytes below their place in the record.
    QCOMPARE(int(quint8(block[137])), full);
    QCOMPARE(int(quint8(block[138])), half);
}

void TestUSB11Trigger::neverSavedRecordOpensWithDefaults()
{
    TrigRecord record = FreshRecord();
    // Leftovers planted in a record that was never saved. The word at 40 must survive OK, while
    // the bytes at 340 and 700 must neither reach the controls nor remain afterwards.
    WriteU64(Bytes(record) + 40, 0x1122334455667788ull);
    Bytes(record)[700] = 0x5A;
    Bytes(record)[340] = 0x77;
    USB11_Trigger dialog(&record, 0, 16);
    QCOMPARE(dialog.DpBox()->value(), 0);
    QCOMPARE(dialog.DnBox()->value(), 1);
    QCOMPARE(dialog.SpeedBox()->currentIndex(), 0);
    QCOMPARE(dialog.SpeedBox()->count(), 2);
    for (int bit = 0; bit < 8; ++bit) {
        if (dialog.BusBox(bit))
            QVERIFY(!dialog.BusBox(bit)->isChecked());
        if (dialog.ErrorBox(bit))
            QVERIFY(!dialog.ErrorBox(bit)->isChecked());
    }
    QCOMPARE(dialog.BoxCount(), 1);
    USB11_TrigObjWidget *editor = dialog.USBClause()->Event(3)->Editor();
    QCOMPARE(editor->PidBox()->currentText(), QString("Any"));
    QCOMPARE(editor->CompareBox()->currentText(), QString("="));
    QCOMPARE(editor->FrameNumber()->text(), QString("XXXh"));
    QCOMPARE(editor->FirstAddress()->text(), QString("XXh"));
    QCOMPARE(editor->SecondAddress()->text(), QString("XXh"));
    QVERIFY(editor->AnyOffset()->isChecked());
    dialog.OkButton()->click();

    const quint8 *b = Bytes(record);
    QCOMPARE(record.RecordSize, quint16(0));
    QCOMPARE(record.CodeWord, L::kCodeWord);
    QVERIFY(record.Flags & TrigRecord::kFilled);
    QCOMPARE(record.TrigType, L::kTriggerType);
    QCOMPARE(ReadU64(b + 40), 0x1122334455667788ull);
    QCOMPARE(ReadU64(b + 232), kRate);
    QCOMPARE(ReadU32(b + 329), 0u);
    QCOMPARE(ReadU32(b + 333), 1u);
    // Counts 67 and 33 for 100 MHz, full speed, then no condition and no error: the 0x77 planted
    // at 340 is gone.
    QCOMPARE(RecordBytes(record, 337, 8), Hex("43 21 02 00 00 00 00 00"));
    for (int i = 48; i < TrigRecord::kSize; ++i) {
        // The ranges a save may fill. Every other byte from 48 on must be zero, among them 128 to
        // 229, the single byte 328 and all from 497 up, which includes the one planted at 700.
        const bool written = i < 128 || (i >= 230 && i < 328) || (i >= 329 && i < 497);
        if (!written)
            QVERIFY2(b[i] == 0, qPrintable(QString::number(i)));
    }
    for (int i = 0; i < 8; ++i)
        QCOMPARE(Entry(record, i), QByteArray(19, '\0'));
}

void TestUSB11Trigger::cancelLeavesTheRecord()
{
    TrigRecord record = FreshRecord();
    // A fixed seed repeats the same bytes on each run. Random content makes a stray write likely
    // to show, where a zeroed record could hide one that stores 0.
    QRandomGenerator random(56);
    for (int i = 48; i < TrigRecord::kSize; ++i)
        Bytes(record)[i] = quint8(random.generate());
    record.Flags |= TrigRecord::kFilled;
    const TrigRecord before = record;
    USB11_Trigger dialog(&record, 0, 16);
    // Flipped rather than set, because the random record may have opened with this box already
    // checked.
    dialog.BusBox(3)->setChecked(!dialog.BusBox(3)->isChecked());
    dialog.DpBox()->setValue(9);
    dialog.SpeedBox()->setCurrentIndex(1);
    dialog.USBClause()->Event(0)->Editor()->FirstAddress()->setText("12h");
    dialog.OnBnClickedBnAddstate();
    dialog.CancelButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Compares the whole structure, so the flags and the header count as well as the clause bytes.
    QVERIFY(std::memcmp(&record, &before, sizeof record) == 0);
}

// A channel that cannot be sent becomes 255: 33 at the 200 MHz this test sets, and 128 or -1 at
// either end of the channel words.
void TestUSB11Trigger::blockComesFromTheRecord_data()
{
    QTest::addColumn<int>("dp");
    QTest::addColumn<int>("dn");
    QTest::addColumn<int>("byte8");
    QTest::addColumn<int>("byte9");
    QTest::addColumn<int>("speed"); // record 339
    QTest::addColumn<int>("sent");  // block 139
    QTest::newRow("2 and 3, full speed") << 2 << 3 << 2 << 3 << 0x02 << 0x02;
    QTest::newRow("D- 33 outside high rate, low speed") << 5 << 33 << 5 << 255 << 0x01 << 0x01;
    QTest::newRow("channel words beyond 127") << 128 << -1 << 255 << 255 << 0x02 << 0x02;
    // A converted low-speed record names no speed; the block sends low.
    QTest::newRow("no speed bit: sent as low speed") << 0 << 1 << 0 << 1 << 0x00 << 0x01;
}

void TestUSB11Trigger::blockComesFromTheRecord()
{
    QFETCH(int, dp);
    QFETCH(int, dn);
    QFETCH(int, byte8);
    QFETCH(int, byte9);
    QFETCH(int, speed);
    QFETCH(int, sent);
    TrigRecord record = FreshRecord();
    USB11TriggerRecord::MakeRateDefaultRecord(record);
    record.Flags |= TrigRecord::kFilled;
    // Changed after the defaults were made, so the expected counts can come only from the rate the
    // record has now.
    record.SampleRate = 200000000;
    quint8 *b = Bytes(record);
    WriteU32(b + 329, quint32(dp));
    WriteU32(b + 333, quint32(dn));
    b[L::kSpeed] = quint8(speed);
    // Counts of another rate: the block takes the record's current one.
    b[L::kBitTime] = 7;
    b[L::kHalfBitTime] = 3;
    // Marks the last byte of the last entry and the first byte of the first. They must arrive at
    // 296 and 145, which proves that the entries are copied whole and in place.
    b[L::Entry(7) + 18] = 0x24;
    b[L::Entry(0)] = 0x11;
    const TrigRecord before = record;
    // The same record is opened for a page with 64 channels and for one with none. Both must build
    // the same block, so the block cannot depend on what the boxes are able to show.
    USB11_Trigger shown(&record, 0, 64);
    USB11_Trigger hidden(&record, 0, 0);
    QCOMPARE(hidden.GetDeviceBlockSize(), 297);
    const QByteArray block = hidden.BuildDeviceBlock();
    QCOMPARE(block, shown.BuildDeviceBlock());
    QCOMPARE(block, USB11TriggerRecord::BuildDeviceBlock(record, false));
    QVERIFY(std::memcmp(&record, &before, sizeof record) == 0);
    // The entries start at block byte 145, and eight of 19 bytes end at 145 + 152 = 297.
    QCOMPARE(block.size(), 297);
    QCOMPARE(block.left(8), QByteArray(8, '\0'));
    QCOMPARE(int(quint8(block[8])), byte8);
    QCOMPARE(int(quint8(block[9])), byte9);
    QCOMPARE(block.mid(10, 38), QByteArray(38, '\0'));
    QCOMPARE(int(quint8(block[137])), 133);
    QCOMPARE(int(quint8(block[138])), 67);
    QCOMPARE(int(quint8(block[139])), sent);
    QCOMPARE(int(quint8(block[140])), int(L::kStartOfFrame));
    QCOMPARE(int(quint8(block[145])), 0x11);
    QCOMPARE(int(quint8(block[296])), 0x24);
    QVERIFY(!hidden.UsesExtPin());
    QCOMPARE(hidden.GetTrigChannel(), -1);
    QVERIFY(hidden.GetChannelLabels().isEmpty());
    // There are just two resources, 0 for D+ and 1 for D-. Index 2 reads as -1, and writing to it
    // must leave both unchanged.
    QCOMPARE(hidden.USBClause()->GetResourceValue(2), -1);
    hidden.USBClause()->SetResourceValue(2, 9);
    QCOMPARE(hidden.USBClause()->GetResourceValue(0), dp);
    QCOMPARE(hidden.USBClause()->GetResourceValue(1), dn);
    // The boxes keep to the page's channels.
    QCOMPARE(shown.DpBox()->value(), qBound(0, dp, 63));
}

// A bit rate up to and including 1,500,000 counts as low speed, negative ones too. The record then
// names no speed, while the block sends 01. With fewer than two channels the lines fall back to 0
// and 1.
void TestUSB11Trigger::defaultAndProtocolRecords_data()
{
    QTest::addColumn<qint32>("bitRate");
    QTest::addColumn<QList<int>>("channels");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("sent");
    QTest::addColumn<int>("dp");
    QTest::addColumn<int>("dn");
    QTest::newRow("full speed") << 12000000 << QList<int>{4, 5} << 0x02 << 0x02 << 4 << 5;
    QTest::newRow("1.5 Mbit/s: low, no bit until saved")
        << 1500000 << QList<int>{4, 5} << 0x00 << 0x01 << 4 << 5;
    QTest::newRow("just above 1.5 Mbit/s") << 1500001 << QList<int>{4, 5} << 0x02 << 0x02 << 4 << 5;
    QTest::newRow("a negative rate: low") << -12000000 << QList<int>{4, 5} << 0x00 << 0x01 << 4 << 5;
    QTest::newRow("one channel: the defaults") << 12000000 << QList<int>{4} << 0x02 << 0x02 << 0 << 1;
}

void TestUSB11Trigger::defaultAndProtocolRecords()
{
    QFETCH(qint32, bitRate);
    QFETCH(QList<int>, channels);
    QFETCH(int, speed);
    QFETCH(int, sent);
    QFETCH(int, dp);
    QFETCH(int, dn);
    TrigRecord record = FreshRecord();
    USB11_Trigger dialog(&record, 0, 16);
    TrigRecord made = FreshRecord(250000000);
    dialog.MakeRateDefaultRecord(&made, 1);
    QCOMPARE(ReadU32(Bytes(made)), L::kHeadWord);
    QCOMPARE(made.SampleRate, 0ull);
    // A7 and 53 are 167 and 83, the counts for 250 MHz and not for the 100 MHz record the dialog
    // was opened on. The sample rate itself ends up 0.
    QCOMPARE(RecordBytes(made, 329, 16).toHex(' '),
             Hex("00000000 01000000 A7 53 02 40 00 00 00 00").toHex(' '));

    ProtocolTriggerRecord::Setup setup;
    setup.bitRate = bitRate;
    for (int c : channels)
        setup.channels << quint16(c);
    TrigRecord converted = FreshRecord(0);
    converted.TrigType = 0;
    dialog.FillFromProtocolSetting(&converted, setup);
    QCOMPARE(ReadU32(Bytes(converted)), L::kHeadWord);
    QCOMPARE(int(ReadU32(Bytes(converted) + 329)), dp);
    QCOMPARE(int(ReadU32(Bytes(converted) + 333)), dn);
    // A converted record has no counts yet, only the speed and the start of frame bit. The length
    // is passed explicitly because a plain C string would end at the first zero.
    QCOMPARE(RecordBytes(converted, 337, 8).toHex(' '),
             (QByteArray("\0\0", 2) + char(speed) + Hex("40 00 00 00 00")).toHex(' '));
    QCOMPARE(ReadU64(Bytes(converted) + 232), 200000000ull);
    QCOMPARE(converted.SampleRate, 0ull);
    // The block the capture sends at its rate before any dialog saved it.
    converted.SampleRate = 100000000;
    // Once the record has a rate the block works the counts out itself: 43 and 21 for 100 MHz,
    // though the record still holds zeros there.
    const QByteArray block = USB11TriggerRecord::BuildDeviceBlock(converted, false);
    QCOMPARE(block.mid(137, 4).toHex(' '), (Hex("43 21") + char(sent) + Hex("40")).toHex(' '));
}

void TestUSB11Trigger::recordsNoDialogWrote_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("cut"); // random bytes up to here, zero after; -1 all zero
    QTest::newRow("zero") << 0u << -1;
    for (quint32 seed = 1; seed <= 4; ++seed)
        QTest::newRow(qPrintable(QString("random %1").arg(seed))) << seed << int(TrigRecord::kSize);
    // 400 falls within the entries at 345 to 496, leaving a partly random event and zeros behind
    // it. A cut at 339 stops just short of the speed byte, so the record names no speed.
    QTest::newRow("cut inside the entries") << 7u << 400;
    QTest::newRow("cut inside the options") << 8u << 339;
}

void TestUSB11Trigger::recordsNoDialogWrote()
{
    QFETCH(quint32, seed);
    QFETCH(int, cut);
    TrigRecord record = FreshRecord();
    // The all-zero row skips this and is never marked as filled. In the others the random bytes
    // start at 0, so the header words are overwritten too, and the flag has the dialog read the
    // record as a saved one.
    if (cut > 0) {
        QRandomGenerator generator(seed);
        for (int i = 0; i < cut; ++i)
            Bytes(record)[i] = quint8(generator.generate());
        record.Flags |= TrigRecord::kFilled;
    }
    const TrigRecord before = record;
    USB11_Trigger dialog(&record, 0, 16);
    QCOMPARE(dialog.BuildDeviceBlock().size(), 297);
    // Opening the dialog and building a block must not write to the record, however odd its
    // contents.
    QVERIFY(std::memcmp(&record, &before, sizeof record) == 0);
    // The channel words can hold anything, but the boxes keep to the 16 channels of this page.
    QVERIFY(dialog.DpBox()->value() >= 0 && dialog.DpBox()->value() <= 15);
    QVERIFY(dialog.DnBox()->value() >= 0 && dialog.DnBox()->value() <= 15);
    for (int i = 0; i < 8; ++i) {
        USB11_TrigObjWidget *editor = dialog.USBClause()->Event(i)->Editor();
        QVERIFY(editor->PidBox()->currentIndex() >= 0 && editor->PidBox()->currentIndex() <= 10);
        QVERIFY(editor->CompareBox()->currentIndex() >= 0 && editor->CompareBox()->currentIndex() <= 5);
    }
    dialog.OkButton()->click();
    QCOMPARE(record.CodeWord, quint16(100));
    const quint8 *b = Bytes(record);
    // After OK the stored values are back in range: one speed bit is set, the choices lie within
    // their tables, at most four data values are counted and bit 7 of the second address is clear.
    QVERIFY(b[L::kSpeed] == 1 || b[L::kSpeed] == 2);
    for (int i = 0; i < 8; ++i) {
        QVERIFY(b[L::kCompareModes + i] <= 5);
        QVERIFY(b[L::kPidChoices + i] <= 10);
        QVERIFY((b[L::Entry(i) + L::kEntryDataFlags] & 7) <= 4);
        QCOMPARE(int(b[L::Entry(i) + L::kEntryAddress2] & 0x80), 0);
    }
    QCOMPARE(dialog.BuildDeviceBlock().size(), 297);
}

// The last valid compare choice is 5 and the last valid PID choice is 10. The rows take the first
// value past each end, then far larger ones, and one with both out of range at once.
void TestUSB11Trigger::choicesBeyondTheTablesShowTheFirstItem_data()
{
    QTest::addColumn<int>("compare");
    QTest::addColumn<int>("pid");
    QTest::addColumn<int>("shownCompare");
    QTest::addColumn<int>("shownPid");
    QTest::newRow("compare 6") << 6 << 3 << 0 << 3;
    QTest::newRow("compare 255") << 255 << 0 << 0 << 0;
    QTest::newRow("PID 11") << 1 << 11 << 1 << 0;
    QTest::newRow("PID 200 and compare 9") << 9 << 200 << 0 << 0;
}

void TestUSB11Trigger::choicesBeyondTheTablesShowTheFirstItem()
{
    QFETCH(int, compare);
    QFETCH(int, pid);
    QFETCH(int, shownCompare);
    QFETCH(int, shownPid);
    TrigRecord record = FreshRecord();
    USB11TriggerRecord::MakeRateDefaultRecord(record);
    record.SampleRate = kRate;
    record.Flags |= TrigRecord::kFilled;
    quint8 *b = Bytes(record);
    b[L::kCompareModes + 2] = quint8(compare);
    b[L::kPidChoices + 2] = quint8(pid);
    // These entry bytes fit the IN packet and address 05h whatever the choices say, so the choices
    // and the entry disagree in most rows.
    b[L::Entry(2) + L::kEntryPid] = 0xF9;
    b[L::Entry(2) + L::kEntryAddress] = 0x05;
    b[L::Entry(2) + L::kEntryAddress2] = 0x7F;
    const TrigRecord before = record;
    USB11_Trigger dialog(&record, 0, 16);
    USB11_TrigObjWidget *editor = dialog.USBClause()->Event(2)->Editor();
    QCOMPARE(editor->CompareBox()->currentIndex(), shownCompare);
    QCOMPARE(editor->PidBox()->currentIndex(), shownPid);
    // The address is still read from the entry when the stored compare choice is not usable.
    QCOMPARE(editor->FirstAddress()->text(), QString("05h"));
    // Kept as it was until OK.
    QVERIFY(std::memcmp(&record, &before, sizeof record) == 0);
    dialog.OkButton()->click();
    // The pointer b still leads into the record the dialog was given, so it sees what OK wrote.
    QCOMPARE(int(b[L::kCompareModes + 2]), shownCompare);
    QCOMPARE(int(b[L::kPidChoices + 2]), shownPid);
    // OK rebuilds the PID byte from the choice shown. Choice 3 gives F9 again, while a choice that
    // fell back to Any replaces the stored F9 with 0.
    QCOMPARE(int(b[L::Entry(2) + L::kEntryPid]), shownPid == 3 ? 0xF9 : 0);
}

// The class is declared in a .cpp with Q_OBJECT, so its moc output has to be included here, after
// the declaration.
LUMIDEX_TEST_MAIN(TestUSB11Trigger)
#include "TestUSB11Trigger.moc"
