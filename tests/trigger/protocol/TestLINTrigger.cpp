// The LIN trigger family: its record fields and 297-byte block (19-bit
// counts from the record's current rate, saturated), the dialog's controls
// and their defaults, the version switch over every event editor, the
// event editor's identifier, parity and data patterns, the default and
// converted records, and damaged records.

#include "ProtocolTriggerFixture.h"
#include "TestSuites.h"

#include "app/kit/VxSpinBox.h"
#include "protocol/lin/core/LINLayout.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/lin/core/LINTriggerLayout.h"
#include "trigger/protocol/lin/core/LINTriggerRecord.h"
#include "trigger/protocol/lin/ui/LIN_ClauseStruct.h"
#include "trigger/protocol/lin/ui/LIN_TrigObj.h"
#include "trigger/protocol/lin/ui/LIN_TrigObjWidget.h"
#include "trigger/protocol/lin/ui/LIN_Trigger.h"
#include "trigger/protocol/ui/ProtocolRateCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

#include <cstring>
#include <memory>
#include <random>

using namespace ClauseArea;
using namespace LINTriggerLayout;

namespace {

using ProtocolTriggerFixture::Image;

// Binds the family's trigger type, so that each test here names just the sample rate. Each call
// returns a new record by value, which keeps the tests independent of each other.
TrigRecord FreshRecord(quint64 sampleRate)
{
    return ProtocolTriggerFixture::FreshRecord(kTriggerType, sampleRate);
}

// The dialog is created without a parent, so the returned pointer is its owner. It works on the
// caller's record through a pointer and writes to it on OK, so the record has to outlive the
// dialog. Pass a larger channel count when a test needs a channel above 31.
std::unique_ptr<LIN_Trigger> Dialog(TrigRecord &record, int channels = 32)
{
    return std::make_unique<LIN_Trigger>(&record, 0, channels, nullptr);
}

// The dialog on a record as the rate checks open it.
const auto kOpen = [](TrigRecord &record) { return Dialog(record); };

// Reaches the event's widget through the dialog's clause, so use the pointer only while that
// dialog is alive. Events count from 0 to kEvents - 1.
LIN_TrigObjWidget *Editor(const LIN_Trigger &dialog, int i)
{
    return dialog.LinClause()->Event(i)->Editor();
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot with the same name plus _data first
// to get its rows; the _data slots are not tests themselves. The class has no members, so nothing
// passes from one test to the next and they can run singly or in any order.
class TestLINTrigger : public QObject
{
    Q_OBJECT

private slots:
    void blockCountsFollowTheRecordsRate_data();
    void blockCountsFollowTheRecordsRate();
    void rateTexts_data();
    void rateTexts();
    void freshRecordOpensWithTheDefaults();
    void choicesAndTheirUnusedBits_data();
    void choicesAndTheirUnusedBits();
    void eventPatterns_data();
    void eventPatterns();
    void versionSwitchesEveryEditor();
    void blockCarriesTheEntries();
    void defaultAndConvertedRecords_data();
    void defaultAndConvertedRecords();
    void damagedRecordsOpen_data();
    void damagedRecordsOpen();
};

void TestLINTrigger::blockCountsFollowTheRecordsRate_data()
{
    ProtocolTriggerFixture::AddBlockCountColumns(); // counts: block 139-144
    // The six bytes are two little-endian three-byte counts: samples per bit, then samples per
    // half bit. 100,000,000 / 9600 is 10416.67, rounded to 10417 = 0x28B1; the half is 5208.33,
    // rounded to 5208 = 0x1458. The half is rounded by itself: halving 10417 and rounding up would
    // give 5209, while halving the 208333 of the 2 GHz row and cutting would give 104166 instead
    // of the expected 104167.
    QTest::newRow("100 MHz, 9600 bit/s") << quint64(100000000) << quint64(100000000) << "9600"
                                         << QByteArray("\xB1\x28\x00\x58\x14\x00", 6) << false;
    // 6,666,667 and 3,333,333 samples do not fit 19 bits: both held at
    // the largest instead of losing their high bits.
    QTest::newRow("2 GHz, 300 bit/s") << quint64(2000000000) << quint64(2000000000) << "300"
                                      << QByteArray("\xFF\xFF\x07\xFF\xFF\x07", 6) << true;
    // The high three bits go to the byte after the 16.
    QTest::newRow("2 GHz, 9600 bit/s") << quint64(2000000000) << quint64(2000000000) << "9600"
                                       << QByteArray("\xCD\x2D\x03\xE7\x96\x01", 6) << false;
    // A rate changed after the save: the block has the new rate's counts.
    QTest::newRow("saved at 100 MHz, sent at 200 MHz") << quint64(100000000) << quint64(200000000) << "9600"
                                                       << QByteArray("\x61\x51\x00\xB1\x28\x00", 6) << false;
    // A text without digits gives rate 0, and both counts become 0 rather than the result of a
    // division by zero. The last column is true here as it is for the counts held at the largest.
    QTest::newRow("no rate") << quint64(100000000) << quint64(100000000) << "bps"
                             << QByteArray("\x00\x00\x00\x00\x00\x00", 6) << true;
}

void TestLINTrigger::blockCountsFollowTheRecordsRate()
{
    // The shared check is given the offsets of the counts in the record and in the block, so a
    // change to either layout constant is tested by the same rows.
    ProtocolTriggerFixture::CheckBlockCounts(kOpen, kTriggerType, kSamplesPerBit, kBlockSamples, kBlockSize);
}

void TestLINTrigger::rateTexts_data()
{
    // The columns are the text typed, the rate stored as 32 bits, the text shown after reopening
    // and whether the entry counts as bad. Suffixes are multipliers, so 19.2k becomes 19200 and is
    // shown again as plain digits.
    ProtocolTriggerFixture::AddRateTextColumns();
    QTest::newRow("item") << "10400" << 10400u << "10400" << false;
    QTest::newRow("19.2k") << "19.2k" << 19200u << "19200" << false;
    QTest::newRow("1M") << "1M" << 1000000u << "1000000" << false;
    QTest::newRow("not in the list") << "12345" << 12345u << "12345" << false;
    // A rate that cannot be used is stored as 0, not held at a limit as the sample counts are. 5G
    // is 5,000,000,000, more than the 4,294,967,295 that the 32-bit field can hold, and 1e999 is
    // more than a double can hold.
    QTest::newRow("negative") << "-5K" << 0u << "0" << true;
    QTest::newRow("above 2^32 - 1") << "5G" << 0u << "0" << true;
    QTest::newRow("1e999") << "1e999" << 0u << "0" << true;
    QTest::newRow("no number") << "fast" << 0u << "0" << true;
}

void TestLINTrigger::rateTexts()
{
    // The items expected in the rate box. The data also types 12345, which is not among them, so
    // the box has to accept free text and not only a choice from the list.
    const QStringList items{"300", "600", "1200", "2400", "4800", "9600", "10400", "19200", "20000"};
    ProtocolTriggerFixture::CheckRateTexts(kOpen, kTriggerType, 100000000, items, kBitRate,
                                           ProtocolTriggerFixture::ReopenedRed::AsTyped);
}

void TestLINTrigger::freshRecordOpensWithTheDefaults()
{
    TrigRecord record = FreshRecord(100000000);
    // An arbitrary delay that the dialog has no control for. It is checked again after OK to show
    // that saving keeps the fields the family does not own.
    record.TrigDelayPs = 1234;
    auto dialog = Dialog(record);
    for (quint8 bit : {kStartOfFrame, kEndOfFrame, kDataFrame, kWakeUpFrame, kSyncFrame})
        QVERIFY(!dialog->FrameBox(bit)->isChecked());
    for (quint8 bit : {kSyncError, kParityError, kStopBitError, kChecksumError})
        QVERIFY(!dialog->ErrorBox(bit)->isChecked());
    QVERIFY(dialog->ClassicRadio()->isChecked());
    QCOMPARE(dialog->ChannelBox()->value(), 0);
    QCOMPARE(dialog->RateBox()->currentText(), QString("9600"));
    QCOMPARE(dialog->BoxCount(), 1);
    QCOMPARE(dialog->UsesExtPin(), false);
    QCOMPARE(dialog->GetChannelLabels(), QStringList());
    QCOMPARE(dialog->GetTrigChannel(), -1);
    // The family has one channel, so resource 1 is already outside its signals and answers -1.
    QCOMPARE(dialog->LinClause()->GetResourceValue(1), -1);
    // Default leaves the version as it is.
    dialog->VersionBox()->setCurrentIndex(1);
    // The version is moved away from its fresh value before the click; with the version still at
    // index 0, a Default button that reset it would go unnoticed.
    dialog->DefaultButton()->click();
    QCOMPARE(dialog->VersionBox()->currentIndex(), 1);
    dialog->OkButton()->click();
    const quint8 *b = Bytes(record);
    QCOMPARE(int(b[kFrames]), 0);
    // Comparing the whole byte also shows that no error bit and no enhanced checksum bit was saved
    // along with the version.
    QCOMPARE(int(b[kErrors]), int(kVersion22));
    QCOMPARE(ReadU32(b + kBitRate), 9600u);
    QCOMPARE(record.CodeWord, kCodeWord);
    QVERIFY(record.Flags & TrigRecord::kFilled);
    // OK fills in the code word but leaves the record size at 0. A record converted from a
    // protocol setting differs here: it carries 2288.
    QCOMPARE(record.RecordSize, quint16(0));
    QCOMPARE(record.TrigType, kTriggerType);
    QCOMPARE(record.TrigDelayPs, qint64(1234));
    QCOMPARE(ReadU64(b + kSecondRate), quint64(100000000));
    // Nothing beyond what the family writes: the entries end at 491.
    for (int i = kEntries + kEntrySize * kEvents; i < TrigRecord::kSize; ++i)
        QVERIFY2(b[i] == 0, qPrintable(QString::number(i)));
    // Between the bit rate and the second rate the bytes must stay 0 up to kCounterTimerEnable;
    // from that offset on any value passes, because those bytes are not the family's to check.
    for (int i = kBitRate + 4; i < kSecondRate; ++i)
        QVERIFY2(b[i] == 0 || i >= kCounterTimerEnable, qPrintable(QString::number(i)));
}

void TestLINTrigger::choicesAndTheirUnusedBits_data()
{
    QTest::addColumn<int>("stored332");
    QTest::addColumn<int>("stored333");
    QTest::addColumn<int>("saved332");
    QTest::addColumn<int>("saved333");
    // Gives the two masks directly: 0x3E keeps bits 1 to 5 of the frame byte and 0x7E keeps bits 1
    // to 6 of the error byte. The next row stores just the complements, 0xC1 and 0x81, and both
    // bytes must be saved as 0.
    QTest::newRow("every bit") << 0xFF << 0xFF << 0x3E << 0x7E;
    QTest::newRow("unused bits only") << 0xC1 << 0x81 << 0x00 << 0x00;
    QTest::newRow("start, sync error, LIN 2.2, enhanced") << 0x20 << 0x70 << 0x20 << 0x70;
    QTest::newRow("wake-up, stop bit and checksum errors") << 0x02 << 0x06 << 0x02 << 0x06;
}

void TestLINTrigger::choicesAndTheirUnusedBits()
{
    QFETCH(int, stored332);
    QFETCH(int, stored333);
    QFETCH(int, saved332);
    QFETCH(int, saved333);
    TrigRecord record = FreshRecord(100000000);
    // OK sets this flag as well. With it the record counts as one that was saved before, so the
    // dialog has to show the stored bytes and not its defaults.
    record.Flags |= TrigRecord::kFilled;
    Bytes(record)[kFrames] = quint8(stored332);
    Bytes(record)[kErrors] = quint8(stored333);
    const QByteArray before = Image(record);
    auto dialog = Dialog(record);
    // The raw record stays until OK.
    QCOMPARE(Image(record), before);
    // The boxes are compared with the saved values, not the stored ones, so a stray unused bit
    // must not show up in a control.
    QCOMPARE(dialog->FrameBox(kStartOfFrame)->isChecked(), (saved332 & kStartOfFrame) != 0);
    QCOMPARE(dialog->FrameBox(kWakeUpFrame)->isChecked(), (saved332 & kWakeUpFrame) != 0);
    QCOMPARE(dialog->ErrorBox(kSyncError)->isChecked(), (saved333 & kSyncError) != 0);
    QCOMPARE(dialog->ErrorBox(kStopBitError)->isChecked(), (saved333 & kStopBitError) != 0);
    QCOMPARE(dialog->VersionBox()->currentIndex(), saved333 & kVersion22 ? 1 : 0);
    QCOMPARE(dialog->EnhancedRadio()->isChecked(), (saved333 & kEnhanced) != 0);
    dialog->OkButton()->click();
    QCOMPARE(int(Bytes(record)[kFrames]), saved332);
    QCOMPARE(int(Bytes(record)[kErrors]), saved333);
    // The block is built after OK and must carry the same two cleaned bytes next to each other,
    // the frame byte first.
    QCOMPARE(int(quint8(dialog->BuildDeviceBlock()[kBlockProtocol])), saved332);
    QCOMPARE(int(quint8(dialog->BuildDeviceBlock()[kBlockProtocol + 1])), saved333);
}

void TestLINTrigger::eventPatterns_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("parity");
    QTest::addColumn<int>("length");
    QTest::addColumn<QStringList>("data");
    // In the flags byte, bit 0 compares the identifier byte, bit 1 compares data, and bits 2 to 4
    // hold the length less one. Length 4 with an identifier is 3 << 2 | 1 = 0x0D; length 8 with
    // identifier and data is 7 << 2 | 3 = 0x1F. The identifier fills the low six bits of the PID
    // byte, so its mask is 0x3F.
    QTest::addColumn<QByteArray>("entry"); // flags, PID value and mask, bytes 1-2 and masks 1-2
    QTest::newRow("six 1 digits, parity don't care")
        << "111111b"
        << "Xh" << 4 << QStringList() << QByteArray("\x0D\x3F\x3F\x00\x00\x00\x00", 7);
    QTest::newRow("empty identifier")
        << ""
        << "Xh" << 4 << QStringList() << QByteArray("\x0C\x00\x00\x00\x00\x00\x00", 7);
    // P1 first: 10b sets P1 and clears P0, both compared.
    QTest::newRow("parity 10b") << "XXh"
                                << "10b" << 1 << QStringList()
                                << QByteArray("\x01\x80\xC0\x00\x00\x00\x00", 7);
    // A mask has ones where the pattern is compared, and a don't care digit is stored as 0 in the
    // value: 4Xh becomes value 0x40 with mask 0xF0.
    QTest::newRow("identifier 17h with two data bytes, length 8")
        << "17h"
        << "Xh" << 8 << QStringList({"41h", "4Xh"}) << QByteArray("\x1F\x17\x3F\x41\x40\xFF\xF0", 7);
    // The second byte lies beyond the length of 1, so its edit is disabled, yet its pattern is
    // stored and still sets the data compare bit. With identifier and parity left open, bit 0
    // stays clear and the flags are 0x02.
    QTest::newRow("data only, length 1")
        << "XXh"
        << "Xh" << 1 << QStringList({"XXh", "0000XXXXb"}) << QByteArray("\x02\x00\x00\x00\x00\x00\xF0", 7);
}

void TestLINTrigger::eventPatterns()
{
    QFETCH(QString, id);
    QFETCH(QString, parity);
    QFETCH(int, length);
    QFETCH(QStringList, data);
    QFETCH(QByteArray, entry);
    TrigRecord record = FreshRecord(100000000);
    auto dialog = Dialog(record);
    LIN_TrigObjWidget *editor = Editor(*dialog, 0);
    // An earlier save with data: its compare bit does not stay.
    editor->DataEdit(7)->setText("55h");
    // This first save puts the data compare bit into the record. The second save has to clear it
    // again when byte 8 returns to XXh, which shows that the flags are rebuilt and not just added
    // to.
    dialog->OkButton()->click();
    QVERIFY(Bytes(record)[Entry(0)] & kCompareData);
    editor->DataEdit(7)->setText("XXh");
    editor->IdEdit()->setText(id);
    editor->ParityEdit()->setText(parity);
    // The length can be chosen only under LIN 2.2; under the other version the box is disabled.
    dialog->VersionBox()->setCurrentIndex(1);
    editor->LengthBox()->setValue(length);
    for (int k = 0; k < data.size(); ++k)
        editor->DataEdit(k)->setText(data[k]);
    dialog->OkButton()->click();
    const QByteArray stored = Image(record).mid(Entry(0), kEntrySize);
    // The expected seven bytes are a shortened entry: the first three are compared as they stand,
    // the next two with the start of the data field and the last two with the start of the mask
    // field.
    QCOMPARE(stored.left(3), entry.left(3));
    QCOMPARE(stored.mid(kEntryData, 2), entry.mid(3, 2));
    QCOMPARE(stored.mid(kEntryDataMask, 2), entry.mid(5, 2));
    // Bit 0 belongs to event 0. It is set in each row, also in the one with an empty identifier
    // where nothing is compared.
    QCOMPARE(int(Bytes(record)[kEventEnable] & 1), 1);
    // Reopened, the editor shows what was stored and saves it back alike.
    auto reopened = Dialog(record);
    LIN_TrigObjWidget *again = Editor(*reopened, 0);
    QCOMPARE(again->LengthBox()->value(), length);
    // Read before OK is clicked, so this is the text made from the stored bits and not one that
    // saving might have changed.
    const QString shownId = again->IdEdit()->text();
    reopened->OkButton()->click();
    QCOMPARE(Image(record).mid(Entry(0), kEntrySize), stored);
    if (id == "111111b")
        QCOMPARE(shownId, QString("3Fh"));
    // P1 is the upper of the two parity bits, so the typed 10b comes back in hexadecimal as 2h.
    if (parity == "10b")
        QCOMPARE(again->ParityEdit()->text(), QString("2h"));
}

void TestLINTrigger::versionSwitchesEveryEditor()
{
    TrigRecord record = FreshRecord(100000000);
    auto dialog = Dialog(record);
    QCOMPARE(dialog->VersionBox()->currentIndex(), 0);
    // Under the first version the length box shows 4 but is disabled, and it does not limit the
    // data: all eight bytes stay open for input.
    for (int i = 0; i < kEvents; ++i) {
        LIN_TrigObjWidget *editor = Editor(*dialog, i);
        QCOMPARE(editor->LengthBox()->value(), 4);
        QVERIFY(!editor->LengthBox()->isEnabled());
        QVERIFY(!editor->LengthLabel()->isEnabled());
        for (int k = 0; k < 8; ++k)
            QVERIFY(editor->DataEdit(k)->isEnabled());
    }
    // LIN 2.2 with length 4: "Byte 5" to "Byte 8" off in every editor at once.
    dialog->VersionBox()->setCurrentIndex(1);
    for (int i = 0; i < kEvents; ++i) {
        LIN_TrigObjWidget *editor = Editor(*dialog, i);
        QVERIFY(editor->LengthBox()->isEnabled());
        for (int k = 0; k < 8; ++k)
            QCOMPARE(editor->DataEdit(k)->isEnabled(), k < 4);
    }
    LIN_TrigObjWidget *first = Editor(*dialog, 0);
    // Length belongs to one event, version to all of them. Length 6 opens bytes 5 and 6 (indexes 4
    // and 5) in the first editor, while the second still has length 4 and keeps its byte 6 closed.
    first->LengthBox()->setValue(6);
    QVERIFY(first->DataEdit(5)->isEnabled());
    QVERIFY(!first->DataEdit(6)->isEnabled());
    QVERIFY(!Editor(*dialog, 1)->DataEdit(5)->isEnabled());
    // A disabled byte's pattern is stored all the same.
    first->DataEdit(7)->setText("A5h");
    dialog->OkButton()->click();
    QCOMPARE(int(Bytes(record)[Entry(0) + kEntryData + 7]), 0xA5);
    QCOMPARE(int(Bytes(record)[Entry(0) + kEntryDataMask + 7]), 0xFF);
    // Reopened under LIN 2.2, the editors follow the stored version.
    auto reopened = Dialog(record);
    QCOMPARE(reopened->VersionBox()->currentIndex(), 1);
    QVERIFY(!Editor(*reopened, 0)->DataEdit(7)->isEnabled());
    QVERIFY(Editor(*reopened, 0)->LengthBox()->isEnabled());
    // Switching back opens all bytes again whatever the length. A different editor from the one
    // edited above is checked, since the switch has to reach each of them.
    reopened->VersionBox()->setCurrentIndex(0);
    QVERIFY(Editor(*reopened, 3)->DataEdit(7)->isEnabled());
}

void TestLINTrigger::blockCarriesTheEntries()
{
    TrigRecord record = FreshRecord(100000000);
    // 40 channels are needed here, because with the default of 32 the value 36 would be out of the
    // box's range.
    auto dialog = Dialog(record, 40);
    dialog->ChannelBox()->setValue(36);
    dialog->OkButton()->click();
    // The entry is written straight into the record after OK, behind the editors' backs. If the
    // block has these bytes, it was built from the record and not from the widgets.
    quint8 *b = Bytes(record);
    for (int k = 0; k < kEntrySize; ++k)
        b[Entry(7) + k] = quint8(0xA0 + k);
    const QByteArray block = dialog->BuildDeviceBlock();
    QCOMPARE(block.size(), kBlockSize);
    QCOMPARE(block.left(8), QByteArray(8, '\0'));
    // Channel 36 is 32 outside high-rate mode; nothing after it to byte 47.
    QCOMPARE(int(quint8(block[8])), 32);
    QCOMPARE(block.mid(9, 39), QByteArray(39, '\0'));
    // Event 7: record 473-491, block 278-296.
    QCOMPARE(Entry(7), 473);
    // Record and block offsets of an entry differ by 473 - 278 = 195. The last entry ends at block
    // byte 278 + 19 - 1 = 296, which is the end of the 297-byte block.
    QCOMPARE(block.mid(278, kEntrySize), Image(record).mid(473, kEntrySize));
    QCOMPARE(int(quint8(block[296])), 0xA0 + 18);
    dialog->SetHighRateMode(1);
    QCOMPARE(int(quint8(dialog->BuildDeviceBlock()[8])), 32);
    // The channel goes directly into the record, past the channel box. Outside high-rate mode
    // channel 33 has no number in the block and is sent as 255.
    WriteU32(b + kChannel, 33);
    dialog->SetHighRateMode(0);
    QCOMPARE(int(quint8(dialog->BuildDeviceBlock()[8])), 255);
}

void TestLINTrigger::defaultAndConvertedRecords_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("errors");
    QByteArray v22(LINLayout::kParamSize, '\0');
    v22[LINLayout::kVersionOffset] = 1;
    // 0x20 is the LIN 2.2 bit of the error byte. A settings block too short to hold the version
    // gives the same result as an explicit 1, while a complete block of zeros means V1.3.
    QTest::newRow("V2.2") << v22 << 0x20;
    QByteArray v13(LINLayout::kParamSize, '\0');
    QTest::newRow("V1.3") << v13 << 0x00;
    // A block that ends before the version: the module's default, V2.2.
    QTest::newRow("cut before the version") << v13.left(LINLayout::kVersionOffset) << 0x20;
    QTest::newRow("empty") << QByteArray() << 0x20;
}

