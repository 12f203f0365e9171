/*
 * Edits a trigger condition made of a command, an optional column address, a row address and up to
 * four data values, each typed as a pattern with don't-care bits. The constructor builds the form,
 * registers the edits with the checker by their bit width and shows the stored condition, or an
 * empty one. The slots keep widths, enabled states and byte numbers in step with the options. At
 * OK, StoreCondition turns the form into separate fields plus one flat list of cycles in the copy
 * m_param, and that byte range then goes to the caller.
 */
#include "protocol/nand/ui/NANDSetTrigDlg.h"

#include "protocol/nand/core/NANDLayout.h"
#include "protocol/nand/core/NandSettingsTexts.h"
#include "storage/ui/StorageDialogButtons.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

using namespace NANDLayout;

namespace {

// With four value edits the last byte position that can be compared is 251 + 3 = 254.
constexpr int kMaxDataOffset = 251;
constexpr int kCmdBits = 8;
constexpr int kColBits = 16;

// The bytes of the condition, from the command value to the flag that a
// condition was stored: what OK hands back to the caller's settings.
constexpr int kTrigFieldsBegin = kTrigCmdValueOffset;
// One past the flag's byte, as the copy loop stops before it. A field that StoreCondition writes
// reaches the caller only if it lies within this range.
constexpr int kTrigFieldsEnd = kTrigConditionSetOffset + 1;

QLineEdit *NewTrigPatternEdit(QWidget *parent, const char *name, const QString &text)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(name));
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return edit;
}

// A mask bit of 1 marks a bit that is compared, so a zero mask is a pattern that matches
// everything.
QString DontCareText(int bits)
{
    return NandPatternText(0, 0, bits);
}

// Field i of an array of 32-bit fields.
void SetTrigEntry(cNANDParam &param, int offset, int i, quint32 value)
{
    // Entries are four bytes apart, even for the address arrays that keep just one address byte in
    // each: entry 3 starts at offset + 12.
    param.SetWord(offset + 4 * i, value);
}

} // namespace

NANDSetTrigDlg::NANDSetTrigDlg(cNANDParam *param, bool x8, QWidget *parent)
    : QDialog(parent), m_target(param), m_param(param ? *param : cNANDParam()), m_x8(x8)
{
    BuildForm();
    m_checker.AddPatternEdit(m_ED_CMD, kCmdBits);
    m_checker.AddPatternEdit(m_ED_ColAddr, kColBits);
    // The radio buttons still stand at the form's initial choice here, so the row width comes from
    // the stored flag.
    m_checker.AddPatternEdit(m_ED_RowAddr, m_param.Flag(kTrigRowAddr3ByteOffset) ? 24 : 32);
    for (QLineEdit *edit : m_ED_DATA)
        m_checker.AddPatternEdit(edit, DataBits());
    // Has to come before a stored offset is shown: a slider's own range ends at 99 and would cut
    // an offset of 200.
    m_SD_DataOfs->setRange(0, kMaxDataOffset);

    if (m_param.TrigConditionSet()) {
        ShowStoredCondition();
    } else {
        // No condition yet: the copy starts from none.
        for (int offset :
             {kTrigCmdValueOffset, kTrigCmdMaskOffset, kTrigCmdCountOffset, kTrigDataOffsetOffset})
            m_param.SetWord(offset, 0);
        for (int i = 0; i < kTrigRowAddrBytes; ++i) {
            SetTrigEntry(m_param, kTrigRowAddrOffset, i, 0);
            SetTrigEntry(m_param, kTrigRowAddrMaskOffset, i, 0);
        }
        for (int i = 0; i < kTrigColAddrBytes; ++i) {
            SetTrigEntry(m_param, kTrigColAddrOffset, i, 0);
            SetTrigEntry(m_param, kTrigColAddrMaskOffset, i, 0);
        }
        for (int i = 0; i < kTrigDataWords; ++i) {
            SetTrigEntry(m_param, kTrigDataValuesOffset, i, 0);
            SetTrigEntry(m_param, kTrigDataMaskOffset, i, 0);
        }
        // Matches the form, which starts with the 3-byte button checked.
        m_param.SetByte(kTrigRowAddr3ByteOffset, 1);
        // BuildForm filled these edits with 8-bit text; they are rewritten in the width the data
        // really has.
        for (QLineEdit *edit : m_ED_DATA)
            edit->setText(DontCareText(DataBits()));
        m_ED_ColAddr->setEnabled(m_param.Flag(kTrigColAddrOnOffset));
    }
    m_checker.RecheckAll();
}

