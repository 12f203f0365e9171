// The MDIO trigger: the event entries as the editor stores them (start and
// operation codes, the PHY and register address compares, DATA), the range
// rows' labels, the frame options and the preamble, the block from the
// record, the default and converted records, and stored records no dialog
// of ours wrote.

#include "ProtocolTriggerFixture.h"
#include "TestSuites.h"

#include "app/kit/VxSpinBox.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/mdio/core/MDIOTriggerLayout.h"
#include "trigger/protocol/mdio/core/MDIOTriggerRecord.h"
#include "trigger/protocol/mdio/ui/MDIO_ClauseStruct.h"
#include "trigger/protocol/mdio/ui/MDIO_TrigObj.h"
#include "trigger/protocol/mdio/ui/MDIO_TrigObjWidget.h"
#include "trigger/protocol/mdio/ui/MDIO_Trigger.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <cstring>

using namespace ClauseArea;
namespace L = MDIOTriggerLayout;
using ProtocolTriggerFixture::Hex;
using ProtocolTriggerFixture::RecordBytes;

namespace {

// The rate in hertz for records whose test has no reason to choose another.
constexpr quint64 kRate = 100000000;

// Binds the shared fixture to the MDIO trigger type, so a test has just the rate left to choose.
TrigRecord FreshRecord(quint64 rate = kRate)
{
    return ProtocolTriggerFixture::FreshRecord(L::kTriggerType, rate);
}

// Entries lie back to back from record byte 339, nine bytes each: for i = 7 the start is 339 + 7 *
// 9 = 402, so bytes 402-410 come back.
QByteArray Entry(const TrigRecord &record, int i)
{
    return RecordBytes(record, L::Entry(i), L::kEntrySize);
}

struct MdioTexts
{
    // The defaults together match any frame, so a row sets just the fields it is about. The ints
    // are combo positions: st 0 is any, 1 is Clause 45 and 2 is Clause 22; both modes run =, !=,
    // >=, <=, In Range, Not In Range from 0 to 5.
    int st = 0;
    int op = 0;
    int phyMode = 0;
    QString phy1 = "XXh";
    QString phy2 = "XXh";
    int regMode = 0;
    QString reg1 = "XXh";
    QString reg2 = "XXh";
    QString data = "XXXXh";
};

// Types a row into the widgets as a user would, so the editor's own parsing and formatting are
// under test too. Row 0 is the PHY address and row 1 the register. The second edits are set even
// in modes that do not use them. Each compare index goes in before its texts, so the texts are the
// last thing set on a row.
void Fill(MDIO_TrigObjWidget *editor, const MdioTexts &t)
{
    editor->StBox()->setCurrentIndex(t.st);
    editor->OpBox()->setCurrentIndex(t.op);
    editor->CompareBox(0)->setCurrentIndex(t.phyMode);
    editor->FirstEdit(0)->setText(t.phy1);
    editor->SecondEdit(0)->setText(t.phy2);
    editor->CompareBox(1)->setCurrentIndex(t.regMode);
    editor->FirstEdit(1)->setText(t.reg1);
    editor->SecondEdit(1)->setText(t.reg2);
    editor->DataEdit()->setText(t.data);
}

} // namespace

// QTest::addColumn and QFETCH pass MdioTexts through Qt's meta-type system. The macro specialises
// a template in the global namespace, so it has to stand outside the anonymous one.
Q_DECLARE_METATYPE(MdioTexts)

class TestMDIOTrigger : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs slots by name: a slot runs once for each row that the slot with the same name
    // plus _data adds. Renaming one of a pair without the other leaves QFETCH without its columns.
    void eventEntries_data();
    void eventEntries();
    void rangeRows_data();
    void rangeRows();
    void optionsAndPreamble_data();
    void optionsAndPreamble();
    void neverSavedRecordOpensWithDefaults();
    void cancelLeavesTheRecord();
    void blockComesFromTheRecord_data();
    void blockComesFromTheRecord();
    void defaultAndProtocolRecords_data();
    void defaultAndProtocolRecords();
    void storedChoicesBeyondTheLists_data();
    void storedChoicesBeyondTheLists();
    void recordsNoDialogWrote_data() { ProtocolTriggerFixture::AddDamagedRecordRows(); }
    void recordsNoDialogWrote();
};

