// The CAN trigger family: its record fields and 359-byte block (counts
// from the record's current rate, saturated), the dialog's controls and
// their defaults, the event editor's identifier and data patterns, the
// default and converted records, and damaged records.

#include "ProtocolTriggerFixture.h"
#include "TestSuites.h"

#include "app/kit/VxSpinBox.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/can/core/CANTriggerLayout.h"
#include "trigger/protocol/can/core/CANTriggerRecord.h"
#include "trigger/protocol/can/ui/CAN_ClauseStruct.h"
#include "trigger/protocol/can/ui/CAN_TrigObj.h"
#include "trigger/protocol/can/ui/CAN_TrigObjWidget.h"
#include "trigger/protocol/can/ui/CAN_Trigger.h"
#include "trigger/protocol/ui/ProtocolRateCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <cstring>
#include <memory>
#include <random>

using namespace ClauseArea;
using namespace CANTriggerLayout;

namespace {

using ProtocolTriggerFixture::Image;

TrigRecord FreshRecord(quint64 sampleRate)
{
    return ProtocolTriggerFixture::FreshRecord(kTriggerType, sampleRate);
}

// The dialog receives a pointer to the record and OK saves through it, so the record has to
// outlive the dialog. The channel count limits what the channel boxes offer.
std::unique_ptr<CAN_Trigger> Dialog(TrigRecord &record, int channels = 32)
{
    return std::make_unique<CAN_Trigger>(&record, 0, channels, nullptr);
}

// The dialog on a record as the rate checks open it.
const auto kOpen = [](TrigRecord &record) { return Dialog(record); };

// Saves the dialog's controls into its record as OK does.
void PressOk(CAN_Trigger &dialog)
{
    // Clicking the button runs the same path as a user's OK, including the closing of the dialog.
    dialog.OkButton()->click();
}

} // namespace

class TestCANTrigger : public QObject
{
    Q_OBJECT

private slots:
    void blockCountsFollowTheRecordsRate_data();
    void blockCountsFollowTheRecordsRate();
    void rateTexts_data();
    void rateTexts();
    void freshRecordOpensWithTheDefaults();
    void canHAndDefault();
    void blockCarriesTheRecordsParts_data();
    void blockCarriesTheRecordsParts();
    void cancelLeavesTheRecord();
    void eventEditorModes();
    void wideIdentifierRoundTrip();
    void compareCodes_data();
    void compareCodes();
    void defaultAndConvertedRecords();
    void damagedRecordsOpen_data();
    void damagedRecordsOpen();
};

void TestCANTrigger::blockCountsFollowTheRecordsRate_data()
{
    ProtocolTriggerFixture::AddBlockCountColumns(); // counts: block 139-142
    // The counts are two little-endian 16-bit numbers, samples per bit and per half bit: 100 MHz /
    // 500 kbit/s is 200 (C8 00), and half of it 100 (64 00). The length 4 is passed because the
    // bytes contain zeros, at which a plain C string would end.
    QTest::newRow("100 MHz, 500 kbit/s")
        << quint64(100000000) << quint64(100000000) << "500K" << QByteArray("\xC8\x00\x64\x00", 4) << false;
    // 100000000 / 83300 is 1200.48, cut to 1200 (0x04B0), with a half bit of 600 (0x0258).
    QTest::newRow("100 MHz, 83.3 kbit/s")
        << quint64(100000000) << quint64(100000000) << "83.30K" << QByteArray("\xB0\x04\x58\x02", 4) << false;
    // A rate changed after the save: the block has the new rate's counts.
    QTest::newRow("saved at 100 MHz, sent at 200 MHz")
        << quint64(100000000) << quint64(200000000) << "500K" << QByteArray("\x90\x01\xC8\x00", 4) << false;
    // 72,072 samples per bit do not fit 16 bits: held at the largest (the
    // half bit, 36,036, fits).
    QTest::newRow("2.4 GHz, 33.3 kbit/s") << quint64(2400000000) << quint64(2400000000) << "33.30K"
                                          << QByteArray("\xFF\xFF\xC4\x8C", 4) << true;
    // A text without a number stands for bit rate 0. The counts must then be 0, and not the result
    // of a division by zero.
    QTest::newRow("no rate") << quint64(100000000) << quint64(100000000) << "bps"
                             << QByteArray("\x00\x00\x00\x00", 4) << true;
}