void NANDSetTrigDlg::BuildForm()
{
    setObjectName(QStringLiteral("NANDSetTrigDlg"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 10));
    auto *column = new QVBoxLayout(this);

    groupBox = new QGroupBox(this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    auto *cmdRow = new QHBoxLayout(groupBox);
    m_ED_CMD = NewTrigPatternEdit(groupBox, "m_ED_CMD", DontCareText(kCmdBits));
    cmdRow->addWidget(m_ED_CMD);
    column->addWidget(groupBox);

    groupBox_2 = new QGroupBox(this);
    groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
    auto *address = new QGridLayout(groupBox_2);
    label_3 = new QLabel(groupBox_2);
    label_3->setObjectName(QStringLiteral("label_3"));
    m_ED_RowAddr = NewTrigPatternEdit(groupBox_2, "m_ED_RowAddr", DontCareText(24));
    label_4 = new QLabel(groupBox_2);
    label_4->setObjectName(QStringLiteral("label_4"));
    m_CK_ColAddr = new QCheckBox(groupBox_2);
    m_CK_ColAddr->setObjectName(QStringLiteral("m_CK_ColAddr"));
    m_ED_ColAddr = NewTrigPatternEdit(groupBox_2, "m_ED_ColAddr", DontCareText(kColBits));
    m_ED_ColAddr->setEnabled(false);
    m_RD_RowAddr = new QRadioButton(groupBox_2);
    m_RD_RowAddr->setObjectName(QStringLiteral("m_RD_RowAddr"));
    m_RD_RowAddr->setChecked(true);
    m_RD_RowAddrExt = new QRadioButton(groupBox_2);
    m_RD_RowAddrExt->setObjectName(QStringLiteral("m_RD_RowAddrExt"));
    address->addWidget(label_3, 0, 0);
    address->addWidget(m_ED_RowAddr, 0, 2);
    address->addWidget(label_4, 1, 0);
    address->addWidget(m_CK_ColAddr, 1, 1);
    address->addWidget(m_ED_ColAddr, 1, 2);
    address->addWidget(m_RD_RowAddr, 2, 0, 1, 2);
    address->addWidget(m_RD_RowAddrExt, 2, 2);
    column->addWidget(groupBox_2);

    groupBox_3 = new QGroupBox(this);
    groupBox_3->setObjectName(QStringLiteral("groupBox_3"));
    auto *dataColumn = new QVBoxLayout(groupBox_3);
    m_GP_Ofs = new QGroupBox(groupBox_3);
    m_GP_Ofs->setObjectName(QStringLiteral("m_GP_Ofs"));
    // While its box is unchecked, a checkable group disables its children, so the slider can be
    // moved only with the offset switched on.
    m_GP_Ofs->setCheckable(true);
    m_GP_Ofs->setChecked(false);
    auto *ofsRow = new QHBoxLayout(m_GP_Ofs);
    m_SD_DataOfs = new QSlider(Qt::Horizontal, m_GP_Ofs);
    m_SD_DataOfs->setObjectName(QStringLiteral("m_SD_DataOfs"));
    m_SD_DataOfs->setTickPosition(QSlider::TicksBothSides);
    ofsRow->addWidget(m_SD_DataOfs);
    dataColumn->addWidget(m_GP_Ofs);
    auto *values = new QGridLayout;
    static const char *const ordinalNames[4] = {"label_5", "label_6", "label_7", "label_8"};
    static const char *const dataNames[4] = {"m_ED_DATA0", "m_ED_DATA1", "m_ED_DATA2", "m_ED_DATA3"};
    static const char *const byteNames[4] = {"m_LB_Data0", "m_LB_Data1", "m_LB_Data2", "m_LB_Data3"};
    for (int i = 0; i < 4; ++i) {
        m_LB_Ordinal[i] = new QLabel(groupBox_3);
        m_LB_Ordinal[i]->setObjectName(QLatin1String(ordinalNames[i]));
        m_ED_DATA[i] = NewTrigPatternEdit(groupBox_3, dataNames[i], DontCareText(kCmdBits));
        m_LB_Data[i] = new QLabel(QString::number(i), groupBox_3);
        m_LB_Data[i]->setObjectName(QLatin1String(byteNames[i]));
        m_LB_Data[i]->setAlignment(Qt::AlignCenter);
        values->addWidget(m_LB_Ordinal[i], 0, i);
        values->addWidget(m_ED_DATA[i], 1, i);
        values->addWidget(m_LB_Data[i], 2, i);
    }
    dataColumn->addLayout(values);
    column->addWidget(groupBox_3);

    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line_3"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    column->addWidget(line);
    const StorageDialogButtons buttons = AddStorageDialogButtons(this, column);
    bnDefault = buttons.bnDefault;
    bnOK = buttons.bnOK;
    bnCancel = buttons.bnCancel;

    Retranslate();
    // Finds the controls by object name, among them m_CK_ColAddr, m_GP_Ofs and m_SD_DataOfs;
    // renaming one would silently cut off its slot.
    QMetaObject::connectSlotsByName(this);
    // clicked is sent for the user's clicks and not for setChecked, so code that sets these
    // buttons has to call UpdateUI itself.
    connect(m_RD_RowAddr, &QRadioButton::clicked, this, &NANDSetTrigDlg::UpdateUI);
    connect(m_RD_RowAddrExt, &QRadioButton::clicked, this, &NANDSetTrigDlg::UpdateUI);
}

void NANDSetTrigDlg::Retranslate()
{
    setWindowTitle(tr("Dialog"));
    groupBox->setTitle(tr("Command"));
    groupBox_2->setTitle(tr("Address"));
    label_3->setText(tr("Row"));
    label_4->setText(tr("Column / Feature"));
    m_RD_RowAddr->setText(tr("3-Byte Row Address"));
    m_RD_RowAddrExt->setText(tr("4-Byte Row Address"));
    groupBox_3->setTitle(tr("Data"));
    m_GP_Ofs->setTitle(tr("Data Offset"));
    const QString ordinals[4] = {tr("1st"), tr("2nd"), tr("3rd"), tr("4th")};
    for (int i = 0; i < 4; ++i)
        m_LB_Ordinal[i]->setText(ordinals[i]);
    bnDefault->setText(tr("Default"));
    bnOK->setText(tr("OK"));
    bnCancel->setText(tr("Cancel"));
}

void NANDSetTrigDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QDialog::changeEvent(event);
}

