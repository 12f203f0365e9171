// The NAND trigger condition dialog offscreen: the typed condition stored
// as fields and bus cycles on OK, a stored one shown again, the form's own
// rules (row width, column box, offset group, Default), texts that cannot
// be read, and Cancel, which leaves the settings byte for byte.

#include "TestSuites.h"

#include "app/kit/cEditValueChecker.h"
#include "protocol/nand/core/NANDLayout.h"
#include "protocol/nand/core/cNANDParam.h"
#include "protocol/nand/ui/NANDSetTrigDlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QtTest>

#include <memory>

using namespace NANDLayout;

namespace {

using Cycles = QList<QPair<int, int>>;

// What the user types: the command, the column (empty: box off), the row
// (width 3 or 4 bytes), the data offset (-1: group off) and the data.
struct TrigInput
{
    // The member order is the order of the braced rows below: {"60h", "", 4, "01020304h", -1, {}}
    // is command 60h, column off, a four-byte row, no offset and no data typed.
    QString cmd;
    QString col;
    int rowBytes;
    QString row;
    int offset;
    QStringList data;
};

QByteArray BlockBytes(const cNANDParam &param)
{
    return QByteArray(reinterpret_cast<const char *>(param.Block()), kParamSize);
}

// The dialog on `param` and its controls by their names.
struct TrigDialog
{
    // With x8 the data values are one byte wide, two hex digits; without it they are 16 bits, four
    // digits.
    TrigDialog(cNANDParam *param, bool x8) : dialog(new NANDSetTrigDlg(param, x8)) {}

    template <typename T> T *Find(const char *name) const
    {
        T *w = dialog->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no %s", name);
        return w;
    }
    QLineEdit *Edit(const char *name) const { return Find<QLineEdit>(name); }
    // The digit is added to the name, so i = 2 finds m_ED_DATA2, and i must stay one digit. The
    // temporary QByteArray lives to the end of the full expression, so the pointer holds during
    // the lookup.
    QLineEdit *Data(int i) const { return Edit(QByteArray("m_ED_DATA").append(char('0' + i)).constData()); }
    QString ByteNumber(int i) const
    {
        return Find<QLabel>(QByteArray("m_LB_Data").append(char('0' + i)).constData())->text();
    }
    // Looked up as QAbstractButton, so one helper serves push buttons, check boxes and radio
    // buttons.
    void Click(const char *name) const { Find<QAbstractButton>(name)->click(); }

    void Type(const TrigInput &in) const
    {
        Edit("m_ED_CMD")->setText(in.cmd);
        // A click toggles the box, so it is made only when the state differs from the one wanted.
        // The text comes after it, as switching the box off puts the column back to XXXXh.
        if (Find<QCheckBox>("m_CK_ColAddr")->isChecked() != !in.col.isEmpty())
            Click("m_CK_ColAddr");
        if (!in.col.isEmpty())
            Edit("m_ED_ColAddr")->setText(in.col);
        // Width before text, so that eight digits are judged against four bytes and not against
        // three.
        Click(in.rowBytes == 3 ? "m_RD_RowAddr" : "m_RD_RowAddrExt");
        Edit("m_ED_RowAddr")->setText(in.row);
        auto *group = Find<QGroupBox>("m_GP_Ofs");
        if (group->isChecked() != (in.offset >= 0)) {
            // setChecked does not emit clicked, so the slot that a user's click would reach is
            // called by name. With the group off, that slot puts the slider back to 0.
            group->setChecked(in.offset >= 0);
            QMetaObject::invokeMethod(dialog.get(), "on_m_GP_Ofs_clicked");
        }
        if (in.offset >= 0)
            Find<QSlider>("m_SD_DataOfs")->setValue(in.offset);
        for (int i = 0; i < 4; ++i)
            Data(i)->setText(in.data.value(i, QStringLiteral("XXh")));
    }

    std::unique_ptr<NANDSetTrigDlg> dialog;
};

// Reads the list that OK built as (code, mask) pairs, as many as the stored count says, so a wrong
// count shows as a wrong list. The order is command, column low byte, column high byte, then the
// row bytes from the lowest up; a pair {0, 0} is a byte of which no bit counts.
Cycles StoredCycles(const cNANDParam &param)
{
    Cycles cycles;
    for (int i = 0; i < param.Int(kTrigCmdCountOffset); ++i)
        cycles << qMakePair(int(param.TrigCmdCode(i)), int(param.TrigCmdMask(i)));
    return cycles;
}

bool IsRed(const QLineEdit *edit)
{
    return edit->palette().color(QPalette::Text) == cEditValueChecker::InvalidColor();
}

} // namespace

