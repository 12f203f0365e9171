// The USB PD trigger: the timing counts of a sample rate and data rate
// (held at their field widths), the rate text, the event entries as the
// editor stores them, option byte A's compare kind, the header's switch
// between data object and payload bytes, the default and converted
// records, the block from the record alone, Cancel, and stored records no
// dialog wrote.

#include "ProtocolTriggerFixture.h"
#include "TestSuites.h"

#include "app/kit/VxSpinBox.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/usbpd/core/USBPDTriggerLayout.h"
#include "trigger/protocol/usbpd/core/USBPDTriggerRecord.h"
#include "trigger/protocol/usbpd/ui/USBPD_ClauseStruct.h"
#include "trigger/protocol/usbpd/ui/USBPD_TrigObjWidget.h"
#include "trigger/protocol/usbpd/ui/USBPD_Trigger.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using namespace ClauseArea;
using ProtocolTriggerFixture::Hex;
using ProtocolTriggerFixture::Image;
namespace L = USBPDTriggerLayout;

namespace {

// At 100 MHz a 300 kbit/s half bit lasts 100000000 / 600000 = 166.7 samples and a quarter bit
// 83.3, which is where the 167 and 83 expected in several tests come from.
constexpr quint64 kRate = 100000000;

TrigRecord FreshRecord(quint64 rate = kRate)
{
    return ProtocolTriggerFixture::FreshRecord(L::kTriggerType, rate);
}

// Copies event i's stored entry out of the record, so that it can be compared with literal bytes
// or with the same entry in a device block.
QByteArray Entry(const TrigRecord &record, int i)
{
    return ProtocolTriggerFixture::RecordBytes(record, L::Entry(i), L::kEntrySize);
}

// Reads the five bytes from the half bit on in one piece: the half bit, the quarter bit and the 25
// µs count lie next to each other in the record.
QByteArray Timing(const TrigRecord &record)
{
    return ProtocolTriggerFixture::RecordBytes(record, L::kHalfBit, 5);
}

// The five timing bytes: half bit and quarter bit (u16) and the 25 µs count.
QByteArray TimingBytes(int half, int quarter, int us25)
{
    // Both u16 counts go low byte first, so 1023 becomes FF 03 and 167 becomes A7 00. The 25 µs
    // count has a single byte and can't exceed 255.
    return QByteArray(1, char(half & 0xFF)) + char(half >> 8) + char(quarter & 0xFF) + char(quarter >> 8) +
           char(us25);
}

// A filled record whose data rate, CC channel, option bytes and event 0's
// editor choices are stored as given.
TrigRecord StoredRecord(quint32 kbps, qint32 cc = 2)
{
    TrigRecord record = FreshRecord();
    // A record without kFilled opens in the Default state. The flag has to be set for the dialog
    // to show the values written here.
    record.Flags |= TrigRecord::kFilled;
    WriteU32(Bytes(record) + L::kDataRate, kbps);
    USBPDTriggerRecord::SetCcChannel(record, cc);
    return record;
}

// An editor step before OK.
using EditorStep = std::function<void(USBPD_TrigObjWidget *)>;

} // namespace

// QTest::addColumn and QFETCH carry column values through the meta-type system, which has to know
// the std::function type. The macro specializes a Qt template, so it stands at global scope,
// outside the anonymous namespace.
Q_DECLARE_METATYPE(EditorStep)

class TestUSBPDTrigger : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once for each row
    // the data slot adds. A renamed test needs its data slot renamed with it.
    void timingCounts_data();
    void timingCounts();
    void rateTexts_data();
    void rateTexts();
    void storedRates_data();
    void storedRates();
    void eventEntries_data();
    void eventEntries();
    void optionByteAFollowsTheFirstDataEntry_data();
    void optionByteAFollowsTheFirstDataEntry();
    void headerSwitchesTheDataGroups_data();
    void headerSwitchesTheDataGroups();
    void storedEventShowsAgain();
    void defaultAndConvertedRecords();
    void blockFromTheRecordAlone();
    void cancelWritesNothing();
    void storedChoicesOutsideTheirTables_data();
    void storedChoicesOutsideTheirTables();
    // The rows come from the fixture shared with other protocol triggers; recordsNoDialogWrote()
    // fetches their fill and cut columns.
    void recordsNoDialogWrote_data() { ProtocolTriggerFixture::AddDamagedRecordRows(); }
    void recordsNoDialogWrote();
};

