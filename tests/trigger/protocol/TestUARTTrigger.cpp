// The UART trigger family: its record fields and 416-byte block (counts
// from the record's current rate, saturated at 21 bits), the dialog's
// controls and their defaults, the event editor's hex and ASCII entry at
// the dialog's data width, the default and converted records, and damaged
// records.

#include "ProtocolTriggerFixture.h"
#include "TestSuites.h"

#include "app/kit/VxSpinBox.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/uart/core/UARTTriggerLayout.h"
#include "trigger/protocol/uart/core/UARTTriggerRecord.h"
#include "trigger/protocol/uart/ui/UART_ClauseStruct.h"
#include "trigger/protocol/uart/ui/UART_TrigObj.h"
#include "trigger/protocol/uart/ui/UART_TrigObjWidget.h"
#include "trigger/protocol/uart/ui/UART_Trigger.h"
#include "trigger/protocol/core/TriggerPatternText.h"
#include "trigger/protocol/ui/ProtocolRateCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

#include <cstring>
#include <memory>
#include <random>

using namespace ClauseArea;
using namespace UARTTriggerLayout;

namespace {

using ProtocolTriggerFixture::Image;

TrigRecord FreshRecord(quint64 sampleRate)
{
    return ProtocolTriggerFixture::FreshRecord(kTriggerType, sampleRate);
}

// The dialog works through the record's address: OK writes into the caller's record and a reopened
// dialog reads from it. The record therefore has to outlive the dialog. With 32 channels the boxes
// can take any channel these tests use, except in the test that asks for 128.
std::unique_ptr<UART_Trigger> Dialog(TrigRecord &record, int channels = 32)
{
    return std::make_unique<UART_Trigger>(&record, 0, channels, false, nullptr);
}

// The dialog on a record as the rate checks open it.
const auto kOpen = [](TrigRecord &record) { return Dialog(record); };

// Clicks the real OK button, so the record is filled along the path a user takes. Cancel must
// leave the record untouched, so tests that check saved bytes call this first.
void PressOk(UART_Trigger &dialog)
{
    dialog.OkButton()->click();
}

// The index counts event slots, not events in use: a fresh dialog has one event in use, yet the
// editors up to index kEvents - 1 can be reached and edited.
UART_TrigObjWidget *Editor(UART_Trigger &dialog, int i)
{
    return dialog.UartClause()->Event(i)->Editor();
}

// Reads a 21-bit count: the low 16 bits little-endian, then the low five bits of the third byte.
// B1 28 00 gives 0x28B1 = 10417. The mask drops the top three bits of that byte, so the largest
// result is 0x1FFFFF = 2,097,151.
quint32 Count21(const quint8 *p)
{
    return quint32(ReadU16(p)) | quint32(p[2] & 0x1F) << 16;
}

} // namespace

// Qt Test runs the private slots as test functions and calls each _data slot first to supply the
// rows of its namesake. The tests share no members: each builds its own record, so one failing
// leaves nothing behind for the next.
class TestUARTTrigger : public QObject
{
    Q_OBJECT

private slots:
    void blockCountsFollowTheRecordsRate_data();
    void blockCountsFollowTheRecordsRate();
    void rateTexts_data();
    void rateTexts();
    void freshRecordOpensWithTheDefaults();
    void dataWidthReachesEveryEditor();
    void editorEntry_data();
    void editorEntry();
    void hexRowsFollowTheDataSize();
    void wideRecordsReopenAsStored_data();
    void wideRecordsReopenAsStored();
    void blockCarriesFourEvents();
    void cancelLeavesTheRecord();
    void portIsNeverStored();
    void defaultRecordHalvesTheHalfField_data();
    void defaultRecordHalvesTheHalfField();
    void convertedRecords_data();
    void convertedRecords();
    void damagedRecordsOpen_data();
    void damagedRecordsOpen();
};

void TestUARTTrigger::blockCountsFollowTheRecordsRate_data()
{
    // A row gives the rate at saving, the rate at sending, the bit rate text, the six expected
    // bytes (bit time, then half bit time, three bytes each) and a flag. The flag is true just for
    // the rows whose counts saturate or whose text holds no rate.
    ProtocolTriggerFixture::AddBlockCountColumns(); // counts: block 139-144
    // 100,000,000 / 9600 = 10416.67, rounded to 10417 = 0x28B1. The half is 5208.33, rounded to
    // 5208 = 0x1458.
    QTest::newRow("100 MHz, 9600") << quint64(100000000) << quint64(100000000) << "9600"
                                   << QByteArray("\xB1\x28\x00\x58\x14\x00", 6) << false;
    // Few samples per bit: 200 / 12 = 16.67 rounds to 17, and the half, 8.33, to 8.
    QTest::newRow("200 MHz, 12 Mbit/s") << quint64(200000000) << quint64(200000000) << "12000000"
                                        << QByteArray("\x11\x00\x00\x08\x00\x00", 6) << false;
    // 18,181,818 and 9,090,909 samples do not fit 21 bits: held at the
    // largest instead of sampling at a wrapped bit time.
    QTest::newRow("2 GHz, 110") << quint64(2000000000) << quint64(2000000000) << "110"
                                << QByteArray("\xFF\xFF\x1F\xFF\xFF\x1F", 6) << true;
    // 1,666,667 fits, its half too.
    QTest::newRow("2 GHz, 1200") << quint64(2000000000) << quint64(2000000000) << "1200"
                                 << QByteArray("\x6B\x6E\x19\x35\xB7\x0C", 6) << false;
    // The counts follow the rate at sending, not those stored at saving. 200,000,000 / 9600 =
    // 20833.33 gives 20833 = 0x5161. The half is rounded from the exact quotient, 10416.67 to
    // 10417; halving the rounded 20833 and cutting the fraction would give 10416 and fail this
    // row.
    QTest::newRow("saved at 100 MHz, sent at 200 MHz") << quint64(100000000) << quint64(200000000) << "9600"
                                                       << QByteArray("\x61\x51\x00\xB1\x28\x00", 6) << false;
    // Text without a number yields zero counts, not the saturated ones.
    QTest::newRow("no rate") << quint64(100000000) << quint64(100000000) << "bps" << QByteArray(6, '\0')
                             << true;
}

