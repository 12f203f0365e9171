/*
 * Builds the editor of one message event and moves its values between the controls and the event
 * held by the object. SaveToObject turns the texts into value and mask pairs; LoadFromObject turns
 * them back into text. The Extended bit of the message header decides which half is in use, the
 * data object or the four payload bytes, and UpdateDataControls shows that half. The event changes
 * only in SaveToObject, so until then the controls alone hold what was typed.
 */
#include "trigger/protocol/usbpd/ui/USBPD_TrigObjWidget.h"

#include "app/kit/cEditValueChecker.h"
#include "trigger/core/BitPattern.h"
#include "trigger/protocol/core/TriggerPatternText.h"
#include "trigger/protocol/usbpd/core/USBPDTriggerEvent.h"
#include "trigger/protocol/usbpd/core/USBPDTriggerLayout.h"
#include "trigger/protocol/usbpd/ui/USBPD_TrigObj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace USBPDTriggerLayout;

USBPD_TrigObjWidget::USBPD_TrigObjWidget(USBPD_TrigObj *object, QWidget *parent)
    : QWidget(parent), m_object(object)
{
    setObjectName(QStringLiteral("USBPD_TrigObjWidget"));
    setWindowTitle(tr("Form"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 9));
    m_checker = new cEditValueChecker(this);
    auto *column = new QVBoxLayout(this);
    const auto edit = [](QWidget *owner, const char *name) {
        auto *e = new QLineEdit(owner);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    const auto label = [](QWidget *owner, const char *name, const QString &text) {
        auto *l = new QLabel(text, owner);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    const auto spin = [](QWidget *owner, const char *name, int last) {
        auto *s = new QSpinBox(owner);
        s->setObjectName(QLatin1String(name));
        s->setRange(0, last);
        return s;
    };

    gbSOP = new QGroupBox(tr("SOP Sequences"), this);
    gbSOP->setObjectName(QStringLiteral("gbSOP"));
    auto *sopRow = new QHBoxLayout(gbSOP);
    cbSOPType = new QComboBox(gbSOP);
    cbSOPType->setObjectName(QStringLiteral("cbSOPType"));
    // Rows are added in table order, so the box's index is the sopChoice that gets stored.
    for (int row = 0; row < USBPDOrderedSets::Count(); ++row)
        cbSOPType->addItem(USBPDOrderedSets::Name(row));
    sopRow->addWidget(cbSOPType);
    column->addWidget(gbSOP);

    gbMsgHdr = new QGroupBox(tr("Message Header"), this);
    gbMsgHdr->setObjectName(QStringLiteral("gbMsgHdr"));
    auto *header = new QGridLayout(gbMsgHdr);
    leMsgHeader = edit(gbMsgHdr, "leMsgHeader");
    lbExtHdr = label(gbMsgHdr, "lbExtHdr", tr("Extended Message Header "));
    leExtMsgHeader = edit(gbMsgHdr, "leExtMsgHeader");
    header->addWidget(leMsgHeader, 0, 0, 1, 2);
    header->addWidget(lbExtHdr, 1, 0);
    header->addWidget(leExtMsgHeader, 1, 1);
    column->addWidget(gbMsgHdr);

    gbDatObj = new QGroupBox(tr("Data Obj(s)"), this);
    gbDatObj->setObjectName(QStringLiteral("gbDatObj"));
    auto *objects = new QHBoxLayout(gbDatObj);
    label_4 = label(gbDatObj, "label_4", tr("Offset"));
    // Indexes 0-7 give byte positions 0-28, well inside the nine position bits.
    spDatObjOfs = spin(gbDatObj, "spDatObjOfs", kDataObjects - 1);
    leDatObj = edit(gbDatObj, "leDatObj");
    objects->addWidget(label_4);
    objects->addWidget(spDatObjOfs);
    objects->addWidget(leDatObj, 1);
    column->addWidget(gbDatObj);

    gbData = new QGroupBox(tr("Data (8 bits)"), this);
    gbData->setObjectName(QStringLiteral("gbData"));
    auto *bytes = new QGridLayout(gbData);
    auto *offsetRow = new QHBoxLayout;
    ckFixOfs = new QCheckBox(tr("Fix Pos."), gbData);
    ckFixOfs->setObjectName(QStringLiteral("ckFixOfs"));
    lbOffset = label(gbData, "lbOffset", tr("Offset"));
    // The last offset, 257, also fits the nine position bits, whose largest value is 511.
    spOffset = spin(gbData, "spOffset", kLastByteOffset);
    lbOffsetUnit = label(gbData, "lbOffsetUnit", tr("Byte(s)"));
    offsetRow->addWidget(ckFixOfs);
    offsetRow->addWidget(lbOffset);
    offsetRow->addWidget(spOffset);
    offsetRow->addWidget(lbOffsetUnit);
    offsetRow->addStretch(1);
    bytes->addLayout(offsetRow, 0, 0, 1, 4);
    for (int k = 0; k < 4; ++k) {
        // The temporary byte array lives until the call returns, and the name is copied into a
        // QString by then. The edits count from 1, the labels from 0.
        edData[k] = edit(gbData, QStringLiteral("edData_Value%1").arg(k + 1).toLatin1().constData());
        edData[k]->setAlignment(Qt::AlignCenter);
        // The text is a filler; UpdateDataControls replaces it with the byte number.
        lbD[k] = label(gbData, QStringLiteral("lbD%1").arg(k).toLatin1().constData(), tr("TextLabel"));
        lbD[k]->setAlignment(Qt::AlignCenter);
        bytes->addWidget(edData[k], 1, k);
        bytes->addWidget(lbD[k], 2, k);
    }
    column->addWidget(gbData);
    column->addStretch(1);

    // The widths given to the checker must match those SaveToObject passes to ReadPatternField for
    // the same edits.
    for (QLineEdit *e : edData)
        m_checker->AddPatternEdit(e, 8);
    m_checker->AddPatternEdit(leMsgHeader, 16);
    m_checker->AddPatternEdit(leExtMsgHeader, 16);
    m_checker->AddPatternEdit(leDatObj, 32);

    // Connected only after every control exists, because the slots lead to UpdateDataControls,
    // which touches both groups.
    connect(leMsgHeader, &QLineEdit::textChanged, this, &USBPD_TrigObjWidget::on_leMsgHeader_textChanged);
    // clicked is sent for user clicks and not for setChecked, so code that sets the box must call
    // UpdateDataControls itself.
    connect(ckFixOfs, &QCheckBox::clicked, this, &USBPD_TrigObjWidget::on_ckFixOfs_clicked);
    connect(spOffset, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &USBPD_TrigObjWidget::on_spOffset_valueChanged);
    ClearEditor();
    hide();
}

void USBPD_TrigObjWidget::SaveToObject()
{
    USBPDTriggerEvent &e = m_object->event;
    // A combo box without a selection reports -1, which is stored as row 0.
    e.sopChoice = quint8(qMax(0, cbSOPType->currentIndex()));
    e.sop = USBPDOrderedSets::Value(e.sopChoice);
    e.sopMask = USBPDOrderedSets::Mask(e.sopChoice);
    // The header must be read before ExtendedHeader is asked below, since that tests the event's
    // fields and not the text.
    ReadPatternField(leMsgHeader->text(), 16, e.header, e.headerMask);
    ReadPatternField(leExtMsgHeader->text(), 16, e.extHeader, e.extHeaderMask);
    const quint16 kindDataObject = quint16(kKindDataObject << 9);
    // The position counts bytes and a data object has four: index 3 gives 12, and with kind 4 in
    // bits 9-11 the low bits are 0x80C. Bits 12-15 are kept.
    e.position = quint16((e.position & ~0x0FFF) | ((spDatObjOfs->value() * 4) & kPositionBits) | kindDataObject);
    ReadPatternField(leDatObj->text(), 32, e.data, e.dataMask);
    // An extended message replaces the data, mask and position set just above. Without it,
    // fixedFlag and byteOffset keep their earlier values.
    if (e.ExtendedHeader()) {
        e.data = 0;
        e.dataMask = 0;
        for (QLineEdit *edit : edData) {
            quint8 value = 0;
            quint8 mask = 0;
            ReadPatternField(edit->text(), 8, value, mask);
            // The first edit ends up in the top byte: 12, 34, 56 and 78 hex give 0x12345678. The
            // entry stores that byte first, so the edits follow the order of the bytes in the
            // record.
            e.data = e.data << 8 | value;
            e.dataMask = e.dataMask << 8 | mask;
        }
        const bool fixed = ckFixOfs->isChecked();
        // Without a fixed position the offset is stored as 0, whatever the disabled spin box still
        // shows.
        const int at = fixed ? spOffset->value() : 0;
        // A fixed offset of 10 with kind 1 gives 0x20A in the low twelve bits.
        e.position = quint16((e.position & ~0x0FFF) | (at & kPositionBits) | kKindPayloadBytes << 9);
        e.fixedFlag = fixed ? 1 : 0;
        e.byteOffset = quint16(at);
    }
    e.objectIndex = quint8(spDatObjOfs->value());
}

void USBPD_TrigObjWidget::LoadFromObject()
{
    const USBPDTriggerEvent &e = m_object->event;
    // A stored choice outside the table shows its first row.
    cbSOPType->setCurrentIndex(e.sopChoice < USBPDOrderedSets::Count() ? e.sopChoice : 0);
    leMsgHeader->setText(PatternFieldText(e.header, e.headerMask, 16));
    leExtMsgHeader->setText(PatternFieldText(e.extHeader, e.extHeaderMask, 16));
    leDatObj->setText(PatternFieldText(e.data, e.dataMask, 32));
    // Undoes the factor of four from SaveToObject: position 12 selects data object 3.
    spDatObjOfs->setValue((e.position & kPositionBits) / 4);
    if (e.fixedFlag)
        ckFixOfs->setChecked(true);
    spOffset->setValue(e.byteOffset);
    for (int k = 0; k < 4; ++k) {
        // Edit 0 takes bits 24-31 and edit 3 takes bits 0-7, the reverse of the packing in
        // SaveToObject.
        const int shift = 24 - 8 * k;
        edData[k]->setText(PatternFieldText((e.data >> shift) & 0xFF, (e.dataMask >> shift) & 0xFF, 8));
    }
    // Called explicitly because setText sends no signal when the text stays the same, and
    // setChecked does not send clicked.
    UpdateDataControls();
    m_checker->RecheckAll();
}

void USBPD_TrigObjWidget::ClearEditor()
{
    cbSOPType->setCurrentIndex(0);
    // One X stands for a hex digit of four bits, so the 16-bit fields have four, the data object
    // eight and a payload byte two.
    leMsgHeader->setText(QStringLiteral("XXXXh"));
    leExtMsgHeader->setText(QStringLiteral("XXXXh"));
    spDatObjOfs->setValue(0);
    leDatObj->setText(QStringLiteral("XXXXXXXXh"));
    spOffset->setValue(0);
    for (QLineEdit *e : edData)
        e->setText(QStringLiteral("XXh"));
    UpdateDataControls();
    m_checker->RecheckAll();
}

// Works from the header text, not from the event, so the groups follow the typing before anything
// is saved. The test is the one in ExtendedHeader and must stay equal to it, or the editor would
// show one half and save the other. Groups are hidden, not cleared, so their texts return when the
// Extended bit is switched back.
void USBPD_TrigObjWidget::UpdateDataControls()
{
    quint16 value = 0;
    quint16 mask = 0;
    ReadPatternField(leMsgHeader->text(), 16, value, mask);
    const bool extended = mask != 0 && (value & kExtendedBit);
    gbDatObj->setVisible(!extended);
    leExtMsgHeader->setVisible(extended);
    lbExtHdr->setVisible(extended);
    gbData->setVisible(extended);
    const bool fixed = ckFixOfs->isChecked();
    for (int k = 0; k < 4; ++k) {
        // With offset 10 the four labels read 10, 11, 12 and 13; they show only while the position
        // is fixed.
        lbD[k]->setText(QString::number(spOffset->value() + k));
        lbD[k]->setVisible(fixed);
    }
    lbOffset->setEnabled(fixed);
    spOffset->setEnabled(fixed);
    lbOffsetUnit->setEnabled(fixed);
}

void USBPD_TrigObjWidget::on_leMsgHeader_textChanged(const QString &)
{
    UpdateDataControls();
}

void USBPD_TrigObjWidget::on_ckFixOfs_clicked()
{
    UpdateDataControls();
}

void USBPD_TrigObjWidget::on_spOffset_valueChanged(int)
{
    UpdateDataControls();
}
