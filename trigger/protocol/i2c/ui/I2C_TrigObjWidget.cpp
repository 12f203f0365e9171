#include "trigger/protocol/i2c/ui/I2C_TrigObjWidget.h"

#include "app/kit/cEditValueChecker.h"
#include "trigger/protocol/core/TriggerPatternText.h"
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

    m_data.Build(this, m_checker);
    column->addWidget(m_data.gbData);
    m_checker->AddPatternEdit(edAddr_Value, 7);

    connect(cbAddressMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &I2C_TrigObjWidget::on_cbAddressMode_currentIndexChanged);
    connect(m_data.raAnyPos, &QRadioButton::clicked, this, &I2C_TrigObjWidget::on_raAnyPos_clicked);
    connect(m_data.raFixOfs, &QRadioButton::clicked, this, &I2C_TrigObjWidget::on_raFixOfs_clicked);
    ResetFields();
}

void I2C_TrigObjWidget::UpdateEnables()
{
    const int m = cbAddressMode->currentIndex();
    cbAddr_RW->setEnabled(m == 0 || m == 2);
    m_data.UpdateOffsetEnables();
    m_checker->RemoveEdit(edAddr_Value);
    m_checker->AddPatternEdit(edAddr_Value, m == 0 ? 7 : m == 1 ? 8 : 10);
    m_checker->RecheckAll();
}

void I2C_TrigObjWidget::on_cbAddressMode_currentIndexChanged(int index)
{
    const QString text = edAddr_Value->text();
    if ((index == 0 || index == 1) && text.compare(QLatin1String("XXXh"), Qt::CaseInsensitive) == 0)
        edAddr_Value->setText(QStringLiteral("XXh"));
    else if (index == 2 && text.compare(QLatin1String("XXh"), Qt::CaseInsensitive) == 0)
        edAddr_Value->setText(QStringLiteral("XXXh"));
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
    m_data.Reset();
    UpdateEnables();
}

void I2C_TrigObjWidget::StoreToObject()
{
    if (!m_object)
        return;
    I2CTriggerEvent &e = m_object->event;
    const int m = cbAddressMode->currentIndex();
    int width = 8;
    if (m == 0) {
        width = 7;
        e.addressBytes = 1;
    } else if (m == 1) {
        e.addressBytes = 1;
    } else if (m == 2) {
        width = 10;
        e.addressBytes = 2;
    }
    quint64 v = 0;
    quint64 c = 0;
    ReadTriggerPattern(edAddr_Value->text(), width).ToValueMask(&v, &c);
    const int r = cbAddr_RW->currentIndex();
    if (width == 7) {
        v = v * 2 + (r == 1 ? 1 : 0);
        c = c * 2 + (r != 0 ? 1 : 0);
    }
    for (int k = 0; k < 3; ++k) {
        e.address[k] = quint8(v >> (8 * k));
        e.addressCare[k] = quint8(c >> (8 * k));
    }
    if (width == 10) {
        e.address[0] = quint8(0xF0 + 2 * ((v >> 8) & 3));
        e.address[1] = quint8(v);
        e.addressCare[0] = quint8(0xF8 + 2 * ((c >> 8) & 3));
        e.addressCare[1] = quint8(c);
        e.address[2] = e.addressCare[2] = 0;
        if (r != 0) {
            e.addressCare[0] |= 1;
            e.address[0] |= r == 1 ? 1 : 0;
        }
    }
    e.addressNack = cbAddr_ACK->currentIndex() == 2;
    e.addressAckCare = cbAddr_ACK->currentIndex() != 0;
    m_data.Store(e.data, e.dataCare, e.dataNack, e.dataAckCare, e.fixedOffset, e.offset);
    e.mode = quint8(m < 0 ? 0 : m);
}

void I2C_TrigObjWidget::LoadFromObject()
{
    if (!m_object)
        return;
    const I2CTriggerEvent &e = m_object->event;
    int m = e.mode;
    quint32 v = quint32(e.address[0]) | quint32(e.address[1]) << 8 | quint32(e.address[2]) << 16;
    quint32 c = quint32(e.addressCare[0]) | quint32(e.addressCare[1]) << 8 | quint32(e.addressCare[2]) << 16;
    const auto rwIndex = [&] { return !(c & 1) ? 0 : (v & 1) ? 1 : 2; };
    int width = 7;
    if (m == 2) {
        cbAddr_RW->setCurrentIndex(rwIndex());
        v = ((v >> 1) & 3) << 8 | ((v >> 8) & 0xFF);
        c = ((c >> 1) & 3) << 8 | ((c >> 8) & 0xFF);
        width = 10;
    } else if (m == 1) {
        width = 8;
    } else {
        cbAddr_RW->setCurrentIndex(rwIndex());
        v >>= 1;
        c >>= 1;
        m = 0;
    }
    {
        const QSignalBlocker blocker(cbAddressMode);
        cbAddressMode->setCurrentIndex(m);
    }
    edAddr_Value->setText(I2CPatternText(v, c, width));
    cbAddr_ACK->setCurrentIndex(!e.addressAckCare ? 0 : e.addressNack ? 2 : 1);
    m_data.Load(e.data, e.dataCare, e.dataNack, e.dataAckCare, e.fixedOffset, e.offset);
    UpdateEnables();
}
