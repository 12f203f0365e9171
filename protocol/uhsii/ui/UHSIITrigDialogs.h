#pragma once

class QWidget;
class cUHSII_CM_CCMDTrigData;
class cUHSII_CM_DCMDTrigData;
class cUHSII_CM_RESTrigData;
class cUHSII_MSGTrigData;

// How the settings page opens the dialogs of the four CM-TRAN and MSG
// conditions: modal on a copy of `record`; when the user accepts, the
// edited copy is assigned back and the result is true, otherwise the
// record is left as it was. The SD-TRAN conditions have an editor of their
// own.
namespace UHSIITrigDialogs {
bool Edit(cUHSII_CM_CCMDTrigData &record, QWidget *parent = nullptr);
bool Edit(cUHSII_CM_DCMDTrigData &record, QWidget *parent = nullptr);
bool Edit(cUHSII_CM_RESTrigData &record, QWidget *parent = nullptr);
bool Edit(cUHSII_MSGTrigData &record, QWidget *parent = nullptr);
} // namespace UHSIITrigDialogs
