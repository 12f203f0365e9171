// The NAND trigger dialog and its editors: what a zero record opens with
// and stores, the event editor's texts into the entry, its condition and
// offset labels, the channel rows and mapping, the busy command and busy
// time dialogs, the import of a NAND decode label's settings, and stored
// records no dialog of ours wrote.

#include "FakeLaLabels.h"
#include "ModalDriver.h"
#include "ProtocolTriggerFixture.h"
#include "TestSuites.h"

#include "app/kit/VxSpinBox.h"
#include "app/kit/cEditValueChecker.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/storage/nand/core/NANDTriggerLayout.h"
#include "trigger/storage/nand/core/NANDTriggerRecord.h"
#include "trigger/storage/nand/ui/NAND_BusyTimeDlg.h"
#include "trigger/storage/nand/ui/NAND_ChSetting.h"
#include "trigger/storage/nand/ui/NAND_ClauseStruct.h"
#include "trigger/storage/nand/ui/NAND_CmdBusyDlg.h"
#include "trigger/storage/nand/ui/NAND_TrigObj.h"
#include "trigger/storage/nand/ui/NAND_TrigObjWidget.h"
#include "trigger/storage/nand/ui/NAND_Trigger.h"
#include "trigger/storage/nand/ui/Sub_NAND_BusyTimeWidget.h"
#include "trigger/ui/GetDecoderSettingDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include <cstring>
#include <memory>

using namespace ClauseArea;
namespace L = NANDTriggerLayout;
using ProtocolTriggerFixture::Hex;
using ProtocolTriggerFixture::Image;
using ProtocolTriggerFixture::RecordBytes;

namespace {

// One sample at 200 MHz lasts 5,000 ps. The expected tREA byte in decoderImport depends on it, so
// a new rate changes that number too.
constexpr quint64 kRate = 200000000;

TrigRecord FreshRecord(quint64 rate = kRate)
{
    return ProtocolTriggerFixture::FreshRecord(L::kTriggerType, rate);
}

// The dialog keeps working on the caller's record until OK, so declare the record before the
// dialog and let it live longer. The parent is null, which leaves the unique_ptr as the owner.
std::unique_ptr<NAND_Trigger> Open(TrigRecord &record, int channels = 32)
{
    return std::make_unique<NAND_Trigger>(&record, 0, channels, nullptr);
}

// The pointer is borrowed from the dialog's event object. Callers must not delete it or use it
// after the dialog is gone.
NAND_TrigObjWidget *Editor(NAND_Trigger &dialog, int i = 0)
{
    return dialog.NANDClause()->Event(i)->Editor();
}

// Default's one state holds event 0.
void UseEvent0(NAND_Trigger &dialog)
{
    // QCOMPARE returns from this helper alone. A failure here is recorded, but the calling test
    // function carries on with its next line.
    QCOMPARE(dialog.EventsInUse(), 1);
}

// The data rows fill this struct by position and leave off the tail, so the order of the members
// matters and a new one belongs at the end. An X digit means "not compared". The second limits
// start at their largest value instead.
struct EditorTexts
{
    QString command = "XXh";
    int condition = 0;
    bool fourByte = false;
    QString row1 = "XXXXXXh";
    QString row2 = "FFFFFFh";
    bool column = false;
    QString col1 = "XXXXh";
    QString col2 = "FFFFh";
    bool data = false;
    int offset = 0;
    QStringList bytes = {"XXh", "XXh", "XXh", "XXh"};
};

// The row width is chosen before the row texts go in, because the width decides which row values
// the checker accepts.
void Fill(NAND_TrigObjWidget *editor, const EditorTexts &t)
{
    editor->CommandEdit()->setText(t.command);
    editor->ConditionBox()->setCurrentIndex(t.condition);
    (t.fourByte ? editor->FourByteRadio() : editor->ThreeByteRadio())->setChecked(true);
    editor->RowEdit(0)->setText(t.row1);
    editor->RowEdit(1)->setText(t.row2);
    editor->ColumnCheck()->setChecked(t.column);
    editor->ColumnEdit(0)->setText(t.col1);
    editor->ColumnEdit(1)->setText(t.col2);
    editor->DataGroup()->setChecked(t.data);
    editor->OffsetSlider()->setValue(t.offset);
    // QStringList::value gives an empty string past the end, so a list shorter than four empties
    // the remaining data editors instead of failing.
    for (int k = 0; k < 4; ++k)
        editor->DataEdit(k)->setText(t.bytes.value(k));
    // Setting widgets from code does not emit clicked(), so the display is refreshed by hand once
    // all the fields are in.
    editor->SetUIDisplay();
}

// The checker reports its verdict through the text colour, so the tests read the palette to learn
// whether a text was accepted.
QColor TextColour(const QLineEdit *edit)
{
    return edit->palette().color(QPalette::Text);
}

// A label of the page: decode labels carry their decoder's setting.
void AddLabel(FakeLaLabels &labels, const QString &name, int kind, const QString &decoder, const QByteArray &setting)
{
    FakeLaLabels::Label label;
    label.name = name;
    label.kind = kind;
    label.decoder = decoder;
    label.setting = setting;
    labels.labels.append(label);
}

// A NAND decoder setting: CLE..R/B# on 20-25, DQS 26, I/O j on 40 + j,
// x16, I/O lines not consecutive, reverse DQS.
QByteArray DecoderSetting(int base = 20)
{
    QByteArray s(1952, '\0');
    quint8 *b = reinterpret_cast<quint8 *>(s.data());
    WriteU32(b, 1952);
    // Bit 0 of byte 404 must be set for the import to accept the setting. A row of
    // decoderImport_data clears it to get a refusal.
    b[404] = 1;
    for (int k = 0; k < 6; ++k)
        WriteU32(b + 440 + 4 * k, quint32(base + k));
    WriteU32(b + 520, quint32(base + 6));
    // The sixteen I/O channels sit in two separate tables of eight: 0-7 at 408-439, right before
    // the control lines at 440, and 8-15 at 488-519, right before DQS at 520.
    for (int j = 0; j < 8; ++j) {
        WriteU32(b + 408 + 4 * j, quint32(base + 20 + j));
        WriteU32(b + 488 + 4 * j, quint32(base + 28 + j));
    }
    // These flag bits fill the words at 1692 and 1696. The second word ends at byte 1699, so a
    // setting needs at least 1,700 bytes to hold them all.
    WriteU32(b + 1692, 1u << 31);
    WriteU32(b + 1696, (1u << 11) | (1u << 26));
    return s;
}

} // namespace

