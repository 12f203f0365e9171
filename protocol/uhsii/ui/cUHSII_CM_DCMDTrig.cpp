/*
 * Edits a DCMD trigger condition on the shared command dialog, handing it a row table of its own
 * in place of the address and payload rows.
 */
#include "protocol/uhsii/ui/cUHSII_CM_DCMDTrig.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>

namespace UHSIIDcmdTrigParts {
using R = cUHSII_CM_DCMDTrigData;
// Pairs each control's object name and bit width with the record accessors as member pointers, so
// the base dialog can serve this record type; the initialisers must keep the order of Fields.
const UHSIIPatternRowsDialog<R>::Fields kFields = {
    {"m_TModeTxt", "m_TModeEdt", "m_CBDADR", "m_DADREdt", R::kTModeBits, R::kDataAddressBits},
    &R::TMode,
    &R::SetTMode,
    &R::UseDataAddress,
    &R::SetUseDataAddress,
    &R::DataAddress,
    &R::SetDataAddress};
} // namespace UHSIIDcmdTrigParts

cUHSII_CM_DCMDTrig::cUHSII_CM_DCMDTrig(const cUHSII_CM_DCMDTrigData &record, QWidget *parent)
    : UHSIICommandTrigDialog(record, parent, UHSIIDcmdTrigParts::kFields)
{
    FinishForm();
    LoadControls();
}

void cUHSII_CM_DCMDTrig::Retranslate()
{
    setWindowTitle(QCoreApplication::translate("cUHSII_CM_DCMDTrig", "Trigger On CM-TRAN (DCMD)"));
    RetranslateRwChoice(m_rw);
    m_rows.caption->setText(QCoreApplication::translate("cUHSII_CM_DCMDTrig", "TMode  (4 bits)"));
    m_rows.use->setText(QCoreApplication::translate("cUHSII_CM_DCMDTrig", "Data Address (32 bits)"));
}
