// The serial-flash trigger dialog and its event editor: the defaults and
// titles at the instrument's rates, OK and reopening (positions kept at
// rates whose periods are no whole picosecond), Cancel and the hidden
// rebuild, records of the earlier layout and records no dialog wrote, and
// the editor's rows: modes, widths, compare buttons, offsets and patterns.

#include "ProtocolTriggerFixture.h"
#include "TestSuites.h"

#include "app/kit/VxSpinBox.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/storage/sflash/core/SFlashTriggerLayout.h"
#include "trigger/storage/sflash/core/SFlashTriggerRecord.h"
#include "trigger/storage/sflash/ui/SFlash_ClauseStruct.h"
#include "trigger/storage/sflash/ui/SFlash_TrigObj.h"
#include "trigger/storage/sflash/ui/SFlash_TrigObjWidget.h"
#include "trigger/storage/sflash/ui/SFlash_Trigger.h"
#include "trigger/ui/cInputEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace L = SFlashTriggerLayout;
namespace R = SFlashTriggerRecord;
using ProtocolTriggerFixture::Image;
using ProtocolTriggerFixture::RecordBytes;

namespace {

constexpr int kChannels = 32;

TrigRecord FreshRecord(quint64 rate = 200000000)
{
    return ProtocolTriggerFixture::FreshRecord(L::kTriggerType, rate);
}

// The dialog works on the caller's record through a pointer, so the record has to outlive it. The
// tests declare the record first for that reason.
std::unique_ptr<SFlash_Trigger> Open(TrigRecord &record, int channels = kChannels)
{
    return std::make_unique<SFlash_Trigger>(&record, 0, channels);
}

// The editor belongs to the dialog given, so a test that opens a second dialog has to ask again.
// The cast holds because this dialog's clause is an SFlash_ClauseStruct.
SFlash_TrigObjWidget *Editor(SFlash_Trigger &dialog, int i)
{
    return static_cast<SFlash_ClauseStruct *>(dialog.Clause())->Event(i)->Editor();
}

// Decodes event i straight from the record, so that a test sees what OK stored and not what the
// editor still shows.
SFlashTriggerEvent Stored(const TrigRecord &record, int i)
{
    SFlashTriggerEvent e;
    e.Load(record, i);
    return e;
}

} // namespace

// Every test makes its own record and its own dialogs on it; the class holds no state, and the
// record is the only thing that passes from one dialog to the next.
class TestSFlashTrigger : public QObject
{
    Q_OBJECT

private slots:
    void defaultsAtRates_data();
    void defaultsAtRates();
    void okAndReopen_data();
    void okAndReopen();
    void unCheckedTshslStillStored();
    void cancelAndHiddenRebuild();
    void earlierLayoutConvertedOnOpening();
    void recordsNoDialogWrote_data();
    void recordsNoDialogWrote();
    void channelsClampedToThePage();

    void editorReset();
    void editorOctalCommand();
    void editorOctalData();
    void editorWidthAndCycles();
    void editorCompareButtons();
    void editorOffsetLabelsAndLimit();
    void editorPatternsStored();
};

