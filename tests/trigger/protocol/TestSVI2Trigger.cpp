// The SVI2 trigger: the event entries as the editor stores and shows them
// (lists, swapped operator fields, NOT buttons, the telemetry rows that
// follow SVT1 and SVT0), the protocol bytes, the SVT and AUX checks, the
// block, the default record and records no dialog wrote.

#include "ProtocolTriggerFixture.h"
#include "TestSuites.h"

#include "app/kit/VxSpinBox.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/svi2/core/SVI2TriggerEvent.h"
#include "trigger/protocol/svi2/core/SVI2TriggerLayout.h"
#include "trigger/protocol/svi2/core/SVI2TriggerRecord.h"
#include "trigger/protocol/svi2/ui/SVI2_ClauseStruct.h"
#include "trigger/protocol/svi2/ui/SVI2_TrigObj.h"
#include "trigger/protocol/svi2/ui/SVI2_TrigObjWidget.h"
#include "trigger/protocol/svi2/ui/SVI2_Trigger.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>
#include <QtTest>

#include <cstring>

using namespace ClauseArea;
using namespace ProtocolTriggerFixture;
namespace L = SVI2TriggerLayout;

namespace {

// Drives the SVI2 trigger dialog through its widgets and compares the bytes that land in a
// TrigRecord and in the device block built from it. Most tests follow one path: a fresh, default
// or damaged record is opened, Choose() sets lists and buttons of an event editor, OK writes the
// record, and where a second dialog is opened on that record it must show the same state. Nothing
// but the record links the two dialogs, so the second one tests the load as well as the save.
// Expected bytes are raw hex, with 16-bit fields low byte first.
constexpr quint64 kRate = 100000000;

TrigRecord Svi2Record()
{
    return FreshRecord(L::kTriggerType, kRate);
}

// Cuts the 18 bytes of event i out of the record. Byte 0 takes AUX, NOT SVD and the VID operator,
// bytes 1-4 the SVD value and care, 5-6 the VID value and care, 7-9 the SVT operators, value and
// care, and 10-17 the two telemetry values, each followed by its care.
QByteArray Entry(const TrigRecord &record, int i)
{
    return RecordBytes(record, L::Entry(i), L::kEntrySize);
}

// What the user sets in one editor: list items by their text (SVT1 and
// SVT0 first, as they refill the telemetry lists), clicks on the
// operator and NOT buttons.
struct Svi2Choice
{
    QList<QPair<QString, QString>> lists;
    // Button name and number of clicks, counted from the "equal" icon a default record shows. For
    // an operator 1 is not equal, 2 greater and 3 at most; a NOT button has just the one other
    // state.
    QList<QPair<QString, int>> clicks;
};

// Applies the lists in the order given and the clicks after them. A QVERIFY2 that fails here marks
// the test as failed but returns from this function alone, so the caller runs on with the rest of
// the choice unset.
void Choose(SVI2_TrigObjWidget *editor, const Svi2Choice &choice)
{
    for (const auto &pick : choice.lists) {
        QComboBox *box = editor->List(qPrintable(pick.first));
        QVERIFY2(box, qPrintable(pick.first));
        const int at = box->findText(pick.second);
        QVERIFY2(at >= 0, qPrintable(pick.second));
        box->setCurrentIndex(at);
    }
    for (const auto &click : choice.clicks) {
        for (int n = 0; n < click.second; ++n)
            editor->Button(qPrintable(click.first))->click();
    }
}

QString Icon(SVI2_TrigObjWidget *editor, const char *button)
{
    return SVI2_TrigObjWidget::IconPath(editor->Button(button));
}

} // namespace

// Lets QtTest carry the struct in a QVariant for addColumn() and QFETCH(). The macro has to stand
// at global scope, so it comes after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Svi2Choice)

class TestSVI2Trigger : public QObject
{
    Q_OBJECT

private slots:
    // QtTest pairs these slots by name: X_data() fills the table, then X() runs once for each row.
    // A test and its data slot have to be renamed together.
    void eventEntries_data();
    void eventEntries();
    void operatorButtonsCycle_data();
    void operatorButtonsCycle();
    void valueLists();
    void telemetryRowsFollowSvtBits_data();
    void telemetryRowsFollowSvtBits();
    void protocolBytes_data();
    void protocolBytes();
    void svtUncheckedClearsTheSvtGroups();
    void auxCheckRulesTheAuxGroups();
    void neverSavedRecordOpensWithDefaults();
    void cancelLeavesTheRecord();
    void blockComesFromTheRecord_data();
    void blockComesFromTheRecord();
    void defaultRecordOfAChannelList();
    void resourceValuesOutsideTheSignals();
    void storedValuesWithoutAnItem_data();
    void storedValuesWithoutAnItem();
    void recordsNoDialogWrote_data();
    void recordsNoDialogWrote();
};