int NANDSetTrigDlg::RowBits() const
{
    // The two buttons share a parent and exclude each other, so asking one of them is enough.
    return m_RD_RowAddr->isChecked() ? 24 : 32;
}

void NANDSetTrigDlg::ShowByteNumbers(int offset)
{
    // An offset of 16 numbers the four values 16, 17, 18 and 19.
    for (int i = 0; i < 4; ++i)
        m_LB_Data[i]->setText(QString::number(offset + i));
}

void NANDSetTrigDlg::ShowStoredCondition()
{
    const cNANDParam &p = m_param;
    m_ED_CMD->setText(NandPatternText(p.Word(kTrigCmdValueOffset), p.Word(kTrigCmdMaskOffset), kCmdBits));
    const bool row3 = p.Flag(kTrigRowAddr3ByteOffset);
    m_RD_RowAddr->setChecked(row3);
    m_RD_RowAddrExt->setChecked(!row3);
    const int rowBytes = row3 ? 3 : kTrigRowAddrBytes;
    quint64 value = 0, mask = 0;
    // Joins the single address bytes into one number for the text; StoreCondition splits it again,
    // taking byte i from bit 8 * i upwards.
    NandJoinedBytes(p, kTrigRowAddrOffset, kTrigRowAddrMaskOffset, rowBytes, &value, &mask);
    m_ED_RowAddr->setText(NandPatternText(value, mask, rowBytes * 8));

    const bool colOn = p.Flag(kTrigColAddrOnOffset);
    m_CK_ColAddr->setChecked(colOn);
    m_ED_ColAddr->setEnabled(colOn);
    // Both still hold the row address. Cleared, they show the column as all don't care when it is
    // switched off.
    value = mask = 0;
    if (colOn)
        NandJoinedBytes(p, kTrigColAddrOffset, kTrigColAddrMaskOffset, kTrigColAddrBytes, &value, &mask);
    m_ED_ColAddr->setText(NandPatternText(value, mask, kColBits));

    m_GP_Ofs->setChecked(p.TrigDataOffsetOn());
    // The stored number may lie outside the slider's range, so it is bounded first. If the value
    // changes, the slider's signal also renumbers the labels; for 0 they already read 0 to 3.
    m_SD_DataOfs->setValue(std::clamp(p.Int(kTrigDataOffsetOffset), 0, kMaxDataOffset));
    for (int i = 0; i < kTrigDataWords; ++i)
        m_ED_DATA[i]->setText(NandPatternText(p.TrigData(i), p.TrigDataMask(i), DataBits()));
    // A width stored before this row width was chosen is judged again.
    UpdateUI();
}

