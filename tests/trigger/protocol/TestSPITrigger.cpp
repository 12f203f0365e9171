// The SPI trigger: its event entries as the editor stores them (word
// streams, fixed offsets and the end positions that fit 12 bits), the bus
// options and the frame guard time with its unit, the dialog's defaults,
// preset records and Cancel, the block from the record alone, and records
// that no dialog wrote.

#include "ProtocolTriggerFixture.h"
#include "TestSuites.h"

#include "app/kit/VxSpinBox.h"
#include "app/kit/cEditValueChecker.h"
#include "trigger/core/BitPattern.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/spi/core/SPITriggerRecord.h"
#include "trigger/protocol/spi/ui/SPI_ClauseStruct.h"
#include "trigger/protocol/spi/ui/SPI_TrigObj.h"
#include "trigger/protocol/spi/ui/SPI_TrigObjWidget.h"
#include "trigger/protocol/spi/ui/SPI_Trigger.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>

#include <cstring>

using namespace ClauseArea;

namespace {

// Sample rate of the records made here, in samples per second. The tests expect to find it again
// in the SampleRate field and as a 64-bit value at byte 232 after OK, so a change here carries
// through to both checks.
constexpr quint64 kRate = 100000000;

TrigRecord FreshRecord()
{
    return ProtocolTriggerFixture::FreshRecord(SPITriggerRecord::kType, kRate);
}

// Copies the 35 bytes of event i out of the record as a byte array of its own, so a later save to
// the record does not change an entry already taken. The index is not checked; the callers pass 0
// to 7. Event 3, for example, starts at record byte 351 + 3 x 35 = 456.
QByteArray Entry(const TrigRecord &record, int i)
{
    return QByteArray(reinterpret_cast<const char *>(Bytes(record)) + SPITriggerRecord::kEntries + 35 * i,
                      35);
}

using ProtocolTriggerFixture::RecordBytes;

// A 35-byte entry: byte 0, the end position, and the value and care
// streams' leading bytes (the rest 0).
QByteArray EntryOf(quint8 flags, quint16 end, const char *value, const char *care)
{
    // Layout: byte 0 holds the flags, bytes 1-2 the end position with the low byte first, bytes
    // 3-18 the values and bytes 19-34 the care bits. The end 4095 becomes FF 0F. The hex text must
    // not exceed 16 bytes per stream, or values would run into the care bits and care bits would
    // lengthen the entry. As each replacement covers just as many bytes as it brings, the entry
    // stays 35 bytes long.
    QByteArray e(35, '\0');
    e[0] = char(flags);
    e[1] = char(end & 0xFF);
    e[2] = char(end >> 8);
    const QByteArray v = QByteArray::fromHex(value);
    const QByteArray c = QByteArray::fromHex(care);
    e.replace(3, v.size(), v);
    e.replace(19, c.size(), c);
    return e;
}

// Reads the verdict of the value checker from the edit's text colour, the same sign the user sees,
// and compares it with the checker's own constant so that the tests do not depend on a particular
// shade.
bool IsRed(QLineEdit *edit)
{
    return edit->palette().color(QPalette::Text) == cEditValueChecker::InvalidColor();
}

} // namespace

// Qt Test finds the cases through the private slots: a slot whose name has a partner ending in
// _data runs once per row of that partner's table, and QFETCH takes the columns by name. A new
// case has to be declared here to run, and its column names and types must match what it fetches.
class TestSPITrigger : public QObject
{
    Q_OBJECT

private slots:
    void eventEntries_data();
    void eventEntries();
    void wordsPastBit4095AreRedAndNotStored_data();
    void wordsPastBit4095AreRedAndNotStored();
    void wordSizeSetsTheEditors_data();
    void wordSizeSetsTheEditors();
    void busOptions_data();
    void busOptions();
    void guardTimeShownAndStored_data();
    void guardTimeShownAndStored();
    void neverSavedRecordOpensWithDefaults();
    void presetRecordKeepsItsChannels();
    void cancelLeavesTheRecord_data();
    void cancelLeavesTheRecord();
    void blockComesFromTheRecord();
    void recordsNoDialogWrote_data();
    void recordsNoDialogWrote();
};