void TestSFlashTrigger::defaultsAtRates_data()
{
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<int>("tclqv");
    QTest::addColumn<QString>("tclqvTitle");
    QTest::addColumn<QString>("tshslTitle");
    QTest::addColumn<QString>("glitchText");
    QTest::addColumn<qint32>("tclqvPs");
    // tCLQV is (position + 1) quarter periods. At 200 MHz a quarter is 1.25 ns, so position 6
    // gives 7 x 1.25 = 8.75 ns; position 5 would give 7.5 ns. In these rows the default is the
    // first step that reaches 8 ns. tSHSL at position 0 is one period, and the glitch width at
    // position 1 is two.
    QTest::newRow("200 MHz") << quint64(200000000) << 6 << "tCLQV >= 8.750ns" << "tSHSL >= 5ns"
                             << "Width < 10ns" << 8750;
    QTest::newRow("250 MHz") << quint64(250000000) << 7 << "tCLQV >= 8ns" << "tSHSL >= 4ns"
                             << "Width < 8ns" << 8000;
    // Times that are no whole picosecond are cut, not rounded: two periods of 3333.33 ps show as
    // 6.666ns, and ten quarter periods are stored as 8333 ps.
    QTest::newRow("300 MHz") << quint64(300000000) << 9 << "tCLQV >= 8.333ns" << "tSHSL >= 3.333ns"
                             << "Width < 6.666ns" << 8333;
    // 2 GHz counts tSHSL in 4 ns (250 MHz) and the glitch in 500 ps.
    QTest::newRow("2 GHz") << quint64(2000000000) << 7 << "tCLQV >= 8ns" << "tSHSL >= 4ns" << "Width < 1ns"
                           << 8000;
    // A rate of 0 has no period to count in; the dialog shows the same values as at 200 MHz.
    QTest::newRow("rate 0") << quint64(0) << 6 << "tCLQV >= 8.750ns" << "tSHSL >= 5ns" << "Width < 10ns" << 8750;
}

// A record no dialog filled opens with the Default settings.
void TestSFlashTrigger::defaultsAtRates()
{
    QFETCH(quint64, rate);
    QFETCH(int, tclqv);
    QFETCH(QString, tclqvTitle);
    QFETCH(QString, tshslTitle);
    QFETCH(QString, glitchText);
    QFETCH(qint32, tclqvPs);
    TrigRecord record = FreshRecord(rate);
    const QByteArray before = Image(record);
    auto dialog = Open(record);
    // Opening alone must not write to the record, although the dialog already shows defaults the
    // record doesn't hold.
    QCOMPARE(Image(record), before);
    QCOMPARE(dialog->ChannelBox(L::Cs)->value(), 0);
    QCOMPARE(dialog->ChannelBox(L::Sclk)->value(), 1);
    for (int k = L::Sio0; k <= L::Dqs; ++k)
        QCOMPARE(dialog->ChannelBox(k)->value(), k);
    // isHidden() is used because the dialog is never shown here: isVisible() would be false for
    // every box, hidden on purpose or not.
    QVERIFY(dialog->ChannelBox(L::Aux)->isHidden());
    QCOMPARE(dialog->TclqvSlider()->value(), tclqv);
    QCOMPARE(dialog->TshslSlider()->value(), 0);
    QVERIFY(dialog->TshslGroup()->isChecked());
    QCOMPARE(dialog->GlitchSlider()->value(), 1);
    QCOMPARE(dialog->TclqvGroup()->title(), tclqvTitle);
    QCOMPARE(dialog->TshslGroup()->title(), tshslTitle);
    QCOMPARE(dialog->GlitchLabel()->text(), glitchText);
    QCOMPARE(dialog->GlitchBox()->currentText(), QString("None"));
    QVERIFY(!dialog->GlitchLabel()->isEnabled());
    QVERIFY(!dialog->GlitchSlider()->isEnabled());
    QCOMPARE(dialog->GetDeviceBlockSize(), 484);
    QVERIFY(!dialog->UsesExtPin());
    QCOMPARE(dialog->GetTrigChannel(), 0);
    QVERIFY(dialog->GetChannelLabels().isEmpty());

    dialog->OkButton()->click();
    const quint8 *b = ClauseArea::Bytes(record);
    QCOMPARE(qint32(ClauseArea::ReadU32(b + L::kTclqvPs)), tclqvPs);
    QCOMPARE(record.CodeWord, L::kCodeWord);
    QVERIFY(record.Flags & TrigRecord::kFilled);
    QCOMPARE(int(b[L::kTimingBytes] & L::kTclqvCountBits), tclqv);
    // Counts are stored as position + 1: glitch position 1 gives 2 and tSHSL position 0 gives 1.
    // The glitch count is stored even though the filter is None and its slider is disabled.
    QCOMPARE(int(b[L::kTimingBytes + 1]), 2);
    QCOMPARE(int(b[L::kTimingBytes + 2]), 1);
    const QByteArray block = dialog->BuildDeviceBlock();
    // The end of the block is copied from the record: three timing bytes at 137, then the 344
    // bytes of entries from 140, which makes the 484 bytes of the whole block.
    QCOMPARE(block.mid(137, 3), RecordBytes(record, L::kTimingBytes, 3));
    QCOMPARE(block.mid(140), RecordBytes(record, L::kEntries, 344));
}

