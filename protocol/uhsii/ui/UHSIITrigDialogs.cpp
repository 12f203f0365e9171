/*
 * Opens the condition dialogs through a single template, so the four overloads differ only in the
 * dialog type they name and share the same accept and cancel handling.
 */
#include "protocol/uhsii/ui/UHSIITrigDialogs.h"

#include "protocol/uhsii/ui/cUHSII_CM_CCMDTrig.h"
#include "protocol/uhsii/ui/cUHSII_CM_DCMDTrig.h"
#include "protocol/uhsii/ui/cUHSII_CM_RESTrig.h"
#include "protocol/uhsii/ui/cUHSII_MSGTrig.h"

namespace UHSIITrigDialogRun {
// Dialog must be constructible from a Record reference and a parent, and must offer GetRecord. It
// is a local object, so it is gone when Run returns.
template <typename Dialog, typename Record> bool Run(Record &record, QWidget *parent)
{
    Dialog dialog(record, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    record = dialog.GetRecord();
    return true;
}
} // namespace UHSIITrigDialogRun

namespace UHSIITrigDialogs {
bool Edit(cUHSII_CM_CCMDTrigData &record, QWidget *parent)
{
    return UHSIITrigDialogRun::Run<cUHSII_CM_CCMDTrig>(record, parent);
}

bool Edit(cUHSII_CM_DCMDTrigData &record, QWidget *parent)
{
    return UHSIITrigDialogRun::Run<cUHSII_CM_DCMDTrig>(record, parent);
}

bool Edit(cUHSII_CM_RESTrigData &record, QWidget *parent)
{
    return UHSIITrigDialogRun::Run<cUHSII_CM_RESTrig>(record, parent);
}

bool Edit(cUHSII_MSGTrigData &record, QWidget *parent)
{
    return UHSIITrigDialogRun::Run<cUHSII_MSGTrig>(record, parent);
}
} // namespace UHSIITrigDialogs