void TestCANTrigger::blockCountsFollowTheRecordsRate()
{
    ProtocolTriggerFixture::CheckBlockCounts(kOpen, kTriggerType, kSamplesPerBit, kBlockSamples, kBlockSize);
}

void TestCANTrigger::rateTexts_data()
{
    ProtocolTriggerFixture::AddRateTextColumns();
    QTest::newRow("item") << "33.30K" << 33300u << "33.30K" << false;
    QTest::newRow("125k") << "125k" << 125000u << "125K" << false;
    QTest::newRow("1.5M") << "1.5M" << 1500000u << "1.50M" << false;
    QTest::newRow("negative") << "-5K" << 0u << "< 0.1" << true;
    // 5000000000 does not fit the 32-bit field. It has to count as no rate, since a wrapped value
    // would be stored as the plausible 705032704.
    QTest::newRow("above 2^32 - 1") << "5G" << 0u << "< 0.1" << true;
    QTest::newRow("1e999") << "1e999" << 0u << "< 0.1" << true;
    QTest::newRow("no number") << "fast" << 0u << "< 0.1" << true;
}

void TestCANTrigger::rateTexts()
{
    const QStringList items{"33.30K", "50K", "83.30K", "100K", "125K", "250K", "400K", "500K",
                            "800K", "1M"};
    ProtocolTriggerFixture::CheckRateTexts(kOpen, kTriggerType, 100000000, items, kBitRate);
}

// An untouched dialog is saved, so what is found in the record are the defaults: no condition, the
// first line, channel 0 and 500 kbit/s.
void TestCANTrigger::freshRecordOpensWithTheDefaults()
{
    TrigRecord record = FreshRecord(100000000);
    // The family's dialog has no say over the delay and the position. They are set before it opens
    // to show that OK leaves them alone.
    record.TrigDelayPs = 1234;
    record.TrigPosition = 40;
    auto dialog = Dialog(record);
    for (int bit = 0; bit < 6; ++bit)
        QVERIFY(!dialog->Condition(bit)->isChecked());
    QVERIFY(dialog->LineRadio(0)->isChecked());
    QCOMPARE(dialog->ChannelBox(0)->value(), 0);
    QCOMPARE(dialog->RateBox()->currentText(), QString("500K"));
    QCOMPARE(dialog->BoxCount(), 1);
    PressOk(*dialog);
    const quint8 *b = ClauseArea::Bytes(record);
    QCOMPARE(int(b[kConditions]), 0);
    QCOMPARE(int(b[kLineByte]), 0);
    QCOMPARE(ReadU32(b + kChannel), 0u);
    QCOMPARE(ReadU32(b + kBitRate), 500000u);
    QCOMPARE(record.CodeWord, kCodeWord);
    QVERIFY(record.Flags & TrigRecord::kFilled);
    QCOMPARE(record.RecordSize, quint16(0));
    QCOMPARE(record.TrigType, kTriggerType);
    QCOMPARE(record.TrigPosition, qint64(40));
    QCOMPARE(record.TrigDelayPs, qint64(1234));
    // The area holds a second copy of the sample rate, which a save has to keep equal to the
    // record's SampleRate.
    QCOMPARE(ReadU64(b + kSecondRate), quint64(100000000));
    // Nothing beyond what the family writes: the entries' codes, the mode
    // bytes (0), the one state and the counts.
    for (int i = kEntries + kEntrySize * kEvents; i < TrigRecord::kSize; ++i)
        QVERIFY2(b[i] == 0, qPrintable(QString::number(i)));
    QCOMPARE(int(b[kPortFlag]), 0);
    QCOMPARE(int(b[kProtocolPort]), 0);
}

