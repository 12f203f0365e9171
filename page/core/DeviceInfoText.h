#pragma once

#include <QString>

// The connection speed names by the USB speed index a device reports:
// 0 "Unknown", 1 "USB 1.1", 2 "USB 2.0", 3 "USB 3.0"; any other index reads
// "Unknown". Translated in the context "DeviceInfoText".
QString UsbSpeedName(int index);

// The text of the logic-analyzer page's "Device Info" box (F8): model,
// memory, pod slot count, the DDR memory test and clock source from the
// firmware block, and the probe in each pod slot. usbType is the page's
// connection type (0: a demo model or not known), which decides whether
// the page is connected; "Demo Mode" alone, without any device call, when
// it is not or when slot is 10, and when the device gives no probe codes.
// A firmware block that cannot be read in 10 attempts gives "Retry" and
// "Unknown"; a failed query leaves its value 0 or empty.
QString DeviceInfoText(int slot, int usbType);