// Counts are rounded to whole samples. At 100 MHz and 300 kbit/s, 166.7 gives 167 and 83.3 gives
// 83, and the 2500 samples of 25 µs hold 30 quarter bits of 83 samples. "fits" is false as soon as
// a count had to be held or no usable count exists.
void TestUSBPDTrigger::timingCounts_data()
{
    QTest::addColumn<quint64>("sampleRate");
    QTest::addColumn<quint32>("kbps");
    QTest::addColumn<QByteArray>("timing");
    QTest::addColumn<bool>("fits");
    QTest::newRow("100 MHz, 300 kbit/s") << quint64(100000000) << 300u << TimingBytes(167, 83, 30) << true;
    // 1667 samples do not fit ten bits: held at 1023, not wrapped to 643
    // (a half bit that would decode at about 778 kbit/s).
    QTest::newRow("1 GHz, 300 kbit/s held") << quint64(1000000000) << 300u << TimingBytes(1023, 833, 30)
                                            << false;
    // The true counts are 50000 and 25000 samples. The 25 µs count is taken from the held quarter
    // bit: 2500 / 1023 gives 2, where the true 25000 would have given 0.
    QTest::newRow("1 kbit/s held at both") << quint64(100000000) << 1u << TimingBytes(1023, 1023, 2) << false;
    // Eight quarter-bit samples: 3125 of them in 25 µs, held at 255.
    QTest::newRow("25 us count held") << quint64(1000000000) << 30000u << TimingBytes(17, 8, 255) << false;
    // A zero rate has no bit length, so the three counts are expected as 0 instead of being
    // divided out.
    QTest::newRow("rate 0") << quint64(100000000) << 0u << TimingBytes(0, 0, 0) << false;
    // With no sample rate the counts can't be worked out and are stored as 0, although the data
    // rate itself is fine.
    QTest::newRow("sample rate 0") << quint64(0) << 300u << TimingBytes(0, 0, 0) << false;
    // A half bit would be about 0.00001 samples long and rounds to 0, so the timing is unusable
    // although the rate still fits its u32 field.
    QTest::newRow("2^32 - 1 kbit/s") << quint64(100000000) << 0xFFFFFFFFu << TimingBytes(0, 0, 0) << false;
}

void TestUSBPDTrigger::timingCounts()
{
    QFETCH(quint64, sampleRate);
    QFETCH(quint32, kbps);
    QFETCH(QByteArray, timing);
    QFETCH(bool, fits);
    // The calculation is checked on its own first, so a wrong "fits" shows up before the dialog
    // comes into play.
    QCOMPARE(USBPDTimingCounts(sampleRate, kbps).fits, fits);
    // What OK stores, and what the block carries.
    TrigRecord record = FreshRecord(sampleRate);
    USBPD_Trigger dialog(&record, 0, 16);
    dialog.RateEdit()->setText(QString::number(kbps));
    // The colour judges the data rate, not the sample rate. With a sample rate of 0 the counts
    // never fit, yet 300 kbit/s stays black, and just a data rate of 0 would be red.
    QCOMPARE(dialog.RateIsRed(), sampleRate == 0 ? kbps == 0 : !fits);
    dialog.OkButton()->click();
    QCOMPARE(Timing(record), timing);
    // The typed rate is stored unchanged even when its counts were held: 1 kbit/s stays 1 in the
    // record beside timing counts of 1023.
    QCOMPARE(ReadU32(Bytes(record) + L::kDataRate), kbps);
    QCOMPARE(dialog.BuildDeviceBlock().mid(L::kBlockProtocol, 5), timing);
}

void TestUSBPDTrigger::rateTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("stored");
    QTest::addColumn<bool>("red");
    // The fraction is dropped, not rounded: 300.9 becomes 300, not 301.
    QTest::newRow("300.9 truncated") << "300.9" << 300u << false;
    QTest::newRow("blanks") << " 1500 " << 1500u << false;
    // Texts that are no rate keep the record's 600.
    QTest::newRow("abc") << "abc" << 600u << true;
    QTest::newRow("-5") << "-5" << 600u << true;
    // Beyond the range of a double, so there is no finite number to store.
    QTest::newRow("1e999") << "1e999" << 600u << true;
    // One more than a u32 holds. Cut to 32 bits it would become 0, so it has to be refused as text
    // instead of being converted.
    QTest::newRow("2^32") << "4294967296" << 600u << true;
    QTest::newRow("empty") << "" << 600u << true;
    // Unlike the rows above, 0 is a readable number. It replaces the stored 600, but stays red
    // because no timing follows from it.
    QTest::newRow("0") << "0" << 0u << true;
}

