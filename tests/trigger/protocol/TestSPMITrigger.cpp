// The SPMI trigger: its event entries as the editor stores them, entry
// byte 0's kept bits, the option bytes of the check boxes, the bus time-out
// and its text (also without a sample rate), the default record, the block
// from the record alone with its channels, Cancel, and stored records no
// dialog wrote.

#include "ProtocolTriggerFixture.h"
#include "TestSuites.h"

#include "app/kit/VxSpinBox.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/spmi/core/SPMITriggerLayout.h"
#include "trigger/protocol/spmi/core/SPMITriggerRecord.h"
#include "trigger/protocol/spmi/ui/SPMI_ClauseStruct.h"
#include "trigger/protocol/spmi/ui/SPMI_TrigObjWidget.h"
#include "trigger/protocol/spmi/ui/SPMI_Trigger.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

#include <functional>

using namespace ClauseArea;
using ProtocolTriggerFixture::Hex;
using ProtocolTriggerFixture::Image;
namespace L = SPMITriggerLayout;

namespace {

// At this rate one sample period is 10^12 / 10^8 = 10000 ps, the factor between the time-out
// slider's value and its text.
constexpr quint64 kRate = 100000000;

// The rate goes into the record, not the dialog, so a test picks the time-out scale here. Rate 0
// is accepted and stands for a record without a sample rate.
TrigRecord FreshRecord(quint64 rate = kRate)
{
    return ProtocolTriggerFixture::FreshRecord(L::kTriggerType, rate);
}

// Reads the 40 bytes of event entry i from the record itself, so it shows what OK stored and not
// what the dialog's working copy holds.
QByteArray Entry(const TrigRecord &record, int i)
{
    return ProtocolTriggerFixture::RecordBytes(record, L::Entry(i), L::kEntrySize);
}

using EditorStep = std::function<void(SPMI_TrigObjWidget *)>;

} // namespace

// The declaration lets QtTest carry the lambda in a data column. It has to stand at global scope,
// outside the unnamed namespace, because the macro specialises a Qt template.
Q_DECLARE_METATYPE(EditorStep)

class TestSPMITrigger : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs a slot once per row of the slot with the same name plus _data, so the two names
    // must be changed together.
    void eventEntries_data();
    void eventEntries();
    void dataGridPlacesByteFifteenBottomRight();
    void entryByteZeroKeepsItsBits();
    void optionBytes_data();
    void optionBytes();
    void timeoutTexts_data();
    void timeoutTexts();
    void defaultsAndDefaultRecord();
    void blockFromTheRecordAlone();
    void cancelWritesNothing();
    void recordsNoDialogWrote_data();
    void recordsNoDialogWrote();
};

// Expected entry layout: byte 0, the device byte, command value and mask, address value and mask
// as 16-bit little-endian words, then 16 data values and 16 data masks. That makes 8 + 32 = 40
// bytes. A mask bit of 0 means don't care.
void TestSPMITrigger::eventEntries_data()
{
    QTest::addColumn<EditorStep>("edit");
    QTest::addColumn<QByteArray>("entry");
    // The 16 data values and 16 data masks of an entry whose data edits were left alone.
    const QByteArray zeros(32, '\0');
    QTest::newRow("all don't care") << EditorStep([](SPMI_TrigObjWidget *) {}) << QByteArray(40, '\0');
    // The device digit shares one byte with its mask: mask F in the high nibble and value 5 in the
    // low one give F5. The command XXh has mask 00, the same as an untouched field.
    QTest::newRow("slave 5, any command") << EditorStep([](SPMI_TrigObjWidget *e) {
        e->DeviceEdit()->setText("5h");
        e->CommandEdit()->setText("XXh");
    }) << Hex("00 F5 00 00 0000 0000") + zeros;
    // Digits given as X are 0 in both value and mask. 0011XXXXb becomes value 30, mask F0; 12XXh
    // becomes 1200h with mask FF00h, which little-endian storage turns into 00 12 and 00 FF.
    QTest::newRow("command, data address 12XXh") << EditorStep([](SPMI_TrigObjWidget *e) {
        e->CommandEdit()->setText("0011XXXXb");
        e->AddressEdit()->setText("12XXh");
    }) << Hex("00 00 30 F0 0012 00FF") + zeros;
    // Data values and masks lie in two separate runs of 16, so byte 0 fills the first place of
    // each run and byte 15 the last. AXh splits into value A0 and mask F0.
    QTest::newRow("data bytes 0 and 15") << EditorStep([](SPMI_TrigObjWidget *e) {
        e->DataEdit(0)->setText("55h");
        e->DataEdit(15)->setText("AXh");
    }) << Hex("00 00 00 00 0000 0000") + Hex("55") + QByteArray(14, '\0') + Hex("A0") + Hex("FF") +
                                   QByteArray(14, '\0') + Hex("F0");
}

