/*
 * Builds the form for one SPMI frame event and moves its contents to and from the event held by
 * the owning SPMI_TrigObj. Each field is a text pattern that stands for a value and a mask of the
 * same width, and the same bit width is used for checking, parsing and printing it. The object
 * pointer is kept without a null check, so it has to be valid whenever fields are saved or loaded.
 */
#include "trigger/protocol/spmi/ui/SPMI_TrigObjWidget.h"

#include "app/kit/cEditValueChecker.h"
#include "trigger/core/BitPattern.h"
#include "trigger/protocol/core/TriggerPatternText.h"
#include "trigger/protocol/spmi/ui/SPMI_TrigObj.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

SPMI_TrigObjWidget::SPMI_TrigObjWidget(SPMI_TrigObj *object, QWidget *parent)
    : QWidget(parent), m_object(object)
{
    setObjectName(QStringLiteral("SPMI_TrigObjWidget"));
    setWindowTitle(tr("Form"));
    setFont(QFont(QStringLiteral("Arial"), 9));
    m_checker = new cEditValueChecker(this);
    auto *column = new QVBoxLayout(this);
    auto *fields = new QGridLayout;
    const auto row = [this, fields](int r, const char *labelName, const QString &text, const char *editName) {
        auto *label = new QLabel(text, this);
        label->setObjectName(QLatin1String(labelName));
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(editName));
        edit->setAlignment(Qt::AlignCenter);
        fields->addWidget(label, r, 0);
        fields->addWidget(edit, r, 1);
        return edit;
    };
    edDevID = row(0, "label_2", tr("Device Address"), "edDevID");
    edCmd = row(1, "label_5", tr("Command"), "edCmd");
    edAddress = row(2, "label", tr("Data Address"), "edAddress");
    column->addLayout(fields);
    gbData = new QGroupBox(tr("Data"), this);
    gbData->setObjectName(QStringLiteral("gbData"));
    auto *grid = new QGridLayout(gbData);
    grid->setObjectName(QStringLiteral("glData"));
    // Four bytes to a row: k = 6 lands in row 1, column 2.
    for (int k = 0; k < 16; ++k) {
        m_data[k] = new QLineEdit(gbData);
        m_data[k]->setObjectName(QStringLiteral("edData%1").arg(k));
        m_data[k]->setAlignment(Qt::AlignCenter);
        grid->addWidget(m_data[k], k / 4, k % 4);
        m_checker->AddPatternEdit(m_data[k], 8);
    }
    column->addWidget(gbData);
    column->addStretch(1);
    m_checker->AddPatternEdit(edDevID, 4);
    m_checker->AddPatternEdit(edCmd, 8);
    m_checker->AddPatternEdit(edAddress, 16);
    // Comes after every edit is created and registered, because it writes to all of them and then
    // rechecks them.
    ClearEditor();
    hide();
}

void SPMI_TrigObjWidget::SaveToObject()
{
    SPMITriggerEvent &e = m_object->event;
    // The widths must match those given to the checker in the constructor: 4, 8 and 16 bits, and 8
    // for each data byte.
    ReadPatternField(edDevID->text(), 4, e.device, e.deviceMask);
    ReadPatternField(edCmd->text(), 8, e.command, e.commandMask);
    ReadPatternField(edAddress->text(), 16, e.address, e.addressMask);
    for (int k = 0; k < 16; ++k)
        ReadPatternField(m_data[k]->text(), 8, e.data[k], e.dataMask[k]);
}

void SPMI_TrigObjWidget::LoadFromObject()
{
    const SPMITriggerEvent &e = m_object->event;
    edDevID->setText(PatternFieldText(e.device, e.deviceMask, 4));
    edCmd->setText(PatternFieldText(e.command, e.commandMask, 8));
    edAddress->setText(PatternFieldText(e.address, e.addressMask, 16));
    for (int k = 0; k < 16; ++k)
        m_data[k]->setText(PatternFieldText(e.data[k], e.dataMask[k], 8));
    // The texts were set by code, so the checker is run once over the complete set.
    m_checker->RecheckAll();
}

void SPMI_TrigObjWidget::ClearEditor()
{
    // One X stands for four bits: one for the 4-bit device address, two for 8-bit fields, four for
    // the 16-bit data address.
    edDevID->setText(QStringLiteral("Xh"));
    edCmd->setText(QStringLiteral("XXh"));
    edAddress->setText(QStringLiteral("XXXXh"));
    for (QLineEdit *edit : m_data)
        edit->setText(QStringLiteral("XXh"));
    m_checker->RecheckAll();
}