void TestSVI2Trigger::eventEntries_data()
{
    QTest::addColumn<Svi2Choice>("choice");
    QTest::addColumn<bool>("aux");
    QTest::addColumn<QByteArray>("entry");

    QTest::newRow("all don't care") << Svi2Choice{} << false << QByteArray(18, '\0');
    // The load line trim takes bits 2-4 of the SVD field. 4h shifted left by two is 0010h, and the
    // care is 001Ch, all three bits.
    QTest::newRow("load line +20%")
        << Svi2Choice{{{"cbLoadLineSlopeTrim", "Initial LL Slope +20%(4h)"}}, {}} << false
        << Hex("00 1000 1C00 00 00 00 00 00 0000 0000 0000 0000");
    // VDD adds 0200h and the offset 3h adds 0003h, so the value is 0203h. PSI0_L chosen as 0h adds
    // nothing to the value but 0080h to the care, which becomes 0283h; the care is what tells a
    // chosen 0 from "don't care". NOT SVD is 04h in byte 0.
    QTest::newRow("VDD, PSI0_L 0, offset 3, NOT SVD")
        << Svi2Choice{{{"cbVDD", "VDD(1h)"}, {"cbPSI0_L", "0h"}, {"cbOffsetTrim", "Initial offset +25 mV(3h)"}},
                      {{"bnNotSVD", 1}}}
        << false << Hex("04 0302 8302 00 00 00 00 00 0000 0000 0000 0000");
    // The VID operator sits in bits 0-1 of byte 0, and its code is not the click count: one click,
    // not equal, is stored as 2, and two clicks, greater, as 1. Three clicks, at most, is 3 both
    // ways.
    QTest::newRow("VID not equal 3Ah") << Svi2Choice{{{"cbSVID", "3Ah(1.18750V)"}}, {{"bnOperSVID", 1}}} << false
                                      << Hex("02 0000 0000 3A FF 00 00 00 0000 0000 0000 0000");
    QTest::newRow("VID greater than 0h") << Svi2Choice{{{"cbSVID", "0h(1.55000V)"}}, {{"bnOperSVID", 2}}} << false
                                        << Hex("01 0000 0000 00 FF 00 00 00 0000 0000 0000 0000");
    QTest::newRow("VID at most F8h") << Svi2Choice{{{"cbSVID", "F8h(OFF)"}}, {{"bnOperSVID", 3}}} << false
                                    << Hex("03 0000 0000 F8 FF 00 00 00 0000 0000 0000 0000");
    // Byte 7 packs the SVT operators: VDDNB in bits 0-1, VDD in bits 2-3, NOT SVT in bit 4. Three
    // clicks on VDDNB give 3 and the NOT adds 10h, so 13h. SVT1 and SVT0 at 1h make value 03h with
    // care 03h.
    QTest::newRow("SVT voltages, VDDNB at most 1F8h")
        << Svi2Choice{{{"cbSVT1", "1h"}, {"cbSVT0", "1h"}, {"cbVDDVolt", "3h (3.13125V)"},
                       {"cbVDDNBVolt", "1F8h (0.00000V)"}},
                      {{"bnOperVDDNB", 3}, {"bnNotSVT", 1}}}
        << false << Hex("00 0000 0000 00 00 13 03 03 0300 FF01 F801 FF01");
    // SVT1 0h with SVT0 1h turns the second list into currents. The value then ends at FFh, but
    // the care stays the nine bits 01FFh of a voltage. Two clicks on the VDD operator are code 1
    // in bits 2-3, hence 04h.
    QTest::newRow("VDDNB current FFh, VDD voltage greater")
        << Svi2Choice{{{"cbSVT1", "0h"}, {"cbSVT0", "1h"}, {"cbVDDVolt", "1FFh (0.04375V)"},
                       {"cbVDDNBVolt", "FFh (99.45% IDDSpike)"}},
                      {{"bnOperVDD", 2}}}
        << false << Hex("00 0000 0000 00 00 04 01 03 FF01 FF01 FF00 FF01");
    QTest::newRow("VDD current 0h") << Svi2Choice{{{"cbSVT1", "0h"}, {"cbSVT0", "0h"}, {"cbVDDNBVolt", "0h"}}, {}}
                                   << false << Hex("00 0000 0000 00 00 00 00 03 0000 0000 0000 FF01");
    QTest::newRow("AUX in use") << Svi2Choice{} << true << Hex("C0 0000 0000 00 00 00 00 00 0000 0000 0000 0000");
}

