#include "protocol/uhsii/ui/cUHSII_CM_DCMDTrig.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

cUHSII_CM_DCMDTrig::cUHSII_CM_DCMDTrig(const cUHSII_CM_DCMDTrigData &record, QWidget *parent)
    : UHSIITrigDialog(parent), m_record(record)
{
    m_record.Repair();
    m_rw = AddRwChoice();
    m_rows = AddPatternRows(this, Body(),
                            {"m_TModeTxt", "m_TModeEdt", "m_CBDADR", "m_DADREdt",
                             cUHSII_CM_DCMDTrigData::kTModeBits, cUHSII_CM_DCMDTrigData::kDataAddressBits});
    FinishForm();
    LoadControls();
}

void cUHSII_CM_DCMDTrig::LoadControls()
{
    ShowPatternRows(m_rows, m_record.TMode(), m_record.UseDataAddress(), m_record.DataAddress());
    CheckOnly(m_rw.buttons, 3, m_record.RwMode());
    RecheckEdits();
}

void cUHSII_CM_DCMDTrig::StoreControls()
{
    m_record.SetTMode(ReadPattern(m_rows.first, m_record.TMode()));
    m_record.SetUseDataAddress(m_rows.use->isChecked());
    m_record.SetDataAddress(ReadPattern(m_rows.second, m_record.DataAddress()));
    m_record.SetRwMode(FirstChecked(m_rw.buttons, 3, m_record.RwMode()));
}

void cUHSII_CM_DCMDTrig::ResetRecord()
{
    m_record.SetDefault();
}

void cUHSII_CM_DCMDTrig::Retranslate()
{
    setWindowTitle(QCoreApplication::translate("cUHSII_CM_DCMDTrig", "Trigger On CM-TRAN (DCMD)"));
    RetranslateRwChoice(m_rw);
    m_rows.caption->setText(QCoreApplication::translate("cUHSII_CM_DCMDTrig", "TMode  (4 bits)"));
    m_rows.use->setText(QCoreApplication::translate("cUHSII_CM_DCMDTrig", "Data Address (32 bits)"));
}