// QTest::addColumn and QFETCH carry the struct inside a QVariant, which needs this declaration. It
// has to stand at global scope, after the complete type and before its first use.
Q_DECLARE_METATYPE(EditorTexts)

class TestNANDTrigger : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order declared here. A slot named like a test plus
    // "_data" supplies that test's rows, so the two must be renamed together.
    void zeroRecordOpensWithDefaultsAndStores();
    void defaultRecordOpensWithoutDqs();
    void editorTextsIntoTheEntry_data();
    void editorTextsIntoTheEntry();
    void editorReopensWhatItStored();
    void editorLabels_data();
    void editorLabels();
    void rowWidthReregistersTheChecker();
    void channelRowsAndLabels();
    void userDefinedMapping();
    void channelMappingDialog();
    void busyCommandDialog();
    void busyTimeDialog();
    void busyDialogsFromTheTrigger();
    void decoderImport_data();
    void decoderImport();
    void decoderImportThroughThePicker();
    void damagedRecordsOpen_data() { ProtocolTriggerFixture::AddDamagedRecordRows(); }
    void damagedRecordsOpen();
};

void TestNANDTrigger::zeroRecordOpensWithDefaultsAndStores()
{
    TrigRecord record = FreshRecord();
    // The image is taken before the dialog opens. Comparing it again below proves that opening,
    // with all its defaults, writes nothing into the record.
    const QByteArray before = Image(record);
    auto dialog = Open(record);
    // A zero record opens with the defaults; bit 2 of 488 clear reads as
    // DQS used, which Default leaves.
    QCOMPARE(dialog->ChannelBox(L::CLE)->value(), 8);
    QCOMPARE(dialog->ChannelBox(L::WE)->value(), 10);
    QCOMPARE(dialog->ChannelBox(L::RE)->value(), 11);
    QCOMPARE(dialog->ChannelBox(L::RB)->value(), 12);
    QCOMPARE(dialog->ChannelBox(L::CE)->value(), 13);
    QCOMPARE(dialog->ChannelBox(L::DQS)->value(), 14);
    QCOMPARE(dialog->ChannelBox(L::IO0)->value(), 0);
    QVERIFY(dialog->X8Radio()->isChecked() && dialog->QuickSetRadio()->isChecked());
    QVERIFY(dialog->RbCheck()->isChecked() && dialog->BusyCmdCheck()->isChecked());
    QVERIFY(dialog->DqsCheck()->isChecked());
    QCOMPARE(dialog->ReLabel()->text(), QString("RE# (W/R#)"));
    QCOMPARE(dialog->TreaGroup()->title(), QString("tREA >= 0ps"));
    QVERIFY(dialog->AdvButton());
    QCOMPARE(Image(record), before);

    // From here on the record holds what OK saved, and the checks read its bytes directly.
    dialog->OkButton()->click();
    const quint8 *b = Bytes(record);
    QCOMPARE(record.CodeWord, quint16(100));
    QVERIFY(record.Flags & TrigRecord::kFilled);
    QCOMPARE(int(b[L::kOptions]), 0x09);
    QCOMPARE(RecordBytes(record, L::kTreaByte, 2), QByteArray(2, '\0'));
    // Eight bytes are stored for four commands: 70, FF, 78 and 7B. The slots after the last
    // command repeat it, hence the run of 7B.
    QCOMPARE(RecordBytes(record, L::kBusySent, 8), Hex("70 FF 78 7B 7B 7B 7B 7B"));
    QCOMPARE(RecordBytes(record, L::kBusyList, 8), Hex("70 FF 78 7B 7B 7B 7B 7B"));
    // Bits 0 and 1 are 01 here. busyDialogsFromTheTrigger ticks the busy time check box and then
    // finds 11, so bit 1 follows that box, which starts unticked.
    QCOMPARE(int(b[L::kSwitches]), 0x0D);
    QCOMPARE(int(b[L::kModeByte]), 0x10);
    QCOMPARE(ReadU32(b + 548), 0xFFFF0000u);
    QCOMPARE(ReadU32(b + 554), 0xFFFF0000u);
    QCOMPARE(ReadU16(b + 560), quint16(0x7FFF));
    QCOMPARE(ReadU64(b + kSecondRate), kRate);
    // Channels: the control lines, then I/O 0-15 consecutive from 0.
    QCOMPARE(int(ReadU32(b + 328 + 4 * L::RE)), 11);
    QCOMPARE(int(ReadU32(b + 356 + 4 * 15)), 15);
    QCOMPARE(record.TrigPosition, qint64(25));
    // What the save does not write is 0.
    for (int i = 827; i < TrigRecord::kSize; ++i)
        QVERIFY2(b[i] == 0, qPrintable(QString::number(i)));
    // The block carries the protocol bytes and the entries as stored.
    const QByteArray block = dialog->BuildDeviceBlock();
    QCOMPARE(block.size(), 476);
    QCOMPARE(block.mid(137, 75), RecordBytes(record, 488, 75));
    QCOMPARE(block.mid(212), RecordBytes(record, 563, 264));
    QCOMPARE(int(quint8(block[8 + L::RE])), 11);
}

