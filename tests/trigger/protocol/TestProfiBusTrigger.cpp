// The PROFIBUS trigger family: its record fields and 399-byte block
// (counts from the record's current rate, saturated at 15 bits), the
// dialog's choices and their defaults, the event editor's slots by start
// delimiter and what they store, the default and converted records, and
// damaged records.

#include "ProtocolTriggerFixture.h"
#include "TestSuites.h"

#include "app/kit/VxSpinBox.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/profibus/core/ProfiBusTriggerRecord.h"
#include "trigger/protocol/profibus/ui/ProfiBus_ClauseStruct.h"
#include "trigger/protocol/profibus/ui/ProfiBus_TrigObj.h"
#include "trigger/protocol/profibus/ui/ProfiBus_TrigObjWidget.h"
#include "trigger/protocol/profibus/ui/ProfiBus_Trigger.h"
#include "trigger/protocol/ui/ProtocolRateCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <cstring>
#include <memory>
#include <random>

using namespace ClauseArea;
using namespace ProfiBusTriggerRecord;

namespace {

using ProtocolTriggerFixture::Image;

// The rate has no default here because the block's sample counts depend on it; each test names the
// one its numbers are worked out for.
TrigRecord FreshRecord(quint64 sampleRate)
{
    return ProtocolTriggerFixture::FreshRecord(kType, sampleRate);
}

// The dialog keeps hold of the record: OK writes to it, and BuildDeviceBlock reads its current
// contents. The record must therefore outlive the returned dialog, and a test can change it in
// between and see the new block.
std::unique_ptr<ProfiBus_Trigger> Dialog(TrigRecord &record, int channels = 32)
{
    return std::make_unique<ProfiBus_Trigger>(&record, 0, channels, nullptr);
}

// The dialog on a record as the rate checks open it.
const auto kOpen = [](TrigRecord &record) { return Dialog(record); };

// Goes through the button, so the dialog's own OK handling runs. The click is handled before this
// returns, and the record can be read at once.
void PressOk(ProfiBus_Trigger &dialog)
{
    dialog.OkButton()->click();
}

// The labels, enabled flags and texts of the editor's visible slots.
struct SlotView
{
    // The three members run in step: position n in each is the nth visible slot, which is not slot
    // number n once a slot before it is hidden.
    QStringList labels;
    QString enabled; // '1' enabled, '0' disabled, per visible slot
    QStringList texts;
};

// isHidden() is used because the editor is not on screen: isVisible() would be false for each
// slot, while isHidden() tells which ones the editor has put away itself.
SlotView ViewOf(ProfiBus_TrigObjWidget *editor)
{
    SlotView view;
    for (int k = 0; k < ProfiBus_TrigObjWidget::kSlots; ++k) {
        if (editor->SlotEdit(k)->isHidden())
            continue;
        view.labels << editor->SlotLabel(k)->text();
        view.enabled += editor->SlotEdit(k)->isEnabled() ? '1' : '0';
        view.texts << editor->SlotEdit(k)->text();
    }
    return view;
}

} // namespace

// Most tests here save through one dialog and inspect the record, or open a second dialog on it,
// so a value has to survive storing and loading. The editor tests work on a single event object,
// without a dialog, and the damage tests write bytes straight into the record. Each test builds
// its own record, so their order does not matter.
class TestProfiBusTrigger : public QObject
{
    Q_OBJECT

private slots:
    void blockCountsFollowTheRecordsRate_data();
    void blockCountsFollowTheRecordsRate();
    void countsKeepTheirTopBit();
    void rateTexts_data();
    void rateTexts();
    void freshRecordOpensWithTheDefaults();
    void choicesAndParity_data();
    void choicesAndParity();
    void defaultClearsEverything();
    void blockCarriesTheRecordsParts();
    void editorSlotsFollowTheDelimiter_data();
    void editorSlotsFollowTheDelimiter();
    void dataUnitLabelsFollowTheOffset();
    void editorStoresTheTelegram_data();
    void editorStoresTheTelegram();
    void typeChangeKeepsUnusedHeaderBytes();
    void eventRoundTrip();
    void defaultAndConvertedRecords();
    void damagedEntriesReadClamped_data();
    void damagedEntriesReadClamped();
    void damagedRecordsOpen_data();
    void damagedRecordsOpen();
};