// Each line has its own channel box, and choosing a line enables its box and disables the other.
// The record has one channel field, which receives the chosen line's number.
void TestCANTrigger::canHAndDefault()
{
    TrigRecord record = FreshRecord(100000000);
    {
        auto dialog = Dialog(record);
        dialog->LineRadio(1)->click();
        QVERIFY(dialog->ChannelBox(1)->isEnabled());
        QVERIFY(!dialog->ChannelBox(0)->isEnabled());
        dialog->ChannelBox(1)->setValue(5);
        dialog->Condition(5)->setChecked(true);
        PressOk(*dialog);
    }
    QCOMPARE(ReadU32(ClauseArea::Bytes(record) + kChannel), 5u);
    // The chosen line is kept in the top bit of its byte, and condition 5 is bit 5 of the
    // condition byte, 1 << 5 = 0x20.
    QCOMPARE(int(ClauseArea::Bytes(record)[kLineByte]), 0x80);
    QCOMPARE(int(ClauseArea::Bytes(record)[kConditions]), 0x20);
    // The first dialog is gone by now, so line and channel can only come from the record's bytes.
    auto dialog = Dialog(record);
    QVERIFY(dialog->LineRadio(1)->isChecked());
    QCOMPARE(dialog->ChannelBox(1)->value(), 5);
    // Default also resets the box of the line that is not selected, so no 5 remains to reappear
    // when the second line is chosen again.
    dialog->DefaultButton()->click();
    QVERIFY(dialog->LineRadio(0)->isChecked());
    QCOMPARE(dialog->ChannelBox(0)->value(), 0);
    QCOMPARE(dialog->ChannelBox(1)->value(), 0);
    QVERIFY(!dialog->Condition(5)->isChecked());
    QCOMPARE(dialog->RateBox()->currentText(), QString("500K"));
}

// Byte 8 of the block is the channel's code, and 255 stands where a channel has none. The code is
// not always the channel number: 3 gives 3, but 40 gives 36, and 33 has no code. At high rate
// channel 2 loses its code too.
void TestCANTrigger::blockCarriesTheRecordsParts_data()
{
    QTest::addColumn<quint32>("channel");
    QTest::addColumn<bool>("highRate");
    QTest::addColumn<int>("byte8");
    QTest::newRow("channel 3") << 3u << false << 3;
    QTest::newRow("channel 33") << 33u << false << 255;
    QTest::newRow("channel 40") << 40u << false << 36;
    QTest::newRow("channel 2 at high rate") << 2u << true << 255;
    QTest::newRow("channel 200 (damaged)") << 200u << false << 255;
}

void TestCANTrigger::blockCarriesTheRecordsParts()
{
    QFETCH(quint32, channel);
    QFETCH(bool, highRate);
    QFETCH(int, byte8);
    TrigRecord record = FreshRecord(100000000);
    {
        auto dialog = Dialog(record, 128);
        dialog->Condition(1)->setChecked(true);
        dialog->Condition(5)->setChecked(true);
        PressOk(*dialog);
    }
    // The channel is written straight into the record because 200 is beyond the 128 channels of
    // the dialog. The block must come from the record's bytes and not from a control, which is
    // also why the second dialog can be opened with no channels.
    WriteU32(ClauseArea::Bytes(record) + kChannel, channel);
    auto dialog = Dialog(record, 0);
    dialog->SetHighRateMode(highRate);
    const QByteArray block = dialog->BuildDeviceBlock();
    // The pieces checked below cover the block without a gap: 8 zeros, the channel code, 39 zeros,
    // 89 bytes of packed program, then 6 and 216 bytes copied from the record, 359 together.
    QCOMPARE(block.size(), 359);
    QCOMPARE(block.left(8), QByteArray(8, '\0'));
    QCOMPARE(int(quint8(block[8])), byte8);
    QCOMPARE(block.mid(9, 39), QByteArray(39, '\0'));
    QCOMPARE(block.mid(48, 89), PackClauseProgram(record));
    // These six bytes include the sample counts at 139 to 142. They equal the record's saved
    // counts here because the sample rate has not changed since the save.
    QCOMPARE(block.mid(137, 6), Image(record).mid(333, 6));
    QCOMPARE(block.mid(143, 216), Image(record).mid(339, 216));
}