void TestNANDTrigger::defaultRecordOpensWithoutDqs()
{
    TrigRecord record = FreshRecord();
    // The list gives the control lines first and I/O 0 last, so CLE opens on 1 and I/O 0 on 20.
    // None of these equal the dialog's own defaults (8 and 0), which shows that the record was
    // read.
    NANDTriggerRecord::MakeDefaultRecord(record, {1, 2, 3, 4, 5, 6, 7, 20}, 8);
    // OK sets the same flag when it saves, so the record looks like one that was stored before.
    record.Flags |= TrigRecord::kFilled;
    auto dialog = Open(record);
    QVERIFY(!dialog->DqsCheck()->isChecked());
    QVERIFY(!dialog->TdqsqGroup()->isEnabled());
    QCOMPARE(dialog->ReLabel()->text(), QString("RE#"));
    QCOMPARE(dialog->Data0Label()->text(), QString("I/O0 (LSB)"));
    QCOMPARE(dialog->ChannelBox(L::CLE)->value(), 1);
    QCOMPARE(dialog->ChannelBox(L::IO0)->value(), 20);
    // Default keeps the DQS check box as it stands.
    dialog->DefaultButton()->click();
    QVERIFY(!dialog->DqsCheck()->isChecked());
}

void TestNANDTrigger::editorTextsIntoTheEntry_data()
{
    QTest::addColumn<EditorTexts>("texts");
    // In these rows bytes 5-7 hold the row address, low byte first, and byte 8 is the command's
    // mask. Bytes 12-14 are the row's mask for a single address, but the second limit for a range.
    // Byte 0 carries 0x20 when a command is given and 0x04 when a row is.
    QTest::addColumn<QByteArray>("entry"); // bytes 0-16

    // A reset editor: nothing compared, the column on (its mask 0).
    QTest::newRow("reset editor") << EditorTexts{"XXh", 0, false, "XXXXXXh", "FFFFFFh", true}
                                  << Hex("00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    // 012345h is stored as 45 23 01 with the mask FF FF FF. The command 00h is a real value to
    // compare, unlike XXh, so its mask is FF although the value byte is 0.
    QTest::newRow(">= 012345h") << EditorTexts{"00h", 2, false, "012345h"}
                                << Hex("24 00 00 00 00 45 23 01 FF 00 00 00 FF FF FF 00 00");
    // The digits a text does not reach are 0, that is given.
    QTest::newRow("row 1Xh") << EditorTexts{"XXh", 0, false, "1Xh"}
                             << Hex("04 00 00 00 00 10 00 00 00 00 00 00 F0 FF FF 00 00");
    // With two limits no mask is left for the row: 000100h is stored as 00 01 00 in bytes 5-7 and
    // 000200h as 00 02 00 in bytes 12-14. The column's upper limit FFFFh fills bytes 10 and 11.
    QTest::newRow("in range with the column")
        << EditorTexts{"60h", 4, false, "000100h", "000200h", true, "0000h", "FFFFh"}
        << Hex("26 60 00 00 00 00 01 00 FF 00 FF FF 00 02 00 00 00");
    // An emptied second data byte stores value 0 and mask 0.
    QTest::newRow("data at an offset, second byte emptied")
        << EditorTexts{"XXh", 0, false, "XXXXXXh", "FFFFFFh", false, "XXXXh", "FFFFh", true, 10, {"5Ah", "", "XXh", "XXh"}}
        << Hex("00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 40 0B");
    // The reader takes 79 characters: a decimal number past 32 bits.
    QTest::newRow("200-character row text")
        << EditorTexts{"XXh", 0, false, QString(199, QLatin1Char('1')) + "h"}
        << Hex("04 00 00 00 00 FF FF FF 00 00 00 00 FF FF FF 00 00");
}

// Each row goes through the whole path: texts into the editor of event 0, OK on the dialog, then
// the first 17 bytes of the stored entry. Comparing hex strings makes a failure readable byte by
// byte.
void TestNANDTrigger::editorTextsIntoTheEntry()
{
    QFETCH(EditorTexts, texts);
    QFETCH(QByteArray, entry);
    TrigRecord record = FreshRecord();
    auto dialog = Open(record);
    UseEvent0(*dialog);
    Fill(Editor(*dialog), texts);
    dialog->OkButton()->click();
    QCOMPARE(RecordBytes(record, L::Entry(0), 17).toHex(' '), entry.toHex(' '));
    QCOMPARE(int(Bytes(record)[kEventEnable] & 1), 1);
}

void TestNANDTrigger::editorReopensWhatItStored()
{
    TrigRecord record = FreshRecord();
    {
        // The inner scope destroys the first dialog before the second one opens, so whatever the
        // second shows can have come from the record alone.
        auto dialog = Open(record);
        UseEvent0(*dialog);
        // The values differ from the defaults in each group: four-byte rows, a range condition, an
        // offset, and a data byte with one X digit. The 5Xh shows that the mask is kept per hex
        // digit and not per byte.
        Fill(Editor(*dialog), EditorTexts{"30h", 5, true, "00010000h", "00020000h", true, "0100h", "0200h", true, 7,
                                          {"A5h", "XXh", "5Xh", "XXh"}});
        dialog->OkButton()->click();
    }
    const QByteArray saved = Image(record);
    auto dialog = Open(record);
    NAND_TrigObjWidget *editor = Editor(*dialog);
    QCOMPARE(editor->CommandEdit()->text(), QString("30h"));
    QCOMPARE(editor->ConditionBox()->currentIndex(), 5);
    QVERIFY(editor->FourByteRadio()->isChecked());
    QCOMPARE(editor->RowEdit(0)->text(), QString("00010000h"));
    QCOMPARE(editor->RowEdit(1)->text(), QString("00020000h"));
    QCOMPARE(editor->ColumnEdit(0)->text(), QString("0100h"));
    QCOMPARE(editor->ColumnEdit(1)->text(), QString("0200h"));
    QVERIFY(editor->DataGroup()->isChecked());
    QCOMPARE(editor->OffsetSlider()->value(), 7);
    QCOMPARE(editor->DataEdit(0)->text(), QString("A5h"));
    QCOMPARE(editor->DataEdit(2)->text(), QString("5Xh"));
    QCOMPARE(editor->DataEdit(3)->text(), QString("XXh"));
    // A second OK stores the same bytes.
    dialog->OkButton()->click();
    QCOMPARE(Image(record), saved);
}

void TestNANDTrigger::editorLabels_data()
{
    QTest::addColumn<int>("condition");
    QTest::addColumn<bool>("lead");
    QTest::addColumn<QString>("mid");
    QTest::addColumn<bool>("second");

    // The rows cover both sides of the switch between one address and two. Indexes 0 and 3 show a
    // single limit, while 4 and 5 show the second row and column editors. Index 5 also needs the
    // label in front of the first limit.
    QTest::newRow("=") << 0 << false << QString() << false;
    QTest::newRow("<=") << 3 << false << QString() << false;
    QTest::newRow("In Range") << 4 << false << "<= A <=" << true;
    QTest::newRow("Out Range") << 5 << true << "or A >" << true;
}

void TestNANDTrigger::editorLabels()
{
    QFETCH(int, condition);
    QFETCH(bool, lead);
    QFETCH(QString, mid);
    QFETCH(bool, second);
    NAND_TrigObj object(0, 0);
    NAND_TrigObjWidget *editor = object.Editor();
    // isVisible() is false for a child of a window that was not shown, so without this call the
    // visibility checks for shown labels would fail.
    editor->show();
    QCOMPARE(editor->ConditionBox()->itemText(4), QString("Address In Range"));
    editor->ConditionBox()->setCurrentIndex(condition);
    QCOMPARE(editor->LeadLabel()->isVisible(), lead);
    QCOMPARE(editor->MidLabel()->text(), mid);
    QCOMPARE(editor->MidLabel()->isVisible(), !mid.isEmpty());
    QCOMPARE(editor->RowEdit(1)->isVisible(), second);
    QCOMPARE(editor->ColumnEdit(1)->isVisible(), second);
    // The offset labels: the four positions, shown while data compare is on.
    editor->DataGroup()->setChecked(true);
    // The offset is the position of the first data byte, and the four labels count up from it: 10,
    // 11, 12, 13.
    editor->OffsetSlider()->setValue(10);
    editor->SetUIDisplay();
    QCOMPARE(editor->OffsetLabel(0)->text(), QString("10"));
    QCOMPARE(editor->OffsetLabel(3)->text(), QString("13"));
    QVERIFY(editor->OffsetLabel(3)->isVisible());
    editor->DataGroup()->setChecked(false);
    editor->SetUIDisplay();
    QVERIFY(!editor->OffsetLabel(0)->isVisible());
}

void TestNANDTrigger::rowWidthReregistersTheChecker()
{
    NAND_TrigObj object(0, 0);
    NAND_TrigObjWidget *editor = object.Editor();
    // 1FFFFFFFh has eight digits, more than the three bytes a row takes at first, so it is marked
    // invalid.
    editor->RowEdit(0)->setText("1FFFFFFFh");
    QCOMPARE(TextColour(editor->RowEdit(0)), cEditValueChecker::InvalidColor());
    // The text is not touched between the two colour checks. It can turn valid because the click
    // sets the four-byte limit and has the present text judged again.
    editor->FourByteRadio()->click();
    QCOMPARE(TextColour(editor->RowEdit(0)), cEditValueChecker::ValidColor());
    editor->RowEdit(0)->setText("FFFFFFh");
    QCOMPARE(TextColour(editor->RowEdit(0)), cEditValueChecker::ValidColor());
    // Nine digits go past 32 bits, so this is too large even for a four-byte row.
    editor->RowEdit(0)->setText("123456789h");
    QCOMPARE(TextColour(editor->RowEdit(0)), cEditValueChecker::InvalidColor());
}

void TestNANDTrigger::channelRowsAndLabels()
{
    TrigRecord record = FreshRecord();
    auto dialog = Open(record, 32);
    dialog->show();
    // 32 channels: I/O 0 reaches 16 on x16, 24 on x8.
    dialog->X16Radio()->click();
    QCOMPARE(dialog->ChannelBox(L::IO0)->maximum(), 16);
    dialog->X8Radio()->click();
    QCOMPARE(dialog->ChannelBox(L::IO0)->maximum(), 24);
    QCOMPARE(dialog->ChannelBox(L::CLE)->maximum(), 31);
    dialog->DqsCheck()->click();
    QVERIFY(!dialog->DqsCheck()->isChecked());
    QCOMPARE(dialog->WeLabel()->text(), QString("WE#"));
    QVERIFY(!dialog->StartupGroup()->isEnabled() && !dialog->RevDqsCheck()->isEnabled());
    QVERIFY(!dialog->ChannelBox(L::DQS)->isEnabled());
    dialog->DqsCheck()->click();
    QCOMPARE(dialog->WeLabel()->text(), QString("WE# (CLK)"));
    QCOMPARE(dialog->Data0Label()->text(), QString("DQ0 (LSB)"));
    QVERIFY(dialog->StartupGroup()->isEnabled());
    dialog->RbCheck()->click();
    QVERIFY(!dialog->ChannelBox(L::RB)->isEnabled());
    QVERIFY(!dialog->BusyTimeButton()->isEnabled());
    // R/B# is still unticked at this point, so ticking busy time is enough to enable its button.
    dialog->BusyTimeCheck()->click();
    QVERIFY(dialog->BusyTimeButton()->isEnabled());
    // Slider 55: 5,500 ps, shown as the title.
    dialog->TreaSlider()->setValue(55);
    QCOMPARE(dialog->TreaGroup()->title(), QString("tREA >= 5.5ns"));
    // 20 is chosen because it lies between the x16 maximum of 16 and the x8 maximum of 24.
    dialog->ChannelBox(L::IO0)->setValue(20);
    dialog->OkButton()->click();
    QCOMPARE(ReadU32(Bytes(record) + L::kTreaPs), 5500u);
    QCOMPARE(int(ReadU32(Bytes(record) + 356)), 20);
    // A stored x8 setup with I/O 0 on 20 shows 20.
    auto reopened = Open(record, 32);
    QCOMPARE(reopened->ChannelBox(L::IO0)->value(), 20);
    QCOMPARE(reopened->TreaSlider()->value(), 55);
}

void TestNANDTrigger::userDefinedMapping()
{
    TrigRecord record = FreshRecord();
    auto dialog = Open(record, 64);
    dialog->ChannelBox(L::IO0)->setValue(30);
    // From quick setup the channel dialog opens on I/O 0 + j; cancelled,
    // User Defined stays with those channels.
    QVector<int> shown;
    // The handler must be registered before the click, because the modal dialog runs inside it and
    // the click does not return until the dialog closes. The captured list is therefore filled by
    // the time the next line reads it.
    onNextModalOf<NAND_ChSetting>([&shown](NAND_ChSetting *d) {
        for (int j = 0; j < 16; ++j)
            shown << d->Box(j)->value();
        d->on_bnCancel_clicked();
    });
    dialog->UserDefRadio()->click();
    QCOMPARE(shown.value(0), 30);
    QCOMPARE(shown.value(15), 45);
    QVERIFY(dialog->UserDefRadio()->isChecked());
    QVERIFY(!dialog->QuickSetup());
    QVERIFY(dialog->UserDefButton()->isEnabled());
    QVERIFY(!dialog->ChannelBox(L::IO0)->isEnabled());
    // The "..." button: row 3 moved to channel 2, accepted.
    onNextModalOf<NAND_ChSetting>([](NAND_ChSetting *d) {
        d->Box(3)->setValue(2);
        d->on_bnOK_clicked();
    });
    dialog->UserDefButton()->click();
    QCOMPARE(int(dialog->IoChannels()[3]), 2);
    dialog->OkButton()->click();
    const quint8 *b = Bytes(record);
    QCOMPARE(int(ReadU32(b + 356 + 4 * 3)), 2);
    QCOMPARE(int(ReadU32(b + 356 + 4 * 4)), 34);
    // The quick setup bit must be clear. It tells the next opening to take all sixteen stored
    // channels instead of counting up from I/O 0.
    QCOMPARE(int(b[L::kSwitches] & L::kSwitchQuickSetup), 0);
    auto reopened = Open(record, 64);
    QVERIFY(reopened->UserDefRadio()->isChecked());
    QCOMPARE(int(reopened->IoChannels()[3]), 2);
}

void TestNANDTrigger::channelMappingDialog()
{
    NAND_ChSetting x8(12, false, false, true, nullptr);
    QCOMPARE(x8.windowTitle(), QString("I/O Channel Settings"));
    QCOMPARE(x8.Caption(9)->text(), QString("I/O9"));
    QVERIFY(!x8.Box(8)->isEnabled() && x8.Box(7)->isEnabled());
    // Channel() reads -1 until OK copies the boxes into the result, so a caller must accept the
    // dialog before it uses the channels.
    QCOMPARE(x8.Channel(0), -1);
    // Fewer than 16 channels: Default gives count − 1 to the later rows.
    x8.on_bnDefault_clicked();
    // The last argument says whether the following rows count up from this one. Here it is false,
    // so row 2 alone changes: 40 is cut to 11, the highest of 12 channels.
    x8.SetChannel(40, 2, false); // clamped by the box
    x8.on_bnOK_clicked();
    QCOMPARE(x8.Channel(0), 0);
    QCOMPARE(x8.Channel(2), 11);
    QCOMPARE(x8.Channel(11), 11);
    // OK stores the rows that x8 disables as well, so row 15 has a valid channel too.
    QCOMPARE(x8.Channel(15), 11);
    NAND_ChSetting dq(64, true, true, false, nullptr);
    QCOMPARE(dq.Caption(0)->text(), QString("DQ0"));
    QVERIFY(dq.Box(15)->isEnabled());
    // With the last argument true, the rows count up from row 0, so row 15 gets 5 + 15 = 20.
    dq.SetChannel(5, 0, true);
    dq.on_bnOK_clicked();
    QCOMPARE(dq.Channel(15), 20);
}

void TestNANDTrigger::busyCommandDialog()
{
    const quint8 commands[8] = {0x70, 0xFF, 0x78, 0x7B, 0x7B, 0x7B, 0x11, 0x22};
    // Slots 3-5 hold 7B but are not enabled, so they open as XXh: the flag decides what is shown
    // and not the value.
    const quint8 enabled[8] = {1, 1, 1, 0, 0, 0, 1, 1};
    NAND_CmdBusyDlg dialog(commands, enabled, nullptr);
    QCOMPARE(dialog.windowTitle(), QString("Busy Command Settings"));
    QCOMPARE(dialog.EntryEdit(0)->text(), QString("70h"));
    QCOMPARE(dialog.EntryEdit(3)->text(), QString("XXh"));
    QCOMPARE(dialog.EntryEdit(6)->text(), QString("11h"));
    QCOMPARE(dialog.EntryEdit(6)->objectName(), QString("edData_6"));
    // An X digit is stored as 0, so 7Xh becomes 70 and stays enabled. An emptied text and XXh both
    // disable their slot and set its command to 0.
    dialog.EntryEdit(7)->setText("7Xh");
    dialog.EntryEdit(1)->setText("");
    dialog.EntryEdit(2)->setText("XXh");
    dialog.on_bnOK_clicked();
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(dialog.Commands()), 8).toHex(' '),
             Hex("70 00 00 00 00 00 11 70").toHex(' '));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(dialog.Enabled()), 8).toHex(' '),
             Hex("01 00 00 00 00 00 01 01").toHex(' '));
    // Default enables the first four commands and leaves slot 4 as XXh, whatever was typed before.
    dialog.on_bnDefault_clicked();
    QCOMPARE(dialog.EntryEdit(3)->text(), QString("7Bh"));
    QCOMPARE(dialog.EntryEdit(4)->text(), QString("XXh"));
}