// Each row has the rate at the save, the rate at sending, the bit rate text, the expected bytes
// and a flag that is true for the saturating row and the one without a rate. The counts are
// samples per bit and per half bit, each rounded to the nearest and stored low byte first:
// 200,000,000 / 9600 = 20,833.3 gives 20833 = 5161h, and half of the quotient, 10,416.7, gives
// 10417 = 28B1h.
void TestProfiBusTrigger::blockCountsFollowTheRecordsRate_data()
{
    ProtocolTriggerFixture::AddBlockCountColumns(); // counts: block 137-140
    QTest::newRow("200 MHz, 9600 bit/s")
        << quint64(200000000) << quint64(200000000) << "9600" << QByteArray("\x61\x51\xB1\x28", 4) << false;
    // Here rounding weighs most: 16.67 samples become 17 and the half bit's 8.33 become 8.
    QTest::newRow("200 MHz, 12 Mbit/s") << quint64(200000000) << quint64(200000000) << "12000000"
                                        << QByteArray("\x11\x00\x08\x00", 4) << false;
    QTest::newRow("200 MHz, 93,750 bit/s")
        << quint64(200000000) << quint64(200000000) << "93750" << QByteArray("\x55\x08\x2B\x04", 4) << false;
    // 104,167 and 52,083 samples do not fit 15 bits: held at the largest
    // instead of wrapping to 5863 and 19,315.
    QTest::newRow("1 GHz, 9600 bit/s")
        << quint64(1000000000) << quint64(1000000000) << "9600" << QByteArray("\xFF\x7F\xFF\x7F", 4) << true;
    // A rate changed after the save: the block has the new rate's counts.
    QTest::newRow("saved at 200 MHz, sent at 100 MHz")
        << quint64(200000000) << quint64(100000000) << "9600" << QByteArray("\xB1\x28\x58\x14", 4) << false;
    QTest::newRow("no rate") << quint64(200000000) << quint64(200000000) << "fast"
                             << QByteArray("\x00\x00\x00\x00", 4) << true;
}

void TestProfiBusTrigger::blockCountsFollowTheRecordsRate()
{
    // The check is shared between protocols. It gets a way to open this dialog, and where the
    // counts lie in the record and in the block.
    ProtocolTriggerFixture::CheckBlockCounts(kOpen, kType, kSamplesPerBit, kBlockSamples, kBlockSize);
}

void TestProfiBusTrigger::countsKeepTheirTopBit()
{
    // The save starts from a cleared copy, so bit 15 is 0 after it; the
    // block keeps the record's bit 15 beside the counts it takes anew.
    TrigRecord record = FreshRecord(200000000);
    auto dialog = Dialog(record);
    PressOk(*dialog);
    QCOMPARE(ReadU16(Bytes(record) + kSamplesPerBit), quint16(20833));
    // The count's lower 15 bits are still the ones for 200 MHz. They must not reach the block,
    // while bit 15 must.
    WriteU16(Bytes(record) + kSamplesPerBit, 0x8000 | 20833);
    WriteU16(Bytes(record) + kSamplesPerHalf, 0x8000);
    record.SampleRate = 1000000000;
    // Both counts are held at 7FFFh, and the kept bit 15 makes them FFFFh.
    QCOMPARE(dialog->BuildDeviceBlock().mid(kBlockSamples, 4), QByteArray("\xFF\xFF\xFF\xFF", 4));
    record.SampleRate = 100000000;
    // 10417 is 28B1h and 5208 is 1458h; with bit 15 they become A8B1h and 9458h, low byte first.
    QCOMPARE(dialog->BuildDeviceBlock().mid(kBlockSamples, 4), QByteArray("\xB1\xA8\x58\x94", 4));
}

// A K or M suffix multiplies by a thousand or a million, in either case for K, and decimals are
// allowed: 45.45k is 45450. Text that gives no number from 0 to 2^32 - 1 is stored as 0, so a
// negative or oversized rate does not wrap into a plausible one.
void TestProfiBusTrigger::rateTexts_data()
{
    ProtocolTriggerFixture::AddRateTextColumns();
    QTest::newRow("item") << "187500" << 187500u << "187500" << false;
    QTest::newRow("1.5M") << "1.5M" << 1500000u << "1500000" << false;
    QTest::newRow("45.45k") << "45.45k" << 45450u << "45450" << false;
    QTest::newRow("negative") << "-5K" << 0u << "0" << true;
    QTest::newRow("above 2^32 - 1") << "5G" << 0u << "0" << true;
    QTest::newRow("1e999") << "1e999" << 0u << "0" << true;
    QTest::newRow("no number") << "fast" << 0u << "0" << true;
}

void TestProfiBusTrigger::rateTexts()
{
    // The combo's list in its order. Other rates can still be typed, as the rows with suffixes do.
    const QStringList items{"9600", "19200", "45450", "93750", "187500", "500000", "1500000",
                            "3000000", "6000000", "12000000"};
    ProtocolTriggerFixture::CheckRateTexts(kOpen, kType, 200000000, items, kBitRate);
}

