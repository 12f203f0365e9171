/*
 * Builds the data group and converts between its controls and the plain bytes and bit masks of an
 * event. Build has to run first, since the other methods use the controls it creates. Store and
 * Load mirror each other and share the index order of the acknowledge boxes. Load does not refresh
 * the enabled state of the offset box, so its caller follows it with UpdateOffsetEnables.
 */
#include "trigger/protocol/i2c/ui/I2CDataFields.h"

#include "app/kit/cEditValueChecker.h"
#include "trigger/protocol/core/TriggerPatternText.h"
#include "trigger/protocol/i2c/core/I2CTriggerRecord.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace {
// I2CDataFields is a plain struct without tr(), so the translation context is named here; changing
// it would lose the existing translations.
QString Text(const char *source)
{
    return QCoreApplication::translate("I2CDataFields", source);
}
} // namespace

// The item order is part of the contract: Store and Load, and the address acknowledge too, take
// index 0 as not compared, 1 as ACK and 2 as NACK.
QComboBox *MakeI2CAckCombo(QWidget *parent, const QString &name)
{
    QComboBox *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setMaxCount(5);
    combo->addItems({QStringLiteral("---"), QStringLiteral("ACK"), QStringLiteral("NACK")});
    return combo;
}

QString I2CPatternText(quint64 value, quint64 care, int bits)
{
    return QString::fromLatin1(FormatBitPattern(PatternOf(value, care, bits), 16));
}

void I2CDataFields::Build(QWidget *parent, cEditValueChecker *checker)
{
    gbData = new QGroupBox(Text("Data"), parent);
    gbData->setObjectName(QStringLiteral("gbData"));
    QGridLayout *data = new QGridLayout(gbData);
    raAnyPos = new QRadioButton(Text("Any Offset"), gbData);
    raAnyPos->setObjectName(QStringLiteral("raAnyPos"));
    raFixOfs = new QRadioButton(Text("Fixed Offset"), gbData);
    raFixOfs->setObjectName(QStringLiteral("raFixOfs"));
    spOffset = new QSpinBox(gbData);
    spOffset->setObjectName(QStringLiteral("spOffset"));
    spOffset->setRange(0, I2CTriggerRecord::kMaxOffset);
    lbOffset = new QLabel(Text("Byte(s)"), gbData);
    lbOffset->setObjectName(QStringLiteral("lbOffset"));
    raAnyPos->setChecked(true);
    // The offset below its choice, so that both choices keep their texts
    // in an editor's narrow column.
    data->addWidget(raAnyPos, 0, 0, 1, 2);
    data->addWidget(raFixOfs, 0, 2, 1, 2);
    data->addWidget(spOffset, 1, 2);
    data->addWidget(lbOffset, 1, 3);
    for (int k = 0; k < 4; ++k) {
        edData_Value[k] = new QLineEdit(QStringLiteral("XXh"), gbData);
        edData_Value[k]->setObjectName(QStringLiteral("edData_Value%1").arg(k + 1));
        edData_Value[k]->setAlignment(Qt::AlignCenter);
        cbData_ACK[k] = MakeI2CAckCombo(gbData, QStringLiteral("cbData_ACK%1").arg(k + 1));
        data->addWidget(edData_Value[k], 2 + k, 0, 1, 2);
        data->addWidget(cbData_ACK[k], 2 + k, 2, 1, 2);
        checker->AddPatternEdit(edData_Value[k], 8);
    }
}

void I2CDataFields::UpdateOffsetEnables()
{
    const bool fixed = !raAnyPos->isChecked();
    spOffset->setEnabled(fixed);
    lbOffset->setEnabled(fixed);
}

void I2CDataFields::Reset()
{
    for (int k = 0; k < 4; ++k) {
        edData_Value[k]->setText(QStringLiteral("XXh"));
        cbData_ACK[k]->setCurrentIndex(0);
    }
}

void I2CDataFields::Store(quint8 data[4], quint8 care[4], quint8 &nack, quint8 &ackCare, bool &fixed,
                          quint8 &offset) const
{
    nack = 0;
    ackCare = 0;
    // ACK on byte 1 and NACK on byte 3 give ackCare = 0101b and nack = 0100b; the two bytes left
    // at "---" have neither bit.
    for (int k = 0; k < 4; ++k) {
        quint64 v = 0;
        quint64 c = 0;
        ReadTriggerPattern(edData_Value[k]->text(), 8).ToValueMask(&v, &c);
        data[k] = quint8(v);
        care[k] = quint8(c);
        if (cbData_ACK[k]->currentIndex() == 2)
            nack |= quint8(1u << k);
        if (cbData_ACK[k]->currentIndex() != 0)
            ackCare |= quint8(1u << k);
    }
    fixed = raFixOfs->isChecked();
    // A number left in the box while "Any Offset" is chosen is not stored.
    offset = fixed ? quint8(spOffset->value()) : 0;
}

void I2CDataFields::Load(const quint8 data[4], const quint8 care[4], quint8 nack, quint8 ackCare, bool fixed,
                         int offset)
{
    for (int k = 0; k < 4; ++k) {
        edData_Value[k]->setText(I2CPatternText(data[k], care[k], 8));
        // The care bit is tested first, so a NACK bit without its care bit shows as "---".
        cbData_ACK[k]->setCurrentIndex(!((ackCare >> k) & 1) ? 0 : ((nack >> k) & 1) ? 2 : 1);
    }
    // Qt ignores unchecking the checked button of an auto-exclusive group, so the call that passes
    // true makes the switch. Both calls are needed to cover either value of fixed. Neither emits
    // clicked, so an editor's click slots do not run.
    raAnyPos->setChecked(!fixed);
    raFixOfs->setChecked(fixed);
    // The box limits the value to its range: a stored 255 shows as 251.
    spOffset->setValue(offset);
}
