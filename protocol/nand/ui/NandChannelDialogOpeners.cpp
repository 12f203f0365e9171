/*
 * Hands cCustNAND two functions that run this module's dialogs modally. Both work on a copy of the
 * caller's data and write it back only after the dialog was accepted, so a cancel leaves the part
 * fields and the sixteen channel numbers as they were.
 */
#include "protocol/nand/ui/NandChannelDialogOpeners.h"

#include "protocol/nand/core/cNANDParam.h"
#include "protocol/nand/ui/NANDSetCustChannelsDlg.h"
#include "protocol/nand/ui/NANDSetVendorsDlg.h"
#include "storage/ui/cCustNAND.h"

#include <QCoreApplication>

#include <cstring>

namespace {

bool RunVendors(QWidget *parent, cCustNANDData &part)
{
    // The part list works on module settings: a zero-filled set carrying
    // only the part fields given.
    cNANDParam param;
    // Clearing has to come before SetChannelBlock, or it would wipe the part fields just put in.
    std::memset(param.Block(), 0, NANDLayout::kParamSize);
    param.SetChannelBlock(part);
    NANDSetVendorsDlg dialog(&param, parent);
    dialog.setWindowTitle(QCoreApplication::translate("cCustNAND", "Vendors Settings"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    part = param.ChannelBlock();
    return true;
}

bool RunChannelMap(QWidget *parent, bool x16, bool syncInterface, bool slotB, qint32 channels[16])
{
    NANDSetCustChannelsDlg dialog(64, x16, syncInterface, slotB, parent);
    dialog.setWindowTitle(QCoreApplication::translate("cCustNAND", "User Defined Channel Settings"));
    // All lines are loaded before exec(), so the dialog opens with the caller's present mapping.
    for (int line = 0; line < NANDSetCustChannelsDlg::kLineCount; ++line)
        dialog.SetChannel(channels[line], line, false);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    for (int line = 0; line < NANDSetCustChannelsDlg::kLineCount; ++line)
        channels[line] = dialog.Channel(line);
    return true;
}

} // namespace

void InstallNandChannelDialogOpeners()
{
    cCustNAND::SetOpeners(&RunVendors, &RunChannelMap);
}
