/*
 * Moves one I2C event between its controls and the I2CTriggerEvent of the owning object, which
 * exchanges it with the record. The address text is converted by I2CAddressField, the data bytes
 * by I2CDataFields. Changes of the mode or the offset choice end in UpdateEnables, which also sets
 * the pattern width the address is checked against. ResetFields and LoadFromObject block the mode
 * box's signal, because its slot rewrites the address text.
 */
#include "trigger/protocol/i2c/ui/I2C_TrigObjWidget.h"

#include "app/kit/cEditValueChecker.h"
#include "trigger/protocol/core/TriggerPatternText.h"
#include "trigger/protocol/i2c/core/I2CAddressField.h"
#include "trigger/protocol/i2c/core/I2CTriggerRecord.h"
#include "trigger/protocol/i2c/ui/I2C_TrigObj.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>


// The object may be null: StoreToObject and LoadFromObject then do nothing, while the controls
// still work.
I2C_TrigObjWidget::I2C_TrigObjWidget(I2C_TrigObj *object, QWidget *parent) : QWidget(parent), m_object(object)
{
    setObjectName(QStringLiteral("Form"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_checker = new cEditValueChecker(this);
    QVBoxLayout *column = new QVBoxLayout(this);

    gbAddress = new QGroupBox(tr("Address"), this);
    gbAddress->setObjectName(QStringLiteral("gbAddress"));
    QGridLayout *address = new QGridLayout(gbAddress);
    cbAddressMode = new QComboBox(gbAddress);
    cbAddressMode->setObjectName(QStringLiteral("cbAddressMode"));
    cbAddressMode->setMaxCount(5);
    cbAddressMode->addItems(
        {tr("7-Bit Addressing"), tr("7-Bit Addressing (Include R/W)"), tr("10-Bit Addressing")});
    edAddr_Value = new QLineEdit(gbAddress);
    edAddr_Value->setObjectName(QStringLiteral("edAddr_Value"));
    cbAddr_RW = new QComboBox(gbAddress);
    cbAddr_RW->setObjectName(QStringLiteral("cbAddr_RW"));
    cbAddr_RW->addItems({QStringLiteral("---"), tr("Read"), tr("Write")});
    cbAddr_ACK = MakeI2CAckCombo(gbAddress, QStringLiteral("cbAddr_ACK"));
    const auto label = [](const QString &text, const char *name, QWidget *owner) {
        QLabel *l = new QLabel(text, owner);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    address->addWidget(label(tr("Mode"), "label_2", gbAddress), 0, 0);
    address->addWidget(cbAddressMode, 0, 1, 1, 3);
    address->addWidget(label(tr("Value"), "label_5", gbAddress), 1, 0);
    address->addWidget(edAddr_Value, 1, 1);
    address->addWidget(label(tr("R/W"), "label_6", gbAddress), 1, 2);
    address->addWidget(cbAddr_RW, 1, 3);
    address->addWidget(label(tr("ACK"), "label_3", gbAddress), 2, 2);
    address->addWidget(cbAddr_ACK, 2, 3);
    column->addWidget(gbAddress);

    // The checker must exist by now, since Build registers the four data edits with it.
    m_data.Build(this, m_checker);
    column->addWidget(m_data.gbData);
    // Registered at the width of mode 0, so that the first UpdateEnables finds an edit to remove.
    m_checker->AddPatternEdit(edAddr_Value, 7);

    // Connected after the items were added: filling an empty combo box moves its index to 0, and
    // the slot would then have used edAddr_Value and the data controls before they existed.
    connect(cbAddressMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &I2C_TrigObjWidget::on_cbAddressMode_currentIndexChanged);
    connect(m_data.raAnyPos, &QRadioButton::clicked, this, &I2C_TrigObjWidget::on_raAnyPos_clicked);
    connect(m_data.raFixOfs, &QRadioButton::clicked, this, &I2C_TrigObjWidget::on_raFixOfs_clicked);
    ResetFields();
}

void I2C_TrigObjWidget::UpdateEnables()
{
    const int m = cbAddressMode->currentIndex();
    // In mode 1 the R/W bit is part of the 8-bit value itself, so the separate box is disabled.
    cbAddr_RW->setEnabled(m == 0 || m == 2);
    m_data.UpdateOffsetEnables();
    // The width is given at registration, so the edit is taken out and added again: 7 bits for
    // mode 0, 8 for mode 1, 10 for mode 2. The recheck then applies the new width to the text
    // already there.
    m_checker->RemoveEdit(edAddr_Value);
    m_checker->AddPatternEdit(edAddr_Value, m == 0 ? 7 : m == 1 ? 8 : 10);
    m_checker->RecheckAll();
}

void I2C_TrigObjWidget::on_cbAddressMode_currentIndexChanged(int index)
{
    // The text is converted before UpdateEnables, so that the recheck sees the new text with the
    // new width.
    edAddr_Value->setText(I2CAddressField::TextForMode(index, edAddr_Value->text()));
    UpdateEnables();
}

void I2C_TrigObjWidget::on_raAnyPos_clicked()
{
    UpdateEnables();
}

void I2C_TrigObjWidget::on_raFixOfs_clicked()
{
    UpdateEnables();
}

void I2C_TrigObjWidget::ResetFields()
{
    // Holds to the end of the method. Without it a change back to mode 0 would first convert the
    // old address text, which is replaced below anyway; the final UpdateEnables does the rest of
    // the slot's work.
    const QSignalBlocker blocker(cbAddressMode);
    cbAddressMode->setCurrentIndex(0);
    edAddr_Value->setText(QStringLiteral("XXh"));
    cbAddr_RW->setCurrentIndex(0);
    cbAddr_ACK->setCurrentIndex(0);
    m_data.Reset();
    UpdateEnables();
}

void I2C_TrigObjWidget::StoreToObject()
{
    if (!m_object)
        return;
    I2CTriggerEvent &e = m_object->event;
    const int m = cbAddressMode->currentIndex();
    const I2CAddressField::Bytes address = I2CAddressField::Encode(m, edAddr_Value->text(), cbAddr_RW->currentIndex());
    e.addressBytes = address.kind;
    // All three bytes are copied whatever the address length, so nothing of an earlier, longer
    // address stays in the event.
    for (int k = 0; k < 3; ++k) {
        e.address[k] = address.value[k];
        e.addressCare[k] = address.care[k];
    }
    e.addressNack = cbAddr_ACK->currentIndex() == 2;
    e.addressAckCare = cbAddr_ACK->currentIndex() != 0;
    m_data.Store(e.data, e.dataCare, e.dataNack, e.dataAckCare, e.fixedOffset, e.offset);
    // A combo box without a selection has index -1, which is stored as mode 0 and not as 255.
    e.mode = quint8(m < 0 ? 0 : m);
}

void I2C_TrigObjWidget::LoadFromObject()
{
    if (!m_object)
        return;
    const I2CTriggerEvent &e = m_object->event;
    const I2CAddressField::Shown shown = I2CAddressField::Decode(e.mode, e.address, e.addressCare);
    // A negative rw means there is no direction to show, and the box keeps its selection.
    if (shown.rw >= 0)
        cbAddr_RW->setCurrentIndex(shown.rw);
    {
        // Blocked for this one change only: the slot would convert the text of the event shown
        // before, and the loaded text follows right after.
        const QSignalBlocker blocker(cbAddressMode);
        cbAddressMode->setCurrentIndex(shown.mode);
    }
    edAddr_Value->setText(shown.text);
    // As with the data bytes, the care flag decides first: a NACK that is not compared shows as
    // "---".
    cbAddr_ACK->setCurrentIndex(!e.addressAckCare ? 0 : e.addressNack ? 2 : 1);
    m_data.Load(e.data, e.dataCare, e.dataNack, e.dataAckCare, e.fixedOffset, e.offset);
    // Comes last, since it reads the mode and the offset choice just loaded, and neither change
    // has run a slot.
    UpdateEnables();
}