void TestUARTTrigger::blockCountsFollowTheRecordsRate()
{
    // The same counts live at two offsets, kBitTime in the record and kBlockBitTime in the block,
    // so both are handed over.
    ProtocolTriggerFixture::CheckBlockCounts(kOpen, kTriggerType, kBitTime, kBlockBitTime, kBlockSize);
}

void TestUARTTrigger::rateTexts_data()
{
    // A row gives the typed text, the number to be stored, the text expected for it and a flag
    // that is true where the text gives no usable rate.
    ProtocolTriggerFixture::AddRateTextColumns();
    QTest::newRow("item") << "115200" << 115200u << "115200" << false;
    // The suffixes are decimal factors and a fraction is allowed: 115.2 x 1000 = 115200.
    QTest::newRow("115.2K") << "115.2K" << 115200u << "115200" << false;
    QTest::newRow("1M") << "1M" << 1000000u << "1000000" << false;
    QTest::newRow("no number") << "fast" << 0u << "0" << true;
    // A negative rate must end as 0. Forced into the unsigned 32-bit field, -9600 would turn into
    // 4,294,957,696.
    QTest::newRow("negative") << "-9600" << 0u << "0" << true;
    // 5,000,000,000 exceeds the 32-bit field. It must become 0 and not the wrapped 705,032,704,
    // which would look like a real rate.
    QTest::newRow("above 2^32 - 1") << "5G" << 0u << "0" << true;
    // Too large even for a double, so the conversion itself overflows before the 32-bit limit
    // comes into play.
    QTest::newRow("1e999") << "1e999" << 0u << "0" << true;
}

void TestUARTTrigger::rateTexts()
{
    // The listed rates end at 921600, but the box is editable: other tests type rates, and the
    // block count rows include 12000000, which is not in this list.
    const QStringList items{"110", "300", "600", "1200", "2400", "4800", "9600", "19200", "38400",
                            "57600", "115200", "230400", "460800", "921600"};
    ProtocolTriggerFixture::CheckRateTexts(kOpen, kTriggerType, 100000000, items, kBitRate);
}

void TestUARTTrigger::freshRecordOpensWithTheDefaults()
{
    TrigRecord record = FreshRecord(100000000);
    // An arbitrary mark in a field the dialog does not own; it is compared again after OK to show
    // that saving leaves the trigger delay alone.
    record.TrigDelayPs = 1234;
    auto dialog = Dialog(record);
    QCOMPARE(dialog->windowFlags() & Qt::WindowContextHelpButtonHint, Qt::WindowFlags());
    QCOMPARE(dialog->IdleBox()->currentText(), QString("Idle High"));
    QCOMPARE(dialog->TxBox()->value(), 0);
    QCOMPARE(dialog->RxBox()->value(), 1);
    QCOMPARE(dialog->RateBox()->currentText(), QString("9600"));
    QCOMPARE(dialog->DataBitsBox()->currentText(), QString("8 bits"));
    // Item 0 is 4 bits and there are 13 items, so the width is the index plus 4, from 4 to 16. The
    // record stores the index: the default 8 bits is saved as 4 further down.
    QCOMPARE(dialog->DataBitsBox()->itemText(0), QString("4 bits"));
    QCOMPARE(dialog->DataBitsBox()->count(), 13);
    QCOMPARE(dialog->ParityBox()->currentText(), QString("None"));
    // The stop bits go up in halves from 1, so index 7 is 1 + 7 x 0.5 = 4.5.
    QCOMPARE(dialog->StopBitsBox()->itemText(7), QString("4.5"));
    QCOMPARE(dialog->StopBitsBox()->currentIndex(), 0);
    QVERIFY(dialog->LaPortRadio()->isChecked());
    QVERIFY(!dialog->UartPortRadio()->isEnabled());
    QCOMPARE(dialog->DataWidth(), 8);
    // At 8 bits a pattern has two hex digits, and an untouched word is don't care in both.
    QCOMPARE(Editor(*dialog, 0)->DataEdit(0)->text(), QString("XXh"));
    // Four events at most: the fifth add does nothing.
    QCOMPARE(dialog->EventsInUse(), 1);
    for (int i = 0; i < 4; ++i)
        dialog->OnBnClickedBnAddevent();
    QCOMPARE(dialog->EventsInUse(), 4);
    PressOk(*dialog);
    const quint8 *b = Bytes(record);
    QCOMPARE(record.CodeWord, kCodeWord);
    QVERIFY(record.Flags & TrigRecord::kFilled);
    QCOMPARE(record.TrigDelayPs, qint64(1234));
    QCOMPARE(int(b[kDataBits]), 4);
    QCOMPARE(ReadU32(b + kBitRate), 9600u);
    QCOMPARE(ReadU32(b + kTxChannel), 0u);
    QCOMPARE(ReadU32(b + kRxChannel), 1u);
    // Four events in use set the four low bits.
    QCOMPARE(int(b[kEventEnable]), 0x0F);
    QCOMPARE(ReadU64(b + kSecondRate), quint64(100000000));
    // OK stores the counts for the record's own rate as well; 10417 and 5208 belong to 100 MHz and
    // 9600.
    QCOMPARE(Count21(b + kBitTime), 10417u);
    QCOMPARE(Count21(b + kHalfBitTime), 5208u);
    // Entry(kEvents) is the first byte after the last entry. From there to the end of the record
    // saving must write nothing; a failure prints the offset of the stray byte.
    for (int i = Entry(kEvents); i < TrigRecord::kSize; ++i)
        QVERIFY2(b[i] == 0, qPrintable(QString::number(i)));
}