void TestSFlashTrigger::okAndReopen_data()
{
    // Periods of 3333.33 ps (300 MHz) and 416.67 ps (2.4 GHz) don't fit whole picoseconds, so a
    // position worked out again from a stored time could slip by one step. The rows include first
    // and high positions, where such a slip would show.
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<int>("tclqv");
    QTest::addColumn<int>("tshsl");
    QTest::addColumn<int>("glitch");
    QTest::addColumn<int>("glitchMode");
    QTest::newRow("200 MHz") << quint64(200000000) << 3 << 7 << 20 << 1;
    QTest::newRow("300 MHz") << quint64(300000000) << 11 << 31 << 126 << 3;
    QTest::newRow("2.4 GHz") << quint64(2400000000) << 14 << 5 << 99 << 2;
    QTest::newRow("2.4 GHz, first positions") << quint64(2400000000) << 0 << 0 << 0 << 1;
    QTest::newRow("400 MHz") << quint64(400000000) << 5 << 30 << 3 << 2;
}

// OK then reopening shows what was set, at every rate.
void TestSFlashTrigger::okAndReopen()
{
    QFETCH(quint64, rate);
    QFETCH(int, tclqv);
    QFETCH(int, tshsl);
    QFETCH(int, glitch);
    QFETCH(int, glitchMode);
    TrigRecord record = FreshRecord(rate);
    {
        // The inner scope destroys this dialog before the next one opens, so only the record can
        // carry the settings over.
        auto dialog = Open(record);
        dialog->TclqvSlider()->setValue(tclqv);
        dialog->TshslSlider()->setValue(tshsl);
        dialog->GlitchSlider()->setValue(glitch);
        dialog->GlitchBox()->setCurrentIndex(glitchMode);
        dialog->ChannelBox(L::Cs)->setValue(7);
        dialog->ChannelBox(L::Dqs)->setValue(30);
        dialog->OkButton()->click();
    }
    const quint8 *b = ClauseArea::Bytes(record);
    // The block carries the positions shown.
    QCOMPARE(int(b[L::kTimingBytes] & L::kTclqvCountBits), tclqv);
    // The glitch mode sits above the four bits of the tCLQV count in the same byte: mode 3 with
    // position 11 makes 3Bh.
    QCOMPARE(int(b[L::kTimingBytes] >> 4), glitchMode);
    QCOMPARE(int(b[L::kTimingBytes + 1]), glitch + 1);
    // The count stops at 31, so slider positions 30 and 31 both store 31. The reopened slider must
    // still show 31 in the 300 MHz row, which this byte alone can't provide.
    QCOMPARE(int(b[L::kTimingBytes + 2]), qMin(tshsl + 1, 31));
    const QByteArray saved = Image(record);
    auto reopened = Open(record);
    QCOMPARE(reopened->TclqvSlider()->value(), tclqv);
    QCOMPARE(reopened->TshslSlider()->value(), tshsl);
    QCOMPARE(reopened->GlitchSlider()->value(), glitch);
    QCOMPARE(reopened->GlitchBox()->currentIndex(), glitchMode);
    QCOMPARE(reopened->ChannelBox(L::Cs)->value(), 7);
    QCOMPARE(reopened->ChannelBox(L::Dqs)->value(), 30);
    // Every row picks a glitch mode other than None, so the slider has to come back enabled.
    QVERIFY(reopened->GlitchSlider()->isEnabled());
    // OK again stores the same bytes: nothing drifts.
    reopened->OkButton()->click();
    QCOMPARE(Image(record), saved);
}

