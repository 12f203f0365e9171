/*
 * Edits a RES trigger condition: two radio buttons choose between NACK and an acknowledged
 * response, and the address and payload rows sit in a group box that follows that choice. Loading
 * and storing run the base dialog's step for the rows first and then handle the NACK flag.
 */
#include "protocol/uhsii/ui/cUHSII_CM_RESTrig.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

cUHSII_CM_RESTrig::cUHSII_CM_RESTrig(const cUHSII_CM_RESTrigData &record, QWidget *parent)
    : UHSIIPatternRowsDialog(record, parent, AddressAndPayloadRows<cUHSII_CM_RESTrigData>())
{
    auto *choice = new QHBoxLayout;
    m_nack = new QRadioButton(this);
    m_nack->setObjectName(QStringLiteral("m_NACK"));
    m_ack = new QRadioButton(this);
    m_ack->setObjectName(QStringLiteral("m_ACK"));
    choice->addWidget(m_nack);
    choice->addWidget(m_ack);
    Body()->addLayout(choice);

    m_ackGroup = new QGroupBox(this);
    m_ackGroup->setObjectName(QStringLiteral("m_ACK_Grpbox"));
    AddRows(m_ackGroup, new QVBoxLayout(m_ackGroup));
    Body()->addWidget(m_ackGroup);

    // Connected before LoadControls checks a button; the group's enabled state is switched first
    // and the edits are rechecked after it, as slots run in the order they were connected.
    connect(m_ack, &QRadioButton::toggled, m_ackGroup, &QWidget::setEnabled);
    connect(m_ack, &QRadioButton::toggled, this, [this] { RecheckEdits(); });
    FinishForm();
    LoadControls();
}

void cUHSII_CM_RESTrig::LoadControls()
{
    UHSIIPatternRowsDialog::LoadControls();
    QRadioButton *const choice[] = {m_nack, m_ack};
    // Index 0 is the NACK button, so a record with Nack() true checks `m_nack` and any other
    // checks `m_ack`.
    CheckOnly(choice, 2, m_record.Nack() ? 0 : 1);
    // Also when the check did not toggle "NACK = 0".
    m_ackGroup->setEnabled(m_ack->isChecked());
    RecheckEdits();
}

void cUHSII_CM_RESTrig::StoreControls()
{
    UHSIIPatternRowsDialog::StoreControls();
    m_record.SetNack(m_nack->isChecked());
}

void cUHSII_CM_RESTrig::Retranslate()
{
    setWindowTitle(QCoreApplication::translate("cUHSII_CM_RESTrig", "Trigger On  CM-TRAN (RES)"));
    m_nack->setText(QCoreApplication::translate("cUHSII_CM_RESTrig", "NACK = 1"));
    m_ack->setText(QCoreApplication::translate("cUHSII_CM_RESTrig", "NACK = 0"));
    m_rows.caption->setText(QCoreApplication::translate("cUHSII_CM_RESTrig", "I/O Address (12 bits)"));
    m_rows.use->setText(QCoreApplication::translate("cUHSII_CM_RESTrig", "Payload (32 bits)"));
}