void TestUARTTrigger::dataWidthReachesEveryEditor()
{
    TrigRecord record = FreshRecord(100000000);
    auto dialog = Dialog(record);
    dialog->BreakFrameBox()->setChecked(true);
    // Index 5 means 5 + 4 = 9 data bits.
    dialog->DataBitsBox()->setCurrentIndex(5);
    QCOMPARE(dialog->DataWidth(), 9);
    for (int i = 0; i < kEvents; ++i) {
        UART_TrigObjWidget *editor = Editor(*dialog, i);
        QCOMPARE(editor->DataWidth(), 9);
        // Resetting refills the edits at the width the editor now holds. Nine bits need three hex
        // digits, hence XXXh; an editor still at 8 bits would show XXh. The loop covers the slots
        // not in use too, which must not lag behind.
        editor->ResetFields();
        QCOMPARE(editor->DataEdit(15)->text(), QString("XXXh"));
    }
    // A 9-bit pattern is read at 9 bits.
    UART_TrigObjWidget *editor = Editor(*dialog, 0);
    // Size index 0 is one word, so just data edit 0 counts.
    editor->DataSizeBox()->setCurrentIndex(0);
    // 0x1FF uses the ninth bit, so the pattern survives with its full value and mask only if the
    // editor really reads at 9 bits.
    editor->DataEdit(0)->setText("1FFh");
    PressOk(*dialog);
    const quint8 *e = Bytes(record) + Entry(0);
    QCOMPARE(ReadU16(e + kEntryValues), quint16(0x1FF));
    QCOMPARE(ReadU16(e + kEntryMasks), quint16(0x1FF));
    QCOMPARE(int(Bytes(record)[kDataBits]), 5);

    auto reopened = Dialog(record);
    // Moves to 12 bits first, so that Default has to bring both the width and the editors' texts
    // back to 8 bits.
    reopened->DataBitsBox()->setCurrentIndex(8);
    reopened->DefaultButton()->click();
    QCOMPARE(reopened->DataBitsBox()->currentText(), QString("8 bits"));
    for (int i = 0; i < kEvents; ++i)
        QCOMPARE(Editor(*reopened, i)->DataEdit(3)->text(), QString("XXh"));
    // Default resets the data settings but keeps the frame choice that was saved with the record.
    QVERIFY(reopened->BreakFrameBox()->isChecked());
}

