#include "protocol/uhsii/ui/UHSIIModule.h"

#include "protocol/core/ProtocolFieldInfo.h"
#include "protocol/core/ProtocolModuleDefaults.h"
#include "protocol/core/cProtocolFieldTable.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/uhsii/core/UHSIILayout.h"
#include "protocol/uhsii/core/UHSIITexts.h"
#include "protocol/uhsii/core/cUHSIIParam.h"
#include "protocol/uhsii/ui/cUHSIISetDlg.h"

namespace {

// "Freqnency" as the program has always spelled it: exported reports and
// users' column settings carry the name.
const ProtocolFieldInfo kUHSIIFields[] = {
    {1, 2, "Timestamp", 280, 0},  {10, 9, "Host(D0)", 110, 0},    {10, 9, "Card(D1)", 110, 0},
    {2, 1, "Event", 230, 0},      {3, 4, "Data", 250, 1},         {2, 1, "Information", 460, 0},
    {13, 3, "Range", 30, 0},      {2, 1, "Freqnency", 200, 0},    {0, 0, "", 0, 0},
};

// Slot 1: the field table and the parameters with their defaults; the
// decoder, statistics and filter join as they are built. The selected id
// goes into the parameter block.
void CreateUHSIIModule(cProtocolModule *module, int id)
{
    auto *fields = new cProtocolFieldTable(kUHSIIFields);
    auto *param = new cUHSIIParam;
    module->Adopt(fields, nullptr, param, nullptr, nullptr);
    param->SetProtocolId(id);
}

cCommonFilterDlg *NoUHSIIFilterWidget(cProtocolModule *)
{
    return nullptr;
}

QString UHSIICodeName(cProtocolModule *, qint64 value)
{
    return UHSIIFieldName(value);
}

} // namespace

ProtocolModuleEntry UHSIIModuleEntry()
{
    ProtocolModuleEntry e = ProtocolModuleDefaults::Entry();
    e.protocolId = UHSIILayout::kBaseId;
    e.create = &CreateUHSIIModule;
    e.createSettingPage = &CreateUHSIISetDlg;
    e.createFilterPanel = &NoUHSIIFilterWidget;
    e.codeName = &UHSIICodeName;
    return e;
}
