/*
 * Runs the shared single-trigger dialog for the SVID packet trigger and moves the 8-byte entry
 * between it and the parameters, which change only after the user accepts.
 */
#include "protocol/svid/ui/SVID_SingleTrigDlg.h"

#include "protocol/svid/core/cSVIDParam.h"
#include "protocol/ui/SingleTrigEditor.h"

static_assert(SVID_SingleTrigDlg::kObjectBytes == cSVIDParam::kTrigEntrySize,
              "the dialog edits the parameters' trigger entry");

SVID_SingleTrigDlg::SVID_SingleTrigDlg(const quint8 *entry, const quint8 *selections, QWidget *parent)
    : SingleTrigHostDlg({kTriggerKind, kObjectOffset, kObjectBytes}, entry, selections, parent)
{
    setObjectName(QStringLiteral("SVID_SingleTrigDlg"));
    setWindowTitle(tr("SVID Trigger Settings"));
}

bool SVID_SingleTrigDlg::Available()
{
    return SingleTrigEditors::IsRegistered(kTriggerKind);
}

bool SVID_SingleTrigDlg::EditParam(cSVIDParam *param, QWidget *parent)
{
    if (!param || !Available())
        return false;
    quint8 selections[kSelectionBytes] = {};
    selections[kObjectModeSelection] = 1;
    // kSetBeforeOffset counts from the same origin as kSelectionOffset, so the difference is the
    // index into this array; the other selection bytes stay zero.
    selections[kSetBeforeOffset - kSelectionOffset] = param->PacketEdited() ? 1 : 0;
    SVID_SingleTrigDlg dialog(param->TrigEntry(), selections, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    param->SetTrigEntry(reinterpret_cast<const quint8 *>(dialog.Entry().constData()));
    param->SetPacketEdited(true);
    return true;
}