void TestUARTTrigger::editorEntry_data()
{
    QTest::addColumn<bool>("ascii");
    QTest::addColumn<QString>("text"); // the ASCII text, or data edit 0's
    QTest::addColumn<int>("count");
    QTest::addColumn<QVector<int>>("values"); // words 0 .. count - 1
    QTest::addColumn<QVector<int>>("masks");
    QTest::newRow("ASCII \"AT\"") << true << "AT" << 2 << QVector<int>{0x41, 0x54} << QVector<int>{0xFF, 0xFF};
    QTest::newRow("20 characters: the first 16")
        << true << "ABCDEFGHIJKLMNOPQRST" << 16
        << QVector<int>{0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x50}
        << QVector<int>(16, 0xFF);
    // The euro sign has no Latin-1 code and is stored as 0x3F, while the e with acute is kept as
    // 0xE9. Each character still takes one word, so the count stays 2.
    QTest::newRow("beyond Latin-1 stored as ?") << true << QString::fromUtf8("\xE2\x82\xAC" "\xC3\xA9")
                                                << 2 << QVector<int>{0x3F, 0xE9} << QVector<int>{0xFF, 0xFF};
    QTest::newRow("empty text: no words") << true << "" << 0 << QVector<int>{} << QVector<int>{};
    // Each X clears four mask bits and leaves the value bits at 0: 4X becomes value 0x40, mask
    // 0xF0. The count is 8 because the size box is left at its default.
    QTest::newRow("hex with don't cares") << false << "4Xh" << 8 << QVector<int>{0x40} << QVector<int>{0xF0};
    // 2 is not a binary digit, so the whole text is dropped. Mask 0 matches anything, and the
    // digits that could be read are not used in part.
    QTest::newRow("hex, unreadable: all don't care") << false << "1020b" << 8 << QVector<int>{0} << QVector<int>{0};
    QTest::newRow("hex, emptied: all don't care") << false << "" << 8 << QVector<int>{0} << QVector<int>{0};
}

void TestUARTTrigger::editorEntry()
{
    QFETCH(bool, ascii);
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QVector<int>, values);
    QFETCH(QVector<int>, masks);
    // Slot 2 is not in use in a dialog with one event, and slot 7 is the last one and takes the
    // top bit of the ASCII byte. Both show that saving covers slots beyond the events in use.
    for (int index : {2, 7}) {
        TrigRecord record = FreshRecord(100000000);
        {
            // The dialog is destroyed at the end of this scope, so what is checked and reopened
            // below can come from the record alone.
            auto dialog = Dialog(record);
            UART_TrigObjWidget *editor = Editor(*dialog, index);
            editor->RxRadio()->click();
            editor->BypassCount()->setValue(3);
            if (ascii) {
                editor->AsciiRadio()->click();
                // The dialog is never shown, so isVisible() would be false for both groups.
                // isVisibleTo() tells whether the group would appear if the editor did.
                QVERIFY(editor->AsciiGroup()->isVisibleTo(editor));
                QVERIFY(!editor->HexGroup()->isVisibleTo(editor));
                editor->AsciiEdit()->setText(text);
            } else {
                editor->DataEdit(0)->setText(text);
            }
            PressOk(*dialog);
        }
        const quint8 *b = Bytes(record);
        const quint8 *e = b + Entry(index);
        QCOMPARE(int(e[kEntryLine]), 1);
        QCOMPARE(int(e[kEntryCount]), count);
        // Bypass off: 0 in the entry, the count kept for the editor.
        QCOMPARE(int(e[kEntryBypass]), 0);
        QCOMPARE(int(b[kBypassCopy + index]), 3);
        QCOMPARE(bool(b[kAsciiBits] & (1 << index)), ascii);
        // Goes through the 16 words and not just the count: words beyond the expected lists must
        // be 0 in value and mask. For hex rows this includes words 1 to 7, which are counted but
        // still hold their default don't cares.
        for (int k = 0; k < 16; ++k) {
            QCOMPARE(int(ReadU16(e + kEntryValues + 2 * k)), k < values.size() ? values[k] : 0);
            QCOMPARE(int(ReadU16(e + kEntryMasks + 2 * k)), k < masks.size() ? masks[k] : 0);
        }
        auto reopened = Dialog(record);
        UART_TrigObjWidget *editor = Editor(*reopened, index);
        QCOMPARE(editor->AsciiRadio()->isChecked(), ascii);
        QVERIFY(editor->RxRadio()->isChecked());
        QCOMPARE(editor->BypassCount()->value(), 3);
        // Compared in Latin-1 and cut to 16 characters, since that is what the record can give
        // back: the euro sign returns as a question mark and the 20 letters as the first 16.
        if (ascii && count > 0)
            QCOMPARE(editor->AsciiEdit()->text().toLatin1(), text.toLatin1().left(16));
    }
}

void TestUARTTrigger::hexRowsFollowTheDataSize()
{
    // The event object and its editor are used without a dialog, so the steps OK would run have to
    // be made by hand: StoreToObject, then Exchange.
    UART_TrigObj object(0, 0);
    UART_TrigObjWidget *editor = object.Editor();
    QCOMPARE(editor->DataSizeBox()->count(), 16);
    QCOMPARE(editor->DataSizeBox()->currentText(), QString("8"));
    // Index 4 is five words: edits 0 to 4 are enabled, and since edit 4 lies in row 1, that row
    // appears while rows 2 and 3 stay hidden.
    editor->DataSizeBox()->setCurrentIndex(4);
    for (int k = 0; k < 16; ++k)
        QCOMPARE(editor->DataEdit(k)->isEnabled(), k <= 4);
    QVERIFY(editor->DataRow(1)->isVisibleTo(editor));
    QVERIFY(!editor->DataRow(2)->isVisibleTo(editor));
    QVERIFY(!editor->DataRow(3)->isVisibleTo(editor));
    QVERIFY(!editor->BypassCount()->isEnabled());
    editor->BypassBox()->click();
    QVERIFY(editor->BypassCount()->isEnabled());
    editor->BypassCount()->setValue(200);
    // Moves the editor's entries into the object's event. It has to come before Exchange, which
    // writes the object and not the widgets into the record.
    editor->StoreToObject();
    QCOMPARE(object.event.count, 5);
    QVERIFY(object.event.bypassOn);
    TrigRecord record = FreshRecord(0);
    object.Exchange(true, record);
    QCOMPARE(int(Bytes(record)[Entry(0) + kEntryBypass]), 200);
    // The count byte holds two things: bit 7 says that bypass is on and the low bits are the word
    // count, so 0x80 | 5 = 0x85. With bypass off the byte is the plain count.
    QCOMPARE(int(Bytes(record)[Entry(0) + kEntryCount]), 0x85);
}

