/*
 * Builds the form for one HID event and moves its contents to and from the event object. Address
 * text and R/W choice are translated by I2CAddressField, and the descriptor choice by
 * HIDDescriptorTable, so list positions here double as enum values and table rows. Two handlers
 * react to changes of the mode and descriptor lists. ResetFields and LoadFromObject block those
 * signals while they set the lists and then call UpdateAddressChecker themselves, because the mode
 * handler did not run.
 */
#include "trigger/protocol/hidi2c/ui/HIDoverI2C_TrigObjWidget.h"

#include "app/kit/cEditValueChecker.h"
#include "trigger/protocol/hidi2c/core/HIDDescriptorTable.h"
#include "trigger/protocol/hidi2c/ui/HIDoverI2C_TrigObj.h"
#include "trigger/protocol/i2c/core/I2CAddressField.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// Positions in the cbAddr_ACK list, where 0 is "---"; they have to follow the order in which that
// list is filled.
constexpr int kAck = 1;
constexpr int kNack = 2;
} // namespace

HIDoverI2C_TrigObjWidget::HIDoverI2C_TrigObjWidget(HIDoverI2C_TrigObj *object, QWidget *parent)
    : QWidget(parent), m_object(object)
{
    setObjectName(QStringLiteral("Form"));
    setWindowTitle(QStringLiteral("Form"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_checker = new cEditValueChecker(this);
    QVBoxLayout *column = new QVBoxLayout(this);

    gbAddress = new QGroupBox(tr("Address"), this);
    gbAddress->setObjectName(QStringLiteral("gbAddress"));
    QGridLayout *grid = new QGridLayout(gbAddress);
    const auto heading = [this](const QString &text, const char *name) {
        QLabel *label = new QLabel(text, gbAddress);
        label->setObjectName(QLatin1String(name));
        return label;
    };
    const auto list = [this](const char *name, const QStringList &items) {
        QComboBox *box = new QComboBox(gbAddress);
        box->setObjectName(QLatin1String(name));
        // A combo box drops items beyond its maximum count, so a list made here can hold five
        // entries at most.
        box->setMaxCount(5);
        box->addItems(items);
        return box;
    };
    // The order has to match I2CAddressField::Mode, since the index is passed on as the mode.
    cbAddressMode = list("cbAddressMode", {tr("7-Bit Addressing"), tr("7-Bit Addressing (Include R/W)"),
                                           tr("10-Bit Addressing")});
    edAddr_Value = new QLineEdit(gbAddress);
    edAddr_Value->setObjectName(QStringLiteral("edAddr_Value"));
    edAddr_Value->setAlignment(Qt::AlignCenter);
    // The order has to match I2CAddressField::ReadWrite: "---" is 0, Read 1 and Write 2.
    cbAddr_RW = list("cbAddr_RW", {QStringLiteral("---"), tr("Read"), tr("Write")});
    cbAddr_ACK = list("cbAddr_ACK", {QStringLiteral("---"), tr("ACK"), tr("NACK")});
    QLabel *value = heading(tr("Value"), "label_5");
    QLabel *rw = heading(tr("R/W"), "label_6");
    QLabel *ack = heading(tr("ACK"), "label_3");
    grid->addWidget(heading(tr("Mode"), "label_2"), 0, 0);
    grid->addWidget(cbAddressMode, 0, 1, 1, 2);
    for (QLabel *label : {value, rw, ack})
        label->setAlignment(Qt::AlignCenter);
    grid->addWidget(value, 1, 0);
    grid->addWidget(rw, 1, 1);
    grid->addWidget(ack, 1, 2);
    grid->addWidget(edAddr_Value, 2, 0);
    grid->addWidget(cbAddr_RW, 2, 1);
    grid->addWidget(cbAddr_ACK, 2, 2);
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
    column->addWidget(gbAddress);

    gbData = new QGroupBox(tr("Data"), this);
    gbData->setObjectName(QStringLiteral("gbData"));
    QVBoxLayout *data = new QVBoxLayout(gbData);
    cbDescriptor = new QComboBox(gbData);
    cbDescriptor->setObjectName(QStringLiteral("cbDescriptor"));
    // Rows are added without gaps, separator included, so that the list index equals the table
    // row.
    for (int row = 0; row < HIDDescriptorTable::kCount; ++row)
        cbDescriptor->addItem(QString::fromLatin1(HIDDescriptorTable::Row(row).text));
    data->addWidget(cbDescriptor);
    column->addWidget(gbData);
    column->addStretch(1);

    m_checker->RemoveAllEdits();
    m_checker->AddPatternEdit(edAddr_Value, 8);
    // The signals are connected after the lists are filled: adding the first items already changes
    // the current index and would run the handlers on a half-built form.
    connect(cbAddressMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &HIDoverI2C_TrigObjWidget::on_cbAddressMode_currentIndexChanged);
    connect(cbDescriptor, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &HIDoverI2C_TrigObjWidget::on_cbDescriptor_currentIndexChanged);
}

void HIDoverI2C_TrigObjWidget::UpdateAddressChecker()
{
    const int mode = cbAddressMode->currentIndex();
    // In this mode the lowest typed bit is the R/W bit and Encode does not read the box, so the
    // box is disabled.
    cbAddr_RW->setEnabled(mode != I2CAddressField::SevenBitWithRW);
    // The edit is removed and added again to give it the digit count of the current mode: 7, 8 or
    // 10.
    m_checker->RemoveEdit(edAddr_Value);
    m_checker->AddPatternEdit(edAddr_Value, I2CAddressField::Bits(mode));
    m_checker->RecheckAll();
}

void HIDoverI2C_TrigObjWidget::on_cbAddressMode_currentIndexChanged(int index)
{
    // The don't-care text is adapted before the checker is renewed, so the recheck sees text meant
    // for the new mode: switching to 10-bit turns "XXh" into "XXXh" first.
    edAddr_Value->setText(I2CAddressField::TextForMode(index, edAddr_Value->text()));
    UpdateAddressChecker();
}

void HIDoverI2C_TrigObjWidget::on_cbDescriptor_currentIndexChanged(int index)
{
    if (index == HIDDescriptorTable::kReportSeparator) {
        // This call enters the handler again with index 3, and that inner call sets R/W to Read;
        // the outer one has nothing left to do and returns.
        cbDescriptor->setCurrentIndex(HIDDescriptorTable::kFirstReportItem);
        return;
    }
    if (index > HIDDescriptorTable::kAnyData)
        cbAddr_RW->setCurrentIndex(I2CAddressField::Read);
}

void HIDoverI2C_TrigObjWidget::ResetFields()
{
    {
        // Without the blockers the mode handler would rewrite the old address text and renew the
        // checker halfway through the reset. They release the signals at the end of this scope,
        // before the remaining fields are set.
        const QSignalBlocker modes(cbAddressMode);
        const QSignalBlocker items(cbDescriptor);
        cbAddressMode->setCurrentIndex(I2CAddressField::SevenBit);
        cbDescriptor->setCurrentIndex(HIDDescriptorTable::kAnyData);
    }
    edAddr_Value->setText(QStringLiteral("XXh"));
    cbAddr_RW->setCurrentIndex(I2CAddressField::AnyDirection);
    cbAddr_ACK->setCurrentIndex(0);
    UpdateAddressChecker();
}

void HIDoverI2C_TrigObjWidget::StoreToObject()
{
    // Without an object there is nowhere to store to, and the fields stay as they are.
    if (!m_object)
        return;
    HIDTriggerEvent &e = m_object->event;
    const int mode = cbAddressMode->currentIndex();
    // Encode counts a mode of -1 (no selection) as 7-bit, which agrees with the 0 stored as
    // addressMode below.
    const I2CAddressField::Bytes address =
        I2CAddressField::Encode(mode, edAddr_Value->text(), cbAddr_RW->currentIndex());
    e.addressKind = address.kind;
    for (int k = 0; k < 3; ++k) {
        e.address[k] = address.value[k];
        e.addressCare[k] = address.care[k];
    }
    // "---" clears both flags, ACK sets only ackCompare, and NACK sets both. The second line uses
    // e.nack, so the order matters.
    e.nack = cbAddr_ACK->currentIndex() == kNack;
    e.ackCompare = cbAddr_ACK->currentIndex() == kAck || e.nack;
    e.spareLow = e.spareHigh = 0;
    // Fills data, care bytes, length flag, bias and descriptor index together; no selection (-1)
    // becomes row 0, which compares nothing.
    e.TakeItem(qMax(0, cbDescriptor->currentIndex()));
    e.addressMode = quint8(qMax(0, mode));
}

void HIDoverI2C_TrigObjWidget::LoadFromObject()
{
    if (!m_object)
        return;
    const HIDTriggerEvent &e = m_object->event;
    const I2CAddressField::Shown shown = I2CAddressField::Decode(e.addressMode, e.address, e.addressCare);
    // Decode returns -1 in the 8-bit mode, where the direction is part of the shown value; the box
    // then keeps its choice.
    if (shown.rw >= 0)
        cbAddr_RW->setCurrentIndex(shown.rw);
    {
        // The stored choices as they are: the descriptor list's handler
        // is the user's, it must not turn a stored "Write" into "Read".
        const QSignalBlocker modes(cbAddressMode);
        const QSignalBlocker items(cbDescriptor);
        cbAddressMode->setCurrentIndex(shown.mode);
        // The stored byte can hold up to 255, so anything past the table shows as "XXh". A stored
        // separator shows as the first report item, and the next StoreToObject then writes row 3
        // in its place.
        int item = HIDDescriptorTable::IsValid(e.descriptor) ? e.descriptor : HIDDescriptorTable::kAnyData;
        if (item == HIDDescriptorTable::kReportSeparator)
            item = HIDDescriptorTable::kFirstReportItem;
        cbDescriptor->setCurrentIndex(item);
    }
    edAddr_Value->setText(shown.text);
    cbAddr_ACK->setCurrentIndex(!e.ackCompare ? 0 : e.nack ? kNack : kAck);
    // Comes last because it reads the mode set above and rechecks the text just shown.
    UpdateAddressChecker();
}
