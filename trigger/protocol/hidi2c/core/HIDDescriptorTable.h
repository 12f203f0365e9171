#pragma once

#include <QtGlobal>

// The items an event's data can compare: the HID descriptor's length word,
// a separator, and the short-item prefix bytes of a report descriptor. Each
// row gives the first data bytes (least significant byte first on the bus)
// and their care mask; the length item also marks the entry.
struct HIDDescriptorItem
{
    const char *text;
    quint32 value;
    quint32 mask;
    bool descriptorLength;
    quint8 bias;
};

namespace HIDDescriptorTable {

constexpr int kCount = 60;
constexpr int kAnyData = 0;
constexpr int kDescriptorLength = 1;
constexpr int kReportSeparator = 2;
constexpr int kFirstReportItem = 3;

// Row `index`; an index outside the table gives row 0 ("XXh": data don't
// care).
const HIDDescriptorItem &Row(int index);
bool IsValid(int index);

} // namespace HIDDescriptorTable
