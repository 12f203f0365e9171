/*
 * Edits one CAN event as a mode, an identifier pattern and eight data byte patterns. StoreToObject
 * parses the fields into the object's event, and LoadFromObject formats them back. The mode
 * decides which fields are enabled and how wide the identifier is. m_lastMode also steers the mode
 * slot: -2 makes it return at once, and -1 lets it run without replacing the identifier text.
 */
#include "trigger/protocol/can/ui/CAN_TrigObjWidget.h"

#include "trigger/core/BitPattern.h"
#include "trigger/protocol/can/core/CANTriggerLayout.h"
#include "trigger/protocol/can/ui/CAN_TrigObj.h"
#include "trigger/protocol/core/TriggerPatternText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace CANTriggerLayout;

namespace {

constexpr int kIdBits = 29;
constexpr int kBaseIdBits = 11;
constexpr int kExtensionBits = 18;
constexpr quint32 kBaseIdMask = (1u << kBaseIdBits) - 1;
constexpr quint32 kExtensionMask = (1u << kExtensionBits) - 1;

bool CanWideMode(int mode)
{
    return mode == kId29 || mode == kId29Data;
}

// The bus order of a 29-bit pattern (base identifier on top) and the
// object's (base identifier in bits 0-10), both ways.
quint32 CanToObjectOrder(quint32 bits)
{
    // Swaps the two identifier parts. Base 0x123 with extension 5 is 0x48C0005 in bus order and
    // becomes 0x2923 here: 0x123 in bits 0-10, and 5 shifted up by 11.
    return ((bits >> kExtensionBits) & kBaseIdMask) | ((bits & kExtensionMask) << kBaseIdBits);
}
quint32 CanToBusOrder(quint32 bits)
{
    return ((bits & kBaseIdMask) << kExtensionBits) | ((bits >> kBaseIdBits) & kExtensionMask);
}

void CanReadPattern(const QLineEdit *edit, int bits, quint32 *value, quint32 *mask)
{
    // The parser fills 64-bit values; at most 29 bits are requested in this file, so narrowing
    // them loses nothing.
    quint64 v = 0;
    quint64 m = 0;
    ReadTriggerPattern(edit->text(), bits).ToValueMask(&v, &m);
    *value = quint32(v);
    *mask = quint32(m);
}

QString CanPatternText(quint32 value, quint32 mask, int bits)
{
    return QString::fromLatin1(FormatBitPattern(PatternOf(value, mask, bits), 16));
}

} // namespace

CAN_TrigObjWidget::CAN_TrigObjWidget(CAN_TrigObj *object, QWidget *parent)
    : QWidget(parent), m_object(object), m_checker(this)
{
    setObjectName("Form");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *column = new QVBoxLayout(this);
    auto *modeRow = new QHBoxLayout;
    auto *modeLabel = new QLabel(tr("Trigger On"), this);
    modeLabel->setObjectName("label_2");
    m_mode = new QComboBox(this);
    m_mode->setObjectName("cbTrigMode");
    m_mode->setMaxCount(5);
    modeRow->addWidget(modeLabel);
    modeRow->addWidget(m_mode, 1);
    column->addLayout(modeRow);
    auto *idRow = new QHBoxLayout;
    auto *idLabel = new QLabel(tr("ID"), this);
    idLabel->setObjectName("label_5");
    m_id = new QLineEdit(this);
    m_id->setObjectName("edID_Value");
    idRow->addWidget(idLabel);
    idRow->addWidget(m_id, 1);
    column->addLayout(idRow);
    m_dataBox = new QGroupBox(tr("Data"), this);
    m_dataBox->setObjectName("gbData");
    auto *grid = new QGridLayout(m_dataBox);
    static const char *const labelNames[kDataBytes] = {"label_7", "label_4",  "label_8",  "label_6",
                                                       "label_9", "label_10", "label_11", "label_12"};
    for (int k = 0; k < kDataBytes; ++k) {
        auto *label = new QLabel(tr("Byte %1").arg(k + 1), m_dataBox);
        label->setObjectName(labelNames[k]);
        m_data[k] = new QLineEdit(m_dataBox);
        m_data[k]->setObjectName(QString("edData_Value%1").arg(k + 1));
        grid->addWidget(label, k / 2, 2 * (k % 2));
        grid->addWidget(m_data[k], k / 2, 2 * (k % 2) + 1);
    }
    column->addWidget(m_dataBox);
    column->addStretch();
    connect(m_mode, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CAN_TrigObjWidget::on_cbTrigMode_currentIndexChanged);

    // Adding the first item to the empty box moves the current index to 0 and fires the slot
    // connected above. The value -2 keeps it from touching edits that are not yet registered with
    // the checker.
    m_lastMode = -2;
    m_mode->addItems(
        {tr("11 Bits ID"), tr("29 Bits ID"), tr("Data"), tr("11 Bits ID + Data"), tr("29 Bits ID + Data")});
    m_lastMode = -1;
    for (QLineEdit *edit : m_data)
        m_checker.AddPatternEdit(edit, 8);
    // Registered before ResetFields, which reaches UpdateEnables, where this edit is removed and
    // added again.
    m_checker.AddPatternEdit(m_id, kBaseIdBits);
    ResetFields();
}