void TestUSBPDTrigger::rateTexts()
{
    QFETCH(QString, text);
    QFETCH(quint32, stored);
    QFETCH(bool, red);
    // 600 differs from the default of 300, so a rejected text that keeps the record's rate can be
    // told from one that falls back to the default.
    TrigRecord record = StoredRecord(600);
    USBPD_Trigger dialog(&record, 0, 16);
    QCOMPARE(dialog.RateEdit()->text(), QString("600"));
    QVERIFY(!dialog.RateIsRed());
    dialog.RateEdit()->setText(text);
    QCOMPARE(dialog.RateIsRed(), red);
    QCOMPARE(dialog.RateEdit()->palette().color(QPalette::Text), red ? QColor(255, 0, 0) : QColor(0, 0, 0));
    // A red rate does not block OK. The dialog still saves, and the record's previous rate stands
    // in for a text that could not be read.
    dialog.OkButton()->click();
    QCOMPARE(ReadU32(Bytes(record) + L::kDataRate), stored);
}

void TestUSBPDTrigger::storedRates_data()
{
    QTest::addColumn<quint32>("kbps");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("red");
    // The shown text is not a number, so pressing OK falls under the rule for unreadable texts and
    // the stored 0 survives.
    QTest::newRow("0") << 0u << "< 0.1" << true;
    QTest::newRow("1500") << 1500u << "1500" << false;
    QTest::newRow("2^32 - 1") << 0xFFFFFFFFu << "4294967295" << true;
}

// A stored rate opens as its number ("< 0.1" for none) and OK leaves it.
void TestUSBPDTrigger::storedRates()
{
    QFETCH(quint32, kbps);
    QFETCH(QString, shown);
    QFETCH(bool, red);
    TrigRecord record = StoredRecord(kbps);
    USBPD_Trigger dialog(&record, 0, 16);
    QCOMPARE(dialog.RateEdit()->text(), shown);
    QCOMPARE(dialog.RateIsRed(), red);
    dialog.OkButton()->click();
    QCOMPARE(ReadU32(Bytes(record) + L::kDataRate), kbps);
    // The two red rows, 0 and 2^32 - 1, are also the ones whose counts come out as zeros. 1500
    // kbit/s gives a half bit of 33 samples and so has timing.
    QCOMPARE(Timing(record) == TimingBytes(0, 0, 0), red);
}

