/*
 * Edits one LIN event as text patterns and converts them to and from the value and mask bytes of
 * the owning object's event. The identifier and parity have separate edits but share one byte, so
 * StoreToObject joins them and LoadFromObject splits them. The object's version22 flag and the
 * length box together decide which data edits are enabled, and UpdateDataEnables applies that
 * after each change of either.
 */
#include "trigger/protocol/lin/ui/LIN_TrigObjWidget.h"

#include "trigger/core/BitPattern.h"
#include "trigger/protocol/core/TriggerPatternText.h"
#include "trigger/protocol/lin/ui/LIN_TrigObj.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int kLinIdBits = 6;
constexpr int kLinParityBits = 2;
constexpr quint8 kLinIdPart = 0x3F;
constexpr quint8 kLinParityPart = 0xC0;

// Callers pass at most 8 bits, so narrowing the 64-bit value and mask to a byte loses nothing.
void LinReadPattern(const QLineEdit *edit, int bits, quint8 *value, quint8 *mask)
{
    quint64 v = 0;
    quint64 m = 0;
    ReadTriggerPattern(edit->text(), bits).ToValueMask(&v, &m);
    *value = quint8(v);
    *mask = quint8(m);
}

QString LinPatternText(quint8 value, quint8 mask, int bits)
{
    return QString::fromLatin1(FormatBitPattern(PatternOf(value, mask, bits), 16));
}

} // namespace

LIN_TrigObjWidget::LIN_TrigObjWidget(LIN_TrigObj *object, QWidget *parent)
    : QWidget(parent), m_object(object), m_checker(this)
{
    setObjectName("Form");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *column = new QVBoxLayout(this);
    auto *idRow = new QHBoxLayout;
    const auto label = [this](const QString &text, const char *name) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    edID_Value = new QLineEdit(this);
    edID_Value->setObjectName("edID_Value");
    edParity = new QLineEdit(this);
    edParity->setObjectName("edParity");
    idRow->addWidget(label(tr("ID"), "label_5"));
    idRow->addWidget(edID_Value, 1);
    idRow->addWidget(label(tr("Parity"), "label_2"));
    idRow->addWidget(edParity, 1);
    column->addLayout(idRow);
    auto *lengthRow = new QHBoxLayout;
    lbDataSize = label(tr("Data Length"), "lbDataSize");
    spDataSize = new QSpinBox(this);
    spDataSize->setObjectName("spDataSize");
    spDataSize->setRange(1, kDataBytes);
    lengthRow->addWidget(lbDataSize);
    lengthRow->addWidget(spDataSize);
    lengthRow->addStretch();
    column->addLayout(lengthRow);
    auto *dataBox = new QGroupBox(tr("Data"), this);
    dataBox->setObjectName("gbData");
    auto *grid = new QGridLayout(dataBox);
    for (int k = 0; k < kDataBytes; ++k) {
        auto *byteLabel = new QLabel(tr("Byte %1").arg(k + 1), dataBox);
        byteLabel->setObjectName(QString("lbData%1").arg(k + 1));
        m_data[k] = new QLineEdit(dataBox);
        m_data[k]->setObjectName(QString("edData_Value%1").arg(k + 1));
        // Two bytes share a row, each a label followed by its edit: byte 4 (k = 3) goes to row 1,
        // columns 2 and 3.
        grid->addWidget(byteLabel, k / 2, 2 * (k % 2));
        grid->addWidget(m_data[k], k / 2, 2 * (k % 2) + 1);
    }
    column->addWidget(dataBox);
    column->addStretch();
    // Connected only now because setRange above moves the box from 0 to 1; a slot call at that
    // point would reach data edits that did not exist yet.
    connect(spDataSize, qOverload<int>(&QSpinBox::valueChanged), this,
            &LIN_TrigObjWidget::on_spDataSize_valueChanged);

    m_checker.RemoveAllEdits();
    for (QLineEdit *edit : m_data)
        m_checker.AddPatternEdit(edit, 8);
    // The bit widths given to the checker match those used for reading the patterns in
    // StoreToObject.
    m_checker.AddPatternEdit(edID_Value, kLinIdBits);
    m_checker.AddPatternEdit(edParity, kLinParityBits);
    ResetFields();
}

// Without LIN 2.2 the length is disabled and all eight bytes can be edited. With LIN 2.2 and
// length 4, bytes 1-4 are enabled and 5-8 are not.
void LIN_TrigObjWidget::UpdateDataEnables()
{
    const bool version22 = m_object && m_object->version22;
    lbDataSize->setEnabled(version22);
    spDataSize->setEnabled(version22);
    for (int k = 0; k < kDataBytes; ++k)
        m_data[k]->setEnabled(!version22 || k + 1 <= spDataSize->value());
    // The checks run again because the enabled state of the edits may just have changed.
    m_checker.RecheckAll();
}

void LIN_TrigObjWidget::on_spDataSize_valueChanged(int value)
{
    Q_UNUSED(value);
    UpdateDataEnables();
}

void LIN_TrigObjWidget::ResetFields()
{
    edID_Value->setText("XXh");
    edParity->setText("Xh");
    spDataSize->setValue(4);
    for (QLineEdit *edit : m_data)
        edit->setText("XXh");
    // Called directly because setValue(4) emits no signal when the box already shows 4.
    UpdateDataEnables();
}

void LIN_TrigObjWidget::StoreToObject()
{
    LINTrigEvent &event = m_object->event;
    quint8 value = 0;
    quint8 mask = 0;
    LinReadPattern(edID_Value, kLinIdBits, &value, &mask);
    // Each step replaces its own bits and keeps the other part. Identifier 23h with parity 2
    // becomes 23h | (2 << 6) = A3h, and the mask is joined the same way.
    event.id = quint8((event.id & kLinParityPart) | (value & kLinIdPart));
    event.idMask = quint8((event.idMask & kLinParityPart) | (mask & kLinIdPart));
    LinReadPattern(edParity, kLinParityBits, &value, &mask);
    event.id = quint8((event.id & kLinIdPart) | quint8(value << 6));
    event.idMask = quint8((event.idMask & kLinIdPart) | quint8(mask << 6));
    event.length = spDataSize->value();
    for (int k = 0; k < kDataBytes; ++k)
        LinReadPattern(m_data[k], 8, &event.data[k], &event.dataMask[k]);
}

void LIN_TrigObjWidget::LoadFromObject()
{
    const LINTrigEvent &event = m_object->event;
    edID_Value->setText(LinPatternText(event.id & kLinIdPart, event.idMask & kLinIdPart, kLinIdBits));
    // Moves the parity bits down to 0-1 to match the two-bit edit, so A3h shows identifier 23h and
    // parity 2.
    edParity->setText(LinPatternText(event.id >> 6, event.idMask >> 6, kLinParityBits));
    // The length is three bits of the entry: 1-8 whatever a record holds.
    spDataSize->setValue(qBound(1, event.length, kDataBytes));
    for (int k = 0; k < kDataBytes; ++k)
        m_data[k]->setText(LinPatternText(event.data[k], event.dataMask[k], 8));
    // Needed even after setValue, which stays silent if the loaded length equals the one shown.
    UpdateDataEnables();
}