void TestProfiBusTrigger::freshRecordOpensWithTheDefaults()
{
    TrigRecord record = FreshRecord(200000000);
    // A setting outside this dialog's pages. The save has to carry it over although it clears so
    // much else.
    record.TrigDelayPs = 1234;
    auto dialog = Dialog(record);
    for (int k = 0; k < 8; ++k)
        QVERIFY(!dialog->Choice(k)->isChecked());
    QCOMPARE(dialog->ChannelBox()->value(), 0);
    QCOMPARE(dialog->ChannelBox()->maximum(), 31);
    QCOMPARE(dialog->RateBox()->currentText(), QString("9600"));
    QCOMPARE(dialog->ParityBox()->currentText(), QString("Even"));
    // Parity has an effect just for the parity error, so its combo and group stay disabled until
    // that choice is ticked.
    QVERIFY(!dialog->ParityBox()->isEnabled());
    QVERIFY(!dialog->ParityGroup()->isEnabled());
    QCOMPARE(dialog->UsesExtPin(), false);
    QCOMPARE(dialog->GetChannelLabels(), QStringList());
    QCOMPARE(dialog->GetTrigChannel(), 0);
    PressOk(*dialog);
    const quint8 *b = Bytes(record);
    QCOMPARE(record.CodeWord, kCodeWord);
    QVERIFY(record.Flags & TrigRecord::kFilled);
    QCOMPARE(record.RecordSize, quint16(0));
    QCOMPARE(record.TrigDelayPs, qint64(1234));
    // The save stores the sample rate a second time beside the bit rate, here equal to the
    // record's own.
    QCOMPARE(ReadU64(b + kSecondRate), quint64(200000000));
    QCOMPARE(ReadU32(b + kBitRate), 9600u);
    QCOMPARE(int(b[kFrameChoices]), 0);
    QCOMPARE(int(b[kErrorChoices]), 0);
    // Every event an SD1 of three header bytes, all don't care, at any offset.
    for (int i = 0; i < kEvents; ++i) {
        const quint8 *e = b + Entry(i);
        // Byte 1 is the start delimiter, 10h for SD1, byte 2 its mask, and byte 3 the number of
        // header bytes: DA, SA and FC make three.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(e), 4), QByteArray("\x00\x10\xFF\x03", 4));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(e + 4), 28), QByteArray(28, '\0'));
        QCOMPARE(int(b[kEventTypes + i]), 0);
    }
    // From the end of the last entry, 338 + 8 * 32 = 594, to the end of the record, no byte may be
    // left set. The message names the offset of the first one that is.
    for (int i = Entry(kEvents); i < TrigRecord::kSize; ++i)
        QVERIFY2(b[i] == 0, qPrintable(QString::number(i)));
}

// The row order is the index taken by Choice(). Error choices fill bits 0-5 of one byte from the
// bottom; the two frame choices have bits 6 and 5 of the other, so the same 20h means parity error
// or end of frame depending on the byte.
void TestProfiBusTrigger::choicesAndParity_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("bits");
    QTest::newRow("DA/SA") << 0 << "ckDASAErr" << kErrorChoices << 0x01;
    QTest::newRow("LE") << 1 << "ckLEErr" << kErrorChoices << 0x02;
    QTest::newRow("ED") << 2 << "ckEDErr" << kErrorChoices << 0x04;
    QTest::newRow("SD") << 3 << "ckSDErr" << kErrorChoices << 0x08;
    QTest::newRow("checksum") << 4 << "ckChkSumErr" << kErrorChoices << 0x10;
    QTest::newRow("parity") << 5 << "ckParityErr" << kErrorChoices << 0x20;
    QTest::newRow("start of frame") << 6 << "ckStartFrame" << kFrameChoices << 0x40;
    QTest::newRow("end of frame") << 7 << "ckEndFrame" << kFrameChoices << 0x20;
}

void TestProfiBusTrigger::choicesAndParity()
{
    QFETCH(int, choice);
    QFETCH(QString, name);
    QFETCH(int, offset);
    QFETCH(int, bits);
    TrigRecord record = FreshRecord(200000000);
    {
        auto dialog = Dialog(record);
        QCOMPARE(dialog->Choice(choice)->objectName(), name);
        dialog->Choice(choice)->setChecked(true);
        PressOk(*dialog);
    }
    QCOMPARE(int(Bytes(record)[offset]), bits);
    // The other byte must stay zero. Without this check, a choice written to both bytes would go
    // unnoticed.
    QCOMPARE(int(Bytes(record)[offset == kFrameChoices ? kErrorChoices : kFrameChoices]), 0);
    auto dialog = Dialog(record);
    for (int k = 0; k < 8; ++k)
        QCOMPARE(dialog->Choice(k)->isChecked(), k == choice);
    // Odd parity is kept with the parity error off; the combo follows the box.
    QCOMPARE(dialog->ParityBox()->isEnabled(), choice == 5);
    // A disabled combo still takes an index from code, so odd parity can be chosen before the
    // parity error is on.
    dialog->ParityBox()->setCurrentIndex(1);
    // A click toggles: it turns the parity error off in the row that had it on and on in the
    // others, which is why the checks below are the reverse of the one above.
    dialog->Choice(5)->click();
    QCOMPARE(dialog->ParityBox()->isEnabled(), choice != 5);
    QCOMPARE(dialog->ParityGroup()->isEnabled(), choice != 5);
    // The reserved bit of 336 stays as loaded, bit 7 of 337 does not.
    dialog->ProfiBusClause()->options.frameChoices |= 0x80;
    // Written directly into the clause's options, as no widget sets these bits. OK stores from
    // there.
    dialog->ProfiBusClause()->options.errorChoices |= 0x80;
    PressOk(*dialog);
    // Bit 6 of the error byte is odd parity. It is stored in the row with the parity error off as
    // well, and bit 7 is dropped.
    QCOMPARE(int(Bytes(record)[kErrorChoices]) & 0xC0, 0x40);
    QCOMPARE(int(Bytes(record)[kFrameChoices]) & 0x80, 0x80);
}