// Checks a row in three places: the entry saved in the record, the same bytes in the block of a
// reopened dialog, and the lists and icons that dialog shows. The first dialog is destroyed before
// the second one opens.
void TestSVI2Trigger::eventEntries()
{
    QFETCH(Svi2Choice, choice);
    QFETCH(bool, aux);
    QFETCH(QByteArray, entry);

    TrigRecord record = Svi2Record();
    {
        SVI2_Trigger dialog(&record, 0, 16);
        if (aux)
            dialog.AuxBox()->click();
        Choose(dialog.Svi2Clause()->Event(7)->Editor(), choice);
        dialog.OkButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QCOMPARE(Entry(record, 7).toHex(' '), entry.toHex(' '));
    SVI2_Trigger again(&record, 0, 16);
    // Event 7 is the last entry: block 266-283.
    QCOMPARE(again.BuildDeviceBlock().mid(266, 18).toHex(' '), entry.toHex(' '));
    SVI2_TrigObjWidget *editor = again.Svi2Clause()->Event(7)->Editor();
    for (const auto &pick : choice.lists)
        QCOMPARE(editor->List(qPrintable(pick.first))->currentText(), pick.second);
    // The operators come back with their icons (four clicks: back to EQU).
    const char *const icons[] = {":image/res/RVO_EQU", ":image/res/RVO_NEQ", ":image/res/RVO_GRE",
                                 ":image/res/RVO_LEQ"};
    for (const auto &click : choice.clicks) {
        const bool notButton = click.first.startsWith("bnNot");
        QCOMPARE(Icon(editor, qPrintable(click.first)), QString(icons[notButton ? click.second % 2 : click.second % 4]));
    }
}

// Both icon lists begin with the icon after the first click and end with "equal", so the last step
// checks that the cycle closes.
void TestSVI2Trigger::operatorButtonsCycle_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("icons");
    const QStringList four{":image/res/RVO_NEQ", ":image/res/RVO_GRE", ":image/res/RVO_LEQ", ":image/res/RVO_EQU"};
    const QStringList two{":image/res/RVO_NEQ", ":image/res/RVO_EQU"};
    QTest::newRow("SVID") << "bnOperSVID" << four;
    QTest::newRow("VDD") << "bnOperVDD" << four;
    QTest::newRow("VDDNB") << "bnOperVDDNB" << four;
    QTest::newRow("NOT SVD") << "bnNotSVD" << two;
    QTest::newRow("NOT SVT") << "bnNotSVT" << two;
}

void TestSVI2Trigger::operatorButtonsCycle()
{
    QFETCH(QString, button);
    QFETCH(QStringList, icons);
    TrigRecord record = Svi2Record();
    SVI2_Trigger dialog(&record, 0, 16);
    SVI2_TrigObjWidget *editor = dialog.Svi2Clause()->Event(0)->Editor();
    QCOMPARE(Icon(editor, qPrintable(button)), QString(":image/res/RVO_EQU"));
    for (const QString &icon : icons) {
        editor->Button(qPrintable(button))->click();
        QCOMPARE(Icon(editor, qPrintable(button)), icon);
    }
}

// Fixes the rule that index 0 is "don't care" and code n sits at index n + 1. The VID list thus
// has 256 + 1 items and a telemetry list of voltages 512 + 1.
void TestSVI2Trigger::valueLists()
{
    TrigRecord record = Svi2Record();
    SVI2_Trigger dialog(&record, 0, 16);
    SVI2_TrigObjWidget *editor = dialog.Svi2Clause()->Event(0)->Editor();
    QComboBox *vid = editor->List("cbSVID");
    QCOMPARE(vid->count(), 257);
    QCOMPARE(vid->itemText(0), QString("XXh"));
    QCOMPARE(vid->itemText(1), QString("0h(1.55000V)"));
    // Voltages fall by 6.25 mV a code from 1.55 V. F7h is 247 steps or 1.54375 V down, which
    // leaves 0.00625 V; one more step would reach 0, and F8h is shown as OFF.
    QCOMPARE(vid->itemText(0xF7 + 1), QString("F7h(0.00625V)"));
    QCOMPARE(vid->itemText(0xF8 + 1), QString("F8h(OFF)"));
    QCOMPARE(vid->itemText(256), QString("FFh(OFF)"));
    for (const char *name : {"cbVDDVolt", "cbVDDNBVolt"}) {
        QComboBox *volt = editor->List(name);
        QCOMPARE(volt->count(), 513);
        QCOMPARE(volt->itemText(0), QString("XXXh"));
        QCOMPARE(volt->itemText(1), QString("0h (3.15000V)"));
        QCOMPARE(volt->itemText(0x1F8 + 1), QString("1F8h (0.00000V)"));
        QCOMPARE(volt->itemText(512), QString("1FFh (0.04375V)"));
    }
    QCOMPARE(editor->List("cbLoadLineSlopeTrim")->count(), 9);
    QCOMPARE(editor->List("cbOffsetTrim")->count(), 5);
}

