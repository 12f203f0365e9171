/*
 * Describes the USB PD module to the protocol framework: its packet columns, its classes, and the
 * functions that make its two panels and name its codes. USBPDModule gathers these as type aliases
 * and static functions, and USBPDModuleEntry passes it as a template argument to get the module's
 * table entry.
 */
#include "protocol/usbpd/ui/USBPDModule.h"

#include "protocol/core/MakeProtocolModuleEntry.h"
#include "protocol/core/ProtocolFieldInfo.h"
#include "protocol/usbpd/core/USBPDCodeNames.h"
#include "protocol/usbpd/core/USBPDLayout.h"
#include "protocol/usbpd/core/cPAUSBPD_FWData.h"
#include "protocol/usbpd/core/cUSBPDFilter.h"
#include "protocol/usbpd/core/cUSBPDParam.h"
#include "protocol/usbpd/core/cUSBPDStat.h"
#include "protocol/usbpd/ui/USBPDFilterWidget.h"
#include "protocol/usbpd/ui/cUSBPDSetDlg.h"

namespace {

// The time column and the decoder's eleven shown values; "Data Object(s)"
// is the text of the detail box.
const ProtocolFieldInfo kUSBPDFields[] = {
    {1, 2, "Timestamp", 280, 0},
    {10, 9, "SOP_Sequence", 90, 0},
    {10, 9, "Message Type", 90, 0},
    {2, 1, "Port Data/Power Role", 100, 0},
    {10, 9, "Cable Plug", 70, 0},
    {10, 9, "Rev.", 40, 0},
    {1, 2, "Message ID", 70, 0},
    {1, 2, "Object(s) Count", 100, 0},
    {10, 9, "Extended", 60, 0},
    {2, 1, "Data Object(s)", 400, 1},
    {2, 1, "Error", 80, 0},
    {2, 1, "Information", 200, 0},
    {0, 0, "", 0, 0},
};
static_assert(sizeof kUSBPDFields / sizeof kUSBPDFields[0] == USBPDLayout::kFieldCount + 1,
              "the time column, a column per shown value, the end row");

// A free function, because cUSBPDStat takes a plain function pointer with an int parameter; the
// CodeName below has another signature.
QString USBPDStatName(int code)
{
    return USBPDCodeNames::Name(code);
}

// The statistics name each message by the module's code names.
class USBPDModuleStat : public cUSBPDStat
{
public:
    // Fixes the name function, so the statistics can be built from the owner alone.
    explicit USBPDModuleStat(cProtocolModule *owner) : cUSBPDStat(owner, &USBPDStatName) {}
};

struct USBPDModule
{
    static constexpr int kBaseId = USBPDLayout::kBaseId;
    using Param = cUSBPDParam;
    using Decoder = cPAUSBPD_FWData;
    using Stat = USBPDModuleStat;
    using Filter = cUSBPDFilter;

    static const ProtocolFieldInfo *Fields() { return kUSBPDFields; }
    static cCommonSetDlg *CreateSettingPage(cProtocolModule *module)
    {
        // The cast is unchecked and relies on the module's parameters being of the Param type
        // named above; the filter panel relies on Filter in the same way.
        return new cUSBPDSetDlg(static_cast<cUSBPDParam *>(module->Param()));
    }
    static cCommonFilterDlg *CreateFilterPanel(cProtocolModule *module)
    {
        return new USBPDFilterWidget(static_cast<cUSBPDFilter *>(module->Filter()));
    }
    static QString CodeName(cProtocolModule *, qint64 value)
    {
        // The range is tested on the 64-bit value before it is narrowed: 4294967297 gives an empty
        // name, while the cast alone would turn it into 1.
        return value < 0 || value >= USBPDLayout::kCodeCount ? QString() : USBPDCodeNames::Name(int(value));
    }
};

} // namespace

ProtocolModuleEntry USBPDModuleEntry()
{
    return MakeProtocolModuleEntry<USBPDModule>();
}