// First moves the choices, channel, rate, parity and one event away from their defaults and saves.
// The second dialog then starts from stored settings, so a Default button that merely reloaded the
// record would fail.
void TestProfiBusTrigger::defaultClearsEverything()
{
    TrigRecord record = FreshRecord(200000000);
    {
        auto dialog = Dialog(record);
        for (int k = 0; k < 8; ++k)
            dialog->Choice(k)->setChecked(true);
        dialog->ChannelBox()->setValue(7);
        dialog->RateBox()->setEditText("500000");
        dialog->ParityBox()->setCurrentIndex(1);
        ProfiBus_TrigObjWidget *editor = dialog->ProfiBusClause()->Event(3)->Editor();
        editor->TypeBox()->setCurrentIndex(ProfiBusTrigEvent::Sd3);
        editor->AnyOffset()->setChecked(false);
        editor->Offset()->setValue(4);
        PressOk(*dialog);
    }
    auto dialog = Dialog(record);
    // Confirms that the changed values were loaded; otherwise the checks after Default would pass
    // on a dialog that had been at its defaults all along.
    QCOMPARE(dialog->ChannelBox()->value(), 7);
    QCOMPARE(dialog->ParityBox()->currentIndex(), 1);
    dialog->DefaultButton()->click();
    for (int k = 0; k < 8; ++k)
        QVERIFY(!dialog->Choice(k)->isChecked());
    QCOMPARE(dialog->ChannelBox()->value(), 0);
    QCOMPARE(dialog->RateBox()->currentText(), QString("9600"));
    QCOMPARE(dialog->ParityBox()->currentIndex(), 0);
    QVERIFY(!dialog->ParityBox()->isEnabled());
    ProfiBus_TrigObjWidget *editor = dialog->ProfiBusClause()->Event(3)->Editor();
    QCOMPARE(editor->TypeBox()->currentIndex(), int(ProfiBusTrigEvent::Sd1));
    QVERIFY(editor->AnyOffset()->isChecked());
    QCOMPARE(editor->Offset()->value(), 0);
}

// The block is bytes 0-47 with the channel in byte 8, the 89-byte clause program from 48, six
// bytes of counts and choices from 137, and eight entries of 32 bytes from 143: 143 + 256 = 399.
// The record's bytes from 332 on thus move down by 195.
void TestProfiBusTrigger::blockCarriesTheRecordsParts()
{
    TrigRecord record = FreshRecord(200000000);
    {
        auto dialog = Dialog(record, 128);
        dialog->Choice(3)->setChecked(true);
        dialog->Choice(6)->setChecked(true);
        dialog->ChannelBox()->setValue(40);
        ProfiBus_TrigObjWidget *editor = dialog->ProfiBusClause()->Event(7)->Editor();
        editor->TypeBox()->setCurrentIndex(ProfiBusTrigEvent::Sd2);
        editor->SlotEdit(3)->setText("03h");
        PressOk(*dialog);
    }
    // No channels on the page this time, so a channel taken from the box could not be 40.
    auto dialog = Dialog(record, 0);
    const QByteArray block = dialog->BuildDeviceBlock();
    QCOMPARE(block.size(), 399);
    QCOMPARE(block.left(8), QByteArray(8, '\0'));
    // The device numbers its channels differently from the record: 40 is sent as 36.
    QCOMPARE(int(quint8(block[8])), 36);
    QCOMPARE(block.mid(9, 39), QByteArray(39, '\0'));
    QCOMPARE(block.mid(48, 89), PackClauseProgram(record));
    // The counts can be compared with the record's own because the sample rate has not changed
    // since the save.
    QCOMPARE(block.mid(137, 6), Image(record).mid(332, 6));
    QCOMPARE(block.mid(143, 256), Image(record).mid(338, 256));
    // Event 7 is record 562-593 and block 367-398.
    QCOMPARE(Entry(7), 562);
    // Delimiter 68h with its mask, five header bytes, then the first header value. Slot 3 is DA
    // for SD2, so the 03h typed there lands in entry byte 4.
    QCOMPARE(block.mid(367, 5), QByteArray("\x00\x68\xFF\x05\x03", 5));
    dialog->SetHighRateMode(true);
    // Changes the record behind the open dialog. In high rate mode channel 2 has no place on the
    // device, so the block says 255.
    WriteU32(Bytes(record) + kChannel, 2);
    QCOMPARE(int(quint8(dialog->BuildDeviceBlock()[8])), 255);
}