void TestSPMITrigger::eventEntries()
{
    QFETCH(EditorStep, edit);
    QFETCH(QByteArray, entry);
    TrigRecord record = FreshRecord();
    SPMI_Trigger dialog(&record, 0, 16);
    edit(dialog.SpmiClause()->Event(6)->Editor());
    dialog.OkButton()->click();
    QCOMPARE(Entry(record, 6).toHex(' '), entry.toHex(' '));
    // The block must carry the entry unchanged. Entry 6 begins 6 * 40 = 240 bytes into the block's
    // entries, so a wrong stride would show here, which entry 0 could not reveal.
    QCOMPARE(dialog.BuildDeviceBlock().mid(L::kBlockEntries + 6 * L::kEntrySize, L::kEntrySize), entry);
    // Shown again as stored.
    SPMI_Trigger again(&record, 0, 16);
    SPMI_TrigObjWidget *e = again.SpmiClause()->Event(6)->Editor();
    // The first dialog still holds the texts after OK, so they serve as the reference for what a
    // second dialog decodes from the stored bytes.
    SPMI_TrigObjWidget *first = dialog.SpmiClause()->Event(6)->Editor();
    QCOMPARE(e->DeviceEdit()->text(), first->DeviceEdit()->text());
    QCOMPARE(e->AddressEdit()->text(), first->AddressEdit()->text());
    QCOMPARE(e->DataEdit(15)->text(), first->DataEdit(15)->text());
}

void TestSPMITrigger::dataGridPlacesByteFifteenBottomRight()
{
    TrigRecord record = FreshRecord();
    SPMI_Trigger dialog(&record, 0, 16);
    SPMI_TrigObjWidget *e = dialog.SpmiClause()->Event(0)->Editor();
    auto *grid = qobject_cast<QGridLayout *>(e->DataGroup()->layout());
    // Ends the test if the group has another kind of layout, before the pointer is used.
    QVERIFY(grid);
    // Starting at -1 makes the comparisons fail if the edit is not in the grid and no position is
    // filled in.
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(e->DataEdit(15)), &row, &column, &rowSpan, &columnSpan);
    QCOMPARE(row, 3);
    QCOMPARE(column, 3);
    grid->getItemPosition(grid->indexOf(e->DataEdit(0)), &row, &column, &rowSpan, &columnSpan);
    QCOMPARE(row, 0);
    QCOMPARE(column, 0);
    QCOMPARE(e->DeviceEdit()->text(), QString("Xh"));
    QCOMPARE(e->AddressEdit()->text(), QString("XXXXh"));
}

// Loading masks byte 0 with 39h in the dialog's copy: FFh becomes 39h, and C6h, its exact
// complement, becomes 0. The caller's record keeps the raw bytes until OK, which then stores 0.
void TestSPMITrigger::entryByteZeroKeepsItsBits()
{
    TrigRecord record = FreshRecord();
    record.Flags |= TrigRecord::kFilled;
    Bytes(record)[L::Entry(0)] = 0xFF;
    Bytes(record)[L::Entry(7)] = 0xC6;
    const TrigRecord before = record;
    SPMI_Trigger dialog(&record, 0, 16);
    QCOMPARE(int(Bytes(dialog.SpmiClause()->Record())[L::Entry(0)]), 0x39);
    QCOMPARE(int(Bytes(dialog.SpmiClause()->Record())[L::Entry(7)]), 0x00);
    QCOMPARE(Image(record), Image(before));
    dialog.OkButton()->click();
    QCOMPARE(int(Bytes(record)[L::Entry(0)]), 0);
}