// An entry starts with a u16 that holds the position in its low nine bits and a kind from bit 12
// up. Value and mask pairs follow for SOP, header, extended header and the four data bytes. A mask
// bit of 0 means don't care. The u16 fields are low byte first, while the data bytes keep the
// order they are typed in.
void TestUSBPDTrigger::eventEntries_data()
{
    QTest::addColumn<EditorStep>("edit");
    QTest::addColumn<QByteArray>("entry");
    // SOP choice, data-object index, fixed flag, byte offset (u16).
    QTest::addColumn<QByteArray>("choices");

    // An untouched editor gives kind 4 at position 0 with zero masks throughout, so nothing in the
    // entry is compared.
    QTest::newRow("empty editor") << EditorStep([](USBPD_TrigObjWidget *) {})
                                  << Hex("0040 0000 0000 0000 0000 0000 0000 00000000 00000000") << Hex("00 00 00 0000");
    QTest::newRow("Hard Reset") << EditorStep([](USBPD_TrigObjWidget *e) { e->SopBox()->setCurrentIndex(6); })
                                << Hex("0040 3433 FFFF 0000 0000 0000 0000 00000000 00000000") << Hex("06 00 00 0000");
    // The pattern splits into value and mask. 0000XXXXXXX00001b has its top four and low five bits
    // fixed, giving value 0001h and mask F01Fh, stored as 01 00 and 1F F0.
    QTest::newRow("SOP' GoodCRC") << EditorStep([](USBPD_TrigObjWidget *e) {
        e->SopBox()->setCurrentIndex(2);
        e->HeaderEdit()->setText("0000XXXXXXX00001b");
    }) << Hex("0040 2200 FFFF 0100 1FF0 0000 0000 00000000 00000000")
                                  << Hex("02 00 00 0000");
    // The position counts bytes, four to a data object: index 3 gives 12, the 0C in the first
    // byte. The 40 after it is kind 4. X digits leave zeros in both value and mask.
    QTest::newRow("data object 3: position 12, kind 4") << EditorStep([](USBPD_TrigObjWidget *e) {
        e->ObjectIndexBox()->setValue(3);
        e->DataObjectEdit()->setText("12XXXX78h");
    }) << Hex("0C40 0000 0000 0000 0000 0000 0000 12000078 FF0000FF")
                                                        << Hex("00 03 00 0000");
    QTest::newRow("data object 2 = 0001912Ch") << EditorStep([](USBPD_TrigObjWidget *e) {
        e->HeaderEdit()->setText("0XXXh");
        e->ObjectIndexBox()->setValue(2);
        e->DataObjectEdit()->setText("0001912Ch");
    }) << Hex("0840 0000 0000 0000 00F0 0000 0000 0001912C FFFFFFFF")
                                               << Hex("00 02 00 0000");
    // The header's fixed bit 15 selects kind 1 and the four byte fields. The data object pattern
    // typed before them does not reach the entry, and its index 5 leaves the position at 0, though
    // the index is still kept among the choices.
    QTest::newRow("payload bytes 12h XXh X5h FFh") << EditorStep([](USBPD_TrigObjWidget *e) {
        e->HeaderEdit()->setText("8XXXh");
        e->ExtHeaderEdit()->setText("8018h");
        e->ObjectIndexBox()->setValue(5);
        e->DataObjectEdit()->setText("FFFFFFFFh");
        for (int k = 0; k < 4; ++k)
            e->ByteEdit(k)->setText(QStringList{"12h", "XXh", "X5h", "FFh"}[k]);
    }) << Hex("0010 0000 0000 0080 00F0 1880 FFFF 120005FF FF000FFF")
                                                   << Hex("00 05 00 0000");
    // With Fix Pos. on, the offset becomes the entry's position: 0A 10 reads as 100Ah, kind 1 at
    // position 10.
    QTest::newRow("Fix Pos. 10") << EditorStep([](USBPD_TrigObjWidget *e) {
        e->HeaderEdit()->setText("8XXXh");
        e->FixPosBox()->click();
        e->OffsetBox()->setValue(10);
        e->ByteEdit(0)->setText("55h");
    }) << Hex("0A10 0000 0000 0080 00F0 0000 0000 55000000 FF000000")
                                 << Hex("00 00 01 0A00");
    // The offset counts only together with Fix Pos. Here both the entry's position and the stored
    // offset stay 0, so the 10 is lost on saving.
    QTest::newRow("offset without Fix Pos.") << EditorStep([](USBPD_TrigObjWidget *e) {
        e->HeaderEdit()->setText("8XXXh");
        e->OffsetBox()->setValue(10);
    }) << Hex("0010 0000 0000 0080 00F0 0000 0000 00000000 00000000")
                                             << Hex("00 00 00 0000");
}

void TestUSBPDTrigger::eventEntries()
{
    QFETCH(EditorStep, edit);
    QFETCH(QByteArray, entry);
    QFETCH(QByteArray, choices);
    TrigRecord record = FreshRecord();
    USBPD_Trigger dialog(&record, 0, 16);
    // Event 1 is used instead of event 0 so that a wrong distance between the events' fields can't
    // go unnoticed.
    edit(dialog.PdClause()->Event(1)->Editor());
    dialog.OkButton()->click();
    QCOMPARE(Entry(record, 1).toHex(' '), entry.toHex(' '));
    const quint8 *b = Bytes(record);
    // The SOP choice, index and flag take one byte for each event, so event 1 sits at +1. The byte
    // offset is a u16, which puts event 1 at +2.
    const QByteArray got = QByteArray(1, char(b[L::kSopChoice + 1])) + char(b[L::kObjectIndex + 1]) +
                           char(b[L::kFixedFlag + 1]) +
                           ProtocolTriggerFixture::RecordBytes(record, L::kByteOffset + 2, 2);
    QCOMPARE(got.toHex(' '), choices.toHex(' '));
    // The block carries the entry, never the choices.
    const QByteArray block = dialog.BuildDeviceBlock();
    QCOMPARE(block.mid(L::kBlockEntries + L::kEntrySize, L::kEntrySize), entry);
}

// Bit 7 is expected when an event has a data pattern, and bit 1 when the first such event compares
// a data object. C2h is therefore a data object, C0h payload bytes and 40h no data. Events without
// a data pattern are passed over, whatever their header says.
void TestUSBPDTrigger::optionByteAFollowsTheFirstDataEntry_data()
{
    QTest::addColumn<QStringList>("headers"); // events 0-2: header, data object
    QTest::addColumn<int>("optionA");
    QTest::newRow("no data") << QStringList{"8XXXh", "", "0XXXh", "", "XXXXh", ""} << 0x40;
    QTest::newRow("data object first") << QStringList{"XXXXh", "", "0XXXh", "1h", "8XXXh", "2h"} << 0xC2;
    QTest::newRow("payload bytes first") << QStringList{"XXXXh", "", "8XXXh", "1h", "0XXXh", "2h"} << 0xC0;
    // Bit 15 with a don't-care header is no extended message.
    QTest::newRow("bit 15 unmasked") << QStringList{"XXXXh", "1h", "", "", "", ""} << 0xC2;
}