void TestSPITrigger::eventEntries_data()
{
    QTest::addColumn<int>("wordSize");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<int>("offset"); // -1: any offset
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("shown");

    // "XXh" marks an untouched word in the rows whatever the word size is; eventEntries translates
    // it to the pattern of the actual width before it compares.
    const QStringList none{"XXh", "XXh", "XXh", "XXh", "XXh", "XXh", "XXh", "XXh"};
    // Pads a row to eight words, because the test indexes words and shown from 0 to 7 without
    // looking at their length.
    const auto words = [&](QStringList first) {
        while (first.size() < 8)
            first << "XXh";
        return first;
    };
    // The last counted word lies in the lowest bits of the stream, so 12h followed by 34h is
    // stored as 34 12. With any offset the end position stays 0.
    QTest::newRow("12h, 34h at any offset") << 8 << 0 << words({"12h", "34h"}) << -1
                                            << EntryOf(0, 0, "3412", "FFFF") << 2 << words({"12h", "34h"});
    // A fixed offset sets flag 0x08 and counts in words, while the end position is the last bit of
    // the last counted word: (3 + 2) x 8 - 1 = 39.
    QTest::newRow("12h, 34h at offset 3") << 8 << 0 << words({"12h", "34h"}) << 3
                                          << EntryOf(0x08, 39, "3412", "FFFF") << 2 << words({"12h", "34h"});
    // The count reaches to the last word that is not wholly don't care, so a leading don't care
    // word still counts. Data 2 takes the low byte, and Data 1 lies above it with its care bits 0.
    QTest::newRow("Data 1 don't care, Data 2 55h")
        << 8 << 0 << words({"XXh", "55h"}) << -1 << EntryOf(0, 0, "55", "FF") << 2 << words({"XXh", "55h"});
    // With no word set the count is 0 and the end position is 0 as well, although offset 5 was
    // entered. The flag for the fixed offset is kept, but the offset itself is not.
    QTest::newRow("all don't care at a fixed offset")
        << 8 << 0 << none << 5 << EntryOf(0x08, 0, "", "") << 0 << none;
    // Words are packed without padding: 789h fills bits 0-11, 456h bits 12-23 and 123h bits 24-35.
    // That gives the bytes 89 67 45 23 01, and 36 care bits, hence the closing 0F.
    QTest::newRow("12-bit words, three of them")
        << 12 << 0 << words({"123h", "456h", "789h"}) << -1 << EntryOf(0, 0, "8967452301", "FFFFFFFF0F") << 3
        << words({"123h", "456h", "789h"});
    QTest::newRow("offset 511, one word: end 4095")
        << 8 << 0 << words({"A5h"}) << 511 << EntryOf(0x08, 4095, "A5", "FF") << 1 << words({"A5h"});
    // Don't care can cover part of a word: the upper digit of 0Xh is compared and the lower is
    // not, so the care byte is F0. Direction index 1 sets flag 0x20.
    QTest::newRow("MISO with output delay")
        << 8 << 1 << words({"0Xh"}) << -1 << EntryOf(0x20, 0, "00", "F0") << 1 << words({"0Xh"});
    // The flag bits do not follow the list order: index 2 gives 0x10, index 1 gives 0x20 and index
    // 3 gives both, 0x30. The plain index is stored separately among the direction bytes.
    QTest::newRow("dual data") << 8 << 2 << words({"81h"}) << -1 << EntryOf(0x10, 0, "81", "FF") << 1
                               << words({"81h"});
    QTest::newRow("dual data with output delay")
        << 8 << 3 << words({"1b"}) << -1 << EntryOf(0x30, 0, "01", "FF") << 1 << words({"01h"});
    // Word size 32 takes four words; the editor offers no fifth.
    QTest::newRow("32-bit words") << 32 << 0 << words({"11223344h", "XXXXXXXXh", "XXXXXXXXh", "AABBCCDDh"})
                                  << -1
                                  << EntryOf(0, 0, "DDCCBBAA000000000000000044332211",
                                             "FFFFFFFF0000000000000000FFFFFFFF")
                                  << 4 << words({"11223344h", "XXXXXXXXh", "XXXXXXXXh", "AABBCCDDh"});
    // An empty text and the bad text 1X0Zb both end as don't care and do not block OK. They still
    // count as words here because Data 3 is set, which makes the count 3.
    QTest::newRow("emptied and bad edits: don't care")
        << 8 << 0 << words({"", "1X0Zb", "77h"}) << -1 << EntryOf(0, 0, "77", "FF") << 3
        << words({"XXh", "XXh", "77h"});
}

