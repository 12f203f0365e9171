#pragma once

#include <QString>

// The texts of the USB PD rows' code values: ordered-set kinds 0-7,
// "N"/"Y" 8-9, the cable-plug source 10-11, the revision 12-15, control
// messages 16 + type, data messages 48 + type, extended messages 80 + type.
// Codes of no message type read "Reserved"; a code outside 0-111 reads
// empty.
namespace USBPDCodeNames {
QString Name(int code);
} // namespace USBPDCodeNames
