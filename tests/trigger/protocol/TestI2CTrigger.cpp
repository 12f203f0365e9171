// The I2C trigger: its event entries as the editor stores them (address
// modes, right-aligned data, fixed offsets), the dialog's defaults, port
// choice and Cancel, the block from the record alone, and records that no
// dialog wrote.

#include "ProtocolTriggerFixture.h"
#include "TestSuites.h"

#include "app/kit/VxSpinBox.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/i2c/core/I2CTriggerRecord.h"
#include "trigger/protocol/i2c/ui/I2C_ClauseStruct.h"
#include "trigger/protocol/i2c/ui/I2C_TrigObj.h"
#include "trigger/protocol/i2c/ui/I2C_TrigObjWidget.h"
#include "trigger/protocol/i2c/ui/I2C_Trigger.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QtTest>

#include <cstring>
#include <memory>

using namespace ClauseArea;

namespace {

// Saved by the dialog both as SampleRate and at byte 232. Keep it different from the 200000000
// that a protocol conversion writes to byte 232.
constexpr quint64 kRate = 100000000;

TrigRecord FreshRecord()
{
    return ProtocolTriggerFixture::FreshRecord(I2CTriggerRecord::kType, kRate);
}

// Returns its own copy of the 18 bytes, so a result stays as it was when the record is saved again
// later.
QByteArray Entry(const TrigRecord &record, int i)
{
    return QByteArray(reinterpret_cast<const char *>(Bytes(record)) + I2CTriggerRecord::kEntries + 18 * i,
                      18);
}

using ProtocolTriggerFixture::Hex;

} // namespace

// Works from both ends: widgets are edited and the saved bytes compared, and bytes are planted and
// the widgets read. The record is what links one dialog to the next, so several tests open a
// second dialog on it to see what was really kept. Each test builds its own record, and the random
// ones use fixed seeds, so a failing row gives the same bytes on the next run.
class TestI2CTrigger : public QObject
{
    Q_OBJECT

private slots:
    void eventEntries_data();
    void eventEntries();
    void addressModeSwitchWidensTheDontCare();
    void neverSavedRecordOpensWithDefaults();
    void portRecordKeepsItsChoiceUntilDefault();
    void cancelLeavesTheRecord_data();
    void cancelLeavesTheRecord();
    void blockComesFromTheRecord_data();
    void blockComesFromTheRecord();
    void defaultAndProtocolRecords();
    void recordsNoDialogWrote_data();
    void recordsNoDialogWrote();
    void storedOffsetAboveTheBox();
};

