/*
 * Describes the CAN module to the protocol framework. The struct CANModule gathers the module's
 * classes, its field table and the functions that create its pages, and CANModuleEntry turns it
 * into an entry through MakeProtocolModuleEntry. Both pages receive pointers to the module's own
 * parameter and filter objects.
 */
#include "protocol/can/ui/CANModule.h"

#include "protocol/can/core/CANLayout.h"
#include "protocol/can/core/cCANFilter.h"
#include "protocol/can/core/cCANParam.h"
#include "protocol/can/core/cCANStat.h"
#include "protocol/can/core/cPACAN_FWData.h"
#include "protocol/can/ui/CANFilterWidget.h"
#include "protocol/can/ui/cCANSetDlg.h"
#include "protocol/core/MakeProtocolModuleEntry.h"
#include "protocol/core/ProtocolFieldInfo.h"

namespace {

const ProtocolFieldInfo kFields[] = {
    {1, 2, "Timestamp", 280, 0}, {2, 9, "Frame Types", 100, 0}, {11, 2, "ID", 100, 0},
    {11, 3, "DLC", 50, 0},       {3, 4, "Data", 300, 1},        {7, 5, "CRC", 80, 0},
    {11, 3, "ACK", 30, 0},       {2, 1, "Error", 200, 0},       {2, 1, "Information", 200, 0},
    {0, 0, "", 0, 0},
};

struct CANModule
{
    static constexpr int kBaseId = CANLayout::kBaseId;
    using Param = cCANParam;
    using Decoder = cPACAN_FWData;
    using Stat = cCANStat;
    using Filter = cCANFilter;

    static const ProtocolFieldInfo *Fields() { return kFields; }
    static cCommonSetDlg *CreateSettingPage(cProtocolModule *module)
    {
        // The cast relies on the Param alias above being cCANParam; changing one means changing
        // the other. The same holds for Filter in the next function.
        return new cCANSetDlg(static_cast<cCANParam *>(module->Param()));
    }
    static cCommonFilterDlg *CreateFilterPanel(cProtocolModule *module)
    {
        return new CANFilterWidget(static_cast<cCANFilter *>(module->Filter()));
    }
    static QString CodeName(cProtocolModule *, qint64 value)
    {
        // Indexed by frame type. Base and extended formats share a name, so 0 and 1 both read
        // "Data"; a value outside 0 to 5 gives an empty string.
        static const char *const kNames[] = {"Data", "Data", "Remote", "Remote", "Overload", "Error"};
        return value >= 0 && value < 6 ? QString::fromLatin1(kNames[value]) : QString();
    }
};

} // namespace

ProtocolModuleEntry CANModuleEntry()
{
    return MakeProtocolModuleEntry<CANModule>();
}
