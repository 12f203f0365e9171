/*
 * Gathers the MDIO classes, column table and page factories in one traits struct and hands it to
 * the shared template that builds the module's table entry.
 */
#include "protocol/mdio/ui/MDIOModule.h"

#include "protocol/core/EmptyCodeName.h"
#include "protocol/core/MakeProtocolModuleEntry.h"
#include "protocol/core/ProtocolFieldInfo.h"
#include "protocol/mdio/core/MDIOLayout.h"
#include "protocol/mdio/core/cMDIOFilter.h"
#include "protocol/mdio/core/cMDIOParam.h"
#include "protocol/mdio/core/cMDIOStat.h"
#include "protocol/mdio/core/cPAMDIO_FWData.h"
#include "protocol/mdio/ui/MDIOFilterWidget.h"
#include "protocol/mdio/ui/cMDIOSetDlg.h"

namespace {

// Fields() gives out a bare pointer without a length, so the all-zero row has to stay the last
// one.
const ProtocolFieldInfo kMDIOFields[] = {
    {1, 2, "Timestamp", 280, 0}, {2, 1, "ST", 100, 0},          {2, 1, "OP", 100, 0},
    {6, 3, "PHYADDR", 100, 0},   {6, 1, "REGADDR", 100, 0},     {7, 5, "Data/Address", 200, 1},
    {2, 1, "Error", 100, 0},     {2, 1, "Information", 200, 0}, {0, 0, "", 0, 0},
};

// The struct is only a template argument and is never instantiated here; its member names are what
// the template can refer to, so they can't be renamed on their own.
struct MDIOModule
{
    static constexpr int kBaseId = MDIOLayout::kBaseId;
    using Param = cMDIOParam;
    using Decoder = cPAMDIO_FWData;
    using Stat = cMDIOStat;
    using Filter = cMDIOFilter;

    static const ProtocolFieldInfo *Fields() { return kMDIOFields; }
    // Both factories create their page without a parent, so the caller has to take ownership of
    // it.
    static cCommonSetDlg *CreateSettingPage(cProtocolModule *module) { return new cMDIOSetDlg(module->Param()); }
    static cCommonFilterDlg *CreateFilterPanel(cProtocolModule *module)
    {
        return new MDIOFilterWidget(module->Filter());
    }
    // No MDIO column is a code.
    static QString CodeName(cProtocolModule *module, qint64 value) { return EmptyCodeName(module, value); }
};

} // namespace

ProtocolModuleEntry MDIOModuleEntry()
{
    return MakeProtocolModuleEntry<MDIOModule>();
}