void TestUSBPDTrigger::optionByteAFollowsTheFirstDataEntry()
{
    QFETCH(QStringList, headers);
    QFETCH(int, optionA);
    TrigRecord record = FreshRecord();
    // A stored record whose byte 338 has every bit set: the save decides
    // bits 0, 1 and 7 anew.
    Bytes(record)[L::kOptionA] = 0xFF;
    record.Flags |= TrigRecord::kFilled;
    USBPD_Trigger dialog(&record, 0, 16);
    dialog.StartBox()->setChecked(true);
    dialog.EndBox()->setChecked(false);
    for (int i = 0; i < 3; ++i) {
        USBPD_TrigObjWidget *e = dialog.PdClause()->Event(i)->Editor();
        if (!headers[2 * i].isEmpty())
            e->HeaderEdit()->setText(headers[2 * i]);
        // The same pattern goes into the data object and into a payload byte, so the header alone
        // settles which of the two counts.
        if (!headers[2 * i + 1].isEmpty()) {
            e->DataObjectEdit()->setText(headers[2 * i + 1]);
            e->ByteEdit(3)->setText(headers[2 * i + 1]);
        }
    }
    dialog.OkButton()->click();
    QCOMPARE(int(Bytes(record)[L::kOptionA]), optionA);
}

void TestUSBPDTrigger::headerSwitchesTheDataGroups_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<bool>("payload");
    QTest::newRow("8XXXh") << "8XXXh" << true;
    QTest::newRow("FFFFh") << "FFFFh" << true;
    QTest::newRow("0XXXh") << "0XXXh" << false;
    QTest::newRow("XXXXh") << "XXXXh" << false;
    QTest::newRow("empty") << "" << false;
    // The 8 typed first is followed by a letter that is no hex digit. A text that can't be read as
    // a pattern falls back to the data object group.
    QTest::newRow("not a pattern") << "8G" << false;
}

void TestUSBPDTrigger::headerSwitchesTheDataGroups()
{
    QFETCH(QString, header);
    QFETCH(bool, payload);
    TrigRecord record = FreshRecord();
    USBPD_Trigger dialog(&record, 0, 16);
    USBPD_TrigObjWidget *e = dialog.PdClause()->Event(0)->Editor();
    // Each keystroke is judged: the group follows at once.
    e->HeaderEdit()->clear();
    QTest::keyClicks(e->HeaderEdit(), header);
    // The dialog is never shown, so isVisible() would be false for all its children. isHidden()
    // reports the explicit state that the header switch sets.
    QCOMPARE(!e->PayloadGroup()->isHidden(), payload);
    QCOMPARE(!e->ExtHeaderEdit()->isHidden(), payload);
    QCOMPARE(!e->DataObjectGroup()->isHidden(), !payload);
    // The switch has to work backwards too, and on a text set by code as well as on typed keys.
    e->HeaderEdit()->setText("XXXXh");
    QVERIFY(!e->DataObjectGroup()->isHidden());
    QVERIFY(e->PayloadGroup()->isHidden());
}

void TestUSBPDTrigger::storedEventShowsAgain()
{
    // The inner block destroys the first dialog before the second opens, so what the second one
    // shows can come from the record alone.
    TrigRecord record = FreshRecord();
    {
        USBPD_Trigger dialog(&record, 0, 16);
        USBPD_TrigObjWidget *e = dialog.PdClause()->Event(4)->Editor();
        e->SopBox()->setCurrentIndex(3);
        e->HeaderEdit()->setText("8XXXh");
        e->ExtHeaderEdit()->setText("X0X1h");
        e->FixPosBox()->click();
        e->OffsetBox()->setValue(10);
        for (int k = 0; k < 4; ++k)
            e->ByteEdit(k)->setText(QStringList{"12h", "XXh", "X5h", "0011XX01b"}[k]);
        dialog.OkButton()->click();
    }
    USBPD_Trigger dialog(&record, 0, 16);
    USBPD_TrigObjWidget *e = dialog.PdClause()->Event(4)->Editor();
    QCOMPARE(e->SopBox()->currentText(), QString("SOP''"));
    QCOMPARE(e->HeaderEdit()->text(), QString("8XXXh"));
    QCOMPARE(e->ExtHeaderEdit()->text(), QString("X0X1h"));
    QVERIFY(e->FixPosBox()->isChecked());
    QCOMPARE(e->OffsetBox()->value(), 10);
    QStringList bytes;
    QStringList labels;
    for (int k = 0; k < 4; ++k) {
        bytes << e->ByteEdit(k)->text();
        labels << e->ByteLabel(k)->text();
        QVERIFY(!e->ByteLabel(k)->isHidden());
    }
    // Each byte returns in the form it was typed. 0011XX01b has a nibble that is partly fixed,
    // which no single hex digit can express, so it must come back in binary.
    QCOMPARE(bytes, (QStringList{"12h", "XXh", "X5h", "0011XX01b"}));
    // The labels number the four bytes from the offset: 10 + 0 up to 10 + 3.
    QCOMPARE(labels, (QStringList{"10", "11", "12", "13"}));
    QVERIFY(e->OffsetBox()->isEnabled());
    // Unchecked: the labels go, the offset is off.
    e->FixPosBox()->click();
    QVERIFY(e->ByteLabel(0)->isHidden());
    QVERIFY(!e->OffsetBox()->isEnabled());
}

