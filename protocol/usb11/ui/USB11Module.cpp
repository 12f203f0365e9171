/*
 * Describes the USB 1.1 module to the program by bundling its column table, its classes and its
 * widget factories in one traits struct. USB11ModuleEntry passes that struct to
 * MakeProtocolModuleEntry, which produces the table entry.
 */
#include "protocol/usb11/ui/USB11Module.h"

#include "protocol/core/MakeProtocolModuleEntry.h"
#include "protocol/core/ProtocolFieldInfo.h"
#include "protocol/usb11/core/USB11Layout.h"
#include "protocol/usb11/core/USB11Names.h"
#include "protocol/usb11/core/cPAUSB11_FWData.h"
#include "protocol/usb11/core/cUSB11Filter.h"
#include "protocol/usb11/core/cUSB11Param.h"
#include "protocol/usb11/core/cUSB11Stat.h"
#include "protocol/usb11/ui/USB11FilterWidget.h"
#include "protocol/usb11/ui/cUSB11SetDlg.h"

namespace {

// Fields() hands this out as a bare pointer with no count, so the zero entry must stay last.
const ProtocolFieldInfo kFields[] = {
    {1, 2, "Timestamp", 280, 0}, {2, 9, "PID", 150, 0},   {6, 3, "Address", 100, 0},     {6, 3, "Endpoint", 100, 0},
    {3, 4, "Data", 300, 1},      {2, 1, "Error", 100, 0}, {2, 1, "Information", 400, 0}, {0, 0, "", 0, 0},
};

struct USB11Module
{
    static constexpr int kBaseId = USB11Layout::kBaseId;
    using Param = cUSB11Param;
    using Decoder = cPAUSB11_FWData;
    using Stat = cUSB11Stat;
    using Filter = cUSB11Filter;

    static const ProtocolFieldInfo *Fields() { return kFields; }
    static cCommonSetDlg *CreateSettingPage(cProtocolModule *module)
    {
        // The downcast relies on the module having been built with the Param type named above. No
        // parent is passed, so the caller takes charge of the new widget.
        return new cUSB11SetDlg(static_cast<cUSB11Param *>(module->Param()));
    }
    static cCommonFilterDlg *CreateFilterPanel(cProtocolModule *module)
    {
        return new USB11FilterWidget(static_cast<cUSB11Filter *>(module->Filter()));
    }
    static QString CodeName(cProtocolModule *, qint64 value) { return USB11Names::PidName(value); }
};

} // namespace

ProtocolModuleEntry USB11ModuleEntry()
{
    return MakeProtocolModuleEntry<USB11Module>();
}
