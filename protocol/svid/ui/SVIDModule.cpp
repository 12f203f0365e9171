/*
 * Bundles the SVID parameter, decoder, statistics and filter classes with their settings page and
 * filter panel as static members of one struct, from which MakeProtocolModuleEntry builds the
 * module's table entry.
 */
#include "protocol/svid/ui/SVIDModule.h"

#include "protocol/core/MakeProtocolModuleEntry.h"
#include "protocol/core/ProtocolFieldInfo.h"
#include "protocol/svid/core/SVIDLayout.h"
#include "protocol/svid/core/SVIDTables.h"
#include "protocol/svid/core/cPASVID_FWData.h"
#include "protocol/svid/core/cSVIDFilter.h"
#include "protocol/svid/core/cSVIDParam.h"
#include "protocol/svid/core/cSVIDStat.h"
#include "protocol/svid/ui/SVIDFilterWidget.h"
#include "protocol/svid/ui/cSVIDSetDlg.h"

namespace {

struct SVIDModule
{
    static constexpr int kBaseId = SVIDLayout::kBaseId;
    using Param = cSVIDParam;
    using Decoder = cPASVID_FWData;
    using Stat = cSVIDStat;
    using Filter = cSVIDFilter;

    static const ProtocolFieldInfo *Fields() { return SVIDTables::ColumnTable(); }
    static cCommonSetDlg *CreateSettingPage(cProtocolModule *module)
    {
        // The cast gives null if the module's parameters are of another class; the page then shows
        // a default-constructed set and SettingOK stores nothing.
        return new cSVIDSetDlg(dynamic_cast<cSVIDParam *>(module->Param()));
    }
    static cCommonFilterDlg *CreateFilterPanel(cProtocolModule *module)
    {
        return new SVIDFilterWidget(dynamic_cast<cSVIDFilter *>(module->Filter()));
    }
    // SVIDFieldName: the ACK column's names; no text for other codes.
    static QString CodeName(cProtocolModule *, qint64 value)
    {
        // The range is checked on the 64-bit value, before int() could cut a large code down to a
        // listed one.
        const char *name =
            value >= 0 && value <= SVIDLayout::RejectAck ? SVIDTables::AckName(int(value)) : nullptr;
        return name ? QString::fromLatin1(name) : QString();
    }
};

} // namespace

ProtocolModuleEntry SVIDModuleEntry()
{
    return MakeProtocolModuleEntry<SVIDModule>();
}
