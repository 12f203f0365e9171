#include "protocol/uhsii/ui/cUHSII_CM_CCMDTrig.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

cUHSII_CM_CCMDTrig::cUHSII_CM_CCMDTrig(const cUHSII_CM_CCMDTrigData &record, QWidget *parent)
    : UHSIITrigDialog(parent), m_record(record)
{
    m_record.Repair();
    m_rw = AddRwChoice();
    m_rows = AddPatternRows(this, Body(),
                            {"m_IOADRTxt", "m_IOADREdt", "m_CBPayload", "m_PayloadEdt",
                             cUHSII_CM_CCMDTrigData::kIoAddressBits, cUHSII_CM_CCMDTrigData::kPayloadBits});
    FinishForm();
    LoadControls();
}

void cUHSII_CM_CCMDTrig::LoadControls()
{
    ShowPatternRows(m_rows, m_record.IoAddress(), m_record.UsePayload(), m_record.Payload());
    CheckOnly(m_rw.buttons, 3, m_record.RwMode());
    RecheckEdits();
}

void cUHSII_CM_CCMDTrig::StoreControls()
{
    m_record.SetIoAddress(ReadPattern(m_rows.first, m_record.IoAddress()));
    m_record.SetUsePayload(m_rows.use->isChecked());
    m_record.SetPayload(ReadPattern(m_rows.second, m_record.Payload()));
    m_record.SetRwMode(FirstChecked(m_rw.buttons, 3, m_record.RwMode()));
}

void cUHSII_CM_CCMDTrig::ResetRecord()
{
    m_record.SetDefault();
}

void cUHSII_CM_CCMDTrig::Retranslate()
{
    setWindowTitle(QCoreApplication::translate("cUHSII_CM_CCMDTrig", "Trigger On  CM-TRAN (CCMD)"));
    RetranslateRwChoice(m_rw);
    m_rows.caption->setText(QCoreApplication::translate("cUHSII_CM_CCMDTrig", "I/O Address (12 bits)"));
    m_rows.use->setText(QCoreApplication::translate("cUHSII_CM_CCMDTrig", "Payload (32 bits)"));
}