void TestUSBPDTrigger::defaultAndConvertedRecords()
{
    // A record no dialog filled opens in the Default state.
    TrigRecord record = FreshRecord();
    USBPD_Trigger dialog(&record, 0, 16);
    QCOMPARE(dialog.RateEdit()->text(), QString("300"));
    QCOMPARE(dialog.CcBox()->value(), 0);
    QVERIFY(!dialog.StartBox()->isChecked());
    USBPD_TrigObjWidget *e = dialog.PdClause()->Event(0)->Editor();
    // The controls are moved away from their defaults first. Without this the checks after the
    // Default button would pass even if it did nothing.
    e->FixPosBox()->click();
    e->SopBox()->setCurrentIndex(4);
    dialog.StartBox()->setChecked(true);
    dialog.CrcErrorBox()->setChecked(true);
    dialog.CcBox()->setValue(5);
    dialog.RateEdit()->setText("1500");
    dialog.DefaultButton()->click();
    QCOMPARE(dialog.RateEdit()->text(), QString("300"));
    QCOMPARE(dialog.CcBox()->value(), 0);
    QVERIFY(!dialog.StartBox()->isChecked());
    QVERIFY(!dialog.CrcErrorBox()->isChecked());
    QCOMPARE(e->SopBox()->currentIndex(), 0);
    QCOMPARE(e->HeaderEdit()->text(), QString("XXXXh"));
    QCOMPARE(e->DataObjectEdit()->text(), QString("XXXXXXXXh"));
    QCOMPARE(e->ByteEdit(2)->text(), QString("XXh"));
    // Default leaves Fix Pos. as it was, while the SOP choice and the patterns of the same editor
    // are reset.
    QVERIFY(e->FixPosBox()->isChecked());
    dialog.OkButton()->click();
    QCOMPARE(record.CodeWord, L::kCodeWord);
    QVERIFY(record.Flags & TrigRecord::kFilled);
    QCOMPARE(Timing(record), TimingBytes(167, 83, 30));

    // The rate defaults: start of frame, 339 bit 6, 300 kbit/s's timing at
    // the record's rate, data rate 0.
    TrigRecord rated = FreshRecord();
    // Fills a record other than the dialog's own. The counts belong to the record's 100 MHz, yet
    // its SampleRate reads 0 afterwards, so they must be worked out before that field is replaced.
    dialog.MakeRateDefaultRecord(&rated, 0);
    const quint8 *b = Bytes(rated);
    QCOMPARE(ReadU32(b), L::kHeadWord);
    QCOMPARE(int(b[L::kOptionA]), 0x42);
    QCOMPARE(int(b[L::kOptionB]), 0x40);
    QCOMPARE(Timing(rated), TimingBytes(167, 83, 30));
    QCOMPARE(ReadU32(b + L::kDataRate), 0u);
    QCOMPARE(rated.SampleRate, quint64(0));

    // Converted: the CC channel of the list or else the descriptor, the
    // second rate 10 MHz, 300 kbit/s stored (a record at rate 0 must still
    // decode once the page gives its rate).
    QByteArray descriptor(274, '\0');
    descriptor[16] = 9;
    const struct
    {
        QVector<quint16> channels;
        int cc;
    } cases[] = {{{4, 7}, 4}, {{}, 9}};
    for (const auto &c : cases) {
        TrigRecord converted = FreshRecord(0);
        ProtocolTriggerRecord::Setup setup;
        setup.channels = c.channels;
        setup.settings = descriptor;
        dialog.FillFromProtocolSetting(&converted, setup);
        b = Bytes(converted);
        QCOMPARE(ReadU32(b), L::kHeadWord);
        QCOMPARE(USBPDTriggerRecord::CcChannel(converted), c.cc);
        QCOMPARE(int(b[L::kOptionA]), 0x40);
        QCOMPARE(int(b[L::kOptionB]), 0);
        QCOMPARE(ReadU64(b + kSecondRate), 10000000ull);
        QCOMPARE(ReadU32(b + L::kDataRate), 300u);
        // At sample rate 0 the stored counts are zeros. The data rate of 300 is what lets them be
        // worked out later.
        QCOMPARE(Timing(converted), TimingBytes(0, 0, 0));
        converted.SampleRate = kRate;
        // BuildBlock works the timing out from the data rate and the sample rate. Copying the
        // record's stored counts would give zeros here.
        QCOMPARE(USBPDTriggerRecord::BuildBlock(converted, false).mid(L::kBlockProtocol, 5),
                 TimingBytes(167, 83, 30));
    }
}