// Row names give SVT0 first, then SVT1. In these rows the second label is a current when SVT1 is
// 0h and SVT0 is chosen, and SVT0 then decides between VDD (0h) and VDDNB (1h). With one of the
// bits at Xh the voltage pair stays.
void TestSVI2Trigger::telemetryRowsFollowSvtBits_data()
{
    QTest::addColumn<QString>("svt0");
    QTest::addColumn<QString>("svt1");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("lastItem");
    const QString volt = "1FFh (0.04375V)";
    const QString current = "FFh (99.45% IDDSpike)";
    QTest::newRow("1h 1h") << "1h" << "1h" << "VDD Voltage" << "VDDNB Voltage" << volt;
    QTest::newRow("1h 0h") << "1h" << "0h" << "VDDNB Voltage" << "VDDNB Current" << current;
    QTest::newRow("0h 0h") << "0h" << "0h" << "VDD Voltage" << "VDD Current" << current;
    QTest::newRow("0h 1h") << "0h" << "1h" << "VDD Voltage" << "VDDNB Voltage" << volt;
    QTest::newRow("Xh 0h") << "Xh" << "0h" << "VDD Voltage" << "VDDNB Voltage" << volt;
    QTest::newRow("1h Xh") << "1h" << "Xh" << "VDD Voltage" << "VDDNB Voltage" << volt;
}

void TestSVI2Trigger::telemetryRowsFollowSvtBits()
{
    QFETCH(QString, svt0);
    QFETCH(QString, svt1);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, lastItem);
    TrigRecord record = Svi2Record();
    SVI2_Trigger dialog(&record, 0, 16);
    SVI2_TrigObjWidget *editor = dialog.Svi2Clause()->Event(0)->Editor();
    // A chosen value is lost when the rows change.
    editor->List("cbVDDNBVolt")->setCurrentIndex(7);
    // In two rows one pick is "Xh", which the list shows already, so setting it changes nothing
    // and the refill comes from the other pick alone.
    Choose(editor, Svi2Choice{{{"cbSVT1", svt1}, {"cbSVT0", svt0}}, {}});
    QCOMPARE(editor->VddLabel()->text(), first);
    QCOMPARE(editor->VddnbLabel()->text(), second);
    QComboBox *list = editor->List("cbVDDNBVolt");
    QCOMPARE(list->count(), lastItem == "1FFh (0.04375V)" ? 513 : 257);
    QCOMPARE(list->itemText(list->count() - 1), lastItem);
    QCOMPARE(list->currentIndex(), 0);
    QCOMPARE(editor->List("cbVDDVolt")->count(), 513);
}

// Covers record bytes 345-347. In 345, bit 1 (02h) follows the SVT option and bit 5 (20h) is set
// while event 0 compares no SVD, VID or SVT field. 346 holds the SVD error in bit 0 and the SVT
// error in bit 1. 347 is saved as 0.
void TestSVI2Trigger::protocolBytes_data()
{
    QTest::addColumn<Svi2Choice>("event0");
    QTest::addColumn<bool>("aux");
    QTest::addColumn<bool>("svt");
    QTest::addColumn<bool>("svdError");
    QTest::addColumn<bool>("svtError");
    QTest::addColumn<int>("stored345");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("nothing chosen") << Svi2Choice{} << false << true << false << false << 0 << Hex("22 00 00");
    QTest::newRow("an SVD care clears bit 5")
        << Svi2Choice{{{"cbTFN", "1h"}}, {}} << false << true << false << false << 0 << Hex("02 00 00");
    QTest::newRow("a VID care") << Svi2Choice{{{"cbSVID", "3Ah(1.18750V)"}}, {}} << false << false << true << false
                                << 0 << Hex("00 01 00");
    QTest::newRow("an SVT care") << Svi2Choice{{{"cbSVT0", "0h"}}, {}} << false << true << false << true << 0
                                 << Hex("02 02 00");
    QTest::newRow("AUX alone leaves bit 5") << Svi2Choice{} << true << false << true << true << 0 << Hex("20 03 00");
    // Bits 0, 3 and 6 are carried from the record opened, the others not.
    QTest::newRow("carried bits") << Svi2Choice{{{"cbVDD", "VDD(1h)"}}, {}} << false << true << false << false
                                  << 0xFF << Hex("4B 00 00");
}