void TestSPMITrigger::optionBytes_data()
{
    QTest::addColumn<QList<int>>("boxes");
    QTest::addColumn<QByteArray>("bytes"); // 341-344
    using T = SPMI_Trigger;
    // The last two bytes are the untouched time-out: 00 4B read little-endian is 4B00h = 19200.
    QTest::newRow("none") << QList<int>{} << Hex("00 00 004B");
    QTest::newRow("Arbitration OFF, Data Frame") << QList<int>{T::ArbOff, T::TrigDataFrame} << Hex("81 00 004B");
    // The five boxes of the first option byte together give ADh = 80h + 20h + 08h + 04h + 01h. The
    // other bits, 52h, belong to no box.
    QTest::newRow("every frame trigger")
        << QList<int>{T::ArbOff, T::TrigSof, T::TrigBusTimeout, T::TrigNoResp, T::TrigDataFrame} << Hex("AD 00 004B");
    // Seven boxes fill bits 1 to 7 of the second option byte; bit 0 has no box, hence FEh and not
    // FFh.
    QTest::newRow("every error") << QList<int>{T::CmdFrame, T::CmdParity, T::AddrParity, T::DataParity, T::BusPark,
                                               T::NonAck, T::Arbitration}
                                 << Hex("00 FE 004B");
    QTest::newRow("CMD Parity") << QList<int>{T::CmdParity} << Hex("00 20 004B");
}

void TestSPMITrigger::optionBytes()
{
    QFETCH(QList<int>, boxes);
    QFETCH(QByteArray, bytes);
    TrigRecord record = FreshRecord();
    SPMI_Trigger dialog(&record, 0, 16);
    for (int box : boxes)
        dialog.Check(box)->setChecked(true);
    dialog.OkButton()->click();
    QCOMPARE(ProtocolTriggerFixture::RecordBytes(record, L::kOptionA, 4).toHex(' '), bytes.toHex(' '));
    QCOMPARE(record.CodeWord, L::kCodeWord);
    SPMI_Trigger again(&record, 0, 16);
    // Goes through all boxes, not only the ticked ones, so a bit that also ticks a neighbour's box
    // on loading is caught.
    for (int box = 0; box < SPMI_Trigger::kBoxes; ++box)
        QCOMPARE(again.Check(box)->isChecked(), boxes.contains(box));
    QCOMPARE(again.Check(SPMI_Trigger::Arbitration)->text(), QString("Aribitration Format"));
}

// The text is periods * (10^12 / rate) in picoseconds, shown in a larger unit. At 200 MHz a period
// is 5000 ps, so 19201 periods are 96005000 ps, or 96.005us; whole values lose their decimals.
void TestSPMITrigger::timeoutTexts_data()
{
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<int>("periods");
    QTest::addColumn<QString>("text");
    QTest::newRow("100 MHz, 19200") << quint64(100000000) << 19200 << "192us";
    QTest::newRow("200 MHz, 19200") << quint64(200000000) << 19200 << "96us";
    QTest::newRow("200 MHz, 19201") << quint64(200000000) << 19201 << "96.005us";
    QTest::newRow("0") << quint64(200000000) << 0 << "0ps";
    QTest::newRow("the largest") << quint64(100000000) << 32767 << "327.670us";
    // No rate: no time, rather than one of 10^12 / 0.
    QTest::newRow("rate 0") << quint64(0) << 19200 << "-";
}

void TestSPMITrigger::timeoutTexts()
{
    QFETCH(quint64, rate);
    QFETCH(int, periods);
    QFETCH(QString, text);
    TrigRecord record = FreshRecord(rate);
    SPMI_Trigger dialog(&record, 0, 16);
    // A fresh record opens at 19200 whatever its rate, even with rate 0; only the text depends on
    // the rate.
    QCOMPARE(dialog.TimeoutSlider()->value(), 19200);
    dialog.TimeoutSlider()->setValue(periods);
    QCOMPARE(dialog.TimeoutLabel()->text(), text);
    dialog.OkButton()->click();
    // The count of periods is stored, not the time, so it survives even where the text is only a
    // dash.
    QCOMPARE(int(ReadU16(Bytes(record) + L::kBusTimeout)), periods);
    // The hidden rebuild: channel count 0, no parent, the stored record.
    SPMI_Trigger hidden(&record, 0, 0);
    QCOMPARE(hidden.TimeoutLabel()->text(), text);
    // Bytes 139 and 140 of the block are the time-out word, copied in the record's byte order.
    QCOMPARE(hidden.BuildDeviceBlock().mid(139, 2), ProtocolTriggerFixture::RecordBytes(record, L::kBusTimeout, 2));
}