// Entries have one or two address bytes, counted in byte 0, where 80h marks a fixed offset. Byte 8
// adds the offset to the data count, bytes 9-12 and 13-16 are the right-aligned data and its mask,
// and byte 17 holds the data acknowledges. "offset" is what the test types, with -1 leaving the
// box off; "offsetByte" is what the record keeps separately, needed because byte 8 alone can't be
// split again.
void TestI2CTrigger::eventEntries_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("rw");
    QTest::addColumn<int>("addressAck");
    QTest::addColumn<QStringList>("data");
    QTest::addColumn<QList<int>>("dataAcks");
    QTest::addColumn<int>("offset"); // -1: any offset
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<int>("offsetByte");
    QTest::addColumn<QString>("shown");

    const QStringList none{"XXh", "XXh", "XXh", "XXh"};
    const QList<int> noAcks{0, 0, 0, 0};
    // Byte 7 is 11h for NACK; an ACK gives 10h and no choice gives 0. The address is F0h plus the
    // top bits 2 shifted by one, plus 1 for the read: F5h, then A5h.
    QTest::newRow("10-bit 2A5h Read NACKed")
        << 2 << "2A5h" << 1 << 2 << none << noAcks << -1
        << Hex("02 F5 A5 00 FF FF 00 11 00 00000000 00000000 00") << 0 << "2A5h";
    // Without an R/W choice the read bit is stored as 0 and taken out of the mask, FEh, so both
    // directions match.
    QTest::newRow("10-bit 2A5h ---") << 2 << "2A5h" << 0 << 0 << none << noAcks << -1
                                     << Hex("02 F4 A5 00 FE FF 00 00 00 00000000 00000000 00") << 0 << "2A5h";
    QTest::newRow("7-bit 50h Write") << 0 << "50h" << 2 << 1 << none << noAcks << -1
                                     << Hex("01 A0 00 00 FF 00 00 10 00 00000000 00000000 00") << 0 << "50h";
    QTest::newRow("7-bit 50h ---") << 0 << "50h" << 0 << 0 << none << noAcks << -1
                                   << Hex("01 A0 00 00 FE 00 00 00 00 00000000 00000000 00") << 0 << "50h";
    QTest::newRow("7-bit 50h Read") << 0 << "50h" << 1 << 0 << none << noAcks << -1
                                    << Hex("01 A1 00 00 FF 00 00 00 00 00000000 00000000 00") << 0 << "50h";
    // The R/W choice is not used when the address includes it.
    QTest::newRow("7-bit with R/W A1h")
        << 1 << "A1h" << 2 << 0 << none << noAcks << -1
        << Hex("01 A1 00 00 FF 00 00 00 00 00000000 00000000 00") << 0 << "A1h";
    // Acknowledges share byte 17: the high half says which fields are checked, the low half which
    // of them expect a NACK. Fields 1 and 2 checked is 3, NACK on field 2 is 2, together 32h.
    QTest::newRow("data bytes 1-2, any offset")
        << 0 << "XXh" << 0 << 0 << QStringList{"12h", "34h", "XXh", "XXh"} << QList<int>{1, 2, 0, 0} << -1
        << Hex("01 00 00 00 00 00 00 00 02 00001234 0000FFFF 32") << 0 << "XXh";
    // Two data bytes + offset 3 = 5 in byte 8, with 80h added to byte 0. The data is stored just
    // as it is without an offset.
    QTest::newRow("data bytes 1-2 at offset 3")
        << 0 << "XXh" << 0 << 0 << QStringList{"12h", "34h", "XXh", "XXh"} << noAcks << 3
        << Hex("81 00 00 00 00 00 00 00 05 00001234 0000FFFF 00") << 3 << "XXh";
    // The count is the position of the last cared field and not the number of cared ones. A lone
    // byte in field 4 therefore counts as 4, and the three before it stay as gaps with a zero
    // mask.
    QTest::newRow("data byte 4 alone: nothing moves")
        << 0 << "XXh" << 0 << 0 << QStringList{"XXh", "XXh", "XXh", "77h"} << noAcks << -1
        << Hex("01 00 00 00 00 00 00 00 04 00000077 000000FF 00") << 0 << "XXh";
    QTest::newRow("no data cared: the offset alone")
        << 0 << "XXh" << 0 << 0 << none << noAcks << 7
        << Hex("81 00 00 00 00 00 00 00 07 00000000 00000000 00") << 7 << "XXh";
    // The box stops at 251: data count and offset share one byte.
    QTest::newRow("offset 255 held at 251")
        << 0 << "XXh" << 0 << 0 << QStringList{"12h", "34h", "56h", "78h"} << noAcks << 255
        << Hex("81 00 00 00 00 00 00 00 FF 12345678 FFFFFFFF 00") << 251 << "XXh";
    QTest::newRow("emptied edits: all don't care")
        << 0 << "" << 0 << 0 << QStringList{"", "", "", ""} << noAcks << -1
        << Hex("01 00 00 00 00 00 00 00 00 00000000 00000000 00") << 0 << "XXh";
    // The 2 is no binary digit and the Z no digit at all, so both texts are dropped as a whole.
    // Read is still compared on its own, which leaves 01 under mask 01.
    QTest::newRow("a bad character: all don't care")
        << 0 << "12b" << 1 << 0 << QStringList{"1X0Zb", "", "", ""} << noAcks << -1
        << Hex("01 01 00 00 01 00 00 00 00 00000000 00000000 00") << 0 << "XXh";
}