void TestSVI2Trigger::protocolBytes()
{
    QFETCH(Svi2Choice, event0);
    QFETCH(bool, aux);
    QFETCH(bool, svt);
    QFETCH(bool, svdError);
    QFETCH(bool, svtError);
    QFETCH(int, stored345);
    QFETCH(QByteArray, bytes);
    TrigRecord record = Svi2Record();
    SVI2TriggerRecord::MakeDefaultRecord(record, {0, 1, 2, 3});
    record.SampleRate = kRate;
    Bytes(record)[345] = quint8(stored345);
    Bytes(record)[347] = 0x77;
    SVI2_Trigger dialog(&record, 0, 16);
    // click() also emits clicked(), as a user's click would, which setChecked() does not. It
    // toggles, so it relies on the state a default record opens with: AUX unchecked and SVT
    // checked.
    if (aux)
        dialog.AuxBox()->click();
    if (!svt)
        dialog.SvtBox()->click();
    dialog.SvdErrorBox()->setChecked(svdError);
    dialog.SvtErrorBox()->setChecked(svtError);
    Choose(dialog.Svi2Clause()->Event(0)->Editor(), event0);
    dialog.OkButton()->click();
    QCOMPARE(RecordBytes(record, 345, 3).toHex(' '), bytes.toHex(' '));
    QCOMPARE(int(Bytes(record)[112]), svt ? 1 : 0);
    QCOMPARE(int(Bytes(record)[113]), aux ? 1 : 0);
    QCOMPARE(dialog.BuildDeviceBlock().mid(137, 3).toHex(' '), bytes.toHex(' '));
    SVI2_Trigger again(&record, 0, 16);
    QCOMPARE(again.SvtBox()->isChecked(), svt);
    QCOMPARE(again.AuxBox()->isChecked(), aux);
    QCOMPARE(again.SvdErrorBox()->isChecked(), svdError);
    QCOMPARE(again.SvtErrorBox()->isChecked(), svtError);
    QCOMPARE(again.ChannelBox(L::Svt)->isEnabled(), svt);
    QCOMPARE(again.ChannelBox(L::Aux)->isEnabled(), aux);
    QCOMPARE(again.Svi2Clause()->Event(5)->Editor()->SvtGroup()->isEnabled(), svt);
    QCOMPARE(again.Svi2Clause()->Event(5)->Editor()->AuxGroup()->isEnabled(), aux);
}

// Switching SVT off must reset the SVT lists and operators of all eight editors and not just
// disable them. Otherwise a comparison the user can no longer reach would still be saved; the
// check after OK wants bytes 7-17 of the entries to be zero.
void TestSVI2Trigger::svtUncheckedClearsTheSvtGroups()
{
    TrigRecord record = Svi2Record();
    SVI2_Trigger dialog(&record, 0, 16);
    const Svi2Choice svt{{{"cbSVT1", "1h"}, {"cbSVT0", "0h"}, {"cbVDDVolt", "3h (3.13125V)"}},
                         {{"bnNotSVT", 1}, {"bnOperVDD", 2}}};
    for (int i = 0; i < 8; ++i)
        Choose(dialog.Svi2Clause()->Event(i)->Editor(), svt);
    QVERIFY(dialog.SvtBox()->isChecked());
    dialog.SvtBox()->click();
    QVERIFY(!dialog.ChannelBox(L::Svt)->isEnabled());
    for (int i = 0; i < 8; ++i) {
        SVI2_TrigObjWidget *editor = dialog.Svi2Clause()->Event(i)->Editor();
        QVERIFY(!editor->SvtGroup()->isEnabled());
        for (const char *name : {"cbSVT1", "cbSVT0", "cbVDDVolt", "cbVDDNBVolt"})
            QCOMPARE(editor->List(name)->currentIndex(), 0);
        QCOMPARE(Icon(editor, "bnNotSVT"), QString(":image/res/RVO_EQU"));
        QCOMPARE(Icon(editor, "bnOperVDD"), QString(":image/res/RVO_EQU"));
    }
    dialog.OkButton()->click();
    for (int i = 0; i < 8; ++i)
        QCOMPARE(Entry(record, i).mid(7).toHex(' '), QByteArray(11, '\0').toHex(' '));
    QCOMPARE(int(Bytes(record)[345] & L::kSvtUsed), 0);
}