// Lets QVariant carry a TrigInput, which addColumn and QFETCH need. It stands outside the unnamed
// namespace because it specialises a Qt template.
Q_DECLARE_METATYPE(TrigInput)

class TestNANDSetTrigDlg : public QObject
{
    Q_OBJECT

private slots:
    void storesCycles_data();
    void storesCycles();
    void storesDataCount_data();
    void storesDataCount();
    void showsStoredCondition_data();
    void showsStoredCondition();
    void cancelLeavesBlock_data();
    void cancelLeavesBlock();
    void okWritesOnlyCondition();
    void unreadableTexts_data();
    void unreadableTexts();
    void rowWidthJudgedAgain();
    void formRules();
    void defaultButton();
    void hostileStoredCount();
};

void TestNANDSetTrigDlg::storesCycles_data()
{
    QTest::addColumn<TrigInput>("input");
    QTest::addColumn<Cycles>("cycles");
    QTest::addColumn<bool>("anyCommand");
    const Cycles none;
    QTest::newRow("defaults") << TrigInput{"XXh", "", 3, "XXXXXXh", 0, {}} << none << true;
    QTest::newRow("command only") << TrigInput{"70h", "", 3, "XXXXXXh", -1, {}} << Cycles{{0x70, 0xFF}}
                                  << false;
    // The column box is on, so its two bytes stay as {0, 0} even without care bits. The row gives
    // 12h and 00h; its top byte XX would be the last entry and drops out.
    QTest::newRow("command, column, short row")
        << TrigInput{"00h", "XXXXh", 3, "XX0012h", -1, {}}
        << Cycles{{0x00, 0xFF}, {0, 0}, {0, 0}, {0x12, 0xFF}, {0x00, 0xFF}} << false;
    // Address cycles follow, so the command entry without care bits stays.
    QTest::newRow("any command, row") << TrigInput{"XXh", "", 3, "0000XXh", -1, {}}
                                      << Cycles{{0, 0}, {0, 0}, {0x00, 0xFF}, {0x00, 0xFF}} << true;
    // The high column byte has no care bits and nothing after it, yet it stays as {0, 0}; trailing
    // row bytes without care bits do drop out.
    QTest::newRow("column low byte") << TrigInput{"80h", "XX05h", 3, "XXXXXXh", -1, {}}
                                     << Cycles{{0x80, 0xFF}, {0x05, 0xFF}, {0, 0}} << false;
    QTest::newRow("4-byte row")
        << TrigInput{"60h", "", 4, "01020304h", -1, {}}
        << Cycles{{0x60, 0xFF}, {0x04, 0xFF}, {0x03, 0xFF}, {0x02, 0xFF}, {0x01, 0xFF}} << false;
    // Bits 2 and 3 of the command are free, so its mask is F3h. X5h is shorter than the row: its
    // low byte is 05h with mask 0Fh, and the digits not typed count as zeros that must match,
    // giving two entries of 00h with mask FFh.
    QTest::newRow("partly cared nibbles")
        << TrigInput{"0111XX00b", "", 3, "X5h", -1, {}}
        << Cycles{{0x70, 0xF3}, {0x05, 0x0F}, {0x00, 0xFF}, {0x00, 0xFF}} << false;
    QTest::newRow("decimal command") << TrigInput{"112", "", 3, "", -1, {}} << Cycles{{0x70, 0xFF}} << false;
    // One command, two column and four row bytes make seven entries, the row from EFh up to 89h.
    QTest::newRow("longest list") << TrigInput{"85h", "1234h", 4, "89ABCDEFh", -1, {}}
                                  << Cycles{{0x85, 0xFF}, {0x34, 0xFF}, {0x12, 0xFF}, {0xEF, 0xFF},
                                            {0xCD, 0xFF}, {0xAB, 0xFF}, {0x89, 0xFF}}
                                  << false;
}

