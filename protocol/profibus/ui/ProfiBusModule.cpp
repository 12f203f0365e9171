/*
 * Binds the PROFIBUS parameter, decoder, statistics, filter and panel classes into one module
 * table entry. ProfiBusModule is never instantiated here: it is a set of types and static
 * functions handed to the MakeProtocolModuleEntry template at compile time.
 */
#include "protocol/profibus/ui/ProfiBusModule.h"

#include "protocol/core/EmptyCodeName.h"
#include "protocol/core/MakeProtocolModuleEntry.h"
#include "protocol/core/ProtocolFieldInfo.h"
#include "protocol/profibus/core/ProfiBusLayout.h"
#include "protocol/profibus/core/cPAProfiBus_FWData.h"
#include "protocol/profibus/core/cProfiBusFilter.h"
#include "protocol/profibus/core/cProfiBusParam.h"
#include "protocol/profibus/core/cProfiBusStat.h"
#include "protocol/profibus/ui/ProfiBusFilterWidget.h"
#include "protocol/profibus/ui/cProfiBusSetDlg.h"

namespace {

// Fields() hands out a bare pointer without a count, so the all-zero entry must stay last.
const ProtocolFieldInfo kFields[] = {
    {1, 2, "Timestamp", 280, 0}, {2, 1, "Frame (Hex)", 150, 1}, {1, 2, "Frame (Dec)", 100, 0},
    {2, 1, "Error", 100, 0},     {2, 1, "Information", 400, 0}, {0, 0, "", 0, 0},
};

struct ProfiBusModule
{
    static constexpr int kBaseId = ProfiBusLayout::kBaseId;
    using Param = cProfiBusParam;
    using Decoder = cPAProfiBus_FWData;
    using Stat = cProfiBusStat;
    using Filter = cProfiBusFilter;

    static const ProtocolFieldInfo *Fields() { return kFields; }
    static cCommonSetDlg *CreateSettingPage(cProtocolModule *module)
    {
        // The cast is unchecked and relies on the module's parameters being of the Param type
        // named above.
        return new cProfiBusSetDlg(static_cast<cProfiBusParam *>(module->Param()));
    }
    static cCommonFilterDlg *CreateFilterPanel(cProtocolModule *module)
    {
        // No parent is given, so whoever receives the panel has to take ownership.
        return new ProfiBusFilterWidget(static_cast<cProfiBusFilter *>(module->Filter()));
    }
    // Every column is a text or a plain number: no code has a name.
    static QString CodeName(cProtocolModule *module, qint64 value) { return EmptyCodeName(module, value); }
};

} // namespace

ProtocolModuleEntry ProfiBusModuleEntry()
{
    return MakeProtocolModuleEntry<ProfiBusModule>();
}