void TestSPITrigger::eventEntries()
{
    QFETCH(int, wordSize);
    QFETCH(int, direction);
    QFETCH(QStringList, words);
    QFETCH(int, offset);
    QFETCH(QByteArray, entry);
    QFETCH(int, count);
    QFETCH(QStringList, shown);

    TrigRecord record = FreshRecord();
    {
        // The inner scope destroys this dialog before the record is examined and opened again, so
        // the second half of the test can rely on nothing but the stored bytes.
        SPI_Trigger dialog(&record, 0, 16);
        // The list starts at word size 1, so the index is one less than the size. The size is
        // chosen before the words are typed because it sets the width at which the editors read
        // them.
        dialog.WordSize()->setCurrentIndex(wordSize - 1);
        // An event in the middle of the eight is used, so that a wrong stride between entries, or
        // a wrong index into the direction and count bytes, shows up.
        SPI_TrigObjWidget *editor = dialog.SPIClause()->Event(3)->Editor();
        QCOMPARE(editor->DataWidth(), wordSize);
        editor->Direction()->setCurrentIndex(direction);
        // The words left as they are stay don't care at the word size.
        for (int k = 0; k < 8; ++k) {
            if (words[k] != "XXh")
                editor->DataValue(k)->setText(words[k]);
        }
        if (offset >= 0) {
            editor->FixedOffset()->click();
            editor->Offset()->setValue(offset);
        }
        QCOMPARE(editor->Offset()->isEnabled(), offset >= 0);
        dialog.OkButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QCOMPARE(Entry(record, 3).toHex(' '), entry.toHex(' '));
    QCOMPARE(int(Bytes(record)[SPITriggerRecord::kDirectionBytes + 3]), direction);
    QCOMPARE(int(Bytes(record)[SPITriggerRecord::kWordCountBytes + 3]), count);
    QCOMPARE(int(Bytes(record)[SPITriggerRecord::kWordSize]), wordSize);
    // Event 3's entry goes to block 144 + 3 x 35 as stored.
    SPI_Trigger again(&record, 0, 16);
    QCOMPARE(again.BuildDeviceBlock().mid(144 + 3 * 35, 35), entry);
    SPI_TrigObjWidget *editor = again.SPIClause()->Event(3)->Editor();
    QCOMPARE(editor->Direction()->currentIndex(), direction);
    QCOMPARE(editor->FixedOffset()->isChecked(), offset >= 0);
    // With a count of 0 the stored end is 0 and the offset cannot be worked out from it, so the
    // row that enters offset 5 without a word is exempt. Rows with any offset, given as -1, must
    // show 0.
    if (count > 0)
        QCOMPARE(editor->Offset()->value(), qMax(0, offset));
    // The don't care text depends on the width, one X for each started group of four bits: XXh for
    // 8 bits, XXXh for 12.
    const QString dontCare = QString::fromLatin1(FormatBitPattern(BitPattern::Make(wordSize), 16));
    for (int k = 0; k < 8; ++k) {
        if (editor->DataValue(k)->isEnabled())
            QCOMPARE(editor->DataValue(k)->text(), shown[k] == "XXh" ? dontCare : shown[k]);
    }
}

void TestSPITrigger::wordsPastBit4095AreRedAndNotStored_data()
{
    // A word fits as long as (offset + words) x size is at most 4096. At 8 bits and offset 509
    // that holds for three words, 512 x 8 = 4096. The largest offset leaves room for one word:
    // 4096 / 12 = 341 whole words, so 340 is the limit, and that word ends at 341 x 12 - 1 = 4091.
    QTest::addColumn<int>("wordSize");
    QTest::addColumn<int>("typedOffset");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("fitting"); // words that end at bit 4095 at the latest
    QTest::addColumn<quint16>("end");
    // The box stops where the first word still ends at bit 4095.
    QTest::newRow("8 bits, 600 typed: 511, one word") << 8 << 600 << 511 << 1 << quint16(4095);
    QTest::newRow("8 bits, offset 509: three words") << 8 << 509 << 509 << 3 << quint16(4095);
    QTest::newRow("12 bits, 400 typed: 340, one word") << 12 << 400 << 340 << 1 << quint16(4091);
    QTest::newRow("1 bit, offset 4090: six words") << 1 << 4090 << 4090 << 6 << quint16(4095);
    QTest::newRow("32 bits, 200 typed: 127, one word") << 32 << 200 << 127 << 1 << quint16(4095);
}

void TestSPITrigger::wordsPastBit4095AreRedAndNotStored()
{
    QFETCH(int, wordSize);
    QFETCH(int, typedOffset);
    QFETCH(int, offset);
    QFETCH(int, fitting);
    QFETCH(quint16, end);
    TrigRecord record = FreshRecord();
    {
        SPI_Trigger dialog(&record, 0, 16);
        dialog.WordSize()->setCurrentIndex(wordSize - 1);
        SPI_TrigObjWidget *editor = dialog.SPIClause()->Event(0)->Editor();
        // The value stream holds 128 bits, so 32-bit words leave room for four, while 12-bit words
        // would allow ten and are held to the eight editors.
        const int room = qMin(8, 128 / wordSize);
        // A zero with its care bits set is a real condition, unlike don't care, so these words
        // count. Since their value bits are 0, it is the care bits that later show which of them
        // were stored.
        for (int k = 0; k < room; ++k)
            editor->DataValue(k)->setText("0b");
        editor->FixedOffset()->click();
        editor->Offset()->setValue(typedOffset);
        QCOMPARE(editor->Offset()->value(), offset);
        for (int k = 0; k < room; ++k)
            QVERIFY2(IsRed(editor->DataValue(k)) == (k >= fitting), qPrintable(QString::number(k)));
        // Any offset has no end position: every word is stored.
        editor->AnyOffset()->click();
        for (int k = 0; k < room; ++k)
            QVERIFY(!IsRed(editor->DataValue(k)));
        editor->FixedOffset()->click();
        // A text typed into a word that does not fit stays red.
        editor->DataValue(room - 1)->setText("1b");
        QCOMPARE(IsRed(editor->DataValue(room - 1)), room > fitting);
        // Puts the zero back, so that the words once more hold the same text when OK stores them.
        editor->DataValue(room - 1)->setText("0b");
        dialog.OkButton()->click();
    }
    const QByteArray e = Entry(record, 0);
    QCOMPARE(int(Bytes(record)[SPITriggerRecord::kWordCountBytes]), fitting);
    QCOMPARE(quint16(quint8(e[1]) | quint8(e[2]) << 8), end);
    // The direction was left at index 0, so the byte must hold the fixed offset flag and nothing
    // else.
    QCOMPARE(int(quint8(e[0])), 0x08);
    // Only the fitting words' care bits are set.
    int careBits = 0;
    for (int i = 19; i < 35; ++i)
        careBits += qPopulationCount(quint8(e[i]));
    QCOMPARE(careBits, fitting * wordSize);
    SPI_Trigger again(&record, 0, 16);
    // The entry keeps the end and not the offset, so reopening has to work backwards through the
    // count and the word size: for 12 bits, (4091 + 1) / 12 - 1 = 340.
    QCOMPARE(again.SPIClause()->Event(0)->Editor()->Offset()->value(), offset);
}

void TestSPITrigger::wordSizeSetsTheEditors_data()
{
    // The number of enabled words is 128 / size, held to eight: 128 / 17 gives seven and 128 / 20
    // gives six. The largest offset is 4096 / size - 1 in whole numbers, so 17 bits give 240 - 1 =
    // 239. A 17-bit pattern needs five hex digits, as the top bit starts a fifth.
    QTest::addColumn<int>("wordSize");
    QTest::addColumn<int>("enabled");
    QTest::addColumn<int>("maxOffset");
    QTest::addColumn<QString>("dontCare");
    QTest::newRow("12 bits: all eight") << 12 << 8 << 340 << "XXXh";
    QTest::newRow("16 bits: all eight") << 16 << 8 << 255 << "XXXXh";
    QTest::newRow("17 bits: seven") << 17 << 7 << 239 << "XXXXXh";
    QTest::newRow("20 bits: six") << 20 << 6 << 203 << "XXXXXh";
    QTest::newRow("32 bits: four") << 32 << 4 << 127 << "XXXXXXXXh";
    QTest::newRow("1 bit: all eight") << 1 << 8 << 4095 << "Xh";
}

void TestSPITrigger::wordSizeSetsTheEditors()
{
    QFETCH(int, wordSize);
    QFETCH(int, enabled);
    QFETCH(int, maxOffset);
    QFETCH(QString, dontCare);
    TrigRecord record = FreshRecord();
    SPI_Trigger dialog(&record, 0, 16);
    dialog.WordSize()->setCurrentIndex(wordSize - 1);
    for (int i = 0; i < 8; ++i) {
        SPI_TrigObjWidget *editor = dialog.SPIClause()->Event(i)->Editor();
        QCOMPARE(editor->DataWidth(), wordSize);
        QCOMPARE(editor->Offset()->maximum(), maxOffset);
        for (int k = 0; k < 8; ++k) {
            QCOMPARE(editor->DataValue(k)->isEnabled(), k < enabled);
            QCOMPARE(editor->DataLabel(k)->isEnabled(), k < enabled);
            // Untouched words stay wholly don't care at the new width.
            QCOMPARE(editor->DataValue(k)->text(), dontCare);
        }
    }
    {
        // A second dialog on the same record does the saving, so the first one stays open for the
        // checks of the value checker further down.
        SPI_Trigger saved(&record, 0, 16);
        saved.WordSize()->setCurrentIndex(wordSize - 1);
        saved.OkButton()->click();
    }
    for (int i = 0; i < 8; ++i)
        QCOMPARE(int(Bytes(record)[SPITriggerRecord::kWordCountBytes + i]), 0);
    // The checker watches patterns of the width: one digit too many is red.
    SPI_TrigObjWidget *editor = dialog.SPIClause()->Event(0)->Editor();
    // As many ones as the word has bits fill it exactly and must be accepted; this is the upper
    // limit that the next text passes by one digit.
    editor->DataValue(0)->setText(QString(wordSize, '1') + "b");
    QVERIFY(!IsRed(editor->DataValue(0)));
    editor->DataValue(0)->setText(QString(wordSize + 1, '1') + "b");
    // (A one-bit edit is judged by its first digit.)
    QCOMPARE(IsRed(editor->DataValue(0)), wordSize > 1);
}

void TestSPITrigger::busOptions_data()
{
    // In byte 344 the falling clock edge is 0x40, as the last row shows by itself; no CS and
    // active high add 0x80 and 0x20 between them, which makes E0. Byte 345 holds the delay in
    // steps of 25 ns, while the slider moves in steps of 5 ns. Slider 7 is 35 ns, is stored as 7 /
    // 5 = 1 and comes back as slider 5, or 25 ns.
    QTest::addColumn<bool>("useCS");
    QTest::addColumn<int>("clockMode");
    QTest::addColumn<int>("csMode");
    QTest::addColumn<int>("slider");
    QTest::addColumn<int>("byte344");
    QTest::addColumn<int>("byte345");
    QTest::addColumn<int>("reopened");
    QTest::addColumn<QString>("delayText");
    QTest::newRow("no CS, falling, active high: E0") << false << 1 << 1 << 0 << 0xE0 << 0 << 0 << "0 ns";
    QTest::newRow("CS, rising, active low") << true << 0 << 0 << 4 << 0x00 << 0 << 0 << "0 ns";
    QTest::newRow("delay 35 ns stored as 1") << true << 0 << 0 << 7 << 0x00 << 1 << 5 << "25 ns";
    QTest::newRow("delay 75 ns stored as 3") << true << 1 << 0 << 15 << 0x40 << 3 << 15 << "75 ns";
}

void TestSPITrigger::busOptions()
{
    QFETCH(bool, useCS);
    QFETCH(int, clockMode);
    QFETCH(int, csMode);
    QFETCH(int, slider);
    QFETCH(int, byte344);
    QFETCH(int, byte345);
    QFETCH(int, reopened);
    QFETCH(QString, delayText);
    TrigRecord record = FreshRecord();
    {
        SPI_Trigger dialog(&record, 0, 16);
        // A fresh record opens with CS in use, so the click is needed just for the rows without
        // it.
        if (!useCS)
            dialog.UseCSBox()->click();
        // The guard time and the CS channel exclude each other: the frame time group is enabled
        // without CS, and the CS channel box with it.
        QCOMPARE(dialog.FrameTimeGroup()->isEnabled(), !useCS);
        QCOMPARE(dialog.ChannelBox(SPITriggerRecord::ChipSelect)->isEnabled(), useCS);
        dialog.ClockMode()->setCurrentIndex(clockMode);
        dialog.CSMode()->setCurrentIndex(csMode);
        dialog.DelaySlider()->setValue(slider);
        // Before OK the label follows the slider in 5 ns steps; the rounding down to 25 ns shows
        // up only after the record is opened again.
        QCOMPARE(dialog.DelayLabel()->text(), QStringLiteral("%1 ns").arg(slider * 5));
        dialog.OkButton()->click();
    }
    QCOMPARE(int(Bytes(record)[344]), byte344);
    QCOMPARE(int(Bytes(record)[345]), byte345);
    SPI_Trigger again(&record, 0, 16);
    QCOMPARE(again.UseCSBox()->isChecked(), useCS);
    QCOMPARE(again.ClockMode()->currentIndex(), clockMode);
    QCOMPARE(again.CSMode()->currentIndex(), csMode);
    QCOMPARE(again.DelaySlider()->value(), reopened);
    QCOMPARE(again.DelayLabel()->text(), delayText);
}

void TestSPITrigger::guardTimeShownAndStored_data()
{
    // The time is stored in nanoseconds, low byte first: 12.35 us is 12350, or 303E in hex, giving
    // 3E 30 00. The byte arrays are given their length of 3 because a plain C string would end at
    // the first zero byte.
    QTest::addColumn<quint32>("stored");
    QTest::addColumn<double>("shown");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("typed"); // then OK
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("10,000 ns: 10.00 us") << 10000u << 10.0 << "us" << 10.0 << QByteArray("\x10\x27\x00", 3);
    QTest::newRow("1500 ns: 1.50 us") << 1500u << 1.5 << "us" << 1.5 << QByteArray("\xDC\x05\x00", 3);
    QTest::newRow("0 ns") << 0u << 0.0 << "ns" << 0.0 << QByteArray("\x00\x00\x00", 3);
    // From 100 to 999 ns the time shows in "ns" and keeps its value.
    QTest::newRow("500 ns kept") << 500u << 500.0 << "ns" << 500.0 << QByteArray("\xF4\x01\x00", 3);
    QTest::newRow("999 ns kept") << 999u << 999.0 << "ns" << 999.0 << QByteArray("\xE7\x03\x00", 3);
    QTest::newRow("12.35 us typed") << 2000u << 2.0 << "us" << 12.35 << QByteArray("\x3E\x30\x00", 3);
    QTest::newRow("99.99 us typed") << 2000u << 2.0 << "us" << 99.99 << QByteArray("\x96\x86\x01", 3);
    // The box has two decimals, so 262,143 ns shows as 262.14 us. Typing that back stores 262,140
    // ns, or 3FFFC in hex, which is 3 ns less than before.
    QTest::newRow("262,143 ns: 18 bits")
        << 262143u << 262.143 << "us" << 262.14 << QByteArray("\xFC\xFF\x03", 3);
    // Beyond 18 bits the time is held at the largest.
    QTest::newRow("999.99 us held at 262,143")
        << 2000u << 2.0 << "us" << 999.99 << QByteArray("\xFF\xFF\x03", 3);
}

void TestSPITrigger::guardTimeShownAndStored()
{
    QFETCH(quint32, stored);
    QFETCH(double, shown);
    QFETCH(QString, unit);
    QFETCH(double, typed);
    QFETCH(QByteArray, bytes);
    TrigRecord record = FreshRecord();
    // Starts from valid defaults, then clears the preset byte and sets the filled flag. Both are
    // needed for the dialog to take the guard time from the record; otherwise it would open with
    // its default of 10 us.
    SPITriggerRecord::MakeRateDefaultRecord(record);
    Bytes(record)[SPITriggerRecord::kPreset] = 0;
    record.Flags |= TrigRecord::kFilled;
    // The time spans three bytes: the low 16 bits at 346 and the rest at 348. For 262,143 that is
    // FFFF and 3.
    WriteU16(Bytes(record) + 346, quint16(stored));
    Bytes(record)[348] = quint8(stored >> 16);
    SPI_Trigger dialog(&record, 0, 16);
    // Rounds the expected value to the two decimals of the box, so that 262.143 is compared as
    // 262.14.
    QCOMPARE(dialog.FrameTime()->value(), qRound(shown * 100) / 100.0);
    QCOMPARE(dialog.FrameTimeUnit()->text(), unit);
    dialog.FrameTime()->setValue(typed);
    dialog.OkButton()->click();
    QCOMPARE(RecordBytes(record, 346, 3).toHex(' '), bytes.toHex(' '));
}

void TestSPITrigger::neverSavedRecordOpensWithDefaults()
{
    TrigRecord record = FreshRecord();
    // Two marks that show how far saving reaches: the value at byte 40 must survive, while byte
    // 700, past the last event entry, must be 0 afterwards.
    WriteU64(Bytes(record) + 40, 0x1122334455667788ull);
    Bytes(record)[700] = 0x5A;
    SPI_Trigger dialog(&record, 0, 16);
    QVERIFY(dialog.UseCSBox()->isChecked());
    QCOMPARE(dialog.ChannelBox(SPITriggerRecord::ChipSelect)->value(), 0);
    QCOMPARE(dialog.ChannelBox(SPITriggerRecord::Clock)->value(), 1);
    QCOMPARE(dialog.ChannelBox(SPITriggerRecord::Mosi)->value(), 2);
    QCOMPARE(dialog.ChannelBox(SPITriggerRecord::Miso)->value(), 3);
    QCOMPARE(dialog.ClockMode()->currentText(), QString("Rising Edge"));
    QCOMPARE(dialog.CSMode()->currentText(), QString("Active Low"));
    QCOMPARE(dialog.WordSize()->currentText(), QString("8"));
    QCOMPARE(dialog.FrameTime()->value(), 10.0);
    QCOMPARE(dialog.FrameTimeUnit()->text(), QString("us"));
    QVERIFY(!dialog.FrameTimeGroup()->isEnabled());
    QCOMPARE(dialog.DelayLabel()->text(), QString("0 ns"));
    SPI_TrigObjWidget *editor = dialog.SPIClause()->Event(0)->Editor();
    QCOMPARE(editor->Direction()->currentText(), QString("Data In - MOSI"));
    QVERIFY(editor->AnyOffset()->isChecked());
    for (int k = 0; k < 8; ++k)
        QCOMPARE(editor->DataValue(k)->text(), QString("XXh"));
    QCOMPARE(dialog.SPIClause()->GetResourceValue(4), -1);
    dialog.SPIClause()->SetResourceValue(4, 9);
    dialog.OkButton()->click();

    const quint8 *b = Bytes(record);
    QCOMPARE(record.RecordSize, quint16(0));
    QCOMPARE(record.CodeWord, SPITriggerRecord::kCodeWord);
    QVERIFY(record.Flags & TrigRecord::kFilled);
    QCOMPARE(record.SampleRate, kRate);
    QCOMPARE(ReadU64(b + 40), 0x1122334455667788ull);
    QCOMPARE(ReadU64(b + 232), kRate);
    // The stored order is clock, CS, MOSI, MISO, four bytes apart with the low byte first. It
    // differs from the order of the default numbers, as CS is channel 0 and the clock channel 1.
    QCOMPARE(RecordBytes(record, 328, 16), QByteArray::fromHex("01000000 00000000 02000000 03000000"));
    // In order: bus options 0, delay 0, guard time 10,000 ns as 10 27 00, word size 8 and the
    // preset byte 0.
    QCOMPARE(RecordBytes(record, 344, 7), QByteArray::fromHex("00 00 10 27 00 08 00"));
    // From byte 48 on, whatever lies outside the ranges listed here must be zero after a save. Of
    // the entries, which start at 351 and repeat every 35 bytes, just the flag byte is exempt;
    // ends, values and care bits must be 0 because no event was set.
    for (int i = 48; i < TrigRecord::kSize; ++i) {
        const bool written = i < 112 || (i >= 112 && i < 128) || (i >= 230 && i < 351) ||
                             (i >= 351 && i < 631 && (i - 351) % 35 == 0);
        if (!written)
            QVERIFY2(b[i] == 0, qPrintable(QString::number(i)));
    }
}

void TestSPITrigger::presetRecordKeepsItsChannels()
{
    TrigRecord record = FreshRecord();
    ProtocolTriggerRecord::Setup setup;
    // The setup lists the clock last, whereas the record stores it first. Four different numbers,
    // none of them equal to its own default, reveal a swapped pair as well as a channel that fell
    // back.
    setup.channels = {4, 5, 6, 7}; // CS, SDI, SDO, CLK
    SPITriggerRecord::FillFromProtocolSetting(record, setup);
    record.Flags |= TrigRecord::kFilled | TrigRecord::kTransitional;
    // A preset holds guard time 0, word size 8 and 08 in its last byte, the preset mark. That mark
    // makes the dialog keep the channels but replace the guard time with 10 us.
    QCOMPARE(RecordBytes(record, 344, 7), QByteArray::fromHex("00 00 00 00 00 08 08"));
    QCOMPARE(record.CodeWord, quint16(101));
    QCOMPARE(ReadU64(Bytes(record) + 232), 200000000ull);
    {
        SPI_Trigger dialog(&record, 0, 16);
        QCOMPARE(dialog.ChannelBox(SPITriggerRecord::ChipSelect)->value(), 4);
        QCOMPARE(dialog.ChannelBox(SPITriggerRecord::Mosi)->value(), 5);
        QCOMPARE(dialog.ChannelBox(SPITriggerRecord::Miso)->value(), 6);
        QCOMPARE(dialog.ChannelBox(SPITriggerRecord::Clock)->value(), 7);
        QVERIFY(dialog.UseCSBox()->isChecked());
        // The other defaults are taken although the filled bit is set.
        QCOMPARE(dialog.FrameTimeUnit()->text(), QString("us"));
        QCOMPARE(dialog.FrameTime()->value(), 10.0);
        dialog.OkButton()->click();
    }
    // OK turns the preset into an ordinary record: the mark goes, the code word changes from 101
    // to 100 and the guard time shown is now stored.
    QCOMPARE(int(Bytes(record)[SPITriggerRecord::kPreset]), 0);
    QCOMPARE(record.CodeWord, quint16(100));
    QCOMPARE(RecordBytes(record, 344, 6), QByteArray::fromHex("00 00 10 27 00 08"));
    // Now it opens as saved: the default button's channels come back.
    SPI_Trigger dialog(&record, 0, 16);
    QCOMPARE(dialog.ChannelBox(SPITriggerRecord::Clock)->value(), 7);
    // The button returns to the built-in clock channel 1, not to the channel 7 that came with the
    // preset.
    dialog.DefaultButton()->click();
    QCOMPARE(dialog.ChannelBox(SPITriggerRecord::Clock)->value(), 1);
}

void TestSPITrigger::cancelLeavesTheRecord_data()
{
    QTest::addColumn<bool>("filled");
    QTest::newRow("never saved") << false;
    QTest::newRow("saved") << true;
}

void TestSPITrigger::cancelLeavesTheRecord()
{
    QFETCH(bool, filled);
    TrigRecord record = FreshRecord();
    // The fixed seed fills the record with the same bytes on each run, so a failure can be
    // repeated. The first 48 bytes keep what FreshRecord put there, apart from the filled flag set
    // below.
    QRandomGenerator random(610);
    for (int i = 48; i < TrigRecord::kSize; ++i)
        Bytes(record)[i] = quint8(random.generate());
    if (filled)
        record.Flags |= TrigRecord::kFilled;
    const TrigRecord before = record;
    SPI_Trigger dialog(&record, 0, 16);
    // Changes several kinds of setting, so that a control that writes to the record at once,
    // instead of waiting for OK, is caught by the comparison at the end.
    dialog.UseCSBox()->click();
    dialog.WordSize()->setCurrentIndex(11);
    dialog.FrameTime()->setValue(5);
    dialog.ChannelBox(SPITriggerRecord::Miso)->setValue(9);
    dialog.SPIClause()->Event(0)->Editor()->DataValue(0)->setText("12h");
    dialog.OnBnClickedBnAddstate();
    dialog.CancelButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(std::memcmp(&record, &before, sizeof record) == 0);
}

void TestSPITrigger::blockComesFromTheRecord()
{
    TrigRecord record = FreshRecord();
    SPITriggerRecord::MakeRateDefaultRecord(record);
    record.Flags |= TrigRecord::kFilled;
    // The four channels cover different cases of the pin mapping: a low one, one that has a pin
    // only at the high rate, one that is shifted, and one far out of range.
    SPITriggerRecord::SetChannel(record, SPITriggerRecord::Clock, 3);
    SPITriggerRecord::SetChannel(record, SPITriggerRecord::ChipSelect, 34);
    SPITriggerRecord::SetChannel(record, SPITriggerRecord::Mosi, 40);
    SPITriggerRecord::SetChannel(record, SPITriggerRecord::Miso, 500);
    quint8 *b = Bytes(record);
    // Multiplying by 7 gives 256 different bytes before the pattern repeats, so a block copied
    // from a place a few bytes off cannot match by chance. These bytes also replace the bus
    // options and the word size, which the block must carry over as they are.
    for (int i = 344; i < 631; ++i)
        b[i] = quint8(i * 7);
    // The two dialogs differ in the number of channels on the page, 64 and 0. Their boxes
    // therefore show different channels, yet the blocks must be equal, because they are built from
    // the record and not from the controls.
    SPI_Trigger shown(&record, 0, 64);
    SPI_Trigger hidden(&record, 0, 0);
    QCOMPARE(hidden.GetDeviceBlockSize(), 424);
    const QByteArray block = hidden.BuildDeviceBlock();
    QCOMPARE(block, shown.BuildDeviceBlock());
    QCOMPARE(block, SPITriggerRecord::BuildDeviceBlock(record, false));
    QCOMPARE(block.size(), 424);
    QCOMPARE(block.left(8), QByteArray(8, '\0'));
    // The order is clock, CS, MOSI, MISO. Channel 3 stays 3, channel 40 becomes 36 (24 in hex),
    // and 34 and 500 give FF.
    QCOMPARE(block.mid(8, 4), QByteArray::fromHex("03 FF 24 FF"));
    QCOMPARE(block.mid(12, 36), QByteArray(36, '\0'));
    QCOMPARE(block.mid(137, 7), RecordBytes(record, 344, 7));
    // Event 7: record 596-630, block 389-423.
    QCOMPARE(block.mid(389, 35), RecordBytes(record, 596, 35));
    // The eight entries, 8 x 35 = 280 bytes, are copied unchanged and end the block: 144 + 280 =
    // 424.
    QCOMPARE(block.mid(144, 280), RecordBytes(record, 351, 280));
    // High rate: the channels from 4 on.
    hidden.SetHighRateMode(1);
    // At the high rate the numbers drop by 4: 34 becomes 30 (1E in hex) and 40 becomes 36. Channel
    // 3 lies below the first usable one and gives FF, as does 500.
    QCOMPARE(hidden.BuildDeviceBlock().mid(8, 4), QByteArray::fromHex("FF 1E 24 FF"));
    QVERIFY(!hidden.UsesExtPin());
    QCOMPARE(hidden.GetTrigChannel(), -1);
    QVERIFY(hidden.GetChannelLabels().isEmpty());
    // The boxes keep to the page's channels.
    QCOMPARE(shown.ChannelBox(SPITriggerRecord::Miso)->value(), 63);
    QCOMPARE(hidden.ChannelBox(SPITriggerRecord::Miso)->value(), 0);
}

void TestSPITrigger::recordsNoDialogWrote_data()
{
    QTest::addColumn<quint32>("seed");
    // The sizes 0, 33 and 63 fit the six bits that are read for the word size but lie outside 1 to
    // 32, so they test the fallback to 8.
    QTest::addColumn<int>("wordSizeByte"); // -1: as the seed gives it
    QTest::newRow("zero") << 0u << 0;
    QTest::newRow("word size 0") << 1u << 0;
    QTest::newRow("word size 33") << 2u << 33;
    QTest::newRow("word size 63") << 3u << 63;
    for (quint32 seed = 4; seed <= 7; ++seed)
        QTest::newRow(qPrintable(QString("random %1").arg(seed))) << seed << -1;
}

void TestSPITrigger::recordsNoDialogWrote()
{
    QFETCH(quint32, seed);
    QFETCH(int, wordSizeByte);
    TrigRecord record = FreshRecord();
    // Seed 0 leaves the fresh record as it is, without random bytes.
    if (seed != 0) {
        QRandomGenerator generator(seed);
        for (int i = 0; i < TrigRecord::kSize; ++i)
            Bytes(record)[i] = quint8(generator.generate());
        // The filled flag is set and the preset bit cleared after the random fill, so the dialog
        // has to read the damaged values instead of opening with its defaults.
        record.Flags |= TrigRecord::kFilled;
        Bytes(record)[SPITriggerRecord::kPreset] &= quint8(~SPITriggerRecord::kPresetBit);
        // A long pattern in a stored word count.
        for (int i = 0; i < 8; ++i)
            Bytes(record)[SPITriggerRecord::kWordCountBytes + i] = quint8(generator.bounded(256));
    }
    if (wordSizeByte >= 0)
        Bytes(record)[SPITriggerRecord::kWordSize] = quint8(wordSizeByte);
    const TrigRecord before = record;
    SPI_Trigger dialog(&record, 0, 16);
    QCOMPARE(dialog.BuildDeviceBlock().size(), 424);
    // Nothing is written until OK.
    QVERIFY(std::memcmp(&record, &before, sizeof record) == 0);
    // The upper two bits of the byte are not part of the word size. A stored 33 is out of range
    // and shows as 8, while a stored 12 shows as 12.
    const int stored = Bytes(record)[SPITriggerRecord::kWordSize] & 0x3F;
    const int shown = stored >= 1 && stored <= 32 ? stored : 8;
    QCOMPARE(dialog.WordSize()->currentText(), QString::number(shown));
    for (int s = 0; s < 4; ++s) {
        const int v = dialog.ChannelBox(s)->value();
        QVERIFY(v >= 0 && v <= 15);
    }
    for (int i = 0; i < 8; ++i) {
        SPI_TrigObjWidget *editor = dialog.SPIClause()->Event(i)->Editor();
        QVERIFY(editor->Direction()->currentIndex() >= 0 && editor->Direction()->currentIndex() <= 3);
        QCOMPARE(editor->DataWidth(), shown);
        QVERIFY(editor->Offset()->value() <= editor->Offset()->maximum());
        // A 200-character pattern is read as far as the reader goes.
        editor->DataValue(i)->setText(QString(199, '1') + "b");
    }
    // Saving must bring the record back into its valid form, whatever the random bytes were: the
    // checks below look at the code word, the word size and the limits of the eight entries.
    dialog.OkButton()->click();
    QCOMPARE(record.CodeWord, quint16(100));
    QCOMPARE(int(Bytes(record)[SPITriggerRecord::kWordSize]), shown);
    for (int i = 0; i < 8; ++i) {
        const QByteArray e = Entry(record, i);
        const int end = (quint8(e[1]) | quint8(e[2]) << 8) & 0x0FFF;
        const int n = Bytes(record)[SPITriggerRecord::kWordCountBytes + i];
        // A random count can be as high as 255; what is stored may not exceed the words that fit
        // the 128-bit stream, nor the eight editors.
        QVERIFY(n <= qMin(8, 128 / shown));
        QVERIFY(end <= 4095);
        // Stream bits from n x w on are 0.
        for (int k = n * shown; k < 128; ++k)
            QVERIFY(!((quint8(e[19 + k / 8]) >> (k % 8)) & 1));
    }
    QCOMPARE(dialog.BuildDeviceBlock().size(), 424);
}

LUMIDEX_TEST_MAIN(TestSPITrigger)
#include "TestSPITrigger.moc"