// Byte 0 holds the start code in bits 4-5 (bit 5 compares, bit 4 is the value) and one bit per
// operation code in bits 0-3: Clause 22 with the third code is 30h + 04h = 34h. Bytes 1-2 are the
// PHY address and 3-4 the register, each a value and then a mask or, in the range modes, the two
// bounds. Bit 7 of the first of these bytes is set for !=, <= and Not In Range. Bytes 5-6 are the
// DATA value and 7-8 its mask, high byte first.
void TestMDIOTrigger::eventEntries_data()
{
    QTest::addColumn<MdioTexts>("texts");
    QTest::addColumn<QByteArray>("entry");
    // PHY first, register second, then DATA.
    QTest::addColumn<QStringList>("shown");

    MdioTexts t;
    QTest::newRow("any frame") << t << Hex("00 00 00 00 00 0000 0000")
                               << QStringList{"XXh", "XXh", "XXh", "XXh", "XXXXh"};
    // From here t carries over from row to row until it is assigned a fresh MdioTexts, so
    // inserting a row in between changes the rows after it.
    t.st = 2;
    t.op = 3;
    t.phy1 = "1";
    t.regMode = 4;
    t.reg1 = "2";
    t.reg2 = "5";
    // An empty DATA text counts as don't care: value and mask stay zero and the editor shows XXXXh
    // again.
    t.data = "";
    QTest::newRow("Clause 22 Read, PHY = 1, REG In Range 2-5")
        << t << Hex("34 01 1F 02 05 0000 0000") << QStringList{"01h", "XXh", "02h", "05h", "XXXXh"};
    t.phyMode = 2;
    QTest::newRow(">= stores the bytes of =")
        << t << Hex("34 01 1F 02 05 0000 0000") << QStringList{"01h", "XXh", "02h", "05h", "XXXXh"};
    t = MdioTexts();
    t.st = 1;
    t.op = 1;
    t.phyMode = 1;
    t.phy1 = "4";
    t.regMode = 3;
    // Five binary digits for a five-bit address. Value and mask are both 10h, and <= adds bit 7 to
    // the value, giving 90h. The four unknown bits form one hex digit, hence 1Xh when shown.
    t.reg1 = "1XXXXb";
    QTest::newRow("Clause 45 address, PHY != 4, REG <= 1XXXXb")
        << t << Hex("21 84 1F 90 10 0000 0000") << QStringList{"04h", "XXh", "1Xh", "XXh", "XXXXh"};
    t = MdioTexts();
    t.op = 4;
    t.regMode = 5;
    t.reg1 = "2";
    t.reg2 = "5";
    t.data = "1234h";
    QTest::newRow("Post Read Inc, REG Not In Range 2-5, DATA 1234h")
        << t << Hex("08 00 00 82 05 1234 FFFF") << QStringList{"XXh", "XXh", "02h", "05h", "1234h"};
    t = MdioTexts();
    t.phyMode = 4;
    t.phy1 = "3";
    // With the first edit at 3 and this one empty, 3 is stored as both bounds, so the range
    // matches exactly one address, and the reopened editor shows 03h twice.
    t.phy2 = "";
    t.op = 2;
    t.data = "12XXh";
    QTest::newRow("In Range with the second edit empty: both bounds the first")
        << t << Hex("02 03 03 00 00 1200 FF00") << QStringList{"03h", "03h", "XXh", "XXh", "12XXh"};
}