// Changes of several kinds, Default among them, are made and then cancelled; the record has to
// match its earlier image byte for byte. So the controls may write to the record on OK and at no
// earlier moment.
void TestCANTrigger::cancelLeavesTheRecord()
{
    TrigRecord record = FreshRecord(100000000);
    {
        auto dialog = Dialog(record);
        dialog->Condition(3)->setChecked(true);
        dialog->RateBox()->setEditText("250K");
        PressOk(*dialog);
    }
    const QByteArray before = Image(record);
    // Taken directly from the record, without a dialog, as the reference for the block that the
    // hidden dialog builds below.
    const QByteArray block = CANTriggerRecord::BuildBlock(record, false);
    auto dialog = Dialog(record);
    dialog->Condition(0)->setChecked(true);
    dialog->LineRadio(1)->click();
    dialog->RateBox()->setEditText("1M");
    dialog->DefaultButton()->click();
    dialog->CancelButton()->click();
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QCOMPARE(Image(record), before);
    // A dialog built only to rebuild the block, as a reopened page does.
    auto hidden = std::make_unique<CAN_Trigger>(&record, 0, 0, nullptr);
    QCOMPARE(hidden->BuildDeviceBlock(), block);
    QCOMPARE(Image(record), before);
}

// The mode decides which edits are enabled and how wide the identifier is: 11 bits show as three
// hex digits, 29 bits as eight. Changing from the narrow to the wide identifier replaces the
// untouched pattern, while switching to data alone disables the identifier and keeps its text.
void TestCANTrigger::eventEditorModes()
{
    CAN_TrigObj object(0, 0);
    CAN_TrigObjWidget *editor = object.Editor();
    QCOMPARE(editor->ModeBox()->count(), 5);
    QCOMPARE(editor->ModeBox()->itemText(4), QString("29 Bits ID + Data"));
    QCOMPARE(editor->IdEdit()->text(), QString("XXXh"));
    QVERIFY(!editor->DataEdit(0)->isEnabled());
    editor->ModeBox()->setCurrentIndex(kId29);
    QCOMPARE(editor->IdEdit()->text(), QString("XXXXXXXXh"));
    editor->IdEdit()->setText("123h");
    editor->ModeBox()->setCurrentIndex(kDataOnly);
    QVERIFY(!editor->IdEdit()->isEnabled());
    QCOMPARE(editor->IdEdit()->text(), QString("123h"));
    QVERIFY(editor->DataEdit(7)->isEnabled());
    // An emptied pattern is all don't care; a bad one too.
    editor->DataEdit(0)->setText("");
    // 2 is no binary digit, so the text is refused and its mask becomes 0, which compares nothing
    // in that byte.
    editor->DataEdit(1)->setText("1020b");
    editor->DataEdit(2)->setText("5Ah");
    // The texts are turned into value and mask at this call; the event's fields are read after it
    // for that reason.
    editor->StoreToObject();
    QCOMPARE(int(object.event.dataMask[0]), 0);
    QCOMPARE(int(object.event.dataMask[1]), 0);
    QCOMPARE(int(object.event.data[2]), 0x5A);
    QCOMPARE(int(object.event.dataMask[2]), 0xFF);
    QCOMPARE(int(object.event.mode), int(kDataOnly));
    // A 200-character identifier is read as far as the reader reads: all
    // don't care here.
    editor->ModeBox()->setCurrentIndex(kId29);
    editor->IdEdit()->setText(QString(200, 'X') + "h");
    editor->StoreToObject();
    QCOMPARE(object.event.idMask, 0u);
}