// Edits event 2 so that a mistake in the per-event offsets shows, saves, and then checks the same
// record from three sides: raw bytes, device block and a newly opened editor.
void TestI2CTrigger::eventEntries()
{
    QFETCH(int, mode);
    QFETCH(QString, address);
    QFETCH(int, rw);
    QFETCH(int, addressAck);
    QFETCH(QStringList, data);
    QFETCH(QList<int>, dataAcks);
    QFETCH(int, offset);
    QFETCH(QByteArray, entry);
    QFETCH(int, offsetByte);
    QFETCH(QString, shown);

    TrigRecord record = FreshRecord();
    {
        I2C_Trigger dialog(&record, 0, 16);
        I2C_TrigObjWidget *editor = dialog.I2CClause()->Event(2)->Editor();
        editor->AddressMode()->setCurrentIndex(mode);
        editor->AddressValue()->setText(address);
        editor->AddressRW()->setCurrentIndex(rw);
        editor->AddressAck()->setCurrentIndex(addressAck);
        for (int k = 0; k < 4; ++k) {
            editor->DataValue(k)->setText(data[k]);
            editor->DataAck(k)->setCurrentIndex(dataAcks[k]);
        }
        // The offset box is disabled until the fixed offset check is clicked, so the click comes
        // before the value, as it would for a user.
        if (offset >= 0) {
            editor->FixedOffset()->click();
            editor->Offset()->setValue(offset);
        }
        QCOMPARE(editor->Offset()->isEnabled(), offset >= 0);
        QCOMPARE(editor->AddressRW()->isEnabled(), mode != 1);
        dialog.OkButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QCOMPARE(Entry(record, 2).toHex(' '), entry.toHex(' '));
    QCOMPARE(int(Bytes(record)[I2CTriggerRecord::kModeBytes + 2]), mode);
    // The offset is also kept in a byte of its own, after the box has limited it: 255 typed is 251
    // here.
    QCOMPARE(int(Bytes(record)[I2CTriggerRecord::kOffsetBytes + 2]), offsetByte);
    // The block carries the entry as stored.
    I2C_Trigger again(&record, 0, 16);
    // Block entries start at byte 155, which puts event 2 at 155 + 36 = 191.
    QCOMPARE(again.BuildDeviceBlock().mid(155 + 2 * 18, 18), entry);
    // Opened again, the editor shows what was stored.
    I2C_TrigObjWidget *editor = again.I2CClause()->Event(2)->Editor();
    QCOMPARE(editor->AddressMode()->currentIndex(), mode);
    QCOMPARE(editor->AddressValue()->text(), shown);
    // Mode 1 takes the direction from the address, so the list position isn't restored and can't
    // be compared.
    if (mode != 1)
        QCOMPARE(editor->AddressRW()->currentIndex(), rw);
    QCOMPARE(editor->AddressAck()->currentIndex(), addressAck);
    for (int k = 0; k < 4; ++k) {
        QString text = data[k];
        // Emptied fields and the one with a Z come back as plain don't-care text; other texts must
        // return exactly as typed.
        if (text.isEmpty() || text.contains('Z'))
            text = QStringLiteral("XXh");
        QCOMPARE(editor->DataValue(k)->text(), text);
        QCOMPARE(editor->DataAck(k)->currentIndex(), dataAcks[k]);
    }
    QCOMPARE(editor->FixedOffset()->isChecked(), offset >= 0);
    // Without a fixed offset the box goes back to 0, the value in the offset byte.
    QCOMPARE(editor->Offset()->value(), offsetByte);
}

// Only an address made up of don't-care digits follows the width of the mode. Once a value such as
// 3Fh is typed, a mode change leaves the text alone.
void TestI2CTrigger::addressModeSwitchWidensTheDontCare()
{
    TrigRecord record = FreshRecord();
    I2C_Trigger dialog(&record, 0, 16);
    I2C_TrigObjWidget *editor = dialog.I2CClause()->Event(0)->Editor();
    QCOMPARE(editor->AddressValue()->text(), QString("XXh"));
    editor->AddressMode()->setCurrentIndex(2);
    QCOMPARE(editor->AddressValue()->text(), QString("XXXh"));
    editor->AddressMode()->setCurrentIndex(1);
    QCOMPARE(editor->AddressValue()->text(), QString("XXh"));
    QVERIFY(!editor->AddressRW()->isEnabled());
    editor->AddressValue()->setText("3Fh");
    editor->AddressMode()->setCurrentIndex(2);
    QCOMPARE(editor->AddressValue()->text(), QString("3Fh"));
}

// Beyond the defaults on screen, this checks the whole record after OK: which bytes survive, which
// are written, and that the rest is zeroed.
void TestI2CTrigger::neverSavedRecordOpensWithDefaults()
{
    TrigRecord record = FreshRecord();
    // Bytes 40-47 must pass through the save unchanged; the clearing checked further down starts
    // at byte 48.
    WriteU64(Bytes(record) + 40, 0x1122334455667788ull);
    // Leftovers of an earlier use that the save clears.
    Bytes(record)[700] = 0x5A;
    Bytes(record)[339] = 0x77;
    I2C_Trigger dialog(&record, 0, 16);
    for (QCheckBox *box :
         {dialog.StartBox(), dialog.RepeatedStartBox(), dialog.StopBox(), dialog.AckBox(), dialog.NackBox()})
        QVERIFY(!box->isChecked());
    QCOMPARE(dialog.SclBox()->value(), 0);
    QCOMPARE(dialog.SdaBox()->value(), 1);
    QCOMPARE(dialog.BoxCount(), 1);
    dialog.OkButton()->click();

    const quint8 *b = Bytes(record);
    // The size word reads 0 after a save from the dialog, unlike the 2288 that
    // MakeRateDefaultRecord writes.
    QCOMPARE(record.RecordSize, quint16(0));
    QCOMPARE(record.CodeWord, I2CTriggerRecord::kCodeWord);
    QVERIFY(record.Flags & TrigRecord::kFilled);
    QCOMPARE(record.TrigType, I2CTriggerRecord::kType);
    QCOMPARE(record.SampleRate, kRate);
    QCOMPARE(ReadU64(b + 40), 0x1122334455667788ull);
    QCOMPARE(ReadU64(b + 232), kRate);
    QCOMPARE(ReadU32(b + 329), 0u);
    QCOMPARE(ReadU32(b + 333), 1u);
    QCOMPARE(int(b[337]), 0);
    QCOMPARE(int(b[328]), 0);
    // Outside what the family writes, the save leaves zeros.
    for (int i = 48; i < TrigRecord::kSize; ++i) {
        // Lists the offsets that may be non-zero. Of the entries only each first byte counts, 355,
        // 373 and so on up to 481, since a default entry stores 01 there and zeros behind it. The
        // planted bytes 339 and 700 fall outside, so they must be gone. A new stored field has to
        // be added to this condition.
        const bool written = i < 112 || (i >= 113 && i < 129) || (i >= 230 && i < 328) ||
                             (i >= 329 && i < 337) || (i >= 355 && i < 499 && (i - 355) % 18 == 0);
        if (!written)
            QVERIFY2(b[i] == 0, qPrintable(QString::number(i)));
    }
    // The default editors: one address byte, nothing cared.
    QCOMPARE(Entry(record, 0), Hex("01 00 00 00 00 00 00 00 00 00000000 00000000 00"));
}

// Two dialogs run one after the other on the same record. The first shows that OK alone keeps the
// port choice, the second that the Default button followed by OK removes it.
void TestI2CTrigger::portRecordKeepsItsChoiceUntilDefault()
{
    TrigRecord record = FreshRecord();
    ProtocolTriggerRecord::Setup setup;
    setup.port = true;
    setup.channels = {5, 6};
    I2CTriggerRecord::FillFromProtocolSetting(record, setup);
    record.Flags |= TrigRecord::kFilled | TrigRecord::kTransitional;
    {
        I2C_Trigger dialog(&record, 0, 16);
        // For a port record the channels are fixed by the setting, so the boxes show 5 and 6 but
        // can't be edited.
        QVERIFY(!dialog.SclBox()->isEnabled());
        QVERIFY(!dialog.SdaBox()->isEnabled());
        QCOMPARE(dialog.SclBox()->value(), 5);
        QVERIFY(dialog.StartBox()->isChecked());
        dialog.OkButton()->click();
        QVERIFY(dialog.UsesExtPin());
    }
    QCOMPARE(int(Bytes(record)[328]), 1);
    QCOMPARE(int(Bytes(record)[337]), int(I2CTriggerRecord::kStart));
    {
        I2C_Trigger dialog(&record, 0, 16);
        dialog.DefaultButton()->click();
        QVERIFY(dialog.SclBox()->isEnabled());
        dialog.OkButton()->click();
        QVERIFY(!dialog.UsesExtPin());
    }
    QCOMPARE(int(Bytes(record)[328]), 0);
    // Default also unchecks Start, so the condition byte goes from kStart to 0 along with the port
    // byte.
    QCOMPARE(int(Bytes(record)[337]), 0);
}

void TestI2CTrigger::cancelLeavesTheRecord_data()
{
    QTest::addColumn<bool>("filled");
    QTest::newRow("never saved") << false;
    QTest::newRow("saved") << true;
}

// Cancel must leave the record alone whether the dialog opened on its defaults or on stored
// content, so both cases start from random bytes.
void TestI2CTrigger::cancelLeavesTheRecord()
{
    QFETCH(bool, filled);
    TrigRecord record = FreshRecord();
    QRandomGenerator random(55);
    // Starts at 48 to keep what FreshRecord put in front of it; the fixed seed makes the bytes the
    // same in each run.
    for (int i = 48; i < TrigRecord::kSize; ++i)
        Bytes(record)[i] = quint8(random.generate());
    if (filled)
        record.Flags |= TrigRecord::kFilled;
    const TrigRecord before = record;
    I2C_Trigger dialog(&record, 0, 16);
    dialog.StopBox()->setChecked(true);
    dialog.SclBox()->setValue(9);
    dialog.I2CClause()->Event(0)->Editor()->AddressValue()->setText("12h");
    dialog.OnBnClickedBnAddstate();
    dialog.CancelButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Compares the whole structure, so a write outside the edited fields would be noticed as well.
    QVERIFY(std::memcmp(&record, &before, sizeof record) == 0);
}

void TestI2CTrigger::blockComesFromTheRecord_data()
{
    QTest::addColumn<int>("scl");
    QTest::addColumn<int>("sda");
    QTest::addColumn<int>("byte8");
    QTest::addColumn<int>("byte9");
    QTest::newRow("3 and 4") << 3 << 4 << 3 << 4;
    QTest::newRow("SDA 34 outside high rate") << 3 << 34 << 3 << 255;
    // Channel words that can't be expressed in the block become 255. The value 255 itself is
    // included to show that it isn't taken for a real channel.
    QTest::newRow("channel words beyond 127") << 128 << 255 << 255 << 255;
}

void TestI2CTrigger::blockComesFromTheRecord()
{
    QFETCH(int, scl);
    QFETCH(int, sda);
    QFETCH(int, byte8);
    QFETCH(int, byte9);
    TrigRecord record = FreshRecord();
    // Defaults before the channels, since they write the channel words themselves. They also
    // supply the kStart condition expected at block byte 137.
    I2CTriggerRecord::MakeRateDefaultRecord(record, false);
    record.Flags |= TrigRecord::kFilled;
    I2CTriggerRecord::SetSclChannel(record, scl);
    I2CTriggerRecord::SetSdaChannel(record, sda);
    Bytes(record)[340] = 0x42;
    // Record byte 400 is 45 past the start of the entries, that is byte 9 of event 2, its first
    // data byte. In the block it lands at 155 + 45 = 200.
    Bytes(record)[400] = 0x24;
    // Shown and hidden (no channels, no parent) alike: from the record.
    I2C_Trigger shown(&record, 0, 64);
    I2C_Trigger hidden(&record, 0, 0);
    QCOMPARE(hidden.GetDeviceBlockSize(), 299);
    const QByteArray block = hidden.BuildDeviceBlock();
    // The two dialogs differ in channel count only, 64 against 0, so equal blocks mean the page
    // has no influence.
    QCOMPARE(block, shown.BuildDeviceBlock());
    QCOMPARE(block, I2CTriggerRecord::BuildDeviceBlock(record, false));
    QCOMPARE(block.size(), 299);
    QCOMPARE(int(quint8(block[8])), byte8);
    QCOMPARE(int(quint8(block[9])), byte9);
    QCOMPARE(int(quint8(block[137])), int(I2CTriggerRecord::kStart));
    QCOMPARE(int(quint8(block[140])), 0x42);
    QCOMPARE(int(quint8(block[155 + 400 - 355])), 0x24);
    // The trigger channel and labels name 14 and 15 whichever channels the record holds.
    QCOMPARE(hidden.GetTrigChannel(), 14);
    QCOMPARE(hidden.GetChannelLabels(), QStringList({"SCL (CH 14)", "SDA (CH 15)"}));
    // The boxes keep to the page's channels.
    QCOMPARE(shown.SclBox()->value(), qMin(scl, 63));
}

void TestI2CTrigger::defaultAndProtocolRecords()
{
    TrigRecord record = FreshRecord();
    I2C_Trigger dialog(&record, 0, 16);
    TrigRecord made = FreshRecord();
    // The 0 passed here is what leaves byte 328 at 0.
    dialog.MakeRateDefaultRecord(&made, 0);
    QCOMPARE(made.RecordSize, quint16(2288));
    QCOMPARE(made.CodeWord, quint16(101));
    QCOMPARE(made.SampleRate, 0ull);
    QCOMPARE(I2CTriggerRecord::SclChannel(made), 0);
    QCOMPARE(I2CTriggerRecord::SdaChannel(made), 1);
    QCOMPARE(int(Bytes(made)[337]), 0x20);
    QCOMPARE(int(Bytes(made)[328]), 0);

    ProtocolTriggerRecord::Setup setup;
    // Only the first two channels matter, SCL and then SDA; the third must be ignored.
    setup.channels = {7, 9, 11};
    dialog.FillFromProtocolSetting(&made, setup);
    QCOMPARE(I2CTriggerRecord::SclChannel(made), 7);
    QCOMPARE(I2CTriggerRecord::SdaChannel(made), 9);
    // The conversion puts a rate at byte 232 but leaves the SampleRate field as it was.
    QCOMPARE(made.SampleRate, 0ull);
    QCOMPARE(ReadU64(Bytes(made) + 232), 200000000ull);
    // A list too short: the family's channels.
    setup.channels = {7};
    dialog.FillFromProtocolSetting(&made, setup);
    QCOMPARE(I2CTriggerRecord::SclChannel(made), 0);
    QCOMPARE(I2CTriggerRecord::SdaChannel(made), 1);
}

// One untouched record and four random ones. The seed becomes part of the row name, so a failing
// pattern can be repeated.
void TestI2CTrigger::recordsNoDialogWrote_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("random");
    QTest::newRow("zero") << 0u << false;
    for (quint32 seed = 1; seed <= 4; ++seed)
        QTest::newRow(qPrintable(QString("random %1").arg(seed))) << seed << true;
}