void TestNANDSetTrigDlg::storesCycles()
{
    QFETCH(TrigInput, input);
    QFETCH(Cycles, cycles);
    QFETCH(bool, anyCommand);
    cNANDParam param;
    TrigDialog d(&param, true);
    d.Type(input);
    d.Click("bnOK");
    QCOMPARE(d.dialog->result(), int(QDialog::Accepted));
    QCOMPARE(StoredCycles(param), cycles);
    QCOMPARE(param.Flag(kTrigAnyCommandOffset), anyCommand);
    QVERIFY(param.TrigConditionSet());
    QCOMPARE(param.Flag(kTrigRowAddr3ByteOffset), input.rowBytes == 3);
    QCOMPARE(param.Flag(kTrigColAddrOnOffset), !input.col.isEmpty());
    // The slots past the list hold nothing of an earlier condition.
    for (int i = cycles.size(); i < kTrigCmdSlots; ++i) {
        QCOMPARE(param.TrigCmdCode(i), 0);
        QCOMPARE(param.TrigCmdMask(i), 0);
    }
}

void TestNANDSetTrigDlg::storesDataCount_data()
{
    QTest::addColumn<bool>("x8");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QStringList>("data");
    QTest::addColumn<int>("dataCount");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<QList<int>>("masks");
    const QList<int> zero{0, 0, 0, 0};
    QTest::newRow("all don't care, offset 0") << true << 0 << QStringList{} << 0 << zero << zero;
    QTest::newRow("all don't care, no offset") << true << -1 << QStringList{} << 0 << zero << zero;
    // The count runs from byte 0 to the last value with care bits: offset 10 plus index 1 plus 1
    // is 12.
    QTest::newRow("offset 10") << true << 10 << QStringList{"XXh", "5Ah", "XXh", "XXh"} << 12
                               << QList<int>{0, 0x5A, 0, 0} << QList<int>{0, 0xFF, 0, 0};
    // Without an offset only the trailing don't-care values drop out too.
    QTest::newRow("no offset, leading don't care")
        << true << -1 << QStringList{"XXh", "5Ah", "XXh", "XXh"} << 2 << QList<int>{0, 0x5A, 0, 0}
        << QList<int>{0, 0xFF, 0, 0};
    // The two free values lie between ones that count, so they stay in: index 3 plus 1 is 4.
    QTest::newRow("no offset, gap") << true << -1 << QStringList{"A5h", "XXh", "XXh", "5Ah"} << 4
                                    << QList<int>{0xA5, 0, 0, 0x5A} << QList<int>{0xFF, 0, 0, 0xFF};
    QTest::newRow("offset 251, first only")
        << true << 251 << QStringList{"1Xh"} << 252 << QList<int>{0x10, 0, 0, 0} << QList<int>{0xF0, 0, 0, 0};
    // The count is in values, not bytes: the third 16-bit value gives 3. Its free digit becomes 0
    // in both the value and the mask, 1204h with FF0Fh.
    QTest::newRow("16-bit values") << false << -1 << QStringList{"XXXXh", "XXXXh", "12X4h", "XXXXh"} << 3
                                   << QList<int>{0, 0, 0x1204, 0} << QList<int>{0, 0, 0xFF0F, 0};
}

void TestNANDSetTrigDlg::storesDataCount()
{
    QFETCH(bool, x8);
    QFETCH(int, offset);
    QFETCH(QStringList, data);
    QFETCH(int, dataCount);
    QFETCH(QList<int>, values);
    QFETCH(QList<int>, masks);
    cNANDParam param;
    TrigDialog d(&param, x8);
    const QString dontCare = x8 ? "XXh" : "XXXXh";
    QCOMPARE(d.Data(0)->text(), dontCare);
    // Padded here with the text of the right width, since Type fills gaps with the byte-wide XXh.
    while (data.size() < 4)
        data << dontCare;
    d.Type(TrigInput{"XXh", "", 3, "XXXXXXh", offset, data});
    d.Click("bnOK");
    QCOMPARE(param.TrigDataOffsetOn(), offset >= 0);
    // With the group off, -1 in the row, the stored offset is 0; the flag checked above is what
    // tells this from a real offset of 0.
    QCOMPARE(param.Int(kTrigDataOffsetOffset), std::max(offset, 0));
    QCOMPARE(param.TrigDataCount(), dataCount);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(int(param.TrigData(i)), values[i]);
        QCOMPARE(int(param.TrigDataMask(i)), masks[i]);
    }
}