void TestSVI2Trigger::auxCheckRulesTheAuxGroups()
{
    TrigRecord record = Svi2Record();
    SVI2_Trigger dialog(&record, 0, 16);
    SVI2_TrigObjWidget *editor = dialog.Svi2Clause()->Event(2)->Editor();
    QVERIFY(!editor->AuxGroup()->isEnabled());
    QVERIFY(!dialog.ChannelBox(L::Aux)->isEnabled());
    dialog.AuxBox()->click();
    QVERIFY(editor->AuxGroup()->isEnabled());
    QVERIFY(dialog.ChannelBox(L::Aux)->isEnabled());
    editor->List("cbAUX")->setCurrentIndex(1);
    dialog.AuxBox()->click();
    QVERIFY(!editor->AuxGroup()->isEnabled());
    QCOMPARE(editor->List("cbAUX")->currentText(), QString("Xh"));
    // The group is the editor's, hidden for good.
    QVERIFY(editor->AuxGroup()->isHidden());
}

// Plants values that an opening with defaults must not take over: the AUX option at 113 and both
// error bits at 346. After OK they hold the defaults, while the eight bytes at 40 have to come
// through the save unchanged.
void TestSVI2Trigger::neverSavedRecordOpensWithDefaults()
{
    TrigRecord record = Svi2Record();
    WriteU64(Bytes(record) + 40, 0x1122334455667788ull);
    Bytes(record)[113] = 1;
    Bytes(record)[346] = 3;
    SVI2_Trigger dialog(&record, 0, 16);
    for (int k = 0; k < 4; ++k)
        QCOMPARE(dialog.ChannelBox(k)->value(), k);
    QVERIFY(dialog.SvtBox()->isChecked());
    QVERIFY(!dialog.AuxBox()->isChecked());
    QVERIFY(!dialog.SvdErrorBox()->isChecked());
    QVERIFY(!dialog.SvtErrorBox()->isChecked());
    QVERIFY(dialog.ChannelBox(L::Svt)->isEnabled());
    QVERIFY(!dialog.ChannelBox(L::Aux)->isEnabled());
    QCOMPARE(dialog.BoxCount(), 1);
    QVERIFY(dialog.Svi2Clause()->Event(4)->Editor()->SvtGroup()->isEnabled());
    QVERIFY(!dialog.Svi2Clause()->Event(4)->Editor()->AuxGroup()->isEnabled());
    dialog.OkButton()->click();

    const quint8 *b = Bytes(record);
    QCOMPARE(record.CodeWord, L::kCodeWord);
    QVERIFY(record.Flags & TrigRecord::kFilled);
    QCOMPARE(ReadU64(b + 40), 0x1122334455667788ull);
    QCOMPARE(ReadU64(b + 232), kRate);
    QCOMPARE(RecordBytes(record, 329, 16), Hex("00000000 01000000 02000000 03000000"));
    QCOMPARE(RecordBytes(record, 112, 2), Hex("01 00"));
    QCOMPARE(RecordBytes(record, 345, 3), Hex("22 00 00"));
    // From byte 48 on, whatever lies outside the areas a save writes must be zero, and the failure
    // message names the index that is not. The last area ends at 492, right after the eight
    // entries of 18 bytes.
    for (int i = 48; i < TrigRecord::kSize; ++i) {
        const bool written = i < 114 || (i >= 230 && i < 328) || (i >= 329 && i < 492);
        if (!written)
            QVERIFY2(b[i] == 0, qPrintable(QString::number(i)));
    }
}

// The image is taken before the dialog opens, so it would show a write by the constructor as well
// as one by the edits, by the added state or by Default.
void TestSVI2Trigger::cancelLeavesTheRecord()
{
    TrigRecord record = DamagedRecord(L::kTriggerType, kRate, -1, TrigRecord::kSize, 23);
    const QByteArray before = Image(record);
    SVI2_Trigger dialog(&record, 0, 16);
    dialog.SvdErrorBox()->click();
    dialog.AuxBox()->click();
    dialog.SvtBox()->click();
    dialog.ChannelBox(0)->setValue(9);
    Choose(dialog.Svi2Clause()->Event(0)->Editor(), Svi2Choice{{{"cbSVID", "3Ah(1.18750V)"}}, {{"bnOperSVID", 1}}});
    dialog.OnBnClickedBnAddstate();
    dialog.DefaultButton()->click();
    dialog.CancelButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(Image(record), before);
}

// Rows give the four stored channel words and the block bytes 8-11 they become. High rate takes 4
// off a word, so 4, 5 and 6 turn into 00, 01 and 02, while a 2 falls below the range and gives
// FFh. At normal rate 255, -1 and 33 give FFh, and 40 gives 24h, which is 36.
void TestSVI2Trigger::blockComesFromTheRecord_data()
{
    QTest::addColumn<QList<int>>("channels");
    QTest::addColumn<bool>("highRate");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("0-3") << QList<int>{0, 1, 2, 3} << false << Hex("00 01 02 03");
    QTest::newRow("SVC 2 at high rate") << QList<int>{2, 4, 5, 6} << true << Hex("FF 00 01 02");
    QTest::newRow("words beyond the channels") << QList<int>{255, -1, 33, 40} << false << Hex("FF FF FF 24");
}