void TestSFlashTrigger::unCheckedTshslStillStored()
{
    TrigRecord record = FreshRecord();
    auto dialog = Open(record);
    dialog->TshslSlider()->setValue(4);
    dialog->TshslGroup()->setChecked(false);
    dialog->UpdateTimingTexts();
    QVERIFY(!dialog->TshslSlider()->isEnabled());
    dialog->OkButton()->click();
    // Position 4 at 200 MHz is (4 + 1) x 5 ns = 25 ns, stored as 25000 ps although the group is
    // unchecked.
    QCOMPARE(ClauseArea::ReadU32(ClauseArea::Bytes(record) + L::kTshslPs), 25000u);
}

// Cancel leaves the caller's record byte for byte; the controller's hidden
// dialog (no channels, never shown) builds the shown dialog's block.
void TestSFlashTrigger::cancelAndHiddenRebuild()
{
    TrigRecord record = FreshRecord(300000000);
    {
        auto dialog = Open(record);
        Editor(*dialog, 0)->CmdModeBox()->setCurrentIndex(4);
        dialog->GlitchBox()->setCurrentIndex(2);
        dialog->OkButton()->click();
    }
    const QByteArray saved = Image(record);
    QByteArray shownBlock;
    {
        auto dialog = Open(record);
        // Taken before the edits below, so this is the block of the saved record, which the hidden
        // dialog has to reproduce.
        shownBlock = dialog->BuildDeviceBlock();
        dialog->TclqvSlider()->setValue(1);
        dialog->ChannelBox(L::Sio3)->setValue(20);
        Editor(*dialog, 0)->CmdModeBox()->setCurrentIndex(2);
        dialog->CancelButton()->click();
    }
    QCOMPARE(Image(record), saved);
    // A count of 0 channels must not pull the channel numbers down to 0, as a page with fewer
    // channels than the record asks for does; record and block stay the same.
    auto hidden = Open(record, 0);
    QCOMPARE(Image(record), saved);
    QCOMPARE(hidden->BuildDeviceBlock(), shownBlock);
    QCOMPARE(shownBlock.size(), 484);
}

// A record of the earlier layout is converted when a dialog is built on
// it, accepted or not, and carries code word 101 afterwards.
void TestSFlashTrigger::earlierLayoutConvertedOnOpening()
{
    TrigRecord record = FreshRecord();
    // The flag and the code word are set by hand. Without kFilled the dialog would treat the
    // record as one no dialog filled and show its defaults instead of these bytes.
    record.Flags |= TrigRecord::kFilled;
    record.CodeWord = L::kEarlierCodeWord;
    quint8 *b = ClauseArea::Bytes(record);
    quint8 *old = b + L::kEntries + 25; // event 1, 25-byte entries
    old[0] = 0x10;
    old[1] = 0x02;
    old[2] = 0x82;
    old[3] = 0x03;
    old[4] = 0xFF;
    // Positions count from the start of the event: 32 is 8 command bits plus 24 address bits,
    // matching the width of 24 set below. The 48 that follows adds 16 bits, which is two data
    // bytes.
    old[7] = 32;
    old[16] = 48; // two bytes after the address
    old[17] = 0xBB;
    // The earlier layout holds the data bytes last one first: BBh comes before AAh here, and after
    // the conversion AAh is byte 0.
    old[18] = 0xAA;
    old[21] = old[22] = 0xFF;
    b[231] = 0x02;
    b[L::kAddressWidths + 1] = 24;
    {
        auto dialog = Open(record);
        dialog->CancelButton()->click();
    }
    QCOMPARE(record.CodeWord, L::kCodeWord);
    const SFlashTriggerEvent e = Stored(record, 1);
    QCOMPARE(e.DataCount(), 2);
    QCOMPARE(int(e.dataValue[0]), 0xAA);
    QCOMPARE(int(e.dataValue[1]), 0xBB);
    // A second opening must find the current layout and change nothing; converting twice would
    // scramble the entry.
    const QByteArray converted = Image(record);
    auto again = Open(record);
    QCOMPARE(Image(record), converted);
    QCOMPARE(Editor(*again, 1)->DataEdit(0)->text(), QString("AAh"));
    QCOMPARE(Editor(*again, 1)->DataEdit(1)->text(), QString("BBh"));
}