void TestNANDSetTrigDlg::showsStoredCondition_data()
{
    QTest::addColumn<bool>("x8");
    QTest::addColumn<TrigInput>("input");
    // This differs from the input only where the form fills something in, such as four XXh for
    // data that was not typed.
    QTest::addColumn<TrigInput>("shown");
    // Free digits sit in the column and the row as well as in the data, so each mask has to
    // survive the way through the block. The free bit 0 of the command brings its text back in
    // binary.
    QTest::newRow("full condition") << true << TrigInput{"0111000Xb", "08X0h", 4,
                                                         "X1234567h", 17,      {"A5h", "XXh", "5Xh", "XXh"}}
                                    << TrigInput{"0111000Xb", "08X0h", 4,
                                                 "X1234567h", 17,      {"A5h", "XXh", "5Xh", "XXh"}};
    // A row byte without care bits below one with them.
    QTest::newRow("row with a gap") << true << TrigInput{"XXh", "", 4, "XX00XX12h", -1, {}}
                                    << TrigInput{"XXh", "", 4, "XX00XX12h", -1, {"XXh", "XXh", "XXh", "XXh"}};
    QTest::newRow("16-bit data") << false << TrigInput{"90h",     "", 3,
                                                       "XXXXXXh", -1, {"XXXXh", "ABCDh", "XXXXh", "XXXXh"}}
                                 << TrigInput{"90h",     "", 3,
                                              "XXXXXXh", -1, {"XXXXh", "ABCDh", "XXXXh", "XXXXh"}};
}

void TestNANDSetTrigDlg::showsStoredCondition()
{
    QFETCH(bool, x8);
    QFETCH(TrigInput, input);
    QFETCH(TrigInput, shown);
    cNANDParam param;
    {
        TrigDialog d(&param, x8);
        d.Type(input);
        d.Click("bnOK");
    }
    TrigDialog again(&param, x8);
    QCOMPARE(again.Edit("m_ED_CMD")->text(), shown.cmd);
    QCOMPARE(again.Find<QCheckBox>("m_CK_ColAddr")->isChecked(), !shown.col.isEmpty());
    QCOMPARE(again.Edit("m_ED_ColAddr")->isEnabled(), !shown.col.isEmpty());
    QCOMPARE(again.Edit("m_ED_ColAddr")->text(), shown.col.isEmpty() ? QString("XXXXh") : shown.col);
    QCOMPARE(again.Find<QRadioButton>("m_RD_RowAddr")->isChecked(), shown.rowBytes == 3);
    QCOMPARE(again.Find<QRadioButton>("m_RD_RowAddrExt")->isChecked(), shown.rowBytes == 4);
    QCOMPARE(again.Edit("m_ED_RowAddr")->text(), shown.row);
    QCOMPARE(again.Find<QGroupBox>("m_GP_Ofs")->isChecked(), shown.offset >= 0);
    QCOMPARE(again.Find<QSlider>("m_SD_DataOfs")->value(), std::max(shown.offset, 0));
    QCOMPARE(again.ByteNumber(0), QString::number(std::max(shown.offset, 0)));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(again.Data(i)->text(), shown.data[i]);
    // An eight-digit row judged at three bytes would be red, so this finds a width that was not
    // applied to the text shown again.
    QVERIFY(!IsRed(again.Edit("m_ED_RowAddr")));
}

void TestNANDSetTrigDlg::cancelLeavesBlock_data()
{
    QTest::addColumn<bool>("conditionSet");
    QTest::newRow("never confirmed") << false;
    QTest::newRow("confirmed") << true;
}

void TestNANDSetTrigDlg::cancelLeavesBlock()
{
    QFETCH(bool, conditionSet);
    cNANDParam param;
    // Values a confirmed condition could hold, and stale ones an unconfirmed
    // block may carry: opening must not clear them.
    param.SetWord(kTrigCmdValueOffset, 0x60);
    param.SetWord(kTrigCmdMaskOffset, 0xFF);
    param.SetInt(kTrigCmdCountOffset, 1);
    param.SetInt(kTrigCmdCodesOffset, 0x60);
    param.SetInt(kTrigCmdMasksOffset, 0xFF);
    param.SetByte(kTrigRowAddr3ByteOffset, 0);
    param.SetInt(kTrigRowAddrOffset, 0x12);
    param.SetInt(kTrigRowAddrMaskOffset, 0xFF);
    param.SetInt(kTrigDataOffsetOffset, 7);
    param.SetInt(kTrigDataValuesOffset, 0xA5);
    param.SetInt(kTrigDataMaskOffset, 0xFF);
    param.SetByte(kTrigConditionSetOffset, conditionSet ? 1 : 0);
    const QByteArray before = BlockBytes(param);

    TrigDialog d(&param, true);
    // These values differ from the stored ones, and Default and another command text follow, so a
    // write at any of these stages would change the block.
    d.Type(TrigInput{"85h", "1234h", 3, "ABCDEFh", 9, {"11h", "22h", "33h", "44h"}});
    d.Click("bnDefault");
    d.Edit("m_ED_CMD")->setText("90h");
    d.Click("bnCancel");
    QCOMPARE(d.dialog->result(), int(QDialog::Rejected));
    QCOMPARE(BlockBytes(param), before);
}

