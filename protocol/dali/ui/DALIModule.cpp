#include "protocol/dali/ui/DALIModule.h"

#include "protocol/core/EmptyCodeName.h"
#include "protocol/core/MakeProtocolModuleEntry.h"
#include "protocol/core/ProtocolFieldInfo.h"
#include "protocol/dali/core/DALILayout.h"
#include "protocol/dali/core/cDALIFilter.h"
#include "protocol/dali/core/cDALIParam.h"
#include "protocol/dali/core/cDALIStat.h"
#include "protocol/dali/core/cPADALI_FWData.h"
#include "protocol/dali/ui/DALIFilterWidget.h"
#include "protocol/dali/ui/cDALISetDlg.h"

namespace {

const ProtocolFieldInfo kFields[] = {
    {1, 2, "Timestamp", 280, 0},        {2, 1, "Data(h)", 150, 1}, {2, 1, "Type", 150, 1}, {2, 1, "Address", 100, 1},
    {2, 1, "(CMD)Description", 450, 1}, {2, 1, "Error", 100, 0},   {0, 0, "", 0, 0},
};

struct DALIModule
{
    static constexpr int kBaseId = DALILayout::kBaseId;
    using Param = cDALIParam;
    using Decoder = cPADALI_FWData;
    using Stat = cDALIStat;
    using Filter = cDALIFilter;

    static const ProtocolFieldInfo *Fields() { return kFields; }
    static cCommonSetDlg *CreateSettingPage(cProtocolModule *module)
    {
        return new cDALISetDlg(static_cast<cDALIParam *>(module->Param()));
    }
    static cCommonFilterDlg *CreateFilterPanel(cProtocolModule *module)
    {
        return new DALIFilterWidget(static_cast<cDALIFilter *>(module->Filter()));
    }
    // Every DALI column is a text.
    static QString CodeName(cProtocolModule *module, qint64 value) { return EmptyCodeName(module, value); }
};

} // namespace

ProtocolModuleEntry DALIModuleEntry()
{
    return MakeProtocolModuleEntry<DALIModule>();
}
