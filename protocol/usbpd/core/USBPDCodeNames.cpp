/*
 * Maps a row's code value to its text with one flat table. Message codes are a group base plus the
 * message type, so a single index serves ordered sets, flags, revisions and all three message
 * groups.
 */
#include "protocol/usbpd/core/USBPDCodeNames.h"

#include "protocol/usbpd/core/USBPDLayout.h"

namespace {

// The position is the code, so an entry may be replaced but not inserted or removed without
// shifting all that follow. Control type 1 is 16 + 1 = 17, "GoodCRC"; data type 15 is 48 + 15 =
// 63, "Vendor_Defined". Unused types need their "Reserved" filler for the same reason.
const char *const kUSBPDCodeNameTexts[] = {
    // 0-7: ordered sets
    "SOP", "SOP'", "SOP''", "SOP'_Debug", "SOP''_Debug", "Hard Reset", "Cable Reset", "Unknown SOP",
    // 8-15: Extended, Cable Plug, revision
    "N", "Y", "From a DFP or UFP", "From a Cable Plug", "1.0", "2.0", "3.0", "Reserved",
    // 16-47: control messages
    "Reserved", "GoodCRC", "GotoMin", "Accept", "Reject", "Ping", "PS_RDY", "Get_Source_Cap", "Get_Sink_Cap",
    "DR_Swap", "PR_Swap", "VCONN_Swap", "Wait", "Soft_Reset", "Reserved", "Reserved", "Not_Supported",
    "Get_Source_Cap_Extended", "Get_Status", "FR_Swap", "Reserved", "Reserved", "Reserved", "Reserved",
    "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved",
    // 48-79: data messages
    "Reserved", "Source_Capabilities", "Request", "BIST", "Sink_Capabilities", "Battery_Status", "Alert",
    "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved",
    "Vendor_Defined", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved",
    "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved",
    "Reserved",
    // 80-111: extended messages
    "Reserved", "Source_Capabilities_Extended", "Status", "Get_Battery_Cap", "Get_Battery_Status",
    "Battery_Capabilities", "Get_Manufacturer_Info", "Manufacturer_Info", "Security_Request",
    "Security_Response", "Firmware_Update_Request", "Firmware_Update_Response", "Reserved", "Reserved",
    "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved",
    "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved",
    "Reserved", "Reserved"};
// Catches a missing or extra text, but not two texts in the wrong order.
static_assert(sizeof kUSBPDCodeNameTexts / sizeof kUSBPDCodeNameTexts[0] == USBPDLayout::kCodeCount,
              "a text per code");

} // namespace

namespace USBPDCodeNames {

QString Name(int code)
{
    // The bounds are checked before the table is read, so -1 or 112 yields a null QString instead
    // of a read outside it.
    if (code < 0 || code >= USBPDLayout::kCodeCount)
        return QString();
    return QLatin1String(kUSBPDCodeNameTexts[code]);
}

} // namespace USBPDCodeNames