void TestNANDSetTrigDlg::okWritesOnlyCondition()
{
    cNANDParam param;
    // Non-zero values outside the condition, so that zeros written over them would show.
    param.SetByte(kBusyCheckOnOffset, 1);
    param.SetReal(kBusyTimeOffset, 12.5);
    param.SetByte(kCmdAddrDataTriggerOffset, 1);
    const QByteArray before = BlockBytes(param);
    TrigDialog d(&param, true);
    d.Type(TrigInput{"85h", "1234h", 4, "89ABCDEFh", 3, {"11h"}});
    d.Click("bnOK");
    const QByteArray after = BlockBytes(param);
    // The condition's fields lie from kTrigCmdValueOffset up to and including the flag byte at
    // kTrigConditionSetOffset; the bytes before and after must be equal. The last check makes sure
    // that OK did write, or the first two would prove little.
    QCOMPARE(after.left(kTrigCmdValueOffset), before.left(kTrigCmdValueOffset));
    QCOMPARE(after.mid(kTrigConditionSetOffset + 1), before.mid(kTrigConditionSetOffset + 1));
    QVERIFY(after != before);
}

void TestNANDSetTrigDlg::unreadableTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rowToo");
    QTest::newRow("invalid") << "7Gh" << true;
    // Too wide for the command and the data, not for the row.
    QTest::newRow("too wide") << "1FFh" << false;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("200 characters") << QString(200, QLatin1Char('Z')) << true;
}

void TestNANDSetTrigDlg::unreadableTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, rowToo);
    cNANDParam param;
    // An earlier condition the unreadable texts replace.
    {
        TrigDialog d(&param, true);
        d.Type(TrigInput{"60h", "", 3, "XXXX12h", -1, {"A5h"}});
        d.Click("bnOK");
    }
    TrigDialog d(&param, true);
    d.Edit("m_ED_CMD")->setText(text);
    d.Edit("m_ED_RowAddr")->setText(text);
    d.Data(0)->setText(text);
    QVERIFY(IsRed(d.Edit("m_ED_CMD")));
    QVERIFY(IsRed(d.Data(0)));
    QCOMPARE(IsRed(d.Edit("m_ED_RowAddr")), rowToo);
    d.Click("bnOK");
    // On OK an unreadable text becomes a pattern with mask 0; the dialog still accepts, and the
    // old 60h is not kept.
    QCOMPARE(param.Word(kTrigCmdMaskOffset), 0u);
    if (rowToo)
        QCOMPARE(param.Int(kTrigRowAddrMaskOffset), 0);
    QCOMPARE(param.TrigDataMask(0), 0u);
    // 1FFh is readable as a three-byte row: the command without care bits, then FFh, 01h and 00h,
    // make four entries. With the row unreadable too, nothing counts and the list is empty.
    QCOMPARE(param.Int(kTrigCmdCountOffset), rowToo ? 0 : 4);
    QCOMPARE(param.TrigDataCount(), 0);
    QVERIFY(param.TrigConditionSet());
}

void TestNANDSetTrigDlg::rowWidthJudgedAgain()
{
    cNANDParam param;
    TrigDialog d(&param, true);
    QLineEdit *row = d.Edit("m_ED_RowAddr");
    // Four bytes typed against a three-byte row turn red, but the text stays. A change of width
    // has to judge the same text again without retyping and without altering it.
    row->setText("12345678h");
    QVERIFY(IsRed(row));
    d.Click("m_RD_RowAddrExt");
    QVERIFY(!IsRed(row));
    QCOMPARE(row->text(), QString("12345678h"));
    d.Click("m_RD_RowAddr");
    QVERIFY(IsRed(row));
    QCOMPARE(row->text(), QString("12345678h"));
}