void TestUARTTrigger::wideRecordsReopenAsStored_data()
{
    // The index plus 4 is the width in bits, and each pattern fits it: three hex digits for 12
    // bits, four for 16.
    QTest::addColumn<int>("dataBitsIndex");
    QTest::addColumn<QStringList>("patterns");
    QTest::newRow("12 bits") << 8 << QStringList{"ABCh", "1X5h", "XXXh", "F0Fh"};
    QTest::newRow("16 bits") << 12 << QStringList{"BEEFh", "X00Xh", "1234h", "XXXXh"};
    // Five bits take a binary text and hex texts side by side; 1Fh is 31, the largest value that
    // fits.
    QTest::newRow("5 bits") << 1 << QStringList{"11010b", "1Fh", "XXh", "00h"};
}

void TestUARTTrigger::wideRecordsReopenAsStored()
{
    QFETCH(int, dataBitsIndex);
    QFETCH(QStringList, patterns);
    TrigRecord record = FreshRecord(100000000);
    {
        auto dialog = Dialog(record);
        dialog->DataBitsBox()->setCurrentIndex(dataBitsIndex);
        dialog->OnBnClickedBnAddevent();
        for (int i = 0; i < 2; ++i) {
            UART_TrigObjWidget *editor = Editor(*dialog, i);
            editor->DataSizeBox()->setCurrentIndex(3);
            for (int k = 0; k < 4; ++k)
                editor->DataEdit(k)->setText(patterns[k]);
        }
        PressOk(*dialog);
    }
    // Saving again without a change must give the same bytes; the last comparison uses this copy.
    const QByteArray saved = Image(record);
    auto reopened = Dialog(record);
    QCOMPARE(reopened->DataWidth(), dataBitsIndex + 4);
    for (int k = 0; k < 4; ++k) {
        // The shown text may use another notation than the one typed, for instance for 11010b, so
        // the texts are not compared directly. Both are parsed at the same width and have to agree
        // in value and mask.
        const QString shown = Editor(*reopened, 1)->DataEdit(k)->text();
        // The shown text reads back as the stored pattern.
        quint64 v1 = 0, m1 = 0, v2 = 0, m2 = 0;
        ReadTriggerPattern(shown, dataBitsIndex + 4).ToValueMask(&v1, &m1);
        ReadTriggerPattern(patterns[k], dataBitsIndex + 4).ToValueMask(&v2, &m2);
        QCOMPARE(v1, v2);
        QCOMPARE(m1, m2);
    }
    PressOk(*reopened);
    QCOMPARE(Image(record), saved);
}

void TestUARTTrigger::blockCarriesFourEvents()
{
    TrigRecord record = FreshRecord(100000000);
    {
        // Channels 40 and 33 lie beyond the usual 32, so this dialog gets 128.
        auto dialog = Dialog(record, 128);
        dialog->StartFrameBox()->setChecked(true);
        dialog->ParityErrorBox()->setChecked(true);
        dialog->IdleBox()->setCurrentIndex(1);
        dialog->ParityBox()->setCurrentIndex(3);
        dialog->StopBitsBox()->setCurrentIndex(7);
        dialog->DataBitsBox()->setCurrentIndex(12);
        dialog->TxBox()->setValue(40);
        dialog->RxBox()->setValue(33);
        for (int i = 0; i < 3; ++i)
            dialog->OnBnClickedBnAddevent();
        for (int i = 0; i < kEvents; ++i) {
            Editor(*dialog, i)->DataSizeBox()->setCurrentIndex(0);
            // Gives each slot a word of its own: 1110h for event 0, 4440h for event 3, 5550h for
            // event 4. A misplaced entry can then be told by its value.
            Editor(*dialog, i)->DataEdit(0)->setText(QString("%1h").arg(0x1110 * (i + 1), 4, 16, QChar('0')));
        }
        PressOk(*dialog);
    }
    const quint8 *b = Bytes(record);
    QCOMPARE(int(b[kFrameChoices]), 0x20);
    // Two settings share this byte: 0x80 is idle low, as in the converted records, and 0x08 the
    // parity error choice.
    QCOMPARE(int(b[kErrorIdle]), 0x88);
    QCOMPARE(int(b[kDataBits]), 12);
    QCOMPARE(int(b[kParity]), 3);
    QCOMPARE(int(b[kStopBits]), 7);
    QCOMPARE(int(b[kEventEnable]), 0x0F);
    const QByteArray block = UARTTriggerRecord::BuildBlock(record, false);
    QCOMPARE(block.size(), 416);
    QCOMPARE(block.left(8), QByteArray(8, '\0'));
    QCOMPARE(int(quint8(block[8])), 36);
    QCOMPARE(int(quint8(block[9])), 255);
    QCOMPARE(block.mid(10, 38), QByteArray(38, '\0'));
    QCOMPARE(block.mid(48, 89), PackClauseProgram(record));
    // From here on the block copies the record from 200 bytes further up: block byte 137 is record
    // byte 337. That also puts the record's counts at block bytes 139-144.
    QCOMPARE(block.mid(137, 11), Image(record).mid(337, 11));
    // Entries are 67 bytes long and start at block byte 148, so event 3 begins at 148 + 3 x 67 =
    // 349 and ends exactly at the block's 416 bytes.
    QCOMPARE(block.mid(349, 67), Image(record).mid(Entry(3), 67));
    QCOMPARE(ReadU16(reinterpret_cast<const quint8 *>(block.constData()) + 349 + kEntryValues), quint16(0x4440));
    // Entries 4-7 hold their editors' words but never reach the block.
    QCOMPARE(ReadU16(b + Entry(4) + kEntryValues), quint16(0x5550));
    // 0x5550 in its little-endian byte order; finding it anywhere would mean that a fifth entry
    // got into the block.
    QVERIFY(!block.contains(QByteArray("\x50\x55", 2)));
}