// SD2 uses all 18 slots: eight header slots, eight data units, FCS and EDH. The other types hide
// the ones they lack, and SC has none. In the enabled texts a 0 marks a slot that is shown but
// cannot be edited, such as the lengths, the repeated SD2 or the end delimiter. The offset
// controls appear for SD2 and SD3, the types with data units.
void TestProfiBusTrigger::editorSlotsFollowTheDelimiter_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("offset");
    const QStringList units = {"DU 0+", "DU 1+", "DU 2+", "DU 3+", "DU 4+", "DU 5+", "DU 6+", "DU 7+"};
    const QStringList any = {"XXh", "XXh", "XXh", "XXh", "XXh", "XXh", "XXh", "XXh"};
    QTest::newRow("SD1") << 0 << QStringList({"DA", "SA", "FC", "FCS", "EDH"}) << "11100"
                         << QStringList({"XXh", "XXh", "XXh", "XXh", "16h"}) << false;
    QTest::newRow("SD2") << 1
                         << QStringList({"LE", "LEr", "SD2", "DA", "SA", "FC", "DSAP", "SSAP"}) + units +
                                QStringList({"FCS", "EDH"})
                         << "000111111111111100"
                         << QStringList({"XXh", "XXh", "68h", "XXh", "XXh", "XXh", "XXh", "XXh"}) + any +
                                QStringList({"XXh", "16h"})
                         << true;
    QTest::newRow("SD3") << 2 << QStringList({"DA", "SA", "FC"}) + units + QStringList({"FCS", "EDH"})
                         << "1111111111100"
                         << QStringList({"XXh", "XXh", "XXh"}) + any + QStringList({"XXh", "16h"}) << true;
    QTest::newRow("SD4") << 3 << QStringList({"DA", "SA", "EDH"}) << "110"
                         << QStringList({"XXh", "XXh", "16h"}) << false;
    QTest::newRow("SC") << 4 << QStringList() << "" << QStringList() << false;
}

void TestProfiBusTrigger::editorSlotsFollowTheDelimiter()
{
    QFETCH(int, type);
    QFETCH(QStringList, labels);
    QFETCH(QString, enabled);
    QFETCH(QStringList, texts);
    QFETCH(bool, offset);
    ProfiBus_TrigObj object(0, 0);
    ProfiBus_TrigObjWidget *editor = object.Editor();
    editor->ResetFields();
    QStringList names;
    for (int i = 0; i < editor->TypeBox()->count(); ++i)
        names << editor->TypeBox()->itemText(i);
    QCOMPARE(names, QStringList({"SD1", "SD2", "SD3", "SD4", "SC"}));
    // From another type, so that the choice rebuilds the slots.
    editor->TypeBox()->setCurrentIndex(type == 4 ? 0 : 4);
    editor->TypeBox()->setCurrentIndex(type);
    const SlotView view = ViewOf(editor);
    QCOMPARE(view.labels, labels);
    QCOMPARE(view.enabled, enabled);
    QCOMPARE(view.texts, texts);
    QCOMPARE(!editor->AnyOffset()->isHidden(), offset);
    QCOMPARE(!editor->Offset()->isHidden(), offset);
    // Slot indices count from 0 and object names from 1, so slot 17 has the label lb_18.
    QCOMPARE(editor->SlotEdit(0)->objectName(), QString("ed_1"));
    QCOMPARE(editor->SlotLabel(17)->objectName(), QString("lb_18"));
}

// A plus sign means that the units may start at the shown position or later. With a fixed offset
// of 3 the first unit is DU 3; back at any offset the number stays and the plus returns, giving DU
// 3+.
void TestProfiBusTrigger::dataUnitLabelsFollowTheOffset()
{
    ProfiBus_TrigObj object(0, 0);
    ProfiBus_TrigObjWidget *editor = object.Editor();
    editor->ResetFields();
    editor->TypeBox()->setCurrentIndex(ProfiBusTrigEvent::Sd2);
    editor->AnyOffset()->click();
    editor->Offset()->setValue(3);
    // For SD2 the data units follow eight header slots, so their labels start at position 8.
    QStringList labels = ViewOf(editor).labels.mid(8, 8);
    QCOMPARE(labels, QStringList({"DU 3", "DU 4", "DU 5", "DU 6", "DU 7", "DU 8", "DU 9", "DU 10"}));
    editor->AnyOffset()->click();
    labels = ViewOf(editor).labels.mid(8, 8);
    QCOMPARE(labels, QStringList({"DU 3+", "DU 4+", "DU 5+", "DU 6+", "DU 7+", "DU 8+", "DU 9+", "DU 10+"}));
}