void CAN_TrigObjWidget::UpdateEnables()
{
    const int m = m_mode->currentIndex();
    m_id->setEnabled(m != kDataOnly);
    const bool data = m == kDataOnly || m == kId11Data || m == kId29Data;
    for (QLineEdit *edit : m_data)
        edit->setEnabled(data);
    // The checker holds a width for each edit, so the identifier is registered anew with 29 or 11
    // bits and then everything is rechecked against the current widths.
    m_checker.RemoveEdit(m_id);
    m_checker.AddPatternEdit(m_id, CanWideMode(m) ? kIdBits : kBaseIdBits);
    m_checker.RecheckAll();
}

void CAN_TrigObjWidget::on_cbTrigMode_currentIndexChanged(int index)
{
    if (m_lastMode == -2)
        return;
    // Only a change from one known mode to another resets the identifier to "don't care" digits of
    // the new width. Data mode leaves the text alone, since the field is merely disabled there.
    if (m_lastMode != -1 && m_lastMode != index) {
        if (index == kId11 || index == kId11Data)
            m_id->setText("XXXh");
        else if (CanWideMode(index))
            m_id->setText("XXXXXXXXh");
    }
    m_lastMode = index;
    UpdateEnables();
}

void CAN_TrigObjWidget::ResetFields()
{
    const int keep = m_lastMode;
    // The slot must not treat this as a user's mode change. It overwrites m_lastMode when it runs,
    // hence the saved copy and the final assignment below.
    m_lastMode = -1;
    m_mode->setCurrentIndex(kId11);
    m_lastMode = keep;
    m_id->setText("XXXh");
    for (QLineEdit *edit : m_data)
        edit->setText("XXh");
    m_lastMode = 0;
    // Called directly because setCurrentIndex emits no change signal when the box already shows
    // the first mode.
    UpdateEnables();
}

void CAN_TrigObjWidget::StoreToObject()
{
    CANTrigEvent &event = m_object->event;
    // A box without a selection reports -1, which is stored as mode 0.
    const int mode = qMax(0, m_mode->currentIndex());
    quint32 value = 0;
    quint32 mask = 0;
    CanReadPattern(m_id, kIdBits, &value, &mask);
    // The wide modes show the identifier in bus order, so value and mask are both reordered; an
    // 11-bit identifier already sits in bits 0-10.
    if (CanWideMode(mode)) {
        value = CanToObjectOrder(value);
        mask = CanToObjectOrder(mask);
    }
    event.idValue = value;
    event.idMask = mask;
    for (int k = 0; k < kDataBytes; ++k) {
        CanReadPattern(m_data[k], 8, &value, &mask);
        event.data[k] = quint8(value);
        event.dataMask[k] = quint8(mask);
    }
    event.mode = quint8(mode);
}

void CAN_TrigObjWidget::LoadFromObject()
{
    const CANTrigEvent &event = m_object->event;
    // A mode byte out of range (a damaged record) shows the first mode.
    const int mode = event.mode <= kId29Data ? event.mode : kId11;
    const int keep = m_lastMode;
    m_lastMode = -1;
    // The mode is set before the texts, with m_lastMode at -1, so that the slot does not put a
    // blank pattern in place of the loaded identifier.
    m_mode->setCurrentIndex(mode);
    m_lastMode = keep;
    if (CanWideMode(mode))
        m_id->setText(CanPatternText(CanToBusOrder(event.idValue), CanToBusOrder(event.idMask), kIdBits));
    else
        m_id->setText(CanPatternText(event.idValue & kBaseIdMask, event.idMask & kBaseIdMask, kBaseIdBits));
    for (int k = 0; k < kDataBytes; ++k)
        m_data[k]->setText(CanPatternText(event.data[k], event.dataMask[k], 8));
    // Records the loaded mode even if no signal came, so the next change by the user is compared
    // with the right one.
    m_lastMode = mode;
    UpdateEnables();
}