void TestSVI2Trigger::blockComesFromTheRecord()
{
    QFETCH(QList<int>, channels);
    QFETCH(bool, highRate);
    QFETCH(QByteArray, bytes);
    TrigRecord record = Svi2Record();
    quint8 *b = Bytes(record);
    for (int k = 0; k < 4; ++k)
        SetProtocolChannelWord(record, SVI2TriggerRecord::Layout(), k, channels[k]);
    std::memset(b + L::Entry(7), 0xFF, L::kEntrySize);
    // A save would clear bit 4 of 345 and write 0 to 347. The block is expected to take both as
    // they are stored, 12h and 56h.
    b[345] = 0x12;
    b[346] = 0x03;
    b[347] = 0x56;
    // This 1 has to come out at block byte 68. The block is therefore no plain shifted copy: the
    // protocol bytes move down by 208, from 345 to 137, but this byte by 175.
    b[240 + 3] = 0x01;
    SVI2_Trigger dialog(&record, 0, 0);
    dialog.SetHighRateMode(highRate);
    const QByteArray block = dialog.BuildDeviceBlock();
    QCOMPARE(block.size(), 284);
    QCOMPARE(block.left(8), QByteArray(8, '\0'));
    QCOMPARE(block.mid(8, 4).toHex(' '), bytes.toHex(' '));
    QCOMPARE(block.mid(12, 36), QByteArray(36, '\0'));
    QCOMPARE(int(quint8(block[48 + 20])), 0x01);
    QCOMPARE(block.mid(137, 3).toHex(' '), Hex("12 03 56").toHex(' '));
    QCOMPARE(block.mid(140, 126), QByteArray(126, '\0'));
    QCOMPARE(block.mid(266, 18), QByteArray(18, '\xFF'));
}

void TestSVI2Trigger::defaultRecordOfAChannelList()
{
    TrigRecord record = DamagedRecord(L::kTriggerType, kRate, 0xFF, TrigRecord::kSize, 1);
    SVI2_Trigger dialog(&record, 0, 16);
    dialog.MakeDefaultRecord(&record, {3, 4}, 2);
    const quint8 *b = Bytes(record);
    QCOMPARE(ReadU32(b), L::kHeadWord);
    QCOMPARE(record.Flags, TrigRecord::kFilled);
    QCOMPARE(RecordBytes(record, 329, 16).toHex(' '), Hex("03000000 04000000 00000000 00000000").toHex(' '));
    QCOMPARE(RecordBytes(record, 112, 2), Hex("01 00"));
    int others = 0;
    // Adds up what remains after the first eight bytes, the SVT option and the channel words. The
    // bytes are unsigned, so the sum is 0 only if all of them are. Byte 345 is among them: a
    // default record has 00h there, and 22h appears with a save.
    for (int i = 8; i < TrigRecord::kSize; ++i) {
        if (i != 112 && !(i >= 329 && i < 345))
            others += b[i];
    }
    QCOMPARE(others, 0);
}

// The four signals have indices 0-3. Setting a value outside that range must leave the clause's
// record untouched, and reading one gives -1.
void TestSVI2Trigger::resourceValuesOutsideTheSignals()
{
    TrigRecord record = Svi2Record();
    SVI2_Trigger dialog(&record, 0, 16);
    SVI2_ClauseStruct *clause = dialog.Svi2Clause();
    clause->SetResourceValue(3, 9);
    QCOMPARE(clause->GetResourceValue(3), 9);
    const QByteArray before = Image(clause->Record());
    clause->SetResourceValue(4, 7);
    clause->SetResourceValue(-1, 7);
    QCOMPARE(Image(clause->Record()), before);
    QCOMPARE(clause->GetResourceValue(4), -1);
    QCOMPARE(clause->GetResourceValue(-1), -1);
}

