#pragma once

#include "protocol/i2c/core/I2CLayout.h"

#include <QtGlobal>

// The HID over I2C module's ids, its bus descriptor, its 64-byte filter
// block and its row values. The parameter block, the configuration block
// and the firmware record are I2C's (I2CLayout).
namespace HIDOverI2CLayout {
constexpr int kBaseId = 660;
constexpr int kReportedId = kBaseId + 1000;

// Parameter defaults that differ from I2C's.
constexpr quint16 kDefaultPortMask = 0;

// Bus descriptor.
constexpr quint32 kDescriptorWord5 = 0x06ED3415u;
constexpr quint32 kDescriptorModeWords[] = {9, 10, 12}; // by addressing mode

// Filter block.
constexpr int kFilterSize = 64;
constexpr int kEnabledOffset = 4;         // byte
constexpr int kHideDescriptorOffset = 40; // int32: 1 hides HID descriptor rows
constexpr int kHideNotDescriptorOffset = 44;
constexpr int kHideReportDescOffset = 48; // int32: 1 hides report descriptor rows
constexpr int kHideNotReportDescOffset = 52;
constexpr int kHideWriteOffset = 56; // int32: 3 hides write rows
constexpr int kHideReadOffset = 60;  // int32: 2 hides read rows

// Row values (field i is column i + 1).
enum Field
{
    StatusField = 0,
    AddressField = 1,
    RwField = 2,
    FieldField = 3,
    InformationField = 4,
};

// Bit 24 of the Address value: the address byte was not acknowledged.
constexpr quint32 kAddressNackBit = 1u << 24;

// Row flag bytes.
constexpr quint8 kRowFlagRead = 2;
constexpr quint8 kRowFlagWrite = 3;

// Transfer kinds.
enum Kind
{
    NoRows = -1,
    HidDescriptorRead = 0,
    ReportDescriptorRead = 1,
    OutputReport = 2,
    EmptyInputReport = 3,
    Command = 4,
    InputReport = 5,
};

constexpr const char kReportDescriptorText[] = "Report Descriptor";
} // namespace HIDOverI2CLayout