void TestNANDTrigger::busyTimeDialog()
{
    NAND_BusyTimeDlg dialog(300000000, 6, nullptr);
    QCOMPARE(dialog.windowTitle(), QString("Busy Time Settings"));
    QCOMPARE(dialog.Tabs()->count(), 6);
    QCOMPARE(dialog.Tabs()->tabText(5), QString("tBusy6"));
    QCOMPARE(dialog.Page(0)->TimeEdit()->text(), QString("250000"));
    // A stored entry with bits 28-30: they pass through OK.
    const quint8 stored[8] = {0x2C, 0x01, 0x00, 0xF0, 0x70, 0x78, 0x78, 0x78};
    dialog.SetEntry(1, stored);
    QCOMPARE(dialog.Page(1)->TimeEdit()->text(), QString("1"));
    QCOMPARE(dialog.Page(1)->CommandEdit(1)->text(), QString("78h"));
    QCOMPARE(dialog.Page(1)->CommandEdit(2)->text(), QString("XXh"));
    Sub_NAND_BusyTimeWidget *page = dialog.Page(2);
    page->TimeEdit()->setText("1");
    // The commands 70, 70, XX, 78 are stored as 70 78 78 78: the duplicate and the gap are
    // dropped, and the last command fills the free slots.
    page->CommandEdit(0)->setText("70h");
    page->CommandEdit(1)->setText("70h");
    page->CommandEdit(3)->setText("78h");
    // 0.05 us would be 15 ticks, below the smallest time. It is marked invalid, and OK stores 0.1
    // us instead, which is 30 ticks or 0x1E.
    dialog.Page(3)->TimeEdit()->setText("0.05");
    QCOMPARE(TextColour(dialog.Page(3)->TimeEdit()), cEditValueChecker::InvalidColor());
    dialog.on_bnOK_clicked();
    const quint8 *e = dialog.Entries();
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(e) + 8, 8).toHex(' '), Hex("2C 01 00 F0 70 78 78 78").toHex(' '));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(e) + 16, 8).toHex(' '), Hex("2C 01 00 80 70 78 78 78").toHex(' '));
    // No command: disabled, the ticks of 0.1 us kept.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(e) + 24, 8).toHex(' '), Hex("1E 00 00 00 00 00 00 00").toHex(' '));
    Sub_NAND_BusyTimeWidget reopened(300000000, nullptr);
    reopened.LoadEntry(e + 16);
    QCOMPARE(reopened.CommandEdit(0)->text(), QString("70h"));
    QCOMPARE(reopened.CommandEdit(1)->text(), QString("78h"));
    QCOMPARE(reopened.CommandEdit(2)->text(), QString("XXh"));
    // Bit 31 is clear in this entry, so the page opens with the default time of 250000 and not
    // with the 0.1 us still held in the count.
    reopened.LoadEntry(e + 24);
    QCOMPARE(reopened.TimeEdit()->text(), QString("250000"));
    dialog.on_bnDefault_clicked();
    QCOMPARE(dialog.Page(2)->CommandEdit(0)->text(), QString("XXh"));
}