// The checker holds a width for each edit, so the row edit is taken out and added again with the
// new one. Its text stays as typed and is only judged anew, which also makes this the call to use
// after any change of the row width.
void NANDSetTrigDlg::UpdateUI()
{
    m_checker.RemoveEdit(m_ED_RowAddr);
    m_checker.AddPatternEdit(m_ED_RowAddr, RowBits());
    m_checker.RecheckAll();
}

void NANDSetTrigDlg::on_m_CK_ColAddr_clicked()
{
    const bool on = m_CK_ColAddr->isChecked();
    m_ED_ColAddr->setEnabled(on);
    // Switching the column off discards its pattern; switching it on again starts from don't care.
    if (!on)
        m_ED_ColAddr->setText(DontCareText(kColBits));
    m_checker.RecheckAll();
}

void NANDSetTrigDlg::on_m_GP_Ofs_clicked()
{
    if (!m_GP_Ofs->isChecked()) {
        m_SD_DataOfs->setValue(0);
        // setValue signals only a real change, so the labels are also set directly.
        ShowByteNumbers(0);
    }
}

void NANDSetTrigDlg::on_m_SD_DataOfs_valueChanged(int value)
{
    ShowByteNumbers(value);
}

// Resets the controls only. m_param keeps the earlier condition until OK reads the form.
void NANDSetTrigDlg::on_bnDefault_clicked()
{
    m_ED_CMD->setText(DontCareText(kCmdBits));
    m_RD_RowAddr->setChecked(true);
    m_ED_RowAddr->setText(DontCareText(24));
    m_CK_ColAddr->setChecked(false);
    m_ED_ColAddr->setEnabled(false);
    m_ED_ColAddr->setText(DontCareText(kColBits));
    m_GP_Ofs->setChecked(false);
    for (QLineEdit *edit : m_ED_DATA)
        edit->setText(DontCareText(DataBits()));
    m_SD_DataOfs->setValue(0);
    ShowByteNumbers(0);
    // setChecked above sent no clicked signal, so the row edit's width is brought back to 24 bits
    // here.
    UpdateUI();
}

void NANDSetTrigDlg::on_bnCancel_clicked()
{
    reject();
}