void TestSPMITrigger::defaultsAndDefaultRecord()
{
    TrigRecord record = FreshRecord();
    SPMI_Trigger dialog(&record, 0, 16);
    for (int k = 0; k < 3; ++k)
        QCOMPARE(dialog.ChannelBox(k)->value(), k);
    QVERIFY(dialog.ChannelBox(SPMITriggerLayout::Aux)->isHidden());
    // Each kind of control is moved off its default first, so that the checks after the Default
    // button cannot pass by accident.
    dialog.ChannelBox(0)->setValue(9);
    dialog.Check(SPMI_Trigger::NonAck)->setChecked(true);
    dialog.TimeoutSlider()->setValue(5);
    dialog.SpmiClause()->Event(2)->Editor()->DeviceEdit()->setText("3h");
    dialog.DefaultButton()->click();
    QCOMPARE(dialog.ChannelBox(0)->value(), 0);
    QVERIFY(!dialog.Check(SPMI_Trigger::NonAck)->isChecked());
    QCOMPARE(dialog.TimeoutSlider()->value(), 19200);
    QCOMPARE(dialog.TimeoutLabel()->text(), QString("192us"));
    QCOMPARE(dialog.SpmiClause()->Event(2)->Editor()->DeviceEdit()->text(), QString("Xh"));
    dialog.OkButton()->click();
    // The hidden aux channel is stored and sent.
    QCOMPARE(SPMITriggerRecord::Channel(record, SPMITriggerLayout::Aux), 2);
    QCOMPARE(dialog.BuildDeviceBlock().mid(8, 3), Hex("00 01 02"));

    // The default record takes three channel words: a fourth does not
    // land on the option bytes.
    TrigRecord made = FreshRecord();
    // A non-zero option byte beforehand shows that making the default record clears it and does
    // not merely leave it alone.
    Bytes(made)[L::kOptionA] = 0x55;
    dialog.MakeDefaultRecord(&made, {5, 6, 7, 0x1234}, 4);
    const quint8 *b = Bytes(made);
    QCOMPARE(ReadU32(b), L::kHeadWord);
    // Bytes 329 to 340 are three 32-bit channel words, and 341 to 344 the option bytes and
    // time-out. A fourth word would start at 341 and show as 34 12. The time-out is 0 here, unlike
    // the 19200 the dialog starts with.
    QCOMPARE(ProtocolTriggerFixture::RecordBytes(made, 329, 16).toHex(' '),
             Hex("05000000 06000000 07000000 00000000").toHex(' '));
    QCOMPARE(int(b[243]), 1);
    QCOMPARE(int(b[244]), 1);
    QCOMPARE(ReadU16(b + 245), quint16(0x0200));
    QCOMPARE(int(b[250]), 1);
    QCOMPARE(ReadU32(b + 48), 0x80000001u);
    QCOMPARE(ReadU32(b + 52), 0xFFFFFFFFu);
    QVERIFY(made.Flags & TrigRecord::kFilled);
    // Made again over the same record, where channel 1 held 6: a channel missing from the list is
    // reset to 0 and does not keep its old value.
    dialog.MakeDefaultRecord(&made, {5}, 1);
    QCOMPARE(SPMITriggerRecord::Channel(made, 1), 0);
}

void TestSPMITrigger::blockFromTheRecordAlone()
{
    TrigRecord record = FreshRecord();
    SPMITriggerRecord::MakeDefaultRecord(record, {5, 6, 7});
    Bytes(record)[L::kOptionA] = 0x81;
    Bytes(record)[L::kOptionB] = 0x22;
    WriteU16(Bytes(record) + L::kBusTimeout, 0x1234);
    SPMI_Trigger dialog(&record, 0, 16);
    // Changed without pressing OK, so the block must still begin with the record's 05 and not 01.
    dialog.ChannelBox(0)->setValue(1);
    QByteArray block = dialog.BuildDeviceBlock();
    QCOMPARE(block.size(), 464);
    QCOMPARE(block.mid(8, 3), Hex("05 06 07"));
    QCOMPARE(block.mid(11, 37), QByteArray(37, '\0'));
    // Bytes 137 to 143: both option bytes, the time-out 1234h as 34 12, then three zero bytes.
    QCOMPARE(block.mid(137, 7), Hex("81 22 3412 000000"));
    // The eight entries, 8 * 40 = 320 bytes, are copied as one run and end the block at 144 + 320
    // = 464.
    QCOMPARE(block.mid(144), ProtocolTriggerFixture::RecordBytes(record, 348, 320));
    // At high rate channels 0-3 are off the instrument and the others move
    // down by four.
    SPMITriggerRecord::SetChannel(record, 0, 3);
    SPMITriggerRecord::SetChannel(record, 1, 9);
    // The record now holds channels 3, 9 and 7. Channel 3 is sent as FF, 9 as 5 and 7 as 3. The
    // shift is made while building the block, so the record keeps its own numbers.
    dialog.SetHighRateMode(1);
    block = dialog.BuildDeviceBlock();
    QCOMPARE(block.mid(8, 3), Hex("FF 05 03"));
    // Three channels exist, so 3 is the first index past the end. Reading out of range gives -1
    // and writing there changes nothing.
    QCOMPARE(dialog.SpmiClause()->GetResourceValue(3), -1);
    QCOMPARE(dialog.SpmiClause()->GetResourceValue(-1), -1);
    const QByteArray copy = Image(dialog.SpmiClause()->Record());
    dialog.SpmiClause()->SetResourceValue(3, 77);
    dialog.SpmiClause()->SetResourceValue(-1, 77);
    QCOMPARE(Image(dialog.SpmiClause()->Record()), copy);
}