void TestNANDTrigger::busyDialogsFromTheTrigger()
{
    // 2.4 GHz: the busy clock runs at 300 MHz.
    TrigRecord record = FreshRecord(2400000000);
    auto dialog = Open(record);
    const QByteArray opened = Image(record);
    // The box must be ticked first. click() does nothing on a disabled button, so the handler
    // below would wait for a dialog that is not opened.
    dialog->BusyTimeCheck()->click();
    onNextModalOf<NAND_BusyTimeDlg>([](NAND_BusyTimeDlg *d) {
        d->Page(0)->TimeEdit()->setText("1");
        d->Page(0)->CommandEdit(0)->setText("D0h");
        d->on_bnOK_clicked();
    });
    dialog->BusyTimeButton()->click();
    onNextModalOf<NAND_CmdBusyDlg>([](NAND_CmdBusyDlg *d) {
        d->EntryEdit(5)->setText("05h");
        d->on_bnOK_clicked();
    });
    dialog->BusyCmdButton()->click();
    // Cancelled, the dialog's lists stay.
    onNextModalOf<NAND_CmdBusyDlg>([](NAND_CmdBusyDlg *d) {
        d->EntryEdit(0)->setText("XXh");
        d->reject();
    });
    dialog->BusyCmdButton()->click();
    // Two accepted dialogs and a cancelled one have left the record as it was. They change lists
    // inside the trigger dialog, and its own OK writes them.
    QCOMPARE(Image(record), opened);
    dialog->OkButton()->click();
    const quint8 *b = Bytes(record);
    QCOMPARE(RecordBytes(record, 500, 8).toHex(' '), Hex("2C 01 00 80 D0 D0 D0 D0").toHex(' '));
    // Slot 4 is not set and repeats the 7B before it. Slots 6 and 7 repeat the 05 from slot 5.
    QCOMPARE(RecordBytes(record, L::kBusySent, 8).toHex(' '), Hex("70 FF 78 7B 7B 05 05 05").toHex(' '));
    QCOMPARE(int(b[L::kSwitches] & 3), 3);
    // Reopened, the busy command dialog shows the entries that were set.
    auto reopened = Open(record);
    QStringList texts;
    onNextModalOf<NAND_CmdBusyDlg>([&texts](NAND_CmdBusyDlg *d) {
        for (int k = 0; k < 8; ++k)
            texts << d->EntryEdit(k)->text();
        d->reject();
    });
    reopened->BusyCmdButton()->click();
    // Slots 4, 6 and 7 come back as XXh, although the bytes sent there are 7B and 05. A repeated
    // filler must not turn into a command the user seems to have set.
    QCOMPARE(texts, QStringList({"70h", "FFh", "78h", "7Bh", "XXh", "05h", "XXh", "XXh"}));
}