// Writes each part twice: into its own fields, from which the dialog is filled next time, and as
// code and mask entries in one list in the order command, column, row. A command, both column
// bytes and a 3-byte row give 1 + 2 + 3 = 6 cycles. The longest list is 1 + 2 + 4 = 7, which
// kTrigCmdSlots has to hold because append does not check.
void NANDSetTrigDlg::StoreCondition()
{
    cNANDParam &p = m_param;
    int cycles = 0;
    // Clears the whole list first; a shorter condition would otherwise leave cycles of the
    // previous one behind its end.
    for (int i = 0; i < kTrigCmdSlots; ++i) {
        SetTrigEntry(p, kTrigCmdCodesOffset, i, 0);
        SetTrigEntry(p, kTrigCmdMasksOffset, i, 0);
    }
    const auto append = [&p, &cycles](quint32 value, quint32 mask) {
        SetTrigEntry(p, kTrigCmdCodesOffset, cycles, value);
        SetTrigEntry(p, kTrigCmdMasksOffset, cycles, mask);
        ++cycles;
    };

    quint64 value = 0, mask = 0;
    NandReadPattern(m_ED_CMD->text(), kCmdBits, &value, &mask);
    p.SetWord(kTrigCmdValueOffset, quint32(value));
    p.SetWord(kTrigCmdMaskOffset, quint32(mask));
    const bool anyCommand = mask == 0;
    // The command takes entry 0 even when it is don't care, so that the address cycles keep their
    // places after it.
    append(quint32(value), quint32(mask));

    // Both column bytes are cycles of the condition, don't care or not.
    const bool colOn = m_CK_ColAddr->isChecked();
    p.SetByte(kTrigColAddrOnOffset, colOn ? 1 : 0);
    value = mask = 0;
    if (colOn)
        NandReadPattern(m_ED_ColAddr->text(), kColBits, &value, &mask);
    for (int i = 0; i < kTrigColAddrBytes; ++i) {
        // The shift tests this byte and the one above. With mask 0x00FF byte 0 gets mask FFh; byte
        // 1 gets value and mask 0 but is still appended while the column is on.
        const bool cared = (mask >> (8 * i)) != 0;
        const quint32 v = cared ? quint32(value >> (8 * i)) & 0xFFu : 0;
        const quint32 m = cared ? quint32(mask >> (8 * i)) & 0xFFu : 0;
        SetTrigEntry(p, kTrigColAddrOffset, i, v);
        SetTrigEntry(p, kTrigColAddrMaskOffset, i, m);
        if (colOn)
            append(v, m);
    }

    // Row bytes up to the highest one with a care bit; those above it are
    // no cycles of the condition.
    const bool row3 = m_RD_RowAddr->isChecked();
    p.SetByte(kTrigRowAddr3ByteOffset, row3 ? 1 : 0);
    const int rowBytes = row3 ? 3 : kTrigRowAddrBytes;
    NandReadPattern(m_ED_RowAddr->text(), rowBytes * 8, &value, &mask);
    bool rowEnded = false;
    for (int i = 0; i < kTrigRowAddrBytes; ++i) {
        // Once set, rowEnded stays set. With a 3-byte row and mask 0x00FF00, byte 0 is appended
        // with mask 0 because a compared byte follows it, byte 1 with mask FFh, and byte 2 ends
        // the row: two cycles. The test against rowBytes ends a 3-byte row before its fourth
        // entry, which is stored as 0.
        rowEnded = rowEnded || i >= rowBytes || (mask >> (8 * i)) == 0;
        const quint32 v = rowEnded ? 0 : quint32(value >> (8 * i)) & 0xFFu;
        const quint32 m = rowEnded ? 0 : quint32(mask >> (8 * i)) & 0xFFu;
        SetTrigEntry(p, kTrigRowAddrOffset, i, v);
        SetTrigEntry(p, kTrigRowAddrMaskOffset, i, m);
        if (!rowEnded)
            append(v, m);
    }

    // Stored apart from the count: a don't-care command followed by both column bytes sets this
    // flag and still counts 3 cycles.
    p.SetByte(kTrigAnyCommandOffset, anyCommand ? 1 : 0);
    // A command entry without care bits and nothing after it is no
    // condition at all.
    p.SetInt(kTrigCmdCountOffset, anyCommand && cycles == 1 ? 0 : cycles);

    const bool offsetOn = m_GP_Ofs->isChecked();
    p.SetByte(kTrigDataOffsetOnOffset, offsetOn ? 1 : 0);
    const int offset = offsetOn ? m_SD_DataOfs->value() : 0;
    p.SetInt(kTrigDataOffsetOffset, offset);
    // Counts from the start of the data, not from the offset. With offset 10 and only the first
    // two values compared, 14 drops to 12; with no value compared it drops to the offset itself.
    int count = offset + kTrigDataWords;
    bool trailing = true;
    // Runs backwards because only the values behind the last compared one may be dropped. If the
    // 1st and 3rd are compared, the 4th drops out and the 2nd still counts, which gives 3 without
    // an offset.
    for (int i = kTrigDataWords - 1; i >= 0; --i) {
        NandReadPattern(m_ED_DATA[i]->text(), DataBits(), &value, &mask);
        SetTrigEntry(p, kTrigDataValuesOffset, i, quint32(value));
        SetTrigEntry(p, kTrigDataMaskOffset, i, quint32(mask));
        // Only the don't-care values after the last compared one drop out,
        // with or without an offset.
        trailing = trailing && mask == 0;
        if (trailing)
            --count;
    }
    p.SetInt(kTrigDataCountOffset, count);
    // Makes the constructor show this condition next time, even one that compares nothing.
    p.SetByte(kTrigConditionSetOffset, 1);
}

void NANDSetTrigDlg::on_bnOK_clicked()
{
    // Must run before the copy below, as it is what brings the form into m_param. Only the
    // condition's bytes are copied, so other settings in the caller's block keep their present
    // values.
    StoreCondition();
    if (m_target) {
        for (int offset = kTrigFieldsBegin; offset < kTrigFieldsEnd; ++offset)
            m_target->SetByte(offset, m_param.Byte(offset));
    }
    accept();
}