void TestUSBPDTrigger::blockFromTheRecordAlone()
{
    TrigRecord record = StoredRecord(300, 12);
    Bytes(record)[L::kOptionA] = 0x60;
    Bytes(record)[L::kOptionB] = 0x6F;
    // Bytes A0h to B5h are all different, so a shifted, swapped or shortened copy of the entry
    // would be noticed.
    for (int i = 0; i < L::kEntrySize; ++i)
        Bytes(record)[L::Entry(7) + i] = quint8(0xA0 + i);
    Bytes(record)[L::kSopChoice] = 5;
    USBPD_Trigger dialog(&record, 0, 16);
    // The dialog's controls do not reach the block, the record does.
    dialog.CcBox()->setValue(3);
    dialog.StartBox()->setChecked(false);
    const QByteArray block = dialog.BuildDeviceBlock();
    QCOMPARE(block.size(), 320);
    QCOMPARE(block.left(8), QByteArray(8, '\0'));
    QCOMPARE(int(quint8(block[8])), 12);
    QCOMPARE(block.mid(9, 39), QByteArray(39, '\0'));
    // The option bytes follow the five timing bytes at 142 and 143 and are taken from the record
    // as they stand. The timing was never stored in this record, so it too is computed for the
    // block.
    QCOMPARE(block.mid(137, 7), TimingBytes(167, 83, 30) + Hex("60 6F"));
    // Event 7 starts at 144 + 7 * 22 = 298 and ends at 320, the end of the block, so mid() needs
    // no length.
    QCOMPARE(block.mid(144 + 7 * 22), Entry(record, 7));
    QCOMPARE(dialog.BuildDeviceBlock().size(), dialog.GetDeviceBlockSize());
    // Option byte B's bits 5 and 6 survive stores; 4 and 7 do not.
    Bytes(record)[L::kOptionB] = 0xF0;
    USBPD_Trigger again(&record, 0, 16);
    again.OkButton()->click();
    QCOMPARE(int(Bytes(record)[L::kOptionB]), 0x60);
    QCOMPARE(again.PdClause()->GetResourceValue(0), 12);
    // Index 0 is the CC channel. The trigger has no second channel, and -1 says so.
    QCOMPARE(again.PdClause()->GetResourceValue(1), -1);
    again.PdClause()->SetResourceValue(1, 7);
    // Writing to the missing index 1 is ignored: from byte 333 on, the clause's record still
    // equals the one just saved.
    QCOMPARE(Image(again.PdClause()->Record()).mid(333), Image(record).mid(333));
}

void TestUSBPDTrigger::cancelWritesNothing()
{
    TrigRecord record = StoredRecord(1500);
    // A full copy taken before the dialog exists, so that a write made while opening would be
    // caught as well as one made by Cancel.
    const TrigRecord before = record;
    USBPD_Trigger dialog(&record, 0, 16);
    QCOMPARE(dialog.RateEdit()->text(), QString("1500"));
    dialog.RateEdit()->setText("abc");
    dialog.PdClause()->Event(0)->Editor()->SopBox()->setCurrentIndex(6);
    dialog.EndBox()->setChecked(true);
    dialog.CancelButton()->click();
    QCOMPARE(Image(record), Image(before));
}