void TestSFlashTrigger::recordsNoDialogWrote_data()
{
    ProtocolTriggerFixture::AddDamagedRecordRows();
    QTest::newRow("code 100, random") << -1 << TrigRecord::kSize;
}

// Damaged records open, show values inside the controls' ranges and store
// entries the instrument can read; nothing is stored before OK.
void TestSFlashTrigger::recordsNoDialogWrote()
{
    QFETCH(int, fill);
    QFETCH(int, cut);
    for (unsigned seed = 1; seed <= 5; ++seed) {
        TrigRecord record = ProtocolTriggerFixture::DamagedRecord(L::kTriggerType, 200000000, fill, cut, seed);
        // The row's tag chooses the code word, so a name starting with "code 100" is part of the
        // test data, and renaming the row would change what is tested.
        if (QByteArray(QTest::currentDataTag()).startsWith("code 100"))
            record.CodeWord = L::kEarlierCodeWord;
        else
            record.CodeWord = L::kCodeWord;
        const QByteArray before = Image(record);
        auto dialog = Open(record);
        // A converted record carries the current code word after opening too, so the code word
        // alone can't tell it apart. The second half of the condition leaves out records whose
        // bytes 2 and 3 changed on opening; the others must be untouched.
        if (record.CodeWord == L::kCodeWord && before.mid(2, 2) == Image(record).mid(2, 2))
            QCOMPARE(Image(record), before);
        // A combo box given an index outside its list ends up at -1 with nothing selected.
        QVERIFY(dialog->GlitchBox()->currentIndex() >= 0);
        for (int k = 0; k < 12; ++k)
            QVERIFY(dialog->ChannelBox(k)->value() < kChannels);
        dialog->OkButton()->click();
        for (int i = 0; i < 8; ++i) {
            const quint8 *entry = ClauseArea::Bytes(record) + L::Entry(i);
            // Each of these five-bit codes may have one bit set at most. code & (code - 1) clears
            // the lowest set bit, so 10h leaves 0 and passes, while 18h leaves 10h and fails; 0
            // passes as well.
            for (int code : {entry[0] >> 3, entry[1] & 0x1F, entry[2] & 0x1F})
                QCOMPARE(code & (code - 1), 0);
            QVERIFY(Stored(record, i).DataCount() <= 4);
        }
        QCOMPARE(dialog->BuildDeviceBlock().size(), 484);
    }
}

void TestSFlashTrigger::channelsClampedToThePage()
{
    TrigRecord record = FreshRecord();
    R::MakeBlankRecord(record);
    record.SampleRate = 200000000;
    // The words are written straight into the record, since a spin box would not accept them. On a
    // 16-channel page 500 is shown as 15 and -3 as 0, and OK then stores the clamped numbers.
    SetProtocolChannelWord(record, R::Layout(), L::Sio7, 500);
    SetProtocolChannelWord(record, R::Layout(), L::Cs, -3);
    auto dialog = Open(record, 16);
    QCOMPARE(dialog->ChannelBox(L::Sio7)->value(), 15);
    QCOMPARE(dialog->ChannelBox(L::Cs)->value(), 0);
    dialog->OkButton()->click();
    QCOMPARE(ProtocolChannelWord(record, R::Layout(), L::Sio7), 15);
    QCOMPARE(ProtocolChannelWord(record, R::Layout(), L::Cs), 0);
}

