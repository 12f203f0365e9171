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
    : UHSIITrigDialog(parent), m_record(record)
{
    m_record.Repair();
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
    m_rows = AddPatternRows(m_ackGroup, new QVBoxLayout(m_ackGroup),
                            {"m_IOADRTxt", "m_IOADREdt", "m_CBPayload", "m_PayloadEdt",
                             cUHSII_CM_RESTrigData::kIoAddressBits, cUHSII_CM_RESTrigData::kPayloadBits});
    Body()->addWidget(m_ackGroup);

    connect(m_ack, &QRadioButton::toggled, m_ackGroup, &QWidget::setEnabled);
    connect(m_ack, &QRadioButton::toggled, this, [this] { RecheckEdits(); });
    FinishForm();
    LoadControls();
}

void cUHSII_CM_RESTrig::LoadControls()
{
    ShowPatternRows(m_rows, m_record.IoAddress(), m_record.UsePayload(), m_record.Payload());
    QRadioButton *const choice[] = {m_nack, m_ack};
    CheckOnly(choice, 2, m_record.Nack() ? 0 : 1);
    // Also when the check did not toggle "NACK = 0".
    m_ackGroup->setEnabled(m_ack->isChecked());
    RecheckEdits();
}

void cUHSII_CM_RESTrig::StoreControls()
{
    m_record.SetIoAddress(ReadPattern(m_rows.first, m_record.IoAddress()));
    m_record.SetUsePayload(m_rows.use->isChecked());
    m_record.SetPayload(ReadPattern(m_rows.second, m_record.Payload()));
    m_record.SetNack(m_nack->isChecked());
}

void cUHSII_CM_RESTrig::ResetRecord()
{
    m_record.SetDefault();
}

void cUHSII_CM_RESTrig::Retranslate()
{
    setWindowTitle(QCoreApplication::translate("cUHSII_CM_RESTrig", "Trigger On  CM-TRAN (RES)"));
    m_nack->setText(QCoreApplication::translate("cUHSII_CM_RESTrig", "NACK = 1"));
    m_ack->setText(QCoreApplication::translate("cUHSII_CM_RESTrig", "NACK = 0"));
    m_rows.caption->setText(QCoreApplication::translate("cUHSII_CM_RESTrig", "I/O Address (12 bits)"));
    m_rows.use->setText(QCoreApplication::translate("cUHSII_CM_RESTrig", "Payload (32 bits)"));
}
