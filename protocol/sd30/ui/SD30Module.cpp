/*
 * Plugs the SD 3.0 classes into the protocol module table. A struct of type aliases and static
 * functions is handed to a template that makes the entry; through it come the column list, the
 * settings page, the filter panel, code names and the data column's detail text. The struct keeps
 * no state: its functions work on the module or record passed in.
 */
#include "protocol/sd30/ui/SD30Module.h"

#include "protocol/core/MakeProtocolModuleEntry.h"
#include "protocol/core/ProtocolFieldInfo.h"
#include "protocol/sd30/core/SD30Layout.h"
#include "protocol/sd30/core/SD30ReportText.h"
#include "protocol/sd30/core/SDTexts.h"
#include "protocol/sd30/core/cPASD30_FWData.h"
#include "protocol/sd30/core/cSD30Filter.h"
#include "protocol/sd30/core/cSD30Param.h"
#include "protocol/sd30/core/cSD30Stat.h"
#include "protocol/sd30/ui/SD30FilterWidget.h"
#include "protocol/sd30/ui/cSD30SetDlg.h"

namespace {

// The table is handed out as a bare pointer without a count; its last row is all zeros with an
// empty name.
const ProtocolFieldInfo kFields[] = {
    {1, 2, "Timestamp", 280, 0},     {2, 1, "Event", 250, 0},
    {3, 4, "Data", 300, 1},          {2, 1, "Information", 250, 0},
    {2, 1, "Error message", 150, 0}, {2, 1, "Bus", 80, 0},
    {2, 1, "Timing", 160, 0},        {0, 0, "", 0, 0},
};

struct SD30Module
{
    static constexpr int kBaseId = SD30Layout::kBaseId;
    using Param = cSD30Param;
    using Decoder = SD30::cPASD30_FWData;
    using Stat = cSD30Stat;
    using Filter = cSD30Filter;

    static const ProtocolFieldInfo *Fields() { return kFields; }
    static cCommonSetDlg *CreateSettingPage(cProtocolModule *module)
    {
        // The cast is unchecked: the module's parameters must be a cSD30Param.
        return new cSD30SetDlg(static_cast<cSD30Param *>(module->Param()));
    }
    static cCommonFilterDlg *CreateFilterPanel(cProtocolModule *module) { return CreateSD30FilterWidget(module); }
    static QString CodeName(cProtocolModule *, qint64 value)
    {
        // The range is tested on the 64-bit value before it is narrowed, so 4294967301 gives an
        // empty name and not that of code 5.
        return value >= 0 && value <= 150 ? SDTexts::CodeText(int(value)) : QString();
    }
    // The detail of the data column: the row's meaning and its bytes.
    static int PacketDetail(cProtocolModule *, const PAReportRecord &record, int field, QString *out, int first,
                            const PacketDetailRows *rows)
    {
        // Other columns return 0 and leave `out` untouched.
        if (field != SD30Layout::DataField)
            return 0;
        *out = BuildSD30ReportText(record, quint32(first), rows);
        return 1;
    }
};

} // namespace

ProtocolModuleEntry SD30ModuleEntry()
{
    return MakeProtocolModuleEntry<SD30Module>();
}