void TestUARTTrigger::cancelLeavesTheRecord()
{
    TrigRecord record = FreshRecord(100000000);
    {
        auto dialog = Dialog(record);
        dialog->EndFrameBox()->setChecked(true);
        dialog->RateBox()->setEditText("115200");
        PressOk(*dialog);
    }
    // Both copies are taken from a record already saved with settings other than the defaults, so
    // a Cancel that wrote defaults would be noticed.
    const QByteArray before = Image(record);
    const QByteArray block = UARTTriggerRecord::BuildBlock(record, false);
    auto dialog = Dialog(record);
    dialog->BreakFrameBox()->setChecked(true);
    dialog->DataBitsBox()->setCurrentIndex(9);
    Editor(*dialog, 0)->AsciiRadio()->click();
    // Default comes after the edits on purpose: it changes the controls, and even then the record
    // must stay as it was until OK.
    dialog->DefaultButton()->click();
    dialog->CancelButton()->click();
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QCOMPARE(Image(record), before);
    // A dialog that is neither shown nor accepted, and has no channels, can still build the device
    // block. The block must equal the one built from the record directly, and building it must not
    // write the record.
    auto hidden = std::make_unique<UART_Trigger>(&record, 0, 0, false, nullptr);
    QCOMPARE(hidden->BuildDeviceBlock(), block);
    QCOMPARE(Image(record), before);
}

void TestUARTTrigger::portIsNeverStored()
{
    TrigRecord record = FreshRecord(100000000);
    auto dialog = Dialog(record);
    // The second argument asks for the port: the flag becomes 1 and the channels 14 and 15.
    dialog->MakeRateDefaultRecord(&record, 1);
    QCOMPARE(int(Bytes(record)[kPortFlag]), 1);
    // Sets by hand the flag that OK sets on saving, so the default record passes for a saved one
    // when it is reopened.
    record.Flags |= TrigRecord::kFilled;
    auto reopened = Dialog(record);
    QCOMPARE(reopened->TxBox()->value(), 14);
    QCOMPARE(reopened->RxBox()->value(), 15);
    QVERIFY(reopened->LaPortRadio()->isChecked());
    PressOk(*reopened);
    // The analyzer channels stay selected whatever the flag says, and OK writes that choice back:
    // 1 becomes 0, while channels 14 and 15 are kept.
    QCOMPARE(int(Bytes(record)[kPortFlag]), 0);
    QVERIFY(!reopened->UsesExtPin());
    QCOMPARE(reopened->GetChannelLabels(), QStringList({"Tx (CH 14)", "Rx (CH 15)"}));
    QCOMPARE(reopened->GetTrigChannel(), 14);
    QCOMPARE(reopened->UartClause()->GetResourceValue(1), 15);
    // Resource numbers 1 and 5 both give the Rx channel.
    QCOMPARE(reopened->UartClause()->GetResourceValue(5), 15);
}

void TestUARTTrigger::defaultRecordHalvesTheHalfField_data()
{
    QTest::addColumn<bool>("port");
    QTest::newRow("analyzer channels") << false;
    QTest::newRow("UART port") << true;
}