void TestProfiBusTrigger::editorStoresTheTelegram_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("texts"); // per visible slot; "=" keeps the slot's text
    QTest::addColumn<QByteArray>("entry");  // entry bytes 1-3, then 14-15
    QTest::addColumn<QByteArray>("header"); // entry bytes 4-13
    QTest::addColumn<QByteArray>("units");  // entry bytes 16-31
    // Lengths are given explicitly throughout these rows, because the data holds zero bytes at
    // which a plain literal would end.
    const QByteArray none(10, '\0');
    // Values come first, then masks, five bytes each: X1h is value 01h with mask 0Fh, and
    // 1010XXXXb is A0h with F0h. The two unused header places stay zero.
    QTest::newRow("SD1") << 0 << QStringList({"03h", "X1h", "1010XXXXb"})
                         << QByteArray("\x10\xFF\x03\x00\x00", 5)
                         << QByteArray("\x03\x01\xA0\x00\x00\xFF\x0F\xF0\x00\x00", 10)
                         << QByteArray(16, '\0');
    // Patterns in DU 0 and 2 only: three data units compared.
    QTest::newRow("SD3 units 0 and 2")
        << 2 << QStringList({"=", "=", "=", "11h", "=", "33h"}) << QByteArray("\xA2\xFF\x03\x00\x03", 5)
        << none << QByteArray("\x11\x00\x33\x00\x00\x00\x00\x00\xFF\x00\xFF\x00\x00\x00\x00\x00", 16);
    // The first eight texts leave the header slots alone, so 44h is DU 0 and X7h is DU 3. The
    // count runs to the last unit with a pattern, here four, and the gap between them has mask
    // zero. Of the 16 unit bytes the first eight are values and the others masks.
    QTest::newRow("SD2 units 0 and 3")
        << 1 << QStringList({"=", "=", "=", "=", "=", "=", "=", "=", "44h", "=", "=", "X7h"})
        << QByteArray("\x68\xFF\x05\x00\x04", 5) << none
        << QByteArray("\x44\x00\x00\x07\x00\x00\x00\x00\xFF\x00\x00\x0F\x00\x00\x00\x00", 16);
    QTest::newRow("SC") << 4 << QStringList() << QByteArray("\xE5\xFF\x00\x00\x00", 5) << none
                        << QByteArray(16, '\0');
    // An emptied or unreadable pattern stores don't care.
    QTest::newRow("SD4 bad patterns")
        << 3 << QStringList({"", "1020b"}) << QByteArray("\xDC\xFF\x02\x00\x00", 5) << none
        << QByteArray(16, '\0');
}

// Works on the clause without a dialog. Exchange with true stores the editor into the record it is
// given, and the checks read that same record, clause.Record().
void TestProfiBusTrigger::editorStoresTheTelegram()
{
    QFETCH(int, type);
    QFETCH(QStringList, texts);
    QFETCH(QByteArray, entry);
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, units);
    TrigRecord record = FreshRecord(200000000);
    ProfiBus_ClauseStruct clause(record);
    ProfiBus_TrigObj *object = clause.Event(5);
    ProfiBus_TrigObjWidget *editor = object->Editor();
    editor->ResetFields();
    editor->TypeBox()->setCurrentIndex(type);
    // Counts the visible slots, since the row's texts leave out hidden ones. Slots past the end of
    // the list keep what they show.
    int visible = 0;
    for (int k = 0; k < ProfiBus_TrigObjWidget::kSlots; ++k) {
        if (editor->SlotEdit(k)->isHidden())
            continue;
        if (visible < texts.size() && texts[visible] != "=")
            editor->SlotEdit(k)->setText(texts[visible]);
        ++visible;
    }
    object->Exchange(true, clause.Record());
    const QByteArray e = Image(clause.Record()).mid(Entry(5), kEntrySize);
    // Leaves out byte 0 and puts the offset and unit count bytes behind the delimiter, its mask
    // and the header count.
    QCOMPARE(e.mid(1, 3) + e.mid(14, 2), entry);
    QCOMPARE(e.mid(4, 10), header);
    QCOMPARE(e.mid(16, 16), units);
    QCOMPARE(int(Bytes(clause.Record())[kEventTypes + 5]), type);
}

// SD2 has five header bytes and SD1 three. After the change the count is 3, while DSAP and SSAP
// keep their values in entry bytes 7-8 and their masks in 12-13: the count, not cleared bytes,
// ends the header.
void TestProfiBusTrigger::typeChangeKeepsUnusedHeaderBytes()
{
    TrigRecord record = FreshRecord(200000000);
    ProfiBus_ClauseStruct clause(record);
    ProfiBus_TrigObj *object = clause.Event(0);
    ProfiBus_TrigObjWidget *editor = object->Editor();
    editor->ResetFields();
    editor->TypeBox()->setCurrentIndex(ProfiBusTrigEvent::Sd2);
    editor->SlotEdit(6)->setText("3Ch");
    editor->SlotEdit(7)->setText("3Eh");
    object->Exchange(true, clause.Record());
    editor->TypeBox()->setCurrentIndex(ProfiBusTrigEvent::Sd1);
    object->Exchange(true, clause.Record());
    const QByteArray e = Image(clause.Record()).mid(Entry(0), kEntrySize);
    QCOMPARE(int(quint8(e[3])), 3);
    QCOMPARE(e.mid(7, 2), QByteArray("\x3C\x3E", 2));
    QCOMPARE(e.mid(12, 2), QByteArray("\xFF\xFF", 2));
}

