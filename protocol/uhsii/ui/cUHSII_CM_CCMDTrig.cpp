#include "protocol/uhsii/ui/cUHSII_CM_CCMDTrig.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>

namespace UHSIICcmdTrigParts {
using R = cUHSII_CM_CCMDTrigData;
const UHSIIPatternRowsDialog<R>::Fields kFields = {
    {"m_IOADRTxt", "m_IOADREdt", "m_CBPayload", "m_PayloadEdt", R::kIoAddressBits, R::kPayloadBits},
    &R::IoAddress,
    &R::SetIoAddress,
    &R::UsePayload,
    &R::SetUsePayload,
    &R::Payload,
    &R::SetPayload};
} // namespace UHSIICcmdTrigParts

cUHSII_CM_CCMDTrig::cUHSII_CM_CCMDTrig(const cUHSII_CM_CCMDTrigData &record, QWidget *parent)
    : UHSIICommandTrigDialog(record, parent, UHSIICcmdTrigParts::kFields)
{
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
