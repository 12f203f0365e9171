/*
 * Bundles the LIN column table, the parameter, decoder, statistics and filter types and the two
 * page factories into one struct, from which MakeProtocolModuleEntry builds the module's table
 * entry.
 */
#include "protocol/lin/ui/LINModule.h"

#include "protocol/core/EmptyCodeName.h"
#include "protocol/core/MakeProtocolModuleEntry.h"
#include "protocol/core/ProtocolFieldInfo.h"
#include "protocol/lin/core/LINLayout.h"
#include "protocol/lin/core/cLINFilter.h"
#include "protocol/lin/core/cLINParam.h"
#include "protocol/lin/core/cLINStat.h"
#include "protocol/lin/core/cPALIN_FWData.h"
#include "protocol/lin/ui/LINFilterWidget.h"
#include "protocol/lin/ui/cLINSetDlg.h"

namespace {

// Fields() hands out a bare pointer without a count, so the row of zeros must stay last to mark
// the end.
const ProtocolFieldInfo kFields[] = {
    {1, 2, "Timestamp", 280, 0},   {3, 1, "ID (PID)(h)", 100, 0}, {3, 4, "Data(h)", 250, 1},
    {3, 4, "Check sum(h)", 50, 0}, {2, 1, "ASCII", 100, 0},       {2, 1, "Information", 200, 0},
    {0, 0, "", 0, 0},
};

struct LINModule
{
    static constexpr int kBaseId = LINLayout::kBaseId;
    using Param = cLINParam;
    using Decoder = cPALIN_FWData;
    using Stat = cLINStat;
    using Filter = cLINFilter;

    static const ProtocolFieldInfo *Fields() { return kFields; }
    static cCommonSetDlg *CreateSettingPage(cProtocolModule *module)
    {
        // The cast is unchecked: the module passed in must be one whose parameter object is a
        // cLINParam. CreateFilterPanel relies on its cLINFilter in the same way.
        return new cLINSetDlg(static_cast<cLINParam *>(module->Param()));
    }
    static cCommonFilterDlg *CreateFilterPanel(cProtocolModule *module)
    {
        return new LINFilterWidget(static_cast<cLINFilter *>(module->Filter()));
    }
    // Every LIN column is a text or bytes.
    static QString CodeName(cProtocolModule *module, qint64 value) { return EmptyCodeName(module, value); }
};

} // namespace

ProtocolModuleEntry LINModuleEntry()
{
    return MakeProtocolModuleEntry<LINModule>();
}
