/*
 * Assembles the eMMC module's table entry from a traits struct that names its parameter, decoder,
 * statistics and filter classes and supplies the column list, the page factories and the text
 * callbacks. The entry template takes these by name at compile time, so no object of the struct is
 * needed.
 */
#include "protocol/emmc/ui/EMMCModule.h"

#include "protocol/core/MakeProtocolModuleEntry.h"
#include "protocol/core/ProtocolFieldInfo.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/emmc/core/EMMCLayout.h"
#include "protocol/emmc/core/cEMMCFilter.h"
#include "protocol/emmc/core/cEMMCParam.h"
#include "protocol/emmc/core/cEMMCStat.h"
#include "protocol/emmc/core/cPAEMMC_FWData.h"
#include "protocol/emmc/core/EMMCReportText.h"
#include "protocol/emmc/ui/EMMCFilterWidget.h"
#include "protocol/emmc/ui/cEMMCSetDlg.h"

namespace {

// Fields() hands out a bare pointer without a length, so the closing row of zeros with the empty
// name must stay last.
const ProtocolFieldInfo kEMMCFields[] = {
    {1, 2, "Timestamp", 280, 0},     {2, 1, "Event", 300, 0},      {3, 4, "Data", 230, 1},
    {2, 1, "Information", 230, 0},   {10, 9, "Current state", 150, 0}, {2, 1, "Error message", 150, 0},
    {2, 1, "Bus", 200, 0},           {2, 1, "Clock", 300, 0},      {0, 0, "", 0, 0},
};

struct EMMCModule
{
    static constexpr int kBaseId = EMMCLayout::kBaseId;
    using Param = cEMMCParam;
    using Decoder = EMMC::cPAEMMC_FWData;
    using Stat = cEMMCStat;
    using Filter = cEMMCFilter;

    static const ProtocolFieldInfo *Fields() { return kEMMCFields; }
    static cCommonSetDlg *CreateSettingPage(cProtocolModule *module) { return CreateEMMCSetDlg(module); }
    static cCommonFilterDlg *CreateFilterPanel(cProtocolModule *module) { return CreateEMMCFilterWidget(module); }
    static QString CodeName(cProtocolModule *, qint64 value) { return EMMCFieldName(value); }
    // The detail of the data column: the row's meaning and its bytes.
    static int PacketDetail(cProtocolModule *, const PAReportRecord &record, int field, QString *out, int,
                            const PacketDetailRows *rows)
    {
        // Only the data column has a detail text; for another column the result is 0 and the
        // output string stays untouched.
        if (field != EMMCLayout::DataField)
            return 0;
        *out = BuildEMMCReportText(record, rows);
        return 1;
    }
};

} // namespace

ProtocolModuleEntry EMMCModuleEntry()
{
    return MakeProtocolModuleEntry<EMMCModule>();
}