// Rows give a stored entry, the list to read, the text it must show and the entry after OK. In the
// last row 0014h is 5h shifted left by two, and the care 0004h covers one of the three bits; the
// save widens it to 001Ch.
void TestSVI2Trigger::storedValuesWithoutAnItem_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("saved");
    // A current above FFh has no item of the current list: "don't care"
    // shown, the record kept until OK, then saved so.
    QTest::newRow("VDDNB current 1A0h") << Hex("00 0000 0000 00 00 00 01 03 0000 0000 A001 FF01") << "cbVDDNBVolt"
                                        << "XXXh" << Hex("00 0000 0000 00 00 00 01 03 0000 0000 0000 0000");
    QTest::newRow("VDD current 100h") << Hex("00 0000 0000 00 00 00 00 03 0000 0000 0001 FF01") << "cbVDDNBVolt"
                                      << "XXXh" << Hex("00 0000 0000 00 00 00 00 03 0000 0000 0000 0000");
    // With both SVT bits at 1 the same 1A0h is a voltage: 416 steps of 6.25 mV are 2.6 V, and 3.15
    // V less 2.6 V is 0.55 V. It comes through the save unchanged.
    QTest::newRow("a voltage of 1A0h has its item")
        << Hex("00 0000 0000 00 00 00 03 03 0000 0000 A001 FF01") << "cbVDDNBVolt" << "1A0h (0.55000V)"
        << Hex("00 0000 0000 00 00 00 03 03 0000 0000 A001 FF01");
    // A partial care shows the field's value; the save makes it whole.
    QTest::newRow("load line care 04h") << Hex("00 1400 0400 00 00 00 00 00 0000 0000 0000 0000")
                                        << "cbLoadLineSlopeTrim" << "Initial LL Slope +40%(5h)"
                                        << Hex("00 1400 1C00 00 00 00 00 00 0000 0000 0000 0000");
}

// Opening the dialog and building the block must leave the stored entry alone even where the list
// cannot show it. The entry takes the form shown on OK, not before.
void TestSVI2Trigger::storedValuesWithoutAnItem()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, list);
    QFETCH(QString, shown);
    QFETCH(QByteArray, saved);
    TrigRecord record = Svi2Record();
    SVI2TriggerRecord::MakeDefaultRecord(record, {0, 1, 2, 3});
    record.SampleRate = kRate;
    std::memcpy(Bytes(record) + L::Entry(0), entry.constData(), size_t(entry.size()));
    const QByteArray before = Image(record);
    SVI2_Trigger dialog(&record, 0, 16);
    QCOMPARE(dialog.Svi2Clause()->Event(0)->Editor()->List(qPrintable(list))->currentText(), shown);
    QCOMPARE(dialog.BuildDeviceBlock().mid(140, 18).toHex(' '), entry.toHex(' '));
    QCOMPARE(Image(record), before);
    dialog.OkButton()->click();
    QCOMPARE(Entry(record, 0).toHex(' '), saved.toHex(' '));
}

void TestSVI2Trigger::recordsNoDialogWrote_data()
{
    AddDamagedRecordRows();
}

// Opening a damaged record and building its block may not change it. OK then has to bring it into
// regular form: options of 0 or 1, no stray bits, and cares that cover a field whole or not at
// all.
void TestSVI2Trigger::recordsNoDialogWrote()
{
    QFETCH(int, fill);
    QFETCH(int, cut);
    TrigRecord record = DamagedRecord(L::kTriggerType, kRate, fill, cut, 5);
    const QByteArray before = Image(record);
    SVI2_Trigger dialog(&record, 0, 16);
    QCOMPARE(dialog.BuildDeviceBlock().size(), 284);
    QCOMPARE(Image(record), before);
    for (int k = 0; k < 4; ++k)
        QVERIFY(dialog.ChannelBox(k)->value() >= 0 && dialog.ChannelBox(k)->value() <= 15);
    dialog.OkButton()->click();
    const quint8 *b = Bytes(record);
    QCOMPARE(record.CodeWord, L::kCodeWord);
    // 94h is bits 2, 4 and 7, which a save clears. Bits 0, 3 and 6 may carry old content, and 1
    // and 5 are worked out anew, so they are left out here.
    QCOMPARE(int(b[345] & 0x94), 0);
    QCOMPARE(int(b[346] & 0xFC), 0);
    QVERIFY(b[112] <= 1 && b[113] <= 1);
    for (int i = 0; i < 8; ++i) {
        SVI2TriggerEvent e;
        e.Load(record, i);
        // The saved cares are whole fields or nothing.
        for (quint16 field : {L::kVdd, L::kVddnb, L::kPsi0, L::kPsi1, L::kTfn, L::kLoadLine, L::kOffsetTrim})
            QVERIFY((e.svdCare & field) == 0 || (e.svdCare & field) == field);
        QVERIFY(e.vidCare == 0 || e.vidCare == 0xFF);
        QVERIFY(e.telemetry1Care == 0 || e.telemetry1Care == 0x1FF);
        QVERIFY(e.telemetry2Care == 0 || e.telemetry2Care == 0x1FF);
        QCOMPARE(int(e.auxCare), b[113] ? 1 : 0);
    }
}

LUMIDEX_TEST_MAIN(TestSVI2Trigger)
#include "TestSVI2Trigger.moc"