void TestProfiBusTrigger::eventRoundTrip()
{
    TrigRecord record = FreshRecord(200000000);
    {
        auto dialog = Dialog(record);
        ProfiBus_TrigObjWidget *editor = dialog->ProfiBusClause()->Event(2)->Editor();
        editor->TypeBox()->setCurrentIndex(ProfiBusTrigEvent::Sd2);
        editor->SlotEdit(3)->setText("03h");
        // Slot 10 is the third data unit, so three units are compared although the first two are
        // don't care.
        editor->SlotEdit(10)->setText("4Xh");
        editor->AnyOffset()->setChecked(false);
        editor->Offset()->setValue(2);
        PressOk(*dialog);
    }
    const quint8 *e = Bytes(record) + Entry(2);
    QCOMPARE(int(e[14]), 2);
    // Bit 7 marks the fixed offset; the low four bits are the unit count, here 3. The offset
    // itself, 2, is in byte 14.
    QCOMPARE(int(e[15]), 0x80 | 3);
    auto dialog = Dialog(record);
    ProfiBus_TrigObjWidget *editor = dialog->ProfiBusClause()->Event(2)->Editor();
    QCOMPARE(editor->TypeBox()->currentIndex(), int(ProfiBusTrigEvent::Sd2));
    QVERIFY(!editor->AnyOffset()->isChecked());
    QCOMPARE(editor->Offset()->value(), 2);
    const SlotView view = ViewOf(editor);
    QCOMPARE(view.texts.mid(3, 8), QStringList({"03h", "XXh", "XXh", "XXh", "XXh", "XXh", "XXh", "4Xh"}));
    QCOMPARE(view.labels.at(8), QString("DU 2"));
    const QByteArray before = Image(record);
    // Saving what was just loaded must not change a single byte, so opening a trigger and pressing
    // OK is harmless to its settings.
    PressOk(*dialog);
    QCOMPARE(Image(record), before);
}

// The default record comes from constants, while the converted one is worked out from a protocol
// setup. Both start at 200 MHz with start of frame ticked, whatever rate the record had before.
void TestProfiBusTrigger::defaultAndConvertedRecords()
{
    TrigRecord record = FreshRecord(100000000);
    // Old contents in bytes 48-147; byte 100, checked below, has to be cleared.
    std::memset(Bytes(record) + 48, 0x5A, 100);
    auto dialog = Dialog(record);
    dialog->MakeRateDefaultRecord(&record, 1);
    const quint8 *b = Bytes(record);
    QCOMPARE(ReadU32(b), 0x6508F0u);
    QCOMPARE(record.SampleRate, quint64(200000000));
    QCOMPARE(int(b[kFrameChoices]), 0x40);
    QCOMPARE(int(b[kErrorChoices]), 0);
    QCOMPARE(ReadU32(b + kChannel), 0u);
    // The default record has no bit rate, yet its counts are those of 9600 bit/s at 200 MHz. The
    // block has to take them as stored, since there is no rate to work them out from.
    QCOMPARE(ReadU32(b + kBitRate), 0u);
    QCOMPARE(ReadU64(b + kSecondRate), 0ull);
    QCOMPARE(ReadU16(b + kSamplesPerBit), quint16(20833));
    QCOMPARE(ReadU16(b + kSamplesPerHalf), quint16(10417));
    QCOMPARE(int(b[100]), 0);
    // A record without a bit rate sends its own counts.
    QCOMPARE(BuildBlock(record, false).mid(kBlockSamples, 4), QByteArray("\x61\x51\xB1\x28", 4));
    // Resource 0 is the channel and there is no second one: reading index 1 gives -1, and setting
    // it must leave the clause's record as it was.
    QCOMPARE(dialog->ProfiBusClause()->GetResourceValue(1), -1);
    const QByteArray copy = Image(dialog->ProfiBusClause()->Record());
    dialog->ProfiBusClause()->SetResourceValue(1, 9);
    QCOMPARE(Image(dialog->ProfiBusClause()->Record()), copy);

    ProtocolTriggerRecord::Setup setup;
    // One channel is needed, so the first, 4, is taken and 9 is left out. At 1.5 Mbit/s a bit is
    // 133.3 samples and half a bit 66.7, stored as 133 and 67.
    setup.channels = {4, 9};
    setup.bitRate = 1500000;
    dialog->FillFromProtocolSetting(&record, setup);
    QCOMPARE(ReadU32(b + kChannel), 4u);
    QCOMPARE(record.SampleRate, quint64(200000000));
    QCOMPARE(ReadU64(b + kSecondRate), quint64(200000000));
    QCOMPARE(ReadU32(b + kBitRate), 1500000u);
    QCOMPARE(int(b[kFrameChoices]), 0x40);
    QCOMPARE(ReadU16(b + kSamplesPerBit), quint16(133));
    QCOMPARE(ReadU16(b + kSamplesPerHalf), quint16(67));
    setup.channels.clear();
    setup.bitRate = 0;
    dialog->FillFromProtocolSetting(&record, setup);
    QCOMPARE(ReadU32(b + kChannel), 0u);
    // The two 16-bit counts are adjacent, so one 32-bit read checks both. A rate of 0 gives zero
    // counts here, not the default ones.
    QCOMPARE(ReadU32(b + kSamplesPerBit), 0u);
    // A negative rate is stored as 0; a plain conversion to the unsigned field would turn it into
    // a huge one.
    setup.bitRate = -9600;
    dialog->FillFromProtocolSetting(&record, setup);
    QCOMPARE(ReadU32(b + kBitRate), 0u);
    QCOMPARE(ReadU32(b + kSamplesPerBit), 0u);
}