// Saves through one dialog and reads back through a second. The first is destroyed before the
// checks, so what the second shows can have come from the record alone.
void TestMDIOTrigger::eventEntries()
{
    QFETCH(MdioTexts, texts);
    QFETCH(QByteArray, entry);
    QFETCH(QStringList, shown);

    TrigRecord record = FreshRecord();
    {
        MDIO_Trigger dialog(&record, 0, 16);
        Fill(dialog.MDIOClause()->Event(7)->Editor(), texts);
        dialog.OkButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    // Event 7 is the last entry: record 402-410, block 203-211.
    QCOMPARE(Entry(record, 7).toHex(' '), entry.toHex(' '));
    // Each event has one mode byte per address row, outside its entry. These bytes are what tells
    // >= from =, since both store the same entry bytes. The casts make both sides int, so a
    // failure prints numbers and not characters.
    QCOMPARE(int(Bytes(record)[L::kRegModes + 7]), texts.regMode);
    QCOMPARE(int(Bytes(record)[L::kPhyModes + 7]), texts.phyMode);

    // In the block the entries start at byte 140, 199 below their place in the record, so event 7
    // moves from 402 to 203.
    MDIO_Trigger again(&record, 0, 16);
    QCOMPARE(again.BuildDeviceBlock().mid(203, 9).toHex(' '), entry.toHex(' '));
    MDIO_TrigObjWidget *editor = again.MDIOClause()->Event(7)->Editor();
    QCOMPARE(editor->StBox()->currentIndex(), texts.st);
    QCOMPARE(editor->OpBox()->currentIndex(), texts.op);
    QCOMPARE(editor->CompareBox(0)->currentIndex(), texts.phyMode);
    QCOMPARE(editor->CompareBox(1)->currentIndex(), texts.regMode);
    const QStringList got{editor->FirstEdit(0)->text(), editor->SecondEdit(0)->text(), editor->FirstEdit(1)->text(),
                          editor->SecondEdit(1)->text(), editor->DataEdit()->text()};
    QCOMPARE(got, shown);
}

void TestMDIOTrigger::rangeRows_data()
{
    // The fixture's label texts hold the letter as a placeholder; passing %1 leaves it open, so
    // that one set of rows serves both P and R.
    ProtocolTriggerFixture::AddAddressConditionLabelRows(QStringLiteral("%1"));
}

// Both rows, PHY (P) and register (R), and the other row untouched.
void TestMDIOTrigger::rangeRows()
{
    QFETCH(int, mode);
    QFETCH(QString, first);
    QFETCH(QString, between);
    QFETCH(bool, secondEdit);
    TrigRecord record = FreshRecord();
    MDIO_Trigger dialog(&record, 0, 16);
    MDIO_TrigObjWidget *editor = dialog.MDIOClause()->Event(0)->Editor();
    for (int row = 0; row < 2; ++row) {
        const QString letter = row == 0 ? "P" : "R";
        // A combo box signals a change only when the index differs from the current one. Going
        // through another mode first makes the labels update even when the wanted mode is already
        // selected, as 0 may be.
        editor->CompareBox(row)->setCurrentIndex(mode == 0 ? 4 : 0);
        editor->CompareBox(row)->setCurrentIndex(mode);
        // An empty text stands for a label that is not shown. It has no placeholder, and
        // QString::arg prints a warning when it finds none.
        const QString firstText = first.isEmpty() ? QString() : first.arg(letter);
        const QString betweenText = between.isEmpty() ? QString() : between.arg(letter);
        QCOMPARE(editor->FirstLabel(row)->text(), firstText);
        QCOMPARE(editor->SecondLabel(row)->text(), betweenText);
        // The dialog is never shown, so isVisible() would be false for every widget. isVisibleTo
        // asks whether the widget would show if the editor did.
        QCOMPARE(editor->FirstLabel(row)->isVisibleTo(editor), !firstText.isEmpty());
        QCOMPARE(editor->SecondLabel(row)->isVisibleTo(editor), !betweenText.isEmpty());
        QVERIFY(editor->FirstEdit(row)->isVisibleTo(editor));
        QCOMPARE(editor->SecondEdit(row)->isVisibleTo(editor), secondEdit);
    }
    // Row 1 moves to a mode other than the tested one, and row 0 must keep its own label.
    editor->CompareBox(1)->setCurrentIndex(mode == 0 ? 1 : 0);
    QCOMPARE(editor->FirstLabel(0)->text(), first.isEmpty() ? QString() : first.arg("P"));
    QVERIFY(!editor->TaEdit()->isVisibleTo(editor));
    QVERIFY(!editor->TaEdit()->isEnabled());
}

// In byte 336 start of frame is 40h, stop 20h, TA error 08h and the falling edge 01h, so the
// second row gives 20h + 08h + 01h = 29h. Byte 337 holds the preamble length less one: 32 bits are
// 1Fh, and 1-128 fits into 0-127.
void TestMDIOTrigger::optionsAndPreamble_data()
{
    QTest::addColumn<bool>("start");
    QTest::addColumn<bool>("stop");
    QTest::addColumn<bool>("ta");
    QTest::addColumn<int>("edge");
    QTest::addColumn<int>("preamble");
    QTest::addColumn<QByteArray>("bytes"); // record 336-338, block 137-139
    QTest::newRow("start of frame, 32 bits") << true << false << false << 0 << 32 << Hex("40 1F 00");
    QTest::newRow("stop and TA error, falling edge")
        << false << true << true << 1 << 1 << Hex("29 00 00");
    QTest::newRow("all, 128 bits") << true << true << true << 1 << 128 << Hex("69 7F 00");
    QTest::newRow("none, 2 bits") << false << false << false << 0 << 2 << Hex("00 01 00");
}

// Record and block are compared with the same three bytes, as the block takes them over unchanged;
// the second dialog then has to undo the less-one step of the preamble.
void TestMDIOTrigger::optionsAndPreamble()
{
    QFETCH(bool, start);
    QFETCH(bool, stop);
    QFETCH(bool, ta);
    QFETCH(int, edge);
    QFETCH(int, preamble);
    QFETCH(QByteArray, bytes);
    TrigRecord record = FreshRecord();
    {
        MDIO_Trigger dialog(&record, 0, 16);
        dialog.StartBox()->setChecked(start);
        dialog.StopBox()->setChecked(stop);
        dialog.TaErrorBox()->setChecked(ta);
        dialog.ClockEdgeBox()->setCurrentIndex(edge);
        dialog.PreambleBox()->setValue(preamble);
        dialog.OkButton()->click();
    }
    QCOMPARE(RecordBytes(record, 336, 3).toHex(' '), bytes.toHex(' '));
    MDIO_Trigger again(&record, 0, 16);
    QCOMPARE(again.BuildDeviceBlock().mid(137, 3).toHex(' '), bytes.toHex(' '));
    QCOMPARE(again.StartBox()->isChecked(), start);
    QCOMPARE(again.StopBox()->isChecked(), stop);
    QCOMPARE(again.TaErrorBox()->isChecked(), ta);
    QCOMPARE(again.ClockEdgeBox()->currentIndex(), edge);
    QCOMPARE(again.PreambleBox()->value(), preamble);
}

void TestMDIOTrigger::neverSavedRecordOpensWithDefaults()
{
    TrigRecord record = FreshRecord();
    // Stray bytes in a record that is not marked filled. Read as settings, 7Fh would tick start,
    // stop and TA error and choose the falling edge; the dialog has to open with its defaults
    // instead.
    Bytes(record)[336] = 0x7F;
    Bytes(record)[700] = 0x5A;
    MDIO_Trigger dialog(&record, 0, 16);
    QCOMPARE(dialog.MdcBox()->value(), 0);
    QCOMPARE(dialog.MdioBox()->value(), 1);
    QCOMPARE(dialog.PreambleBox()->value(), 32);
    QCOMPARE(dialog.PreambleBox()->minimum(), 1);
    QCOMPARE(dialog.PreambleBox()->maximum(), 128);
    QCOMPARE(dialog.ClockEdgeBox()->currentText(), QString("Rising Edge"));
    QCOMPARE(dialog.ClockEdgeBox()->count(), 2);
    QVERIFY(!dialog.StartBox()->isChecked());
    QVERIFY(!dialog.StopBox()->isChecked());
    QVERIFY(!dialog.TaErrorBox()->isChecked());
    QCOMPARE(dialog.BoxCount(), 1);
    MDIO_TrigObjWidget *editor = dialog.MDIOClause()->Event(3)->Editor();
    QCOMPARE(editor->StBox()->currentText(), QString("Any"));
    QCOMPARE(editor->OpBox()->currentText(), QString("Any"));
    QCOMPARE(editor->OpBox()->itemText(4), QString("11 (Post Read Inc Addr)"));
    QCOMPARE(editor->StBox()->itemText(2), QString("01 (Clause22)"));
    QCOMPARE(editor->CompareBox(0)->currentText(), QString("="));
    QCOMPARE(editor->CompareBox(1)->currentText(), QString("="));
    QCOMPARE(editor->FirstEdit(0)->text(), QString("XXh"));
    QCOMPARE(editor->DataEdit()->text(), QString("XXXXh"));
    dialog.OkButton()->click();

    // OK marks the record as filled and writes the defaults out, the preamble of 32 as 1Fh. From
    // then on a dialog reads the stored settings.
    const quint8 *b = Bytes(record);
    QCOMPARE(record.CodeWord, L::kCodeWord);
    QVERIFY(record.Flags & TrigRecord::kFilled);
    QCOMPARE(record.TrigType, L::kTriggerType);
    QCOMPARE(ReadU32(b + 328), 0u);
    QCOMPARE(ReadU32(b + 332), 1u);
    QCOMPARE(RecordBytes(record, 336, 3), Hex("00 1F 00"));
    // Any ST, any OP and all-X patterns have neither compare bits nor mask bits, so a default
    // entry is nine zero bytes.
    for (int i = 0; i < 8; ++i)
        QCOMPARE(Entry(record, i), QByteArray(9, '\0'));
    // The save does not keep old contents outside the fields: the stray byte at 700 is gone.
    QCOMPARE(int(b[700]), 0);
}

// The starting record is a damaged one, so writing back even a tidied value on opening or on
// Cancel would show as a difference.
void TestMDIOTrigger::cancelLeavesTheRecord()
{
    TrigRecord record = ProtocolTriggerFixture::DamagedRecord(L::kTriggerType, kRate, -1, TrigRecord::kSize, 57);
    const TrigRecord before = record;
    MDIO_Trigger dialog(&record, 0, 16);
    dialog.TaErrorBox()->setChecked(!dialog.TaErrorBox()->isChecked());
    dialog.MdcBox()->setValue(9);
    dialog.PreambleBox()->setValue(77);
    dialog.MDIOClause()->Event(0)->Editor()->FirstEdit(0)->setText("12h");
    // Adds a state as well, so the clause structure has an edit to discard and not just the plain
    // fields.
    dialog.OnBnClickedBnAddstate();
    dialog.CancelButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(std::memcmp(&record, &before, sizeof record) == 0);
}

// Bytes 8 and 9 of the block are the device's channels for MDC and MDIO. A channel word that has
// none there is sent as 255: 33 outside high rate, 128, and -1, which is stored as FFFFFFFFh.
void TestMDIOTrigger::blockComesFromTheRecord_data()
{
    QTest::addColumn<int>("mdc");
    QTest::addColumn<int>("mdio");
    QTest::addColumn<int>("byte8");
    QTest::addColumn<int>("byte9");
    QTest::newRow("2 and 3") << 2 << 3 << 2 << 3;
    QTest::newRow("MDIO 33 outside high rate") << 5 << 33 << 5 << 255;
    QTest::newRow("channel words beyond 127") << 128 << -1 << 255 << 255;
}

void TestMDIOTrigger::blockComesFromTheRecord()
{
    QFETCH(int, mdc);
    QFETCH(int, mdio);
    QFETCH(int, byte8);
    QFETCH(int, byte9);
    TrigRecord record = FreshRecord();
    // Gives start of frame (40h in byte 336) and zeroed events. The filled flag set next makes the
    // dialogs take these settings in place of their defaults.
    MDIOTriggerRecord::MakeRateDefaultRecord(record);
    record.Flags |= TrigRecord::kFilled;
    record.SampleRate = 200000000;
    quint8 *b = Bytes(record);
    WriteU32(b + 328, quint32(mdc));
    WriteU32(b + 332, quint32(mdio));
    b[337] = 0x1F;
    // Marks the first byte of the first entry and the last byte of the last. They must arrive at
    // block bytes 140 and 211, which pins both ends of the 72-byte event area.
    b[L::Entry(0)] = 0x34;
    b[L::Entry(7) + 8] = 0x24;
    const TrigRecord before = record;
    // One dialog offers 64 channels and the other none. Equal blocks show that the channel words
    // come from the record and not from the boxes, whose values are limited to the page.
    MDIO_Trigger shown(&record, 0, 64);
    MDIO_Trigger hidden(&record, 0, 0);
    QCOMPARE(hidden.GetDeviceBlockSize(), 212);
    const QByteArray block = hidden.BuildDeviceBlock();
    QCOMPARE(block, shown.BuildDeviceBlock());
    QCOMPARE(block, MDIOTriggerRecord::BuildDeviceBlock(record, false));
    QVERIFY(std::memcmp(&record, &before, sizeof record) == 0);
    QCOMPARE(block.size(), 212);
    QCOMPARE(block.left(8), QByteArray(8, '\0'));
    QCOMPARE(int(quint8(block[8])), byte8);
    QCOMPARE(int(quint8(block[9])), byte9);
    QCOMPARE(block.mid(10, 38), QByteArray(38, '\0'));
    QCOMPARE(block.mid(137, 3), Hex("40 1F 00"));
    QCOMPARE(int(quint8(block[140])), 0x34);
    QCOMPARE(int(quint8(block[211])), 0x24);
    QVERIFY(!hidden.UsesExtPin());
    QCOMPARE(hidden.GetTrigChannel(), -1);
    QVERIFY(hidden.GetChannelLabels().isEmpty());
    QCOMPARE(hidden.MDIOClause()->GetResourceValue(2), -1);
    // The clause has two resources, 0 for MDC and 1 for MDIO. Index 2 reads as -1, and setting it
    // must leave the other two alone.
    hidden.MDIOClause()->SetResourceValue(2, 9);
    QCOMPARE(hidden.MDIOClause()->GetResourceValue(0), mdc);
    QCOMPARE(hidden.MDIOClause()->GetResourceValue(1), mdio);
    // The boxes keep to the page's channels.
    QCOMPARE(shown.MdcBox()->value(), qBound(0, mdc, 63));
    QCOMPARE(shown.MdioBox()->value(), qBound(0, mdio, 63));
}

// Channels are taken in order, MDC first. Both lines are needed: with one channel or none, the
// default pair 0 and 1 is used and the single channel 7 is dropped.
void TestMDIOTrigger::defaultAndProtocolRecords_data()
{
    QTest::addColumn<QList<int>>("channels");
    QTest::addColumn<int>("mdc");
    QTest::addColumn<int>("mdio");
    QTest::newRow("channels 3 and 4") << QList<int>{3, 4} << 3 << 4;
    QTest::newRow("one channel: the defaults") << QList<int>{7} << 0 << 1;
    QTest::newRow("no channels: the defaults") << QList<int>{} << 0 << 1;
}

void TestMDIOTrigger::defaultAndProtocolRecords()
{
    QFETCH(QList<int>, channels);
    QFETCH(int, mdc);
    QFETCH(int, mdio);
    TrigRecord record = FreshRecord();
    MDIO_Trigger dialog(&record, 0, 16);
    TrigRecord made = FreshRecord(250000000);
    // A leftover byte far from the fields, to show that making the default record clears what was
    // there.
    Bytes(made)[900] = 0x11;
    dialog.MakeRateDefaultRecord(&made, 1);
    QCOMPARE(ReadU32(Bytes(made)), L::kHeadWord);
    // Both channel words are little-endian, 0 and 1. 40h is start of frame, and the zero after it
    // is a preamble of one bit, unlike the 32 that a dialog opens with on an unfilled record.
    QCOMPARE(RecordBytes(made, 328, 11).toHex(' '), Hex("00000000 01000000 40 00 00").toHex(' '));
    QCOMPARE(int(Bytes(made)[900]), 0);

    ProtocolTriggerRecord::Setup setup;
    for (int c : channels)
        setup.channels << quint16(c);
    // Starts without a sample rate, so the 200 MHz read at byte 232 has to come from the
    // conversion.
    TrigRecord converted = FreshRecord(0);
    dialog.FillFromProtocolSetting(&converted, setup);
    QCOMPARE(converted.CodeWord, quint16(101));
    QCOMPARE(int(ReadU32(Bytes(converted) + 328)), mdc);
    QCOMPARE(int(ReadU32(Bytes(converted) + 332)), mdio);
    QCOMPARE(RecordBytes(converted, 336, 3), Hex("40 00 00"));
    QCOMPARE(ReadU64(Bytes(converted) + 232), 200000000ull);
    QCOMPARE(RecordBytes(converted, 339, 72), QByteArray(72, '\0'));
    // Opened as filled: the converted record's own settings show.
    converted.Flags |= TrigRecord::kFilled;
    MDIO_Trigger opened(&converted, 0, 16);
    QCOMPARE(opened.MdcBox()->value(), mdc);
    QCOMPARE(opened.MdioBox()->value(), mdio);
    QVERIFY(opened.StartBox()->isChecked());
    QCOMPARE(opened.PreambleBox()->value(), 1);
    QCOMPARE(opened.ClockEdgeBox()->currentIndex(), 0);
}

// A mode outside 0-5 falls back to =. Of several OP bits the highest wins: 25h is Clause 45 with
// bits 0 and 2, so bit 2 stays and 24h is saved. The ST value in bit 4 counts only with bit 5 set,
// so 10h alone reads as any ST.
void TestMDIOTrigger::storedChoicesBeyondTheLists_data()
{
    QTest::addColumn<int>("modes"); // register mode at 112, PHY mode at 120
    QTest::addColumn<int>("stOp");  // entry byte 0
    QTest::addColumn<int>("shownPhy");
    QTest::addColumn<int>("shownReg");
    QTest::addColumn<int>("shownSt");
    QTest::addColumn<int>("shownOp");
    QTest::addColumn<int>("savedStOp");
    QTest::newRow("modes 6 and 9") << 0x0609 << 0x34 << 0 << 0 << 2 << 3 << 0x34;
    QTest::newRow("modes 255") << 0xFFFF << 0x00 << 0 << 0 << 0 << 0 << 0x00;
    QTest::newRow("in range and !=: kept") << 0x0401 << 0x01 << 1 << 4 << 0 << 1 << 0x01;
    QTest::newRow("every OP bit: the highest") << 0 << 0x0F << 0 << 0 << 0 << 4 << 0x08;
    QTest::newRow("Address and Read: Read") << 0 << 0x25 << 0 << 0 << 1 << 3 << 0x24;
    QTest::newRow("bits 6-7 set: cleared") << 0 << 0xC2 << 0 << 0 << 0 << 2 << 0x02;
    QTest::newRow("ST value without compare: any ST") << 0 << 0x10 << 0 << 0 << 0 << 0 << 0x00;
}

void TestMDIOTrigger::storedChoicesBeyondTheLists()
{
    QFETCH(int, modes);
    QFETCH(int, stOp);
    QFETCH(int, shownPhy);
    QFETCH(int, shownReg);
    QFETCH(int, shownSt);
    QFETCH(int, shownOp);
    QFETCH(int, savedStOp);
    TrigRecord record = FreshRecord();
    MDIOTriggerRecord::MakeRateDefaultRecord(record);
    record.SampleRate = kRate;
    record.Flags |= TrigRecord::kFilled;
    // Points into the record itself, so after OK the same pointer reads what the dialog stored.
    quint8 *b = Bytes(record);
    b[L::kRegModes + 2] = quint8(modes >> 8);
    b[L::kPhyModes + 2] = quint8(modes);
    b[L::Entry(2)] = quint8(stOp);
    // An address takes bits 0-4 and bit 7 is the compare flag, which leaves bits 5-6 of this byte
    // and 5-7 of the next without a meaning. The save has to drop them.
    b[L::Entry(2) + 1] = 0x65; // bits 5-6 set
    b[L::Entry(2) + 2] = 0xFF;
    const TrigRecord before = record;
    MDIO_Trigger dialog(&record, 0, 16);
    MDIO_TrigObjWidget *editor = dialog.MDIOClause()->Event(2)->Editor();
    QCOMPARE(editor->CompareBox(0)->currentIndex(), shownPhy);
    QCOMPARE(editor->CompareBox(1)->currentIndex(), shownReg);
    QCOMPARE(editor->StBox()->currentIndex(), shownSt);
    QCOMPARE(editor->OpBox()->currentIndex(), shownOp);
    // Kept as it was until OK.
    QVERIFY(std::memcmp(&record, &before, sizeof record) == 0);
    dialog.OkButton()->click();
    QCOMPARE(int(b[L::kPhyModes + 2]), shownPhy);
    QCOMPARE(int(b[L::kRegModes + 2]), shownReg);
    QCOMPARE(int(b[L::Entry(2)]), savedStOp);
    QCOMPARE(int(b[L::Entry(2) + 1] & 0x60), 0);
    QCOMPARE(int(b[L::Entry(2) + 2] & 0xE0), 0);
}

// Whatever the bytes are, opening must leave the record as it is and show values within the
// widgets' ranges, and OK must then write a record that keeps the format's rules.
void TestMDIOTrigger::recordsNoDialogWrote()
{
    QFETCH(int, fill);
    QFETCH(int, cut);
    TrigRecord record = ProtocolTriggerFixture::DamagedRecord(L::kTriggerType, kRate, fill, cut, 690);
    const TrigRecord before = record;
    MDIO_Trigger dialog(&record, 0, 16);
    QCOMPARE(dialog.BuildDeviceBlock().size(), 212);
    QVERIFY(std::memcmp(&record, &before, sizeof record) == 0);
    QVERIFY(dialog.MdcBox()->value() >= 0 && dialog.MdcBox()->value() <= 15);
    QVERIFY(dialog.MdioBox()->value() >= 0 && dialog.MdioBox()->value() <= 15);
    QVERIFY(dialog.PreambleBox()->value() >= 1 && dialog.PreambleBox()->value() <= 128);
    dialog.OkButton()->click();
    QCOMPARE(record.CodeWord, quint16(100));
    const quint8 *b = Bytes(record);
    // 96h is every bit except start, stop, TA error and clock edge (40h, 20h, 08h, 01h), so no
    // other bit may outlive the save. Byte 337 likewise keeps just its seven preamble bits.
    QCOMPARE(int(b[336] & 0x96), 0);
    QCOMPARE(int(b[337] & 0x80), 0);
    for (int i = 0; i < 8; ++i) {
        QVERIFY(b[L::kRegModes + i] <= 5);
        QVERIFY(b[L::kPhyModes + i] <= 5);
        const quint8 *e = b + L::Entry(i);
        // v & (v - 1) clears the lowest set bit. With 05h the result is 04h and the check fails;
        // with 24h it is 20h, which lies outside the four OP bits, so the check passes.
        QCOMPARE(int(e[0] & 0xC0), 0);
        // One OP bit at most.
        QVERIFY((e[0] & (e[0] - 1) & 0x0F) == 0);
        QCOMPARE(int(e[1] & 0x60), 0);
        QCOMPARE(int(e[2] & 0xE0), 0);
        QCOMPARE(int(e[3] & 0x60), 0);
        QCOMPARE(int(e[4] & 0xE0), 0);
    }
    QCOMPARE(dialog.BuildDeviceBlock().size(), 212);
}

// The Q_OBJECT class is defined in this .cpp, so the moc output has to be included here, after the
// class, for its meta-object to be built.
LUMIDEX_TEST_MAIN(TestMDIOTrigger)
#include "TestMDIOTrigger.moc"
