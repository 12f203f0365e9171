#pragma once

#include "platform/UsbDeviceId.h"

#include <QByteArray>
#include <QList>

namespace platform {

// Where the kernel lists USB devices.
QString defaultUsbSysfsRoot();

// The USB devices under root (a folder laid out like /sys/bus/usb/devices: one
// entry per device with idVendor and idProduct files), sorted by entry name.
// Entries without both ids (interfaces, half-written or damaged entries) are
// left out. sysPath is root + "/" + the entry name.
QList<UsbDeviceId> readSysfsUsbDevices(const QString &root);

// An id file's text: one to four hexadecimal digits, white space around
// allowed. False for anything else.
bool parseUsbIdText(const QByteArray &text, quint16 *id);

} // namespace platform
