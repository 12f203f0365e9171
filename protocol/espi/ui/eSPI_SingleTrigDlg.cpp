/*
 * Runs the modal editor for the packet trigger in an eSPI parameter block: EditBlock unpacks the
 * block into the dialog and writes the result back only after the user accepts.
 */
#include "protocol/espi/ui/eSPI_SingleTrigDlg.h"

#include "protocol/espi/core/ESPIPacketTrigger.h"
#include "protocol/ui/SingleTrigEditor.h"

#include <QString>

eSPI_SingleTrigDlg::eSPI_SingleTrigDlg(const quint8 *object, const quint8 *selections, QWidget *parent)
    : SingleTrigHostDlg({kTriggerKind, kObjectOffset, kObjectBytes}, object, selections, parent)
{
    setObjectName(QStringLiteral("eSPI_SingleTrigDlg"));
    setWindowTitle(tr("eSPI Trigger Settings"));
}

bool eSPI_SingleTrigDlg::Available()
{
    return SingleTrigEditors::IsRegistered(kTriggerKind);
}

bool eSPI_SingleTrigDlg::EditBlock(quint8 *block, QString *label, QWidget *parent)
{
    // Checked before anything is read from the block; without a registered editor the dialog is
    // never built.
    if (!block || !Available())
        return false;
    quint8 selections[kSelectionBytes];
    eSPIPacketTriggerSelections(block, selections);
    eSPI_SingleTrigDlg dialog(block + eSPIPacketTriggerBlock::kObject, selections, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The store returns the chosen command, which the label text is made from, so it has to run
    // before the label is filled.
    const int command =
        eSPIPacketTriggerStore(block, reinterpret_cast<const quint8 *>(dialog.Entry().constData()),
                               reinterpret_cast<const quint8 *>(dialog.Selections().constData()));
    if (label)
        eSPIPacketTriggerLabel(label, command);
    return true;
}