void TestUSBPDTrigger::storedChoicesOutsideTheirTables_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("sopRow");
    QTest::addColumn<int>("byteOffset");
    // The table has rows 0 to 7, so 8 is the first value outside it and falls back to row 0, while
    // 7 must still be accepted.
    QTest::newRow("SOP choice 8") << L::kSopChoice << 8 << 0 << 0;
    QTest::newRow("SOP choice 255") << L::kSopChoice << 255 << 0 << 0;
    QTest::newRow("SOP choice 7") << L::kSopChoice << 7 << 7 << 0;
    // Positions above 257 show the box's last.
    QTest::newRow("byte offset 258") << L::kByteOffset << 258 << 0 << 257;
    QTest::newRow("byte offset FFFFh") << L::kByteOffset << 0xFFFF << 0 << 257;
}

void TestUSBPDTrigger::storedChoicesOutsideTheirTables()
{
    QFETCH(int, offset);
    QFETCH(int, value);
    QFETCH(int, sopRow);
    QFETCH(int, byteOffset);
    TrigRecord record = StoredRecord(300);
    // The byte offset is a u16 and the SOP choice a single byte. Writing the choice as a u16 would
    // spill into event 1's choice.
    if (offset == L::kByteOffset)
        WriteU16(Bytes(record) + offset, quint16(value));
    else
        Bytes(record)[offset] = quint8(value);
    const TrigRecord before = record;
    USBPD_Trigger dialog(&record, 0, 16);
    USBPD_TrigObjWidget *e = dialog.PdClause()->Event(0)->Editor();
    QCOMPARE(e->SopBox()->currentIndex(), sopRow);
    QCOMPARE(e->OffsetBox()->value(), byteOffset);
    // The raw record stays until OK.
    QCOMPARE(Image(record), Image(before));
    dialog.OkButton()->click();
    // OK stores what the box shows, so a choice of 255 is replaced by 0 in the record and the
    // entry's SOP value follows from that row.
    QCOMPARE(int(Bytes(record)[L::kSopChoice]), sopRow);
    QCOMPARE(ReadU16(Bytes(record) + L::Entry(0) + L::kEntrySop), sopRow == 7 ? quint16(0x3032) : quint16(0));
}

void TestUSBPDTrigger::recordsNoDialogWrote()
{
    QFETCH(int, fill);
    QFETCH(int, cut);
    TrigRecord record = ProtocolTriggerFixture::DamagedRecord(L::kTriggerType, kRate, fill, cut, 790);
    const TrigRecord before = record;
    USBPD_Trigger dialog(&record, 0, 16);
    // The block is built from the damaged record before OK has put anything in order, and must
    // still have its full size.
    QCOMPARE(dialog.BuildDeviceBlock().size(), 320);
    // Neither opening the dialog nor building the block may repair the record behind the user's
    // back; the repair belongs to OK.
    QCOMPARE(Image(record), Image(before));
    QVERIFY(dialog.CcBox()->value() >= 0 && dialog.CcBox()->value() <= 15);
    for (int i = 0; i < 8; ++i) {
        USBPD_TrigObjWidget *e = dialog.PdClause()->Event(i)->Editor();
        QVERIFY(e->SopBox()->currentIndex() >= 0 && e->SopBox()->currentIndex() < 8);
        QVERIFY(e->OffsetBox()->value() <= 257);
    }
    dialog.OkButton()->click();
    QCOMPARE(record.CodeWord, L::kCodeWord);
    const quint8 *b = Bytes(record);
    // 90h covers bits 4 and 7, which a store clears whatever the record held. 1Ch covers bits 2 to
    // 4 of option byte A.
    QCOMPARE(int(b[L::kOptionB] & 0x90), 0);
    QCOMPARE(int(b[L::kOptionA] & 0x1C), 0);
    QVERIFY(ReadU16(b + L::kHalfBit) <= 1023);
    QVERIFY(ReadU16(b + L::kQuarterBit) <= 1023);
    for (int i = 0; i < 8; ++i) {
        QVERIFY(b[L::kSopChoice + i] < 8);
        // The position field has nine bits and could hold 511, but a stored position ends at 257
        // like the offset box.
        QVERIFY((ReadU16(b + L::Entry(i)) & 0x1FF) <= 257);
        // 8E00h covers bits 9 to 11 and 15, which lie outside both the position and the kind and
        // must be stored as 0.
        QCOMPARE(int(ReadU16(b + L::Entry(i)) & 0x8E00), 0);
    }
    QCOMPARE(dialog.BuildDeviceBlock().size(), 320);
}

// The Q_OBJECT class is defined in a source file, not a header, so its generated meta-object code
// has to be included after the class for the test slots to be found.
LUMIDEX_TEST_MAIN(TestUSBPDTrigger)
#include "TestUSBPDTrigger.moc"