void TestUARTTrigger::defaultRecordHalvesTheHalfField()
{
    QFETCH(bool, port);
    TrigRecord record = FreshRecord(100000000);
    // Fills the settings with a pattern that is not zero, so bytes the default maker fails to
    // clear or set would show up; byte 200 below is one that must end as 0.
    std::memset(Bytes(record) + 48, 0x5A, 400);
    UARTTriggerRecord::MakeRateDefault(record, port);
    const quint8 *b = Bytes(record);
    QCOMPARE(record.RecordSize, quint16(TrigRecord::kSize));
    QCOMPARE(record.SampleRate, quint64(100000000));
    QCOMPARE(ReadU32(b + kTxChannel), port ? 14u : 0u);
    QCOMPARE(ReadU32(b + kRxChannel), port ? 15u : 1u);
    QCOMPARE(int(b[kPortFlag]), port ? 1 : 0);
    QCOMPARE(int(b[kFrameChoices]), 0x20);
    QCOMPARE(ReadU32(b + kBitRate), 9600u);
    // Half of the record's 100 MHz. The block's counts must still come from the full rate: at 50
    // MHz the bit time would be 5208 instead of 10417.
    QCOMPARE(ReadU64(b + kSecondRate), quint64(50000000));
    QCOMPARE(int(b[kDataBits]), 0);
    QCOMPARE(Count21(b + kBitTime), 10417u);
    QCOMPARE(Count21(b + kHalfBitTime), 5208u);
    QCOMPARE(int(b[200]), 0);
    // Never saved by the dialog, its block samples mid-bit.
    const QByteArray block = UARTTriggerRecord::BuildBlock(record, false);
    QCOMPARE(block.mid(kBlockBitTime, 6), QByteArray("\xB1\x28\x00\x58\x14\x00", 6));
}

void TestUARTTrigger::convertedRecords_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QVector<int>>("channels");
    QTest::addColumn<int>("tx");
    QTest::addColumn<int>("rx");
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("byte338");
    QTest::addColumn<QByteArray>("counts");
    // Builds a settings block of the given size and writes a field only if the size has room for
    // it: the port at byte 8, the rate as little-endian 32 bits at bytes 24-27, idle low at byte
    // 420.
    const auto block = [](int size, bool port, int rate, bool idleLow) {
        QByteArray b(size, '\0');
        if (size > 8)
            b[8] = port ? 1 : 0;
        if (size >= 28)
            qToLittleEndian<qint32>(rate, b.data() + 24);
        if (size > 420)
            b[420] = idleLow ? 1 : 0;
        return b;
    };
    // Converted records run at 200 MHz: 200,000,000 / 115200 = 1736.1 gives 1736 = 0x06C8, and the
    // half is 868 = 0x0364.
    QTest::newRow("115200, idle low") << block(464, false, 115200, true) << QVector<int>{3, 4} << 3 << 4 << 0
                                      << 0x80 << QByteArray("\xC8\x06\x00\x64\x03\x00", 6);
    QTest::newRow("port from byte 8") << block(464, true, 9600, false) << QVector<int>{0, 1} << 0 << 1 << 1 << 0
                                      << QByteArray("\x61\x51\x00\xB1\x28\x00", 6);
    // A block of 420 bytes ends at byte 419. The idle low asked for here is therefore not written,
    // and the conversion has to fall back to idle high without reading past the end.
    QTest::newRow("block short of byte 420: idle high")
        << block(420, false, 9600, true) << QVector<int>{5, 6} << 5 << 6 << 0 << 0
        << QByteArray("\x61\x51\x00\xB1\x28\x00", 6);
    // With a single channel in the list Rx falls back to channel 1, and a rate of 0 gives zero
    // counts instead of a division by zero.
    QTest::newRow("one channel, no rate") << block(464, false, 0, false) << QVector<int>{7} << 7 << 1 << 0 << 0
                                          << QByteArray(6, '\0');
}

void TestUARTTrigger::convertedRecords()
{
    QFETCH(QByteArray, settings);
    QFETCH(QVector<int>, channels);
    QFETCH(int, tx);
    QFETCH(int, rx);
    QFETCH(int, port);
    QFETCH(int, byte338);
    QFETCH(QByteArray, counts);
    TrigRecord record;
    ProtocolTriggerRecord::Setup setup = ProtocolTriggerRecord::Setup::FromBlock(settings, channels);
    TrigRecord scratch = FreshRecord(0);
    auto dialog = Dialog(scratch);
    // The target starts as garbage, so the conversion has to set or clear each field checked below
    // by itself. It is a separate record from the scratch one the dialog was opened on.
    std::memset(&record, 0x77, sizeof record);
    dialog->FillFromProtocolSetting(&record, setup);
    const quint8 *b = Bytes(record);
    QCOMPARE(record.RecordSize, quint16(TrigRecord::kSize));
    QCOMPARE(record.CodeWord, quint16(TrigRecord::kResetCode));
    QCOMPARE(record.SampleRate, quint64(200000000));
    QCOMPARE(ReadU64(b + kSecondRate), quint64(200000000));
    QCOMPARE(int(ReadU32(b + kTxChannel)), tx);
    QCOMPARE(int(ReadU32(b + kRxChannel)), rx);
    QCOMPARE(int(b[kPortFlag]), port);
    QCOMPARE(int(b[kFrameChoices]), 0x20);
    QCOMPARE(int(b[kErrorIdle]), byte338);
    QCOMPARE(int(b[kDataBits]), 4);
    QCOMPARE(Image(record).mid(kBitTime, 6), counts);
    QCOMPARE(UARTTriggerRecord::BuildBlock(record, false).mid(kBlockBitTime, 6), counts);
    // No event is enabled and entry 0 has no words: the conversion carries over the line settings
    // but no patterns.
    QCOMPARE(int(b[kEventEnable]), 0);
    QCOMPARE(int(b[Entry(0) + kEntryCount]), 0);
}