void TestSFlashTrigger::editorReset()
{
    TrigRecord record = FreshRecord();
    auto dialog = Open(record);
    SFlash_TrigObjWidget *editor = Editor(*dialog, 0);
    QCOMPARE(editor->CmdModeBox()->currentIndex(), 1);
    QCOMPARE(editor->CmdEdit(0)->text(), QString("XXh"));
    QCOMPARE(editor->CmdEdit(1)->text(), QString("XXh"));
    QVERIFY(!editor->CmdEdit(1)->isEnabled());
    QVERIFY(!editor->AddressWidgets()->isEnabled());
    // Button 2 stands for a 24-bit address, hence the six hex digits of the address edit below; in
    // later tests button 1 gives 16 bits and button 3 gives 32.
    QVERIFY(editor->WidthButton(2)->isChecked());
    QCOMPARE(editor->AddrEdit()->text(), QString("XXXXXXh"));
    QVERIFY(!editor->DataWidgets()->isEnabled());
    QVERIFY(editor->DataOutRadio()->isChecked());
    QCOMPARE(editor->CmdCycleLabel()->text(), QString("8 cycles"));
    QCOMPARE(editor->AddrCycleLabel()->text(), QString());
    QCOMPARE(editor->DataCycleLabel()->text(), QString());
    QCOMPARE(SFlash_TrigObjWidget::IconPath(editor->CompareButton(SFlash_TrigObjWidget::CommandRow)),
             QString(":/image/res/RVO_EQU.png"));
    QCOMPARE(editor->DataTitle()->palette().color(QPalette::Window), QColor(204, 255, 204));
    // The data mode is chosen first because the data widgets start disabled, and click() does
    // nothing on a disabled button. The title's colour follows the direction: light green for out,
    // light yellow for in.
    editor->DataModeBox()->setCurrentIndex(1);
    editor->DataInRadio()->click();
    QCOMPARE(editor->DataTitle()->palette().color(QPalette::Window), QColor(255, 255, 153));
}

void TestSFlashTrigger::editorOctalCommand()
{
    TrigRecord record = FreshRecord();
    auto dialog = Open(record);
    dialog->show();
    SFlash_TrigObjWidget *editor = Editor(*dialog, 0);
    editor->show();
    QVERIFY(editor->DdrModeBox()->isHidden());
    editor->CmdModeBox()->setCurrentIndex(4);
    QVERIFY(!editor->DdrModeBox()->isHidden());
    QVERIFY(!editor->MirrorBox()->isHidden());
    // Cycles are bits divided by lines: the 8 command bits take 8 cycles in the one-line mode of
    // editorReset() and a single one on eight lines.
    QCOMPARE(editor->CmdCycleLabel()->text(), QString("1 cycles"));
    editor->DdrModeBox()->setCurrentIndex(1);
    editor->MirrorBox()->click();
    dialog->OkButton()->click();
    QVERIFY(Stored(record, 0).cmdDtr);
    QVERIFY(Stored(record, 0).mirrorByte);

    auto second = Open(record);
    editor = Editor(*second, 0);
    QCOMPARE(editor->DdrModeBox()->currentIndex(), 1);
    QVERIFY(editor->MirrorBox()->isChecked());
    // Leaving octal: neither DTR nor the mirror byte is stored.
    editor->CmdModeBox()->setCurrentIndex(3);
    QVERIFY(editor->DdrModeBox()->isHidden());
    second->OkButton()->click();
    QVERIFY(!Stored(record, 0).cmdDtr);
    QVERIFY(!Stored(record, 0).mirrorByte);
    QCOMPARE(int(Stored(record, 0).cmdLineMode), 3);
}