void TestI2CTrigger::recordsNoDialogWrote()
{
    QFETCH(quint32, seed);
    QFETCH(bool, random);
    TrigRecord record = FreshRecord();
    if (random) {
        QRandomGenerator generator(seed);
        for (int i = 0; i < TrigRecord::kSize; ++i)
            Bytes(record)[i] = quint8(generator.generate());
        // Set after the loop, which overwrites the header too. Without the flag the dialog would
        // open on its defaults and never read the random bytes.
        record.Flags |= TrigRecord::kFilled;
    }
    const TrigRecord before = record;
    I2C_Trigger dialog(&record, 0, 16);
    QCOMPARE(dialog.BuildDeviceBlock().size(), 299);
    // Opening the dialog and building a block must not correct the record; that is left to OK.
    QVERIFY(std::memcmp(&record, &before, sizeof record) == 0);
    QVERIFY(dialog.SclBox()->value() >= 0 && dialog.SclBox()->value() <= 15);
    for (int i = 0; i < 8; ++i) {
        const int mode = dialog.I2CClause()->Event(i)->Editor()->AddressMode()->currentIndex();
        QVERIFY(mode >= 0 && mode <= 2);
    }
    dialog.OkButton()->click();
    QCOMPARE(record.CodeWord, quint16(100));
    QCOMPARE(dialog.BuildDeviceBlock().size(), 299);
    for (int i = 0; i < 8; ++i)
        QVERIFY(Bytes(record)[I2CTriggerRecord::kOffsetBytes + i] <= I2CTriggerRecord::kMaxOffset);
}