void TestLINTrigger::defaultAndConvertedRecords()
{
    QFETCH(QByteArray, settings);
    QFETCH(int, errors);
    TrigRecord record = FreshRecord(100000000);
    auto dialog = Dialog(record);
    dialog->MakeRateDefaultRecord(&record, 1);
    const quint8 *b = Bytes(record);
    // The first word holds size and code word together: 0x08F0 in the low half is 2288 and 0x65 in
    // the high half is 101, the two numbers checked one by one after the conversion.
    QCOMPARE(ReadU32(b), 0x6508F0u);
    QCOMPARE(int(b[kFrames]), 0x20);
    QCOMPARE(record.SampleRate, quint64(0));
    QCOMPARE(ReadU32(b + kBitRate), 0u);

    ProtocolTriggerRecord::Setup setup;
    // The family takes the first channel of the setup, 5, and ignores the second.
    setup.channels = {5, 9};
    setup.bitRate = 19200;
    setup.settings = settings;
    dialog->FillFromProtocolSetting(&record, setup);
    QCOMPARE(record.RecordSize, quint16(2288));
    QCOMPARE(record.CodeWord, quint16(101));
    QCOMPARE(int(b[kFrames]), 0x20);
    QCOMPARE(int(b[kErrors]), errors);
    QCOMPARE(ReadU32(b + kChannel), 5u);
    QCOMPARE(ReadU32(b + kBitRate), 19200u);
    QCOMPARE(ReadU64(b + kSecondRate), quint64(200000000));
    // The conversion leaves the counts at 0; they are worked out only when the block is built,
    // from the sample rate the record has by then.
    QCOMPARE(Image(record).mid(kSamplesPerBit, 6), QByteArray(6, '\0'));
    // Never saved, the record reaches the instrument with the counts of
    // its current rate: 5208 and 2604 at 100 MHz.
    record.SampleRate = 100000000;
    record.Flags |= TrigRecord::kFilled | TrigRecord::kTransitional;
    // Opened with no channels and never shown, the dialog still builds the block from the record.
    // The stored channel 5 needs no channel box range for that.
    LIN_Trigger hidden(&record, 0, 0, nullptr);
    QCOMPARE(hidden.BuildDeviceBlock().mid(kBlockSamples, 6), QByteArray("\x58\x14\x00\x2C\x0A\x00", 6));
    QCOMPARE(hidden.VersionBox()->currentIndex(), errors ? 1 : 0);
    QVERIFY(hidden.FrameBox(kStartOfFrame)->isChecked());
    QCOMPARE(hidden.RateBox()->currentText(), QString("19200"));
    // No channels at all: channel 0.
    setup.channels.clear();
    // A negative bit rate has to become 0; copied unchanged into the unsigned field, -1 would read
    // as 4,294,967,295.
    setup.bitRate = -1;
    dialog->FillFromProtocolSetting(&record, setup);
    QCOMPARE(ReadU32(b + kChannel), 0u);
    QCOMPARE(ReadU32(b + kBitRate), 0u);
}