void TestCANTrigger::wideIdentifierRoundTrip()
{
    TrigRecord record = FreshRecord(100000000);
    CAN_ClauseStruct clause(record);
    CAN_TrigObj *object = clause.Event(2);
    // The mode comes before the text, because a change of identifier width can replace what the
    // edit holds.
    object->Editor()->ModeBox()->setCurrentIndex(kId29Data);
    // Top eleven bits 1, low eighteen 0.
    object->Editor()->IdEdit()->setText("1FFC0000h");
    object->Editor()->DataEdit(0)->setText("X1h");
    // With true the object's event goes into the record, and with false further down it comes back
    // out.
    object->Exchange(true, clause.Record());
    // The identifier is held with its top eleven bits at the bottom and the other eighteen above
    // them. 1FFC0000h, with ones in its top eleven bits, therefore becomes 0x7FF.
    QCOMPARE(object->event.idValue, 0x7FFu);
    QCOMPARE(object->event.idMask, 0x1FFFFFFFu);
    const quint8 *e = ClauseArea::Bytes(clause.Record()) + Entry(2);
    // This word carries the compare code in its top three bits and the eleven leading identifier
    // bits below.
    QCOMPARE(ReadU16(e + 1), quint16(0xE000 | 0x7FF));
    // The mask is split the same way: eleven bits at the bottom, and the remaining eighteen,
    // 0x3FFFF, from bit 40 up. Both parts are full because the text has no X.
    QCOMPARE(ReadU64(e + 3), (quint64(0x3FFFF) << 40) | 0x7FF);
    // The entry's data values start at offset 11 and their masks eight bytes later. X1h gives
    // value 0x01 and mask 0x0F, as the X digit is not compared.
    QCOMPARE(int(e[11]), 0x01);
    QCOMPARE(int(e[19]), 0x0F);
    // A new object shares nothing with the first, so what its editor shows must have come from the
    // bytes. Exchange loads the event and RefreshEditor then shows it, so the order matters.
    CAN_TrigObj reloaded(2, 2);
    reloaded.Exchange(false, clause.Record());
    reloaded.RefreshEditor();
    QCOMPARE(reloaded.Editor()->ModeBox()->currentIndex(), int(kId29Data));
    QCOMPARE(reloaded.Editor()->IdEdit()->text(), QString("1FFC0000h"));
    QCOMPARE(reloaded.Editor()->DataEdit(0)->text(), QString("X1h"));
}

// The code in the top three bits is made of parts: 0x2000 for 11 bits, 0x6000 for 29 bits and
// 0x8000 for data. The combined modes join them, 0xA000 and 0xE000. The identifier 0x155 is
// written in each mode, even in the one that compares data alone.
void TestCANTrigger::compareCodes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<quint16>("before");
    QTest::addColumn<quint16>("after");
    QTest::newRow("11-bit") << 0 << quint16(0xE000) << quint16(0x2000 | 0x155);
    QTest::newRow("29-bit") << 1 << quint16(0x0000) << quint16(0x6000 | 0x155);
    QTest::newRow("data: identifier still written") << 2 << quint16(0x2000) << quint16(0x8000 | 0x155);
    QTest::newRow("11-bit and data") << 3 << quint16(0x0000) << quint16(0xA000 | 0x155);
    QTest::newRow("29-bit and data ORs") << 4 << quint16(0x4000) << quint16(0xE000 | 0x155);
    // A mode beyond the list gets the code of the 11-bit mode, replacing the old 0xE000, while the
    // mode byte keeps the 9 as given. Readers of that byte have to allow for such values.
    QTest::newRow("out of range") << 9 << quint16(0xE000) << quint16(0x2000 | 0x155);
}

void TestCANTrigger::compareCodes()
{
    QFETCH(int, mode);
    QFETCH(quint16, before);
    QFETCH(quint16, after);
    TrigRecord record = FreshRecord(0);
    WriteU16(ClauseArea::Bytes(record) + Entry(1) + 1, before);
    CANTrigEvent event;
    event.idValue = 0x155;
    event.mode = quint8(mode);
    CANTriggerRecord::WriteEvent(record, 1, event);
    QCOMPARE(ReadU16(ClauseArea::Bytes(record) + Entry(1) + 1), after);
    QCOMPARE(int(ClauseArea::Bytes(record)[kEventModes + 1]), mode);
}

