#pragma once

#include <QString>
#include <QtGlobal>

// The short items of a HID report descriptor as the decoder names them: the
// item of a prefix byte (its name, its length with the prefix and the
// function that explains its data) and the explanation of an item's data
// value (usage pages, the Digitizers usages, collection types, units, unit
// exponents, main item bits, report IDs, delimiters).
namespace HIDReportItems {

enum Explanation
{
    NoExplanation = 0,
    UsagePageName,
    UsageName,
    CollectionType,
    MainItemBits,
    UnitExponent,
    UnitName,
    ReportId,
    Delimiter,
};

struct Item
{
    const char *name;
    quint8 prefix;
    int length; // the prefix and its data bytes: 1, 2, 3 or 5
    Explanation explanation;
};

// The first item of the table with this prefix; null when none.
const Item *ItemInfo(quint8 prefix);
// The explanation of an item's data value (little-endian); empty when the
// item's function gives no text.
QString ItemValueText(quint32 value, Explanation explanation);

// The prefix of a long item: the byte after it is its data size.
constexpr quint8 kLongItemPrefix = 0xFE;
// An unlisted short prefix: its data size from bits 0-1 (0, 1, 2 or 4).
constexpr const char kUnknownItemName[] = "Unknown item";
inline int ShortItemLength(quint8 prefix)
{
    static const int kLengths[] = {1, 2, 3, 5};
    return kLengths[prefix & 3];
}

} // namespace HIDReportItems