void TestLINTrigger::damagedRecordsOpen_data()
{
    ProtocolTriggerFixture::AddDamagedRecordRows();
}

void TestLINTrigger::damagedRecordsOpen()
{
    QFETCH(int, fill);
    QFETCH(int, cut);
    TrigRecord record = ProtocolTriggerFixture::DamagedRecord(kTriggerType, 100000000, fill, cut, 56);
    const QByteArray before = Image(record);
    auto dialog = Dialog(record, 16);
    // Opening must not repair the record, even when the controls show corrected values. The
    // corrections reach it only through OK.
    QCOMPARE(Image(record), before);
    QVERIFY(dialog->ChannelBox()->value() >= 0 && dialog->ChannelBox()->value() <= 15);
    for (int i = 0; i < kEvents; ++i) {
        const int length = Editor(*dialog, i)->LengthBox()->value();
        QVERIFY(length >= 1 && length <= 8);
    }
    // Built before OK, so the block has its full size even while the record still holds the
    // damaged bytes.
    QCOMPARE(dialog->BuildDeviceBlock().size(), kBlockSize);
    dialog->OkButton()->click();
    const quint8 *b = Bytes(record);
    QVERIFY(ReadU32(b + kChannel) <= 15);
    QCOMPARE(int(b[kFrames] & ~kFrameBits), 0);
    QCOMPARE(int(b[kErrors] & ~kErrorBits), 0);
    // The length field ends at bit 4, so bits 5 to 7 of an entry's flags byte must be cleared by
    // the save.
    for (int i = 0; i < kEvents; ++i)
        QCOMPARE(int(b[Entry(i)] & 0xE0), 0);
}

// The test class is declared in a source file with Q_OBJECT, so the output of moc has to be
// included at the end of that same file; without it the class has no meta-object and the program
// does not link.
LUMIDEX_TEST_MAIN(TestLINTrigger)
#include "TestLINTrigger.moc"
