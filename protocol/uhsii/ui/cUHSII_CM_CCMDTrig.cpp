/*
 * Edits a CCMD trigger condition on the shared command dialog, which gets the address and payload
 * rows; only the texts are supplied here.
 */
#include "protocol/uhsii/ui/cUHSII_CM_CCMDTrig.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>

cUHSII_CM_CCMDTrig::cUHSII_CM_CCMDTrig(const cUHSII_CM_CCMDTrigData &record, QWidget *parent)
    : UHSIICommandTrigDialog(record, parent, AddressAndPayloadRows<cUHSII_CM_CCMDTrigData>())
{
    // Called here because virtual calls in a base constructor would not reach this class's
    // overrides.
    FinishForm();
    LoadControls();
}

void cUHSII_CM_CCMDTrig::Retranslate()
{
    setWindowTitle(QCoreApplication::translate("cUHSII_CM_CCMDTrig", "Trigger On  CM-TRAN (CCMD)"));
    RetranslateRwChoice(m_rw);
    m_rows.caption->setText(QCoreApplication::translate("cUHSII_CM_CCMDTrig", "I/O Address (12 bits)"));
    m_rows.use->setText(QCoreApplication::translate("cUHSII_CM_CCMDTrig", "Payload (32 bits)"));
}
