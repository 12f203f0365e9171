/*
 * Ties the Modbus parameters, decoder, statistics, filter and panels together in one traits
 * struct, from which the module's table entry is made. The factory functions cast the module's
 * general objects to the Modbus classes, which relies on the same struct having named those
 * classes.
 */
#include "protocol/modbus/ui/MODBUSModule.h"

#include "protocol/core/MakeProtocolModuleEntry.h"
#include "protocol/core/ProtocolFieldInfo.h"
#include "protocol/modbus/core/MODBUSLayout.h"
#include "protocol/modbus/core/cMODBUSFilter.h"
#include "protocol/modbus/core/cMODBUSParam.h"
#include "protocol/modbus/core/cMODBUSStat.h"
#include "protocol/modbus/core/cPAMODBUS_FWData.h"
#include "protocol/modbus/ui/MODBUSFilterWidget.h"
#include "protocol/modbus/ui/cMODBUSSetDlg.h"

namespace {

// An RTU frame leaves the ASCII column empty and an ASCII frame leaves Data(h) empty. The nameless
// row of zeros marks the end.
const ProtocolFieldInfo kFields[] = {
    {1, 2, "Timestamp", 280, 0},     {2, 9, "Status", 85, 0},        {3, 1, "Address(h)", 120, 0},
    {3, 1, "Function(h)", 120, 0},   {3, 1, "Byte count(h)", 120, 0}, {3, 1, "Data(h)", 250, 1},
    {2, 1, "ASCII", 200, 0},         {3, 1, "CRC/LRC(h)", 120, 0},   {2, 1, "Information", 200, 0},
    {0, 0, "", 0, 0},
};

struct MODBUSModule
{
    static constexpr int kBaseId = MODBUSLayout::kBaseId;
    using Param = cMODBUSParam;
    using Decoder = cPAMODBUS_FWData;
    using Stat = cMODBUSStat;
    using Filter = cMODBUSFilter;

    static const ProtocolFieldInfo *Fields() { return kFields; }
    static cCommonSetDlg *CreateSettingPage(cProtocolModule *module)
    {
        // Created without a parent, so the caller has to take ownership.
        return new cMODBUSSetDlg(static_cast<cMODBUSParam *>(module->Param()));
    }
    static cCommonFilterDlg *CreateFilterPanel(cProtocolModule *module)
    {
        return new MODBUSFilterWidget(static_cast<cMODBUSFilter *>(module->Filter()));
    }
    static QString CodeName(cProtocolModule *, qint64 value)
    {
        static const char *const kNames[] = {"Tx(RTU)", "Rx(RTU)", "Tx(ASCII)", "Rx(ASCII)"};
        // The names are indexed by the status the decoder stores, so 2 gives "Tx(ASCII)"; a value
        // outside 0-3 gives an empty text.
        return value >= 0 && value < 4 ? QString::fromLatin1(kNames[value]) : QString();
    }
};

} // namespace

ProtocolModuleEntry MODBUSModuleEntry()
{
    return MakeProtocolModuleEntry<MODBUSModule>();
}