// The header count is the low three bits of its byte, at most 5, and the unit count the low four
// bits, at most 8: FFh reads as 7 and 15 and is held at 5 and 8. Bit 7 of the units byte is the
// fixed offset. An unknown type is read as 0, SD1, and not as the nearest valid one.
void TestProfiBusTrigger::damagedEntriesReadClamped_data()
{
    QTest::addColumn<int>("typeByte");
    QTest::addColumn<int>("headerByte"); // entry byte 3
    QTest::addColumn<int>("unitsByte");  // entry byte 15
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("headers");
    QTest::addColumn<int>("units");
    QTest::addColumn<bool>("fixed");
    QTest::newRow("in range") << 4 << 0x05 << 0x88 << 4 << 5 << 8 << true;
    QTest::newRow("type 5") << 5 << 0x02 << 0x01 << 0 << 2 << 1 << false;
    QTest::newRow("type 255") << 255 << 0x00 << 0x00 << 0 << 0 << 0 << false;
    QTest::newRow("seven header bytes") << 1 << 0xFF << 0x00 << 1 << 5 << 0 << false;
    QTest::newRow("fifteen data units") << 2 << 0x03 << 0xFF << 2 << 3 << 8 << true;
}

void TestProfiBusTrigger::damagedEntriesReadClamped()
{
    QFETCH(int, typeByte);
    QFETCH(int, headerByte);
    QFETCH(int, unitsByte);
    QFETCH(int, type);
    QFETCH(int, headers);
    QFETCH(int, units);
    QFETCH(bool, fixed);
    TrigRecord record = FreshRecord(200000000);
    quint8 *b = Bytes(record);
    b[kEventTypes + 4] = quint8(typeByte);
    b[Entry(4) + 3] = quint8(headerByte);
    b[Entry(4) + 15] = quint8(unitsByte);
    // Read straight from the record first, so a failure tells the record code from the dialog.
    const ProfiBusTrigEvent event = ReadEvent(record, 4);
    QCOMPARE(int(event.type), type);
    QCOMPARE(int(event.headerCount), headers);
    QCOMPARE(int(event.dataCount), units);
    QCOMPARE(event.fixedOffset, fixed);
    // The editor shows the first type for one out of range.
    record.Flags |= TrigRecord::kFilled;
    // Opened as filled, so the dialog loads the altered entry; on an unfilled record it would show
    // its defaults.
    auto dialog = Dialog(record);
    QCOMPARE(dialog->ProfiBusClause()->Event(4)->Editor()->TypeBox()->currentIndex(), type);
}

void TestProfiBusTrigger::damagedRecordsOpen_data()
{
    ProtocolTriggerFixture::AddDamagedRecordRows();
}

// Opening must not alter the record, whatever it holds. The widgets show limited values, and OK
// writes those back, so the limits are checked once on screen and once in the saved bytes.
void TestProfiBusTrigger::damagedRecordsOpen()
{
    QFETCH(int, fill);
    QFETCH(int, cut);
    TrigRecord record = ProtocolTriggerFixture::DamagedRecord(kType, 200000000, fill, cut, 56);
    const QByteArray before = Image(record);
    auto dialog = Dialog(record, 16);
    QCOMPARE(Image(record), before);
    // The page has 16 channels, so 15 is the highest that can be shown or saved.
    QVERIFY(dialog->ChannelBox()->value() >= 0 && dialog->ChannelBox()->value() <= 15);
    for (int i = 0; i < kEvents; ++i) {
        ProfiBus_TrigObjWidget *editor = dialog->ProfiBusClause()->Event(i)->Editor();
        QVERIFY(editor->TypeBox()->currentIndex() >= 0 && editor->TypeBox()->currentIndex() <= 4);
        QVERIFY(editor->Offset()->value() <= 99);
    }
    QCOMPARE(dialog->BuildDeviceBlock().size(), kBlockSize);
    PressOk(*dialog);
    QVERIFY(ReadU32(Bytes(record) + kChannel) <= 15);
    for (int i = 0; i < kEvents; ++i) {
        const quint8 *e = Bytes(record) + Entry(i);
        QVERIFY(Bytes(record)[kEventTypes + i] <= 4);
        // Only the count bits are looked at; byte 15 also carries the fixed offset flag in bit 7,
        // which may be set.
        QVERIFY((e[3] & 7) <= 5);
        QVERIFY((e[15] & 0x0F) <= 8);
        QVERIFY(e[14] <= 99);
    }
}

LUMIDEX_TEST_MAIN(TestProfiBusTrigger)
#include "TestProfiBusTrigger.moc"