void TestSFlashTrigger::editorOctalData()
{
    TrigRecord record = FreshRecord();
    auto dialog = Open(record);
    SFlash_TrigObjWidget *editor = Editor(*dialog, 0);
    editor->DataModeBox()->setCurrentIndex(4);
    // Choosing octal data ticks the fixed offset and locks the box, so the labels count from
    // offset 0 and OK stores the event as fixed.
    QVERIFY(editor->FixOffsetBox()->isChecked());
    QVERIFY(!editor->FixOffsetBox()->isEnabled());
    QCOMPARE(editor->DataLabel(0)->text(), QString("0"));
    QCOMPARE(editor->DataLabel(3)->text(), QString("3"));
    QCOMPARE(editor->DataCycleLabel()->text(), QString("8 I/O Data"));
    dialog->OkButton()->click();
    QVERIFY(Stored(record, 0).fixedOffset);
}

void TestSFlashTrigger::editorWidthAndCycles()
{
    TrigRecord record = FreshRecord();
    auto dialog = Open(record);
    SFlash_TrigObjWidget *editor = Editor(*dialog, 2);
    editor->AddrModeBox()->setCurrentIndex(3);
    editor->WidthButton(1)->click();
    QCOMPARE(editor->AddressWidth(), 16);
    QVERIFY(editor->WidthButton(1)->isChecked());
    QVERIFY(!editor->WidthButton(2)->isChecked());
    // Mode 3 uses four lines, so the 16 address bits take 4 cycles.
    QCOMPARE(editor->AddrCycleLabel()->text(), QString("4 cycles"));
    // The address edit takes 16 bits now: six digits are cut to four.
    editor->AddrEdit()->setText("12345Ah");
    dialog->OkButton()->click();
    const SFlashTriggerEvent e = Stored(record, 2);
    QCOMPARE(e.addrWidth, 16);
    QCOMPARE(e.addrMask, 0xFFFFu);
    // The end of the address is counted in cycles, not bits: 8 for the command on one line, then 4
    // for the address on four.
    QCOMPARE(int(ClauseArea::Bytes(record)[L::Entry(2) + L::kEntryAddrEnd]), 8 + 4);
}

void TestSFlashTrigger::editorCompareButtons()
{
    TrigRecord record = FreshRecord();
    auto dialog = Open(record);
    SFlash_TrigObjWidget *editor = Editor(*dialog, 0);
    QToolButton *command = editor->CompareButton(SFlash_TrigObjWidget::CommandRow);
    editor->CmdEdit(0)->setText("9Fh");
    command->click();
    QCOMPARE(SFlash_TrigObjWidget::IconPath(command), QString(":/image/res/RVO_NEQ.png"));
    QVERIFY(editor->CmdEdit(1)->isEnabled());
    QVERIFY(editor->CmdAndLabel()->isEnabled());
    editor->CmdEdit(1)->setText("05h");
    dialog->OkButton()->click();
    SFlashTriggerEvent e = Stored(record, 0);
    QVERIFY(e.cmdNotEqual);
    QCOMPARE(int(e.cmdValueB), 0x05);

    auto second = Open(record);
    // Both dialogs are alive here, so editor and command are fetched again; the old pointers would
    // still act on the first dialog.
    editor = Editor(*second, 0);
    QCOMPARE(editor->CmdEdit(1)->text(), QString("05h"));
    command = editor->CompareButton(SFlash_TrigObjWidget::CommandRow);
    command->click();
    QCOMPARE(SFlash_TrigObjWidget::IconPath(command), QString(":/image/res/RVO_EQU.png"));
    QVERIFY(!editor->CmdEdit(1)->isEnabled());
    second->OkButton()->click();
    e = Stored(record, 0);
    QVERIFY(!e.cmdNotEqual);
    // With the comparison back at equal, the second value and mask repeat the first, so the 05h
    // typed before doesn't stay behind in the entry.
    QCOMPARE(int(e.cmdValueB), 0x9F);
    QCOMPARE(int(e.cmdMaskB), 0xFF);
}

