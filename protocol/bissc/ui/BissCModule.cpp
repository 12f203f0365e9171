#include "protocol/bissc/ui/BissCModule.h"

#include "protocol/bissc/core/BissCLayout.h"
#include "protocol/bissc/core/cBissCFilter.h"
#include "protocol/bissc/core/cBissCParam.h"
#include "protocol/bissc/core/cBissCStat.h"
#include "protocol/bissc/core/cPABissC_FWData.h"
#include "protocol/bissc/ui/BissCFilterWidget.h"
#include "protocol/bissc/ui/cBissCSetDlg.h"
#include "protocol/core/MakeProtocolModuleEntry.h"
#include "protocol/core/ProtocolFieldInfo.h"

namespace {

const ProtocolFieldInfo kFields[] = {
    {1, 2, "Timestamp", 280, 0},     {6, 3, "CTS", 80, 0},    {6, 3, "ID/IDS", 80, 0},
    {6, 3, "Address/Command", 140, 0}, {10, 9, "Status", 130, 0}, {3, 4, "Data", 230, 1},
    {2, 1, "Error", 100, 0},         {2, 1, "Information", 300, 0}, {0, 0, "", 0, 0},
};

struct BissCModule
{
    static constexpr int kBaseId = BissCLayout::kBaseId;
    using Param = cBissCParam;
    using Decoder = cPABissC_FWData;
    using Stat = cBissCStat;
    using Filter = cBissCFilter;

    static const ProtocolFieldInfo *Fields() { return kFields; }
    static cCommonSetDlg *CreateSettingPage(cProtocolModule *module)
    {
        return new cBissCSetDlg(static_cast<cBissCParam *>(module->Param()));
    }
    static cCommonFilterDlg *CreateFilterPanel(cProtocolModule *module)
    {
        return new BissCFilterWidget(static_cast<cBissCFilter *>(module->Filter()));
    }
    // The access statuses; the column is not asked.
    static QString CodeName(cProtocolModule *, qint64 value)
    {
        static const char *const kNames[] = {"Non-implement", "Write", "Read", "Non-implement"};
        return value >= 0 && value < 4 ? QString::fromLatin1(kNames[value]) : QString();
    }
};

} // namespace

ProtocolModuleEntry BissCModuleEntry()
{
    return MakeProtocolModuleEntry<BissCModule>();
}