void TestNANDSetTrigDlg::formRules()
{
    cNANDParam param;
    TrigDialog d(&param, true);
    QCOMPARE(d.dialog->objectName(), QString("NANDSetTrigDlg"));
    // The four values start at the slider's position, so 251 makes the last byte number 254.
    QCOMPARE(d.Find<QSlider>("m_SD_DataOfs")->maximum(), 251);
    QVERIFY(!d.Edit("m_ED_ColAddr")->isEnabled());

    d.Click("m_CK_ColAddr");
    QVERIFY(d.Edit("m_ED_ColAddr")->isEnabled());
    d.Edit("m_ED_ColAddr")->setText("1234h");
    // Switching the box off drops the typed 1234h and shows XXXXh; it does not just disable the
    // field.
    d.Click("m_CK_ColAddr");
    QVERIFY(!d.Edit("m_ED_ColAddr")->isEnabled());
    QCOMPARE(d.Edit("m_ED_ColAddr")->text(), QString("XXXXh"));

    auto *group = d.Find<QGroupBox>("m_GP_Ofs");
    group->setChecked(true);
    d.Find<QSlider>("m_SD_DataOfs")->setValue(40);
    QCOMPARE(d.ByteNumber(0), QString("40"));
    QCOMPARE(d.ByteNumber(3), QString("43"));
    // As in Type, the slot is called by name after setChecked. Turning the group off must put the
    // slider to 0 and the byte numbers back to 0 to 3.
    group->setChecked(false);
    QMetaObject::invokeMethod(d.dialog.get(), "on_m_GP_Ofs_clicked");
    QCOMPARE(d.Find<QSlider>("m_SD_DataOfs")->value(), 0);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(d.ByteNumber(i), QString::number(i));
}

void TestNANDSetTrigDlg::defaultButton()
{
    cNANDParam param;
    TrigDialog d(&param, false);
    d.Type(TrigInput{"85h", "1234h", 4, "89ABCDEFh", 9, {"1111h", "2222h"}});
    // Copied after typing, so the comparison covers the Default click alone: it changes the
    // controls and leaves the block as it was.
    const QByteArray before = BlockBytes(param);
    d.Click("bnDefault");
    QCOMPARE(BlockBytes(param), before);
    QCOMPARE(d.Edit("m_ED_CMD")->text(), QString("XXh"));
    QVERIFY(d.Find<QRadioButton>("m_RD_RowAddr")->isChecked());
    QCOMPARE(d.Edit("m_ED_RowAddr")->text(), QString("XXXXXXh"));
    QVERIFY(!d.Find<QCheckBox>("m_CK_ColAddr")->isChecked());
    QVERIFY(!d.Edit("m_ED_ColAddr")->isEnabled());
    QCOMPARE(d.Edit("m_ED_ColAddr")->text(), QString("XXXXh"));
    QVERIFY(!d.Find<QGroupBox>("m_GP_Ofs")->isChecked());
    QCOMPARE(d.Find<QSlider>("m_SD_DataOfs")->value(), 0);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(d.Data(i)->text(), QString("XXXXh"));
}

void TestNANDSetTrigDlg::hostileStoredCount()
{
    // A stored block with a count no object holds and a confirmed
    // condition: the dialog shows the patterns, and OK stores the count of
    // the cycles it builds.
    cNANDParam stored;
    stored.SetInt(kTrigCmdCountOffset, 1000);
    stored.SetWord(kTrigCmdValueOffset, 0x70);
    stored.SetWord(kTrigCmdMaskOffset, 0xFF);
    stored.SetByte(kTrigConditionSetOffset, 1);
    stored.SetInt(kTrigDataOffsetOffset, 100000);
    // The block goes through LoadBlock into a second object and is accepted despite the count of
    // 1000 and the offset of 100000, which the slider then shows as its maximum, 251.
    cNANDParam param;
    QVERIFY(param.LoadBlock(stored.Block(), kParamSize));
    TrigDialog d(&param, true);
    QCOMPARE(d.Edit("m_ED_CMD")->text(), QString("70h"));
    QCOMPARE(d.Find<QSlider>("m_SD_DataOfs")->value(), 251);
    d.Click("bnOK");
    // StoredCycles reads as many entries as the count says, so this also shows that 1000 has
    // become 1.
    QCOMPARE(StoredCycles(param), (Cycles{{0x70, 0xFF}}));
}

LUMIDEX_TEST_MAIN(TestNANDSetTrigDlg)
#include "TestNANDSetTrigDlg.moc"