// The labels over the data edits follow the offset; the offset box stops
// where the match position would leave its byte.
void TestSFlashTrigger::editorOffsetLabelsAndLimit()
{
    TrigRecord record = FreshRecord();
    auto dialog = Open(record);
    SFlash_TrigObjWidget *editor = Editor(*dialog, 0);
    editor->DataModeBox()->setCurrentIndex(1);
    // With the fixed offset on, label k shows offset + k, so 5 gives 5 to 8. Switching it off
    // empties the labels, since no byte number is known then.
    editor->FixOffsetBox()->click();
    editor->OffsetBox()->setValue(5);
    QStringList labels;
    for (int k = 0; k < 4; ++k)
        labels << editor->DataLabel(k)->text();
    QCOMPARE(labels, QStringList({"5", "6", "7", "8"}));
    editor->FixOffsetBox()->click();
    QCOMPARE(editor->DataLabel(0)->text(), QString());

    editor->AddrModeBox()->setCurrentIndex(1);
    editor->WidthButton(3)->click();
    editor->DummyBox()->setValue(24);
    // The match position is 8 command + 32 address + 24 dummy + 32 data bits + 8 x offset, and has
    // to fit one byte. Offset 19 gives 96 + 152 = 248; offset 20 would give 256. A larger value
    // typed in is held at 19.
    QCOMPARE(editor->OffsetBox()->maximum(), 19);
    editor->OffsetBox()->setValue(60);
    QCOMPARE(editor->OffsetBox()->value(), 19);
    editor->DataEdit(0)->setText("12h");
    editor->DataEdit(1)->setText("34h");
    editor->DataEdit(2)->setText("56h");
    editor->DataEdit(3)->setText("78h");
    dialog->OkButton()->click();
    QCOMPARE(int(ClauseArea::Bytes(record)[L::Entry(0) + L::kEntryDataPos]), 8 * 19 + 32 + 24 + 8 + 32);
}

void TestSFlashTrigger::editorPatternsStored()
{
    TrigRecord record = FreshRecord();
    auto dialog = Open(record);
    SFlash_TrigObjWidget *editor = Editor(*dialog, 0);
    editor->DataModeBox()->setCurrentIndex(2);
    editor->DataEdit(0)->setText("A5h");
    editor->DataEdit(1)->setText("");
    editor->DataEdit(2)->setText("1X0Xb");
    editor->DataEdit(3)->setText("   ");
    dialog->OkButton()->click();
    const SFlashTriggerEvent e = Stored(record, 0);
    QCOMPARE(int(e.dataMask[0]), 0xFF);
    QCOMPARE(int(e.dataValue[0]), 0xA5);
    // Emptied: don't care, whatever its neighbours hold.
    QCOMPARE(int(e.dataMask[1]), 0);
    // A short binary term is placed right-aligned, the digits above it 0.
    QCOMPARE(int(e.dataMask[2]), 0xFA);
    // The digits stand for 00001X0X: the mask is 11111010 = FAh, and the value with its free bits
    // at 0 is 00001000 = 08h.
    QCOMPARE(int(e.dataValue[2]), 0x08);
    QCOMPARE(int(e.dataMask[3]), 0);
    // The count runs up to the last byte that has a pattern, so the emptied byte 1 is included and
    // the blank byte 3 is not.
    QCOMPARE(e.DataCount(), 3);
    auto again = Open(record);
    QCOMPARE(Editor(*again, 0)->DataEdit(1)->text(), QString("XXh"));
    // The low four bits mix fixed and free ones, which no single hex digit can show, so the
    // pattern comes back in binary with all eight digits.
    QCOMPARE(Editor(*again, 0)->DataEdit(2)->text(), QString("00001X0Xb"));
}

LUMIDEX_TEST_MAIN(TestSFlashTrigger)
#include "TestSFlashTrigger.moc"
