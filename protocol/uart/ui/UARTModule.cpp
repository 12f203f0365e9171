/*
 * Binds the parameter, decoder, statistics, filter and page classes of the serial module into one
 * table entry. MakeProtocolModuleEntry is given the UARTModule struct, which names these classes
 * and whose static functions create the pages and name the status codes.
 */
#include "protocol/uart/ui/UARTModule.h"

#include "protocol/core/MakeProtocolModuleEntry.h"
#include "protocol/core/ProtocolFieldInfo.h"
#include "protocol/uart/core/UARTLayout.h"
#include "protocol/uart/core/cPAUART_FWData.h"
#include "protocol/uart/core/cUARTFilter.h"
#include "protocol/uart/core/cUARTParam.h"
#include "protocol/uart/core/cUARTStat.h"
#include "protocol/uart/ui/UARTFilterWidget.h"
#include "protocol/uart/ui/cUARTSetDlg.h"

namespace {

// After the timestamp the entries follow the order of UARTLayout::Field, Status 0 to Information
// 3, as the decoder numbers its row values; the zero entry closes the table.
const ProtocolFieldInfo kFields[] = {
    {1, 2, "Timestamp", 280, 0}, {2, 9, "Status", 65, 0},       {2, 1, "Data(h)", 250, 1},
    {2, 1, "ASCII", 200, 0},     {2, 1, "Information", 200, 0}, {0, 0, "", 0, 0},
};

struct UARTModule
{
    static constexpr int kBaseId = UARTLayout::kBaseId;
    using Param = cUARTParam;
    using Decoder = cPAUART_FWData;
    using Stat = cUARTStat;
    using Filter = cUARTFilter;

    static const ProtocolFieldInfo *Fields() { return kFields; }
    static cCommonSetDlg *CreateSettingPage(cProtocolModule *module)
    {
        // The cast relies on Param above naming cUARTParam as this module's parameter type. The
        // page is created without a parent, so the caller has to give it an owner.
        return new cUARTSetDlg(static_cast<cUARTParam *>(module->Param()));
    }
    static cCommonFilterDlg *CreateFilterPanel(cProtocolModule *module)
    {
        return new UARTFilterWidget(static_cast<cUARTFilter *>(module->Filter()));
    }
    static QString CodeName(cProtocolModule *, qint64 value)
    {
        switch (value) {
        case UARTLayout::TxStatus:
            return QStringLiteral("Tx");
        case UARTLayout::RxStatus:
            return QStringLiteral("Rx");
        case UARTLayout::BreakStatus:
            return QStringLiteral("Break");
        // An unknown code gives an empty text.
        default:
            return QString();
        }
    }
};

} // namespace

ProtocolModuleEntry UARTModuleEntry()
{
    return MakeProtocolModuleEntry<UARTModule>();
}