void TestCANTrigger::defaultAndConvertedRecords()
{
    TrigRecord record = FreshRecord(100000000);
    // Leftover bytes are planted so that the 0 expected at byte 100 shows that making the default
    // record clears the old content.
    std::memset(ClauseArea::Bytes(record) + 48, 0x5A, 100);
    auto dialog = Dialog(record);
    dialog->MakeRateDefaultRecord(&record, 1);
    // The pointer goes into the record itself, which is refilled in place, so the same b serves
    // for each check that follows.
    const quint8 *b = ClauseArea::Bytes(record);
    QCOMPARE(ReadU32(b + kChannel), 15u);
    QCOMPARE(int(b[kPortFlag]), 1);
    QCOMPARE(int(b[kProtocolPort]), 1);
    QCOMPARE(ReadU32(b + kBitRate), 400000u);
    QCOMPARE(int(b[kConditions]), 0x20);
    QCOMPARE(int(b[kLineByte]), 0);
    QCOMPARE(record.SampleRate, quint64(100000000));
    // 100000000 / 400000 is 250 samples per bit: the default record keeps the record's sample
    // rate.
    QCOMPARE(ReadU16(b + kSamplesPerBit), quint16(250));
    QCOMPARE(int(b[100]), 0);

    ProtocolTriggerRecord::Setup setup;
    setup.channels = {3};
    setup.bitRate = 250000;
    // Unlike the default record, a converted one sets the sample rate itself, to 200 MHz in both
    // places that hold it. The count must use the new rate: 200000000 / 250000 is 800. The port
    // byte left by the default record has to return to 0.
    dialog->FillFromProtocolSetting(&record, setup);
    QCOMPARE(ReadU32(b + kChannel), 3u);
    QCOMPARE(record.SampleRate, quint64(200000000));
    QCOMPARE(ReadU64(b + kSecondRate), quint64(200000000));
    QCOMPARE(ReadU32(b + kBitRate), 250000u);
    QCOMPARE(int(b[kProtocolPort]), 0);
    QCOMPARE(ReadU16(b + kSamplesPerBit), quint16(800));
    // A setup without channels (a short list) takes channel 0; the port
    // takes 15.
    setup.channels.clear();
    dialog->FillFromProtocolSetting(&record, setup);
    QCOMPARE(ReadU32(b + kChannel), 0u);
    setup.port = true;
    // A negative bit rate is stored as 0; converted to unsigned as it stands it would become
    // 4294967291.
    setup.bitRate = -5;
    dialog->FillFromProtocolSetting(&record, setup);
    QCOMPARE(ReadU32(b + kChannel), 15u);
    QCOMPARE(ReadU32(b + kBitRate), 0u);
    QCOMPARE(int(b[kPortFlag]), 1);
}

void TestCANTrigger::damagedRecordsOpen_data()
{
    ProtocolTriggerFixture::AddDamagedRecordRows();
}

// Opening a damaged record must bring the controls into range without writing to the record, so
// its image is compared before anything is pressed. Saving is what repairs it: after OK the
// channel is within the 16 offered and each event mode is a known one.
void TestCANTrigger::damagedRecordsOpen()
{
    QFETCH(int, fill);
    QFETCH(int, cut);
    TrigRecord record = ProtocolTriggerFixture::DamagedRecord(kTriggerType, 100000000, fill, cut, 55);
    const QByteArray before = Image(record);
    auto dialog = Dialog(record, 16);
    QCOMPARE(Image(record), before);
    QVERIFY(dialog->ChannelBox(0)->value() >= 0 && dialog->ChannelBox(0)->value() <= 15);
    QVERIFY(dialog->ChannelBox(1)->value() <= 15);
    for (int i = 0; i < kEvents; ++i)
        QVERIFY(dialog->CanClause()->Event(i)->Editor()->ModeBox()->currentIndex() >= 0);
    // The block has its full length even while the record still holds the damaged bytes.
    QCOMPARE(dialog->BuildDeviceBlock().size(), kBlockSize);
    PressOk(*dialog);
    QVERIFY(ReadU32(ClauseArea::Bytes(record) + kChannel) <= 15);
    for (int i = 0; i < kEvents; ++i)
        QVERIFY(ClauseArea::Bytes(record)[kEventModes + i] <= kId29Data);
}

LUMIDEX_TEST_MAIN(TestCANTrigger)
#include "TestCANTrigger.moc"