void TestI2CTrigger::storedOffsetAboveTheBox()
{
    // An older program stored offset 253 with three data bytes: its count
    // byte wrapped to 0. The data still read back in fields 1-3, and OK
    // keeps them at the largest offset whose byte does not wrap.
    TrigRecord record = FreshRecord();
    I2CTriggerRecord::MakeRateDefaultRecord(record, false);
    record.Flags |= TrigRecord::kFilled;
    quint8 *b = Bytes(record);
    // Three data bytes + offset 253 = 256, which is 0 in byte 8. Taking 253 away again in byte
    // arithmetic gives back 3, the count that places 12, 34 and 56 in the first three fields.
    const QByteArray stored = Hex("81 00 00 00 00 00 00 00 00 00123456 00FFFFFF 00");
    std::memcpy(b + I2CTriggerRecord::kEntries, stored.constData(), 18);
    // The separate offset byte has to be planted too: the entry alone, with its 0 in byte 8,
    // doesn't tell the offset.
    b[I2CTriggerRecord::kOffsetBytes] = 253;
    b[I2CTriggerRecord::kModeBytes] = 0;
    I2C_Trigger dialog(&record, 0, 16);
    I2C_TrigObjWidget *editor = dialog.I2CClause()->Event(0)->Editor();
    QCOMPARE(editor->DataValue(0)->text(), QString("12h"));
    QCOMPARE(editor->DataValue(2)->text(), QString("56h"));
    QCOMPARE(editor->DataValue(3)->text(), QString("XXh"));
    QCOMPARE(editor->Offset()->value(), I2CTriggerRecord::kMaxOffset);
    dialog.OkButton()->click();
    // Byte 8 is now 3 + 251 = 254, FEh. The data, its mask and the fixed offset flag are the same
    // as before.
    QCOMPARE(Entry(record, 0), Hex("81 00 00 00 00 00 00 00 FE 00123456 00FFFFFF 00"));
}

// As the test class lives in this source file, its moc output has to be included after it; without
// that the Q_OBJECT members have no definition.
LUMIDEX_TEST_MAIN(TestI2CTrigger)
#include "TestI2CTrigger.moc"