void TestNANDTrigger::decoderImport_data()
{
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<bool>("taken");

    QTest::newRow("a NAND setting") << DecoderSetting() << true;
    QByteArray locked = DecoderSetting();
    // The word at 1692 is stored low byte first, so its bit 24 is bit 0 of byte 1695. Bit 31 in
    // the same byte is kept.
    locked[1695] = char(quint8(locked[1695]) | 0x01); // bit 24 of 1692
    QTest::newRow("bit 24 set") << locked << false;
    QByteArray invalid = DecoderSetting();
    invalid[404] = 0;
    QTest::newRow("byte 404 bit 0 clear") << invalid << false;
    // 1,699 bytes is the longest length that must be refused, since it cuts the last byte of the
    // word at 1696.
    QTest::newRow("shorter than 1,700 bytes") << DecoderSetting().left(1699) << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestNANDTrigger::decoderImport()
{
    QFETCH(QByteArray, setting);
    QFETCH(bool, taken);
    TrigRecord record = FreshRecord();
    auto dialog = Open(record, 64);
    // The slider, the DDR box and the command are changed before the import, so the checks below
    // can tell values that were kept from values reset to their defaults.
    dialog->TreaSlider()->setValue(30);
    dialog->DdrCheck()->setChecked(true);
    UseEvent0(*dialog);
    Editor(*dialog)->CommandEdit()->setText("60h");
    const QByteArray before = Image(record);
    // The return value tells whether the setting was taken. When it is false, the checks below
    // expect the dialog's earlier values, so a refusal must come before anything is changed.
    QCOMPARE(dialog->ImportDecoderSetting(setting), taken);
    // The caller's record changes on OK only.
    QCOMPARE(Image(record), before);
    QCOMPARE(dialog->ChannelBox(L::CLE)->value(), taken ? 20 : 8);
    QCOMPARE(dialog->X16Radio()->isChecked(), taken);
    QCOMPARE(dialog->UserDefRadio()->isChecked(), taken);
    QCOMPARE(dialog->RevDqsCheck()->isChecked(), taken);
    // What the setting does not name keeps the dialog's values.
    QCOMPARE(dialog->TreaSlider()->value(), 30);
    QVERIFY(dialog->DdrCheck()->isChecked());
    QCOMPARE(Editor(*dialog)->CommandEdit()->text(), QString("60h"));
    QCOMPARE(dialog->BoxCount() > 0, true);
    dialog->OkButton()->click();
    const quint8 *b = Bytes(record);
    QCOMPARE(int(ReadU32(b + 328 + 4 * L::DQS)), taken ? 26 : 14);
    // I/O 15 comes from the second table of the setting: 20 + 28 + 7 = 55. Refused, it stays at
    // the quick setup's 0 + 15.
    QCOMPARE(int(ReadU32(b + 356 + 4 * 15)), taken ? 55 : 15);
    QCOMPARE(int(b[L::kOptions] & (L::kX16 | L::kReverseDqs)), taken ? 0x60 : 0);
    QCOMPARE(int(b[L::Entry(0) + 1]), 0x60);
    // 3,000 ps at 200 MHz: four eighths of 5,000 ps.
    QCOMPARE(int(b[L::kTreaByte]), 0x80);
}

void TestNANDTrigger::decoderImportThroughThePicker()
{
    FakeLaLabels labels;
    TrigRecord record = FreshRecord();
    auto dialog = Open(record, 64);
    // No NAND label: the button is disabled, its tool tip cleared.
    AddLabel(labels, "D0", LaLabelContext::SingleChannel, "NAND Flash", DecoderSetting());
    dialog->SetLabelContext(&labels);
    QVERIFY(!dialog->DecodeButton()->isEnabled());
    QVERIFY(dialog->DecodeButton()->toolTip().isEmpty());
    // The slot is called directly because click() has no effect on a disabled button. It must
    // return without opening a picker, as no handler is waiting for one.
    dialog->on_bnGetDecodeSetting_clicked();
    QCOMPARE(dialog->ChannelBox(L::CLE)->value(), 8);
    // One label: taken without asking.
    AddLabel(labels, "nand a", LaLabelContext::Decode, "Nand Flash", DecoderSetting(20));
    dialog->SetLabelContext(&labels);
    QVERIFY(dialog->DecodeButton()->isEnabled());
    QCOMPARE(dialog->DecodeButton()->toolTip(), QString("Synchronize Settings From Decode"));
    const QByteArray before = Image(record);
    dialog->on_bnGetDecodeSetting_clicked();
    QCOMPARE(dialog->ChannelBox(L::CLE)->value(), 20);
    QCOMPARE(Image(record), before);
    // Two labels: the user picks the second; a cancelled pick takes none.
    AddLabel(labels, "nand b", LaLabelContext::Decode, "NAND Flash", DecoderSetting(30));
    onNextModalOf<GetDecoderSettingDlg>([](GetDecoderSettingDlg *d) {
        // Row 1 of the table is "nand b", whose setting has the base 30. CLE moving from 20 to 30
        // proves that the picked row was used and not the first one.
        d->Table()->setCurrentIndex(d->Table()->model()->index(1, 0));
        d->accept();
    });
    dialog->on_bnGetDecodeSetting_clicked();
    QCOMPARE(dialog->ChannelBox(L::CLE)->value(), 30);
    onNextModalOf<GetDecoderSettingDlg>([](GetDecoderSettingDlg *d) { d->reject(); });
    dialog->on_bnGetDecodeSetting_clicked();
    QCOMPARE(dialog->ChannelBox(L::CLE)->value(), 30);
    QCOMPARE(Image(record), before);
}

void TestNANDTrigger::damagedRecordsOpen()
{
    QFETCH(int, fill);
    QFETCH(int, cut);
    // The fixture fills the record with the row's byte pattern and cut, so the fields read while
    // opening can hold values outside their range.
    TrigRecord record = ProtocolTriggerFixture::DamagedRecord(L::kTriggerType, kRate, fill, cut, 59);
    auto dialog = Open(record);
    for (int i = 0; i < 8; ++i) {
        const int condition = Editor(*dialog, i)->ConditionBox()->currentIndex();
        // A combo box given an index it does not have would show -1. The lower bound catches that
        // case and the upper one keeps to the six conditions.
        QVERIFY(condition >= 0 && condition < 6);
    }
    // The slider counts steps of 100 ps, so its limit of 600 is the same as the 60,000 ps checked
    // in the stored record below.
    QVERIFY(dialog->TreaSlider()->value() <= 600);
    QCOMPARE(dialog->BuildDeviceBlock().size(), 476);
    // Saving must also repair what was read: the record is written back with a condition below 6
    // for each of the eight events.
    dialog->OkButton()->click();
    QCOMPARE(record.CodeWord, quint16(100));
    QVERIFY(ReadU32(Bytes(record) + L::kTreaPs) <= 60000u);
    for (int i = 0; i < 8; ++i)
        QVERIFY(Bytes(record)[L::kConditionBytes + i] < 6);
}

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// here, after the class, for the test to link.
LUMIDEX_TEST_MAIN(TestNANDTrigger)
#include "TestNANDTrigger.moc"