void TestSPMITrigger::cancelWritesNothing()
{
    TrigRecord record = FreshRecord();
    SPMITriggerRecord::MakeDefaultRecord(record, {4, 5});
    const TrigRecord before = record;
    SPMI_Trigger dialog(&record, 0, 16);
    // One edit each to an option box, the time-out and an event entry; after Cancel the whole
    // record is compared, so a write to any of them would show.
    dialog.Check(SPMI_Trigger::TrigSof)->setChecked(true);
    dialog.TimeoutSlider()->setValue(100);
    dialog.SpmiClause()->Event(0)->Editor()->CommandEdit()->setText("1Fh");
    dialog.CancelButton()->click();
    QCOMPARE(Image(record), Image(before));
}

void TestSPMITrigger::recordsNoDialogWrote_data()
{
    // The shared columns are fill and cut; offset and value, added below, name one byte to set.
    // Offset -1 is used by the rows that damage no single byte.
    ProtocolTriggerFixture::AddDamagedRecordColumns();
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("value");
    QTest::newRow("zero") << 0 << TrigRecord::kSize << -1 << 0;
    QTest::newRow("all ones") << 0xFF << TrigRecord::kSize << -1 << 0;
    QTest::newRow("random") << -1 << TrigRecord::kSize << -1 << 0;
    QTest::newRow("cut in the entries") << -1 << 400 << -1 << 0;
    // The time-out is little-endian, so 80h in its second byte makes the word 8000h = 32768, one
    // above the slider's largest value of 32767.
    QTest::newRow("time-out bit 15") << 0 << TrigRecord::kSize << L::kBusTimeout + 1 << 0x80;
    // Channel 200 lies far outside the 0 to 15 the channel boxes may show.
    QTest::newRow("clock word 200") << 0 << TrigRecord::kSize << L::kChannelWords << 200;
}

void TestSPMITrigger::recordsNoDialogWrote()
{
    QFETCH(int, fill);
    QFETCH(int, cut);
    QFETCH(int, offset);
    QFETCH(int, value);
    TrigRecord record =
        ProtocolTriggerFixture::DamagedRecord(L::kTriggerType, kRate, fill, cut, 810, offset, quint8(value));
    const TrigRecord before = record;
    SPMI_Trigger dialog(&record, 0, 16);
    // The block has its full size even before OK has put the record in order, and building it
    // leaves the record as it was.
    QCOMPARE(dialog.BuildDeviceBlock().size(), 464);
    QCOMPARE(Image(record), Image(before));
    for (int k = 0; k < 3; ++k)
        QVERIFY(dialog.ChannelBox(k)->value() >= 0 && dialog.ChannelBox(k)->value() <= 15);
    QVERIFY(dialog.TimeoutSlider()->value() <= 32767);
    QVERIFY(!dialog.TimeoutLabel()->text().isEmpty());
    dialog.OkButton()->click();
    const quint8 *b = Bytes(record);
    QCOMPARE(record.CodeWord, L::kCodeWord);
    // After OK the bits no control owns are 0: 52h in the first option byte, 01h in the second,
    // bit 15 of the time-out and byte 0 of the eight entries.
    QCOMPARE(int(b[L::kOptionA] & 0x52), 0);
    QCOMPARE(int(b[L::kOptionB] & 0x01), 0);
    QCOMPARE(int(b[L::kBusTimeout + 1] & 0x80), 0);
    for (int i = 0; i < 8; ++i)
        QCOMPARE(int(b[L::Entry(i)]), 0);
    QCOMPARE(dialog.BuildDeviceBlock().size(), 464);
}

// The moc file has to be included here because the Q_OBJECT class is declared in a .cpp and not in
// a header.
LUMIDEX_TEST_MAIN(TestSPMITrigger)
#include "TestSPMITrigger.moc"