void TestUARTTrigger::damagedRecordsOpen_data()
{
    ProtocolTriggerFixture::AddDamagedRecordColumns();
    QTest::addColumn<int>("offset"); // one byte set after the fill (-1 none)
    QTest::addColumn<int>("value");
    // The first number is the fill byte, with -1 for random bytes, and the second is where the
    // record is cut.
    QTest::newRow("zero") << 0 << TrigRecord::kSize << -1 << 0;
    QTest::newRow("all ones") << 0xFF << TrigRecord::kSize << -1 << 0;
    QTest::newRow("random") << -1 << TrigRecord::kSize << -1 << 0;
    QTest::newRow("cut in the entries") << -1 << 400 << -1 << 0;
    // The counts 0 and 31 lie on both sides of the valid 1 to 16; the editor must show them as 1
    // and 16.
    QTest::newRow("word count 0") << 0 << TrigRecord::kSize << Entry(0) + kEntryCount << 0;
    QTest::newRow("word count 31") << 0 << TrigRecord::kSize << Entry(0) + kEntryCount << 31;
    // One past the last index, 12. The parity and stop bits rows below likewise use values the
    // saved record may not contain.
    QTest::newRow("data bits index 13") << 0 << TrigRecord::kSize << kDataBits << 13;
    QTest::newRow("parity 5") << 0 << TrigRecord::kSize << kParity << 5;
    QTest::newRow("stop 8") << 0 << TrigRecord::kSize << kStopBits << 8;
}

void TestUARTTrigger::damagedRecordsOpen()
{
    QFETCH(int, fill);
    QFETCH(int, cut);
    QFETCH(int, offset);
    QFETCH(int, value);
    TrigRecord record =
        ProtocolTriggerFixture::DamagedRecord(kTriggerType, 100000000, fill, cut, 56, offset, quint8(value));
    const QByteArray before = Image(record);
    auto dialog = Dialog(record, 16);
    // Opening must not repair the record in place; corrected values reach it only through OK.
    QCOMPARE(Image(record), before);
    // With 16 channels the boxes have to end in 0 to 15 whatever number the record holds.
    QVERIFY(dialog->TxBox()->value() >= 0 && dialog->TxBox()->value() <= 15);
    QVERIFY(dialog->RxBox()->value() >= 0 && dialog->RxBox()->value() <= 15);
    QVERIFY(dialog->DataBitsBox()->currentIndex() >= 0);
    QVERIFY(dialog->ParityBox()->currentIndex() >= 0);
    QVERIFY(dialog->StopBitsBox()->currentIndex() >= 0);
    // Bad values are handled in two ways: the data width is held at its largest, 16 bits, while
    // parity and stop bits return to None and 1.
    if (offset == kDataBits)
        QCOMPARE(dialog->DataBitsBox()->currentText(), QString("16 bits"));
    if (offset == kParity)
        QCOMPARE(dialog->ParityBox()->currentText(), QString("None"));
    if (offset == kStopBits)
        QCOMPARE(dialog->StopBitsBox()->currentText(), QString("1"));
    for (int i = 0; i < kEvents; ++i) {
        const int shown = Editor(*dialog, i)->DataSizeBox()->currentIndex();
        QVERIFY(shown >= 0 && shown <= 15);
    }
    if (offset == Entry(0) + kEntryCount)
        QCOMPARE(Editor(*dialog, 0)->DataSizeBox()->currentText(), QString(value == 0 ? "1" : "16"));
    // Built before OK, from the record as damaged, and still of full size.
    QCOMPARE(dialog->BuildDeviceBlock().size(), kBlockSize);
    PressOk(*dialog);
    const quint8 *saved = Bytes(record);
    // After OK the record itself has to be in range, since the dialog saves what its controls show
    // and not what it read.
    QVERIFY(saved[kDataBits] <= kMaxDataBitsIndex);
    QVERIFY(saved[kParity] < kParityNames);
    QVERIFY(saved[kStopBits] < kStopNames);
    QVERIFY(ReadU32(saved + kTxChannel) <= 15);
    for (int i = 0; i < kEvents; ++i) {
        // The mask removes the bypass bit, which shares the byte with the word count.
        const int count = saved[Entry(i) + kEntryCount] & kCountBitsMask;
        QVERIFY(count <= 16);
    }
}

// The test class is declared in this .cpp and not in a header, so moc's output for its Q_OBJECT
// has to be included at the end of the file; without it the class's meta-object would be missing
// at link time.
LUMIDEX_TEST_MAIN(TestUARTTrigger)
#include "TestUARTTrigger.moc"
