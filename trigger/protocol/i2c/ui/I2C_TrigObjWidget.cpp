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

namespace {

QComboBox *I2CAckCombo(QWidget *parent, const QString &name)
{
    QComboBox *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems({QStringLiteral("---"), QStringLiteral("ACK"), QStringLiteral("NACK")});
    return combo;
}

QString I2CPatternText(quint64 value, quint64 care, int bits)
{
    return QString::fromLatin1(FormatBitPattern(PatternOf(value, care, bits), 16));
}

} // namespace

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
    cbAddr_ACK = I2CAckCombo(gbAddress, QStringLiteral("cbAddr_ACK"));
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

    gbData = new QGroupBox(tr("Data"), this);
    gbData->setObjectName(QStringLiteral("gbData"));
    QGridLayout *data = new QGridLayout(gbData);
    raAnyPos = new QRadioButton(tr("Any Offset"), gbData);
    raAnyPos->setObjectName(QStringLiteral("raAnyPos"));
    raFixOfs = new QRadioButton(tr("Fixed Offset"), gbData);
    raFixOfs->setObjectName(QStringLiteral("raFixOfs"));
    spOffset = new QSpinBox(gbData);
    spOffset->setObjectName(QStringLiteral("spOffset"));
    // Data count and offset share one byte: four data bytes leave 251.
    spOffset->setRange(0, I2CTriggerRecord::kMaxOffset);
    lbOffset = label(tr("Byte(s)"), "lbOffset", gbData);
    raAnyPos->setChecked(true);
    data->addWidget(raAnyPos, 0, 0);
    data->addWidget(raFixOfs, 0, 1);
    data->addWidget(spOffset, 0, 2);
    data->addWidget(lbOffset, 0, 3);
    for (int k = 0; k < 4; ++k) {
        edData_Value[k] = new QLineEdit(gbData);
        edData_Value[k]->setObjectName(QStringLiteral("edData_Value%1").arg(k + 1));
        cbData_ACK[k] = I2CAckCombo(gbData, QStringLiteral("cbData_ACK%1").arg(k + 1));
        data->addWidget(edData_Value[k], 1 + k, 0, 1, 2);
        data->addWidget(cbData_ACK[k], 1 + k, 2, 1, 2);
        m_checker->AddPatternEdit(edData_Value[k], 8);
    }
    column->addWidget(gbData);
    m_checker->AddPatternEdit(edAddr_Value, 7);

    connect(cbAddressMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &I2C_TrigObjWidget::on_cbAddressMode_currentIndexChanged);
    connect(raAnyPos, &QRadioButton::clicked, this, &I2C_TrigObjWidget::on_raAnyPos_clicked);
    connect(raFixOfs, &QRadioButton::clicked, this, &I2C_TrigObjWidget::on_raFixOfs_clicked);
    ResetFields();
}

void I2C_TrigObjWidget::UpdateEnables()
{
    const int m = cbAddressMode->currentIndex();
    cbAddr_RW->setEnabled(m == 0 || m == 2);
    const bool fixed = !raAnyPos->isChecked();
    spOffset->setEnabled(fixed);
    lbOffset->setEnabled(fixed);
    m_checker->RemoveEdit(edAddr_Value);
    m_checker->AddPatternEdit(edAddr_Value, m == 0 ? 7 : m == 1 ? 8 : 10);
    m_checker->RecheckAll();
}

void I2C_TrigObjWidget::on_cbAddressMode_currentIndexChanged(int index)
{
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
    const QSignalBlocker blocker(cbAddressMode);
    cbAddressMode->setCurrentIndex(0);
    edAddr_Value->setText(QStringLiteral("XXh"));
    cbAddr_RW->setCurrentIndex(0);
    cbAddr_ACK->setCurrentIndex(0);
    for (int k = 0; k < 4; ++k) {
        edData_Value[k]->setText(QStringLiteral("XXh"));
        cbData_ACK[k]->setCurrentIndex(0);
    }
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
    for (int k = 0; k < 3; ++k) {
        e.address[k] = address.value[k];
        e.addressCare[k] = address.care[k];
    }
    e.addressNack = cbAddr_ACK->currentIndex() == 2;
    e.addressAckCare = cbAddr_ACK->currentIndex() != 0;
    e.dataNack = 0;
    e.dataAckCare = 0;
    for (int k = 0; k < 4; ++k) {
        quint64 dv = 0;
        quint64 dc = 0;
        ReadTriggerPattern(edData_Value[k]->text(), 8).ToValueMask(&dv, &dc);
        e.data[k] = quint8(dv);
        e.dataCare[k] = quint8(dc);
        if (cbData_ACK[k]->currentIndex() == 2)
            e.dataNack |= quint8(1u << k);
        if (cbData_ACK[k]->currentIndex() != 0)
            e.dataAckCare |= quint8(1u << k);
    }
    e.fixedOffset = raFixOfs->isChecked();
    e.offset = e.fixedOffset ? quint8(spOffset->value()) : 0;
    e.mode = quint8(m < 0 ? 0 : m);
}

void I2C_TrigObjWidget::LoadFromObject()
{
    if (!m_object)
        return;
    const I2CTriggerEvent &e = m_object->event;
    const I2CAddressField::Shown shown = I2CAddressField::Decode(e.mode, e.address, e.addressCare);
    if (shown.rw >= 0)
        cbAddr_RW->setCurrentIndex(shown.rw);
    {
        const QSignalBlocker blocker(cbAddressMode);
        cbAddressMode->setCurrentIndex(shown.mode);
    }
    edAddr_Value->setText(shown.text);
    cbAddr_ACK->setCurrentIndex(!e.addressAckCare ? 0 : e.addressNack ? 2 : 1);
    for (int k = 0; k < 4; ++k) {
        edData_Value[k]->setText(I2CPatternText(e.data[k], e.dataCare[k], 8));
        cbData_ACK[k]->setCurrentIndex(!((e.dataAckCare >> k) & 1) ? 0 : ((e.dataNack >> k) & 1) ? 2 : 1);
    }
    raAnyPos->setChecked(!e.fixedOffset);
    raFixOfs->setChecked(e.fixedOffset);
    spOffset->setValue(e.offset);
    UpdateEnables();
}
